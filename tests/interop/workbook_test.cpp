// The workbook reader on the workbooks LibreOffice wrote (tests/data/xlsx, tests/data/xls; see
// scripts/make-import-fixtures), on the hostile files beside them, and on a hand-written
// ".xlsx" with the parts LibreOffice does not write (inline and rich strings, ISO dates, the
// 1904 date system, cells without references, sheet-local and whole-column names).
#include "interop/exceldates.h"
#include "interop/sheetxmlscanner.h"
#include "interop/workbook.h"
#include "interop/xlsxworkbook.h"
#include "support/sourcerows.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

QString dataFile(const QString& name) { return QStringLiteral(STOCKLANE_TEST_DATA "/") + name; }

struct Shown {
    QString columns;
    QStringList rows;
};

Shown shownTable(const WorkbookTable& t)
{
    Shown s{t.columns.join(" | "), {}};
    for (const QVariantList& r : t.rows) {
        EXPECT_EQ(r.size(), t.columns.size());
        s.rows << SourceRowText(r).replace('\n', "\\n");
    }
    return s;
}

struct TableCase {
    const char* file;
    QString table;
    QString columns;
    QStringList rows;
};

TEST(Workbook, ListsSheetsThenNamedRanges)
{
    const struct {
        const char* file;
        QStringList names;
        int sheets;
    } cases[] = {
        {"xlsx/workbook.xlsx", {"Items", "Customers", "PriceList"}, 2},
        {"xls/workbook.xls", {"Items", "Customers"}, 2}, // freexl knows no named ranges
        {"xlsx/customers.xlsx", {"customers"}, 1},
        {"xls/customers.xls", {"customers"}, 1},
        {"xlsx/sheetnames.xlsx", {"a]b'c", "Empty", "Quoted"}, 2},
        {"xls/sheetnames.xls", {"a]b'c", "Empty"}, 2},
    };
    for (const auto& c : cases) {
        QString error;
        const auto book = Workbook::open(dataFile(c.file), &error);
        ASSERT_TRUE(book) << c.file << ": " << error.toStdString();
        EXPECT_EQ(book->tableNames(), c.names) << c.file;
        for (int i = 0; i <= c.names.size(); ++i)
            EXPECT_EQ(book->isNamedRange(i), i >= c.sheets && i < c.names.size()) << c.file << " " << i;
    }
}

