/*
 * Pauses, checks the connection and the mail settings, then fills a fresh SMTPmail and blocks
 * until it closes. A missing setting ends in a message and no window. The pause length is one
 * value shared by all openings.
 */
#include "openmailwindow.h"

#include "core/appstate.h"
#include "core/base/presenter.h"
#include "core/connect.h"
#include "mail/companysmtplogin.h"
#include "smtpmail.h"
#include "core/ui/windowplacement.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace {
int g_delayMs = 3000;
} // namespace

void SetMailWindowDelay(int milliseconds) { g_delayMs = milliseconds; }

void OpenMailWindow(const QString& address, const QString& text, const QString& subject, const QString& attachment)
{
    // A local event loop is used rather than a sleep, so windows go on painting and taking input
    // meanwhile; 0 or less skips the pause.
    if (g_delayMs > 0) {
        QEventLoop wait;
        QTimer::singleShot(g_delayMs, &wait, &QEventLoop::quit);
        wait.exec();
    }
    if (!ConnectDatabase())
        return;
    CompanySmtpLogin login = ReadCompanySmtpLogin(*DbConnection);
    if (!login.found) {
        MsgBox(QStringLiteral("Note the SMTP server in settings of the  your Company"));
        return;
    }
    if (SmtpServer.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Note the SMTP in settings of the  your Company"));
        return;
    }
    SMTPmail w(attachment, OwnerWindow());
    w.pbEmailFrom = CompanyEmail;
    // The constructor has already connected textChanged, so this also fills the client's recipient
    // list; without that signal Send would have no recipients from here.
    w.Tobox->setText(address);
    w.pbMailServer = SmtpServer;
    w.strAuthUser = login.user;
    w.strAuthPass = login.password;
    login.password.fill(QLatin1Char(' '));
    w.Mailtxt->setPlainText(text);
    w.Subjekt->setText(subject);
    w.setWindowTitle(QStringLiteral("E-mail:") + subject);
    w.exec();
}

OpenResult OpenMailWindowFor(const OpenRequest& request)
{
    OpenMailWindow(request.preset(Preset::MailTo).toString(), request.preset(Preset::MailText).toString(),
                   request.preset(Preset::Subject).toString(), request.preset(Preset::Attachment).toString());
    return {};
}
