// The sales document window shown modally on both engines: the opening through the registry and
// the user's rights, Esc and Close with and without changes, what the window keeps in the
// settings (placement, grid widths, captions and tax keys), the tax defaults of a new document,
// and the arrangement of the panels.
#include "salesfixture.h"

#include "core/base/inifile.h"
#include "core/base/twips.h"
#include "core/settings.h"
#include "fixedprint/printoptionsection.h"
#include "fixedprint/ui/frmproperties.h"
#include "support/localescope.h"
#include "support/whenmodal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QString Place(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

} // namespace

class InvoiceLifeCycleTest : public SalesWindowTest {
protected:
    void TearDown() override
    {
        for (OpenerKind k : {OpenerKind::Invoice, OpenerKind::SaleReceipt, OpenerKind::SalesOrder, OpenerKind::Estimate})
            SetOpener(k, {});
        SalesWindowTest::TearDown();
    }

    // Opens a window through Show() and runs action on it once it is up.
    bool showNew(const QString& regim, std::function<void(Invoice*)> action)
    {
        WhenModalIs<Invoice>(std::move(action));
        window = std::make_unique<Invoice>();
        window->pbRegim = regim;
        window->pbInvKey = "-1";
        window->pbNew = true;
        return window->Show();
    }

    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::unique_ptr<Invoice> window;
};

// New > "&Invoice" goes through the registry: a new invoice with its number, laid out, unchanged.
TEST_P(InvoiceLifeCycleTest, OpensThroughTheRegistry)
{
    SetOpener(OpenerKind::Invoice, &OpenSalesDocument);
    QString number;
    bool dirty = true;
    WhenModalIs<Invoice>([&](Invoice* w) {
        number = qobject_cast<QLineEdit*>(w->txtFields(1))->text();
        dirty = w->isDirty();
        EXPECT_EQ(w->pbRegim, "Invoice");
        EXPECT_EQ(w->focusWidget(), w->txtFields(1)) << "the number box has the first focus";
        w->cmdClose_Click();
    });
    OpenRequest request;
    request.kind = OpenerKind::Invoice;
    request.isNew = true;
    request.presets = {{Preset::DocumentKind, "Invoice"}, {Preset::Party, -1}};
    const OpenResult result = OpenWindow(request);
    EXPECT_EQ(number, "0000123");
    EXPECT_FALSE(dirty);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(count("select count(*) from Invoice"), 1);
}

// The main window's offered manufacture entry: the opener hands pbManufacture to the window.
TEST_P(InvoiceLifeCycleTest, OpenerPassesTheManufactureMark)
{
    SetOpener(OpenerKind::Invoice, &OpenSalesDocument);
    for (const bool manufacture : {false, true}) {
        bool seen = !manufacture;
        WhenModalIs<Invoice>([&](Invoice* w) {
            seen = w->pbManufacture;
            w->cmdClose_Click();
        });
        OpenRequest request;
        request.kind = OpenerKind::Invoice;
        request.isNew = true;
        if (manufacture)
            request.presets = {{Preset::Manufacture, true}};
        OpenWindow(request);
        EXPECT_EQ(seen, manufacture);
    }
}

// Without the New right of its kind the window does not open; an unknown kind neither.
TEST_P(InvoiceLifeCycleTest, RightsAndKindsAreCheckedBeforeLoading)
{
    AdminMode = false;
    UserRights rights;
    rights.granted.insert("InvoiceList", true);
    SetCurrentUserRights(rights);
    auto w = std::make_unique<Invoice>();
    w->pbRegim = "Invoice";
    w->pbNew = true;
    EXPECT_FALSE(w->Show());
    EXPECT_EQ(prompts().join('|'), RightsRefusedText);
    EXPECT_FALSE(w->pbNeedSave);
    EXPECT_FALSE(w->rs());

    TestPresenter().clear();
    w->pbRegim = "Order";
    w->pbNew = false;
    w->pbInvKey = "1";
    EXPECT_FALSE(w->Show()) << "no OrderList right";

    rights.granted.insert("InvoiceNew", true);
    SetCurrentUserRights(rights);
    TestPresenter().clear();
    EXPECT_TRUE(showNew("Invoice", [](Invoice* shown) { shown->cmdClose_Click(); }));
    EXPECT_TRUE(TestPresenter().shown.isEmpty());

    AdminMode = true;
    TestPresenter().clear();
    auto other = std::make_unique<Invoice>();
    other->pbRegim = "Receipt";
    other->pbNew = true;
    EXPECT_FALSE(other->Show());
    EXPECT_EQ(prompts().join('|'), "\"Receipt\" is not a kind of sales document.");
}

// Esc closes the window unless a line was added by New since the last save.
TEST_P(InvoiceLifeCycleTest, EscapeClosesUnlessALineWasAdded)
{
    bool stillOpen = false;
    EXPECT_TRUE(showNew("Invoice", [&](Invoice* w) {
        w->mbRowAdded = true;
        QTest::keyClick(w->txtFields(1), Qt::Key_Escape);
        stillOpen = w->isVisible();
        w->mbRowAdded = false;
        QTest::keyClick(w->grdDataGrid(), Qt::Key_Escape);
    }));
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(window->isVisible());
}

