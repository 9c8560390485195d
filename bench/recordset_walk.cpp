// Walks a 100,000-row table with a Recordset and with the engine's bare C API, on SQLite and
// on PostgreSQL (when STOCKLANE_PG_* name a server), every cell read. Two bare references:
// the raw loop (each value looked at where the engine keeps it) and the same-work loop (each
// value made what the Recordset gives: text into QString, numbers into double or qlonglong,
// dates into QDateTime). Prints, from five rounds taken in turn, the forward-only walk against
// both (targets 1.5 and 1.2) and the static walk against the raw loop (target 2); then the
// resident memory after 100 opens and closes of each, and what is kept once they are closed;
// then the static walk against the raw loop at 1,000,000 and 3,000,000 rows (target 2; a size
// is skipped when the system lacks the memory), every size in turn, and the static walk's cost
// per row at each size (the largest at most 1.5 times the smallest; on PostgreSQL, whose server
// takes longer a row on larger tables, its cost per row against the raw loop's).
// Usage: bench_recordset_walk [scale]   (scale 1 = 100,000 rows)
#include "benchsupport.h"
#include "core/data/blockpool.h"
#include "core/data/dbinternal.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSqlDriver>
#include <charconv>
#include <cstring>
#include <libpq-fe.h>
#include <malloc.h>

namespace {

// The walk of a table of items (see makeItems).
QByteArray walkSql(const char* table = "Item")
{
    return QByteArray("select ItemKey, Name, Qty, Active, Added, Note from ") + table + " order by ItemKey";
}

// What a walk adds up, so that no side can skip reading a value.
struct Totals {
    double qty = 0;
    qint64 chars = 0;
    qint64 rows = 0;
    qint64 other = 0;
    bool operator==(const Totals& o) const { return rows == o.rows && qAbs(qty - o.qty) < 1e-6; }
};

Totals walkRecordset(Connection& c, CursorType cursor, const char* table = "Item")
{
    Totals t;
    Recordset rs;
    if (!rs.open(QString::fromLatin1(walkSql(table)), c, cursor, LockType::ReadOnly)) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(c.errors().value(0).description));
        std::exit(1);
    }
    const int n = rs.fieldCount();
    for (; !rs.eof(); rs.moveNext()) {
        for (int i = 0; i < n; ++i) {
            const QVariant v = rs.value(i);
            if (i == 2)
                t.qty += v.toDouble();
            else if (i == 1 || i == 5)
                t.chars += v.toString().size();
        }
        ++t.rows;
    }
    return t;
}

sqlite3* sqliteOf(Connection& c)
{
    const QVariant h = c.database().driver()->handle();
    return qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
}

PGconn* pgOf(Connection& c)
{
    const QVariant h = c.database().driver()->handle();
    return qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0
               ? *static_cast<PGconn* const*>(h.constData())
               : nullptr;
}

// Each value looked at where the engine keeps it; the quantity read as a number.
Totals rawSqlite(sqlite3* db, const char* table = "Item")
{
    Totals t;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, walkSql(table).constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < 6; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: if (i == 2) t.qty += double(sqlite3_column_int64(st, i)); else ++t.other; break;
            case SQLITE_FLOAT: if (i == 2) t.qty += sqlite3_column_double(st, i); else ++t.other; break;
            case SQLITE_TEXT: {
                const unsigned char* s = sqlite3_column_text(st, i);
                const int bytes = sqlite3_column_bytes(st, i);
                if (i == 1 || i == 5)
                    t.chars += bytes + (s ? 0 : 1);
                else
                    ++t.other;
                break;
            }
            default: break;
            }
        }
        ++t.rows;
    }
    sqlite3_finalize(st);
    return t;
}

// Each value made the Qt value the Recordset gives (the table declares Added as text here).
Totals sameWorkSqlite(sqlite3* db)
{
    Totals t;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, walkSql().constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < 6; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: {
                const qlonglong v = sqlite3_column_int64(st, i);
                if (i == 2) t.qty += double(v); else t.other += v & 1;
                break;
            }
            case SQLITE_FLOAT: if (i == 2) t.qty += sqlite3_column_double(st, i); else ++t.other; break;
            case SQLITE_TEXT: {
                const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                    sqlite3_column_bytes(st, i));
                if (i == 1 || i == 5)
                    t.chars += s.size();
                else
                    ++t.other;
                break;
            }
            default: break;
            }
        }
        ++t.rows;
    }
    sqlite3_finalize(st);
    return t;
}

Totals rawLibpq(PGconn* pg, const char* table = "Item")
{
    Totals t;
    PGresult* r = PQexec(pg, walkSql(table).constData());
    const int rows = PQntuples(r);
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < 6; ++i) {
            if (PQgetisnull(r, row, i))
                continue;
            const char* s = PQgetvalue(r, row, i);
            if (i == 2)
                t.qty += std::strtod(s, nullptr);
            else if (i == 1 || i == 5)
                t.chars += PQgetlength(r, row, i);
            else
                ++t.other;
        }
        ++t.rows;
    }
    PQclear(r);
    return t;
}

