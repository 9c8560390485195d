/*
 * Turns a list of record keys into rendered pages: it builds the queries a record kind needs,
 * picks and parses a template for each record, and hands both to the renderer through one shared
 * RenderContext. RenderPreviewRecords drives this and leaves the pages in the context's lists,
 * with PageCount running on from record to record. The page ranges it returns are what
 * RefusedBarcodesReport needs to tie a refused barcode to its record. The printer settings are
 * read and written apart from this; nothing here copies them into the context.
 */
#include "previewload.h"

#include "templaterender.h"
#include "core/base/apperror.h"
#include "core/base/filenumber.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "core/data/recordsetfields.h"
#include "printing/render/barcodelayout.h"
#include "printing/render/pagedrawing.h"
#include "printing/render/printtemplate.h"

#include <QHash>

namespace {

long settingNumber(const QString& ini, const QString& key, long fallback)
{
    return FileWholeNumber(ReadIniString(ini, QStringLiteral("Printer"), key, QString())).value_or(fallback);
}

// The sales documents' query: the document with its terms, shipping method, tax items and
// location by name.
QString documentQuery(const QString& table, const QString& keyColumn)
{
    // The joins are outer ones, so a document without terms, warehouse or tax item still returns
    // its row. Product is joined twice because each tax code needs its own name. Only the table
    // and key column go into the text, as literals from the callers; the record key stays bound.
    return QStringLiteral("SELECT %1.*, PaymentTerms.PaymentTerm, ShipMethod.ShippingMethod AS ShipVia, "
                          "Product.FullName AS TaxAgency, Product_1.FullName AS TaxAgency2, "
                          "Warehouse.FullName AS LocationName "
                          "FROM (((((%1 LEFT JOIN PaymentTerms ON %1.TermPkey = PaymentTerms.PKey) "
                          "LEFT JOIN ShipMethod ON %1.ShipMethod = ShipMethod.PKey) "
                          "LEFT JOIN Warehouse ON %1.Warehouse = Warehouse.PKey) "
                          "LEFT JOIN Product ON %1.TaxCode = Product.ProductKey) "
                          "LEFT JOIN Product AS Product_1 ON %1.TaxCode2 = Product_1.ProductKey) "
                          "WHERE %1.%2 = ?")
        .arg(table, keyColumn);
}

// The text of a template row; nullopt when the query returns none.
std::optional<QString> templateText(Connection& db, const QString& sql, const QVariant& bind)
{
    const std::unique_ptr<Recordset> rs = QueryOrThrow(db, sql, {bind});
    // Only the first row is read, so where several match, the query's own order decides. A row
    // with blank text still comes back as a value, not as nullopt, so templateOf does not fall
    // back to the kind's first template for it.
    if (rs->eof())
        return std::nullopt;
    return NzText(rs->value(FieldIndexByName(rs.get(), QStringLiteral("TemplatePrint")))).toString();
}

} // namespace

