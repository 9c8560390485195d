// The designer's element rules without widgets: what the tools make, handle places and
// resizing, the clipboard's value copy, fitted pictures, and barcode elements with their
// dialog values and drawing.
#include "designer/barcodeelement.h"
#include "designer/designclipboard.h"
#include "designer/elementcreation.h"
#include "designer/elementgeometry.h"
#include "designer/fieldcatalog.h"
#include "designer/templatedesign.h"
#include "printing/render/barcodelayout.h"

#include <gtest/gtest.h>

namespace {

// A band catalogue of n entries "F1".."Fn" with codes "aF1".. and formats "fmt1"..; entry 2
// right-aligned.
void smallCatalog(TemplateBand band, int n)
{
    FillFieldCatalog(QString()); // empties every list
    // The band's numeric value picks its list, so both arrays must stand in the order of the
    // TemplateBand values. The lists are globals: what is written here lasts until the next fill,
    // so each test that calls this ends with an empty FillFieldCatalog.
    FieldCaptionList* const captionLists[] = {&FieldCaptions1, &FieldCaptions2, &FieldCaptions3, &FieldCaptions4};
    FieldDefList* const defLists[] = {&FieldDefs1, &FieldDefs2, &FieldDefs3, &FieldDefs4};
    FieldCaptionList& captions = *captionLists[size_t(band)];
    FieldDefList& defs = *defLists[size_t(band)];
    // Entry 0 stays blank because catalogue entries count from 1; n has to stay below
    // FieldCatalogSize.
    for (int i = 1; i <= n; ++i) {
        captions[size_t(i)] = QStringLiteral("F%1").arg(i);
        defs[size_t(i)] = {QStringLiteral("aF%1").arg(i), QStringLiteral("fmt%1").arg(i), i == 2 ? "1" : ""};
    }
}

// The end points count from the box's corner, not from the band: "900,900 ... (100,100)" is a line
// that starts at 1000,1000.
std::string lineText(const LineGeometry& g)
{
    return QStringLiteral("%1,%2 %3x%4 (%5,%6)-(%7,%8)")
        .arg(g.box.left()).arg(g.box.top()).arg(g.box.width()).arg(g.box.height())
        .arg(g.p1.x()).arg(g.p1.y()).arg(g.p2.x()).arg(g.p2.y())
        .toStdString();
}

// Prints width and height rather than the far corner, since QRect's right() and bottom() are one
// less than left + width and top + height.
std::string rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()).toStdString();
}

} // namespace

TEST(ElementCreation, ToolsMakeTheirKindWithItsFirstValues)
{
    NewElementContext c;
    c.number = 1;
    // The two equal points stand for a click without a drag, which gives a label of size 0x0; the
    // context's number ends up in its text.
    const TemplateElement label = NewElement(ElementKind::Label, TemplateBand::Item, {500, 600}, {500, 600}, c);
    EXPECT_EQ(label.text, "NewLabel1");
    EXPECT_EQ(rectText(ElementBox(label)), "500,600 0x0");
    EXPECT_EQ(label.foreColor, 0);

    // Dragged from 300,900 up to 100,200: the smaller coordinates become the corner and the
    // differences, 200 and 700, the size.
    const TemplateElement frame = NewElement(ElementKind::Shape, TemplateBand::Item, {300, 900}, {100, 200}, c);
    EXPECT_EQ(rectText(ElementBox(frame)), "100,200 200x700") << "a reversed drag spans the same box";
    EXPECT_EQ(frame.backStyle, 0);
    EXPECT_EQ(frame.fillStyle, 1);
    EXPECT_EQ(frame.borderStyle, 1);

    // An unknown or empty tool name gives no kind at all, so callers have to test the result
    // before making an element.
    EXPECT_EQ(ToolElementKind("none"), std::nullopt);
    EXPECT_EQ(ToolElementKind(""), std::nullopt);
    EXPECT_EQ(ToolElementKind("barcode"), ElementKind::Barcode);
}

