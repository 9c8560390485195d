// Numbers read back from text: ParseNumber tells a number from "not a number" and reads what
// the list formats write, in a point and a comma locale; what a person types and what a file
// holds, read under five locales against QLocale's own reading.
#include "core/base/filenumber.h"
#include "core/base/numberformat.h"
#include "core/base/values.h"
#include "support/localescope.h"

#include <gtest/gtest.h>
#include <QDate>
#include <cmath>

TEST(ParseNumbers, ReadBackWhatEveryListFormatWrites)
{
    const QString formats[] = {NumberFormatFor(0), NumberFormatFor(2), NumberFormatFor(3), NumberFormatFor(4),
                               QStringLiteral("#0.####"), QStringLiteral("0.00"), QStringLiteral("#0.00"),
                               QStringLiteral("#0")};
    const double values[] = {0, 12.5, -12.5, 1250, -1250.75, 1234567.891, 0.0001, -0.5, 999999999.99};
    for (const QLocale& l : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                             QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
                             QLocale(QLocale::German, QLocale::Switzerland)}) {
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
    EXPECT_EQ(ParseNumber("-1250"), -1250);
    EXPECT_EQ(ParseNumber("12.5", QLocale(QLocale::English, QLocale::UnitedStates)), 12.5);
}

namespace {

// The locales of the table's columns.
const char* const LocaleNames[] = {"C", "en_US", "de_DE", "fr_FR", "de_CH"};
constexpr int Locales = 5;
using Read = std::optional<double>;
const Read No = std::nullopt;

// The model: the number QLocale itself reads in the text (a finite one), else none.
Read localeReading(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const double d = locale.toDouble(text, &ok);
    return ok && std::isfinite(d) ? Read(d) : No;
}

// The model of the plain form files write: what QLocale reads in the C locale without group
// signs.
Read plainReading(const QString& text)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return localeReading(text, c);
}

} // namespace

