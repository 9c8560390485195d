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
// "WxH" in this variable gives the offscreen screen of that size instead, for a test that runs
// itself again on another screen (RerunOnScreen).
inline constexpr const char* OtherScreenVariable = "STOCKLANE_TEST_SCREEN";
// The size "WxH" stands for; invalid for any other text.
QSize ScreenSizeOf(const QByteArray& text);
// The platform name that gives the offscreen platform that screen, its settings written into
// folder: "offscreen" when none was asked for.
QByteArray OffscreenPlatform(const QString& folder);

// Whether this process runs on the offscreen screen of size asked through OtherScreenVariable.
bool OnOtherScreen(QSize size);

// The outcome of a test run again in a child process.
struct RerunOutcome {
    bool passed = false;
    QString output; // what the child printed, its failures among it
};
// Runs the current test again in a child process of this test program, on an offscreen screen
// of size (and the per-user store, program folder and database a child run makes anew): for a
// test that holds the windows to a smaller screen than its program's. Waits for it without a
// time limit of its own (the test's limit holds).
RerunOutcome RerunOnScreen(QSize size);
