#pragma once
// The program started as its entry starts it, for tests that use it as a person would: a fresh
// data folder, the program's own wiring and Main, the real main window on screen (offscreen).
// SQLite: the first start makes "Invent.idb" from the starter database, as on a new machine.
// PostgreSQL: a fresh server database built by the program's own table script and views, with
// the settings file pointing at it, so the program's start-up connects there.
//
// Each test runs in a process of its own under CTest, so the program's shared state starts
// fresh; a test binary run by hand with several tests shares it, as a restarted window would.
// restart() closes the program and starts it again on the same data, as a user's next day does.
#include "app/wiring.h"
#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/values.h"
#include "core/companyseed.h"
#include "core/data/connection.h"
#include "core/data/recordset.h"
#include "core/ui/startup.h"
#include "core/ui/widgetpresenter.h"
#include "core/ui/windowplacement.h"
#include "database/pgdatabase.h"
#include "database/schemacatalog.h"
#include "lists/ui/invoicelist1.h"
#include "lists/ui/listgrid.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainwindowdb.h"
#include "support/clippedtexts.h"
#include "support/datafolder.h"
#include "support/recordingpresenter.h"
#include "support/testdb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QScopeGuard>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Every message box a scenario meets is also built and shown as the program shows it, and
// looked at: it must speak for the modal window in front (else the main window), lie centred on
// that window (unless the screen's edge holds it back), on the screen, and show its whole text.
// The scenario's answer comes from the recording presenter, as everywhere in the tests.
class BoxCheckingPresenter : public Presenter {
public:
    int messageBox(const QString& prompt, int style, const QString& title, int helpContext) override
    {
        look(prompt, style, title);
        return TestPresenter().messageBox(prompt, style, title, helpContext);
    }

    // Under a window manager a window is framed, and placed, a moment after it shows; anywhere
    // the program may still grow and move it once it has shown.
    static void settle(const QWidget* w)
    {
        const bool framed = QGuiApplication::platformName() == QLatin1String("xcb");
        if (framed)
            waitQuietly([w] { return !FrameMargins(w).isNull(); }, 2000);
        QRect last;
        int same = 0;
        waitQuietly(
            [&] {
                const QRect now = OuterFrame(w);
                same = now == last ? same + 1 : 0;
                last = now;
                return same >= (framed ? 5 : 2);
            },
            2000, framed ? 30 : 10);
    }

    // Runs the event loop until ready() holds or timeoutMs pass, checking every stepMs, as a
    // modal box's own loop would: objects deleted later stay until the scenario's loop runs
    // (QTest's waits delete them at once).
    static bool waitQuietly(const std::function<bool()>& ready, int timeoutMs, int stepMs = 5)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!ready()) {
            if (deadline.hasExpired())
                return false;
            QDeadlineTimer step(stepMs);
            while (!step.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::max<qint64>(1, step.remainingTime())));
        }
        return true;
    }

private:
    static void look(const QString& prompt, int style, const QString& title)
    {
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* expected = modal && modal->isVisible() ? modal : MainForm;
        if (!expected || !expected->isVisible())
            return;
        // Looked at without taking the focus from where the scenario left it (a platform may
        // activate the box all the same: the window and control are given it back).
        const QPointer<QWidget> active = QApplication::activeWindow();
        const QPointer<QWidget> focus = QApplication::focusWidget();
        const std::unique_ptr<QMessageBox> box = MakeMessageBox(prompt, style, title);
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        const auto giveBack = qScopeGuard([&] {
            box->close();
            if (active && active->isVisible() && QApplication::activeWindow() != active) {
                active->activateWindow();
                waitQuietly([&] { return !active || QApplication::activeWindow() == active; }, 1000);
            }
            if (focus && focus->isVisible() && QApplication::focusWidget() != focus)
                focus->setFocus(Qt::OtherFocusReason);
        });
        box->show();
        if (!waitQuietly([&] { return box->windowHandle() && box->windowHandle()->isExposed(); }, 5000)) {
            ADD_FAILURE() << "the box \"" << prompt.toStdString() << "\" did not show";
            return;
        }
        ExpectOverItsWindow(box.get(), expected, "the box \"" + prompt.left(60).toStdString() + "\"");
    }

