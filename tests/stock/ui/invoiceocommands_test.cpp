// The work-order and transfer window's header reactions, Find and Delete, settings and closing,
// and output commands on both engines, shown offscreen: the boxes' change and leaving rules,
// the calendar, the switches, a typed or added location, the status colours; Find without
// wrapping and Delete of a group; Close, the kind's captions, Page Options; Print, Preview,
// E-mail and Template through the registry.
#include "invoiceofixture.h"

#include "core/base/bgrcolor.h"
#include "core/base/inifile.h"
#include "core/data/dialect.h"
#include "core/data/linerecordsetmodel.h"
#include "core/ui/calendar.h"
#include "core/ui/dlgyesno.h"
#include "core/ui/openers.h"
#include "fixedprint/printoptionsection.h"
#include "fixedprint/ui/frmproperties.h"
#include "lists/ui/find.h"
#include "support/whenmodal.h"
#include "windowinput.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace C = WorkOrderColumn;

class InvoiceOCommandsTest : public InvoiceOWindowTest, public OpenerRecorder {
protected:
    void SetUp() override
    {
        InvoiceOWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Locations added by the window continue after the fixture's keys.
        const QString catchUp = conn->dialect().keyCounterCatchUpQuery("Warehouse", "PKey");
        if (!catchUp.isEmpty())
            exec(catchUp);
    }
    void TearDown() override
    {
        discard(window);
        for (OpenerKind kind : {OpenerKind::Location, OpenerKind::ScreenOptions, OpenerKind::Preview,
                                OpenerKind::EmailDocument, OpenerKind::TemplateDesigner})
            SetOpener(kind, {});
        InvoiceOWindowTest::TearDown();
    }

    void open(const QString& key = "30", const QString& regim = "WorkOrder")
    {
        ASSERT_NO_FATAL_FAILURE(openShown(window, regim, key));
        QApplication::setActiveWindow(window.get());
        TestPresenter().clear();
    }
    // A line appended to the grid.
    void addLine(const QString& code, const QString& description, double quantity, double price, int type = 2,
                 long key = 1)
    {
        LineRecordsetModel* m = window->grdDataGrid()->lineModel();
        const int row = m->appendLine();
        m->setValue(row, C::ProductKey, qlonglong(key));
        m->setValue(row, C::ProductCode, code);
        m->setValue(row, C::Description, description);
        m->setValue(row, C::Taxable, QStringLiteral("Y"));
        m->setValue(row, C::Quantity, quantity);
        m->setValue(row, C::UnitPrice, price);
        m->setValue(row, C::ItemType, type);
        m->setValue(row, C::InvNomer, window->rs()->value("InvNomer"));
    }
    bool dirty() const { return window->isDirty(); }
    QColor statusColour() const { return window->cmbStatus()->palette().color(QPalette::Base); }

    std::unique_ptr<InvoiceO> window;
};

