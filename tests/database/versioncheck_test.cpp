// The schema version check and the rebuild of the report views.
#include "database/versioncheck.h"

#include "core/data/connection.h"
#include "core/data/recordset.h"
#include "database/schema.h"
#include "database/viewregistry.h"
#include "core/base/version.h"
#include "support/recordingpresenter.h"
#include "support/schematest.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {

// Reads one column of the Company row with the lowest CompanyKey. The column name becomes part of
// the SQL text, because a bound parameter cannot stand for a column. A NULL field comes back as an
// empty string, so this helper cannot tell NULL from ''.
QString companyText(Connection& c, const QString& column)
{
    return c.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Company ORDER BY CompanyKey")).toString();
}

// Also serves to read a single numeric column, as with BarCode and DataProvider below. A NULL or a
// text that is no number gives 0.
long count(Connection& c, const QString& sql) { return c.scalar(sql).toLongLong(); }

// The definition of a view as the engine keeps it; empty when there is no such view.
QString viewDefinition(Engine engine, Connection& c, const QString& view)
{
    // PostgreSQL folds unquoted names to lower case when it creates a view, so TransferReport is
    // stored as transferreport and the name asked for has to be folded too.
    if (engine == Engine::PostgreSQL)
        return c.scalar(QStringLiteral("SELECT definition FROM pg_views WHERE viewname = lower(?)"), {view}).toString();
    // SQLite keeps the name as it was written, hence the comparison without case. The type
    // condition keeps a table of the same name from passing for the view.
    return c.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"), {view})
        .toString();
}

} // namespace

// The number is major * 100000 + minor * 1000 + revision, so "3.2.6" gives 300000 + 2000 + 6 =
// 302006 and versions compare as plain integers. Without any point the result is 0, even for "3".
TEST(DatabaseVersion, ParsesTaxHeadIntoMajorMinorRevision)
{
    struct Case {
        // A QVariant and not a QString, so that an invalid value and a typed null can be told
        // apart from an empty text in the cases.
        QVariant taxHead;
        long version;
    };
    const Case cases[] = {
        {QString(""), 0},
        {QVariant(), 0},                 // Null
        {QVariant(QMetaType::fromType<QString>()), 0},
        {QString("3"), 0},               // no point
        {QString("1.0.1"), 100001},
        {QString("1.0.2"), 100002},
        {QString("3.0.0"), 300000},
        {QString("3.0.1"), 300001},
        {QString("3.2"), 300000},        // one point: the major alone
        {QString("3.2.6"), 302006},
        {QString(" 3.2.6 "), 302006},
        {QString("abc"), 0},
        {QString("1.x.5"), 100005},      // a part that is no number counts 0
        {QString("x.2.5"), 2005},
        {QString("3.2.x"), 302000},
        {QString("2.1.3.4"), 201000},    // the rest after the second point is no whole number
        {QString("3..7"), 300007},
        {QString("99999999999999999999.1.1"), 1001}, // too large for a number
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatabaseVersionNumber(c.taxHead), c.version) << c.taxHead.toString().toStdString();
    // This build's version (the project's, from the build) reads back as its own number.
    EXPECT_EQ(ProgramVersionStamp().count('.'), 2);
    EXPECT_EQ(DatabaseVersionNumber(ProgramVersionStamp()), ProgramVersionNumber());
}

