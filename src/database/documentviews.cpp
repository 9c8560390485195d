// Document headers with their paid amounts and balances, one row per document (see
// MakeSumView for the form of the sums on each engine).
#include "viewregistry.h"
#include "viewtemplate.h"

namespace {
// Each side goes through coalesce, so an amount that is NULL counts as 0: a total of 100 with no
// paid sum gives 100-0 = 100, where a bare subtraction would give NULL. The outer parentheses keep
// the difference one term in the column list that takes it.
QString balance(const QString& total, const QString& paid)
{
    return QStringLiteral("(coalesce(%1,0)-coalesce(%2,0))").arg(total, paid);
}
} // namespace

// Builds the texts as a hash from view name to view text. A name in braces within the columns
// stands for the DetailSum of that name in the same call, so the braces and the list of sums have
// to be changed together.
QHash<QString, ViewText> DocumentViewTexts()
{
    // Inserting a name a second time replaces its earlier text, so two views given the same name
    // would leave just the later one.
    QHash<QString, ViewText> out;
    auto add = [&out](const QString& name, const QString& columns, const QString& from, const QString& where,
                      const QVector<DetailSum>& sums) { out.insert(name, MakeSumView(name, columns, from, where, sums)); };

    // Invoices.
    const QString invoiceCounts = QStringLiteral("Invoice.TxnType=0 AND (Invoice.Status < 2 OR Invoice.Status IS NULL)");
    // The left joins keep an invoice whose customer, user or status has no row; the columns from
    // there are then NULL. One row per invoice also rests on CustomerKey, UserKey and StatusCode
    // being unique in their tables.
    const QString invoiceFrom = QStringLiteral("((Invoice LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey) "
                                               "LEFT JOIN Users ON Invoice.UserKey = Users.UserKey) "
                                               "LEFT JOIN Status ON Invoice.Status = Status.StatusCode");
    // Begins with a comma, so it has to follow a column. InvPay and InvPay3 both end with it, and
    // a column added here appears in both.
    const QString invoiceTail =
        ", Invoice.Discount, Invoice.SubTotal, Invoice.Shipping, Invoice.TaxRate, Invoice.Tax, Invoice.OrdNomer, "
        "Invoice.TaxRate2, Invoice.Tax2, Users.UserName, Invoice.DateEdit, Status.StatusName";
    // In order: the name used in braces, the amount summed, the relation it comes from, its column
    // that is matched, the outer key, and a further condition. The condition is empty because
    // PaymentDetaili already holds just the invoice rows with a status below 2 or none.
    const DetailSum invoicePaid{"InvoicePaid", "PaymentDetaili.PaidAmount", "PaymentDetaili", "InvKey", "Invoice.InvKey", ""};
    // One sum serves two columns: a total of 250 with payments of 100 and 50 gives Paid 150 and
    // BalanceDue 100. The filter tests IS NULL apart, since NULL < 2 is not true and would drop
    // invoices without a status.
    add("InvPay",
        "Invoice.InvKey, Invoice.InvNomer, {InvoicePaid} AS Paid, ci(coalesce(Customer.FullName,' ')) AS CustomerName, "
        "Customer.CompanyName, ci(coalesce(Customer.KeyCode,' ')) AS CustGroup, Invoice.Total, "
            + balance("Invoice.Total", "{InvoicePaid}") + " AS BalanceDue, Invoice.Date, Invoice.Customer, Invoice.KeyCode"
            + invoiceTail,
        invoiceFrom, invoiceCounts, {invoicePaid});
    // The same rows and joins as InvPay, but without paid amounts: the list of sums is empty, so
    // the columns may hold no name in braces.
    add("InvPay3",
        "Invoice.InvKey, Invoice.InvNomer, ci(coalesce(Customer.FullName,' ')) AS CustomerName, Customer.CompanyName, "
        "ci(coalesce(Customer.KeyCode,' ')) AS CustGroup, Invoice.Total, Invoice.Date, Invoice.DateRequired, "
        "Invoice.Customer, Invoice.Salesperson, Invoice.KeyCode"
            + invoiceTail,
        invoiceFrom, invoiceCounts, {});
    // Every Invoice row once; paid are its applied rows of status 0 or empty.
    add("InvPay0",
        "Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, Customer.CompanyName, "
            + balance("Invoice.Total", "{InvoicePaid0}")
            + " AS BalanceDue, Invoice.Total, {InvoicePaid0} AS Paid, Invoice.KeyCode, Invoice.OrdNomer",
        "Invoice LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey", "",
        {{"InvoicePaid0", "PaymentDetaili.PaidAmount", "PaymentDetaili", "InvKey", "Invoice.InvKey",
          "(PaymentDetaili.Status=0 OR PaymentDetaili.Status IS NULL)"}});
    // Paid as PaymentDetaili2 gives it per invoice, summed here from the rows it sums: SQLite
    // would aggregate the whole grouped view once per invoice of the list.
    add("InvPay2",
        "Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, Customer.FullName, "
            + balance("Invoice.Total", "{InvoicePaid}")
            + " AS BalanceDue, Invoice.Total, {InvoicePaid} AS Paid, Invoice.KeyCode, Invoice.OrdNomer, "
              "Status.StatusName, Invoice.Status, Invoice.TxnType",
        "(Invoice LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey) "
        "LEFT JOIN Status ON Invoice.Status = Status.StatusCode",
        "", {invoicePaid});

    // Sales orders. The invoices made from an order are those of TxnType 0 or 1 whose OrdKey
    // is its key (a work order's OrdKey holds a receipt-line key). Sold counts the status-0
    // ones and is 0 without any.
    const QString orderFrom = QStringLiteral("((SOrder LEFT JOIN Customer ON SOrder.Customer = Customer.CustomerKey) "
                                             "LEFT JOIN Users ON SOrder.UserKey = Users.UserKey) "
                                             "LEFT JOIN Status ON SOrder.Status = Status.StatusCode");
    // The parentheses hold the OR together when the condition stands beside others: AND binds
    // tighter, and without them TxnType 1 would match apart from the key.
    const QString madeFromOrder = QStringLiteral("(Invoice.TxnType=0 OR Invoice.TxnType=1)");
    // PaymentDetailO keeps the rows with Payment='Order', so a payment of an invoice that happens
    // to have the same key number is not added to the order.
    const DetailSum orderPaid{"OrderPaid", "PaymentDetailO.PaidAmount", "PaymentDetailO", "InvKey", "SOrder.InvKey", ""};
    // The condition admits TxnType 0 and 1, and the case then lets just status 0 add its total:
    // invoices of 80 with status 0 and 50 with status 1 give 80. A NULL status falls to the else
    // branch and adds 0.
    const DetailSum orderSold{"OrderSold", "case Invoice.Status when 0 then Invoice.Total else 0 end", "Invoice",
                              "OrdKey", "SOrder.InvKey", madeFromOrder};
    // The %1 is the name of the sold column, filled in at each use. The balance is the total less
    // what was paid, not less what was sold. The text ends with a comma, so a column has to
    // follow.
    const QString orderLead = "SOrder.InvKey, SOrder.InvNomer, SOrder.Date, Customer.FullName, SOrder.Total, "
                              "coalesce({OrderSold},0) AS %1, {OrderPaid} AS Paid, "
                              + balance("SOrder.Total", "{OrderPaid}") + " AS BalanceDue, ";
    add("OrderSale",
        orderLead.arg("Sold") + "SOrder.Customer, SOrder.KeyCode, Customer.CustomNomer, Status.StatusName, SOrder.Status",
        orderFrom, "", {orderSold, orderPaid});
    // The same sum as in OrderSale under the name Shipped, with fewer columns after it.
    add("OrderSale0", orderLead.arg("Shipped") + "SOrder.KeyCode, Status.StatusName", orderFrom, "",
        {orderSold, orderPaid});
    // Sold is a different sum here: OrderInvoiced adds the totals whatever the status of the
    // invoice, so 80 with status 0 and 50 with status 1 give 130, where OrderSale gives 80. It
    // also has no coalesce around it.
    add("SOrderReport",
        "SOrder.InvKey, SOrder.InvNomer, SOrder.Date, Customer.CompanyName, SOrder.Total, {OrderInvoiced} AS Sold, "
        "{OrderPaid} AS Paid, "
            + balance("SOrder.Total", "{OrderPaid}")
            + " AS BalanceDue, SOrder.Customer, SOrder.KeyCode, Customer.FullName, SOrder.Discount, SOrder.SubTotal, "
              "SOrder.Shipping, SOrder.Tax, SOrder.Tax2, SOrder.DateEdit, Users.UserName, SOrder.Status, Status.StatusName",
        orderFrom, "", {{"OrderInvoiced", "Invoice.Total", "Invoice", "OrdKey", "SOrder.InvKey", madeFromOrder}, orderPaid});

    // Purchase orders: paid, and the totals of the receipts made against them.
    add("POrderPay",
        "POrder.POrdKey AS InvKey, POrder.POrdNomer AS InvNomer, POrder.Date, POrder.DateRequired, "
        "ci(coalesce(Vendor.FullName,' ')) AS VendorName, "
            + balance("POrder.Total", "{POrderPaid}")
            + " AS BalanceDue, POrder.Total, {POrderPaid} AS Paid, {POrderReceived} AS Received, POrder.KeyCode, "
              "POrder.Vendor AS Customer, POrder.Discount, POrder.SubTotal, POrder.Shipping, POrder.Tax, POrder.Tax2, "
              "Users.UserName, POrder.DateEdit, ci(coalesce(ShipMethod.ShippingMethod,' ')) AS ShipMeth, "
              "ci(coalesce(PaymentTerms.PaymentTerm,' ')) AS PaymentTerms, Vendor.CompanyName, Status.StatusName, "
              "POrder.Status",
        "((((POrder LEFT JOIN Vendor ON POrder.Vendor = Vendor.VendorKey) "
        "LEFT JOIN Users ON POrder.UserKey = Users.UserKey) "
        "LEFT JOIN ShipMethod ON POrder.ShipMethod = ShipMethod.PKey) "
        "LEFT JOIN PaymentTerms ON POrder.TermPKey = PaymentTerms.PKey) "
        "LEFT JOIN Status ON POrder.Status = Status.StatusCode",
        "",
        {{"POrderPaid", "PaymentDetailVenO.PaidAmount", "PaymentDetailVenO", "InvKey", "POrder.POrdKey", ""},
         {"POrderReceived", "Receiver.Total", "Receiver", "POrdKey", "POrder.POrdKey", ""}});

    // Receipts and adjustments.
    const DetailSum receiptPaid{"ReceiptPaid", "PaymentDetailVenR.PaidAmount", "PaymentDetailVenR", "InvKey",
                                "Receiver.ReceiverKey", ""};
    // Shared by ReceivPay and ReceivPay1. The two list reports write their own joins, because they
    // also need Users, and one of them POrder.
    const QString receiptFrom = QStringLiteral("(Receiver LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey) "
                                               "LEFT JOIN Status ON Receiver.Status = Status.StatusCode");
    // Has no comma at either end; the views that take it supply them. It names {ReceiptPaid}, so a
    // view using it has to pass receiptPaid among its sums.
    const QString receiptBalance = balance("Receiver.Total", "{ReceiptPaid}") + " AS BalanceDue";
    // The aliases give a receipt the column names of the invoice views: its key is InvKey, its
    // number InvNomer and its vendor Customer.
    add("ReceivPay",
        "Receiver.ReceiverKey AS InvKey, Receiver.ReceiverNomer AS InvNomer, Receiver.Date, Vendor.FullName, "
        "Receiver.Total, {ReceiptPaid} AS Paid, Receiver.Vendor AS Customer, Receiver.KeyCode, "
            + receiptBalance + ", Status.StatusName, Receiver.TxnType, Receiver.Status",
        receiptFrom, "", {receiptPaid});
    add("ReceivPay1",
        "Receiver.ReceiverKey AS InvKey, Receiver.ReceiverNomer AS InvNomer, Receiver.Date, Vendor.FullName, "
        "Receiver.Total, Receiver.Vendor AS Customer, Receiver.KeyCode, Status.StatusName, Receiver.DateReceived, "
        "Receiver.TxnType, Receiver.Status",
        receiptFrom, "", {});
    // The purchase order is joined through Receiver.POrdKey. A receipt without one keeps its row,
    // with POTotal, PODate and DateRequired NULL; DateRequired is the order's, while DateReceived
    // is the receipt's own.
    add("ReceivListReport",
        "Receiver.ReceiverKey, Receiver.ReceiverNomer, {ReceiptPaid} AS Paid, Vendor.CompanyName, Vendor.VendorNomer, "
        "Vendor.KeyCode AS VendGroup, Receiver.Total, Receiver.Date, "
            + receiptBalance
            + ", Receiver.DateReceived, Receiver.Vendor, Receiver.VendorInv, Receiver.Discount, Receiver.SubTotal, "
              "Receiver.Shipping, Receiver.Tax, Receiver.POrdNomer, Receiver.KeyCode, Receiver.DateEdit, Users.UserName, "
              "POrder.Total AS POTotal, POrder.Date AS PODate, POrder.DateRequired",
        "((Receiver LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey) "
        "LEFT JOIN POrder ON Receiver.POrdKey = POrder.POrdKey) "
        "LEFT JOIN Users ON Receiver.UserKey = Users.UserKey",
        "", {receiptPaid});
    // Without paid amounts or purchase order, but with the status. Receiver.KeyCode is called
    // ReceiptGroup here and KeyCode in ReceivListReport, so the two reports cannot swap views
    // without a change of field names.
    add("ReceivListReport1",
        "Receiver.ReceiverKey, Receiver.ReceiverNomer, Vendor.CompanyName, ci(coalesce(Vendor.FullName,'')) AS VendorName, "
        "ci(coalesce(Vendor.KeyCode,'')) AS VendGroup, Receiver.Total, Receiver.Date, Receiver.DateReceived, "
        "Receiver.Salesperson, Receiver.Vendor, Receiver.VendorInv, Receiver.Discount, Receiver.SubTotal, "
        "Receiver.Shipping, Receiver.Tax, Receiver.POrdNomer, Receiver.KeyCode AS ReceiptGroup, Receiver.DateEdit, "
        "Users.UserName, Receiver.Status, Status.StatusName",
        "((Receiver LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey) "
        "LEFT JOIN Users ON Receiver.UserKey = Users.UserKey) LEFT JOIN Status ON Receiver.Status = Status.StatusCode",
        "", {});
    // A QHash keeps no order, so the sequence of the calls above tells a caller nothing about the
    // order in which views can be created.
    return out;
}
