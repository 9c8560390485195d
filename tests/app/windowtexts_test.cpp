// Every caption, label, header and value of every window shows whole at the window's default
// size, with the program's own window font, as a new user meets the windows; and still with a
// larger user-interface font chosen through the main window's font command. So do the codes and
// names of the scenario's data in the boxes made for them, and every box shows the start of a
// longer text. At every font no control overlaps another or hides under the status line, and a
// label stays beside its box without its text touching it; so in the item window of every item
// type, whose frames the type places. Tab goes through every window in the order it is read.
// On a 1440x900 screen (desktopscreen.cpp) the document windows open with eight lines in view,
// also where the size of the last one was stored at a smaller font; a group's components show
// four, the pickers and Screen Options take the chosen font, and a picker does not cut a name or
// a description while it has room to spare.
#include "programsession.h"
#include "support/accesskeys.h"
#include "support/clippedtexts.h"
#include "support/layoutfaults.h"
#include "support/offscreenscreen.h"
#include "support/taborder.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "core/ui/calendar.h"
#include "core/ui/dlgyesno.h"
#include "core/ui/frmabout.h"
#include "core/ui/openers.h"
#include "core/ui/formtools.h"
#include "core/ui/linegrid.h"
#include "core/ui/logindialogs.h"
#include "core/ui/security.h"
#include "core/ui/wholetexts.h"
#include "designer/ui/frmbarcode.h"
#include "designer/ui/frmcoordinates.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/invoicelist.h"
#include "lists/ui/invoicelist1.h"
#include "lists/ui/pickerwindow.h"
#include "mainwindow/tabtable.h"
#include "mail/ui/smtpmail.h"
#include "masters/itemlayout.h"
#include "masters/ui/frmproductimage.h"
#include "reports/ui/reportlistdin.h"
#include "sales/ui/documenteditorbase.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QTableView>
#include <QWindow>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QProcess>
#include <QScreen>
#include <QRegularExpression>
#include <QTimer>
#include <memory>
#include <set>

namespace {

// Where every shown control of window stands, one line each.
QString layoutOf(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible())
            out << layoutfaults_detail::uniquePath(w) + QStringLiteral(" %1,%2 %3x%4")
                                                             .arg(w->x())
                                                             .arg(w->y())
                                                             .arg(w->width())
                                                             .arg(w->height());
    return out.join('\n');
}

// The control itself for the line of an editable combo or a spin box.
const QWidget* controlOf(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return p;
    return w;
}

void settle() { ProgramSession::settleQueuedWork(); }

// The lines a grid shows whole.
int RowsInView(const QTableView* grid) { return grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize(); }

// The texts of the rows in view that grid's columns cut while it has room to spare right of its
// last column.
QStringList CutWithRoomToSpare(const QTableView* grid)
{
    const QHeaderView* header = grid->horizontalHeader();
    const int spare = grid->viewport()->width() - header->length();
    if (spare <= 1)
        return {};
    QStyle* style = grid->style();
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + (grid->showGrid() ? 1 : 0);
    QStringList cut;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex cell = grid->model()->index(r, c);
            const QString text = cell.data().toString().trimmed();
            if (text.isEmpty() || !grid->visualRect(cell).intersects(grid->viewport()->rect()))
                continue;
            const int needed = int(std::ceil(QFontMetricsF(grid->font()).horizontalAdvance(text))) + cellMargin;
            if (needed > grid->columnWidth(c))
                cut << QStringLiteral("\"%1\" needs %2 px, has %3 with %4 to spare").arg(text).arg(needed).arg(grid->columnWidth(c)).arg(spare);
        }
    }
    return cut;
}

// A document window's lines (eight where the screen has room), a group's components (four), a
// picker's texts in view, Screen Options' captions, and the chosen font in the pickers and
// Screen Options.
QStringList RoomFaults(QWidget* window)
{
    QStringList faults;
    auto rows = [&](const char* name, int least) {
        auto* grid = window->findChild<QTableView*>(QLatin1String(name));
        if (grid && grid->isVisible() && RowsInView(grid) < least)
            faults << QStringLiteral("%1 shows %2 lines, not %3").arg(QLatin1String(name)).arg(RowsInView(grid)).arg(least);
    };
    if (qobject_cast<DocumentEditorBase*>(window))
        rows("grdDataGrid", 8);
    if (window->objectName() == QLatin1String("ProduDet"))
        rows("DataGrid1", 4);
    const bool picker = qobject_cast<PickerWindow*>(window);
    if (picker)
        for (const QString& cut : CutWithRoomToSpare(window->findChild<QTableView*>(QStringLiteral("DataGrid1"))))
            faults << QStringLiteral("DataGrid1 cuts ") + cut;
    // Its caption boxes show the document's captions whole, as at the window font.
    if (window->objectName() == QLatin1String("frmScreenOptions"))
        for (QLineEdit* box : window->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^Text1_"))))
            if (const int needed = clipped_detail::lineEditTextWidth(box->font(), box->text());
                box->isVisible() && needed > clipped_detail::lineEditRoom(box).width())
                faults << QStringLiteral("%1 cuts \"%2\": it needs %3 px, has %4")
                              .arg(box->objectName(), box->text())
                              .arg(needed)
                              .arg(clipped_detail::lineEditRoom(box).width());
    if (picker || window->objectName() == QLatin1String("frmScreenOptions"))
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisible() && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QTableView*>(w))
                && w->font().pointSizeF() != MainFontSize)
                faults << QStringLiteral("%1 is in %2 pt").arg(layoutfaults_detail::uniquePath(w)).arg(w->font().pointSizeF());
    return faults;
}

// The commands of window no key reaches: a menu of its menu bar without an access key, and a
// line command of a document window (its grid tool bar) without one of its own; Find is reached
// by F7 there (its letter is the File menu's).
QStringList KeylessCommands(QWidget* window)
{
    QStringList keyless;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->window() == window)
            for (QAction* a : bar->actions())
                if (a->isVisible() && QKeySequence::mnemonic(a->text()).isEmpty())
                    keyless << QStringLiteral("menu \"%1\"").arg(a->text());
    if (qobject_cast<DocumentEditorBase*>(window))
        if (QWidget* bar = window->findChild<QWidget*>(QStringLiteral("Picture1")))
            for (QPushButton* b : bar->findChildren<QPushButton*>())
                if (b->isVisibleTo(window) && b->objectName() != QLatin1String("cmdFind") && QKeySequence::mnemonic(b->text()).isEmpty())
                    keyless << QStringLiteral("%1 \"%2\"").arg(b->objectName(), b->text());
    return keyless;
}

// Where each window was as the window system was asked to show it (its inner area): a window
// manager may keep a window where it first showed, whatever the program asks while it frames it.
// Read on the platform window after the program's own handling of its showing (the filters on
// the application run before those on the window), as it goes to the window system.
class ShownPlaces : public QObject {
public:
    ShownPlaces() : recorder_(this) { qApp->installEventFilter(this); }
    QRect of(const QWidget* window) const { return recorder_.places.value(window->windowHandle()); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w->windowHandle()) {
                w->windowHandle()->removeEventFilter(&recorder_);
                w->windowHandle()->installEventFilter(&recorder_);
            }
        return false;
    }

private:
    struct Recorder : QObject {
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && !event->spontaneous())
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->windowHandle() == watched)
                        places.insert(w->windowHandle(), w->geometry());
            return false;
        }
        QHash<const QWindow*, QRect> places;
    } recorder_;
};

