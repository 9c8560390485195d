#pragma once
// A small company whose documents the template rendering lays out: an invoice of 43 lines (the
// 43rd begins page 2 of a test template), one whose number holds an apostrophe, one with a
// description of four lines near the page's foot, and one document of every other kind, with
// serials and weights; three customers for labels. Keys are fixed so tests can name them.
// Tables only, unless a test asks for the views too (the payment summaries read them).
#include "support/schematest.h"

#include <QStringList>

namespace templatelines {
// Band records and elements of the test templates, put together per test: a head band of 1140
// twips puts the item head at 1840 and the first row at 2240, so that with rows of 300 the
// 43rd row would end exactly at the usable height (15140) and begins page 2 instead.
inline QString bands(int head = 1140, int itemHead = 400, int item = 300, int footer = 800)
{
    return QString("document,\r\nmain,head,%1,9000,0,\r\nmain,itemhead,%2,9000,0,\r\nmain,item,%3,9000,0,\r\n"
                   "main,footer,%4,9000,0,\r\n")
        .arg(head)
        .arg(itemHead)
        .arg(item)
        .arg(footer);
}

// A label or field record: band, kind, top, left, width, text or code, format.
inline QString text(const char* band, const char* kind, int top, int left, int width, const QString& what,
                    const QString& format = QString())
{
    const bool label = QLatin1String(kind) == QLatin1String("label");
    return QString("%1,%2,1,%3,%4,240,%5,0,0,norm,norm,Arial,8,%6,%7,0,%8,norm,0\r\n")
        .arg(band, kind)
        .arg(top)
        .arg(left)
        .arg(width)
        .arg(label ? what : QString("name"), label ? QString() : what, label ? QString("data") : format);
}
} // namespace templatelines

class RenderFixtureTest : public SchemaTest {
protected:
    explicit RenderFixtureTest(Objects objects = Objects::Tables) : SchemaTest(objects) {}
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const struct {
            const char* table;
            const char* columns;
            QStringList values;
        } rows[] = {
            {"Company", "CompanyKey, CompanyName, BillingAddress1, Phone2", {"1,'Stocklane Test Co','Main Street 1','555-2'"}},
            {"Warehouse", "PKey, FullName", {"1,'Main'"}},
            {"Customer", "CustomerKey, CustomNomer, CompanyName, FullName, BillingAddress1",
             {"1,'C-1','Birch & Co','Birch','1 Elm St'", "2,'C-2','Cedar Ltd','Cedar','2 Oak St'",
              "3,'C-3','Maple Inc','Maple','3 Ash St'"}},
            {"Vendor", "VendorKey, VendorNomer, CompanyName, FullName", {"1,'V-1','Acme Supply','Acme'"}},
            {"Product", "ProductKey, ProductCode, FullName, Weight, KeyCode, SalesPrice",
             {"1,'BOLT','Bolt M8',2.5,'K1',1.25", "2,'NUT','Nut M8',NULL,NULL,0.5"}},
            {"Invoice", "InvKey, InvNomer, TxnType, Customer, Total, OrdKey, Terms",
             {"1,'0000123',0,1,107.5,0,'Net 30'", "2,'00''0124',0,2,3,0,'Net 10'", "3,'0000125',0,1,0,0,NULL",
              "30,'000001wo',2,NULL,0,2,NULL", "31,'000001tr',3,NULL,0,0,NULL", "32,'0000126',0,NULL,0,0,NULL"}},
            {"SOrder", "InvKey, InvNomer, Customer", {"10,'0000200',1"}},
            {"Estimate", "InvKey, InvNomer, Customer", {"20,'0000300',3"}},
            {"OrderDetail", "InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Description, Serial, Quantity, Warehouse",
             {"1,10,'0000200',1,'BOLT','Order bolt','S2',4,1"}},
            {"EstimateDetail", "InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Description, Serial, Quantity",
             {"1,20,'0000300',2,'NUT','Estimate nut',NULL,5"}},
            {"POrder", "POrdKey, POrdNomer, Vendor", {"1,'0000400',1"}},
            {"POrderDetail", "POrdDetKey, POrdKey, POrdNomer, ProductKey, ProductCode, Description, Serial, Quantity, Customer",
             {"1,1,'0000400',1,'BOLT','Bought bolt','P1',6,1"}},
            {"Receiver", "ReceiverKey, ReceiverNomer, Vendor", {"1,'0000500',1"}},
            {"ReceiverDetail",
             "RecDetKey, ReceiverNomer, ProductKey, ProductCode, Description, Serial, ToDayReceiv, Quantity, Costs, "
             "UnitPrice, Extention, Warehouse, Customer, Transfer",
             {"1,'0000500',1,'BOLT','Received bolt','',4,9,2.25,7,9,1,1,0",
              "2,'m',1,'KIT','Built kit',NULL,1,1,5,5,5,1,NULL,0", "4,'t',2,'NUT','second',NULL,1,1,0,0,0,1,NULL,31",
              "3,'t',1,'BOLT','first',NULL,1,1,0,0,0,1,NULL,31"}},
            {"PaymentDetail", "PayDetKey, PaymentNomer, Payment, InvKey, InvNomer, BalanceDue, PaidAmount, Notes",
             {"1,'P-1','Invoice',1,'0000123',100,60,'part'", "2,'P-1','Invoice',2,'00''0124',3,3,NULL"}},
            {"PaymentDetailVen", "PayDetKey, PaymentNomer, Payment, InvKey, InvNomer, BalanceDue, PaidAmount, Notes",
             {"1,'PV-1','Receive',1,'0000500',9,9,'all'"}},
        };
        for (const auto& r : rows)
            for (const QString& v : r.values)
                exec(QString("insert into %1 (%2) values (%3)").arg(r.table, r.columns, v));

        // Invoice 0000123: 43 lines, a serial on the first, no weight on the second.
        QStringList lines{"1,1,'0000123',1,'BOLT','Bolt','SN-1',2,1.5,3", "2,1,'0000123',2,'NUT','Nut',NULL,3,0.5,1.5"};
        for (int i = 3; i <= 43; ++i)
            lines << QString("%1,1,'0000123',1,'BOLT','Line %1','',1,1,1").arg(i);
        lines << "101,2,'00''0124',2,'NUT','Quoted one','',1,1,1" << "102,2,'00''0124',2,'NUT','Quoted two','',2,1,2";
        // Invoice 0000125: the 42nd line's description has four lines and reaches page 2.
        for (int i = 1; i <= 43; ++i)
            lines << QString("%1,3,'0000125',1,'BOLT','%2','',1,1,1").arg(200 + i).arg(i == 42 ? "one¦two¦three¦four" : "Row " + QString::number(i));
        for (int i = 1; i <= 3; ++i)
            lines << QString("%1,32,'0000126',1,'BOLT','Row %2','',1,1,1").arg(300 + i).arg(i);
        for (const QString& v : lines)
            exec("insert into InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Description, Serial, "
                 "Quantity, UnitPrice, Extention) values (" + v + ")");
    }
};
