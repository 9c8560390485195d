/*
 * Edits one row of the table Product in a modal window whose layout follows the item type.
 * buildControls creates the controls and binds most of them to columns; Form_Load opens the row as
 * a batch recordset, fills the combos and lays the window out. Edits gather in that recordset and
 * in the one behind the component grid, and they enable OK, which checks them and writes item,
 * picture and components in one transaction. Cancel, Esc and a finished save leave through
 * closeEvent and Form_Unload, which drops what was not sent. OpenItemEditor runs these steps for
 * the openers registry.
 */
#include "produdet.h"

#include "core/ui/formtools.h"
#include "core/ui/wholetexts.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/indexedimage.h"
#include "core/base/inifile.h"
#include "core/base/numberformat.h"
#include "core/base/programfolder.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/lookups.h"
#include "core/settings.h"
#include "core/shareddb.h"
#include "core/ui/combos.h"
#include "core/ui/commondlg.h"
#include "core/ui/fixedchoices.h"
#include "core/ui/linegrid.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/picturefield.h"
#include "core/ui/questions.h"
#include "core/ui/rowbinder.h"
#include "core/ui/startup.h"
#include "core/ui/statusline.h"
#include "core/ui/windowplacement.h"
#include "core/userrights.h"
#include "database/ui/commandsteps.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/filter.h"
#include "lists/ui/listgrid.h"
#include "masters/chainreaches.h"
#include "masters/itemcomponents.h"
#include "masters/itemlayout.h"
#include "masters/itemlists.h"
#include "masters/itempicture.h"
#include "masters/itemprices.h"
#include "masters/itemrules.h"
#include "masters/itemstock.h"
#include "masters/ui/frmproductimage.h"
#include "masters/ui/labelcommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <functional>

namespace {

// The design's window: its inner width, and what its title bar and borders take of a height.
constexpr int WindowWidth = 9640;
// Layout heights are those of the whole window, so this is taken off wherever an inner height is
// set.
constexpr int WindowChrome = 420;
// The least height of the status line; statusHeight() gives more when the font needs it.
constexpr int StatusHeight = 300;

// The window's place (its size is the layout's).
PlacementKeys placementKeys() { return {QStringLiteral("ProductDet"), QString(), QString()}; }

int px(double twips) { return TwipsToPixels(twips); }

void place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(px(left), px(top), px(width), px(height)); }

void place(QWidget* w, const TwipsRect& r) { place(w, r.left, r.top, r.width, r.height); }

QFrame* frame(QWidget* parent, const char* name, const TwipsRect& r)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    place(f, r);
    return f;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, int left, int top, int width = 1100)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    place(l, left, top, width, 260);
    return l;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    place(e, left, top, width, 300);
    return e;
}

QComboBox* combo(QWidget* parent, const char* name, int left, int top, int width, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    // Enter in the edit box must not add the typed text to the entries.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    place(c, left, top, width, 300);
    return c;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, int left, int top, int width)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    place(c, left, top, width, 260);
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height = 300)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in a box would
    // then press one of them.
    b->setAutoDefault(false);
    place(b, left, top, width, height);
    return b;
}

QPlainTextEdit* memo(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setTabChangesFocus(true);
    place(t, left, top, width, height);
    return t;
}

// Selects a lookup combo's entry by key; no key (0) shows no entry rather than "<Add new>".
void selectKey(QComboBox* c, const QVariant& value)
{
    // Both tests are needed. A key of 0 that lands on entry 0 clears the choice, while entry 0
    // with a key above 0 stays selected, as can happen in the vendor combo, whose first entry is
    // already a vendor.
    QVariant key = value;
    if (SelectComboByKey(c, key) <= 0 && ToLong(key) <= 0)
        c->setCurrentIndex(-1);
}

// The number boxes the save checks, in the order it checks them.
struct NumberBox {
    const char* caption;
    // The column, by which the save finds the box and puts the focus back. The caption cannot
    // serve for that: two boxes are both called "Percentage".
    const char* field;
};
const NumberBox NumberBoxes[] = {
    {"Cost:", "YourCost"},         {"Vendors Price:", "ListPrice"}, {"Sales Price:", "SalesPrice"},
    {"Percentage", "PercentList"}, {"Percentage", "PercentSales"},  {"Weight", "Weight"},
    {"Minimum", "MinQuantity"},    {"Maximum ", "MaxQuantity"},     {"Target Qty", "TargetQuantity"},
};

} // namespace

ProduDet::ProduDet(QWidget* parent) : QDialog(parent)
{
    setObjectName("ProduDet");
    setWindowTitle("Item");
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    binder_ = new RowBinder(this);
    buildControls();
    // A starting size only: applyLayout sets the final one once the item's type is known.
    setFixedSize(px(WindowWidth), px(FullLayoutHeight - WindowChrome));
    layoutHeight_ = FullLayoutHeight;
}

ProduDet::~ProduDet()
{
    StopFilteringEvents(this);
    // The grids and the binder read recordsets that go before they do (closing the window
    // moves the focus out of bound boxes afterwards).
    if (binder_)
        binder_->release();
    DataGrid1->setRecordset(nullptr);
    DataGrid2->setRecordset(nullptr, {});
    // True for a window that never got a close event, for instance when Form_Load failed after
    // opening the row. A closed window has done this in Form_Unload.
    if (!unloaded_ && rs_ && rs_->isOpen()) {
        rs_->cancelBatch();
        rs_->close();
    }
}

