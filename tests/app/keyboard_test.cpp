// The keyboard alone, as a person who never takes the mouse works:
// - in every document window, editor and the main window, each button's and menu title's Alt
//   key, pressed from a text box, a combo and a cell of the line grid, acts (its button is
//   pressed and takes the focus, its menu opens) and types nothing; a disabled button's key
//   types nothing either;
// - whatever is typed into a box of a stored document counts as a change before the box is
//   left, and Alt+S from that box saves it.
#include "programsession.h"

#include "core/base/presenter.h"
#include "core/ui/linegrid.h"
#include "core/ui/openers.h"
#include "masters/ui/company.h"
#include "masters/ui/custdet.h"
#include "masters/ui/lookupeditor.h"
#include "masters/ui/produdet.h"
#include "sales/lineoperations.h"
#include "sales/ui/invoice.h"
#include "stock/receiptlayout.h"
#include "stock/ui/invoiceo.h"
#include "stock/ui/receiver.h"
#include "stock/workorderlayout.h"
#include "support/celltyping.h"
#include "support/recordingpresenter.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Turns a caption into the bare key that its ampersand marks. QKeySequence::mnemonic gives Alt
// plus the letter, and key() drops the Alt, so "&Product" gives Qt::Key_P. A caption without a
// mnemonic gives 0, which KeyTargets takes as false and leaves out.
Qt::Key MnemonicKey(const QString& caption)
{
    const QKeySequence k = QKeySequence::mnemonic(caption);
    return k.isEmpty() ? Qt::Key(0) : k[0].key();
}

// What an Alt key should reach: a button, or a menu of the menu bar.
struct KeyTarget {
    QString name;
    Qt::Key key;
    // KeyTargets fills just one of button and menu. PressEveryKey tests menu first and takes
    // button as set when menu is null.
    QAbstractButton* button = nullptr;
    QMenu* menu = nullptr;
};

// Collects the targets that are visible now, menus first. findChildren also descends into child
// windows, so comparing window() keeps out the buttons and menu bars of another window that has
// this one as its parent.
QList<KeyTarget> KeyTargets(QWidget* window)
{
    QList<KeyTarget> out;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->window() == window && bar->isVisible())
            for (QAction* a : bar->actions())
                if (const Qt::Key key = MnemonicKey(a->text()); key && a->isVisible() && a->menu())
                    out.append({a->text(), key, nullptr, a->menu()});
    // Disabled buttons are kept in the list on purpose: PressEveryKey expects their keys to press
    // nothing and type nothing.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (const Qt::Key key = MnemonicKey(b->text()); key && b->window() == window && b->isVisible())
            out.append({b->objectName(), key, b, nullptr});
    return out;
}

// A control the keys are pressed from: focus() puts the focus in it, content() is what it shows.
struct Source {
    QString name;
    // Must leave the focus in the control, since PressEveryKey sends the key to whatever widget
    // has the focus afterwards.
    std::function<void()> focus;
    std::function<QString()> content;
};

// True for a control that stands by itself in this window, ready for use. The line edits inside a
// combo or a spin box are left out by their parent, and a cell editor by its grandparent, because
// its direct parent is the viewport of the item view.
template <class T>
bool OwnControl(const QWidget* window, const T* w)
{
    const QWidget* parent = w->parentWidget();
    return w->window() == window && w->isVisible() && w->isEnabled() && !qobject_cast<const QComboBox*>(parent)
           && !qobject_cast<const QAbstractSpinBox*>(parent) && !(parent && qobject_cast<const QAbstractItemView*>(parent->parentWidget()));
}

