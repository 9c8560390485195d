// Apart from the other list routines so that they link without the data layer.
#include "modfunctions.h"
#include "recordset.h"

int FieldIndexByName(const Recordset* rs, const QString& name)
{
    const QString wanted = name.trimmed();
    if (!rs || wanted.isEmpty())
        return -1;
    for (int i = 0; i < rs->fieldCount(); ++i)
        if (rs->field(i).name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