// Creates each control once, at its design place in twips, with the children of a frame placed
// relative to that frame. What a type does not use is hidden later by applyLayout, not left out
// here. Bindings, the boxes_ map and the connections come last because they need the finished
// controls.
void ProduDet::buildControls()
{
    const ItemFrames& f = ItemFrameDesign();

    // Upper frame: names, parent, descriptions, payment method.
    Frame1 = frame(this, "Frame1", f.upper);
    label(Frame1, "lblProductName", "Item Code", 120, 240, 1000);
    txtProductName = lineEdit(Frame1, "txtProductName", 1140, 200, 2700);
    chkSublevel = checkBox(Frame1, "chkSublevel", "Subitem of", 3960, 220, 1150);
    txtParent = lineEdit(Frame1, "txtParent", 5120, 200, 1900);
    // The text is for display: the parent is kept as a key in the column Parent and chosen through
    // the button beside it.
    txtParent->setReadOnly(true);
    cmdParent = button(Frame1, "cmdParent", "...", 7040, 200, 360);
    lblInvDescription = label(Frame1, "lblInvDescription", "Invoice Description", 120, 600, 3300);
    txtInvDescription = memo(Frame1, "txtInvDescription", 120, 860, 3540, 1300);
    lblPODescription = label(Frame1, "lblPODescription", "Receiving  Description:", 3780, 600, 3300);
    txtPODescription = memo(Frame1, "txtPODescription", 3780, 860, 3600, 1300);
    // Takes the same place as the receiving description; two flags of the layout decide what is
    // shown there.
    lblPaymentMethod = label(Frame1, "lblPaymentMethod", "Payment Method", 3780, 600, 3300);
    cmbPaymentMethod = combo(Frame1, "cmbPaymentMethod", 3780, 860, 3600, false);

    // Outside the frames: commands, inactive, tax code, picture, comments.
    cmdOK = button(this, "cmdOK", "&OK", 7680, 120, 1860, 380);
    auto* cmdCancel = button(this, "cmdCancel", "&Cancel", 7680, 560, 1860, 380);
    auto* cmdHelp = button(this, "cmdHelp", "&Help", 7680, 1000, 1860, 380);
    chkHoldSales = checkBox(this, "chkHoldSales", "Inactive", 7680, 1460, 1860);
    lblTaxCode = label(this, "lblTaxCode", "Tax Code:", 7680, 1760, 1860);
    cmbTaxCode = combo(this, "cmbTaxCode", 7680, 2000, 1860, false);
    // The picture keeps its size and shows the top left of a larger one.
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Its buttons end above the components frame of a group.
    place(Picture1, 7680, 2340, 1860, 1140);
    // A QLabel has no signal for a double-click, so eventFilter catches it and opens the enlarged
    // picture.
    Picture1->installEventFilter(this);
    auto* cmdImage = button(this, "cmdImage", "&Image", 7680, 3520, 900);
    auto* cmdIncrease = button(this, "cmdIncrease", "+", 8640, 3520, 900);
    QLabel* lblComments = label(this, "lblComments", "Comments:", 60, 5940, 1500);
    auto* txtComments = memo(this, "txtComments", 60, 6140, 9480, 320);
    // The controls that applyLayout hides when a short layout would cut them off.
    lowerPart_ = {Picture1, cmdImage, cmdIncrease, lblComments, txtComments};
    // Never shown: the label template, the item types, the label commands.
    cmbTemplate = combo(this, "cmbTemplate", 0, 0, 1000, false);
    iType = combo(this, "iType", 0, 0, 1000, false);
    button(this, "cmdPrint", "&Print", 0, 0, 1000);
    button(this, "cmdTemplate", "Label Template", 0, 0, 1000);
    // Hidden but in use: loadRow fills both combos and can take the row's default label template
    // from cmbTemplate.
    for (const char* hidden : {"cmbTemplate", "iType", "cmdPrint", "cmdTemplate"})
        findChild<QWidget*>(hidden)->hide();

    // Price frame.
    Frame2 = frame(this, "Frame2", f.price);
    cmdOnLocations = button(Frame2, "cmdOnLocations", "On Hand", 120, 160, 1000);
    lblOnhand = label(Frame2, "lblOnhand", "0", 1240, 200, 1300);
    lblOnhand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(Frame2, "lblPriceMethod", "Price Method:", 2700, 180, 2000);
    label(Frame2, "lblPercentage", "Percentage", 4900, 180, 1100);
    label(Frame2, "lblYourCost", "Cost:", 120, 520);
    auto* txtYourCost = lineEdit(Frame2, "txtYourCost", 1240, 480, 1300);
    label(Frame2, "lblListPrice", "Vendors Price:", 120, 860);
    auto* txtListPrice = lineEdit(Frame2, "txtListPrice", 1240, 820, 1300);
    // The price methods are the Calculate command's choices: nothing else can be typed.
    cmbMethodList = combo(Frame2, "cmbMethodList", 2700, 820, 2100, false);
    SetFixedChoices(cmbMethodList);
    auto* txtPercentList = lineEdit(Frame2, "txtPercentList", 4900, 820, 1000);
    label(Frame2, "lblSalesPrice", "Sales Price:", 120, 1200);
    auto* txtSalesPrice = lineEdit(Frame2, "txtSalesPrice", 1240, 1160, 1300);
    cmbMethodSales = combo(Frame2, "cmbMethodSales", 2700, 1160, 2100, false);
    SetFixedChoices(cmbMethodSales);
    auto* txtPercentSales = lineEdit(Frame2, "txtPercentSales", 4900, 1160, 1000);
    auto* calculate = button(Frame2, "Command1", "&Calculate", 6020, 480, 1380);
    auto* chkTaxInv = checkBox(Frame2, "chkTaxInv", "Tax Invoice", 6020, 860, 1400);
    auto* chkTaxPO = checkBox(Frame2, "chkTaxPO", "Tax Receiving", 6020, 1180, 1400);

    // Stock frame.
    Frame4 = frame(this, "Frame4", f.stock);
    label(Frame4, "lblProductCode", "Bar code", 120, 180);
    auto* txtProductCode = lineEdit(Frame4, "txtProductCode", 1240, 140, 3240);
    label(Frame4, "lblPrefVendor", "Pref Vendor", 120, 490);
    cmbPrefVendorKey = combo(Frame4, "cmbPrefVendorKey", 1240, 450, 3240, false);
    label(Frame4, "lblKeyCode", "Category", 120, 800);
    cmbKeyCode = combo(Frame4, "cmbKeyCode", 1240, 760, 3240, true);
    auto* chkNonStock = checkBox(Frame4, "chkNonStock", "Non-stock", 120, 1090, 1800);
    auto* chkNonDepleting = checkBox(Frame4, "chkNonDepleting", "Non-deplting", 2200, 1090, 1800);
    label(Frame4, "lblMinQuantity", "Minimum", 120, 1420, 1000);
    auto* txtMinQuantity = lineEdit(Frame4, "txtMinQuantity", 1240, 1380, 1000);
    label(Frame4, "lblMaxQuantity", "Maximum ", 2340, 1420, 900);
    auto* txtMaxQuantity = lineEdit(Frame4, "txtMaxQuantity", 3300, 1380, 1180);
    label(Frame4, "lblTargetQuantity", "Target Qty", 120, 1720, 1000);
    auto* txtTargetQuantity = lineEdit(Frame4, "txtTargetQuantity", 1240, 1680, 1000);
    label(Frame4, "lblWeight", "Weight", 2340, 1720, 900);
    auto* txtWeight = lineEdit(Frame4, "txtWeight", 3300, 1680, 1180);

    // Extra fields frame: the columns named otherwise than what they hold.
    FrameDop = frame(this, "FrameDop", f.extra);
    // Captions and columns differ in this frame: Adjust holds the size, StorageLoc the color,
    // BarCode the manufacturer and Serial the model. The item's bar code itself is in ProductCode,
    // in the stock frame.
    label(FrameDop, "lblAdjust", "Size", 120, 180, 1000);
    auto* txtAdjust = lineEdit(FrameDop, "txtAdjust", 1140, 140, 1640);
    label(FrameDop, "lblStorageLoc", "Color", 120, 520, 1000);
    auto* txtStorageLoc = lineEdit(FrameDop, "txtStorageLoc", 1140, 480, 1640);
    label(FrameDop, "lblBarCode", "Manufacturer", 120, 860, 1000);
    auto* txtBarCode = lineEdit(FrameDop, "txtBarCode", 1140, 820, 1640);
    label(FrameDop, "lblSerial", "Model", 120, 1200, 1000);
    auto* txtSerial = lineEdit(FrameDop, "txtSerial", 1140, 1160, 1640);

    // Tax frame (types 8 and 10).
    FrameTax = frame(this, "FrameTax", f.tax);
    lblRate = label(FrameTax, "lblRate", "Tax Rate %", 120, 180, 1100);
    txtRate = lineEdit(FrameTax, "txtRate", 1240, 140, 1100);
    lblTaxAgency = label(FrameTax, "lblTaxAgency", "Tax Agency", 2500, 180, 1100);
    txtTaxAgency = lineEdit(FrameTax, "txtTaxAgency", 3640, 140, 2900);
    txtTaxAgency->setReadOnly(true);
    cmdVendor = button(FrameTax, "cmdVendor", "...", 6580, 140, 360);
    lblDiscountNote = label(FrameTax, "lblDiscountNote", "Discount is applied before sales tax", 120, 470, 5000);
    FrameTax->hide();

    // Components frame (groups, assemblies, sales-tax groups).
    Frame3 = frame(this, "Frame3", f.components);
    auto* chkPrintItemsGroup = checkBox(Frame3, "chkPrintItemsGroup", " Print items in group", 120, 120, 3000);
    label(Frame3, "lblComponents", "Components", 120, 420, 3000);
    DataGrid1 = new LineGrid(Frame3);
    DataGrid1->setObjectName("DataGrid1");
    place(DataGrid1, 120, 660, 4660, 1300);
    DataGrid1->setBoldHeadings(true);
    // As wide as its columns at every font, its frame and the window growing with it.
    SetShowsItsColumns(DataGrid1);
    // A group's or an assembly's components read together, at every font.
    SetShowsRows(DataGrid1, 4);
    DataGrid1->installEventFilter(this);
    Frame3->hide();

    // The quantities per location, shown under "On Hand" on demand.
    DataGrid2 = new ListGrid(this);
    DataGrid2->setObjectName("DataGrid2");
    DataGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid2->installEventFilter(this);
    DataGrid2->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    // Milliseconds. They give a click on "On Hand" time to reach cmdOnLocations_Click while the
    // grid is still visible; hidden at once, the grid would be opened again by the click meant to
    // close it.
    Timer1->setInterval(200);

    statusBar1_ = new StatusLine(this);
    statusBar1_->setObjectName("StatusBar1");
    binder_->setStatusLine(statusBar1_);

    // Bindings; the formats and maximum lengths come with load().
    binder_->bind(txtProductName, "ProductName");
    binder_->bind(txtInvDescription, "InvDescription");
    binder_->bind(txtPODescription, "PODescription");
    binder_->bind(chkHoldSales, "HoldSales");
    binder_->bind(txtYourCost, "YourCost", PriceFormat);
    binder_->bind(txtListPrice, "ListPrice", PriceFormat);
    binder_->bind(txtSalesPrice, "SalesPrice", PriceFormat);
    binder_->bind(cmbMethodList, "MethodList");
    binder_->bind(cmbMethodSales, "MethodSales");
    binder_->bind(txtPercentList, "PercentList");
    binder_->bind(txtPercentSales, "PercentSales");
    binder_->bind(chkTaxInv, "TaxInv");
    binder_->bind(chkTaxPO, "TaxPO");
    binder_->bind(txtProductCode, "ProductCode");
    binder_->bind(cmbKeyCode, "KeyCode");
    binder_->bind(chkNonStock, "NonStock");
    binder_->bind(chkNonDepleting, "NonDepleting");
    binder_->bind(txtMinQuantity, "MinQuantity");
    binder_->bind(txtMaxQuantity, "MaxQuantity");
    binder_->bind(txtTargetQuantity, "TargetQuantity");
    binder_->bind(txtWeight, "Weight");
    binder_->bind(txtAdjust, "Adjust");
    binder_->bind(txtStorageLoc, "StorageLoc");
    binder_->bind(txtBarCode, "BarCode");
    binder_->bind(txtSerial, "Serial");
    binder_->bind(txtComments, "Comments");
    // The second control on SalesPrice: a tax item or a discount keeps its rate in the column
    // where other types keep the price.
    binder_->bind(txtRate, "SalesPrice");
    binder_->bind(chkPrintItemsGroup, "PrintItemsGroup");
    // boxes_ is keyed by the column in lower case and boxOf answers one control for it. SalesPrice
    // has two, txtSalesPrice and txtRate, so cmdOK_Click chooses between them itself.
    for (QWidget* w : findChildren<QWidget*>())
        if (!binder_->fieldOf(w).isEmpty())
            boxes_.insert(binder_->fieldOf(w).toLower(), w);
    boxes_.insert("parent", txtParent);
    for (QWidget* w : boxes_)
        if (!qobject_cast<QCheckBox*>(w))
            ColourWhileFocused(w);
    for (QComboBox* c : {cmbTaxCode, cmbPaymentMethod, cmbPrefVendorKey})
        ColourWhileFocused(c);

    connect(binder_, &RowBinder::edited, this, [this] {
        // While the row is being loaded, changes of the controls are not edits by the user and
        // must not enable OK.
        if (loaded_)
            setChanged(true);
    });
    // A field combo left empty holds a single blank. A stored value the combo does not offer (an
    // earlier version let any text be typed) shows as no choice and stays until one is chosen.
    connect(binder_, &RowBinder::left, this, [this](const QString& field, QWidget* control) {
        auto* c = qobject_cast<QComboBox*>(control);
        if (c && c->currentText().isEmpty() && NzText(binder_->value(field)).toString().trimmed().isEmpty())
            binder_->setValue(field, QStringLiteral(" "));
    });
    connect(cmdOK, &QPushButton::clicked, this, &ProduDet::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ProduDet::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &ProduDet::cmdHelp_Click);
    connect(cmdParent, &QPushButton::clicked, this, &ProduDet::cmdParent_Click);
    connect(cmdVendor, &QPushButton::clicked, this, &ProduDet::cmdVendor_Click);
    connect(calculate, &QPushButton::clicked, this, &ProduDet::Command1_Click);
    connect(chkSublevel, &QCheckBox::clicked, this, &ProduDet::chkSublevel_Click);
    connect(cmdOnLocations, &QPushButton::clicked, this, &ProduDet::cmdOnLocations_Click);
    connect(Timer1, &QTimer::timeout, this, &ProduDet::Timer1_Timer);
    connect(cmdImage, &QPushButton::clicked, this, &ProduDet::cmdImage_Click);
    connect(cmdIncrease, &QPushButton::clicked, this, &ProduDet::cmdIncrease_Click);
    connect(DataGrid1, &LineGrid::buttonClick, this, &ProduDet::DataGrid1_ButtonClick);
    // A new row gets a quantity of 1, as a pick gives.
    connect(DataGrid1, &LineGrid::addNew, this, [this] {
        const int row = DataGrid1->addLine();
        if (row < 0)
            return;
        // Component 0 means that no item is linked yet. ProductGroup gets this item's key, which
        // is still -1 while the item is new.
        DataGrid1->lineModel()->setValue(row, ComponentField::Component, 0);
        DataGrid1->lineModel()->setValue(row, ComponentField::Quantity, 1.0);
        DataGrid1->lineModel()->setValue(row, ComponentField::ProductGroup, qlonglong(pbInvKey));
    });
    // A quantity must be a number; the cell keeps its value otherwise, and the status line
    // tells what was not taken.
    connect(DataGrid1, &LineGrid::beforeColUpdate, this, [this](int row, int column, const QString& text, bool* cancel) {
        if (column == ComponentField::Quantity && !ParseNumber(text)) {
            QApplication::beep();
            *cancel = true;
            componentTold_ = DataGrid1->numberRefusal(row, column, text);
            statusBar1_->setStext(componentTold_);
        }
    });
    connect(DataGrid1, &LineGrid::afterColEdit, this, [this](int row, int column) {
        // Clears only the message that the refused quantity put there; a text that has replaced it
        // since stays.
        if (!componentTold_.isEmpty() && statusBar1_->Stext() == componentTold_)
            statusBar1_->setStext(QString());
        componentTold_.clear();
        // A typed name is the item of that name: the save looks it up (and offers to add it).
        if (column == ComponentField::FullName) {
            DataGrid1->lineModel()->setValue(row, ComponentField::Component, 0);
            DataGrid1->lineModel()->setValue(row, ComponentField::ProductCode, QString());
        }
        setChanged(true);
    });
    // Tax code and payment method: the lookup's click routine handles "<Add new>" and the line.
    auto lookupCombo = [this](QComboBox* c, const QString& field,
                              std::function<long(QComboBox*, QVariant&)> click) {
        connect(c, &QComboBox::activated, this, [this, c, field, click] {
            // activated comes from the user's choice, not from setCurrentIndex. The captures are
            // copies because the parameters of lookupCombo are gone by the time the signal
            // arrives.
            if (!loaded_)
                return;
            try {
                // The click routine gets the key stored so far and answers the key to keep. That
                // key is stored and selected anew, since the entry clicked may have been "<Add
                // new>" or the line, which are no rows.
                QVariant key = binder_->value(field);
                const long k = click(c, key);
                binder_->setValue(field, qlonglong(k));
                selectKey(c, qlonglong(k));
                setChanged(true);
            } catch (const AppError& e) {
                ShowErrorBox(e.description());
            }
        });
    };
    lookupCombo(cmbTaxCode, "TaxCode", [](QComboBox* c, QVariant& key) { return TaxCodeComboClick(c, key); });
    lookupCombo(cmbPaymentMethod, "PaymentMethod",
                [](QComboBox* c, QVariant& key) { return PaymentMethodComboClick(c, key, QString()); });
    connect(cmbPrefVendorKey, &QComboBox::activated, this, [this](int index) {
        if (!loaded_)
            return;
        // This combo holds vendors only, so the entry's data is the key as it stands; no choice is
        // stored as 0.
        binder_->setValue("PrefVendorKey", index >= 0 ? qlonglong(ToLong(cmbPrefVendorKey->itemData(index))) : 0LL);
        setChanged(true);
    });
}

