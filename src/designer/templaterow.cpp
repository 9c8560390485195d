/*
 * Reads, updates and adds rows of the Template table, keeping nothing between calls. The caller
 * holds on to the text that ReadTemplateRow returned and hands it back to SaveTemplateRow as
 * expected, which is how another user's save is noticed. In both writing functions a refusal by
 * the database goes through failed(), which turns the errors on the connection into the message of
 * the result.
 */
#include "templaterow.h"

#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"

namespace {

QString textOf(const QVariant& v) { return v.isNull() || !v.isValid() ? QString() : v.toString(); }

// Falls back to a fixed sentence when the connection lists no errors, so a Failed result always
// has something to show.
TemplateSaveResult failed(Connection& db)
{
    TemplateSaveResult r;
    r.status = TemplateSaveStatus::Failed;
    r.message = ConnectionErrorsText(&db).trimmed();
    if (r.message.isEmpty())
        r.message = QStringLiteral("The template could not be saved.");
    return r;
}

} // namespace

TemplateRowText ReadTemplateRow(Connection& db, long key)
{
    TemplateRowText row;
    const auto rs = db.query(QStringLiteral("select TemplateName, TemplatePrint from Template where PKey=?"), {qlonglong(key)});
    if (!rs || rs->eof())
        return row;
    row.found = true;
    row.name = textOf(rs->value(QStringLiteral("TemplateName")));
    row.text = textOf(rs->value(QStringLiteral("TemplatePrint")));
    return row;
}

TemplateSaveResult SaveTemplateRow(Connection& db, long key, const QString& expected, const QString& text)
{
    Transaction tx(db);
    // The lock comes before the read: otherwise another user could save between the comparison and
    // the update, and that save would be overwritten.
    if (!tx.ok() || !db.execute(db.dialect().lockTableStatement(QStringLiteral("Template"), QStringLiteral("PKey"))))
        return failed(db);
    const auto rs = db.query(QStringLiteral("select TemplatePrint from Template where PKey=?"), {qlonglong(key)});
    if (!rs)
        return failed(db);
    TemplateSaveResult r;
    r.key = key;
    if (rs->eof()) {
        r.status = TemplateSaveStatus::NoRow;
        r.message = QStringLiteral("The template cannot be saved: it is no longer in the database.");
        return r;
    }
    // The text column compares without letter case in the database: compare here, exactly.
    if (textOf(rs->value(QStringLiteral("TemplatePrint"))) != expected) {
        r.status = TemplateSaveStatus::ChangedMeanwhile;
        r.message = QStringLiteral("The template cannot be saved: another user has saved it since it was opened here. "
                                   "Close the designer and open the template again.");
        return r;
    }
    // The commit is tried only after a successful update, and its failure is reported too, so
    // Saved means committed.
    if (!db.execute(QStringLiteral("update Template set TemplatePrint=? where PKey=?"), {text, qlonglong(key)}) || !tx.commit())
        return failed(db);
    r.status = TemplateSaveStatus::Saved;
    return r;
}

TemplateSaveResult AddTemplateRow(Connection& db, const QString& formName, const QString& text)
{
    const QVariant key = db.insertReturningKey(QStringLiteral("insert into Template (FormName, TemplatePrint) values (?, ?)"),
                                               {formName, text}, QStringLiteral("PKey"));
    // An invalid key is how a failed insert shows.
    if (!key.isValid())
        return failed(db);
    TemplateSaveResult r;
    r.status = TemplateSaveStatus::Saved;
    r.key = long(key.toLongLong());
    return r;
}
