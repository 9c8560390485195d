// The item editor ProduDet on both engines: loading and saving through the window, the type an
// item keeps, the columns the save fills, sub-items through the parent picker, refused parents,
// bad numbers, failed writes, the layout, "&Calculate", the close question, the right and the
// openers registry ("<Add new>" of the sales-tax combo).
#include "itemeditortest.h"
#include "masters/ui/produdet.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/data/recordset.h"
#include "core/ui/combos.h"
#include "core/ui/openers.h"
#include "core/ui/statusline.h"
#include "core/ui/rowbinder.h"
#include "core/userrights.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/filter.h"
#include "masters/itemlayout.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"
#include "database/rowtext.h"
#include "support/schematest.h"
#include "support/whenmodal.h"
#include "support/recordedopeners.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <ostream>

namespace {

// Exercises the item editor from opening to the stored row: boxes are filled by name, the click
// methods are called, and the outcome is read from pbNeedSave, the recorded messages and the
// Product table. A successful save sets pbNeedSave, pbInvKey and pbInvNomer and hides the window,
// while a refused one leaves it open with its edits. Messages pile up in the shared presenter, so
// a case clears it before the step whose messages it counts. Modal windows and pickers get their
// answers before the call that opens them. The starting data holds two items, Hardware (1) and its
// sub-item Bolts (2).
const QString CloseQuestion = "Are you sure you want to close the form without save?";

// A window whose component saver fails after the item row was written.
class FailingComponents : public ProduDet {
public:
    // Public so that a test can switch the failure off and save again in the same window.
    bool fail = true;

protected:
    // Runs after the item row was written and inside the same save, so the exception has to undo
    // that row. The base method is not called: with fail off, this window stores no components.
    void SaveComponents() override
    {
        if (fail)
            throw AppError(5, "Components could not be saved.");
    }
};

} // namespace

TEST_P(ItemEditorTest, ANewItemIsSavedWithItsTypeAndFoundAgainByItsKeyAndFullName)
{
    // Types -1 and 0 both end as 2, while 10 and 12 are kept. The accents and apostrophes in names
    // and codes would break a statement that pasted the text in between quotes.
    const struct {
        long pbType;
        const char* name;
        const char* code;
        long savedType;
    } cases[] = {
        {-1, "Café O'Neil", "Ä'1", 2},
        {0, "Washer", "", 2},
        {10, "State tax", "", 10},
        {12, "Kit", "K-1", 12},
    };
    for (const auto& c : cases) {
        ProduDet& w = open(-1, c.pbType);
        EXPECT_EQ(w.CurrentType(), c.savedType);
        EXPECT_FALSE(okEnabled()) << "loading ends unchanged";
        type("txtProductName", c.name);
        type("txtProductCode", c.code);
        EXPECT_TRUE(okEnabled());
        w.cmdOK_Click();
        EXPECT_TRUE(w.pbNeedSave) << c.name << " " << prompts().join('/').toStdString();
        EXPECT_EQ(w.pbInvNomer, c.name);
        // The name is bound, and the row found must carry the key the window reports. Both price
        // methods start as Manual, with price and TaxInv at 0.
        EXPECT_EQ(rows("select ProductKey, ProdType, MethodSales, MethodList, SalesPrice, TaxInv from Product "
                       "where FullName = ?",
                       {c.name}),
                  QStringList{QString::number(w.pbInvKey) + "|" + QString::number(c.savedType) + "|Manual|Manual|0|0"})
            << c.name;
        EXPECT_FALSE(w.isVisible());
    }
    // A bar code with an apostrophe and a non-ASCII letter is found again in other letter case.
    ProduDet& w = open(-1);
    type("txtProductName", "Other");
    // The first case stored the code with a capital Ä. SQLite's own case folding covers ASCII
    // letters alone, so this match shows that the comparison does not rest on it.
    type("txtProductCode", "ä'1");
    w.cmdOK_Click();
    EXPECT_FALSE(w.pbNeedSave);
    EXPECT_EQ(TestPresenter().shown.value(0).title, "Bar Code");

    // A stored item of type 0 shows and saves as an inventory part.
    ProduDet& bolts = open(2);
    EXPECT_EQ(bolts.CurrentType(), 2);
    type("txtWeight", "2.5");
    // Drops the bar code message of the refused save above, which the check for no prompts would
    // otherwise find.
    TestPresenter().clear();
    bolts.cmdOK_Click();
    // Carriage returns are turned into ~ so that a prompt of several lines stays readable in the
    // failure output.
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join("/").replace(QChar(13), "~").toStdString();
    EXPECT_EQ(rows("select ProdType, Weight, FullName, Sublevel, Parent from Product where ProductKey=2"),
              QStringList{"2|2.5|Hardware:Bolts|1|1"});
}

