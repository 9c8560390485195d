// The built program on a terminal without a display (over ssh, on a server machine): --help and
// wrong options are answered there, before anything needs a display or touches the data folder.
#include "core/programoptions.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each case starts the built program as its own process with a fresh empty home, so nothing one
// case leaves behind can affect the next.
TEST(ProgramOnATerminal, HelpAndWrongOptionsAreAnsweredWithoutADisplayAndWriteNothing)
{
    // Help goes to standard output with code 0, a wrong option to standard error with code 2. The
    // xcb case asks for a display plugin by argument, which clearing the environment would not
    // cover.
    const struct Case {
        QStringList arguments;
        int exitCode;
        QString out, err;
    } cases[] = {
        {{"--help"}, 0, ProgramOptionsHelp(), ""},
        {{"-h"}, 0, ProgramOptionsHelp(), ""},
        {{"-platform", "xcb", "--help"}, 0, ProgramOptionsHelp(), ""},
        {{"--open-sever"}, 2, "", "stocklane: Unknown option '--open-sever'.\nstocklane --help lists the options.\n"},
        {{"--open-server", "--new-server-database"}, 2, "",
         "stocklane: --open-server and --new-server-database cannot be used together.\n"
         "stocklane --help lists the options.\n"},
    };
    for (const Case& c : cases) {
        const std::string shown = c.arguments.join(' ').toStdString();
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child would otherwise inherit the display of the desktop running the tests.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        // Neither folder exists yet, so even an empty one the program creates shows in the last
        // check.
        env.insert("STOCKLANE_HOME", home.path() + "/data");
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(STOCKLANE_PROGRAM, c.arguments);
        // Also false when the program could not start; the remaining cases are then not run.
        ASSERT_TRUE(program.waitForFinished(30000)) << shown;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << shown;
        EXPECT_EQ(program.exitCode(), c.exitCode) << shown;
        EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).toStdString(), c.out.toStdString()) << shown;
        // The whole stream is compared, so an extra warning line fails too.
        EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()).toStdString(), c.err.toStdString()) << shown;
        EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList()) << shown;
    }
}

} // namespace
