// The save of a sales document on both engines: the checks before anything is written, the
// header and lines in one transaction (trailing blank line dropped, stored lines reused in
// order, renumbering, header locations), the number claim, the order's payments, and a failure
// that rolls everything back so that a retry writes once.
#include "salesdb.h"

#include "core/data/dialect.h"
#include "sales/lineoperations.h"
#include "sales/salessave.h"
#include "support/localescope.h"
#include "support/missingitemanswers.h"

class SalesSaveTest : public SalesDbTest {
protected:
    const LineColumns c = SalesLineColumns();

    // A header row of a kind: new (key -1) or stored.
    void openHeader(const QString& regim, long key)
    {
        header = std::make_unique<Recordset>();
        const SalesDocumentKind* kind = SalesKindOf(regim);
        ASSERT_TRUE(header->open(SalesHeaderQuery(*kind), *conn, CursorType::Static, LockType::BatchOptimistic,
                                 {qlonglong(key)}));
        header->setUpdateTable(kind->headerTable, "InvKey");
        if (key < 0) {
            header->addNew();
            header->setValue("Warehouse", 2);
            header->setValue("Status", 0);
            header->setValue("TxnType", regim == "SaleReceipt" ? 1 : 0);
        }
    }
    // A line: item text, quantity, price, item type, location.
    void addLine(const QString& item, double q, double p, long type = 2, long warehouse = 0)
    {
        const int row = model.appendLine();
        model.setValue(row, c.item, item);
        model.setValue(row, c.description, item.trimmed().isEmpty() ? QString() : item + " text");
        model.setValue(row, c.quantity, q);
        model.setValue(row, c.price, p);
        model.setValue(row, c.amount, q * p);
        model.setValue(row, c.itemType, qlonglong(type));
        model.setValue(row, 14, qlonglong(warehouse));
    }
    SaveResult save(const QString& regim, bool isNew, long key, const QString& loaded, bool untouched = false,
                    bool movePayments = false)
    {
        SalesDocumentSave s(*SalesKindOf(regim), *conn);
        SaveRequest r;
        r.header = header.get();
        r.lines = lines.get();
        r.isNew = isNew;
        r.key = key;
        r.loadedNumber = loaded;
        r.untouchedNumber = untouched;
        r.movePayments = movePayments;
        r.userKey = 7;
        return s.write(r);
    }
    // The stored lines of a number: "item:quantity:location" in key order.
    QString stored(const QString& number, const QString& table = "InvoiceDetail")
    {
        auto rs = conn->query("select ProductCode, Quantity, Warehouse, InvKey from " + table
                                  + " where InvNomer = ? order by InvDetKey",
                              {number});
        QStringList out;
        for (; rs && !rs->eof(); rs->moveNext())
            out << rs->value(0).toString() + ":" + QString::number(rs->value(1).toDouble()) + ":"
                       + rs->value(2).toString();
        return out.join(' ');
    }
    QString lastNum(const char* column) { return conn->scalar(QString("select ") + column + " from LastNum").toString(); }

    std::unique_ptr<Recordset> header;
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// Blank and duplicate numbers (a work order's, a case-only difference), the own number, and
// numeric boxes as they show.
TEST_P(SalesSaveTest, ChecksBeforeWriting)
{
    exec("insert into Invoice (InvKey, InvNomer, TxnType) values (10, 'INV-7a', 0), (11, '000001wo', 2)");
    exec("insert into SOrder (InvKey, InvNomer) values (20, 'SO-1')");
    SalesDocumentSave invoice(*SalesKindOf("Invoice"), *conn);
    SalesDocumentSave order(*SalesKindOf("Order"), *conn);
    const QString duplicate = "Sorry, but this Invoice  Number already exists.\r Try to use a different Number.";
    const struct {
        const char* name;
        SalesDocumentSave* save;
        QString number;
        bool isNew;
        long key;
        QString prompt;
    } cases[] = {
        {"blank", &invoice, "", true, 0, "You must enter a Invoice Number"},
        {"blanks only", &order, "   ", true, 0, "You must enter a Order Number"},
        {"taken", &invoice, "INV-7a", true, 0, duplicate},
        {"letter case only", &invoice, "inv-7A", false, 99, duplicate},
        {"a work order's number", &invoice, "000001WO", true, 0, duplicate},
        {"own number", &invoice, "INV-7A", false, 10, ""},
        {"other table", &order, "INV-7a", true, 0, ""},
        {"order taken", &order, "so-1", true, 0, "Sorry, but this Order  Number already exists.\r Try to use a different Number."},
    };
    for (const auto& t : cases) {
        const auto r = t.save->check(t.number, t.isNew, t.key, false, {});
        EXPECT_EQ(r ? r->prompt : QString(), t.prompt) << t.name;
        if (r)
            EXPECT_EQ(r->box, 1) << t.name;
    }
    EXPECT_FALSE(invoice.check("INV-7a", true, 0, true, {})) << "an untouched proposal is left to the claim";

    const QList<SaveNumericBox> boxes{{14, "Shipping", "1,250.00", true}, {2, "Sales person:", "12a", false},
                                      {12, "Discount", "12a", true}};
    const auto r = invoice.check("NEW-1", true, 0, false, boxes);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->prompt, "Discount: \"12a\" cannot be read as a number.");
    EXPECT_EQ(r->title, "Discount");
    EXPECT_EQ(r->box, 12);
}

