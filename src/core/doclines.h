#pragma once
// Two services of the document editors over their line recordsets: blank lines inserted at
// the current line, and the vendors from whom an item is still in stock (first in, first out).
#include "shareddb.h"

#include <QList>
#include <QString>

class Recordset;

// Inserts count blank lines before the current line (after it when after is true). The rows
// from there move count rows down, their line keys (field 0) staying in place; the blank
// lines get 0 in integer, double and Yes/No fields and Null in text fields. An empty
// recordset, or one past its last row, gets count new rows at the end, left as added.
// Afterwards the current line is the one after the blank block.
void InsertBlankLines(Recordset& lines, int count, bool after);

struct VendorStock {
    QString name;
    long vendorKey = 0;
    double remaining = 0;
};

// The item's stock per vendor: receipts of counting status in date order (no date first, then
// by line key) are used up by the sales marked for a vendor, then by the rest of the sales
// from the oldest receipt of any vendor. Vendors in the order of the vendor query, with what
// remains (0 included). Database errors raise AppError.
QList<VendorStock> VendorsWithStock(long productKey, Connection& db = SharedDb());