// How window lies past its screen's free area (the screen less the panels a desktop keeps), its
// frame included, or how a control of it lies past the window's own edge; also a window shown
// at one place and moved after (shown is its inner area as it was asked to show); empty when it
// fits.
QString PastTheScreen(QWidget* window, const QRect& shown)
{
    const QScreen* screen = window->screen();
    if (!screen || !window->windowHandle())
        return QStringLiteral("on no screen");
    const QRect free = screen->availableGeometry();
    const QRect frame = window->windowHandle()->frameGeometry();
    auto text = [](const QRect& r) { return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()); };
    if (!free.contains(frame))
        return QStringLiteral("its frame is %1, the screen's free area %2").arg(text(frame), text(free));
    if (shown.isValid() && shown.topLeft() != window->geometry().topLeft())
        return QStringLiteral("it showed at %1 and moved to %2 after").arg(text(shown), text(window->geometry()));
    QStringList cut;
    for (QWidget* w : layoutfaults_detail::shownControls(window)) {
        // A page scrolled through its frame (a preview's page) shows in part by design.
        bool scrolled = false;
        for (QWidget* p = w; p != window; p = p->parentWidget())
            scrolled = scrolled || layoutfaults_detail::isScrolled(p);
        if (scrolled)
            continue;
        const QRect place(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(place) && place.intersects(window->rect()))
            cut << QStringLiteral("%1 reaches to %2,%3 past the window's %4x%5")
                       .arg(layoutfaults_detail::uniquePath(w))
                       .arg(place.right() + 1)
                       .arg(place.bottom() + 1)
                       .arg(window->width())
                       .arg(window->height());
    }
    return cut.join(QStringLiteral("; "));
}

// The scenario's data in the boxes made for it, which show it whole at every font: a vendor's
// number, a location, a transfer's number.
struct ShownText {
    const char* window;
    const char* control;
    const char* text;
};
const ShownText ShownWhole[] = {
    {"saved receipt", "Frame1/txtVendorNomer", "Großhandel Lenz"},
    {"saved receipt", "Frame1/txtCompanyName", "Großhandel Lenz GmbH & Co. KG"},
    {"saved receipt", "Frame4/cmbWarehouse", "Lager Nord"},
    {"saved transfer", "Frame1/txtFields_1", "000001tr"},
    {"saved transfer", "Frame4/cmbWarehouse", "Lager Nord"},
};

