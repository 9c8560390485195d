/*
 * Decides whether the current login may do something, from a fixed table of right names and the
 * rights last stored. An area check turns a record kind and an action into a right name, looks
 * that name up and shows a message on refusal. The stored rights are one file-wide object,
 * replaced whole by SetCurrentUserRights, so they must be set before a non-administrator's checks
 * can pass.
 */
#include "userrights.h"

#include "appstate.h"
#include "core/base/presenter.h"

namespace {

const QList<RightEntries>& rightRows()
{
    // The second list holds entries hidden when the right is No, the third those shown when it is
    // Yes. A row with both lists empty, such as AdjustingNew, still supplies its column name.
    static const QList<RightEntries> rows = {
        {"Company", {"mnuListCompany", "mnuOurCompany", "OptionM_5", "cmdCompany"}, {}},
        {"VendorList", {"mnuListVendor", "OptionM_4", "cmdVendor"}, {}},
        {"VendorNew", {"mnuNewVendor", "cmdNewVendor"}, {}},
        {"ReceiveList", {"mnuListReceiving", "OptionM_1", "cmdReceivers"}, {}},
        {"ReceiveNew", {"cmdnewReceive", "mnuNewReceiver"}, {}},
        {"CustomerList", {"mnuListCustomer", "OptionM_3", "cmdCustomer"}, {}},
        {"CustomerNew", {"cmdNewCustomer", "mnuNewCustomer"}, {}},
        {"InvoiceList", {"cmdInvoice", "mnuListInvoices", "OptionM_2"}, {}},
        {"InvoiceNew", {"cmdnewInvoice", "mnuNewInvoice"}, {}},
        {"ProductList", {"mnuListProduct", "OptionM_0", "cmdProduct"}, {}},
        {"ProductNew", {"cmdNewProduct", "mnuNewProduct"}, {}},
        {"TransferList", {"mnuListTransfers", "OptionM_6"}, {}},
        {"TransferNew", {"mnuNewTransfer"}, {}},
        {"Report", {"mnuListReports", "OptionM_7", "cmdReports"}, {}},
        {"DbBackup", {"mnuBackup"}, {}},
        {"DbRestore", {"mnuRestore"}, {}},
        {"EstimateList", {}, {"mnuListEstimates"}},
        {"EstimateNew", {}, {"mnuNewEstimate"}},
        {"SalesReceiptNew", {"mnuNewSalesReceipt"}, {}},
        {"SalesReceiptList", {"mnuListSalesReceipts"}, {}},
        {"WorkOrderList", {"mnuListWorkOrders"}, {}},
        {"WorkOrderNew", {"mnuNewWorkOrder", "cmdNewManufacture"}, {}},
        {"OrderList", {"mnuListSalesOrders", "cmdSaleOrder"}, {}},
        {"OrderNew", {"mnuNewOrder", "cmdNewOrder"}, {}},
        {"POrderList", {"mnuListPOrders", "cmdOrder"}, {}},
        {"POrderNew", {"mnuNewPOrder", "cmdNewPorder"}, {}},
        {"PayList", {"mnuListPayVendors", "cmdPaymentVen"}, {}},
        {"PayNew", {"mnuNewPay", "cmdNewPay"}, {}},
        {"PaymentList", {"mnuListCustPayments", "cmdPayment"}, {}},
        {"PaymentNew", {"mnuNewPayment", "cmdNewPayment"}, {}},
        {"AdjustingList", {"mnuListAdjusting"}, {}},
        {"AdjustingNew", {}, {}},
    };
    return rows;
}

// Both names must match a right in rightRows exactly, since the granted rights are looked up by
// that text.
struct AreaRights {
    const char* kind;
    const char* list;
    const char* create;
};
// Warehouse names Company twice, so one right covers both creating and changing.
const AreaRights Areas[] = {
    {"Warehouse", "Company", "Company"},          {"Vendor", "VendorList", "VendorNew"},
    {"POrder", "POrderList", "POrderNew"},        {"Receiver", "ReceiveList", "ReceiveNew"},
    {"PaymentVen", "PayList", "PayNew"},          {"Customer", "CustomerList", "CustomerNew"},
    {"Order", "OrderList", "OrderNew"},           {"Invoice", "InvoiceList", "InvoiceNew"},
    {"Payment", "PaymentList", "PaymentNew"},     {"Product", "ProductList", "ProductNew"},
    {"SaleReceipt", "SalesReceiptList", "SalesReceiptNew"}, {"WorkOrder", "WorkOrderList", "WorkOrderNew"},
    {"Transfer", "TransferList", "TransferNew"},  {"Adjustment", "AdjustingList", "AdjustingNew"},
    {"Estimate", "EstimateList", "EstimateNew"},
};

// Starts with nothing granted: until it is set, every named right is refused unless AdminMode is
// on.
UserRights g_rights;

} // namespace

const QList<RightEntries>& RightEntryTable() { return rightRows(); }

const QStringList& UserRightColumns()
{
    // Built once from the rows, so the columns keep their order and a new row adds its column here
    // too.
    static const QStringList cols = [] {
        QStringList c;
        for (const RightEntries& r : rightRows())
            c << r.right;
        return c;
    }();
    return cols;
}

// The reference is to the shared object, so a caller that keeps it sees later changes.
const UserRights& CurrentUserRights() { return g_rights; }
void SetCurrentUserRights(const UserRights& rights) { g_rights = rights; }

bool HasRight(const QString& right)
{
    if (AdminMode || right.isEmpty())
        return true;
    return g_rights.has(right);
}

// Each refused call shows a message box; HasRight gives the same answer silently.
bool CheckRight(const QString& right)
{
    if (HasRight(right))
        return true;
    MsgBox(QString::fromLatin1(RightsRefusedText));
    return false;
}

QString AreaRight(const QString& kind, RightAction action)
{
    // Letter case is ignored: "vendor" with Create gives "VendorNew", with Change "VendorList".
    for (const AreaRights& a : Areas)
        if (kind.compare(QLatin1String(a.kind), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(action == RightAction::Create ? a.create : a.list);
    // HasRight grants an empty name, so an area that is to be restricted needs a row in Areas.
    return QString();
}

bool CheckAreaRight(const QString& kind, RightAction action) { return CheckRight(AreaRight(kind, action)); }
