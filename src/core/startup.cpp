/*
 * Sets the administrator flag and the title, calls ProgramFolder, then creates, records and shows
 * a main window that is deleted on close.
 */
#include "startup.h"

#include "appstate.h"
#include "programfolder.h"

#include <QApplication>
#include <QMainWindow>

void Main()
{
    AdminMode = true;
    AppTitle = DefaultAppTitle;
    QApplication::setApplicationName(AppTitle);
    ProgramFolder();
    auto* w = new QMainWindow;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(AppTitle);
    MainForm = w;
    w->show();
}
