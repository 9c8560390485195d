#pragma once
// The editors that a lookup combo's "<Add new>" opens (the payment terms, tax code, shipping
// method and payment method editors, the item editor ProduDet and the screen-template options
// window frmScreenOptions), in the shape the combos first asked for them. A thin client of the
// openers registry (openers.h): an opener set here is the registry's opener of the matching
// kind, and an editor opened here is opened through the registry.
#include "openers.h"

#include <QString>
#include <functional>

enum class LookupEditorKind {
    PaymentTerms,  // frmPaymentTerms: text goes to Text1(0), pbNew True; saved = pbOk
    SalesTaxCode,  // frmSalesTaxCode: pbNew True; saved = pbOk
    ShipVia,       // frmShipVia: text goes to Text1, pbNew True; saved = pbOk
    PaymentMethod, // frmPaymentMethod: text goes to Text1, pbNew True; saved = pbOk
    Product,       // ProduDet: pbInvKey -1, pbNew True, pbCustomer -1, pbType; saved = pbNeedSave, name = pbInvNomer
    ScreenOptions, // frmScreenOptions: pbRegim, pbNew True, pbKey -1, at top/left when top is not 0;
                   // saved = pbNeedSave, key = pbKey, name = pbName
};

struct LookupEditorRequest {
    LookupEditorKind kind = LookupEditorKind::PaymentTerms;
    QString text;    // a name placed in the editor before it shows
    QString regim;   // the document kind (screen-template options)
    long itemType = -1; // pbType of the item editor
    int top = 0;     // twips; 0 leaves the window where it opens
    int left = 0;
};

struct LookupEditorResult {
    bool saved = false;
    long key = 0;   // the new row's key, when the editor reports one
    QString name;   // the saved row's name (the item's full name for ProduDet)
};

using LookupEditorOpener = std::function<LookupEditorResult(const LookupEditorRequest&)>;

// The registry's kind of an editor.
OpenerKind OpenerKindOf(LookupEditorKind kind);
// The registry's request for an editor: a new record, the text as Preset::Name, the document
// kind as Preset::DocumentKind, the item type (when not -1) as Preset::ItemType, top and left
// (when top is not 0) as Preset::Top and Preset::Left.
OpenRequest ToOpenRequest(const LookupEditorRequest& request);

// Registers (or with an empty function removes) the registry's opener of an editor's kind.
void SetLookupEditorOpener(LookupEditorKind kind, LookupEditorOpener opener);
// Opens the editor modally through the registry (an editor without an opener says it is not
// available yet and reports nothing saved).
LookupEditorResult OpenLookupEditor(const LookupEditorRequest& request);
