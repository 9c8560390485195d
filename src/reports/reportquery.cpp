/*
 * Builds the SQL of a report, without running it: a row query and, for grouped reports, a group
 * query for printing, and one query for the CSV export. Both start from ReportSourceClause(),
 * which gives the report's own source or a stock subquery for one location, and then add
 * conditions, grouping and order. Each piece carries its bind values beside its text, and these
 * must be joined in the order in which their "?" marks appear: source first, then WHERE or HAVING.
 */
#include "reportquery.h"

#include "core/data/dialect.h"

#include <QStringList>

namespace {

// The lines of a detail table that count for stock at the location (every location for 0),
// summed per product.
SqlPiece locationSum(const QString& table, const QString& quantity, const QString& alias, long locationKey)
{
    // Lines without a status count as well; the explicit Null test is needed because "Status < 2"
    // alone would drop them. The coalesce turns a sum of nothing but Nulls into 0.
    SqlPiece p{QStringLiteral("SELECT %1.ProductKey, coalesce(Sum(%1.%2),0) AS %3 FROM %1 "
                              "WHERE (%1.Status < 2 OR %1.Status IS NULL)")
                   .arg(table, quantity, alias),
               {}};
    if (locationKey != 0) {
        p.sql += QStringLiteral(" AND %1.Warehouse = ?").arg(table);
        p.binds << qlonglong(locationKey);
    }
    p.sql += QStringLiteral(" GROUP BY %1.ProductKey").arg(table);
    return p;
}

QString orderBy(const QStringList& fields, const Dialect& dialect)
{
    // Empty names are skipped, so a report without a sort field gets no ORDER BY at all.
    QStringList quoted;
    for (const QString& f : fields)
        if (!f.isEmpty())
            quoted << dialect.quoteIdentifier(f);
    return quoted.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + quoted.join(QStringLiteral(", "));
}

void appendWhere(SqlPiece& query, const SqlPiece& where)
{
    if (where.isEmpty())
        return;
    query.sql += QStringLiteral(" WHERE ") + where.sql;
    query.binds += where.binds;
}

} // namespace

SqlPiece LocationStatement(long locationKey)
{
    // Each table is summed per product before the join. Joining the raw lines would multiply them:
    // two receipts and three invoices of a product would make six rows and inflate both sums.
    const SqlPiece received =
        locationSum(QStringLiteral("ReceiverDetail"), QStringLiteral("ToDayReceiv"), QStringLiteral("SumToDayReceiv"),
                    locationKey);
    const SqlPiece issued =
        locationSum(QStringLiteral("InvoiceDetail"), QStringLiteral("Quantity"), QStringLiteral("SumQuantity"), locationKey);
    SqlPiece p;
    // The left joins keep products without any lines; their sums are Null, which coalesce counts
    // as 0. Twelve received and none issued gives OnHandL 12; none received and five issued gives
    // -5.
    p.sql = QStringLiteral("(SELECT Product.*, Users.UserName, LocReceiv.SumToDayReceiv, LocOut.SumQuantity, "
                           "coalesce(LocReceiv.SumToDayReceiv,0)-coalesce(LocOut.SumQuantity,0) AS OnHandL "
                           "FROM ((Product LEFT JOIN (")
            + received.sql
            + QStringLiteral(") LocReceiv ON Product.ProductKey = LocReceiv.ProductKey) LEFT JOIN (") + issued.sql
            + QStringLiteral(") LocOut ON Product.ProductKey = LocOut.ProductKey) "
                             "LEFT JOIN Users ON Product.UserKey = Users.UserKey) AS LocationStock");
    // The received subquery stands first in the text, so its binds come first. For location 0 both
    // lists are empty.
    p.binds = received.binds + issued.binds;
    return p;
}

SqlPiece ReportSourceClause(const ReportDefinition& report, long locationKey)
{
    if (IsLocationReport(report))
        return LocationStatement(locationKey);
    return {report.source, {}};
}

