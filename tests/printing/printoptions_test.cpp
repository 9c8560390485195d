// The preview's print options: margins in millimetres, the orientation, and margins that leave
// no room refused; the section "Printer" they are stored in.
#include "core/base/inifile.h"
#include "printing/printoptions.h"
#include "support/filemodes.h"
#include "support/localescope.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Order: top, left, bottom, whole document as 0 or 1, orientation. The expected strings below
// follow it.
QString settingsText(const PreviewPrinterSettings& s)
{
    return QString("%1 %2 %3 %4 %5").arg(s.TopMargin).arg(s.LeftMargin).arg(s.BottomMargin).arg(s.WholeDoc).arg(s.Orientation);
}

} // namespace

TEST(PrintOptions, MarginsShownAndTypedInMillimetres)
{
    // What counts as a number depends on the locale: in this one "1,000" is a thousand, not one.
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    // A millimetre is 56.7 twips, so 700 gives 12.35 and is shown as 12.
    EXPECT_EQ(MillimetresText(700), "12");
    EXPECT_EQ(MillimetresText(113), "2");
    EXPECT_EQ(MillimetresText(-300), "-5");
    // The entry is rounded to whole millimetres, a half to the even neighbour, raised to at least
    // 2, multiplied by 56.7 and cut to whole twips. So "2.5" becomes 2 and 113, while "3.5"
    // becomes 4, 226.8 and then 226.
    const struct {
        const char* typed;
        double twips; // -1: not a number
    } cases[] = {
        {"12", 680},  {"0", 113},     {"1", 113},    {"-3", 113},   {"1.4", 113},  {"1.6", 113}, {"2.5", 113},
        {"3.5", 226}, {"10", 567},    {"20", 1134},  {" 12 ", 680}, {"1,000", 56700},
        {"abc", -1},  {"", -1},       {"12mm", -1},  {"1e999", -1},
    };
    for (const auto& c : cases) {
        const std::optional<double> t = TypedMarginTwips(c.typed);
        // -1 can stand for no value because a margin that was read is never below 113.
        EXPECT_EQ(t.value_or(-1), c.twips) << c.typed;
    }
}

TEST(PrintOptions, OkAppliesTheEntryOrRefusesMarginsWithoutRoom)
{
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    // Three different margins, so that a mixed-up field would show. An empty entry keeps the
    // current value, as the second case expects with 700 and 900.
    PreviewPrinterSettings current;
    current.TopMargin = 700;
    current.LeftMargin = 900;
    current.BottomMargin = 500;
    const long letterW = 12240, letterH = 15840;
    // The flags of an entry are landscape, then whole document. Width and height are those of the
    // chosen page, so landscape cases pass them swapped. The limit for the left margin lies
    // between 215 mm, 12190 twips and accepted, and 216 mm, 12247 twips against a width of 12240.
    // Top and bottom count together: 140 mm twice is 15876, over 15840. An entry of 1e300 is a
    // valid number and must be refused as too large.
    const struct {
        PrintOptionsEntry entry;
        long width, height;
        const char* stored; // empty: refused
    } cases[] = {
        {{"12", "16", "9", false, false}, letterW, letterH, "680 907 510 0 1"},
        {{"", "", "0", true, true}, letterH, letterW, "700 900 113 1 2"},
        {{"20", "16", "9", true, false}, letterH, letterW, "1134 907 510 0 2"},
        // Top and bottom reaching the height, or the left margin the width, of the chosen page.
        {{"140", "10", "140", false, false}, letterW, letterH, ""},
        {{"100", "10", "116", true, false}, letterH, letterW, ""},
        {{"10", "216", "10", false, false}, letterW, letterH, ""},
        {{"10", "1e300", "10", false, false}, letterW, letterH, ""},
        {{"10", "215", "10", false, false}, letterW, letterH, "567 12190 567 0 1"},
    };
    for (const auto& c : cases) {
        const PrintOptionsResult r = ApplyPrintOptions(current, c.entry, c.width, c.height);
        // Tests the first character, so an empty string marks a refusal.
        if (*c.stored) {
            EXPECT_TRUE(r.refusal.isEmpty()) << c.entry.top.toStdString() << " " << r.refusal.toStdString();
            EXPECT_EQ(settingsText(r.settings), c.stored) << c.entry.top.toStdString();
        } else {
            EXPECT_TRUE(r.refusal.startsWith("The margins leave no room on the page")) << c.entry.top.toStdString();
            EXPECT_EQ(settingsText(r.settings), settingsText(current)); // nothing applied
        }
    }
    // The message gives the page size in millimetres too: 15840 / 56.7 is 279.
    EXPECT_TRUE(ApplyPrintOptions(current, {"10", "216", "10"}, letterW, letterH).refusal.contains("(279 mm)"));

    // A margin that is no number in the user's locale: refused and named, nothing applied.
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // In German the comma is the decimal sign. The message suggests a spelling only where the
    // entry makes sense with the comma, so not for "abc". In the last case two margins are
    // readable, and still none is applied.
    const struct {
        PrintOptionsEntry entry;
        const char* refusal;
    } unread[] = {
        {{"abc", "", "0"}, "Top margin: \"abc\" cannot be read as a number."},
        {{"10", "12.5", "0"}, "Left margin: \"12.5\" cannot be read as a number. Type it as 12,5."},
        {{"10", "12,5", "1.5"}, "Bottom margin: \"1.5\" cannot be read as a number. Type it as 1,5."},
    };
    for (const auto& c : unread) {
        const PrintOptionsResult r = ApplyPrintOptions(current, c.entry, letterW, letterH);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(settingsText(r.settings), settingsText(current));
    }
    // With the comma the entry is accepted: 12,5 rounds to the even 12, which is 680 twips.
    EXPECT_EQ(settingsText(ApplyPrintOptions(current, {"10", "12,5", "9"}, letterW, letterH).settings), "567 680 510 0 1");
}

TEST(PrintOptions, StoredInSectionPrinterAndReadBack)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Stocklane.ini");
    // An entry of another section, to show that writing the settings leaves the rest of the file
    // alone.
    ASSERT_TRUE(WriteIniString(ini, "Other", "Key", "kept"));
    PreviewPrinterSettings s;
    s.TopMargin = 1134;
    s.LeftMargin = 113;
    s.BottomMargin = 680;
    s.WholeDoc = true;
    s.Orientation = 2;
    ASSERT_TRUE(WritePreviewPrinterSettings(ini, s));
    EXPECT_EQ(settingsText(ReadPreviewPrinterSettings(ini)), "1134 113 680 1 2");
    // The flag is stored as the word "True" or "False", not as 1 or 0.
    EXPECT_EQ(ReadIniString(ini, "Printer", "WholeDoc", ""), "True");
    EXPECT_EQ(ReadIniString(ini, "Other", "Key", ""), "kept");
    s.WholeDoc = false;
    ASSERT_TRUE(WritePreviewPrinterSettings(ini, s));
    EXPECT_EQ(ReadIniString(ini, "Printer", "WholeDoc", ""), "False");

    // A folder that cannot be written: false, nothing there.
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    // The owner may list and enter the folder but not create a file in it.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    FileModesObeyed modes;
    // The failure is reported by the return value, and not even an empty file may be left behind.
    EXPECT_FALSE(WritePreviewPrinterSettings(locked + "/Stocklane.ini", s));
    EXPECT_FALSE(QFile::exists(locked + "/Stocklane.ini"));
}
