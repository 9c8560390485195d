#pragma once
// A company database with tables and views on one engine, made the shared connection of the
// session, with a small stock of items, users, locations and document lines; a fresh
// "InvReport.ini" and the recording presenter cleared. For the report wizard's tests.
//
// The items (ProductCode, FullName, KeyCode, YourCost, DateEdit, user) and their stock:
//   A-1 Anchor              hardware  6.25  2026-02-10 Bob   on hand 5   (location 1: 5)
//   B-1 Bolt                Hardware  0.5   2026-01-05 anna  on hand 90  (location 1: 70, location 2: 20)
//   C-1 O'Brien clamp       Tools     12    2025-12-31 anna  on hand 3   (location 2: 3)
//   E-1 Élan saw            ''        20    2026-03-01 Bob   on hand 0
//   Q-1 "a""b"              Tools     2     -          -     on hand 0
//   X-1 '; DROP TABLE ...   Tools     1     -          -     on hand 0
//   Z-1 Zoe widget          Null      3     -          -     on hand 0
//   S-1 Setup (a service, not in the inventory views)
// Lines of status 2 are returned: they count nowhere.
#include "core/appstate.h"
#include "core/data/connection.h"
#include "core/data/recordset.h"
#include "reports/reportsettings.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"
#include "support/schematest.h"

#include <QFile>

class ReportDbTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile::remove(ReportSettingsPath());
        DbConnection = db->connect();
        ASSERT_TRUE(DbConnection) << "no shared connection";
        DbProviderKind = db->kind();
        TestPresenter().clear();
        seed();
    }

    void TearDown() override
    {
        DbConnection.reset();
        QFile::remove(ReportSettingsPath());
        SchemaTest::TearDown();
    }

    void seed()
    {
        exec("insert into Users (UserKey, UserName) values (1, 'anna'), (2, 'Bob')");
        exec("insert into Warehouse (PKey, FullName, Inactive) values (1, '_Company', 0), (2, 'Back store', 0), "
             "(3, 'Old shed', 1)");
        exec("insert into Product (ProductKey, ProductCode, FullName, InvDescription, ProdType, KeyCode, YourCost, "
             "SalesPrice, UserKey, DateEdit, MinQuantity, MaxQuantity) values "
             "(1, 'B-1', 'Bolt', 'Hex bolt', 2, 'Hardware', 0.5, 1.25, 1, '2026-01-05', 10, 50), "
             "(2, 'A-1', 'Anchor', 'Wall anchor', 2, 'hardware', 6.25, 12.5, 2, '2026-02-10', 0, 0), "
             "(3, 'C-1', 'O''Brien clamp', 'Clamp', 2, 'Tools', 12, 20, 1, '2025-12-31', 0, 0), "
             "(4, 'Z-1', 'Zoe widget', 'Widget', 2, NULL, 3, 5, NULL, NULL, 0, 0), "
             "(5, 'E-1', 'Élan saw', 'Saw', 2, '', 20, 35, 2, '2026-03-01', 0, 0), "
             "(6, 'X-1', '''; DROP TABLE Product;--', 'Hostile', 2, 'Tools', 1, 2, NULL, NULL, 0, 0), "
             "(7, 'Q-1', '\"a\"\"b\"', 'Quoted', 2, 'Tools', 2, 3, NULL, NULL, 0, 0), "
             "(8, 'S-1', 'Setup', 'Setup service', 1, 'Services', 0, 40, NULL, NULL, 0, 0)");
        exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Costs, Status, Transfer, Warehouse) "
             "values ('R1', 1, 100, 0.5, 0, 0, 1), ('R1', 1, 20, 0.5, NULL, 0, 2), ('R1', 1, 5, 0.5, 2, 0, 1), "
             "('R1', 2, 7, 6.25, 0, 0, 1), ('R2', 3, 4, 12, 1, 0, 2)");
        exec("insert into InvoiceDetail (InvKey, InvNomer, ProductKey, Quantity, UnitPrice, Status, Warehouse) values "
             "(1, '1001', 1, 30, 1.25, 0, 1), (1, '1001', 2, 2, 12.5, NULL, 1), (1, '1001', 1, 3, 1.25, 2, 1), "
             "(1, '1001', 3, 1, 20, 0, 2)");
    }

    // One field of every row of a recordset, joined by "," (Null as "").
    static QString column(Recordset& rs, const QString& field)
    {
        QStringList out;
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QVariant v = rs.valueAt(i, rs.fieldIndex(field));
            out << (v.isNull() ? QString() : v.toString());
        }
        return out.join(',');
    }

    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};
