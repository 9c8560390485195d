/*
 * Holds the common working of the print option dialogs. A subclass constructor adds controls
 * through the builders, which file them by number; Show then loads the options of pbRegim into
 * them and runs the window modally. Font choices change only fonts_ until OK gathers everything
 * with form() and saves it, while a chosen logo is stored at once. OpenPrintOptions selects the
 * dialog for a request and checks that the kind belongs to it.
 */
#include "printoptionsdialog.h"

#include "frmproperties.h"
#include "frmpropstatement.h"
#include "frmproppay.h"
#include "core/base/apperror.h"
#include "core/base/bgrcolor.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/base/roundhalfeven.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/ui/commondlg.h"
#include "core/ui/formtools.h"
#include "core/ui/openers.h"
#include "core/ui/statusline.h"
#include "database/ui/commandsteps.h"
#include "printing/render/pictureloader.h"
#include "core/ui/windowplacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The builders take design positions in twips, 1440 to the inch, and convert them here, so the
// subclasses can keep their layout numbers.
QRect pixels(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QFont buttonFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(7.8);
    f.setBold(true);
    return f;
}

QFont fontOf(const PrintOptionFont& font)
{
    QFont f(font.name);
    // Qt does not accept a point size of zero or less, so a font stored without a size is shown at
    // 8 points. The character set is not carried over, and the samples do not show it.
    f.setPointSizeF(font.size > 0 ? font.size : 8);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethru);
    return f;
}

void setTextColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    // Changes one role in a copy of the widget's palette, which leaves its other colours as they
    // were.
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

// Restores the shared dialog's owner and colour option, which outlive this use.
class SharedDialogScope {
public:
    explicit SharedDialogScope(CommonDlg& dlg) : dlg_(dlg), owner_(dlg.hOwner), colourButton_(dlg.FontColorButton) {}
    // Runs on cancel, early return and exception alike. Only these two settings are put back; a
    // command that uses the dialog must set everything else it depends on itself.
    ~SharedDialogScope()
    {
        dlg_.hOwner = owner_;
        dlg_.FontColorButton = colourButton_;
    }
    SharedDialogScope(const SharedDialogScope&) = delete;
    SharedDialogScope& operator=(const SharedDialogScope&) = delete;

private:
    CommonDlg& dlg_;
    QWidget* owner_;
    bool colourButton_;
};

} // namespace

PrintOptionsDialog::PrintOptionsDialog(PrintOptionFamily family, QWidget* parent) : QDialog(parent), family_(family)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
}

// ---- building

QGroupBox* PrintOptionsDialog::addFrame(const QString& name, int left, int top, int width, int height)
{
    auto* frame = new QGroupBox(this);
    frame->setObjectName(name);
    frame->setGeometry(pixels(left, top, width, height));
    return frame;
}

QWidget* PrintOptionsDialog::addField(int index, QWidget* parent, int left, int top, int width, int height,
                                      bool multiLine)
{
    QWidget* w = nullptr;
    if (multiLine) {
        auto* edit = new QPlainTextEdit(parent);
        // A plain text edit would otherwise take Tab as input and hold the keyboard user inside
        // the box.
        edit->setTabChangesFocus(true);
        w = edit;
    } else {
        w = new QLineEdit(parent);
    }
    w->setObjectName(QStringLiteral("txtFields_%1").arg(index));
    w->setGeometry(pixels(left, top, width, height));
    // The number is the key under which the caption is loaded and saved. Using one twice in a
    // dialog would replace the first entry and leave that control unfilled.
    fields_.insert(index, w);
    return w;
}

QCheckBox* PrintOptionsDialog::addCheck(int index, QWidget* parent, int left, int top, int width, int height,
                                        const QString& caption)
{
    // Unlike a bare addSwitch, this also files the box in checks_, so form() and Form_Load handle
    // it. A switch made by addSwitch alone must be carried by the subclass in loadExtra and
    // storeExtra.
    QCheckBox* box = addSwitch(QStringLiteral("chkFields_%1").arg(index), parent, caption, left, top, width, height);
    checks_.insert(index, box);
    return box;
}

QCheckBox* PrintOptionsDialog::addSwitch(const QString& name, QWidget* parent, const QString& caption, int left,
                                         int top, int width, int height)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(pixels(left, top, width, height));
    styledButtons_ << box;
    return box;
}

QLineEdit* PrintOptionsDialog::addBox(const QString& name, QWidget* parent, int left, int top, int width, int height)
{
    // Not entered in fields_, so the subclass has to load, store and style it itself.
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(pixels(left, top, width, height));
    return box;
}