// Takes the first writable box in findChildren order, which need not be the Tab order. Having none
// is a failure that does not stop the test, so both functions check the captured pointer and then
// do nothing.
Source TextBoxOf(QWidget* window)
{
    QLineEdit* box = nullptr;
    for (QLineEdit* e : window->findChildren<QLineEdit*>())
        if (!box && OwnControl(window, e) && !e->isReadOnly())
            box = e;
    EXPECT_NE(box, nullptr) << window->objectName().toStdString() << " has no text box";
    return {box ? box->objectName() : QString(), [box] {
                if (box) {
                    box->setFocus(Qt::TabFocusReason);
                    // Focus that comes by Tab selects the whole text; end(false) drops the
                    // selection and puts the cursor last, so a stray letter would be added to the
                    // text instead of replacing it.
                    box->end(false);
                }
            },
            [box] { return box ? box->text() : QString(); }};
}

Source ComboOf(QWidget* window)
{
    QComboBox* combo = nullptr;
    for (QComboBox* c : window->findChildren<QComboBox*>())
        if (!combo && OwnControl(window, c))
            combo = c;
    EXPECT_NE(combo, nullptr) << window->objectName().toStdString() << " has no combo";
    return {combo ? combo->objectName() : QString(), [combo] {
                if (combo)
                    combo->setFocus(Qt::TabFocusReason);
            },
            [combo] { return combo ? QString::number(combo->currentIndex()) + ":" + combo->currentText() : QString(); }};
}

// The editor of a line grid's cell, with "7" typed into it.
Source CellOf(LineGrid* grid, int column)
{
    // Works on row 0. The focus function changes the cell, so a document window given this source
    // is left with an edit in it.
    return {QStringLiteral("cell editor"),
            [grid, column] {
                if (QLineEdit* editor = OpenCellEditor(grid, 0, column)) {
                    // Selecting first makes the 7 replace what is there. The source is focused
                    // once for each target, and without this the cell would grow to "77", "777"
                    // and so on.
                    editor->selectAll();
                    QTest::keyClicks(editor, "7");
                }
            },
            [grid, column] {
                // While the editor is open its text is read. Once the key has moved the focus to a
                // button the editor may be closed, and then the model is read, which must hold the
                // same "7". Either way a lost or lengthened entry differs from the text noted
                // before the key.
                for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
                    if (e->isVisible())
                        return e->text();
                return grid->model()->index(0, column).data().toString();
            }};
}

// A list grid: its current cell.
Source ListOf(QTableView* list)
{
    return {QStringLiteral("list"), [list] { list->setFocus(Qt::TabFocusReason); },
            [list] {
                // A letter typed into an item view searches for a matching cell, so a key that was
                // typed rather than acted on can show as a moved current cell, for example "0,1"
                // turning into "3,1".
                const QModelIndex at = list->currentIndex();
                return QString::number(at.row()) + "," + QString::number(at.column());
            }};
}

