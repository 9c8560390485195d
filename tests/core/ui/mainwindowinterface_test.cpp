// The main window as the windows below it reach it.
#include "core/ui/mainwindowinterface.h"

#include <QMainWindow>
#include <gtest/gtest.h>

TEST(MainWindowInterface, TheCaptionGoesToTheMainFormWhenThereIsOne)
{
    QMainWindow* saved = MainForm;
    QMainWindow w;
    MainForm = &w;
    SetMainWindowCaption("Wrenfold Inventory System of ACME");
    EXPECT_EQ(w.windowTitle(), "Wrenfold Inventory System of ACME");
    MainForm = nullptr;
    SetMainWindowCaption("ignored"); // no window: nothing to caption
    EXPECT_EQ(w.windowTitle(), "Wrenfold Inventory System of ACME");
    MainForm = saved;
    EXPECT_EQ(MainWindowHost(), nullptr) << "nothing is installed outside the program's main";
}
