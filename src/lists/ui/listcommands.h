#pragma once
// The command layer the four list windows share: the master and document list panes
// (CustomerList1 and InvoiceList1, through ListPane) and the two pickers (CustomerListN and
// InvoiceList, through PickerWindow). It holds what a list window is made of (the grid, its
// navigator and button bar, the rows shown and the query and clauses that read them) and the
// commands that work alike on all four: Refresh, Find, Filter, Print List, Print Setup, the
// heading sort and the sort direction written and the list read again, the item group, New and
// Edit of master records and of documents, Delete, the commands that open a window for the
// current row, and the unload.
//
// Each window keeps its kind's query, columns, positioning and keys, and answers the hooks.
// Not a QObject: the window deriving from it is one, reached here as window_.
// Does not: build SQL, column rules or sort expressions (lists/*.h), nor know the main window
// (ListPane does).
#include "core/data/recordset.h"
#include "core/ui/openers.h"
#include "lists/columnrules.h"
#include "lists/listexchange.h"

#include <QPushButton>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class ListGrid;
class ListNavigator;
class QComboBox;
class ReportDesign;

class ListCommands {
public:
    virtual ~ListCommands();
    ListCommands(const ListCommands&) = delete;
    ListCommands& operator=(const ListCommands&) = delete;

    bool pbSelect = false;    // select mode: a double-click chooses the row
    QString pbInvNomer;       // the name or number an editor of the last New (or Edit) saved
    bool mbNeedSave = false;  // what the last editor reported: something saved,
    bool mbNewRecord = false; // a new record

    // The load procedure: runs at load and on every reload; shows its own errors.
    virtual void Form_Load() = 0;

    // Refresh: the list read again, on the row position it stood on.
    virtual void cmdRefresh_Click();
    // Find: the find box, then the search from the row after the current one; "No match found"
    // when no row matches.
    virtual void cmdFind_Click();
    // Filter: the filter window on the list's criteria; a changed fragment is taken and the list
    // read again, which builds it anew from the criteria just saved. The Filter button (and the
    // filter's check mark) then show whether the user filters.
    virtual void cmdFilter_Click();
    // Print Setup: the printer dialog of the main window's common dialog, titled "Page Setup";
    // cancelling and every failure are quiet.
    void mnuPrintSetup_Click();

    // What the load made, and what the window is made of.
    const QString& ListName() const { return listName_; }
    const QString& FilterClause() const { return filterClause_; }
    const QString& SortClause() const { return sortClause_; }
    const QString& ListSql() const { return listSql_; }
    bool ListLoaded() const { return listLoaded_; }
    Recordset* ListRecordset() const { return listRecordset_.get(); }
    ListGrid* DataGrid1() const { return grid_; }
    ListNavigator* pctNavigator() const { return navigator_; }
    QWidget* picButtons() const { return picButtons_; }
    QPushButton* button(const QString& name) const;

protected:
    // Master lists: the row key is the first field (CustomerKey). Documents: InvKey, their
    // number InvNomer, and a search that finds nothing returns to the row current before it.
    enum class Rows { Masters, Documents };
    ListCommands(QWidget* window, Rows rows);

    // Hooks of the windows.
    // The Filter button (and the main window's or the pop-up's check mark) for a filter or none.
    virtual void showFilterState(bool on) = 0;
    // The filter window's section of the list, and the columns of its query.
    virtual QString filterSection() const { return listName_; }
    virtual QStringList filterColumns() = 0;
    // The name of the list's grid layout; empty: the window keeps none.
    virtual QString gridLayoutName() const { return QString(); }
    // A command took the current row's key: the window keeps it as the row worked on.
    virtual void keepRowKey(const QVariant& key) {}
    // Before a record editor opens (the master list pane saves its grid layout).
    virtual void editorOpens() {}
    // Around a command that opens a window (the pickers stop their click-away check).
    virtual void pauseCommand() {}
    virtual void resumeCommand() {}

    // Copies the current row's key into the row worked on (keepRowKey); on no row, or when the
    // key cannot be read, nothing.
    void CopyCurrentKey();
    // The current row's key, kept through keepRowKey; nullopt when the list stands on no row.
    std::optional<long> takeRowKey();

    // The column names of a query, read once per query text.
    const QStringList& queryColumns(const QString& sql, const QVariantList& binds = {});
    // Opens the list's query under the hourglass; ListSql() keeps the text. Raises AppError.
    std::unique_ptr<Recordset> openRows(const QString& sql, CursorType cursor, const QVariantList& binds = {});
    // A step of the load: a failure ends it and shows its text, unless *quiet is set by then.
    void loadStep(const std::function<void()>& step, const bool* quiet = nullptr);
    // The rows shown in the grid with these columns; they replace the rows shown before.
    void showRows(std::unique_ptr<Recordset> rs, const QVector<ListColumn>& columns);
    // The grid's saved widths and row height (gridLayoutName()); a failure's text is shown unless quiet.
    void loadGridLayout(bool quiet = false);
    // The navigator at the grid's lower right corner, its bottom above the grid's by aboveBottom pixels.
    void placeNavigator(int aboveBottom);

