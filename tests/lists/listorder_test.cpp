// The order of every list and picker on both engines: with no sort chosen the rows come in the
// order of their keys, and rows a chosen sort ranks alike come in that order too, after updates
// that move rows where the server keeps them. The file database gave that order before the
// queries named it, and gives it still.
#include "listfixture.h"

#include "database/schemacatalog.h"
#include "lists/dashboard.h"
#include "lists/documentlist.h"
#include "lists/documentpicker.h"
#include "lists/listsort.h"
#include "lists/masterlist.h"
#include "lists/masterpicker.h"

#include <algorithm>

TEST(ListOrderBy, TheKeyEndsEveryOrder)
{
    EXPECT_EQ(ListOrderBy("", "InvKey"), " Order by InvKey");
    EXPECT_EQ(ListOrderBy("  ", "InvKey"), " Order by InvKey");
    EXPECT_EQ(ListOrderBy("FullName Desc", "CustomerKey"), " Order by FullName Desc, CustomerKey");
    EXPECT_EQ(ListOrderBy("FullName", "CustomerKey", true), " Order by FullName Desc, CustomerKey");
    EXPECT_EQ(ListOrderBy("", "CustomerKey", true), " Order by CustomerKey");
}

class ListOrder : public ListDbTest {
protected:
    // Every row of every table written again: the server keeps a row's new version after the
    // others, so that it reads rows in another order than their keys'.
    void moveRowsOnTheServer()
    {
        for (const CatalogTable& t : CatalogTables()) {
            const QString key = t.keyColumn();
            if (key.isEmpty())
                continue;
            exec(QStringLiteral("update %1 set %2 = %2 where %2 in (select %2 from %1 order by %2 limit 2)").arg(t.name, key));
        }
    }
    // The keys of a query's rows, in its order, joined by ",".
    QString keysOf(const QString& sql, const QString& key, const QVariantList& binds = {})
    {
        auto rs = conn->query(sql, binds);
        EXPECT_TRUE(rs) << sql.toStdString() << "\n" << ErrorsText(*conn).toStdString();
        QStringList keys;
        for (; rs && !rs->eof(); rs->moveNext())
            keys << rs->value(key).toString();
        return keys.join(',');
    }
    // The keys in ascending order.
    static QString ascending(const QString& keys)
    {
        QList<long long> numbers;
        for (const QString& k : keys.split(',', Qt::SkipEmptyParts))
            numbers << k.toLongLong();
        std::sort(numbers.begin(), numbers.end());
        QStringList out;
        for (long long n : numbers)
            out << QString::number(n);
        return out.join(',');
    }
    // A list query: its keys come in ascending order, and on the file database in the order the
    // query gave them without its ORDER BY. Counts in unordered the lists the server gives in
    // another order without it.
    void expectKeyOrder(const QString& what, const QString& sql, const QString& key, const QVariantList& binds = {})
    {
        SCOPED_TRACE(what.toStdString());
        const QString keys = keysOf(sql, key, binds);
        EXPECT_EQ(keys, ascending(keys)) << sql.toStdString();
        const QString before = keysOf(sql.left(sql.lastIndexOf(" Order by ")), key, binds);
        if (engine() == Engine::SQLite)
            EXPECT_EQ(before, keys) << sql.toStdString();
        unordered += before != keys;
    }
    int unordered = 0;
};

