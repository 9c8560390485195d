#include "exceldates.h"

#include <QRegularExpression>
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
    // Day 60 of the 1900 system is Excel's 29th of February 1900, which never was: no day of the
    // calendar stands for it, so a serial in it, or rounded to the second into it, is no date.
    if (!date1904 && (days == 60 || std::floor(serial) == 60))
        return std::nullopt;
    QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    if (!date1904 && days > 0 && days < 60)
        base = base.addDays(1);
    const QDate date = base.addDays(days);
    if (!date.isValid() || date.year() > 9999)
        return std::nullopt;
    return QDateTime(date, QTime(0, 0).addSecs(secondOfDay));
}

std::optional<QDateTime> ExcelIsoDateTime(QStringView text, bool date1904)
{
    static const QRegularExpression form(QStringLiteral(
        "^(?:(\\d{4})-(\\d{2})-(\\d{2}))?(?:([T ]?)(\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?(?:Z|[+-]\\d{2}(?::?\\d{2})?)?)?$"));
    const QRegularExpressionMatch m = form.match(text);
    const bool hasDate = m.hasMatch() && m.capturedLength(1) > 0, hasTime = m.hasMatch() && m.capturedLength(5) > 0;
    // a date, a time, or both parted by "T" (or a blank, as some writers put it)
    if (!hasDate && !hasTime)
        return std::nullopt;
    if (hasDate && hasTime && m.capturedLength(4) == 0)
        return std::nullopt;
    auto number = [&](int i) { return m.capturedView(i).toInt(); };
    QDate date = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    if (hasDate) {
        date = QDate(number(1), number(2), number(3));
        if (!date.isValid())
            return std::nullopt;
    }
    qint64 seconds = 0;
    if (hasTime) {
        const int hour = number(5), minute = number(6), second = number(7);
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        const double fraction = m.capturedLength(8) > 0 ? QStringLiteral("0.").append(m.capturedView(8)).toDouble() : 0;
        seconds = std::llround((hour * 60 + minute) * 60 + second + fraction);
    }
    return QDateTime(date.addDays(seconds / 86400), QTime(0, 0).addSecs(int(seconds % 86400)));
}

std::optional<double> ExcelIsoDuration(QStringView text)
{
    // "P", days, then "T" and hours, minutes and seconds, each a number with an optional fraction
    // and in this order; at least one of them, and none after a "T" left empty.
    static const QRegularExpression form(QStringLiteral(
        "^(-?)P(?:(\\d+(?:[.,]\\d+)?)D)?(?:T(?:(\\d+(?:[.,]\\d+)?)H)?(?:(\\d+(?:[.,]\\d+)?)M)?(?:(\\d+(?:[.,]\\d+)?)S)?)?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const bool hasTime = text.contains(QLatin1Char('T'));
    bool any = false, anyTime = false;
    double days = 0;
    const double perDay[] = {0, 0, 1, 24, 24 * 60, 24 * 60 * 60}; // of the part captured at each index
    for (int i = 2; i <= 5; ++i) {
        if (m.capturedLength(i) == 0)
            continue;
        any = true;
        anyTime = anyTime || i > 2;
        days += m.captured(i).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() / perDay[i];
    }
    if (!any || (hasTime && !anyTime))
        return std::nullopt;
    return m.capturedLength(1) > 0 ? -days : days;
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
