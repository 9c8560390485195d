// The screen options window's work without a screen, on both engines: loading a stored or a new
// template, the box rule, what each kind shows, the save's checks, text and files, and the
// ".dts" files an import reads.
#include "sales/screenoptions.h"

#include "core/ansicodepage.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "support/schematest.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The ticked items, as "0 1 2 ...".
std::string Ticked(const ScreenTemplateItems& boxes)
{
    QStringList out;
    for (int i = 0; i < ScreenTemplateItemCount; ++i)
        if (boxes[size_t(i)].shown)
            out << QString::number(i);
    return out.join(' ').toStdString();
}

std::string Range(int from, int to, std::initializer_list<int> without = {})
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        if (std::find(without.begin(), without.end(), i) == without.end())
            out << QString::number(i);
    return out.join(' ').toStdString();
}

ScreenTemplateItems Boxes(const QString& kind, const QString& text)
{
    ScreenTemplateItems boxes;
    ApplyScreenTextToBoxes(boxes, kind, text);
    return boxes;
}

// The shown items of a view, as "0 1 2 ...".
std::string Shown(const std::array<bool, ScreenTemplateItemCount>& shown, int from = 0, int to = 43)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        if (shown[size_t(i)])
            out << QString::number(i);
    return out.join(' ').toStdString();
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class ScreenOptionsTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MainCharset = 0; // code page 1252
        // The rows below take keys of their own; new rows get keys above them.
        if (engine() == Engine::PostgreSQL)
            exec("ALTER TABLE Template ALTER COLUMN PKey RESTART WITH 100");
        ASSERT_TRUE(folder.isValid());
        templ = folder.filePath("templ.txt");
    }

    void addTemplate(int key, const QString& kind, const QString& name, const QString& screen,
                     const QString& print = QString(), bool inactive = false)
    {
        exec("insert into Template (PKey, FormName, TemplateName, TemplateScreen, TemplatePrint, Inactive) values "
             "(?, ?, ?, ?, ?, ?)",
             {key, kind, name, screen, print, inactive});
    }
    int count(const QString& sql) { return conn->scalar(sql).toInt(); }

    ScreenOptionsSaveResult save(ScreenOptionsRow& row, const QString& name, const QString& kind,
                                 const ScreenTemplateItems& boxes)
    {
        return SaveScreenOptions(*conn, row, name, kind, boxes, *ScreenOptionsViewOf(kind), templ);
    }

    QTemporaryDir folder;
    QString templ;
};

// A stored row loads its name and boxes; a new one copies the kind's first row (lowest key,
// inactive too) with an empty name, or starts from the kind's defaults; a row that is gone is
// refused.
TEST_P(ScreenOptionsTest, LoadsStoredNewAndDefaultTemplates)
{
    addTemplate(7, "Invoice", "Later", "scrHead,check,5,1,Later\r\n", "print 7");
    addTemplate(3, "Invoice", "First ", "scrHead,check,4,1,No.\r\nscrHead,check,5,0,When\r\n", "print 3", true);
    addTemplate(1, "SaleReceipt", "Receipt", "scrHead,check,26,1,Item\r\n", "print 1");

    const ScreenOptionsLoad stored = LoadScreenOptions(*conn, "Invoice", 7, false);
    EXPECT_FALSE(stored.row.isNew);
    EXPECT_EQ(stored.row.key, 7);
    EXPECT_EQ(stored.row.name, "Later");
    EXPECT_EQ(Ticked(stored.boxes), "5");
    EXPECT_EQ(stored.boxes[5].caption, "Later");

    const ScreenOptionsLoad copy = LoadScreenOptions(*conn, "Invoice", -1, true);
    EXPECT_TRUE(copy.row.isNew);
    EXPECT_EQ(copy.row.name, "");
    EXPECT_EQ(copy.row.print, "print 3");
    EXPECT_EQ(copy.row.screen, "scrHead,check,4,1,No.\r\nscrHead,check,5,0,When\r\n");
    EXPECT_EQ(Ticked(copy.boxes), "4");
    EXPECT_EQ(copy.boxes[5].caption, "When");

    const struct {
        const char* kind;
        std::string ticked;
    } defaults[] = {
        {"Order", Range(0, 31, {8, 23})},
        {"Estimate", Range(0, 31, {8, 19, 23, 25})},
        {"WorkOrder", Range(0, 31, {23})},
        {"Product", Range(0, 31, {23})},
    };
    for (const auto& d : defaults) {
        const ScreenOptionsLoad fresh = LoadScreenOptions(*conn, d.kind, -1, true);
        EXPECT_EQ(Ticked(fresh.boxes), d.ticked) << d.kind;
        EXPECT_EQ(fresh.row.screen, "") << d.kind;
        EXPECT_EQ(fresh.boxes[0].caption, "") << d.kind;
    }

    try {
        LoadScreenOptions(*conn, "Invoice", 99, false);
        ADD_FAILURE() << "a row that is gone loads";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), MissingTemplateMessage);
    }
}

