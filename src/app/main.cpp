// The program's entry: installs the schema, the files new databases are made from, the
// connection steps and the main window, hands over to Main, then runs the event loop until
// the main window closes.
#include <QApplication>
#include <QStringList>

#include "core/presenter.h"
#include "core/startup.h"
#include "database/schemacatalog.h"
#include "database/templatefiles.h"
#include "database/versioncheck.h"
#include "mainwindow/frmmain.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallSchemaInfo();
    QStringList errors;
    WriteMissingTemplateFiles(&errors);
    if (!errors.isEmpty())
        ShowErrorBox(errors.join("\n"));
    InstallDatabaseHooks();
    SetMainWindowFactory([] { return new frmMain; });
    Main();
    return app.exec();
}
