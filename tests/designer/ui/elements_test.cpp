// The designer window's elements driven by the mouse and the menus, on both engines: drawing
// with the tools, selection and its menus, moving with the grid, resizing by handles, the
// clipboard, the element commands, and barcodes through "Bar Code Properties" into the row.
#include "designer/ui/barcodebox.h"
#include "designer/ui/frmbarcode.h"
#include "designer/ui/frmcoordinates.h"
#include "designer/ui/frmnewproperties.h"
#include "designer/ui/handledot.h"
#include "designer/ui/surfacewidgets.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/data/recordset.h"
#include "designer/elementgeometry.h"
#include "designer/fieldcatalog.h"
#include "printing/render/printtemplate.h"
#include "support/picturecompare.h"
#include "support/recordingpresenter.h"
#include "support/schematest.h"
#include "support/whenmodal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

enum Tool { TextTool, FrameTool, ImageTool, DataTool, LineTool, BarcodeTool };

// A mouse event at px of w; origin is where w's corner was on the screen when a drag began
// (a widget that follows the pointer moves under it).
void mouse(QWidget* w, QEvent::Type type, QPoint px, Qt::MouseButton button, Qt::MouseButtons held,
           std::optional<QPoint> origin = std::nullopt)
{
    const QPoint corner = origin.value_or(w->mapToGlobal(QPoint(0, 0)));
    const QPointF global(corner + px);
    QMouseEvent e(type, w->mapFromGlobal(global), global, button, held, {});
    QApplication::sendEvent(w, &e);
}

// A press, moves in steps to `to` and a release with one button, in pixels of w at the press.
void dragOn(QWidget* w, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    mouse(w, QEvent::MouseButtonPress, from, button, button, origin);
    for (int step = 1; step <= 4; ++step)
        mouse(w, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, button, origin);
    mouse(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton, origin);
}

QPoint px(int twipsX, int twipsY) { return {TwipsToPixels(twipsX), TwipsToPixels(twipsY)}; }
int twipsOf(int pixels) { return int(std::lround(PixelsToTwips(pixels))); }

std::string box(const TemplateElement& e)
{
    return QStringLiteral("%1,%2 %3x%4").arg(e.left).arg(e.top).arg(e.width).arg(e.height).toStdString();
}

// Runs action with the popup menu that opens meanwhile and records its name.
QString popupDuring(const std::function<void()>& action, const std::function<void(QMenu*)>& inside = {})
{
    auto opened = std::make_shared<QString>(QStringLiteral("<none>"));
    WhenPopupIs<QMenu>([opened, inside](QMenu* m) {
        *opened = m->objectName();
        if (inside)
            inside(m);
        m->close();
    });
    action();
    QApplication::processEvents();
    return *opened;
}

} // namespace

class DesignerElements : public SchemaTest {
protected:
    DesignerElements() : SchemaTest(Objects::Tables) {}

    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile::remove(MainIniPath());
        DbConnection = db->connect();
        ASSERT_TRUE(DbConnection);
        DbProviderKind = db->kind();
        TestPresenter().clear();
        frmNewProperties::NextCatalogEntry.fill(0);
        // The item band offers three fields.
        FillFieldCatalog(QString());
        for (int i = 1; i <= 3; ++i) {
            FieldCaptions3[size_t(i)] = QStringLiteral("Field %1").arg(i);
            FieldDefs3[size_t(i)] = {QStringLiteral("dCol%1").arg(i), QStringLiteral("fmt%1").arg(i), QString()};
        }
        key = insertTemplate("Invoice", "Blank", QString());
        w = std::make_unique<frmNewProperties>();
        w->pbKey = key;
        w->mbCurrent_Form = "Invoice";
        w->show();
        w->NewDesign();
        w->design().markSaved();
    }

    void TearDown() override
    {
        w.reset();
        DbConnection.reset();
        FillFieldCatalog(QString());
        QFile::remove(MainIniPath());
        SchemaTest::TearDown();
    }

    long insertTemplate(const QString& kind, const QString& name, const QString& text)
    {
        const QVariant k = conn->insertReturningKey(
            "insert into Template (FormName, TemplateName, TemplatePrint) values (?, ?, ?)", {kind, name, text}, "PKey");
        EXPECT_TRUE(k.isValid()) << ErrorsText(*conn).toStdString();
        return long(k.toLongLong());
    }

    QString stored()
    {
        const auto rs = conn->query("select TemplatePrint from Template where PKey=?", {qlonglong(key)});
        return rs && !rs->eof() ? rs->value("TemplatePrint").toString() : QStringLiteral("<no row>");
    }

    // Draws an element with a tool from one point to another (twips) in a band; its index.
    int draw(Tool tool, QPoint from, QPoint to, DesignBand* band = nullptr)
    {
        band = band ? band : w->picItem;
        w->Option1[size_t(tool)]->click();
        const int before = int(w->design().elements().size());
        dragOn(band, px(from.x(), from.y()), px(to.x(), to.y()));
        EXPECT_EQ(w->design().elements().size(), before + 1);
        return before;
    }

    const TemplateElement& element(int index) { return w->design().elements()[index].element; }
    QWidget* widget(int index) { return w->elementWidgets()[index]; }
    bool menuShown(QMenu* m) { return m->menuAction()->isVisible(); }
    int visibleElements()
    {
        int n = 0;
        for (QWidget* e : w->elementWidgets())
            n += e->isVisible() ? 1 : 0;
        return n;
    }

    long key = 0;
    std::unique_ptr<frmNewProperties> w;
};
STOCKLANE_BOTH_ENGINES(DesignerElements);

