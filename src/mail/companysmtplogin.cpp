/*
 * Reads one Company row into a login that starts out empty, so a failed query or an empty table
 * returns the defaults, and the credentials are filled in only when authentication is on.
 */
#include "companysmtplogin.h"

#include "core/base/values.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"
#include "core/smtppassword.h"

CompanySmtpLogin ReadCompanySmtpLogin(Connection& db)
{
    CompanySmtpLogin login;
    Recordset rs;
    // The column order matters: the values below are read by position, 0 to 2.
    const QString sql = QStringLiteral("select DefaultEmail, PaymentTerm, %1 from Company")
                            .arg(db.dialect().quoteIdentifier(QStringLiteral("Type")));
    if (!rs.open(sql, db, CursorType::Static, LockType::ReadOnly) || rs.eof())
        return login;
    login.found = true;
    const QVariant auth = rs.value(0);
    login.useAuth = auth.isValid() && !auth.isNull() && ToLong(auth) != 0;
    if (login.useAuth) {
        login.user = VariantText(NzText(rs.value(1)));
        login.password = RecoverSmtpPassword(VariantText(NzText(rs.value(2))));
    }
    return login;
}
