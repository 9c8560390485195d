// The built-in print templates, one per document and label kind. Each is laid out here as a
// template model and written in the table form, so that it reads back exactly as made.
#include "defaulttemplatetexts.h"

#include "core/base/programfolder.h"
#include "printing/render/modfunctions.h"
#include "printing/render/printtemplate.h"

#include <QHash>
#include <cmath>

namespace {

// Builds the text of a built-in print template on request: the caller names a document or label
// kind, a table picks the matching maker function, and that function lays out the page. Each maker
// creates one Builder with the band sizes, adds labels, fields, frames and lines to its bands, and
// ends with text(), which turns the collected model into the stored form. Helper functions lay the
// parts that several documents share, such as head rules, item heads and footers. Positions count
// from the top left of their own band, so each band is laid out separately.
constexpr TemplateBand H = TemplateBand::Head;
constexpr TemplateBand IH = TemplateBand::ItemHead;
constexpr TemplateBand I = TemplateBand::Item;
constexpr TemplateBand F = TemplateBand::Footer;

// Colours hold blue in the high byte, then green, then red, the reverse of the usual web order.
// Blue is 255 * 65536 = 16711680, Azure adds green 128 * 256 for 16744448, and LightBlue adds red
// 128 to that for 16744576.
constexpr long Black = 0;
constexpr long Blue = 16711680;
constexpr long LightBlue = 16744576;
constexpr long Azure = 16744448;
constexpr long White = 16777215;

// How a text differs from the default: Arial 8, plain, left-aligned, character set 204, on the
// window background.
struct Style {
    // The size also sets the height of the element when the caller gives none, so a larger font
    // makes the box taller as well.
    float size = 8;
    bool bold = false;
    bool italic = false;
    int align = 0;
    int charset = 204;
    // Labels and fields take this as their own background, so text on a coloured or white area
    // needs it set; the frame behind does not pass its colour on.
    long back = WindowBackground;
};
// These go unchanged into the alignment of the element, where 0, the default of Style, is left.
constexpr int Right = 1;
constexpr int Centred = 2;

// Collects the elements of one template. Use one Builder per template: the constructor sets the
// bands, each drawing call appends one element, and text() writes out what has been added so far.
// Argument order differs between the calls: boxes take top before left, frame() takes height
// before width, hline() and dot() take y first, but vline() takes x first.
class Builder {
public:
    // The four heights come in the order head, item head, item, footer, and that order is also the
    // index into the bands of the layout. All bands share one width. An empty kind is accepted,
    // and most documents here pass one.
    Builder(const QString& kind, int width, int head, int itemHead, int item, int footer)
    {
        layout_.hasDocumentRecord = true;
        layout_.documentKind = kind;
        const int heights[] = {head, itemHead, item, footer};
        // Only the item head, index 1, gets a different third value from the other bands.
        for (int b = 0; b < 4; ++b)
            layout_.bands[size_t(b)] = {heights[b], width, b == 1 ? -2147483639L : -2147483634L, QString()};
    }

    // A label with its stored (encoded) text.
    void label(TemplateBand band, int top, int left, int width, const QString& stored, Style s = {}, int height = 0)
    {
        TemplateElement e = text(band, ElementKind::Label, top, left, width, s, height);
        e.text = DecodeLayoutText(stored);
        // Labels carry this fixed format, while field() takes its format from the caller.
        e.format = QStringLiteral("data");
        add(e);
    }

    // The name is only the text of the element; the code says which value is printed. In the
    // templates here the item band uses codes starting with d, our own company b, and the customer
    // or vendor record c, while a codes serve the document or label itself. An empty format leaves
    // the value without a named format. The name is decoded like a caption, the code is not.
    void field(TemplateBand band, int top, int left, int width, const QString& name, const QString& code,
               const QString& format = QString(), Style s = {}, int height = 0)
    {
        TemplateElement e = text(band, ElementKind::Field, top, left, width, s, height);
        e.text = DecodeLayoutText(name);
        e.code = code;
        e.format = format;
        add(e);
    }

    // The position is fixed near the top left corner of the head, so the company name and address
    // in templates with a logo start to the right of 114 + width. Invoice: 114 + 872 = 986, and
    // its name field starts at 1232.
    void logo(int height, int width)
    {
        TemplateElement e = box(H, ElementKind::Image, 114, 114, height, width);
        // The path is worked out each time a template is built and becomes part of its text, so
        // the text depends on where the program folder is.
        e.picturePath = ProgramPath(QStringLiteral("Logo.wmf"));
        add(e);
    }

    // The border width stands before the background in the argument list, so a caller that wants
    // only another background must give the width too.
    void frame(TemplateBand band, int top, int left, int height, int width, long colour, bool rounded,
               int borderWidth = 3, long back = WindowBackground)
    {
        TemplateElement e = box(band, ElementKind::Shape, top, left, height, width);
        e.backColor = back;
        e.borderColor = colour;
        // The shape is 4 for rounded corners and 0 for square ones.
        e.shape = rounded ? 4 : 0;
        e.borderWidth = borderWidth;
        add(e);
    }

    // Lines get a box 100 twips beyond their ends on every side, as the designer draws them (but
    // not beyond the band's top or left edge).
    void hline(TemplateBand band, int y, int x1, int x2, long colour, int width = 2) { line(band, x1, y, x2, y, colour, width); }
    // The width is fixed at 2 here and in dot(); only hline() lets the caller choose it.
    void vline(TemplateBand band, int x, int y1, int y2, long colour = Black) { line(band, x, y1, x, y2, colour, 2); }
    // Both ends coincide, which gives a box of 200 by 200 with the point in its middle. dot(H,
    // 1320, 6259) yields top 1220, left 6159 and both ends at (100, 100). Unlike vline(), it takes
    // y before x.
    void dot(TemplateBand band, int y, int x, long colour = Black) { line(band, x, y, x, y, colour, 2); }

    // The caller fills in the whole element except the kind and the number, which are set here and
    // in add(). Nothing is derived from a Style, so font, colour and height must be given.
    void barcode(TemplateElement e)
    {
        e.kind = ElementKind::Barcode;
        add(e);
    }

    // If the layout cannot be written, the result is an empty string, the same answer
    // DefaultPrintTemplateText gives for an unknown kind. The layout is not changed, so calling it
    // again gives the same text.
    QString text() const { return PrintTemplateText(layout_).value_or(QString()); }

private:
    // Common start of the text, image, shape and line elements. What is not set here or by the
    // caller keeps the default of TemplateElement, and the number stays unset until add().
    TemplateElement box(TemplateBand band, ElementKind kind, int top, int left, int height, int width)
    {
        TemplateElement e;
        e.band = band;
        e.kind = kind;
        e.top = top;
        e.left = left;
        e.height = height;
        e.width = width;
        return e;
    }

    // Shared by labels and fields; the caller still has to set the text and, for a field, the
    // code. It overloads the public text(), which takes no arguments.
    TemplateElement text(TemplateBand band, ElementKind kind, int top, int left, int width, const Style& s, int height)
    {
        // Without a given height the box gets 30 twips per point of font size: 8 gives 240, 10
        // gives 300, 18 gives 540. That is one line with some room, so text meant to wrap needs an
        // explicit height.
        TemplateElement e = box(band, kind, top, left, height ? height : int(std::lround(s.size * 30)), width);
        e.backColor = s.back;
        e.foreColor = 0;
        e.bold = s.bold;
        e.italic = s.italic;
        e.fontName = QStringLiteral("Arial");
        e.fontSize = s.size;
        e.alignment = s.align;
        e.charset = s.charset;
        return e;
    }

