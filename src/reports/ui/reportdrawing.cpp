/*
 * Joins reports to the preview's renderer: one shared text measurer, and a page replay that gives
 * the painter back with its state restored.
 */
#include "reportdrawing.h"

#include "printing/render/pagedrawing.h"
#include "printing/render/pagefonts.h"

#include <QPainter>

const TextMeasurer& ReportTextMeasurer()
{
    static const PageFontMeasurer measurer;
    return measurer;
}

void DrawReportPage(QPainter& painter, const PreviewLists& lists, long page, double z)
{
    painter.save();
    SetTwipsScale(painter, z);
    DrawPreviewPage(painter, lists, page, z);
    painter.restore();
}
