/*
 * Keeps a list's sort choice in a section of the settings file and turns it into ORDER BY text.
 * ReadListSort and WriteListSort load the file anew on each call, and WriteSortDirection is built
 * on both. SortClause checks the stored field name against the query's columns, and ListOrderBy
 * appends the key to its result. HeadClickSort only computes a new sort; storing it is left to the
 * caller.
 */
#include "listsort.h"

#include "core/appstate.h"
#include "core/base/filenumber.h"
#include "core/base/inifile.h"

#include <QRegularExpression>

ListSort ReadListSort(const QString& section)
{
    const IniFile ini = IniFile::load(MainIniPath());
    ListSort s;
    s.sortOrder = ini.value(section, QStringLiteral("SortOrder")).value_or(QStringLiteral("Asc"));
    s.sortKey = FileWholeNumber(ini.value(section, QStringLiteral("SortKey")).value_or(QString())).value_or(0);
    s.sortString = ini.value(section, QStringLiteral("SortString")).value_or(QString());
    return s;
}

bool WriteListSort(const QString& section, const ListSort& sort)
{
    IniFile ini = IniFile::load(MainIniPath());
    bool ok = ini.setValue(section, QStringLiteral("SortOrder"), sort.sortOrder);
    ok &= ini.setValue(section, QStringLiteral("SortKey"), QString::number(sort.sortKey));
    ok &= ini.setValue(section, QStringLiteral("SortString"), sort.sortString);
    // The save stands left of &&, so it is attempted even when one of the values could not be set.
    return ini.save(MainIniPath()) && ok;
}

QString SortClause(const QString& sortString, bool descending, const QStringList& queryColumns)
{
    const QString wanted = sortString.trimmed();
    if (wanted.isEmpty())
        return QString();
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString& column : queryColumns) {
        // Only a plain name goes unquoted into the SQL.
        if (column.compare(wanted, Qt::CaseInsensitive) == 0 && plainName.match(column).hasMatch())
            return descending ? column + QStringLiteral(" Desc") : column;
    }
    // An unknown column, or one whose name is not plain (one with a space, say), gives an empty
    // clause, and ListOrderBy then sorts by the key alone.
    return QString();
}

QString ListOrderBy(const QString& sortClause, const QString& keyColumn, bool descending)
{
    const QString sort = sortClause.trimmed();
    if (sort.isEmpty())
        return QStringLiteral(" Order by ") + keyColumn;
    // The clause is inserted as given. Ask for descending either here or in SortClause, not in
    // both, or the text would read "FullName Desc Desc, ".
    return QStringLiteral(" Order by ") + sort + (descending ? QStringLiteral(" Desc, ") : QStringLiteral(", ")) + keyColumn;
}

bool WriteSortDirection(const QString& section, bool descending)
{
    ListSort sort = ReadListSort(section);
    // HeadClickSort writes "Desc" instead; both count as descending because ascending() tests for
    // "Asc" alone.
    sort.sortOrder = descending ? QStringLiteral("Des") : QStringLiteral("Asc");
    return WriteListSort(section, sort);
}

ListSort HeadClickSort(ListSort sort, int column, const QString& field)
{
    // With SortKey 3 and "Asc", a click on column 3 gives "Desc", while a click on column 5 makes
    // SortKey 5 and stays "Asc".
    if (column == sort.sortKey)
        sort.sortOrder = sort.ascending() ? QStringLiteral("Desc") : QStringLiteral("Asc");
    else
        sort.sortKey = column;
    sort.sortString = field;
    return sort;
}
