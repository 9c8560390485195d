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
