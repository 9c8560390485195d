/*
 * Sends one message over SMTP, with a connection of its own for each recipient, driven by socket
 * signals. send() checks the input, opens the attachments and connects; onReadyRead then gathers
 * whole replies, and handleReply moves state_ on and issues the next command. After DATA the
 * message becomes a queue of pieces that writeMore feeds to the socket as earlier bytes leave. One
 * timer guards each wait. Jobs end through endJob, which wipes the login and reports the result,
 * or silently through abort().
 */
#include "smtpclient.h"

#include "base64.h"
#include "mailaddress.h"
#include "core/base/codepage.h"
#include "core/base/presenter.h"
#include "core/settings.h"
#include "core/ansicodepage.h"
#include "mimeparts.h"
#include "sockethelpers.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QSslConfiguration>
#include <QSslSocket>
#include <arpa/inet.h>
#include <cmath>

namespace {
constexpr qint64 kTooBig = 2097152;     // files above this ask before they go
constexpr qint64 kChunk = 64 * 1024;     // data handed to the socket at a time
constexpr qint64 kInFlight = 256 * 1024; // data the socket may hold unwritten
// 57 bytes are 19 groups of three and give 19 * 4 = 76 characters, one full line. Blocks of whole
// lines can therefore be encoded apart and joined without padding in the middle.
constexpr qint64 kLinesAtATime = 1149;   // Base64 lines of 57 bytes encoded at a time (about 64 KB)
// This limit and the next bound what is stored for one reply: the length of a line, even one whose
// LF never comes, and the number of continuation lines.
constexpr int kMaxReplyLine = 4096;
constexpr int kMaxReplyLines = 512;

// The nearest socket error code of the status texts.
int socketErrorCode(QAbstractSocket::SocketError e)
{
    // Maps Qt's errors to the Winsock numbers that WinsockErrorText takes. Errors not listed share
    // 10050.
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    default: return 10050;
    }
}

const Base64& codec()
{
    static const Base64 c;
    return c;
}

// A reply line: three digits, then the end, a blank or "-".
bool isReplyLine(const QByteArray& line)
{
    if (line.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9')
            return false;
    // The length is tested first, so line[3] is read only when a fourth character exists: "250"
    // passes, "2500" does not.
    return line.size() == 3 || line[3] == ' ' || line[3] == '-';
}

QString noEncryptionText()
{
    return QStringLiteral("The mail server offers no encrypted connection; the login and the message were not sent.");
}
} // namespace

bool IsConnected2Internet()
{
    // Judges by the local address alone. Since this can be wrong, send() only asks the user when
    // the answer is false and does not refuse by itself.
    const QString ip = LocalIPAddress();
    return !(ip.isEmpty() || ip == QLatin1String("127.0.0.1"));
}

// Builds the command of one numbered step with its CR LF. Step 5 has no command, as it stands for
// the message itself; it and unknown numbers give an empty result, which SendSmtpStep checks for.
QByteArray SmtpStepCommand(int step, const QByteArray& sender, const QByteArray& recipient)
{
    switch (step) {
    case 1: {
        const qsizetype at = sender.indexOf('@');
        return "HELO " + (at < 0 ? QByteArray() : sender.mid(at + 1)) + "\r\n";
    }
    case 2: return "MAIL FROM: <" + sender.trimmed() + ">\r\n";
    case 3: return "RCPT TO: <" + recipient.trimmed() + ">\r\n";
    case 4: return "DATA\r\n";
    case 6: return "QUIT\r\n";
    default: return {};
    }
}

SmtpClient::SmtpClient(QObject* parent) : QObject(parent)
{
    // Single shot: each wait starts the timer anew, and one expiry ends the job once.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SmtpClient::onTimeout);
}

// abort() emits no signal of this class, so no listener hears from an object that is being
// destroyed.
SmtpClient::~SmtpClient() { abort(); }

// Call this between jobs: addresses_ runs parallel to this list by index and is rebuilt only by
// prepare(), within send().
void SmtpClient::setRecipients(const QStringList& recipients) { recipients_ = recipients; }

