#include "values.h"

#include "localenumberform.h"

#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QUrl>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isEmpty(const QVariant& v) { return !v.isValid(); }
// QVariant's own isNull() is true for an invalid value too, so validity is tested first to keep
// Null apart from Empty.
bool isNull(const QVariant& v) { return v.isValid() && v.isNull(); }

bool isDateKind(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

// Null counts as blank here as well, because VariantText gives "" for it. Only spaces are trimmed,
// so a text holding a tab is not blank.
bool isBlank(const QVariant& v) { return isEmpty(v) || TrimBlanks(VariantText(v)).isEmpty(); }

// Reads a text only in a form the locale writes (LocaleNumberForm): its decimal sign, its group
// sign only between groups of its sizes ("1.500,25" under de_DE; "1.5" and "12.50" refused
// there, where the point is no decimal sign), its digits, a sign, an exponent, blanks round.
bool parseLocaleNumber(const QString& text, const QLocale& locale, double& out)
{
    // Most texts are plain "-12.5" or "1500": those go straight to the converter when the
    // point is the locale's decimal sign (it cannot then be a group sign); digits alone read
    // the same in every locale.
    {
        const qsizetype n = text.size();
        const QChar* c = text.constData();
        qsizetype i = n > 0 && c[0] == QLatin1Char('-') ? 1 : 0;
        const qsizetype first = i;
        while (i < n && c[i].unicode() >= '0' && c[i].unicode() <= '9')
            ++i;
        const qsizetype integerDigits = i - first;
        const bool point = i < n && c[i] == QLatin1Char('.');
        if (point)
            for (++i; i < n && c[i].unicode() >= '0' && c[i].unicode() <= '9';)
                ++i;
        // At least one digit must stand before the point, so ".5" is left to the locale's form.
        // The limit of 300 digits keeps the whole part inside the range of a double.
        if (i == n && integerDigits > 0 && integerDigits <= 300
            && (!point || locale.decimalPoint() == QLatin1String("."))) {
            char plain[400];
            if (n < qsizetype(sizeof plain)) {
                // Each unit was found above to be a minus sign, a point or an ASCII digit, so
                // narrowing it to char loses nothing.
                for (qsizetype k = 0; k < n; ++k)
                    plain[k] = char(c[k].unicode());
                double d = 0;
                const auto r = std::from_chars(plain, plain + n, d);
                // A text the converter does not take to its end goes on to the locale's form
                // below: this short cut can accept a text but never refuse one.
                if (r.ec == std::errc() && r.ptr == plain + n && std::isfinite(d)) {
                    out = d;
                    return true;
                }
            }
        }
    }
    const std::optional<double> d = LocaleNumberForm::of(locale)->read(text);
    if (!d)
        return false;
    out = *d;
    return true;
}

// The looser reading of "numeric" that ValDouble and CommaToPoint keep: the locale's group sign
// dropped between any two digits ("1.5" counts as numeric under de_DE). Never for a number
// typed or read: ValDouble reads the text again with "." as the decimal sign.
bool looselyNumeric(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    const QString group = locale.groupSeparator();
    const QString decimal = locale.decimalPoint();
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();

    QString plain;
    int i = 0;
    if (t.startsWith(minus) || t.startsWith(QLatin1Char('-'))) {
        plain += QLatin1Char('-');
        i = t.startsWith(minus) ? minus.size() : 1;
    } else if (t.startsWith(plus) || t.startsWith(QLatin1Char('+'))) {
        i = t.startsWith(plus) ? plus.size() : 1;
    }
    int digits = 0;
    bool prevDigit = false;
    // Integer part with group separators between digits.
    while (i < t.size()) {
        const QChar c = t[i];
        // Other scripts' digits satisfy isDigit() too; the bound of 128 leaves only ASCII ones,
        // which are what the rebuilt plain text needs.
        if (c.isDigit() && c.unicode() < 128) {
            plain += c;
            ++digits;
            prevDigit = true;
            ++i;
        } else if (!group.isEmpty() && prevDigit && t.mid(i, group.size()) == group && i + group.size() < t.size()
                   && t[i + group.size()].isDigit() && group != decimal) {
            i += group.size();
            prevDigit = false;
        } else {
            break;
        }
    }
    if (i < t.size() && t.mid(i, decimal.size()) == decimal) {
        plain += QLatin1Char('.');
        i += decimal.size();
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            plain += t[i];
            ++digits;
            ++i;
        }
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        plain += QLatin1Char('e');
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            plain += t[i++];
        int expDigits = 0;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            plain += t[i++];
            ++expDigits;
        }
        // An "e" without digits makes the whole text not numeric, whereas ValText would drop it
        // and keep the number before it.
        if (expDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    bool ok = false;
    const double d = plain.toDouble(&ok);
    // The number itself is thrown away; the conversion only rules out values too large for a
    // double, such as "1e999".
    return ok && std::isfinite(d);
}

// The number of a numeric value in the locale; false when it is not numeric.
bool numberOf(const QVariant& v, const QLocale& locale, double& out)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool() ? 1 : 0;
        return true;
    }
    if (IsNumberKind(v)) {
        out = v.toDouble();
        // An infinity or NaN is refused, but out already holds it by then, so callers may use out
        // only when the result is true.
        return std::isfinite(out);
    }
    if (isDateKind(v))
        return false;
    return parseLocaleNumber(v.toString(), locale, out);
}

