#include "numberboxes.h"

#include "core/base/values.h"

int FirstNotNumeric(const QList<NumberBoxText>& boxes)
{
    for (int i = 0; i < boxes.size(); ++i)
        if (!TrimBlanks(boxes[i].text).isEmpty() && !ParseNumber(boxes[i].text))
            return i;
    return -1;
}

QString NotNumericMessage(const QString& caption)
{
    return QStringLiteral("The ") + caption + QStringLiteral("  must be numeric");
}
