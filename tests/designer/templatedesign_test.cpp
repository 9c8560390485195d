// The design model: reading a template as the designer does, writing it back unchanged, and
// the changed mark.
#include "designer/templatedesign.h"

#include "core/base/programfolder.h"
#include "printing/defaulttemplatetexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads the file without the Text flag, so its line ends arrive as stored, which the comparison of
// whole texts needs. A function that returns a value cannot use ASSERT_TRUE; if the file does not
// open, the failure is recorded and the test goes on with an empty text.
QString fixture()
{
    QFile f(QStringLiteral(STOCKLANE_TEST_DATA "/templates/fixture.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// Leaves an empty file at path, emptying one that is already there. A failed ASSERT_TRUE ends only
// this function, not the test that called it.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// One line per element: kind, number, band and box.
QString elementLines(const TemplateDesign& d)
{
    QStringList out;
    // Left is printed before top and width before height, the reverse of the template's order:
    // stored fields 10,20,30,40 come out as "20,10 40x30".
    for (const DesignElement& e : d.elements())
        out << QStringLiteral("%1 %2 %3 %4,%5 %6x%7")
                   .arg(ElementKindName(e.element.kind))
                   .arg(e.element.number)
                   .arg(BandElementName(e.element.band))
                   .arg(e.element.left)
                   .arg(e.element.top)
                   .arg(e.element.width)
                   .arg(e.element.height);
    return out.join('\n');
}

} // namespace

TEST(TemplateDesign, TextsTheWriterMadeSaveBackByteForByte)
{
    // The fixture's picture must exist, or the design takes logo.jpg in its place.
    QTemporaryDir dir;
    const QString picture = dir.filePath("Logo.png");
    touch(picture);
    QString text = fixture();
    // The path must be replaced before loading, and the same changed text serves as the expected
    // output. Otherwise the design would write another picture path than the one it is compared
    // with.
    text.replace("/home/me/logos, 2024/Logo.png", picture);
    // The built-in templates name Logo.wmf of the program folder.
    touch(ProgramPath("Logo.wmf"));

    struct Case { const char* regim; QString text; };
    const Case cases[] = {
        {"", text},
        {"", DefaultPrintTemplateText("Invoice")},
        {"", DefaultPrintTemplateText("WorkOrder")},
        {"", DefaultPrintTemplateText("Receiver")},
        {"", DefaultPrintTemplateText("Payment")},
        {"Product", DefaultPrintTemplateText("Product")},
        {"CustomerLabel", DefaultPrintTemplateText("Customer")},
        {"VendorLabel", DefaultPrintTemplateText("Vendor")},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.text.isEmpty()) << c.regim;
        // The design gets the kind its text is meant for, as a label design compares it with the
        // kind in the document line; an empty one stands for a document design.
        TemplateDesign d(c.regim);
        const TemplateDesign::LoadResult r = d.loadText(c.text);
        EXPECT_TRUE(r.loaded);
        EXPECT_FALSE(r.notLabelTemplate);
        d.layOut(QPoint(), QSize(9000, 6000)); // laying out changes nothing stored
        QString error;
        EXPECT_EQ(d.templateText(&error), std::optional<QString>(c.text)) << c.regim << error.toStdString();
        EXPECT_FALSE(d.changed());
    }
}

TEST(TemplateDesign, LoadingPlacesTheCanvasAndTheElements)
{
    TemplateDesign d;
    // The numbers 7, 3 and 9 in the text are not kept: each kind counts from 1, so the labels
    // become 1 and 2 and the barcode 1. The "frame" line and the two short lines at the end add no
    // element and do not stop the loading.
    d.loadText("document,\r\n"
               "main,head,1200,9000,0,\r\n"
               "main,itemhead,500,9000,0,\r\n"
               "main,item,300,7000,0,\r\n"
               "main,footer,900,9000,0,\r\n"
               "picSide,label,7,10,20,30,40,0,0,norm,norm,Arial,8,A,,0,data\r\n"
               "nowhere,barcode,3,10,20,30,40,0,Arial,8,norm,norm,norm,norm,,Code39,,50,1,,0\r\n"
               "picItem,label,9,1,2,3,4,0,0,norm,norm,Arial,8,B,,0,data\r\n"
               "picHead,frame,1,1,2,3,4\r\n"
               "xx\r\n"
               "lonely\r\n");
    // An unknown band loads into the head band, a barcode into the footer; numbers in reading order.
    EXPECT_EQ(elementLines(d), "label 1 picHead 20,10 40x30\n"
                               "barcode 1 picFooter 20,10 40x30\n"
                               "label 2 picItem 2,1 4x3");
    // The canvas holds the bands and dividers, as wide as the head band.
    EXPECT_EQ(d.pageWidth(), 9000);
    // The heights and dividers add up to 3212. The layout then finds the footer's 900 again as
    // what remains below 2312.
    EXPECT_EQ(d.canvasHeight(), 1200 + 96 + 500 + 108 + 300 + 108 + 900);
    const SurfaceLayout l = d.layOut(QPoint(), QSize(9000, 6000));
    EXPECT_EQ(l.footerHeight, 900);
    EXPECT_EQ(l.bands[2].width(), 9000); // every band as wide as the canvas
}

TEST(TemplateDesign, ShortOrUnreadableFieldsKeepTheInitialValues)
{
    TemplateDesign d;
    // Each field is judged on its own: in the shape line "abc" leaves the height at 0, yet the 40
    // after it is still taken as the width, and "x" leaves the back colour at its initial value.
    d.loadText("document,\r\n"
               "picHead,label,1,100,200\r\n"
               "picHead,shape,1,10,20,abc,40,x\r\n"
               "picHead,line,1,10,20,30,40,1,2\r\n"
               "picFooter,barcode,1,10,20,30,40\r\n");
    // Stops the test here if a line was dropped, as the indexes below would otherwise run past the
    // end of the list.
    ASSERT_EQ(d.elements().size(), 4);
    const TemplateElement& label = d.elements()[0].element;
    EXPECT_EQ(label.top, 100);
    EXPECT_EQ(label.left, 200);
    EXPECT_EQ(label.height, 0);
    EXPECT_EQ(label.backColor, -2147483643); // window background
    EXPECT_EQ(label.foreColor, -2147483640); // window text
    EXPECT_EQ(label.fontName, "Arial");
    const TemplateElement& shape = d.elements()[1].element;
    EXPECT_EQ(shape.height, 0);
    EXPECT_EQ(shape.width, 40);
    EXPECT_EQ(shape.backColor, 16777215);
    EXPECT_EQ(shape.backStyle, 1);
    EXPECT_EQ(shape.borderStyle, 1);
    EXPECT_EQ(shape.borderWidth, 1);
    EXPECT_EQ(shape.fillStyle, 0);
    const TemplateElement& line = d.elements()[2].element;
    EXPECT_EQ(line.x1, 1);
    EXPECT_EQ(line.y1, 2);
    EXPECT_EQ(line.borderWidth, 1);
    EXPECT_EQ(line.borderStyle, 1);
    const TemplateElement& barcode = d.elements()[3].element;
    EXPECT_FLOAT_EQ(barcode.fontSize, 7.8f);
    EXPECT_EQ(barcode.charset, 204);
    EXPECT_EQ(barcode.foreColor, -2147483640);
}

TEST(TemplateDesign, MissingPicturesBecomeTheProgramFoldersLogo)
{
    QTemporaryDir dir;
    const QString there = dir.filePath("there.png");
    touch(there);
    struct Case { QString path; QString loaded; };
    // An empty path means no picture was chosen and stays empty; only a path that names no
    // existing file is replaced.
    const Case cases[] = {
        {there, there},
        {dir.filePath("gone.png"), ProgramPath("logo.jpg")},
        {"", ""},
    };
    for (const Case& c : cases) {
        TemplateDesign d;
        d.loadText("document,\r\npicHead,image,1,0,0,100,100," + c.path + "\r\n");
        ASSERT_EQ(d.elements().size(), 1);
        EXPECT_EQ(d.elements()[0].element.picturePath, c.loaded) << c.path.toStdString();
    }
}

TEST(TemplateDesign, LabelDesignsRefuseOtherKindsKeepingWhatCameBefore)
{
    // The document line stands between two labels on purpose. Lines are taken in order, so a
    // design of another kind has already added "Before" when it meets the kind and stops, and
    // "After" is never reached.
    const QString text = "picFooter,label,1,0,0,10,10,0,0,norm,norm,Arial,8,Before,,0,data\r\n"
                         "document,CustomerLabel\r\n"
                         "picFooter,label,2,0,0,10,10,0,0,norm,norm,Arial,8,After,,0,data\r\n";
    TemplateDesign product("Product");
    const TemplateDesign::LoadResult r = product.loadText(text);
    EXPECT_TRUE(r.notLabelTemplate);
    ASSERT_EQ(product.elements().size(), 1);
    EXPECT_EQ(product.elements()[0].element.text, "Before");

    TemplateDesign customer("CustomerLabel");
    EXPECT_FALSE(customer.loadText(text).notLabelTemplate);
    EXPECT_EQ(customer.elements().size(), 2);
    // A document design compares no kind.
    EXPECT_FALSE(TemplateDesign().loadText("document,Product\r\n").notLabelTemplate);
    // Label designs keep their hidden bands' stored heights and show the footer alone.
    TemplateDesign label("VendorLabel");
    label.loadText("document,VendorLabel\r\nmain,head,12,8652,0,\r\nmain,footer,4932,8652,0,\r\n");
    EXPECT_EQ(label.bandHeight(TemplateBand::Head), 12);
    const SurfaceLayout l = label.layOut(QPoint(), QSize(9000, 6000));
    // The head's stored 12 twips take no room in the layout; the footer starts at 0 and gets its
    // full 4932.
    EXPECT_EQ(l.bands[3].top(), 0);
    EXPECT_EQ(l.footerHeight, 4932);
}

TEST(TemplateDesign, TheChangedMarkFollowsTheUsersChanges)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.dtm");
    TemplateDesign d;
    d.loadText(DefaultPrintTemplateText("Invoice"));
    EXPECT_FALSE(d.changed());

    // Laying out, clearing (New) and writing a file are no changes of the user's.
    d.layOut(QPoint(), QSize(100, 100));
    // Written while the Invoice design is still loaded, so that loadFile below brings back
    // elements after clear has removed them.
    ASSERT_TRUE(d.writeFile(file, nullptr));
    d.clear();
    EXPECT_FALSE(d.changed());

    // An ignored drag marks nothing; a taken one does.
    EXPECT_FALSE(d.dragDivider(Divider::Head, 19, QPoint()));
    EXPECT_FALSE(d.changed());
    EXPECT_TRUE(d.dragDivider(Divider::Head, 500, QPoint()));
    EXPECT_TRUE(d.changed());
    EXPECT_EQ(d.bandHeight(TemplateBand::Head), 500);

    // Loading a file keeps the mark; a file that cannot be read changes nothing.
    ASSERT_TRUE(d.loadFile(file, nullptr).has_value());
    EXPECT_TRUE(d.changed());
    // Counted before the failing load, to show that the design is still whole after it.
    const int elements = int(d.elements().size());
    QString error;
    EXPECT_FALSE(d.loadFile(dir.filePath("missing.dtm"), &error).has_value());
    EXPECT_NE(error, "");
    EXPECT_EQ(d.elements().size(), elements);

    // Needed because the mark set by the drag outlived loadFile; without it the next check could
    // not tell whether setting the same text marks the design.
    d.markSaved();
    d.setElementText(0, d.elements()[0].element.text); // unchanged text
    EXPECT_FALSE(d.changed());
    d.setElementText(0, "New\r\ncaption");
    EXPECT_TRUE(d.changed());
    // Unlike loadFile, loadText takes the mark away, and an empty text leaves a design with no
    // elements.
    d.loadText("");
    EXPECT_FALSE(d.changed());
    EXPECT_TRUE(d.elements().isEmpty());
}

TEST(TemplateDesign, TheWritersRefusalNamesTheElement)
{
    TemplateDesign d;
    TemplateElement e = InitialElement(ElementKind::Field);
    e.band = TemplateBand::Item;
    // A comma separates the fields of a template line, so a font name holding one cannot be
    // written. The plain field added first takes number 1, which makes this one "Field 2" and
    // shows that the message names the culprit and not just the first element.
    e.fontName = "Arial, Narrow";
    d.addElement(InitialElement(ElementKind::Field));
    d.addElement(e);
    QString error;
    EXPECT_EQ(d.templateText(&error), std::nullopt);
    EXPECT_TRUE(error.startsWith("Field 2 of the item band")) << error.toStdString();
}
