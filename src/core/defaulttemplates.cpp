#include "defaulttemplates.h"

namespace {
DefaultTemplateSource& source()
{
    static DefaultTemplateSource s;
    return s;
}

QString printOf(const QString& kind)
{
    return source().print ? source().print(kind) : QString();
}

QString screenOf(const QString& kind)
{
    return source().screen ? source().screen(kind) : QString();
}
} // namespace

void SetDefaultTemplateSource(DefaultTemplateSource s)
{
    source() = std::move(s);
}

bool HasDefaultTemplate(const QString& kind)
{
    return !printOf(kind).isEmpty();
}

QString DefaultTemplatePrintInvoice() { return printOf("Invoice"); }
QString DefaultTemplatePrintSaleReceipt() { return printOf("SaleReceipt"); }
QString DefaultTemplatePrintOrder() { return printOf("Order"); }
QString DefaultTemplatePrintEstimate() { return printOf("Estimate"); }
QString DefaultTemplatePrintPOrder() { return printOf("POrder"); }
QString DefaultTemplatePrintReceiver() { return printOf("Receiver"); }
QString DefaultTemplatePrintPayment() { return printOf("Payment"); }
QString DefaultTemplatePrintPaymentVen() { return printOf("PaymentVen"); }
QString DefaultTemplatePrintTransfer() { return printOf("Transfer"); }
QString DefaultTemplatePrintWorkOrder() { return printOf("WorkOrder"); }
QString DefaultTemplatePrintProduct() { return printOf("Product"); }
QString DefaultTemplatePrintCustomer() { return printOf("Customer"); }
QString DefaultTemplatePrintVendor() { return printOf("Vendor"); }

QString DefaultTemplateScreenInvoice() { return screenOf("Invoice"); }
QString DefaultTemplateScreenSaleReceipt() { return screenOf("SaleReceipt"); }
QString DefaultTemplateScreenOrder() { return screenOf("Order"); }
QString DefaultTemplateScreenEstimate() { return screenOf("Estimate"); }
QString DefaultTemplateScreenPOrder() { return screenOf("POrder"); }
QString DefaultTemplateScreenReceiver() { return screenOf("Receiver"); }
QString DefaultTemplateScreenPayment() { return screenOf("Payment"); }
QString DefaultTemplateScreenPaymentVen() { return screenOf("PaymentVen"); }
QString DefaultTemplateScreenTransfer() { return screenOf("Transfer"); }
QString DefaultTemplateScreenWorkOrder() { return screenOf("WorkOrder"); }
