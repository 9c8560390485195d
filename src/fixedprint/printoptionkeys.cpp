/*
 * Sorts the printable kinds into three families and gives, for each family, the meanings and
 * defaults of its numbered captions, switches and font groups. Two sets of defaults stand side by
 * side, one for the options dialog and one for the printed layouts, and they differ on purpose of
 * use: the same missing key can yield another text or font size in each. LayoutOptions is the
 * layouts' way in: it opens the settings section named after the kind and hands the layout default
 * along with each caption and font it reads. SetFontKeys is the one function here that changes a
 * section.
 */
#include "printoptionkeys.h"

#include "core/base/programfolder.h"

#include <QHash>

namespace {

// One caption number of a family and what it stands for. The text is a string literal, so nothing
// has to own or free it.
struct Caption {
    int index;
    const char* meaning;
};

// A number has a meaning only within its family: 17 is the total here and on payments, but the
// comment text on statements. Numbers 1, 16, 36 and 37 have no layout default, so
// LayoutCaptionDefault returns nullopt for them.
const QList<Caption>& documentCaptions()
{
    static const QList<Caption> c = {
        {0, "the party block of purchase orders and receipts"},
        {1, "the document number on the windows"},
        {2, "salesperson"},
        {3, "document date"},
        {4, "payment terms"},
        {5, "ship-to block"},
        {6, "title; the kind word of the continuation-page header"},
        {9, "reference"},
        {11, "discount percent"},
        {12, "discount amount"},
        {13, "subtotal"},
        {14, "shipping charge"},
        {15, "rate of tax 1"},
        {16, "the tax 1 amount on the windows"},
        {17, "total"},
        {18, "balance due"},
        {19, "paid amount"},
        {20, "comments caption"},
        {23, "tax 2 amount"},
        {24, "rate of tax 2"},
        {25, "receipts: date received"},
        {26, "receipts: purchase order number; purchase orders: expected date"},
        {30, "column heading: item code"},
        {31, "column heading: description"},
        {32, "column heading: tax; the caption of the tax 1 line of the totals"},
        {33, "column heading: quantity"},
        {34, "column heading: unit price"},
        {35, "column heading: extension"},
        {36, "the serial-number column of the windows"},
        {37, "the hidden sample field of the detail font"},
    };
    return c;
}

// Numbers 1 and 37 have no layout default.
const QList<Caption>& paymentCaptions()
{
    static const QList<Caption> c = {
        {0, "party"},
        {1, "payment number in the dialog"},
        {2, "date paid"},
        {3, "date"},
        {4, "kind of payment"},
        {6, "title; the kind word of the continuation-page header"},
        {9, "reference"},
        {17, "total (footer)"},
        {18, "paid amount (header)"},
        {19, "deposit (footer)"},
        {20, "comments caption"},
        {30, "column heading: document"},
        {31, "column heading: number"},
        {32, "column heading: date"},
        {33, "column heading: balance due"},
        {34, "column heading: applied amount"},
        {35, "column heading: notes"},
        {37, "the hidden sample field of the detail font"},
    };
    return c;
}

// Numbers 9, 20 to 25 and 37 have no layout default; for 20 to 25 only DialogCaptionDefault
// supplies a text.
const QList<Caption>& statementCaptions()
{
    static const QList<Caption> c = {
        {0, "start of the period"},
        {1, "end of the period"},
        {2, "opening balance"},
        {3, "closing balance"},
        {4, "the party word"},
        {6, "title"},
        {9, "a hidden field"},
        {17, "the statement's comment text at the foot"},
        {20, "payment column: date"},
        {21, "payment column: payment number"},
        {22, "payment column: comment"},
        {23, "payment column: total"},
        {24, "payment column: amount applied"},
        {25, "payment column: deposit"},
        {30, "column heading: date"},
        {31, "column heading: invoice number"},
        {32, "column heading: comment"},
        {33, "column heading: total"},
        {34, "column heading: paid amount"},
        {35, "column heading: balance"},
        {37, "the hidden sample field of the detail font"},
    };
    return c;
}

const QList<Caption>& captionsOf(PrintOptionFamily family)
{
    // Static because a reference is returned; an ordinary local would be gone before the caller
    // could loop over it.
    static const QList<Caption> none;
    switch (family) {
    case PrintOptionFamily::Document: return documentCaptions();
    case PrintOptionFamily::Payment: return paymentCaptions();
    case PrintOptionFamily::Statement: return statementCaptions();
    default: return none;
    }
}

// Switch meanings, indexed 0..14, per family ("" unused).
const char* const documentSwitches[15] = {
    "item-code column", "tax column", "extension column", "paid-amount line of the totals",
    "balance-due line of the totals", "No Column dividers", "No Row dividers", "the logo",
    "the tax 2 lines of the totals", "total line", "Use comment", "", "", "the tax 1 lines of the totals",
    "shipping line"};
// The position in the array is the switch number, so an entry can't be removed without shifting
// the ones after it. The payment layout drops the item named here when its switch is on; the logo,
// for one, is printed while switch 7 reads zero.
const char* const paymentSwitches[15] = {
    "document and number columns", "balance-due column", "notes column", "deposit line of the footer",
    "date column", "No Column dividers", "No Row dividers", "the logo", "", "", "", "", "", "", ""};
const char* const statementSwitches[15] = {
    "invoice (receipt) number column", "paid-amount column", "balance column",
    "payment-number column of the payments", "comment column", "No Column dividers", "No Row dividers",
    "the logo", "comment column of the payments", "amount-applied column of the payments",
    "deposit column of the payments", "", "", "", ""};

} // namespace

