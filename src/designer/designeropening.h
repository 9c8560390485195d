#pragma once
// What an opener of the template designer sets, by the kind it designs a template for: the
// kind of the field catalogue, the designer's pbRegim (label kinds; empty for documents), its
// settings section (mbCurrent_Form) and the help context.
#include <QString>

struct DesignerOpening {
    QString catalogKind; // for FillFieldCatalog
    QString regim;       // "Product", "CustomerLabel", "VendorLabel"; empty for documents
    QString section;     // the section of the main settings file that keeps the last ".dtm" file
    int helpContext = 0; // 1016 sales orders, work orders and transfers; 1019 other documents; 1024 labels
};

// kind: a document kind ("Invoice", "Order", "WorkOrder", ...; "m" appended in manufacture
// mode), "Product" for item labels, "Customer" or "Vendor" (or their label kinds) for address
// labels.
DesignerOpening DesignerOpeningFor(const QString& kind);

// The ".dtm" file an opener proposes: key "Template" of the section in the main settings file,
// else "<program folder>/<section>.dtm".
QString StoredTemplateFile(const QString& section);