// Closing a changed document asks; No keeps the window working, Yes discards the changes and
// writes the kind's captions (hidden labels too) and tax keys, the grid widths and the placement.
TEST_P(InvoiceLifeCycleTest, CloseAsksWhileChanged)
{
    LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
    bool keptOpen = false, keptChanges = false, tracking = false;
    EXPECT_TRUE(showNew("Invoice", [&](Invoice* w) {
        w->rs()->setValue("TaxRate", 7.5);
        w->rs()->setValue("CalcTax", true);
        w->cmbTemplate()->setCurrentIndex(3);
        w->cmbTemplate_Click();
        w->setGeometry(TwipsToPixels(1440), TwipsToPixels(720), TwipsToPixels(10500), TwipsToPixels(8000));
        w->grdDataGrid()->setColumnWidth(3, TwipsToPixels(3000));
        TestPresenter().answers << Vb::No;
        w->cmdClose_Click();
        keptOpen = w->isVisible();
        keptChanges = w->isDirty();
        tracking = w->mbTrackChanges && w->mbRecalcAllowed && w->rs() != nullptr;
        TestPresenter().answers << Vb::Yes;
        w->cmdClose_Click();
    }));
    EXPECT_TRUE(keptOpen);
    EXPECT_TRUE(keptChanges);
    EXPECT_TRUE(tracking);
    ASSERT_EQ(TestPresenter().shown.size(), 2);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Are you sure you want to close the form without save?");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(count("select count(*) from Invoice"), 1) << "nothing written";
    EXPECT_FALSE(window->rs()) << "the recordsets are released";
    EXPECT_FALSE(window->pbNew);
    EXPECT_EQ(window->pbCustomer, -1);

    const PrintOptionSection section("Invoice");
    EXPECT_EQ(section.label(57, "absent"), "Due Date");
    EXPECT_EQ(section.label(30, "absent"), "Product Code:") << "a hidden label";
    EXPECT_EQ(section.label(80, "absent"), "Customer Tax code") << "a hidden label";
    EXPECT_EQ(section.label(12, "absent"), "Discount");
    EXPECT_EQ(section.rawText("TaxRate"), "7.5");
    EXPECT_EQ(section.rawText("CalcTax"), "1");
    EXPECT_EQ(section.rawText("TaxShipping2"), "0");
    EXPECT_EQ(ReadIniString(GridIniPath(), "GridColumnInvoice", "Column3", ""), "3000");
    EXPECT_EQ(GetSetting("InvoiceTop"), "720");
    EXPECT_EQ(GetSetting("InvoiceWidth"), "10500");

    // The next window opens where this one was, with its widths.
    EXPECT_TRUE(showNew("Invoice", [&](Invoice* w) {
        EXPECT_EQ(w->geometry().topLeft(), QPoint(TwipsToPixels(1440), TwipsToPixels(720)));
        EXPECT_EQ(w->width(), TwipsToPixels(10500));
        EXPECT_EQ(w->grdDataGrid()->columnWidth(3), TwipsToPixels(3000));
        w->cmdClose_Click();
    }));
}

// A window closed while minimised keeps the placement stored before.
TEST_P(InvoiceLifeCycleTest, MinimisedCloseKeepsThePlacement)
{
    SaveSetting("InvoiceTop", "100");
    SaveSetting("InvoiceLeft", "200");
    SaveSetting("InvoiceWidth", "9000");
    SaveSetting("InvoiceHeight", "7000");
    EXPECT_TRUE(showNew("Invoice", [](Invoice* w) {
        w->move(300, 300);
        w->setWindowState(Qt::WindowMinimized);
        w->cmdClose_Click();
    }));
    EXPECT_EQ(GetSetting("InvoiceTop"), "100");
    EXPECT_EQ(GetSetting("InvoiceLeft"), "200");
    EXPECT_EQ(GetSetting("InvoiceWidth"), "9000");
}

