/*
 * Draws statements by opening a page scope on the render context and passing it to the fixed
 * statement layout. RenderStatementRecords sets the page counters for each party found, then runs
 * header, documents, payments and footer in that order. Payments and footer start at the
 * CurrentTop left by the section before them, so the order cannot change. The context carries
 * everything that passes from one section to the next.
 */
#include "statementrender.h"

#include "fixedpagescope.h"
#include "core/base/apperror.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "fixedprint/statementlayout.h"

namespace {

// Built afresh for each section from the context's current kind and period. A missing database is
// refused before a page scope is opened.
StatementQuery queryOf(const RenderContext& c)
{
    if (!c.db)
        throw AppError(3704, QStringLiteral("The template preview has no database to read."));
    return StatementQuery(*c.db, c.pbRegim, c.pbDateFrom, c.pbDateTo);
}

} // namespace

bool IsStatementKind(const QString& kind)
{
    return kind == QLatin1String("Customer") || kind == QLatin1String("Vendor");
}

void RenderStatement(RenderContext& context, long partyKey)
{
    if (!context.HeaderRecordset)
        throw AppError(3704, QStringLiteral("The statement has no party row."));
    const StatementQuery query = queryOf(context);
    FixedPageScope scope(context);
    AddStatementHeader(scope.page(), query, partyKey, *context.HeaderRecordset, TemplatePreviewStatementStyle());
}

void RenderStatementDocuments(RenderContext& context, long partyKey, double top)
{
    const StatementQuery query = queryOf(context);
    FixedPageScope scope(context);
    AddStatementLines(scope.page(), query, partyKey, top, TemplatePreviewStatementStyle());
}

void RenderStatementPayments(RenderContext& context, long partyKey, double top)
{
    const StatementQuery query = queryOf(context);
    FixedPageScope scope(context);
    AddStatementPayments(scope.page(), query, partyKey, top);
}

void RenderStatementDocumentHeads(RenderContext& context)
{
    FixedPageScope scope(context);
    AddStatementHeadings(scope.page(), TemplatePreviewStatementStyle());
}

void RenderStatementPaymentHeads(RenderContext& context, double& top)
{
    FixedPageScope scope(context);
    AddStatementPaymentHeadings(scope.page(), top);
    // Read while the scope is open and returned through top: a RunningY of 1650 gives the caller
    // 1300.
    top = scope.page().RunningY - 350;
}

void RenderStatementFooter(RenderContext& context, double top)
{
    FixedPageScope scope(context);
    AddStatementFooter(scope.page(), top);
}

QList<PreviewRecord> RenderStatementRecords(RenderContext& c, const QVector<long>& keys, const QVector<QString>& names)
{
    const StatementQuery query = queryOf(c); // refuses a period without dates before anything is placed
    c.lists.clear();
    c.pictures.clear();
    c.PageCount = 0;
    c.RecordFirstPage = 0;
    c.DocumentNumber.clear();
    QList<PreviewRecord> records;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const long key = keys.at(i);
        std::unique_ptr<Recordset> party = query.partyRow(key);
        // Skipped before the counters move, so the result can be shorter than keys. Names are
        // still matched by the position in keys.
        if (party->eof())
            continue;
        // A statement ending on page 3 makes the next one start on page 4.
        c.RecordFirstPage = c.PageCount + 1;
        c.PageCount = c.RecordFirstPage;
        c.RecordPageNumber = 1;
        c.DocumentNumber.clear();
        const long first = c.RecordFirstPage;
        // Read before the move below empties party. Both kinds are read through the CustomerKey
        // column.
        const long partyKey = ToLong(party->value(QStringLiteral("CustomerKey")));
        c.HeaderRecordset = std::move(party);
        RenderStatement(c, key);
        RenderStatementDocuments(c, partyKey, 3800);
        RenderStatementPayments(c, partyKey, c.CurrentTop);
        RenderStatementFooter(c, c.CurrentTop);
        // PageCount is taken after the footer, which may have added a page.
        records << PreviewRecord{key, i < names.size() ? names.at(i) : QString(), QString(), first, c.PageCount};
    }
    c.HeaderRecordset.reset();
    return records;
}
