#pragma once
// The access keys (Alt with the underlined letter) of a window as a person meets them: the
// titles of its menu bar, its buttons, check boxes, option buttons and tabs, and the captions
// that lead to a box, all reached by Alt with the letter from anywhere in the window; and within
// each menu of the bar (and each submenu) its items, reached by the letter while it is open.
// Only what is shown counts (a hidden menu or button takes no key); a disabled button does, as
// it takes its letter back when it is enabled.
// Measured from the captions shown, independently of the code that settles the letters.
#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace accesskeys_detail {

inline int keyOf(const QString& caption)
{
    const QKeySequence k = QKeySequence::mnemonic(caption);
    return k.isEmpty() ? 0 : k[0].key();
}

inline QString plain(QString caption)
{
    caption.replace(QLatin1String("&&"), QString(QChar(1)));
    caption.remove(QLatin1Char('&'));
    return caption.replace(QChar(1), QLatin1Char('&')).trimmed();
}

// Reports, under where, each key that two or more of named (caption by key) share.
inline void reportShared(const QString& where, const QMultiMap<int, QString>& named, QStringList& out)
{
    for (const int key : named.uniqueKeys())
        if (named.count(key) > 1)
            out << where + QStringLiteral(": Alt+%1 is %2").arg(QKeySequence(key).toString(), QStringList(named.values(key)).join(QStringLiteral(", ")));
}

inline void menuClashes(const QString& where, const QMenu* menu, QStringList& out)
{
    QMultiMap<int, QString> named;
    for (QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        if (const int key = keyOf(a->text()))
            named.insert(key, QLatin1Char('"') + plain(a->text()) + QLatin1Char('"'));
        if (a->menu())
            menuClashes(where + QStringLiteral(" > ") + plain(a->text()), a->menu(), out);
    }
    reportShared(where, named, out);
}

} // namespace accesskeys_detail

// The keys two commands of window share, one line each: "<window>: Alt+X is A, B" for the
// window's own keys, "<window> menu File > Backup: ..." for a menu's items.
inline QStringList AccessKeyClashes(QWidget* window)
{
    using namespace accesskeys_detail;
    QStringList out;
    const QString name = window->objectName();
    QMultiMap<int, QString> named;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (bar->window() != window)
            continue;
        for (QAction* a : bar->actions()) {
            if (!a->isVisible())
                continue;
            if (const int key = keyOf(a->text()))
                named.insert(key, QStringLiteral("menu \"") + plain(a->text()) + QLatin1Char('"'));
            if (a->menu())
                menuClashes(name + QStringLiteral(" menu ") + plain(a->text()), a->menu(), out);
        }
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && b->isVisibleTo(window))
            if (const int key = keyOf(b->text()))
                named.insert(key, b->objectName() + QStringLiteral(" \"") + plain(b->text()) + QLatin1Char('"'));
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->window() == window && l->isVisibleTo(window) && l->buddy())
            if (const int key = keyOf(l->text()))
                named.insert(key, l->objectName() + QStringLiteral(" \"") + plain(l->text()) + QLatin1Char('"'));
    for (QTabBar* t : window->findChildren<QTabBar*>())
        if (t->window() == window && t->isVisibleTo(window))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    if (const int key = keyOf(t->tabText(i)))
                        named.insert(key, QStringLiteral("tab \"") + plain(t->tabText(i)) + QLatin1Char('"'));
    reportShared(name, named, out);
    return out;
}