// Lines apply in text order over the boxes as they are: "1" ticks, anything else clears, a fifth
// field sets the caption. Ticking 17 or 33 clears the other, except in an estimate and the kinds
// without the rule.
TEST(ScreenOptionsBoxes, RuleAndReadingOverThePresentState)
{
    const struct {
        const char* kind;
        const char* text;
        const char* ticked;
    } cases[] = {
        {"Invoice", "scrHead,check,17,1,L\r\nscrHead,check,33,1,L", "33"},
        {"Invoice", "scrHead,check,33,1,L\r\nscrHead,check,17,1,L", "17"},
        {"Receiver", "scrHead,check,17,1,L\r\nscrHead,check,33,1,L", "33"},
        {"Estimate", "scrHead,check,17,1,L\r\nscrHead,check,33,1,L", "17 33"},
        {"Payment", "scrHead,check,17,1,L\r\nscrHead,check,33,1,L", "17 33"},
        {"Invoice", "scrHead,check,5,2,X\r\nscrHead,check,6, 1,Y\r\nscrHead,check,7,1,Z", "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ticked(Boxes(c.kind, c.text)), c.ticked) << c.kind << ' ' << c.text;

    // Over the present state: items the text does not name keep box and caption; a line of four
    // fields keeps the caption.
    ScreenTemplateItems boxes;
    boxes[1] = {true, "Client"};
    boxes[2] = {true, "Bill"};
    boxes[17] = {true, "Loc"};
    ApplyScreenTextToBoxes(boxes, "Invoice", "scrHead,check,2,0\r\nscrHead,check,33,1,Line loc\r\n");
    EXPECT_EQ(Ticked(boxes), "1 33");
    EXPECT_EQ(boxes[1].caption, "Client");
    EXPECT_EQ(boxes[2].caption, "Bill");
    EXPECT_EQ(boxes[33].caption, "Line loc");

    // Ticking a box that is already ticked clears nothing.
    ScreenTemplateItems both;
    both[17].shown = both[33].shown = true;
    SetScreenBox(both, "Invoice", 33, true);
    EXPECT_EQ(Ticked(both), "17 33");
}

// Titles, the catalogue's captions on offered boxes, hidden items, the boxes 41 to 43 per kind,
// no caption box for 40, and the label kinds' name-only window.
TEST(ScreenOptionsShowing, EachKindShowsItsItems)
{
    const struct {
        const char* kind;
        const char* title;
        std::string shown;
        const char* extra; // of 41 to 43
    } cases[] = {
        {"Invoice", "Invoice", Range(0, 40, {19, 25}), "42"},
        {"SaleReceipt", "Sale Receipt", Range(0, 40, {19, 25}), "42"},
        {"Order", "Sales Order", Range(0, 40, {19, 25}), ""},
        {"Estimate", "Estimate", Range(0, 40, {19, 25}), ""},
        {"WorkOrder", "Work Order", "0 1 2 3 4 5 6 7 8 9 10 13 15 16 17 18 20 26 27 28 29 30 31 32 33 34", ""},
        {"Transfer", "Transfer Order", "0 2 4 5 10 11 13 15 16 17 18 20 26 27 28 29 30 31 32 33", ""},
        {"Receiver", "Item Receipt", "0 1 2 3 4 5 6 7 8 9 15 16 17 18 20 21 22 24 26 27 28 29 30 31 32 33 34 35 36 38",
         "42 43"},
        {"POrder", "Purchase Order", Range(0, 40, {7, 8, 9, 19, 25}), "41"},
        {"Payment", "Payment", "0 1 2 4 5 6 8 15 16 20 21 24 26 27 28 29 30 31", ""},
        {"PaymentVen", "Payment", "0 1 2 4 5 6 8 15 16 20 21 24 26 27 28 29 30 31", ""},
        {"Product", "Product Label", "", ""},
        {"Vendor", "Vendor Label", "", ""},
    };
    for (const auto& c : cases) {
        const std::optional<ScreenOptionsView> view = ScreenOptionsViewOf(c.kind);
        ASSERT_TRUE(view) << c.kind;
        EXPECT_EQ(view->title, c.title) << c.kind;
        EXPECT_EQ(Shown(view->boxShown, 0, 40), c.shown) << c.kind;
        EXPECT_EQ(Shown(view->boxShown, 41, 43), c.extra) << c.kind;
        EXPECT_FALSE(view->captionShown[40]) << c.kind;
        for (int i = 0; i < ScreenTemplateItemCount; ++i)
            if (i != 40)
                EXPECT_EQ(view->captionShown[size_t(i)], view->boxShown[size_t(i)]) << c.kind << ' ' << i;
    }
    const ScreenOptionsView invoice = *ScreenOptionsViewOf("Invoice");
    const ScreenOptionsView receipt = *ScreenOptionsViewOf("SaleReceipt");
    const ScreenOptionsView work = *ScreenOptionsViewOf("WorkOrder");
    EXPECT_EQ(invoice.boxCaption[4], "Invoice #");
    EXPECT_EQ(receipt.boxCaption[4], "Receipt #");
    EXPECT_EQ(work.boxCaption[1], "Inventory Assembly");
    EXPECT_EQ(invoice.boxCaption[19], "Check1") << "not offered: the box as laid out";
    EXPECT_EQ(work.boxCaption[36], "Calculate Tax") << "the switches' fixed captions";
    EXPECT_TRUE(ScreenOptionsViewOf("Product")->labelKind);
    EXPECT_FALSE(ScreenOptionsViewOf("Quote")) << "an unknown kind";
}

// The save: the name checks, the caption checks, then "templ.txt" and the row with 44 lines,
// hidden items stored "0".
TEST_P(ScreenOptionsTest, SaveChecksThenWritesFileAndRow)
{
    addTemplate(1, "Order", "Main", "");
    addTemplate(2, "Invoice", "Mine", "");

    // Refusals store nothing and write no file.
    const struct {
        const char* name;
        ScreenOptionsRefusal refusal;
        const char* message;
    } refused[] = {
        {"   ", ScreenOptionsRefusal::EmptyName, EmptyTemplateNameMessage},
        {"Main", ScreenOptionsRefusal::NameInUse, TemplateNameInUseMessage},
        {"main", ScreenOptionsRefusal::NameInUse, TemplateNameInUseMessage},
        {" Main  ", ScreenOptionsRefusal::NameInUse, TemplateNameInUseMessage},
    };
    ScreenTemplateItems boxes;
    for (const auto& r : refused) {
        ScreenOptionsRow row;
        const ScreenOptionsSaveResult result = save(row, r.name, "Invoice", boxes);
        EXPECT_EQ(result.refusal, r.refusal) << r.name;
        EXPECT_EQ(result.message, r.message) << r.name;
        EXPECT_TRUE(row.isNew);
    }
    ScreenTemplateItems badCaption;
    badCaption[29] = {true, QString::fromUtf8("Qty あ")};
    ScreenTemplateItems comma;
    comma[9] = {false, "Ship, date"};
    for (const ScreenTemplateItems& b : {badCaption, comma}) {
        ScreenOptionsRow row;
        const ScreenOptionsSaveResult result = save(row, "New one", "Invoice", b);
        EXPECT_EQ(result.refusal, ScreenOptionsRefusal::Caption);
        EXPECT_EQ(result.item, b[29].caption.isEmpty() ? 9 : 29);
    }
    ScreenOptionsRow fresh;
    EXPECT_EQ(save(fresh, "New one", "Invoice", badCaption).message,
              QString::fromUtf8("The caption of item 29 (\"Quantity\") holds \"あ\", which code page 1252 lacks."));
    EXPECT_EQ(count("select count(*) from Template"), 2);
    EXPECT_FALSE(QFile::exists(templ));

    // A new "Order" template: trimmed name, 44 lines, the hidden 19 and 25 stored "0".
    ScreenOptionsLoad load = LoadScreenOptions(*conn, "Order", -1, true);
    load.boxes = {};
    for (int i = 0; i < ScreenTemplateItemCount; ++i)
        load.boxes[size_t(i)] = {true, QStringLiteral("C%1").arg(i)};
    ScreenOptionsRow row = load.row;
    ASSERT_EQ(save(row, "  Orders 2 ", "Order", load.boxes).refusal, ScreenOptionsRefusal::None);
    EXPECT_FALSE(row.isNew);
    EXPECT_GT(row.key, 2);
    EXPECT_EQ(row.name, "Orders 2");
    auto stored = conn->query("select FormName, TemplateName, TemplateScreen, Inactive from Template where PKey = ?",
                              {qlonglong(row.key)});
    ASSERT_FALSE(stored->eof());
    EXPECT_EQ(stored->value(0).toString(), "Order");
    EXPECT_EQ(stored->value(1).toString(), "Orders 2");
    EXPECT_EQ(ToLong(stored->value(3)), 0);
    const QString text = stored->value(2).toString();
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 45);
    EXPECT_EQ(lines.last(), "") << "every line ends in CR LF";
    EXPECT_EQ(lines[0], "scrHead,check,0,1,C0");
    EXPECT_EQ(lines[19], "scrHead,check,19,0,C19");
    EXPECT_EQ(lines[25], "scrHead,check,25,0,C25");
    EXPECT_EQ(lines[40], "scrHead,check,40,1,C40");
    EXPECT_EQ(lines[42], "scrHead,check,42,0,C42");
    EXPECT_EQ(lines[43], "scrHead,check,43,0,C43");

    // templ.txt wraps the same lines.
    QByteArray expected;
    for (int i = 0; i < 44; ++i)
        expected += "\"" + lines[i].toLatin1() + "\" & vbCrLf & _\r\n";
    EXPECT_EQ(FileBytes(templ), expected);

    // Its own name again (other letter case) is accepted; the row keeps its key.
    const long key = row.key;
    ASSERT_EQ(save(row, "ORDERS 2", "Order", load.boxes).refusal, ScreenOptionsRefusal::None);
    EXPECT_EQ(row.key, key);
    EXPECT_EQ(conn->scalar("select TemplateName from Template where PKey = ?", {qlonglong(key)}).toString(),
              "ORDERS 2");
    // Another row's name (of another kind) is not.
    EXPECT_EQ(save(row, "mine", "Order", load.boxes).refusal, ScreenOptionsRefusal::NameInUse);

    // A label kind: 44 lines, all "0", the boxes' captions as laid out.
    ScreenOptionsLoad label = LoadScreenOptions(*conn, "Customer", -1, true);
    const ScreenOptionsView view = *ScreenOptionsViewOf("Customer");
    for (int i = 0; i < ScreenTemplateItemCount; ++i)
        label.boxes[size_t(i)].caption = view.boxCaption[size_t(i)];
    ASSERT_EQ(save(label.row, "Labels", "Customer", label.boxes).refusal, ScreenOptionsRefusal::None);
    const QString labelText =
        conn->scalar("select TemplateScreen from Template where PKey = ?", {qlonglong(label.row.key)}).toString();
    const QVector<ScreenTemplateLine> labelLines = ParseScreenTemplate(labelText);
    EXPECT_EQ(labelLines.size(), 44);
    EXPECT_TRUE(std::none_of(labelLines.begin(), labelLines.end(), [](const auto& l) { return l.shown; }));
    EXPECT_TRUE(labelText.startsWith("scrHead,check,0,0,Check1\r\n"));
    EXPECT_TRUE(labelText.contains("scrHead,check,36,0,Calculate Tax\r\n"));

    // A stored row deleted meanwhile: its message, nothing inserted.
    exec("delete from Template where PKey = ?", {qlonglong(key)});
    try {
        save(row, "Orders 3", "Order", load.boxes);
        ADD_FAILURE() << "a row that is gone is saved";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), MissingTemplateMessage);
    }
    EXPECT_EQ(count("select count(*) from Template where TemplateName = 'Orders 3'"), 0);
}

