// The grid model over a 100,000-row recordset on each engine: the query read into a Recordset,
// the model over it in a QTableView (offscreen, rows of one height) and the first screen
// painted, against the same query's rows and columns read through the engine's bare C API. The
// two sides take turns eleven times; target at most 1.5x.
// Usage: bench_recordsetmodel_bench [scale]
#include "benchsupport.h"
#include "core/data/dialect.h"
#include "core/data/recordsetmodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QSqlDriver>
#include <QTableView>
#include <cstring>
#include <libpq-fe.h>

namespace {

const char* const GridSql = "SELECT ItemKey, Name, Qty, Active, Added, Note FROM Item ORDER BY ItemKey";

bool makeItems(Connection& c, int rows)
{
    const Dialect& d = c.dialect();
    for (const QString& statement : d.schemaPrelude())
        if (!bench::run(c, statement))
            return false;
    const QString note = d.iif("i % 3 = 0", "NULL", d.concat("'note for item '", "i"));
    return bench::run(c, "CREATE TABLE Item (ItemKey " + d.keyColumnType() + ", Name " + d.textType(40) + ", Qty "
                             + d.doubleType() + ", Active " + d.yesNoType() + ", Added " + d.dateType() + ", Note "
                             + d.memoType() + ")")
           && bench::makeNumbers(c, rows)
           && bench::run(c, bench::numberedRows("Item (ItemKey, Name, Qty, Active, Added, Note)",
                                                "i, " + d.concat("'Item '", "i") + ", i * 0.5, i % 2, "
                                                    + d.dateLiteral(QDate(2024, 1, 1)) + ", " + note,
                                                rows));
}

// Opens the query, shows it in a grid and paints the grid's first screen; returns the rows.
int showFirstScreen(Connection& c)
{
    Recordset rs;
    if (!rs.open(GridSql, c)) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(c.errors().value(0).description));
        std::exit(1);
    }
    RecordsetModel model;
    model.setRecordset(&rs, {{"ItemKey", "#", "", Qt::AlignRight | Qt::AlignVCenter},
                             {"Name", "Item", "", Qt::AlignLeft | Qt::AlignVCenter},
                             {"Qty", "Quantity", "###,##0.00", Qt::AlignRight | Qt::AlignVCenter},
                             {"Active", "Active", "", Qt::AlignLeft | Qt::AlignVCenter},
                             {"Added", "Added", "", Qt::AlignLeft | Qt::AlignVCenter},
                             {"Note", "Note", "", Qt::AlignLeft | Qt::AlignVCenter}});
    QTableView view;
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(20);
    view.resize(900, 700);
    view.setModel(&model);
    view.show();
    view.viewport()->grab(); // paints what the first screen shows
    return model.rowCount();
}

// The same rows and columns through the engine's own API, each value read.
int bareQuery(Connection& c)
{
    const QVariant handle = c.database().driver()->handle();
    int rows = 0;
    qint64 bytes = 0;
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, GridSql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < 6; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: bytes += sqlite3_column_int64(st, i) & 1; break;
                case SQLITE_FLOAT: bytes += sqlite3_column_double(st, i) > 0; break;
                case SQLITE_TEXT: bytes += sqlite3_column_bytes(st, i) + (sqlite3_column_text(st, i) ? 0 : 1); break;
                default: break;
                }
            }
            ++rows;
        }
        sqlite3_finalize(st);
    } else {
        PGconn* pg = *static_cast<PGconn* const*>(handle.constData());
        PGresult* r = PQexec(pg, GridSql);
        rows = PQntuples(r);
        for (int row = 0; row < rows; ++row)
            for (int i = 0; i < 6; ++i)
                if (!PQgetisnull(r, row, i))
                    bytes += std::strlen(PQgetvalue(r, row, i));
        PQclear(r);
    }
    return bytes >= 0 ? rows : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = bench::scaledBy(argc, argv, 1000)(100000);
    return bench::onBothEngines([&](const char* engine, Connection& c) {
        if (!makeItems(c, rows))
            return false;
        if (bench::isServer(engine) && !bench::run(c, "VACUUM ANALYZE Item"))
            return false;
        if (showFirstScreen(c) != rows || bareQuery(c) != rows) { // also warms the caches
            std::fprintf(stderr, "%s: the row counts differ\n", engine);
            return false;
        }
        const auto ms = bench::takeTurns(11, {[&] { showFirstScreen(c); }, [&] { bareQuery(c); }});
        return bench::reportTurns(engine, qPrintable(QString("grid model, %1 rows, first screen").arg(rows)), ms, 0, 1,
                                  1.5);
    });
}
