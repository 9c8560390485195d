// The editable model of a document's lines over a batch recordset, run through Qt's model tester
// on both engines: typed texts stored by the field's type, the pending new row, lines added and
// removed, and changes made through the recordset caught up with or held back in a bulk change.
#include "core/data/linerecordsetmodel.h"

#include "core/data/recordset.h"
#include "support/localescope.h"
#include "support/modeltester.h"
#include "support/testdb.h"

#include <QSignalSpy>

namespace {

std::string Rows(const QAbstractItemModel& model) { return ModelRowTexts(model).join(" / ").toStdString(); }

} // namespace

class LineRecordsetModelTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(conn->execute("create table Line (LineKey integer, Code varchar(5), Qty double precision, "
                                  "Price double precision, Kind integer)"));
        ASSERT_TRUE(conn->execute("insert into Line values (1, 'A', 1, 2.5, 2), (2, 'B', 3, 0.125, NULL), "
                                  "(3, 'C', NULL, 10, 7)"))
            << ErrorsText(*conn).toStdString();
        ASSERT_TRUE(rs.open("select LineKey, Code, Qty, Price, Kind from Line order by LineKey", *conn,
                            CursorType::Keyset, LockType::BatchOptimistic));
        rs.setUpdateTable("Line", "LineKey");
    }
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    Recordset rs;
};

// Column i shows field i; the pending new row is empty and headed "*".
TEST_P(LineRecordsetModelTest, ShowsTheLinesByFieldAndThePendingRow)
{
    LineRecordsetModel model;
    ModelTesterScope tester(&model);
    model.setRecordset(&rs);
    model.setFormat(3, "###,##0.00");
    model.setAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    model.setLocked(0, true);
    model.setButton(1, true);
    model.setCaption(1, "Item");
    EXPECT_EQ(Rows(model), "1|A|1|2.50|2 / 2|B|3|0.13| / 3|C||10.00|7");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Item");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString().toLower(), "qty");

    model.setNewRowShown(true);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.lineCount(), 3);
    EXPECT_TRUE(model.isNewRow(3));
    EXPECT_EQ(model.headerData(3, Qt::Vertical).toString(), "*");
    EXPECT_EQ(ModelRowTexts(model).value(3).toStdString(), "||||");
    EXPECT_FALSE(model.setData(model.index(3, 1), "X")) << "the pending row holds no line";

    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.data(model.index(0, 1), LineRecordsetModel::ButtonRole).toBool());
    EXPECT_EQ(model.data(model.index(1, 3), Qt::EditRole).toString(), "0.125") << "edited as the plain number";
    EXPECT_EQ(model.data(model.index(1, 3), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
}

// Typed texts are stored by the field's type and make their line the current record; a text
// that is no number is refused.
TEST_P(LineRecordsetModelTest, StoresTypedTextsByType)
{
    LineRecordsetModel model;
    ModelTesterScope tester(&model);
    model.setRecordset(&rs);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    struct Case {
        int row, column;
        const char* text;
        bool stored;
        const char* shown;
    };
    const Case cases[] = {
        {1, 2, "1,250.5", true, "1250.5"}, {1, 2, "12a", false, "1250.5"}, {0, 2, "", true, ""},
        {0, 4, "2.6", true, "3"},         {2, 1, " x ", true, " x "},     {2, 3, "-0.5", true, "-0.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.setData(model.index(c.row, c.column), c.text), c.stored) << c.text;
        EXPECT_EQ(model.data(model.index(c.row, c.column)).toString().toStdString(), c.shown) << c.text;
        if (c.stored)
            EXPECT_EQ(rs.absolutePosition(), c.row + 1) << "the edited line is current";
    }
    EXPECT_TRUE(model.value(0, 2).isNull()) << "a blank number is Null";
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(model.currentLine(), 2);
}

// Lines appended and removed through the model, and lines the recordset changed by itself.
TEST_P(LineRecordsetModelTest, AddsRemovesAndCatchesUp)
{
    LineRecordsetModel model;
    ModelTesterScope tester(&model);
    model.setRecordset(&rs);
    model.setNewRowShown(true);

    const int row = model.appendLine();
    EXPECT_EQ(row, 3);
    EXPECT_TRUE(model.setValue(row, 1, "D"));
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_TRUE(model.isNewRow(4));
    EXPECT_TRUE(model.removeLine(0));
    EXPECT_EQ(Rows(model), "2|B|3|0.125| / 3|C||10|7 / |D||| / ||||");
    EXPECT_EQ(model.currentLine(), 0) << "the line after the removed one";

    // Changes made through the recordset: one more line at the end, a value rewritten.
    rs.moveLast();
    rs.setValue("Code", "Z");
    rs.addNew();
    rs.setValue("Code", "E");
    rs.update();
    model.sync();
    EXPECT_EQ(Rows(model), "2|B|3|0.125| / 3|C||10|7 / |Z||| / |E||| / ||||");
}

// A bulk change holds every signal back and then reports the rows and one change over all.
TEST_P(LineRecordsetModelTest, BulkChangesReportOnceAtTheEnd)
{
    LineRecordsetModel model;
    ModelTesterScope tester(&model);
    model.setRecordset(&rs);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    {
        LineRecordsetModel::BulkChange bulk(model);
        for (int r = 0; r < 3; ++r)
            EXPECT_TRUE(model.setValue(r, 3, r * 10));
        const int added = model.appendLine();
        EXPECT_EQ(added, 3);
        EXPECT_TRUE(model.setValue(added, 1, "New")) << "a line added in the bulk change takes values";
        model.setNewRowShown(true);
        EXPECT_EQ(model.rowCount(), 3) << "the views still know the old rows";
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(inserted.count(), 0);
    }
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(inserted.count(), 2) << "the line, then the pending row";
    EXPECT_EQ(Rows(model), "1|A|1|0|2 / 2|B|3|10| / 3|C||20|7 / |New||| / ||||");
}
STOCKLANE_BOTH_ENGINES(LineRecordsetModelTest);
