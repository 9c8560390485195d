#pragma once
// Where the main window goes when its stored placement is restored. The placement is that of
// the window's inner area (without the frame the window manager adds), saved and restored
// alike, so that restarts leave the window where the user put it.
#include <QList>
#include <QRect>

// The inner area for a stored one, given the available areas of the screens (the primary
// first) and the height of a title bar: the stored area when its title bar lies wholly on a
// screen, at least a hand's width of it; else the area moved (and shrunk when larger) onto the
// primary screen, with its title bar below the screen's top. No screens: the stored area.
QRect PlaceOnScreens(const QRect& stored, const QList<QRect>& screens, int titleHeight);
