#include "applyuserrights.h"

#include "core/appstate.h"
#include "core/userrights.h"

#include <QAction>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>

namespace {

// The navigation entries of List1(0) after a user login, in order, each shown when its menu
// entry is visible.
struct NavEntry {
    const char* text;
    int tab;
    const char* menu;
    const char* right; // decides when the window has no such menu entry
};
const NavEntry NavEntries[] = {
    {"Receiving", 4, "mnuListReceiving", "ReceiveList"}, {"Shipping", 8, "mnuListInvoices", "InvoiceList"},
    {"Transfers", 23, "mnuListTransfers", "TransferList"}, {"Reports", 11, "mnuListReports", "Report"},
    {"Items", 10, "mnuListProduct", "ProductList"},       {"Vendors", 2, "mnuListVendor", "VendorList"},
    {"Customers", 6, "mnuListCustomer", "CustomerList"}, {"Locations", 1, "mnuListCompany", "Company"},
};

const char* const LayoutVisibleProp = "stocklaneLayoutVisible";
const char* const LayoutItemsProp = "stocklaneLayoutItems";

// The visibility handle of a main-window entry: an action, the action of a menu, or a widget.
struct Entry {
    QAction* action = nullptr;
    QWidget* widget = nullptr;
    QObject* object() const { return action ? static_cast<QObject*>(action) : widget; }
    bool valid() const { return action || widget; }
    bool visible() const { return action ? action->isVisible() : !widget->isHidden(); }
    void setVisible(bool v) const
    {
        if (action)
            action->setVisible(v);
        else
            widget->setHidden(!v);
    }
};

Entry findEntry(QMainWindow* w, const QString& name)
{
    Entry e;
    if (auto* a = w->findChild<QAction*>(name))
        e.action = a;
    else if (auto* m = w->findChild<QMenu*>(name))
        e.action = m->menuAction();
    else if (auto* wid = w->findChild<QWidget*>(name))
        e.widget = wid;
    return e;
}

QStringList allEntryNames()
{
    QStringList names;
    for (const RightEntries& r : RightEntryTable())
        names << r.entries << r.shownWhenYes;
    for (const NavEntry& n : NavEntries)
        names << QString::fromLatin1(n.menu);
    names.removeDuplicates();
    return names;
}

// Keeps the layout's visibility of every entry (and the layout's navigation list) the first
// time rights are applied, so that an administrator login can give it back.
void snapshotLayout(QMainWindow* w, QListWidget* nav)
{
    for (const QString& name : allEntryNames()) {
        const Entry e = findEntry(w, name);
        if (e.valid() && !e.object()->property(LayoutVisibleProp).isValid())
            e.object()->setProperty(LayoutVisibleProp, e.visible());
    }
    if (nav && !nav->property(LayoutItemsProp).isValid()) {
        QVariantList items;
        for (int i = 0; i < nav->count(); ++i)
            items << QVariant(QVariantList{nav->item(i)->text(), nav->item(i)->data(Qt::UserRole)});
        nav->setProperty(LayoutItemsProp, items);
    }
}

void restoreLayout(QMainWindow* w)
{
    for (const QString& name : allEntryNames()) {
        const Entry e = findEntry(w, name);
        if (e.valid()) {
            const QVariant v = e.object()->property(LayoutVisibleProp);
            if (v.isValid())
                e.setVisible(v.toBool());
        }
    }
}

void fillNavigation(QListWidget* nav, const QList<QPair<QString, QVariant>>& items)
{
    const QVariant current = nav->currentItem() ? nav->currentItem()->data(Qt::UserRole) : QVariant();
    // Rebuilding is no choice of the user: no click may reach the main window's handlers.
    const bool blocked = nav->blockSignals(true);
    nav->clear();
    for (const auto& it : items) {
        auto* item = new QListWidgetItem(it.first, nav);
        item->setData(Qt::UserRole, it.second);
        if (current.isValid() && it.second == current)
            nav->setCurrentItem(item);
    }
    nav->blockSignals(blocked);
}

// A menu holding entries the rights show and hide goes, with them, when none of its entries
// shows; it comes back as the layout has it once one does.
void hideEmptyMenus(QMainWindow* w)
{
    const QStringList governedNames = allEntryNames();
    for (QMenu* menu : w->findChildren<QMenu*>()) {
        bool governed = false;
        bool anyShown = false;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            governed = governed || governedNames.contains(a->menu() ? a->menu()->objectName() : a->objectName());
            anyShown = anyShown || a->isVisible();
        }
        if (!governed)
            continue;
        QAction* own = menu->menuAction();
        if (!own->property(LayoutVisibleProp).isValid())
            own->setProperty(LayoutVisibleProp, own->isVisible());
        own->setVisible(own->property(LayoutVisibleProp).toBool() && anyShown);
    }
}

} // namespace

void ApplyUserRights(QMainWindow* w)
{
    if (!w)
        return;
    // Users and passwords are the administrator's alone.
    const Entry security = findEntry(w, QStringLiteral("mnuSecurity"));
    if (security.valid())
        security.setVisible(AdminMode);
    auto* nav = w->findChild<QListWidget*>(QStringLiteral("List1_0"));
    if (AdminMode) {
        // Nothing was changed yet when no user logged in before.
        restoreLayout(w);
        if (nav && nav->property(LayoutItemsProp).isValid()) {
            QList<QPair<QString, QVariant>> items;
            for (const QVariant& v : nav->property(LayoutItemsProp).toList()) {
                const QVariantList pair = v.toList();
                items.append({pair.value(0).toString(), pair.value(1)});
            }
            fillNavigation(nav, items);
        }
        hideEmptyMenus(w);
        return;
    }
    snapshotLayout(w, nav);
    restoreLayout(w);
    const UserRights& rights = CurrentUserRights();
    for (const RightEntries& r : RightEntryTable()) {
        const bool yes = rights.has(r.right);
        for (const QString& name : (yes ? r.shownWhenYes : r.entries)) {
            const Entry e = findEntry(w, name);
            if (e.valid())
                e.setVisible(yes);
        }
    }
    if (nav) {
        QList<QPair<QString, QVariant>> items;
        for (const NavEntry& n : NavEntries) {
            const Entry e = findEntry(w, QString::fromLatin1(n.menu));
            const bool shown = e.valid() ? e.visible() : rights.has(QString::fromLatin1(n.right));
            if (shown)
                items.append({QString::fromLatin1(n.text), QVariant(n.tab)});
        }
        fillNavigation(nav, items);
    }
    hideEmptyMenus(w);
}
