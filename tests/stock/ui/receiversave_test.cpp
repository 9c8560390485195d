// The receipt window's save, header reactions, settings, closing and output commands on both
// engines, shown offscreen: a receipt filled and saved with its item costs, the checks and the
// rights at save, a failed save that leaves the window as it was, the header boxes and combos,
// Page Options, Close and Esc, and Print, Preview, E-mail and Template through the registry.
#include "receiverfixture.h"

#include "core/data/dialect.h"
#include "core/ui/calendar.h"
#include "core/ui/dlgyesno.h"
#include "core/ui/openers.h"
#include "core/ui/statusline.h"
#include "designer/ui/frmnewproperties.h"
#include "designer/ui/opentemplatedesigner.h"
#include "fixedprint/printoptionsection.h"
#include "printing/ui/frmpreviewnew.h"
#include "printing/ui/openpreview.h"
#include "support/whenmodal.h"
#include "windowinput.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace C = ReceiptColumn;

class ReceiverSaveTest : public ReceiverWindowTest, public OpenerRecorder {
protected:
    void SetUp() override
    {
        ReceiverWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The amounts as this program stores them (blank amount boxes stop a save).
        exec("update Receiver set DiscountProc = 0, Discount = 0, SubTotal = 100, Shipping = 0, TaxRate = 0, Tax = 0, "
             "BalanceDue = 70 where ReceiverKey = 20");
        // Locations added by the window continue after the fixture's keys.
        const QString catchUp = conn->dialect().keyCounterCatchUpQuery("Warehouse", "PKey");
        if (!catchUp.isEmpty())
            exec(catchUp);
    }
    void TearDown() override
    {
        discard(window);
        for (OpenerKind kind : {OpenerKind::Location, OpenerKind::PaymentTerms, OpenerKind::ScreenOptions,
                                OpenerKind::Preview, OpenerKind::EmailDocument, OpenerKind::TemplateDesigner,
                                OpenerKind::PrintOptions, OpenerKind::ReceiptOutput})
            SetOpener(kind, {});
        ReceiverWindowTest::TearDown();
    }

    void open(long key = -1)
    {
        ASSERT_NO_FATAL_FAILURE(openShown(window, key));
    }
    // A line appended to the grid: item, quantity, price.
    void addLine(long key, const QString& code, double quantity, double price)
    {
        LineRecordsetModel* lines = window->grdDataGrid()->lineModel();
        const int row = lines->appendLine();
        lines->setValue(row, C::ProductKey, qlonglong(key));
        lines->setValue(row, C::ProductCode, code);
        lines->setValue(row, C::ToDayReceiv, quantity);
        lines->setValue(row, C::ReceivPrice, price);
        lines->setValue(row, C::ItemType, 2);
        window->RecalcReceiptTotals();
        window->SetSaveEnabled(true);
    }
    QString itemFigures(long key)
    {
        auto rs = conn->query("select YourCost, ListPrice, SalesPrice, PrefVendorKey from Product where ProductKey = ?",
                              {qlonglong(key)});
        return QStringList{QString::number(rs->value(0).toDouble()), QString::number(rs->value(1).toDouble()),
                           QString::number(rs->value(2).toDouble()), rs->value(3).toString()}
            .join(' ');
    }
    bool saveEnabled() const { return window->cmdSave()->isEnabled(); }

    std::unique_ptr<Receiver> window;
};

