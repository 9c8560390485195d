// The lists over 100,000 items with 400,000 document lines spread over four locations and
// 100,000 invoices, on SQLite and on PostgreSQL (when STOCKLANE_PG_* name a server):
// (a) opening the item list (its query with the saved filter run unseen, the recordset, the
//     column rules, the column template, the grid layout and the first offscreen paint)
//     against the same SQL through QSqlQuery reading every field of every row: target <= 1.5;
// (b) 100 jumps spread over the whole list, each row made current and the grid repainted,
//     against 100 jumps over its first 1,000 rows: target <= 1.2;
// (c) opening the invoice list (document list pane, sorted by number: a keyset snapshot of every
//     row, values made for the rows shown) against its SQL through the engine's C API, every
//     row read from the engine and the values of the rows shown made: target <= 1.5; and the
//     same with every value of every row read by both (the pane's recordset against QSqlQuery);
// (d) loading the master picker's items on one location against its SQL, the location bound,
//     the same way: target <= 1.5.
// The two sides of each figure take turns seven times (min and median of each).
// Usage: bench_itemlist_bench [scale]   (scale 1 = the figures above)
#include "benchsupport.h"
#include "core/appstate.h"
#include "core/ui/gridlayout.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "database/seed.h"
#include "lists/listtemplate.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/customerlistn.h"
#include "lists/listsort.h"
#include "lists/ui/filter.h"
#include "lists/ui/invoicelist1.h"
#include "lists/ui/listgrid.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlRecord>
#include <libpq-fe.h>
#include <memory>

namespace {

bool fill(Connection& c, int items, int lines, int invoices)
{
    if (!CreateDatabaseObjects(c) || !SeedLookupTables(c) || !bench::makeNumbers(c, std::max({items, lines, invoices})))
        return false;
    Transaction t(c);
    const QStringList statements = {
        bench::numberedRows("Product (ProductKey, ProductCode, FullName, InvDescription, ProdType, SalesPrice, "
                            "ListPrice, YourCost, KeyCode, TaxInv, NonStock, NonDepleting)",
                            "i, 'C-' || i, 'Item ' || i, 'Description of item ' || i, CASE WHEN i % 10 = 0 THEN 1 "
                            "ELSE 2 END, i % 90 + 0.25, i % 60 + 0.5, i % 40 + 0.75, 'Group ' || (i % 25), i % 2, 0, 0",
                            items),
        bench::numberedRows("ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Costs, Status, Transfer, Warehouse)",
                            QString("'R-' || (i / 10), (i * 31) % %1 + 1, i % 9 + 1, i % 13 + 0.5, 0, 0, i % 4 + 1")
                                .arg(items),
                            lines),
        bench::numberedRows("InvoiceDetail (InvNomer, InvKey, ProductKey, Quantity, UnitPrice, Status, Warehouse)",
                            QString("'I-' || (i / 8), i / 8 + 1, (i * 37) % %1 + 1, i % 5 + 1, i % 17 + 1, 0, i % 4 + 1")
                                .arg(items),
                            lines),
        bench::numberedRows("Warehouse (PKey, FullName, Inactive)", "i + 1, 'Location ' || (i + 1), 0", 3),
        bench::numberedRows("Customer (CustomerKey, CustomNomer, FullName, CompanyName, KeyCode)",
                            "i, 'C' || i, 'Customer ' || i, 'Company ' || i, 'Type ' || (i % 7)", 1000),
        bench::numberedRows("Invoice (InvKey, InvNomer, TxnType, Customer, Date, DateRequired, Total, KeyCode, Status)",
                            "i, 'I-' || i, 0, i % 1000 + 1, '2025-01-01', '2025-02-01', i % 500 + 0.5, "
                            "'Group ' || (i % 11), i % 3",
                            invoices),
    };
    if (!bench::runEach(c, statements))
        return false;
    return t.commit() && bench::run(c, "DROP TABLE N");
}

// The item list as the main window opens it, shown and painted once.
std::unique_ptr<CustomerList1> openList()
{
    Filter::Default().pbFilterIni = false;
    auto pane = std::make_unique<CustomerList1>();
    pane->resize(1000, 700);
    pane->regim = "Product";
    pane->pbCustomer = -1;
    pane->Form_Load();
    pane->show();
    pane->DataGrid1()->viewport()->grab();
    return pane;
}

// The invoice list as the main window opens it, shown and painted once.
std::unique_ptr<InvoiceList1> openInvoices()
{
    Filter::Default().pbFilterIni = false;
    auto pane = std::make_unique<InvoiceList1>();
    pane->resize(1000, 700);
    pane->regim = "Invoice";
    pane->pbCustomer = -1;
    pane->Form_Load();
    pane->show();
    pane->DataGrid1()->viewport()->grab();
    return pane;
}

// The master picker's items on a location as an opener loads it, its grid painted once.
std::unique_ptr<CustomerListN> openItemsOn(long location)
{
    Filter::Default().pbFilterIni = false;
    auto picker = std::make_unique<CustomerListN>();
    picker->regim = "ProductW";
    picker->pbLocation = location;
    picker->Load();
    picker->DataGrid1()->viewport()->grab();
    return picker;
}

// The same SQL read through QSqlQuery, every field of every row.
int bareList(Connection& c, const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    bool prepared = q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!prepared || !q.exec()) {
        std::fprintf(stderr, "query failed\n");
        std::exit(1);
    }
    int rows = 0;
    qint64 n = 0;
    const int fields = q.record().count();
    while (q.next()) {
        for (int i = 0; i < fields; ++i)
            n += q.value(i).isNull() ? 0 : 1;
        ++rows;
    }
    return n >= 0 ? rows : -1;
}

