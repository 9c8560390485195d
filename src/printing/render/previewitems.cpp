/*
 * Resets the display lists of a preview and replays one page of them. Replaying scans each list in
 * full and picks records by page number, so records need not be sorted by page.
 */
#include "previewitems.h"

#include <algorithm>

void PreviewLists::clear()
{
    TextItems = {PreviewTextItem{}};
    LineItems = {PreviewLineItem{}};
    PictureItems = {PreviewPictureItem{}};
    BarcodeItems = {PreviewBarcodeItem{}};
}

void ReplayPage(const PreviewLists& lists, long page, PreviewPageVisitor& visitor)
{
    // Without this, page 0 would hand the blank records at index 0 to the visitor.
    if (page < 1)
        return;
    for (const PreviewTextItem& t : lists.TextItems)
        if (t.Page == page)
            visitor.text(t);
    for (const PreviewLineItem& l : lists.LineItems)
        if (l.Page == page)
            visitor.line(l);
    for (const PreviewPictureItem& p : lists.PictureItems)
        if (p.Page == page)
            visitor.picture(p);
    for (const PreviewBarcodeItem& b : lists.BarcodeItems)
        if (b.Page == page)
            visitor.barcode(b);
}

bool PlacesPictures(const PreviewLists& lists)
{
    return std::any_of(lists.PictureItems.cbegin(), lists.PictureItems.cend(), [](const PreviewPictureItem& p) { return p.Page > 0; });
}
