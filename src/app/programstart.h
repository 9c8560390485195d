#pragma once
// What `stocklane [option]` does before its event loop: the options read (core/programoptions.h)
// and, before any application object exists, a wrong one or --help told on the terminal; then
// the wiring; a server option's command run before the main window, which then opens on that
// database; then Main.
#include "core/programoptions.h"

#include <QStringList>

// The arguments as main() gets them, the program's name first.
QStringList ProgramArguments(int argc, char** argv);

// Answers --help and wrong options on the terminal: the exit code when the program ends here
// (0 after --help, 2 wrong options), else -1. Needs no application object and no display.
int AnswerOnTerminal(const ProgramOptions& options);

// The rest of the start, with a QApplication and the presenter in place: the exit code when
// the program ends before its event loop (1 when the login window of a server option was
// cancelled or its command could not finish), or -1 when the main window is up and the event
// loop is to run. Nothing is written before a server option's command succeeded.
int StartProgram(const ProgramOptions& options);
// Both steps, for arguments as QApplication::arguments() gives them.
int StartProgram(const QStringList& arguments);
