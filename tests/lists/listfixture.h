#pragma once
// A company database with tables and views on one engine, made the shared connection of the
// session, with a few rows in every master list; fresh settings files and the recording
// presenter cleared. For the tests of the list layer and its windows.
#include "core/appstate.h"
#include "core/data/connection.h"
#include "core/data/recordset.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"
#include "support/schematest.h"

#include <QFile>
#include <QStringList>

class ListDbTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile::remove(MainIniPath());
        QFile::remove(GridIniPath());
        DbConnection = db->connect();
        ASSERT_TRUE(DbConnection) << "no shared connection";
        DbProviderKind = db->kind();
        PriceFormat = "###,##0.00";
        AmountFormat = "###,##0.00";
        TestPresenter().clear();
    }

    void TearDown() override
    {
        DbConnection.reset();
        QFile::remove(MainIniPath());
        QFile::remove(GridIniPath());
        SchemaTest::TearDown();
    }

    // Customers and vendors with types and totals, items with a category, type and stock,
    // statuses, and one row in each lookup list.
    void seedLists()
    {
        exec("insert into CustomerType (PKey, CustomerType, FullName) values (1, 'Retail', 'Retail'), "
             "(2, 'Trade', 'Trade')");
        exec("insert into VendorType (PKey, VendorType, FullName) values (1, 'Wholesale', 'Wholesale')");
        exec("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName, Phone1, Email, CustomerType, "
             "JobEndDate) values "
             "(1, 'C1', 'Zeller', 'Acme Tools', '555-1', 'z@acme.test', 1, '2026-03-01'), "
             "(2, 'C2', 'O''Brien', 'Ó Briain & Sons', '555-2', NULL, 2, NULL), "
             "(3, 'C3', 'ábel', '10% Outlet', NULL, NULL, NULL, NULL)");
        exec("insert into Invoice (InvKey, InvNomer, Customer, TxnType, Status, Total, Date) values "
             "(1, '1001', 1, 0, 0, 120.5, '2026-01-05'), (2, '1002', 1, 0, 0, 1000, '2026-01-31 15:30:00'), "
             "(3, '1003', 2, 0, NULL, 12.5, '2026-02-01')");
        exec("insert into Vendor (VendorKey, VendorNomer, FullName, CompanyName, CustomerType) values "
             "(1, 'V1', 'Northwind', 'Northwind Traders', 1), (2, 'V2', 'Fabrikam', 'Fabrikam Inc', NULL)");
        exec("insert into ItemType (PKey, iType, ItemKey) values (1, 'Service', 1), (2, 'Inventory Part', 2)");
        exec("insert into Product (ProductKey, ProductCode, FullName, InvDescription, ProdType, SalesPrice, "
             "ListPrice, YourCost, KeyCode, MinQuantity, TaxInv, NonStock, NonDepleting) values "
             "(1, 'B-1', 'Bolt', 'Hex bolt', 2, 1.25, 0.8, 0.5, 'Hardware', 10, 1, 0, 0), "
             "(2, 'A-1', 'Anchor', 'Wall anchor', 2, 12.5, 8, 6.25, 'Hardware', 0, 0, 0, 0), "
             "(3, 'S-1', 'Setup', 'Setup service', 1, 40, 0, 0, 'Services', 0, 1, 1, 1)");
        exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Costs, Status, Transfer, Warehouse) "
             "values ('R1', 1, 100, 0.5, 0, 0, 1), ('R1', 2, 7, 6.25, 0, 0, 1)");
        exec("insert into Status (StatusCode, StatusName) values (0, 'Approved'), (1, 'Rental'), (2, 'Returned')");
        exec("insert into Warehouse (PKey, FullName, Inactive) values (1, '_Wrenfold', 0), (2, 'Back store', 1)");
        exec("insert into PaymentTerms (PKey, PaymentTerm, Inactive) values (1, 'Net 30', 0)");
        exec("insert into Comments (PKey, Comments, Inactive) values (1, 'Thank you!', 0)");
        exec("insert into JobType (PKey, JobType, FullName, Inactive) values (1, 'Repairs', 'Repairs', 0)");
        exec("insert into SalesTaxCode (PKey, TaxCode, Description, Taxable, Inactive) values "
             "(1, 'Tax', 'Taxable sales', 1, 0)");
        exec("insert into ShipMethod (PKey, ShippingMethod, Inactive) values (1, 'UPS', 0)");
        exec("insert into PaymentMethod (PKey, PaymentMethod, PaymentType, Inactive) values (1, 'Cash', 'Cash', 0)");
    }

    // One field of every row of a query, joined by ",".
    QString fieldOf(const QString& sql, const QString& field)
    {
        auto rs = conn->query(sql);
        EXPECT_TRUE(rs) << sql.toStdString() << "\n" << ErrorsText(*conn).toStdString();
        return rs ? FieldFromHere(*rs, field) : QString("<error>");
    }

    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};
