/*
 * Free functions and two scope guards that list windows use around a grid and the recordset it
 * shows. The recordset's cursor decides which row is current: the functions move the cursor first
 * and then call followRecordset so that the grid catches up. Code that replaces or closes a
 * recordset has to respect that the grid refers to it by plain pointer. Lookups in the main window
 * return null rather than fail, so callers test the result.
 */
#include "listwindowtools.h"

#include "find.h"
#include "listgrid.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/data/recordset.h"
#include "core/connect.h"
#include "core/settings.h"
#include "core/shareddb.h"
#include "core/userrights.h"
#include "core/ui/mainwindowinterface.h"
#include "lists/listsearch.h"
#include "lists/recorddelete.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <cmath>

QObject* MainFormEntry(const QString& name)
{
    // An empty name would match any entry.
    if (!MainForm || name.isEmpty())
        return nullptr;
    // Actions are searched before menus, so an action wins when both carry the name.
    if (auto* a = MainForm->findChild<QAction*>(name))
        return a;
    return MainForm->findChild<QMenu*>(name);
}

// The cast gives null when the entry found is a menu, so a caller never gets the wrong kind.
QAction* MainFormAction(const QString& name) { return qobject_cast<QAction*>(MainFormEntry(name)); }

QMenu* MainFormMenu(const QString& name) { return qobject_cast<QMenu*>(MainFormEntry(name)); }

void SetButtonColour(QPushButton* button, const QColor& colour)
{
    QPalette p = button->palette();
    p.setColor(QPalette::Button, colour);
    button->setPalette(p);
    // Without this the widget need not paint its background from the palette colour just set.
    button->setAutoFillBackground(true);
}

void FindInList(ListGrid* grid, Recordset* rs, bool backToCurrent)
{
    Find& find = Find::Default();
    find.Show();
    // A null rs is tested only after the box was shown, so the user can still open Find on a list
    // that has no rows loaded.
    if (!find.mbFind || find.mbSearch.trimmed().isEmpty() || !rs)
        return;
    const bool onRow = !rs->bof() && !rs->eof();
    // Taken before SearchList moves the cursor; a bookmark can be read only while the cursor is on
    // a row.
    const Bookmark current = onRow ? rs->bookmark() : -1;
    const ListSearchResult r = SearchList(*rs, find.mbSearch);
    // No row to start from means nothing was searched, so there is no message either.
    if (r.startRow < 0)
        return;
    if (!r.found && backToCurrent && onRow)
        rs->setBookmark(current);
    grid->followRecordset();
    if (!r.found)
        MsgBox(QStringLiteral("No match found"));
}

void NotAvailable(const QString& what) { MsgBox(what + QStringLiteral(" is not available yet.")); }

// rs is a reference to the owner's pointer, so a replacement made by load() is visible here. An
// unchanged pointer means that load kept the old rows, and the cursor is then left alone. After
// load() the old recordset may be gone: its address is only compared, not followed.
void ReloadKeepingRow(ListGrid* grid, const std::unique_ptr<Recordset>& rs, const std::function<void()>& load)
{
    const Recordset* before = rs.get();
    const bool onRow = before && !before->bof() && !before->eof();
    const Bookmark mark = onRow ? before->bookmark() : -1;
    load();
    if (onRow && rs && rs.get() != before) {
        rs->setBookmark(mark);
        grid->followRecordset();
    }
}

void FindOrKeepRow(Recordset* rs, const QString& criterion, Bookmark mark)
{
    if (!rs || rs->recordCount() <= 0)
        return;
    // The search runs on from the cursor, so a match above it would be missed without this.
    rs->moveFirst();
    if (rs->find(criterion))
        return;
    if (mark >= 0) {
        // After a reload the list may be shorter and the mark may no longer exist. The error is
        // dropped because the check below still brings the cursor onto a row.
        try {
            rs->setBookmark(mark);
        } catch (const AppError&) {
        }
    }
    if (rs->bof() || rs->eof())
        rs->moveFirst();
}

void ReleaseListRecordset(ListGrid* grid, std::unique_ptr<Recordset>& rs)
{
    // The grid has to let go first, or it would keep a pointer to a recordset that is closed and
    // then destroyed.
    grid->setRecordset(nullptr, {});
    if (rs && rs->isOpen())
        rs->close();
    rs.reset();
}

