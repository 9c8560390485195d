// The company record on both engines: the defaults a load fills in, the stored form of the
// SMTP password, and the save that writes the row and renames location 1 all or nothing.
#include "masters/companyrecord.h"

#include "core/data/recordset.h"
#include "core/settings.h"
#include "core/smtppassword.h"
#include "database/rowtext.h"
#include "support/schematest.h"

namespace {

class CompanyRecordTest : public SchemaTest {
protected:
    CompanyRecordTest() : SchemaTest(Objects::Tables) {}
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The second location is there to show that a save renames the row with PKey 1 and leaves
        // others alone.
        exec("insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (1, 'Old', 'Old', 0), "
             "(2, 'Other', 'Other', 0)");
    }
    // Opens the company row for batch editing: setValue changes stay in the recordset until
    // updateBatch or SaveCompanyRecord writes them. The check is an EXPECT because ASSERT cannot
    // be used in a function that returns a value, so a recordset is returned even when the open
    // fails.
    std::unique_ptr<Recordset> openRow()
    {
        auto rs = std::make_unique<Recordset>();
        EXPECT_TRUE(rs->open(CompanyRowQuery, *conn, CursorType::Keyset, LockType::BatchOptimistic))
            << ErrorsText(*conn).toStdString();
        return rs;
    }
    QStringList rows(const QString& sql) { return RowTexts(*conn, sql); }
};

} // namespace

// Covers both ways to get defaults: AddCompanyRow for an empty table, and FillCompanyDefaults for
// a stored row, where it must not overwrite what the user has set.
TEST_P(CompanyRecordTest, ANewRowAndTheDefaultsOfAStoredOne)
{
    auto rs = openRow();
    ASSERT_TRUE(rs->eof());
    AddCompanyRow(*rs, {"smtp.example", "shop@example"});
    rs->setValue("CompanyName", "Shop");
    ASSERT_TRUE(rs->updateBatch()) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(rows("select CompanyNomer, BarCode, DataProvider, TaxRate, DefaultEmail, TaxInv, SMTP, Email from Company"),
              QStringList{"01|2|2|0|0|0|smtp.example|shop@example"});

    // A stored row: a blank TaxHead takes the version and resets the decimals; set mail values stay.
    exec("update Company set TaxHead = ' ', BarCode = 4, DataProvider = 3, SMTP = 'mine', Email = NULL");
    // The row was changed by SQL behind the recordset, so it is opened again to read the new
    // values.
    rs = openRow();
    FillCompanyDefaults(*rs, "2.1.7", {"smtp.example", "shop@example"});
    ASSERT_TRUE(rs->updateBatch());
    EXPECT_EQ(rows("select TaxHead, BarCode, DataProvider, SMTP, Email from Company"),
              QStringList{"2.1.7|2|2|mine|shop@example"});
    exec("update Company set BarCode = 4");
    rs = openRow();
    // TaxHead is now filled, so 9.9.9 is ignored and BarCode keeps its 4. The reset to 2 depends
    // on the blank TaxHead, not on the BarCode value.
    FillCompanyDefaults(*rs, "9.9.9", {"", ""});
    ASSERT_TRUE(rs->updateBatch());
    EXPECT_EQ(rows("select TaxHead, BarCode from Company"), QStringList{"2.1.7|4"});
}

TEST_P(CompanyRecordTest, TheSaveRenamesLocationOneWithTheRowAndNothingOnFailure)
{
    exec("insert into Company (CompanyName, TaxHead) values ('Old', '1.0.0')");
    auto rs = openRow();
    rs->setValue("CompanyName", "O'Hara & Sons");
    // The apostrophe checks that the name reaches both tables intact. Only WarehouseName follows
    // the company name; FullName gets a fixed text.
    ASSERT_TRUE(SaveCompanyRecord(*conn, *rs, "O'Hara & Sons")) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(rows("select PKey, WarehouseName, FullName from Warehouse order by PKey"),
              QStringList({"1|O'Hara & Sons|_Wrenfold", "2|Other|Other"}));
    EXPECT_EQ(rows("select CompanyName from Company"), QStringList{"O'Hara & Sons"});

    // The rename fails: the row is not written either, and its edits wait for the next save.
    exec("alter table Warehouse rename to WarehouseGone");
    rs->setValue("CompanyName", "New Name");
    rs->setValue("Phone1", "555");
    // With the Warehouse table renamed away the location update cannot succeed, so the Company row
    // must keep its old name and empty phone, which RowTexts shows as "-".
    EXPECT_FALSE(SaveCompanyRecord(*conn, *rs, "New Name"));
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_EQ(rows("select CompanyName, Phone1 from Company"), QStringList{"O'Hara & Sons|-"});
    exec("alter table WarehouseGone rename to Warehouse");
    // The same recordset is saved again without setting the values anew, which proves that the
    // failed save kept both pending edits.
    ASSERT_TRUE(SaveCompanyRecord(*conn, *rs, "New Name")) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(rows("select CompanyName, Phone1 from Company"), QStringList{"New Name|555"});
    EXPECT_EQ(rows("select WarehouseName from Warehouse where PKey = 1"), QStringList{"New Name"});
}

// A plain TEST, as these functions need no database, so it runs once and not per engine.
TEST(CompanyPassword, TypedOrOlderPlainPasswordsAreStoredProtected)
{
    SaveSetting(SmtpPasswordKeySetting, QString());
    const QString sealed = ProtectSmtpPassword("kept");
    // SmtpPasswordToStore has three outcomes: no value leaves the stored one alone, an empty
    // string clears it, and anything else is the protected form of the password.
    struct Case {
        const char* what;
        QString stored;
        QString typed;
        bool typedChanged;
        QString recovered; // what the stored value then holds; "-" for "Type stays"
    };
    // An empty box means "clear" only when typedChanged is true. For the unreadable value it is
    // false, so the stored text is kept and not wiped. An untouched plain value is still converted
    // to the protected form.
    const Case cases[] = {
        {"typed", "", "n'ew", true, "n'ew"},
        {"typed over a sealed one", sealed, "other", true, "other"},
        {"cleared", sealed, "", true, ""},
        {"older plain value, untouched", "plain", "plain", false, "plain"},
        {"sealed, untouched", sealed, "kept", false, "-"},
        {"unreadable, untouched", "$sb1$AAAA", "", false, "-"},
        {"empty, untouched", "", "", false, "-"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> stored = SmtpPasswordToStore(c.stored, c.typed, c.typedChanged);
        if (c.recovered == "-") {
            EXPECT_FALSE(stored.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(stored.has_value()) << c.what;
        EXPECT_TRUE(stored->isEmpty() || IsProtectedSmtpPassword(*stored)) << c.what;
        // The password is compared after recovery, as the test does not fix what the protected
        // text looks like.
        EXPECT_EQ(RecoverSmtpPassword(*stored), c.recovered) << c.what;
    }
}

STOCKLANE_BOTH_ENGINES(CompanyRecordTest);
