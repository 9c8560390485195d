#pragma once
// The stock check of a document line: warns when a line asks for more of a stocked item than
// the company has on hand (the Stock view, every location; lines not yet saved do not count),
// or, for a line that has a location of its own, than lies at that location. The sales grid
// and the work-order grid both call it. It only warns: nothing is changed.
//
// Does not: show the message (the window does).
#include "core/shareddb.h"

#include <QString>
#include <optional>

// The quantity a cell asks: its number when the text is one (grouping allowed), else 1.
double AskedQuantity(const QString& cellText);
// "We have only  3 units of this product": the figure with a leading blank unless negative.
QString StockShortageMessage(double onHand);
inline const char* const StockShortageTitle = "Product is absent!";
// The warning for an item of that full name when quantityText asks for more than is on hand;
// nothing for a blank name, an unknown item, an item of a type not kept in stock (a service, a
// group), a NonStock or NonDepleting item, an item without a Stock row, or enough on hand.
// Values are bound. Database errors raise AppError.
// location is the line's own location: above 0 the figure compared is the item's stock there
// (received less issued there, as the per-location figures count it); 0 (a line with none yet)
// compares with the company's whole stock. The same items never warn.
std::optional<QString> StockShortage(const QString& fullName, const QString& quantityText, Connection& db = SharedDb(),
                                     long location = 0);