TEST_P(DesignerElements, ToolsCreateElementsOnALeftReleaseAndReleaseTheTool)
{
    const int label = draw(TextTool, {300, 300}, {300, 300});
    EXPECT_EQ(element(label).text, "NewLabel1");
    EXPECT_EQ(element(label).width, 0);
    EXPECT_EQ(element(label).height, 0);
    EXPECT_EQ(w->SelectedElement(), label);
    EXPECT_TRUE(menuShown(w->mnuLabel));
    EXPECT_EQ(w->CurrentTool, "none");
    EXPECT_FALSE(w->Option1[TextTool]->isChecked());
    EXPECT_TRUE(w->DesignChanged());

    // A right click opens the Edit pop-up and creates nothing; the tool stays.
    w->Option1[LineTool]->click();
    const QString menu = popupDuring([&] { mouse(w->picItem, QEvent::MouseButtonPress, px(600, 600), Qt::RightButton, Qt::RightButton); });
    mouse(w->picItem, QEvent::MouseButtonRelease, px(600, 600), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(menu, "mnuEdit");
    EXPECT_EQ(w->design().elements().size(), 1);
    EXPECT_EQ(w->CurrentTool, "line");

    // The rubber band shows while dragging and is gone after the release.
    mouse(w->picItem, QEvent::MouseButtonPress, px(1500, 300), Qt::LeftButton, Qt::LeftButton);
    mouse(w->picItem, QEvent::MouseMove, px(3000, 450), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(w->picItem->overlay()->lines().size(), 1);
    mouse(w->picItem, QEvent::MouseMove, px(3000, 330), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(w->picItem->overlay()->lines().size(), 1) << "drawing again removes the old one";
    mouse(w->picItem, QEvent::MouseButtonRelease, px(3000, 330), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(w->picItem->overlay()->lines().isEmpty());
    const TemplateElement& line = element(1);
    EXPECT_EQ(line.kind, ElementKind::Line);
    EXPECT_EQ(line.y1, line.y2) << "nearly level lines come out level";
    EXPECT_EQ(line.borderWidth, 2);
    EXPECT_TRUE(menuShown(w->mnuLine));
    EXPECT_TRUE(w->picLineDot[0]->isVisible());
    EXPECT_FALSE(w->picLineDot[1]->isVisible());

    // Fields take the band's entries in turn, and go on where the last opening stopped.
    QStringList texts;
    for (int i = 0; i < 2; ++i)
        texts << element(draw(DataTool, {300, 900 + 300 * i}, {1500, 1100 + 300 * i})).text;
    w.reset();
    w = std::make_unique<frmNewProperties>();
    w->pbKey = key;
    w->show();
    for (int i = 0; i < 2; ++i)
        texts << element(draw(DataTool, {300, 300 * i}, {1500, 200 + 300 * i})).text;
    EXPECT_EQ(texts.join(','), "Field 1,Field 2,Field 3,Field 1");
}

TEST_P(DesignerElements, SelectingShowsOneElementMenuAndItsMarks)
{
    const int barcode = draw(BarcodeTool, {300, 300}, {2000, 900});
    EXPECT_TRUE(menuShown(w->mnuBarCode));
    const int label = draw(TextTool, {300, 1200}, {1200, 1400});
    int shownMenus = 0;
    for (QMenu* m : {w->mnuLabel, w->mnuDataField, w->mnuImage, w->mnuShape, w->mnuLine, w->mnuBarCode})
        shownMenus += menuShown(m) ? 1 : 0;
    EXPECT_EQ(shownMenus, 1);
    EXPECT_TRUE(menuShown(w->mnuLabel));
    for (int h = 0; h < 6; ++h)
        EXPECT_EQ(w->picSelect[size_t(h)]->place(), SelectionHandlePositions(ElementBox(element(label)))[size_t(h)]);

    // The field's combo shows its caption, or "<none>" once unbound.
    const int field = draw(DataTool, {300, 1600}, {1500, 1800});
    QComboBox* combo = w->cmbField[2];
    EXPECT_TRUE(combo->isVisibleTo(w.get()));
    EXPECT_EQ(combo->currentText(), "Field 1");
    w->design().markSaved();
    w->BindField(0);
    EXPECT_EQ(element(field).text, "");
    EXPECT_EQ(element(field).code, "");
    EXPECT_EQ(element(field).format, "");
    EXPECT_TRUE(w->DesignChanged());
    w->MakeSelected(widget(field));
    EXPECT_EQ(combo->currentText(), "<none>");
    w->SetAlignment(1, false);
    w->BindField(3);
    EXPECT_EQ(element(field).text, "Field 3");
    EXPECT_EQ(element(field).code, "dCol3");
    EXPECT_EQ(element(field).format, "fmt3");
    EXPECT_EQ(element(field).alignment, 1) << "binding keeps the alignment";

    // Widths check their items; a right click on a frame opens the Shape menu and leaves it.
    const int frame = draw(FrameTool, {3000, 300}, {4500, 1500});
    w->SetBorderWidth(7);
    w->MakeSelected2(widget(frame));
    EXPECT_TRUE(w->mnuBorderWidths[6]->isChecked());
    EXPECT_EQ(w->mnuBorderWidths[0]->isChecked(), false);
    draw(LineTool, {3000, 2000}, {4500, 2600});
    w->SetLineWidth(10);
    w->SelectLine(widget(int(w->design().elements().size()) - 1));
    EXPECT_TRUE(w->mnuLineWidths[9]->isChecked());

    const std::string before = box(element(frame));
    const QString menu = popupDuring([&] { mouse(widget(frame), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton); });
    mouse(widget(frame), QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(menu, "mnuShape");
    EXPECT_EQ(box(element(frame)), before);
    EXPECT_EQ(w->SelectedElement(), frame);
    (void)barcode;
}

TEST_P(DesignerElements, MovingSnapsToTheGridAndMarksTheDesign)
{
    w->chkGrid->setChecked(false);
    const int label = draw(TextTool, {0, 0}, {900, 300});
    const int line = draw(LineTool, {1500, 1500}, {3000, 1500});
    w->chkGrid->setChecked(true);
    ASSERT_EQ(w->GridStep, 114);

    // A drag shorter than the drag distance is a click; a longer one moves.
    QWidget* text = static_cast<QTextEdit*>(widget(label))->viewport();
    const QPoint start(3, 3);
    const QPoint by = px(170, 170) - px(0, 0);
    w->design().markSaved();
    dragOn(text, start, start + by);
    EXPECT_EQ(element(label).left, 114) << "dropped near 170";
    EXPECT_EQ(element(label).top, 114);
    EXPECT_TRUE(w->DesignChanged());
    EXPECT_TRUE(w->picSelect[0]->isVisible());

    // A line's upper-left end lands on the grid.
    w->design().markSaved();
    const TemplateElement was = element(line);
    const QPoint grab = QPoint(TwipsToPixels(was.x1), TwipsToPixels(was.y1));
    const QPoint d = px(170 - (was.left + 100), 170 - (was.top + 100)) - px(0, 0);
    dragOn(widget(line), grab, grab + d);
    EXPECT_EQ(element(line).left + 100, 114);
    EXPECT_EQ(element(line).left, 14);
    EXPECT_TRUE(w->DesignChanged());

    // Images mark the design when moved too.
    w->chkGrid->setChecked(false);
    const int image = draw(ImageTool, {3000, 300}, {4500, 1200});
    w->design().markSaved();
    dragOn(widget(image), {5, 5}, QPoint(5, 5) + px(600, 0) - px(0, 0));
    EXPECT_NE(element(image).left, 3000);
    EXPECT_TRUE(w->DesignChanged());
}

TEST_P(DesignerElements, HandlesResizeElements)
{
    // A frame's right-middle handle dragged past its left edge turns it over.
    const int frame = draw(FrameTool, {1500, 300}, {3000, 1200});
    const TemplateElement f = element(frame);
    HandleDot* right = w->picBlackDot[5];
    ASSERT_TRUE(right->isVisible());
    w->design().markSaved();
    const QPoint target = px(900, 600) - px(right->place().x(), right->place().y());
    dragOn(right, {2, 2}, QPoint(2, 2) + target);
    EXPECT_LT(element(frame).left, f.left);
    EXPECT_EQ(element(frame).left + element(frame).width, f.left);
    EXPECT_EQ(element(frame).top, f.top);
    EXPECT_EQ(element(frame).height, f.height);
    EXPECT_TRUE(w->DesignChanged());
    EXPECT_FALSE(w->Shape1().has_value());

    // A label's top-middle handle changes its top and height alone.
    const int label = draw(TextTool, {1500, 1500}, {3000, 2100});
    const TemplateElement l = element(label);
    w->design().markSaved();
    dragOn(w->picSelect[1], {2, 2}, QPoint(2, 2) + px(0, 300) - px(0, 0));
    EXPECT_EQ(element(label).left, l.left);
    EXPECT_EQ(element(label).width, l.width);
    EXPECT_EQ(element(label).top + element(label).height, l.top + l.height);
    EXPECT_GT(element(label).top, l.top);
    EXPECT_TRUE(w->DesignChanged());

    // A line end released 50 twips off level makes a level line; an unmoved release nothing.
    const int line = draw(LineTool, {600, 2400}, {3000, 2400});
    const TemplateElement before = element(line);
    mouse(w->picLineDot[2], QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
    mouse(w->picLineDot[2], QEvent::MouseButtonRelease, {3, 3}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(box(element(line)), box(before));
    EXPECT_EQ(element(line).x2, before.x2);
    w->design().markSaved();
    const QPoint up = px(0, 0) - px(0, 50);
    dragOn(w->picLineDot[2], {3, 3}, QPoint(3, 3) + up + px(600, 0) - px(0, 0));
    EXPECT_EQ(element(line).y1, element(line).y2);
    EXPECT_GT(element(line).width, before.width);
    EXPECT_TRUE(w->DesignChanged());
}

TEST_P(DesignerElements, TheClipboardPastesValueCopies)
{
    // Copy, Cut, Delete and Paste with nothing selected or copied do nothing.
    w->Copy();
    w->Cut();
    w->Delete();
    w->Paste();
    EXPECT_TRUE(w->design().elements().isEmpty());
    EXPECT_FALSE(w->mnuPaste->isEnabled());

    const int label = draw(TextTool, {1500, 600}, {2500, 900});
    w->mnuCopy->trigger();
    EXPECT_TRUE(w->mnuPaste->isEnabled());
    EXPECT_EQ(w->mnuPaste->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));

    // The band pop-up pastes at the click, in that band; the menu bar at (0, 0) of the copied band.
    popupDuring([&] { mouse(w->picHead, QEvent::MouseButtonPress, px(600, 300), Qt::RightButton, Qt::RightButton); },
                [&](QMenu*) { w->mnuPaste->trigger(); });
    mouse(w->picHead, QEvent::MouseButtonRelease, px(600, 300), Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(w->design().elements().size(), 2);
    EXPECT_EQ(element(1).band, TemplateBand::Head);
    EXPECT_EQ(QPoint(element(1).left, element(1).top), QPoint(twipsOf(px(600, 300).x()), twipsOf(px(600, 300).y())));
    EXPECT_EQ(element(1).text, "NewLabel1");
    EXPECT_EQ(w->PasteBand, nullptr);
    w->mnuPaste->trigger();
    EXPECT_EQ(element(2).band, TemplateBand::Item);
    EXPECT_EQ(QPoint(element(2).left, element(2).top), QPoint(0, 0));

    // Cut, then Paste twice: two copies, the cut one hidden and not saved.
    w->MakeSelected(widget(label));
    w->design().markSaved();
    w->mnuCut->trigger();
    EXPECT_FALSE(widget(label)->isVisible());
    EXPECT_TRUE(w->DesignChanged());
    w->design().markSaved();
    w->Paste();
    EXPECT_TRUE(w->DesignChanged());
    w->Paste();
    EXPECT_EQ(visibleElements(), 4);
    ASSERT_TRUE(w->SaveTemplateText());
    EXPECT_EQ(stored().count("NewLabel1"), 4) << stored().toStdString();

    // After New the old selection is gone; Paste still copies from the value copy.
    const int barcode = draw(BarcodeTool, {300, 300}, {2500, 1000});
    w->Copy();
    w->NewDesign();
    w->design().markSaved();
    EXPECT_EQ(w->SelectedElement(), -1);
    EXPECT_FALSE(w->picSelect[0]->isVisible());
    w->ChangeFont();
    w->Delete();
    EXPECT_FALSE(w->DesignChanged());
    w->Paste();
    ASSERT_EQ(w->design().elements().size(), 1);
    EXPECT_EQ(element(0).kind, ElementKind::Barcode);
    EXPECT_EQ(element(0).barcodeType, "Code39");
    EXPECT_TRUE(static_cast<BarcodeBox*>(widget(0))->drawn());
}

TEST_P(DesignerElements, ElementCommandsChangeTheSelectedElement)
{
    // A cancelled font dialog leaves a barcode's 7.8 points at 8 and marks nothing.
    const int barcode = draw(BarcodeTool, {300, 300}, {2500, 1000});
    ASSERT_EQ(element(barcode).fontSize, 7.8f);
    w->design().markSaved();
    WhenModalIs<QFontDialog>([](QFontDialog* d) { d->reject(); });
    w->mnuBarCodeFont->trigger();
    EXPECT_EQ(element(barcode).fontSize, 8.0f);
    EXPECT_FALSE(w->DesignChanged());

    // Line Width with nothing of its kind selected is the next line's width.
    w->SetLineWidth(4);
    const int line = draw(LineTool, {300, 1500}, {2000, 1500});
    EXPECT_EQ(element(line).borderWidth, 4);

    // A colour chosen marks; a cancelled one changes nothing.
    w->design().markSaved();
    WhenModalIs<QColorDialog>([](QColorDialog* d) { d->reject(); });
    w->ChangeLineColor();
    EXPECT_FALSE(w->DesignChanged());
    WhenModalIs<QColorDialog>([](QColorDialog* d) {
        d->setCurrentColor(QColor(0, 0, 255));
        d->accept();
    });
    w->ChangeLineColor();
    EXPECT_EQ(element(line).borderColor, 0xFF0000);
    EXPECT_TRUE(w->DesignChanged());

    // Coordinates of a line set its ends; of a frame given reversed corners, its box.
    w->LastElementIndex = line;
    // A box that holds no number is told and the window stays; left blank, its end stays.
    WhenModalIs<frmCoordinates>([](frmCoordinates* d) {
        d->txtX1->setText("150");
        d->txtY2->setText("x");
        TestPresenter().clear();
        d->OKButton->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(TestPresenter().prompts().size(), 1);
        d->txtY2->clear();
        d->OKButton->click();
    });
    w->CoordinatesOfLine();
    EXPECT_EQ(element(line).x1, 150);
    EXPECT_EQ(element(line).y2, 100);
    const int frame = draw(FrameTool, {3000, 300}, {4000, 900});
    w->LastElementIndex = frame;
    WhenModalIs<frmCoordinates>([](frmCoordinates* d) {
        d->txtX1->setText("5000");
        d->txtY1->setText("2000");
        d->txtX2->setText("3000");
        d->txtY2->setText("500");
        d->OKButton->click();
    });
    w->CoordinatesOfShape();
    EXPECT_EQ(box(element(frame)), "3000,500 2000x1500");
    w->SetShapeKind(4);
    EXPECT_EQ(element(frame).shape, 4);
    EXPECT_TRUE(w->mnuRoundedRectangle->isChecked());
    // The Delete key on a frame deletes it.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(widget(frame), &del);
    EXPECT_FALSE(widget(frame)->isVisible());

    // A picture of 2000 x 1000 twips fitted into a frame of 1100 x 1100.
    QTemporaryDir dir;
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setDotsPerMeterX(5669); // 144 dots per inch: 10 twips a dot
    picture.setDotsPerMeterY(5669);
    const QString png = dir.filePath("wide.png");
    ASSERT_TRUE(picture.save(png));
    const int image = draw(ImageTool, {300, 2000}, {1500, 3000});
    TemplateElement frameValues = element(image);
    SetElementBox(frameValues, {300, 2000, 1100, 1100});
    w->design().setElement(image, frameValues);
    w->design().markSaved();
    const auto open = [](const QString& path) {
        WhenModalIs<QFileDialog>([path](QFileDialog* d) {
            d->selectFile(path);
            static_cast<QDialog*>(d)->accept();
        });
    };
    open(png);
    w->mnuLoadPicture->trigger();
    EXPECT_EQ(box(element(image)), "300,2000 1000x500");
    EXPECT_EQ(element(image).picturePath, png);
    EXPECT_TRUE(w->DesignChanged());

    // A metafile of 4 x 2 inches (5760 x 2880 twips) into that frame of 1000 x 500: its own
    // frame gives the proportions, and the element shows its drawing.
    const QString drawing = dir.filePath("drawing.wmf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/gdi.wmf"), drawing));
    TestPresenter().clear();
    open(drawing);
    w->mnuLoadPicture->trigger();
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
    EXPECT_EQ(box(element(image)), "300,2000 800x400");
    EXPECT_EQ(element(image).picturePath, drawing);
    const QImage shown = widget(image)->grab().toImage();
    // The yellow rectangle at (100, 100)-(900, 700) of 4000 x 2000 units.
    EXPECT_EQ(shown.pixelColor(shown.width() * 500 / 4000, shown.height() * 400 / 2000), QColor(250, 220, 40));

    // A file that cannot be read: a message naming it and why, frame and picture unchanged.
    const QString wmf = dir.filePath("logo.wmf");
    QFile f(wmf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xD7\xCD\xC6\x9A not really a metafile");
    f.close();
    w->design().markSaved();
    TestPresenter().clear();
    open(wmf);
    w->mnuLoadPicture->trigger();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt,
              "The picture cannot be loaded from \"" + wmf + "\": nothing drawn, the file is cut short.");
    EXPECT_EQ(box(element(image)), "300,2000 800x400");
    EXPECT_EQ(element(image).picturePath, drawing);
    EXPECT_FALSE(w->DesignChanged());

    // Delete marks; a deleted element is hidden and stays selected, a second Delete does nothing.
    w->Delete();
    EXPECT_TRUE(w->DesignChanged());
    EXPECT_FALSE(widget(image)->isVisible());
    EXPECT_EQ(w->SelectedElement(), image);
}

TEST_P(DesignerElements, BarcodesGoThroughTheirDialogIntoTheRow)
{
    const int barcode = draw(BarcodeTool, {300, 300}, {3300, 1300}, w->picFooter);
    auto* shownBox = static_cast<BarcodeBox*>(widget(barcode));
    EXPECT_TRUE(shownBox->drawn());
    EXPECT_EQ(shownBox->drawing().pixelColor(0, 0), QColor(Qt::white));

    // OK without changes keeps every value.
    const TemplateElement was = element(barcode);
    w->design().markSaved();
    WhenModalIs<frmBarCode>([](frmBarCode* d) {
        EXPECT_EQ(d->windowTitle(), "Bar Code Properties");
        EXPECT_TRUE(d->optCodeText[1]->isChecked()) << "bound to ProductCode";
        EXPECT_TRUE(d->optBarCode[6]->isChecked());
        EXPECT_TRUE(d->Option1[0]->isChecked());
        EXPECT_FALSE(d->fraOrientation->isVisible());
        d->cmdOk->click();
    });
    w->mnuBarCodeProperties->trigger();
    EXPECT_EQ(box(element(barcode)), box(was));
    EXPECT_TRUE(w->DesignChanged());

    // The empty field line unbinds; a new symbology and code; a cancel changes nothing.
    WhenModalIs<frmBarCode>([](frmBarCode* d) {
        d->cmbField->setCurrentIndex(0);
        d->optBarCode[0]->setChecked(true);
        d->txtCode->setText("590123412345");
        d->txtHeight->setText("0");
        d->cmdOk->click();
    });
    w->mnuBarCodeProperties->trigger();
    EXPECT_EQ(element(barcode).code, "");
    EXPECT_EQ(element(barcode).displayName, "");
    EXPECT_EQ(element(barcode).barcodeType, "EAN13");
    EXPECT_EQ(element(barcode).height, 0);
    WhenModalIs<frmBarCode>([](frmBarCode* d) {
        d->txtHeight->setText("20");
        d->txtCode->setText("999");
        d->close();
    });
    w->mnuBarCodeProperties->trigger();
    EXPECT_EQ(element(barcode).height, 0);
    EXPECT_EQ(element(barcode).constant, "590123412345");

    // Drawn black on white once it has a size again.
    WhenModalIs<frmBarCode>([](frmBarCode* d) {
        d->txtHeight->setText("20");
        d->cmdOk->click();
    });
    w->mnuBarCodeProperties->trigger();
    EXPECT_EQ(element(barcode).height, 1134);
    const QImage drawn = shownBox->drawing();
    int black = 0;
    for (int x = 0; x < drawn.width(); ++x)
        black += drawn.pixelColor(x, drawn.height() / 3) == QColor(Qt::black) ? 1 : 0;
    EXPECT_GT(black, 10);

    // A code the symbology refuses is told once, by the drawing; the box stays white.
    TestPresenter().clear();
    WhenModalIs<frmBarCode>([](frmBarCode* d) {
        d->txtCode->setText("ABC");
        d->cmdOk->click();
    });
    w->mnuBarCodeProperties->trigger();
    EXPECT_EQ(TestPresenter().shown.size(), 1);
    shownBox->repaint();
    EXPECT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(shownBox->drawing().pixelColor(shownBox->width() / 2, shownBox->height() / 3), QColor(Qt::white));
    WhenModalIs<frmBarCode>([](frmBarCode* d) {
        d->txtCode->setText("590123412345");
        d->cmdOk->click();
    });
    w->mnuBarCodeProperties->trigger();

    ASSERT_TRUE(w->SaveTemplateText());
    const PrintTemplate saved = ParsePrintTemplate(stored());
    ASSERT_EQ(saved.elements.size(), 1);
    EXPECT_EQ(saved.elements[0].barcodeType, "EAN13");
    EXPECT_EQ(saved.elements[0].constant, "590123412345");
    EXPECT_EQ(saved.elements[0].band, TemplateBand::Footer);
}

// A metafile logo loaded into an image frame and the frame made another shape than the
// logo's own 4:3 (125 x 110) by its corner handle: the logo's text stretches with the frame,
// its letters apart and where LibreOffice's rasterisation stretched to the frame has them.
TEST_P(DesignerElements, MetafileTextStretchesWithItsFrame)
{
    QTemporaryDir dir;
    const QString logo = dir.filePath("logo.emf");
    // A font as wide as its em, given with the letters' advances: drawn at that width the
    // letters stood over each other.
    ASSERT_TRUE(QFile::copy(QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/emf-logo-em-width.emf"), logo));
    const int image = draw(ImageTool, {300, 300}, {2300, 1800});
    WhenModalIs<QFileDialog>([logo](QFileDialog* d) {
        d->selectFile(logo);
        static_cast<QDialog*>(d)->accept();
    });
    w->mnuLoadPicture->trigger();
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
    EXPECT_EQ(element(image).picturePath, logo);

    const TemplateElement fitted = element(image);
    const QPoint corner = px(fitted.left + 2500, fitted.top + 2200) - px(w->picSelect[3]->place().x(), w->picSelect[3]->place().y());
    dragOn(w->picSelect[3], {1, 1}, QPoint(1, 1) + corner);
    EXPECT_NEAR(element(image).width, 2500, 30);
    EXPECT_NEAR(element(image).height, 2200, 30);

    const QImage shown = widget(image)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage reference = QImage(QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/emf-logo-em-width-emf.png"))
                                 .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(DifferingShare(shown, reference), 0.04);
    const QRgb red = qRgb(0xC0, 0x20, 0x20);
    const QRect want = InkOf(reference, red), got = InkOf(shown, red);
    ASSERT_FALSE(want.isEmpty());
    EXPECT_NEAR(got.left(), want.left(), 4);
    EXPECT_NEAR(got.right(), want.right(), 4);
    EXPECT_NEAR(got.top(), want.top(), 4);
    EXPECT_NEAR(got.bottom(), want.bottom(), 4);
}
