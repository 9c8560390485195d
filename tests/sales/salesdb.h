#pragma once
// Items, a group and the last numbers of a company database for the sales line and save tests;
// the line recordset of a document number shown through a line model.
#include "core/data/linerecordsetmodel.h"
#include "core/data/recordset.h"
#include "sales/salesdocumentkind.h"
#include "support/schematest.h"

#include <memory>

class SalesDbTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Item 3's name is item 2's code: a code match wins on both engines.
        exec("insert into Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, ProdType, TaxInv, "
             "SalesPrice, PrintItemsGroup) values "
             "(1, 'A1', 'Apple', 'Apple', 'Red apple', 2, 1, 2.5, 0), "
             "(2, 'B2', 'Bolt', 'Bolt', 'Steel bolt', 2, 0, 0.4, 0), "
             "(3, 'X9', 'B2', 'Tools:B2', 'Other', 4, 0, 9, 0), "
             "(4, 'KIT', 'Kit', 'Kit', 'Apple kit', 7, 1, 0, 1), "
             "(5, 'SVC', 'Service', 'Service', 'Labour', 1, 0, 30, 0)");
        exec("insert into ProductSet (Pkey, ProductGroup, Component, Quantity) values (1, 4, 1, 2), (2, 4, 2, 5)");
        exec("insert into LastNum (InvNomer, SOrdNomer, EstimateNomer) values ('0000122', '0000040', '0000007')");
        exec("insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (1, '_Own', '_Own', 0), "
             "(2, 'Back', 'Back', 0)");
    }

    // The lines of a number, shown by a model.
    void openLines(const QString& regim, const QString& number)
    {
        model.setRecordset(nullptr);
        lines = std::make_unique<Recordset>();
        const SalesDocumentKind* kind = SalesKindOf(regim);
        ASSERT_TRUE(lines->open(SalesLineQuery(*kind), *conn, CursorType::Keyset, LockType::BatchOptimistic, {number}))
            << ErrorsText(*conn).toStdString();
        lines->setUpdateTable(kind->lineTable, "InvDetKey");
        model.setRecordset(lines.get());
    }

    // One column's values of every line, joined by "|".
    QString column(int c) const
    {
        QStringList out;
        for (int r = 0; r < model.lineCount(); ++r) {
            const QVariant v = model.value(r, c);
            out << (v.isNull() || !v.isValid() ? QString() : v.toString());
        }
        return out.join('|');
    }

    void TearDown() override
    {
        model.setRecordset(nullptr);
        lines.reset();
        SchemaTest::TearDown();
    }

    std::unique_ptr<Recordset> lines;
    LineRecordsetModel model;
};
