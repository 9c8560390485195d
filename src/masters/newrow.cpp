/*
 * Zeroes the numeric and Boolean fields of the current row; fields of other types stay as they
 * are.
 */
#include "newrow.h"

#include "core/data/recordset.h"

void ZeroNumbersAfterKey(Recordset& rs)
{
    for (int i = 1; i < rs.fieldCount(); ++i) {
        switch (rs.field(i).type) {
        case FieldType::Integer:
        case FieldType::Double: rs.setValue(i, 0); break;
        case FieldType::Boolean: rs.setValue(i, false); break;
        default: break;
        }
    }
}
