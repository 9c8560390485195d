// The header handlers of the sales document window: lookup combos, dates, customer, paid lock.
#include "invoice.h"

#include "core/base/apperror.h"
#include "core/base/bgrcolor.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/lookups.h"
#include "core/ui/combos.h"
#include "core/ui/fixedchoices.h"
#include "core/ui/lookupeditors.h"
#include "core/ui/openers.h"
#include "core/ui/rowbinder.h"
#include "core/ui/statusline.h"
#include "documentcontrols.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/filter.h"
#include "sales/customerchoice.h"
#include "sales/salesdocumentlayout.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The value is in blue-green-red order: FF blue, FF green and C0 red give a light cyan once
// BgrToColor has turned it round.
constexpr long HighlightColour = 0xFFFFC0;

// The status colours: Approved and Rental the tooltip base, Returned green, Waiting and Cancel red.
QColor statusColour(long code)
{
    if (code == 2)
        return BgrToColor(0xC0FFC0);
    if (code == 3 || code == 4)
        return BgrToColor(0xC0C0FF);
    // Codes other than 2, 3 and 4 end here, among them the 0 that paintStatus passes for a blank
    // status.
    return BgrToColor(0x80000018);
}

} // namespace

// Wires the header once its controls exist, since the boxes and combos are used here without a
// null test. Leaving a field, double-clicks and keys come through eventFilter; choices and edits
// come through signals.
void Invoice::connectHeaderHandlers()
{
    const QColor highlight = BgrToColor(HighlightColour);
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        if (it.key() != 13 && it.key() != 17 && it.key() != 18)
            ColourWhileFocused(it.value(), highlight);
    for (QComboBox* c : {cmbWarehouse_, cmbPaymentTerms_, cmbShipVia_, cmbGroup_, cmbComments_})
        ColourWhileFocused(c, highlight);
    for (int i : {3, 32, 33})
        boxes_.value(i)->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(txtCustomNomer_), static_cast<QWidget*>(cmbWarehouse_),
                       static_cast<QWidget*>(cmbPaymentTerms_), static_cast<QWidget*>(cmbShipVia_)})
        w->installEventFilter(this);

    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so code that
    // selects an entry does not enter these handlers by itself.
    connect(cmbStatus_, &QComboBox::activated, this, [this] { cmbStatus_Click(); });
    connect(cmbWarehouse_, &QComboBox::activated, this, [this] { cmbWarehouse_Click(); });
    connect(cmbPaymentTerms_, &QComboBox::activated, this, [this] { cmbPaymentTerms_Click(); });
    connect(cmbShipVia_, &QComboBox::activated, this, [this] { cmbShipVia_Click(); });
    connect(cmbComments_, &QComboBox::activated, this, [this] { cmbComments_Click(); });
    connect(findChild<QPushButton*>("cmdEditComments"), &QPushButton::clicked, this, [this] { cmdEditComments_Click(); });
    // Unlike activated, textChanged also fires when code sets the text, so txtPaid_Change has to
    // tell a load from typing.
    connect(txtPaid_, &QLineEdit::textChanged, this, [this] { txtPaid_Change(); });
    // The group combo has no click handler of its own; the binder reports its edit, which counts
    // as a change only while changes are tracked.
    connect(binder(), &RowBinder::edited, this, [this](const QString&, QWidget* control) {
        if (control == cmbGroup_ && mbTrackChanges)
            SetDirty(true);
    });
}

bool Invoice::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // FocusOut also arrives when another window takes the focus, so the leave handlers can run
    // without any edit. The event still goes on to the base class afterwards.
    if (type == QEvent::FocusOut) {
        if (watched == txtCustomNomer_)
            txtCustomNomer_Leave();
        else if (watched == cmbWarehouse_)
            cmbWarehouse_Leave();
        else if (watched == cmbPaymentTerms_)
            cmbPaymentTerms_Leave();
        else if (watched == cmbShipVia_)
            cmbShipVia_Leave();
    } else if (type == QEvent::FocusIn && (watched == cmbPaymentTerms_ || watched == cmbShipVia_)) {
        // Both combos share typedText_, so a text left over from one must not reach the "<Add
        // new>" editor of the other.
        typedText_.clear();
    }
    for (int box : {3, 32, 33}) {
        if (watched != boxes_.value(box))
            continue;
        // Returning true consumes the double-click, so the edit box does not also select a word.
        if (type == QEvent::MouseButtonDblClick) {
            CalendarButton_Click(box);
            return true;
        }
        if (box == 3 && type == QEvent::KeyPress && OpensCalendar(*static_cast<QKeyEvent*>(event))) {
            CalendarButton_Click(box);
            return true;
        }
    }
    return DocumentEditorBase::eventFilter(watched, event);
}