PreviewPrinterSettings ReadPreviewPrinterSettings(const QString& ini)
{
    PreviewPrinterSettings s;
    s.TopMargin = settingNumber(ini, QStringLiteral("TopMargin"), s.TopMargin);
    s.LeftMargin = settingNumber(ini, QStringLiteral("LeftMargin"), s.LeftMargin);
    s.BottomMargin = settingNumber(ini, QStringLiteral("BottomMargin"), s.BottomMargin);
    s.Orientation = settingNumber(ini, QStringLiteral("Orientation"), s.Orientation);
    const QString whole = ReadIniString(ini, QStringLiteral("Printer"), QStringLiteral("WholeDoc"), QStringLiteral("False")).trimmed();
    // The flag may be stored as a word or a number: "true" and "-1" both give true, "0" and
    // "False" give false, and so does text that is neither.
    if (whole.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        s.WholeDoc = true;
    else if (const std::optional<double> n = FileNumber(whole))
        s.WholeDoc = *n != 0;
    return s;
}

bool WritePreviewPrinterSettings(const QString& ini, const PreviewPrinterSettings& s)
{
    // The file is loaded before the keys are set so that its other sections and keys are still
    // there when the whole is saved.
    IniFile file = IniFile::load(ini);
    const QString section = QStringLiteral("Printer");
    file.setValue(section, QStringLiteral("TopMargin"), QString::number(s.TopMargin));
    file.setValue(section, QStringLiteral("LeftMargin"), QString::number(s.LeftMargin));
    file.setValue(section, QStringLiteral("BottomMargin"), QString::number(s.BottomMargin));
    file.setValue(section, QStringLiteral("WholeDoc"), s.WholeDoc ? QStringLiteral("True") : QStringLiteral("False"));
    file.setValue(section, QStringLiteral("Orientation"), QString::number(s.Orientation));
    return file.save(ini);
}

// Whether a query comes back depends on the kind alone, so RenderPreviewRecords can test a kind
// with key 0. The comparison is exact, letter case included.
std::optional<BoundQuery> PreviewHeaderQuery(const QString& kind, long key)
{
    const QVariantList binds{qlonglong(key)};
    if (kind == QLatin1String("Estimate"))
        return BoundQuery{documentQuery(QStringLiteral("Estimate"), QStringLiteral("InvKey")), binds};
    if (kind == QLatin1String("Order"))
        return BoundQuery{documentQuery(QStringLiteral("SOrder"), QStringLiteral("InvKey")), binds};
    if (kind == QLatin1String("Invoice") || kind == QLatin1String("SaleReceipt"))
        return BoundQuery{documentQuery(QStringLiteral("Invoice"), QStringLiteral("InvKey")), binds};
    if (kind == QLatin1String("POrder"))
        return BoundQuery{documentQuery(QStringLiteral("POrder"), QStringLiteral("POrdKey")), binds};
    // The receiver line is reached through Invoice.OrdKey; where none matches, its columns are
    // null. Extention is computed in the query: 3 received at 4.50 gives 13.50. LocationName is
    // the invoice's warehouse, WarehouseNameD the detail's.
    if (kind == QLatin1String("WorkOrder"))
        return BoundQuery{QStringLiteral(
                              "SELECT Invoice.*, ReceiverDetail.ProductCode, ReceiverDetail.Description, "
                              "ReceiverDetail.ToDayReceiv, ReceiverDetail.UnitPrice, "
                              "(ReceiverDetail.ToDayReceiv * ReceiverDetail.UnitPrice) AS Extention, "
                              "ReceiverDetail.Serial, ReceiverDetail.Customer, ReceiverDetail.Warehouse, "
                              "Warehouse.FullName AS LocationName, Customer.FullName AS CustomerName, "
                              "Warehouse_1.FullName AS WarehouseNameD "
                              "FROM (((Invoice LEFT JOIN ReceiverDetail ON Invoice.OrdKey = ReceiverDetail.RecDetKey) "
                              "LEFT JOIN Warehouse ON Invoice.Warehouse = Warehouse.PKey) "
                              "LEFT JOIN Customer ON ReceiverDetail.Customer = Customer.CustomerKey) "
                              "LEFT JOIN Warehouse AS Warehouse_1 ON ReceiverDetail.Warehouse = Warehouse_1.PKey "
                              "WHERE Invoice.InvKey = ?"),
                          binds};
    // For a transfer TermPKey is matched against Warehouse, not PaymentTerms as in documentQuery,
    // so WarehouseNameD is the name of that second warehouse.
    if (kind == QLatin1String("Transfer"))
        return BoundQuery{QStringLiteral("SELECT Invoice.*, Warehouse.FullName AS LocationName, "
                                         "Warehouse_1.FullName AS WarehouseNameD "
                                         "FROM (Invoice LEFT JOIN Warehouse ON Invoice.Warehouse = Warehouse.PKey) "
                                         "LEFT JOIN Warehouse AS Warehouse_1 ON Invoice.TermPKey = Warehouse_1.PKey "
                                         "WHERE Invoice.InvKey = ?"),
                          binds};
    if (kind == QLatin1String("Receiver"))
        return BoundQuery{QStringLiteral("SELECT Receiver.*, PaymentTerms.PaymentTerm FROM Receiver "
                                         "LEFT JOIN PaymentTerms ON Receiver.TermsKey = PaymentTerms.PKey "
                                         "WHERE Receiver.ReceiverKey = ?"),
                          binds};
    if (kind == QLatin1String("Payment") || kind == QLatin1String("PaymentVen"))
        // The method's name comes first: a field "aPaymentMethod" prints it, not the key of the
        // payment's own column of that name.
        return BoundQuery{QStringLiteral("SELECT PaymentMethod.PaymentMethod, %1.* FROM %1 "
                                         "LEFT JOIN PaymentMethod ON %1.PaymentMethod = PaymentMethod.PKey "
                                         "WHERE %1.PaymentKey = ?")
                              .arg(kind),
                          binds};
    if (kind == QLatin1String("Product"))
        return BoundQuery{QStringLiteral("select * from Product where ProductKey = ?"), binds};
    if (kind == QLatin1String("CustomerLabel"))
        return BoundQuery{QStringLiteral("select * from Customer where CustomerKey = ?"), binds};
    if (kind == QLatin1String("VendorLabel"))
        return BoundQuery{QStringLiteral("select * from Vendor where VendorKey = ?"), binds};
    return std::nullopt;
}

// Each source is filtered on InvKey, whatever the kind's own key column is called. "Product" has
// no summary either.
std::optional<BoundQuery> PaymentSummaryQuery(const QString& kind, long key)
{
    QString view;
    if (kind == QLatin1String("Order"))
        view = QStringLiteral("OrderSale");
    else if (kind == QLatin1String("Invoice") || kind == QLatin1String("SaleReceipt") ||
             kind == QLatin1String("WorkOrder") || kind == QLatin1String("Transfer"))
        view = QStringLiteral("InvPay");
    else if (kind == QLatin1String("POrder"))
        view = QStringLiteral("POrderPay");
    else if (kind == QLatin1String("Receiver"))
        view = QStringLiteral("ReceivPay");
    else
        return std::nullopt;
    return BoundQuery{QStringLiteral("select Paid,Paid as PaidAmount from %1 Where InvKey = ?").arg(view),
                      {qlonglong(key)}};
}

QString TemplateFormName(const QString& kind)
{
    if (kind == QLatin1String("CustomerLabel"))
        return QStringLiteral("Customer");
    if (kind == QLatin1String("VendorLabel"))
        return QStringLiteral("Vendor");
    return kind;
}

QList<PreviewRecord> RenderPreviewRecords(RenderContext& c, long templateKey, const QVector<long>& keys,
                                          const QVector<QString>& names)
{
    if (!c.db)
        throw AppError(3704, QStringLiteral("The template preview has no database to read."));
    Connection& db = *c.db;
    const QString kind = c.pbRegim;
    // Checked before the loop, so an unknown kind fails before the lists are emptied, and the
    // dereference in the loop always finds a query.
    if (!PreviewHeaderQuery(kind, 0))
        throw AppError(5, QStringLiteral("The template preview cannot show \"%1\".").arg(kind));
    const bool label = IsLabelKind(kind);

    // The context may hold an earlier load, so lists and counters start over here. PageCount is
    // not reset again in the loop, which is what makes all records one run of pages.
    c.lists.clear();
    c.pictures.clear();
    c.PageCount = 0;
    c.RecordFirstPage = 0;
    c.DocumentNumber.clear();
    QList<PreviewRecord> records;
    // Templates by the key asked for (0: the kind's first), each read and parsed once.
    QHash<long, std::optional<PrintTemplate>> templates;
    // Blank text counts as no template, so it leads to the message below, not to an empty page.
    const auto parsed = [](const std::optional<QString>& text) {
        return text && !text->trimmed().isEmpty() ? std::optional(ParsePrintTemplate(*text)) : std::nullopt;
    };
    // Remembers the outcome for a key, a missing template included, so records sharing a template
    // cost one read. For key 99 without a row, the kind's first template is read into slot 0 and
    // copied to slot 99; a later key without a row reuses slot 0.
    const auto templateOf = [&](long key) -> std::optional<PrintTemplate> {
        key = std::max(0L, key);
        if (const auto it = templates.constFind(key); it != templates.constEnd())
            return *it;
        std::optional<QString> text;
        if (key > 0)
            text = templateText(db, QStringLiteral("select TemplatePrint from Template where PKey = ?"), qlonglong(key));
        if (text) {
            templates.insert(key, parsed(text));
        } else {
            if (!templates.contains(0))
                templates.insert(0, parsed(templateText(db, QStringLiteral("select TemplatePrint from Template where FormName = ? order by PKey"),
                                                        TemplateFormName(kind))));
            templates.insert(key, templates.value(0));
        }
        return templates.value(key);
    };
    // Run on both ways out, so the context keeps none of these recordsets after a failed query
    // either.
    const auto release = [&c] {
        c.HeaderRecordset.reset();
        c.PaidRecordset.reset();
        c.PartyRecordset.reset();
        c.CompanyRecordset.reset();
    };
    try {
        for (int i = 0; i < keys.size(); ++i) {
            const long key = keys.at(i);
            // value() gives an empty name when the list is shorter than the keys, where at() would
            // be out of range.
            const QString name = names.value(i);
            const BoundQuery header = *PreviewHeaderQuery(kind, key);
            c.HeaderRecordset = QueryOrThrow(db, header.sql, header.binds);
            // Cleared for each record so that a document that sets no number does not carry the
            // one before it.
            c.DocumentNumber.clear();
            if (c.HeaderRecordset->eof())
                continue;

            long chosen = templateKey;
            if (chosen < 1) {
                const int at = FieldIndexByName(c.HeaderRecordset.get(), QStringLiteral("TemplateKey"));
                chosen = at < 0 ? 0 : ToLong(NzZero(c.HeaderRecordset->value(at)));
            }
            const std::optional<PrintTemplate> layout = templateOf(chosen);
            if (!layout) {
                // The user is told at once and the loop goes on. PageCount has not moved yet, so
                // the skipped record leaves no gap in the numbering.
                MsgBox(QStringLiteral("You should select or create template for ") + kind + QStringLiteral(" #") + name +
                           QStringLiteral(" before print or preview.Use button <Template>"),
                       Vb::OKOnly);
                continue;
            }

            // With 3 pages already rendered this record starts at page 4. The start is also kept
            // in first, because RecordFirstPage is overwritten after the rendering.
            c.RecordFirstPage = c.PageCount + 1;
            c.RecordPageNumber = 0;
            const long first = c.RecordFirstPage;
            // A label is rendered from the template's footer band alone, without RenderTemplate,
            // so its page is counted and NextTop set here first.
            if (label) {
                c.NextTop = c.TopMargin;
                ++c.PageCount;
                RenderFooterBand(c, *layout);
            } else {
                // Emptied first so that a kind without a payment summary is rendered with none in
                // the context.
                c.PaidRecordset.reset();
                if (const auto paid = PaymentSummaryQuery(kind, key))
                    c.PaidRecordset = QueryOrThrow(db, paid->sql, paid->binds);
                RenderTemplate(c, *layout);
                c.PaidRecordset.reset();
            }
            c.RecordFirstPage = c.PageCount;
            records.append({key, name, c.DocumentNumber, first, c.PageCount});
        }
    } catch (...) {
        release();
        throw;
    }
    release();
    return records;
}

QString RefusedBarcodesReport(const PreviewLists& lists, const QList<PreviewRecord>& records, const QString& kind)
{
    QStringList lines;
    for (const PreviewBarcodeItem& item : lists.BarcodeItems) {
        if (item.Page < 1)
            continue;
        const BarcodeEncoding encoding = EncodeBarcodeItem(BarcodeSpecOf(item));
        if (!encoding.refused())
            continue;
        QString label;
        // The first range that holds the page names the record: with ranges 1..2 and 3..5, a
        // barcode on page 4 belongs to the second. An item outside every range keeps an empty
        // label.
        for (const PreviewRecord& r : records)
            if (item.Page >= r.firstPage && item.Page <= r.lastPage) {
                label = r.number.isEmpty() ? r.name : r.number;
                break;
            }
        QString reason = encoding.refusal;
        // The pair is replaced before the lone return; the other way round "\r\n" would become two
        // line feeds.
        reason.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // All five values go into one arg() call, so a "%1" inside a barcode's value is printed as
        // it is and not replaced.
        lines << QStringLiteral("%1 %2, %3 \"%4\": %5").arg(kind, label, item.BarcodeType, item.Value.trimmed(), reason);
    }
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("Some barcodes cannot be printed:\n") + lines.join(QLatin1Char('\n'));
}
