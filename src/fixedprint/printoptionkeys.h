#pragma once
// What the keys of the print-option sections mean in each family of kinds, and the defaults
// each reader applies when a key is absent: the documents ("Invoice", "Order", "Receiver", ...),
// the payments ("Payment", "PaymentVen") and the statements ("Customer", "Vendor"). Two readers
// differ: the print-options dialogs show (and then store) their own defaults, the fixed layouts
// print with theirs. A value that does not convert (a hand-edited size, colour, switch or
// Boolean) reads as that key's default, through PrintOptionSection.
// Does not: read keys of the document windows that live in the same sections (template option,
// template file), or cache anything: each call reads the section as given.
#include "printoptionsection.h"

#include <QList>
#include <QString>
#include <optional>

enum class PrintOptionFamily { None, Document, Payment, Statement };

// The family of a section (kind): None for any other name.
PrintOptionFamily PrintOptionFamilyOf(const QString& kind);
// The sections of a family, in the order the dialogs list them.
QStringList PrintOptionSections(PrintOptionFamily family);

// ---- captions Label<n>

// The caption indices a family keeps, ascending.
QList<int> CaptionIndices(PrintOptionFamily family);
// What caption n names in the family ("" for an index it does not keep).
QString CaptionMeaning(PrintOptionFamily family, int index);
// The text the print-options dialog shows for an absent Label<n> of the kind.
QString DialogCaptionDefault(const QString& kind, int index);
// The text a fixed layout prints for an absent Label<n> of the kind; nullopt when no layout
// prints the caption. continuationPage: on a continuation page (statement number heading).
std::optional<QString> LayoutCaptionDefault(const QString& kind, int index, bool continuationPage = false);

// ---- switches Check<n>: set ("1") leaves the part out, except Check7's logo rule is the same

// The switch indices a family uses, ascending (11 and 12 are used by none).
QList<int> SwitchIndices(PrintOptionFamily family);
// What switch n leaves out in the family ("" when unused).
QString SwitchMeaning(PrintOptionFamily family, int index);

// ---- font groups Font<k>...: k from 1 to 6

struct PrintOptionFont {
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    long color = 0;   // 0x00BBGGRR, or a system colour
    long charset = 0; // kept by the document family only; no drawing uses it
};

struct FontGroupInfo {
    QString button;   // the dialog's button caption
    QString prints;   // what the group prints in the family
    double dialogSize = 10;
    double layoutSize = 10;
    bool layoutBold = false; // the layout's default for an absent Font<k>Bold
};
FontGroupInfo FontGroupInfoOf(PrintOptionFamily family, int k);

// "Font3Size", "Font1Strikethru", ...; part is "Name", "Size", "Bold", "Italic", "Underline",
// "Strikethru", "Color" or "Charset".
QString FontKey(int k, const QString& part);
// Group k as the dialogs read it (their sizes, every Boolean "False"), or as the layouts do.
PrintOptionFont ReadDialogFont(const PrintOptionSection& section, int k);
PrintOptionFont ReadLayoutFont(const PrintOptionSection& section, int k);
// Sets the keys of group k for the next save, in the order Bold, Name, Size, Italic, Strikethru,
// Underline, Color, Charset; the character set only withCharset.
void SetFontKeys(PrintOptionSection& section, int k, const PrintOptionFont& font, bool withCharset);

// ---- tax defaults of new documents and the logo

// "TaxRate", "TaxRate2", "CalcTax", "CalcTax2", "TaxShipping", "TaxShipping2".
QStringList TaxDefaultKeys();
// The logo picture's path: key Logo of section "InventoryMain" as stored, else LOGO.WMF in the
// program folder. path: the settings file (empty: the main one).
QString LogoPath(const QString& path = QString());

// A kind's section as the fixed layouts read it: captions and fonts with the layout defaults.
class LayoutOptions {
public:
    explicit LayoutOptions(const QString& kind, const QString& path = QString());
    const QString& kind() const { return kind_; }
    PrintOptionFamily family() const { return family_; }
    const PrintOptionSection& section() const { return section_; }

    // Label<n> as stored, else the layout default ("" for one no layout prints).
    QString caption(int index, bool continuationPage = false) const;
    // Label<n> as stored, else the given default.
    QString caption(int index, const QString& defaultValue) const;
    // Check<n> reads 1 (absent or not a number: clear).
    bool isSet(int index) const;
    // Check<n> reads 0 (absent or not a number: it does); "2" is neither set nor zero.
    bool readsZero(int index) const;
    PrintOptionFont font(int k) const;

private:
    QString kind_;
    PrintOptionFamily family_;
    PrintOptionSection section_;
};
