/*
 * Runs a modal dialog that edits one template row: its name plus a check box and a caption text
 * per template item. OpenScreenOptions fills the public pb fields and calls Show, which loads the
 * row, adapts the window to its kind and blocks until the dialog closes; the results are then read
 * back from the same fields. The controls hold the working state: boxes() reads them into a
 * ScreenTemplateItems value and showBoxes writes one back, and saving, exporting and importing all
 * go through that pair. row_ carries the stored row between load and save, and view_ says which
 * items the kind shows. pbRegim must be set before Show, because loading, the exclusion rule and
 * saving all depend on it.
 */
#include "frmscreenoptions.h"

#include "core/ansicodepage.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/shareddb.h"
#include "core/ui/commondlg.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/startup.h"
#include "core/ui/wholetexts.h"
#include "core/ui/windowplacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

int px(double twips) { return TwipsToPixels(twips); }

// All coordinates are twips relative to the widget's parent, so a widget must already have its
// final parent when it is placed.
void place(QWidget* w, double left, double top, double width, double height = 285)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

const char* const FileFilter = "Template Files (*.dts)|*.dts|All Files (*.*)|*.*";

// Sizes are in twips, 1440 to the inch: at 96 pixels per inch 15 twips make one pixel, so a width
// of 10032 is about 669 pixels.
constexpr double WindowWidth = 10032;
constexpr double WindowHeight = 6504;
constexpr double LabelKindHeight = 2500; // the inner height of the label kinds
constexpr double ButtonTop = 5660;
constexpr double LabelKindButtonTop = 1500;

} // namespace

frmScreenOptions::frmScreenOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmScreenOptions");
    setWindowTitle("Screen Options");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7.8);
    // The font is set before the controls are built because lblRegim copies its inherited font
    // there and changes only weight and size.
    setFont(font);
    buildControls();
    setFixedSize(px(WindowWidth), px(WindowHeight));
}

