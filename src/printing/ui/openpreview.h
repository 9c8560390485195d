#pragma once
// Opening the template preview as its openers do, and its opener in the registry
// (OpenerKind::Preview), through which windows of lower libraries and the editors reach it.
#include "core/ui/openers.h"

#include <QString>

class QWidget;

// Opens a preview of kind for the records of PrintKeys (names in PrintNames) with the chosen
// template (below 1: none): modally, returning when it has closed, or modeless. A load that fails
// shows its error text in the error box and shows no window; false then.
bool OpenTemplatePreview(const QString& kind, long templateKey, bool modal, QWidget* parent = nullptr);

// The registry's opener: key the template, presets Preset::DocumentKind, Preset::Keys and
// Preset::Names (which then replace PrintKeys and PrintNames); modal. Nothing saved.
OpenResult OpenPreviewFor(const OpenRequest& request);
