/*
 * Both functions end in a frmPreviewNew that gets its inputs and then Show(); an AppError from
 * there becomes an error box and false. OpenPreviewFor first moves the request's keys and names
 * into the shared lists, which the window reads while loading.
 */
#include "openpreview.h"

#include "frmpreviewnew.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/ui/windowplacement.h"

#include <memory>

bool OpenTemplatePreview(const QString& kind, long templateKey, bool modal, QWidget* parent)
{
    auto window = std::make_unique<frmPreviewNew>(parent);
    window->pbRegim = kind;
    window->pbKey = templateKey;
    window->pbPrint = false;
    try {
        if (modal) {
            window->Show(true);
        } else {
            window->Show(false);
            // Released only once Show has returned: if it throws, the pointer still deletes the
            // window.
            window.release(); // deletes itself when closed
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
        return false;
    }
    return true;
}

OpenResult OpenPreviewFor(const OpenRequest& request)
{
    // Without keys both lists stay as they are; with keys the names are cleared too, so old names
    // never stay beside new keys.
    if (request.presets.contains(QString::fromLatin1(Preset::Keys))) {
        PrintKeys.clear();
        for (const QVariant& key : request.preset(Preset::Keys).toList())
            PrintKeys.append(long(key.toLongLong()));
        PrintNames.clear();
        for (const QVariant& name : request.preset(Preset::Names).toList())
            PrintNames.append(name.toString());
    }
    OpenTemplatePreview(request.preset(Preset::DocumentKind).toString(), request.key, true, OwnerWindow());
    return {};
}
