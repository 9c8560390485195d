/*
 * Fills and drives one list pane whose behaviour hangs on regim, so regim must be set before
 * Form_Load runs. A load places the buttons, fits them to the kind, builds the query from filter
 * and sort, hands the rows to the grid, then applies the column template and the saved layout. The
 * fields listName_, filterClause_, sortClause_ and pbInvKey carry state from the commands into the
 * next load. Commands work on the current row of listRecordset_, and the statement command passes
 * the chosen rows through the shared PrintKeys and PrintNames. Several of them catch AppError
 * themselves and show its text in a box.
 */
#include "customerlist1.h"

#include "customerlistn.h"
#include "filter.h"
#include "frmlistoptions.h"
#include "listeditors.h"
#include "listfilecommands.h"
#include "listgrid.h"
#include "listprinting.h"
#include "listwindowtools.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/datetext.h"
#include "core/base/numberformat.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/dialect.h"
#include "core/shareddb.h"
#include "core/ui/formtools.h"
#include "core/ui/gridlayout.h"
#include "core/ui/startup.h"
#include "lists/columnrules.h"
#include "lists/documentlist.h"
#include "lists/inventoryreport.h"
#include "lists/listexchange.h"
#include "lists/listreports.h"
#include "lists/listsort.h"
#include "lists/listtemplate.h"
#include "lists/masterlist.h"
#include "printing/ui/openpreview.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

namespace {

// A twip is 1/1440 inch, so 450 twips come to 30 pixels at 96 dpi; px() turns twips into pixels
// where Qt needs them.
constexpr int ButtonSize = 450; // twips

// The buttons of the bar, in the order of their placing chain, then the ones placed per kind.
const QList<ListPane::PaneButton>& Buttons()
{
    // buildPane makes the buttons from this table and setUpKind walks it to show or hide each one,
    // so a name passed to button() must also stand here.
    static const QList<ListPane::PaneButton> buttons = {
        {"cmdNew", nullptr, QStyle::SP_FileIcon},
        {"cmdEdit", nullptr, QStyle::SP_FileDialogContentsView},
        {"cmdDelete", nullptr, QStyle::SP_TrashIcon},
        {"cmdFind", nullptr, QStyle::SP_FileDialogContentsView},
        {"cmdPrint", nullptr, QStyle::SP_DialogSaveButton},
        {"cmdFilter", nullptr, QStyle::SP_FileDialogListView},
        {"cmdCustomerData", nullptr, QStyle::SP_FileDialogInfoView},
        {"cmdSelect", nullptr, QStyle::SP_DialogApplyButton},
        {"cmdPrintLabel", nullptr, QStyle::SP_FileDialogDetailedView},
        {"cmdPrint2", nullptr, QStyle::SP_DriveFDIcon},
        {"cmdStatement", nullptr, QStyle::SP_FileDialogStart},
        {"cmdOptions", nullptr, QStyle::SP_FileDialogBack},
        {"cmdTemplate", nullptr, QStyle::SP_DesktopIcon},
        {"cmdHelp", nullptr, QStyle::SP_DialogHelpButton},
        {"cmdProduct", nullptr, QStyle::SP_DirOpenIcon},
        {"cmdRefresh", nullptr, QStyle::SP_BrowserReload},
        {"cmdViewInv", nullptr, QStyle::SP_FileIcon},
    };
    return buttons;
}
// cmdPrint2 ends the chain on purpose: the buttons left out of it are placed from its position, in
// placeButtons and again per kind in setUpKind. Moving it shifts all of those.
const QList<const char*> Chain = {"cmdNew",          "cmdEdit",   "cmdDelete",     "cmdFind",  "cmdPrint",
                                  "cmdFilter",       "cmdCustomerData", "cmdSelect", "cmdPrintLabel", "cmdPrint2"};

} // namespace