// The match is exact and case-sensitive: "Payment" is found, "payment" gives None. A kind of
// family None has no captions or switches, and its fonts get the same defaults as those of
// documents and payments.
PrintOptionFamily PrintOptionFamilyOf(const QString& kind)
{
    static const QHash<QString, PrintOptionFamily> families = {
        {"Invoice", PrintOptionFamily::Document},   {"SaleReceipt", PrintOptionFamily::Document},
        {"Order", PrintOptionFamily::Document},     {"Estimate", PrintOptionFamily::Document},
        {"WorkOrder", PrintOptionFamily::Document}, {"Transfer", PrintOptionFamily::Document},
        {"Receiver", PrintOptionFamily::Document},  {"POrder", PrintOptionFamily::Document},
        {"Payment", PrintOptionFamily::Payment},    {"PaymentVen", PrintOptionFamily::Payment},
        {"Customer", PrintOptionFamily::Statement}, {"Vendor", PrintOptionFamily::Statement},
    };
    return families.value(kind, PrintOptionFamily::None);
}

// The reverse of the table in PrintOptionFamilyOf. A new kind has to be entered in both, or its
// section and its family will disagree.
QStringList PrintOptionSections(PrintOptionFamily family)
{
    switch (family) {
    case PrintOptionFamily::Document:
        return {"Invoice", "SaleReceipt", "Order", "Estimate", "WorkOrder", "Transfer", "Receiver", "POrder"};
    case PrintOptionFamily::Payment: return {"Payment", "PaymentVen"};
    case PrintOptionFamily::Statement: return {"Customer", "Vendor"};
    default: return {};
    }
}

// The numbers come in table order, which is ascending in all three tables.
QList<int> CaptionIndices(PrintOptionFamily family)
{
    QList<int> out;
    for (const Caption& c : captionsOf(family))
        out << c.index;
    return out;
}

QString CaptionMeaning(PrintOptionFamily family, int index)
{
    for (const Caption& c : captionsOf(family))
        if (c.index == index)
            return QString::fromLatin1(c.meaning);
    return {};
}