QString shortDateFormat()
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // The test comes first because "yyyy" contains "yy" twice and would grow to eight letters.
    // "dd.MM.yy" becomes "dd.MM.yyyy", so the century is not lost in the text.
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

} // namespace

bool IsNumberKind(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

QVariant NzText(const QVariant& v)
{
    if (isEmpty(v) || isNull(v) || TrimBlanks(VariantText(v)).isEmpty())
        return QString();
    return v;
}

QVariant NzZero(const QVariant& v)
{
    if (isNull(v) || isBlank(v))
        return QStringLiteral("0");
    return v;
}

QVariant NzAmount(const QVariant& v)
{
    if (isEmpty(v) || isNull(v))
        return 0;
    return v;
}

QVariant NzDateText(const QVariant& v)
{
    if (isEmpty(v) || isNull(v))
        return QString();
    return v;
}

QString VariantText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3". From 1e15 on the
        // exponent form appears, written "1E+15". QString::number writes a point in every locale,
        // so the point replaced below can only be the decimal sign.
        QString s = QString::number(v.toDouble(), 'g', 15);
        s.replace(QLatin1Char('e'), QLatin1Char('E'));
        return s.replace(QLatin1Char('.'), QLocale().decimalPoint());
    }
    case QMetaType::QDate:
        return QLocale().toString(v.toDate(), shortDateFormat());
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        QString s = QLocale().toString(dt.date(), shortDateFormat());
        // The time is judged with its milliseconds but written without them, so half a second past
        // midnight still adds "00:00:00".
        if (dt.time() != QTime(0, 0))
            s += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
        return s;
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString TrimBlanks(const QString& s)
{
    int b = 0;
    int e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    // The bound e > b stops the second scan where the first ended, so a text of spaces alone gives
    // an empty text.
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

bool IsAllWhiteSpace(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isSpace(); });
}

bool IsNumeric(const QVariant& v, const QLocale& locale)
{
    double d = 0;
    return numberOf(v, locale, d);
}

bool IsNumeric(const QVariant& v) { return IsNumeric(v, QLocale()); }