// The keys are plain joins: name plus "nWidth" is the key PickerWindow::takeKeptSize reads when
// name is its list name. Changing a suffix on one side loses the kept size.
void SaveListPlacement(const QWidget* window, const QString& name, const QString& widthKey, const QString& heightKey,
                       bool withPosition)
{
    if (window->isMinimized())
        return;
    auto twips = [](int pixels) { return QString::number(std::lround(PixelsToTwips(pixels))); };
    if (withPosition) {
        SaveSetting(name + QStringLiteral("Left"), twips(window->x()));
        SaveSetting(name + QStringLiteral("Top"), twips(window->y()));
    }
    SaveSetting(name + widthKey, twips(window->width()));
    SaveSetting(name + heightKey, twips(window->height()));
}

bool OnListRow(const Recordset* rs) { return rs && rs->recordCount() > 0 && !rs->bof() && !rs->eof(); }

// Qt stacks override cursors, so these may nest. The destructor takes one off again, also when a
// load throws.
ListWaitPointer::ListWaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
ListWaitPointer::~ListWaitPointer() { QApplication::restoreOverrideCursor(); }

// The updates flag is not counted: the end of an inner freeze on the same grid turns painting on
// for the outer one too. The grid must outlive the guard.
ListGridFreeze::ListGridFreeze(QWidget* grid) : grid_(grid) { grid_->setUpdatesEnabled(false); }
ListGridFreeze::~ListGridFreeze() { grid_->setUpdatesEnabled(true); }

// Repeated calls walk down the list. With three rows, a call on row 0 selects it and moves to row
// 1; on row 2 it selects and stays, so the next call there deselects row 2 again.
void SelectForPrint(ListGrid* grid)
{
    Recordset* rs = grid->recordset();
    if (!rs || rs->recordCount() == 0)
        return;
    if (rs->eof() || rs->bof())
        rs->moveLast();
    const Bookmark mark = rs->bookmark();
    if (grid->isSelected(mark)) {
        grid->removeSelBookmark(mark);
    } else {
        grid->addSelBookmark(mark);
        // Running off the end would leave no current row, so the cursor is brought back to the
        // last one.
        if (!rs->moveNext() || rs->eof())
            rs->moveLast();
    }
    grid->followRecordset();
}

void DropCurrentRow(ListGrid* grid)
{
    Recordset* rs = grid->recordset();
    if (!rs || rs->bof() || rs->eof())
        return;
    // The bookmark must be read while the row still exists, so the selection is cleaned before the
    // row is deleted.
    grid->removeSelBookmark(rs->bookmark());
    rs->deleteCurrent();
    // Deleting C from A, B, C runs past the end here, and the next step goes back to B. When the
    // last remaining row goes, the cursor stays at the end.
    rs->moveNext();
    if (rs->eof() && rs->recordCount() > 0)
        rs->moveLast();
    // The model has to drop the row before the grid is pointed at the new current one, or the two
    // would disagree on row numbers.
    grid->gridModel()->reload();
    grid->followRecordset();
}

// The checks run from silent to visible: an unknown kind or a protected record ends without a
// message, then comes the right, then the question. Only a confirmed Yes reaches the database, and
// the row leaves the grid only after the database reports the delete. The caller must have the
// cursor on the row of key, since DropCurrentRow removes the current row whatever its key is.
bool DeleteListRow(ListGrid* grid, const QString& kind, long key, const QString& title)
{
    const RecordDeleteRule* rule = RecordDeleteRuleFor(kind);
    if (!rule || IsProtectedRecord(kind, key))
        return false;
    if (!CheckAreaRight(rule->rightKind, RightAction::Change))
        return false;
    if (MsgBox(QStringLiteral("Are you sure you want to delete this record?"),
               Vb::YesNo | Vb::Question | Vb::DefaultButton2, QStringLiteral("Delete ") + title, 1000)
        != Vb::Yes)
        return false;
    const DeleteResult result = DeleteRecord(SharedDb(), kind, key);
    switch (result.status) {
    case DeleteStatus::Deleted:
        DropCurrentRow(grid);
        grid->setFocus();
        return true;
    case DeleteStatus::InUse:
        MsgBox(result.message);
        return false;
    case DeleteStatus::Failed:
        // Errors held by the connection are shown in their own box; the result's text serves when
        // the connection recorded none.
        if (SharedDb().errors().isEmpty())
            ShowErrorBox(result.message);
        else
            ShowDbErrors();
        return false;
    // Neither is expected after the checks at the top, so both just report that nothing was
    // deleted.
    case DeleteStatus::Protected:
    case DeleteStatus::UnknownKind:
        break;
    }
    return false;
}

OpenRequest KindTemplateDesignerRequest(const QString& kind)
{
    OpenRequest r;
    r.kind = OpenerKind::TemplateDesigner;
    r.key = 0;
    r.presets.insert(QString::fromLatin1(Preset::DocumentKind), kind);
    r.presets.insert(QString::fromLatin1(Preset::StoredTemplateFile), true);
    return r;
}
