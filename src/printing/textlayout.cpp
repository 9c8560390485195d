/*
 * Turns field values into printed text and places texts, page-number lines and the item head band
 * in the display lists of a render context. AddTextItem measures a text and either fills the
 * waiting record or lets breakLines cut it, appending a copy of the record for each line and
 * running on to later pages. It moves PageCount and RecordPageNumber in the context on before
 * AddPageNumberLine prints the latter, so that order matters. RenderItemHeadBand formats its
 * fields through FormatValue and changes neither counter.
 */
#include "textlayout.h"

#include "bandelements.h"
#include "core/base/datetext.h"
#include "core/base/filenumber.h"
#include "core/base/values.h"
#include "printing/render/modfunctions.h"

#include <QLocale>
#include <cmath>

namespace {

// The date a value stands for: a date or date and time, or a text the system reads as a date.
std::optional<QDateTime> dateOf(const QVariant& v)
{
    // Numbers and other types give no date, so FormatValue falls back to the value's own text. A
    // date without a time becomes midnight, which a sales receipt prints as 00:00:00.
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        const QDate d = ParseDateText(v.toString());
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

bool isBreakChar(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('.');
}

bool hasLineBreak(const QString& s) { return s.contains(QLatin1Char('\r')) || s.contains(LayoutBreak); }

QString feedsAsBlanks(QString s) { return s.replace(QLatin1Char('\n'), QLatin1Char(' ')); }

// The lines of a text holding about n characters each (n = 0: breaks at line breaks only).
QStringList breakLines(const QString& text, int n)
{
    // Each pass cuts one line off the front of rest. With n = 6, "red, green" is scanned up to
    // "g", the sixth character, and cut after the blank at index 4, giving "red, " and then
    // "green".
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (!hasLineBreak(rest) && (n == 0 || rest.size() <= n)) {
            lines << feedsAsBlanks(rest);
            break;
        }
        int b = -1;
        for (int i = 0;; ++i) {
            if (i >= rest.size()) { // cannot happen: a break or the n-th character comes first
                lines << feedsAsBlanks(rest);
                rest.clear();
                break;
            }
            const QChar c = rest.at(i);
            // A line feed alone is only a place where a line may end; unlike CR and LayoutBreak it
            // does not force a new line, and one left inside a line prints as a blank.
            if (isBreakChar(c) || c == QLatin1Char('\n'))
                b = i;
            if (c == QLatin1Char('\r') || c == LayoutBreak) {
                lines << feedsAsBlanks(rest.left(i));
                // CR LF is used up as one break, otherwise the line feed would start the next line
                // as a blank. Two breaks in a row give an empty line, while a break at the very
                // end adds none.
                const bool pair = c == QLatin1Char('\r') && i + 1 < rest.size() && rest.at(i + 1) == QLatin1Char('\n');
                rest = rest.mid(i + (pair ? 2 : 1));
                break;
            }
            if (n >= 1 && i + 1 == n) {
                // After the last break character, else n - 1 characters (never none, or the
                // text would never be used up).
                const int take = b >= 0 ? b + 1 : std::max(1, n - 1);
                lines << feedsAsBlanks(rest.left(take));
                rest = rest.mid(take);
                break;
            }
        }
    }
    return lines;
}

} // namespace

QString FormatValue(const RenderContext& context, const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const bool price = format == QLatin1String("DecimalPrice");
    if (price || format == QLatin1String("DecimalExt")) {
        // A text field holding a number reads as a stored text: "12.5" in every locale.
        if (const std::optional<double> number = FileNumber(value))
            return (price ? context.priceFormat : context.amountFormat).format(*number);
    }
    if (format == QLatin1String("Long Date") || format == QLatin1String("Short Date")) {
        if (const auto date = dateOf(value)) {
            if (format == QLatin1String("Short Date"))
                return VariantText(date->date());
            if (context.pbRegim == QLatin1String("SaleReceipt"))
                return QLocale().toString(*date, QStringLiteral("MMMM dd,yy HH:mm:ss"));
            return QLocale().toString(date->date(), QLocale::LongFormat);
        }
    }
    return VariantText(value);
}

