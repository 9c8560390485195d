/*
 * Reads and writes numbers with a locale's own signs, digits and grouping. LocaleNumberFormMaker
 * takes the signs from QLocale and works out the group sizes from sample numbers that QLocale
 * writes. The finished form is shared as const, and of() keeps one per locale in a list behind a
 * mutex. read() turns the text into a plain ASCII spelling, checking the groups on the way, and
 * hands that to std::from_chars. In the other direction text() has the value rounded to ASCII
 * digits, which write() puts into the locale's form.
 */
#include "localenumberform.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace {

bool isDirectionMark(char32_t c)
{
    // Invisible characters that steer writing direction. Some locales put them around their signs,
    // so signs are compared without them.
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
// Space, no-break space, narrow no-break space and thin space: they look alike, so a reader may
// type one for another.
bool isBlankGroup(char32_t c) { return c == 0x20 || c == 0xA0 || c == 0x202F || c == 0x2009; }
bool isApostrophe(char32_t c) { return c == 0x27 || c == 0x2019; }
bool isMinus(char32_t c) { return c == U'-' || c == 0x2212; }

void appendCodePoint(QString& out, char32_t c)
{
    if (c <= 0xFFFF) {
        out += QChar(char16_t(c));
    } else {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    }
}

QString withoutMarks(const QString& s)
{
    QString out;
    for (const uint c : s.toUcs4())
        if (!isDirectionMark(c))
            appendCodePoint(out, char32_t(c));
    return out;
}

// The integer of a locale's writing of a number, as the digit counts between its group signs,
// highest first.
std::vector<int> groupSizes(const QString& written, const QString& group)
{
    // The first count is there before any group sign is met: "1,234,567" gives 1, 3, 3.
    std::vector<int> sizes{0};
    for (qsizetype i = 0; i < written.size();) {
        if (!group.isEmpty() && QStringView(written).mid(i).startsWith(group)) {
            sizes.push_back(0);
            i += group.size();
            continue;
        }
        // A digit beyond the first plane is a surrogate pair. It is counted at its high half, and
        // the step of 2 below passes over the low one.
        if (written[i].isDigit() || written[i].isSurrogate())
            ++sizes.back();
        i += written[i].isHighSurrogate() ? 2 : 1;
    }
    return sizes;
}

} // namespace

struct LocaleNumberFormMaker {
    static std::shared_ptr<const LocaleNumberForm> make(const QLocale& locale);
    static std::shared_ptr<const LocaleNumberForm> makePlain();
};

std::shared_ptr<const LocaleNumberForm> LocaleNumberFormMaker::make(const QLocale& locale)
{
    auto f = std::make_shared<LocaleNumberForm>();
    f->decimal = locale.decimalPoint();
    f->minus = locale.negativeSign();
    f->plus = locale.positiveSign();
    f->exponential = locale.exponential();
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    f->zero = zero.isEmpty() ? U'0' : char32_t(zero.front());
    f->ownDigits_ = f->zero != U'0';
    f->minusCore_ = withoutMarks(f->minus);
    f->plusCore_ = withoutMarks(f->plus);
    f->readsGroups = !locale.numberOptions().testFlag(QLocale::RejectGroupSeparator);

    // The group sizes as the locale's own writing shows them: the last group, the one above it,
    // and how many digits the first group sign waits for.
    QLocale grouped(locale);
    // The caller's locale may carry an option that omits group signs, which would hide the groups
    // in the samples.
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    const QString group = locale.groupSeparator();
    // Nineteen digits are enough to show repeated groups: 1, 3, 3, 3, 3, 3, 3 in English, but 2
    // digits a group above a last one of 3 in Hindi.
    const std::vector<int> sizes = groupSizes(grouped.toString(qlonglong(1234567890123456789LL)), group);
    if (group.isEmpty() || sizes.size() < 2) {
        f->group.clear();
        return f;
    }
    f->group = group;
    f->primaryGroup = sizes.back();
    // With only two counts the first is just the digits left over, not a full group, so the last
    // group's size serves for both.
    f->secondaryGroup = sizes.size() >= 3 ? sizes[sizes.size() - 2] : f->primaryGroup;
    // n is a 1 followed by zeros, primaryGroup + k digits long. With groups of 3 it is 1000, then
    // 10000. Spanish writes its first group sign at 10000, which gives 2.
    for (int k = 1; k <= 4; ++k) {
        qlonglong n = 1;
        for (int d = 1; d < f->primaryGroup + k; ++d)
            n *= 10;
        if (grouped.toString(n).contains(group)) {
            f->minimumGrouping = k;
            break;
        }
    }
    const QList<uint> g = withoutMarks(group).toUcs4();
    if (g.size() == 1 && (isBlankGroup(g.front()) || QChar::isSpace(g.front())))
        f->groupKind_ = LocaleNumberForm::GroupKind::Blank;
    else if (g.size() == 1 && isApostrophe(g.front()))
        f->groupKind_ = LocaleNumberForm::GroupKind::Apostrophe;
    return f;
}

