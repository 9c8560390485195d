#include "importcolumnmap.h"

#include "core/base/inifile.h"

static QString Section(const QString& kind) { return QStringLiteral("UpdateExcel") + kind; }
static QString Key(int i) { return QStringLiteral("Field ") + QString::number(i); }

QStringList ReadColumnMap(const QString& iniPath, const QString& kind, const QStringList& columns)
{
    QStringList map;
    for (int i = 0; i < columns.size(); ++i)
        map << ReadIniString(iniPath, Section(kind), Key(i), QString());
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
    for (int i = 0; i < map.size(); ++i)
        ok = WriteIniString(iniPath, Section(kind), Key(i), map[i]) && ok;
    return ok;
}

QStringList FieldsNamedByHeading(const QStringList& heading, const QStringList& fields, const QString& keyField)
{
    QStringList out;
    bool key = false;
    for (const QString& text : heading) {
        const QString name = text.trimmed();
        QString field = QStringLiteral("Nothing");
        for (const QString& f : fields)
            if (f.compare(name, Qt::CaseInsensitive) == 0 && !out.contains(f)) {
                field = f;
                key = key || f.compare(keyField, Qt::CaseInsensitive) == 0;
                break;
            }
        out << field;
    }
    return key ? out : QStringList();
}
