/*
 * Loads one kind of document into a picker window and passes its commands on to the shared command
 * layer. Form_Load() looks up the kind for regim, sets captions and menu entries, takes the kept
 * size, filter and sort, then builds the query and shows its rows. The commands mostly hand that
 * layer a small function that turns the current row's key into a request to open a window.
 * Everything depends on regim and pbCustomer, so both must be set before the load.
 */
#include "invoicelist.h"

#include "filter.h"
#include "listeditors.h"
#include "listgrid.h"
#include "listwindowtools.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/shareddb.h"
#include "lists/documentpicker.h"
#include "lists/listreports.h"
#include "lists/listsort.h"
#include "lists/masterlist.h"

#include <QAction>
#include <QLayout>

InvoiceList::InvoiceList(QWidget* parent) : PickerWindow(parent, Rows::Documents, false, FilterOffColour)
{
    // Stands for no document chosen until a selection replaces it.
    pbInvKey = -1;
    listName_ = QStringLiteral("InvoiceList");
    setObjectName("InvoiceList");
    setWindowTitle("Invoices");
    buildControls(QColor(255, 224, 192), "Data", true, DocumentPickerEntryNames()); // &H00C0E0FF
    // The hidden buttons still exist, so code that looks them up by name and the handler connected
    // below keep working.
    for (const char* name : {"cmdSelect", "cmdDelete", "cmdCustomerData", "cmdPrint", "cmdViewInv", "cmdRefresh"})
        button(name)->hide();
    menuItem("mnuPrint")->setVisible(false);
    connectButtons(this, {{"cmdViewInv", &InvoiceList::cmdViewInv_Click}});
}

QStringList InvoiceList::filterColumns()
{
    // An unknown regim gives an empty list, which the filter window takes as no restriction by
    // columns.
    const DocumentPickerKind* kind = DocumentPickerKindFor(regim);
    return kind ? queryColumns(kind->query) : QStringList();
}

// Kept as text whatever type the key column has.
void InvoiceList::keepRowKey(const QVariant& key) { tekzap = VariantText(key); }

void InvoiceList::Form_Load()
{
    listName_ = QStringLiteral("InvoiceList");
    // Matters when regim is unknown and the load stops below; for a known kind the later loop sets
    // all twelve entries itself.
    for (int i = 8; i < 12; ++i)
        menuItem(entryNames_[i])->setVisible(false);
    const DocumentPickerKind* kind = DocumentPickerKindFor(regim);
    // Nothing is read for an unknown regim, and listName_ keeps the general name set above.
    if (!kind) {
        ShowErrorBox(QStringLiteral("Invalid procedure call or argument"));
        return;
    }
    listName_ = kind->listName;
    partyWord_ = kind->partyWord;
    setWindowTitle(kind->caption);
    setProperty("helpContext", kind->helpContext);
    for (int i = 0; i < 12; ++i) {
        QAction* a = menuItem(entryNames_[i]);
        a->setText(kind->byCaptions[size_t(i)]);
        a->setVisible(kind->byShown[size_t(i)]);
    }
    button("cmdNew")->setVisible(!kind->newHidden);

    // Size, filter and sort: their failures are not shown.
    bool descending = false;
    try {
        takeKeptSize(7800, 4500);
        // Emptied first, so that if RunUnseen() throws, the list loads without the user's filter
        // instead of with the one from an earlier load.
        filterClause_.clear();
        filterClause_ = Filter::Default().RunUnseen(listName_, filterColumns());
        showFilterState(!filterClause_.isEmpty());
        const ListSort sort = ReadListSort(listName_);
        // Kept apart from the sort field, because DocumentPickerSql() takes the direction as its
        // own argument.
        descending = !sort.ascending();
        showSortOrder(descending);
        markByItem(DocumentPickerMarkedItem(regim, sort.sortKey));
        if (const std::optional<QString> field = DocumentPickerSortField(regim, sort.sortKey, queryColumns(kind->query)))
            sortClause_ = *field;
    } catch (...) {
    }
    // Outside the try block, so the kind's own condition applies even when reading the filter
    // failed. It comes after showFilterState(), which therefore reports only the user's filter and
    // not this condition.
    filterClause_ = DocumentPickerFilterClause(filterClause_, kind->kindCondition);

    loadStep([&] {
        const QString sql = DocumentPickerSql(*kind, filterClause_, pbCustomer, sortClause_, descending);
        // The new rows replace the shown ones only once they are read.
        std::unique_ptr<Recordset> rs = openRows(sql, CursorType::Keyset);
        // The columns are built from the fields the query really returned, so this must wait until
        // the recordset is open, and must precede the move into showRows().
        const QVector<ListColumn> columns =
            ApplyColumnRules(FieldNames(*rs), DocumentPickerColumnRules(regim, partyWord_, PriceFormat, AmountFormat));
        showRows(std::move(rs), columns);
        showSelectMode();
        clickAway_.start();
    });
    Form_Resize();
}

