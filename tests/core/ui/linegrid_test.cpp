// The editable line grid on a batch recordset of both engines, shown offscreen: the cell check
// and the edit reported after the editor closed, the pending new row, cell buttons, keys,
// deleting a row, the recordset following the current row and back, bulk changes and the popup
// lists under the current cell.
#include "core/ui/linegrid.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/twips.h"
#include "core/data/recordset.h"
#include "core/doclines.h"
#include "core/ui/wholetexts.h"
#include "support/localescope.h"
#include "support/celltyping.h"
#include "support/modeltester.h"
#include "support/testdb.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString Codes(const LineGrid& grid)
{
    QStringList out;
    for (int r = 0; r < grid.lineCount(); ++r)
        out << grid.lineModel()->value(r, 1).toString();
    return out.join(',');
}

} // namespace

class LineGridTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(conn->execute("create table Line (LineKey integer, Code varchar(5), Qty double precision, "
                                  "Note varchar(20))"));
        ASSERT_TRUE(conn->execute("insert into Line values (1, 'A', 1, NULL), (2, 'B', 2, NULL), (3, 'C', 3, NULL)"))
            << ErrorsText(*conn).toStdString();
        ASSERT_TRUE(rs.open("select LineKey, Code, Qty, Note from Line order by LineKey", *conn, CursorType::Keyset,
                            LockType::BatchOptimistic));
        rs.setUpdateTable("Line", "LineKey");
        window.resize(600, 300);
        auto* layout = new QVBoxLayout(&window);
        grid = new LineGrid(&window);
        layout->addWidget(grid);
        grid->setRecordset(&rs);
        grid->setColumnHidden(0, true);
        grid->setColumnButton(1, true);
        grid->setAllowAddNew(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Opens the editor of a cell, types text and leaves with a key.
    QLineEdit* startEdit(int row, int column) { return OpenCellEditor(grid, row, column); }
    void type(int row, int column, const QString& text, int key = Qt::Key_Return)
    {
        ASSERT_TRUE(TypeInCell(grid, row, column, text, key));
    }

    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    Recordset rs;
    QWidget window;
    LineGrid* grid = nullptr;
};

// The check sees the typed text before it is stored and can refuse it; the edit is reported once
// the editor has closed, and only when something changed.
TEST_P(LineGridTest, ChecksCellsAndReportsEditsAfterTheEditorClosed)
{
    ModelTesterScope tester(grid->model());
    QStringList checked, edited;
    QObject::connect(grid, &LineGrid::beforeColUpdate, grid, [&](int row, int column, const QString& text, bool* cancel) {
        checked << QStringLiteral("%1,%2=%3").arg(row).arg(column).arg(text);
        *cancel = column == 1 && text.size() > 3;
    });
    QObject::connect(grid, &LineGrid::afterColEdit, grid, [&](int row, int column) {
        EXPECT_FALSE(grid->isEditing()) << "the editor is closed";
        edited << QStringLiteral("%1,%2=%3").arg(row).arg(column).arg(grid->lineModel()->value(row, column).toString());
    });
    type(1, 1, "XY");
    type(1, 1, "XY");       // unchanged: neither checked nor reported
    type(2, 1, "TOOLONG");  // refused by the check
    type(0, 2, "1,234.5", Qt::Key_Tab);
    type(0, 2, "12a");      // not a number: checked, not stored, not reported
    EXPECT_EQ(checked.join(" "), "1,1=XY 2,1=TOOLONG 0,2=1,234.5 0,2=12a");
    EXPECT_EQ(edited.join(" "), "1,1=XY 0,2=1234.5");
    EXPECT_EQ(Codes(*grid), "A,XY,C");

    // Tab moved on without opening the next cell's editor.
    type(0, 1, "Q", Qt::Key_Tab);
    EXPECT_EQ(grid->currentColumn(), 2);
    EXPECT_FALSE(grid->isEditing());
}

