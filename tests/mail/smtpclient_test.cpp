// The SMTP client against a scripted peer on loopback (tests/mail/smtppeer.h).
#include "core/appstate.h"
#include "core/settings.h"
#include "mail/mailaddress.h"
#include "mail/smtpclient.h"
#include "mail/smtppeer.h"
#include "support/recordingpresenter.h"

#include <QFile>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// send() drops this box by comparing the whole prompt, so the text must match the client's
// exactly; otherwise the expected box lists would differ between hosts with and without a network.
const char* const kNoInternet = "No Internet connection has been detected, try to send Email anyway?";

// What a send showed: the boxes (but the network question, which depends on the host), the
// statuses and the replies.
struct SendRun {
    // What SmtpClient::send() returned: false means the mail was refused before the dialogue, and
    // then the helper does not wait for the finished signal.
    bool started = false;
    bool finished = false;
    bool allSent = false;
    QStringList statuses;
    QStringList replies;
    QStringList boxes;
    // Positions in the recipient list as it was split, blank entries counted, so a skipped blank
    // leaves a gap in the numbers.
    QList<int> sentTo;
};

// Aims one client at a scripted peer. A test changes the peer's replies, the settings or the
// content, calls send() and reads the outcome from the returned SendRun and from peer.sessions.
// The client lives as long as the test, so the position it keeps in the recipient list carries
// over from one send to the next, and peer.sessions grows until the test clears it.
class SmtpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestPresenter().clear();
        // MainCharset is global to the program: it is saved here and put back in TearDown(), so
        // that a test that sets another charset does not change later ones. With 0, the messages
        // below name code page 1252.
        savedCharset_ = MainCharset;
        MainCharset = 0;
        settings.server = "127.0.0.1";
        settings.port = peer.serverPort();
        settings.timeoutMs = 10000;
        content.from = "shop@example.com";
        content.subject = "Invoice # 0000123";
        content.text = "Invoice # 0000123 from Shop";
        content.mime = true;
        ASSERT_TRUE(peer.isListening());
    }
    void TearDown() override { MainCharset = savedCharset_; }

    // Trusts the test CA and shows the signed certificate on STARTTLS.
    void useTls(bool trusted = true)
    {
        // Even for trusted = false the CA goes into the settings, so that such a send fails
        // because of the certificate shown and not because no CA was given.
        const TestCertificates& c = MakeTestCertificates();
        ASSERT_TRUE(c.ok) << c.error.toStdString();
        peer.offerStartTls = true;
        peer.certificate = trusted ? c.server : c.stranger;
        peer.key = trusted ? c.serverKey : c.strangerKey;
        settings.extraCaCertificates = {c.ca};
    }

    // Writes a file into the test's own folder and returns its path; the file is closed, and so
    // written out, when the function returns. A second call with the same name replaces the first
    // file, so two attachments of one message need different names.
    QString attachment(const QByteArray& bytes, const QString& name = "Invoice.htm")
    {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // Runs one whole send and gathers what it showed. The order matters: the signals are connected
    // before the client starts, because a refusal can report its status from inside
    // SmtpClient::send(), and they are disconnected before r goes out of use.
    SendRun send(const QString& to)
    {
        SendRun r;
        client.setRecipients(SplitMailAddresses(to));
        QObject::connect(&client, &SmtpClient::statusChanged, [&r](const QString& s) { r.statuses << s; });
        QObject::connect(&client, &SmtpClient::replyReceived, [&r](const QString& s) { r.replies << s; });
        QObject::connect(&client, &SmtpClient::recipientSent, [&r](int i) { r.sentTo << i; });
        QObject::connect(&client, &SmtpClient::finished, [&r](bool ok) {
            r.finished = true;
            r.allSent = ok;
        });
        r.started = client.send(settings, content);
        // The finished signal is awaited only after a start that succeeded. The event loop has to
        // run meanwhile, since client and peer share this thread's sockets and signals.
        if (r.started)
            EXPECT_TRUE(QTest::qWaitFor([&r] { return r.finished; }, 20000)) << "the send did not end";
        // Let the peer read what was written last (QUIT) and see the link close, however long a
        // loaded machine takes.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                // Looks at the sessions of earlier sends in the same test too. With no session at
                // all the condition holds at once, so a send refused before connecting costs no
                // waiting.
                return std::all_of(peer.sessions.cbegin(), peer.sessions.cend(), [](const PeerSession& s) { return s.closed; });
            },
            20000))
            << "the peer did not see the link close";
        // The lambdas hold a reference to the local r, so none may stay connected after the
        // return. This drops every connection to the client's signals, also those a test made
        // itself, which must therefore be made anew before each send.
        client.disconnect();
        for (const ShownBox& b : TestPresenter().shown)
            if (b.prompt != kNoInternet)
                r.boxes << b.prompt;
        // Emptied here so that the next send in the same test starts with no boxes of this one.
        TestPresenter().clear();
        return r;
    }

    SmtpPeer peer;
    SmtpClient client;
    SmtpSettings settings;
    MailContent content;
    QTemporaryDir dir;

private:
    long savedCharset_ = 0;
};

QStringList verbsOf(const SmtpPeer& peer, int session) { return peer.verbs(session); }
} // namespace

