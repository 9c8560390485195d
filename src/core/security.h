#pragma once
// What the Security window edits: the administrator's name and password in the Company row,
// and the Users rows with their names, passwords and rights. Everything is edited in memory
// and written by SaveSecurity in one transaction. Also the names of new users and the check
// of names before a save.
// Does not: make password digests (the window makes them with PasswordDigest of login.h), or
// check who may save (the window writes only for the administrator).
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Connection;

// A right check box of the window: Check1(index) with its caption, the Users column it edits
// and whether the window shows it.
struct SecurityRight {
    QString caption;
    QString column;
    bool shown = true;
};
// The thirty boxes, by index.
const QVector<SecurityRight>& SecurityRights();

struct SecurityUser {
    QVariant key;       // UserKey; invalid for a row added in the window
    QString name;       // UserName
    QString password;   // UserPwd: as stored, or the digest of a password typed in the window
    bool passwordChanged = false;
    QHash<QString, bool> rights; // by column, for the columns of SecurityRights() the table has
    bool changed = false;        // a stored row to be written again
};

struct SecurityData {
    bool hasCompanyRow = false;
    QVariant companyKey;
    QString companyName;
    QString adminName;
    QString adminPwd;        // as stored (blank when absent), or the digest set by Change
    int adminNameSize = 0;   // the column's size when it is a text column, else 0
    bool companyChanged = false;

    QVector<SecurityUser> users;  // in UserKey order, new rows after them
    QVector<QVariant> deletedKeys; // stored rows deleted in the window
    QStringList rightColumns;      // the columns of SecurityRights() that Users has

    // Reads the Company row (the first by key) and every Users row. False with the errors on
    // db; what was read before the failure stays.
    bool load(Connection& db);
    // A new row named NewUserName(), every right No; its index.
    int addUser();
    // Removes a row; a stored one is deleted by the save.
    void removeUser(int row);
    QStringList userNames() const;
};

// The name of a new user: "<n>User" for the first n from names.size() + 1 upward that no
// name has (letter case ignored, names trimmed).
QString NewUserName(const QStringList& names);
// The message refusing the first blank name or the first name given twice (trimmed, letter
// case ignored); empty when every name may be stored.
QString UserNameProblem(const QStringList& names);

// Writes the Company row (when changed; a missing one is added, with 0 in its numeric and
// Yes/No columns) and every pending change of the users in one transaction. False with the
// errors on db when a statement fails; nothing is written then. data is not changed.
bool SaveSecurity(Connection& db, const SecurityData& data);