// A new document takes the kind's stored tax defaults; a stored one keeps its own. A value that is
// no number keeps the document's.
TEST_P(InvoiceLifeCycleTest, NewDocumentsTakeTheStoredTaxDefaults)
{
    IniFile ini = IniFile::load(MainIniPath());
    ini.setValue("Invoice", "TaxRate", "7.5");
    ini.setValue("Invoice", "TaxRate2", "abc");
    ini.setValue("Invoice", "CalcTax", "True");
    ini.setValue("Invoice", "TaxShipping", "1");
    ASSERT_TRUE(ini.save(MainIniPath()));
    LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
    auto w = load("Invoice");
    EXPECT_DOUBLE_EQ(w->rs()->value("TaxRate").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(w->rs()->value("TaxRate2").toDouble(), 0);
    EXPECT_TRUE(w->rs()->value("CalcTax").toBool());
    EXPECT_TRUE(w->rs()->value("TaxShipping").toBool());
    EXPECT_FALSE(w->rs()->value("CalcTax2").toBool());
    EXPECT_EQ(qobject_cast<QLineEdit*>(w->txtFields(15))->text(), "7,5");

    exec("insert into Invoice (InvKey, InvNomer, TxnType, TaxRate, CalcTax) values (40, '1040', 0, 3, 0)");
    auto stored = loadStored("Invoice", "40");
    EXPECT_DOUBLE_EQ(stored->rs()->value("TaxRate").toDouble(), 3);
    EXPECT_FALSE(stored->rs()->value("CalcTax").toBool());
}

// File > " &Page Options" in a stored invoice: the captions and tax keys stored first, the kind's
// print options shown, what they store taken as the document's tax settings (the document then
// counts as changed), the window's own captions kept; a new invoice starts from them.
TEST_P(InvoiceLifeCycleTest, PageOptionsEditsTheKindsPrintOptions)
{
    exec("insert into Invoice (InvKey, InvNomer, TxnType, Status, TaxRate, CalcTax) values (40, '1040', 0, 0, 3, 1)");
    QString title, rateShown, captionShown;
    QString captionBefore, captionAfter;
    bool dirtyAfter = false;
    double rateAfter = 0;
    bool calcTax2After = false;
    WhenModalIs<Invoice>([&](Invoice* w) {
        captionBefore = w->lblLabels(12)->text();
        WhenModalIs<frmProperties>([&](frmProperties* d) {
            title = d->windowTitle();
            rateShown = d->TaxRate(1)->text();
            captionShown = d->fieldText(12);
            d->TaxRate(1)->setText("8.25");
            d->CalcTax(2)->setChecked(true);
            d->setFieldText(12, "Rebate");
            d->findChild<QPushButton*>("cmdOk")->click();
        });
        w->findChild<QAction*>("mnuPageOptions")->trigger();
        captionAfter = w->lblLabels(12)->text();
        dirtyAfter = w->isDirty();
        rateAfter = w->rs()->value("TaxRate").toDouble();
        calcTax2After = w->rs()->value("CalcTax2").toBool();
        TestPresenter().answers << Vb::Yes;
        w->cmdClose_Click();
    });
    window = std::make_unique<Invoice>();
    window->pbRegim = "Invoice";
    window->pbInvKey = "40";
    EXPECT_TRUE(window->Show());
    EXPECT_EQ(title, "Invoice Options");
    EXPECT_EQ(rateShown, "3"); // the document's rate, stored before the dialog opened
    EXPECT_EQ(captionShown, captionBefore);
    EXPECT_EQ(captionAfter, captionBefore);
    EXPECT_TRUE(dirtyAfter);
    EXPECT_DOUBLE_EQ(rateAfter, 8.25);
    EXPECT_TRUE(calcTax2After);
    EXPECT_EQ(count("select count(*) from Invoice where TaxRate = 3"), 1) << "the stored invoice is unchanged";

    auto fresh = load("Invoice");
    EXPECT_DOUBLE_EQ(fresh->rs()->value("TaxRate").toDouble(), 8.25);
    EXPECT_TRUE(fresh->rs()->value("CalcTax2").toBool());
}

// The panels: the status line at the bottom, the grid down to the comments panel, the totals to
// the right edge; a very small window keeps a grid of 200 and totals of 1000 twips.
TEST(DocumentPanels, ArrangedOnEveryResize)
{
    const DocumentPanelSizes sizes;
    const DocumentPanelRules sales;
    const DocumentPanelPlaces p = ArrangeDocumentPanels(10000, 8000, sizes, sales);
    EXPECT_EQ(Place(p.status), "0,7652 10000x348");
    EXPECT_EQ(Place(p.toolBar), "0,0 10000x444");
    EXPECT_EQ(Place(p.header), "10,444 9975x2850");
    EXPECT_EQ(Place(p.gridToolBar), "0,3294 10000x375");
    EXPECT_EQ(Place(p.comments), "10,5377 4890x2265");
    EXPECT_EQ(Place(p.totals), "4910,5377 5070x2265");
    EXPECT_EQ(Place(p.grid), "10,3669 9975x1698");

    const DocumentPanelPlaces small = ArrangeDocumentPanels(3000, 5000, sizes, sales);
    EXPECT_EQ(small.totals.width(), 1000);
    EXPECT_EQ(small.grid.height(), 200);

    DocumentPanelRules receipt;
    receipt.headerLeft = 20;
    receipt.headerWidthLess = 40;
    receipt.gridBottomGap = 20;
    const DocumentPanelPlaces r = ArrangeDocumentPanels(10000, 8000, sizes, receipt);
    EXPECT_EQ(Place(r.header), "20,444 9960x2850");
    EXPECT_EQ(r.grid.height(), 5377 - 3669 - 20);
}
STOCKLANE_BOTH_ENGINES(InvoiceLifeCycleTest);