// True means only that the job has started; its outcome comes later through finished(). Each
// refusal below happens before sending_ is set, so endJob() cleans up without emitting finished()
// and the caller has just the false result.
bool SmtpClient::send(const SmtpSettings& settings, const MailContent& content)
{
    if (sending_)
        return false;
    const QString to = recipients_.join(QLatin1Char(','));
    if (to.trimmed().isEmpty() || !to.contains(QLatin1Char('@'))) {
        MsgBox(QStringLiteral("To: Is not correct!"));
        return false;
    }
    // Copies are kept because the dialogue runs on after this call returns and builds the message
    // anew for each recipient.
    settings_ = settings;
    content_ = content;
    if (!prepare(content) || !readAttachments(content.mime ? content.attachments : QStringList())) {
        endJob(false);
        return false;
    }
    if (!IsConnected2Internet()
        && MsgBox(QStringLiteral("No Internet connection has been detected, try to send Email anyway?"),
                  Vb::YesNo | Vb::Question) != Vb::Yes) {
        endJob(false);
        return false;
    }
    address_ = ResolveHostAddress(settings_.server);
    if (address_ == -1) {
        emit statusChanged(QStringLiteral("Unknown Host: ") + settings_.server);
        endJob(false);
        return false;
    }
    // The index survives a failed job, so a new send() goes on with the recipient that was not
    // served: with three recipients and a failure at the second, index 1 is tried first. An index
    // out of range, or with only blanks from there on, starts again at 0. The "@" found above
    // ensures that a recipient which is not blank exists.
    if (recipientIndex_ < 0 || recipientIndex_ >= recipients_.size() || !skipBlankRecipients()) {
        recipientIndex_ = 0;
        skipBlankRecipients();
    }
    // Has to be set first, as connectToServer() does nothing unless a job is running.
    sending_ = true;
    connectToServer();
    return true;
}

// Ends a job without finished(). A connectToServer() already queued for the next recipient finds
// sending_ false and returns. The whole settings are dropped, not just the login.
void SmtpClient::abort()
{
    timer_.stop();
    dropSocket(false);
    state_ = Finished;
    sending_ = false;
    settings_ = SmtpSettings();
    attachments_.clear();
    pieces_.clear();
}

// Refuses texts that would change a command or a header, or that the code page cannot carry.
bool SmtpClient::prepare(const MailContent& content)
{
    struct Field {
        QString text;
        const char* name;
        bool shown; // the refusal may quote the character
    };
    // Only texts that end up in a command or header line are listed here. The message text is
    // missing because line breaks are allowed in it.
    QList<Field> heads;
    for (const QString& r : recipients_)
        heads.append({r, "To box", true});
    heads.append({content.from, "sender address (the company's e-mail)", true});
    heads.append({content.subject, "Subject box", true});
    for (const Field& f : heads) {
        if (HasLineBreakOrNul(f.text)) {
            MsgBox(QStringLiteral("The %1 holds a line break or a NUL character; nothing was sent.")
                       .arg(QLatin1String(f.name)));
            return false;
        }
    }
    // Addresses go as UTF-8 names and ASCII domains, not in the code page.
    const auto refuse = [](const char* box, const QString& address, const QString& why) {
        MsgBox(QStringLiteral("The %1 holds \"%2\", %3; nothing was sent.").arg(QLatin1String(box), address.trimmed(), why));
        return false;
    };
    // Blank recipients are appended too, as an address that is not valid, so that index i means
    // the same recipient in recipients_ and addresses_.
    addresses_.clear();
    for (const QString& r : recipients_) {
        const MailAddress a = ParseMailAddress(r);
        if (!r.trimmed().isEmpty() && !a.valid)
            return refuse("To box", r, QStringLiteral("which is no e-mail address"));
        addresses_.append(a);
    }
    sender_ = ParseMailAddress(content.from);
    if (!sender_.valid)
        return refuse("sender address (the company's e-mail)", content.from, QStringLiteral("which is no e-mail address"));
    // Takes the subject, which has to stay the last entry of heads for this to hold. It is the one
    // header text that is sent in the code page.
    QList<Field> all = {heads.at(heads.size() - 1)};
    all.append({content.text, "message text", true});
    if (loginWanted()) {
        all.append({settings_.user, "SMTP user name", true});
        all.append({settings_.password, "SMTP password", false});
    }
    const int page = AnsiCodePage();
    for (const Field& f : all) {
        qsizetype at = -1;
        if (TextToCodePage(f.text, page, &at))
            continue;
        // A character outside the basic plane takes two QChars; both halves are quoted, since one
        // alone would not show as a character. When no position was reported the quote stays
        // empty.
        const QString character = at >= 0 ? f.text.mid(at, f.text.at(at).isHighSurrogate() ? 2 : 1) : QString();
        MsgBox(f.shown ? QStringLiteral("The %1 holds \"%2\", a character that code page %3 lacks; nothing was sent.")
                             .arg(QLatin1String(f.name), character)
                             .arg(page)
                       : QStringLiteral("The %1 holds a character that code page %2 lacks; nothing was sent.")
                             .arg(QLatin1String(f.name))
                             .arg(page));
        return false;
    }
    return true;
}

