// The old-database import's copy of the lists: 100,000 items and 20,000 customers from an
// SQLite database into a company database of each engine, into an empty one and into one that
// holds half of the names already (in other letter case), against a bare copy of the same rows
// (one read of the source, the target's names read once, prepared multi-row INSERTs in one
// transaction, the engines' C APIs). The two take turns five times.
// Usage: bench_olddatabaseimport_bench [scale]
#include "benchsupport.h"
#include "core/data/dialect.h"
#include "core/data/sqlitefolding.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "interop/olddatabaseimport.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <string>
#include <unordered_set>

namespace {

// Judges the import by its result as well as its time: measure joins the row counts of both sides
// with the verdict of reportTurns. main sizes the lists and fills the source once; measure then
// creates the tables in a target and, for the empty and the half-filled case, lets
// CopyOldDatabaseLists and bareCopy take turns, with resetTarget restoring the start state between
// them. bareCopy hands each table to bareSqlite or barePostgres, which skip a name whose folded
// form is already known. Items, Customers and SourcePath are shared by these steps and must be set
// before the source is filled.
constexpr double Target = 2.0;
int Items = 100000;
int Customers = 20000;
QString SourcePath;

// The rows of the source, some columns Null in some rows as real lists have them.
bool fillSource(Connection& c)
{
    const Dialect& d = c.dialect();
    // Multiplying by the prime 7919 before taking the remainder scatters the numbers without
    // repeating any, as long as the count is not a multiple of 7919: with 100,000 items, i = 1
    // gives 7919 and i = 13 gives 102947 % 100000 = 2947. A repeated name would be skipped by the
    // bare copy, and its count would miss the expected one. The remainders run from 0 to count -
    // 1, the range resetTarget draws its names from.
    const QString n = "((i * 7919) % " + QString::number(Items) + ")";
    const QString cust = "((i * 7919) % " + QString::number(Customers) + ")";
    return CreateTables(c) && bench::makeNumbers(c, std::max(Items, Customers))
           && bench::run(c, bench::numberedRows(
                                "Product (ProductCode, ProductName, FullName, InvDescription, PODescription, ProdType, "
                                "SalesPrice, ListPrice, YourCost, TaxInv, NonStock, NonDepleting, HoldSales, KeyCode, "
                                "StorageLoc, PrefVendor, Weight, Comments, DateEdit)",
                                d.concat("'C'", n) + ", " + d.concat("'Item '", n) + ", " + d.concat("'Item '", n) + ", "
                                    + d.concat("'Description of item '", n) + ", "
                                    + d.iif("i % 3 = 0", "NULL", d.concat("'Bought as '", n)) + ", 2, i * 0.25, i * 0.3, "
                                    + "i * 0.2, i % 2, 0, 0, 0, 'Dept', 'Shelf', 'Vendor', "
                                    + d.iif("i % 5 = 0", "NULL", "i * 0.01") + ", "
                                    + d.iif("i % 11 = 0", "'Fragile'", "NULL") + ", "
                                    + d.dateLiteral(QDate(2024, 1, 5)),
                                Items))
           && bench::run(c, bench::numberedRows(
                                "Customer (CustomNomer, FullName, CompanyName, FirstName, LastName, BillingAddress1, "
                                "BillingAddress2, BillingCity, BillingState, Phone1, Email, CustomerType, Terms, Hold, "
                                "CurrBalance, DateEdit)",
                                d.concat("'N'", cust) + ", " + d.concat("'Customer '", cust) + ", "
                                    + d.concat("'Company '", cust) + ", 'Ann', " + d.concat("'Smith'", cust) + ", "
                                    + "'1 Main Street', " + d.iif("i % 4 = 0", "'Suite 5'", "NULL") + ", 'Springfield', "
                                    + "'IL', '555-0100', " + d.iif("i % 2 = 0", d.concat("'c'", d.concat(cust, "'@example.com'")), "NULL")
                                    + ", 1, 2, 0, 0, " + d.dateLiteral(QDate(2024, 1, 5)),
                                Customers));
}

// Empties the two lists of the target and, for the half case, stores every second name in
// capitals.
bool resetTarget(Connection& c, bool half)
{
    // The half case needs this too, as the turn before has added rows that would otherwise be
    // skipped as known names.
    if (!bench::run(c, "delete from Product") || !bench::run(c, "delete from Customer"))
        return false;
    if (!half)
        return true;
    Transaction t(c);
    for (const auto& [table, prefix, count] : {std::tuple{"Product", "ITEM ", Items}, std::tuple{"Customer", "CUSTOMER ", Customers}}) {
        // Steps of 1000 keep start even, so the inner loop takes the even numbers only, at most
        // 500 rows and 500 binds to a statement. For 100,000 items that stores ITEM 0 to ITEM
        // 99998, 50,000 names, which equal the source's 'Item 0' and so on only once letter case
        // is folded.
        for (int start = 0; start < count; start += 1000) {
            QStringList values;
            QVariantList binds;
            for (int i = start; i < std::min(count, start + 1000); i += 2) {
                values << "(?)";
                binds << QString(prefix) + QString::number(i);
            }
            if (!values.isEmpty()
                && !c.execute(QString("insert into %1 (FullName) values ").arg(table) + values.join(','), binds))
                return false;
        }
    }
    return t.commit();
}

// ---- The bare copy.

using Names = std::unordered_set<std::u32string>;

// Gives the key under which a name is kept in Names, so that 'Item 2' and 'ITEM 2' count as one.
// The length is in bytes, not characters.
std::u32string folded(const char* text, int bytes)
{
    std::u32string out;
    FoldedCodePoints(text, bytes, out);
    return out;
}

// The source's columns of a table (all but the first) and the position of its name column.
struct SourceShape {
    std::vector<std::string> columns; // from the second on
    // Counts the key column, unlike the positions in columns, so it can be passed straight to the
    // sqlite3_column calls on a 'select *' row. Stays -1 if the table has no FullName.
    int nameColumn = -1;              // index into the row (0 = the key)
};

// Prepares a query without ever stepping it, since SQLite knows the column names as soon as the
// statement is compiled. The first column is left out of the list so that the target assigns its
// own keys; the rest keep the order of 'select *', which the copy loops rely on when they match
// values to columns by position.
SourceShape shapeOf(sqlite3* src, const char* table)
{
    SourceShape s;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(src, (std::string("select * from ") + table + " where 0").c_str(), -1, &st, nullptr);
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const std::string name = sqlite3_column_name(st, i);
        if (name == "FullName")
            s.nameColumn = i;
        if (i > 0)
            s.columns.push_back(name);
    }
    sqlite3_finalize(st);
    return s;
}

