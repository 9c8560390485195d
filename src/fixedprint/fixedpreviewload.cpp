/*
 * Drives the preview: it sorts the kind into a layout family, refuses unknown kinds, then builds
 * the pages record by record. Each record starts its page, loads its header or party row and
 * passes through its layout routines in a fixed order. These share the page model, whose RunningY
 * carries the vertical position from one routine to the next.
 */
#include "fixedpreviewload.h"

#include "documentlayout.h"
#include "documentquery.h"
#include "documenttotals.h"
#include "paymentlayout.h"
#include "statementlayout.h"
#include "statementquery.h"
#include "core/base/apperror.h"
#include "core/base/values.h"
#include "core/data/recordset.h"

FixedPreviewKind FixedPreviewKindOf(const QString& kind)
{
    if (kind == QLatin1String("Customer") || kind == QLatin1String("Vendor"))
        return FixedPreviewKind::Statement;
    if (kind == QLatin1String("Label"))
        return FixedPreviewKind::Label;
    if (const std::optional<FixedDocumentKind> k = FixedDocumentKindOf(kind))
        return k->payment ? FixedPreviewKind::Payment : FixedPreviewKind::Document;
    return FixedPreviewKind::None;
}

QString FixedPreviewRefusal(const QString& kind)
{
    // An empty text means the kind is accepted.
    if (FixedPreviewKindOf(kind) != FixedPreviewKind::None)
        return {};
    return QStringLiteral("The preview has no layout for \"%1\".").arg(kind);
}

void LoadFixedPreviewPages(FixedPageModel& page, Connection& db, const QString& kind, const QVector<long>& keys,
                           const QDate& dateFrom, const QDate& dateTo)
{
    const FixedPreviewKind k = FixedPreviewKindOf(kind);
    if (k == FixedPreviewKind::None)
        throw AppError(5, FixedPreviewRefusal(kind));
    // Returns before Section is set, so the model stays untouched.
    if (k == FixedPreviewKind::Label)
        return;
    // Must precede the layout routines, which look up their options by Section.
    page.Section = kind;
    if (k == FixedPreviewKind::Document || k == FixedPreviewKind::Payment) {
        // The dereference holds: Document and Payment are returned only when this lookup found an
        // entry.
        const DocumentQuery query(db, *FixedDocumentKindOf(kind));
        for (const long key : keys) {
            // Runs before the query, so a key without a record still takes up a page.
            page.startRecord();
            const std::unique_ptr<Recordset> header = query.headerRow(key);
            if (header->eof())
                continue; // the page stays, empty
            if (k == FixedPreviewKind::Payment) {
                AddPaymentHeader(page, query, *header);
                AddPaymentFooter(page, *header, page.RunningY);
                continue;
            }
            AddDocumentCaptions(page);
            AddDocumentHeader(page, query, *header);
            // RunningY goes in by reference: a block break resets it to 300, and AddTotalsValues
            // below needs that new top.
            AddTotalsCaptions(page, *header, page.RunningY);
            const std::unique_ptr<Recordset> paid = query.paidRow(key);
            AddTotalsValues(page, *header, paid.get(), page.RunningY);
        }
        return;
    }
    const StatementQuery query(db, kind, dateFrom, dateTo);
    for (const long key : keys) {
        page.startRecord();
        const std::unique_ptr<Recordset> party = query.partyRow(key);
        if (party->eof())
            continue; // the page stays, empty
        AddStatementHeader(page, query, key, *party);
        // The key is read from the CustomerKey column for vendors too, so the party query must
        // supply that name.
        AddStatementLines(page, query, ToLong(party->value(QStringLiteral("CustomerKey"))), 3800);
        AddStatementFooter(page, page.RunningY);
    }
}
