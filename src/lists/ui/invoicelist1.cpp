/*
 * Shows the documents of one kind as a pane of the main window, with a button bar above the grid.
 * Form_Load() puts the buttons in their basic state, adapts them to regim, takes the filter and
 * stored sort, then reads the rows and applies the saved grid layout. Sorting writes the column to
 * the stored sort that the next load reads. Editing, deleting and single prints act on the current
 * row through the shared command layer, while batch printing first stores the selected rows' keys
 * in PrintKeys.
 */
#include "invoicelist1.h"

#include "filter.h"
#include "listeditors.h"
#include "listgrid.h"
#include "listprinting.h"
#include "listwindowtools.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/connect.h"
#include "core/shareddb.h"
#include "core/ui/formtools.h"
#include "core/ui/mainwindowinterface.h"
#include "lists/documentlist.h"
#include "lists/listreports.h"
#include "lists/listsort.h"
#include "lists/masterlist.h"
#include "printing/ui/openpreview.h"

#include <QAction>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int ButtonWidth = 552, ButtonHeight = 480; // twips

// The placing chain first, then the buttons placed per kind or never shown.
const QList<ListPane::PaneButton> Buttons = {
    {"cmdNew", "New, F2 ", QStyle::SP_FileIcon},
    {"cmdEdit", "Edit record, F4", QStyle::SP_FileDialogContentsView},
    {"cmdDelete", "Delete, F8 ", QStyle::SP_TrashIcon},
    {"cmdFind", "Find, F7", QStyle::SP_FileDialogContentsView},
    {"cmdPrint", "Print List", QStyle::SP_DialogSaveButton},
    {"cmdFilter", "Filter, F6", QStyle::SP_FileDialogListView},
    {"cmdSelect", "Select for print, F5", QStyle::SP_DialogApplyButton},
    {"cmdBatchPrint", "Print selected, F3", QStyle::SP_FileDialogDetailedView},
    {"cmdCustomerData", "Balance", QStyle::SP_FileDialogInfoView},
    {"cmdHelp", "Help, F1", QStyle::SP_DialogHelpButton},
    {"cmdNewManufacture", "New manufacture", QStyle::SP_FileDialogNewFolder},
    {"cmdClose", "Close", QStyle::SP_DialogCloseButton},
    {"cmdRefresh", "Refresh", QStyle::SP_BrowserReload},
    {"cmdViewInv", "View ", QStyle::SP_FileDialogContentsView},
    {"cmdTemplate", "Template Editor", QStyle::SP_DesktopIcon},
    {"cmdOptions", "POS Options", QStyle::SP_FileDialogBack},
};
// Order on the bar from left to right. Each name must also stand in Buttons, since the buttons are
// looked up by name; the six left out here are hidden by placeButtons().
const QList<const char*> Chain = {"cmdNew",   "cmdEdit",   "cmdDelete",     "cmdFind",         "cmdPrint",
                                  "cmdFilter", "cmdSelect", "cmdBatchPrint", "cmdCustomerData", "cmdHelp"};

} // namespace

InvoiceList1::InvoiceList1(QWidget* parent) : ListPane(parent, Rows::Documents)
{
    setObjectName("InvoiceList1");
    listName_ = QStringLiteral("InvoiceList");
    buildPane(Buttons, ButtonWidth, ButtonHeight);
    // The starting geometry also fixes the grid's corner and the bar's top and height:
    // Form_Resize() keeps those and changes only the grid's size and the bar's left edge and
    // width.
    picButtons_->setGeometry(px(24), px(24), px(9504), px(520));
    grid_->setGeometry(px(30), px(600), px(9525), px(3750));
    connectButtons(this, {
                             {"cmdBatchPrint", &InvoiceList1::cmdBatchPrint_Click},
                             {"cmdNewManufacture", &InvoiceList1::cmdNewManufacture_Click},
                             {"cmdViewInv", &InvoiceList1::cmdViewInv_Click},
                             {"cmdClose", &InvoiceList1::cmdClose_Click},
                             {"cmdTemplate", &InvoiceList1::cmdTemplate_Click},
                         });
}