void Invoice::headerBoxLeft(QWidget* control)
{
    // This runs before the test for changed boxes, so a blank box 22 resets OrdKey to -1 even when
    // its text was not edited.
    if (control == boxes_.value(22) && rs_ && qobject_cast<QLineEdit*>(control)->text().trimmed().isEmpty())
        setHeaderValue(QStringLiteral("OrdKey"), -1);
    // Stores the document number without outer blanks: " 105 " becomes "105". A number already
    // trimmed is not written again.
    if (control == boxes_.value(1)) {
        auto* number = qobject_cast<QLineEdit*>(control);
        if (number->text() != number->text().trimmed())
            setHeaderValue(QStringLiteral("InvNomer"), number->text().trimmed());
    }
    if (!changedBoxes_.contains(control))
        return;
    // The mark is removed first, so leaving the box again without a new edit neither marks the
    // document nor recomputes the totals.
    changedBoxes_.remove(control);
    SetDirty(true);
    if (SalesTotalBoxes().contains(control->objectName()))
        RecalcTotals();
}

void Invoice::selectQuietly(QComboBox* combo, const QVariant& key)
{
    // The click handlers for terms and ship via return at once while mbWindowReady is false. The
    // former value is put back, not a plain true, so a call made while the flag is already down
    // leaves it down.
    const bool ready = mbWindowReady;
    mbWindowReady = false;
    QVariant k = qlonglong(ToLong(NzZero(key)));
    SelectComboByKey(combo, k);
    mbWindowReady = ready;
}

bool Invoice::chooseTypedEntry(QComboBox* combo)
{
    // A negative index means that no entry matches; the typed text then stays as it is for the
    // caller to use.
    const int index = MatchTypedEntry(combo);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    // Replaces the typed spelling with the entry's own, for example "net 30" with "Net 30".
    combo->setEditText(combo->itemText(index));
    return true;
}

// --- dates

void Invoice::CalendarButton_Click(int box)
{
    auto* edit = qobject_cast<QLineEdit*>(boxes_.value(box));
    if (!edit || !rs_ || loadFailed())
        return;
    // A number other than 3 and 32 falls through to DateShip, so a further date box needs its own
    // case here.
    const char* field = box == 3 ? "Date" : (box == 32 ? "DateRequired" : "DateShip");
    // Closing the calendar without a date leaves both the record and the change mark alone. A
    // picked date is stored with the time 00:00.
    if (const std::optional<QDate> picked = PickDateFor(edit)) {
        setHeaderValue(QString::fromLatin1(field), QDateTime(*picked, QTime(0, 0)));
        SetDirty(true);
    }
}

// --- status

void Invoice::paintStatus()
{
    PaintComboBackground(cmbStatus_, statusColour(ToLong(NzZero(headerValue(QStringLiteral("Status"))))));
}

void Invoice::cmbStatus_Click()
{
    if (!rs_ || cmbStatus_->currentIndex() < 0)
        return;
    // The record comes first because paintStatus takes the colour from the stored Status, not from
    // the combo.
    setHeaderValue(QStringLiteral("Status"), cmbStatus_->currentData());
    paintStatus();
    SetDirty(true);
}

// --- location

void Invoice::cmbWarehouse_Click() { locationComboClicked(cmbWarehouse_, QStringLiteral("Warehouse")); }

void Invoice::cmbWarehouse_Leave() { locationComboLeft(cmbWarehouse_, QStringLiteral("Warehouse")); }

// --- terms and payment methods

void Invoice::termsAddNew()
{
    // Sales receipts keep a payment method in Terms and TermPkey, while the other kinds keep
    // payment terms there; the editor, the refill and the source of the key follow from this.
    const bool receipt = pbRegim == QLatin1String("SaleReceipt");
    LookupEditorRequest r;
    r.kind = receipt ? LookupEditorKind::PaymentMethod : LookupEditorKind::PaymentTerms;
    r.text = receipt ? QString() : typedText_;
    // The text serves one editor call only; cleared here, it cannot turn up in a later "<Add
    // new>".
    typedText_.clear();
    const LookupEditorResult editor = OpenLookupEditor(r);
    if (!editor.saved)
        return;
    setHeaderValue(QStringLiteral("Terms"), editor.name);
    long key = 0;
    // The list is refilled before returning, so that the caller can select the new entry by its
    // key.
    if (receipt) {
        FillPaymentMethodCombo(cmbPaymentTerms_);
        key = editor.key;
    } else {
        FillPaymentTermsCombo(cmbPaymentTerms_);
        key = PaymentTermKey(editor.name);
    }
    if (key > 0)
        setHeaderValue(QStringLiteral("TermPkey"), qlonglong(key));
}

