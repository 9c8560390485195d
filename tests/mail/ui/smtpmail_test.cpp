/*
 * Drives the mail window against a local SMTP peer and compares what the user sees with what the
 * peer received. aimAt points a window at the peer and a click on Send starts the exchange; it
 * goes on in the event loop, so the tests wait with qWaitFor for a status text or a peer session
 * before they look. The OpenMail tests go one level up and check how a message and the Company row
 * fill the window. Connection, mail settings, openers and recorded prompts are shared globals, so
 * tests clear them for the next one.
 */
#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/data/dialect.h"
#include "core/ui/openers.h"
#include "mail/smtppeer.h"
#include "mail/ui/openmailwindow.h"
#include "mail/ui/smtpmail.h"
#include "support/recordingpresenter.h"
#include "support/schematest.h"
#include "support/whenmodal.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Creates the folder first, since opening a file does not. The bytes are on disk once f goes out
// of scope, and the path is returned so that the call can stand inside a constructor argument.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// A window ready to send to the peer.
void aimAt(SMTPmail& w, const SmtpPeer& peer)
{
    // The peer listens on the loopback address at a port known only at run time, so the port is
    // taken from it for each window.
    w.pbMailServer = "127.0.0.1";
    w.smtpPort = peer.serverPort();
    w.pbEmailFrom = "shop@example.com";
    w.Tobox->setText("ann@example.org");
    w.Subjekt->setText("Invoice # 0000123");
    w.Mailtxt->setPlainText("Invoice # 0000123 from Shop");
}
} // namespace

