#include "linecommands.h"

#include "core/base/presenter.h"
#include "core/base/textfit.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/doclines.h"
#include "core/ui/linegrid.h"
#include "core/ui/statusline.h"
#include "lists/ui/find.h"

#include <QApplication>
#include <QScopeGuard>
#include <algorithm>
#include <utility>

LineCommands::LineCommands(LineGrid* grid, const LineColumns& columns, Hooks hooks, QObject* parent)
    : QObject(parent), grid_(grid), c_(columns), h_(std::move(hooks))
{
    // Descriptions are the longest texts of the lines.
    grid_->setColumnsTakeRoom(c_.description);
    // A text taken, in whichever window routes the grid's edits: a refusal told is over.
    connect(grid_, &LineGrid::afterColEdit, this, [this] { untell(); });
    connect(grid_, &LineGrid::typingRefused, this, &LineCommands::typingRefused);
    connect(grid_, &LineGrid::cellKept, this, &LineCommands::itemKept);
    // The grid's own Delete on a group's head or foot takes the group as the command does: the
    // line alone would leave members without their head, and a later Delete on the foot would
    // take the lines above them up to the first line.
    connect(grid_, &LineGrid::beforeDelete, this, [this](const QList<int>& rows, bool* cancel) {
        const LineRecordsetModel* m = grid_->lineModel();
        for (int row : rows)
            if (IsGroupHead(*m, c_, row) || IsGroupFoot(*m, c_, row)) {
                *cancel = true;
                deleteLines(rows);
                return;
            }
    });
}

void LineCommands::itemKept(int row, int column)
{
    const LineRecordsetModel* m = grid_->lineModel();
    if (column != c_.item || row < 0 || row >= grid_->lineCount() || IsGroupFoot(*m, c_, row))
        return;
    if (NzText(m->value(row, c_.item)).toString().trimmed().isEmpty())
        return;
    if (ToLong(NzZero(m->value(row, c_.productKey))) > 0 || h_.unknownItemMovesOn)
        grid_->setCurrentCell(row, c_.quantity);
}

void LineCommands::connectGrid()
{
    connect(grid_, &LineGrid::beforeColEdit, this, [this](int row, int column, bool*) { beforeColEdit(row, column); });
    connect(grid_, &LineGrid::beforeColUpdate, this, [this](int row, int column, const QString& text, bool* cancel) {
        if (cellRefused(row, column, text))
            *cancel = true;
    });
    connect(grid_, &LineGrid::afterColEdit, this, [this](int row, int column) { afterColEdit(row, column); });
    connect(grid_, &LineGrid::addNew, this, [this] { onAddNew(); });
    connect(grid_, &LineGrid::rowColChanged, this, [this](int, int) { onRowColChanged(); });
    connect(grid_, &LineGrid::afterDelete, this, &LineCommands::afterGridDelete);
}

void LineCommands::afterGridDelete(int row)
{
    grid_->keepPlaceAfterDelete(row, itemColumn(), h_.recalc);
    // A line gone changes the document, whatever the totals did (a blank line's change none).
    if (h_.setDirty)
        h_.setDirty(true);
}

bool LineCommands::askDeleteGroup()
{
    return MsgBox(QStringLiteral("Delete this group and all of its member items from the transaction?"),
                  Vb::YesNo | Vb::Question | Vb::DefaultButton2, QStringLiteral("Delete"), 1000)
           == Vb::Yes;
}

void LineCommands::setReady(bool ready)
{
    if (h_.windowReady)
        *h_.windowReady = ready;
}

int LineCommands::firstVisibleColumn() const
{
    for (int c = 0; c < grid_->lineModel()->columnCount(); ++c)
        if (!grid_->isColumnHidden(c))
            return c;
    return 0;
}

int LineCommands::itemColumn() const
{
    return c_.item >= 0 && !grid_->isColumnHidden(c_.item) ? c_.item : firstVisibleColumn();
}

// --- cell events

void LineCommands::beforeColEdit(int row, int column)
{
    const LineRecordsetModel* m = grid_->lineModel();
    if (column == c_.quantity)
        mbOldQuantity = ToDouble(NzZero(m->value(row, c_.quantity)));
    if (column == c_.item)
        oldItem_ = m->value(row, c_.item);
}

