/*
 * Limits text to its column's defined size from the current schema; the variant form unwraps
 * strings and passes them to the text form.
 */
#include "columnsize.h"

#include "core/base/textfit.h"
#include "core/data/schemainfo.h"

QString CutToColumn(const QString& table, const QString& column, const QString& text)
{
    const SchemaInfo* schema = CurrentSchemaInfo();
    const auto info = schema ? schema->column(table, column) : std::nullopt;
    // A size of zero or less sets no limit, so the text passes whole.
    if (!info || info->type != FieldType::Text || info->definedSize <= 0)
        return text;
    return FitText(text, info->definedSize);
}

QVariant CutToColumn(const QString& table, const QString& column, const QVariant& value)
{
    // A null string returns here, before toString() could make it an empty text.
    if (!value.isValid() || value.isNull() || value.typeId() != QMetaType::QString)
        return value;
    return CutToColumn(table, column, value.toString());
}
