/*
 * Runs a picker window over customers, vendors or items, where the mode string regim decides the
 * query, captions, columns and sort fields. The constructor builds the controls once; Form_Load
 * then looks up the mode, collects a filter clause, a sort clause and a base query, and joins them
 * into one statement whose rows fill the grid. Form_Activate only moves to the row of pbInvKey,
 * without reading again. regim and pbLocation have to be set before the load, because the query,
 * its binds and the sort field are all made from them.
 */
#include "customerlistn.h"

#include "filter.h"
#include "listeditors.h"
#include "listfilecommands.h"
#include "listgrid.h"
#include "listwindowtools.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/lookups.h"
#include "core/shareddb.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/windowplacement.h"
#include "lists/listexchange.h"
#include "lists/listreports.h"
#include "lists/listsort.h"
#include "lists/masterlist.h"
#include "lists/masterpicker.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>

CustomerListN::CustomerListN(QWidget* parent) : PickerWindow(parent, Rows::Masters, true, PickerFilterOffColour)
{
    setObjectName("CustomerListN");
    buildControls(QColor(255, 192, 192), "Balance", false, MasterPickerEntryNames()); // &H00C0C0FF
    picGroup_ = new QWidget(this);
    picGroup_->setObjectName("picGroup");
    auto* layout = new QHBoxLayout(picGroup_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(30));
    lblLocation0_ = new QLabel("Location:", picGroup_);
    lblLocation0_->setObjectName("lblLocation_0");
    lblLocation1_ = new QLabel(picGroup_);
    lblLocation1_->setObjectName("lblLocation_1");
    cmbGroup_ = new QComboBox(picGroup_);
    cmbGroup_->setObjectName("cmbGroup");
    cmbGroup_->setToolTip("Show only department or group");
    cmbGroup_->setMinimumWidth(px(1800));
    layout->addWidget(lblLocation0_);
    layout->addWidget(lblLocation1_);
    // The location's name reads apart from the categories beside it, at the larger fonts too.
    layout->addSpacing(px(60));
    layout->addWidget(cmbGroup_);
    // Form_Load shows cmbGroup_ in the item modes, and the two labels only once a location's name
    // has been looked up.
    for (QWidget* w : std::initializer_list<QWidget*>{lblLocation0_, lblLocation1_, cmbGroup_})
        w->hide();
    for (const char* name : {"cmdSelect", "cmdCustomerData", "cmdPrint", "cmdRefresh"})
        button(name)->hide();
    // activated is emitted for a choice by the user, not for changes made in code, so filling the
    // combo during the load does not run the handler.
    connect(cmbGroup_, &QComboBox::activated, this, [this] { cmbGroup_Click(); });
}

QStringList CustomerListN::filterColumns()
{
    // Query and binds are made from the same regim and pbLocation; a mismatch would leave
    // placeholders without their values.
    return queryColumns(MasterPickerQuery(regim, pbLocation), MasterPickerBinds(regim, pbLocation));
}

void CustomerListN::keepRowKey(const QVariant& key) { tekzap = ToLong(key); }

// Marks the chosen "By ..." entry and sets sortClause_. n counts from 1 and the entries from 0, so
// n = 3 marks entry 2, while 0 or 13 gives -1. When the mode has no field for n, sortClause_ keeps
// its former value.
void CustomerListN::sortStep(long n, const QString& base)
{
    markByItem(n >= 1 && n <= 12 ? int(n - 1) : -1);
    if (const std::optional<QString> field =
            MasterPickerSortField(regim, n, pbLocation, queryColumns(base, MasterPickerBinds(regim, pbLocation))))
        sortClause_ = *field;
}