TEST(Workbook, ReadsCellsInTheirOwnKinds)
{
    const QString items = "ProductCode | ProductName | List Price | Taxable | Added | F6 | Note";
    const TableCase cases[] = {
        {"xlsx/workbook.xlsx", "Items", items,
         {"s:00123 | s:Widget, large | d:12.5 | b:1 | t:2024-03-14 00:00:00 | s:x | s:O'Brien",
          "s:Ähre | s:Two\\nlines | d:1001 | b:0 | t:2023-12-31 13:45:00 | s:null | s:50%",
          // a formula's saved number and text; an error value reads as empty
          "s:a_b | s:null | d:25 | s:null | s:null | d:-7 | s:00123-a_b"}},
        {"xls/workbook.xls", "Items", items,
         {"s:00123 | s:Widget, large | d:12.5 | d:1 | t:2024-03-14 00:00:00 | s:x | s:O'Brien",
          "s:Ähre | s:Two\\nlines | d:1001 | d:0 | t:2023-12-31 13:45:00 | s:null | s:50%",
          "s:a_b | s:null | s:null | s:null | s:null | d:-7 | s:null"}},
        {"xlsx/workbook.xlsx", "Customers", "CustomNomer | CompanyName | Hold",
         {"s:C-1 | s:Smith & Co | d:0", "s:ÄHRE | s:Ähre GmbH | d:1"}},
        {"xls/workbook.xls", "Customers", "CustomNomer | CompanyName | Hold",
         {"s:C-1 | s:Smith & Co | d:0", "s:ÄHRE | s:Ähre GmbH | d:1"}},
        {"xlsx/workbook.xlsx", "PriceList", "ProductCode | ProductName | List Price",
         {"s:00123 | s:Widget, large | d:12.5", "s:Ähre | s:Two\\nlines | d:1001"}},
        // LibreOffice's CSV filter: numbers and dates ("yyyy\-mm\-dd") typed, the mark dropped
        {"xlsx/customers.xlsx", "customers", "CustomNomer | CompanyName | BillingAddress1 | Phone1 | Balance | Since",
         {"s:C-1 | s:Smith, Jones & Co | s:12 High St, Leeds | s:555-0100 | d:12.5 | t:2024-03-14 00:00:00",
          "s:C-2 | s:The \"Quoted\" Ltd | s:Line one\\nLine two | s:null | d:-3 | t:2023-01-02 00:00:00",
          "s:Ähre | s:Ähre GmbH | s:null | s:null | d:1001 | s:null",
          "s:O'Brien | s:50% Off | s:a_b | s:'+44 1 | s:null | s:null"}},
        {"xls/customers.xls", "customers", "CustomNomer | CompanyName | BillingAddress1 | Phone1 | Balance | Since",
         {"s:C-1 | s:Smith, Jones & Co | s:12 High St, Leeds | s:555-0100 | d:12.5 | t:2024-03-14 00:00:00",
          "s:C-2 | s:The \"Quoted\" Ltd | s:Line one\\nLine two | s:null | d:-3 | t:2023-01-02 00:00:00",
          "s:Ähre | s:Ähre GmbH | s:null | s:null | d:1001 | s:null",
          "s:O'Brien | s:50% Off | s:a_b | s:'+44 1 | s:null | s:null"}},
        {"xlsx/sheetnames.xlsx", "a]b'c", "Key | Value", {"s:k1 | d:1", "s:k2 | d:2"}},
        {"xls/sheetnames.xls", "a]b'c", "Key | Value", {"s:k1 | d:1", "s:k2 | d:2"}},
        {"xlsx/sheetnames.xlsx", "Quoted", "Key | Value", {"s:k1 | d:1"}},
        // damage in one part leaves the others readable
        {"xlsx/bad-crc.xlsx", "Customers", "CustomNomer | CompanyName | Hold",
         {"s:C-1 | s:Smith & Co | d:0", "s:ÄHRE | s:Ähre GmbH | d:1"}},
    };
    for (const TableCase& c : cases) {
        QString error;
        const auto book = Workbook::open(dataFile(c.file), &error);
        ASSERT_TRUE(book) << c.file << ": " << error.toStdString();
        const auto table = book->readTable(c.table, &error);
        ASSERT_TRUE(table) << c.file << " " << c.table.toStdString() << ": " << error.toStdString();
        const Shown s = shownTable(*table);
        EXPECT_EQ(s.columns, c.columns) << c.file << " " << c.table.toStdString();
        EXPECT_EQ(s.rows, c.rows) << c.file << " " << c.table.toStdString();
    }
}

TEST(Workbook, RefusesHostileFilesWithAMessage)
{
    const std::pair<const char*, QString> cases[] = {
        {"xlsx/empty.xlsx", "empty.xlsx\" is empty."},
        {"xls/empty.xls", "empty.xls\" is empty."},
        {"xlsx/text.xlsx", "text.xlsx\" is not an Excel workbook."},
        {"csv/customers.csv", "customers.csv\" is not an Excel workbook."},
        {"xlsx/not-a-workbook.xlsx", "not-a-workbook.xlsx\" is not an Excel workbook."},
        {"xlsx/truncated.xlsx", "truncated.xlsx\" is damaged: it is no readable zip archive"},
        {"xls/truncated.xls", "truncated.xls\" is damaged: "},
        {"xls/password.xls", "password.xls\" shows no sheets: it is protected by a password or damaged."},
        {"xlsx/missing.xlsx", "missing.xlsx\" cannot be opened: "},
    };
    for (const auto& [file, message] : cases) {
        QString error;
        EXPECT_FALSE(Workbook::open(dataFile(file), &error)) << file;
        EXPECT_TRUE(error.contains(message)) << file << ": " << error.toStdString();
    }
}