TEST_P(ItemEditorTest, TheSaveCopiesTheDescriptionAndStoresABlankCategoryEmpty)
{
    ProduDet& w = open(-1);
    EXPECT_EQ(child<QComboBox>("cmbKeyCode")->count(), 1) << "the categories in use";
    type("txtProductName", "Nut");
    child<QPlainTextEdit>("txtInvDescription")->setPlainText("Hex nut M6");
    QComboBox* category = child<QComboBox>("cmbKeyCode");
    category->setEditText("");
    // Typed and erased with real key events, so the combo sees an edit by the user that ends in an
    // empty text, which setEditText alone would not give it.
    QTest::keyClicks(category->lineEdit(), "x");
    QTest::keyClick(category->lineEdit(), Qt::Key_Backspace);
    w.Binder()->leave(category);
    EXPECT_EQ(category->currentText(), " ") << "a field combo left empty holds a blank";
    w.cmdOK_Click();
    ASSERT_TRUE(w.pbNeedSave) << prompts().join('/').toStdString();
    // The category shows as a blank but is stored as an empty string: a Null would read as \"-\"
    // in these rows, as the Serial check further down shows. PODescription gets the text of
    // InvDescription though nobody typed it.
    EXPECT_EQ(rows("select InvDescription, PODescription, KeyCode, UserKey from Product where ProductKey=?",
                   {qlonglong(w.pbInvKey)}),
              QStringList{"Hex nut M6|Hex nut M6||0"});

    // A stored item's category cleared.
    ProduDet& hw = open(1);
    QComboBox* vendors = hw.findChild<QComboBox*>("cmbPrefVendorKey");
    EXPECT_EQ(vendors->count(), 1);
    EXPECT_EQ(vendors->itemText(0), "Northwind") << "received from it";
    EXPECT_EQ(vendors->currentIndex(), -1) << "none preferred yet";
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user. It is
    // emitted by hand so that the choice reaches the bound row.
    vendors->setCurrentIndex(0);
    emit vendors->activated(0);
    EXPECT_EQ(hw.Binder()->value("PrefVendorKey").toLongLong(), 1);
    category = child<QComboBox>("cmbKeyCode");
    EXPECT_EQ(category->currentText(), "Metal");
    category->lineEdit()->selectAll();
    QTest::keyClick(category->lineEdit(), Qt::Key_Delete);
    hw.Binder()->leave(category);
    hw.cmdOK_Click();
    EXPECT_EQ(rows("select KeyCode, PrefVendorKey from Product where ProductKey=1"), QStringList{"|1"});
}

TEST_P(ItemEditorTest, ASubItemOfASubItemGetsItsFullPathThroughTheParentPicker)
{
    ProduDet& w = open(-1);
    // The blanks around the name are there to be trimmed: the saved name is M6, and so is the last
    // part of the full name.
    type("txtProductName", " M6 ");
    QCheckBox* sub = child<QCheckBox>("chkSublevel");
    EXPECT_FALSE(child<QPushButton>("cmdParent")->isEnabled());
    sub->click();
    EXPECT_TRUE(child<QPushButton>("cmdParent")->isEnabled());
    // Ticked but without a parent, the item is refused before anything is written, and the same
    // window goes on to be saved below.
    w.cmdOK_Click();
    EXPECT_EQ(prompts(), QStringList{"You must select a Parent Name"});

    pickInPicker(2);
    w.cmdParent_Click();
    // The box shows Bolts and not the path Hardware:Bolts; the full name is put together by the
    // save.
    EXPECT_EQ(box("txtParent")->text(), "Bolts") << "the parent's own name";
    TestPresenter().clear();
    w.cmdOK_Click();
    ASSERT_TRUE(w.pbNeedSave) << prompts().join('/').toStdString();
    EXPECT_EQ(w.pbInvNomer, "Hardware:Bolts:M6");
    // Sublevel is one more than the parent's: Bolts is at 1, so M6 is at 2.
    EXPECT_EQ(rows("select ProductName, FullName, Parent, Sublevel from Product where ProductKey=?",
                   {qlonglong(w.pbInvKey)}),
              QStringList{"M6|Hardware:Bolts:M6|2|2"});
    // Copied because the next open() gives the test another editor, and w is not to be used after
    // it.
    const long m6 = w.pbInvKey;

    // Unticking takes the item back to the top.
    ProduDet& again = open(m6);
    EXPECT_TRUE(child<QCheckBox>("chkSublevel")->isChecked());
    EXPECT_EQ(box("txtParent")->text(), "Bolts");
    child<QCheckBox>("chkSublevel")->click();
    EXPECT_EQ(box("txtParent")->text(), "");
    again.cmdOK_Click();
    // Unticking clears all that came from the parent: Parent and Sublevel go back to 0, and the
    // full name loses its Hardware:Bolts: part.
    EXPECT_EQ(rows("select FullName, Parent, Sublevel from Product where ProductKey=?", {qlonglong(m6)}),
              QStringList{"M6|0|0"});
}