class WindowTexts : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The windows are measured as the test opens them, outside the program's own loop: the
        // boxes met on the way are answered, not shown and looked at.
        SetPresenter(&TestPresenter());
        addRecords();
    }

    // A customer with an e-mail address, a vendor, two items (an "Inventory Part", one with a
    // long description), a saved invoice, a receipt and a transfer, each with numbers and dates to
    // show; the receipt from a vendor entered as the vendor window enters it (its name is its
    // number; its company's name long) into a location, and the transfer from there.
    void addRecords()
    {
        Connection& db = session->db();
        const QStringList statements = {
            "insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName, Contact, Phone1, Email) values "
            "(901, 'C-901', 'Zeller Hardware', 'Zeller Hardware Inc', 'Anna Zeller', '555-0101', "
            "'anna.zeller@zeller-hardware.example')",
            "insert into Vendor (VendorKey, VendorNomer, FullName, CompanyName) values "
            "(901, 'V-901', 'Acme Supply', 'Acme Supply Ltd')",
            "insert into Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, PODescription, "
            "SalesPrice, YourCost, ProdType, HoldSales) values "
            "(901, 'W-901', 'Widget', 'Widget', 'Widget sold', 'Widget bought', 1234.5, 987.25, 2, 0)",
            // A description longer than its column is laid out for, as the pickers show it.
            "insert into Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, SalesPrice, ProdType) "
            "values (902, 'B-902', 'Bracket', 'Bracket', 'Wall bracket with four screws and plugs, zinc-plated', 12.5, 2)",
            "insert into Invoice (InvKey, InvNomer, TxnType, Status, Customer, Date, DateShip, DateRequired, Total, "
            "Warehouse) values (901, '0000901', 0, 0, 901, '2024-12-14', '2024-12-14', '2025-01-13', 24690, 1)",
            "insert into InvoiceDetail (InvKey, InvNomer, ProductKey, ProductCode, Description, Taxable, Quantity, "
            "UnitPrice, Extention, ItemType, Warehouse) values "
            "(901, '0000901', 901, 'Widget', 'Widget sold', 'N', 20, 1234.5, 24690, 2, 1)",
            "insert into Vendor (VendorKey, VendorNomer, FullName, CompanyName) values "
            "(902, 'Großhandel Lenz', 'Großhandel Lenz', 'Großhandel Lenz GmbH & Co. KG')",
            "insert into Warehouse (PKey, WarehouseName, FullName, Inactive, Sublevel) values (901, 'Lager Nord', 'Lager Nord', 0, 0)",
            "insert into Invoice (InvKey, InvNomer, TxnType, Status, Customer, Date, Warehouse) values "
            "(902, '000001tr', 3, 0, 0, '2024-12-14', 901)",
            "insert into Receiver (ReceiverKey, ReceiverNomer, Vendor, Total, Status, Warehouse, Date, DateReceived) "
            "values (901, '0000901', 902, 19745, 0, 901, '2024-12-14', '2024-12-14')",
            "insert into ReceiverDetail (ReceiverNomer, ProductKey, ProductCode, Description, Taxable, ToDayReceiv, "
            "ReceivPrice, Costs, Extention, Warehouse, ItemType) values "
            "('0000901', 901, 'Widget', 'Widget bought', 'N', 20, 987.25, 987.25, 19745, 1, 2)",
        };
        for (const QString& sql : statements)
            ASSERT_TRUE(db.execute(sql)) << sql.toStdString() << ": " << ErrorsText(db).toStdString();
    }

    // An item of each type and of a code no type has (key 910 + the type); the group and the
    // assembly hold the widget, so that their components grid shows a line.
    static inline const QList<long> ItemTypes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 44};
    void addItemOfEveryType()
    {
        Connection& db = session->db();
        for (long type : ItemTypes) {
            ASSERT_TRUE(db.execute("insert into Product (ProductKey, ProductName, FullName, InvDescription, ProdType) "
                                   "values (?, ?, ?, ?, ?)",
                                   {qlonglong(910 + type), QStringLiteral("Type %1").arg(type), QStringLiteral("Type %1").arg(type),
                                    QStringLiteral("An item of type %1").arg(type), qlonglong(type)}))
                << ErrorsText(db).toStdString();
            if (type == 7 || type == 12)
                ASSERT_TRUE(db.execute("insert into ProductSet (ProductGroup, Component, Quantity) values (?, 901, 2)",
                                       {qlonglong(910 + type)}))
                    << ErrorsText(db).toStdString();
        }
    }

    // Records the texts window cuts off, under the label given.
    void audit(const QString& label, QWidget* window)
    {
        settle();
        ++windowsSeen;
        // Under a window system, SHOTDIR=<folder> keeps a screenshot of each window to look at.
        if (qEnvironmentVariableIsSet("SHOTDIR") && QRegularExpression(qEnvironmentVariable("SHOTONLY", ".")).match(label).hasMatch()) {
            window->raise();
            window->activateWindow();
            QTest::qWait(400);
            static int n = 0;
            const QString name = QString(label).replace(QRegularExpression(QStringLiteral("[ /,]+")), QStringLiteral("_"));
            window->screen()->grabWindow(0).save(qEnvironmentVariable("SHOTDIR") + QStringLiteral("/%1-%2.png").arg(++n, 3, 10, QLatin1Char('0')).arg(name));
        }
        if (qEnvironmentVariableIsSet("TRACE"))
            qInfo() << "AUDIT" << label;
        const QString where = label + QStringLiteral(" (") + window->objectName() + QLatin1Char(')');
        layouts.insert(where, layoutOf(window));
        const QWidget* focus = window->focusWidget() ? controlOf(window->focusWidget()) : nullptr;
        const QWidget* typed = FirstTypingControl(window);
        // The main window keeps the focus where the person left it as its panes change.
        if (!qobject_cast<frmMain*>(window))
            firstFocus.insert(where, {focus ? layoutfaults_detail::uniquePath(focus) : QString(),
                                      typed ? layoutfaults_detail::uniquePath(typed) : QString(),
                                      qobject_cast<const QPushButton*>(focus) || qobject_cast<const QToolButton*>(focus)});
        for (const ClippedText& c : ClippedTexts(window))
            clipped << Describe(where, c);
        for (const QString& fault : RoomFaults(window))
            cramped << where + QStringLiteral(": ") + fault;
        for (const QString& fault : LayoutFaults(window) + CrowdedLabels(window)) {
            // The host panel stands on the side panel's right edge (its left is the side
            // panel's width, the side panel standing 40 twips in), as the main window is
            // arranged.
            static const QRegularExpression designed(
                QStringLiteral("^frmMainClient/Picture5 and frmMainClient/Picture[24] overlap by 3x"));
            if (!designed.match(fault).hasMatch())
                misplaced << where + QStringLiteral(": ") + fault;
        }
        for (const ShownText& s : ShownWhole) {
            if (!label.startsWith(QLatin1String(s.window)))
                continue;
            QLineEdit* box = nullptr;
            for (QWidget* w : window->findChildren<QWidget*>())
                if (layoutfaults_detail::uniquePath(w).endsWith(QLatin1String(s.control)))
                    box = qobject_cast<QComboBox*>(w) ? static_cast<QComboBox*>(w)->lineEdit() : qobject_cast<QLineEdit*>(w);
            if (!box || box->text() != QString::fromUtf8(s.text))
                clipped << where + QStringLiteral(": %1 does not show \"%2\"").arg(QLatin1String(s.control), QString::fromUtf8(s.text));
            else if (const int needed = clipped_detail::lineEditTextWidth(box->font(), box->text()); needed > clipped_detail::lineEditRoom(box).width())
                clipped << where + QStringLiteral(": %1 shows \"%2\" cut: it needs %3 px, has %4")
                                       .arg(QLatin1String(s.control), box->text())
                                       .arg(needed)
                                       .arg(clipped_detail::lineEditRoom(box).width());
        }
        for (const QComboBox* combo : window->findChildren<QComboBox*>())
            if (combo->isVisible() && combo->isEditable() && combo->window() == window)
                typedCombos.insert(where + QStringLiteral(": ") + layoutfaults_detail::uniquePath(combo));
        if (checkingFit)
            if (const QString fault = PastTheScreen(window, shownPlaces ? shownPlaces->of(window) : QRect()); !fault.isEmpty())
                pastTheScreen << where + QStringLiteral(": ") + fault;
        // Each clash once, under the first window it was met in.
        if (checkingKeys) {
            for (const QString& clash : AccessKeyClashes(window))
                if (!clashesSeen.contains(clash)) {
                    clashesSeen.insert(clash);
                    keyClashes << label + QStringLiteral(": ") + clash;
                }
            for (const QString& command : KeylessCommands(window))
                if (!clashesSeen.contains(where + command)) {
                    clashesSeen.insert(where + command);
                    keylessCommands << where + QStringLiteral(": ") + command;
                }
        }
        if (walkingTabs)
            walkTabs(where, window);
        // The default font's layout is the one the others are held to.
        if (takingPairs) {
            pairs.insert(where, LabelPairs(window));
            QList<Column> aligned = Columns(window);
            // The item window's parent box is placed 60 twips short of the right edge of the
            // receiving description's caption; pushed by its check box, it ends there by chance at
            // the window font: no column.
            aligned.removeIf([](const Column& c) {
                return c.right && c.controls.contains(QStringLiteral("Frame1/txtParent"))
                       && c.controls.contains(QStringLiteral("Frame1/lblPODescription"));
            });
            columns.insert(where, aligned);
        } else {
            for (const QString& fault : PartedLabels(window, pairs.value(where)) + BrokenColumns(window, columns.value(where)))
                misplaced << where + QStringLiteral(": ") + fault;
        }
    }

    // Walks the window with Tab, when asked: last, as it moves the focus.
    void walkTabs(const QString& where, QWidget* window)
    {
        QString stuck;
        const qsizetype boxes = TestPresenter().shown.size();
        const QList<QWidget*> stops = TabStops(window, &stuck);
        for (qsizetype i = boxes; i < TestPresenter().shown.size(); ++i)
            tabFaults << where + QStringLiteral(": Tab shows the box \"%1\"").arg(TestPresenter().shown[i].prompt);
        // Closed as walked: yes to the question whether to close without saving.
        TestPresenter().answers = {Vb::Yes};
        if (qEnvironmentVariableIsSet("TRACE")) {
            QStringList order;
            for (QWidget* w : stops)
                order << layoutfaults_detail::uniquePath(w) + QStringLiteral(" %1,%2 %3x%4")
                                                                 .arg(w->mapTo(window, QPoint()).x())
                                                                 .arg(w->mapTo(window, QPoint()).y())
                                                                 .arg(w->width())
                                                                 .arg(w->height());
            qInfo().noquote() << "TAB" << where << "\n  " << order.join(QStringLiteral("\n   "));
        }
        QStringList& walked = tabOrders[where];
        walked.clear();
        for (QWidget* w : stops)
            walked << layoutfaults_detail::uniquePath(w);
        if (!stuck.isEmpty())
            tabFaults << where + QStringLiteral(": ") + stuck;
        for (const QString& fault : TabOrderFaults(window, stops) + UnreachedControls(window, stops))
            tabFaults << where + QStringLiteral(": ") + fault;
    }

    // Runs open, auditing the modal window it shows (then closing it) or the new modeless windows
    // it leaves (closing them too); act, when given, works the window after it was audited.
    void auditOpened(const QString& label, const std::function<void()>& open, const std::function<void(QWidget*)>& act = {})
    {
        std::set<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before.insert(w);
        bool sawModal = false;
        QTimer::singleShot(0, [&] {
            settle();
            if (QWidget* w = QApplication::activeModalWidget()) {
                sawModal = true;
                audit(label, w);
                if (act)
                    act(w);
                w->close();
            }
        });
        open();
        settle();
        TestPresenter().answers.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.count(w) && !qobject_cast<QMenu*>(w)) {
                if (!sawModal) {
                    audit(label, w);
                    if (act)
                        act(w);
                }
                w->close();
            }
        settle();
    }

    void auditOpener(OpenerKind kind, const QString& label, long key = -1, const QVariantMap& presets = {},
                     const std::function<void(QWidget*)>& act = {})
    {
        OpenRequest r;
        r.kind = kind;
        r.key = key;
        r.isNew = key < 0;
        r.presets = presets;
        auditOpened(label, [&] { OpenWindow(r); }, act);
    }

    // Every window a user reaches from the main window.
    void auditEveryWindow()
    {
        frmMain* main = session->mainWindow();
        for (long tab = 1; tab <= 111; ++tab) {
            if (TabInfoFor(tab).paneClass == PaneClass::None)
                continue;
            main->ChangeTab(tab);
            audit(QStringLiteral("main window, tab %1").arg(tab), main);
            if (auto* reports = dynamic_cast<ReportListDin*>(main->CurrentPane())) {
                // Each report chosen after the one before it and after the one after it: its
                // combos show their columns whole whichever report they held before.
                QComboBox* list = reports->ListReports;
                const int n = list->count();
                ASSERT_GT(n, 1);
                const QString first = list->currentText();
                for (int step = 1; step <= 2 * n; ++step) {
                    const int i = step <= n ? step % n : (2 * n - step) % n;
                    const QString before = list->currentText();
                    list->setCurrentIndex(i);
                    audit(QStringLiteral("reports pane, %1 after %2").arg(list->currentText(), before), main);
                }
                list->setCurrentIndex(list->findText(first));
            }
            if (tab == 6 || tab == 8) {
                TabPane* pane = main->CurrentPane();
                ASSERT_NE(pane, nullptr);
                auditOpened(QStringLiteral("find"), [&] { pane->cmdFind_Click(); });
                auditOpened(QStringLiteral("filter"), [&] { pane->cmdFilter_Click(); });
                if (auto* masters = dynamic_cast<CustomerList1*>(pane))
                    auditOpened(QStringLiteral("list options"), [&] { masters->cmdTemplate_Click(); });
                if (auto* documents = dynamic_cast<InvoiceList1*>(pane))
                    auditOpened(QStringLiteral("list options"), [&] { documents->cmdTemplate_Click(); });
            }
        }

        // A click on a heading reads the rows again, sorted: the picker keeps the size it
        // opened with at this font, and its texts whole.
        const auto sortedKeepsItsSize = [&](QWidget* window) {
            auto* grid = window->findChild<QTableView*>(QStringLiteral("DataGrid1"));
            ASSERT_NE(grid, nullptr);
            const QHeaderView* header = grid->horizontalHeader();
            const int column = header->logicalIndexAt(header->sectionViewportPosition(header->logicalIndex(0)) + 1);
            const QSize opened = window->size();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                     header->height() / 2));
            settle();
            const QString where = window->objectName() + QStringLiteral(" sorted");
            if (window->size() != opened)
                cramped << where + QStringLiteral(": it went from %1x%2 to %3x%4")
                                       .arg(opened.width())
                                       .arg(opened.height())
                                       .arg(window->width())
                                       .arg(window->height());
            for (const ClippedText& c : ClippedTexts(window))
                clipped << Describe(where, c);
            for (const QString& fault : LayoutFaults(window))
                misplaced << where + QStringLiteral(": ") + fault;
        };
        for (const char* kind : {"Customer", "Vendor", "Product"}) {
            CustomerListN picker;
            picker.regim = QString::fromLatin1(kind);
            picker.pbSelect = true;
            picker.pbInvKey = -1;
            // As a document's line opens it: the location named beside the categories.
            if (picker.regim == QLatin1String("Product"))
                picker.pbLocation = 1;
            auditOpened(QStringLiteral("picker of %1").arg(kind), [&] { picker.Show(); }, sortedKeepsItsSize);
        }
        {
            InvoiceList picker;
            picker.regim = QStringLiteral("Invoice");
            picker.pbCustomer = -1;
            picker.pbSelect = true;
            picker.setTop(1000);
            picker.setLeft(1000);
            auditOpened(QStringLiteral("document picker"), [&] { picker.Show(); }, sortedKeepsItsSize);
        }
        auditOpened(QStringLiteral("security"), [&] {
            Security s;
            s.pbInvKey = 2;
            s.exec();
        });

        const QVariantMap none;
        auto kind = [](const char* k) { return QVariantMap{{QString::fromLatin1(Preset::DocumentKind), QString::fromLatin1(k)}}; };
        auditOpener(OpenerKind::Item, QStringLiteral("new item"), -1, kind("Product"));
        auditOpener(OpenerKind::Item, QStringLiteral("item"), 901, kind("Product"));
        auditOpener(OpenerKind::Customer, QStringLiteral("customer"), 901, kind("Customer"));
        auditOpener(OpenerKind::Vendor, QStringLiteral("vendor"), 901, kind("Vendor"));
        for (OpenerKind k : {OpenerKind::Location, OpenerKind::PaymentTerms, OpenerKind::TaxCode, OpenerKind::ShipMethod,
                             OpenerKind::PaymentMethod, OpenerKind::Comments, OpenerKind::JobType, OpenerKind::VendorType,
                             OpenerKind::CustomerType})
            auditOpener(k, OpenerWindowName(k));
        auditOpener(OpenerKind::Company, QStringLiteral("company"), 2);
        auditOpener(OpenerKind::BalanceBox, QStringLiteral("balance box"), 901, kind("Customer"));
        auditOpener(OpenerKind::ScreenOptions, QStringLiteral("screen options"), -1, kind("Invoice"));
        // The sales receipt first: its template is one of the invoice's too, and the invoice's
        // template box is as wide as the templates it lists.
        auditOpener(OpenerKind::SaleReceipt, QStringLiteral("new sales receipt"), -1, kind("SaleReceipt"));
        auditOpener(OpenerKind::Invoice, QStringLiteral("new invoice"), -1, kind("Invoice"));
        auditOpener(OpenerKind::Invoice, QStringLiteral("saved invoice"), 901, kind("Invoice"));
        auditOpener(OpenerKind::SalesOrder, QStringLiteral("new sales order"), -1, kind("Order"));
        auditOpener(OpenerKind::Estimate, QStringLiteral("new estimate"), -1, kind("Estimate"));
        auditOpener(OpenerKind::Receiver, QStringLiteral("new receipt"), -1, kind("Receiver"));
        auditOpener(OpenerKind::Receiver, QStringLiteral("saved receipt"), 901, kind("Receiver"));
        auditOpener(OpenerKind::WorkOrder, QStringLiteral("new work order"), -1, kind("WorkOrder"));
        auditOpener(OpenerKind::Transfer, QStringLiteral("new transfer"), -1, kind("Transfer"));
        auditOpener(OpenerKind::Transfer, QStringLiteral("saved transfer"), 902, kind("Transfer"));
        auditOpener(OpenerKind::TemplateDesigner, QStringLiteral("designer"), -1, kind("Invoice"));
        auditOpener(OpenerKind::PrintOptions, QStringLiteral("print options"), -1, kind("Invoice"));
        auditOpener(OpenerKind::StatementPrintOptions, QStringLiteral("statement print options"), -1, kind("Customer"));
        auditOpener(OpenerKind::PaymentPrintOptions, QStringLiteral("payment print options"), -1, kind("Payment"));
        QVariantMap invoice = kind("Invoice");
        invoice.insert(QString::fromLatin1(Preset::Keys), QVariantList{901});
        invoice.insert(QString::fromLatin1(Preset::Names), QStringList{QStringLiteral("0000901")});
        auditOpener(OpenerKind::Preview, QStringLiteral("template preview of a saved invoice"), 0, invoice);
        QVariantMap statement = kind("Customer");
        statement.insert(QString::fromLatin1(Preset::Keys), QVariantList{901});
        statement.insert(QString::fromLatin1(Preset::Names), QStringList{QStringLiteral("Zeller Hardware")});
        auditOpener(OpenerKind::FixedPreview, QStringLiteral("statement preview"), 0, statement);
        auditOpener(OpenerKind::SalesDocumentOutput, QStringLiteral("preview of a saved invoice"), 901, kind("Invoice"));
        auditOpener(OpenerKind::ReceiptOutput, QStringLiteral("preview of a saved receipt"), 901, none);
        auditOpener(OpenerKind::Import, QStringLiteral("import"), -1, kind("Customer"));
        // With a file: its columns mapped onto the list's ("Name -> CompanyName").
        for (const auto& [mode, file] : {std::pair{0, "csv/customers.csv"}, std::pair{1, "xls/customers.xls"}}) {
            QVariantMap import = kind("Customer");
            import.insert(QString::fromLatin1(Preset::ImportMode), qlonglong(mode));
            import.insert(QString::fromLatin1(Preset::ImportQuery),
                          QStringLiteral("SELECT CustomNomer, CompanyName, BillingAddress1, Phone1, Email FROM Customer"));
            import.insert(QString::fromLatin1(Preset::ImportSeek),
                          QStringLiteral("SELECT CustomerKey,CustomNomer from Customer Where CustomNomer='"));
            import.insert(QString::fromLatin1(Preset::ImportKeyField), QStringLiteral("CustomNomer"));
            import.insert(QString::fromLatin1(Preset::ImportFile), QStringLiteral(STOCKLANE_TEST_DATA "/") + QLatin1String(file));
            auditOpener(OpenerKind::Import, QStringLiteral("import of ") + QLatin1String(file), -1, import);
        }
        auditOpener(OpenerKind::MailWindow, QStringLiteral("mail"));
    }

    // The item window of every type (addItemOfEveryType first), whose frames the type places.
    void auditItemOfEveryType()
    {
        const QVariantMap product{{QString::fromLatin1(Preset::DocumentKind), QStringLiteral("Product")}};
        for (long type : ItemTypes)
            auditOpener(OpenerKind::Item, QStringLiteral("item of type %1").arg(type), 910 + type, product);
    }

    // Windows met on the way rather than opened from a list: the logins, the designer's boxes.
    void auditWindowsMetOnTheWay()
    {
        auditOpened(QStringLiteral("login"), [] {
            frmLogin w;
            w.pbSourceMode = true;
            w.exec();
        });
        auditOpened(QStringLiteral("server login"), [] { frmLoginSQL().exec(); });
        auditOpened(QStringLiteral("coordinates"), [] { frmCoordinates().exec(); });
        auditOpened(QStringLiteral("about"), [] { frmAbout().exec(); });
        auditOpened(QStringLiteral("calendar"), [] { Calendar().exec(); });
        auditOpened(QStringLiteral("question"), [] { dlgYesNo().exec(); });
        auditOpened(QStringLiteral("picture"), [] { frmProductImage().exec(); });
        auditOpened(QStringLiteral("mail"), [] { SMTPmail(QString()).exec(); });
        auditOpened(QStringLiteral("barcode"), [] {
            frmBarCode w;
            w.fill({QString(), QStringLiteral("Number")}, BarcodeDialogValues{});
            w.exec();
        });
    }

    // The font command as it leaves things: the new size applies to windows styled afterwards.
    void setFormsFont(float size)
    {
        MainFontSize = size;
        session->mainWindow()->UnloadCurrentPane();
        session->mainWindow()->PrevTabNumber = 0;
    }
    // The font command, and the audit begins anew.
    void auditAtFormsFont(float size)
    {
        setFormsFont(size);
        windowsSeen = 0;
        clipped.clear();
        misplaced.clear();
        cramped.clear();
    }

    struct Focus {
        QString at;          // where the focus is as the window opens
        QString firstTyped;  // the first control of its tab order a person types into
        bool onButton = false;
    };
    bool checkingFit = false;
    std::unique_ptr<ShownPlaces> shownPlaces;
    QStringList pastTheScreen;
    bool checkingKeys = false;
    QStringList keyClashes;
    QStringList keylessCommands;
    QSet<QString> clashesSeen;
    bool walkingTabs = false;
    QStringList tabFaults;
    QHash<QString, QStringList> tabOrders; // by window, the paths of the controls Tab reached
    QHash<QString, Focus> firstFocus;
    int windowsSeen = 0;
    QStringList clipped;
    QStringList misplaced;
    QStringList cramped; // grids short of their lines or cutting texts with room to spare; fonts not taken
    QSet<QString> typedCombos; // the editable combos shown, by window and path
    bool takingPairs = true;
    QHash<QString, QList<LabelPair>> pairs;
    QHash<QString, QList<Column>> columns;
    QHash<QString, QString> layouts;
};
STOCKLANE_BOTH_ENGINES(WindowTexts);