CustomerList1::CustomerList1(QWidget* parent) : ListPane(parent, Rows::Masters)
{
    setObjectName("CustomerList1");
    // Neutral start values: a pbCustomer below 1 leaves the Filter button enabled, and a pbInvKey
    // below 1 makes positionList stay on the first row. A caller that wants a certain row sets
    // pbInvKey before the load.
    pbCustomer = -1;
    pbInvKey = 0;
    buildPane(Buttons(), ButtonSize, ButtonSize);
    cmbGroup_ = new QComboBox(picButtons_);
    cmbGroup_->setObjectName("cmbGroup");
    cmbGroup_->setToolTip("Show only department or group");
    cmbGroup_->resize(px(2400), px(315));
    cmbGroup_->hide();
    // The width is only a first value, since Form_Resize stretches the bar to the grid's width.
    // The height of 450 + 60 = 510 twips stays and decides where the grid begins.
    picButtons_->resize(px(9000), px(ButtonSize + 60));

    connectButtons(this, {
                             {"cmdPrintLabel", &CustomerList1::cmdPrintLabel_Click},
                             {"cmdPrint2", &CustomerList1::cmdPrint2_Click},
                             {"cmdStatement", &CustomerList1::cmdStatement_Click},
                             {"cmdOptions", &CustomerList1::cmdOptions_Click},
                             {"cmdTemplate", &CustomerList1::cmdTemplate_Click},
                             {"cmdProduct", &CustomerList1::cmdProduct_Click},
                         });
    connect(cmbGroup_, &QComboBox::activated, this, [this] { cmbGroup_Click(); });
}

void CustomerList1::placeButtons()
{
    // The chain: each button beside the previous one, 15 twips apart; hidden ones keep their place.
    chainButtons(Chain, 15, 30, 15);
    // Both buttons can share one place because setUpKind never shows them together: customers and
    // vendors get cmdStatement, items get cmdPrint2.
    button("cmdStatement")->move(button("cmdPrint2")->pos());
    // Designed places of the buttons that the kinds move.
    PlaceRightOf(button("cmdPrint2"), button("cmdHelp"), 15);
}

void CustomerList1::setUpKind()
{
    const MasterListKind* kind = MasterListKindFor(regim);
    // A regim without a kind stops the load here, before a query is built from it.
    if (!kind)
        throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
    // Replaces the fallback name Form_Load put in. The filter, the sort and the grid layout are
    // stored under this name, so this method has to run before Form_Load reads any of them.
    listName_ = kind->listName;
    setWindowTitle(kind->caption);
    setProperty("helpContext", kind->helpContext);

    const bool customers = regim == QLatin1String("Customer");
    const bool vendors = regim == QLatin1String("Vendor");
    const bool items = regim == QLatin1String("Product");
    const bool locations = regim == QLatin1String("Warehouse");

    const QStringList always = {"cmdNew", "cmdEdit", "cmdDelete", "cmdFind", "cmdHelp"};
    // Kinds that match none of the branches keep just these five buttons. cmdRefresh and
    // cmdViewInv are added by no branch and so stay hidden for every kind.
    QStringList shown = always;
    if (customers || vendors)
        shown << "cmdPrint" << "cmdFilter" << "cmdCustomerData" << "cmdSelect" << "cmdPrintLabel" << "cmdStatement"
              << "cmdOptions" << "cmdTemplate";
    else if (items)
        shown << "cmdPrint" << "cmdFilter" << "cmdCustomerData" << "cmdPrint2" << "cmdTemplate";
    else if (locations)
        shown << "cmdProduct";
    // Sets every button both ways, which also undoes what an earlier load showed. The pbSelect
    // changes in Form_Load must therefore come after this.
    for (const PaneButton& b : Buttons())
        button(b.name)->setVisible(shown.contains(QLatin1String(b.name)));

    const struct {
        const char* name;
        QString tip;
    } tips[] = {
        {"cmdNew", "New, F2 "},
        {"cmdEdit", "Edit record, F4"},
        {"cmdDelete", "Delete, F8 "},
        {"cmdFind", "Find, F7"},
        {"cmdHelp", "Help, F1"},
        {"cmdPrint", "Print List"},
        {"cmdFilter", "Filter, F6"},
        {"cmdCustomerData", items ? "Last Sale" : "Balance"},
        {"cmdSelect", vendors ? "Select vendors for print,F5" : "Select customers for print,F5"},
        {"cmdPrintLabel", "Print Label"},
        {"cmdStatement", "Statement, F3"},
        {"cmdOptions", "Statement  Options"},
        {"cmdTemplate", "View Options"},
        {"cmdPrint2", "Print Inventory report"},
        {"cmdProduct", "List of Products on the Location"},
        {"cmdRefresh", "Refresh"},
        {"cmdViewInv", "Simple BarCode Label"},
    };
    for (const auto& t : tips)
        button(t.name)->setToolTip(t.tip);

    if (customers || vendors) {
        // Each call reads the place of the button on its left, so the order counts: Options, then
        // Template, then Help. Options goes beside cmdPrint2 because cmdStatement sits on that
        // same spot.
        PlaceRightOf(button("cmdPrint2"), button("cmdOptions"), 15);
        PlaceRightOf(button("cmdOptions"), button("cmdTemplate"), 15);
        PlaceRightOf(button("cmdTemplate"), button("cmdHelp"), 15);
    } else if (items) {
        PlaceRightOf(button("cmdPrint2"), button("cmdTemplate"), 15);
        PlaceRightOf(button("cmdTemplate"), button("cmdHelp"), 15);
        // Measured from cmdHelp, so it has to follow the line that moves that button.
        cmbGroup_->move(button("cmdHelp")->x() + button("cmdHelp")->width() + px(20), px(100));
        cmbGroup_->show();
        fillGroupCombo(cmbGroup_, listName_);
    } else if (locations) {
        // Help and Product close up behind Find, over places held by chain buttons that are hidden
        // for locations. For the remaining lookup kinds Help keeps the place placeButtons gave it.
        PlaceRightOf(button("cmdFind"), button("cmdHelp"), 15);
        PlaceRightOf(button("cmdHelp"), button("cmdProduct"), 15);
    }
}

