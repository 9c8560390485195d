/*
 * Turns a design and its data into positioned text and line records, page by page. The Layout
 * constructor resolves the visible controls to their data columns and formats and fixes the scale;
 * run() then sends each group and row through place(), which breaks pages, and draw(), which
 * writes the records. The page number, the vertical position and the current group are shared
 * state that draw() and the value lookups read, so they must be set before a section is placed.
 * Heights and positions stay in design twips until a record is written, and only then are scaled
 * and moved by the margin.
 */
#include "reportpages.h"

#include "core/base/apperror.h"
#include "core/base/datetext.h"
#include "core/base/filenumber.h"
#include "core/base/numberformat.h"
#include "core/base/values.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A '#' or '0' makes a format numeric whatever letters it also holds; without them a 'd', 'M' or
// 'y' makes it a date format. So "MM.dd.yy" is a date and "0.00 d" is not.
bool isDateFormat(const QString& format)
{
    if (format.isEmpty() || format.contains(QLatin1Char('#')) || format.contains(QLatin1Char('0')))
        return false;
    return format.contains(QLatin1Char('d')) || format.contains(QLatin1Char('M')) ||
           format.contains(QLatin1Char('y'));
}

// A text SQLite keeps a date in: "2026-01-05", optionally followed by a time.
std::optional<QDate> isoDate(const QString& text)
{
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T]\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
    // Cheap test before the pattern runs, as this is tried on every text value. Ten characters are
    // a bare date; 35 leave room for a time with nine decimals and an offset such as "+01:00".
    if (text.size() < 10 || text.size() > 35 || !text.at(0).isDigit())
        return std::nullopt;
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern checks digits only, so "2026-02-30" gets this far; the invalid date then makes
    // it count as ordinary text.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// A control's format read once.
struct PreparedFormat {
    explicit PreparedFormat(const QString& f) : text(f), date(isDateFormat(f))
    {
        // A format that is neither empty nor a date is taken as a number format. With an empty one
        // number stays null, and values print as their plain text.
        if (!f.isEmpty() && !date)
            number = std::make_unique<PreparedNumberFormat>(f);
    }
    // Dates repeat in a report: each day's text is made once.
    QString dateText(const QDate& d) const
    {
        auto it = dates.constFind(d.toJulianDay());
        // A date under a number format or an empty one falls back to the system's short date.
        if (it == dates.constEnd())
            it = dates.insert(d.toJulianDay(), date ? QLocale().toString(d, text) : ShortDateText(d));
        return *it;
    }
    QString numberText(double v) const { return number ? number->format(v) : VariantText(v); }

    QString text;
    bool date;
    std::unique_ptr<PreparedNumberFormat> number;
    // Mutable because dateText() is const but fills it; the key is the Julian day.
    mutable QHash<qint64, QString> dates;
};

// Gives the printed text and reports through number whether it stands for a number, which
// addText() uses to decide if the text may be cut. The flag is cleared first, so the paths for
// Null, dates and plain texts leave it false.
QString valueText(const QVariant& v, const PreparedFormat& format, bool* number)
{
    *number = false;
    if (!v.isValid() || v.isNull())
        return QString();
    if (IsNumberKind(v)) {
        *number = true;
        // A number under a date format finds no number format here and prints as its plain text.
        return format.number ? format.number->format(v.toDouble()) : VariantText(v);
    }
    switch (v.typeId()) {
    case QMetaType::QDate: return format.dateText(v.toDate());
    case QMetaType::QDateTime: return format.dateText(v.toDateTime().date());
    case QMetaType::QString: {
        const QString text = v.toString();
        // Dates are tried before numbers, so the text "2026-01-05" under the format "0.00" still
        // prints as a short date.
        if (const auto d = isoDate(text))
            return format.dateText(*d);
        // Texts are read as numbers only when a number format is set. Without one, "0012" keeps
        // its zeros and counts as text, so it can be cut at the box's edge.
        if (format.number) {
            if (const auto n = FileNumber(text)) {
                *number = true;
                return format.number->format(*n);
            }
        }
        return text;
    }
    default: return VariantText(v);
    }
}

