#include "invoicelist1.h"

#include "filter.h"
#include "listeditors.h"
#include "listgrid.h"
#include "listnavigator.h"
#include "listprinting.h"
#include "listwindowtools.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/connect.h"
#include "core/data/dberrors.h"
#include "core/shareddb.h"
#include "core/ui/formtools.h"
#include "core/ui/gridlayout.h"
#include "core/ui/mainwindowinterface.h"
#include "lists/documentlist.h"
#include "lists/listreports.h"
#include "lists/listsort.h"
#include "lists/masterlist.h"
#include "printing/ui/openpreview.h"
#include "reports/reportrows.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

namespace {

constexpr int ButtonWidth = 552, ButtonHeight = 480; // twips

struct ButtonSpec {
    const char* name;
    const char* tip;
    QStyle::StandardPixmap icon;
};
// The placing chain first, then the buttons placed per kind or never shown.
const ButtonSpec Buttons[] = {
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
const char* const Chain[] = {"cmdNew",   "cmdEdit",   "cmdDelete",     "cmdFind",         "cmdPrint",
                             "cmdFilter", "cmdSelect", "cmdBatchPrint", "cmdCustomerData", "cmdHelp"};

int px(double twips) { return TwipsToPixels(twips); }

} // namespace

InvoiceList1::InvoiceList1(QWidget* parent) : QWidget(parent)
{
    setObjectName("InvoiceList1");
    buildControls();
}

InvoiceList1::~InvoiceList1()
{
    // The grid's model reads the recordset: it goes first.
    delete grid_;
    grid_ = nullptr;
}

void InvoiceList1::buildControls()
{
    picButtons_ = new QWidget(this);
    picButtons_->setObjectName("picButtons");
    picButtons_->setGeometry(px(24), px(24), px(9504), px(520));
    for (const ButtonSpec& b : Buttons) {
        auto* button = new QPushButton(picButtons_);
        button->setObjectName(b.name);
        button->setToolTip(b.tip);
        button->setIcon(style()->standardIcon(b.icon));
        button->resize(px(ButtonWidth), px(ButtonHeight));
        button->setFocusPolicy(Qt::TabFocus);
    }
    grid_ = new ListGrid(this);
    grid_->setGeometry(px(30), px(600), px(9525), px(3750));
    navigator_ = new ListNavigator(grid_, this);
    navigator_->raise();

    const struct {
        const char* name;
        void (InvoiceList1::*slot)();
    } clicks[] = {
        {"cmdNew", &InvoiceList1::cmdNew_Click},
        {"cmdEdit", &InvoiceList1::cmdEdit_Click},
        {"cmdDelete", &InvoiceList1::cmdDelete_Click},
        {"cmdFind", &InvoiceList1::cmdFind_Click},
        {"cmdPrint", &InvoiceList1::cmdPrint_Click},
        {"cmdFilter", &InvoiceList1::cmdFilter_Click},
        {"cmdSelect", &InvoiceList1::cmdSelect_Click},
        {"cmdBatchPrint", &InvoiceList1::cmdBatchPrint_Click},
        {"cmdCustomerData", &InvoiceList1::cmdCustomerData_Click},
        {"cmdHelp", &InvoiceList1::cmdHelp_Click},
        {"cmdNewManufacture", &InvoiceList1::cmdNewManufacture_Click},
        {"cmdRefresh", &InvoiceList1::cmdRefresh_Click},
        {"cmdViewInv", &InvoiceList1::cmdViewInv_Click},
        {"cmdClose", &InvoiceList1::cmdClose_Click},
        {"cmdTemplate", &InvoiceList1::cmdTemplate_Click},
    };
    for (const auto& c : clicks) {
        auto slot = c.slot;
        connect(button(c.name), &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
    }
    connect(grid_, &ListGrid::headClicked, this, [this](int column) { DataGrid1_HeadClick(column); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { DataGrid1_DblClick(); });
    connect(grid_, &ListGrid::rightButtonPressed, this, [](const QPoint& pos) {
        if (QMenu* menu = MainFormMenu("mnuInvoice"))
            menu->popup(pos);
    });

    // One key handler for the pane, whichever of its buttons has the focus.
    for (int key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8,
                    Qt::Key_Escape}) {
        auto* s = new QShortcut(QKeySequence(key), this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this, key] { KeyDown(key); });
    }
}

QPushButton* InvoiceList1::button(const QString& name) const
{
    return picButtons_->findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
}

void InvoiceList1::placeButtons()
{
    QPushButton* previous = nullptr;
    for (const char* name : Chain) {
        QPushButton* b = button(name);
        if (!previous)
            b->move(px(10), 0);
        else
            PlaceRightOf(previous, b, 50);
        b->show();
        previous = b;
    }
    for (const char* name : {"cmdNewManufacture", "cmdClose", "cmdRefresh", "cmdViewInv", "cmdTemplate", "cmdOptions"})
        button(name)->hide();
}

void InvoiceList1::setUpKind()
{
    const DocumentListKind* kind = DocumentListKindFor(regim);
    if (!kind)
        throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
    listName_ = kind->listName;
    partyCaption_ = kind->partyCaption;
    setWindowTitle(kind->caption);
    setProperty("helpContext", kind->helpContext);
    button("cmdCustomerData")->setToolTip(kind->balanceTip);
    if (kind->balanceHidden)
        button("cmdCustomerData")->hide();
    if (kind->helpAfterBatchPrint)
        PlaceRightOf(button("cmdBatchPrint"), button("cmdHelp"), 50);
    if (kind->newManufacture) {
        button("cmdNewManufacture")->move(button("cmdNew")->pos());
        button("cmdNewManufacture")->show();
        button("cmdNew")->hide();
    }
    if (kind->selectAndBatchPrintHidden) {
        button("cmdSelect")->hide();
        button("cmdBatchPrint")->hide();
    }
}

void InvoiceList1::showFilterState()
{
    const bool on = !filterFragment_.isEmpty();
    SetButtonColour(button("cmdFilter"), on ? FilterOnColour : FilterOffColour);
    if (QAction* a = MainFormAction("mnuFilter"))
        a->setChecked(on);
}

const QStringList& InvoiceList1::queryFields()
{
    const DocumentListKind* kind = DocumentListKindFor(regim);
    if (kind && fieldsOf_ != kind->query) {
        fields_ = QueryColumns(SharedDb(), kind->query);
        fieldsOf_ = kind->query;
    }
    return fields_;
}

void InvoiceList1::applySort(int n)
{
    for (const QString& name : DocumentSortEntryNames())
        if (QAction* a = MainFormAction(name))
            a->setChecked(false);
    sortExpression_ = DocumentSortExpression(regim, queryFields(), n, descending_);
    if (QAction* a = MainFormAction(DocumentSortEntry(regim, n)))
        a->setChecked(true);
}

void InvoiceList1::SortByColumn(int n)
{
    ListSort sort = ReadListSort(listName_);
    sort.sortKey = n;
    WriteListSort(listName_, sort);
    applySort(n);
}

void InvoiceList1::Form_Load()
{
    try {
        placeButtons();
        setUpKind();
        const DocumentListKind& kind = *DocumentListKindFor(regim);

        Filter& filter = Filter::Default();
        if (!filter.pbFilterIni)
            filterFragment_ = filter.RunUnseen(listName_, queryFields());
        showFilterState();

        const ListSort sort = ReadListSort(listName_);
        descending_ = !sort.ascending();
        if (QAction* a = MainFormAction("mnuSorting")) {
            a->setText(descending_ ? "Sort Descending" : "Sort Ascending");
            a->setChecked(descending_);
        }

        // The stored column, when it is one of this query's; the picker keeps its own numbers
        // in the same key.
        applySort(DocumentSortColumn(sort.sortKey, int(queryFields().size())));
        const QString sql = DocumentListSql(kind, filterFragment_, pbCustomer, sortExpression_);
        button("cmdFilter")->setEnabled(pbCustomer < 1);

        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        // The new rows replace the shown ones only once they are read.
        std::unique_ptr<Recordset> rs = OpenListRecordset(SharedDb(), sql, CursorType::Keyset);
        listSql_ = sql;
        grid_->setUpdatesEnabled(false);
        struct Show {
            QWidget* w;
            ~Show() { w->setUpdatesEnabled(true); }
        } show{grid_};
        grid_->setRecordset(rs.get(), DocumentListColumns(regim, FieldNames(*rs), false, PriceFormat, AmountFormat));
        listRecordset_ = std::move(rs);
        QString layoutError;
        if (!LoadGridLayout(grid_, listName_, &layoutError))
            ShowErrorBox(layoutError);

        if (pbSelect) {
            button("cmdSelect")->show();
            button("cmdCustomerData")->hide();
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
    Form_Resize();
}

void InvoiceList1::SetupGridColumns()
{
    try {
        Recordset* rs = listRecordset_.get();
        if (!rs)
            return;
        grid_->setRecordset(rs, DocumentListColumns(regim, FieldNames(*rs), true, PriceFormat, AmountFormat));
        QString layoutError;
        if (!LoadGridLayout(grid_, listName_, &layoutError))
            ShowErrorBox(layoutError);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList1::Form_Unload()
{
    try {
        SaveGridLayout(grid_, listName_);
        const QString name = listName_;
        regim.clear();
        pbCustomer = -1;
        QApplication::restoreOverrideCursor();
        ReleaseListRecordset(grid_, listRecordset_);
        SaveListPlacement(this, name, QStringLiteral("Width"), QStringLiteral("Height"));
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
    const int h = std::max(0, height() - px(100) - picButtons_->height());
    const int w = std::max(0, width() - px(50));
    grid_->resize(w, h);
    picButtons_->setGeometry(grid_->x(), picButtons_->y(), grid_->width(), picButtons_->height());
    navigator_->move(grid_->x() + grid_->width() - navigator_->width() - px(220),
                     grid_->y() + grid_->height() - px(540));
    navigator_->raise();
}

// ---------------------------------------------------------------------------------------------
// Sorting and refresh

void InvoiceList1::DataGrid1_HeadClick(int column)
{
    // Single steps fail quietly; the reload shows its own errors.
    WriteListSort(listName_, HeadClickSort(ReadListSort(listName_), column, ReadListSort(listName_).sortString));
    const int left = grid_->firstVisibleColumn();
    Form_Load();
    grid_->setFirstVisibleColumn(left);
}

void InvoiceList1::mnuSorting_Click()
{
    const QAction* a = MainFormAction("mnuSorting");
    WriteSortDirection(listName_, a ? a->isChecked() : ReadListSort(listName_).ascending());
    Form_Load();
}

void InvoiceList1::cmdRefresh_Click()
{
    try {
        ReloadKeepingRow(grid_, listRecordset_, [this] { Form_Load(); });
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

void InvoiceList1::KeyDown(int key)
{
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

void InvoiceList1::requeryList()
{
    if (!grid_->gridModel()->requery())
        ThrowFirstError(&SharedDb(), QStringLiteral("The list could not be read."));
    SetupGridColumns();
}

void InvoiceList1::openNew(const OpenRequest& request)
{
    const OpenResult result = OpenWindow(request);
    pbInvNomer = result.name.trimmed();
    if (!result.saved)
        return;
    requeryList();
    Recordset* rs = listRecordset_.get();
    if (rs && rs->recordCount() > 0) {
        rs->moveFirst();
        if (!rs->find(QStringLiteral("InvNomer='") + SqlQuote(pbInvNomer) + QStringLiteral("'")))
            rs->moveLast();
    }
    grid_->followRecordset();
}

void InvoiceList1::cmdNew_Click()
{
    try {
        // Work orders and transfers come from New manufacture; the other kinds have no editor.
        static const QStringList kinds = {"Invoice", "SaleReceipt", "Order", "Estimate", "Receiver"};
        if (kinds.contains(regim))
            if (const std::optional<OpenRequest> request = DocumentEditorRequest(regim, -1, QString(), true))
                openNew(*request);
        grid_->setFocus();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList1::cmdNewManufacture_Click()
{
    try {
        if (!ConnectDatabase() || button("cmdNewManufacture")->isHidden())
            return;
        if (const std::optional<OpenRequest> request = DocumentEditorRequest(regim, -1, QString(), true, false))
            openNew(*request);
        grid_->setFocus();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList1::cmdEdit_Click()
{
    try {
        Recordset* rs = listRecordset_.get();
        if (!OnListRow(rs))
            return;
        const long key = ToLong(rs->value(QStringLiteral("InvKey")));
        const QString number = VariantText(rs->value(QStringLiteral("InvNomer")));
        // A work order opened from its list builds its assembly.
        const std::optional<OpenRequest> request =
            DocumentEditorRequest(regim, key, number, false, regim == QLatin1String("WorkOrder"));
        if (!request)
            return;
        const OpenResult result = OpenWindow(*request);
        rs = listRecordset_.get();
        if (result.saved && OnListRow(rs)) {
            const Bookmark mark = rs->bookmark();
            ListWaitPointer wait;
            requeryList();
            try {
                rs->setBookmark(mark);
            } catch (const AppError&) {
            }
            grid_->followRecordset();
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList1::cmdDelete_Click()
{
    Recordset* rs = listRecordset_.get();
    if (!OnListRow(rs))
        return;
    DeleteListRow(grid_, regim, ToLong(rs->value(QStringLiteral("InvKey"))),
                  VariantText(rs->value(QStringLiteral("InvNomer"))));
}

void InvoiceList1::cmdCustomerData_Click()
{
    try {
        Recordset* rs = listRecordset_.get();
        if (!OnListRow(rs))
            return;
        if (const std::optional<OpenRequest> request =
                DocumentBalanceRequest(SharedDb(), regim, ToLong(rs->value(QStringLiteral("InvKey")))))
            OpenWindow(*request);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList1::cmdFind_Click()
{
    try {
        FindInList(grid_, listRecordset_.get(), true);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList1::cmdFilter_Click()
{
    Filter& filter = Filter::Default();
    filter.pbCurrent_Form = listName_;
    try {
        filter.queryColumns = queryFields();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
        return;
    }
    filter.Show();
    if (filter.pbFilter_String != filterFragment_) {
        filterFragment_ = filter.pbFilter_String;
        filter.pbFilterIni = false;
        Form_Load();
    }
    filter.pbFilterIni = false;
}

void InvoiceList1::cmdSelect_Click() { SelectForPrint(grid_); }

void InvoiceList1::cmdClose_Click()
{
    pbInvKey = -1;
    if (MainWindowInterface* host = MainWindowHost())
        host->UnloadPane();
}

void InvoiceList1::DataGrid1_DblClick()
{
    try {
        Recordset* rs = listRecordset_.get();
        pbInvKey = OnListRow(rs) ? ToLong(rs->value(QStringLiteral("InvKey"))) : -1;
        if (pbSelect) {
            if (MainWindowInterface* host = MainWindowHost())
                host->UnloadPane();
        } else {
            cmdEdit_Click();
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList1::cmdTemplate_Click()
{
    try {
        OpenRequest request = KindTemplateDesignerRequest(regim);
        request.presets.insert(QString::fromLatin1(Preset::Caption), regim + QStringLiteral(" Template"));
        OpenWindow(request);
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

// Help keeps the pane's help context; no help file ships.
void InvoiceList1::cmdHelp_Click() {}

// ---------------------------------------------------------------------------------------------
// Printing

void InvoiceList1::cmdPrint_Click()
{
    try {
        // The list as it stands now (filter and sort), on the row that was current.
        ReloadKeepingRow(grid_, listRecordset_, [this] { Form_Load(); });
        Recordset* rs = listRecordset_.get();
        if (!rs)
            return;
        ReportDesign rpt = NewRptInvoice();
        SetUpDocumentListReport(rpt, regim, windowTitle());
        const RecordsetRows rows(*rs);
        ShowListReport(this, rpt, rows);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList1::cmdBatchPrint_Click()
{
    try {
        Recordset* rs = listRecordset_.get();
        if (!rs || rs->recordCount() == 0)
            return;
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
    try {
        Recordset* rs = listRecordset_.get();
        if (!OnListRow(rs))
            return;
        if (const std::optional<OpenRequest> request =
                DocumentOutputRequest(regim, ToLong(rs->value(QStringLiteral("InvKey"))), print))
            OpenWindow(*request);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList1::PrintSelectedDocuments(bool print)
{
    try {
        Recordset* rs = listRecordset_.get();
        if (!rs || rs->recordCount() == 0 || !DocumentOutputRequest(regim, 0, print))
            return;
        StoreSelectionForPrint(grid_, QStringLiteral("InvKey"), QStringLiteral("InvNomer"));
        grid_->viewport()->update();
        const QVector<long> keys = PrintKeys;
        for (long key : keys)
            if (key > 0)
                OpenWindow(*DocumentOutputRequest(regim, key, print));
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}
