#pragma once
// Whole-recordset routines: its rows as text or as HTML table rows, and the sum of a column.
#include <QString>

class Recordset;

// The recordset from its current row to its end, fields joined by "," and each row ended by
// CR LF; Null as ""; values unquoted (a comma inside a value is not protected). "" at BOF or
// EOF. A null recordset shows "Report is empty" and gives "". Leaves the recordset at EOF.
QString RecordsetToText(Recordset* rs);
// The same rows as HTML table rows "<TR><TD>a</TD><TD>b</TD></TR>" + CR LF; Null as "(NULL)".
QString RecordsetToHtmlRows(Recordset* rs);
// The sum of one column over all rows (Null counts 0); the current row is restored; 0 for no
// rows or no recordset.
double SumColumn(Recordset* rs, int fieldIndex);
