// The program's entry: private new files, the application and its presenter, then the options,
// the wiring and Main (StartProgram), and the event loop runs until the main window closes.
#include "app/programstart.h"
#include "core/base/fileutils.h"
#include "core/base/heapreuse.h"
#include "core/base/presenter.h"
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
    const int early = StartProgram(QApplication::arguments());
    if (early >= 0) {
        SetPresenter(nullptr);
        return early;
    }
    const int rc = app.exec();
    SetPresenter(nullptr);
    return rc;
}
