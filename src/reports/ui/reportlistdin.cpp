/*
 * The report pane: the user picks a report, then per row a column, a filter with up to two values,
 * and whether it is shown, summed, grouped or sorted by. Choosing a report loads its catalogue,
 * refills the row combos and restores the saved choices. Printing and saving as CSV both collect
 * the controls into a ReportChoices, build a query from it and keep the open rows in
 * ReportRecordset until they are done. GroupRow, LocationKey, the fonts and the report's title
 * carry over between these commands, and Form_Load has to run before any of them has a report to
 * work on.
 */
#include "reportlistdin.h"

#include "reportviewer.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/datetext.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/base/roundhalfeven.h"
#include "core/base/twips.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "core/shareddb.h"
#include "core/ui/appprinter.h"
#include "core/ui/calendar.h"
#include "core/ui/combos.h"
#include "core/ui/fixedchoices.h"
#include "core/ui/commondlg.h"
#include "core/ui/formtools.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/questions.h"
#include "core/ui/wholetexts.h"
#include "interop/csvwriter.h"
#include "reports/reportrows.h"
#include "reports/reportsettings.h"
#include "reports/rptcommon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace {

const QColor Navy(0, 0, 128);           // &H00800000&
const QColor LightBlue(192, 192, 255);  // &H00FFC0C0&

// Tops of the row controls: in their strips for the buttons and boxes, in the frame otherwise.
// The boxes of a row in the frame stand on the top edge of its column combo (the design has them
// up to 36 twips lower): the fitting of texts keeps controls that share an edge together, so a
// row moves as one when a larger font grows the rows above it. The "to:" label keeps its drop
// against its box (ToTops less SecondTops).
constexpr int GroupTops[] = {264, 624, 960, 1308, 1656, 2028, 2352, 2700, 3048, 3396, 3744, 4104};
constexpr int ShowTops[] = {48, 397, 746, 1095, 1444, 1793, 2142, 2491, 2840, 3189, 3538, 3888};
constexpr int ColumnTops[] = {564, 934, 1283, 1632, 1981, 2330, 2679, 3028, 3377, 3726, 4075, 4425};
constexpr int ToTops[] = {630, 975, 1335, 1680, 2025, 2370, 2730, 3075, 3420, 3765, 4125, 4470};
constexpr int SecondTops[] = {585, 936, 1287, 1638, 1989, 2340, 2691, 3030, 3393, 3744, 4095, 4455};
constexpr int SumTops[] = {108, 456, 804, 1152, 1500, 1848, 2196, 2544, 2892, 3240, 3588, 3948};
constexpr int SortTops[] = {312, 690, 1038, 1386, 1734, 2082, 2430, 2778, 3126, 3474, 3822, 4176};
constexpr int ColumnLeft = 690;
constexpr int ColumnWidth = 1725;
constexpr int ComboHeight = 288;

// The frame's title and the location row that stands in its band.
const char* const WizardTitle = "Report Wizard";
constexpr int TitleBlanks = 46;
constexpr int LocationLabelLeft = 1584;

constexpr int ValueWidth = 1215;
constexpr int WideValueWidth = 2000;

// Positions here are in twips, 1440 to the inch: at 96 dots per inch 15 twips make a pixel, so the
// combo height of 288 is about 19 pixels.
int px(double twips) { return TwipsToPixels(twips); }

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// Window and Base are both set because labels and plain widgets paint with the first and entry
// fields with the second; without the auto fill a plain child would let its parent show through.
void setBackground(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QString indexed(const char* name, int i) { return QLatin1String(name) + QLatin1Char('_') + QString::number(i); }

// Unsets every button of an exclusive group without running a handler for a set one.
void clearButtons(QButtonGroup* group)
{
    const QSignalBlocker blocker(group);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop and put back afterwards.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) {
        const QSignalBlocker button(b);
        b->setChecked(false);
    }
    group->setExclusive(true);
}

// Shows the wait cursor for as long as the object lives. restore can be called early, before a
// message or a window appears; active_ then keeps the destructor from taking a second cursor off
// Qt's stack.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore()
    {
        if (active_)
            QApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};

} // namespace

ReportListDin::ReportListDin(QWidget* parent) : QWidget(parent)
{
    setObjectName("ReportListDin");
    setWindowTitle("Reports");
    // The controls must exist before a resize event arrives, since Form_Resize lays out Picture4
    // and Frame1. The report list stays empty until Form_Load.
    buildControls();
    resize(px(7212), px(5820));
}

ReportListDin::~ReportListDin() = default;

