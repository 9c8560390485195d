/*
 * Leaves the record in the shared print lists and passes its label to the openers registry as an
 * open request, for preview or for design.
 */
#include "labelcommands.h"

#include "core/appstate.h"
#include "core/ui/openers.h"

void PreviewRecordLabel(const QString& kind, long templateKey, long key, const QString& name)
{
    PrintKeys = {key};
    PrintNames = {name};
    OpenRequest r;
    r.kind = OpenerKind::Preview;
    r.key = templateKey;
    r.presets.insert(Preset::DocumentKind, kind);
    r.presets.insert(Preset::Keys, QVariantList{qlonglong(key)});
    r.presets.insert(Preset::Names, QVariantList{name});
    OpenWindow(r);
}

long DesignRecordLabel(const QString& kind, long templateKey, long key, const QVariantMap& presets)
{
    PrintKeys = {key};
    OpenRequest r;
    r.kind = OpenerKind::TemplateDesigner;
    r.key = templateKey;
    r.presets = presets;
    // Inserted after the opener's presets are copied, so kind wins over a DocumentKind among them.
    r.presets.insert(Preset::DocumentKind, kind);
    return OpenWindow(r).key;
}
