// The designer window's element properties: the element menus' font, colour, alignment, width,
// shape and picture commands, the field combos, the coordinates box, and barcodes (drawing,
// the barcode dialog and their font).
#include "frmnewproperties.h"

#include "barcodebox.h"
#include "frmbarcode.h"
#include "frmcoordinates.h"
#include "pixelrect.h"
#include "shownpicture.h"
#include "pointeroverride.h"

#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/ui/commondlg.h"
#include "designer/barcodeelement.h"
#include "designer/elementcreation.h"
#include "designer/elementgeometry.h"
#include "designer/fieldcatalog.h"
#include "printing/render/modfunctions.h"
#include "printing/render/pictureloader.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

namespace {

// Only direct children are searched, so a label nested deeper is not picked up; null comes back
// for a null frame or one without a label.
QLabel* pictureOf(QWidget* frame) { return frame ? frame->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr; }

// A whole number of twips typed in a box; nullopt for anything else.
std::optional<int> twipsIn(const QLineEdit* box)
{
    const std::optional<double> n = ParseNumber(box->text().trimmed());
    // The 1e9 limit keeps the rounded value inside a 32-bit int, and even the difference of two
    // accepted values, at most 2e9, still fits.
    if (!n || !std::isfinite(*n) || std::abs(*n) > 1e9)
        return std::nullopt;
    // Halves round away from zero: 1234.5 gives 1235 and -1234.5 gives -1235.
    return int(std::lround(*n));
}

} // namespace

// --- field combos and binding

void frmNewProperties::FillFieldCombos()
{
    // The combo's index doubles as the TemplateBand value whose captions fill it.
    for (int b = 0; b < 4; ++b) {
        QComboBox* c = cmbField[size_t(b)];
        c->clear();
        c->addItem(QStringLiteral("<none>"));
        const FieldCaptionList& captions = FieldCaptions(TemplateBand(b));
        for (int n = 1; n < FieldCatalogSize; ++n)
            if (!captions[size_t(n)].trimmed().isEmpty())
                c->addItem(captions[size_t(n)]);
    }
}

void frmNewProperties::BindField(int n)
{
    if (!selectedIs({ElementKind::Field}))
        return;
    // Edits are made on a copy and handed back through changeElement with the element's index; the
    // other commands here follow the same pattern.
    TemplateElement e = design_.elements()[selected_].element;
    // A negative n, such as the -1 a combo box reports when it has no current item, is passed on
    // as 0.
    BindFieldToEntry(e, std::max(0, n));
    changeElement(selected_, e);
    design_.markChanged();
}

// --- font and colours

void frmNewProperties::ChangeFont()
{
    if (!selectedIs({ElementKind::Label, ElementKind::Field, ElementKind::Barcode}))
        return;
    // The index is taken before the dialog opens, so the result goes to the element whose font was
    // shown.
    const int index = selected_;
    TemplateElement e = design_.elements()[index].element;
    try {
        CommonDlg& dlg = *dlgCommonDialog;
        dlg.CancelError = true;
        dlg.FLAGS = 3;
        dlg.FontCharSet = e.charset;
        dlg.FontBold = e.bold;
        dlg.FontItalic = e.italic;
        dlg.FontName = e.fontName;
        // The dialog works in whole points, so a size of 8.25 goes in as 8.
        dlg.FontSize = int(std::lround(e.fontSize));
        dlg.FontStrikethru = e.strikethrough;
        dlg.FontUnderline = e.underline;
        dlg.FontColor = e.foreColor;
        dlg.hOwner = this;
        bool chosen = false;
        try {
            chosen = dlg.ShowFont();
        } catch (const AppError&) {
            return; // a failing dialog changes nothing
        }
        // After a cancel the dialog still holds the element's own font, its size in whole points.
        e.bold = dlg.FontBold;
        e.italic = dlg.FontItalic;
        e.fontName = dlg.FontName;
        e.fontSize = float(dlg.FontSize);
        e.strikethrough = dlg.FontStrikethru;
        e.underline = dlg.FontUnderline;
        e.foreColor = dlg.FontColor;
        e.charset = dlg.FontCharSet;
        // The values are written back whether or not a font was chosen; the last argument passes
        // that difference on to changeElement.
        changeElement(index, e, chosen);
    } catch (const std::exception& x) {
        ClearAppPointer();
        QApplication::beep();
        MsgBox(QString::fromStdString(x.what()), Vb::OKOnly, QStringLiteral("Error Message"));
    }
}

