// Routines that need the data layer, apart so that the others link without it.
#include "fileutils.h"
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

void SetFieldText(Recordset& rs, const QString& field, const QString& text)
{
    const int i = rs.fieldIndex(field);
    const int size = i >= 0 ? rs.field(i).definedSize : 0;
    rs.setValue(field, size > 0 ? text.left(size) : text);
}
