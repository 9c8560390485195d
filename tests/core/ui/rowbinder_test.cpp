// The binder between an editor's controls and one Recordset row, on a Product row of both
// engines: what the controls show, what the user's edits write into the row, the maximum
// lengths, the leaving rules and the edits reported.
#include "core/ui/rowbinder.h"
#include "core/base/apperror.h"

#include "core/base/values.h"
#include "core/lookupfixture.h"
#include "core/ui/statusline.h"
#include "support/localescope.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class RowBinderTest : public LookupDbTest {
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Product (ProductKey, ProductName, ProductCode, SalesPrice, YourCost, MinQuantity, TaxInv, "
             "MethodSales, InvDescription) values (7, 'Bolt', 'B-1', 1234.5, 0.125, NULL, 1, 'Manual', 'Hex bolt')");
        ASSERT_TRUE(rs.open("select * from Product where ProductKey=7", *conn, CursorType::Keyset,
                            LockType::BatchOptimistic))
            << errorText().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{&name, &code, &price, &rate, &cost, &minimum, &description,
                                                          &taxInv, &method})
            layout->addWidget(w);
        method.setEditable(true);
        method.addItems({"Manual", "% Markup from Cost"});
        binder.setRecordset(&rs);
        binder.bind(&name, "ProductName");
        binder.bind(&code, "productcode"); // any letter case
        binder.bind(&price, "SalesPrice", "###,##0.00");
        binder.bind(&rate, "SalesPrice");
        binder.bind(&cost, "YourCost");
        binder.bind(&minimum, "MinQuantity");
        binder.bind(&description, "InvDescription");
        binder.bind(&taxInv, "TaxInv");
        binder.bind(&method, "MethodSales");
        binder.load();
    }

    // Replaces a box's text as typing does.
    static void type(QLineEdit& box, const QString& text)
    {
        box.selectAll();
        QTest::keyClicks(&box, text);
        if (text.isEmpty())
            QTest::keyClick(&box, Qt::Key_Delete);
    }

    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    Recordset rs;
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    QLineEdit name, code, price, rate, cost, minimum;
    QPlainTextEdit description;
    QCheckBox taxInv;
    QComboBox method;
    RowBinder binder;
};

} // namespace

TEST_P(RowBinderTest, ControlsShowTheRowInTheirFormatsAndTextBoxesTakeTheFieldSize)
{
    EXPECT_EQ(name.text(), "Bolt");
    EXPECT_EQ(code.text(), "B-1");
    EXPECT_EQ(price.text(), "1,234.50");
    EXPECT_EQ(rate.text(), "1234.5") << "no format: the plain number";
    EXPECT_EQ(cost.text(), "0.125");
    EXPECT_EQ(minimum.text(), "") << "Null";
    EXPECT_EQ(description.toPlainText(), "Hex bolt");
    EXPECT_TRUE(taxInv.isChecked());
    EXPECT_EQ(method.currentText(), "Manual");

    // The box's own limit counts UTF-16 units: twice the field's characters, so it only bounds
    // a paste; the binder cuts typed text to the field's characters, whole.
    EXPECT_EQ(name.maxLength(), 200);
    EXPECT_EQ(code.maxLength(), 100);
    EXPECT_EQ(price.maxLength(), 32767) << "numbers have no defined length";
    EXPECT_TRUE(binder.isNumeric("SalesPrice"));
    EXPECT_TRUE(binder.isNumeric("MinQuantity"));
    EXPECT_FALSE(binder.isNumeric("TaxInv")) << "Yes/No is no number";
    EXPECT_FALSE(binder.isNumeric("ProductName"));
    EXPECT_EQ(binder.fieldOf(&code), "productcode");
    EXPECT_EQ(binder.controls("SALESPRICE"), (QList<QWidget*>{&price, &rate}));
}

