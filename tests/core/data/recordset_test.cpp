// Recordset: navigation, Find, Filter, Sort, field information and edits written back.
#include "core/base/apperror.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"
#include "support/testdb.h"

#include <map>

namespace {

// Reads from the current row onwards, comma-joined, and leaves the cursor at EOF, so a test that
// needs a row afterwards has to move again.
QString namesFromHere(Recordset& rs) { return FieldFromHere(rs, "Name"); }

// Asks the database through a query of its own instead of the recordset under test, so it shows
// what was really written, not what a recordset still holds. The condition is a whole clause,
// "where" included, and goes into the SQL as it stands.
QString namesInTable(Connection& c, const QString& where = QString())
{
    // A failed query gives no recordset, and the "<error>" text then makes the comparison fail
    // readably instead of dereferencing null.
    auto rs = c.query("select Name from Item " + where + " order by Name");
    return rs ? namesFromHere(*rs) : QString("<error>");
}

// Returns the number of the AppError thrown by the call, or 0 when nothing was thrown, so a
// missing error shows up as a plain mismatch. Other exception types pass through to the test
// runner.
long errorNumberOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

// Gives each test five items and a second table to join them with. The rows go in as Bolt, anchor,
// Clamp, Écrou, drill, and the tests that order by ItemKey count on that sequence for their
// positions.
class RecordsetTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The column types come from the dialect because the two engines name them differently.
        // NOT NULL on Name matters later: the tests of failing writes provoke their error by
        // setting Name to null.
        const Dialect& d = conn->dialect();
        ASSERT_TRUE(conn->execute("create table Item (ItemKey " + d.keyColumnType() + ", Name " + d.textType(30) +
                                  " NOT NULL, Qty " + d.doubleType() + ", Active " + d.yesNoType() + ", Added " +
                                  d.dateType() + ", Note " + d.memoType() + ")"))
            << ErrorsText(*conn).toStdString();
        ASSERT_TRUE(conn->execute("create table Stockroom (ItemKey integer, Shelf " + d.textType(10) + ")"));
        // The values are picked to collide and to differ. Bolt and Écrou share quantity 10 and the
        // same date, which gives searches a second match and sorts a tie; anchor has no note; the
        // names mix upper case, lower case and an accent; one note holds apostrophes. Changing a
        // row changes the expected results of many tests.
        const struct {
            const char* name;
            double qty;
            int active;
            QDate added;
            const char* note;
        } rows[] = {{"Bolt", 10, 1, {2025, 1, 5}, "steel"},
                    {"anchor", 2.5, 0, {2024, 12, 31}, nullptr},
                    {"Clamp", 7, 1, {2025, 3, 1}, "O'Neil's"},
                    {"Écrou", 10, 1, {2025, 1, 5}, "nut"},
                    {"drill", 0, 0, {2023, 6, 30}, "Bosch"}};
        // A null note pointer is bound as an empty QVariant and so stored as Null, which the "Note
        // = Null" searches and filters need.
        for (const auto& r : rows)
            ASSERT_TRUE(conn->execute("insert into Item (Name, Qty, Active, Added, Note) values (?, ?, ?, ?, ?)",
                                      {r.name, r.qty, r.active, r.added,
                                       r.note ? QVariant(QString::fromUtf8(r.note)) : QVariant()}))
                << ErrorsText(*conn).toStdString();
        // One shelf for each item, "S" followed by its key, so a join of the two tables yields one
        // row per item.
        conn->execute("insert into Stockroom select ItemKey, 'S' || ItemKey from Item");
    }

    // The default lock allows edits; tests that just read pass ReadOnly. A failed open is noted
    // with EXPECT because the ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<Recordset> open(const QString& sql, LockType lock = LockType::Optimistic)
    {
        auto rs = std::make_unique<Recordset>();
        EXPECT_TRUE(rs->open(sql, *conn, CursorType::Static, lock)) << ErrorsText(*conn).toStdString();
        return rs;
    }
};

