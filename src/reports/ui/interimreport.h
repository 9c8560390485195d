#pragma once
// An interim report window until the report layout exists: the rows of a wizard report in a
// read-only grid under the report's title, the chosen columns in order (a grouped report's group
// column first, rows group after group). Modal over owner.
// Does not: page, sum, print or export.
#include "reports/reportdata.h"

#include <QString>
#include <QVector>

class QWidget;
class Recordset;

void ShowInterimReport(QWidget* owner, const QString& title, Recordset& rows, const QVector<ReportColumn>& columns,
                       const QVector<ReportGroup>* groups, const QString& groupField);
