#include "datetext.h"

#include <QLocale>
#include <QStringList>
#include <array>

namespace {

// The three numbers of a date text and how many digits each was written with; false unless
// the text is three runs of digits parted by runs of characters that are neither letters nor
// digits (a trailing run is allowed: "5.1.2026.").
bool threeNumbers(const QString& text, std::array<int, 3>& numbers, std::array<int, 3>& digits)
{
    QStringList parts;
    QString run;
    for (const QChar c : text.trimmed()) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (digit) {
            run += c;
        } else if (c.isLetterOrNumber()) {
            return false;
        } else if (!run.isEmpty()) {
            parts << run;
            run.clear();
        } else if (parts.isEmpty()) {
            return false; // a leading separator
        }
    }
    if (!run.isEmpty())
        parts << run;
    if (parts.size() != 3)
        return false;
    for (size_t i = 0; i < 3; ++i) {
        const QString& p = parts[qsizetype(i)];
        if (p.size() > 4)
            return false;
        numbers[i] = p.toInt();
        digits[i] = int(p.size());
    }
    return true;
}

// The order of day, month and year in the system's short date: the positions of 'd', 'M' and
// 'y' as the letters of "dMy" (e.g. "Mdy", "dMy", "yMd"); empty when it has no such three.
QString systemOrder()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    QString order;
    for (const QChar c : format) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) && !order.contains(c))
            order += c;
    }
    return order.size() == 3 ? order : QString();
}

QDate dateInOrder(const QString& text, const QString& order, const QDate& today)
{
    std::array<int, 3> n{}, digits{};
    if (!threeNumbers(text, n, digits))
        return {};
    int day = 0, month = 0, year = 0;
    for (size_t i = 0; i < 3; ++i) {
        const QChar c = order[qsizetype(i)];
        if (c == QLatin1Char('d'))
            day = n[i];
        else if (c == QLatin1Char('M'))
            month = n[i];
        else
            year = digits[i] <= 2 ? ExpandTwoDigitYear(n[i], today) : n[i];
    }
    const QDate d(year, month, day);
    return d.isValid() ? d : QDate();
}

} // namespace

int ExpandTwoDigitYear(int year, const QDate& today)
{
    if (year < 0 || year > 99)
        return year;
    const int last = (today.isValid() ? today.year() : QDate::currentDate().year()) + 20;
    int expanded = last - (last % 100) + year;
    if (expanded > last)
        expanded -= 100;
    return expanded;
}

QDate ParseDateText(const QString& text, const QDate& today)
{
    const QString order = systemOrder();
    if (!order.isEmpty() && order != QLatin1String("Mdy")) {
        const QDate d = dateInOrder(text, order, today);
        if (d.isValid())
            return d;
    }
    return ParseMdyDateText(text, today);
}

QDate ParseMdyDateText(const QString& text, const QDate& today)
{
    return dateInOrder(text, QStringLiteral("Mdy"), today);
}

QString SystemDateSeparator()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace())
            return QString(c);
    return QStringLiteral("/");
}

QString MdyDateText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    const QString sep = SystemDateSeparator();
    return QStringLiteral("%1%2%3%2%4")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

QString ShortDateText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return QLocale().toString(date, format);
}