void CustomerList1::setMenuCaptions()
{
    const MasterListKind* kind = MasterListKindFor(regim);
    if (!kind)
        return;
    // An entry that is not found, or a kind without a caption for it, leaves the menu text as it
    // was.
    if (auto* menu = qobject_cast<QMenu*>(MainFormEntry("mnuInvoice")); menu && !kind->menuInvoice.isEmpty())
        menu->setTitle(kind->menuInvoice);
    const struct {
        const char* name;
        // A reference into *kind, not a copy; the table is used up within this method, while kind
        // is still valid.
        const QString& caption;
    } items[] = {{"mnuCustList", kind->menuCustList}, {"mnuViewInv", kind->menuViewInv},
                 {"mnuPrintInv", kind->menuPrintInv}};
    for (const auto& i : items)
        if (QAction* a = MainFormAction(i.name); a && !i.caption.isEmpty())
            a->setText(i.caption);
}

void CustomerList1::Form_Load()
{
    // Goes back to true only as the last step of the load, so a load that throws half way leaves
    // it false.
    listLoaded_ = false;
    // A fallback for the case that setUpKind throws before it can set the kind's own name.
    listName_ = QStringLiteral("CustomerList");
    // Lives outside the lambda because loadStep also gets its address and can read it after the
    // lambda has ended early.
    bool positioned = false;
    loadStep([&] {
        placeButtons();
        setUpKind();
        setMenuCaptions();

        Connection& db = SharedDb();
        const QString base = MasterListQuery(regim, db.dialect());
        Filter& filter = Filter::Default();
        // With pbFilterIni set, the clause already in filterClause_ is kept; otherwise the list's
        // saved filter is worked out again without showing its window.
        if (!filter.pbFilterIni)
            filterClause_ = filter.RunUnseen(listName_, queryColumns(base));
        showFilterState(!filterClause_.isEmpty());

        const ListSort sort = ReadListSort(listName_);
        showSortDirection(!sort.ascending());

        // Cleared first so that a lookup list, or a list with a blank stored column, does not
        // inherit the order of the load before.
        sortClause_.clear();
        // The lookup lists come in the database's order; others by the stored column when the
        // query has it.
        if (!IsLookupList(regim) && !sort.sortString.trimmed().isEmpty())
            sortClause_ = ::SortClause(sort.sortString, !sort.ascending(), queryColumns(base));
        const QString sql = MasterListSql(base, filterClause_, sortClause_, pbCustomer);
        // A list opened for a certain pbCustomer (1 or more) cannot be filtered further. F6 in
        // KeyDown tests this same enabled state.
        button("cmdFilter")->setEnabled(pbCustomer < 1);

        std::unique_ptr<Recordset> rs = openRows(sql, CursorType::Static);
        if (regim == QLatin1String("Warehouse") && rs->recordCount() == 0) {
            // A new database: its first location is the own one.
            AddOwnLocation(db);
            // The rows were read before the location was added, so they are read again to include
            // it. If that fails, the connection's first error is thrown, with this text given as
            // well.
            if (!rs->requery())
                ThrowFirstError(&db, QStringLiteral("The list could not be read."));
        }
        const QVector<ListColumn> columns =
            ApplyColumnRules(FieldNames(*rs), MasterListColumnRules(regim, PriceFormat, AmountFormat));
        // The recordset is moved away here and rs is empty afterwards; positionList goes on with
        // listRecordset_.
        showRows(std::move(rs), columns);

        // True as soon as a key was asked for, whether or not its row turns up in the list.
        positioned = pbInvKey >= 1;
        positionList();

        // Comes after setUpKind, which would otherwise reset both buttons. A pane opened for
        // choosing offers Select in place of the balance button, whatever the kind.
        if (pbSelect) {
            button("cmdSelect")->show();
            button("cmdCustomerData")->hide();
        }

        ApplyMainFont(this);
        // The grid shows nothing in between: template first, then the saved widths.
        const ListGridFreeze freeze(grid_);
        applyScreenTemplate();
        loadGridLayout(positioned);
        listLoaded_ = true;
    }, &positioned);
    Form_Resize();
}

