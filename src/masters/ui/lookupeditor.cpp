/*
 * Builds a modal editor whose boxes depend on the list's definition, and moves one row between the
 * database and those boxes. The constructor creates and binds the controls; Form_Load then opens a
 * batch recordset on the row, or adds a blank one, and hands it to the binder, which fills the
 * boxes. OK checks the input, writes the columns and sends the batch, while closing drops what was
 * not sent. The binder points into the recordset, so the two are taken apart in a fixed order. The
 * functions at the end run the editor for the openers registry.
 */
#include "lookupeditor.h"

#include "core/ui/formtools.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/shareddb.h"
#include "core/ui/combos.h"
#include "core/ui/rowbinder.h"
#include "core/ui/startup.h"
#include "core/userrights.h"
#include "masters/chainreaches.h"
#include "masters/newrow.h"
#include "masters/numberboxes.h"
#include "core/ui/windowplacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Measures are in twips. The boxes end at 1900 + 3500 = 5400, which leaves a right margin of 200
// in the width of 5600.
constexpr int WindowWidth = 5600;
constexpr int BoxLeft = 1900;
constexpr int BoxWidth = 3500;
constexpr int RowHeight = 400;

int px(double twips) { return TwipsToPixels(twips); }

void place(QWidget* w, int left, int top, int width, int height = 300)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QLabel* label(QWidget* parent, const QString& caption, int left, int top, int width)
{
    auto* l = new QLabel(caption, parent);
    // The label starts 20 twips lower and is 260 high, which puts its middle at 150, level with
    // the middle of a box 300 high.
    place(l, left, top + 20, width, 260);
    return l;
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    place(e, left, top, width);
    return e;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    place(c, left, top, width, 280);
    return c;
}

// Whether a parent entry is a row (not "<Add new>" or the line in the lists that have them).
bool isRowEntry(LookupParents parents, int index)
{
    // In the lists other than Types the entries 0 and 1 are not rows, so index 2 is the first real
    // parent. An index of -1, nothing chosen, is refused in both cases.
    return parents == LookupParents::Types ? index >= 0 : index >= 2;
}

} // namespace

// def_ is a reference, so the definition that LookupListOf returns must outlive the window.
LookupEditor::LookupEditor(LookupList list, QWidget* parent) : QDialog(parent), def_(LookupListOf(list))
{
    setObjectName(def_.window);
    setWindowTitle(def_.caption);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    binder_ = new RowBinder(this);
    buildControls();
}

// Also serves a window that was loaded and never closed, or only hidden by OK; after a close
// Form_Unload does nothing. rs_ is destroyed as a member before QDialog deletes the child widgets,
// so the binder has to let go of it here.
LookupEditor::~LookupEditor()
{
    Form_Unload();
    // Closing the window moves the focus out of bound boxes after the recordset has gone.
    if (binder_)
        binder_->release();
}

