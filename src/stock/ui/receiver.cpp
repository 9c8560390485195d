/*
 * Edits one receipt of goods from a vendor: a header row, its lines and a read-only paid figure,
 * shown through three binders and a line grid. loadDocument opens the three recordsets and binds
 * the controls; edits then go into the recordsets, RecalcReceiptTotals derives the figures from
 * them, and SetSaveEnabled marks the receipt changed. cmdSave_Click checks and writes the batch,
 * then loads the stored receipt afresh. mbWindowReady and mbTrackChanges hold reactions back while
 * code, not the user, changes the controls. The two openers at the end set the public fields
 * first, since loading reads them.
 */
#include "receiver.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/bgrcolor.h"
#include "core/base/datetext.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "core/connect.h"
#include "core/lookups.h"
#include "database/ui/commandsteps.h"
#include "core/numbering.h"
#include "core/shareddb.h"
#include "core/ui/calendar.h"
#include "core/ui/combos.h"
#include "core/ui/formtools.h"
#include "core/ui/linegrid.h"
#include "core/ui/listselect.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/rowbinder.h"
#include "core/ui/startup.h"
#include "core/ui/statusline.h"
#include "core/ui/wholetexts.h"
#include "core/userrights.h"
#include "core/settings.h"
#include "fixedprint/printoptionsection.h"
#include "lists/ui/customerlistn.h"
#include "sales/documentrows.h"
#include "lists/ui/filter.h"
#include "lists/ui/listwindowtools.h"
#include "sales/lineoperations.h"
#include "sales/salesdocumentkind.h"
#include "sales/ui/documentcontrols.h"
#include "sales/ui/linecommands.h"
#include "stock/receiptlayout.h"
#include "stock/receiptqueries.h"
#include "stock/receiptsave.h"
#include "stock/receipttotals.h"
#include "stock/receiptvendor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

namespace C = ReceiptColumn;

int px(double twips) { return TwipsToPixels(twips); }

// A null key becomes 0, and the result is a qlonglong variant, so combo lookups and query
// parameters get one type whatever the column held.
QVariant keyOf(const QVariant& v) { return qlonglong(ToLong(NzZero(v))); }

// Turns a failed open into an exception carrying the connection's first error, so loadDocument can
// run its steps in a row without testing each recordset.
void openOrThrow(Recordset& rs, const QString& sql, CursorType cursor, LockType lock, const QVariantList& binds)
{
    Connection& db = SharedDb();
    if (!rs.open(sql, db, cursor, lock, binds))
        ThrowFirstError(&db, QStringLiteral("The receipt could not be read."));
}

// Thrown with number 3021 when the receipt's key finds no row.
const char* const NoCurrentRecord = "Either BOF or EOF is True, or the current record has been deleted. Requested "
                                    "operation requires a current record.";

// Gives no value, rather than 0, for a widget that is no line edit. The totals are handed the
// stored amounts next to the typed ones, so they can tell an unreadable box from a typed zero.
std::optional<double> boxNumber(const QWidget* box)
{
    if (auto* e = qobject_cast<const QLineEdit*>(box))
        return ParseNumber(e->text());
    return std::nullopt;
}

// In blue-green-red order: red C0, green FF, blue FF, a pale cyan.
constexpr long FocusColour = 0x00FFFFC0;

// The typed text of an editable combo names none of its entries (or not the one selected).
bool TypedOverSelection(const QComboBox* combo)
{
    // With "Net 30" selected, typing "Net 3" makes this true, while the untouched "Net 30" gives
    // false. The index is tested first, so itemText is not asked for entry -1.
    return combo->currentIndex() < 0 || combo->itemText(combo->currentIndex()) != combo->currentText();
}

} // namespace

// Builds controls and connections and reads no data; that waits for loadDocument. Two binders are
// added to the header's own because the paid figure and the current line come from other
// recordsets than the header row.
Receiver::Receiver(QWidget* parent) : DocumentEditorBase(parent)
{
    setObjectName("Receiver");
    setWindowTitle(QStringLiteral("Receiving "));
    pbRegim = QStringLiteral("Receiver");
    paidBinder_ = new RowBinder(this);
    lineBinder_ = new RowBinder(this);
    buildControls();
}

Receiver::~Receiver()
{
    // Filtering stops first: eventFilter reads the window's members, and child controls can still
    // send events such as a lost focus while the window is being taken down.
    StopFilteringEvents(this);
    // The grid and the binders read the recordsets: they let go first.
    grdDataGrid()->setRecordset(nullptr);
    binder()->release();
    paidBinder_->release();
    lineBinder_->release();
}

// --- controls

void Receiver::buildControls()
{
    DocumentPanelSizes sizes;
    sizes.headerHeight = 1900;
    sizes.commentsHeight = 2265;
    DocumentPanelRules rules;
    rules.headerLeft = 20;
    rules.headerWidthLess = 40;
    rules.gridBottomGap = 20;
    setPanelSizes(sizes, rules);
    setHelpContext(1000);
    // The order matters. buildHeader makes the labels and boxes that the later panels place,
    // buildGridToolBar makes the switches that buildTotals places, and connectHeaderReactions
    // comes last because it connects combos, boxes and the paid field made by the steps before it.
    buildToolBar();
    buildHeader();
    buildGridToolBar();
    buildComments();
    buildTotals();
    buildMenus();
    connectHeaderReactions();

    LineGrid* grid = grdDataGrid();
    grid->setAllowAddNew(true);
    LineCommands::Hooks hooks = documentLineHooks(); // RecalcTotals is the receipt's totals
    hooks.unknownItemMovesOn = true;                  // as typedItem does
    // A new line takes the number now in the header, because the lines belong to their receipt by
    // ReceiverNomer and not by the header's key.
    hooks.initNewLine = [this](int row) {
        grdDataGrid()->lineModel()->setValue(row, C::ReceiverNomer, headerValue(QStringLiteral("ReceiverNomer")));
    };
    lineCommands_ = new LineCommands(grid, ReceiptLineColumns(), hooks, this);
    connect(this, &DocumentEditorBase::saved, lineCommands_, &LineCommands::documentSaved);
    // The window notes the last line entered in grdDataGrid_RowColChange; the shared commands keep
    // their own copy, which has to be brought up to date before they judge the new line.
    connect(grid, &LineGrid::addNew, this, [this] {
        lineCommands_->mbLeftLineText = mbLeftLineText;
        lineCommands_->mbLeftLinePos = int(mbLeftLinePos);
        lineCommands_->onAddNew();
    });
    connect(grid, &LineGrid::functionKey, this, [this](int key) {
        if (key == Qt::Key_F2)
            cmdAdd_Click();
        else if (key == Qt::Key_F7)
            cmdFind_Click();
        else if (key == Qt::Key_F4)
            grdDataGrid_KeyF4();
    });
    connect(grid, &LineGrid::beforeColUpdate, this,
            [this](int row, int column, const QString& text, bool* cancel) {
                grdDataGrid_BeforeColUpdate(row, column, text, cancel);
            });
    connect(grid, &LineGrid::afterColEdit, this, [this](int row, int column) { grdDataGrid_AfterColEdit(row, column); });
    connect(grid, &LineGrid::buttonClick, this, [this](int row, int column) { grdDataGrid_ButtonClick(row, column); });
    connect(grid, &LineGrid::rowColChanged, this, [this](int, int) { grdDataGrid_RowColChange(); });
    // Setting handled tells the grid that the double click has been dealt with. Other columns
    // leave it alone and keep the grid's own behaviour.
    connect(grid, &LineGrid::cellDoubleClicked, this, [this](int, int column, bool* handled) {
        if (column == C::ProductCode) {
            *handled = true;
            cmdProduct_Click();
        } else if (column == C::Taxable) {
            *handled = true;
            List1_DblClick();
        }
    });
    connect(grid, &LineGrid::afterDelete, lineCommands_, &LineCommands::afterGridDelete);
    // Both pop-up lists report through this one signal, so the list's name decides whether a tax
    // choice or a location was made.
    connect(grid, &LineGrid::popupListChosen, this, [this](const QString& name, int) {
        if (name == QLatin1String("List1"))
            List1_DblClick();
        else if (name == QLatin1String("ListWarehouse"))
            ListWarehouse_DblClick();
    });
    // The grid's context menu is the Edit menu itself, so buildMenus has to have set mnuEdit_
    // before a user can ask for it.
    connect(grid, &LineGrid::popupMenuRequested, this, [this](const QPoint& at) { mnuEdit_->popup(at); });
    resize(px(10000), px(8000));
}

