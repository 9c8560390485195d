// The designer window's elements: their widgets, the element menus and handles, drawing new
// elements with the tools, selecting, moving and resizing them, and the clipboard.
#include "frmnewproperties.h"

#include "apitextbox.h"
#include "barcodebox.h"
#include "handledot.h"
#include "linem.h"
#include "pixelrect.h"
#include "shownpicture.h"
#include "pointeroverride.h"
#include "shapem.h"
#include "surfacewidgets.h"

#include "core/base/bgrcolor.h"
#include "core/ui/listselect.h"
#include "designer/elementcreation.h"
#include "designer/elementgeometry.h"
#include "printing/render/pictureloader.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

// A size of zero or less is skipped, since setPointSizeF does not accept it, and the font keeps
// Qt's default size.
QFont elementFont(const TemplateElement& e)
{
    QFont f(e.fontName);
    if (e.fontSize > 0)
        f.setPointSizeF(e.fontSize);
    f.setBold(e.bold);
    f.setItalic(e.italic);
    f.setUnderline(e.underline);
    f.setStrikeOut(e.strikethrough);
    return f;
}

// The numbers follow the order of the alignment menu items: 0 left, 1 right, 2 centre. A value
// outside these falls back to left.
Qt::Alignment alignmentOf(int a) { return a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft; }

// Text boxes paint with Base and Text, labels with Window and WindowText. Setting both pairs lets
// one helper serve QTextEdit, QLineEdit and the QLabel frame of an image.
void colourText(QWidget* w, const TemplateElement& e)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, BgrToColor(e.backColor));
    p.setColor(QPalette::Window, BgrToColor(e.backColor));
    p.setColor(QPalette::Text, BgrToColor(e.foreColor));
    p.setColor(QPalette::WindowText, BgrToColor(e.foreColor));
    w->setPalette(p);
    // A child QLabel does not paint its own background unless this is on, so an image frame would
    // show the band's colour instead of the element's.
    w->setAutoFillBackground(true);
}

QAction* menuItem(QMenu* menu, const QString& caption, const char* name)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

// The menu starts hidden in the menu bar. MakeSelected, MakeSelected2 and SelectLine show the one
// that fits the selected element, after HideElementMenus has hidden the rest.
QMenu* elementMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setVisible(false);
    return m;
}

// The element menus' own Cut, Copy and Delete items.
void clipboardItems(QMenu* menu, const QString& kind, const QString& cutCaption, frmNewProperties* w)
{
    menu->addSeparator();
    QAction* cut = menu->addAction(cutCaption);
    // The kind goes into the object name as it is and into the captions in lower case: "Label"
    // gives mnuCutLabel and "&Copy label".
    cut->setObjectName(QStringLiteral("mnuCut") + kind);
    QAction* copy = menu->addAction(QStringLiteral("&Copy ") + kind.toLower());
    copy->setObjectName(QStringLiteral("mnuCopy") + kind);
    QAction* del = menu->addAction(QStringLiteral("&Delete ") + kind.toLower());
    del->setObjectName(QStringLiteral("mnuDelete") + kind);
    // The same three slots serve the menu of every kind, because Cut, Copy and Delete act on
    // selected_ and not on the menu they came from.
    QObject::connect(cut, &QAction::triggered, w, &frmNewProperties::Cut);
    QObject::connect(copy, &QAction::triggered, w, &frmNewProperties::Copy);
    QObject::connect(del, &QAction::triggered, w, &frmNewProperties::Delete);
}

// The widths 1 to 10 of a submenu, checkable.
std::array<QAction*, 10> widthItems(QMenu* menu, const char* name)
{
    std::array<QAction*, 10> items{};
    for (int n = 1; n <= 10; ++n) {
        QAction* a = menu->addAction(QString::number(n));
        a->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(n));
        a->setCheckable(true);
        // Width n sits at index n - 1, so width 3 is items[2], although its object name ends in
        // _3. Code that ticks a width must subtract one.
        items[size_t(n - 1)] = a;
    }
    return items;
}

// Only direct children are searched, which finds the inner picture label of an image frame. A null
// frame gives null, and so does a frame without such a label; the callers pass the frames of image
// elements and use the result untested.
QWidget* pictureOf(QWidget* frame) { return frame ? frame->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr; }

const QPixmap& placeholderPicture()
{
    // A local static is built at the first call, when QApplication and its style exist. At
    // namespace scope it would be built before main, too early for a pixmap.
    static const QPixmap p = QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32);
    return p;
}

} // namespace

