// The work-order and transfer window's header reactions (boxes, dates, switches, location and
// status combos), Find and Delete, Page Options' follow-up, and Print, Preview, E-mail and
// Template of the stored document.
#include "invoiceo.h"

#include "core/base/apperror.h"
#include "core/base/bgrcolor.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/ui/linegrid.h"
#include "core/ui/rowbinder.h"
#include "sales/salesdocumentkind.h"
#include "sales/ui/documentcontrols.h"
#include "sales/ui/linecommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

namespace {

// Blue is the high byte and red the low one, as BgrToColor's name says: red C0, green FF and blue
// FF, a pale cyan.
constexpr long FocusColour = 0x00FFFFC0;

// Hands a watched control's events to a function of the window (the window's own filter stays
// with the grid and the base).
class EventHook : public QObject {
public:
    // The function is kept for the hook's whole life, so whatever it captures must live as long as
    // the hook; here that is the window, which holds the hook in headerHook_.
    explicit EventHook(std::function<bool(QObject*, QEvent*)> hook) : hook_(std::move(hook)) {}

protected:
    // The function's answer goes straight back to Qt: true swallows the event, false lets the
    // control handle it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override { return hook_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> hook_;
};

} // namespace

// --- header reactions

void InvoiceO::connectHeaderReactions()
{
    const QColor focus = BgrToColor(FocusColour);
    // Boxes 13, 17 and 18 are left out and keep their own background when they take the focus.
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        if (it.key() != 13 && it.key() != 17 && it.key() != 18)
            ColourWhileFocused(it.value(), focus);
    connect(binder(), &RowBinder::edited, this, [this](const QString&, QWidget* control) { headerEdited(control); });
    connect(binder(), &RowBinder::left, this, [this](const QString&, QWidget* control) { headerBoxLeft(control); });
    // Qt emits activated and clicked for the user's actions and not when code sets an index or a
    // check mark, so filling the window does not run these reactions.
    connect(cmbStatus_, &QComboBox::activated, this, [this] { cmbStatus_Click(); });
    connect(cmbWarehouse_, &QComboBox::activated, this, [this] { cmbWarehouse_Click(); });
    connect(chkCalcPrice_, &QCheckBox::clicked, this, [this] { chkCalcPrice_Click(); });
    for (QRadioButton* option : {optSimple_, optTemplate_})
        connect(option, &QRadioButton::clicked, this, [this] { SetDirty(true); });
    // The hook must stay in a member: Qt drops an event filter as soon as its object is destroyed,
    // and a local one would stop working when this method returns.
    headerHook_ = std::make_unique<EventHook>([this](QObject* watched, QEvent* event) { return headerEvent(watched, event); });
    QObject* hook = headerHook_.get();
    for (QWidget* w : {boxes_.value(3), boxes_.value(32), static_cast<QWidget*>(cmbWarehouse_)})
        w->installEventFilter(hook);
    for (QCheckBox* box : switches_)
        box->installEventFilter(hook);
}

