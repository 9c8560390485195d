/*
 * Takes the command line up to a shown main window: options come from the arguments, wrong ones or
 * a help request end on the terminal, and the wiring goes in before a server command or Main uses
 * it. Exit codes are 0 or more and -1 means go on, hence the callers' rc >= 0.
 */
#include "app/programstart.h"

#include "app/wiring.h"
#include "core/ui/startup.h"
#include "database/ui/dbselect.h"
#include "database/ui/newdatabasecommands.h"

#include <cstdio>

QStringList ProgramArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int AnswerOnTerminal(const ProgramOptions& options)
{
    // Tested before help, so a wrong option given along with --help still ends with 2.
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "stocklane: %s\nstocklane --help lists the options.\n", qPrintable(options.error));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(ProgramOptionsHelp()), stdout);
        return 0;
    }
    return -1;
}

int StartProgram(const ProgramOptions& options)
{
    // For the overload that takes a list this is the first check; it must come before
    // InstallProgram, which writes files.
    if (const int rc = AnswerOnTerminal(options); rc >= 0)
        return rc;
    InstallProgram();
    PrepareWindows();
    // The hidden menu commands, up to the switch: the main window's start connects.
    switch (options.command) {
    case StartCommand::None: break;
    case StartCommand::OpenServer:
        if (!ChooseServerDatabase())
            return 1;
        break;
    case StartCommand::NewServerDatabase:
        if (!MakeServerDatabase())
            return 1;
        break;
    }
    Main();
    return -1;
}

int StartProgram(const QStringList& arguments) { return StartProgram(ParseProgramOptions(arguments)); }
