#pragma once
// The rules of the customer and vendor editor (CustDet): which table a kind edits, the checks
// of its save, the full name of a record and of a job or sub-vendor ("Parent:Name"), and the
// columns the save writes. Customers and vendors share one layout; only the table, the key and
// the name column differ.
//
// Names compare without regard to letter case, bound, on both engines. A record cannot be put
// under itself or under one of its own jobs (sub-vendors): the parent chain must not reach it.
// Does not: touch the type, template or job columns, which the window binds.
#include "chainreaches.h"
#include "numberboxes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Recordset;

struct PartyTable {
    QString regim;      // "Customer" or "Vendor"
    QString table;      // Customer, Vendor
    QString keyColumn;  // CustomerKey, VendorKey
    QString nameColumn; // CustomNomer, VendorNomer
    Chain chain = Chain::Customer;
};

// The table of a kind, "Customer" or "Vendor" in any letter case; AppError 5 for another kind.
PartyTable PartyTableOf(const QString& regim);

// The entries of the job status combo, for the numbers 1 to 6 in order ("None" .. "Not awarded").
const QStringList& JobStatusNames();

// "Parent:Name" for a job, else the name; the name is trimmed, the parent's full name is not.
QString PartyFullName(bool job, const QString& parentFullName, const QString& name);

struct PartySaveInput {
    long key = -1;        // the record's key; 0 or less for a new one
    QString name;         // the name box as typed
    bool job = false;     // "Job" ticked
    QString parentText;   // the parent box: the parent's full name
    long parentKey = 0;   // the parent's key (Parent)
    QList<NumberBoxText> numbers; // the discount and the credit limit
};

struct PartySaveCheck {
    QString message;  // empty when the save may go on
    QString title;    // the message's title; empty for the program title
    QString focus;    // "name", "parent" or the field of a number box
    QString fullName; // the record's full name when the check passed
    bool ok() const { return message.isEmpty(); }
};

// The checks of a save, in order: a blank name, a job without a parent, a number box that is
// no number, a parent that is the record or one of its descendants, a full name another row
// has (any row for a new record). Database failures raise the connection's first error as an
// AppError.
PartySaveCheck CheckPartySave(Connection& db, const PartyTable& table, const PartySaveInput& in);

// The key of a row other than `key` whose full name is `fullName` (letter case aside); 0 for none.
long OtherPartyWithFullName(Connection& db, const PartyTable& table, const QString& fullName, long key);

struct PartyRowWrite {
    QString fullName;
    bool job = false;
    long parentKey = 0;
    long userKey = 0;
    QDateTime now;
};
// Writes FullName, Sublevel (1 for a job, else 0), Parent (the key as text for a job, else "0"),
// UserKey and DateEdit into the current row.
void WritePartyColumns(Recordset& rs, const PartyRowWrite& w);