TEST_P(ListOrder, WithNoSortEveryListAndPickerGivesItsRowsInTheOrderOfTheirKeys)
{
    seedDocuments();
    moveRowsOnTheServer();
    int nonEmpty = 0;
    const auto count = [&](const QString& sql, const QVariantList& binds = {}) {
        auto rs = conn->query(sql, binds);
        nonEmpty += rs && !rs->eof() && rs->recordCount() > 1;
    };
    for (const MasterListKind& k : MasterListKinds()) {
        const QString sql = MasterListSql(MasterListQuery(k.regim, conn->dialect()), "", "");
        expectKeyOrder("list " + k.regim, sql, MasterListKeyColumn);
        count(sql);
    }
    for (const DocumentListKind& k : DocumentListKinds()) {
        const QString sql = DocumentListSql(k, "", -1, "");
        expectKeyOrder("list " + k.regim, sql, DocumentListKeyColumn);
        count(sql);
    }
    for (const MasterPickerMode& m : MasterPickerModes())
        for (long location : {0, 1}) {
            const QString sql = MasterPickerSql(MasterPickerQuery(m.regim, location), "", -1, 0, "", false);
            expectKeyOrder("picker " + m.regim, sql, MasterListKeyColumn, MasterPickerBinds(m.regim, location));
            count(sql, MasterPickerBinds(m.regim, location));
        }
    for (const DocumentPickerKind& k : DocumentPickerKinds()) {
        const QString sql = DocumentPickerSql(k, k.kindCondition, -1, "", false);
        expectKeyOrder("picker " + k.regim, sql, DocumentListKeyColumn);
        count(sql);
    }
    EXPECT_GE(nonEmpty, 20) << "most lists show several rows";
    if (engine() == Engine::PostgreSQL)
        EXPECT_GT(unordered, 10) << "the server gives most of them in its own order without the key";
}

TEST_P(ListOrder, RowsAChosenSortRanksAlikeComeInTheOrderOfTheirKeys)
{
    seedDocuments();
    moveRowsOnTheServer();
    // Items of one category (in the item list and the item picker), invoices of one customer,
    // purchase orders of one group, in both directions of the sort.
    for (bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        const QString items = MasterListQuery("Product", conn->dialect());
        const QString bySort = MasterListSql(items, "", SortClause("KeyCode", descending, QueryColumns(*conn, items)));
        EXPECT_EQ(keysOf(bySort, MasterListKeyColumn), descending ? "3,4,1,2" : "1,2,4,3");

        const QString stock = MasterPickerQuery("Product", 0);
        EXPECT_EQ(keysOf(MasterPickerSql(stock, "", -1, 0, "KeyCode", descending), MasterListKeyColumn),
                  descending ? "3,4,1,2" : "1,2,4,3");

        const DocumentListKind& invoices = *DocumentListKindFor("Invoice");
        const QStringList fields = QueryColumns(*conn, DocumentListSql(invoices, "", -1, ""));
        int customer = 0;
        while (customer < fields.size() && fields[customer].compare("Customer", Qt::CaseInsensitive) != 0)
            ++customer;
        const QString byCustomer =
            DocumentListSql(invoices, "", -1, DocumentSortExpression("Invoice", fields, customer, descending));
        EXPECT_EQ(keysOf(byCustomer, DocumentListKeyColumn), descending ? "3,1,2,4,5" : "1,2,4,5,3");

        const DocumentPickerKind& orders = *DocumentPickerKindFor("POrder");
        const QString byGroup = DocumentPickerSql(orders, "", -1, "KeyCode", descending);
        EXPECT_EQ(keysOf(byGroup, DocumentListKeyColumn), "1,2,3");
    }
}

TEST_P(ListOrder, TheDashboardsDocumentsOfOneDateComeInTheOrderOfTheirKeys)
{
    seedDocuments();
    // Forty unpaid invoices of the first invoice's date, written in another order than their
    // keys'.
    QStringList keys;
    for (int i = 0; i < 40; ++i) {
        const int key = 100 + (i * 17) % 40;
        exec(QStringLiteral("insert into Invoice (InvKey, InvNomer, Customer, TxnType, Status, Total, Date) values "
                            "(%1, '%2', 2, 0, 0, %3, '2026-01-05')")
                 .arg(key)
                 .arg(1000 + key)
                 .arg(10 + i));
        keys << QString::number(100 + i);
    }
    moveRowsOnTheServer();
    const QString unpaid = keysOf(DashboardQuery(DashboardList::Invoices, conn->dialect()), "InvKey");
    EXPECT_TRUE(unpaid.startsWith("1," + keys.join(',') + ',')) << unpaid.toStdString();
}

STOCKLANE_BOTH_ENGINES(ListOrder);
