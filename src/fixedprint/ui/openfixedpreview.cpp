/*
 * Turns an open request into a modeless preview window: it fills the global key and name lists,
 * sets kind and period on a new window, and then shows it. The lists and members must be set
 * before Show, because Show loads the records. The result is empty whether or not a window opened.
 */
#include "openfixedpreview.h"

#include "frmpreview.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/ui/windowplacement.h"

#include <memory>

OpenResult OpenFixedPreviewFor(const OpenRequest& request)
{
    // Without a key list in the request, PrintKeys and PrintNames keep what they held.
    if (request.presets.contains(QString::fromLatin1(Preset::Keys))) {
        PrintKeys.clear();
        for (const QVariant& key : request.preset(Preset::Keys).toList())
            PrintKeys.append(long(key.toLongLong()));
        PrintNames.clear();
        for (const QVariant& name : request.preset(Preset::Names).toList())
            PrintNames.append(name.toString());
    }
    auto window = std::make_unique<frmPreview>(OwnerWindow());
    window->pbRegim = request.preset(Preset::DocumentKind).toString();
    // A list's filter may leave either end of the period open: from the first records, up to
    // today.
    const QDate from = request.preset(Preset::DateFrom).toDate();
    const QDate to = request.preset(Preset::DateTo).toDate();
    // Neither end may stay null, since the preview refuses a period without dates.
    window->pbDateFrom = from.isValid() ? from : QDate(1900, 1, 1);
    window->pbDateTo = to.isValid() ? to : QDate::currentDate();
    try {
        window->Show(false);
        // The window now owns itself; keeping it in the pointer would delete it twice. If Show
        // throws, release is not reached and the pointer deletes the window on return.
        window.release(); // deletes itself when closed
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
    return {};
}
