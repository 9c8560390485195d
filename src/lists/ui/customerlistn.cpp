#include "customerlistn.h"

#include "filter.h"
#include "listeditors.h"
#include "listfilecommands.h"
#include "listgrid.h"
#include "listnavigator.h"
#include "listprinting.h"
#include "listwindowtools.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/ui/frmabout.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/lookups.h"
#include "core/shareddb.h"
#include "core/ui/combos.h"
#include "core/ui/gridlayout.h"
#include "core/ui/groupfilter.h"
#include "core/ui/mainwindowinterface.h"
#include "core/userrights.h"
#include "lists/listexchange.h"
#include "lists/listreports.h"
#include "lists/listsort.h"
#include "lists/masterlist.h"
#include "lists/masterpicker.h"
#include "reports/reportrows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMainWindow>
#include <QPushButton>

namespace {

int px(double twips) { return TwipsToPixels(twips); }

} // namespace

CustomerListN::CustomerListN(QWidget* parent) : PickerWindow(parent)
{
    setObjectName("CustomerListN");
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 192, 192)); // &H00C0C0FF
    setPalette(p);
    buildControls({{"cmdSelect", "&Select"},
                   {"cmdNew", "New "},
                   {"cmdEdit", "Edit record"},
                   {"cmdDelete", "Delete "},
                   {"cmdFind", "Find"},
                   {"cmdFilter", "Filter"},
                   {"cmdCustomerData", "Balance"},
                   {"cmdPrint", "Print List"},
                   {"cmdRefresh", "Refresh"},
                   {"cmdHelp", "Help"},
                   {"cmdClose", "&Close"}},
                  MasterPickerEntryNames());
    auto* layout = static_cast<QHBoxLayout*>(picButtons_->layout());
    lblLocation0_ = new QLabel("Location:", picButtons_);
    lblLocation0_->setObjectName("lblLocation_0");
    lblLocation1_ = new QLabel(picButtons_);
    lblLocation1_->setObjectName("lblLocation_1");
    cmbGroup_ = new QComboBox(picButtons_);
    cmbGroup_->setObjectName("cmbGroup");
    cmbGroup_->setToolTip("Show only department or group");
    cmbGroup_->setMinimumWidth(px(1800));
    layout->addWidget(lblLocation0_);
    layout->addWidget(lblLocation1_);
    layout->addWidget(cmbGroup_);
    for (QWidget* w : std::initializer_list<QWidget*>{lblLocation0_, lblLocation1_, cmbGroup_})
        w->hide();
    for (const char* name : {"cmdSelect", "cmdCustomerData", "cmdPrint", "cmdRefresh"})
        button(name)->hide();
    QAction* print = mnuView_->addAction("&Print List");
    print->setObjectName("mnuPrint");
    connect(print, &QAction::triggered, this, [this] { cmdPrint_Click(); });
    QAction* overview = mnuView_->addAction("&Overview");
    overview->setObjectName("mnuOverview");
    overview->setVisible(false);
    connect(overview, &QAction::triggered, this, [this] { cmdHelp_Click(); });

    const struct {
        const char* name;
        void (CustomerListN::*slot)();
    } clicks[] = {
        {"cmdSelect", &CustomerListN::cmdSelect_Click},   {"cmdNew", &CustomerListN::cmdNew_Click},
        {"cmdEdit", &CustomerListN::cmdEdit_Click},       {"cmdDelete", &CustomerListN::cmdDelete_Click},
        {"cmdFind", &CustomerListN::cmdFind_Click},       {"cmdFilter", &CustomerListN::cmdFilter_Click},
        {"cmdCustomerData", &CustomerListN::cmdCustomerData_Click},
        {"cmdPrint", &CustomerListN::cmdPrint_Click},     {"cmdRefresh", &CustomerListN::cmdRefresh_Click},
        {"cmdHelp", &CustomerListN::cmdHelp_Click},       {"cmdClose", &CustomerListN::cmdClose_Click},
    };
    for (const auto& c : clicks) {
        auto slot = c.slot;
        connect(button(c.name), &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
    }
    connect(cmbGroup_, &QComboBox::activated, this, [this] { cmbGroup_Click(); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { cmdSelect_Click(); });
    connect(grid_, &ListGrid::headClicked, this, [this](int column) { DataGrid1_HeadClick(column); });
}

CustomerListN::~CustomerListN()
{
    delete grid_;
    grid_ = nullptr;
}

const QStringList& CustomerListN::queryColumns(const QString& base)
{
    if (columnsOf_ != base) {
        columns_ = QueryColumns(SharedDb(), base, MasterPickerBinds(regim, pbLocation));
        columnsOf_ = base;
    }
    return columns_;
}

void CustomerListN::sortStep(long n, const QString& base)
{
    markByItem(n >= 1 && n <= 12 ? int(n - 1) : -1);
    if (const std::optional<QString> field = MasterPickerSortField(regim, n, pbLocation, queryColumns(base)))
        sortClause_ = *field;
}

void CustomerListN::showFilterState(bool on)
{
    SetButtonColour(button("cmdFilter"), on ? FilterOnColour : PickerFilterOffColour);
    showFilterMark(on);
}

void CustomerListN::Form_Load()
{
    listLoaded_ = false;
    listName_ = QStringLiteral("CustomerList");
    const MasterPickerMode* mode = MasterPickerModeFor(regim);
    if (!mode) {
        ShowErrorBox(QStringLiteral("Invalid procedure call or argument"));
        return;
    }
    listName_ = mode->listName;
    if (!mode->caption.isEmpty())
        setWindowTitle(mode->caption);
    setProperty("helpContext", mode->helpContext);
    const QStringList captions = MasterPickerByCaptions(regim);
    for (int i = 0; i < 12; ++i) {
        QAction* a = menuItem(entryNames_[i]);
        a->setText(captions[i]);
        a->setVisible(i < 8 || mode->items);
    }
    cmbGroup_->setVisible(mode->items);
    lblLocation0_->hide();
    lblLocation1_->hide();
    Filter& filter = Filter::Default();
    try {
        if (mode->items) {
            const QSignalBlocker block(cmbGroup_);
            FillGroupCodeCombo(cmbGroup_, "Product", "<All Categories>");
            LoadGroupFilter(listName_ + QStringLiteral("L"), cmbGroup_);
            // Every load rebuilds the filter, the group with it.
            filter.pbFilterIni = false;
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
        return;
    }

    // Placement, filter and sort: their failures are not shown.
    QString base;
    bool descending = false;
    try {
        if (regim == QLatin1String("ProductW")) {
            const int left = MainForm ? MainForm->x() : 0, top = MainForm ? MainForm->y() : 0;
            move(SettingPixels(listName_ + "Left", PixelsToTwips(left) + 1500),
                 SettingPixels(listName_ + "Top", PixelsToTwips(top) + 1000));
        }
        resize(SettingPixels(listName_ + "nWidth", 7500), SettingPixels(listName_ + "nHeight", 4500));

        if (!filter.pbFilterIni)
            filterClause_ = filter.RunUnseen(listName_ + QStringLiteral("L"), queryColumns(MasterPickerQuery(regim, pbLocation)));
        showFilterState(!filterClause_.isEmpty());
        if (regim == QLatin1String("ProductW") && pbLocation != 0)
            filterClause_ += (filterClause_.isEmpty() ? QString() : QStringLiteral(" AND ")) + OnLocationCondition();

        const ListSort sort = ReadListSort(listName_);
        descending = !sort.ascending();
        showSortOrder(descending);
        base = MasterPickerQuery(regim, pbLocation);
        sortStep(sort.sortKey, base);
    } catch (...) {
    }

    try {
        if (base.isEmpty())
            base = MasterPickerQuery(regim, pbLocation);
        if (mode->items && pbLocation != 0) {
            const QString name = WarehouseNameOf(pbLocation);
            lblLocation1_->setText(name);
            lblLocation0_->show();
            lblLocation1_->show();
            if (regim == QLatin1String("ProductW"))
                setWindowTitle(QStringLiteral("Items on the Location: ") + name);
        }
        const QString sql = MasterPickerSql(base, filterClause_, pbCustomer, pbType, sortClause_, descending);
        button("cmdFilter")->setEnabled(pbCustomer < 1 && pbType < 1);

        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        // The new rows replace the shown ones only once they are read.
        std::unique_ptr<Recordset> rs =
            OpenListRecordset(SharedDb(), sql, CursorType::Static, MasterPickerBinds(regim, pbLocation));
        listSql_ = sql;
        grid_->setUpdatesEnabled(false);
        struct Show {
            QWidget* w;
            ~Show() { w->setUpdatesEnabled(true); }
        } show{grid_};
        grid_->setRecordset(rs.get(), ApplyColumnRules(FieldNames(*rs), MasterPickerColumnRules(regim, pbParent, PriceFormat,
                                                                                                AmountFormat)));
        listRecordset_ = std::move(rs);
        clickAway_.start();
        QString layoutError;
        if (!LoadGridLayout(grid_, listName_ + QStringLiteral("N"), &layoutError))
            ShowErrorBox(layoutError);

        button("cmdSelect")->setVisible(pbSelect);
        button("cmdSelect")->setDefault(pbSelect);
        button("cmdCustomerData")->hide();
        listLoaded_ = true;
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
    Form_Resize();
}

void CustomerListN::Form_Activate()
{
    Recordset* rs = listRecordset_.get();
    if (!rs || !rs->isOpen() || rs->eof())
        return;
    const Bookmark mark = rs->bookmark();
    if (pbInvKey > 0) {
        try {
            rs->moveFirst();
            if (!rs->find(QStringLiteral("CustomerKey=") + QString::number(pbInvKey)) && rs->recordCount() > 0)
                rs->setBookmark(mark);
        } catch (...) {
            // Positioning errors are ignored.
        }
    }
    grid_->followRecordset();
    clickAway_.start();
}

void CustomerListN::Form_Unload()
{
    try {
        SaveGridLayout(grid_, listName_ + QStringLiteral("N"));
        const QString name = listName_;
        regim.clear();
        pbCustomer = -1;
        QApplication::restoreOverrideCursor();
        ReleaseListRecordset(grid_, listRecordset_);
        columnsOf_.clear();
        SaveListPlacement(this, name, QStringLiteral("nWidth"), QStringLiteral("nHeight"));
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void CustomerListN::resizeEvent(QResizeEvent* event)
{
    PickerWindow::resizeEvent(event);
    Form_Resize();
}

void CustomerListN::Form_Resize()
{
    const int w = width(), h = height();
    picButtons_->setGeometry(px(10), h - picButtons_->height() - px(10), std::max(0, w - px(20)),
                             picButtons_->height());
    grid_->setGeometry(px(10), px(10), std::max(0, w - px(20)), std::max(0, picButtons_->y() - px(10) - px(20)));
    navigator_->move(grid_->x() + grid_->width() - navigator_->width() - px(220),
                     grid_->y() + grid_->height() - px(540));
    navigator_->raise();
}

// ---------------------------------------------------------------------------------------------
// Commands

void CustomerListN::cmdSelect_Click()
{
    try {
        Recordset* rs = listRecordset_.get();
        if (!rs || rs->recordCount() == 0 || rs->bof() || rs->eof()) {
            pbInvKey = -1;
        } else {
            tekzap = ToLong(rs->value(QStringLiteral("CustomerKey")));
            pbInvKey = tekzap;
        }
        if (pbSelect) {
            // Hidden, not unloaded: the opener may show it again.
            clickAway_.stop();
            hide();
        } else {
            cmdEdit_Click();
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void CustomerListN::cmdClose_Click()
{
    pbInvKey = -1;
    clickAway_.stop();
    Unload();
}

void CustomerListN::cmdFilter_Click()
{
    try {
        Filter& filter = Filter::Default();
        filter.pbCurrent_Form = listName_ + QStringLiteral("L");
        filter.queryColumns = queryColumns(MasterPickerQuery(regim, pbLocation));
        filter.Show();
        showFilterState(!filter.pbFilter_String.isEmpty());
        if (filter.pbFilter_String != filterClause_) {
            filterClause_ = filter.pbFilter_String;
            Form_Load();
        }
        filter.pbFilterIni = false;
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void CustomerListN::cmdFind_Click()
{
    try {
        FindInList(grid_, listRecordset_.get());
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void CustomerListN::cmbGroup_Click()
{
    if (!listLoaded_)
        return;
    const int i = cmbGroup_->currentIndex();
    const bool all = i <= 0;
    const QString section = listName_ + QStringLiteral("L");
    IniFile ini = IniFile::load(MainIniPath());
    ini.setValue(section, "chkGroup", all ? "0" : "1");
    ini.setValue(section, "txtGroup", all ? QString() : cmbGroup_->currentText());
    ini.setValue(section, "cmbGroup", all ? QString() : QStringLiteral("="));
    ini.save(MainIniPath());
    Form_Load();
}

void CustomerListN::DataGrid1_HeadClick(int column)
{
    // Errors are ignored; the number maps to a field in the sort step.
    const ListSort sort = ReadListSort(listName_);
    WriteListSort(listName_, HeadClickSort(sort, column, sort.sortString));
    Form_Load();
}

void CustomerListN::byItemClicked(int item) { DataGrid1_HeadClick(item + 1); }

void CustomerListN::sortingToggled(bool descending)
{
    WriteSortDirection(listName_, descending);
    Form_Load();
}

void CustomerListN::cmdRefresh_Click()
{
    try {
        ReloadKeepingRow(grid_, listRecordset_, [this] { Form_Load(); });
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void CustomerListN::cmdNew_Click()
{
    try {
        mbNeedSave = false;
        mbNewRecord = false;
        clickAway_.stop();
        // Items on a location have no editor of their own.
        if (const std::optional<OpenRequest> request = MasterEditorRequest(regim, -1, true, pbType)) {
            const OpenResult result = OpenWindow(*request);
            mbNeedSave = result.saved;
            mbNewRecord = result.saved;
            pbInvNomer = result.name;
        }
        cmdRefresh_Click();
        Recordset* rs = listRecordset_.get();
        if (mbNeedSave && !pbInvNomer.trimmed().isEmpty() && rs && rs->recordCount() > 0) {
            // From the first row: the new record may sort above the row the refresh kept.
            FindOrKeepRow(rs, QStringLiteral("FullName='") + SqlQuote(pbInvNomer) + QStringLiteral("'"),
                          OnListRow(rs) ? rs->bookmark() : -1);
            grid_->followRecordset();
        }
        grid_->setFocus();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
    mbNewRecord = false;
    mbNeedSave = false;
    clickAway_.start();
}

void CustomerListN::cmdEdit_Click()
{
    try {
        Recordset* rs = listRecordset_.get();
        if (OnListRow(rs)) {
            const Bookmark mark = rs->bookmark();
            tekzap = ToLong(rs->value(QStringLiteral("CustomerKey")));
            mbNeedSave = false;
            mbNewRecord = false;
            clickAway_.stop();
            if (const std::optional<OpenRequest> request = MasterEditorRequest(regim, tekzap, false)) {
                const OpenResult result = OpenWindow(*request);
                mbNeedSave = result.saved;
                if (result.saved)
                    pbInvNomer = result.name;
            }
            if (mbNeedSave) {
                ListWaitPointer wait;
                Form_Load();
                // The record by its key; when it left the list, the row that stood where it stood.
                FindOrKeepRow(listRecordset_.get(), QStringLiteral("CustomerKey=") + QString::number(tekzap), mark);
                grid_->followRecordset();
                mbNeedSave = false;
            }
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
    grid_->setFocus();
    clickAway_.start();
}

void CustomerListN::cmdDelete_Click()
{
    Recordset* rs = listRecordset_.get();
    if (!OnListRow(rs))
        return;
    tekzap = ToLong(rs->value(QStringLiteral("CustomerKey")));
    const QVariant name =
        rs->fieldIndex(QStringLiteral("CompanyName")) >= 0 ? rs->value(QStringLiteral("CompanyName")) : rs->value(1);
    if (DeleteListRow(grid_, regim, tekzap, VariantText(name)))
        mbNeedSave = false;
}

// ---------------------------------------------------------------------------------------------
// Print and data commands

void CustomerListN::cmdPrint_Click()
{
    clickAway_.stop();
    try {
        // The list as filtered and sorted now, on the row that was current.
        ReloadKeepingRow(grid_, listRecordset_, [this] { Form_Load(); });
        if (Recordset* rs = listRecordset_.get()) {
            ReportDesign rpt = NewRptCustomer();
            SetUpPickerListReport(rpt, regim, windowTitle());
            const RecordsetRows rows(*rs);
            ShowListReport(this, rpt, rows);
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
    clickAway_.start();
}

void CustomerListN::cmdCustomerData_Click()
{
    clickAway_.stop();
    try {
        Recordset* rs = listRecordset_.get();
        if (OnListRow(rs)) {
            tekzap = ToLong(rs->value(0));
            if (const std::optional<OpenRequest> request = MasterBalanceRequest(regim, *rs))
                OpenWindow(*request);
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
    clickAway_.start();
}

void CustomerListN::mnuPrintSetup_Click()
{
    clickAway_.stop();
    ListPrintSetup();
    clickAway_.start();
}

void CustomerListN::mnuExport_Click()
{
    const QString kind = ExchangeKind(regim);
    if (kind.isEmpty())
        return;
    clickAway_.stop();
    ExportListCsv(kind, PickerExportSql(kind));
    clickAway_.start();
}

void CustomerListN::mnuImport_Click()
{
    const QString kind = ExchangeKind(regim);
    if (kind.isEmpty() || !CheckAreaRight(kind, RightAction::Create))
        return;
    clickAway_.stop();
    try {
        if (const std::optional<QString> file = ChooseAppendFile(kind)) {
            OpenImportWindow(PickerAppendImport(kind, *file));
            cmdRefresh_Click();
        }
    } catch (const AppError& e) {
        QApplication::beep();
        MsgBox(e.description(), Vb::OKOnly, QStringLiteral("Error Message"));
    }
    clickAway_.start();
}

void CustomerListN::cmdHelp_Click() { ShowNoHelpMessage(); }
