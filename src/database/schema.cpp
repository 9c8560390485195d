/*
 * Turns the catalogue's tables, the registry's views or a script into a list of statements and
 * runs that list in one transaction. The public routines differ only in the list they build;
 * runStatements executes it through RunInTransaction and stops at the first failure. Tables come
 * before views in a joint list, since the views select from them.
 */
#include "schema.h"

#include "viewregistry.h"
#include "core/data/connection.h"
#include "core/data/dialect.h"

namespace {

QStringList tableStatements(const Connection& conn, TableVariant variant)
{
    return conn.dialect().schemaPrelude() + TableStatements(conn.dialect(), variant);
}

QStringList viewStatements(const Connection& conn)
{
    QStringList out;
    for (const ViewText& v : AllViews())
        out.append(conn.dialect().engineText(v.sqlite, v.postgres));
    return out;
}

bool runStatements(Connection& conn, const QStringList& statements)
{
    return RunInTransaction(conn, [&] {
        for (qsizetype i = 0; i < statements.size(); ++i) {
            if (conn.execute(statements.at(i)))
                continue;
            conn.addError(0, QString("Statement %1 of %2 failed: %3")
                                 .arg(i + 1)
                                 .arg(statements.size())
                                 .arg(statements.at(i).simplified().left(120)));
            // False keeps RunInTransaction from committing, so the statements already run are
            // undone too.
            return false;
        }
        return true;
    });
}

} // namespace

bool CreateTables(Connection& conn, TableVariant variant)
{
    return runStatements(conn, tableStatements(conn, variant));
}

bool CreateViews(Connection& conn) { return runStatements(conn, viewStatements(conn)); }

bool CreateDatabaseObjects(Connection& conn, TableVariant variant)
{
    return runStatements(conn, tableStatements(conn, variant) + viewStatements(conn));
}

bool RunInTransaction(Connection& conn, const std::function<bool()>& work)
{
    Transaction t(conn); // rolls back unless committed, keeping the errors of the failure
    // The order matters: work is not run if the transaction did not start, and commit is not
    // reached if work fails.
    return t.ok() && work() && t.commit();
}

bool RunTableScript(Connection& conn, const QString& script) { return runStatements(conn, SplitSqlScript(script)); }

QStringList SplitSqlScript(const QString& script)
{
    QStringList out;
    QString current;
    auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            out.append(s);
        current.clear();
    };
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        if (c == u'\'' || c == u'"') { // quoted text or name; a doubled quote stays inside
            qsizetype j = i + 1;
            // Stops on the closing quote: in 'it''s;' the doubled quote is stepped over as a pair
            // and the ";" stays text. An unclosed quote takes the rest of the script.
            while (j < n && !(script.at(j) == c && !(j + 1 < n && script.at(j + 1) == c)))
                j += script.at(j) == c ? 2 : 1;
            current += script.mid(i, j - i + 1);
            i = j;
        } else if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            while (i < n && script.at(i) != u'\n')
                ++i;
            current += u'\n';
        } else if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            // Lands on the closing "/", which the loop's own ++i then passes; an unclosed comment
            // ends the script.
            i = end < 0 ? n : end + 1;
            current += u' ';
        } else if (c == u';') {
            flush();
        } else {
            current += c;
        }
    }
    // The last statement needs no ";" after it.
    flush();
    return out;
}
