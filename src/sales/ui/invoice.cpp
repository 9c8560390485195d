/*
 * Edits one sales document, an invoice, order, estimate or sale receipt, in a window whose
 * captions, tables and queries follow pbRegim. An opener sets the public fields, then loading
 * fills rs_ with the header row and rsD_ with the lines; the binder ties the boxes to rs_ and the
 * grid shows rsD_. Changed tax switches, pasted lines and saving lead to RecalcTotals, which works
 * out the lines and writes the sums back to the header. Saving checks, recomputes, writes both
 * recordsets and loads the document afresh. mbRecalcAllowed and mbTrackChanges are lowered during
 * loading, so that filling the window neither recomputes nor counts as typing.
 */
#include "invoice.h"

#include "documentcontrols.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/bgrcolor.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "core/shareddb.h"
#include "core/ui/combos.h"
#include "core/ui/fixedchoices.h"
#include "core/ui/formtools.h"
#include "core/ui/linegrid.h"
#include "core/ui/vendorstock.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/questions.h"
#include "core/ui/rowbinder.h"
#include "core/ui/startup.h"
#include "core/ui/statusline.h"
#include "core/ui/wholetexts.h"
#include "database/ui/commandsteps.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/filter.h"
#include "lists/ui/listwindowtools.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/connect.h"
#include "core/lookups.h"
#include "linecommands.h"
#include "sales/documentrows.h"
#include "sales/invoicepaste.h"
#include "sales/salesdocumentlayout.h"
#include "sales/salessave.h"
#include "sales/salestotals.h"

#include <algorithm>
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

int px(double twips) { return TwipsToPixels(twips); }

// A name without a control in the window is passed over silently, so a mistyped entry in one of
// the lists of hidden controls shows up only as a control that stays visible.
void hideNamed(QWidget* window, const QStringList& names)
{
    for (const QString& name : names)
        if (auto* w = window->findChild<QWidget*>(name))
            w->hide();
}

// Brings a stored key to one type, a 64-bit whole number with null taken as 0, before it is looked
// up in a combo.
QVariant keyOf(const QVariant& v) { return qlonglong(ToLong(NzZero(v))); }

// Line columns only this window's grid has (the order of the sales line query).
constexpr int LocationColumn = 11;
constexpr int VendorColumn = 12;
// VendorColumn shows the vendor's name and this column holds the key. ListVendor_DblClick writes
// both; a change to one alone would leave the line showing a vendor it does not refer to.
constexpr int VendorKeyColumn = 15;
constexpr int WarrantyColumn = 18;

// Turns a failed open into an exception, so the loading steps that follow can count on an open
// recordset without testing for it.
void openOrThrow(Recordset& rs, const QString& sql, Connection& db, CursorType cursor, LockType lock,
                 const QVariantList& binds)
{
    if (!rs.open(sql, db, cursor, lock, binds))
        ThrowFirstError(&db, QStringLiteral("The document could not be read."));
}

const char* const NoCurrentRecord = "Either BOF or EOF is True, or the current record has been deleted. Requested "
                                    "operation requires a current record.";

} // namespace

// The kind set here is only a default. It is applied in setUpKind at load time, so an opener may
// still change pbRegim between construction and loading.
Invoice::Invoice(QWidget* parent) : DocumentEditorBase(parent)
{
    setObjectName("Invoice");
    pbRegim = QStringLiteral("Invoice");
    paidBinder_ = new RowBinder(this);
    soldBinder_ = new RowBinder(this);
    buildControls();
}

// The two binders are child objects, deleted only when the base destructor runs, which is after
// the members of this class are gone. Releasing the recordsets in this body keeps them from
// reading through a pointer to one that no longer exists.
Invoice::~Invoice()
{
    StopFilteringEvents(this);
    // The grid and the binders read the recordsets: they let go first.
    grdDataGrid()->setRecordset(nullptr);
    binder()->release();
    paidBinder_->release();
    soldBinder_->release();
}

// --- controls

void Invoice::buildControls()
{
    DocumentPanelSizes sizes;
    sizes.headerHeight = 2850;
    setPanelSizes(sizes, DocumentPanelRules{});
    buildToolBar();
    // Must run before buildComments and buildTotals. It creates the numbered labels, boxes and
    // switches of the lower panels too, and those two methods only place them by index; an index
    // not yet created would hand them a null widget.
    buildHeader();
    buildGridToolBar();
    buildComments();
    buildTotals();
    buildMenus();

    LineGrid* grid = grdDataGrid();
    grid->setAllowAddNew(true);
    LineCommands::Hooks hooks = documentLineHooks();
    hooks.checkStock = [this](int row, int column) { CheckStock(row, column); };
    // Lines belong to the document by its number, not by its key, so a line added in the grid
    // takes InvNomer from the header at once. Without it the line would not be found again by the
    // line query.
    hooks.initNewLine = [this](int row) {
        grdDataGrid()->lineModel()->setValue(row, rsD_->fieldIndex(QStringLiteral("InvNomer")),
                                             headerValue(QStringLiteral("InvNomer")));
    };
    lineCommands_ = new LineCommands(grid, SalesLineColumns(), hooks, this);
    connect(this, &DocumentEditorBase::saved, lineCommands_, &LineCommands::documentSaved);
    lineCommands_->connectGrid();
    connect(grid, &LineGrid::popupListChosen, this, [this](const QString& name, int) {
        if (name == QLatin1String("List1"))
            List1_DblClick();
        else if (name == QLatin1String("ListWarehouse"))
            ListWarehouse_DblClick();
        else if (name == QLatin1String("ListVendor"))
            ListVendor_DblClick();
    });
    connect(grid, &LineGrid::cellDoubleClicked, this, [this](int, int column, bool* handled) {
        // A double click in the tax column runs the same code as a pick from List1, and the click
        // is reported as handled.
        if (column == SalesLineColumns().taxable) {
            *handled = true;
            List1_DblClick();
        }
    });
    connect(grid, &LineGrid::functionKey, this, [this](int key) {
        if (key == Qt::Key_F2)
            cmdNew_Click();
        else if (key == Qt::Key_F7)
            cmdFind_Click();
        else if (key == Qt::Key_F4)
            grdDataGrid_KeyF4();
    });
    connect(grid, &LineGrid::buttonClick, this, [this](int row, int column) { grdDataGrid_ButtonClick(row, column); });
    connect(grid, &LineGrid::popupMenuRequested, this, [this](const QPoint& at) { mnuEdit_->popup(at); });

    // A header box the user types into marks the document changed at once (a key of a button
    // pressed before the box is left finds Save enabled); the total boxes recompute when left.
    connect(binder(), &RowBinder::edited, this, [this](const QString&, QWidget* control) {
        // loadDocument fills the boxes with mbTrackChanges off, so loaded values do not make the
        // document look changed. Only text boxes are recorded here; the switches report through
        // chkFields_Click instead.
        if (mbTrackChanges && (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control))) {
            changedBoxes_.insert(control);
            SetDirty(true);
        }
    });
    connect(binder(), &RowBinder::left, this, [this](const QString&, QWidget* control) { headerBoxLeft(control); });
    connectHeaderHandlers();
    resize(px(10000), px(8000));
}

