#pragma once
// What choosing a customer writes into a sales document's header: the bill-to and ship-to lines
// composed from the customer record, the discount percent, the salesperson, the terms and,
// under the kind's rule, the customer's comments; and the customer found by its ID.
//
// Does not: open the picker or write the header (the window does).
#include "core/shareddb.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

// Address line 4: the line, ", " and the city; the ", " only when neither is blank.
QString AddressLineWithCity(const QString& line, const QString& city);
// Address line 5: state, " ", country, " ", postal code (both blanks always).
QString AddressStateLine(const QString& state, const QString& country, const QString& postalCode);

struct CustomerChoice {
    QList<QPair<QString, QVariant>> header; // field, value in the order written
    QString number;                         // CustomNomer for the ID box
    bool hold = false;                      // the customer is inactive: warn, go on
};
// The header values of the customer of a key for a document of kind regim. Nothing when the key
// names no customer. Database errors raise AppError.
std::optional<CustomerChoice> ChooseSalesCustomer(long key, const QString& regim, Connection& db = SharedDb());

struct CustomerById {
    long key = -1;           // -1: no customer has the ID
    QString companyName;     // " " when none
    QString shipTo[4];       // ShipTo1..ShipTo4; " " when none
    QString salesperson;
    bool found = false;
};
// The customer whose CustomNomer is the trimmed id (bound). Database errors raise AppError.
CustomerById FindCustomerById(const QString& id, Connection& db = SharedDb());