// What a sum adds of a value: numbers, and texts that read as numbers.
double summand(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (IsNumberKind(v))
        return v.toDouble();
    // A text that does not read as a number adds 0 instead of stopping the sum.
    if (v.typeId() == QMetaType::QString)
        return FileNumber(v.toString()).value_or(0);
    return 0;
}

// A visible control ready to place: where it reads and how it prints.
struct Placed {
    // Points into the design, which must outlive the layout.
    const ReportControl* control = nullptr;
    // Stays -1 for a control without a data field, which then prints nothing. The 0 of a group
    // value only marks it as found; valueOf() does not use it as a column.
    int field = -1;     // in the child rows, or 0 for the group's own value
    bool child = true;  // reads the rows (flat reports, or data member "Child")
    // Shared because Placed is copied into vectors and section slots, while PreparedFormat owns a
    // unique_ptr and cannot be copied. All copies thus use one date cache. Null for labels, lines
    // and boxes.
    std::shared_ptr<PreparedFormat> format;
    PreviewTextItem prototype; // font, colour, alignment at design size, no position
    bool pageNumber = false;   // a label holding "%p"
    QString caption;           // a label's caption with "%d" replaced
    // Widths of texts measured in this control's font: values repeat down a column.
    std::shared_ptr<QHash<QString, double>> widths = std::make_shared<QHash<QString, double>>();
    // Advances of the printable ASCII characters in this font, measured at first need.
    struct Advances {
        // Set even when measuring fails, so that a failure is not tried again for every text.
        bool measured = false;
        std::vector<double> ascii; // empty when they cannot be measured
    };
    std::shared_ptr<Advances> advances = std::make_shared<Advances>();
};

struct PlacedSection {
    // Null when the design has no visible section of this kind; the placing code then skips it.
    const ReportSection* section = nullptr;
    QVector<Placed> controls;
};

class Layout {
public:
    Layout(const ReportDesign& design, const ReportDataSource& data, const ReportPageSetup& page,
           const TextMeasurer& measurer, const QDate& printDate)
        : data_(data), page_(page), measurer_(measurer)
    {
        // Must be known before the loop below, because prepare() reads it to decide where a field
        // gets its value.
        grouped_ = data.groups != nullptr;
        const QString date = ShortDateText(printDate);
        double width = 0;
        for (const ReportSection& s : design.Sections) {
            if (!s.Visible)
                continue;
            PlacedSection ps{&s, {}};
            for (const ReportControl& c : s.Controls) {
                if (!c.Visible)
                    continue;
                // Left is compared as well, for lines with a negative width: Left 500 and Width
                // -300 reach to 500, not 200.
                width = std::max({width, c.Left, c.Left + c.Width});
                // Fields are resolved here, before any page exists, so an unknown field throws
                // even when the data has no rows.
                ps.controls.append(prepare(design, s, c, date));
            }
            // There is one slot per kind: a later visible section of the same kind replaces an
            // earlier one.
            switch (s.Kind) {
            case ReportSectionKind::ReportHeader: reportHeader_ = ps; break;
            case ReportSectionKind::PageHeader: pageHeader_ = ps; break;
            case ReportSectionKind::GroupHeader: groupHeader_ = ps; break;
            case ReportSectionKind::Detail: detail_ = ps; break;
            case ReportSectionKind::GroupFooter: groupFooter_ = ps; break;
            case ReportSectionKind::PageFooter: pageFooter_ = ps; break;
            case ReportSectionKind::ReportFooter: reportFooter_ = ps; break;
            }
        }
        const double across = page.PaperWidth - 2 * page.Margin;
        // Only shrinks, never enlarges. On A4 with margins of 720 there are 11906 - 1440 = 10466
        // twips across, so a design 20932 wide gets scale 0.5. If the margins leave no width, the
        // scale stays 1.
        scale_ = width > across && across > 0 ? across / width : 1;
        // Divided by the scale so that it compares directly with unscaled section heights: 15398
        // twips of paper at scale 0.5 hold 30796 twips of design.
        bodyHeight_ = (page.PaperHeight - 2 * page.Margin) / scale_;
    }