void Invoice::buildToolBar()
{
    QWidget* bar = picture3();
    PlaceTwips(MakeCommandButton(bar, "cmdEmail", "E&mail", "To send by Email"), 60, 60, 900, 330);
    PlaceTwips(MakeCommandButton(bar, "cmdPrint", "&Print", "To send by printer"), 1000, 60, 900, 330);
    PlaceTwips(MakeCommandButton(bar, "cmdTemplate", "Template", "Edit invoice template"), 1940, 60, 900, 330);
    PlaceTwips(cmdSettingPro(), 2880, 60, 900, 330);
    PlaceTwips(cmbTemplate(), 3840, 60, 2000, 330);
    cmbStatus_ = makeStatusCombo(bar, 5920);
    PlaceTwips(cmdSave(), 7900, 60, 900, 330);
    PlaceTwips(cmdClose(), 8860, 60, 900, 330);
    makeTemplateOptions(bar);

    // The buttons are found again by object name, because their pointers went straight into
    // PlaceTwips. If a name is changed in one place only, findChild returns null and the button is
    // left without its command.
    connect(findChild<QPushButton*>("cmdEmail"), &QPushButton::clicked, this, [this] { cmdEmail_Click(); });
    connect(findChild<QPushButton*>("cmdPrint"), &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(findChild<QPushButton*>("cmdTemplate"), &QPushButton::clicked, this, [this] { cmdTemplate_Click(); });
    connect(optSimple_, &QRadioButton::clicked, this, [this] { SetDirty(true); });
    connect(optTemplate_, &QRadioButton::clicked, this, [this] { SetDirty(true); });
}

void Invoice::buildHeader()
{
    QWidget* f = frame1();
    // Labels and boxes of the comments and totals panels live there; the rest in the header.
    auto panelOfLabel = [this, f](int index) -> QWidget* {
        if (index == 20 || index == 21 || index == 22 || index == 70)
            return frame4();
        if ((index >= 11 && index <= 19) || index == 23 || index == 24 || index == 40)
            return frame3();
        return f;
    };
    for (const auto& [index, caption] : SalesLabelCaptions())
        addLabel(index, panelOfLabel(index), caption, 0, 0, 1200);

    lblCaption_ = new QLabel("Invoice ", f);
    lblCaption_->setObjectName("lblCaption");
    PlaceTwips(lblCaption_, 120, 60, 3000, 400);

    // Text boxes bound to the header row.
    for (const SalesHeaderBox& b : SalesHeaderBoxes()) {
        // The range ends at 18, one earlier than for the labels above, because box 19 belongs to
        // the comments and is laid out by buildComments.
        const bool totals = (b.index >= 11 && b.index <= 18) || b.index == 23 || b.index == 24;
        boxes_.insert(b.index, makeHeaderBox(b.index, b.multiLine, b.locked, b.hidden, totals));
    }
    boxes_[10]->setEnabled(false);

    // Column A: customer, bill-to.
    PlaceTwips(lblLabels(60), 120, 500, 850);
    txtCustomNomer_ = new QLineEdit(f);
    txtCustomNomer_->setObjectName("txtCustomNomer");
    SetLocked(txtCustomNomer_);
    SetShowsCodes(txtCustomNomer_);
    PlaceTwips(txtCustomNomer_, 1000, 480, 1800);
    PlaceTwips(MakeCommandButton(f, "cmdCustomer", "...", "View customers list"), 2820, 480, 300);
    connect(findChild<QPushButton*>("cmdCustomer"), &QPushButton::clicked, this, [this] { cmdCustomer_Click(); });
    // Kept hidden. It is filled together with the customer number, both on loading and when a
    // paste brings in a customer.
    txtCompanyName_ = new QLineEdit(f);
    txtCompanyName_->setObjectName("txtCompanyName");
    txtCompanyName_->hide();
    PlaceTwips(lblLabels(10), 120, 1060, 1500);
    int row = 0;
    // The five address boxes stand 285 twips apart: 1300, 1585, 1870, 2155 and 2440. The ship-to
    // column uses the same start and step, so the two addresses line up.
    for (int i : {28, 27, 26, 25, 30})
        PlaceTwips(boxes_[i], 120, 1300 + 285 * row++, 3000);

    // Column B: reference, sales person, FOB, ship-to.
    PlaceTwips(lblLabels(9), 3300, 120, 1050);
    PlaceTwips(boxes_[9], 4400, 100, 1900);
    PlaceTwips(lblLabels(2), 3300, 440, 1050);
    PlaceTwips(boxes_[2], 4400, 420, 1900);
    PlaceTwips(lblLabels(87), 3300, 760, 1050);
    PlaceTwips(boxes_[34], 4400, 740, 1900);
    PlaceTwips(lblLabels(5), 3300, 1060, 1500);
    row = 0;
    for (int i : {5, 6, 7, 8, 31})
        PlaceTwips(boxes_[i], 3300, 1300 + 285 * row++, 3000);

    // Column C: number, dates, numbers of other documents, terms and shipping.
    auto line = [&](int labelIndex, QWidget* box, int rowIndex, double width = 1600) {
        // Rows are 320 twips apart from 100 on, so row 5 puts its box at 1700 and its label at
        // 1720, the 20 twips bringing the label's text level with the text in the box.
        const double top = 100 + 320 * rowIndex;
        PlaceTwips(lblLabels(labelIndex), 6500, top + 20, 1400);
        PlaceTwips(box, 7950, top, width);
    };
    line(1, boxes_[1], 0);
    line(3, boxes_[3], 1, 1300);
    line(57, boxes_[32], 2, 1300);
    line(56, boxes_[33], 3, 1300);
    line(27, boxes_[29], 4);
    line(25, boxes_[22], 5);
    cmbPaymentTerms_ = MakeLookupCombo(f, "cmbPaymentTerms");
    line(4, cmbPaymentTerms_, 6);
    cmbShipVia_ = MakeLookupCombo(f, "cmbShipVia");
    line(44, cmbShipVia_, 7);
    const char* calendars[] = {"Command1", "Command2", "Command3"};
    const int calendarBoxes[] = {3, 32, 33};
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = MakeCommandButton(f, calendars[i], "...", "Calendar");
        // The date boxes take rows 1 to 3 of this column, hence i + 1: the first button lands at
        // 420, the top of box 3. At 9260 it starts just right of a box that begins at 7950 and is
        // 1300 wide.
        PlaceTwips(b, 9260, 100 + 320 * (i + 1), 290);
        const int box = calendarBoxes[i];
        connect(b, &QPushButton::clicked, this, [this, box] { CalendarButton_Click(box); });
    }

    // Hidden: the sales-tax combos, the Serial and Location switches, the grid's fixed headings.
    cmbTaxCustomer_ = MakeLookupCombo(f, "cmbTaxCustomer");
    cmbTax1_ = MakeLookupCombo(f, "cmbTax_1");
    cmbTax2_ = MakeLookupCombo(f, "cmbTax_2");
    for (QWidget* w : {static_cast<QWidget*>(cmbTaxCustomer_), static_cast<QWidget*>(cmbTax1_),
                       static_cast<QWidget*>(cmbTax2_), static_cast<QWidget*>(lblLabels(80))})
        w->hide();
    // These labels are not meant to be seen; their texts are the headings that SetGridLayout gives
    // the grid's columns.
    for (int i = 30; i <= 35; ++i)
        lblLabels(i)->hide();

    for (const SalesHeaderSwitch& s : SalesHeaderSwitches()) {
        // Switches 3 and 4 go to the comments panel, 2 and 7 to the header and the others to the
        // totals. The choice has to match where buildComments and buildTotals place them later.
        QWidget* panel = s.index == 3 || s.index == 4 ? frame4() : (s.index == 2 || s.index == 7 ? f : frame3());
        auto* box = new QCheckBox(QString::fromLatin1(s.caption), panel);
        box->setObjectName(QStringLiteral("chkFields_") + QString::number(s.index));
        if (s.hidden)
            box->hide();
        switches_.insert(s.index, box);
        const int index = s.index;
        // chkFields_Click reads the new state from the header row and not from the check box, so
        // it hangs on the binder's edit and not on the box's own click.
        binder()->onEdited(box, this, [this, index] { chkFields_Click(index); });
    }
}

