// The display formats of prices and amounts.
#include "core/base/numberformat.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

// Pins how prices and amounts become text. A decimal count is turned into a pattern, FormatNumber
// applies a pattern under the default locale, and PreparedNumberFormat applies one pattern to many
// values. The last test works out its expected texts in integers, so binary rounding cannot leak
// into them.
TEST(NumberFormats, FormatStringsFromDecimals)
{
    EXPECT_EQ(NumberFormatFor(3), QStringLiteral("###,##0.000"));
    EXPECT_EQ(NumberFormatFor(2), QStringLiteral("###,##0.00"));
    EXPECT_EQ(NumberFormatFor(0), QStringLiteral("###,##0"));
    // A count below 0 gives the same whole-number pattern as 0.
    EXPECT_EQ(NumberFormatFor(-1), QStringLiteral("###,##0"));
}

TEST(NumberFormats, FormatNumberUsesTheLocaleSeparators)
{
    struct Case {
        QLocale locale;
        double value;
        // In the pattern "," and "." are placeholders whatever the locale: the same "###,##0.00"
        // writes 1,234.50 in English and 1.234,50 in German.
        const char* format;
        QString out;
    };
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const Case cases[] = {
        {en, 1234.5, "###,##0.00", QStringLiteral("1,234.50")},
        {de, 1234.5, "###,##0.00", QStringLiteral("1.234,50")},
        {en, -1234567.891, "###,##0.000", QStringLiteral("-1,234,567.891")},
        {en, 0.5, "###,##0", QStringLiteral("1")},       // halves away from zero
        {en, -0.5, "###,##0", QStringLiteral("-1")},
        {en, 2.675, "#0.00", QStringLiteral("2.68")},    // decimal halves, not binary ones
        {en, 1.005, "###,##0.00", QStringLiteral("1.01")},
        {en, 999.995, "###,##0.00", QStringLiteral("1,000.00")},
        {en, -0.001, "#0.00", QStringLiteral("0.00")},   // no "-0.00"
        {en, 0, "###,##0.000", QStringLiteral("0.000")},
        {en, 1e-7, "###,##0.000", QStringLiteral("0.000")},
        {en, 5, "#0", QStringLiteral("5")},
        {en, 1234, "#0", QStringLiteral("1234")},
        {en, 0.5, "#.##", QStringLiteral(".5")},
        {en, 1.5, "0.0#", QStringLiteral("1.5")},
        {en, 1.257, "0.0#", QStringLiteral("1.26")},
        {en, 12345678901234.0, "###,##0", QStringLiteral("12,345,678,901,234")},
    };
    for (const Case& c : cases) {
        // FormatNumber is given no locale and reads the default, which is process-wide. The old
        // one is copied before the change and put back after the check.
        const QLocale old;
        QLocale::setDefault(c.locale);
        EXPECT_EQ(FormatNumber(c.value, QLatin1String(c.format)), c.out) << c.value << " " << c.format;
        QLocale::setDefault(old);
    }
}

// Values of up to eight digits at every decimal position, rounded to three decimals, against
// the same rounding done on their integers; and values past 15 digits against what Qt spells
// of their 15 digits, ties there included.
TEST(NumberFormats, PreparedFormatsRoundTheFifteenDigitsOfAnyValue)
{
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const PreparedNumberFormat format(QStringLiteral("0.000"));
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // At most eight digits, so m and the power of ten are exact and their quotient is the
        // double nearest to the decimal meant.
        const qint64 m = seed % 100000000;
        const int k = int(seed >> 8) % 9; // m / 10^k
        qint64 thousandths = m;
        for (int d = k; d < 3; ++d)
            thousandths *= 10;
        // With m = 12345678 and k = 5 the value is 123.45678 and unit is 100. The quotient 123456
        // leaves 78, and 156 >= 100 rounds up to 123457, written "123.457".
        if (k > 3) {
            qint64 unit = 1;
            for (int d = 3; d < k; ++d)
                unit *= 10;
            thousandths = m / unit + (m % unit * 2 >= unit ? 1 : 0); // halves up
        }
        const QString expected = QStringLiteral("%1.%2").arg(thousandths / 1000).arg(thousandths % 1000, 3, 10, QChar('0'));
        EXPECT_EQ(format.format(double(m) / std::pow(10.0, k)), expected) << m << "e-" << k;
    }
    // 'e' with 14 decimals keeps fifteen digits, so 0.1 + 0.2 is read back as 0.3 and written
    // "0.300".
    for (const double v : {1234567890123455.0, 1234567890123445.0, 123456789012345.5, 0.1 + 0.2, 1e15, 9.9999999999999995e20})
        EXPECT_EQ(format.format(v), QString::number(QString::number(v, 'e', 14).toDouble(), 'f', 3)) << v;
    QLocale::setDefault(old);
}