// Each target's Alt key from each source. A button's click is held back (the key is to reach
// it, not to run its command): pressed down it shows that its click is under way.
void PressEveryKey(QWidget* window, const QList<Source>& sources)
{
    // The targets are listed once, before any key is pressed. An empty list is fatal, as the loops
    // below would otherwise pass without testing anything.
    const QList<KeyTarget> targets = KeyTargets(window);
    ASSERT_FALSE(targets.isEmpty()) << window->objectName().toStdString();
    for (const Source& source : sources)
        for (const KeyTarget& t : targets) {
            const std::string where = window->objectName().toStdString() + ": Alt+"
                                      + QKeySequence(t.key).toString().toStdString() + " (" + t.name.toStdString()
                                      + ") from " + source.name.toStdString();
            // The key before this one moved the focus to a button or opened a menu, so the window
            // is activated and the source focused anew for every target, in that order.
            ProgramSession::activate(window);
            source.focus();
            QWidget* from = QApplication::focusWidget();
            ASSERT_NE(from, nullptr) << where;
            // Read after focus(), because the focus function of a cell source itself types into
            // the cell.
            const QString before = source.content();
            if (t.menu) {
                QTest::keyClick(from, t.key, Qt::AltModifier);
                EXPECT_TRUE(ProgramSession::waitUntil([&] { return QApplication::activePopupWidget() == t.menu; }, 1000))
                    << where << ": its menu did not open";
                // Closes whatever popup is open, even a wrong one, since an open popup would take
                // the next key. The events are then processed so that it is gone before the next
                // target.
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                QApplication::processEvents();
            } else {
                QAbstractButton* b = t.button;
                // The state is noted before the key, because the click can change it.
                const bool enabled = b->isEnabled();
                const bool checked = b->isChecked();
                // In an exclusive group the click checks the pressed button and unchecks another
                // one. That other button is remembered, as it is the one to check again
                // afterwards.
                QAbstractButton* checkedInGroup = b->group() ? b->group()->checkedButton() : nullptr;
                {
                    // With its signals blocked the button still goes down and up but its clicked()
                    // reaches no slot. The group sends signals of its own for a click and needs
                    // its own blocker; a button without a group passes null, which QSignalBlocker
                    // accepts.
                    const QSignalBlocker held(b);
                    const QSignalBlocker heldGroup(b->group());
                    QTest::keyClick(from, t.key, Qt::AltModifier);
                    // Read straight after the key, while the animated click still holds the button
                    // down; a timer lets it up a moment later.
                    EXPECT_EQ(b->isDown(), enabled) << where << (enabled ? ": its button was not pressed" : ": a disabled button was pressed");
                    // A button that Tab does not reach is not expected to take the focus.
                    if (enabled && (b->focusPolicy() & Qt::TabFocus))
                        EXPECT_EQ(QApplication::focusWidget(), b) << where << ": the focus stayed in "
                                                                  << from->objectName().toStdString();
                    // Waits for the button to come up while the signals are still blocked. Leaving
                    // this block earlier would let the click finish with the signals on again and
                    // run the command, for example closing the window under test.
                    ProgramSession::waitUntil([b] { return !b->isDown(); }, 1000);
                    // Puts the check state back, still without signals. In an exclusive group the
                    // checked button cannot be unchecked directly, so the one checked before is
                    // checked again and that unchecks the pressed one.
                    if (checkedInGroup)
                        checkedInGroup->setChecked(true);
                    else
                        b->setChecked(checked);
                }
            }
            EXPECT_EQ(source.content(), before) << where << ": it typed into the " << source.name.toStdString();
        }
}

// Closes a document window unsaved.
void CloseUnsaved(DocumentEditorBase* w)
{
    // A changed document asks before it closes, so the answer has to be queued before close().
    // Clearing afterwards drops the recorded prompts and any answer not used, which a later prompt
    // would otherwise take.
    if (w->isDirty())
        TestPresenter().answers << Vb::Yes;
    w->close();
    TestPresenter().clear();
}

