// The wizard's queries on both engines over the fixture's items: each row condition by type and
// operator with the rows it returns, the filter line, groups (the group row's condition acts on
// groups, empty values form the first group), stock per location, the CSV query and values
// that must match literally.
#include "reports/reportfixture.h"

#include "core/data/dialect.h"
#include "reports/reportdata.h"
#include "reports/reportquery.h"

#include <QStringList>
#include <functional>

namespace {

const ReportDefinition& report(const char* name)
{
    const ReportDefinition* r = FindReport(name);
    EXPECT_NE(r, nullptr) << name;
    return *r;
}

// Inventory Report rows: 1 Product Name, 2 Category, 3 Bar Code, 5 On Hand, 6 Cost, 11 Date Last Edit.
ReportRow condition(int column, const char* op, const QString& first, const QString& second = QString())
{
    ReportRow row;
    row.column = column;
    row.filter = int(ReportOperators(FindReport("Inventory Report")->columns[column].type).indexOf(op));
    row.first = first;
    row.second = second;
    return row;
}

} // namespace

class ReportQueryTest : public ReportDbTest {
protected:
    // The rows of a report (ProductCode, in the order of the sort field) for choices set by edit.
    QString codes(const ReportDefinition& r, const std::function<void(ReportChoices&)>& edit, long location = 0,
                  QString* filterText = nullptr, const QString& field = "ProductCode")
    {
        ReportChoices c = DefaultReportChoices(r);
        edit(c);
        const ReportConditions conditions = BuildReportConditions(r, c, conn->dialect());
        if (filterText)
            *filterText = conditions.filterText;
        ReportData data;
        const ReportQuery q = BuildPrintQuery(r, c, conditions, location, conn->dialect());
        if (!OpenReport(*conn, q, data)) {
            ADD_FAILURE() << q.rows.sql.toStdString() << "\n" << ErrorsText(*conn).toStdString();
            return "<error>";
        }
        return column(*data.rows, field);
    }
    // Inventory Report, sorted by Bar Code, with one row's condition.
    QString inventory(int row, const ReportRow& cond, QString* filterText = nullptr)
    {
        return codes(report("Inventory Report"), [&](ReportChoices& c) {
            c.rows[row] = cond;
            c.sortRow = 3;
        }, 0, filterText);
    }
};