void ReportListDin::buildControls()
{
    Picture4 = new QWidget(this);
    Picture4->setObjectName("Picture4");
    setBackground(Picture4, palette().color(QPalette::Window));
    place(Picture4, 36, 36, 7080, 516);

    cmdOK = new QPushButton("&Print  Report", Picture4);
    cmdOK->setObjectName("cmdOK");
    place(cmdOK, 72, 72, 1356, 360);
    ListReports = new QComboBox(Picture4);
    ListReports->setObjectName("ListReports");
    place(ListReports, 1584, 72, 2940, 336);
    chkFilter = new QCheckBox("Print Report Filter", Picture4);
    chkFilter->setObjectName("chkFilter");
    chkFilter->setLayoutDirection(Qt::RightToLeft); // the box on the right
    place(chkFilter, 4776, 120, 1824, 255);
    const QColor tip = QApplication::palette().color(QPalette::ToolTipBase);
    setBackground(ListReports, tip);
    chkFilter->setAutoFillBackground(true);
    SetStripColour(chkFilter, tip);

    Frame1 = new QGroupBox(QString(TitleBlanks, QLatin1Char(' ')) + WizardTitle, this);
    Frame1->setObjectName("Frame1");
    Frame1->setFlat(true);
    place(Frame1, 36, 600, 7092, 5265);
    Frame1->installEventFilter(this); // its font: placeTitleRow

    // Made before the frame's other children, so Qt stacks it beneath them and the border does not
    // cover the rows.
    Shape1 = new QFrame(Frame1);
    Shape1->setObjectName("Shape1");
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setLineWidth(2);
    Shape1->setStyleSheet("QFrame#Shape1 { border: 2px solid #000080; }");
    place(Shape1, 0, 0, 6852, 5112);

    lblLocation = new QLabel("Location", Frame1);
    lblLocation->setObjectName("lblLocation");
    place(lblLocation, LocationLabelLeft, 48, 1000, 255);
    lblLocation->hide();
    cmbLocation = new QComboBox(Frame1);
    cmbLocation->setObjectName("cmbLocation");
    // Only a chosen location counts: typed text chose none, but showed.
    SetFixedChoices(cmbLocation);
    place(cmbLocation, 2640, 0, 2148, 315);
    cmbLocation->hide();

    // The index i is the label's place in Label2 and part of its object name, not its position
    // from left to right. Label2[0], the group heading, is the one hidden for a location report.
    auto heading = [this](int i, const QString& text, int left, int top, int width, const QColor& back,
                          Qt::Alignment align) {
        auto* l = new QLabel(text, Frame1);
        l->setObjectName(indexed("Label2", i));
        l->setAlignment(align | Qt::AlignVCenter);
        setBackground(l, back);
        if (back == Navy) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::white);
            l->setPalette(p);
        }
        place(l, left, top, width, 240);
        Label2[i] = l;
    };
    heading(0, "Group by:", 96, 72, 900, Navy, Qt::AlignLeft);
    heading(1, "Sort by: ", 5703, 72, 1000, Navy, Qt::AlignRight);
    heading(3, "Show  columns:", 408, 324, 1300, LightBlue, Qt::AlignLeft);
    heading(4, "Filter", 2352, 324, 3420, LightBlue, Qt::AlignHCenter);
    heading(2, "Sum: ", 5679, 324, 720, LightBlue, Qt::AlignRight);

    auto strip = [this](const char* name, const QColor& back, int left, int top, int height) {
        auto* w = new QWidget(Frame1);
        w->setObjectName(name);
        setBackground(w, back);
        place(w, left, top, 255, height);
        return w;
    };
    Picture2 = strip("Picture2", Navy, 96, 312, 4404);
    Picture5 = strip("Picture5", LightBlue, 408, 552, 4164);
    Picture3 = strip("Picture3", LightBlue, 6168, 528, 4236);
    Picture1 = strip("Picture1", Navy, 6480, 312, 4464);

    // Button ids in both groups are row numbers, so checkedId gives the chosen row directly, or -1
    // when none is set.
    groupButtons_ = new QButtonGroup(this);
    sortButtons_ = new QButtonGroup(this);
    for (int i = 0; i < ReportCriteriaRows; ++i)
        buildRow(i);
    // The strips' buttons and boxes follow their rows (placeRowMarks), not the fitting of texts.
    auto keepRowMarks = [this](QWidget* strip, auto* const* controls) {
        RowStrip s{strip, strip->geometry(), {}, {}};
        for (int i = 0; i < ReportCriteriaRows; ++i) {
            s.marks << controls[i];
            s.marksDesign << controls[i]->geometry();
        }
        rowStrips_ << s;
        SetArrangedByOwner(strip);
        strip->installEventFilter(this);
    };
    keepRowMarks(Picture2, grpReport);
    keepRowMarks(Picture5, chkReport);
    keepRowMarks(Picture3, sbtTotal);
    keepRowMarks(Picture1, srtReport);
    // The signal comes for the button going off as well as for the one going on; just the latter
    // may set GroupRow. The sort group needs no handler, as its row is read when the choices are
    // collected.
    connect(groupButtons_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            grpReport_Click(id);
    });

    cmdClose = new QPushButton("Close", Frame1);
    cmdClose->setObjectName("cmdClose");
    place(cmdClose, 3720, 3576, 900, 360);
    cmdClose->hide();
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    // Clearing a combo sends index -1, which is no choice and must not run the handler.
    connect(ListReports, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            ListReports_Click();
    });
}

// Creates the controls of criteria row i. The row number picks the entry in the tables of tops, so
// ReportCriteriaRows may not exceed their 12 entries; a further row needs a new value in each
// table.
void ReportListDin::buildRow(int i)
{
    auto* grp = new QRadioButton(Picture2);
    grp->setObjectName(indexed("grpReport", i));
    place(grp, 20, GroupTops[i], i == 4 ? 240 : 225, 225);
    SetStripColour(grp, Navy);
    groupButtons_->addButton(grp, i);
    grpReport[i] = grp;

    auto* chk = new QCheckBox(Picture5);
    chk->setObjectName(indexed("chkReport", i));
    place(chk, 48, ShowTops[i], 192, 228);
    SetStripColour(chk, LightBlue);
    chkReport[i] = chk;

    auto* column = new QComboBox(Frame1);
    column->setObjectName(indexed("Combo1", i));
    place(column, ColumnLeft, ColumnTops[i], ColumnWidth, ComboHeight);
    Combo1[i] = column;

    auto* op = new QComboBox(Frame1);
    op->setObjectName(indexed("Combo2", i));
    place(op, i == 0 ? 2430 : 2460, ColumnTops[i], 795, ComboHeight);
    Combo2[i] = op;

    auto* first = new QLineEdit(Frame1);
    first->setObjectName(indexed("Text1", i));
    place(first, 3300, ColumnTops[i], 1275, 285);
    first->hide();
    first->installEventFilter(this);
    Text1[i] = first;

    auto* to = new QLabel("to:", Frame1);
    to->setObjectName(indexed("Label1", i));
    // For row 0 this is 564 + 630 - 585 = 609 twips, 45 below the top of the combo and the value
    // boxes.
    place(to, 4590, ColumnTops[i] + ToTops[i] - SecondTops[i], 255, 255);
    to->hide();
    Label1[i] = to;

    auto* second = new QLineEdit(Frame1);
    second->setObjectName(indexed("Text2", i));
    place(second, 4830, ColumnTops[i], 1275, 285);
    // Both value boxes and the label between them start hidden; Combo2_Click shows those that the
    // chosen operator needs.
    second->hide();
    second->installEventFilter(this);
    Text2[i] = second;

    auto* sum = new QCheckBox(Picture3);
    sum->setObjectName(indexed("sbtTotal", i));
    place(sum, 30, SumTops[i], 225, 225);
    SetStripColour(sum, LightBlue);
    sbtTotal[i] = sum;

    auto* srt = new QRadioButton(Picture1);
    srt->setObjectName(indexed("srtReport", i));
    place(srt, 20, SortTops[i], 225, i == 0 ? 255 : 225);
    SetStripColour(srt, Navy);
    sortButtons_->addButton(srt, i);
    srtReport[i] = srt;

    // i is captured by value, so each connection keeps the number of its own row after the
    // building loop has moved on.
    connect(column, &QComboBox::currentIndexChanged, this, [this, i](int index) {
        if (index >= 0)
            Combo1_Click(i);
    });
    connect(op, &QComboBox::currentIndexChanged, this, [this, i](int index) {
        if (index >= 0)
            Combo2_Click(i);
    });
}