TEST_P(WindowTexts, EveryWindowShowsItsTextsWholeAndInOrderAtEveryFormsFont)
{
    // The windows are measured in the program's own window font, which the system really has
    // (not a stand-in face), as on a desktop.
    EXPECT_EQ(QApplication::font(), ProgramWindowFont());
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), ProgramWindowFont().family()) << "the window font is not installed";

    for (const float size : {8.0f, 11.0f, 14.0f}) {
        SCOPED_TRACE(QStringLiteral("Forms Font %1 pt").arg(size).toStdString());
        auditAtFormsFont(size);
        auditEveryWindow();
        takingPairs = false;
        EXPECT_GT(windowsSeen, 60);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " texts cut off:\n" << clipped.join('\n').toStdString();
        EXPECT_TRUE(misplaced.isEmpty()) << misplaced.size() << " controls out of place:\n"
                                         << misplaced.join('\n').toStdString();
        EXPECT_TRUE(cramped.isEmpty()) << cramped.size() << " windows short of room or font:\n"
                                       << cramped.join('\n').toStdString();

        // Opened again (at the place and size the last window of its kind had), the document
        // windows and an editor are laid out as the first time, to the pixel.
        const QHash<QString, QString> first = layouts;
        auto kind = [](const char* k) { return QVariantMap{{QString::fromLatin1(Preset::DocumentKind), QString::fromLatin1(k)}}; };
        auditOpener(OpenerKind::Invoice, QStringLiteral("saved invoice"), 901, kind("Invoice"));
        auditOpener(OpenerKind::Receiver, QStringLiteral("saved receipt"), 901, kind("Receiver"));
        auditOpener(OpenerKind::Transfer, QStringLiteral("saved transfer"), 902, kind("Transfer"));
        auditOpener(OpenerKind::Item, QStringLiteral("item"), 901, kind("Product"));
        for (const QString& window : {QStringLiteral("saved invoice (Invoice)"), QStringLiteral("saved receipt (Receiver)"),
                                      QStringLiteral("saved transfer (InvoiceO)"), QStringLiteral("item (ProduDet)")}) {
            ASSERT_TRUE(first.contains(window)) << window.toStdString();
            EXPECT_EQ(layouts.value(window), first.value(window)) << window.toStdString();
        }
    }
}