// A newcomer's receipt: vendor, shipping, a location added by Quick Add, one line; saved, found
// again, the item's cost and list price updated, the next receipt proposing the following number.
TEST_P(ReceiverSaveTest, SavesANewReceiptWithItemCosts)
{
    exec("update Product set MethodSales = '% Markup from Cost', PercentSales = 20 where ProductKey = 1");
    open();
    window->rs()->setValue("Vendor", 1);
    WhenModalIs<dlgYesNo>([](dlgYesNo* q) {
        EXPECT_FALSE(q->NoButton->isVisibleTo(q));
        EXPECT_EQ(q->cmdOnlyAddNew->text(), "Quick Add");
        q->cmdOnlyAddNew->click();
    });
    TypeIntoCombo(window->cmbWarehouse(), "Shelf");
    const long shelf = conn->scalar("select PKey from Warehouse where FullName = 'Shelf'").toLongLong();
    ASSERT_GT(shelf, 2);
    EXPECT_EQ(ToLong(window->rs()->value("Warehouse")), shelf);
    window->grdDataGrid()->lineModel()->removeLine(0);
    addLine(1, "W-1", 10, 2);
    TypeInto(window->txtFields(14), "0");
    ASSERT_TRUE(saveEnabled());

    window->cmdSave_Click();
    EXPECT_EQ(prompts(), QStringList());
    EXPECT_FALSE(window->pbNew);
    EXPECT_TRUE(window->pbNeedSave);
    EXPECT_EQ(window->pbReceiverNomer, "0000009");
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(conn->scalar("select ReceiverKey from Receiver where ReceiverNomer = '0000009'").toLongLong(),
              window->pbReceiverKey);
    EXPECT_EQ(Lines(window->rsD(), {"ProductCode", "ToDayReceiv", "Warehouse"}),
              "W-1,10," + QString::number(shelf));
    EXPECT_EQ(conn->scalar("select ReceiverNomer from LastNum").toString(), "0000009");
    // Receipt 20 took 10 at 4 of item 1: (40 + 20) / 20.
    EXPECT_EQ(itemFigures(1), "3 2 3.6 1");
    EXPECT_EQ(load()->rs()->value("ReceiverNomer").toString(), "0000010");
}

// Each refusal shows its message, writes nothing and keeps Save enabled; the rights are checked
// again at save.
TEST_P(ReceiverSaveTest, SaveRefusals)
{
    const struct {
        const char* name;
        long key;
        const char* number;
        bool rights;
        const char* prompt;
    } cases[] = {
        {"blank number", -1, " ", true, "You must enter a Item Receipt Number"},
        {"another receipt's number", -1, "0000008",  true,
         "Sorry, but this Item Receipt Number already exists.\r Try to use a different Number."},
        {"work-order mark", 20, "M", true,
         "Sorry, but this Item Receipt Number already exists.\r Try to use a different Number."},
        {"no right at save", -1, "0000050", false, "Your user rights do not allow this."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdminMode = true;
        open(c.key);
        TypeInto(window->txtFields(1), c.number);
        window->SetSaveEnabled(true);
        if (!c.rights) {
            AdminMode = false;
            SetCurrentUserRights(UserRights{});
        }
        TestPresenter().clear();
        window->cmdSave_Click();
        EXPECT_EQ(prompts(), QStringList{c.prompt});
        EXPECT_TRUE(saveEnabled());
        EXPECT_EQ(count("select count(*) from Receiver"), 1);
        EXPECT_EQ(count("select count(*) from ReceiverDetail where ReceiverNomer = '0000008'"), 2);
        discard(window);
    }
}

// A line the database refuses: the error shown, nothing written, the window's lines and Save as
// they were; the retry writes once.
TEST_P(ReceiverSaveTest, FailedSaveKeepsTheWindow)
{
    refuseInserts("ReceiverDetail", "new.ProductCode = 'BAD'", "line rejected");
    open(20);
    addLine(3, "BAD", 1, 1);
    window->cmdSave_Click();
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().contains("line rejected")) << prompts().first().toStdString();
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(window->grdDataGrid()->lineCount(), 3);
    EXPECT_EQ(count("select count(*) from ReceiverDetail where ReceiverNomer = '0000008'"), 2);

    window->grdDataGrid()->lineModel()->setValue(2, C::ProductCode, "Fixed");
    TestPresenter().clear();
    window->cmdSave_Click();
    EXPECT_EQ(prompts(), QStringList());
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(count("select count(*) from ReceiverDetail where ReceiverNomer = '0000008'"), 3);
}