// 100 jumps over the first `span` rows, each row current and the grid repainted.
void jumps(ListGrid* grid, int span)
{
    for (int i = 0; i < 100; ++i) {
        grid->setCurrentRow(int(qint64(i) * 7919 % 100 * span / 100));
        grid->viewport()->grab();
    }
}

// Opening a list window against its SQL read bare, in turns seven times.
bool compareOpening(const char* engine, const QString& what, Connection& c, const std::function<void()>& open,
                    const QString& sql, const QVariantList& binds)
{
    const auto ms = bench::takeTurns(7, {open, [&] { bareList(c, sql, binds); }});
    return bench::reportTurns(engine, qPrintable(what), ms, 0, 1, 1.5);
}

// The first `shown` rows of an SQL text's result as the grid shows them, through the engine's
// own API, every row of the result read from the engine as a keyset snapshot reads them.
int bareFirstScreen(Connection& c, const QString& sql, int shown)
{
    const QVariant handle = c.database().driver()->handle();
    const QByteArray text = sql.toUtf8();
    int rows = 0;
    qint64 chars = 0;
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr);
        const int columns = sqlite3_column_count(st);
        for (; sqlite3_step(st) == SQLITE_ROW; ++rows)
            for (int i = 0; rows < shown && i < columns; ++i)
                chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                           sqlite3_column_bytes(st, i))
                             .size();
        sqlite3_finalize(st);
    } else {
        PGconn* pg = *static_cast<PGconn* const*>(handle.constData());
        PGresult* r = PQexec(pg, text.constData());
        rows = PQntuples(r);
        for (int row = 0; row < std::min(rows, shown); ++row)
            for (int i = 0; i < PQnfields(r); ++i)
                chars += QString::fromUtf8(PQgetvalue(r, row, i), PQgetlength(r, row, i)).size();
        PQclear(r);
    }
    return chars >= 0 ? rows : -1;
}

// Every value of every row of a list's recordset.
void readWhole(Recordset* rs)
{
    qint64 n = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        for (int i = 0; i < rs->fieldCount(); ++i)
            n += rs->value(i).isNull() ? 0 : 1;
    rs->moveFirst();
}

