#pragma once
// What the two modal pickers share (the master picker CustomerListN and the document picker
// InvoiceList), over the command layer of the list windows: a tool window without a taskbar
// entry holding the list grid, its record navigator and a button bar, the grid's pop-up
// "&Sorting" menu (mnuView: the direction, twelve "By ..." items and "&Filter"), the opening
// protocol and the click-away check, which stops while a command opens a window. Selection
// (double-click, Select, Enter in select mode), Close, the heading sort and the unload.
//
// Opening protocol: set the public members, then the first access to a window property (Top,
// Left, Width, Height, or Show) loads the window, which runs Form_Load once. Show() runs the
// activation and the modal loop; it returns when the window hid itself (a selection) or
// unloaded (Close, Esc, or a selection that unloads). A hidden window that stays loaded can be
// shown again: only the activation runs. After Unload() the next property access loads it
// afresh. Positions and sizes are in twips; Top and Left place the window's frame on the
// screen.
#include "listcommands.h"
#include "lists/clickaway.h"

#include <QColor>
#include <QDialog>
#include <QStringList>

class QAction;
class QMenu;

class PickerWindow : public QDialog, public ListCommands {
    Q_OBJECT
public:
    ~PickerWindow() override;

    // Public members, set by the opener before the load (pbInvKey also read back).
    QString regim;         // the kind of list
    long pbInvKey = 0;     // out: the chosen key; -1 after Close or on an empty list
    long pbCustomer = 0;   // 1 or more: that party's rows only
    long pbType = 0;       // 1 or more: only items of that type
    bool pbNew = false;

    bool IsLoaded() const { return loaded_; }
    // Loads the window when it is not loaded (the load procedure runs).
    void Load();
    // Saves what the window keeps, releases its rows and hides it.
    void Unload();
    // Loads when needed, runs the activation and the modal loop; shows nothing (pbInvKey -1) when
    // the list's rows could not be read.
    void Show();

    double Top();
    double Left();
    double Width();
    double Height();
    void setTop(double twips);
    void setLeft(double twips);
    void setWidth(double twips);
    void setHeight(double twips);

    // The activation (every show) and the unload steps: the grid layout and placement saved,
    // the rows released, regim cleared and pbCustomer -1.
    virtual void Form_Activate() {}
    void Form_Unload();

    // Selection (double-click, Select, Enter in select mode): pbInvKey the current row's key,
    // -1 on no row; in select mode the click-away check stops and the picker hides (a kept
    // one, for its opener to show again) or unloads; otherwise Edit runs.
    void cmdSelect_Click();
    // Close, Esc and the window's close box: pbInvKey -1, the picker unloads.
    void cmdClose_Click();
    // Help and the hidden "&Overview" item: no help file ships, which a message says.
    void cmdHelp_Click();
    // The pop-up's "&Print List" (hidden in the document picker): Print List.
    void mnuPrint_Click() { cmdPrint_Click(); }

    // The commands of the pickers' buttons.
    virtual void cmdNew_Click() = 0;
    virtual void cmdEdit_Click() = 0;
    virtual void cmdDelete_Click() = 0;
    virtual void cmdPrint_Click() = 0;
    virtual void cmdCustomerData_Click() = 0;
    // A heading's position (or a "By ..." item's number) as the sort: the same one as stored
    // turns the order; the list is read again.
    void DataGrid1_HeadClick(int column);
    // The direction item of the pop-up menu: flips its mark and reloads.
    void mnuSorting_Click();

    // Timer1 of the click-away check: running while the picker waits for the user.
    bool Timer1Running() const { return clickAway_.armed(); }

    QMenu* mnuView() const { return mnuView_; }
    // An item of the pop-up menu by object name (mnuSorting, mnuByNumber, ..., mnuFilter).
    QAction* menuItem(const QString& name) const;

protected:
    // kept: an opener may keep the picker, so a selection hides it, and it keeps its position
    // as well as its size; filterOff: the Filter button's colour without a filter.
    PickerWindow(QWidget* parent, Rows rows, bool kept, const QColor& filterOff);
    // Builds the window (its background colour back), grid, navigator, button bar and the
    // pop-up menu with the "By ..." items named entryNames (a By item's trigger calls
    // byItemClicked), "&Filter", "&Print List" and the hidden "&Overview". The bar: "&Select",
    // "New ", "Edit record", "Delete ", "Find", "Filter", Balance (captioned balanceCaption),
    // "Print List", "View" (cmdViewInv, when withView), "Refresh", "Help", "&Close"; the
    // buttons of the pickers' commands, the double-click and the heading clicks reach their
    // procedures.
    void buildControls(const QColor& back, const QString& balanceCaption, bool withView, const QStringList& entryNames);
    virtual void byItemClicked(int item) = 0;

    // A length in twips kept in the per-user settings, in pixels; the default when none is kept.
    static int SettingPixels(const QString& key, double defaultTwips);
    // The size kept for the list (listName_ nWidth and nHeight), as the window opens. A reload
    // of the rows (a sort, a filter, an edit) keeps the size the window has: it may have grown
    // for its texts at a larger font, or been sized by the user.
    void takeKeptSize(double defaultWidthTwips, double defaultHeightTwips);
    // The sort direction and the check marks of the pop-up menu.
    void showSortOrder(bool descending);
    void markByItem(int item); // -1: no mark
    // Select mode: Select shown (the default button), Balance hidden.
    void showSelectMode();
    void showFilterState(bool on) override;
    // Places the grid, the navigator and the bar for the window's size (on every resize, and when
    // the fitting of its texts asks): the window places its controls itself.
    virtual void Form_Resize() = 0;
    // The least size the arrangement needs, as the window's minimum, no more than its screen has
    // room for: the grid scrolls its columns rather than the window grow past the screen.
    void keepLeast(const QSize& least);
    // The least height the grid takes: its headings and two lines.
    int gridLeastHeight() const;
    void pauseCommand() override { clickAway_.stop(); }
    void resumeCommand() override { clickAway_.start(); }

    ClickAwayCheck clickAway_;
    QStringList entryNames_;

    void reject() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    QMenu* mnuView_ = nullptr;
    bool loaded_ = false;
    bool unloading_ = false;
    const bool kept_;
    const QColor filterOff_;
};