// Reads every attachment before a connection is opened, asking about large files.
bool SmtpClient::readAttachments(const QStringList& paths)
{
    attachments_.clear();
    for (const QString& entry : paths) {
        const QString path = entry.trimmed();
        if (path.isEmpty())
            continue;
        Attachment a;
        a.path = path;
        a.fileName = QFileInfo(path).fileName().trimmed();
        auto file = std::make_shared<QFile>(path);
        // Only regular files: a FIFO or device would hang the read.
        if (!QFileInfo(path).isFile() || !file->open(QIODevice::ReadOnly)) {
            // Gives the most telling reason first. The file's own error text is used only when the
            // path is a regular file, the one case in which open() was tried.
            const QString why = !QFileInfo::exists(path) ? QStringLiteral("the file does not exist")
                : !QFileInfo(path).isFile()          ? QStringLiteral("it is not a regular file")
                                                     : file->errorString();
            MsgBox(QStringLiteral("The attachment \"%1\" cannot be read (%2); nothing was sent.").arg(path, why));
            return false;
        }
        bool take = true;
        if (file->size() > kTooBig && GetSetting(QStringLiteral("Too big")) != QLatin1String("True")) {
            // Rounds to two decimals: 3500000 bytes / 1048576 = 3.3379, times 100 plus 0.5 is
            // 334.29, floored 334, shown as 3.34.
            const double mb = std::floor(double(file->size()) / 1048576.0 * 100.0 + 0.5) / 100.0;
            const int answer = MsgBox(
                QStringLiteral("The current file is ") + QLocale().toString(mb)
                    + QStringLiteral(" MB of size, extracting from it could take a few minutes, Click Yes to go ahead, "
                                     "No to skip it or Cancel if you don't want to get this message again"),
                Vb::YesNoCancel | Vb::Question);
            if (answer == Vb::No)
                take = false;
            else if (answer == Vb::Cancel)
                SaveSetting(QStringLiteral("Too big"), QStringLiteral("True"));
        }
        // Read as it is sent: the file stays open until the send ends.
        if (take) {
            // The attachment shares ownership of the open file, while the queue in pieces_ holds a
            // bare pointer to it. attachments_ must therefore stay untouched for as long as pieces
            // are being sent.
            a.file = file;
            // The size is fixed here. Progress and encoded length are computed from it, and
            // writeFileBlock() ends the job if the file can no longer supply that many bytes.
            a.size = file->size();
        }
        attachments_.append(a);
    }
    return true;
}

// Moves to the first recipient at or after the index that is not blank. When there is none it
// returns false and leaves the index at the end of the list, so the callers set it back to 0.
bool SmtpClient::skipBlankRecipients()
{
    while (recipientIndex_ < recipients_.size() && recipients_.at(recipientIndex_).trimmed().isEmpty())
        ++recipientIndex_;
    return recipientIndex_ < recipients_.size();
}

// Both parts are needed: with either one blank the dialogue goes straight to MAIL FROM.
bool SmtpClient::loginWanted() const
{
    return !settings_.user.trimmed().isEmpty() && !settings_.password.trimmed().isEmpty();
}

QString SmtpClient::currentRecipient() const
{
    return recipientIndex_ < recipients_.size() ? recipients_.at(recipientIndex_).trimmed() : QString();
}

MailAddress SmtpClient::currentAddress() const
{
    return recipientIndex_ < addresses_.size() ? addresses_.at(recipientIndex_) : MailAddress();
}

// Starts a dialogue from nothing for the current recipient. What the last connection learned or
// left half read is cleared, since each new one begins unencrypted and with a fresh greeting.
void SmtpClient::connectToServer()
{
    if (!sending_)
        return;
    dropSocket(false);
    pending_.clear();
    replyLines_.clear();
    pieces_.clear();
    segments_.clear();
    ehlo_ = true;
    encrypted_ = false;
    offersStartTls_ = false;
    connected_ = false;
    sslErrorText_.clear();
    socket_ = new QSslSocket(this);
    connect(socket_, &QSslSocket::connected, this, &SmtpClient::onConnected);
    connect(socket_, &QSslSocket::readyRead, this, &SmtpClient::onReadyRead);
    connect(socket_, &QSslSocket::encrypted, this, &SmtpClient::onEncrypted);
    connect(socket_, &QSslSocket::sslErrors, this, &SmtpClient::onSslErrors);
    connect(socket_, &QSslSocket::errorOccurred, this, &SmtpClient::onSocketError);
    connect(socket_, &QSslSocket::bytesWritten, this, &SmtpClient::onBytesWritten);
    state_ = Greeting;
    emit progressChanged(0, 1);
    // QHostAddress takes the number in host byte order, hence ntohl. Connecting by number also
    // means that the socket does not know the server's name, which is why it is set by hand before
    // the TLS handshake.
    socket_->connectToHost(QHostAddress(quint32(ntohl(uint32_t(address_)))), settings_.port);
    timer_.start(settings_.timeoutMs);
}

void SmtpClient::onConnected()
{
    // Lets onSocketError() tell a connection that never came about from one that broke later.
    connected_ = true;
    emit statusChanged(QStringLiteral("Connected to ") + settings_.server);
    timer_.start(settings_.timeoutMs);
}

