// The components grid of the item editor, both engines: picks on a new assembly, a re-pick,
// quantities typed and refused, rows deleted and the emptied list, loops refused at the pick
// and at the save, a typed name that is no item, a failed save rolling back the item, its
// components and its picture, and the components frame in the extra fields' place.
#include "itemeditortest.h"

#include "core/base/apperror.h"
#include "core/ui/linegrid.h"
#include "masters/itemcomponents.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace ComponentField;

class ItemComponentsWindowTest : public ItemEditorTest {
protected:
    void SetUp() override
    {
        ItemEditorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // 3 Nut, 4 Washer; 5 Kit (an assembly), 6 Box (a group holding Kit), 7 Crate (holding Box).
        for (const auto& [name, type] : {std::pair{"Nut", 2}, {"Washer", 2}, {"Kit", 12}, {"Box", 7}, {"Crate", 7}})
            exec("insert into Product (ProductName, FullName, InvDescription, ProductCode, ProdType) "
                 "values (?, ?, ?, ?, ?)",
                 {name, name, QString(name) + " desc", QString(name).left(2), type});
        exec("insert into ProductSet (ProductGroup, Component, Quantity) values (6, 5, 1)");
        exec("insert into ProductSet (ProductGroup, Component, Quantity) values (7, 6, 2)");
    }

