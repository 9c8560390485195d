#pragma once
// A company database with a part gone, as a user's hand or another program leaves it.
#include "core/data/connection.h"
#include "database/schema.h"
#include "database/viewregistry.h"

// Drops a column of a company database's table. The server drops the views that read it along
// (cascade), and its indexes. SQLite refuses the change while views read the table (its check
// of the schema does not follow every view's joins) or an index holds the column: the index is
// dropped, and the views are dropped first and made again after, those that read the column
// then failing when read. False with the errors on c.
inline bool DropColumnUnderViews(Connection& c, const QString& table, const QString& column)
{
    const QString drop = "alter table " + table + " drop column " + column;
    if (c.providerKind() == 2)
        return c.execute(drop + " cascade");
    const QStringList& views = ViewCreationOrder();
    for (auto it = views.crbegin(); it != views.crend(); ++it)
        if (!c.execute("drop view if exists " + *it))
            return false;
    // Nor does it drop an index that holds the column.
    if (const CatalogTable* t = FindCatalogTable(table))
        for (const CatalogIndex& ix : t->indexes)
            if (ix.columns.contains(column, Qt::CaseInsensitive) && !c.execute("drop index " + ix.name))
                return false;
    return c.execute(drop) && CreateViews(c);
}