void CustomerListN::Form_Load()
{
    // Becomes true as the last step of the load, so a load that stops midway leaves the list
    // marked as not loaded.
    listLoaded_ = false;
    // A fallback for an unknown regim: filterSection() and gridLayoutName() are built from
    // listName_ and would otherwise lack their stem.
    listName_ = QStringLiteral("CustomerList");
    const MasterPickerMode* mode = MasterPickerModeFor(regim);
    if (!mode) {
        ShowErrorBox(QStringLiteral("Invalid procedure call or argument"));
        return;
    }
    // Has to come before the group combo, the filter and the stored sort are read, since all three
    // are looked up under names made from it.
    listName_ = mode->listName;
    if (!mode->caption.isEmpty())
        setWindowTitle(mode->caption);
    setProperty("helpContext", mode->helpContext);
    const QStringList captions = MasterPickerByCaptions(regim);
    for (int i = 0; i < 12; ++i) {
        QAction* a = menuItem(entryNames_[i]);
        a->setText(captions[i]);
        // The first eight entries belong to every mode and the last four to the item modes.
        // captions and entryNames_ are indexed 0 to 11, so both need at least twelve strings.
        a->setVisible(i < 8 || mode->items);
    }
    picGroup_->setVisible(mode->items);
    cmbGroup_->setVisible(mode->items);
    lblLocation0_->hide();
    lblLocation1_->hide();
    Filter& filter = Filter::Default();
    try {
        if (mode->items)
            fillGroupCombo(cmbGroup_, filterSection());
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
            // The fallback position is 1500 twips right of and 1000 below the main window's
            // corner, or counted from 0, 0 when there is no main window.
            move(SettingPixels(listName_ + "Left", PixelsToTwips(left) + 1500),
                 SettingPixels(listName_ + "Top", PixelsToTwips(top) + 1000));
        }
        takeKeptSize(7500, 4500);

        if (!filter.pbFilterIni)
            filterClause_ = filter.RunUnseen(filterSection(), filterColumns());
        // Shown before the location condition is joined on, so a location alone does not make the
        // list appear filtered.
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

    loadStep([&] {
        // A failure above may have skipped this step. Building the query here still gives a list,
        // with whatever filter and sort were set by then.
        if (base.isEmpty())
            base = MasterPickerQuery(regim, pbLocation);
        if (mode->items && pbLocation != 0) {
            const QString name = WarehouseNameOf(pbLocation);
            lblLocation1_->setText(name);
            lblLocation0_->show();
            lblLocation1_->show();
            // The labels just shown widen the group's minimum size, which Form_Resize measures.
            Form_Resize();
            if (regim == QLatin1String("ProductW"))
                setWindowTitle(QStringLiteral("Items on the Location: ") + name);
        }
        const QString sql = MasterPickerSql(base, filterClause_, pbCustomer, pbType, sortClause_, descending);
        button("cmdFilter")->setEnabled(pbCustomer < 1 && pbType < 1);

        // The new rows replace the shown ones only once they are read.
        std::unique_ptr<Recordset> rs = openRows(sql, CursorType::Static, MasterPickerBinds(regim, pbLocation));
        const ListGridFreeze freeze(grid_);
        // Made before showRows, because the recordset is moved into that call and rs is empty
        // afterwards.
        const QVector<ListColumn> columns =
            ApplyColumnRules(FieldNames(*rs), MasterPickerColumnRules(regim, pbParent, PriceFormat, AmountFormat));
        showRows(std::move(rs), columns);
        clickAway_.start();
        loadGridLayout();

        showSelectMode();
        listLoaded_ = true;
    });
    Form_Resize();
}

