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
// "New MS S&QL database " up to the switch: the SQL login, whose OK makes the server database
// from "InvSQL.psw", the views and the standard rows (or fills an empty database of the name
// made as the program's are; one that holds tables, or is made otherwise, is refused and left
// alone) before the login is stored, then the connection prepared for it. False when the login
// was cancelled, or when the settings could not keep the login of the database made (told,
// with the way to open it; the window closes); every refusal is told while the window stays
// open and leaves the settings as they were. The option --new-server-database runs this before
// the main window, which then connects.
bool MakeServerDatabase();
// MakeServerDatabase, then the main form tab, a fresh connect and the vendor list.
void mnuNewSQL_Click();
// Copies "Qinvent.ddb" to "Invent.idb" of the program folder when that file is missing,
// connects it and writes the demonstration company. Does nothing (false) when "Invent.idb"
// exists: a demonstration never writes into a company's own database. No command calls it.
bool BuildDemonstrationDatabase();