TEST_P(ItemEditorTest, AnItemCannotSitUnderItselfOrUnderItsOwnSubItems)
{
    ProduDet& w = open(1); // Hardware, above Bolts
    child<QCheckBox>("chkSublevel")->click();
    // Key 1 is Hardware itself, and key 2 is Bolts, whose parent is Hardware. Either one would
    // close a circle in which no item is at the top.
    for (long key : {1L, 2L}) {
        TestPresenter().clear();
        pickInPicker(key);
        w.cmdParent_Click();
        EXPECT_EQ(prompts(), QStringList{"An item cannot be a sub-item of itself or of one of its own sub-items."})
            << key;
        EXPECT_EQ(box("txtParent")->text(), "") << "Parent stays";
        EXPECT_EQ(w.Binder()->value("Parent").toString(), "0");
    }
    // Nor through a Parent set in the row by other means.
    w.Binder()->setValue("Parent", "2");
    box("txtParent")->setText("Bolts");
    TestPresenter().clear();
    w.cmdOK_Click();
    EXPECT_FALSE(w.pbNeedSave);
    EXPECT_EQ(rows("select Parent, Sublevel from Product where ProductKey=1"), QStringList{"0|0"});
}

TEST_P(ItemEditorTest, ANumberBoxKeepsTheTextItRefusedAndTheSaveRefusesIt)
{
    ProduDet& w = open(-1);
    // The window has to be active, since the checks below read the focus widget after each refused
    // save.
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    type("txtProductName", "Nut");
    // The spy has to exist before the typing; signals sent earlier are not counted.
    QSignalSpy beeps(w.Binder(), &RowBinder::numberRefused);
    type("txtWeight", "abc");
    EXPECT_EQ(box("txtWeight")->text(), "abc");
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(w.StatusBar1()->Stext(), "\"abc\" cannot be read as a number.");
    // The save refuses the same text again, now with the name of the box in front, and puts the
    // focus on that box.
    w.cmdOK_Click();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Weight: \"abc\" cannot be read as a number.");
    EXPECT_EQ(QApplication::focusWidget(), box("txtWeight"));
    TestPresenter().clear();
    // Makes the weight valid again, so that the next refusal can only come from the minimum.
    type("txtWeight", "0");

    // With false the box is not left, so its text has not yet been checked when OK is pressed. The
    // save has to check it first, or 5x would slip past.
    type("txtMinQuantity", "5x", false); // OK pressed without leaving the box
    w.cmdOK_Click();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Minimum: \"5x\" cannot be read as a number.");
    EXPECT_EQ(TestPresenter().shown[0].title, "Minimum");
    EXPECT_EQ(QApplication::focusWidget(), box("txtMinQuantity"));
    EXPECT_FALSE(w.pbNeedSave);
    EXPECT_EQ(rows("select count(*) from Product"), QStringList{"2"});

    // A price in its display format is a number.
    type("txtMinQuantity", "5");
    // Leaving the box formats 1234.5 as 1,234.50. The save then has to read that text back,
    // separator included, as 1234.5.
    type("txtSalesPrice", "1234.5");
    EXPECT_EQ(box("txtSalesPrice")->text(), "1,234.50");
    TestPresenter().clear();
    w.cmdOK_Click();
    EXPECT_TRUE(w.pbNeedSave) << prompts().join('/').toStdString();
    EXPECT_EQ(rows("select SalesPrice, MinQuantity, Weight from Product where FullName='Nut'"),
              QStringList{"1234.5|5|0"});
}

TEST_P(ItemEditorTest, AFailedSaveWritesNothingAndKeepsTheWindowWithItsEdits)
{
    // The database refuses one name.
    if (engine() == Engine::SQLite)
        exec("create trigger refuse_boom before insert on Product when NEW.ProductName = 'Boom' "
             "begin select raise(abort, 'Boom is refused'); end");
    else
        exec("alter table Product add constraint refuse_boom check (ProductName <> 'Boom')");
    // The refusal comes from the database itself, by a trigger or a check constraint, so the
    // editor's own checks pass and the error appears only at the write.
    ProduDet& w = open(-1);
    w.show();
    type("txtProductName", "Boom");
    w.cmdOK_Click();
    EXPECT_FALSE(w.pbNeedSave);
    EXPECT_TRUE(w.isVisible());
    // OK stays enabled because the edits are still unsaved and can be corrected and tried again.
    EXPECT_TRUE(okEnabled());
    ASSERT_EQ(TestPresenter().shown.size(), 1) << "the database's errors";
    EXPECT_EQ(rows("select count(*) from Product"), QStringList{"2"});
    EXPECT_EQ(box("txtProductName")->text(), "Boom");

    type("txtProductName", "Bang");
    w.cmdOK_Click();
    EXPECT_TRUE(w.pbNeedSave);
    // Asks for keys above 2 instead of key 3, so a number used up by the refused insert would not
    // matter.
    EXPECT_EQ(rows("select ProductName from Product where ProductKey > 2"), QStringList{"Bang"});
}

