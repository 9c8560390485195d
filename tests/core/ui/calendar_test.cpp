/*
 * Checks the calendar from the grid up to the popup window: where a month's days fall, how clicks
 * and arrow keys change the selection, how a change of month or year clamps the day, and what the
 * window reports once closed. clsCalendar is driven directly through hitTest, mouseDown and
 * keyDown, with points in twips, while the popup tests send Qt events in pixels to the widgets of
 * Calendar. Because exec blocks, those tests register their steps with WhenPopupIs first and read
 * the outcome afterwards from the Calendar object, which outlives its closing.
 */
#include "core/ui/calendar.h"
#include "core/base/twips.h"
#include "support/whenmodal.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Grid rectangles are in twips and mouse events in pixels, so the centre is converted before an
// event is aimed at it. Using the centre also keeps rounding from moving the point into a gap.
QPoint cellCentre(clsCalendar& cal, int cell)
{
    const QPointF c = cal.cellRect(cell).center();
    return QPoint(TwipsToPixels(c.x()), TwipsToPixels(c.y()));
}

// sendEvent delivers straight to w and returns after the handlers have run, so results can be
// checked at once. pos is local to w and may lie outside it; the global position is derived from
// it.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(w, &e);
}

// Only a press is sent, directly to the widget, so the test doesn't depend on which widget has the
// keyboard focus.
void sendKey(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Days selected, in their order, as "d,d,d".
std::string selection(clsCalendar& cal)
{
    QStringList days;
    // Item counts from 1, so the loop includes Count() itself. The order is kept as stored because
    // the tests read the direction of a range from it.
    for (int i = 1; i <= cal.SelectedDays().Count(); ++i)
        days << QString::number(cal.SelectedDays().Item(i)->DateTime().day());
    return days.join(',').toStdString();
}

// The shown month has to be set before cells are looked up, since the same cell number is another
// day in another month.
clsCalendar& shown(clsCalendar& cal, int year, int month)
{
    cal.setShownYear(year);
    cal.setShownMonth(month);
    return cal;
}
} // namespace

TEST(CalendarGrid, CellPlacement)
{
    clsCalendar cal;
    struct Case { int year, month, cell, day; };
    // A day's cell is the weekday of the 1st, counted from Sunday as 0, plus the day less one. For
    // 31 March 2025 that is 6 + 30 = 36, the second column of the sixth row.
    const Case cases[] = {
        {2024, 9, 0, 1},    // September 2024 starts on a Sunday: top-left
        {2024, 9, 29, 30},
        {2025, 3, 6, 1},    // March 2025 starts on a Saturday
        {2025, 3, 36, 31},  // ... and its 31 days reach the sixth row
        {2025, 3, 5, 0},    // blank before the first
        {2025, 3, 37, 0},   // blank after the last
        {2024, 2, 32, 29},  // 29 Feb 2024 (the month starts on a Thursday)
    };
    for (const Case& c : cases) {
        shown(cal, c.year, c.month);
        const QDate d = cal.dateAtCell(c.cell);
        // A blank cell gives an invalid date, compared here as day 0. Only real days are mapped
        // back through cellOfDate, to prove both directions agree.
        EXPECT_EQ(d.isValid() ? d.day() : 0, c.day) << c.year << "-" << c.month << " cell " << c.cell;
        if (c.day)
            EXPECT_EQ(cal.cellOfDate(d), c.cell);
    }
    // The last case left February 2024 shown, so the month data holds its 29 days.
    EXPECT_EQ(cal.MonthDataCol().Count(), 29);
}

