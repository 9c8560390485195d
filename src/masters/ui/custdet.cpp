/*
 * Edits one customer or vendor row in a modal dialog, the kind being chosen by pbRegim. Form_Load
 * settles kind, key and right, and loadRow then opens the row in batch mode and ties it to the
 * boxes through binder_. Handlers change the pending row and call setChanged, which enables OK;
 * loaded_ keeps them quiet while the window is being filled. cmdOK_Click has the input checked,
 * writes the row and closes, and closeEvent runs Form_Unload, which drops unsaved edits.
 * OpenPartyEditor sets the public members, runs these steps and reads the answer back from the
 * same members.
 */
#include "custdet.h"

#include "labelcommands.h"
#include "lookupeditor.h"
#include "core/ui/formtools.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/bgrcolor.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/lookups.h"
#include "core/shareddb.h"
#include "core/ui/calendar.h"
#include "core/ui/combos.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/rowbinder.h"
#include "core/ui/startup.h"
#include "core/ui/statusline.h"
#include "core/userrights.h"
#include "database/ui/commandsteps.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/filter.h"
#include "masters/linktarget.h"
#include "masters/newrow.h"
#include "core/ui/windowplacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QUrl>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The vendor window's background, RGB 255, 192, 128.
constexpr long VendorBackColour = 8438015;
constexpr int StatusHeight = 300;

int px(double twips) { return TwipsToPixels(twips); }

// The bound text boxes: object name txtFields1_<index>, the field, the caption beside it.
struct BoxDef {
    int index;
    const char* field; // nullptr: the kind's name column
    const char* caption;
};
// The layout code names these indexes directly: 8 to 17 form the billing group, 18 to 27 the
// shipping group and 32 to 34 the dates. Renumbering an entry means changing buildControls too. An
// entry without a field is bound in loadRow instead.
const BoxDef Boxes[] = {
    {1, nullptr, ""},
    {2, "CompanyName", "Company Name"},
    {3, "FirstName", "First Name"},
    {4, "LastName", "Last Name"},
    {5, "Contact", "Contact"},
    {6, "AltContact", "Alt. Contact"},
    {7, "Fax", "FAX"},
    {8, "BillingAddress1", ""},
    {9, "BillingAddress2", ""},
    {10, "BillingAddress3", ""},
    {11, "BillingAddress4", ""},
    {12, "BillingCity", "City:"},
    {13, "BillingState", "State:"},
    {14, "BillingCountry", "Country:"},
    {15, "BillingPostalCode", "Zip:"},
    {16, "Phone1", "Phone:"},
    {17, "Email", "Email:"},
    {18, "ShippAddress1", ""},
    {19, "ShippAddress2", ""},
    {20, "ShippAddress3", ""},
    {21, "ShippAddress4", ""},
    {22, "ShippCity", "City:"},
    {23, "ShippState", "State:"},
    {24, "ShippCountry", "Country:"},
    {25, "ShippPostalCode", "Zip:"},
    {26, "Phone2", "Phone:"},
    {27, "Web", "Web:"},
    {28, "ResaleNumber", "Resale No."},
    {29, "AccountNumber", "Account No"},
    {30, "CreditLimit", "Credit Limit"},
    {31, "CurrBalance", "Discount:"},
    {32, "JobStartDate", "Start Date"},
    {33, "JobProjectedEndDate", "Projected End"},
    {34, "JobEndDate", "End Date"},
    {35, "JobDesc", "Job Description"},
};

// "=>" copies these billing fields to the shipping ones.
const char* const CopiedFields[][2] = {
    {"BillingAddress1", "ShippAddress1"}, {"BillingAddress2", "ShippAddress2"}, {"BillingAddress3", "ShippAddress3"},
    {"BillingAddress4", "ShippAddress4"}, {"BillingCity", "ShippCity"},         {"BillingState", "ShippState"},
    {"BillingCountry", "ShippCountry"},   {"BillingPostalCode", "ShippPostalCode"},
};

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Keeps Enter in a text box from pressing a button, which QDialog does with auto-default ones.
    b->setAutoDefault(false);
    return b;
}

// Shows a key in a lookup combo; no key (0 or less) shows no entry rather than "<Add new>".
void selectKey(QComboBox* c, const QVariant& value)
{
    QVariant key = value;
    if (ToLong(key) <= 0 || SelectComboByKey(c, key) < 0)
        c->setCurrentIndex(-1);
}

} // namespace