// Selecting an element uses these menus and actions without testing the pointers, so this has to
// run before the first selection.
void frmNewProperties::buildElementMenus()
{
    mnuLabel = elementMenu(menuBar, "mnuLabel", QStringLiteral("&Label"));
    mnuLabelFont = menuItem(mnuLabel, QStringLiteral("&Font"), "mnuLabelFont");
    mnuLabelBackColor = menuItem(mnuLabel, QStringLiteral("&Back Color"), "mnuLabelBackColor");
    // Labels keep the alignment they were made with: these are never shown.
    QAction* allign = menuItem(mnuLabel, QStringLiteral("Allign"), "mnuLabelAllign");
    allign->setVisible(false);
    const char* labelAlign[] = {"&Left Justify", "&Right Justify", "&Center"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = menuItem(mnuLabel, QLatin1String(labelAlign[i]), "");
        a->setObjectName(QStringLiteral("mnuLabelAlign_%1").arg(i));
        a->setCheckable(true);
        a->setVisible(false);
        // The loop index doubles as the alignment value, captured by value so that each item keeps
        // its own. The flag tells SetAlignment whether a label (true) or a field (false) is meant.
        connect(a, &QAction::triggered, this, [this, i] { SetAlignment(i, true); });
        mnuLabelAlign[size_t(i)] = a;
    }
    clipboardItems(mnuLabel, QStringLiteral("Label"), QStringLiteral("C&ut label"), this);

    mnuDataField = elementMenu(menuBar, "mnuDataField", QStringLiteral("&Data Field"));
    mnuFieldFont = menuItem(mnuDataField, QStringLiteral("&Font"), "mnuFieldFont");
    mnuFieldBackColor = menuItem(mnuDataField, QStringLiteral("&Back Color"), "mnuFieldBackColor");
    mnuDataField->addSeparator();
    menuItem(mnuDataField, QStringLiteral("Allign:"), "mnuFieldAllign")->setEnabled(false);
    const char* fieldAlign[] = {"&Left Justify", "&RightJustify", "&Center"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = mnuDataField->addAction(QLatin1String(fieldAlign[i]));
        a->setObjectName(QStringLiteral("mnuFieldAlign_%1").arg(i));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { SetAlignment(i, false); });
        mnuFieldAlign[size_t(i)] = a;
    }
    clipboardItems(mnuDataField, QStringLiteral("Field"), QStringLiteral("C&ut  field"), this);

    mnuImage = elementMenu(menuBar, "mnuImage", QStringLiteral("&Image"));
    mnuLoadPicture = menuItem(mnuImage, QStringLiteral("&Load Picture"), "mnuLoadPicture");
    clipboardItems(mnuImage, QStringLiteral("Image"), QStringLiteral("C&ut image"), this);

    mnuShape = elementMenu(menuBar, "mnuShape", QStringLiteral("&Shape"));
    mnuRectangle = menuItem(mnuShape, QStringLiteral("&Rectangle"), "mnuRectangle");
    mnuRectangle->setCheckable(true);
    mnuRoundedRectangle = menuItem(mnuShape, QStringLiteral("R&ounded Rectangle"), "mnuRoundedRectangle");
    mnuRoundedRectangle->setCheckable(true);
    mnuShapeColor = menuItem(mnuShape, QStringLiteral("Shape &Color"), "mnuShapeColor");
    mnuShapeCoordinates = menuItem(mnuShape, QStringLiteral("Coordinates"), "mnuShapeCoordinates");
    mnuShapeCoordinates->setVisible(false);
    mnuBorderWidth = mnuShape->addMenu(QStringLiteral("&Border Width"));
    mnuBorderWidth->setObjectName(QStringLiteral("mnuBorderWidth"));
    mnuBorderWidths = widthItems(mnuBorderWidth, "mnuBorderWidth");
    clipboardItems(mnuShape, QStringLiteral("Shape"), QStringLiteral("C&ut shape"), this);

    mnuLine = elementMenu(menuBar, "mnuLine", QStringLiteral("&Line"));
    mnuLineCoordinates = menuItem(mnuLine, QStringLiteral("Coordinates"), "mnuLineCoordinates");
    mnuLineCoordinates->setVisible(false);
    mnuLineColor = menuItem(mnuLine, QStringLiteral("Line C&olor"), "mnuLineColor");
    mnuLineWidth = mnuLine->addMenu(QStringLiteral("Line &Width"));
    mnuLineWidth->setObjectName(QStringLiteral("mnuLineWidth"));
    mnuLineWidths = widthItems(mnuLineWidth, "mnuLineWidth");
    clipboardItems(mnuLine, QStringLiteral("Line"), QStringLiteral("C&ut line"), this);

    mnuBarCode = elementMenu(menuBar, "mnuBarCode", QStringLiteral("&Bar Code"));
    mnuBarCodeProperties = menuItem(mnuBarCode, QStringLiteral("&Properties"), "mnuBarCodeProperties");
    mnuBarCodeFont = menuItem(mnuBarCode, QStringLiteral("&Font"), "mnuBarCodeFont");
    clipboardItems(mnuBarCode, QStringLiteral("Barcode"), QStringLiteral("C&ut barcode"), this);

    // Never shown, without commands.
    mnuProperties = elementMenu(menuBar, "mnuProperties", QStringLiteral("&Properties"));
    mnuProperties->addAction(QStringLiteral("&Color"));
    mnuProperties->addAction(QStringLiteral("Bo&rder Color"));

    connect(mnuLabelFont, &QAction::triggered, this, &frmNewProperties::ChangeFont);
    connect(mnuFieldFont, &QAction::triggered, this, &frmNewProperties::ChangeFont);
    connect(mnuLabelBackColor, &QAction::triggered, this, &frmNewProperties::ChangeBackColor);
    connect(mnuFieldBackColor, &QAction::triggered, this, &frmNewProperties::ChangeBackColor);
    connect(mnuLoadPicture, &QAction::triggered, this, &frmNewProperties::LoadPictureCommand);
    // The argument is the element's shape value. MakeSelected2 reads it back the same way: 4 ticks
    // Rounded Rectangle and any other value ticks Rectangle.
    connect(mnuRectangle, &QAction::triggered, this, [this] { SetShapeKind(0); });
    connect(mnuRoundedRectangle, &QAction::triggered, this, [this] { SetShapeKind(4); });
    connect(mnuShapeColor, &QAction::triggered, this, &frmNewProperties::ChangeShapeColor);
    connect(mnuShapeCoordinates, &QAction::triggered, this, &frmNewProperties::CoordinatesOfShape);
    connect(mnuLineCoordinates, &QAction::triggered, this, &frmNewProperties::CoordinatesOfLine);
    connect(mnuLineColor, &QAction::triggered, this, &frmNewProperties::ChangeLineColor);
    // n is captured by value; captured by reference it would refer to a loop variable that is gone
    // when the item is chosen.
    for (int n = 1; n <= 10; ++n) {
        connect(mnuBorderWidths[size_t(n - 1)], &QAction::triggered, this, [this, n] { SetBorderWidth(n); });
        connect(mnuLineWidths[size_t(n - 1)], &QAction::triggered, this, [this, n] { SetLineWidth(n); });
    }
    connect(mnuBarCodeProperties, &QAction::triggered, this, &frmNewProperties::BarcodeProperties);
    connect(mnuBarCodeFont, &QAction::triggered, this, &frmNewProperties::BarcodeFont);
}

// The handles are made once and shared by all elements. They start out in picHead, and the select
// methods move them to the band of the selected element: six for labels, fields, images and
// barcodes, eight for shapes, three for lines.
void frmNewProperties::buildHandles()
{
    // These pointers are fixed per handle and must stay in the order of SelectionHandlePositions.
    // The frame and line handles get theirs while the mouse moves over them, because it changes
    // once a drag has begun.
    const Qt::CursorShape selectPointers[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                              Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor};
    for (int h = 0; h < 6; ++h) {
        auto* d = new HandleDot(QStringLiteral("picSelect_%1").arg(h), HandleDot::Highlight, picHead);
        d->setCursor(selectPointers[h]);
        connect(d, &HandleDot::pressed, this, [this, h](Qt::MouseButton b, QPoint at) { selectHandlePressed(h, b, at); });
        connect(d, &HandleDot::moved, this, [this, h](Qt::MouseButtons b, QPoint at) { selectHandleMoved(h, b, at); });
        connect(d, &HandleDot::released, this, [this, h](Qt::MouseButton b, QPoint at) { selectHandleReleased(h, b, at); });
        picSelect[size_t(h)] = d;
    }
    for (int h = 0; h < 8; ++h) {
        auto* d = new HandleDot(QStringLiteral("picBlackDot_%1").arg(h), HandleDot::WhiteWithBorder, picHead);
        connect(d, &HandleDot::pressed, this, [this, h](Qt::MouseButton b, QPoint at) { frameHandlePressed(h, b, at); });
        connect(d, &HandleDot::moved, this, [this, h](Qt::MouseButtons b, QPoint at) { frameHandleMoved(h, b, at); });
        connect(d, &HandleDot::released, this, [this, h](Qt::MouseButton b, QPoint at) { frameHandleReleased(h, b, at); });
        picBlackDot[size_t(h)] = d;
    }
    for (int h = 0; h < 3; ++h) {
        auto* d = new HandleDot(QStringLiteral("picLineDot_%1").arg(h), HandleDot::WhiteWithBorder, picHead);
        connect(d, &HandleDot::pressed, this, [this, h](Qt::MouseButton b, QPoint at) { lineHandlePressed(h, b, at); });
        connect(d, &HandleDot::moved, this, [this, h](Qt::MouseButtons b, QPoint at) { lineHandleMoved(h, b, at); });
        connect(d, &HandleDot::released, this, [this, h](Qt::MouseButton b, QPoint at) { lineHandleReleased(h, b, at); });
        picLineDot[size_t(h)] = d;
    }
}

// --- lookups

int frmNewProperties::elementIndexOf(const QObject* widget) const
{
    // Climbs from the given object through its parents, so the viewport of a label or the inner
    // picture of an image leads to its element too. The climb ends at this window, and -1 means no
    // element was found on the way.
    for (const QObject* o = widget; o && o != this; o = o->parent()) {
        if (!o->isWidgetType())
            continue;
        // The const_cast serves the pointer comparison in the list alone; nothing is changed
        // through it.
        const int i = int(elementWidgets_.indexOf(static_cast<QWidget*>(const_cast<QObject*>(o))));
        if (i >= 0)
            return i;
    }
    return -1;
}