// Lays the controls out from top to bottom: y is the top of the next row, each block moves it on
// by what it used, and its last value gives the window's height. A block added for a list must
// therefore advance y.
void LookupEditor::buildControls()
{
    int y = 200;
    // The main box.
    if (def_.list == LookupList::Comments) {
        auto* memo = new QPlainTextEdit(this);
        memo->setObjectName(def_.mainBox);
        // Tab moves to the next control instead of typing a tab into the text.
        memo->setTabChangesFocus(true);
        place(memo, 120, y, WindowWidth - 240, 1300);
        binder_->bind(memo, def_.column);
        mainBox_ = memo;
        y += 1400;
    } else {
        label(this, def_.mainCaption, 120, y, BoxLeft - 160);
        auto* box = lineEdit(this, def_.mainBox, BoxLeft, y, BoxWidth);
        binder_->bind(box, def_.column);
        mainBox_ = box;
        if (def_.list == LookupList::SalesTaxCode) {
            box->setAlignment(Qt::AlignHCenter);
            place(box, BoxLeft, y, 900);
        }
        y += RowHeight;
    }

    switch (def_.list) {
    case LookupList::Location: {
        label(this, QStringLiteral("Address"), 120, y, BoxLeft - 160);
        // The address lines stand 340 twips apart and y has already moved past the fourth when the
        // loop ends. The 60 added after it makes the step to the phone box a full row of 400.
        for (int i = 1; i <= 4; ++i, y += RowHeight - 60)
            binder_->bind(lineEdit(this, QStringLiteral("Text1_%1").arg(i), BoxLeft, y, BoxWidth),
                          QStringLiteral("Address%1").arg(i));
        y += 60;
        label(this, QStringLiteral("Phone"), 120, y, BoxLeft - 160);
        binder_->bind(lineEdit(this, QStringLiteral("Text1_5"), BoxLeft, y, BoxWidth), QStringLiteral("Phone"));
        y += RowHeight;
        label(this, QStringLiteral("Comments"), 120, y, BoxLeft - 160);
        binder_->bind(lineEdit(this, QStringLiteral("Text1_6"), BoxLeft, y, BoxWidth), QStringLiteral("Comments"));
        y += RowHeight;
        break;
    }
    case LookupList::SalesTaxCode: {
        label(this, QStringLiteral("Description"), 120, y, BoxLeft - 160);
        binder_->bind(lineEdit(this, QStringLiteral("Text2"), BoxLeft, y, BoxWidth), QStringLiteral("Description"));
        y += RowHeight;
        binder_->bind(checkBox(this, QStringLiteral("chkTaxable"), QStringLiteral("Taxable"), BoxLeft, y, 1800),
                      QStringLiteral("Taxable"));
        y += RowHeight;
        break;
    }
    case LookupList::PaymentMethod: {
        label(this, QStringLiteral("Payment Type"), 120, y, BoxLeft - 160);
        auto* types = new QComboBox(this);
        types->setObjectName(QStringLiteral("cmbPaymentType"));
        // A payment type outside the list can be typed; NoInsert keeps Enter from adding it to the
        // entries.
        types->setEditable(true);
        types->setInsertPolicy(QComboBox::NoInsert);
        types->addItems(PaymentTypeNames());
        place(types, BoxLeft, y, BoxWidth);
        binder_->bind(types, QStringLiteral("PaymentType"));
        y += RowHeight;
        break;
    }
    case LookupList::PaymentTerms: {
        optStandart_ = new QRadioButton(QStringLiteral("Standart"), this);
        optStandart_->setObjectName(QStringLiteral("optStandart"));
        place(optStandart_, 120, y, 2000, 280);
        optDateDriven_ = new QRadioButton(QStringLiteral("Date Driven"), this);
        optDateDriven_->setObjectName(QStringLiteral("optDateDriven"));
        place(optDateDriven_, 2800, y, 2000, 280);
        // The signal is clicked, not toggled: it does not fire when showTermOption sets the
        // buttons by setChecked, so the handler runs for the user's choice only.
        connect(optStandart_, &QRadioButton::clicked, this, [this] { optDateDriven_Click(false); });
        connect(optDateDriven_, &QRadioButton::clicked, this, [this] { optDateDriven_Click(true); });
        y += RowHeight;
        int n = 1;
        // termBoxes_ keeps the boxes in the order they are made, which is the order OK checks them
        // in. The two control lists decide what showTermOption enables, so the label, box and unit
        // of a term go into the same one.
        for (const TermBox& t : PaymentTermBoxes()) {
            QLabel* before = label(this, t.caption, 120, y, 3000);
            QLineEdit* box = lineEdit(this, QStringLiteral("Text1_%1").arg(n++), 3200, y, 700);
            QLabel* unit = label(this, t.unit, 3980, y, 1600);
            binder_->bind(box, t.field);
            termBoxes_.append({t.caption, box});
            (t.dateDriven ? dateDrivenControls_ : standardControls_) << before << box << unit;
            y += RowHeight - 40;
        }
        y += 80;
        break;
    }
    default: break;
    }

    const QString inactiveCaption =
        def_.list == LookupList::PaymentTerms ? QStringLiteral("Term is inactive") : QStringLiteral("Inactive");
    binder_->bind(checkBox(this, QStringLiteral("chkInactive"), inactiveCaption, BoxLeft, y, 2400),
                  QStringLiteral("Inactive"));
    y += RowHeight;

    if (def_.byFullName()) {
        chkParent_ = checkBox(this, QStringLiteral("chkParent"), def_.parentCaption, 120, y, BoxLeft - 160);
        cmbParent_ = new QComboBox(this);
        cmbParent_->setObjectName(QStringLiteral("cmbParent"));
        place(cmbParent_, BoxLeft, y, BoxWidth);
        connect(chkParent_, &QCheckBox::clicked, this, &LookupEditor::chkParent_Click);
        y += RowHeight + 60;
    }

    const bool terms = def_.list == LookupList::PaymentTerms;
    auto* ok = new QPushButton(terms ? QStringLiteral("&OK") : QStringLiteral("OK"), this);
    ok->setObjectName(terms ? QStringLiteral("cmdOK") : QStringLiteral("OKButton"));
    const bool ampCancel = terms || def_.list == LookupList::VendorType;
    auto* cancel = new QPushButton(ampCancel ? QStringLiteral("&Cancel") : QStringLiteral("Cancel"), this);
    cancel->setObjectName(terms ? QStringLiteral("cmdCancel") : QStringLiteral("CancelButton"));
    // Without auto-default, Cancel does not become the default button when it gets the focus, so
    // OK stays the one that Enter presses.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    ok->setDefault(true);
    place(ok, WindowWidth - 2700, y, 1200, 360);
    place(cancel, WindowWidth - 1380, y, 1200, 360);
    connect(ok, &QPushButton::clicked, this, &LookupEditor::OKButton_Click);
    connect(cancel, &QPushButton::clicked, this, &LookupEditor::CancelButton_Click);
    setFixedSize(px(WindowWidth), px(y + 520));
    // Runs last because it finds the boxes among the children that exist by now. The inner line
    // edit of an editable combo is found as well.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w))
            ColourWhileFocused(w);
}