TEST(SmtpRuntime, TlsIsAvailable)
{
    // The STARTTLS tests below need Qt's TLS library. Where it cannot be loaded, this test says so
    // directly, while those would fail with less telling messages.
    EXPECT_TRUE(QSslSocket::supportsSsl()) << QSslSocket::sslLibraryVersionString().toStdString();
}

TEST_F(SmtpClientTest, WithoutLoginOrStartTlsTheMessageGoesInTheClear)
{
    content.attachments = {attachment("<html>page</html>\r\n")};
    const SendRun r = send("ann@example.org");
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(r.allSent);
    ASSERT_EQ(peer.sessions.size(), 1u);
    // The exact list also proves what was not sent: no STARTTLS where the peer offers none, and no
    // AUTH without a login.
    EXPECT_EQ(verbsOf(peer, 0), QStringList({"EHLO", "MAIL", "RCPT", "DATA", "QUIT"}));
    const QList<QByteArray>& lines = peer.sessions[0].lines;
    EXPECT_EQ(lines[1], "MAIL FROM: <shop@example.com>");
    EXPECT_EQ(lines[2], "RCPT TO: <ann@example.org>");
    // EHLO names the host with a dot in its name, else the local address in brackets.
    const QByteArray hello = lines[0].mid(5);
    EXPECT_TRUE(hello == "[127.0.0.1]" || (hello.contains('.') && !hello.startsWith('['))) << hello.constData();
    EXPECT_EQ(peer.sessions[0].messages.size(), 1);
    EXPECT_EQ(r.statuses.last(), "Email has been sent!");
    EXPECT_TRUE(r.statuses.contains("Connected to 127.0.0.1"));
    EXPECT_EQ(r.replies.first(), "220 peer.test ESMTP");
    // After a complete send the position is back at the first recipient, so the next send begins
    // with the whole list again.
    EXPECT_EQ(client.recipientIndex(), 0);
    EXPECT_EQ(client.SmtpState(), SmtpClient::Finished);
    EXPECT_TRUE(peer.sessions[0].closed);
}

TEST_F(SmtpClientTest, LoginGoesOnlyInsideTlsAndIsNeverShown)
{
    useTls();
    settings.user = "mailer";
    settings.password = "pa55word";
    const SendRun r = send("ann@example.org");
    ASSERT_TRUE(r.allSent) << r.statuses.join(" | ").toStdString();
    // The two answers to AUTH LOGIN carry no verb of their own; the peer lists them as USER and
    // PASS. Entry i here belongs to lines[i] and secured[i] below. The second EHLO is needed
    // because what the server said before TLS no longer counts.
    EXPECT_EQ(verbsOf(peer, 0),
              QStringList({"EHLO", "STARTTLS", "EHLO", "AUTH", "USER", "PASS", "MAIL", "RCPT", "DATA", "QUIT"}));
    const PeerSession& s = peer.sessions[0];
    // Only the first EHLO and STARTTLS itself may travel in the clear; from index 2 on, each line
    // has to arrive inside TLS.
    EXPECT_FALSE(s.secured[0]);
    EXPECT_FALSE(s.secured[1]);
    for (int i = 2; i < s.lines.size(); ++i)
        EXPECT_TRUE(s.secured[i]) << s.lines[i].constData();
    EXPECT_EQ(s.lines[3], "AUTH LOGIN");
    EXPECT_EQ(s.lines[4], "bWFpbGVy");
    EXPECT_EQ(s.lines[5], "cGE1NXdvcmQ=");
    const QString shown = (r.statuses + r.replies).join('\n');
    // The base64 forms are looked for as well as the password itself, because anyone can turn
    // base64 back into the text.
    for (const char* secret : {"pa55word", "cGE1NXdvcmQ=", "bWFpbGVy"})
        EXPECT_FALSE(shown.contains(secret)) << secret;

    // Without a login the server's STARTTLS is taken all the same.
    peer.sessions.clear();
    settings.user.clear();
    settings.password.clear();
    ASSERT_TRUE(send("ann@example.org").allSent);
    EXPECT_EQ(verbsOf(peer, 0), QStringList({"EHLO", "STARTTLS", "EHLO", "MAIL", "RCPT", "DATA", "QUIT"}));
}

TEST_F(SmtpClientTest, NoLoginAndNoMessageWhereTheServerOffersNoTls)
{
    settings.user = "mailer";
    settings.password = "pa55word";
    const SendRun r = send("ann@example.org");
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.allSent);
    // A login set but no STARTTLS offered ends the dialogue right after EHLO. The message is held
    // back too and does not go out without the login.
    EXPECT_EQ(verbsOf(peer, 0), QStringList({"EHLO", "QUIT"}));
    EXPECT_TRUE(peer.sessions[0].messages.isEmpty());
    EXPECT_EQ(r.statuses.last(),
              "The mail server offers no encrypted connection; the login and the message were not sent.");

    // A blank password means no login: the message goes as without one.
    peer.sessions.clear();
    // The user name is still set, so the blank password alone decides that there is no login, and
    // with it goes the demand for TLS.
    settings.password = "  ";
    ASSERT_TRUE(send("ann@example.org").allSent);
    EXPECT_EQ(verbsOf(peer, 0), QStringList({"EHLO", "MAIL", "RCPT", "DATA", "QUIT"}));
}

