#pragma once
// How the lookup combos reach the editors that "<Add new>" opens: the payment terms, tax code,
// shipping method and payment method editors, the item editor (ProduDet) and the screen-template
// options window (frmScreenOptions). The windows live in later subsystems; each registers an
// opener that makes a new window, sets its members from the request, shows it modally and
// reads back its saved flag and key. Until an opener is registered the editor acts as
// cancelled.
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

// Registers (or with an empty function removes) the opener of an editor.
void SetLookupEditorOpener(LookupEditorKind kind, LookupEditorOpener opener);
// Opens the editor modally; a cancelled result when no opener is registered.
LookupEditorResult OpenLookupEditor(const LookupEditorRequest& request);
