// The balance box's figures on both engines: a party's name, number, balance and last
// documents, the vendor captions, an item's last purchase order, sale and receipt (lines with a
// header only, no work orders or transfers), undated documents last and the locale's formats.
#include "masters/balancebox.h"

#include "core/base/apperror.h"
#include "database/rowtext.h"
#include "support/localescope.h"
#include "support/schematest.h"

namespace {

// All the tests share these rows, whose dates and keys are chosen so that a wrong sort order or a
// missing filter would show another document number. Balances are invoice or receipt totals less
// payments.
class BalanceBoxTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Quiet has no company name, phone or documents, which gives the empty fields and the 0.00
        // balance. Even is invoiced 40 and pays 40, so its zero comes from real documents.
        exec("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName, Phone1) values "
             "(1, 'Smith', 'Smith', 'Smith & Co', '555-1'), (2, 'Quiet', 'Quiet', NULL, NULL), "
             "(3, 'Even', 'Even', 'Even Ltd', NULL)");
        exec("insert into Vendor (VendorKey, VendorNomer, FullName, CompanyName, Phone1) values "
             "(1, 'Northwind', 'Northwind', 'Northwind Traders', '555-9')");
        // Smith: two invoices of one date (the higher key is the last), an undated one, payments.
        exec("insert into Invoice (InvKey, InvNomer, Customer, TxnType, Status, Total, Date) values "
             "(1, '1001', 1, 0, 0, 100, '2026-01-05'), (2, '1002', 1, 0, 0, 20.5, '2026-02-01'), "
             "(3, '1003', 1, 0, 0, 5, '2026-02-01'), (4, '1004', 1, 0, 0, 0, NULL), "
             "(5, '1005', 3, 0, 0, 40, '2026-01-01'), "
             "(6, '000001wo', NULL, 2, 0, 0, '2026-03-01'), (7, '000001tr', NULL, 3, 0, 0, '2026-03-02')");
        // P2 has a higher key than P1 but no date, so P1 is still Smith's last payment. His
        // balance is 100 + 20.5 + 5 + 0 - 25.25 - 0 = 100.25.
        exec("insert into Payment (PaymentKey, PaymentNomer, Customer, Status, PaidAmount, Date) values "
             "(1, 'P1', 1, 0, 25.25, '2026-01-10'), (2, 'P2', 1, 0, 0, NULL), (3, 'P3', 3, 0, 40, '2026-01-02')");
        exec("insert into SOrder (InvKey, InvNomer, Customer, Date) values (1, 'S1', 1, '2026-01-03')");
        // The undated R2 still counts in the balance, though R1 is shown as the last receipt: 80 +
        // 10 - 30 = 60.
        exec("insert into Receiver (ReceiverKey, ReceiverNomer, Vendor, Status, Total, Date) values "
             "(1, 'R1', 1, 0, 80, '2026-01-04'), (2, 'R2', 1, 0, 10, NULL)");
        // PO2 has the higher key but the earlier date, so PO1 must win. The key decides only
        // between equal dates, as with invoices 1002 and 1003.
        exec("insert into POrder (POrdKey, POrdNomer, Vendor, Date) values (1, 'PO1', 1, '2026-01-02'), "
             "(2, 'PO2', 1, '2025-12-30')");
        exec("insert into PaymentVen (PaymentKey, PaymentNomer, Customer, Status, PaidAmount, Date) values "
             "(1, 'V1', 1, 0, 30, '2026-01-06')");
        // Item 7: ordered on PO1, sold on 1002 and on a work order and a transfer (dated later, lines
        // with negative InvKey), received on R1, and lines without a header ("m", "t", "NoSuch").
        exec("insert into POrderDetail (POrdNomer, ProductKey, Quantity) values ('PO1', 7, 1), ('PO2', 7, 1), "
             "('NoSuch', 7, 1)");
        exec("insert into InvoiceDetail (InvKey, InvNomer, ProductKey, Quantity) values (2, '1002', 7, 1), "
             "(-6, '000001wo', 7, 1), (-7, '000001tr', 7, 1), (0, 'm', 7, 1)");
        exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Transfer) values ('R1', 7, 1, 0), "
             "('m', 7, 1, 0), ('t', 7, 1, 7)");
    }

    // The view as "caption|name caption|number caption|invoice caption ; name|number|balance|invoice|payment|phone".
    QString load(const QString& mode, long key)
    {
        // Each call starts from a fresh view, so nothing filled for one case can show up in the
        // next.
        BalanceBoxView v;
        LoadBalanceBox(*conn, mode, key, v);
        return QStringList({v.caption, v.numberCaption, v.invoiceCaption}).join('|') + " ; "
               + QStringList({v.name, v.number, v.balance, v.invoice, v.payment, v.phone}).join('|');
    }
};

} // namespace