    LineGrid* grid() const { return window->ComponentGrid(); }
    // The grid's lines as "name|description|qty".
    QStringList lines() const
    {
        QStringList out;
        LineRecordsetModel* m = grid()->lineModel();
        for (int r = 0; r < m->lineCount(); ++r)
            out << QStringList{m->index(r, FullName).data().toString(), m->index(r, InvDescription).data().toString(),
                               m->index(r, Quantity).data().toString()}
                       .join('|');
        return out;
    }
    // Picks an item with the cell button of a row (the pending new row: lineCount()).
    void pick(int row, long key)
    {
        pickInPicker(key);
        window->DataGrid1_ButtonClick(row, FullName);
    }
    void pickNew(long key) { pick(grid()->lineCount(), key); }
    // Types into a cell as the user does and presses Enter.
    void typeCell(int row, int column, const QString& text)
    {
        grid()->setCurrentCell(row, column);
        grid()->edit(grid()->currentIndex());
        auto* editor = grid()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        editor->insert(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view closes an editor on Return by a queued call, and deletes it later still.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList stored(long group)
    {
        return rows("select Component, Quantity from ProductSet where ProductGroup = ? order by Pkey", {qlonglong(group)});
    }
    static QString loopMessage(const char* name) { return ComponentLoopMessage(name); }
};

// Fails the save after the components were written.
class FailingAfterComponents : public ProduDet {
public:
    bool fail = true;

protected:
    void SaveComponents() override
    {
        ProduDet::SaveComponents();
        if (fail)
            throw AppError(5, "The disk is full.");
    }
};

} // namespace

TEST_P(ItemComponentsWindowTest, PicksOnANewAssemblyAreSavedReopenedEditedAndEmptied)
{
    ProduDet& w = open(-1, 12);
    EXPECT_EQ(grid()->lineCount(), 0);
    EXPECT_TRUE(grid()->allowAddNew());
    EXPECT_TRUE(grid()->boldHeadings());
    EXPECT_EQ(grid()->columnCaption(FullName), "Item name");
    for (int hidden : {Pkey, Component, ProductCode, ProductGroup})
        EXPECT_TRUE(grid()->isColumnHidden(hidden)) << hidden;
    for (long key : {3, 1, 4})
        pickNew(key);
    EXPECT_EQ(lines(), (QStringList{"Nut|Nut desc|1", "Hardware||1", "Washer|Washer desc|1"}));
    EXPECT_TRUE(okEnabled());

    // Quantities: a number is taken, anything else refused in the cell; a re-pick resets it.
    typeCell(0, Quantity, "2.5");
    typeCell(1, Quantity, "3");
    typeCell(2, Quantity, "lots");
    typeCell(2, Quantity, "");
    EXPECT_EQ(lines(), (QStringList{"Nut|Nut desc|2.5", "Hardware||3", "Washer|Washer desc|1"}));
    pick(1, 2);
    EXPECT_EQ(lines().value(1), "Bolts||1") << "picked again: quantity 1";

    type("txtProductName", "Cart");
    w.cmdOK_Click();
    ASSERT_TRUE(w.pbNeedSave) << prompts().join('/').toStdString();
    const long cart = w.pbInvKey;
    EXPECT_EQ(stored(cart), (QStringList{"3|2.5", "2|1", "4|1"}));

    // Reopened: the rows as stored, with the items' full names; Del removes the current row.
    ProduDet& again = open(cart);
    EXPECT_EQ(lines(), (QStringList{"Nut|Nut desc|2.5", "Hardware:Bolts||1", "Washer|Washer desc|1"}));
    grid()->setCurrentCell(1, Quantity);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(lines().size(), 2);
    again.cmdOK_Click();
    EXPECT_EQ(stored(cart), (QStringList{"3|2.5", "4|1"}));

    // Emptied: the item keeps no components.
    ProduDet& emptied = open(cart);
    while (grid()->lineCount() > 0) {
        grid()->setCurrentCell(0, FullName);
        QTest::keyClick(grid(), Qt::Key_Delete);
    }
    emptied.cmdOK_Click();
    EXPECT_TRUE(emptied.pbNeedSave);
    EXPECT_EQ(stored(cart), QStringList{});
    EXPECT_EQ(stored(6), QStringList{"5|1"}) << "other groups keep theirs";
}

TEST_P(ItemComponentsWindowTest, APickThatClearsARowAndARowWithoutAName)
{
    ProduDet& w = open(6); // Box holds Kit
    WhenModalIs<CustomerListN>([](CustomerListN* p) { p->cmdClose_Click(); });
    w.DataGrid1_ButtonClick(0, FullName);
    EXPECT_EQ(lines(), QStringList{"||1"}) << "no choice clears the row";
    WhenModalIs<CustomerListN>([](CustomerListN* p) { p->cmdClose_Click(); });
    w.DataGrid1_ButtonClick(grid()->lineCount(), FullName);
    EXPECT_EQ(lines().size(), 1) << "nothing changes on the pending new row";
    TestPresenter().clear();
    w.cmdOK_Click();
    EXPECT_TRUE(w.pbNeedSave);
    EXPECT_EQ(stored(6), QStringList{}) << "a row without a name is not stored";
}

TEST_P(ItemComponentsWindowTest, LoopsAreRefusedAtThePickAndAtTheSave)
{
    const struct {
        long item, picked;
        const char* name;
    } picks[] = {
        {5, 5, "Kit"},   // itself
        {5, 6, "Box"},   // Box holds Kit
        {5, 7, "Crate"}, // Crate holds Box, which holds Kit
        {6, 7, "Crate"}, // Crate holds Box
    };
    for (const auto& c : picks) {
        open(c.item);
        const QStringList before = lines();
        TestPresenter().clear();
        pickNew(c.picked);
        EXPECT_EQ(prompts(), QStringList{loopMessage(c.name)}) << c.item << " " << c.picked;
        EXPECT_EQ(TestPresenter().shown.value(0).title, "Components");
        EXPECT_EQ(lines(), before) << "the rows stay as they were";
        EXPECT_FALSE(okEnabled());
    }

    // A loop made behind the window's back is refused by the save: Washer, picked into Kit,
    // comes to hold Kit before Kit is saved.
    ProduDet& kit = open(5);
    pickNew(4);
    exec("insert into ProductSet (ProductGroup, Component, Quantity) values (4, 5, 1)");
    type("txtProductName", "Kit 2");
    TestPresenter().clear();
    kit.cmdOK_Click();
    EXPECT_FALSE(kit.pbNeedSave);
    EXPECT_EQ(prompts(), QStringList{loopMessage("Washer")});
    EXPECT_EQ(grid()->currentRow(), 0);
    EXPECT_EQ(rows("select ProductName from Product where ProductKey = 5"), QStringList{"Kit"}) << "nothing written";
    EXPECT_EQ(stored(5), QStringList{});
}

TEST_P(ItemComponentsWindowTest, ATypedNameThatIsNoItemStopsTheSaveUnlessItIsAdded)
{
    ProduDet& w = open(-1, 7);
    pickNew(3);
    typeCell(1, FullName, "Gizmo");
    typeCell(1, InvDescription, "A gizmo");
    typeCell(2, FullName, "Washer"); // an item by its name
    type("txtProductName", "Bundle");
    const QStringList itemsBefore = rows("select count(*) from Product");

    TestPresenter().clear();
    TestPresenter().answers = {Vb::No};
    w.cmdOK_Click();
    EXPECT_FALSE(w.pbNeedSave);
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_TRUE(prompts()[0].startsWith("The Item:   Gizmo")) << "the missing-item question";
    EXPECT_EQ(prompts()[1], "The component \"Gizmo\" is not in the Item list. Pick an item for it or erase its name.");
    EXPECT_EQ(grid()->currentRow(), 1) << "the row is shown";
    EXPECT_EQ(grid()->currentColumn(), FullName);
    EXPECT_EQ(rows("select count(*) from Product"), itemsBefore) << "nothing written";

    TestPresenter().clear();
    TestPresenter().answers = {Vb::Yes};
    w.cmdOK_Click();
    ASSERT_TRUE(w.pbNeedSave) << prompts().join('/').toStdString();
    const QString gizmo = rows("select ProductKey from Product where FullName = 'Gizmo'").value(0);
    EXPECT_EQ(stored(w.pbInvKey), (QStringList{"3|1", gizmo + "|1", "4|1"}));
    EXPECT_EQ(rows("select InvDescription, ProdType from Product where FullName = 'Gizmo'"), QStringList{"A gizmo|2"});
}

TEST_P(ItemComponentsWindowTest, AFailedSaveRollsBackTheItemItsComponentsAndItsPicture)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("kit.png");
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    for (long key : {-1L, 5L}) {
        window = std::make_unique<FailingAfterComponents>();
        auto& w = static_cast<FailingAfterComponents&>(*window);
        w.pbRegim = "Product";
        w.pbInvKey = key;
        w.pbNew = key < 0;
        w.pbType = 12;
        ASSERT_TRUE(w.Form_Load());
        w.show();
        pickNew(3);
        AnswerOpenDialog(png);
        w.cmdImage_Click();
        type("txtProductName", key < 0 ? "Trolley" : "Kit 3");
        const QStringList itemsBefore = rows("select ProductKey, ProductName from Product order by ProductKey");
        TestPresenter().clear();
        w.cmdOK_Click();
        EXPECT_FALSE(w.pbNeedSave);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(prompts(), QStringList{"The disk is full."});
        EXPECT_EQ(rows("select ProductKey, ProductName from Product order by ProductKey"), itemsBefore) << key;
        EXPECT_EQ(rows("select count(*) from ProductSet where Component = 3"), QStringList{"0"}) << key;
        EXPECT_EQ(rows("select count(*) from ImageP"), QStringList{"0"}) << key;

        w.fail = false;
        w.cmdOK_Click();
        ASSERT_TRUE(w.pbNeedSave) << prompts().join('/').toStdString();
        EXPECT_EQ(stored(w.pbInvKey), QStringList{"3|1"});
        EXPECT_EQ(rows("select count(*) from ImageP where ProductKey = ?", {qlonglong(w.pbInvKey)}), QStringList{"1"});
        exec("delete from ProductSet where Component = 3");
        exec("delete from ImageP");
    }
}

