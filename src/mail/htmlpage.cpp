/*
 * Builds the text pieces from which the HTML pages are put together: the frame, a seven-column
 * table, rule rows, the company block, and values turned into text. HtmlSection reads a kind's
 * font settings once in its constructor and keeps ready opening and closing markup, which font()
 * and appendFont() put around the escaped text. The table pieces have to fit together: the width
 * row has seven cells, the rule rows span seven columns by default, and the rows of the company
 * block are laid out for the same seven. Nothing here writes a file; the page must later be
 * encoded in the code page given to HtmlPageStart.
 */
#include "htmlpage.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/roundhalfeven.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/data/recordsetfields.h"
#include "fixedprint/printoptionkeys.h"

#include <QHash>
#include <algorithm>

namespace {

const QString crlf = QStringLiteral("\r\n");

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

} // namespace

int ColumnSwitch(const QString& columnCode)
{
    // Codes of different tables share one switch, as TAX and PAIDAMOUNT both give 1, so a code has
    // a meaning only together with the section it is looked up in.
    static const QHash<QString, int> switches{
        {QStringLiteral("LOGO"), 7},       {QStringLiteral("TAX"), 1},        {QStringLiteral("TAX1"), 13},
        {QStringLiteral("TAX2"), 8},       {QStringLiteral("EXT"), 2},        {QStringLiteral("CODE"), 0},
        {QStringLiteral("SHIP"), 14},      {QStringLiteral("PAID"), 3},       {QStringLiteral("BALANCE"), 4},
        {QStringLiteral("TOTAL"), 9},      {QStringLiteral("INV#"), 0},       {QStringLiteral("PAY#"), 3},
        {QStringLiteral("PAIDAMOUNT"), 1}, {QStringLiteral("BALANCEDUE"), 2}, {QStringLiteral("COMMENT"), 4},
        {QStringLiteral("COMMENTR"), 8},   {QStringLiteral("APPLAY"), 9},     {QStringLiteral("DEPOSIT"), 10},
    };
    // The keys are stored in capitals, hence the trimming and upper case first: " tax1 " finds 13,
    // while an unknown or empty code falls to 1.
    return switches.value(columnCode.trimmed().toUpper(), 1);
}

namespace {

// Appends text with & < > " as entities.
void AppendEscaped(QString& out, const QString& text)
{
    // The text is copied in runs, with from at the first character not yet written: "R&D" goes out
    // as "R", the entity and "D". Because only the source is scanned, the ampersands of the
    // entities are not escaped a second time.
    const QChar* from = text.constData();
    const QChar* const end = from + text.size();
    for (const QChar* c = from; c < end; ++c) {
        const char16_t u = c->unicode();
        if (u != '&' && u != '<' && u != '>' && u != '"')
            continue;
        out.append(from, c - from);
        out += u == '&' ? QLatin1String("&amp;") : u == '<' ? QLatin1String("&lt;") : u == '>' ? QLatin1String("&gt;")
                                                                                                : QLatin1String("&quot;");
        from = c + 1;
    }
    // The tail after the last special character, which is the whole text when there was none.
    out.append(from, end - from);
}

} // namespace

QString HtmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    AppendEscaped(out, text);
    return out;
}

HtmlSection::HtmlSection(const QString& kind, const QString& path) : kind_(kind), section_(kind, path)
{
    // Slots 1 to 6 are filled; slot 0 stays empty so that a font number can index the array
    // directly.
    for (int n = 1; n <= 6; ++n) {
        const auto key = [n](const char* part) { return FontKey(n, QString::fromLatin1(part)); };
        const QString face = section_.text(key("Name"), QStringLiteral("Arial"));
        // The default 12 gives 12 * 0.3 = 3.6 and so size 4; 15 gives 4.5, which goes to the even
        // 4.
        const long size = long(RoundHalfEven(ValText(section_.text(key("Size"), QStringLiteral("12"))) * 0.3, 0));
        const bool bold = section_.boolean(key("Bold"), false);
        const bool italic = section_.boolean(key("Italic"), false);
        const bool underline = section_.boolean(key("Underline"), false);
        const bool strike = section_.boolean(key("Strikethru"), false);
        Markup& m = fonts_[n];
        if (bold)
            m.open += QLatin1String("<B>");
        if (italic)
            m.open += QLatin1String("<I>");
        if (underline)
            m.open += QLatin1String("<U>");
        if (strike)
            m.open += QLatin1String("<S>");
        // The face comes from the settings and stands inside a quoted attribute, so it is escaped
        // too; a quote in it would otherwise end the attribute.
        m.open += QStringLiteral("<FONT FACE=\"") + HtmlEscaped(face) + QStringLiteral("\" SIZE=") +
                  (size >= 0 ? QLatin1String(" ") : QLatin1String("")) + QString::number(size) + QLatin1Char('>');
        // Closed in the reverse of the opening order so that the tags nest: bold is opened first
        // and closed last.
        m.close = QStringLiteral("</FONT>");
        if (strike)
            m.close += QLatin1String("</S>");
        if (underline)
            m.close += QLatin1String("</U>");
        if (italic)
            m.close += QLatin1String("</I>");
        if (bold)
            m.close += QLatin1String("</B>");
    }
}

