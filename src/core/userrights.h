#pragma once
// The rights of the user logged in. Rights are checked in two ways: ApplyUserRights
// (core/ui/applyuserrights.h) shows and hides the main window's entries by their object names,
// and HasRight / CheckAreaRight refuse what a hidden entry leads to when it is reached by
// another path. The administrator passes every check.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A Yes/No right column of table Users and the main window's entries (object names) it rules.
struct RightEntries {
    QString right;
    QStringList entries;      // hidden when the right is No
    QStringList shownWhenYes; // hidden in the layout, shown when the right is Yes
};
// Every right column, in the order of table Users.
const QList<RightEntries>& RightEntryTable();
// The Yes/No right columns of table Users.
const QStringList& UserRightColumns();

// The user row kept at login: key and the rights granted.
struct UserRights {
    long userKey = 0;
    QHash<QString, bool> granted; // by right column name
    bool has(const QString& right) const { return granted.value(right, false); }
};

// The rights of the user logged in (used while AdminMode is false).
const UserRights& CurrentUserRights();
void SetCurrentUserRights(const UserRights& rights);

// Whether the current login may use right; the administrator may use all, and an empty right
// name (an area without a right) is always allowed.
bool HasRight(const QString& right);
// HasRight, with "Your user rights do not allow this." shown when refused.
bool CheckRight(const QString& right);

// What a command does to the records of an area.
enum class RightAction {
    Create, // a new record or document: the area's New right
    Change, // editing or deleting a stored one: the area's List right
};
// The right an action on the records of a kind needs ("Vendor", "Invoice", "Warehouse", ...:
// the kinds of the list panes and editors); empty for the lookup lists, which have none.
QString AreaRight(const QString& kind, RightAction action);
// CheckRight(AreaRight(kind, action)).
bool CheckAreaRight(const QString& kind, RightAction action);
// The message of a refusal.
inline const char* const RightsRefusedText = "Your user rights do not allow this.";
