/*
 * Lends the fixed-layout blocks a page model filled from a render context, and merges the results
 * back in the destructor. While the scope lives, changes made directly to the context's counters
 * are lost, because the model's values overwrite them at the end. The context must outlive the
 * scope.
 */
#include "fixedpagescope.h"

#include <algorithm>

FixedPageScope::FixedPageScope(RenderContext& context) : context_(context)
{
    page_.BuildPage = context.RecordFirstPage;
    page_.DocPage = context.RecordPageNumber;
    page_.DocNumber = context.DocumentNumber;
    page_.RunningY = context.CurrentTop;
    page_.LeftMargin = context.LeftMargin;
    page_.TopMargin = context.TopMargin;
    page_.BottomMargin = context.BottomMargin;
    page_.PageHeight = context.PageHeight;
    page_.Section = context.pbRegim;
    page_.SettingsPath = context.SettingsPath;
    page_.Measurer = context.measurer;
    page_.Logo = context.Logo;
    page_.Amounts = context.amountFormat;
    page_.Prices = context.priceFormat;
}

FixedPageScope::~FixedPageScope()
{
    PreviewLists& to = context_.lists;
    const PreviewLists& from = page_.Lists;
    // Each list begins with the empty record at index 0, which the context has already.
    to.TextItems += from.TextItems.mid(1);
    // A list holding the empty record, A and B adds just A and B.
    to.LineItems += from.LineItems.mid(1);
    to.PictureItems += from.PictureItems.mid(1);
    context_.RecordFirstPage = page_.BuildPage;
    context_.RecordPageNumber = page_.DocPage;
    context_.DocumentNumber = page_.DocNumber;
    context_.CurrentTop = page_.RunningY;
    // Never lowers the count: with PageCount 5 and a block ending on page 2 it stays 5.
    context_.PageCount = std::max(context_.PageCount, page_.BuildPage);
}
