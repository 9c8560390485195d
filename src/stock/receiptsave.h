#pragma once
// The save of a receipt of goods over a connection: the number and numeric-box checks, then in
// one transaction the number claimed (new receipts), the Receiver row, the lines rewritten in
// grid order over those stored under the previous number, the purchase order's vendor payments
// moved onto the receipt when the user agreed, and the cost and prices of every item received
// (UpdateProductCosts).
//
// It reads the window's header and line recordsets and changes neither (AddMissingItems, run
// by the window before write(), fills item keys): a save that fails leaves the window's edits
// as they were, and a retry writes once.
//
// Does not: ask questions, show messages or reload the window (the window does, with what the
// checks and write() return).
#include "core/shareddb.h"
#include "sales/salessave.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Recordset;

struct ReceiptSaveRequest {
    Recordset* header = nullptr; // the window's Receiver row (select *)
    Recordset* lines = nullptr;  // the window's lines (ReceiptLineQuery's columns)
    bool isNew = false;
    long key = 0;                 // the stored receipt's ReceiverKey
    QString loadedNumber;         // the number its stored lines are under
    bool untouchedNumber = false; // a new receipt's proposal left as it was
    bool movePayments = false;    // the user agreed to move the purchase order's payments
    long userKey = 0;
};

struct ReceiptSaveResult {
    bool saved = false;
    std::optional<SaveRefusal> refusal; // a number taken, found while writing
    long key = 0;
    QString number;
    QStringList marginItems; // items whose sales price a margin of 100 or more kept
};

// One line of the cost update: the item, its receipt (list) price.
struct ReceiptCostLine {
    long productKey = 0;
    QVariant receivPrice;
};

// Updates each received item: YourCost the average landed cost of its receipt lines (Transfer 0,
// Status below 2 or empty, Costs not empty or 0), ListPrice the line's receipt price,
// PrefVendorKey the vendor, SalesPrice by its MethodSales. A line without a receipt price (empty
// or 0), or whose item is not stored, changes nothing. Names of items a margin of 100 or more
// kept at their sales price go to *marginItems. False on a database error (in db.errors()).
bool UpdateProductCosts(const QList<ReceiptCostLine>& lines, long vendor, Connection& db,
                        QStringList* marginItems = nullptr);
// The message naming the items a margin kept at their sales price.
QString MarginItemsMessage(const QStringList& items);

class ReceiptSave {
public:
    explicit ReceiptSave(Connection& db = SharedDb());

    static SaveRefusal duplicateRefusal();
    // Steps before anything is written: a number, not "m" or "t" (the work-order and transfer
    // rows' marks), unique in Receiver (a new receipt's untouched proposal is left to the
    // claim), numeric boxes. Database errors raise AppError.
    std::optional<SaveRefusal> check(const QString& number, bool isNew, long key, bool untouchedNumber,
                                     const QList<SaveNumericBox>& boxes) const;
    // The vendor payments of the purchase order poKey; nothing when it is not above 0 or has none.
    std::optional<OrderPayments> orderPayments(const QVariant& poKey, const QVariant& poNumber) const;
    static QString paymentsQuestion(const OrderPayments& payments, const QString& receiptNumber);

    // Writes the receipt in one transaction. False with a refusal for a number taken; false
    // without one on a database error (in the connection's errors), everything rolled back.
    ReceiptSaveResult write(const ReceiptSaveRequest& request);

private:
    Connection& db_;
};