class Keyboard : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it is
        // checked here before the items are added.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The document tests type WIDGET-A into a line, KIT as the assembly of a work order and
        // Back as the destination of a transfer, so these names must stay as they are.
        addItem("WIDGET-A", "Widget A", 12, 5, 2);
        addItem("KIT", "Kit", 30, 15, 12);
        addLocation("Back");
        TestPresenter().clear();
    }

    // The document window of kind opened (key -1: a new one) and act run on it while it is up.
    template <class T>
    void withDocument(OpenerKind kind, long key, const std::function<void(T*)>& act)
    {
        // The third value marks a new document: key -1 gives true, a stored key such as 12 gives
        // false.
        ProgramSession::whileModal<T>([&] { OpenWindow(OpenRequest{kind, key, key < 0, {}}); },
                                      [&](T* w) {
                                          act(w);
                                          // act may have closed the window itself. When an ASSERT
                                          // fails inside act it returns only from act, so the
                                          // window is still closed here and the modal call can
                                          // end.
                                          if (w->isVisible())
                                              CloseUnsaved(w);
                                      });
    }

    // Every box of the header, comments and totals panels that takes typing (a date box's keys
    // open its calendar): "7" typed at its end counts as a change at once, the Alt+S typed next
    // saves (and types nothing).
    static void typeIntoEveryBoxAndSave(DocumentEditorBase* w, const QStringList& dateBoxes)
    {
        // The list is made before anything is typed, by name prefix, and holds line edits and
        // plain text edits that are visible, enabled and writable.
        QList<QWidget*> boxes;
        for (QWidget* box : w->findChildren<QWidget*>()) {
            auto* line = qobject_cast<QLineEdit*>(box);
            auto* plain = qobject_cast<QPlainTextEdit*>(box);
            if (box->objectName().startsWith(QLatin1String("txtFields_")) && !dateBoxes.contains(box->objectName())
                && box->isVisible() && box->isEnabled()
                && ((line && !line->isReadOnly()) || (plain && !plain->isReadOnly())))
                boxes << box;
        }
        // Keeps the test from passing on an empty or nearly empty list, should the boxes be
        // renamed or hidden.
        ASSERT_GT(boxes.size(), 3);
        for (QWidget* box : boxes) {
            const std::string name = w->objectName().toStdString() + " " + box->objectName().toStdString();
            // Each box must start from a saved document, otherwise the change left by the box
            // before it would satisfy the dirty check below. Hence this one is fatal.
            ASSERT_FALSE(w->isDirty()) << name;
            ProgramSession::click(box);
            // End alone stops at the end of the line in a plain text edit; Ctrl+End reaches the
            // end of the whole text, so the 7 is the last character in either kind of box.
            ProgramSession::pressKey(Qt::Key_End, qobject_cast<QPlainTextEdit*>(box) ? Qt::ControlModifier : Qt::NoModifier);
            ProgramSession::typeKeys("7");
            EXPECT_TRUE(w->isDirty()) << name << ": what was typed counts as no change";
            ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
            const QString shown = RowText(box);
            // Only the last character is checked: "REF1" becomes "REF17", and a shortcut taken as
            // text would make it "REF17s".
            EXPECT_FALSE(shown.endsWith(QLatin1Char('s'))) << name << ": Alt+S typed into it: " << shown.toStdString();
            EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); }, 3000)) << name << ": Alt+S did not save";
            TestPresenter().clear(); // a work order's save asks about the composition
        }
    }

    static QString RowText(const QWidget* box)
    {
        if (auto* line = qobject_cast<const QLineEdit*>(box))
            return line->text();
        // Anything that is not a line edit must be a plain text edit, as the cast is not checked;
        // the caller collects only these two kinds.
        return qobject_cast<const QPlainTextEdit*>(box)->toPlainText();
    }
};
STOCKLANE_BOTH_ENGINES(Keyboard);

TEST_P(Keyboard, EveryAltKeyOfTheSalesWindowsActsAndTypesNothing)
{
    for (OpenerKind kind : {OpenerKind::Invoice, OpenerKind::SaleReceipt, OpenerKind::SalesOrder, OpenerKind::Estimate})
        withDocument<Invoice>(kind, -1, [](Invoice* w) {
            // The cell source types into the first line, so the new document may have changes when
            // this returns; withDocument then closes it unsaved.
            PressEveryKey(w, {TextBoxOf(w), ComboOf(w), CellOf(w->grdDataGrid(), SalesLineColumns().description)});
        });
}

TEST_P(Keyboard, EveryAltKeyOfTheStockWindowsActsAndTypesNothing)
{
    withDocument<Receiver>(OpenerKind::Receiver, -1, [](Receiver* w) {
        PressEveryKey(w, {TextBoxOf(w), ComboOf(w), CellOf(w->grdDataGrid(), ReceiptColumn::Description)});
    });
    // Work orders and transfers open in the same window class and share one column layout, so one
    // body serves both.
    for (OpenerKind kind : {OpenerKind::WorkOrder, OpenerKind::Transfer})
        withDocument<InvoiceO>(kind, -1, [](InvoiceO* w) {
            PressEveryKey(w, {TextBoxOf(w), ComboOf(w), CellOf(w->grdDataGrid(), WorkOrderColumn::Description)});
        });
}

