#pragma once
// The eleven reports of the report wizard, each with its fixed column catalogue, title, source
// and default numeric row: constants of the program, in the order of the wizard's report list.
// A catalogue row's Field is the only name of a report's source that SQL ever carries.
//
// Does not: read the database (the sources are views, or for "Inventory Location Report" the
// location statement of reportquery.h), or know which columns a user chose (reportchoices.h).
#include <QString>
#include <QStringList>
#include <QVector>

// What a column holds: how it is compared, offered and printed.
enum class ColumnType { Null, Str, Str2, Num, Num2, Date };

// "null", "str", "str2", "num", "num2", "date".
QString ColumnTypeName(ColumnType type);
// Number columns can be summed and compare as numbers.
bool IsNumberColumn(ColumnType type);

struct ReportColumn {
    QString caption;
    QString field; // empty for row 0 "Nothing"
    ColumnType type = ColumnType::Null;
    int width = 0; // characters
};

struct ReportDefinition {
    QString name;   // the entry of the report list, also its settings section
    int number = 0; // the entry's report number
    QString title;  // ReportTitle
    // ReportSource: the view the report selects from; empty for the report that reads the
    // location statement instead (IsLocationReport).
    QString source;
    int defaultNumericRow = 0;
    QVector<ReportColumn> columns; // row 0 is "Nothing"
};

// Report number of "Inventory Location Report", the one that reads stock per location.
constexpr int LocationReportNumber = 2;
constexpr int ReportCriteriaRows = 12;

// The eleven reports in list order.
const QVector<ReportDefinition>& ReportList();
// A report by the exact text of its list entry; nullptr for any other text.
const ReportDefinition* FindReport(const QString& name);
inline bool IsLocationReport(const ReportDefinition& r) { return r.number == LocationReportNumber; }

// The operators offered for a column type, in list order: "All", "Like", "=", "From" for text;
// "All", ">", "=", "<", "<>", "From" for numbers and dates; none for "null".
const QStringList& ReportOperators(ColumnType type);