void LookupEditor::reportFailure(const QString& text) { ReportFailure(text); }

bool LookupEditor::Form_Load()
{
    pbOk = false;
    // Asked before anything is read. The condition groups as (pbNew || pbKey <= 0) ? Create :
    // Change, so a key of 0 or -1 needs the Create right even when pbNew is false.
    if (def_.list == LookupList::Location
        && !CheckAreaRight(QStringLiteral("Warehouse"), pbNew || pbKey <= 0 ? RightAction::Create : RightAction::Change))
        return false;
    try {
        loadRow();
    } catch (const AppError& e) {
        reportFailure(e.description());
        return false;
    }
    ApplyMainFont(this);
    return true;
}

void LookupEditor::loadRow()
{
    Connection& db = SharedDb();
    // Brings the two ways of asking for a new row into one state, since later steps test pbNew
    // alone.
    if (pbNew || pbKey <= 0) {
        pbNew = true;
        pbKey = 0;
    }
    rs_ = std::make_unique<Recordset>();
    // For a new row this runs with key 0 and serves to get the table's columns, which addNew then
    // fills. Edits wait in the recordset until OK calls updateBatch.
    if (!rs_->open(QStringLiteral("select * from %1 where PKey=?").arg(def_.table), db, CursorType::Keyset,
                   LockType::BatchOptimistic, {qlonglong(pbKey)}))
        ThrowFirstError(&db, QStringLiteral("The row could not be read."));
    // A key that finds no row gives a new row, as a new opening would.
    if (!pbNew && rs_->eof()) {
        pbNew = true;
        pbKey = 0;
    }
    if (pbNew) {
        rs_->addNew();
        if (def_.list == LookupList::PaymentTerms) {
            ZeroNumbersAfterKey(*rs_);
        } else {
            // Set explicitly, so that a new row whose check boxes are never touched is saved with
            // False in these columns.
            rs_->setValue(QStringLiteral("Inactive"), false);
            if (def_.list == LookupList::SalesTaxCode)
                rs_->setValue(QStringLiteral("Taxable"), false);
        }
    }
    binder_->setRecordset(rs_.get());
    binder_->load();
    if (def_.list == LookupList::SalesTaxCode) {
        binder_->setMaxCharacters(mainBox_, 3);
        if (auto* description = findChild<QLineEdit*>(QStringLiteral("Text2")))
            binder_->setMaxCharacters(description, 50);
    }
    if (def_.byFullName())
        fillParents();
    if (def_.list == LookupList::PaymentTerms) {
        // The two radio buttons are not bound to a column: the choice lives in dateDriven_ from
        // here on, and OK writes it back to DateDriven.
        dateDriven_ = ToLong(rs_->value(QStringLiteral("DateDriven"))) != 0;
        showTermOption(dateDriven_);
    }
}

