#include "datetext.h"

#include <QLocale>
#include <QStringList>

namespace {

// A date text cut into runs of digits and runs of letters; everything else only separates.
struct Token {
    bool number = false;
    QString text;
};

QList<Token> tokensOf(const QString& text)
{
    QList<Token> out;
    Token run;
    auto flush = [&] {
        if (!run.text.isEmpty())
            out << run;
        run = Token();
    };
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter = !digit && c.isLetterOrNumber();
        if (!digit && !letter) {
            flush();
            continue;
        }
        if (!run.text.isEmpty() && run.number != digit)
            flush();
        run.number = digit;
        run.text += c;
    }
    flush();
    return out;
}

// A name as a typed word is compared with it: lower case, without dots ("déc." is "déc").
QString folded(QString name)
{
    name.remove(QLatin1Char('.'));
    return name.trimmed().toLower();
}

// The locale's date formats, the short one first.
QStringList formatsOf(const QLocale& l)
{
    return {l.dateFormat(QLocale::ShortFormat), l.dateFormat(QLocale::LongFormat), l.dateFormat(QLocale::NarrowFormat)};
}

// The day, month and year fields of a format in their order, as the letters of "dMy"; a run of
// three or more d is the weekday and no field. Quoted text is skipped.
QString fieldOrder(const QString& format)
{
    QString order;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        if (!quoted && (c == QLatin1Char('M') || c == QLatin1Char('y') || (c == QLatin1Char('d') && run <= 2))
            && !order.contains(c))
            order += c;
        i += run;
    }
    return order;
}

// The words a locale's formats hold besides their fields ("de" of "d 'de' MMMM", the 年 of
// "yyyy年M月d日"), folded.
QStringList literalWords(const QLocale& l)
{
    static const QString fieldLetters = QStringLiteral("dMyhHmsaAtzg");
    QStringList words;
    for (const QString& format : formatsOf(l)) {
        QString literal;
        bool quoted = false;
        for (const QChar c : format) {
            if (c == QLatin1Char('\'')) {
                quoted = !quoted;
                literal += QLatin1Char(' ');
            } else if (quoted || !fieldLetters.contains(c)) {
                literal += c;
            } else {
                literal += QLatin1Char(' ');
            }
        }
        for (const Token& t : tokensOf(literal))
            if (!t.number)
                words << folded(t.text);
    }
    return words;
}

// The n (1 to count) whose name a word is, long or short, as used in a date or on its own, in
// the user's locale or in English; 0 for none. names gives the two names of n.
template <class Names>
int nameIndex(const QString& word, int count, Names names)
{
    const QString w = folded(word);
    for (const QLocale& l : {QLocale(), QLocale::c()})
        for (int n = 1; n <= count; ++n)
            for (const QLocale::FormatType f : {QLocale::LongFormat, QLocale::ShortFormat})
                for (const QString& name : names(l, n, f))
                    if (w == folded(name))
                        return n;
    return 0;
}

int monthOf(const QString& word)
{
    return nameIndex(word, 12, [](const QLocale& l, int n, QLocale::FormatType f) {
        return QStringList{l.monthName(n, f), l.standaloneMonthName(n, f)};
    });
}

bool isWeekday(const QString& word)
{
    return nameIndex(word, 7, [](const QLocale& l, int n, QLocale::FormatType f) {
        return QStringList{l.dayName(n, f), l.standaloneDayName(n, f)};
    }) != 0;
}

// The parts of a date text: its numbers (with their digits) and the month a word names (0 for
// none). False when a word is neither a month, a weekday nor a word of the locale's formats,
// when two words name months, or when a number has more than four digits.
struct DateParts {
    QList<int> numbers;
    QList<int> digits;
    int month = 0;
};

bool partsOf(const QString& text, DateParts& parts)
{
    QStringList literals;
    bool literalsRead = false;
    for (const Token& t : tokensOf(text)) {
        if (t.number) {
            if (t.text.size() > 4)
                return false;
            parts.numbers << t.text.toInt();
            parts.digits << int(t.text.size());
            continue;
        }
        if (const int m = monthOf(t.text)) {
            if (parts.month)
                return false;
            parts.month = m;
            continue;
        }
        if (isWeekday(t.text))
            continue;
        if (!literalsRead) {
            literals = literalWords(QLocale());
            literalsRead = true;
        }
        if (!literals.contains(folded(t.text)))
            return false;
    }
    return true;
}

