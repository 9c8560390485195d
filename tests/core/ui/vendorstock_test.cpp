// The list of the vendors from whom an item is still in stock.
#include "core/ui/vendorstock.h"

#include "core/lookupfixture.h"

#include <QListWidget>

class VendorStockList : public LookupDbTest {};

// An empty entry first, then "qty    name" with the vendor key for the vendors with stock left.
TEST_P(VendorStockList, ListsTheVendorsWithStockLeft)
{
    exec("insert into Vendor (VendorNomer, FullName) values ('A', 'Vendor A'), ('B', 'Vendor B')");
    const qlonglong a = scalar("select VendorKey from Vendor where FullName='Vendor A'").toLongLong();
    const qlonglong b = scalar("select VendorKey from Vendor where FullName='Vendor B'").toLongLong();
    exec("insert into Receiver (ReceiverNomer, Vendor, Date) values ('R1', ?, '2024-01-01'), ('R2', ?, '2024-02-01')",
         {a, b});
    exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Quantity, Status) values "
         "('R1', 9, 2, 2, 0), ('R2', 9, 5, 5, 0)");
    exec("insert into InvoiceDetail (InvNomer, ProductKey, Quantity, VendorK, Status) values ('S1', 9, 2, ?, 0)", {a});
    QListWidget list;
    list.addItem("stale");
    FillVendorsWithStock(&list, 9, *conn);
    QStringList got;
    for (int i = 0; i < list.count(); ++i)
        got << list.item(i)->text() + "/" + list.item(i)->data(Qt::UserRole).toString();
    EXPECT_EQ(got, (QStringList{"/0", QString("5    Vendor B/%1").arg(b)}));
}

TEST_P(VendorStockList, ItemNeverReceivedGivesOnlyTheEmptyEntry)
{
    QListWidget list;
    FillVendorsWithStock(&list, 77, *conn);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), "");
}

STOCKLANE_BOTH_ENGINES(VendorStockList);
