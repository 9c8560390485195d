#pragma once
// The main window's import of a sibling product's database, "I&mport from Pennard IS"
// (mnuImportPendrix in the File menu): the source file and its login, a new company database
// from the template "Qinvent.ddb" (without the template: the open database, after a
// question), and the copy of interop/siblingimport.h. It replaces the company database's
// contents, so only the administrator is offered it and the command checks it again.
class QMainWindow;

// Asks for the source file (kept as DatabasePendrix), opens it and logs into it, checks that it
// has every table and column the copy reads, makes and opens the new database, copies
// everything in one transaction and shows the navigation list's tab. A failed copy names the
// table and leaves the target as it was; afterwards one message names parties that were given
// the same number text. A cancelled dialog or a failed source login stops without a word.
void mnuImportPendrix_Click();

// Connects the window's entry mnuImportPendrix (found by object name) to the command and shows
// it only while AdminMode is on (checked each time its menu opens). Nothing without the entry.
void InstallSiblingImport(QMainWindow* window);
