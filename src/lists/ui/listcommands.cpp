/*
 * Runs the commands the list windows have in common, over one grid and the recordset it shows.
 * Most commands take the current row's key through takeRowKey, open a window or write a setting,
 * and then have the rows read again. A full reload goes through the window's Form_Load, which may
 * replace the recordset; New and Edit of documents instead requery the existing one in place.
 * Filter, sort and group choices reach the load through saved settings, so they are written before
 * it runs. Errors mostly end here in a message box, though some helpers let them pass to their
 * caller.
 */
#include "listcommands.h"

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
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/shareddb.h"
#include "core/userrights.h"
#include "core/ui/combos.h"
#include "core/ui/gridlayout.h"
#include "core/ui/groupfilter.h"
#include "lists/listsort.h"
#include "lists/masterlist.h"
#include "reports/reportdesign.h"
#include "reports/reportrows.h"

#include <QApplication>
#include <QComboBox>

// Only the window and the row type are set here; the grid, navigator and button bar stay null
// until the deriving window makes them.
ListCommands::ListCommands(QWidget* window, Rows rows) : window_(window), rows_(rows) {}

ListCommands::~ListCommands()
{
    // The grid's model reads the recordset: it goes first.
    delete grid_;
    grid_ = nullptr;
}

int ListCommands::px(double twips) { return TwipsToPixels(twips); }