// ---------------------------------------------------------------------------------------------
// Loading and choosing a report

void ReportListDin::Form_Load()
{
    LocationKey = 0;
    {
        // Filled with signals blocked, as adding the first item to an empty combo selects it and
        // would load a report too early.
        const QSignalBlocker block(ListReports);
        ListReports->clear();
        for (const ReportDefinition& r : ReportList())
            ListReports->addItem(r.name, r.number);
        ListReports->setCurrentIndex(-1);
    }
    selectEntry(ListReports, 0);
    // The last report is kept as a position in the list, not as the report's number, so the stored
    // value depends on the order of ReportList.
    const int last = ReadLastReport(ReportSettingsPath());
    if (last != ListReports->currentIndex())
        selectEntry(ListReports, last);
}

// Selects an entry and runs its handler exactly once, also when the entry was already current and
// Qt would send no signal. An index outside the list leaves the combo without a selection and runs
// no handler.
void ReportListDin::selectEntry(QComboBox* combo, int index)
{
    {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index);
    }
    if (combo->currentIndex() < 0 || combo->currentIndex() != index)
        return;
    if (combo == ListReports) {
        ListReports_Click();
        return;
    }
    // The handlers of the row combos need the row number, so the combo is looked up among the rows
    // by its address.
    for (int i = 0; i < ReportCriteriaRows; ++i) {
        if (combo == Combo1[i])
            Combo1_Click(i);
        else if (combo == Combo2[i])
            Combo2_Click(i);
    }
}

void ReportListDin::ListReports_Click()
{
    try {
        Picture2->show();
        Label2[0]->show();
        cmbLocation->hide();
        lblLocation->hide();

        const ReportDefinition* r = FindReport(ListReports->currentText());
        if (!r)
            throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
        // The catalogue and the report have to be in place before the row combos are selected
        // below: Combo1_Click asks rowType, which reads ReportColumnCatalog, and restoreChoices
        // reads report_.
        report_ = r;
        GroupRow = -1;
        ReportColumnCatalog = r->columns;
        DefaultNumericRow = r->defaultNumericRow;
        ReportTitle = r->title;
        ReportSource = ReportSourceClause(*r, LocationKey).sql;
        if (IsLocationReport(*r)) {
            // Never grouped: its group buttons are not offered.
            Picture2->hide();
            Label2[0]->hide();
            FillLocationCombo(cmbLocation, 0, true);
            cmbLocation->setCurrentIndex(-1);
            cmbLocation->show();
            lblLocation->show();
        }
        placeTitleRow();

        QStringList captions;
        for (const ReportColumn& c : r->columns)
            captions << c.caption;
        for (int i = 0; i < ReportCriteriaRows; ++i) {
            {
                const QSignalBlocker block(Combo1[i]);
                Combo1[i]->clear();
                Combo1[i]->addItems(captions);
                Combo1[i]->setCurrentIndex(-1);
            }
            // Row i starts on column i while there are enough columns: with 8 captions, rows 0 to
            // 7 get columns 0 to 7 and the rows after them column 0, which a run skips as an empty
            // row.
            selectEntry(Combo1[i], i < captions.size() ? i : 0);
        }
        // Cleared before the saved choices are applied, so that no group or sort row of the
        // previous report remains where the new one has none stored.
        clearButtons(groupButtons_);
        clearButtons(sortButtons_);
        // Font choices last until another report is chosen.
        ResetReportFonts();
        pbCurrent_Form = ListReports->currentText();
        restoreChoices();
        // The combos hold the new report's columns: fitted to them as at loading.
        FitTextsAgain(this);
    } catch (const AppError& e) {
        errorMessage(e.description());
    } catch (const std::exception& e) {
        errorMessage(QString::fromLocal8Bit(e.what()));
    }
}

