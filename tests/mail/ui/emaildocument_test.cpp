// Mailing a document: the page written to a private file, the mail window filled from the
// document's party and number, the file gone once the window has closed.
#include "core/appstate.h"
#include "core/ui/openers.h"
#include "mail/htmlfixture.h"
#include "mail/htmlpagewriter.h"
#include "mail/statementhtml.h"
#include "mail/ui/emaildocument.h"
#include "mail/ui/openmailwindow.h"
#include "mail/ui/smtpmail.h"
#include "support/recordingpresenter.h"
#include "support/whenmodal.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Runs on both engines. mail() and mailWithoutWindow() are the two drivers: the first expects a
// window, reads it while it is up and closes it; the second counts windows that should not be
// there.
class EmailDocumentTest : public HtmlFixture {
protected:
    void SetUp() override
    {
        HtmlFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before db is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The connection and its string are process-wide globals, apart from the fixture's own
        // conn. TearDown releases the connection before the base class takes its turn.
        DbConnection = db->connect();
        DbConnectionString = DbConnection->connectionString();
        savedCompany_ = OurCompanyName;
        OurCompanyName = "Wren & Co";
        SmtpServer = "mail.example.com";
        CompanyEmail = "shop@example.com";
        SetMailWindowDelay(0);
        SetOpener(OpenerKind::EmailDocument, &EmailDocumentFor);
        TestPresenter().clear();
    }
    void TearDown() override
    {
        // An empty opener takes the entry out of the registry; left in place it would carry over
        // to later tests in the same process.
        SetOpener(OpenerKind::EmailDocument, {});
        DbConnection.reset();
        OurCompanyName = savedCompany_;
        SmtpServer.clear();
        CompanyEmail.clear();
        TestPresenter().clear();
        HtmlFixture::TearDown();
    }

    static QStringList mailFiles() { return QDir(MailFolder()).entryList(QDir::Files); }

    struct Seen {
        QStringList boxes; // caption, To, subject, text
        QString attachment;
        QByteArray bytes;  // the attachment while the window is up
    };
    // Mails through the registry and reads the window while it is up; then Exit.
    Seen mail(const QString& kind, long key, const QVariantList& keys, QDate from = {}, QDate to = {})
    {
        Seen seen;
        // Armed before OpenWindow, because that call returns only after the window has closed. The
        // callback runs in between, so its reference to the local seen is still valid.
        WhenModalIs<SMTPmail>([&seen](SMTPmail* w) {
            seen.boxes << w->windowTitle() << w->Tobox->text() << w->Subjekt->text() << w->Mailtxt->toPlainText();
            seen.attachment = w->pbAttach;
            // Has to be read before the click on Exit, since closing the window deletes the file.
            QFile f(w->pbAttach);
            if (f.open(QIODevice::ReadOnly))
                seen.bytes = f.readAll();
            w->Exit->click();
        });
        OpenRequest r{OpenerKind::EmailDocument, key, false, {}};
        r.presets = {{Preset::DocumentKind, kind}, {Preset::Keys, keys}, {Preset::DateFrom, from}, {Preset::DateTo, to}};
        EXPECT_FALSE(OpenWindow(r).saved);
        return seen;
    }

    // Mails where no window may open: a window that does is counted and closed.
    int mailWithoutWindow(const QString& kind, long key, const QVariantList& keys)
    {
        int windows = 0;
        // The timer fires only while an event loop runs, as it does under a modal window. Clicking
        // Exit then lets OpenWindow return, so an unwanted window shows as a count above 0 and not
        // as a test that hangs.
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&windows] {
            if (auto* w = qobject_cast<SMTPmail*>(QApplication::activeModalWidget())) {
                ++windows;
                w->Exit->click();
            }
        });
        closer.start();
        OpenRequest r{OpenerKind::EmailDocument, key, false, {}};
        r.presets = {{Preset::DocumentKind, kind}, {Preset::Keys, keys}};
        OpenWindow(r);
        return windows;
    }

private:
    QString savedCompany_;
};

TEST_P(EmailDocumentTest, AStatementGoesAsItsPageInAPrivateFileGoneOnceTheWindowCloses)
{
    const QDate from(2024, 3, 1), to(2024, 3, 31);
    const Seen seen = mail("Customer", 1, {1}, from, to);
    // A statement has no number: the subject ends in the blank after "Statement", and the text has
    // two blanks after "#". To is empty because this test gives the customer no address.
    EXPECT_EQ(seen.boxes, QStringList({"E-mail:Statement ", "", "Statement ", "Customer #  from Wren & Co"}));
    EXPECT_EQ(QFileInfo(seen.attachment).absolutePath(), MailFolder());
    // The expected page is rendered from the same keys and dates, so the comparison also covers
    // the range handed over in the presets.
    EXPECT_EQ(seen.bytes, HtmlPageBytes(StatementHtml(*conn, "Customer", {1}, from, to)));
    EXPECT_FALSE(QFileInfo::exists(seen.attachment));
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST_P(EmailDocumentTest, TwoMailsTwoFilesToTheDocumentsParty)
{
    exec("update Customer set Email = 'birch@example.com' where CustomerKey = 1");
    // Key 1 gives the number and the party, the list {1, 2} gives the content: the subject names
    // 0000001 alone while the page holds both invoices.
    const Seen first = mail("Invoice", 1, {1, 2});
    const Seen second = mail("Invoice", 2, {2});
    EXPECT_EQ(first.boxes, QStringList({"E-mail:Invoice # 0000001", "birch@example.com", "Invoice # 0000001",
                                        "Invoice # 0000001 from Wren & Co"}));
    EXPECT_TRUE(first.bytes.contains("0000001") && first.bytes.contains("0000002")) << "every key of the list";
    EXPECT_EQ(second.boxes.value(1), "") << "the second customer has no address";
    // The first file is already gone when the second is written, so the names differ even with
    // nothing in the way.
    EXPECT_NE(first.attachment, second.attachment);
    EXPECT_TRUE(mailFiles().isEmpty());
}

TEST_P(EmailDocumentTest, RefusalsLeaveNoFileAndNoWindow)
{
    // A kind without a page: told, nothing written.
    EXPECT_EQ(mailWithoutWindow("WorkOrder", 1, {1}), 0);
    // ASSERT and not EXPECT, because the next line indexes shown[0].
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "WorkOrder cannot be sent by e-mail.");
    EXPECT_TRUE(mailFiles().isEmpty());

    // A missing document: the renderer's error.
    TestPresenter().clear();
    EXPECT_EQ(mailWithoutWindow("Invoice", 42, {42}), 0);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_TRUE(TestPresenter().shown[0].prompt.contains("42 was not found")) << TestPresenter().shown[0].prompt.toStdString();
    EXPECT_TRUE(mailFiles().isEmpty());

    // No mail server: the window does not open and the written page goes too.
    TestPresenter().clear();
    // One blank is not an empty string but still counts as no server.
    SmtpServer = " ";
    EXPECT_EQ(mailWithoutWindow("Invoice", 1, {1}), 0);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Note the SMTP in settings of the  your Company");
    EXPECT_TRUE(mailFiles().isEmpty());
}

STOCKLANE_BOTH_ENGINES(EmailDocumentTest);

} // namespace
