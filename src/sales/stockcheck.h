#pragma once
// The stock check of a document line: warns when a line asks for more of a stocked item than
// the company has on hand (the Stock view, every location; lines not yet saved do not count),
// or, for a document whose lines keep their own locations, than lies at the line's location.
// The sales grid and the work-order grid both call it. It only warns: nothing is changed.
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
// nothing for a blank name, an unknown item, a NonStock or NonDepleting item, an item without a
// Stock row, or enough on hand. Values are bound. Database errors raise AppError.
// With location above 0 the figure compared is the item's stock at that location (received
// less issued there, as the per-location figures count it); the same items never warn.
std::optional<QString> StockShortage(const QString& fullName, const QString& quantityText, Connection& db = SharedDb(),
                                     long location = 0);
