// The columns of the balance, payment, document and report views in the order their readers
// (lists, pickers, statements, previews, report wizard) take them, on both engines.
#include "database/rowtext.h"
#include "database/schemacatalog.h"
#include "support/schematest.h"

namespace {

// Every column of a table, in its order ("SELECT *" and "Table.*" views).
QString allColumnsOf(const char* table)
{
    // The names come from the catalogue and not from a written list, so a column added to the
    // table is expected in its "*" views without a change here. The table must be one that the
    // catalogue has.
    QStringList names;
    for (const CatalogColumn& c : FindCatalogTable(table)->columns)
        names << c.name;
    return names.join(' ');
}

// The text ends without a space, so whatever is appended has to begin with one. The key name is a
// parameter because it is the only part of the lead that could differ between parties.
QString customerLead(const char* party) { return QString(party) + " FullName CompanyName Phone1 Sum_Total"; }
// Begins with a space so that it can follow the lead directly: together they read "CustomerKey
// FullName CompanyName Phone1 Sum_Total Sum_PaidAmount BalanceDue". Without that space two names
// would run together and count as one column.
const QString kPaidAndBalance = " Sum_PaidAmount BalanceDue";
// Shared by the 1 and 2 views of both customers and vendors, where it follows Email. Moving a name
// here changes what is expected of four views at once.
const QString kContacts = " FirstName LastName Fax Contact BillingCity BillingState BillingCountry InActive CreditLimit "
                          "JobStartDate JobProjectedEndDate JobEndDate";
// Only the two full balance views use this. Their addresses stand between KeyCode and Email, while
// the shorter views have these two side by side, so the pieces cannot be exchanged.
const QString kFullParty = " KeyCode BillingAddress1 BillingAddress2 BillingAddress3 BillingAddress4 Email";

// Pairs each view with its columns as one text separated by spaces; this works because no column
// name contains a space. Both tests below read this list, so the catalogue and the engines are
// held to the same order. A view that is not listed is not checked by either test.
QVector<std::pair<QString, QString>> viewColumns()
{
    // The vendor balance views use this lead as well and so name their key CustomerKey, which lets
    // the same reader take either party. VendorTotal and VendorPaid keep VendorKey.
    const QString lead = customerLead("CustomerKey");
    // Invoice and order lines must have the same columns in the same places. If one of the two
    // views gets a column of its own, this text has to be split.
    const QString salesLines = "InvKey InvDetKey ProductCode Description Taxable Quantity UnitPrice Extention "
                               "ProductKey InvNomer Serial DescriptionS";
    // Adjacent literals are joined by the compiler before any plus is applied, with nothing put
    // between them, so every piece that is continued ends in a space. Losing the one after
    // "DateEdit Web " would turn two columns into the single name WebCustomNomer. New columns
    // belong at the place where the view has them, since the order itself is what is tested.
    return {
        {"CustomerTotal", "CustomerKey CompanyName Sum_Total"},
        {"CustomerPaid", "CustomerKey CompanyName Sum_PaidAmount"},
        // The party's number and the customer type's name come last: statements and the
        // customers report read them there.
        {"CustomerBalance", lead + kPaidAndBalance + kFullParty + " CustomerType PaymentTerm UserName DateEdit Web "
                                                                  "CustomNomer Type"},
        {"CustomerBalance0", lead + kPaidAndBalance + " KeyCode Email"},
        {"CustomerBalance1", lead + kPaidAndBalance + " KeyCode Email" + kContacts},
        {"CustomerBalance2", lead + " KeyCode Email" + kContacts},
        {"CustomerBalance3", lead + " KeyCode Email"},
        {"VendorTotal", "VendorKey CompanyName Sum_Total"},
        {"VendorPaid", "VendorKey CompanyName Sum_PaidAmount"},
        {"VendorBalance", lead + kPaidAndBalance + kFullParty + " Type PaymentTerm UserName DateEdit Web CustomNomer"},
        {"VendorBalance0", lead + kPaidAndBalance + " KeyCode Email"},
        {"VendorBalance1", lead + kPaidAndBalance + " KeyCode Email" + kContacts},
        {"VendorBalance2", lead + " KeyCode Email" + kContacts},
        {"VendorBalance3", lead + " KeyCode Email"},

        {"PaymentDetaili", allColumnsOf("PaymentDetail")},
        {"PaymentDetaili2", "InvKey Paid"},
        {"PaymentDetailO", allColumnsOf("PaymentDetail")},
        {"PaymentDetailVenO", allColumnsOf("PaymentDetailVen")},
        {"PaymentDetailVenR", allColumnsOf("PaymentDetailVen")},
        {"PaymentApply", "InvKey InvNomer Date Customer CompanyName CustomNomer Total ApplyAmount Deposit KeyCode "
                         "PaymentKind DatePaid UserName DateEdit"},
        {"PaymentApply0", "InvKey InvNomer Date FullName Total KeyCode StatusName"},
        {"PaymentApply02", "InvKey InvNomer Date Customer_Name Total KeyCode StatusName"},
        {"PaymentAppVen", "InvKey InvNomer Date Customer CompanyName VendorNomer Total ApplyAmount KeyCode Deposit "
                          "PaymentKind DatePaid UserName DateEdit"},
        {"PaymentAppVen0", "InvKey InvNomer Date FullName Total KeyCode StatusName"},
        {"PaymentAppVen02", "PaymentKey PaymentNomer Date FullName Total KeyCode StatusName"},

        {"InvPay", "InvKey InvNomer Paid CustomerName CompanyName CustGroup Total BalanceDue Date Customer KeyCode "
                   "Discount SubTotal Shipping TaxRate Tax OrdNomer TaxRate2 Tax2 UserName DateEdit StatusName"},
        {"InvPay0", "InvKey InvNomer Date Customer CompanyName BalanceDue Total Paid KeyCode OrdNomer"},
        {"InvPay2", "InvKey InvNomer Date Customer FullName BalanceDue Total Paid KeyCode OrdNomer StatusName Status "
                    "TxnType"},
        {"InvPay3", "InvKey InvNomer CustomerName CompanyName CustGroup Total Date DateRequired Customer Salesperson "
                    "KeyCode Discount SubTotal Shipping TaxRate Tax OrdNomer TaxRate2 Tax2 UserName DateEdit "
                    "StatusName"},
        {"OrderSale", "InvKey InvNomer Date FullName Total Sold Paid BalanceDue Customer KeyCode CustomNomer "
                      "StatusName Status"},
        {"OrderSale0", "InvKey InvNomer Date FullName Total Shipped Paid BalanceDue KeyCode StatusName"},
        {"SOrderReport", "InvKey InvNomer Date CompanyName Total Sold Paid BalanceDue Customer KeyCode FullName "
                         "Discount SubTotal Shipping Tax Tax2 DateEdit UserName Status StatusName"},
        {"POrderPay", "InvKey InvNomer Date DateRequired VendorName BalanceDue Total Paid Received KeyCode Customer "
                      "Discount SubTotal Shipping Tax Tax2 UserName DateEdit ShipMeth PaymentTerms CompanyName "
                      "StatusName Status"},
        {"ReceivPay", "InvKey InvNomer Date FullName Total Paid Customer KeyCode BalanceDue StatusName TxnType Status"},
        {"ReceivPay1", "InvKey InvNomer Date FullName Total Customer KeyCode StatusName DateReceived TxnType Status"},
        {"ReceivListReport", "ReceiverKey ReceiverNomer Paid CompanyName VendorNomer VendGroup Total Date BalanceDue "
                             "DateReceived Vendor VendorInv Discount SubTotal Shipping Tax POrdNomer KeyCode DateEdit "
                             "UserName POTotal PODate DateRequired"},
        {"ReceivListReport1", "ReceiverKey ReceiverNomer CompanyName VendorName VendGroup Total Date DateReceived "
                              "Salesperson Vendor VendorInv Discount SubTotal Shipping Tax POrdNomer ReceiptGroup "
                              "DateEdit UserName Status StatusName"},

        {"InvoiceDetailq", salesLines},
        {"OrderDetailq", salesLines},
        {"ReceiverDetailq", "RecDetKey ReceiverNomer ProductCode Description DescriptionS Taxable ToDayReceiv Costs "
                            "Extention Status"},
        {"Profit", "Location Department ProductCode Description Quantity UnitPrice SalesReal YourCost InvGroup "
                   "InvNomer Date Discount SubTotal CustGroup CustomerName CompanyName DiscProduct ProfitProduct "
                   "Status StatusName"},
        {"SalesReport", "ProductKey ProductCode Quantity Description UnitPrice Taxable Extention Serial Location "
                        "VendorName Warranty IType Department InvNomer Date CustomerName CompanyName Saleperson "
                        "DateRequired DateShip PaymentTerms Status StatusName TxnType"},
        {"ReceivReport", "ProductKey ProductCode Description Quantity UnitPrice ToDayReceiv Costs ReceivPrice Vendor "
                         "CompanyName VendorNomer POrdNomer DateReceived StorageLoc KeyCode ReceiverNomer ReceivValue "
                         "ReceivGroup Serial Status"},
        {"ReceivReport2", allColumnsOf("ReceiverDetail")
                              + " Date DateReceived POrdNomer Salesperson VendorInv PaymentTerm VendorName "
                                "VendorNomer CompanyName JobType JobStatus JobStartDate JobProjectedEndDate JobEndDate "
                                "Department ReceivGroup IType CustomerName Location StatusName"},
        {"POrderReport", "BarCode ProductCode Description Date POrdNomer VendorName CompanyName Quantity UnitPrice "
                         "Extention Taxable ToDayReceiv SerialN Warranty Location CustomerName Department POrdGroup "
                         "IType ProdType DateRequired StatusName Status"},
        {"TransferWarehouse", "FullName Transfer"},
        {"TransferReport", "ProductKey ProductCode Description Taxable Quantity UnitPrice Extention LocationS LocationD "
                           "Salesperson Date InvNomer Serial Department TransferGroup DateRequired Status StatusName"},
        {"WorkOrderReport", "Date InvNomer KeyCode ProductKey ProductCode Description ToDayReceiv UnitPrice Amount "
                            "SubTotal Customer CustomerName Warehouse Location Serial Warranty Status StatusName "
                            "UserName DateEdit"},
    };
}

// Needs no database: the columns are worked out by ViewColumns alone. Together with the test on
// the engines below, it shows that the catalogue's answer is what a query really returns, because
// both are compared with the same list.
TEST(ViewColumnOrder, TheCatalogueResolvesTheColumnsInOrder)
{
    for (const auto& [view, columns] : viewColumns()) {
        // Starts empty for each view, so the names of one view do not run on into the next.
        QStringList names;
        for (const ViewColumn& c : ViewColumns(view))
            names << c.name;
        // Comparing the whole joined line catches a missing, extra or swapped column in one go and
        // prints both orders. Both sides are lowered because the spelling in capitals does not
        // matter to either engine.
        EXPECT_EQ(names.join(' ').toLower().toStdString(), columns.toLower().toStdString()) << view.toStdString();
    }
}

// Derives from SchemaTest and not from the class that fills in the sample company: column names
// can be read from empty tables, so no rows are needed.
class ViewColumnsRead : public SchemaTest {};

TEST_P(ViewColumnsRead, InTheOrderTheirReadersTakeThem)
{
    // WHERE 1=0 returns no rows but still makes the engine resolve the view and describe its
    // columns, so a view that refers to something missing fails here too. Only the expected side
    // is lowered, so ColumnNames has to give lower-case names on both engines. EXPECT lets the
    // loop go on to the remaining views after a mismatch.
    for (const auto& [view, columns] : viewColumns())
        EXPECT_EQ(ColumnNames(*conn, "SELECT * FROM " + view + " WHERE 1=0").join(' ').toStdString(),
                  columns.toLower().toStdString())
            << view.toStdString();
}

STOCKLANE_BOTH_ENGINES(ViewColumnsRead);

} // namespace
