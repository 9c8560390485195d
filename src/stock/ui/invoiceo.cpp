/*
 * Builds and runs the window for work orders and transfer orders, with pbRegim and the kind_
 * looked up from it deciding which of the two it is. OpenStockDocument sets the pb fields and
 * shows the window; loadDocument then opens the header row in rs_ and the lines in rsD_, and hands
 * them to the binder and the grid. Grid signals go to lineCommands_ or to handlers here, and
 * changes to the lines end in RecalcTotals, which writes back into both recordsets. cmdSave_Click
 * checks the input, lets WorkOrderSave write it and loads the document anew. The flags
 * mbWindowReady, mbRecalcAllowed and mbTrackChanges hold reactions back while code, not the user,
 * fills the controls.
 */
#include "invoiceo.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/bgrcolor.h"
#include "core/base/inifile.h"
#include "core/base/numberformat.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "core/connect.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/shareddb.h"
#include "core/ui/combos.h"
#include "core/ui/fixedchoices.h"
#include "core/ui/formtools.h"
#include "core/ui/linegrid.h"
#include "core/ui/listselect.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/rowbinder.h"
#include "core/ui/startup.h"
#include "core/userrights.h"
#include "core/ui/statusline.h"
#include "core/ui/wholetexts.h"
#include "fixedprint/printoptionsection.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/filter.h"
#include "lists/ui/listwindowtools.h"
#include "database/ui/commandsteps.h"
#include "sales/documentrows.h"
#include "sales/lineoperations.h"
#include "sales/salesdocumentkind.h"
#include "sales/stockcheck.h"
#include "sales/ui/documentcontrols.h"
#include "sales/ui/linecommands.h"
#include "stock/receiptlines.h"
#include "stock/workordersave.h"
#include "stock/workordertotals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

namespace C = WorkOrderColumn;

int px(double twips) { return TwipsToPixels(twips); }

// The key of the entry whose text the combo shows (typed or chosen); 0 when none matches.
long comboTextKey(const QComboBox* combo)
{
    // MatchFixedString compares whole texts without regard to case, so "main" finds the entry
    // "Main" but "mai" finds nothing. With no match findText gives -1, which becomes key 0.
    const int at = combo->findText(combo->currentText().trimmed(), Qt::MatchFixedString);
    return at >= 0 ? long(combo->itemData(at).toLongLong()) : 0;
}

QVariant keyOf(const QVariant& v) { return qlonglong(ToLong(NzZero(v))); }

// Turns a failed open into an error raised through ThrowFirstError, so loadDocument can use the
// recordset on the next line without testing a result.
void openOrThrow(Recordset& rs, const QString& sql, CursorType cursor, LockType lock, const QVariantList& binds)
{
    Connection& db = SharedDb();
    if (!rs.open(sql, db, cursor, lock, binds))
        ThrowFirstError(&db, QStringLiteral("The document could not be read."));
}

const char* const NoCurrentRecord = "Either BOF or EOF is True, or the current record has been deleted. Requested "
                                    "operation requires a current record.";

// Gives an empty text for a null pointer too, since qobject_cast passes null on. RecalcTotals can
// therefore ask for boxes_.value(n) without first testing that the box exists.
QString boxText(const QWidget* box)
{
    if (auto* e = qobject_cast<const QLineEdit*>(box))
        return e->text();
    return QString();
}

// The design colours: a dark green window, white captions on dark blue.
constexpr long WindowColour = 0x008000;
// The bytes run blue, green, red: 0x800000 is blue 128 with no green or red, hence dark blue. Any
// new colour here must be written in that order, because the values go through BgrToColor.
constexpr long CaptionColour = 0x800000;
constexpr long CaptionTextColour = 0xFFFFFF;

// Turns a flag off for a scope and on again on every way out.
class FlagOff {
public:
    // The old value is not kept: the end of the scope always sets the flag to true. Use it only
    // where the flag is known to be on, and don't nest two on the same flag, or the inner one
    // would switch it on again too early. The flag is held by reference and must outlive the
    // scope.
    explicit FlagOff(bool& flag) : flag_(flag) { flag_ = false; }
    ~FlagOff() { flag_ = true; }
    FlagOff(const FlagOff&) = delete;
    FlagOff& operator=(const FlagOff&) = delete;

private:
    bool& flag_;
};

} // namespace

InvoiceO::InvoiceO(QWidget* parent) : DocumentEditorBase(parent)
{
    setObjectName("InvoiceO");
    setWindowTitle(QStringLiteral("Work Order"));
    // The kind a window has when nobody sets another. OpenStockDocument replaces it before Show,
    // and loadDocument looks kind_ up from whatever stands here by then.
    pbRegim = QStringLiteral("WorkOrder");
    buildControls();
}

// rs_ and rsD_ are members, so they are destroyed only after this body has run. Whatever still
// points at them, or reacts to events of the closing window, has to be cut off here.
InvoiceO::~InvoiceO()
{
    // Hiding the boxes sends them focus events: none of the window's filters takes them.
    StopFilteringEvents(this);
    disconnect(gridHint_); // hiding the window moves the focus
    headerHook_.reset();
    delete assemblyEvents_;
    // The grid and the binder read the recordsets: they let go first.
    grdDataGrid()->setRecordset(nullptr);
    binder()->release();
}

// The names are those buildHeader put into assembly_, which besides the assembly's own boxes
// include txtCustomNomer. An unknown name gives null, and the callers use the result without a
// test.
QLineEdit* InvoiceO::assemblyBox(const char* name) const { return assembly_.value(QString::fromLatin1(name)); }

// --- controls

