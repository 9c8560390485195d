#pragma once
// The three list printouts, built in code: RptCustomer (master lists and the master picker),
// RptProductReport (the inventory report) and RptInvoice (document lists and the document
// picker), and how each caller adjusts them per list kind before the report runtime
// (reports/ui/reportviewer.h, ShowReport) lays them out over the list's rows.
//
// Sections of all three: Section4 report header, Section2 page header, Section1 detail,
// Section3 page footer, Section5 report footer. Text is Arial; amounts, quantities and sums
// print "0.00", RptInvoice's dates "MM.dd.yy".
//
// Every adjustment throws AppError 9 when a control it names is not in the design; a field
// the rows lack fails later, when the report is laid out (AppError 3265).
// Does not: read data or show anything.
#include "reports/reportdesign.h"

#include <QDate>
#include <QString>

namespace RptListSection {
inline const QString ReportHeader = QStringLiteral("Section4");
inline const QString PageHeader = QStringLiteral("Section2");
inline const QString Detail = QStringLiteral("Section1");
inline const QString PageFooter = QStringLiteral("Section3");
inline const QString ReportFooter = QStringLiteral("Section5");
} // namespace RptListSection

ReportDesign NewRptCustomer();
ReportDesign NewRptProductReport();
ReportDesign NewRptInvoice();

// Print List of the master list pane: caption (the pane's) as Tag and title; customers and
// vendors print FullName, CompanyName, Phone1 and Sum_Total with its total; items FullName,
// the description, On_Hand and SalesPrice without a total; locations only FullName under
// "Location". Other kinds keep the designed fields (which their rows lack).
void SetUpListReport(ReportDesign& rpt, const QString& regim, const QString& caption);
// Print List of the master picker: customers and vendors print FullName, CompanyName, Phone1
// and Sum_Total with its total (the picker's views have no number or balance column); items
// ("ProductW" as "Product", its quantity on the location in the On Hand column) without one.
void SetUpPickerListReport(ReportDesign& rpt, const QString& regim, const QString& caption);

// The inventory report: caption, and the period texts "from: " and " to: " followed by the
// dates as "mm/dd/yy" (nothing for a null date); the four sums bound.
void SetUpInventoryReport(ReportDesign& rpt, const QString& caption, const QDate& from, const QDate& to);
// "mm/dd/yy" with "/" whatever the system's separator; "" for a null date.
QString InventoryDateText(const QDate& date);

// Print List of the document list pane, per kind (invoices without the status column,
// work orders with assembly, quantity and amount, transfers with both locations and no sum,
// ...).
void SetUpDocumentListReport(ReportDesign& rpt, const QString& regim, const QString& caption);
// Print List of the document picker, per kind.
void SetUpDocumentPickerReport(ReportDesign& rpt, const QString& regim, const QString& caption);
