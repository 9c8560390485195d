#pragma once
// What the fixed document and payment layouts read, by kind: the header row, the party and own
// company, the lines or applications, an item's comment and the paid amount. Every key and
// number is bound, so a number holding an apostrophe or "%" finds its own rows only.
//
// Kinds: the documents "Order" (SOrder), "Invoice", "POrder", "Receiver" and the payments
// "Payment", "PaymentVen". A query the database refuses throws AppError with its error.
// Does not: lay anything out, or check that a party or document exists (an empty row set says so).
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class Connection;
class Recordset;

struct FixedDocumentKind {
    QString kind;
    QString table;       // the header table
    QString keyField;    // its key
    QString numberField; // its number
    QString partyField;  // the party key in the header
    QString paidView;    // one row per document with its applied payments in Paid; "" for payments
    bool vendor = false;        // the party is a Vendor row
    bool payment = false;       // "Payment", "PaymentVen"
    bool receipt = false;       // "Receiver"
    bool purchaseOrder = false; // "POrder"
    bool numberOnly = false;    // number, captions and values only: no party, no lines
    bool serialized() const { return !payment && !purchaseOrder; } // reads the header's Serialized
};

// The kind's entry; nullopt for a kind without a document or payment layout.
std::optional<FixedDocumentKind> FixedDocumentKindOf(const QString& kind);
// The template preview's kinds: those above and "SaleReceipt" (numberOnly).
std::optional<FixedDocumentKind> TemplatePreviewDocumentKindOf(const QString& kind);

class DocumentQuery {
public:
    DocumentQuery(Connection& db, const FixedDocumentKind& kind);
    const FixedDocumentKind& kind() const { return kind_; }
    Connection& db() const { return db_; }

    // "select *" of the header table for the key.
    std::unique_ptr<Recordset> headerRow(long key) const;
    // Paid of the kind's paid view for the document key (documents only).
    std::unique_ptr<Recordset> paidRow(long key) const;
    // The party of a header's party key: number (CustomNomer for every kind), CompanyName,
    // BillingAddress1 to 4, Phone1 and Fax; nullptr for a Null or blank key (no party).
    std::unique_ptr<Recordset> partyRow(const QVariant& partyKey) const;
    // CompanyName, BillingAddress1 to 4, Phone1 of the own company.
    std::unique_ptr<Recordset> companyRow() const;
    // The lines of the document numbered so, in their order: ProductCode, Description,
    // DescriptionS ("" for purchase orders), Taxable, Quantity, UnitPrice, Extention (receipts:
    // the received quantity and cost).
    std::unique_ptr<Recordset> lines(const QString& number) const;
    // The applications of the payment numbered so, by PayDetKey: Payment, InvNomer, Date,
    // BalanceDue, PaidAmount, Notes.
    std::unique_ptr<Recordset> applications(const QString& number) const;
    // ProductKey, ProductCode, Comments of the items with that code.
    std::unique_ptr<Recordset> itemComment(const QVariant& productCode) const;

    // The texts of the queries above (one bound value each), for the kind.
    static QString LinesSql(const FixedDocumentKind& kind);
    static QString PartySql(const FixedDocumentKind& kind);

private:
    Connection& db_;
    FixedDocumentKind kind_;
};
