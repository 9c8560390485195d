#pragma once
// Lookups between the program's rows and the accounting package's records: a vendor record
// filled from a Vendor row, and whether an item row still carries what an item record says.
// Nothing in the program calls these yet. Database errors raise AppError.
#include "accountingrecords.h"
#include "core/shareddb.h"

#include <optional>

// The vendor of the key as the package's record, filled as LoadCustomer fills a customer:
// CompanyName, FullName, ListID, BillAddress_* from Billing*, Phone and AltPhone from Phone1 and
// Phone2, Balance from CurrBalance ("0" when blank). The rest stay empty. Nothing for a key of
// 0 or below, or one no row has.
std::optional<accounting::vendor> LoadVendor(long key, Connection& db = SharedDb());

// Whether the item row of the record's ListID still has the record's full name and description
// (SalesDesc, or Desc where SalesDesc is empty) as FullName and InvDescription. False when the
// ListID is blank or no row has it.
bool ItemStillMatches(const accounting::Item& item, Connection& db = SharedDb());