QPushButton* PrintOptionsDialog::addFontButton(int button, QWidget* parent, const QString& caption, int left, int top,
                                               int width, int height)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("cmdFont%1").arg(button));
    b->setGeometry(pixels(left, top, width, height));
    // Push buttons in a QDialog are auto-default and would take over Enter when focused; switching
    // this off leaves Enter to Ok.
    b->setAutoDefault(false);
    styledButtons_ << b;
    fontButtons_.insert(button, b);
    connect(b, &QPushButton::clicked, this, [this, button] { cmdFont_Click(button); });
    return b;
}

void PrintOptionsDialog::addLogo(QWidget* pictureParent, int pl, int pt, int pw, int ph, QWidget* buttonParent,
                                 int bl, int bt)
{
    picture_ = new QLabel(pictureParent);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setGeometry(pixels(pl, pt, pw, ph));
    picture_->setFrameShape(QFrame::Box);
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Placeholder text that stays until showLogo sets a pixmap, which replaces it.
    picture_->setText(QStringLiteral("Logo"));
    cmdLogo_ = new QPushButton(QStringLiteral("&Logo"), buttonParent);
    cmdLogo_->setObjectName(QStringLiteral("cmdLogo"));
    cmdLogo_->setGeometry(pixels(bl, bt, 795, 375));
    cmdLogo_->setAutoDefault(false);
    styledButtons_ << cmdLogo_;
    connect(cmdLogo_, &QPushButton::clicked, this, &PrintOptionsDialog::cmdLogo_Click);
}

void PrintOptionsDialog::addOkCancel(int okLeft, int okTop, int cancelLeft, int cancelTop, int height)
{
    cmdOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdOk_->setGeometry(pixels(okLeft, okTop, 1245, height));
    cmdOk_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setGeometry(pixels(cancelLeft, cancelTop, 1245, height));
    cmdCancel_->setAutoDefault(false);
    styledButtons_ << cmdOk_ << cmdCancel_;
    connect(cmdOk_, &QPushButton::clicked, this, &PrintOptionsDialog::cmdOk_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &PrintOptionsDialog::cmdCancel_Click);
}

void PrintOptionsDialog::addStatusBar(int left, int top, int width, int height)
{
    status_ = new StatusLine(this);
    status_->setObjectName(QStringLiteral("StatusBar1"));
    status_->setGeometry(pixels(left, top, width, height));
}

void PrintOptionsDialog::setLook(long background, long checkText)
{
    // Needs the status bar to exist and to be the lowest, rightmost control. QRect::right() is
    // left + width - 1, hence the + 1: a bar at 0 with a width of 639 has right() 638 and gives a
    // window 639 wide.
    setFixedSize(status_->geometry().right() + 1, status_->geometry().bottom() + 1);
    setTextColour(this, QPalette::Window, BgrToColor(background));
    setAutoFillBackground(true);
    const QFont f = buttonFont();
    // Reaches only the buttons added so far, so a subclass calls setLook after its last builder.
    for (QAbstractButton* b : std::as_const(styledButtons_)) {
        b->setFont(f);
        if (qobject_cast<QCheckBox*>(b))
            setTextColour(b, QPalette::WindowText, BgrToColor(checkText));
    }
}

void PrintOptionsDialog::setFontGroup(int k, int sample, const QList<int>& members)
{
    // k runs from 1 to 6 and indexes groups_ and fonts_ alike.
    groups_[size_t(k)] = {sample, members};
}

// ---- fields

QString PrintOptionsDialog::fieldText(int index) const
{
    // An unknown number yields a null pointer, which both casts pass through, so the result is an
    // empty text and no error.
    QWidget* w = fields_.value(index);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    return QString();
}

void PrintOptionsDialog::setFieldText(int index, const QString& text)
{
    QWidget* w = fields_.value(index);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        t->setPlainText(text);
}

PrintOptionsForm PrintOptionsDialog::form() const
{
    PrintOptionsForm f;
    f.kind = pbRegim;
    f.family = family_;
    // Reads every numbered field, hidden ones included, so options that do not show for the
    // current kind are handed on too.
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        f.captions.insert(it.key(), fieldText(it.key()));
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it)
        f.switches.insert(it.key(), it.value()->isChecked());
    // Taken from fonts_, not from the controls, whose fonts are only a display and lack the
    // character set.
    f.fonts = fonts_;
    storeExtra(f);
    return f;
}

void PrintOptionsDialog::applyGroup(int k)
{
    const FontGroup& g = groups_[size_t(k)];
    QList<QWidget*> shown;
    // Numbers without a control are left out; the subclass's unnumbered boxes follow through
    // extraMembers.
    for (int n : QList<int>{g.sample} + g.members)
        if (QWidget* w = fields_.value(n))
            shown << w;
    shown << extraMembers(k);
    const QFont font = fontOf(fonts_[size_t(k)]);
    const QColor colour = BgrToColor(fonts_[size_t(k)].color, palette());
    for (QWidget* w : std::as_const(shown)) {
        w->setFont(font);
        setTextColour(w, QPalette::Text, colour);
    }
}

