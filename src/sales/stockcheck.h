#pragma once
// The stock check of a document line: warns when a line asks for more of a stocked item than
// the company has on hand (the Stock view, every location; lines not yet saved do not count),
// or, for a line checked at a location (where it is stored), than lies there. The sales grid
// and the work-order grid both call it. It only warns: nothing is changed.
//
// A document opened from the database has taken its stored lines' stock already: a stored line
// may take what lies there now plus what the document held of that item there (HeldStock).
//
// Does not: show the message (the window does), or count the other lines of the window.
#include "core/shareddb.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

// The quantity a cell asks: its number when the text is one (grouping allowed), else 1.
double AskedQuantity(const QString& cellText);
// "We have only  3 units of this product": the figure with a leading blank unless negative.
QString StockShortageMessage(double onHand);
inline const char* const StockShortageTitle = "Product is absent!";
// What a stored document held of each item when it was read: the quantities of its stored
// lines that the stock figures count as gone (lines of status below 2 or empty), per location
// and in the whole company as the Stock view counts it (sales lines and a work order's
// components; a transfer's lines move stock between locations and take none from the company).
class HeldStock {
public:
    HeldStock() = default; // holds nothing: a new document
    // The lines stored under number in InvoiceDetail (invoices, sales receipts, work orders,
    // transfers). Orders and estimates take no stock: their windows keep an empty one. Database
    // errors raise AppError.
    static HeldStock Read(const QString& number, Connection& db = SharedDb());
    // What was held of the item at location; location 0: in the whole company.
    double of(long item, long location) const;

private:
    QHash<QPair<long, long>, double> atLocation_;
    QHash<long, double> inCompany_;
};

// The location whose stock a sales line is checked against (StockShortage's location): where
// the save stores the line (SalesLineLocation: the header's location, or the line's own where the
// lines keep locations; 1 where that is blank), or 0, the company's whole stock, while the
// company keeps no more than one location (inactive ones count: stock may lie there). type, own and itemLocation are the line's item type, its own location
// and the header's switch; headerLocation and locationBlank the header's location and whether its
// box shows none. Database errors raise AppError.
long SalesStockLocation(long type, const QVariant& own, bool itemLocation, const QVariant& headerLocation,
                        bool locationBlank, Connection& db = SharedDb());

// The warning for the item of a line when quantityText asks for more than is on hand. The item
// is the line's key when it has one (itemKey above 0), else the item its text names as typed
// (OpenTypedItem: code, name, full name). Nothing for a blank text, an unknown item, an item of a
// type not kept in stock (a service, a group), a NonStock or NonDepleting item, an item without a
// Stock row, or enough on hand. Values are bound. Database errors raise AppError.
// location is where the line takes its stock from: above 0 the figure compared is the item's
// stock there (received less issued there, as the per-location figures count it); 0 (a line with
// none yet) compares with the company's whole stock. The same items never warn.
// held, for a stored line of a document opened from the database: the line may take what lies
// there plus what the document held of the item there; asking no more than the document held
// never warns, asking more than that sum warns with the sum. Null for a new line (and a new
// document): only what lies there counts.
std::optional<QString> StockShortage(const QString& itemText, const QString& quantityText, Connection& db = SharedDb(),
                                     long location = 0, const HeldStock* held = nullptr, long itemKey = 0);