public:
    // A window that speaks for another (shown), as a person sees it once it stands still: owned by
    // expected, centred on it (unless the screen's edge holds it back), wholly on the screen, its
    // whole text shown. which names it in the failures.
    static void ExpectOverItsWindow(QWidget* box, const QWidget* expected, const std::string& which)
    {
        settle(box);
        EXPECT_EQ(box->parentWidget(), expected)
            << which << " speaks for " << (box->parentWidget() ? box->parentWidget()->metaObject()->className() : "nothing")
            << ", not for " << expected->metaObject()->className();
        const QRect frame = OuterFrame(box);
        const QRect owner = OuterFrame(expected);
        const QRect screen = box->screen()->availableGeometry();
        QRect centred = frame;
        centred.moveCenter(owner.center());
        if (screen.contains(centred)) {
            const QPoint off = frame.center() - owner.center();
            EXPECT_TRUE(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2)
                << which << " is " << off.x() << "," << off.y() << " off the centre of its window";
        }
        EXPECT_TRUE(screen.contains(frame)) << which << " is not wholly on the screen";
        for (const ClippedText& c : ClippedTexts(box))
            ADD_FAILURE() << Describe(QString::fromStdString(which), c).toStdString();
    }
};

class ProgramSession {
public:
    // Starts the program on engine; check started() (a skipped or failed start leaves it false).
    explicit ProgramSession(Engine engine) : engine_(engine)
    {
        SetPresenter(&boxes_);
        folder_ = std::make_unique<QTemporaryDir>();
        scope_.emplace(folder_->path() + QStringLiteral("/data"));
        // As each start of the program does: the wiring, and the data folder's template files
        // (the starter database among them), which a fresh folder lacks.
        InstallProgram();
        if (engine == Engine::PostgreSQL && !prepareServerDatabase())
            return;
        start();
        if (started_ && engine == Engine::PostgreSQL)
            SeedLookupTables();
    }

    ~ProgramSession()
    {
        stop();
        SetPresenter(&TestPresenter());
    }

