#pragma once
// The company record (the single row of Company) as the company window keeps it: the defaults
// a load fills in, the SMTP password the save stores, and the save itself, which writes the row
// and renames the own location (Warehouse row 1) after the company in one transaction.
// Does not: change the program's shared company values or the caption (the window does, after
// the save committed).
#include <QString>
#include <optional>

class Connection;
class Recordset;

// The default mail account of the user: its server and sender address (no system registry
// here: both read empty).
struct MailAccount {
    QString server;
    QString email;
};
MailAccount DefaultMailAccount();

// The query of the company row.
inline const char* const CompanyRowQuery = "select * from Company ";

// A row for a company table without one: CompanyNomer "01", two price and two amount decimals
// (BarCode, DataProvider), 0 in every other number and Yes/No, the mail account's server and
// address. Added to the recordset, not written.
void AddCompanyRow(Recordset& rs, const MailAccount& account);
// The defaults of a stored row: a blank TaxHead takes the version stamp and resets both
// decimals to 2; a blank SMTP or Email takes the mail account's. Set in the row, not written.
void FillCompanyDefaults(Recordset& rs, const QString& versionStamp, const MailAccount& account);

// The value Type takes at a save, given what it holds and what the password box shows: a typed
// password is stored protected (an empty one as ""); an untouched box keeps the value, except
// that a password an older version kept in the clear is protected now. nullopt: Type stays as
// it is (a protected value, also one this user's key cannot open, and an empty one).
std::optional<QString> SmtpPasswordToStore(const QString& stored, const QString& typed, bool typedChanged);

// Writes the row's pending changes and renames location 1 (WarehouseName the company name,
// FullName "_Wrenfold"), all or nothing. False on failure, with the errors on the connection
// and the row's edits still pending (a failed commit puts them back).
bool SaveCompanyRecord(Connection& db, Recordset& rs, const QString& companyName);
