#pragma once
// What the tests of the database commands share: a main window that records what the commands
// ask of it (with the entries they find by name: the navigation list, the host panel, the
// progress display and the status line), the connection steps the program installs, file
// dialogs that record and answer, and the settings of section InventoryMain.
#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "core/connecthooks.h"
#include "core/data/connection.h"
#include "core/ui/logindialogs.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/statusline.h"
#include "database/ui/dbselect.h"
#include "database/rowtext.h"
#include "database/versioncheck.h"
#include "support/recordingpresenter.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStringList>

inline QString MainSetting(const QString& key, const QString& def = QStringLiteral("<none>"))
{
    return ReadIniString(MainIniPath(), QStringLiteral("InventoryMain"), key, def);
}

// The connection steps the program installs at start.
inline void InstallConnectSteps()
{
    SetVersionCheck([](Connection& c, long kind) { return CheckDatabaseVersion(c, kind); });
    SetAdminLogin(&ShowAdminLogin);
    SetCaptionHook(&SetMainWindowCaption);
}

inline void RemoveConnectSteps()
{
    SetVersionCheck(nullptr);
    SetAdminLogin(nullptr);
    SetCaptionHook(nullptr);
}

// A main window that records what the commands ask of it.
class RecordingMainWindow : public QMainWindow, public MainWindowInterface {
public:
    RecordingMainWindow()
    {
        auto* client = new QWidget(this);
        setCentralWidget(client);
        navigation = new QListWidget(client);
        navigation->setObjectName("List1_0");
        for (const auto& [text, tab] : {std::pair{"Items", 10}, std::pair{"Vendors", 2}}) {
            auto* item = new QListWidgetItem(QString::fromLatin1(text), navigation);
            item->setData(Qt::UserRole, tab);
        }
        navigation->setCurrentRow(0); // as the window's load selects the saved entry
        QObject::connect(navigation, &QListWidget::itemClicked, navigation,
                         [this] { calls << QStringLiteral("List1_Click(%1)").arg(navigation->currentRow()); });
        panes = new QWidget(client);
        panes->setObjectName("Picture2");
        status = new StatusLine(client);
        status->setObjectName("StatusBar1");
        auto* label = new QLabel("Create Database", client);
        label->setObjectName("lblCreate");
        track = new QFrame(client);
        track->setObjectName("Frm2");
        track->resize(1000, 20);
        bar = new QFrame(track);
        bar->setObjectName("Frm1");
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(track)})
            w->hide();
        menuBar()->addMenu("&File")->setObjectName("mnuFile");
    }
    void ShowTab(long tab) override { calls << QStringLiteral("ShowTab(%1)").arg(tab); }
    void UnloadPane() override { calls << "UnloadPane"; }
    long PreviousTab() const override { return previousTab; }
    void SetPreviousTab(long tab) override
    {
        previousTab = tab;
        calls << QStringLiteral("SetPreviousTab(%1)").arg(tab);
    }
    QObject* Entry(const QString& name) const override { return findChild<QObject*>(name); }
    void ShowNavigationSide(int side) override { calls << QStringLiteral("ShowNavigationSide(%1)").arg(side); }

    long previousTab = 7;
    QStringList calls;
    QListWidget* navigation = nullptr;
    QWidget* panes = nullptr;
    StatusLine* status = nullptr;
    QFrame* track = nullptr;
    QFrame* bar = nullptr;
};

// Each test starts with no settings and no connection, the connection steps of the program,
// and a main window and file dialogs that record what the commands asked of them. The
// dialogs answer with chosen (open) and saveAs (save); empty is Cancel.
class CommandFixture {
public:
    CommandFixture()
    {
        clean();
        SetMainWindowHost(&window);
        MainForm = &window;
        SetDatabaseFileChooser([this](const QString& title, const QString& filter, const QString& ext, const QString& start) {
            window.calls << QStringLiteral("choose %1|%2|%3").arg(title, filter, ext);
            startFile = start;
            return chosen;
        });
        SetDatabaseSaveChooser([this](const QString& title, const QString& filter, const QString& ext, const QString& start) {
            window.calls << QStringLiteral("save %1|%2|%3").arg(title, filter, ext);
            saveStart = start;
            return saveAs;
        });
        TestPresenter().clear();
        InstallConnectSteps();
        AdminMode = true;
    }
    ~CommandFixture()
    {
        DbConnection.reset();
        SetDatabaseFileChooser({});
        SetDatabaseSaveChooser({});
        SetMainWindowHost(nullptr);
        MainForm = savedMain;
        RemoveConnectSteps();
        clean();
    }
    static void clean()
    {
        DbConnection.reset();
        DbConnectionString.clear();
        QFile::remove(MainIniPath());
        for (const char* name : {"Invent.idb", "Dinvent.ddb", "Other.idb"})
            QFile::remove(ProgramPath(QString::fromLatin1(name)));
    }
    const QStringList& calls() const { return window.calls; }
    QStringList prompts() const { return TestPresenter().prompts(); }
    QMainWindow* savedMain = MainForm;
    RecordingMainWindow window;
    QString chosen, startFile;
    QString saveAs, saveStart;
};