void Invoice::buildGridToolBar()
{
    QWidget* bar = picture1();
    addToolButtons({{"cmdNew", "&New item", "New item, F2", 60, 1100, [this] { cmdNew_Click(); }},
                    {"cmdProduct", "P&roducts", "Product list, F4", 1200, 1100, [this] { cmdProduct_Click(); }},
                    {"cmdFind", "&Find", "Find, F7", 2340, 1100, [this] { cmdFind_Click(); }},
                    {"cmdDelete", "&Delete", "Delete current row", 3480, 1100, [this] { cmdDelete_Click(); }},
                    {"cmdInsert", "&Insert", "Insert row", 4620, 1100, [this] { cmdInsert_Click(); }},
                    {"cmdEstimate", "P&aste Invoice", "Paste from existing  Invoice", 5760, 1400,
                     [this] { cmdEstimate_Click(); }}});
    // Hidden here, yet still in use: loadDocument ticks it when the header's Payment column holds
    // "Y", and both RecalcTotals and the save request read it.
    chkCalcPrice_ = new QCheckBox("Calculate Price", bar);
    chkCalcPrice_->setObjectName("chkCalcPrice");
    PlaceTwips(chkCalcPrice_, 7300, 45, 2200);
    chkCalcPrice_->hide();
    connect(chkCalcPrice_, &QCheckBox::clicked, this, [this] { chkCalcPrice_Click(); });
}

void Invoice::buildComments()
{
    QWidget* f = frame4();
    PlaceTwips(lblLabels(20), 60, 60, 1100);
    // The standard comments to put into the comments box: typed text there went nowhere.
    cmbComments_ = MakeLookupCombo(f, "cmbComments", false);
    SetFixedChoices(cmbComments_);
    SetFreeTextEntries(cmbComments_);
    PlaceTwips(cmbComments_, 1200, 40, 2900);
    PlaceTwips(MakeCommandButton(f, "cmdEditComments", "Edit"), 4150, 40, 650);
    PlaceTwips(boxes_[19], 60, 380, 4740, 700);
    PlaceTwips(lblLabels(21), 60, 1160, 1100);
    cmbGroup_ = MakeLookupCombo(f, "cmbGroup");
    PlaceTwips(cmbGroup_, 1200, 1140, 1850);
    PlaceTwips(lblLabels(70), 60, 1480, 1100);
    cmbWarehouse_ = MakeLookupCombo(f, "cmbWarehouse");
    PlaceTwips(cmbWarehouse_, 1200, 1460, 1850);
    PlaceTwips(lblLabels(22), 60, 1800, 1100);
    PlaceTwips(boxes_[21], 1200, 1780, 3600, 440);
    PlaceTwips(switches_[3], 3150, 1140, 1650);
    PlaceTwips(switches_[4], 3150, 1460, 1650);
}

// Puts the label 20 twips lower than its box and leaves 40 twips between them. For index 12, with
// left 1900, top 40 and label width 800, the label stands at 1900, 60 and the box at 2740, 40.
void Invoice::placePair(int index, double left, double top, double labelWidth, double boxWidth)
{
    PlaceTwips(lblLabels(index), left, top + 20, labelWidth);
    PlaceTwips(boxes_[index], left + labelWidth + 40, top, boxWidth);
}

void Invoice::buildTotals()
{
    QWidget* f = frame3();
    placePair(11, 60, 40, 1000, 700);
    placePair(15, 60, 940, 1000, 700);
    placePair(24, 60, 1240, 1000, 700);
    placePair(12, 1900, 40, 800, 1100);
    placePair(13, 1900, 340, 800, 1100);
    placePair(14, 1900, 640, 800, 1100);
    placePair(16, 1900, 940, 800, 1100);
    placePair(23, 1900, 1240, 800, 1100);
    placePair(17, 1900, 1540, 800, 1100);
    placePair(18, 1900, 1840, 800, 1100);
    PlaceTwips(switches_[0], 60, 1560, 900);
    PlaceTwips(switches_[1], 60, 1840, 900);
    PlaceTwips(switches_[5], 960, 1560, 900);
    PlaceTwips(switches_[6], 960, 1840, 900);

    QPushButton* paid = MakeCommandButton(f, "cmdPaid", "Paid Amount", "Paid Amount");
    PlaceTwips(paid, 3900, 40, 1000);
    txtPaid_ = new QLineEdit(f);
    txtPaid_->setObjectName("txtPaid");
    SetLocked(txtPaid_);
    txtPaid_->setEnabled(false);
    txtPaid_->hide();
    PlaceTwips(txtPaid_, 3900, 340, 1000);
    lblLabels(19)->hide();
    PlaceTwips(lblLabels(40), 3900, 660, 1000);
    lblLabels(40)->hide();
    txtReceived_ = new QLineEdit(f);
    txtReceived_->setObjectName("txtReceived");
    SetLocked(txtReceived_);
    txtReceived_->hide();
    PlaceTwips(txtReceived_, 3900, 940, 1000);
    QPushButton* shipped = MakeCommandButton(f, "cmdShipped", "S&hipped");
    PlaceTwips(shipped, 3900, 1240, 1000);
    shipped->setEnabled(false); // the command has no action
    shipped->hide();
}

// In the wide arrangement the left column has nothing at 340 and 640. The two rates move up into
// that gap, which frees the space from 940 down for the four switches to stand one below the
// other.
bool Invoice::narrowPanels()
{
    // Side by side, the switches make the left block as wide as two of them: at a large font,
    // with amounts in the tens of thousands, the window is then wider than a small screen. In
    // one column, each rate above its switches, the amounts come nearer.
    placePair(15, 60, 340, 1000, 700);
    placePair(24, 60, 640, 1000, 700);
    PlaceTwips(switches_[0], 60, 940, 1800);
    PlaceTwips(switches_[1], 60, 1240, 1800);
    PlaceTwips(switches_[5], 60, 1560, 1800);
    PlaceTwips(switches_[6], 60, 1840, 1800);
    // The least width the side-by-side arrangement needed no longer holds.
    frame3()->setMinimumWidth(0);
    return true;
}

// The Edit menu is kept in mnuEdit_ because the grid opens the same menu at the pointer when its
// context menu is asked for.
void Invoice::buildMenus()
{
    addMenuEntries("mnuFile", "&File",
                   {{"mnuSave", "&Save", [this] { cmdSave_Click(); }},
                    {"mnuPageOptions", " &Page Options", [this] { mnuPageOptions_Click(); }},
                    {"mnuPreview", "Pre&view", [this] { cmdPreview_Click(); }},
                    {"mnuPrint", "P&rint", [this] { cmdPrint_Click(); }},
                    {"mnuEmail", "E&mail", [this] { cmdEmail_Click(); }},
                    {"mnuSaveAsHtml", "Save As Html", [this] { mnuSaveAsHtml_Click(); }},
                    {"mnuClose", "&Close", [this] { cmdClose_Click(); }}});
    // Entries without a command: shown, disabled.
    mnuEdit_ = addMenuEntries("mnuEdit", "&Edit",
                              {{"mnuCustomerList", "&Customer List", [this] { cmdCustomer_Click(); }},
                               {"mnuNewItem", "&New Item", [this] { cmdNew_Click(); }},
                               {"mnuProductList", "&Product List", [this] { cmdProduct_Click(); }},
                               {"mnuFindItem", "&Find Item", [this] { cmdFind_Click(); }},
                               {"mnuDeleteItem", "&Delete Item", [this] { cmdDelete_Click(); }},
                               {"mnuSaleOrder", "Corresponding Sale &Order", {}},
                               {"mnuPaymentInvoice", "Pa&yment under the Invoice", {}}});
    // The help context stays the window's; no help file ships, so nothing opens.
    addMenuEntries("mnuHelp", "&Help", {{"mnuOverview", "&Overview", [] {}}});
}

// --- loading

QString Invoice::kindRefusal() const
{
    // An empty text means the kind is known. loadDocument dereferences kind_ without testing it,
    // so an unknown pbRegim has to be turned down before loading starts.
    if (SalesKindOf(pbRegim))
        return QString();
    return QStringLiteral("\"%1\" is not a kind of sales document.").arg(pbRegim);
}

