/*
 * Builds one parameterised insert or update from column names and values that pair up by position,
 * so both lists need the same length and order, and runs it on the connection given.
 */
#include "keyedrow.h"

#include "connection.h"
#include "dialect.h"

std::optional<long> WriteKeyedRow(Connection& db, const QString& table, const QString& keyColumn,
                                  const QStringList& names, const QVariantList& values, bool isNew, long key)
{
    const Dialect& d = db.dialect();
    QStringList quoted;
    for (const QString& n : names)
        quoted << d.quoteIdentifier(n);
    if (isNew) {
        // Three names give "?, ?, ?, ", and cutting two characters leaves "?, ?, ?"; without names
        // there is nothing to cut.
        const QString marks = QStringLiteral("?, ").repeated(int(names.size())).chopped(names.isEmpty() ? 0 : 2);
        const QVariant k = db.insertReturningKey(QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                                                     quoted.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                                                     marks + QLatin1Char(')'),
                                                 values, d.quoteIdentifier(keyColumn));
        if (!k.isValid())
            return std::nullopt;
        return long(k.toLongLong());
    }
    QStringList sets;
    for (const QString& q : quoted)
        sets << q + QStringLiteral(" = ?");
    QVariantList binds = values;
    // The key is bound last because its mark stands in the where clause, after all those of the
    // set list.
    binds << qlonglong(key);
    if (!db.execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QStringLiteral(", ")) +
                        QStringLiteral(" where ") + d.quoteIdentifier(keyColumn) + QStringLiteral(" = ?"),
                    binds))
        return std::nullopt;
    return key;
}