// Whether this run is on a 1024x768 screen; otherwise the test is run again on one, and its
// verdict is that run's.
bool onSmallScreen()
{
    const QSize small(1024, 768);
    if (!OnOtherScreen(small)) {
        const RerunOutcome run = RerunOnScreen(small);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return false;
    }
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), small);
    return QGuiApplication::primaryScreen()->geometry().size() == small;
}

// On a 1024x768 screen every window of the program opens within the screen's free area, frame
// and all, with every control inside its window, at every offered font: a picker too wide for it
// scrolls its columns. So does a window whose stored size is larger than the screen.
TEST_P(WindowTexts, EveryWindowFitsASmallScreenAtEveryFormsFont)
{
    if (!onSmallScreen())
        return;
    ASSERT_NO_FATAL_FAILURE(addItemOfEveryType());
    checkingFit = true;
    shownPlaces = std::make_unique<ShownPlaces>();
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        SCOPED_TRACE(QStringLiteral("Forms Font %1 pt").arg(size).toStdString());
        auditAtFormsFont(size);
        pastTheScreen.clear();
        auditEveryWindow();
        auditItemOfEveryType();
        auditWindowsMetOnTheWay();
        EXPECT_GT(windowsSeen, 75);
        EXPECT_TRUE(pastTheScreen.isEmpty()) << pastTheScreen.size() << " windows past the screen:\n"
                                             << pastTheScreen.join('\n').toStdString();
        // Held to the screen, a window still shows its texts whole and its controls apart.
        EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " texts cut off:\n" << clipped.join('\n').toStdString();
        EXPECT_TRUE(misplaced.isEmpty()) << misplaced.size() << " controls out of place:\n"
                                         << misplaced.join('\n').toStdString();
    }

    // Sizes stored larger than the screen: the pickers' and the document windows'.
    pastTheScreen.clear();
    for (const char* key : {"ProductListnWidth", "CustomerListnWidth", "InvoiceListnWidth", "InvoiceWidth", "ReceiverWidth",
                            "TransferWidth"})
        SaveSetting(QLatin1String(key), QStringLiteral("30000"));
    for (const char* key : {"ProductListnHeight", "CustomerListnHeight", "InvoiceListnHeight", "InvoiceHeight", "ReceiverHeight",
                            "TransferHeight"})
        SaveSetting(QLatin1String(key), QStringLiteral("20000"));
    auditEveryWindow();
    EXPECT_TRUE(pastTheScreen.isEmpty()) << pastTheScreen.size() << " windows past the screen from a stored size:\n"
                                         << pastTheScreen.join('\n').toStdString();
}

TEST_P(WindowTexts, TheItemWindowOfEveryTypeShowsNoControlOverAnother)
{
    const QList<long> types = ItemTypes;
    ASSERT_NO_FATAL_FAILURE(addItemOfEveryType());
    const QVariantMap product{{QString::fromLatin1(Preset::DocumentKind), QStringLiteral("Product")}};
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        SCOPED_TRACE(QStringLiteral("Forms Font %1 pt").arg(size).toStdString());
        auditAtFormsFont(size);
        for (long type : types)
            auditOpener(OpenerKind::Item, QStringLiteral("item of type %1").arg(type), 910 + type, product,
                        [type](QWidget* window) {
                            // The full layout shows the comments, a shorter one cuts them off.
                            auto* comments = window->findChild<QWidget*>(QStringLiteral("txtComments"));
                            ASSERT_NE(comments, nullptr);
                            EXPECT_EQ(comments->isVisible(), ItemLayoutFor(type).height == FullLayoutHeight) << type;
                        });
        takingPairs = false;
        EXPECT_EQ(windowsSeen, types.size());
        EXPECT_TRUE(misplaced.isEmpty()) << misplaced.size() << " controls out of place:\n" << misplaced.join('\n').toStdString();
        EXPECT_TRUE(cramped.isEmpty()) << cramped.join('\n').toStdString();
        EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " texts cut off:\n" << clipped.join('\n').toStdString();
    }
}

