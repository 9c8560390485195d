#pragma once
// The SMTP client of the mail window: one message per recipient, each over a connection of its
// own, driven by the server's replies through socket signals and one time-out timer (no nested
// event loops). It always greets with EHLO (HELO only when EHLO is refused), takes STARTTLS
// whenever the server offers it, with the certificate checked against the system's CAs and the
// server name, and logs in with AUTH LOGIN only inside TLS. The message is a MIME multipart of
// the text and each attached HTML file (Base64), with Date and Message-ID, in AnsiCodePage().
// Attachments are opened before a connection is made and read a block at a time as they are
// sent; one that has fewer bytes by then than when it was opened ends the send.
//
// Texts that would change a command or a header (CR, LF, NUL), characters the code page lacks
// (subject, text, login), boxes that hold no e-mail address, and unreadable attachments stop a
// send before it connects. Addresses go with their domains in ASCII (IDNA) and display names
// as RFC 2047 words; a name before "@" that is not ASCII needs the server's SMTPUTF8 (RFC
// 6531), used only then: a server without it gets QUIT after its hello and nothing else. A refused reply, a failed or
// closed link, or the time-out ends that recipient's dialogue (QUIT while the link works) and
// the send; recipientIndex() stays there, so the next send resumes with it.
// Does not: queue or retry, speak IPv6, pipeline, use 8BITMIME, or offer other logins than
// AUTH LOGIN. It holds the login only while a send runs.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "mailaddress.h"

class QSslSocket;

// Where the client sends and how it logs in.
struct SmtpSettings {
    QString server;  // name or dotted address
    quint16 port = 25;
    int timeoutMs = 40000; // for the connection and for each reply
    QString user;          // AUTH LOGIN when user and password are both non-blank after trimming
    QString password;
    QList<QSslCertificate> extraCaCertificates; // trusted beside the system's (tests)
};

// What the client sends.
struct MailContent {
    QString from; // the sender address
    QString subject;
    QString text;
    QStringList attachments; // full paths of HTML files
    bool mime = true;        // a multipart with the attachments; off: the text alone
};

// The window's test of a network connection: false when the local address is the loopback
// address or unknown.
bool IsConnected2Internet();

// The command line of a step of the older step sender, CR LF included: 1 "HELO " and the
// sender's part after its first "@", 2 "MAIL FROM: <sender>", 3 "RCPT TO: <recipient>",
// 4 "DATA", 6 "QUIT"; empty for any other step (5 is the message itself). The addresses come
// as they go on the wire.
QByteArray SmtpStepCommand(int step, const QByteArray& sender, const QByteArray& recipient);

class SmtpClient : public QObject {
    Q_OBJECT
public:
    // The steps of the dialogue with one server (SmtpState).
    enum State {
        Greeting = 0,      // connected, waiting for the greeting
        HelloSent = 2,     // EHLO or HELO sent
        AuthLoginSent = 3, // "AUTH LOGIN" sent
        UserSent = 4,
        PasswordSent = 5,
        MailFromSent = 6,
        RcptToSent = 7,
        DataSent = 8,
        MessageSent = 9,   // the message being written or waiting for its acceptance
        QuitSent = 10,
        Finished = 11,     // no connection
        StartTlsSent = 12,
    };

    explicit SmtpClient(QObject* parent = nullptr);
    ~SmtpClient() override;

    // The recipients, as the To box split at ","; elements untrimmed, blank ones skipped.
    void setRecipients(const QStringList& recipients);
    QStringList recipients() const { return recipients_; }
    // The recipient served next (or now); 0 after the last one was served.
    int recipientIndex() const { return recipientIndex_; }
    void setRecipientIndex(int index) { recipientIndex_ = index; }
    int SmtpState() const { return state_; }
    bool isSending() const { return sending_; }