QString HtmlSection::caption(int n, const QString& defaultValue) const
{
    return section_.label(n, defaultValue);
}

bool HtmlSection::isSet(int n) const { return section_.isSet(PrintOptionSection::checkKey(n)); }

double HtmlSection::switchNumber(int n) const { return section_.number(PrintOptionSection::checkKey(n), 0); }

QString HtmlSection::font(int n, const QString& text) const
{
    const Markup& m = fonts_[std::clamp(n, 1, 6)];
    QString out;
    // Room for the markup and the text plus 8 characters, so a text whose entities add no more
    // than that is appended without the string growing.
    out.reserve(m.open.size() + text.size() + 8 + m.close.size());
    appendFont(out, n, text);
    return out;
}

void HtmlSection::appendFont(QString& out, int n, const QString& text) const
{
    // A number outside 1 to 6 takes the nearest font, 0 becoming 1 and 9 becoming 6, so the empty
    // slot 0 is not reached.
    const Markup& m = fonts_[std::clamp(n, 1, 6)];
    out += m.open;
    AppendEscaped(out, text);
    out += m.close;
}

// Prepares all six fonts of the section for this single text. For many texts of one kind, keep one
// HtmlSection and call its font().
QString LabelFontHtml(const QString& text, int fontNumber, const QString& section)
{
    return HtmlSection(section).font(fontNumber, text);
}

bool IsColumnHidden(const QString& section, const QString& columnCode)
{
    return PrintOptionSection(section).isSet(PrintOptionSection::checkKey(ColumnSwitch(columnCode)));
}

// The number has to be that of the page the bytes are written in, or a browser shows the
// characters above 127 wrongly.
QString HtmlPageStart(int codePage)
{
    return QStringLiteral("<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n"
                          "<META content=\"text/html; charset=windows-%1\" http-equiv=Content-Type><body>\r\n")
        .arg(codePage);
}

QString HtmlPageEnd() { return QStringLiteral("</body>\r\n</html>"); }

QString HtmlTableStart(const std::array<int, 7>& w)
{
    const auto th = [](int width) { return QStringLiteral("<TH WIDTH=%1%></TH>").arg(width); };
    return QStringLiteral("<TABLE border=0   WIDTH=100%>\r\n<TR>") + th(w[0]) + th(w[1]) + th(w[2]) + th(w[3]) +
           QStringLiteral("<TH WIDTH=%1%>\r\n</TH>").arg(w[4]) + th(w[5]) + th(w[6]) + QStringLiteral("</TR>\r\n");
}

QString HtmlTableEnd()
{
    // Rule D leaves its row open; the row tag that follows here ends it, as HTML allows.
    return HtmlRuleRow(HtmlRule::D) + QStringLiteral("<TR><TD height=50></TD></TR><TR></TR></TABLE>\r\n");
}

QString HtmlRuleRow(HtmlRule form, int columns)
{
    const QString c = QString::number(columns);
    switch (form) {
    case HtmlRule::A: return QStringLiteral("<TR><TD colspan=%1 nowrap><HR width=100% size=2></TD></TR>\r\n").arg(c);
    case HtmlRule::B: return QStringLiteral("<TR ><TD colspan=%1 nowrap ><HR width=100% size=2></TD></TR>\r\n").arg(c);
    case HtmlRule::C:
        return QStringLiteral("<TR ><TD colspan=%1 nowrap CELLPADDING=0 valign=top ><HR width=100% size=2></TD></TR>\r\n").arg(c);
    case HtmlRule::D:
        return QStringLiteral("<TR ><TD colspan=%1 nowrap CELLPADDING=0 valign=top ><HR width=100% size=2></TD>\r\n").arg(c);
    }
    // Reached only by a value outside the enumeration, since the switch covers its four members.
    return {};
}

QString HtmlValueText(const QVariant& v, bool trimmed)
{
    const QString t = VariantText(NzText(v));
    return trimmed ? TrimBlanks(t) : t;
}

QString HtmlDateText(const QVariant& v) { return VariantText(NzDateText(v)); }

