// The command-line options: the two server commands, --help, and what is refused.
#include "core/programoptions.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramOptions, EachArgumentListGivesItsCommandOrOneLineNamingWhatIsWrong)
{
    // A Qt option may take its value from the next argument, so offscreen after -platform is not
    // an unknown argument, while -platform at the end lacks its value. Options with a single dash
    // are read whole: -hx is refused and not taken as -h followed by x.
    const struct Case {
        QStringList arguments; // after the program's name
        StartCommand command;
        bool help;
        // Empty when the arguments are accepted. Each refused list also expects no command and no
        // help, so a caller never gets half a result.
        QString error;
    } cases[] = {
        {{}, StartCommand::None, false, ""},
        {{"--open-server"}, StartCommand::OpenServer, false, ""},
        {{"--new-server-database"}, StartCommand::NewServerDatabase, false, ""},
        {{"--help"}, StartCommand::None, true, ""},
        {{"-h"}, StartCommand::None, true, ""},
        {{"--open-sever"}, StartCommand::None, false, "Unknown option '--open-sever'."},
        {{"--open-server=shop"}, StartCommand::None, false, "Unexpected value after '--open-server'."},
        {{"-x"}, StartCommand::None, false, "Unknown option '-x'."},
        {{"--help-all"}, StartCommand::None, false, "Unknown option '--help-all'."},
        {{"open-server"}, StartCommand::None, false, "Unknown argument 'open-server'."},
        {{"--open-server", "--new-server-database"}, StartCommand::None, false,
         "--open-server and --new-server-database cannot be used together."},
        // Qt's own options are read before Qt's application object takes them off.
        {{"-platform", "offscreen", "--open-server"}, StartCommand::OpenServer, false, ""},
        {{"-style=fusion", "-reverse", "--help"}, StartCommand::None, true, ""},
        {{"--platform", "xcb", "-display", ":1"}, StartCommand::None, false, ""},
        {{"-platform"}, StartCommand::None, false, "Missing value after '-platform'."},
        {{"-open-sever"}, StartCommand::None, false, "Unknown option '-open-sever'."},
        {{"-hx"}, StartCommand::None, false, "Unknown option '-hx'."},
    };
    for (const Case& c : cases) {
        const QString shown = c.arguments.join(' ');
        // The parser expects the program's name first, as in a full argument list, so it is put in
        // front here.
        const ProgramOptions o = ParseProgramOptions(QStringList{"stocklane"} + c.arguments);
        EXPECT_EQ(o.error.toStdString(), c.error.toStdString()) << shown.toStdString();
        EXPECT_EQ(o.command, c.command) << shown.toStdString();
        EXPECT_EQ(o.help, c.help) << shown.toStdString();
    }
}

TEST(ProgramOptions, TheHelpListsEveryOptionWithinEightyColumns)
{
    const QString help = ProgramOptionsHelp();
    // The line break, two spaces and trailing space make sure that the option starts a help line
    // of its own and is not merely mentioned inside a description.
    for (const char* option : {"--open-server", "--new-server-database", "-h, --help"})
        EXPECT_TRUE(help.contains(QStringLiteral("\n  ") + option + ' ')) << option;
    for (const QString& line : help.split('\n'))
        EXPECT_LE(line.size(), 79) << line.toStdString();
}

} // namespace