// The box keeps 100 twips of room on each side of the ends. It is measured before straightening: a
// drop of 50 still gives height 50 + 200 = 250, although both ends then share one y.
TEST(ElementCreation, LinesGetABoxAroundTheirEndsAndNearlyLevelOnesStraighten)
{
    struct Case {
        QPoint from, to;
        const char* expected;
    } cases[] = {
        {{100, 100}, {100, 100}, "0,0 200x200 (100,100)-(100,100)"},            // a click
        {{1000, 1000}, {3000, 1050}, "900,900 2200x250 (100,100)-(2100,100)"},  // level within 114
        {{3000, 1050}, {1000, 1000}, "900,900 2200x250 (2100,150)-(100,150)"},  // keeps its start
        {{1000, 1000}, {1100, 3000}, "900,900 300x2200 (100,100)-(100,2100)"},  // upright
        {{1000, 1000}, {2000, 2000}, "900,900 1200x1200 (100,100)-(1100,1100)"},
    };
    // The third argument is the tolerance. Offsets of 50 and 100 fall within 114 and are levelled
    // to the start point's coordinate; 1000 in both directions leaves the line slanted.
    for (const Case& c : cases)
        EXPECT_EQ(lineText(LineBetween(c.from, c.to, 114)), c.expected) << c.from.x() << "," << c.from.y();

    NewElementContext context;
    context.lineWidth = 4;
    const TemplateElement line = NewElement(ElementKind::Line, TemplateBand::Head, {100, 100}, {100, 100}, context);
    EXPECT_EQ(lineText(LineGeometryOf(line)), "0,0 200x200 (100,100)-(100,100)");
    EXPECT_EQ(line.borderWidth, 4);
    // Snapping goes by the point on the line at 100,100, not by the corner of its surrounding box
    // at 0,0.
    EXPECT_EQ(SnapReference(line), QPoint(100, 100));
}

TEST(ElementCreation, DataFieldsRunThroughTheirBandsCatalogue)
{
    smallCatalog(TemplateBand::Item, 3);
    // One counter per band holds the last entry taken; 0 means none yet. NewElement advances it
    // through the pointer in the context, so the array must outlive the context's use.
    std::array<int, 4> counters{};
    NewElementContext c;
    c.catalogCounters = &counters;
    QStringList taken;
    for (int i = 0; i < 4; ++i) {
        const TemplateElement f = NewElement(ElementKind::Field, TemplateBand::Item, {}, {}, c);
        taken << QStringLiteral("%1/%2/%3/%4").arg(f.text, f.code, f.format).arg(f.alignment);
    }
    // Three entries and four fields: the counter runs 1, 2, 3 and goes back to 1, skipping the
    // blank entry 0.
    EXPECT_EQ(taken.join(' '), "F1/aF1/fmt1/0 F2/aF2/fmt2/1 F3/aF3/fmt3/0 F1/aF1/fmt1/0");
    EXPECT_EQ(counters[size_t(TemplateBand::Item)], 1);
    // A counter past the catalogue (a longer catalogue of an earlier opening) restarts.
    counters[size_t(TemplateBand::Item)] = 40;
    // 40 is past the three entries, so the next field takes entry 1 instead of reading a blank
    // one.
    EXPECT_EQ(NewElement(ElementKind::Field, TemplateBand::Item, {}, {}, c).text, "F1");
    FillFieldCatalog(QString());
}

