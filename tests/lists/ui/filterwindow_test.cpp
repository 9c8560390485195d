// The filter window: the unseen use of a list load, the relabelling per list, the check-box
// rule, the statement period, and the find box.
#include "lists/listfixture.h"

#include "core/base/datetext.h"
#include "core/base/inifile.h"
#include "core/data/dialect.h"
#include "lists/ui/filter.h"
#include "lists/ui/find.h"
#include "support/recordingpresenter.h"
#include "support/whenmodal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Checks how the filter window turns criteria into an SQL fragment, both unseen through
// RunUnseen() and shown through Show(), and how it lays itself out for each list. pbCurrent_Form
// picks the layout and the ini section, and pbFilter_String carries the result. For a list, OK
// saves the criteria and Cancel keeps the old fragment; the statement period saves nothing and
// Cancel empties it. The find box at the end is tested by itself, without a database.
class FilterWindowTest : public ListDbTest {
protected:
    void SetUp() override
    {
        ListDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp() returns only from that function, so it has
        // to be tested here before the tables are filled.
        if (IsSkipped() || HasFatalFailure())
            return;
        seedLists();
    }
    Filter w; // a window of its own; the shared instance serves the lists
};

TEST_P(FilterWindowTest, UnseenUseBuildsTheSavedCriteria)
{
    FilterCriteria c;
    c.chkName = true;
    c.cmbName = "Like";
    c.txtName = "O'B";
    c.chkStatus = true;
    c.cmbStatus = 1;
    c.chkNumber = true;
    c.txtNumberFrom = "A";
    ASSERT_TRUE(WriteFilterCriteria("InvoiceList", c));
    w.pbFilterIni = false;
    // The parts come in the window's own order, not the order set above. Only a lower number is
    // given, so there is a single >=; the quote in O'B is doubled; status index 1 becomes
    // 'Rental'. The ESCAPE clause names a single backslash, written twice for C++.
    EXPECT_EQ(w.RunUnseen("InvoiceList", {}).toStdString(),
              " InvNomer >= 'A' AND FullName LIKE '%O''B%' ESCAPE '\\' AND StatusName ='Rental'");
    EXPECT_TRUE(w.pbFilterIni);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.cmbStatus->count(), 3);
    // The number box stays empty: no stand-in upper bound.
    EXPECT_EQ(w.txtNumber->text(), "");
    // An unseen run only reads: the stored criteria must come back equal to what was written.
    EXPECT_EQ(ReadFilterCriteria("InvoiceList"), c);

    // A list without saved criteria: no filter.
    EXPECT_EQ(w.RunUnseen("CustomerList", {}), "");
}

TEST_P(FilterWindowTest, EachLoadStartsFromTheFormsOwnLayout)
{
    w.pbCurrent_Form = "ProductList";
    w.Form_Load();
    // isHidden() is used because the window is never shown in this test: isVisible() would be
    // false for every control, whatever the layout.
    EXPECT_FALSE(w.chkLocation->isHidden());
    EXPECT_EQ(w.chkLocation->text(), "Item Type");
    // The item type takes over the place of the date row, which this list hides.
    EXPECT_EQ(w.chkLocation->y(), w.chkDate->y());
    EXPECT_EQ(w.txtLocation->x(), w.txtName->x());
    EXPECT_TRUE(w.chkDate->isHidden() && w.txtDateFrom->isHidden());
    EXPECT_EQ(w.chkTotal->text(), "On Hand:");
    EXPECT_EQ(w.chkBalance->text(), "Price:");
    EXPECT_TRUE(w.chkStatus->isHidden());

    // The same window is loaded again on purpose: labels and hidden rows left from the item list
    // would show up in the checks below.
    w.pbCurrent_Form = "InvoiceList";
    w.Form_Load();
    EXPECT_TRUE(w.chkLocation->isHidden());
    EXPECT_EQ(w.chkLocation->text(), "Location:");
    EXPECT_FALSE(w.chkDate->isHidden() || w.txtDateFrom->isHidden());
    EXPECT_TRUE(w.chkBalance->isHidden());
    EXPECT_FALSE(w.chkStatus->isHidden());
    EXPECT_EQ(w.chkName->text(), "Company Name:");

    // The check-box rule: a row's boxes open only while it is ticked.
    EXPECT_FALSE(w.txtName->isEnabled());
    w.chkName->setChecked(true);
    EXPECT_TRUE(w.txtName->isEnabled() && w.cmbName->isEnabled());
    EXPECT_EQ(w.txtName->palette().color(QPalette::Base), QColor(Qt::white));
    w.chkName->setChecked(false);
    // A closed box is tinted as well as disabled, and clearing the tick must bring the tint back.
    EXPECT_EQ(w.txtName->palette().color(QPalette::Base), QColor(192, 192, 255));
}

