#include "exceldates.h"

#include <cmath>

bool IsDateNumberFormat(int numFmtId, const QString& formatCode)
{
    if ((numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 45 && numFmtId <= 47))
        return true;
    // The locale's own date formats: a workbook that states their code says what they are.
    const bool localDate = (numFmtId >= 27 && numFmtId <= 36) || (numFmtId >= 50 && numFmtId <= 58)
                           || (numFmtId >= 71 && numFmtId <= 81);
    if (localDate && formatCode.isEmpty())
        return true;
    return IsDateFormatCode(formatCode);
}

bool IsDateFormatCode(const QString& formatCode)
{
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode.at(i);
        if (quoted) {
            quoted = c != QLatin1Char('"');
            continue;
        }
        if (bracket > 0) {
            if (c == QLatin1Char(']'))
                --bracket;
            continue;
        }
        switch (c.unicode()) {
        case '"': quoted = true; break;
        case '[': ++bracket; break;
        case '\\':
        case '_':
        case '*': ++i; break; // the next character is shown as it is
        case 'd': case 'D': case 'm': case 'M': case 'y': case 'Y':
        case 'h': case 'H': case 's': case 'S':
            return true;
        default: break;
        }
    }
    return false;
}

std::optional<QDateTime> ExcelSerialDateTime(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 3'000'000)
        return std::nullopt;
    const qint64 seconds = qint64(std::llround(serial * 86400.0));
    qint64 days = seconds / 86400;
    const int secondOfDay = int(seconds % 86400);
    QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    if (!date1904 && days > 0 && days < 60)
        base = base.addDays(1);
    const QDate date = base.addDays(days);
    if (!date.isValid() || date.year() > 9999)
        return std::nullopt;
    return QDateTime(date, QTime(0, 0).addSecs(secondOfDay));
}

NumberKind NumberKindOf(int numFmtId, const QString& formatCode)
{
    if (IsDateNumberFormat(numFmtId, formatCode))
        return NumberKind::Date;
    if (formatCode.compare(QLatin1String("\"TRUE\";\"TRUE\";\"FALSE\""), Qt::CaseInsensitive) == 0)
        return NumberKind::Boolean;
    return NumberKind::Number;
}

QVariant NumberCellValue(double number, NumberKind kind, bool date1904)
{
    if (kind == NumberKind::Boolean)
        return number != 0;
    if (kind == NumberKind::Date) {
        if (const auto date = ExcelSerialDateTime(number, date1904))
            return *date;
    }
    return number;
}