TEST_P(Keyboard, EveryAltKeyOfTheEditorsAndTheMainWindowActsAndTypesNothing)
{
    ProgramSession::whileModal<ProduDet>([] { OpenWindow(OpenRequest{OpenerKind::Item, -1, true, {}}); },
                                         [](ProduDet* w) {
                                             // These sources only set the focus and type nothing,
                                             // so the editor is closed directly, with no answer
                                             // queued for a prompt.
                                             PressEveryKey(w, {TextBoxOf(w), ComboOf(w)});
                                             w->close();
                                         });
    for (OpenerKind kind : {OpenerKind::Customer, OpenerKind::Vendor})
        ProgramSession::whileModal<CustDet>([kind] { OpenWindow(OpenRequest{kind, -1, true, {}}); },
                                            [](CustDet* w) {
                                                PressEveryKey(w, {TextBoxOf(w), ComboOf(w)});
                                                w->close();
                                            });
    ProgramSession::whileModal<LookupEditor>([] { OpenWindow(OpenRequest{OpenerKind::PaymentTerms, -1, true, {}}); },
                                             [](LookupEditor* w) {
                                                 PressEveryKey(w, {TextBoxOf(w)});
                                                 w->close();
                                             });
    ProgramSession::whileModal<Company>([] { OpenWindow(OpenRequest{OpenerKind::Company, -1, false, {}}); },
                                        [](Company* w) {
                                            PressEveryKey(w, {TextBoxOf(w), ComboOf(w)});
                                            w->close();
                                        });
    frmMain* main = session->mainWindow();
    ProgramSession::activate(main);
    // More than one table can bear this name in the main window, so the visible one is picked
    // instead of the first found.
    QTableView* list = nullptr;
    for (QTableView* t : main->findChildren<QTableView*>("DataGrid1"))
        if (t->isVisible())
            list = t;
    ASSERT_NE(list, nullptr);
    PressEveryKey(main, {ListOf(list)});
}

// Items, F2, a new item typed and stored with Alt+O: the list is loaded again and its menu keeps
// its key, Alt+P opens it. Alt+L opens the Lists menu and leaves the list shown, whichever list
// is shown (Locations among them, the side button of the same letter).
TEST_P(Keyboard, TheListMenuKeepsItsKeyAfterASaveAndAltLOpensTheListsMenu)
{
    frmMain* main = session->mainWindow();
    ProgramSession::activate(main);
    // Looked up again at every call, because the visible grid changes with the list shown.
    auto listGrid = [main] {
        QTableView* list = nullptr;
        for (QTableView* t : main->findChildren<QTableView*>("DataGrid1"))
            if (t->isVisible())
                list = t;
        return list;
    };
    // Waits up to a second for the named menu, then closes any popup, also a wrong one, so that
    // the next key reaches the window. The title is compared too, since the same menu object must
    // still bear the caption that goes with the list.
    auto menuOpens = [main](const char* name, const QString& title) {
        auto* menu = ProgramSession::child<QMenu>(main, name);
        const bool opened = ProgramSession::waitUntil([menu] { return QApplication::activePopupWidget() == menu; }, 1000);
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QApplication::processEvents();
        return opened && menu->title() == title;
    };

    ProgramSession::pressKey(Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(ProgramSession::waitUntil([main] { return main->PrevTabNumber == 10; }));
    ProgramSession::click(listGrid());
    ProgramSession::whileModal<ProduDet>([] { ProgramSession::pressKey(Qt::Key_F2); },
                                         [](ProduDet* w) {
                                             // Typed without clicking into a box first, so the
                                             // name must have the focus as the window opens; the
                                             // query below finds the item by ProductName.
                                             ProgramSession::typeKeys("KABEL");
                                             ProgramSession::pressKey(Qt::Key_O, Qt::AltModifier);
                                             EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isVisible(); })) << "Alt+O stored nothing";
                                         });
    EXPECT_EQ(session->rows("select ProductName from Product where ProductName = 'KABEL'"), "KABEL");
    ProgramSession::activate(main);
    ProgramSession::click(listGrid());
    ProgramSession::pressKey(Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(menuOpens("mnuInvoice", QStringLiteral("&Product"))) << "Alt+P after the save";

    for (const long tab : {10L, 1L, 2L, 6L}) {
        main->ShowTab(tab);
        ProgramSession::activate(main);
        ProgramSession::click(listGrid());
        ProgramSession::pressKey(Qt::Key_L, Qt::AltModifier);
        EXPECT_TRUE(menuOpens("mnuLists", QStringLiteral("&Lists"))) << "tab " << tab;
        // Without this check a key that opened the menu and also switched the list would pass.
        EXPECT_EQ(main->PrevTabNumber, tab);
    }
}