TEST(SmtpMailWindow, ControlsAndLoad)
{
    QTemporaryDir dir;
    const QString page = writeFile(dir.path() + "/Invoice.htm", "<html/>");
    SMTPmail w(page);
    // The widgets are looked up by object name, so renaming one in the window breaks this test
    // even if the member keeps its name.
    for (const char* name : {"Tobox", "Subjekt", "Mailtxt", "AttachmentList", "DataArrival", "Process", "frm1", "frm2",
                             "lblpcent", "SendMimeConnect", "Exit"})
        EXPECT_NE(w.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(w.windowTitle(), "E-Mail with Attachments!");
    EXPECT_EQ(w.Subjekt->maxLength(), 78);
    EXPECT_TRUE(w.frm2->isHidden());
    EXPECT_EQ(w.lblpcent->text(), "0%");
    EXPECT_EQ(w.SendMimeConnect->text(), "Send");
    EXPECT_EQ(w.Exit->text(), "Exit");
    ASSERT_EQ(w.AttachmentList->count(), 1);
    EXPECT_EQ(w.AttachmentList->item(0)->text(), page);
    EXPECT_TRUE(w.MimeMode);

    w.Tobox->setText("ann@example.org, ,bob@example.net");
    // The list is split at the commas and nothing is trimmed or dropped: the blank between two
    // commas stays as an entry of its own. An empty box gives an empty list, not a list with one
    // empty string.
    EXPECT_EQ(w.Recipients(), QStringList({"ann@example.org", " ", "bob@example.net"}));
    w.Tobox->setText("");
    EXPECT_EQ(w.Recipients(), QStringList());

    // A path of blanks counts as no attachment, so the list is empty and MimeMode is off.
    SMTPmail plain("  ");
    EXPECT_FALSE(plain.MimeMode);
    EXPECT_EQ(plain.AttachmentList->count(), 0);

    // DisableX leaves the window it gets as it was.
    const Qt::WindowFlags flags = plain.windowFlags();
    w.DisableX(&plain);
    w.DisableX(nullptr);
    EXPECT_EQ(plain.windowFlags(), flags);
    EXPECT_TRUE(plain.isEnabled());
    EXPECT_EQ(plain.windowTitle(), "E-Mail with Attachments!");
}

TEST(SmtpMailWindow, SendShowsRepliesStatusAndProgress)
{
    SmtpPeer peer;
    QTemporaryDir dir;
    SMTPmail w(writeFile(dir.path() + "/Invoice.htm", "<html>page</html>\r\n"));
    aimAt(w, peer);
    w.show();
    w.SendMimeConnect->click();
    // The click only starts the sending. qWaitFor keeps the event loop turning for up to 20
    // seconds, and on failure the last status text tells how far it got.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Process->text() == "Email has been sent!"; }, 20000))
        << w.Process->text().toStdString();
    EXPECT_EQ(w.lblpcent->text(), "100%");
    EXPECT_TRUE(w.frm2->isVisible());
    // At 100% the bar is 3300 twips wide; the expected width goes through TwipsToPixels so that it
    // is not tied to a pixel count.
    EXPECT_EQ(w.frm2->width(), TwipsToPixels(3300));
    EXPECT_TRUE(w.DataArrival->toPlainText().contains("220 peer.test ESMTP"));
    EXPECT_TRUE(w.DataArrival->toPlainText().contains("250 Queued"));
    EXPECT_TRUE(w.SendMimeConnect->isEnabled());
    ASSERT_EQ(peer.sessions.size(), 1u);
    EXPECT_EQ(peer.sessions[0].messages.size(), 1);
    EXPECT_EQ(w.RecipientIndex(), 0);
    // The presenter is shared, so prompts left here would upset later tests that count them.
    TestPresenter().clear();
}

TEST(SmtpMailWindow, TypedNonAsciiAddressesGoOnlyWhereTheServerCarriesThem)
{
    SmtpPeer peer;
    SMTPmail w("");
    aimAt(w, peer);
    w.show();
    w.Tobox->clear();
    // Typed character by character, as a keyboard with these letters gives them.
    for (QChar c : QString::fromUtf8("\"Παππά, Ζωή\" <zoë@bücher.example>"))
        QTest::sendKeyEvent(QTest::Click, w.Tobox, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // The comma inside the quotes does not split the entry, so this is one recipient, unlike the
    // plain list in ControlsAndLoad.
    EXPECT_EQ(w.Recipients(), QStringList({QString::fromUtf8("\"Παππά, Ζωή\" <zoë@bücher.example>")}));

    // The server offers no SMTPUTF8: after its hello the window says why and sends nothing.
    TestPresenter().clear();
    QTest::mouseClick(w.SendMimeConnect, Qt::LeftButton);
    // The message puts the whole entry in quotes, and the entry itself begins with one, hence the
    // two quotes in a row.
    const QString refusal = QString::fromUtf8(
        "The To box holds \"\"Παππά, Ζωή\" <zoë@bücher.example>\", whose name before \"@\" is not ASCII; the mail "
        "server does not offer SMTPUTF8 to carry it, so nothing was sent.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Process->text() == refusal; }, 20000)) << w.Process->text().toStdString();
    EXPECT_TRUE(TestPresenter().prompts().contains(refusal));
    // There is a session, because the window must greet the server to learn what it offers, but no
    // message was handed over.
    EXPECT_TRUE(peer.sessions[0].messages.isEmpty());
    EXPECT_TRUE(w.SendMimeConnect->isEnabled());

    // Offered: the same click sends it.
    peer.replies["EHLO"] = {"250-peer.test\r\n250 SMTPUTF8\r\n"};
    QTest::mouseClick(w.SendMimeConnect, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Process->text() == "Email has been sent!"; }, 20000))
        << w.Process->text().toStdString();
    ASSERT_EQ(peer.sessions.size(), 2u);
    // The third command of the session, after the hello and MAIL. The name before "@" goes out as
    // raw UTF-8, where C3 AB is "ë", while the domain is turned into its ASCII form.
    EXPECT_EQ(peer.sessions[1].lines[2], "RCPT TO: <zo\xC3\xAB@xn--bcher-kva.example>");
    // The header cannot hold the Greek name as it stands, so it goes as a Base64 encoded word.
    EXPECT_TRUE(peer.sessions[1].rawMessages[0].contains("\r\nTo: =?UTF-8?B?"));
    TestPresenter().clear();
}

TEST(SmtpMailWindow, ClosingStopsSendingWipesTheLoginAndRemovesThePrivateFile)
{
    SmtpPeer peer;
    // With no reply to MAIL the sending hangs in mid-session, so Exit meets a connection that is
    // still at work.
    peer.replies["MAIL"] = {}; // the server goes silent
    // The folder decides the file's fate: closing removes an attachment that lies in the mail
    // folder, and the second half of this test shows that one elsewhere is kept.
    const QString mailFile = writeFile(ProgramPath("mail") + "/Invoice-a1B2c3.htm", "<html/>");
    // The members are read after Exit, so the window must outlive its own closing; the test
    // deletes it at the end.
    auto* w = new SMTPmail(mailFile);
    aimAt(*w, peer);
    w->strAuthUser = "mailer";
    w->strAuthPass = "pa55word";
    w->show();
    w->SendMimeConnect->click();
    // Waits for the first command to arrive, so that the connection is known to be up. The check
    // for an empty list comes first because sessions[0] does not exist before the peer has
    // accepted one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.sessions.empty() && peer.sessions[0].lines.size() >= 1; }, 20000));
    w->Exit->click();
    EXPECT_TRUE(w->strAuthPass.isEmpty());
    EXPECT_TRUE(w->strAuthUser.isEmpty());
    EXPECT_EQ(w->SmtpState(), SmtpClient::Finished);
    // The peer learns of the closed connection only through the event loop, so this is waited for,
    // while the state on the window's side is settled as soon as click() returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.sessions[0].closed; }, 5000));
    EXPECT_FALSE(QFile::exists(mailFile));
    const QString ini = MainIniPath();
    EXPECT_EQ(ReadIniString(ini, "EMail_control", "FontName", ""), "Arial");
    EXPECT_EQ(ReadIniString(ini, "EMail_control", "FontSize", ""), "7.8");
    EXPECT_FALSE(ReadIniString(ini, "EMail_control", "ForeColor", "").isEmpty());
    EXPECT_FALSE(ReadIniString(ini, "EMail_control", "BackColor", "").isEmpty());
    delete w;

    // A file outside the mail folder is the user's own.
    QTemporaryDir dir;
    const QString own = writeFile(dir.path() + "/Invoice.htm", "<html/>");
    SMTPmail other(own);
    other.show();
    other.close();
    EXPECT_TRUE(QFile::exists(own));
    TestPresenter().clear();
}

// ---------------------------------------------------------------------------------------------
// OpenMailWindow over the company record

class OpenMail : public SchemaTest {
protected:
    OpenMail() : SchemaTest(Objects::Tables) {}
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The mail login lives in columns with other names: DefaultEmail is the switch for it,
        // PaymentTerm holds the user and Type the password. Type is quoted through the dialect
        // because the test runs on both engines.
        exec("insert into Company (CompanyName, DefaultEmail, PaymentTerm, " + conn->dialect().quoteIdentifier("Type")
             + ") values ('Shop', ?, 'mailer', 'pa55word')",
             {QVariant(true)});
        DbConnection = db->connect();
        DbConnectionString = DbConnection->connectionString();
        SmtpServer = "mail.example.com";
        CompanyEmail = "shop@example.com";
        SetMailWindowDelay(0);
        TestPresenter().clear();
    }
    void TearDown() override
    {
        DbConnection.reset();
        SmtpServer.clear();
        CompanyEmail.clear();
        SetOpener(OpenerKind::MailWindow, {});
        TestPresenter().clear();
        SchemaTest::TearDown();
    }

    // The window's state, read while it is up; then Exit.
    QStringList openedWith(const std::function<void()>& open)
    {
        QStringList seen;
        // Armed before open() runs, as open() does not return until the window is closed. The nine
        // strings are gathered in the order of the expected lists below, so both have to change
        // together.
        WhenModalIs<SMTPmail>([&seen](SMTPmail* w) {
            seen << w->windowTitle() << w->Tobox->text() << w->Subjekt->text() << w->Mailtxt->toPlainText() << w->pbAttach
                 << w->pbMailServer << w->pbEmailFrom << w->strAuthUser << w->strAuthPass;
            w->Exit->click();
        });
        open();
        return seen;
    }
};

