#pragma once
// The editable line grid of the document windows and the item editor's components: a
// QTableView over a LineRecordsetModel, so that column i shows field i of the line recordset.
// It gives the grid the ways of the editors' data grid:
//
// - columns by index: caption, width in twips, hidden, alignment, format, locked, cell button;
//   bold headings; rows of one height (250 twips unless set); the grid layout file;
// - the current cell highlighted, and the recordset's current record following the current row
//   (and the reverse with followRecordset());
// - a cell button ("...") drawn on the current cell of a column that has one;
// - Enter in a cell editor stores the cell and closes the editor at once, so keys typed next go
//   to the cell the grid makes current then; keys typed right after a click in the current
//   cell open its editor at once (the click alone opens it when no double-click follows);
// - Tab and Shift+Tab in a cell editor store the cell and move to the next (previous) cell,
//   unless the handler of the edit put the cursor elsewhere: it stays where the handler put it;
//   a text the cell check refused keeps the cursor in its cell, whichever key left it;
// - a key that opens no editor (a new line refused) moves nothing: no search by first letter,
//   which would put the keys typed next into another line; it is reported (typingRefused);
// - the pending new row below the lines, when allowed: starting an edit there asks for a line
//   (addNew); the edit goes on only when one was added (with no handler connected, the grid
//   adds it itself);
// - the events the line handlers use: beforeColEdit, beforeColUpdate (the cell check, which can
//   refuse the text), cellTyped (a key typed into a cell editor), afterColEdit (after a changed
//   value was stored and the editor closed), cellKept (an editor closed on the cell's own text),
//   buttonClick, addNew, rowColChanged, beforeDelete / afterDelete (Delete on the lines chosen
//   by their headings), functionKey (F2 to F12 in the grid or in its cell editor),
//   popupMenuRequested, cellDoubleClicked (a double-click a handler takes opens no editor);
// - lines chosen by clicks on their headings (Shift+click: a run of them, Ctrl+click: one more
//   or less), which also give the grid the focus; the cursor goes to the line clicked, in a
//   column shown; a cell entered or typed into ends the choice;
// - row tops and scrolling by whole rows, so that an edited row can be put back where it stood;
// - a bulk-change guard that keeps the grid from repainting and from reporting row changes
//   while many lines change, then shows the recordset's current line again;
// - small popup lists placed directly under the current cell (moved left, or above the row,
//   where they would not fit in the window or on the screen), hidden when they lose the focus;
//   Home and End go to their first and last entry, also when none is chosen;
// - the current cell's text shown beside its button: the text is drawn left of it, and a column
//   too narrow for both widens when such a cell becomes current or its value changes;
// - when asked (setColumnsTakeRoom), the room right of the last column goes to the columns that
//   cut a text of the lines, a larger font's longer texts among them.
//
// Does not: know what a column means (the window's handlers do), write to the database, or own
// the recordset.
#include "columnroom.h"
#include "core/data/linerecordsetmodel.h"

#include <QBasicTimer>
#include <QHash>
#include <QPointer>
#include <QTableView>
#include <functional>

class QListWidget;
class Recordset;

// Where a popup list of size goes for a grid row (row, in the list's parent's coordinates) with
// its left edge at left: under the row, moved left and up to stay inside area (the window's
// part on the screen), above the row when it does not fit below; no larger than area.
QRect PopupListPlace(const QRect& row, int left, const QSize& size, const QRect& area);

class LineGrid : public QTableView {
    Q_OBJECT
public:
    explicit LineGrid(QWidget* parent = nullptr);
    ~LineGrid() override;

    // Shows rs (not owned; it must outlive the grid or be replaced first). Every column is shown
    // with its field's name, the first line is current.
    void setRecordset(Recordset* rs);
    Recordset* recordset() const { return model_.recordset(); }
    LineRecordsetModel* lineModel() { return &model_; }
    const LineRecordsetModel* lineModel() const { return &model_; }