std::shared_ptr<const LocaleNumberForm> LocaleNumberFormMaker::makePlain()
{
    auto f = std::make_shared<LocaleNumberForm>();
    f->decimal = QStringLiteral(".");
    f->minus = f->minusCore_ = QStringLiteral("-");
    f->plus = f->plusCore_ = QStringLiteral("+");
    f->exponential = QStringLiteral("e");
    f->readsGroups = false;
    return f;
}

std::shared_ptr<const LocaleNumberForm> LocaleNumberForm::of(const QLocale& locale)
{
    // Most calls ask for the same one or two locales: the last one found is kept per thread.
    thread_local QLocale lastLocale = QLocale::c();
    thread_local std::shared_ptr<const LocaleNumberForm> lastForm;
    // lastLocale starts as the C locale, so the test of lastForm keeps a first call for that
    // locale from returning null.
    if (lastForm && lastLocale == locale)
        return lastForm;
    static std::mutex mutex;
    static std::vector<std::pair<QLocale, std::shared_ptr<const LocaleNumberForm>>> made;
    std::shared_ptr<const LocaleNumberForm> form;
    {
        // The lock is held while a form is made, so two threads asking for the same new locale do
        // not both make it.
        const std::lock_guard<std::mutex> lock(mutex);
        const auto it = std::find_if(made.begin(), made.end(), [&](const auto& m) { return m.first == locale; });
        if (it != made.end()) {
            form = it->second;
        } else {
            form = LocaleNumberFormMaker::make(locale);
            made.emplace_back(locale, form);
        }
    }
    lastLocale = locale;
    lastForm = form;
    return form;
}

std::shared_ptr<const LocaleNumberForm> LocaleNumberForm::plain()
{
    static const std::shared_ptr<const LocaleNumberForm> form = LocaleNumberFormMaker::makePlain();
    return form;
}

bool LocaleNumberForm::isGroupSign(QChar c) const
{
    if (group.isEmpty())
        return false;
    if (group.size() == 1 && c == group.front())
        return true;
    return (groupKind_ == GroupKind::Blank && isBlankGroup(c.unicode()))
           || (groupKind_ == GroupKind::Apostrophe && isApostrophe(c.unicode()));
}

std::optional<double> LocaleNumberForm::read(QStringView text) const
{
    // The first pass takes the locale's signs with its own digits or ASCII ones. Where the locale
    // has its own digits, a second pass reads the text with "." as decimal sign and "," as group
    // sign.
    if (const std::optional<double> d = readOnce(text, false))
        return d;
    if (ownDigits_)
        return readOnce(text, true);
    return std::nullopt;
}