TEST_P(OpenMail, TheWindowGetsTheMessageAndTheCompanysMailSettings)
{
    const QStringList expected{"E-mail:Invoice # 0000123", "ann@example.org", "Invoice # 0000123",
                               "Invoice # 0000123 from Shop", "/tmp/Invoice.htm", "mail.example.com",
                               "shop@example.com", "mailer", "pa55word"};
    EXPECT_EQ(openedWith([] {
                  // The attachment is only a path to compare here; it lies outside the mail folder
                  // and nothing is written to it.
                  OpenMailWindow("ann@example.org", "Invoice # 0000123 from Shop", "Invoice # 0000123", "/tmp/Invoice.htm");
              }),
              expected);

    // Through the registry, as lower windows open it; the switch off leaves the login empty.
    exec("update Company set DefaultEmail = ?", {QVariant(false)});
    SetOpener(OpenerKind::MailWindow, &OpenMailWindowFor);
    OpenRequest request;
    request.kind = OpenerKind::MailWindow;
    // The presets carry the same four values that OpenMailWindow takes as arguments, here with an
    // empty address.
    request.presets = {{Preset::MailTo, ""},
                       {Preset::MailText, "Customer #  from Shop"},
                       {Preset::Subject, "Statement "},
                       {Preset::Attachment, "/tmp/Customer.htm"}};
    EXPECT_EQ(openedWith([&] { EXPECT_FALSE(OpenWindow(request).saved); }),
              QStringList({"E-mail:Statement ", "", "Statement ", "Customer #  from Shop", "/tmp/Customer.htm",
                           "mail.example.com", "shop@example.com", "", ""}));
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST_P(OpenMail, WithoutMailSettingsNoWindowOpens)
{
    SmtpServer = "  ";
    // No WhenModalIs is armed, since the call is expected to report and return without a window.
    OpenMailWindow("ann@example.org", "text", "subject", "");
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Note the SMTP in settings of the  your Company");

    TestPresenter().clear();
    // SmtpServer is still blank at this point, yet the prompt is a different one, with "server" in
    // it: the missing Company row is noticed before the blank setting.
    exec("delete from Company");
    OpenMailWindow("ann@example.org", "text", "subject", "");
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Note the SMTP server in settings of the  your Company");
}

STOCKLANE_BOTH_ENGINES(OpenMail);
