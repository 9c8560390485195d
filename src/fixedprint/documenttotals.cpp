/*
 * Lays out the foot of a document in two passes over the same block: first captions and rules,
 * then values, comment and closing rule. AddTotalsCaptions decides whether the block needs a new
 * page and changes y accordingly, so it must run first and AddTotalsValues must get the changed y.
 * Both passes use the same row offsets and the same option switches, so a row moved or hidden in
 * one has to change in the other. A long comment can carry the closing rule onto a later page.
 */
#include "documenttotals.h"

#include "documentlayout.h"
#include "statementlayout.h"
#include "core/base/numberformat.h"
#include "core/base/values.h"
#include "core/data/recordset.h"

#include <algorithm>
#include <cmath>

namespace {

// The comparison is exact: a rate of 0.001 is not zero and keeps its caption and value.
bool zeroOrEmpty(const QVariant& v) { return ToDouble(NzZero(v)) == 0; }

PrintOptionFont bold(PrintOptionFont f)
{
    f.bold = true;
    return f;
}

bool isReceipt(const FixedPageModel& page) { return page.Section == QLatin1String("Receiver"); }

QString rateText(const QVariant& v) { return FormatNumber(ToDouble(v), QStringLiteral("0.000")) + QStringLiteral(" %"); }

} // namespace

QString PlainDecimalText(double value)
{
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives ".3". Only a zero
    // directly before the point goes: -0.25 becomes "-.25", while 10.5 and 0 stay as they are.
    QString s = QString::number(value, 'g', 15);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

QStringList TotalsCommentLines(const QString& text, int n)
{
    // With n at least 1, each pass below takes at least one character off the rest, so the loop
    // ends.
    n = std::max(n, 1);
    QStringList lines;
    QString rest = text;
    while (rest.size() > n || rest.contains(QLatin1Char('|'))) {
        int end = 0;
        const int pair = int(rest.indexOf(QLatin1String("||")));
        // Each half of the pair becomes a blank, one on either side of the cut. With n = 10,
        // "ab||cd" gives the line "ab " and leaves " cd". A carriage return with line feed arrives
        // here as such a pair.
        if (pair >= 0 && pair < n) {
            rest[pair] = QLatin1Char(' ');
            rest[pair + 1] = QLatin1Char(' ');
            end = pair + 1;
        } else {
            // Searches backwards from n, so the longest piece wins. With n = 9, "one two three" is
            // cut after 8 characters into "one two " and "three".
            for (int p = std::min<int>(n, int(rest.size())); p >= 1 && end == 0; --p) {
                const QChar c = rest.at(p - 1);
                if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(';'))
                    end = p;
            }
            // The upper bound matters for a rest shorter than n that is here only because it holds
            // a "|". The rest is never empty at this point, so the clamp range is valid.
            if (end == 0) // n - 1 characters, but never none
                end = std::clamp(n - 1, 1, int(rest.size()));
        }
        lines << rest.left(end);
        rest = rest.mid(end);
    }
    // A text used up exactly by the last cut adds no blank line, and an empty text gives no lines.
    if (!rest.isEmpty())
        lines << rest;
    return lines;
}

void AddTotalsCaptions(FixedPageModel& page, Recordset& header, double& y, const TotalsStyle& style)
{
    const LayoutOptions o(page.Section, page.SettingsPath);
    // Reaching the limit exactly also breaks. The new top of 300 leaves room for the page caption
    // at offset 0, and the caller sees it through the reference.
    if (page.TopMargin + y + 1940 >= page.pageLimit()) {
        StartBlockPage(page, o);
        y = 300;
    }
    const PrintOptionFont f = bold(o.font(4));
    // An omitted caption is still added, with empty text, so the switches do not change how many
    // text items the block has.
    const auto caption = [&](int label, double dx, double dy, bool omitted) {
        page.addText(dx, y + dy, omitted ? QString() : o.caption(label), f);
    };
    caption(20, 0, 50, false);
    if (isReceipt(page)) {
        caption(17, 7185, 285, o.isSet(9));
    } else {
        // Switches 13 and 8 each hide a whole tax row, rate included; with the row shown, the rate
        // alone disappears when it is zero.
        const bool noTax = o.isSet(13), noTax2 = o.isSet(8);
        caption(11, 4800, 50, zeroOrEmpty(header.value(QStringLiteral("DiscountProc"))));
        caption(12, 7185, 50, zeroOrEmpty(header.value(QStringLiteral("Discount"))));
        caption(13, 7185, 285, false);
        caption(14, 7185, 520, o.isSet(14));
        caption(32, 7185, 755, noTax);
        caption(15, 4800, 755, noTax || zeroOrEmpty(header.value(QStringLiteral("TaxRate"))));
        caption(23, 7185, 990, noTax2);
        caption(24, 4800, 990, noTax2 || zeroOrEmpty(header.value(QStringLiteral("TaxRate2"))));
        caption(17, 7185, 1225, o.isSet(9));
        caption(19, 7000, 1460, o.isSet(3));
        caption(18, 7000, 1695, o.isSet(4));
    }
    page.addLine(0, y, 9750, y, 2);
    page.addLine(style.templatePreview ? 0 : 7000, y + 1940, 9750, y + 1940, 2);
}

