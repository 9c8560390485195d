#pragma once
// The four kinds of sales document the Invoice window edits, as data: the tables, the numbering,
// the captions and the paid-amount view of each, and the queries the window opens. Every value
// placed into the queries is bound.
//
// Does not: open the recordsets (the window does), or claim a number (the save does).
#include "core/shareddb.h"

#include <QList>
#include <QString>
#include <optional>

struct SalesDocumentKind {
    QString regim;        // pbRegim: "Invoice", "SaleReceipt", "Order", "Estimate"
    QString headerTable;  // Invoice, SOrder, Estimate
    QString lineTable;    // InvoiceDetail, OrderDetail, EstimateDetail
    int txnType = -1;     // Invoice.TxnType written; -1 for none
    QString caption;      // the window's caption
    QString title;        // the title label lblCaption; empty keeps its design caption
    QString numberLabel;  // lblLabels(1)
    QString paidView;     // the view of the paid amount; empty for none
    int helpContext = 0;
    QString paidWord;     // "This <word> was already paid"
    long backColor = -1;  // &H00BBGGRR of the window's background; -1 for the default
};

// The four kinds, in the order above.
const QList<SalesDocumentKind>& SalesDocumentKinds();
// The kind of a pbRegim; nullptr for any other text.
const SalesDocumentKind* SalesKindOf(const QString& regim);

// The number shown on a new document: the kind's next number (it writes nothing). Database
// errors raise AppError.
QString NextSalesNumber(const SalesDocumentKind& kind, Connection& db = SharedDb());

// The placeholder numbers that select no line: a stored header without a number, and a new
// document before its first save.
inline const char* const EmptyNumberPlaceholder = "novayanakladnay";
inline const char* const NewNumberPlaceholder = "novayanakladnaya";

// A document key as the opener gives it (pbInvKey, a text): a whole number, or none for any
// other text (which opens no row).
std::optional<long> ParseDocumentKey(const QString& text);

// The header row by key (one bound value).
QString SalesHeaderQuery(const SalesDocumentKind& kind);
// The lines of a document number, in line-key order, with the location's and vendor's names
// (one bound value): the 19 line columns in the window's order.
QString SalesLineQuery(const SalesDocumentKind& kind);
// The paid amount of a document (column Paid; one bound key); empty for a kind without one.
QString SalesPaidQuery(const SalesDocumentKind& kind);
// What was sold under a sales order (column Received; one bound key): the totals of the open
// invoices and sales receipts whose OrdKey names it. Work orders keep another kind of key in
// OrdKey and are left out.
QString SalesOrderSoldQuery();
// The customer's company name and ID (CompanyName, CustomNomer; one bound key).
QString SalesCustomerQuery();