TEST_F(SmtpClientTest, AnUntrustedCertificateOrPlantedBytesEndTheDialogue)
{
    useTls(false);
    settings.user = "mailer";
    settings.password = "pa55word";
    SendRun r = send("ann@example.org");
    EXPECT_FALSE(r.allSent);
    // Not even QUIT follows a failed handshake: the client says nothing more on a link it could
    // not secure.
    EXPECT_EQ(verbsOf(peer, 0), QStringList({"EHLO", "STARTTLS"}));
    EXPECT_TRUE(r.statuses.last().startsWith("The secure connection to 127.0.0.1 failed: ")) << r.statuses.last().toStdString();

    // Bytes after the "220" to STARTTLS, before any handshake, could be a planted reply.
    useTls();
    // The good certificate is back in place, so only the extra bytes can end this second send. The
    // sessions are cleared so that index 0 is the new one.
    peer.sessions.clear();
    peer.replies["STARTTLS"] = {"220 Go ahead\r\n250 planted\r\n"};
    r = send("ann@example.org");
    EXPECT_FALSE(r.allSent);
    EXPECT_EQ(verbsOf(peer, 0), QStringList({"EHLO", "STARTTLS"}));
    EXPECT_EQ(r.statuses.last(),
              "The mail server sent more than its answer to STARTTLS; the dialogue was ended and nothing was sent.");
}

TEST_F(SmtpClientTest, SplitAndMultiLineRepliesCountOnce)
{
    // Each list holds the pieces of one reply. The greeting is cut inside its code, "22" and "0
    // peer.test", so the client must collect bytes until a line is complete before it reads the
    // number.
    peer.replies["CONNECT"] = {"22", "0 peer.test", " ESMTP\r\n"};
    peer.replies["EHLO"] = {"250-peer.test\r\n250-SIZE 1000", "0000\r\n250-8BITMIME\r\n", "250 HELP\r\n"};
    // A dash after the code means that more lines follow. If each line counted as a reply, "250
    // OK" would be taken as the answer to RCPT TO, and DATA would go out too early.
    peer.replies["MAIL"] = {"250-Sender\r\n250 OK\r\n"};
    const SendRun r = send("ann@example.org");
    ASSERT_TRUE(r.allSent) << r.statuses.join(" | ").toStdString();
    EXPECT_EQ(verbsOf(peer, 0), QStringList({"EHLO", "MAIL", "RCPT", "DATA", "QUIT"}));
    EXPECT_EQ(r.replies.first(), "220 peer.test ESMTP");
    // A reply of several lines is reported once, with its inner line ends kept and the last one
    // removed.
    EXPECT_EQ(r.replies.at(1), "250-peer.test\r\n250-SIZE 10000000\r\n250-8BITMIME\r\n250 HELP");
}

TEST_F(SmtpClientTest, EhloRefusedFallsBackToHelo)
{
    peer.replies["EHLO"] = {"502 Not implemented\r\n"};
    ASSERT_TRUE(send("ann@example.org").allSent);
    EXPECT_EQ(verbsOf(peer, 0), QStringList({"EHLO", "HELO", "MAIL", "RCPT", "DATA", "QUIT"}));
    // mid(5) cuts off "EHLO " and "HELO ": the fallback must give the same host name as the
    // refused greeting.
    EXPECT_EQ(peer.sessions[0].lines[0].mid(5), peer.sessions[0].lines[1].mid(5));
}

TEST_F(SmtpClientTest, EachRecipientGetsAConnectionAndBlankOnesAreSkipped)
{
    const SendRun r = send("ann@example.org, ,bob@example.net");
    ASSERT_TRUE(r.allSent);
    ASSERT_EQ(peer.sessions.size(), 2u);
    // The list splits into three entries with a blank at index 1. It gets no connection, yet it
    // keeps its number, so Bob is reported as 2.
    EXPECT_EQ(r.sentTo, QList<int>({0, 2}));
    EXPECT_EQ(peer.sessions[0].lines[2], "RCPT TO: <ann@example.org>");
    EXPECT_EQ(peer.sessions[1].lines[2], "RCPT TO: <bob@example.net>");
    // Each message names only its own recipient in To, so the recipients do not learn of each
    // other.
    EXPECT_TRUE(peer.sessions[0].messages[0].contains("\r\nTo: ann@example.org\r\n"));
    EXPECT_TRUE(peer.sessions[1].messages[0].contains("\r\nTo: bob@example.net\r\n"));
    EXPECT_EQ(client.recipientIndex(), 0);
}

