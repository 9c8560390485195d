#include "chainreaches.h"

#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

namespace {

struct ParentChain {
    const char* table;
    const char* key;
};

ParentChain parentChainOf(Chain chain)
{
    switch (chain) {
    case Chain::Product: return {"Product", "ProductKey"};
    case Chain::Customer: return {"Customer", "CustomerKey"};
    case Chain::Vendor: return {"Vendor", "VendorKey"};
    case Chain::Warehouse: return {"Warehouse", "PKey"};
    case Chain::CustomerType: return {"CustomerType", "PKey"};
    case Chain::VendorType: return {"VendorType", "PKey"};
    case Chain::JobType: return {"JobType", "PKey"};
    case Chain::ProductSet: break;
    }
    return {nullptr, nullptr};
}

// The keys on the chain from the bound start. UNION keeps each key once, so a stored loop
// adds nothing new and the recursion ends.
QString chainQuery(Chain chain)
{
    if (chain == Chain::ProductSet)
        return QStringLiteral("WITH RECURSIVE chain(k) AS (SELECT CAST(? AS INTEGER) "
                              "UNION SELECT s.Component FROM ProductSet s INNER JOIN chain ON s.ProductGroup = chain.k) "
                              "SELECT count(*) FROM chain WHERE k = ?");
    const ParentChain p = parentChainOf(chain);
    const QString t = QString::fromLatin1(p.table), k = QString::fromLatin1(p.key);
    // Parent holds the parent's key as text: the key is compared as text, so a Parent that
    // is no number (an imported name) ends the chain instead of failing the cast.
    return QStringLiteral("WITH RECURSIVE chain(k) AS (SELECT CAST(? AS INTEGER) "
                          "UNION SELECT p.%2 FROM chain INNER JOIN %1 c ON c.%2 = chain.k "
                          "INNER JOIN %1 p ON CAST(p.%2 AS VARCHAR(20)) = c.Parent) "
                          "SELECT count(*) FROM chain WHERE k = ?")
        .arg(t, k);
}

} // namespace

bool ChainReaches(Connection& db, Chain chain, long from, long target)
{
    if (from == target)
        return true;
    auto rs = QueryOrThrow(db, chainQuery(chain), {qlonglong(from), qlonglong(target)});
    return !rs->eof() && ToLong(rs->value(0)) > 0;
}
