#pragma once
// The criteria of a list's filter and the WHERE fragment made of them. The criteria of each
// list live in the list's section of the main settings file; the fragment is joined to the
// list's own query after " Where ". Every clause begins with a blank and clauses are joined by
// " AND"; texts go through SqlQuote, numbers are read with ParseNumber and written with a
// point, dates are the dialect's literals.
//
// The filter window (lists/ui/filter.h) shows the criteria; this holds what it reads, keeps
// and builds. Does not: run queries (the status name is given by the caller).
#include <QDate>
#include <QString>
#include <QStringList>

class Dialect;

// The saved criteria of one list (keys of the same names in its section).
struct FilterCriteria {
    bool chkLocation = false;
    QString cmbLocation, txtLocation;
    bool chkDate = false;
    QDate txtDateFrom, txtDateTo;   // null: no date
    bool chkNumber = false;
    QString txtNumberFrom, txtNumber;
    bool chkName = false;
    QString cmbName, txtName;
    bool chkTotal = false;
    QString cmbTotal, txtTotal;     // the number in the plain form ("1500.5"), whatever the locale
    bool chkBalance = false;
    QString cmbBalance, txtBalance; // likewise
    bool chkGroup = false;
    QString txtGroup, cmbGroup;
    bool chkStatus = false;
    long cmbStatus = -1;            // the index of the chosen status, -1 for none

    bool operator==(const FilterCriteria&) const = default;
};

// The criteria of a section of the main settings file. A check box is ticked by the number 1
// only (any other value, "x" included, reads as not ticked); a date that is no date reads as
// none; a status index that is not a number reads as 0. Total and Balance are kept in the plain
// form (the section says so by "NumberForm=plain"); a section written before holds them as
// typed, read in the user's locale.
FilterCriteria ReadFilterCriteria(const QString& section);
// Writes every key; dates as "mm/dd/yy" with the system's date separator. A file that holds
// these criteria already is left as it is. False when the file could not be written.
bool WriteFilterCriteria(const QString& section, const FilterCriteria& criteria);

// A Total or Balance typed in the user's locale as kept in the criteria (the plain form), and
// back as the box shows it; a text that is no number is kept and shown as it is.
QString FilterNumberToKeep(const QString& typed);
QString FilterNumberToShow(const QString& kept);

// The 22 list names the filter knows (the last one is "Statement").
const QStringList& FilterListNames();

// How the filter window shows its rows for a list: which rows, under which captions. A list
// name the window does not know gets the default (every row but location and status).
struct FilterLayout {
    bool locationShown = false;
    QString locationCaption = QStringLiteral("Location:");
    bool locationInDateRow = false; // the item lists put it in the date row's place
    bool locationWide = false;      // txtLocation 2700 twips wide at txtName's left
    bool dateShown = true;          // the whole date row, check box included
    bool dateBoxesShown = true;     // the boxes, calendar buttons and "to:"
    QString dateCaption = QStringLiteral("Date  from:");
    bool fromCalendar = true;       // the start box opens the calendar
    QString numberCaption = QStringLiteral("Number: from");
    QString nameCaption = QStringLiteral("Company Name:");
    bool totalShown = true;
    QString totalCaption = QStringLiteral("Total:");
    bool balanceShown = true;
    QString balanceCaption = QStringLiteral("Balance Due");
    QString groupCaption = QStringLiteral("Group:");
    bool statusShown = false;
    bool numberShown = true, nameShown = true, groupShown = true;
};
FilterLayout FilterLayoutFor(const QString& listName);
// The layout for a list whose query gives these columns: a row whose clause reads a column the
// query lacks is hidden as well. No columns: the query is unknown, the list name alone counts.
FilterLayout FilterLayoutFor(const QString& listName, const QStringList& queryColumns);

// The fragment of a list's criteria (empty: no filter). statusName is the name of the status
// at the criteria's index ("" for none). Rows not ticked add nothing, nor does a row whose
// value or operator is missing or not one of its own ("Like", "=" / ">", "<", "=", "<>"), a
// total or balance that is not a number, or a date that is none.
// A number range without an upper bound is open (">="). The upper date covers its whole day.
// Given the columns of the list's query, a row whose column the query lacks adds nothing (a
// criterion saved by a list with other columns is dropped, the rest kept); the name row takes
// the query's VendorName where it has no FullName.
QString FilterFragment(const QString& listName, const FilterCriteria& criteria, const Dialect& dialect,
                       const QString& statusName = QString(), const QStringList& queryColumns = {});
// The fragment of a statement period (either date may be null).
QString StatementFragment(const QDate& from, const QDate& to, const Dialect& dialect);