TEST_P(WindowTexts, ChoosingALocationInANewDocumentMovesNothing)
{
    // The location box of a new receipt and of a new transfer is as wide as its locations from
    // the start: choosing one, as a person does from its list, moves nothing in the window.
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        SCOPED_TRACE(QStringLiteral("Forms Font %1 pt").arg(size).toStdString());
        setFormsFont(size);
        for (const auto& [kind, name] : {std::pair{OpenerKind::Receiver, "Receiver"}, std::pair{OpenerKind::Transfer, "Transfer"}}) {
            const QVariantMap presets{{QString::fromLatin1(Preset::DocumentKind), QString::fromLatin1(name)}};
            bool chosen = false;
            auditOpener(kind, QStringLiteral("new %1").arg(QLatin1String(name)), -1, presets, [&](QWidget* window) {
                auto* combo = window->findChild<QComboBox*>(QStringLiteral("cmbWarehouse"));
                ASSERT_NE(combo, nullptr);
                const int entry = combo->findText(QStringLiteral("Lager Nord"));
                ASSERT_GT(entry, 1);
                const QString before = layoutOf(window);
                combo->setFocus();
                combo->showPopup();
                combo->view()->setCurrentIndex(combo->model()->index(entry, 0));
                QTest::keyClick(combo->view(), Qt::Key_Return);
                settle();
                EXPECT_EQ(combo->currentText(), QStringLiteral("Lager Nord"));
                EXPECT_EQ(layoutOf(window), before) << name;
                chosen = true;
                // Closed unsaved: yes to the question whether to close without saving.
                TestPresenter().answers = {Vb::Yes};
            });
            TestPresenter().answers.clear();
            EXPECT_TRUE(chosen) << name;
        }
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join('\n').toStdString();
    }
}

// On a 1024x768 screen, a new transfer given its destination from the list and a line typed, then
// saved by Alt+S: the save (which loads the document again) leaves the window's size, its panels
// and the header's controls where they were, at the window font and at a large one.
TEST_P(WindowTexts, SavingANewTransferMovesNothing)
{
    if (!onSmallScreen())
        return;
    ASSERT_TRUE(session->db().execute("insert into Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, "
                                      "SalesPrice, YourCost, ProdType) values (930, 'KABEL', 'Kabel', 'Kabel', 'Kabel', 5, 5, 2)"));
    // The window's size, its panels and the header's controls, one line each.
    auto places = [](QWidget* window) {
        QStringList out{QStringLiteral("window %1x%2").arg(window->width()).arg(window->height())};
        for (const char* name : {"Picture3", "Frame1", "Picture1", "grdDataGrid", "Frame4", "Frame3"})
            if (auto* panel = window->findChild<QWidget*>(QLatin1String(name)))
                out << QStringLiteral("%1 %2,%3 %4x%5").arg(QLatin1String(name)).arg(panel->x()).arg(panel->y()).arg(panel->width()).arg(panel->height());
        for (QObject* o : window->findChild<QWidget*>(QStringLiteral("Frame1"))->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible())
                out << QStringLiteral("%1 %2,%3 %4x%5").arg(w->objectName()).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
        return out.join('\n');
    };
    for (const float size : {8.0f, 14.0f}) {
        SCOPED_TRACE(QStringLiteral("Forms Font %1 pt").arg(size).toStdString());
        setFormsFont(size);
        const QVariantMap presets{{QString::fromLatin1(Preset::DocumentKind), QStringLiteral("Transfer")}};
        bool saved = false;
        auditOpener(OpenerKind::Transfer, QStringLiteral("new transfer"), -1, presets, [&](QWidget* window) {
            auto* w = qobject_cast<DocumentEditorBase*>(window);
            ASSERT_NE(w, nullptr);
            auto* destination = w->findChild<QComboBox*>(QStringLiteral("cmbWarehouseD"));
            ASSERT_NE(destination, nullptr);
            const int entry = destination->findText(QStringLiteral("Lager Nord"));
            ASSERT_GT(entry, 1);
            destination->setFocus();
            destination->showPopup();
            destination->view()->setCurrentIndex(destination->model()->index(entry, 0));
            QTest::keyClick(destination->view(), Qt::Key_Return);
            settle();
            ProgramSession::clickCell(w->grdDataGrid(), 0, 2);
            ProgramSession::typeKeys(QStringLiteral("KABEL"));
            ProgramSession::pressKey(Qt::Key_Tab);
            ProgramSession::typeKeys(QStringLiteral("2"));
            ProgramSession::pressKey(Qt::Key_Tab);
            settle();
            ASSERT_TRUE(w->isDirty());
            const QString before = places(w);
            ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
            saved = ProgramSession::waitUntil([w] { return !w->isDirty(); });
            settle();
            EXPECT_EQ(session->rows("select count(*) from InvoiceDetail where ProductCode = 'KABEL'"), "1");
            EXPECT_EQ(places(w), before);
        });
        EXPECT_TRUE(saved) << "Alt+S did not save";
        session->db().execute("delete from InvoiceDetail where ProductCode = 'KABEL'");
    }
}

// The open list of a location combo shows each entry whole, its separator line too.
TEST_P(WindowTexts, TheLocationListsShowEveryEntryWhole)
{
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        SCOPED_TRACE(QStringLiteral("Forms Font %1 pt").arg(size).toStdString());
        setFormsFont(size);
        for (const auto& [kind, name] : {std::pair{OpenerKind::Receiver, "Receiver"}, std::pair{OpenerKind::Invoice, "Invoice"},
                                         std::pair{OpenerKind::Transfer, "Transfer"}}) {
            const QVariantMap presets{{QString::fromLatin1(Preset::DocumentKind), QString::fromLatin1(name)}};
            bool opened = false;
            auditOpener(kind, QStringLiteral("new %1").arg(QLatin1String(name)), -1, presets, [&](QWidget* window) {
                auto* combo = window->findChild<QComboBox*>(QStringLiteral("cmbWarehouse"));
                ASSERT_NE(combo, nullptr);
                ASSERT_GT(combo->count(), 2);
                combo->showPopup();
                settle();
                QAbstractItemView* list = combo->view();
                ASSERT_TRUE(list->isVisible()) << name;
                opened = true;
                for (int i = 0; i < combo->count(); ++i) {
                    const QModelIndex entry = combo->model()->index(i, combo->modelColumn());
                    EXPECT_LE(list->sizeHintForIndex(entry).width(), list->viewport()->width())
                        << name << ": \"" << combo->itemText(i).toStdString() << "\" is cut in the open list";
                }
                combo->hidePopup();
                TestPresenter().answers = {Vb::Yes};
            });
            TestPresenter().answers.clear();
            EXPECT_TRUE(opened) << name;
        }
    }
}

} // namespace