// Applies the stored choices in the order in which they are read. restore.reached tells how far
// the reading got: at the first step not reached the rows stop, leaving later controls as the
// report's defaults set them, and the reading error is shown at the very end.
void ReportListDin::restoreChoices()
{
    const ReportRestore restore = ReadReportChoices(ReportSettingsPath(), *report_);
    const ReportChoices& c = restore.choices;
    using S = ReportRestore;
    for (int i = 0; i < ReportCriteriaRows; ++i) {
        const ReportRow& row = c.rows[i];
        if (!restore.reached(i, S::Column))
            break;
        // The column comes first because selecting it refills the operators and takes the first
        // one, which would undo a filter set earlier. A column already selected has been through
        // its handler.
        if (row.column != Combo1[i]->currentIndex())
            selectEntry(Combo1[i], row.column);
        if (!restore.reached(i, S::Filter))
            break;
        if (Combo2[i]->count() > 0) {
            // A negative filter means no operator was chosen. The combo is cleared with signals
            // blocked and Combo2_Click is not run, so the value boxes keep the visibility that the
            // first operator gave them.
            if (row.filter < 0) {
                const QSignalBlocker block(Combo2[i]);
                Combo2[i]->setCurrentIndex(-1);
            } else {
                selectEntry(Combo2[i], row.filter);
            }
        }
        if (!restore.reached(i, S::Shown))
            break;
        chkReport[i]->setChecked(row.shown);
        if (!restore.reached(i, S::Summed))
            break;
        sbtTotal[i]->setChecked(row.summed);
        if (!restore.reached(i, S::First))
            break;
        Text1[i]->setText(row.first);
        if (!restore.reached(i, S::Second))
            break;
        Text2[i]->setText(row.second);
    }
    // Checking the button also sets GroupRow, by way of the group's idToggled signal.
    if (restore.reached(S::GroupStep) && c.groupRow >= 0)
        grpReport[c.groupRow]->setChecked(true);
    if (restore.reached(S::SortStep) && c.sortRow >= 0)
        srtReport[c.sortRow]->setChecked(true);
    if (restore.reached(S::LocationStep) && c.location) {
        QVariant key = qlonglong(*c.location);
        SelectComboByKey(cmbLocation, key);
    }
    if (!restore.error.isEmpty())
        errorMessage(restore.error);
}

// The type of the column chosen in row i. No selection, or an index past the end of the catalogue,
// gives Null, for which Combo1_Click offers no operators.
ColumnType ReportListDin::rowType(int i) const
{
    const int c = Combo1[i]->currentIndex();
    return c >= 0 && c < ReportColumnCatalog.size() ? ReportColumnCatalog[c].type : ColumnType::Null;
}

// Offers the operators that suit the type of the row's column and takes the first of them, whose
// handler in turn shows the fitting value boxes. Any operator chosen before is lost, even if the
// new column has it too.
void ReportListDin::Combo1_Click(int index)
{
    QComboBox* ops = Combo2[index];
    {
        const QSignalBlocker block(ops);
        ops->clear();
    }
    const ColumnType type = rowType(index);
    if (type == ColumnType::Null) {
        // The value boxes keep what they show.
        ops->hide();
        return;
    }
    {
        const QSignalBlocker block(ops);
        ops->addItems(ReportOperators(type));
        // Adding items to an empty combo makes the first one current. That is undone here so that
        // the selection, with its handler, is made in one place below.
        ops->setCurrentIndex(-1);
    }
    selectEntry(ops, 0);
    ops->show();
    FitTextsAgain(ops);
}

// Shows the value boxes for the row's operator: one for a comparison or Like, two with the label
// between them for From, none for any other. Boxes that are hidden keep their text, and
// currentChoices still collects it.
void ReportListDin::Combo2_Click(int index)
{
    QLineEdit* first = Text1[index];
    QLineEdit* second = Text2[index];
    // Back to the normal width first, since an earlier operator on a text column may have widened
    // the box. At 1215 twips the first box ends at 3300 + 1215 = 4515, clear of the label at 4590.
    first->resize(px(ValueWidth), first->height());
    second->resize(px(ValueWidth), second->height());
    const QString op = Combo2[index]->currentText();
    if (op == ">" || op == "=" || op == "<" || op == "<>" || op == "Like") {
        first->show();
        Label1[index]->hide();
        second->hide();
        // A single text value gets more room: 3300 + 2000 = 5300 twips reaches over the place of
        // the second box at 4830, which works because that box and the label are hidden in this
        // case.
        if (rowType(index) == ColumnType::Str)
            first->resize(px(WideValueWidth), first->height());
        return;
    }
    const bool from = op == "From";
    first->setVisible(from);
    Label1[index]->setVisible(from);
    second->setVisible(from);
}

void ReportListDin::grpReport_Click(int index) { GroupRow = index; }

// The index of the chosen location, or -1. The entry counts only while the text shown is still
// that of the entry.
int ReportListDin::chosenLocation() const
{
    const int i = cmbLocation->currentIndex();
    return i >= 0 && cmbLocation->currentText() == cmbLocation->itemText(i) ? i : -1;
}

// Collects the state of the controls, and is the common start of printing and of the CSV export.
// The group row is the checked button; both callers later put GroupRow in its place, which may
// have been dropped to -1.
ReportChoices ReportListDin::currentChoices() const
{
    ReportChoices c;
    for (int i = 0; i < ReportCriteriaRows; ++i) {
        ReportRow& row = c.rows[i];
        // A combo without a selection is recorded as column 0, which a run treats as an empty row,
        // so the column index is never negative.
        row.column = std::max(0, Combo1[i]->currentIndex());
        row.filter = Combo2[i]->count() > 0 ? Combo2[i]->currentIndex() : -1;
        row.shown = chkReport[i]->isChecked();
        row.summed = sbtTotal[i]->isChecked();
        row.first = Text1[i]->text();
        row.second = Text2[i]->text();
    }
    c.groupRow = groupButtons_->checkedId();
    c.sortRow = sortButtons_->checkedId();
    const int location = chosenLocation();
    // isHidden asks whether the combo itself was hidden, not whether it is on screen, so the
    // answer is right even while the whole pane is not visible.
    if (!cmbLocation->isHidden() && location >= 0)
        c.location = cmbLocation->itemData(location).toLongLong();
    return c;
}

// ---------------------------------------------------------------------------------------------
// Value boxes

int ReportListDin::valueBoxRow(QObject* watched) const
{
    // Also called for events of the frame and the strips, which are no value boxes and give -1.
    for (int i = 0; i < ReportCriteriaRows; ++i)
        if (watched == Text1[i] || watched == Text2[i])
            return i;
    return -1;
}

