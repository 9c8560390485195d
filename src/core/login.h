#pragma once
// The logic of the logins: password digests, the check of a typed name and password against a
// database, and the stored SQL Server (PostgreSQL) login. The login windows are in
// core/ui/logindialogs.h.
#include "userrights.h"

#include <QString>

class Connection;

// ---------------------------------------------------------------------------------------------
// Password digests: Argon2id strings "$argon2id$..." (salt and parameters inside, at most 128
// characters). A stored value without that prefix is an older plain password.

// The digest of a password; empty only when the system runs out of memory.
QString PasswordDigest(const QString& password);
bool IsPasswordDigest(const QString& stored);
// Whether typed matches stored: a digest is verified, a plain value compared as it stands.
// A malformed digest matches nothing.
bool PasswordMatches(const QString& typed, const QString& stored);

// ---------------------------------------------------------------------------------------------
// Login check (the logic of frmLogin's OK)

enum class LoginOutcome { Admin, User, InvalidPassword, InvalidUserName, Failed };

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::Failed;
    UserRights rights; // of a user login
    QString error;     // of Failed: the error's description
};

// Checks a typed name and password. The administrator (name equal to adminName in any letter
// case, the name not trimmed) is compared with adminPwd as typed; anyone else with the first
// row of Users by UserKey whose UserName equals the name in any letter case, the passwords
// trimmed. A plain stored password that matched is replaced by its digest, except in source
// mode, which also never reads Users (they would be the company database's users).
// conn: the database being logged into (Users, Company). Writes nothing when the login fails.
LoginResult CheckLogin(Connection* conn, const QString& adminName, const QString& adminPwd,
                       const QString& typedName, const QString& typedPwd, bool sourceMode);

// ---------------------------------------------------------------------------------------------
// SQL Server (PostgreSQL) login

struct SqlLoginValues {
    QString database;
    QString server;
    QString userId;
    QString password; // as typed
};

// The section frmLoginSQL writes: "InventoryOld" for regim "Old", else "InventoryMain".
QString SqlLoginSection(const QString& regim);
// Writes DatabaseSQL, Server, UserID and the enciphered Password ("" for an empty password)
// to the section of the main settings file and makes the file owner-only. False with the
// error's description when the password cannot be enciphered (nothing written then) or the
// file cannot be written.
bool StoreSqlLogin(const QString& section, const SqlLoginValues& values, QString* error);
// The values stored in InventoryMain at first showing (defaults "sa", "inventory", "").
SqlLoginValues ReadSqlLoginDefaults();
