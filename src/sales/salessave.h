#pragma once
// The save of a sales document (invoice, sales receipt, sales order, estimate) over a
// connection: the number and numeric-box checks, then in one transaction the number claimed
// (new documents), the header row, the lines rewritten in grid order over the stored ones, and
// the payments of the sales order moved onto the invoice when the user agreed.
//
// It reads the window's header and line recordsets and changes neither (AddMissingItems, run
// by the window before write(), fills item keys): a save that fails leaves the window's edits
// as they were, and a retry writes once.
//
// Does not: ask questions, show messages or reload the window (the window does, with what the
// checks and write() return).
#include "core/shareddb.h"
#include "salesdocumentkind.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Recordset;

// A message that stops the save, and the header box to focus.
struct SaveRefusal {
    QString prompt;
    QString title; // empty: the program title
    int box = 1;
};

// A header box of the numeric check: its index, the caption of its label, its text, and whether
// its column is numeric.
struct SaveNumericBox {
    int index = 0;
    QString caption;
    QString text;
    bool numeric = false;
};

// The checks every document save makes before writing. Whether number is held by a stored
// document other than key: the last in key order of keyColumn of table where numberColumn is
// number, or any for a new document. Database errors raise AppError.
bool DocumentNumberTaken(Connection& db, const QString& table, const QString& numberColumn, const QString& keyColumn,
                         const QString& number, bool isNew, long key);
// The refusal of the first box of a numeric column whose text is not a number (a blank box holds
// none and passes); nothing when all are.
std::optional<SaveRefusal> NumericBoxRefusal(const QList<SaveNumericBox>& boxes);

// The payments of the sales order an invoice is made from.
struct OrderPayments {
    QString orderNumber;
    QStringList paymentNumbers;
};
// Whether to move the payments onto the document being saved: orderWords and documentWords name
// the two ("Order number", "Invoice number").
QString MovePaymentsQuestion(const OrderPayments& payments, const QString& orderWords, const QString& documentWords,
                             const QString& documentNumber);

// Where the save stores a line of item type type whose own location is own: as
// StoredLineLocation, over the header's location as the save writes it (1 when the location box
// shows nothing, or its key is blank or 0). The stock check asks it too, so that a line is
// checked where it will be stored.
QVariant SalesLineLocation(long type, const QVariant& own, bool itemLocation, const QVariant& headerLocation,
                           bool locationBlank);

struct SaveRequest {
    Recordset* header = nullptr; // the window's header row (select * of the kind's table)
    Recordset* lines = nullptr;  // the window's lines (the sales line query's columns)
    bool isNew = false;
    long key = 0;                 // the stored document's InvKey
    QString loadedNumber;         // the number its stored lines are under
    bool untouchedNumber = false; // a new document's proposal left as it was
    bool itemLocation = false;    // lines keep their own locations
    bool locationBlank = false;   // the location combo shows nothing
    bool calcPrice = false;
    bool movePayments = false;    // the user agreed to move the order's payments
    long userKey = 0;
};

struct SaveResult {
    bool saved = false;
    std::optional<SaveRefusal> refusal; // a duplicate number found while writing
    long key = 0;
    QString number;
};

class SalesDocumentSave {
public:
    SalesDocumentSave(const SalesDocumentKind& kind, Connection& db = SharedDb());

    // "Invoice", "Order" or "Estimate", as the messages name the kind.
    QString kindWord() const;
    // Steps before anything is written: a number, unique in the kind's table (a new document's
    // untouched proposal is left to the claim), numeric boxes. Database errors raise AppError.
    std::optional<SaveRefusal> check(const QString& number, bool isNew, long key, bool untouchedNumber,
                                     const QList<SaveNumericBox>& boxes) const;
    std::optional<SaveRefusal> duplicateRefusal() const;
    // The payments of the order whose key is ordKey (its number read by key); nothing when the
    // kind is not an invoice, ordKey is not above 0, or it has none. Errors raise AppError.
    std::optional<OrderPayments> orderPayments(const QVariant& ordKey) const;
    static QString paymentsQuestion(const OrderPayments& payments, const QString& invoiceNumber);

    // Writes the document in one transaction. False result with a refusal for a number taken
    // meanwhile; false without one on a database error (in the connection's errors), with
    // everything rolled back.
    SaveResult write(const SaveRequest& request);

private:
    QVariantList headerRow(const SaveRequest& r, const QString& number, QStringList* names) const;
    bool writeLines(const SaveRequest& r, const QString& number, long key, const QVariantList& header,
                    const QStringList& headerNames);
    bool movePayments(const SaveRequest& r, long key, const QString& number, const QVariantList& header,
                      const QStringList& headerNames);

    const SalesDocumentKind& kind_;
    Connection& db_;
};