TEST_F(SmtpClientTest, ARefusedReplyEndsTheSendAndTheNextSendResumesThere)
{
    // The number before the colon limits the scripted reply to that session: the first recipient
    // gets through and the second is refused.
    peer.replies["2:RCPT"] = {"550 5.1.1 No such user\r\n"};
    SendRun r = send("ann@example.org,bob@example.net,cy@example.com");
    EXPECT_FALSE(r.allSent);
    EXPECT_EQ(r.sentTo, QList<int>({0}));
    EXPECT_EQ(verbsOf(peer, 1), QStringList({"EHLO", "MAIL", "RCPT", "QUIT"}));
    EXPECT_EQ(r.statuses.last(), "The mail server refused RCPT TO: 550 5.1.1 No such user");
    // The position stays on the refused recipient. The next send starts there, so Ann does not get
    // the mail twice and Bob is tried again.
    EXPECT_EQ(client.recipientIndex(), 1);

    peer.replies.clear();
    r = send("ann@example.org,bob@example.net,cy@example.com");
    ASSERT_TRUE(r.allSent);
    EXPECT_EQ(r.sentTo, QList<int>({1, 2}));
    // Two sessions of the first send, Ann and the refused Bob, and two of the second, Bob and Cy;
    // they were not cleared in between. Index 2 is therefore Bob's second try.
    ASSERT_EQ(peer.sessions.size(), 4u);
    EXPECT_EQ(peer.sessions[2].lines[2], "RCPT TO: <bob@example.net>");

    // An index past a shortened list starts again at the first recipient.
    client.setRecipientIndex(5);
    r = send("dee@example.org");
    ASSERT_TRUE(r.allSent);
    EXPECT_EQ(r.sentTo, QList<int>({0}));
}

TEST_F(SmtpClientTest, SilenceAndAClosedLinkFailTheSend)
{
    settings.timeoutMs = 300;
    // An empty list makes the peer stay silent, so the short timeout above is what ends the wait.
    peer.replies["MAIL"] = {};
    SendRun r = send("ann@example.org");
    EXPECT_FALSE(r.allSent);
    EXPECT_EQ(r.statuses.last(), "SMTP service error, timed out while waiting for response");
    // After a timeout the link is still open, so the client takes its leave with QUIT; after a
    // link the server closed it can only report the fact.
    EXPECT_EQ(verbsOf(peer, 0), QStringList({"EHLO", "MAIL", "QUIT"}));
    EXPECT_TRUE(peer.sessions[0].closed);
    EXPECT_EQ(client.SmtpState(), SmtpClient::Finished);

    settings.timeoutMs = 10000;
    // Makes the peer drop the link instead of answering. The timeout is long again, so the failure
    // must come from the closed link and not from waiting.
    peer.replies["MAIL"] = {"<close>"};
    r = send("ann@example.org");
    EXPECT_FALSE(r.allSent);
    EXPECT_EQ(r.statuses.last(), "The mail server closed the connection; nothing more was sent.");
    EXPECT_EQ(client.recipientIndex(), 0);

    // Nobody listening.
    SmtpPeer closedPeer;
    // The port is read while the peer still listens and is then given up, which yields a port
    // where a connection is refused.
    settings.port = closedPeer.serverPort();
    closedPeer.close();
    r = send("ann@example.org");
    EXPECT_FALSE(r.allSent);
    EXPECT_EQ(r.statuses.last(), "Cannot Connect to 127.0.0.1Connection refused.");
}

