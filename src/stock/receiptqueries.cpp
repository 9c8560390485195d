/*
 * Supplies SQL text with a single ? placeholder in each statement, so a caller binds exactly one
 * key or number when opening it.
 */
#include "receiptqueries.h"

QString ReceiptHeaderQuery() { return QStringLiteral("select * from Receiver where ReceiverKey = ?"); }

QString ReceiptLineQuery()
{
    // The LEFT JOINs keep a line whose location or customer key matches no row; its name columns
    // then come back Null. The save reads its stored line keys in the same RecDetKey order, so the
    // two orders must stay alike.
    return QStringLiteral(
        "SELECT RecDetKey, ProductKey, ReceiverNomer, ProductCode, Description, Taxable, ToDayReceiv, "
        "ReceivPrice, Quantity, Received, POrdKey, POrdDetKey, UnitPrice, Costs, Extention, Serial, "
        "Warehouse.FullName As WarehouseName, Customer.FullName, ItemType, PrintItemsGroup, "
        "ReceiverDetail.Warehouse, ReceiverDetail.Customer, Warranty "
        "FROM (ReceiverDetail LEFT JOIN Warehouse ON ReceiverDetail.Warehouse = Warehouse.PKey) "
        "LEFT JOIN Customer ON ReceiverDetail.Customer = Customer.CustomerKey "
        "where ReceiverNomer = ? Order by RecDetKey");
}

QString ReceiptPaidQuery() { return QStringLiteral("select Paid from ReceivPay Where InvKey = ?"); }

QString ReceiptVendorQuery()
{
    return QStringLiteral("select VendorNomer, CompanyName from Vendor where VendorKey = ?");
}

QString ReceiptVendorChoiceQuery()
{
    return QStringLiteral(
        "select VendorNomer, CompanyName, Salesperson, PrintNotesInv, Comments, Hold from Vendor where VendorKey = ?");
}

QString ReceiptItemByKeyQuery() { return QStringLiteral("select * from Product where ProductKey = ?"); }