// ---- opening

int PrintOptionsDialog::Show(QWidget* owner)
{
    // Loads on every opening, since the window is reused: edits left by a cancelled opening are
    // overwritten here. pbRegim must already be set.
    Form_Load();
    if (owner)
        CentreOnWindow(this, owner);
    return exec();
}

void PrintOptionsDialog::Form_Load()
{
    const PrintOptionsForm loaded = LoadPrintOptionsForm(pbRegim);
    QFont bold = font();
    bold.setBold(true);
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        // A caption missing from the loaded form comes back empty, which wipes the text of the
        // kind shown before.
        setFieldText(it.key(), loaded.captions.value(it.key()));
        // Resets font and colour first, because applyGroup touches only group members. Fields 25
        // and 26 of frmProperties are in no group and keep this bold font.
        it.value()->setFont(bold);
        setTextColour(it.value(), QPalette::Text, palette().color(QPalette::Text));
    }
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it)
        it.value()->setChecked(loaded.switches.value(it.key()));
    loadExtra(loaded);
    // Must precede applyGroup, which reads fonts_.
    fonts_ = loaded.fonts;
    for (int k = 1; k <= 6; ++k)
        applyGroup(k);
    applySectionRules();
    // Quiet, so a stored logo that cannot be read does not interrupt the opening.
    showLogo(LogoPath(), true);
    // Not the default button, which the statement's window would otherwise open on.
    FocusFirstTypingControl(this);
}

void PrintOptionsDialog::showLogo(const QString& path, bool quiet)
{
    const PictureLoad loaded = ReadPicture(path);
    if (loaded.picture.isNull()) {
        if (quiet)
            return; // the placeholder stays
        // Only for a picture the user has just chosen; cmdLogo_Click catches this and shows the
        // text.
        throw AppError(481, QStringLiteral("Invalid picture"));
    }
    picture_->setPixmap(QPixmap::fromImage(loaded.picture.screenImage()));
    // A picture can load and still have a problem to report. It is shown first and the message
    // follows, but only after a choice by the user.
    const QString problem = ProblemAfterPainting(loaded);
    if (!quiet && !problem.isEmpty())
        MsgBox(PicturesReport({PictureProblemLine(path, problem)}), Vb::OKOnly | Vb::Exclamation);
}

// ---- commands

CommonDlg& PrintOptionsDialog::fontDialog() { return MainCommonDialog(); }

void PrintOptionsDialog::cmdFont_Click(int button)
{
    try {
        // Button and group numbers need not agree; the statements' dialog swaps 4 and 5.
        const int k = groupOfButton(button);
        const bool charset = offersCharset(button);
        PrintOptionFont& font = fonts_[size_t(k)];
        CommonDlg& dlg = fontDialog();
        // Created before hOwner and FontColorButton are changed below, so that it remembers the
        // old values.
        SharedDialogScope scope(dlg);
        dlg.FontName = font.name;
        // The dialog takes whole sizes, and halves go to the even neighbour: 8.5 is offered as 8
        // and 9.5 as 10.
        dlg.FontSize = int(RoundHalfEven(font.size, 0));
        dlg.FontBold = font.bold;
        dlg.FontItalic = font.italic;
        dlg.FontUnderline = font.underline;
        dlg.FontStrikethru = font.strikethru;
        dlg.FontColor = font.color;
        if (charset)
            dlg.FontCharSet = int(font.charset);
        dlg.hOwner = this;
        dlg.CancelError = true;
        dlg.FontColorButton = true;
        // On this return the font has not been touched, because the results are copied only below.
        if (!dlg.ShowFont() || dlg.FLAGS == 0)
            return;
        font.name = dlg.FontName;
        font.size = dlg.FontSize;
        font.bold = dlg.FontBold;
        font.italic = dlg.FontItalic;
        font.underline = dlg.FontUnderline;
        font.strikethru = dlg.FontStrikethru;
        font.color = dlg.FontColor;
        // Where no character set is offered, the loaded one stays in fonts_ and goes back
        // unchanged on saving.
        if (charset)
            font.charset = dlg.FontCharSet;
        applyGroup(k);
    } catch (const AppError& e) {
        errorMessage(e.description());
    } catch (const std::exception& e) {
        errorMessage(QString::fromLocal8Bit(e.what()));
    }
}