// An opener's Top and Left place the frame; the inner area is set, so that the window keeps its
// place when it grows as it shows.
void ProduDet::setTop(double twips)
{
    setGeometry(QRect(QPoint(geometry().x(), px(twips) + EstimatedFrame().top()), size()));
}
void ProduDet::setLeft(double twips)
{
    setGeometry(QRect(QPoint(px(twips) + EstimatedFrame().left(), geometry().y()), size()));
}

// The enabled state of OK is the window's record of unsaved changes: closeEvent reads it to decide
// whether to ask before closing.
void ProduDet::setChanged(bool changed) { cmdOK->setEnabled(changed); }

void ProduDet::reportFailure(const QString& text) { ReportFailure(text); }

// Must succeed before exec(). On a failure it has shown the error and answers false, and the
// destructor then closes what was opened. The public members that tell which item to open have to
// be set before.
bool ProduDet::Form_Load()
{
    loaded_ = false;
    try {
        // 1. The saved place.
        RestoreWindowPlacement(this, placementKeys(), QRectF(2000, 2000, 0, 0));
        loadRow();
        // 16, 17. The type lays the window out; loading ends with nothing changed.
        loaded_ = true;
        // type_ does more than choose the layout: through keepsComponents it decides whether
        // components are checked and saved, and cmdOK_Click writes it to the row.
        type_ = ItemTypeOnOpening(pbNew, pbType, ToLong(binder_->value("ProdType")));
        selectKey(iType, qlonglong(type_));
        applyLayout(ItemLayoutFor(type_));
    } catch (const AppError& e) {
        reportFailure(e.description());
        return false;
    }
    // loaded_ is already true while the layout is applied, so a change reported during that step
    // is taken back here.
    setChanged(false);
    return true;
}

