// Loading the work-order and transfer window on both engines: new documents of each kind, stored
// ones (a work order opened with pbManufacture False, a transfer), a Null number, missing
// templates, keys naming no row, the screen template applied, re-activation, the resize rules
// and the opening through the registry with the user's rights.
#include "invoiceofixture.h"

#include "core/base/twips.h"
#include "core/defaulttemplates.h"
#include "core/ui/openers.h"
#include "core/ui/statusline.h"
#include "lists/ui/find.h"
#include "support/whenmodal.h"

#include <QDate>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// Each case opens an InvoiceO through the inherited load or openShown, then reads the result back
// from its controls, its header values and its line recordset rsD. The cases build on the
// fixture's stored rows, such as invoices 29 to 31 and templates 20 to 22. A template text has to
// be written before the window that should pick it up is loaded. Openers, the default template
// source and the recorded prompts are shared by the whole process, so a case that changes one must
// put it back or clear it.
class InvoiceOLoadTest : public InvoiceOWindowTest {
protected:
    void TearDown() override
    {
        // Registered openers outlive the test that set them, so both kinds go back to an empty
        // function here, whether or not the case registered one.
        SetOpener(OpenerKind::WorkOrder, {});
        SetOpener(OpenerKind::Transfer, {});
        InvoiceOWindowTest::TearDown();
    }
    // Rewrites the screen text of an existing Template row; a key naming no row changes nothing.
    // The key is cast because QVariant has no constructor taking a long.
    void setTemplate(long key, const QString& text)
    {
        exec("update Template set TemplateScreen = ? where PKey = ?", {text, qlonglong(key)});
    }
};

namespace C = WorkOrderColumn;

TEST_P(InvoiceOLoadTest, NewDocumentOfEachKind)
{
    // The txnType chooses the branch taken further down: 2 expects the assembly boxes, 3 the
    // transfer's rearranged labels.
    struct Case {
        const char* regim;
        const char* number;
        const char* caption;
        const char* firstTemplate;
        int txnType;
    } cases[] = {
        {"WorkOrder", "000006wo", "Work Order", "WO A", 2},
        {"Transfer", "000003tr", "Transfer Order", "TR A", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regim);
        std::unique_ptr<InvoiceO> w;
        // A fatal assertion inside a helper returns from the helper only. The wrapper ends this
        // test too, before the window is used.
        ASSERT_NO_FATAL_FAILURE(openShown(w, c.regim));
        EXPECT_EQ(boxText(*w, 1), c.number);
        // Until the first save pbInvNomer holds this fixed text, while the number box already
        // shows the next number; the two must not be taken for each other.
        EXPECT_EQ(w->pbInvNomer, "novayanakladnaya");
        EXPECT_EQ(w->headerValue("Date").toDate(), QDate::currentDate());
        EXPECT_EQ(w->cmbWarehouse()->currentText(), "_Own");
        EXPECT_EQ(ToLong(w->headerValue("Warehouse")), 1);
        EXPECT_EQ(w->cmbWarehouseD()->currentIndex(), -1) << "no Product Location or destination";
        EXPECT_EQ(w->cmbStatus()->currentText(), "Approved");
        EXPECT_EQ(w->cmbTemplate()->currentText(), c.firstTemplate);
        // A new document starts with one line. Its three text fields read as a single space each,
        // not as empty, and it already carries the document's number, giving " , , ,000006wo" for
        // the work order.
        EXPECT_EQ(w->rsD()->recordCount(), 1);
        EXPECT_EQ(Lines(w->rsD(), {"ProductCode", "Description", "Taxable", "InvNomer"}),
                  QString(" , , ,") + c.number);
        // The defaults filled in during the load must not count as the user's changes.
        EXPECT_FALSE(w->isDirty());
        EXPECT_TRUE(child<QPushButton>(*w, "cmdPrint")->isEnabled());
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(w->lblLabels(51)->text(), c.caption);
        EXPECT_EQ(w->lblLabels(13)->text(), "Total");
        EXPECT_EQ(ToLong(w->headerValue("TxnType")), c.txnType);
        EXPECT_EQ(w->pbManufacture, c.txnType == 2);
        const bool transfer = c.txnType == 3;
        EXPECT_EQ(shown(*w, "txtProductNomer"), !transfer);
        EXPECT_EQ(shown(*w, "cmdProductM"), !transfer);
        if (transfer) {
            // On a transfer the destination label takes the place of label 55 and the other
            // controls stack below. QRect's bottom() is the last row inside the rectangle, so
            // bottom() + 1 is the first free row under it.
            EXPECT_EQ(w->lblLabels(2)->geometry().topLeft(), w->lblLabels(55)->geometry().topLeft());
            EXPECT_EQ(w->cmbWarehouseD()->y(), w->lblLabels(2)->geometry().bottom() + 1);
            EXPECT_EQ(w->lblLabels(26)->y(), w->lblLabels(51)->geometry().bottom() + 1);
            EXPECT_EQ(w->lblLabels(26)->x(), w->lblLabels(51)->x());
            EXPECT_LT(w->txtFields(28)->geometry().bottom(), w->findChild<QWidget*>("Frame1")->height());
            EXPECT_EQ(w->lblLabels(25)->text(), "Source Location");
            EXPECT_EQ(w->lblLabels(2)->text(), "Destination Location");
            EXPECT_EQ(w->helpContext(), 1024);
        } else {
            // Out of view means placed at or past the frame's height here, so the position is
            // compared and not the visibility flag.
            EXPECT_GE(w->lblLabels(26)->y(), w->findChild<QWidget*>("Frame1")->height()) << "ship-to out of view";
            EXPECT_EQ(w->helpContext(), 1100);
        }
        w->close();
    }
}

