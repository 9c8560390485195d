#include "invoicelist.h"

#include "filter.h"
#include "listeditors.h"
#include "listgrid.h"
#include "listnavigator.h"
#include "listprinting.h"
#include "listwindowtools.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/ui/frmabout.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/shareddb.h"
#include "lists/documentpicker.h"
#include "lists/listreports.h"
#include "lists/listsort.h"
#include "lists/masterlist.h"
#include "reports/reportrows.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>

namespace {

int px(double twips) { return TwipsToPixels(twips); }

} // namespace

InvoiceList::InvoiceList(QWidget* parent) : PickerWindow(parent)
{
    setObjectName("InvoiceList");
    setWindowTitle("Invoices");
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 224, 192)); // &H00C0E0FF
    setPalette(p);
    buildControls({{"cmdSelect", "&Select"},
                   {"cmdNew", "New "},
                   {"cmdEdit", "Edit record"},
                   {"cmdDelete", "Delete "},
                   {"cmdFind", "Find"},
                   {"cmdFilter", "Filter"},
                   {"cmdCustomerData", "Data"},
                   {"cmdPrint", "Print List"},
                   {"cmdViewInv", "View"},
                   {"cmdRefresh", "Refresh"},
                   {"cmdHelp", "Help"},
                   {"cmdClose", "&Close"}},
                  DocumentPickerEntryNames());
    for (const char* name : {"cmdSelect", "cmdDelete", "cmdCustomerData", "cmdPrint", "cmdViewInv", "cmdRefresh"})
        button(name)->hide();
    QAction* overview = mnuView_->addAction("&Overview");
    overview->setObjectName("mnuOverview");
    overview->setVisible(false);
    connect(overview, &QAction::triggered, this, [this] { cmdHelp_Click(); });

    const struct {
        const char* name;
        void (InvoiceList::*slot)();
    } clicks[] = {
        {"cmdSelect", &InvoiceList::cmdSelect_Click},   {"cmdNew", &InvoiceList::cmdNew_Click},
        {"cmdEdit", &InvoiceList::cmdEdit_Click},       {"cmdDelete", &InvoiceList::cmdDelete_Click},
        {"cmdFind", &InvoiceList::cmdFind_Click},       {"cmdFilter", &InvoiceList::cmdFilter_Click},
        {"cmdCustomerData", &InvoiceList::cmdCustomerData_Click},
        {"cmdPrint", &InvoiceList::cmdPrint_Click},     {"cmdViewInv", &InvoiceList::cmdViewInv_Click},
        {"cmdRefresh", &InvoiceList::cmdRefresh_Click}, {"cmdHelp", &InvoiceList::cmdHelp_Click},
        {"cmdClose", &InvoiceList::cmdClose_Click},
    };
    for (const auto& c : clicks) {
        auto slot = c.slot;
        connect(button(c.name), &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
    }
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { cmdSelect_Click(); });
    connect(grid_, &ListGrid::headClicked, this, [this](int column) { DataGrid1_HeadClick(column); });
}

InvoiceList::~InvoiceList()
{
    delete grid_;
    grid_ = nullptr;
}

const QStringList& InvoiceList::queryColumns(const QString& base)
{
    if (columnsOf_ != base) {
        columns_ = QueryColumns(SharedDb(), base);
        columnsOf_ = base;
    }
    return columns_;
}

void InvoiceList::showFilterState(bool on)
{
    SetButtonColour(button("cmdFilter"), on ? FilterOnColour : FilterOffColour);
    showFilterMark(on);
}

void InvoiceList::Form_Load()
{
    listName_ = QStringLiteral("InvoiceList");
    for (int i = 8; i < 12; ++i)
        menuItem(entryNames_[i])->setVisible(false);
    const DocumentPickerKind* kind = DocumentPickerKindFor(regim);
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
        resize(SettingPixels(listName_ + "nWidth", 7800), SettingPixels(listName_ + "nHeight", 4500));
        filterClause_.clear();
        filterClause_ = Filter::Default().RunUnseen(listName_, queryColumns(kind->query));
        showFilterState(!filterClause_.isEmpty());
        const ListSort sort = ReadListSort(listName_);
        descending = !sort.ascending();
        showSortOrder(descending);
        markByItem(DocumentPickerMarkedItem(regim, sort.sortKey));
        if (const std::optional<QString> field = DocumentPickerSortField(regim, sort.sortKey, queryColumns(kind->query)))
            sortClause_ = *field;
    } catch (...) {
    }
    filterClause_ = DocumentPickerFilterClause(filterClause_, kind->kindCondition);

    try {
        const QString sql = DocumentPickerSql(*kind, filterClause_, pbCustomer, sortClause_, descending);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        // The new rows replace the shown ones only once they are read.
        std::unique_ptr<Recordset> rs = OpenListRecordset(SharedDb(), sql, CursorType::Keyset);
        listSql_ = sql;
        grid_->setRecordset(rs.get(), ApplyColumnRules(FieldNames(*rs), DocumentPickerColumnRules(regim, partyWord_,
                                                                                                  PriceFormat, AmountFormat)));
        listRecordset_ = std::move(rs);
        button("cmdSelect")->setVisible(pbSelect);
        button("cmdSelect")->setDefault(pbSelect);
        button("cmdCustomerData")->hide();
        clickAway_.start();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
    Form_Resize();
}

