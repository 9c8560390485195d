#pragma once
// The queries the template rendering opens besides the window's own: the party and company
// records of a document, and its lines. Keys and document numbers are bound, never placed
// into the text.
#include <QString>
#include <QVariantList>
#include <optional>

class Dialect;
class Recordset;

struct BoundQuery {
    QString sql;
    QVariantList binds;
};

// The column of the document number: "POrdNomer" for "POrder", "ReceiverNomer" for "Receiver",
// "PaymentNomer" for the payments, "InvNomer" for the sales and stock documents; empty for
// other kinds.
QString DocumentNumberColumn(const QString& kind);

// The party record of a document: the customer of sales documents, the vendor of purchase
// orders and receipts, the receipt line of the assembly a work order builds, the receipt lines
// of a transfer (first by key), the payer of a payment. nullopt for kinds without one and when
// the header's key column is empty.
std::optional<BoundQuery> PartyQuery(const QString& kind, const Recordset& header);

// The company record; label pages read it without Phone2.
QString CompanyQuery(bool withPhone2);

// The lines of a document by kind, in line order: every column of the line table with the
// description and serial as DescriptionS (a Null description or serial counts as empty), the
// item's comments, weight and total weight, the location, key code, vendor (purchase orders:
// customer) and bar code; receipt lines give the quantity received as Quantity and the landed
// cost as UnitPrice; payments their applied documents. The same columns, aliases and order on
// both engines.
BoundQuery DetailQuery(const QString& kind, const QString& documentNumber, const Dialect& dialect);
