/*
 * Collects the texts, rules and pictures of a preview as items with absolute positions, and holds
 * the page-break helpers the layouts share. Callers give offsets from the margins; the add methods
 * add the margins and stamp the current BuildPage. BuildPage runs on across records, while DocPage
 * counts within one. A break must therefore raise BuildPage before anything is added for the new
 * page.
 */
#include "pagemodel.h"

#include "core/base/values.h"

namespace {

// Serves drawing and measuring alike, so a text is measured with the same font fields it is drawn
// with.
PreviewTextItem fontRecord(const PrintOptionFont& font)
{
    PreviewTextItem t;
    t.FontName = font.name.trimmed();
    t.FontSize = float(font.size);
    t.Bold = font.bold;
    t.Italic = font.italic;
    t.Underline = font.underline;
    t.Strikethrough = font.strikethru;
    t.Color = font.color;
    t.Charset = font.charset;
    return t;
}

} // namespace

// Clearing DocNumber keeps the previous document's number out of later page captions. RunningY is
// not reset here.
void FixedPageModel::startRecord()
{
    BuildPage += 1;
    DocPage = 1;
    DocNumber.clear();
}

// The returned reference points into the list; use it before the next text is added, which may
// move the items.
PreviewTextItem& FixedPageModel::addText(double dx, double dy, const QString& text, const PrintOptionFont& font, bool rightEdge)
{
    PreviewTextItem t = fontRecord(font);
    t.X = LeftMargin + dx;
    t.Y = TopMargin + dy;
    t.Align = rightEdge ? 1 : 0; // with Width 0 the right edge stands at X
    t.Kind = 1;
    t.Text = text;
    t.Page = BuildPage;
    Lists.TextItems.append(t);
    return Lists.TextItems.last();
}

void FixedPageModel::addLine(double dx1, double dy1, double dx2, double dy2, double width)
{
    PreviewLineItem l;
    l.X1 = LeftMargin + dx1;
    l.Y1 = TopMargin + dy1;
    l.X2 = LeftMargin + dx2;
    l.Y2 = TopMargin + dy2;
    l.Width = width;
    l.Page = BuildPage;
    Lists.LineItems.append(l);
}

void FixedPageModel::addLogo(double dx, double dy)
{
    PreviewPictureItem p;
    p.X = LeftMargin + dx;
    p.Y = TopMargin + dy;
    p.Width = 1440;
    p.Height = 1440;
    p.Picture = Logo; // shared data: every item holds the same picture
    p.Page = BuildPage;
    Lists.PictureItems.append(p);
}

// No value means no measurer is set; callers then choose their own fallback. Pass trimmed as false
// when outer blanks must count.
std::optional<double> FixedPageModel::textWidth(const QString& text, const PrintOptionFont& font, bool trimmed) const
{
    if (!Measurer)
        return std::nullopt;
    return Measurer->textWidth(trimmed ? text.trimmed() : text, fontRecord(font));
}

std::optional<double> FixedPageModel::textHeight(const PrintOptionFont& font) const
{
    if (!Measurer)
        return std::nullopt;
    PrintOptionFont f = font; // "A" in the face, size and bold setting alone
    f.italic = f.underline = f.strikethru = false;
    return Measurer->lineHeight(fontRecord(f));
}

double FixedPageModel::rowHeight(const PrintOptionFont& font) const
{
    const std::optional<double> a = textHeight(font);
    // A measured height of 200 gives rows of 300; a missing or zero height gives 450.
    return a && *a > 0 ? *a + 100 : 450;
}

// A blank value prints nothing, whereas a stored 0 is formatted as an amount.
QString FixedPageModel::amountText(const QVariant& v) const
{
    return VariantText(NzText(v)).isEmpty() ? QString() : Amounts.format(ToDouble(v));
}

QString FixedPageModel::priceText(const QVariant& v) const
{
    return VariantText(NzText(v)).isEmpty() ? QString() : Prices.format(ToDouble(v));
}

// Face, italic and colour come from the given font; the size and the other styles are fixed.
void FixedPageModel::addPageCaption(const QString& text, const PrintOptionFont& font)
{
    PrintOptionFont f = font;
    f.size = 8;
    f.bold = f.underline = f.strikethru = false;
    addText(9600, 0, text, f, true);
}

QString FixedPageModel::NumberText(long n) { return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n); }

// NumberText puts a blank before numbers that are not negative, so two blanks follow "Page":
// "Order # 1001      Page  2".
QString FixedPageModel::PageCaptionText(const QString& word, const QString& number, long page, bool withWord)
{
    const QString tail = QStringLiteral("      Page ") + NumberText(page);
    return withWord ? word + QStringLiteral(" # ") + number + tail : tail;
}

RowList::RowList(FixedPageModel& page, double startY, double rowHeight, std::function<void()> continuation)
    : page_(page), y_(startY), h_(rowHeight), continuation_(std::move(continuation))
{
}

// Asks for 50 twips and two row heights beyond the r_ rows counted. With y_ = 4200, h_ = 300 and
// r_ = 10, the sum compared is TopMargin + 7850.
bool RowList::breakDue() const { return page_.TopMargin + y_ + 50 + (r_ + 2) * h_ >= page_.pageLimit(); }

// The continuation runs after BuildPage is raised, so its headings land on the new page. It must
// set RunningY, from which the rows restart.
void RowList::breakPage()
{
    page_.BuildPage += 1;
    if (continuation_)
        continuation_();
    y_ = page_.RunningY;
    r_ = 0;
}

bool RowList::breakIfDue()
{
    if (!breakDue())
        return false;
    breakPage();
    return true;
}

void StartBlockPage(FixedPageModel& page, const LayoutOptions& options)
{
    page.BuildPage += 1;
    // Raised before the caption is built, because the caption prints it.
    page.DocPage += 1;
    PrintOptionFont font = options.font(3);
    font.color = options.font(4).color;
    page.addPageCaption(FixedPageModel::PageCaptionText(options.caption(6, true), page.DocNumber, page.DocPage), font);
}

double AddFlowingLines(FixedPageModel& page, const LayoutOptions& options, const QStringList& lines, double first,
                       double pitch, const PrintOptionFont& font)
{
    double dy = first;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            dy += pitch;
        // The dy > 300 test lets a line at the top of a page stay even if it does not fit;
        // otherwise a very large pitch would start yet another page there.
        if (page.TopMargin + dy + pitch >= page.pageLimit() && dy > 300) {
            StartBlockPage(page, options);
            dy = 300;
        }
        page.addText(0, dy, lines.at(i), font);
    }
    // For an empty list, the result plus one pitch is first again, so a caller can add the pitch
    // either way.
    return lines.isEmpty() ? first - pitch : dy;
}
