/*
 * Computes every cell from its row and column number alone, so the CSV file and the workbook
 * written for the same row count hold the same items and importers can be compared on them. Both
 * writers take headings and cells from the same list and cell function; they differ in format and
 * in the CSV's choice of leading columns. Each builds its whole sheet in memory first; the
 * workbook's parts then go one by one into a libzip archive, which is written out when it is
 * closed.
 */
#pragma once
// The items the import benches read: a fixed set of columns (FullName last) and the cell of any
// row, written as a CSV file or as a one-sheet ".xlsx" (inline strings, numbers as numbers).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <zip.h>

namespace bench {

// itemCell, isItemNumber and the quoting in writeItemsCsv go by position in this list, so a change
// of order here must be made there too.
inline const QStringList ItemColumns{"ProductName", "InvDescription", "ProductCode", "PODescription",
                                     "YourCost",    "ListPrice",      "SalesPrice",  "Weight",
                                     "KeyCode",     "Comments",       "FullName"};

inline bool isItemNumber(int column) { return column >= 4 && column <= 7; }

// Row 123 gives the prices 23.25, 34.5 and 45.75, weight 4 and key code K6. ProductCode differs in
// each row, and FullName, column 10, falls to the default and repeats ProductName.
inline QString itemCell(int row, int column)
{
    switch (column) {
    case 0: return QStringLiteral("Item %1").arg(row);
    case 1: return QStringLiteral("Described, item %1").arg(row);
    case 2: return QStringLiteral("B%1").arg(row);
    case 3: return QStringLiteral("PO text %1").arg(row);
    case 4: return QString::number(row % 100 + 0.25);
    case 5: return QString::number(row % 90 + 1.5);
    case 6: return QString::number(row % 80 + 2.75);
    case 7: return QString::number(row % 7);
    case 8: return QStringLiteral("K%1").arg(row % 13);
    case 9: return QStringLiteral("note");
    default: return QStringLiteral("Item %1").arg(row);
    }
}

// The first `columns` item columns of `rows` rows, the description quoted (it holds a comma).
inline bool writeItemsCsv(const QString& path, int rows, int columns)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // columns may be at most 11: mid stops at the end of the list, while the row loop would go on
    // adding cells.
    QByteArray out = ItemColumns.mid(0, columns).join(',').toUtf8() + "\n";
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << (c == 1 ? '"' + itemCell(r, c) + '"' : itemCell(r, c));
        out += cells.join(',').toUtf8() + "\n";
    }
    return f.write(out) == out.size();
}

inline bool addZipPart(zip_t* z, const char* name, const QByteArray& data)
{
    // libzip reads a buffer source only when the archive is closed, when data may be gone, so it
    // gets its own copy. The last argument, 1, hands that copy over to be released with free,
    // hence malloc.
    auto* copy = static_cast<char*>(malloc(size_t(data.size())));
    memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t* s = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
    return s && zip_file_add(z, name, s, ZIP_FL_OVERWRITE) >= 0;
}

// Every item column of `rows` rows as the sheet "Items", the names in the first row.
inline bool writeItemsXlsx(const QString& path, int rows)
{
    int err = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                       "spreadsheetml/2006/main\"><sheetData>";
    auto cell = [](int r, int c, const QString& text, bool number) {
        // Positions are zero-based: cell(1, 4) is E2. One letter names the column, so this holds
        // for at most 26 columns.
        const QByteArray ref = QByteArray(1, char('A' + c)) + QByteArray::number(r + 1);
        if (number)
            return "<c r=\"" + ref + "\"><v>" + text.toUtf8() + "</v></c>";
        return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text.toHtmlEscaped().toUtf8() + "</t></is></c>";
    };
    sheet += "<row r=\"1\">";
    for (int c = 0; c < ItemColumns.size(); ++c)
        sheet += cell(0, c, ItemColumns[c], false);
    sheet += "</row>";
    for (int r = 0; r < rows; ++r) {
        // Sheet rows count from 1 and the names take row 1, so item 0 goes to row 2; cell adds the
        // other 1 itself.
        sheet += "<row r=\"" + QByteArray::number(r + 2) + "\">";
        for (int c = 0; c < ItemColumns.size(); ++c)
            sheet += cell(r + 1, c, itemCell(r, c), isItemNumber(c));
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    // Stops inside the Type attribute; each of the two uses below adds the relationship's kind and
    // target and closes the XML.
    const QByteArray rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                            "2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                            "officeDocument/2006/relationships/";
    const bool ok =
        addZipPart(z, "[Content_Types].xml",
                   "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                   "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                   "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                   "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
                   "spreadsheetml.sheet.main+xml\"/><Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\""
                   "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>")
        && addZipPart(z, "_rels/.rels", rels + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
        && addZipPart(z, "xl/workbook.xml",
                      "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                      "<sheet name=\"Items\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
        && addZipPart(z, "xl/_rels/workbook.xml.rels", rels + "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>")
        && addZipPart(z, "xl/worksheets/sheet1.xml", sheet);
    // zip_close stands first so that it is called even when a part was refused.
    return zip_close(z) == 0 && ok;
}

} // namespace bench
