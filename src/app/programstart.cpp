#include "app/programstart.h"

#include "app/wiring.h"
#include "core/programoptions.h"
#include "core/ui/startup.h"
#include "database/ui/dbselect.h"
#include "database/ui/newdatabasecommands.h"

#include <cstdio>

int StartProgram(const QStringList& arguments)
{
    const ProgramOptions options = ParseProgramOptions(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "stocklane: %s\nstocklane --help lists the options.\n", qPrintable(options.error));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(ProgramOptionsHelp()), stdout);
        return 0;
    }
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