// Null means that the index is no element or that its widget has not been made yet, so a non-null
// result also makes elementWidgets_[index] valid. The pointer leads into the design's own list:
// after moveElement the callers read the new position through it.
const TemplateElement* frmNewProperties::elementAt(int index) const
{
    if (!design_.isElement(index) || index >= elementWidgets_.size())
        return nullptr;
    return &design_.elements()[index].element;
}

// False when nothing is selected, so callers need no test of their own before asking for the kind.
bool frmNewProperties::selectedIs(std::initializer_list<ElementKind> kinds) const
{
    const TemplateElement* e = elementAt(selected_);
    return e && std::find(kinds.begin(), kinds.end(), e->kind) != kinds.end();
}

// The reverse of bandWidget, found by trying the four bands. A widget that is none of them gives
// no value, and createElement then makes nothing.
std::optional<TemplateBand> frmNewProperties::bandOf(const QWidget* band) const
{
    for (int b = 0; b < 4; ++b)
        if (bandWidget(TemplateBand(b)) == band)
            return TemplateBand(b);
    return std::nullopt;
}

// --- element widgets

QWidget* frmNewProperties::makeElementWidget(int index)
{
    // The element must already be in the design. Its widget goes into elementWidgets_ under the
    // same index, a pairing that the lookups and all the mouse handlers depend on. Widgets for new
    // elements are appended, so they must be made in the order of their indices.
    const TemplateElement& e = design_.elements()[index].element;
    DesignBand* band = bandWidget(e.band);
    const QString number = QString::number(e.number);
    QWidget* w = nullptr;
    switch (e.kind) {
    case ElementKind::Label: {
        auto* box = new QTextEdit(band);
        box->setObjectName(QStringLiteral("Hlbl_") + number);
        // An element has one font and one colour for its whole text, so formatting pasted from
        // elsewhere must not get into the box.
        box->setAcceptRichText(false);
        box->setFrameShape(QFrame::NoFrame);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->document()->setDocumentMargin(0);
        // A QTextEdit receives its mouse events on the viewport and its focus events on the box
        // itself. The box gets the filter further down, and both are needed for textElementEvent
        // to see everything.
        box->viewport()->installEventFilter(this);
        connect(box, &QTextEdit::textChanged, this, [this, box] {
            // The index is looked up at each change from the box, so the box must be in
            // elementWidgets_ before its text is first set.
            const int at = int(elementWidgets_.indexOf(box));
            QString typed = box->toPlainText();
            // The design keeps CR LF line ends while the box works with a bare LF: "a\nb" typed
            // here is stored as "a\r\nb". applyElement turns it back before comparing, otherwise
            // every text of several lines would look changed.
            typed.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
            design_.setElementText(at, typed);
        });
        w = box;
        break;
    }
    case ElementKind::Field: {
        auto* box = new QLineEdit(band);
        box->setObjectName(QStringLiteral("Flbl_") + number);
        // The text of a field is not typed in place; MakeSelected shows the combo box of its band
        // instead.
        box->setReadOnly(true);
        box->setFrame(false);
        w = box;
        break;
    }
    case ElementKind::Image: {
        auto* frame = new QLabel(band);
        frame->setObjectName(QStringLiteral("picImage_") + number);
        // A QLabel takes no focus by default. With this a click focuses the frame, and the FocusIn
        // branch of textElementEvent works for images too.
        frame->setFocusPolicy(Qt::ClickFocus);
        auto* picture = new QLabel(frame);
        picture->setObjectName(QStringLiteral("imgPicture_") + number);
        picture->setScaledContents(true);
        // Where the picture covers the frame, the mouse events arrive at the picture first.
        // elementIndexOf leads from it to the frame's element.
        picture->installEventFilter(this);
        w = frame;
        break;
    }
    case ElementKind::Barcode: {
        auto* box = new BarcodeBox(band);
        box->setObjectName(QStringLiteral("picBarCode_") + number);
        w = box;
        break;
    }
    case ElementKind::Shape: {
        auto* shape = new ShapeM(e.number, band);
        shape->setObjectName(QStringLiteral("ShapeM1_") + number);
        // Shapes and lines report the mouse through their own signals. The positions are in twips
        // relative to the control, as frameMove adds them directly to the element's left and top.
        connect(shape, &ElementControl::MouseDown, this, [this, shape](int b, int, float x, float y) { frameDown(shape, b, x, y); });
        connect(shape, &ElementControl::MouseMove, this, [this, shape](int b, int, float x, float y) { frameMove(shape, b, x, y); });
        connect(shape, &ElementControl::MouseUp, this, [this, shape](int b, int, float x, float y) { frameUp(shape, b, x, y); });
        connect(shape, &ElementControl::KeyDown, this, [this](int key, int) {
            // Delete works on selected_, which a press on this control has set through frameDown.
            if (key == Qt::Key_Delete)
                Delete();
        });
        // Without tracking, move events come only while a button is down, and frameMove could not
        // set the move pointer when the mouse merely passes over.
        shape->setMouseTracking(true);
        w = shape;
        break;
    }
    case ElementKind::Line: {
        auto* line = new LineM(e.number, band);
        line->setObjectName(QStringLiteral("LineM1_") + number);
        connect(line, &ElementControl::MouseDown, this, [this, line](int b, int, float x, float y) { lineDown(line, b, x, y); });
        connect(line, &ElementControl::MouseMove, this, [this, line](int b, int, float x, float y) { lineMove(line, b, x, y); });
        connect(line, &ElementControl::MouseUp, this, [this, line](int b, int, float x, float y) { lineUp(line, b, x, y); });
        connect(line, &ElementControl::KeyDown, this, [this](int key, int) {
            if (key == Qt::Key_Delete)
                Delete();
        });
        line->setMouseTracking(true);
        w = line;
        break;
    }
    }
    // Shapes and lines are left out because their signals already drive frameDown, lineDown and
    // the others.
    if (e.kind != ElementKind::Shape && e.kind != ElementKind::Line)
        w->installEventFilter(this);
    // The widget list must name it before its values are shown (the label's text signal).
    if (index >= elementWidgets_.size())
        elementWidgets_.append(w);
    else
        elementWidgets_[index] = w;
    applyElement(index);
    // A hidden element gets a widget as well; leaving it out would shift the indices of all the
    // widgets after it.
    w->setVisible(!design_.elements()[index].hidden);
    // A new child widget lies on top of its siblings. The overlay has to come back above it, or
    // the element would cover the rubber band and the outlines.
    band->overlay()->raise();
    return w;
}