const QList<ScreenItemRule>& Invoice::screenItems() const { return SalesScreenItems(); }

// Throws away whatever was not saved and leaves the four recordset pointers null. The grid and the
// binders are detached first, so that none of them reads a recordset while it is being closed.
void Invoice::releaseRecordsets()
{
    grdDataGrid()->setRecordset(nullptr);
    binder()->setRecordset(nullptr);
    paidBinder_->setRecordset(nullptr);
    soldBinder_->setRecordset(nullptr);
    for (std::unique_ptr<Recordset>* r : {&rs_, &rsD_, &paidRs_, &soldRs_})
        if (*r) {
            if ((*r)->isOpen()) {
                // A row edit still open is dropped first, then the batched changes, then the
                // recordset is closed. Only the header and the lines have a batch to cancel; the
                // paid and sold recordsets are opened read-only.
                if ((*r)->editMode() != EditMode::None)
                    (*r)->cancelUpdate();
                if (r == &rsD_ || r == &rs_)
                    (*r)->cancelBatch();
                (*r)->close();
            }
            r->reset();
        }
}

void Invoice::setUpKind()
{
    setWindowTitle(kind_->caption);
    if (!kind_->title.isEmpty())
        lblCaption_->setText(kind_->title);
    lblLabels(1)->setText(kind_->numberLabel);
    setHelpContext(kind_->helpContext);
    if (pbRegim == QLatin1String("Estimate"))
        hideNamed(this, EstimateHiddenControls());
    if (pbRegim == QLatin1String("Order"))
        hideNamed(this, OrderHiddenControls());
    // A negative backColor means the kind has no colour of its own and the window keeps its
    // palette. Zero passes the test because it is a real colour, black.
    if (kind_->backColor >= 0) {
        QPalette p = palette();
        p.setColor(QPalette::Window, BgrToColor(kind_->backColor));
        setPalette(p);
        setAutoFillBackground(true);
    }
}

// Called when the customer must not change any more: a new document opened for a given customer,
// an order under which something was already sold, and a document with a paid amount.
void Invoice::lockCustomer()
{
    findChild<QPushButton*>("cmdCustomer")->setEnabled(false);
    txtCustomNomer_->setEnabled(false);
}

