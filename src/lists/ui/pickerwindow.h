#pragma once
// What the two modal pickers share (the master picker CustomerListN and the document picker
// InvoiceList): a tool window without a taskbar entry holding the list grid, its record
// navigator and a button bar, the grid's pop-up "&Sorting" menu (mnuView: the direction, twelve
// "By ..." items and "&Filter"), the opening protocol and the click-away check.
//
// Opening protocol: set the public members, then the first access to a window property (Top,
// Left, Width, Height, or Show) loads the window, which runs Form_Load once. Show() runs the
// activation and the modal loop; it returns when the window hid itself (a selection) or
// unloaded (Close, Esc, or a selection that unloads). A hidden window that stays loaded can be
// shown again: only the activation runs. After Unload() the next property access loads it
// afresh. Positions and sizes are in twips; Top and Left place the window's frame on the
// screen.
#include "lists/clickaway.h"

#include <QDialog>
#include <QStringList>

class ListGrid;
class ListNavigator;
class QAction;
class QMenu;
class QPushButton;

class PickerWindow : public QDialog {
    Q_OBJECT
public:
    explicit PickerWindow(QWidget* parent = nullptr);
    ~PickerWindow() override;

    bool IsLoaded() const { return loaded_; }
    // Loads the window when it is not loaded (the load procedure runs).
    void Load();
    // Saves what the window keeps, releases its rows and hides it.
    void Unload();
    // Loads when needed, runs the activation and the modal loop.
    void Show();

    double Top();
    double Left();
    double Width();
    double Height();
    void setTop(double twips);
    void setLeft(double twips);
    void setWidth(double twips);
    void setHeight(double twips);

    // The load procedure, the activation (every show) and the unload steps.
    virtual void Form_Load() = 0;
    virtual void Form_Activate() {}
    virtual void Form_Unload() = 0;

    // Close, Esc and the window's close box.
    virtual void cmdClose_Click() = 0;
    // The Filter button and the pop-up's "&Filter".
    virtual void cmdFilter_Click() = 0;
    // The direction item of the pop-up menu: flips its mark and reloads.
    void mnuSorting_Click();

    // Timer1 of the click-away check: running while the picker waits for the user.
    bool Timer1Running() const { return clickAway_.armed(); }

    ListGrid* DataGrid1() const { return grid_; }
    ListNavigator* pctNavigator() const { return navigator_; }
    QWidget* picButtons() const { return picButtons_; }
    QPushButton* button(const QString& name) const;
    QMenu* mnuView() const { return mnuView_; }
    // An item of the pop-up menu by object name (mnuSorting, mnuByNumber, ..., mnuFilter).
    QAction* menuItem(const QString& name) const;

protected:
    // Builds the grid, navigator, button bar (buttons in this order, captioned) and the pop-up
    // menu with the "By ..." items named entryNames; a By item's trigger calls byItemClicked.
    void buildControls(const QList<QPair<QString, QString>>& buttons, const QStringList& entryNames);
    virtual void byItemClicked(int item) = 0;
    // The direction item was toggled (its mark is the new direction); reloads.
    virtual void sortingToggled(bool descending) = 0;

    // A length in twips kept in the per-user settings, in pixels; the default when none is kept.
    static int SettingPixels(const QString& key, double defaultTwips);
    // The sort direction and the check marks of the pop-up menu.
    void showSortOrder(bool descending);
    void markByItem(int item); // -1: no mark
    void showFilterMark(bool on);

    ClickAwayCheck clickAway_;
    QStringList entryNames_;

    void reject() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    ListGrid* grid_ = nullptr;
    ListNavigator* navigator_ = nullptr;
    QWidget* picButtons_ = nullptr;
    QMenu* mnuView_ = nullptr;
    bool loaded_ = false;
    bool unloading_ = false;
};
