/*
 * Turns stored text and variants into doubles or longs, with nullopt for what cannot be read. Text
 * is trimmed and held against a strict ASCII grammar first; only when that refuses does
 * ParseNumber try the locale's form. The variant overload sorts by kind and hands strings to the
 * text path, and the whole-number reader rounds what that overload returns.
 */
#include "filenumber.h"

#include "values.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The plain form: [+-] digits [. digits] or [+-] . digits, then [eE [+-] digits], ASCII only.
std::optional<double> plainNumber(QStringView t)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    qsizetype digits = 0;
    for (; i < n && isDigit(t[i]); ++i)
        ++digits;
    if (i < n && t[i] == QLatin1Char('.'))
        for (++i; i < n && isDigit(t[i]); ++i)
            ++digits;
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "-"
    // stop here.
    if (digits == 0)
        return std::nullopt;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
            ++i;
        qsizetype exponent = 0;
        for (; i < n && isDigit(t[i]); ++i)
            ++exponent;
        if (exponent == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    // from_chars takes no "+" and reads the same in every C locale.
    std::string plain;
    plain.reserve(size_t(n));
    // At least one digit was found, so t[0] exists, and the grammar let through only ASCII, so
    // narrowing to char loses nothing.
    for (qsizetype k = t[0] == QLatin1Char('+') ? 1 : 0; k < n; ++k)
        plain += char(t[k].unicode());
    double d = 0;
    const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), d);
    // "1e999" fits the grammar but overflows a double, so it is refused here and the caller goes
    // on to ParseNumber.
    if (r.ec != std::errc() || r.ptr != plain.data() + plain.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace

std::optional<double> FileNumber(const QString& text) { return FileNumber(text, QLocale()); }

std::optional<double> FileNumber(const QString& text, const QLocale& locale)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (const std::optional<double> plain = plainNumber(t))
        return plain;
    return ParseNumber(t.toString(), locale);
}

std::optional<double> FileNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (IsNumberKind(value)) {
        const double d = value.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (value.typeId() == QMetaType::QString)
        return FileNumber(value.toString());
    return std::nullopt;
}

std::optional<long> FileWholeNumber(const QVariant& value)
{
    const std::optional<double> d = FileNumber(value);
    if (!d)
        return std::nullopt;
    const double r = std::nearbyint(*d); // the default rounding mode: halves to even
    // Where long has 64 bits, its maximum becomes 2^63 as a double, one too many, so >= must
    // refuse it before the cast.
    if (r < double(std::numeric_limits<long>::min()) || r >= double(std::numeric_limits<long>::max()))
        return std::nullopt;
    return long(r);
}
