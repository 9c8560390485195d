/*
 * Translates between the lookup combos' editor requests and the openers registry in both
 * directions, keeping no state of its own. OpenLookupEditor turns a request into an OpenRequest,
 * has OpenWindow run it and copies the result back. An opener set here is wrapped, so that the
 * registry's request becomes a LookupEditorRequest again before the opener sees it. The two kind
 * switches must stay inverse to each other, or an opener is told another kind than the one it was
 * set for.
 */
#include "lookupeditors.h"

namespace {

LookupEditorKind lookupKindOf(OpenerKind kind)
{
    switch (kind) {
    case OpenerKind::TaxCode: return LookupEditorKind::SalesTaxCode;
    case OpenerKind::ShipMethod: return LookupEditorKind::ShipVia;
    case OpenerKind::PaymentMethod: return LookupEditorKind::PaymentMethod;
    case OpenerKind::Item: return LookupEditorKind::Product;
    case OpenerKind::ScreenOptions: return LookupEditorKind::ScreenOptions;
    // PaymentTerms has no case of its own: it and the registry kinds without a lookup editor end
    // here.
    default: return LookupEditorKind::PaymentTerms;
    }
}

LookupEditorRequest fromOpenRequest(const OpenRequest& r)
{
    LookupEditorRequest e;
    e.kind = lookupKindOf(r.kind);
    e.text = r.preset(Preset::Name).toString();
    e.regim = r.preset(Preset::DocumentKind).toString();
    // An absent preset reads as -1, the very value ToOpenRequest leaves out, so the round trip
    // keeps it.
    e.itemType = r.preset(Preset::ItemType, -1).toInt();
    e.top = r.preset(Preset::Top, 0).toInt();
    e.left = r.preset(Preset::Left, 0).toInt();
    return e;
}

} // namespace

OpenerKind OpenerKindOf(LookupEditorKind kind)
{
    switch (kind) {
    case LookupEditorKind::PaymentTerms: return OpenerKind::PaymentTerms;
    case LookupEditorKind::SalesTaxCode: return OpenerKind::TaxCode;
    case LookupEditorKind::ShipVia: return OpenerKind::ShipMethod;
    case LookupEditorKind::PaymentMethod: return OpenerKind::PaymentMethod;
    case LookupEditorKind::Product: return OpenerKind::Item;
    case LookupEditorKind::ScreenOptions: return OpenerKind::ScreenOptions;
    }
    return OpenerKind::PaymentTerms;
}

OpenRequest ToOpenRequest(const LookupEditorRequest& request)
{
    OpenRequest r;
    r.kind = OpenerKindOf(request.kind);
    r.key = -1;
    r.isNew = true;
    if (!request.text.isEmpty())
        r.presets.insert(Preset::Name, request.text);
    if (!request.regim.isEmpty())
        r.presets.insert(Preset::DocumentKind, request.regim);
    if (request.itemType != -1)
        r.presets.insert(Preset::ItemType, qlonglong(request.itemType));
    // Top decides for both: with top 0 and left 300 neither is sent, and the opener reads 0 and 0.
    if (request.top != 0) {
        r.presets.insert(Preset::Top, request.top);
        r.presets.insert(Preset::Left, request.left);
    }
    return r;
}

void SetLookupEditorOpener(LookupEditorKind kind, LookupEditorOpener opener)
{
    // An empty function must reach the registry as empty; wrapped in the lambda below it would
    // count as an opener and throw when called.
    if (!opener) {
        SetOpener(OpenerKindOf(kind), {});
        return;
    }
    SetOpener(OpenerKindOf(kind), [opener = std::move(opener)](const OpenRequest& r) {
        const LookupEditorResult e = opener(fromOpenRequest(r));
        return OpenResult{e.saved, e.key, e.name};
    });
}

LookupEditorResult OpenLookupEditor(const LookupEditorRequest& request)
{
    const OpenResult r = OpenWindow(ToOpenRequest(request));
    return {r.saved, r.key, r.name};
}