namespace {
// The colour dialog titled "Back Color"; nullopt when cancelled.
std::optional<long> chooseColour(CommonDlg& dlg, QWidget* owner)
{
    dlg.DialogTitle = QStringLiteral("Back Color");
    dlg.CancelError = false;
    dlg.hOwner = owner;
    // With CancelError off, a cancel arrives as an invalid QVariant instead of an exception.
    const QVariant c = dlg.ShowColor();
    if (!c.isValid())
        return std::nullopt;
    return c.value<long>();
}
} // namespace

void frmNewProperties::ChangeBackColor()
{
    if (!selectedIs({ElementKind::Label, ElementKind::Field, ElementKind::Image}))
        return;
    const int index = selected_;
    const std::optional<long> colour = chooseColour(*dlgCommonDialog, this);
    // The dialog runs its own event loop, so the element is looked up again afterwards, and the
    // copy is taken only then to hold its current values.
    if (!colour || !elementAt(index))
        return;
    TemplateElement e = design_.elements()[index].element;
    e.backColor = *colour;
    changeElement(index, e);
}

void frmNewProperties::ChangeShapeColor()
{
    if (!selectedIs({ElementKind::Shape}))
        return;
    const int index = selected_;
    const std::optional<long> colour = chooseColour(*dlgCommonDialog, this);
    if (!colour || !elementAt(index))
        return;
    TemplateElement e = design_.elements()[index].element;
    // Shapes and lines both keep their colour in borderColor; backColor stays as it was.
    e.borderColor = *colour;
    changeElement(index, e);
}

void frmNewProperties::ChangeLineColor()
{
    if (!selectedIs({ElementKind::Line}))
        return;
    const int index = selected_;
    const std::optional<long> colour = chooseColour(*dlgCommonDialog, this);
    if (!colour || !elementAt(index))
        return;
    TemplateElement e = design_.elements()[index].element;
    e.borderColor = *colour;
    changeElement(index, e);
}

// --- alignment, widths and shape kind

void frmNewProperties::SetAlignment(int alignment, bool label)
{
    // The flag only picks which menu's ticks move. An alignment outside 0 to 2 would leave all
    // three items unticked.
    const std::array<QAction*, 3>& items = label ? mnuLabelAlign : mnuFieldAlign;
    for (int i = 0; i < 3; ++i)
        items[size_t(i)]->setChecked(i == alignment);
    // The ticks are already set by now, so they follow the command even when there is no element
    // to change.
    const TemplateElement* el = elementAt(selected_);
    if (!el)
        return;
    TemplateElement e = *el;
    e.alignment = alignment;
    changeElement(selected_, e);
}

void frmNewProperties::SetBorderWidth(int width)
{
    // Item n - 1 stands for width n, so width 3 ticks the item at index 2, and a width outside 1
    // to 10 clears every tick.
    for (int n = 1; n <= 10; ++n)
        mnuBorderWidths[size_t(n - 1)]->setChecked(n == width);
    if (!selectedIs({ElementKind::Shape}))
        return;
    TemplateElement e = design_.elements()[selected_].element;
    e.borderWidth = width;
    changeElement(selected_, e);
}

void frmNewProperties::SetLineWidth(int width)
{
    for (int n = 1; n <= 10; ++n)
        mnuLineWidths[size_t(n - 1)]->setChecked(n == width);
    // Stored before the selection test, so the width is remembered even when no line is selected.
    LastLineWidth = width;
    if (!selectedIs({ElementKind::Line}))
        return;
    TemplateElement e = design_.elements()[selected_].element;
    e.borderWidth = width;
    changeElement(selected_, e);
}

