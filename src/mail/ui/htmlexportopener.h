#pragma once
// The registry's opener of OpenerKind::HtmlExport: renders the records of Preset::DocumentKind
// (Preset::Keys; the period Preset::DateFrom, Preset::DateTo for statements; key the screen
// template of a sales document, below 1 for none) as one HTML page and writes it to
// Preset::ExportPath, or, without a path, to a new private mail file whose path it answers as
// the name. Answers saved when a file was written; a page with no content writes nothing.
// Throws AppError (the caller shows it) when rendering or writing fails.
#include "core/ui/openers.h"

OpenResult ExportHtmlFor(const OpenRequest& request);
