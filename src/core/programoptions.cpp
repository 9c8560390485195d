#include "programoptions.h"

#include <QCommandLineParser>

namespace {

struct OptionText {
    QString shown; // as --help lists it
    QString name;  // as the parser knows it
    QString description;
};

const QList<OptionText>& optionTexts()
{
    static const QList<OptionText> texts = {
        {OpenServerOption, OpenServerOption.mid(2),
         QStringLiteral("Shows the SQL login window and switches the program to that PostgreSQL "
                        "database, which must hold the program's tables.")},
        {NewServerDatabaseOption, NewServerDatabaseOption.mid(2),
         QStringLiteral("Shows the SQL login window, makes that PostgreSQL database with the "
                        "program's tables, views and standard rows, and switches the program to it.")},
        {QStringLiteral("-h, --help"), QStringLiteral("help"), QStringLiteral("Shows this list.")},
    };
    return texts;
}

// The options Qt's application object reads and takes off (QGuiApplication, QApplication and
// the X11 platform), which the program is started with at times (-platform offscreen): they are
// read here before that object exists, and left to it. Those that take a value come first.
const QStringList QtValueOptions = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowtitle",
    "title",    "qwindowicon",        "icon",          "session", "display",        "name",     "style",
    "stylesheet", "qmljsdebugger",
};
const QStringList QtFlagOptions = {"reverse", "testability", "sync", "nograb", "dograb", "widgetcount"};

} // namespace

ProgramOptions ParseProgramOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options are words behind one dash (-platform), not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QString& name : QtValueOptions)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    for (const QString& name : QtFlagOptions)
        parser.addOption(QCommandLineOption(name));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    for (const OptionText& o : optionTexts())
        if (o.name != QLatin1String("help"))
            parser.addOption(QCommandLineOption(o.name));

    ProgramOptions options;
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        // The parser names an unknown option without its dashes: name it as it was typed.
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().constFirst();
            QString typed = name;
            for (const QString& a : arguments.mid(1))
                for (const QString& dashes : {QStringLiteral("--"), QStringLiteral("-")})
                    if (a == dashes + name || a.startsWith(dashes + name + QLatin1Char('=')))
                        typed = a;
            options.error = QStringLiteral("Unknown option '%1'.").arg(typed);
        }
        return options;
    }
    if (!parser.positionalArguments().isEmpty()) {
        options.error = QStringLiteral("Unknown argument '%1'.").arg(parser.positionalArguments().constFirst());
        return options;
    }
    const bool open = parser.isSet(OpenServerOption.mid(2));
    const bool make = parser.isSet(NewServerDatabaseOption.mid(2));
    if (open && make) {
        options.error = QStringLiteral("%1 and %2 cannot be used together.").arg(OpenServerOption, NewServerDatabaseOption);
        return options;
    }
    options.help = parser.isSet(QStringLiteral("help"));
    options.command = open ? StartCommand::OpenServer : make ? StartCommand::NewServerDatabase : StartCommand::None;
    return options;
}

QString ProgramOptionsHelp()
{
    QString text = QStringLiteral("Usage: stocklane [option]\n\n"
                                  "Without an option the program opens the database its settings name.\n\n"
                                  "Options:\n");
    // Descriptions wrapped to a terminal's 80 columns, beside the options.
    constexpr int Column = 26;
    constexpr int Width = 79;
    for (const OptionText& o : optionTexts()) {
        QString line = QStringLiteral("  ") + o.shown.leftJustified(Column - 2);
        for (const QString& word : o.description.split(QLatin1Char(' '))) {
            if (line.size() > Column && line.size() + 1 + word.size() > Width) {
                text += line + QLatin1Char('\n');
                line = QString(Column, QLatin1Char(' '));
            } else if (line.size() > Column) {
                line += QLatin1Char(' ');
            }
            line += word;
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}
