// The key tables of the print-option sections: what each family's dialog and fixed layout take
// for absent keys, how switches, Booleans, sizes and colours read, and the logo's path.
#include "fixedprint/printoptionkeys.h"

#include "core/base/bgrcolor.h"
#include "core/base/inifile.h"
#include "support/datafolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test has its own folder, and the settings file does not exist until a test writes it. A
// test that writes nothing therefore reads pure defaults.
class PrintOptionKeys : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("Stocklane.ini"); }
    void write(const QString& section, const QString& key, const QString& value)
    {
        // A failed ASSERT leaves just this helper; the calling test goes on with its failure
        // recorded.
        ASSERT_TRUE(WriteIniString(path(), section, key, value));
    }
};

// Puts a font on one comparable line: name, size, a letter or dash for each of the four styles,
// then the colour number. Arial 14 bold in red reads "Arial 14B--- 255".
QString fontText(const PrintOptionFont& f)
{
    return QString("%1 %2%3%4%5%6 %7")
        .arg(f.name)
        .arg(f.size)
        .arg(f.bold ? "B" : "-")
        .arg(f.italic ? "I" : "-")
        .arg(f.underline ? "U" : "-")
        .arg(f.strikethru ? "S" : "-")
        .arg(f.color);
}

} // namespace

TEST_F(PrintOptionKeys, CaptionDefaultsOfEachFamilyWithoutKeys)
{
    // Dialog and layout defaults are kept apart because they can differ: for Vendor 34 the dialog
    // offers "Applay Paid" while the layout prints "Paid Amount". Even a blank counts, as with
    // Customer 17, which is empty in one and a space in the other.
    const struct {
        const char* kind;
        // The number in the stored key, so 31 belongs to Label31.
        int index;
        const char* dialog;
        const char* layout; // nullptr: no layout prints it
        // Rows that leave this out get nullptr and skip the check. Vendor 31 is "Receipt #" on the
        // first page and "Invoice #" on the following ones.
        const char* continuation = nullptr; // the layout's default on continuation pages, when it differs
    } cases[] = {
        {"Vendor", 31, "Receive #", "Receipt #", "Invoice #"},
        {"Vendor", 34, "Applay Paid", "Paid Amount"},
        {"Vendor", 35, "Credit", "Balance Due"},
        {"Customer", 31, "Invoice #", "Invoice #"},
        {"Customer", 34, "Paid Amount", "Paid Amount"},
        {"Customer", 6, "Statement", "Statement", "Customer"},
        {"Vendor", 4, "Vendor", "Vendor"},
        {"Customer", 1, "to:", "to:"},
        {"Customer", 17, "", " "},
        {"Customer", 24, "Applay Paid", nullptr},
        {"Customer", 9, "", nullptr},
        {"Invoice", 6, "Invoice", "Invoice"},
        {"Invoice", 17, " ", "Total:"},
        {"Invoice", 1, " ", nullptr},
        {"Invoice", 35, " ", "Extention:"},
        {"Receiver", 26, " ", "Purchase Order #:"},
        {"POrder", 26, " ", "Expected Date:"},
        {"Payment", 30, " ", "Document"},
        {"PaymentVen", 6, "PaymentVen", "PaymentVen"},
        {"Payment", 19, " ", "Deposit:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DialogCaptionDefault(c.kind, c.index), c.dialog) << c.kind << " " << c.index;
        const std::optional<QString> layout = LayoutCaptionDefault(c.kind, c.index);
        // An empty optional means that no layout prints the caption, which is not the same as a
        // blank default.
        EXPECT_EQ(layout.has_value(), c.layout != nullptr) << c.kind << " " << c.index;
        // Compares just when both sides have a text, so a mismatch reported above does not also
        // dereference an empty optional.
        if (layout && c.layout)
            EXPECT_EQ(*layout, c.layout) << c.kind << " " << c.index;
        // The dash stands in for an absent default, so that case fails the comparison instead of
        // throwing.
        if (c.continuation)
            EXPECT_EQ(LayoutCaptionDefault(c.kind, c.index, true).value_or("-"), c.continuation) << c.kind << " " << c.index;
    }
    // Every caption the dialogs have belongs to its family's table.
    EXPECT_EQ(CaptionIndices(PrintOptionFamily::Statement),
              QList<int>({0, 1, 2, 3, 4, 6, 9, 17, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35, 37}));
    EXPECT_EQ(SwitchIndices(PrintOptionFamily::Payment), QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(SwitchMeaning(PrintOptionFamily::Document, 10), "Use comment");
    // A switch number without a meaning gives an empty text, and a kind outside the families, such
    // as Label below, gives None.
    EXPECT_EQ(SwitchMeaning(PrintOptionFamily::Document, 11), "");
    EXPECT_EQ(PrintOptionFamilyOf("WorkOrder"), PrintOptionFamily::Document);
    EXPECT_EQ(PrintOptionFamilyOf("Label"), PrintOptionFamily::None);
}

TEST_F(PrintOptionKeys, StoredCaptionsWinAlsoWhenBlank)
{
    // A stored space has to win over "Receipt #", so that a caption can be blanked on paper.
    // Label34 is not stored and keeps its default.
    PrintOptionSection dialog("Vendor", path()); // as the statement dialog stores them
    dialog.setText("Label31", " ");
    dialog.setText("Label6", "Account");
    // The layout options read the file, so the texts must be saved before these are constructed.
    ASSERT_TRUE(dialog.save());
    const LayoutOptions o("Vendor", path());
    EXPECT_EQ(o.caption(31), " ");
    EXPECT_EQ(o.caption(6), "Account");
    EXPECT_EQ(o.caption(34), "Paid Amount");
}

TEST_F(PrintOptionKeys, FontDefaultsOfDialogsAndLayouts)
{
    // The same font number can have two defaults: Invoice font 3 is 8 in the dialog and 10 in the
    // layout. The Vendor layout also starts fonts 1 and 3 in bold.
    const struct {
        const char* kind;
        bool layout;
        const char* groups; // fonts 1..6
    } cases[] = {
        {"Invoice", false, "Arial 12---- 0|Arial 10---- 0|Arial 8---- 0|Arial 10---- 0|Arial 8---- 0|Arial 8---- 0"},
        {"Invoice", true, "Arial 12---- 0|Arial 10---- 0|Arial 10---- 0|Arial 10---- 0|Arial 10---- 0|Arial 10---- 0"},
        {"Customer", false, "Arial 12---- 0|Arial 10---- 0|Arial 8---- 0|Arial 10---- 0|Arial 8---- 0|Arial 8---- 0"},
        {"Vendor", true, "Arial 14B--- 0|Arial 10---- 0|Arial 10B--- 0|Arial 10---- 0|Arial 10---- 0|Arial 10---- 0"},
        {"Payment", true, "Arial 12---- 0|Arial 10---- 0|Arial 10---- 0|Arial 10---- 0|Arial 10---- 0|Arial 10---- 0"},
    };
    for (const auto& c : cases) {
        const PrintOptionSection s(c.kind, path());
        QStringList groups;
        // Font groups are numbered from 1, unlike captions and switches, which start at 0.
        for (int k = 1; k <= 6; ++k)
            groups << fontText(c.layout ? ReadLayoutFont(s, k) : ReadDialogFont(s, k));
        EXPECT_EQ(groups.join('|'), c.groups) << c.kind << " " << c.layout;
    }
}

// Switches are set only by 1; Booleans take True/False in any case or a number; a value that
// does not convert takes the key's default; colours keep red in the lowest byte.
TEST_F(PrintOptionKeys, SwitchesBooleansAndBadValues)
{
    // Check6 and Check7 are left out on purpose in this table, so absent switches are covered
    // beside the odd values.
    const struct {
        const char* key;
        const char* value;
    } stored[] = {
        {"Check0", "1"},        {"Check1", "0"},        {"Check2", "abc"},       {"Check3", "1.0"},
        {"Check4", "2"},        {"Check5", " 1 "},      {"Font1Bold", "true"},   {"Font1Size", "x"},
        {"Font1Color", "255"},  {"Font2Bold", "0"},     {"Font2Italic", "TRUE"}, {"Font2Size", "11.5"},
        {"Font2Color", "16711680"}, {"Font3Bold", "maybe"}, {"Font3Underline", "7"}, {"Font3Color", "-2147483643"},
        {"Font4Strikethru", "True"}, {"Font4Color", "blue"}, {"Font4Name", "Liberation Serif"},
    };
    for (const auto& s : stored)
        write("Customer", s.key, s.value);
    const LayoutOptions o("Customer", path());
    QString switches;
    // Digit n stands for Check n. In the result, "1", "1.0" and " 1 " count as set, while "0",
    // "abc", "2" and absent keys do not.
    for (int n = 0; n <= 7; ++n)
        switches += o.isSet(n) ? '1' : '0';
    EXPECT_EQ(switches, "10010100");

    // The size "x" does not convert, so the heading's default of 14 stands beside the stored
    // colour.
    EXPECT_EQ(fontText(o.font(1)), "Arial 14B--- 255");
    EXPECT_EQ(BgrToColor(o.font(1).color), QColor(255, 0, 0));
    EXPECT_EQ(fontText(o.font(2)), "Arial 11.5-I-- 16711680");
    // 16711680 is 255 x 65536, so the full value sits in the third byte, which is blue.
    EXPECT_EQ(BgrToColor(o.font(2).color), QColor(0, 0, 255));
    // An unknown Boolean keeps the default (bold on the statements' headings).
    EXPECT_TRUE(o.font(3).bold);
    EXPECT_TRUE(o.font(3).underline);
    // As 32 bits the number is 0x80000005. It names a colour of the system instead of giving its
    // parts, and here leads to the palette's Base role.
    EXPECT_TRUE(IsSystemColor(o.font(3).color));
    EXPECT_EQ(SystemColorRole(o.font(3).color), QPalette::Base);
    // The colour "blue" is not a number and falls back to 0; the stored name and strikeout are
    // kept.
    EXPECT_EQ(fontText(o.font(4)), "Liberation Serif 10---S 0");

    // Written back in the stored forms: signed colours, "True"/"False", "." sizes.
    PrintOptionSection section("Customer", path());
    PrintOptionFont f = o.font(3);
    f.size = 9.5;
    // Writes the whole font back, including the bold that came from the default, so the unreadable
    // "maybe" is replaced by "True". With false as the last argument no charset key is written.
    SetFontKeys(section, 3, f, false);
    ASSERT_TRUE(section.save());
    // The colour stays a signed number; written unsigned it would read 2147483653.
    EXPECT_EQ(ReadIniString(path(), "Customer", "Font3Color", ""), "-2147483643");
    EXPECT_EQ(ReadIniString(path(), "Customer", "Font3Size", ""), "9.5");
    EXPECT_EQ(ReadIniString(path(), "Customer", "Font3Bold", ""), "True");
    // The dash comes back as the reader's own default, which proves that the key is absent.
    EXPECT_EQ(ReadIniString(path(), "Customer", "Font3Charset", "-"), "-");
}

TEST_F(PrintOptionKeys, LogoPathStoredOrInTheProgramFolder)
{
    // Moves the program folder into the temporary one while the test runs. Neither picture is
    // created, so the path is given without looking for the file.
    DataFolderScope folder(dir.filePath("home"));
    EXPECT_EQ(QDir::cleanPath(LogoPath(path())), QDir(dir.filePath("home")).filePath("LOGO.WMF"));
    // The logo is kept in the InventoryMain section, not in that of a document kind, and its blank
    // must survive reading.
    write("InventoryMain", "Logo", "/pictures/our logo.png");
    EXPECT_EQ(LogoPath(path()), "/pictures/our logo.png");
}