bool LineCommands::cellRefused(int row, int column, const QString& text)
{
    const bool number = column == c_.quantity || column == c_.price || column == c_.amount;
    if ((number && !text.trimmed().isEmpty() && !ParseNumber(text)) || (column == c_.taxable && text.size() > 1)) {
        refusedText(row, column, text);
        return true;
    }
    const Recordset* rs = grid_->recordset();
    if (rs && (column == c_.item || column == c_.description)) {
        const int size = rs->field(column).definedSize;
        if (size > 0 && CharacterCount(text) > size) {
            MsgBox(column == c_.item ? QStringLiteral("Too large Product Code")
                                     : QStringLiteral("Too large Product Description"),
                   Vb::Exclamation);
            return true;
        }
    }
    return false;
}

void LineCommands::tell(const QString& message)
{
    QApplication::beep();
    if (!h_.status)
        return;
    if (told_.isEmpty() || h_.status->Stext() != told_)
        statusWas_ = h_.status->Stext();
    told_ = message;
    h_.status->setStext(message);
}

void LineCommands::untell()
{
    // Only while the refusal still shows: a text the window put there since stays.
    if (!told_.isEmpty() && h_.status && h_.status->Stext() == told_)
        h_.status->setStext(statusWas_);
    told_.clear();
}

bool LineCommands::telling() const { return !told_.isEmpty() && h_.status && h_.status->Stext() == told_; }

void LineCommands::refusedText(int row, int column, const QString& text)
{
    if (column == c_.taxable)
        tell(QStringLiteral("The %1 of line %2 is Y or N: \"%3\" was not taken.")
                 .arg(grid_->columnName(column), QString::number(row + 1), text));
    else
        tell(grid_->numberRefusal(row, column, text));
}

void LineCommands::refusedEdit(int row, int column)
{
    whyRefused_ = QStringLiteral("Line %1 has no item: type its item before its %2.")
                      .arg(QString::number(row + 1), grid_->columnName(column));
    whyRow_ = row;
    whyColumn_ = column;
}

void LineCommands::typingRefused(int row, int column)
{
    QString why = std::exchange(whyRefused_, QString());
    if (row != whyRow_ || column != whyColumn_)
        why.clear();
    if (why.isEmpty())
        why = QStringLiteral("The %1 of line %2 is not typed into.").arg(grid_->columnName(column),
                                                                           QString::number(row + 1));
    tell(why);
}

void LineCommands::afterColEdit(int row, int column)
{
    const int top = grid_->currentRowTop();
    try {
        LineRecordsetModel* m = grid_->lineModel();
        if (column == c_.item) {
            itemEdited(row, top);
            return;
        }
        if (column == c_.taxable) {
            m->setValue(row, c_.taxable, TaxFlagOf(NzText(m->value(row, c_.taxable)).toString()));
        } else if (column == c_.quantity) {
            const double now = ToDouble(NzZero(m->value(row, c_.quantity)));
            if (IsGroupHead(*m, c_, row) && (now != mbOldQuantity || m->value(row, c_.quantity).isNull())) {
                setReady(false);
                {
                    LineGrid::BulkChange hold(grid_);
                    RescaleGroup(*m, c_, row, mbOldQuantity);
                }
                setReady(true);
            }
            if (h_.checkStock)
                h_.checkStock(row, c_.quantity);
        }
        commonEnding(top, row);
    } catch (const std::exception& e) {
        setReady(true);
        ShowErrorBox(QString::fromUtf8(e.what()));
    }
}

void LineCommands::itemEdited(int row, int top)
{
    LineRecordsetModel* m = grid_->lineModel();
    if (IsGroupHead(*m, c_, row)) {
        if (!askDeleteGroup()) {
            // The text the cell held: a sub-item group's head holds its full name.
            m->setValue(row, c_.item, oldItem_);
            return;
        }
        setReady(false);
        {
            LineGrid::BulkChange hold(grid_);
            DeleteGroupBlock(*m, c_, row, true);
            m->moveTo(row);
        }
        setReady(true);
    }
    const QString text = NzText(m->value(row, c_.item)).toString().trimmed();
    std::optional<LineItem> item;
    if (!text.isEmpty() && h_.findItem)
        item = h_.findItem(text);
    if (!item) {
        ClearLineItem(*m, c_, row);
        commonEnding(top, row);
        if (h_.unknownItemMovesOn && !text.isEmpty())
            grid_->setCurrentCell(row, c_.quantity);
        return;
    }
    setReady(false);
    {
        LineGrid::BulkChange hold(grid_);
        FillLineFromItem(*m, c_, row, *item);
        if (item->type == GroupHeadType && h_.components)
            ExpandGroup(*m, c_, row, *item, h_.components(item->key));
        m->moveTo(row);
    }
    setReady(true);
    if (h_.checkStock)
        h_.checkStock(row, c_.quantity);
    commonEnding(top, row);
    // On every line, a group's head included: what is typed next is the quantity.
    grid_->setCurrentCell(row, c_.quantity);
}

