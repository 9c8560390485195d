/*
 * Supplies what a sales document's output needs from the database: the mail texts for a customer
 * and the stored header's keys and number, each read by one query on a bound key.
 */
#include "documentoutput.h"

#include "salesdocumentkind.h"

#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

// The number is shown only once the customer row is found: "Invoice" and "1042" give the subject
// "Invoice # 1042", or "Invoice # " without a row. The message extends the subject, so both change
// together.
DocumentMail SalesDocumentMail(const QString& kind, long customerKey, const QString& number, const QString& companyName,
                               Connection& db)
{
    auto rs = QueryOrThrow(db, QStringLiteral("select Email from Customer where CustomerKey = ?"), {qlonglong(customerKey)});
    DocumentMail mail;
    QString shown;
    if (!rs->eof()) {
        mail.to = NzText(rs->value(0)).toString();
        shown = number;
    }
    mail.subject = kind + QStringLiteral(" # ") + shown;
    mail.message = mail.subject + QStringLiteral(" from ") + companyName;
    return mail;
}

bool RendersSalesHtml(const QString& kind)
{
    return kind == QLatin1String("Invoice") || kind == QLatin1String("Order") || kind == QLatin1String("Estimate");
}

// The table name comes from the kind and is put into the text, since SQL cannot bind an
// identifier.
StoredSalesHeader ReadStoredSalesHeader(const SalesDocumentKind& kind, long key, Connection& db)
{
    auto rs = QueryOrThrow(db,
                           QStringLiteral("select Customer, TemplateKey, InvNomer from %1 where InvKey = ?")
                               .arg(kind.headerTable),
                           {qlonglong(key)});
    StoredSalesHeader h;
    if (rs->eof())
        return h;
    h.exists = true;
    h.customer = ToLong(NzZero(rs->value(0)));
    h.templateKey = ToLong(NzZero(rs->value(1)));
    h.number = NzText(rs->value(2)).toString();
    return h;
}
