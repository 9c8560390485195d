#pragma once
// The saves' tests of the stock documents: a company database on one engine, a document's
// header and line recordsets as the window holds them (the lines shown through a line model),
// English number formats.
#include "core/data/linerecordsetmodel.h"
#include "core/data/recordset.h"
#include "support/localescope.h"
#include "support/schematest.h"

#include <memory>

class StockDocumentSaveTest : public SchemaTest {
protected:
    void TearDown() override
    {
        model.setRecordset(nullptr);
        lines.reset();
        header.reset();
        SchemaTest::TearDown();
    }

    // Opens the lines of a number as the window does (updating table by keyField), shown
    // through the model.
    void openLines(const QString& query, const QString& number, const QString& table, const QString& keyField)
    {
        model.setRecordset(nullptr);
        lines = std::make_unique<Recordset>();
        ASSERT_TRUE(lines->open(query, *conn, CursorType::Keyset, LockType::BatchOptimistic, {number}))
            << ErrorsText(*conn).toStdString();
        lines->setUpdateTable(table, keyField);
        model.setRecordset(lines.get());
    }

    std::unique_ptr<Recordset> header;
    std::unique_ptr<Recordset> lines;
    LineRecordsetModel model;
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};