// Builds one INSERT for the given number of rows, with '?' marks for SQLite or $ numbers for
// PostgreSQL. The numbers run on across rows: two rows of three columns give
// ($1,$2,$3),($4,$5,$6), so column i of row r is parameter r * columns + i + 1.
std::string insertText(const char* table, const SourceShape& s, int rows, bool numbered)
{
    std::string sql = std::string("insert into ") + table + " (";
    for (size_t i = 0; i < s.columns.size(); ++i) {
        sql += i ? "," : "";
        sql += s.columns[i];
    }
    sql += ") values ";
    int p = 0;
    for (int r = 0; r < rows; ++r) {
        sql += r ? ",(" : "(";
        for (size_t i = 0; i < s.columns.size(); ++i) {
            sql += i ? "," : "";
            if (numbered) {
                sql += '$';
                sql += std::to_string(++p);
            } else {
                sql += '?';
            }
        }
        sql += ")";
    }
    return sql;
}

// Caps a statement at 500 rows and, for wide tables, at 16,000 parameters, below PostgreSQL's
// limit of 65,535: 20 columns would allow 800 rows and get 500, while 40 columns get 400. The
// shape must hold at least one column, as it is the divisor.
int rowsPerStatement(const SourceShape& s) { return std::clamp(16000 / int(s.columns.size()), 1, 500); }