// "Our Company" from the menu opens with the focus in the name box: the name typed at once, spaces
// and all, goes there (a space on a focused Cancel would close the window) and Alt+S stores it.
TEST_P(Keyboard, OurCompanyTakesTheNameTypedAtOnceAndAltSStoresIt)
{
    frmMain* main = session->mainWindow();
    ProgramSession::activate(main);
    auto* menu = main->findChild<QAction*>("mnuOurCompany");
    ASSERT_NE(menu, nullptr);
    ProgramSession::whileModal<Company>([menu] { menu->trigger(); },
                                        [](Company* w) {
                                            EXPECT_EQ(ProgramSession::focused(), ProgramSession::child<QLineEdit>(w, "txtFields1_1"));
                                            // Selects any name already stored, so that the typed
                                            // one replaces it instead of being added to it.
                                            ProgramSession::pressKey(Qt::Key_A, Qt::ControlModifier);
                                            ProgramSession::typeKeys("Firma Test");
                                            ASSERT_TRUE(w->isVisible()) << "the typing closed the window";
                                            ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
                                            EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isVisible(); }));
                                        });
    EXPECT_EQ(session->rows("select CompanyName from Company"), "Firma Test");
}

// Typed into a stored invoice's Reference box, REF1 enables Save at once and Alt+S stores it.
TEST_P(Keyboard, ABoxOfAStoredInvoiceTypedIntoIsSavedByAltS)
{
    withDocument<Invoice>(OpenerKind::Invoice, -1, [](Invoice* w) {
        // This box is stored as Salesperson and txtFields_9 below as Notes, as the query at the
        // end shows.
        ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtFields_2"), "Ann");
        ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
        // The save has to be done before this returns, since withDocument closes the window
        // unsaved.
        EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); }));
    });
    // Expects a single invoice. No row, or several joined as "1|2", do not convert to a number and
    // give 0, which the next check stops.
    const long key = session->rows("select InvKey from Invoice").toLong();
    ASSERT_GT(key, 0);
    withDocument<Invoice>(OpenerKind::Invoice, key, [](Invoice* w) {
        ProgramSession::click(ProgramSession::child<QLineEdit>(w, "txtFields_9"));
        ProgramSession::typeKeys("REF1");
        EXPECT_TRUE(w->isDirty());
        ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); }));
        EXPECT_EQ(ProgramSession::child<QLineEdit>(w, "txtFields_9")->text(), "REF1");
    });
    // Ann must still be there: saving the reference in the second opening may not lose what the
    // first one stored.
    EXPECT_EQ(session->rows("select Notes, Salesperson from Invoice"), "REF1,Ann");
}