TEST_P(ItemEditorTest, AFailureAfterTheRowWasWrittenRollsTheRowBack)
{
    // The first pass adds an item, the second renames Hardware: the rollback has to undo an insert
    // as well as an update.
    for (const auto& [key, newName] : {std::pair{-1L, "Gears"}, {1L, "Sprockets"}}) {
        // This editor is not the fixture's window, so it gets the opening fields set by hand and
        // its boxes are looked up on it directly.
        auto w = std::make_unique<FailingComponents>();
        w->pbRegim = "Product";
        w->pbInvKey = key;
        w->pbNew = key < 0;
        ASSERT_TRUE(w->Form_Load());
        w->show();
        QLineEdit* name = w->findChild<QLineEdit*>("txtProductName");
        name->selectAll();
        QTest::keyClicks(name, newName);
        TestPresenter().clear();
        w->cmdOK_Click();
        EXPECT_FALSE(w->pbNeedSave);
        // The key has to stay at -1 after the failed insert. If it kept the number of the row
        // rolled back, the second OK would try to update a row that is not there.
        EXPECT_EQ(w->pbInvKey, key);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(prompts(), QStringList{"Components could not be saved."});
        // Either failure would show: a new row left behind matches by its name, and a rename left
        // behind changes the first two rows.
        EXPECT_EQ(rows("select ProductName from Product where ProductKey <= 2 or ProductName=?", {newName}),
                  (QStringList{"Hardware", "Bolts"}))
            << "rolled back";

        w->fail = false;
        w->cmdOK_Click();
        EXPECT_TRUE(w->pbNeedSave);
        // The second save writes the item once, with no copy left from the first attempt.
        EXPECT_EQ(rows("select count(*) from Product where ProductName=?", {newName}), QStringList{"1"});
        if (key > 0)
            EXPECT_EQ(w->pbInvKey, 1);
    }
    // Gears comes from the first pass and keeps the highest key; Sprockets is Hardware under its
    // new name, still key 1.
    EXPECT_EQ(rows("select ProductName from Product order by ProductKey"), (QStringList{"Sprockets", "Bolts", "Gears"}));
}

TEST_P(ItemEditorTest, TheWindowLaysItselfOutForItsType)
{
    const struct {
        long type;
        QString frames; // shown: 1 upper, 2 price, 4 stock, D extra, T tax, 3 components
        QString description;
    } cases[] = {
        {2, "124D", "Invoice Description"}, {6, "1", "Description"},       {7, "1243", "Invoice Description"},
        {8, "1T", "Description"},           {10, "1T", "Description"},     {11, "13", "Invoice Description"},
        {44, "124D", "Invoice Description"},
    };
    for (const auto& c : cases) {
        ProduDet& w = open(-1, c.type);
        QString frames;
        int lowest = 0;
        // The marks are added in the order of this list, not by number, which is why the expected
        // text for type 7 is 1243 with the components last.
        for (const auto& [name, mark] : {std::pair{"Frame1", "1"}, {"Frame2", "2"}, {"Frame4", "4"}, {"FrameDop", "D"},
                                         {"FrameTax", "T"}, {"Frame3", "3"}})
            if (child<QFrame>(name)->isVisibleTo(&w)) {
                frames += mark;
                // Keeps the lower edge of the lowest frame shown. bottom() is the last pixel
                // inside, hence the 1.
                lowest = std::max(lowest, child<QFrame>(name)->geometry().bottom() + 1);
            }
        EXPECT_EQ(frames.toStdString(), c.frames.toStdString()) << c.type;
        EXPECT_EQ(child<QLabel>("lblInvDescription")->text(), c.description) << c.type;
        EXPECT_EQ(w.LayoutHeight(), ItemLayoutFor(c.type).height) << c.type;
        // The layout's height, or as much more as the status line under the lowest frame needs.
        const int status = std::max(TwipsToPixels(300), w.StatusBar1()->minimumHeight());
        // The larger of two heights wins: the layout's own, or the lowest frame plus the status
        // line, so that the status line never covers a frame.
        EXPECT_EQ(w.height(), std::max(TwipsToPixels(ItemLayoutFor(c.type).height - 420), lowest + status)) << c.type;
        // What the height cuts off is hidden: the picture, its buttons and the comments show
        // in the full layout alone, the picture and its buttons with a sales-tax group's too.
        QString lower;
        for (const char* name : {"Picture1", "cmdImage", "cmdIncrease", "lblComments", "txtComments"})
            lower += child<QWidget>(name)->isVisibleTo(&w) ? "1" : "0";
        // One digit for each widget in the order of the list above: 11111 for the full height of
        // 7200, 11100 for type 11, which shows the picture with its two buttons, and 00000 for the
        // others.
        EXPECT_EQ(lower, ItemLayoutFor(c.type).height == 7200 ? "11111" : c.type == 11 ? "11100" : "00000") << c.type;
    }
    // Types 8 and 10 share the tax frame, so type 8 has to relabel the rate and swap the agency
    // label for the discount note.
    ProduDet& tax = open(-1, 8);
    EXPECT_EQ(child<QLabel>("lblRate")->text(), "Discount %");
    EXPECT_FALSE(child<QLabel>("lblTaxAgency")->isVisibleTo(&tax));
    EXPECT_TRUE(child<QLabel>("lblDiscountNote")->isVisibleTo(&tax));
    EXPECT_TRUE(child<QComboBox>("cmbTaxCode")->isVisibleTo(&tax));
    ProduDet& group = open(-1, 11);
    EXPECT_FALSE(child<QTableView>("DataGrid1")->isEnabled()) << "a sales-tax group keeps no components";
    EXPECT_TRUE(child<QTableView>("DataGrid1")->isVisibleTo(&group));
    // Type 9 puts the payment method in use and offers neither a tax code nor a place under a
    // parent.
    ProduDet& payment = open(-1, 9);
    EXPECT_TRUE(child<QComboBox>("cmbPaymentMethod")->isVisibleTo(&payment));
    EXPECT_FALSE(child<QComboBox>("cmbTaxCode")->isVisibleTo(&payment));
    EXPECT_FALSE(child<QCheckBox>("chkSublevel")->isVisibleTo(&payment));
}

