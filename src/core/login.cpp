/*
 * Checks typed names and passwords against the administrator's entry and the Users table, and
 * stores the SQL Server (PostgreSQL) login in the main settings file. CheckLogin tries the
 * administrator first and then Users, and lets PasswordMatches judge both stored forms, digest or
 * plain text. A plain password that matched is rewritten as a digest; when the database refuses
 * that, an error box appears but the login stands. StoreSqlLogin works apart from this: it
 * enciphers the password, restricts the file to its owner and only then writes the values.
 */
#include "login.h"

#include "appstate.h"
#include "encryption.h"
#include "core/base/apperror.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/data/connection.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"

#include <QFile>
#include <QFileInfo>
#include <sodium.h>

// ---------------------------------------------------------------------------------------------
// Password digests

namespace {
const char* const DigestPrefix = "$argon2id$";

bool sodiumReady()
{
    // sodium_init runs once, on the first call, and its result is kept, so a failure holds for the
    // rest of the process. It returns 1 when the library was already initialised, hence the test
    // for >= 0.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

// Each call draws a new salt, so two digests of one password differ; compare through
// PasswordMatches, never with ==.
QString PasswordDigest(const QString& password)
{
    if (!sodiumReady())
        return QString();
    const QByteArray pwd = password.toUtf8();
    // crypto_pwhash_STRBYTES includes the terminating NUL, so out can be read as a C string.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pwd.constData(), static_cast<unsigned long long>(pwd.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    return QString::fromLatin1(out);
}

// Looks at the prefix only; whether the rest is well formed shows when PasswordMatches verifies
// it.
bool IsPasswordDigest(const QString& stored) { return stored.startsWith(QLatin1String(DigestPrefix)); }

bool PasswordMatches(const QString& typed, const QString& stored)
{
    // The plain form is compared exactly, with letter case counted and nothing trimmed; callers
    // trim first where they want that.
    if (!IsPasswordDigest(stored))
        return typed == stored;
    const QByteArray digest = stored.toLatin1();
    // The verifier reads a NUL-terminated text of at most crypto_pwhash_STRBYTES bytes.
    if (!sodiumReady() || digest.size() >= int(crypto_pwhash_STRBYTES) || stored.contains(QChar(0)))
        return false;
    const QByteArray pwd = typed.toUtf8();
    return crypto_pwhash_str_verify(digest.constData(), pwd.constData(), static_cast<unsigned long long>(pwd.size())) == 0;
}

// ---------------------------------------------------------------------------------------------
// Login check

namespace {

QString firstError(Connection& conn, const QString& fallback)
{
    // The fallback covers failures that left no error on the connection, such as a digest that
    // could not be made.
    return conn.errors().isEmpty() ? fallback : conn.errors().first().description;
}

// Replaces the administrator's plain password (adminPwd, as read and trimmed) by its digest.
bool replaceAdminPlain(Connection& conn, const QString& adminPwd, const QString& typed, QString* error)
{
    // The row is found by its password, since the caller passes no CompanyKey. AdminPwd is trimmed
    // for the comparison, so an adminPwd argument with outer blanks would match no row.
    auto rs = conn.query(QStringLiteral("SELECT CompanyKey, AdminPwd FROM Company ORDER BY CompanyKey"));
    if (!rs) {
        *error = firstError(conn, QStringLiteral("Company cannot be read."));
        return false;
    }
    for (; !rs->eof(); rs->moveNext()) {
        if (rs->value(QStringLiteral("AdminPwd")).toString().trimmed() != adminPwd)
            continue;
        // Only the first matching row in CompanyKey order is changed; both outcomes return from
        // here.
        const QString digest = PasswordDigest(typed);
        if (digest.isEmpty() || !conn.execute(QStringLiteral("UPDATE Company SET AdminPwd = ? WHERE CompanyKey = ?"),
                                              {digest, rs->value(QStringLiteral("CompanyKey"))})) {
            *error = firstError(conn, QStringLiteral("The password digest cannot be made."));
            return false;
        }
        return true;
    }
    // No row holds the password, so there is nothing to replace, and that counts as success.
    return true;
}

UserRights readRights(const Recordset& rs)
{
    UserRights r;
    r.userKey = rs.value(QStringLiteral("UserKey")).toLongLong();
    // A column that the row lacks gets no entry in granted; NULL and 0 are entered as false, other
    // numbers such as 1 or -1 as true.
    for (const QString& col : UserRightColumns()) {
        const int i = rs.fieldIndex(col);
        if (i >= 0) {
            const QVariant v = rs.value(i);
            r.granted.insert(col, !v.isNull() && v.toDouble() != 0);
        }
    }
    return r;
}

} // namespace

LoginResult CheckLogin(Connection* conn, const QString& adminName, const QString& adminPwd,
                       const QString& typedName, const QString& typedPwd, bool sourceMode)
{
    LoginResult res;
    // Tested before Users, so a user row with the administrator's name is not consulted, even
    // after a wrong password.
    if (typedName.toUpper() == adminName.toUpper()) {
        if (!PasswordMatches(typedPwd, adminPwd)) {
            res.outcome = LoginOutcome::InvalidPassword;
            return res;
        }
        res.outcome = LoginOutcome::Admin;
        QString error;
        // A plain password should not stay on disk once it was typed right.
        if (!sourceMode && conn && !IsPasswordDigest(adminPwd) && !replaceAdminPlain(*conn, adminPwd, typedPwd, &error))
            ShowErrorBox(error);
        return res;
    }
    // In source mode or without a database only the administrator can log in.
    if (sourceMode || !conn) {
        res.outcome = LoginOutcome::InvalidUserName;
        return res;
    }
    try {
        auto rs = conn->query(QStringLiteral("SELECT * FROM Users WHERE ") + conn->dialect().textEquals(QStringLiteral("UserName")) +
                                  QStringLiteral(" ORDER BY UserKey"),
                              {typedName});
        // A null result is a database error and must not pass for an unknown name, which shows as
        // an open result without rows.
        if (!rs) {
            res.outcome = LoginOutcome::Failed;
            res.error = firstError(*conn, QStringLiteral("Users cannot be read."));
            return res;
        }
        if (rs->eof()) {
            res.outcome = LoginOutcome::InvalidUserName;
            return res;
        }
        const QString stored = rs->value(QStringLiteral("UserPwd")).toString().trimmed();
        if (!PasswordMatches(typedPwd.trimmed(), stored)) {
            res.outcome = LoginOutcome::InvalidPassword;
            return res;
        }
        res.outcome = LoginOutcome::User;
        res.rights = readRights(*rs);
        // The digest is made from the trimmed text, the form compared above. Digesting the
        // untrimmed text would make the next login fail whenever blanks had been typed around the
        // password.
        if (!IsPasswordDigest(stored)) {
            const QString digest = PasswordDigest(typedPwd.trimmed());
            if (digest.isEmpty() || !conn->execute(QStringLiteral("UPDATE Users SET UserPwd = ? WHERE UserKey = ?"),
                                                   {digest, QVariant(qlonglong(res.rights.userKey))}))
                ShowErrorBox(firstError(*conn, QStringLiteral("The password digest cannot be made.")));
        }
    } catch (const AppError& e) {
        // Replaces an outcome already set, so an AppError thrown after the password matched still
        // yields Failed.
        res.outcome = LoginOutcome::Failed;
        res.error = e.description();
    }
    return res;
}

// ---------------------------------------------------------------------------------------------
// SQL Server (PostgreSQL) login

QString SqlLoginSection(const QString& regim)
{
    // The comparison is exact, so "old" also gives InventoryMain.
    return regim == QLatin1String("Old") ? QStringLiteral("InventoryOld") : QStringLiteral("InventoryMain");
}

bool StoreSqlLogin(const QString& section, const SqlLoginValues& values, QString* error)
{
    // Enciphering comes first, so that its failure leaves even the file's permissions untouched.
    // error is written without a null test and must point to a string.
    QString cipher;
    if (!values.password.isEmpty()) {
        try {
            cipher = EncryptText(values.password, CipherSettingsKey());
        } catch (const AppError& e) {
            *error = e.description();
            return false;
        }
    }
    const QString path = MainIniPath();
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The cipher alone protects nothing: the file holding it must be readable by its owner only.
    // A new file is made owner-only before anything is written; a replaced one keeps that.
    const QString cannot = QStringLiteral("The settings file cannot be written: ");
    if (!QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(ownerOnly)) {
            *error = cannot + path + QStringLiteral(": ") + f.errorString();
            return false;
        }
    } else if (QFile f(path); !f.setPermissions(ownerOnly)) {
        *error = cannot + path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    IniFile ini = IniFile::load(path);
    // The && chain stops at the first refused value, and the save comes after it, so a refusal
    // does not store part of a login.
    const bool set = ini.setValue(section, QStringLiteral("DatabaseSQL"), values.database)
        && ini.setValue(section, QStringLiteral("Server"), values.server)
        && ini.setValue(section, QStringLiteral("UserID"), values.userId)
        && ini.setValue(section, QStringLiteral("Password"), cipher);
    if (!set) {
        *error = QStringLiteral("A value cannot be stored in the settings file.");
        return false;
    }
    if (QString why; !ini.save(path, &why)) {
        *error = cannot + why;
        return false;
    }
    // Set again after the save, so that the owner-only mode holds even if saving put a new file in
    // place.
    QFile::setPermissions(path, ownerOnly);
    return true;
}

SqlLoginValues ReadSqlLoginDefaults()
{
    const QString path = MainIniPath();
    const QString section = QStringLiteral("InventoryMain");
    // The password is not read and stays empty. InventoryOld is not consulted either, even when a
    // login was stored there.
    SqlLoginValues v;
    v.userId = ReadIniString(path, section, QStringLiteral("UserID"), QStringLiteral("sa"));
    v.database = ReadIniString(path, section, QStringLiteral("DatabaseSQL"), QStringLiteral("inventory"));
    v.server = ReadIniString(path, section, QStringLiteral("Server"), QString());
    return v;
}