TEST(ElementCreation, BarcodesOutsideTheHeadBandShowTheProductCode)
{
    // Only the constant depends on the band and the product code. A code of blanks counts as
    // missing, so the footer then falls back to 12345.
    struct Case {
        TemplateBand band;
        const char* productCode;
        const char* constant;
    } cases[] = {
        {TemplateBand::Head, "A-100", "12345"},
        {TemplateBand::Footer, "A-100", "A-100"},
        {TemplateBand::Footer, "  ", "12345"}, // the head band's values rather than no bars
    };
    for (const Case& c : cases) {
        NewElementContext context;
        context.productCode = QLatin1String(c.productCode);
        const TemplateElement b = NewElement(ElementKind::Barcode, c.band, {0, 0}, {1500, 800}, context);
        EXPECT_EQ(b.constant, c.constant);
        EXPECT_EQ(b.barcodeType, "Code39");
        EXPECT_EQ(b.code, "ProductCode");
        EXPECT_EQ(b.orientation, 50);
        EXPECT_EQ(b.fontSize, 7.8f);
        EXPECT_EQ(b.charset, 204);
    }
}

TEST(ElementGeometry, HandlesStandOutsideTheBoxAndMoveItsEdges)
{
    // Expected positions are the top left corners of handles 100 twips wide. Left of the box that
    // is 1000 - 100 = 900, right of it 1000 + 400 = 1400, and in the middle 1000 + 200 - 50 =
    // 1150.
    const QRect box(1000, 2000, 400, 300);
    QStringList six, eight;
    for (QPoint p : SelectionHandlePositions(box))
        six << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    for (QPoint p : FrameHandlePositions(box))
        eight << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    // The two sets number their handles differently: the six run clockwise from the top left, the
    // eight counterclockwise. Handle 1 is therefore the top middle in the first set and the left
    // middle in the second.
    EXPECT_EQ(six.join(' '), "900,1900 1150,1900 1400,1900 1400,2300 1150,2300 900,2300");
    EXPECT_EQ(eight.join(' '), "900,1900 900,2100 900,2300 1150,2300 1400,2300 1400,2100 1400,1900 1150,1900");

    // A line's handles are centred on its start, middle and end: the middle 1500,1250 less half a
    // handle gives 1450,1200.
    TemplateElement line;
    line.kind = ElementKind::Line;
    SetLineGeometry(line, LineBetween({1000, 1000}, {2000, 1500}, 114));
    QStringList three;
    for (QPoint p : LineHandlePositions(line))
        three << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    EXPECT_EQ(three.join(' '), "950,950 1450,1200 1950,1450");

    // Handles follow the six-handle order and the delta is a movement, not a position. An edge
    // stops at the opposite one: handle 5 dragged 600 right moves the left edge just 400, to 1400,
    // leaving width 0.
    struct Case {
        int handle;
        QPoint delta;
        const char* expected;
    } resizes[] = {
        {1, {70, -200}, "1000,1800 400x500"}, // top middle: only top and height
        {0, {-100, -100}, "900,1900 500x400"},
        {3, {50, 60}, "1000,2000 450x360"},
        {4, {0, -900}, "1000,2000 400x0"}, // stops at size 0
        {5, {600, 0}, "1400,2000 0x300"},
    };
    for (const Case& c : resizes)
        EXPECT_EQ(rectText(ResizeBySelectionHandle(box, c.handle, c.delta)), c.expected) << "handle " << c.handle;

    // These use the eight-handle order and the pointer's absolute position. Unlike the resizing
    // above, an edge may cross its opposite: the right edge pulled to 700 with the left at 1000
    // gives a box from 700 to 1000.
    struct Outline {
        int handle;
        QPoint pointer;
        const char* expected;
    } outlines[] = {
        {5, {700, 2500}, "700,2000 300x300"}, // past the left edge: turned over
        {7, {1200, 2100}, "1000,2100 400x200"},
        {0, {1400, 2300}, "1400,2300 0x0"},
        {2, {800, 2600}, "800,2000 600x600"},
    };
    for (const Outline& c : outlines)
        EXPECT_EQ(rectText(FrameOutline(box, c.handle, c.pointer)), c.expected) << "handle " << c.handle;
}

