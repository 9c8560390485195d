// The small shared windows and controls, the list routines, the application printer and sounds.
#include "core/appstate.h"
#include "core/base/datetext.h"
#include "core/base/registry.h"
#include "core/base/twips.h"
#include "core/base/version.h"
#include "core/ui/appprinter.h"
#include "core/ui/dlgyesno.h"
#include "core/ui/formtools.h"
#include "core/ui/frmabout.h"
#include "core/ui/frmwait.h"
#include "core/ui/listselect.h"
#include "core/ui/multimedia.h"
#include "core/ui/statusline.h"
#include "support/recordingpresenter.h"
#include "support/whenmodal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Appends one item per pair, with its key under Qt::UserRole. Passing the list as parent both adds
// the item and gives the list ownership. The key is cast because QVariant has no constructor for
// long.
void fillList(QListWidget& l, std::initializer_list<std::pair<const char*, long>> items)
{
    for (const auto& [text, key] : items) {
        auto* it = new QListWidgetItem(text, &l);
        it->setData(Qt::UserRole, qlonglong(key));
    }
}

// addItem stores its second argument under Qt::UserRole, the same role fillList uses.
void fillCombo(QComboBox& c, std::initializer_list<std::pair<const char*, long>> items)
{
    for (const auto& [text, key] : items)
        c.addItem(text, qlonglong(key));
}
} // namespace

// ---- StatusLine

TEST(StatusLine, PanesFollowTheWidthAndTheRightPaneNeverGoesNegative)
{
    struct Case { double w, h, leftW, rightX, rightW; };
    // The left pane takes three quarters of the width, and the right pane starts 60 beyond that:
    // for 8000, 6000 and 6060. The rest less the height is the right pane's width, 8000 - 6060 -
    // 400 = 1540. For 1000 the sum is 1000 - 810 - 400 = -210, which must come out as 0.
    const Case cases[] = {
        {8000, 400, 6000, 6060, 8000 - 6060 - 400},
        {1000, 400, 750, 810, 0},            // narrower than height + left pane
        {1240, 400, 930, 990, 0},            // exactly zero
        {400, 20, 300, 360, 20},             // pane height clamps at 0
    };
    for (const Case& c : cases) {
        const StatusLineGeometry g = StatusLineLayout(c.w, c.h);
        EXPECT_DOUBLE_EQ(g.leftX, 30);
        EXPECT_DOUBLE_EQ(g.leftW, c.leftW) << c.w;
        EXPECT_DOUBLE_EQ(g.rightX, c.rightX) << c.w;
        EXPECT_DOUBLE_EQ(g.rightW, c.rightW) << c.w;
        EXPECT_GE(g.leftH, 0);
        EXPECT_GE(g.rightH, 0);
    }
}

TEST(StatusLine, NarrowControlShowsEmptyRightPaneAndKeepsTextAndDate)
{
    StatusLine s;
    // Shown before resizing, because Qt holds back resize events for a hidden widget and the panes
    // would not be laid out yet.
    s.show();
    // This is the 1000 by 400 case of the layout test, where the right pane has no room.
    s.resize(TwipsToPixels(1000), TwipsToPixels(400));
    s.setStext("Saving...");
    s.setFtext(true);
    EXPECT_EQ(s.Stext(), "Saving...");
    EXPECT_TRUE(s.textLabel()->font().bold());
    EXPECT_EQ(s.rightPane()->width(), 0);
    EXPECT_EQ(s.dateLabel()->text(), ShortDateText(QDate::currentDate()));
    s.setFtext(false);
    EXPECT_FALSE(s.textLabel()->font().bold());
    // Widening the same control must bring the pane back, so a width of 0 is not permanent.
    s.resize(TwipsToPixels(8000), TwipsToPixels(400));
    EXPECT_GT(s.rightPane()->width(), 0);
    EXPECT_GT(s.rightPane()->x(), s.leftPane()->x() + s.leftPane()->width());
}

// ---- dlgYesNo