    // Runs once per Layout, since the record lists are moved out at the end and the page number is
    // not reset.
    ReportPages run()
    {
        ReportPages out;
        // Opened before any data is looked at, so a report without rows still yields one page with
        // its headers and footers.
        newPage();
        if (grouped_) {
            for (int g = 0; g < data_.groups->size(); ++g) {
                // Set before the group header is placed: if that header breaks the page, the page
                // footer and page header drawn then already read this group.
                group_ = g;
                place(groupHeader_, -1);
                for (int row : data_.groups->at(g).rows)
                    place(detail_, row);
                place(groupFooter_, -1);
            }
            // Back to no group, so that the report footer and the last page footer do not read the
            // last group's values.
            group_ = -1;
        } else {
            const int rows = data_.rows->rowCount();
            for (int row = 0; row < rows; ++row)
                place(detail_, row);
        }
        place(reportFooter_, -1);
        // place() closes a page only when it starts another, so the last one is closed here.
        endPage();
        out.lists = std::move(lists_);
        out.PageCount = pageNumber_;
        out.Scale = scale_;
        return out;
    }

private:
    Placed prepare(const ReportDesign& design, const ReportSection& s, const ReportControl& c, const QString& date)
    {
        Placed p;
        p.control = &c;
        PreviewTextItem& t = p.prototype;
        t.FontName = c.Font.Name;
        t.FontSize = float(c.Font.Size);
        t.Bold = c.Font.Bold;
        t.Italic = c.Font.Italic;
        t.Underline = c.Font.Underline;
        t.Strikethrough = c.Font.Strikethrough;
        t.Charset = c.Font.Charset;
        t.Color = c.ForeColor;
        // Any other value is treated as left.
        t.Align = c.Alignment == AlignRight || c.Alignment == AlignCenter ? c.Alignment : AlignLeft;
        t.Kind = 1;
        if (c.Kind == ReportControlKind::Label) {
            // The date is the same on every page and is filled in once; "%p" must wait for draw(),
            // where the page is known.
            p.caption = QString(c.Caption).replace(QLatin1String("%d"), date);
            p.pageNumber = p.caption.contains(QLatin1String("%p"));
        }
        if (c.Kind != ReportControlKind::TextBox && c.Kind != ReportControlKind::Function)
            return p;
        p.format = std::make_shared<PreparedFormat>(c.Format);
        if (c.DataField.trimmed().isEmpty())
            return p;
        // In a flat report every field reads the rows, whatever its data member says.
        p.child = !grouped_ || c.DataMember.compare(ChildMember, Qt::CaseInsensitive) == 0;
        if (p.child)
            p.field = data_.rows->fieldIndex(c.DataField);
        else
            p.field = c.DataField.trimmed().compare(data_.groupField, Qt::CaseInsensitive) == 0 ? 0 : -1;
        if (p.field < 0)
            throw AppError(3265, QStringLiteral("The field \"%1\" of %2 (%3, %4) is not a column of the report's data.")
                                     .arg(c.DataField.trimmed(), c.Name, s.Name, design.Name));
        return p;
    }

    QVariant valueOf(const Placed& p, int row) const
    {
        // Outside a group, as in the report header or footer, the group's own value is Null and
        // prints as nothing.
        if (!p.child)
            return group_ >= 0 ? data_.groups->at(group_).value : QVariant();
        if (row < 0) {
            // A text field outside the detail shows the first row of its group, or of the report.
            if (group_ >= 0) {
                const QVector<int>& rows = data_.groups->at(group_).rows;
                row = rows.isEmpty() ? -1 : rows.first();
            } else {
                row = data_.rows->rowCount() > 0 ? 0 : -1;
            }
            if (row < 0)
                return QVariant();
        }
        return data_.rows->value(row, p.field);
    }

    // The sum of a sum field over its group (in a group section) or over the whole report.
    double sumOf(const Placed& p, bool inGroup) const
    {
        double sum = 0;
        if (!p.child) {
            // The group's value counts once, not once per row.
            if (inGroup)
                return summand(data_.groups->at(group_).value);
            // Each group again counts once: groups valued 10 and 20 give 30 however many rows they
            // hold.
            for (const ReportGroup& g : *data_.groups)
                sum += summand(g.value);
            return sum;
        }
        if (inGroup) {
            for (int row : data_.groups->at(group_).rows)
                sum += summand(data_.rows->value(row, p.field));
        } else if (grouped_) {
            // Walks the rows through their groups, so a row that belongs to no group is left out
            // of the total.
            for (const ReportGroup& g : *data_.groups)
                for (int row : g.rows)
                    sum += summand(data_.rows->value(row, p.field));
        } else {
            const int rows = data_.rows->rowCount();
            for (int row = 0; row < rows; ++row)
                sum += summand(data_.rows->value(row, p.field));
        }
        return sum;
    }