void LineCommands::commonEnding(int top, int row)
{
    if (h_.recalc)
        h_.recalc();
    if (grid_->currentRow() < 0 && grid_->lineCount() > 0)
        grid_->setCurrentCell(0, firstVisibleColumn());
    else if (row >= 0 && row < grid_->lineCount())
        grid_->setCurrentCell(row, std::max(grid_->currentColumn(), 0));
    grid_->restoreScroll(top);
}

void LineCommands::toggleTax()
{
    const int row = grid_->currentRow();
    LineRecordsetModel* m = grid_->lineModel();
    if (row < 0 || row >= grid_->lineCount())
        return;
    m->setValue(row, c_.taxable, ToggledTaxFlag(NzText(m->value(row, c_.taxable)).toString()));
    if (h_.recalc)
        h_.recalc();
    grid_->setFocus();
}

// --- new rows and row changes

QString LineCommands::lineText(int row) const
{
    const LineRecordsetModel* m = grid_->lineModel();
    return NzText(m->value(row, c_.item)).toString() + NzText(m->value(row, c_.description)).toString();
}

void LineCommands::onAddNew()
{
    const int position = grid_->currentRow() + 1;
    // The line left last as it reads now: an edit that kept the cursor in it (a code that names
    // no item) has filled it since the cursor came, and a filled line lets a new one follow.
    const int left = mbLeftLinePos - 1;
    const QString leftText = left >= 0 && left < grid_->lineCount() ? lineText(left) : mbLeftLineText;
    if (NewLineRefused(position, leftText, mbLeftLinePos)) {
        whyRefused_ = QStringLiteral("Line %1 is blank: type into it before a new line.").arg(mbLeftLinePos);
        whyRow_ = grid_->currentRow();
        whyColumn_ = grid_->currentColumn();
        return;
    }
    const int row = grid_->addLine();
    if (row >= 0)
        grid_->setCurrentCell(row, firstVisibleColumn());
}

void LineCommands::onRowColChanged()
{
    if (h_.windowReady && !*h_.windowReady)
        return;
    const LineRecordsetModel* m = grid_->lineModel();
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    // The pending new row is no line, but it takes typing as any new line does: a foot's locks
    // must not stay on it.
    if (row >= grid_->lineCount()) {
        lockFoot(false);
        return;
    }
    mbLeftLineText = lineText(row);
    mbLeftLinePos = row + 1;
    if (c_.warehouse >= 0) {
        const long w = ToLong(NzZero(m->value(row, c_.warehouse)));
        mbLineLocation = w > 0 ? w : 1;
    }
    lockFoot(IsGroupFoot(*m, c_, row));
    grid_->viewport()->update();
}

void LineCommands::lockFoot(bool foot)
{
    if (foot) {
        for (int c : {c_.item, c_.description, c_.taxable})
            if (c >= 0)
                grid_->setColumnButton(c, false);
        for (int c : {c_.item, c_.taxable, c_.quantity, c_.price, c_.amount})
            if (c >= 0)
                grid_->setColumnLocked(c, true);
    } else if (c_.item >= 0 && !grid_->hasColumnButton(c_.item)) {
        for (int c : {c_.item, c_.description, c_.taxable})
            if (c >= 0)
                grid_->setColumnButton(c, true);
        for (int c : {c_.item, c_.taxable, c_.quantity, c_.price, c_.amount})
            if (c >= 0)
                grid_->setColumnLocked(c, false);
    }
}

// --- commands