// A handler that puts the cursor where the line goes on (column 2 after a code) keeps it there
// whichever key left the editor; where it leaves the cursor alone, Tab and Shift+Tab move on.
TEST_P(LineGridTest, TabLeavesTheCursorWhereTheEditsHandlerPutIt)
{
    QObject::connect(grid, &LineGrid::afterColEdit, grid, [this](int row, int column) {
        if (column == 1 && grid->lineModel()->value(row, 1).toString() != QLatin1String("Z"))
            grid->setCurrentCell(row, 2);
    });
    // Column 0 is hidden: Shift+Tab from column 1 goes back to the last column of the row above.
    const struct {
        int row, column;
        const char* text;
        int key;
        int toRow, toColumn;
    } cases[] = {
        {0, 1, "X", Qt::Key_Tab, 0, 2},     {0, 1, "Y", Qt::Key_Backtab, 0, 2}, {0, 1, "W", Qt::Key_Return, 0, 2},
        {0, 1, "V", Qt::Key_Down, 0, 2},    {1, 1, "U", Qt::Key_Up, 1, 2},      {0, 1, "Z", Qt::Key_Tab, 0, 2},
        {1, 1, "Z", Qt::Key_Backtab, 0, 3}, {1, 2, "5", Qt::Key_Tab, 1, 3},     {1, 3, "n", Qt::Key_Backtab, 1, 2},
        {2, 1, "Z", Qt::Key_Up, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 in %2,%3, key %4").arg(c.text).arg(c.row).arg(c.column).arg(c.key).toStdString());
        type(c.row, c.column, c.text, c.key);
        EXPECT_EQ(grid->currentRow(), c.toRow);
        EXPECT_EQ(grid->currentColumn(), c.toColumn);
        EXPECT_EQ(grid->lineModel()->currentLine(), c.toRow) << "the recordset follows the cursor";
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(grid->lineModel()->value(c.row, c.column).toString(), c.text);
    }
    // The key typed next goes to that cell.
    type(0, 1, "Q", Qt::Key_Tab);
    QTest::keyClicks(grid, "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid->lineModel()->value(0, 2).toDouble(), 7);
    EXPECT_EQ(grid->lineModel()->value(0, 1).toString(), "Q");
}

// A text the check refuses keeps the cursor in its cell, whichever key left the editor, to be
// typed again; a key typed on the pending row that gets no line opens nothing and moves nothing
// (a search by first letter would send the keys typed next into another line).
TEST_P(LineGridTest, RefusedInputMovesNothing)
{
    QObject::connect(grid, &LineGrid::beforeColUpdate, grid,
                     [](int, int column, const QString& text, bool* cancel) { *cancel = column == 1 && text.size() > 3; });
    for (int key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Down, Qt::Key_Up}) {
        SCOPED_TRACE(key);
        type(1, 1, "TOOLONG", key);
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->currentColumn(), 1);
        EXPECT_FALSE(grid->isEditing());
    }
    EXPECT_EQ(Codes(*grid), "A,B,C");

    QObject::connect(grid, &LineGrid::addNew, grid, [] {}); // adds no line
    grid->setCurrentCell(3, 1);
    QTest::keyClicks(grid, "Bx");
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(Codes(*grid), "A,B,C");
}

// Starting an edit on the pending row asks for a line: the edit goes on in the added line, and
// not at all when none was added.
TEST_P(LineGridTest, PendingNewRowAsksForALine)
{
    int asked = 0;
    bool add = false;
    QObject::connect(grid, &LineGrid::addNew, grid, [&] {
        ++asked;
        if (add)
            grid->addLine();
    });
    EXPECT_EQ(startEdit(3, 1), nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(grid->lineCount(), 3);
    EXPECT_TRUE(grid->isOnNewRow());
    EXPECT_TRUE(rs.eof()) << "the pending row stands after the last line";

    add = true;
    type(3, 1, "D");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Codes(*grid), "A,B,C,D");
    EXPECT_EQ(grid->model()->rowCount(), 5);

    // A column the handler refuses opens no editor.
    QObject::connect(grid, &LineGrid::beforeColEdit, grid, [](int, int column, bool* cancel) { *cancel = column == 3; });
    EXPECT_EQ(startEdit(0, 3), nullptr);
}