// A new invoice: lines in order (a trailing blank dropped, a middle one kept), stocked lines at
// the header's location, a service its own; LastNum; then fewer, more and renumbered lines.
TEST_P(SalesSaveTest, WritesHeaderAndLinesInGridOrder)
{
    openHeader("Invoice", -1);
    header->setValue("InvNomer", "0000123");
    openLines("Invoice", "0000123");
    addLine("Apple", 2, 2.5, 2, 1);
    addLine("", 0, 0, 0);
    addLine("Service", 1, 30, 1, 1);
    addLine("  ", 0, 0, 0);
    SaveResult r = save("Invoice", true, 0, "", true);
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(r.number, "0000123");
    EXPECT_EQ(stored("0000123"), "Apple:2:2 :0:1 Service:1:1");
    EXPECT_EQ(conn->scalar("select count(*) from InvoiceDetail where InvKey = 0").toInt(), 3) << "counted as sales";
    EXPECT_EQ(conn->scalar("select InvKey from Invoice where InvNomer = '0000123'").toLongLong(), r.key);
    EXPECT_EQ(conn->scalar("select UserKey from Invoice where InvKey = ?", {qlonglong(r.key)}).toInt(), 7);
    EXPECT_EQ(lastNum("InvNomer"), "0000123");
    const QString firstKeys = conn->scalar("select min(InvDetKey) from InvoiceDetail").toString();

    // Stored: fewer lines delete the surplus; the first line keeps the lowest key.
    openHeader("Invoice", r.key);
    openLines("Invoice", "0000123");
    model.removeLine(1);
    model.removeLine(1);
    ASSERT_TRUE(save("Invoice", false, r.key, "0000123").saved);
    EXPECT_EQ(stored("0000123"), "Apple:2:2");
    EXPECT_EQ(conn->scalar("select min(InvDetKey) from InvoiceDetail").toString(), firstKeys);

    // More lines, under a new number: all move.
    openHeader("Invoice", r.key);
    openLines("Invoice", "0000123");
    addLine("Bolt", 4, 0.4, 4, 1);
    addLine("Extra", 1, 1, 0, 2);
    header->setValue("InvNomer", "R-9");
    ASSERT_TRUE(save("Invoice", false, r.key, "0000123").saved);
    EXPECT_EQ(stored("0000123"), "");
    EXPECT_EQ(stored("R-9"), "Apple:2:2 Bolt:4:2 Extra:1:2");
    EXPECT_EQ(conn->scalar("select count(*) from Invoice").toInt(), 1);
    EXPECT_EQ(lastNum("InvNomer"), "0000123") << "a stored document claims no number";
}

// Lines whose items the save finds (by code, name or full name, as typed entry does) or adds
// after the question are stored as if the items had been typed: their keys, full names and
// types, a stocked one at the document's location (2); a service keeps its own, and so does a
// code the user would not add.
TEST_P(SalesSaveTest, LinesFoundOrAddedAtTheSaveAreStoredAsTyped)
{
    if (const QString catchUp = conn->dialect().keyCounterCatchUpQuery("Product", "ProductKey"); !catchUp.isEmpty())
        exec(catchUp);
    MissingItemAnswers answers({"NEW-Y"});
    openHeader("Invoice", -1);
    header->setValue("InvNomer", "0000123");
    openLines("Invoice", "0000123");
    addLine("tools:b2", 1, 9, 0);
    addLine("svc", 2, 30, 0);
    addLine("NEW-Y", 3, 5, 0);
    addLine("NEW-N", 4, 6, 0);
    AddMissingItems(*lines, "SalesPrice", "UnitPrice", *conn);
    EXPECT_EQ(answers.asked, QStringList({"NEW-Y", "NEW-N"}));
    ASSERT_TRUE(save("Invoice", true, 0, "", true).saved) << ErrorsText(*conn).toStdString();
    const QStringList got =
        QueryRows(*conn, "select d.ProductCode, p.FullName, d.ItemType, d.Quantity, d.UnitPrice, d.Warehouse from "
                         "InvoiceDetail d left join Product p on p.ProductKey = d.ProductKey order by d.InvDetKey");
    EXPECT_EQ(got, QStringList({"Tools:B2|Tools:B2|4|1|9|2", "Service|Service|1|2|30|1",
                               "NEW-Y|NEW-Y|2|3|5|2", "NEW-N|~|0|4|6|1"}));
    EXPECT_EQ(conn->scalar("select ProdType from Product where FullName = 'NEW-Y'").toInt(), 2);
}