bool InvoiceO::headerEvent(QObject* watched, QEvent* event)
{
    // Answers true just where a calendar was opened, so the box does not also act on the double
    // click or key; the other paths return false and the control goes on normally.
    const QEvent::Type type = event->type();
    if (watched == cmbWarehouse_) {
        // A pop-up list takes the focus for a moment; that is no leaving.
        if (type == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            cmbWarehouse_LostFocus();
        return false;
    }
    for (int box : {3, 32}) {
        if (watched != boxes_.value(box))
            continue;
        // A double click opens the calendar for both boxes, the calendar key for box 3 alone; in
        // box 32 that key goes on to the box.
        if (type == QEvent::MouseButtonDblClick
            || (box == 3 && type == QEvent::KeyPress && OpensCalendar(*static_cast<QKeyEvent*>(event)))) {
            CalendarButton_Click(box);
            return true;
        }
        return false;
    }
    // The lookup yields -1 for a widget that is no switch, so other watched controls fall through.
    // False is still returned afterwards, and the key reaches the check box.
    if (type == QEvent::KeyPress && switches_.key(qobject_cast<QCheckBox*>(watched), -1) >= 0) {
        RecalcTotals();
        boxes_.value(15)->setEnabled(switches_.value(0)->isChecked());
    }
    return false;
}

void InvoiceO::headerEdited(QWidget* control)
{
    // Switches go first, before the tracking test below, because chkFields_Click makes that test
    // itself.
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        if (const int index = switches_.key(box, -1); index >= 0)
            chkFields_Click(index);
        return;
    }
    if (!mbTrackChanges)
        return;
    // A control outside boxes_ gives -1; of those, just the group combo marks the document
    // changed.
    const int index = boxes_.key(control, -1);
    if (index < 0) {
        if (control == cmbGroup_)
            SetDirty(true);
        return;
    }
    try {
        // These boxes feed the totals, so an edit in one recalculates before the document is
        // marked; an edit in another box skips the calculation.
        if (index == 11 || index == 12 || index == 14 || index == 15 || index == 16 || index == 23 || index == 24)
            RecalcTotals();
        SetDirty(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void InvoiceO::headerBoxLeft(QWidget* control)
{
    // The binder's tidy has run (blank numbers "0", refused numbers "0" with a beep, blank texts
    // empty); the number is trimmed as well.
    if (control != boxes_.value(1))
        return;
    // The row is written just when trimming alters the text: " 105 " is stored as "105", while
    // leaving "105" writes nothing.
    auto* number = qobject_cast<QLineEdit*>(control);
    if (number && number->text() != number->text().trimmed())
        setHeaderValue(QStringLiteral("InvNomer"), number->text().trimmed());
}

void InvoiceO::CalendarButton_Click(int box)
{
    auto* edit = qobject_cast<QLineEdit*>(boxes_.value(box));
    if (!edit || !rs_ || loadFailed())
        return;
    try {
        const std::optional<QDate> picked = PickDateFor(edit);
        if (!picked)
            return;
        // Box 3 stores into Date and another box number into DateRequired; headerEvent passes 3
        // and 32. The time part is midnight, so the column holds a plain day.
        setHeaderValue(box == 3 ? QStringLiteral("Date") : QStringLiteral("DateRequired"), QDateTime(*picked, QTime(0, 0)));
        if (mbTrackChanges)
            SetDirty(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void InvoiceO::chkFields_Click(int index)
{
    if (!mbTrackChanges)
        return;
    try {
        // Box 15 can be edited while switch 0 is checked, so the two have to be brought in line
        // whenever that switch may have changed.
        boxes_.value(15)->setEnabled(switches_.value(0)->isChecked());
        if (index == 0 || index == 1) {
            RecalcTotals();
        } else if (index == 2 || index == 3) {
            // Switches 2 and 3 count as a change once the grid has its columns; a missing model or
            // one with fewer than ten columns leaves the document unmarked.
            const QAbstractItemModel* model = grdDataGrid()->model();
            if (model && model->columnCount() >= 10)
                SetDirty(true);
        }
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void InvoiceO::chkCalcPrice_Click()
{
    RecalcTotals();
    SetDirty(true);
}

void InvoiceO::cmbWarehouse_Click() { locationComboClicked(cmbWarehouse_, QStringLiteral("Warehouse")); }

void InvoiceO::cmbWarehouse_LostFocus() { locationComboLeft(cmbWarehouse_, QStringLiteral("Warehouse")); }

void InvoiceO::paintStatus()
{
    // A null status counts as 0 and gets the tooltip background. Code 1 paints light green, code 2
    // light red (0xC0C0FF is red FF, green C0, blue C0), and code 3 returns without painting.
    const long code = ToLong(NzZero(headerValue(QStringLiteral("Status"))));
    QColor colour;
    if (code == 0)
        colour = QApplication::palette().color(QPalette::ToolTipBase);
    else if (code == 1)
        colour = BgrToColor(0xC0FFC0);
    else if (code == 2)
        colour = BgrToColor(0xC0C0FF);
    else
        return; // other codes keep the colour they find
    PaintComboBackground(cmbStatus_, colour);
}

void InvoiceO::cmbStatus_Click()
{
    if (!rs_ || cmbStatus_->currentIndex() < 0)
        return;
    // The value must be stored before paintStatus runs, because that method reads the colour's
    // code from the header and not from the combo.
    setHeaderValue(QStringLiteral("Status"), cmbStatus_->currentData());
    paintStatus();
    SetDirty(true);
}

// --- Find and Delete (the shared line operations)

void InvoiceO::cmdFind_Click()
{
    if (rsD_)
        lineCommands_->findLine();
}

void InvoiceO::cmdDelete_Click()
{
    if (rsD_)
        lineCommands_->deleteLine();
}

// --- settings

void InvoiceO::afterPageOptions()
{
    // Captions are read again first. Box 15 is set here as well because chkFields_Click returns at
    // once while changes are not tracked; called with 2, it marks the document changed when the
    // grid is set up.
    LoadLabelCaptions();
    boxes_.value(15)->setEnabled(switches_.value(0)->isChecked());
    chkFields_Click(2);
}

// --- output of the stored document

void InvoiceO::cmdPrint_Click() { printChosenTemplate(ParseDocumentKey(pbInvKey).value_or(-1)); }

void InvoiceO::cmdPreview_Click()
{
    try {
        // Without a customer there is nothing to preview and the command ends silently.
        if (ToLong(NzZero(headerValue(QStringLiteral("Customer")))) == 0)
            return;
        // The current line is noted before the preview and returned to afterwards, so the user
        // finds the grid where it was left.
        const int line = currentLine();
        // The plain kind and no template: no preview knows a manufacture kind, and no fixed
        // layout exists for these kinds.
        previewStoredDocument(pbRegim, ParseDocumentKey(pbInvKey).value_or(-1), 0);
        returnToLine(line);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void InvoiceO::cmdEmail_Click()
{
    try {
        emailStoredDocument(pbRegim, ParseDocumentKey(pbInvKey).value_or(-1));
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void InvoiceO::cmdTemplate_Click()
{
    try {
        // A refused or cancelled design ends here, as does one after which both recordsets are
        // still open; the reload below is for the remaining case.
        if (!designChosenTemplate())
            return;
        if (rs_ && rs_->isOpen() && rsD_ && rsD_->isOpen())
            return;
        // The recordsets were closed meanwhile (the connection opened anew): the stored document
        // again, unchanged.
        releaseRecordsets();
        reloadUnchanged();
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}