// An older database has its views; the one the check rebuilds is dropped by each test.
class VersionCheck : public SchemaTest {
protected:
    // An ASSERT or a skip inside the base SetUp returns only from that function, so its outcome
    // has to be asked here before the connection is used.
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // With the view gone beforehand, its presence after a check proves that the check rebuilt
        // it.
        exec("DROP VIEW TransferReport");
    }
    // The ASSERTs leave only this helper when they fail; the calling test goes on and fails at its
    // later comparisons.
    void addOrphans()
    {
        // Receiver R1 and invoice I1 exist; lines of R2 and I2 have lost their header.
        ASSERT_TRUE(conn->execute("INSERT INTO Receiver (ReceiverNomer) VALUES ('R1')"));
        ASSERT_TRUE(conn->execute("INSERT INTO Invoice (InvNomer) VALUES ('I1')"));
        // "m" and "t" have no Receiver header either, yet a purge must keep them: they mark work
        // order output and incoming transfer rows. R2 comes twice, so removing just one line per
        // missing header would show.
        for (const char* nomer : {"R1", "R2", "m", "t", "R2"})
            ASSERT_TRUE(conn->execute("INSERT INTO ReceiverDetail (ReceiverNomer) VALUES (?)", {QString(nomer)}));
        for (const char* nomer : {"I1", "I2", "I2"})
            ASSERT_TRUE(conn->execute("INSERT INTO InvoiceDetail (InvNomer) VALUES (?)", {QString(nomer)}));
    }
    // Key order is the order of insertion, which makes the joined text comparable. A query that
    // fails gives an empty text, as an empty table does.
    QString receiverLines()
    {
        QStringList out;
        auto rs = conn->query("SELECT ReceiverNomer FROM ReceiverDetail ORDER BY RecDetKey");
        for (; rs && !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out.join(',');
    }
    // Invoice lines have no exempt markers here: after a purge "I1,I2,I2" becomes "I1".
    QString invoiceLines()
    {
        QStringList out;
        auto rs = conn->query("SELECT InvNomer FROM InvoiceDetail ORDER BY InvDetKey");
        for (; rs && !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out.join(',');
    }
    bool hasTransferReport() { return !viewDefinition(engine(), *conn, "TransferReport").isEmpty(); }
};

TEST_P(VersionCheck, AnEmptyCompanyTableGetsTheDefaultRowAndNothingElseChanges)
{
    // The orphans go in before the check, so that a purge wrongly run for a new Company row would
    // show in the last two comparisons.
    addOrphans();
    ASSERT_TRUE(CheckDatabaseVersion(*conn, db->kind())) << conn->errors().value(0).description.toStdString();
    EXPECT_EQ(count(*conn, "SELECT count(*) FROM Company"), 1);
    EXPECT_EQ(companyText(*conn, "CompanyNomer"), "01");
    EXPECT_EQ(count(*conn, "SELECT BarCode FROM Company"), 2);
    EXPECT_EQ(count(*conn, "SELECT DataProvider FROM Company"), 2);
    EXPECT_EQ(companyText(*conn, "SMTP"), "");
    EXPECT_EQ(companyText(*conn, "Email"), "");
    EXPECT_EQ(companyText(*conn, "TaxHead"), ProgramVersionStamp());
    EXPECT_FALSE(hasTransferReport()) << "a new row is of this version: no view rebuilt";
    EXPECT_EQ(receiverLines(), "R1,R2,m,t,R2");
    EXPECT_EQ(invoiceLines(), "I1,I2,I2");
}

// The cases sit on both sides of two limits. The view is rebuilt below 1.0.2 (100001 yes, 100002
// no) and orphans are purged below 3.0.1 (300000 yes, 300001 no). "3.2" has one point and counts
// as 300000, so it is purged although "3.2.6" is not.
TEST_P(VersionCheck, OldStampsRebuildTransferReportAndPurgeOrphansOfFileDatabasesOnly)
{
    struct Case {
        QVariant taxHead;
        bool rebuild;
        bool purgeOnFile;
    };
    const Case cases[] = {
        {QString(""), true, true},        {QVariant(), true, true},        {QString("1.0.1"), true, true},
        {QString("1.0.2"), false, true},  {QString("3.0.0"), false, true}, {QString("3.2"), false, true},
        {QString("3.0.1"), false, false}, {QString("3.2.6"), false, false},
    };
    // All cases share one database, so each starts by clearing the rows, the stamp and the view
    // that the case before it left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taxHead.isNull() ? std::string("Null") : c.taxHead.toString().toStdString());
        ASSERT_TRUE(conn->execute("DELETE FROM Company"));
        ASSERT_TRUE(conn->execute("DELETE FROM ReceiverDetail"));
        ASSERT_TRUE(conn->execute("DELETE FROM InvoiceDetail"));
        ASSERT_TRUE(conn->execute("DELETE FROM Receiver"));
        ASSERT_TRUE(conn->execute("DELETE FROM Invoice"));
        // IF EXISTS is needed because the view is there only when the previous case rebuilt it;
        // SetUp has already dropped it for the first case.
        ASSERT_TRUE(conn->execute("DROP VIEW IF EXISTS TransferReport"));
        ASSERT_TRUE(conn->execute("INSERT INTO Company (CompanyNomer, CompanyName, TaxHead) VALUES ('01', 'Kept', ?)",
                                  {c.taxHead}));
        addOrphans();

        ASSERT_TRUE(CheckDatabaseVersion(*conn, db->kind())) << conn->errors().value(0).description.toStdString();
        EXPECT_EQ(hasTransferReport(), c.rebuild);
        const bool purged = c.purgeOnFile && !(engine() == Engine::PostgreSQL);
        EXPECT_EQ(receiverLines(), purged ? "R1,m,t" : "R1,R2,m,t,R2");
        EXPECT_EQ(invoiceLines(), purged ? "I1" : "I1,I2,I2");
        EXPECT_EQ(count(*conn, "SELECT count(*) FROM Company"), 1);
        // The name set above must survive: an existing row is stamped in place, not replaced by
        // the default row.
        EXPECT_EQ(companyText(*conn, "CompanyName"), "Kept");
        EXPECT_EQ(companyText(*conn, "TaxHead"), ProgramVersionStamp());
    }
}

