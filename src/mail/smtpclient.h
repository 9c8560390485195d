#pragma once
// The SMTP client of the mail window: one message per recipient, each over a connection of its
// own, driven by the server's replies through socket signals and one time-out timer (no nested
// event loops). It always greets with EHLO (HELO only when EHLO is refused), takes STARTTLS
// whenever the server offers it, with the certificate checked against the system's CAs and the
// server name, and logs in with AUTH LOGIN only inside TLS. The message is a MIME multipart of
// the text and each attached HTML file (Base64), with Date and Message-ID, in AnsiCodePage().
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
    // The message went to recipients()[index].
    void recipientSent(int index);
    // The send ended: every recipient served, or a failure (the status says which).
    void finished(bool allSent);

private:
    struct Attachment {
        QString path;
        QString fileName;
        QByteArray bytes; // the file; empty when it was skipped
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
    void appendData(const QByteArray& bytes, const QString& label = QString(), bool base64 = false);
    void writeMore();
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

    // The message data of this recipient, in pieces shared with attachments_ (no copies).
    struct DataPiece {
        QByteArray bytes;
        bool base64 = false; // goes as Base64 lines
    };
    QList<DataPiece> pieces_;
    qint64 total_ = 0;
    qsizetype piece_ = 0;      // the piece being handed to the socket
    qint64 pieceOffset_ = 0;   // bytes of it handed over (of the file for a Base64 piece)
    qint64 written_ = 0;       // bytes the socket reported written
    QList<Segment> segments_;
};
