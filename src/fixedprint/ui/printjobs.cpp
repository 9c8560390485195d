/*
 * Runs the caller's job once per copy, each on its own printer object, so that no setting made for
 * one job carries over to the next or to base.
 */
#include "printjobs.h"

#include "core/ui/appprinter.h"

#include <QPrinter>

int PrintCopiesAsJobs(const QPrinter& base, int copies, const std::function<bool(QPrinter&)>& job)
{
    int done = 0;
    for (int i = 0; i < std::max(1, copies); ++i) {
        const std::unique_ptr<QPrinter> printer = CopyOfPrinter(base);
        printer->setCopyCount(1);
        printer->setFullPage(true);
        printer->setPageOrientation(QPageLayout::Portrait);
        if (!job(*printer))
            break;
        ++done;
    }
    // Less than the copies asked for means a failure: 3 copies with the second failing give 1.
    return done;
}