TEST_P(FilterWindowTest, ShownOkSavesAndCancelKeeps)
{
    w.pbCurrent_Form = "CustomerList";
    // Stands for the fragment of an earlier run, which OK has to replace.
    w.pbFilter_String = "before";
    WhenModalIs<Filter>([](Filter* f) {
        f->activateWindow();
        // Focus and typed keys need an active window. A failed assertion here leaves only the
        // lambda, not the test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        // Ticked but given no value, so it must add nothing to the fragment checked below.
        f->chkTotal->setChecked(true);
        f->chkBalance->setChecked(true);
        QTest::keyClicks(f->cmbBalance, ">");
        f->txtBalance->setFocus();
        QTest::keyClicks(f->txtBalance, "12a");
        f->cmbBalance->setFocus(); // leaving the box keeps a value that is no number: OK tells it
        EXPECT_EQ(f->txtBalance->text(), "12a");
        // Earlier prompts are dropped so that the comparison sees only the refusal from OK.
        TestPresenter().clear();
        f->cmdOK->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(TestPresenter().prompts(), QStringList{"Balance Due: \"12a\" cannot be read as a number."});
        f->txtBalance->setText("100");
        f->cmdOK->click();
    });
    w.Show();
    // The operator and the value are joined as typed, ">" and "100" giving ">100". The balance is
    // looked up by customer key in CustomerBalance.
    EXPECT_EQ(w.pbFilter_String.toStdString(),
              " CustomerKey IN (SELECT CustomerKey FROM CustomerBalance WHERE BalanceDue >100)");
    EXPECT_EQ(ReadIniString(MainIniPath(), "CustomerList", "txtBalance", ""), "100");
    // Cleared so that the check after Cancel can tell whether the flag was touched.
    w.pbFilterIni = false;
    WhenModalIs<Filter>([](Filter* f) {
        f->chkBalance->setChecked(false);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    w.Show();
    EXPECT_TRUE(w.pbFilter_String.contains("BalanceDue")) << "Cancel keeps the fragment";
    EXPECT_FALSE(w.pbFilterIni);
    // The box was unticked before Escape, yet the file still holds "1", so a cancelled change is
    // not saved.
    EXPECT_EQ(ReadIniString(MainIniPath(), "CustomerList", "chkBalance", ""), "1");
}

TEST_P(FilterWindowTest, StatementProposesThisMonthAndCancelEmpties)
{
    const QDate today = QDate::currentDate();
    w.pbCurrent_Form = "Statement";
    w.pbFilterIni = false;
    WhenModalIs<Filter>([&](Filter* f) {
        EXPECT_EQ(f->windowTitle(), "Statement");
        EXPECT_TRUE(f->chkDate->isHidden());
        EXPECT_TRUE(f->chkName->isHidden() && f->txtNumber->isHidden());
        EXPECT_EQ(f->Label1->text(), "Date from:");
        EXPECT_EQ(f->Label1->y(), f->chkDate->y());
        // The proposed period runs from the first of the current month up to today.
        EXPECT_EQ(ParseDateText(f->txtDateFrom->text()), QDate(today.year(), today.month(), 1));
        EXPECT_EQ(ParseDateText(f->txtDateTo->text()), today);
        EXPECT_TRUE(f->txtDateFrom->isEnabled());
        // Text that is no date is refused by the box's name; an empty box leaves the start open.
        f->txtDateFrom->setText("no date");
        f->cmdOK->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(TestPresenter().prompts().size(), 1);
        EXPECT_TRUE(TestPresenter().prompts().value(0).startsWith("Date from: \"no date\" cannot be read"));
        f->txtDateFrom->clear();
        f->cmdOK->click();
    });
    w.Show();
    EXPECT_FALSE(w.pbDateFrom.isValid());
    EXPECT_EQ(w.pbDateTo, today);
    // The end day is included by asking for dates before the next one: a period up to the 15th
    // gives Date < the 16th, which keeps entries with a time on the 15th. The cleared start adds
    // no lower bound.
    EXPECT_EQ(w.pbFilter_String, " Date < " + conn->dialect().dateLiteral(today.addDays(1)));
    EXPECT_FALSE(w.pbFilterIni) << "the statement does not touch it";
    EXPECT_FALSE(QFile::exists(MainIniPath())) << "nothing saved";

    WhenModalIs<Filter>([](Filter* f) { f->cmdCancel->click(); });
    w.Show();
    // Unlike a list's filter, a cancelled statement leaves no fragment from the earlier run.
    EXPECT_EQ(w.pbFilter_String, "");
}

TEST(FindBox, FindKeepsTheTextAndCancelEmptiesIt)
{
    Find box;
    WhenModalIs<Find>([](Find* f) {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_TRUE(f->txtFind->hasFocus());
        QTest::keyClicks(f->txtFind, "bolt");
        // Return in the text box has to act as the Find button, since nothing else closes the
        // window here.
        QTest::keyClick(f->txtFind, Qt::Key_Return);
    });
    box.Show();
    EXPECT_TRUE(box.mbFind);
    EXPECT_EQ(box.mbSearch, "bolt");
    WhenModalIs<Find>([](Find* f) {
        // The last text is offered again and selected, so typing replaces it.
        EXPECT_EQ(f->txtFind->selectedText(), "bolt");
        f->cmdCancel->click();
    });
    box.Show();
    EXPECT_FALSE(box.mbFind);
    WhenModalIs<Find>([](Find* f) {
        // Cancel emptied the box, so "bolt" is not offered a third time.
        EXPECT_EQ(f->txtFind->text(), "");
        f->txtFind->setText("   ");
        f->cmdFind->click();
    });
    box.Show();
    EXPECT_TRUE(box.mbFind);
    // mbFind is true although there is nothing to search for, so a caller has to look at mbSearch
    // as well.
    EXPECT_EQ(box.mbSearch, "") << "blanks only";
}

STOCKLANE_BOTH_ENGINES(FilterWindowTest);