void CustomerList1::positionList()
{
    Recordset* rs = listRecordset_.get();
    if (rs->recordCount() > 1)
        rs->moveFirst();
    // The search starts at the current row, hence the move to the first row above. A miss leaves
    // the recordset past its last row, so a list of two or more rows returns to the first: with
    // pbInvKey 42 filtered out, the first row becomes current.
    if (pbInvKey >= 1) {
        try {
            if (!rs->find(QStringLiteral("CustomerKey=") + QString::number(pbInvKey)) && rs->recordCount() >= 2)
                rs->moveFirst();
        } catch (...) {
            // Positioning errors are ignored.
        }
    }
    grid_->followRecordset();
}

void CustomerList1::applyScreenTemplate()
{
    QVector<ListColumn> columns = grid_->columns();
    // Widths stay as the rules and the layout made them; the template sets visibility and captions.
    for (ListColumn& c : columns)
        c.widthTwips = -1;
    // The template is stored under regim + "List", for example "VendorList", and cmdTemplate_Click
    // gives the chooser the same name. Change both together, or choices made there will not show
    // here. Sort and layout use listName_ instead.
    ApplyListTemplate(columns, ReadListTemplate(SharedDb(), regim + QStringLiteral("List")));
    grid_->applyColumns(columns);
}

void CustomerList1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the pane is shown again, while the captions are to be seeded
    // once per pane. The flag is set before the call, so a failure there is not repeated at the
    // next show.
    if (activated_)
        return;
    activated_ = true;
    SeedStatementCaptions(regim);
}

void CustomerList1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void CustomerList1::Form_Resize()
{
    const int top = picButtons_->height();
    // The grid gets what the bar leaves, less 80 twips below and 50 at the right. A pane smaller
    // than that yields 0 instead of a negative size.
    const int h = std::max(0, height() - px(80) - top);
    const int w = std::max(0, width() - px(50));
    grid_->setGeometry(0, top, w, h);
    // Takes the width from the grid just placed and keeps the bar's own height, so repeated calls
    // do not change where the grid starts.
    picButtons_->setGeometry(grid_->x(), 0, grid_->width(), picButtons_->height());
    placeNavigator(px(540));
}

// ---------------------------------------------------------------------------------------------
// Commands

QStringList CustomerList1::filterColumns() { return queryColumns(MasterListQuery(regim, SharedDb().dialect())); }

std::optional<QString> CustomerList1::headingSortString(int column)
{
    // Errors are ignored step by step: a column the grid lacks sorts nothing.
    const QString field = grid_->columnField(column);
    // No value means that a click on this heading sorts nothing.
    return field.isEmpty() ? std::nullopt : std::optional<QString>(field);
}

