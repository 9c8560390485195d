/*
 * Joins the view texts of five groups into one table keyed by view name and serves them singly or
 * as an ordered list. The order comes from a separate list of names, so a view needs both a text
 * and a place in that list to be returned by AllViews.
 */
#include "viewregistry.h"

const QStringList& ViewCreationOrder()
{
    static const QStringList order = {
        "CustomerTotal", "CustomerPaid", "CustomerBalance", "CustomerBalance0", "CustomerBalance1",
        "CustomerBalance2", "CustomerBalance3", "PaymentDetaili", "PaymentDetaili2", "PaymentDetailO",
        "PaymentDetailVenO", "PaymentDetailVenR", "InvPay", "InvPay0", "InvPay2", "InvPay3", "PaymentApply",
        "PaymentApply0", "PaymentApply02", "OnOrdered1", "OnOrder", "OrderSale", "OrderSale0", "pAllocated1",
        "pAllocated", "PaymentAppVen", "PaymentAppVen0", "PaymentAppVen02", "POrderPay", "POrderReport",
        "PurchasePr", "SalePr", "WorkOrderPr", "ProdOnHand", "Stock", "Stock2", "InvoiceDetailq", "OrderDetailq",
        "ReceiverDetailq", "Profit", "ReceivListReport", "ReceivListReport1", "ReceivPay", "ReceivPay1",
        "ReceivReport", "ReceivReport2", "SalesReport", "ReorderReport", "VendorTotal", "VendorPaid",
        "VendorBalance0", "VendorBalance", "VendorBalance1", "VendorBalance2", "VendorBalance3",
        "TransferWarehouse", "SOrderReport", "InvReport", "TransferReport", "WorkOrderReport",
    };
    return order;
}

namespace {
const QHash<QString, ViewText>& allTexts()
{
    // Built once, on the first lookup, and const afterwards. Where two groups carry the same name,
    // the text of the later group replaces the earlier one.
    static const QHash<QString, ViewText> texts = [] {
        QHash<QString, ViewText> all;
        for (const auto& group : {StockViewTexts(), BalanceViewTexts(), PaymentViewTexts(), DocumentViewTexts(),
                                  ReportViewTexts()})
            all.insert(group);
        return all;
    }();
    return texts;
}
} // namespace

QVector<ViewText> AllViews()
{
    QVector<ViewText> out;
    // A listed name without a text is skipped, so the result can be shorter than the order.
    for (const QString& name : ViewCreationOrder())
        if (const ViewText* v = FindView(name))
            out.append(*v);
    return out;
}

// The lookup is case-sensitive. The pointer leads into the static table and stays valid between
// calls.
const ViewText* FindView(const QString& name)
{
    auto it = allTexts().constFind(name);
    return it == allTexts().constEnd() ? nullptr : &it.value();
}
