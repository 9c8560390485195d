/*
 * Decides which field each column of an imported sheet goes to. ReadColumnMap and WriteColumnMap
 * keep that choice in an ini file, one entry for each column, while FieldsNamedByHeading works it
 * out from the sheet's heading row.
 */
#include "importcolumnmap.h"

#include "core/base/inifile.h"
#include "core/data/schemainfo.h"

static QString Section(const QString& kind) { return QStringLiteral("UpdateExcel") + kind; }
// Counts from 0, so the first column is "Field 0". Reading and writing share this name and
// Section; changing either loses the maps already saved.
static QString Key(int i) { return QStringLiteral("Field ") + QString::number(i); }

QStringList ReadColumnMap(const QString& iniPath, const QString& kind, const QStringList& columns)
{
    QStringList map;
    for (int i = 0; i < columns.size(); ++i)
        map << ReadIniString(iniPath, Section(kind), Key(i), QString());
    // An empty first entry counts as no saved map and brings in the defaults below; other entries
    // that were read stay unless a default replaces them.
    if (map.isEmpty() || !map[0].isEmpty())
        return map;
    if (kind == QLatin1String("Customer"))
        map[0] = QStringLiteral("CustomNomer");
    else if (kind == QLatin1String("Vendor"))
        map[0] = QStringLiteral("VendorNomer");
    else if (kind == QLatin1String("Product")) {
        map[0] = QStringLiteral("ProductCode");
        for (int i = 1; i < columns.size(); ++i)
            if (columns[i].trimmed() == QLatin1String("List Price"))
                map[i] = QStringLiteral("ListPrice");
    }
    return map;
}

bool WriteColumnMap(const QString& iniPath, const QString& kind, const QStringList& map)
{
    bool ok = true;
    // The write stands before "&& ok", so the remaining entries are still tried after one fails.
    for (int i = 0; i < map.size(); ++i)
        ok = WriteIniString(iniPath, Section(kind), Key(i), map[i]) && ok;
    return ok;
}

QStringList FieldsNamedByHeading(const QStringList& heading, const QStringList& fields, const QString& keyField,
                                 const QString& table)
{
    auto named = [&](const QString& text) -> QString {
        for (const QString& f : fields)
            if (f.compare(text.trimmed(), Qt::CaseInsensitive) == 0)
                return f;
        return QString();
    };
    QStringList out, taken;
    bool key = false;
    for (const QString& text : heading) {
        QString field = named(text);
        // Of two columns with the same heading the first keeps the field; the second is settled in
        // the loop below.
        if (taken.contains(field))
            field.clear();
        key = key || (!field.isEmpty() && field.compare(keyField, Qt::CaseInsensitive) == 0);
        taken << field;
        out << field;
    }
    // Without the key field the row is not taken as a heading, and the empty list says so.
    if (!key)
        return QStringList();
    const SchemaInfo* schema = CurrentSchemaInfo();
    // Runs after all headings are matched, so a later heading can claim its field first. With
    // fields A, B, C and headings "A", "x", "C", the second column gets B, or "Nothing" if the
    // table has a column x.
    for (int i = 0; i < out.size(); ++i) {
        if (!out[i].isEmpty())
            continue;
        // A column that names another column of the table carries what this import does not
        // store; any other takes the field of its place, unless a heading names that field.
        const bool tableColumn = schema && !heading[i].trimmed().isEmpty() && schema->column(table, heading[i].trimmed());
        if (!tableColumn && i < fields.size() && !taken.contains(fields[i])) {
            out[i] = fields[i];
            taken << fields[i];
        } else {
            out[i] = QStringLiteral("Nothing");
        }
    }
    return out;
}