// Header boxes and combos: a bad amount, a typed unknown term cancelled, a cleared location
// stored as 1, a listed location typed, a paid receipt's vendor, Calc Tax.
TEST_P(ReceiverSaveTest, HeaderReactions)
{
    open(20);
    EXPECT_FALSE(window->findChild<QPushButton*>("cmdVendor")->isEnabled()) << "30 paid";
    EXPECT_FALSE(window->txtVendorNomer()->isEnabled());
    TypeInto(window->txtFields(14), "abc");
    EXPECT_EQ(boxText(*window, 14), "abc") << "refused, kept to be mended";
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(boxText(*window, 17), "100.00");
    TypeInto(window->txtFields(14), "0");

    window->SetSaveEnabled(false);
    record(OpenerKind::PaymentTerms);
    TypeIntoCombo(window->cmbPaymentTerms(), "Net 99");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].preset(Preset::Name).toString(), "Net 99");
    EXPECT_EQ(window->cmbPaymentTerms()->currentText(), "Net 30");
    EXPECT_EQ(ToLong(window->rs()->value("TermsKey")), 1);

    TypeIntoCombo(window->cmbWarehouse(), "");
    EXPECT_EQ(ToLong(window->rs()->value("Warehouse")), 1) << "shown at the own location, where it is stored";
    EXPECT_EQ(window->cmbWarehouse()->currentText(), "_Own");
    window->SetSaveEnabled(true);
    window->cmdSave_Click();
    EXPECT_EQ(count("select Warehouse from Receiver where ReceiverKey = 20"), 1);

    TypeIntoCombo(window->cmbWarehouse(), "back");
    EXPECT_EQ(ToLong(window->rs()->value("Warehouse")), 2);
    EXPECT_TRUE(saveEnabled());

    window->SetSaveEnabled(false);
    window->chkFields(0)->click();
    EXPECT_TRUE(saveEnabled()) << "Calc Tax moves the totals";
    EXPECT_EQ(window->txtFields(15)->isEnabled(), window->chkFields(0)->isChecked());

    auto fresh = load();
    fresh->show();
    EXPECT_TRUE(fresh->findChild<QPushButton*>("cmdVendor")->isEnabled()) << "nothing paid";
    fresh->close();
}

// A template made from the combo's "<Add new>" switches the receipt; one made through Options
// does not.
TEST_P(ReceiverSaveTest, NewTemplatesFromComboAndOptions)
{
    open(20);
    int made = 30;
    SetOpener(OpenerKind::ScreenOptions, [this, &made](const OpenRequest&) {
        ++made;
        addTemplate(made, "Made " + QString::number(made), DefaultScreenTemplateText("Receiver"));
        OpenResult r;
        r.saved = true;
        r.key = made;
        return r;
    });
    window->cmbTemplate()->setCurrentIndex(0);
    window->cmbTemplate_Click();
    EXPECT_EQ(ToLong(window->rs()->value("TemplateKey")), 31);
    EXPECT_EQ(window->cmbTemplate()->currentText(), "Made 31");

    window->cmdSettingPro_Click();
    EXPECT_EQ(made, 32);
    EXPECT_EQ(ToLong(window->rs()->value("TemplateKey")), 31);
    EXPECT_TRUE(saveEnabled());
}