TEST_P(VersionCheck, TheStampedDatabaseIsLeftAloneAtTheNextCheck)
{
    ASSERT_TRUE(conn->execute("INSERT INTO Company (CompanyNomer, TaxHead) VALUES ('01', '')"));
    ASSERT_TRUE(CheckDatabaseVersion(*conn, db->kind()));
    // Added only after the first check, which would have purged them on a file database because
    // the empty stamp counts as version 0.
    addOrphans();
    // There is no IF EXISTS here, so this statement also proves that the first check did rebuild
    // the view.
    ASSERT_TRUE(conn->execute("DROP VIEW TransferReport"));
    ASSERT_TRUE(CheckDatabaseVersion(*conn, db->kind()));
    EXPECT_FALSE(hasTransferReport());
    EXPECT_EQ(receiverLines(), "R1,R2,m,t,R2");
}

TEST_P(VersionCheck, AFailedCheckChangesNothingAndLeavesItsErrorsForTheCaller)
{
    // A NULL stamp is version 0, which makes both the rebuild and the purge due on a file
    // database. The comparisons at the end therefore cover either step being left half done.
    ASSERT_TRUE(conn->execute("INSERT INTO Company (CompanyNomer, TaxHead) VALUES ('01', NULL)"));
    addOrphans();
    // A table in the place of the view: the rebuild cannot drop it.
    ASSERT_TRUE(conn->execute("CREATE TABLE TransferReport (x integer)"));
    EXPECT_FALSE(CheckDatabaseVersion(*conn, db->kind()));
    EXPECT_FALSE(conn->errors().isEmpty());
    // A depth of 0 shows that the failed check left no transaction open on the connection.
    EXPECT_EQ(conn->transactionDepth(), 0);
    EXPECT_TRUE(companyText(*conn, "TaxHead").isEmpty());
    EXPECT_EQ(receiverLines(), "R1,R2,m,t,R2");
    EXPECT_EQ(invoiceLines(), "I1,I2,I2");
}

TEST_P(VersionCheck, APurgeThatFailsKeepsTheOldStamp)
{
    // PostgreSQL refuses to drop a table that views depend on unless CASCADE is given; SQLite
    // drops it regardless and does not know the word.
    ASSERT_TRUE(conn->execute((engine() == Engine::PostgreSQL) ? "DROP TABLE ReceiverDetail CASCADE" : "DROP TABLE ReceiverDetail"));
    // 3.0.0 is old enough for the purge but too new for the view rebuild, so the purge is the only
    // step that can fail.
    ASSERT_TRUE(conn->execute("INSERT INTO Company (CompanyNomer, TaxHead) VALUES ('01', '3.0.0')"));
    const bool ok = CheckDatabaseVersion(*conn, db->kind());
    // The purge needs ReceiverDetail on a file database; the server is never purged.
    EXPECT_EQ(ok, (engine() == Engine::PostgreSQL));
    // Keeping 3.0.0 on the file database means the purge is still due at the next check.
    EXPECT_EQ(companyText(*conn, "TaxHead"), (engine() == Engine::PostgreSQL) ? ProgramVersionStamp() : "3.0.0");
}

