#pragma once
// What the user chose in the wizard's twelve criteria rows: the form the settings file stores
// and the query builder reads. Plain values; the wizard copies them from and to its controls.
#include "reportcatalog.h"

#include <QString>
#include <QVector>
#include <optional>

struct ReportRow {
    int column = 0;     // catalogue row of the column; 0 "Nothing"
    int filter = -1;    // position of the operator in ReportOperators(type); -1 none chosen
    bool shown = false; // the column is printed
    bool summed = false;
    QString first;  // the value, or the lower bound of "From"
    QString second; // the upper bound of "From"
};

struct ReportChoices {
    QVector<ReportRow> rows = QVector<ReportRow>(ReportCriteriaRows);
    int groupRow = -1; // the row that groups the report; -1 none
    int sortRow = -1;  // the row that sorts it; -1 none
    // "Inventory Location Report": the key of the location chosen (0 "<All locations>");
    // empty when none is chosen.
    std::optional<long> location;
};

// The defaults of a report nobody has printed: row i on catalogue row i (row 0 and rows past the
// catalogue's end on "Nothing"), operator "All" where there is one, nothing ticked.
ReportChoices DefaultReportChoices(const ReportDefinition& report);
// The operator of a row as text; empty for none ("Nothing", or no operator chosen).
QString ReportRowOperator(const ReportDefinition& report, const ReportRow& row);