CustDet::CustDet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustDet"));
    setWindowTitle(QStringLiteral("Customer"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    binder_ = new RowBinder(this);
    buildControls();
}

CustDet::~CustDet()
{
    // Covers a window that never got a close event, for example when Form_Load failed after the
    // recordset was opened.
    Form_Unload();
    // Closing the window moves the focus out of bound boxes after the recordset has gone.
    if (binder_)
        binder_->release();
}

void CustDet::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(px(120), px(120), px(120), 0);
    auto boxOfIndex = [this](int index) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtFields1_%1").arg(index));
        return e;
    };
    QHash<int, QLineEdit*> box;
    for (const BoxDef& d : Boxes)
        box.insert(d.index, boxOfIndex(d.index));
    auto captionOf = [](int index) {
        for (const BoxDef& d : Boxes)
            if (d.index == index)
                return QString::fromLatin1(d.caption);
        return QString();
    };

    // Name, parent, company, type and contacts.
    auto* top = new QGridLayout;
    lblName = new QLabel(QStringLiteral("Customer Name"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    txtName = box[1];
    chkJob = new QCheckBox(QStringLiteral("Job"), this);
    chkJob->setObjectName(QStringLiteral("chkJob"));
    lblParent = new QLabel(QStringLiteral("Parent Customer"), this);
    lblParent->setObjectName(QStringLiteral("lblParent"));
    txtParent = new QLineEdit(this);
    txtParent->setObjectName(QStringLiteral("txtParent"));
    txtParent->setReadOnly(true);
    cmdCustomer = button(this, "cmdCustomer", QStringLiteral("..."));
    // The "..." buttons stand small against their boxes, as the boxes' own buttons.
    cmdCustomer->setFixedWidth(px(360));
    top->addWidget(lblName, 0, 0);
    top->addWidget(txtName, 0, 1, 1, 3);
    top->addWidget(chkJob, 0, 4);
    top->addWidget(lblParent, 0, 5);
    top->addWidget(txtParent, 0, 6, 1, 2);
    top->addWidget(cmdCustomer, 0, 8);
    top->addWidget(new QLabel(captionOf(2), this), 1, 0);
    top->addWidget(box[2], 1, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Type:"), this), 1, 5);
    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmdEditType = button(this, "cmdEditType", QStringLiteral("..."));
    cmdEditType->setFixedWidth(px(360));
    top->addWidget(cmbType, 1, 6, 1, 2);
    top->addWidget(cmdEditType, 1, 8);
    top->addWidget(new QLabel(captionOf(3), this), 2, 0);
    top->addWidget(box[3], 2, 1);
    top->addWidget(new QLabel(captionOf(4), this), 2, 2);
    top->addWidget(box[4], 2, 3);
    top->addWidget(new QLabel(captionOf(5), this), 2, 5);
    top->addWidget(box[5], 2, 6, 1, 2);
    top->addWidget(new QLabel(captionOf(6), this), 3, 0);
    top->addWidget(box[6], 3, 1);
    top->addWidget(new QLabel(captionOf(7), this), 3, 2);
    top->addWidget(box[7], 3, 3);
    outer->addLayout(top);

    // The two addresses, with "=>" between them.
    auto address = [&](const QString& title, int first, int phone, int last, const char* name) {
        // The argument first is the index of the top address line. For billing, first = 8: boxes 8
        // to 11 fill rows 0 to 3, then 12 to 15 go in pairs, so i = 3 (box 15, Zip) has its label
        // in row 5, column 2 and the box in column 3. Adding a box to the layout also moves it
        // from the window into the group box.
        auto* g = new QGroupBox(title, this);
        g->setObjectName(QLatin1String(name));
        auto* grid = new QGridLayout(g);
        for (int i = 0; i < 4; ++i)
            grid->addWidget(box[first + i], i, 0, 1, 4);
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(new QLabel(captionOf(first + 4 + i), g), 4 + i / 2, (i % 2) * 2);
            grid->addWidget(box[first + 4 + i], 4 + i / 2, (i % 2) * 2 + 1);
        }
        grid->addWidget(new QLabel(captionOf(phone), g), 6, 0);
        grid->addWidget(box[phone], 6, 1);
        grid->addWidget(new QLabel(captionOf(last), g), 6, 2);
        grid->addWidget(box[last], 6, 3);
        return g;
    };
    auto* addresses = new QHBoxLayout;
    addresses->addWidget(address(QStringLiteral("Billing Address"), 8, 16, 17, "fraBilling"));
    auto* copy = button(this, "cmdCopy", QStringLiteral("=>"));
    addresses->addWidget(copy);
    addresses->addWidget(address(QStringLiteral("Shipping Address"), 18, 26, 27, "fraShipping"));
    outer->addLayout(addresses);

    // Numbers, inactive and discount.
    auto* numbers = new QHBoxLayout;
    for (int i : {28, 29, 30}) {
        numbers->addWidget(new QLabel(captionOf(i), this));
        numbers->addWidget(box[i]);
    }
    auto* chkHold = new QCheckBox(QStringLiteral("Inactive"), this);
    chkHold->setObjectName(QStringLiteral("chkHold"));
    numbers->addWidget(chkHold);
    numbers->addWidget(new QLabel(captionOf(31), this));
    box[31]->setMaximumWidth(px(800));
    numbers->addWidget(box[31]);
    numbers->addWidget(new QLabel(QStringLiteral("%"), this));
    outer->addLayout(numbers);

    // The job frame.
    fraJob = new QFrame(this);
    fraJob->setObjectName(QStringLiteral("fraJob"));
    fraJob->setFrameShape(QFrame::StyledPanel);
    auto* job = new QGridLayout(fraJob);
    cmbJobStatus = new QComboBox(fraJob);
    cmbJobStatus->setObjectName(QStringLiteral("cmbJobStatus"));
    job->addWidget(new QLabel(QStringLiteral("Job Status"), fraJob), 0, 0);
    job->addWidget(cmbJobStatus, 1, 0);
    const char* const dateButtons[] = {"cmdStartdate", "cmdProjected", "cmdEndDate"};
    QPushButton* dateButton[3];
    // Each date takes two columns: i = 2 puts box 34 in column 5 and its button in column 6. The
    // position also picks the name in dateButtons, so the two orders must agree.
    for (int i = 0; i < 3; ++i) {
        QLineEdit* d = box[32 + i];
        // Read-only, because dates come from the calendar and a typed text might be no date.
        d->setReadOnly(true);
        job->addWidget(new QLabel(captionOf(32 + i), fraJob), 0, 1 + 2 * i, 1, 2);
        job->addWidget(d, 1, 1 + 2 * i);
        dateButton[i] = button(fraJob, dateButtons[i], QStringLiteral("..."));
        job->addWidget(dateButton[i], 1, 2 + 2 * i);
    }
    txtStartDate = box[32];
    txtProjected = box[33];
    txtEndDate = box[34];
    job->addWidget(new QLabel(captionOf(35), fraJob), 2, 0);
    job->addWidget(box[35], 2, 1, 1, 6);
    outer->addWidget(fraJob);

    // Comments.
    outer->addWidget(new QLabel(QStringLiteral("Comments:"), this));
    auto* comments = new QPlainTextEdit(this);
    comments->setObjectName(QStringLiteral("txtFields1_36"));
    comments->setTabChangesFocus(true);
    comments->setFixedHeight(px(700));
    outer->addWidget(comments);

    // Label template and the commands.
    auto* bottom = new QHBoxLayout;
    cmbTemplate = new QComboBox(this);
    cmbTemplate->setObjectName(QStringLiteral("cmbTemplate"));
    cmbTemplate->setMinimumWidth(px(2400));
    auto* cmdTemplate = button(this, "cmdTemplate", QStringLiteral("Label Template"));
    auto* cmdPrint = button(this, "cmdPrint", QStringLiteral("&Print"));
    cmdOK = button(this, "cmdOK", QStringLiteral("&OK"));
    auto* cmdCancel = button(this, "cmdCancel", QStringLiteral("&Cancel"));
    auto* cmdClose = button(this, "cmdClose", QStringLiteral("&Help"));
    bottom->addWidget(cmbTemplate);
    bottom->addWidget(cmdTemplate);
    bottom->addWidget(cmdPrint);
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    bottom->addWidget(cmdClose);
    outer->addLayout(bottom);

    statusBar1_ = new StatusLine(this);
    statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar1_->setFixedHeight(px(StatusHeight));
    outer->addWidget(statusBar1_);
    binder_->setStatusLine(statusBar1_);

    // Bindings: the name box is bound at load, when the kind's name column is known.
    for (const BoxDef& d : Boxes)
        if (d.field)
            binder_->bind(box[d.index], QString::fromLatin1(d.field));
    binder_->bind(chkHold, QStringLiteral("Hold"));
    binder_->bind(comments, QStringLiteral("Comments"));
    // The filter gives each line edit of the table the double click handled in eventFilter;
    // txtParent is not in the table and gets none.
    for (QLineEdit* e : box) {
        ColourWhileFocused(e);
        e->installEventFilter(this);
    }
    // A QPlainTextEdit gets its mouse events on the viewport, so the filter sits there.
    comments->viewport()->installEventFilter(this);
    for (QComboBox* c : {cmbType, cmbJobStatus, cmbTemplate})
        ColourWhileFocused(c);
    ColourWhileFocused(comments);
    ColourWhileFocused(txtParent);

    connect(binder_, &RowBinder::edited, this, [this] {
        if (loaded_)
            setChanged(true);
    });
    // The company name is kept trimmed.
    connect(binder_, &RowBinder::left, this, [this](const QString& field, QWidget* control) {
        if (field.compare(QLatin1String("CompanyName"), Qt::CaseInsensitive) != 0)
            return;
        // Written back only when trimming changes the text, so leaving a tidy box is not an edit.
        const QString text = RowBinder::controlText(control);
        if (text != text.trimmed())
            binder_->setValue(field, text.trimmed());
    });
    // The parent box is not bound, so the binder does not report its changes.
    connect(txtParent, &QLineEdit::textChanged, this, [this] {
        if (loaded_)
            setChanged(true);
    });
    connect(cmdOK, &QPushButton::clicked, this, &CustDet::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &CustDet::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &CustDet::cmdClose_Click);
    connect(cmdEditType, &QPushButton::clicked, this, &CustDet::cmdEditType_Click);
    connect(cmdCustomer, &QPushButton::clicked, this, &CustDet::cmdCustomer_Click);
    connect(dateButton[0], &QPushButton::clicked, this, &CustDet::cmdStartdate_Click);
    connect(dateButton[1], &QPushButton::clicked, this, &CustDet::cmdProjected_Click);
    connect(dateButton[2], &QPushButton::clicked, this, &CustDet::cmdEndDate_Click);
    connect(copy, &QPushButton::clicked, this, &CustDet::cmdCopy_Click);
    connect(cmdTemplate, &QPushButton::clicked, this, &CustDet::cmdTemplate_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &CustDet::cmdPrint_Click);
    // clicked and activated are emitted for the user's actions only; setChecked and
    // setCurrentIndex in loadRow do not run these handlers.
    connect(chkJob, &QCheckBox::clicked, this, &CustDet::chkJob_Click);
    connect(cmbType, &QComboBox::activated, this, &CustDet::typeComboClicked);
    connect(cmbJobStatus, &QComboBox::activated, this, &CustDet::jobStatusClicked);
    connect(cmbTemplate, &QComboBox::activated, this, &CustDet::templateComboClicked);
}

// Looks a field up in lower case, as loadRow stored it; nullptr for a field without a box.
QWidget* CustDet::boxOf(const QString& field) const { return boxes_.value(field.toLower()); }

// The enabled OK button is the mark of an unsaved change. pbNeedSave is not touched: it turns true
// in cmdOK_Click once the row is written.
void CustDet::setChanged(bool changed) { cmdOK->setEnabled(changed); }

void CustDet::reportFailure(const QString& text) { ReportFailure(text); }

// Settles the kind first, then new or existing, because the right asked for depends on both. False
// means the window must not be shown.
bool CustDet::Form_Load()
{
    loaded_ = false;
    try {
        table_ = PartyTableOf(pbRegim);
        // Takes the table's spelling, since the labels, the caption and the messages use it:
        // "vendor" becomes "Vendor".
        pbRegim = table_.regim;
        // Either sign makes a new record: pbNew false with key 0 becomes pbNew true with key -1.
        if (pbNew || pbInvKey <= 0) {
            pbNew = true;
            pbInvKey = -1;
        }
        if (!CheckAreaRight(table_.regim, pbNew ? RightAction::Create : RightAction::Change))
            return false;
        loadRow();
    } catch (const AppError& e) {
        reportFailure(e.description());
        return false;
    }
    loaded_ = true;
    return true;
}

void CustDet::loadRow()
{
    Connection& db = SharedDb();
    // 1, 2. The row; a new one with 0 in its numbers and Yes/No fields.
    rs_ = std::make_unique<Recordset>();
    // Table and column names come from the fixed set of PartyTableOf; only the key is bound. For a
    // new record the recordset is there to take the row that addNew puts in.
    if (!rs_->open(QStringLiteral("select * from %1 where %2=?").arg(table_.table, table_.keyColumn), db,
                   CursorType::Keyset, LockType::BatchOptimistic, {qlonglong(pbInvKey)}))
        ThrowFirstError(&db, QStringLiteral("The record could not be read."));
    if (!pbNew && rs_->eof()) {
        // A key that finds no row: the window adds one, as for a new record.
        pbNew = true;
        pbInvKey = -1;
    }
    if (pbNew) {
        // The row must be added first, as ZeroNumbersAfterKey fills the current row. It stays
        // pending until updateBatch, so Cancel leaves nothing in the table.
        rs_->addNew();
        ZeroNumbersAfterKey(*rs_);
    }
    const bool vendor = table_.table == QLatin1String("Vendor");
    setWindowTitle(table_.regim);
    if (vendor) {
        QPalette p = palette();
        p.setColor(QPalette::Window, BgrToColor(VendorBackColour));
        setPalette(p);
        setAutoFillBackground(true);
    }
    lblParent->setText(QStringLiteral("Parent ") + table_.regim);

    // 3. The bound boxes.
    binder_->bind(txtName, table_.nameColumn);
    binder_->setRecordset(rs_.get());
    binder_->load();
    boxes_.clear();
    for (QWidget* w : findChildren<QWidget*>())
        if (!binder_->fieldOf(w).isEmpty())
            boxes_.insert(binder_->fieldOf(w).toLower(), w);
    // These two words are the ones CheckPartySave answers with as focus, and no control is bound
    // to a field of that name.
    boxes_.insert(QStringLiteral("parent"), txtParent);
    boxes_.insert(QStringLiteral("name"), txtName);

    // 4. Types; 5. the parent's name; 6. job statuses.
    fillTypeCombo();
    // Parent is written as text, "0" for none, hence the conversion.
    const long parent = ToLong(rs_->value(QStringLiteral("Parent")));
    txtParent->setText(parent > 0 ? (vendor ? VendorNameOf(parent, db) : CustomerNameOf(parent, db)) : QString());
    cmbJobStatus->clear();
    cmbJobStatus->addItems(JobStatusNames());
    const long status = ToLong(rs_->value(QStringLiteral("JobStatus")));
    // Status 3 selects index 2, "Awarded"; 0 or 7 lies outside the list and selects nothing.
    cmbJobStatus->setCurrentIndex(status >= 1 && status <= JobStatusNames().size() ? int(status) - 1 : -1);

    // 7. The label template: the record's, else the first of its kind.
    FillTemplateCombo(cmbTemplate, table_.regim, db);
    QVariant templateKey = rs_->value(QStringLiteral("TemplateKey"));
    // Entries 0 and 1 are not taken as templates, so a hit below 2 counts as none found. With a
    // key of 0 and five entries, index 2 is selected and its key goes into the pending row; with a
    // key of 0 and only two entries, nothing is selected.
    if ((ToLong(templateKey) <= 0 || SelectComboByKey(cmbTemplate, templateKey) < 2) && cmbTemplate->count() > 2) {
        cmbTemplate->setCurrentIndex(2);
        // OK is still disabled when loading ends, so this default reaches the table only with a
        // save the user makes.
        rs_->setValue(QStringLiteral("TemplateKey"), cmbTemplate->itemData(2));
    } else if (ToLong(templateKey) <= 0) {
        cmbTemplate->setCurrentIndex(-1);
    }

    // 8. "Job".
    chkJob->setChecked(parent > 0);
    jobRule();

    // 9, 10.
    statusBar1_->setStext(pbNew ? QStringLiteral("Nem client") : QStringLiteral("Edit client information"));
    pbNeedSave = false;
    setChanged(false);
    ApplyMainFont(this);
}

// Fills the list for the kind, then has showType select the type the row holds. Called again after
// the type editor, when the list may have changed.
void CustDet::fillTypeCombo()
{
    if (table_.table == QLatin1String("Vendor"))
        FillVendorTypeCombo(cmbType, false);
    else
        FillCustomerTypeCombo(cmbType, false);
    showType();
}

// Vendors keep their type in CustomerType too. Reading it from the row makes this also the way to
// undo a combo choice that was not stored.
void CustDet::showType() { selectKey(cmbType, binder_->value(QStringLiteral("CustomerType"))); }

// Only the display follows the tick: the parent stays in its box and in the row when the tick is
// removed, and WritePartyColumns writes "0" for it at the save.
void CustDet::jobRule()
{
    const bool on = chkJob->isChecked();
    txtParent->setEnabled(on);
    cmdCustomer->setEnabled(on);
    lblParent->setEnabled(on);
    fraJob->setVisible(on);
    lblName->setText(on ? QStringLiteral("Job Name") : table_.regim + QStringLiteral(" Name"));
}

void CustDet::chkJob_Click() { jobRule(); }

// To be called after Form_Load, when table_ and the row are there. The name goes to the box and to
// the row, because cmdOK_Click checks the box's text while updateBatch stores the field.
void CustDet::PresetName(const QString& name)
{
    txtName->setText(name);
    binder_->setValue(table_.nameColumn, name);
    setChanged(true);
}

// Entry 0 opens the editor for a new type, entries from 2 on are types, and entry 1 stores
// nothing.
void CustDet::typeComboClicked(int index)
{
    if (!loaded_)
        return;
    try {
        if (index == 0) {
            LookupEditor editor(table_.table == QLatin1String("Vendor") ? LookupList::VendorType : LookupList::CustomerType,
                                this);
            editor.pbNew = true;
            editor.pbKey = 0;
            editor.pbOk = false;
            if (editor.Form_Load()) {
                editor.exec();
                if (editor.pbOk) {
                    binder_->setValue(QStringLiteral("CustomerType"), qlonglong(editor.pbKey));
                    // The new type is not in the list yet, so it must be refilled before showType
                    // can find it.
                    fillTypeCombo();
                }
            }
        } else if (index > 1) {
            binder_->setValue(QStringLiteral("CustomerType"), qlonglong(ToLong(cmbType->itemData(index))));
        }
        // After a cancelled editor this puts the combo back from entry 0 to the stored type.
        showType();
        setChanged(true);
        txtName->setFocus();
    } catch (const AppError& e) {
        reportFailure(e.description());
    }
}

// Edits the selected type; with no selection the key is 0 and the editor opens for a new one.
// Entry 1 is no type and does nothing.
void CustDet::cmdEditType_Click()
{
    if (cmbType->currentIndex() == 1)
        return;
    try {
        const long key = cmbType->currentIndex() >= 0 ? ToLong(cmbType->currentData()) : 0;
        LookupEditor editor(table_.table == QLatin1String("Vendor") ? LookupList::VendorType : LookupList::CustomerType,
                            this);
        editor.pbKey = key;
        editor.pbNew = key <= 0;
        editor.pbOk = false;
        if (!editor.Form_Load())
            return;
        editor.exec();
        if (editor.pbOk) {
            binder_->setValue(QStringLiteral("CustomerType"), qlonglong(editor.pbKey));
            fillTypeCombo();
            setChanged(true);
        }
        txtName->setFocus();
    } catch (const AppError& e) {
        reportFailure(e.description());
    }
}

void CustDet::jobStatusClicked(int index)
{
    if (!loaded_)
        return;
    // The reverse of loadRow: index 2 is stored as status 3, and no selection as 0.
    binder_->setValue(QStringLiteral("JobStatus"), index >= 0 ? index + 1 : 0);
    setChanged(true);
}

// Hands the choice to TemplateComboClick and stores the key it returns, rather than the entry's
// own data.
void CustDet::templateComboClicked()
{
    if (!loaded_)
        return;
    try {
        QVariant key = binder_->value(QStringLiteral("TemplateKey"));
        // The combo's lower left corner on the screen, in pixels; the call below takes it in
        // twips, the vertical value first.
        const QPoint at = cmbTemplate->mapToGlobal(QPoint(0, cmbTemplate->height()));
        // The routine's own window may fill the combo again: no handler acts meanwhile.
        loaded_ = false;
        long chosen = 0;
        try {
            chosen = TemplateComboClick(cmbTemplate, key, table_.regim, int(PixelsToTwips(at.y())),
                                        int(PixelsToTwips(at.x())));
        } catch (...) {
            // Without this an exception would leave loaded_ false, and later edits would no longer
            // enable OK.
            loaded_ = true;
            throw;
        }
        loaded_ = true;
        binder_->setValue(QStringLiteral("TemplateKey"), qlonglong(chosen));
        setChanged(true);
    } catch (const AppError& e) {
        reportFailure(e.description());
    }
}

// Lets the user pick the parent from the list. The picker's pbInvKey carries the present parent in
// and the chosen key out; 0 or less leaves the parent as it is.
void CustDet::cmdCustomer_Click()
{
    try {
        Filter::Default().pbFilterIni = false;
        CustomerListN picker(this);
        picker.regim = table_.regim;
        picker.pbInvKey = ToLong(binder_->value(QStringLiteral("Parent")));
        picker.pbSelect = true;
        // Over the parent box, its right edge on the window's.
        const QPoint boxTop = txtParent->mapToGlobal(QPoint(0, 0));
        // The list ends where the parent box begins. right() is the last pixel inside the frame,
        // so 1 is added to get the edge.
        picker.setTop(PixelsToTwips(boxTop.y()) - picker.Height());
        picker.setLeft(PixelsToTwips(frameGeometry().right() + 1) - picker.Width());
        picker.Show();
        const long key = picker.pbInvKey;
        picker.Unload();
        if (key > 0) {
            // The record itself or one under it would make the parent chain a loop.
            if (!pbNew && ChainReaches(SharedDb(), table_.chain, key, pbInvKey)) {
                MsgBox(table_.chain == Chain::Customer
                           ? QStringLiteral("A customer cannot be a job of itself or of one of its own jobs.")
                           : QStringLiteral("A vendor cannot be placed under itself or under one of its own sub-vendors."),
                       Vb::OKOnly | Vb::Exclamation, table_.regim);
            } else {
                // Stored as text, the form WritePartyColumns uses. A changed text in the parent
                // box then enables OK through textChanged.
                binder_->setValue(QStringLiteral("Parent"), QString::number(key));
                txtParent->setText(table_.table == QLatin1String("Vendor") ? VendorNameOf(key) : CustomerNameOf(key));
            }
        }
        txtName->setFocus();
    } catch (const AppError& e) {
        reportFailure(e.description());
    }
}

// Opens the calendar at the field's date, just above the box and shifted left by a third of its
// own width. The focus goes back to the name whether or not a date was taken.
void CustDet::pickDate(QLineEdit* box, const QString& field)
{
    try {
        Calendar cal(this);
        cal.setTekDate(binder_->value(field));
        const QPoint boxTop = box->mapToGlobal(QPoint(0, 0));
        cal.move(boxTop.x() - cal.width() / 3, boxTop.y() - cal.height() - px(50));
        cal.exec();
        if (cal.flag) {
            const QVariant before = binder_->value(field);
            // The field gets midnight of the day. Only the days are compared, so picking the same
            // day again does not enable OK here.
            binder_->setValue(field, QDateTime(cal.TekDate(), QTime(0, 0)));
            if (before.toDate() != cal.TekDate())
                setChanged(true);
        }
        txtName->setFocus();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void CustDet::cmdStartdate_Click() { pickDate(txtStartDate, QStringLiteral("JobStartDate")); }
void CustDet::cmdProjected_Click() { pickDate(txtProjected, QStringLiteral("JobProjectedEndDate")); }
void CustDet::cmdEndDate_Click() { pickDate(txtEndDate, QStringLiteral("JobEndDate")); }

void CustDet::cmdCopy_Click()
{
    // Set when at least one field went through, so a copy that failed throughout does not enable
    // OK here.
    bool copied = false;
    for (const auto& pair : CopiedFields) {
        // Each line on its own: one that cannot be copied is skipped.
        try {
            binder_->setValue(QLatin1String(pair[1]), binder_->value(QLatin1String(pair[0])));
            copied = true;
        } catch (const AppError&) {
        }
    }
    if (copied && loaded_)
        setChanged(true);
}

// A text without a dot is passed over, so a double click on an ordinary word does nothing; with
// one, LinkTargetOf decides, and an invalid result is dropped silently.
void CustDet::textDoubleClicked(const QString& text)
{
    if (!text.contains(QLatin1Char('.')))
        return;
    const QUrl target = LinkTargetOf(text);
    if (!target.isValid())
        return;
    if (!QDesktopServices::openUrl(target))
        ShowErrorBox(QStringLiteral("The address could not be opened: ") + target.toDisplayString());
}

// Writes to the address in the Account No box, and does nothing unless the text holds an @ and
// reads as a mailto link. Without a main window the subject is just "From ".
void CustDet::MailAccountNo()
{
    const auto* box = qobject_cast<QLineEdit*>(boxOf(QStringLiteral("AccountNumber")));
    if (!box || !box->text().contains(QLatin1Char('@')))
        return;
    // One plain address only: a query or a second address in the box must not reach the mail
    // program's headers.
    const QUrl address = LinkTargetOf(box->text());
    if (address.scheme() != QLatin1String("mailto"))
        return;
    // The link is not escaped: the subject and body go encoded, so a caption with "&" or "#"
    // stays the subject.
    const QString caption = MainForm ? MainForm->windowTitle() : QString();
    OpenMailClient(address.path(), QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("From ") + caption)),
                   QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral(" "))));
}