// Close answered No keeps the window and its tracking; Yes writes the captions and tax keys.
// Esc after New row does nothing until the next save.
TEST_P(ReceiverSaveTest, ClosingAndEsc)
{
    open(20);
    const QString vendorCaption = window->lblLabels(0)->text();
    window->SetSaveEnabled(true);
    TestPresenter().answers = {Vb::No};
    window->cmdClose_Click();
    EXPECT_TRUE(window->isVisible());
    window->SetSaveEnabled(false);
    TypeInto(window->txtFields(9), "Ref 2");
    EXPECT_TRUE(saveEnabled()) << "still tracking";
    window->rs()->setValue("TaxRate", 6.5);
    TestPresenter().answers = {Vb::Yes};
    window->cmdClose_Click();
    EXPECT_FALSE(window->isVisible());
    const PrintOptionSection section("Receiver");
    EXPECT_EQ(section.label(0, "-"), vendorCaption);
    EXPECT_EQ(section.label(119, "-"), window->lblLabels(119)->text());
    EXPECT_DOUBLE_EQ(section.number("TaxRate", 0), 6.5);
    window.reset();

    open(20);
    window->cmdAdd_Click();
    QTest::keyClick(window->txtFields(9), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "a line added by New row";
    window->cmdSave_Click();
    QTest::keyClick(window->txtFields(9), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// Page Options: the options window for the kind, then the captions and tax defaults it stored.
TEST_P(ReceiverSaveTest, PageOptions)
{
    open(20);
    record(OpenerKind::PrintOptions, 1, [](const OpenRequest&) { // OK in the options window
        PrintOptionSection s("Receiver");
        s.setText(PrintOptionSection::labelKey(1), "Receipt #");
        s.setNumber("TaxRate", 5);
        s.save();
    });
    window->mnuPageOptions_Click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].preset(Preset::DocumentKind).toString(), "Receiver");
    EXPECT_EQ(window->lblLabels(1)->text(), "Receipt #");
    EXPECT_DOUBLE_EQ(ToDouble(window->rs()->value("TaxRate")), 5);
    EXPECT_TRUE(saveEnabled());
}

// Print: "<Add new>" refused, a template's key, the separator's 0, the receipt's key and number;
// Preview only with a vendor and the template option; the File menu prints the stored receipt
// while it is changed; E-mail and Template by kind; an unseen window prints.
TEST_P(ReceiverSaveTest, OutputCommands)
{
    open(20);
    record(OpenerKind::Preview);
    const struct {
        int entry;
        long key; // -1: refused
    } prints[] = {{0, -1}, {1, 0}, {2, 11}, {3, 10}}; // the templates by name
    for (const auto& p : prints) {
        SCOPED_TRACE(p.entry);
        requests.clear();
        TestPresenter().clear();
        window->cmbTemplate()->setCurrentIndex(p.entry);
        window->cmdPrint_Click();
        if (p.key < 0) {
            EXPECT_EQ(prompts(), QStringList{"Select Template"});
            EXPECT_TRUE(requests.isEmpty());
            continue;
        }
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].key, p.key);
        EXPECT_EQ(requests[0].preset(Preset::DocumentKind).toString(), "Receiver");
        EXPECT_EQ(requests[0].preset(Preset::Keys).toList(), QVariantList{qlonglong(20)});
        EXPECT_EQ(requests[0].preset(Preset::Names).toStringList(), QStringList{"0000008"});
        EXPECT_EQ(PrintKeys, QVector<long>{20});
    }

    requests.clear();
    window->cmdPreview_Click();
    EXPECT_TRUE(requests.isEmpty()) << "the template option is not set";
    window->optTemplate()->setChecked(true);
    window->cmdPreview_Click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].key, 0);

    requests.clear();
    window->rs()->setValue("Vendor", 0);
    window->cmdPreview_Click();
    EXPECT_TRUE(requests.isEmpty()) << "no vendor";

    window->SetSaveEnabled(true);
    EXPECT_FALSE(window->findChild<QPushButton*>("cmdPrint")->isEnabled());
    window->findChild<QAction*>("mnuPrint")->trigger();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].preset(Preset::Keys).toList(), QVariantList{qlonglong(20)});

    record(OpenerKind::EmailDocument);
    record(OpenerKind::TemplateDesigner);
    requests.clear();
    window->findChild<QAction*>("mnuEmail")->trigger();
    window->cmbTemplate()->setCurrentIndex(3);
    window->cmdTemplate_Click();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].kind, OpenerKind::EmailDocument);
    EXPECT_EQ(requests[0].key, 20);
    EXPECT_EQ(requests[1].kind, OpenerKind::TemplateDesigner);
    EXPECT_EQ(requests[1].key, 10);
    EXPECT_TRUE(requests[1].preset(Preset::StoredTemplateFile).toBool());
    window->SetSaveEnabled(false);
    window->close();
    window.reset();

    requests.clear();
    record(OpenerKind::Preview);
    SetOpener(OpenerKind::ReceiptOutput, &OpenReceiptOutput);
    OpenRequest unseen;
    unseen.kind = OpenerKind::ReceiptOutput;
    unseen.key = 20;
    unseen.presets.insert(Preset::Print, true);
    OpenWindow(unseen);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].key, 11) << "the template the loaded window chose";
    EXPECT_EQ(requests[0].preset(Preset::Keys).toList(), QVariantList{qlonglong(20)});
}

