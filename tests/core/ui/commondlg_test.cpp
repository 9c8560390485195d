/*
 * Checks the rules behind the common dialogs, then the dialogs themselves, with no user present.
 * The rule tests feed tables of inputs to free functions. The dialog tests set fields on a
 * CommonDlg, hand WhenModalIs a callback that plays the user, and call a Show method, whose return
 * value and changed fields are then compared. The callback has to be in place first, because the
 * Show call does not return until its dialog has closed. Printer tests also share the object
 * behind AppPrinter(), so their fixture sets it up afresh.
 */
#include "core/ui/appprinter.h"
#include "core/base/apperror.h"
#include "core/ui/commondlg.h"
#include "support/whenmodal.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Creates an empty file; the QFile closes itself on return. A failed ASSERT here leaves only this
// helper, not the test that called it, and it needs the void return type.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

// ---- plain rules

TEST(CommonDlgRules, FilterBecomesNameFilters)
{
    struct Case { const char* filter; QStringList expected; };
    // Texts and patterns alternate between the bars. A pattern is put in brackets after its text
    // unless the text already ends with it, so "Database Files (*.idb)" is not given a second one,
    // and semicolons between patterns become spaces. An empty filter gives an empty list, not one
    // blank entry.
    const Case cases[] = {
        {"Database Files|*.idb", {"Database Files (*.idb)"}},
        {"Database Files (*.idb)|*.idb|All Files|*.*", {"Database Files (*.idb)", "All Files (*.*)"}},
        {"Pictures|*.jpg;*.bmp;*.gif", {"Pictures (*.jpg *.bmp *.gif)"}},
        {"Text|*.txt|Other", {"Text (*.txt)", "Other (*)"}}, // odd: the missing pattern is "*"
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterToNameFilters(c.filter), c.expected) << c.filter;
}

