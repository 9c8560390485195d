/*
 * Builds the fixed-size mail window in code and ties its widgets to the SMTP client it owns.
 * Editing the recipients box keeps the client's list current, while the other fields are read only
 * when Send is pressed. From then on the client's signals drive the reply log, the status line and
 * the progress bar, until finished enables the button again. Closing goes through done, which runs
 * its clean-up once.
 */
#include "smtpmail.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/ui/commondlg.h"
#include "mail/mailaddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Full width of the progress track in twips; the track's geometry and the scaling in showProgress
// both use it, so the bar ends exactly at the track's edge.
constexpr int kBarTwips = 3300;

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// A plain child widget does not fill its own background, so a Window colour would not show without
// the last call.
void paint(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The fill must come first: after clear the string has no characters left to overwrite.
void wipe(QString& s)
{
    s.fill(QLatin1Char(' '));
    s.clear();
}
} // namespace

SMTPmail::SMTPmail(const QString& attach, QWidget* parent) : QDialog(parent), pbAttach(attach)
{
    setObjectName(QStringLiteral("SMTPmail"));
    setWindowTitle(QStringLiteral("E-Mail with Attachments!"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(TwipsToPixels(6912), TwipsToPixels(4788));
    paint(this, QPalette::Window, QColor(0xC0, 0xC0, 0xC0));

    auto label = [this](const QString& text, const QRect& at) {
        auto* l = new QLabel(text, this);
        l->setGeometry(at);
        return l;
    };
    label(QStringLiteral("To:"), twipsRect(120, 150, 900, 285));
    Tobox = new QLineEdit(this);
    Tobox->setObjectName(QStringLiteral("Tobox"));
    Tobox->setGeometry(twipsRect(1080, 120, 5640, 315));
    label(QStringLiteral("Subject:"), twipsRect(120, 550, 900, 285));
    Subjekt = new QLineEdit(this);
    Subjekt->setObjectName(QStringLiteral("Subjekt"));
    // The limit cuts a subject set by the opener as well as a typed one.
    Subjekt->setMaxLength(78);
    Subjekt->setGeometry(twipsRect(1080, 520, 5640, 315));

    Mailtxt = new QPlainTextEdit(this);
    Mailtxt->setObjectName(QStringLiteral("Mailtxt"));
    Mailtxt->setGeometry(twipsRect(120, 960, 4200, 1900));
    Mailtxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mailFont(QStringLiteral("Arial"));
    mailFont.setPointSizeF(7.8);
    Mailtxt->setFont(mailFont);

    label(QStringLiteral("Attachment"), twipsRect(4440, 960, 2280, 255));
    AttachmentList = new QListWidget(this);
    AttachmentList->setObjectName(QStringLiteral("AttachmentList"));
    AttachmentList->setGeometry(twipsRect(4440, 1240, 2280, 1620));

    DataArrival = new QPlainTextEdit(this);
    DataArrival->setObjectName(QStringLiteral("DataArrival"));
    DataArrival->setReadOnly(true);
    DataArrival->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DataArrival->setGeometry(twipsRect(120, 2960, 6600, 780));
    paint(DataArrival, QPalette::Base, QColor(0xE0, 0xE0, 0xE0));

    Process = new QLabel(this);
    Process->setObjectName(QStringLiteral("Process"));
    Process->setGeometry(twipsRect(120, 3840, 4200, 285));
    paint(Process, QPalette::Window, QColor(0x80, 0x80, 0x80));
    paint(Process, QPalette::WindowText, Qt::white);

    frm1 = new QFrame(this);
    frm1->setObjectName(QStringLiteral("frm1"));
    frm1->setFrameShape(QFrame::NoFrame);
    frm1->setGeometry(twipsRect(120, 4200, kBarTwips, 200));
    // A child of the track, so its position is relative to the track and it is clipped there; it
    // stays hidden until the first progress report.
    frm2 = new QFrame(frm1);
    frm2->setObjectName(QStringLiteral("frm2"));
    frm2->setFrameShape(QFrame::NoFrame);
    frm2->setGeometry(twipsRect(0, 0, 10, 200));
    paint(frm2, QPalette::Window, QColor(0, 0, 0xFF));
    frm2->hide();
    lblpcent = new QLabel(QStringLiteral("0%"), this);
    lblpcent->setObjectName(QStringLiteral("lblpcent"));
    lblpcent->setGeometry(twipsRect(3540, 4170, 780, 255));

    SendMimeConnect = new QPushButton(QStringLiteral("Send"), this);
    SendMimeConnect->setObjectName(QStringLiteral("SendMimeConnect"));
    SendMimeConnect->setGeometry(twipsRect(4440, 3840, 1080, 375));
    Exit = new QPushButton(QStringLiteral("Exit"), this);
    Exit->setObjectName(QStringLiteral("Exit"));
    Exit->setGeometry(twipsRect(5640, 3840, 1080, 375));

    // Load: the attachment list.
    AttachmentList->clear();
    // The list and MimeMode are settled here from the constructor's argument. Assigning pbAttach
    // later adds no attachment, yet removePrivateAttachment would still act on the new path.
    if (!pbAttach.trimmed().isEmpty()) {
        AttachmentList->addItem(pbAttach);
        MimeMode = true;
    }

    connect(Tobox, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Split at commas, but not at one inside a quoted display name.
        client_.setRecipients(text.isEmpty() ? QStringList() : SplitMailAddresses(text));
    });
    connect(SendMimeConnect, &QPushButton::clicked, this, &SMTPmail::send);
    connect(Exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(&client_, &SmtpClient::statusChanged, Process, &QLabel::setText);
    // The cursor goes to the end before the insert, because a click in the log may have left it in
    // the middle of older replies; the second move scrolls the newest line into view.
    connect(&client_, &SmtpClient::replyReceived, this, [this](const QString& text) {
        DataArrival->moveCursor(QTextCursor::End);
        DataArrival->insertPlainText(text + QStringLiteral("\r\n"));
        DataArrival->moveCursor(QTextCursor::End);
    });
    connect(&client_, &SmtpClient::progressChanged, this, &SMTPmail::showProgress);
    connect(&client_, &SmtpClient::dialogueCleared, DataArrival, &QPlainTextEdit::clear);
    connect(&client_, &SmtpClient::finished, this, [this] { SendMimeConnect->setEnabled(true); });
}

// Covers a window destroyed without done having run; after done it only repeats the abort and
// wipes an already empty string.
SMTPmail::~SMTPmail()
{
    client_.abort();
    wipe(strAuthPass);
}

QStringList SMTPmail::Recipients() const { return client_.recipients(); }
int SMTPmail::RecipientIndex() const { return client_.recipientIndex(); }
int SMTPmail::SmtpState() const { return client_.SmtpState(); }

void SMTPmail::send()
{
    // A closed window has lost its login, and a running message must not be started twice, so both
    // cases ignore the call.
    if (closed_ || client_.isSending())
        return;
    SmtpSettings settings;
    settings.server = pbMailServer;
    settings.port = smtpPort;
    settings.timeoutMs = smtpTimeoutMs;
    settings.user = strAuthUser;
    settings.password = strAuthPass;
    settings.extraCaCertificates = extraCaCertificates;
    MailContent content;
    content.from = pbEmailFrom;
    content.subject = Subjekt->text();
    content.text = Mailtxt->toPlainText();
    // Attachments are taken from the list widget, not from pbAttach, so what the user sees listed
    // is what is handed over.
    for (int i = 0; i < AttachmentList->count(); ++i)
        content.attachments.append(AttachmentList->item(i)->text());
    content.mime = MimeMode;
    DataArrival->clear();
    lblpcent->setText(QStringLiteral("0%"));
    frm2->resize(TwipsToPixels(10), frm2->height());
    // The button is disabled only when the client accepts the message; otherwise it stays usable
    // for another try.
    if (client_.send(settings, content))
        SendMimeConnect->setEnabled(false);
    // Only the local settings are wiped; strAuthPass stays until the window closes so that Send
    // can be pressed again.
    wipe(settings.password);
}

// With 500 of 2000 bytes written the share is 0.25: the bar becomes 10 + 3290 * 0.25 = 832.5 twips
// wide before conversion to pixels, and the label reads 25%. A total of 0 counts as no progress
// and avoids the division. The percentage is cut, not rounded, so 99.9 shows as 99%.
void SMTPmail::showProgress(qint64 written, qint64 total)
{
    const double share = total > 0 ? double(written) / double(total) : 0.0;
    frm2->resize(TwipsToPixels(10 + (kBarTwips - 10) * share), frm2->height());
    frm2->show();
    lblpcent->setText(QString::number(int(share * 100)) + QLatin1Char('%'));
}

// The flag is set before anything else, so a second call, even one made during the clean-up, goes
// straight to QDialog::done. The client is aborted before its attachment is deleted.
void SMTPmail::done(int result)
{
    if (!closed_) {
        closed_ = true;
        client_.abort();
        wipe(strAuthPass);
        wipe(strAuthUser);
        writeTextBoxSettings();
        removePrivateAttachment();
    }
    QDialog::done(result);
}

void SMTPmail::writeTextBoxSettings()
{
    const QString ini = MainIniPath();
    const QString section = QStringLiteral("EMail_control");
    const QPalette p = Mailtxt->palette();
    WriteIniString(ini, section, QStringLiteral("FontName"), Mailtxt->font().family());
    // pointSizeF keeps the fraction, so a size of 7.8 is not written as a whole number.
    WriteIniString(ini, section, QStringLiteral("FontSize"), QString::number(Mailtxt->font().pointSizeF()));
    WriteIniString(ini, section, QStringLiteral("ForeColor"), QString::number(ColorToLong(p.color(QPalette::Text))));
    WriteIniString(ini, section, QStringLiteral("BackColor"), QString::number(ColorToLong(p.color(QPalette::Base))));
}

// The mail files are private copies made for this message; anything outside their folder is
// the user's own and stays.
void SMTPmail::removePrivateAttachment()
{
    const QString path = pbAttach.trimmed();
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    const QString mailFolder = QDir(ProgramPath(QStringLiteral("mail"))).canonicalPath();
    // The canonical path is empty when the mail folder does not exist, and then nothing can lie in
    // it. A missing file, a directory or a symbolic link is left alone too.
    if (mailFolder.isEmpty() || !file.isFile() || file.isSymLink())
        return;
    // Canonical paths resolve links and "..", so two spellings of the same folder compare equal.
    // The match is exact: a file directly in the mail folder goes, one in a subfolder of it stays.
    if (QDir(file.absolutePath()).canonicalPath() == mailFolder)
        QFile::remove(file.absoluteFilePath());
}

void SMTPmail::DisableX(QWidget* window) { Q_UNUSED(window); }