TEST_P(LineGridTest, PendingRowWithoutHandlerAddsALineItself)
{
    type(3, 1, "D");
    EXPECT_EQ(Codes(*grid), "A,B,C,D");
}

// The cell button shows on the current cell of a column with one; a click on it and F-keys are
// reported, F-keys also from an open editor (whose text is stored first).
TEST_P(LineGridTest, CellButtonsAndKeys)
{
    QStringList events;
    QObject::connect(grid, &LineGrid::buttonClick, grid,
            [&](int row, int column) { events << QStringLiteral("button %1,%2").arg(row).arg(column); });
    QObject::connect(grid, &LineGrid::functionKey, grid, [&](int key) { events << QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1); });
    grid->setCurrentCell(1, 2);
    EXPECT_TRUE(grid->cellButtonRect(grid->model()->index(1, 1)).isEmpty()) << "not the current cell";
    grid->setCurrentCell(1, 1);
    const QRect button = grid->cellButtonRect(grid->model()->index(1, 1));
    ASSERT_FALSE(button.isEmpty());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit* editor = startEdit(2, 1);
    ASSERT_NE(editor, nullptr);
    editor->setText("K");
    QTest::keyClick(editor, Qt::Key_F4);
    EXPECT_EQ(events.join(" / "), "button 1,1 / F2 / F4");
    EXPECT_EQ(Codes(*grid), "A,B,K");
    EXPECT_FALSE(grid->isEditing());
}

// Delete on a row selected by its heading removes the line after the check, leaving the cursor on
// the line that took its place or on the new line; the recordset follows the grid's current row
// and the grid the recordset's.
TEST_P(LineGridTest, DeletesRowsAndFollowsTheRecordset)
{
    ModelTesterScope tester(grid->model());
    grid->setCurrentCell(0, 1);
    QStringList changes;
    QObject::connect(grid, &LineGrid::rowColChanged, grid, [&](int row, int column) {
        changes << QStringLiteral("%1,%2>%3,%4").arg(row).arg(column).arg(grid->currentRow()).arg(grid->currentColumn());
    });
    grid->setCurrentCell(2, 1);
    EXPECT_EQ(rs.absolutePosition(), 3);
    rs.moveFirst();
    grid->followRecordset();
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(changes.join(" "), "0,1>2,1 2,1>0,1");

    bool refuse = true;
    int deleted = 0;
    QObject::connect(grid, &LineGrid::beforeDelete, grid, [&](const QList<int>&, bool* cancel) { *cancel = refuse; });
    QObject::connect(grid, &LineGrid::afterDelete, grid, [&](int row) {
        ++deleted;
        grid->keepPlaceAfterDelete(row, 1, {});
    });
    grid->selectLine(1);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(Codes(*grid), "A,B,C");
    refuse = false;
    grid->selectLine(1);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(Codes(*grid), "A,C");
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(grid->currentRow(), 1) << "on C, which took B's place";
    // The last line deleted: on the new line, never on the line above (the windows keep it there).
    grid->selectLine(1);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(Codes(*grid), "A");
    EXPECT_TRUE(grid->isOnNewRow());
    EXPECT_EQ(grid->rowAfterDelete(grid->currentRow()), 1);
}