void InvoiceList::Form_Unload()
{
    try {
        regim.clear();
        pbCustomer = -1;
        QApplication::restoreOverrideCursor();
        ReleaseListRecordset(grid_, listRecordset_);
        columnsOf_.clear();
        SaveListPlacement(this, listName_, QStringLiteral("nWidth"), QStringLiteral("nHeight"), false);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList::resizeEvent(QResizeEvent* event)
{
    PickerWindow::resizeEvent(event);
    Form_Resize();
}

void InvoiceList::Form_Resize()
{
    const int w = width(), h = height(), bar = picButtons_->height();
    picButtons_->setGeometry(px(10), h - bar - px(20), std::max(0, w - px(20)), bar);
    grid_->setGeometry(px(10), px(10), std::max(0, w - px(20)), std::max(0, h - px(30) - bar - px(20)));
    navigator_->move(grid_->x() + grid_->width() - navigator_->width() - px(220),
                     grid_->y() + grid_->height() - bar - px(70));
    navigator_->raise();
}

// ---------------------------------------------------------------------------------------------
// Commands

void InvoiceList::cmdSelect_Click()
{
    try {
        Recordset* rs = listRecordset_.get();
        if (!rs || rs->recordCount() == 0 || rs->bof() || rs->eof()) {
            pbInvKey = -1;
        } else {
            tekzap = VariantText(rs->value(QStringLiteral("InvKey")));
            pbInvKey = ToLong(tekzap);
        }
        if (pbSelect) {
            clickAway_.stop();
            Unload();
        } else {
            cmdEdit_Click();
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList::cmdClose_Click()
{
    pbInvKey = -1;
    clickAway_.stop();
    Unload();
}

void InvoiceList::cmdFilter_Click()
{
    try {
        Filter& filter = Filter::Default();
        filter.pbCurrent_Form = listName_;
        filter.queryColumns = queryColumns(DocumentPickerKindFor(regim)->query);
        filter.Show();
        if (filter.pbFilter_String != filterClause_) {
            filterClause_ = filter.pbFilter_String;
            Form_Load();
        }
        // The kind condition in the clause is no filter of the user's.
        showFilterState(!filter.pbFilter_String.isEmpty());
        filter.pbFilterIni = false;
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList::cmdFind_Click()
{
    try {
        FindInList(grid_, listRecordset_.get(), true);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InvoiceList::DataGrid1_HeadClick(int column)
{
    const ListSort sort = ReadListSort(listName_);
    WriteListSort(listName_, HeadClickSort(sort, column, sort.sortString));
    Form_Load();
}

void InvoiceList::byItemClicked(int item)
{
    // An item that issues no number for the kind does nothing.
    if (const int n = DocumentPickerItemNumber(regim, item); n > 0)
        DataGrid1_HeadClick(n);
    else
        markByItem(DocumentPickerMarkedItem(regim, ReadListSort(listName_).sortKey));
}

void InvoiceList::sortingToggled(bool descending)
{
    WriteSortDirection(listName_, descending);
    Form_Load();
}

void InvoiceList::SetupRequeryColumns()
{
    if (Recordset* rs = listRecordset_.get())
        grid_->setRecordset(rs, ApplyColumnRules(FieldNames(*rs), DocumentPickerRequeryRules(regim, partyWord_)));
}

void InvoiceList::cmdRefresh_Click()
{
    try {
        ReloadKeepingRow(grid_, listRecordset_, [this] { Form_Load(); });
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

namespace {

// The kinds whose documents the picker opens in an editor.
bool hasEditor(const QString& regim)
{
    return regim == QLatin1String("Invoice") || regim == QLatin1String("Order") || regim == QLatin1String("Receiver");
}

} // namespace

void InvoiceList::requeryList()
{
    if (!grid_->gridModel()->requery())
        ThrowFirstError(&SharedDb(), QStringLiteral("The list could not be read."));
    SetupRequeryColumns();
}

void InvoiceList::cmdNew_Click()
{
    try {
        mbNeedSave = false;
        mbNewRecord = false;
        if (hasEditor(regim))
            if (const std::optional<OpenRequest> request = DocumentEditorRequest(regim, -1, QString(), true)) {
                const OpenResult result = OpenWindow(*request);
                mbNeedSave = result.saved;
                mbNewRecord = result.saved;
                pbInvNomer = result.name.trimmed();
            }
        if (mbNeedSave) {
            requeryList();
            Recordset* rs = listRecordset_.get();
            if (rs && rs->recordCount() > 0) {
                rs->moveFirst();
                if (!rs->find(QStringLiteral("InvNomer='") + SqlQuote(pbInvNomer) + QStringLiteral("'")))
                    rs->moveLast();
            }
            grid_->followRecordset();
        }
        grid_->setFocus();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
    mbNewRecord = false;
    mbNeedSave = false;
}

void InvoiceList::cmdEdit_Click()
{
    try {
        Recordset* rs = listRecordset_.get();
        if (!OnListRow(rs))
            return;
        tekzap = VariantText(rs->value(QStringLiteral("InvKey")));
        mbNeedSave = false;
        mbNewRecord = false;
        if (hasEditor(regim))
            if (const std::optional<OpenRequest> request = DocumentEditorRequest(
                    regim, ToLong(tekzap), VariantText(rs->value(QStringLiteral("InvNomer"))), false))
                mbNeedSave = OpenWindow(*request).saved;
        rs = listRecordset_.get();
        if (mbNeedSave && OnListRow(rs)) {
            const Bookmark mark = rs->bookmark();
            ListWaitPointer wait;
            requeryList();
            try {
                rs->setBookmark(mark);
            } catch (const AppError&) {
            }
            grid_->followRecordset();
            mbNeedSave = false;
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

// On a hidden button: transfers, estimates and sales receipts delete as their list panes do.
void InvoiceList::cmdDelete_Click()
{
    Recordset* rs = listRecordset_.get();
    if (!OnListRow(rs))
        return;
    tekzap = VariantText(rs->value(QStringLiteral("InvKey")));
    if (DeleteListRow(grid_, regim, ToLong(tekzap), VariantText(rs->value(QStringLiteral("InvNomer")))))
        mbNeedSave = false;
}

// ---------------------------------------------------------------------------------------------
// Print and data commands

void InvoiceList::cmdPrint_Click()
{
    clickAway_.stop();
    try {
        ReloadKeepingRow(grid_, listRecordset_, [this] { Form_Load(); });
        if (Recordset* rs = listRecordset_.get()) {
            ReportDesign rpt = NewRptInvoice();
            SetUpDocumentPickerReport(rpt, regim, windowTitle());
            const RecordsetRows rows(*rs);
            ShowListReport(this, rpt, rows);
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
    clickAway_.start();
}

void InvoiceList::cmdViewInv_Click() { ViewOrPrintDocument(false); }
void InvoiceList::mnuViewInv_Click() { ViewOrPrintDocument(false); }
void InvoiceList::mnuPrintInv_Click() { ViewOrPrintDocument(true); }

void InvoiceList::ViewOrPrintDocument(bool print)
{
    clickAway_.stop();
    try {
        Recordset* rs = listRecordset_.get();
        if (OnListRow(rs)) {
            tekzap = VariantText(rs->value(QStringLiteral("InvKey")));
            if (const std::optional<OpenRequest> request = DocumentOutputRequest(regim, ToLong(tekzap), print))
                OpenWindow(*request);
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
    clickAway_.start();
}

void InvoiceList::cmdCustomerData_Click()
{
    clickAway_.stop();
    try {
        Recordset* rs = listRecordset_.get();
        if (OnListRow(rs)) {
            tekzap = VariantText(rs->value(QStringLiteral("InvKey")));
            if (const std::optional<OpenRequest> request = DocumentBalanceRequest(SharedDb(), regim, ToLong(tekzap)))
                OpenWindow(*request);
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
    clickAway_.start();
}

void InvoiceList::mnuPrintSetup_Click()
{
    clickAway_.stop();
    ListPrintSetup();
    clickAway_.start();
}

void InvoiceList::cmdHelp_Click() { ShowNoHelpMessage(); }
