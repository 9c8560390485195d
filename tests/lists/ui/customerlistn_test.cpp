// The master picker on both engines: items on a location with their quantities, an item type
// without the filter, selection and a kept picker shown again, sort numbers from the "By ..."
// items and headings, the group combo and the filter, Find, the click-away check, a mode the
// picker does not know, and the location list's "List of Products on the Location".
#include "listwindowfixture.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/settings.h"
#include "lists/listsort.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/find.h"
#include "lists/ui/listnavigator.h"
#include "support/whenmodal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

// Drives the master picker through its own controls and handlers and checks the grid rows, the
// sort and filter clauses, the ini entries and the key left in pbInvKey. Each test builds a picker
// for one mode with open() and reads it through column() and currentKey(). Where a window runs
// modally, the WhenModalIs handler is queued before the call that shows it, and what it records is
// checked after that call returns. Sort and filter settings live in ini sections named after the
// mode, so a test writes them before the load that reads them.
class MasterPickerWindowTest : public ListWindowTest {
protected:
    void TearDown() override
    {
        // The picker must go before the base class takes down what it set up. As a member it would
        // otherwise live until the fixture object itself is destroyed, which is after TearDown.
        picker.reset();
        ListWindowTest::TearDown();
    }
    // A new picker of the mode, loaded as an opener loads it (placing it loads it).
    CustomerListN& open(const QString& regim, long location = 0, bool select = true, long invKey = -1)
    {
        // Destroys the old picker before the next is built; make_unique alone would construct the
        // new one while the old one still lived. A reference returned by an earlier open() is
        // dangling from here on.
        picker.reset();
        // The filter window is one shared instance and this flag stays set after a run, so it is
        // cleared for each picker opened here.
        Filter::Default().pbFilterIni = false;
        picker = std::make_unique<CustomerListN>();
        picker->regim = regim;
        picker->pbSelect = select;
        picker->pbInvKey = invKey;
        picker->pbLocation = location;
        // Mode, key and location have to be set above this line, because placing the window runs
        // the load that reads them.
        picker->setTop(1000);
        picker->setLeft(1500);
        return *picker;
    }
    // The values come back joined by commas in row order, so one comparison checks which rows are
    // listed and how they are sorted.
    QString column(const QString& field) const { return Column(picker->DataGrid1(), field); }
    // Reads the recordset, not the grid, so it also shows that the recordset follows the grid's
    // current row.
    long currentKey() const { return picker->ListRecordset()->value("CustomerKey").toLongLong(); }

    std::unique_ptr<CustomerListN> picker;
};

TEST_P(MasterPickerWindowTest, ItemsOnALocationShowTheirQuantityThere)
{
    // Number 1 ascending sorts by name. It is written before open() so that the row order below is
    // fixed.
    ASSERT_TRUE(WriteListSort("ProductWList", {"Asc", 1, ""}));
    CustomerListN& p = open("ProductW", 1, false);
    EXPECT_TRUE(p.ListLoaded());
    EXPECT_EQ(p.windowTitle(), "Items on the Location: _Wrenfold");
    EXPECT_FALSE(p.lblLocation(0)->isHidden());
    EXPECT_EQ(p.lblLocation(1)->text(), "_Wrenfold");
    EXPECT_EQ(Headings(p.DataGrid1()), "Item|Description|On_Location|Cost|Category");
    EXPECT_EQ(column("FullName"), "Anchor,Bolt,Kit");
    // Pairs with the names above: Anchor 5, Bolt 85, Kit 1. Setup has no quantity here and is left
    // out of this mode.
    EXPECT_EQ(column("On_Location"), "5,85,1");
    EXPECT_FALSE(p.cmbGroup()->isHidden());
    EXPECT_FALSE(p.button("cmdSelect")->isVisible());

    // The item mode with a location keeps the items that have none there; its caption stays.
    ASSERT_TRUE(WriteListSort("ProductList", {"Asc", 1, ""}));
    open("Product", 2);
    EXPECT_EQ(picker->windowTitle(), "");
    EXPECT_EQ(column("FullName"), "Anchor,Bolt,Kit,Setup");
    // At location 2 Anchor has -1 and Bolt 5. Kit and Setup have none there and show 0, where the
    // ProductW mode would drop both.
    EXPECT_EQ(column("On_Location"), "-1,5,0,0");
    EXPECT_EQ(picker->lblLocation(1)->text(), "Back store");
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
}