void CustomerList1::SortByColumn(int n)
{
    // Sort entries count from 1 but the name list from 0: n = 4 checks the name at index 3. An n
    // outside the list passes an empty name. The grid below is asked with n itself.
    checkSortEntry(n >= 1 && n <= DocumentSortEntryNames().size() ? DocumentSortEntryNames().at(n - 1) : QString());
    const QString field = grid_->columnField(n);
    // Read before it is changed, so that the stored direction survives and only the column is
    // replaced.
    ListSort sort = ReadListSort(listName_);
    sort.sortKey = n;
    // The load sorts by SortString: the column's field stands there too, so the reload keeps it.
    sort.sortString = field;
    WriteListSort(listName_, sort);
    // For the field FullName this gives "FullName" when ascending and "FullName Desc" when
    // descending. A column without a field gives an empty clause, never a lone " Desc".
    sortClause_ = field.isEmpty() || sort.ascending() ? field : field + QStringLiteral(" Desc");
}

// Uses the number SortByColumn stored last, so after a sort by column 4 this sorts by column 4
// again.
void CustomerList1::SortByStoredColumn() { SortAndReload(int(ReadListSort(listName_).sortKey)); }

void CustomerList1::cmbGroup_Click() { chooseGroup(cmbGroup_, listName_); }