TEST_F(SmtpClientTest, RefusedBeforeConnecting)
{
    const QString missing = dir.path() + "/gone.htm";
    // An empty from, subject, text or server leaves the fixture's good value in place, so each
    // case spoils one thing only. The recipients and the files are used as given, even when empty.
    struct Case {
        const char* name;
        QString to;
        QString from;
        QString subject;
        QString text;
        QStringList files;
        QString server;
        QString box;
        QString status;
    };
    const QString ok = "ann@example.org";
    const QList<Case> cases = {
        {"no @", "ann.example.org", "", "", "", {}, "", "To: Is not correct!", ""},
        {"empty To", "", "", "", "", {}, "", "To: Is not correct!", ""},
        {"CR LF in a recipient", "ann@example.org\r\nRCPT TO: <eve@example.net>", "", "", "", {}, "",
         "The To box holds a line break or a NUL character; nothing was sent.", ""},
        {"LF in the sender", ok, "shop@example.com\nBcc: eve@example.net", "", "", {}, "",
         "The sender address (the company's e-mail) holds a line break or a NUL character; nothing was sent.", ""},
        {"CR in the subject", ok, "", "Hi\rBcc: eve@example.net", "", {}, "",
         "The Subject box holds a line break or a NUL character; nothing was sent.", ""},
        {"NUL in the subject", ok, "", QString("Hi") + QChar(0) + "x", "", {}, "",
         "The Subject box holds a line break or a NUL character; nothing was sent.", ""},
        {"a character the page lacks", ok, "", "", QString::fromUtf8("Price in 円"), {}, "",
         QString::fromUtf8("The message text holds \"円\", a character that code page 1252 lacks; nothing was sent."), ""},
        {"an unreadable attachment", ok, "", "", "", {missing}, "",
         "The attachment \"" + missing + "\" cannot be read (the file does not exist); nothing was sent.", ""},
        {"a folder as attachment", ok, "", "", "", {dir.path()}, "",
         "The attachment \"" + dir.path() + "\" cannot be read (it is not a regular file); nothing was sent.", ""},
        {"an unknown server", ok, "", "", "", {}, "no-such-host.invalid", "", "Unknown Host: no-such-host.invalid"},
        {"a recipient that is no address", "ann@example.org, Bob <bob@example.org", "", "", "", {}, "",
         "The To box holds \"Bob <bob@example.org\", which is no e-mail address; nothing was sent.", ""},
        {"a sender that is no address", ok, "Shop <shop@example.com> x", "", "", {}, "",
         "The sender address (the company's e-mail) holds \"Shop <shop@example.com> x\", which is no e-mail address; "
         "nothing was sent.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailContent saved = content;
        if (!c.from.isEmpty())
            content.from = c.from;
        if (!c.subject.isEmpty())
            content.subject = c.subject;
        if (!c.text.isEmpty())
            content.text = c.text;
        content.attachments = c.files;
        if (!c.server.isEmpty())
            settings.server = c.server;
        const SendRun r = send(c.to);
        EXPECT_FALSE(r.started);
        // Most refusals show a box, whose text is compared whole. The unknown server is told by a
        // status alone, so its case leaves box empty and is checked through status.
        if (!c.box.isEmpty())
            EXPECT_EQ(r.boxes, QStringList({c.box}));
        else if (c.status.isEmpty())
            EXPECT_EQ(r.boxes.size(), 1);
        if (!c.status.isEmpty())
            EXPECT_EQ(r.statuses, QStringList({c.status}));
        // The refusal comes before any connection. In the case with Ann and an unclosed "Bob <"
        // this shows that the whole list is checked first: Ann's address is good, but she gets no
        // mail either.
        EXPECT_TRUE(peer.sessions.empty());
        content = saved;
        settings.server = "127.0.0.1";
    }
    // The password's character is not quoted.
    settings.user = "mailer";
    // Code page 1252 has "ä" and "ö" but not "日". Where the message text is at fault the box names
    // the character; here it must not, since that would show part of the password.
    settings.password = QString::fromUtf8("pässwörd日");
    const SendRun r = send(ok);
    EXPECT_EQ(r.boxes, QStringList({"The SMTP password holds a character that code page 1252 lacks; nothing was sent."}));
}

TEST_F(SmtpClientTest, DotLinesAndBareLineEndsArriveIntact)
{
    QByteArray page = "<html>\r\n.\r\n..\r\n.x\r\n";
    // The 2000 letters exceed the 998 octets a mail line may hold, so the page cannot go as plain
    // lines, yet it has to come back byte for byte.
    page += QByteArray(2000, 'a') + "\r\n</html>\r\n"; // a line longer than 998 octets
    content.attachments = {attachment(page)};
    // Mixes LF, CR and CRLF around lines that begin with a dot. Line ends must be settled before
    // dots are doubled: the dot after "second\r" begins a line only once that lone CR counts as an
    // end. Thus "second\r.\r\n" becomes "second\r\n..\r\n" on the wire.
    content.text = "first\n.\nsecond\r.\r\n..x\n.";
    const SendRun r = send("ann@example.org");
    ASSERT_TRUE(r.allSent);
    // rawMessages holds the lines as they came over the wire, dots doubled; messages holds them
    // with the added dots taken off again, which is what a mail reader gets.
    const QByteArray raw = peer.sessions[0].rawMessages[0];
    EXPECT_TRUE(raw.contains("first\r\n..\r\nsecond\r\n..\r\n...x\r\n..\r\n")) << raw.constData();
    const ParsedMail m = ParseWithPython(peer.sessions[0].messages[0]);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.defects, QStringList());
    ASSERT_EQ(m.parts.size(), 2); // the empty first part is no leaf to Python
    EXPECT_EQ(m.parts[0].data, "first\r\n.\r\nsecond\r\n.\r\n..x\r\n.");
    EXPECT_EQ(m.parts[1].type, "text/html");
    EXPECT_EQ(m.parts[1].data, page);
}

TEST_F(SmtpClientTest, PythonReadsTheMessageWithoutDefects)
{
    MainCharset = 204; // Windows-1251
    const QByteArray page = "<html><head><meta charset=windows-1251></head>\r\n<body>\xD1\xF7\xB8\xF2 NextMimePart</body></html>\r\n";
    // The second file needs its own name, or it would overwrite the first and both parts would
    // hold the same page.
    content.attachments = {attachment(page), attachment("<html>two</html>\r\n", "Second.htm")};
    content.subject = QString::fromUtf8("Счёт # 0000123 от «Лавки»");
    // The text and the page both hold the word that boundaries begin with, once even as a "--"
    // line of its own. The parts come out whole only if the real boundary differs from such lines.
    content.text = QString::fromUtf8("Счёт # 0000123 from Лавка\n--NextMimePart\nThis is a multi-part message");
    const SendRun r = send("ann@example.org");
    ASSERT_TRUE(r.allSent);
    const ParsedMail m = ParseWithPython(peer.sessions[0].messages[0]);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.defects, QStringList());
    EXPECT_TRUE(m.multipart);
    EXPECT_EQ(m.subject, content.subject);
    EXPECT_EQ(m.from, "shop@example.com");
    EXPECT_EQ(m.to, "ann@example.org");
    EXPECT_FALSE(m.date.isEmpty());
    EXPECT_TRUE(m.messageId.endsWith("@example.com>")) << m.messageId.toStdString();
    ASSERT_EQ(m.parts.size(), 3);
    EXPECT_EQ(m.parts[0].type, "text/plain");
    EXPECT_EQ(m.parts[0].charset, "windows-1251");
    // The text arrives in code page 1251, one byte per Cyrillic letter, and its bare LFs have
    // become CRLF.
    EXPECT_EQ(m.parts[0].data, QByteArray("\xD1\xF7\xB8\xF2 # 0000123 from \xCB\xE0\xE2\xEA\xE0\r\n--NextMimePart\r\nThis is a multi-part message"));
    EXPECT_EQ(m.parts[1].type, "text/html");
    EXPECT_EQ(m.parts[1].data, page);
    EXPECT_EQ(m.parts[2].data, "<html>two</html>\r\n");
    // The whole message is 7-bit, its lines short.
    for (const QByteArray& line : peer.sessions[0].rawMessages[0].split('\n')) {
        // Splitting at LF leaves the CR on the line, so 998 octets of text count as 999 here.
        EXPECT_LE(line.size(), 999);
        for (char c : line)
            ASSERT_LT(uchar(c), 128);
    }
}