// Undoes what setUpKind() and select mode did in an earlier load, so a reload under another regim
// does not inherit hidden or moved buttons. It must therefore run before setUpKind().
void InvoiceList1::placeButtons()
{
    chainButtons(Chain, 10, 0, 50);
    for (const char* name : Chain)
        button(name)->show();
    for (const char* name : {"cmdNewManufacture", "cmdClose", "cmdRefresh", "cmdViewInv", "cmdTemplate", "cmdOptions"})
        button(name)->hide();
}

void InvoiceList1::setUpKind()
{
    const DocumentListKind* kind = DocumentListKindFor(regim);
    // Thrown rather than shown, so the rest of the load step is skipped; the code after
    // setUpKind() relies on the kind being found.
    if (!kind)
        throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
    listName_ = kind->listName;
    partyCaption_ = kind->partyCaption;
    setWindowTitle(kind->caption);
    setProperty("helpContext", kind->helpContext);
    button("cmdCustomerData")->setToolTip(kind->balanceTip);
    if (kind->balanceHidden)
        button("cmdCustomerData")->hide();
    // In the chain Balance stands between these two, so this suits a kind that hides Balance and
    // would otherwise show a gap.
    if (kind->helpAfterBatchPrint)
        PlaceRightOf(button("cmdBatchPrint"), button("cmdHelp"), 50);
    if (kind->newManufacture) {
        // Takes the place the chain has just given New, so it must follow placeButtons().
        button("cmdNewManufacture")->move(button("cmdNew")->pos());
        button("cmdNewManufacture")->show();
        button("cmdNew")->hide();
    }
    // A later step of Form_Load() shows cmdSelect again when pbSelect is set.
    if (kind->selectAndBatchPrintHidden) {
        button("cmdSelect")->hide();
        button("cmdBatchPrint")->hide();
    }
}

const QStringList& InvoiceList1::queryFields()
{
    // Static because the method returns a reference, which must outlive the call.
    static const QStringList none;
    const DocumentListKind* kind = DocumentListKindFor(regim);
    return kind ? queryColumns(kind->query) : none;
}

void InvoiceList1::applySort(int n)
{
    // The direction becomes part of the expression, so descending_ must be right before this is
    // called.
    sortClause_ = DocumentSortExpression(regim, queryFields(), n, descending_);
    checkSortEntry(DocumentSortEntry(regim, n));
}

void InvoiceList1::Form_Load()
{
    loadStep([&] {
        placeButtons();
        setUpKind();
        // Dereferenced without a test because setUpKind() has thrown for an unknown regim.
        const DocumentListKind& kind = *DocumentListKindFor(regim);

        Filter& filter = Filter::Default();
        // While the flag is set, the clause this pane already holds is used again without reading
        // the saved criteria.
        if (!filter.pbFilterIni)
            filterClause_ = filter.RunUnseen(listName_, queryFields());
        showFilterState(!filterClause_.isEmpty());

        const ListSort sort = ReadListSort(listName_);
        descending_ = !sort.ascending();
        showSortDirection(descending_);

        // The stored column, when it is one of this query's; the picker keeps its own numbers
        // in the same key.
        applySort(DocumentSortColumn(sort.sortKey, int(queryFields().size())));
        // sortClause_ already carries the direction, so no separate argument is needed for it.
        const QString sql = DocumentListSql(kind, filterClause_, pbCustomer, sortClause_);
        // The filter button works only when the pane shows all parties: pbCustomer -1 enables it,
        // 57 disables it. A filter already saved still applies to the rows.
        button("cmdFilter")->setEnabled(pbCustomer < 1);

        // The new rows replace the shown ones only once they are read.
        std::unique_ptr<Recordset> rs = openRows(sql, CursorType::Keyset);
        // Lives to the end of this function, so it spans both the new rows and the layout loaded
        // after them.
        const ListGridFreeze freeze(grid_);
        // The false marks the columns of a full load; SetupGridColumns() passes true when it
        // rebuilds them on the recordset already held.
        const QVector<ListColumn> columns = DocumentListColumns(regim, FieldNames(*rs), false, PriceFormat, AmountFormat);
        showRows(std::move(rs), columns);
        // After showRows(), because the saved layout belongs to the columns that call has just
        // set.
        loadGridLayout();

        // Comes last so that it overrides what setUpKind() chose for these two buttons.
        if (pbSelect) {
            button("cmdSelect")->show();
            button("cmdCustomerData")->hide();
        }
    });
    Form_Resize();
}