TEST_P(ItemEditorTest, CalculateFillsThePricesAndNamesAMarginItCannotUse)
{
    ProduDet& w = open(-1);
    // List price: 80 plus 25 percent is 100.00. Sales price: 100 less 10 percent is 90.00, so the
    // list price has to be worked out first.
    type("txtYourCost", "80");
    type("txtPercentList", "25");
    type("txtPercentSales", "10");
    child<QComboBox>("cmbMethodList")->setCurrentIndex(1);       // % Markup from Cost
    // The method is also set in the bound row, as setCurrentIndex by itself is not a choice by the
    // user.
    w.Binder()->setValue("MethodList", "% Markup from Cost");
    w.Binder()->setValue("MethodSales", "Discount from List");
    w.Command1_Click();
    EXPECT_EQ(box("txtListPrice")->text(), "100.00");
    EXPECT_EQ(box("txtSalesPrice")->text(), "90.00");
    EXPECT_TRUE(TestPresenter().shown.isEmpty());

    w.Binder()->setValue("MethodSales", "Margin from Cost");
    // A margin is a share of the price, so the price is cost / (1 - margin / 100). At 100 that
    // divides by zero, and the price keeps its 90.00.
    type("txtPercentSales", "100");
    w.Command1_Click();
    EXPECT_EQ(box("txtSalesPrice")->text(), "90.00") << "kept";
    EXPECT_EQ(prompts(), QStringList{"The Sales Price was not calculated: a margin must be below 100. It keeps its value."});
}

