// Document lines for printing (the description with its serial number) and joined with
// their headers, parties, items, locations and status for the reports.
#include "viewregistry.h"
#include "viewtemplate.h"

namespace {
// Structure lines (subtotal, group, end of group) are left out of line reports.
QString noStructure(const QString& itemType)
{
    // arg fills every %1, so the column name is repeated in all three tests. The tests are joined
    // by AND without outer brackets, so a caller may add another AND but would have to bracket the
    // whole beside an OR. A Null type makes each test Null and the row is dropped: passed
    // Product.ProdType, as Profit and POrderReport do, this also leaves out lines that match no
    // product, while InvoiceDetail.ItemType or ReceiverDetail.ItemType judges the line by its own
    // value.
    return QStringLiteral("%1<>6 AND %1<>7 AND %1<>77").arg(itemType);
}

// The description, then "; Serial #" and the serial unless there is none (empty or Null).
QString descriptionS(const QString& table)
{
    // In SQL, joining text to Null with || gives Null, so a Null Description is first made empty;
    // otherwise a line with only a serial would lose it. Serial needs no such care in the else
    // branch, which is reached only when it is neither Null nor empty. Description "Pump" with
    // Serial "A7" gives "Pump; Serial #A7"; with a Null Serial it stays "Pump".
    return QStringLiteral("ci(coalesce(%1.Description,'') || (case when coalesce(%1.Serial,'')='' then '' "
                          "else '; Serial #' || %1.Serial end)) AS DescriptionS")
        .arg(table);
}

// Builds one select for two tables, so the table passed in must have every column listed here
// under the same name, InvKey, InvDetKey and InvNomer included. Extention is read as stored, not
// worked out from Quantity and UnitPrice.
QString salesLines(const QString& table)
{
    // The two-argument arg puts both texts in at one pass: %1 is the table wherever it stands, %2
    // the finished expression of descriptionS, whose own text is not searched for place markers
    // again.
    return QStringLiteral("SELECT %1.InvKey, %1.InvDetKey, %1.ProductCode, %1.Description, %1.Taxable, %1.Quantity, "
                          "%1.UnitPrice, %1.Extention, %1.ProductKey, %1.InvNomer, %1.Serial, %2 FROM %1")
        .arg(table, descriptionS(table));
}
} // namespace