void AddTotalsValues(FixedPageModel& page, Recordset& header, Recordset* paid, double y, const TotalsStyle& style)
{
    const LayoutOptions o(page.Section, page.SettingsPath);
    const PrintOptionFont f = o.font(4);
    // dx is the right edge here: 7000 for percentages, 9750 for amounts.
    const auto value = [&](double dx, double dy, const QString& text, bool omitted) {
        page.addText(dx, y + dy, omitted ? QString() : text, f, true);
    };
    const auto field = [&](const char* name) { return header.value(QString::fromLatin1(name)); };

    if (isReceipt(page)) {
        value(9750, 285, page.amountText(field("Total")), o.isSet(9) && !style.templatePreview);
    } else {
        const bool noTax = o.isSet(13), noTax2 = o.isSet(8);
        const QVariant discountProc = field("DiscountProc"), discount = field("Discount");
        value(7000, 50, PlainDecimalText(ToDouble(NzZero(discountProc))) + QStringLiteral(" %"), zeroOrEmpty(discountProc));
        value(9750, 50, page.amountText(discount), zeroOrEmpty(discount));
        value(9750, 285, page.amountText(field("SubTotal")), false);
        value(9750, 520, page.amountText(field("Shipping")), o.isSet(14));
        value(9750, 755, page.amountText(field("Tax")), noTax);
        value(7000, 755, rateText(field("TaxRate")), noTax || zeroOrEmpty(field("TaxRate")));
        value(9750, 990, page.amountText(field("Tax2")), noTax2);
        value(7000, 990, rateText(field("TaxRate2")), noTax2 || zeroOrEmpty(field("TaxRate2")));
        value(9750, 1225, page.amountText(field("Total")), o.isSet(9));
        // A null pointer and a row set at its end count alike: the paid amount prints as 0 and the
        // stored balance is used. With a row, a total of 100 and 30 paid print a balance of 70.
        const bool paidRow = paid && !paid->eof();
        const double paidAmount = paidRow ? ToDouble(NzZero(paid->value(QStringLiteral("Paid")))) : 0;
        value(9750, 1460, page.Amounts.format(paidAmount), o.isSet(3));
        // A payment applied after the save leaves the stored balance behind: the paid view counts it.
        const QString balance = paidRow ? page.Amounts.format(ToDouble(NzZero(field("Total"))) - paidAmount)
                                        : page.amountText(field("BalanceDue"));
        value(9750, 1695, balance, o.isSet(4));
    }

    // The comment, left at dx 0 in group 5.
    const PrintOptionFont f5 = o.font(5);
    // Control characters become "|" before the width test, so a comment with a line break is
    // wrapped even when it is narrow.
    const QString text = BarControlCharacters(VariantText(NzText(field("Comments"))));
    const double h = page.textHeight(f5).value_or(350);
    double closing = y + 1940;
    if (style.templatePreview) {
        // Cut at the last blank, "," or ";" within the estimated fit; the lines stay on the page.
        const QString comment = VariantText(NzText(field("Comments")));
        // Without a measurer the width is 0 and the comment stays on one line.
        const double width = page.textWidth(comment, f5, false).value_or(0);
        if (width <= 4400) {
            page.addText(0, y + 450, comment, f5);
        } else {
            // The statement foot's cut, scaled from its 3300 twips to these 4400.
            const QStringList lines = StatementFootPieces(comment, width * 3300 / 4400);
            for (qsizetype k = 1; k <= lines.size(); ++k)
                page.addText(0, y + k * (h + 60), lines.at(k - 1), f5);
        }
    } else if (!text.contains(QLatin1Char('|')) && page.textWidth(text, f5, false).value_or(0) <= 4400) {
        page.addText(0, y + 450, text, f5);
    } else {
        const double al = std::round(page.textWidth(QStringLiteral("Al"), f5).value_or(0));
        // "Al" stands for two average characters, so 8800 / al is the number of characters in 4400
        // twips: al = 200 gives n = 44. Without a measured width, n is the whole length and only
        // "|" forces a wrap.
        const int n = al > 0 ? int(std::floor(8800 / al)) : int(text.size());
        const QStringList lines = TotalsCommentLines(text, n);
        const double pitch = h + 60;
        // Kept before the lines are added, because AddFlowingLines raises BuildPage when it
        // breaks.
        const long blockPage = page.BuildPage;
        const double last = AddFlowingLines(page, o, lines, y + pitch, pitch, f5);
        if (page.BuildPage != blockPage) {
            closing = last + pitch + 200; // below the last line, on its page
        } else {
            // The extra pitch covers the gap above the first line. At a pitch of 260, six lines
            // need 1820 and leave the rule at 1940; seven need 2080 and move it to y + 2280.
            const double H = std::round((lines.size() + 1) * pitch);
            if (H > 1940)
                closing = y + H + 200;
        }
    }
    page.addLine(0, closing, 9750, closing, 2);
}
