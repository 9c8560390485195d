#pragma once
// How a locale writes numbers: decimal sign, group sign and group sizes (Indian 3;2 groups, the
// leading digits a group sign needs), digits, minus and plus with their direction marks, the
// exponent. The display formats write by it and the reader of typed and stored numbers reads by
// it, so what one writes the other reads as the number written.
// Does not: percent, currency, or number systems that are not positional decimal digits.
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

class QLocale;

class LocaleNumberForm {
public:
    // The form of a locale (its number options included), made once per locale and kept.
    static std::shared_ptr<const LocaleNumberForm> of(const QLocale& locale);
    // The plain form that files and the program's stored texts use: "." decimal, no group sign,
    // ASCII digits, "-" and "+", "e" exponent.
    static std::shared_ptr<const LocaleNumberForm> plain();

    // The number a text gives in this form; nullopt for a text the form does not write. Blanks
    // round and direction marks are dropped; digits are the locale's or ASCII ones; a group
    // sign only between groups of the locale's sizes, and where the group sign is a blank any
    // blank a keyboard or program writes (U+0020, U+00A0, U+202F, U+2009), where it is an
    // apostrophe both U+0027 and U+2019. A locale with digits of its own also takes its
    // language's Latin digits with "." and "," ("1,234.5" under ar_EG).
    std::optional<double> read(QStringView text) const;

    // Appends a number given as ASCII digits (integer part without leading zeros but at
    // least one digit, fraction part) in this form: the minus, groups when asked and the
    // integer part is long enough for the locale to group it, the locale's digits.
    void write(QString& out, bool negative, const char* integer, int integerSize, const char* fraction,
               int fractionSize, bool grouping) const;
    // The same for a value, with as many decimals as given (rounded as QString::number does);
    // the advice to a person and examples use it.
    QString text(double value, int decimals, bool grouping = false) const;
    // The value without group signs and with as few decimals as give it back (15 digits at
    // most): how a number kept in the plain form is shown to be typed over.
    QString shortest(double value) const;
    // The decimals shortest() writes.
    static int shortestDecimals(double value);

    // Whether c is taken as this form's group sign (the blanks and apostrophes above).
    bool isGroupSign(QChar c) const;

    QString decimal;           // "," under de_DE
    QString group;             // "." under de_DE; empty when the locale writes none
    int primaryGroup = 3;      // digits of the group next to the decimal sign
    int secondaryGroup = 3;    // of each group above it: 2 in India ("1,00,000")
    int minimumGrouping = 1;   // leading digits a first group sign needs: 2 in Spain ("1234", "12.345")
    char32_t zero = U'0';      // the locale's digit zero; the other nine follow it
    QString minus;             // as the locale writes it, direction marks included
    QString plus;
    QString exponential;       // "E" in most locales
    bool readsGroups = true;   // false where the locale's options reject group signs

private:
    std::optional<double> readOnce(QStringView text, bool latin) const;
    QString minusCore_, plusCore_; // without direction marks
    enum class GroupKind { Other, Blank, Apostrophe } groupKind_ = GroupKind::Other;
    bool ownDigits_ = false;
    friend struct LocaleNumberFormMaker;
};
