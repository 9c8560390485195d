// The column template of the master lists and the column chooser's text.
#include "listfixture.h"

#include "lists/listtemplate.h"

namespace {

QVector<ListColumn> Columns(int count)
{
    QVector<ListColumn> out;
    for (int i = 0; i < count; ++i) {
        ListColumn c;
        c.field = QString("F%1").arg(i);
        c.caption = c.field;
        // Columns 0 and 3 start hidden so that the cases can tell a kept choice from an
        // overwritten one: F3 stays hidden without a template row but appears with an empty text.
        c.visible = i != 0 && i != 3; // as rules might leave them
        out << c;
    }
    return out;
}

// The visible columns as "index=caption".
QString Shown(const QVector<ListColumn>& columns)
{
    QStringList out;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].visible)
            out << QString("%1=%2").arg(i).arg(columns[i].caption);
    return out.join(' ');
}

} // namespace

TEST(ListTemplates, AppliedToTheColumns)
{
    // A missing row and an empty text are different inputs, hence the optional. Item n of a line
    // stands for column n + 1, as column 0 is the key: item 3 shows F4 under the heading "Phone".
    // With 10 columns item 8 reaches the last one, 9, and item 9 is ignored. A heading ends at its
    // first comma, so "Total, net" gives "Total".
    const struct {
        std::optional<QString> text;
        int columns;
        const char* shown;
    } cases[] = {
        // No template row: the eighth column on is hidden, the rules' choice stays.
        {std::nullopt, 10, "1=F1 2=F2 4=F4 5=F5 6=F6"},
        // An empty text shows columns 1 to 5, whatever the rules said.
        {QString(), 10, "1=F1 2=F2 3=F3 4=F4 5=F5"},
        {QString(), 3, "1=F1 2=F2"},
        {"scrHead,check,3,1,Phone", 10, "4=Phone"},
        {"scrHead,check,0,1,Name\r\nscrHead,check,1,0,Company\r\nscrHead,check,2,1,Total, net", 10, "1=Name 3=Total"},
        // The last column can be chosen (item below the number of columns less one).
        {"scrHead,check,8,1,Job end date", 10, "9=Job end date"},
        {"scrHead,check,9,1,Beyond", 10, ""},
        {"scrHead,check,1,1,Only two", 3, "2=Only two"},
        // Malformed lines add nothing.
        {"scrHead,check,3,1", 10, ""},
        {"scrHead,chek,3,1,Phone\r\nscrHeader,check,3,1,Phone\r\nscr,1,2", 10, ""},
        {"scrHead,check,x,1,First", 10, "1=First"}, // not a number: item 0
        {"scrHead,check,-1,1,Minus", 10, ""},
        {"scrHead,check,2,yes,Caption", 10, ""},
    };
    for (const auto& c : cases) {
        // ApplyListTemplate changes the columns in place, so each case gets its own set.
        QVector<ListColumn> columns = Columns(c.columns);
        ApplyListTemplate(columns, c.text);
        EXPECT_EQ(Shown(columns).toStdString(), c.shown) << (c.text ? c.text->toStdString() : "no row");
    }
}

TEST(ListTemplates, ChooserTextOfTwentySixRows)
{
    ChooserRows rows;
    for (int i = 0; i < ChooserRowCount; ++i) {
        rows.checked[size_t(i)] = i % 2 == 0;
        rows.captions[size_t(i)] = QString("Row %1").arg(i);
    }
    // The text has no escape for commas, so this heading is written whole and comes back shortened
    // below.
    rows.captions[3] = "Net, gross";
    const QString text = ChooserTemplateText(rows);
    const QStringList lines = text.split("\r\n");
    // Each of the 26 lines ends in a line break, so the split gives an empty 27th part.
    ASSERT_EQ(lines.size(), 27);
    EXPECT_EQ(lines[0], "scrHead,check,0,1,Row 0");
    EXPECT_EQ(lines[25], "scrHead,check,25,0,Row 25");
    EXPECT_EQ(lines[26], "");

    ChooserRows back;
    // Item 26 lies past the last row, 25, and "short" has too few fields; both are skipped. Item 5
    // occurs twice: first unchecked with its heading, then checked, and the later line wins.
    ReadChooserTemplate(text + "scrHead,check,26,1,Beyond\r\nshort\r\nscrHead,check,5,1\r\n", back);
    EXPECT_EQ(back.captions[3], "Net") << "a heading is cut at its first comma";
    EXPECT_EQ(back.captions[2], "Row 2");
    EXPECT_TRUE(back.checked[2]);
    EXPECT_FALSE(back.checked[3]);
    EXPECT_TRUE(back.checked[5]) << "four fields set the check";
    EXPECT_EQ(back.captions[5], "Row 5") << "and leave the heading";

    const auto items = ChooserLayoutFor("ProductList");
    ASSERT_TRUE(items);
    EXPECT_EQ(items->title, "Product List options");
    EXPECT_EQ(items->names[6], "Type");
    EXPECT_FALSE(items->offered[6] || items->offered[24] || items->offered[25]);
    EXPECT_TRUE(items->offered[23]);
    const auto vendors = ChooserLayoutFor("VendorList");
    ASSERT_TRUE(vendors);
    EXPECT_EQ(vendors->names[0], "Vendor");
    EXPECT_EQ(vendors->names[17], "Job end date");
    EXPECT_FALSE(vendors->offered[18]);
    EXPECT_FALSE(ChooserLayoutFor("WarehouseList"));
}

class ListTemplateRowTest : public ListDbTest {};

TEST_P(ListTemplateRowTest, RowsOfTableTemplate)
{
    EXPECT_FALSE(ReadListTemplate(*conn, "CustomerList"));
    EXPECT_FALSE(ReadListTemplateRow(*conn, "CustomerList"));
    AddListTemplateRow(*conn, "CustomerList");
    // The row now exists, so the optional holds an empty text; without a row it would hold nothing
    // and the comparison would fail.
    EXPECT_EQ(ReadListTemplate(*conn, "CustomerList"), QString()) << "a Null text reads empty";
    SaveListTemplateRow(*conn, "CustomerList", {"Customer List options", "scrHead,check,0,1,Who\r\n"});
    // No row was added for this list first, so saving has to create it, while the save above
    // changes the existing one: the count ends at 2. The quote in the name must reach the database
    // as part of the value.
    SaveListTemplateRow(*conn, "O'List", {"Odd", "x"});
    const auto row = ReadListTemplateRow(*conn, "CustomerList");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->templateName, "Customer List options");
    EXPECT_EQ(ReadListTemplate(*conn, "O'List"), "x");
    EXPECT_EQ(conn->scalar("select count(*) from Template").toInt(), 2);
}

STOCKLANE_BOTH_ENGINES(ListTemplateRowTest);