TEST(Workbook, RefusesDamagedAndEmptySheetsWithAMessage)
{
    const struct {
        const char* file;
        QString table;
        QString message;
    } cases[] = {
        {"xlsx/bad-crc.xlsx", "Items", "bad-crc.xlsx\" is damaged: its part \"xl/worksheets/sheet1.xml\" cannot be unpacked"},
        {"xlsx/malformed.xlsx", "Items", "malformed.xlsx\" is damaged: its part \"xl/worksheets/sheet1.xml\" is not well-formed XML"},
        {"xlsx/far-cell.xlsx", "Items", "\"Items\" is too large to load: 1048576 rows of 16384 columns"},
        {"xlsx/sheetnames.xlsx", "Empty", "The sheet \"Empty\" is empty."},
        {"xls/sheetnames.xls", "Empty", "The sheet \"Empty\" is empty."},
        {"xlsx/workbook.xlsx", "Nothing", "has no sheet or named range \"Nothing\"."},
    };
    for (const auto& c : cases) {
        QString error;
        const auto book = Workbook::open(dataFile(c.file), &error);
        ASSERT_TRUE(book) << c.file << ": " << error.toStdString();
        EXPECT_FALSE(book->readTable(c.table, &error)) << c.file << " " << c.table.toStdString();
        EXPECT_TRUE(error.contains(c.message)) << c.file << ": " << error.toStdString();
    }
}

