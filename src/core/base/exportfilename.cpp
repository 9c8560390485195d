/*
 * Overwrites forbidden characters one for one in the joined name, so its length never changes.
 */
#include "exportfilename.h"

QString ExportFileName(const QString& kind, const QString& number)
{
    QString name = kind + number;
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return name;
}