double ValText(const QString& text)
{
    QString s;
    s.reserve(text.size());
    // Blanks go before anything is read, so "1 2" reads as 12.
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    int i = 0;
    // &H and &O prefixes read hexadecimal and octal whole numbers.
    if (s.size() > 1 && s[0] == QLatin1Char('&')) {
        const QChar p = s[1].toUpper();
        const int base = p == QLatin1Char('H') ? 16 : p == QLatin1Char('O') ? 8 : 0;
        if (base == 0)
            return 0;
        qint64 n = 0;
        for (i = 2; i < s.size(); ++i) {
            // toInt gives 0 both for a real zero and for a character that is no digit of the base,
            // so a zero counts only when the character is "0". "&HFF" gives 255, and "&O18" stops
            // at the 8 and gives 1.
            const int d = QString(s[i]).toInt(nullptr, base);
            const bool ok = s[i].isLetterOrNumber() && (d != 0 || s[i] == QLatin1Char('0'));
            // n is kept to at most 2^59 - 1 before another digit is added; times 16 plus 15 that
            // is exactly the largest qint64, so the next step cannot overflow.
            if (!ok || n > (std::numeric_limits<qint64>::max() >> 4))
                break;
            n = n * base + d;
        }
        return double(n);
    }
    QString num;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        num += s[i++];
    bool any = false;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        num += s[i++];
        any = true;
    }
    // Digits on one side of the point are enough: ".5" gives 0.5, while a lone "." leaves any
    // false and gives 0.
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        num += s[i++];
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            num += s[i++];
            any = true;
        }
    }
    if (!any)
        return 0;
    // The exponent is gathered apart and joined only when it has digits: "3e" stays 3. A "D" is
    // accepted as an exponent mark and written as "e" for the converter, so "1D2" gives 100.
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            exp += s[j++];
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    bool ok = false;
    const double d = num.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

double ValDouble(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    // A value of a numeric kind is its own number: its locale text would lose the decimals
    // where "," is the decimal sign.
    if (IsNumberKind(v) || v.typeId() == QMetaType::Bool) {
        double d = 0;
        return numberOf(v, QLocale(), d) ? d : 0;
    }
    if (isDateKind(v) || !looselyNumeric(v.toString(), QLocale()))
        return 0;
    return ValText(v.toString());
}

long ToLong(const QVariant& v)
{
    double d = 0;
    if (!numberOf(v, QLocale(), d))
        return 0;
    const double r = std::nearbyint(d); // the default rounding mode: halves to even
    if (r < double(std::numeric_limits<long>::min()) || r > double(std::numeric_limits<long>::max()))
        return 0;
    return long(r);
}

double ToDouble(const QVariant& v)
{
    double d = 0;
    return numberOf(v, QLocale(), d) ? d : 0;
}

std::optional<double> ParseNumber(const QString& text) { return ParseNumber(text, QLocale()); }

std::optional<double> ParseNumber(const QString& text, const QLocale& locale)
{
    double d = 0;
    // Texts are read by the same routine as in IsNumeric, so the two agree on what a number is.
    if (!parseLocaleNumber(text, locale, d))
        return std::nullopt;
    return d;
}

std::optional<double> ParsePlainNumber(QStringView text) { return LocaleNumberForm::plain()->read(text); }

namespace {

// The number a text gives read in the form locale writes, and the decimals it was typed with;
// false when it gives none there.
bool readingIn(const QString& text, const QLocale& locale, double& number, int& decimals)
{
    double d = 0;
    if (!parseLocaleNumber(text, locale, d))
        return false;
    number = d;
    // Counts the digits after the last decimal sign, up to an exponent or a blank: "9.90" has 2
    // and "1.250e3" has 3. Without a decimal sign the loop starts at the end and the count stays
    // 0.
    const qsizetype at = text.lastIndexOf(locale.decimalPoint());
    decimals = 0;
    for (qsizetype i = at < 0 ? text.size() : at + 1; i < text.size() && text[i].isDigit(); ++i)
        ++decimals;
    return true;
}

} // namespace

QString NumberFormAdvice(const QString& text) { return NumberFormAdvice(text, QLocale()); }

