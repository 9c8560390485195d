#pragma once
// What the document windows share (the sales document window Invoice, the receipt window and
// the work-order and transfer window): a modal, sizable dialog without minimise and maximise
// buttons or a taskbar entry, with a menu bar over a client area of six panels (tool bar
// Picture3, header Frame1, grid tool bar Picture1, line grid, comments Frame4, totals Frame3)
// and a status line, arranged on every resize.
//
// It gives the windows:
// - the four switches mbWindowReady, mbTrackChanges, mbRecalcAllowed, mbRowAdded;
// - the opening protocol: Show() checks the user's right (New for a new document, List for a
//   stored one), loads and runs the modal loop; Form_Load() alone loads unseen. A load that
//   fails shows its error and leaves the window read-only with Save disabled (saving a
//   half-loaded document would overwrite its stored lines);
// - the changed state (SetDirty: Save enabled, the output buttons disabled, and the reverse); a
//   key typed into a cell of the line grid is a change at once;
// - the first focus (the number box, once per window unless forced);
// - closing: Close, the menu's Close, Esc (not while a line added by New is unsaved) and the
//   close box all ask before discarding changes, then save the captions and tax keys of the
//   kind's section, the grid layout and the placement (not while minimised);
// - the kind's print-option section: SaveLayoutSettings, LoadTaxDefaults, LoadLabelCaptions;
// - Page Options: the captions and tax keys stored, the kind's print options (frmProperties)
//   shown; after OK the stored tax defaults are taken into the document, which then counts as
//   changed (Cancel changes nothing);
// - the template combo (a choice of the kind's templates, focus colours) and the Options button
//   through the openers registry;
// - ApplyScreenTemplate: the document's screen template through the window's item table, then
//   the window's fixed grid set-up and the saved grid layout;
// - the menus keep their letters: a button sharing one with a menu title shows it plain;
// - slots for the commands later parts fill ("<command> is not available yet." until then).
//
// Does not: read or write the document itself (each window's load and save do), or know its
// kind's tables and controls beyond the common ones it makes.
#include "linecommands.h"
#include "sales/documentlayout.h"
#include "sales/salessave.h"
#include "sales/screentemplate.h"
#include "sales/stockcheck.h"

#include <QDialog>
#include <functional>
#include <QMap>
#include <QRect>
#include <QString>
#include <QVariant>

class LineGrid;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class Recordset;
class RowBinder;
class StatusLine;

// The panels' places in twips for a client area of innerWidth x innerHeight (a panel's own
// height, and the comments panel's width, as designed).
struct DocumentPanelSizes {
    double statusHeight = 348;
    double toolBarHeight = 444;
    double headerHeight = 2850;
    double gridToolBarHeight = 375;
    double commentsWidth = 4890;
    double commentsHeight = 2265;
};
struct DocumentPanelRules {
    double headerLeft = 10;       // the header panel's left edge
    double headerWidthLess = 25;  // the header panel's width is the inner width less this
    double gridBottomGap = 10;    // between the grid and the comments panel
    double commentsBottomGap = 10; // between the comments panel and the status line
};
struct DocumentPanelPlaces {
    QRectF status, toolBar, header, gridToolBar, grid, comments, totals;
};
// Status line at the bottom; tool bar at the top; header below it; grid tool bar below the
// header; the grid below that, as wide as the header, down to the comments panel (at least 200
// high); the comments panel above the status line; the totals panel beside it, to the right
// edge less 20 (at least 1000 wide).
DocumentPanelPlaces ArrangeDocumentPanels(double innerWidth, double innerHeight, const DocumentPanelSizes& sizes,
                                          const DocumentPanelRules& rules);

class DocumentEditorBase : public QDialog {
    Q_OBJECT
public:
    explicit DocumentEditorBase(QWidget* parent = nullptr);
    ~DocumentEditorBase() override;

    // Members every document window has.
    QString pbRegim; // the kind: its settings section, placement keys, grid layout and templates
    bool pbNew = false;
    bool pbNeedSave = false;

    // The window state switches.
    bool mbWindowReady = false;  // choice and row-change handlers act only while it is set
    bool mbTrackChanges = false; // header change marks only while it is set
    bool mbRecalcAllowed = false;
    bool mbRowAdded = false;     // a line added by New since the last save: Esc does not close