void frmScreenOptions::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName("MenuBar");
    layout->setMenuBar(menuBar);
    // The controls sit on this inner widget below the menu bar, so their coordinates do not depend
    // on the menu bar's height.
    client_ = new QWidget(this);
    client_->setObjectName("Client");
    layout->addWidget(client_);

    QMenu* file = menuBar->addMenu("&File");
    file->setObjectName("mnuFile");
    auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    item(file, "mnuNew", "&New")->setEnabled(false); // no command
    connect(item(file, "mnuSave", "&Save"), &QAction::triggered, this, [this] { OKButton_Click(); });
    connect(item(file, "mnuSaveAs", "Save&As"), &QAction::triggered, this, [this] { mnuSaveAs_Click(); });
    connect(item(file, "mnuImport", "&Import "), &QAction::triggered, this, [this] { mnuImport_Click(); });
    file->addSeparator();
    item(file, "mnuExit", "&Exit")->setEnabled(false); // no command
    QMenu* help = menuBar->addMenu("&Help");
    help->setObjectName("mnuHelp");
    // The window's help; no help file ships, so nothing opens.
    item(help, "mnuContext", "Context");

    auto* nameLabel = new QLabel("Template Name", client_);
    nameLabel->setObjectName("Label1");
    place(nameLabel, 120, 110, 1300);
    Text3 = new QLineEdit(client_);
    Text3->setObjectName("Text3");
    Text3->setMaxLength(100);
    place(Text3, 1480, 90, 3600, 315);
    lblRegim = new QLabel("Form Name", client_);
    lblRegim->setObjectName("lblRegim");
    QFont title = lblRegim->font();
    title.setBold(true);
    title.setPointSizeF(10);
    lblRegim->setFont(title);
    place(lblRegim, 5300, 90, 4500, 330);

    // The frames stack with a gap of 40 twips: the first ends at 480 + 1800 = 2280 and the second
    // starts at 2320. The last ends at 5580, just above ButtonTop, so a taller frame means moving
    // what lies below it.
    const double frameTops[] = {480, 2320, 3680};
    const double frameHeights[] = {1800, 1320, 1900};
    for (int f = 0; f < 3; ++f) {
        auto* frame = new QFrame(client_);
        frame->setObjectName(QStringLiteral("Frame%1").arg(f + 1));
        frame->setFrameShape(QFrame::StyledPanel);
        place(frame, 60, frameTops[f], 9880, frameHeights[f]);
        frames_[size_t(f)] = frame;
    }

    // A caption cannot hold a comma: the template's fields are separated by commas.
    const auto* noComma = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,\\r\\n]*")), this);
    for (int i = 0; i < ScreenTemplateItemCount; ++i) {
        auto* box = new QCheckBox(DesignBoxCaption(i), client_);
        box->setObjectName(QStringLiteral("Check1_%1").arg(i));
        auto* caption = new QLineEdit(client_);
        caption->setObjectName(QStringLiteral("Text1_%1").arg(i));
        caption->setValidator(noComma);
        // Matches the unchecked box beside it; from here on Check1_Click and showBoxes keep the
        // two in step.
        caption->setEnabled(false);
        // At a larger font a caption box holds the captions it holds at the window font.
        SetShowsCodes(caption);
        Check1[size_t(i)] = box;
        Text1[size_t(i)] = caption;
        // The index is captured by value, since the loop variable is gone by the time the box is
        // clicked.
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { Check1_Click(i, on); });
    }

    // Top area: the title and the header fields, three columns of five, each caption box to the
    // right of its box.
    for (int i = 0; i <= 14; ++i) {
        QFrame* f = frames_[0];
        // Items run down a column first. Item 7 is in column 7 / 5 = 1 and row 7 % 5 = 2, so its
        // box is at left 3360, top 820 and its caption box at left 4900.
        const double left = 120 + (i / 5) * 3240;
        const double top = 200 + (i % 5) * 310;
        // setParent moves a widget to the new parent's origin, so the placing has to come after
        // it.
        Check1[size_t(i)]->setParent(f);
        Text1[size_t(i)]->setParent(f);
        place(Check1[size_t(i)], left, top, 1500);
        place(Text1[size_t(i)], left + 1540, top, 1560);
    }
    // Middle area: the grid columns in two rows, each caption box under its box; the switch 40
    // at the right.
    const int gridRows[2][6] = {{26, 27, 28, 29, 30, 31}, {32, 33, 34, 42, 43, -1}};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 6; ++k) {
            const int i = gridRows[r][k];
            if (i < 0)
                continue;
            QFrame* f = frames_[1];
            const double left = 120 + k * 1280;
            const double top = 150 + r * 580;
            Check1[size_t(i)]->setParent(f);
            Text1[size_t(i)]->setParent(f);
            place(Check1[size_t(i)], left, top, 1240);
            place(Text1[size_t(i)], left, top + 270, 1200);
        }
    Check1[40]->setParent(frames_[1]);
    Text1[40]->setParent(frames_[1]);
    place(Check1[40], 6600, 730, 3200);
    place(Text1[40], 6600, 1000, 3200);
    // Bottom area: footer fields and totals in two columns, the switches in a third.
    const int columns[3][6] = {{15, 16, 17, 18, 19, 35}, {20, 21, 22, 23, 24, 25}, {36, 37, 38, 39, 41, -1}};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 6; ++r) {
            const int i = columns[c][r];
            if (i < 0)
                continue;
            QFrame* f = frames_[2];
            const double left = 120 + c * 3200;
            const double top = 150 + r * 280;
            Check1[size_t(i)]->setParent(f);
            Text1[size_t(i)]->setParent(f);
            place(Check1[size_t(i)], left, top, 1500);
            place(Text1[size_t(i)], left + 1540, top, 1500);
        }
    // These are starting states only; Form_Activate sets the visibility of all items again from
    // view_.
    Text1[40]->hide();
    for (int i = 41; i <= 43; ++i) {
        Check1[size_t(i)]->hide();
        Text1[size_t(i)]->hide();
    }

    OKButton = new QPushButton("OK", client_);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", client_);
    CancelButton->setObjectName("CancelButton");
    // Without this, Cancel would become the default button while it has the focus, and Enter would
    // cancel instead of pressing OK.
    CancelButton->setAutoDefault(false);
    place(OKButton, 6900, ButtonTop, 1300, 375);
    place(CancelButton, 8350, ButtonTop, 1300, 375);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });

    // Save As and Import share this one dialog object, so each sets all the properties it relies
    // on before showing it.
    dlgCommonDialog = new CommonDlg(this);
    dlgCommonDialog->setObjectName("dlgCommonDialog");
}

void frmScreenOptions::setPlace(double topTwips, double leftTwips)
{
    placed_ = true;
    top_ = topTwips;
    left_ = leftTwips;
}

// --- load and showing

bool frmScreenOptions::Form_Load()
{
    // The kind is checked before the database is read, so an unknown kind ends with a message and
    // no load.
    const std::optional<ScreenOptionsView> view = ScreenOptionsViewOf(pbRegim);
    if (!view) {
        MsgBox(QStringLiteral("\"%1\" is not a kind of template.").arg(pbRegim), Vb::Exclamation);
        return false;
    }
    ScreenOptionsLoad load;
    try {
        load = LoadScreenOptions(SharedDb(), pbRegim, pbKey, pbNew);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
        return false;
    }
    // Members change only after the load has succeeded; a failure above leaves row_, view_ and the
    // controls as they were.
    view_ = *view;
    row_ = load.row;
    // A name made up only of blanks is shown as an empty box.
    Text3->setText(TrimBlanks(row_.name).isEmpty() ? QString() : row_.name);
    showBoxes(load.boxes);
    if (view_.labelKind) {
        lblRegim->setText(view_.title);
        // LabelKindHeight leaves out the menu bar, so its height is added here, whereas
        // WindowHeight is the height of the whole window.
        setFixedSize(px(WindowWidth), menuBar->sizeHint().height() + px(LabelKindHeight));
    }
    ApplyMainFont(this);
    return true;
}