    // The lowest point the body may reach, in design twips; without a page footer it is the whole
    // body height.
    double footerTop() const { return bodyHeight_ - (pageFooter_.section ? pageFooter_.section->Height : 0); }

    void newPage()
    {
        ++pageNumber_;
        y_ = 0;
        if (pageNumber_ == 1 && reportHeader_.section)
            draw(reportHeader_, -1);
        if (pageHeader_.section)
            draw(pageHeader_, -1);
        // Remembered so that place() can tell a page holding only its headers from one with body
        // sections on it.
        bodyTop_ = y_;
    }

    void endPage()
    {
        if (!pageFooter_.section)
            return;
        // Moves down to the foot of the page, but never up: after a section that ran past the
        // foot, the footer follows below it.
        y_ = std::max(y_, footerTop());
        draw(pageFooter_, -1);
    }

    void place(const PlacedSection& s, int row)
    {
        if (!s.section)
            return;
        // With the footer's top at 15098, a section of 240 at 14900 would end at 15140 and so
        // starts a new page; one ending exactly at 15098 stays. The second test keeps a section
        // that is too tall from leaving a page with headers only before it.
        if (y_ + s.section->Height > footerTop() && y_ > bodyTop_) {
            endPage();
            newPage();
        }
        draw(s, row);
    }

    // The margin belongs to the paper and is not scaled: at margin 720 and scale 0.5, 1000 design
    // twips land at 1220.
    double x(double twips) const { return page_.Margin + twips * scale_; }
    double y(double twips) const { return page_.Margin + twips * scale_; }

    void draw(const PlacedSection& s, int row)
    {
        // Sums are limited to the group only in its header and footer; in a detail or page section
        // a sum field totals the whole report, even while a group is current.
        const bool groupSection = grouped_ && group_ >= 0 &&
                                  (s.section->Kind == ReportSectionKind::GroupHeader ||
                                   s.section->Kind == ReportSectionKind::GroupFooter);
        for (const Placed& p : s.controls) {
            const ReportControl& c = *p.control;
            switch (c.Kind) {
            case ReportControlKind::Line:
            case ReportControlKind::Box: {
                PreviewLineItem l;
                l.X1 = x(c.Left);
                l.Y1 = y(y_ + c.Top);
                l.X2 = x(c.Left + c.Width);
                l.Y2 = y(y_ + c.Top + c.Height);
                l.Width = c.BorderWidth * scale_;
                l.Color = c.ForeColor;
                l.Kind = c.Kind == ReportControlKind::Box ? 1 : 0;
                l.Page = pageNumber_;
                lists_.LineItems.append(l);
                break;
            }
            case ReportControlKind::Label: {
                QString text = p.caption;
                if (p.pageNumber)
                    text.replace(QLatin1String("%p"), QString::number(pageNumber_));
                addText(p, text, false);
                break;
            }
            case ReportControlKind::TextBox: {
                if (p.field < 0) {
                    addText(p, QString(), false);
                    break;
                }
                bool number = false;
                const QString text = valueText(valueOf(p, row), *p.format, &number);
                addText(p, text, number);
                break;
            }
            case ReportControlKind::Function: {
                bool number = true;
                const QString text = p.field < 0 ? QString() : valueText(sumOf(p, groupSection), *p.format, &number);
                // Passes true whatever valueText() reported, so a sum is never cut.
                addText(p, text, true);
                break;
            }
            }
        }
        // Only the section's height moves the position; a control reaching below it does not push
        // the next section down.
        y_ += s.section->Height;
    }

    void addText(const Placed& p, const QString& text, bool number)
    {
        const ReportControl& c = *p.control;
        const QString shown = TrimBlanks(text);
        // Blank texts leave no record at all.
        if (shown.isEmpty())
            return;
        PreviewTextItem t = p.prototype;
        t.Text = number ? shown : fitted(p, shown);
        t.X = x(c.Left);
        t.Y = y(y_ + c.Top);
        t.Width = c.Width * scale_;
        t.Height = c.Height * scale_;
        // The prototype keeps the design size for measuring; only the record gets the scaled size.
        t.FontSize = float(c.Font.Size * scale_);
        t.Page = pageNumber_;
        lists_.TextItems.append(t);
    }

