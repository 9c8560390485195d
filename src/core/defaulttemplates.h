#pragma once
// The default print and screen templates of each kind, that a template combo stores when a
// kind has no template yet. The texts come from the print-template subsystem, which installs
// its source at start; until then every kind has none and nothing is stored.
#include <QString>
#include <QVariantList>
#include <functional>

class Connection;

// Gives the print layout (Template.TemplatePrint) or the screen column list
// (Template.TemplateScreen) of a kind's default template; empty when the kind has none.
struct DefaultTemplateSource {
    std::function<QString(const QString& kind)> print;
    std::function<QString(const QString& kind)> screen;
};

// Installs the source (an empty one removes it).
void SetDefaultTemplateSource(DefaultTemplateSource source);
// Whether a default print template of the kind ("Invoice", ..., "Product", "Customer",
// "Vendor") is available.
bool HasDefaultTemplate(const QString& kind);

// The query of a kind's active templates by name, its bound values put in binds; the invoice
// list holds the sales receipts' templates too.
QString ActiveTemplatesQuery(const QString& kind, QVariantList* binds);
// Stores the kind's default print and screen templates as a new Template row named after the
// kind ("Invoice Template", ...) when the kind has a default and no active template. Throws
// AppError when the row cannot be stored.
void StoreDefaultTemplateIfNone(const QString& kind, Connection& db);

QString DefaultTemplatePrintInvoice();
QString DefaultTemplatePrintSaleReceipt();
QString DefaultTemplatePrintOrder();
QString DefaultTemplatePrintEstimate();
QString DefaultTemplatePrintPOrder();
QString DefaultTemplatePrintReceiver();
QString DefaultTemplatePrintPayment();
QString DefaultTemplatePrintPaymentVen();
QString DefaultTemplatePrintTransfer();
QString DefaultTemplatePrintWorkOrder();
QString DefaultTemplatePrintProduct();
QString DefaultTemplatePrintCustomer();
QString DefaultTemplatePrintVendor();

QString DefaultTemplateScreenInvoice();
QString DefaultTemplateScreenSaleReceipt();
QString DefaultTemplateScreenOrder();
QString DefaultTemplateScreenEstimate();
QString DefaultTemplateScreenPOrder();
QString DefaultTemplateScreenReceiver();
QString DefaultTemplateScreenPayment();
QString DefaultTemplateScreenPaymentVen();
QString DefaultTemplateScreenTransfer();
QString DefaultTemplateScreenWorkOrder();