TEST_P(MasterPickerWindowTest, AnItemTypeListsThatTypeOnlyWithoutTheFilter)
{
    FilterCriteria c;
    c.chkName = true;
    c.cmbName = "Like";
    c.txtName = "hex";
    // Criteria are kept under "ProductListL", apart from the sort order under "ProductList".
    ASSERT_TRUE(WriteFilterCriteria("ProductListL", c));
    open("Product");
    EXPECT_EQ(column("FullName").split(',').size(), 1) << "the saved filter applies";
    EXPECT_TRUE(picker->button("cmdFilter")->isEnabled());

    // open() cannot be used here: it loads on placement, and pbType must be set before the load.
    picker.reset();
    picker = std::make_unique<CustomerListN>();
    picker->regim = "Product";
    picker->pbType = 12;
    picker->Load();
    EXPECT_EQ(column("FullName"), "Kit");
    EXPECT_TRUE(picker->ListSql().contains(" Where ProdType=12"));
    // The saved "hex" criterion is still in the ini file, so the missing LIKE shows that a type
    // makes the load pass over it.
    EXPECT_FALSE(picker->ListSql().contains("LIKE"));
    EXPECT_FALSE(picker->button("cmdFilter")->isEnabled());
}

TEST_P(MasterPickerWindowTest, SelectionHidesAKeptPickerThatPositionsOnTheNextKey)
{
    ASSERT_TRUE(WriteListSort("CustomerList", {"Asc", 1, ""}));
    CustomerListN& p = open("Customer", 0, true, 2);
    // The accented name comes after Zeller on both engines, so the order is not a language-aware
    // one.
    EXPECT_EQ(column("FullName"), "O'Brien,Zeller,ábel");
    long shownOn = 0;
    WhenModalIs<CustomerListN>([&](CustomerListN* w) {
        shownOn = currentKey();
        EXPECT_TRUE(w->Timer1Running());
        EXPECT_TRUE(w->button("cmdSelect")->isDefault());
        // Rows count from 0, so this moves from key 2 to Zeller, whose key 1 becomes the answer.
        w->DataGrid1()->setCurrentRow(1);
        w->cmdSelect_Click();
    });
    p.Show();
    EXPECT_EQ(shownOn, 2);
    EXPECT_EQ(p.pbInvKey, 1);
    // Selecting only hides the picker: the rows stay loaded for the next Show(), while the
    // click-away timer has to stop.
    EXPECT_TRUE(p.IsLoaded());
    EXPECT_FALSE(p.isVisible());
    EXPECT_FALSE(p.Timer1Running());

    // Shown again for another field: only the activation runs.
    Recordset* rows = p.ListRecordset();
    p.pbInvKey = 3;
    WhenModalIs<CustomerListN>([&](CustomerListN* w) {
        shownOn = currentKey();
        w->cmdSelect_Click();
    });
    p.Show();
    EXPECT_EQ(shownOn, 3);
    EXPECT_EQ(p.ListRecordset(), rows);
    EXPECT_EQ(p.pbInvKey, 3);

    // A key not in the list leaves the current row; Close answers -1 and unloads.
    p.pbInvKey = 99;
    WhenModalIs<CustomerListN>([&](CustomerListN* w) {
        shownOn = currentKey();
        w->cmdClose_Click();
    });
    p.Show();
    EXPECT_EQ(shownOn, 3);
    EXPECT_EQ(p.pbInvKey, -1);
    EXPECT_FALSE(p.IsLoaded());
    // Closing also clears the mode, so a closed picker needs its mode set again before another
    // use.
    EXPECT_EQ(p.regim, "");
    // The unload stores the window width and the grid's row height; the test asks only that
    // something was written.
    EXPECT_NE(GetSetting("CustomerListnWidth"), "");
    EXPECT_NE(ReadIniString(GridIniPath(), "GridColumnCustomerListN", "RowHeight", ""), "");

    // An empty list: the selection gives -1 and hides; the navigator moves nothing.
    exec("delete from Vendor");
    open("Vendor");
    picker->pctNavigator()->cmdNext_Click();
    picker->pctNavigator()->cmdLast_Click();
    // With no rows there is no current row, and neither Next nor Last may turn -1 into a row
    // number.
    EXPECT_EQ(picker->DataGrid1()->currentRow(), -1);
    WhenModalIs<CustomerListN>([](CustomerListN* w) { w->cmdSelect_Click(); });
    picker->Show();
    EXPECT_EQ(picker->pbInvKey, -1);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
}