    // An upper bound of the width of a text of printable ASCII characters: the sum of their
    // own advances (kerning only narrows pairs); nullopt for other texts.
    std::optional<double> asciiBound(const Placed& p, const QString& text, double limit) const
    {
        std::vector<double>& ascii = p.advances->ascii;
        if (!p.advances->measured) {
            p.advances->measured = true;
            for (char16_t c = 0x20; c <= 0x7E; ++c) {
                const auto w = measurer_.textWidth(QString(QChar(c)), p.prototype);
                if (!w) {
                    ascii.clear();
                    break;
                }
                ascii.push_back(*w);
            }
        }
        // No usable advances, so the caller must measure the text as a whole.
        if (ascii.empty())
            return std::nullopt;
        double sum = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u > 0x7E)
                return std::nullopt;
            sum += ascii[u - 0x20];
            // Passing the limit does not prove that the text is too wide, only that this quick
            // test cannot settle it.
            if (sum > limit)
                return std::nullopt;
        }
        return sum;
    }

    // The longest start of text that fits the control's width at the design's size.
    QString fitted(const Placed& p, const QString& text) const
    {
        // Width and font are both unscaled here, so a text is cut at the same character whatever
        // the page scale.
        const double width = p.control->Width;
        // Most texts fit with room to spare: those need no shaping.
        if (asciiBound(p, text, 0.98 * width))
            return text;
        auto known = p.widths->constFind(text);
        std::optional<double> full;
        if (known != p.widths->constEnd()) {
            full = *known;
        } else {
            full = measurer_.textWidth(text, p.prototype);
            // The cap bounds the memory for columns of mostly different texts; further ones are
            // measured each time.
            if (full && p.widths->size() < 4096)
                p.widths->insert(text, *full);
        }
        // A text that cannot be measured is kept whole rather than cut by guesswork.
        if (!full || *full <= width)
            return text;
        int lo = 0;
        int hi = int(text.size()) - 1; // the longest start known not to fit is text itself
        while (lo < hi) {
            // Rounds up so that the range always shrinks: with lo 5 and hi 6, rounding down would
            // try 5 forever. For ten characters of which six fit, the tries are 5, 7 and 6, ending
            // with lo at 6.
            const int mid = (lo + hi + 1) / 2;
            const auto w = measurer_.textWidth(TrimBlanks(text.left(mid)), p.prototype);
            if (w && *w <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        return TrimBlanks(text.left(lo));
    }

    // These three are references, so the caller's objects must live as long as the layout.
    const ReportDataSource& data_;
    const ReportPageSetup& page_;
    const TextMeasurer& measurer_;
    bool grouped_ = false;
    PlacedSection reportHeader_, pageHeader_, groupHeader_, detail_, groupFooter_, pageFooter_, reportFooter_;
    double scale_ = 1;
    double bodyHeight_ = 0;
    double bodyTop_ = 0;
    // Top of the next section, in design twips below the upper margin.
    double y_ = 0;
    long pageNumber_ = 0;
    int group_ = -1;
    PreviewLists lists_;
};

} // namespace

QString ReportValueText(const QVariant& value, const QString& format, bool* number)
{
    bool isNumber = false;
    // Prepares the format anew on each call, so nothing is cached between calls as it is during a
    // layout.
    const QString text = valueText(value, PreparedFormat(format), &isNumber);
    if (number)
        *number = isNumber;
    return text;
}

ReportPages LayOutReport(const ReportDesign& design, const ReportDataSource& data, const ReportPageSetup& page,
                         const TextMeasurer& measurer, const QDate& printDate)
{
    // Checked first because the Layout constructor already asks the rows for their columns.
    if (!data.rows)
        throw AppError(91, QStringLiteral("The report %1 has no data source.").arg(design.Name));
    ReportPages pages = Layout(design, data, page, measurer, printDate).run();
    pages.title = design.Caption.trimmed().isEmpty() ? QStringLiteral("Report") : design.Caption.trimmed();
    return pages;
}
