#include "recordsetfields.h"

#include "recordset.h"
#include "core/base/apperror.h"

#include <QFile>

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

bool SaveFileToField(const QString& path, Recordset& rs, const QString& field)
{
    try {
        QFile file(path);
        if (path.isEmpty() || !file.exists() || rs.eof() || rs.bof() || !file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        if (bytes.size() != file.size())
            return false;
        rs.setValue(field, bytes);
        return true;
    } catch (const AppError&) {
        return false;
    }
}
