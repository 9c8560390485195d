// Result column names take the spelling of the table or view a query reads.
#include "database/schema.h"

#include "core/data/recordset.h"
#include "support/schematest.h"

class ColumnSpelling : public SchemaTest {};

// ItemType spells its column "iType", the views that show it "IType": a result takes the
// spelling of the relation the query reads, and an alias the spelling written after AS.
TEST_P(ColumnSpelling, ColumnNamesFollowTheRelationTheQueryReads)
{
    const struct {
        const char* sql;
        const char* name;
    } cases[] = {
        {"select * from Stock", "IType"},
        {"select * from stock where 1 = 0", "IType"},
        {"select itype, fullname from stock", "IType"},
        {"select * from ItemType", "iType"},
        {"select ITYPE from ItemType", "iType"},
        {"select ItemType.iType AS IType from ItemType", "IType"},
        {"select s.IType from Stock s left join ItemType t on t.iType = s.IType", "IType"},
    };
    for (const auto& c : cases) {
        auto rs = conn->query(c.sql);
        ASSERT_TRUE(rs) << c.sql << "\n" << ErrorsText(*conn).toStdString();
        const int i = rs->fieldIndex(c.name);
        ASSERT_GE(i, 0) << c.sql;
        EXPECT_EQ(rs->field(i).name.toStdString(), c.name) << c.sql;
    }
}

STOCKLANE_BOTH_ENGINES(ColumnSpelling);