// Every box of a stored invoice, receipt, work order and transfer: a change as typed, saved by
// Alt+S; a cell and the group combo likewise.
TEST_P(Keyboard, EveryBoxOfAStoredDocumentCountsAsAChangeAndSaves)
{
    struct Kind {
        OpenerKind opener;
        // Holds the table with its condition, since it is put straight after "from": a work
        // order's key comes from "select max(InvKey) from Invoice where TxnType = 2". Invoices,
        // work orders and transfers share the table Invoice and differ by TxnType.
        const char* table;
        const char* key;
        int item;
        int description;
        QStringList dateBoxes;
    };
    const Kind kinds[] = {
        {OpenerKind::Invoice, "Invoice where TxnType = 0", "InvKey", SalesLineColumns().item, SalesLineColumns().description, {}},
        {OpenerKind::Receiver, "Receiver", "ReceiverKey", ReceiptColumn::ProductCode, ReceiptColumn::Description,
         {"txtFields_3", "txtFields_23"}},
        {OpenerKind::WorkOrder, "Invoice where TxnType = 2", "InvKey", WorkOrderColumn::ProductCode, WorkOrderColumn::Description,
         {"txtFields_3"}},
        {OpenerKind::Transfer, "Invoice where TxnType = 3", "InvKey", WorkOrderColumn::ProductCode, WorkOrderColumn::Description,
         {"txtFields_3"}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.table);
        // A new document with one line, saved by its Alt key.
        auto firstSave = [&k](DocumentEditorBase* w) {
            // One function serves all the windows: findChild gives null where the control does not
            // exist, and a hidden one is passed over. Tab leaves the box, so its value is entered
            // before the line is typed.
            if (auto* destination = w->findChild<QComboBox*>("cmbWarehouseD"); destination && destination->isVisible()) {
                ProgramSession::typeInto(destination, "Back");
                ProgramSession::pressKey(Qt::Key_Tab);
            }
            if (auto* assembly = w->findChild<QLineEdit*>("txtProductNomer"); assembly && assembly->isVisible()) {
                ProgramSession::typeInto(assembly, "KIT");
                ProgramSession::pressKey(Qt::Key_Tab);
            }
            ASSERT_TRUE(TypeInCell(w->grdDataGrid(), 0, k.item, "WIDGET-A"));
            // Drops the prompts raised while typing, so the message below lists only those of the
            // save.
            TestPresenter().clear();
            ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
            EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); })) << TestPresenter().prompts().join(" / ").toStdString();
        };
        if (k.opener == OpenerKind::Receiver)
            withDocument<Receiver>(k.opener, -1, firstSave);
        else if (k.opener == OpenerKind::Invoice)
            withDocument<Invoice>(k.opener, -1, firstSave);
        else
            withDocument<InvoiceO>(k.opener, -1, firstSave);
        // The highest key is that of the document just saved. If nothing was stored the result
        // converts to 0 and the next check stops the test.
        const long key = session->rows(QStringLiteral("select max(%1) from %2").arg(k.key, k.table)).toLong();
        ASSERT_GT(key, 0);
        TestPresenter().clear();

        // Runs on the document opened again by its key. The boxes, the group and the cell are each
        // saved before the next is edited, so every step starts from an unchanged document.
        auto everyEdit = [&](DocumentEditorBase* w) {
            typeIntoEveryBoxAndSave(w, k.dateBoxes);
            auto* group = ProgramSession::child<QComboBox>(w, "cmbGroup");
            ProgramSession::typeInto(group, "G7");
            EXPECT_TRUE(w->isDirty()) << "the group combo";
            ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
            EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); })) << "the group combo";
            ASSERT_NE(OpenCellEditor(w->grdDataGrid(), 0, k.description), nullptr);
            ProgramSession::pressKey(Qt::Key_A, Qt::ControlModifier);
            ProgramSession::typeKeys("Cell7");
            // Pressed while the cell editor is still open: the save has to take the text from the
            // editor first, which the model check below confirms.
            ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
            EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); })) << "the line's description";
            EXPECT_EQ(w->grdDataGrid()->model()->index(0, k.description).data().toString(), "Cell7");
        };
        if (k.opener == OpenerKind::Receiver)
            withDocument<Receiver>(k.opener, key, everyEdit);
        else if (k.opener == OpenerKind::Invoice)
            withDocument<Invoice>(k.opener, key, everyEdit);
        else
            withDocument<InvoiceO>(k.opener, key, everyEdit);
    }
    // Three rows of Invoice (invoice, work order, transfer) give "G7|G7|G7", and the one Receiver
    // row adds the fourth G7.
    EXPECT_EQ(session->rows("select KeyCode from Invoice order by InvKey") + "|" + session->rows("select KeyCode from Receiver"),
              "G7|G7|G7|G7");
}