// Loads the target's folded names, then streams the source once, binding each new row into a
// prepared statement of per rows that runs whenever it is full. Returns the number of rows taken
// over; the caller holds the transaction.
int bareSqlite(sqlite3* src, sqlite3* dst, const char* table)
{
    Names names;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(dst, (std::string("select FullName from ") + table).c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        if (sqlite3_column_type(st, 0) != SQLITE_NULL)
            names.insert(folded(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0)));
    sqlite3_finalize(st);

    const SourceShape shape = shapeOf(src, table);
    const int per = rowsPerStatement(shape), cols = int(shape.columns.size());
    sqlite3_stmt* full = nullptr;
    sqlite3_prepare_v2(dst, insertText(table, shape, per, false).c_str(), -1, &full, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(src, (std::string("select * from ") + table).c_str(), -1, &read, nullptr);
    int pending = 0, added = 0;
    std::vector<sqlite3_int64> pendingKeys; // of the rows bound into the statement not yet run
    // Parameters count from 1 and source column 0 is the key, hence the two offsets: with 18
    // columns, the first value of the third row (at = 2) goes from source column 1 to parameter
    // 37. SQLite copies a bound value, so it outlives the next step of the reading statement.
    auto copyRow = [&](sqlite3_stmt* from, sqlite3_stmt* into, int at) {
        for (int i = 0; i < cols; ++i)
            sqlite3_bind_value(into, at * cols + i + 1, sqlite3_column_value(from, i + 1));
    };
    // The reset readies the statement for its next batch. Old bindings survive it, but a full
    // batch overwrites every one of them.
    auto run = [&](sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE)
            std::fprintf(stderr, "bare insert: %s\n", sqlite3_errmsg(dst));
        sqlite3_reset(st);
    };
    while (sqlite3_step(read) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(read, shape.nameColumn));
        const int bytes = sqlite3_column_bytes(read, shape.nameColumn);
        // A row without a name is passed over. The insert both tests and records the name, so a
        // later source row with the same folded name is skipped like one the target already held.
        if (!name || !names.insert(folded(name, bytes)).second)
            continue;
        copyRow(read, full, pending);
        pendingKeys.push_back(sqlite3_column_int64(read, 0));
        ++added;
        if (++pending == per) {
            run(full);
            pending = 0;
            pendingKeys.clear();
        }
    }
    sqlite3_finalize(read);
    sqlite3_finalize(full);
    // With 500 rows to a statement, 1,050 new rows make two full runs and leave 50 here. Their
    // values are bound to the full statement, which cannot run with fewer rows, so they have to be
    // fetched anew.
    if (pending) { // the last rows go into a statement of their size, read again by key
        sqlite3_stmt* rest = nullptr;
        sqlite3_prepare_v2(dst, insertText(table, shape, pending, false).c_str(), -1, &rest, nullptr);
        // Looking up by rowid with the value of column 0 relies on the table's first column being
        // its integer primary key, which SQLite treats as the rowid.
        sqlite3_prepare_v2(src, (std::string("select * from ") + table + " where rowid = ?").c_str(), -1, &read, nullptr);
        for (int r = 0; r < pending; ++r) {
            sqlite3_bind_int64(read, 1, pendingKeys[size_t(r)]);
            if (sqlite3_step(read) == SQLITE_ROW)
                copyRow(read, rest, r);
            // SQLite refuses to bind to a statement that has been stepped and not reset, so the
            // next key could not be set without this.
            sqlite3_reset(read);
        }
        sqlite3_finalize(read);
        run(rest);
        sqlite3_finalize(rest);
    }
    return added;
}

// Follows the same steps as bareSqlite, but sends every value as text and leaves the server to
// convert it to the column's type. Rows wait in client memory until a batch is full, so the last
// ones need no second read.
int barePostgres(sqlite3* src, PGconn* dst, const char* table)
{
    Names names;
    PGresult* r = PQexec(dst, (std::string("select FullName from ") + table).c_str());
    for (int i = 0; i < PQntuples(r); ++i)
        if (!PQgetisnull(r, i, 0))
            names.insert(folded(PQgetvalue(r, i, 0), PQgetlength(r, i, 0)));
    PQclear(r);

    const SourceShape shape = shapeOf(src, table);
    const int per = rowsPerStatement(shape), cols = int(shape.columns.size());
    std::string statement = std::string("bare_") + table;
    std::transform(statement.begin(), statement.end(), statement.begin(), ::tolower); // as DEALLOCATE names it
    PGresult* prepared = PQprepare(dst, statement.c_str(), insertText(table, shape, per, true).c_str(), 0, nullptr);
    if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
        std::fprintf(stderr, "bare prepare: %s\n", PQerrorMessage(dst));
    PQclear(prepared);
    // The strings own the text and params points into them. Both vectors get their full size here
    // and must not grow later, as moving the strings could leave the pointers dangling.
    std::vector<std::string> values(size_t(per) * cols);
    std::vector<const char*> params(size_t(per) * cols);
    // Only a full batch fits the prepared statement; the remainder is sent once with an INSERT of
    // its own size. Both read from the start of params, so rows must be packed from slot 0.
    auto send = [&](int rows) {
        PGresult* res = rows == per
            ? PQexecPrepared(dst, statement.c_str(), rows * cols, params.data(), nullptr, nullptr, 0)
            : PQexecParams(dst, insertText(table, shape, rows, true).c_str(), rows * cols, nullptr, params.data(),
                           nullptr, nullptr, 0);
        if (PQresultStatus(res) != PGRES_COMMAND_OK)
            std::fprintf(stderr, "bare insert: %s\n", PQerrorMessage(dst));
        PQclear(res);
    };
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(src, (std::string("select * from ") + table).c_str(), -1, &read, nullptr);
    int pending = 0, added = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(read, shape.nameColumn));
        if (!name || !names.insert(folded(name, sqlite3_column_bytes(read, shape.nameColumn))).second)
            continue;
        for (int i = 0; i < cols; ++i) {
            const size_t at = size_t(pending) * cols + i;
            // SQLite's pointer is valid only until the next step, so the text is copied. A Null
            // column gives a null pointer, which libpq in turn sends as Null; the string left in
            // that slot from an earlier batch is then ignored.
            const unsigned char* v = sqlite3_column_text(read, i + 1);
            if (v) {
                values[at].assign(reinterpret_cast<const char*>(v), size_t(sqlite3_column_bytes(read, i + 1)));
                params[at] = values[at].c_str();
            } else {
                params[at] = nullptr;
            }
        }
        ++added;
        if (++pending == per) {
            send(per);
            pending = 0;
        }
    }
    sqlite3_finalize(read);
    if (pending)
        send(pending);
    // The next turn prepares the same name on the same connection, which PostgreSQL rejects while
    // the old statement exists.
    PQclear(PQexec(dst, ("DEALLOCATE " + statement).c_str()));
    return added;
}