ReportQuery BuildPrintQuery(const ReportDefinition& report, const ReportChoices& choices,
                            const ReportConditions& conditions, long locationKey, const Dialect& dialect)
{
    const SqlPiece source = ReportSourceClause(report, locationKey);
    ReportQuery q;
    q.rows = {QStringLiteral("SELECT * FROM ") + source.sql, source.binds};
    appendWhere(q.rows, conditions.where);
    // Without a group row only the row query is filled; groups and groupField stay as they were
    // created.
    if (conditions.groupRow < 0) {
        q.rows.sql += orderBy({conditions.sortField}, dialect);
        return q;
    }

    // Kept unquoted, because the layout compares it with the controls' data fields; only the SQL
    // uses the quoted form.
    q.groupField = ReportRowColumn(report, choices.rows[conditions.groupRow]).field;
    const QString g = dialect.quoteIdentifier(q.groupField);
    // Rows find their groups in memory, so the sort field alone orders them inside each group
    // (also inside the one group that Null and "" make).
    q.rows.sql += orderBy({conditions.sortField.isEmpty() ? q.groupField : conditions.sortField}, dialect);
    q.groups = {QStringLiteral("SELECT ") + g + QStringLiteral(" FROM ") + source.sql + QStringLiteral(" GROUP BY ") + g,
                source.binds};
    // Groups are filtered by the HAVING condition alone. The row conditions are not applied to
    // this query, so a listed group may end up without rows.
    if (!conditions.having.isEmpty()) {
        q.groups.sql += QStringLiteral(" HAVING ") + conditions.having.sql;
        q.groups.binds += conditions.having.binds;
    }
    q.groups.sql += QStringLiteral(" ORDER BY ") + g;
    return q;
}

CsvQuery BuildCsvQuery(const ReportDefinition& report, const ReportChoices& choices, long locationKey,
                       const Dialect& dialect)
{
    CsvQuery out;
    const ReportConditions conditions = BuildReportConditions(report, choices, dialect);
    SqlPiece where;
    QStringList fields;
    QStringList captions;
    QString groupField;
    QString groupCaption;
    bool anyColumn = false;
    for (int i = 0; i < choices.rows.size(); ++i) {
        const ReportRow& row = choices.rows[i];
        const ReportColumn& column = ReportRowColumn(report, row);
        // Rows with no column chosen add neither a condition nor an output column.
        if (column.type == ColumnType::Null)
            continue;
        anyColumn = true;
        where.append(ReportRowCondition(report, row, dialect).condition, QStringLiteral(" AND "));
        // Tested after the condition is added, so a column that is not shown still filters the
        // export.
        if (!row.shown)
            continue;
        // Held apart so that it can be put first below, wherever it stands among the choices.
        if (i == conditions.groupRow) {
            groupField = dialect.quoteIdentifier(column.field);
            groupCaption = column.caption;
        } else {
            fields << dialect.quoteIdentifier(column.field);
            captions << column.caption;
        }
    }
    if (!anyColumn)
        return out;
    // The group column is not in this list, so showing it alone also counts as nothing shown.
    if (fields.isEmpty()) {
        out.outcome = CsvQuery::NothingShown;
        return out;
    }
    if (!groupField.isEmpty()) {
        fields.prepend(groupField);
        captions.prepend(groupCaption);
    }

    const QString list = fields.join(QLatin1Char(','));
    const SqlPiece source = ReportSourceClause(report, locationKey);
    out.query = {QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ") + source.sql, source.binds};
    appendWhere(out.query, where);
    const QString sort = conditions.sortField.isEmpty() ? QString() : dialect.quoteIdentifier(conditions.sortField);
    // Grouping by every exported column merges equal rows: two that agree in all of them come out
    // as one.
    if (conditions.groupRow >= 0) {
        // Grouping by the exported columns: only one of them can order the rows.
        out.query.sql += QStringLiteral(" GROUP BY ") + list;
        // Both sides are quoted the same way, so the names compare directly; a sort field that is
        // not exported is dropped here.
        if (!sort.isEmpty() && fields.contains(sort))
            out.query.sql += QStringLiteral(" ORDER BY ") + sort;
    } else if (!sort.isEmpty()) {
        out.query.sql += QStringLiteral(" ORDER BY ") + sort;
    }
    out.captions = captions;
    out.header = captions.join(QLatin1Char(','));
    out.outcome = CsvQuery::Ready;
    return out;
}
