/*
 * Keeps one opener per editor kind in a process-wide table and forwards each request to it.
 */
#include "lookupeditors.h"

#include <QHash>

namespace {
QHash<int, LookupEditorOpener>& openers()
{
    // Built on first use, so registering works even during static initialisation.
    static QHash<int, LookupEditorOpener> o;
    return o;
}
} // namespace

void SetLookupEditorOpener(LookupEditorKind kind, LookupEditorOpener opener)
{
    if (opener)
        openers().insert(int(kind), std::move(opener));
    else
        openers().remove(int(kind));
}

LookupEditorResult OpenLookupEditor(const LookupEditorRequest& request)
{
    const auto it = openers().constFind(int(request.kind));
    if (it == openers().constEnd())
        return {};
    return (*it)(request);
}
