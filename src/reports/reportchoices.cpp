/*
 * Turns positions in the catalogue and operator lists into starting criteria rows and operator
 * text, with range checks on both.
 */
#include "reportchoices.h"

ReportChoices DefaultReportChoices(const ReportDefinition& report)
{
    ReportChoices c;
    for (int i = 0; i < ReportCriteriaRows; ++i) {
        ReportRow& row = c.rows[i];
        row.column = i < report.columns.size() ? i : 0;
        row.filter = ReportOperators(report.columns[row.column].type).isEmpty() ? -1 : 0;
    }
    return c;
}

QString ReportRowOperator(const ReportDefinition& report, const ReportRow& row)
{
    if (row.column < 0 || row.column >= report.columns.size())
        return QString();
    const QStringList& ops = ReportOperators(report.columns[row.column].type);
    // Position 2 is "=" for text and numbers alike; 4 is "<>" for numbers but out of range for
    // text, giving an empty operator.
    return row.filter >= 0 && row.filter < ops.size() ? ops[row.filter] : QString();
}