void CustomerListN::Form_Activate()
{
    Recordset* rs = listRecordset_.get();
    if (!rs || !rs->isOpen() || rs->eof())
        return;
    // Kept so that a key missing from the list leaves the window on the row it was on.
    const Bookmark mark = rs->bookmark();
    if (pbInvKey > 0) {
        try {
            // The search starts from the first row, as the wanted key may lie above the current
            // one.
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

void CustomerListN::resizeEvent(QResizeEvent* event)
{
    PickerWindow::resizeEvent(event);
    Form_Resize();
}

void CustomerListN::Form_Resize()
{
    const int w = width(), h = height(), bar = picButtons_->height();
    const int inside = std::max(0, w - px(20));
    int barTop = h - bar - px(10);
    int gridBottom = barTop - px(20);
    const int buttons = picButtons_->layout()->minimumSize().width();
    QSize least(buttons + px(20), px(10) + gridLeastHeight() + px(20) + bar + px(10));
    // isHidden() reports an explicit hide, so the answer is right even while the window itself is
    // not yet on screen.
    if (picGroup_->isHidden()) {
        picButtons_->setGeometry(px(10), barTop, inside, bar);
    } else {
        // Side by side where the screen has room for the buttons and the categories in one row;
        // else the categories go on a row above the buttons.
        const int gap = px(60);
        const int wanted = picGroup_->layout()->minimumSize().width();
        const int group = std::min(inside, wanted);
        const QSize room = RoomOnScreen(this);
        // Compares with the room on the screen, not the present width: if the screen can hold
        // both, keepLeast asks for a window wide enough for one row. An invalid room counts as
        // enough.
        if (!room.isValid() || buttons + gap + wanted <= room.width() - px(20)) {
            picButtons_->setGeometry(px(10), barTop, std::max(0, inside - group - gap), bar);
            picGroup_->setGeometry(px(10) + inside - group, barTop, group, bar);
            least.rwidth() += gap + wanted;
        } else {
            picButtons_->setGeometry(px(10), barTop, inside, bar);
            // The extra row takes bar + px(10) in height, so the grid's bottom moves up to px(20)
            // above it and the least height grows by the same bar + px(10).
            picGroup_->setGeometry(px(10) + inside - group, barTop - bar - px(10), group, bar);
            gridBottom = picGroup_->y() - px(20);
            least = QSize(std::max(least.width(), wanted + px(20)), least.height() + bar + px(10));
        }
    }
    grid_->setGeometry(px(10), px(10), inside, std::max(0, gridBottom - px(10)));
    keepLeast(least);
    placeNavigator(px(540));
}

// ---------------------------------------------------------------------------------------------
// Commands

void CustomerListN::cmbGroup_Click() { chooseGroup(cmbGroup_, filterSection()); }

// Entries count from 0 and headings from 1, so entry 0 sorts like a click on heading 1.
void CustomerListN::byItemClicked(int item) { DataGrid1_HeadClick(item + 1); }

void CustomerListN::cmdNew_Click()
{
    // Items on a location have no editor of their own.
    newRecord(MasterEditorRequest(regim, -1, true, pbType), [this](Recordset& rs) {
        // From the first row: the new record may sort above the row the refresh kept.
        if (!pbInvNomer.trimmed().isEmpty())
            FindOrKeepRow(&rs, QStringLiteral("FullName='") + SqlQuote(pbInvNomer) + QStringLiteral("'"),
                          OnListRow(&rs) ? rs.bookmark() : -1);
    });
}

void CustomerListN::cmdEdit_Click() { editRecord(regim); }

void CustomerListN::cmdDelete_Click()
{
    // The name comes from CompanyName where the query has that field, otherwise from field index
    // 1, so a query without it needs at least two fields.
    deleteCurrentRow(regim, [](const Recordset& rs) {
        return VariantText(rs.fieldIndex(QStringLiteral("CompanyName")) >= 0 ? rs.value(QStringLiteral("CompanyName"))
                                                                             : rs.value(1));
    });
}

// ---------------------------------------------------------------------------------------------
// Print and data commands

void CustomerListN::cmdPrint_Click()
{
    // The list as filtered and sorted now, on the row that was current.
    printList(true, NewRptCustomer, SetUpPickerListReport, regim);
}

void CustomerListN::cmdCustomerData_Click()
{
    openForCurrentRow([this](Recordset& rs, long) { return MasterBalanceRequest(regim, rs); });
}

void CustomerListN::mnuExport_Click() { exportList(regim, PickerExportSql); }

void CustomerListN::mnuImport_Click() { importList(regim, ChooseAppendFile, PickerAppendImport); }
