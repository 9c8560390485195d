#pragma once
// The filter of a wizard report: each criteria row's condition on its column, the readable
// filter line, and how the rows' conditions join (ReportWhere, ReportHaving, ReportSortField).
// Names come from the report's catalogue alone, quoted by the Dialect; every value is bound.
//
// Values: a number box reads in the form the user's locale writes (a blank box is 0; a text
// that is no number is refused before the run, UnreadableReportValue); a date box reads as the
// calendar writes it (the system's short date; two-digit years expanded) and is bound as a QDate. Text "Like" and "=" ignore letter case through the columns' own
// case-insensitive collation on both engines.
// Does not: build whole statements (reportquery.h) or check that a view has the columns.
#include "reportchoices.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>

class Dialect;

// SQL with ? placeholders and the values bound to them, in order.
struct SqlPiece {
    QString sql;
    QVariantList binds;
    bool isEmpty() const { return sql.isEmpty(); }
    // Appends other, with separator between the two when both hold something.
    void append(const SqlPiece& other, const QString& separator);
};

// The number of a value box; 0 for a blank box (or one that holds no number).
double ReportNumberValue(const QString& text);
// The date of a value box; a null QDate when it holds none.
QDate ReportDateValue(const QString& text, const QDate& today = QDate::currentDate());
// A date as the filter line shows it: "mm/dd/yy" with slashes whatever the system's separator.
QString ReportFilterDate(const QDate& date);

struct RowCondition {
    SqlPiece condition; // empty when the row filters nothing
    QString filterText; // its part of the filter line, "; " ended; empty with the condition
};

// The column of a row: its catalogue row. Throws AppError 9 "Subscript out of range" when the
// catalogue has no such row.
const ReportColumn& ReportRowColumn(const ReportDefinition& report, const ReportRow& row);

// The condition of one row: none for "Nothing", operator "All" or none; text "Like" (contains),
// "=", "From" (a blank lower bound is " ", a blank upper bound leaves the upper limit off); number
// ">", "=", "<", "<>", "From"; date comparisons only when the first box holds a date, date "From"
// with 01/01/1961 and 01/01/2161 for boxes that hold none.
RowCondition ReportRowCondition(const ReportDefinition& report, const ReportRow& row, const Dialect& dialect);

// The message for the first row whose date box holds text that is no date, or whose number box
// holds text that is no number in the user's locale (naming its column, and the form the
// locale takes), in row order; empty when every value box in use is empty or readable.
QString UnreadableReportValue(const ReportDefinition& report, const ReportChoices& choices);

struct ReportConditions {
    SqlPiece where;      // ReportWhere: the rows' conditions but the group row's, joined by AND
    SqlPiece having;     // ReportHaving: the group row's condition
    QString sortField;   // ReportSortField: the Field of the sort row; empty for none
    QString filterText;  // ReportFilterText: every condition's part, the group row's included
    int groupRow = -1;   // the group row; -1 also when its column is "Nothing"
    QVector<int> shownRows; // the ticked rows that have a column, in row order: the report's columns
};

// Reads the twelve rows in order. The location report is never grouped.
ReportConditions BuildReportConditions(const ReportDefinition& report, const ReportChoices& choices,
                                       const Dialect& dialect);
