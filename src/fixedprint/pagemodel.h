#pragma once
// The pages the fixed layouts (statements, documents, payments) build: display lists of texts,
// lines and the logo, each item tagged with its page, positioned as offsets (dx, dy) from the
// 700-twip margins, plus the counters and the running offset the layout routines hand on while
// one record is laid out. The fixed-layout preview owns one; so may any other renderer that
// wants the same pages (a template preview's twin layouts).
//
// Lengths are twips at full size. Text heights and widths come from the page's measurer; "the
// height of A" of a font is the measurer's line height of it.
// Does not: draw (the preview replays the lists), query the database, or read settings beyond
// the font it is handed.
#include "printoptionkeys.h"
#include "printing/render/previewitems.h"
#include "core/base/numberformat.h"
#include "printing/render/textmeasurer.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class FixedPageModel {
public:
    // Page numbers: BuildPage is the page every new item gets (0 before the first record);
    // DocPage the page within the current record (1 on its first page).
    long BuildPage = 0;
    long DocPage = 0;
    QString DocNumber;   // the current document's number; "" for statements
    double RunningY = 0; // offset from TopMargin handed from routine to routine

    long LeftMargin = 700;
    long TopMargin = 700;
    long BottomMargin = 700;
    long PageWidth = 12240;  // the paper, portrait
    long PageHeight = 15840;

    QString Section;         // the kind: the settings section the layouts read
    QString SettingsPath;    // the settings file; empty: the main one
    const TextMeasurer* Measurer = nullptr;
    Picture Logo;            // the one logo picture every logo item shows
    PreparedNumberFormat Amounts; // the display format of amounts
    PreparedNumberFormat Prices;  // the display format of unit prices

    PreviewLists Lists;      // TextItems, LineItems, PictureItems (no barcodes)

    // Starts a record: a new page, DocPage 1, no number (the loading loop's step for each key).
    void startRecord();
    // The page limit in page coordinates (not an offset): PageHeight - BottomMargin.
    double pageLimit() const { return double(PageHeight) - BottomMargin; }

    // A text at (dx, dy) in the font; rightEdge puts its right edge at dx. Kind 1, page BuildPage.
    // The reference holds until the next item is added.
    PreviewTextItem& addText(double dx, double dy, const QString& text, const PrintOptionFont& font, bool rightEdge = false);
    // A line from (dx1, dy1) to (dx2, dy2), pen width in pixels at full size; a line whose ends
    // coincide is kept and draws nothing.
    void addLine(double dx1, double dy1, double dx2, double dy2, double width);
    // The logo, 1440 x 1440, at (dx, dy).
    void addLogo(double dx, double dy);

    // The width of a text (trimmed, unless trimmed is false) in the font; nullopt when the page
    // has no measurer.
    std::optional<double> textWidth(const QString& text, const PrintOptionFont& font, bool trimmed = true) const;
    // The height of "A" in the font (its face, size and bold setting); nullopt as above.
    std::optional<double> textHeight(const PrintOptionFont& font) const;
    // The row height of a row list in the font: its text height + 100, or 450 when unmeasured.
    double rowHeight(const PrintOptionFont& font) const;

    // An amount (unit price) in its display format; "" for a Null or blank value.
    QString amountText(const QVariant& v) const;
    QString priceText(const QVariant& v) const;

    // The continuation-page header: text at right edge (9600, 0), size 8, never bold, underlined
    // or struck, face and italic of the font given, its colour.
    void addPageCaption(const QString& text, const PrintOptionFont& font);
    // "<word> # <number>      Page  <page>"; without the word part for withWord false.
    static QString PageCaptionText(const QString& word, const QString& number, long page, bool withWord = true);
    // A whole number as converted without a format: a blank in front of a positive one.
    static QString NumberText(long n);
};

// Opens a new page for a block that does not fit where it stands (BuildPage and DocPage + 1)
// and adds its page caption: the kind's Label6, " # ", DocNumber and the page, in the face and
// italic of font group 3 and the colour of group 4.
void StartBlockPage(FixedPageModel& page, const LayoutOptions& options);

// Lines of a comment, one every pitch, the first at offset first. A line whose bottom
// (dy + pitch) would reach the page limit starts a new page (StartBlockPage) where the lines go
// on from offset 300. Returns the offset of the last line, first - pitch when there is none.
double AddFlowingLines(FixedPageModel& page, const LayoutOptions& options, const QStringList& lines, double first,
                       double pitch, const PrintOptionFont& font);

// The page-break rule of row lists. Rows r = 0, 1, ... of the current page start at offset y;
// row r's texts go at y + 50 + r x h, its top edge is y + r x h and its bottom y + (r + 1) x h.
// Before a row, breakDue() tells whether TopMargin + y + 50 + (r + 2) x h reaches the page
// limit; breakPage() then opens the next page (BuildPage + 1), runs the kind's continuation
// band (which raises DocPage, adds the page caption and sets RunningY to 650) and restarts at
// y = RunningY, r = 0. After the last row end() is y + r x h.
class RowList {
public:
    RowList(FixedPageModel& page, double startY, double rowHeight, std::function<void()> continuation);
    bool breakDue() const;
    void breakPage();
    // breakPage() when breakDue(); true when it broke.
    bool breakIfDue();
    double y() const { return y_; }
    int row() const { return r_; }
    double h() const { return h_; }
    // The offset of row r + k's texts, and of its top edge.
    double textY(int k = 0) const { return y_ + 50 + (r_ + k) * h_; }
    double edge(int k = 0) const { return y_ + (r_ + k) * h_; }
    void advance(int rows = 1) { r_ += rows; }
    double end() const { return y_ + r_ * h_; }

private:
    FixedPageModel& page_;
    double y_;
    double h_;
    int r_ = 0;
    std::function<void()> continuation_;
};
