// The number form of an imported column: the texts that only a decimal point or only a decimal
// comma reads tell it, and every text of the column is then read in it; a text that reads as two
// numbers is read only where something tells which, never guessed.
#include "interop/columnnumbers.h"

#include <gtest/gtest.h>

namespace {

QString Shown(NumberForm f)
{
    switch (f) {
    case NumberForm::Own: return "own";
    case NumberForm::Point: return "point";
    case NumberForm::Comma: return "comma";
    case NumberForm::Mixed: return "mixed";
    case NumberForm::Undecided: return "undecided";
    }
    return "?";
}

// Each text as the column reads it: its number, "two" or "no".
QString Read(const QString& text, NumberForm form, const QLocale& locale)
{
    NumberRefusal why = NumberRefusal::None;
    const std::optional<double> n = ColumnNumber(text, form, locale, &why);
    if (n)
        return QString::number(*n, 'g', QLocale::FloatingPointShortest);
    return why == NumberRefusal::TwoNumbers ? "two" : "no";
}

TEST(ColumnNumbers, TheTextsOfAColumnTellItsFormAndAreReadInIt)
{
    const QLocale c = QLocale::c(), us(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany),
                  fr(QLocale::French, QLocale::France), ch(QLocale::German, QLocale::Switzerland),
                  in(QLocale::English, QLocale::India);
    const struct {
        const char* what;
        QLocale locale;
        QStringList texts;
        QString form;
        QString read; // each text, in order
    } cases[] = {
        {"German prices tell the thousands", de, {"12,50", "9,90", "1.500", "1.200"}, "comma", "12.5 9.9 1500 1200"},
        {"plain prices tell the decimals", de, {"12.5", "1.500", "0.25"}, "point", "12.5 1.5 0.25"},
        {"thousands alone under German: undecided", de, {"1.500", "2.250", "750"}, "undecided", "two two 750"},
        {"thousands alone under C: the one way read here", c, {"1.500", "2.250"}, "point", "1.5 2.25"},
        {"thousands alone under French: the plain form alone reads them", fr, {"1.500"}, "point", "1.5"},
        {"both forms: each by itself, one read two ways told", de, {"12.5", "12,5", "1.500", "1500"}, "mixed",
         "12.5 12.5 two 1500"},
        {"German prices under C: none read as another number", c, {"12,50", "1.500", "1500"}, "comma", "no no 1500"},
        {"English groups under English", us, {"1,500", "2,250.75"}, "point", "1500 2250.75"},
        {"English groups alone under German: the German reading", de, {"1,500"}, "comma", "1.5"},
        {"English groups with decimals under German: told", de, {"1,500.25", "12.5"}, "point", "no 12.5"},
        {"a leading zero groups nothing", de, {"0.125", "1.234"}, "point", "0.125 1.234"},
        {"the program's export", de, {"1234567.891", "-0.25", "1e-07", "1500", "1.234"}, "point",
         "1234567.891 -0.25 1e-07 1500 1.234"},
        {"whole numbers, exponents, blanks round: nothing to tell", de, {"1500", "-3", "1e3", " 7 "}, "own",
         "1500 -3 1000 7"},
        {"letters and two decimal signs are no numbers", c, {"12.5x", "1.5.2", "abc"}, "own", "no no no"},
    };
    for (const auto& k : cases) {
        NumberFormVote vote(k.locale);
        for (const QString& t : k.texts)
            vote.add(t);
        EXPECT_EQ(Shown(vote.form()), k.form) << k.what;
        QStringList read;
        for (const QString& t : k.texts)
            read << Read(t, vote.form(), k.locale);
        EXPECT_EQ(read.join(' '), k.read) << k.what;
    }

    // The blanks and apostrophes that files write between groups tell a comma and a point.
    for (const QChar blank : {u' ', u'\u00a0', u'\u202f', u'\u2009'}) {
        NumberFormVote vote(fr);
        vote.add(QString("1") + blank + "234,50");
        vote.add(QString("1") + blank + "000"); // reads alike both ways
        EXPECT_EQ(Shown(vote.form()), "comma") << int(blank.unicode());
        // Read in the French form where the locale's reader takes the blank; never as another number.
        EXPECT_NE(Read(QString("1") + blank + "234,50", NumberForm::Comma, fr), "two");
        EXPECT_EQ(Read(QString("1") + blank + "234,50", NumberForm::Comma, de), "no") << "not German";
    }
    for (const QChar apostrophe : {u'\'', u'\u2019'}) {
        NumberFormVote vote(ch);
        vote.add(QString("1") + apostrophe + "234.50");
        EXPECT_EQ(Shown(vote.form()), "point") << int(apostrophe.unicode());
        EXPECT_EQ(Read(QString("1") + apostrophe + "234.50", NumberForm::Point, c), "no") << "not plain";
    }

    // A text the common forms do not read, the locale's own writing, is read by the locale.
    NumberFormVote indian(in);
    indian.add("12.5");
    EXPECT_EQ(Read("12.5", indian.form(), in), "12.5");
    EXPECT_EQ(Read("1,00,000.00", indian.form(), c), "no");

    // What the undecided column holds, for the question.
    NumberFormVote undecided(de);
    for (const char* t : {"750", "2.250", "1.500"})
        undecided.add(t);
    EXPECT_EQ(undecided.twoNumbers(), "2.250");
    EXPECT_EQ(undecided.asPoint(), 2.25);
    EXPECT_EQ(undecided.asLocale(), 2250);
    EXPECT_FALSE(undecided.told());
}

} // namespace