TEST_P(InvoiceOLoadTest, StoredDocuments)
{
    // A work order opened from the list with pbManufacture False still loads as a work order.
    auto w = load("WorkOrder", "30", false);
    ASSERT_FALSE(w->loadFailed());
    EXPECT_TRUE(w->pbManufacture);
    EXPECT_EQ(w->pbInvNomer, "000005wo");
    // The assembly boxes come from the produced row that the invoice's OrdKey names. Its 3 pieces
    // at 2.50 give the total of 7.50.
    EXPECT_EQ(w->AssemblyKey, 1);
    EXPECT_EQ(w->assemblyBox("txtProductNomer")->text(), "Widget");
    EXPECT_EQ(w->assemblyBox("txtProductName")->text(), "Built");
    EXPECT_EQ(w->assemblyBox("txtQuantity")->text(), "3");
    EXPECT_EQ(w->assemblyBox("txtPrice")->text(), "2.50");
    EXPECT_EQ(w->assemblyBox("txtTotal")->text(), "7.50");
    EXPECT_EQ(w->assemblyBox("txtSerial")->text(), "S-9");
    EXPECT_EQ(w->cmbWarehouseD()->currentText(), "Back");
    EXPECT_EQ(w->ProductLocationKey, 2);
    EXPECT_EQ(w->pbCustomer, 1);
    // Lines joins fields with commas and rows with bars. The two extensions, 8 and 12, add up to
    // the 20.00 expected in box 13.
    EXPECT_EQ(Lines(w->rsD(), {"ProductCode", "Extention", "Location"}), "Widget,8,_Own|Gadget,12,Back");
    EXPECT_EQ(boxText(*w, 13), "20.00");
    EXPECT_FALSE(w->isDirty()) << "the load ends unchanged";

    auto t = load("Transfer", "31");
    ASSERT_FALSE(t->loadFailed());
    EXPECT_FALSE(t->pbManufacture);
    // A transfer's destination is read from its incoming ReceiverDetail rows, not from a produced
    // row; GapsAndBadKeys deletes those rows and the destination goes blank.
    EXPECT_EQ(t->cmbWarehouseD()->currentText(), "Back");
    EXPECT_EQ(t->ProductLocationKey, 2);
    EXPECT_EQ(t->assemblyBox("txtProductNomer")->text(), "");
    EXPECT_EQ(t->rsD()->recordCount(), 1);
}

