#include "columnnumbers.h"

#include "core/base/values.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The group signs that go with each decimal sign: blanks of every kind a keyboard or a program
// writes, and apostrophes, with either; the other of point and comma.
const QString PointGroups = QStringLiteral(", \u00a0\u202f\u2009'\u2019");
const QString CommaGroups = QStringLiteral(". \u00a0\u202f\u2009'\u2019");

// The number of t written with `decimal` as its decimal sign and one of `groups` between
// groups of three digits (the first group one to three digits, not starting with 0): a sign,
// digits, a decimal part, an exponent; ASCII digits only. nullopt when t is no such number.
std::optional<double> FormNumber(QStringView t, QChar decimal, QStringView groups)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    std::string plain;
    plain.reserve(size_t(n));
    if (i < n && (t[i] == u'-' || t[i] == u'+'))
        if (t[i++] == u'-')
            plain += '-';
    const qsizetype first = i;
    for (; i < n && isDigit(t[i]); ++i)
        plain += char(t[i].unicode());
    qsizetype digits = i - first;
    if (digits > 0 && i < n && groups.contains(t[i])) {
        if (digits > 3 || t[first] == u'0')
            return std::nullopt;
        const QChar group = t[i];
        while (i < n && t[i] == group) {
            ++i;
            for (int k = 0; k < 3; ++k, ++i) {
                if (i >= n || !isDigit(t[i]))
                    return std::nullopt;
                plain += char(t[i].unicode());
            }
        }
    }
    if (i < n && t[i] == decimal) {
        plain += '.';
        for (++i; i < n && isDigit(t[i]); ++i, ++digits)
            plain += char(t[i].unicode());
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < n && (t[i] == u'-' || t[i] == u'+'))
            plain += char(t[i++].unicode());
        const qsizetype from = i;
        for (; i < n && isDigit(t[i]); ++i)
            plain += char(t[i].unicode());
        if (i == from)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    double d = 0;
    const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), d);
    if (r.ec != std::errc() || r.ptr != plain.data() + plain.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// What a text gives: read with a point and with a comma as the decimal sign (any group signs),
// and in the two forms this computer takes for each sign (found when first asked: the locale's
// reader is the slow one).
class Readings {
public:
    Readings(QStringView t, const QLocale& locale)
        : t_(t), locale_(locale), point(FormNumber(t, u'.', PointGroups)), comma(FormNumber(t, u',', CommaGroups))
    {
    }
    const std::optional<double>& takenPoint()
    {
        if (!pointRead_) {
            pointRead_ = true;
            // The plain form reads what the point form does without group signs.
            taken_[0] = point && !HasGroup(t_) ? point : std::nullopt;
            if (!taken_[0] && locale_.decimalPoint() == QLatin1String("."))
                taken_[0] = own();
        }
        return taken_[0];
    }
    const std::optional<double>& takenComma()
    {
        if (!commaRead_) {
            commaRead_ = true;
            if (locale_.decimalPoint() == QLatin1String(","))
                taken_[1] = own();
        }
        return taken_[1];
    }
    bool onlyPoint() const { return point && !comma; }
    bool onlyComma() const { return comma && !point; }
    bool twoWays() const { return point && comma && *point != *comma; }
    // Read two ways by the forms this computer takes.
    bool twoTaken() { return takenPoint() && takenComma() && *takenPoint() != *takenComma(); }
    // The texts that no common form reads, or that every one reads alike ("1500", an Arabic
    // "١٢٣٫٥"): the number either form this computer takes gives.
    std::optional<double> either() { return takenPoint() ? takenPoint() : takenComma(); }

private:
    static bool HasGroup(QStringView t)
    {
        for (const QChar c : t)
            if (!(isDigit(c) || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
                return true;
        return false;
    }
    std::optional<double> own()
    {
        if (!ownRead_)
            own_ = ParseNumber(t_.toString(), locale_);
        ownRead_ = true;
        return own_;
    }
    QStringView t_;
    const QLocale& locale_;
    std::optional<double> taken_[2], own_;
    bool pointRead_ = false, commaRead_ = false, ownRead_ = false;

public:
    const std::optional<double> point, comma; // in any form of that decimal sign
};

} // namespace

std::optional<double> ColumnNumber(const QString& text, NumberForm form, const QLocale& locale, NumberRefusal* why,
                                   double* asPoint, double* asComma)
{
    NumberRefusal refusal = NumberRefusal::NotANumber;
    std::optional<double> n;
    const QStringView t = QStringView(text).trimmed();
    if (!t.isEmpty()) {
        Readings r(t, locale);
        if (r.onlyPoint())
            n = form == NumberForm::Comma ? std::nullopt : r.takenPoint();
        else if (r.onlyComma())
            n = form == NumberForm::Point ? std::nullopt : r.takenComma();
        else if (!r.twoWays())
            n = r.either();
        else if (form == NumberForm::Point)
            n = r.takenPoint();
        else if (form == NumberForm::Comma)
            n = r.takenComma();
        else if (form != NumberForm::Mixed && !r.twoTaken())
            n = r.either(); // the forms this computer takes read it one way only
        else {
            refusal = NumberRefusal::TwoNumbers;
            if (asPoint)
                *asPoint = *r.point;
            if (asComma)
                *asComma = *r.comma;
        }
    }
    if (why)
        *why = n ? NumberRefusal::None : refusal;
    return n;
}

void NumberFormVote::add(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return;
    Readings r(t, locale_);
    if (r.onlyPoint())
        point_ = true;
    else if (r.onlyComma())
        comma_ = true;
    else if (!r.twoWays())
        return;
    else if (r.twoTaken()) {
        if (twoNumbers_.isEmpty()) {
            twoNumbers_ = t.toString();
            asPoint_ = *r.takenPoint();
            asLocale_ = *r.takenComma();
        }
    } else if (r.takenPoint())
        pointTaken_ = true;
    else if (r.takenComma())
        commaTaken_ = true;
}

NumberForm NumberFormVote::form() const
{
    if (point_ || comma_)
        return point_ && comma_ ? NumberForm::Mixed : point_ ? NumberForm::Point : NumberForm::Comma;
    if (!twoNumbers_.isEmpty())
        return NumberForm::Undecided;
    if (pointTaken_ || commaTaken_)
        return pointTaken_ && commaTaken_ ? NumberForm::Mixed : pointTaken_ ? NumberForm::Point : NumberForm::Comma;
    return NumberForm::Own;
}