TEST_F(SmtpClientTest, LargeFilesAskFirst)
{
    // Exactly 2 * 1024 * 1024 bytes. A file of this size passes without a question; one byte more
    // brings the box up.
    const QByteArray limit(2097152, 'x');
    struct Case {
        const char* name;
        QByteArray bytes;
        int answer; // 0: no question
        bool partSent;
        QString setting;
    };
    // The cases build on each other and must keep their order: Cancel stores "True" under "Too
    // big", and that stored value is why the last case, with a file of the same size, gets no
    // question.
    const QList<Case> cases = {
        {"at the limit", limit, 0, true, ""},
        {"one byte more, No", limit + "y", Vb::No, false, ""},
        {"Yes", limit + "y", Vb::Yes, true, ""},
        {"Cancel stores the setting", limit + "y", Vb::Cancel, true, "True"},
        {"then no question", limit + "y", 0, true, "True"},
    };
    // The setting is stored outside the test, so it is emptied before and after: a "True" left
    // behind would suppress the question in the first cases or in other tests.
    SaveSetting("Too big", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.sessions.clear();
        content.attachments = {attachment(c.bytes)};
        if (c.answer) {
            if (!IsConnected2Internet())
                TestPresenter().answers << Vb::Yes;
            // The size question comes first, so its answer goes to the front of the queue. The Yes
            // behind it is for the network question, which appears only where the host seems to be
            // offline.
            TestPresenter().answers.prepend(c.answer);
        }
        const SendRun r = send("ann@example.org");
        ASSERT_TRUE(r.allSent);
        if (c.answer) {
            ASSERT_EQ(r.boxes.size(), 1);
            EXPECT_TRUE(r.boxes[0].startsWith("The current file is 2 MB of size, extracting from it could take"));
        } else {
            EXPECT_EQ(r.boxes, QStringList());
        }
        const ParsedMail m = ParseWithPython(peer.sessions[0].messages[0]);
        ASSERT_TRUE(m.ok) << m.error.toStdString();
        ASSERT_EQ(m.parts.size(), 2);
        // No does not stop the mail: the message still goes with both parts, but the file's part
        // is empty.
        EXPECT_EQ(m.parts[1].data, c.partSent ? c.bytes : QByteArray());
        EXPECT_EQ(GetSetting("Too big"), c.setting);
    }
    SaveSetting("Too big", "");
}

TEST_F(SmtpClientTest, AnAttachmentChangedAfterTheSendBeganGoesAsOpenedOrNotAtAll)
{
    // Attachments are read as they are sent: the bytes a file had when it was opened go, or
    // the send ends with no message.
    const QByteArray opened(300000, 'x');
    struct Case {
        const char* name;
        // The file's size after the change. It has 300000 bytes when opened: cut to 1000 they can
        // no longer all be read, while at 400000 the first 300000 are still there.
        qint64 sizeThen;
        bool sent;
    };
    for (const Case& c : {Case{"cut short", 1000, false}, Case{"grown", 400000, true}}) {
        SCOPED_TRACE(c.name);
        peer.sessions.clear();
        const QString path = attachment(opened);
        content.attachments = {path};
        // The status "Connected to" comes after the file was opened and before its bytes are sent,
        // which is the moment the change has to fall into. The connection is made in each round
        // because send() drops it at its end, before path and c go out of scope.
        QObject::connect(&client, &SmtpClient::statusChanged, [&](const QString& s) {
            if (s.startsWith("Connected to"))
                QFile::resize(path, c.sizeThen);
        });
        const SendRun r = send("ann@example.org");
        EXPECT_EQ(r.allSent, c.sent);
        ASSERT_EQ(peer.sessions.size(), 1u);
        if (!c.sent) {
            EXPECT_TRUE(r.statuses.last().startsWith("The attachment \"Invoice.htm\" changed while it was sent"))
                << r.statuses.last().toStdString();
            // The peer has counted no message, so a mail with half an attachment was not
            // completed.
            EXPECT_TRUE(peer.sessions[0].messages.isEmpty());
            continue;
        }
        const ParsedMail m = ParseWithPython(peer.sessions[0].messages[0]);
        ASSERT_TRUE(m.ok) << m.error.toStdString();
        ASSERT_EQ(m.parts.size(), 2);
        // Of the grown file only the 300000 bytes present at opening go out; the 100000 added
        // later are left off.
        EXPECT_EQ(m.parts[1].data, opened);
    }
}