TEST(CalendarGrid, HitTestOwnsGapsToTheCellBefore)
{
    clsCalendar cal;
    const double w = cal.cellWidth(), h = cal.cellHeight(), top = cal.gridTop();
    struct Case { double x, y; int cell; const char* what; };
    // Columns begin at 150 + column * (w + 60) and rows at top + row * (h + 60). A point 30 into a
    // 60 gap still belongs to the cell to the left or above; points outside the seven columns and
    // six rows give -1.
    const Case cases[] = {
        {150 + 1, top + 1, 0, "first cell"},
        {150 + w + 30, top + 1, 0, "gap after the first cell"},
        {150 + w + 60 + 1, top + 1, 1, "second cell"},
        {150 + 1, top + h + 30, 0, "gap below the first row"},
        {150 + 6 * (w + 60) + 1, top + 5 * (h + 60) + 1, 41, "last cell"},
        {149, top + 1, -1, "left of the grid"},
        {150 + 1, top - 1, -1, "above the grid"},
        {150 + 7 * (w + 60) + 1, top + 1, -1, "eighth column"},
        {150 + 1, top + 6 * (h + 60) + 1, -1, "seventh row"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cal.hitTest({c.x, c.y}), c.cell) << c.what;
    // Cell 8 is row 1, column 1, since 8 = 1 * 7 + 1, so it lies one full step right and down from
    // the first.
    EXPECT_EQ(cal.cellRect(8).topLeft(), QPointF(150 + (w + 60), top + (h + 60)));
}

TEST(CalendarRules, MonthAndYearClamping)
{
    struct Case { QDate from; int month, year; QDate expected; };
    // A month of 0 marks a year change. The day is kept where the target month has it and
    // otherwise cut to that month's last day: 31 January becomes 29 February in 2024 but 28 in
    // 2023.
    const Case cases[] = {
        {{2024, 3, 31}, 4, 0, {2024, 4, 30}},
        {{2024, 1, 31}, 2, 0, {2024, 2, 29}},
        {{2023, 1, 31}, 2, 0, {2023, 2, 28}},
        {{2024, 1, 15}, 2, 0, {2024, 2, 15}},
        {{2024, 2, 29}, 0, 2025, {2025, 2, 28}},
        {{2023, 2, 28}, 0, 2024, {2024, 2, 28}}, // only a day of 29 or more moves
        {{2024, 3, 31}, 0, 2025, {2025, 3, 31}},
    };
    for (const Case& c : cases) {
        const QDate got = c.month ? CalendarMonthChange(c.from, c.month) : CalendarYearChange(c.from, c.year);
        EXPECT_EQ(got, c.expected) << c.from.toString().toStdString() << " " << c.month << " " << c.year;
    }
}

TEST(CalendarSelection, ClicksShiftAndCtrl)
{
    clsCalendar cal;
    shown(cal, 2024, 5); // 1 May 2024 is a Wednesday: cell 3
    int clicks = 0;
    QObject::connect(&cal, &clsCalendar::DateClicked, [&] { ++clicks; });
    // Clicks go to the grid object itself in twips, so no window or pixel conversion is involved.
    // The day must be one of May 2024, the month shown.
    auto click = [&](int day, Qt::KeyboardModifiers m = Qt::NoModifier) {
        cal.mouseDown(Qt::LeftButton, m, cal.cellRect(cal.cellOfDate(QDate(2024, 5, day))).center());
    };
    click(10);
    EXPECT_EQ(selection(cal), "10");
    // A shifted click selects from the previously clicked day to this one and then becomes the
    // start of the next range, which is why the next click on 12 counts down from 15.
    click(15, Qt::ShiftModifier);
    EXPECT_EQ(selection(cal), "10,11,12,13,14,15"); // the first clicked day first
    click(12, Qt::ShiftModifier);                   // anchor is now 15: backwards
    EXPECT_EQ(selection(cal), "15,14,13,12");
    click(20, Qt::ControlModifier);
    EXPECT_EQ(selection(cal), "15,14,13,12,20");
    // Ctrl on a day already selected takes out just that day; the others keep their order.
    click(14, Qt::ControlModifier);
    EXPECT_EQ(selection(cal), "15,13,12,20");
    click(3, Qt::ShiftModifier | Qt::ControlModifier); // both: selection stays
    EXPECT_EQ(selection(cal), "15,13,12,20");
    click(7);
    EXPECT_EQ(selection(cal), "7");
    // All seven clicks on real days are signalled, including the one with both modifiers that left
    // the selection as it was.
    EXPECT_EQ(clicks, 7);

    cal.setMultiSelect(false);
    // With multiple selection off, Shift is ignored and the clicked day replaces the selection.
    click(9, Qt::ShiftModifier);
    EXPECT_EQ(selection(cal), "9");

    // Blank cells, gaps' owners past the grid and the right button do nothing.
    clicks = 0;
    cal.mouseDown(Qt::LeftButton, {}, cal.cellRect(1).center()); // before 1 May
    // 31 May is in cell 3 + 30 = 33, so cells 34 to 41 are blank.
    cal.mouseDown(Qt::LeftButton, {}, cal.cellRect(41).center()); // after 31 May
    cal.mouseDown(Qt::RightButton, {}, cal.cellRect(cal.cellOfDate(QDate(2024, 5, 2))).center());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(selection(cal), "9");
}

TEST(CalendarSelection, ArrowKeysStayInTheMonth)
{
    clsCalendar cal;
    shown(cal, 2024, 4);
    int keyed = 0;
    QObject::connect(&cal, &clsCalendar::DateKeyDown, [&] { ++keyed; });
    struct Case { int from; int key; int to; };
    // Left and right move one day, up and down seven. A move that would leave April is dropped: 3
    // - 7 is below 1, and 28 + 7 = 35 is past 30.
    const Case cases[] = {
        {30, Qt::Key_Right, 30}, // last day: nothing
        {1, Qt::Key_Left, 1},
        {3, Qt::Key_Up, 3},
        {28, Qt::Key_Down, 28},
        {10, Qt::Key_Right, 11},
        {10, Qt::Key_Left, 9},
        {10, Qt::Key_Up, 3},
        {10, Qt::Key_Down, 17},
    };
    for (const Case& c : cases) {
        // The refresh empties the selection left by the previous case, so each case starts from
        // exactly one selected day.
        cal.RefreshMonthData();
        cal.SelectDay(QDate(2024, 4, c.from));
        keyed = 0;
        cal.keyDown(c.key);
        EXPECT_EQ(selection(cal), std::to_string(c.to)) << c.from << " key " << c.key;
        // The signal belongs to an actual move; a key stopped at the edge of the month must not
        // raise it.
        EXPECT_EQ(keyed, c.from == c.to ? 0 : 1);
    }
    cal.RefreshMonthData();
    cal.keyDown(Qt::Key_Right); // nothing selected
    EXPECT_EQ(selection(cal), "");
}

TEST(CalendarDays, CollectionAndColours)
{
    clsDayInfoCol col;
    // A day added as selected takes the selection colours, blue behind white, in place of the
    // 0x123456 passed in. Colours are numbers with blue in the high byte and red in the low one.
    clsDayInfo* d = col.Add(QDate(2024, 3, 5), true, 0x123456, 0, 0, false);
    EXPECT_EQ(d->BackColor(), 0xFF0000);
    EXPECT_EQ(d->ForeColor(), 0xFFFFFF);
    EXPECT_EQ(clsDayInfoCol::FormatKey(QDate(2024, 3, 5)), "05 Mar 2024");
    EXPECT_TRUE(col.Exists("05 Mar 2024"));
    // The date is the key, so a second entry for the same day is refused; the count of 2 after the
    // next Add shows that nothing was left behind.
    EXPECT_ANY_THROW(col.Add(QDate(2024, 3, 5), false, 0, 0, 0, false));
    col.Add(QDate(2024, 3, 6), false, 0xFFFFFF, 0, 0xFFFFFF, true);
    EXPECT_EQ(col.Count(), 2);
    EXPECT_EQ(col.Item(2)->DateTime(), QDate(2024, 3, 6));
    col.Remove("05 Mar 2024");
    // Positions close up after a removal: the entry that was second is now first. A position past
    // the end gives nullptr and doesn't throw.
    EXPECT_EQ(col.Item(1)->DateTime(), QDate(2024, 3, 6));
    EXPECT_EQ(col.Item(5), nullptr);
    col.Clear();
    EXPECT_EQ(col.Count(), 0);

    clsDayInfo day;
    // Deselecting resets to black on white. The 0x80 set here is not brought back, so a caller
    // wanting its own colour must set it again.
    day.setForeColor(0x80);
    day.setSelected(1);
    EXPECT_EQ(day.BackColor(), 0xFFFF00);
    EXPECT_EQ(day.RectColor(), 0xFF0000);
    day.setSelected(2); // no colour change
    EXPECT_EQ(day.BackColor(), 0xFFFF00);
    day.setSelected(0);
    EXPECT_EQ(day.BackColor(), 0xFFFFFF);
    EXPECT_EQ(day.ForeColor(), 0);
    EXPECT_EQ(day.RectColor(), 0xFFFFFF);

    clsCalendar cal;
    shown(cal, 2024, 3);
    cal.SelectDay2(QDate(2024, 3, 8), 6);
    const clsDayInfo* styled = cal.MonthDataCol().Item("08 Mar 2024");
    EXPECT_EQ(styled->ForeColor(), 0xFF);
    EXPECT_TRUE(styled->Bold());
    EXPECT_EQ(cal.SelectedDays2().Count(), 1);
    // SelectedDays2 has to outlast the refresh, because ReapplySelected2 takes the styled days
    // from it. The entry is then looked up again by key, not through the earlier pointer.
    cal.RefreshMonthData();
    cal.ReapplySelected2();
    EXPECT_EQ(cal.MonthDataCol().Item("08 Mar 2024")->ForeColor(), 0xFF);
    cal.ClearSelect2();
    EXPECT_EQ(cal.SelectedDays2().Count(), 0);
    EXPECT_EQ(cal.MonthDataCol().Item("08 Mar 2024")->ForeColor(), 0);
}

TEST(CalendarWindow, TekDateOfNullOrNonDateIsToday)
{
    Calendar c;
    struct Case { QVariant v; QDate expected; };
    const Case cases[] = {
        {QVariant(), QDate::currentDate()},
        {QVariant(QMetaType(QMetaType::QDate)), QDate::currentDate()}, // Null
        {QString("not a date"), QDate::currentDate()},
        {42, QDate::currentDate()},
        {QDate(2024, 3, 5), QDate(2024, 3, 5)},
        {QString("2024-03-06"), QDate(2024, 3, 6)},
        {QDateTime(QDate(2024, 3, 7), QTime(10, 0)), QDate(2024, 3, 7)},
    };
    for (const Case& k : cases) {
        // flag is raised first so that the check below proves setTekDate lowers it, whatever kind
        // of value is given.
        c.flag = true;
        c.setTekDate(k.v);
        EXPECT_EQ(c.TekDate(), k.expected) << k.v.toString().toStdString();
        EXPECT_FALSE(c.flag);
    }
    EXPECT_TRUE(c.fLoad);
    EXPECT_EQ(c.cboMonth->count(), 12);
    EXPECT_EQ(c.cboYear->count(), 81);
    EXPECT_TRUE(c.windowFlags() & Qt::Popup);
}

TEST(CalendarWindow, PopupIsParentedToTheOpenersWindow)
{
    QWidget opener;
    QWidget field(&opener);
    // The child field is passed, yet the parent becomes the window that holds it.
    Calendar c(&field);
    EXPECT_EQ(c.parentWidget(), &opener);
    EXPECT_TRUE(c.windowFlags() & Qt::Popup);
}

TEST(CalendarWindow, DoubleClickConfirmsAndClickAwayDoesNot)
{
    QWidget opener;
    opener.show();
    Calendar c(&opener);

    // First opening: a double-clicked day is taken and confirmed.
    c.setTekDate(QDate(2024, 3, 5));
    // The steps are registered before exec, which doesn't return until the popup has closed.
    WhenPopupIs<Calendar>([](Calendar* cal) {
        const int cell = cal->calendar()->cellOfDate(QDate(2024, 3, 20));
        const QPoint p = cellCentre(*cal->calendar(), cell);
        // Qt reports a double click as press, release, double click. The press picks the day and
        // the double click confirms it, so the same order is sent here.
        sendMouse(cal->picCalendar, QEvent::MouseButtonPress, p);
        sendMouse(cal->picCalendar, QEvent::MouseButtonRelease, p);
        sendMouse(cal->picCalendar, QEvent::MouseButtonDblClick, p);
    });
    c.exec();
    EXPECT_TRUE(c.flag);
    EXPECT_EQ(c.TekDate(), QDate(2024, 3, 20));
    EXPECT_FALSE(c.isVisible());

    // Second opening, kept loaded: a day clicked, then a press outside the popup.
    c.setTekDate(QDate(2024, 3, 5));
    WhenPopupIs<Calendar>([](Calendar* cal) {
        EXPECT_FALSE(cal->flag);
        const QPoint p = cellCentre(*cal->calendar(), cal->calendar()->cellOfDate(QDate(2024, 3, 12)));
        sendMouse(cal->picCalendar, QEvent::MouseButtonPress, p);
        sendMouse(cal->picCalendar, QEvent::MouseButtonRelease, p);
        sendMouse(cal, QEvent::MouseButtonPress, QPoint(-20, -20)); // outside: Qt closes the popup
    });
    // Rejected doesn't mean the date is unchanged: TekDate follows each click, so callers must
    // test flag or the result before using it.
    EXPECT_EQ(c.exec(), QDialog::Rejected);
    EXPECT_FALSE(c.flag);
    EXPECT_EQ(c.TekDate(), QDate(2024, 3, 12)); // the last day clicked stays
    EXPECT_FALSE(c.isVisible());

    // Third opening without setting TekDate: a confirmation of an earlier opening does not count.
    c.flag = true;
    WhenPopupIs<Calendar>([](Calendar* cal) { sendKey(cal, Qt::Key_Escape); });
    c.exec();
    EXPECT_FALSE(c.flag);
}

TEST(CalendarWindow, KeysListsAndYearButtons)
{
    Calendar c;
    c.setTekDate(QDate(2024, 3, 31));
    WhenPopupIs<Calendar>([](Calendar* cal) {
        EXPECT_EQ(cal->txtYear->text(), "2024");
        EXPECT_EQ(cal->cboMonth->currentIndex(), 2);
        // Setting the index in code has the same effect as choosing from the list. Indexes count
        // from 0, so 3 is April.
        cal->cboMonth->setCurrentIndex(3); // April: 31 becomes 30
        EXPECT_EQ(cal->TekDate(), QDate(2024, 4, 30));
        cal->cboMonth->setCurrentIndex(1);
        EXPECT_EQ(cal->TekDate(), QDate(2024, 2, 29));
        cal->cmdPlus->click(); // 29 Feb 2024 -> 28 Feb 2025
        EXPECT_EQ(cal->TekDate(), QDate(2025, 2, 28));
        EXPECT_EQ(cal->txtYear->text(), "2025");
        EXPECT_EQ(cal->cboYear->currentText(), "2025");
        // Clamping isn't undone: going back from 28 February 2025 gives 28 February 2024, not the
        // 29th it came from.
        cal->cmdMinus->click();
        EXPECT_EQ(cal->TekDate(), QDate(2024, 2, 28));
        cal->cboYear->setCurrentIndex(cal->cboYear->findText("1999"));
        EXPECT_EQ(cal->TekDate(), QDate(1999, 2, 28));
        sendKey(cal->picCalendar, Qt::Key_Right);
        EXPECT_EQ(cal->TekDate(), QDate(1999, 2, 28)); // last day of the month
        sendKey(cal->picCalendar, Qt::Key_Left);
        EXPECT_EQ(cal->TekDate(), QDate(1999, 2, 27));
        // Return is sent to the month list, not the grid, to show that it confirms from there as
        // well.
        sendKey(cal->cboMonth, Qt::Key_Return);
    });
    EXPECT_EQ(c.exec(), QDialog::Accepted);
    EXPECT_TRUE(c.flag);
    EXPECT_EQ(c.TekDate(), QDate(1999, 2, 27));

    // Esc closes without confirming.
    c.setTekDate(QDate(2024, 1, 1));
    WhenPopupIs<Calendar>([](Calendar* cal) { sendKey(cal->cboYear, Qt::Key_Escape); });
    EXPECT_EQ(c.exec(), QDialog::Rejected);
    EXPECT_FALSE(c.flag);
}

TEST(CalendarWindow, DrawsTheSelectedDayInItsColours)
{
    Calendar c;
    c.setTekDate(QDate(2024, 5, 15));
    QImage img;
    // The picture must be taken while the popup is open; img is captured by reference so the
    // pixels can be checked after exec returns.
    WhenPopupIs<Calendar>([&img](Calendar* cal) {
        img = cal->picCalendar->grab().toImage();
        cal->close();
    });
    c.exec();
    clsCalendar* cal = c.calendar();
    // Moving 30 twips inwards on every side puts the probe on the day's background and off the
    // edge of its cell.
    const QRectF inset = cal->cellRect(cal->cellOfDate(QDate(2024, 5, 15))).adjusted(30, 30, -30, -30);
    const QPoint probe(TwipsToPixels(inset.left()), TwipsToPixels(inset.top()));
    ASSERT_FALSE(img.isNull());
    // On a scaled screen the grabbed image has more pixels than the widget, so widget positions
    // are multiplied by the ratio before a pixel is read.
    const qreal dpr = img.devicePixelRatio();
    EXPECT_EQ(img.pixelColor(probe * dpr), QColor(0, 0xFF, 0xFF)); // &HFFFF00: blue and green
    const QRectF other = cal->cellRect(cal->cellOfDate(QDate(2024, 5, 16))).adjusted(30, 30, -30, -30);
    EXPECT_EQ(img.pixelColor(QPoint(TwipsToPixels(other.left()), TwipsToPixels(other.top())) * dpr),
              QColor(Qt::white));
}
