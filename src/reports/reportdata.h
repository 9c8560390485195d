#pragma once
// The rows of a wizard report as the report layout reads them: a flat report's recordset, or a
// grouped report's detail recordset with its groups. A grouped report runs two queries, the
// group values and the detail rows, once each; the rows are related to their groups here, in
// memory, by the group field compared as the engines compare it (text without regard to letter
// case). Rows with an empty group value (Null or blank) form one group, which comes first.
//
// Does not: drop a group whose rows the other conditions removed (its chapter is empty, as a
// shaped recordset gives it), or keep the group query's recordset.
#include "reportquery.h"

#include <QVariant>
#include <QVector>
#include <memory>

class Connection;
class Recordset;

struct ReportGroup {
    QVariant value;    // the group field's value as the group query gave it
    QVector<int> rows; // the group's chapter "Child": positions in the detail recordset, in its order
};

struct ReportData {
    std::unique_ptr<Recordset> rows; // ReportRecordset: the report's rows, or the detail rows of the groups
    bool grouped = false;
    QString groupField;
    QVector<ReportGroup> groups;
};

// Runs the print query. False when a query failed (errors on the connection); out is then empty.
bool OpenReport(Connection& connection, const ReportQuery& query, ReportData& out);

// Relates detail rows (in their order) to group values (in theirs); a detail row whose value is
// no group's is left out. The group holding the empty value moves first.
QVector<ReportGroup> RelateGroups(const QVector<QVariant>& groupValues, Recordset& detail, const QString& groupField);
