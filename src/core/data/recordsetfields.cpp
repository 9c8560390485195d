/*
 * Finds fields by trimmed name and puts text or whole files into a recordset's current row through
 * setValue, leaving update() to the caller.
 */
#include "recordsetfields.h"

#include "recordset.h"
#include "core/base/apperror.h"
#include "core/base/textfit.h"
#include "core/base/wholefile.h"

#include <QFile>

int FieldIndexByName(const Recordset* rs, const QString& name)
{
    const QString wanted = name.trimmed();
    if (!rs || wanted.isEmpty())
        return -1;
    // With duplicate names the lowest index wins.
    for (int i = 0; i < rs->fieldCount(); ++i)
        if (rs->field(i).name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void SetFieldText(Recordset& rs, const QString& field, const QString& text)
{
    const int i = rs.fieldIndex(field);
    // An unknown field counts as size 0, which means no cut.
    const int size = i >= 0 ? rs.field(i).definedSize : 0;
    rs.setValue(field, FitText(text, size));
}

bool SaveFileToField(const QString& path, Recordset& rs, const QString& field)
{
    try {
        if (path.isEmpty() || rs.eof() || rs.bof())
            return false;
        const std::optional<QByteArray> bytes = ReadWholeFile(path, MaxPictureFileBytes, nullptr);
        if (!bytes)
            return false;
        rs.setValue(field, *bytes);
        return true;
    } catch (const AppError&) {
        // An AppError from the read or from setValue ends here as a plain false.
        return false;
    }
}