TEST_P(RowBinderTest, EditsGoIntoTheRowAreReportedAndShowInTheFieldsOtherControls)
{
    QSignalSpy edits(&binder, &RowBinder::edited);
    binder.load();
    binder.setValue("YourCost", 2.5);
    EXPECT_EQ(cost.text(), "2.5");
    EXPECT_EQ(edits.count(), 0) << "loading and code report no edit";

    type(price, "2,500.75");
    EXPECT_DOUBLE_EQ(rs.value("SalesPrice").toDouble(), 2500.75) << "read back with the locale's grouping";
    EXPECT_EQ(rate.text(), "2500.75");
    EXPECT_EQ(price.text(), "2,500.75") << "the box being typed into is left alone";

    type(name, "O'Brien Ñut");
    taxInv.click();
    method.setEditText("");
    QTest::keyClicks(method.lineEdit(), "Margin from Cost");
    description.setPlainText("Line 1\nLine 2");
    EXPECT_EQ(rs.value("ProductName").toString(), "O'Brien Ñut");
    EXPECT_EQ(rs.value("TaxInv").toBool(), false);
    EXPECT_EQ(rs.value("MethodSales").toString(), "Margin from Cost");
    EXPECT_EQ(rs.value("InvDescription").toString(), "Line 1\nLine 2");

    QStringList fields;
    for (const auto& e : edits)
        fields << e.at(0).toString();
    fields.removeDuplicates();
    EXPECT_EQ(fields, (QStringList{"SalesPrice", "ProductName", "TaxInv", "MethodSales", "InvDescription"}));

    // Typing something that is no number is reported but leaves the row's value.
    const int before = edits.count();
    type(cost, "12a");
    EXPECT_GT(edits.count(), before);
    EXPECT_DOUBLE_EQ(rs.value("YourCost").toDouble(), 12.0) << "the last readable text was \"12\"";

    ASSERT_TRUE(rs.updateBatch()) << errorText().toStdString();
    EXPECT_EQ(rows("select ProductName, SalesPrice, TaxInv, MethodSales from Product where ProductKey=7"),
              QStringList{"O'Brien Ñut|2500.75|0|Margin from Cost"});
}

TEST_P(RowBinderTest, LeavingABoxTidiesItByTheFieldsKind)
{
    struct Case {
        QLineEdit* box;
        QString typed;
        QString shown;  // after leaving
        QVariant row;   // the field's value after leaving
        bool refused;   // beeped
    };
    const Case cases[] = {
        {&cost, "", "0", 0.0, false},
        {&cost, "  ", "0", 0.0, false},
        {&cost, "12a", "12a", 0.0, true}, // refused: the text stays, the row keeps its value ("12" was typed)
        {&minimum, "x", "x", QVariant(), true}, // (Null)
        {&price, "1234.5", "1,234.50", 1234.5, false}, // shown in its format again
        {&price, "-3", "-3.00", -3.0, false},
        {&name, "   ", "", "", false},
        {&name, " Bolt ", " Bolt ", " Bolt ", false}, // text is kept as typed
    };
    for (const Case& c : cases) {
        const QString field = binder.fieldOf(c.box);
        QSignalSpy refused(&binder, &RowBinder::numberRefused);
        QSignalSpy left(&binder, &RowBinder::left);
        type(*c.box, c.typed);
        binder.leave(c.box);
        EXPECT_EQ(c.box->text(), c.shown) << c.typed.toStdString();
        const QVariant v = rs.value(field);
        if (!c.row.isValid())
            EXPECT_TRUE(v.isNull()) << c.typed.toStdString();
        else if (c.row.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), c.row.toDouble()) << c.typed.toStdString();
        else
            EXPECT_EQ(v.toString(), c.row.toString()) << c.typed.toStdString();
        EXPECT_EQ(refused.count(), c.refused ? 1 : 0) << c.typed.toStdString();
        EXPECT_EQ(left.count(), 1);
    }
    EXPECT_EQ(rate.text(), "-3") << "the field's other box follows the tidy";

    // A formatted number that was not typed into keeps its stored precision.
    binder.setValue("SalesPrice", 1.23456);
    binder.leave(&price);
    EXPECT_EQ(price.text(), "1.23");
    EXPECT_DOUBLE_EQ(rs.value("SalesPrice").toDouble(), 1.23456);

    binder.setTidyOnLeave(false);
    type(cost, "");
    binder.leave(&cost);
    EXPECT_EQ(cost.text(), "");
}

