// Every locale Qt knows: what the program shows in each display format reads back as the number
// shown, the locale's own writing reads as its number, and a typed text is read as the number
// its locale's decimal sign gives or refused with advice that reads back -- never as another.
#include "core/base/localenumberform.h"
#include "core/base/numberformat.h"
#include "core/base/values.h"
#include "support/localescope.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <cmath>

namespace {

const QList<QLocale>& allLocales()
{
    // Built at the first call and kept, since two tests walk the whole list.
    static const QList<QLocale> all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    return all;
}

// Puts the locale's tag and the quoted text into a failure message; without them a failure could
// not be traced among hundreds of locales.
std::string where(const QLocale& l, const QString& text)
{
    return (l.bcp47Name() + QStringLiteral(" \"") + text + QLatin1Char('"')).toStdString();
}

// The decimals a display format writes at most.
int decimalsOf(const QString& format)
{
    // Counts whatever follows the point, "0" and "#" alike: "#0.####" gives 4, "###,##0" gives 0.
    // This holds only for formats with nothing behind the decimals.
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(format.size() - point - 1);
}

} // namespace

TEST(LocaleNumberForms, EveryLocaleReadsBackWhatItShowsAndWhatItWrites)
{
    // The price and amount formats, a line grid's column formats and a box's.
    QStringList formats;
    for (int d = 0; d <= 4; ++d)
        formats << NumberFormatFor(d);
    formats << QStringLiteral("0.00") << QStringLiteral("#0.####") << QStringLiteral("#0.00");
    const double values[] = {0, 1.5, -1.5, 9.9, 12.345, 1250, 100000, 1234567.891, -0.005, 1e9};
    // With an empty or short locale list the loops below would pass while checking next to
    // nothing.
    ASSERT_GT(allLocales().size(), 300);
    for (const QLocale& locale : allLocales()) {
        // Neither the format nor the one-argument ParseNumber is given a locale; both go by the
        // one this scope sets.
        LocaleScope scope(locale);
        for (const QString& f : formats) {
            const PreparedNumberFormat prepared(f);
            const double unit = std::pow(10.0, -decimalsOf(f));
            for (const double v : values) {
                const QString shown = prepared.format(v);
                const std::optional<double> back = ParseNumber(shown);
                ASSERT_TRUE(back) << where(locale, shown) << " shown for " << v << " in " << f.toStdString();
                // The text is rounded to the format's last decimal, so the number read back may be
                // half a unit off: 0.005 with two decimals. The factor with 1e-9 allows for
                // floating-point error at exactly half, as 12.345 has.
                EXPECT_LE(std::fabs(*back - v), unit / 2 * (1 + 1e-9)) << where(locale, shown);
                // Showing the number read back must give the same text, so that repeated reading
                // and showing does not drift.
                EXPECT_EQ(prepared.format(*back), shown) << where(locale, shown);
            }
        }
        // QLocale's own writing, with and without group signs, fixed and in its short form.
        QLocale grouped(locale), plain(locale);
        // Set explicitly because a locale can come with group signs switched off, as the C locale
        // does.
        grouped.setNumberOptions(QLocale::DefaultNumberOptions);
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        for (const double v : values)
            for (const QLocale& writer : {grouped, plain}) {
                const QString fixed = writer.toString(v, 'f', 3);
                EXPECT_EQ(ParseNumber(fixed, locale), QString::number(v, 'f', 3).toDouble()) << where(locale, fixed);
                const QString shortForm = writer.toString(v);
                // The short form keeps six significant digits, so the expected number is rounded
                // the same way: 1234567.891 is written with an exponent as 1.23457e+06 and must
                // read as 1234570.
                EXPECT_EQ(ParseNumber(shortForm, locale), QString::number(v, 'g', 6).toDouble()) << where(locale, shortForm);
            }
        // The lengths lie around the grouping limits; 1234 counts because some locales group only
        // from five digits on.
        for (const qlonglong n : {7LL, 1234LL, 12345LL, 100000LL, 1234567890LL, -98765LL}) {
            const QString text = grouped.toString(n);
            EXPECT_EQ(ParseNumber(text, locale), double(n)) << where(locale, text);
        }
    }
}

