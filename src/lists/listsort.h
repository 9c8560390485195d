#pragma once
// The sort of a list, kept in the list's section of the main settings file: SortOrder ("Asc"
// is ascending, any other value descending), SortKey (the column of the last header sort) and
// SortString (the field name of the sort column), and the ORDER BY expression made of them.
// Does not: change any menu (the list windows show the order).
#include <QString>
#include <QStringList>

struct ListSort {
    QString sortOrder = QStringLiteral("Asc");
    long sortKey = 0;   // a stored value that is not a number reads as 0
    QString sortString;

    bool ascending() const { return sortOrder == QLatin1String("Asc"); }
};

// The sort of a section of the main settings file (defaults "Asc", 0 and empty).
ListSort ReadListSort(const QString& section);
// Writes the three keys; false when the file could not be written.
bool WriteListSort(const QString& section, const ListSort& sort);

// The ORDER BY expression of a list: the column of the list's query (queryColumns) that
// sortString names, letter case aside, written as that column's own name, followed by
// " Desc" when descending; empty when sortString names no column of the query. Nothing of
// the stored text itself reaches the SQL.
QString SortClause(const QString& sortString, bool descending, const QStringList& queryColumns);

// The end of every list and picker query: " Order by " and the sort chosen (an ORDER BY
// expression, " Desc" after it when descending), its ties in the order of the row key
// keyColumn; the key alone when no sort is chosen. Without it the server gives rows in the
// order it keeps them, which an update changes; the file database gives them in the order of
// their keys.
QString ListOrderBy(const QString& sortClause, const QString& keyColumn, bool descending = false);

// Writes the direction the sort menus set: SortOrder "Des" or "Asc", the other keys unchanged.
bool WriteSortDirection(const QString& section, bool descending);

// The sort after a click on the heading of a column (its index and field name): the same
// column as SortKey flips the order ("Asc" to "Desc", anything else to "Asc"); another column
// becomes SortKey and keeps the order. SortString becomes the field in both cases.
ListSort HeadClickSort(ListSort sort, int column, const QString& field);
