#include "linegrid.h"

#include "gridlayout.h"
#include "wholetexts.h"
#include "windowplacement.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/data/recordset.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <utility>

// The cells' editor and painter: a plain line edit whose text goes through the grid's cell
// check, and the cell button of the current cell.
class LineGridDelegate : public QStyledItemDelegate {
public:
    explicit LineGridDelegate(LineGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->installEventFilter(grid_);
        const int row = index.row();
        const int column = index.column();
        connect(editor, &QLineEdit::textEdited, grid_, [grid = grid_, row, column] { emit grid->cellTyped(row, column); });
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QLineEdit*>(editor))
            box->setText(index.data(Qt::EditRole).toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QLineEdit*>(editor))
            grid_->commitText(index, box->text());
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QRect r = option.rect;
        if (index.data(LineRecordsetModel::ButtonRole).toBool())
            r.setRight(r.right() - buttonWidth(r));
        editor->setGeometry(r);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect button = grid_->cellButtonRect(index);
        if (button.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The text beside the button, not under it.
        QStyleOptionViewItem beside(option);
        beside.rect.setRight(button.left() - 1);
        QStyledItemDelegate::paint(painter, beside, index);
        QStyleOptionButton b;
        b.rect = button;
        b.text = QStringLiteral("...");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        b.palette = option.palette;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &b, painter, option.widget);
    }

    static int buttonWidth(const QRect& cell) { return qMax(12, qMin(cell.height(), 18)); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Enter stores the cell and closes its editor before the next key is read: the item
        // views do it by a queued call, and keys typed meanwhile went on into the old cell.
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    LineGrid* grid_;
};

LineGrid::LineGrid(QWidget* parent)
    : QTableView(parent), room_(this, [this](int column) { return widthForTexts(column); })
{
    setObjectName(QStringLiteral("grdDataGrid"));
    setModel(&model_);
    setItemDelegate(new LineGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::SelectedClicked);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTabKeyNavigation(true);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // A single selection of items selects no row by itself: a heading click selects its line.
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &LineGrid::headingClicked);
    verticalHeader()->viewport()->installEventFilter(this);
    // A value written into the current cell (a date from the calendar) needs the room too.
    connect(&model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        const QModelIndex cur = currentIndex();
        if (cur.isValid() && cur.row() >= from.row() && cur.row() <= to.row() && cur.column() >= from.column()
            && cur.column() <= to.column())
            fitButtonCell(cur);
    });
    // Texts that change, and widths set by others, share the room out again; lines loaded anew
    // (and columns shown or hidden) may also ask the window for room.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { queueTakeRoom(0, true); });
    connect(&model_, &QAbstractItemModel::layoutChanged, this, [this] { queueTakeRoom(0, true); });
    connect(&model_, &QAbstractItemModel::rowsInserted, this, [this] { queueTakeRoom(); });
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, [this] { queueTakeRoom(); });
    connect(&model_, &QAbstractItemModel::dataChanged, this, [this] { queueTakeRoom(); });
    connect(&model_, &QAbstractItemModel::headerDataChanged, this, [this] { queueTakeRoom(0, true); });
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int oldSize, int newSize) {
        if (room_.lending())
            return;
        // A width set by the program or the user is the column's own, room and all; a column
        // shown again comes back with the width it had without the room.
        if (oldSize > 0 && newSize > 0)
            room_.takeAsSet(column);
        queueTakeRoom(0, oldSize == 0 || newSize == 0);
    });
    setRowHeightTwips(250);
}

LineGrid::~LineGrid()
{
    for (const QPointer<QListWidget>& list : std::as_const(popups_))
        if (list)
            list->removeEventFilter(this);
}

void LineGrid::setRecordset(Recordset* rs)
{
    reporting_ = false;
    pendingRow_ = pendingColumn_ = keptRow_ = keptColumn_ = -1;
    model_.setRecordset(rs);
    for (int c = 0; c < model_.columnCount(); ++c)
        setColumnHidden(c, false);
    if (model_.rowCount() > 0 && model_.columnCount() > 0)
        setCurrentIndex(model_.index(0, 0));
    if (model_.lineCount() > 0)
        model_.moveTo(0);
    reporting_ = true;
}

