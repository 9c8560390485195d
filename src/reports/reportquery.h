#pragma once
// The statements of a wizard report: where it selects from (a view, or the stock-per-location
// statement), the print query (flat, or the group and detail queries of a grouped report) and
// the CSV export's query. One text for both engines; names are the catalogue's, quoted by the
// Dialect; values are bound.
//
// Does not: run anything (reportdata.h opens the print query), or decide a report's layout.
#include "reportconditions.h"

#include <QString>

class Dialect;

// Products with the quantities received into and issued from a location, counting lines whose
// Status is below 2 or empty, as a derived table: product columns, UserName of the user who
// edited the product, SumToDayReceiv, SumQuantity and OnHandL (received less issued, 0 for
// neither). Location key 0 sums every location.
SqlPiece LocationStatement(long locationKey);

// What follows FROM: the report's view, or for the location report the location statement.
SqlPiece ReportSourceClause(const ReportDefinition& report, long locationKey);

struct ReportQuery {
    // Flat: every row under the conditions, by the sort field. Grouped: the detail rows (the
    // conditions but the group row's), by the sort field, else by the group field.
    SqlPiece rows;
    // Grouped: the distinct values of the group field that pass the group row's condition, in
    // ascending order. Empty for a flat report.
    SqlPiece groups;
    QString groupField; // empty for a flat report
    bool grouped() const { return !groupField.isEmpty(); }
};

// The print query of a report's conditions; locationKey counts for the location report only.
ReportQuery BuildPrintQuery(const ReportDefinition& report, const ReportChoices& choices,
                            const ReportConditions& conditions, long locationKey, const Dialect& dialect);

struct CsvQuery {
    enum Outcome {
        Ready,       // query and header hold the export
        NoColumn,    // no row has a column: nothing to do
        NothingShown // no column is exported: "Report is empty"
    };
    Outcome outcome = NoColumn;
    SqlPiece query;
    QStringList captions; // the exported columns' captions, in order
    QString header;       // the same joined by ","
};

// The CSV export: the shown columns (a shown group column first), every row's condition in the
// WHERE clause. Grouped, one row per distinct combination of the exported columns, ordered by
// the sort field when it is one of them; flat, by the sort field.
CsvQuery BuildCsvQuery(const ReportDefinition& report, const ReportChoices& choices, long locationKey,
                       const Dialect& dialect);