void AddPageNumberLine(RenderContext& context, long page)
{
    PreviewTextItem t;
    t.Text = QStringLiteral("# ") + context.DocumentNumber + QStringLiteral("   Page ") +
             QString::number(context.RecordPageNumber);
    t.X = context.TemplateWidth + context.LeftMargin - 1500;
    t.Y = context.TopMargin / 2;
    t.FontSize = 8;
    t.Page = page;
    context.lists.TextItems.append(t);
}

TextPlacement AddTextItem(RenderContext& context, int index, const QString& text)
{
    // A copy, not a reference, because the appends below can move the list's storage.
    const PreviewTextItem element = context.lists.TextItems.at(index);
    TextPlacement placed{element.Y, element.Page};
    if (text.isEmpty())
        return placed;
    QString t = text;
    t.replace(QLatin1Char('~'), QLatin1Char(','));
    const std::optional<double> measured = context.measurer ? context.measurer->textWidth(t, element) : std::nullopt;
    const double width = measured.value_or(-1); // -1: not measured
    if (!hasLineBreak(t) && width >= 0 && width <= element.Width) {
        context.lists.TextItems[index].Text = t;
        return placed;
    }
    // An element 4000 wide and a text of 50 characters measuring 10000 give n = 0.9 * 4000 * 50 /
    // 10000 = 18. Without a measurement n is 0 and the text breaks only at its own line breaks.
    const int n = width > 0 ? int(std::floor(0.9 * element.Width * t.size() / width)) : 0;
    const double lineHeight = 30.0 * element.FontSize;
    // Taken before PageCount is raised, as the numbering loop starts after it. With PageCount 2, a
    // text running from page 2 to 4 gets lines for pages 3 and 4; a second text reaching page 4
    // adds none.
    const long before = std::max(context.PageCount, element.Page);
    double y = element.Y;
    long page = element.Page;
    for (const QString& line : breakLines(t, std::max(0, n))) {
        // The test is on the top of the line, so one starting exactly at the usable height stays
        // on the page.
        if (y > context.usableHeight()) {
            y = context.TopMargin;
            ++page;
        }
        PreviewTextItem copy = element;
        copy.Text = line;
        copy.Y = y;
        copy.Page = page;
        context.lists.TextItems.append(copy);
        placed = {y, page};
        y += lineHeight;
    }
    if (page > context.PageCount) {
        context.PageCount = page;
        for (long q = before + 1; q <= page; ++q) {
            ++context.RecordPageNumber;
            AddPageNumberLine(context, q);
        }
    }
    return placed;
}

void RenderItemHeadBand(RenderContext& context, long top, long page, const PrintTemplate& layout)
{
    static const QString letters = QStringLiteral("abcp");
    for (const TemplateElement& e : layout.elements) {
        if (e.band != TemplateBand::ItemHead)
            continue;
        // Only elements of this band are checked, so a malformed one in another band does not stop
        // the item head.
        ThrowIfFaulty(e);
        const double x = e.left + context.LeftMargin;
        const double y = top + e.top;
        switch (e.kind) {
        case ElementKind::Label:
        case ElementKind::Field: {
            PreviewTextItem t = TextItemOf(e, x, y, page, 0);
            if (e.kind == ElementKind::Label)
                t.Text = e.text;
            else if (const auto v = ResolveCode(context, e.code, letters))
                t.Text = FormatValue(context, *v, e.format);
            context.lists.TextItems.append(t);
            break;
        }
        case ElementKind::Image: context.lists.PictureItems.append(PictureItemOf(context, e, x, y, page, 0)); break;
        case ElementKind::Barcode:
            context.lists.BarcodeItems.append(
                BarcodeItemOf(e, x, y, page, 1, BarcodeValue(e, ResolveCode(context, e.code, letters))));
            break;
        case ElementKind::Shape:
        case ElementKind::Line: context.lists.LineItems.append(LineItemOf(e, x, y, page, 0)); break;
        }
    }
}

void RenderItemHeadBand(RenderContext& context, long top, long page, const QString& templateText)
{
    RenderItemHeadBand(context, top, page, ParsePrintTemplate(templateText));
}