TEST(CommonDlgRules, DefaultExtension)
{
    struct Case { const char* name; const char* ext; const char* expected; };
    // The extension is given without its dot and is added only when the last part of the path has
    // none: "backup" becomes "backup.zip", while "backup.old" keeps its own. A backslash ends a
    // folder just as a slash does.
    const Case cases[] = {
        {"/home/ann/backup", "zip", "/home/ann/backup.zip"},
        {"/home/ann/backup.old", "zip", "/home/ann/backup.old"},
        {"/home/ann.d/backup", "zip", "/home/ann.d/backup.zip"}, // a dot in a folder does not count
        {"C:\\Data\\Invent", "idb", "C:\\Data\\Invent.idb"},
        {"/home/ann/backup", "", "/home/ann/backup"},            // no bare "." at the end
        {"backup", "zip", "backup"},                             // no folder: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyDefaultExt(c.name, c.ext), c.expected) << c.name;
}

TEST(CommonDlgRules, PrinterPageRangeSubstitutions)
{
    struct Case { int min, max, from, to; PrinterPageRange expected; };
    // Equal limits open up to 1000 above the lowest page as it was given, so 2 and 2 give 2 to
    // 1002, and 0 and 0 give 1000 although the lowest page is then raised to 1. The chosen pages
    // follow: a first page below the lowest is raised to it, and a last page below the first
    // becomes the first, so 3 to 1 turns into 3 to 3.
    const Case cases[] = {
        {0, 0, 0, 0, {1, 1000, 1, 1}},
        {-3, 0, -1, -5, {1, 1001, 1, 1}}, // never a highest page below the lowest
        {2, 2, 3, 1, {2, 1002, 3, 3}},
        {1, 9, 2, 5, {1, 9, 2, 5}},
    };
    for (const Case& c : cases) {
        const PrinterPageRange r = PrinterDialogRange(c.min, c.max, c.from, c.to);
        EXPECT_EQ(r.min, c.expected.min);
        EXPECT_EQ(r.max, c.expected.max);
        EXPECT_EQ(r.from, c.expected.from);
        EXPECT_EQ(r.to, c.expected.to);
    }
}

TEST(CommonDlgRules, PrinterFlagsReadBack)
{
    struct Case { long in; QPrinter::PrintRange range; bool toFile; long out; };
    // The result keeps the 4 that went in and sets the other bits anew: 1 for a selection, 2 for a
    // page range, 32 for output to a file. A page range to a file therefore gives 4 + 2 + 32 = 38,
    // and all pages adds no range bit.
    const Case cases[] = {
        {4, QPrinter::AllPages, false, 4},
        {4, QPrinter::PageRange, false, 6},
        {4, QPrinter::PageRange, true, 38},
        {4, QPrinter::AllPages, true, 36},
        {4 | 2 | 32, QPrinter::AllPages, false, 4}, // stale range and file bits go
        {0, QPrinter::Selection, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrinterDialogFlagsOut(c.in, c.range, c.toFile), c.out) << c.in << " " << c.range;
}

TEST(CommonDlgRules, ColourLongHasRedInTheLowestByte)
{
    // Red 0x12 lands in bits 0 to 7, green 0x34 in the next eight and blue 0x56 above them, the
    // reverse of the usual RRGGBB order. Three different values show up any swap of channels.
    EXPECT_EQ(ColorToLong(QColor(0x12, 0x34, 0x56)), 0x563412L);
    EXPECT_EQ(LongToColor(0xFF), QColor(Qt::red));
    EXPECT_EQ(LongToColor(0xFF0000), QColor(Qt::blue));
}

TEST(CommonDlgLayout, StoredPropertiesRoundTripWithTheirDefaultsAndTheSizeStays)
{
    CommonDlg fresh;
    EXPECT_FALSE(fresh.PropertiesChanged());
    EXPECT_EQ(fresh.WriteProperties(), QVariantMap()) << "defaults are not written";

    // Only the seven stored properties go into the layout; the font ones do not mark it changed.
    CommonDlg host;
    host.FontName = "Courier";
    host.FontBold = true;
    EXPECT_FALSE(host.PropertiesChanged());
    // Copies marks the object as changed although it is not among the keys written below, so the
    // mark covers more than what is stored.
    host.Copies = 3;
    EXPECT_TRUE(host.PropertiesChanged());
    host.CancelError = true;
    host.DefaultFilename = "Invent.idb";
    host.DialogTitle = "Open";
    host.InitialDir = "/data";
    host.Filter = "Database Files (*.idb)|*.idb";
    host.FilterIndex = 2;
    host.MultiSelect = true;
    const QVariantMap bag = host.WriteProperties();
    // Writing clears the changed mark, even though the fields still differ from their defaults.
    EXPECT_FALSE(host.PropertiesChanged());
    EXPECT_EQ(bag.keys(), (QStringList{"CancelError", "DefaultFilename", "DialogTitle", "Filter", "FilterIndex",
                                       "InitialDir", "MultiSelect"}));

    CommonDlg loaded;
    // Set beforehand to show that reading replaces what the object already held.
    loaded.DialogTitle = "left over";
    loaded.ReadProperties(bag);
    EXPECT_FALSE(loaded.PropertiesChanged());
    EXPECT_TRUE(loaded.CancelError);
    // The value stored under DefaultFilename comes back in FileName as well.
    EXPECT_EQ(loaded.FileName, "Invent.idb");
    EXPECT_EQ(loaded.DialogTitle, "Open");
    EXPECT_EQ(loaded.InitialDir, "/data");
    EXPECT_EQ(loaded.Filter, "Database Files (*.idb)|*.idb");
    EXPECT_EQ(loaded.FilterIndex, 2);
    EXPECT_TRUE(loaded.MultiSelect);
    // The 3 copies of the writing object were never in the map, so the loaded one has the default.
    EXPECT_EQ(loaded.Copies, 0);

    // Missing and unreadable values give the defaults.
    loaded.ReadProperties({{"FilterIndex", "two"}, {"CancelError", "yes"}, {"DialogTitle", QVariantList{1, 2}}});
    // The default is 1, not 0, because filters are counted from 1.
    EXPECT_EQ(loaded.FilterIndex, 1);
    // QVariant's own conversion would turn the text "yes" into true, so reading has to be stricter
    // than a plain toBool().
    EXPECT_FALSE(loaded.CancelError);
    EXPECT_EQ(loaded.DialogTitle, "");
    // The filter from the first read is gone: a key missing from the map resets its field instead
    // of leaving it alone.
    EXPECT_EQ(loaded.Filter, "");
    EXPECT_FALSE(loaded.MultiSelect);

    // The requested size is ignored; the object keeps its fixed 375 by 360.
    loaded.Resize(QSize(5000, 200));
    EXPECT_EQ(loaded.Size(), QSize(375, 360));
}

// ---- file dialogs

class FileDialogs : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Declared before dlg, which takes its address, so it is built first and destroyed last. Each
    // test gets a new fixture, hence fields at their defaults and an empty folder.
    QWidget host;
    CommonDlg dlg{&host};
};

TEST_F(FileDialogs, OpenGivesFullPathFilterAndFlags)
{
    touch(dir.filePath("Invent.idb"));
    dlg.Filter = "Database Files|*.idb|All Files|*.*";
    // Counted from 1, so 2 preselects "All Files", the second pair of the filter.
    dlg.FilterIndex = 2;
    dlg.InitialDir = dir.path();
    dlg.DialogTitle = "Open Database";
    dlg.FileName = "previous.idb";
    QStringList seenFilters;
    QString seenTitle, seenSelected;
    // Runs while ShowOpen is waiting. What the dialog shows is copied out here, since the dialog
    // can only be looked at while it is open.
    WhenModalIs<QFileDialog>([&](QFileDialog* fd) {
        seenFilters = fd->nameFilters();
        seenTitle = fd->windowTitle();
        seenSelected = fd->selectedNameFilter();
        fd->selectFile(dir.filePath("Invent.idb"));
        // QFileDialog declares accept() protected, while QDialog has it public. The call is
        // virtual, so the file dialog's own checks still run.
        static_cast<QDialog*>(fd)->accept();
    });
    ASSERT_TRUE(dlg.ShowOpen());
    EXPECT_EQ(seenFilters, QStringList({"Database Files (*.idb)", "All Files (*.*)"}));
    EXPECT_EQ(seenSelected, "All Files (*.*)");
    EXPECT_EQ(seenTitle, "Open Database");
    EXPECT_EQ(dlg.FileName, dir.filePath("Invent.idb"));
    EXPECT_EQ(dlg.DefaultFilename, dlg.FileName);
    EXPECT_EQ(dlg.fileTitles(), QStringList({"Invent.idb"}));
    EXPECT_EQ(dlg.FLAGS, 512);
}

TEST_F(FileDialogs, SaveAddsDefaultExtOnlyWhenMissing)
{
    struct Case { const char* typed; const char* ext; const char* saved; };
    const Case cases[] = {{"backup", "zip", "backup.zip"}, {"backup.old", "zip", "backup.old"}, {"plain", "", "plain"}};
    // The same dlg serves every round, so the extension is set again each time, and each ShowSave
    // needs its own callback.
    for (const Case& c : cases) {
        dlg.DefaultExt = c.ext;
        dlg.InitialDir = dir.path();
        WhenModalIs<QFileDialog>([&](QFileDialog* fd) {
            fd->selectFile(dir.filePath(c.typed));
            static_cast<QDialog*>(fd)->accept();
        });
        ASSERT_TRUE(dlg.ShowSave()) << c.typed;
        EXPECT_EQ(dlg.FileName, dir.filePath(c.saved)) << c.typed;
    }
}

TEST_F(FileDialogs, CancelRules)
{
    // Without CancelError a cancel is quiet and leaves FileName empty.
    dlg.FileName = "old.idb";
    WhenModalIs<QFileDialog>([](QFileDialog* fd) { fd->reject(); });
    EXPECT_FALSE(dlg.ShowOpen());
    // The old name is cleared, not kept, so a caller that ignores the return value does not go on
    // with the previous file.
    EXPECT_EQ(dlg.FileName, "");

    // With it, the save dialog's cancel raises 32755 for the caller's handler.
    dlg.CancelError = true;
    WhenModalIs<QFileDialog>([](QFileDialog* fd) { fd->reject(); });
    // Caught by hand because EXPECT_THROW would check only the type, and callers tell a cancel
    // from other errors by its number.
    try {
        dlg.ShowSave();
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 32755);
        EXPECT_EQ(e.description(), "Cancel was selected.");
    }
    WhenModalIs<QColorDialog>([](QColorDialog* cd) { cd->reject(); });
    EXPECT_THROW(dlg.ShowColor(), AppError);

    // The font dialog reports a cancel in FLAGS instead.
    WhenModalIs<QFontDialog>([](QFontDialog* fd) { fd->reject(); });
    EXPECT_NO_THROW(dlg.ShowFont());
    // Zero marks the cancel only while CancelError is set. Without it, FLAGS ends at 74051, the
    // same value as after an accepted font, so there only the return value tells the two apart.
    EXPECT_EQ(dlg.FLAGS, 0);
    dlg.CancelError = false;
    WhenModalIs<QFontDialog>([](QFontDialog* fd) { fd->reject(); });
    dlg.ShowFont();
    EXPECT_EQ(dlg.FLAGS, 74051);
}

