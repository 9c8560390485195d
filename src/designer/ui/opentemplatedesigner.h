#pragma once
// Opens the template designer for one template: fills the field catalogue of the kind, sets
// every member an opening sets (pbKey, pbRegim, mbCurrent_Form, pbProductCode, the help
// context, and iFile when asked), shows a new designer window modally and returns once it has
// closed. Windows reach it through the openers registry (OpenerKind::TemplateDesigner).
//
// The request: key = the template's PKey (pbKey); isNew = pbNew; presets
//   Preset::DocumentKind  the kind: a document kind ("Invoice", "Order", "WorkOrder", ...),
//                         "Product" for item labels, "Customer" or "Vendor" for address labels;
//   Preset::Manufacture   true for a document in manufacture mode ("m" appended to the kind);
//   Preset::ProductCode   the item's code, sample value of new barcodes (item labels);
//   Preset::StoredTemplateFile  true to propose the kind's last ".dtm" file (key "Template" of
//                         its settings section, else "<kind>.dtm" in the program folder); absent,
//                         the Open dialog proposes the file of the previous opening;
//   "iFile"               without StoredTemplateFile: the file the Open dialog proposes;
//   Preset::Caption       the designer's caption until a template is loaded;
//   "pbInvDescription", "pbSalesPrice"  kept for the window, which does not use them.
// The result: key = pbKey (the new row's key after a Save of a new template), saved = a Save
// stored the row.
#include "core/ui/openers.h"

OpenResult OpenTemplateDesigner(const OpenRequest& request);