// Fills the parent combo and takes out the entries that would close a loop. When row 5 is edited
// and row 8 lies under it, the chain from 8 reaches 5, so 8 is removed along with 5. The loop runs
// from the last entry to the first, so that a removal does not shift entries still to be tested. A
// new row has nothing under it and skips this.
void LookupEditor::fillParents()
{
    Connection& db = SharedDb();
    const long self = pbNew ? 0 : pbKey;
    switch (def_.list) {
    case LookupList::Location: FillLocationCombo(cmbParent_, self, false, db); break;
    case LookupList::JobType: FillJobTypeCombo(cmbParent_, db); break;
    case LookupList::VendorType: FillVendorTypeCombo(cmbParent_, true, db); break;
    default: FillCustomerTypeCombo(cmbParent_, true, db); break;
    }
    // The row itself and the rows under it cannot be its parent.
    if (self > 0)
        for (int i = cmbParent_->count() - 1; i >= 0; --i)
            if (isRowEntry(def_.parents, i) && ChainReaches(db, def_.chain, ToLong(cmbParent_->itemData(i)), self))
                cmbParent_->removeItem(i);
    // Filling and removing can leave some entry current, so the choice is cleared before the row's
    // own parent is selected.
    cmbParent_->setCurrentIndex(-1);
    const long parent = ToLong(rs_->value(QStringLiteral("Parent")));
    chkParent_->setChecked(parent > 0);
    if (parent > 0) {
        QVariant key = qlonglong(parent);
        SelectComboByKey(cmbParent_, key);
    }
    cmbParent_->setEnabled(chkParent_->isChecked());
}

// Unticking leaves the choice in the disabled combo. OK reads a parent only while the box is
// ticked, so ticking again brings the same choice back.
void LookupEditor::chkParent_Click() { cmbParent_->setEnabled(chkParent_->isChecked()); }

void LookupEditor::optDateDriven_Click(bool dateDriven)
{
    dateDriven_ = dateDriven;
    showTermOption(dateDriven);
}

// Used both on loading and on a click. The boxes of the other option are only disabled: they keep
// their text and OK still checks them for numbers.
void LookupEditor::showTermOption(bool dateDriven)
{
    optStandart_->setChecked(!dateDriven);
    optDateDriven_->setChecked(dateDriven);
    for (QWidget* w : standardControls_)
        w->setEnabled(!dateDriven);
    for (QWidget* w : dateDrivenControls_)
        w->setEnabled(dateDriven);
}

// To be called after Form_Load, which fills the main box from the row and would overwrite the
// text.
void LookupEditor::PresetText(const QString& text)
{
    if (auto* box = qobject_cast<QLineEdit*>(mainBox_)) {
        box->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(mainBox_)) {
        memo->setPlainText(text);
        return; // the memo reports its own change
    }
    // QLineEdit::setText sends no textEdited signal, so the column is set here directly.
    binder_->setValue(def_.column, text);
}

QString LookupEditor::mainText() const { return RowBinder::controlText(mainBox_); }

// Checks first and writes afterwards: an empty text, a figure that is not a number or a refusal by
// CheckLookupSave returns with the window open and the row's columns not yet written. Only then
// are the columns filled and the batch sent, and the public members tell the opener about the
// saved row.
void LookupEditor::OKButton_Click()
{
    Connection* db = DbConnection.get();
    if (!db || !rs_ || !rs_->isOpen()) {
        reportFailure(QStringLiteral("Operation is not allowed when the object is closed."));
        return;
    }
    try {
        LookupSaveInput in;
        in.key = pbNew ? 0 : pbKey;
        in.text = mainText();
        // A parent counts only when the box is ticked and a real row is chosen; otherwise the
        // parent members of the input keep their initial values. Without the row test, "<Add new>"
        // could be taken for a parent.
        if (def_.byFullName() && chkParent_->isChecked() && isRowEntry(def_.parents, cmbParent_->currentIndex())) {
            in.parentKey = ToLong(cmbParent_->currentData());
            in.parentFullName = cmbParent_->currentText();
        }
        if (in.text.trimmed().isEmpty()) {
            MsgBox(def_.emptyText, Vb::OKOnly, def_.emptyTitle);
            return;
        }
        if (def_.list == LookupList::PaymentTerms) {
            // Filled in the order of termBoxes_, so the index of the first bad entry also finds
            // the box that gets the focus. A result below 0 means that all are numbers.
            QList<NumberBoxText> numbers;
            for (const auto& [caption, box] : termBoxes_)
                numbers.append({caption, binder_->fieldOf(box), box->text()});
            if (const int bad = FirstNotNumeric(numbers); bad >= 0) {
                MsgBox(NotNumericMessage(numbers[bad].caption, numbers[bad].text), Vb::OKOnly, def_.caption);
                termBoxes_[bad].second->setFocus();
                return;
            }
        }
        const LookupSaveCheck check = CheckLookupSave(*db, def_, in);
        if (!check.ok()) {
            MsgBox(check.message, Vb::OKOnly, check.title);
            mainBox_->setFocus();
            return;
        }
        WriteLookupColumns(*rs_, def_, check, in.parentKey);
        // WriteLookupColumns wrote to the recordset directly, so the main box is made to show the
        // column again.
        binder_->refresh(def_.column);
        if (def_.list == LookupList::PaymentTerms)
            rs_->setValue(QStringLiteral("DateDriven"), dateDriven_);
        if (!rs_->updateBatch())
            ThrowFirstError(db, QStringLiteral("The row could not be saved."));
        // Read after the batch was sent, so that the key of a new row reaches the opener.
        pbKey = ToLong(rs_->value(QStringLiteral("PKey")));
        pbNew = false;
        pbOk = true;
        pbText = check.name;
        if (def_.list == LookupList::PaymentTerms)
            pbTerm = check.name;
        // Hiding ends exec() without a close event and without setting an accepted result, so a
        // caller has to read pbOk rather than what exec() returns. The recordset stays open until
        // the destructor.
        hide();
    } catch (const AppError& e) {
        // The window stays open with the recordset still in place, so the user can correct the
        // entry and press OK again.
        pbOk = false;
        reportFailure(e.description());
    }
}