TEST_P(ReportQueryTest, EachConditionByTypeAndOperator)
{
    const struct {
        int row;
        ReportRow cond;
        const char* rows;
        const char* filter;
    } cases[] = {
        // Text: "Like" contains and "=" matches whole, both without regard to letter case.
        {1, condition(1, "Like", "BOL"), "B-1", "Product Name Like BOL; "},
        {1, condition(1, "Like", "'"), "C-1,X-1", "Product Name Like '; "},
        {1, condition(1, "=", "o'brien CLAMP"), "C-1", "Product Name = 'o'brien CLAMP'; "},
        {2, condition(2, "=", "HARDWARE"), "A-1,B-1", "Category = 'HARDWARE'; "},
        {1, condition(1, "From", "A", "C"), "A-1,B-1", "Product Name Between 'A' And 'C'; "},
        // Blank bounds: from a blank, with no upper limit (values after "Z" stay in).
        {1, condition(1, "From", "", ""), "A-1,B-1,C-1,E-1,Q-1,X-1,Z-1", "Product Name Between ' ' And 'Z'; "},
        {1, condition(1, "From", "Y", " "), "E-1,Z-1", "Product Name Between 'Y' And 'Z'; "},
        {1, condition(1, "All", "Bolt"), "A-1,B-1,C-1,E-1,Q-1,X-1,Z-1", ""},
        // Numbers: the user's form; a blank box is 0 (other texts the window refuses before the run,
        // UnreadableReportValue below; the condition would take them as 0).
        {5, condition(5, ">", "4"), "A-1,B-1", "On Hand > 4; "},
        {5, condition(5, "=", "abc"), "E-1,Q-1,X-1,Z-1", "On Hand = 0; "},
        {5, condition(5, "<>", ""), "A-1,B-1,C-1", "On Hand <> 0; "},
        {5, condition(5, "<", "3.5"), "C-1,E-1,Q-1,X-1,Z-1", "On Hand < 3.5; "},
        {5, condition(5, "From", "3", "5"), "A-1,C-1", "On Hand Between 3 And 5; "},
        {5, condition(5, "From", "", "x"), "E-1,Q-1,X-1,Z-1", "On Hand Between 0 And 0; "},
        {6, condition(6, ">", "1,000"), "", "Cost > 1000; "},
        {6, condition(6, ">=", "10"), "A-1,B-1,C-1,E-1,Q-1,X-1,Z-1", ""},
        {6, condition(6, ">", "10"), "C-1,E-1", "Cost > 10; "},
        // Dates: as the calendar writes them; a blank box filters nothing, a blank "From" bound
        // is 01/01/1961 or 01/01/2161.
        {11, condition(11, "<", ""), "A-1,B-1,C-1,E-1,Q-1,X-1,Z-1", ""},
        {11, condition(11, "<", "1/31/2026"), "B-1,C-1", "Date Last Edit < 01/31/26; "},
        {11, condition(11, "=", "1/5/2026"), "B-1", "Date Last Edit = 01/05/26; "},
        {11, condition(11, "=", "1/5/26"), "B-1", "Date Last Edit = 01/05/26; "},
        {11, condition(11, "From", "", ""), "A-1,B-1,C-1,E-1", "Date Last Edit Between 01/01/61 And 01/01/61; "},
        {11, condition(11, "From", " ", "2/10/2026"), "A-1,B-1,C-1", "Date Last Edit Between 01/01/61 And 02/10/26; "},
        {11, condition(11, ">", "no date"), "A-1,B-1,C-1,E-1,Q-1,X-1,Z-1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.cond.first.toStdString() + " " + c.cond.second.toStdString());
        QString filter;
        EXPECT_EQ(inventory(c.row, c.cond, &filter), c.rows);
        EXPECT_EQ(filter, c.filter);
    }
}

TEST_P(ReportQueryTest, DateBoxesInALocaleWithPointSeparators)
{
    LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
    QString filter;
    EXPECT_EQ(inventory(11, condition(11, "=", "05.01.2026"), &filter), "B-1");
    EXPECT_EQ(filter, "Date Last Edit = 01/05/26; ");
    EXPECT_EQ(inventory(11, condition(11, "From", "31.12.25", "05.01.26"), &filter), "B-1,C-1");
    EXPECT_EQ(filter, "Date Last Edit Between 12/31/25 And 01/05/26; ");
    // Numbers in the German form.
    EXPECT_EQ(inventory(6, condition(6, ">", "6,2"), &filter), "A-1,C-1,E-1");
    EXPECT_EQ(filter, "Cost > 6,2; ");
}

TEST_P(ReportQueryTest, AValueBoxThatHoldsNoNumberOrDateOfTheLocaleIsToldBeforeTheRun)
{
    const ReportDefinition& r = report("Inventory Report");
    const struct {
        QLocale locale;
        ReportRow cond;
        const char* told; // empty: the run goes on
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), condition(6, ">", "6,2"), ""},
        {QLocale(QLocale::German, QLocale::Germany), condition(6, ">", "6.2"),
         "Cost: \"6.2\" cannot be read as a number. Type it as 6,2."},
        {QLocale(QLocale::German, QLocale::Germany), condition(6, "From", "1.000", "1.5"),
         "Cost: \"1.5\" cannot be read as a number. Type it as 1,5."},
        {QLocale::c(), condition(5, "=", "9,90"), "On Hand: \"9,90\" cannot be read as a number. Type it as 9.90."},
        {QLocale::c(), condition(5, "<", "abc"), "On Hand: \"abc\" cannot be read as a number."},
        {QLocale::c(), condition(5, "<", " "), ""},
        {QLocale::c(), condition(5, "All", "abc"), ""}, // a row that filters nothing reads no box
        {QLocale::c(), condition(11, ">", "no date"), "Date Last Edit: \"no date\" cannot be read as a date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.cond.first.toStdString() + " " + c.cond.second.toStdString());
        LocaleScope scope(c.locale);
        ReportChoices choices = DefaultReportChoices(r);
        choices.rows[6] = c.cond;
        const QString told = UnreadableReportValue(r, choices);
        if (*c.told)
            EXPECT_TRUE(told.startsWith(QString::fromUtf8(c.told))) << told.toStdString();
        else
            EXPECT_EQ(told, "");
    }
}

TEST_P(ReportQueryTest, ConditionsJoinAndAHiddenRowStillFilters)
{
    const ReportDefinition& r = report("Inventory Report");
    QString filter;
    const QString rows = codes(r, [](ReportChoices& c) {
        c.rows[2] = condition(2, "=", "tools");
        c.rows[5] = condition(5, "=", "0");
        c.rows[1].shown = true; // only Product Name is printed; the others filter all the same
        c.sortRow = 3;
    }, 0, &filter);
    EXPECT_EQ(rows, "Q-1,X-1");
    EXPECT_EQ(filter, "Category = 'tools'; On Hand = 0; ");
}