TEST(ParseNumbers, ATypedTextIsANumberOnlyInAFormItsLocaleWrites)
{
    const QString nbsp(QChar(0x00a0)), narrow(QChar(0x202f)), apostrophe(QChar(0x2019));
    // What a person types, read under each locale, and what a file or a stored text holding
    // the same is read as: the plain form first ("1.500" is 1.5 in a file everywhere), else
    // the locale's own.
    struct Row {
        QString text;
        Read typed[Locales]; // C, en_US, de_DE, fr_FR, de_CH
        Read file[Locales];
    };
    const Row rows[] = {
        {"1.5", {1.5, 1.5, No, No, 1.5}, {1.5, 1.5, 1.5, 1.5, 1.5}},
        {"1,5", {No, No, 1.5, 1.5, No}, {No, No, 1.5, 1.5, No}},
        {"9.90", {9.9, 9.9, No, No, 9.9}, {9.9, 9.9, 9.9, 9.9, 9.9}},
        {"9,90", {No, No, 9.9, 9.9, No}, {No, No, 9.9, 9.9, No}},
        {"12.50", {12.5, 12.5, No, No, 12.5}, {12.5, 12.5, 12.5, 12.5, 12.5}},
        {"1.500", {1.5, 1.5, 1500, No, 1.5}, {1.5, 1.5, 1.5, 1.5, 1.5}},
        {"1,500", {1500, 1500, 1.5, 1.5, No}, {1500, 1500, 1.5, 1.5, No}},
        {"1.500,25", {No, No, 1500.25, No, No}, {No, No, 1500.25, No, No}},
        {"1,500.25", {1500.25, 1500.25, No, No, No}, {1500.25, 1500.25, No, No, No}},
        {"1 500", {No, No, No, 1500, No}, {No, No, No, 1500, No}},          // a typed blank stands for French's group sign
        {"1" + nbsp + "500", {No, No, No, 1500, No}, {No, No, No, 1500, No}}, // and every blank a program writes
        {"1" + narrow + "500", {No, No, No, 1500, No}, {No, No, No, 1500, No}},
        {"1 234 567,5", {No, No, No, 1234567.5, No}, {No, No, No, 1234567.5, No}},
        {"1'500", {No, No, No, No, 1500}, {No, No, No, No, 1500}},        // the Swiss group sign typed straight
        {"1" + apostrophe + "500,5", {No, No, No, No, No}, {No, No, No, No, No}},
        {"1" + apostrophe + "500.5", {No, No, No, No, 1500.5}, {No, No, No, No, 1500.5}},
        {"1.234.567", {No, No, 1234567, No, No}, {No, No, 1234567, No, No}},
        {"1,234,567.5", {1234567.5, 1234567.5, No, No, No}, {1234567.5, 1234567.5, No, No, No}},
        {"1.50.000", {No, No, No, No, No}, {No, No, No, No, No}},         // groups of three only
        {"1.5.2", {No, No, No, No, No}, {No, No, No, No, No}},
        {"1,5,2", {No, No, No, No, No}, {No, No, No, No, No}},
        {"-1,5", {No, No, -1.5, -1.5, No}, {No, No, -1.5, -1.5, No}},
        {"-1.5", {-1.5, -1.5, No, No, -1.5}, {-1.5, -1.5, -1.5, -1.5, -1.5}},
        {"+2", {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}},
        {"1e3", {1000, 1000, 1000, 1000, 1000}, {1000, 1000, 1000, 1000, 1000}},
        {"1,5E3", {No, No, 1500, 1500, No}, {No, No, 1500, 1500, No}},
        {".5", {0.5, 0.5, No, No, 0.5}, {0.5, 0.5, 0.5, 0.5, 0.5}},
        {",5", {No, No, 0.5, 0.5, No}, {No, No, 0.5, 0.5, No}},
        {"5.", {5, 5, No, No, 5}, {5, 5, 5, 5, 5}},
        {"5,", {No, No, 5, 5, No}, {No, No, 5, 5, No}},
        {"  9,90 ", {No, No, 9.9, 9.9, No}, {No, No, 9.9, 9.9, No}},
        {"\t9.90  ", {9.9, 9.9, No, No, 9.9}, {9.9, 9.9, 9.9, 9.9, 9.9}},
        {"1500", {1500, 1500, 1500, 1500, 1500}, {1500, 1500, 1500, 1500, 1500}},
        {"-3", {-3, -3, -3, -3, -3}, {-3, -3, -3, -3, -3}},
        {"2.5e-1", {0.25, 0.25, No, No, 0.25}, {0.25, 0.25, 0.25, 0.25, 0.25}},
        {"-0.25", {-0.25, -0.25, No, No, -0.25}, {-0.25, -0.25, -0.25, -0.25, -0.25}},
        {"1a5", {No, No, No, No, No}, {No, No, No, No, No}},
        {"12,5a", {No, No, No, No, No}, {No, No, No, No, No}},
        {"nan", {No, No, No, No, No}, {No, No, No, No, No}},
        {"inf", {No, No, No, No, No}, {No, No, No, No, No}},
        {"1e400", {No, No, No, No, No}, {No, No, No, No, No}},
        {"", {No, No, No, No, No}, {No, No, No, No, No}},
        {"  ", {No, No, No, No, No}, {No, No, No, No, No}},
        {"-", {No, No, No, No, No}, {No, No, No, No, No}},
    };
    for (const Row& row : rows)
        for (int l = 0; l < Locales; ++l) {
            const QLocale locale(QString::fromLatin1(LocaleNames[l]));
            const std::string where =
                QStringLiteral("\"%1\" under %2").arg(row.text, QLatin1String(LocaleNames[l])).toStdString();
            // QLocale takes neither the no-break space nor the straight apostrophe as a group sign.
            const bool beyondQLocale = row.text.contains(nbsp) || row.text.contains(QLatin1Char('\''));
            if (!beyondQLocale)
                EXPECT_EQ(localeReading(row.text, locale), row.typed[l]) << "the model, " << where;
            EXPECT_EQ(ParseNumber(row.text, locale), row.typed[l]) << where;
            const Read plain = plainReading(row.text);
            if (!beyondQLocale)
                EXPECT_EQ(plain ? plain : localeReading(row.text, locale), row.file[l]) << "the model, in a file, " << where;
            EXPECT_EQ(FileNumber(row.text, locale), row.file[l]) << "in a file, " << where;
            LocaleScope scope(locale);
            EXPECT_EQ(IsNumeric(row.text), row.typed[l].has_value()) << where;
            EXPECT_EQ(ToDouble(row.text), row.typed[l].value_or(0)) << where;
            EXPECT_EQ(FileNumber(QVariant(row.text)), row.file[l]) << "in a stored text, " << where;
            if (row.typed[l])
                continue;
            // A refusal names the form the locale takes; the form named is one it takes.
            const QString advice = NumberFormAdvice(row.text);
            const QString asTyped = QStringLiteral("type it as ");
            if (advice.startsWith(asTyped))
                EXPECT_TRUE(ParseNumber(advice.mid(asTyped.size()))) << where << ": " << advice.toStdString();
        }
}