// Opens the row and brings the controls up to it. The combos get their entries before
// binder_->load() runs at the end, because a combo can show a stored value only once its list is
// there.
void ProduDet::loadRow()
{
    Connection& db = SharedDb();
    // No row is expected under -1: the query then supplies the columns on which addNew builds the
    // new row.
    if (pbNew)
        pbInvKey = -1;
    // 2, 3. The row; a new one with its methods and every number and Yes/No at 0.
    rs_ = std::make_unique<Recordset>();
    if (!rs_->open("select * from Product where ProductKey=?", db, CursorType::Keyset, LockType::BatchOptimistic,
                   {qlonglong(pbInvKey)}))
        ThrowFirstError(&db, "The item could not be read.");
    if (pbNew) {
        rs_->addNew();
        rs_->setValue("MethodSales", QStringLiteral("Manual"));
        rs_->setValue("MethodList", QStringLiteral("Manual"));
        // The key column is a number too and would get 0 from the loop, so it is passed over.
        // Columns of other types, such as texts, stay as addNew left them.
        const int keyIndex = rs_->fieldIndex("ProductKey");
        for (int i = 0; i < rs_->fieldCount(); ++i) {
            const FieldType t = rs_->field(i).type;
            if (i == keyIndex)
                continue;
            if (t == FieldType::Integer || t == FieldType::Double)
                rs_->setValue(i, 0);
            else if (t == FieldType::Boolean)
                rs_->setValue(i, false);
        }
    }
    // Set before the steps below, since subitemRule already reads and writes through the binder.
    binder_->setRecordset(rs_.get());

    // 4. "Subitem of".
    const bool sub = ToLong(rs_->value("Sublevel")) > 0;
    chkSublevel->setChecked(sub);
    const long parent = ToLong(rs_->value("Parent"));
    txtParent->setText(sub && parent > 0 ? ProductNameOf(parent, db) : QString());
    subitemRule();

    // 5, 6, 7. Tax code, payment method, label template, tax agency.
    FillTaxCodeCombo(cmbTaxCode, db);
    selectKey(cmbTaxCode, rs_->value("TaxCode"));
    FillPaymentMethodCombo(cmbPaymentMethod, db);
    selectKey(cmbPaymentMethod, rs_->value("PaymentMethod"));
    FillTemplateCombo(cmbTemplate, pbRegim, db);
    QVariant templateKey = rs_->value("TemplateKey");
    // An item without a label template gets the first of its kind.
    if (SelectComboByKey(cmbTemplate, templateKey) < 2 && cmbTemplate->count() > 2) {
        // Entries 0 and 1 are not templates, so 2 is the first one: with three entries there is
        // exactly one template, and it is taken. The key goes straight into the row and does not
        // enable OK, so it is kept only if the item is saved for another reason.
        cmbTemplate->setCurrentIndex(2);
        rs_->setValue("TemplateKey", cmbTemplate->itemData(2));
    }
    txtTaxAgency->setText(VendorNameOf(ToLong(rs_->value("TaxAgency")), db));

    // 8. The picture.
    LoadPicture();

    // 9, 10, 11. The price methods, then every bound control shows the row.
    cmbMethodList->clear();
    cmbMethodList->addItems(ListPriceMethods());
    cmbMethodSales->clear();
    cmbMethodSales->addItems(SalesPriceMethods());

    // 12. The item types.
    FillItemTypeCombo(iType, db);
    // A provisional choice: Form_Load selects the entry of the item's own type afterwards.
    if (iType->currentIndex() < 0 && iType->count() > 1)
        iType->setCurrentIndex(1);

    // 13. The stock figure.
    ShowOnHand();

    // 14. The vendors the item came from, and the categories in use.
    cmbPrefVendorKey->clear();
    for (const ItemVendorEntry& v : ItemVendorEntries(db, pbInvKey))
        cmbPrefVendorKey->addItem(v.name, qlonglong(v.key));
    selectKey(cmbPrefVendorKey, rs_->value("PrefVendorKey"));
    cmbKeyCode->clear();
    cmbKeyCode->addItems(ItemCategories(db));
    binder_->load();

    // 15. The user's font.
    ApplyMainFont(this);
}

// Turns a layout into what is visible, where the movable frames stand and how high the window is.
// The order matters: the height is worked out from the frames shown, so their visibility and
// places have to be settled first.
void ProduDet::applyLayout(const ItemLayout& l)
{
    lblPODescription->setVisible(l.receivingDescription);
    txtPODescription->setVisible(l.receivingDescription);
    lblInvDescription->setText(l.descriptionCaption);
    lblTaxCode->setVisible(l.taxCode);
    cmbTaxCode->setVisible(l.taxCode);
    lblPaymentMethod->setVisible(l.paymentMethod);
    cmbPaymentMethod->setVisible(l.paymentMethod);
    for (QWidget* w : std::initializer_list<QWidget*>{chkSublevel, txtParent, cmdParent})
        w->setVisible(l.subitem);
    Frame2->setVisible(l.priceFrame);
    Frame4->setVisible(l.stockFrame);
    FrameDop->setVisible(l.extraFrame);
    lblRate->setText(l.rateCaption);
    lblTaxAgency->setVisible(l.agencyCaption);
    lblDiscountNote->setVisible(l.discountNote);
    if (l.taxFrame)
        place(FrameTax, l.taxPlace);
    FrameTax->setVisible(l.taxFrame);
    if (l.componentsFrame) {
        place(Frame3, l.componentsPlace);
        Frame3->raise();
    }
    Frame3->setVisible(l.componentsFrame);
    // A sales-tax group shows the frame, but keeps no components.
    DataGrid1->setEnabled(l.loadComponents);
    // Read here and not in loadRow, because it is the layout that tells whether the type keeps
    // components.
    if (l.loadComponents) {
        WaitPointer busy;
        LoadComponents();
    }
    layoutHeight_ = l.height;
    // The layout's height, or more where the status line would lie over the lowest frame shown
    // (the short and the tax layouts).
    const int status = statusHeight();
    // The loop asks isHidden(), not isVisible(): during loading the window itself is not shown
    // yet, so isVisible() would be false for every frame and the height would ignore them.
    int frames = 0;
    for (const QWidget* f : {Frame1, Frame2, Frame3, Frame4, FrameDop, FrameTax})
        if (!f->isHidden())
            frames = std::max(frames, f->geometry().bottom() + 1);
    // If the layout gives 300 pixels, the lowest frame ends at 295 and the status line needs 20,
    // the result is max(300, 315) = 315 pixels.
    const int inner = std::max(px(l.height - WindowChrome), frames + status);
    // What the height cuts off as designed (the picture and its buttons, the comments) is not
    // shown in part under the status line: it is hidden. (A larger font moves what is shown.)
    for (QWidget* w : lowerPart_)
        w->setVisible(w->geometry().bottom() + 1 <= inner - px(StatusHeight));
    // The resize that follows puts the status line at the new bottom edge.
    setFixedSize(px(WindowWidth), inner);
}

