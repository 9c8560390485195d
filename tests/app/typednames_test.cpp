// A name typed into a document's box that its list lacks, then Tab, opens the list's editor (after
// the question, where one is asked) with the name selected and the cursor in it, keys alone: Enter
// keeps the name, what is typed replaces it. The first key typed used to go before the name
// ("XNetto 30"). So for an invoice's payment terms and shipping method, a receipt's payment terms,
// a new location and a work order's new assembly.
#include "programsession.h"

#include "core/ui/dlgyesno.h"
#include "masters/ui/lookupeditor.h"
#include "masters/ui/produdet.h"
#include "sales/ui/invoice.h"
#include "stock/ui/invoiceo.h"
#include "stock/ui/receiver.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace {

class TypedNames : public ProgramTest {
protected:
    // The editor as it comes up: the focus in its name box, all of name selected; then keys
    // typed into it.
    static void expectNameSelectedThenType(QWidget* editor, const char* box, const QString& name, const QString& keys)
    {
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(edit, nullptr) << "the focus is not in a box";
        EXPECT_EQ(edit->window(), editor);
        EXPECT_EQ(edit->objectName(), QLatin1String(box));
        EXPECT_EQ(edit->text(), name);
        EXPECT_EQ(edit->selectedText(), name) << "the name is not selected";
        ProgramSession::typeKeys(keys);
    }

    // Types name into the document window's box and leaves it by Tab; the editor of the list
    // that comes up gets keys in its box editorBox, then Enter.
    static void typeNameThenInEditor(QWidget* window, const char* box, const QString& name, const char* editorBox,
                                     const QString& keys)
    {
        ProgramSession::typeInto(ProgramSession::child<QWidget>(window, box), name);
        ProgramSession::whileModal<LookupEditor>([] { ProgramSession::pressKey(Qt::Key_Tab); }, [&](LookupEditor* e) {
            expectNameSelectedThenType(e, editorBox, name, keys);
            ProgramSession::pressKey(Qt::Key_Return);
        });
    }

    // As typeNameThenInEditor, the question "not in the list" answered by its detailed button.
    template <class Editor>
    static void typeNameAnswerThenInEditor(QWidget* window, const char* box, const QString& name,
                                           const std::function<void(Editor*)>& act)
    {
        ProgramSession::typeInto(ProgramSession::child<QWidget>(window, box), name);
        ProgramSession::whileModal<Editor>(
            [] {
                ProgramSession::whileModal<dlgYesNo>([] { ProgramSession::pressKey(Qt::Key_Tab); },
                                                     [](dlgYesNo* q) { ProgramSession::click(q->YesButton); });
            },
            act);
    }

    static void save(DocumentEditorBase* w)
    {
        ProgramSession::activate(w);
        ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); })) << TestPresenter().prompts().join(" / ").toStdString();
        w->close();
    }
};
STOCKLANE_BOTH_ENGINES(TypedNames);

TEST_P(TypedNames, TheEditorOfATypedNameOpensWithTheNameSelected)
{
    ProgramSession::whileModal<Invoice>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewInvoice")->trigger(); },
                                        [&](Invoice* w) {
                                            // Enter keeps the name; typing replaces it.
                                            typeNameThenInEditor(w, "cmbPaymentTerms", "Netto 30", "Text1_0", QString());
                                            typeNameThenInEditor(w, "cmbShipVia", "Spedition Maier", "Text1", "Bahn");
                                            typeNameAnswerThenInEditor<LookupEditor>(w, "cmbWarehouse", "Lager Ost", [](LookupEditor* e) {
                                                expectNameSelectedThenType(e, "Text1_0", "Lager Ost", "Lager West");
                                                ProgramSession::pressKey(Qt::Key_Return);
                                            });
                                            save(w);
                                        });
    EXPECT_EQ(session->rows("select i.Terms, s.ShippingMethod, w.FullName from Invoice i left join ShipMethod s on "
                            "s.PKey = i.ShipMethod left join Warehouse w on w.PKey = i.Warehouse"),
              "Netto 30,Bahn,Lager West");
    EXPECT_EQ(session->rows("select PaymentTerm from PaymentTerms where PaymentTerm like 'Netto%'"), "Netto 30");

    ProgramSession::whileModal<Receiver>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewReceiver")->trigger(); },
                                         [&](Receiver* w) {
                                             typeNameThenInEditor(w, "cmbPaymentTerms", "Netto 45", "Text1_0", "Netto 60");
                                             TestPresenter().answers = {Vb::Yes};
                                             w->close();
                                         });
    EXPECT_EQ(session->rows("select PaymentTerm from PaymentTerms where PaymentTerm like 'Netto%' order by PaymentTerm"),
              "Netto 30|Netto 60");

    ProgramSession::whileModal<InvoiceO>(
        [&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewWorkOrder")->trigger(); },
        [&](InvoiceO* w) {
            typeNameAnswerThenInEditor<ProduDet>(w, "txtProductNomer", "Desk", [](ProduDet* e) {
                expectNameSelectedThenType(e, "txtProductName", "Desk", "Pult");
                ProgramSession::click(ProgramSession::child<QWidget>(e, "cmdOK"));
            });
            EXPECT_EQ(ProgramSession::child<QLineEdit>(w, "txtProductNomer")->text(), "Pult");
            TestPresenter().answers = {Vb::Yes};
            w->close();
        });
    EXPECT_EQ(session->rows("select FullName, ProdType from Product where FullName in ('Desk', 'Pult')"), "Pult,12");
}

} // namespace