TEST_P(RecordsetTest, MovesThroughTheRowsWithBofEofAndPositions)
{
    auto rs = open("select * from Item order by ItemKey", LockType::ReadOnly);
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(namesFromHere(*rs), QString::fromUtf8("Bolt,anchor,Clamp,Écrou,drill"));
    // Collecting the names has walked past the last row. From EOF, moveNext fails and stays there,
    // while movePrevious comes back to the last row.
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), PosEOF);
    EXPECT_FALSE(rs->moveNext());
    EXPECT_TRUE(rs->movePrevious());
    EXPECT_EQ(rs->value("Name").toString(), "drill");
    EXPECT_TRUE(rs->moveFirst());
    // Stepping back from the first row lands on BOF and returns false. There value() gives an
    // invalid QVariant instead of throwing, and the next moveNext returns to the first row.
    EXPECT_FALSE(rs->movePrevious());
    EXPECT_TRUE(rs->bof());
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), PosBOF);
    EXPECT_FALSE(rs->value("Name").isValid());
    EXPECT_TRUE(rs->moveNext());
    EXPECT_EQ(rs->value(1).toString(), "Bolt");
    // Moves are relative: from row 1, move(2) reaches row 3, Clamp. A move that overshoots stops
    // at EOF or BOF and returns false, as move(5) from the last row and move(-3) from row 2 show
    // below.
    EXPECT_TRUE(rs->move(2));
    EXPECT_EQ(rs->value("NAME").toString(), "Clamp");
    EXPECT_EQ(rs->absolutePosition(), 3);
    const Bookmark clamp = rs->bookmark();
    EXPECT_TRUE(rs->moveLast());
    EXPECT_EQ(rs->value("Name").toString(), "drill");
    EXPECT_FALSE(rs->move(5));
    EXPECT_TRUE(rs->eof());
    rs->setBookmark(clamp);
    EXPECT_EQ(rs->value("Name").toString(), "Clamp");
    // Absolute positions count from 1, so 2 is anchor, whereas valueAt and bookmarkAt count rows
    // from 0: row 4 there is the fifth row, drill. Rows out of range give an invalid value or the
    // bookmark -1.
    rs->setAbsolutePosition(2);
    EXPECT_EQ(rs->value("Name").toString(), "anchor");
    // random access leaves the cursor where it is
    EXPECT_EQ(rs->valueAt(4, 1).toString(), "drill");
    EXPECT_EQ(rs->bookmarkAt(2), clamp);
    EXPECT_FALSE(rs->valueAt(5, 1).isValid());
    EXPECT_EQ(rs->bookmarkAt(-1), -1);
    EXPECT_EQ(rs->value("Name").toString(), "anchor");
    EXPECT_FALSE(rs->move(-3));
    EXPECT_TRUE(rs->bof());

    // Without rows both ends are true at once and the position is PosUnknown, neither PosBOF nor
    // PosEOF. The six fields are still described.
    auto empty = open("select * from Item where 1 = 0", LockType::ReadOnly);
    EXPECT_TRUE(empty->bof());
    EXPECT_TRUE(empty->eof());
    EXPECT_EQ(empty->recordCount(), 0);
    EXPECT_EQ(empty->absolutePosition(), PosUnknown);
    EXPECT_FALSE(empty->moveFirst());
    EXPECT_EQ(empty->fieldCount(), 6);
}

TEST_P(RecordsetTest, FieldsHaveNamesKindsAndNullAwareValues)
{
    auto rs = open("select ItemKey, Name, Qty, Active, Added, Note, Qty * 2 AS Twice from Item where Name = 'anchor'",
                   LockType::ReadOnly);
    ASSERT_EQ(rs->fieldCount(), 7);
    const FieldInfo name = rs->field(1);
    EXPECT_EQ(name.name, "Name");
    EXPECT_EQ(name.type, FieldType::Text);
    EXPECT_EQ(rs->field(0).type, FieldType::Integer);
    EXPECT_EQ(rs->field(2).type, FieldType::Double);
    EXPECT_EQ(rs->field(6).name, "Twice");
    EXPECT_EQ(rs->field(6).type, FieldType::Double);
    EXPECT_EQ(rs->fieldIndex("twice"), 6);
    EXPECT_EQ(rs->fieldIndex("nope"), -1);
    // An index out of range gives an empty FieldInfo and an unknown name gives index -1, but
    // reading a value by an unknown name throws 3265.
    EXPECT_EQ(rs->field(99).name, QString());
    // The row is anchor, so the computed field is 2.5 * 2 = 5.
    EXPECT_EQ(rs->value("Twice").toDouble(), 5.0);
    // A Null in the row is a valid QVariant that is null. An invalid one means something else: no
    // current row, or a field of a new row not yet assigned.
    EXPECT_TRUE(rs->value("Note").isValid());
    EXPECT_TRUE(rs->value("Note").isNull());
    EXPECT_EQ(errorNumberOf([&] { rs->value("Missing"); }), 3265);
    EXPECT_EQ(errorNumberOf([&] { (*rs)["Missing"]; }), 3265);
    if (engine() == Engine::SQLite) {
        EXPECT_EQ(name.definedSize, 30);
    }
}