void ReportListDin::placeTitleRow()
{
    // The title stands after its blanks, clear of the headings of the rows. The location row,
    // shown in the same band, would cover it there: the title then takes the room of the
    // hidden group heading on the left, and the row's text starts a space after it.
    const bool row = !lblLocation->isHidden();
    const QString title = row ? QString::fromLatin1(WizardTitle) : QString(TitleBlanks, QLatin1Char(' ')) + WizardTitle;
    if (Frame1->title() != title)
        Frame1->setTitle(title);
    int shift = 0;
    if (row) {
        QStyleOptionGroupBox opt;
        opt.initFrom(Frame1);
        opt.text = title;
        opt.lineWidth = 1;
        opt.textAlignment = Frame1->alignment();
        opt.subControls = QStyle::SC_GroupBoxLabel;
        opt.features |= QStyleOptionFrame::Flat;
        // The style is asked where it really draws the title, because that depends on the style
        // and the font.
        const QRect label = Frame1->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, Frame1);
        const int after = label.right() + 1 + Frame1->fontMetrics().horizontalAdvance(QLatin1Char(' '));
        // The indent is the distance from the label's left edge to the first free pixel. If the
        // title ends at pixel 120, a space is 4 wide and the label starts at 106, after is 125 and
        // the shift 19; a title that ends earlier gives 0.
        shift = std::max(0, after - px(LocationLabelLeft));
    }
    // The label keeps its place (the headings below it move with it as a larger font grows it);
    // its text starts after the title, and the combo follows it.
    lblLocation->setIndent(shift > 0 ? shift : -1);
}