// The price methods are the Calculate command's choices and nothing else: typed keys choose the
// first method they begin, also in the open list ("m9" keeps Manual, the first method an "m"
// begins, and shows no "m9"; "mar" Margin); what the combos show is what is stored, and shown
// again. An item stored with "Manual" (as a new item starts) shows the vendor price's "Manual ".
TEST_P(ItemEditorTest, APriceMethodTakesOnlyItsMethodsAndStoresWhatItShows)
{
    exec("update Product set MethodList = 'Manual', MethodSales = 'Manual' where ProductKey = 1");
    ProduDet& w = open(1);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QComboBox* list = child<QComboBox>("cmbMethodList");
    QComboBox* sales = child<QComboBox>("cmbMethodSales");
    EXPECT_EQ(list->currentText(), "Manual ");
    EXPECT_EQ(sales->currentText(), "Manual");
    EXPECT_FALSE(okEnabled());

    sales->setFocus();
    QTest::keyClicks(sales, "m9");
    EXPECT_EQ(sales->currentText(), "Manual");
    EXPECT_EQ(sales->lineEdit(), nullptr) << "no box to type into";
    EXPECT_FALSE(okEnabled()) << "nothing chosen anew";
    // Typed straight after m9. A 9 kept in the search text would make it m9mar, which begins no
    // method.
    QTest::keyClicks(sales, "mar");
    EXPECT_EQ(sales->currentText(), "Margin from Cost");
    EXPECT_EQ(w.Binder()->value("MethodSales").toString(), "Margin from Cost");
    EXPECT_TRUE(okEnabled());

    list->setFocus();
    // Alt+Down opens the list of a combo, and from then on the keys go to the list's view instead
    // of the combo.
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(list->view()->isVisible()) << "the list opened";
    QTest::keyClicks(list->view(), "%");
    EXPECT_EQ(list->view()->currentIndex().data().toString(), "% Markup from Cost");
    // Moving in the open list only marks an entry; Return takes it and closes the list.
    QTest::keyClick(list->view(), Qt::Key_Return);
    EXPECT_EQ(list->currentText(), "% Markup from Cost");

    w.cmdOK_Click();
    ASSERT_TRUE(w.pbNeedSave) << prompts().join('/').toStdString();
    EXPECT_EQ(rows("select MethodList, MethodSales from Product where ProductKey = 1"),
              QStringList{"% Markup from Cost|Margin from Cost"});
    // Opened again from the stored row, so the combos have to find their entries by the saved
    // text.
    open(1);
    EXPECT_EQ(child<QComboBox>("cmbMethodList")->currentText(), "% Markup from Cost");
    EXPECT_EQ(child<QComboBox>("cmbMethodSales")->currentText(), "Margin from Cost");
}

// A method stored that the combo does not offer (one an earlier version let be typed) shows as no
// choice and stays stored through the first activation's walk over the combos and an OK; choosing
// a method replaces it.
TEST_P(ItemEditorTest, AStoredMethodTheComboDoesNotOfferStaysUntilOneIsChosen)
{
    exec("update Product set MethodList = 'm9', MethodSales = 'm9' where ProductKey = 1");
    ProduDet& w = open(1);
    // The window is shown and activated because the first activation moves the focus through the
    // combos, and leaving one could overwrite a stored text it does not offer.
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QComboBox* sales = child<QComboBox>("cmbMethodSales");
    EXPECT_EQ(sales->currentIndex(), -1);
    // An edit elsewhere gives the save something to write, while both methods have to pass through
    // it untouched.
    type("txtSerial", "X-200");
    w.cmdOK_Click();
    ASSERT_TRUE(w.pbNeedSave) << prompts().join('/').toStdString();
    EXPECT_EQ(rows("select MethodList, MethodSales, Serial from Product where ProductKey = 1"),
              QStringList{"m9|m9|X-200"});

    ProduDet& again = open(1);
    again.show();
    QApplication::setActiveWindow(&again);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    QComboBox* list = child<QComboBox>("cmbMethodList");
    list->setFocus();
    // Only the list method is chosen anew. The expected m9 for the sales method shows that the
    // combos are stored independently of each other.
    QTest::keyClicks(list, "%");
    again.cmdOK_Click();
    EXPECT_EQ(rows("select MethodList, MethodSales from Product where ProductKey = 1"),
              QStringList{"% Markup from Cost|m9"});
}

TEST_P(ItemEditorTest, ClosingAfterAnEditAsksAndAfterOKDoesNot)
{
    ProduDet& w = open(1);
    w.show();
    // close() goes through the window's close event, where the question is asked, just as the
    // user's own closing does.
    w.close();
    EXPECT_FALSE(w.isVisible()) << "nothing changed: no question";
    EXPECT_TRUE(TestPresenter().shown.isEmpty());

    ProduDet& edited = open(1);
    edited.show();
    type("txtSerial", "X-200");
    // No keeps the window open with its edits, so the second attempt below can start from the same
    // state.
    TestPresenter().answers = {Vb::No};
    edited.close();
    EXPECT_EQ(prompts(), QStringList{CloseQuestion});
    EXPECT_TRUE(edited.isVisible());
    TestPresenter().answers = {Vb::Yes};
    // Escape takes the same way as closing the window: it asks too, and Yes gives up the edit.
    QTest::keyClick(&edited, Qt::Key_Escape);
    EXPECT_FALSE(edited.isVisible());
    EXPECT_FALSE(edited.pbNeedSave);
    EXPECT_EQ(rows("select Serial from Product where ProductKey=1"), QStringList{"-"}) << "nothing written: still Null";

    ProduDet& saved = open(1);
    saved.show();
    type("txtSerial", "X-200");
    // Clears the questions of the window before, so that an empty record proves OK closed this one
    // without asking.
    TestPresenter().clear();
    saved.cmdOK_Click();
    EXPECT_FALSE(saved.isVisible());
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
    EXPECT_EQ(rows("select Serial from Product where ProductKey=1"), QStringList{"X-200"});
}