// Numbers: a sales receipt leaves LastNum; an untouched proposal taken meanwhile by another
// connection is saved as the next number; a typed number taken meanwhile is refused.
TEST_P(SalesSaveTest, ClaimsTheNumber)
{
    openHeader("SaleReceipt", -1);
    header->setValue("InvNomer", "000001sr");
    openLines("SaleReceipt", "000001sr");
    addLine("Apple", 1, 2.5);
    ASSERT_TRUE(save("SaleReceipt", true, 0, "", true).saved) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(lastNum("InvNomer"), "0000122");

    auto other = db->connect();
    ASSERT_TRUE(other->execute("insert into Invoice (InvNomer, TxnType) values ('0000123', 0)"));
    openHeader("Invoice", -1);
    header->setValue("InvNomer", "0000123");
    openLines("Invoice", "0000123");
    addLine("Apple", 1, 2.5);
    SaveResult r = save("Invoice", true, 0, "", true);
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(r.number, "0000124");
    EXPECT_EQ(stored("0000124"), "Apple:1:2");
    EXPECT_EQ(stored("0000123"), "");

    openHeader("Invoice", -1);
    header->setValue("InvNomer", "0000123");
    openLines("Invoice", "0000123");
    r = save("Invoice", true, 0, "", false);
    EXPECT_FALSE(r.saved);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->prompt, "Sorry, but this Invoice  Number already exists.\r Try to use a different Number.");
    EXPECT_EQ(conn->scalar("select count(*) from Invoice").toInt(), 3);
}

// The order's payments move onto the invoice with running balances; the question names the
// order of OrdKey even when OrdNomer ends with another number.
TEST_P(SalesSaveTest, MovesTheOrdersPayments)
{
    exec("insert into SOrder (InvKey, InvNomer) values (30, 'SO-77')");
    exec("insert into PaymentDetail (PayDetKey, PaymentNomer, Payment, InvKey, PaidAmount) values "
         "(1, 'P1', 'Order', 30, 30), (2, 'P2', 'Order', 30, 50), (3, 'P3', 'Order', 31, 5)");
    SalesDocumentSave s(*SalesKindOf("Invoice"), *conn);
    const auto payments = s.orderPayments(30);
    ASSERT_TRUE(payments);
    EXPECT_EQ(SalesDocumentSave::paymentsQuestion(*payments, "0000123"),
              "You have Payment # P1;P2; to Order number SO-77\r Want to transfer it on Invoice number0000123 ?");
    EXPECT_FALSE(s.orderPayments(-1));
    EXPECT_FALSE(SalesDocumentSave(*SalesKindOf("Estimate"), *conn).orderPayments(30));

    openHeader("Invoice", -1);
    header->setValue("InvNomer", "0000123");
    header->setValue("OrdKey", 30);
    header->setValue("OrdNomer", "SO-77,0000999");
    header->setValue("BalanceDue", 100);
    header->setValue("Date", QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    openLines("Invoice", "0000123");
    addLine("Apple", 40, 2.5);
    const SaveResult r = save("Invoice", true, 0, "", true, true);
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    auto rs = conn->query("select Payment, InvKey, InvNomer, BalanceDue, Date from PaymentDetail order by PayDetKey");
    QStringList out;
    for (; !rs->eof(); rs->moveNext())
        out << QStringList{rs->value(0).toString(), QString::number(rs->value(1).toLongLong() == r.key),
                           rs->value(2).toString(), QString::number(rs->value(3).toDouble()),
                           rs->value(4).toDateTime().date().toString(Qt::ISODate)}
                   .join(',');
    EXPECT_EQ(out.join(' '), "Invoice,1,0000123,100,2026-03-04 Invoice,1,0000123,70,2026-03-04 Order,0,,0,");
}

// A line the database refuses rolls the header, the lines and LastNum back; a retry writes once.
TEST_P(SalesSaveTest, FailureRollsBackAndRetrySavesOnce)
{
    refuseInserts("InvoiceDetail", "new.ProductCode = 'BAD'", "line rejected");
    openHeader("Invoice", -1);
    header->setValue("InvNomer", "0000123");
    openLines("Invoice", "0000123");
    addLine("Apple", 1, 2.5);
    addLine("BAD", 1, 1);
    SaveResult r = save("Invoice", true, 0, "", true);
    EXPECT_FALSE(r.saved);
    EXPECT_FALSE(r.refusal);
    EXPECT_TRUE(ErrorsText(*conn).contains("line rejected")) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(conn->scalar("select count(*) from Invoice").toInt(), 0);
    EXPECT_EQ(conn->scalar("select count(*) from InvoiceDetail").toInt(), 0);
    EXPECT_EQ(lastNum("InvNomer"), "0000122");

    model.setValue(1, c.item, "Fixed");
    r = save("Invoice", true, 0, "", true);
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(conn->scalar("select count(*) from Invoice").toInt(), 1);
    EXPECT_EQ(stored("0000123"), "Apple:1:2 Fixed:1:2");
    EXPECT_EQ(lastNum("InvNomer"), "0000123");
}

STOCKLANE_BOTH_ENGINES(SalesSaveTest);
