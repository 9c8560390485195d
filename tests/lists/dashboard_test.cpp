// The dashboard's four queries on both engines over the views of a seeded company.
#include "lists/dashboard.h"

#include "lists/dashboardfixture.h"
#include "lists/listfixture.h"

#include "core/base/values.h"
#include "core/data/dialect.h"

#include <gtest/gtest.h>

namespace {

// Seeds a small company and checks what the dashboard's queries return for it. SetUp inserts the
// rows through exec, rows() runs one list's query in the connection's dialect and flattens the
// result into a single string, and the first test compares that string, so row order counts as
// much as content. The second test opens the queries directly to see key position and date type;
// the column layout test needs no database.
class Dashboard : public ListDbTest {
protected:
    void SetUp() override
    {
        ListDbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so without
        // this check the seeding would still run after it.
        if (IsSkipped() || HasFatalFailure())
            return;
        SeedDashboardRows([this](const QString& sql) { exec(sql); });
    }

    // Every row of a list as the named fields joined by "|", rows joined by ";".
    QString rows(DashboardList list, const QStringList& fields)
    {
        const QString sql = DashboardQuery(list, conn->dialect());
        auto rs = conn->query(sql);
        EXPECT_TRUE(rs) << sql.toStdString() << "\n" << ErrorsText(*conn).toStdString();
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
        // recorded above and a text that no case expects is returned.
        if (!rs)
            return "<error>";
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList row;
            for (const QString& f : fields)
                row << VariantText(rs->value(f));
            out << row.join('|');
        }
        return out.join(';');
    }
};

TEST_P(Dashboard, EachListShowsWhatNeedsAttentionInItsOrder)
{
    // Bolt has 3 in stock and 2 on order against a target of 20, so 15; Nut's 0 - 2 is negative
    // and becomes 10 - 2 = 8. R1 still owes 100 - 40 = 60, and S1 has 100 - 30 = 70 left to
    // invoice.
    const struct {
        DashboardList list;
        QStringList fields;
        const char* expected;
    } cases[] = {
        // At the minimum not listed; a negative Reorder replaced by the minimum less stock.
        {DashboardList::Reorder, {"ItemName", "Reord", "PrefVendor", "ListPrice"},
         "O'Hara ñut 50%|4||3;Nut|8|Fabrikam|0.1;Bolt|15|Northwind|0.8"},
        // Status 2 and adjustments left out, paid ones too.
        {DashboardList::Bills, {"InvNomer", "FullName", "BalanceDue"}, "R1|Northwind|60;R4|Fabrikam|10"},
        // Orders of another status and fully invoiced ones left out; none invoiced counts 0.
        {DashboardList::Orders, {"InvNomer", "FullName", "Allocated"}, "S4|Ólafur|25;S1|Zeller|70"},
        {DashboardList::Invoices, {"InvNomer", "CustomerName", "BalanceDue"}, "1004|Ólafur|12.5;1001|Zeller|20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DashboardCaption(c.list).toStdString());
        EXPECT_EQ(rows(c.list, c.fields).toStdString(), c.expected);
    }
}

TEST_P(Dashboard, KeysComeFirstAndDatesAsDates)
{
    // Reorder is left out because its hidden column is the last of the five, not the first.
    for (DashboardList list : {DashboardList::Bills, DashboardList::Orders, DashboardList::Invoices}) {
        SCOPED_TRACE(DashboardCaption(list).toStdString());
        auto rs = conn->query(DashboardQuery(list, conn->dialect()));
        ASSERT_TRUE(rs) << ErrorsText(*conn).toStdString();
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->field(0).name, "InvKey");
        EXPECT_GT(ToLong(rs->value(0)), 0);
        EXPECT_EQ(rs->value("Date").typeId(), QMetaType::QDateTime);
    }
}

TEST(DashboardColumns, FiveColumnsWithTheKeyHiddenAndTheInvoiceBalanceFormatted)
{
    for (int i = 0; i < DashboardListCount; ++i) {
        const auto list = DashboardList(i);
        const QVector<DashboardColumn> cols = DashboardColumns(list, "#,##0.00");
        // Fatal, because the checks below index up to column 4.
        ASSERT_EQ(cols.size(), 5);
        EXPECT_EQ(cols[list == DashboardList::Reorder ? 4 : 0].hidden, true);
        EXPECT_EQ(cols[4].column.format, list == DashboardList::Invoices ? "#,##0.00" : "");
        if (list != DashboardList::Reorder) {
            EXPECT_TRUE(cols[2].isDate);
            EXPECT_EQ(cols[2].column.alignment, Qt::AlignCenter);
        }
    }
    QStringList captions;
    for (const DashboardColumn& c : DashboardColumns(DashboardList::Bills, QString()))
        captions << c.column.caption;
    // The hidden key has an empty caption, hence the leading comma.
    EXPECT_EQ(captions.join(','), ",Receipt #,Date,Vendor,Balance Due");
}

} // namespace

STOCKLANE_BOTH_ENGINES(Dashboard);