// ---- font and colour

TEST(FontDialog, BoldItalicChangedToBoldComesBackNotItalic)
{
    // A family that has both a bold and a slanted bold face.
    QString family;
    // Takes the first family with at least two styles whose names contain "Bold", such as "Bold"
    // and "Bold Italic". With one bold face only, the italic setting might not survive font
    // matching and the checks below would mean little.
    for (const QString& f : QFontDatabase::families())
        if (family.isEmpty() && QFontDatabase::styles(f).filter("Bold").size() >= 2)
            family = f;
    if (family.isEmpty())
        GTEST_SKIP() << "no font with bold and slanted bold faces";
    CommonDlg dlg;
    dlg.FontName = family;
    dlg.FontSize = 12;
    dlg.FontBold = true;
    dlg.FontItalic = true;
    dlg.FontCharSet = 204;
    dlg.FontColor = 0x0000FF;
    QFont start;
    WhenModalIs<QFontDialog>([&](QFontDialog* fd) {
        // Read before the font is replaced, to prove that the name, size and style fields reached
        // the dialog.
        start = fd->currentFont();
        QFont f(family, 14);
        f.setBold(true);
        f.setItalic(false);
        fd->setCurrentFont(f);
        static_cast<QDialog*>(fd)->accept();
    });
    ASSERT_TRUE(dlg.ShowFont());
    EXPECT_TRUE(start.bold());
    EXPECT_TRUE(start.italic());
    EXPECT_EQ(start.pointSize(), 12);
    EXPECT_EQ(dlg.FontName, family);
    EXPECT_EQ(dlg.FontSize, 14);
    EXPECT_TRUE(dlg.FontBold);
    // FontItalic went in as true, so false can only come from the font chosen in the dialog.
    EXPECT_FALSE(dlg.FontItalic);
    EXPECT_FALSE(dlg.FontUnderline);
    EXPECT_EQ(dlg.FontCharSet, 204);  // passed through
    EXPECT_EQ(dlg.FontColor, 0x0000FF);
    EXPECT_EQ(dlg.FLAGS, 74051);
}

