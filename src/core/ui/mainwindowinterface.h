#pragma once
// The main window as the windows below it see it. The main window (frmMain) lives in the
// library above every window library; what they need of it goes through this interface,
// which frmMain implements and src/app/main.cpp installs. Tests install their own.
//
// Tab numbers are those of the main window's tab table (mainwindow/tabtable.h): 1 the company
// locations, 2 vendors, 10 items, 12 the main form, ...
#include <QString>

class QMainWindow;
class QObject;

class MainWindowInterface {
public:
    virtual ~MainWindowInterface() = default;

    // Shows a tab: through its side button when it has one (the button pressed, the header
    // caption and colour), else as the toolbar does.
    virtual void ShowTab(long tab) = 0;
    // Unloads the pane hosted for the current tab, as a tab change does (it saves its layout);
    // the previous tab number stays.
    virtual void UnloadPane() = 0;
    // The tab shown (the main window's PrevTabNumber); 0 for none. Set it to 0 after
    // UnloadPane so that the next ShowTab builds the pane anew.
    virtual long PreviousTab() const = 0;
    virtual void SetPreviousTab(long tab) = 0;
    // An entry of the main window by object name (a QAction, a QMenu or a QWidget such as
    // "mnuAccess7", "OptionM_0", "List1_0"); null when the window has none.
    virtual QObject* Entry(const QString& name) const = 0;
    // Redraws the navigation tab strip with side active (0 "Actions", 1 "Lists"), shows that
    // side's navigation list and hides the other one. A window without them does nothing.
    virtual void ShowNavigationSide(int side) { (void)side; }
};

// The installed main window; null until src/app/main.cpp installs it (and in tests that do not).
MainWindowInterface* MainWindowHost();
// Installs the main window (not owned); nullptr removes it.
void SetMainWindowHost(MainWindowInterface* host);

// The single main window Main created (frmMain in the program), or null: the parent of
// windows that belong to it, and the window whose entries the user's rights show and hide.
extern QMainWindow* MainForm;

// Shows the caption of MainForm (the caption step of ConnectDatabase, installed by
// src/app/main.cpp through SetCaptionHook).
void SetMainWindowCaption(const QString& caption);
