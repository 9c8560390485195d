#pragma once
// The built-in print and screen templates: one print template per document and label kind, and
// one screen template per document kind, that a template combo stores as the kind's first
// template (DefaultTemplateSource). The print texts are table-form print templates made anew at
// each call (the logo picture is "Logo.wmf" in the program folder); the screen texts list items
// 0 to 43 as "scrHead,check,<item>,<1|0>,<caption>" lines.
#include <QString>

// The print template of a kind ("Invoice", "SaleReceipt", "Order", "Estimate", "POrder",
// "Receiver", "Payment", "PaymentVen", "WorkOrder", "Transfer", "Product", "Customer",
// "Vendor"); empty for any other kind.
QString DefaultPrintTemplateText(const QString& kind);
// The screen template of a document kind (the ten above without the labels); empty otherwise.
QString DefaultScreenTemplateText(const QString& kind);