// Writes a zip of the named parts.
bool writeZip(const QString& path, const std::vector<std::pair<const char*, QByteArray>>& parts)
{
    int code = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    for (const auto& [name, bytes] : parts) {
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!src || zip_file_add(z, name, src, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

const char* const Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const Rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

QByteArray relationships(const QList<std::array<const char*, 3>>& rels)
{
    QByteArray x = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto& r : rels)
        x += QByteArray("<Relationship Id=\"") + r[0] + "\" Type=\"" + Rels + "/" + r[1] + "\" Target=\"" + r[2] + "\"/>";
    return x + "</Relationships>";
}

TEST(Workbook, ReadsThePartsOfAHandWrittenWorkbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("hand.xlsx");
    const QByteArray workbook = QByteArray("<workbook xmlns=\"") + Main + "\" xmlns:r=\"" + Rels + "\">"
        "<workbookPr date1904=\"1\"/><sheets>"
        "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
        "<sheet name=\"Chart\" sheetId=\"2\" r:id=\"rId2\"/>"
        "<sheet name=\"Other\" sheetId=\"3\" r:id=\"rId3\"/></sheets>"
        "<definedNames>"
        "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Data!$A$1:$B$2</definedName>"
        "<definedName name=\"Secret\" hidden=\"1\">Data!$A$1</definedName>"
        "<definedName name=\"Rate\">0.19</definedName>"
        "<definedName name=\"Two\">Data!$A$1,Data!$C$1</definedName>"
        "<definedName name=\"Local\" localSheetId=\"2\">Data!$B$1:$A$2</definedName>"
        "<definedName name=\"Columns\">Data!$A:$B</definedName>"
        "</definedNames></workbook>";
    const QByteArray sheet = QByteArray("<worksheet xmlns=\"") + Main + "\"><sheetData>"
        "<row r=\"1\"><c t=\"inlineStr\"><is><t>Code</t></is></c><c t=\"s\"><v>0</v></c><c/><c t=\"s\"><v>1</v></c></row>"
        "<row><c r=\"A2\" t=\"inlineStr\"><is><r><t>in</t></r><r><rPr><b/></rPr><t>line</t></r></is></c>"
        "<c r=\"B2\" s=\"1\"><v>0</v></c><c r=\"C2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"D2\" t=\"str\"><f>A2</f><v>a_x000D_b</v></c></row>"
        "<row r=\"4\"><c r=\"A4\" t=\"d\"><v>2024-02-29T10:30:00</v></c><c r=\"B4\" s=\"2\"><v>1.5</v></c>"
        "<c r=\"C4\" t=\"b\"><v>true</v></c><c r=\"D4\" s=\"1\" t=\"n\"><v>365</v></c></row>"
        "</sheetData></worksheet>";
    const QByteArray strings = QByteArray("<sst xmlns=\"") + Main + "\">"
        "<si><r><t>Na</t></r><r><t xml:space=\"preserve\">me </t></r><rPh sb=\"0\" eb=\"1\"><t>NA</t></rPh></si>"
        "<si><t>When</t></si></sst>";
    const QByteArray styles = QByteArray("<styleSheet xmlns=\"") + Main + "\">"
        "<numFmts><numFmt numFmtId=\"200\" formatCode=\"0.0&quot; days&quot;\"/></numFmts>"
        "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"><alignment/></xf><xf numFmtId=\"200\"/></cellXfs></styleSheet>";
    const QByteArray other = QByteArray("<worksheet xmlns=\"") + Main + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>5</v></c></row></sheetData></worksheet>";
    ASSERT_TRUE(writeZip(path, {
        {"_rels/.rels", relationships({{{"rId1", "officeDocument", "book/workbook.xml"}}})},
        {"book/workbook.xml", workbook},
        {"book/_rels/workbook.xml.rels",
         relationships({{{"rId1", "worksheet", "sheets/data.xml"}}, {{"rId2", "chartsheet", "charts/c.xml"}},
                        {{"rId3", "worksheet", "/book/sheets/../sheets/other.xml"}}, {{"rId4", "sharedStrings", "strings.xml"}},
                        {{"rId5", "styles", "styles.xml"}}})},
        {"book/sheets/data.xml", sheet},
        {"book/sheets/other.xml", other},
        {"book/strings.xml", strings},
        {"book/styles.xml", styles},
    }));

    QString error;
    const auto book = Workbook::open(path, &error);
    ASSERT_TRUE(book) << error.toStdString();
    // the chart sheet, the built-in, hidden, constant and two-area names are left out
    EXPECT_EQ(book->tableNames(), QStringList({"Data", "Other", "Other!Local", "Columns"}));

    const auto data = book->readTable("Data", &error);
    ASSERT_TRUE(data) << error.toStdString();
    const Shown s = shownTable(*data);
    EXPECT_EQ(s.columns, "Code | Name  | F3 | When");
    EXPECT_EQ(s.rows, QStringList({
                          // 1904 system: serial 0 is 1904-01-01; "_x000D_" is a CR
                          "s:inline | t:1904-01-01 00:00:00 | s:null | s:a\rb",
                          "s:null | s:null | s:null | s:null",
                          // a quoted "d" in a format makes no date
                          "t:2024-02-29 10:30:00 | d:1.5 | b:1 | t:1904-12-31 00:00:00",
                      }));

    const auto local = book->readTable("Other!Local", &error);
    ASSERT_TRUE(local) << error.toStdString();
    EXPECT_EQ(shownTable(*local).columns, "Code | Name ");
    EXPECT_EQ(shownTable(*local).rows, QStringList({"s:inline | t:1904-01-01 00:00:00"}));

    // whole columns end at the sheet's last used row
    const auto columns = book->readTable("Columns", &error);
    ASSERT_TRUE(columns) << error.toStdString();
    EXPECT_EQ(columns->rows.size(), 3);

    const auto second = book->readTable(1, &error);
    ASSERT_TRUE(second) << error.toStdString();
    EXPECT_EQ(second->columns, QStringList({"5"}));
    EXPECT_TRUE(second->rows.isEmpty());
}

// A workbook of one sheet of that XML, with two shared strings (the second a rich text with a
// phonetic run) and a date style (1).
bool writeSheetBook(const QString& path, const QByteArray& sheet)
{
    return writeZip(path, {
        {"_rels/.rels", relationships({{{"rId1", "officeDocument", "xl/workbook.xml"}}})},
        {"xl/workbook.xml", QByteArray("<workbook xmlns=\"") + Main + "\" xmlns:r=\"" + Rels
                                + "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         relationships({{{"rId1", "worksheet", "sheet.xml"}}, {{"rId2", "sharedStrings", "strings.xml"}},
                        {{"rId3", "styles", "styles.xml"}}})},
        {"xl/sheet.xml", sheet},
        {"xl/strings.xml", QByteArray("<sst xmlns=\"") + Main
                               + "\"><si><t>zero</t></si><si><r><t>o</t></r><r><t>ne</t></r><rPh><t>X</t></rPh></si></sst>"},
        {"xl/styles.xml", QByteArray("<styleSheet xmlns=\"") + Main
                              + "\"><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
    });
}

// The first sheet of a workbook as one line: its columns and rows, or its error.
QString readSheetText(const QString& path)
{
    QString error;
    const auto book = Workbook::open(path, &error);
    const auto table = book ? book->readTable(0, &error) : std::nullopt;
    if (!table)
        return "error: " + error;
    const Shown s = shownTable(*table);
    return s.columns + " / " + s.rows.join(" / ");
}

// Both ways of reading one sheet: with the scanner and with QXmlStreamReader alone.
std::pair<QString, QString> readBothWays(const QString& path)
{
    XlsxWorkbook::useScanner(true);
    const QString scanned = readSheetText(path);
    XlsxWorkbook::useScanner(false);
    const QString parsed = readSheetText(path);
    XlsxWorkbook::useScanner(true);
    return {scanned, parsed};
}

bool scannerGivesUp(const QByteArray& xml)
{
    SheetXmlScanner scanner(xml);
    while (!scanner.atEnd())
        scanner.readNext();
    return scanner.gaveUp();
}

QByteArray inSheet(const QByteArray& rows)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"") + Main
        + "\" xmlns:r=\"" + Rels + "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

