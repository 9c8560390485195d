// Numbers read back from text: ParseNumber tells a number from "not a number" and reads what
// the list formats write, in a point and a comma locale.
#include "core/base/numberformat.h"
#include "core/base/values.h"
#include "support/localescope.h"

#include <gtest/gtest.h>

TEST(ParseNumbers, ReadBackWhatEveryListFormatWrites)
{
    const QString formats[] = {NumberFormatFor(0), NumberFormatFor(2), NumberFormatFor(3), NumberFormatFor(4),
                               QStringLiteral("#0.####"), QStringLiteral("0.00"), QStringLiteral("#0.00"),
                               QStringLiteral("#0")};
    const double values[] = {0, 12.5, -12.5, 1250, -1250.75, 1234567.891, 0.0001, -0.5, 999999999.99};
    for (const QLocale& l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                             QLocale(QLocale::French, QLocale::France)}) {
        LocaleScope scope(l);
        for (const QString& f : formats) {
            const PreparedNumberFormat prepared(f);
            for (double v : values) {
                const QString text = FormatNumber(v, f);
                EXPECT_EQ(prepared.format(v), text) << f.toStdString();
                const std::optional<double> back = ParseNumber(text);
                ASSERT_TRUE(back.has_value()) << text.toStdString() << " in " << l.name().toStdString();
                // What was written is read: the text of the number read is the text written.
                EXPECT_EQ(FormatNumber(*back, f), text) << l.name().toStdString();
                EXPECT_EQ(*back, ToDouble(text)) << text.toStdString();
            }
        }
    }
}

TEST(ParseNumbers, TellNotANumberFromZero)
{
    LocaleScope en(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {{"1,250.00", 1250}, {"-12.5", -12.5}, {" 12.5 ", 12.5}, {"0", 0.0}, {"+3", 3},
                 {"1e3", 1000}, {".5", 0.5}, {"", std::nullopt}, {"  ", std::nullopt}, {"12a", std::nullopt},
                 {"12.5.1", std::nullopt}, {"-", std::nullopt}, {"abc", std::nullopt}, {"5.", 5}, {"007", 7},
                 {"-0.25", -0.25}, {"1e400", std::nullopt}, {"-.", std::nullopt}, {"1-2", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseNumber(QString::fromUtf8(c.text)), c.expected) << c.text;

    LocaleScope de(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ParseNumber("1.250,75"), 1250.75);
    EXPECT_EQ(ParseNumber("-12,5"), -12.5);
    EXPECT_EQ(ParseNumber("12,5a"), std::nullopt);
    // the point is a group separator here, plain digits stay plain
    EXPECT_EQ(ParseNumber("12.50"), 1250);
    EXPECT_EQ(ParseNumber("-1250"), -1250);
    EXPECT_EQ(ParseNumber("12.5", QLocale(QLocale::English, QLocale::UnitedStates)), 12.5);
}
