// The program's entry: hands over to Main, then runs the event loop until the main window closes.
#include <QApplication>

#include "core/startup.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Main();
    return app.exec();
}