TEST(DlgYesNo, EachButtonSetsOnlyItsResult)
{
    struct Case { const char* button; bool answ, onlyAdd, updateAll, cancel; int notAsk; };
    // Each row allows at most one flag. No sets none of them, and cNotAsk becomes 1 only for Yes
    // although the box is ticked every time.
    const Case cases[] = {
        {"YesButton", true, false, false, false, 1},
        {"NoButton", false, false, false, false, 0},
        {"cmdOnlyAddNew", false, true, false, false, 0},
        {"cmdUpdateAll", false, false, true, false, 0},
        {"cmdCancel", false, false, false, true, 0},
    };
    for (const Case& c : cases) {
        dlgYesNo d;
        d.Msg->setText("Add the new vendor?");
        // The three optional buttons start hidden, so they are shown here before being clicked.
        d.cmdOnlyAddNew->show();
        d.cmdUpdateAll->show();
        d.cmdCancel->show();
        d.chkNotAsk->setChecked(true); // taken only with Yes
        // Queued before exec(), which blocks until the dialog ends; the callback then finds the
        // button by object name and clicks it.
        WhenModal([&](QWidget* w) { w->findChild<QPushButton*>(c.button)->click(); });
        d.exec();
        EXPECT_EQ(d.answ, c.answ) << c.button;
        EXPECT_EQ(d.pbOnlyAdd, c.onlyAdd) << c.button;
        EXPECT_EQ(d.pbUpdateAll, c.updateAll) << c.button;
        EXPECT_EQ(d.pbCancel, c.cancel) << c.button;
        EXPECT_EQ(d.cNotAsk, c.notAsk) << c.button;
    }
}

TEST(DlgYesNo, CloseBoxLeavesAnswersFalse)
{
    dlgYesNo d;
    EXPECT_EQ(d.windowTitle(), "Yes or No");
    EXPECT_TRUE(d.cmdOnlyAddNew->isHidden());
    EXPECT_TRUE(d.cmdUpdateAll->isHidden());
    EXPECT_TRUE(d.cmdCancel->isHidden());
    // Closing gives the same four false flags as the No button, so a caller cannot tell the two
    // apart by them.
    WhenModal([](QWidget* w) { w->close(); });
    d.exec();
    EXPECT_FALSE(d.answ);
    EXPECT_FALSE(d.pbOnlyAdd);
    EXPECT_FALSE(d.pbUpdateAll);
    EXPECT_FALSE(d.pbCancel);
}

// ---- list routines

TEST(ListRoutines, SelectListByKeyFallsBackToTheFirstItem)
{
    struct Case { QVariant key; int index; QVariant writtenBack; };
    // The fallback is item 0 while key 0 sits at index 1, so a key that counts as 0 is
    // distinguishable from one that is absent.
    const Case cases[] = {
        {qlonglong(7), 2, qlonglong(7)},
        {qlonglong(99), 0, qlonglong(99)},   // absent: item 0
        {QString("abc"), 1, 0},              // not numeric: counts as 0, written back
        {QVariant(), 1, 0},                  // Null as 0
    };
    for (const Case& c : cases) {
        QListWidget l;
        fillList(l, {{"<Add new>", -5}, {"zero", 0}, {"seven", 7}});
        // Clearing the current row first ensures that a final row 0 was selected by the routine.
        l.setCurrentRow(-1);
        // The routine may rewrite its key, so each case works on a copy and checks it afterwards:
        // "abc" comes back as 0, while the absent 99 stays 99.
        QVariant key = c.key;
        EXPECT_EQ(SelectListByKey(&l, key), c.index) << c.key.toString().toStdString();
        EXPECT_EQ(l.currentRow(), c.index);
        EXPECT_EQ(key.toLongLong(), c.writtenBack.toLongLong());
    }
    QListWidget empty;
    // The result is 0 even for an empty list, where no row gets selected, so 0 alone does not mean
    // that an item was found.
    EXPECT_EQ(SelectListByKey(&empty, 3), 0);
    EXPECT_EQ(empty.currentRow(), -1);
}

TEST(ListRoutines, SelectComboItemByKeyLeavesTheSelectionWhenAbsent)
{
    QComboBox c;
    // Two items share key 0, so a search for 0 must settle on the first, index 0.
    fillCombo(c, {{"<Add new>", 0}, {"____", 0}, {"Net 30", 12}, {"Net 60", 13}});
    c.setCurrentIndex(3);
    EXPECT_EQ(SelectComboItemByKey(&c, 12), 2);
    EXPECT_EQ(c.currentIndex(), 2);
    // Unlike the list routine, an absent key returns -1 and leaves the earlier choice, index 2, in
    // place.
    EXPECT_EQ(SelectComboItemByKey(&c, 77), -1);
    EXPECT_EQ(c.currentIndex(), 2);
    QVariant bad = QString("x1");
    EXPECT_EQ(SelectComboItemByKey(&c, bad), 0); // counts as key 0: the first item holding it
    EXPECT_EQ(bad.toLongLong(), 0);
    QComboBox empty;
    EXPECT_EQ(SelectComboItemByKey(&empty, 1), -1);
}