bool measure(const char* engine, Connection& c, int items, int lines, int invoices)
{
    QElapsedTimer load;
    load.start();
    if (!fill(c, items, lines, invoices)) {
        std::fprintf(stderr, "%s set-up failed: %s\n", engine, qPrintable(c.errors().value(0).description));
        return false;
    }
    if (!bench::run(c, bench::isServer(engine) ? "VACUUM ANALYZE Product, ReceiverDetail, InvoiceDetail, Invoice, Customer"
                                               : "ANALYZE"))
        return false;
    std::printf("%-10s loaded in %.1f s\n", engine, load.elapsed() / 1000.0);

    // The pane runs on the shared connection, as in the program.
    DbConnection = std::make_unique<Connection>();
    if (!DbConnection->open(c.connectionString(), c.providerKind())) {
        std::fprintf(stderr, "%s: no shared connection\n", engine);
        return false;
    }
    DbProviderKind = c.providerKind();
    // A saved layout and a column template, as a list that has been used has them.
    ChooserRows rows;
    for (int i = 0; i < ChooserRowCount; ++i) {
        rows.checked[size_t(i)] = i < 12;
        rows.captions[size_t(i)] = QString("Column %1").arg(i);
    }
    SaveListTemplateRow(*DbConnection, "ProductList", {"Product List options", ChooserTemplateText(rows)});
    {
        auto first = openList();
        SaveGridLayout(first->DataGrid1(), "ProductListList");
        if (first->DataGrid1()->rowCount() != items) {
            std::fprintf(stderr, "%s: the list shows %d rows\n", engine, first->DataGrid1()->rowCount());
            return false;
        }
        const QString sql = first->ListSql();
        if (bareList(c, sql) != items)
            return false;

        bool ok = compareOpening(engine, QString("(a) item list opened, %1 items").arg(items), c, [] { openList(); },
                                 sql, {});

        ListGrid* grid = first->DataGrid1();
        const auto jumped = bench::takeTurns(7, {[&] { jumps(grid, items); }, [&] { jumps(grid, 1000); }});
        ok &= bench::reportTurns(engine, "(b) 100 jumps over the list / first 1,000", jumped, 0, 1, 1.2);
        first->Form_Unload();

        WriteListSort("InvoiceList", {"Asc", 1, ""});
        auto invoiceList = openInvoices();
        if (invoiceList->DataGrid1()->rowCount() != invoices) {
            std::fprintf(stderr, "%s: the invoice list shows %d rows\n", engine, invoiceList->DataGrid1()->rowCount());
            return false;
        }
        // The pane reads its rows into a keyset snapshot and makes values of those it shows.
        ListGrid* invoiceGrid = invoiceList->DataGrid1();
        const int shown = invoiceGrid->rowAt(invoiceGrid->viewport()->height() - 1) + 1;
        const QString invoiceSql = invoiceList->ListSql();
        invoiceList->Form_Unload();
        if (shown <= 0 || bareFirstScreen(c, invoiceSql, shown) != invoices) {
            std::fprintf(stderr, "%s: the invoice list shows %d rows on its first screen\n", engine, shown);
            return false;
        }
        const auto screen = bench::takeTurns(7, {[] { openInvoices(); }, [&] { bareFirstScreen(c, invoiceSql, shown); }});
        ok &= bench::reportTurns(engine, qPrintable(QString("(c) invoice list opened, %1 rows shown").arg(shown)), screen,
                                 0, 1, 1.5);
        const auto whole = bench::takeTurns(7, {[] { readWhole(openInvoices()->DataGrid1()->recordset()); },
                                                [&] { bareList(c, invoiceSql, {}); }});
        ok &= bench::reportTurns(engine, qPrintable(QString("(c) the same, all %1 invoices read").arg(invoices)), whole, 0,
                                 1, 1.5);

        auto picker = openItemsOn(2);
        const int onLocation = picker->DataGrid1()->rowCount();
        if (onLocation == 0 || bareList(c, picker->ListSql(), {2, 2}) != onLocation) {
            std::fprintf(stderr, "%s: the picker shows %d items\n", engine, onLocation);
            return false;
        }
        ok &= compareOpening(engine, QString("(d) picker, %1 items on a location").arg(onLocation), c,
                             [] { openItemsOn(2); }, picker->ListSql(), {2, 2});
        picker->Unload();
        DbConnection.reset();
        return ok;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("STOCKLANE_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    InstallSchemaInfo();
    PriceFormat = "###,##0.00";
    AmountFormat = "###,##0.00";
    const auto scaled = bench::scaledBy(argc, argv, 1000);
    const int items = scaled(100000), lines = scaled(200000), invoices = scaled(100000);
    return bench::onBothEngines(
        [&](const char* engine, Connection& c) { return measure(engine, c, items, lines, invoices); });
}
