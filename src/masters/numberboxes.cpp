/*
 * Finds the first unreadable number by trying ParseNumber on each non-blank text, and words the
 * refusal from its caption.
 */
#include "numberboxes.h"

#include "core/base/values.h"

int FirstNotNumeric(const QList<NumberBoxText>& boxes)
{
    for (int i = 0; i < boxes.size(); ++i)
        if (!TrimBlanks(boxes[i].text).isEmpty() && !ParseNumber(boxes[i].text))
            return i;
    return -1;
}

QString NotNumericMessage(const QString& caption, const QString& text)
{
    return UnreadableNumberMessage(caption, text);
}
