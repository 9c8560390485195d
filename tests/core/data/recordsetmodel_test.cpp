// The grid model over a recordset, run through Qt's model tester on both engines.
#include "core/data/recordsetmodel.h"

#include "core/data/recordset.h"
#include "support/modeltester.h"
#include "support/localescope.h"
#include "support/testdb.h"

#include <QLocale>

namespace {

// The rows of a model as one line each ("1|Bolt|1,234.50"), joined for readable failures.
std::string Rows(const QAbstractItemModel& model) { return ModelRowTexts(model).join(" / ").toStdString(); }

// Each entry gives field name, caption, number format and alignment. The names differ in case from
// the table's because fields are matched without regard to it. An empty caption falls back to the
// field name, and "Gone" names a field no query here returns, which must give a blank column, not
// an error.
const QVector<GridColumn> Columns = {
    {"itemkey", "#", "", Qt::AlignRight | Qt::AlignVCenter},
    {"NAME", "Item", "", Qt::AlignLeft | Qt::AlignVCenter},
    {"Price", "", "###,##0.00", Qt::AlignRight | Qt::AlignVCenter},
    {"Qty", "On hand", "#0", Qt::AlignRight | Qt::AlignVCenter},
    {"Gone", "Missing field", "", Qt::AlignLeft | Qt::AlignVCenter},
};

} // namespace

// Fills one table with three items whose Nulls fall in different columns: Anchor has no quantity,
// Clamp no price and no note.
class RecordsetModelTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(conn->execute("create table Item (ItemKey integer, Name varchar(30), Price double precision, "
                                  "Qty integer, Note varchar(30))"));
        const QVariantList rows[] = {
            {1, "Bolt", 1234.5, 10, "a"},
            {2, "Anchor", 0.125, QVariant(QMetaType::fromType<int>()), "b"},
            {3, "Clamp", QVariant(QMetaType::fromType<double>()), -4, QVariant(QMetaType::fromType<QString>())},
        };
        for (const QVariantList& r : rows)
            ASSERT_TRUE(conn->execute("insert into Item values (?, ?, ?, ?, ?)", r)) << ErrorsText(*conn).toStdString();
    }
    // Pins the number format, since texts such as "1,234.50" depend on the locale. As a member it
    // is in force before SetUp and until the fixture is destroyed.
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// Columns by name with their captions, formats and alignments; rows in the recordset's order.
TEST_P(RecordsetModelTest, ShowsTheChosenColumnsWithFormatsAndAlignment)
{
    // The model is given a pointer to the recordset, so the recordset is declared first and thus
    // destroyed last.
    Recordset rs;
    ASSERT_TRUE(rs.open("select ItemKey, Name, Price, Qty, Note from Item order by Name", *conn));
    RecordsetModel model;
    ModelTesterScope tester(&model);
    model.setRecordset(&rs, Columns);

    // The price 0.125 shows as 0.13 with two decimals, Nulls show as empty text, and the bar at
    // the end of each row precedes the blank "Gone" column.
    EXPECT_EQ(Rows(model), "2|Anchor|0.13|| / 1|Bolt|1,234.50|10| / 3|Clamp||-4|");
    QStringList captions;
    for (int c = 0; c < model.columnCount(); ++c)
        captions << model.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions.join('|'), "#|Item|Price|On hand|Missing field");

    const QModelIndex price = model.index(1, 2);
    EXPECT_EQ(model.data(price, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model.data(price, RecordsetModel::FormatRole).toString(), "###,##0.00");
    EXPECT_EQ(model.data(price, RecordsetModel::FieldRole).toString(), "Price");
    // The value role gives the number itself, unrounded and unformatted.
    EXPECT_DOUBLE_EQ(model.data(price, RecordsetModel::ValueRole).toDouble(), 1234.5);
    EXPECT_TRUE(model.data(model.index(2, 2), RecordsetModel::ValueRole).isNull()) << "Null stays Null";
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model.columnOf("qty"), 3);
    // Note is in the recordset but not among the chosen columns, so the model does not know it.
    EXPECT_EQ(model.columnOf("Note"), -1);
    EXPECT_FALSE(model.flags(price).testFlag(Qt::ItemIsEditable));

    // Without columns: every field, captioned by its name.
    model.setRecordset(&rs);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString().toLower(), "note");
    EXPECT_EQ(ModelRowTexts(model).value(0).toStdString(), "2|Anchor|0.125||b");
}

// A requery shows the rows read anew and keeps the current record by its key; a key that is
// gone leaves the first row current.
TEST_P(RecordsetModelTest, RequeryKeepsTheCurrentKey)
{
    Recordset rs;
    ASSERT_TRUE(rs.open("select ItemKey, Name, Price, Qty from Item order by Name", *conn));
    RecordsetModel model;
    ModelTesterScope tester(&model);
    model.setRecordset(&rs, Columns.mid(0, 2));
    model.setKeyField("ITEMKEY");
    // By name the rows are Anchor, Bolt, Clamp, so row 2 is key 3. Setting the model's row moves
    // the recordset's cursor along.
    ASSERT_TRUE(model.setCurrentRow(2));
    EXPECT_EQ(model.keyAt(model.currentRow()).toInt(), 3);
    EXPECT_EQ(rs.value("Name").toString().toStdString(), "Clamp");

    ASSERT_TRUE(conn->execute("insert into Item (ItemKey, Name) values (4, 'Axe'), (5, 'Brace')"));
    ASSERT_TRUE(model.requery());
    EXPECT_EQ(Rows(model), "2|Anchor / 4|Axe / 1|Bolt / 5|Brace / 3|Clamp");
    // Axe and Brace sort in ahead of Clamp, which moves from row 2 to row 4 and stays current
    // because it is found by key, not by row number.
    EXPECT_EQ(model.currentRow(), 4);
    EXPECT_EQ(rs.value("ItemKey").toInt(), 3);
    EXPECT_EQ(model.rowOfKey(5), 3);
    EXPECT_EQ(model.rowOfKey(QString("5")), 3) << "keys compare by value";
    EXPECT_EQ(model.rowOfKey(99), -1);

    ASSERT_TRUE(conn->execute("delete from Item where ItemKey = 3"));
    ASSERT_TRUE(model.requery());
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.currentRow(), 0);

    // The recordset's own filter and sort show after a reload.
    rs.setFilter("Name like 'B*'");
    rs.setSort("ItemKey DESC");
    model.reload();
    EXPECT_EQ(Rows(model), "5|Brace / 1|Bolt");
    EXPECT_FALSE(model.setCurrentRow(2));
}

TEST_P(RecordsetModelTest, AnEmptyResultHasColumnsAndNoRows)
{
    Recordset rs;
    ASSERT_TRUE(rs.open("select ItemKey, Name, Price, Qty from Item where ItemKey < 0", *conn));
    RecordsetModel model;
    ModelTesterScope tester(&model);
    model.setRecordset(&rs, Columns);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Item");
    // No rows means no current row, -1, and asking for row 0 or its key fails softly.
    EXPECT_EQ(model.currentRow(), -1);
    EXPECT_FALSE(model.setCurrentRow(0));
    EXPECT_FALSE(model.keyAt(0).isValid());
    EXPECT_TRUE(model.requery());
    EXPECT_EQ(model.rowCount(), 0);

    // A requery that finds no rows succeeds, as above, but a model that was never given a
    // recordset has nothing to read again and returns false.
    RecordsetModel none;
    ModelTesterScope noneTester(&none);
    EXPECT_EQ(none.rowCount(), 0);
    EXPECT_FALSE(none.requery());
}

STOCKLANE_BOTH_ENGINES(RecordsetModelTest);
