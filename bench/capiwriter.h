#pragma once
// The reference side of the save benchmarks: statements run straight through the engine's C API
// (sqlite3 or libpq) on the handle of an open Connection, each with one prepared statement,
// every value bound as text. Errors are not checked: the side being measured is checked.
#include "core/data/connection.h"

#include <QSqlDriver>
#include <QStringList>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

namespace bench {

struct CApiWriter {
    Connection& c;
    bool server;

    void exec(const char* sql)
    {
        const QVariant h = c.database().driver()->handle();
        if (server)
            PQclear(PQexec(*static_cast<PGconn* const*>(h.constData()), sql));
        else
            sqlite3_exec(*static_cast<sqlite3* const*>(h.constData()), sql, nullptr, nullptr, nullptr);
    }
    static QString numbered(QString sql)
    {
        for (int n = 1; sql.contains('?'); ++n)
            sql.replace(sql.indexOf('?'), 1, "$" + QString::number(n));
        return sql;
    }
    // Runs sql once per row of values with one prepared statement (inside the caller's
    // transaction); the first result row of each run goes to out (when given).
    void runAll(const QString& sql, const std::vector<QStringList>& rows, std::vector<QStringList>* out = nullptr)
    {
        const QVariant h = c.database().driver()->handle();
        if (server) {
            PGconn* pg = *static_cast<PGconn* const*>(h.constData());
            PQclear(PQprepare(pg, "bench", numbered(sql).toUtf8().constData(), 0, nullptr));
            for (const QStringList& row : rows) {
                std::vector<QByteArray> bytes;
                std::vector<const char*> params;
                for (const QString& v : row)
                    bytes.push_back(v.toUtf8());
                for (const QByteArray& b : bytes)
                    params.push_back(b.constData());
                PGresult* r = PQexecPrepared(pg, "bench", int(params.size()), params.data(), nullptr, nullptr, 0);
                if (out) {
                    QStringList got;
                    for (int f = 0; PQntuples(r) > 0 && f < PQnfields(r); ++f)
                        got << QString::fromUtf8(PQgetvalue(r, 0, f));
                    out->push_back(got);
                }
                PQclear(r);
            }
            PQclear(PQexec(pg, "DEALLOCATE bench"));
        } else {
            sqlite3* db = *static_cast<sqlite3* const*>(h.constData());
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
            for (const QStringList& row : rows) {
                for (int i = 0; i < row.size(); ++i) {
                    const QByteArray b = row[i].toUtf8();
                    sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
                }
                QStringList got;
                if (sqlite3_step(st) == SQLITE_ROW && out)
                    for (int f = 0; f < sqlite3_column_count(st); ++f)
                        got << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, f)));
                if (out)
                    out->push_back(got);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        }
    }
    // "a = ?, b = ?" for the columns of a comma-separated list.
    static QString assignments(const QString& columns)
    {
        QStringList sets = columns.split(", ");
        for (QString& s : sets)
            s += " = ?";
        return sets.join(", ");
    }
};

} // namespace bench