namespace {

// Where a window's design puts the first focus other than in the first control of its tab order
// that a person types into.
struct DesignedFocus {
    const char* window;
    const char* control;
};
const DesignedFocus DesignedFocusOf[] = {
    // The documents rest on their number box once the focus has passed their combos.
    {"new invoice (Invoice)", "Client/Frame1/txtFields_1"},
    {"saved invoice (Invoice)", "Client/Frame1/txtFields_1"},
    {"new sales receipt (Invoice)", "Client/Frame1/txtFields_1"},
    {"new sales order (Invoice)", "Client/Frame1/txtFields_1"},
    {"new estimate (Invoice)", "Client/Frame1/txtFields_1"},
    {"new receipt (Receiver)", "Client/Frame1/txtFields_1"},
    {"saved receipt (Receiver)", "Client/Frame1/txtFields_1"},
    {"new work order (InvoiceO)", "Client/Frame1/txtFields_1"},
    {"new transfer (InvoiceO)", "Client/Frame1/txtFields_1"},
    {"saved transfer (InvoiceO)", "Client/Frame1/txtFields_1"},
    // Nothing to type into: the balance box shows and closes (Close is its Enter and its Esc);
    // the filter's boxes wait for their check boxes.
    {"balance box (CustomData)", "cmdClose"},
    {"filter (Filter)", "chkNumber"},
};

TEST_P(WindowTexts, EveryWindowOpensWithTheFocusWhereAPersonTypesFirst)
{
    setFormsFont(8.0f);
    auditEveryWindow();
    QStringList wrong;
    for (auto it = firstFocus.cbegin(); it != firstFocus.cend(); ++it) {
        QString expected = it->firstTyped;
        bool designed = false;
        for (const DesignedFocus& d : DesignedFocusOf)
            if (it.key() == QLatin1String(d.window)) {
                expected = QLatin1String(d.control);
                designed = true;
            }
        if (qEnvironmentVariableIsSet("TRACE"))
            qInfo().noquote() << "FOCUS" << it.key() << "at" << it->at << "first" << it->firstTyped;
        if (it->onButton && !designed)
            wrong << it.key() + QStringLiteral(": the focus is on the button ") + it->at;
        else if (it->at != expected)
            wrong << it.key() + QStringLiteral(": the focus is on \"%1\", not on \"%2\"").arg(it->at, expected);
    }
    EXPECT_GT(firstFocus.size(), 40);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " windows:\n" << wrong.join('\n').toStdString();
}

// The Tab order of the windows filled most, at every font: row by row within a block (First
// Name, Last Name, Alt. Contact, FAX; City, State, Country, Zip), the lines of an address down,
// a part a gutter parts from the rest after it (the customer's parent, type and contact), the
// blocks of a document's header each whole, the item's frames one after another before the
// column beside them, and a window's commands after its boxes. Disabled controls (a customer's
// parent box without "Job", OK before a change) are passed. Within: the header frame alone.
struct ExpectedTabOrder {
    const char* window;
    const char* within;
    const char* order;
};
const ExpectedTabOrder ExpectedTabOrders[] = {
    {"customer (CustDet)", nullptr,
     "txtFields1_1 txtFields1_2 txtFields1_3 txtFields1_4 txtFields1_6 txtFields1_7 chkJob cmbType cmdEditType txtFields1_5 "
     "txtFields1_8 txtFields1_9 txtFields1_10 txtFields1_11 txtFields1_12 txtFields1_13 txtFields1_14 txtFields1_15 "
     "txtFields1_16 txtFields1_17 cmdCopy txtFields1_18 txtFields1_19 txtFields1_20 txtFields1_21 txtFields1_22 txtFields1_23 "
     "txtFields1_24 txtFields1_25 txtFields1_26 txtFields1_27 txtFields1_28 txtFields1_29 txtFields1_30 chkHold txtFields1_31 "
     "txtFields1_36 cmbTemplate cmdTemplate cmdPrint cmdCancel cmdClose"},
    {"vendor (CustDet)", nullptr,
     "txtFields1_1 txtFields1_2 txtFields1_3 txtFields1_4 txtFields1_6 txtFields1_7 chkJob cmbType cmdEditType txtFields1_5 "
     "txtFields1_8 txtFields1_9 txtFields1_10 txtFields1_11 txtFields1_12 txtFields1_13 txtFields1_14 txtFields1_15 "
     "txtFields1_16 txtFields1_17 cmdCopy txtFields1_18 txtFields1_19 txtFields1_20 txtFields1_21 txtFields1_22 txtFields1_23 "
     "txtFields1_24 txtFields1_25 txtFields1_26 txtFields1_27 txtFields1_28 txtFields1_29 txtFields1_30 chkHold txtFields1_31 "
     "txtFields1_36 cmbTemplate cmdTemplate cmdPrint cmdCancel cmdClose"},
    {"item (ProduDet)", nullptr,
     "txtProductName chkSublevel txtInvDescription txtPODescription cmdOnLocations txtYourCost Command1 txtListPrice "
     "cmbMethodList txtPercentList chkTaxInv txtSalesPrice cmbMethodSales txtPercentSales chkTaxPO txtProductCode "
     "cmbPrefVendorKey cmbKeyCode chkNonStock chkNonDepleting txtMinQuantity txtMaxQuantity txtTargetQuantity txtWeight "
     "txtAdjust txtStorageLoc txtBarCode txtSerial chkHoldSales cmbTaxCode txtComments cmdCancel cmdHelp cmdImage cmdIncrease"},
    {"company (Company)", nullptr,
     "txtFields1_1 txtFields1_8 txtFields1_9 txtFields1_10 txtFields1_11 txtFields1_5 cmdCopy txtFields1_13 txtFields1_14 "
     "txtFields1_15 txtFields1_16 txtFields1_6 txtFields1_12 txtFields1_17 txtFields1_18 txtFields1_4 chkFields_1 "
     "cmbDecimalPrice cmbDecimalExt txtFields1_3 cmdCancel cmdHelp"},
    {"new invoice (Invoice)", "Frame1",
     "txtCustomNomer cmdCustomer txtFields_9 txtFields_2 txtFields_34 txtFields_1 txtFields_3 Command1 txtFields_32 Command2 "
     "txtFields_33 Command3 txtFields_28 txtFields_27 txtFields_26 txtFields_25 txtFields_30 txtFields_5 txtFields_6 txtFields_7 "
     "txtFields_8 txtFields_31 txtFields_29 txtFields_22 cmbPaymentTerms cmbShipVia"},
    {"new estimate (Invoice)", "Frame1",
     "txtCustomNomer cmdCustomer txtFields_9 txtFields_1 txtFields_3 Command1 txtFields_28 txtFields_27 txtFields_26 txtFields_25 "
     "txtFields_30 cmbPaymentTerms"},
    {"new receipt (Receiver)", "Frame1",
     "txtVendorNomer cmdVendor txtCompanyName cmbPaymentTerms txtFields_9 txtFields_2 txtFields_5 txtFields_7 txtFields_1 "
     "txtFields_3 cmdCalendar3 txtFields_23 cmdCalendar23"},
    {"new work order (InvoiceO)", "Frame1",
     "cmbSalesPerson txtCustomNomer cmdCustomer cmbWarehouseD txtFields_1 txtFields_3 Command1 txtFields_9 txtProductNomer "
     "cmdProductM txtProductName txtQuantity txtPrice txtTotal txtSerial txtFields_25 txtFields_26 txtFields_27 txtFields_28 "
     "cmbCustomer"},
    {"new transfer (InvoiceO)", "Frame1",
     "txtFields_1 txtFields_3 Command1 txtFields_25 txtFields_26 txtFields_27 txtFields_28 cmbWarehouseD txtFields_9"},
};

} // namespace

// Tab, pressed through every window from its first control round to it again, goes through
// each frame, column of frames, field and stack of address lines whole before the next block,
// along the fields of a row left to right, and takes the blocks in the order they are read; the
// window's commands (OK, Cancel, Help) come after every box, and every control that takes the
// focus is reached once. It opens nothing and asks nothing. So in the item window of every type,
// whose frames the type places, and at every font, which moves the controls; the windows filled
// most in the order listed above.
TEST_P(WindowTexts, TabGoesDownEachBlockBeforeTheNextInEveryWindow)
{
    ASSERT_NO_FATAL_FAILURE(addItemOfEveryType());
    walkingTabs = true;
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        SCOPED_TRACE(QStringLiteral("Forms Font %1 pt").arg(size).toStdString());
        setFormsFont(size);
        windowsSeen = 0;
        tabFaults.clear();
        auditEveryWindow();
        auditItemOfEveryType();
        auditWindowsMetOnTheWay();
        EXPECT_GT(windowsSeen, 75);
        EXPECT_TRUE(tabFaults.isEmpty()) << tabFaults.size() << " faults:\n" << tabFaults.join('\n').toStdString();
        for (const ExpectedTabOrder& e : ExpectedTabOrders) {
            QStringList names;
            for (const QString& path : tabOrders.value(QString::fromLatin1(e.window)))
                if (!e.within || path.contains(QLatin1String(e.within) + QLatin1Char('/')))
                    names << path.section(QLatin1Char('/'), -1);
            EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(), e.order) << e.window;
        }
    }
}

