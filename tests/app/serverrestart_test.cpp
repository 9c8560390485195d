// A desk on a server database whose server goes away under it and comes back (restarted,
// stopped, the desk's session ended by the administrator), or takes something away (a right, the
// database's changes), while a person works: typed with keys into the real windows. The desk
// reaches the server through a door of the test's (support/serverdoor.h), which stops and
// restarts the server for this desk alone; the other tests' server stays up.
#include "programsession.h"

#include "core/connect.h"
#include "core/login.h"
#include "core/ui/logindialogs.h"
#include "core/ui/linegrid.h"
#include "database/ui/dbselect.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/customerlistn.h"
#include "sales/lineoperations.h"
#include "sales/ui/invoice.h"
#include "support/serverdoor.h"

#include <QAction>
#include <QPushButton>

namespace {

class ServerGoneUnderADesk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PostgresAvailable())
            GTEST_SKIP() << "no PostgreSQL server configured";
        session = std::make_unique<ProgramSession>(Engine::PostgreSQL);
        ASSERT_TRUE(session->started());
        server = qEnvironmentVariable("STOCKLANE_PG_HOST") + ':' + qEnvironmentVariable("STOCKLANE_PG_PORT");
        database = session->db().scalar("select current_database()").toString();
        owner = {server, qEnvironmentVariable("STOCKLANE_PG_USER"), qEnvironmentVariable("STOCKLANE_PG_PASSWORD")};
        ASSERT_TRUE(onServer.open(PgConnectionString(owner, database), 2));
        // What is stored is read as a superuser: the owner's own rights may be taken.
        ASSERT_TRUE(reader.open(PgConnectionString({server, qEnvironmentVariable("STOCKLANE_PG_SUPER_USER"), owner.password},
                                                   database),
                                2))
            << ErrorsText(reader).toStdString();
        // A service and a stocked item that never runs short, and a customer: no stock warning
        // comes between the keys, but the stocked line reads where it goes as it is typed.
        const struct {
            const char* code;
            int price, type, nonDepleting;
        } items[] = {{"FIT", 40, 1, 0}, {"HAUL", 15, 2, 1}};
        for (const auto& i : items)
            run("insert into Product (ProductCode, ProductName, FullName, InvDescription, PODescription, TaxInv, TaxPO, "
                "SalesPrice, YourCost, ProdType, HoldSales, NonStock, NonDepleting, Sublevel) values (?, ?, ?, ?, ?, 1, "
                "1, ?, 0, ?, 0, 0, ?, 0)",
                {i.code, i.code, i.code, i.code, i.code, i.price, i.type, i.nonDepleting});
        run("insert into Customer (CustomNomer, FullName, Sublevel) values ('Rowan', 'Rowan', 0)");
        door = std::make_unique<ServerDoor>(qEnvironmentVariable("STOCKLANE_PG_HOST"),
                                            qEnvironmentVariable("STOCKLANE_PG_PORT").toInt());
        ASSERT_TRUE(door->isOpen());
        deskThroughTheDoor(owner.user);
        TestPresenter().clear();
    }
    void TearDown() override
    {
        SetDatabaseFileChooser({});
        SetDatabaseSaveChooser({});
        session.reset();
        door.reset();
    }
    void run(const QString& sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(onServer.execute(sql, binds)) << sql.toStdString() << ": " << ErrorsText(onServer).toStdString();
    }
    // The desk started again with the login of user, through the door.
    void deskThroughTheDoor(const QString& user)
    {
        ASSERT_TRUE(session->restart([&] {
            QString error;
            ASSERT_TRUE(StoreSqlLogin("InventoryMain", {database, door->address(), user, owner.password}, &error))
                << error.toStdString();
        }));
        ASSERT_EQ(ConnectionString::parse(DbConnection->connectionString()).value("Data Source"), door->address());
    }
    // The server restarted under the desk: every session through the door ended, then the server
    // back.
    void restart()
    {
        door->close();
        ASSERT_TRUE(door->open());
    }
    // The boxes shown since the last look.
    static QStringList told()
    {
        const QStringList shown = TestPresenter().prompts();
        TestPresenter().clear();
        return shown;
    }
    // The customer chosen in the customer picker (its one row, Enter), as a person does.
    static void chooseCustomer(Invoice* w)
    {
        ProgramSession::whileModal<CustomerListN>([&] { ProgramSession::click(w->findChild<QPushButton*>("cmdCustomer")); },
                                                  [&](CustomerListN* picker) {
                                                      EXPECT_EQ(picker->ListRecordset()->recordCount(), 1);
                                                      ProgramSession::pressKey(Qt::Key_Return);
                                                  });
        EXPECT_EQ(w->findChild<QLineEdit*>("txtCustomNomer")->text(), "Rowan");
    }
    // A new invoice as a person fills it: the customer from its picker, two lines typed with keys
    // (the last quantity's cell left by Tab unless cellOpen).
    static void typeInvoice(Invoice* w, bool cellOpen = false)
    {
        chooseCustomer(w);
        const LineColumns c = SalesLineColumns();
        LineGrid* grid = w->grdDataGrid();
        int row = 0;
        for (const auto& [code, quantity] : {std::pair{"FIT", "2"}, std::pair{"HAUL", "3"}}) {
            ProgramSession::clickCell(grid, row++, c.item);
            ProgramSession::typeKeys(code);
            ProgramSession::pressKey(Qt::Key_Tab);
            ProgramSession::typeKeys(quantity);
            if (!cellOpen || row < 2)
                ProgramSession::pressKey(Qt::Key_Tab);
        }
    }
    // What the window shows of its lines: item and quantity, "|" between lines.
    static QString linesShown(Invoice* w)
    {
        const LineColumns c = SalesLineColumns();
        QStringList out;
        LineGrid* grid = w->grdDataGrid();
        for (int r = 0; r < grid->lineCount(); ++r)
            out << grid->lineModel()->value(r, c.item).toString() + ',' + VariantText(grid->lineModel()->value(r, c.quantity));
        return out.join('|');
    }
    static QString number(Invoice* w) { return w->findChild<QLineEdit*>("txtFields_1")->text(); }
    // A click on Save.
    static void save(Invoice* w) { ProgramSession::click(w->cmdSave()); }
    // What the server holds of the invoices: number, customer, total, and their lines' items and
    // quantities; then the last number drawn.
    QString stored()
    {
        QStringList out;
        for (const QString& row : QueryRows(reader, "select i.InvNomer, c.CustomNomer, i.Total from Invoice i left join "
                                                      "Customer c on c.CustomerKey = i.Customer order by i.InvKey"))
            out << row + ": "
                       + QueryRows(reader, "select ProductCode || ' x' || Quantity from InvoiceDetail where InvNomer = ? "
                                             "order by InvDetKey",
                                   {row.section('|', 0, 0)})
                             .join(", ");
        return out.join(" / ") + " last " + reader.scalar("select InvNomer from LastNum").toString().trimmed();
    }
    // The administrator's lines as a told text gives them (between "in psql:" and the next blank
    // line), run word for word as a superuser, one statement a line; "\c name" connects to name.
    static void runTheLines(const QString& told)
    {
        const QString lines = told.section("in psql:\n\n", 1).section("\n\n", 0, 0);
        ASSERT_FALSE(lines.isEmpty()) << told.toStdString();
        runAsSuperuser(lines);
    }
    static void runAsSuperuser(const QString& lines)
    {
        PgServerLogin super{qEnvironmentVariable("STOCKLANE_PG_HOST") + ':' + qEnvironmentVariable("STOCKLANE_PG_PORT"),
                            qEnvironmentVariable("STOCKLANE_PG_SUPER_USER"), qEnvironmentVariable("STOCKLANE_PG_PASSWORD")};
        Connection c;
        ASSERT_TRUE(c.open(PgConnectionString(super, PgMaintenanceDatabase), 2)) << ErrorsText(c).toStdString();
        for (const QString& line : lines.split('\n')) {
            if (line.startsWith("\\c "))
                ASSERT_TRUE(c.open(PgConnectionString(super, line.mid(3)), 2)) << ErrorsText(c).toStdString();
            else
                ASSERT_TRUE(c.execute(line)) << line.toStdString() << ": " << ErrorsText(c).toStdString();
        }
    }
    void newInvoice(const std::function<void(Invoice*)>& act)
    {
        ProgramSession::whileModal<Invoice>(
            [&] { ProgramSession::click(session->mainWindow()->findChild<QPushButton*>("cmdnewInvoice")); }, act);
    }

    std::unique_ptr<ProgramSession> session;
    std::unique_ptr<ServerDoor> door;
    QString server, database;
    PgServerLogin owner;
    Connection onServer; // the administrator's look at the server, past the door
    Connection reader;
};

