#pragma once
// The one registry through which a window opens a window of a library above its own: it asks
// by kind (the item editor from a combo's "<Add new>", a document editor from a list, the
// template designer from a Template button), and the library that owns the window has an
// opener registered for the kind. Only src/app/main.cpp registers openers (tests register
// their own).
//
// An opener makes the window (or takes the shared one), sets its members from the request,
// shows it modally and reads back what was saved. A kind without an opener answers through
// the presenter with "<window> is not available yet." and reports nothing saved.
//
// To add a kind: an enumerator below, its window's name in openers.cpp, and the opener in
// src/app/main.cpp. Not handled here: modeless windows, and windows of the caller's own
// library or of one below it (it opens those directly).
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

enum class OpenerKind {
    // Master records and lookup lists.
    Item,          // ProduDet, the item editor
    Customer,      // the customer editor
    Vendor,        // the vendor editor
    Location,      // frmWarehouse, the location editor
    Company,       // the company record window
    PaymentTerms,  // frmPaymentTerms
    TaxCode,       // frmSalesTaxCode
    ShipMethod,    // frmShipVia
    PaymentMethod, // frmPaymentMethod
    ScreenOptions, // frmScreenOptions, the screen-template options of a document kind
    Comments,      // frmComments, the standard comments
    JobType,       // frmJobType
    VendorType,    // frmVendorType
    CustomerType,  // frmCustomerType
    BalanceBox,    // CustomData: key the party or item, Preset::DocumentKind its mode; presets
                   // named after its labels (lblBalance, lBalance, ...) set their texts
    // Document editors, one kind per document kind.
    Invoice,
    SaleReceipt,
    SalesOrder,
    Estimate,
    Receiver,
    WorkOrder,
    Transfer,
    // Print templates and print options.
    TemplateDesigner,      // frmNewProperties
    PrintOptions,          // frmProperties, the print options of a document kind
    StatementPrintOptions, // frmPropStatement
    PaymentPrintOptions,   // frmPropPay
    // frmPreviewNew, modally: documents or labels of kind Preset::DocumentKind, the records
    // Preset::Keys (names Preset::Names, for messages), key the template chosen (below 1: each
    // record's own, else the kind's first). Without Preset::Keys it takes PrintKeys and
    // PrintNames as the caller filled them. Nothing saved.
    Preview,
    // frmPreview, the fixed-layout preview, modeless: statements of kind Preset::DocumentKind
    // ("Customer", "Vendor") for the records Preset::Keys (names Preset::Names; also left in
    // PrintKeys and PrintNames), period Preset::DateFrom, Preset::DateTo as QDate (null: open
    // at that end). Nothing saved.
    FixedPreview,
    // A stored sales document printed (Preset::Print true) or previewed by its editor loaded
    // unseen: kind Preset::DocumentKind ("Invoice", "Order"), key its InvKey. Nothing saved.
    SalesDocumentOutput,
    // The same for a stored receipt of goods: key its ReceiverKey, Preset::Print.
    ReceiptOutput,
    // frmImport, modally, with its members from the presets pbRegim (Preset::DocumentKind),
    // pbUpdXls, pbSQLstring, pbSQLseek, pbKeyField, pbFileName (Preset::Import...) and the
    // window's caption (Preset::Caption; absent: its own). Nothing saved.
    Import,
    // Mail.
    MailWindow, // SMTPmail through OpenMailWindow: presets MailTo, MailText, Subject, Attachment
    // EmailDocument: the records of kind Preset::DocumentKind rendered as HTML, written to a file
    // and mailed to the customer or vendor of key (the first record). Presets Preset::Keys
    // (QVariantList of the record keys), Preset::Names (QStringList, their numbers), and the
    // period Preset::DateFrom, Preset::DateTo as QDate (null for documents). The caller has also
    // left the keys and names in PrintKeys and PrintNames. Nothing saved.
    EmailDocument,
    // HtmlExport: the records of kind Preset::DocumentKind rendered as one HTML page and written
    // to the file Preset::ExportPath (replacing it). Presets Preset::Keys (QVariantList of the
    // record keys) and the period Preset::DateFrom, Preset::DateTo as QDate (null for documents);
    // key the template chosen (below 1: none). Answers saved when the file was written; nothing
    // written for a page with no content; a failure throws AppError.
    HtmlExport,
};