    // Columns by index.
    void setColumnCaption(int column, const QString& caption);
    QString columnCaption(int column) const;
    // The column as a message names it: its caption without the blanks and the colon a
    // document's captions may carry ("Tax:" names "Tax").
    QString columnName(int column) const;
    void setColumnWidthTwips(int column, double twips);
    double columnWidthTwips(int column) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setColumnFormat(int column, const QString& format);
    void setColumnLocked(int column, bool locked);
    bool isColumnLocked(int column) const;
    void setColumnButton(int column, bool button);
    bool hasColumnButton(int column) const;
    void hideAllColumns();
    // QTableView's, giving back the room a column took before it hides (its width when shown
    // again is the one it was given).
    void setColumnHidden(int column, bool hide);
    void setBoldHeadings(bool bold);
    bool boldHeadings() const;
    void setRowHeightTwips(double twips);
    double rowHeightTwips() const;
    // The grid layout file's widths and row height (see gridlayout.h).
    bool loadLayout(const QString& name, QString* error = nullptr);
    bool saveLayout(const QString& name);
    // From now on, a column whose texts the grid cuts takes the room the grid has right of its
    // last column, as far as the widest text of its lines needs (in a button column with the
    // button beside it): column first first, then the others from left to right, until the
    // room is gone. Never more than that room. At a font larger than the program's window font
    // the grid also asks for that room by its minimum width (within the screen), which its
    // window's arrangement honours, as its lines are loaded or its columns shown (not as they
    // are typed). A column the user sized (KeptColumnWidths) keeps its width.
    // The room taken is the grid's, not the columns': it is given back as the widths are set
    // or saved, so that the grid layout file keeps the widths the program and the user gave,
    // whatever the font.
    void setColumnsTakeRoom(int first);

    // The pending new row.
    void setAllowAddNew(bool allow);
    bool allowAddNew() const { return model_.newRowShown(); }
    int lineCount() const { return model_.lineCount(); }
    bool isOnNewRow() const;
    // Appends a line (for the addNew handler and the New commands); its row, or -1.
    int addLine();
    // Where the cursor goes once lines were deleted from row on: the line that took their place,
    // or the pending new row when none did (the last line where the grid shows none); -1 when
    // there is no row.
    int rowAfterDelete(int row) const;
    // After a Delete: runs recalc (the totals, which walk the lines and move the cursor), then puts
    // the cursor on the line rowAfterDelete names (row: where the line that followed the deleted
    // ones now stands), in column (the line's start, where the keys typed next make a line,
    // whichever column the deleted line was left in). The row is the one the Delete reported,
    // never the current cell's: the grid moves that while it removes the lines, and may have had
    // none to begin with (a window just loaded, a line chosen by its heading).
    void keepPlaceAfterDelete(int row, int column, const std::function<void()>& recalc);
    // Opens the editor of a cell as a user's edit does (the pending row asks for a line first).
    using QTableView::edit;
    bool isEditing() const { return state() == EditingState; }

    // The current cell; -1 when there is none.
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int column);
    // Makes the cell current and reports it entered (rowColChanged) also where it was current
    // already: after lines were inserted or deleted under the cursor the line in it is another
    // one, and the windows' reactions to a line entered (a foot's locks, the new-line guard)
    // must see it.
    void enterCell(int row, int column);
    // Chooses a whole line as a click on its heading does (the lines Delete removes), the only
    // one; chooseLines the lines from from to to, to's current (Shift+click on a heading);
    // addChosenLine one more, or one less where it was chosen (Ctrl+click).
    void selectLine(int row);
    void chooseLines(int from, int to);
    void addChosenLine(int row);
    // The lines chosen by their headings, in order.
    QList<int> chosenLines() const;
    // Shows the recordset's current record as the current row (its column kept).
    void followRecordset();

    // The top of a row, in twips from the grid's top edge (headings included); -1 for none.
    double rowTopTwips(int row) const;
    // The top of the current row in viewport pixels (-1 for none), and scrolling back to it by
    // whole rows (RestoreGridScroll).
    int currentRowTop() const;
    void restoreScroll(int savedTop);

    // While it lives: no repainting, no row-change or cursor reports, the model's signals held.
    // At its end the grid shows the recordset's current line (else the row it stood on), in
    // the column it stood in, scrolled back to where that row stood.
    class BulkChange {
    public:
        explicit BulkChange(LineGrid* grid);
        ~BulkChange();
        BulkChange(const BulkChange&) = delete;
        BulkChange& operator=(const BulkChange&) = delete;

    private:
        LineGrid* grid_;
    };
    bool inBulkChange() const { return bulk_ > 0; }

    // A popup list (made at first use, a hidden child of the grid's window, named name).
    QListWidget* popupList(const QString& name);
    // Shows it under the current cell: left = the grid's left + the column's left + offset,
    // the width given (wider when its longest entry needs it, within its window on the screen)
    // and the height (in rows) given; focused. A double-click or Enter on an entry reports
    // popupListChosen.
    void showPopupList(const QString& name, int column, double leftOffsetTwips, double widthTwips, int rows);
    void hidePopupLists();
    // Whether w is one of the grid's popup lists (their keys are theirs: Esc hides the list).
    bool isPopupList(const QObject* w) const;

    // Where the cell button of a cell is drawn (viewport pixels); an empty rectangle when the
    // cell shows none (only the current cell of a column with a button does).
    QRect cellButtonRect(const QModelIndex& index) const;
    // Runs the button of the current cell as a click does; false when it has none.
    bool clickCellButton();

    // What a number cell that refused text tells: `The Price of line 2 must be a number: "9.90"
    // was not taken; type it as 9,90.` (the form the user's locale takes named where the text
    // looks like a number written another way).
    QString numberRefusal(int row, int column, const QString& text) const;