// The server stops while an invoice is typed: Save tells, in the program's words, that the server
// does not answer and to try again once it is back, stores nothing, and the invoice stays as typed;
// once the server is back, the same Save stores it once and whole under the number it showed.
TEST_F(ServerGoneUnderADesk, AnInvoiceSavedWhileTheServerIsAwayIsToldAndStoredOnceItIsBack)
{
    const QString before = stored();
    newInvoice([&](Invoice* w) {
        typeInvoice(w);
        EXPECT_EQ(told(), QStringList());
        const QString typed = linesShown(w);
        EXPECT_EQ(typed, "FIT,2|HAUL,3");
        door->close();
        for (int i = 0; i < 2; ++i) {
            save(w);
            EXPECT_EQ(told(), QStringList{"The server " + door->address() + " does not answer: the connection to the "
                                          "database \"" + database + "\" was lost (the server was stopped or restarted, "
                                          "or the network is cut) and cannot be made again yet. Try again once the "
                                          "server is back: the program connects again by itself."});
            EXPECT_TRUE(w->isDirty()) << "not told as saved";
            EXPECT_EQ(linesShown(w), typed);
            EXPECT_EQ(stored(), before);
        }
        ASSERT_TRUE(door->open());
        save(w);
        EXPECT_EQ(told(), QStringList());
        EXPECT_FALSE(w->isDirty());
        EXPECT_EQ(stored(), number(w) + "|Rowan|125: FIT x2, HAUL x3 last " + number(w));
        w->close();
    });
}