TEST(FontDialog, TheColourButtonComesOnlyWithItsOption)
{
    CommonDlg dlg;
    dlg.FontColor = 0x0000FF;
    const struct {
        bool option;
        int colourAnswer;  // 0 no click, 1 a colour chosen, -1 the colour dialog cancelled
        bool acceptFont;
        long colourAfter;
    } cases[] = {
        {false, 0, true, 0x0000FF},
        {true, 0, true, 0x0000FF},
        {true, -1, true, 0x0000FF},
        {true, 1, false, 0x0000FF}, // a cancelled font dialog keeps everything
        {true, 1, true, 0x563412},  // red in the low byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << c.colourAnswer << c.acceptFont);
        // Reset in each round, because an accepted colour would otherwise carry over into the next
        // case.
        dlg.FontColor = 0x0000FF;
        dlg.FontColorButton = c.option;
        // Starts as true so that the case without the option fails if the callback never ran.
        bool hasButton = true;
        QColor offered;
        WhenModalIs<QFontDialog>([&](QFontDialog* fd) {
            QPushButton* button = fd->findChild<QPushButton*>("cmdFontColor");
            hasButton = button != nullptr;
            if (button && c.colourAnswer != 0) {
                // Set up before the click, because click() opens the colour dialog and returns
                // only when that one has closed. Both callbacks run inside ShowFont, so the locals
                // they capture by reference are still alive.
                WhenModalIs<QColorDialog>([&](QColorDialog* cd) {
                    offered = cd->currentColor();
                    cd->setCurrentColor(QColor(0x12, 0x34, 0x56));
                    if (c.colourAnswer > 0)
                        cd->accept();
                    else
                        cd->reject();
                });
                button->click();
            }
            if (c.acceptFont)
                static_cast<QDialog*>(fd)->accept();
            else
                fd->reject();
        });
        // A chosen colour reaches FontColor only when the font dialog is accepted too: the answers
        // 1 and false leave 0x0000FF, 1 and true give 0x563412.
        EXPECT_EQ(dlg.ShowFont(), c.acceptFont);
        EXPECT_EQ(hasButton, c.option);
        if (c.colourAnswer != 0)
            EXPECT_EQ(offered, QColor(255, 0, 0)); // started from FontColor
        EXPECT_EQ(dlg.FontColor, c.colourAfter);
    }
}

