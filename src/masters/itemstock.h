#pragma once
// The item window's stock figures: the on-hand figure of the item (from the Stock view and
// the item's NonStock and NonDepleting marks) and the quantities per location.
//
// Quantities are doubles: a figure within StockTolerance of 0 counts as 0, so that receipts
// of 0.1 and 0.2 less an issue of 0.3 give 0, not a stray remainder. A database failure raises
// its first error as an AppError.
//
// Does not: apply the marks to the per-location figures (they are what the lines say), or
// follow the item list's On_Hand rule (the Stock view's column), which differs for NonStock.
#include "core/data/connection.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class Recordset;

constexpr double StockTolerance = 1e-9;

struct ItemOnHand {
    double quantity = 0; // what the figure shows
    bool negative = false; // received less issued below 0, marks not applied: shown in red
    QString text = QStringLiteral("0"); // "#0.####"
};

// The figure from the received and issued sums (Null or blank counts 0): 0 for a NonStock
// item; received only for a NonDepleting one; else received less issued.
ItemOnHand ItemOnHandFigure(const QVariant& received, const QVariant& issued, bool nonStock, bool nonDepleting);
// The figure of the item's row of the Stock view; nullopt when the view has no row for it.
std::optional<ItemOnHand> ReadItemOnHand(Connection& db, long itemKey, bool nonStock, bool nonDepleting);

// The quantities of an item per location (PKey, FullName, On_Hand), ordered by the location's
// full name: received less issued over the lines of status below 2 or empty, transfer and
// work-order rows at their own locations; locations whose figure counts as 0 are left out.
// One text for both engines; the item key is bound twice.
QString LocationStockQuery();
std::unique_ptr<Recordset> OpenLocationStock(Connection& db, long itemKey);
