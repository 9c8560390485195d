#pragma once
// The editors the list windows open, as requests to the openers registry (core/ui/openers.h):
// a master list kind's editor (customers, vendors, items, locations and the lookup lists; the
// own location's is the company window) and a document kind's editor. Every request presets
// no party (-1).
#include "core/ui/openers.h"

#include <optional>

// The editor of a master kind ("Customer", ..., "PaymentMethod") for key, or for a new record;
// itemType (1 or more) presets a new item's type. nullopt for "ProductW" and unknown kinds.
std::optional<OpenRequest> MasterEditorRequest(const QString& regim, long key, bool isNew, long itemType = -1);

// The editor of a document kind: "Invoice", "SaleReceipt", "Order", "Estimate" (the sales
// document editor), "Receiver" (its number preset: the row's, or the new-receipt mark),
// "WorkOrder" and "Transfer" (manufacture: building an assembly). nullopt for the kinds that
// have no editor (purchase orders, adjustments, payments).
std::optional<OpenRequest> DocumentEditorRequest(const QString& regim, long key, const QString& number, bool isNew,
                                                 bool manufacture = false);

// The number the receipt editor takes as the mark of a new receipt.
inline constexpr const char* NewReceiptMark = "wqmsjthvdyjgzrrls";

class Connection;
class Recordset;

// The balance box of a master list's current row (rs stands on it): items ("ProductW" too)
// with their stock and description in its labels, customers in mode "Customer", vendors in
// "PaymentVen". nullopt for other kinds or a key below 1.
std::optional<OpenRequest> MasterBalanceRequest(const QString& regim, const Recordset& rs);
// The balance box of a document's customer or vendor (lists/documentlist.h, DocumentBalanceOf);
// nullopt for kinds without a party or a document without one.
std::optional<OpenRequest> DocumentBalanceRequest(Connection& db, const QString& regim, long documentKey);

// A stored document printed (print) or previewed by its editor loaded unseen: invoices and
// sales orders (OpenerKind::SalesDocumentOutput), receipts of goods (ReceiptOutput). nullopt for
// the other kinds, which have none.
std::optional<OpenRequest> DocumentOutputRequest(const QString& regim, long key, bool print);