// Outside the statement family the dialog has just one real default, the kind itself as title;
// other captions get a single blank. So for "Payment" caption 9 is " " here, while
// LayoutCaptionDefault gives "Reference:". For statements a number without a case gives an empty
// string, not a blank.
QString DialogCaptionDefault(const QString& kind, int index)
{
    const PrintOptionFamily family = PrintOptionFamilyOf(kind);
    if (family != PrintOptionFamily::Statement)
        return index == 6 ? kind : QStringLiteral(" ");
    const bool vendor = kind == QLatin1String("Vendor");
    switch (index) {
    case 0: return QStringLiteral("Date from:");
    case 1: return QStringLiteral("to:");
    case 2: return QStringLiteral("Begining balance:");
    case 3: return QStringLiteral("Current balance:");
    case 4: return kind;
    case 6: return QStringLiteral("Statement");
    case 20: return QStringLiteral("Date");
    case 21: return QStringLiteral("Payment #");
    case 22: return QStringLiteral("Comment");
    case 23: return QStringLiteral("Total");
    case 24: return QStringLiteral("Applay Paid");
    case 25: return QStringLiteral("Deposit");
    case 30: return QStringLiteral("Date");
    case 31: return vendor ? QStringLiteral("Receive #") : QStringLiteral("Invoice #");
    case 32: return QStringLiteral("Comment");
    case 33: return QStringLiteral("Total");
    case 34: return vendor ? QStringLiteral("Applay Paid") : QStringLiteral("Paid Amount");
    case 35: return vendor ? QStringLiteral("Credit") : QStringLiteral("Balance Due");
    default: return QString();
    }
}