void frmNewProperties::SetShapeKind(int shape)
{
    if (!selectedIs({ElementKind::Shape}))
        return;
    TemplateElement e = design_.elements()[selected_].element;
    e.shape = shape;
    changeElement(selected_, e);
    // Only shapes 0 and 4 have a tick here; any other value clears both. Unlike the width ticks,
    // these move only when a shape is selected.
    mnuRectangle->setChecked(shape == 0);
    mnuRoundedRectangle->setChecked(shape == 4);
}

// --- pictures

std::optional<QRect> frmNewProperties::LoadPictureFitted(QWidget* picture, const QString& path, int height, int width,
                                                         QString* problem)
{
    auto* label = qobject_cast<QLabel*>(picture);
    // Leaving here does not touch *problem, so LoadPictureCommand finds its string still empty and
    // shows its general wording.
    if (!label || path.trimmed().isEmpty() || PictureFile(path).isEmpty())
        return std::nullopt;
    const PictureLoad loaded = ReadPicture(path);
    // Copied before the null test, so the caller learns the reason even when no picture came out
    // of the file.
    if (problem)
        *problem = loaded.problem;
    if (loaded.picture.isNull())
        return std::nullopt;
    // The fit is worked out in twips, with height passed before width. Up to this point the label
    // has not been changed, so a failure leaves the old picture showing.
    const QRect placed = FitPictureInFrame(loaded.picture.sizeInTwips(), height, width);
    if (placed.isEmpty())
        return std::nullopt;
    label->setPixmap(ShownPicture(loaded.picture, PixelRect(placed).size()));
    // Asked again after ShownPicture has run, and the answer replaces the one from reading.
    if (problem)
        *problem = ProblemAfterPainting(loaded);
    label->setProperty("picturePath", path);
    label->setGeometry(PixelRect(placed));
    label->show();
    return placed;
}

void frmNewProperties::LoadPictureCommand()
{
    try {
        CommonDlg& dlg = *dlgCommonDialog;
        dlg.DialogTitle = QStringLiteral("Open");
        dlg.CancelError = false;
        dlg.Filter = QStringLiteral("Image Files |*.bmp;*.gif;*.jpg;*.wmf;*.ico");
        // The dialog object is shared between commands, so a name left from an earlier use is
        // cleared first.
        dlg.FileName.clear();
        dlg.FLAGS = 0;
        dlg.hOwner = this;
        if (!dlg.ShowOpen() || dlg.FileName.isEmpty())
            return;
        // The kind is tested after the dialog closes, so it is the selection at that moment that
        // receives the picture.
        if (!selectedIs({ElementKind::Image}))
            return;
        const int index = selected_;
        const QString path = dlg.FileName;
        TemplateElement e = design_.elements()[index].element;
        QWidget* frame = elementWidgets_[index];
        // The flag stays off while the picture is loaded and the frame resized. Each way out from
        // here, the catch included, must turn it on again.
        FitImageToFrame = false;
        QString problem;
        const std::optional<QRect> placed = LoadPictureFitted(pictureOf(frame), path, e.height, e.width, &problem);
        if (!placed) {
            // Frame and picture stay as they were.
            FitImageToFrame = true;
            MsgBox(QStringLiteral("The picture cannot be loaded from \"%1\": %2.")
                       .arg(path, problem.isEmpty() ? QStringLiteral("the file is missing or is no picture this program can read")
                                                    : problem),
                   Vb::OKOnly | Vb::Exclamation);
            return;
        }
        // A problem alongside a placed picture is only a warning; the command carries on and keeps
        // the picture.
        if (!problem.isEmpty())
            MsgBox(PicturesReport({PictureProblemLine(path, problem)}), Vb::OKOnly | Vb::Exclamation);
        // The element takes the fitted size, and the picture moves to the frame's corner below, so
        // any offset from the fitting is dropped.
        e.width = placed->width();
        e.height = placed->height();
        e.picturePath = path;
        pictureOf(frame)->move(0, 0);
        changeElement(index, e);
        MakeSelected(frame);
        // Turned on before applyElement, which therefore runs with fitting in force again.
        FitImageToFrame = true;
        applyElement(index);
    } catch (const std::exception& x) {
        FitImageToFrame = true;
        ClearAppPointer();
        MsgBox(QString::fromStdString(x.what()), Vb::OKOnly);
    }
}