TEST(ListRoutines, FindComboTextTrimsAndIgnoresCase)
{
    QComboBox c;
    // Items 1 and 2 are equal once trimmed and compared without case, so "VISA CARD" must return
    // the first of them, 1.
    fillCombo(c, {{"Cash", 1}, {"Visa Card   ", 2}, {"visa card", 3}});
    struct Case { const char* text; int index; };
    const Case cases[] = {{"VISA CARD", 1}, {"  cash ", 0}, {"Check", -1}, {"", -1}};
    for (const Case& k : cases)
        EXPECT_EQ(FindComboText(&c, k.text), k.index) << k.text;
    QComboBox empty;
    EXPECT_EQ(FindComboText(&empty, "Cash"), -1);
}

TEST(ListRoutines, PlaceRightOfUsesTheAnchorTopAndTheGapInTwips)
{
    QWidget host;
    QWidget a(&host), b(&host);
    a.setGeometry(10, 20, 100, 30);
    b.setGeometry(0, 0, 50, 30);
    // The anchor's right edge is 10 + 100 = 110 and 1440 twips make one inch. Both widgets share a
    // parent, so their coordinates are comparable.
    PlaceRightOf(&a, &b, 1440);
    EXPECT_EQ(b.y(), 20);
    EXPECT_EQ(b.x(), 110 + TwipsToPixels(1440));
}

TEST(AppPrinterTest, OneSharedPrinter)
{
    QPrinter& p = AppPrinter();
    p.setCopyCount(3);
    EXPECT_EQ(&AppPrinter(), &p);
    EXPECT_EQ(AppPrinter().copyCount(), 3);
    // The printer outlives this test, so the copy count is put back for whatever uses it next.
    p.setCopyCount(1);
}

// ---- wait windows