void CustomerList1::cmdTemplate_Click()
{
    try {
        frmListOptions& chooser = frmListOptions::Default();
        chooser.pbRegim = regim + QStringLiteral("List");
        chooser.Show();
        // Runs once Show has returned, whatever was chosen there. It changes only the columns of
        // the grid; the rows are not read again.
        applyScreenTemplate();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void CustomerList1::EditLabelTemplate()
{
    const bool item = regim == QLatin1String("Product");
    if (!item && regim != QLatin1String("Customer") && regim != QLatin1String("Vendor"))
        return;
    try {
        OpenRequest r = KindTemplateDesignerRequest(regim);
        Recordset* rs = listRecordset_.get();
        // Without a current row the designer still opens, only without these sample values.
        if (OnListRow(rs)) {
            // The lists show no number column: a customer's or vendor's name is its number.
            r.presets.insert(QString::fromLatin1(Preset::ProductCode),
                             NzText(rs->value(item ? QStringLiteral("ProductCode") : QStringLiteral("FullName"))).toString());
            r.presets.insert(QStringLiteral("pbInvDescription"), NzText(rs->value(QStringLiteral("CompanyName"))).toString());
            if (item)
                r.presets.insert(QStringLiteral("pbSalesPrice"),
                                 FormatNumber(ToDouble(rs->value(QStringLiteral("SalesPrice"))), QStringLiteral("#0.00")));
        }
        OpenWindow(r);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void CustomerList1::KeyDown(int key)
{
    // The template and location-items buttons keep their keys to themselves.
    if (key != Qt::Key_Escape) {
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == button("cmdTemplate") || focus == button("cmdProduct")))
            return;
    }
    const bool parties = regim == QLatin1String("Customer") || regim == QLatin1String("Vendor");
    switch (key) {
    case Qt::Key_F2: cmdNew_Click(); break;
    // One key for two commands, as the two buttons also share one place: the statement for
    // customers and vendors, the inventory report for items, nothing for other kinds.
    case Qt::Key_F3:
        if (parties)
            cmdStatement_Click();
        else if (regim == QLatin1String("Product"))
            cmdPrint2_Click();
        break;
    case Qt::Key_F4: cmdEdit_Click(); break;
    case Qt::Key_F5: cmdSelect_Click(); break;
    case Qt::Key_F6:
        // The key does no more than the button would: it is hidden for locations and the other
        // lookup lists, and disabled when the list was opened for one pbCustomer.
        if (button("cmdFilter")->isVisible() && button("cmdFilter")->isEnabled())
            cmdFilter_Click();
        break;
    case Qt::Key_F7: cmdFind_Click(); break;
    case Qt::Key_F8: cmdDelete_Click(); break;
    case Qt::Key_Escape: CloseList(); break;
    default: break;
    }
}

void CustomerList1::cmdProduct_Click()
{
    try {
        Recordset* rs = listRecordset_.get();
        if (!rs || rs->recordCount() == 0)
            return;
        // Column 0 of the list query is the key. Keeping it in pbInvKey also makes the next load
        // return to this location; -1, for no current row, leaves that load on the first one.
        pbInvKey = rs->bof() || rs->eof() ? -1 : ToLong(rs->value(0));
        // The default filter object is shared between windows. With the flag cleared, a load that
        // tests it as Form_Load does works out its own saved filter instead of keeping an earlier
        // clause.
        Filter::Default().pbFilterIni = false;
        CustomerListN picker(this);
        picker.pbSelect = false;
        picker.regim = QStringLiteral("ProductW");
        // No current row reaches the picker as 0, not as the -1 kept in pbInvKey.
        picker.pbLocation = pbInvKey == -1 ? 0 : pbInvKey;
        picker.Show();
        picker.Unload();
        grid_->viewport()->update();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

// ---------------------------------------------------------------------------------------------
// Record commands

void CustomerList1::keepRowKey(const QVariant& key) { tekzap = ToLong(key); }

// Each load applies the saved layout, so widths the user has just dragged are stored before an
// editor opens; a reload afterwards would bring back the older ones.
void CustomerList1::editorOpens() { SaveGridLayout(grid_, gridLayoutName()); }

void CustomerList1::doubleClickCommand()
{
    if (regim == QLatin1String("Warehouse"))
        cmdProduct_Click();
    else
        cmdEdit_Click();
}

void CustomerList1::cmdNew_Click()
{
    newRecord(MasterEditorRequest(regim, -1, true), [this](Recordset& rs) {
        // Lookup lists stay on the first row; the others find the new name from there.
        rs.moveFirst();
        // Without SqlQuote a name such as O'Brien would end the quoted text early and break the
        // search. A name that is not found, perhaps because the filter hides it, leads back to the
        // first row.
        if (IsPartyOrItemList(regim) && !rs.find(QStringLiteral("FullName='") + SqlQuote(pbInvNomer) + QStringLiteral("'")))
            rs.moveFirst();
    });
}

void CustomerList1::cmdEdit_Click() { editRecord(regim); }

void CustomerList1::cmdDelete_Click()
{
    // Relies on the column order of the list queries: column 0 is the key and column 1 the name or
    // number. cmdProduct_Click and cmdStatement_Click count on the same order.
    deleteCurrentRow(regim, [](const Recordset& rs) { return VariantText(NzText(rs.value(1))); });
}

void CustomerList1::cmdCustomerData_Click()
{
    openForCurrentRow([this](Recordset& rs, long) { return MasterBalanceRequest(regim, rs); });
}

// ---------------------------------------------------------------------------------------------
// Printing

void CustomerList1::cmdPrint_Click()
{
    // The list's rows as they stand: the current row does not move.
    printList(false, NewRptCustomer, SetUpListReport, regim);
}

void CustomerList1::cmdPrint2_Click()
{
    if (regim != QLatin1String("Product"))
        return;
    try {
        // A filter window of its own, not the shared default one, so the report's conditions do
        // not disturb those of the list. The name with "Report" added keeps the two apart as well.
        Filter filter(this);
        filter.pbCurrent_Form = listName_ + QStringLiteral("Report");
        // The columns come from the inventory query, not from the list's, because the condition
        // chosen here is applied to the report's rows.
        filter.queryColumns = QueryColumns(SharedDb(), InventoryItemsSql(QString()));
        filter.Show();
        // The report runs whichever button closed the window.
        QDate from, to;
        // With the box unchecked both dates stay null, which stands for no period.
        if (filter.chkDate->isChecked()) {
            from = ParseDateText(filter.txtDateFrom->text());
            to = ParseDateText(filter.txtDateTo->text());
        }
        std::unique_ptr<InventoryReportRows> rows;
        {
            // The inner block ends the wait pointer before the report window opens; rows is
            // declared outside it because the report still needs them.
            ListWaitPointer wait;
            rows = LoadInventoryReport(SharedDb(), filter.pbFilter_String, from, to);
        }
        ReportDesign rpt = NewRptProductReport();
        SetUpInventoryReport(rpt, windowTitle(), from, to);
        ShowListReport(this, rpt, *rows);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void CustomerList1::cmdPrintLabel_Click()
{
    try {
        Recordset* rs = listRecordset_.get();
        if (!IsPartyOrItemList(regim) || !rs || rs->recordCount() == 0)
            return;
        // The preview call below gets 0 as its key; which rows to print is settled by the
        // selection stored here, so this has to come first.
        StoreSelectionForPrint(grid_, QStringLiteral("CustomerKey"), QStringLiteral("FullName"));
        grid_->viewport()->update();
        // Items use "Product" as it is, while customers and vendors become "CustomerLabel" and
        // "VendorLabel".
        const QString kind = regim == QLatin1String("Product") ? regim : regim + QStringLiteral("Label");
        OpenTemplatePreview(kind, 0, false, window());
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void CustomerList1::cmdStatement_Click()
{
    if (regim != QLatin1String("Customer") && regim != QLatin1String("Vendor"))
        return;
    try {
        Recordset* rs = listRecordset_.get();
        Filter& filter = Filter::Default();
        filter.pbCurrent_Form = QStringLiteral("Statement");
        // No period of an earlier statement may stand in for one not given now.
        filter.pbDateFrom = QDate();
        filter.pbDateTo = QDate();
        if (OnListRow(rs))
            filter.txtName->setText(VariantText(NzText(rs->value(QStringLiteral("CompanyName")))));
        filter.Show();
        // An empty filter text after the window closes ends the command, and so does a list
        // without rows. This is tested before PrintKeys is overwritten.
        if (filter.pbFilter_String.isEmpty() || !rs || rs->recordCount() == 0)
            return;
        StoreSelectionForPrint(grid_, rs->field(0).name, rs->field(1).name);
        grid_->viewport()->update();
        OpenRequest request;
        request.kind = OpenerKind::FixedPreview;
        // With keys 12 and 15 stored, key becomes 12 and the Keys preset carries both. With
        // nothing stored, key is -1 and the preset list is empty.
        request.key = PrintKeys.value(0, -1);
        QVariantList keys;
        for (long k : PrintKeys)
            keys << qlonglong(k);
        request.presets.insert(QString::fromLatin1(Preset::DocumentKind), regim);
        request.presets.insert(QString::fromLatin1(Preset::Keys), keys);
        request.presets.insert(QString::fromLatin1(Preset::Names), QStringList(PrintNames.begin(), PrintNames.end()));
        request.presets.insert(QString::fromLatin1(Preset::DateFrom), filter.pbDateFrom);
        request.presets.insert(QString::fromLatin1(Preset::DateTo), filter.pbDateTo);
        OpenWindow(request);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void CustomerList1::cmdOptions_Click()
{
    try {
        OpenRequest request;
        request.kind = OpenerKind::StatementPrintOptions;
        request.presets.insert(QString::fromLatin1(Preset::DocumentKind), regim);
        OpenWindow(request);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

// ---------------------------------------------------------------------------------------------
// Export and import

void CustomerList1::mnuExport_Click() { exportList(regim, ListExportSql); }

// Append and update run the same importList; the two functions passed decide which file is asked
// for and which import is set up.
void CustomerList1::mnuImport_Click() { importList(regim, ChooseAppendFile, ListAppendImport); }

void CustomerList1::mnuUpdateXls() { importList(regim, ChooseUpdateWorkbook, ListUpdateImport); }

// The accounting-package hooks: the import entry only reads the list again; the export does
// nothing; the import in the package's mode is offered but no menu reaches it.
void CustomerList1::mnuImportQB_Click() { cmdRefresh_Click(); }

void CustomerList1::mnuExportQB_Click() {}

void CustomerList1::mnuImportQB0_Click()
{
    const QString kind = ExchangeKind(regim);
    // A kind that has no exchange opens no window and the list is not read again.
    if (kind.isEmpty())
        return;
    OpenImportWindow(ListAccountingImport(kind));
    // Reads the list again once the window call returns, so that imported rows appear.
    cmdRefresh_Click();
}
