// A work order's lines against its assembly's composition on both engines: the lines the
// composition fills, the build-quantity rescale, the comparison (only item lines, in order) and
// the rewrite of the stored rows; the assembly and location reads of the header boxes; the
// lines a transfer paste copies.
#include "core/data/linerecordsetmodel.h"
#include "core/data/recordset.h"
#include "stock/assemblycomposition.h"
#include "stock/transferpaste.h"
#include "stock/workorderlayout.h"
#include "stock/workorderpicks.h"
#include "support/localescope.h"
#include "support/schematest.h"

#include <memory>

namespace C = WorkOrderColumn;

// The tests edit through the model, while the comparison and the rewrite are handed the recordset
// behind it, so both must point at the same lines. The model gets a plain pointer and the fixture
// owns the recordset, which is why it is detached before that recordset goes away.
class AssemblyCompositionTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that method, so it has to be checked
        // here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // ASM and STOOL are the rows of ProdType 12, the ones the lookup test expects to find.
        // Components cost 5 (leg) and 30 (top), which become the line prices.
        exec("insert into Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, ProdType, YourCost, "
             "HoldSales) values (1, 'ASM', 'Table', 'Table', 'Oak table', 12, 50, 1), "
             "(2, 'LEG', 'Leg', 'Leg', 'Oak leg', 2, 5, 0), (3, 'TOP', 'Top', 'Top', 'Oak top', 2, 30, 0), "
             "(4, 'KIT', 'Kit', 'Kit', 'Kit', 7, 0, 0), (5, 'CHAIR', 'Chair', 'Chair', 'Chair', 2, 20, 0), "
             "(6, 'STOOL', 'Stool', 'Chair:Stool', 'Stool', 12, 8, 0)");
        // One table takes 4 legs and 1 top. STOOL gets no rows, so it serves as the assembly
        // without a composition.
        exec("insert into ProductSet (ProductGroup, Component, Quantity) values (1, 2, 4), (1, 3, 1)");
        open("WO-1");
    }
    void TearDown() override
    {
        // Detach first, then free the recordset, and only then let the base class tear down what
        // the recordset was opened on.
        model.setRecordset(nullptr);
        lines.reset();
        SchemaTest::TearDown();
    }

    // Assigning a new recordset destroys the old one, so the model lets go of it first. If the
    // query fails, the assertion leaves this method early and the model stays without a recordset.
    void open(const QString& number)
    {
        model.setRecordset(nullptr);
        lines = std::make_unique<Recordset>();
        ASSERT_TRUE(lines->open(WorkOrderLineQuery(), *conn, CursorType::Keyset, LockType::BatchOptimistic, {number}));
        model.setRecordset(lines.get());
    }
    // Lines as "key:quantity:type", one per blank-separated entry.
    void setLines(const QList<std::tuple<long, double, long>>& wanted)
    {
        // Going from the last row up keeps the indexes of the rows still to be removed valid.
        for (int row = model.lineCount() - 1; row >= 0; --row)
            model.removeLine(row);
        for (const auto& [key, quantity, type] : wanted) {
            const int row = model.appendLine();
            model.setValue(row, C::ProductKey, qlonglong(key));
            model.setValue(row, C::Quantity, quantity);
            model.setValue(row, C::ItemType, qlonglong(type));
        }
    }
    // Doubles are printed with QString::number, so 12.0 reads "12" and anything past six
    // significant digits is rounded away. A null gives an empty cell.
    QString lineTexts(const QList<int>& columns)
    {
        QStringList out;
        for (int row = 0; row < model.lineCount(); ++row) {
            QStringList cells;
            for (int c : columns) {
                const QVariant v = model.value(row, c);
                cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            }
            out << cells.join(':');
        }
        return out.join(' ');
    }
    // Rows appear in the order ReadAssemblyComposition returns them, so the expected texts check
    // the stored order as well as the quantities.
    QString storedSet(long group)
    {
        QStringList out;
        for (const CompositionRow& r : ReadAssemblyComposition(group, *conn))
            out << QStringLiteral("%1x%2").arg(r.component).arg(r.quantity);
        return out.join(' ');
    }

    std::unique_ptr<Recordset> lines;
    LineRecordsetModel model;
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// Picked with a composition: every line replaced, quantities times the build (0 counts as 1),
// the component's cost as price, Taxable "N"; without one, an empty line is left.
TEST_P(AssemblyCompositionTest, CompositionFillsTheLines)
{
    // Two lines of another item that must be gone after the fill.
    setLines({{5, 1, 2}, {5, 2, 2}});
    const LineColumns c = WorkOrderLineColumns();
    const QList<int> shown{C::ProductKey, C::ProductCode, C::Description, C::Taxable, C::Quantity, C::UnitPrice,
                           C::Extention, C::ItemType};
    // Build 3 gives 4 x 3 = 12 legs at 5 for 60, and 1 x 3 = 3 tops at 30 for 90. The result is
    // the number of composition lines written.
    EXPECT_EQ(FillCompositionLines(model, c, ReadGroupComponents(1, "YourCost", *conn), 3), 2);
    EXPECT_EQ(lineTexts(shown), "2:Leg:Oak leg:N:12:5:60:2 3:Top:Oak top:N:3:30:90:2");
    EXPECT_EQ(FillCompositionLines(model, c, ReadGroupComponents(1, "YourCost", *conn), 0), 2);
    EXPECT_EQ(lineTexts({C::Quantity}), "4 1");
    // Item 6 has no components: the result is 0, yet one line remains, and its empty code and
    // quantity print as ":".
    EXPECT_EQ(FillCompositionLines(model, c, ReadGroupComponents(6, "YourCost", *conn), 1), 0);
    EXPECT_EQ(model.lineCount(), 1);
    EXPECT_EQ(lineTexts({C::ProductCode, C::Quantity}), ":");
}