TEST_P(ItemEditorTest, TheFirstActivationWalksTheCombosAndRestsOnTheNameInTheFocusColour)
{
    ProduDet& w = open(-1);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* name = box("txtProductName");
    // The walk over the combos ends on the name, the box a new item is filled in from.
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(236, 255, 255));
    EXPECT_EQ(child<QComboBox>("cmbKeyCode")->currentText(), " ") << "the walk left the empty category";
    EXPECT_FALSE(okEnabled()) << "the walk is no edit";
    // The colour moves with the focus: the box left goes back to white and the one entered takes
    // the pale colour.
    box("txtWeight")->setFocus();
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(box("txtWeight")->palette().color(QPalette::Base), QColor(236, 255, 255));

    // The window keeps its place for the next opening.
    w.setGeometry(QRect(QPoint(TwipsToPixels(1500), TwipsToPixels(1200)), w.size()));
    w.close();
    ProduDet& next = open(1);
    EXPECT_EQ(next.geometry().topLeft(), QPoint(TwipsToPixels(1500), TwipsToPixels(1200)));
}

TEST_P(ItemEditorTest, TheOpenerChecksTheRightAndPresetsCountAsEdits)
{
    // Registers the real editor, so OpenWindow runs the check of the rights and the modal window
    // as the rest of the program would.
    SetOpener(OpenerKind::Item, &OpenItemEditor);
    AdminMode = false;
    CurrentUserKey = 4;
    UserRights rights;
    rights.userKey = 4;
    // ProductList alone opens stored items; adding one needs ProductNew, which is granted further
    // down.
    rights.granted.insert("ProductList", true);
    SetCurrentUserRights(rights);
    OpenRequest request;
    request.kind = OpenerKind::Item;
    request.isNew = true;
    EXPECT_FALSE(OpenWindow(request).saved); // no window: nothing waits for an answer
    EXPECT_EQ(prompts(), QStringList{RightsRefusedText});
    request.isNew = false;
    request.key = 1;
    WhenModalIs<ProduDet>([](ProduDet* w) { w->cmdCancel_Click(); });
    EXPECT_FALSE(OpenWindow(request).saved) << "the list right opens stored items";
    // Still the one refusal from before, so opening the stored item brought no message.
    EXPECT_EQ(prompts().size(), 1);
    request.isNew = true;
    request.key = -1;

    rights.granted.insert("ProductNew", true);
    SetCurrentUserRights(rights);
    request.presets = {{Preset::ItemType, 12}, {Preset::ItemName, "Kit"}, {Preset::ItemDescription, "Bolt kit"},
                       {Preset::ItemCost, 9.5}};
    WhenModalIs<ProduDet>([](ProduDet* w) {
        // Nothing has been typed yet: the presets alone make the window count as changed, and the
        // item can be saved at once.
        EXPECT_TRUE(w->findChild<QPushButton*>("cmdOK")->isEnabled());
        EXPECT_EQ(w->findChild<QLineEdit*>("txtYourCost")->text(), "9.50");
        EXPECT_EQ(w->CurrentType(), 12);
        w->cmdOK_Click();
    });
    const OpenResult r = OpenWindow(request);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.name, "Kit");
    // The last column is the user: 4, the key of the login set above, whereas the administrator's
    // item in the description test is stored with 0.
    EXPECT_EQ(rows("select ProductKey, ProdType, InvDescription, YourCost, UserKey from Product where FullName='Kit'"),
              QStringList{QString::number(r.key) + "|12|Bolt kit|9.5|4"});
}

TEST_P(ItemEditorTest, TheSalesTaxComboAddsATaxItemThroughTheEditor)
{
    SetOpener(OpenerKind::Item, &OpenItemEditor);
    QComboBox combo;
    int width = 0;
    FillPriceProductCombo(&combo, width);
    ASSERT_EQ(combo.count(), 2);
    // The first entry is the one that adds a new item; the click handler below reads the combo's
    // current entry.
    combo.setCurrentIndex(0);
    WhenModalIs<ProduDet>([](ProduDet* w) {
        EXPECT_TRUE(w->findChild<QFrame*>("FrameTax")->isVisibleTo(w));
        QLineEdit* name = w->findChild<QLineEdit*>("txtProductName");
        QTest::keyClicks(name, "State tax");
        QLineEdit* rate = w->findChild<QLineEdit*>("txtRate");
        rate->selectAll();
        QTest::keyClicks(rate, "8.25");
        w->cmdOK_Click();
    });
    QVariant key = 0;
    // Opens the editor and returns only after it has closed, so the handler above has to be
    // waiting by now. The result is the key of the item added.
    const long added = PriceProductComboClick(&combo, key, width);
    EXPECT_GT(added, 2);
    // The rate typed in the tax frame is stored in SalesPrice: 8.25 percent is 8.25 there, not a
    // fraction.
    EXPECT_EQ(rows("select ProdType, SalesPrice from Product where ProductKey=?", {qlonglong(added)}),
              QStringList{"10|8.25"});
    // The combo was filled before the item existed, so it has to take the new entry in and select
    // it.
    EXPECT_EQ(combo.currentData().toLongLong(), added);
    EXPECT_TRUE(combo.currentText().startsWith("8.25% State tax"));
}

