// Document numbering: successors, counters in LastNum, suffixed numbers and the claim on save.
#include "core/numbering.h"

#include "lookupfixture.h"

#include <QSet>
#include <QThread>
#include <atomic>

// Text that is only digits once trimmed goes up by one and is padded to seven places, so " 41 "
// gives 0000042 and 9999999 grows to eight digits. In other text the last character alone moves to
// the next character code. A-17 becomes A-18, and INV9 becomes INV: because the colon follows 9
// with no carry into the letters. A last character that is a space, a tilde or outside ASCII is
// replaced by 0.
TEST(NextNumber, SuccessorOfANumberText)
{
    // Null, empty and blank values all count as no number yet and give 0000001. The last case
    // passes an integer instead of text and must come out padded in the same way.
    const struct {
        QVariant value;
        const char* next;
    } cases[] = {
        {QVariant(), "0000001"},
        {QVariant(QMetaType(QMetaType::QString)), "0000001"},
        {"", "0000001"},
        {"   ", "0000001"},
        {"0000041", "0000042"},
        {" 41 ", "0000042"},
        {"A-17", "A-18"},
        {"INV9", "INV:"},
        {"X~", "X0"},
        {"X}", "X~"},
        {"X ", "X0"},
        {QString("Xé"), "X0"},
        {"9999999", "10000000"},
        {41, "0000042"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextNumber(c.value), c.next) << c.value.toString().toStdString();
}

class NumberingTest : public LookupDbTest {
protected:
    // Leaves LastNum with exactly one row in which just the given column is set, so a counter from
    // an earlier case cannot linger. A null value is stored as null, which one Invoice case relies
    // on.
    void setLastNum(const QString& column, const QVariant& value)
    {
        exec("delete from LastNum");
        exec("insert into LastNum (" + column + ") values (?)", {value});
    }
    // A negative txnType leaves the TxnType column out of the insert. Zero is a real type and is
    // written, so the test must be for zero or more, not for nonzero.
    void addDocuments(const QString& table, const QString& column, const QStringList& numbers, int txnType = -1)
    {
        for (const QString& n : numbers) {
            if (txnType >= 0)
                exec("insert into " + table + " (" + column + ", TxnType) values (?, ?)", {n, txnType});
            else
                exec("insert into " + table + " (" + column + ") values (?)", {n});
        }
    }
};

TEST_P(NumberingTest, CounterNumbersSkipUsedNumbers)
{
    // The counter's successor is tried first. For Invoice at A-17, A-18 is taken as a-18 in
    // another letter case, so whole numbers take over, and with 0000001 and 0000002 used the
    // result is 0000003. The Estimate case at E-1 also expects 0000003, although 0000001 is free
    // there, so do not read its fallback as the lowest unused number.
    const struct {
        const char* kind;
        QVariant last;
        QStringList taken;
        const char* expected;
    } cases[] = {
        {"Invoice", "0000041", {}, "0000042"},
        {"Invoice", "0000041", {"0000042", "0000043"}, "0000044"},
        {"Invoice", "A-17", {}, "A-18"},
        {"Invoice", "A-17", {"a-18", "0000001", "0000002"}, "0000003"},
        {"Invoice", QVariant(), {"0000001"}, "0000002"},
        {"Invoice", "9999999", {}, "10000000"},
        {"Invoice", "9999998", {"9999999", "10000000"}, "10000001"},
        {"Estimate", "0000124", {"0000125"}, "0000126"},
        {"Estimate", "E-1", {"E-2", "0000002"}, "0000003"},
        {"Order", "0000007", {"0000008"}, "0000009"},
        {"Receiver", "0000010", {"0000011"}, "0000012"},
    };
    // Gives the LastNum column, the document table and the number column for each kind. The
    // counter and the document column often differ, as with SOrdNomer and InvNomer for orders. A
    // kind with no entry here would yield three empty names and broken SQL.
    const QHash<QString, std::tuple<QString, QString, QString>> where{
        {"Invoice", {"InvNomer", "Invoice", "InvNomer"}},
        {"Estimate", {"EstimateNomer", "Estimate", "InvNomer"}},
        {"Order", {"SOrdNomer", "SOrder", "InvNomer"}},
        {"Receiver", {"ReceiverNomer", "Receiver", "ReceiverNomer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.last.toString().toStdString());
        const auto [counter, table, column] = where.value(c.kind);
        // Cases of one kind share a table, so numbers left by the previous case would count as
        // used in this one.
        exec("delete from " + table);
        setLastNum(counter, c.last);
        addDocuments(table, column, c.taken);
        // The last branch catches every kind not named before it, so a new kind in the table above
        // needs its own branch or it is tested as a receiver.
        const QString got = QString(c.kind) == "Invoice"    ? NextInvoiceNumber(*conn)
                            : QString(c.kind) == "Estimate" ? NextEstimateNumber(*conn)
                            : QString(c.kind) == "Order"    ? NextSOrderNumber(*conn)
                                                            : NextReceiverNumber(*conn);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_P(NumberingTest, EmptyLastNumStartsAtOne)
{
    EXPECT_EQ(NextInvoiceNumber(*conn), "0000001");
    EXPECT_EQ(NextReceiverNumber(*conn), "0000001");
    // Asking for a proposal must not create the counter row. In these tests LastNum changes
    // through setLastNum or a claim.
    EXPECT_EQ(count("LastNum"), 0);
}

TEST_P(NumberingTest, CounterSearchRunsPastManyUsedNumbers)
{
    QVariantList binds;
    QString values;
    // Takes 0000042 to 0000741, an unbroken run of 700 numbers directly after the counter, so the
    // first free one is 0000742.
    for (int i = 42; i < 42 + 700; ++i) {
        // The comma depends on binds still being empty in the first pass, so the placeholder has
        // to be added before the value is.
        values += QString(binds.isEmpty() ? "" : ",") + "(?)";
        binds << QString("%1").arg(i, 7, 10, QChar('0'));
    }
    exec("insert into Invoice (InvNomer) values " + values, binds);
    setLastNum("InvNomer", "0000041");
    EXPECT_EQ(NextInvoiceNumber(*conn), "0000742");
}

TEST_P(NumberingTest, SuffixedNumbersFollowTheNewestOfTheirKind)
{
    // With no sale receipt stored the count starts at 000001sr. After 000041sr is added with type
    // 1, the next proposal is 000042sr.
    EXPECT_EQ(NextSaleReceiptNumber(*conn), "000001sr");
    addDocuments("Invoice", "InvNomer", {"000040sr", "000041sr"}, 1);
    EXPECT_EQ(NextSaleReceiptNumber(*conn), "000042sr");

    // A typed 000042SR (any letter case) is taken: the first free from 000001sr on.
    addDocuments("Invoice", "InvNomer", {"000001sr", "000042SR"}, 0);
    // 000001sr is also in use, on a row of type 0, so the search passes it and stops at 000002sr.
    EXPECT_EQ(NextSaleReceiptNumber(*conn), "000002sr");

    // Transfers and work orders are counted apart.
    addDocuments("Invoice", "InvNomer", {"000007tr"}, 3);
    // The type passed here is what ties a row to its suffix when the newest number is looked up: 1
    // goes with sr, 2 with wo and 3 with tr.
    addDocuments("Invoice", "InvNomer", {"000030wo"}, 2);
    EXPECT_EQ(NextTransferNumber(*conn), "000008tr");
    EXPECT_EQ(NextWorkOrderNumber(*conn), "000031wo");

    // An invoice typed as 000008tr moves the transfer proposal on.
    addDocuments("Invoice", "InvNomer", {"000008tr"}, 0);
    // The row of type 0 makes 000008tr taken but does not become the newest transfer, which is
    // still 000007tr. Its successor is in use, so the search starts over at 000001tr, which is
    // free.
    EXPECT_EQ(NextTransferNumber(*conn), "000001tr");
    // The suffixed proposals above were worked out with LastNum empty, and they leave it empty.
    EXPECT_EQ(count("LastNum"), 0);
}

TEST_P(NumberingTest, PurchaseOrderCustomerVendorAndItemNumbers)
{
    // Purchase orders move past a used number as estimates do.
    setLastNum("POrdNomer", "0000124");
    EXPECT_EQ(NextPOrderNumber(*conn), "0000125");
    addDocuments("POrder", "POrdNomer", {"0000125"});
    EXPECT_EQ(NextPOrderNumber(*conn), "0000126");

    // The counter's successor when it is free; else the first free whole number counted up from a
    // random start below 100, unpadded: with 0 to 99 all taken, always 100.
    const struct {
        QString (*next)(Connection&);
        const char* counter;
        const char* table;
        const char* column;
    } cases[] = {
        {&NextCustomerNumber, "CustomNomer", "Customer", "CustomNomer"},
        {&NextVendorNumber, "VendorNomer", "Vendor", "VendorNomer"},
        {&NextProductCode, "ProductCode", "Product", "ProductCode"},
    };
    // These are stored without leading zeros, because the fallback proposes unpadded numbers and
    // would not collide with 0000057.
    QStringList upTo99;
    for (int i = 0; i < 100; ++i)
        upTo99 << QString::number(i);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        setLastNum(c.counter, "C-7");
        EXPECT_EQ(c.next(*conn), "C-8");
        // c-8 blocks the successor C-8 despite the letter case, which forces the fallback. Any
        // start from 0 to 99 then runs through taken numbers up to 100.
        addDocuments(c.table, c.column, QStringList{"c-8"} + upTo99);
        EXPECT_EQ(c.next(*conn), "100");
        exec(QString("delete from %1 where %2='57'").arg(c.table, c.column));
        const QString got = c.next(*conn);
        // With 57 free again the result depends on the random start: 57 or below stops at 57,
        // anything above runs on to 100. Both answers are therefore right.
        EXPECT_TRUE(got == "57" || got == "100") << got.toStdString();
        EXPECT_EQ(count("LastNum"), 1) << "nothing is written";
    }

    // A unique item code: the code itself when free, else the first free of code1, code2, ...
    addDocuments("Product", "ProductCode", {"BOLT", "bolt1", "BOLT2"});
    EXPECT_EQ(UniqueProductCode("NUT", *conn), "NUT");
    // BOLT is taken, bolt1 blocks BOLT1 in another letter case and BOLT2 is taken too, which
    // leaves BOLT3.
    EXPECT_EQ(UniqueProductCode("BOLT", *conn), "BOLT3");
    EXPECT_EQ(UniqueProductCode("O'Brien", *conn), "O'Brien");
}

// Each kind goes through four claims that build on one another: a free number, the same number
// typed again, the same number left as proposed, and a proposal that has run ahead of the data.
// The third needs the document stored by the first, so the order matters.
TEST_P(NumberingTest, ClaimWritesFreeNumbersAndDrawsUntouchedProposalsAgain)
{
    const struct {
        const char* kind;
        const char* counter; // LastNum column, empty for none
        const char* table;
        const char* column;
        // -1 stands for tables filled without a TxnType.
        int txnType;
        // The digits 50 must occur exactly once, since the later steps derive the restored numbers
        // by replacing them with 20 and 21.
        const char* taken;
        const char* untouchedNext;
    } cases[] = {
        {"Invoice", "InvNomer", "Invoice", "InvNomer", 0, "0000050", "0000051"},
        {"Estimate", "EstimateNomer", "Estimate", "InvNomer", -1, "0000050", "0000051"},
        {"Order", "SOrdNomer", "SOrder", "InvNomer", -1, "0000050", "0000051"},
        {"Receiver", "ReceiverNomer", "Receiver", "ReceiverNomer", -1, "0000050", "0000051"},
        {"SaleReceipt", "", "Invoice", "InvNomer", 1, "000050sr", "000051sr"},
        {"WorkOrder", "WorkOrder", "Invoice", "InvNomer", 2, "000050wo", "000051wo"},
        {"Transfer", "Transfer", "Invoice", "InvNomer", 3, "000050tr", "000051tr"},
        {"POrder", "POrdNomer", "POrder", "POrdNomer", -1, "0000050", "0000051"},
        {"Customer", "CustomNomer", "Customer", "CustomNomer", -1, "0000050", "0000051"},
        {"Product", "ProductCode", "Product", "ProductCode", -1, "0000050", "0000051"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        exec("delete from LastNum");
        exec("delete from " + QString(c.table));
        // A free number: claimed and written to the kind's counter (added to an empty LastNum).
        {
            // A claim outside an open transaction fails, so each step opens its own.
            Transaction t(*conn);
            const NumberClaim claim = ClaimDocumentNumber(c.kind, c.taken, false, *conn);
            EXPECT_EQ(claim.status, ClaimStatus::Claimed) << errorText().toStdString();
            EXPECT_EQ(claim.number, c.taken);
            // The claim writes the counter but not the document, so the test stores the row
            // itself. The type has to be right, because suffixed numbers follow the newest row of
            // their own type.
            if (c.txnType >= 0)
                exec(QString("insert into %1 (%2, TxnType) values (?, ?)").arg(c.table, c.column), {c.taken, c.txnType});
            else
                exec(QString("insert into %1 (%2) values (?)").arg(c.table, c.column), {c.taken});
            ASSERT_TRUE(t.commit());
        }
        // Sale receipts have no counter column, so their claim must leave LastNum empty.
        if (QString(c.counter).isEmpty())
            EXPECT_EQ(count("LastNum"), 0);
        else
            EXPECT_EQ(scalar(QString("select %1 from LastNum").arg(c.counter)).toString(), c.taken);

        // The same number typed by the user: a duplicate, nothing written.
        {
            Transaction t(*conn);
            // Upper case turns 000050sr into 000050SR, which must still count as the same number.
            // For kinds without a suffix the text does not change.
            const NumberClaim claim = ClaimDocumentNumber(c.kind, QString(c.taken).toUpper(), false, *conn);
            EXPECT_EQ(claim.status, ClaimStatus::Duplicate);
        }
        // The same number left as proposed: the next free one.
        {
            Transaction t(*conn);
            const NumberClaim claim = ClaimDocumentNumber(c.kind, c.taken, true, *conn);
            EXPECT_EQ(claim.status, ClaimStatus::Renumbered);
            // No document is stored under this number, so afterwards it stands in the counter
            // alone, for the kinds that have one.
            EXPECT_EQ(claim.number, c.untouchedNext);
            ASSERT_TRUE(t.commit());
        }
        if (!QString(c.counter).isEmpty())
            EXPECT_EQ(scalar(QString("select %1 from LastNum").arg(c.counter)).toString(), c.untouchedNext);

        // The numbers went back under the proposal (the database restored from an earlier backup,
        // its last document 20): the proposal left as it was is drawn again, none skipped.
        const QString back = QString(c.taken).replace("50", "20");
        exec("delete from " + QString(c.table));
        if (c.txnType >= 0)
            exec(QString("insert into %1 (%2, TxnType) values (?, ?)").arg(c.table, c.column), {back, c.txnType});
        else
            exec(QString("insert into %1 (%2) values (?)").arg(c.table, c.column), {back});
        if (!QString(c.counter).isEmpty())
            exec(QString("update LastNum set %1 = ?").arg(c.counter), {back});
        {
            Transaction t(*conn);
            // The proposal ending in 51 is unused at this point, yet it must not be kept. With 20
            // as the last number the claim has to give 21, so being free is not enough for an
            // untouched proposal.
            const NumberClaim claim = ClaimDocumentNumber(c.kind, c.untouchedNext, true, *conn);
            EXPECT_EQ(claim.status, ClaimStatus::Renumbered);
            EXPECT_EQ(claim.number, QString(c.taken).replace("50", "21"));
        }
    }
}

TEST_P(NumberingTest, ClaimNeedsTheSaveTransaction)
{
    EXPECT_EQ(ClaimDocumentNumber("Invoice", "0000001", true, *conn).status, ClaimStatus::Failed);
    EXPECT_FALSE(conn->errors().isEmpty());
    Transaction t(*conn);
    // Here a transaction is open, so the failure comes from the unknown kind alone.
    EXPECT_EQ(ClaimDocumentNumber("Quote", "0000001", true, *conn).status, ClaimStatus::Failed);
}

// Two users save a new invoice with the same proposal at once: the second save waits for the
// first to commit, then finds the number taken and gets the next one.
TEST_P(NumberingTest, SecondSaverWaitsAndGetsTheNextNumber)
{
    setLastNum("InvNomer", "0000041");
    const QString proposal = NextInvoiceNumber(*conn);
    ASSERT_EQ(proposal, "0000042");

    Transaction first(*conn);
    const NumberClaim mine = ClaimDocumentNumber("Invoice", proposal, true, *conn);
    ASSERT_EQ(mine.status, ClaimStatus::Claimed) << errorText().toStdString();

    // Atomic because this thread reads it while the second may be writing it. The plain variables
    // beside it are read only after the wait for the thread has succeeded.
    std::atomic<bool> secondClaimed{false};
    NumberClaim theirs;
    QString theirError;
    QThread* second = QThread::create([&] {
        // The second user needs a connection of its own, since on the shared one both claims would
        // fall into the same transaction.
        auto other = db->connect();
        if (!other) {
            theirError = "no connection";
            return;
        }
        {
            Transaction t(*other);
            theirs = ClaimDocumentNumber("Invoice", proposal, true, *other);
            // Set only once the claim has returned, so a false value means the second saver is
            // still held up or has not yet got that far.
            secondClaimed = true;
            if (theirs.status == ClaimStatus::Claimed || theirs.status == ClaimStatus::Renumbered) {
                other->execute("insert into Invoice (InvNomer, TxnType) values (?, 0)", {theirs.number});
                t.commit();
            }
            for (const DbError& e : other->errors())
                theirError += e.description;
        }
        // The inner block ends first, so the transaction object is gone before its connection
        // closes.
        other->close();
    });
    second->start();
    // The second saver cannot get past the lock while this save is open.
    EXPECT_FALSE(second->wait(300));
    EXPECT_FALSE(secondClaimed.load());
    // The document must be stored before the commit, so that the waiting claim finds 0000042 taken
    // and moves to 0000043.
    exec("insert into Invoice (InvNomer, TxnType) values (?, 0)", {mine.number});
    ASSERT_TRUE(first.commit());
    ASSERT_TRUE(second->wait(30000));
    // The caller owns a thread made by QThread::create, and it may be deleted only after it has
    // finished.
    delete second;

    EXPECT_EQ(theirs.status, ClaimStatus::Renumbered) << theirError.toStdString();
    EXPECT_EQ(theirs.number, "0000043");
    EXPECT_EQ(rows("select InvNomer from Invoice order by InvNomer"), (QStringList{"0000042", "0000043"}));
    EXPECT_EQ(scalar("select InvNomer from LastNum").toString(), "0000043");
}

STOCKLANE_BOTH_ENGINES(NumberingTest);

TEST(SmallRoutines, AutoReceiverNumbersKeepTheirShapeAndDiffer)
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString n = AutoReceiverNumber();
        // Fifteen characters are the letter m, thirteen digits and a closing bar. This stops the
        // test on a wrong length, because the loop below indexes up to position 13.
        ASSERT_EQ(n.size(), 15);
        EXPECT_TRUE(n.startsWith('m'));
        EXPECT_TRUE(n.endsWith('|'));
        for (int k = 1; k < 14; ++k)
            EXPECT_TRUE(n[k].isDigit()) << n.toStdString();
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 200); // all within the same second or two
}