QString NumberFormAdvice(const QString& text, const QLocale& locale)
{
    // The text spelled in ASCII: any decimal digit as its value, the Arabic decimal and group
    // signs as "." and ",", the minus sign as "-", direction marks dropped; so that a text in
    // another script's digits is advised as one in Latin digits would be.
    QString t;
    // Whole code points are walked rather than UTF-16 units, since some scripts have their digits
    // above U+FFFF.
    for (const uint c : text.trimmed().toUcs4()) {
        if (c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
            continue;
        const int d = QChar::digitValue(char32_t(c));
        if (d >= 0)
            t += QChar(u'0' + d);
        else if (c == 0x066B)
            t += QLatin1Char('.');
        else if (c == 0x066C)
            t += QLatin1Char(',');
        else if (c == 0x2212)
            t += QLatin1Char('-');
        else
            t += QString::fromUcs4(std::array<char32_t, 1>{char32_t(c)}.data(), 1);
    }
    const QString groups = QStringLiteral(" '\u2019\u00a0\u202f\u2009");
    // One character that cannot belong to a number ends the advice, so "12a" gets none. Only "e"
    // and "E" pass as letters, for the exponent.
    for (const QChar c : t)
        if (!(c.isDigit() || QStringLiteral(".,+-eE").contains(c) || groups.contains(c)))
            return QString();
    if (t.isEmpty())
        return QString();
    const std::shared_ptr<const LocaleNumberForm> form = LocaleNumberForm::of(locale);
    // The other common forms: point decimal and comma groups, comma decimal and point groups,
    // each also with the blanks and apostrophes people group with taken out.
    QString ungrouped = t;
    for (const QChar g : groups)
        ungrouped.remove(g);
    const QLocale forms[] = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)};
    std::optional<double> found;
    int foundDecimals = 0;
    bool twoNumbers = false;
    for (const QLocale& other : forms)
        for (const QString& candidate : {t, ungrouped}) {
            double n = 0;
            int decimals = 0;
            if (!readingIn(candidate, other, n, decimals))
                continue;
            // The forms may disagree: "1,500" is 1500 with comma groups and 1.5 with a decimal
            // comma. Then neither is offered, because a guess could change the amount by a factor
            // of 1000.
            twoNumbers = twoNumbers || (found && *found != n);
            found = n;
            foundDecimals = std::max(foundDecimals, decimals);
        }
    if (found && !twoNumbers) {
        // Typed with an exponent: as few decimals as give the number.
        if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
            foundDecimals = LocaleNumberForm::shortestDecimals(*found);
        const QString typed = form->text(*found, std::min(foundDecimals, 15));
        // Advice that repeats the text refused would be none.
        if (typed != text.trimmed() && form->read(typed) == std::optional<double>(*found))
            return QStringLiteral("type it as ") + typed;
    }
    return QStringLiteral("type numbers as ") + form->text(1234.56, 2);
}

QString NumberFormSentence(const QString& text)
{
    QString advice = NumberFormAdvice(text);
    // The first letter is changed below, which needs a text that is not empty.
    if (advice.isEmpty())
        return advice;
    advice[0] = advice[0].toUpper();
    return advice + QLatin1Char('.');
}

QString UnreadableNumberMessage(const QString& boxName, const QString& text)
{
    // A caption as the window shows it ("&Sales Price:", "Maximum ") names the box without its
    // accelerator, colon and blanks.
    QString name = boxName;
    // A doubled "&" stands for a real one, so it is parked on a private-use character while the
    // accelerator marks are removed: "&R&&D" becomes "R&D".
    name.replace(QLatin1String("&&"), QString(QChar(0xE000))).remove(QLatin1Char('&')).replace(QChar(0xE000), QLatin1Char('&'));
    name = name.trimmed();
    while (name.endsWith(QLatin1Char(':')))
        name = name.chopped(1).trimmed();
    QString message = QStringLiteral("\"%1\" cannot be read as a number.").arg(text.trimmed());
    // The name is put in front only after arg() has run, so a "%1" inside a caption is left alone.
    if (!name.isEmpty())
        message.prepend(name + QStringLiteral(": "));
    const QString advice = NumberFormSentence(text);
    return advice.isEmpty() ? message : message + QLatin1Char(' ') + advice;
}

