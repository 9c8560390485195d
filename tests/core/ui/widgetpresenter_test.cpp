// The message boxes of the program.
#include "core/ui/widgetpresenter.h"

#include "core/ui/wholetexts.h"

#include "support/whenmodal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

TEST(WidgetPresenter, ABoxIsWideEnoughForItsWholeTitle)
{
    // Given short prompts under titles of several lengths, the box is at least as wide as its
    // title in a bold face plus the room of the title bar's icon and buttons.
    WidgetPresenter presenter;
    for (const QString& title : {QStringLiteral("Login"), QStringLiteral("Wrenfold Inventory System"),
                                 QStringLiteral("Wrenfold Inventory System: Restore Database backup from  file")}) {
        SCOPED_TRACE(title.toStdString());
        int width = 0, needed = 0;
        WhenModalIs<QMessageBox>([&](QMessageBox* box) {
            QFont bold = box->font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(title) + 100;
            width = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(presenter.messageBox(QStringLiteral("OK?"), Vb::OKOnly, title, 0), Vb::OK);
        EXPECT_GE(width, needed);
    }
}

// A command in a message reads whole on one line at every font, wherever the text around it
// puts it at a line's end: the box breaks lines at blanks only, never after a hyphen of an
// option, and keeps the program's name with its option. The words are the prompt's.
TEST(WidgetPresenter, ACommandInAMessageIsNeverBrokenAcrossLines)
{
    const QString command = QStringLiteral("stocklane --new-server-database");
    const QFont before = QApplication::font();
    int brokenWithoutIt = 0, placements = 0;
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        QFont font = before;
        font.setPointSizeF(size);
        QApplication::setFont(font);
        for (int words = 0; words < 40; ++words) {
            const QString prompt = QStringLiteral("The database \"shop\" on the server localhost:5432 does not hold "
                                                  "the program's tables%1.\n\nTo make them, run: %2")
                                       .arg(QString(" again").repeated(words), command);
            const std::unique_ptr<QMessageBox> box = MakeMessageBox(prompt, Vb::OKOnly, QStringLiteral("Stocklane"));
            box->show();
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // The same words in the same order, only some blanks now line breaks.
            const QRegularExpression blanks("[ \n]");
            EXPECT_EQ(label->text().split(blanks), prompt.split(blanks));
            // The lines the label lays its text out in, and whether the command's first and last
            // character share one.
            const auto commandWhole = [&](QString text) {
                // As a label draws plain text: a line break is a line separator to the layout.
                text.replace('\n', QChar::LineSeparator);
                QTextLayout layout(text, label->font());
                QTextOption option;
                option.setWrapMode(QTextOption::WordWrap);
                layout.setTextOption(option);
                layout.beginLayout();
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                    line.setLineWidth(label->contentsRect().width());
                layout.endLayout();
                const int start = int(text.lastIndexOf(QStringLiteral("stocklane")));
                return layout.lineForTextPosition(start).lineNumber()
                       == layout.lineForTextPosition(int(text.size()) - 1).lineNumber();
            };
            ++placements;
            EXPECT_TRUE(commandWhole(label->text())) << size << " pt, " << words << " words before it";
            brokenWithoutIt += !commandWhole(prompt);
            box->hide();
        }
    }
    QApplication::setFont(before);
    EXPECT_GT(brokenWithoutIt, 0) << "some placements would break the command of the plain text, of "
                                  << placements;
    // Lines break at the last blank that keeps them within the width; a word wider than it keeps
    // a line of its own; blanks that lead a paragraph stay.
    const QFontMetrics fm(QApplication::font());
    const int word = fm.horizontalAdvance("stocklane --open-server");
    EXPECT_EQ(MessageBoxText("To open it run stocklane --open-server now", fm, word),
              "To open it run\nstocklane --open-server\nnow");
    EXPECT_EQ(MessageBoxText(" Can not find a-very-long-word-indeed", fm, fm.horizontalAdvance("a-very")),
              " Can\nnot\nfind\na-very-long-word-indeed");
    EXPECT_EQ(MessageBoxText("one line\n\nand two", fm, 1000), "one line\n\nand two");
}

// What the backup, restore and login commands say, as they say it (a server, a database, a user
// and files of a shop put in), each under the title it is shown with.
struct CommandMessage {
    const char* title;
    QString prompt;
};

QList<CommandMessage> commandMessages()
{
    const char* app = "Wrenfold Inventory System";
    const QString kept = "\nThe previous database was kept.";
    const QString archive = "/home/anna/Backups/SQL_Inv.zip";
    return {
        {app, "The database \"shop\" is in use on 1 other desk or connection (the program open there, or another "
              "program), and the server replaces no database in use. Close it there first, then restore again."
                  + kept},
        {app, "The database \"shop\" is in use on 2 other desks or connections (the program open there, or another "
              "program), and the server replaces no database in use. Close it there first, then restore again."
                  + kept},
        {app, "The database \"shop\" is being restored already (by another run of the program); try again when "
              "that restore has ended." + kept},
        {app, "The archive holds another program's database: SQL_Inv.dump has no table invoice, table invoicedetail, "
              "table sorder and 31 more. Choose a backup of this program's database." + kept},
        {app, "SQL_Inv.dump is no company database: it holds no tables." + kept},
        {app, "The restored database cannot be opened: FATAL:  database \"shop_restore_x1\" does not exist" + kept},
        {app, "The installed PostgreSQL client 13 is older than the server (15). Install postgresql-client-15."},
        {app, "No PostgreSQL client (pg_dump, pg_restore) is installed. Install postgresql-client-15."},
        {app, "The previous database is kept as shop_old_4fz1k2: ERROR:  database \"shop_old_4fz1k2\" is being "
              "accessed by other users"},
        {app, archive + " Restored Successfully to database shop"},
        {app, archive + " Restored Not Successfull "},
        {app, "The SQL database shop Backup Successfully to " + archive},
        {app, "The SQL Database 'shop' is absent!"},
        {app, "Backup file is empty!"},
        {app, " Can not find a current database!Use Menu item 'Open'"},
        {app, "The settings file cannot be written: /home/anna/.local/share/Stocklane/Invent.ini"},
        {app, "Only a database file (*.idb) can be backed up: /home/anna/Stocklane/Invent.idb"},
        {app, archive + " holds a database file (Invent.idb), not a backup of a server database.\n\nThe open database "
              "is the database \"shop\" on the server localhost:5432: it is restored from a backup of a server database "
              "(an archive holding SQL_Inv.dump). To restore the database file, open a database file first (File > "
              "Open Database)."},
        {app, "/home/anna/Backups/C_Invent.zip holds a backup of a server database (SQL_Inv.dump), not a database "
              "file.\n\nThe open database is the file /home/anna/Stocklane/Invent.idb: it is restored from a backup of "
              "a database file (an archive holding a .idb file). To restore the server database, open it first: "
              "stocklane --open-server"},
        {app, "Backup and restore work on the open database, the database \"shop\" on the server localhost:5432. The "
              "database \"shop2\" on the server localhost:5432 is not open.\n\nTo back up or restore that one, open it "
              "first: stocklane --open-server"},
        {app, "The server localhost:5432 lets user \"anna\" into the database \"shop\", but not into its database "
              "\"postgres\", from which a restore replaces \"shop\". Ask the server's administrator to let the user "
              "into \"postgres\" (pg_hba.conf), then restore again.\n\nFATAL:  no pg_hba.conf entry for host \"::1\", "
              "user \"anna\", database \"postgres\""},
        {app, "The database \"shop\" on the server localhost:5432 belongs to \"stock\", and the user \"clerk\" is not "
              "a member of \"stock\": restored by \"clerk\", the database would be \"clerk\"'s, and the desks that log in "
              "as \"stock\" would lose it. The database \"shop\" was left as it is.\n\nRestore it with the login "
              "\"stock\", or ask the server's administrator to make \"clerk\" a member of \"stock\", in psql:\n\nGRANT "
              "stock TO clerk;\n\nThen restore again."},
        {app, "The server localhost:5432 does not answer. Is it running, and does it take connections from this "
              "computer?\n\nconnection to server at \"localhost\" (::1), port 5432 failed: Connection refused"},
        {app, "The server localhost:5432 does not let user \"anna\" into the database \"shop\": the user name or the "
              "password is wrong, or the user may not use that database."},
        {app, "The server localhost:5432 has no database \"shop\".\n\nTo make it, run: stocklane --new-server-database"},
        {app, "The server localhost:5432 does not let user \"clerk\" into the database \"shop\": the user name or the "
              "password is wrong, or the user may not use that database.\n\nconnection to server at \"localhost\" "
              "(127.0.0.1), port 5432 failed: password authentication failed for user \"clerk\"\n\nThe settings were "
              "left as they were. If the user's password or name was changed, type the new one in the login window "
              "that follows and press OK: it is kept for the next start. Otherwise ask the server's administrator to "
              "let the user in."},
        {app, "The server localhost:5432 has no database \"shop\".\n\nThe settings were left as they were. If the "
              "database was renamed, type its new name in the login window that follows and press OK: it is kept for "
              "the next start. If it was dropped, make it anew and restore its backup over it: stocklane "
              "--new-server-database, then File > Restore."},
        {app, "The database \"shop\" on the server localhost:5432 is made with encoding LATIN1, collation \"C\" and "
              "character type \"C\": the program's databases are UTF8 with collation \"C\" and character type "
              "\"C.UTF-8\", which keep every text and match names in any letter case. It was left as it is.\n\nWhat it "
              "holds can move to a database made so under another name: the server's administrator makes it (in "
              "psql), stocklane --new-server-database fills it, and File > \"Import from previous database\" brings "
              "this one's lists over. Dropping this database to make it anew deletes what it holds.\n\nCREATE DATABASE "
              "shop_new OWNER anna TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8';"},
        {app, "The user \"clerk\" may not create databases on the server localhost:5432.\n\nAsk the server's "
              "administrator to make the database \"shop\" for it as the README says, in psql:\n\nCREATE DATABASE shop "
              "OWNER clerk TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8';\n\nThen press OK "
              "again (or later run stocklane --new-server-database): the program fills the empty database. Or give a "
              "user that may create databases (CREATEDB)."},
        {app, "The database \"shop\" on the server localhost:5432 holds the program's tables already: it was left as "
              "it is.\n\nTo work in it, run: stocklane --open-server\nFor a new database, give another name."},
        {app, "The port of the server \"localhost:abc\" must be a number from 1 to 65535, after the server's name "
              "and a colon (for example localhost:5432)."},
        {app, "The server \"localhost:5432:1\" is written in none of the forms the program reads: a name or address "
              "(localhost), the same with a colon and the port (localhost:5433), or an IPv6 address, in brackets "
              "before a port (::1, [::1]:5433)."},
        {app, "The user \"clerk\" may not read and write the tables of the database \"shop\" on the server "
              "localhost:5432: it has no rights on table company, table customer, table vendor and 140 more. The "
              "settings were left as they were.\n\nAsk the server's administrator to let the user work with the "
              "database's tables by making it a member of their owner, in psql:\n\nGRANT stock TO clerk;\n\nThen "
              "press OK again. The membership lasts through the program's upgrades and restores. Or give the login "
              "that owns the tables."},
        {app, "The user \"stock\" may not read and write the tables of the database \"shop\" on the server "
              "localhost:5432: it has no rights on table invoice, sequence invoice_invkey_seq, table invoicedetail and "
              "126 more. The settings were left as they were.\n\nAsk the server's administrator to let the user work "
              "with the database's tables by giving it what \"clerk\" owns, in psql:\n\n\\c shop\nREASSIGN OWNED BY "
              "clerk TO stock;\n\nThen press OK in the login window that follows, or start the program again. \"clerk\" "
              "is a member of the user already (so the user cannot be made a member of it) and keeps its way in "
              "through the user; REASSIGN OWNED gives the user also the databases \"clerk\" owns. Or give the login "
              "that owns the tables."},
        {app, "The database \"shop3\" on the server localhost:5432 belongs to another login, \"postgres\": the user "
              "\"stock\" may not fill it with the program's tables. It was left as it is.\n\nAsk the server's "
              "administrator to give the database to the user, in psql:\n\nALTER DATABASE shop3 OWNER TO stock;\n\n"
              "Then press OK again. Or give another name."},
        {app, "The dump in the archive (Torvadb.dat) is damaged and cannot be restored. Choose another backup." + kept
                  + "\n\npg_restore: error: could not execute query: ERROR:  invalid byte sequence for encoding "
                    "\"UTF8\": 0xff"},
        {app, "The dump in the archive (Torvadb.dat) was written by a newer PostgreSQL than this computer's pg_restore "
              "15 reads, and cannot be restored here. Install a newer postgresql-client, or choose another backup."
                  + kept + "\n\npg_restore: error: unsupported version (1.16) in file header"},
        {app, "Not connect with Database"},
        {"Save", "Are you sure you want to replace existing datadase?"},
        {"SQL Server ", "Are you sure you want to create Database shop?"},
        {"Login", "Invalid Password, try again!"},
        {"Error Message", "The SQL database is not indicated"},
    };
}

// Every message of the backup, restore and login commands shows in the lines the program broke
// it into and no others: at each font size, with each icon and none, under its own title and
// under a title wider than the box would be, so that Qt lays the text out in a box wider than
// its text needs. Qt wraps a line itself when the label it lays the text out in has less room
// than the line; the label's height at its width is then more than at a width without limit.
TEST(WidgetPresenter, TheProgramsLineBreaksAreTheOnlyOnesInEveryCommandMessage)
{
    const QFont before = QApplication::font();
    const int icons[] = {0, Vb::Information, Vb::Exclamation, Vb::Question, Vb::Critical};
    for (const int size : {8, 11, 14}) {
        QFont font = ProgramWindowFont();
        font.setPointSize(size);
        QApplication::setFont(font);
        for (const CommandMessage& m : commandMessages())
            for (const QString& title : {QString(m.title), QStringLiteral("Wrenfold Inventory System: Restore SQL "
                                                                          "Server database from a backup file")})
                for (const int icon : icons) {
                    SCOPED_TRACE(QStringLiteral("%1 pt, icon %2, title \"%3\": %4")
                                     .arg(size)
                                     .arg(icon)
                                     .arg(title, m.prompt)
                                     .toStdString());
                    const std::unique_ptr<QMessageBox> box =
                        MakeMessageBox(m.prompt, (icon == Vb::Question ? Vb::YesNo : Vb::OKOnly) | icon, title);
                    box->show();
                    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                    ASSERT_NE(label, nullptr);
                    // The program's lines: the prompt's words, some blanks now line breaks.
                    const QRegularExpression blanks("[ \n]");
                    EXPECT_EQ(label->text().split(blanks), m.prompt.split(blanks));
                    if (label->wordWrap())
                        EXPECT_EQ(label->heightForWidth(label->width()), label->heightForWidth(QWIDGETSIZE_MAX))
                            << "lines wrapped in a label " << label->width() << " px wide: "
                            << label->text().toStdString();
                    // Under its own title the box is no wider than Qt lets it grow before it
                    // wraps (half the screen, at most 500 pixels), but for a path wider than that.
                    if (title == m.title && !m.prompt.contains('/'))
                        EXPECT_LE(box->width(), std::min(box->screen()->availableGeometry().width() / 2, 500));
                    box->hide();
                }
    }
    QApplication::setFont(before);
}

// A box keeps to its screen's height at every font size, however many lines its text has (a
// tool's words, dozens of lines of them): it shows its first lines, then where the whole text is,
// and its details hold the whole text. A text that fits has no details.
TEST(WidgetPresenter, NoBoxIsTallerThanItsScreen)
{
    QStringList lines{QStringLiteral("The dump cannot be restored:")};
    for (int i = 1; i <= 76; ++i)
        lines << QStringLiteral("    line %1 of the tool's words").arg(i);
    const QString tall = lines.join('\n');
    const QFont before = QApplication::font();
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        SCOPED_TRACE(size);
        QFont font = before;
        font.setPointSizeF(size);
        QApplication::setFont(font);
        for (const QString& prompt : {tall, lines.mid(0, 3).join('\n')}) {
            const std::unique_ptr<QMessageBox> box = MakeMessageBox(prompt, Vb::OKOnly | Vb::Exclamation, "Stocklane");
            box->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
            const int screen = box->screen()->availableGeometry().height();
            EXPECT_LE(box->frameGeometry().height(), screen);
            if (prompt == tall) {
                EXPECT_EQ(box->detailedText(), prompt);
                EXPECT_TRUE(box->text().startsWith(lines[0] + '\n' + lines[1]));
                EXPECT_TRUE(box->text().endsWith("\n...\n\nThe whole text: Show Details..."));
                // Shown, the details keep the box within the screen too.
                QPushButton* details = nullptr;
                for (QPushButton* b : box->findChildren<QPushButton*>())
                    if (b->text().startsWith("Show Details"))
                        details = b;
                ASSERT_NE(details, nullptr);
                details->click();
                QApplication::processEvents();
                EXPECT_TRUE(details->text().startsWith("Hide Details"));
                EXPECT_LE(box->frameGeometry().height(), screen);
            } else {
                EXPECT_EQ(box->detailedText(), "");
                EXPECT_EQ(box->text(), prompt);
            }
        }
    }
    QApplication::setFont(before);
}
