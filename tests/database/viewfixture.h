#pragma once
// A small company whose documents exercise the balance, payment, document and report views:
// every status, a sales receipt, a work order, transfers, orphan lines, empty totals,
// parties and locations. Keys are written so that the tables of expected figures can name them.
#include "core/data/connection.h"
#include "database/rowtext.h"
#include "support/schematest.h"

#include <QString>
#include <QStringList>

// Fills the fixture rows into a database that has the tables; false with the errors on conn.
bool FillViewFixture(Connection& conn);

// A test on both engines over the fixture company, tables and views made, rows filled.
class ViewFixtureTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(FillViewFixture(*conn)) << ErrorsText(*conn).toStdString();
    }
};

// One query over a view and the rows it must give, in order.
struct ViewCase {
    QString sql;
    QStringList rows;
};
// Checks every case, naming the query of each mismatch.
void ExpectViewRows(Connection& conn, const QVector<ViewCase>& cases);