// The desk's session ended while a Save was storing the invoice (its lines half written): told that
// nothing of it was kept, and nothing was; the same Save then stores it once, whole, under the same
// number. A session ended between two actions is opened again at the next one unseen.
TEST_F(ServerGoneUnderADesk, ASaveWhoseSessionEndsMidwayKeepsNothingAndTheNextStoresItOnce)
{
    // The server ends the desk's session as the second line is written.
    run("create function sl_t_cut() returns trigger language plpgsql as $$ begin if (select count(*) from InvoiceDetail "
        "where InvNomer = new.InvNomer) = 1 then perform pg_terminate_backend(pg_backend_pid()); end if; return new; "
        "end $$");
    run("create trigger sl_t_cut before insert on InvoiceDetail for each row execute function sl_t_cut()");
    const QString before = stored();
    newInvoice([&](Invoice* w) {
        typeInvoice(w);
        save(w);
        EXPECT_EQ(told(), QStringList{"The connection to the database \"" + database + "\" on the server "
                                      + door->address() + " was lost while it was storing (the server was stopped or "
                                      "restarted, or it ended the session): nothing of it was kept. Try again once the "
                                      "server is back: the program connects again by itself."});
        EXPECT_TRUE(w->isDirty());
        EXPECT_EQ(stored(), before);
        run("drop trigger sl_t_cut on InvoiceDetail");
        save(w);
        EXPECT_EQ(told(), QStringList());
        EXPECT_FALSE(w->isDirty());
        EXPECT_EQ(stored(), number(w) + "|Rowan|125: FIT x2, HAUL x3 last " + number(w));

        // Ended by the administrator between two actions: the next works as if nothing happened.
        const QVariant pid = DbConnection->scalar("select pg_backend_pid()");
        ASSERT_TRUE(onServer.scalar("select pg_terminate_backend(?, 60000)", {pid}).toBool());
        ProgramSession::clickCell(w->grdDataGrid(), 1, SalesLineColumns().quantity);
        ProgramSession::typeKeys("4");
        ProgramSession::pressKey(Qt::Key_Tab);
        save(w);
        EXPECT_EQ(told(), QStringList());
        EXPECT_EQ(stored(), number(w) + "|Rowan|140: FIT x2, HAUL x4 last " + number(w));
        w->close();
    });
}

