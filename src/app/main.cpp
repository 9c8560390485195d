// The program's entry: private new files, the options (answered on the terminal when they ask
// for the help or are wrong, before the application object, which needs a display), the
// application and its presenter, then the wiring and Main (StartProgram), and the event loop
// runs until the main window closes.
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
    const ProgramOptions options = ParseProgramOptions(ProgramArguments(argc, argv));
    if (const int rc = AnswerOnTerminal(options); rc >= 0)
        return rc;
    QApplication app(argc, argv);
    WidgetPresenter presenter;
    SetPresenter(&presenter);
    const int early = StartProgram(options);
    if (early >= 0) {
        SetPresenter(nullptr);
        return early;
    }
    const int rc = app.exec();
    SetPresenter(nullptr);
    return rc;
}