// A schema that knows the test table: kinds, sizes, key and spelling come from it first.
class ItemSchema : public SchemaInfo {
public:
    // Answers for Item alone; any other table yields nullopt, meaning the schema knows nothing of
    // it.
    std::optional<ColumnInfo> column(const QString& table, const QString& column) const override
    {
        if (table.compare("Item", Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return columnByName(column);
    }
    std::optional<ColumnInfo> columnByName(const QString& column) const override
    {
        // The keys are lower case because the lookup lowers the name it is given; an entry with
        // capitals would never be found. Each value holds the kind and then the size, 0 for the
        // memo column.
        static const std::map<QString, ColumnInfo> cols = {{"itemkey", {FieldType::Integer, 4}},
                                                           {"name", {FieldType::Text, 30}},
                                                           {"qty", {FieldType::Double, 8}},
                                                           {"active", {FieldType::Boolean, 2}},
                                                           {"added", {FieldType::Date, 8}},
                                                           {"note", {FieldType::Text, 0}}};
        auto it = cols.find(column.toLower());
        return it == cols.end() ? std::nullopt : std::optional<ColumnInfo>(it->second);
    }
    QString keyColumn(const QString& table) const override
    {
        return table.compare("Item", Qt::CaseInsensitive) == 0 ? "ItemKey" : QString();
    }
    // Gives the mixed-case spelling of a name written in any case, and an empty string for a name
    // not in the list.
    QString canonicalName(const QString& anyCase) const override
    {
        for (const char* n : {"ItemKey", "Name", "Qty", "Active", "Added", "Note", "Item"})
            if (anyCase.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return n;
        return {};
    }
};

TEST_P(RecordsetTest, SchemaInformationSettlesKindsSizesAndSpelling)
{
    ItemSchema schema;
    // The schema is installed by pointer and lives on this test's stack, so it is taken out again
    // straight after the open, before an ASSERT could return early and leave the pointer dangling.
    // The checks that follow also show that the fields keep what they learned while it was
    // installed.
    SetSchemaInfo(&schema);
    auto rs = open("select * from item where name = 'Bolt'", LockType::ReadOnly);
    SetSchemaInfo(nullptr);
    ASSERT_EQ(rs->fieldCount(), 6);
    const QStringList expected = {"ItemKey", "Name", "Qty", "Active", "Added", "Note"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rs->field(i).name, expected[i]);
    EXPECT_EQ(rs->field(1).definedSize, 30);
    EXPECT_EQ(rs->field(3).type, FieldType::Boolean);
    // With the schema naming the column Boolean, the value arrives as a real bool, whatever the
    // engine stores. A date arrives as a QDateTime at midnight.
    EXPECT_EQ(rs->value("Active").metaType().id(), QMetaType::Bool);
    EXPECT_EQ(rs->value("Active").toBool(), true);
    EXPECT_EQ(rs->field(4).type, FieldType::Date);
    EXPECT_EQ(rs->value("Added").toDateTime(), QDateTime(QDate(2025, 1, 5), QTime(0, 0)));
}

TEST_P(RecordsetTest, FindSearchesFromTheCurrentRow)
{
    auto rs = open("select * from Item order by ItemKey", LockType::ReadOnly);
    const struct {
        const char* criteria;
        // How many rows to step in the search direction before testing the first one; with 0 the
        // current row itself may match. From drill backwards, "Qty >= 7" with 1 starts at Écrou
        // (10) and finds it, and with 2 starts at Clamp (7) and finds that.
        int skip;
        bool forward;
        const char* found; // nullptr: nothing, cursor at EOF (forwards) or BOF
    } cases[] = {
        {"Name = 'clamp'", 0, true, "Clamp"},
        {"[Name] = 'CLAMP'", 0, true, "Clamp"},
        {"Qty = 10", 0, true, "Bolt"},
        {"Qty = 10", 1, true, "Écrou"},
        {"Qty > 5", 0, false, "Écrou"},
        {"Qty >= 7", 1, false, "Écrou"},
        {"Qty >= 7", 2, false, "Clamp"},
        {"Qty < 1", 0, true, "drill"},
        {"Qty <> 10", 0, true, "anchor"},
        {"Name LIKE 'cl*'", 0, true, "Clamp"},
        {"Name LIKE '%RIL%'", 0, true, "drill"},
        {"Name = 'écrou'", 0, true, "Écrou"},
        {"Note = 'O''Neil''s'", 0, true, "Clamp"},
        {"Note = Null", 0, true, "anchor"},
        {"Note <> Null", 1, true, "Clamp"},
        {"Added = #1/5/2025#", 1, true, "Écrou"},
        {"Added = #1/5/25#", 1, true, "Écrou"},        // a two-digit year as everywhere else
        {"Added = #1/5/25 0:00#", 1, true, "Écrou"},
        {"Added < #2024-01-01#", 0, true, "drill"},
        {"Added > #12/31/2024#", 0, false, "Écrou"},
        {"Name = 'none'", 0, true, nullptr},
        {"Name = 'none'", 0, false, nullptr},
    };
    for (const auto& c : cases) {
        // The previous case may have left the cursor at EOF or BOF, so each one starts again from
        // the first row, or from the last when searching backwards.
        rs->moveFirst();
        if (!c.forward)
            rs->moveLast();
        const bool found = rs->find(QString::fromUtf8(c.criteria), c.skip, c.forward);
        if (c.found) {
            EXPECT_TRUE(found) << c.criteria;
            EXPECT_EQ(rs->value("Name").toString(), QString::fromUtf8(c.found)) << c.criteria;
        } else {
            EXPECT_FALSE(found) << c.criteria;
            EXPECT_TRUE(c.forward ? rs->eof() : rs->bof()) << c.criteria;
        }
    }
    // repeated Find with skip 1 walks the matches
    rs->moveFirst();
    QStringList walked;
    // The skip of 1 steps off the row just matched; with 0 the same row would match again and the
    // loop would not end. It stops after Écrou, since drill is not active.
    for (bool f = rs->find("Active = 1"); f; f = rs->find("Active = 1", 1))
        walked << rs->value("Name").toString();
    EXPECT_EQ(walked.join(','), QString::fromUtf8("Bolt,Clamp,Écrou"));

    // Broken criteria throw 3001 instead of returning false, which is kept for "no match". An
    // unknown field in the criteria is 3001 as well, unlike in setSort, where it is 3265.
    for (const char* bad : {"Name", "Name = ", "Nope = 1", "Name = 'open", "Name ~ 'x'", "Name = abc", "Added = #1/5/2025"})
        EXPECT_EQ(errorNumberOf([&] { rs->find(bad); }), 3001) << bad;
}

TEST_P(RecordsetTest, FilterAndSortShapeTheSnapshot)
{
    auto rs = open("select * from Item", LockType::ReadOnly);
    // Ties fall to the next sort field: "Qty DESC, Name ASC" puts Bolt before Écrou at 10, then
    // Clamp at 7, anchor at 2.5 and drill at 0. Names compare without regard to case, so anchor
    // comes before Bolt.
    const struct {
        const char* filter;
        const char* sort;
        const char* names;
    } cases[] = {
        {"", "Name", "anchor,Bolt,Clamp,drill,Écrou"},
        {"", "Qty DESC, Name ASC", "Bolt,Écrou,Clamp,anchor,drill"},
        {"", "[Added] desc, Name desc", "Clamp,Écrou,Bolt,anchor,drill"},
        {"Active = 1", "Name", "Bolt,Clamp,Écrou"},
        {"Active = 1 AND Qty = 10", "Name", "Bolt,Écrou"},
        {"Qty = 0 OR Name LIKE 'a*'", "Name", "anchor,drill"},
        {"(Qty = 0 OR Qty = 2.5) AND Active = 0", "Name desc", "drill,anchor"},
        {"Active = 1 AND (Name = 'bolt' OR Name = 'clamp')", "Name", "Bolt,Clamp"},
        {"Note = Null", "", "anchor"},
        {"Added >= #1/1/2025#", "Added, Name", "Bolt,Écrou,Clamp"},
        {"Name = 'zzz'", "Name", ""},
    };
    for (const auto& c : cases) {
        // All cases share one recordset, so each filter and sort must replace the one before, not
        // add to it. The case before has also left the cursor at EOF; setting the filter brings it
        // to the first row left, from which the names are read.
        rs->setSort(c.sort);
        rs->setFilter(c.filter);
        EXPECT_EQ(namesFromHere(*rs), QString::fromUtf8(c.names)) << c.filter << " / " << c.sort;
        // The number of rows is the number of commas plus one, except for the empty list, which
        // has no commas and no rows either.
        EXPECT_EQ(rs->recordCount(), QString::fromUtf8(c.names).isEmpty() ? 0 : QString::fromUtf8(c.names).count(',') + 1);
    }
    // a bookmark survives a new sort order, and the current row stays current
    rs->setFilter("");
    rs->setSort("Name");
    rs->find("Name = 'Clamp'");
    const Bookmark b = rs->bookmark();
    rs->setSort("Qty desc");
    EXPECT_EQ(rs->value("Name").toString(), "Clamp");
    rs->moveFirst();
    rs->setBookmark(b);
    EXPECT_EQ(rs->value("Name").toString(), "Clamp");
    EXPECT_EQ(errorNumberOf([&] { rs->setFilter("Qty = = 1"); }), 3001);
    EXPECT_EQ(errorNumberOf([&] { rs->setSort("Nope"); }), 3265);
}

TEST_P(RecordsetTest, AddNewAndUpdateInsertTheRowAndFillItsKey)
{
    auto rs = open("select * from Item order by ItemKey");
    ASSERT_TRUE(rs->addNew());
    EXPECT_EQ(rs->editMode(), EditMode::Add);
    // Fields of a new row are invalid until assigned, which lets the column default below take
    // effect for Active, a field this test never sets.
    EXPECT_FALSE(rs->value("Name").isValid()); // unset until assigned
    // Apostrophes, a backslash and an accent have to reach the database unchanged; the check below
    // reads the name back with a separate query by key.
    rs->setValue("Name", "Hinge 'brass' \\ É");
    rs->setValue("Qty", 4);
    rs->setValue("Added", QDate(2025, 2, 3));
    ASSERT_TRUE(rs->update()) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(rs->editMode(), EditMode::None);
    const QVariant key = rs->value("ItemKey");
    ASSERT_FALSE(key.isNull());
    EXPECT_EQ(conn->scalar("select Name from Item where ItemKey = ?", {key}).toString(), "Hinge 'brass' \\ É");
    EXPECT_EQ(rs->value("Active").toInt(), 0); // the column default, read back
    EXPECT_EQ(rs->value("Added").toDateTime(), QDateTime(QDate(2025, 2, 3), QTime(0, 0)));
    EXPECT_EQ(rs->recordCount(), 6);
    EXPECT_EQ(conn->scalar("select count(*) from Item where Added = ?", {QDate(2025, 2, 3)}).toInt(), 1);

    // cancelling an added row leaves nothing behind
    rs->moveFirst();
    rs->addNew();
    rs->setValue("Name", "ghost");
    rs->cancelUpdate();
    EXPECT_EQ(rs->recordCount(), 6);
    EXPECT_EQ(rs->value("Name").toString(), "Bolt");
    EXPECT_EQ(conn->scalar("select count(*) from Item where Name = 'ghost'").toInt(), 0);
}

TEST_P(RecordsetTest, EditsAreWrittenByKeyAndMovingOffWritesThem)
{
    // ItemKey is selected although it is not edited, because the writes find their row by its key.
    auto rs = open("select ItemKey, Name, Qty from Item order by ItemKey");
    // Assigning a value starts the edit by itself; no separate call is needed.
    rs->setValue("Qty", 11);
    EXPECT_EQ(rs->editMode(), EditMode::InProgress);
    ASSERT_TRUE(rs->update()) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(conn->scalar("select Qty from Item where Name = 'Bolt'").toDouble(), 11.0);

    rs->moveNext();
    rs->setValue("Name", "Anchor bolt");
    ASSERT_TRUE(rs->moveNext()); // writes the edit first
    EXPECT_EQ(rs->value("Name").toString(), "Clamp");
    // The row is looked up by its quantity, since the name is what has just changed.
    EXPECT_EQ(namesInTable(*conn, "where Qty = 2.5"), "Anchor bolt");

    rs->setValue("Name", "Vice");
    rs->cancelUpdate();
    EXPECT_EQ(rs->value("Name").toString(), "Clamp");
    EXPECT_EQ(rs->editMode(), EditMode::None);
    // After cancelUpdate nothing is pending, so this move must write nothing and "Vice" must not
    // reach the table.
    rs->moveNext();
    EXPECT_EQ(namesInTable(*conn, "where Qty = 7"), "Clamp");

    // a failing write keeps the edit and reports the error
    rs->moveFirst();
    // Null breaks NOT NULL on Name, so the write fails in the database. The edit stays open and
    // moving off is refused too, because the move would have to write it first; cancelUpdate is
    // the way out.
    rs->setValue("Name", QVariant());
    EXPECT_FALSE(rs->update());
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_EQ(rs->editMode(), EditMode::InProgress);
    EXPECT_FALSE(rs->moveNext());
    rs->cancelUpdate();
    EXPECT_EQ(rs->value("Name").toString(), "Bolt");
}

TEST_P(RecordsetTest, DeleteRemovesRowsAndTheLoopDeletesAll)
{
    auto rs = open("select * from Item where Active = 1 order by ItemKey");
    ASSERT_TRUE(rs->deleteCurrent()) << ErrorsText(*conn).toStdString();
    // The count drops at once from 3 to 2, but the cursor stays where the deleted row was. It
    // takes the moveNext below to reach Clamp, and that move skips no row.
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_TRUE(rs->moveNext());
    EXPECT_EQ(rs->value("Name").toString(), "Clamp");
    EXPECT_EQ(namesInTable(*conn), QString::fromUtf8("anchor,Clamp,drill,Écrou"));
    rs->moveFirst();
    // The usual delete loop relies on this: one moveNext after each delete visits every remaining
    // row. Were deleteCurrent to advance by itself, the loop would miss every second row.
    while (!rs->eof()) {
        ASSERT_TRUE(rs->deleteCurrent());
        rs->moveNext();
    }
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_TRUE(rs->bof() && rs->eof());
    EXPECT_EQ(namesInTable(*conn), "anchor,drill");
    // With no rows left there is no current record, which throws 3021.
    EXPECT_EQ(errorNumberOf([&] { rs->deleteCurrent(); }), 3021);
}

TEST_P(RecordsetTest, ReadOnlyRecordsetsRefuseEdits)
{
    // A recordset from Connection::query is read-only, so every kind of edit throws 3251 at the
    // call itself, before anything is pending.
    auto rs = conn->query("select * from Item");
    ASSERT_TRUE(rs);
    EXPECT_EQ(errorNumberOf([&] { rs->setValue("Qty", 1); }), 3251);
    EXPECT_EQ(errorNumberOf([&] { rs->addNew(); }), 3251);
    EXPECT_EQ(errorNumberOf([&] { rs->deleteCurrent(); }), 3251);
    auto joined = open("select i.ItemKey, i.Name, s.Shelf from Item i join Stockroom s on s.ItemKey = i.ItemKey "
                       "order by i.ItemKey");
    // Here the lock allows edits, so the assignment is accepted and the refusal comes at update(),
    // as false with an entry in the connection's errors. The edit remains pending and has to be
    // cancelled.
    joined->setValue("Name", "x");
    EXPECT_FALSE(joined->update()); // no table to write a join to
    EXPECT_FALSE(conn->errors().isEmpty());
    joined->cancelUpdate();
    // Naming the table and its key settles where the join is written. Name alone was assigned, so
    // the shelf from the other table does not stand in the way.
    joined->setUpdateTable("Item", "ItemKey");
    joined->setValue("Name", "Bolt 2");
    EXPECT_TRUE(joined->update()) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(conn->scalar("select count(*) from Item where Name = 'Bolt 2'").toInt(), 1);

    // a computed field has no column to go to: refused with an error, never dropped silently
    auto computed = open("select ItemKey, Name, Qty * 2 AS Twice from Item order by ItemKey");
    computed->setValue("Twice", 50);
    EXPECT_FALSE(computed->update());
    EXPECT_FALSE(conn->errors().isEmpty());
    computed->cancelUpdate();
    // Cancelling restores the value that was read, 10 * 2 = 20.
    EXPECT_EQ(computed->value("Twice").toDouble(), 20.0);
}

TEST_P(RecordsetTest, BatchChangesWaitForUpdateBatch)
{
    auto rs = open("select * from Item order by ItemKey", LockType::BatchOptimistic);
    rs->setValue("Qty", 99);                  // Bolt
    // In batch mode moving off a changed row keeps the change in the recordset instead of writing
    // it.
    rs->moveNext();
    ASSERT_TRUE(rs->deleteCurrent());         // anchor
    rs->addNew();
    rs->setValue("Name", "Spring");
    rs->setValue("Active", true);
    // For a batch, update() merely completes the new row. It has no key until updateBatch inserts
    // it, and the table still shows the old names and quantity.
    ASSERT_TRUE(rs->update());
    EXPECT_TRUE(rs->value("ItemKey").isNull() || !rs->value("ItemKey").isValid());
    EXPECT_EQ(namesInTable(*conn), QString::fromUtf8("anchor,Bolt,Clamp,drill,Écrou"));
    EXPECT_EQ(conn->scalar("select Qty from Item where Name = 'Bolt'").toDouble(), 10.0);

    ASSERT_TRUE(rs->updateBatch()) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(namesInTable(*conn), QString::fromUtf8("Bolt,Clamp,drill,Spring,Écrou"));
    EXPECT_EQ(conn->scalar("select Qty from Item where Name = 'Bolt'").toDouble(), 99.0);
    EXPECT_EQ(conn->scalar("select Active from Item where Name = 'Spring'").toInt(), 1);
    // The cursor is still on Spring, whose key was filled in by the insert.
    EXPECT_FALSE(rs->value("ItemKey").isNull());
    EXPECT_TRUE(rs->updateBatch()); // nothing pending

    // one failing row: nothing written, the changes stay pending
    rs->moveFirst();
    rs->setValue("Qty", 1);
    rs->moveNext();
    // The null is accepted for now, as the database does not see it before updateBatch. Bolt's
    // change is valid by itself, yet it must not be written either when this row fails.
    rs->setValue("Name", QVariant()); // NOT NULL
    rs->moveNext();
    EXPECT_FALSE(rs->updateBatch());
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_EQ(conn->scalar("select Qty from Item where Name = 'Bolt'").toDouble(), 99.0);
    // Dropping the batch goes back to the last values written, so Bolt returns to 99, not to the
    // 10 it began with. The updateBatch at the end succeeds because nothing is pending any more.
    rs->cancelBatch();
    rs->moveFirst();
    EXPECT_EQ(rs->value("Qty").toDouble(), 99.0);
    EXPECT_EQ(namesFromHere(*rs), QString::fromUtf8("Bolt,Clamp,Écrou,drill,Spring"));
    EXPECT_TRUE(rs->updateBatch());
}

TEST_P(RecordsetTest, RequeryReadsAgainKeepingFilterAndSort)
{
    auto rs = open("select * from Item", LockType::ReadOnly);
    rs->close();
    EXPECT_FALSE(rs->isOpen());
    // The same object is opened again with a parameter. Of the five items, those with a quantity
    // of at least 5 are Bolt, Clamp and Écrou.
    ASSERT_TRUE(rs->open("select * from Item where Qty >= ?", *conn, CursorType::Static, LockType::ReadOnly, {5}));
    EXPECT_EQ(rs->source(), "select * from Item where Qty >= ?");
    EXPECT_EQ(rs->activeConnection(), conn.get());
    rs->setSort("Name desc");
    rs->setFilter("Active = 1");
    EXPECT_EQ(namesFromHere(*rs), QString::fromUtf8("Écrou,Clamp,Bolt"));
    // Dowel passes both the query and the filter. Eyelet is active but has quantity 1, so its
    // absence after the requery shows that the parameter 5 was applied again.
    conn->execute("insert into Item (Name, Qty, Active) values ('Dowel', 8, 1)");
    conn->execute("insert into Item (Name, Qty, Active) values ('Eyelet', 1, 1)");
    ASSERT_TRUE(rs->requery());
    EXPECT_EQ(namesFromHere(*rs), QString::fromUtf8("Écrou,Dowel,Clamp,Bolt"));
    auto table = open("Item", LockType::ReadOnly); // a bare table name
    // The five items of the fixture plus the two inserted above.
    EXPECT_EQ(table->recordCount(), 7);
}

STOCKLANE_BOTH_ENGINES(RecordsetTest);
