/*
 * Turns a request into a filled designer window, runs it modally and reads the outcome back from
 * it. DesignerOpeningFor derives the catalogue, section and help context from the kind.
 */
#include "opentemplatedesigner.h"

#include "designer/designeropening.h"
#include "designer/fieldcatalog.h"
#include "frmnewproperties.h"
#include "core/ui/windowplacement.h"


OpenResult OpenTemplateDesigner(const OpenRequest& request)
{
    QString kind = request.preset(Preset::DocumentKind).toString();
    // The suffix must be on before the lookup: "Order" in manufacture mode is looked up as
    // "Orderm".
    if (request.preset(Preset::Manufacture).toBool())
        kind += QLatin1Char('m');
    const DesignerOpening opening = DesignerOpeningFor(kind);
    FillFieldCatalog(opening.catalogKind);

    frmNewProperties w(OwnerWindow());
    w.pbKey = request.key;
    w.pbNew = request.isNew;
    w.pbRegim = opening.regim;
    w.mbCurrent_Form = opening.section;
    w.pbProductCode = request.preset(Preset::ProductCode).toString();
    w.pbInvDescription = request.preset("pbInvDescription").toString();
    w.pbSalesPrice = request.preset("pbSalesPrice").toString();
    // iFile is static, so with neither preset it keeps the previous opening's value; with both,
    // the stored file wins.
    if (request.preset(Preset::StoredTemplateFile).toBool())
        frmNewProperties::iFile = StoredTemplateFile(opening.section);
    else if (request.presets.contains(QStringLiteral("iFile")))
        frmNewProperties::iFile = request.preset("iFile").toString();
    w.HelpContextID = opening.helpContext;
    if (request.presets.contains(QString::fromLatin1(Preset::Caption)))
        w.setWindowTitle(request.preset(Preset::Caption).toString());
    w.exec();

    OpenResult result;
    result.saved = w.rowSaved();
    result.key = w.rowKey();
    return result;
}