// Runs on opening and again after a save. The order of the steps matters: the kind supplies the
// queries, the header row supplies the keys for the combos and the number that selects the lines,
// and the totals need lines, header and paid amount together. A failing step leaves by an
// exception.
void Invoice::loadDocument()
{
    Connection& db = SharedDb();
    // 1 to 4: the kind, the placement, the help context and the kind's captions.
    kind_ = SalesKindOf(pbRegim);
    changedBoxes_.clear();
    restorePlacement();
    setUpKind();

    // 5: the header row; a key that is no whole number opens no row.
    releaseRecordsets();
    // A key that cannot be parsed is bound as a null of the right type, which matches no row. For
    // a stored document the missing row then leads to the error below.
    const std::optional<long> key = ParseDocumentKey(pbInvKey);
    rs_ = std::make_unique<Recordset>();
    openOrThrow(*rs_, SalesHeaderQuery(*kind_), db, CursorType::Static, LockType::BatchOptimistic,
                {key ? QVariant(qlonglong(*key)) : QVariant(QMetaType::fromType<qlonglong>())});
    rs_->setUpdateTable(kind_->headerTable, QStringLiteral("InvKey"));
    // Both flags stay down until the data is in place. The steps below write header values and
    // fill boxes, and none of that may recompute the totals from a half-loaded document or mark it
    // as changed.
    mbRecalcAllowed = false;
    mbTrackChanges = false;

    // 6: a new document: numbers and switches 0, today, the kind's tax defaults.
    if (pbNew) {
        startNewHeaderRow({QStringLiteral("Date")});
        LoadTaxDefaults();
    } else if (rs_->eof()) {
        throw AppError(3021, QString::fromLatin1(NoCurrentRecord));
    }

    // 7 to 9: Calculate Price, the boxes bound with their formats and lengths.
    chkCalcPrice_->setChecked(NzText(rs_->value(QStringLiteral("Payment"))).toString() == QLatin1String("Y"));
    const QStringList amountBoxes = [] {
        QStringList names;
        for (const SalesHeaderBox& b : SalesHeaderBoxes())
            if (b.amount)
                names << QString::fromLatin1(b.column);
        return names;
    }();
    binder()->setRecordset(rs_.get());
    for (const SalesHeaderBox& b : SalesHeaderBoxes()) {
        QWidget* w = boxes_.value(b.index);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            binder()->bind(e, QString::fromLatin1(b.column), b.amount ? AmountFormat : QString());
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            binder()->bind(t, QString::fromLatin1(b.column));
    }
    for (const SalesHeaderSwitch& s : SalesHeaderSwitches())
        binder()->bind(switches_.value(s.index), QString::fromLatin1(s.column));
    binder()->load();

    // 10: the Tax column's Yes/No list.
    QListWidget* yesNo = grdDataGrid()->popupList(QStringLiteral("List1"));
    yesNo->clear();
    yesNo->addItems({QStringLiteral("Yes"), QStringLiteral("No")});

    // 11, 12: the document type; terms and shipping, or a sales receipt's payment methods.
    if (kind_->txnType >= 0)
        setHeaderValue(QStringLiteral("TxnType"), kind_->txnType);
    QVariant k;
    // One combo and one column, TermPkey, serve both branches. A sale receipt keeps the key of a
    // payment method there, the other kinds the key of payment terms, so the list has to be chosen
    // by kind before the key is looked up in it.
    if (pbRegim != QLatin1String("SaleReceipt")) {
        FillPaymentTermsCombo(cmbPaymentTerms_, db);
        k = keyOf(rs_->value(QStringLiteral("TermPkey")));
        SelectComboByKey(cmbPaymentTerms_, k);
        FillShipMethodCombo(cmbShipVia_, db);
        k = keyOf(rs_->value(QStringLiteral("ShipMethod")));
        SelectComboByKey(cmbShipVia_, k);
    } else {
        lblCaption_->setText(kind_->title);
        hideNamed(this, SaleReceiptHiddenControls());
        lblLabels(1)->setText(QStringLiteral("Receipt No."));
        lblLabels(10)->setText(QStringLiteral("Sold to"));
        lblLabels(4)->setText(QStringLiteral("Payment method"));
        lblLabels(27)->setText(QStringLiteral("Check No."));
        FillPaymentMethodCombo(cmbPaymentTerms_, db);
        k = keyOf(rs_->value(QStringLiteral("TermPkey")));
        SelectComboByKey(cmbPaymentTerms_, k);
    }

    // 13 to 17: comments, location, group, tax codes, the grid's location list.
    FillCommentsCombo(cmbComments_, db);
    FillLocationCombo(cmbWarehouse_, 0, false, db);
    // New documents start at location 1, the same one shownHeaderLocation falls back to. It is set
    // before the key is read, so the combo shows what the header holds.
    if (pbNew)
        setHeaderValue(QStringLiteral("Warehouse"), 1);
    k = keyOf(rs_->value(QStringLiteral("Warehouse")));
    SelectComboByKey(cmbWarehouse_, k);
    FillGroupCodeCombo(cmbGroup_, kind_->headerTable, QString(), db);
    binder()->bind(cmbGroup_, QStringLiteral("KeyCode"));
    // cmbGroup_ is bound only after binder()->load() has run, because its list had to be filled
    // first, so its value has to be shown separately.
    binder()->refresh(QStringLiteral("KeyCode"));
    FillTaxCodeCombo(cmbTaxCustomer_, db);
    k = keyOf(rs_->value(QStringLiteral("TaxCodeCust")));
    SelectComboByKey(cmbTaxCustomer_, k);
    int width = 0;
    FillPriceProductCombo(cmbTax1_, width, db);
    k = keyOf(rs_->value(QStringLiteral("TaxCode")));
    SelectComboByKey(cmbTax1_, k);
    FillPriceProductCombo(cmbTax2_, width, db);
    k = keyOf(rs_->value(QStringLiteral("TaxCode2")));
    SelectComboByKey(cmbTax2_, k);
    FillWarehouseCombo(grdDataGrid()->popupList(QStringLiteral("ListWarehouse")), db);

    // 18, 19: the template (the kind's first when the document names none) and the status.
    fillTemplateCombo();
    FillStatusCombo(cmbStatus_, db);
    k = keyOf(rs_->value(QStringLiteral("Status")));
    SelectComboByKey(cmbStatus_, k);
    paintStatus();

    // 20, 21: the customer.
    if (pbNew && pbCustomer > 0) {
        // Written to the header before the customer is read from it below, so a preset customer
        // takes the same path to the name and number boxes as a stored one.
        setHeaderValue(QStringLiteral("Customer"), qlonglong(pbCustomer));
        lockCustomer();
    }
    const long customer = ToLong(NzZero(rs_->value(QStringLiteral("Customer"))));
    // Cleared before the query, so that a customer who is not found leaves both boxes empty and
    // not showing the one from the previous load.
    txtCompanyName_->clear();
    txtCustomNomer_->clear();
    if (customer >= 0) {
        auto c = QueryOrThrow(db, SalesCustomerQuery(), {qlonglong(customer)});
        if (!c->eof()) {
            txtCompanyName_->setText(NzText(c->value(0)).toString());
            txtCustomNomer_->setText(NzText(c->value(1)).toString());
        }
    }

    // 22, 23: the number; a new document's is proposed now.
    const QString stored = NzText(rs_->value(QStringLiteral("InvNomer"))).toString();
    // pbInvNomer is the number the lines are read by, so an empty stored number is replaced by a
    // placeholder here.
    pbInvNomer = stored.isEmpty() ? QString::fromLatin1(EmptyNumberPlaceholder) : stored;
    QString newNumber;
    if (pbNew) {
        // The line query of a new document gets the placeholder and not the proposed number. The
        // proposed number goes only to the header, to the first blank line and to proposedNumber_.
        pbInvNomer = QString::fromLatin1(NewNumberPlaceholder);
        newNumber = NextSalesNumber(*kind_, db);
        setHeaderValue(QStringLiteral("InvNomer"), newNumber);
        proposedNumber_ = newNumber;
    }

    // 24 to 27: the lines.
    rsD_ = std::make_unique<Recordset>();
    // The lines are selected by number but updated by their own key, InvDetKey, so this step has
    // to wait until pbInvNomer is settled.
    openOrThrow(*rsD_, SalesLineQuery(*kind_), db, CursorType::Keyset, LockType::BatchOptimistic, {pbInvNomer});
    rsD_->setUpdateTable(kind_->lineTable, QStringLiteral("InvDetKey"));
    LineGrid* grid = grdDataGrid();
    grid->setRecordset(rsD_.get());
    grid->setBoldHeadings(true);
    grid->setRowHeightTwips(250);
    applyColumnSetup(SalesLineColumnsAtLoad());
    // Orders and estimates take no stock; their numbers may be an invoice's too.
    heldStock_ = pbNew || kind_->lineTable != QLatin1String("InvoiceDetail") ? HeldStock()
                                                                             : HeldStock::Read(pbInvNomer, db);
    // The header's location can be chosen only while the lines do not carry locations of their
    // own. chkFields_Click applies the same rule when the switch is clicked.
    cmbWarehouse_->setEnabled(ToLong(rs_->value(QStringLiteral("ItemLocation"))) == 0);
    if (pbNew)
        appendBlankLine(SalesLineColumns(), rsD_->fieldIndex(QStringLiteral("InvNomer")), newNumber);

    // 28: what was sold under a stored order.
    for (const char* name : {"txtReceived", "lblLabels_40", "cmdShipped"})
        findChild<QWidget*>(QString::fromLatin1(name))->hide();
    if (!pbNew && pbRegim == QLatin1String("Order")) {
        soldRs_ = std::make_unique<Recordset>();
        openOrThrow(*soldRs_, SalesOrderSoldQuery(), db, CursorType::ForwardOnly, LockType::ReadOnly,
                    {qlonglong(key.value_or(0))});
        soldBinder_->setRecordset(soldRs_.get());
        soldBinder_->bind(txtReceived_, QStringLiteral("Received"), AmountFormat);
        soldBinder_->load();
        for (const char* name : {"txtReceived", "lblLabels_40", "cmdShipped"})
            findChild<QWidget*>(QString::fromLatin1(name))->show();
        if (ToDouble(NzZero(soldRs_->value(QStringLiteral("Received")))) != 0) {
            lockCustomer();
            statusLine()->setStext(QStringLiteral("You already have sold under this Order "));
        }
    }

    // 29: the paid amount.
    const QString paidSql = SalesPaidQuery(*kind_);
    double paid = 0;
    // An empty query text means there is no paid amount to read for this kind. paidRs_ then stays
    // null and RecalcTotals counts 0 as paid.
    if (!paidSql.isEmpty()) {
        paidRs_ = std::make_unique<Recordset>();
        openOrThrow(*paidRs_, paidSql, db, CursorType::Static, LockType::ReadOnly,
                    {key ? QVariant(qlonglong(*key)) : QVariant(QMetaType::fromType<qlonglong>())});
        if (pbRegim == QLatin1String("SaleReceipt"))
            txtPaid_->hide();
        paidBinder_->setRecordset(paidRs_.get());
        paidBinder_->bind(txtPaid_, QStringLiteral("Paid"), AmountFormat);
        paidBinder_->load();
        if (!paidRs_->eof())
            paid = ToDouble(NzZero(paidRs_->value(QStringLiteral("Paid"))));
    }
    // Recomputing is allowed from here on, but tracking stays off until the totals have run, so
    // that the boxes they fill are not entered in changedBoxes_ as if the user had typed in them.
    mbRecalcAllowed = true;
    mbTrackChanges = false;
    if (paid != 0) {
        lockCustomer();
        statusLine()->setStext(QStringLiteral("This ") + kind_->paidWord + QStringLiteral(" was already paid"));
    }

    // 30, 31: totals, the font, the screen template; unchanged and ready.
    if (pbNew)
        SetDirty(false);
    else
        RecalcTotals();
    mbTrackChanges = true;
    // A rate box is open exactly while its switch is on, from the start as after a click.
    enableTaxRateBoxes();
    ApplyMainFont(this);
    // Comes after ApplyMainFont, which would otherwise overwrite the larger size of the caption.
    QFont title = lblCaption_->font();
    title.setPointSize(14);
    lblCaption_->setFont(title);
    ApplyScreenTemplate();
    // Has to come late: RecalcTotals ends by marking the document as changed, and a document just
    // loaded must not ask to be saved.
    SetDirty(false);
    mbWindowReady = true;
}

// The preset customer is forgotten as well, so that a later load of a new document in this window
// does not take it over.
void Invoice::unloadDocument()
{
    pbCustomer = -1;
    releaseRecordsets();
    grdDataGrid()->hidePopupLists();
}

// --- screen layout

void Invoice::fixedGridSetup() { applyColumnSetup(SalesFixedColumnSetup()); }

void Invoice::headerSwitchChanged(const QString& field)
{
    // The switch shows the new value; its click reaction runs as for a click.
    if (field.compare(QLatin1String("Serialized"), Qt::CaseInsensitive) == 0)
        chkFields_Click(2);
    else if (field.compare(QLatin1String("ItemLocation"), Qt::CaseInsensitive) == 0)
        chkFields_Click(7);
}