namespace {

// The access keys of the main window's list menu: its title's and whether each item shown has one.
QStringList ListMenuKeys(frmMain* main)
{
    auto* menu = main->findChild<QMenu*>(QStringLiteral("mnuInvoice"));
    QStringList keys{QStringLiteral("title ") + QKeySequence::mnemonic(menu->title()).toString()};
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            keys << a->objectName() + (QKeySequence::mnemonic(a->text()).isEmpty() ? QStringLiteral(" without") : QStringLiteral(" with"));
    return keys;
}

} // namespace

// No two commands of a window share an access key: its menu titles, buttons and the captions of
// its boxes among them, and the items of each of its menus among them; so on every tab of the
// main window, and after each list is loaded again (as after a record is saved), where its menu
// keeps the keys it had. The File and New menus give every command one (Restore's "Database
// file" as Backup's, New's "Transfer"). Every command is reached by a key: every menu of every
// window's menu bar (the list menus and the report wizard's too) has its key, and every line
// command of every document window has a key of its own (Alt+I inserts a line in each).
TEST_P(WindowTexts, NoTwoCommandsOfAWindowShareAnAccessKey)
{
    setFormsFont(8.0f);
    checkingKeys = true;
    auditEveryWindow();
    frmMain* main = session->mainWindow();
    for (long tab = 1; tab <= 111; ++tab) {
        if (!IsListPaneTab(tab))
            continue;
        SCOPED_TRACE(QStringLiteral("tab %1").arg(tab).toStdString());
        main->ChangeTab(tab);
        settle();
        const QStringList keys = ListMenuKeys(main);
        ASSERT_NE(main->CurrentPane(), nullptr);
        main->CurrentPane()->cmdRefresh_Click();
        settle();
        EXPECT_EQ(ListMenuKeys(main), keys);
        audit(QStringLiteral("main window, tab %1 loaded again").arg(tab), main);
    }
    EXPECT_TRUE(keyClashes.isEmpty()) << keyClashes.size() << " keys shared:\n" << keyClashes.join('\n').toStdString();
    EXPECT_TRUE(keylessCommands.isEmpty()) << keylessCommands.size() << " commands without a key:\n"
                                           << keylessCommands.join('\n').toStdString();
    // The File and New menus give every command a key, their submenus' too.
    QStringList keyless;
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator()) {
                if (QKeySequence::mnemonic(a->text()).isEmpty())
                    keyless << menu->title() + QStringLiteral(" > ") + a->text();
                if (a->menu())
                    walk(a->menu());
            }
    };
    for (const char* name : {"mnuFile", "mnuNew"})
        walk(main->findChild<QMenu*>(QLatin1String(name)));
    EXPECT_EQ(keyless, QStringList());
}

namespace {

// The headings and values of grid's columns that its view cuts: each must show whole in the
// part of its column that the grid shows, not just fit its column.
QStringList CutInView(QTableView* grid)
{
    QHeaderView* header = grid->horizontalHeader();
    QStyle* style = grid->style();
    const int headingMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + (grid->showGrid() ? 1 : 0);
    QStringList cut;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int left = header->sectionViewportPosition(c);
        const int inView = std::min(left + header->sectionSize(c), header->viewport()->width()) - std::max(left, 0);
        auto check = [&](const QString& what, const QString& text, const QFont& font) {
            const int needed = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + (what.isEmpty() ? headingMargin : cellMargin);
            if (needed > inView)
                cut << QStringLiteral("\"%1\"%2 needs %3 px, %4 in view").arg(text, what).arg(needed).arg(inView);
        };
        check(QString(), grid->model()->headerData(c, Qt::Horizontal).toString(), header->font());
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex cell = grid->model()->index(r, c);
            const QRect place = grid->visualRect(cell);
            if (!cell.data().toString().isEmpty() && place.intersects(grid->viewport()->rect()))
                check(QStringLiteral(" (row %1)").arg(r), cell.data().toString(), grid->font());
        }
    }
    return cut;
}

// A drag of the right edge of column's heading by dx pixels, as the window system sends it.
void DragColumnEdge(QTableView* grid, int column, int dx)
{
    QHeaderView* header = grid->horizontalHeader();
    QWindow* window = grid->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    const QPoint from = header->viewport()->mapTo(grid->window(), QPoint(edge, header->height() / 2));
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(window, from + QPoint(dx * step / 4, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(dx, 0));
}

} // namespace

// The components grid of a group and of an assembly (and the frame a sales-tax group shows)
// holds its columns in view at every font: each heading and each value of its line reads whole
// in the part of its column the grid shows, the columns widened for them as the document line
// grids widen theirs. A column the user drags keeps the width dragged, also when the window is
// fitted again, and the grid does not grow for it.
TEST_P(WindowTexts, TheComponentsGridShowsItsHeadingsAndValuesWholeInViewAtEveryFont)
{
    ASSERT_NO_FATAL_FAILURE(addItemOfEveryType());
    const QVariantMap product{{QString::fromLatin1(Preset::DocumentKind), QStringLiteral("Product")}};
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        SCOPED_TRACE(QStringLiteral("Forms Font %1 pt").arg(size).toStdString());
        setFormsFont(size);
        for (long type : {7L, 11L, 12L}) {
            SCOPED_TRACE(type);
            bool seen = false;
            auditOpener(OpenerKind::Item, QStringLiteral("item of type %1").arg(type), 910 + type, product, [&](QWidget* w) {
                auto* grid = w->findChild<QTableView*>(QStringLiteral("DataGrid1"));
                ASSERT_NE(grid, nullptr);
                ASSERT_TRUE(grid->isVisible());
                seen = true;
                EXPECT_EQ(CutInView(grid), QStringList());
                if (type == 11)
                    return;
                ASSERT_EQ(grid->model()->rowCount(), 2) << "the widget's line and the new line";
                const int description = 4;
                ASSERT_EQ(grid->model()->headerData(description, Qt::Horizontal).toString(), QStringLiteral("Description"));
                const int designed = grid->columnWidth(description);
                const int gridWidth = grid->width();
                for (const int dx : {40, -60}) {
                    SCOPED_TRACE(dx);
                    const int dragged = grid->columnWidth(description) + dx;
                    DragColumnEdge(grid, description, dx);
                    settle();
                    EXPECT_EQ(grid->columnWidth(description), dragged);
                    FitTextsAgain(grid);
                    settle();
                    EXPECT_EQ(grid->columnWidth(description), dragged) << "the fitting undid the drag";
                    EXPECT_EQ(grid->width(), gridWidth) << "the grid grew for a drag";
                }
                EXPECT_EQ(grid->columnWidth(description), designed - 20);
            });
            EXPECT_TRUE(seen);
        }
    }
}

// Only the combos made for typed text take it: a name to look up or to add (payment terms, ship
// via, a location), a group or category, a sales person, a payment type, a zoom. Every other
// combo is a list of fixed choices (a template, a price method, a filter's operator, a standard
// comment, a status): keys typed into it choose among its entries, and nothing typed shows there.
TEST_P(WindowTexts, OnlyTheCombosMadeForTypedTextTakeIt)
{
    static const QSet<QString> madeForTyping = {
        "cmbPaymentTerms", "cmbShipVia", "cmbWarehouse", "cmbWarehouseD", "cmbGroup",
        "cmbKeyCode",      "cmbSalesPerson", "cmbPaymentType", "cboZoom",
    };
    setFormsFont(8.0f);
    auditEveryWindow();
    QStringList wrong;
    for (const QString& combo : std::as_const(typedCombos))
        if (!madeForTyping.contains(combo.section(QStringLiteral(": "), -1).section(QLatin1Char('/'), -1)))
            wrong << combo;
    wrong.sort();
    EXPECT_TRUE(typedCombos.contains(QStringLiteral("item (ProduDet): Frame4/cmbKeyCode"))) << "the walk saw no combo";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " combos of fixed choices take typed text:\n"
                                 << wrong.join('\n').toStdString();
}
