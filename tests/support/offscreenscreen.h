#pragma once
// The screen a test program's windows stand on where there is no display: the offscreen
// platform's own is an 800x800 square. A program whose tests hold windows to a desktop's screen
// asks for one of that size, from a static initialiser (before the test main makes the
// application); under a real display the display's screens stay.
#include <QByteArray>
#include <QSize>
#include <QString>

// Asks for an offscreen screen of size (logical pixels at 96 dpi); true, so that a constant can
// be initialised by it before main runs.
bool UseOffscreenScreen(QSize size);
// The platform name that gives the offscreen platform that screen, its settings written into
// folder: "offscreen" when none was asked for.
QByteArray OffscreenPlatform(const QString& folder);