TEST(Workbook, ScannerReadsSheetsAsQXmlStreamReaderDoes)
{
    const QByteArray a1 = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Key</t></is></c></row>";
    const struct {
        const char* what;
        QByteArray xml;
        bool givesUp;      // the scanner leaves the part to QXmlStreamReader
        QString expected;  // in what both read
    } cases[] = {
        {"every kind of cell",
         inSheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>A&amp;B &lt;&gt;&quot;&apos;"
                 " &#233;&#x20AC; \xC3\xA4</t></is></c><c r=\"C1\" s=\"1\"><v>45365</v></c><c r=\"D1\" t=\"b\"><v>1</v></c>"
                 "<c r=\"E1\" t=\"str\"><f>x</f><v>a_x000D_b</v></c><c r=\"F1\" t=\"e\"><v>#N/A</v></c><c r=\"G1\">"
                 "<v> 2.5 </v></c><c r=\"H1\" t=\"d\"><v>2024-02-29T10:30:00</v></c></row>"
                 "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\"/><c r=\"C2\"><v/></c></row>"),
         false,
         "one | A&B <>\"' \u00E9\u20AC \u00E4 | 2024-03-14 | TRUE | a\rb | F6 | 2.5 | 2024-02-29 10:30:00 / s:zero | s:null"},
        {"cells without references, unknown elements skipped by depth, rich and nested text",
         inSheet("<row><c t=\"inlineStr\"><is><r><rPr><b/></rPr><t>in</t></r><rPh><t>P</t></rPh><r><t>li<x>n</x>e</t></r>"
                 "</is></c><c><extLst><v>9</v></extLst><v>3</v></c></row><row><c><v>4</v></c></row>"),
         false, "inline | 3 / d:4 | s:null"},
        {"declared prefixes, xml:space, a byte-order mark, CRLF outside the root",
         "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\r\n<x:worksheet xmlns:x=\"" + QByteArray(Main)
             + "\" xmlns:mc=\"urn:mc\" mc:Ignorable=\"x14ac\" xmlns:x14ac=\"urn:ac\"><x:sheetData>"
               "<x:row r=\"1\" x14ac:dyDescent=\"0.25\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t xml:space=\"preserve\">"
               " a </x:t></x:is></x:c><x:c r=\"B1\" x:t=\"s\"><x:v>7</x:v></x:c></x:row></x:sheetData></x:worksheet>\r\n",
         false, " a  | 7"},
        {"a missing shared string", inSheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>"), false,
         "sheet \"S\": cell A1 names shared string 7, which is missing."},
        {"a bad reference", inSheet("<row><c r=\"1A\"><v>1</v></c></row>"), false, "\"1A\" is no cell reference"},
        {"no number", inSheet("<row><c r=\"A1\"><v>1,5</v></c></row>"), false, "cell A1 holds \"1,5\", which is no number"},
        {"a row too far", inSheet("<row r=\"1048577\"><c><v>1</v></c></row>"), false,
         "row 1048577 is beyond the last row"},
        // not well-formed: QXmlStreamReader reports it
        {"mismatched tags", inSheet("<row><c><v>1</c></v></row>"), true, "is not well-formed XML"},
        {"an unclosed tag", inSheet(a1).replace("</worksheet>", ""), true, "is not well-formed XML"},
        {"an unknown entity", inSheet("<row><c t=\"inlineStr\"><is><t>&nbsp;</t></is></c></row>"), true,
         "is not well-formed XML"},
        {"a bad character reference", inSheet("<row><c t=\"inlineStr\"><is><t>&#0;</t></is></c></row>"), true,
         "is not well-formed XML"},
        {"< in text", inSheet("<row><c><v>1<2</v></c></row>"), true, "is not well-formed XML"},
        {"truncated in a tag", inSheet(a1).left(150), true, "is not well-formed XML"},
        {"an unquoted attribute", inSheet("<row><c r=A1><v>1</v></c></row>"), true, "is not well-formed XML"},
        {"an attribute twice", inSheet("<row><c r=\"A1\" r=\"B1\"><v>1</v></c></row>"), true, "is not well-formed XML"},
        {"an undeclared prefix", inSheet("<row><c r=\"A1\" q:x=\"1\"><v>1</v></c></row>"), true,
         "is not well-formed XML"},
        {"text after the root", inSheet(a1) + "x", true, "is not well-formed XML"},
        {"two roots", inSheet(a1) + "<worksheet/>", true, "is not well-formed XML"},
        {"a bad XML declaration", "<?xml version=\"1.0\" standalone=?>" + inSheet(a1).mid(56), true,
         "is not well-formed XML"},
        {"]]> in text", inSheet("<row><c t=\"inlineStr\"><is><t>a]]>b</t></is></c></row>"), true,
         "is not well-formed XML"},
        // outside the scanner's subset: read by QXmlStreamReader
        {"CDATA", inSheet("<row><c t=\"inlineStr\"><is><t><![CDATA[a<b]]></t></is></c></row>"), true, "a<b"},
        {"a comment", inSheet("<row><!-- note --><c><v>5</v></c></row>"), true, "5"},
        {"a DOCTYPE", "<!DOCTYPE worksheet>" + inSheet(a1).mid(56), true, "Key"},
        {"a processing instruction", inSheet("<?pi x?>" + a1), true, "Key"},
        {"a carriage return in text", inSheet("<row><c t=\"inlineStr\"><is><t>a\r\nb</t></is></c></row>"), true,
         "a\nb"},
        // A line break of a cell as Excel and LibreOffice write it stays CR LF.
        {"CR LF as Excel writes it", inSheet("<row><c t=\"inlineStr\"><is><t>a_x000D_\nb</t></is></c></row>"), false,
         "a\r\nb"},
        {"CR LF as references", inSheet("<row><c t=\"inlineStr\"><is><t>a&#13;&#10;b</t></is></c></row>"), false,
         "a\r\nb"},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + inSheet(
             "<row><c t=\"inlineStr\"><is><t>\xE4</t></is></c></row>").mid(56), true, "\u00E4"},
        {"bad UTF-8", inSheet("<row><c t=\"inlineStr\"><is><t>\xC3(</t></is></c></row>"), true, ""},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString("s%1.xlsx").arg(n++));
        ASSERT_TRUE(writeSheetBook(path, c.xml)) << c.what;
        EXPECT_EQ(scannerGivesUp(c.xml), c.givesUp) << c.what;
        const auto [scanned, parsed] = readBothWays(path);
        EXPECT_EQ(scanned, parsed) << c.what;
        EXPECT_TRUE(scanned.contains(c.expected)) << c.what << ": " << scanned.toStdString();
    }
}