void InvoiceO::buildControls()
{
    DocumentPanelSizes sizes;
    sizes.headerHeight = 1635;
    sizes.commentsHeight = 2265;
    DocumentPanelRules rules;
    rules.headerWidthLess = 20;
    setPanelSizes(sizes, rules);
    // The order matters: buildGridToolBar moves a box made by buildHeader and makes the switches
    // that buildTotals places, and buildTotals also places boxes from buildHeader. The label loop
    // below comes after all of them, so that it reaches the labels of every panel.
    buildToolBar();
    buildHeader();
    buildGridToolBar();
    buildComments();
    buildTotals();
    buildMenus();

    QPalette window = palette();
    window.setColor(QPalette::Window, BgrToColor(WindowColour));
    client()->setPalette(window);
    client()->setAutoFillBackground(true);
    for (QLabel* label : labels()) {
        QPalette p = label->palette();
        p.setColor(QPalette::Window, BgrToColor(CaptionColour));
        p.setColor(QPalette::WindowText, BgrToColor(CaptionTextColour));
        label->setPalette(p);
        // A label does not paint its own background by default, so the dark blue set in the
        // palette would not show without this.
        label->setAutoFillBackground(true);
        label->setAlignment(Qt::AlignCenter);
    }

    LineGrid* grid = grdDataGrid();
    grid->setAllowAddNew(true);
    // The grid's hint shows while the focus is in the grid or in its cell's editor. A refusal
    // told stays until a cell takes a text, also while a command's button has the focus.
    gridHint_ = connect(qApp, &QApplication::focusChanged, this, [this, grid](QWidget* old, QWidget* now) {
        // The cell editor is a child of the grid, so moving from a cell into its editor counts as
        // staying inside. Only a step across the grid's border changes the hint; a null widget, as
        // when the application loses the focus, counts as outside.
        const auto inGrid = [grid](const QWidget* w) { return w && (w == grid || grid->isAncestorOf(w)); };
        if (inGrid(old) == inGrid(now) || lineCommands_->telling())
            return;
        statusLine()->setStext(inGrid(now) ? QStringLiteral("F4 - Item List") : QString());
    });
    LineCommands::Hooks hooks = documentLineHooks();
    hooks.checkStock = [this](int row, int column) { CheckStock(row, column); };
    hooks.unknownItemMovesOn = true;
    // A line belongs to its document by the number: loadDocument opens the lines with pbInvNomer
    // as the bound value. A new line therefore gets the header's InvNomer at once.
    hooks.initNewLine = [this](int row) {
        grdDataGrid()->lineModel()->setValue(row, C::InvNomer, headerValue(QStringLiteral("InvNomer")));
    };
    lineCommands_ = new LineCommands(grid, WorkOrderLineColumns(), hooks, this);
    connect(this, &DocumentEditorBase::saved, lineCommands_, &LineCommands::documentSaved);

    connect(grid, &LineGrid::beforeColEdit, this,
            [this](int row, int column, bool* cancel) { grdDataGrid_BeforeColEdit(row, column, cancel); });
    connect(grid, &LineGrid::beforeColUpdate, this, [this](int row, int column, const QString& text, bool* cancel) {
        grdDataGrid_BeforeColUpdate(row, column, text, cancel);
    });
    connect(grid, &LineGrid::afterColEdit, this, [this](int row, int column) { lineCommands_->afterColEdit(row, column); });
    connect(grid, &LineGrid::addNew, this, [this] { lineCommands_->onAddNew(); });
    connect(grid, &LineGrid::rowColChanged, this, [this](int, int) { lineCommands_->onRowColChanged(); });
    connect(grid, &LineGrid::afterDelete, lineCommands_, &LineCommands::afterGridDelete);
    connect(grid, &LineGrid::functionKey, this, [this](int key) {
        if (key == Qt::Key_F2)
            cmdAdd_Click();
        else if (key == Qt::Key_F7)
            cmdFind_Click();
        else if (key == Qt::Key_F4)
            grdDataGrid_KeyF4();
    });
    connect(grid, &LineGrid::buttonClick, this, [this](int row, int column) { grdDataGrid_ButtonClick(row, column); });
    // Setting handled claims the double click for the item list or the tax switch. In the other
    // columns it is left as it came.
    connect(grid, &LineGrid::cellDoubleClicked, this, [this](int, int column, bool* handled) {
        if (column == C::ProductCode) {
            *handled = true;
            cmdProduct_Click();
        } else if (column == C::Taxable) {
            *handled = true;
            lineCommands_->toggleTax();
        }
    });
    connect(grid, &LineGrid::popupListChosen, this, [this](const QString& name, int) {
        if (name == QLatin1String("ListWarehouse"))
            ListWarehouse_DblClick();
    });
    connect(grid, &LineGrid::popupMenuRequested, this, [this](const QPoint& at) { mnuEdit_->popup(at); });
    connectHeaderReactions();
    connectAssemblyControls();
    resize(px(10308), px(6912));
}

