#pragma once
// The list windows' data commands: the CSV export of a list, the choice of the file to append
// from or the workbook to update from, and the import window opened through the openers
// registry (OpenerKind::Import) with the members of lists/listexchange.h.
#include "lists/listexchange.h"

#include <QString>
#include <optional>

class CommonDlg;

// The main window's common dialog (dlgCommonDialog), or the lists' own when there is none.
CommonDlg& ListFileDialog();

// Export: the save dialog ("Save Table '<kind>' As .csv file" in the program folder, proposing
// "<kind>List"), the question before replacing a file, then sql's rows through the CSV writer
// (interop/csvwriter.h) under the hourglass. Cancel or No writes nothing; a failure beeps and
// shows its text titled "Error Message", and the old file stays. True when the file was written.
bool ExportListCsv(const QString& kind, const QString& sql);

// Append: the open dialog ("Import Table '<kind>' from .csv file"), then for a file that exists
// the question "Are you sure you want append records to the database?". The file, or nullopt
// when cancelled or not answered Yes.
std::optional<QString> ChooseAppendFile(const QString& kind);
// Update: the open dialog ("Update Table '<kind>' from .xls file") at the workbook last used
// (key File of section "UpdateExcel<kind>"), else in the program folder; a chosen workbook that
// exists is remembered there and returned.
std::optional<QString> ChooseUpdateWorkbook(const QString& kind);

// The import window with the members; the imports create records, so the kind's New right is
// checked first (refused: a message, no window). False when refused.
bool OpenImportWindow(const ImportMembers& members);