// The order of day, month and year in the system's short date (e.g. "Mdy", "dMy", "yMd");
// empty when it has no such three.
QString systemOrder()
{
    const QString order = fieldOrder(QLocale().dateFormat(QLocale::ShortFormat));
    return order.size() == 3 ? order : QString();
}

int yearOf(int number, int digits, const QDate& today)
{
    return digits <= 2 ? ExpandTwoDigitYear(number, today) : number;
}

QDate dateInOrder(const DateParts& p, const QString& order, const QDate& today)
{
    if (p.month || p.numbers.size() != 3 || order.size() != 3)
        return {};
    int day = 0, month = 0, year = 0;
    for (qsizetype i = 0; i < 3; ++i) {
        const QChar c = order[i];
        if (c == QLatin1Char('d'))
            day = p.numbers[i];
        else if (c == QLatin1Char('M'))
            month = p.numbers[i];
        else
            year = yearOf(p.numbers[i], p.digits[i], today);
    }
    const QDate d(year, month, day);
    return d.isValid() ? d : QDate();
}

// A date whose month is a word: the two numbers are day and year, the one of three or four
// digits the year, else in the order of the locale's formats that name the month.
QDate dateWithMonthName(const DateParts& p, const QDate& today)
{
    if (!p.month || p.numbers.size() != 2)
        return {};
    bool yearFirst = false;
    if (p.digits[0] > 2 && p.digits[1] <= 2) {
        yearFirst = true;
    } else if (p.digits[0] <= 2 && p.digits[1] > 2) {
        yearFirst = false;
    } else {
        for (const QString& format : formatsOf(QLocale())) {
            if (!format.contains(QLatin1String("MMM")))
                continue;
            const QString order = fieldOrder(format);
            yearFirst = order.indexOf(QLatin1Char('y')) >= 0 && order.indexOf(QLatin1Char('d')) >= 0
                        && order.indexOf(QLatin1Char('y')) < order.indexOf(QLatin1Char('d'));
            break;
        }
    }
    const int day = p.numbers[yearFirst ? 1 : 0];
    const int y = yearFirst ? 0 : 1;
    const QDate d(yearOf(p.numbers[y], p.digits[y], today), p.month, day);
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
    // The locale's own formats first: they read what the program writes exactly, weekdays and
    // words of scripts without spaces included.
    const QLocale locale;
    const QString trimmed = text.trimmed();
    for (const QString& format : formatsOf(locale)) {
        const QDate d = locale.toDate(trimmed, format);
        if (!d.isValid())
            continue;
        if (format.contains(QLatin1String("yyyy")))
            return d;
        // A two-digit year reads as 19yy here: the program's window decides.
        const QDate expanded(ExpandTwoDigitYear(d.year() - 1900, today), d.month(), d.day());
        if (expanded.isValid())
            return expanded;
    }
    DateParts parts;
    if (!partsOf(text, parts))
        return {};
    if (parts.month)
        return dateWithMonthName(parts, today);
    const QString order = systemOrder();
    if (!order.isEmpty() && order != QLatin1String("Mdy")) {
        const QDate d = dateInOrder(parts, order, today);
        if (d.isValid())
            return d;
    }
    return dateInOrder(parts, QStringLiteral("Mdy"), today);
}

QDate ParseMdyDateText(const QString& text, const QDate& today)
{
    DateParts parts;
    if (!partsOf(text, parts))
        return {};
    return dateInOrder(parts, QStringLiteral("Mdy"), today);
}

QString UnreadableDateMessage(const QString& boxName, const QString& text)
{
    return QStringLiteral("%1: \"%2\" cannot be read as a date. Type it as %3, or pick it in the calendar.")
        .arg(boxName, text.trimmed(), ShortDateText(QDate::currentDate()));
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