// Straight after its lines are shown the grid's current cell lies in the hidden key column, as in
// a window just opened or saved. A line chosen by a click on its heading, or a run of them
// (Shift+click), goes by Delete, and the cursor stands on the line that followed them, in a
// column the grid shows, never on the line above; Ctrl+click chooses one line more or less.
TEST_P(LineGridTest, DeleteOnLinesChosenByTheirHeadingsGoesOnAtTheLineThatFollowed)
{
    ASSERT_TRUE(conn->execute("insert into Line values (4, 'D', 4, NULL), (5, 'E', 5, NULL)"));
    ASSERT_TRUE(rs.open("select LineKey, Code, Qty, Note from Line order by LineKey", *conn, CursorType::Keyset,
                        LockType::BatchOptimistic));
    grid->setRecordset(&rs);
    grid->setColumnHidden(0, true);
    ASSERT_EQ(grid->currentColumn(), 0) << "the hidden key column, as after a load";
    const auto heading = [this](int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        const QHeaderView* h = grid->verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, keys,
                          QPoint(h->width() / 2, h->sectionViewportPosition(row) + h->sectionSize(row) / 2));
    };
    heading(1);
    EXPECT_EQ(grid->chosenLines(), QList<int>({1}));
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(Codes(*grid), "A,C,D,E");
    EXPECT_EQ(std::pair(grid->currentRow(), grid->currentColumn()), std::pair(1, 1)) << "on C, in the first shown column";

    heading(1);
    heading(2, Qt::ShiftModifier);
    EXPECT_EQ(grid->chosenLines(), QList<int>({1, 2}));
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(Codes(*grid), "A,E");
    EXPECT_EQ(grid->currentRow(), 1) << "on E, which followed C and D";

    heading(0);
    heading(1, Qt::ControlModifier);
    EXPECT_EQ(grid->chosenLines(), QList<int>({0, 1}));
    heading(0, Qt::ControlModifier);
    EXPECT_EQ(grid->chosenLines(), QList<int>({1}));
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(Codes(*grid), "A");
    EXPECT_TRUE(grid->isOnNewRow()) << "nothing followed E";
}

// While a bulk change lives the grid neither repaints nor reports; afterwards it stands on the
// recordset's current line, in the column it stood in.
TEST_P(LineGridTest, BulkChangesEndOnTheRecordsetsLine)
{
    ModelTesterScope tester(grid->model());
    grid->setCurrentCell(0, 2);
    QSignalSpy changes(grid, &LineGrid::rowColChanged);
    {
        LineGrid::BulkChange bulk(grid);
        EXPECT_FALSE(grid->updatesEnabled());
        rs.moveFirst();
        InsertBlankLines(rs, 2, true);
        rs.setAbsolutePosition(2);
        rs.setValue("Code", "N1");
        rs.moveNext();
        rs.setValue("Code", "N2");
    }
    EXPECT_TRUE(grid->updatesEnabled());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(Codes(*grid), "A,N1,N2,B,C");
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentColumn(), 2);
    EXPECT_EQ(grid->model()->rowCount(), 6);
}

// A popup list opens directly under the current cell, reports a choice and hides when it loses
// the focus.
TEST_P(LineGridTest, PopupListsOpenUnderTheCurrentCell)
{
    QListWidget* list = grid->popupList("List1");
    EXPECT_EQ(list->objectName(), "List1");
    EXPECT_EQ(list->parentWidget(), &window);
    list->addItems({"Yes", "No"});
    grid->setCurrentCell(1, 2);
    grid->showPopupList("List1", 2, 0, PixelsToTwips(grid->columnWidth(2)) + 200, 3);
    const QPoint cellBottom = grid->viewport()->mapTo(
        &window, QPoint(grid->columnViewportPosition(2), grid->rowViewportPosition(1) + grid->rowHeight(1)));
    EXPECT_EQ(list->geometry().topLeft(), cellBottom);
    EXPECT_EQ(list->height(), 3 * grid->rowHeight(1));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(grid->rowHeightTwips(), PixelsToTwips(TwipsToPixels(250)));

    QSignalSpy chosen(grid, &LineGrid::popupListChosen);
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "List1");
    EXPECT_EQ(chosen.at(0).at(1).toInt(), 1);

    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(list, &out);
    EXPECT_FALSE(list->isVisible());
}
// Home and End go to a list's first and last entry, scrolled into view, also in a list that
// opened with no entry chosen (a line without a location); the other keys move as usual.
TEST_P(LineGridTest, PopupListsTakeHomeAndEnd)
{
    QListWidget* list = grid->popupList("ListWarehouse");
    for (int i = 0; i < 12; ++i)
        list->addItem(QString::number(i));
    grid->setCurrentCell(0, 1);
    const struct {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {{-1, Qt::Key_End, 11}, {-1, Qt::Key_Home, 0}, {5, Qt::Key_End, 11},
                 {5, Qt::Key_Home, 0},  {11, Qt::Key_End, 11}, {5, Qt::Key_Down, 6}};
    for (const auto& t : cases) {
        grid->showPopupList("ListWarehouse", 1, 0, 1200, 3);
        list->setCurrentRow(t.from);
        QTest::keyClick(list, t.key);
        EXPECT_EQ(list->currentRow(), t.to) << "from " << t.from << ", key " << t.key;
        EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->item(t.to)))) << "shown";
        EXPECT_TRUE(list->isVisible());
    }
}