std::optional<double> LocaleNumberForm::readOnce(QStringView text, bool latin) const
{
    // The text as code points, so that digits beyond the first plane count as one.
    char32_t buffer[512];
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Text of more than 512 code points is refused, not cut short.
        if (n == qsizetype(std::size(buffer)))
            return std::nullopt;
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        buffer[n++] = c;
    }
    const char32_t* p = buffer;
    qsizetype i = 0;
    const auto blankOrMark = [](char32_t c) { return QChar::isSpace(c) || isDirectionMark(c); };
    while (i < n && blankOrMark(p[i]))
        ++i;
    // Lowers n itself, so every later test against n means the end of the trimmed text.
    while (n > i && blankOrMark(p[n - 1]))
        --n;
    // Gives the number of code points matched, or 0 for no match or an empty sign, so callers use
    // it both as a test and as a step.
    const auto at = [&](qsizetype k, const QString& s) {
        if (s.isEmpty())
            return qsizetype(0);
        qsizetype j = k;
        for (qsizetype m = 0; m < s.size(); ++m, ++j) {
            char32_t c = s[m].unicode();
            if (s[m].isHighSurrogate() && m + 1 < s.size()) {
                c = QChar::surrogateToUcs4(s[m], s[m + 1]);
                ++m;
            }
            if (j >= n || p[j] != c)
                return qsizetype(0);
        }
        return j - k;
    };
    const auto skipMarks = [&] {
        while (i < n && isDirectionMark(p[i]))
            ++i;
    };
    // A sign: "-", the minus sign U+2212 or the locale's, "+" or the locale's; true for minus.
    const auto sign = [&](std::string& out) {
        skipMarks();
        if (i >= n)
            return;
        if (isMinus(p[i])) {
            out += '-';
            ++i;
        } else if (const qsizetype m = at(i, minusCore_)) {
            out += '-';
            i += m;
        } else if (p[i] == U'+') {
            // The plus is passed over and not written, because std::from_chars takes no leading
            // plus.
            ++i;
        } else if (const qsizetype m = at(i, plusCore_)) {
            i += m;
        }
        skipMarks();
    };
    const auto digit = [&](char32_t c) -> int {
        if (c >= U'0' && c <= U'9')
            return int(c - U'0');
        if (!latin && ownDigits_ && c >= zero && c <= zero + 9)
            return int(c - zero);
        return -1;
    };
    const QString& decimalSign = latin ? QStringLiteral(".") : decimal;
    const QString& groupSign = latin ? QStringLiteral(",") : group;
    const auto groupAt = [&](qsizetype k) -> qsizetype {
        if (!readsGroups || groupSign.isEmpty())
            return 0;
        if (const qsizetype m = at(k, groupSign))
            return m;
        // A locale that groups with one kind of blank or apostrophe takes the others of that kind
        // as well. The caller has checked that k is below n.
        if (!latin && groupKind_ == GroupKind::Blank && isBlankGroup(p[k]))
            return 1;
        if (!latin && groupKind_ == GroupKind::Apostrophe && isApostrophe(p[k]))
            return 1;
        return 0;
    };

    // Collects the number in ASCII: "-1.234,5" in the German form becomes "-1234.5".
    std::string out;
    out.reserve(size_t(n - i) + 2);
    sign(out);
    int digits = 0;
    // The integer part, its groups checked as they close: the first 1 to secondaryGroup +
    // minimumGrouping - 1 digits long (QLocale writes "1234.567,8" in Spain), each one after it
    // secondaryGroup long, the last primaryGroup long.
    int run = 0;
    int groups = 0;
    while (i < n) {
        if (const int d = digit(p[i]); d >= 0) {
            out += char('0' + d);
            ++run;
            ++digits;
            ++i;
            continue;
        }
        const qsizetype g = run > 0 ? groupAt(i) : 0;
        // A group sign counts only between digits. One at the end, as in "1,234,", ends the loop
        // and is refused further down as leftover text.
        if (g == 0 || i + g >= n || digit(p[i + g]) < 0)
            break;
        // With sizes 3 and 2 and a minimum of 1, "12,34,567" passes: the first run is 2, the next
        // 2, and the last is checked after the loop.
        if (groups == 0 ? run > secondaryGroup + minimumGrouping - 1 : run != secondaryGroup)
            return std::nullopt;
        ++groups;
        run = 0;
        i += g;
    }
    // The loop checks a run only when a sign closes it, so the last one is left for here: "1,23"
    // fails. Without any group sign the length is free.
    if (groups > 0 && run != primaryGroup)
        return std::nullopt;
    if (i < n) {
        if (const qsizetype m = at(i, decimalSign)) {
            i += m;
            out += '.';
            for (int d = 0; i < n && (d = digit(p[i])) >= 0; ++i, ++digits)
                out += char('0' + d);
        }
    }
    // Digits on either side of the decimal sign are enough: "5." and ".5" pass, "." does not.
    if (digits == 0)
        return std::nullopt;
    if (i < n) {
        // Whatever follows the digits must be an exponent; other text makes the whole reading
        // fail.
        qsizetype e = p[i] == U'e' || p[i] == U'E' ? 1 : at(i, exponential);
        if (e == 0 && !latin && exponential.size() == 1 && exponential.front().toLower().unicode() == p[i])
            e = 1;
        if (e == 0)
            return std::nullopt;
        i += e;
        out += 'e';
        sign(out);
        int exponentDigits = 0;
        for (int d = 0; i < n && (d = digit(p[i])) >= 0; ++i, ++exponentDigits)
            out += char('0' + d);
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    double value = 0;
    const auto r = std::from_chars(out.data(), out.data() + out.size(), value);
    // The entire spelling must be used and the value must fit a double, so "1e999" is refused.
    if (r.ec != std::errc() || r.ptr != out.data() + out.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void LocaleNumberForm::write(QString& out, bool negative, const char* integer, int integerSize, const char* fraction,
                             int fractionSize, bool grouping) const
{
    if (negative)
        out += minus;
    // With groups of 3, a minimum of 1 groups from 4 digits on, and a minimum of 2 from 5, which
    // leaves 1234 as it is.
    const bool groups = grouping && !group.isEmpty() && integerSize >= primaryGroup + minimumGrouping;
    const auto put = [&](char d) {
        if (!ownDigits_)
            out += QLatin1Char(d);
        else
            appendCodePoint(out, zero + char32_t(d - '0'));
    };
    for (int k = 0; k < integerSize; ++k) {
        if (groups && k > 0) {
            const int fromRight = integerSize - k;
            // For 1234567 with sizes 3 and 2, signs go where 5 and 3 digits remain: "12,34,567".
            if (fromRight == primaryGroup || (fromRight > primaryGroup && (fromRight - primaryGroup) % secondaryGroup == 0))
                out += group;
        }
        put(integer[k]);
    }
    if (fractionSize > 0) {
        out += decimal;
        for (int k = 0; k < fractionSize; ++k)
            put(fraction[k]);
    }
}

QString LocaleNumberForm::text(double value, int decimals, bool grouping) const
{
    // Infinity and NaN have no digits for write() to lay out.
    if (!std::isfinite(value))
        return QString::number(value);
    const QByteArray spelled = QByteArray::number(std::fabs(value), 'f', std::max(0, decimals));
    const qsizetype point = spelled.indexOf('.');
    const qsizetype integerSize = point < 0 ? spelled.size() : point;
    // A value that rounds to zero loses its minus: -0.004 with 2 decimals is spelled "0.00".
    const bool zero = std::all_of(spelled.begin(), spelled.end(), [](char c) { return c == '0' || c == '.'; });
    QString out;
    // For "1234.50" the integer part has 4 characters and the fraction 7 - 4 - 1 = 2. Both
    // pointers lead into spelled, which outlives the call.
    write(out, value < 0 && !zero, spelled.constData(), int(integerSize), point < 0 ? nullptr : spelled.constData() + point + 1,
          point < 0 ? 0 : int(spelled.size() - point - 1), grouping);
    return out;
}

int LocaleNumberForm::shortestDecimals(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Rounding to 15 significant digits drops binary noise: 0.1 + 0.2 becomes 0.3, and the loop
    // then stops at 1 decimal. It tries at most 15 decimals.
    const double shortest = QByteArray::number(value, 'g', 15).toDouble();
    int decimals = 0;
    while (decimals < 15 && QByteArray::number(value, 'f', decimals).toDouble() != shortest)
        ++decimals;
    return decimals;
}

QString LocaleNumberForm::shortest(double value) const { return text(value, shortestDecimals(value)); }