Totals sameWorkLibpq(PGconn* pg)
{
    Totals t;
    PGresult* r = PQexec(pg, walkSql().constData());
    const int rows = PQntuples(r);
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < 6; ++i) {
            if (PQgetisnull(r, row, i))
                continue;
            const char* s = PQgetvalue(r, row, i);
            const int n = PQgetlength(r, row, i);
            switch (i) {
            case 0: case 3: {
                qlonglong v = 0;
                std::from_chars(s, s + n, v);
                t.other += v & 1;
                break;
            }
            case 2: {
                double v = 0;
                std::from_chars(s, s + n, v);
                t.qty += v;
                break;
            }
            case 4: t.other += dbi::parseIsoDateTime(s, n).isValid(); break;
            default: t.chars += QString::fromUtf8(s, n).size(); break;
            }
        }
        ++t.rows;
    }
    PQclear(r);
    return t;
}

// A table of items of the given rows, keys 1 to rows.
bool makeItems(Connection& c, const QString& table, int rows, bool server)
{
    const QString ddl = server ? QStringLiteral("create table %1 (ItemKey integer generated by default as identity primary "
                                                "key, Name citext, Qty double precision, Active smallint not null default 0, "
                                                "Added timestamp(0), Note citext)")
                               : QStringLiteral("create table %1 (ItemKey integer primary key autoincrement, Name "
                                                "varchar(40) collate nocase, Qty real, Active integer not null default 0, "
                                                "Added text, Note text collate nocase)");
    const QString added = server ? QStringLiteral("timestamp '2024-01-01' + (i % 365) * interval '1 day'")
                                 : QStringLiteral("date('2024-01-01', '+' || (i % 365) || ' days')");
    return (!server || bench::run(c, "create extension if not exists citext")) && bench::run(c, ddl.arg(table)) &&
           bench::makeNumbers(c, rows) &&
           bench::run(c, bench::numberedRows(table + " (Name, Qty, Active, Added, Note)",
                                             "'Item ' || i || ' ÉÀü', i * 0.5, i % 2, " + added +
                                                 ", case when i % 3 = 0 then null else 'note for item number ' || i end",
                                             rows)) &&
           bench::run(c, "drop table N") && (!server || bench::run(c, "vacuum analyze " + table));
}

// MB of memory the system has available (MemAvailable), 0 when unknown.
double availableMb()
{
    QFile f("/proc/meminfo");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// The static walk against the raw loop at larger sizes, the sizes in turn too so that a busy
// spell weighs on every size alike; and the cost per row of each size.
bool measureSizes(const char* engine, Connection& c, const std::function<Totals(const char*)>& raw, int base, bool server)
{
    struct Size {
        int rows;
        QByteArray table;
    };
    std::vector<Size> sizes{{base, "Item"}};
    for (const int times : {10, 30}) {
        // About 600 bytes a row at most while both sides' results exist, the engine's cache aside.
        const double needMb = 600.0 * times * base / (1024 * 1024) + 1024;
        if (availableMb() < needMb) {
            std::printf("%-10s %d rows skipped: %.0f MB available, %.0f MB wanted\n", engine, times * base,
                        availableMb(), needMb);
            break;
        }
        const QByteArray table = "Item" + QByteArray::number(times);
        if (!makeItems(c, QString::fromLatin1(table), times * base, server))
            return false;
        sizes.push_back({times * base, table});
    }
    std::vector<std::function<void()>> sides;
    for (const Size& size : sizes) {
        const char* table = size.table.constData();
        if (walkRecordset(c, CursorType::Static, table).rows != size.rows || raw(table).rows != size.rows) {
            std::fprintf(stderr, "%s: a walk of %s missed rows\n", engine, table);
            return false;
        }
        // Untimed first, a raw walk of the size: both sides then start from the memory a walk
        // of this size just let go. A larger size walked before may have handed its memory
        // back to the system, and the side run next would pay alone for taking it again.
        sides.push_back([&raw, table] { raw(table); });
        sides.push_back([&c, table] { walkRecordset(c, CursorType::Static, table); });
        sides.push_back([&raw, table] { raw(table); });
    }
    auto turns = bench::takeTurns(5, sides);
    std::vector<std::vector<double>> ms;
    for (size_t i = 0; i < turns.ms.size(); ++i)
        if (i % 3 != 0)
            ms.push_back(std::move(turns.ms[i]));
    bool ok = true;
    for (size_t i = 1; i < sizes.size(); ++i) {
        const QByteArray what = "static walk / raw bare loop, " + QLocale::c().toString(sizes[i].rows).toLatin1() + " rows";
        ok = bench::reportTurns(engine, what.constData(), ms[2 * i], ms[2 * i + 1], 2.0) && ok;
    }
    // Nanoseconds a row of each size, from the medians of the turns above. The server's own cost
    // per row grows with the size of a table (the raw loop's with it), so there what is judged is
    // the walk's cost per row against the raw loop's at each size.
    QByteArray rows, program, reference;
    std::vector<double> judged;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const double walk = bench::medianOf(ms[2 * i]) * 1e6 / sizes[i].rows;
        const double bare = bench::medianOf(ms[2 * i + 1]) * 1e6 / sizes[i].rows;
        judged.push_back(server ? walk / bare : walk);
        rows += QByteArray(i ? " / " : "") + QLocale::c().toString(sizes[i].rows).toLatin1();
        program += QByteArray(i ? ", " : "") + QByteArray::number(walk, 'f', 0);
        reference += QByteArray(i ? ", " : "") + QByteArray::number(bare, 'f', 0);
    }
    const double spread = *std::max_element(judged.begin(), judged.end()) / *std::min_element(judged.begin(), judged.end());
    const bool flat = spread <= 1.5;
    std::printf("%-10s static walk per row, %s rows: %s ns (raw loop %s ns); %s largest / smallest %.2f  (target <= 1.5)%s\n",
                engine, rows.constData(), program.constData(), reference.constData(),
                server ? "against the raw loop's," : "", spread, flat ? "" : "  MISSED");
    for (size_t i = 1; i < sizes.size(); ++i)
        bench::run(c, "drop table " + QString::fromLatin1(sizes[i].table));
    return ok && flat;
}

