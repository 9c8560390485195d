/*
 * Turns the criteria rows of a report into SQL conditions and a readable filter line.
 * BuildReportConditions walks the rows, gets each condition from ReportRowCondition and puts it
 * into WHERE or, for the group row, HAVING. Values travel beside their SQL, so placeholders and
 * binds keep the same order. UnreadableReportValue has to run first, because the condition code
 * takes an unreadable number as 0 and an unreadable date as no date.
 */
#include "reportconditions.h"

#include "core/base/apperror.h"
#include "core/base/datetext.h"
#include "core/base/values.h"
#include "core/data/dialect.h"


namespace {

// BETWEEN needs two values, so an open end of a date range is written with one of these bounds.
const QDate EarliestDate(1961, 1, 1);
const QDate LatestDate(2161, 1, 1);

QString numberText(double n) { return VariantText(QVariant(n)); }

} // namespace

void SqlPiece::append(const SqlPiece& other, const QString& separator)
{
    // Rows that filter nothing arrive here empty; without this return they would leave a dangling
    // " AND ".
    if (other.isEmpty())
        return;
    if (!sql.isEmpty())
        sql += separator;
    sql += other.sql;
    binds += other.binds;
}

// A blank box still filters: ">" with nothing typed compares the column with 0. A date comparison
// without a date drops its condition instead.
double ReportNumberValue(const QString& text) { return ParseNumber(text).value_or(0.0); }

QDate ReportDateValue(const QString& text, const QDate& today)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QDate() : ParseDateText(t, today);
}

// For display only. The query binds the QDate itself, so the two-digit year has no effect on the
// comparison.
QString ReportFilterDate(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("MM/dd/yy")) : QString(); }

const ReportColumn& ReportRowColumn(const ReportDefinition& report, const ReportRow& row)
{
    if (row.column < 0 || row.column >= report.columns.size())
        throw AppError(9, QStringLiteral("Subscript out of range"));
    return report.columns[row.column];
}

RowCondition ReportRowCondition(const ReportDefinition& report, const ReportRow& row, const Dialect& dialect)
{
    // This comes before the operator lookup because it throws for a column outside the catalogue,
    // where ReportRowOperator would return an empty text and the row would pass as unfiltered.
    const ReportColumn& column = ReportRowColumn(report, row);
    const QString op = ReportRowOperator(report, row);
    if (column.type == ColumnType::Null || op.isEmpty() || op == QLatin1String("All"))
        return {};

    const QString f = dialect.quoteIdentifier(column.field);
    const QString& c = column.caption;
    RowCondition out;
    SqlPiece& sql = out.condition;
    const bool from = op == QLatin1String("From");

    if (IsNumberColumn(column.type)) {
        const double nx = ReportNumberValue(row.first);
        if (from) {
            const double ny = ReportNumberValue(row.second);
            // The bounds are used in the order typed, so a range from 10 to 5 matches no row.
            sql = {f + QStringLiteral(" BETWEEN ? AND ?"), {nx, ny}};
            out.filterText = c + QStringLiteral(" Between ") + numberText(nx) + QStringLiteral(" And ") + numberText(ny);
        } else {
            // The operator is one of ReportOperators' fixed texts, so it is written into the SQL
            // directly, while the typed value is bound.
            sql = {f + op + QLatin1Char('?'), {nx}};
            out.filterText = c + QLatin1Char(' ') + op + QLatin1Char(' ') + numberText(nx);
        }
    } else if (column.type == ColumnType::Date) {
        const QDate dx = ReportDateValue(row.first);
        if (from) {
            // Each blank end is filled separately. Even with both boxes blank the condition
            // remains, so rows with a Null date are left out.
            const QDate lower = dx.isValid() ? dx : EarliestDate;
            const QDate dy = ReportDateValue(row.second);
            const QDate upper = dy.isValid() ? dy : LatestDate;
            sql = {f + QStringLiteral(" BETWEEN ? AND ?"), {lower, upper}};
            out.filterText = c + QStringLiteral(" Between ") + ReportFilterDate(lower) + QStringLiteral(" And ")
                             + ReportFilterDate(upper);
        } else {
            if (!dx.isValid())
                return {};
            sql = {f + op + QLatin1Char('?'), {dx}};
            out.filterText = c + QLatin1Char(' ') + op + QLatin1Char(' ') + ReportFilterDate(dx);
        }
    } else if (op == QLatin1String("Like")) {
        sql = {dialect.likeCondition(f, QStringLiteral("?")), {Dialect::likeContainsPattern(row.first)}};
        out.filterText = c + QStringLiteral(" Like ") + row.first;
    } else if (op == QLatin1String("=")) {
        sql = {f + QStringLiteral(" = ?"), {row.first}};
        out.filterText = c + QStringLiteral(" = '") + row.first + QLatin1Char('\'');
    } else if (from) {
        const QString lower = row.first.trimmed().isEmpty() ? QStringLiteral(" ") : row.first;
        // No upper bound when none is given: values after "Z" ("Zoe", accented letters) stay in.
        if (row.second.trimmed().isEmpty())
            sql = {f + QStringLiteral(" >= ?"), {lower}};
        else
            sql = {f + QStringLiteral(" BETWEEN ? AND ?"), {lower, row.second}};
        // Only the filter line shows "Z"; the SQL above has no upper bound in that case.
        const QString upper = row.second.trimmed().isEmpty() ? QStringLiteral("Z") : row.second;
        out.filterText = c + QStringLiteral(" Between '") + lower + QStringLiteral("' And '") + upper + QLatin1Char('\'');
    } else {
        // A text operator added to ReportOperators without a branch above would end here and
        // filter nothing.
        return {};
    }
    // Added once for all branches; the early returns skip it, so an unfiltered row leaves no lone
    // "; ".
    out.filterText += QStringLiteral("; ");
    return out;
}