TEST_F(SmtpClientTest, WithoutMimeModeTheTextGoesAlone)
{
    content.mime = false;
    // Set on purpose although it must not arrive: without MIME mode the message has one part, the
    // text, and the file is left out.
    content.attachments = {attachment("<html/>")};
    content.text = QString::fromUtf8("Grüße\n.");
    ASSERT_TRUE(send("ann@example.org").allSent);
    const ParsedMail m = ParseWithPython(peer.sessions[0].messages[0]);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.defects, QStringList());
    EXPECT_FALSE(m.multipart);
    ASSERT_EQ(m.parts.size(), 1);
    // The literal is split after \xDF because the "e" is a hex digit too and would be read as part
    // of the escape.
    EXPECT_EQ(m.parts[0].data, "Gr\xFC\xDF" "e\r\n.");
}

namespace {
bool isAscii(const QByteArray& bytes)
{
    // The cast matters: where char is signed, bytes above 127 are negative and a plain comparison
    // would never find them.
    for (char c : bytes)
        if (uchar(c) > 127)
            return false;
    return true;
}

// Every line and message the peer received, the non-ASCII ones listed.
QStringList nonAsciiReceived(const SmtpPeer& peer)
{
    // For each session the command lines come first and then the lines of its messages, and the
    // expected lists follow that order. An empty result means that everything the peer received
    // was ASCII. Reading the bytes as UTF-8 keeps a failure legible.
    QStringList out;
    for (const PeerSession& s : peer.sessions) {
        for (const QByteArray& line : s.lines)
            if (!isAscii(line))
                out << QString::fromUtf8(line);
        for (const QByteArray& m : s.rawMessages)
            for (const QByteArray& line : m.split('\n'))
                if (!isAscii(line))
                    out << QString::fromUtf8(line.trimmed());
    }
    return out;
}
} // namespace

TEST_F(SmtpClientTest, NonAsciiAddressesGoAsIdnaAndUnderSmtpUtf8WhenOffered)
{
    peer.replies["EHLO"] = {"250-peer.test\r\n250-SMTPUTF8\r\n250 8BITMIME\r\n"};
    content.from = QString::fromUtf8("Λάβκα <shop@bücher.example>");
    // The comma inside the quotes does not split the list, so there are two recipients: one whose
    // name before "@" is not ASCII and one where only the domain is not.
    const SendRun r = send(QString::fromUtf8("Ζωή Παππά <zoë@bücher.example>, \"O'Brien, Bob\" <bob@bücher.example>"));
    ASSERT_TRUE(r.allSent) << r.statuses.join(" | ").toStdString() << r.boxes.join(" | ").toStdString();
    ASSERT_EQ(peer.sessions.size(), 2u);
    // The name before "@" as typed, under SMTPUTF8; the domain as IDNA.
    EXPECT_EQ(peer.sessions[0].lines[1], "MAIL FROM: <shop@xn--bcher-kva.example> SMTPUTF8");
    EXPECT_EQ(peer.sessions[0].lines[2], "RCPT TO: <zo\xC3\xAB@xn--bcher-kva.example>");
    const QByteArray first = peer.sessions[0].rawMessages[0];
    EXPECT_TRUE(first.contains("\r\nTo: =?UTF-8?B?zpbPic6uIM6gzrHPgM+Azqw=?= <zo\xC3\xAB@xn--bcher-kva.example>\r\n"))
        << first.left(600).constData();
    // The ASCII recipient's message needs no SMTPUTF8 and is ASCII throughout.
    EXPECT_EQ(peer.sessions[1].lines[1], "MAIL FROM: <shop@xn--bcher-kva.example>");
    EXPECT_EQ(peer.sessions[1].lines[2], "RCPT TO: <bob@xn--bcher-kva.example>");
    const ParsedMail m = ParseWithPython(peer.sessions[1].messages[0]);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.defects, QStringList());
    EXPECT_EQ(m.to, "\"O'Brien, Bob\" <bob@xn--bcher-kva.example>");
    EXPECT_EQ(m.from, QString::fromUtf8("Λάβκα <shop@xn--bcher-kva.example>"));
    // Nothing but the first message's address is other than ASCII.
    EXPECT_EQ(nonAsciiReceived(peer),
              QStringList({QString::fromUtf8("RCPT TO: <zoë@xn--bcher-kva.example>"),
                           QString::fromUtf8("To: =?UTF-8?B?zpbPic6uIM6gzrHPgM+Azqw=?= <zoë@xn--bcher-kva.example>")}));
}