void SmtpClient::onReadyRead()
{
    if (!socket_)
        return;
    // A read can end in the middle of a line, so bytes collect in pending_ until an LF arrives.
    // The loop tests socket_ on each round because handling a reply may have dropped it.
    pending_ += socket_->readAll();
    // Whole lines make replies; "ddd-" lines continue one, a split reply waits for its rest.
    while (socket_) {
        const qsizetype nl = pending_.indexOf('\n');
        if (nl < 0) {
            if (pending_.size() > kMaxReplyLine)
                fail(QStringLiteral("The mail server's answer is not SMTP."), true);
            return;
        }
        QByteArray line = pending_.left(nl);
        // The line leaves the buffer before it is handled: the STARTTLS case takes anything still
        // in pending_ as surplus.
        pending_.remove(0, nl + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!isReplyLine(line) || line.size() > kMaxReplyLine) {
            fail(QStringLiteral("The mail server's answer is not SMTP: ") + QString::fromUtf8(line.left(200)), true);
            return;
        }
        replyLines_.append(QString::fromUtf8(line));
        if (line.size() > 3 && line[3] == '-') {
            if (replyLines_.size() > kMaxReplyLines) {
                fail(QStringLiteral("The mail server's answer is not SMTP."), true);
                return;
            }
            continue;
        }
        // The reply is copied and the member cleared first, so that handleReply() finds no old
        // lines when it checks for surplus data or starts the next exchange.
        const QStringList lines = replyLines_;
        replyLines_.clear();
        emit replyReceived(lines.join(QStringLiteral("\r\n")));
        handleReply(line.left(3).toInt(), lines);
    }
}

void SmtpClient::handleReply(int code, const QStringList& lines)
{
    timer_.stop();
    // A reply to a step sent by SendSmtpStep() goes to stepReplied() and leaves state_ alone. The
    // step is cleared before that call, so a listener to its signals can already send another one.
    if (steppedStep_ != 0) {
        const int step = steppedStep_;
        steppedStep_ = 0;
        stepReplied(step);
        return;
    }
    switch (state_) {
    case Greeting:
        if (code != 220)
            return refused(QStringLiteral("the connection"), lines);
        state_ = HelloSent;
        ehlo_ = true;
        command(QStringLiteral("EHLO ") + helloName());
        return;
    case HelloSent:
        if (code == 250)
            return afterHello(lines);
        // Only a 5xx answer, the command being unknown or refused for good, leads to HELO.
        // Clearing ehlo_ allows this once: a second refusal ends the job, as does a temporary 4xx.
        if (ehlo_ && code >= 500 && code < 600) {
            ehlo_ = false;
            command(QStringLiteral("HELO ") + helloName());
            return;
        }
        return refused(ehlo_ ? QStringLiteral("EHLO") : QStringLiteral("HELO"), lines);
    case StartTlsSent: {
        if (code != 220)
            return refused(QStringLiteral("STARTTLS"), lines);
        // Anything after the answer came before the handshake: planted in the clear.
        if (!pending_.isEmpty() || !replyLines_.isEmpty() || socket_->bytesAvailable() > 0)
            return fail(QStringLiteral("The mail server sent more than its answer to STARTTLS; the dialogue was ended "
                                       "and nothing was sent."),
                        false);
        // The settings must be in place before startClientEncryption(). With VerifyPeer a
        // certificate that fails its checks ends the handshake. Extra CA certificates add to those
        // already configured and do not replace them.
        QSslConfiguration conf = socket_->sslConfiguration();
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!settings_.extraCaCertificates.isEmpty())
            conf.addCaCertificates(settings_.extraCaCertificates);
        socket_->setSslConfiguration(conf);
        // The certificate is compared with the server name from the settings, because the socket
        // itself was given only an address.
        socket_->setPeerVerifyName(settings_.server.trimmed());
        socket_->startClientEncryption();
        timer_.start(settings_.timeoutMs);
        return;
    }
    case AuthLoginSent:
        if (code != 334)
            return refused(QStringLiteral("AUTH LOGIN"), lines);
        state_ = UserSent;
        command(Base64EncodeText(settings_.user, 0));
        return;
    case UserSent:
        if (code != 334)
            return refused(QStringLiteral("the user name"), lines);
        state_ = PasswordSent;
        command(Base64EncodeText(settings_.password, 0));
        return;
    case PasswordSent:
        if (code != 235)
            return refused(QStringLiteral("the login"), lines);
        mailFrom();
        return;
    case MailFromSent:
        if (code != 250)
            return refused(QStringLiteral("MAIL FROM"), lines);
        state_ = RcptToSent;
        // Goes out as bytes, because an address can hold UTF-8; command() would convert it to the
        // ANSI code page.
        commandBytes("RCPT TO: <" + WireAddress(currentAddress()) + '>');
        return;
    case RcptToSent:
        // 251 also accepts the recipient: the user is not local and the server will forward the
        // message.
        if (code != 250 && code != 251)
            return refused(QStringLiteral("RCPT TO"), lines);
        state_ = DataSent;
        command(QStringLiteral("DATA"));
        return;
    case DataSent:
        if (code != 354)
            return refused(QStringLiteral("DATA"), lines);
        // The state changes first, since onBytesWritten() counts bytes only in MessageSent.
        // SendMimetxt() empties the queue and picks the boundary, so SendAttachments() has to come
        // after it. writeMore() starts the flow that bytesWritten then keeps going.
        state_ = MessageSent;
        SendMimetxt(content_.from, currentRecipient(), content_.subject, content_.text);
        SendAttachments();
        timer_.start(settings_.timeoutMs);
        writeMore();
        return;
    case MessageSent:
        if (code != 250)
            return refused(QStringLiteral("the message"), lines);
        recipientDone();
        return;
    default:
        return;
    }
}

