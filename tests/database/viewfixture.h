#pragma once
// A small company whose documents exercise the balance, payment, document and report views:
// every status, a sales receipt, a work order, transfers, orphan lines, empty totals,
// parties and locations. Keys are written so that the tables of expected figures can name them.
#include "core/connection.h"
#include "database/rowtext.h"

#include <QString>
#include <QStringList>

// Builds the tables and views and fills the fixture rows; false with the errors on conn.
bool LoadViewFixture(Connection& conn);
// The errors of the last call, for a failure message.
std::string ErrorsOf(const Connection& conn);

// One query over a view and the rows it must give, in order.
struct ViewCase {
    QString sql;
    QStringList rows;
};
// Checks every case, naming the query of each mismatch.
void ExpectViewRows(Connection& conn, const QVector<ViewCase>& cases);
