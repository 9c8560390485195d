#pragma once
// Which class of pane ChangeTab creates for a tab. A pane class that no one has installed yet
// gets the placeholder pane. The issue that builds a pane installs its factory at start-up;
// tests install recording panes.
#include "tabtable.h"

#include <functional>

class TabPane;

// Creates a new, not yet loaded pane for the tab (the tab lets one factory serve several kinds).
using PaneFactory = std::function<TabPane*(long tab)>;

// Installs the factory of a pane class; an empty function puts the placeholder back.
void SetPaneFactory(PaneClass cls, PaneFactory factory);
// A new pane for the tab: the installed one, else the placeholder. Null for tabs that host no
// pane (tab 14 and numbers not in the table, the dashboard).
TabPane* CreatePaneForTab(long tab);