// Damaged sheets read both ways: the same cells or the same failure, never a crash or a read out
// of bounds. Every prefix of a sheet, the sheet with each byte turned into "<" or "&", and a fixed
// series of random edits (bytes changed, cut out, copied in) of one to three places each.
TEST(Workbook, ScannerAgreesOnDamagedSheets)
{
    const QByteArray sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><worksheet xmlns=\"urn:m\" xmlns:x=\"urn:x\">"
        "<sheetData><row r=\"1\" x:h=\"1\">"
        "<c r=\"A1\" t=\"inlineStr\"><is><r><t>K&amp;y&#65;</t></r></is></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" s=\"1\"><f>B2</f><v>45365</v></c><c r=\"B2\"/></row></sheetData></worksheet>";
    QList<QByteArray> variants;
    for (qsizetype i = 0; i < sheet.size(); ++i) {
        variants << sheet.left(i);
        for (const char c : {'<', '&'}) {
            if (sheet[i] != c)
                variants << QByteArray(sheet).replace(i, 1, QByteArray(1, c));
        }
    }
    const QByteArray bytes = QByteArray("<>&;#x\"'/=: \r]?!-\x80\xC3" "019.eErvts") + '\0';
    QRandomGenerator random(46);
    for (int n = 0; n < 600; ++n) {
        QByteArray xml = sheet;
        for (int edits = 1 + random.bounded(3); edits > 0 && !xml.isEmpty(); --edits) {
            const int at = random.bounded(int(xml.size()));
            switch (random.bounded(3)) {
            case 0: xml[at] = bytes[random.bounded(int(bytes.size()))]; break;
            case 1: xml.remove(at, 1 + random.bounded(5)); break;
            default: xml.insert(at, xml.mid(random.bounded(int(xml.size())), 1 + random.bounded(10)));
            }
        }
        variants << xml;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.xlsx");
    for (const QByteArray& xml : std::as_const(variants)) {
        ASSERT_TRUE(writeSheetBook(path, xml));
        const auto [scanned, parsed] = readBothWays(path);
        ASSERT_EQ(scanned, parsed) << xml.toStdString();
    }
}

TEST(ExcelDates, TellsDateFormats)
{
    const std::pair<const char*, bool> codes[] = {
        {"yyyy\\-mm\\-dd", true}, {"DD.MM.YYYY", true},     {"h:mm AM/PM", true},     {"[h]:mm:ss", true},
        {"[$-409]mmm d", true},   {"General", false},       {"0.00\" m\"", false},    {"\"TRUE\";\"TRUE\";\"FALSE\"", false},
        {"[Red]0.00", false},     {"[h]", false},           {"#,##0_);(#,##0)", false}, {"0\\d", false},
        {"_d0", false},           {"*s0", false},           {"@", false},
    };
    for (const auto& [code, isDate] : codes)
        EXPECT_EQ(IsDateFormatCode(code), isDate) << code;
    for (int id = 0; id < 60; ++id)
        EXPECT_EQ(IsDateNumberFormat(id, {}), (id >= 14 && id <= 22) || (id >= 45 && id <= 47)) << id;
}

TEST(ExcelDates, TurnsSerialsIntoDates)
{
    const struct {
        double serial;
        bool date1904;
        const char* shown;  // empty: none
    } cases[] = {
        {45365, false, "2024-03-14 00:00:00"},
        {45291.5729166667, false, "2023-12-31 13:45:00"},
        {1, false, "1900-01-01 00:00:00"},
        {59, false, "1900-02-28 00:00:00"},
        {61, false, "1900-03-01 00:00:00"},
        {0.5, false, "1899-12-30 12:00:00"},
        {0, true, "1904-01-01 00:00:00"},
        {2958465.99999, false, "9999-12-31 23:59:59"},
        {2958466, false, ""},
        {-1, false, ""},
        {std::nan(""), false, ""},
    };
    for (const auto& c : cases) {
        const auto d = ExcelSerialDateTime(c.serial, c.date1904);
        EXPECT_EQ(d ? d->toString("yyyy-MM-dd HH:mm:ss") : QString(), QString(c.shown)) << c.serial;
    }
}

} // namespace