    // Starts sending to the recipients from recipientIndex() on (an index past the list starts
    // at 0). False when it refused before connecting: a message box or the status says why.
    bool send(const SmtpSettings& settings, const MailContent& content);
    // Ends any dialogue at once, without QUIT or signals, and forgets the login.
    void abort();

signals:
    void statusChanged(const QString& text);
    // A reply of the server, its lines joined by CR LF.
    void replyReceived(const QString& text);
    // Bytes of the message data written so far, of total (per recipient).
    void progressChanged(qint64 written, qint64 total);
    // The window's dialogue box is to be emptied (the step sender's end of a recipient).
    void dialogueCleared();
    // The message went to recipients()[index].
    void recipientSent(int index);
    // The send ended: every recipient served, or a failure (the status says which).
    void finished(bool allSent);

private:
    friend struct SmtpClientSteps; // the tests' way to the step sender
    // The older step sender: one step (see SmtpStepCommand; 5 writes the message through
    // SendMimetxt) on the open connection of a send under way, whose reply is then shown and not
    // acted on; after the reply to QUIT: "Email has been sent!", the full bar, the dialogue box
    // cleared and the next recipient when the list's next element is not blank. False without
    // an open connection, while the reply to the step before is awaited, or for an unknown step. Nothing in the program calls it: the dialogue
    // runs on the server's replies (handleReply).
    bool SendSmtpStep(int step);
    void stepReplied(int step);

    struct Attachment {
        QString path;
        QString fileName;
        std::shared_ptr<QFile> file; // open for reading; null when it was skipped
        qint64 size = 0;             // the bytes sent of it: its size when it was opened
    };
    struct Segment {
        QString label; // "message body" or a file name
        qint64 start = 0;
        qint64 end = 0;
    };

    bool prepare(const MailContent& content);
    bool readAttachments(const QStringList& paths);
    bool skipBlankRecipients();
    void connectToServer();
    void onConnected();
    void onReadyRead();
    void onEncrypted();
    void onSslErrors(const QList<QSslError>& errors);
    void onSocketError();
    void onBytesWritten(qint64 bytes);
    void onTimeout();
    void handleReply(int code, const QStringList& lines);
    void afterHello(const QStringList& lines);
    void command(const QString& text);
    void commandBytes(const QByteArray& bytes);
    void mailFrom();
    MailAddress currentAddress() const;
    void SendMimetxt(const QString& from, const QString& to, const QString& subject, const QString& text);
    void SendAttachments();
    void appendData(const QByteArray& bytes, const QString& label = QString());
    void appendFile(const Attachment& a);
    void writeMore();
    bool writeFileBlock(QFile& file, const QString& label, qint64 take);
    void recipientDone();
    void fail(const QString& status, bool sayQuit);
    void refused(const QString& step, const QStringList& lines);
    void endJob(bool allSent);
    void dropSocket(bool graceful);
    QString helloName() const;
    QString currentRecipient() const;
    bool loginWanted() const;

    SmtpSettings settings_;
    MailContent content_;
    QList<Attachment> attachments_;
    QStringList recipients_;
    QList<MailAddress> addresses_; // recipients_ read as addresses, for the send under way
    MailAddress sender_;
    int recipientIndex_ = 0;
    int state_ = Finished;
    int steppedStep_ = 0; // the step sender's step whose reply is awaited; 0: none
    bool sending_ = false;
    int32_t address_ = -1;

    QSslSocket* socket_ = nullptr;
    QTimer timer_;
    QByteArray pending_;       // reply bytes not yet making a whole reply
    QStringList replyLines_;   // lines of the reply being read
    bool ehlo_ = true;         // the hello in flight is EHLO
    bool connected_ = false;
    bool encrypted_ = false;
    bool offersStartTls_ = false;
    bool offersSmtpUtf8_ = false;
    bool smtpUtf8_ = false; // this message goes under SMTPUTF8
    QString sslErrorText_;
    QByteArray boundary_;

    // The message data of this recipient, in pieces: bytes, or an attachment's file read and
    // encoded a block at a time as it goes (no copy of a large file is held).
    struct DataPiece {
        QByteArray bytes;
        QFile* file = nullptr; // goes as Base64 lines, `size` bytes of it
        qint64 size = 0;
        QString label;
    };
    QList<DataPiece> pieces_;
    qint64 total_ = 0;
    qsizetype piece_ = 0;      // the piece being handed to the socket
    qint64 pieceOffset_ = 0;   // bytes of it handed over (of the file for a Base64 piece)
    QByteArray fileBlock_;     // a block of a file, read
    QByteArray lineBlock_;     // the same as Base64 lines
    qint64 written_ = 0;       // bytes the socket reported written
    QList<Segment> segments_;
};