// After a restart the lists, the pickers and File > Backup work at once, as before it.
TEST_F(ServerGoneUnderADesk, ListsPickersAndBackupWorkAtOnceAfterARestart)
{
    restart();
    QTest::mouseClick(session->mainWindow()->OptionM(0), Qt::LeftButton); // the item list
    auto* items = dynamic_cast<CustomerList1*>(session->mainWindow()->CurrentPane());
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->DataGrid1()->rowCount(), 2);
    EXPECT_EQ(told(), QStringList());

    newInvoice([&](Invoice* w) {
        restart();
        chooseCustomer(w);
        EXPECT_EQ(told(), QStringList());
        TestPresenter().answers = {Vb::Yes};
        w->close();
        EXPECT_EQ(told(), QStringList{"Are you sure you want to close the form without save?"});
    });

    restart();
    const QString archive = session->dataFolder() + "/shop.zip";
    SetDatabaseSaveChooser([&](const QString&, const QString&, const QString&, const QString&) { return archive; });
    QAction* backup = session->mainWindow()->findChild<QAction*>("mnuFileSaveAs");
    ASSERT_NE(backup, nullptr);
    ProgramSession::whileModal<frmLoginSQL>([&] { backup->trigger(); },
                                            [](frmLoginSQL*) { ProgramSession::pressKey(Qt::Key_Return); });
    EXPECT_EQ(told(), QStringList{"The SQL database " + database + " Backup Successfully to " + archive});
}

} // namespace

