/*
 * Draws document bands from a layout read from disk at each call, by passing that layout to the
 * matching renderer of the template pass. The full pass, the item band and the footer also pass
 * fileRules, through which the renderer gets FilePartyQuery and FileDetailQuery; the heading band
 * takes no rules. Both queries answer their own kinds and leave the rest to PartyQuery and
 * DetailQuery. Read failures travel as AppError, and only the item band catches them.
 */
#include "filerender.h"

#include "templaterender.h"
#include "textlayout.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/data/recordsetfields.h"

#include <QFileInfo>

namespace {

TemplatePassRules fileRules()
{
    TemplatePassRules r;
    r.party = FilePartyQuery;
    r.detail = FileDetailQuery;
    r.nullBarcodeKeepsConstant = true;
    return r;
}

// Gives a key only when the column exists, the recordset stands on a row and the value is not
// empty as text. The position is tested before the value is read.
std::optional<QVariant> headerValue(const Recordset& header, const QString& column)
{
    const int at = FieldIndexByName(&header, column);
    if (at < 0 || header.eof() || header.bof())
        return std::nullopt;
    const QVariant v = header.value(at);
    if (NzText(v).toString().isEmpty())
        return std::nullopt;
    return v;
}

} // namespace

std::optional<BoundQuery> FilePartyQuery(const QString& kind, const Recordset& header)
{
    QString sql, keyColumn = QStringLiteral("Customer");
    bool negated = false;
    if (kind == QLatin1String("POrder") || kind == QLatin1String("Receiver")) {
        sql = QStringLiteral("select VendorNomer,CompanyName,BillingAddress1,BillingAddress2,"
                             " BillingAddress3, BillingAddress4 from Vendor where VendorKey=?");
        keyColumn = QStringLiteral("Vendor");
    } else if (kind == QLatin1String("Order") || kind == QLatin1String("Invoice") || kind == QLatin1String("SaleReceipt")) {
        sql = QStringLiteral("select CustomNomer,CompanyName,BillingAddress1,BillingAddress2,"
                             " BillingAddress3, BillingAddress4,Phone1,Phone2 from Customer where CustomerKey=?");
    } else if (kind == QLatin1String("Invoicem")) {
        sql = QStringLiteral("select * from ReceiverDetail where RecDetKey=?");
        negated = true;
    } else {
        // Leaves before the key lookup below, so PartyQuery deals with the header itself.
        return PartyQuery(kind, header);
    }
    const std::optional<QVariant> key = headerValue(header, keyColumn);
    if (!key)
        return std::nullopt;
    const qlonglong k = ToLong(*key);
    // With "Invoicem" a Customer value of -17 is bound as 17, the RecDetKey to look for.
    return BoundQuery{sql, {negated ? -k : k}};
}

// "SaleReceipt" is not among the kinds handled here, although FilePartyQuery has its own query for
// it; its lines come from DetailQuery.
BoundQuery FileDetailQuery(const QString& kind, const QString& documentNumber, const Dialect& dialect)
{
    if (kind == QLatin1String("Order") || kind == QLatin1String("Invoice") || kind == QLatin1String("Invoicem")) {
        const QString v = kind == QLatin1String("Order") ? QStringLiteral("OrderDetailq") : QStringLiteral("InvoiceDetailq");
        // Only the view name, one of two fixed strings, is put into the text; the document number
        // is bound. The left join keeps lines without a matching product, whose Product columns
        // and TotalWeight are then Null.
        return {QStringLiteral("SELECT %1.InvKey, %1.InvDetKey, %1.ProductCode, %1.Description, %1.Taxable, %1.Quantity, "
                               "%1.UnitPrice, %1.Extention, %1.ProductKey, %1.InvNomer, %1.Serial, %1.DescriptionS, "
                               "Product.Comments, Product.Weight, (Product.Weight*%1.Quantity) As TotalWeight, "
                               "Product.StorageLoc, Product.KeyCode "
                               "FROM %1 Left Join Product On %1.ProductKey=Product.ProductKey "
                               "where %1.InvNomer = ? ORDER BY %1.InvDetKey")
                    .arg(v),
                {documentNumber}};
    }
    if (kind == QLatin1String("POrder"))
        return {QStringLiteral("SELECT POrdKey as InvKey, POrdDetKey, ProductCode, Description, Taxable, Quantity, UnitPrice, "
                               "Extention, ProductKey, POrdNomer, '' as DescriptionS "
                               "FROM POrderDetail where POrdNomer = ? ORDER BY POrdDetKey"),
                {documentNumber}};
    // The aliases give receipt lines the same Quantity and UnitPrice column names as the other
    // kinds.
    if (kind == QLatin1String("Receiver"))
        return {QStringLiteral("SELECT RecDetKey, ProductCode, Description, Taxable, ToDayReceiv as Quantity, Costs as UnitPrice, "
                               "Extention, DescriptionS FROM ReceiverDetailq where ReceiverNomer = ? ORDER BY RecDetKey"),
                {documentNumber}};
    // Every other kind reads its own lines (a vendor payment's lines are only PaymentVen's).
    return DetailQuery(kind, documentNumber, dialect);
}

PrintTemplate ReadTemplateFileOrThrow(const QString& path, const QString& labelKind)
{
    PrintTemplate layout;
    QString error;
    if (!ReadPrintTemplateFile(path, layout, &error, labelKind))
        throw AppError(53, QStringLiteral("The template file \"%1\" cannot be read: %2").arg(QFileInfo(path).fileName(), error));
    // A file can be read without error and still yield nothing to draw, so that case is refused
    // separately.
    if (layout.bandRecords.isEmpty() && layout.elements.isEmpty())
        throw AppError(53, QStringLiteral("The template file \"%1\" is empty.").arg(QFileInfo(path).fileName()));
    return layout;
}

// The file is read while the arguments are evaluated, so a failure throws before RenderTemplate
// starts.
void RenderTemplateFromFile(RenderContext& context, const QString& path)
{
    RenderTemplate(context, ReadTemplateFileOrThrow(path), fileRules());
}

void RenderItemBandFromFile(RenderContext& context, const QString& documentNumber, const QString& path)
{
    PrintTemplate layout;
    // Only the reading is guarded here. What RenderItemBand throws is not caught by this block.
    try {
        layout = ReadTemplateFileOrThrow(path);
    } catch (const AppError& error) {
        MsgBox(error.description(), Vb::OKOnly);
        return;
    }
    RenderItemBand(context, documentNumber, layout, fileRules());
}

void RenderFooterBandFromFile(RenderContext& context, const QString& path)
{
    RenderFooterBand(context, ReadTemplateFileOrThrow(path), fileRules());
}

void RenderItemHeadBandFromFile(RenderContext& context, long top, long page, const QString& path)
{
    RenderItemHeadBand(context, top, page, ReadTemplateFileOrThrow(path));
}