// Must run after Form_Load, which supplies view_ and fills the caption boxes that are tested for
// empty text here.
void frmScreenOptions::Form_Activate()
{
    lblRegim->setText(view_.title);
    for (int i = 0; i < ScreenTemplateItemCount; ++i) {
        const size_t n = size_t(i);
        Check1[n]->setText(view_.boxCaption[n]);
        Check1[n]->setVisible(view_.boxShown[n]);
        Text1[n]->setVisible(view_.captionShown[n]);
        // An item without a caption of its own takes the text of its check box, which was set for
        // this kind just above. Hidden items are filled too, so boxes() returns these texts as
        // well.
        if (Text1[n]->text().isEmpty())
            Text1[n]->setText(Check1[n]->text());
    }
    if (view_.labelKind) {
        // Hiding the frames hides the boxes inside them, whatever visibility the loop above gave
        // each one.
        for (QFrame* f : frames_)
            f->hide();
        // The usual button row at 5660 lies below the shortened window. At 1500 the buttons end at
        // 1875, inside the inner height of 2500.
        place(OKButton, 6900, LabelKindButtonTop, 1300, 375);
        place(CancelButton, 8350, LabelKindButtonTop, 1300, 375);
    }
}

// True means the dialog was opened, not that something was saved: a cancelled dialog also returns
// true, and pbNeedSave tells the two apart.
bool frmScreenOptions::Show()
{
    if (!Form_Load())
        return false;
    Form_Activate();
    if (placed_) {
        move(px(left_), px(top_));
    } else if (QWidget* owner = parentWidget() ? parentWidget() : QApplication::activeWindow();
               owner && owner != this) {
        // Reached only when setPlace was not called. The parent is preferred as the owner, then
        // the application's active window; with neither, the position is left to the window
        // system.
        CentreOnWindow(this, owner);
    }
    exec();
    return true;
}

// --- boxes

void frmScreenOptions::Check1_Click(int item, bool checked)
{
    Text1[size_t(item)]->setEnabled(checked);
    // While showBoxes is filling the boxes, the exclusion rule must not act, or checking one item
    // could clear another that was already set.
    if (loading_ || !checked)
        return;
    if (const int other = ExclusiveScreenBox(pbRegim, item); other >= 0)
        Check1[size_t(other)]->setChecked(false);
}

// Takes a snapshot of all items, including hidden ones and the captions of unchecked ones;
// changing the result does not touch the controls.
ScreenTemplateItems frmScreenOptions::boxes() const
{
    ScreenTemplateItems out;
    for (int i = 0; i < ScreenTemplateItemCount; ++i)
        out[size_t(i)] = {Check1[size_t(i)]->isChecked(), Text1[size_t(i)]->text()};
    return out;
}

void frmScreenOptions::showBoxes(const ScreenTemplateItems& boxes)
{
    loading_ = true;
    for (int i = 0; i < ScreenTemplateItemCount; ++i) {
        const ScreenTemplateItem& b = boxes[size_t(i)];
        Check1[size_t(i)]->setChecked(b.shown);
        // Set explicitly because toggled fires only on a change: a box that was and stays
        // unchecked would not update its caption box.
        Text1[size_t(i)]->setEnabled(b.shown);
        Text1[size_t(i)]->setText(b.caption);
    }
    loading_ = false;
}

// --- commands

void frmScreenOptions::OKButton_Click()
{
    try {
        const ScreenOptionsSaveResult result = SaveScreenOptions(SharedDb(), row_, Text3->text(), pbRegim, boxes(),
                                                                 view_, ProgramPath(QStringLiteral("templ.txt")));
        if (result.refusal != ScreenOptionsRefusal::None) {
            const bool caption = result.refusal == ScreenOptionsRefusal::Caption;
            MsgBox(result.message, caption ? Vb::Exclamation : Vb::OKOnly);
            // A caption refusal that names an item puts the focus in that item's caption box. Any
            // other refusal, or one with a negative item, goes to the name box.
            QWidget* focus = caption && result.item >= 0 ? Text1[size_t(result.item)] : Text3;
            focus->setFocus(Qt::OtherFocusReason);
            return;
        }
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
        return;
    }
    // Name and key are taken from row_ after the save, so the fields the caller reads match the
    // row and not the typed text.
    Text3->setText(row_.name);
    pbKey = row_.key;
    pbName = row_.name;
    pbNew = false;
    pbNeedSave = true;
    accept();
}

