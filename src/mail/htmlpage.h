#pragma once
// What the HTML pages of documents, payments and statements share: the page frame, the record
// table with its width row and its rules, the company block, the kind's captions, fonts and
// switches, and how values become text.
//
// Every text that comes from the database or the settings file (captions included) reaches a
// page through a font wrapper, which escapes "&", "<", ">" and '"' in it; the markup the pages
// build themselves is not escaped. A page is one text of CR LF lines without a line end after
// "</html>"; WriteHtmlPage (htmlpagewriter.h) writes it.
// Does not: convert to the page's code page (the writer does), or cache a section across calls.
#include "core/base/numberformat.h"
#include "fixedprint/printoptionsection.h"

#include <QString>
#include <QVariant>
#include <array>
#include <initializer_list>

class Recordset;

// The font markup of a text in font group n (1 caption, 2 header, 3 column headings, 4 footer,
// 5 comments, 6 detail) of the kind's section: "<B><I><U><S>" as switched on, then
// <FONT FACE="face" SIZE= s>, the escaped text, </FONT> and the closing tags. The size is the
// number Font<n>Size starts with (12 when absent, 0 when it starts with none) times 0.3, halves
// to the even neighbour, written with a leading blank when not negative. Reads the settings file
// at each call.
QString LabelFontHtml(const QString& text, int fontNumber, const QString& section);
// Whether the switch a column code maps to ("TAX" Check1, "EXT" Check2, "BALANCEDUE" Check2, ...;
// an unknown code Check1) reads the number 1 in the section. Reads the settings file at each call.
bool IsColumnHidden(const QString& section, const QString& columnCode);
// The Check<n> a column code maps to (code trimmed, any letter case).
int ColumnSwitch(const QString& columnCode);

// "&", "<", ">" and '"' as character references.
QString HtmlEscaped(const QString& text);

// A kind's section read once, for one page: captions, switches and the six fonts.
class HtmlSection {
public:
    // The section named kind of the main settings file, or of the file at path.
    explicit HtmlSection(const QString& kind, const QString& path = QString());

    const QString& kind() const { return kind_; }
    // Label<n> as stored (not trimmed), else the default.
    QString caption(int n, const QString& defaultValue) const;
    // Check<n> reads the number 1.
    bool isSet(int n) const;
    // Check<n> as a number; 0 when absent or no number.
    double switchNumber(int n) const;
    bool isColumnHidden(const QString& columnCode) const { return isSet(ColumnSwitch(columnCode)); }
    // The text in font n (see LabelFontHtml).
    QString font(int n, const QString& text) const;
    // The same appended to out, for the rows of a page that has many.
    void appendFont(QString& out, int n, const QString& text) const;

private:
    struct Markup {
        QString open;
        QString close;
    };
    QString kind_;
    PrintOptionSection section_;
    std::array<Markup, 7> fonts_; // 1 to 6
};

// ---- The frame, the record table and its rules

// "<html>" to the META line that names the code page, which opens the body.
QString HtmlPageStart(int codePage);
// "</body>", CR LF, "</html>".
QString HtmlPageEnd();
// "<TABLE border=0   WIDTH=100%>" and the row of seven empty header cells of these widths.
QString HtmlTableStart(const std::array<int, 7>& widths);
// Rule D, the height-50 row and "</TABLE>", each followed by CR LF.
QString HtmlTableEnd();

// The four rule rows across the columns: A under the company and party blocks, B under the
// terms, C under the column headings, D under the last line (no row end tag). Each ends in CR LF.
enum class HtmlRule { A, B, C, D };
QString HtmlRuleRow(HtmlRule form, int columns = 7);

// ---- Values as text

// The value's text ("" for Null or blank), trimmed of blanks when asked.
QString HtmlValueText(const QVariant& v, bool trimmed = false);
// A date as the system's short date (with the time of day when it has one); "" for Null.
QString HtmlDateText(const QVariant& v);
// A number in its plain form: "." as decimal sign, no grouping, a leading blank when not
// negative (" 3", " 2.5", "-1"); "" for Null.
QString HtmlPlainNumber(const QVariant& v);
// A rate as "0.000" and " %"; "" for Null.
QString HtmlRateText(const QVariant& v);

// Amounts and prices in the program's formats (AmountFormat, PriceFormat when made).
class HtmlNumberFormats {
public:
    HtmlNumberFormats();
    // "" for Null; orZero: a Null or blank value counts 0.
    QString amount(const QVariant& v, bool orZero = false) const;
    QString amount(double v) const;
    QString price(const QVariant& v) const;

private:
    PreparedNumberFormat amount_;
    PreparedNumberFormat price_;
};

// ---- The company block

// The company's rows of a document or payment table (name, address lines, phone, then rule A)
// with the title and number on the right of the first three rows in font 1. rightOfAddress3,
// rightOfAddress4 and rightOfPhone are the right-hand cells of the last three rows as the
// renderer builds them. company: Company's name, address and phone row.
QString HtmlCompanyBlock(const HtmlSection& s, const Recordset& company, const QString& title, const QString& number,
                         const QString& rightOfAddress3, const QString& rightOfAddress4, const QString& rightOfPhone);
// A captioned value on the right of the company block, in font 2.
QString HtmlCaptionedValue(const HtmlSection& s, const QString& caption, const QString& value);

// A field of a row by name ("" / Null when the row lacks the column or stands at its end).
QVariant FieldOf(const Recordset& rs, const QString& name);

// "<kind> <key> was not found." as an AppError.
[[noreturn]] void ThrowRecordNotFound(const QString& kind, long key);