    // The sort after a click on a heading (column, and the field the list keeps as SortString),
    // written, and the list read again.
    void sortByHeading(int column, const QString& field);
    // The direction written ("Des" or "Asc") and the list read again.
    void sortDirection(bool descending);
    // The item group combo filled ("<All Categories>" first) and the group of section chosen;
    // the filter is rebuilt at every load, the group with it.
    void fillGroupCombo(QComboBox* combo, const QString& section);
    // The group chosen in combo written to section (nothing while the list loads), then the
    // list read again: the filter turns it into a condition.
    void chooseGroup(QComboBox* combo, const QString& section);

    // Print List: the report made by make and set up for the kind regim and the window's
    // caption (after the list was read again, when readAgain), over the list's own rows, shown
    // modally. Failures show their text.
    void printList(bool readAgain, ReportDesign (*make)(),
                   void (*setUp)(ReportDesign& rpt, const QString& regim, const QString& caption), const QString& regim);
    // A window for the current row (the request made from the row and its key), when the list
    // stands on a row and a request is made. Failures show their text.
    void openForCurrentRow(const std::function<std::optional<OpenRequest>(Recordset& rs, long key)>& request);

    // The choice of a row (a double-click, Select): key the current row's key, -1 on no row;
    // in select mode done() (the window closes for its opener), otherwise the window's command.
    void chooseRow(long& key, const std::function<void()>& done, const std::function<void()>& command);

    // The data commands of the customer, vendor and item lists (nothing for other kinds): the
    // CSV export of sqlOf(kind); an import, after the kind's New right, of the file choose(kind)
    // gives, through the import window with members(kind, file), then the list read again.
    // Failures beep and show their text titled "Error Message".
    void exportList(const QString& regim, QString (*sqlOf)(const QString& kind));
    void importList(const QString& regim, std::optional<QString> (*choose)(const QString& kind),
                    ImportMembers (*members)(const QString& kind, const QString& file));

    // New of a master record: the editor of request (none: nothing opens), the list read again,
    // and where the editor saved, position(rs) puts the row on the new record.
    void newRecord(const std::optional<OpenRequest>& request, const std::function<void(Recordset& rs)>& position);
    // Edit of a master record: the kind's editor for the current row; after a save the list
    // read again, on the record by its key, else on the row that stood where it stood.
    void editRecord(const QString& regim);
    // New of a document: its editor; after a save the rows read again in place and the new
    // document found by its number (else the last row).
    void newDocument(const std::optional<OpenRequest>& request);
    // Edit of a document: the editor request made from the current row and its key; after a
    // save the rows read again in place, on the same row position.
    void editDocument(const std::function<std::optional<OpenRequest>(Recordset& rs, long key)>& request);
    // Delete of the current row as a record of kind, titled by title(rs). True when deleted.
    bool deleteCurrentRow(const QString& kind, const std::function<QString(const Recordset& rs)>& title);

    // The unload: the grid layout saved, the rows released, and the placement in twips kept in
    // the per-user settings (ListName followed by "Left" and "Top" when withPosition, and by
    // widthKey and heightKey). Failures show their text.
    void unloadList(const QString& widthKey, const QString& heightKey, bool withPosition);

    // A length in twips, in pixels of the screen.
    static int px(double twips);

    // The buttons' clicks, by object name, to the window's procedures.
    template <class W>
    void connectButtons(W* w, std::initializer_list<std::pair<const char*, void (W::*)()>> clicks)
    {
        for (const auto& [name, slot] : clicks)
            QObject::connect(button(QLatin1String(name)), &QPushButton::clicked, w, [w, slot = slot] { (w->*slot)(); });
    }

    // A command that opens a window: pauseCommand() now, resumeCommand() at its end.
    class Pause {
    public:
        explicit Pause(ListCommands& c) : c_(c) { c_.pauseCommand(); }
        ~Pause() { c_.resumeCommand(); }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        ListCommands& c_;
    };

    QWidget* const window_;
    const Rows rows_;
    ListGrid* grid_ = nullptr;
    ListNavigator* navigator_ = nullptr;
    QWidget* picButtons_ = nullptr;
    std::unique_ptr<Recordset> listRecordset_;
    QString listName_;
    QString filterClause_;
    QString sortClause_;
    QString listSql_;
    bool listLoaded_ = false;

    // The columns of the rows read again in place by New and Edit of documents.
    virtual void setUpRequeryColumns() {}

private:
    // New: the editor of request (mbNeedSave and mbNewRecord what it reported, pbInvNomer the
    // name it saved), readAgain(), and where the editor saved and there are rows, position(rs).
    void addNew(const std::optional<OpenRequest>& request, const std::function<void()>& readAgain,
                const std::function<void(Recordset& rs)>& position);
    void requeryRows();

    QString columnsOf_; // the query whose column names columns_ holds
    QStringList columns_;
};
