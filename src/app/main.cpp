// The program's entry: private new files, the application and its presenter, the wiring, then
// Main creates the main window and the event loop runs until it closes.
#include "app/wiring.h"
#include "core/base/fileutils.h"
#include "core/base/heapreuse.h"
#include "core/base/presenter.h"
#include "core/ui/startup.h"
#include "core/ui/widgetpresenter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Databases, settings and exports hold the user's data: owner-only, whatever makes them.
    KeepNewFilesPrivate();
    KeepFreedHeapForReuse();
    QApplication app(argc, argv);
    WidgetPresenter presenter;
    SetPresenter(&presenter);
    InstallProgram();
    Main();
    const int rc = app.exec();
    SetPresenter(nullptr);
    return rc;
}