void frmNewProperties::RotateImage(const QImage& OPB, QImage& NPB, bool HFlipO)
{
    SetAppPointer(Qt::WaitCursor);
    NPB = QImage(OPB.height(), OPB.width(), QImage::Format_ARGB32);
    NPB.fill(Qt::white);
    const int width = OPB.width(), height = OPB.height();
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) {
            const QPoint to = HFlipO ? QPoint(width - 1 - i, j) : QPoint(i, height - 1 - j);
            if (NPB.valid(to))
                NPB.setPixel(to, OPB.pixel(i, j));
        }
    ClearAppPointer();
}

void frmNewProperties::RotateSelectedImage()
{
    if (!selectedIs({ElementKind::Image}))
        return;
    const int index = selected_;
    QWidget* frame = elementWidgets_[index];
    // What gets turned is the frame as drawn on screen, at its pixel size, not the picture file.
    const QImage shown = frame->grab().toImage();
    // The canvas has its sides swapped to hold a quarter turn: 120 by 80 pixels becomes 80 by 120.
    // The angle below is that turn in radians, half of pi.
    QImage turned(shown.height(), shown.width(), QImage::Format_ARGB32);
    turned.fill(Qt::white);
    RotatePicture(shown, turned, 1.5707964f);
    TemplateElement e = design_.elements()[index].element;
    std::swap(e.width, e.height);
    QLabel* picture = pictureOf(frame);
    picture->setPixmap(QPixmap::fromImage(turned));
    picture->setProperty("picturePath", e.picturePath);
    changeElement(index, e);
}

// --- coordinates

void frmNewProperties::CoordinatesOfLine()
{
    // Works on LastElementIndex, not on selected_, so the kind is checked here directly.
    const int index = LastElementIndex;
    const TemplateElement* el = elementAt(index);
    if (!el || el->kind != ElementKind::Line)
        return;
    frmCoordinates dlg(this);
    dlg.txtX1->setText(QString::number(el->x1));
    dlg.txtY1->setText(QString::number(el->y1));
    dlg.txtX2->setText(QString::number(el->x2));
    dlg.txtY2->setText(QString::number(el->y2));
    dlg.exec();
    if (!dlg.pbOk || !elementAt(index))
        return;
    TemplateElement e = design_.elements()[index].element;
    // Each box that holds a number sets its end point.
    const std::pair<QLineEdit*, int*> boxes[] = {{dlg.txtX1, &e.x1}, {dlg.txtY1, &e.y1}, {dlg.txtX2, &e.x2}, {dlg.txtY2, &e.y2}};
    // The boxes are independent: text that is no number in X1 leaves x1 as it was while the other
    // three still apply.
    for (const auto& [box, value] : boxes)
        if (const std::optional<int> n = twipsIn(box))
            *value = *n;
    changeElement(index, e);
    SelectLine(elementWidgets_[index]);
}