// Related modes share a party's name, balance and payment and differ in the document shown:
// Customer gives the last invoice, SOrderList the last sales order. For Product, the invoice,
// payment and phone fields carry the last sale, receipt and purchase order instead.
TEST_P(BalanceBoxTest, PartiesItemsAndTheirLastDocuments)
{
    // Fixes the number and date formats, so the expected texts do not depend on the machine's own
    // locale.
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        const char* mode;
        long key;
        const char* shows;
    } cases[] = {
        {"Customer", 1, "Customer Balance|Customer Number:|Last Invoice: ; Smith & Co|Smith|100.25|"
                        "Number: 1003    02/01/26|Number: P1    01/10/26|555-1"},
        {"Payment", 1, "Customer Balance|Customer Number:|Last Invoice: ; Smith & Co|Smith|100.25|"
                       "Number: 1003    02/01/26|Number: P1    01/10/26|555-1"},
        {"SOrderList", 1, "Customer Balance|Customer Number:|Last Sale Order ; Smith & Co|Smith|100.25|"
                          "Number: S1    01/03/26|Number: P1    01/10/26|555-1"},
        {"InvoiceList", 2, "Customer Balance|Customer Number:|Last Invoice: ; |Quiet|0.00|||"},
        {"InvoiceList", 3, "Customer Balance|Customer Number:|Last Invoice: ; Even Ltd|Even|0.00|"
                           "Number: 1005    01/01/26|Number: P3    01/02/26|"},
        {"Vendor", 1, "Vendor Balance|Vendor Number|Last Receiving List ; Northwind Traders|Northwind|60.00|"
                      "Number: R1    01/04/26|Number: V1    01/06/26|555-9"},
        {"POrderList", 1, "Vendor Balance|Vendor Number|Last Purchase Order ; Northwind Traders|Northwind|60.00|"
                          "Number: PO1    01/02/26|Number: V1    01/06/26|555-9"},
        {"PaymentVen", 99, "Customer Balance|Customer Number:|Last Invoice: ; |||||"},
        {"Product", 7, "Last sale and buy|Customer Number:|Last Invoice: ; ||"
                       "|Number: 1002    02/01/26|Number: R1    01/04/26|Number: PO1    01/02/26"},
        {"Product", 8, "Last sale and buy|Customer Number:|Last Invoice: ; |||||"},
        {"", 1, "Customer Balance|Customer Number:|Last Invoice: ; |||||"},
    };
    // Cases that find nothing keep the customer captions, even PaymentVen with the unknown key 99.
    // The empty mode loads no party although customer 1 exists, and it raises no error.
    for (const auto& c : cases)
        EXPECT_EQ(load(c.mode, c.key), QString::fromUtf8(c.shows)) << c.mode << " " << c.key;
}

TEST_P(BalanceBoxTest, UndatedDocumentsComeLastAndFormatsFollowTheLocale)
{
    // This leaves invoice 1004 with total 0, and the next line leaves payment P2 with amount 0,
    // both undated. The balance is therefore zero while both documents can still be shown.
    exec("delete from Invoice where InvKey <> 4");
    exec("delete from Payment where Date is not null");
    // The locale changes the decimal sign and the date separator, but not the order of the date
    // parts: 2026-01-05 is expected as 01.05.26, month first.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // Only undated documents are left: they are shown, without a date.
    EXPECT_EQ(load("Customer", 1), "Customer Balance|Customer Number:|Last Invoice: ; Smith & Co|Smith|0,00|"
                                   "Number: 1004    |Number: P2    |555-1");
    exec("insert into Invoice (InvKey, InvNomer, Customer, TxnType, Status, Total, Date) values "
         "(8, '1008', 1, 0, 0, 12.5, '2026-01-05')");
    // The dated 1008 now replaces 1004, and the balance is 12.5 + 0 - 0, shown as 12,50. The
    // payment remains the undated P2, as no dated one exists.
    EXPECT_EQ(load("Customer", 1), "Customer Balance|Customer Number:|Last Invoice: ; Smith & Co|Smith|12,50|"
                                   "Number: 1008    01.05.26|Number: P2    |555-1");
}

// Unlike the empty mode, an unknown one throws. The default caption is set before the failure, so
// a caller that catches the error holds a partly filled view.
TEST_P(BalanceBoxTest, AModeThatNamesNoQueryFailsKeepingWhatWasFilled)
{
    BalanceBoxView v;
    EXPECT_THROW(LoadBalanceBox(*conn, "Nonsense", 1, v), AppError);
    EXPECT_EQ(v.caption, "Customer Balance");
    EXPECT_TRUE(v.name.isEmpty());
}

// TEST_P bodies run only through an instantiation, which this line supplies for the two engines.
STOCKLANE_BOTH_ENGINES(BalanceBoxTest);
