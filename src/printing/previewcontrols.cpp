/*
 * Does the arithmetic behind the preview's zoom, page, scroll and print controls. The functions
 * keep no state: they take sizes or typed text and return a value, or nullopt for text that cannot
 * be used.
 */
#include "previewcontrols.h"

#include "core/base/numberformat.h"
#include "core/base/values.h"

#include <algorithm>
#include <cmath>

QStringList PreviewZoomEntries()
{
    return {"200", "150", "125", "100", "75", "50", "25", "Fit Width", "Fit Height", "Fit Page"};
}

std::optional<double> TypedZoom(const QString& text)
{
    const std::optional<double> n = ParseNumber(text);
    if (!n)
        return std::nullopt;
    // Out-of-range numbers are pulled in, not refused: 500 gives 200.
    return std::clamp(*n, 10.0, 200.0);
}

std::optional<long> TypedPage(const QString& text, long pageCount)
{
    // The box shows "3 / 4": the page is the number before the slash, in the person's form; "2,7"
    // is no page under any locale.
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const std::optional<double> n = ParseNumber(slash < 0 ? text : text.left(slash));
    if (!n || *n != std::floor(*n) || *n < 1 || *n > pageCount)
        return std::nullopt;
    return long(*n);
}

double FitZoom(double container, double bar, long margin, long page)
{
    // With container 1000, bar 20, margin 40 and page 1800 the factor is 900 / 1800 = 0.5.
    return page > 0 ? (container - bar - 2.0 * margin) / page : 1;
}

PageBoxAxis CenterPageAxis(double container, double page, double bar, long margin, bool barTakesRoom)
{
    PageBoxAxis a;
    const double room = barTakesRoom ? container - bar : container;
    if (page > room) {
        a.position = margin;
        a.scrolls = true;
        // One scroll step is ten units: page 8000 in container 5000 gives maximum 300 and
        // largeChange 500.
        a.maximum = std::max(0, int(std::lround((page - container) / 10)));
        a.largeChange = std::max(1, int(std::lround(container / 10)));
    } else {
        a.position = (container - page - bar) / 2;
    }
    return a;
}

double ScrolledPagePosition(int value, int maximum, long margin, double bar)
{
    if (value <= 0)
        return margin;
    // The last step adds margin and bar: maximum 300, margin 100 and bar 20 give -3120.
    if (value >= maximum)
        return -10.0 * maximum - (margin + bar);
    return -10.0 * value;
}

QString PageSizeText(long pageWidth, long pageHeight)
{
    const PreparedNumberFormat cm(QStringLiteral("##0.00"));
    // 567 units make a centimetre, so 11907 shows as 21.00cm.
    return cm.format(pageWidth / 567.0) + QStringLiteral("cm x ") + cm.format(pageHeight / 567.0) + QStringLiteral("cm");
}

PrintPageRange PrintCommandRange(long flags, long fromPage, long toPage, long pageCount)
{
    PrintPageRange r;
    if (flags & 2) {
        // Reversed bounds are swapped: 5 to 2 of 4 pages becomes 2 to 5, then 2 to 4.
        r.from = std::min(fromPage, toPage);
        r.to = std::max(fromPage, toPage);
    } else {
        r.from = 1;
        r.to = std::max(pageCount, 1L);
    }
    r.from = std::max(r.from, 1L);
    r.to = std::min(r.to, pageCount);
    return r;
}

int PrintCopies(int copies) { return copies == 0 ? 1 : copies; }
