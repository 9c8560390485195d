/*
 * Holds two independent pointers, neither deleted here; while MainForm is null a caption is
 * dropped without a word.
 */
#include "mainwindowinterface.h"

#include <QMainWindow>

QMainWindow* MainForm = nullptr;

namespace {
MainWindowInterface* g_host = nullptr;
} // namespace

MainWindowInterface* MainWindowHost() { return g_host; }

void SetMainWindowHost(MainWindowInterface* host) { g_host = host; }

void SetMainWindowCaption(const QString& caption)
{
    if (MainForm)
        MainForm->setWindowTitle(caption);
}