    // Works for ends in either order, since the box is taken from the smaller and larger
    // coordinates while x1, y1 and x2, y2 keep the direction they were given in.
    void line(TemplateBand band, int x1, int y1, int x2, int y2, long colour, int width)
    {
        // Near the band's edge the box is cut at 0 and does not start at a negative position. A
        // line at y 100 from x 96 gets top 0 and left max(0, -4) = 0.
        const int top = std::max(0, std::min(y1, y2) - 100), left = std::max(0, std::min(x1, x2) - 100);
        // The size is measured from the corner after that cut, so the far side still reaches 100
        // beyond the end. A vertical line from 12 to 492 has top 0 and height 592, not 680.
        TemplateElement e = box(band, ElementKind::Line, top, left, std::max(y1, y2) + 100 - top,
                                std::max(x1, x2) + 100 - left);
        // The ends are stored relative to the box and not to the band, so they must be computed
        // from the final left and top. For a line from (110, 1250) to (6162, 1250) the box starts
        // at (10, 1150), giving x1 100, x2 6152 and both y 100. With a cut corner the offset is
        // smaller than 100: x 96 stays 96.
        e.x1 = x1 - e.left;
        e.y1 = y1 - e.top;
        e.x2 = x2 - e.left;
        e.y2 = y2 - e.top;
        e.borderStyle = 1;
        e.borderWidth = width;
        e.borderColor = colour;
        add(e);
    }

    void add(TemplateElement e)
    {
        // Numbers run separately for each kind and start at 1, in the order of the drawing calls.
        // Moving a call, or adding one before others of its kind, therefore renumbers the elements
        // after it in the written template.
        e.number = ++numbers_[int(e.kind)];
        layout_.elements.append(e);
    }

