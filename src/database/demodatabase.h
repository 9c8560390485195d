#pragma once
// The rows of a demonstration company "Raze Zovir": nine customers, nine vendors, nine stock
// items, and one purchase order, receipt, invoice and customer payment with their lines.
// Offered; no command of the program builds it (database/ui/newdatabasecommands.h).
class Connection;

// Writes the rows into a company database made from the template, in one transaction; the
// Company row is renamed (or added when there is none). False with the errors on conn.
bool WriteDemonstrationCompany(Connection& conn);