    // Closes the program as a user does and starts it again on the same data folder and
    // database; beforeStart runs between the two (queue there the handler of a login the start
    // asks for, WhenModalIs<frmLogin>). Whether it started again.
    bool restart(const std::function<void()>& beforeStart = {})
    {
        stop();
        if (beforeStart)
            beforeStart();
        start();
        return started_;
    }

    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // Ends a running program as a user does: every window closed, the main window gone (unless
    // its closing took it already), the connection let go.
    static void close(const QPointer<frmMain>& main)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QApplication::processEvents();
        delete main.data();
        QApplication::processEvents();
        DbConnection.reset();
    }

    bool started() const { return started_; }
    Engine engine() const { return engine_; }
    frmMain* mainWindow() const { return main_; }
    // The program's own connection, to read back what it stored.
    Connection& db() const { return *DbConnection; }
    // The rows a query returns as one short string: fields joined by ",", rows by "|".
    QString rows(const QString& sql) const
    {
        Recordset rs;
        EXPECT_TRUE(rs.open(sql, db())) << ErrorsText(db()).toStdString();
        QStringList out;
        for (; rs.isOpen() && !rs.eof(); rs.moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.fieldCount(); ++i)
                fields << VariantText(rs.value(i));
            out << fields.join(',');
        }
        return out.join('|');
    }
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

    // --- Acting as a person: keys go to whatever has the focus when each is pressed, clicks land
    // on a control's face, and a modal window is worked while it is up.

    // The widget with the keyboard focus; the test fails when nothing has it.
    static QWidget* focused()
    {
        QWidget* w = QApplication::focusWidget();
        EXPECT_NE(w, nullptr) << "nothing has the keyboard focus";
        return w;
    }
    // Types text key by key, each key to the widget that has the focus at that moment, with no
    // pause between keys (as a quick typist, or keys typed ahead of the window).
    static void typeKeys(const QString& text)
    {
        for (const QChar c : text)
            if (QWidget* w = focused()) {
                // A key of another script (Arabic digits, a no-break space) gives its character.
                if (c.unicode() < 128)
                    QTest::keyClick(w, c.toLatin1());
                else
                    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
    }
    static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (QWidget* w = focused())
            QTest::keyClick(w, key, modifiers);
    }
    // Lets queued work (the windows' own loads, the fitting of their controls, the room of their
    // columns) finish; under a window system also its answers to the windows' resizing.
    static void settleQueuedWork()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QTest::qWait(300);
    }
    // A click in a window makes it the active one, as a window manager does.
    static void activate(QWidget* window)
    {
        EXPECT_TRUE(waitUntil([window] {
            if (QApplication::activeWindow() != window)
                QApplication::setActiveWindow(window);
            return QApplication::activeWindow() == window;
        })) << window->metaObject()->className() << " did not become the active window";
    }
    // A left click on a control: a check box on its box, anything else in its middle.
    static void click(QWidget* control)
    {
        ASSERT_NE(control, nullptr);
        activate(control->window());
        ASSERT_TRUE(control->isVisible() && control->isEnabled()) << control->objectName().toStdString();
        const QPoint at = qobject_cast<QCheckBox*>(control) ? QPoint(8, control->height() / 2) : control->rect().center();
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
    }
    // Clicks into a box, selects what it holds and types text over it.
    static void typeInto(QWidget* box, const QString& text)
    {
        click(box);
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeKeys(text);
    }
    // A click in a grid's cell.
    static void clickCell(QTableView* grid, int row, int column)
    {
        activate(grid->window());
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        ASSERT_FALSE(cell.isEmpty()) << "cell " << row << "," << column << " is not on screen";
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // What a new transfer or work order asks before its lines, typed into its box where that is
    // shown and empty, each left by Tab: the destination, the assembly.
    static void typeStockHeader(QWidget* w, const QString& destination = QStringLiteral("Back"),
                                const QString& assembly = QStringLiteral("KIT"))
    {
        if (auto* to = w->findChild<QComboBox*>(QStringLiteral("cmbWarehouseD")); to && to->isVisible()
            && to->currentText().isEmpty()) {
            typeInto(to, destination);
            pressKey(Qt::Key_Tab);
        }
        if (auto* kit = w->findChild<QLineEdit*>(QStringLiteral("txtProductNomer")); kit && kit->isVisible()
            && kit->text().isEmpty()) {
            typeInto(kit, assembly);
            pressKey(Qt::Key_Tab);
        }
    }
    // The child named name of class T; the test fails when there is none.
    template <class T>
    static T* child(const QWidget* window, const char* name)
    {
        T* w = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Runs act on the modal window of class T that open() brings up, from inside the loop that
    // window runs, as a person works a window while it is up. A window act leaves open is a
    // failure and is closed unsaved. False (a failure) when no such window came up.
    template <class T>
    static bool whileModal(const std::function<void()>& open, const std::function<void(T*)>& act, int timeoutMs = 10000)
    {
        bool came = false;
        QDeadlineTimer deadline(timeoutMs);
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QPointer<T> w = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!w) {
                if (deadline.hasExpired())
                    poll.stop();
                return;
            }
            poll.stop();
            came = true;
            drivenWindows().insert(w.data());
            // The window a person works is the active one (the platform may leave the opener's
            // window active a moment longer).
            activate(w);
            act(w);
            drivenWindows().remove(w.data());
            if (w && w->isVisible()) {
                ADD_FAILURE() << T::staticMetaObject.className() << " was left open";
                if (auto* d = qobject_cast<QDialog*>(w.data()))
                    d->done(QDialog::Rejected);
                else
                    w->close();
            }
        });
        poll.start();
        // A modal window no test step works (a question nobody expected) would hold the test
        // for ever: it fails the test and is closed.
        QTimer watchdog;
        watchdog.setInterval(timeoutMs);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            QWidget* up = QApplication::activeModalWidget();
            if (!up || drivenWindows().contains(up))
                return;
            ADD_FAILURE() << "an unexpected window stayed up: " << up->metaObject()->className() << " \""
                          << up->windowTitle().toStdString() << "\"";
            if (auto* d = qobject_cast<QDialog*>(up))
                d->done(QDialog::Rejected);
            else
                up->close();
        });
        watchdog.start();
        open();
        watchdog.stop();
        poll.stop();
        EXPECT_TRUE(came) << "no " << T::staticMetaObject.className() << " came up";
        return came;
    }

    // Opens the document of number from the document list of tab by a double-click on its row,
    // as a person opens it again, and hands the window to act (which closes it).
    template <class T>
    void openFromList(long tab, const QString& number, const std::function<void(T*)>& act)
    {
        frmMain* main = main_;
        // The list read afresh, as when it is chosen again: documents saved since are in it.
        main->UnloadCurrentPane();
        main->PrevTabNumber = 0;
        main->ChangeTab(tab);
        auto* pane = dynamic_cast<InvoiceList1*>(main->CurrentPane());
        ASSERT_NE(pane, nullptr);
        ListGrid* grid = pane->DataGrid1();
        int row = -1;
        int column = -1;
        for (int r = 0; r < grid->model()->rowCount() && row < 0; ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c) && grid->model()->index(r, c).data().toString().trimmed() == number) {
                    row = r;
                    column = c;
                }
        ASSERT_GE(row, 0) << number.toStdString() << " is not in the list";
        whileModal<T>(
            [&] {
                activate(grid->window());
                // The key column is hidden: the click goes to the number's cell.
                const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            },
            act);
    }