// A Null number, a produced row or incoming rows that are missing, and keys naming no row.
TEST_P(InvoiceOLoadTest, GapsAndBadKeys)
{
    auto nullNumber = load("WorkOrder", "29");
    ASSERT_FALSE(nullNumber->loadFailed());
    // This text is one letter shorter than the one a new document gets, so a stored document with
    // a Null number can be told from a new one. Both are compared exactly.
    EXPECT_EQ(nullNumber->pbInvNomer, "novayanakladnay");
    EXPECT_EQ(nullNumber->rsD()->recordCount(), 0);
    EXPECT_EQ(nullNumber->AssemblyKey, 0) << "OrdKey 0 names no produced row";
    EXPECT_EQ(nullNumber->assemblyBox("txtProductNomer")->text(), "");

    // Without its incoming rows the transfer still loads; only the destination is left unchosen,
    // with key 0.
    exec("delete from ReceiverDetail where Transfer = 31");
    auto noDestination = load("Transfer", "31");
    ASSERT_FALSE(noDestination->loadFailed());
    EXPECT_EQ(noDestination->cmbWarehouseD()->currentIndex(), -1);
    EXPECT_EQ(noDestination->ProductLocationKey, 0);

    // Counted before the bad keys are tried, so that a failed load which stored a new document or
    // line would show up afterwards.
    const int invoices = count("select count(*) from Invoice");
    const int lines = count("select count(*) from InvoiceDetail");
    // Three ways to name no row: a text that is no number, a number without a row, and an empty
    // key.
    for (const char* key : {"abc", "999", ""}) {
        SCOPED_TRACE(key);
        // Cleared on each pass, so the size of 1 below counts this key's error alone.
        TestPresenter().clear();
        auto w = load("WorkOrder", key);
        EXPECT_TRUE(w->loadFailed());
        EXPECT_EQ(TestPresenter().shown.size(), 1) << "the error is shown";
        // After a failed load the request to become dirty is ignored, which keeps an empty window
        // from being written over data.
        w->SetDirty(true);
        EXPECT_FALSE(w->isDirty()) << "a failed load cannot be saved";
        w->close();
    }
    EXPECT_EQ(count("select count(*) from Invoice"), invoices);
    EXPECT_EQ(count("select count(*) from InvoiceDetail"), lines);
}

TEST_P(InvoiceOLoadTest, TemplatesOfTheKind)
{
    // None of the kind: the built-in one is stored and chosen.
    exec("delete from Template where FormName = 'Transfer'");
    SetDefaultTemplateSource({&DefaultPrintTemplateText, &DefaultScreenTemplateText});
    auto t = load("Transfer");
    // Taken away before the assertion, which would leave the test at once and let the source reach
    // later tests.
    SetDefaultTemplateSource({});
    ASSERT_FALSE(t->loadFailed());
    EXPECT_EQ(count("select count(*) from Template where FormName = 'Transfer'"), 1);
    // The table holds just one Transfer template, so index 2 means that two other entries stand
    // ahead of it in the list. The entry's item data is the key written to the header.
    EXPECT_EQ(t->cmbTemplate()->currentIndex(), 2);
    EXPECT_EQ(ToLong(t->headerValue("TemplateKey")), ToLong(t->cmbTemplate()->itemData(2)));

    // A TemplateKey whose row was deleted: the first template, its key written.
    exec("update Invoice set TemplateKey = 77 where InvKey = 30");
    auto w = load("WorkOrder", "30");
    ASSERT_FALSE(w->loadFailed());
    EXPECT_EQ(w->cmbTemplate()->currentText(), "WO A");
    EXPECT_EQ(ToLong(w->headerValue("TemplateKey")), 21);
}

TEST_P(InvoiceOLoadTest, ScreenTemplateItems)
{
    // Item 2 by kind: the assembly description, or the salesperson.
    struct Case {
        const char* regim;
        long templateKey;
        const char* control;
        int label;
    } cases[] = {{"WorkOrder", 21, "txtProductName", 10}, {"Transfer", 22, "cmbSalesPerson", 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regim);
        // In these lines the third field is the item, the fourth is 1 to show it or 0 to hide it,
        // and the fifth is its caption. So "2,0" hides the control, while "2,1,Description" shows
        // it and captions its label.
        setTemplate(c.templateKey, "scrHead,check,2,0,Check1\r\n");
        auto hidden = load(c.regim);
        EXPECT_FALSE(shown(*hidden, c.control));
        setTemplate(c.templateKey, "scrHead,check,2,1,Description\r\n");
        auto w = load(c.regim);
        EXPECT_TRUE(shown(*w, c.control));
        EXPECT_EQ(w->lblLabels(c.label)->text(), "Description");
    }

    // Item 33 shows the Location column locked and sets ItemLocation; hidden, it clears it.
    setTemplate(21, "scrHead,check,26,1,Component\r\nscrHead,check,30,1,Cost\r\nscrHead,check,33,1,Bin\r\n");
    auto w = load("WorkOrder");
    // Headings lists the visible columns as index and caption. Items 26 and 30 land on columns 2
    // and 6 but item 33 on 11, so no single offset turns an item into a column.
    EXPECT_EQ(Headings(w->grdDataGrid()), "2:Component 6:Cost 11:Bin");
    EXPECT_TRUE(w->grdDataGrid()->isColumnLocked(C::Location));
    EXPECT_EQ(ToLong(w->headerValue("ItemLocation")), 1);
    // Item 30 is left out here rather than set to 0, and its column disappears all the same: a
    // column the template does not mention is hidden.
    setTemplate(21, "scrHead,check,26,1,Component\r\nscrHead,check,33,0,Bin\r\n");
    w = load("WorkOrder");
    EXPECT_EQ(Headings(w->grdDataGrid()), "2:Component");
    EXPECT_EQ(ToLong(w->headerValue("ItemLocation")), 0);

    // An empty text hides every column.
    setTemplate(21, "");
    w = load("WorkOrder");
    EXPECT_EQ(Headings(w->grdDataGrid()), "");
}