    // Opens the window: the kind and the user's right checked, Form_Load, the modal loop.
    // False when it did not open (the refusal shown; pbNeedSave stays False).
    bool Show();
    // Loads the document (unseen too, and again after a save). False when it failed.
    bool Form_Load();
    bool loadFailed() const { return loadFailed_; }

    void SetDirty(bool dirty);
    bool isDirty() const;
    void FocusFirstField(bool force);

    void SaveLayoutSettings();
    void LoadTaxDefaults();
    void LoadLabelCaptions();

    virtual void ApplyScreenTemplate();
    // The totals of the document (the window's own rule; nothing until it has one).
    virtual void RecalcTotals() {}

    // Commands of every document window.
    void cmdClose_Click();
    virtual void cmdSave_Click();
    virtual void cmdPrint_Click();
    virtual void cmdPreview_Click();
    virtual void cmdEmail_Click();
    virtual void cmdTemplate_Click();
    virtual void mnuPageOptions_Click();
    void cmdSettingPro_Click();
    void cmbTemplate_Click();

    // The common controls.
    LineGrid* grdDataGrid() const { return grid_; }
    StatusLine* statusLine() const { return status_; }
    QComboBox* cmbTemplate() const { return cmbTemplate_; }
    QPushButton* cmdSave() const { return cmdSave_; }
    QMenuBar* menuBar() const { return menuBar_; }
    QLabel* lblLabels(int index) const { return labels_.value(index); }
    const QMap<int, QLabel*>& labels() const { return labels_; }
    int helpContext() const { return helpContext_; }
    // A header field's value in the header row; an invalid QVariant without one.
    QVariant headerValue(const QString& field) const;

signals:
    // A save wrote the document (what a refusal told on the status line was about is over).
    void saved();

protected:
    // --- what each window gives
    // The kind refused before anything else ("" when pbRegim is one of the window's kinds).
    virtual QString kindRefusal() const = 0;
    // The window's load steps; failures raise AppError.
    virtual void loadDocument() = 0;
    // The window's own closing steps: members reset, recordsets cancelled and closed, pickers
    // unloaded.
    virtual void unloadDocument() = 0;
    virtual Recordset* headerRecordset() const = 0;
    virtual QWidget* numberBox() const = 0;
    virtual const QList<ScreenItemRule>& screenItems() const = 0;
    // Step 3 of ApplyScreenTemplate: the fixed column properties.
    virtual void fixedGridSetup() {}
    // A template item changed a header switch (Serialized, ItemLocation): its click reaction.
    virtual void headerSwitchChanged(const QString& field) { Q_UNUSED(field); }
    // The tax keys the kind's section keeps (rates read as numbers, switches as Booleans).
    virtual QStringList taxRateKeys() const;
    virtual QStringList taxSwitchKeys() const;
    // Page Options: what the window does after the print options closed, before the totals are
    // recomputed and the document counts as changed.
    virtual void afterPageOptions() {}
    // Whether the placement is kept in the per-user settings.
    virtual bool keepsPlacement() const { return true; }
    // The buttons the changed state disables (those the window has).
    virtual QStringList outputButtonNames() const;
    // The panels need more width than the window has on its screen: the window places the
    // controls of a panel in a narrower arrangement, once; false where it has none.
    virtual bool narrowPanels() { return false; }

