#pragma once
// "P&aste Transfer" without a screen: a stored transfer's lines appended to a work order's or
// transfer's lines. The source lines come in line-key order, so a group stays in order.
//
// Does not: pick the transfer or ask (the window does), change the open document's header, or
// recompute the totals.
#include "core/shareddb.h"

#include <QString>
#include <QVariant>
#include <memory>

class LineRecordsetModel;
class Recordset;

// The trimmed number of the document of a key; empty when there is none. Database errors raise
// AppError.
QString TransferNumberOf(long key, Connection& db = SharedDb());
// The stored lines of a number, in line-key order; none for an empty number. Database errors
// raise AppError.
std::unique_ptr<Recordset> OpenTransferLines(const QString& number, Connection& db = SharedDb());
// Copies each source line onto the current line when it is blank, else onto a line added at the
// end: item, description, tax flag, quantity and price (Null as empty or 0), item key, serial,
// location, vendor, item type, warranty and the open document's number; not the group flag or
// the amount. The number of lines copied.
int PasteTransferLines(LineRecordsetModel& lines, Recordset& source, const QVariant& number);
