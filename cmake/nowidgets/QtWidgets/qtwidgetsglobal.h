// Every Qt Widgets header starts by including this one. Plain libraries find this copy first
// (cmake/StocklaneLibrary.cmake), so a widget reached from one of them stops the build here.
#error "A plain library does not use Qt Widgets: the window belongs in a ui/ library."