// nullopt says that the number has no default, which differs from a default that is blank, such as
// " " for caption 17 of statements. continuationPage changes the result only for captions 6 and 31
// of statements. Captions that depend on the kind or the page are settled before the table lookup,
// because the static tables are shared by all kinds of a family.
std::optional<QString> LayoutCaptionDefault(const QString& kind, int index, bool continuationPage)
{
    switch (PrintOptionFamilyOf(kind)) {
    case PrintOptionFamily::Document: {
        static const QHash<int, QString> d = {
            {0, "Vendor:"},        {2, "Salesperson:"}, {3, "Date:"},          {4, "Payment Terms:"},
            {5, "Ship to:"},       {9, "Reference:"},   {11, "Discount %:"},   {12, "Discount:"},
            {13, "Sub Total:"},    {14, "Shipping:"},   {15, "Tax Rate %:"},   {17, "Total:"},
            {18, "Balance Due:"},  {19, "Paid Amount:"}, {20, "Comments:"},    {23, "Tax2:"},
            {24, "Tax2 Rate %:"},  {25, "Date Received:"}, {30, "Product Code:"}, {31, "Description:"},
            {32, "Tax:"},          {33, "Quantity:"},   {34, "Price:"},        {35, "Extention:"},
        };
        if (index == 6)
            return kind;
        // One number with two uses: purchase orders print a date caption, the other document kinds
        // the number of a purchase order.
        if (index == 26)
            return kind == QLatin1String("POrder") ? QStringLiteral("Expected Date:") : QStringLiteral("Purchase Order #:");
        const auto it = d.constFind(index);
        // The explicit optional is required: nullopt and a plain QString have no common type for
        // the conditional operator.
        return it == d.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    case PrintOptionFamily::Payment: {
        static const QHash<int, QString> d = {
            {0, "Customer:"},      {2, "Date Paid:"},  {3, "Date:"},        {4, "Kind of payment:"},
            {9, "Reference:"},     {17, "Total:"},     {18, "Paid Amount:"}, {19, "Deposit:"},
            {20, "Comments:"},     {30, "Document"},   {31, "Number"},      {32, "Date"},
            {33, "Balance Due"},   {34, "Applied Amount"}, {35, "Notes"},
        };
        if (index == 6)
            return kind;
        const auto it = d.constFind(index);
        return it == d.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    case PrintOptionFamily::Statement: {
        static const QHash<int, QString> d = {
            {0, "Date from:"}, {1, "to:"},      {2, "Begining balance:"}, {3, "Current balance:"},
            {17, " "},         {30, "Date"},    {32, "Comment"},          {33, "Total"},
            {34, "Paid Amount"}, {35, "Balance Due"},
        };
        if (index == 4)
            return kind;
        // A "Customer" statement is titled "Statement" on its first page and "Customer" on the
        // following ones.
        if (index == 6)
            return continuationPage ? kind : QStringLiteral("Statement");
        // The || binds tighter than the ?:, so "Receipt #" is reached only for a kind other than
        // "Customer" on its first page.
        if (index == 31)
            return continuationPage || kind == QLatin1String("Customer") ? QStringLiteral("Invoice #")
                                                                          : QStringLiteral("Receipt #");
        const auto it = d.constFind(index);
        return it == d.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    default: return std::nullopt;
    }
}

// Must stay in step with the meaning arrays: the numbers left out here, 11 and 12 for documents
// for example, are the "" entries there.
QList<int> SwitchIndices(PrintOptionFamily family)
{
    switch (family) {
    case PrintOptionFamily::Document: return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14};
    case PrintOptionFamily::Payment: return {0, 1, 2, 3, 4, 5, 6, 7};
    case PrintOptionFamily::Statement: return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    default: return {};
    }
}

QString SwitchMeaning(PrintOptionFamily family, int index)
{
    // The arrays have exactly 15 entries, so this check has to come before the indexing; -1 and 15
    // both give an empty string.
    if (index < 0 || index > 14)
        return {};
    switch (family) {
    case PrintOptionFamily::Document: return QString::fromLatin1(documentSwitches[index]);
    case PrintOptionFamily::Payment: return QString::fromLatin1(paymentSwitches[index]);
    case PrintOptionFamily::Statement: return QString::fromLatin1(statementSwitches[index]);
    default: return {};
    }
}

// Describes font group k, 1 to 6. Sizes differ between the two uses: group 3 starts at 8 in the
// dialog but at 10 in the layouts, and the title of a statement at 12 in the dialog but at 14 and
// bold in print. Other values of k get size 10 for both and no button or description.
FontGroupInfo FontGroupInfoOf(PrintOptionFamily family, int k)
{
    const bool statement = family == PrintOptionFamily::Statement;
    FontGroupInfo g;
    // Entry 0 is a filler that lets k index the array directly; the range check on the next line
    // keeps other values out.
    static const double dialogSizes[7] = {0, 12, 10, 8, 10, 8, 8};
    g.dialogSize = k >= 1 && k <= 6 ? dialogSizes[k] : 10;
    g.layoutSize = 10;
    switch (k) {
    case 1:
        // In a Qt button text the & marks the letter that works as the keyboard shortcut, here the
        // a.
        g.button = QStringLiteral("C&aption Font");
        g.prints = QStringLiteral("the title");
        g.layoutSize = statement ? 14 : 12;
        g.layoutBold = statement;
        break;
    case 2:
        g.button = QStringLiteral("&Header Font");
        g.prints = statement ? QStringLiteral("header lines (period, balances, party)") : QStringLiteral("header captions and values");
        break;
    case 3:
        g.button = statement ? QStringLiteral("Header I&nvoicel Font") : QStringLiteral("Header D&etail Font");
        g.prints = QStringLiteral("column headings");
        g.layoutBold = statement; // the headings repeated on later pages
        break;
    case 4:
        g.button = statement ? QStringLiteral("Co&mments Font") : QStringLiteral("&Footer Font");
        g.prints = statement ? QStringLiteral("the statement comment text at the foot") : QStringLiteral("the footer and totals");
        break;
    case 5:
        g.button = statement ? QStringLiteral("&Payment Font") : QStringLiteral("Co&mments Font");
        g.prints = statement ? QStringLiteral("the payment columns") : QStringLiteral("the comment text");
        break;
    case 6:
        g.button = statement ? QStringLiteral("&Invoice Font") : QStringLiteral("&Detail Font");
        g.prints = QStringLiteral("the lines");
        break;
    default: break;
    }
    return g;
}

// Builds the key for both reading and writing: group 3 with "Size" gives "Font3Size".
QString FontKey(int k, const QString& part) { return QStringLiteral("Font") + QString::number(k) + part; }

namespace {

// Only size and weight have defaults that vary by group and use, so the callers pass them in. The
// rest falls back to Arial, no italic, underline or strikeout, colour 0 and charset 0.
PrintOptionFont readFont(const PrintOptionSection& s, int k, double size, bool bold)
{
    PrintOptionFont f;
    f.name = s.text(FontKey(k, QStringLiteral("Name")), QStringLiteral("Arial"));
    f.size = s.number(FontKey(k, QStringLiteral("Size")), size);
    f.bold = s.boolean(FontKey(k, QStringLiteral("Bold")), bold);
    f.italic = s.boolean(FontKey(k, QStringLiteral("Italic")), false);
    f.underline = s.boolean(FontKey(k, QStringLiteral("Underline")), false);
    f.strikethru = s.boolean(FontKey(k, QStringLiteral("Strikethru")), false);
    // Colours are stored as signed 32-bit numbers; only the low 32 bits count.
    f.color = long(quint32(s.wholeNumber(FontKey(k, QStringLiteral("Color")), 0)));
    f.charset = s.wholeNumber(FontKey(k, QStringLiteral("Charset")), 0);
    return f;
}

} // namespace

// The section's own name is taken as the kind, which picks the family. The weight defaults to not
// bold for all groups, unlike in ReadLayoutFont, where a statement's title and column headings
// start bold.
PrintOptionFont ReadDialogFont(const PrintOptionSection& section, int k)
{
    const FontGroupInfo g = FontGroupInfoOf(PrintOptionFamilyOf(section.section()), k);
    return readFont(section, k, g.dialogSize, false);
}

PrintOptionFont ReadLayoutFont(const PrintOptionSection& section, int k)
{
    const FontGroupInfo g = FontGroupInfoOf(PrintOptionFamilyOf(section.section()), k);
    return readFont(section, k, g.layoutSize, g.layoutBold);
}

// Writes the keys that readFont reads; a font property added to one needs its counterpart in the
// other.
void SetFontKeys(PrintOptionSection& section, int k, const PrintOptionFont& font, bool withCharset)
{
    section.setBoolean(FontKey(k, QStringLiteral("Bold")), font.bold);
    section.setText(FontKey(k, QStringLiteral("Name")), font.name);
    section.setNumber(FontKey(k, QStringLiteral("Size")), font.size);
    section.setBoolean(FontKey(k, QStringLiteral("Italic")), font.italic);
    section.setBoolean(FontKey(k, QStringLiteral("Strikethru")), font.strikethru);
    section.setBoolean(FontKey(k, QStringLiteral("Underline")), font.underline);
    // Narrowed to 32 bits and made signed before it is stored: 2147483653 goes in as -2147483643.
    // readFont turns that back into the same 32 bits, so a colour survives the round trip.
    section.setWholeNumber(FontKey(k, QStringLiteral("Color")), long(qint32(quint32(font.color))));
    // Without the flag the charset already in the section stays as it is, even if font.charset
    // differs.
    if (withCharset)
        section.setWholeNumber(FontKey(k, QStringLiteral("Charset")), font.charset);
}

QStringList TaxDefaultKeys()
{
    return {"TaxRate", "TaxRate2", "CalcTax", "CalcTax2", "TaxShipping", "TaxShipping2"};
}

// The logo is one setting of the "InventoryMain" section, shared by all kinds, and not part of a
// kind's own section. Trimming serves only the test for blankness: a path that holds anything else
// is returned exactly as stored, with no check that the file exists.
QString LogoPath(const QString& path)
{
    const PrintOptionSection main(QStringLiteral("InventoryMain"), path);
    const QString stored = main.rawText(QStringLiteral("Logo"));
    return stored.trimmed().isEmpty() ? ProgramPath(QStringLiteral("LOGO.WMF")) : stored;
}

// The kind serves both as section name and as key to the defaults. An unknown kind still gets a
// section, but no default captions.
LayoutOptions::LayoutOptions(const QString& kind, const QString& path)
    : kind_(kind), family_(PrintOptionFamilyOf(kind)), section_(kind, path)
{
}

// A number without a default hands an empty string to label().
QString LayoutOptions::caption(int index, bool continuationPage) const
{
    return section_.label(index, LayoutCaptionDefault(kind_, index, continuationPage).value_or(QString()));
}

// Callers need a real QString here: with a bare string literal C++ prefers the conversion from
// pointer to bool and would pick the overload above.
QString LayoutOptions::caption(int index, const QString& defaultValue) const { return section_.label(index, defaultValue); }

// Reads the key as a boolean, with false as the default.
bool LayoutOptions::isSet(int index) const { return section_.isSet(PrintOptionSection::checkKey(index), false); }

// Reads the same key as a number, with 0 as the default, so an absent switch counts as zero and
// the item it controls is printed. The layouts use this form where zero means that something is
// drawn, such as the logo or the dividers.
bool LayoutOptions::readsZero(int index) const { return section_.number(PrintOptionSection::checkKey(index), 0) == 0; }

PrintOptionFont LayoutOptions::font(int k) const { return ReadLayoutFont(section_, k); }
