// The work-order window's assembly boxes (picker, typed code, build quantity), the destination
// combo, the customer picker, the sales person and "Paste &Transfer".
#include "invoiceo.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/numberformat.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/data/linerecordsetmodel.h"
#include "core/data/recordset.h"
#include "core/lookups.h"
#include "core/shareddb.h"
#include "core/ui/combos.h"
#include "core/ui/linegrid.h"
#include "core/ui/questions.h"
#include "core/ui/rowbinder.h"
#include "core/ui/statusline.h"
#include "core/userrights.h"
#include "database/ui/commandsteps.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/filter.h"
#include "sales/lineoperations.h"
#include "sales/ui/documentcontrols.h"
#include "stock/assemblycomposition.h"
#include "stock/transferpaste.h"
#include "stock/workorderlayout.h"
#include "stock/workorderpicks.h"
#include "stock/workordersave.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Blank or unreadable text counts as 0 here, so the arithmetic on the boxes needs no error path.
// Code that must tell a blank or a wrong entry from a real zero asks ParseNumber itself, as
// assemblyNumberRefused does.
double numberOf(const QString& text) { return ParseNumber(text).value_or(0); }

const char* const CompositionTitle = "Composition of the product";

} // namespace

// Passes the assembly boxes' and the destination combo's events to the window.
class InvoiceOAssemblyEvents : public QObject {
public:
    // The window is also the QObject parent, so the filter cannot outlive the window it points to.
    explicit InvoiceOAssemblyEvents(InvoiceO* window) : QObject(window), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return window_->assemblyEvent(watched, event); }

private:
    InvoiceO* window_;
};

void InvoiceO::connectAssemblyControls()
{
    auto* events = new InvoiceOAssemblyEvents(this);
    assemblyEvents_ = events;
    // The assembly boxes' focus colour, RGB 192, 255, 255.
    for (const char* name : {"txtProductNomer", "txtProductName", "txtQuantity", "txtPrice", "txtSerial"})
        ColourWhileFocused(assemblyBox(name), QColor(192, 255, 255));
    // assemblyEvent tells the senders apart by comparing pointers, so a control added here needs
    // its own branch there. txtSerial gets the focus colour but no filter, since leaving it
    // triggers nothing.
    for (QObject* watched : std::initializer_list<QObject*>{assemblyBox("txtProductNomer"), assemblyBox("txtProductName"),
                                                            assemblyBox("txtQuantity"), assemblyBox("txtPrice"),
                                                            cmbWarehouseD_})
        watched->installEventFilter(events);

    // textChanged also fires when code fills a box, so mbTrackChanges decides whether a change
    // counts as an edit.
    const auto markChanged = [this] {
        if (mbTrackChanges)
            SetDirty(true);
    };
    // The total follows both boxes as they change: quantity 3 and price 12.5 give 37.5. While
    // either box is blank or holds no number, the product is 0.
    const auto showTotal = [this, markChanged] {
        assemblyBox("txtTotal")->setText(
            FormatNumber(numberOf(assemblyBox("txtQuantity")->text()) * numberOf(assemblyBox("txtPrice")->text()),
                         AmountFormat));
        markChanged();
    };
    connect(assemblyBox("txtQuantity"), &QLineEdit::textChanged, this, showTotal);
    connect(assemblyBox("txtPrice"), &QLineEdit::textChanged, this, showTotal);
    for (const char* name : {"txtSerial", "txtProductName", "txtCustomNomer"})
        connect(assemblyBox(name), &QLineEdit::textChanged, this, markChanged);
    connect(cmbSalesPerson_, &QComboBox::editTextChanged, this, markChanged);
    connect(cmbSalesPerson_, &QComboBox::activated, this, markChanged);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so showDestination can
    // set the combo from inside cmbWarehouseD_Click without starting it again.
    connect(cmbWarehouseD_, &QComboBox::activated, this, [this](int) { cmbWarehouseD_Click(); });
}