TEST_P(InvoiceOLoadTest, TemplateKeyZeroKeepsTheColumnsAndTakesTheSavedWidths)
{
    // Invoice 30 uses template 20. Description is visible at first so that its width can be saved
    // with the layout.
    setTemplate(20, "scrHead,check,26,1,Component\r\nscrHead,check,27,1,Text\r\n");
    {
        auto w = load("WorkOrder", "30");
        w->grdDataGrid()->setColumnWidthTwips(C::Description, 3300);
        ASSERT_TRUE(w->grdDataGrid()->saveLayout("WorkOrder"));
    }
    // Description is dropped from the template, so the second window starts with that column
    // hidden.
    setTemplate(20, "scrHead,check,26,1,Component\r\n");
    auto w = load("WorkOrder", "30");
    ASSERT_FALSE(w->loadFailed());
    EXPECT_EQ(Headings(w->grdDataGrid()), "2:Component");
    // Shown and narrowed by hand, so that the two effects can be told apart: the column staying
    // visible proves no template was applied, and the width going from 500 back to 3300 proves the
    // saved layout was read.
    w->grdDataGrid()->setColumnHidden(C::Description, false);
    w->grdDataGrid()->setColumnWidthTwips(C::Description, 500);
    w->rs()->setValue("TemplateKey", 0);
    w->ApplyScreenTemplate();
    EXPECT_EQ(Headings(w->grdDataGrid()), "2:Component 3:Description") << "no template: the columns stay";
    // Widths pass through whole pixels, 15 twips each at 96 dpi, hence the tolerance of 20.
    EXPECT_NEAR(w->grdDataGrid()->columnWidthTwips(C::Description), 3300, 20);
}

// Re-activation after a modal child keeps the transfer's captions whatever the template says.
TEST_P(InvoiceOLoadTest, ReactivationKeepsTheTransferCaptions)
{
    // Item 10 captions label 2. Item 3 asks for the quantity box, which a transfer must keep
    // hidden even so.
    setTemplate(22, "scrHead,check,10,1,Goes to\r\nscrHead,check,17,1,Comes from\r\nscrHead,check,3,1,Qty\r\n");
    auto w = load("Transfer", "31");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(w->lblLabels(2)->text(), "Destination Location");
    w->cmbTemplate_Click(); // the template applied again
    EXPECT_EQ(w->lblLabels(2)->text(), "Goes to");
    // Called directly, as happens when the window becomes active again; it must win over the
    // captions the template has just set.
    w->Form_Activate();
    EXPECT_EQ(w->lblLabels(2)->text(), "Destination Location");
    EXPECT_EQ(w->lblLabels(25)->text(), "Source Location");
    EXPECT_FALSE(shown(*w, "txtQuantity"));
    EXPECT_EQ(w->windowTitle(), "Transfer Order");
    // Choosing the template may count as a change, so the flag is cleared to let the window close
    // without a question.
    w->SetDirty(false);
    w->close();
}

TEST_P(InvoiceOLoadTest, ResizeKeepsTheSmallestGridAndFooter)
{
    auto w = load("WorkOrder");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // 3000 twips are 200 pixels at 96 dpi, too little for the normal layout, so the lower limits
    // decide the sizes.
    w->resize(TwipsToPixels(3000), TwipsToPixels(3000));
    QCoreApplication::processEvents();
    // 200 twips come to 13.3 pixels. Rounded to 13 they read back as 195, which the tolerance
    // allows.
    EXPECT_NEAR(PixelsToTwips(w->grdDataGrid()->height()), 200, 20);
    EXPECT_NEAR(PixelsToTwips(w->findChild<QWidget*>("Frame3")->width()), 1000, 20);
    w->close();
}