TEST_P(VersionCheck, ADatabaseWithoutCompanyFails)
{
    ASSERT_TRUE(conn->execute("DROP TABLE Company"));
    EXPECT_FALSE(CheckDatabaseVersion(*conn, db->kind()));
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_FALSE(TableExists("Company", conn.get()));
}

TEST_P(VersionCheck, TableExistsAsksTheConnectionsTables)
{
    EXPECT_TRUE(TableExists("Company", conn.get()));
    // The lower-case spelling must be found on both engines, whichever way they store the name.
    EXPECT_TRUE(TableExists("receiverdetail", conn.get()));
    EXPECT_FALSE(TableExists("Nothing", conn.get()));
    EXPECT_FALSE(TableExists("Company", nullptr));
}

STOCKLANE_BOTH_ENGINES(VersionCheck);

// Derives from SchemaTest and not from VersionCheck, whose SetUp drops TransferReport: here the
// starting point is the complete set of views.
class ViewUpgrade : public SchemaTest {
protected:
    // Every view as "name: definition", one a line.
    std::string definitions()
    {
        // A view that is missing still gives a line, with nothing after the colon, so its loss
        // changes the joined text.
        QStringList out;
        for (const ViewText& v : AllViews())
            out << v.name + ": " + viewDefinition(engine(), *conn, v.name);
        return out.join('\n').toStdString();
    }
};

TEST_P(ViewUpgrade, RebuildsTheEightViewsAndKeepsEveryOtherView)
{
    for (const QString& name : UpgradeViewNames())
        ASSERT_NE(FindView(name), nullptr) << name.toStdString();
    const std::string before = definitions();
    QString failed;
    ASSERT_TRUE(RebuildUpgradeViews(*conn, db->kind(), &failed)) << conn->errors().value(0).description.toStdString();
    EXPECT_EQ(definitions(), before);
    // Equal texts before and after would also come from a view missing both times, so each
    // definition is checked for being there.
    for (const ViewText& v : AllViews())
        EXPECT_FALSE(viewDefinition(engine(), *conn, v.name).isEmpty()) << v.name.toStdString() << " missing";
    // The views read as before.
    EXPECT_TRUE(conn->query("SELECT * FROM Stock").get() != nullptr);
    EXPECT_TRUE(conn->query("SELECT * FROM TransferReport").get() != nullptr);
}

TEST_P(ViewUpgrade, AFailingViewLeavesAllViewsAsTheyWere)
{
    const std::string before = definitions();
    // PostgreSQL refuses the unknown column at CREATE VIEW, while SQLite resolves it only when the
    // view is used. The failure expected on SQLite therefore depends on the rebuild using the view
    // and not just creating it.
    ViewText broken{"Profit", "CREATE VIEW Profit AS SELECT NoSuchColumn FROM Product",
                    "CREATE VIEW Profit AS SELECT NoSuchColumn FROM Product"};
    // Hands out the address of the local broken for one name and the registered text for the
    // others, so broken must outlive the rebuild call.
    auto source = [&](const QString& name) -> const ViewText* {
        return name == QLatin1String("Profit") ? &broken : FindView(name);
    };
    QString failed;
    EXPECT_FALSE(RebuildUpgradeViews(*conn, db->kind(), &failed, source));
    EXPECT_EQ(failed, "Profit");
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_EQ(conn->transactionDepth(), 0);
    // Views replaced before Profit failed must be back with their old text, not merely present.
    EXPECT_EQ(definitions(), before);
}

STOCKLANE_BOTH_ENGINES(ViewUpgrade);