// A list too wide for the window's right edge moves left and stays whole inside the window.
TEST_P(LineGridTest, APopupListAtTheRightEdgeStaysInsideTheWindow)
{
    grid->setColumnWidth(1, 300);
    grid->setCurrentCell(2, 3);
    ASSERT_GT(grid->columnViewportPosition(3) + 300, window.width());
    grid->showPopupList("ListVendor", 3, 0, PixelsToTwips(300), 5);
    const QRect list = grid->popupList("ListVendor")->geometry();
    EXPECT_TRUE(window.rect().contains(list)) << list.x() << "," << list.y() << " " << list.width() << "x" << list.height();
    EXPECT_EQ(list.top(), grid->viewport()->mapTo(&window, QPoint(0, grid->rowViewportPosition(2) + grid->rowHeight(2))).y());
}

// A current cell's text that the column shows whole shows whole beside the cell's button: the
// column widens as the cell becomes current. A text too long for the column leaves it alone.
TEST_P(LineGridTest, TheCurrentCellsTextIsNotUnderItsButton)
{
    grid->setColumnButton(3, true);
    grid->lineModel()->setValue(0, 3, QStringLiteral("31 Dec 2026"));
    grid->lineModel()->setValue(1, 3, QStringLiteral("a note far too long for the narrow column"));
    const int text = grid->fontMetrics().horizontalAdvance(QStringLiteral("31 Dec 2026"));
    grid->setColumnWidth(3, text + 12);
    const int narrow = grid->columnWidth(3);
    grid->setCurrentCell(0, 3);
    const QRect button = grid->cellButtonRect(grid->model()->index(0, 3));
    ASSERT_FALSE(button.isEmpty());
    EXPECT_GE(button.left() - grid->visualRect(grid->model()->index(0, 3)).left(), text)
        << "the text's room beside the button";
    grid->setColumnWidth(3, narrow);
    grid->setCurrentCell(1, 3);
    EXPECT_EQ(grid->columnWidth(3), narrow);
    // A value written into the current cell (a date chosen in the calendar) gets its room too.
    grid->lineModel()->setValue(1, 3, QStringLiteral("31 Dec 2026"));
    EXPECT_GE(grid->cellButtonRect(grid->model()->index(1, 3)).left() - grid->visualRect(grid->model()->index(1, 3)).left(),
              text);
}