// Every box of a stored item, customer and vendor: what is typed enables OK before the box is
// left (each box in a fresh opening, so that an earlier box's change cannot stand in for it).
TEST_P(Keyboard, EveryBoxOfAStoredItemCustomerAndVendorCountsAsAChange)
{
    // One customer and one vendor are expected: the key queries below have no condition, and more
    // than one row would not convert to a number.
    run("insert into Customer (CustomNomer, FullName, CompanyName, Sublevel) values ('BAKER', 'BAKER', 'Baker', 0)");
    run("insert into Vendor (VendorNomer, FullName, CompanyName, Sublevel) values ('MILL', 'MILL', 'Mill', 0)");
    struct Kind {
        OpenerKind opener;
        QString keyQuery;
    };
    const Kind kinds[] = {{OpenerKind::Item, "select ProductKey from Product where ProductCode = 'WIDGET-A'"},
                          {OpenerKind::Customer, "select CustomerKey from Customer"},
                          {OpenerKind::Vendor, "select VendorKey from Vendor"}};
    for (const Kind& k : kinds) {
        const long key = session->rows(k.keyQuery).toLong();
        ASSERT_GT(key, 0);
        // Run anew for each opening, because the widgets belong to that window. The position in
        // the list stands for the same box each time, as long as the window builds its controls in
        // the same order.
        auto boxesOf = [](QWidget* w) {
            QList<QWidget*> out;
            for (QWidget* box : w->findChildren<QWidget*>()) {
                auto* line = qobject_cast<QLineEdit*>(box);
                auto* plain = qobject_cast<QPlainTextEdit*>(box);
                if ((line && OwnControl(w, line) && !line->isReadOnly()) || (plain && OwnControl(w, plain) && !plain->isReadOnly()))
                    out << box;
            }
            return out;
        };
        // Tests the one box at index and reports through count how many there are, so the caller
        // learns from the first opening how often to open the window.
        auto editBox = [&](QDialog* w, int index, int* count) {
            const QList<QWidget*> boxes = boxesOf(w);
            *count = boxes.size();
            auto* ok = ProgramSession::child<QPushButton>(w, "cmdOK");
            if (index < boxes.size() && ok) {
                const std::string name = w->objectName().toStdString() + " " + boxes[index]->objectName().toStdString();
                // OK must be disabled at first, or its being enabled after the typing would prove
                // nothing.
                EXPECT_FALSE(ok->isEnabled()) << name << ": changed as it opened";
                ProgramSession::click(boxes[index]);
                ProgramSession::pressKey(Qt::Key_End, qobject_cast<QPlainTextEdit*>(boxes[index]) ? Qt::ControlModifier : Qt::NoModifier);
                ProgramSession::typeKeys("7");
                EXPECT_TRUE(ok->isEnabled()) << name << ": what was typed counts as no change";
            }
            // Queued before Cancel is clicked, as the prompt comes during that click. If no prompt
            // came, the clear below removes the unused answer.
            TestPresenter().answers << Vb::Yes; // close without saving
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdCancel"));
            TestPresenter().clear();
        };
        // Starts at 1 so that the window is opened once; editBox then sets the real number. With 8
        // boxes the loop runs for i from 0 to 7, eight openings in all.
        int count = 1;
        for (int i = 0; i < count; ++i) {
            if (k.opener == OpenerKind::Item)
                ProgramSession::whileModal<ProduDet>([&] { OpenWindow(OpenRequest{k.opener, key, false, {}}); },
                                                     [&](ProduDet* w) { editBox(w, i, &count); });
            else
                ProgramSession::whileModal<CustDet>([&] { OpenWindow(OpenRequest{k.opener, key, false, {}}); },
                                                    [&](CustDet* w) { editBox(w, i, &count); });
            // A fatal failure inside a helper returns only from that helper, so the loop has to be
            // left here.
            if (HasFatalFailure())
                return;
        }
        // Catches a search that finds too few boxes; with none at all the loop ends after one
        // opening without having typed anything.
        EXPECT_GT(count, 5);
    }
}

} // namespace
