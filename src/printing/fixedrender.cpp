/*
 * Runs the fixed-layout blocks for the template preview. Each render function opens a
 * FixedPageScope, lets a block draw on its page, and the items and counters reach the context when
 * the scope closes. Functions that read lines or header values through a query build it first, so
 * a missing database or unsupported kind throws before a scope exists.
 */
#include "fixedrender.h"

#include "fixedpagescope.h"
#include "core/base/apperror.h"
#include "fixedprint/documentlayout.h"
#include "fixedprint/documenttotals.h"
#include "fixedprint/paymentlayout.h"

namespace {

DocumentStyle documentStyle()
{
    DocumentStyle s;
    s.singleDescriptionCut = true;
    return s;
}

TotalsStyle totalsStyle()
{
    TotalsStyle s;
    s.templatePreview = true;
    return s;
}

// Checks the database before the kind, so a context lacking both reports the database.
DocumentQuery queryOf(const RenderContext& c)
{
    if (!c.db)
        throw AppError(3704, QStringLiteral("The template preview has no database to read."));
    const std::optional<FixedDocumentKind> kind = TemplatePreviewDocumentKindOf(c.pbRegim);
    if (!kind)
        throw AppError(5, QStringLiteral("The template preview has no built-in layout for \"%1\".").arg(c.pbRegim));
    return DocumentQuery(*c.db, *kind);
}

// Returns a reference to the context's own recordset, so a block that moves its position moves it
// for later calls too.
Recordset& headerOf(const RenderContext& c)
{
    if (!c.HeaderRecordset)
        throw AppError(3704, QStringLiteral("The template preview has no document row."));
    return *c.HeaderRecordset;
}

} // namespace

void RenderFixedHeaderCaptions(RenderContext& context)
{
    FixedPageScope scope(context);
    AddDocumentCaptions(scope.page());
}

void RenderFixedHeaderValues(RenderContext& context)
{
    const DocumentQuery query = queryOf(context);
    FixedPageScope scope(context);
    AddDocumentHeader(scope.page(), query, headerOf(context), documentStyle());
}

void RenderFixedDetailLines(RenderContext& context, const QString& documentNumber, double top, bool serialized)
{
    const DocumentQuery query = queryOf(context);
    FixedPageScope scope(context);
    AddDocumentLines(scope.page(), query, documentNumber, top, serialized, documentStyle());
    // Here top is a local copy, so the caller learns the new position from CurrentTop alone.
    scope.page().RunningY = top;
}

void RenderFixedDetailHeads(RenderContext& context)
{
    FixedPageScope scope(context);
    AddLineHeadings(scope.page());
}

void RenderFixedTotalsCaptions(RenderContext& context, double& top)
{
    FixedPageScope scope(context);
    AddTotalsCaptions(scope.page(), headerOf(context), top, totalsStyle());
    // The exact comparison works because 300 is assigned as a whole number, not computed. On a
    // page that was not changed, CurrentTop is left as the block set it.
    if (top == 300)
        scope.page().RunningY = 300;
}

void RenderFixedTotalsValues(RenderContext& context, double top)
{
    FixedPageScope scope(context);
    // The pointer is null when the document has no paid row.
    AddTotalsValues(scope.page(), headerOf(context), context.PaidRecordset.get(), top, totalsStyle());
}

void RenderFixedPayment(RenderContext& context)
{
    const DocumentQuery query = queryOf(context);
    FixedPageScope scope(context);
    AddPaymentHeader(scope.page(), query, headerOf(context));
}

void RenderPaymentApplicationLines(RenderContext& context, const QString& paymentNumber, double top)
{
    const DocumentQuery query = queryOf(context);
    FixedPageScope scope(context);
    AddPaymentLines(scope.page(), query, paymentNumber, top);
    scope.page().RunningY = top;
}

void RenderPaymentApplicationHeads(RenderContext& context)
{
    FixedPageScope scope(context);
    AddPaymentHeadings(scope.page());
}