// Copies the design's values to the widget, never the other way round. An index without an element
// or without a widget is ignored.
void frmNewProperties::applyElement(int index)
{
    const TemplateElement* el = elementAt(index);
    if (!el)
        return;
    const TemplateElement& e = *el;
    QWidget* w = elementWidgets_[index];
    switch (e.kind) {
    case ElementKind::Label: {
        auto* box = static_cast<QTextEdit*>(w);
        box->setFont(elementFont(e));
        colourText(box, e);
        QString shown = e.text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // Setting the text again would put the cursor at the start, empty the undo history and
        // raise textChanged, so an unchanged text is left alone. That matters when just the font
        // or colour of a label being edited changes.
        if (box->toPlainText() != shown)
            box->setPlainText(shown);
        // The default text option holds for the whole document, so paragraphs typed later are
        // aligned the same way without formatting each block.
        QTextOption option = box->document()->defaultTextOption();
        option.setAlignment(alignmentOf(e.alignment));
        box->document()->setDefaultTextOption(option);
        break;
    }
    case ElementKind::Field: {
        auto* box = static_cast<QLineEdit*>(w);
        box->setFont(elementFont(e));
        colourText(box, e);
        if (box->text() != e.text) {
            box->setText(e.text);
            // setText leaves the cursor at the end, which would scroll a long text so that its
            // beginning is out of sight.
            box->setCursorPosition(0);
        }
        box->setAlignment(alignmentOf(e.alignment) | Qt::AlignVCenter);
        break;
    }
    case ElementKind::Image: {
        colourText(w, e);
        auto* picture = static_cast<QLabel*>(pictureOf(w));
        // The property remembers the path that was last loaded, so moving or recolouring an image
        // does not read its file again. An invalid value means nothing has been loaded yet, which
        // differs from an empty path: the first pass must set the placeholder even then.
        const QVariant loaded = picture->property("picturePath");
        if (!loaded.isValid() || loaded.toString() != e.picturePath) {
            picture->setProperty("picturePath", e.picturePath);
            if (e.picturePath.trimmed().isEmpty()) {
                picture->setPixmap(placeholderPicture());
            } else {
                // The picture is prepared for the size the frame has now. A later resize with the
                // same path does not come through here; the label's scaled contents then stretch
                // what is already loaded.
                picture->setPixmap(ShownPicture(LoadPicture(e.picturePath), PixelRect(ElementBox(e)).size()));
            }
        }
        picture->show();
        break;
    }
    case ElementKind::Barcode:
        // Only the background is set here. The bars come from DrawBarcodeElement, which
        // createElement, Paste and selectHandleReleased call themselves afterwards.
        static_cast<BarcodeBox*>(w)->setBackColor(BgrToColor(e.backColor));
        break;
    case ElementKind::Shape: {
        auto* shape = static_cast<ShapeM*>(w);
        shape->setShape(e.shape);
        shape->setBackColor(e.backColor);
        shape->setBackstyle(e.backStyle);
        shape->setBorderColor(e.borderColor);
        shape->setBorderStyle(e.borderStyle);
        shape->setBorderWidth(e.borderWidth);
        shape->setFillStyle(e.fillStyle);
        break;
    }
    case ElementKind::Line: {
        auto* line = static_cast<LineM*>(w);
        line->setLX1(float(e.x1));
        line->setLY1(float(e.y1));
        line->setLX2(float(e.x2));
        line->setLY2(float(e.y2));
        line->setBorderStyle(e.borderStyle);
        line->setBorderWidth(e.borderWidth);
        line->setBorderColor(e.borderColor);
        break;
    }
    }
    // The box is in twips and the widget needs pixels. Since the geometry comes from the design,
    // this also replaces whatever a drag has given the widget in the meantime.
    w->setGeometry(PixelRect(ElementBox(e)));
    if (e.kind == ElementKind::Image && FitImageToFrame)
        pictureOf(w)->setGeometry(0, 0, w->width(), w->height());
}

// The design is changed first, because applyElement reads the values back from it. Callers pass an
// altered copy of the element and must not go on using the old values.
void frmNewProperties::changeElement(int index, const TemplateElement& e, bool mark)
{
    design_.setElement(index, e, mark);
    applyElement(index);
}

// --- the rubber band and creation

void frmNewProperties::DrawLine(int X1, int Y1, int X2, int Y2, DesignBand* band)
{
    // Toggling inverts what is there: the first call draws the rectangle and a second one with the
    // same corners removes it. RubberBandBox takes the two corners as they were dragged.
    if (band)
        band->overlay()->toggleRect(RubberBandBox(QPoint(X1, Y1), QPoint(X2, Y2)));
}

void frmNewProperties::DrawLineS(int X1, int Y1, int X2, int Y2, DesignBand* band)
{
    if (band)
        band->overlay()->toggleLine(QLine(X1, Y1, X2, Y2));
}

// Sets the buttons alone; CurrentTool is left as it is. A number outside 0 to 5 unticks all six.
void frmNewProperties::chooseTool(int button)
{
    for (int i = 0; i < 6; ++i)
        Option1[size_t(i)]->setChecked(i == button);
}

// Unticks the Bar Code button as well, which HideElementMenus leaves alone.
void frmNewProperties::releaseTools()
{
    for (QToolButton* b : Option1)
        b->setChecked(false);
}

// Draws or removes the band from DragStart, DragCorner and rubberLine_. These must be the same for
// both calls, or the old mark stays on the band and a second one appears.
void frmNewProperties::toggleRubberBand(DesignBand* band)
{
    if (rubberLine_)
        DrawLineS(DragStart.x(), DragStart.y(), DragCorner.x(), DragCorner.y(), band);
    else
        DrawLine(DragStart.x(), DragStart.y(), DragCorner.x(), DragCorner.y(), band);
}

void frmNewProperties::bandPressed(DesignBand* band, Qt::MouseButton button, QPoint at, QPoint global)
{
    // Both corners start at the press, so a click without a drag creates its element from two
    // equal points and not from the corner of an earlier drag.
    DragStart = DragCorner = at;
    dragBand_ = band;
    rubberDrawn_ = false;
    if (button == Qt::RightButton) {
        PasteBand = band;
        PastePoint = at;
        // exec returns after the menu has closed, so Paste runs while PasteBand and PastePoint
        // still hold this place. They are cleared afterwards, and a Paste from the menu bar then
        // finds no band.
        mnuEdit->exec(global);
        PasteBand = nullptr;
        PastePoint = QPoint();
    }
}

void frmNewProperties::bandMoved(DesignBand* band, Qt::MouseButtons buttons, QPoint at)
{
    ClearAppPointer();
    // The left button must be the only one down, the drag must have begun in this band, and the
    // current tool must be one that makes an element.
    if (buttons != Qt::LeftButton || band != dragBand_ || !ToolElementKind(CurrentTool))
        return;
    // The old mark has to go before rubberLine_ and DragCorner change, since it can be removed
    // only with the values it was drawn with.
    if (rubberDrawn_)
        toggleRubberBand(band);
    rubberLine_ = CurrentTool == QLatin1String("line");
    DragCorner = at;
    toggleRubberBand(band);
    rubberDrawn_ = true;
}

void frmNewProperties::bandReleased(DesignBand* band, Qt::MouseButton button, QPoint)
{
    // A release that belongs to a press in another band creates nothing.
    if (button != Qt::LeftButton || band != dragBand_)
        return;
    if (rubberDrawn_) {
        toggleRubberBand(band);
        rubberDrawn_ = false;
    }
    // This does not ask whether anything was dragged: a plain click with a tool creates an element
    // too.
    if (ToolElementKind(CurrentTool))
        createElement(band);
}

