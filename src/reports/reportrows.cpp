/*
 * Answers row and field lookups for a report layout, from a recordset or from rows in memory, with
 * field names trimmed first.
 */
#include "reportrows.h"

#include "core/data/recordset.h"

int RecordsetRows::rowCount() const { return rs_.recordCount(); }

int RecordsetRows::fieldIndex(const QString& name) const { return rs_.fieldIndex(name.trimmed()); }

QVariant RecordsetRows::value(int row, int field) const { return rs_.valueAt(row, field); }

int ReportTable::fieldIndex(const QString& name) const
{
    const QString n = name.trimmed();
    // The first of duplicate names wins.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