// The components frame of a group and of an assembly takes the place of the extra fields: Tab
// from the last box of the stock frame goes on to the components, not into boxes it hides, and
// the save keeps what those fields held.
TEST_P(ItemComponentsWindowTest, TheComponentsTakeTheExtraFieldsPlaceAndTheSaveKeepsThem)
{
    for (long key : {5L, 6L}) {
        exec("update Product set Adjust = 'Large', StorageLoc = 'Red', BarCode = 'Acme', Serial = 'B-1' "
             "where ProductKey = ?",
             {qlonglong(key)});
        ProduDet& w = open(key);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QLineEdit* weight = box("txtWeight");
        weight->setFocus();
        QTest::keyClicks(weight, "2.5");
        QTest::keyClick(weight, Qt::Key_Tab);
        const QWidget* next = QApplication::focusWidget();
        EXPECT_EQ(next ? next->objectName() : QString(), "chkPrintItemsGroup") << key;
        for (const char* extra : {"txtAdjust", "txtStorageLoc", "txtBarCode", "txtSerial"})
            EXPECT_FALSE(box(extra)->isVisibleTo(&w)) << extra;
        QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
        ASSERT_TRUE(w.pbNeedSave) << prompts().join('/').toStdString();
        EXPECT_EQ(rows("select Weight, Adjust, StorageLoc, BarCode, Serial from Product where ProductKey = ?", {qlonglong(key)}),
                  QStringList{"2.5|Large|Red|Acme|B-1"})
            << key;
        EXPECT_EQ(stored(key), key == 6 ? QStringList{"5|1"} : QStringList{}) << key;
    }
}

STOCKLANE_BOTH_ENGINES(ItemComponentsWindowTest);