    PrintTemplate layout_;
    // One counter per element kind, indexed by the enum value, so the values of ElementKind must
    // stay below 6. A further kind would need a larger array.
    int numbers_[6] = {};
};

// Shared styles. Members left out keep the defaults of Style, so Bold is still size 8 with
// character set 204. Designated initialisers must follow the order in which Style declares its
// members, or the code does not compile.
const Style Bold{.bold = true};
const Style Bold10{.size = 10, .bold = true};
const Style Size10{.size = 10};
const Style Title{.size = 18, .bold = true, .italic = true};
// Uses character set 0. The templates that need the same look with the default set 204 spell the
// style out instead.
const Style CompanyName12{.size = 12, .bold = true, .charset = 0};
const Style RightAligned{.align = Right};
const Style BoldRight{.bold = true, .align = Right};
const Style Centre{.align = Centred};
const Style BoldItalicCentre{.bold = true, .italic = true, .align = Centred};
const Style BoldItalicRight{.bold = true, .italic = true, .align = Right};
const Style ItalicRight{.italic = true, .align = Right};
const Style Italic{.italic = true};

// The azure and black rules above the two frames of a document head.
void headRules(Builder& b, int leftFrameRight, int rightFrameLeft, int rightFrameRight)
{
    // The rules lie at 1250 and 1320, just above frames that start at 1400 or 1416. The arguments
    // are frame edges: for the invoice the left frame ends at 110 + 6052 = 6162 and the right one
    // spans 6356 to 6356 + 3400 = 9756. If a frame is moved or resized, the arguments must follow.
    b.hline(H, 1250, 110, leftFrameRight, Azure);
    b.hline(H, 1250, rightFrameLeft, rightFrameRight, Azure);
    b.hline(H, 1320, 110, leftFrameRight, Black);
    b.hline(H, 1320, rightFrameLeft, rightFrameRight, Black);
}

// Column separators of an item head, across its frame.
void separators(Builder& b, std::initializer_list<int> xs, int y1 = 12, int y2 = 492)
{
    // The default ends, 12 and 492, are the top and bottom of an item head frame at 12 with height
    // 480. An item head with its frame elsewhere has to pass its own ends.
    for (int x : xs)
        b.vline(IH, x, y1, y2);
}

QString invoice()
{
    // Only the bands use this width. The positions below are literals worked out for it, so
    // changing it alone moves nothing: the item frame, for instance, has width 9732 = W - 132.
    const int W = 9864;
    Builder b(QString(), W, 3252, 576, 408, 4204);
    b.label(H, 840, 5580, 3600, "Invoice¦", Title, 540);
    b.label(H, 120, 6364, 1600, "Invoice No.", Bold10);
    b.label(H, 1500, 6460, 1100, "Date");
    b.label(H, 1500, 220, 1100, "Customer:", Bold);
    b.label(H, 1800, 6460, 1100, "Order No.");
    b.label(H, 2100, 6460, 1100, "FOB");
    b.label(H, 2400, 6460, 1100, "Ship Via");
    b.field(H, 1500, 7580, 2100, "Date", "aDate", "Long Date");
    b.field(H, 2100, 7580, 2100, "FOB", "aFOB");
    b.field(H, 1500, 1400, 4650, "Customer Name", "cCompanyName");
    b.field(H, 1780, 1400, 4650, "Ship to 1", "aShipTo1");
    b.field(H, 2060, 1400, 4650, "Ship to 2", "aShipTo2");
    b.field(H, 2340, 1400, 4650, "Ship to 3", "aShipTo3");
    b.field(H, 112, 1232, 4068, "Our Company Name", "bCompanyName", QString(), CompanyName12, 444);
    b.field(H, 556, 1232, 4068, "Our Billing Address 1", "bBillingAddress1");
    b.field(H, 796, 1232, 4068, "Our Billing Address 2", "bBillingAddress2");
    b.field(H, 120, 7984, 1800, "Number", "aInvNomer", QString(), Size10);
    b.field(H, 1800, 7580, 2100, "Sale Order", "aOrdNomer");
    b.field(H, 2400, 7580, 2100, "Ship Via", "aShipVia");
    b.field(H, 2620, 1400, 4650, "Ship to 4", "aShipTo4");
    b.logo(840, 872);
    // Left frame for the customer and right frame for the order details. The fields inside must
    // end before the frame's bottom: the last address line at 2620 is 240 high and ends at 2860,
    // the frame at 1416 + 1712 = 3128.
    b.frame(H, 1416, 110, 1712, 6052, LightBlue, true);
    b.frame(H, 1400, 6356, 1716, 3400, Blue, true);
    headRules(b, 6162, 6356, 9756);
    // A dot on the black rule's level, in the middle of the gap between the two frames: (6162 +
    // 6356) / 2 = 6259. The other documents with headRules place theirs the same way, so it has to
    // move with the frame edges.
    b.dot(H, 1320, 6259);

    b.label(IH, 132, 150, 800, "  Qty", Bold);
    b.label(IH, 132, 2650, 3900, "  Description", Bold);
    b.label(IH, 132, 6750, 1350, "Unit Price", Bold);
    b.label(IH, 132, 8250, 1500, " Total", Bold);
    b.label(IH, 132, 1050, 1500, "Item", {.bold = true, .charset = 0});
    b.frame(IH, 12, 96, 480, 9732, Black, false);
    // These are the left edges of the columns for item, price and total. There is no separator
    // between Item and Description, which meet at about 2600.
    separators(b, {1000, 6700, 8200});

    b.field(I, 60, 96, 904, "Quantity", "dQuantity", QString(), Centre);
    b.field(I, 60, 2650, 4000, "Description", "dDescription");
    // The value starts at the separator and stops 50 before the next one, 6700 + 1450 = 8150
    // against 8200, so right-aligned figures do not touch the line.
    b.field(I, 60, 6700, 1450, "Price", "dUnitPrice", "DecimalPrice", RightAligned);
    b.field(I, 60, 8200, 1580, "Extention", "dExtention", "DecimalExt", RightAligned);
    b.field(I, 60, 1050, 1500, "Item", "dProductCode");

    // This footer has the same layout as totalsFooter() would give for this width and a height of
    // 4204, except that two fields are 184 narrower: the payment terms (5300, not 5484) and the
    // sales person (4350, not 4534). A change to the shared footer does not reach the invoice
    // unless it is repeated here.
    b.label(F, 240, 6200, 1500, "Sub Total", Bold);
    b.label(F, 540, 6200, 1500, "Ship");
    b.label(F, 840, 6200, 1500, "Tax");
    b.label(F, 1140, 6200, 1500, "Total", Bold);
    b.label(F, 330, 250, 2500, "Payment Details", Bold);
    b.label(F, 930, 250, 900, "Name");
    b.label(F, 2300, 6200, 1500, "Signature", Size10);
    b.field(F, 630, 250, 5300, "Payment terms", "aTerms");
    b.field(F, 240, 7800, 1980, "SubTotal", "aSubTotal", "DecimalExt", BoldRight);
    b.field(F, 540, 7800, 1980, "Shipping", "aShipping", "DecimalExt", RightAligned);
    b.field(F, 840, 7800, 1980, "Tax", "aTax", "DecimalExt", RightAligned);
    b.field(F, 1140, 7800, 1980, "Total", "aTotal", "DecimalExt", BoldRight);
    b.field(F, 930, 1200, 4350, "Sale Person", "aSalesperson");
    b.field(F, 3540, 384, 8784, "Our Company Name", "bCompanyName", QString(), BoldItalicCentre, 288);
    b.frame(F, 240, 110, 1300, 5764, Blue, true);
    b.hline(F, 100, 96, 9828, Black);
    b.hline(F, 2860, 6200, 9664, Black);
    b.hline(F, 3380, 96, 9828, Black);
    b.hline(F, 3300, 96, 9828, Blue, 3);
    return b.text();
}

// Shorter than the invoice: no logo, so the company block starts at the left margin, a single
// frame in the head, and totals without shipping, payment details or signature.
QString saleReceipt()
{
    const int W = 9936;
    // Fields in the head and item bands use character set 0, some through other styles that set it
    // too; the footer fields keep 204 through the shared styles.
    const Style cs0{.charset = 0};
    Builder b(QString(), W, 2112, 576, 408, 5344);
    b.label(H, 120, 5652, 3600, "Sales Receipt", Title, 540);
    b.label(H, 940, 6436, 900, "Date", {.bold = true, .charset = 0});
    b.field(H, 940, 7400, 2400, "Date", "aDate", "Long Date", cs0);
    b.field(H, 1560, 220, 5800, "Customer Name", "cCompanyName", QString(), cs0);
    b.field(H, 112, 114, 4800, "Our Company Name", "bCompanyName", QString(), CompanyName12, 444);
    b.field(H, 556, 114, 4800, "Our Billing Address 1", "bBillingAddress1", QString(), cs0);
    b.field(H, 796, 114, 4800, "Our Billing Address 2", "bBillingAddress2", QString(), cs0);
    b.field(H, 620, 6436, 3400, "Number", "aInvNomer", QString(), {.size = 10, .charset = 0});
    b.frame(H, 1416, 110, 600, 6124, LightBlue, true);
    // The head has no right frame, but the rules are still drawn over that area, from 6436 to
    // 9828, above the number and date side.
    headRules(b, 6234, 6436, 9828);
    b.dot(H, 1320, 6335);

    b.label(IH, 132, 150, 800, "  Qty", Bold);
    b.label(IH, 132, 2650, 3900, "  Description", Bold);
    b.label(IH, 132, 6822, 1350, "Unit Price", Bold);
    b.label(IH, 132, 8322, 1500, " Total", Bold);
    b.label(IH, 132, 1050, 1500, "Item", {.bold = true, .charset = 0});
    // From 96, a width of W - 132 ends at W - 36 = 9900, which is also where the footer rules end.
    b.frame(IH, 12, 96, 480, W - 132, Black, false);
    separators(b, {1000, 6772, 8272});

    b.field(I, 60, 96, 904, "Quantity", "dQuantity", QString(), {.align = Centred, .charset = 0});
    b.field(I, 60, 2650, 4070, "Description", "dDescription", QString(), cs0);
    b.field(I, 60, 6772, 1450, "Price", "dUnitPrice", "DecimalPrice", {.align = Right, .charset = 0});
    b.field(I, 60, 8272, 1580, "Extention", "dExtention", "DecimalExt", {.align = Right, .charset = 0});
    b.field(I, 60, 1050, 1500, "Item", "dProductCode", QString(), cs0);

    b.label(F, 280, 6236, 1400, "Sub Total", Bold);
    b.label(F, 560, 6236, 1400, "Tax");
    b.label(F, 840, 6236, 1400, "Total", Bold);
    b.field(F, 280, 7736, 1980, "SubTotal", "aSubTotal", "DecimalExt", BoldRight);
    b.field(F, 560, 7736, 1980, "Tax", "aTax", "DecimalExt", RightAligned);
    b.field(F, 840, 7736, 1980, "Total", "aTotal", "DecimalExt", BoldRight);
    b.field(F, 4680, 384, 8856, "Our Company Name", "bCompanyName", QString(), BoldItalicCentre, 288);
    b.frame(F, 200, 6136, 1100, 3700, Blue, true);
    b.hline(F, 100, 96, 9900, Black);
    b.hline(F, 4520, 96, 9900, Black);
    b.hline(F, 4440, 96, 9900, Blue, 3);
    return b.text();
}

// Narrower than the invoice and without an item column, so the description starts at 1050 right
// after the quantity. Its footer is written out because the totals stand 280 apart instead of 300
// and leave room for a Paid row below them.
QString order()
{
    const int W = 8652;
    Builder b(QString(), W, 3252, 576, 444, 4168);
    b.label(H, 1760, 220, 900, "Name");
    b.label(H, 2040, 220, 900, "Address");
    b.label(H, 2320, 220, 900, "City");
    b.label(H, 840, 4368, 3600, "Sale Order¦", Title, 540);
    b.label(H, 2860, 220, 900, "Phone");
    b.label(H, 120, 5152, 1600, "Order No.", Bold10);
    b.label(H, 1480, 5248, 1100, "Date");
    b.label(H, 1480, 220, 1100, "Customer:", Bold);
    b.label(H, 1780, 5248, 1100, "Account  No.");
    b.label(H, 2080, 5248, 1100, "FOB");
    b.label(H, 2380, 5248, 1100, "CFR");
    b.field(H, 1480, 6368, 2100, "Date", "aDate", "Long Date");
    b.field(H, 2380, 6368, 2100, "Shipping", "aShipping", "DecimalExt", RightAligned);
    b.field(H, 1760, 1200, 3600, "Customer Name", "cCompanyName");
    b.field(H, 2040, 1200, 3600, "Ship to 1", "aShipTo1");
    b.field(H, 2320, 1200, 3600, "Ship to 2", "aShipTo2");
    b.field(H, 2580, 1200, 3600, "Ship to 3", "aShipTo3");
    b.field(H, 112, 1132, 3200, "Our Company Name", "bCompanyName", QString(), {.size = 11, .bold = true}, 444);
    b.field(H, 556, 1132, 3200, "Our Billing Address 1", "bBillingAddress1");
    b.field(H, 796, 1132, 3200, "Our Billing Address 2", "bBillingAddress2");
    b.field(H, 120, 6772, 1800, "Number", "aInvNomer", QString(), Size10);
    b.field(H, 1780, 6368, 2100, "Customer #", "cCustomNomer");
    b.field(H, 2680, 5248, 3200, "Reference", "aNotes");
    b.logo(668, 772);
    b.frame(H, 1416, 110, 1712, 4840, LightBlue, true);
    b.frame(H, 1400, 5144, 1716, 3400, Blue, true);
    headRules(b, 4950, 5144, 8544);
    // Each rule lies at the bottom of a row 240 high: 1760 + 240 = 2000, 2040 + 240 = 2280, 2320 +
    // 240 = 2560. The last one, 2860 + 240 = 3100, runs beside the Phone caption, which has no
    // field and so leaves an empty line.
    for (int y : {2000, 2280, 2560, 3100})
        b.hline(H, y, 1150, 4850, Black);
    b.dot(H, 1320, 5047);
    b.hline(H, 480, 5152, 8544, Blue);

    b.label(IH, 132, 150, 800, "  Qty", Bold);
    b.label(IH, 132, 1050, 4000, "  Description", Bold);
    b.label(IH, 132, 5550, 1350, "Unit Price", Bold);
    b.label(IH, 132, 7050, 1500, " Total", Bold);
    b.frame(IH, 12, 96, 480, W - 132, Black, false);
    separators(b, {1000, 5500, 7000});

    b.field(I, 60, 96, 904, "Quantity", "dQuantity", QString(), Centre);
    b.field(I, 60, 1050, 4400, "Description", "dDescription");
    b.field(I, 60, 5500, 1450, "Price", "dUnitPrice", "DecimalPrice", RightAligned);
    b.field(I, 60, 7000, 1580, "Extention", "dExtention", "DecimalExt", RightAligned);

    b.label(F, 240, 4988, 1500, "Sub Total", Bold);
    b.label(F, 520, 4988, 1500, "Ship");
    b.label(F, 800, 4988, 1500, "Tax");
    b.label(F, 1080, 4988, 1500, "Total", Bold);
    b.label(F, 330, 250, 2500, "Payment Details", Bold);
    b.label(F, 930, 250, 900, "Name");
    // The literals join into one string, so the spaces at their ends are needed between the words.
    // The explicit height of 900 gives the paragraph room to wrap; the default of 240 would hold
    // one line. It ends at 2600, before the Signature caption at 2680.
    b.label(F, 1700, 110, 6540,
            "Tolmere hereby certify that the goods under this invoice are made as per Buyer's order~ and that they are "
            "of  first quality free from any defaults due to the materials and/or labour used in their manufacturing.  "
            "Claims should be forwarded within 15 days from receipt along with a laboratory report certifying goods "
            "shipped not conforming with Buyer's order.",
            Italic, 900);
    b.label(F, 2680, 6988, 1500, "Signature", Size10);
    // Continues the company name as one sentence: the name field is right-aligned and ends at 384
    // + 3900 = 4284, exactly where this label starts with a space. Move or resize both together.
    b.label(F, 3504, 4284, 4200, " manufactures and trades the finest products.  ", {.bold = true, .italic = true}, 288);
    b.label(F, 1400, 4988, 1500, "Paid");
    b.field(F, 630, 250, 4400, "Payment terms", "aTerms");
    b.field(F, 240, 6588, 1980, "SubTotal", "aSubTotal", "DecimalExt", BoldRight);
    b.field(F, 520, 6588, 1980, "Shipping", "aShipping", "DecimalExt", RightAligned);
    b.field(F, 800, 6588, 1980, "Tax", "aTax", "DecimalExt", RightAligned);
    b.field(F, 1080, 6588, 1980, "Total", "aTotal", "DecimalExt", BoldRight);
    b.field(F, 930, 1200, 3450, "Sale Person", "aSalesperson");
    b.field(F, 3504, 384, 3900, "Our Company Name", "bCompanyName", QString(), BoldItalicRight, 288);
    b.field(F, 1400, 6588, 1980, "Paid", "pPaidAmount", "DecimalExt");
    b.frame(F, 240, 110, 1300, 4700, Blue, true);
    b.hline(F, 100, 96, 8616, Black);
    // Divides the totals from the Paid row: Total ends at 1080 + 240 = 1320 and Paid starts at
    // 1400. The rule ends at 8568, the right edge of the values (6588 + 1980).
    b.hline(F, 1360, 4988, 8568, Black);
    b.hline(F, 3080, 6988, 8544, Black);
    b.hline(F, 3860, 96, 8616, Black);
    b.hline(F, 3200, 96, 8616, Blue, 3);
    b.hline(F, 3280, 96, 8616, Black, 3);
    return b.text();
}

// The footer of the invoice-like documents: totals on the right, the payment details in a blue
// frame on the left, the signature, and the company's name at the bottom.
void totalsFooter(Builder& b, int W, int H, const Style& companyStyle)
{
    // In this function H is the footer height and hides the band constant of the same name, so a
    // head element cannot be added here with H. The two columns are measured from the right edge:
    // a width of 10164 puts captions at 6500 and values at 8100.
    const int captions = W - 3664, values = W - 2064;
    b.label(F, 240, captions, 1500, "Sub Total", Bold);
    b.label(F, 540, captions, 1500, "Ship");
    b.label(F, 840, captions, 1500, "Tax");
    b.label(F, 1140, captions, 1500, "Total", Bold);
    b.label(F, 330, 250, 2500, "Payment Details", Bold);
    b.label(F, 930, 250, 900, "Name");
    // The totals keep fixed distances from the top, while the signature, rules and company name
    // hang from the bottom. With height 4156 the signature is at 2252, with 3736 at 1832. A height
    // under 3284 would push it into the Total row, which ends at 1380. The height must equal the
    // footer height given to the Builder.
    b.label(F, H - 1904, captions, 1500, "Signature", Size10);
    b.field(F, 630, 250, W - 4380, "Payment terms", "aTerms");
    b.field(F, 240, values, 1980, "SubTotal", "aSubTotal", "DecimalExt", BoldRight);
    b.field(F, 540, values, 1980, "Shipping", "aShipping", "DecimalExt", RightAligned);
    b.field(F, 840, values, 1980, "Tax", "aTax", "DecimalExt", RightAligned);
    b.field(F, 1140, values, 1980, "Total", "aTotal", "DecimalExt", BoldRight);
    b.field(F, 930, 1200, W - 5330, "Sale Person", "aSalesperson");
    b.field(F, H - 664, 384, W - 1080, "Our Company Name", "bCompanyName", QString(), companyStyle, 288);
    b.frame(F, 240, 110, 1300, W - 4100, Blue, true);
    b.hline(F, 100, 96, W - 36, Black);
    b.hline(F, H - 1344, captions, W - 200, Black);
    b.hline(F, H - 824, 96, W - 36, Black);
    b.hline(F, H - 904, 96, W - 36, Blue, 3);
}

// Quantity, description, price and total: the item head and item bands of the documents
// without an item column.
void fourColumns(Builder& b, int W, const QString& priceCaption, const QString& descriptionCaption = "  Description")
{
    // Lays the item head only; the caller adds the row fields itself. Price and total are measured
    // from the right edge, and the quantity keeps a fixed place, so the description takes up any
    // change in width.
    b.label(IH, 132, 150, 800, "  Qty", Bold);
    b.label(IH, 132, 1050, W - 4250, descriptionCaption, Bold);
    b.label(IH, 132, W - 3114, 1350, priceCaption, Bold);
    b.label(IH, 132, W - 1614, 1500, " Total", Bold);
    b.frame(IH, 12, 96, 480, W - 132, Black, false);
    // The last two separators fix where the caller's price and total fields must start: 7000 and
    // 8500 for a width of 10164, 6952 and 8452 for 10116. The callers write those numbers as
    // literals, so both places change together.
    separators(b, {1000, W - 3164, W - 1664});
}

QString estimate()
{
    const int W = 10164;
    Builder b(QString(), W, 3252, 576, 456, 4156);
    b.label(H, 840, 5880, 3600, "Estimate¦", Title, 540);
    b.label(H, 120, 6664, 1600, "Invoice No.", Bold10);
    b.label(H, 1500, 6760, 1100, "Date");
    b.label(H, 1500, 220, 1100, "Customer:", Bold);
    b.label(H, 1800, 6760, 1100, "Ship Via");
    b.label(H, 2100, 6760, 1100, "Reference");
    b.field(H, 1500, 7880, 2100, "Date", "aDate", "Long Date");
    b.field(H, 1800, 7880, 2100, "Ship Via", "aShipVia");
    b.field(H, 1500, 1400, 4950, "Customer Company Name", "cCompanyName");
    b.field(H, 1780, 1400, 4950, "Ship to 1", "aShipTo1");
    b.field(H, 2060, 1400, 4950, "Ship to 2", "aShipTo2");
    b.field(H, 2340, 1400, 4950, "Ship to 3", "aShipTo3");
    b.field(H, 112, 1232, 4068, "Our Company Name", "bCompanyName", QString(), {.size = 12, .bold = true}, 444);
    b.field(H, 556, 1232, 4068, "Our Billing Address 1", "bBillingAddress1");
    b.field(H, 796, 1232, 4068, "Our Billing Address 2", "bBillingAddress2");
    b.field(H, 120, 8284, 1800, "Number", "aInvNomer", QString(), Size10);
    b.field(H, 2100, 7880, 2100, "Reference", "aNotes");
    b.field(H, 2620, 1400, 4950, "Ship to 4", "aShipTo4");
    b.logo(840, 872);
    b.frame(H, 1416, 110, 1712, 6352, LightBlue, true);
    b.frame(H, 1400, 6656, 1716, 3400, Blue, true);
    headRules(b, 6462, 6656, 10056);
    b.dot(H, 1320, 6559);

    fourColumns(b, W, "Unit Price");
    b.field(I, 60, 96, 904, "Quantity", "dQuantity", QString(), Centre);
    // Ends at 1050 + 5900 = 6950, 50 before the price separator at 7000.
    b.field(I, 60, 1050, 5900, "Description", "dDescription");
    b.field(I, 60, 7000, 1450, "Price", "dUnitPrice", "DecimalPrice", RightAligned);
    b.field(I, 60, 8500, 1580, "Extention", "dExtention", "DecimalExt", RightAligned);

    // The height repeats the footer height from the Builder above; the two must stay equal.
    totalsFooter(b, W, 4156, BoldItalicCentre);
    return b.text();
}

// The head is 540 taller than the estimate's, as the right frame holds a four-line delivery
// address below the reference and expected date. Vendor values come from the c codes, the delivery
// address from the document's a codes.
QString purchaseOrder()
{
    const int W = 10116;
    Builder b(QString(), W, 3792, 576, 432, 3736);
    b.label(H, 1760, 220, 900, "Name");
    b.label(H, 2040, 220, 900, "Address");
    b.label(H, 2320, 220, 900, "City");
    b.label(H, 840, 5832, 3600, "Purchase Order¦", Title, 540);
    b.label(H, 2880, 220, 900, "Phone");
    b.label(H, 120, 6616, 1600, "POrder No.", Bold10);
    b.label(H, 1480, 220, 1100, "Vendor:", Bold);
    b.label(H, 1480, 6712, 1100, "Reference:");
    b.label(H, 1780, 6712, 1100, "Expected Date:");
    b.label(H, 2080, 6712, 1100, "Ship to:", Bold);
    b.field(H, 480, 6616, 3420, "Date", "aDate", "Long Date", ItalicRight);
    b.field(H, 2620, 6712, 3200, "Ship to 2", "aShipTo2");
    b.field(H, 1760, 1200, 5000, "Vendor", "cFullName");
    b.field(H, 2040, 1200, 5000, "Vendor Billing Address 1", "cBillingAddress1");
    b.field(H, 2320, 1200, 5000, "Vendor Billing Address 2", "cBillingAddress2");
    b.field(H, 2600, 1200, 5000, "Vendor Billing Address 3", "cBillingAddress3");
    b.field(H, 112, 1152, 3600, "Our Company Name", "bCompanyName", QString(), {.size = 12, .bold = true}, 444);
    b.field(H, 556, 1152, 3600, "Our Billing Address 1", "bBillingAddress1");
    b.field(H, 796, 1152, 3600, "Our Billing Address 2", "bBillingAddress2");
    b.field(H, 120, 8236, 1800, "Number", "aPOrdNomer", QString(), Size10);
    b.field(H, 2360, 6712, 3200, "Ship to 1", "aShipTo1");
    b.field(H, 1480, 7832, 2100, "Reference", "aNotes");
    b.field(H, 1780, 7832, 2100, "Expected Date", "aDateRequired", "Short Date");
    b.field(H, 2880, 6712, 3200, "Ship to 3", "aShipTo3");
    b.field(H, 3140, 6712, 3200, "Ship to 4", "aShipTo4");
    b.logo(660, 792);
    b.frame(H, 1416, 110, 2236, 6304, LightBlue, true);
    b.frame(H, 1400, 6608, 2252, 3400, Blue, true);
    headRules(b, 6414, 6608, 10008);
    // Runs at the bottom of the Phone row, 2880 + 240 = 3120, which has a caption but no field.
    b.hline(H, 3120, 1150, 6300, Black);
    b.dot(H, 1320, 6511);
    b.hline(H, 780, 6616, 10008, Blue);

    fourColumns(b, W, "    Price");
    b.field(I, 60, 96, 904, "Quantity", "dQuantity", QString(), Centre);
    b.field(I, 60, 1050, 5850, "Description", "dDescription");
    b.field(I, 60, 6952, 1450, "Price", "dUnitPrice", "DecimalPrice", RightAligned);
    b.field(I, 60, 8452, 1580, "Extention", "dExtention", "DecimalExt", RightAligned);

    totalsFooter(b, W, 3736, BoldItalicRight);
    return b.text();
}

QString receiver()
{
    // FH feeds both the Builder and the bottom part of the footer, so those two cannot drift
    // apart.
    const int W = 10116, FH = 3760;
    Builder b(QString(), W, 3792, 576, 456, FH);
    b.label(H, 840, 5832, 3600, "Item Receipt¦", Title, 540);
    b.label(H, 120, 6616, 1600, "Receiving No.", Bold10);
    b.label(H, 1480, 6712, 1100, "Vendor Bill");
    b.label(H, 1480, 220, 1100, "Vendor:", Bold);
    b.label(H, 1780, 6712, 1100, "Reference:");
    b.label(H, 2080, 6712, 1100, "Vendor:");
    b.label(H, 2380, 6712, 1100, "Date Received");
    b.field(H, 480, 6616, 3420, "Date", "aDate", "Long Date", ItalicRight);
    b.field(H, 2680, 7832, 2100, "Discount %", "aDiscountProc", "DecimalExt");
    b.field(H, 1480, 1400, 4800, "Vendor Company Name", "cCompanyName");
    b.field(H, 1760, 1400, 4800, "Vendor Billing Address 1", "cBillingAddress1");
    b.field(H, 2040, 1400, 4800, "Vendor Billing Address 2", "cBillingAddress2");
    b.field(H, 2320, 1400, 4800, "Vendor Billing Address 3", "cBillingAddress3");
    b.field(H, 112, 1284, 3600, "Our Company Name", "bCompanyName", QString(), {.size = 12, .bold = true}, 444);
    b.field(H, 556, 1284, 3600, "Our Billing Address 1", "bBillingAddress1");
    b.field(H, 796, 1284, 3600, "Our Billing Address 2", "bBillingAddress2");
    b.field(H, 120, 8236, 1800, "Number", "aReceiverNomer", QString(), Size10);
    b.field(H, 1480, 7832, 2100, "Vendor Bill", "aVendorInv");
    b.field(H, 1780, 7832, 2100, "Reference", "aNotes");
    b.field(H, 2080, 7832, 2100, "Vendor ", "cVendorNomer");
    b.field(H, 2600, 1400, 4800, "Vendor Billing Address 4", "aBillAddress4");
    b.logo(864, 924);
    b.frame(H, 1416, 110, 2236, 6304, LightBlue, true);
    b.frame(H, 1400, 6608, 2252, 3400, Blue, true);
    headRules(b, 6414, 6608, 10008);
    b.hline(H, 3120, 1350, 6300, Black);
    b.dot(H, 1320, 6511);
    b.hline(H, 780, 6616, 10008, Blue);

    // One caption heads two columns. The spaces inside it push the second word over the
    // description field at 2650, so the match depends on the font and size of the label. The
    // product code field ends at 1050 + 1550 = 2600.
    fourColumns(b, W, "    Cost", "  Item                  Description");
    b.field(I, 60, 96, 904, "Quantity", "dQuantity", QString(), Centre);
    b.field(I, 60, 2650, 4250, "Description", "dDescription");
    b.field(I, 60, 6952, 1450, "Costs", "dUnitPrice", "DecimalPrice", RightAligned);
    b.field(I, 60, 8452, 1580, "Extention", "dExtention", "DecimalExt", RightAligned);
    b.field(I, 60, 1050, 1550, "Product Code", "dProductCode");

    const int captions = W - 3664;
    // The footer is laid here and not by totalsFooter() because it prints the total alone, in the
    // top row; the distances from the bottom edge are the same.
    b.label(F, 240, captions, 1500, "Total", Bold);
    b.label(F, 330, 250, 2500, "Payment Details", Bold);
    b.label(F, 930, 250, 900, "Name");
    b.label(F, FH - 1904, captions, 1500, "Signature", Size10);
    b.field(F, 630, 250, 5700, "Payment terms", "aTerms");
    b.field(F, 240, W - 2064, 1980, "Total", "aTotal", "DecimalExt", BoldRight);
    b.field(F, 930, 1200, 4800, "Sale Person", "aSalesperson");
    b.field(F, FH - 664, 384, W - 1080, "Our Company Name", "bCompanyName", QString(), BoldItalicCentre, 288);
    b.frame(F, 240, 110, 1300, W - 4100, Blue, true);
    b.hline(F, 100, 96, W - 36, Black);
    b.hline(F, FH - 1344, captions, W - 200, Black);
    b.hline(F, FH - 824, 96, W - 36, Black);
    b.hline(F, FH - 904, 96, W - 36, Blue, 3);
    return b.text();
}

// The item head, item rows and footer of the two payment templates: the documents the payment
// is applied to, and the applied total with the comments.
void paymentBands(Builder& b, int W, int balance, int applied, int notes, const QString& depositCaption, long lineBack)
{
    // balance, applied and notes are the x positions of the column separators and must rise in
    // that order, within W. Captions start 100 to their right. The first column is fixed, with its
    // separator at 1800.
    b.label(IH, 132, 150, 1500, "  Document No.", Bold);
    b.label(IH, 132, 1900, 1400, "  Date", Bold);
    b.label(IH, 132, balance + 100, 1500, "Balance Due", Bold);
    b.label(IH, 132, applied + 100, 1700, " Applied Amount", Bold);
    b.label(IH, 132, notes + 100, 1500, "Notes", Bold);
    b.frame(IH, 12, 96, 480, W - 132, Black, false);
    separators(b, {1800, balance, applied, notes});

    // Two fields share the Document No. column: this one from 96 to 846, the number from 850 to
    // 1750, both before the separator at 1800.
    b.field(I, 60, 96, 750, "Document", "dPayment", QString(), Centre);
    b.field(I, 60, 1850, balance - 1900, "Date", "dDate");
    // Widths follow from the separators less a gap of 50. For 3200, 4800 and 6700 the balance is
    // 1550 wide and the applied amount 1850. Only this field and the notes take lineBack; the
    // applied amount keeps the default background.
    b.field(I, 60, balance, applied - balance - 50, "Balance Due", "dBalanceDue", "DecimalExt",
            {.align = Right, .back = lineBack});
    b.field(I, 60, applied, notes - applied - 50, "Applied Amount", "dPaidAmount", "DecimalExt", RightAligned);
    b.field(I, 60, 850, 900, "Number", "dInvNomer");
    // Starts 50 after its separator and always ends at W - 36, the right edge of the frame: with W
    // 8652 and notes 6700 it runs from 6750 for 1866, up to 8616.
    b.field(I, 60, notes + 50, W - notes - 86, "Notes", "dNotes", QString(), {.back = lineBack});

    // Both payment templates give their Builder a footer height of 2776. This constant must match
    // it, since the signature, the rules and the company name are placed from it.
    const int FH = 2776, captions = W - 3664, values = W - 2064;
    b.label(F, 240, captions, 1500, "Applied Total", Bold);
    b.label(F, 540, captions, 1500, depositCaption);
    b.label(F, 330, 250, 2500, "Comments", Bold);
    b.label(F, FH - 1904, captions, 1500, "Signature", Size10);
    // 800 high so that longer comments can wrap. It ends at 1430, inside the frame, whose bottom
    // is 240 + 1300 = 1540.
    b.field(F, 630, 250, W - 4380, "Comments", "aComments", QString(), {}, 800);
    b.field(F, 240, values, 1980, "Applied Total", "aTotal", "DecimalExt", BoldRight);
    // The caption also serves as the field's name, Deposit or Credit, while the printed value is
    // aDeposit in both cases.
    b.field(F, 540, values, 1980, depositCaption, "aDeposit", "DecimalExt", RightAligned);
    b.field(F, FH - 664, 384, W - 1080, "Our Company Name", "bCompanyName", QString(), BoldItalicCentre, 288);
    b.frame(F, 240, 110, 1300, W - 4100, Blue, true);
    b.hline(F, 100, 96, W - 36, Black);
    b.hline(F, FH - 1344, captions, W - 200, Black);
    b.hline(F, FH - 824, 96, W - 36, Black);
    b.hline(F, FH - 904, 96, W - 36, Blue, 3);
}

// The customer's payment. The left frame lists the name and four address lines without captions,
// so they start at 220 and use nearly the full width of the frame.
QString payment()
{
    const int W = 8652;
    Builder b(QString(), W, 3984, 588, 396, 2776);
    b.label(H, 840, 4368, 3600, "Payment Check¦", Title, 540);
    b.label(H, 120, 5152, 1600, "Payment No.", Bold10);
    b.label(H, 1480, 220, 1100, "Customer:", Bold);
    b.label(H, 2080, 5248, 1300, "Reference:");
    b.label(H, 1480, 5248, 3200, "Payment Application:");
    b.label(H, 1780, 5248, 1300, "Date Paid:");
    b.label(H, 1760, 220, 1600, "Account Number");
    b.label(H, 2380, 5248, 1300, "Payment Method");
    b.label(H, 2680, 5248, 1300, "Paid Amount");
    b.field(H, 480, 5152, 3400, "Date", "aDate", "Long Date", Italic);
    b.field(H, 1480, 1400, 3400, "Customer", "cFullName");
    b.field(H, 2040, 220, 4500, "Customer Company Name", "cCompanyName");
    b.field(H, 2300, 220, 4500, "Customer Billing Address 1", "cBillingAddress1");
    b.field(H, 2560, 220, 4500, "Customer Billing Address 2", "cBillingAddress2");
    b.field(H, 2820, 220, 4500, "Customer Billing Address 3", "cBillingAddress3");
    b.field(H, 112, 1232, 3000, "Our Company Name", "bCompanyName", QString(), {.size = 12, .bold = true}, 444);
    b.field(H, 556, 1232, 3000, "Our Billing Address 1", "bBillingAddress1");
    b.field(H, 796, 1232, 3000, "Our Billing Address 2", "bBillingAddress2");
    b.field(H, 120, 6772, 1800, "Number", "aPaymentNomer", QString(), Size10);
    b.field(H, 1780, 6600, 1900, "Date Paid", "aDatePaid", "Long Date");
    b.field(H, 2080, 6600, 1900, "Reference", "aNotes");
    b.field(H, 2380, 6600, 1900, "Payment Method", "aPaymentMethod");
    b.field(H, 2680, 6600, 1900, "Paid Amount", "aPaidAmount", "DecimalExt", RightAligned);
    b.field(H, 3080, 220, 4500, "Customer Billing Address 4", "cBillingAddress4");
    b.logo(840, 872);
    b.frame(H, 1416, 110, 2420, 4840, LightBlue, true);
    b.frame(H, 1400, 5144, 2436, 3400, Blue, true);
    headRules(b, 4950, 5144, 8544);
    b.hline(H, 3000, 5248, 8440, Black);
    b.dot(H, 1320, 5047);
    b.hline(H, 780, 5152, 8544, Blue);

    // The three separators give this narrower page its columns, and White sets the background of
    // the balance and notes fields.
    paymentBands(b, W, 3200, 4800, 6700, "Deposit", White);
    return b.text();
}

// The vendor's payment is wider and puts captions before the address lines, so the fields start at
// 1600. It shows aPaymentKind where the customer's payment shows aPaymentMethod.
QString vendorPayment()
{
    const int W = 9948;
    Builder b(QString(), W, 3984, 588, 396, 2776);
    b.label(H, 2040, 220, 900, "Name");
    b.label(H, 2320, 220, 900, "Address");
    b.label(H, 2600, 220, 900, "City");
    b.label(H, 840, 5664, 3600, "Payment Check¦", Title, 540);
    b.label(H, 3160, 220, 900, "Phone");
    b.label(H, 120, 6448, 1600, "Payment No.", Bold10);
    b.label(H, 1480, 220, 1100, "Vendor:", Bold);
    b.label(H, 2080, 6544, 1300, "Reference:");
    b.label(H, 1480, 6544, 3200, "Payment Application");
    b.label(H, 1780, 6544, 1300, "Date Paid:");
    b.label(H, 1760, 220, 1300, "Account Number");
    b.label(H, 2380, 6544, 1300, "Kind of payment");
    b.label(H, 2680, 6544, 1300, "Paid Amount");
    b.field(H, 480, 6448, 3400, "Date", "aDate", "Long Date", Italic);
    b.field(H, 1760, 1600, 2000, "Vendor #", "cCustomNomer");
    b.field(H, 2040, 1600, 4400, "Vendor Name", "cCompanyName");
    b.field(H, 2320, 1600, 4400, "Vendor Billing Address 1", "cBillingAddress1");
    b.field(H, 2600, 1600, 4400, "Vendor Billing Address 2", "cBillingAddress2");
    b.field(H, 2880, 1600, 4400, "Vendor Billing Address 3", "cBillingAddress3");
    b.field(H, 112, 1128, 3600, "Our Company Name", "bCompanyName", QString(), {.size = 12, .bold = true}, 444);
    b.field(H, 556, 1128, 3600, "Our Billing Address 1", "bBillingAddress1");
    b.field(H, 796, 1128, 3600, "Our Billing Address 2", "bBillingAddress2");
    b.field(H, 120, 8068, 1800, "Number", "aPaymentNomer", QString(), Size10);
    b.field(H, 1780, 7900, 1900, "Date Paid", "aDatePaid", "Long Date");
    b.field(H, 2080, 7900, 1900, "Reference", "aNotes");
    b.field(H, 2380, 7900, 1900, "Kind of payment", "aPaymentKind");
    b.field(H, 2680, 7900, 1900, "Paid Amount", "aPaidAmount", "DecimalExt", RightAligned);
    b.logo(740, 768);
    b.frame(H, 1416, 110, 2420, 6136, LightBlue, true);
    b.frame(H, 1400, 6440, 2436, 3400, Blue, true);
    headRules(b, 6246, 6440, 9840);
    b.hline(H, 3400, 1550, 6100, Black);
    b.dot(H, 1320, 6343);
    b.hline(H, 780, 6448, 9840, Blue);

    // WindowBackground is what Style holds already, so here the balance and notes fields look like
    // the others in the row.
    paymentBands(b, W, 3400, 5200, 7300, "Credit", WindowBackground);
    return b.text();
}

// The work order's and transfer's item head (a framed caption row on white) and item rows.
void stockDocumentColumns(Builder& b)
{
    // The captions stand 50 to the right of their separators, and the row fields below use the
    // same left positions, so a column is moved by changing its caption, its separator and its
    // field.
    b.label(IH, 180, 150, 1700, "Item", {.bold = true, .charset = 0});
    b.label(IH, 180, 1950, 3100, "Description", {.bold = true, .charset = 0});
    b.label(IH, 180, 5150, 900, "Qty", {.bold = true, .charset = 0});
    b.label(IH, 180, 6150, 1100, "Price", {.bold = true, .charset = 0});
    b.label(IH, 180, 7350, 1200, "Amount", {.bold = true, .charset = 0});
    // Covers 60 to 540 in the band, lower than the frames of the other documents, which start at
    // 12. The border width 2 has to be given to reach the background argument.
    b.frame(IH, 60, 96, 480, 8520, Black, false, 2, White);
    b.dot(IH, 540, 96);
    // The frame's own top and bottom replace the defaults of 12 and 492, which would start above
    // the frame and stop short of its bottom.
    separators(b, {1900, 5100, 6100, 7300}, 60, 540);

    b.field(I, 100, 150, 1700, "Item", "dProductCode");
    b.field(I, 100, 1950, 3100, "Description", "dDescription");
    b.field(I, 100, 5150, 900, "Quantity", "dQuantity");
    b.field(I, 100, 6150, 1100, "Price", "dUnitPrice", "DecimalPrice", RightAligned);
    b.field(I, 100, 7350, 1220, "Amount", "dExtention", "DecimalExt", RightAligned);
}

// footerHeight must be the height given to the Builder, as the comments field grows with it.
void stockDocumentFooter(Builder& b, int footerHeight)
{
    b.label(F, 300, 6100, 1100, "Total", {.bold = true, .charset = 0});
    // Fills the footer to 160 above its bottom: a height of 1176 gives a field of 716 from 300 to
    // 1016, and 948 gives 488, ending at 788. A footer of 460 or less leaves no usable height, and
    // exactly 460 would pass 0 and get the default of 240.
    b.field(F, 300, 150, 5600, "Comments", "aComments", QString(), {}, footerHeight - 460);
    b.field(F, 300, 7350, 1220, "Total", "aSubTotal", "DecimalExt", RightAligned);
    b.hline(F, 120, 96, 8616, Black);
}

// The head describes the assembly being made, its quantity, price and location; the rows and the
// footer are those of the transfer.
QString workOrder()
{
    Builder b(QString(), 8652, 1227, 615, 438, 1176);
    b.label(H, 120, 120, 2600, "Work Order", {.size = 14, .bold = true, .charset = 0});
    b.label(H, 940, 120, 1000, "Quantity", {.bold = true, .charset = 0});
    b.label(H, 940, 2600, 800, "Price", {.bold = true, .charset = 0});
    b.label(H, 660, 120, 1000, "Assembly", {.bold = true, .charset = 0});
    b.label(H, 940, 5000, 1000, "Location", {.bold = true, .charset = 0});
    b.field(H, 180, 2900, 2000, "Number", "aInvNomer");
    b.field(H, 180, 5400, 3100, "Date", "aDate", "Long Date");
    b.field(H, 660, 1200, 2400, "Inventory Assembly", "aProductCode");
    b.field(H, 660, 3700, 4800, "Assembly Description", "aDescription");
    b.field(H, 940, 1200, 1200, "Assembly Quantity", "aToDayReceiv", QString(), RightAligned);
    b.field(H, 940, 3400, 1400, "Assembly Price", "aUnitPrice", "DecimalPrice", RightAligned);
    b.field(H, 940, 6100, 2400, "Assembly Location", "aWarehouseNameD");
    stockDocumentColumns(b);
    stockDocumentFooter(b, 1176);
    return b.text();
}

// The taller head holds the source and destination locations and the four address lines, set two
// by two under the destination.
QString transfer()
{
    Builder b(QString(), 8652, 1539, 615, 438, 948);
    b.label(H, 120, 120, 3000, "Transfer Order", {.size = 14, .bold = true, .charset = 0});
    b.label(H, 660, 4500, 1700, "Ship to Location", {.bold = true, .charset = 0});
    b.label(H, 660, 120, 1600, "From Location", Bold);
    b.field(H, 180, 3300, 1800, "Number", "aInvNomer", QString(), {.bold = true, .charset = 0});
    b.field(H, 180, 5400, 3100, "Date", "aDate", "Long Date");
    b.field(H, 660, 6250, 2300, "Assembly Location", "aWarehouseNameD");
    b.field(H, 940, 4500, 2000, "Ship to 1", "aShipTo1");
    b.field(H, 940, 6550, 2000, "Ship to 2", "aShipTo2");
    b.field(H, 1200, 4500, 2000, "Ship to 3", "aShipTo3");
    b.field(H, 1200, 6550, 2000, "Ship to 4", "aShipTo4");
    b.field(H, 660, 1800, 2600, "Source Location", "aLocationName");
    stockDocumentColumns(b);
    stockDocumentFooter(b, 948);
    return b.text();
}

// The label lies entirely in the footer band, with the other three bands reduced to a height of
// 12. Unlike the documents, it stores a document kind.
QString itemLabel()
{
    Builder b(QStringLiteral("Product"), 8652, 12, 12, 12, 4932);
    b.label(F, 1800, 708, 900, "Price:", Bold);
    b.field(F, 300, 708, 6000, "Product Full Name", "aFullName", QString(), Size10);
    b.field(F, 1800, 1650, 1500, "Sales Price", "aSalesPrice", "DecimalExt", {.size = 10, .align = Right});
    // Filled in member by member because text() builds only labels and fields. The kind is left
    // out, since barcode() sets it; the bar code ends at 888 + 720 = 1608, before the price row at
    // 1800.
    TemplateElement code;
    code.band = F;
    code.top = 888;
    code.left = 708;
    code.height = 720;
    code.width = 1956;
    code.foreColor = Black;
    code.fontName = QStringLiteral("Arial");
    code.fontSize = 8;
    code.italic = true;
    code.code = QStringLiteral("aProductCode");
    code.barcodeType = QStringLiteral("Code39");
    code.orientation = 50;
    code.constant = QStringLiteral("1205");
    code.displayName = QStringLiteral("Product Bar Code");
    code.charset = 204;
    b.barcode(code);
    b.frame(F, 120, 480, 2280, 6600, Black, true);
    return b.text();
}

// The address labels of customers and vendors: name and billing address in a thin frame.
QString addressLabel(const QString& kind, bool addressFirst)
{
    // addressFirst changes only the order in which the elements are added, not where they stand.
    // As numbers follow that order, the company name is field 1 when it is false and field 2 when
    // it is true.
    Builder b(kind, 8652, 12, 12, 12, 4932);
    const auto name = [&] { b.field(F, 300, 600, 5000, "Company Name", "aCompanyName"); };
    if (!addressFirst)
        name();
    b.field(F, 600, 600, 5000, "Billing Address1", "aBillingAddress1");
    if (addressFirst)
        name();
    b.field(F, 900, 600, 5000, "Billing Address2", "aBillingAddress2");
    b.field(F, 1200, 600, 5000, "Billing Address3", "aBillingAddress3");
    b.field(F, 1500, 600, 5000, "Billing Address4", "aBillingAddress4");
    // Reaches from 120 to 1920 and so encloses the last line, which ends at 1500 + 240 = 1740.
    b.frame(F, 120, 480, 1800, 5400, Black, false, 1, White);
    return b.text();
}

} // namespace

// The kind must match a key exactly, including case. An unknown kind gives an empty string. The
// template is built anew on each call; only the table of makers is kept.
QString DefaultPrintTemplateText(const QString& kind)
{
    // The table holds plain function pointers, so an entry that needs arguments goes in as a
    // lambda without captures. The keys are not the kinds stored in the templates: Customer stores
    // CustomerLabel, Vendor stores VendorLabel, Product stores its own name, and the other entries
    // store none.
    static const QHash<QString, QString (*)()> makers{
        {"Invoice", invoice},
        {"SaleReceipt", saleReceipt},
        {"Order", order},
        {"Estimate", estimate},
        {"POrder", purchaseOrder},
        {"Receiver", receiver},
        {"Payment", payment},
        {"PaymentVen", vendorPayment},
        {"WorkOrder", workOrder},
        {"Transfer", transfer},
        {"Product", itemLabel},
        {"Customer", [] { return addressLabel(QStringLiteral("CustomerLabel"), false); }},
        {"Vendor", [] { return addressLabel(QStringLiteral("VendorLabel"), true); }},
    };
    // For a missing key value() returns a null pointer, so it must be tested before the call.
    const auto make = makers.value(kind);
    return make ? make() : QString();
}