TEST(ParseNumbers, ARefusalNamesTheFormTheLocaleTakes)
{
    const struct {
        const char* locale;
        QString text;
        QString advice;
    } cases[] = {
        {"de_DE", "9.90", "type it as 9,90"},
        {"de_DE", "1,500.25", "type it as 1500,25"},
        {"de_DE", "1 500", "type it as 1500"},
        {"fr_FR", "1,500.25", "type it as 1500,25"},
        {"fr_FR", "1" + QString(QChar(0x00a0)) + "500", "type it as 1500"},
        {"C", "9,90", "type it as 9.90"},
        {"en_US", "1.500,25", "type it as 1500.25"},
        {"de_CH", "1'500", "type it as 1500"},
        {"de_DE", "1,5E3", "type it as 1500"},
        // Digits that no form reads as one number: the locale's form by an example.
        {"de_DE", "1.5.2", "type numbers as 1234,56"},
        {"de_CH", "1,500", "type numbers as 1234.56"}, // 1500 or 1.5
        {"fr_FR", "1.500", "type numbers as 1234,56"},
        // Letters are no number in any form.
        {"de_DE", "1a5", ""},
        {"C", "abc", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormAdvice(c.text, QLocale(QString::fromLatin1(c.locale))), c.advice)
            << c.locale << " " << c.text.toStdString();
}

TEST(FileNumbers, StoredValuesOfEveryKindAndWholeNumbers)
{
    LocaleScope de(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FileNumber(QVariant(12.5)), 12.5);
    EXPECT_EQ(FileNumber(QVariant(qlonglong(7))), 7);
    EXPECT_EQ(FileNumber(QVariant(true)), 1);
    EXPECT_EQ(FileNumber(QVariant()), No);
    EXPECT_EQ(FileNumber(QVariant(QMetaType(QMetaType::QString))), No); // Null
    EXPECT_EQ(FileNumber(QVariant(QDate(2024, 3, 14))), No);
    EXPECT_EQ(FileNumber(QVariant(std::nan(""))), No);
    // Halves to the even neighbour as ToLong; beyond a long none.
    EXPECT_EQ(FileWholeNumber(QStringLiteral("2.5")), std::optional<long>(2));
    EXPECT_EQ(FileWholeNumber(QStringLiteral("3,5")), std::optional<long>(4));
    EXPECT_EQ(FileWholeNumber(QStringLiteral("-7")), std::optional<long>(-7));
    EXPECT_EQ(FileWholeNumber(QStringLiteral("1e30")), std::nullopt);
    EXPECT_EQ(FileWholeNumber(QStringLiteral("x")), std::nullopt);
}
