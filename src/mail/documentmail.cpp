/*
 * Turns a document's kind and key into the address, subject and text of a mail. A fixed table maps
 * the kind to its table and column names, one joined query fetches the number and the party's
 * email, and the wording is then built around them.
 */
#include "documentmail.h"

#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

namespace {

struct MailSource {
    const char* table;
    const char* key;
    const char* number;
    const char* party;
    const char* partyKey;
    const char* link; // the document's column holding the party key
};

const MailSource* sourceOf(const QString& kind)
{
    // PaymentVen keeps its vendor key in a column named Customer, so link cannot be derived from
    // party. The table is static because callers get a pointer into it.
    static const struct {
        const char* kind;
        MailSource source;
    } sources[] = {
        {"Invoice", {"Invoice", "InvKey", "InvNomer", "Customer", "CustomerKey", "Customer"}},
        {"Order", {"SOrder", "InvKey", "InvNomer", "Customer", "CustomerKey", "Customer"}},
        {"POrder", {"POrder", "POrdKey", "POrdNomer", "Vendor", "VendorKey", "Vendor"}},
        {"Receiver", {"Receiver", "ReceiverKey", "ReceiverNomer", "Vendor", "VendorKey", "Vendor"}},
        {"Payment", {"Payment", "PaymentKey", "PaymentNomer", "Customer", "CustomerKey", "Customer"}},
        {"PaymentVen", {"PaymentVen", "PaymentKey", "PaymentNomer", "Vendor", "VendorKey", "Customer"}},
    };
    for (const auto& s : sources)
        if (kind == QLatin1String(s.kind))
            return &s.source;
    return nullptr;
}

bool isStatement(const QString& kind) { return kind == QLatin1String("Customer") || kind == QLatin1String("Vendor"); }

} // namespace

DocumentMail LookUpDocumentMail(Connection& db, const QString& kind, long key)
{
    DocumentMail mail;
    const MailSource* s = sourceOf(kind);
    // Statement kinds have no entry in the table, so they leave here with address and number
    // empty.
    if (!s || key <= 0)
        return mail;
    // Names come from the fixed table; only the key is bound. The left join keeps a document
    // without a matching party, so its number is still found. For Order: SOrder d joined to
    // Customer p on d.Customer = p.CustomerKey, where d.InvKey is the key.
    const QString sql = QStringLiteral("SELECT d.%2 AS DocKey, d.%3 AS InvNomer, p.%5 AS PartyKey, p.CompanyName, p.Email "
                                       "FROM %1 d LEFT JOIN %4 p ON d.%6 = p.%5 WHERE d.%2 = ?")
                            .arg(QLatin1String(s->table), QLatin1String(s->key), QLatin1String(s->number),
                                 QLatin1String(s->party), QLatin1String(s->partyKey), QLatin1String(s->link));
    const std::unique_ptr<Recordset> rs = QueryOrThrow(db, sql, {qlonglong(key)});
    if (rs->eof())
        return mail;
    mail.address = VariantText(NzText(rs->value(QStringLiteral("Email"))));
    mail.number = VariantText(NzText(rs->value(QStringLiteral("InvNomer"))));
    return mail;
}

DocumentMail DocumentMailFor(Connection& db, const QString& kind, long key, const QString& companyName)
{
    DocumentMail mail = LookUpDocumentMail(db, kind, key);
    // Invoice number 12 gives the subject "Invoice # 12".
    const QString numbered = kind + QStringLiteral(" # ") + mail.number;
    mail.subject = isStatement(kind) ? QStringLiteral("Statement ") : numbered;
    mail.text = numbered + QStringLiteral(" from ") + companyName;
    return mail;
}