void frmNewProperties::CoordinatesOfShape()
{
    const int index = LastElementIndex;
    const TemplateElement* el = elementAt(index);
    if (!el || el->kind != ElementKind::Shape)
        return;
    frmCoordinates dlg(this);
    dlg.txtX1->setText(QString::number(el->left));
    dlg.txtY1->setText(QString::number(el->top));
    // The element stores a size but the box shows corners: left 100 and width 300 appear as X2 =
    // 400.
    dlg.txtX2->setText(QString::number(el->left + el->width));
    dlg.txtY2->setText(QString::number(el->top + el->height));
    dlg.exec();
    if (!dlg.pbOk || !elementAt(index))
        return;
    const std::optional<int> x1 = twipsIn(dlg.txtX1), y1 = twipsIn(dlg.txtY1), x2 = twipsIn(dlg.txtX2), y2 = twipsIn(dlg.txtY2);
    // All four corners are needed to form a frame, so one unreadable box leaves the whole shape
    // unchanged, unlike the line's boxes.
    if (!x1 || !y1 || !x2 || !y2)
        return;
    TemplateElement e = design_.elements()[index].element;
    SetElementBox(e, FrameFromCorners(*x1, *y1, *x2, *y2));
    changeElement(index, e);
    MakeSelected2(elementWidgets_[index]);
}

// --- barcodes

int frmNewProperties::NumberBarCode(const QString& name) const { return ::NumberBarCode(name); }

void frmNewProperties::DrawBarcodeElement(int index)
{
    const TemplateElement* el = elementAt(index);
    if (!el || el->kind != ElementKind::Barcode)
        return;
    // The cast is unchecked and relies on the kind test above: the widget at a barcode element's
    // index must be a BarcodeBox.
    auto* box = static_cast<BarcodeBox*>(elementWidgets_[index]);
    const BarcodeSpec barcode = BarcodeElementSpec(*el);
    const BarcodeEncoding encoding = EncodeBarcodeItem(barcode);
    if (encoding.refused()) {
        // Told once, here; the box shows white until the code is one the symbology takes.
        ClearAppPointer();
        MsgBox(encoding.refusal, Vb::OKOnly);
    }
    // At least one pixel each way, because a QImage with a zero side is null and cannot be painted
    // on.
    QImage drawing(std::max(1, box->width()), std::max(1, box->height()), QImage::Format_RGB32);
    drawing.fill(Qt::white);
    if (el->width > 0 && el->height > 0 && box->width() > 0 && box->height() > 0) {
        QPainter p(&drawing);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        // Lets the painter work in the element's own units: an element 3000 wide in a box of 200
        // pixels is scaled by 1/15. The test above keeps both divisors above zero.
        p.scale(double(box->width()) / el->width, double(box->height()) / el->height);
        PaintBarcode(p, LayOutBarcode(barcode, encoding));
    }
    box->setDrawing(drawing);
}

void frmNewProperties::BarcodeProperties()
{
    if (!selectedIs({ElementKind::Barcode}))
        return;
    const int index = selected_;
    TemplateElement e = design_.elements()[index].element;
    // The list opens with an empty line, so the dialog can offer no field at all.
    QStringList lines{QString()};
    const FieldCaptionList& captions = FieldCaptions(e.band);
    for (int n = 1; n < FieldCatalogSize; ++n)
        if (!captions[size_t(n)].trimmed().isEmpty())
            lines << captions[size_t(n)].trimmed();
    // Kept as the starting state, since ApplyBarcodeDialog takes both these values and the ones
    // the dialog ends with.
    const BarcodeDialogValues shown = BarcodeDialogValuesOf(e, lines);
    frmBarCode& dialog = frmBarCode::Default();
    dialog.fill(lines, shown);
    if (!dialog.run(this) || !elementAt(index))
        return;
    design_.markChanged();
    ApplyBarcodeDialog(e, shown, dialog.values());
    changeElement(index, e);
    // Must follow changeElement, because the drawing reads the element from the design and not
    // from the local copy.
    DrawBarcodeElement(index);
    MakeSelected(elementWidgets_[index]);
    IsSelected(true);
}

void frmNewProperties::BarcodeFont()
{
    // ChangeFont does not report whether anything changed, so a selected barcode is redrawn even
    // after a cancel.
    ChangeFont();
    if (selectedIs({ElementKind::Barcode}))
        DrawBarcodeElement(selected_);
}