// The order matters: the design gets the element, the widget is made for its index, the bars are
// drawn, the grid moves it, and then it is selected, so that the handles land on the final
// position.
void frmNewProperties::createElement(DesignBand* band)
{
    const std::optional<ElementKind> kind = ToolElementKind(CurrentTool);
    const std::optional<TemplateBand> where = bandOf(band);
    if (!kind || !where)
        return;
    // Width 0 means none has been chosen yet. The first line then gets 2, and the value is kept
    // for the elements that follow. For other kinds a 0 is passed on unchanged.
    if (*kind == ElementKind::Line && LastLineWidth == 0)
        LastLineWidth = 2;
    NewElementContext c;
    c.number = design_.nextNumber(*kind);
    c.gridStep = GridStep;
    c.lineWidth = LastLineWidth;
    c.productCode = pbProductCode;
    // Passed as a pointer so that the counters can be advanced for the next element; Paste uses
    // the same counters.
    c.catalogCounters = &NextCatalogEntry;
    const int index = design_.createElement(NewElement(*kind, *where, DragStart, DragCorner, c));
    QWidget* w = makeElementWidget(index);
    if (*kind == ElementKind::Barcode)
        DrawBarcodeElement(index);
    if (chkGrid->isChecked()) {
        // The point that goes to the grid depends on the element, so it is asked for and not
        // simply taken as left and top.
        const QPoint r = SnapReference(design_.elements()[index].element);
        SnapTo(r.x(), r.y(), w);
    }
    switch (*kind) {
    case ElementKind::Shape: MakeSelected2(w); break;
    case ElementKind::Line: SelectLine(w); break;
    default:
        // The handles are hidden while MakeSelected moves them. The closing IsSelected(true) shows
        // them and hides the handles of a shape or line selected before.
        IsSelected(false);
        MakeSelected(w);
        IsSelected(true);
        break;
    }
    // A tool serves for one element. Without this reset the next click in a band would create
    // another.
    CurrentTool = QStringLiteral("none");
    ClearAppPointer();
    band->unsetCursor();
    releaseTools();
}

// --- labels, fields, images and barcodes

void frmNewProperties::selectTextElement(int index)
{
    // All three steps are needed: MakeSelected may give the handles a new parent, which hides them
    // in Qt, so they have to be shown after it.
    IsSelected(false);
    MakeSelected(elementWidgets_[index]);
    IsSelected(true);
}

// These are the same menus as in the menu bar, with the ticks set by the last selection, so the
// element should be selected before its menu opens.
void frmNewProperties::popUpMenuOf(int index)
{
    const TemplateElement* e = elementAt(index);
    if (!e)
        return;
    QMenu* menu = nullptr;
    switch (e->kind) {
    case ElementKind::Label: menu = mnuLabel; break;
    case ElementKind::Field: menu = mnuDataField; break;
    case ElementKind::Image: menu = mnuImage; break;
    case ElementKind::Barcode: menu = mnuBarCode; break;
    case ElementKind::Shape: menu = mnuShape; break;
    case ElementKind::Line: menu = mnuLine; break;
    }
    menu->exec(QCursor::pos());
}

