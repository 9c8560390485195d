/*
 * Picks the catalogue kind, regim, settings section and help context for a designer kind, and
 * finds the template file a section last kept. Kinds compare case-sensitively, and one that
 * matches no label goes the document way with itself as section.
 */
#include "designeropening.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/programfolder.h"

DesignerOpening DesignerOpeningFor(const QString& kind)
{
    DesignerOpening o;
    if (kind == QLatin1String("Product")) {
        o = {kind, kind, kind, 1024};
    } else if (kind == QLatin1String("Customer") || kind == QLatin1String("CustomerLabel")) {
        o = {QStringLiteral("Customer"), QStringLiteral("CustomerLabel"), QStringLiteral("CustomerLabel"), 1024};
    } else if (kind == QLatin1String("Vendor") || kind == QLatin1String("VendorLabel")) {
        o = {QStringLiteral("Vendor"), QStringLiteral("VendorLabel"), QStringLiteral("VendorLabel"), 1024};
    } else {
        // The sales-order window and the work-order window (which edits transfers too).
        const bool orders = kind == QLatin1String("Order") || kind == QLatin1String("Orderm") ||
                            kind == QLatin1String("WorkOrder") || kind == QLatin1String("Transfer");
        // So "Transfer" gives 1016, while "Invoice" and any kind not matched above give 1019.
        o = {kind, QString(), kind, orders ? 1016 : 1019};
    }
    return o;
}

QString StoredTemplateFile(const QString& section)
{
    // With no stored value, section "VendorLabel" proposes VendorLabel.dtm in the program folder.
    return ReadIniString(MainIniPath(), section, QStringLiteral("Template"), ProgramPath(section + QStringLiteral(".dtm")));
}
