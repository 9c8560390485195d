#pragma once
// Shared pieces of the view benchmarks: timing, reading a query whole, and a throwaway
// database on each engine (SQLite in a temporary folder; PostgreSQL when STOCKLANE_PG_*
// name a server, made by the new-database command's routine, dropped afterwards).
#include "core/base/heapreuse.h"
#include "core/data/connection.h"
#include "core/data/recordset.h"
#include "database/pgdatabase.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace bench {

// The heap as the program's main sets it, before anything is measured: both sides of a bench
// then meet the memory a run of the program meets.
inline const bool heapAsInTheProgram = (KeepFreedHeapForReuse(), true);

// Resident memory of this process, in MB.
inline double residentMb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Times of sides run in turn: ms[side][round] in milliseconds, and the resident memory before
// the first round and after the last.
struct Turns {
    std::vector<std::vector<double>> ms;
    double residentBefore = 0;
    double residentAfter = 0;
    const std::vector<double>& operator[](size_t side) const { return ms[side]; }
};

// Runs each side once per round, in turn (A B A B ...), at least five rounds, so that a busy
// spell of a shared machine weighs on every side alike. `between` runs untimed before each
// side's run (to set its work up, or to let the disk settle).
inline Turns takeTurns(int rounds, const std::vector<std::function<void()>>& sides,
                       const std::function<void()>& between = {})
{
    Turns t;
    t.ms.resize(sides.size());
    t.residentBefore = residentMb();
    for (int round = 0; round < std::max(5, rounds); ++round)
        for (size_t i = 0; i < sides.size(); ++i) {
            if (between)
                between();
            QElapsedTimer timer;
            timer.start();
            sides[i]();
            t.ms[i].push_back(timer.nsecsElapsed() / 1e6);
        }
    t.residentAfter = residentMb();
    return t;
}

inline double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Prints one side against its reference from times taken in turn: the min and median of each,
// and the min and median of the ratios of the rounds. False when the median ratio misses the
// target (a target of 0 prints the line for information).
inline bool reportTurns(const char* engine, const char* what, const std::vector<double>& side,
                        const std::vector<double>& reference, double target)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < side.size(); ++i)
        ratios.push_back(side[i] / reference[i]);
    const double median = medianOf(ratios);
    const bool ok = target <= 0 || median <= target;
    std::printf("%-10s %-46s min %9.2f med %9.2f ms | ref min %9.2f med %9.2f ms | ratio min %5.2f med %5.2f",
                engine, what, minOf(side), medianOf(side), minOf(reference), medianOf(reference), minOf(ratios),
                median);
    if (target > 0)
        std::printf("  (target <= %g)%s", target, ok ? "" : "  MISSED");
    std::printf("\n");
    return ok;
}

// The same for sides of one Turns, with the resident memory around the rounds.
inline bool reportTurns(const char* engine, const char* what, const Turns& t, size_t side, size_t reference,
                        double target)
{
    const bool ok = reportTurns(engine, what, t[side], t[reference], target);
    std::printf("%-10s %-46s resident %.1f MB before, %.1f MB after\n", engine, "", t.residentBefore, t.residentAfter);
    return ok;
}

// Five rounds of a side and its reference in turn (see takeTurns, reportTurns).
inline bool compare(const char* engine, const char* what, const std::function<void()>& side,
                    const std::function<void()>& reference, double target)
{
    return reportTurns(engine, what, takeTurns(5, {side, reference}), 0, 1, target);
}

// Reads every row of a query; exits on failure.
inline int readAll(Connection& c, const QString& sql, const QVariantList& binds = {})
{
    auto rs = c.query(sql, binds);
    if (!rs) {
        std::fprintf(stderr, "query failed: %s\n%s\n", qPrintable(c.errors().value(0).description), qPrintable(sql));
        std::exit(1);
    }
    int n = 0;
    for (; !rs->eof(); rs->moveNext())
        n += rs->fieldCount() > 0;
    return n;
}

inline bool run(Connection& c, const QString& sql)
{
    if (c.execute(sql))
        return true;
    std::fprintf(stderr, "failed: %s\n%s\n", qPrintable(c.errors().value(0).description), qPrintable(sql));
    return false;
}

