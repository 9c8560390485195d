/*
 * Supplies defaults for the company row, decides what password value a save stores, and writes the
 * row together with the own location's name. The default routines only set values in the
 * recordset; the database changes in the save. That save takes a copy of the row before it writes,
 * because a failed commit leaves the recordset believing its edits are stored, and the copy is
 * then used to make them pending again.
 */
#include "companyrecord.h"

#include "newrow.h"
#include "core/base/registry.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/recordset.h"
#include "core/smtppassword.h"

#include <QVector>

namespace {

const char* const MailAccountKey = "Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001";

bool blank(const QVariant& v) { return NzText(v).toString().isEmpty(); }

QVector<QVariant> rowValues(const Recordset& rs)
{
    QVector<QVariant> v;
    for (int i = 0; i < rs.fieldCount(); ++i)
        v << rs.value(i);
    return v;
}

// Puts a row's values back as pending edits, after a rollback undid what the recordset thinks
// it wrote.
void putBack(Recordset& rs, const QVector<QVariant>& values, bool wasNew)
{
    // The requery drops the recordset's belief that the row is stored. If it fails there is no row
    // to edit, so nothing is put back.
    if (!rs.requery())
        return;
    if (wasNew || rs.eof())
        rs.addNew();
    // Column 0, the key, is left out, so an existing row keeps its key and a new one does not get
    // the old attempt's.
    for (int i = 1; i < rs.fieldCount() && i < values.size(); ++i)
        rs.setValue(i, values[i]);
    rs.update();
}

} // namespace

MailAccount DefaultMailAccount()
{
    const QString key = QString::fromLatin1(MailAccountKey);
    return {ReadRegistryString(RegCurrentUser, key, QStringLiteral("SMTP Server")),
            ReadRegistryString(RegCurrentUser, key, QStringLiteral("SMTP Email Address"))};
}

void AddCompanyRow(Recordset& rs, const MailAccount& account)
{
    rs.addNew();
    // The zeros go in before the named values; afterwards they would wipe the two decimals
    // settings.
    ZeroNumbersAfterKey(rs);
    rs.setValue(QStringLiteral("CompanyNomer"), QStringLiteral("01"));
    rs.setValue(QStringLiteral("BarCode"), 2);
    rs.setValue(QStringLiteral("DataProvider"), 2);
    rs.setValue(QStringLiteral("SMTP"), account.server);
    rs.setValue(QStringLiteral("Email"), account.email);
}

void FillCompanyDefaults(Recordset& rs, const QString& versionStamp, const MailAccount& account)
{
    // A blank TaxHead marks a row that was never stamped. Once the stamp is in, later calls leave
    // the user's choice of decimals alone.
    if (blank(rs.value(QStringLiteral("TaxHead")))) {
        rs.setValue(QStringLiteral("TaxHead"), versionStamp);
        rs.setValue(QStringLiteral("BarCode"), 2);
        rs.setValue(QStringLiteral("DataProvider"), 2);
    }
    if (blank(rs.value(QStringLiteral("SMTP"))))
        rs.setValue(QStringLiteral("SMTP"), account.server);
    if (blank(rs.value(QStringLiteral("Email"))))
        rs.setValue(QStringLiteral("Email"), account.email);
}

std::optional<QString> SmtpPasswordToStore(const QString& stored, const QString& typed, bool typedChanged)
{
    // A changed box wins over whatever is stored, even when it was emptied.
    if (typedChanged)
        return ProtectSmtpPassword(typed);
    if (!stored.isEmpty() && !IsProtectedSmtpPassword(stored))
        return ProtectSmtpPassword(stored);
    return std::nullopt;
}

bool SaveCompanyRecord(Connection& db, Recordset& rs, const QString& companyName)
{
    // The copy must be taken before updateBatch, while the row still holds the pending edits.
    const QVector<QVariant> before = rowValues(rs);
    // A row counts as new when it is being added or has no key yet; putBack then adds a row
    // instead of editing the one it finds.
    const bool wasNew = rs.editMode() == EditMode::Add || !before.value(0).isValid() || before.value(0).isNull();
    Transaction tx(db);
    if (!tx.ok())
        return false;
    // The rename first: when it fails the row's edits have not been touched.
    if (!db.execute(QStringLiteral("Update Warehouse Set WarehouseName=?,FullName=? where PKey=1"),
                    {companyName, QStringLiteral("_Wrenfold")}))
        return false;
    if (!rs.updateBatch())
        return false;
    if (!tx.commit()) {
        // The commit's errors are copied first and restored after putBack, whose own database work
        // could otherwise change the list the caller is to show.
        const QList<DbError> errors = db.errors();
        putBack(rs, before, wasNew);
        db.clearErrors();
        for (const DbError& e : errors)
            db.addError(e.number, e.description);
        return false;
    }
    return true;
}
