#pragma once
// The program's command-line options: the way in to the two server commands that the File menu
// keeps present but hidden ("Open SQL" and "New MS S&QL database "), and --help. Reads the
// arguments only, before any application object exists (--help needs no display); running a
// command is the program entry's (src/app). Qt's own options (-platform, -style ...) are taken
// and left to QApplication, which reads them afterwards.
#include <QString>
#include <QStringList>

// The options as the user types them.
inline const QString OpenServerOption = QStringLiteral("--open-server");
inline const QString NewServerDatabaseOption = QStringLiteral("--new-server-database");

// What the program runs before its main window.
enum class StartCommand { None, OpenServer, NewServerDatabase };

struct ProgramOptions {
    StartCommand command = StartCommand::None;
    bool help = false; // --help or -h: print helpText() and end
    // Why the arguments were refused (an unknown option, a stray argument, two commands):
    // one line that names the offending argument. Empty when they were taken.
    QString error;
};

// Reads arguments (the program's name first, as main() gets them).
ProgramOptions ParseProgramOptions(const QStringList& arguments);
// The usage and the list of options, as --help prints it.
QString ProgramOptionsHelp();
