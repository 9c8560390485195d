#pragma once
// What the list windows share to print: the selection handed to previews in PrintKeys and
// PrintNames, a list report shown through the report runtime, and the pickers' Print Setup.
#include "reports/reportdesign.h"

#include <QString>

class ListGrid;
class QWidget;
class ReportRows;

// The rows picked with Select (F5) for labels, statements and batch prints: with none picked
// the current row is picked first (and stays picked). PrintKeys and PrintNames then take the
// keyField and nameField of each picked row in the order of picking; a bookmark no longer in
// the recordset leaves key 0 and an empty name at its index. The cursor does not move.
// Returns the number of entries.
int StoreSelectionForPrint(ListGrid* grid, const QString& keyField, const QString& nameField);

// A list report over rows, modal over owner, on a printer set up from the application's
// printer. A report that cannot be laid out (a field its rows lack) shows its error instead.
void ShowListReport(QWidget* owner, const ReportDesign& design, const ReportRows& rows);

// Print Setup of the pickers: the printer dialog on the application's printer, titled "Page
// Setup"; cancelling and every failure are quiet.
void ListPrintSetup();