// The bare copy of the two lists in one transaction; the rows added.
int bareCopy(Connection& target, bool server)
{
    sqlite3* src = nullptr;
    sqlite3_open_v2(SourcePath.toUtf8().constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    // The variant holds the driver's connection pointer, so constData() yields the address of that
    // pointer and is dereferenced once more below. The connection still belongs to the driver and
    // is not closed here, unlike src. Working on it gives the bare copy the same session as the
    // import.
    const QVariant handle = target.database().driver()->handle();
    int added = 0;
    if (server) {
        PGconn* pg = *static_cast<PGconn* const*>(handle.constData());
        PQclear(PQexec(pg, "BEGIN"));
        for (const char* table : {"Customer", "Product"})
            added += barePostgres(src, pg, table);
        PQclear(PQexec(pg, "COMMIT"));
    } else {
        sqlite3* lite = *static_cast<sqlite3* const*>(handle.constData());
        sqlite3_exec(lite, "BEGIN", nullptr, nullptr, nullptr);
        for (const char* table : {"Customer", "Product"})
            added += bareSqlite(src, lite, table);
        sqlite3_exec(lite, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(src);
    return added;
}

// Runs both cases on one engine. False means that set-up failed, a side added the wrong number of
// rows, or reportTurns returned false.
bool measure(const char* engine, Connection& target)
{
    if (!CreateTables(target)) {
        std::fprintf(stderr, "%s: tables not created: %s\n", engine, qPrintable(target.errors().value(0).description));
        return false;
    }
    Connection source;
    if (!source.open("Provider= 'SQLite';Data Source= '" + SourcePath + "'", 5))
        return false;
    bool ok = true;
    for (const bool half : {false, true}) {
        // Half-filled, the defaults leave 50,000 items and 10,000 customers to add, 60,000 rows
        // instead of 120,000.
        const int expected = half ? (Items + Customers) / 2 : Items + Customers;
        bool reset = true;
        // In these lambdas the work stands left of '&& ok' or '&& reset', so a failure is
        // remembered and the later turns still run. Side 0 is the import and side 1 the bare copy,
        // the order reportTurns is given below.
        const auto ms = bench::takeTurns(
            5,
            {[&] {
                 const OldImportOutcome out = CopyOldDatabaseLists(source, target);
                 if (!out.ok)
                     std::fprintf(stderr, "import failed at %s: %s\n", qPrintable(out.table), qPrintable(out.error));
                 int added = 0;
                 for (int n : out.added)
                     added += n;
                 ok = added == expected && ok;
             },
             [&] { ok = bareCopy(target, bench::isServer(engine)) == expected && ok; }},
            // Each run starts from the same target (not timed).
            [&] { reset = resetTarget(target, half) && reset; });
        if (!reset)
            return false;
        const QString what = QString("%1 items, %2 customers into %3").arg(Items).arg(Customers).arg(half ? "half-filled" : "empty");
        ok = bench::reportTurns(engine, qPrintable(what), ms, 0, 1, Target) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallSchemaInfo();
    const auto scaled = bench::scaledBy(argc, argv, 100);
    // Both counts must be final before fillSource runs, as they are the divisors in the generated
    // names and the basis of the expected totals.
    Items = scaled(Items);
    Customers = scaled(Customers);
    QTemporaryDir dir;
    SourcePath = dir.filePath("old.idb");
    {
        // The block ends this connection's life before the measurements open the file through
        // connections of their own.
        Connection c;
        if (!bench::openNewSqlite(c, SourcePath) || !fillSource(c)
            || !bench::run(c, "drop table N")) {
            std::fprintf(stderr, "source not made: %s\n", qPrintable(c.errors().value(0).description));
            return 1;
        }
    }
    return bench::onBothEngines(measure);
}