void ProduDet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The status line is in no Qt layout, so each resize has to place it along the bottom at full
    // width.
    const int status = statusHeight();
    statusBar1_->setGeometry(0, height() - status, width(), status);
}

// As designed, or as high as its font needs.
int ProduDet::statusHeight() const { return std::max(px(StatusHeight), statusBar1_->minimumHeight()); }

// For use after Form_Load: it needs the open row, and the load ends by disabling OK. A preset
// value counts as an unsaved change, so closing the window then asks.
void ProduDet::Preset(const QString& field, const QVariant& value)
{
    binder_->setValue(field, value);
    setChanged(true);
}

// Keeps the check box, the parent box and the column Parent in step. Unticking drops the parent
// for good: ticking again gives an empty box, not the former parent.
void ProduDet::subitemRule()
{
    const bool on = chkSublevel->isChecked();
    txtParent->setEnabled(on);
    cmdParent->setEnabled(on);
    if (!on) {
        txtParent->clear();
        // Written only when there is a parent to drop, so that loading an ordinary item leaves the
        // column alone. The key goes in as text, with "0" for none, as in cmdParent_Click.
        if (rs_ && rs_->isOpen() && ToLong(binder_->value("Parent")) != 0)
            binder_->setValue("Parent", QStringLiteral("0"));
    }
}

void ProduDet::chkSublevel_Click()
{
    subitemRule();
    setChanged(true);
}

// Created at the first use and then kept for both the parent and the components. Values of the
// last use remain in it, so a caller has to set mode, key, pbParent and pbType again before each
// Show().
CustomerListN& ProduDet::picker()
{
    if (!picker_) {
        Filter::Default().pbFilterIni = false;
        picker_ = std::make_unique<CustomerListN>(this);
    }
    return *picker_;
}

// Puts the picker under the given control with its right edge on the window's. With the window
// ending at 12000 twips and a picker 7000 wide, its left becomes 5000. The picker's mode should be
// set before, as the callers do.
void ProduDet::placePicker(CustomerListN& p, QWidget* below)
{
    const QPoint bottom = below->mapToGlobal(QPoint(0, below->height()));
    p.setTop(PixelsToTwips(bottom.y()));
    // QRect::right() is the last column inside the frame, so 1 is added to get the edge itself.
    p.setLeft(PixelsToTwips(frameGeometry().right() + 1) - p.Width());
}

// Picks the parent in the item list and stores its key. A key of 0 or below coming back clears the
// parent. The loop test is limited to saved items, because a new one has no key that another
// item's chain could lead to.
void ProduDet::cmdParent_Click()
{
    try {
        CustomerListN& p = picker();
        p.regim = QStringLiteral("Product");
        p.pbInvKey = ToLong(binder_->value("Parent"));
        p.pbSelect = true;
        p.pbParent.clear();
        p.pbType = 0;
        placePicker(p, txtParent);
        p.Show();
        // pbInvKey carries the present choice into the picker and the new one out of it; it is
        // copied before the picker is unloaded.
        const long key = p.pbInvKey;
        p.Unload();
        if (key <= 0) {
            binder_->setValue("Parent", QStringLiteral("0"));
            txtParent->clear();
        } else if (pbInvKey > 0 && ChainReaches(SharedDb(), Chain::Product, key, pbInvKey)) {
            // The item itself or one of its sub-items: the chain would loop.
            MsgBox(QStringLiteral("An item cannot be a sub-item of itself or of one of its own sub-items."),
                   Vb::OKOnly | Vb::Exclamation, QStringLiteral("Subitem of"));
            // The former parent stays in the row and in the box, and OK is not enabled by the
            // attempt.
            return;
        } else {
            binder_->setValue("Parent", QString::number(key));
            txtParent->setText(ProductNameOf(key));
        }
        setChanged(true);
    } catch (const AppError& e) {
        reportFailure(e.description());
    }
}

// The opener may give no mode; the label commands then work with the kind "Product".
QString ProduDet::labelKind() const { return pbRegim.isEmpty() ? QStringLiteral("Product") : pbRegim; }

