// Loading the receipt window on both engines: a new receipt, a stored one, the number and
// template rules, a missing row, the screen templates applied to the window, and the opening
// through the registry with the user's rights.
#include "receiverfixture.h"

#include "core/ui/openers.h"
#include "fixedprint/printoptionsection.h"
#include "support/whenmodal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>

// Loads the receipt window and checks what it holds before anyone edits it. Each test first puts
// rows, option defaults or template text in the database, then builds a window and compares its
// header record, its lines and its widgets with them. That order matters, because the window takes
// these values while it loads. Row counts taken afterwards show that loading alone stores nothing.
// The last test goes through the opener registry instead, where the user's rights decide whether a
// window appears.
class ReceiverLoadTest : public ReceiverWindowTest {
protected:
    void TearDown() override
    {
        // The opener is registered outside the fixture object, so it is emptied here or it would
        // still be set for the next test.
        SetOpener(OpenerKind::Receiver, {});
        ReceiverWindowTest::TearDown();
    }
    void setTemplate(long key, const QString& text)
    {
        // Only a window loaded after this update sees the new text; one already open keeps its
        // layout.
        exec("update Template set TemplateScreen = ? where PKey = ?", {text, qlonglong(key)});
    }
};

namespace C = ReceiptColumn;

// A new receipt: today in both dates, the next free number, "Approved", the first template by
// name, blank location and terms, the kind's tax keys, one empty line, Save disabled; nothing
// written.
TEST_P(ReceiverLoadTest, NewReceiptDefaults)
{
    // The section has to be saved before load(), since a new receipt copies its tax defaults from
    // it: 7.5 reaches the record, and the two switches reach check boxes 0 and 1.
    PrintOptionSection section("Receiver");
    section.setNumber("TaxRate", 7.5);
    section.setSwitch("CalcTax", true);
    section.setSwitch("TaxShipping", true);
    section.setNumber("TaxRate2", 3);
    ASSERT_TRUE(section.save());

    auto w = load();
    ASSERT_FALSE(w->loadFailed());
    Recordset* rs = w->rs();
    EXPECT_EQ(rs->value("Date").toDate(), QDate::currentDate());
    EXPECT_EQ(rs->value("DateReceived").toDate(), QDate::currentDate());
    // LastNum holds 0000007, so 0000008 would be next, but the stored receipt has that number and
    // the search moves on to 0000009.
    EXPECT_EQ(rs->value("ReceiverNomer").toString(), "0000009") << "0000008 is taken";
    EXPECT_EQ(boxText(*w, 1), "0000009");
    // For an unsaved receipt this member holds a marker text, not the number shown in the box; a
    // save replaces it with the real number.
    EXPECT_EQ(w->pbReceiverNomer, "novayanakladnaya");
    EXPECT_EQ(child<QComboBox>(*w, "cmbStatus")->currentText(), "Approved");
    // Template 10 exists too, but its name sorts after "Receiving A", so picking the lowest key
    // would fail here.
    EXPECT_EQ(ToLong(rs->value("TemplateKey")), 11);
    EXPECT_EQ(w->cmbTemplate()->currentText(), "Receiving A");
    EXPECT_EQ(child<QComboBox>(*w, "cmbWarehouse")->currentText(), "_Own") << "received at the own location";
    EXPECT_EQ(child<QComboBox>(*w, "cmbPaymentTerms")->currentText(), "");
    EXPECT_EQ(ToLong(rs->value("Warehouse")), 1);
    EXPECT_DOUBLE_EQ(ToDouble(rs->value("TaxRate")), 7.5);
    EXPECT_TRUE(w->chkFields(0)->isChecked());
    EXPECT_TRUE(w->chkFields(1)->isChecked());
    EXPECT_EQ(w->txtCompanyName()->text(), " ") << "no vendor yet";
    // The starting line already carries the receipt's number, unlike lines added by typing, which
    // get theirs at the save.
    EXPECT_EQ(Lines(w->rsD(), {"ProductCode", "Description", "Taxable", "ReceiverNomer"}), " , , ,0000009");
    EXPECT_FALSE(w->cmdSave()->isEnabled());
    for (const char* name : {"cmdPrint", "cmdEmail"})
        EXPECT_TRUE(child<QPushButton>(*w, name)->isEnabled()) << name;
    EXPECT_EQ(w->windowTitle(), "Receiving ");
    EXPECT_EQ(count("select count(*) from Receiver"), 1) << "nothing is written";
    // The counter stays at 0000007 because the proposed number is claimed only by a save; a
    // receipt opened and abandoned uses up no number.
    EXPECT_EQ(conn->scalar("select ReceiverNomer from LastNum").toString(), "0000007");
}