TEST_P(MasterPickerWindowTest, SortNumbersFromItemsAndHeadings)
{
    open("Customer");
    picker->menuItem("mnuByDate")->trigger(); // number 2: the company name
    EXPECT_EQ(picker->SortClause(), "CompanyName");
    EXPECT_EQ(column("CompanyName"), "10% Outlet,Acme Tools,Ó Briain & Sons");
    EXPECT_TRUE(picker->menuItem("mnuByDate")->isChecked());
    picker->menuItem("mnuByDate")->trigger(); // the marked item again reverses
    EXPECT_EQ(ReadIniString(MainIniPath(), "CustomerList", "SortOrder", ""), "Desc");
    EXPECT_EQ(column("CompanyName"), "Ó Briain & Sons,Acme Tools,10% Outlet");
    EXPECT_EQ(picker->menuItem("mnuSorting")->text(), "Sort Descending");

    // A heading's position is a sort number: column 3 is number 3, the phone.
    picker->DataGrid1_HeadClick(3);
    // The checked item is the one that shares number 3, whatever its name says; item names and
    // sort fields do not correspond.
    EXPECT_EQ(picker->SortClause(), "Phone1");
    EXPECT_TRUE(picker->menuItem("mnuByCustomer")->isChecked());
    // Numbers whose field the view lacks give the keys' order instead of a failed load.
    picker->menuItem("mnuByPaid")->trigger();
    EXPECT_EQ(picker->SortClause(), "");
    EXPECT_TRUE(picker->ListSql().endsWith(" Order by CustomerKey")) << picker->ListSql().toStdString();
    EXPECT_EQ(picker->DataGrid1()->rowCount(), 3);
    EXPECT_TRUE(picker->ListLoaded());

    // What the master list pane stores there, text or numbers out of range: no order, no failure.
    for (const char* stored : {"abc", "40", "-1"}) {
        // Written before open(), because each new picker takes its sort number from the ini file
        // while loading. The three values stand for text, a number too high and one too low.
        ASSERT_TRUE(WriteIniString(MainIniPath(), "CustomerList", "SortKey", stored));
        open("Customer");
        EXPECT_EQ(picker->SortClause(), "") << stored;
        EXPECT_EQ(picker->DataGrid1()->rowCount(), 3) << stored;
    }
    // The direction item.
    picker->mnuSorting_Click();
    EXPECT_EQ(ReadIniString(MainIniPath(), "CustomerList", "SortOrder", ""), "Asc");
    picker->mnuSorting_Click();
    // This item stores "Des" while repeating a "By ..." item stores "Desc", so code that reads
    // SortOrder meets both spellings.
    EXPECT_EQ(ReadIniString(MainIniPath(), "CustomerList", "SortOrder", ""), "Des");
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
}

TEST_P(MasterPickerWindowTest, GroupFilterAndFind)
{
    open("Product", 0, false);
    QComboBox* group = picker->cmbGroup();
    EXPECT_EQ(group->itemText(0), "<All Categories>");
    group->setCurrentIndex(group->findText("Kits"));
    // The handler is called directly, as setting the index in code does not emit the combo's
    // activated signal.
    picker->cmbGroup_Click();
    EXPECT_EQ(column("FullName"), "Kit");
    // The combo writes into the same section as the filter window's criteria, so the group counts
    // as a filter: the button turns green and the menu item is checked.
    EXPECT_EQ(ReadIniString(MainIniPath(), "ProductListL", "txtGroup", ""), "Kits");
    EXPECT_EQ(picker->button("cmdFilter")->palette().color(QPalette::Button), QColor(0, 192, 0));
    EXPECT_TRUE(picker->menuItem("mnuFilter")->isChecked());
    group->setCurrentIndex(0);
    picker->cmbGroup_Click();
    EXPECT_EQ(picker->DataGrid1()->rowCount(), 4);
    // The first entry switches the group criterion off with "0"; all four items return and the
    // button goes back to grey.
    EXPECT_EQ(ReadIniString(MainIniPath(), "ProductListL", "chkGroup", ""), "0");
    EXPECT_EQ(picker->button("cmdFilter")->palette().color(QPalette::Button), QColor(224, 224, 224));

    // The filter window on the picker's own criteria; on a location the list keeps its condition.
    open("ProductW", 1, false);
    // Queued before cmdFilter_Click(), which does not return until the filter window has closed.
    WhenModalIs<Filter>([](Filter* f) {
        EXPECT_EQ(f->pbCurrent_Form, "ProductWListL");
        f->chkName->setChecked(true);
        f->cmbName->setCurrentText("Like");
        f->txtName->setText("wall");
        f->cmdOK_Click();
    });
    picker->cmdFilter_Click();
    // "Anchor" does not contain "wall", so in this list the name criterion reaches more than the
    // FullName column.
    EXPECT_EQ(column("FullName"), "Anchor");
    // The location's condition on the quantity is put after the user's criteria, so filtering
    // cannot bring back items with none there.
    EXPECT_TRUE(picker->FilterClause().endsWith(" <> 0"));

    // Find from the row after the current one.
    ASSERT_TRUE(WriteListSort("CustomerList", {"Asc", 1, ""}));
    open("Customer");
    WhenModalIs<Find>([](Find* f) {
        f->txtFind->setText("acme");
        f->cmdFind_Click();
    });
    picker->cmdFind_Click();
    EXPECT_EQ(currentKey(), 1);
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
}

