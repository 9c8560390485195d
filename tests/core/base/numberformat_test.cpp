// The display formats of prices and amounts.
#include "core/base/numberformat.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(NumberFormats, FormatStringsFromDecimals)
{
    EXPECT_EQ(NumberFormatFor(3), QStringLiteral("###,##0.000"));
    EXPECT_EQ(NumberFormatFor(2), QStringLiteral("###,##0.00"));
    EXPECT_EQ(NumberFormatFor(0), QStringLiteral("###,##0"));
    EXPECT_EQ(NumberFormatFor(-1), QStringLiteral("###,##0"));
}

TEST(NumberFormats, FormatNumberUsesTheLocaleSeparators)
{
    struct Case {
        QLocale locale;
        double value;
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
        const QLocale old;
        QLocale::setDefault(c.locale);
        EXPECT_EQ(FormatNumber(c.value, QLatin1String(c.format)), c.out) << c.value << " " << c.format;
        QLocale::setDefault(old);
    }
}