QString HtmlPlainNumber(const QVariant& v)
{
    if (isNull(v))
        return QString();
    const double d = ToDouble(v);
    // Fifteen significant digits hide the binary remainder of a double, so 0.1 + 0.2 shows as 0.3.
    // Very large or small values take the exponent form, put in capitals on the next line: 1e15
    // becomes 1E+15.
    QString s = QString::number(d, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return d >= 0 ? QLatin1Char(' ') + s : s;
}

QString HtmlRateText(const QVariant& v)
{
    if (isNull(v))
        return QString();
    // The number is used as it stands, not multiplied by 100: a stored 7 means 7 percent.
    return FormatNumber(ToDouble(v), QStringLiteral("0.000")) + QStringLiteral(" %");
}

HtmlNumberFormats::HtmlNumberFormats() : amount_(AmountFormat), price_(PriceFormat) {}

QString HtmlNumberFormats::amount(const QVariant& v, bool orZero) const
{
    // Handled ahead of the Null test, so that with orZero a Null shows as a formatted zero and not
    // as an empty cell.
    if (orZero)
        return amount_.format(ToDouble(NzZero(v)));
    if (isNull(v))
        return QString();
    return amount_.format(ToDouble(v));
}

QString HtmlNumberFormats::amount(double v) const { return amount_.format(v); }

QString HtmlNumberFormats::price(const QVariant& v) const
{
    if (isNull(v))
        return QString();
    return price_.format(ToDouble(v));
}

// Cells only, without row tags: a span of three columns plus one. They complete a row whose left
// cell spans three, so the result can be handed to HtmlCompanyBlock as one of its right-hand
// arguments.
QString HtmlCaptionedValue(const HtmlSection& s, const QString& caption, const QString& value)
{
    return QStringLiteral("<TD  colspan=3 valign=center align=right><B>") + s.font(2, caption) +
           QStringLiteral("</B></TD><TD  valign=center align=right>") + s.font(2, value) + QStringLiteral("</TD>");
}

// Six rows of 3 + 3 + 1 columns, then the rule. The three right-hand arguments are inserted as
// markup without escaping, so the caller must already have passed their text through a font.
QString HtmlCompanyBlock(const HtmlSection& s, const Recordset& company, const QString& title, const QString& number,
                         const QString& rightOfAddress3, const QString& rightOfAddress4, const QString& rightOfPhone)
{
    const QString left = QStringLiteral("<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>");
    const auto address = [&](const char* column) {
        return s.font(2, HtmlValueText(FieldOf(company, QString::fromLatin1(column)), true));
    };
    QString out = QStringLiteral("<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP><B>") +
                  s.font(2, HtmlValueText(FieldOf(company, QStringLiteral("CompanyName")))) + QStringLiteral("</B></TD>") + crlf +
                  QStringLiteral("<TD rowspan=3 colspan=3 valign=center align=right>") + s.font(1, title) +
                  QStringLiteral("</TD><TD rowspan=3 valign=center align=right>") + s.font(1, number) +
                  QStringLiteral("</TD></TR>") + crlf;
    // This row and the next have a left cell only, because the title and number cells reach down
    // over them. Both are written even when the address line is empty, or that span of three rows
    // would run into the rows below.
    out += left + address("BillingAddress1") + QStringLiteral("</TD></TR>") + crlf;
    out += left + address("BillingAddress2") + QStringLiteral("</TD></TR>") + crlf;
    out += left + address("BillingAddress3") + QStringLiteral("</TD>") + crlf + rightOfAddress3 + QStringLiteral("</TR>") + crlf;
    out += left + address("BillingAddress4") + QStringLiteral("</TD>") + crlf + rightOfAddress4 + QStringLiteral("</TR>") + crlf;
    out += left +
           s.font(2, QStringLiteral("Phone:  ") + HtmlValueText(FieldOf(company, QStringLiteral("Phone1")), true)) +
           QStringLiteral("</TD>") + crlf + rightOfPhone + QStringLiteral("</TR>");
    out += HtmlRuleRow(HtmlRule::A);
    return out;
}

QVariant FieldOf(const Recordset& rs, const QString& name)
{
    // Tested before any read because there is no current row at either end. A missing column also
    // gives an empty value, so a misspelt name shows as a blank cell and raises no error.
    if (rs.eof() || rs.bof())
        return QVariant();
    const int at = FieldIndexByName(&rs, name);
    return at < 0 ? QVariant() : rs.value(at);
}

void ThrowRecordNotFound(const QString& kind, long key)
{
    throw AppError(3021, QStringLiteral("%1 %2 was not found.").arg(kind).arg(key));
}
