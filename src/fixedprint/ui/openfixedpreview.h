#pragma once
// The fixed-layout preview's opener in the registry (OpenerKind::FixedPreview), through which
// the list panes reach the statements.
#include "core/ui/openers.h"

// Presets Preset::DocumentKind ("Customer", "Vendor"), Preset::Keys and Preset::Names (which
// replace PrintKeys and PrintNames), Preset::DateFrom and Preset::DateTo as QDate (null: open at
// that end, from 1900 or up to today); modeless. A load that fails shows its error text and
// opens no window. Nothing saved.
OpenResult OpenFixedPreviewFor(const OpenRequest& request);