void InvoiceList::resizeEvent(QResizeEvent* event)
{
    PickerWindow::resizeEvent(event);
    Form_Resize();
}

void InvoiceList::Form_Resize()
{
    // Rounding aside, the grid ends at 10 + h - 30 - bar - 20 = h - bar - 40, which leaves a gap
    // of 20 above the button bar at h - bar - 20. The zero limits keep a very small window from
    // giving negative sizes.
    const int w = width(), h = height(), bar = picButtons_->height();
    picButtons_->setGeometry(px(10), h - bar - px(20), std::max(0, w - px(20)), bar);
    grid_->setGeometry(px(10), px(10), std::max(0, w - px(20)), std::max(0, h - px(30) - bar - px(20)));
    placeNavigator(bar + px(70));
    // The least width fits the whole button row plus its margins; the least height leaves the grid
    // gridLeastHeight() and 20 more.
    keepLeast(QSize(picButtons_->layout()->minimumSize().width() + px(20), px(10) + gridLeastHeight() + px(40) + bar + px(20)));
}

// ---------------------------------------------------------------------------------------------
// Commands

void InvoiceList::byItemClicked(int item)
{
    // An item that issues no number for the kind does nothing.
    if (const int n = DocumentPickerItemNumber(regim, item); n > 0)
        DataGrid1_HeadClick(n);
    else
        markByItem(DocumentPickerMarkedItem(regim, ReadListSort(listName_).sortKey));
}

void InvoiceList::SetupRequeryColumns()
{
    // The recordset stays owned by listRecordset_; the grid only gets the pointer again with new
    // columns. Without a recordset nothing changes.
    if (Recordset* rs = listRecordset_.get())
        grid_->setRecordset(rs, ApplyColumnRules(FieldNames(*rs), DocumentPickerRequeryRules(regim, partyWord_)));
}

// The kinds whose documents the picker opens in an editor.
static bool HasEditor(const QString& regim)
{
    return regim == QLatin1String("Invoice") || regim == QLatin1String("Order") || regim == QLatin1String("Receiver");
}

void InvoiceList::cmdNew_Click()
{
    // The key -1 and the empty number stand for a document that does not exist yet; other kinds
    // pass no request.
    newDocument(HasEditor(regim) ? DocumentEditorRequest(regim, -1, QString(), true) : std::nullopt);
}

void InvoiceList::cmdEdit_Click()
{
    editDocument([this](Recordset& rs, long key) -> std::optional<OpenRequest> {
        if (!HasEditor(regim))
            return std::nullopt;
        return DocumentEditorRequest(regim, key, VariantText(rs.value(QStringLiteral("InvNomer"))), false);
    });
}

// On a hidden button: transfers, estimates and sales receipts delete as their list panes do.
void InvoiceList::cmdDelete_Click()
{
    // Supplies the document number beside the key; the row is the one the command layer finds
    // current.
    deleteCurrentRow(regim, [](const Recordset& rs) { return VariantText(rs.value(QStringLiteral("InvNomer"))); });
}

// ---------------------------------------------------------------------------------------------
// Print and data commands

void InvoiceList::cmdPrint_Click()
{
    printList(true, NewRptInvoice, SetUpDocumentPickerReport, regim);
}

void InvoiceList::cmdViewInv_Click() { ViewOrPrintDocument(false); }
void InvoiceList::mnuViewInv_Click() { ViewOrPrintDocument(false); }
void InvoiceList::mnuPrintInv_Click() { ViewOrPrintDocument(true); }

void InvoiceList::ViewOrPrintDocument(bool print)
{
    // The three view and print commands meet here and differ only in the print flag. The key comes
    // from the current row at the time of the call.
    openForCurrentRow([this, print](Recordset&, long key) { return DocumentOutputRequest(regim, key, print); });
}

void InvoiceList::cmdCustomerData_Click()
{
    openForCurrentRow([this](Recordset&, long key) { return DocumentBalanceRequest(SharedDb(), regim, key); });
}

