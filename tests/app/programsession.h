#pragma once
// The program started as its entry starts it, for tests that use it as a person would: a fresh
// data folder, the program's own wiring and Main, the real main window on screen (offscreen).
// SQLite: the first start makes "Invent.idb" from the starter database, as on a new machine.
// PostgreSQL: a fresh server database built by the program's own table script and views, with
// the settings file pointing at it, so the program's start-up connects there.
//
// Each test runs in a process of its own under CTest, so the program's shared state starts
// fresh; a test binary run by hand with several tests shares it, as a restarted window would.
#include "app/wiring.h"
#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/companyseed.h"
#include "core/data/connection.h"
#include "core/ui/startup.h"
#include "database/pgdatabase.h"
#include "database/schemacatalog.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainwindowdb.h"
#include "support/datafolder.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

class ProgramSession {
public:
    // Starts the program on engine; check started() (a skipped or failed start leaves it false).
    explicit ProgramSession(Engine engine) : engine_(engine)
    {
        folder_ = std::make_unique<QTemporaryDir>();
        scope_.emplace(folder_->path() + QStringLiteral("/data"));
        static bool wired = false;
        if (!wired) {
            InstallProgram();
            wired = true;
        }
        if (engine == Engine::PostgreSQL && !prepareServerDatabase())
            return;
        Main();
        main_ = qobject_cast<frmMain*>(MainForm);
        if (!main_ || !QTest::qWaitForWindowExposed(main_))
            return;
        // The first pane is hosted when the window shows; let its load finish.
        waitUntil([] { return DbConnection && DbConnection->isOpen(); });
        if (engine == Engine::PostgreSQL)
            SeedLookupTables();
        started_ = DbConnection && DbConnection->isOpen();
    }

    ~ProgramSession()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QApplication::processEvents();
        delete main_.data();
        QApplication::processEvents();
        DbConnection.reset();
    }

    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    bool started() const { return started_; }
    Engine engine() const { return engine_; }
    frmMain* mainWindow() const { return main_; }
    // The program's own connection, to read back what it stored.
    Connection& db() const { return *DbConnection; }
    QString dataFolder() const { return folder_->path() + QStringLiteral("/data"); }

    // Runs the event loop until ready() holds or timeoutMs pass; whether it held.
    static bool waitUntil(const std::function<bool()>& ready, int timeoutMs = 5000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!ready()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(10);
        }
        return true;
    }

    // The first visible top-level window of class T (objectName name when given), waiting for it.
    template <class T>
    static T* waitForWindow(const QString& name = QString(), int timeoutMs = 5000)
    {
        T* found = nullptr;
        waitUntil(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* t = qobject_cast<T*>(w);
                    if (t && t->isVisible() && (name.isEmpty() || t->objectName() == name)) {
                        found = t;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }

private:
    bool prepareServerDatabase()
    {
        db_ = TestDatabase::create(Engine::PostgreSQL);
        if (!db_)
            return false;
        std::unique_ptr<Connection> conn = db_->connect();
        if (!BuildServerCompanyDatabase(*conn, TableScriptForRun(TableScriptText()))) {
            ADD_FAILURE() << "the company database could not be built: " << ErrorsText(*conn).toStdString();
            return false;
        }
        conn->close();
        PointMainWindowAt(*db_, dataFolder() + QStringLiteral("/Invent.idb"));
        return !::testing::Test::HasFatalFailure();
    }

    Engine engine_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::optional<DataFolderScope> scope_;
    std::unique_ptr<TestDatabase> db_;
    QPointer<frmMain> main_;
    bool started_ = false;
};

// A scenario test on both engines: session is the running program (PostgreSQL skips when no
// server is configured).
class ProgramTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL && !PostgresAvailable())
            GTEST_SKIP() << "no PostgreSQL server configured";
        session = std::make_unique<ProgramSession>(GetParam());
        ASSERT_TRUE(session->started()) << "the program did not start on a fresh data folder";
    }
    void TearDown() override { session.reset(); }

    std::unique_ptr<ProgramSession> session;
};