void LineGrid::setColumnCaption(int column, const QString& caption) { model_.setCaption(column, caption); }
QString LineGrid::columnCaption(int column) const { return model_.column(column).caption; }

QString LineGrid::columnName(int column) const
{
    QString name = columnCaption(column).trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

void LineGrid::setColumnWidthTwips(int column, double twips) { setColumnWidth(column, TwipsToPixels(twips)); }
double LineGrid::columnWidthTwips(int column) const { return PixelsToTwips(columnWidth(column)); }

void LineGrid::setColumnAlignment(int column, Qt::Alignment alignment) { model_.setAlignment(column, alignment); }
void LineGrid::setColumnFormat(int column, const QString& format) { model_.setFormat(column, format); }
void LineGrid::setColumnLocked(int column, bool locked) { model_.setLocked(column, locked); }
bool LineGrid::isColumnLocked(int column) const { return model_.column(column).locked; }

void LineGrid::setColumnButton(int column, bool button)
{
    model_.setButton(column, button);
    viewport()->update();
}

bool LineGrid::hasColumnButton(int column) const { return model_.column(column).button; }

void LineGrid::hideAllColumns()
{
    for (int c = 0; c < model_.columnCount(); ++c)
        setColumnHidden(c, true);
}

void LineGrid::setColumnHidden(int column, bool hide)
{
    if (hide && !isColumnHidden(column))
        room_.giveBack(column);
    QTableView::setColumnHidden(column, hide);
}

void LineGrid::setBoldHeadings(bool bold)
{
    boldHeadings_ = bold;
    QFont f = horizontalHeader()->font();
    f.setBold(bold);
    horizontalHeader()->setFont(f);
}

bool LineGrid::boldHeadings() const { return boldHeadings_; }

void LineGrid::setRowHeightTwips(double twips) { verticalHeader()->setDefaultSectionSize(TwipsToPixels(twips)); }
double LineGrid::rowHeightTwips() const { return PixelsToTwips(verticalHeader()->defaultSectionSize()); }

bool LineGrid::loadLayout(const QString& name, QString* error) { return LoadGridLayout(this, name, error); }

bool LineGrid::saveLayout(const QString& name)
{
    room_.giveBack();
    const bool saved = SaveGridLayout(this, name);
    queueTakeRoom();
    return saved;
}

// --- room for the texts

void LineGrid::setColumnsTakeRoom(int first)
{
    takesRoom_ = true;
    room_.setFirst(first);
    queueTakeRoom(0, true);
}

void LineGrid::queueTakeRoom(int delayMs, bool ask)
{
    if (!takesRoom_)
        return;
    askPending_ = askPending_ || ask;
    roomTimer_.start(delayMs, this);
}

int LineGrid::widthForTexts(int column) const
{
    // The current cell of a button column shows its text beside the button, and any cell may
    // become current.
    const int cellHeight = verticalHeader()->defaultSectionSize() - (showGrid() ? 1 : 0);
    const int button = model_.column(column).button ? LineGridDelegate::buttonWidth(QRect(0, 0, 1, cellHeight)) : 0;
    return ColumnTextsWidth(this, column, 0, model_.rowCount() - 1, button);
}

void LineGrid::askForRoom(const QList<int>& kept)
{
    // At the program's window font the columns' widths are as designed, and the grid as wide as
    // its window makes it.
    const QScreen* screen = this->screen();
    const qreal scale =
        QFontMetricsF(font()).averageCharWidth() / QFontMetricsF(ProgramWindowFont()).averageCharWidth();
    int wanted = 0;
    if (scale > 1 && screen && isVisible()) {
        wanted = 2 * frameWidth() + (verticalHeader()->isHidden() ? 0 : verticalHeader()->width());
        if (verticalScrollBar()->isVisible())
            wanted += verticalScrollBar()->width();
        for (int c = 0; c < model_.columnCount(); ++c)
            if (!isColumnHidden(c))
                wanted += kept.contains(c) ? columnWidth(c) : qMax(columnWidth(c), widthForTexts(c));
        // Within the screen's room for the window, beside what the window holds besides the grid.
        const int besides = window()->width() - width();
        if (const QSize room = RoomOnScreen(window()); room.isValid())
            wanted = qMin(wanted, room.width() - besides);
    }
    if (wanted > width() || (wanted < minimumWidth() && minimumWidth() > 0))
        setMinimumWidth(qMax(0, wanted));
}

void LineGrid::takeRoom()
{
    if (!takesRoom_ || bulk_ > 0 || !isVisible())
        return;
    // The user holds a heading (dragging its edge): the room is shared out once it is let go,
    // so that the columns before it stand still meanwhile.
    if (headerHeld_) {
        queueTakeRoom(100);
        return;
    }
    room_.giveBack();
    // Not while lines are typed: the window would widen under the typist's hands.
    if (std::exchange(askPending_, false))
        askForRoom(KeptColumnWidths(this));
    room_.share();
}

void LineGrid::setAllowAddNew(bool allow) { model_.setNewRowShown(allow); }

bool LineGrid::isOnNewRow() const
{
    const QModelIndex cur = currentIndex();
    return cur.isValid() && model_.isNewRow(cur.row());
}

int LineGrid::addLine() { return model_.appendLine(); }

int LineGrid::rowAfterDelete(int row) const
{
    const int last = model_.rowCount() - 1;
    return last < 0 ? -1 : std::clamp(row, 0, last);
}

void LineGrid::keepPlaceAfterDelete(int row, int column, const std::function<void()>& recalc)
{
    if (recalc)
        recalc();
    const int to = rowAfterDelete(row);
    if (to >= 0)
        enterCell(to, column);
}

int LineGrid::currentRow() const
{
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur.row() : -1;
}

int LineGrid::currentColumn() const
{
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur.column() : -1;
}

void LineGrid::setCurrentCell(int row, int column)
{
    const QModelIndex target = model_.index(row, column);
    if (target.isValid())
        setCurrentIndex(target);
}

void LineGrid::enterCell(int row, int column)
{
    const QModelIndex target = model_.index(row, column);
    if (!target.isValid())
        return;
    if (target != currentIndex()) {
        setCurrentIndex(target);
        return;
    }
    // A choice of lines by their headings is over: the cursor is in a cell again.
    selectionModel()->select(target, QItemSelectionModel::ClearAndSelect);
    if (!reporting_ || bulk_ > 0)
        return;
    if (row < model_.lineCount())
        model_.moveTo(row);
    emit rowColChanged(row, column);
}

void LineGrid::selectLine(int row)
{
    if (row < 0 || row >= model_.rowCount() || model_.columnCount() == 0)
        return;
    anchorLine_ = row;
    chooseLines(row, row);
}

void LineGrid::chooseLines(int from, int to)
{
    const int rows = model_.rowCount();
    if (from < 0 || to < 0 || from >= rows || to >= rows || model_.columnCount() == 0)
        return;
    // The cursor goes to the line clicked, in a column it shows (a window just loaded has its
    // current cell in a hidden key column, and the lines would move under one there).
    int column = currentColumn();
    if (column < 0 || isColumnHidden(column))
        column = firstShownColumn();
    setCurrentCell(to, qMax(column, 0));
    selectionModel()->select(QItemSelection(model_.index(qMin(from, to), 0),
                                            model_.index(qMax(from, to), model_.columnCount() - 1)),
                             QItemSelectionModel::ClearAndSelect);
}

void LineGrid::addChosenLine(int row)
{
    if (row < 0 || row >= model_.rowCount() || model_.columnCount() == 0)
        return;
    const QList<int> before = chosenLines();
    chooseLines(row, row); // the cursor to the line clicked; a single selection clears the others
    QItemSelection chosen;
    for (int r : before)
        if (r != row)
            chosen.select(model_.index(r, 0), model_.index(r, model_.columnCount() - 1));
    if (!before.contains(row))
        chosen.select(model_.index(row, 0), model_.index(row, model_.columnCount() - 1));
    selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
}

int LineGrid::firstShownColumn() const
{
    const QHeaderView* h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (const int c = h->logicalIndex(v); !isColumnHidden(c))
            return c;
    return -1;
}

QList<int> LineGrid::chosenLines() const
{
    QList<int> rows;
    for (int r = 0; r < model_.lineCount(); ++r)
        if (selectionModel()->isRowSelected(r, QModelIndex()))
            rows << r;
    return rows;
}

void LineGrid::headingClicked(int row)
{
    const Qt::KeyboardModifiers keys = std::exchange(headingKeys_, Qt::NoModifier);
    // The keys pressed next are for the lines chosen (Delete), wherever the focus was.
    setFocus(Qt::MouseFocusReason);
    if ((keys & Qt::ShiftModifier) && anchorLine_ >= 0)
        chooseLines(anchorLine_, row);
    else if (keys & Qt::ControlModifier)
        addChosenLine(row);
    else
        selectLine(row);
}

void LineGrid::followRecordset()
{
    int row = model_.currentLine();
    if (row < 0) {
        const Recordset* rs = model_.recordset();
        if (rs && rs->isOpen() && rs->eof() && model_.newRowShown())
            row = model_.lineCount();
        else
            return;
    }
    int column = currentColumn();
    if (column < 0)
        for (int c = 0; c < model_.columnCount() && column < 0; ++c)
            if (!isColumnHidden(c))
                column = c;
    setCurrentCell(row, qMax(column, 0));
}

double LineGrid::rowTopTwips(int row) const
{
    if (row < 0 || row >= model_.rowCount())
        return -1;
    const QPoint p = viewport()->mapTo(this, QPoint(0, rowViewportPosition(row)));
    return PixelsToTwips(p.y());
}

int LineGrid::currentRowTop() const { return GridRowTop(this); }

void LineGrid::restoreScroll(int savedTop)
{
    updateGeometries();
    RestoreGridScroll(this, savedTop);
}

// --- bulk changes

LineGrid::BulkChange::BulkChange(LineGrid* grid) : grid_(grid) { grid_->beginBulk(); }
LineGrid::BulkChange::~BulkChange() { grid_->endBulk(); }

void LineGrid::beginBulk()
{
    if (bulk_++ > 0)
        return;
    bulkRow_ = currentRow();
    bulkColumn_ = currentColumn();
    bulkTop_ = currentRowTop();
    bulkUpdates_ = updatesEnabled();
    setUpdatesEnabled(false);
    model_.beginBulk();
}

void LineGrid::endBulk()
{
    if (bulk_ == 0 || --bulk_ > 0)
        return;
    reporting_ = false;
    model_.endBulk();
    int row = model_.currentLine();
    if (row < 0)
        row = qMin(bulkRow_, model_.rowCount() - 1);
    int column = bulkColumn_;
    for (int c = 0; column < 0 && c < model_.columnCount(); ++c)
        if (!isColumnHidden(c))
            column = c;
    if (row >= 0 && column >= 0) {
        setCurrentIndex(model_.index(row, column));
        if (model_.currentLine() != row && row < model_.lineCount())
            model_.moveTo(row);
    }
    reporting_ = true;
    setUpdatesEnabled(bulkUpdates_);
    if (bulkTop_ >= 0)
        restoreScroll(bulkTop_);
}

// --- popup lists

QListWidget* LineGrid::popupList(const QString& name)
{
    QPointer<QListWidget>& list = popups_[name];
    if (!list) {
        list = new QListWidget(window());
        list->setObjectName(name);
        list->hide();
        list->installEventFilter(this);
        connect(list.data(), &QListWidget::itemDoubleClicked, this,
                [this, name, l = list.data()](QListWidgetItem* item) { emit popupListChosen(name, l->row(item)); });
    }
    return list;
}

QRect PopupListPlace(const QRect& row, int left, const QSize& size, const QRect& area)
{
    QRect r(QPoint(left, row.bottom() + 1), size);
    if (area.isEmpty())
        return r;
    r.setWidth(qMin(r.width(), area.width()));
    r.setHeight(qMin(r.height(), area.height()));
    if (r.bottom() > area.bottom())
        r.moveBottom(row.top() - r.height() >= area.top() ? row.top() - 1 : area.bottom());
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

void LineGrid::showPopupList(const QString& name, int column, double leftOffsetTwips, double widthTwips, int rows)
{
    QListWidget* list = popupList(name);
    QWidget* host = list->parentWidget();
    const int row = qMax(currentRow(), 0);
    const int rowHeight = verticalHeader()->defaultSectionSize();
    const QPoint rowTop = viewport()->mapTo(host, QPoint(columnViewportPosition(column), rowViewportPosition(row)));
    // The list lies inside its window, which clips it, and on the screen.
    QRect area = host->rect();
    if (const QScreen* screen = host->screen()) {
        const QRect available = screen->availableGeometry();
        area &= QRect(host->mapFromGlobal(available.topLeft()), available.size());
    }
    // At least as wide as its longest entry, with the scroll bar its rows need: a larger font's
    // entries are wider than the width the window gives.
    const int height = rows * rowHeight;
    int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
    if (list->count() > 0 && list->count() * list->sizeHintForRow(0) > height - 2 * list->frameWidth())
        width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setGeometry(PopupListPlace(QRect(rowTop, QSize(1, rowHeight)), rowTop.x() + TwipsToPixels(leftOffsetTwips),
                                     QSize(qMax(TwipsToPixels(widthTwips), width), height), area));
    list->raise();
    list->show();
    list->setFocus();
}

bool LineGrid::isPopupList(const QObject* w) const
{
    const auto* list = qobject_cast<const QListWidget*>(w);
    return list && popups_.value(list->objectName()) == list;
}

void LineGrid::hidePopupLists()
{
    for (const QPointer<QListWidget>& list : std::as_const(popups_))
        if (list)
            list->hide();
}

// --- cell buttons

QRect LineGrid::cellButtonRect(const QModelIndex& index) const
{
    if (!index.isValid() || index != currentIndex() || !model_.column(index.column()).button)
        return QRect();
    const QRect cell = visualRect(index);
    const int w = LineGridDelegate::buttonWidth(cell);
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

bool LineGrid::clickCellButton()
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid() || !model_.column(cur.column()).button)
        return false;
    emit buttonClick(cur.row(), cur.column());
    return true;
}

void LineGrid::fitButtonCell(const QModelIndex& index)
{
    if (!index.isValid() || !model_.column(index.column()).button || isColumnHidden(index.column()))
        return;
    // The current cell draws its button at its right end: a text that the column shows whole
    // without the button gets the room for both (one too long for the column stays cut as in
    // any cell).
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    const int text = itemDelegateForIndex(index)->sizeHint(option, index).width();
    const int width = columnWidth(index.column());
    const int needed = text + LineGridDelegate::buttonWidth(option.rect);
    if (text <= width && needed > width)
        setColumnWidth(index.column(), needed);
}

// --- editing

bool LineGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const EditTrigger last = lastTrigger_;
    if (trigger != NoEditTriggers)
        lastTrigger_ = trigger;
    if (trigger == SelectedClicked) {
        // A click on the current cell opens its editor once no double-click follows (the
        // release after a double-click opens nothing). The grid waits itself: the item views'
        // own wait drops the keys typed meanwhile, and those open the editor at once here.
        if (!(editTriggers() & SelectedClicked) || last == DoubleClicked || state() == EditingState || !index.isValid())
            return false;
        clickEdit_.start(QApplication::doubleClickInterval(), this);
        return true;
    }
    if (trigger != NoEditTriggers)
        clickEdit_.stop();
    const bool opens = trigger == AllEditTriggers || (trigger != SelectedClicked && (editTriggers() & trigger));
    if (!index.isValid() || !opens || state() == EditingState || bulk_ > 0
        || !(model_.flags(index) & Qt::ItemIsEditable))
        return QTableView::edit(index, trigger, event);
    const int row = index.row();
    const int column = index.column();
    if (model_.isNewRow(row)) {
        const int before = model_.lineCount();
        if (isSignalConnected(QMetaMethod::fromSignal(&LineGrid::addNew)))
            emit addNew();
        else
            addLine();
        if (model_.lineCount() <= before || row >= model_.lineCount())
            return false;
        setCurrentIndex(model_.index(row, column));
    }
    bool cancel = false;
    emit beforeColEdit(row, column, &cancel);
    if (cancel)
        return false;
    // Typing into a cell ends a choice of lines by their headings (Delete goes by the cell then).
    if (selectionModel()->isRowSelected(row, QModelIndex()))
        selectionModel()->select(model_.index(row, column), QItemSelectionModel::ClearAndSelect);
    return QTableView::edit(model_.index(row, column), trigger, event);
}