void Invoice::cmbPaymentTerms_Click()
{
    if (!mbWindowReady || !rs_)
        return;
    try {
        const int index = cmbPaymentTerms_->currentIndex();
        // Real entries start at index 2. Index 0 is "<Add new>"; index 1 stores nothing and goes
        // on to the reselection below.
        if (index > 1) {
            setHeaderValue(QStringLiteral("Terms"), cmbPaymentTerms_->itemText(index));
            setHeaderValue(QStringLiteral("TermPkey"), cmbPaymentTerms_->itemData(index));
            SetDirty(true);
            return;
        }
        if (index == 0)
            termsAddNew();
        // Shows the stored terms again: with TermPkey 7, choosing "<Add new>" and cancelling the
        // editor brings the combo back to entry 7.
        selectQuietly(cmbPaymentTerms_, headerValue(QStringLiteral("TermPkey")));
        SetDirty(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void Invoice::leaveTypedCombo(QComboBox* combo, void (Invoice::*click)())
{
    if (!mbWindowReady || !rs_)
        return;
    const int shown = combo->currentIndex();
    // Typing in an editable combo can leave currentIndex on the old entry, so the index alone does
    // not show that the text is unchanged.
    if (shown >= 0 && combo->itemText(shown) == combo->currentText())
        return;
    if (combo->currentText().isEmpty())
        return;
    // The handler is called directly because selecting by code does not emit activated.
    if (chooseTypedEntry(combo)) {
        (this->*click)();
        return;
    }
    // The text must be kept before entry 0 is selected, since that selection overwrites the edit
    // field.
    typedText_ = combo->currentText();
    combo->setCurrentIndex(0);
    (this->*click)();
}

void Invoice::cmbPaymentTerms_Leave() { leaveTypedCombo(cmbPaymentTerms_, &Invoice::cmbPaymentTerms_Click); }

// --- ship via

void Invoice::cmbShipVia_Click()
{
    if (!mbWindowReady || !rs_)
        return;
    try {
        QVariant key = qlonglong(ToLong(NzZero(headerValue(QStringLiteral("ShipMethod")))));
        // Copied and cleared before the call, so the text is used once even if the routine throws.
        const QString typed = typedText_;
        typedText_.clear();
        const bool ready = mbWindowReady;
        mbWindowReady = false; // the routine reselects; that is no choice
        const long chosen = ShipMethodComboClick(cmbShipVia_, key, typed);
        mbWindowReady = ready;
        setHeaderValue(QStringLiteral("ShipMethod"), qlonglong(chosen));
        SetDirty(true);
    } catch (const std::exception& e) {
        // An exception skips the restore above. True is the right value, as the guard at the top
        // lets the handler run only with the flag set.
        mbWindowReady = true;
        ShowErrorBox(ErrorDescription(e));
    }
}

void Invoice::cmbShipVia_Leave() { leaveTypedCombo(cmbShipVia_, &Invoice::cmbShipVia_Click); }

// --- comments

void Invoice::cmbComments_Click()
{
    if (!rs_)
        return;
    const int index = cmbComments_->currentIndex();
    // Index 1 and an empty selection change nothing; 0 opens the editor for a new comment, and
    // higher entries are copied into the document.
    if (index == 1 || index < 0)
        return;
    try {
        if (index > 1) {
            setHeaderValue(QStringLiteral("Comments"), cmbComments_->itemText(index));
            SetDirty(true);
            return;
        }
        OpenRequest request{OpenerKind::Comments, -1, true, {}};
        const OpenResult editor = OpenWindow(request);
        if (!editor.saved)
            return;
        setHeaderValue(QStringLiteral("Comments"), editor.name);
        FillCommentsCombo(cmbComments_);
        // Set again after the refill, when the list can hold the new comment; the entry is then
        // found by its text.
        setHeaderValue(QStringLiteral("Comments"), editor.name);
        cmbComments_->setCurrentIndex(FixedChoiceIndex(cmbComments_, editor.name));
        SetDirty(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void Invoice::cmdEditComments_Click()
{
    if (!rs_ || cmbComments_->currentIndex() == 1)
        return;
    try {
        const int index = cmbComments_->currentIndex();
        // An entry from index 2 on is opened by its own key; with index 0 or no selection the key
        // is 0.
        OpenRequest request{OpenerKind::Comments, index > 1 ? ToLong(cmbComments_->itemData(index)) : 0, false, {}};
        if (!OpenWindow(request).saved)
            return;
        FillCommentsCombo(cmbComments_);
        SetDirty(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

// --- customer

CustomerListN& Invoice::keptPicker(std::unique_ptr<CustomerListN>& kept)
{
    // Each picker is built on first use and then reused. The unique_ptr owns it although the
    // window is its Qt parent: members are destroyed before the QObject base, and a deleted child
    // leaves its parent's list.
    if (!kept) {
        Filter::Default().pbFilterIni = false;
        kept = std::make_unique<CustomerListN>(this);
    }
    return *kept;
}

void Invoice::cmdCustomer_Click()
{
    if (!rs_ || loadFailed())
        return;
    try {
        CustomerListN& p = keptPicker(mbCustomerPicker);
        p.regim = QStringLiteral("Customer");
        // pbInvKey works both ways: it carries the current customer in and is read back after Show
        // as the chosen one.
        p.pbInvKey = ToLong(NzZero(headerValue(QStringLiteral("Customer"))));
        p.pbSelect = true;
        const QPoint below = txtCustomNomer_->mapToGlobal(QPoint(0, txtCustomNomer_->height()));
        p.setTop(PixelsToTwips(below.y()));
        p.setLeft(PixelsToTwips(below.x()));
        p.Show();
        const long chosen = p.pbInvKey;
        if (chosen <= 0)
            return;
        const std::optional<CustomerChoice> choice = ChooseSalesCustomer(chosen, pbRegim);
        // Without customer details only the key is stored; the other header fields and the totals
        // stay as they were.
        if (!choice) {
            setHeaderValue(QStringLiteral("Customer"), qlonglong(chosen));
            return;
        }
        // The header is filled in two passes around the hold message: Salesperson, Terms and
        // Comments wait until it is closed. The message only informs, and the customer is taken
        // either way.
        for (const auto& [field, value] : choice->header)
            if (field != QLatin1String("Salesperson") && field != QLatin1String("Terms")
                && field != QLatin1String("Comments"))
                setHeaderValue(field, value);
        if (choice->hold)
            MsgBox(QStringLiteral("This Customer have inactivite status!"), Vb::OKOnly);
        for (const auto& [field, value] : choice->header)
            if (field == QLatin1String("Salesperson") || field == QLatin1String("Terms")
                || field == QLatin1String("Comments"))
                setHeaderValue(field, value);
        txtCustomNomer_->setText(choice->number);
        // The new discount applies now, and the choice counts as a change.
        RecalcTotals();
        SetDirty(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void Invoice::txtCustomNomer_Leave()
{
    // A blank box keeps the current customer. This also covers the single space written below for
    // an unknown ID, so leaving the box again does not repeat the search.
    if (!rs_ || txtCustomNomer_->text().trimmed().isEmpty())
        return;
    try {
        const CustomerById c = FindCustomerById(txtCustomNomer_->text());
        // The key, ship-to lines and company name are written before found is tested, so an
        // unknown ID replaces them too; only Salesperson is kept in that case.
        setHeaderValue(QStringLiteral("Customer"), qlonglong(c.key));
        for (int i = 0; i < 4; ++i)
            setHeaderValue(QStringLiteral("ShipTo%1").arg(i + 1), c.shipTo[i]);
        txtCompanyName_->setText(c.companyName);
        if (c.found)
            setHeaderValue(QStringLiteral("Salesperson"), c.salesperson);
        else
            txtCustomNomer_->setText(QStringLiteral(" "));
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

// --- paid

void Invoice::txtPaid_Change()
{
    // Amounts set while changes are not tracked do not lock the customer here, and kind_ must be
    // set because its paidWord is used below.
    if (!mbTrackChanges || !kind_)
        return;
    const QString text = txtPaid_->text().trimmed();
    // Blank, unreadable and zero amounts count as unpaid: "0.00" stops here, while "25" goes on to
    // lock the customer and show the status text.
    if (text.isEmpty() || ParseNumber(text).value_or(0) == 0)
        return;
    lockCustomer();
    statusLine()->setStext(QStringLiteral("This ") + kind_->paidWord + QStringLiteral(" was already paid"));
}