bool InvoiceO::assemblyEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The double click is consumed, so the line edit does not also select the word under the
    // pointer.
    if (watched == assemblyBox("txtProductName") && type == QEvent::MouseButtonDblClick) {
        cmdProductM_Click();
        return true;
    }
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return false;
    // A pop-up list takes the focus for a moment; that is no leaving.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
        return false;
    // Entering the quantity box remembers the quantity, and leaving it compares against that. The
    // other controls matter on leaving alone.
    if (watched == assemblyBox("txtQuantity"))
        type == QEvent::FocusIn ? txtQuantity_GotFocus() : txtQuantity_LostFocus();
    else if (watched == assemblyBox("txtPrice") && type == QEvent::FocusOut)
        assemblyNumberRefused(WorkOrderBox::Price);
    else if (watched == assemblyBox("txtProductNomer") && type == QEvent::FocusOut)
        txtProductNomer_LostFocus();
    else if (watched == cmbWarehouseD_ && type == QEvent::FocusOut)
        cmbWarehouseD_LostFocus();
    // Focus events are passed on, because the box still has to do its own focus work, such as
    // showing the cursor.
    return false;
}

void InvoiceO::releaseAssemblyPickers()
{
    for (std::unique_ptr<CustomerListN>* p : {&mbAssemblyPicker, &mbCustomerPicker})
        if (*p) {
            // A picker still loaded is unloaded while its object exists, then destroyed. The
            // pointer becomes null, so a later click would build a new picker.
            if ((*p)->IsLoaded())
                (*p)->Unload();
            p->reset();
        }
}

// --- the assembly

void InvoiceO::fillAssemblyBoxes(long key, const QString& code, const QString& name, double cost)
{
    // The key changes together with the texts, so AssemblyKey matches what the boxes show. setText
    // also clears the code box's modified flag, which keeps txtProductNomer_LostFocus from looking
    // up a code that was filled in.
    AssemblyKey = key;
    assemblyBox("txtProductNomer")->setText(code);
    assemblyBox("txtProductName")->setText(name);
    // A newly taken assembly starts at a build of one. This line and the next each recompute the
    // total through textChanged, so it ends as 1 times the price shown: a cost of 12.5 gives 12.5.
    assemblyBox("txtQuantity")->setText(QStringLiteral("1"));
    assemblyBox("txtPrice")->setText(FormatNumber(cost, PriceFormat));
}

