// The vendor list as a user works it in the running program: vendors added with F2 through the
// vendor window, the list sorted by a heading click both ways, filtered through the filter
// window (F6) and searched (F7), edited by a double-click, and the choice kept when the tab
// comes back.
#include "programsession.h"

#include "core/ui/tabpane.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/filter.h"
#include "lists/ui/find.h"
#include "lists/ui/listgrid.h"
#include "masters/ui/custdet.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace {

class VendorList : public ProgramTest {
protected:
    CustomerList1* pane() const { return dynamic_cast<CustomerList1*>(session->mainWindow()->CurrentPane()); }
    // The vendors as the grid shows them, top to bottom.
    QString shown() const
    {
        const ListGrid* g = pane()->DataGrid1();
        const int c = g->gridModel()->columnOf("FullName");
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->gridModel()->index(r, c).data().toString();
        return out.join(',');
    }
    // A key pressed on the list (its first row clicked first).
    void keyOnList(Qt::Key key) const
    {
        ProgramSession::clickCell(pane()->DataGrid1(), 0, pane()->DataGrid1()->gridModel()->columnOf("FullName"));
        ProgramSession::pressKey(key);
    }
    void addVendor(const QString& name, const QString& company)
    {
        ProgramSession::whileModal<CustDet>(
            [&] { keyOnList(Qt::Key_F2); },
            [&](CustDet* w) {
                ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtFields1_1"), name);
                ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtFields1_2"), company);
                ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdOK"));
            });
    }
    void clickHeading(int column)
    {
        QHeaderView* header = pane()->DataGrid1()->horizontalHeader();
        ProgramSession::activate(header->window());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
    }
};
STOCKLANE_BOTH_ENGINES(VendorList);

} // namespace

TEST_P(VendorList, AddedSortedFilteredFoundAndEdited)
{
    ASSERT_NE(pane(), nullptr) << "the program starts on the vendor list";
    ASSERT_EQ(pane()->regim, "Vendor");
    // One vendor stands in the list already; F2 needs a row of the grid to have the focus.
    ASSERT_TRUE(session->db().execute("insert into Vendor (VendorNomer, FullName, CompanyName, Sublevel) values "
                                      "('Zeta', 'Zeta', 'Zeta Ltd', 0)"));
    pane()->cmdRefresh_Click();
    addVendor("Alpha", "Alpha Inc");
    addVendor("Mid", "Mid Co");
    EXPECT_EQ(session->rows("select FullName, CompanyName from Vendor order by VendorKey"),
              "Zeta,Zeta Ltd|Alpha,Alpha Inc|Mid,Mid Co");
    EXPECT_EQ(pane()->ListRecordset()->value("FullName").toString(), "Mid") << "New ends on the new vendor";

    const int vendorColumn = pane()->DataGrid1()->gridModel()->columnOf("FullName");
    clickHeading(vendorColumn);
    EXPECT_EQ(shown(), "Alpha,Mid,Zeta");
    clickHeading(vendorColumn);
    EXPECT_EQ(shown(), "Zeta,Mid,Alpha");

    // F6: company names like "Inc" only; the Filter button turns green.
    ProgramSession::whileModal<Filter>(
        [&] { keyOnList(Qt::Key_F6); },
        [](Filter* f) {
            ProgramSession::click(f->chkName);
            f->cmbName->setCurrentText("Like");
            ProgramSession::typeInto(f->txtName, "Inc");
            ProgramSession::click(f->cmdOK);
        });
    EXPECT_EQ(shown(), "Alpha");
    EXPECT_EQ(pane()->button("cmdFilter")->palette().color(QPalette::Button), QColor(0, 192, 0));

    // The filter off again, then F7 finds a company by part of its name.
    ProgramSession::whileModal<Filter>([&] { ProgramSession::click(pane()->button("cmdFilter")); },
                                       [](Filter* f) {
                                           ProgramSession::click(f->chkName);
                                           ProgramSession::click(f->cmdOK);
                                       });
    EXPECT_EQ(shown(), "Zeta,Mid,Alpha");
    ProgramSession::whileModal<Find>(
        [&] { keyOnList(Qt::Key_F7); },
        [](Find* f) {
            ProgramSession::typeInto(f->txtFind, "mid co");
            ProgramSession::click(f->cmdFind);
        });
    EXPECT_EQ(pane()->DataGrid1()->currentRow(), 1);

    // A double-click edits the vendor; the list keeps it current after the save.
    ProgramSession::whileModal<CustDet>(
        [&] {
            ListGrid* g = pane()->DataGrid1();
            ProgramSession::activate(g->window());
            const QPoint at = g->visualRect(g->model()->index(1, vendorColumn)).center();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        },
        [](CustDet* w) {
            ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtFields1_2"), "Mid Company");
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdOK"));
        });
    EXPECT_EQ(session->rows("select CompanyName from Vendor where FullName = 'Mid'"), "Mid Company");
    EXPECT_EQ(pane()->ListRecordset()->value("CompanyName").toString(), "Mid Company");
    EXPECT_EQ(pane()->DataGrid1()->currentRow(), 1);
}
