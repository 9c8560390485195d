/*
 * Builds the CREATE VIEW statement of a view for SQLite and PostgreSQL from one description. The
 * Make functions assemble the select, and createView then expands its ci(...) marks for the engine
 * at hand. Because the expansion runs last and over the whole select, marks inside summed
 * expressions, join conditions and filters are expanded too.
 */
#include "viewtemplate.h"

#include "core/data/dialect.h"

namespace {
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Index of the parenthesis closing the one at open, skipping quoted texts; -1 when none.
qsizetype closingParen(const QString& s, qsizetype open)
{
    // Parentheses inside quotes do not count: in "(a || ')')" the quoted one is passed over and
    // the last one is returned.
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'\'')
            quoted = !quoted; // a doubled quote toggles twice
        else if (quoted)
            continue;
        else if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0)
            return i;
    }
    return -1;
}

QString createView(const QString& name, const QString& select, const Dialect& dialect)
{
    // Both arguments go in by a single arg call, so a "%1" inside the select is not taken for a
    // placeholder.
    return QStringLiteral("CREATE VIEW %1 AS %2").arg(name, ExpandCaseInsensitive(select, dialect));
}
} // namespace

// Copies the text in pieces: from marks the first character not yet copied. In "x, ci(a)" the mark
// is found at 3, open is 5 and close is 7, so "x, " and the expanded "a" are appended and from
// becomes 8.
QString ExpandCaseInsensitive(const QString& text, const Dialect& dialect)
{
    static const QString mark = QStringLiteral("ci(");
    QString out;
    qsizetype from = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\'')
            quoted = !quoted;
        // A mark counts only outside quotes and at the start of a name, so a function whose name
        // merely ends in "ci" is left alone.
        if (quoted || !QStringView(text).sliced(i).startsWith(mark) || (i > 0 && isNameChar(text.at(i - 1))))
            continue;
        const qsizetype open = i + mark.size() - 1;
        const qsizetype close = closingParen(text, open);
        Q_ASSERT_X(close > 0, "ExpandCaseInsensitive", "unbalanced ci(");
        // Without a closing parenthesis the scan stops, and the rest is copied unchanged below.
        if (close < 0)
            break;
        // The recursion expands marks nested inside this one, which the outer loop jumps over.
        const QString inner = ExpandCaseInsensitive(text.mid(open + 1, close - open - 1), dialect);
        out += QStringView(text).sliced(from, i - from);
        out += dialect.caseInsensitiveText(inner);
        from = close + 1;
        i = close;
    }
    out += QStringView(text).sliced(from);
    return out;
}

ViewText MakeViewText(const QString& name, const QString& select)
{
    return {name, createView(name, select, Dialect::sqlite()), createView(name, select, Dialect::postgres())};
}

ViewText MakeSumView(const QString& name, const QString& columns, const QString& from, const QString& where,
                     const QVector<DetailSum>& sums)
{
    QString sqliteColumns = columns, pgColumns = columns, pgFrom = from;
    for (const DetailSum& s : sums) {
        const QString mark = '{' + s.alias + '}';
        Q_ASSERT_X(columns.contains(mark), "MakeSumView", qPrintable(mark));
        // The detail table's name qualifies its key here, so s.from has to be a plain name, not a
        // join.
        const QString match = QStringLiteral("%1.%2 = %3").arg(s.from, s.innerKey, s.outerKey);
        sqliteColumns.replace(mark, QStringLiteral("(SELECT Sum(%1) FROM %2 WHERE %3%4)")
                                        .arg(s.value, s.from, match, s.where.isEmpty() ? "" : " AND " + s.where));
        pgColumns.replace(mark, s.alias + ".Amount");
        // With alias p, value Amt, table Pay and keys InvID and Inv.ID this appends "LEFT JOIN
        // (SELECT InvID, Sum(Amt) AS Amount FROM Pay GROUP BY InvID) p ON p.InvID = Inv.ID". The
        // detail filter stays inside the subquery: in the outer WHERE it would drop headers
        // without matching rows.
        pgFrom = QStringLiteral("%1 LEFT JOIN (SELECT %2, Sum(%3) AS Amount FROM %4%5 GROUP BY %2) %6 ON %6.%2 = %7")
                     .arg(pgFrom, s.innerKey, s.value, s.from, s.where.isEmpty() ? "" : " WHERE " + s.where, s.alias,
                          s.outerKey);
    }
    const QString tail = where.isEmpty() ? QString() : " WHERE " + where;
    return {name, createView(name, "SELECT " + sqliteColumns + " FROM " + from + tail, Dialect::sqlite()),
            createView(name, "SELECT " + pgColumns + " FROM " + pgFrom + tail, Dialect::postgres())};
}
