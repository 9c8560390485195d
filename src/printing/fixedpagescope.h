#pragma once
// The built-in (fixed) layouts of the template preview run the fixed-layout blocks over a page
// model; this scope lends them one made from a render context and hands back what they did:
// the items they added, the page counters (RecordFirstPage as the page being built,
// RecordPageNumber, DocumentNumber, CurrentTop) and PageCount raised to the last page used.
// The page model's section is the context's kind.
#include "rendercontext.h"
#include "fixedprint/pagemodel.h"

class FixedPageScope {
public:
    explicit FixedPageScope(RenderContext& context);
    // Hands the items and counters back, also when a block failed.
    ~FixedPageScope();
    FixedPageScope(const FixedPageScope&) = delete;
    FixedPageScope& operator=(const FixedPageScope&) = delete;

    FixedPageModel& page() { return page_; }

private:
    RenderContext& context_;
    FixedPageModel page_;
};
