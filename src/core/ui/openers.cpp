/*
 * Routes a request for a window to the function registered for its kind. SetOpener fills or
 * empties a kind's slot, and OpenWindow looks the slot up and either runs the function or names
 * the window in a message. All of it works on one process-wide table that nothing here locks, so
 * calls belong on one thread, with registration before the first request.
 */
#include "openers.h"

#include "core/base/presenter.h"

#include <QHash>

namespace {

// Built on the first call, so a registration made during another file's static initialisation
// still finds a constructed table.
QHash<int, Opener>& openers()
{
    static QHash<int, Opener> o;
    return o;
}

} // namespace

QString OpenerWindowName(OpenerKind kind)
{
    switch (kind) {
    case OpenerKind::Item: return QStringLiteral("The item window");
    case OpenerKind::Customer: return QStringLiteral("The customer window");
    case OpenerKind::Vendor: return QStringLiteral("The vendor window");
    case OpenerKind::Location: return QStringLiteral("The location window");
    case OpenerKind::Company: return QStringLiteral("The company window");
    case OpenerKind::PaymentTerms: return QStringLiteral("The payment terms window");
    case OpenerKind::TaxCode: return QStringLiteral("The tax code window");
    case OpenerKind::ShipMethod: return QStringLiteral("The shipping method window");
    case OpenerKind::PaymentMethod: return QStringLiteral("The payment method window");
    case OpenerKind::ScreenOptions: return QStringLiteral("The screen options window");
    case OpenerKind::Comments: return QStringLiteral("The comments window");
    case OpenerKind::JobType: return QStringLiteral("The job type window");
    case OpenerKind::VendorType: return QStringLiteral("The vendor type window");
    case OpenerKind::CustomerType: return QStringLiteral("The customer type window");
    case OpenerKind::BalanceBox: return QStringLiteral("The balance window");
    case OpenerKind::Invoice: return QStringLiteral("The invoice window");
    case OpenerKind::SaleReceipt: return QStringLiteral("The sales receipt window");
    case OpenerKind::SalesOrder: return QStringLiteral("The sales order window");
    case OpenerKind::Estimate: return QStringLiteral("The estimate window");
    case OpenerKind::Receiver: return QStringLiteral("The receipt window");
    case OpenerKind::WorkOrder: return QStringLiteral("The work order window");
    case OpenerKind::Transfer: return QStringLiteral("The transfer window");
    case OpenerKind::TemplateDesigner: return QStringLiteral("The template designer");
    case OpenerKind::PrintOptions: return QStringLiteral("The print options window");
    case OpenerKind::StatementPrintOptions: return QStringLiteral("The statement options window");
    case OpenerKind::PaymentPrintOptions: return QStringLiteral("The payment options window");
    case OpenerKind::Preview: return QStringLiteral("The preview window");
    case OpenerKind::FixedPreview: return QStringLiteral("The statement preview");
    case OpenerKind::SalesDocumentOutput: return QStringLiteral("Printing sales documents");
    case OpenerKind::ReceiptOutput: return QStringLiteral("Printing receipts");
    case OpenerKind::Import: return QStringLiteral("The import window");
    case OpenerKind::MailWindow: return QStringLiteral("The mail window");
    case OpenerKind::EmailDocument: return QStringLiteral("Sending documents by e-mail");
    case OpenerKind::HtmlExport: return QStringLiteral("The export to HTML");
    }
    // Reached only by a value outside the enumerators, such as a cast integer, since each
    // enumerator returns above.
    return QStringLiteral("This window");
}

void SetOpener(OpenerKind kind, Opener opener)
{
    // An empty function is never stored, so whatever OpenWindow finds can be called; calling an
    // empty std::function throws.
    if (opener)
        openers().insert(int(kind), std::move(opener));
    else
        openers().remove(int(kind));
}

bool HasOpener(OpenerKind kind) { return openers().contains(int(kind)); }

OpenResult OpenWindow(const OpenRequest& request)
{
    // constFind adds nothing for a missing kind, whereas operator[] would insert an empty function
    // and make HasOpener answer true.
    const auto it = openers().constFind(int(request.kind));
    if (it == openers().constEnd()) {
        MsgBox(OpenerWindowName(request.kind) + QStringLiteral(" is not available yet."), Vb::OKOnly | Vb::Information);
        // saved false, key 0 and an empty name: a caller that tests saved needs no separate case
        // for a missing opener.
        return {};
    }
    // A copy: the opener may replace itself while its window is up.
    const Opener opener = *it;
    // The iterator is not used past the copy: registering even another kind from inside the opener
    // can rehash the table and invalidate it.
    return opener(request);
}