// A stored receipt opens with its lines (joined names), vendor, location, terms and paid figure.
TEST_P(ReceiverLoadTest, StoredReceipt)
{
    auto w = loadStored(20);
    ASSERT_FALSE(w->loadFailed());
    EXPECT_EQ(w->pbReceiverNomer, "0000008");
    // The second line has no location or customer. Its null names show that a line without them is
    // still loaded, not dropped by the joins.
    EXPECT_EQ(Lines(w->rsD(), {"ProductCode", "ToDayReceiv", "WarehouseName", "FullName", "Warehouse"}),
              "Widget,10,Back,Zeller,2|Gadget,5,null,null,null");
    EXPECT_EQ(w->txtVendorNomer()->text(), "V1");
    EXPECT_EQ(w->txtCompanyName()->text(), "Acme Supply");
    EXPECT_EQ(w->txtPaid()->text(), "30.00");
    EXPECT_EQ(child<QComboBox>(*w, "cmbWarehouse")->currentText(), "Back");
    EXPECT_EQ(child<QComboBox>(*w, "cmbPaymentTerms")->currentText(), "Net 30");
    EXPECT_EQ(boxText(*w, 7), "PO-9");
    EXPECT_EQ(boxText(*w, 17), "100.00");
    // Filling the boxes and combos during the load must not count as an edit.
    EXPECT_FALSE(w->isDirty());
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

// The number and template rules of stored receipts, and a key without a row.
TEST_P(ReceiverLoadTest, NumbersTemplatesAndMissingRows)
{
    // Each row breaks one thing: 21 has no number and an unknown vendor, 22 has template key 0, 23
    // points to the inactive template 12, and 24 to template 77, which does not exist.
    exec("insert into Receiver (ReceiverKey, ReceiverNomer, Vendor, TemplateKey, Status) values "
         "(21, NULL, 99, 11, 0), (22, '0000022', 1, 0, 0), (23, '0000023', 1, 12, 0), (24, '0000024', 1, 77, 0)");
    auto nullNumber = loadStored(21);
    EXPECT_EQ(nullNumber->pbReceiverNomer, "novayanakladnay");
    // A stored receipt without lines stays empty; the blank starting line is given to new receipts
    // only.
    EXPECT_EQ(nullNumber->rsD()->recordCount(), 0);
    EXPECT_EQ(nullNumber->txtCompanyName()->text(), " ") << "a vendor key with no vendor";
    EXPECT_EQ(nullNumber->txtVendorNomer()->text(), "");

    struct Case {
        long key;
        const char* why;
    };
    for (const Case& c : {Case{22, "no template"}, Case{23, "an inactive template"}, Case{24, "a template gone"}}) {
        auto w = loadStored(c.key);
        EXPECT_EQ(ToLong(w->rs()->value("TemplateKey")), 11) << c.why;
    }
    // Receipt 21 was inserted with template 11 and one other row has it. Had the three loads
    // written their replacement, the count would be 5.
    EXPECT_EQ(count("select count(*) from Receiver where TemplateKey = 11"), 2) << "written only by a save";

    auto missing = loadStored(999);
    EXPECT_TRUE(missing->loadFailed());
    EXPECT_FALSE(missing->cmdSave()->isEnabled());
    EXPECT_FALSE(child<QWidget>(*missing, "Picture1")->isEnabled()) << "read-only";
    EXPECT_EQ(prompts().join('|'), "Either BOF or EOF is True, or the current record has been deleted. Requested "
                                   "operation requires a current record.");
    // A failed load outranks later requests to enable Save, as there is no record behind the
    // window to write.
    missing->SetSaveEnabled(true);
    EXPECT_FALSE(missing->cmdSave()->isEnabled());
}

// The default template and others laid over the window.
TEST_P(ReceiverLoadTest, ScreenTemplatesLayOutTheWindow)
{
    auto w = load();
    const LineGrid* grid = w->grdDataGrid();
    // Each entry is a column number and its caption, so the jump from 7 to 14 means the columns
    // between are not shown.
    EXPECT_EQ(Headings(grid), "3:Item 4:Description 5:Tax 6:Quantity 7:Price 14:Amount");
    EXPECT_TRUE(shown(*w, "lblLabels_119"));
    EXPECT_TRUE(shown(*w, "txtFields_18"));
    EXPECT_EQ(w->lblLabels(119)->text(), "Balance Due");
    EXPECT_EQ(w->lblLabels(16)->text(), "Tax");
    EXPECT_EQ(w->lblLabels(15)->text(), "Tax%");
    EXPECT_FALSE(shown(*w, "chkFields_0"));
    EXPECT_FALSE(shown(*w, "chkFields_1"));
    EXPECT_FALSE(shown(*w, "txtFields_11")) << "item 35 hides the discount";
    EXPECT_EQ(w->lblLabels(0)->text(), "Vendor");
    EXPECT_EQ(child<QPushButton>(*w, "cmdPaid")->text(), "Paid");
    // Locks and buttons are set whether or not the template shows the column: neither Costs nor
    // Warranty is among the headings above.
    EXPECT_TRUE(grid->isColumnLocked(C::Costs));
    EXPECT_EQ(grid->lineModel()->column(C::ReceivPrice).format, "###,##0.00");
    EXPECT_TRUE(grid->hasColumnButton(C::Warranty));

    struct Case {
        const char* name;
        QString text;
        QString headings;
        std::vector<const char*> hidden;
        std::vector<const char*> visible;
        bool serial;
    };
    // Item 26 shows column 3, item 43 column 13 and item 32 column 15. In the malformed text,
    // short lines, an unknown first word and item 99 are skipped without failing the load, and the
    // cut-off line for item 4 leaves its label visible.
    const Case cases[] = {
        {"item 4 hides the label only", "scrHead,check,4,0,Number\r\nscrHead,check,26,1,Code\r\n", "3:Code",
         {"lblLabels_1"}, {"txtFields_1"}, false},
        {"serial and cost columns", "scrHead,check,32,1,Serial No\r\nscrHead,check,43,1,Landed\r\n",
         "13:Landed 15:Serial No", {}, {}, true},
        {"empty text", "", "", {}, {"txtFields_1"}, false},
        {"malformed", "scrHead,check\r\nnonsense,check,26,1,X\r\nscrHead,check,99,1,Big\r\nscrHead,check,4", "", {},
         {"lblLabels_1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new receipt picks template 11 by itself, so rewriting that one row is enough to drive
        // every case.
        setTemplate(11, c.text);
        auto t = load();
        ASSERT_FALSE(t->loadFailed());
        EXPECT_EQ(Headings(t->grdDataGrid()), c.headings);
        for (const char* name : c.hidden)
            EXPECT_FALSE(shown(*t, name)) << name;
        for (const char* name : c.visible)
            EXPECT_TRUE(shown(*t, name)) << name;
        EXPECT_EQ(ToLong(t->rs()->value("Serialized")) != 0, c.serial);
        EXPECT_EQ(t->chkFields(2)->isChecked(), c.serial);
    }
    // Five new receipts were loaded in this test and none left a row.
    EXPECT_EQ(count("select count(*) from Receiver"), 1);
}

// The buttons' tool tips read as the window's design has them; the template button shares its
// text with the other documents' windows.
TEST_P(ReceiverLoadTest, ButtonsCarryTheirToolTips)
{
    const struct {
        const char* button;
        const char* tip;
    } cases[] = {
        {"cmdEmail", "Send by Email"},
        {"cmdPrint", "Send to printer"},
        {"cmdPreview", "Preview before print"},
        {"cmdTemplate", "Edit invoice template"},
        {"cmdSettingPro", "Customize your document"},
        {"cmdSave", "Save document in the database"},
        {"cmdClose", "Close form"},
        {"cmdVendor", "Vendors list"},
    };
    auto w = load();
    for (const auto& c : cases)
        EXPECT_EQ(child<QPushButton>(*w, c.button)->toolTip(), c.tip) << c.button;
}

// Through the registry: a new receipt with its number, unchanged; without ReceiveNew the rights
// message; a stored one with ReceiveList.
TEST_P(ReceiverLoadTest, OpensThroughTheRegistryWithTheUsersRights)
{
    SetOpener(OpenerKind::Receiver, &OpenReceiver);
    QString number;
    // Starts as true so that the check below fails if the handler never runs.
    bool dirty = true;
    // Queued before OpenWindow, which does not return until the modal window closes. The handler
    // copies what the test needs and then closes the window.
    WhenModalIs<Receiver>([&](Receiver* w) {
        number = boxText(*w, 1);
        dirty = w->isDirty();
        EXPECT_EQ(w->focusWidget(), w->txtFields(1)) << "the number box has the first focus";
        w->cmdClose_Click();
    });
    OpenRequest request;
    request.kind = OpenerKind::Receiver;
    request.isNew = true;
    // The number preset is a marker text here, and the window must still propose a real number.
    request.presets = {{Preset::DocumentKind, "Receiver"}, {Preset::Number, "novyireceiverdlja"}};
    OpenResult result = OpenWindow(request);
    EXPECT_EQ(number, "0000009");
    EXPECT_FALSE(dirty);
    EXPECT_FALSE(result.saved);

    // Only ReceiveList is granted, so the same request for a new receipt is now refused. No
    // handler is queued, because no window should open.
    AdminMode = false;
    UserRights rights;
    rights.granted.insert("ReceiveList", true);
    SetCurrentUserRights(rights);
    TestPresenter().clear();
    result = OpenWindow(request);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(prompts().join('|'), RightsRefusedText);

    TestPresenter().clear();
    QString stored;
    WhenModalIs<Receiver>([&](Receiver* w) {
        stored = w->pbReceiverNomer;
        w->cmdClose_Click();
    });
    // The request is reused: with isNew off and key 20 it needs only ReceiveList, which the user
    // has.
    request.isNew = false;
    request.key = 20;
    request.presets.insert(Preset::Number, "0000008");
    result = OpenWindow(request);
    EXPECT_EQ(stored, "0000008");
    // The key comes back although the window was closed without a save.
    EXPECT_EQ(result.key, 20);
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

// TEST_P bodies run only once the suite is instantiated, which happens here for the two engines.
STOCKLANE_BOTH_ENGINES(ReceiverLoadTest);
