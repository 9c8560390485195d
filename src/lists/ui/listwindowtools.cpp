#include "listwindowtools.h"

#include "find.h"
#include "listgrid.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/data/recordset.h"
#include "core/settings.h"
#include "core/ui/mainwindowinterface.h"
#include "lists/listsearch.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <cmath>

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

void NotAvailable(const QString& what) { MsgBox(what + QStringLiteral(" is not available yet.")); }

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

void ReleaseListRecordset(ListGrid* grid, std::unique_ptr<Recordset>& rs)
{
    grid->setRecordset(nullptr, {});
    if (rs && rs->isOpen())
        rs->close();
    rs.reset();
}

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