TEST_P(InvoiceOLoadTest, MenusAndHiddenCommands)
{
    auto w = load("WorkOrder");
    QAction* print = w->findChild<QAction*>("mnuPrint");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text(), "P&rint");
    EXPECT_FALSE(print->isEnabled());
    for (const char* name : {"cmdEmail", "cmdPreview", "optSimple", "optTemplate", "chkCalcPrice"})
        EXPECT_FALSE(shown(*w, name)) << name;
    EXPECT_FALSE(w->findChild<QAction*>("mnuSOrder")->isVisible());
    TestPresenter().clear();
    bool found = false;
    // Armed before the click, because the click returns only once the modal box has closed. The
    // handler closes it, and the flag shows that it really appeared.
    WhenModalIs<Find>([&found](Find* f) {
        found = true;
        f->close();
    });
    child<QPushButton>(*w, "cmdFind")->click();
    EXPECT_TRUE(found) << "the button opens the search box";
    EXPECT_EQ(prompts(), QStringList());
}

// The buttons' tool tips read as the window's design has them, on both kinds.
TEST_P(InvoiceOLoadTest, ButtonsCarryTheirToolTips)
{
    const struct {
        const char* button;
        const char* tip;
    } cases[] = {
        {"cmdAdd", "Add row,F2"},
        {"cmdProduct", "Product list, F4"},
        {"cmdFind", "Find, F7"},
        {"cmdDelete", "Delete current row"},
        {"cmdEstimate", "&Paste from existing Transfer order"},
        {"cmdPrint", "To send by printer"},
        {"cmdPreview", "Preview before print"},
        {"cmdEmail", "To send by Email"},
        {"cmdTemplate", "Edit invoice template"},
    };
    // Tips are compared as plain text, so the ampersand of the paste tip is expected as it stands.
    for (const char* regim : {"WorkOrder", "Transfer"}) {
        auto w = load(regim);
        for (const auto& c : cases)
            EXPECT_EQ(child<QPushButton>(*w, c.button)->toolTip(), c.tip) << regim << " " << c.button;
    }
}

// Through the registry: New of each kind; a stored work order; no TransferNew, no window.
TEST_P(InvoiceOLoadTest, OpensThroughTheRegistryWithTheUsersRights)
{
    // One function serves both kinds; the DocumentKind preset in the request tells it which to
    // open.
    SetOpener(OpenerKind::WorkOrder, &OpenStockDocument);
    SetOpener(OpenerKind::Transfer, &OpenStockDocument);
    QString number;
    // The handler runs while OpenWindow is still waiting on the modal window, so it must be set
    // first. It copies the number out because the window should not be touched after the call
    // returns.
    WhenModalIs<InvoiceO>([&](InvoiceO* w) {
        number = boxText(*w, 1);
        EXPECT_EQ(w->focusWidget(), w->txtFields(1)) << "the number box has the first focus";
        w->cmdClose_Click();
    });
    OpenRequest request;
    request.kind = OpenerKind::Transfer;
    request.isNew = true;
    request.presets = {{Preset::DocumentKind, "Transfer"}, {Preset::Party, -1}};
    OpenResult result = OpenWindow(request);
    EXPECT_EQ(number, "000003tr");
    EXPECT_FALSE(result.saved);

    QString stored;
    WhenModalIs<InvoiceO>([&](InvoiceO* w) {
        stored = w->assemblyBox("txtProductName")->text();
        w->cmdClose_Click();
    });
    // Started afresh so that no preset or flag of the previous request is carried over.
    request = OpenRequest{};
    request.kind = OpenerKind::WorkOrder;
    request.key = 30;
    request.isNew = false;
    request.presets = {{Preset::DocumentKind, "WorkOrder"}, {Preset::Manufacture, true}};
    result = OpenWindow(request);
    EXPECT_EQ(stored, "Built");
    // Closing without a save still reports the key and number of the document that was opened.
    EXPECT_EQ(result.key, 30);
    EXPECT_EQ(result.name, "000005wo");

    // With AdminMode on, the new transfer above could open; from here the granted rights decide.
    AdminMode = false;
    UserRights rights;
    rights.granted.insert("TransferList", true);
    SetCurrentUserRights(rights);
    TestPresenter().clear();
    request = OpenRequest{};
    request.kind = OpenerKind::Transfer;
    request.isNew = true;
    request.presets = {{Preset::DocumentKind, "Transfer"}};
    // No modal handler is armed, so the refusal has to come before a window is shown; otherwise
    // this call would wait for someone to close it.
    result = OpenWindow(request);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(prompts().join('|'), RightsRefusedText);
}

// TEST_P bodies run only once the suite is instantiated, which this does for both engines.
STOCKLANE_BOTH_ENGINES(InvoiceOLoadTest);