// Runs each statement in order; false at the first that fails (printed).
inline bool runEach(Connection& c, const QStringList& statements)
{
    for (const QString& sql : statements)
        if (!run(c, sql))
            return false;
    return true;
}

// A numbers table N(i) of 1..count, for filling tables with portable SQL.
inline bool makeNumbers(Connection& c, int count)
{
    if (!run(c, "CREATE TABLE N (i integer)"))
        return false;
    Transaction t(c);
    for (int start = 1; start <= count; start += 1000) {
        QStringList values;
        for (int i = start; i < std::min(count + 1, start + 1000); ++i)
            values << QString("(%1)").arg(i);
        if (!run(c, "INSERT INTO N (i) VALUES " + values.join(',')))
            return false;
    }
    return t.commit();
}

// "INSERT INTO <into> SELECT <values> FROM N WHERE i <= <count>": count rows made from the
// numbers i of N (see makeNumbers).
inline QString numberedRows(const QString& into, const QString& values, int count)
{
    return QStringLiteral("INSERT INTO %1 SELECT %2 FROM N WHERE i <= %3").arg(into, values, QString::number(count));
}

inline QString serverString(const QString& db)
{
    QString password = qEnvironmentVariable("STOCKLANE_PG_PASSWORD");
    return QStringLiteral("Provider= 'PostgreSQL' ;User ID= '%1';Password= '%2';Initial Catalog= '%3';Data Source=%4:%5")
        .arg(qEnvironmentVariable("STOCKLANE_PG_USER"), password.replace('\'', "''"), db,
             qEnvironmentVariable("STOCKLANE_PG_HOST"), qEnvironmentVariable("STOCKLANE_PG_PORT", "5432"));
}

// The sizes of a run: n times the scale given as the program's argument (1 when none), never
// below minimum.
inline std::function<int(int)> scaledBy(int argc, char** argv, int minimum)
{
    const double scale = argc > 1 ? std::max(0.01, QString(argv[1]).toDouble()) : 1.0;
    return [scale, minimum](int n) { return std::max(minimum, int(n * scale)); };
}

// Runs measure on a fresh SQLite database, then on a fresh PostgreSQL one when a server is
// named (engine: "SQLite" or "PostgreSQL", see isServer). Returns the exit code: 0 when every
// run reported success.
// A new SQLite database file at path, opened on c (the connection refuses an empty file).
inline bool openNewSqlite(Connection& c, const QString& path)
{
    sqlite3* bare = nullptr;
    sqlite3_open(path.toUtf8().constData(), &bare);
    sqlite3_exec(bare, "create table x_(a); drop table x_;", nullptr, nullptr, nullptr);
    sqlite3_close(bare);
    return c.open("Provider= 'SQLite';Data Source= '" + path + "'", 5);
}

inline int onBothEngines(const std::function<bool(const char* engine, Connection& c)>& measure)
{
    int rc = 0;
    {
        QTemporaryDir dir;
        Connection c;
        if (!openNewSqlite(c, dir.filePath("bench.sqlite")) || !measure("SQLite", c))
            rc = 1;
    }
    if (qEnvironmentVariableIsEmpty("STOCKLANE_PG_HOST")) {
        std::printf("PostgreSQL skipped: STOCKLANE_PG_HOST is not set\n");
        return rc;
    }
    const QString dbName = QStringLiteral("sl_bench_%1").arg(QRandomGenerator::global()->generate(), 0, 36);
    Connection admin;
    if (!admin.open(serverString("postgres"), 2) || !CreatePgDatabase(admin, dbName)) {
        std::fprintf(stderr, "PostgreSQL set-up failed: %s\n", qPrintable(admin.errors().value(0).description));
        return 1;
    }
    {
        Connection c;
        if (!c.open(serverString(dbName), 2) || !(run(c, "SET max_parallel_workers_per_gather = 0") && measure("PostgreSQL", c)))
            rc = 1;
    }
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(dbName));
    return rc;
}

// Whether measure runs on the server engine (the bench set-up differs; the program asks the
// dialect instead).
inline bool isServer(const char* engine) { return QLatin1String(engine) == QLatin1String("PostgreSQL"); }

} // namespace bench