void SmtpClient::afterHello(const QStringList& lines)
{
    // Cleared for HELO as well, whose reply lists no extensions; an offer from an earlier hello
    // must not carry over.
    offersSmtpUtf8_ = false;
    if (ehlo_) {
        offersStartTls_ = false;
        // Starts at 1, as the first line of the reply is the server's greeting and names no
        // extension.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // mid(4) cuts the code and its separator, section() any parameters: "250-SIZE 1000"
            // gives "SIZE".
            const QString keyword = lines.at(i).mid(4).section(QLatin1Char(' '), 0, 0);
            if (keyword.compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0)
                offersStartTls_ = true;
            if (keyword.compare(QLatin1String("SMTPUTF8"), Qt::CaseInsensitive) == 0)
                offersSmtpUtf8_ = true;
        }
    }
    // Encryption is taken whenever it is offered, before login or addresses are sent. Once
    // encrypted_ is set this branch is closed, so a server that repeats the offer causes no loop.
    if (!encrypted_ && offersStartTls_) {
        state_ = StartTlsSent;
        command(QStringLiteral("STARTTLS"));
        return;
    }
    // A name before "@" that is not ASCII goes only with SMTPUTF8: without it nothing goes,
    // to no recipient (every connection meets the same server).
    if (!offersSmtpUtf8_) {
        QString box, address;
        if (NeedsSmtpUtf8(sender_)) {
            box = QStringLiteral("sender address (the company's e-mail)");
            address = content_.from.trimmed();
        }
        // Looks at the current recipient and all later ones, so that the job stops before the next
        // message goes out and not halfway down the list. Recipients already served are passed
        // over.
        for (qsizetype i = recipientIndex_; box.isEmpty() && i < addresses_.size(); ++i)
            if (NeedsSmtpUtf8(addresses_.at(i))) {
                box = QStringLiteral("To box");
                address = recipients_.at(i).trimmed();
            }
        if (!box.isEmpty()) {
            const QString why = QStringLiteral("The %1 holds \"%2\", whose name before \"@\" is not ASCII; the mail "
                                               "server does not offer SMTPUTF8 to carry it, so nothing was sent.")
                                    .arg(box, address);
            // The job is ended before the box opens: with the socket dropped and the timer
            // stopped, nothing of this dialogue can go on while the user reads.
            fail(why, true);
            MsgBox(why);
            return;
        }
    }
    if (loginWanted()) {
        // A login needs encryption; a message without login may go over a plain connection when
        // the server offers no STARTTLS.
        if (!encrypted_)
            return fail(noEncryptionText(), true);
        state_ = AuthLoginSent;
        command(QStringLiteral("AUTH LOGIN"));
        return;
    }
    mailFrom();
}

// MAIL FROM, with SMTPUTF8 when this message's sender or recipient needs it.
void SmtpClient::mailFrom()
{
    state_ = MailFromSent;
    // Decided for each message: a recipient with an ASCII address gets no SMTPUTF8, even if
    // another recipient of the same job needs it, unless the sender does.
    smtpUtf8_ = offersSmtpUtf8_ && (NeedsSmtpUtf8(sender_) || NeedsSmtpUtf8(currentAddress()));
    commandBytes("MAIL FROM: <" + WireAddress(sender_) + '>' + (smtpUtf8_ ? " SMTPUTF8" : ""));
}

void SmtpClient::onEncrypted()
{
    // Nothing learned in the clear counts: greet again.
    encrypted_ = true;
    offersStartTls_ = false;
    pending_.clear();
    replyLines_.clear();
    state_ = HelloSent;
    ehlo_ = true;
    command(QStringLiteral("EHLO ") + helloName());
}

void SmtpClient::onSslErrors(const QList<QSslError>& errors)
{
    // The errors are only recorded, not ignored, so the handshake fails and onSocketError() puts
    // this text into the status.
    QStringList texts;
    for (const QSslError& e : errors)
        texts.append(e.errorString());
    sslErrorText_ = texts.join(QStringLiteral("; "));
}