void LineCommands::insertLine()
{
    // The keys typed next go to the grid, whatever the command was started from (its button
    // has the focus after Alt+I, and the grid, hidden meanwhile, has lost it).
    const auto focusBack = qScopeGuard([this] { grid_->setFocus(); });
    try {
        Recordset* rs = grid_->recordset();
        if (!rs)
            return;
        const int top = grid_->currentRowTop();
        const int row = grid_->currentRow();
        {
            LineGrid::BulkChange hold(grid_);
            if (row >= 0 && row < grid_->lineCount())
                grid_->lineModel()->moveTo(row);
            else
                rs->moveLast(), rs->moveNext();
            InsertBlankLines(*rs, 1, false);
            if (row >= 0 && row < rs->recordCount())
                grid_->lineModel()->moveTo(row);
        }
        // The blank line is begun by its item, whichever cell the command came from: a code
        // typed into its quantity would be refused, and the line stored without an item.
        if (row >= 0)
            grid_->enterCell(row, itemColumn());
        grid_->restoreScroll(top);
        if (h_.setDirty)
            h_.setDirty(true);
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
    }
}

void LineCommands::deleteLine()
{
    // The lines chosen by their headings, else the current one.
    const QList<int> chosen = grid_->chosenLines();
    deleteLines(chosen.isEmpty() ? QList<int>{grid_->currentRow()} : chosen);
}

void LineCommands::deleteLines(const QList<int>& chosen)
{
    const auto focusBack = qScopeGuard([this] { grid_->setFocus(); });
    const int count = grid_->lineCount();
    QList<int> rows;
    for (int row : chosen)
        if (row >= 0 && row < count)
            rows << row;
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    LineRecordsetModel* m = grid_->lineModel();
    setReady(false);
    try {
        // What goes: each line chosen; a group's head or foot takes its whole block once the
        // question is answered Yes, and No keeps the block as it stands.
        QList<int> gone;
        QList<int> asked; // the blocks asked about, by their first row
        for (int row : rows) {
            if (!IsGroupHead(*m, c_, row) && !IsGroupFoot(*m, c_, row)) {
                gone << row;
                continue;
            }
            const auto [first, last] = GroupBlockRows(*m, c_, row);
            if (asked.contains(first))
                continue;
            asked << first;
            if (askDeleteGroup())
                for (int r = first; r <= last; ++r)
                    gone << r;
        }
        std::sort(gone.begin(), gone.end());
        gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
        if (gone.isEmpty()) {
            setReady(true);
            return;
        }
        // Where the line that followed the last one going comes to stand: the cursor goes there,
        // onto that line or onto the new line when nothing followed; never onto the line above,
        // whose item the next keys would replace. It stands in the item, as after Insert line.
        const int next = gone.last() - int(gone.size()) + 1;
        {
            LineGrid::BulkChange hold(grid_);
            for (auto r = gone.crbegin(); r != gone.crend(); ++r)
                m->removeLine(*r);
            if (next < m->recordset()->recordCount())
                m->moveTo(next);
            if (h_.recalc)
                h_.recalc();
        }
        if (h_.setDirty)
            h_.setDirty(true);
        // Entered once the window is ready again, so that the line there (a group's foot, say)
        // takes its locks.
        setReady(true);
        const int to = grid_->rowAfterDelete(next);
        if (to >= 0)
            grid_->enterCell(to, itemColumn());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
    }
    setReady(true);
}

void LineCommands::findLine()
{
    const auto focusBack = qScopeGuard([this] { grid_->setFocus(); });
    Find& box = Find::Default();
    box.Show();
    if (!box.mbFind || box.mbSearch.trimmed().isEmpty())
        return;
    const int current = grid_->currentRow();
    const int found = FindLine(*grid_->lineModel(), box.mbSearch, current < grid_->lineCount() ? current : -1);
    if (found < 0) {
        QApplication::beep();
        return;
    }
    grid_->setCurrentCell(found, std::max(grid_->currentColumn(), firstVisibleColumn()));
}

void LineCommands::newLine()
{
    try {
        LineRecordsetModel* m = grid_->lineModel();
        const int row = grid_->addLine();
        if (row < 0)
            return;
        m->setValue(row, c_.item, QStringLiteral(" "));
        m->setValue(row, c_.description, QStringLiteral(" "));
        m->setValue(row, c_.taxable, QStringLiteral("Y"));
        if (h_.initNewLine)
            h_.initNewLine(row);
        grid_->setFocus();
        grid_->setCurrentCell(row, firstVisibleColumn());
        if (h_.rowAdded)
            *h_.rowAdded = true;
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
    }
}