TEST_P(ItemEditorTest, TheTaxAgencyComesFromTheVendorPicker)
{
    ProduDet& w = open(-1, 10);
    // The picker answers with a vendor's key here, not an item's: 2 is State Revenue. The box
    // shows the name, while the row holds the key.
    pickInPicker(2);
    w.cmdVendor_Click();
    EXPECT_EQ(box("txtTaxAgency")->text(), "State Revenue");
    EXPECT_EQ(w.Binder()->value("TaxAgency").toLongLong(), 2);
    EXPECT_TRUE(okEnabled());
}

TEST_P(ItemEditorTest, LabelPrintAndDesignerGoThroughTheRegistry)
{
    // Puts recorders in place of the preview and the designer: requests are noted and no window
    // opens. The designer's prepared answer says it saved template 42.
    RecordedOpeners openers{OpenerKind::Preview, OpenerKind::TemplateDesigner};
    openers.answer(OpenerKind::TemplateDesigner, OpenResult{true, 42, QString()});
    // A reference to the growing list, so each later check sees the requests added since.
    const QList<OpenRequest>& requests = openers.requests;
    // Without a label template there is nothing to design.
    open(1).cmdTemplate_Click();
    EXPECT_TRUE(requests.isEmpty());

    exec("insert into Template (FormName, TemplateName, Inactive) values ('Product', 'Shelf label', 0)");
    // Opened after the template was inserted, as the template combo is filled while the editor
    // loads.
    ProduDet& w = open(1);
    const long label = child<QComboBox>("cmbTemplate")->currentData().toLongLong();
    ASSERT_GT(label, 0) << "an item without a label template gets the kind's first";
    // The price and the description are left unsaved on purpose: the designer has to get what the
    // window shows, not what the row holds.
    type("txtSalesPrice", "12.5");
    child<QPlainTextEdit>("txtInvDescription")->setPlainText("Mixed hardware");
    w.cmdPrint_Click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, OpenerKind::Preview);
    EXPECT_EQ(requests[0].key, label);
    EXPECT_EQ(requests[0].preset(Preset::DocumentKind).toString(), "Product");
    EXPECT_EQ(requests[0].preset(Preset::Keys).toList(), QVariantList{qlonglong(1)});
    EXPECT_EQ(requests[0].preset(Preset::Names).toList(), QVariantList{"Hardware"});

    w.cmdTemplate_Click();
    ASSERT_EQ(requests.size(), 2);
    const OpenRequest& design = requests[1];
    EXPECT_EQ(design.kind, OpenerKind::TemplateDesigner);
    EXPECT_EQ(design.key, label);
    EXPECT_EQ(design.preset(Preset::DocumentKind).toString(), "Product");
    EXPECT_EQ(design.preset(Preset::ProductCode).toString(), "HW-1");
    EXPECT_EQ(design.preset("pbInvDescription").toString(), "Mixed hardware");
    EXPECT_EQ(design.preset("pbSalesPrice").toString(), "12.50");
    // Nothing is kept for this kind yet, so the start file falls back to the one in the program
    // folder.
    EXPECT_EQ(design.preset("iFile").toString(), ProgramPath("ProductDet.dtm"));
    // The key answered by the designer goes into the item's row, which counts as an edit and
    // enables OK.
    EXPECT_EQ(w.ItemRecordset()->value("TemplateKey").toLongLong(), 42) << "the template the designer saved";
    EXPECT_TRUE(okEnabled());

    // The start file the designer kept for the kind.
    ASSERT_TRUE(WriteIniString(MainIniPath(), "Product", "Template", "/labels/shelf.dtm"));
    w.cmdTemplate_Click();
    // value(2) gives an empty request if the third one is missing, so the check fails without
    // reading past the end.
    EXPECT_EQ(requests.value(2).preset("iFile").toString(), "/labels/shelf.dtm");

    // A new item without a name prints nothing.
    open(-1).cmdPrint_Click();
    EXPECT_EQ(requests.size(), 3);
}

// Parameters belong to a suite by its name, so the suites derived from ItemEditorTest need a line
// of their own; this one covers the cases named ItemEditorTest.
STOCKLANE_BOTH_ENGINES(ItemEditorTest);