void Receiver::buildToolBar()
{
    QWidget* bar = picture3();
    PlaceTwips(MakeCommandButton(bar, "cmdEmail", "E&mail", "Send by Email"), 60, 60, 800, 330);
    PlaceTwips(MakeCommandButton(bar, "cmdPrint", "&Print", "Send to printer"), 900, 60, 800, 330);
    // The hidden button shares its place with Template. Preview stays reachable through the File
    // menu, and outputButtonNames still lists this button by name.
    QPushButton* preview = MakeCommandButton(bar, "cmdPreview", "Previe&w", "Preview before print");
    PlaceTwips(preview, 1740, 60, 900, 330);
    preview->hide();
    PlaceTwips(MakeCommandButton(bar, "cmdTemplate", "Template", "Edit invoice template"), 1740, 60, 900, 330);
    PlaceTwips(cmbTemplate(), 2680, 60, 2000, 330);
    cmdSettingPro()->setToolTip(QStringLiteral("Customize your document"));
    PlaceTwips(cmdSettingPro(), 4720, 60, 900, 330);
    cmbStatus_ = makeStatusCombo(bar, 5680);
    cmdSave()->setToolTip(QStringLiteral("Save document in the database"));
    PlaceTwips(cmdSave(), 7620, 60, 900, 330);
    PlaceTwips(cmdClose(), 8560, 60, 900, 330);
    makeTemplateOptions(bar);

    connect(findChild<QPushButton*>("cmdEmail"), &QPushButton::clicked, this, [this] { cmdEmail_Click(); });
    connect(findChild<QPushButton*>("cmdPrint"), &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(preview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(findChild<QPushButton*>("cmdTemplate"), &QPushButton::clicked, this, [this] { cmdTemplate_Click(); });
}

void Receiver::buildHeader()
{
    QWidget* f = frame1();
    // Picks the panel a label is created on: 20 goes to the comments, 13 and 119 to the totals, 30
    // to the grid's tool bar, and one outside these ranges, such as 4, to the header.
    auto panelOfLabel = [this, f](int index) -> QWidget* {
        if (index == 20 || index == 21 || index == 22 || index == 7)
            return frame4();
        if ((index >= 11 && index <= 19) || index == 119)
            return frame3();
        if (index >= 27 && index <= 36)
            return picture1();
        return f;
    };
    // Labels of the other panels are made here too, at a provisional position; the build methods
    // that follow move the ones they show.
    for (const auto& [index, caption] : ReceiptLabelCaptions())
        addLabel(index, panelOfLabel(index), caption, 0, 0, 1200);
    // The column labels keep the grid's captions (and the fixed print's); they are not shown.
    for (int i : {19, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36})
        lblLabels(i)->hide();

    label1_ = new QLabel("Item Receipt", f);
    label1_->setObjectName("Label1");
    PlaceTwips(label1_, 120, 60, 3000, 400);

    // Boxes 11 to 18 are flagged for the totals panel by the last argument, the same range that
    // panelOfLabel sends to frame3.
    for (const ReceiptHeaderBox& b : ReceiptHeaderBoxes())
        boxes_.insert(b.index, makeHeaderBox(b.index, b.multiLine, b.locked, b.hidden, b.index >= 11 && b.index <= 18));
    boxes_[10]->setEnabled(false);
    boxes_[1]->setToolTip(QStringLiteral("Unique number"));
    boxes_[21]->setToolTip(QStringLiteral("Its not for print"));

    // Column A: vendor, payment terms, vendor bill, purchase order.
    PlaceTwips(lblLabels(0), 120, 520, 1100);
    txtVendorNomer_ = MakeTextBox(f, "txtVendorNomer", true);
    txtVendorNomer_->setToolTip(QStringLiteral("Vendor ID"));
    SetShowsCodes(txtVendorNomer_);
    PlaceTwips(txtVendorNomer_, 1300, 500, 1500);
    QPushButton* vendor = MakeCommandButton(f, "cmdVendor", "...", "Vendors list");
    PlaceTwips(vendor, 2820, 500, 300);
    connect(vendor, &QPushButton::clicked, this, [this] { cmdVendor_Click(); });
    txtCompanyName_ = MakeTextBox(f, "txtCompanyName", true);
    txtCompanyName_->setToolTip(QStringLiteral("Vendor name"));
    // A double click on the vendor's name opens the vendor list; eventFilter turns it into
    // cmdVendor_Click.
    txtCompanyName_->installEventFilter(this);
    SetShowsCodes(txtCompanyName_);
    PlaceTwips(txtCompanyName_, 1300, 820, 3000);
    PlaceTwips(lblLabels(4), 120, 1160, 1100);
    cmbPaymentTerms_ = MakeLookupCombo(f, "cmbPaymentTerms");
    PlaceTwips(cmbPaymentTerms_, 1300, 1140, 1800);
    PlaceTwips(lblLabels(5), 120, 1480, 1100);
    PlaceTwips(boxes_[5], 1300, 1460, 1800);
    PlaceTwips(lblLabels(26), 3300, 1480, 900);
    PlaceTwips(boxes_[7], 4250, 1460, 1500);

    // Column B: reference and salesperson.
    PlaceTwips(lblLabels(9), 4500, 520, 1100);
    PlaceTwips(boxes_[9], 5650, 500, 1500);
    PlaceTwips(lblLabels(2), 4500, 840, 1100);
    PlaceTwips(boxes_[2], 5650, 820, 1500);

    // Column C: number and the two dates.
    PlaceTwips(lblLabels(1), 7300, 120, 1300);
    PlaceTwips(boxes_[1], 8650, 100, 1300);
    PlaceTwips(lblLabels(3), 7300, 520, 1300);
    PlaceTwips(boxes_[3], 8650, 500, 1000);
    PlaceTwips(lblLabels(25), 7300, 840, 1300);
    PlaceTwips(boxes_[23], 8650, 820, 1000);
    // The two calendar buttons differ by box and height alone. Their object names end in the
    // number of the box they fill.
    const struct {
        const char* name;
        int box;
        double top;
    } calendars[] = {{"cmdCalendar3", 3, 500}, {"cmdCalendar23", 23, 820}};
    for (const auto& c : calendars) {
        QPushButton* b = MakeCommandButton(f, c.name, "...", "Calendar");
        PlaceTwips(b, 9670, c.top, 290);
        // Copied out of the table because the handler runs long after this local array is gone.
        const int box = c.box;
        connect(b, &QPushButton::clicked, this, [this, box] { CalendarButton_Click(box); });
    }
}

void Receiver::buildGridToolBar()
{
    QWidget* bar = picture1();
    addToolButtons({{"cmdAdd", "&New row", "Add row, F2", 60, 1000, [this] { cmdAdd_Click(); }},
                    {"cmdProduct", "P&roducts", "Products list, F4", 1100, 1000, [this] { cmdProduct_Click(); }},
                    {"cmdFind", "&Find", "Find, F7", 2140, 1000, [this] { cmdFind_Click(); }},
                    {"cmdDelete", "&Delete", "Delete row", 3180, 1000, [this] { cmdDelete_Click(); }},
                    {"cmdInsert", "&Insert", "", 4220, 1000, [this] { cmdInsert_Click(); }}});

    for (const ReceiptHeaderSwitch& s : ReceiptHeaderSwitches()) {
        // Switches 2 and up concern grid columns and sit on the grid's tool bar; 0 and 1 concern
        // the tax and sit with the totals.
        auto* box = new QCheckBox(QString::fromLatin1(s.caption), s.index >= 2 ? bar : frame3());
        box->setObjectName(QStringLiteral("chkFields_") + QString::number(s.index));
        if (s.hidden)
            box->hide();
        switches_.insert(s.index, box);
    }
    PlaceTwips(switches_[2], 5400, 60, 900);
    PlaceTwips(switches_[3], 6300, 60, 1000);

    // The purchase-order figures of the current line (hidden, as designed).
    txtOrdered_ = MakeTextBox(bar, "txtOrdered", true);
    txtReceived_ = MakeTextBox(bar, "txtReceived", true);
    txtUnitPrice_ = MakeTextBox(bar, "txtUnitPrice", true);
    // Each pair takes 1700 twips: labels start at 5400, 7100 and 8800, and their boxes 900
    // further, at 6300, 8000 and 9700.
    double at = 5400;
    for (auto [labelIndex, box] : {qMakePair(27, txtOrdered_), qMakePair(28, txtReceived_), qMakePair(29, txtUnitPrice_)}) {
        PlaceTwips(lblLabels(labelIndex), at, 60, 900);
        PlaceTwips(box, at + 900, 30, 700);
        box->hide();
        at += 1700;
    }
}

void Receiver::buildComments()
{
    QWidget* f = frame4();
    PlaceTwips(lblLabels(20), 60, 60, 1000);
    PlaceTwips(boxes_[19], 60, 300, 4700, 700);
    PlaceTwips(lblLabels(21), 60, 1080, 800);
    cmbGroup_ = MakeLookupCombo(f, "cmbGroup");
    PlaceTwips(cmbGroup_, 900, 1060, 1500);
    PlaceTwips(lblLabels(7), 2500, 1080, 800);
    cmbWarehouse_ = MakeLookupCombo(f, "cmbWarehouse");
    PlaceTwips(cmbWarehouse_, 3300, 1060, 1500);
    PlaceTwips(lblLabels(22), 60, 1440, 800);
    PlaceTwips(boxes_[21], 900, 1420, 3900, 700);
}

void Receiver::buildTotals()
{
    QWidget* f = frame3();
    // Rows are 250 twips apart from 60 down, with the label 10 lower than its box: row 3 puts the
    // box at 810 and the label at 820. The label and box numbers agree except in the last row,
    // where label 119 belongs to box 18.
    auto line = [&](int labelIndex, int boxIndex, int row) {
        const double top = 60 + 250 * row;
        PlaceTwips(lblLabels(labelIndex), 1300, top + 10, 1300, 240);
        PlaceTwips(boxes_[boxIndex], 2650, top, 1300, 240);
    };
    PlaceTwips(lblLabels(11), 60, 70, 1000, 240);
    PlaceTwips(boxes_[11], 1000, 60, 500, 240);
    line(12, 12, 0);
    line(13, 13, 1);
    line(14, 14, 2);
    // At 560 and 810 the two switches stand level with rows 2 and 3 of the figures.
    PlaceTwips(switches_[0], 60, 560, 1200, 240);
    PlaceTwips(switches_[1], 60, 810, 1200, 240);
    line(15, 15, 3);
    line(16, 16, 4);
    line(17, 17, 5);
    line(119, 18, 6);
    // The field is hidden but still needed: its text decides in txtPaid_Change whether the vendor
    // may be changed.
    txtPaid_ = MakeTextBox(f, "txtPaid", true);
    txtPaid_->hide();
    PlaceTwips(lblLabels(19), 1300, 1820, 1300, 240);
    PlaceTwips(txtPaid_, 2650, 1810, 1300, 240);
    QPushButton* paid = MakeCommandButton(f, "cmdPaid", "Paid");
    paid->hide();
}

void Receiver::buildMenus()
{
    // The File menu's output entries stay available while the receipt is changed: they output
    // the stored receipt.
    addMenuEntries("mnuFile", "&File",
                   {{"mnuSave", "&Save", [this] { cmdSave_Click(); }},
                    {"mnuPageOptions", "&Page Options", [this] { mnuPageOptions_Click(); }},
                    {"mnuPreview", "Previe&w", [this] { cmdPreview_Click(); }},
                    {"mnuPrint", "P&rint", [this] { cmdPrint_Click(); }},
                    {"mnuEmail", "E&mail", [this] { cmdEmail_Click(); }},
                    {"mnuClose", "&Close", [this] { cmdClose_Click(); }}});
    // An entry without a command: shown, disabled.
    mnuEdit_ = addMenuEntries("mnuEdit", "&Edit",
                              {{"mnuVendorList", "Vendor List", [this] { cmdVendor_Click(); }},
                               {"mnuNewItem", "&New Item", [this] { cmdAdd_Click(); }},
                               {"mnuProductList", "&Product List", [this] { cmdProduct_Click(); }},
                               {"mnuFindItem", "&Find Item", [this] { cmdFind_Click(); }},
                               {"mnuDeleteItem", "&Delete Item", [this] { cmdDelete_Click(); }},
                               {"mnuPaymentReceived", "Pa&yment under the Received", {}}});
    // The help context stays the window's; no help file ships, so nothing opens.
    addMenuEntries("mnuHelp", "&Help", {{"mnuOverview", "Overview", [] {}}});
}

// --- loading

QString Receiver::kindRefusal() const
{
    // An empty text means the kind is accepted; another value of pbRegim gets the message with its
    // name in it.
    if (pbRegim == QLatin1String("Receiver"))
        return QString();
    return QStringLiteral("\"%1\" is not a kind of receipt.").arg(pbRegim);
}

const QList<ScreenItemRule>& Receiver::screenItems() const { return ReceiptScreenItems(); }

QStringList Receiver::taxRateKeys() const { return {QStringLiteral("TaxRate")}; }

QStringList Receiver::taxSwitchKeys() const { return {QStringLiteral("CalcTax"), QStringLiteral("TaxShipping")}; }

QStringList Receiver::outputButtonNames() const
{
    return {QStringLiteral("cmdPrint"), QStringLiteral("cmdPreview"), QStringLiteral("cmdEmail")};
}

void Receiver::releaseRecordsets()
{
    // Grid and binders are detached before the recordsets are closed, so none of them reads a
    // closed or deleted one. Changes not saved yet are dropped, and pointers that are already
    // empty are skipped, so the method can be called repeatedly.
    grdDataGrid()->setRecordset(nullptr);
    binder()->setRecordset(nullptr);
    paidBinder_->setRecordset(nullptr);
    lineBinder_->setRecordset(nullptr);
    for (std::unique_ptr<Recordset>* r : {&rs_, &rsD_, &paidRs_})
        if (*r) {
            if ((*r)->isOpen()) {
                // An edit still open on the row is cancelled before the batch it would belong to.
                if ((*r)->editMode() != EditMode::None)
                    (*r)->cancelUpdate();
                // The paid figure is opened read-only and has no batch to cancel.
                if (r != &paidRs_)
                    (*r)->cancelBatch();
                (*r)->close();
            }
            r->reset();
        }
}

void Receiver::loadDocument()
{
    // 1 to 3: the kind's section, the placement.
    mbWindowReady = false;
    // openedNew_ is fixed by the first load. cmdSave_Click loads the window again after a save and
    // goes on asking for the right to create if the window was opened for a new receipt.
    if (!loadedOnce_) {
        openedNew_ = pbNew;
        loadedOnce_ = true;
    }
    changedBoxes_.clear();
    restorePlacement();

    // 4: the header row.
    releaseRecordsets();
    rs_ = std::make_unique<Recordset>();
    // Header changes stay in the batch until cmdSave_Click writes them. OpenReceiver gives a new
    // receipt the key -1, and its row is added below.
    openOrThrow(*rs_, ReceiptHeaderQuery(), CursorType::Static, LockType::BatchOptimistic, {qlonglong(pbReceiverKey)});
    rs_->setUpdateTable(QStringLiteral("Receiver"), QStringLiteral("ReceiverKey"));
    // Off until the last lines of this method, so that filling the controls is not taken for
    // typing. A load that throws further down leaves both flags off.
    mbTrackChanges = false;
    mbRecalcAllowed = false;

    // 5: a new receipt: numbers and switches 0, today in both dates, the kind's tax defaults.
    if (pbNew) {
        // Both dates are filled before the binder loads, so the boxes show them from the start.
        startNewHeaderRow({QStringLiteral("Date"), QStringLiteral("DateReceived")});
        LoadTaxDefaults();
    } else if (rs_->eof()) {
        // A stored receipt that is gone stops the load here, before a control is bound to a
        // missing row.
        throw AppError(3021, QString::fromLatin1(NoCurrentRecord));
    }

    // 6: the boxes bound with their formats and lengths.
    binder()->setRecordset(rs_.get());
    for (const ReceiptHeaderBox& b : ReceiptHeaderBoxes()) {
        QWidget* w = boxes_.value(b.index);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            binder()->bind(e, QString::fromLatin1(b.column), b.amount ? AmountFormat : QString());
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            binder()->bind(t, QString::fromLatin1(b.column));
    }
    // Bound along with the boxes, so the one load below fills both; SetGridLayout and the enabling
    // of box 15 rely on it later.
    for (const ReceiptHeaderSwitch& s : ReceiptHeaderSwitches())
        binder()->bind(switches_.value(s.index), QString::fromLatin1(s.column));
    binder()->load();

    Connection& db = SharedDb();
    // 7 to 11: payment terms, locations, templates, groups, statuses.
    FillPaymentTermsCombo(cmbPaymentTerms_, db);
    // A null key is looked up as 0. The same pattern serves the location and status combos below,
    // which are filled first because a key can be selected only among existing entries.
    QVariant k = keyOf(rs_->value(QStringLiteral("TermsKey")));
    SelectComboByKey(cmbPaymentTerms_, k);
    // The locations are filled twice: into the grid's pop-up list for single lines and into the
    // combo for the whole receipt.
    FillWarehouseCombo(grdDataGrid()->popupList(QStringLiteral("ListWarehouse")), db);
    FillLocationCombo(cmbWarehouse_, 0, false, db);
    // A new receipt is received at the own location until another is chosen: its box says so.
    if (pbNew)
        setHeaderValue(QStringLiteral("Warehouse"), 1);
    k = keyOf(rs_->value(QStringLiteral("Warehouse")));
    SelectComboByKey(cmbWarehouse_, k);
    fillTemplateCombo();
    FillGroupCodeCombo(cmbGroup_, QStringLiteral("Receiver"), QString(), db);
    // The group combo is bound after the binder's load has run, since its entries had to be there
    // first; it therefore needs a refresh of its own.
    binder()->bind(cmbGroup_, QStringLiteral("KeyCode"));
    binder()->refresh(QStringLiteral("KeyCode"));
    FillStatusCombo(cmbStatus_, db);
    k = keyOf(rs_->value(QStringLiteral("Status")));
    SelectComboByKey(cmbStatus_, k);
    statusColour();

    // 12: the vendor's number and name.
    txtVendorNomer_->clear();
    txtCompanyName_->clear();
    {
        auto v = QueryOrThrow(db, ReceiptVendorQuery(), {keyOf(rs_->value(QStringLiteral("Vendor")))});
        if (v->eof()) {
            // No vendor row was found for the key; the number box stays empty and the name shows a
            // blank.
            txtCompanyName_->setText(QStringLiteral(" "));
        } else {
            txtVendorNomer_->setText(NzText(v->value(QStringLiteral("VendorNomer"))).toString());
            txtCompanyName_->setText(NzText(v->value(QStringLiteral("CompanyName"))).toString());
        }
    }

    // 13: the number; a new receipt's is proposed now.
    const QVariant stored = rs_->value(QStringLiteral("ReceiverNomer"));
    // cmdSave_Click hands this number back as the one the receipt was loaded under, so it must
    // hold the stored number and not what the user types later.
    pbReceiverNomer = stored.isNull() ? QString::fromLatin1(EmptyNumberPlaceholder) : stored.toString();
    if (pbNew) {
        // For a new receipt the line query below is bound with this placeholder and not with the
        // proposed number, which goes into the header alone.
        pbReceiverNomer = QString::fromLatin1(NewNumberPlaceholder);
        // Remembered so that saving can tell a proposal left alone from a number the user typed.
        proposedNumber_ = NextReceiverNumber(db);
        setHeaderValue(QStringLiteral("ReceiverNomer"), proposedNumber_);
    }

    // 14, 15: the lines and the grid.
    rsD_ = std::make_unique<Recordset>();
    // Lines are found by the receipt's number, not by its key, so pbReceiverNomer must be settled
    // before this point.
    openOrThrow(*rsD_, ReceiptLineQuery(), CursorType::Keyset, LockType::BatchOptimistic, {pbReceiverNomer});
    rsD_->setUpdateTable(QStringLiteral("ReceiverDetail"), QStringLiteral("RecDetKey"));
    LineGrid* grid = grdDataGrid();
    grid->setRecordset(rsD_.get());
    lineBinder_->setRecordset(rsD_.get());
    // These hidden boxes follow the current line; grdDataGrid_RowColChange loads them again when
    // the row changes.
    lineBinder_->bind(txtUnitPrice_, QStringLiteral("UnitPrice"), AmountFormat);
    lineBinder_->bind(txtOrdered_, QStringLiteral("Quantity"));
    lineBinder_->bind(txtReceived_, QStringLiteral("Received"));
    lineBinder_->load();
    grid->setBoldHeadings(true);
    // The load-time column setup goes first; SetGridLayout then applies the layout that depends on
    // the header's Serialized and ItemLocation values and on the label captions.
    applyColumnSetup(ReceiptLineColumnsAtLoad());
    grid->setRowHeightTwips(250);
    SetGridLayout();

    // 16, 17: the print mode; the tax column's Yes/No list.
    loadTemplateOption();
    // Cleared before filling because loadDocument runs again after a save, and the entries would
    // otherwise pile up.
    QListWidget* yesNo = grid->popupList(QStringLiteral("List1"));
    yesNo->clear();
    yesNo->addItems({QStringLiteral("Yes"), QStringLiteral("No")});

    // 18: a new receipt's one empty line.
    if (pbNew)
        appendBlankLine(ReceiptLineColumns(), C::ReceiverNomer, rs_->value(QStringLiteral("ReceiverNomer")));

    // 19: what was paid.
    paidRs_ = std::make_unique<Recordset>();
    // The payments belong to the receipt's key, unlike the lines, which are found by number.
    openOrThrow(*paidRs_, ReceiptPaidQuery(), CursorType::Static, LockType::ReadOnly, {qlonglong(pbReceiverKey)});
    paidBinder_->setRecordset(paidRs_.get());
    paidBinder_->bind(txtPaid_, QStringLiteral("Paid"), AmountFormat);
    paidBinder_->load();
    // Called directly because a line edit reports just real changes of its text: a reload that
    // shows the same amount would leave the vendor's lock unset.
    txtPaid_Change();
    boxes_.value(15)->setEnabled(switches_.value(0)->isChecked());

    // 20, 21: the font, the screen template; unchanged and ready.
    ApplyMainFont(this);
    // The title's size is set after the window's font has been applied, so that the general font
    // does not replace it.
    QFont title = label1_->font();
    title.setPointSize(14);
    label1_->setFont(title);
    ApplyScreenTemplate();
    // Everything above wrote into controls and header, so the receipt is declared unchanged first
    // and the three flags are raised after that.
    SetSaveEnabled(false);
    mbRecalcAllowed = true;
    mbWindowReady = true;
    mbTrackChanges = true;
}

void Receiver::unloadDocument()
{
    pbVendor = -1;
    releaseRecordsets();
    grdDataGrid()->hidePopupLists();
    // The pickers are kept between uses and are let go here: one still loaded is unloaded before
    // its object is deleted.
    for (std::unique_ptr<CustomerListN>* p : {&mbItemPicker, &mbJobPicker, &mbVendorPicker})
        if (*p) {
            if ((*p)->IsLoaded())
                (*p)->Unload();
            p->reset();
        }
}

// --- screen layout

void Receiver::fixedGridSetup() { applyColumnSetup(ReceiptFixedColumnSetup()); }

void Receiver::SetGridLayout()
{
    LineGrid* grid = grdDataGrid();
    grid->setBoldHeadings(true);
    // The captions of labels 30 to 36, seven in order, become the grid's headings. The labels are
    // hidden, but they must hold their texts before this runs, which is why Page Options reads the
    // captions again first.
    QStringList captions;
    for (int i = 30; i <= 36; ++i)
        captions << lblLabels(i)->text();
    applyColumnSetup(ReceiptDefaultGridLayout(ToLong(headerValue(QStringLiteral("Serialized"))) != 0,
                                              ToLong(headerValue(QStringLiteral("ItemLocation"))) != 0, captions));
    grid->viewport()->update();
}

// --- totals

void Receiver::RecalcReceiptTotals()
{
    // Does nothing until both recordsets are open and a header row is current, so callers need not
    // check this before asking for totals.
    if (!rs_ || !rsD_ || !rs_->isOpen() || !rsD_->isOpen() || rs_->eof() || rs_->bof())
        return;
    try {
        // Held to the end of the try block, so it covers the writing of the lines and the header
        // figures and ends on an exception too.
        LineGrid::BulkChange bulk(grdDataGrid());
        ::RecalcReceiptTotals::Header h;
        // Typed figures come from the boxes and stored ones from the row. A box can hold text that
        // is no number, and the calculation gets both to choose from.
        h.discountPercent = boxNumber(boxes_.value(11));
        h.storedDiscount = headerValue(QStringLiteral("Discount"));
        h.shipping = boxNumber(boxes_.value(14));
        h.storedShipping = headerValue(QStringLiteral("Shipping"));
        h.taxRate = boxNumber(boxes_.value(15));
        h.calcTax = switches_.value(0)->isChecked();
        h.taxShipping = switches_.value(1)->isChecked();
        h.typedTax = boxNumber(boxes_.value(16));
        h.storedTax = headerValue(QStringLiteral("Tax"));
        // Without a payment row h.paid keeps its initial value.
        if (paidRs_ && paidRs_->isOpen() && !paidRs_->eof())
            h.paid = ToDouble(NzZero(paidRs_->value(QStringLiteral("Paid"))));
        // The leading colons are needed: inside this class the bare name means the method itself,
        // which hides the calculating class of the same name.
        const ::RecalcReceiptTotals calc{int(AmountDecimals), int(PriceDecimals)};
        const auto result = calc.run(::RecalcReceiptTotals::linesOf(*rsD_), h);
        ::RecalcReceiptTotals::writeLines(*rsD_, result);
        // A discount is written back just when the calculation yields one; otherwise the header
        // keeps its stored amount. The other four figures are written each time.
        if (result.discount)
            setHeaderValue(QStringLiteral("Discount"), *result.discount);
        setHeaderValue(QStringLiteral("SubTotal"), result.subTotal);
        setHeaderValue(QStringLiteral("Tax"), result.tax);
        setHeaderValue(QStringLiteral("Total"), result.total);
        setHeaderValue(QStringLiteral("BalanceDue"), result.balanceDue);
        // Lines typed, picked or deleted: each shows where it goes.
        showStoredLineLocations(ReceiptLineColumns(), C::WarehouseName,
                                ToLong(LocationOr1(headerValue(QStringLiteral("Warehouse")))), true);
    } catch (const std::exception&) {
        // The figures written so far stay; nothing is shown.
    }
}

void Receiver::showLineLocations()
{
    // Refreshes the lines' location names without touching a total. Unlike RecalcReceiptTotals, it
    // reports an error to the user.
    if (!rs_ || !rsD_ || !rs_->isOpen() || !rsD_->isOpen())
        return;
    try {
        showStoredLineLocations(ReceiptLineColumns(), C::WarehouseName,
                                ToLong(LocationOr1(headerValue(QStringLiteral("Warehouse")))), true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

// --- vendor

CustomerListN& Receiver::picker(std::unique_ptr<CustomerListN>& kept)
{
    // Each kept pointer gets its window at the first use and keeps it until unloadDocument.
    // Settings of the last use are therefore still there, so callers set the kind, the key and the
    // selection mode before each Show.
    if (!kept) {
        Filter::Default().pbFilterIni = false;
        kept = std::make_unique<CustomerListN>(this);
    }
    return *kept;
}

void Receiver::cmdVendor_Click()
{
    // The choice writes into the header row, so there must be a current one.
    if (!rs_ || !rs_->isOpen() || rs_->eof())
        return;
    try {
        const QVariant stored = headerValue(QStringLiteral("Vendor"));
        // A null or empty vendor is passed on as -1, which keeps it apart from a real key.
        const long previous = NzText(stored).toString().isEmpty() ? -1 : ToLong(stored);
        CustomerListN& p = picker(mbVendorPicker);
        p.regim = QStringLiteral("Vendor");
        // This field works both ways: it goes in as the vendor now stored and is read after Show
        // as the one chosen. A result of 0 or less counts as no choice and leaves the receipt as
        // it was.
        p.pbInvKey = previous;
        p.pbSelect = true;
        // The list opens over the vendor number's box; the screen position is turned into twips,
        // the unit the picker takes.
        const QPoint at = txtVendorNomer_->mapToGlobal(QPoint(0, 0));
        p.setTop(PixelsToTwips(at.y()));
        p.setLeft(PixelsToTwips(at.x()));
        p.Show();
        const long chosen = p.pbInvKey;
        if (chosen <= 0)
            return;
        setHeaderValue(QStringLiteral("Vendor"), qlonglong(chosen));
        const std::optional<ReceiptVendor> vendor = ReadReceiptVendor(chosen);
        // The rules are worked out apart from the window: this gets the old and new vendor and the
        // purchase order, and returns the header values to set, the texts to show and whether to
        // warn.
        const ReceiptVendorChange change =
            ChooseReceiptVendor(previous, chosen, vendor, headerValue(QStringLiteral("POrdKey")));
        // The warning informs and does not stop: the header values are set either way.
        if (change.holdWarning)
            MsgBox(QString::fromLatin1(VendorOnHoldMessage), Vb::OKOnly);
        for (auto it = change.header.cbegin(); it != change.header.cend(); ++it)
            setHeaderValue(it.key(), it.value());
        txtVendorNomer_->setText(change.shownNumber);
        txtCompanyName_->setText(change.shownName);
        // The vendor's box is hidden: the choice itself marks the receipt changed.
        SetSaveEnabled(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

bool Receiver::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtCompanyName_ && event->type() == QEvent::MouseButtonDblClick) {
        cmdVendor_Click();
        return true;
    }
    if (watched == cmbPaymentTerms_ || watched == cmbWarehouse_) {
        // A pop-up list takes the focus for a moment; that is no leaving.
        const bool popup = (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
                           && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
        // Entering the combo forgets a text left from an earlier visit, so it cannot be taken for
        // a new term now.
        if (!popup && event->type() == QEvent::FocusIn && watched == cmbPaymentTerms_)
            typedTerm_.clear();
        if (!popup && event->type() == QEvent::FocusOut) {
            if (watched == cmbPaymentTerms_)
                cmbPaymentTerms_LostFocus();
            else
                cmbWarehouse_LostFocus();
        }
        // The combo still gets the event, whatever was done above; these two controls do not go
        // through the base class's filter.
        return false;
    }
    for (int box : {3, 23}) {
        if (watched != boxes_.value(box))
            continue;
        // Both ways of opening the calendar swallow the event. Other events of the two date boxes
        // leave the loop and go to the base class.
        if (event->type() == QEvent::MouseButtonDblClick) {
            ShowDatePicker(box);
            return true;
        }
        if (event->type() == QEvent::KeyPress && OpensCalendar(*static_cast<QKeyEvent*>(event))) {
            ShowDatePicker(box);
            return true;
        }
    }
    return DocumentEditorBase::eventFilter(watched, event);
}

// --- lines

void Receiver::fillLine(int row, const ReceiptLineFill& fill)
{
    LineRecordsetModel* lines = grdDataGrid()->lineModel();
    // The values are set one after another in the order the fill lists them.
    for (const auto& [column, value] : fill)
        lines->setValue(row, column, value);
}

int Receiver::lineForItem()
{
    LineGrid* grid = grdDataGrid();
    // Finds the row a picked item goes into. On the new-line row, with no lines or with no current
    // row a line is added; otherwise the current line is reused and its item replaced.
    if (grid->isOnNewRow() || !rsD_ || rsD_->eof() || grid->currentRow() < 0) {
        const int row = grid->addLine();
        // The column is -1 while no cell is current, so 0 is the lowest one used.
        if (row >= 0)
            grid->setCurrentCell(row, qMax(grid->currentColumn(), 0));
        return row;
    }
    return grid->currentRow();
}

void Receiver::afterLineChange(int row, int savedTop)
{
    // Totals come first, since writing them can move the grid's current row. Then the scroll
    // position is restored and the wanted row made current. A negative savedTop skips the
    // scrolling, and a row outside the model skips the last step.
    RecalcReceiptTotals();
    LineGrid* grid = grdDataGrid();
    if (grid->currentRow() < 0 && grid->model()->rowCount() > 0)
        grid->setCurrentCell(0, qMax(grid->currentColumn(), 0));
    if (savedTop >= 0)
        grid->restoreScroll(savedTop);
    if (row >= 0 && row < grid->model()->rowCount())
        grid->setCurrentCell(row, qMax(grid->currentColumn(), 0));
}

bool Receiver::replaceGroupHead(int row)
{
    // Answering No returns false with the lines untouched; callers must then leave the row alone.
    if (!LineCommands::askDeleteGroup())
        return false;
    // Turned off so that grdDataGrid_RowColChange ignores the row changes that deleting the block
    // causes. The inner braces end the bulk change before the flag is raised again.
    mbWindowReady = false;
    {
        LineGrid::BulkChange hold(grdDataGrid());
        DeleteGroupBlock(*grdDataGrid()->lineModel(), ReceiptLineColumns(), row, true);
        // The deletion walks through the lines, so the recordset is brought back to the row that
        // is to take the new item.
        grdDataGrid()->lineModel()->moveTo(row);
    }
    mbWindowReady = true;
    return true;
}

void Receiver::expandGroup(int row, const LineItem& group)
{
    LineRecordsetModel* lines = grdDataGrid()->lineModel();
    // Adding the components moves the current row again and again, and the row reaction has to
    // keep still meanwhile, as in replaceGroupHead.
    mbWindowReady = false;
    {
        LineGrid::BulkChange hold(grdDataGrid());
        ExpandGroup(*lines, ReceiptLineColumns(), row, group, ReadGroupComponents(group.key));
        // Back to the group's head after its components have been added.
        lines->moveTo(row);
    }
    mbWindowReady = true;
}

void Receiver::grdDataGrid_BeforeColUpdate(int row, int column, const QString& text, bool* cancel)
{
    // Runs before the cell's text is stored. Both refusals set cancel and return early, so the old
    // product text is noted below for accepted input alone.
    switch (CheckReceiptCell(column, text)) {
    case CellCheck::Accept: break;
    case CellCheck::Refuse:
        *cancel = true;
        lineCommands_->refusedText(row, column, text);
        return;
    case CellCheck::TooLargeName:
        *cancel = true;
        MsgBox(QString::fromLatin1(TooLargeProductName), Vb::Exclamation);
        return;
    }
    // The model still holds the old code at this moment. typedItem puts it back when the user
    // declines to replace a group.
    if (column == C::ProductCode)
        editedText_ = grdDataGrid()->lineModel()->value(row, column).toString();
}

void Receiver::typedItem(int row)
{
    LineRecordsetModel* lines = grdDataGrid()->lineModel();
    // Typing over a group's head would leave its components without one, so the whole block is
    // deleted first, if the user agrees.
    if (IsGroupHead(*lines, ReceiptLineColumns(), row) && !replaceGroupHead(row)) {
        // No: the cell shows what it held.
        lines->setValue(row, C::ProductCode, editedText_);
        // Tells grdDataGrid_AfterColEdit to skip the totals and the repositioning, since nothing
        // changed.
        restoreAfterEdit_ = false;
        return;
    }
    const QString text = TrimBlanks(lines->value(row, C::ProductCode).toString());
    // Three outcomes: a blank code fills the line as empty, a known one brings the item's values,
    // and an unknown one fills the line as unknown. The flag passed to UnknownItemFill separates
    // the first from the last.
    if (text.isEmpty()) {
        fillLine(row, UnknownItemFill(true));
    } else if (const std::optional<LineItem> item = FindTypedItem(text)) {
        fillLine(row, TypedItemFill(*item));
        // The head's own values are filled before the components are added under it.
        if (item->type == GroupHeadType)
            expandGroup(row, *item);
    } else {
        fillLine(row, UnknownItemFill(false));
    }
    // After the code the user goes on with the quantity received today.
    grdDataGrid()->setCurrentCell(row, C::ToDayReceiv);
}

void Receiver::grdDataGrid_AfterColEdit(int row, int column)
{
    LineGrid* grid = grdDataGrid();
    // Taken before the edit is worked on, because adding or deleting lines scrolls the grid.
    const int savedTop = grid->currentRowTop();
    // Raised anew for each edit; typedItem lowers it when the edit was taken back.
    restoreAfterEdit_ = true;
    try {
        if (column == C::ProductCode)
            typedItem(row);
        else if (column == C::Taxable)
            grid->lineModel()->setValue(row, column, TaxFlagOf(grid->lineModel()->value(row, column).toString()));
        if (restoreAfterEdit_)
            afterLineChange(grid->currentRow(), savedTop);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    // A cell the user changed changes the receipt: lines typed in are saved like picked ones.
    SetSaveEnabled(true);
}

void Receiver::cmdProduct_Click()
{
    LineGrid* grid = grdDataGrid();
    // The grid gets the focus back on each way out, the early return below included.
    const auto focusBack = qScopeGuard([grid] { grid->setFocus(); });
    if (grid->currentRow() < 0 || !rsD_)
        return;
    const int savedTop = grid->currentRowTop();
    try {
        const int current = grid->currentRow();
        LineRecordsetModel* lines = grid->lineModel();
        CustomerListN& p = picker(mbItemPicker);
        p.regim = QStringLiteral("Product");
        p.pbSelect = true;
        p.pbParent = QStringLiteral("Receiver");
        const QVariant key = lines->value(current, C::ProductKey);
        // The new-line row and a line without a product both pass -1, so the list opens with no
        // product preselected.
        p.pbInvKey = grid->isOnNewRow() || NzText(key).toString().isEmpty() ? -1 : ToLong(key);
        // The header's location counts while its combo is shown; when the combo is hidden, the
        // line's own location is used instead.
        p.pbLocation = !cmbWarehouse_->isHidden() ? ToLong(NzZero(headerValue(QStringLiteral("Warehouse"))))
                           : ToLong(NzZero(lines->value(current, C::Warehouse)));
        // The list opens directly under the current row, 50 twips in from the grid's left edge.
        const QRect cell = grid->visualRect(grid->model()->index(current, 0));
        const QPoint below = grid->viewport()->mapToGlobal(QPoint(0, cell.bottom() + 1));
        const QPoint left = grid->mapToGlobal(QPoint(0, 0));
        p.setTop(PixelsToTwips(below.y()));
        p.setLeft(PixelsToTwips(left.x()) + 50);
        p.Show();
        const long chosen = p.pbInvKey;
        if (chosen > 0) {
            LineGrid::BulkChange bulk(grid);
            int row = current;
            bool go = true;
            // The new-line row holds no item yet, so the question about deleting a group is asked
            // for entered lines alone.
            if (!grid->isOnNewRow() && IsGroupHead(*lines, ReceiptLineColumns(), row))
                go = replaceGroupHead(row);
            if (go) {
                if (const std::optional<ReceiptItem> item = ReceiptItemByKey(chosen)) {
                    row = lineForItem();
                    // The message does not stop the choice: the item is filled in after it is
                    // confirmed.
                    if (item->holdSales)
                        MsgBox(QStringLiteral("This Product is placed on inactivite status!"), Vb::OKOnly);
                    fillLine(row, PickedItemFill(*item));
                    // A picked group brings its components along, as a typed one does in
                    // typedItem. The head must be filled first.
                    if (item->prodType == GroupHeadType)
                        expandGroup(row, GroupLineItem(*item));
                    lines->moveTo(row);
                }
            }
        }
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    // Also runs after a cancelled choice or an error, so totals and scroll position are brought in
    // order whichever way the block above ended.
    afterLineChange(grid->currentRow(), savedTop);
    grid->show();
    grid->setFocus();
    if (grid->currentRow() >= 0)
        grid->setCurrentCell(grid->currentRow(), C::ToDayReceiv);
}

void Receiver::grdDataGrid_KeyF4()
{
    LineGrid* grid = grdDataGrid();
    const int column = grid->currentColumn();
    // F4 depends on the column: the product list in the code column, a switch of the tax flag in
    // the tax column, nothing elsewhere.
    if (column == C::ProductCode) {
        cmdProduct_Click();
    } else if (column == C::Taxable) {
        lineCommands_->toggleTax();
    }
}

void Receiver::grdDataGrid_ButtonClick(int row, int column)
{
    LineGrid* grid = grdDataGrid();
    try {
        switch (column) {
        case C::ProductCode:
        case C::Description: cmdProduct_Click(); break;
        case C::Taxable: grid->showPopupList(QStringLiteral("List1"), column, 0, grid->columnWidthTwips(column) + 200, 3); break;
        case C::WarehouseName:
            // The list opens with the line's present location; a null one is passed as 0.
            showLineList(QStringLiteral("ListWarehouse"), column, -900, 1200,
                         ToLong(NzZero(grid->lineModel()->value(row, C::Warehouse))));
            break;
        case C::CustomerName: {
            // The new-line row is no stored line, so there is nothing to write a customer into.
            if (row < 0 || row >= grid->lineCount())
                break;
            CustomerListN& p = picker(mbJobPicker);
            p.regim = QStringLiteral("Customer");
            p.pbInvKey = ToLong(NzZero(grid->lineModel()->value(row, C::Customer)));
            p.pbSelect = true;
            const QRect cell = grid->visualRect(grid->model()->index(row, 0));
            const QPoint below = grid->viewport()->mapToGlobal(QPoint(0, cell.bottom() + 1));
            p.setTop(PixelsToTwips(below.y()));
            // The picker's right edge is lined up with the window's: the window's right side in
            // twips less the picker's width.
            p.setLeft(PixelsToTwips(mapToGlobal(QPoint(width(), 0)).x()) - p.Width());
            p.Show();
            if (p.pbInvKey > 0) {
                // Key and name are stored together, so the line shows the customer whose key it
                // holds. A cancelled choice leaves both.
                grid->lineModel()->setValue(row, C::Customer, qlonglong(p.pbInvKey));
                grid->lineModel()->setValue(row, C::CustomerName, CustomerNameOf(p.pbInvKey));
                RecalcReceiptTotals();
            }
            break;
        }
        case C::Warranty: pickLineDate(row, C::Warranty); break;
        default: break;
        }
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    SetSaveEnabled(true);
}

void Receiver::List1_DblClick() { taxListChosen(C::Taxable); }

void Receiver::ListWarehouse_DblClick() { lineLocationChosen(C::Warehouse, C::WarehouseName); }

void Receiver::grdDataGrid_RowColChange()
{
    // Row changes made by loading or by group work are ignored; mbWindowReady is off during both.
    if (!mbWindowReady || !rsD_)
        return;
    LineGrid* grid = grdDataGrid();
    const int row = grid->currentRow();
    LineRecordsetModel* lines = grid->lineModel();
    // Loaded before the test for a missing row, so the hidden purchase-order boxes are refreshed
    // in that case too.
    lineBinder_->load();
    if (row < 0)
        return;
    // The new-line row is no line: the guard compares with the last line entered. It takes
    // typing as any new line does, so a foot's locks do not stay on it.
    const bool line = row < grid->lineCount();
    if (line) {
        // The code and description together tell whether the line left behind has content. The
        // position counts from 1: row 4 is kept as 5.
        mbLeftLineText = NzText(lines->value(row, C::ProductCode)).toString() + NzText(lines->value(row, C::Description)).toString();
        mbLeftLinePos = row + 1;
    }
    // A group's foot is no item of its own: its buttons disappear and four of its columns are
    // locked. These settings apply to whole columns, so they are set again for each row that
    // becomes current, or the foot's locks would stay on the next line.
    const bool foot = line && IsGroupFoot(*lines, ReceiptLineColumns(), row);
    for (int c : {C::ProductCode, C::Description, C::Taxable, C::WarehouseName, C::CustomerName})
        grid->setColumnButton(c, !foot);
    for (int c : {C::ProductCode, C::Description, C::Taxable, C::ToDayReceiv})
        grid->setColumnLocked(c, foot);
    grid->setColumnLocked(C::Extention, true);
}

// --- line commands (the shared line operations over the receipt's columns)

void Receiver::cmdAdd_Click()
{
    // Until the lines are open there is nothing to add to; this can happen when a load has failed.
    if (!rsD_)
        return;
    lineCommands_->newLine();
    SetSaveEnabled(true);
}

void Receiver::cmdInsert_Click()
{
    if (rsD_)
        lineCommands_->insertLine();
}

void Receiver::cmdDelete_Click()
{
    if (rsD_)
        lineCommands_->deleteLine();
}

void Receiver::cmdFind_Click()
{
    if (rsD_)
        lineCommands_->findLine();
}

void Receiver::CalendarButton_Click(int box) { ShowDatePicker(box); }

// --- header reactions

void Receiver::connectHeaderReactions()
{
    // Three routes: a switch goes to chkFields_Click, the group combo marks the receipt at once,
    // and another bound control is remembered and marked while changes are tracked.
    connect(binder(), &RowBinder::edited, this, [this](const QString&, QWidget* control) {
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            for (auto it = switches_.cbegin(); it != switches_.cend(); ++it)
                if (it.value() == box)
                    chkFields_Click(it.key());
            return;
        }
        if (control == cmbGroup_) {
            SetSaveEnabled(true);
            return;
        }
        // Changed at once, as typed; the total boxes recompute when left.
        if (mbTrackChanges) {
            // headerBoxLeft looks here to learn whether the box being left was really edited.
            changedBoxes_.insert(control);
            SetSaveEnabled(true);
        }
    });
    connect(binder(), &RowBinder::left, this, [this](const QString&, QWidget* control) { headerBoxLeft(control); });
    const QColor focus = BgrToColor(FocusColour);
    // Boxes 13, 17 and 18 keep their background when focused.
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        if (it.key() != 13 && it.key() != 17 && it.key() != 18)
            ColourWhileFocused(it.value(), focus);
    for (QComboBox* combo : {cmbPaymentTerms_, cmbWarehouse_, cmbGroup_})
        ColourWhileFocused(combo, focus);
    // eventFilter needs these four: the combos for what happens when they are left, the boxes for
    // their calendars.
    for (QWidget* w : {static_cast<QWidget*>(cmbPaymentTerms_), static_cast<QWidget*>(cmbWarehouse_), boxes_.value(3),
                       boxes_.value(23)})
        w->installEventFilter(this);
    // Qt emits activated for the user's choice and not when code sets the index. That is why
    // loading does not trigger these, and why cmbPaymentTerms_LostFocus calls the click method
    // itself.
    connect(cmbStatus_, &QComboBox::activated, this, [this] { cmbStatus_Click(); });
    connect(cmbPaymentTerms_, &QComboBox::activated, this, [this] { cmbPaymentTerms_Click(); });
    connect(cmbWarehouse_, &QComboBox::activated, this, [this] { cmbWarehouse_Click(); });
    connect(txtPaid_, &QLineEdit::textChanged, this, [this] { txtPaid_Change(); });
    for (QRadioButton* option : {optSimple_, optTemplate_})
        connect(option, &QRadioButton::clicked, this, [this] { SetSaveEnabled(true); });
}

void Receiver::headerBoxLeft(QWidget* control)
{
    // Trimmed before the edit test below, so a stored number with blanks around it is tidied as
    // well: " 27 " becomes "27".
    if (control == boxes_.value(1)) {
        auto* number = qobject_cast<QLineEdit*>(control);
        if (number && number->text() != number->text().trimmed())
            setHeaderValue(QStringLiteral("ReceiverNomer"), number->text().trimmed());
    }
    // The box is taken off the list as it is looked up, so passing through a box without typing
    // neither recalculates nor marks the receipt.
    if (!changedBoxes_.remove(control))
        return;
    const int index = boxes_.key(control, -1);
    // These boxes feed the totals. The work waits until the box is left, so half-typed numbers are
    // not calculated with.
    if (index == 11 || index == 14 || index == 15 || index == 16)
        RecalcReceiptTotals();
    SetSaveEnabled(true);
}

void Receiver::chkFields_Click(int index)
{
    // The binder reports edits during loading too; those must not reach the grid's columns or mark
    // the receipt.
    if (!mbTrackChanges)
        return;
    // Box 15 is open for typing just while switch 0 is checked.
    boxes_.value(15)->setEnabled(switches_.value(0)->isChecked());
    if (index == 0 || index == 1) {
        // They move the totals, which closing would otherwise drop unasked.
        RecalcReceiptTotals();
        SetSaveEnabled(true);
        return;
    }
    if (index == 2 || index == 3) {
        LineGrid* grid = grdDataGrid();
        // Switch 2 governs the serial column and switch 3 the location column.
        const int column = index == 2 ? C::Serial : C::WarehouseName;
        // Columns can be shown or hidden once the grid is set up; with fewer than 15 the switch
        // just marks the receipt.
        if (grid->model() && grid->model()->columnCount() >= 15) {
            if (switches_.value(index)->isChecked()) {
                grid->setColumnHidden(column, false);
                // A column shown again needs its width and caption, so the whole layout is
                // applied; hiding needs none of that.
                SetGridLayout();
            } else {
                grid->setColumnHidden(column, true);
            }
        }
        if (index == 3)
            showLineLocations();
    }
    SetSaveEnabled(true);
}

void Receiver::statusColour()
{
    // A null status counts as 0. Code 2 gives light green, 3 and 4 light red, and another code
    // goes back to the plain tooltip colour, so no earlier colour is left behind.
    const long code = ToLong(NzZero(headerValue(QStringLiteral("Status"))));
    QColor colour = QApplication::palette().color(QPalette::ToolTipBase);
    if (code == 2)
        colour = BgrToColor(0xC0FFC0);
    else if (code == 3 || code == 4)
        colour = BgrToColor(0xC0C0FF);
    PaintComboBackground(cmbStatus_, colour);
}

void Receiver::cmbStatus_Click()
{
    if (cmbStatus_->currentIndex() < 0)
        return;
    // Stored before the colour is set, because statusColour reads the code from the header.
    setHeaderValue(QStringLiteral("Status"), cmbStatus_->currentData());
    statusColour();
    SetSaveEnabled(true);
}

void Receiver::cmbPaymentTerms_Click()
{
    if (!mbWindowReady)
        return;
    try {
        QVariant key = keyOf(headerValue(QStringLiteral("TermsKey")));
        // The typed text goes in next to the present key, and the key to store comes back. If this
        // throws, the header keeps its old term.
        const long chosen = PaymentTermsComboClick(cmbPaymentTerms_, key, typedTerm_);
        setHeaderValue(QStringLiteral("TermsKey"), qlonglong(chosen));
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    // Used up by this click: left in place, it would be applied again at the next choice from the
    // list.
    typedTerm_.clear();
    SetSaveEnabled(true);
}

void Receiver::cmbPaymentTerms_LostFocus()
{
    const QString text = cmbPaymentTerms_->currentText();
    // Nothing is done while the window loads, for a blank text, or when the text still equals the
    // selected entry, so merely passing through the combo changes nothing.
    if (!mbWindowReady || text.trimmed().isEmpty() || !TypedOverSelection(cmbPaymentTerms_))
        return;
    // A typed text equal to an entry (letter case aside) is that entry's click.
    const int listed = MatchTypedEntry(cmbPaymentTerms_);
    if (listed >= 0) {
        cmbPaymentTerms_->setCurrentIndex(listed);
    } else {
        // An unknown term is handed on through typedTerm_, with the first entry selected. Setting
        // the index does not emit activated, so the click method is called below for both cases.
        typedTerm_ = text.trimmed();
        cmbPaymentTerms_->setCurrentIndex(0);
    }
    cmbPaymentTerms_Click();
}

void Receiver::cmbWarehouse_Click() { locationComboClicked(cmbWarehouse_, QStringLiteral("Warehouse")); }

void Receiver::cmbWarehouse_LostFocus() { locationComboLeft(cmbWarehouse_, QStringLiteral("Warehouse")); }

void Receiver::txtPaid_Change()
{
    const QString text = txtPaid_->text().trimmed();
    // Empty text, text that is no number and "0.00" all count as unpaid; "150.00" counts as paid,
    // which disables the vendor's button and number box.
    const bool paid = !text.isEmpty() && ParseNumber(text).value_or(0) != 0;
    if (auto* vendor = findChild<QPushButton*>(QStringLiteral("cmdVendor")))
        vendor->setEnabled(!paid);
    txtVendorNomer_->setEnabled(!paid);
    if (paid)
        statusLine()->setStext(QStringLiteral("This Receiving List was already paid"));
}

void Receiver::ShowDatePicker(int box)
{
    auto* edit = qobject_cast<QLineEdit*>(boxes_.value(box));
    if (!edit || !rs_ || !rs_->isOpen())
        return;
    // The column comes from the box's binding and not from its number, so a box that is unbound or
    // bound to a column of another type than date opens no calendar.
    const QString field = binder()->fieldOf(edit);
    const int at = field.isEmpty() ? -1 : rs_->fieldIndex(field);
    if (at < 0 || rs_->field(at).type != FieldType::Date)
        return;
    try {
        const std::optional<QDate> picked = PickDateFor(edit);
        if (!picked)
            return;
        // Stored with the time midnight, so the column holds a plain day.
        setHeaderValue(field, QDateTime(*picked, QTime(0, 0)));
        if (mbTrackChanges)
            SetSaveEnabled(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

// --- save

void Receiver::cmdSave_Click()
{
    // A window whose load failed has no complete receipt to write.
    if (!rs_ || !rsD_ || loadFailed())
        return;
    // Checked again here: the rights may have changed since the window opened.
    if (!CheckAreaRight(pbRegim, openedNew_ ? RightAction::Create : RightAction::Change))
        return;
    Connection& db = SharedDb();
    LineGrid* grid = grdDataGrid();
    if (grid->isEditing())
        grid->setFocus(); // the open cell editor stores its text
    ReceiptSave save(db);
    QStringList margins;
    try {
        const QString number = NzText(headerValue(QStringLiteral("ReceiverNomer"))).toString();
        // True while a new receipt still carries the proposed number: with 105 proposed, 105 gives
        // true and 106 false. The check and the write both get this, so they can treat a proposal
        // differently from the user's own choice.
        const bool untouched = pbNew && number == proposedNumber_;
        QList<SaveNumericBox> numeric;
        for (const ReceiptHeaderBox& b : ReceiptHeaderBoxes()) {
            auto* e = qobject_cast<QLineEdit*>(boxes_.value(b.index));
            // Every box of the window's table but the key: a range would leave out those added later.
            if (!e || b.index < 1)
                continue;
            numeric << saveCheckBox(b.index, QString::fromLatin1(b.column), e->text());
        }
        // The boxes are checked in the order of their numbers, whatever order the table lists them
        // in.
        std::sort(numeric.begin(), numeric.end(),
                  [](const SaveNumericBox& a, const SaveNumericBox& b) { return a.index < b.index; });
        // A new receipt is checked and written with key 0, and a key of 0 or less is treated as
        // new in both calls below.
        const long key = pbNew ? 0 : pbReceiverKey;
        // A refusal is shown at the box it concerns and ends the save before anything is written;
        // the user's entries stay.
        if (const auto refusal = save.check(number, pbNew || key <= 0, key, untouched, numeric)) {
            showSaveRefusal(*refusal, boxes_.value(refusal->box));
            return;
        }
        {
            // The block ends the bulk change before the question about payments can appear.
            LineGrid::BulkChange hold(grid);
            AddMissingItems(*rsD_, QStringLiteral("YourCost"), QStringLiteral("Costs"), db);
        }
        ReceiptSaveRequest request;
        // The user is asked just when the purchase order has payments; otherwise movePayments
        // keeps its initial value. No is the default button, so a careless Enter moves nothing.
        if (const auto payments =
                save.orderPayments(headerValue(QStringLiteral("POrdKey")), headerValue(QStringLiteral("POrdNomer"))))
            request.movePayments = MsgBox(ReceiptSave::paymentsQuestion(*payments, number.trimmed()),
                                          Vb::YesNo | Vb::Question | Vb::DefaultButton2, QStringLiteral("Edit Payment  "),
                                          1000)
                                   == Vb::Yes;
        request.header = rs_.get();
        request.lines = rsD_.get();
        request.isNew = pbNew || key <= 0;
        request.key = key;
        // The number from the last load and not the one in the box, since the user may have
        // changed it meanwhile.
        request.loadedNumber = pbReceiverNomer;
        request.untouchedNumber = untouched;
        request.userKey = CurrentUserKey;
        // Declared after the question, so the wait pointer covers the writing alone and goes away
        // when the block is left.
        WaitPointer wait;
        const ReceiptSaveResult result = save.write(request);
        // A refused write leaves recordsets and window as they are, without a reload, so the user
        // can correct the receipt and save again.
        if (!result.saved) {
            reportUnsaved(result.refusal, db);
            return;
        }
        // Key and number must be taken over before Form_Load below, which finds the receipt and
        // its lines by them.
        pbReceiverKey = result.key;
        pbReceiverNomer = result.number;
        margins = result.marginItems;
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
        return;
    }
    markSaved();
    // The stored receipt is read again, so the window shows what the database holds and the
    // batches start empty.
    Form_Load();
    WalkHeaderFocus(true);
    SetSaveEnabled(false);
    // Shown last, when the receipt is saved and reloaded. The list was declared outside the try
    // block so that it is still there.
    if (!margins.isEmpty())
        MsgBox(MarginItemsMessage(margins), Vb::Information);
}

// --- output

void Receiver::cmdPrint_Click()
{
    printChosenTemplate(pbReceiverKey, {NzText(headerValue(QStringLiteral("ReceiverNomer"))).toString()});
}

void Receiver::cmdPreview_Click()
{
    try {
        // A receipt without a vendor has no preview; the command ends silently.
        if (ToLong(NzZero(headerValue(QStringLiteral("Vendor")))) == 0)
            return;
        const int line = currentLine();
        // Nothing is shown while the template option is off; the current line is returned to in
        // both cases.
        if (optTemplate_->isChecked())
            previewStoredDocument(pbRegim, pbReceiverKey, 0); // the receipt's own template, else the kind's first
        returnToLine(line);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void Receiver::cmdEmail_Click()
{
    try {
        emailStoredDocument(pbRegim, pbReceiverKey, {NzText(headerValue(QStringLiteral("ReceiverNomer"))).toString()});
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void Receiver::cmdTemplate_Click()
{
    try {
        if (!designChosenTemplate())
            return;
        // Designing a template can close the recordsets. While both are still open the receipt is
        // kept as it is, unsaved entries included.
        if (rs_ && rs_->isOpen() && rsD_ && rsD_->isOpen())
            return;
        // The record sets were closed meanwhile: the stored receipt again, unchanged.
        releaseRecordsets();
        // With the flag still set, the load would start another empty receipt instead of reading
        // the stored one.
        pbNew = false;
        mbTrackChanges = false;
        Form_Load();
        mbTrackChanges = true;
        SetSaveEnabled(false);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void Receiver::mnuPageOptions_Click()
{
    // Each step goes on when the one before failed.
    try {
        SaveFormSettings();
    } catch (const std::exception&) {
    }
    try {
        OpenRequest request;
        request.kind = OpenerKind::PrintOptions;
        request.presets.insert(QString::fromLatin1(Preset::DocumentKind), pbRegim);
        // Cancel leaves the receipt as it was.
        if (!OpenWindow(request).saved)
            return;
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
        return;
    }
    try {
        // Captions come first because SetGridLayout takes the headings from the labels.
        LoadLabelCaptions();
        if (QLabel* list = lblLabels(6))
            list->setText(QStringLiteral("Receiving List"));
        SetGridLayout();
        LoadTaxDefaults();
        boxes_.value(15)->setEnabled(switches_.value(0)->isChecked());
        // Follows the layout, so that switch 2 has the last word on whether the serial column
        // shows.
        grdDataGrid()->setColumnHidden(C::Serial, !switches_.value(2)->isChecked());
        SetSaveEnabled(true);
        // The new tax defaults change the figures, so the totals are worked out last.
        RecalcReceiptTotals();
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

// --- the openers

OpenResult OpenReceiver(const OpenRequest& request)
{
    Receiver window(MainForm);
    window.pbRegim = QStringLiteral("Receiver");
    // A new receipt has no key yet. These fields are set before Show, since loading reads the key
    // and the flag for a new receipt.
    window.pbReceiverKey = request.isNew ? -1 : request.key;
    window.pbNew = request.isNew;
    window.pbNeedSave = false;
    window.pbVendor = -1;
    window.pbReceiverNomer = request.preset(Preset::Number).toString();
    OpenResult result;
    // When the window could not be shown the caller gets an untouched result.
    if (!window.Show())
        return result;
    // Cleared above and read back here; the key and number are the window's latest, so a receipt
    // saved for the first time returns its new ones.
    result.saved = window.pbNeedSave;
    result.key = window.pbReceiverKey;
    result.name = window.pbReceiverNomer;
    return result;
}

OpenResult OpenReceiptOutput(const OpenRequest& request)
{
    Receiver window(MainForm);
    window.pbRegim = QStringLiteral("Receiver");
    window.pbReceiverKey = request.key;
    window.pbNew = false;
    window.pbNeedSave = false;
    window.pbVendor = -1;
    // Loads the receipt without calling Show, because the output commands need its header and
    // options. A missing key or a failed load ends with an empty result.
    if (request.key <= 0 || !window.Form_Load())
        return {};
    if (request.preset(Preset::Print).toBool())
        window.cmdPrint_Click();
    else
        window.cmdPreview_Click();
    // Nothing was edited, so the result is empty after a successful output too.
    return {};
}