void InvoiceO::cmdProductM_Click()
{
    if (!rs_ || !rsD_ || loadFailed())
        return;
    try {
        // The picker is built at the first click and kept for later ones, so the filter flag is
        // reset just before that first construction and not at each opening.
        if (!mbAssemblyPicker) {
            Filter::Default().pbFilterIni = false;
            mbAssemblyPicker = std::make_unique<CustomerListN>(this);
        }
        CustomerListN& p = *mbAssemblyPicker;
        p.regim = QStringLiteral("Product");
        p.pbType = 12; // inventory assemblies only
        // pbInvKey works both ways: it takes the current assembly in and is read after Show() as
        // the choice.
        p.pbInvKey = AssemblyKey;
        p.pbSelect = true;
        QLineEdit* code = assemblyBox("txtProductNomer");
        // The picker opens under the code box. Qt gives the screen position in pixels, while the
        // picker's Top and Left take twips.
        const QPoint below = code->mapToGlobal(QPoint(0, code->height()));
        p.setTop(PixelsToTwips(below.y()));
        p.setLeft(PixelsToTwips(below.x()));
        p.Show();
        const long chosen = p.pbInvKey;
        // The choice has been copied out by now, so it does not depend on what the unload does to
        // the picker.
        if (p.IsLoaded())
            p.Unload();
        if (chosen <= 0)
            return;
        const std::optional<AssemblyItem> item = ReadAssembly(chosen);
        if (!item)
            return;
        // An assembly on hold brings a warning but is still taken.
        if (item->onHold)
            MsgBox(QStringLiteral("This Product is placed on inactivite status!"), Vb::OKOnly);
        fillAssemblyBoxes(chosen, item->fullName, item->description, item->cost);
        code->setModified(false);
        // The factor 1 matches the quantity fillAssemblyBoxes has just set. The document is marked
        // changed below even when the user declines the composition, because the assembly itself
        // is new.
        LoadAssemblyComposition(AssemblyKey, 1);
        SetDirty(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void InvoiceO::txtProductNomer_LostFocus()
{
    QLineEdit* code = assemblyBox("txtProductNomer");
    const QString typed = code->text().trimmed();
    // Only a typed code is looked up: leaving the box as it was filled keeps the build as it is.
    if (typed.isEmpty() || !code->isModified() || !rs_ || loadFailed())
        return;
    // Cleared before any question opens, so another focus loss with the same text starts no second
    // lookup. The code is looked up again once the user edits it.
    code->setModified(false);
    QLineEdit* name = assemblyBox("txtProductName");
    QLineEdit* price = assemblyBox("txtPrice");
    try {
        // A code that is found fills the boxes and leaves the lines as they are; cmdProductM_Click
        // is the path that goes on to offer the composition.
        if (const std::optional<AssemblyItem> found = FindAssemblyByCode(typed)) {
            fillAssemblyBoxes(found->key, found->fullName, found->description, found->cost);
            return;
        }
        // The typed code matches no assembly, so the old key is dropped before the question.
        // Otherwise a failure below would leave the former assembly's key behind a different code.
        AssemblyKey = 0;
        const MissingNameAnswer answer = AskAboutMissingName(
            this,
            QStringLiteral("Inventory Assembly is not in the Items list. To automatically add Inventory Assembly click "
                           "Quick Add. To enter the detailed Item information click New Item"),
            QStringLiteral("New Item"));
        // The new item gets type 12, the same type the picker lists, so it can be picked there
        // later. A price that is no number is stored as 0.
        if (answer == MissingNameAnswer::QuickAdd) {
            // The boxes keep what was typed.
            AssemblyKey = FindOrAddProduct(code->text(), name->text(), numberOf(price->text()), 12);
            return;
        }
        if (answer == MissingNameAnswer::Detailed) {
            // Key -1 with the new flag opens an empty item, and the presets carry over what was
            // typed so the user need not enter it twice.
            OpenRequest request{OpenerKind::Item, -1, true, {}};
            request.presets.insert(QString::fromLatin1(Preset::DocumentKind), QStringLiteral("Product"));
            request.presets.insert(QString::fromLatin1(Preset::ItemType), 12);
            request.presets.insert(QString::fromLatin1(Preset::ItemName), code->text());
            request.presets.insert(QString::fromLatin1(Preset::ItemDescription), name->text());
            request.presets.insert(QString::fromLatin1(Preset::ItemCost), numberOf(price->text()));
            const OpenResult editor = OpenWindow(request);
            // The item is read back by its key, so the boxes show what was stored, which may
            // differ from the presets. An editor closed without saving empties the boxes and
            // leaves the key at 0.
            const std::optional<AssemblyItem> added =
                editor.saved && editor.key > 0 ? ReadAssembly(editor.key) : std::nullopt;
            if (added) {
                fillAssemblyBoxes(added->key, added->fullName, added->description, added->cost);
            } else {
                fillAssemblyBoxes(0, QString(), QString(), 0);
            }
            code->setModified(false);
            return;
        }
        // With neither way of adding chosen, the code and name are emptied and the cursor returns
        // to the code box. Quantity and price keep their values.
        AssemblyKey = 0;
        code->clear();
        name->clear();
        code->setFocus();
    } catch (const std::exception& e) {
        pbNeedSave = false;
        ShowErrorBox(ErrorDescription(e));
    }
}

int InvoiceO::LoadAssemblyComposition(long assemblyKey, double buildQuantity)
{
    if (!rsD_)
        return 0;
    const QList<GroupComponent> components = ReadGroupComponents(assemblyKey, QStringLiteral("YourCost"));
    // Checked before the question, so an assembly without a stored composition does not bother the
    // user.
    if (components.isEmpty())
        return 0;
    QString title = QString::fromLatin1(CompositionTitle);
    if (!AskYesNo(QStringLiteral("Do you want to use composition of the inventory assembly from product properties?"),
                  title))
        return 0;
    LineGrid* grid = grdDataGrid();
    // Handlers that test mbWindowReady, as cmbWarehouseD_Click does, stay quiet while the lines
    // are filled. The earlier value is put back rather than true, so a call made while the window
    // is not ready leaves it so.
    const bool ready = mbWindowReady;
    mbWindowReady = false;
    int count = 0;
    {
        LineGrid::BulkChange hold(grid);
        LineRecordsetModel* lines = grid->lineModel();
        count = FillCompositionLines(*lines, WorkOrderLineColumns(), components, buildQuantity);
        // The fill is not given the document's number, so it is written into the lines afterwards,
        // once the rows exist.
        const QVariant number = headerValue(QStringLiteral("InvNomer"));
        for (int row = 0; row < rsD_->recordCount(); ++row)
            lines->setValue(row, WorkOrderColumn::InvNomer, number);
        lines->moveTo(0);
    }
    mbWindowReady = ready;
    // An empty grid has no row 0 to select.
    if (grid->lineCount() > 0)
        grid->setCurrentCell(0, WorkOrderColumn::ProductCode);
    RecalcTotals();
    return count;
}

// Example: the lines stand for 5 and the user types "abc". Leaving is refused, and coming back
// keeps "5" remembered, so typing 10 next rescales from 5 to 10. A blank box is remembered as it
// is and counts as 0.
void InvoiceO::txtQuantity_GotFocus()
{
    // The quantity last taken stays the one the lines are scaled from while a refused text waits.
    if (ParseNumber(assemblyBox("txtQuantity")->text()) || TrimBlanks(assemblyBox("txtQuantity")->text()).isEmpty())
        oldQuantity_ = assemblyBox("txtQuantity")->text();
}

QString InvoiceO::assemblyCaption(int box) const
{
    // Label 54 belongs to the quantity box and 7 to the price box; a box other than Quantity is
    // taken as the price. A missing label gives an empty caption.
    const QLabel* label = lblLabels(box == WorkOrderBox::Quantity ? 54 : 7);
    return label ? label->text().trimmed() : QString();
}

bool InvoiceO::assemblyNumberRefused(int box)
{
    const QString text = assemblyBox(box == WorkOrderBox::Quantity ? "txtQuantity" : "txtPrice")->text();
    // Blank is accepted and counts as 0 elsewhere; just text that is there but cannot be read is
    // refused.
    if (TrimBlanks(text).isEmpty() || ParseNumber(text))
        return false;
    QApplication::beep();
    statusLine()->setStext(UnreadableNumberMessage(assemblyCaption(box), text));
    return true;
}

void InvoiceO::txtQuantity_LostFocus()
{
    // A quantity that is no number rescales nothing: the lines stay for the quantity last taken.
    if (assemblyNumberRefused(WorkOrderBox::Quantity))
        return;
    const double before = numberOf(oldQuantity_);
    const double after = numberOf(assemblyBox("txtQuantity")->text());
    // Remembered before the comparison, so leaving the box again without an edit finds equal
    // quantities and does not scale the lines twice.
    oldQuantity_ = assemblyBox("txtQuantity")->text();
    if (!rsD_ || before == after)
        return;
    try {
        LineGrid* grid = grdDataGrid();
        // The scroll position is taken before the bulk change and restored after its block has
        // ended. When RescaleBuildLines reports false, the totals and the scroll are left alone.
        const int savedTop = grid->currentRowTop();
        {
            LineGrid::BulkChange hold(grid);
            if (!RescaleBuildLines(*grid->lineModel(), WorkOrderLineColumns(), before, after))
                return;
            RecalcTotals();
        }
        grid->restoreScroll(savedTop);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

bool InvoiceO::askCompositionSave()
{
    // No assembly, no lines or no right to the product list means no question, and these tests
    // come before the comparison with the stored composition.
    if (AssemblyKey < 1 || !rsD_ || !HasRight(QStringLiteral("ProductList")))
        return false;
    // The build quantity goes along because the lines hold amounts for the whole build, while the
    // composition is stored for one unit.
    if (!AssemblyCompositionChanged(AssemblyKey, *rsD_, numberOf(assemblyBox("txtQuantity")->text())))
        return false;
    QString title = QString::fromLatin1(CompositionTitle);
    return AskYesNo(QStringLiteral("Do you want to save composition of the inventory assembly?"), title);
}

// --- the destination

void InvoiceO::showDestination()
{
    QVariant key = qlonglong(ProductLocationKey);
    // Without a location, or with a key the list does not hold, the combo is shown blank.
    // ProductLocationKey itself is not touched.
    if (ProductLocationKey <= 0 || SelectComboByKey(cmbWarehouseD_, key) < 0) {
        cmbWarehouseD_->setCurrentIndex(-1);
        cmbWarehouseD_->setEditText(QString());
    }
}

void InvoiceO::takeDestinationAddress(long location)
{
    const std::optional<QStringList> address = LocationAddress(location);
    if (!address)
        return;
    // Fills ShipTo1 to ShipTo4 from entries 0 to 3, so LocationAddress must return at least four
    // strings. A location without an address has already left the method, and the earlier address
    // stays.
    for (int i = 0; i < 4; ++i)
        setHeaderValue(QStringLiteral("ShipTo%1").arg(i + 1), address->at(i));
}

void InvoiceO::cmbWarehouseD_Click()
{
    if (!mbWindowReady || !rs_ || loadFailed())
        return;
    const int index = cmbWarehouseD_->currentIndex();
    if (index < 0)
        return;
    try {
        const long key = LocationComboClick(cmbWarehouseD_, ProductLocationKey);
        // With location 7 current, a click that yields 7 again from entry 0 or 1 changes nothing,
        // but from entry 4 it takes the address anew. Choosing the same location again thus
        // overwrites a ShipTo address edited by hand.
        if (key != ProductLocationKey || index > 1) {
            ProductLocationKey = key;
            if (key > 0)
                takeDestinationAddress(key);
        }
        // Shown again from the key, so a click that kept the former location displays that
        // location and not the entry clicked. The header's TermPkey then gets the same key.
        showDestination();
        setHeaderValue(QStringLiteral("TermPkey"), qlonglong(ProductLocationKey));
        SetDirty(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void InvoiceO::cmbWarehouseD_LostFocus()
{
    if (!rs_ || loadFailed())
        return;
    const LocationLeave leave = LeaveLocationCombo(cmbWarehouseD_, mbWindowReady);
    // A blanked combo stores 0 as the destination. An outcome other than these two leaves the
    // header as it was.
    if (leave.outcome == LocationLeave::Blank)
        setHeaderValue(QStringLiteral("TermPkey"), 0);
    else if (leave.outcome == LocationLeave::Chosen)
        cmbWarehouseD_Click(); // the entry it selected, as its click
}

// --- the customer

void InvoiceO::cmdCustomer_Click()
{
    if (!rs_ || loadFailed())
        return;
    try {
        if (!mbCustomerPicker) {
            Filter::Default().pbFilterIni = false;
            mbCustomerPicker = std::make_unique<CustomerListN>(this);
        }
        CustomerListN& p = *mbCustomerPicker;
        p.regim = QStringLiteral("Customer");
        // NzZero comes first, so a document without a customer opens the picker at key 0.
        p.pbInvKey = ToLong(NzZero(headerValue(QStringLiteral("Customer"))));
        p.pbSelect = true;
        QLineEdit* name = assemblyBox("txtCustomNomer");
        const QPoint at = name->mapToGlobal(QPoint(0, 0));
        p.setTop(PixelsToTwips(at.y()));
        p.setLeft(PixelsToTwips(at.x()));
        p.Show();
        const long chosen = p.pbInvKey;
        // The picker is not unloaded here, unlike the assembly picker; releaseAssemblyPickers does
        // that later.
        if (chosen <= 0)
            return;
        // The header keeps the customer's key, while the box shows the name looked up from it.
        setHeaderValue(QStringLiteral("Customer"), qlonglong(chosen));
        name->setText(CustomerNameOf(chosen));
        // On a transfer the box is hidden: the choice itself is the change.
        SetDirty(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

// --- Paste Transfer

void InvoiceO::cmdEstimate_Click()
{
    // The lines taken over or not, the keys typed next go to the grid.
    const auto focusBack = qScopeGuard([this] { grdDataGrid()->setFocus(); });
    // The focus guard already exists here, so even this early return hands the focus to the grid.
    if (!rs_ || !rsD_ || loadFailed())
        return;
    try {
        const long chosen = pickDocumentToCopy(QStringLiteral("Transfer"));
        if (chosen < 1)
            return;
        QString title = QStringLiteral("Add  Order  ");
        if (!AskYesNo(QStringLiteral("Are you sure you want to add records from Transfer Order?"), title))
            return;
        // Created after the questions, so the wait pointer covers the copying and not the user's
        // answers.
        WaitPointer wait;
        const QString number = TransferNumberOf(chosen);
        // Marked before the copying starts: if it fails halfway, the lines already added still
        // count as unsaved changes.
        SetDirty(true);
        if (std::unique_ptr<Recordset> source = OpenTransferLines(number)) {
            LineGrid::BulkChange bulk(grdDataGrid());
            // The lines are given this document's number, not that of the transfer they come from.
            PasteTransferLines(*grdDataGrid()->lineModel(), *source, headerValue(QStringLiteral("InvNomer")));
        }
        RecalcTotals();
    } catch (const std::exception& e) {
        // What was copied before the failure stays in the document.
        ShowErrorBox(ErrorDescription(e));
    }
}