void LineGrid::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == roomTimer_.timerId()) {
        roomTimer_.stop();
        takeRoom();
        return;
    }
    if (event->timerId() == clickEdit_.timerId()) {
        clickEdit_.stop();
        if (state() != EditingState && currentIndex().isValid())
            edit(currentIndex());
        return;
    }
    QTableView::timerEvent(event);
}

void LineGrid::keyboardSearch(const QString&)
{
}

void LineGrid::commitText(const QModelIndex& index, const QString& text)
{
    const int row = index.row();
    const int column = index.column();
    if (row < 0 || row >= model_.lineCount())
        return;
    if (text == model_.editText(row, column)) {
        keptRow_ = row;
        keptColumn_ = column;
        return;
    }
    bool cancel = false;
    emit beforeColUpdate(row, column, text, &cancel);
    if (cancel) {
        refused_ = true;
        return;
    }
    if (model_.setText(row, column, text)) {
        pendingRow_ = row;
        pendingColumn_ = column;
    }
}

void LineGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab moves to the next cell without opening its editor, and the edit is reported first.
    // A handler of the edit may put the cursor where the line goes on (an item's Quantity): Tab
    // then leaves it there, or the next key would land one cell further.
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, next || previous ? QAbstractItemDelegate::NoHint : hint);
    const int editedRow = currentRow();
    const int editedColumn = currentColumn();
    if (pendingRow_ >= 0) {
        const int row = pendingRow_;
        const int column = pendingColumn_;
        pendingRow_ = pendingColumn_ = -1;
        emit afterColEdit(row, column);
    } else if (keptRow_ >= 0) {
        emit cellKept(keptRow_, keptColumn_);
    }
    keptRow_ = keptColumn_ = -1;
    const bool moved = currentRow() != editedRow || currentColumn() != editedColumn;
    // A refused text: the cursor stays, for the cell to be typed again.
    const bool refused = std::exchange(refused_, false);
    if ((next || previous) && !moved && !refused) {
        const QModelIndex to = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
        if (to.isValid())
            setCurrentIndex(to);
    }
}

void LineGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Leaving a cell by an arrow key ends its edit here, and the edit's handler may have put the
    // cursor elsewhere: that move was handled in full already.
    if (current != currentIndex())
        return;
    fitButtonCell(current);
    if (current != previous)
        clickEdit_.stop();
    viewport()->update(); // the cell button moves with the current cell
    if (!reporting_ || bulk_ > 0)
        return;
    if (current.isValid() && current.row() < model_.lineCount()) {
        model_.moveTo(current.row());
    } else if (current.isValid() && model_.isNewRow(current.row())) {
        if (Recordset* rs = model_.recordset(); rs && rs->isOpen() && rs->moveLast())
            rs->moveNext();
    }
    if (current.row() != previous.row() || current.column() != previous.column())
        emit rowColChanged(previous.row(), previous.column());
}

// --- keys and mouse

bool LineGrid::emitFunctionKey(QKeyEvent* event)
{
    const int key = event->key();
    if (key < Qt::Key_F2 || key > Qt::Key_F12)
        return false;
    event->accept();
    emit functionKey(key);
    return true;
}

void LineGrid::keyPressEvent(QKeyEvent* event)
{
    if (emitFunctionKey(event))
        return;
    if (event->key() == Qt::Key_Delete && state() != EditingState) {
        if (const QList<int> rows = chosenLines(); !rows.isEmpty()) {
            event->accept();
            bool cancel = false;
            emit beforeDelete(rows, &cancel);
            if (cancel)
                return;
            int removed = 0;
            for (auto r = rows.crbegin(); r != rows.crend(); ++r)
                if (model_.removeLine(*r))
                    ++removed;
            if (removed == 0)
                return;
            // The line after the last one deleted, where it stands now.
            const int row = rows.last() - removed + 1;
            if (isSignalConnected(QMetaMethod::fromSignal(&LineGrid::afterDelete))) {
                emit afterDelete(row);
            } else {
                int column = currentColumn();
                if (column < 0 || isColumnHidden(column))
                    column = firstShownColumn();
                if (rowAfterDelete(row) >= 0)
                    enterCell(rowAfterDelete(row), qMax(column, 0));
            }
            return;
        }
    }
    const QString text = event->text();
    const bool typing = state() != EditingState && !text.isEmpty() && text.at(0).isPrint()
                        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    QTableView::keyPressEvent(event);
    if (typing && state() != EditingState && currentIndex().isValid())
        emit typingRefused(currentRow(), currentColumn());
}

void LineGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QModelIndex at = indexAt(event->position().toPoint());
        // A click in a cell ends a choice of lines by their headings, also in a line chosen
        // (where the view would keep the choice).
        if (at.isValid() && !chosenLines().isEmpty())
            selectionModel()->select(at, QItemSelectionModel::ClearAndSelect);
        if (cellButtonRect(at).contains(event->position().toPoint())) {
            event->accept();
            emit buttonClick(at.row(), at.column());
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void LineGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    clickEdit_.stop(); // the double-click's own command, not the single click's editor
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && event->button() == Qt::LeftButton) {
        bool handled = false;
        emit cellDoubleClicked(at.row(), at.column(), &handled);
        if (handled) {
            lastTrigger_ = DoubleClicked; // the release that follows opens no editor either
            event->accept();
            return;
        }
    }
    QTableView::mouseDoubleClickEvent(event);
}

void LineGrid::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    emit popupMenuRequested(event->globalPos());
}

bool LineGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        queueTakeRoom();
    return QTableView::viewportEvent(event);
}

void LineGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        queueTakeRoom(0, true);
    QTableView::changeEvent(event);
}

void LineGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    queueTakeRoom(0, true);
}

bool LineGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalHeader()->viewport()) {
        // The keys held choose how a heading's click chooses its line (sectionClicked tells none).
        if (event->type() == QEvent::MouseButtonPress)
            headingKeys_ = static_cast<QMouseEvent*>(event)->modifiers();
        return QTableView::eventFilter(watched, event);
    }
    if (watched == horizontalHeader()->viewport()) {
        // Only the left button drags an edge; a right one raises a menu, which takes the release.
        if (event->type() == QEvent::MouseButtonPress)
            headerHeld_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        else if (event->type() == QEvent::MouseButtonRelease)
            headerHeld_ = false;
        return QTableView::eventFilter(watched, event);
    }
    auto* list = qobject_cast<QListWidget*>(watched);
    if (list && popups_.value(list->objectName()) == list) {
        if (event->type() == QEvent::FocusOut) {
            list->hide();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && list->currentRow() >= 0) {
                emit popupListChosen(list->objectName(), list->currentRow());
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                list->hide();
                setFocus();
                return true;
            }
            // A list that opens with no entry chosen would take Home and End to its first
            // entry: they go to the first and the last entry whatever is chosen.
            if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && list->count() > 0) {
                list->setCurrentRow(key->key() == Qt::Key_Home ? 0 : list->count() - 1);
                return true;
            }
        }
        return QTableView::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown) {
            // A cell editor left by a key that moves between rows: the cell is stored and its
            // edit reported first, and where the edit's handler put the cursor the key does not
            // move it again (as with Tab).
            if (auto* editor = qobject_cast<QWidget*>(watched)) {
                const int row = currentRow();
                const int column = currentColumn();
                commitData(editor);
                const bool refused = refused_;
                closeEditor(editor, QAbstractItemDelegate::NoHint);
                if (currentRow() == row && currentColumn() == column && !refused)
                    keyPressEvent(key);
                return true;
            }
        }
        if (key->key() >= Qt::Key_F2 && key->key() <= Qt::Key_F12) {
            // A cell editor (the only other widgets watched): what it holds is stored first, so
            // that the key acts on the line as it shows.
            if (auto* editor = qobject_cast<QWidget*>(watched)) {
                commitData(editor);
                closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
            emitFunctionKey(key);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

QString LineGrid::numberRefusal(int row, int column, const QString& text) const
{
    const QString field = columnName(column);
    const QString line = QString::number(row + 1);
    if (text.trimmed().isEmpty())
        return QStringLiteral("The %1 of line %2 must be a number.").arg(field, line);
    return UnreadableNumberMessage(QStringLiteral("%1 of line %2").arg(field, line), text);
}