void PrintOptionsDialog::cmdLogo_Click()
{
    try {
        CommonDlg& dlg = MainCommonDialog();
        SharedDialogScope scope(dlg);
        // A fixed section and not the one of pbRegim, so all kinds share one logo.
        PrintOptionSection main(QStringLiteral("InventoryMain"));
        dlg.DialogTitle = QStringLiteral("Open");
        dlg.CancelError = false;
        dlg.Filter = QStringLiteral("Graphic Files|*.bmp;*.gif;*.jpg;*.wmf;*.ico");
        dlg.FileName = main.rawText(QStringLiteral("Logo"), ProgramFolder());
        // FileName already holds the stored logo, so it alone cannot show whether a file was
        // picked. FLAGS is cleared here and checked together with it after the dialog.
        dlg.FLAGS = 0;
        // A default extension left by another command would turn the chosen name into another.
        dlg.DefaultExt.clear();
        dlg.hOwner = this;
        dlg.ShowOpen();
        if (dlg.FileName.isEmpty() || dlg.FLAGS == 0)
            return;
        const QString chosen = QDir::toNativeSeparators(dlg.FileName);
        main.setRawText(QStringLiteral("Logo"), chosen);
        // The setting is written at once, independent of Ok, and Cancel does not take it back. A
        // failed write throws before the picture is shown.
        if (!main.save())
            throw AppError(75, QStringLiteral("The logo could not be stored in %1.").arg(QDir::toNativeSeparators(main.path())));
        showLogo(chosen, false);
    } catch (const AppError& e) {
        errorMessage(e.description());
    } catch (const std::exception& e) {
        errorMessage(QString::fromLocal8Bit(e.what()));
    }
}

void PrintOptionsDialog::cmdOk_Click()
{
    try {
        WaitPointer wait;
        const PrintOptionsSaveResult result = SavePrintOptionsForm(form());
        // Gives the normal pointer back before any message box opens.
        wait.restore();
        switch (result.outcome) {
        case PrintOptionsSaveResult::BadFirstRate:
        case PrintOptionsSaveResult::BadSecondRate: {
            const int i = result.outcome == PrintOptionsSaveResult::BadFirstRate ? 0 : 1;
            // Read again from the window, so the message quotes exactly what was typed.
            const QString typed = form().taxRate[size_t(i)];
            MsgBox(UnreadableNumberMessage(i == 0 ? QStringLiteral("First tax rate") : QStringLiteral("Second tax rate"), typed));
            // Dialogs without tax fields may have no box to offer. The return keeps the window
            // open for a correction.
            if (QWidget* box = rateBox(i))
                box->setFocus();
            return;
        }
        case PrintOptionsSaveResult::WriteFailed:
            MsgBox(QStringLiteral("The print options could not be saved in %1; nothing was changed.")
                       .arg(QDir::toNativeSeparators(PrintOptionSection(pbRegim).path())));
            return;
        // The subclass hook runs before the window closes; frmProperties takes its pbTaxRate from
        // the result here.
        case PrintOptionsSaveResult::Saved: saved(result); break;
        }
        // Reached only after a successful save, so an accepted dialog means stored options.
        accept();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
}

void PrintOptionsDialog::cmdCancel_Click() { reject(); }

void PrintOptionsDialog::errorMessage(const QString& description)
{
    // Override pointers are stacked, and one restore removes one level; the loop clears them all
    // so that the message box does not show a wait pointer.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QApplication::beep();
    MsgBox(description, Vb::OKOnly, QStringLiteral("Error Message"));
}

// ---- the registry's opener

OpenResult OpenPrintOptions(const OpenRequest& request)
{
    PrintOptionsDialog* dialog = nullptr;
    switch (request.kind) {
    case OpenerKind::PrintOptions: dialog = &frmProperties::Default(); break;
    case OpenerKind::StatementPrintOptions: dialog = &frmPropStatement::Default(); break;
    case OpenerKind::PaymentPrintOptions: dialog = &frmPropPay::Default(); break;
    default: return {};
    }
    const QString kind = request.preset(Preset::DocumentKind).toString();
    const PrintOptionFamily expected = request.kind == OpenerKind::PrintOptions ? PrintOptionFamily::Document
                                       : request.kind == OpenerKind::StatementPrintOptions ? PrintOptionFamily::Statement
                                                                                           : PrintOptionFamily::Payment;
    // Checked before pbRegim is set, so a kind of another family is never loaded into a window
    // lacking its fields.
    if (PrintOptionFamilyOf(kind) != expected) {
        MsgBox(QStringLiteral("There are no print options for \"%1\".").arg(kind));
        return {};
    }
    dialog->pbRegim = kind;
    OpenResult result;
    // True only when Ok saved the options. After a cancel, name is still filled in, so callers
    // have to look at saved.
    result.saved = dialog->Show(OwnerWindow()) == QDialog::Accepted;
    result.name = kind;
    return result;
}
