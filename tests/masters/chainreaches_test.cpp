// The ancestor-chain check on every chain, both engines: a record reaches itself, its parent
// and grandparent (its components and theirs), not its children, and a loop already stored
// ends the walk.
#include "masters/chainreaches.h"

#include "core/base/apperror.h"
#include "support/schematest.h"

namespace {

class ChainReachesTest : public SchemaTest {
protected:
    ChainReachesTest() : SchemaTest(Objects::Tables) {}

    // Rows 1 <- 2 <- 3 (3 under 2 under 1), 4 and 5 under each other, 6 under a name.
    void seedParents(const QString& table, const QString& key)
    {
        const QString sql = "insert into " + table + " (" + key + ", FullName, Parent) values (?, ?, ?)";
        const QVariantList rows[] = {{1, "A", "0"},   {2, "A:B", "1"}, {3, "A:B:C", "2"},
                                     {4, "L1", "5"},  {5, "L2", "4"},  {6, "Odd", "A:B"}};
        for (const QVariantList& r : rows)
            exec(sql, r);
    }
};

struct Case {
    long from, target;
    bool reaches;
};
// The same shape for every chain: from a record towards its parents (or components).
const Case Cases[] = {
    {1, 1, true},  // itself
    {2, 1, true},  // child to parent
    {3, 1, true},  // grandchild
    {3, 2, true},
    {1, 3, false}, // not downwards
    {2, 3, false},
    {4, 5, true},  // a stored loop
    {5, 4, true},
    {4, 1, false}, // the loop ends the walk
    {6, 2, false}, // a parent that is no key ends it
    {9, 1, false}, // no such row
};

} // namespace

TEST_P(ChainReachesTest, EveryParentChainWalksUpwardsAndStopsOnALoop)
{
    const struct {
        Chain chain;
        const char* table;
        const char* key;
    } chains[] = {
        {Chain::Product, "Product", "ProductKey"},     {Chain::Customer, "Customer", "CustomerKey"},
        {Chain::Vendor, "Vendor", "VendorKey"},        {Chain::Warehouse, "Warehouse", "PKey"},
        {Chain::CustomerType, "CustomerType", "PKey"}, {Chain::VendorType, "VendorType", "PKey"},
        {Chain::JobType, "JobType", "PKey"},
    };
    for (const auto& c : chains) {
        seedParents(c.table, c.key);
        for (const Case& k : Cases)
            EXPECT_EQ(ChainReaches(*conn, c.chain, k.from, k.target), k.reaches)
                << c.table << " from " << k.from << " to " << k.target;
    }
}

TEST_P(ChainReachesTest, ProductSetWalksFromAGroupToItsComponents)
{
    // Group 3 holds 2, which holds 1; 4 and 5 hold each other; 6 holds nothing.
    const QVariantList rows[] = {{3, 2, 1.0}, {2, 1, 2.0}, {4, 5, 1.0}, {5, 4, 1.0}, {3, 7, 1.0}};
    for (const QVariantList& r : rows)
        exec("insert into ProductSet (ProductGroup, Component, Quantity) values (?, ?, ?)", r);
    const Case cases[] = {{1, 1, true}, {3, 1, true}, {3, 2, true}, {2, 1, true}, {1, 3, false},
                          {4, 5, true}, {5, 4, true}, {4, 1, false}, {6, 3, false}, {3, 7, true}};
    for (const Case& k : cases)
        EXPECT_EQ(ChainReaches(*conn, Chain::ProductSet, k.from, k.target), k.reaches)
            << "from " << k.from << " to " << k.target;
}

TEST_P(ChainReachesTest, AFailingQueryRaisesTheConnectionsError)
{
    exec("drop table ProductSet");
    EXPECT_THROW(ChainReaches(*conn, Chain::ProductSet, 1, 2), AppError);
    EXPECT_FALSE(conn->errors().isEmpty());
}

STOCKLANE_BOTH_ENGINES(ChainReachesTest);