void SmtpClient::onSocketError()
{
    if (!socket_)
        return;
    const QAbstractSocket::SocketError e = socket_->error();
    // The order of the tests matters. Before the connection stands, every error means that it
    // could not be made. A close during the handshake counts as a TLS failure, so it has to be
    // caught before the general case of a closed connection.
    if (!connected_) {
        fail(QStringLiteral("Cannot Connect to ") + settings_.server + WinsockErrorText(socketErrorCode(e)), false);
        return;
    }
    if (e == QAbstractSocket::SslHandshakeFailedError || (state_ == StartTlsSent && !encrypted_)) {
        fail(QStringLiteral("The secure connection to %1 failed: %2")
                 .arg(settings_.server, sslErrorText_.isEmpty() ? socket_->errorString() : sslErrorText_),
             false);
        return;
    }
    if (e == QAbstractSocket::RemoteHostClosedError) {
        fail(QStringLiteral("The mail server closed the connection; nothing more was sent."), false);
        return;
    }
    const int code = socketErrorCode(e);
    fail(QStringLiteral("Cannot Send Request. ") + QString::number(code) + WinsockErrorText(code), false);
}

void SmtpClient::onBytesWritten(qint64 bytes)
{
    // Bytes of commands are reported here too; the state keeps them out of the progress.
    if (state_ != MessageSent || written_ >= total_)
        return;
    written_ = qMin<qint64>(written_ + bytes, total_);
    // Restarted with each report, so the time-out limits a standstill and not the length of the
    // whole transfer.
    timer_.start(settings_.timeoutMs);
    emit progressChanged(written_, total_);
    for (const Segment& s : segments_) {
        // Finds the part that holds the last byte written. For a segment from 100 to 300 and 150
        // written, the status says 50 of 200. Delimiters between the attachments have no segment
        // and so change no status.
        if (written_ > s.start && written_ <= s.end) {
            emit statusChanged(QStringLiteral("Sending %1... %2 Bytes from %3")
                                   .arg(s.label)
                                   .arg(written_ - s.start)
                                   .arg(s.end - s.start));
            break;
        }
    }
    writeMore();
}

void SmtpClient::onTimeout()
{
    fail(QStringLiteral("SMTP service error, timed out while waiting for response"), true);
}

void SmtpClient::command(const QString& text) { commandBytes(AnsiBytes(text)); }

void SmtpClient::commandBytes(const QByteArray& bytes)
{
    // Expects the command without its line end, which is added below. Each command also starts the
    // wait for its reply.
    if (!socket_)
        return;
    socket_->write(bytes + "\r\n");
    timer_.start(settings_.timeoutMs);
}

// The head and text of the message, as the data of this recipient begins.
void SmtpClient::SendMimetxt(const QString& from, const QString& to, const QString& subject, const QString& text)
{
    const int page = AnsiCodePage();
    const QByteArray charset = CodePageCharsetName(page).toLatin1();
    // Line ends come first: the seven-bit check measures lines by them, and Base64 would otherwise
    // hide bare CR or LF inside the encoded text.
    const QByteArray raw = CanonicalLineEnds(AnsiBytes(text));
    const bool sevenBit = IsSevenBitBody(raw);
    const QByteArray body = sevenBit ? raw : Base64Lines(raw);
    const QByteArray textHead = "Content-Type: text/plain; charset=" + charset
        + "\r\nContent-Transfer-Encoding: " + (sevenBit ? "7bit" : "base64") + "\r\n";

    // Addresses as UTF-8 only under SMTPUTF8 (then allowed in headers); else they are ASCII.
    Q_UNUSED(from);
    Q_UNUSED(to);
    QByteArray head = "Date: " + MailDate(QDateTime::currentDateTime()) + "\r\n" + "From: " + MailboxHeader(sender_)
        + "\r\n" + "To: " + MailboxHeader(currentAddress()) + "\r\n" + "Subject: " + HeaderValue(subject, page)
        + "\r\n" + "Message-ID: " + NewMessageId(QString::fromUtf8(WireAddress(sender_)), LocalHostName()) + "\r\n"
        + "Mime-Version: 1.0\r\n";
    QByteArray piece;
    if (content_.mime) {
        // Base64 parts hold no "_", so only the text can hold a boundary.
        boundary_ = NewBoundary({body});
        // The empty first part (two delimiters) is the layout mail readers of earlier versions got.
        piece = head + "Content-Type: multipart/mixed; boundary=\"" + boundary_ + "\"\r\n"
            + "Content-Transfer-Encoding: 7bit\r\n\r\n" + "This is a multi-part message in MIME format.\r\n" + "--"
            + boundary_ + "\r\n--" + boundary_ + "\r\n" + textHead + "\r\n" + body;
    } else {
        piece = head + textHead + "\r\n" + body;
    }
    // The queue and its counters begin anew for each recipient, as does the head above, with its
    // own date and message identifier. The opening piece is stuffed before it is appended, so
    // total_ counts the added dots as well.
    pieces_.clear();
    segments_.clear();
    total_ = 0;
    piece_ = 0;
    pieceOffset_ = 0;
    written_ = 0;
    // Only the text can begin a line with "."; Base64 lines and our own never do.
    appendData(DotStuffed(piece), QStringLiteral("message body"));
}