TEST_P(ReportQueryTest, ValuesMatchLiterallyAndLeaveTheSchemaAlone)
{
    const struct {
        QString value;
        const char* equal;
        const char* like;
    } cases[] = {
        {"'; DROP TABLE Product;--", "X-1", "X-1"},
        {"\"a\"\"b\"", "Q-1", "Q-1"},
        {"O'Brien clamp", "C-1", "C-1"},
        {"%", "", ""}, // "Like" takes no wildcards of the user's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(inventory(1, condition(1, "=", c.value)), c.equal);
        EXPECT_EQ(inventory(1, condition(1, "Like", c.value)), c.like);
    }
    EXPECT_EQ(conn->scalar("select count(*) from Product").toInt(), 8);
    EXPECT_EQ(conn->scalar("select count(*) from InvReport").toInt(), 7);
}

TEST_P(ReportQueryTest, LikeFindsTheTypedTextItself)
{
    // Each name but the first of a pair would match if "\\", "%" or "_" worked as escape or wildcard.
    const struct {
        int key;
        const char* name;
    } names[] = {{4, "C:\\Temp\\new"}, {5, "C:Tempnew"}, {7, "50% Off_Shop"}, {6, "500 Off"}, {3, "a_b"}, {2, "axb"}};
    for (const auto& n : names)
        ASSERT_TRUE(conn->execute("update Product set FullName = ? where ProductKey = ?", {QString(n.name), n.key}))
            << ErrorsText(*conn).toStdString();
    const struct {
        const char* typed;
        const char* rows;
    } cases[] = {
        {"C:\\Temp\\new", "Z-1"}, {"\\", "Z-1"}, {"50%", "Q-1"}, {"%", "Q-1"}, {"a_b", "C-1"}, {"_", "C-1,Q-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inventory(1, condition(1, "Like", c.typed)), c.rows) << c.typed;
}

TEST_P(ReportQueryTest, GroupsComeInOrderWithTheirSortedRows)
{
    const ReportDefinition& r = report("Inventory Report");
    // Grouped by Category, sorted by Product Name; empty categories (Null and "") first.
    ReportChoices c = DefaultReportChoices(r);
    c.groupRow = 2;
    c.sortRow = 1;
    auto groups = [&](const ReportChoices& choices) {
        const ReportConditions conditions = BuildReportConditions(r, choices, conn->dialect());
        ReportData data;
        const ReportQuery q = BuildPrintQuery(r, choices, conditions, 0, conn->dialect());
        EXPECT_TRUE(OpenReport(*conn, q, data)) << ErrorsText(*conn).toStdString();
        if (!data.rows)
            return QString("<error>");
        EXPECT_TRUE(data.grouped);
        QStringList out;
        for (const ReportGroup& g : data.groups) {
            QStringList rows;
            for (int p : g.rows)
                rows << data.rows->valueAt(p, data.rows->fieldIndex("ProductCode")).toString();
            out << "[" + g.value.toString().toLower() + "]" + rows.join(',');
        }
        return out.join(' ');
    };
    EXPECT_EQ(groups(c), "[]Z-1,E-1 [hardware]A-1,B-1 [tools]Q-1,X-1,C-1");

    // The group row's condition chooses groups; the other rows choose rows within them.
    c.rows[2] = condition(2, "Like", "O");
    EXPECT_EQ(groups(c), "[tools]Q-1,X-1,C-1");
    c.rows[5] = condition(5, "=", "0");
    EXPECT_EQ(groups(c), "[tools]Q-1,X-1");
    // A group whose rows the other conditions drop stays, empty.
    c.rows[5] = condition(5, ">", "50");
    EXPECT_EQ(groups(c), "[tools]");

    // A group row on "Nothing" does not group.
    ReportChoices none = DefaultReportChoices(r);
    none.rows[4].column = 0;
    none.groupRow = 4;
    EXPECT_EQ(BuildReportConditions(r, none, conn->dialect()).groupRow, -1);
}

TEST_P(ReportQueryTest, StockPerLocation)
{
    const ReportDefinition& r = report("Inventory Location Report");
    auto stock = [&](long location, const ReportRow& cond) {
        return codes(r, [&](ReportChoices& c) {
            c.rows[5] = cond;
            c.sortRow = 3;
        }, location, nullptr, "ProductCode") + " | " + codes(r, [&](ReportChoices& c) {
            c.rows[5] = cond;
            c.sortRow = 3;
        }, location, nullptr, "OnHandL");
    };
    const ReportRow any = condition(5, "All", "");
    EXPECT_EQ(stock(1, any), "A-1,B-1,C-1,E-1,Q-1,S-1,X-1,Z-1 | 5,70,0,0,0,0,0,0");
    EXPECT_EQ(stock(2, any), "A-1,B-1,C-1,E-1,Q-1,S-1,X-1,Z-1 | 0,20,3,0,0,0,0,0");
    EXPECT_EQ(stock(0, any), "A-1,B-1,C-1,E-1,Q-1,S-1,X-1,Z-1 | 5,90,3,0,0,0,0,0");
    // A condition on "On Hand" filters the computed quantity.
    EXPECT_EQ(stock(1, condition(5, ">", "0")), "A-1,B-1 | 5,70");
    EXPECT_EQ(stock(2, condition(5, "From", "1", "10")), "C-1 | 3");
    // The received and shipped sums and the user who edited the item.
    EXPECT_EQ(codes(r, [](ReportChoices& c) { c.sortRow = 3; }, 1, nullptr, "SumToDayReceiv"), "7,100,,,,,,");
    EXPECT_EQ(codes(r, [](ReportChoices& c) { c.sortRow = 3; }, 1, nullptr, "SumQuantity"), "2,30,,,,,,");
    EXPECT_EQ(codes(r, [](ReportChoices& c) { c.sortRow = 3; }, 1, nullptr, "UserName"), "Bob,anna,anna,Bob,,,,");
}

TEST_P(ReportQueryTest, CsvQueryFlatAndGrouped)
{
    const ReportDefinition& r = report("Inventory Report");
    auto csv = [&](const ReportChoices& c) {
        const CsvQuery q = BuildCsvQuery(r, c, 0, conn->dialect());
        if (q.outcome != CsvQuery::Ready)
            return QString("<%1>").arg(q.outcome);
        auto rs = conn->query(q.query.sql, q.query.binds);
        if (!rs)
            return QString("<error> ") + ErrorsText(*conn);
        QStringList lines{q.header};
        for (int i = 0; i < rs->recordCount(); ++i) {
            QStringList values;
            for (int f = 0; f < rs->fieldCount(); ++f)
                values << rs->valueAt(i, f).toString();
            lines << values.join(',');
        }
        return lines.join(';');
    };

    ReportChoices flat = DefaultReportChoices(r);
    flat.rows[1].shown = true;
    flat.rows[5] = condition(5, ">", "4");
    flat.rows[5].shown = true;
    flat.sortRow = 3; // not exported, still orders
    EXPECT_EQ(csv(flat), "Product Name,On Hand;Anchor,5;Bolt,90");

    // Grouped: the group column first, every condition in WHERE, one row per distinct line.
    ReportChoices grouped = DefaultReportChoices(r);
    grouped.groupRow = 2;
    grouped.rows[2] = condition(2, "Like", "o");
    grouped.rows[2].shown = true;
    grouped.rows[5].shown = true;
    grouped.sortRow = 5;
    EXPECT_EQ(csv(grouped), "Category,On Hand;Tools,0;Tools,3");
    // Sorted by a column that is not exported: no order, the same rows.
    grouped.sortRow = 3;
    const QString unordered = csv(grouped);
    EXPECT_TRUE(unordered == "Category,On Hand;Tools,0;Tools,3" || unordered == "Category,On Hand;Tools,3;Tools,0")
        << unordered.toStdString();

    // Nothing exported: "Report is empty"; no column at all: nothing.
    ReportChoices hidden = DefaultReportChoices(r);
    EXPECT_EQ(csv(hidden), "<2>");
    ReportChoices empty = hidden;
    for (ReportRow& row : empty.rows)
        row.column = 0;
    EXPECT_EQ(csv(empty), "<1>");
    // Only the group column is shown: nothing else to export.
    hidden.groupRow = 2;
    hidden.rows[2].shown = true;
    EXPECT_EQ(csv(hidden), "<2>");

    // The location report exports from its statement.
    const ReportDefinition& loc = report("Inventory Location Report");
    ReportChoices stock = DefaultReportChoices(loc);
    stock.rows[3].shown = true;
    stock.rows[5] = condition(5, ">", "0");
    stock.rows[5].shown = true;
    stock.sortRow = 3;
    const CsvQuery q = BuildCsvQuery(loc, stock, 2, conn->dialect());
    auto rs = conn->query(q.query.sql, q.query.binds);
    ASSERT_TRUE(rs) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(q.header, "Bar Code,On Hand");
    EXPECT_EQ(column(*rs, "ProductCode") + " " + column(*rs, "OnHandL"), "B-1,C-1 20,3");
}

STOCKLANE_BOTH_ENGINES(ReportQueryTest);
