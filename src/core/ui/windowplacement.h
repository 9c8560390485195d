#pragma once
// Where a window goes: its stored placement in the per-user settings, brought onto the screen,
// and where a window goes that speaks for another (a message box).
//
// A placement is that of the window's inner area (without the frame the window manager adds),
// in twips, saved and restored alike: a window comes back where it was closed, whatever its
// frame, even when its size changes right after it shows. A window closed maximised comes back
// maximised, over its normal placement; a minimised one keeps the placement stored before.
//
// Not done: the frame of a window not yet shown is not known; it is taken from a window that
// shows (the main window), else from the style's title bar.
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

// The inner area for a stored one, given the frame around it and the available areas of the
// screens (the primary first). The window's screen is the one holding most of it (else the
// primary); the window is no larger than that screen less the frame. The stored area stays
// when its size does and all of its title bar (the frame's top band) lies on the screens;
// otherwise it moves onto its screen, all of its title bar inside (all of it, when it had to
// shrink). No screens: the stored area.
QRect PlaceOnScreens(const QRect& stored, const QMargins& frame, const QList<QRect>& screens);

// The inner area for window's own (shown) placed so that all of its frame lies on its screen,
// no larger than that screen: where a window the program grows goes.
QRect WhollyOnScreen(const QWidget* window, const QRect& inner);

// The largest inner size window may take: its screen's available area less its frame (as the
// platform reports it, else as estimated); invalid where there is no screen.
QSize RoomOnScreen(const QWidget* window);

// The frame around window's inner area as the platform reports it now (none before it is framed).
QMargins FrameMargins(const QWidget* window);
// The window's frame on the screen: its inner area with the frame around it.
QRect OuterFrame(const QWidget* window);
// The frame the window manager gives a window: that of a top-level window on screen (the main
// window first; none on a platform without frames), else a title bar of the style's height.
QMargins EstimatedFrame();
// The available areas of the screens, the primary first.
QList<QRect> AvailableScreenAreas();

// The per-user settings keys of one window's placement: name followed by "Left" and "Top"
// (unless position is false), the width and height keys (none when empty: the size is the
// window's own), and "WindowState" ("2" maximised, "0" not) where the size is kept.
struct PlacementKeys {
    QString name;
    QString width = QStringLiteral("Width");
    QString height = QStringLiteral("Height");
    bool position = true;
};

// Places window (not yet shown) from its stored placement, fallback (inner area in twips)
// standing for each value missing or not a number; brought onto the screens. A stored size is
// the window's: the fitting of texts does not grow it again (core/ui/wholetexts.h). A window
// stored maximised is set to open maximised.
void RestoreWindowPlacement(QWidget* window, const PlacementKeys& keys, const QRectF& fallback);
// Stores window's placement; nothing while it is minimised. A maximised window stores its
// normal placement and the state. A stored value that still gives the same pixels is kept, so
// that the twips do not drift.
void SaveWindowPlacement(const QWidget* window, const PlacementKeys& keys);

// The window a new message box speaks for: the modal window in front, else the active window,
// else the main window; null when there is none.
QWidget* OwnerWindow();
// Moves window (sized, not yet shown) so that its frame is centred on owner's frame, brought
// onto the screens; without owner, centred on the primary screen.
void CentreOnWindow(QWidget* window, const QWidget* owner);