signals:
    void beforeColEdit(int row, int column, bool* cancel);
    void beforeColUpdate(int row, int column, const QString& text, bool* cancel);
    void afterColEdit(int row, int column);
    // The user typed into a cell's editor (before the cell is stored).
    void cellTyped(int row, int column);
    // An editor closed on the text its cell held (nothing stored, no afterColEdit): a code typed
    // again over its own line goes on as a typed code does.
    void cellKept(int row, int column);
    // A key typed on the current cell opened no editor (a locked cell, an edit or a new line
    // refused): the key is dropped, and the window may say why.
    void typingRefused(int row, int column);
    void buttonClick(int row, int column);
    void addNew();
    void rowColChanged(int lastRow, int lastColumn);
    // Delete on the lines chosen by their headings (rows, in order); cancel keeps them (a handler
    // that deletes them its own way). afterDelete: they went, and the line that followed them
    // now stands at row (it may be the pending new row, or past the lines where none is shown).
    void beforeDelete(const QList<int>& rows, bool* cancel);
    void afterDelete(int row);
    void functionKey(int key);
    void popupMenuRequested(const QPoint& globalPos);
    void cellDoubleClicked(int row, int column, bool* handled);
    void popupListChosen(const QString& name, int index);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyboardSearch(const QString& search) override;

private:
    friend class LineGridDelegate;
    // The cell check and the store of an editor's text; the change is reported when the
    // editor has closed.
    void commitText(const QModelIndex& index, const QString& text);
    // Widens a button column so that the current cell's text shows whole beside its button.
    void fitButtonCell(const QModelIndex& index);
    void beginBulk();
    void endBulk();
    // The room lent given back, then lent again as the texts now need it.
    void takeRoom();
    // ask: the window may be asked for room too (lines loaded, columns shown, the font changed).
    void queueTakeRoom(int delayMs = 0, bool ask = false);
    // At a font larger than the program's window font, the grid asks its window (by its minimum
    // width) for the room the texts of its columns need, within the screen, the larger font
    // having made them wider than the widths laid out for the window font. kept: the columns
    // the user sized, which need no more than they have.
    void askForRoom(const QList<int>& kept);
    // The width column needs to show every text of its lines, and its heading, whole.
    int widthForTexts(int column) const;
    bool emitFunctionKey(QKeyEvent* event);
    void headingClicked(int row);
    // The first column shown, in the order shown; -1 for none.
    int firstShownColumn() const;

    LineRecordsetModel model_;
    bool boldHeadings_ = false;
    int bulk_ = 0;
    int bulkColumn_ = -1;
    int bulkRow_ = -1;
    int bulkTop_ = -1;
    bool bulkUpdates_ = true;
    bool reporting_ = true; // rowColChanged and cursor moves
    int pendingRow_ = -1;   // a stored edit waiting for its editor to close
    int pendingColumn_ = -1;
    int keptRow_ = -1;      // an editor closing on the text its cell held
    int keptColumn_ = -1;
    bool refused_ = false;  // the cell check refused the text of the editor closing now
    QHash<QString, QPointer<QListWidget>> popups_;
    QBasicTimer clickEdit_;                 // a click on the current cell, waiting for a double-click
    QBasicTimer roomTimer_;                 // the room taken again once the current events are done
    ColumnRoom room_;                       // the room right of the last column, lent to texts
    bool takesRoom_ = false;
    bool headerHeld_ = false;               // the left button went down on the headings
    Qt::KeyboardModifiers headingKeys_;     // held as a line's heading was pressed
    int anchorLine_ = -1;                   // the line chosen last by a plain click on its heading
    bool askPending_ = false;               // the window is to be asked for room
    EditTrigger lastTrigger_ = NoEditTriggers;
};