QPushButton* ListCommands::button(const QString& name) const
{
    // Null before the button bar exists or when no direct child has the name. connectButtons uses
    // the result unchecked, so the bar must be filled first.
    return picButtons_ ? picButtons_->findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The rows

void ListCommands::CopyCurrentKey()
{
    try {
        takeRowKey();
    } catch (...) {
        // A key that cannot be read leaves the row worked on as it was.
    }
}

std::optional<long> ListCommands::takeRowKey()
{
    Recordset* rs = listRecordset_.get();
    if (!OnListRow(rs))
        return std::nullopt;
    // Master list queries give their key first, whatever the kind names it; documents as InvKey.
    const QVariant key = rows_ == Rows::Documents ? rs->value(QStringLiteral("InvKey")) : rs->value(0);
    // The window keeps the raw value before it is converted; with no current row, the early return
    // leaves the row it kept earlier untouched.
    keepRowKey(key);
    return ToLong(key);
}

const QStringList& ListCommands::queryColumns(const QString& sql, const QVariantList& binds)
{
    // Only the SQL text is compared, so other bind values for the same text reuse the names. The
    // text is stored after a successful read, so a failure leaves the earlier pair intact.
    if (columnsOf_ != sql) {
        columns_ = QueryColumns(SharedDb(), sql, binds);
        columnsOf_ = sql;
    }
    return columns_;
}

std::unique_ptr<Recordset> ListCommands::openRows(const QString& sql, CursorType cursor, const QVariantList& binds)
{
    ListWaitPointer wait;
    std::unique_ptr<Recordset> rs = OpenListRecordset(SharedDb(), sql, cursor, binds);
    // Set only once the query has opened, so after a failure ListSql() still gives the last query
    // that worked.
    listSql_ = sql;
    return rs;
}

void ListCommands::loadStep(const std::function<void()>& step, const bool* quiet)
{
    // The exception stops here, so the steps after this one in the load still run. quiet is a
    // pointer because the step itself may set the flag before it fails; its value counts at the
    // time of the failure.
    try {
        step();
    } catch (const AppError& e) {
        if (!quiet || !*quiet)
            ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        if (!quiet || !*quiet)
            ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
}

void ListCommands::showRows(std::unique_ptr<Recordset> rs, const QVector<ListColumn>& columns)
{
    // The grid moves to the new recordset first, because the assignment below destroys the old
    // one, which the grid's model would otherwise still be reading.
    grid_->setRecordset(rs.get(), columns);
    listRecordset_ = std::move(rs);
}

void ListCommands::loadGridLayout(bool quiet)
{
    QString error;
    if (!LoadGridLayout(grid_, gridLayoutName(), &error) && !quiet)
        ShowErrorBox(error);
}

void ListCommands::placeNavigator(int aboveBottom)
{
    // move() places the top left corner, so aboveBottom runs from the grid's bottom edge up to the
    // navigator's top: with a grid at y 100, 400 high, and aboveBottom 30, the navigator starts at
    // y 470.
    navigator_->move(grid_->x() + grid_->width() - navigator_->width() - px(220),
                     grid_->y() + grid_->height() - aboveBottom);
    navigator_->raise();
}

// ---------------------------------------------------------------------------------------------
// Reading the list again

void ListCommands::cmdRefresh_Click()
{
    try {
        ReloadKeepingRow(grid_, listRecordset_, [this] { Form_Load(); });
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void ListCommands::cmdFind_Click()
{
    try {
        FindInList(grid_, listRecordset_.get(), rows_ == Rows::Documents);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void ListCommands::cmdFilter_Click()
{
    try {
        Filter& filter = Filter::Default();
        filter.pbCurrent_Form = filterSection();
        filter.queryColumns = filterColumns();
        filter.Show();
        // An unchanged fragment skips the reload, leaving the rows and the current row alone.
        if (filter.pbFilter_String != filterClause_) {
            filterClause_ = filter.pbFilter_String;
            filter.pbFilterIni = false;
            Form_Load();
        }
        // A picker's clause may also hold its kind's or location's condition: the button shows
        // the user's own filter.
        showFilterState(!filter.pbFilter_String.isEmpty());
        filter.pbFilterIni = false;
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void ListCommands::sortByHeading(int column, const QString& field)
{
    // The click is combined with the saved sort, and the result goes back to the settings rather
    // than into sortClause_; it must be written before the load.
    WriteListSort(listName_, HeadClickSort(ReadListSort(listName_), column, field));
    Form_Load();
}

void ListCommands::sortDirection(bool descending)
{
    WriteSortDirection(listName_, descending);
    Form_Load();
}

void ListCommands::fillGroupCombo(QComboBox* combo, const QString& section)
{
    {
        // Filling the combo changes its index; unblocked, those signals could reach chooseGroup
        // and overwrite the saved group that is read two lines below.
        const QSignalBlocker block(combo);
        FillGroupCodeCombo(combo, "Product", "<All Categories>");
        LoadGroupFilter(section, combo);
    }
    Filter::Default().pbFilterIni = false;
}

void ListCommands::chooseGroup(QComboBox* combo, const QString& section)
{
    if (!listLoaded_)
        return;
    // Index 0 is "<All Categories>" and -1 is no choice; both write chkGroup "0" and empty the
    // other two values. A group named Tools writes "1", "Tools" and "=".
    const bool all = combo->currentIndex() <= 0;
    IniFile ini = IniFile::load(MainIniPath());
    ini.setValue(section, "chkGroup", all ? "0" : "1");
    ini.setValue(section, "txtGroup", all ? QString() : combo->currentText());
    ini.setValue(section, "cmbGroup", all ? QString() : QStringLiteral("="));
    ini.save(MainIniPath());
    Form_Load();
}

// ---------------------------------------------------------------------------------------------
// Printing and the windows of a row

void ListCommands::printList(bool readAgain, ReportDesign (*make)(),
                             void (*setUp)(ReportDesign& rpt, const QString& regim, const QString& caption),
                             const QString& regim)
{
    Pause pause(*this);
    try {
        if (readAgain)
            ReloadKeepingRow(grid_, listRecordset_, [this] { Form_Load(); });
        // Fetched after the reload, which may have replaced the recordset.
        Recordset* rs = listRecordset_.get();
        if (!rs)
            return;
        ReportDesign rpt = make();
        setUp(rpt, regim, window_->windowTitle());
        // The list's own rows: its filter and order; the current row does not move.
        const RecordsetRows rows(*rs);
        ShowListReport(window_, rpt, rows);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void ListCommands::mnuPrintSetup_Click()
{
    Pause pause(*this);
    ListPrintSetup();
}

void ListCommands::openForCurrentRow(const std::function<std::optional<OpenRequest>(Recordset& rs, long key)>& request)
{
    Pause pause(*this);
    try {
        Recordset* rs = listRecordset_.get();
        if (const std::optional<long> key = takeRowKey())
            if (const std::optional<OpenRequest> r = request(*rs, *key))
                OpenWindow(*r);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void ListCommands::chooseRow(long& key, const std::function<void()>& done, const std::function<void()>& command)
{
    try {
        // The key is stored before done() closes the window, so the opener can read it. With no
        // current row it is -1, and done() or the command still runs.
        key = takeRowKey().value_or(-1);
        if (pbSelect)
            done();
        else
            command();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void ListCommands::exportList(const QString& regim, QString (*sqlOf)(const QString& kind))
{
    const QString kind = ExchangeKind(regim);
    if (kind.isEmpty())
        return;
    Pause pause(*this);
    ExportListCsv(kind, sqlOf(kind));
}

void ListCommands::importList(const QString& regim, std::optional<QString> (*choose)(const QString& kind),
                              ImportMembers (*members)(const QString& kind, const QString& file))
{
    const QString kind = ExchangeKind(regim);
    // The right is checked before the user is asked for a file.
    if (kind.isEmpty() || !CheckAreaRight(kind, RightAction::Create))
        return;
    Pause pause(*this);
    try {
        if (const std::optional<QString> file = choose(kind)) {
            OpenImportWindow(members(kind, *file));
            cmdRefresh_Click();
        }
    } catch (const AppError& e) {
        QApplication::beep();
        MsgBox(e.description(), Vb::OKOnly, QStringLiteral("Error Message"));
    }
}

// ---------------------------------------------------------------------------------------------
// Record commands

void ListCommands::addNew(const std::optional<OpenRequest>& request, const std::function<void()>& readAgain,
                          const std::function<void(Recordset& rs)>& position)
{
    try {
        mbNeedSave = false;
        mbNewRecord = false;
        editorOpens();
        if (request) {
            const OpenResult result = OpenWindow(*request);
            mbNeedSave = result.saved;
            mbNewRecord = result.saved;
            // Taken whether or not the editor saved, whereas editRecord takes the name only after
            // a save.
            pbInvNomer = result.name;
        }
        // Called even when nothing was saved: newRecord refreshes regardless, while newDocument
        // checks mbNeedSave itself.
        readAgain();
        Recordset* rs = listRecordset_.get();
        // position may move to the first or last row, so it needs at least one.
        if (mbNeedSave && rs && rs->recordCount() > 0) {
            position(*rs);
            grid_->followRecordset();
        }
        grid_->setFocus();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
    // Outside the try, so a failed New also leaves both flags cleared.
    mbNewRecord = false;
    mbNeedSave = false;
}

void ListCommands::newRecord(const std::optional<OpenRequest>& request, const std::function<void(Recordset& rs)>& position)
{
    Pause pause(*this);
    addNew(request, [this] { cmdRefresh_Click(); }, position);
}

void ListCommands::editRecord(const QString& regim)
{
    Pause pause(*this);
    try {
        Recordset* rs = listRecordset_.get();
        if (OnListRow(rs)) {
            // Taken before the editor opens, as the reload below may replace the recordset; from
            // then on rs must not be used, and the list's pointer is fetched again.
            const Bookmark mark = rs->bookmark();
            const long key = *takeRowKey();
            mbNeedSave = false;
            mbNewRecord = false;
            editorOpens();
            if (const std::optional<OpenRequest> request = MasterEditorRequest(regim, key, false)) {
                const OpenResult result = OpenWindow(*request);
                mbNeedSave = result.saved;
                if (result.saved)
                    pbInvNomer = result.name;
            }
            if (mbNeedSave) {
                ListWaitPointer wait;
                Form_Load();
                // The record by its key; when it left the list, the row that stood where it stood.
                FindOrKeepRow(listRecordset_.get(), QStringLiteral("CustomerKey=") + QString::number(key), mark);
                mbNeedSave = false;
            }
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
    // Reached on every path, so grid and recordset agree on the row even after a failure or when
    // nothing was edited.
    grid_->followRecordset();
    grid_->setFocus();
}

void ListCommands::requeryRows()
{
    // The Recordset object stays the same, so pointers to it remain usable, as editDocument relies
    // on.
    if (!grid_->gridModel()->requery())
        ThrowFirstError(&SharedDb(), QStringLiteral("The list could not be read."));
    setUpRequeryColumns();
}

void ListCommands::newDocument(const std::optional<OpenRequest>& request)
{
    addNew(
        request,
        [this] {
            if (!mbNeedSave)
                return;
            // Trimmed before the rows are read, so the search below uses the trimmed number.
            pbInvNomer = pbInvNomer.trimmed();
            requeryRows();
        },
        [this](Recordset& rs) {
            // The search starts at the top, so of several documents with this number the first in
            // list order is chosen. A new document that the filter hides is not found, and the
            // last row is taken.
            rs.moveFirst();
            if (!rs.find(QStringLiteral("InvNomer='") + SqlQuote(pbInvNomer) + QStringLiteral("'")))
                rs.moveLast();
        });
}

void ListCommands::editDocument(const std::function<std::optional<OpenRequest>(Recordset& rs, long key)>& request)
{
    try {
        Recordset* rs = listRecordset_.get();
        const std::optional<long> key = takeRowKey();
        if (!key)
            return;
        mbNeedSave = false;
        mbNewRecord = false;
        if (const std::optional<OpenRequest> r = request(*rs, *key))
            mbNeedSave = OpenWindow(*r).saved;
        // Fetched again, since the list may have been reloaded while the editor was open; the
        // bookmark is therefore taken only after it closes.
        rs = listRecordset_.get();
        if (mbNeedSave && OnListRow(rs)) {
            const Bookmark mark = rs->bookmark();
            ListWaitPointer wait;
            requeryRows();
            // The bookmarked row may be gone after the requery; the recordset then stays where it
            // is and the edit still counts as done.
            try {
                rs->setBookmark(mark);
            } catch (const AppError&) {
            }
            grid_->followRecordset();
        }
        mbNeedSave = false;
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

bool ListCommands::deleteCurrentRow(const QString& kind, const std::function<QString(const Recordset& rs)>& title)
{
    const Recordset* rs = listRecordset_.get();
    const std::optional<long> key = takeRowKey();
    // title(*rs) is evaluated only when there is a key, which means rs is not null. False means
    // either no current row or no deletion; errors go to the caller.
    if (!key || !DeleteListRow(grid_, kind, *key, title(*rs)))
        return false;
    mbNeedSave = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Unload

void ListCommands::unloadList(const QString& widthKey, const QString& heightKey, bool withPosition)
{
    try {
        // The layout is saved while the grid still has its columns, before the recordset is
        // released. A failure here skips the steps after it, including the placement.
        if (!gridLayoutName().isEmpty())
            SaveGridLayout(grid_, gridLayoutName());
        QApplication::restoreOverrideCursor();
        ReleaseListRecordset(grid_, listRecordset_);
        // The next load then reads the column names from the database again.
        columnsOf_.clear();
        SaveListPlacement(window_, listName_, widthKey, heightKey, withPosition);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}