namespace {

// A desk of a login of its own whose rights are taken while it has an invoice typed (its
// membership revoked; the schema's rights taken from its owner and PUBLIC, which hides the tables
// from the desk as "relation ... does not exist"): Save tells what the login lacks and the
// administrator's line, as a start tells them, in one box however Save is reached (from the open
// quantity cell, whose line check meets the same refusal first, too), stores nothing and keeps
// the invoice as typed; once the line is run, the same Save stores it.
TEST_F(ServerGoneUnderADesk, RightsTakenWhileAnInvoiceIsOpenAreToldOnceWithTheLinesAndTheSameSaveWorksOnceRun)
{
    if (qEnvironmentVariable("STOCKLANE_PG_SUPER_USER").isEmpty())
        GTEST_FAIL() << "STOCKLANE_PG_SUPER_USER is not set: start the test server anew (scripts/pg-server)";
    TestLogins logins;
    const QString clerk = logins.make("sl_t_clerk_", "IN ROLE " + owner.user);
    deskThroughTheDoor(clerk);
    const struct {
        QString taken;
        QString lines;
    } cases[] = {
        {"REVOKE " + owner.user + " FROM " + clerk, "GRANT " + owner.user + " TO " + clerk + ";"},
        {"\\c " + database + "\nREVOKE ALL ON SCHEMA public FROM pg_database_owner\nREVOKE ALL ON SCHEMA public FROM PUBLIC",
         "\\c " + database + "\nGRANT USAGE, CREATE ON SCHEMA public TO pg_database_owner;"},
    };
    struct Way {
        const char* name;
        bool cellOpen; // the last quantity typed, its cell not left
        std::function<void(Invoice*)> save;
    };
    const Way ways[] = {
        {"click", false, [](Invoice* w) { save(w); }},
        {"click from the open cell", true, [](Invoice* w) { save(w); }},
        {"Alt+S from the open cell", true,
         [](Invoice* w) {
             ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
             EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->cmdSave()->isDown(); })); // its click is animated
         }},
        {"the menu's Save from the open cell", true,
         [](Invoice* w) { w->findChild<QAction*>("mnuSave")->trigger(); }},
    };
    for (const auto& c : cases) {
        for (const Way& way : ways) {
            SCOPED_TRACE(c.taken.toStdString() + " / " + way.name);
            const QString before = stored();
            newInvoice([&](Invoice* w) {
                typeInvoice(w, way.cellOpen);
                const QString typed = "FIT,2|HAUL,3"; // the open cell's quantity stored as the save leaves it
                runAsSuperuser(c.taken);
                way.save(w);
                const QStringList shown = told();
                ASSERT_EQ(shown.size(), 1) << shown.join(" / ").toStdString();
                EXPECT_TRUE(shown[0].startsWith("The user \"" + clerk + "\" may not read and write the tables of the "
                                                "database \"" + database + "\" on the server " + door->address() + ": "))
                    << shown[0].toStdString();
                EXPECT_TRUE(shown[0].contains("The server refused what was asked, and nothing of it was stored.\n\n"))
                    << shown[0].toStdString();
                EXPECT_TRUE(shown[0].contains("in psql:\n\n" + c.lines + "\n\nThen do it again.")) << shown[0].toStdString();
                EXPECT_TRUE(w->isDirty());
                EXPECT_EQ(linesShown(w), typed);
                EXPECT_EQ(stored(), before);

                runTheLines(shown[0]);
                save(w);
                EXPECT_EQ(told(), QStringList());
                EXPECT_FALSE(w->isDirty());
                EXPECT_EQ(stored().section(" last ", 0, 0).section(" / ", -1), number(w) + "|Rowan|125: FIT x2, HAUL x3");
                w->close();
            });
        }
    }
}

// The database made read-only, and the desk's session (after a restart) taking that: Save tells
// that it takes no changes and the line that lets it take them, stores nothing and keeps the
// invoice; once the line is run, the same Save stores it.
TEST_F(ServerGoneUnderADesk, ADatabaseThatTakesNoChangesIsToldAtSaveWithTheLineAndTheSameSaveWorksOnceRun)
{
    const QString before = stored();
    newInvoice([&](Invoice* w) {
        typeInvoice(w);
        const QString typed = linesShown(w);
        run("ALTER DATABASE " + database + " SET default_transaction_read_only = on");
        restart();
        save(w);
        const QStringList shown = told();
        EXPECT_EQ(shown, QStringList{"The database \"" + database + "\" on the server " + door->address()
                                     + " takes no changes: it was made read-only (default_transaction_read_only is on), "
                                       "so the server refused what was asked and nothing of it was stored.\n\nAsk the "
                                       "server's administrator to let it take changes again, in psql:\n\nSET "
                                       "default_transaction_read_only = off;\nALTER DATABASE "
                                     + database + " SET default_transaction_read_only = off;\n\nThen do it again."});
        EXPECT_TRUE(w->isDirty());
        EXPECT_EQ(linesShown(w), typed);
        EXPECT_EQ(stored(), before);
        // The window reads on while the line is not run yet (its customer chosen again), and
        // the next action's start (a list, the invoice's Email) finds the desk connected.
        chooseCustomer(w);
        EXPECT_TRUE(ConnectDatabase());
        EXPECT_EQ(told(), QStringList());

        runTheLines(shown.value(0));
        save(w);
        EXPECT_EQ(told(), QStringList());
        EXPECT_FALSE(w->isDirty());
        EXPECT_EQ(stored(), number(w) + "|Rowan|125: FIT x2, HAUL x3 last " + number(w));
        w->close();
    });
}

} // namespace