// Every line scales by new/old exactly (heads, feet and empty lines too); from 0, or without
// lines, nothing changes.
TEST_P(AssemblyCompositionTest, RescaleIsExact)
{
    const LineColumns c = WorkOrderLineColumns();
    struct Step {
        double from, to;
        bool done;
        QString quantities;
    };
    // The steps share these lines, each starting from the quantities the last one left. From 2 to
    // 3, the quantities 2, 1 and 3 become 3, 1.5 and 4.5. The step to 0 comes last because zeros
    // cannot be scaled back.
    setLines({{2, 2, 2}, {0, 1, 7}, {3, 3, 2}, {0, 1, 77}, {0, 0, 0}});
    const QList<Step> steps{
        {2, 3, true, "3 1.5 4.5 1.5 0"},
        {3, 1, true, "1 0.5 1.5 0.5 0"},
        {1, 3, true, "3 1.5 4.5 1.5 0"},
        {0, 5, false, "3 1.5 4.5 1.5 0"},
        {3, 0, true, "0 0 0 0 0"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(RescaleBuildLines(model, c, s.from, s.to), s.done) << s.from << "->" << s.to;
        EXPECT_EQ(lineTexts({C::Quantity}), s.quantities) << s.from << "->" << s.to;
    }
    setLines({{2, 3, 2}});
    RescaleBuildLines(model, c, 3, 1);
    RescaleBuildLines(model, c, 1, 3);
    // Compared as a double, since lineTexts would round a small drift away.
    EXPECT_EQ(model.value(0, C::Quantity).toDouble(), 3.0) << "3 -> 1 -> 3 comes back to 3 exactly";
    setLines({});
    EXPECT_FALSE(RescaleBuildLines(model, c, 2, 3));
}

// Only lines naming an item that are no group head or foot are compared, in order, per build.
TEST_P(AssemblyCompositionTest, ComparisonTakesItemLinesInOrder)
{
    struct Case {
        const char* name;
        QList<std::tuple<long, double, long>> lines;
        double build;
        bool changed;
    };
    // Line quantities are divided by the build before they meet the stored 4 and 1: with build 3,
    // 12 and 3 match. Keys 0 and -1 name no item, so those lines are passed over. With no item
    // line at all the answer is "unchanged", although two rows are stored.
    const QList<Case> cases{
        {"same times the build", {{2, 8, 2}, {3, 2, 2}}, 2, false},
        {"build 0 counts as 1", {{2, 4, 2}, {3, 1, 2}}, 0, false},
        {"with head, foot and blank lines", {{0, 1, 7}, {2, 12, 2}, {0, 1, 77}, {0, 0, 0}, {3, 3, 2}, {-1, 2, 2}}, 3, false},
        {"reordered", {{3, 1, 2}, {2, 4, 2}}, 1, true},
        {"other quantity", {{2, 5, 2}, {3, 1, 2}}, 1, true},
        {"one more", {{2, 4, 2}, {3, 1, 2}, {5, 1, 2}}, 1, true},
        {"no item lines", {{0, 1, 0}}, 1, false},
    };
    for (const Case& k : cases) {
        setLines(k.lines);
        EXPECT_EQ(AssemblyCompositionChanged(1, *lines, k.build, *conn), k.changed) << k.name;
    }
    setLines({{5, 2, 2}});
    EXPECT_TRUE(AssemblyCompositionChanged(6, *lines, 1, *conn)) << "an assembly without a composition";
    exec("insert into ProductSet (ProductGroup, Component, Quantity) values (6, 2, 0.1)");
    setLines({{2, 0.3, 2}});
    // In doubles 0.3 / 3 comes out just below 0.1, so a plain equality test would report a change.
    EXPECT_FALSE(AssemblyCompositionChanged(6, *lines, 3, *conn)) << "0.3 / 3 is 0.1 but for rounding";
}

// Stored rows overwritten in order, the rest added, left-overs deleted; heads, feet and blank
// lines never stored.
TEST_P(AssemblyCompositionTest, WriteRewritesStoredRows)
{
    // Rows written by an insert get keys above this one, so counting the keys up to it shows
    // whether the two original rows survived.
    const qlonglong lastKept = conn->scalar("select max(Pkey) from ProductSet").toLongLong();
    // Build 3 turns 6, 3 and 3 into 2, 1 and 1, stored in line order rather than in the old
    // component order.
    setLines({{0, 1, 7}, {3, 6, 2}, {0, 1, 77}, {2, 3, 2}, {5, 3, 2}, {0, 0, 0}});
    ASSERT_TRUE(WriteAssemblyComposition(1, *lines, 3, *conn));
    EXPECT_EQ(storedSet(1), "3x2 2x1 5x1");
    EXPECT_EQ(conn->scalar("select count(*) from ProductSet where Pkey <= ?", {lastKept}).toInt(), 2)
        << "stored rows overwritten, not replaced";
    setLines({{2, 2, 2}});
    // Build 0 counts as 1, so quantity 2 is stored as it is. One row is reused and the other two
    // are deleted.
    ASSERT_TRUE(WriteAssemblyComposition(1, *lines, 0, *conn));
    EXPECT_EQ(storedSet(1), "2x2");
    EXPECT_EQ(conn->scalar("select count(*) from ProductSet").toInt(), 1);
    setLines({{0, 0, 0}});
    // Without item lines the call still succeeds, and the composition is kept rather than emptied.
    ASSERT_TRUE(WriteAssemblyComposition(1, *lines, 1, *conn));
    EXPECT_EQ(storedSet(1), "2x2") << "no item line: nothing written";
}

// The assembly by key or by its code or full name (assemblies only); a location's address.
TEST_P(AssemblyCompositionTest, AssemblyAndLocationReads)
{
    struct Case {
        const char* typed;
        long key;
    };
    // Blanks around the text are ignored, but a part of a name ("Stoo") is no match. LEG exists
    // and is refused for its type. Key 0 stands for "not found", and text with quotes is compared
    // as plain text.
    for (const Case& k : {Case{"ASM", 1}, Case{" Table ", 1}, Case{"Chair:Stool", 6}, Case{"STOOL", 6},
                          Case{"LEG", 0}, Case{"Stoo", 0}, Case{"", 0}, Case{"x' or '1'='1", 0}}) {
        const std::optional<AssemblyItem> found = FindAssemblyByCode(k.typed, *conn);
        EXPECT_EQ(found ? found->key : 0, k.key) << k.typed;
    }
    const std::optional<AssemblyItem> table = ReadAssembly(1, *conn);
    ASSERT_TRUE(table);
    EXPECT_EQ(QStringList({table->fullName, table->description, QString::number(table->cost)}).join('|'),
              "Table|Oak table|50");
    EXPECT_TRUE(table->onHold);
    EXPECT_FALSE(ReadAssembly(99, *conn));

    exec("insert into Warehouse (PKey, WarehouseName, FullName, Address1, Address3) values (2, 'Back', 'Back', "
         "'1 Dock Rd', 'Harbour')");
    // Four address parts keep their places, so the unset second and fourth come back empty. The
    // "none" fallback tells a missing location from one with a blank address.
    EXPECT_EQ(LocationAddress(2, *conn).value_or(QStringList{"none"}).join('|'), "1 Dock Rd||Harbour|");
    EXPECT_FALSE(LocationAddress(3, *conn));
}

// A transfer's lines in line-key order: the blank current line filled first, the others added;
// the document's number, not the group flag or the amount.
TEST_P(AssemblyCompositionTest, TransferPasteCopiesLinesInKeyOrder)
{
    exec("insert into Invoice (InvKey, InvNomer, TxnType) values (40, ' TR-1 ', 3), (41, '', 3)");
    // The keys are inserted out of order, so the paste must sort them. The lines carry InvKey -3,
    // not the header's 40, and are asked for by document number; 504 has an empty number and
    // belongs to no transfer.
    exec("insert into InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductCode, Description, Taxable, Quantity, UnitPrice, "
         "Extention, ProductKey, Serial, Warehouse, VendorK, ItemType, PrintItemsGroup, Warranty) values "
         "(503, -3, 'TR-1', '* Subtotal *', '', 'N', 1, 0, 9, 0, '', 2, 0, 77, 1, ''), "
         "(501, -3, 'TR-1', 'Kit', '  *****', 'N', 1, 0, 0, 4, '', 2, 0, 7, 1, ''), "
         "(502, -3, 'TR-1', 'Leg', 'Oak leg', 'Y', 2, 5, 10, 2, 'S1', 3, 7, 2, 1, '1y'), "
         "(504, -3, '', 'Stray', '', 'N', 1, 0, 0, 0, '', 1, 0, 2, 0, '')");
    EXPECT_EQ(TransferNumberOf(40, *conn), "TR-1");
    EXPECT_EQ(TransferNumberOf(41, *conn), "");
    EXPECT_EQ(TransferNumberOf(99, *conn), "");
    EXPECT_FALSE(OpenTransferLines("", *conn)) << "an empty number takes no stray lines";

    setLines({{5, 1, 2}, {0, 0, 0}});
    model.moveTo(1);
    std::unique_ptr<Recordset> source = OpenTransferLines("TR-1", *conn);
    ASSERT_TRUE(source);
    EXPECT_EQ(PasteTransferLines(model, *source, "WO-9"), 3);
    // The first row was already filled and stays untouched, without a document number. The pasted
    // ones carry WO-9 instead of TR-1.
    EXPECT_EQ(lineTexts({C::ProductCode, C::Quantity, C::ProductKey, C::Serial, C::Warehouse, C::VendorK, C::ItemType,
                         C::Warranty, C::InvNomer}),
              ":1:5::::2:: Kit:1:4::2:0:7::WO-9 Leg:2:2:S1:3:7:2:1y:WO-9 * Subtotal *:1:0::2:0:77::WO-9");
    // Row 0 was not pasted, so the check starts at 1. The source lines have a group flag of 1 and
    // amounts set, so a null here shows that neither was copied.
    for (int row = 1; row < model.lineCount(); ++row) {
        EXPECT_TRUE(model.value(row, C::PrintItemsGroup).isNull()) << row;
        EXPECT_TRUE(model.value(row, C::Extention).isNull()) << row;
    }
}

// A TEST_P body runs only when its suite is instantiated, so the tests above depend on this line.
STOCKLANE_BOTH_ENGINES(AssemblyCompositionTest);
