// Dates typed or kept as text: two-digit years around the pivot, the system's short date,
// month/day/year with any separator, and months named in the user's language.
#include "core/base/datetext.h"
#include "support/localescope.h"

#include <gtest/gtest.h>

// With today in 2026 the window runs from 1947 to 2046, so 46 becomes 2046 and 47 falls back to
// 1947. Values outside 0 to 99, such as 100, 1999 and -1, are not two-digit years and come back
// unchanged.
TEST(TwoDigitYears, FallInTheHundredYearsEndingTwentyYearsAhead)
{
    const QDate today(2026, 6, 15);
    const struct {
        int year;
        int expected;
    } cases[] = {{0, 2000}, {26, 2026}, {45, 2045}, {46, 2046}, {47, 1947}, {99, 1999}, {5, 2005},
                 {100, 100}, {1999, 1999}, {2031, 2031}, {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ExpandTwoDigitYear(c.year, today), c.expected) << c.year;
    // The window moves with today: in 2081 the year 01 is 2101, 02 is 2002.
    EXPECT_EQ(ExpandTwoDigitYear(1, QDate(2081, 1, 1)), 2101);
    EXPECT_EQ(ExpandTwoDigitYear(2, QDate(2081, 1, 1)), 2002);
    // On the last day of 2080 the window still ends at 2100, so 00 is 2100 and not 2000. It moves
    // on with the calendar year, as the first day of 2081 above shows.
    EXPECT_EQ(ExpandTwoDigitYear(0, QDate(2080, 12, 31)), 2100);
}

// The locale's own order is tried before month/day/year: in Britain 05/01/2026 is 5 January, while
// 01/13/26 has no month 13 that way and so reads as 13 January. There is no opposite fallback:
// 13/1/26 is refused in the United States.
TEST(DateTexts, ReadTheLocalesOrderThenMonthDayYearAndMonthNames)
{
    // A fixed day keeps the two-digit years stable; with the real date, 47 would stop meaning 1947
    // once the window moved.
    const QDate today(2026, 6, 15);
    // An expected QDate() means the text is refused. That covers impossible days (29 February
    // 2025), a missing year, a fourth number, two month names and leftover words such as the x
    // after Montag.
    const struct {
        QLocale locale;
        const char* text;
        QDate expected;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/5/26", QDate(2026, 1, 5)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "01-05-47", QDate(1947, 1, 5)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "12.31.2046", QDate(2046, 12, 31)},
        {QLocale(QLocale::English, QLocale::UnitedStates), " 2/29/24 ", QDate(2024, 2, 29)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2/29/25", QDate()},
        {QLocale(QLocale::English, QLocale::UnitedStates), "13/1/26", QDate()},
        {QLocale(QLocale::English, QLocale::UnitedStates), "", QDate()},
        {QLocale(QLocale::English, QLocale::UnitedStates), "12a", QDate()},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/5", QDate()},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/5/26/7", QDate()},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Jan 5 26", QDate(2026, 1, 5)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Jan 5", QDate()},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Jan Feb 5 26", QDate()},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Janx 5 26", QDate()},
        {QLocale(QLocale::English, QLocale::UnitedStates), "31 Feb 2026", QDate()},
        // Day first in Germany and Britain; month/day/year still read what the other order refuses.
        {QLocale(QLocale::German, QLocale::Germany), "5.1.26", QDate(2026, 1, 5)},
        {QLocale(QLocale::German, QLocale::Germany), "05.01.2026", QDate(2026, 1, 5)},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "05/01/2026", QDate(2026, 1, 5)},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "01/13/26", QDate(2026, 1, 13)},
        // Months named in the locale or in English, in any order its formats use.
        {QLocale::c(), "1 Dec 2026", QDate(2026, 12, 1)},
        {QLocale::c(), "1 dec 26", QDate(2026, 12, 1)},
        {QLocale::c(), "December 1, 2026", QDate(2026, 12, 1)},
        {QLocale::c(), "2026 Dec 1", QDate(2026, 12, 1)},
        {QLocale::c(), "Tuesday, 1 December 2026", QDate(2026, 12, 1)},
        {QLocale::c(), "1 Dec 47", QDate(1947, 12, 1)},
        {QLocale(QLocale::German, QLocale::Germany), "1. Dezember 2026", QDate(2026, 12, 1)},
        {QLocale(QLocale::German, QLocale::Germany), "1. Dez. 26", QDate(2026, 12, 1)},
        // English month names are read in every locale.
        {QLocale(QLocale::German, QLocale::Germany), "1 Dec 2026", QDate(2026, 12, 1)},
        {QLocale(QLocale::Spanish, QLocale::Spain), "1 de diciembre de 2026", QDate(2026, 12, 1)},
        {QLocale(QLocale::Hungarian, QLocale::Hungary), "2026. dec. 1.", QDate(2026, 12, 1)},
        // Two numbers of two digits: the order of the locale's formats decides.
        {QLocale(QLocale::Hungarian, QLocale::Hungary), "26. december 1.", QDate(2026, 12, 1)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Dec 1 26", QDate(2026, 12, 1)},
        {QLocale(QLocale::German, QLocale::Germany), "1. Dezember", QDate()},
        {QLocale(QLocale::German, QLocale::Germany), "1. Dezember 2026 Montag x", QDate()},
    };
    for (const auto& c : cases) {
        // ParseDateText is given no locale, so the scope must be in place before the call and last
        // until it returns.
        LocaleScope scope(c.locale);
        EXPECT_EQ(ParseDateText(QString::fromUtf8(c.text), today), c.expected)
            << c.text << " in " << c.locale.name().toStdString();
    }
}