QString SqlQuote(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // The text is VariantText's, so the number 1.5 comes out as "1,5" where the locale has a
    // decimal comma.
    return VariantText(v).replace(QLatin1Char('\''), QLatin1String("''"));
}

QString DoubleQuotes(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    return VariantText(v).replace(QLatin1Char('"'), QLatin1String("\"\""));
}

QString CutAtNul(const QString& text)
{
    const int i = text.indexOf(QChar(0));
    return i < 0 ? text : text.left(i);
}

QString CommaToPoint(const QString& text)
{
    if (!looselyNumeric(text, QLocale()))
        return QStringLiteral("0");
    QString s = text;
    // Under de_DE "12,5" becomes "12.5". A numeric text without a comma comes back as it was,
    // blanks included.
    const int i = s.lastIndexOf(QLatin1Char(','));
    if (i >= 0)
        s[i] = QLatin1Char('.');
    return s;
}

QString TransferRouteText(const QString& from, const QString& to)
{
    return QStringLiteral(" at ") + from + QStringLiteral("->") + to;
}

QString TakeFittingText(QString& text, const QFontMetrics& metrics, int width)
{
    if (text.isEmpty() || metrics.horizontalAdvance(text) <= width) {
        const QString all = text;
        text.clear();
        return all;
    }
    // The longest prefix that fits.
    int fit = 0;
    // Tries ever longer starts and stops at the first that is too wide; fit counts UTF-16 units.
    while (fit < text.size() && metrics.horizontalAdvance(text.left(fit + 1)) <= width)
        ++fit;
    int cut = 0;
    // The break character stays with the part taken. If 7 units of "red, green" fit, the search
    // runs back to the space at index 4, returns "red, " and leaves "green".
    for (int i = fit - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            cut = i + 1;
            break;
        }
    }
    // Even when not one character fits, one is taken; otherwise a caller repeating the call until
    // text is empty would never finish.
    if (cut == 0)
        cut = qMax(1, fit);
    const QString head = text.left(cut);
    text.remove(0, cut);
    return head;
}

QString TrimNul(const QString& text) { return CutAtNul(text); }

QString ScanApostrophes(const QString& text) { return text; }

bool IsMouseButtonDown(int button)
{
    Qt::MouseButton b;
    switch (button) {
    case 1: b = Qt::LeftButton; break;
    case 2: b = Qt::RightButton; break;
    case 3: b = Qt::MiddleButton; break;
    default: return false;
    }
    // Qt updates this state as it handles mouse events, so code that waits in a loop without
    // processing events sees no change.
    return QGuiApplication::mouseButtons().testFlag(b);
}

QString MailtoLink(const QString& address, const QString& subject, const QString& body)
{
    QString link = address;
    // Only the comparison is in lower case; a prefix already there keeps its own spelling.
    if (link.left(7).toLower() != QLatin1String("mailto:"))
        link.prepend(QLatin1String("mailto:"));
    if (!subject.isEmpty())
        link += QStringLiteral("?subject=") + subject;
    // Without a subject the body is the link's first field and must follow "?" instead of "&".
    if (!body.isEmpty())
        link += (subject.isEmpty() ? QStringLiteral("?") : QStringLiteral("&")) + QStringLiteral("body=") + body;
    return link;
}

void OpenMailClient(const QString& address, const QString& subject, const QString& body)
{
    // Subject and body arrive unescaped, so the link may hold spaces; tolerant parsing accepts
    // these where strict parsing would give an invalid URL.
    QDesktopServices::openUrl(QUrl(MailtoLink(address, subject, body), QUrl::TolerantMode));
}