TEST_P(RowBinderTest, ANumberInAFormTheLocaleDoesNotWriteIsRefusedToldAndKeptUntilTypedOver)
{
    LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
    StatusLine status;
    status.setStext("Ready");
    binder.setStatusLine(&status);
    binder.load();
    ASSERT_EQ(price.text(), "1.234,50");

    // Typed with the point: "9" was a number as it was typed, "9.90" is none here.
    QSignalSpy refused(&binder, &RowBinder::numberRefused);
    type(price, "9.90");
    binder.leave(&price);
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(price.text(), "9.90");
    EXPECT_DOUBLE_EQ(rs.value("SalesPrice").toDouble(), 1234.5) << "the value before the typing";
    EXPECT_EQ(rate.text(), "1234,5") << "the field's other box shows what is stored";
    EXPECT_EQ(status.Stext(), "\"9.90\" cannot be read as a number. Type it as 9,90.");
    EXPECT_TRUE(binder.holdsRefusedText(&price));

    // A value from code goes to the row; the refused text stays for the user to mend.
    binder.setValue("SalesPrice", 5.0);
    EXPECT_EQ(price.text(), "9.90");
    EXPECT_EQ(rate.text(), "5");

    // Typed over in the locale's form: taken, shown in its format, the status line given back.
    type(price, "9,90");
    binder.leave(&price);
    EXPECT_DOUBLE_EQ(rs.value("SalesPrice").toDouble(), 9.9);
    EXPECT_EQ(price.text(), "9,90");
    EXPECT_EQ(status.Stext(), "Ready");
    EXPECT_EQ(ParseNumber(price.text()), rs.value("SalesPrice").toDouble()) << "what it shows reads back";

    // A row loaded again shows its values, whatever a box held.
    type(cost, "1.5");
    binder.leave(&cost);
    EXPECT_TRUE(binder.holdsRefusedText(&cost));
    binder.load();
    EXPECT_FALSE(binder.holdsRefusedText(&cost));
    EXPECT_EQ(ParseNumber(cost.text()), rs.value("YourCost").toDouble());
    EXPECT_EQ(status.Stext(), "Ready");
}

TEST_P(RowBinderTest, TheFocusLeavingABoxRunsTheRulesOnce)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    cost.setFocus();
    QSignalSpy left(&binder, &RowBinder::left);
    type(cost, "abc");
    method.setFocus();
    EXPECT_EQ(cost.text(), "abc") << "refused, kept to be mended";
    ASSERT_EQ(left.count(), 1);
    EXPECT_EQ(left.at(0).at(0).toString(), "YourCost");

    name.setFocus(); // leaving the editable combo, whose line edit had the focus
    ASSERT_EQ(left.count(), 2);
    EXPECT_EQ(left.at(1).at(0).toString(), "MethodSales");
}

TEST_P(RowBinderTest, AReleasedBinderReportsNothingWhenItsFocusedBoxIsDeleted)
{
    // A closing window deletes its boxes after its own members: the focused one then leaves.
    auto* box = new QLineEdit;
    layout->addWidget(box);
    binder.bind(box, "ProductCode");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    QSignalSpy left(&binder, &RowBinder::left);
    binder.release();
    delete box;
    EXPECT_EQ(left.count(), 0);
    EXPECT_EQ(binder.recordset(), nullptr);
}

TEST_P(RowBinderTest, MultiLineBoxesAreCutToTheFieldSizeAndUnknownFieldsRefused)
{
    // The item descriptions are 255 characters here; a memo column has no size.
    const int size = rs.field(rs.fieldIndex("InvDescription")).definedSize;
    ASSERT_GT(size, 0);
    description.setPlainText(QString(size + 10, 'x'));
    EXPECT_EQ(description.toPlainText().size(), size);
    EXPECT_EQ(rs.value("InvDescription").toString().size(), size);

    QLineEdit stray;
    EXPECT_THROW(binder.bind(&stray, "NoSuchColumn"), AppError);

    // Without a current row nothing is shown and nothing written.
    Recordset empty;
    ASSERT_TRUE(empty.open("select * from Product where ProductKey=-1", *conn, CursorType::Keyset,
                           LockType::BatchOptimistic));
    binder.setRecordset(&empty);
    binder.load();
    EXPECT_EQ(name.text(), "");
    type(name, "x");
    EXPECT_FALSE(binder.value("ProductName").isValid());
}

STOCKLANE_BOTH_ENGINES(RowBinderTest);

// A box that had the focus colour and was disabled afterwards looks as any disabled box does.
TEST(FocusColour, ADisabledBoxKeepsTheDisabledLookAfterItHadTheFocus)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    const QColor disabledLook = box->palette().color(QPalette::Disabled, QPalette::Base);
    ColourWhileFocused(box, QColor(255, 255, 192));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    box->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 192));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    box->setEnabled(false);
    EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Base), disabledLook);
    EXPECT_NE(disabledLook, QColor(Qt::white)) << "the style draws disabled boxes as editable ones";
}
