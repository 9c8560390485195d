#pragma once
// The File menu's new-database commands: "&New Database File" (mnuFileNew; the hidden
// mnuNewAccess250 runs it too), its hidden ".mdb" variant (mnuNewAccess) and the hidden
// "New MS S&QL database " (mnuNewSQL), and the offered demonstration builder. The files they
// start from are database/templatefiles.h; the database work is database/newdatabase.h and
// database/pgdatabase.h.

// A copy of "Qinvent.ddb" under a chosen ".idb" name becomes the company database. The
// template itself is refused as the new database.
void mnuFileNew_Click();
// The same with "Invent.ddb" and an ".mdb" name; connects without leaving the pane.
void mnuNewAccess_Click();
// A new server database from "InvSQL.psw" and the views, after the SQL login; an existing
// database of the name is dropped (after a question) and made anew.
void mnuNewSQL_Click();
// Copies "Qinvent.ddb" to "Invent.idb" of the program folder when that file is missing,
// connects it and writes the demonstration company. Does nothing (false) when "Invent.idb"
// exists: a demonstration never writes into a company's own database. No command calls it.
bool BuildDemonstrationDatabase();