// Serves three kinds of watched objects: the frame, whose font change moves the title; the strips,
// whose layout requests put their marks back beside the rows; and the value boxes, which open the
// calendar while their row holds a date column. Apart from the keys swallowed for the calendar,
// events go on to their object.
bool ReportListDin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Frame1 && event->type() == QEvent::FontChange)
        placeTitleRow();
    if (event->type() == QEvent::LayoutRequest)
        for (const RowStrip& s : rowStrips_)
            if (watched == s.strip)
                placeRowMarks(s);
    const int row = valueBoxRow(watched);
    if (row >= 0 && rowType(row) == ColumnType::Date) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::MouseButtonRelease) {
            openCalendar(box);
            // The click still reaches the box, so its own mouse handling is completed.
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            // Every key that types something (Backspace and Enter too) opens the calendar instead.
            const auto* k = static_cast<QKeyEvent*>(event);
            // Escape, Tab and Backtab are excluded by name because Escape and Tab carry text of
            // their own, a control character, and would otherwise count as typing. Arrow keys
            // carry none and still move the cursor.
            const bool typing = (!k->text().isEmpty() && k->key() != Qt::Key_Escape && k->key() != Qt::Key_Tab
                                 && k->key() != Qt::Key_Backtab)
                                || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return
                                || k->key() == Qt::Key_Enter;
            if (typing) {
                openCalendar(box);
                // Swallowed, so the character is not typed into the box on top of the date just
                // written there.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReportListDin::placeRowMarks(const RowStrip& s)
{
    // Each stays centred beside its row's column combo as the design has it, wherever the fitting
    // moved the combo and the strip; the strip keeps the design's room below the last.
    const int stripMoved = s.strip->y() - s.design.y();
    int bottom = 0;
    int designBottom = 0;
    for (int i = 0; i < ReportCriteriaRows; ++i) {
        // Worked out with the same px calls as in buildRow, so a combo that has not been moved
        // gives a shift of exactly 0.
        const QRect combo(px(ColumnLeft), px(ColumnTops[i]), px(ColumnWidth), px(ComboHeight));
        const int rowMoved = Combo1[i]->geometry().center().y() - combo.center().y();
        // The marks are children of the strip and have already moved with it, so just the
        // difference is added: a row moved by 30 pixels in a strip moved by 10 shifts its mark by
        // 20.
        QRect r = s.marksDesign[i].translated(0, rowMoved - stripMoved);
        // At least as large as the style draws its box (the design's Show boxes are a pixel
        // narrower: their ring would lose its right side).
        r.setSize(r.size().expandedTo(s.marks[i]->minimumSize()).expandedTo(s.marks[i]->sizeHint()));
        s.marks[i]->setGeometry(r);
        // QRect's bottom is the last pixel inside, top + height - 1, hence the 1 added to get the
        // first pixel below the mark.
        bottom = std::max(bottom, r.bottom() + 1);
        designBottom = std::max(designBottom, s.marksDesign[i].bottom() + 1);
    }
    // With a design height of 294 and the last mark ending at 280, 14 pixels stay free under the
    // last mark wherever it now ends. The max keeps this room from going negative.
    s.strip->setMinimumHeight(bottom + std::max(0, s.design.height() - designBottom));
}

void ReportListDin::openCalendar(QLineEdit* box)
{
    // exec blocks until the calendar closes, so the caller's event is still being handled while
    // the user picks a date.
    Calendar cal(box);
    cal.setTekDate(box->text());
    // Below the box by three times its height, a third of the calendar to its left.
    const QPoint at(box->x() - cal.width() / 3, box->y() + 3 * box->height());
    // The value boxes are children of Frame1, so their positions are relative to it and it has to
    // be the one that maps them to the screen.
    cal.move(Frame1->mapToGlobal(at));
    cal.exec();
    // Written also when the calendar was closed without a choice: it shows the date it opened on.
    box->setText(ShortDateText(cal.TekDate()));
}

// ---------------------------------------------------------------------------------------------
// Size, closing

void ReportListDin::keyPressEvent(QKeyEvent* event)
{
    // Esc presses the hidden Close button. A key event, not a shortcut: a shortcut of the pane
    // would also take the Esc that closes the calendar popup.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cmdClose_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReportListDin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void ReportListDin::Form_Resize()
{
    // The top bar keeps its height and follows the width; the frame takes what is left below it.
    // The limits at 0 keep a very small pane from asking for negative sizes.
    Picture4->setGeometry(px(20), px(4), std::max(0, width() - px(40)), Picture4->height());
    const int top = Picture4->y() + Picture4->height() + px(20);
    Frame1->setGeometry(px(20), top, std::max(0, width() - px(40)), std::max(0, height() - top - px(40)));
}

void ReportListDin::cmdClose_Click()
{
    // The main window unloads its pane as a tab change does; its guard then finds none.
    MainWindowInterface* host = MainWindowHost();
    if (host && parentWidget()) {
        host->UnloadPane();
        return;
    }
    // With no main window to unload the pane, the same steps are done here. Deletion is deferred
    // because this runs inside the pane's own key or button handler, which must still return into
    // a live object.
    Form_Unload();
    hide();
    deleteLater();
}

// Called when the pane goes away: puts the run's printer back to its first orientation, if there
// has been a run, and remembers the report for the next Form_Load. Without a selection the value
// stored earlier stays.
void ReportListDin::Form_Unload()
{
    if (ReportPrinterControl)
        ReportPrinterControl->ReSetOrientation();
    if (ListReports->currentIndex() >= 0)
        WriteLastReport(ReportSettingsPath(), ListReports->currentIndex());
}

// ---------------------------------------------------------------------------------------------
// Print

void ReportListDin::cmdOk_Click()
{
    const ReportChoices choices = currentChoices();
    // Checked on the boxes alone, so a ticked row without a column passes here and is caught
    // later, when no column has been bound.
    if (std::none_of(choices.rows.begin(), choices.rows.end(), [](const ReportRow& r) { return r.shown; })) {
        MsgBox("You should set report checkboxes");
        return;
    }
    QString unreadable;
    try {
        // Asked before anything is saved or reset, so a value that cannot be read leaves the
        // stored choices and the last run's state as they were.
        if (report_)
            unreadable = UnreadableReportValue(*report_, choices);
    } catch (const AppError&) {
        // A row beyond the catalogue: the run below reports it.
    }
    if (!unreadable.isEmpty()) {
        MsgBox(unreadable, Vb::OKOnly | Vb::Exclamation);
        return;
    }
    WaitCursor wait;
    // Names the point the run has reached. It is updated ahead of each part and put in front of
    // the error text if that part throws.
    QString step;
    try {
        pbCurrent_Form = ListReports->currentText();
        if (!report_)
            throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
        const ReportDefinition& report = *report_;
        // Emptied first so that a run that fails early does not leave the conditions and filter
        // text of the run before it.
        ReportWhere = {};
        ReportHaving = {};
        ReportFilterText.clear();
        int column = 1; // the next Text<n>/Label<n>
        int total = 1;  // the next Total<k>/SubTotal<k>
        step = "0";
        // A new copy for each run, so it takes over the application's printer settings as they are
        // now, and no orientation from an earlier run remains.
        ReportPrinterControl = std::make_unique<PrinterControl>(AppPrinter());
        landscape_ = false;
        // Both layouts are prepared because it is not known until the conditions are built whether
        // the report is grouped; one of them is then filled and shown.
        ReportDesign flat = NewRptCommon2();
        ReportDesign grouped = NewRptCommon();
        for (ReportDesign* layout : {&flat, &grouped}) {
            ApplyReportFixedFields(*layout, Fonts, ReportTitle, ReportComments);
            layout->Caption = ReportTitle;
        }

        step = "1";
        // Saved before GroupRow is adjusted below, so the file keeps the group button the user set
        // even if its row has no column.
        WriteReportChoices(ReportSettingsPath(), pbCurrent_Form, choices, report_);

        step = "2";
        // A row without a column cannot be grouped by. Dropping it here turns the run into a flat
        // one.
        if (GroupRow >= 0 && choices.rows[GroupRow].column == 0)
            GroupRow = -1;

        step = "3";
        ReportChoices run = choices;
        run.groupRow = GroupRow;
        Connection& db = SharedDb();
        const ReportConditions conditions = BuildReportConditions(report, run, db.dialect());
        ReportWhere = conditions.where;
        ReportHaving = conditions.having;
        ReportSortField = conditions.sortField;
        ReportFilterText = conditions.filterText;
        // Decided from the conditions, not from the checked button; it selects the layout and,
        // with it, the binding calls used for each column.
        const bool isGrouped = conditions.groupRow >= 0;
        ReportDesign& layout = isGrouped ? grouped : flat;
        for (int i = 0; i < ReportCriteriaRows; ++i) {
            const ReportRow& row = run.rows[i];
            if (row.column == 0)
                continue;
            const ReportColumn& c = ReportRowColumn(report, row);
            if (row.shown) {
                // A binding that fails says so and the run goes on with the next column.
                bindStep([&] {
                    if (isGrouped)
                        BindGroupedColumn(layout, Fonts, column, c.field, c.width, c.caption, c.type);
                    else
                        BindFlatColumn(layout, Fonts, column, c.field, c.width, c.caption, c.type);
                });
                // A ticked sum counts for number columns only. It is bound with the column's
                // number before that number goes up, so the total belongs to the column just
                // placed.
                if (row.summed && IsNumberColumn(c.type)) {
                    bindStep([&] {
                        if (isGrouped)
                            BindGroupedTotals(layout, Fonts, column, total, c.field);
                        else
                            BindFlatTotal(layout, Fonts, column, total, c.field);
                    });
                    ++total;
                }
                // Goes up even if the binding failed, as bindStep reports the error and returns:
                // the next column takes the next place and a gap remains.
                ++column;
            }
            // Independent of the row being shown: a hidden column can still head the groups.
            if (isGrouped && i == conditions.groupRow)
                BindGroupHeader(layout, c.field, c.caption);
        }
        // Still at its starting value, so no row was both shown and had a column. This happens
        // when the only ticked boxes stand on empty rows, and the run ends quietly.
        if (column == 1) {
            wait.restore();
            return;
        }

        step = "6";
        const int last = column - 1;
        step = isGrouped ? "6.4" : "6.1";
        // The orientation depends on how far right the last column reaches, so it can be chosen
        // only after all columns are bound.
        const double right = ReportRightEdge(layout, last);
        step = isGrouped ? "6.5" : "6.2";
        const ReportOrientation orientation = ChooseReportOrientation(right);
        if (orientation == ReportOrientation::TooWide) {
            wait.restore();
            MsgBox("Too many columns");
            return;
        }
        landscape_ = orientation == ReportOrientation::Landscape;
        step = "6.6";
        SizeReportRules(layout, last);
        const bool locationReport = IsLocationReport(report);
        if (!isGrouped) {
            step = "6.7";
            if (locationReport)
                SetReportLocationCaption(flat, cmbLocation->currentText());
        }

        step = "7";
        // column and total now stand one past the last used number: after three columns with one
        // sum they are 4 and 2.
        HideUnusedReportColumns(layout, isGrouped, column, total,
                                report.columns.value(DefaultNumericRow).field);
        if (locationReport) {
            const int chosen = chosenLocation();
            // The first entry and no choice at all both give key 0. The key has to be set before
            // the query and the source clause are built from it.
            LocationKey = chosen < 1 ? 0 : cmbLocation->itemData(chosen).toLongLong();
        }

        step = "8";
        const ReportQuery query = BuildPrintQuery(report, run, conditions, LocationKey, db.dialect());
        ReportSource = ReportSourceClause(report, LocationKey).sql;

        step = "9";
        ReportData data;
        // A false result becomes an exception carrying the connection's first error, or this text,
        // so that it ends in the same handler as the other steps.
        if (!OpenReport(db, query, data))
            ThrowFirstError(&db, QStringLiteral("The report's query failed."));
        // The rows move to the member before the window opens, so both the normal end and the
        // error path below can release them.
        ReportRecordset = std::move(data.rows);
        ReportGroups = data.groups;
        if (chkFilter->isChecked())
            SetReportFilterLine(layout, ReportFilterText, locationReport ? cmbLocation->currentText() : QString());

        step = "10";
        if (landscape_)
            ReportPrinterControl->ChngOrientationLandscape();
        else
            ReportPrinterControl->ChngOrientationPortrait();

        step = "11";
        // The wait cursor goes before the report window opens; otherwise it would stay over the
        // window for as long as ShowReport runs.
        wait.restore();
        const RecordsetRows rows(*ReportRecordset);
        ReportDataSource source;
        source.rows = &rows;
        // Groups are handed over if the data came back grouped. They and the rows are passed by
        // pointer and released right after ShowReport returns, so the window must not use them
        // beyond that.
        if (data.grouped) {
            source.groups = &ReportGroups;
            source.groupField = query.groupField;
        }
        ShowReport(MainForm ? static_cast<QWidget*>(MainForm) : this, layout, source,
                   ReportPrinterControl->printer());
        ReportRecordset.reset();
        ReportGroups.clear();
    } catch (const std::exception& e) {
        const QString description = ErrorDescription(e);
        ReportRecordset.reset();
        ReportGroups.clear();
        // Still empty if the very first run failed before step 0, for example because no report
        // was loaded.
        if (ReportPrinterControl)
            ReportPrinterControl->ReSetOrientation();
        wait.restore();
        // A refusal of the server is told in the program's words, not as a step of the run.
        if (!ShowToldErrorBox(description))
            MsgBox(step + " place-" + description);
    }
}

// Runs one step and turns an exception into a message, so the caller goes on as if the step had
// succeeded. Code after such a call may not rely on its effect.
void ReportListDin::bindStep(const std::function<void()>& bind)
{
    try {
        bind();
    } catch (const AppError& e) {
        errorMessage(e.description());
    } catch (const std::exception& e) {
        errorMessage(QString::fromLocal8Bit(e.what()));
    }
}

void ReportListDin::ResetReportFonts()
{
    // The :: selects the free function; inside the class the member of the same name hides it.
    bindStep([this] { ::ResetReportFonts(Fonts); });
}

// Builds and runs the query for the CSV export. On success it returns the header line and leaves
// the open rows in ReportRecordset and the captions in csvCaptions_; an empty string means there
// is nothing to write, and the caller just stops.
QString ReportListDin::BuildReportQuery()
{
    pbCurrent_Form = ListReports->currentText();
    ReportWhere = {};
    ReportHaving = {};
    if (!report_)
        return QString();
    ReportChoices choices = currentChoices();
    if (GroupRow >= 0 && choices.rows[GroupRow].column == 0)
        GroupRow = -1;
    choices.groupRow = GroupRow;
    Connection& db = SharedDb();
    // A local copy: the export uses the location chosen now without changing the key the pane
    // keeps.
    long location = LocationKey;
    if (IsLocationReport(*report_)) {
        // The location chosen now, as the print command takes it.
        const int chosen = chosenLocation();
        location = chosen < 1 ? 0 : cmbLocation->itemData(chosen).toLongLong();
    }
    const CsvQuery csv = BuildCsvQuery(*report_, choices, location, db.dialect());
    ReportSortField = BuildReportConditions(*report_, choices, db.dialect()).sortField;
    if (csv.outcome == CsvQuery::NoColumn)
        return QString();
    // This outcome is told to the user, while a report without any column returns silently.
    if (csv.outcome == CsvQuery::NothingShown) {
        MsgBox("Report is empty");
        return QString();
    }
    csvCaptions_ = csv.captions;
    ReportRecordset = db.query(csv.query.sql, csv.query.binds);
    if (!ReportRecordset) {
        // The errors are shown here, so the empty result does not need a second message from the
        // caller.
        ShowConnectionErrors(&db);
        return QString();
    }
    return csv.header;
}

// ---------------------------------------------------------------------------------------------
// Menu commands of the Report and Fonts menus

// A question box for one line of text: the answer, or "" when cancelled.
QString ReportListDin::inputBox(const QString& prompt, const QString& title, const QString& answer)
{
    // Cancel and an emptied line both come back as an empty string, so callers cannot tell them
    // apart.
    QInputDialog dlg(MainForm ? static_cast<QWidget*>(MainForm) : this);
    dlg.setObjectName(QStringLiteral("InputBox"));
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setLabelText(prompt);
    dlg.setWindowTitle(title);
    dlg.setTextValue(answer);
    return dlg.exec() == QDialog::Accepted ? dlg.textValue() : QString();
}

void ReportListDin::mnuSaveAs_Click()
{
    try {
        CommonDlg& dlg = MainCommonDialog();
        dlg.DialogTitle = QStringLiteral("Save Report As .csv file");
        dlg.CancelError = false;
        dlg.Filter = QStringLiteral("Excel Files (*.csv)|*.csv");
        dlg.InitialDir = ProgramFolder();
        dlg.FileName = QStringLiteral("Report");
        // Set to 0 so that it can be tested after the dialog: a value still at 0, like an empty
        // file name, is taken as no file chosen. With CancelError off, cancelling is not reported
        // as an error.
        dlg.FLAGS = 0;
        dlg.ShowSave();
        const QString path = dlg.FileName;
        if (path.isEmpty() || dlg.FLAGS == 0)
            return;
        if (QFileInfo::exists(path)) {
            QString title = QStringLiteral("Save");
            if (!AskYesNo(QStringLiteral("Are you sure you want to replace existing file?"), title))
                return;
        }
        // Reached only once the user has agreed to replace the file, so refusing costs no query.
        // An empty header ends the export without touching the file.
        if (BuildReportQuery().isEmpty()) {
            ReportRecordset.reset();
            return;
        }
        // Fields per RFC 4180 in UTF-8; the old file stays until the new one is whole.
        CsvWriter writer(path);
        bool written = writer.open();
        if (written) {
            // Captions first, then the rows and the closing line end; commit comes last, and its
            // result decides whether the export counts as written.
            writer.writeTexts(csvCaptions_);
            writer.writeRows(*ReportRecordset);
            writer.writeLineEnd();
            written = writer.commit();
        }
        // Released before the failure is raised, so the query's rows are not held open while the
        // message is on screen.
        ReportRecordset.reset();
        if (!written)
            throw AppError(75, QStringLiteral("The report could not be saved as %1: %2")
                                   .arg(QDir::toNativeSeparators(path), writer.errorString()));
    } catch (const AppError& e) {
        ReportRecordset.reset();
        errorMessage(e.description());
    } catch (const std::exception& e) {
        ReportRecordset.reset();
        errorMessage(QString::fromLocal8Bit(e.what()));
    }
}

void ReportListDin::mnuRHeader_Click()
{
    try {
        const QString answer =
            inputBox(QStringLiteral("Your can Edit the Report Header"), QStringLiteral("EditBox Report header"), ReportTitle);
        // An empty answer counts as cancelled, so the title can be replaced here but not blanked.
        // The new one lasts until a report is chosen again, which sets that report's own title.
        if (!answer.isEmpty())
            ReportTitle = answer;
    } catch (const std::exception& e) {
        errorMessage(QString::fromLocal8Bit(e.what()));
    }
}

void ReportListDin::mnuComments_Click()
{
    try {
        const QString answer = inputBox(QStringLiteral("Your can Edit the Report Comments"),
                                        QStringLiteral("EditBox Report comments"), ReportComments);
        if (!answer.isEmpty())
            ReportComments = answer;
    } catch (const std::exception& e) {
        errorMessage(QString::fromLocal8Bit(e.what()));
    }
}

// Lets the user edit a font in the shared dialog, which starts from the font's present values. The
// font is written to only after the dialog was accepted; the result tells callers whether it was.
bool ReportListDin::chooseFont(ReportFont& font, bool withCharset)
{
    try {
        CommonDlg& dlg = MainCommonDialog();
        dlg.CancelError = true;
        dlg.FLAGS = 3;
        dlg.FontBold = font.Bold;
        dlg.FontItalic = font.Italic;
        dlg.FontName = font.Name;
        // The dialog is given whole sizes, a half going to the even neighbour: 8.5 is offered as 8
        // and 9.5 as 10.
        dlg.FontSize = int(RoundHalfEven(font.Size, 0));
        dlg.FontStrikethru = font.Strikethrough;
        dlg.FontUnderline = font.Underline;
        // The character set is passed in and read back for the data font alone; the other fonts
        // keep theirs.
        if (withCharset)
            dlg.FontCharSet = int(font.Charset);
        if (!dlg.ShowFont() || dlg.FLAGS == 0)
            return false;
        font.Bold = dlg.FontBold;
        font.Italic = dlg.FontItalic;
        font.Name = dlg.FontName;
        font.Size = dlg.FontSize;
        font.Strikethrough = dlg.FontStrikethru;
        font.Underline = dlg.FontUnderline;
        if (withCharset)
            font.Charset = dlg.FontCharSet;
        return true;
    } catch (const AppError& e) {
        errorMessage(e.description());
    } catch (const std::exception& e) {
        errorMessage(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void ReportListDin::mnuRHFont_Click() { chooseFont(Fonts.ReportHeaderFont, false); }
void ReportListDin::mnuRFfont_Click() { chooseFont(Fonts.ReportFilterFont, false); }

void ReportListDin::mnuCHFont_Click()
{
    // A cancelled dialog must leave the page number's font alone too, so the copying below depends
    // on the result.
    if (!chooseFont(Fonts.ColumnHeaderFont, false))
        return;
    // "Page" and its number in the headings' face and size, never bold.
    ReportFont& page = Fonts.PageNumberFont;
    const ReportFont& chosen = Fonts.ColumnHeaderFont;
    page.Bold = false;
    page.Italic = chosen.Italic;
    page.Name = chosen.Name;
    page.Size = chosen.Size;
    page.Strikethrough = chosen.Strikethrough;
    page.Underline = chosen.Underline;
}

void ReportListDin::mnuGFont_Click() { chooseFont(Fonts.GroupFont, false); }
void ReportListDin::mnuDFont_Click() { chooseFont(Fonts.DataFont, true); }
void ReportListDin::mnuTOFont_Click() { chooseFont(Fonts.TotalFont, false); }

void ReportListDin::errorMessage(const QString& description)
{
    // Override cursors stack, so all are taken off before the message, which would otherwise show
    // a wait cursor. A WaitCursor still alive in the caller restores once more later, which Qt
    // ignores on an empty stack.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QApplication::beep();
    MsgBox(description, Vb::OKOnly, "Error Message");
}
