/*
 * Keeps one creator function per pane class in a single map and looks it up through the tab's
 * TabInfoFor row when a pane is wanted.
 */
#include "panefactory.h"

#include "placeholderpane.h"

#include <QMap>

namespace {
QMap<PaneClass, PaneFactory>& factories()
{
    static QMap<PaneClass, PaneFactory> map;
    return map;
}
} // namespace

void SetPaneFactory(PaneClass cls, PaneFactory factory)
{
    if (factory)
        factories().insert(cls, std::move(factory));
    else
        factories().remove(cls);
}

TabPane* CreatePaneForTab(long tab)
{
    const TabInfo info = TabInfoFor(tab);
    if (info.paneClass == PaneClass::None || info.paneClass == PaneClass::Dashboard)
        return nullptr;
    const auto it = factories().constFind(info.paneClass);
    // The end check comes first because a missing entry must not be dereferenced.
    if (it != factories().constEnd() && *it)
        return (*it)(tab);
    return new PlaceholderPane(info.statusText);
}