QString UnreadableReportValue(const ReportDefinition& report, const ReportChoices& choices)
{
    for (const ReportRow& row : choices.rows) {
        const ReportColumn& column = ReportRowColumn(report, row);
        const QString op = ReportRowOperator(report, row);
        const bool date = column.type == ColumnType::Date;
        if ((!date && !IsNumberColumn(column.type)) || op.isEmpty() || op == QLatin1String("All"))
            continue;
        const bool from = op == QLatin1String("From");
        // The second box counts only under "From", so text left in it under another operator is
        // not refused.
        for (const QString& text : from ? QStringList{row.first, row.second} : QStringList{row.first}) {
            if (text.trimmed().isEmpty())
                continue;
            if (date && !ReportDateValue(text).isValid())
                return UnreadableDateMessage(column.caption, text);
            // Uses ParseNumber directly, since ReportNumberValue would hide a failure as 0.
            if (!date && !ParseNumber(text))
                return UnreadableNumberMessage(column.caption, text);
        }
    }
    return {};
}

ReportConditions BuildReportConditions(const ReportDefinition& report, const ReportChoices& choices,
                                       const Dialect& dialect)
{
    ReportConditions out;
    out.groupRow = choices.groupRow;
    // The range tests must precede the index into the rows. If grouping is dropped here, the row's
    // condition joins WHERE like the others. With a valid group on "Category" and a filter on "On
    // Hand", the first goes to HAVING and the second to WHERE.
    if (IsLocationReport(report) || out.groupRow < 0 || out.groupRow >= choices.rows.size()
        || ReportRowColumn(report, choices.rows[out.groupRow]).type == ColumnType::Null)
        out.groupRow = -1;

    for (int i = 0; i < choices.rows.size(); ++i) {
        const ReportRow& row = choices.rows[i];
        const ReportColumn& column = ReportRowColumn(report, row);
        if (column.type == ColumnType::Null)
            continue;
        const RowCondition condition = ReportRowCondition(report, row, dialect);
        if (i == out.groupRow)
            out.having = condition.condition;
        else
            out.where.append(condition.condition, QStringLiteral(" AND "));
        out.filterText += condition.filterText;
        // Stores the criteria row's index, not its catalogue position.
        if (row.shown)
            out.shownRows.append(i);
        if (i == choices.sortRow)
            out.sortField = column.field;
    }
    return out;
}