// A change marks the document changed (amount boxes recompute the totals first), nothing while
// changes are not tracked; leaving tidies a box: "abc" in a number box becomes "0", the
// number is trimmed.
TEST_P(InvoiceOCommandsTest, HeaderBoxes)
{
    open();
    window->chkFields(0)->click(); // Calc Tax: the Widget line (8.00) is taxable
    struct Case {
        int box;
        const char* typed;
        const char* shown;   // the box's text after leaving it
        const char* tax;     // the Tax box afterwards
        const char* number;  // the header's InvNomer afterwards
    } cases[] = {
        {9, "Ref 2", "Ref 2", "0.00", "000005wo"},
        {15, "10", "10", "0.80", "000005wo"},
        // Refused: kept to be mended (the save refuses them); the tax reads no rate from "12a".
        {14, "abc", "abc", "0.80", "000005wo"},
        {15, "12a", "12a", "0.00", "000005wo"},
        {14, "0", "0.00", "0.00", "000005wo"},
        {15, "0", "0", "0.00", "000005wo"},
        {1, " 77wo ", "77wo", "0.00", "77wo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        window->SetDirty(false);
        TypeInto(window->txtFields(c.box), c.typed);
        EXPECT_EQ(boxText(*window, c.box), c.shown);
        EXPECT_EQ(boxText(*window, 16), c.tax);
        EXPECT_EQ(window->rs()->value("InvNomer").toString(), c.number);
        EXPECT_TRUE(dirty());
    }

    window->SetDirty(false);
    window->mbTrackChanges = false;
    TypeInto(window->txtFields(9), "Ref 3");
    window->chkFields(2)->click();
    EXPECT_FALSE(dirty()) << "not tracked while loading";
    window->mbTrackChanges = true;

    // The switches: Calc Tax enables the rate box; Serial marks the document changed.
    window->chkFields(0)->click();
    EXPECT_FALSE(window->txtFields(15)->isEnabled());
    EXPECT_TRUE(dirty());
    window->SetDirty(false);
    window->chkFields(2)->click();
    EXPECT_TRUE(dirty());
    window->SetDirty(false);
    window->chkCalcPrice()->click();
    EXPECT_TRUE(dirty());
}

// The date boxes: a double click, the calendar button or a typed digit opens the calendar on the
// box's date (today when it holds none); a chosen day marks the document changed, Esc nothing.
TEST_P(InvoiceOCommandsTest, DateBoxesOpenTheCalendar)
{
    open();
    window->SetDirty(false);
    WhenPopupIs<Calendar>([](Calendar* cal) {
        EXPECT_EQ(cal->TekDate(), QDate(2024, 3, 5));
        QTest::keyClick(cal, Qt::Key_Escape);
    });
    QTest::mouseDClick(window->txtFields(3), Qt::LeftButton);
    EXPECT_FALSE(dirty());

    WhenPopupIs<Calendar>([](Calendar* cal) {
        EXPECT_EQ(cal->TekDate(), QDate::currentDate()) << "Date Required holds no date";
        QTest::keyClick(cal, Qt::Key_Return);
    });
    window->CalendarButton_Click(32);
    EXPECT_EQ(window->rs()->value("DateRequired").toDate(), QDate::currentDate());
    EXPECT_TRUE(dirty());

    window->SetDirty(false);
    bool opened = false;
    WhenPopupIs<Calendar>([&opened](Calendar* cal) {
        opened = true;
        QTest::keyClick(cal, Qt::Key_Return);
    });
    QTest::keyClick(window->txtFields(3), Qt::Key_5);
    EXPECT_TRUE(opened);
    EXPECT_EQ(window->rs()->value("Date").toDate(), QDate(2024, 3, 5));
    EXPECT_TRUE(dirty());

    window->SetDirty(false);
    WhenPopupIs<Calendar>([](Calendar* cal) { QTest::keyClick(cal, Qt::Key_Escape); });
    window->findChild<QPushButton*>("Command1")->click();
    EXPECT_FALSE(dirty());
}

// The Items Location: a listed name typed (any case) is chosen, a blank one shows the own location,
// where the work order goes then; an unknown
// one asks, Quick Add adds it, the box closed empties the combo; "<Add new>" takes the
// editor's key.
TEST_P(InvoiceOCommandsTest, TypedAndAddedLocations)
{
    open();
    QComboBox* combo = window->cmbWarehouse();
    window->SetDirty(false);
    TypeIntoCombo(combo, "BACK");
    EXPECT_EQ(ToLong(window->rs()->value("Warehouse")), 2);
    EXPECT_EQ(combo->currentText(), "Back");
    EXPECT_TRUE(dirty());

    TypeIntoCombo(combo, "");
    EXPECT_EQ(ToLong(window->rs()->value("Warehouse")), 1);
    EXPECT_EQ(combo->currentText(), "_Own");

    WhenModalIs<dlgYesNo>([](dlgYesNo* d) {
        EXPECT_EQ(d->cmdOnlyAddNew->text(), "Quick Add");
        d->cmdOnlyAddNew->click();
    });
    TypeIntoCombo(combo, "Garage");
    const long garage = conn->scalar("select PKey from Warehouse where FullName = 'Garage'").toLongLong();
    ASSERT_GT(garage, 2);
    EXPECT_EQ(ToLong(window->rs()->value("Warehouse")), garage);
    EXPECT_EQ(combo->currentText(), "Garage");

    WhenModalIs<dlgYesNo>([](dlgYesNo* d) { d->reject(); });
    TypeIntoCombo(combo, "Cellar");
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(count("select count(*) from Warehouse where FullName = 'Cellar'"), 0);

    record(OpenerKind::Location, 2);
    combo->setCurrentIndex(0);
    window->cmbWarehouse_Click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].isNew);
    EXPECT_EQ(ToLong(window->rs()->value("Warehouse")), 2);
    EXPECT_EQ(combo->currentText(), "Back");
}