void frmScreenOptions::CancelButton_Click()
{
    // Escape and the window's close button reach reject() without passing through here, so callers
    // also set pbNeedSave to false before Show.
    pbNeedSave = false;
    reject();
}

// Exports the boxes as they stand, unsaved changes included. It leaves row_ alone and keeps the
// dialog open, and the template name is not passed to the writer.
void frmScreenOptions::mnuSaveAs_Click()
{
    const ScreenTemplateItems current = boxes();
    const int page = AnsiCodePage();
    // Captions are checked before the file dialog appears, so the user does not pick a path for
    // content that is then refused.
    if (const QString refusal = CaptionRefusal(current, view_, page); !refusal.isEmpty()) {
        MsgBox(refusal, Vb::Exclamation);
        return;
    }
    CommonDlg& dlg = *dlgCommonDialog;
    dlg.DialogTitle = QStringLiteral("Save Screen Template");
    dlg.Filter = QString::fromLatin1(FileFilter);
    dlg.FilterIndex = 1;
    dlg.InitialDir = ProgramFolder();
    dlg.DefaultExt = QStringLiteral("dts");
    dlg.hOwner = this;
    dlg.FileName.clear();
    dlg.FLAGS = 0;
    dlg.CancelError = false;
    // FLAGS was set to 0 above, so a value still 0 counts as no choice made, just like an empty
    // file name.
    if (!dlg.ShowSave() || dlg.FileName.isEmpty() || dlg.FLAGS == 0)
        return;
    const QString path = dlg.FileName.trimmed();
    // Only an explicit Yes replaces an existing file; No is the default button, and any other
    // answer ends the command without writing.
    if (QFileInfo::exists(path)
        && MsgBox(QStringLiteral("Are you sure you want to replace existing file?"),
                  Vb::YesNo | Vb::Question | Vb::DefaultButton2, QStringLiteral("Save Template"))
               != Vb::Yes)
        return;
    QString error;
    if (!WriteScreenFile(path, ScreenTemplateFileBytes(ScreenOptionsText(current, view_)), &error))
        ShowErrorBox(error);
}

void frmScreenOptions::mnuImport_Click()
{
    CommonDlg& dlg = *dlgCommonDialog;
    dlg.DialogTitle = QStringLiteral("Open Screen Template File");
    dlg.Filter = QString::fromLatin1(FileFilter);
    dlg.FilterIndex = 1;
    dlg.InitialDir = QString();
    dlg.DefaultExt = QString();
    dlg.hOwner = this;
    dlg.FileName.clear();
    dlg.FLAGS = 0;
    dlg.CancelError = false;
    if (!dlg.ShowOpen() || dlg.FileName.isEmpty() || dlg.FLAGS == 0)
        return;
    QString error;
    // The file is read before anything is changed, so a failed read leaves the row and the boxes
    // untouched.
    const std::optional<QString> text = ReadScreenTemplateFile(dlg.FileName, &error);
    if (!text) {
        ShowErrorBox(error);
        return;
    }
    // An import never overwrites the template that was opened: it becomes a new one.
    if (!row_.isNew) {
        // The fresh row drops the link to the opened template, and the name is cleared so that a
        // new one has to be entered. If the row is already new, this block is skipped and a name
        // typed so far survives the import.
        row_ = ScreenOptionsRow{};
        row_.formName = pbRegim;
        Text3->clear();
        pbNew = true;
    }
    row_.screen = *text;
    ScreenTemplateItems current = boxes();
    // The text is applied to a copy of the current boxes, and showBoxes then displays the result
    // without triggering the exclusion rule.
    ApplyScreenTextToBoxes(current, pbRegim, *text);
    showBoxes(current);
}

// --- the opener

OpenResult OpenScreenOptions(const OpenRequest& request)
{
    // An open modal dialog comes first as owner, so that this window is stacked above it; the
    // active window and then the main window are the fallbacks.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    if (!owner)
        owner = MainForm;
    frmScreenOptions window(owner);
    window.pbRegim = request.preset(Preset::DocumentKind).toString();
    window.pbKey = request.key;
    window.pbNew = request.isNew;
    window.pbNeedSave = false;
    // A top of 0 stands for no position: Left is then ignored and the window is centred on its
    // owner.
    const double top = request.preset(Preset::Top, 0).toDouble();
    if (top != 0)
        window.setPlace(top, request.preset(Preset::Left, 0).toDouble());
    OpenResult result;
    if (!window.Show())
        return result;
    // After a cancel, saved is false, key is still the requested one and name is empty, because
    // only a successful OK sets pbKey and pbName.
    result.saved = window.pbNeedSave;
    result.key = window.pbKey;
    result.name = window.pbName;
    return result;
}