TEST(ElementGeometry, FramesFromCornersAndFittedPictures)
{
    EXPECT_EQ(rectText(FrameFromCorners(3000, 2000, 1000, 500)), "1000,500 2000x1500");
    // The negative coordinate is raised to 0 before the size is taken, so the width is 200 and not
    // 250.
    EXPECT_EQ(rectText(FrameFromCorners(-50, 100, 200, 50)), "0,50 200x50");

    // The frame's height comes before its width. A border of 50 is left on each side: 1100 x 1100
    // leaves 1000 x 1000, the 2000 x 1000 picture scales to 1000 x 500, and its top is (1100 -
    // 500) / 2 = 300.
    struct Case {
        QSizeF picture;
        int frameHeight, frameWidth;
        const char* expected;
    } cases[] = {
        {{2000, 1000}, 1100, 1100, "50,300 1000x500"},
        {{500, 1000}, 1100, 2100, "800,50 500x1000"},
        {{400, 400}, 100, 80, "50,50 1x1"}, // a frame of 100 twips or less still fits 1 x 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(rectText(FitPictureInFrame(c.picture, c.frameHeight, c.frameWidth)), c.expected);
    // A picture without a size has no proportions to scale by, so the result is an empty
    // rectangle.
    EXPECT_TRUE(FitPictureInFrame({0, 0}, 1000, 1000).isEmpty());
}

TEST(DesignClipboard, PastedElementsTakeTheCopiedValues)
{
    DesignClipboard clip;
    std::array<int, 4> counters{};
    // An empty clipboard gives no element. The later calls dereference the result directly because
    // a copy comes before them.
    EXPECT_EQ(clip.pasted(std::nullopt, {}, counters), std::nullopt);

    TemplateElement frame = InitialElement(ElementKind::Shape);
    frame.band = TemplateBand::Item;
    SetElementBox(frame, {500, 600, 700, 800});
    frame.shape = 4;
    frame.backColor = 255;
    frame.borderWidth = 6;
    clip.copy(frame);
    // Without a target band the copy's own band is kept. The position passed in replaces the
    // copied one, while the size stays.
    TemplateElement p = *clip.pasted(std::nullopt, {0, 0}, counters);
    EXPECT_EQ(p.band, TemplateBand::Item);
    EXPECT_EQ(rectText(ElementBox(p)), "0,0 700x800");
    EXPECT_EQ(p.shape, 4) << "a rounded frame comes back rounded";
    EXPECT_EQ(p.backColor, 255);
    EXPECT_EQ(p.borderWidth, 6);

    TemplateElement barcode = InitialElement(ElementKind::Barcode);
    barcode.band = TemplateBand::Footer;
    barcode.constant = "ABC";
    barcode.barcodeType = "EAN13";
    barcode.hideText = "R1";
    barcode.orientation = 51;
    barcode.code = "aProductCode";
    barcode.displayName = "Item Code";
    SetElementBox(barcode, {100, 100, 2000, 900});
    clip.copy(barcode);
    // The second copy has replaced the frame on the clipboard. A given band overrides the copied
    // one, here Head instead of Footer.
    p = *clip.pasted(TemplateBand::Head, {300, 400}, counters);
    EXPECT_EQ(p.band, TemplateBand::Head);
    EXPECT_EQ(rectText(ElementBox(p)), "300,400 2000x900");
    // The first pair fixes the element type of the list, which lets the braced pairs after it do
    // without naming theirs.
    for (auto [got, want] : {std::pair(p.constant, barcode.constant), {p.barcodeType, barcode.barcodeType},
                             {p.hideText, barcode.hideText}, {p.code, barcode.code}, {p.displayName, barcode.displayName}})
        EXPECT_EQ(got, want);
    EXPECT_EQ(p.orientation, 51);

    // Three field pastes into a band of two entries: 1, 2, 1.
    smallCatalog(TemplateBand::Item, 2);
    // Fields are the exception to the value copy: text and code come from the target band's next
    // catalogue entry, so "Old" is lost, while formatting such as bold is kept.
    TemplateElement field = InitialElement(ElementKind::Field);
    field.band = TemplateBand::Head;
    field.text = "Old";
    field.bold = true;
    clip.copy(field);
    QStringList texts;
    for (int i = 0; i < 3; ++i) {
        p = *clip.pasted(TemplateBand::Item, {}, counters);
        texts << p.text + "/" + p.code;
        EXPECT_TRUE(p.bold);
    }
    EXPECT_EQ(texts.join(' '), "F1/aF1 F2/aF2 F1/aF1");
    FillFieldCatalog(QString());
}

TEST(BarcodeElement, NumberBarCodeTakesNamesInAnyCase)
{
    // Positions are those of the dialog's type list. An empty or unknown name gives 6, the place
    // of Code39.
    struct Case {
        const char* name;
        int position;
    } cases[] = {{"ean13", 0}, {"EAN13", 0}, {"Code39s", 11}, {"postnet", 10}, {"CODABAR", 8}, {"", 6}, {"QR", 6}};
    for (const Case& c : cases)
        EXPECT_EQ(NumberBarCode(c.name), c.position) << c.name;
}

TEST(BarcodeElement, TheDialogShowsAndTakesBackTheElement)
{
    smallCatalog(TemplateBand::Footer, 2);
    // A line's index has to equal the entry number in the band's catalogue, with the empty line at
    // 0, since the chosen index is what looks up the code.
    const QStringList lines{QString(), "F1", "F2"};
    TemplateElement e = InitialElement(ElementKind::Barcode);
    e.band = TemplateBand::Footer;
    e.constant = " 12345 ";
    e.barcodeType = "Code39";
    SetElementBox(e, {1000, 500, 2000, 1000});

    // Shown and OK'd without changes: every value, the box to the twip.
    BarcodeDialogValues shown = BarcodeDialogValuesOf(e, lines);
    EXPECT_FALSE(shown.fromField);
    EXPECT_EQ(shown.code, "12345");
    EXPECT_EQ(shown.type, 6);
    EXPECT_FALSE(shown.horizontal);
    // Millimetres are twips / 56.7 with two decimals: 1000 gives 17.64 and 2000 gives 35.27.
    EXPECT_EQ(QStringList({shown.height, shown.width, shown.top, shown.left}).join(' '), "17.64 35.27 8.82 17.64");
    TemplateElement ok = e;
    // The same values passed as shown and as result mean OK without a change. The constant is
    // still stored trimmed.
    ApplyBarcodeDialog(ok, shown, shown);
    EXPECT_EQ(rectText(ElementBox(ok)), "1000,500 2000x1000");
    EXPECT_EQ(ok.constant, "12345");
    EXPECT_EQ(ok.orientation, 50);

    // A field chosen from the list binds it; the empty first line unbinds.
    BarcodeDialogValues chosen = shown;
    chosen.fromField = true;
    chosen.fieldLine = 2;
    chosen.fieldText = "F2";
    // One value for each way a size can go: zero is taken, text that is no number leaves the width
    // at 2000, a negative leaves the left at 1000, and 10 mm moves the top to 567.
    chosen.height = "0";
    chosen.width = "abc";
    chosen.left = "-3";
    chosen.top = "10";
    TemplateElement bound = e;
    ApplyBarcodeDialog(bound, shown, chosen);
    EXPECT_EQ(bound.code, "aF2");
    EXPECT_EQ(bound.displayName, "F2");
    EXPECT_EQ(rectText(ElementBox(bound)), "1000,567 2000x0") << "0 mm is 0; no number and negatives are ignored";
    // Reopening finds the line again from the element's stored binding.
    EXPECT_EQ(BarcodeDialogValuesOf(bound, lines).fieldLine, 2);

    chosen.fieldLine = 0;
    chosen.fieldText.clear();
    ApplyBarcodeDialog(bound, shown, chosen);
    EXPECT_EQ(bound.code, "");
    EXPECT_EQ(bound.displayName, "");

    // A typed field is a caption without a code.
    chosen.fieldLine = -1;
    // Line -1 stands for text that was typed and not picked from the list.
    chosen.fieldText = "Typed";
    ApplyBarcodeDialog(bound, shown, chosen);
    EXPECT_EQ(bound.code, "");
    EXPECT_EQ(bound.displayName, "Typed");

    // Orientation never set opens horizontal and is stored 51; an unknown symbology as Code39.
    TemplateElement old = e;
    old.orientation = 0;
    old.barcodeType = "Wide";
    shown = BarcodeDialogValuesOf(old, lines);
    EXPECT_TRUE(shown.horizontal);
    // Even an unchanged OK writes the values the dialog displayed, so the missing orientation and
    // the unknown type are replaced in the element.
    ApplyBarcodeDialog(old, shown, shown);
    EXPECT_EQ(old.orientation, 51);
    EXPECT_EQ(old.barcodeType, "Code39");

    // 1000 mm would be 56700 twips.
    EXPECT_EQ(TwipsFromMillimetres("1000"), std::nullopt) << "beyond what an element holds";
    EXPECT_EQ(TwipsFromMillimetres("10"), 567);
    FillFieldCatalog(QString());
}

TEST(BarcodeElement, BarsFillTheBoxByTheDesignersRules)
{
    TemplateElement e = InitialElement(ElementKind::Barcode);
    SetElementBox(e, {700, 900, 3000, 1000});
    e.orientation = 50;
    e.hideText = "R1";
    e.constant = "12345";

    // Of the box height 1000, Code39 bars take all. The ordinary EAN-13 bars take 900 and its
    // guard bars a tenth more, 990, which still fits the box.
    struct Case {
        const char* type;
        const char* value;
        int barLength;    // of the ordinary bars
        int guardLength;  // of the longest bar
    } cases[] = {
        {"Code39", "12345", 1000, 1000},
        {"EAN13", "590123412345", 900, 990},
    };
    for (const Case& c : cases) {
        e.barcodeType = c.type;
        e.constant = c.value;
        const BarcodeSpec barcode = BarcodeElementSpec(e);
        EXPECT_EQ(barcode.left, 0) << "drawn in its own box";
        const BarcodeGeometry g = LayOutBarcode(barcode);
        // ASSERT ends the test here; without bars the search below would report its start values
        // 1e9 and 0 as lengths.
        ASSERT_FALSE(g.bars.isEmpty()) << c.type;
        double shortest = 1e9, longest = 0;
        for (const QRectF& r : g.bars) {
            shortest = std::min(shortest, r.height());
            longest = std::max(longest, r.height());
        }
        EXPECT_EQ(g.barLength, c.barLength) << c.type;
        EXPECT_EQ(shortest, c.barLength) << c.type;
        EXPECT_EQ(longest, c.guardLength) << c.type;
    }

    // Code39s leaves the check character out; Code39 adds it.
    e.hideText.clear();
    e.constant = "AB";
    e.barcodeType = "Code39";
    const BarcodeEncoding checked = EncodeBarcodeItem(BarcodeElementSpec(e));
    e.barcodeType = "code39s";
    const BarcodeEncoding plain = EncodeBarcodeItem(BarcodeElementSpec(e));
    // Both encode "AB", so the extra modules can come only from the check character.
    EXPECT_GT(checked.modules.size(), plain.modules.size());

    // The EAN-13 number-system digit stands at the box's start edge in the designer.
    e.barcodeType = "EAN13";
    e.constant = "590123412345";
    const BarcodeGeometry g = LayOutBarcode(BarcodeElementSpec(e));
    // Twelve digits go in and thirteen texts come out, one per digit with the computed check digit
    // last. The count is asserted before the first text is read.
    ASSERT_EQ(g.texts.size(), 13);
    EXPECT_EQ(g.texts[0].at.x(), 0);
    EXPECT_EQ(g.texts[0].text, "5");
}
