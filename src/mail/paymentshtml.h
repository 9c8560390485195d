#pragma once
// The HTML page of payments received from customers ("Payment") or made to vendors
// ("PaymentVen"): per payment one table with the company block, the party with the kind of
// payment and the amount paid, the reference, the documents the payment was applied to and the
// total and deposit, with the captions, fonts and switches of the kind's print-option section.
//
// Keys and payment numbers are bound. Throws AppError "<kind> <key> was not found." when a key
// has no payment, or the database's error.
// Does not: render other kinds (an empty text), or write the page.
#include <QString>
#include <QVector>

class Connection;

// The page of the payments of keys, in their order: the frame alone for no keys.
QString PaymentsHtml(Connection& db, const QString& kind, const QVector<long>& keys);