TEST(ColorDialog, ReturnsLongWithWhiteCustomColours)
{
    CommonDlg dlg;
    // QColorDialog keeps its custom colours for the whole process. Blackening one slot first makes
    // sure that the white found below was put there by ShowColor.
    QColorDialog::setCustomColor(3, Qt::black);
    bool allWhite = false;
    WhenModalIs<QColorDialog>([&](QColorDialog* cd) {
        allWhite = QColorDialog::customCount() == 16;
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            allWhite = allWhite && QColorDialog::customColor(i) == QColor(Qt::white);
        cd->setCurrentColor(QColor(0x12, 0x34, 0x56));
        cd->accept();
    });
    const QVariant v = dlg.ShowColor();
    EXPECT_TRUE(allWhite);
    ASSERT_TRUE(v.isValid());
    EXPECT_EQ(v.value<long>(), 0x563412L);
    WhenModalIs<QColorDialog>([](QColorDialog* cd) { cd->reject(); });
    EXPECT_FALSE(dlg.ShowColor().isValid()); // Empty when cancelled
}

// ---- printer dialog, on a PDF printer in a temporary folder

class PrinterDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The PDF format writes to a file, so no real printer is needed. The copy count and range
        // are reset because the shared printer would carry them from one test into the next.
        AppPrinter().setOutputFormat(QPrinter::PdfFormat);
        AppPrinter().setOutputFileName(dir.filePath("out.pdf"));
        AppPrinter().setCopyCount(1);
        AppPrinter().setPrintRange(QPrinter::AllPages);
    }
    QTemporaryDir dir;
    CommonDlg dlg;
};

TEST_F(PrinterDialog, AllPagesToFileAndDefaultsOfTheRange)
{
    dlg.FLAGS = 4;
    dlg.Copies = 2;
    // Min and Max stay at 0 in this test, so the dialog should get the substituted limits 1 and
    // 1000.
    int minPage = 0, maxPage = 0;
    bool selectionOffered = true;
    WhenModalIs<QPrintDialog>([&](QPrintDialog* pd) {
        minPage = pd->minPage();
        maxPage = pd->maxPage();
        selectionOffered = pd->testOption(QAbstractPrintDialog::PrintSelection);
        pd->accept();
    });
    ASSERT_TRUE(dlg.ShowPrinter());
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, 1000);
    EXPECT_FALSE(selectionOffered); // 4 going in: no selection
    EXPECT_EQ(dlg.FLAGS, 4 | 32);
    EXPECT_EQ(dlg.Copies, 2);
    // The number of copies must also arrive at the shared printer, which does the printing, not
    // only in the field.
    EXPECT_EQ(AppPrinter().copyCount(), 2);
}

TEST_F(PrinterDialog, PageRangeIsReadBack)
{
    dlg.FLAGS = 4;
    dlg.Min = 1;
    dlg.Max = 20;
    WhenModalIs<QPrintDialog>([&](QPrintDialog* pd) {
        // These are the object names of the widgets inside Qt's own print dialog. The last page is
        // raised before the first, so that 3 is never entered as a first page above the last one.
        pd->findChild<QRadioButton*>("printRange")->setChecked(true);
        pd->findChild<QSpinBox*>("to")->setValue(7);
        pd->findChild<QSpinBox*>("from")->setValue(3);
        pd->accept();
    });
    ASSERT_TRUE(dlg.ShowPrinter());
    // 4 as passed in, 2 for the page range and 32 because the PDF printer writes to a file.
    EXPECT_EQ(dlg.FLAGS, 38);
    EXPECT_EQ(dlg.FromPage, 3);
    EXPECT_EQ(dlg.ToPage, 7);
}

TEST_F(PrinterDialog, CancelGivesZeroFlagsOnlyWithCancelError)
{
    dlg.FLAGS = 4;
    WhenModalIs<QPrintDialog>([](QPrintDialog* pd) { pd->reject(); });
    EXPECT_FALSE(dlg.ShowPrinter());
    EXPECT_EQ(dlg.FLAGS, 4);
    dlg.CancelError = true;
    WhenModalIs<QPrintDialog>([](QPrintDialog* pd) { pd->reject(); });
    // Unlike the file and colour dialogs, the printer dialog raises no error on a cancel even with
    // CancelError set; it clears FLAGS, as the font dialog does. Without CancelError the 4 stays
    // untouched.
    EXPECT_NO_THROW(dlg.ShowPrinter());
    EXPECT_EQ(dlg.FLAGS, 0);
}