void Invoice::SetGridLayout()
{
    LineGrid* grid = grdDataGrid();
    grid->setBoldHeadings(true);
    applyColumnSetup(SalesDefaultGridLayout(ToLong(headerValue(QStringLiteral("Serialized"))) != 0,
                                            ToLong(headerValue(QStringLiteral("ItemLocation"))) != 0));
    // Column 2 takes its heading from label 30 and column 7 from label 35. The captions are set
    // after the default layout so that they replace the ones it brought.
    for (int column = 2; column <= 7; ++column)
        grid->setColumnCaption(column, lblLabels(28 + column)->text());
    grid->viewport()->update();
}

// Box 15 holds the first tax rate and box 24 the second, the same boxes RecalcTotals reads. The
// state is taken from the header row, so the method works after loading as well as after a click.
void Invoice::enableTaxRateBoxes()
{
    boxes_[15]->setEnabled(ToLong(headerValue(QStringLiteral("CalcTax"))) != 0);
    boxes_[24]->setEnabled(ToLong(headerValue(QStringLiteral("CalcTax2"))) != 0);
}

void Invoice::chkFields_Click(int index)
{
    if (!mbTrackChanges)
        return;
    enableTaxRateBoxes();
    // These four switches, like the rates, decide how tax is worked out, so the totals follow at
    // once. The other switches concern the columns or the document as a whole.
    if (index == 0 || index == 1 || index == 5 || index == 6)
        RecalcTotals();
    LineGrid* grid = grdDataGrid();
    if ((index == 2 || index == 7) && grid->lineModel()->columnCount() > 9) {
        // Switch 2 governs the serial column, 10, and switch 7 the location column, 11. The test
        // for more than nine columns keeps this from running on a grid that has not got its
        // columns yet.
        const int column = index == 2 ? 10 : 11;
        const bool on = ToLong(headerValue(index == 2 ? QStringLiteral("Serialized") : QStringLiteral("ItemLocation")))
                        != 0;
        grid->setColumnHidden(column, !on);
        // Switching a column on lays the whole grid out anew to make room for it. Switching it off
        // only hides it and leaves the widths of the others alone.
        if (on)
            SetGridLayout();
        // With locations on the lines the header's location is closed, and the other way round.
        // The location texts are then shown again, because where a line without a location of its
        // own goes may have changed.
        if (index == 7) {
            cmbWarehouse_->setEnabled(!on);
            showLineLocations();
        }
    }
    SetDirty(true);
}

void Invoice::chkCalcPrice_Click()
{
    RecalcTotals();
    SetDirty(true);
}

// --- line commands

void Invoice::cmdNew_Click() { lineCommands_->newLine(); }
void Invoice::cmdInsert_Click() { lineCommands_->insertLine(); }
void Invoice::cmdDelete_Click() { lineCommands_->deleteLine(); }
void Invoice::cmdFind_Click() { lineCommands_->findLine(); }

// --- copying from an invoice

void Invoice::cmdEstimate_Click()
{
    // The lines taken over or not, the keys typed next go to the grid.
    const auto focusBack = qScopeGuard([this] { grdDataGrid()->setFocus(); });
    // Without both recordsets there is nothing to paste into. The focus still returns to the grid
    // on this and the later exits, since the scope guard was set up first.
    if (!rs_ || !rsD_ || loadFailed())
        return;
    try {
        // 1: an invoice of the document's customer.
        const long chosen = pickDocumentToCopy(QStringLiteral("Invoice"));
        if (chosen < 1)
            return;
        // 2: the question.
        QString title = QStringLiteral("Add  Order  ");
        if (!AskYesNo(QStringLiteral("Are you sure you want to add records from Invoice?"), title))
            return;
        WaitPointer wait;
        Connection& db = SharedDb();
        // 3: the header's gaps.
        auto source = QueryOrThrow(db, PasteSourceQuery(), {qlonglong(chosen)});
        if (source->eof()) {
            MsgBox(QStringLiteral("This invoice does not exist any more. It may have been deleted meanwhile."),
                   Vb::Exclamation);
            return;
        }
        bool customerTaken = false;
        // The first argument lets the function look at the document's present values, so that it
        // can hand back assignments for gaps only and leave what is already filled in.
        const QList<HeaderAssignment> values = PastedHeaderValues(
            [this](const QString& field) { return headerValue(field); }, *source,
            pbRegim != QLatin1String("SaleReceipt"));
        for (const HeaderAssignment& a : values) {
            setHeaderValue(a.field, a.value);
            customerTaken = customerTaken || a.field == QLatin1String("Customer");
        }
        const bool ready = mbWindowReady;
        // The header already holds the pasted keys and the combos only have to show them.
        // mbWindowReady is lowered for that time and then put back to its former value, not simply
        // to true.
        mbWindowReady = false;
        for (const auto& [combo, field] : {std::pair{cmbPaymentTerms_, "TermPkey"}, std::pair{cmbShipVia_, "ShipMethod"},
                                           std::pair{cmbTax1_, "TaxCode"}, std::pair{cmbTax2_, "TaxCode2"}}) {
            QVariant key = keyOf(rs_->value(QString::fromLatin1(field)));
            SelectComboByKey(combo, key);
        }
        mbWindowReady = ready;
        // The customer's ID, as the box shows it after loading: leaving the box finds the
        // customer by it.
        if (customerTaken) {
            txtCompanyName_->setText(NzText(source->value(QStringLiteral("CustomerCompanyName"))).toString());
            txtCustomNomer_->setText(NzText(source->value(QStringLiteral("CustomerNumber"))).toString());
        }
        // The invoice was chosen by key, but its lines are found by number, so the number is read
        // from the source and its blanks are trimmed.
        const QString number = TrimBlanks(NzText(source->value(QStringLiteral("InvNomer"))).toString());
        // 4: changed.
        SetDirty(true);
        // 5: the lines, on a blank current line first.
        auto lines = QueryOrThrow(db, PasteSourceLinesQuery(), {number});
        {
            // Holds the grid back while rows are added. The block ends before RecalcTotals, which
            // opens a hold of its own. The pasted lines are given this document's number, not that
            // of the invoice they come from.
            LineGrid::BulkChange bulk(grdDataGrid());
            PasteDocumentLines(*grdDataGrid()->lineModel(), *lines, rs_->value(QStringLiteral("InvNomer")));
        }
        // 6: the totals.
        RecalcTotals();
    } catch (const std::exception& e) {
        // What was copied before the failure stays in the document.
        ShowErrorBox(ErrorDescription(e));
    }
}

// In the tax column F4 switches the value directly and opens no list. From column 8 on it does
// what the cell's button does, and in columns 0, 1, 3 and 5 to 7 nothing happens.
void Invoice::grdDataGrid_KeyF4()
{
    const int column = grdDataGrid()->currentColumn();
    if (column == 2)
        cmdProduct_Click();
    else if (column == 4)
        lineCommands_->toggleTax();
    else if (column > 7)
        grdDataGrid_ButtonClick(grdDataGrid()->currentRow(), column);
}