    // --- pieces the windows build with
    RowBinder* binder() const { return binder_; }
    QWidget* client() const { return client_; }
    QWidget* picture3() const { return picture3_; }
    QWidget* frame1() const { return frame1_; }
    QWidget* picture1() const { return picture1_; }
    QWidget* frame3() const { return frame3_; }
    QWidget* frame4() const { return frame4_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    QPushButton* cmdSettingPro() const { return cmdSettingPro_; }
    void setPanelSizes(const DocumentPanelSizes& sizes, const DocumentPanelRules& rules);
    void arrangePanels();
    // Makes (or takes) the label lblLabels(index) on a panel, at left/top/width in twips.
    QLabel* addLabel(int index, QWidget* panel, const QString& caption, double left, double top, double width);
    void setHelpContext(int context) { helpContext_ = context; }
    // Placement from the per-user settings (kind + Top, Left, Width, Height), defaults the main
    // window's top, its left + 500, 10000 x 8000 twips; nothing for a window already shown.
    void restorePlacement();
    // Applies one grid set-up.
    void applyColumnSetup(const QList<LineColumnSetup>& steps);
    // Applies parsed template lines by the window's item table, in order.
    void applyScreenLines(const QVector<ScreenTemplateLine>& lines);
    // The template combo filled for the kind, the header's TemplateKey chosen (the first
    // template when it names none, its key written to the header).
    void fillTemplateCombo();
    // A header field written from code (shown in its controls; no change reported).
    void setHeaderValue(const QString& field, const QVariant& value);
    // A header location combo bound to field by key: a click ("<Add new>", the separator, a
    // location) and the leaving of a typed text (LocationComboClick, LeaveLocationCombo), the
    // field written and the document marked changed. Nothing while the window is not ready
    // (but a blank text still sets 0). A window that stores a blank location as its own
    // (blankLocationIsOwn) shows the own location for a blank text: the box is never blank
    // while the document is stored somewhere. The lines then show where they go
    // (showLineLocations).
    void locationComboClicked(QComboBox* combo, const QString& field);
    void locationComboLeft(QComboBox* combo, const QString& field);
    virtual bool blankLocationIsOwn() const { return true; }
    // Each line that shows no location of its own shows where the save stores it.
    virtual void showLineLocations() {}
    // For showLineLocations: the location cell (nameColumn) of each line without a location of
    // its own (c.warehouse blank) shows the name of the location the save stores it at
    // (StoredLineLocation: headerLocation, the header's as its box shows it, for a line kept in
    // stock; nothing for the others). codesStocked: a line of a code the item list lacks is
    // stored as an inventory part (the stock windows).
    void showStoredLineLocations(const LineColumns& c, int nameColumn, long headerLocation, bool codesStocked);
    // Output of the stored document (Print, Preview, E-mail, Template). The grid's current
    // line (-1 on the new-line row or with none), and the way back to it.
    int currentLine() const;
    void returnToLine(int line);
    // The template preview of the stored document key of kind; templateKey 0 lets the preview
    // take the document's own template, else the kind's first. PrintKeys := {key}, PrintNames :=
    // names when given.
    void previewStoredDocument(const QString& kind, long key, long templateKey, const QStringList& names = {});
    // The document e-mail service for the stored document key of kind (no period).
    void emailStoredDocument(const QString& kind, long key, const QStringList& names = {});
    // The designer on the template combo's choice (the separator gives key 0); false when
    // "<Add new>" or nothing is chosen.
    bool designChosenTemplate();
    // Print: the template combo's choice (the separator gives 0: the preview chooses) previewed
    // for the stored document key, the current line kept; "Select Template" without a choice.
    void printChosenTemplate(long key, const QStringList& names = {});
    // After a save wrote the document, before the reload: no longer new, no line added,
    // changes not tracked and the totals held until the reload allows them, pbNeedSave set,
    // the Template option stored; saved reported.
    void markSaved();
    // The line commands' hooks every document window gives: its totals (RecalcTotals), its
    // changed state (SetDirty), typed items and group components at sales prices, the window's
    // ready and row-added switches. Stock checks and a new line's fields are the window's own.
    LineCommands::Hooks documentLineHooks();
    // The stored document loaded again (no longer new) and shown unchanged, changes tracked.
    void reloadUnchanged();
    // A new document's one blank line: item, description and tax " ", the document's number in
    // numberColumn; the item cell current.
    void appendBlankLine(const LineColumns& c, int numberColumn, const QVariant& number);
    // The stock warning for line row's item after its quantity (column) changed; location above
    // 0 compares with the stock at that location, else with the company's. A stored line (a
    // line key above 0) may also take what the document held when it was loaded (heldStock_).
    void warnStockShortage(int row, int column, const LineColumns& c, long location = 0);
    // The grid's floating lists and calendar, the same in every document window:
    // - a list of keyed entries (locations, vendors) shown five rows high under the current
    //   cell of column, its left moved by leftOffset and its width the column's plus widthAdded
    //   (twips), focused, with the entry of key selected; when none has it, the first entry
    //   (SelectListByKey), or, with noneWhenUnlisted, nothing (nor for a key of 0 or less), so
    //   that Enter cannot give the line another entry unseen;
    QListWidget* showLineList(const QString& name, int column, double leftOffset, double widthAdded, long key,
                              bool noneWhenUnlisted = false);
    // - a choice in the location list ListWarehouse for the current line (ChooseLineLocation):
    //   unless nothing was chosen or a new location was not saved (the list then stays open),
    //   changed, the totals recomputed with the grid hidden, the line back where it stood, the
    //   list hidden and the focus in the grid. True when the line took the choice;
    bool lineLocationChosen(int keyColumn, int nameColumn);
    // - a choice in the Tax column's Yes/No list List1 (or the grid's double-click there): the
    //   selected entry, if any, sets the current line's flag "Y" or "N" and marks the document
    //   changed; then the totals as above and the list hidden;
    void taxListChosen(int taxColumn);
    // - the calendar for the date cell of line row: the cell's date (today without one), placed
    //   under the cell inside the window; a chosen day is written as date text. True then.
    bool pickLineDate(int row, int column);
    // A header box txtFields_<index>: a multi-line box on the comments panel, else a line box
    // (read-only when locked) on the totals panel or the header; hidden when asked.
    QWidget* makeHeaderBox(int index, bool multiLine, bool locked, bool hidden, bool onTotals);
    // A save's refusal: its message, then the focus in focus (when there is one).
    void showSaveRefusal(const SaveRefusal& refusal, QWidget* focus);
    // A write that did not save: the number refused while writing (focus in the number box),
    // else the connection's errors.
    void reportUnsaved(const std::optional<SaveRefusal>& refusal, Connection& db);
    // A new row on the header recordset: numbers 0, switches off, each of dateColumns today.
    void startNewHeaderRow(const QStringList& dateColumns);
    // A header box as the save's numeric check sees it: its label's caption, its text, and
    // whether column holds numbers on the header recordset.
    SaveNumericBox saveCheckBox(int index, const QString& column, const QString& text) const;
    // The document list of kind as a picker for copying lines: the documents of the header's
    // customer (any, without one), under the grid's tool bar, right-aligned with the window. The
    // key chosen; below 1 when none was.
    long pickDocumentToCopy(const QString& kind);
    // A button of the grid's tool bar (30 twips down, 315 high): name, caption, tip, left and
    // width in twips, and its command.
    struct ToolButton {
        const char* name;
        const char* caption;
        const char* tip;
        double left;
        double width;
        std::function<void()> click;
    };
    void addToolButtons(const QList<ToolButton>& buttons);
    // A menu's entries: name, caption and command; an entry without one is shown disabled, or
    // not at all when hidden.
    struct MenuEntry {
        const char* name;
        const char* caption;
        std::function<void()> run;
        bool hidden = false;
    };
    QMenu* addMenuEntries(const QString& name, const QString& caption, const QList<MenuEntry>& entries);
    // The tool bar's "Status" caption (Label2) at left (twips) and the status combo after it.
    QComboBox* makeStatusCombo(QWidget* bar, double left);
    // The tool bar's hidden options "Simple" and "Template" (optSimple_, optTemplate_); the
    // Template option's state is the kind's "optTemplate" setting, read and stored here.
    void makeTemplateOptions(QWidget* bar);
    void loadTemplateOption();
    void storeTemplateOption();
    QRadioButton* optSimple_ = nullptr;
    QRadioButton* optTemplate_ = nullptr;
    // Menu entries.
    QMenu* addMenu(const QString& name, const QString& caption);
    QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption);

    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // What the stored document held of its items when it was loaded (a new one, an order or an
    // estimate: nothing); the load keeps it.
    HeldStock heldStock_;

private:
    void setReadOnly(bool readOnly);

    RowBinder* binder_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    bool narrowed_ = false;
    QWidget* client_ = nullptr;
    QWidget* picture3_ = nullptr;
    QWidget* frame1_ = nullptr;
    QWidget* picture1_ = nullptr;
    QWidget* frame3_ = nullptr;
    QWidget* frame4_ = nullptr;
    LineGrid* grid_ = nullptr;
    StatusLine* status_ = nullptr;
    QComboBox* cmbTemplate_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdSettingPro_ = nullptr;
    QMap<int, QLabel*> labels_;
    DocumentPanelSizes sizes_;
    DocumentPanelRules rules_;
    int helpContext_ = 0;
    bool loadFailed_ = false;
    bool focusedOnce_ = false;
    bool escFilter_ = false;
    bool pressMovedFocus_ = false; // the press under way began its action as it moved the focus
};