namespace {

// The number a text gives with the decimal sign dec ("." or ","), the other sign and the blanks
// and apostrophes people group with taken out; none where the text is not of that shape.
std::optional<double> readingWith(const QString& text, QChar dec)
{
    // A lenient second reading to judge ParseNumber by. With ",", "1.500,25" loses its point and
    // gives 1500.25; with "." it loses its comma and gives 1.50025.
    QString t = text.trimmed();
    for (const QChar g : {QChar(dec == QLatin1Char('.') ? ',' : '.'), QChar(' '), QChar(0xa0), QChar(0x202f),
                          QChar(0x2009), QChar('\''), QChar(0x2019)})
        t.remove(g);
    t.replace(dec, QLatin1Char('.'));
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double d = c.toDouble(t, &ok);
    // The finite check is needed because the C locale accepts "nan" and "inf" as numbers.
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

} // namespace

TEST(LocaleNumberForms, ATypedTextIsItsLocalesNumberOrRefusedWithAdviceThatReadsBack)
{
    const QString nbsp(QChar(0x00a0)), narrow(QChar(0x202f)), thin(QChar(0x2009)), apostrophe(QChar(0x2019));
    // The typed texts of the first numbers round, and the habits of the countries added since.
    const QString texts[] = {
        "1.5", "1,5", "9.90", "9,90", "12.50", "1.500", "1,500", "1.500,25", "1,500.25", "1 500",
        "1" + nbsp + "500", "1" + narrow + "500", "1 234 567,5", "1'500", "1" + apostrophe + "500,5",
        "1" + apostrophe + "500.5", "1.234.567", "1,234,567.5", "1.50.000", "1.5.2", "1,5,2", "-1,5", "-1.5", "+2",
        "1e3", "1,5E3", ".5", ",5", "5.", "5,", "  9,90 ", "\t9.90  ", "1500", "-3", "2.5e-1", "-0.25", "1a5",
        "12,5a", "nan", "inf", "1e400", "", "  ", "-", "1234,50", "1.234,50", "1,00,000.00", "100,000.00",
        "1" + thin + "250,50", "-1.234.567,89", "1'250.50", "12" + nbsp + "345" + nbsp + "678,9"};
    for (const QLocale& locale : allLocales()) {
        // Where the decimal sign is neither (Arabic's), ASCII texts take the point, as its
        // language's Latin digits do.
        const QChar dec = locale.decimalPoint() == QLatin1String(",") ? QChar(',') : QChar('.');
        for (const QString& text : texts) {
            const std::optional<double> read = ParseNumber(text, locale);
            if (read) {
                // Refusing is allowed, misreading is not: where the comma is the decimal sign,
                // "1.500" may give 1500 or nothing, but never 1.5.
                EXPECT_EQ(read, readingWith(text, dec)) << where(locale, text);
                continue;
            }
            const QString advice = NumberFormAdvice(text, locale);
            // Only advice with this beginning offers a form of the typed text; other wording holds
            // nothing to read back, so the checks end there.
            const QString asTyped = QStringLiteral("type it as ");
            if (!advice.startsWith(asTyped))
                continue;
            const QString form = advice.mid(asTyped.size());
            // The typed text has just been refused, so advising it again would lead nowhere.
            EXPECT_NE(form, text.trimmed()) << where(locale, text);
            const std::optional<double> back = ParseNumber(form, locale);
            ASSERT_TRUE(back) << where(locale, text) << " advised " << form.toStdString();
            // Either sign may be the one meant: "1,500.25" in German is advised as 1500,25, which
            // is its reading with the point. As back holds a number here, a reading that failed
            // cannot match it.
            EXPECT_TRUE(back == readingWith(text, '.') || back == readingWith(text, ','))
                << where(locale, text) << " advised " << form.toStdString();
        }
    }
}

TEST(LocaleNumberForms, TheCountriesOfTheSecondRound)
{
    const QString nbsp(QChar(0x00a0)), narrow(QChar(0x202f)), thin(QChar(0x2009)), rsquo(QChar(0x2019));
    // The sign is two characters, an invisible direction mark and the hyphen, and a negative
    // Arabic number is expected with both.
    const QString arabicMinus = QStringLiteral("\u061c-");
    using R = std::optional<double>;
    // An empty R means refused. India groups the last three digits and then pairs, so
    // "1,00,000.00" is read and "100,000.00" is not, while "100000" without signs is fine. French
    // takes several kinds of blank as the group sign; German refuses one.
    const struct {
        const char* locale;
        QString text;
        R read;
    } typed[] = {
        {"es_ES", "1234,50", 1234.5},           {"es_ES", "1.234,50", 1234.5},
        {"es_ES", "1234.567,5", 1234567.5},     {"es_ES", "9.90", std::nullopt},
        {"pl_PL", "1234,50", 1234.5},           {"pl_PL", "1 234,50", 1234.5},
        {"pl_PL", "1" + nbsp + "234,50", 1234.5}, {"pt_PT", "-100" + nbsp + "000,5", -100000.5},
        {"en_IN", "1,00,000.00", 100000},       {"en_IN", "12,34,567.891", 1234567.891},
        {"en_IN", "100,000.00", std::nullopt},  {"en_IN", "100000", 100000},
        {"hi_IN", "1,00,000", 100000},          {"bn_BD", "\u09e7,\u09e6\u09e6,\u09e6\u09e6\u09e6", 100000},
        {"ar_EG", arabicMinus + "\u0660\u066b\u0665", -0.5},
        {"ar_EG", "\u0661\u066c\u0662\u0663\u0664\u066b\u0665", 1234.5},
        {"ar_EG", "-1,234.5", -1234.5},         {"ar_EG", "1234,5", std::nullopt},
        {"fa_IR", "\u200e\u2212\u06f1\u06f2", -12}, {"he_IL", "\u200e-1,234.5", -1234.5},
        {"fr_FR", "1 250,50", 1250.5},          {"fr_FR", "1" + nbsp + "250,50", 1250.5},
        {"fr_FR", "1" + narrow + "250,50", 1250.5}, {"fr_FR", "1" + thin + "250,50", 1250.5},
        {"de_CH", "1'250.50", 1250.5},          {"de_CH", "1" + rsquo + "250.50", 1250.5},
        {"de_CH", "1'250,50", std::nullopt},    {"de_DE", "1 250,50", std::nullopt},
    };
    for (const auto& c : typed)
        EXPECT_EQ(ParseNumber(c.text, QLocale(QLatin1String(c.locale))), c.read) << c.locale << " " << c.text.toStdString();

    // The comma in the format only asks for grouping; where the signs go and what they are comes
    // from the locale. In Spain 1234.5 stays "1234,50" while 12345.5 becomes "12.345,50".
    const struct {
        const char* locale;
        double value;
        const char* format;
        QString shown;
    } shown[] = {
        {"es_ES", 1234.5, "###,##0.00", "1234,50"},     {"es_ES", 12345.5, "###,##0.00", "12.345,50"},
        {"es_ES", 1234567, "###,##0", "1.234.567"},     {"pl_PL", 1234.5, "###,##0.00", "1234,50"},
        {"en_IN", 100000, "###,##0.00", "1,00,000.00"}, {"en_IN", -1234567.891, "###,##0.000", "-12,34,567.891"},
        {"ar_EG", -0.5, "#0.0", arabicMinus + "\u0660\u066b\u0665"},
        {"ar_EG", 1234.5, "###,##0.00", "\u0661\u066c\u0662\u0663\u0664\u066b\u0665\u0660"},
        {"fr_FR", 1250.5, "###,##0.00", "1" + narrow + "250,50"}, {"de_CH", 1250.5, "###,##0.00", "1" + rsquo + "250.50"},
    };
    for (const auto& c : shown) {
        LocaleScope scope{QLocale(QLatin1String(c.locale))};
        EXPECT_EQ(FormatNumber(c.value, QLatin1String(c.format)), c.shown) << c.locale << " " << c.value;
    }

    // The refusal: one sentence, the advice in the locale's digits, never the text typed.
    const struct {
        const char* locale;
        QString box;
        QString text;
        QString message;
    } told[] = {
        {"de_DE", "Sales Price:", "9.90", "Sales Price: \"9.90\" cannot be read as a number. Type it as 9,90."},
        {"de_DE", "&Maximum ", "1,500.25", "Maximum: \"1,500.25\" cannot be read as a number. Type it as 1500,25."},
        {"en_IN", "Total", "100,000.00", "Total: \"100,000.00\" cannot be read as a number. Type it as 100000.00."},
        {"ar_EG", "Price", "\u0661 \u0662\u0663\u0664 \u0665\u0666\u0667\u066b\u0668\u0669",
         "Price: \"\u0661 \u0662\u0663\u0664 \u0665\u0666\u0667\u066b\u0668\u0669\" cannot be read as a number. Type it as "
         "\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u066b\u0668\u0669."},
        {"ar_EG", "Price", "12,5", "Price: \"12,5\" cannot be read as a number. Type it as \u0661\u0662\u066b\u0665."},
        {"de_DE", "", "1.5.2", "\"1.5.2\" cannot be read as a number. Type numbers as 1234,56."},
    };
    // The label loses its "&", colon and outer blanks, so "&Maximum " becomes "Maximum:", and an
    // empty one is left out together with its colon. The advised form drops group signs but keeps
    // the typed decimals: "100,000.00" becomes 100000.00. "1.5.2" gets only a general pattern.
    for (const auto& c : told) {
        LocaleScope scope{QLocale(QLatin1String(c.locale))};
        EXPECT_EQ(UnreadableNumberMessage(c.box, c.text), c.message) << c.locale << " " << c.text.toStdString();
    }
}

TEST(LocaleNumberForms, ThePlainFormIsTheSameEverywhere)
{
    using R = std::optional<double>;
    // The point is the only decimal sign here and no group signs are taken. Outer blanks do no
    // harm, but one between digits refuses the text, as in "1 500".
    const struct {
        const char* text;
        R read;
    } cases[] = {{"12.5", 12.5}, {" -3 ", -3}, {"+2", 2}, {"1e3", 1000}, {".5", 0.5}, {"5.", 5}, {"1,5", std::nullopt},
                 {"1.500,5", std::nullopt}, {"1 500", std::nullopt}, {"", std::nullopt}, {"nan", std::nullopt}};
    for (const QLocale& l : {QLocale::c(), QLocale(QLatin1String("de_DE")), QLocale(QLatin1String("ar_EG"))}) {
        // German and Arabic are set to show that they have no influence: "12.5" stays 12.5 even
        // where the comma is the decimal sign.
        LocaleScope scope(l);
        for (const auto& c : cases)
            EXPECT_EQ(ParsePlainNumber(QString::fromLatin1(c.text)), c.read) << c.text;
    }
}