void InvoiceO::buildToolBar()
{
    QWidget* bar = picture3();
    PlaceTwips(MakeCommandButton(bar, "cmdPrint", "&Print", "To send by printer"), 60, 60, 800, 330);
    // Email and Preview are given the same place as Print and are hidden, so only Print is seen
    // there. Their commands are still connected, and the File menu calls the same methods.
    QPushButton* email = MakeCommandButton(bar, "cmdEmail", "E&mail", "To send by Email");
    PlaceTwips(email, 60, 60, 800, 330);
    email->hide();
    QPushButton* preview = MakeCommandButton(bar, "cmdPreview", "Pre&view", "Preview before print");
    PlaceTwips(preview, 60, 60, 800, 330);
    preview->hide();
    PlaceTwips(MakeCommandButton(bar, "cmdTemplate", "Template", "Edit invoice template"), 900, 60, 900, 330);
    PlaceTwips(cmbTemplate(), 1840, 60, 2000, 330);
    cmdSettingPro()->setToolTip(QStringLiteral("Customize your document"));
    PlaceTwips(cmdSettingPro(), 3880, 60, 900, 330);
    cmbStatus_ = makeStatusCombo(bar, 4840);
    cmdSave()->setToolTip(QStringLiteral("Save document in the database"));
    PlaceTwips(cmdSave(), 6780, 60, 900, 330);
    PlaceTwips(cmdClose(), 7720, 60, 900, 330);
    makeTemplateOptions(bar);

    connect(findChild<QPushButton*>("cmdPrint"), &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(email, &QPushButton::clicked, this, [this] { cmdEmail_Click(); });
    connect(preview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(findChild<QPushButton*>("cmdTemplate"), &QPushButton::clicked, this, [this] { cmdTemplate_Click(); });
}

void InvoiceO::buildHeader()
{
    QWidget* f = frame1();
    for (const auto& [index, caption] : WorkOrderLabelCaptions()) {
        QWidget* panel = f;
        // The index alone decides the panel: 20, 21, 22 and 25 go to the comments, 11 to 18, 23
        // and 24 to the totals, and the rest to the header. The position 0, 0 given below is only
        // a start; placeHeader, buildComments and buildTotals set the real one.
        if (index == 20 || index == 21 || index == 22 || index == 25)
            panel = frame4();
        else if ((index >= 11 && index <= 18) || index == 23 || index == 24)
            panel = frame3();
        addLabel(index, panel, caption, 0, 0, 1200);
    }
    for (const WorkOrderHeaderBox& b : WorkOrderHeaderBoxes()) {
        // The same index ranges as for the labels above, so that a total's box lands in the same
        // panel as its caption. Change both together.
        const bool totals = (b.index >= 11 && b.index <= 18) || b.index == 23 || b.index == 24;
        boxes_.insert(b.index, makeHeaderBox(b.index, b.multiLine, b.locked, b.hidden, totals));
    }
    boxes_[1]->setToolTip(QStringLiteral("Unique number"));

    // Inside this method the name hides the member function assemblyBox: here it makes a box and
    // registers it, while elsewhere it only looks one up.
    auto assemblyBox = [this, f](const char* name, bool locked) {
        QLineEdit* e = MakeTextBox(f, name, locked);
        assembly_.insert(QString::fromLatin1(name), e);
        return e;
    };
    assemblyBox("txtProductNomer", false);
    assemblyBox("txtProductName", false);
    assemblyBox("txtQuantity", false);
    assemblyBox("txtPrice", false);
    assemblyBox("txtTotal", true);
    assemblyBox("txtSerial", false);
    QPushButton* productM = MakeCommandButton(f, "cmdProductM", "...", "Assembly list");
    connect(productM, &QPushButton::clicked, this, [this] { cmdProductM_Click(); });
    QLineEdit* customer = MakeTextBox(f, "txtCustomNomer", true);
    SetShowsCodes(customer);
    SetShowsCodes(assembly_.value(QStringLiteral("txtProductNomer")));
    assembly_.insert(QStringLiteral("txtCustomNomer"), customer);
    QPushButton* customerButton = MakeCommandButton(f, "cmdCustomer", "...", "Customer list");
    connect(customerButton, &QPushButton::clicked, this, [this] { cmdCustomer_Click(); });
    cmbSalesPerson_ = MakeLookupCombo(f, "cmbSalesPerson");
    cmbWarehouseD_ = MakeLookupCombo(f, "cmbWarehouseD");
    // Kept out of view and never filled: nothing typed into it may show or count.
    cmbCustomer_ = MakeLookupCombo(f, "cmbCustomer", false);
    SetFixedChoices(cmbCustomer_);
    cmbCustomer_->hide();
    const struct {
        const char* name;
        int box;
    } calendars[] = {{"Command1", 3}, {"Command2", 32}};
    // The lambda copies the box index, because c is gone when the loop moves on. The button of
    // date box 32 is made like the other but stays hidden.
    for (const auto& c : calendars) {
        QPushButton* b = MakeCommandButton(f, c.name, "...", "Calendar");
        connect(b, &QPushButton::clicked, this, [this, box = c.box] { CalendarButton_Click(box); });
        if (c.box == 32)
            b->hide();
    }
    placeHeader();
}

// The design places of the header panel (a transfer moves some of them, arrangeForTransfer).
void InvoiceO::placeHeader()
{
    QWidget* f = frame1();
    PlaceTwips(lblLabels(51), 120, 60, 2700, 360);
    // Row A: person, customer, product location, number, date.
    PlaceTwips(lblLabels(27), 2900, 60, 1400);
    PlaceTwips(cmbSalesPerson_, 2900, 320, 1400);
    // Captions span a box and its button. Here the box starts at 4350 and is 1500 wide, the button
    // follows at 5850 with 290, and both end at 6140, which is 4350 + 1790, the caption's right
    // edge. The date boxes and the assembly number follow the same sum.
    PlaceTwips(lblLabels(60), 4350, 60, 1790);
    PlaceTwips(assemblyBox("txtCustomNomer"), 4350, 320, 1500);
    PlaceTwips(f->findChild<QWidget*>("cmdCustomer"), 5850, 320, 290);
    PlaceTwips(lblLabels(2), 6200, 60, 1350);
    PlaceTwips(cmbWarehouseD_, 6200, 320, 1350);
    PlaceTwips(lblLabels(1), 7600, 60, 1100);
    PlaceTwips(boxes_[1], 7600, 320, 1100);
    PlaceTwips(lblLabels(3), 8750, 60, 1090);
    PlaceTwips(boxes_[3], 8750, 320, 800);
    PlaceTwips(f->findChild<QWidget*>("Command1"), 9550, 320, 290);
    PlaceTwips(lblLabels(32), 8750, 700, 1090);
    PlaceTwips(boxes_[32], 8750, 960, 800);
    PlaceTwips(f->findChild<QWidget*>("Command2"), 9550, 960, 290);
    // Row B: reference, then the assembly.
    PlaceTwips(lblLabels(9), 120, 700, 2700);
    PlaceTwips(boxes_[9], 120, 960, 2700);
    PlaceTwips(lblLabels(55), 3000, 700, 1790);
    PlaceTwips(assemblyBox("txtProductNomer"), 3000, 960, 1500);
    PlaceTwips(f->findChild<QWidget*>("cmdProductM"), 4500, 960, 290);
    PlaceTwips(lblLabels(10), 4850, 700, 1900);
    PlaceTwips(assemblyBox("txtProductName"), 4850, 960, 1900);
    PlaceTwips(lblLabels(54), 6800, 700, 700);
    PlaceTwips(assemblyBox("txtQuantity"), 6800, 960, 700);
    PlaceTwips(lblLabels(7), 7550, 700, 800);
    PlaceTwips(assemblyBox("txtPrice"), 7550, 960, 800);
    PlaceTwips(lblLabels(8), 8400, 700, 800);
    PlaceTwips(assemblyBox("txtTotal"), 8400, 960, 800);
    PlaceTwips(lblLabels(52), 120, 1300, 900);
    PlaceTwips(assemblyBox("txtSerial"), 1050, 1300, 1770);
    // The ship-to block lies below what the panel shows, and the customer combo out of view.
    PlaceTwips(lblLabels(26), 120, 2000, 2700, 225);
    // Four address lines stacked without a gap under the caption, which ends at 2000 + 225 = 2225:
    // they start at 2225, 2450, 2675 and 2900.
    for (int i = 25; i <= 28; ++i)
        PlaceTwips(boxes_[i], 120, 2225 + 225 * (i - 25), 2700, 225);
    PlaceTwips(cmbCustomer_, 120, 4000, 1500);
}

// Works in pixels from where the controls stand at the moment, not from the twips in placeHeader.
// It therefore needs placeHeader to have run, and a second run would start from places already
// changed; loadDocument guards this with arrangedForTransfer_.
void InvoiceO::arrangeForTransfer()
{
    // The destination takes the assembly's place.
    lblLabels(2)->setGeometry(lblLabels(55)->geometry());
    // Read back after the move, so the combo goes under the label's new place. QRect::bottom() is
    // the last row inside the rectangle, so bottom() + 1 is the first free one.
    const QRect label2 = lblLabels(2)->geometry();
    cmbWarehouseD_->setGeometry(label2.left(), label2.bottom() + 1, label2.width(), cmbWarehouseD_->height());
    // Reference: moved right to the number box, as wide as from there to the date label's right.
    const int left = boxes_[1]->x();
    // right() is the last column inside the label, hence the + 1. In design units the span runs
    // from 7600 to 8750 + 1090 = 9840, which makes the reference about 2240 wide.
    const int width = lblLabels(3)->geometry().right() - left + 1;
    QLabel* reference = lblLabels(9);
    reference->setGeometry(left, reference->y(), width, reference->height());
    boxes_[9]->setGeometry(left, boxes_[9]->y(), width, boxes_[9]->height());
    // "Ship to:" under the title, the four address lines under it.
    const QRect title = lblLabels(51)->geometry();
    QLabel* shipTo = lblLabels(26);
    shipTo->move(title.left(), title.bottom() + 1);
    // Each box is moved to the running top, which then steps to the row below that box. The lines
    // stay gapless whatever height the boxes have now.
    int top = shipTo->geometry().bottom() + 1;
    for (int i = 25; i <= 28; ++i) {
        boxes_[i]->move(title.left(), top);
        top = boxes_[i]->geometry().bottom() + 1;
    }
}

void InvoiceO::buildGridToolBar()
{
    QWidget* bar = picture1();
    addToolButtons({{"cmdAdd", "&New row", "Add row,F2", 60, 1000, [this] { cmdAdd_Click(); }},
                    // Its own letter: Alt+I is Insert line, as in the other document windows.
                    {"cmdProduct", "Ite&ms", "Product list, F4", 1100, 1000, [this] { cmdProduct_Click(); }},
                    {"cmdFind", "&Find", "Find, F7", 2140, 1000, [this] { cmdFind_Click(); }},
                    {"cmdDelete", "&Delete", "Delete current row", 3180, 1000, [this] { cmdDelete_Click(); }},
                    {"cmdInsert", "&Insert", "", 4220, 1000, [this] { cmdInsert_Click(); }},
                    {"cmdEstimate", "P&aste Transfer", "&Paste from existing Transfer order", 5260, 1000,
                     [this] { cmdEstimate_Click(); }}});

    // Switches 0 and 1 belong to the totals panel, where buildTotals places them. Those from 2 up
    // are hidden but still made, because loadDocument binds every switch in the table to its
    // column.
    for (const WorkOrderHeaderSwitch& s : WorkOrderHeaderSwitches()) {
        auto* box = new QCheckBox(QString::fromLatin1(s.caption), s.index >= 2 ? bar : frame3());
        box->setObjectName(QStringLiteral("chkFields_") + QString::number(s.index));
        if (s.index >= 2)
            box->hide();
        switches_.insert(s.index, box);
    }
    // Hidden, yet RecalcTotals reads its state on each run to choose how prices and extensions are
    // worked out, so it must exist.
    chkCalcPrice_ = new QCheckBox(QStringLiteral("Calculate Price from Ext."), bar);
    chkCalcPrice_->setObjectName("chkCalcPrice");
    chkCalcPrice_->hide();
    MakeCommandButton(bar, "cmdSOrder", "...")->hide();
    // A change of parent alone would let the box appear together with its new bar; the explicit
    // hide keeps it out of sight.
    boxes_[22]->setParent(bar);
    boxes_[22]->hide();
}

void InvoiceO::buildComments()
{
    QWidget* f = frame4();
    PlaceTwips(lblLabels(20), 60, 60, 1000);
    PlaceTwips(boxes_[19], 60, 300, 4700, 700);
    PlaceTwips(lblLabels(21), 60, 1080, 800);
    cmbGroup_ = MakeLookupCombo(f, "cmbGroup");
    PlaceTwips(cmbGroup_, 900, 1060, 1500);
    PlaceTwips(lblLabels(25), 2450, 1080, 1150);
    cmbWarehouse_ = MakeLookupCombo(f, "cmbWarehouse");
    PlaceTwips(cmbWarehouse_, 3650, 1060, 1150);
    PlaceTwips(lblLabels(22), 60, 1440, 800);
    PlaceTwips(boxes_[21], 900, 1420, 3900, 700);
}

void InvoiceO::buildTotals()
{
    QWidget* f = frame3();
    PlaceTwips(lblLabels(13), 60, 70, 1000, 240);
    PlaceTwips(boxes_[13], 1100, 60, 1400, 240);
    // The other totals and switches lie below the panel's visible area.
    int row = 0;
    // The counter carries on through the switches and the paid box below: total 11 stands at 3000,
    // 12 at 3260 and 24 at 5080, the two switches at 5340 and 5600, and txtPaid_ at 5860.
    for (int index : {11, 12, 14, 15, 16, 17, 18, 23, 24}) {
        const double top = 3000 + 260 * row++;
        PlaceTwips(lblLabels(index), 60, top, 1000, 240);
        PlaceTwips(boxes_[index], 1100, top, 1400, 240);
    }
    PlaceTwips(switches_[0], 60, 3000 + 260 * row++, 1200, 240);
    PlaceTwips(switches_[1], 60, 3000 + 260 * row++, 1200, 240);
    txtPaid_ = MakeTextBox(f, "txtPaid", true);
    PlaceTwips(txtPaid_, 1100, 3000 + 260 * row, 1400, 240);
}

void InvoiceO::buildMenus()
{
    // Print has no command behind it here: shown, disabled.
    addMenuEntries("mnuFile", "&File",
                   {{"mnuSave", "&Save", [this] { cmdSave_Click(); }},
                    {"mnuPageOptions", " &Page Options", [this] { mnuPageOptions_Click(); }},
                    {"mnuPreview", "Pre&view", [this] { cmdPreview_Click(); }},
                    {"mnuPrint", "P&rint", {}},
                    {"mnuEmail", "E&mail", [this] { cmdEmail_Click(); }},
                    {"mnuClose", "&Close", [this] { cmdClose_Click(); }}});
    // The returned menu is kept because it serves twice, in the menu bar and as the popup that
    // buildControls opens on the grid.
    mnuEdit_ = addMenuEntries("mnuCustomer", "&Edit",
                              {{"mnuCustomerList", "&Customer List", [this] { cmdCustomer_Click(); }},
                               {"mnuNewItem", "&New Item", [this] { cmdAdd_Click(); }},
                               {"mnuProductList", "&Product List", [this] { cmdProduct_Click(); }},
                               {"mnuFindItem", "&Find Item", [this] { cmdFind_Click(); }},
                               {"mnuDeleteItem", "&Delete Item", [this] { cmdDelete_Click(); }},
                               {"mnuSOrder", "Corresponding Sale &Order", {}, true},
                               {"mnuPayment", "Pa&yment under the Invoice", {}, true}});
    // The help context stays the window's; no help file ships, so nothing opens.
    addMenuEntries("mnuHelp", "&Help", {{"mnuOverview", "&Overview", [] {}}});
}

// --- loading

QString InvoiceO::kindRefusal() const
{
    // An empty text means the kind is accepted. loadDocument uses kind_ without testing it, so a
    // pbRegim that fails here must not get that far.
    if (StockDocumentKindOf(pbRegim))
        return QString();
    return QStringLiteral("\"%1\" is not a kind of stock document.").arg(pbRegim);
}

const QList<ScreenItemRule>& InvoiceO::screenItems() const { return WorkOrderScreenItems(pbRegim); }

QStringList InvoiceO::outputButtonNames() const
{
    return {QStringLiteral("cmdPrint"), QStringLiteral("cmdPreview"), QStringLiteral("cmdPaid"),
            QStringLiteral("cmdEmail")};
}

void InvoiceO::releaseRecordsets()
{
    // The grid and the binder are detached first, so that neither reads a recordset being closed.
    // Then an edit open on the current row is cancelled before the batch, and only after that is
    // the recordset closed: changes not yet saved are dropped. A recordset that was never opened
    // is just released.
    grdDataGrid()->setRecordset(nullptr);
    binder()->setRecordset(nullptr);
    for (std::unique_ptr<Recordset>* r : {&rs_, &rsD_})
        if (*r) {
            if ((*r)->isOpen()) {
                if ((*r)->editMode() != EditMode::None)
                    (*r)->cancelUpdate();
                (*r)->cancelBatch();
                (*r)->close();
            }
            r->reset();
        }
}

void InvoiceO::loadDocument()
{
    // Serves the first opening and the reload after a save, so everything it fills must be reset
    // here and not assumed empty. mbWindowReady goes off first and on in the last statement; an
    // exception on the way leaves it off.
    Connection& db = SharedDb();
    // 1 to 3: the kind, its captions, the caption and help topic.
    mbWindowReady = false;
    // Only the first load decides openedNew_. A document created in this window thus goes on
    // asking for the Create right in cmdSave_Click, also when it is saved a second time after the
    // reload.
    if (!loadedOnce_) {
        openedNew_ = pbNew;
        loadedOnce_ = true;
    }
    kind_ = StockDocumentKindOf(pbRegim);
    LoadLabelCaptions();
    setWindowTitle(kind_->caption);
    setHelpContext(kind_->helpContext);
    lblLabels(1)->setText(kind_->caption);

    // 4, 5: the header row; a key that is no whole number opens no row.
    releaseRecordsets();
    const std::optional<long> key = ParseDocumentKey(pbInvKey);
    rs_ = std::make_unique<Recordset>();
    openOrThrow(*rs_, WorkOrderHeaderQuery(), CursorType::Static, LockType::BatchOptimistic,
                {key ? QVariant(qlonglong(*key)) : QVariant(QMetaType::fromType<qlonglong>())});
    rs_->setUpdateTable(QStringLiteral("Invoice"), QStringLiteral("InvKey"));
    // Filling the boxes and combos below must neither start a recalculation nor count as a change
    // by the user. Recalculation comes back once the lines are open, change tracking near the end.
    mbRecalcAllowed = false;
    mbTrackChanges = false;

    // 6: a new document: numbers and switches 0, today.
    if (pbNew) {
        startNewHeaderRow({QStringLiteral("Date")});
    } else if (rs_->eof()) {
        // Reached only for a document that should be stored but whose key found no row. The
        // exception ends the load before the boxes are bound.
        throw AppError(3021, QString::fromLatin1(NoCurrentRecord));
    }

    // 7: the boxes and switches bound.
    binder()->setRecordset(rs_.get());
    // An empty column name marks a box with no field behind it, which stays unbound; cmdSave_Click
    // skips boxes by the same test. Amounts are bound with AmountFormat, other line edits without
    // a format.
    for (const WorkOrderHeaderBox& b : WorkOrderHeaderBoxes()) {
        if (!*b.column)
            continue;
        QWidget* w = boxes_.value(b.index);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            binder()->bind(e, QString::fromLatin1(b.column), b.amount ? AmountFormat : QString());
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            binder()->bind(t, QString::fromLatin1(b.column));
    }
    for (const WorkOrderHeaderSwitch& s : WorkOrderHeaderSwitches())
        binder()->bind(switches_.value(s.index), QString::fromLatin1(s.column));
    binder()->load();

    // 8 to 16: the kind, the combos, the customer, the template, the status.
    if (kind_->manufacture)
        pbManufacture = true;
    FillLocationCombo(cmbWarehouse_, 0, false, db);
    // A new document starts at location 1. It is set before the value is read back below, so the
    // combo selects it in the same way as a stored one.
    if (pbNew)
        setHeaderValue(QStringLiteral("Warehouse"), 1);
    QVariant k = keyOf(rs_->value(QStringLiteral("Warehouse")));
    SelectComboByKey(cmbWarehouse_, k);
    FillLocationCombo(cmbWarehouseD_, 0, false, db);
    // No destination is chosen until readProducedRow or readIncomingRows finds one, so a document
    // without such a row does not seem to have the first entry of the list.
    cmbWarehouseD_->setCurrentIndex(-1);
    FillGroupCodeCombo(cmbGroup_, QStringLiteral("Invoice"), QString(), db);
    // The group and salesperson combos are bound only after they are filled, which is after
    // binder()->load(). Each therefore needs a refresh of its own to show the header's value.
    binder()->bind(cmbGroup_, QStringLiteral("KeyCode"));
    binder()->refresh(QStringLiteral("KeyCode"));
    FillWarehouseCombo(grdDataGrid()->popupList(QStringLiteral("ListWarehouse")), db);
    FillSalespersonCombo(cmbSalesPerson_, db);
    binder()->bind(cmbSalesPerson_, QStringLiteral("Salesperson"));
    binder()->refresh(QStringLiteral("Salesperson"));
    assemblyBox("txtCustomNomer")->setText(CustomerNameOf(ToLong(NzZero(rs_->value(QStringLiteral("Customer")))), db));
    fillTemplateCombo();
    FillStatusCombo(cmbStatus_, db);
    k = keyOf(rs_->value(QStringLiteral("Status")));
    SelectComboByKey(cmbStatus_, k);
    paintStatus();

    // 17, 18: the produced row of a work order, the incoming rows of a transfer.
    AssemblyKey = 0;
    ProductLocationKey = 0;
    // Both readers below return early when they find no row, so the boxes are emptied first;
    // otherwise a reload could go on showing the previous values.
    for (const char* name : {"txtProductNomer", "txtProductName", "txtQuantity", "txtPrice", "txtTotal", "txtSerial"})
        assemblyBox(name)->clear();
    if (pbManufacture)
        readProducedRow();
    if (pbRegim == QLatin1String("Transfer")) {
        readIncomingRows();
        // Once: the reload after a save finds the controls fitted, and places taken from those
        // would become their design, fitted (grown) once more.
        if (!arrangedForTransfer_) {
            arrangeForTransfer();
            arrangedForTransfer_ = true;
        }
    }

    // 19: the number; a new document's is proposed now.
    const QVariant stored = rs_->value(QStringLiteral("InvNomer"));
    pbInvNomer = stored.isNull() ? QString::fromLatin1(EmptyNumberPlaceholder) : stored.toString();
    if (pbNew) {
        // For a new document pbInvNomer stays at the placeholder, and the lines below are opened
        // with it, while the header row gets the proposed number. The blank line added in step 22
        // copies that number from the header. proposedNumber_ is kept so that the save can tell
        // whether the user changed it.
        pbInvNomer = QString::fromLatin1(NewNumberPlaceholder);
        proposedNumber_ = kind_->manufacture ? NextWorkOrderNumber(db) : NextTransferNumber(db);
        setHeaderValue(QStringLiteral("InvNomer"), proposedNumber_);
    }

    // 20, 21: the lines and the grid.
    rsD_ = std::make_unique<Recordset>();
    // Opened for batch updating like the header, so edits to the lines stay in the recordset until
    // the save; releaseRecordsets throws them away with cancelBatch.
    openOrThrow(*rsD_, WorkOrderLineQuery(), CursorType::Keyset, LockType::BatchOptimistic, {pbInvNomer});
    rsD_->setUpdateTable(QStringLiteral("InvoiceDetail"), QStringLiteral("InvDetKey"));
    LineGrid* grid = grdDataGrid();
    grid->setRecordset(rsD_.get());
    grid->setBoldHeadings(true);
    grid->setRowHeightTwips(250);
    applyColumnSetup(WorkOrderLineColumnsAtLoad());
    heldStock_ = pbNew ? HeldStock() : HeldStock::Read(pbInvNomer, db);

    // 22: a new document's one blank line.
    if (pbNew)
        appendBlankLine(WorkOrderLineColumns(), C::InvNomer, rs_->value(QStringLiteral("InvNomer")));

    // 23, 24: the print mode; the totals of a stored document.
    loadTemplateOption();
    // Needs both recordsets open, which is the case only from here on. RecalcTotals marks the
    // document as changed, and so may the header writes below, which is why SetDirty(false) is
    // called once more at the end.
    mbRecalcAllowed = true;
    if (pbNew)
        SetDirty(false);
    else
        RecalcTotals();

    // 25: the kind written into the header, and read back from it.
    setHeaderValue(QStringLiteral("TxnType"), kind_->txnType);
    // Type 2 makes the document a work order and 3 a transfer. kind_ was looked up long before
    // this, so a pbRegim changed here counts for Form_Activate and for the next load.
    const long txnType = ToLong(NzZero(rs_->value(QStringLiteral("TxnType"))));
    if (txnType == 2)
        pbManufacture = true;
    else if (txnType == 3)
        pbRegim = QStringLiteral("Transfer");

    // 26 to 29: the font, the title, the screen template; unchanged and ready.
    mbTrackChanges = true;
    // The rate box is open exactly while Calc Tax is on, from the start as after a click.
    boxes_.value(15)->setEnabled(switches_.value(0)->isChecked());
    // The whole window gets its font first; the title's 14 points come afterwards, so that they
    // are not overwritten.
    ApplyMainFont(this);
    QFont title = lblLabels(51)->font();
    title.setPointSize(14);
    lblLabels(51)->setFont(title);
    lblLabels(51)->setText(lblLabels(1)->text());
    lblLabels(13)->setText(QStringLiteral("Total"));
    ApplyScreenTemplate();
    SetDirty(false);
    mbWindowReady = true;
}

// Finds the produced item through the header's OrdKey, not through the document number. Without a
// row it returns at once and the assembly boxes stay as loadDocument cleared them.
void InvoiceO::readProducedRow()
{
    auto row = QueryOrThrow(SharedDb(), ProducedRowQuery(), {keyOf(rs_->value(QStringLiteral("OrdKey")))});
    if (row->eof())
        return;
    AssemblyKey = ToLong(NzZero(row->value(QStringLiteral("ProductKey"))));
    assemblyBox("txtProductNomer")->setText(NzText(row->value(QStringLiteral("ProductCode"))).toString());
    assemblyBox("txtProductName")->setText(NzText(row->value(QStringLiteral("Description"))).toString());
    const QString quantity = NzText(row->value(QStringLiteral("ToDayReceiv"))).toString().trimmed();
    assemblyBox("txtQuantity")->setText(quantity.isEmpty() ? QStringLiteral("0") : VariantText(row->value(QStringLiteral("ToDayReceiv"))));
    const double price = ToDouble(NzZero(row->value(QStringLiteral("UnitPrice"))));
    assemblyBox("txtPrice")->setText(FormatNumber(price, PriceFormat));
    // Worked out from the quantity as shown and the unrounded price, not read from a stored total:
    // quantity 3 at 12.5 gives 37.5. A quantity text that is no number counts as 0.
    assemblyBox("txtTotal")->setText(
        FormatNumber(ParseNumber(assemblyBox("txtQuantity")->text()).value_or(0) * price, AmountFormat));
    assemblyBox("txtSerial")->setText(NzText(row->value(QStringLiteral("Serial"))).toString());
    ProductLocationKey = ToLong(NzZero(row->value(QStringLiteral("Warehouse"))));
    QVariant k = qlonglong(ProductLocationKey);
    SelectComboByKey(cmbWarehouseD_, k);
    pbCustomer = ToLong(NzZero(row->value(QStringLiteral("Customer"))));
}

void InvoiceO::readIncomingRows()
{
    const std::optional<long> key = ParseDocumentKey(pbInvKey);
    // Only the first row found is read: its location is taken as the destination of the whole
    // transfer. A key that can't be parsed is replaced by -1, the value the opener also uses for a
    // new document.
    auto row = QueryOrThrow(SharedDb(), IncomingRowsQuery(), {qlonglong(key.value_or(-1))});
    if (row->eof())
        return;
    ProductLocationKey = ToLong(NzZero(row->value(QStringLiteral("Warehouse"))));
    QVariant k = qlonglong(ProductLocationKey);
    SelectComboByKey(cmbWarehouseD_, k);
    pbCustomer = ToLong(NzZero(row->value(QStringLiteral("Customer"))));
}

void InvoiceO::unloadDocument()
{
    pbCustomer = -1;
    releaseRecordsets();
    releaseAssemblyPickers();
    grdDataGrid()->hidePopupLists();
    if (mbItemPicker) {
        // The item list is kept between picks, so it is unloaded and released here;
        // cmdProduct_Click makes a new one when it finds none.
        if (mbItemPicker->IsLoaded())
            mbItemPicker->Unload();
        mbItemPicker.reset();
    }
}

// --- activation

void InvoiceO::Form_Activate()
{
    // Runs each time the window is shown or becomes active, not just once. Whatever is added here
    // must bear repeating, as these texts and hidden controls do.
    if (pbRegim == QLatin1String("Transfer")) {
        setHelpContext(1024);
        setWindowTitle(QStringLiteral("Transfer Order"));
        for (const QString& name : TransferHiddenControls())
            if (auto* w = findChild<QWidget*>(name))
                w->hide();
        lblLabels(25)->setText(QStringLiteral("Source Location"));
        lblLabels(2)->setText(QStringLiteral("Destination Location"));
    }
    FocusFirstField(false);
}

void InvoiceO::showEvent(QShowEvent* event)
{
    DocumentEditorBase::showEvent(event);
    Form_Activate();
}

void InvoiceO::changeEvent(QEvent* event)
{
    DocumentEditorBase::changeEvent(event);
    // The same event also comes when the window loses activation, so isActiveWindow() tells the
    // two apart.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

// --- screen layout

void InvoiceO::fixedGridSetup() { applyColumnSetup(WorkOrderFixedColumnSetup()); }

// --- totals

void InvoiceO::RecalcTotals()
{
    // The flag also stops recursion: writing header values and lines below can lead back here, and
    // such a call returns at once. This test is what makes FlagOff correct, since the flag is
    // known to be on when it is switched off. Without a current header row there is nothing to
    // write to, so that returns too.
    if (!mbRecalcAllowed)
        return;
    if (!rs_ || !rsD_ || !rs_->isOpen() || !rsD_->isOpen() || rs_->eof() || rs_->bof())
        return;
    FlagOff recalculating(mbRecalcAllowed);
    try {
        LineGrid::BulkChange bulk(grdDataGrid());
        WorkOrderTotals::Header h;
        h.calcPrice = chkCalcPrice_->isChecked();
        h.discountPercent = boxText(boxes_.value(11));
        h.discount = boxText(boxes_.value(12));
        h.shipping = boxText(boxes_.value(14));
        h.taxRate = boxText(boxes_.value(15));
        h.tax = boxText(boxes_.value(16));
        h.tax2 = boxText(boxes_.value(23));
        h.taxRate2 = boxText(boxes_.value(24));
        h.paid = txtPaid_->text();
        h.calcTax = switches_.value(0)->isChecked();
        h.taxShipping = switches_.value(1)->isChecked();
        h.calcTax2 = ToLong(NzZero(headerValue(QStringLiteral("CalcTax2")))) != 0;
        h.taxShipping2 = ToLong(NzZero(headerValue(QStringLiteral("TaxShipping2")))) != 0;
        // Read, work out, write: linesOf takes the lines from rsD_, run calculates from them and
        // the header values, and writeLines puts them back. The header is written afterwards from
        // the result.
        QVector<WorkOrderTotals::Line> lines = WorkOrderTotals::linesOf(*rsD_);
        const WorkOrderTotals::Result r = WorkOrderTotals::run(lines, h);
        WorkOrderTotals::writeLines(*rsD_, lines, h.calcPrice);
        // Discount and both taxes are optional in the result. One that is not set leaves the
        // header field as it stands; subtotal, total and balance are written every time.
        if (r.discount)
            setHeaderValue(QStringLiteral("Discount"), *r.discount);
        setHeaderValue(QStringLiteral("SubTotal"), r.subTotal);
        if (r.tax)
            setHeaderValue(QStringLiteral("Tax"), *r.tax);
        if (r.tax2)
            setHeaderValue(QStringLiteral("Tax2"), *r.tax2);
        setHeaderValue(QStringLiteral("Total"), r.total);
        setHeaderValue(QStringLiteral("BalanceDue"), r.balanceDue);
        // Lines typed, picked or deleted: each shows where it goes.
        showStoredLineLocations(WorkOrderLineColumns(), C::Location, shownHeaderLocation(), true);
        SetDirty(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void InvoiceO::CheckStock(int row, int column)
{
    // A transfer takes its lines out of its source location, or, where lines keep locations of
    // their own, out of the line's (the source while it has none): what lies where the save
    // stores the line counts. A work order's components count the company's stock.
    long location = 0;
    if (kind_ && !kind_->manufacture) {
        location = shownHeaderLocation();
        // For example, with source 1 in the header and 3 on the line, location 3 is checked when
        // ItemLocation is set and 1 when it is not. A line without a location, or a row outside
        // the grid's lines, falls back to the source. Location 0 is what a work order passes.
        if (ToLong(NzZero(headerValue(QStringLiteral("ItemLocation")))) != 0 && row >= 0
            && row < grdDataGrid()->lineCount()) {
            const long own = ToLong(NzZero(grdDataGrid()->lineModel()->value(row, C::Warehouse)));
            if (own > 0)
                location = own;
        }
    }
    warnStockShortage(row, column, WorkOrderLineColumns(), location);
}

long InvoiceO::shownHeaderLocation() const
{
    // What the combo shows goes first, because a typed text reaches the header only at the save.
    // When it matches no entry the key is 0, and the header's stored location is used.
    const long shown = comboTextKey(cmbWarehouse_);
    return shown > 0 ? shown : ToLong(LocationOr1(headerValue(QStringLiteral("Warehouse"))));
}

bool InvoiceO::blankLocationIsOwn() const { return kind_ && kind_->manufacture; }

void InvoiceO::showLineLocations()
{
    // The same display step as in RecalcTotals, but without new totals and without marking the
    // document as changed.
    if (!rs_ || !rsD_ || !rs_->isOpen() || !rsD_->isOpen())
        return;
    try {
        showStoredLineLocations(WorkOrderLineColumns(), C::Location, shownHeaderLocation(), true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

// --- lines

void InvoiceO::grdDataGrid_BeforeColEdit(int row, int column, bool* cancel)
{
    const LineRecordsetModel* lines = grdDataGrid()->lineModel();
    // Relies on the order of the column numbers: everything from Taxable to Extention needs a
    // product code on the line first. A row past the last stored line, the grid's empty new row,
    // counts as having none. The bounds test comes first, so no value is read from a row that does
    // not exist.
    if (column >= C::Taxable && column <= C::Extention
        && (row >= lines->lineCount() || NzText(lines->value(row, C::ProductCode)).toString().trimmed().isEmpty())) {
        *cancel = true;
        lineCommands_->refusedEdit(row, column);
        return;
    }
    if (row < lines->lineCount())
        lineCommands_->beforeColEdit(row, column);
}

void InvoiceO::grdDataGrid_BeforeColUpdate(int row, int column, const QString& text, bool* cancel)
{
    // The test asks whether the text is a number at all, so "0" passes. Product codes are limited
    // to 50 characters: 50 are accepted, 51 are refused with a message. Cancelling keeps the text
    // out of the line.
    if (column == C::Quantity || column == C::UnitPrice || column == C::Extention) {
        if (!ParseNumber(text)) {
            *cancel = true;
            lineCommands_->refusedText(row, column, text);
        }
    } else if (column == C::ProductCode && text.size() > 50) {
        *cancel = true;
        MsgBox(QString::fromLatin1(TooLargeProductName), Vb::Exclamation);
    }
}

void InvoiceO::grdDataGrid_KeyF4()
{
    LineGrid* grid = grdDataGrid();
    const int column = grid->currentColumn();
    const int row = grid->currentRow();
    if (column == C::ProductCode || column == C::Description) {
        cmdProduct_Click();
    } else if (column == C::Taxable) {
        lineCommands_->toggleTax();
    } else if (column == C::Quantity && row >= 0 && row < grid->lineCount()) {
        try {
            LineRecordsetModel* lines = grid->lineModel();
            // F4 on a quantity adds one, so 4 becomes 5. The value goes straight into the model
            // and not through the cell editor, so the stock check and the totals are called here.
            lines->setValue(row, C::Quantity, ToDouble(NzZero(lines->value(row, C::Quantity))) + 1);
            CheckStock(row, C::Quantity);
            RecalcTotals();
        } catch (const std::exception& e) {
            ShowErrorBox(ErrorDescription(e));
        }
        grid->setFocus();
    }
}

void InvoiceO::grdDataGrid_ButtonClick(int row, int column)
{
    LineGrid* grid = grdDataGrid();
    if (column == C::ProductCode || column == C::Description) {
        cmdProduct_Click();
    } else if (column == C::Location && row >= 0 && row < grid->lineCount()) {
        // Opens the list that loadDocument filled, with the line's present location key. The
        // choice comes back through popupListChosen to ListWarehouse_DblClick, which passes on
        // both the key column and the text column.
        showLineList(QStringLiteral("ListWarehouse"), column, 0, 200, ToLong(NzZero(grid->lineModel()->value(row, C::Warehouse))));
    }
}

void InvoiceO::ListWarehouse_DblClick() { lineLocationChosen(C::Warehouse, C::Location); }

// Lets the user pick an item and puts it on the current line, or on a new one when the grid stands
// on no stored line. A group item brings its component lines along. Stock and totals are brought
// up to date at the end.
void InvoiceO::cmdProduct_Click()
{
    LineGrid* grid = grdDataGrid();
    // Picked or not, the keys typed next go to the line.
    const auto focusBack = qScopeGuard([grid] { grid->setFocus(); });
    // Nothing can be picked before the lines are open and the header has a location. The focus
    // guard above also acts on this early return.
    if (!rsD_ || ToLong(NzZero(headerValue(QStringLiteral("Warehouse")))) <= 0)
        return;
    const int savedTop = grid->currentRowTop();
    try {
        LineRecordsetModel* lines = grid->lineModel();
        int row = grid->currentRow();
        const bool onLine = row >= 0 && row < grid->lineCount() && !grid->isOnNewRow();
        if (!mbItemPicker) {
            Filter::Default().pbFilterIni = false;
            mbItemPicker = std::make_unique<CustomerListN>(this);
        }
        CustomerListN& p = *mbItemPicker;
        const QVariant key = onLine ? lines->value(row, C::ProductKey) : QVariant();
        // The field works both ways: it takes the current line's item in, or -1 for none, and is
        // read after Show as the item chosen. A result of 0 or less ends the method with the
        // document untouched.
        p.pbInvKey = NzText(key).toString().trimmed().isEmpty() ? -1 : ToLong(key);
        p.pbType = 0;
        p.pbSelect = true;
        p.regim = QStringLiteral("ProductW");
        p.pbParent = QStringLiteral("Receiver");
        // isHidden() is true only for a combo hidden itself, not for one whose panel merely isn't
        // on screen. With the source combo hidden, the line's own location is used for the list.
        if (!cmbWarehouse_->isHidden())
            p.pbLocation = ToLong(NzZero(headerValue(QStringLiteral("Warehouse"))));
        else if (onLine)
            p.pbLocation = ToLong(NzZero(lines->value(row, C::Warehouse)));
        // The list opens below the current line, or below the last one when on the new row. With
        // no lines lineCount() - 1 would be -1, so qMax makes it row 0.
        const int placeRow = onLine ? row : qMax(grid->lineCount() - 1, 0);
        const QRect cell = grid->visualRect(grid->model()->index(placeRow, 0));
        const QPoint below = grid->viewport()->mapToGlobal(QPoint(0, cell.bottom() + 1));
        p.setTop(PixelsToTwips(below.y()));
        p.setLeft(PixelsToTwips(grid->mapToGlobal(QPoint(0, 0)).x()) + 50);
        p.Show();
        // Taken before Unload, while the list still holds the choice.
        const long chosen = p.pbInvKey;
        if (p.IsLoaded())
            p.Unload();
        if (chosen <= 0)
            return;
        const LineColumns c = WorkOrderLineColumns();
        // Another item on a group's head line would leave the old components beneath it, so the
        // block is removed first. If the user declines, nothing has changed yet. The braces end
        // this FlagOff before the next one starts, so the two never overlap.
        if (onLine && IsGroupHead(*lines, c, row)) {
            if (!LineCommands::askDeleteGroup())
                return;
            FlagOff deleting(mbWindowReady);
            LineGrid::BulkChange hold(grid);
            DeleteGroupBlock(*lines, c, row, true);
            lines->moveTo(row);
        }
        SetDirty(true);
        const std::optional<ReceiptItem> item = ReceiptItemByKey(chosen);
        if (!item)
            return;
        if (!onLine) {
            row = grid->addLine();
            if (row < 0)
                return;
            lines->setValue(row, C::InvNomer, headerValue(QStringLiteral("InvNomer")));
        }
        if (item->holdSales)
            MsgBox(QStringLiteral("This Product is placed on inactivite status!"), Vb::OKOnly);
        FlagOff filling(mbWindowReady);
        {
            LineGrid::BulkChange hold(grid);
            LineItem picked = GroupLineItem(*item);
            // Stock documents value a line at cost: the price comes from yourCost, as it does for
            // group components below and for items added during the save.
            picked.description = NzText(item->invDescription).toString();
            picked.price = ToDouble(NzZero(item->yourCost));
            FillLineFromItem(*lines, c, row, picked);
            if (item->prodType == GroupHeadType) {
                QList<GroupComponent> members = ReadGroupComponents(item->key, QStringLiteral("YourCost"));
                // Three blanks before the name make the components stand indented under their head
                // line. ExpandGroup then returns the row on which the rest of the method goes on.
                for (GroupComponent& m : members)
                    m.item.fullName = QStringLiteral("   ") + m.item.fullName;
                row = ExpandGroup(*lines, c, row, picked, members);
            }
            lines->moveTo(row);
        }
        grid->setCurrentCell(row, qMax(grid->currentColumn(), int(C::ProductCode)));
        // Tells lineCommands_ what the line now holds, code and description joined, as if the user
        // had left it that way. The position counts from 1, so row 0 is stored as 1.
        lineCommands_->mbLeftLineText = NzText(lines->value(row, C::ProductCode)).toString()
                                        + NzText(lines->value(row, C::Description)).toString();
        lineCommands_->mbLeftLinePos = row + 1;
        CheckStock(row, C::Quantity);
        RecalcTotals();
        // Set once more after the totals have rewritten the lines. The column stays where it was
        // unless it lies left of the product code; the scroll position saved before the list
        // opened is restored last.
        grid->setCurrentCell(row, qMax(grid->currentColumn(), int(C::ProductCode)));
        grid->restoreScroll(savedTop);
    } catch (const std::exception& e) {
        mbWindowReady = true;
        ShowErrorBox(ErrorDescription(e));
    }
}

// --- line commands

void InvoiceO::cmdAdd_Click()
{
    if (rsD_)
        lineCommands_->newLine();
}

void InvoiceO::cmdInsert_Click()
{
    if (!rsD_)
        return;
    lineCommands_->insertLine();
    // With lines present but no current row after the insertion, the first line becomes current,
    // so that the next command has a line to work on.
    if (grdDataGrid()->lineCount() > 0 && grdDataGrid()->currentRow() < 0)
        grdDataGrid()->setCurrentCell(0, C::ProductCode);
}

// --- the opener

OpenResult OpenStockDocument(const OpenRequest& request)
{
    // The pb fields are filled before Show because the load reads them; a kind preset by the
    // caller wins over the kind of request. The answers are read back from the same fields
    // afterwards: pbNeedSave goes in as false and comes out as whether anything was saved. If Show
    // fails, the caller gets a result left at its defaults.
    InvoiceO window(MainForm);
    QString regim = request.preset(Preset::DocumentKind).toString();
    if (regim.isEmpty())
        regim = request.kind == OpenerKind::Transfer ? QStringLiteral("Transfer") : QStringLiteral("WorkOrder");
    window.pbRegim = regim;
    window.pbInvKey = request.isNew ? QStringLiteral("-1") : QString::number(request.key);
    window.pbNew = request.isNew;
    window.pbNeedSave = false;
    window.pbCustomer = -1;
    window.pbManufacture = request.preset(Preset::Manufacture).toBool();
    OpenResult result;
    if (!window.Show())
        return result;
    result.saved = window.pbNeedSave;
    result.key = ParseDocumentKey(window.pbInvKey).value_or(-1);
    result.name = window.pbInvNomer;
    window.pbNew = false;
    return result;
}

// --- save

void InvoiceO::cmdSave_Click()
{
    if (!rs_ || !rsD_ || !kind_ || loadFailed())
        return;
    // Checked again here: the rights may have changed since the window opened.
    if (!CheckAreaRight(pbRegim, openedNew_ ? RightAction::Create : RightAction::Change))
        return;
    Connection& db = SharedDb();
    LineGrid* grid = grdDataGrid();
    if (grid->isEditing())
        grid->setFocus(); // the open cell editor stores its text
    // Kept because the reload at the end gives the grid a new recordset and with it loses the
    // current row.
    const int remembered = grid->currentRow();
    WorkOrderSave save(*kind_, db);
    try {
        const QString number = NzText(headerValue(QStringLiteral("InvNomer"))).toString();
        const std::optional<long> stored = ParseDocumentKey(pbInvKey);
        const long key = pbNew ? 0 : stored.value_or(0);
        WorkOrderCheck in;
        in.number = number;
        // A key that can't be parsed or is not above 0 also counts as new: the opener's "-1"
        // becomes key -1 here, and stored keys are positive.
        in.isNew = pbNew || key <= 0;
        in.key = key;
        in.untouchedNumber = pbNew && number == proposedNumber_;
        in.assemblyCode = assemblyBox("txtProductNomer")->text();
        in.assemblyKey = AssemblyKey;
        in.sourceVisible = !cmbWarehouse_->isHidden();
        in.sourceText = cmbWarehouse_->currentText();
        in.destinationText = cmbWarehouseD_->currentText();
        in.destinationKey = comboTextKey(cmbWarehouseD_);
        for (const WorkOrderHeaderBox& b : WorkOrderHeaderBoxes()) {
            auto* e = qobject_cast<QLineEdit*>(boxes_.value(b.index));
            // Every bound box of the window's table but the key, not a range of them.
            if (!e || !*b.column || b.index < 1)
                continue;
            in.boxes << saveCheckBox(b.index, QString::fromLatin1(b.column), e->text());
        }
        // The check gets the boxes by index, whatever order the table lists them in.
        std::sort(in.boxes.begin(), in.boxes.end(),
                  [](const SaveNumericBox& a, const SaveNumericBox& b) { return a.index < b.index; });
        in.assemblyNumbers = {{WorkOrderBox::Quantity, assemblyCaption(WorkOrderBox::Quantity),
                               assemblyBox("txtQuantity")->text(), true},
                              {WorkOrderBox::Price, assemblyCaption(WorkOrderBox::Price), assemblyBox("txtPrice")->text(),
                               true}};
        if (const auto refusal = save.check(in)) {
            // The refusal names its box by number. The five WorkOrderBox values stand for controls
            // kept outside boxes_; any other number is an index into it. The casts give the
            // branches of the expression a common pointer type.
            showSaveRefusal(*refusal, refusal->box == WorkOrderBox::Assembly ? assemblyBox("txtProductNomer")
                                      : refusal->box == WorkOrderBox::Quantity ? assemblyBox("txtQuantity")
                                      : refusal->box == WorkOrderBox::Price    ? assemblyBox("txtPrice")
                                      : refusal->box == WorkOrderBox::Source ? static_cast<QWidget*>(cmbWarehouse_)
                                      : refusal->box == WorkOrderBox::Destination ? static_cast<QWidget*>(cmbWarehouseD_)
                                                                                  : boxes_.value(refusal->box));
            return;
        }
        // A location typed as an entry's text counts as that entry chosen.
        if (const long source = comboTextKey(cmbWarehouse_); source > 0)
            setHeaderValue(QStringLiteral("Warehouse"), qlonglong(source));
        // Reached only after the check has passed; until then no header or line value has been set
        // here. The destination has no field in the header row and travels in ProductLocationKey.
        // A text that matches no entry leaves the key from the load in place.
        if (in.destinationKey > 0)
            ProductLocationKey = in.destinationKey;
        {
            LineGrid::BulkChange hold(grid);
            AddMissingItems(*rsD_, QStringLiteral("YourCost"), QStringLiteral("UnitPrice"), db);
        }
        WorkOrderSaveRequest request;
        request.header = rs_.get();
        request.lines = rsD_.get();
        request.isNew = in.isNew;
        request.key = key;
        // The number under which the lines were opened, or the placeholder for a new document. It
        // can differ from the number now in the header, which the user may have changed.
        request.loadedNumber = pbInvNomer;
        request.untouchedNumber = in.untouchedNumber;
        request.userKey = CurrentUserKey;
        request.priceDecimals = int(PriceDecimals);
        request.assemblyKey = AssemblyKey;
        request.assemblyCode = assemblyBox("txtProductNomer")->text();
        request.assemblyName = assemblyBox("txtProductName")->text();
        request.quantityText = assemblyBox("txtQuantity")->text();
        request.priceText = assemblyBox("txtPrice")->text();
        request.serial = assemblyBox("txtSerial")->text();
        request.productLocation = ProductLocationKey;
        // The question is put only for a work order, as && stops at the first false, and before
        // the wait pointer appears, so that the user does not answer under a busy cursor.
        request.writeComposition = kind_->manufacture && askCompositionSave();
        WaitPointer wait;
        const WorkOrderSaveResult result = save.write(request);
        if (!result.saved) {
            // A refused write is reported and the method ends without reloading, so what the user
            // entered stays in the window.
            reportUnsaved(result.refusal, db);
            return;
        }
        // Both must be set before Form_Load below, which reads the document back by them; for a
        // new document they replace the opener's "-1" and the placeholder.
        pbInvKey = QString::number(result.key);
        pbInvNomer = result.number;
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
        return;
    }
    markSaved();
    if (!Form_Load())
        return;
    FocusFirstField(true);
    // The reloaded document may have fewer lines than before, so the row is checked again. A
    // current column of -1, meaning none, becomes 0.
    if (remembered >= 0 && remembered < grid->lineCount())
        grid->setCurrentCell(remembered, qMax(grid->currentColumn(), 0));
    // Comes last, so that moving the focus and the current cell can't leave a freshly saved
    // document marked as changed.
    SetDirty(false);
}