void Invoice::grdDataGrid_ButtonClick(int row, int column)
{
    LineGrid* grid = grdDataGrid();
    LineRecordsetModel* lines = grid->lineModel();
    const LineColumns c = SalesLineColumns();
    // The row may lie below the last stored line, where a new one would be entered. Its item then
    // counts as 0, which keeps the location and vendor lists shut.
    const bool onLine = row >= 0 && row < grid->lineCount();
    // The location and vendor lists are for lines with an item only.
    const long item = onLine ? ToLong(NzZero(lines->value(row, c.productKey))) : 0;
    try {
        if (column == c.item || column == c.description) {
            cmdProduct_Click();
            grid->setFocus();
        } else if (column == c.taxable) {
            grid->showPopupList(QStringLiteral("List1"), column, 0, grid->columnWidthTwips(column) + 200, 3);
        } else if (column == LocationColumn && item > 0) {
            // Filled again at each opening, because the stock listed depends on the item of this
            // line. The line's present location is passed along to showLineList.
            FillLocationsWithStock(grid->popupList(QStringLiteral("ListWarehouse")), item, false);
            showLineList(QStringLiteral("ListWarehouse"), column, -900, 1200, ToLong(NzZero(lines->value(row, c.warehouse))),
                         true);
        } else if (column == VendorColumn && item > 0) {
            FillVendorsWithStock(grid->popupList(QStringLiteral("ListVendor")), item);
            showLineList(QStringLiteral("ListVendor"), column, -900, 1200, ToLong(NzZero(lines->value(row, VendorKeyColumn))),
                         true);
        } else if (column == WarrantyColumn) {
            pickLineDate(row, column);
        }
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    SetDirty(true);
}

void Invoice::List1_DblClick() { taxListChosen(SalesLineColumns().taxable); }

void Invoice::ListWarehouse_DblClick()
{
    const LineColumns c = SalesLineColumns();
    const int row = grdDataGrid()->currentRow();
    const bool onLine = row >= 0 && row < grdDataGrid()->lineCount();
    // Has to be read before lineLocationChosen overwrites the key, since the stock check at the
    // end compares the old place with the new one.
    const QVariant before = onLine ? grdDataGrid()->lineModel()->value(row, c.warehouse) : QVariant();
    if (!lineLocationChosen(c.warehouse, LocationColumn) || !onLine)
        return;
    // The item picker shows the stock of the location the line now has.
    const long key = ToLong(NzZero(grdDataGrid()->lineModel()->value(row, c.warehouse)));
    lineCommands_->mbLineLocation = key > 0 ? key : 1;
    // The line sells from there now: its quantity is checked against what lies there. A line
    // without a location was checked where it was to go already (the header's location).
    const bool itemLocation = ToLong(NzZero(headerValue(QStringLiteral("ItemLocation")))) != 0;
    const long type = ToLong(NzZero(grdDataGrid()->lineModel()->value(row, c.itemType)));
    const qlonglong header = shownHeaderLocation();
    // StoredLineLocation works out where the line went before, from its old key, the item type,
    // the switch and the header's location. If that is the location just picked, nothing has moved
    // and no check is made; a line moved from 2 to 3 is checked against 3.
    if (key > 0 && key != ToLong(StoredLineLocation(type, before, itemLocation, header)))
        CheckStock(row, c.quantity);
}

long Invoice::shownHeaderLocation() const
{
    // The combo's text is asked before the header value. When the box is blank the answer is 1,
    // whatever key the header still holds. The save uses the same test for its locationBlank.
    if (cmbWarehouse_->currentText().trimmed().isEmpty())
        return 1;
    return ToLong(LocationOr1(headerValue(QStringLiteral("Warehouse"))));
}

void Invoice::showLineLocations()
{
    // The switch can be clicked before a document is in place, and there is then nothing to show.
    // Errors are reported here because chkFields_Click has no handler of its own.
    if (!rsD_ || !rs_)
        return;
    try {
        showStoredLineLocations(SalesLineColumns(), LocationColumn, shownHeaderLocation(), false);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void Invoice::ListVendor_DblClick()
{
    LineGrid* grid = grdDataGrid();
    QListWidget* list = grid->popupList(QStringLiteral("ListVendor"));
    const int chosen = list->currentRow();
    const int row = grid->currentRow();
    if (chosen < 0 || row < 0 || row >= grid->lineCount())
        return;
    try {
        // The first entry of the list stands for no vendor: it gives key 0 without its data being
        // read, and the line then gets 0 and an empty name. Later entries carry the vendor's key
        // as user data.
        const long key = chosen == 0 ? 0 : ToLong(list->item(chosen)->data(Qt::UserRole));
        grid->lineModel()->setValue(row, VendorKeyColumn, qlonglong(key));
        grid->lineModel()->setValue(row, VendorColumn, key > 0 ? VendorNameOf(key) : QString());
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    SetDirty(true);
    list->hide();
    grid->setFocus();
}

// --- totals

void Invoice::RecalcTotals()
{
    // Writing cells and header values below can lead back into this method. The lowered flag turns
    // such calls away, and it also keeps the method from running while a document is being loaded.
    if (!mbRecalcAllowed || !rs_ || !rsD_ || !kind_)
        return;
    mbRecalcAllowed = false;
    // A failed recomputation still lets the next one run, else totals stop following edits.
    struct Allow {
        // Only a true flag gets past the test above, so setting it to true on leaving restores
        // what was there, on a normal end as well as after an exception.
        bool& flag;
        ~Allow() { flag = true; }
    } allow{mbRecalcAllowed};
    try {
        LineGrid* grid = grdDataGrid();
        LineGrid::BulkChange hold(grid);
        LineRecordsetModel* m = grid->lineModel();
        const LineColumns c = SalesLineColumns();
        // Going through the lines may move the current one, so it is noted here and put back once
        // the cells are written. A negative value means there was none to return to.
        const int current = m->currentLine();
        const int count = rsD_->recordCount();
        QVector<TotalsLine> lines;
        lines.reserve(count);
        for (int r = 0; r < count; ++r)
            lines.append(TotalsLine{ToDouble(NzZero(m->value(r, c.quantity))), ToDouble(NzZero(m->value(r, c.price))),
                                    ToDouble(NzZero(m->value(r, c.amount))), NzText(m->value(r, c.taxable)).toString(),
                                    ToLong(NzZero(m->value(r, c.itemType)))});
        // recalc changes lines in place. Comparing with this copy lets the loop below write only
        // the cells that differ, so lines the recomputation did not touch are not marked as edited
        // in the batch.
        const QVector<TotalsLine> before = lines;
        // Takes the text on the screen and not the value in the row, so a rate or discount that
        // was just typed counts even if its box has not been left. A missing box gives an empty
        // text.
        auto box = [this](int i) {
            auto* e = qobject_cast<QLineEdit*>(boxes_.value(i));
            return e ? e->text() : QString();
        };
        auto on = [this](const char* field) { return ToLong(NzZero(headerValue(QString::fromLatin1(field)))) != 0; };
        TotalsHeader h;
        h.calcPrice = chkCalcPrice_->isChecked();
        h.discountPercent = box(11);
        h.discount = box(12);
        h.shipping = box(14);
        h.taxRate = box(15);
        h.tax = box(16);
        h.tax2 = box(23);
        h.taxRate2 = box(24);
        h.calcTax = on("CalcTax");
        h.taxShipping = on("TaxShipping");
        h.calcTax2 = on("CalcTax2");
        h.taxShipping2 = on("TaxShipping2");
        h.paid = paidRs_ && paidRs_->isOpen() && !paidRs_->eof() ? ToDouble(NzZero(paidRs_->value(QStringLiteral("Paid"))))
                                                                  : 0;
        h.saleReceipt = pbRegim == QLatin1String("SaleReceipt");
        h.priceDecimals = int(PriceDecimals);
        h.amountDecimals = int(AmountDecimals);
        const TotalsResult t = SalesTotals::recalc(lines, h);
        for (int r = 0; r < count; ++r) {
            const TotalsLine& a = before[r];
            const TotalsLine& b = lines[r];
            if (a.quantity != b.quantity)
                m->setValue(r, c.quantity, b.quantity);
            // A null price was read as 0, so when the result is 0 too the comparison sees no
            // difference. The second test catches that case and stores a real 0 in place of the
            // null; the amount below is treated the same way.
            if (a.unitPrice != b.unitPrice || m->value(r, c.price).isNull())
                m->setValue(r, c.price, b.unitPrice);
            if (a.extention != b.extention || m->value(r, c.amount).isNull())
                m->setValue(r, c.amount, b.extention);
            if (a.taxable != b.taxable)
                m->setValue(r, c.taxable, b.taxable);
        }
        if (current >= 0)
            m->moveTo(current);
        // The discount is written only when recalc returns one. Otherwise the amount in the header
        // stays as it was entered.
        if (t.discount)
            setHeaderValue(QStringLiteral("Discount"), *t.discount);
        setHeaderValue(QStringLiteral("SubTotal"), t.subTotal);
        setHeaderValue(QStringLiteral("Tax"), t.tax);
        setHeaderValue(QStringLiteral("Tax2"), t.tax2);
        setHeaderValue(QStringLiteral("Shipping"), t.shipping);
        setHeaderValue(QStringLiteral("Total"), t.total);
        setHeaderValue(QStringLiteral("BalanceDue"), t.balanceDue);
        // Lines typed, picked or deleted: each shows where it goes.
        showStoredLineLocations(c, LocationColumn, shownHeaderLocation(), false);
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
        return;
    }
    SetDirty(true);
}

// --- save

void Invoice::cmdSave_Click()
{
    // Goes through check, recomputation, question and write in that order, and reloads only after
    // a write that succeeded. A refusal or an error returns early and leaves the document open
    // with its entries.
    if (!rs_ || !rsD_ || !kind_ || loadFailed())
        return;
    Connection& db = SharedDb();
    LineGrid* grid = grdDataGrid();
    if (grid->isEditing())
        grid->setFocus(); // the open cell editor stores its text
    // Remembered so that the same line can be selected after the reload. A row below the last line
    // becomes -1, since it may have no counterpart afterwards.
    const int currentLine = grid->currentRow() < grid->lineCount() ? grid->currentRow() : -1;
    const int top = grid->currentRowTop();
    SalesDocumentSave save(*kind_, db);
    try {
        const QString number = qobject_cast<QLineEdit*>(boxes_.value(1))->text();
        // True only while a new document still carries the number proposed at load. Both the check
        // and the write are told, so that they can tell it from a number typed by the user.
        const bool untouched = pbNew && number == proposedNumber_;
        QList<SaveNumericBox> boxes;
        // Every box of the window's table, Tax2 and TaxRate2 as much as the first twenty.
        for (const SalesHeaderBox& b : SalesHeaderBoxes())
            if (auto* e = qobject_cast<QLineEdit*>(boxes_.value(b.index)))
                boxes << saveCheckBox(b.index, QString::fromLatin1(b.column), e->text());
        // Puts the boxes in order of their index, whatever order the window's table lists them in,
        // so the check goes through them in a fixed sequence.
        std::sort(boxes.begin(), boxes.end(), [](const SaveNumericBox& a, const SaveNumericBox& b) { return a.index < b.index; });
        // A missing or unreadable key becomes 0. A key of 0 or less is saved as a new document
        // below, even when pbNew is false.
        const long key = ParseDocumentKey(pbInvKey).value_or(0);
        if (const auto refusal = save.check(number, pbNew || key <= 0, key, untouched, boxes)) {
            showSaveRefusal(*refusal, boxes_.value(refusal->box));
            return;
        }
        // The figures stored are those of the boxes as they stand (Save from the menu leaves no
        // box, so a typed rate or shipping has not been recomputed yet); the reload computes
        // the same and shows what was stored.
        RecalcTotals();
        {
            // Comes after the check, so a refused save never gets here, and after RecalcTotals, so
            // the lines already hold their final prices.
            LineGrid::BulkChange hold(grid);
            AddMissingItems(*rsD_, QStringLiteral("SalesPrice"), QStringLiteral("UnitPrice"), db);
        }
        SaveRequest request;
        // The question is asked only if the order named by OrdKey has payments. The second button,
        // No, is the default, so pressing Enter without reading leaves the payments where they
        // are.
        if (const auto payments = save.orderPayments(headerValue(QStringLiteral("OrdKey"))))
            request.movePayments =
                MsgBox(SalesDocumentSave::paymentsQuestion(*payments, number), Vb::YesNo | Vb::Question | Vb::DefaultButton2,
                       QStringLiteral("Edit Payment  "), 1000)
                == Vb::Yes;
        // The request only points to the two recordsets. They stay owned by the window and must
        // remain open until write returns.
        request.header = rs_.get();
        request.lines = rsD_.get();
        request.isNew = pbNew || key <= 0;
        request.key = key;
        // The number under which the lines were loaded. It differs from the one in the box when
        // the user has renumbered the document, and for a new document it is the placeholder.
        request.loadedNumber = pbInvNomer;
        request.untouchedNumber = untouched;
        request.itemLocation = ToLong(NzZero(headerValue(QStringLiteral("ItemLocation")))) != 0;
        request.locationBlank = cmbWarehouse_->currentText().trimmed().isEmpty();
        request.calcPrice = chkCalcPrice_->isChecked();
        request.userKey = CurrentUserKey;
        const SaveResult result = save.write(request);
        // A write can be turned down without an exception. The key and number of the window are
        // then left as they were, so the user can correct the entries and save again.
        if (!result.saved) {
            reportUnsaved(result.refusal, db);
            return;
        }
        // Set before the reload, which opens the document by this key. The number is taken from
        // the result and not from the box. OpenSalesDocument hands both back to its caller when
        // the window closes.
        pbInvKey = QString::number(result.key);
        pbInvNomer = result.number;
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
        return;
    }
    SetDirty(false);
    markSaved();
    Form_Load();
    // After the reload nothing interrupts any more.
    if (currentLine >= 0 && currentLine < grid->lineCount()) {
        // The reloaded grid may have no current column and report -1, which is raised to 0. The
        // scroll position is restored after the cell is selected, because selecting a cell can
        // scroll the grid.
        grid->setCurrentCell(currentLine, std::max(grid->currentColumn(), 0));
        grid->restoreScroll(top);
    }
    FocusFirstField(true);
    mbRecalcAllowed = true;
    mbTrackChanges = true;
    SetDirty(false);
}

// --- the opener

OpenResult OpenSalesDocument(const OpenRequest& request)
{
    // A kind given as a preset wins over the one in request.kind. Without a preset, openers other
    // than the three named below get an invoice.
    QString regim = request.preset(Preset::DocumentKind).toString();
    if (regim.isEmpty()) {
        switch (request.kind) {
        case OpenerKind::SaleReceipt: regim = QStringLiteral("SaleReceipt"); break;
        case OpenerKind::SalesOrder: regim = QStringLiteral("Order"); break;
        case OpenerKind::Estimate: regim = QStringLiteral("Estimate"); break;
        default: regim = QStringLiteral("Invoice"); break;
        }
    }
    Invoice window(MainForm);
    // The fields have to be set before Show, since loading reads the kind, the key and the
    // new-document flag from them.
    window.pbRegim = regim;
    window.pbInvKey = QString::number(request.key);
    window.pbNew = request.isNew;
    window.pbNeedSave = false;
    // The default of -1 means no customer was given; loadDocument takes over a preset only when it
    // is greater than 0 and the document is new.
    window.pbCustomer = request.preset(Preset::Party, -1).toLongLong();
    window.pbManufacture = request.preset(Preset::Manufacture, false).toBool();
    OpenResult result;
    if (!window.Show())
        return result;
    // pbNeedSave was set to false before the window opened and is read back here as the sign that
    // something was saved. Key and name come from the same fields a save updates, so they describe
    // the stored document.
    result.saved = window.pbNeedSave;
    result.key = ParseDocumentKey(window.pbInvKey).value_or(0);
    result.name = window.pbInvNomer;
    return result;
}

// Loads a stored document into a window that is never shown by this function and prints it, or
// previews it when Preset::Print is not set. The result is empty in each case, so the caller does
// not learn from it whether the loading worked.
OpenResult PrintStoredSalesDocument(const OpenRequest& request)
{
    Invoice window(MainForm);
    window.pbRegim = request.preset(Preset::DocumentKind, QStringLiteral("Invoice")).toString();
    window.pbInvKey = QString::number(request.key);
    window.pbNew = false;
    window.pbNeedSave = false;
    window.pbCustomer = -1;
    if (!window.Form_Load())
        return {};
    if (request.preset(Preset::Print, false).toBool())
        window.cmdPrint_Click();
    else
        window.cmdPreview_Click();
    return {};
}
