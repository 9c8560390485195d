#pragma once
// Find-or-add of the row that stands for a record of the accounting package, by the record's
// list identifier (column ListID) and its name. Each routine returns that row's key, or 0 when
// there is none and none was made:
//  - a listId blank after trimming gives 0 and touches nothing;
//  - a row with the listId gives its key; in the lookup tables and items a name that is not
//    empty and differs from the row's name renames the row (the masters stay unchanged);
//  - else an empty name gives 0 (MatchCustomer: also a name of blanks); otherwise the first row
//    of that name (any letter case) takes the listId and the name, or a new row is added with
//    them, so that the next call finds it by the listId.
// Texts are cut to their columns' sizes; every value is bound. Database errors raise AppError
// for the caller's error box. Nothing in the program calls these yet.
#include "core/shareddb.h"

#include <QString>

long MatchWarehouse(const QString& listId, const QString& name, Connection& db = SharedDb());
long MatchVendor(const QString& listId, const QString& name, Connection& db = SharedDb());
// Writes the name into CustomNomer too.
long MatchCustomer(const QString& listId, const QString& name, Connection& db = SharedDb());
long MatchTaxCode(const QString& listId, const QString& name, Connection& db = SharedDb());
long MatchPaymentMethod(const QString& listId, const QString& name, Connection& db = SharedDb());
long MatchPaymentTerm(const QString& listId, const QString& name, Connection& db = SharedDb());
long MatchProduct(const QString& listId, const QString& name, Connection& db = SharedDb());
long MatchJobType(const QString& listId, const QString& name, Connection& db = SharedDb());
long MatchShipMethod(const QString& listId, const QString& name, Connection& db = SharedDb());
// Found by name: matched on FullName; a rename changes CustomerType and leaves FullName.
long MatchCustomerType(const QString& listId, const QString& name, Connection& db = SharedDb());
long MatchVendorType(const QString& listId, const QString& name, Connection& db = SharedDb());
