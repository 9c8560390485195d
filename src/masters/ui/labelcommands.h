#pragma once
// The label commands of the item editor and of the customer and vendor editor: one record's
// label through the template preview, and the label designer, both through the openers
// registry. A failure throws AppError.
#include <QString>
#include <QVariantMap>

// Labels of kind for the record key (named name in messages), on the template templateKey
// (below 1: the record's own, else the kind's first). Leaves the record in PrintKeys and
// PrintNames.
void PreviewRecordLabel(const QString& kind, long templateKey, long key, const QString& name);

// The designer on the label template templateKey of kind for the record key (left in
// PrintKeys), with the opener's further presets. Returns the template key the designer reports
// (the new row's after a Save of a new template).
long DesignRecordLabel(const QString& kind, long templateKey, long key, const QVariantMap& presets = {});