// The status: Returned colours the combo light red, Rental light green, Waiting keeps the colour
// it finds; each choice is the header's and marks the document changed.
TEST_P(InvoiceOCommandsTest, StatusColours)
{
    exec("insert into Status (StatusCode, StatusName) values (2, 'Returned')");
    open();
    EXPECT_EQ(statusColour(), QApplication::palette().color(QPalette::ToolTipBase));
    const struct {
        int code;
        long colour;
    } cases[] = {{2, 0xC0C0FF}, {3, 0xC0C0FF}, {1, 0xC0FFC0}, {3, 0xC0FFC0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        window->SetDirty(false);
        window->cmbStatus()->setCurrentIndex(window->cmbStatus()->findData(c.code));
        window->cmbStatus_Click();
        EXPECT_EQ(ToLong(window->rs()->value("Status")), c.code);
        EXPECT_EQ(statusColour(), BgrToColor(c.colour));
        EXPECT_TRUE(dirty());
    }
}

// Find goes forward from the line after the current one (from the first when the last is
// current), in every column, numbers as "0.00", and does not wrap.
TEST_P(InvoiceOCommandsTest, FindWithoutWrapping)
{
    open();
    addLine("Screw", "wood screw", 3, 12.5, 2, 3);
    LineGrid* grid = window->grdDataGrid();
    const struct {
        int from;
        const char* text;
        int found;
    } cases[] = {{0, "SCREW", 2}, {0, "12.50", 2}, {2, "widget", 0}, {1, "widget", 1}, {0, "  ", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        grid->setCurrentCell(c.from, C::Description);
        WhenModalIs<Find>([text = QString(c.text)](Find* f) {
            f->txtFind->setText(text);
            f->cmdFind_Click();
        });
        window->cmdFind_Click();
        EXPECT_EQ(grid->currentRow(), c.found);
    }
}

// Delete: a line goes without a question; a group foot asks, No keeps everything and the combos
// react again, Yes removes the foot, its members and its head, and the totals follow.
TEST_P(InvoiceOCommandsTest, DeleteLinesAndGroups)
{
    open();
    addLine("Kit", "  *****", 1, 0, 7, 5);
    addLine("   Widget", "Widget sold", 2, 4, 2, 1);
    addLine("   Bolt", "Bolt sold", 4, 1.5, 2, 3);
    addLine("* Subtotal *", "", 0, 0, 77, 0);
    addLine("Screw", "wood screw", 1, 3, 2, 3);
    window->RecalcTotals();
    EXPECT_EQ(boxText(*window, 13), "37.00");
    LineGrid* grid = window->grdDataGrid();

    grid->setCurrentCell(5, C::Description);
    window->SetDirty(false);
    TestPresenter().answers = {Vb::No};
    window->cmdDelete_Click();
    EXPECT_EQ(window->rsD()->recordCount(), 7);
    EXPECT_TRUE(window->mbWindowReady);
    EXPECT_FALSE(dirty());

    TestPresenter().answers = {Vb::Yes};
    window->cmdDelete_Click();
    EXPECT_EQ(Lines(window->rsD(), {"ProductCode"}), "Widget|Gadget|Screw");
    EXPECT_EQ(boxText(*window, 13), "23.00");
    EXPECT_TRUE(dirty());
    EXPECT_TRUE(window->mbWindowReady);

    TestPresenter().clear();
    grid->setCurrentCell(0, C::Description);
    window->cmdDelete_Click();
    EXPECT_EQ(Lines(window->rsD(), {"ProductCode"}), "Gadget|Screw");
    EXPECT_EQ(prompts(), QStringList());
}

// Close with changes asks: No keeps the window and its changes; Yes closes it, writes the
// captions, tax keys and grid layout of the kind, and stores nothing in the database. Esc
// closes, not after New row. A transfer stores its own captions.
TEST_P(InvoiceOCommandsTest, ClosingAndTheKindsSection)
{
    open();
    const QString itemsLocation = window->lblLabels(25)->text();
    TypeInto(window->txtFields(9), "Unsaved");
    TestPresenter().answers = {Vb::No};
    window->cmdClose_Click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(dirty());
    EXPECT_EQ(prompts(), QStringList{"Are you sure you want to close the form without save?"});
    window->rs()->setValue("TaxRate", 6.5);
    TestPresenter().answers = {Vb::Yes};
    window->cmdClose_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(count("select count(*) from Invoice where Notes = 'Unsaved'"), 0);
    const PrintOptionSection workOrder("WorkOrder");
    EXPECT_EQ(workOrder.label(25, "-"), itemsLocation);
    EXPECT_DOUBLE_EQ(workOrder.number("TaxRate", 0), 6.5);
    EXPECT_TRUE(QFile::exists(GridIniPath()));
    window.reset();

    open("31", "Transfer");
    window->cmdAdd_Click();
    QTest::keyClick(window->txtFields(9), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "Esc after New row";
    window->mbRowAdded = false;
    window->SetDirty(false);
    TestPresenter().clear();
    QTest::keyClick(window->txtFields(9), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << "unchanged: no question";
    EXPECT_EQ(prompts(), QStringList());
    const PrintOptionSection transfer("Transfer");
    EXPECT_EQ(transfer.label(25, "-"), "Source Location");
    EXPECT_EQ(transfer.label(2, "-"), "Destination Location");
}

// Page Options: the kind's print options with the document's settings; the rate stored there
// becomes the document's, the totals follow and the document counts as changed. Options does
// nothing on "<Add new>".
TEST_P(InvoiceOCommandsTest, PageOptionsAndOptions)
{
    open();
    const QString itemsLocation = window->lblLabels(25)->text();
    window->chkFields(0)->click();
    window->SetDirty(false);
    QString title;
    WhenModalIs<frmProperties>([&title](frmProperties* d) {
        title = d->windowTitle();
        d->TaxRate(1)->setText("7");
        d->findChild<QPushButton*>("cmdOk")->click();
    });
    window->findChild<QAction*>("mnuPageOptions")->trigger();
    EXPECT_EQ(title, "WorkOrder Options");
    EXPECT_DOUBLE_EQ(window->rs()->value("TaxRate").toDouble(), 7);
    EXPECT_EQ(boxText(*window, 16), "0.56");
    EXPECT_TRUE(dirty());
    EXPECT_EQ(window->lblLabels(25)->text(), itemsLocation);

    // A rate in the section that is no number leaves the document's as it was, unreported.
    WhenModalIs<frmProperties>([](frmProperties* d) {
        WriteIniString(MainIniPath(), "WorkOrder", "TaxRate", "abc");
        d->reject();
    });
    TestPresenter().clear();
    window->mnuPageOptions_Click();
    EXPECT_DOUBLE_EQ(window->rs()->value("TaxRate").toDouble(), 7);
    EXPECT_EQ(prompts(), QStringList());

    record(OpenerKind::ScreenOptions);
    window->cmbTemplate()->setCurrentIndex(0);
    window->cmdSettingPro_Click();
    EXPECT_TRUE(requests.isEmpty());
}

// Print: "<Add new>" refused, else the template chosen (the separator's 0) with the plain kind
// and the document's key; Preview only with a customer, with no template; E-mail by kind;
// Template on the chosen entry, the document loaded again only when its recordsets were closed.
TEST_P(InvoiceOCommandsTest, OutputCommands)
{
    open();
    record(OpenerKind::Preview);
    QComboBox* templates = window->cmbTemplate();
    ASSERT_EQ(templates->count(), 4);
    for (int entry = 0; entry < templates->count(); ++entry) {
        SCOPED_TRACE(entry);
        requests.clear();
        TestPresenter().clear();
        templates->setCurrentIndex(entry);
        window->cmdPrint_Click();
        if (entry == 0) {
            EXPECT_EQ(prompts(), QStringList{"Select Template"});
            EXPECT_TRUE(requests.isEmpty());
            continue;
        }
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].key, entry == 1 ? 0 : templates->itemData(entry).toLongLong());
        EXPECT_EQ(requests[0].preset(Preset::DocumentKind).toString(), "WorkOrder");
        EXPECT_EQ(requests[0].preset(Preset::Keys).toList(), QVariantList{qlonglong(30)});
        EXPECT_EQ(PrintKeys, QVector<long>{30});
    }

    requests.clear();
    window->cmdPreview_Click();
    EXPECT_TRUE(requests.isEmpty()) << "no customer";
    window->rs()->setValue("Customer", 1);
    window->findChild<QAction*>("mnuPreview")->trigger();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].key, 0);
    EXPECT_EQ(requests[0].preset(Preset::DocumentKind).toString(), "WorkOrder");
    EXPECT_FALSE(window->optTemplate()->isChecked());

    record(OpenerKind::EmailDocument);
    requests.clear();
    window->findChild<QAction*>("mnuEmail")->trigger();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].key, 30);
    EXPECT_EQ(requests[0].preset(Preset::DocumentKind).toString(), "WorkOrder");

    bool closeRecordsets = false;
    record(OpenerKind::TemplateDesigner, 0, [this, &closeRecordsets](const OpenRequest&) {
        if (closeRecordsets)
            window->rsD()->close();
    });
    requests.clear();
    templates->setCurrentIndex(0);
    window->cmdTemplate_Click();
    EXPECT_TRUE(requests.isEmpty());
    templates->setCurrentIndex(1);
    TypeInto(window->txtFields(9), "Pending");
    window->cmdTemplate_Click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].key, 0);
    EXPECT_EQ(requests[0].preset(Preset::DocumentKind).toString(), "WorkOrder");
    EXPECT_TRUE(dirty()) << "nothing reloaded";
    EXPECT_EQ(boxText(*window, 9), "Pending");

    closeRecordsets = true;
    templates->setCurrentIndex(2);
    window->cmdTemplate_Click();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].key, templates->itemData(2).toLongLong());
    EXPECT_FALSE(dirty()) << "the stored document again";
    EXPECT_EQ(boxText(*window, 9), "");
    EXPECT_EQ(window->grdDataGrid()->lineCount(), 2);

    TestPresenter().clear();
    window->findChild<QAction*>("mnuOverview")->trigger();
    EXPECT_EQ(prompts(), QStringList()) << "no help file ships";
}

// A transfer prints under its own kind.
TEST_P(InvoiceOCommandsTest, TransferPrintsUnderItsKind)
{
    open("31", "Transfer");
    record(OpenerKind::Preview);
    window->cmbTemplate()->setCurrentIndex(2);
    window->cmdPrint_Click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].key, 22);
    EXPECT_EQ(requests[0].preset(Preset::DocumentKind).toString(), "Transfer");
    EXPECT_EQ(requests[0].preset(Preset::Keys).toList(), QVariantList{qlonglong(31)});
}

STOCKLANE_BOTH_ENGINES(InvoiceOCommandsTest);