// Print shows the stored receipt in the real preview through its template; Template opens the
// real designer on it.
TEST_P(ReceiverSaveTest, OutputThroughTheRealPreviewAndDesigner)
{
    exec("update Template set TemplatePrint = ? where PKey = 11", {DefaultPrintTemplateText("Receiver")});
    SetOpener(OpenerKind::Preview, &OpenPreviewFor);
    open(20);
    ASSERT_EQ(window->cmbTemplate()->currentData().toLongLong(), 11);
    bool shown = false;
    WhenModalIs<frmPreviewNew>([&shown](frmPreviewNew* preview) {
        shown = true;
        EXPECT_EQ(preview->pbRegim, "Receiver");
        EXPECT_EQ(preview->RecordKeys, QVector<long>{20});
        EXPECT_GE(preview->PageCount(), 1);
        preview->close();
    });
    window->cmdPrint_Click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(prompts(), QStringList());

    // The real designer on the chosen template; the receipt stays as it was.
    SetOpener(OpenerKind::TemplateDesigner, &OpenTemplateDesigner);
    shown = false;
    WhenModalIs<frmNewProperties>([&shown](frmNewProperties* designer) {
        shown = true;
        EXPECT_EQ(designer->pbKey, 11);
        EXPECT_EQ(designer->mbCurrent_Form, "Receiver");
        designer->close();
    });
    window->cmdTemplate_Click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(window->grdDataGrid()->lineCount(), 2);
}

// The date boxes' picker: the calendar button and a typed digit open it on the box's date, the
// Right arrow only moves the caret; a chosen day enables Save, Esc changes nothing.
TEST_P(ReceiverSaveTest, DatePicker)
{
    open(20);
    window->SetSaveEnabled(false);
    qobject_cast<QLineEdit*>(window->txtFields(23))->setText("no date");
    WhenPopupIs<Calendar>([](Calendar* cal) {
        EXPECT_EQ(cal->TekDate(), QDate::currentDate()) << "a text that is no date: today";
        QTest::keyClick(cal, Qt::Key_Return);
    });
    window->findChild<QPushButton*>("cmdCalendar23")->click();
    EXPECT_EQ(window->rs()->value("DateReceived").toDate(), QDate::currentDate());
    EXPECT_TRUE(saveEnabled());

    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (auto* cal = qobject_cast<Calendar*>(QApplication::activePopupWidget())) {
            opened = true;
            cal->close();
        }
    });
    QTest::keyClick(window->txtFields(3), Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);

    window->SetSaveEnabled(false);
    WhenPopupIs<Calendar>([](Calendar* cal) {
        EXPECT_EQ(cal->TekDate(), QDate(2024, 3, 5));
        QTest::keyClick(cal, Qt::Key_Escape);
    });
    QTest::keyClick(window->txtFields(3), Qt::Key_5);
    EXPECT_EQ(window->rs()->value("Date").toDate(), QDate(2024, 3, 5));
    EXPECT_FALSE(saveEnabled());
}

STOCKLANE_BOTH_ENGINES(ReceiverSaveTest);