TEST(FrmWait, ClosesItselfAfterPeriodTicks)
{
    struct Case { long period; int ticks; };
    const Case cases[] = {{60, 60}, {7, 7}, {11, 11}, {1, 1}};
    for (const Case& c : cases) {
        frmWait w;
        // A one-millisecond tick keeps the 60-tick case short; the number of ticks, not the
        // elapsed time, decides when the window closes.
        w.setTickInterval(1);
        w.period = c.period;
        w.exec(); // returns only when the window closed itself
        EXPECT_EQ(w.ticks(), c.ticks) << c.period;
        // The bar has run down to nothing by the time the window closes.
        EXPECT_EQ(w.barFill->width(), 0);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST(FrmWait, WithoutPeriodItIsANoticeTheOpenerCloses)
{
    frmWait w;
    w.setTickInterval(1);
    w.barBack->hide();
    w.barFill->hide();
    EXPECT_EQ(w.windowTitle(), "Wait");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    // Starting at -1 separates a callback that never ran from one that saw no ticks.
    int ticksSeen = -1;
    // Without a period the window does not end by itself, so the timer must close it or exec()
    // would never return. Twenty milliseconds leave room for several one-millisecond ticks, yet
    // none may be counted.
    QTimer::singleShot(20, [&] {
        ticksSeen = w.ticks();
        w.close();
    });
    w.exec();
    EXPECT_EQ(ticksSeen, 0);
}

TEST(FrmWait2, ConnectingNotice)
{
    frmWait2 w;
    EXPECT_EQ(w.windowTitle(), "Wait");
    EXPECT_EQ(w.Label1->text(), "Connecting to QuickBooks");
    EXPECT_EQ(w.txtClock->text(), "00:00");
    EXPECT_TRUE(w.txtClock->isHidden());
    EXPECT_TRUE(w.loadedAt.isValid());
}

// ---- about box

TEST(FrmAbout, CaptionVersionAndUnavailableSystemInfo)
{
    frmAbout a;
    EXPECT_EQ(a.windowTitle(), "About " + AppTitle);
    EXPECT_EQ(a.lblTitle->text(), AppTitle);
    EXPECT_EQ(a.lblVersion->text(), "Version " + ProgramVersionStamp());
    EXPECT_TRUE(a.lblLink->text().contains(ProgramWebAddress()));
    EXPECT_TRUE(a.cmdOK->isDefault());

    // The stale text proves that a failed lookup empties the output instead of leaving the old
    // value.
    QString v = "stale";
    EXPECT_FALSE(GetKeyValue(RegLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", v));
    EXPECT_EQ(v, "");

    TestPresenter().clear();
    // With no path to be found, the button must report through the presenter, where the message is
    // recorded.
    a.cmdSysInfo->click();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "System Information Is Unavailable At This Time");

    // The modal widget is the about box itself, which makes the cast valid.
    WhenModal([](QWidget* w) { static_cast<frmAbout*>(w)->cmdOK->click(); });
    EXPECT_EQ(a.exec(), QDialog::Accepted);
}

// ---- sounds

TEST(Multimedia, WaveFilesAndMissingOnes)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("beep.wav");
    {
        // 8000 Hz mono 16-bit, 0.25 s.
        const quint32 samples = 2000, dataSize = samples * 2;
        QByteArray b = "RIFF";
        // RIFF numbers are little-endian, so the low byte is written first whatever the machine's
        // own order.
        auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF); };
        auto u16 = [&](quint16 v) { b += char(v & 0xFF); b += char(v >> 8); };
        // The RIFF size counts everything after itself: 36 header bytes plus the data.
        u32(36 + dataSize);
        b += "WAVEfmt ";
        // The format chunk: 16 bytes long, PCM, one channel, 8000 samples a second, 16000 bytes a
        // second, 2 bytes a frame, 16 bits a sample.
        u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
        b += "data";
        u32(dataSize);
        b += QByteArray(int(dataSize), '\0');
        // The file closes at the end of this block, which flushes the data before WaveDuration
        // reads it.
        QFile f(wav);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    EXPECT_DOUBLE_EQ(WaveDuration(wav), 0.25);
    EXPECT_EQ(WaveDuration(dir.filePath("none.wav")), 0);
    EXPECT_EQ(ShortPathName("/home/ann/Long Name/sound file.wav"), "/home/ann/Long Name/sound file.wav");
    EXPECT_FALSE(PlayWaveSync(dir.filePath("none.wav")));
    EXPECT_FALSE(PlayWaveAsync(dir.filePath("none.wav")));
    EXPECT_FALSE(PlayWaveLoop(dir.filePath("none.wav")));
    // With or without an audio device this returns (at most the sound's length plus a margin).
    PlayWaveSync(wav);
    // The loop is started only to be ended by StopSound, so the sound does not run on into later
    // tests.
    PlayWaveLoop(wav);
    StopSound();
}

TEST(Multimedia, CdDoorCommandsSayWhenThereIsNoDriveOrItRefuses)
{
    QTemporaryDir dir;
    // An ordinary file stands in for a device: it exists and opens, but it rejects the door
    // command.
    const QString plain = dir.filePath("not-a-drive");
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // sr0 does not exist in the temporary folder, so the search passes over it and returns the
    // first path that does exist.
    EXPECT_EQ(FirstCdDrive({dir.filePath("sr0"), plain}), plain);
    EXPECT_EQ(FirstCdDrive({dir.filePath("sr0")}), "");
    // Three failures give three messages: no device at all, a path that cannot be opened, and an
    // opened file that refuses the command. The last two end with the system's own error text.
    const struct {
        QString device;
        bool open;
        QString message;
    } cases[] = {
        {"", true, "No CD drive was found."},
        {"", false, "No CD drive was found."},
        {dir.filePath("sr0"), true, "The CD drive " + dir.filePath("sr0") + " cannot be opened: No such file or directory"},
        {plain, true, "The CD drive " + plain + " does not open its door: Inappropriate ioctl for device"},
        {plain, false, "The CD drive " + plain + " does not close its door: Inappropriate ioctl for device"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetCdDoor(c.device, c.open), c.message);

    // The commands themselves, only where no drive could move.
    if (!FirstCdDrive().isEmpty())
        GTEST_SKIP() << "this machine has an optical drive: its door is left alone";
    // Cleared so that the two prompts below come from these two calls, one each.
    TestPresenter().clear();
    EXPECT_FALSE(OpenCdDoor());
    EXPECT_FALSE(CloseCdDoor());
    EXPECT_EQ(TestPresenter().prompts(), (QStringList{"No CD drive was found.", "No CD drive was found."}));
}