// Acts on double clicks only and passes each event on, so the box still selects the word.
bool CustDet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto* e = qobject_cast<QLineEdit*>(watched))
            textDoubleClicked(e->text());
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(watched->parent()))
            textDoubleClicked(memo->toPlainText());
    }
    return QDialog::eventFilter(watched, event);
}

// Previews nothing without a name. The label is named by kind, "CustomerLabel" or "VendorLabel",
// and template 0 stands for no template selected.
void CustDet::cmdPrint_Click()
{
    if (NzText(binder_->value(table_.nameColumn)).toString().isEmpty())
        return;
    try {
        PreviewRecordLabel(table_.regim + QStringLiteral("Label"),
                           cmbTemplate->currentIndex() >= 2 ? ToLong(cmbTemplate->currentData()) : 0, pbInvKey,
                           NzText(binder_->value(QStringLiteral("FullName"))).toString());
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void CustDet::cmdTemplate_Click()
{
    if (cmbTemplate->currentIndex() < 2)
        return;
    try {
        // Designing may answer with another template key; only a positive one that differs from
        // the row's is stored.
        const long designed = DesignRecordLabel(table_.regim, ToLong(cmbTemplate->currentData()), pbInvKey);
        if (designed > 0 && designed != ToLong(binder_->value(QStringLiteral("TemplateKey")))) {
            binder_->setValue(QStringLiteral("TemplateKey"), qlonglong(designed));
            setChanged(true);
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void CustDet::focusBox(const QString& focus)
{
    if (QWidget* w = boxOf(focus))
        w->setFocus();
}

// Checks, writes, then closes. A refusal or an error leaves the window open with its edits; only a
// finished updateBatch leads to close().
void CustDet::cmdOK_Click()
{
    Connection* db = DbConnection.get();
    if (!db || !rs_ || !rs_->isOpen()) {
        reportFailure(QStringLiteral("Operation is not allowed when the object is closed."));
        return;
    }
    try {
        PartySaveInput in;
        in.key = pbNew ? -1 : pbInvKey;
        in.name = txtName->text();
        in.job = chkJob->isChecked();
        in.parentText = txtParent->text();
        in.parentKey = ToLong(binder_->value(QStringLiteral("Parent")));
        // The texts are taken from the boxes, as the check is about what was typed. The field
        // names come back as check.focus, so they must be names boxOf knows.
        in.numbers = {{QStringLiteral("Discount"), QStringLiteral("CurrBalance"), RowBinder::controlText(boxOf("CurrBalance"))},
                      {QStringLiteral("Credit Limit"), QStringLiteral("CreditLimit"),
                       RowBinder::controlText(boxOf("CreditLimit"))}};
        const PartySaveCheck check = CheckPartySave(*db, table_, in);
        if (!check.ok()) {
            MsgBox(check.message, Vb::OKOnly, check.title);
            focusBox(check.focus);
            return;
        }
        WaitPointer busy;
        if (cmbTemplate->currentIndex() >= 2)
            rs_->setValue(QStringLiteral("TemplateKey"), cmbTemplate->currentData());
        PartyRowWrite w;
        w.fullName = check.fullName;
        w.job = in.job;
        w.parentKey = in.parentKey;
        w.userKey = CurrentUserKey;
        w.now = QDateTime::currentDateTime();
        WritePartyColumns(*rs_, w);
        if (!rs_->updateBatch())
            ThrowFirstError(db, QStringLiteral("The record could not be saved."));
        // Read after the update, as the database gives a new row its key then. OpenPartyEditor
        // hands key and name to its caller.
        pbInvKey = ToLong(rs_->value(table_.keyColumn));
        pbNew = false;
        pbInvNomer = check.fullName;
        // Must precede close(): closeEvent reads it for the dialog result.
        pbNeedSave = true;
        setChanged(false);
        busy.restore();
        close();
        QApplication::processEvents();
    } catch (const AppError& e) {
        pbNeedSave = false;
        reportFailure(e.description());
    }
}

// Clears pbNeedSave so that the caller sees no save, then closes; Form_Unload discards the pending
// row.
void CustDet::cmdCancel_Click()
{
    pbNeedSave = false;
    close();
}

// Esc arrives here and counts as Cancel.
void CustDet::reject() { cmdCancel_Click(); }

// The base handler is not called: it would go through reject(), and cmdCancel_Click would clear
// pbNeedSave right after a save.
void CustDet::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
    QDialog::done(pbNeedSave ? Accepted : Rejected);
}

// Puts the focus in the name box on the first activation after loading. activated_ keeps a later
// return from a message box or picker from pulling the focus away from another box.
bool CustDet::event(QEvent* event)
{
    const bool done = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && loaded_ && !activated_) {
        activated_ = true;
        txtName->setFocus();
    }
    return done;
}

// Runs from closeEvent and again from the destructor, where unloaded_ stops it. Clearing loaded_
// keeps late signals from counting as edits once the recordset is closed.
void CustDet::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    loaded_ = false;
    if (rs_ && rs_->isOpen()) {
        rs_->cancelBatch();
        rs_->close();
    }
}

// Any kind other than Vendor opens as a customer, and a request without a positive key as a new
// record.
OpenResult OpenPartyEditor(const OpenRequest& request)
{
    CustDet w(OwnerWindow());
    w.pbRegim = request.kind == OpenerKind::Vendor ? QStringLiteral("Vendor") : QStringLiteral("Customer");
    w.pbNew = request.isNew || request.key <= 0;
    w.pbInvKey = w.pbNew ? -1 : request.key;
    w.pbNeedSave = false;
    w.pbCustomer = -1;
    if (!w.Form_Load())
        return {};
    const QString name = request.preset(Preset::Name).toString();
    if (!name.isEmpty()) {
        w.PresetName(name);
        SelectTypedName(w.findChild<QLineEdit*>(QStringLiteral("txtFields1_1")));
    }
    w.exec();
    OpenResult r;
    r.saved = w.pbNeedSave;
    // Key and name are given only after a save; otherwise the caller gets 0 and an empty name.
    r.key = w.pbNeedSave ? w.pbInvKey : 0;
    r.name = w.pbNeedSave ? w.pbInvNomer : QString();
    return r;
}