private:
    static QSet<QWidget*>& drivenWindows()
    {
        static QSet<QWidget*> windows;
        return windows;
    }

    void start()
    {
        started_ = false;
        Main();
        main_ = qobject_cast<frmMain*>(MainForm);
        if (!main_ || !QTest::qWaitForWindowExposed(main_))
            return;
        // The first pane is hosted when the window shows; let its load finish.
        waitUntil([] { return DbConnection && DbConnection->isOpen(); });
        started_ = DbConnection && DbConnection->isOpen();
    }

    void stop() { close(main_); }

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
    BoxCheckingPresenter boxes_;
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

    // A statement run on the program's database, as the scenario's data.
    void run(const QString& sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(session->db().execute(sql, binds)) << ErrorsText(session->db()).toStdString();
    }
    // An item as the item window stores one: its name is its descriptions too, taxed both ways.
    void addItem(const QString& code, const QString& name, double price, double cost, int type, bool nonStock = false)
    {
        run("insert into Product (ProductCode, ProductName, FullName, InvDescription, PODescription, TaxInv, TaxPO, "
            "SalesPrice, YourCost, ProdType, HoldSales, NonStock, NonDepleting, Sublevel) "
            "values (?, ?, ?, ?, ?, 1, 1, ?, ?, ?, 0, ?, 0, 0)",
            {code, name, code, name, name, price, cost, type, nonStock ? 1 : 0});
    }
    // An inventory part under the item of parentCode, shown by its full name ("STUHL:ROT").
    void addSubItem(const QString& parentCode, const QString& code, const QString& name, const QString& fullName,
                    const QString& description, double price, double cost)
    {
        run("insert into Product (ProductCode, ProductName, FullName, Parent, InvDescription, PODescription, TaxInv, "
            "TaxPO, SalesPrice, YourCost, ProdType, HoldSales, NonStock, NonDepleting, Sublevel) select ?, ?, ?, "
            "ProductKey, ?, ?, 1, 1, ?, ?, 2, 0, 0, 0, 1 from Product where ProductCode = ?",
            {code, name, fullName, description, description, price, cost, parentCode});
    }
    // Opens the document of number from the document list of tab by a double-click on its row,
    // as a person opens it again, and hands the window to act (which closes it).
    template <class T>
    void openFromList(long tab, const QString& number, const std::function<void(T*)>& act)
    {
        session->openFromList<T>(tab, number, act);
    }
    // A location in use.
    void addLocation(const QString& name)
    {
        run("insert into Warehouse (WarehouseName, FullName, Inactive, Sublevel) values (?, ?, 0, 0)", {name, name});
    }

    std::unique_ptr<ProgramSession> session;
};