void LookupEditor::CancelButton_Click()
{
    pbOk = false;
    if (def_.list == LookupList::PaymentTerms)
        pbTerm.clear();
    close();
}

// QDialog would answer Esc by hiding the window without a close event; this way it takes the same
// path as Cancel.
void LookupEditor::reject() { CancelButton_Click(); }

// The base closeEvent is left out on purpose: it calls reject(), which here leads back to close().
// QDialog::done ends exec() instead. The title bar's close button arrives here without passing
// Cancel, so pbTerm is emptied here too.
void LookupEditor::closeEvent(QCloseEvent* event)
{
    if (!pbOk && def_.list == LookupList::PaymentTerms)
        pbTerm.clear();
    Form_Unload();
    event->accept();
    QDialog::done(pbOk ? Accepted : Rejected);
}

void LookupEditor::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    if (rs_ && rs_->isOpen()) {
        // Edits that were not sent are dropped before the recordset is closed.
        rs_->cancelBatch();
        rs_->close();
    }
}

// Writes to list only when it answers true; for another kind the caller's variable stays as it
// was.
bool LookupListOfKind(OpenerKind kind, LookupList* list)
{
    switch (kind) {
    case OpenerKind::Location: *list = LookupList::Location; return true;
    case OpenerKind::PaymentTerms: *list = LookupList::PaymentTerms; return true;
    case OpenerKind::Comments: *list = LookupList::Comments; return true;
    case OpenerKind::TaxCode: *list = LookupList::SalesTaxCode; return true;
    case OpenerKind::JobType: *list = LookupList::JobType; return true;
    case OpenerKind::PaymentMethod: *list = LookupList::PaymentMethod; return true;
    case OpenerKind::VendorType: *list = LookupList::VendorType; return true;
    case OpenerKind::ShipMethod: *list = LookupList::ShipMethod; return true;
    case OpenerKind::CustomerType: *list = LookupList::CustomerType; return true;
    default: return false;
    }
}

// Runs the whole protocol in its order: members, Form_Load, proposed name, exec(). The window
// lives on the stack, so the answer is copied from its members before it goes.
OpenResult OpenLookupListEditor(const OpenRequest& request)
{
    LookupList list;
    if (!LookupListOfKind(request.kind, &list))
        return {};
    LookupEditor w(list, OwnerWindow());
    w.pbNew = request.isNew || request.key <= 0;
    w.pbKey = w.pbNew ? 0 : request.key;
    w.pbOk = false;
    // A refused right or a failed read was already shown to the user, so the opener just gets an
    // empty result.
    if (!w.Form_Load())
        return {};
    const QString name = request.preset(Preset::Name).toString();
    if (!name.isEmpty()) {
        w.PresetText(name);
        SelectTypedName(w.MainBox());
    }
    w.exec();
    OpenResult r;
    r.saved = w.pbOk;
    r.key = w.pbOk ? w.pbKey : 0;
    r.name = w.pbOk ? (list == LookupList::PaymentTerms ? w.pbTerm : w.pbText) : QString();
    return r;
}