TEST_F(SmtpClientTest, NonAsciiNamesWithoutSmtpUtf8AreRefusedBeforeAnyMessage)
{
    // An IDNA domain alone needs no SMTPUTF8.
    SendRun r = send(QString::fromUtf8("ann@bücher.example"));
    ASSERT_TRUE(r.allSent);
    EXPECT_EQ(peer.sessions[0].lines[2], "RCPT TO: <ann@xn--bcher-kva.example>");

    const struct {
        const char* name;
        QString from;
        QString to;
        QString box;
    } cases[] = {
        {"a recipient", "shop@example.com", QString::fromUtf8("ann@example.org, zoë@bücher.example"),
         QString::fromUtf8("The To box holds \"zoë@bücher.example\", whose name before \"@\" is not ASCII; the mail "
                           "server does not offer SMTPUTF8 to carry it, so nothing was sent.")},
        {"the sender", QString::fromUtf8("läden@example.com"), "ann@example.org",
         QString::fromUtf8("The sender address (the company's e-mail) holds \"läden@example.com\", whose name before "
                           "\"@\" is not ASCII; the mail server does not offer SMTPUTF8 to carry it, so nothing was sent.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peer.sessions.clear();
        content.from = c.from;
        r = send(c.to);
        // Unlike a malformed address, this can be refused only after connecting, since the reply
        // to EHLO tells whether the server offers SMTPUTF8. Hence the send starts, and the
        // dialogue is EHLO and QUIT.
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.allSent);
        EXPECT_EQ(r.boxes, QStringList({c.box}));
        EXPECT_EQ(r.statuses.last(), c.box);
        ASSERT_EQ(peer.sessions.size(), 1u);
        EXPECT_EQ(verbsOf(peer, 0), QStringList({"EHLO", "QUIT"}));
        EXPECT_EQ(nonAsciiReceived(peer), QStringList());
        EXPECT_EQ(client.recipientIndex(), 0);
    }
}

// The older step sender, which nothing in the program calls: one step on the open link, its
// reply shown and not acted on.
struct SmtpClientSteps {
    static bool step(SmtpClient& c, int n) { return c.SendSmtpStep(n); }
};

TEST(SmtpStepCommand, EachStepsLine)
{
    const struct {
        int step;
        QByteArray line;
    } cases[] = {
        {1, "HELO example.com\r\n"}, {2, "MAIL FROM: <shop@example.com>\r\n"},
        {3, "RCPT TO: <ann@example.org>\r\n"}, {4, "DATA\r\n"}, {5, ""}, {6, "QUIT\r\n"}, {0, ""}, {7, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmtpStepCommand(c.step, "shop@example.com", "ann@example.org"), c.line) << c.step;
    // Without an "@" there is no domain to name, and the command goes with nothing after the
    // blank.
    EXPECT_EQ(SmtpStepCommand(1, "nobody", ""), "HELO \r\n");
}

TEST_F(SmtpClientTest, StepSenderSendsOneStepAndWaitsForItsReplyOnly)
{
    EXPECT_FALSE(SmtpClientSteps::step(client, 1)) << "no link, nothing sent";
    peer.replies["MAIL"] = {}; // the dialogue stops at MAIL FROM, the link stays open
    QStringList statuses;
    int cleared = 0;
    QObject::connect(&client, &SmtpClient::statusChanged, [&](const QString& s) { statuses << s; });
    QObject::connect(&client, &SmtpClient::dialogueCleared, [&] { ++cleared; });
    client.setRecipients(SplitMailAddresses("ann@example.org, bob@example.org"));
    // Called directly and not through the fixture's send(), which would wait for an end that does
    // not come while the peer keeps silent at MAIL FROM.
    ASSERT_TRUE(client.send(settings, content));
    // Two lines mean that EHLO and MAIL FROM have arrived and the dialogue now stands still; a
    // step sent earlier could mix with its lines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.sessions.empty() && peer.sessions[0].lines.size() == 2; }, 10000));

    // Counted only from here, so that the replies to the connection and to EHLO are not taken for
    // replies to a step.
    int replies = 0;
    QObject::connect(&client, &SmtpClient::replyReceived, [&] { ++replies; });
    // Each step: its line, then its reply; a step asked for while a reply is awaited is refused.
    auto stepAndReply = [&](int n) {
        const int before = replies;
        if (!SmtpClientSteps::step(client, n))
            return false;
        // Asked for at once, before the event loop can deliver the reply to step n, so it has to
        // be refused. Had it been sent, a DATA line would upset the count of lines below.
        EXPECT_FALSE(SmtpClientSteps::step(client, 4));
        return QTest::qWaitFor([&] { return replies == before + 1; }, 10000);
    };
    ASSERT_TRUE(stepAndReply(1));
    ASSERT_TRUE(stepAndReply(3));
    // The absence of a line cannot be waited for, so the test gives a wrong DATA some time to
    // appear. The four lines are then EHLO, MAIL FROM, HELO and RCPT TO.
    QTest::qWait(150); // the reply to RCPT TO was not acted on: no DATA follows
    EXPECT_EQ(peer.sessions[0].lines.size(), 4) << QList<QByteArray>(peer.sessions[0].lines).join(" | ").constData();
    // A number that has no command is refused even though the link is open and no reply is
    // awaited.
    EXPECT_FALSE(SmtpClientSteps::step(client, 9));
    ASSERT_TRUE(stepAndReply(6));
    EXPECT_EQ(cleared, 1);
    // Indexes 0 and 1 are the EHLO and MAIL FROM of the dialogue, so the steps begin at 2.
    const QList<QByteArray>& lines = peer.sessions[0].lines;
    EXPECT_EQ(lines[2], "HELO example.com");
    EXPECT_EQ(lines[3], "RCPT TO: <ann@example.org>");
    EXPECT_EQ(lines[4], "QUIT");
    EXPECT_EQ(statuses.last(), "Email has been sent!");
    EXPECT_EQ(client.recipientIndex(), 1) << "the next element is not blank";
    // The dialogue is still unfinished, and the client outlives this function while the lambdas
    // refer to its locals. Ending the link here, with the locals still alive, keeps late signals
    // from reaching them.
    client.abort();
}