// The settings text puts the month first in every locale, so it needs its own reader:
// ParseDateText in Germany would take 01.05.26 as 1 May instead of 5 January.
TEST(DateTexts, SettingsTextRoundTripsInEveryLocale)
{
    const QDate today(2026, 6, 15);
    for (const QLocale& l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                             QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        LocaleScope scope(l);
        // The settings text keeps only two digits of the year, so these dates must lie between
        // 1947 and 2046 to come back whole; 2046 is the last year that does.
        for (const QDate& d : {QDate(2026, 1, 5), QDate(1999, 12, 31), QDate(2046, 2, 28)}) {
            const QString text = MdyDateText(d);
            // Two digits each for month, day and year plus two separators make eight characters,
            // so 5 January needs its leading zeros.
            EXPECT_EQ(text.size(), 8) << text.toStdString();
            EXPECT_EQ(ParseMdyDateText(text, today), d) << text.toStdString();
            EXPECT_EQ(ParseDateText(ShortDateText(d), today), d) << ShortDateText(d).toStdString();
        }
    }
    LocaleScope de(QLocale(QLocale::German, QLocale::Germany));
    // The order stays month first under a German locale, but the separator is a dot.
    EXPECT_EQ(MdyDateText(QDate(2026, 1, 5)), QStringLiteral("01.05.26"));
    // An invalid date is written as empty text, which ParseDateText in turn reads as an invalid
    // date.
    EXPECT_EQ(MdyDateText(QDate()), QString());
    EXPECT_EQ(ShortDateText(QDate()), QString());
}

// Every text the program writes as a date, and what a person types in the locale's own words,
// reads back as the same date, whatever the locale's order and month names.
TEST(DateTexts, WhatTheLocaleWritesReadsBack)
{
    const QDate today(2026, 6, 15);
    const QList<QLocale> locales = {QLocale::c(),
                                    QLocale(QLocale::English, QLocale::UnitedStates),
                                    QLocale(QLocale::German, QLocale::Germany),
                                    QLocale(QLocale::French, QLocale::France),
                                    QLocale(QLocale::Spanish, QLocale::Spain),
                                    QLocale(QLocale::Japanese, QLocale::Japan),
                                    QLocale(QLocale::Hungarian, QLocale::Hungary)};
    // 1 December and 9 May would turn into other valid dates if day and month were swapped, so a
    // wrong order shows up as a wrong date and not just a refusal. The years stay within 1947 to
    // 2046 because a short format may write only two digits.
    const QList<QDate> dates = {QDate(2026, 12, 1), QDate(2026, 1, 31), QDate(1999, 5, 9), QDate(2046, 2, 28)};
    for (const QLocale& l : locales) {
        LocaleScope scope(l);
        for (const QDate& d : dates) {
            // ShortDateText takes its locale from the scope, while toString below uses l directly;
            // both must name the same locale for the reader to understand them.
            QStringList texts = {ShortDateText(d)};
            // The long format can bring in weekday and month names, so this also runs the reader's
            // path for words, not only the one for numbers.
            for (const auto f : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat})
                texts << l.toString(d, f);
            for (const QString& text : texts)
                EXPECT_EQ(ParseDateText(text, today), d) << text.toStdString() << " in " << l.name().toStdString();
        }
    }
}