// Columns whose texts the grid cuts take the room right of its last column: the first named
// before the others, each as far as its texts need (a button column's with the button beside
// them), never beyond the room. A column the user sized keeps its width. Hidden and shown again,
// or saved, a column has the width it was given, without the room taken.
TEST_P(LineGridTest, ColumnsTakeTheRoomTheirTextsNeed)
{
    grid->setFont(ProgramWindowFont()); // a larger font would make the grid ask for room too
    // Free text, which the fitting of a window's texts leaves to the grid (this process may have
    // installed it: the widths it gives the headings are the columns' own), and widths set as
    // the program's whatever mouse button a test before left down.
    const QString longNote = QStringLiteral("Set M4 Größe lang");
    const QString longCode = QStringLiteral("W W W W");
    grid->lineModel()->setValue(0, 3, longNote);
    grid->lineModel()->setValue(1, 1, longCode);
    grid->setCurrentCell(0, 1);
    const ProgramColumnWidths byProgram;
    for (int c : {1, 2, 3}) {
        grid->setColumnCaption(c, QString()); // no heading that such a fitting would widen for
        grid->setColumnWidth(c, 30);
    }
    auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    settle();
    const int code0 = grid->columnWidth(1);
    const int number0 = grid->columnWidth(2);
    const int note0 = grid->columnWidth(3);
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    auto needs = [&](const QString& text, bool button) {
        return int(std::ceil(QFontMetricsF(grid->font()).horizontalAdvance(text))) + margins
               + (button ? grid->cellButtonRect(grid->model()->index(0, 1)).width() : 0);
    };
    const int note = needs(longNote, false);
    const int code = needs(longCode, true);
    ASSERT_GT(note, note0 + 10);
    // A right button on the headings raises a menu, which takes its release: no drag is held.
    QWidget* headings = grid->horizontalHeader()->viewport();
    QTest::mousePress(headings, Qt::RightButton, {}, QPoint(5, 5));
    grid->setColumnsTakeRoom(3);
    settle();
    EXPECT_EQ(grid->columnWidth(3), note);
    EXPECT_EQ(grid->columnWidth(1), code);
    EXPECT_EQ(grid->columnWidth(2), number0) << "its numbers show whole";
    QTest::mouseRelease(headings, Qt::RightButton, {}, QPoint(5, 5));

    // Too little room: the note first takes what there is.
    const int little = note - note0 - 10;
    window.resize(window.width() + code0 + number0 + note0 + little - grid->viewport()->width(), window.height());
    settle();
    EXPECT_EQ(grid->columnWidth(3), note0 + little);
    EXPECT_EQ(grid->columnWidth(1), code0);
    EXPECT_EQ(grid->horizontalHeader()->length(), grid->viewport()->width());

    window.resize(600, 300);
    SetKeptColumnWidths(grid, {3});
    grid->setColumnWidth(1, code0); // the program's width again
    settle();
    EXPECT_EQ(grid->columnWidth(3), note0) << "the user's width";
    EXPECT_EQ(grid->columnWidth(1), code);

    SetKeptColumnWidths(grid, {});
    grid->setColumnsTakeRoom(3);
    settle();
    ASSERT_EQ(grid->columnWidth(3), note);
    grid->setColumnHidden(3, true);
    grid->setColumnHidden(3, false);
    EXPECT_EQ(grid->columnWidth(3), note0) << "shown again";
    settle();
    EXPECT_EQ(grid->columnWidth(3), note);
    ASSERT_TRUE(grid->saveLayout(QStringLiteral("Room")));
    EXPECT_EQ(IniFile::load(GridIniPath()).value(QStringLiteral("GridColumnRoom"), QStringLiteral("Column3")),
              QString::number(std::lround(PixelsToTwips(note0))));
    settle();
    EXPECT_EQ(grid->columnWidth(3), note) << "the room taken again";
}

TEST(PopupListPlace, UnderTheRowElseMovedOrAboveWithinTheArea)
{
    const QRect area(0, 0, 400, 300);
    struct Case {
        const char* what;
        int rowTop; // the row is 20 high
        int left;
        QSize size;
        QRect expected;
    };
    const Case cases[] = {
        {"fits under the row", 100, 50, {100, 80}, {50, 120, 100, 80}},
        {"past the right edge: moved left", 100, 350, {100, 80}, {300, 120, 100, 80}},
        {"past the left edge: moved right", 100, -30, {100, 80}, {0, 120, 100, 80}},
        {"too low: above the row", 250, 50, {100, 80}, {50, 170, 100, 80}},
        {"fits neither way: up from the bottom", 100, 50, {100, 250}, {50, 50, 100, 250}},
        {"wider than the area: as wide", 100, 50, {500, 80}, {0, 120, 400, 80}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopupListPlace(QRect(0, c.rowTop, 1, 20), c.left, c.size, area), c.expected) << c.what;
}

STOCKLANE_BOTH_ENGINES(LineGridTest);
