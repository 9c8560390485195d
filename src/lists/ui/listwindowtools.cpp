#include "listwindowtools.h"

#include "find.h"
#include "listgrid.h"
#include "core/base/presenter.h"
#include "core/data/recordset.h"
#include "core/ui/mainwindowinterface.h"
#include "lists/listsearch.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>

QObject* MainFormEntry(const QString& name)
{
    // An empty name would match any entry.
    if (!MainForm || name.isEmpty())
        return nullptr;
    if (auto* a = MainForm->findChild<QAction*>(name))
        return a;
    return MainForm->findChild<QMenu*>(name);
}

QAction* MainFormAction(const QString& name) { return qobject_cast<QAction*>(MainFormEntry(name)); }

QMenu* MainFormMenu(const QString& name) { return qobject_cast<QMenu*>(MainFormEntry(name)); }

void SetButtonColour(QPushButton* button, const QColor& colour)
{
    QPalette p = button->palette();
    p.setColor(QPalette::Button, colour);
    button->setPalette(p);
    button->setAutoFillBackground(true);
}

void FindInList(ListGrid* grid, Recordset* rs, bool backToCurrent)
{
    Find& find = Find::Default();
    find.Show();
    if (!find.mbFind || find.mbSearch.trimmed().isEmpty() || !rs)
        return;
    const bool onRow = !rs->bof() && !rs->eof();
    const Bookmark current = onRow ? rs->bookmark() : -1;
    const ListSearchResult r = SearchList(*rs, find.mbSearch);
    if (r.startRow < 0)
        return;
    if (!r.found && backToCurrent && onRow)
        rs->setBookmark(current);
    grid->followRecordset();
    if (!r.found)
        MsgBox(QStringLiteral("No match found"));
}