TEST_P(MasterPickerWindowTest, ClickAwayEventsStopTheCheckAndNothingElse)
{
    CustomerListN& p = open("Customer");
    // Each flag starts as the opposite of what is expected below, so a handler that never ran
    // fails every check.
    bool afterInside = false, afterOutside = true, afterReload = false, afterDeactivate = true, stillShown = false;
    WhenModalIs<CustomerListN>([&](CustomerListN* w) {
        const QPoint inside = w->DataGrid1()->viewport()->mapToGlobal(QPoint(5, 5));
        QMouseEvent in(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(inside), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
        QApplication::sendEvent(w->DataGrid1()->viewport(), &in);
        afterInside = w->Timer1Running();
        // The point lies 40 pixels past the frame's corner both ways, and the press is sent to the
        // main window instead of the picker.
        const QPoint outside = w->frameGeometry().bottomRight() + QPoint(40, 40);
        QMouseEvent out(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(outside), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(main.get(), &out);
        afterOutside = w->Timer1Running();
        // Without this restart the timer would already be stopped and the deactivation step below
        // would prove nothing.
        w->cmdRefresh_Click(); // a load starts the check again
        afterReload = w->Timer1Running();
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(w, &deactivate);
        afterDeactivate = w->Timer1Running();
        stillShown = w->isVisible();
        // Nothing above closed the picker, so the handler has to do it for Show() to return.
        w->cmdClose_Click();
    });
    p.Show();
    EXPECT_TRUE(afterInside);
    EXPECT_FALSE(afterOutside);
    EXPECT_TRUE(afterReload);
    EXPECT_FALSE(afterDeactivate);
    EXPECT_TRUE(stillShown);
}

TEST_P(MasterPickerWindowTest, AModeThePickerDoesNotKnowShowsAnEmptyList)
{
    open("Supplier");
    // The unknown mode is reported once, during the load; the window can still be shown and
    // answers -1 on selection.
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(picker->DataGrid1()->rowCount(), 0);
    EXPECT_FALSE(picker->ListLoaded());
    WhenModalIs<CustomerListN>([](CustomerListN* w) { w->cmdSelect_Click(); });
    picker->Show();
    EXPECT_EQ(picker->pbInvKey, -1);
}

TEST_P(MasterPickerWindowTest, TheLocationListOpensTheItemsOfItsCurrentLocation)
{
    CustomerList1 pane;
    pane.resize(900, 500);
    pane.regim = "Warehouse";
    pane.pbCustomer = -1;
    pane.Form_Load();
    // Asserted, because everything below depends on location 2 being the current row.
    ASSERT_TRUE(pane.DataGrid1()->setCurrentRow(pane.DataGrid1()->gridModel()->rowOfKey(2)));
    QString title, items, mode;
    long location = 0;
    bool select = true;
    WhenModalIs<CustomerListN>([&](CustomerListN* w) {
        // The values are copied out while the picker is open, since it is unloaded by the time
        // cmdProduct_Click() returns.
        title = w->windowTitle();
        items = Column(w->DataGrid1(), "FullName");
        mode = w->regim;
        location = w->pbLocation;
        select = w->pbSelect;
        w->cmdClose_Click();
    });
    pane.cmdProduct_Click();
    EXPECT_EQ(title, "Items on the Location: Back store");
    // Of the four quantities at location 2, -1, 5, 0 and 0, the two that are not zero remain; a
    // negative one counts as being there.
    EXPECT_EQ(QStringList(items.split(',')).size(), 2) << items.toStdString();
    EXPECT_EQ(mode, "ProductW");
    EXPECT_EQ(location, 2);
    EXPECT_FALSE(select);
    EXPECT_EQ(pane.pbInvKey, 2);
    // The position is stored under a name made from the mode, unlike the width, which is under
    // CustomerListnWidth.
    EXPECT_NE(GetSetting("ProductWListLeft"), "") << "unloaded afterwards";
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
}

// GoogleTest joins parameters to tests by suite name when the program starts, so the test below
// this line also runs on both engines.
STOCKLANE_BOTH_ENGINES(MasterPickerWindowTest);

// Help says what Help > Contents says: no help ships.
TEST_P(MasterPickerWindowTest, HelpSaysNoHelpShips)
{
    open("Customer");
    TestPresenter().clear();
    // A simulated click on the button itself also checks that it is connected, which calling a
    // handler directly would not.
    QTest::mouseClick(picker->findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
    EXPECT_EQ(TestPresenter().prompts(),
              QStringList{"Unable to display Help Contents. There is no Help associated with this project."});
}