// The attachment parts and the end of the data.
void SmtpClient::SendAttachments()
{
    // Each delimiter starts with CR LF because the body before it ends without one. The closing
    // "." is appended directly, past DotStuffed(), since a doubled dot would no longer end the
    // data.
    if (content_.mime) {
        for (const Attachment& a : attachments_) {
            appendData("\r\n--" + boundary_ + "\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: base64\r\n\r\n");
            appendFile(a);
        }
        appendData("\r\n--" + boundary_ + "--\r\n.\r\n");
    } else {
        appendData("\r\n.\r\n");
    }
}

void SmtpClient::appendData(const QByteArray& bytes, const QString& label)
{
    // The segment is recorded before total_ grows, as the old total is its start.
    if (!label.isEmpty())
        segments_.append({label, total_, total_ + bytes.size()});
    pieces_.append({bytes, nullptr, bytes.size(), label});
    total_ += bytes.size();
}

void SmtpClient::appendFile(const Attachment& a)
{
    // Two measures are in use: total_ and the segment count encoded bytes, the piece counts bytes
    // of the file. 100 bytes make a line of 76 characters from 57 bytes, CR LF, and 60 characters
    // from the other 43: 138 in all.
    const qint64 size = Base64::LinesSize(a.size, 76);
    segments_.append({a.fileName, total_, total_ + size});
    pieces_.append({QByteArray(), a.file.get(), a.size, a.fileName});
    total_ += size;
}

// Hands the socket the next data while little waits in it.
void SmtpClient::writeMore()
{
    // Stops when 256 KB wait in the socket and is called again by onBytesWritten(), so a large
    // attachment is never in memory as a whole. Under TLS data can wait both before and after
    // encryption, hence the sum.
    while (socket_ && piece_ < pieces_.size()
           && socket_->bytesToWrite() + socket_->encryptedBytesToWrite() < kInFlight) {
        const DataPiece& piece = pieces_.at(piece_);
        const qint64 left = piece.size - pieceOffset_;
        // When the block fails, fail() has already cleared pieces_, so piece refers to nothing any
        // more and the method must return without touching it.
        if (left > 0 && piece.file) {
            if (!writeFileBlock(*piece.file, piece.label, qMin<qint64>(57 * kLinesAtATime, left)))
                return;
        } else if (left > 0) {
            // The socket may take less than it was offered; the offset moves by what it took, and
            // the rest follows on the next round.
            const qint64 took = socket_->write(piece.bytes.constData() + pieceOffset_, qMin<qint64>(kChunk, left));
            if (took < 0)
                return;
            pieceOffset_ += took;
        }
        // Also steps over a piece of size 0, for which neither branch above has written anything.
        if (pieceOffset_ >= piece.size) {
            ++piece_;
            pieceOffset_ = 0;
        }
    }
}

// The next `take` bytes of an attachment as Base64 lines, in one write: a separate line end
// would go out as a tiny segment of its own. False when the send ended (the file lacks them).
bool SmtpClient::writeFileBlock(QFile& file, const QString& label, qint64 take)
{
    // take is a multiple of 57 except in the last block, so each earlier block ends with a full
    // line. The file is wound back at the start of its piece because an earlier recipient may have
    // read it to the end.
    fileBlock_.resize(take);
    if ((pieceOffset_ == 0 && !file.seek(0)) || file.read(fileBlock_.data(), take) != take) {
        // The server drops a message whose data ends without its final line.
        fail(QStringLiteral("The attachment \"%1\" changed while it was sent (%2); the message was not sent.")
                 .arg(label, file.error() != QFileDevice::NoError ? file.errorString()
                                                                   : QStringLiteral("it is shorter now")),
             true);
        return false;
    }
    // Lines are joined, not ended, by CR LF: the first block follows the blank line of its part's
    // head, and each later one begins with the break that the block before it left out.
    const qsizetype breakBefore = pieceOffset_ > 0 ? 2 : 0;
    lineBlock_.resize(breakBefore + Base64::LinesSize(take, 76));
    char* out = lineBlock_.data();
    if (breakBefore) {
        out[0] = '\r';
        out[1] = '\n';
    }
    const qsizetype n = codec().EncodeB64LinesTo(fileBlock_.constData(), take, 76, out + breakBefore);
    socket_->write(lineBlock_.constData(), breakBefore + n);
    pieceOffset_ += take;
    return true;
}

void SmtpClient::recipientDone()
{
    // Kept because recipientSent() reports this index. QUIT is sent without waiting for its
    // answer: dropSocket(true) cuts the signals and lets the socket finish by itself.
    const int served = recipientIndex_;
    state_ = QuitSent;
    command(QStringLiteral("QUIT"));
    dropSocket(true);
    state_ = Finished;
    emit statusChanged(QStringLiteral("Email has been sent!"));
    emit progressChanged(1, 1);
    emit recipientSent(served);
    ++recipientIndex_;
    // Back to 0 after the last one, so that the next send() serves the whole list again.
    if (!skipBlankRecipients()) {
        recipientIndex_ = 0;
        endJob(true);
        return;
    }
    // Queued, because this runs inside the read loop of onReadyRead(): a new socket made here
    // would keep that loop going on the new connection.
    QTimer::singleShot(0, this, &SmtpClient::connectToServer);
}