// A ".dts" file written from boxes reads back into the same boxes; the import's rules for short
// lines, quotes and line ends; the 8-bit code page; files that cannot be read.
TEST(ScreenTemplateFiles, WriteAndReadBack)
{
    MainCharset = 0;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScreenOptionsView view = *ScreenOptionsViewOf("Invoice");
    ScreenTemplateItems boxes;
    for (int i = 0; i < ScreenTemplateItemCount; ++i)
        boxes[size_t(i)] = {i % 3 == 0, view.boxCaption[size_t(i)]};
    boxes[29].caption = QString::fromUtf8("Größe");
    const QString path = dir.filePath("a.dts");
    QString error;
    const QByteArray bytes = ScreenTemplateFileBytes(ScreenOptionsText(boxes, view));
    ASSERT_TRUE(WriteScreenFile(path, bytes, &error)) << error.toStdString();
    EXPECT_TRUE(bytes.startsWith("\"scrHead,check,0,1,Invoice\"\r\n"));
    EXPECT_TRUE(bytes.contains("\"scrHead,check,29,0,Gr\xf6\xdf" "e\"\r\n")) << "code page 1252";

    const std::optional<QString> text = ReadScreenTemplateFile(path, &error);
    ASSERT_TRUE(text) << error.toStdString();
    ScreenTemplateItems back;
    ApplyScreenTextToBoxes(back, "Invoice", *text);
    const ScreenTemplateItems stored = StoredBoxes(boxes, view);
    for (int i = 0; i < ScreenTemplateItemCount; ++i) {
        EXPECT_EQ(back[size_t(i)].shown, stored[size_t(i)].shown) << i;
        EXPECT_EQ(back[size_t(i)].caption, stored[size_t(i)].caption) << i;
    }

    // Short lines skipped, a leading quote drops the first and last characters, bare lines kept,
    // LF alone ends a line.
    const QString loose = dir.filePath("loose.dts");
    ASSERT_TRUE(WriteScreenFile(loose, "abc\r\n\"scrHead,check,5,1,Date\"\nscrHead,check,6,1,Due\r\n\"x\r\n", &error));
    EXPECT_EQ(ReadScreenTemplateFile(loose, &error).value_or("<none>"),
              "\r\nscrHead,check,5,1,Date\r\nscrHead,check,6,1,Due");

    const QString huge = dir.filePath("huge.dts"); // sparse: refused by its size, not read
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(2) << 30));
    }
    for (const QString& bad : {dir.filePath("missing.dts"), dir.path(), huge}) {
        error.clear();
        EXPECT_FALSE(ReadScreenTemplateFile(bad, &error)) << bad.toStdString();
        EXPECT_TRUE(error.contains(bad)) << error.toStdString();
    }
    EXPECT_FALSE(WriteScreenFile(dir.filePath("no/such/folder/a.dts"), "x", &error));
    EXPECT_TRUE(error.contains("no/such/folder")) << error.toStdString();
}

STOCKLANE_BOTH_ENGINES(ScreenOptionsTest);
