#pragma once
// The field catalogue of the template designer: which data fields each band of a template kind
// offers, under which caption, with which field code, format and alignment. FillFieldCatalog
// copies a kind's catalogue into eight shared lists just before the designer opens; the
// designer only reads them.
//
// Each list has 51 entries numbered 0 to 50. Entry 0 is never used; a band's fields take
// entries 1, 2, ... without gaps and every entry after the last is empty, so that a drop-down
// position equals the entry number. Captions are kept exactly as users know them (misspellings,
// trailing blanks and duplicate entries included).
// Does not: check that a record of the kind has the column a code names (such a field prints
// empty).
#include "printing/render/printtemplate.h"

#include <QString>
#include <array>

inline constexpr int FieldCatalogSize = 51;

// Columns 0 to 2 of a definition entry.
struct FieldDef {
    QString code;      // a source letter and a column name: "aInvNomer"
    QString format;    // "", "DecimalPrice", "DecimalExt", "Long Date" or "Short Date"
    QString alignment; // "" (left) or "1" (right)

    bool operator==(const FieldDef&) const = default;
};

using FieldCaptionList = std::array<QString, FieldCatalogSize>;
using FieldDefList = std::array<FieldDef, FieldCatalogSize>;

// Head band ("picHead"), item head band, item band and footer band, in this order.
extern FieldCaptionList FieldCaptions1, FieldCaptions2, FieldCaptions3, FieldCaptions4;
extern FieldDefList FieldDefs1, FieldDefs2, FieldDefs3, FieldDefs4;

// The lists of a band.
const FieldCaptionList& FieldCaptions(TemplateBand band);
const FieldDefList& FieldDefs(TemplateBand band);
// The number of the band's last entry (0 when the band offers no field).
int FieldCatalogCount(TemplateBand band);

// Fills the eight lists with the catalogue of a kind, matched exactly: "Order", "Invoice",
// "Estimate", "SaleReceipt" (one catalogue), "Invoicem" (an invoice in manufacture mode),
// "WorkOrder", "Transfer", "POrder", "Receiver", "Payment", "PaymentVen", "Product",
// "Customer" or "CustomerLabel", "Vendor" or "VendorLabel". Any other kind leaves all lists
// empty. Nothing of an earlier call remains.
void FillFieldCatalog(const QString& kind);
