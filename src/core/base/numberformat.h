#pragma once
// The display formats of prices and amounts, and numbers formatted by them.

#include <QString>
#include <memory>

class LocaleNumberForm;

// The display format of prices or amounts with this many decimals: "###,##0." + that many
// "0", or "###,##0" for none.
QString NumberFormatFor(long decimals);
// Formats a number with a format of the kind "###,##0.000", "#0.00", "#0" in the user's
// locale's number form (LocaleNumberForm: its signs, group sizes and digits): grouping when the
// integer part holds "," and the locale groups a number that long, as many decimals as the
// format's "0" and "#" after ".", trailing "#" decimals dropped when zero; halves rounded
// away from zero. Does not: literal text, sections for negatives, percent or exponents.
QString FormatNumber(double value, const QString& format);

// A format of FormatNumber read once, for formatting many numbers (a grid column): the same
// texts as FormatNumber. The locale's form is taken when it is made, so a change of the default
// locale needs a new one.
class PreparedNumberFormat {
public:
    explicit PreparedNumberFormat(const QString& format = QString());
    QString format(double value) const;
    const QString& text() const { return text_; }

private:
    QString text_;
    bool grouping_ = false;
    int minInt_ = 0;
    int decMax_ = 0;
    int decMin_ = 0;
    std::shared_ptr<const LocaleNumberForm> form_;
};