bool measure(const char* engine, Connection& c, int rows)
{
    const bool server = bench::isServer(engine);
    if (!makeItems(c, QStringLiteral("Item"), rows, server))
        return false;
    std::function<Totals(const char*)> rawOf;
    std::function<Totals()> raw, same;
    if (server) {
        PGconn* pg = pgOf(c);
        rawOf = [pg](const char* table) { return rawLibpq(pg, table); };
        same = [pg] { return sameWorkLibpq(pg); };
    } else {
        sqlite3* db = sqliteOf(c);
        rawOf = [db](const char* table) { return rawSqlite(db, table); };
        same = [db] { return sameWorkSqlite(db); };
    }
    raw = [rawOf] { return rawOf("Item"); };
    const double before = bench::residentMb();
    // Every side once first: the caches warm, and the totals must agree.
    const Totals forward = walkRecordset(c, CursorType::ForwardOnly), snapshot = walkRecordset(c, CursorType::Static);
    const Totals bare = raw(), bareSame = same();
    if (forward.rows != rows || !(forward == snapshot) || !(forward == bare) || !(forward == bareSame)) {
        std::fprintf(stderr, "%s: the walks disagree (rows %lld %lld %lld %lld, qty %g %g %g %g)\n", engine, forward.rows,
                     snapshot.rows, bare.rows, bareSame.rows, forward.qty, snapshot.qty, bare.qty, bareSame.qty);
        return false;
    }
    const auto ms = bench::takeTurns(5, {[&] { walkRecordset(c, CursorType::ForwardOnly); }, [&] { raw(); },
                                         [&] { same(); }, [&] { walkRecordset(c, CursorType::Static); }});
    bool ok = bench::reportTurns(engine, "forward-only walk / raw bare loop", ms[0], ms[1], 1.5);
    ok = bench::reportTurns(engine, "forward-only walk / same-work bare loop", ms[0], ms[2], 1.2) && ok;
    ok = bench::reportTurns(engine, "static walk / raw bare loop", ms[3], ms[1], 2.0) && ok;

    for (const auto& [cursor, name] : {std::pair{CursorType::ForwardOnly, "forward-only"}, std::pair{CursorType::Static, "static"}}) {
        for (int i = 0; i < 100; ++i)
            walkRecordset(c, cursor);
        std::printf("%-10s resident after 100 %s opens and closes: %.1f MB (%.1f MB before the first walk)\n", engine,
                    name, bench::residentMb(), before);
    }
    {
        // Heap in use before an open and after the close, less what the pool took back; the
        // second time round, so that what the first open leaves in caches stays out of it.
        Recordset rs;
        double kept = 0, open = 0;
        for (int round = 0; round < 2; ++round) {
            dbi::BlockPool::trim();
            const size_t heapBefore = mallinfo2().uordblks;
            rs.open(QString::fromLatin1(walkSql()), c, CursorType::Static, LockType::ReadOnly);
            open = bench::residentMb();
            rs.close();
            kept = double(mallinfo2().uordblks) - double(heapBefore) - double(dbi::BlockPool::keptBytes());
        }
        std::printf("%-10s a closed Recordset keeps %.0f bytes; row memory kept for reuse %.1f MB (at most %zu MB); "
                    "resident %.1f MB open, %.1f MB closed\n",
                    engine, kept, dbi::BlockPool::keptBytes() / (1024.0 * 1024.0),
                    dbi::BlockPool::MaxKeptBytes / (1024 * 1024), open, bench::residentMb());
    }
    ok = measureSizes(engine, c, rawOf, rows, server) && ok;
    std::printf("%-10s chunks of large results kept for the next: %.1f MB (at most %zu MB, marked free for the system)\n",
                engine, dbi::BlockPool::spareBytes() / (1024.0 * 1024.0), dbi::BlockPool::MaxSpareBytes / (1024 * 1024));
    dbi::BlockPool::trim();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = bench::scaledBy(argc, argv, 100)(100000);
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, rows); });
}