// Names of the presets of a request: the members (or the name box) the opener sets before it
// shows the window. A window reads those it has and ignores the others.
namespace Preset {
inline const char* const Name = "Text1";                // a name typed by the user, for the name box
inline const char* const DocumentKind = "pbRegim";      // "Invoice", "Order", "Receiver", ...
inline const char* const ItemType = "pbType";           // an item type number
inline const char* const Party = "pbCustomer";          // a customer or vendor key
inline const char* const Number = "pbInvNomer";         // a document number or item name
inline const char* const Manufacture = "pbManufacture"; // a work order building an assembly
inline const char* const DateFrom = "pbDateFrom";       // the first and last day of a period
inline const char* const DateTo = "pbDateTo";
inline const char* const ItemName = "ProductName";          // the item editor's boxes: the item's
inline const char* const ItemDescription = "InvDescription"; // name, its invoice description and
inline const char* const ItemCost = "YourCost";              // its cost
inline const char* const Top = "Top";                   // where the window opens, in twips;
inline const char* const Left = "Left";                 // absent or 0 leaves it where it opens
inline const char* const MailTo = "Tobox";              // the mail window's recipients, its text,
inline const char* const MailText = "Mailtxt";          // subject and attached file
inline const char* const Subject = "Subjekt";
inline const char* const Attachment = "pbAttach";
inline const char* const ProductCode = "pbProductCode";              // the template designer: an item's code,
inline const char* const StoredTemplateFile = "StoredTemplateFile"; // and true to propose the kind's last file
inline const char* const Keys = "PrintKeys";                        // the preview: record keys (a list of numbers)
inline const char* const Names = "PrintNames";                      // and their numbers or names (texts)
inline const char* const ExportPath = "pbExportPath";                // the file an export writes
inline const char* const Print = "pbPrint";                          // print at once instead of previewing
inline const char* const ImportMode = "pbUpdXls";                   // the import window's members
inline const char* const ImportQuery = "pbSQLstring";
inline const char* const ImportSeek = "pbSQLseek";
inline const char* const ImportKeyField = "pbKeyField";
inline const char* const ImportFile = "pbFileName";
inline const char* const Caption = "Caption";                       // a window's caption
} // namespace Preset

struct OpenRequest {
    OpenerKind kind = OpenerKind::Item;
    long key = -1;       // the record to open (pbInvKey, pbKey); -1 for none
    bool isNew = false;  // pbNew: a new record
    QVariantMap presets; // by the names of namespace Preset (or a window's own member names)

    QVariant preset(const char* name, const QVariant& fallback = QVariant()) const
    {
        return presets.value(QString::fromLatin1(name), fallback);
    }
};

struct OpenResult {
    bool saved = false; // the window saved something (pbNeedSave, pbOk)
    long key = 0;       // the saved record's key when the window reports one, else 0
    QString name;       // the saved record's number or name (pbInvNomer, pbName, pbText, pbTerm)
};

using Opener = std::function<OpenResult(const OpenRequest&)>;

// Registers the opener of a kind, replacing the one before; an empty function removes it.
void SetOpener(OpenerKind kind, Opener opener);
bool HasOpener(OpenerKind kind);
// Opens the window of the request's kind and returns what it saved. Without an opener it shows
// "<window> is not available yet." and returns nothing saved.
OpenResult OpenWindow(const OpenRequest& request);
// The name of the window of a kind in that message ("The item window", ...).
QString OpenerWindowName(OpenerKind kind);