bool SmtpClient::SendSmtpStep(int step)
{
    // A step waits for the reply to the one before, as the dialogue does.
    if (steppedStep_ != 0 || !socket_ || !connected_ || socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    // The addresses are those send() checked: nothing in them can end a command early.
    if (step == 5) {
        SendMimetxt(content_.from, currentRecipient(), content_.subject, content_.text);
        writeMore();
    } else {
        // An empty line marks a number without a command; the step is then refused and nothing is
        // written.
        const QByteArray line = SmtpStepCommand(step, WireAddress(sender_), WireAddress(currentAddress()));
        if (line.isEmpty())
            return false;
        commandBytes(line.chopped(2)); // with the reply's time-out, as every command

    }
    // Set only once the step has gone out, so a refused number does not block the next call.
    steppedStep_ = step;
    return true;
}

void SmtpClient::stepReplied(int step)
{
    // Only the answer to QUIT has an effect here. It moves on to the next recipient if there is
    // one and it is not blank; otherwise the index stays where it is.
    if (step != 6)
        return;
    emit statusChanged(QStringLiteral("Email has been sent!"));
    emit progressChanged(1, 1);
    emit dialogueCleared();
    const int next = recipientIndex_ + 1;
    if (next < recipients_.size() && !recipients_.at(next).trimmed().isEmpty())
        recipientIndex_ = next;
}

void SmtpClient::refused(const QString& step, const QStringList& lines)
{
    fail(QStringLiteral("The mail server refused %1: %2").arg(step, lines.join(QLatin1Char(' '))), true);
}

void SmtpClient::fail(const QString& status, bool sayQuit)
{
    // The shared way out for failures. It leaves recipientIndex_ alone, which is what lets a later
    // send() resume there. In the middle of the data the link is cut without QUIT, even if the
    // caller asked for one; once all of it is written QUIT is possible again.
    timer_.stop();
    // QUIT only where it cannot be taken for message data.
    const bool midData = state_ == MessageSent && written_ < total_;
    if (sayQuit && socket_ && connected_ && !midData && socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->write("QUIT\r\n");
        dropSocket(true);
    } else {
        dropSocket(false);
    }
    state_ = Finished;
    emit statusChanged(status);
    endJob(false);
}

void SmtpClient::endJob(bool allSent)
{
    // Remembered because finished() comes last, after all cleaning up: a listener may call send()
    // at once and finds no job running. Clearing attachments_ gives up the files, and the pieces
    // that point to them go with it.
    const bool wasSending = sending_;
    sending_ = false;
    timer_.stop();
    settings_.user.clear();
    settings_.password.clear();
    attachments_.clear();
    pieces_.clear();
    segments_.clear();
    if (wasSending)
        emit finished(allSent);
}

void SmtpClient::dropSocket(bool graceful)
{
    if (!socket_)
        return;
    // socket_ is emptied and the signals are cut first, so nothing the old socket still does can
    // reach a later dialogue. Deletion is deferred, as this often runs inside one of the socket's
    // own signals.
    QSslSocket* s = socket_;
    socket_ = nullptr;
    s->disconnect(this);
    if (graceful && s->state() == QAbstractSocket::ConnectedState) {
        // Pending bytes (the QUIT) go out before the link closes.
        connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QAbstractSocket::errorOccurred, s, &QObject::deleteLater);
        // The socket may close within this call or later; the connections above and the check
        // below cover both, and a second deleteLater() does no harm.
        s->disconnectFromHost();
        if (s->state() == QAbstractSocket::UnconnectedState)
            s->deleteLater();
        return;
    }
    s->abort();
    s->deleteLater();
}

QString SmtpClient::helloName() const
{
    const QString name = LocalHostName();
    // A name without a dot, such as "office", is no full domain name, so the bracketed address of
    // this end of the connection is used in its place.
    bool usable = name.contains(QLatin1Char('.')) && !name.startsWith(QLatin1Char('.')) && !name.endsWith(QLatin1Char('.'));
    for (QChar c : name)
        usable = usable && c.unicode() < 127 && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-'));
    if (usable)
        return name;
    // Without a socket there is no local end to name, and the loopback address fills in.
    const QHostAddress local = socket_ ? socket_->localAddress() : QHostAddress(QHostAddress::LocalHost);
    if (local.protocol() == QAbstractSocket::IPv6Protocol)
        return QStringLiteral("[IPv6:") + local.toString() + QLatin1Char(']');
    return QLatin1Char('[') + local.toString() + QLatin1Char(']');
}