// Gives the report views by name. A QHash keeps no order, so the order of the add calls below says
// nothing about the order of creation; that matters because TransferReport selects from
// TransferWarehouse, and PostgreSQL refuses a view over one that does not exist yet. The texts are
// only built here, nothing is run.
QHash<QString, ViewText> ReportViewTexts()
{
    QHash<QString, ViewText> out;
    // The name serves both as the key and as the name handed to MakeViewText, so the two cannot
    // differ. Adding a name a second time would silently replace the first text, as QHash::insert
    // does.
    auto add = [&out](const QString& name, const QString& select) { out.insert(name, MakeViewText(name, select)); };

    // Neither this view nor the next two have a WHERE, so subtotal and group lines stay in, unlike
    // in the reports that use noStructure.
    add("InvoiceDetailq", salesLines("InvoiceDetail"));
    add("OrderDetailq", salesLines("OrderDetail"));
    // Extention is worked out here from the cost and the quantity received: Costs 4 and
    // ToDayReceiv 3 give 12. A Null in either makes it Null, as nothing is coalesced. The text of
    // descriptionS is pasted between two literals, so the commas around it belong to them.
    add("ReceiverDetailq", "SELECT ReceiverDetail.RecDetKey, ReceiverDetail.ReceiverNomer, ReceiverDetail.ProductCode, "
                           "ReceiverDetail.Description, "
                               + descriptionS("ReceiverDetail")
                               + ", ReceiverDetail.Taxable, ReceiverDetail.ToDayReceiv, ReceiverDetail.Costs, "
                                 "ReceiverDetail.Costs*ReceiverDetail.ToDayReceiv AS Extention, ReceiverDetail.Status "
                                 "FROM ReceiverDetail");

    // Sales lines of invoices and sales receipts, every status; the sales price is the line's
    // price before the document discount.
    const QString salesReal = QStringLiteral(
        "(case (Invoice.SubTotal-Invoice.Discount) when 0 then 0 "
        "else InvoiceDetail.UnitPrice*Invoice.SubTotal/(Invoice.SubTotal-Invoice.Discount) end)");
    // With SubTotal 100, Discount 20 and UnitPrice 40, SalesReal is 40*100/80 = 50 and DiscProduct
    // is 40*20/(20-100) = -10; the two add up to UnitPrice, so a change to one formula needs the
    // matching change in the other. With YourCost 30 and Quantity 2, ProfitProduct is (50-30)*2 =
    // 40. Where SubTotal equals Discount both prices are 0 instead of a division by zero, and the
    // profit is minus the cost. The WHERE tests Product and Invoice columns, so lines without a
    // match in either drop out despite the LEFT JOINs.
    add("Profit",
        "SELECT ci(coalesce(Warehouse.FullName,'')) AS Location, ci(coalesce(Product.KeyCode,'')) AS Department, "
        "InvoiceDetail.ProductCode, InvoiceDetail.Description, InvoiceDetail.Quantity, InvoiceDetail.UnitPrice, "
            + salesReal
            + " AS SalesReal, Product.YourCost, Invoice.KeyCode AS InvGroup, InvoiceDetail.InvNomer, Invoice.Date, "
              "Invoice.Discount, Invoice.SubTotal, ci(coalesce(Customer.KeyCode,'')) AS CustGroup, "
              "ci(coalesce(Customer.FullName,'')) AS CustomerName, Customer.CompanyName, "
              "(case (Invoice.SubTotal-Invoice.Discount) when 0 then 0 "
              "else InvoiceDetail.UnitPrice*Invoice.Discount/(Invoice.Discount-Invoice.SubTotal) end) AS DiscProduct, ("
            + salesReal
            + "-Product.YourCost)*InvoiceDetail.Quantity AS ProfitProduct, InvoiceDetail.Status, Status.StatusName "
              "FROM (((InvoiceDetail LEFT JOIN Product ON InvoiceDetail.ProductKey = Product.ProductKey) "
              "LEFT JOIN (Invoice LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey) "
              "ON InvoiceDetail.InvNomer = Invoice.InvNomer) "
              "LEFT JOIN Warehouse ON InvoiceDetail.Warehouse = Warehouse.PKey) "
              "LEFT JOIN Status ON InvoiceDetail.Status = Status.StatusCode "
              "WHERE "
            + noStructure("Product.ProdType") + " AND Invoice.TxnType<2");

    // Lines of every Invoice row but those of work orders and transfers (written with InvKey -3).
    add("SalesReport",
        "SELECT InvoiceDetail.ProductKey, InvoiceDetail.ProductCode, InvoiceDetail.Quantity, InvoiceDetail.Description, "
        "InvoiceDetail.UnitPrice, InvoiceDetail.Taxable, InvoiceDetail.Extention, InvoiceDetail.Serial, "
        "ci(coalesce(Warehouse.WarehouseName,'_Company')) AS Location, ci(coalesce(Vendor.FullName,' ')) AS VendorName, "
        "InvoiceDetail.Warranty, ItemType.IType AS IType, ci(coalesce(Product.KeyCode,' ')) AS Department, "
        "InvoiceDetail.InvNomer, Invoice.Date, ci(coalesce(Customer.FullName,'unknow')) AS CustomerName, "
        "Customer.CompanyName, ci(coalesce(Invoice.Salesperson,' ')) AS Saleperson, Invoice.DateRequired, "
        "Invoice.DateShip, ci(coalesce(PaymentTerms.PaymentTerm,' ')) AS PaymentTerms, InvoiceDetail.Status, "
        "Status.StatusName, Invoice.TxnType "
        "FROM ((((((((InvoiceDetail LEFT JOIN Invoice ON InvoiceDetail.InvNomer = Invoice.InvNomer) "
        "LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey) "
        "LEFT JOIN Product ON InvoiceDetail.ProductKey = Product.ProductKey) "
        "LEFT JOIN Warehouse ON InvoiceDetail.Warehouse = Warehouse.PKey) "
        "LEFT JOIN Vendor ON InvoiceDetail.VendorK = Vendor.VendorKey) "
        "LEFT JOIN ItemType ON Product.ProdType = ItemType.PKey) "
        "LEFT JOIN ShipMethod ON Invoice.ShipMethod = ShipMethod.PKey) "
        "LEFT JOIN PaymentTerms ON Invoice.TermPkey = PaymentTerms.PKey) "
        "LEFT JOIN Status ON InvoiceDetail.Status = Status.StatusCode "
        "WHERE "
            + noStructure("InvoiceDetail.ItemType") + " AND InvoiceDetail.InvKey >= 0");

    // Has no WHERE, so structure lines and the incoming rows of transfers, which ReceivReport2
    // leaves out, are all here, and a line without a receiver, vendor or product keeps its row
    // with Nulls in their columns. ReceivValue uses ReceivPrice, not the Costs of ReceiverDetailq,
    // and counts a Null as 0: 5 received at 2.5 give 12.5, 5 with no price give 0.
    add("ReceivReport",
        "SELECT ReceiverDetail.ProductKey, ReceiverDetail.ProductCode, ReceiverDetail.Description, ReceiverDetail.Quantity, "
        "ReceiverDetail.UnitPrice, ReceiverDetail.ToDayReceiv, ReceiverDetail.Costs, ReceiverDetail.ReceivPrice, "
        "Receiver.Vendor, Vendor.CompanyName, Vendor.VendorNomer, Receiver.POrdNomer, Receiver.DateReceived, "
        "Product.StorageLoc, Product.KeyCode, ReceiverDetail.ReceiverNomer, "
        "coalesce(ReceiverDetail.ToDayReceiv,0)*coalesce(ReceiverDetail.ReceivPrice,0) AS ReceivValue, "
        "Receiver.KeyCode AS ReceivGroup, ReceiverDetail.Serial, ReceiverDetail.Status "
        "FROM ((ReceiverDetail LEFT JOIN Receiver ON ReceiverDetail.ReceiverNomer = Receiver.ReceiverNomer) "
        "LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey) "
        "LEFT JOIN Product ON ReceiverDetail.ProductKey = Product.ProductKey");

    // Receipt lines and work-order output ("m"); the incoming rows of transfers ("t") are left out.
    add("ReceivReport2",
        "SELECT ReceiverDetail.*, Receiver.Date, Receiver.DateReceived, Receiver.POrdNomer, Receiver.Salesperson, "
        "Receiver.VendorInv, PaymentTerms.PaymentTerm, "
        "ci(case ReceiverDetail.ReceiverNomer when 'm' then 'assembly' "
        "else (case ReceiverDetail.ReceiverNomer when 't' then 'transfer' else Vendor.FullName end) end) AS VendorName, "
        "Vendor.VendorNomer, Vendor.CompanyName, JobType.JobType, JobStatus.JobStatus, Vendor.JobStartDate, "
        "Vendor.JobProjectedEndDate, Vendor.JobEndDate, ci(coalesce(Product.KeyCode,' ')) AS Department, "
        "ci(coalesce(Receiver.KeyCode,' ')) AS ReceivGroup, ItemType.IType AS IType, "
        "ci(coalesce(Customer.FullName,'any ')) AS CustomerName, "
        "ci(coalesce(Warehouse.FullName,'_Company')) AS Location, Status.StatusName "
        "FROM (((((((((ReceiverDetail LEFT JOIN Receiver ON ReceiverDetail.ReceiverNomer = Receiver.ReceiverNomer) "
        "LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey) "
        "LEFT JOIN Product ON ReceiverDetail.ProductKey = Product.ProductKey) "
        "LEFT JOIN ItemType ON Product.ProdType = ItemType.PKey) "
        "LEFT JOIN Customer ON ReceiverDetail.Customer = Customer.CustomerKey) "
        "LEFT JOIN Warehouse ON ReceiverDetail.Warehouse = Warehouse.PKey) "
        "LEFT JOIN PaymentTerms ON Receiver.TermsKey = PaymentTerms.PKey) "
        "LEFT JOIN JobType ON Vendor.JobType = JobType.PKey) "
        "LEFT JOIN JobStatus ON Vendor.JobStatus = JobStatus.PKey) "
        "LEFT JOIN Status ON ReceiverDetail.Status = Status.StatusCode "
        "WHERE "
            + noStructure("ReceiverDetail.ItemType") + " AND ReceiverDetail.Transfer=0");

    // One row per order line and receipt row of that line.
    add("POrderReport",
        "SELECT Product.ProductCode AS BarCode, POrderDetail.ProductCode, POrderDetail.Description, POrder.Date, "
        "POrderDetail.POrdNomer, Vendor.FullName AS VendorName, Vendor.CompanyName, POrderDetail.Quantity, "
        "POrderDetail.UnitPrice, POrderDetail.Extention, POrderDetail.Taxable, ReceiverDetail.ToDayReceiv, "
        "ci(coalesce(POrderDetail.Serial,'')) AS SerialN, POrderDetail.Warranty, "
        "ci(coalesce(Warehouse.FullName,'_Company')) AS Location, ci(coalesce(Customer.FullName,' ')) AS CustomerName, "
        "ci(coalesce(Product.KeyCode,' ')) AS Department, ci(coalesce(POrder.KeyCode,' ')) AS POrdGroup, "
        "ItemType.IType AS IType, Product.ProdType, POrder.DateRequired, Status.StatusName, POrderDetail.Status "
        "FROM (((((((POrderDetail LEFT JOIN POrder ON POrderDetail.POrdNomer = POrder.POrdNomer) "
        "LEFT JOIN Vendor ON POrder.Vendor = Vendor.VendorKey) "
        "LEFT JOIN Product ON POrderDetail.ProductKey = Product.ProductKey) "
        "LEFT JOIN ReceiverDetail ON ReceiverDetail.POrdDetKey = POrderDetail.POrdDetKey) "
        "LEFT JOIN Warehouse ON POrderDetail.Warehouse = Warehouse.PKey) "
        "LEFT JOIN Customer ON POrderDetail.Customer = Customer.CustomerKey) "
        "LEFT JOIN ItemType ON Product.ProdType = ItemType.PKey) "
        "LEFT JOIN Status ON POrderDetail.Status = Status.StatusCode "
        "WHERE "
            + noStructure("Product.ProdType"));

    // The destination location of each transfer (its incoming rows).
    add("TransferWarehouse", "SELECT Warehouse.FullName, ReceiverDetail.Transfer "
                             "FROM ReceiverDetail LEFT JOIN Warehouse ON ReceiverDetail.Warehouse = Warehouse.PKey "
                             "WHERE ReceiverDetail.Transfer > 0 GROUP BY Warehouse.FullName, ReceiverDetail.Transfer");
    // LocationS is the warehouse of the outgoing line; LocationD comes through TransferWarehouse,
    // whose Transfer matches the InvKey of the transfer. The GROUP BY there keeps lines from
    // multiplying: three lines with three incoming rows in one warehouse give three rows here,
    // where an ungrouped join would give nine. Incoming rows under two warehouse names would still
    // show each line twice, once for each. A transfer without incoming rows keeps its lines with
    // an empty LocationD. Status is that of the document, not of the line.
    add("TransferReport",
        "SELECT InvoiceDetail.ProductKey, InvoiceDetail.ProductCode, InvoiceDetail.Description, InvoiceDetail.Taxable, "
        "InvoiceDetail.Quantity, InvoiceDetail.UnitPrice, InvoiceDetail.Extention, "
        "ci(coalesce(Warehouse.FullName,'')) AS LocationS, ci(coalesce(TransferWarehouse.FullName,'')) AS LocationD, "
        "Invoice.Salesperson, Invoice.Date, InvoiceDetail.InvNomer, InvoiceDetail.Serial, "
        "ci(coalesce(Product.KeyCode,'')) AS Department, ci(coalesce(Invoice.KeyCode,'')) AS TransferGroup, "
        "Invoice.DateRequired, Invoice.Status, Status.StatusName "
        "FROM (((((InvoiceDetail LEFT JOIN Invoice ON InvoiceDetail.InvNomer = Invoice.InvNomer) "
        "LEFT JOIN ItemType ON InvoiceDetail.ItemType = ItemType.PKey) "
        "LEFT JOIN Warehouse ON InvoiceDetail.Warehouse = Warehouse.PKey) "
        "LEFT JOIN Product ON InvoiceDetail.ProductKey = Product.ProductKey) "
        "LEFT JOIN Status ON Invoice.Status = Status.StatusCode) "
        "LEFT JOIN TransferWarehouse ON Invoice.InvKey = TransferWarehouse.Transfer "
        "WHERE Invoice.TxnType=3 AND "
            + noStructure("InvoiceDetail.ItemType"));

    // Output rows of work orders: a work order's OrdKey holds the key of its output row.
    add("WorkOrderReport",
        "SELECT Invoice.Date, Invoice.InvNomer, Invoice.KeyCode, ReceiverDetail.ProductKey, ReceiverDetail.ProductCode, "
        "ReceiverDetail.Description, ReceiverDetail.ToDayReceiv, ReceiverDetail.UnitPrice, "
        "ReceiverDetail.ToDayReceiv*ReceiverDetail.UnitPrice AS Amount, Invoice.SubTotal, ReceiverDetail.Customer, "
        "Customer.FullName AS CustomerName, ReceiverDetail.Warehouse, Warehouse.FullName AS Location, "
        "ReceiverDetail.Serial, ReceiverDetail.Warranty, ReceiverDetail.Status, Status.StatusName, Users.UserName, "
        "Invoice.DateEdit "
        "FROM ((((ReceiverDetail LEFT JOIN Invoice ON ReceiverDetail.RecDetKey = Invoice.OrdKey) "
        "LEFT JOIN Customer ON ReceiverDetail.Customer = Customer.CustomerKey) "
        "LEFT JOIN Warehouse ON ReceiverDetail.Warehouse = Warehouse.PKey) "
        "LEFT JOIN Users ON Invoice.UserKey = Users.UserKey) "
        "LEFT JOIN Status ON Invoice.Status = Status.StatusCode "
        "WHERE Invoice.TxnType=2");
    return out;
}