void ProduDet::cmdPrint_Click()
{
    if (NzText(binder_->value(QStringLiteral("ProductName"))).toString().isEmpty())
        return;
    try {
        // Entries 0 and 1 are no templates. The 0 passed for them leaves the choice of the
        // template to the preview.
        PreviewRecordLabel(labelKind(), cmbTemplate->currentIndex() >= 2 ? ToLong(cmbTemplate->currentData()) : 0,
                           pbInvKey, NzText(binder_->value(QStringLiteral("FullName"))).toString());
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void ProduDet::cmdTemplate_Click()
{
    if (cmbTemplate->currentIndex() < 2)
        return;
    try {
        // The values come from the binder, so the designer's sample shows the item with its
        // unsaved edits. The file name is read from the settings file, with ProductDet.dtm in the
        // program's folder as the fallback.
        const QVariantMap samples{
            {Preset::ProductCode, NzText(binder_->value(QStringLiteral("ProductCode"))).toString()},
            {QStringLiteral("pbInvDescription"), NzText(binder_->value(QStringLiteral("InvDescription"))).toString()},
            {QStringLiteral("pbSalesPrice"),
             FormatNumber(ToDouble(binder_->value(QStringLiteral("SalesPrice"))), QStringLiteral("#0.00"))},
            {QStringLiteral("iFile"), ReadIniString(MainIniPath(), labelKind(), QStringLiteral("Template"),
                                                    ProgramPath(QStringLiteral("ProductDet.dtm")))},
        };
        const long designed = DesignRecordLabel(labelKind(), ToLong(cmbTemplate->currentData()), pbInvKey, samples);
        // A template saved under a new key becomes this item's template, but only in the row: it
        // reaches the table when the item is saved. A result of 0 or the same key changes nothing.
        if (designed > 0 && designed != ToLong(rs_->value(QStringLiteral("TemplateKey")))) {
            rs_->setValue(QStringLiteral("TemplateKey"), qlonglong(designed));
            setChanged(true);
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void ProduDet::cmdVendor_Click()
{
    try {
        Filter::Default().pbFilterIni = false;
        // A picker of its own, so that the mode "Vendor" does not stay behind in the one kept for
        // picking items.
        CustomerListN p(this);
        p.regim = QStringLiteral("Vendor");
        p.pbInvKey = ToLong(binder_->value("TaxAgency"));
        p.pbSelect = true;
        placePicker(p, txtTaxAgency);
        p.Show();
        const long key = p.pbInvKey;
        p.Unload();
        // Unlike the parent, the agency is not cleared here: a key below 1 leaves the one stored
        // before.
        if (key > 0) {
            binder_->setValue("TaxAgency", qlonglong(key));
            txtTaxAgency->setText(VendorNameOf(key));
            setChanged(true);
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

// Collects prices, percentages and methods as edited so far and lets CalculateItemPrices work out
// the new prices. Only prices reported as changed are written back, so the others keep their
// values.
void ProduDet::Command1_Click()
{
    ItemPriceInput in;
    in.cost = binder_->value("YourCost");
    in.listPrice = binder_->value("ListPrice");
    in.salesPrice = binder_->value("SalesPrice");
    in.percentList = binder_->value("PercentList");
    in.percentSales = binder_->value("PercentSales");
    in.methodList = NzText(binder_->value("MethodList")).toString();
    in.methodSales = NzText(binder_->value("MethodSales")).toString();
    const ItemPriceResult r = CalculateItemPrices(in);
    if (r.listChanged)
        binder_->setValue("ListPrice", r.listPrice);
    if (r.salesChanged)
        binder_->setValue("SalesPrice", r.salesPrice);
    if (r.listChanged || r.salesChanged)
        setChanged(true);
    // Shown after the accepted price is stored: a refusal of one price does not hold back the
    // other.
    for (const QString& price : r.refused)
        MsgBox(MarginRefusedText(price), Vb::OKOnly | Vb::Exclamation, QStringLiteral("Calculate"));
}

// Null for a column without a box, so a caller with a column from elsewhere has to test the
// result.
QWidget* ProduDet::boxOf(const QString& field) const { return boxes_.value(field.toLower()); }

// Saves in stages: the input is checked, the components are completed and checked, and then row,
// picture and components are written in one transaction. A failed check returns with the window
// open and nothing written. A failure while writing puts key and row back as they were, so that OK
// can be pressed again.
void ProduDet::cmdOK_Click()
{
    Connection* db = DbConnection.get();
    if (!db || !rs_) {
        reportFailure(QStringLiteral("Operation is not allowed when the object is closed."));
        return;
    }
    try {
        ItemSaveInput in;
        in.key = pbInvKey;
        in.name = txtProductName->text();
        in.subitem = chkSublevel->isChecked();
        in.parentBoxText = txtParent->text();
        in.parentKey = ToLong(binder_->value("Parent"));
        in.barCode = binder_->controls("ProductCode").isEmpty() ? QString()
                                                                 : RowBinder::controlText(binder_->controls("ProductCode").first());
        // A tax item or discount shows its sales price as its rate; the other types in the price
        // frame.
        const bool rate = !FrameTax->isHidden();
        // Picks the box that the user actually sees for SalesPrice. It also serves the focus after
        // a refused save, so the cursor never goes to the hidden one of the two.
        const auto numberBox = [this, rate](const QString& field) -> QWidget* {
            if (field == QLatin1String("SalesPrice"))
                return rate ? txtRate : findChild<QWidget*>(QStringLiteral("txtSalesPrice"));
            return boxOf(field);
        };
        for (const NumberBox& b : NumberBoxes) {
            const QString field = QString::fromLatin1(b.field);
            const QString caption = numberBox(field) == txtRate ? lblRate->text() : QString::fromLatin1(b.caption);
            // The text in the box is checked, whether or not the layout shows the box. For the
            // rate the caption comes from its label, whose wording the layout sets.
            in.numbers.append({caption, field, RowBinder::controlText(numberBox(field)), binder_->isNumeric(field)});
        }
        const ItemSaveCheck check = CheckItemSave(*db, in);
        if (!check.ok()) {
            MsgBox(check.message, Vb::OKOnly, check.title);
            if (QWidget* box = numberBox(check.focusField))
                box->setFocus();
            return;
        }
        if (!prepareComponents(*db))
            return;

        WaitPointer busy;
        // A copy of all columns with the user's edits, taken before WriteItemRow changes the row;
        // restoreRow needs it after a failure.
        const QVector<QVariant> before = [this] {
            QVector<QVariant> v;
            for (int i = 0; i < rs_->fieldCount(); ++i)
                v << rs_->value(i);
            return v;
        }();
        const long keyBefore = pbInvKey;
        // Tells the handler whether the recordset has been written. If WriteItemRow itself throws,
        // this is still false and the recordset is not replaced.
        bool written = false;
        try {
            // tx belongs to the inner try block, so it is destroyed before the handler runs, and
            // restoreRow reads the table with the transaction object gone.
            Transaction tx(*db, QStringLiteral("the item ") + check.fullName);
            if (!tx.ok())
                ThrowFirstError(db, QStringLiteral("The item could not be saved."));
            ItemRowWrite w;
            w.fullName = check.fullName;
            w.type = type_;
            w.subitem = in.subitem;
            w.parentKey = in.parentKey;
            w.parent = check.parent;
            w.userKey = CurrentUserKey;
            w.now = QDateTime::currentDateTime();
            // Assigned before the next two steps because both use pbInvKey: a new item gets its
            // key only here, and its picture and components are stored under it.
            pbInvKey = WriteItemRow(*rs_, w);
            written = true;
            StorePicture();
            SaveComponents();
            if (!tx.commit())
                ThrowFirstError(db, QStringLiteral("The item could not be saved."));
        } catch (const AppError& e) {
            // Nothing of the save stays: the row waits with its edits for another try.
            pbInvKey = keyBefore;
            // The opener reads this member as "saved", so a failed try must leave it false.
            pbNeedSave = false;
            busy.restore();
            if (written)
                restoreRow(before, keyBefore);
            reportFailure(e.description());
            return;
        }
        pbNeedSave = true;
        pbInvNomer = check.fullName;
        // Has to come before close(): with OK still enabled, closeEvent would ask about changes
        // that have just been saved.
        setChanged(false);
        busy.restore();
        close();
        QApplication::processEvents();
    } catch (const AppError& e) {
        pbNeedSave = false;
        reportFailure(e.description());
    }
}

// Opens the row afresh and puts the saved copy of the values on it as pending edits. A new item,
// or a row that is no longer found, gets a blank row instead. The key column is left out, so the
// copy cannot give the row a key. If the reopening fails, the old recordset stays in use.
void ProduDet::restoreRow(const QVector<QVariant>& values, long key)
{
    auto fresh = std::make_unique<Recordset>();
    if (!fresh->open("select * from Product where ProductKey=?", SharedDb(), CursorType::Keyset,
                     LockType::BatchOptimistic, {qlonglong(key)}))
        return;
    if (pbNew || fresh->eof())
        fresh->addNew();
    const int keyIndex = fresh->fieldIndex("ProductKey");
    for (int i = 0; i < fresh->fieldCount() && i < values.size(); ++i)
        if (i != keyIndex)
            fresh->setValue(i, values[i]);
    // This destroys the old recordset, which the binder still points to, so the next line must
    // follow at once. The controls need no reload: they still show the user's input.
    rs_ = std::move(fresh);
    binder_->setRecordset(rs_.get());
}

// Does not drop the edits by itself: closeEvent still asks when there are unsaved changes, and the
// user may stay in the window.
void ProduDet::cmdCancel_Click()
{
    pbNeedSave = false;
    close();
}

// Esc would otherwise hide the dialog without a close event, and so without the question about
// unsaved changes.
void ProduDet::reject() { cmdCancel_Click(); }

// The common exit of Cancel, Esc, the title bar and a finished save. Refusing the event keeps the
// window open with the row untouched; past the question, the window is unloaded and exec() ends.
void ProduDet::closeEvent(QCloseEvent* event)
{
    if (cmdOK->isEnabled() && !ConfirmCloseWithoutSave()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
    // Called instead of the base closeEvent, which would call reject() and so come back to
    // close().
    QDialog::done(pbNeedSave ? Accepted : Rejected);
}

// Saves the placement and closes the recordsets, dropping edits that were not sent. The flag makes
// a second call harmless, and it also tells the destructor that the row is already closed.
void ProduDet::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    SaveWindowPlacement(this, placementKeys());
    if (rs_ && rs_->isOpen()) {
        rs_->cancelBatch();
        rs_->close();
    }
    hideLocations();
    // The grid reads components_, so it is detached before that recordset is closed.
    DataGrid1->setRecordset(nullptr);
    if (components_ && components_->isOpen()) {
        components_->cancelBatch();
        components_->close();
    }
    if (picker_ && picker_->IsLoaded())
        picker_->Unload();
}

bool ProduDet::event(QEvent* event)
{
    const bool done = QDialog::event(event);
    // The window is activated again after each picker or message box; the flag keeps the walk
    // through the combos to the first time, and loaded_ keeps it from running on a half-filled
    // window.
    if (event->type() == QEvent::WindowActivate && !activated_ && loaded_) {
        activated_ = true;
        firstActivation();
    }
    return done;
}

void ProduDet::firstActivation()
{
    // Once through the combos that show, then the name.
    for (QComboBox* c : {cmbTaxCode, cmbPrefVendorKey, cmbMethodList, cmbMethodSales, cmbKeyCode})
        if (c->isVisible() && c->isEnabled())
            c->setFocus();
    txtProductName->setFocus();
}

// --- components

bool ProduDet::keepsComponents() const { return ItemLayoutFor(type_).loadComponents; }

// The grid lets go of the old recordset first, because the assignment to components_ destroys it.
// A new item is asked for with -1, as it has no components stored yet.
void ProduDet::LoadComponents()
{
    DataGrid1->setRecordset(nullptr);
    components_ = OpenItemComponents(SharedDb(), pbNew ? -1 : pbInvKey);
    DataGrid1->setRecordset(components_.get());
    setUpComponentGrid();
}

void ProduDet::setUpComponentGrid()
{
    using namespace ComponentField;
    // These columns are hidden but still belong to the row: Component is the key of the item used,
    // ProductGroup the key of the item being edited.
    for (int c : {Pkey, Component, ProductCode, ProductGroup})
        DataGrid1->setColumnHidden(c, true);
    const struct {
        int column;
        const char* caption;
        int width;
    } shown[] = {{FullName, "Item name", 1800}, {InvDescription, "Description", 2000}, {Quantity, "Qty", 900}};
    for (const auto& c : shown) {
        DataGrid1->setColumnCaption(c.column, QString::fromLatin1(c.caption));
        DataGrid1->setColumnWidthTwips(c.column, c.width);
    }
    DataGrid1->setColumnButton(FullName, true);
    DataGrid1->setColumnButton(InvDescription, true);
    DataGrid1->setAllowAddNew(true);
    DataGrid1->setCurrentCell(0, FullName);
}

// Both buttons of a row, on the name and on the description, pick the item for that row, which is
// why the column is not looked at. The new row at the end becomes a real line only after a valid
// pick, so giving up there leaves no empty line.
void ProduDet::DataGrid1_ButtonClick(int row, int column)
{
    Q_UNUSED(column);
    LineRecordsetModel* model = DataGrid1->lineModel();
    if (!components_ || row < 0 || row >= model->rowCount())
        return;
    try {
        using namespace ComponentField;
        const bool onNewRow = model->isNewRow(row);
        const QVariant current = onNewRow ? QVariant() : model->value(row, Component);
        CustomerListN& p = picker();
        // The picker starts on the row's present item; -1 stands for none, as on the new row.
        p.pbInvKey = current.isValid() && !current.isNull() ? ToLong(current) : -1;
        p.pbSelect = true;
        p.regim = QStringLiteral("Product");
        p.pbParent = QStringLiteral("Invoice");
        p.pbType = 0;
        // Just below the row, right-aligned with the window.
        const int rowBottom = DataGrid1->rowViewportPosition(row) + DataGrid1->rowHeight(row);
        p.setTop(PixelsToTwips(DataGrid1->viewport()->mapToGlobal(QPoint(0, rowBottom)).y()));
        p.setLeft(PixelsToTwips(frameGeometry().right() + 1) - p.Width());
        p.Show();
        const long key = p.pbInvKey;
        if (key <= 0) {
            if (onNewRow)
                return;
            // Without a pick an existing row is emptied but stays in the list with a quantity of
            // 1. Removing it is left to the Delete key, in eventFilter.
            model->setValue(row, Component, 0);
            for (int c : {ProductCode, FullName, InvDescription})
                model->setValue(row, c, QString());
            model->setValue(row, Quantity, 1.0);
            setChanged(true);
            return;
        }
        Connection& db = SharedDb();
        if (ComponentMakesLoop(db, pbInvKey, key)) {
            MsgBox(ComponentLoopMessage(ProductNameOf(key, db)), Vb::OKOnly | Vb::Exclamation,
                   QStringLiteral("Components"));
            return;
        }
        // All three texts are read before a line is added, so a failed read leaves the grid as it
        // was.
        const QString code = ProductCodeOf(key, db);
        const QString name = ProductNameOf(key, db);
        const QString description = ProductDescriptionOf(key, db);
        if (onNewRow) {
            // From here on row is the index of the line just added, not the one that was clicked.
            row = DataGrid1->addLine();
            if (row < 0)
                return;
        }
        model->setValue(row, ProductGroup, qlonglong(pbInvKey));
        model->setValue(row, Component, qlonglong(key));
        model->setValue(row, ProductCode, code);
        model->setValue(row, FullName, name);
        model->setValue(row, InvDescription, description);
        // A pick resets the quantity also on a row that had one: 5 of the former item become 1 of
        // the new one.
        model->setValue(row, Quantity, 1.0);
        // Stays in the present column, but goes no further left than the name, so that a hidden
        // column before it does not become current.
        DataGrid1->setCurrentCell(row, qMax(DataGrid1->currentColumn(), int(FullName)));
        setChanged(true);
    } catch (const AppError& e) {
        reportFailure(e.description());
    }
}

// Readies the component list for the save and answers whether it may go on. A type that keeps no
// components passes at once. On a problem the message is shown, the grid's cell is selected and
// the save stops before its transaction.
bool ProduDet::prepareComponents(Connection& db)
{
    if (!keepsComponents() || !components_)
        return true;
    // Before the save's transaction: the question must not hold the write lock.
    if (components_->recordCount() > 0) {
        AddMissingComponents(*components_, db);
        // AddMissingComponents works on the recordset behind the grid, so the model has to catch
        // up with it.
        DataGrid1->lineModel()->sync();
    }
    const std::optional<ComponentProblem> problem = CheckItemComponents(db, pbInvKey, *components_);
    if (!problem)
        return true;
    MsgBox(problem->message, Vb::OKOnly | Vb::Exclamation, QStringLiteral("Components"));
    DataGrid1->setCurrentCell(problem->row, ComponentField::FullName);
    DataGrid1->setFocus();
    return false;
}

// Called inside the transaction of cmdOK_Click and after WriteItemRow, because the components of a
// new item need its key.
void ProduDet::SaveComponents()
{
    // An emptied list is saved too: the item then keeps no components.
    if (keepsComponents() && components_)
        SaveItemComponents(SharedDb(), pbInvKey, *components_);
}

// --- stock

void ProduDet::ShowOnHand()
{
    // Both flags are taken from the row as loaded, and the figure is read once: ticking the boxes
    // later does not refresh it.
    const bool nonStock = ToLong(rs_->value("NonStock")) != 0;
    const bool nonDepleting = ToLong(rs_->value("NonDepleting")) != 0;
    // Where no figure is answered, a default one takes its place, so the label is set in any case.
    const ItemOnHand figure = ReadItemOnHand(SharedDb(), pbInvKey, nonStock, nonDepleting).value_or(ItemOnHand{});
    lblOnhand->setText(figure.text);
    QPalette palette = lblOnhand->palette();
    // The normal colour is set explicitly from the window's palette, so the label does not keep a
    // red from an earlier figure.
    palette.setColor(QPalette::WindowText, figure.negative ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    lblOnhand->setPalette(palette);
}

void ProduDet::cmdOnLocations_Click()
{
    // An item that was never saved has no key to look up stock by.
    if (pbInvKey <= 0)
        return;
    if (DataGrid2->isVisible()) {
        hideLocations();
        return;
    }
    try {
        Timer1->stop();
        // The grid is a child of the window while the button lies in Frame2, so the two positions
        // are added to get a place in the window.
        const QPoint below = Frame2->pos() + cmdOnLocations->pos() + QPoint(0, cmdOnLocations->height());
        // Detached before locations_ is replaced, as the assignment destroys the recordset that
        // the grid may still read.
        DataGrid2->setRecordset(nullptr, {});
        locations_ = OpenLocationStock(SharedDb(), pbInvKey);
        QVector<ListColumn> columns(3);
        columns[0].field = QStringLiteral("PKey");
        columns[0].visible = false;
        columns[1].field = QStringLiteral("FullName");
        columns[1].caption = QStringLiteral("Location");
        columns[1].widthTwips = 1500;
        columns[2].field = QStringLiteral("On_Hand");
        columns[2].caption = QStringLiteral("Qty");
        columns[2].widthTwips = 800;
        columns[2].rightAligned = true;
        columns[2].format = QStringLiteral("#0.####");
        DataGrid2->setRecordset(locations_.get(), columns);
        const double rowTwips = PixelsToTwips(DataGrid2->verticalHeader()->defaultSectionSize());
        // The width is the two columns plus 400 twips to spare, 2700 in all. The height counts one
        // row more than the data, for the headings: three locations at 300 twips a row give 500 +
        // 300 * 4 = 1700.
        DataGrid2->setGeometry(below.x(), below.y(), px(1500 + 800 + 400),
                               px(500 + rowTwips * (DataGrid2->rowCount() + 1)));
        DataGrid2->raise();
        DataGrid2->show();
        // Needed for the hiding: eventFilter starts the timer when the grid loses the focus, so it
        // must have it first.
        DataGrid2->setFocus();
    } catch (const AppError& e) {
        hideLocations();
        reportFailure(e.description());
    }
}

void ProduDet::Timer1_Timer() { hideLocations(); }

// Usable at any time, also when nothing is shown. The grid is detached before locations_ is
// destroyed, and the timer is stopped so that a pending timeout does not close a grid opened
// later.
void ProduDet::hideLocations()
{
    Timer1->stop();
    DataGrid2->hide();
    DataGrid2->setRecordset(nullptr, {});
    locations_.reset();
}

// --- picture

void ProduDet::LoadPicture()
{
    // A new item has no key under which a picture could be stored, so the label stays empty.
    if (pbNew || pbInvKey <= 0)
        return;
    Recordset image;
    if (!image.open(QStringLiteral("select * from ImageP where ProductKey=? order by PKey"), SharedDb(),
                    CursorType::Static, LockType::ReadOnly, {qlonglong(pbInvKey)}))
        ThrowFirstError(&SharedDb(), QStringLiteral("The picture could not be read."));
    LoadPictureFromField(Picture1, &image, QStringLiteral("ImageI"));
}

// Shows the chosen file and remembers its bytes; the table is written only when the item is saved,
// by StorePicture.
void ProduDet::cmdImage_Click()
{
    // The main window's dialog, else one of the window's own.
    CommonDlg* dlg = MainForm ? MainForm->findChild<CommonDlg*>(QStringLiteral("dlgCommonDialog")) : nullptr;
    if (!dlg)
        dlg = findChild<CommonDlg*>(QStringLiteral("dlgCommonDialog"));
    if (!dlg) {
        dlg = new CommonDlg(this);
        dlg->setObjectName(QStringLiteral("dlgCommonDialog"));
    }
    // The dialog may belong to the main window and carry settings from another use, so each one
    // that matters here is set again.
    dlg->DialogTitle = QStringLiteral("Open");
    dlg->CancelError = false;
    dlg->Filter = QStringLiteral("Graphic Files|*.bmp;*.gif;*.jpg;*.wmf;*.ico");
    dlg->DefaultExt.clear();
    // Zeroed beforehand because a value that is still 0 afterwards is taken for a cancel below.
    dlg->FLAGS = 0;
    dlg->hOwner = this;
    // A cancel changes nothing: a picture chosen before stays chosen.
    if (!dlg->ShowOpen() || dlg->FileName.isEmpty() || dlg->FLAGS == 0)
        return;
    WaitPointer busy;
    const ItemPictureFile file = ReadItemPictureFile(dlg->FileName);
    // The file is decoded before anything is changed, so a refused or unreadable one leaves the
    // picture shown and the one chosen earlier in place.
    const QImage picture = file.ok() ? WithFullColorTable(QImage::fromData(file.bytes)) : QImage();
    if (picture.isNull()) {
        busy.restore();
        QApplication::beep();
        MsgBox(file.ok() ? QStringLiteral("The picture could not be shown.") : file.refusal, Vb::OKOnly | Vb::Exclamation,
               QStringLiteral("Error Message"));
        return;
    }
    Picture1->setPixmap(QPixmap::fromImage(picture));
    // The file's own bytes are kept for storing, not the decoded picture.
    chosenPicture_ = file.bytes;
    setChanged(true);
}

void ProduDet::StorePicture()
{
    // Empty when no file was chosen in this window; the stored picture is then left as it is.
    if (!chosenPicture_.isEmpty())
        StoreItemPicture(SharedDb(), pbInvKey, chosenPicture_);
}

// Shows what Picture1 holds, so a picture just chosen can be enlarged before it is saved.
void ProduDet::cmdIncrease_Click()
{
    frmProductImage view(this);
    view.setPicture(Picture1->pixmap());
    view.exec();
}

// Handles three things for the controls it watches: a double-click on the picture, the location
// grid losing the focus, and Delete in the component grid. The first and the last are used up
// here; the loss of focus is only noted and goes on to the grid.
bool ProduDet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture1 && event->type() == QEvent::MouseButtonDblClick) {
        cmdIncrease_Click();
        return true;
    }
    if (watched == DataGrid2 && event->type() == QEvent::FocusOut && DataGrid2->isVisible()) {
        // Hidden a little later, so that a press on "On Hand" still finds it shown.
        Timer1->start();
    } else if (watched == DataGrid1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = DataGrid1->currentRow();
        // While a cell is being edited, Delete belongs to its text. The limit by lineCount()
        // leaves out the empty new row, which is no line yet.
        if (key->key() == Qt::Key_Delete && !DataGrid1->isEditing() && row >= 0 && row < DataGrid1->lineCount()) {
            DataGrid1->lineModel()->removeLine(row);
            setChanged(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Checks the right before a window is built, then sets the members, loads, applies the presets and
// runs the window. The presets come after Form_Load because they are written into the row it
// opens, and they leave OK enabled.
OpenResult OpenItemEditor(const OpenRequest& request)
{
    const bool isNew = request.isNew || request.key <= 0;
    if (!CheckAreaRight(QStringLiteral("Product"), isNew ? RightAction::Create : RightAction::Change))
        return {};
    ProduDet w(OwnerWindow());
    w.pbRegim = request.preset(Preset::DocumentKind).toString();
    w.pbInvKey = isNew ? -1 : request.key;
    w.pbNew = isNew;
    w.pbNeedSave = false;
    w.pbCustomer = -1;
    // -1 says that the opener asks for no particular type; ItemTypeOnOpening weighs it against the
    // stored one.
    w.pbType = request.preset(Preset::ItemType, -1).toLongLong();
    if (!w.Form_Load())
        return {};
    // A Top of 0 means that no place was given, and the restored one stays. Left is looked at only
    // together with a Top.
    if (request.preset(Preset::Top, 0).toDouble() != 0) {
        w.setTop(request.preset(Preset::Top).toDouble());
        w.setLeft(request.preset(Preset::Left).toDouble());
    }
    // The more specific preset wins: Name is used only when ItemName is absent.
    const QVariant name = request.presets.contains(Preset::ItemName) ? request.preset(Preset::ItemName)
                                                                    : request.preset(Preset::Name);
    if (name.isValid()) {
        w.Preset(QStringLiteral("ProductName"), name);
        SelectTypedName(w.findChild<QLineEdit*>(QStringLiteral("txtProductName")));
    }
    if (request.presets.contains(Preset::ItemDescription))
        w.Preset(QStringLiteral("InvDescription"), request.preset(Preset::ItemDescription));
    if (request.presets.contains(Preset::ItemCost))
        w.Preset(QStringLiteral("YourCost"), request.preset(Preset::ItemCost));
    w.exec();
    OpenResult r;
    // Set by a successful save alone; without one the opener gets key 0 and an empty name, even if
    // it passed in an existing key.
    r.saved = w.pbNeedSave;
    r.key = w.pbNeedSave ? w.pbInvKey : 0;
    r.name = w.pbNeedSave ? w.pbInvNomer : QString();
    return r;
}
