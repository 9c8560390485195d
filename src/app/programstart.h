#pragma once
// What `stocklane [option]` does before its event loop: the options read (core/programoptions.h);
// a wrong one, or --help, told on the terminal; the wiring; a server option's command run before
// the main window, which then opens on that database; then Main. Needs a QApplication and the
// presenter in place.
#include <QStringList>

// The program's exit code when it ends here (2 wrong options, 0 after --help, 1 when the login
// window of a server option was cancelled), or -1 when the main window is up and the event loop
// is to run. Nothing is written before a server option's command succeeded.
int StartProgram(const QStringList& arguments);