void InvoiceList1::SetupGridColumns()
{
    // This runs outside the load step, so it reports its own errors.
    try {
        Recordset* rs = listRecordset_.get();
        if (!rs)
            return;
        grid_->setRecordset(rs, DocumentListColumns(regim, FieldNames(*rs), true, PriceFormat, AmountFormat));
        loadGridLayout();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void InvoiceList1::Form_Resize()
{
    // With the constructor's sizes, in twips, the grid starts at 600 and the bar is 520 high, so
    // the grid ends at 600 + height - 100 - 520, that is 20 above the lower edge. The limit at
    // zero guards a pane smaller than its bar.
    const int h = std::max(0, height() - px(100) - picButtons_->height());
    const int w = std::max(0, width() - px(50));
    grid_->resize(w, h);
    picButtons_->setGeometry(grid_->x(), picButtons_->y(), grid_->width(), picButtons_->height());
    placeNavigator(px(540));
}

// ---------------------------------------------------------------------------------------------
// Sorting

void InvoiceList1::SortByColumn(int n)
{
    // Read, changed and written back whole, so the stored direction and sort string survive a
    // change of column. The rows are not read again here; only the clause and the menu mark
    // change.
    ListSort sort = ReadListSort(listName_);
    sort.sortKey = n;
    WriteListSort(listName_, sort);
    applySort(n);
}

// The column asked for plays no part: the answer is the string stored for the whole list.
std::optional<QString> InvoiceList1::headingSortString(int) { return ReadListSort(listName_).sortString; }

QAction* InvoiceList1::SortMenu(int n) const
{
    // Columns 1 to 4 and 6 share one menu entry; 5 and all others have none.
    return (n >= 1 && n <= 4) || n == 6 ? MainFormAction(QStringLiteral("mnuByNumber")) : nullptr;
}

void InvoiceList1::ShowColumnSortEntries()
{
    const QStringList& entries = DocumentSortEntryNames();
    // Column 0 gets no entry, and column c uses entry c - 1. A grid of 5 columns thus reaches
    // entries 0 to 3, and the loop also ends when the names run out.
    for (int c = 1; c < grid_->gridModel()->columnCount() && c <= entries.size(); ++c)
        if (QAction* a = MainFormAction(entries.at(c - 1))) {
            a->setVisible(true);
            a->setText(QStringLiteral("Proba"));
        }
}

// ---------------------------------------------------------------------------------------------
// Commands

void InvoiceList1::KeyDown(int key)
{
    // The keys call the handlers directly rather than clicking the buttons, so a button being
    // hidden or disabled makes no difference here.
    switch (key) {
    case Qt::Key_F2: cmdNew_Click(); break;
    case Qt::Key_F3: cmdBatchPrint_Click(); break;
    case Qt::Key_F4: cmdEdit_Click(); break;
    case Qt::Key_F5: cmdSelect_Click(); break;
    case Qt::Key_F6: cmdFilter_Click(); break;
    case Qt::Key_F7: cmdFind_Click(); break;
    case Qt::Key_F8: cmdDelete_Click(); break;
    case Qt::Key_Escape: cmdClose_Click(); break;
    default: break;
    }
}

void InvoiceList1::cmdNew_Click()
{
    // Work orders and transfers come from New manufacture; the other kinds have no editor.
    static const QStringList kinds = {"Invoice", "SaleReceipt", "Order", "Estimate", "Receiver"};
    newDocument(kinds.contains(regim) ? DocumentEditorRequest(regim, -1, QString(), true) : std::nullopt);
}

void InvoiceList1::cmdNewManufacture_Click()
{
    try {
        // A hidden button means the kind makes no manufacture, and the command then does nothing.
        // The check is needed because the method is public to callers other than the button.
        if (!ConnectDatabase() || button("cmdNewManufacture")->isHidden())
            return;
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
        return;
    }
    // The last argument is the switch that cmdEdit_Click() turns on for work orders; a new
    // document leaves it off.
    newDocument(DocumentEditorRequest(regim, -1, QString(), true, false));
}

void InvoiceList1::cmdEdit_Click()
{
    // The function runs for the row the command layer finds current, and gives the editor both its
    // key and its number.
    editDocument([this](Recordset& rs, long key) {
        // A work order opened from its list builds its assembly.
        return DocumentEditorRequest(regim, key, VariantText(rs.value(QStringLiteral("InvNomer"))), false,
                                     regim == QLatin1String("WorkOrder"));
    });
}

void InvoiceList1::cmdDelete_Click()
{
    // The number is read from the row itself, because the command layer supplies only the
    // recordset.
    deleteCurrentRow(regim, [](const Recordset& rs) { return VariantText(rs.value(QStringLiteral("InvNomer"))); });
}

void InvoiceList1::cmdCustomerData_Click()
{
    openForCurrentRow([this](Recordset&, long key) { return DocumentBalanceRequest(SharedDb(), regim, key); });
}

void InvoiceList1::cmdTemplate_Click()
{
    try {
        OpenRequest request = KindTemplateDesignerRequest(regim);
        // The designer's title comes from the kind, for example "Invoice Template" for regim
        // "Invoice".
        request.presets.insert(QString::fromLatin1(Preset::Caption), regim + QStringLiteral(" Template"));
        OpenWindow(request);
        // If the list has no open recordset once OpenWindow() returns, it is loaded anew;
        // otherwise the rows shown stay as they are.
        if (!listRecordset_ || !listRecordset_->isOpen())
            Form_Load();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList1::mnuImportQB_Click()
{
    // Nothing is imported for document kinds: the list is only read again.
    ListWaitPointer wait;
    cmdRefresh_Click();
}

// ---------------------------------------------------------------------------------------------
// Printing

void InvoiceList1::cmdPrint_Click()
{
    // The list as it stands now (filter and sort), on the row that was current.
    printList(true, NewRptInvoice, SetUpDocumentListReport, regim);
}

void InvoiceList1::cmdBatchPrint_Click()
{
    try {
        Recordset* rs = listRecordset_.get();
        // With no rows the stored selection is left alone and no preview opens.
        if (!rs || rs->recordCount() == 0)
            return;
        // Must come before the preview opens: that call gets key 0, which names no single
        // document, and relies on the selection stored here.
        StoreSelectionForPrint(grid_, QStringLiteral("InvKey"), QStringLiteral("InvNomer"));
        grid_->viewport()->update();
        OpenTemplatePreview(regim, 0, false, window());
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList1::cmdViewInv_Click() { PrintOrPreviewDocument(false); }
void InvoiceList1::PrintCurrentDocument() { PrintOrPreviewDocument(true); }
void InvoiceList1::PreviewCurrentDocument() { PrintOrPreviewDocument(false); }

void InvoiceList1::PrintOrPreviewDocument(bool print)
{
    // Viewing and printing differ only in this flag; the document is the current row's, whatever
    // rows are selected.
    openForCurrentRow([this, print](Recordset&, long key) { return DocumentOutputRequest(regim, key, print); });
}

void InvoiceList1::PrintSelectedDocuments(bool print)
{
    try {
        Recordset* rs = listRecordset_.get();
        // Key 0 only asks whether the kind can be output at all. It is tested before the selection
        // is stored, and the loop below relies on it when it dereferences each request untested.
        if (!rs || rs->recordCount() == 0 || !DocumentOutputRequest(regim, 0, print))
            return;
        StoreSelectionForPrint(grid_, QStringLiteral("InvKey"), QStringLiteral("InvNomer"));
        grid_->viewport()->update();
        // A copy, so the loop is not disturbed if a window opened in it changes PrintKeys.
        const QVector<long> keys = PrintKeys;
        // Keys of 0 or less are passed over: 12, 0, 15 opens two documents. An AppError ends the
        // loop, so the documents after the failing one are not opened.
        for (long key : keys)
            if (key > 0)
                OpenWindow(*DocumentOutputRequest(regim, key, print));
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}