// Handles the filtered events of labels, fields, images and barcodes. Returning true keeps the
// event from the widget. watched may be a label's viewport or an image's inner picture, while
// index already names the element.
bool frmNewProperties::textElementEvent(int index, QObject* watched, QEvent* e)
{
    const TemplateElement* el = elementAt(index);
    if (!el || el->kind == ElementKind::Shape || el->kind == ElementKind::Line)
        return false;
    QWidget* w = elementWidgets_[index];
    switch (e->type()) {
    case QEvent::FocusIn:
        // Selecting on focus also covers an element reached with the keyboard. Focus events of the
        // inner widgets are passed over.
        if (watched == w) {
            selectTextElement(index);
            // The hook lasts as long as the field has the focus; the FocusOut branch removes it
            // again.
            if (el->kind == ElementKind::Field)
                HookTextBox(w);
        }
        return false;
    case QEvent::FocusOut:
        if (watched == w && el->kind == ElementKind::Field)
            UnhookTextBox(w);
        return false;
    case QEvent::MouseButtonPress: {
        const auto* me = static_cast<QMouseEvent*>(e);
        // An element that already has the focus gets no new FocusIn, so the press selects it as
        // well.
        selectTextElement(index);
        // Images and barcodes open their menu here and swallow the press. For labels and fields
        // the press goes on to the text widget.
        if (me->button() == Qt::RightButton && (el->kind == ElementKind::Image || el->kind == ElementKind::Barcode)) {
            ClearAppPointer();
            popUpMenuOf(index);
            return true;
        }
        if (me->button() == Qt::LeftButton) {
            // Global positions are kept because the widget moves under the pointer during the
            // drag, and positions relative to it would shift along. The origin is kept in twips,
            // as the design has it.
            const QPoint global = me->globalPosition().toPoint();
            move_ = {index, global, w->parentWidget()->mapFromGlobal(global), QPoint(el->left, el->top), false};
        }
        return false;
    }
    case QEvent::MouseMove: {
        const auto* me = static_cast<QMouseEvent*>(e);
        // The move must belong to the element that was pressed, with the left button alone held
        // down.
        if (move_.index != index || me->buttons() != Qt::LeftButton)
            return false;
        const QPoint global = me->globalPosition().toPoint();
        if (!move_.active) {
            // Short of the drag distance a press stays a click (a label takes it to edit).
            if ((global - move_.pressGlobal).manhattanLength() < QApplication::startDragDistance())
                return true;
            move_.active = true;
            // The handles stay hidden during the drag, as they do not follow the widget;
            // finishMove puts them back.
            IsSelected(false);
        }
        // The element follows the pointer, which stays inside the band.
        QWidget* band = w->parentWidget();
        QPoint inBand = band->mapFromGlobal(global);
        // In a band 200 pixels wide a pointer at 230 counts as 199. The inner max keeps the upper
        // limit at 0 or more, since std::clamp requires it not to lie below the lower one and a
        // band may have no height.
        inBand.setX(std::clamp(inBand.x(), 0, std::max(0, band->width() - 1)));
        inBand.setY(std::clamp(inBand.y(), 0, std::max(0, band->height() - 1)));
        const QPoint d = inBand - move_.pressInBand;
        // Each position is worked out from the origin and the whole distance, so rounding does not
        // add up over many moves. Only the widget moves here; the design is changed at the
        // release.
        w->move(TwipsToPixels(move_.origin.x()) + d.x(), TwipsToPixels(move_.origin.y()) + d.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(e);
        if (move_.index != index || me->button() != Qt::LeftButton)
            return false;
        // After a drag the release is swallowed, so the text box does not act on it. After a mere
        // click it is passed on, and the label can be edited.
        const bool moved = move_.active;
        if (moved)
            finishMove(index);
        // Cleared after finishMove, which still needs the origin.
        move_ = {};
        return moved;
    }
    default:
        return false;
    }
}

// Turns the widget's pixel distance into a move in the design. moveElement takes a distance, so
// the present position is subtracted from the target: with origin 1000, a drag worth 300 twips and
// left still at 1000, the move is 300.
void frmNewProperties::finishMove(int index)
{
    QWidget* w = elementWidgets_[index];
    const QPoint d = w->pos() - QPoint(TwipsToPixels(move_.origin.x()), TwipsToPixels(move_.origin.y()));
    const TemplateElement& e = design_.elements()[index].element;
    // Whole twips from where it was, so an element moved back lands where it started.
    design_.moveElement(index, move_.origin.x() + WholeTwips(d.x()) - e.left, move_.origin.y() + WholeTwips(d.y()) - e.top);
    // e refers to the design's element, so it already holds the new position here.
    w->move(TwipsToPixels(e.left), TwipsToPixels(e.top));
    // Snapping comes before MakeSelected, so that the handles are placed around the snapped
    // position.
    if (chkGrid->isChecked())
        SnapTo(e.left, e.top, w);
    MakeSelected(w);
    IsSelected(true);
}

// --- frames and lines

void frmNewProperties::frameDown(QWidget* frame, int button, float x, float y)
{
    const int index = elementIndexOf(frame);
    if (index < 0)
        return;
    MakeSelected2(frame);
    LastElementIndex = index;
    // Button 1 is the left one. Its press starts a drag, while another button goes on to the menu.
    if (button == 1) {
        GrabPoint = QPoint(int(std::lround(x)), int(std::lround(y)));
        ElementDragging = true;
        // Set again by the first move. Until then the press counts as a click, and frameUp does
        // not move the shape.
        frameDragged_ = false;
        return;
    }
    ClearAppPointer();
    mnuShape->exec(QCursor::pos());
}

void frmNewProperties::frameMove(QWidget* frame, int button, float x, float y)
{
    // Set before the button is looked at, so the pointer also shows on a shape that is merely
    // passed over.
    SetAppPointer(Qt::SizeAllCursor);
    const int index = elementIndexOf(frame);
    const TemplateElement* e = elementAt(index);
    if (!e || button != 1 || !ElementDragging)
        return;
    shape1Band_ = bandWidget(e->band);
    // The outline lies where the shape would go: with left 1000, grabbed at 100 and the pointer
    // now at 250, it starts at 1150. The shape itself stays put until the release, so the pointer
    // positions keep referring to the same corner.
    shape1_ = QRect(e->left + int(std::lround(x)) - GrabPoint.x(), e->top + int(std::lround(y)) - GrabPoint.y(), e->width,
                    e->height);
    frameDragged_ = true;
    showShape1(true);
}

void frmNewProperties::frameUp(QWidget* frame, int, float, float)
{
    const int index = elementIndexOf(frame);
    const TemplateElement* e = elementAt(index);
    if (!e)
        return;
    showShape1(false);
    if (ElementDragging && frameDragged_) {
        // shape1_ holds the target position and moveElement takes a distance, hence the
        // subtraction. The next line reads the new position through e.
        design_.moveElement(index, shape1_.left() - e->left, shape1_.top() - e->top);
        frame->move(TwipsToPixels(e->left), TwipsToPixels(e->top));
    }
    // The grid applies to a click as well, so a shape that lies off the grid is moved to it when
    // clicked.
    if (chkGrid->isChecked())
        SnapTo(e->left, e->top, frame);
    MakeSelected2(frame);
    ElementDragging = false;
    frameDragged_ = false;
    // A click on a frame counts as a change too.
    design_.markChanged();
    ClearAppPointer();
}

void frmNewProperties::lineDown(QWidget* line, int button, float x, float y)
{
    const int index = elementIndexOf(line);
    if (index < 0)
        return;
    SelectLine(line);
    // A line needs no counterpart to frameDragged_: lineUp works out the distance from the release
    // point, and a click without movement gives zero.
    LastElementIndex = index;
    if (button == 1) {
        GrabPoint = QPoint(int(std::lround(x)), int(std::lround(y)));
        ElementDragging = true;
        return;
    }
    mnuLine->exec(QCursor::pos());
}

void frmNewProperties::lineMove(QWidget* line, int button, float x, float y)
{
    SetAppPointer(Qt::SizeAllCursor);
    const TemplateElement* e = elementAt(elementIndexOf(line));
    if (!e || button != 1 || !ElementDragging)
        return;
    const QPoint d = QPoint(int(std::lround(x)), int(std::lround(y))) - GrabPoint;
    line1Band_ = bandWidget(e->band);
    // Both ends are shifted by the same distance, so length and slope are kept. The distance is
    // measured from the grab point while the control itself stays in place.
    line1_ = QLine(LineStart(*e) + d, LineEnd(*e) + d);
    showLine1(true);
}

void frmNewProperties::lineUp(QWidget* line, int button, float x, float y)
{
    const int index = elementIndexOf(line);
    const TemplateElement* e = elementAt(index);
    // Unlike frameUp, this does nothing to the element unless a left button drag is ending; the
    // pointer is reset in any case.
    if (e && button == 1 && ElementDragging) {
        showLine1(false);
        const QPoint d = QPoint(int(std::lround(x)), int(std::lround(y))) - GrabPoint;
        design_.moveElement(index, d.x(), d.y());
        // Moving the control is enough, since the line keeps its form inside it.
        line->move(TwipsToPixels(e->left), TwipsToPixels(e->top));
        if (chkGrid->isChecked()) {
            const QPoint r = SnapReference(*e);
            SnapTo(r.x(), r.y(), line);
        }
        // Places the end handles again, as the line may have been moved and then snapped.
        SelectLine(line);
        design_.markChanged();
        ElementDragging = false;
    }
    ClearAppPointer();
}

// --- selection

void frmNewProperties::MakeSelected(QWidget* textCont, const QString&)
{
    // Selects a label, field, image or barcode: places the six handles, records the index and
    // shows the matching menu. Showing the handles is left to IsSelected(true), which has to
    // follow.
    const int index = elementIndexOf(textCont);
    const TemplateElement* e = elementAt(index);
    if (!e)
        return;
    DesignBand* band = bandWidget(e->band);
    const std::array<QPoint, 6> at = SelectionHandlePositions(ElementBox(*e));
    for (int h = 0; h < 6; ++h) {
        HandleDot* d = picSelect[size_t(h)];
        // A handle must be a child of the element's band, because its position counts from that
        // band. Qt hides a widget that gets a new parent.
        if (d->parentWidget() != band)
            d->setParent(band);
        d->placeAt(at[size_t(h)]);
    }
    textCont->setCursor(Qt::SizeAllCursor);
    selected_ = index;
    // This also clears the alignment ticks and hides the field combo boxes, so it must come before
    // the lines that set them for the new selection.
    HideElementMenus();
    switch (e->kind) {
    case ElementKind::Label:
        // The alignment is used as an array index, so a value outside 0 to 2 ticks nothing.
        if (e->alignment >= 0 && e->alignment <= 2)
            mnuLabelAlign[size_t(e->alignment)]->setChecked(true);
        mnuLabel->menuAction()->setVisible(true);
        break;
    case ElementKind::Field: {
        if (e->alignment >= 0 && e->alignment <= 2)
            mnuFieldAlign[size_t(e->alignment)]->setChecked(true);
        mnuDataField->menuAction()->setVisible(true);
        QComboBox* combo = cmbField[size_t(e->band)];
        const QString text = e->text.trimmed();
        // An empty text stands for the first entry. A text that is not in the list gives a
        // negative index: the combo box then has no current item and shows the text as its
        // placeholder.
        const int item = text.isEmpty() ? 0 : FindComboText(combo, text);
        combo->setCurrentIndex(item);
        combo->setPlaceholderText(item < 0 ? text : QString());
        combo->show();
        break;
    }
    case ElementKind::Image: mnuImage->menuAction()->setVisible(true); break;
    case ElementKind::Barcode: mnuBarCode->menuAction()->setVisible(true); break;
    default: break;
    }
}

void frmNewProperties::MakeSelected2(QWidget* picObject, const QString&)
{
    // The counterpart of MakeSelected for shapes. It shows its eight handles itself and hides
    // those of the other kinds, so no IsSelected(true) may follow, as that would hide them again.
    const int index = elementIndexOf(picObject);
    const TemplateElement* e = elementAt(index);
    if (!e)
        return;
    DesignBand* band = bandWidget(e->band);
    const std::array<QPoint, 8> at = FrameHandlePositions(ElementBox(*e));
    for (int h = 0; h < 8; ++h) {
        HandleDot* d = picBlackDot[size_t(h)];
        if (d->parentWidget() != band)
            d->setParent(band);
        d->placeAt(at[size_t(h)]);
    }
    // An outline left on another band is taken away before the band changes.
    if (shape1Band_ != band) {
        showShape1(false);
        shape1Band_ = band;
    }
    selected_ = index;
    for (HandleDot* d : picBlackDot) {
        d->show();
        d->raise();
    }
    IsSelected(false);
    for (HandleDot* d : picLineDot)
        d->hide();
    SetAppPointer(Qt::SizeAllCursor);
    HideElementMenus();
    // HideElementMenus does not touch the width ticks, so the tick of the shape selected before
    // has to be cleared here.
    for (QAction* a : mnuBorderWidths)
        a->setChecked(false);
    mnuRoundedRectangle->setChecked(e->shape == 4);
    mnuRectangle->setChecked(e->shape != 4);
    // A width outside 1 to 10 has no menu item, and no width is ticked then. Width 3 ticks index
    // 2.
    if (e->borderWidth >= 1 && e->borderWidth <= 10)
        mnuBorderWidths[size_t(e->borderWidth - 1)]->setChecked(true);
    mnuShape->menuAction()->setVisible(true);
    // The outline starts out equal to the shape's box. If a handle is pressed and released without
    // a move, frameHandleReleased thus writes the same box back.
    shape1_ = ElementBox(*e);
    showShape1(shape1Shown_);
}

void frmNewProperties::SelectLine(QWidget* line)
{
    // Selects a line: hides the handles of the other kinds, places and shows its own, and sets
    // line1_ to its present ends.
    const int index = elementIndexOf(line);
    const TemplateElement* e = elementAt(index);
    if (!e)
        return;
    for (HandleDot* d : picBlackDot)
        d->hide();
    IsSelected(false);
    DesignBand* band = bandWidget(e->band);
    const std::array<QPoint, 3> at = LineHandlePositions(*e);
    for (int h = 0; h < 3; ++h) {
        HandleDot* d = picLineDot[size_t(h)];
        if (d->parentWidget() != band)
            d->setParent(band);
        d->placeAt(at[size_t(h)]);
    }
    showLine1(false);
    line1Band_ = band;
    line1_ = QLine(LineStart(*e), LineEnd(*e));
    selected_ = index;
    picLineDot[0]->show();
    picLineDot[0]->raise();
    // The middle handle is placed but not shown, and the handle methods ignore it as well.
    picLineDot[1]->hide();
    picLineDot[2]->show();
    picLineDot[2]->raise();
    HideElementMenus();
    for (QAction* a : mnuLineWidths)
        a->setChecked(false);
    if (e->borderWidth >= 1 && e->borderWidth <= 10)
        mnuLineWidths[size_t(e->borderWidth - 1)]->setChecked(true);
    mnuLine->menuAction()->setVisible(true);
}

// The two cases are not mirror images. False hides just the six selection handles, while true also
// hides the handles of shapes and lines, so one set at a time is on view.
void frmNewProperties::IsSelected(bool boolSel)
{
    if (!boolSel) {
        for (HandleDot* d : picSelect)
            d->hide();
        return;
    }
    for (HandleDot* d : picSelect) {
        // selectHandleMoved turns the handles into ghosts during a resize; here they get their
        // normal look back.
        d->setGhost(false);
        d->show();
        d->raise();
    }
    for (HandleDot* d : picBlackDot)
        d->hide();
    for (HandleDot* d : picLineDot)
        d->hide();
}

// Clears what belongs to the last selection: the menus, the field combo boxes and the alignment
// ticks. The caller then shows what fits the new one. The width ticks are not included.
void frmNewProperties::HideElementMenus()
{
    for (QMenu* m : {mnuLabel, mnuDataField, mnuImage, mnuShape, mnuLine, mnuBarCode})
        m->menuAction()->setVisible(false);
    for (QComboBox* c : cmbField)
        c->hide();
    for (QAction* a : mnuLabelAlign)
        a->setChecked(false);
    for (QAction* a : mnuFieldAlign)
        a->setChecked(false);
    // The Bar Code tool keeps its state; the current tool stays whatever is shown.
    for (int i = 0; i < 5; ++i)
        Option1[size_t(i)]->setChecked(false);
}

// Takes the marks off the screen, but selected_ is kept, so commands on the selected element still
// find it.
void frmNewProperties::hideAllHandles()
{
    for (HandleDot* d : picSelect) {
        d->setGhost(false);
        d->hide();
    }
    for (HandleDot* d : picBlackDot)
        d->hide();
    for (HandleDot* d : picLineDot)
        d->hide();
    showShape1(false);
    showLine1(false);
}

// Goes through all four bands, giving the outline to shape1Band_ and clearing the others, so it
// cannot remain behind when the shape's band changes. Without a band nothing is shown, and
// shape1Shown_ stays false.
void frmNewProperties::showShape1(bool shown)
{
    shape1Shown_ = shown && shape1Band_;
    for (int b = 0; b < 4; ++b) {
        DesignBand* band = bandWidget(TemplateBand(b));
        band->overlay()->setOutlineRect(shape1Shown_ && band == shape1Band_ ? std::optional<QRect>(shape1_) : std::nullopt);
    }
}

void frmNewProperties::showLine1(bool shown)
{
    // line1Band_ and line1_ must be set before this is called with true, since the outline is
    // taken from them.
    line1Shown_ = shown && line1Band_;
    for (int b = 0; b < 4; ++b) {
        DesignBand* band = bandWidget(TemplateBand(b));
        band->overlay()->setOutlineLine(line1Shown_ && band == line1Band_ ? std::optional<QLine>(line1_) : std::nullopt);
    }
}

// --- resizing by the handles

void frmNewProperties::selectHandlePressed(int handle, Qt::MouseButton button, QPoint at)
{
    const TemplateElement* e = elementAt(selected_);
    if (!e || e->kind == ElementKind::Shape || e->kind == ElementKind::Line)
        return;
    // A right press on a handle opens the menu for labels and fields. For images and barcodes it
    // starts a resize like any other button.
    if (button == Qt::RightButton && (e->kind == ElementKind::Label || e->kind == ElementKind::Field)) {
        popUpMenuOf(selected_);
        return;
    }
    // The box and the press point are kept as they were at the start, and every later size is
    // worked out from them.
    resize_ = {handle, at, ElementBox(*e), false};
}

void frmNewProperties::selectHandleMoved(int handle, Qt::MouseButtons buttons, QPoint at)
{
    // The handle number ties the move to the press, so passing over a handle without a button down
    // changes nothing.
    if (buttons == Qt::NoButton || resize_.handle != handle || !elementAt(selected_))
        return;
    // The first move makes this a real resize. A press and release without it leaves the element
    // as it is.
    if (!resize_.active) {
        resize_.active = true;
        for (HandleDot* d : picSelect)
            d->setGhost(true);
    }
    // The element follows the pointer; the design takes it at the release.
    const QRect box = ResizeBySelectionHandle(resize_.box, handle, at - resize_.press);
    QWidget* w = elementWidgets_[selected_];
    w->setGeometry(PixelRect(box));
    if (FitImageToFrame && design_.elements()[selected_].element.kind == ElementKind::Image)
        pictureOf(w)->setGeometry(0, 0, w->width(), w->height());
}

void frmNewProperties::selectHandleReleased(int handle, Qt::MouseButton, QPoint at)
{
    if (resize_.handle != handle)
        return;
    // Copied and cleared before anything else, so no path below leaves a resize pending.
    const HandleDrag drag = resize_;
    resize_ = {};
    const TemplateElement* e = elementAt(selected_);
    if (!drag.active || !e)
        return;
    TemplateElement changed = *e;
    // The final box is worked out in twips from the starting box, not from the widget, whose pixel
    // geometry is rounded.
    SetElementBox(changed, ResizeBySelectionHandle(drag.box, handle, at - drag.press));
    changeElement(selected_, changed);
    QWidget* w = elementWidgets_[selected_];
    MakeSelected(w);
    IsSelected(true);
    // The bars must be drawn again for the new size, as applyElement does not do it.
    if (changed.kind == ElementKind::Barcode)
        DrawBarcodeElement(selected_);
}

void frmNewProperties::frameHandlePressed(int, Qt::MouseButton, QPoint)
{
    // The flag is shared with the line handles, so it is set only when the selected element is of
    // the right kind.
    if (selectedIs({ElementKind::Shape}))
        HandleDragging = true;
}

void frmNewProperties::frameHandleMoved(int handle, Qt::MouseButtons, QPoint at)
{
    const TemplateElement* e = elementAt(selected_);
    if (!e || e->kind != ElementKind::Shape)
        return;
    showShape1(false);
    // Without a drag the handle just shows the pointer for its direction. The table is indexed by
    // handle number and must keep the order of FrameHandlePositions.
    if (!HandleDragging) {
        static const Qt::CursorShape pointers[] = {Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeBDiagCursor,
                                                   Qt::SizeVerCursor,   Qt::SizeFDiagCursor, Qt::SizeHorCursor,
                                                   Qt::SizeBDiagCursor, Qt::SizeVerCursor};
        SetAppPointer(pointers[handle]);
        return;
    }
    SetAppPointer(Qt::CrossCursor);
    shape1Band_ = bandWidget(e->band);
    // Worked out from the box in the design, which stays unchanged during the drag, and not from
    // the previous outline.
    shape1_ = FrameOutline(ElementBox(*e), handle, at);
    showShape1(true);
}

void frmNewProperties::frameHandleReleased(int, Qt::MouseButton, QPoint)
{
    if (!HandleDragging)
        return;
    HandleDragging = false;
    const TemplateElement* e = elementAt(selected_);
    if (e && e->kind == ElementKind::Shape) {
        TemplateElement changed = *e;
        // The last outline becomes the shape's box, and MakeSelected2 then places the handles
        // around it.
        SetElementBox(changed, shape1_);
        showShape1(false);
        changeElement(selected_, changed);
        MakeSelected2(elementWidgets_[selected_]);
    }
    ClearAppPointer();
}

void frmNewProperties::lineHandlePressed(int handle, Qt::MouseButton, QPoint)
{
    // Handle 1 is the middle one and moves nothing; 0 is the start of the line and 2 its end.
    if (handle == 1 || !selectedIs({ElementKind::Line}))
        return;
    HandleDragging = true;
    lineEndMoved_ = false;
}

void frmNewProperties::lineHandleMoved(int handle, Qt::MouseButtons, QPoint at)
{
    const TemplateElement* e = elementAt(selected_);
    if (handle == 1 || !e || e->kind != ElementKind::Line)
        return;
    showLine1(false);
    if (!HandleDragging) {
        SetAppPointer(Qt::SizeFDiagCursor);
        return;
    }
    SetAppPointer(Qt::CrossCursor);
    line1Band_ = bandWidget(e->band);
    // Handle 0 moves the start and keeps the end, and the other one does the reverse. The fixed
    // end is read from the design, so it does not drift.
    line1_ = handle == 0 ? QLine(at, LineEnd(*e)) : QLine(LineStart(*e), at);
    lineEndMoved_ = true;
    showLine1(true);
}

void frmNewProperties::lineHandleReleased(int, Qt::MouseButton, QPoint)
{
    if (!HandleDragging)
        return;
    HandleDragging = false;
    // This removes the outline but keeps line1_, which is still needed for the new geometry below.
    showLine1(false);
    const TemplateElement* e = elementAt(selected_);
    if (e && e->kind == ElementKind::Line) {
        // A release where nothing was dragged leaves the line as it is.
        if (lineEndMoved_) {
            TemplateElement changed = *e;
            // GridStep is passed on here whether or not chkGrid is ticked.
            SetLineGeometry(changed, LineBetween(line1_.p1(), line1_.p2(), GridStep));
            changeElement(selected_, changed);
        }
        // Done even when nothing was dragged, so the handles and line1_ match the line again.
        SelectLine(elementWidgets_[selected_]);
    }
    lineEndMoved_ = false;
    ClearAppPointer();
}

// --- the clipboard

void frmNewProperties::Copy()
{
    // Without a selected element the clipboard keeps what it had, and Paste stays as it was.
    const TemplateElement* e = elementAt(selected_);
    if (!e)
        return;
    clipboard_.copy(*e);
    mnuPaste->setEnabled(true);
}

// The element is hidden and not removed from the lists. Removing it would shift the indices that
// tie elementWidgets_ to the design.
void frmNewProperties::Delete()
{
    const TemplateElement* e = elementAt(selected_);
    if (!e)
        return;
    // It stays selected although hidden; Save leaves it out.
    design_.hideElement(selected_);
    elementWidgets_[selected_]->hide();
    for (HandleDot* d : picLineDot)
        d->hide();
    // Shapes carry the eight frame handles and the other kinds the six selection handles; the line
    // handles are hidden in either case.
    if (e->kind == ElementKind::Shape) {
        for (HandleDot* d : picBlackDot)
            d->hide();
    } else {
        for (HandleDot* d : picSelect)
            d->hide();
    }
}

void frmNewProperties::Cut()
{
    // Without a selection neither step runs, so the clipboard is not touched.
    if (!elementAt(selected_))
        return;
    Copy();
    Delete();
}

void frmNewProperties::Paste()
{
    // PasteBand is set while the menu of a right-clicked band is open. Pasting from elsewhere
    // passes no band and the point 0, 0, and the clipboard settles the place.
    const std::optional<TemplateBand> band = PasteBand ? bandOf(PasteBand) : std::nullopt;
    const std::optional<TemplateElement> e = clipboard_.pasted(band, band ? PastePoint : QPoint(0, 0), NextCatalogEntry);
    // No value means there is nothing to paste, and the design stays unchanged.
    if (!e)
        return;
    const int index = design_.createElement(*e);
    QWidget* w = makeElementWidget(index);
    if (e->kind == ElementKind::Barcode)
        DrawBarcodeElement(index);
    // Only a pasted field is selected at once, which brings up the combo box of its band. For
    // other kinds the earlier selection stays.
    if (e->kind == ElementKind::Field)
        MakeSelected(w);
}

// Does the same as Delete, but for a field alone; with any other element selected, or none, it
// does nothing.
void frmNewProperties::DeleteField()
{
    if (!selectedIs({ElementKind::Field}))
        return;
    design_.hideElement(selected_);
    elementWidgets_[selected_]->hide();
    for (HandleDot* d : picSelect)
        d->hide();
}
