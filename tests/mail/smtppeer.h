#pragma once
// A scripted SMTP server on 127.0.0.1 at a free port, for the mail client's tests: a correct
// ESMTP dialogue by default (AUTH LOGIN; STARTTLS when offered, with the certificate given),
// whose replies a test replaces by step. It records every line it receives and every message.
// Also here: test certificates made by the openssl command, and Python's reading of a message.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <memory>
#include <vector>

struct PeerSession {
    QList<QByteArray> lines;   // command lines as received, login lines too
    QList<bool> secured;       // whether each line came inside TLS
    QList<QByteArray> messages; // message data with dot-stuffing undone, without the final "."
    QList<QByteArray> rawMessages; // as received
    bool closed = false;
};

class SmtpPeer : public QTcpServer {
public:
    SmtpPeer();
    ~SmtpPeer() override;
    quint16 serverPort() const { return QTcpServer::serverPort(); }

    bool offerStartTls = false;
    QSslCertificate certificate; // shown on STARTTLS
    QSslKey key;
    // Replies by step in place of the defaults; steps: "CONNECT" (the greeting), "EHLO", "HELO",
    // "STARTTLS", "AUTH", "USER", "PASS" (the two login lines), "MAIL", "RCPT", "DATA", "."
    // (end of data), "QUIT". "<n>:<step>" holds for the n-th connection only (from 1). Each
    // reply is a list of pieces written 30 ms apart; an empty list is silence; the piece
    // "<close>" closes the link. A replaced STARTTLS reply starts no handshake.
    QHash<QByteArray, QList<QByteArray>> replies;

    std::vector<PeerSession> sessions;
    // The command verbs (first words) of a session's lines, login lines as USER and PASS.
    QStringList verbs(int session) const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Link;
    void onReadyRead(Link& link);
    void handleLine(Link& link, const QByteArray& line);
    void reply(Link& link, const QByteArray& step);
    QList<QByteArray> defaultReply(const Link& link, const QByteArray& step) const;
    std::vector<std::unique_ptr<Link>> links_;
};

// Certificates for 127.0.0.1 made once per run with openssl: a CA the client is told to trust
// and a server certificate it signed, and a self-signed one nobody trusts.
struct TestCertificates {
    bool ok = false;
    QString error;
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey serverKey;
    QSslCertificate stranger;
    QSslKey strangerKey;
};
const TestCertificates& MakeTestCertificates();

// A message as Python's email package (default policy) reads it.
struct ParsedMail {
    bool ok = false;
    QString error;
    QStringList defects;
    bool multipart = false;
    QString subject, date, messageId, from, to;
    struct Part {
        QString type;
        QString charset;
        QByteArray data; // decoded payload
    };
    QList<Part> parts; // leaves in order
};
ParsedMail ParseWithPython(const QByteArray& message);
