#pragma once
// "P&aste Invoice" of the sales document window without a screen: the stored invoice read as
// the source, the header fields a paste fills or adds up, and the source's lines copied onto the
// document's lines. Every value placed into the queries is bound.
//
// Does not: pick the invoice or ask (the window does), save anything (the document stays
// changed and unsaved), recompute the totals, or set OrdKey: an invoice's OrdKey names the sales
// order it was made from, whose payments its save offers to move, and a pasted invoice is no
// such order.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class LineRecordsetModel;
class Recordset;

// The source invoice by key (one bound value) with its customer's CompanyName and CustomNomer.
QString PasteSourceQuery();
// The source's lines by number (one bound value), in line-key order, so a group stays in order.
QString PasteSourceLinesQuery();

struct HeaderAssignment {
    QString field;
    QVariant value;
};
// The header values a paste writes, in order: Customer (when the document has none: 0, -1 or
// Null), OrdNomer (the source's number, appended after "," to one there), ShipTo1 to ShipTo5,
// ShipMethod, TermPkey (not with copyTerms false: a sales receipt keeps payment methods there),
// FOB, Comments, Salesperson, Notes, KeyCode, Statement (each only when the document's is Null or
// blank; a stored number counts as a value), TaxCode, TaxCode2 (when 0 or Null), Shipping and
// Discount (the sums, Null counting as 0). current reads the document's value of a field; source
// stands on the source row.
QList<HeaderAssignment> PastedHeaderValues(const std::function<QVariant(const QString&)>& current,
                                           const Recordset& source, bool copyTerms);

// A line with its Item and Description blank after trimming and its price 0.
bool IsBlankDocumentLine(const LineRecordsetModel& lines, int row);
// Copies each source line (source from its first row on) onto the lines: onto the current line
// when it is blank, else onto a line added at the end, which becomes current. The line takes
// the source's item, description, tax flag, quantity and price (Null as empty or 0), item key,
// serial, location, vendor, group flag (unless copyGroupFlag is false), item type and warranty,
// and the document's number; the shown names of its location and vendor are not written (they
// are read at the next load). Returns the number of lines copied.
int PasteDocumentLines(LineRecordsetModel& lines, Recordset& source, const QVariant& number,
                       bool copyGroupFlag = true);
