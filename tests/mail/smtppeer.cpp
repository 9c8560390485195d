/*
 * Plays the server side of an SMTP dialogue, makes throwaway certificates with openssl and lets
 * Python parse a message. Each connection has a Link for its live state and a PeerSession for what
 * it said. Bytes go from onReadyRead, which cuts them into lines, to handleLine, which records
 * them and names the step, and on to reply, which sends the scripted or default answer. The reply
 * also moves the connection into data mode or TLS, so it must run after the line is recorded.
 */
#include "smtppeer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

// The session is held as an index, not a pointer, because adding a connection may move the
// PeerSession records in their vector.
struct SmtpPeer::Link {
    QSslSocket* socket = nullptr;
    int session = 0;
    QByteArray buffer;
    bool inData = false;
    QByteArray data;
    int loginStep = 0; // 1: the user name comes next, 2: the password
    bool tls = false;
};

SmtpPeer::SmtpPeer() { listen(QHostAddress::LocalHost, 0); }

SmtpPeer::~SmtpPeer()
{
    // The sockets are children of this object and are deleted only by the QObject base destructor,
    // after links_ and sessions are gone. Aborting them here lets their disconnected handlers run
    // while both still exist.
    close();
    for (auto& l : links_)
        if (l->socket)
            l->socket->abort();
}

QStringList SmtpPeer::verbs(int session) const
{
    QStringList out;
    // A connection that has not come yet reads as an empty list, so a test may ask before the
    // client connects.
    if (session >= int(sessions.size()))
        return out;
    const PeerSession& s = sessions[size_t(session)];
    int loginStep = 0;
    for (const QByteArray& line : s.lines) {
        // Login lines hold no verb, so they are told by their place after AUTH: "AUTH LOGIN", two
        // login lines and "MAIL FROM:<a@b>" give AUTH, USER, PASS, MAIL. handleLine counts the
        // same way, and the two must stay in step.
        if (loginStep == 1) {
            out << "USER";
            loginStep = 2;
            continue;
        }
        if (loginStep == 2) {
            out << "PASS";
            loginStep = 0;
            continue;
        }
        const QString verb = QString::fromLatin1(line.split(' ').first()).toUpper();
        if (verb == "AUTH")
            loginStep = 1;
        out << verb;
    }
    return out;
}

void SmtpPeer::incomingConnection(qintptr descriptor)
{
    auto link = std::make_unique<Link>();
    link->socket = new QSslSocket(this);
    link->socket->setSocketDescriptor(descriptor);
    // Taken before the new record is added, so it is that record's index: the third connection
    // gets 2, and its own scripted replies are keyed "3:<step>".
    link->session = int(sessions.size());
    sessions.emplace_back();
    // The handlers below may keep this pointer: growing links_ moves the unique_ptrs, while the
    // Link itself stays where it is on the heap.
    Link* l = link.get();
    links_.push_back(std::move(link));
    QObject::connect(l->socket, &QSslSocket::readyRead, this, [this, l] { onReadyRead(*l); });
    QObject::connect(l->socket, &QSslSocket::encrypted, this, [l] { l->tls = true; });
    QObject::connect(l->socket, &QSslSocket::disconnected, this, [this, l] { sessions[size_t(l->session)].closed = true; });
    reply(*l, "CONNECT");
}

void SmtpPeer::onReadyRead(Link& link)
{
    link.buffer += link.socket->readAll();
    // One read may bring several lines or part of one. "MAIL FROM:<a>\r\nRCPT" handles the first
    // line and leaves "RCPT" in the buffer until more bytes come.
    for (;;) {
        const qsizetype nl = link.buffer.indexOf("\r\n");
        if (nl < 0)
            return;
        const QByteArray line = link.buffer.left(nl);
        link.buffer.remove(0, nl + 2);
        handleLine(link, line);
    }
}

void SmtpPeer::handleLine(Link& link, const QByteArray& line)
{
    PeerSession& s = sessions[size_t(link.session)];
    if (link.inData) {
        // Only a line that is a single dot ends the message. A text line that begins with a dot
        // arrives with a second one in front, so it cannot be mistaken for the end.
        if (line == ".") {
            link.inData = false;
            s.rawMessages.append(link.data);
            QByteArray plain;
            // Splitting at '\n' leaves the '\r' on each piece, so a blank line is "\r" and is
            // kept; the empty piece skipped is the tail after the last '\n'. "..a\r" becomes
            // ".a\r" and gets its '\n' back.
            for (const QByteArray& l : link.data.split('\n')) {
                if (l.isEmpty())
                    continue;
                plain += (l.startsWith("..") ? l.mid(1) : l) + "\n";
            }
            s.messages.append(plain);
            link.data.clear();
            reply(link, ".");
        } else {
            link.data += line + "\r\n";
        }
        return;
    }
    // Both lists grow together, so secured[i] belongs to lines[i]. Message text has returned above
    // and appears in neither.
    s.lines.append(line);
    s.secured.append(link.tls);
    QByteArray step = line.split(' ').first().toUpper();
    // The login state goes before the verb: after AUTH the next two lines are USER and PASS
    // whatever they contain.
    if (link.loginStep == 1) {
        step = "USER";
        link.loginStep = 2;
    } else if (link.loginStep == 2) {
        step = "PASS";
        link.loginStep = 0;
    } else if (step == "AUTH") {
        link.loginStep = 1;
    }
    reply(link, step);
}

QList<QByteArray> SmtpPeer::defaultReply(const Link& link, const QByteArray& step) const
{
    if (step == "CONNECT")
        return {"220 peer.test ESMTP\r\n"};
    // In a multi-line SMTP reply a hyphen follows the code on each line but the last, which has a
    // space. STARTTLS is left out once the link is encrypted, so a second EHLO gets a shorter
    // list.
    if (step == "EHLO")
        return {QByteArray("250-peer.test\r\n") + (offerStartTls && !link.tls ? "250-STARTTLS\r\n" : "")
                + "250-AUTH LOGIN\r\n250 8BITMIME\r\n"};
    if (step == "HELO")
        return {"250 peer.test\r\n"};
    if (step == "STARTTLS")
        return {"220 Ready to start TLS\r\n"};
    if (step == "AUTH")
        return {"334 VXNlcm5hbWU6\r\n"};
    if (step == "USER")
        return {"334 UGFzc3dvcmQ6\r\n"};
    if (step == "PASS")
        return {"235 Authenticated\r\n"};
    if (step == "MAIL" || step == "RCPT")
        return {"250 OK\r\n"};
    if (step == "DATA")
        return {"354 End data with <CR><LF>.<CR><LF>\r\n"};
    if (step == ".")
        return {"250 Queued\r\n"};
    if (step == "QUIT")
        return {"221 Bye\r\n", "<close>"};
    return {"502 Unknown command\r\n"};
}

void SmtpPeer::reply(Link& link, const QByteArray& step)
{
    // Sessions count from 0 and script keys from 1. For the second connection "2:MAIL" wins over
    // "MAIL", and that over the default.
    const QByteArray numbered = QByteArray::number(link.session + 1) + ":" + step;
    const bool replaced = replies.contains(numbered) || replies.contains(step);
    const QList<QByteArray> pieces = replies.contains(numbered) ? replies.value(numbered)
        : replaced                                               ? replies.value(step)
                                                                 : defaultReply(link, step);
    // A scripted refusal such as "550 No" leaves the link in command mode. Just the first piece is
    // looked at, so a scripted 354 must not be split within its code.
    if (step == "DATA" && !pieces.isEmpty() && pieces.first().startsWith("354"))
        link.inData = true;
    QSslSocket* socket = link.socket;
    for (int i = 0; i < pieces.size(); ++i) {
        const QByteArray piece = pieces.at(i);
        auto write = [socket, piece] {
            if (piece == "<close>")
                socket->disconnectFromHost();
            else
                socket->write(piece);
        };
        // Three pieces go out at 0, 30 and 60 ms. The lambda copies the piece because it outlives
        // the loop, and the socket as context cancels the timer if it is deleted first.
        if (i == 0)
            write();
        else
            QTimer::singleShot(30 * i, socket, write);
    }
    // The 220 line has to leave in clear text before the handshake starts, hence the flush. The
    // certificate and key are read at this moment, so a test sets them before the client sends
    // STARTTLS.
    if (step == "STARTTLS" && !replaced) {
        socket->flush();
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        socket->startServerEncryption();
    }
}

// ---------------------------------------------------------------------------------------------

namespace {
bool run(const QString& program, const QStringList& args, const QString& dir, QString* error)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(program, args);
    // A program that never started also makes waitForFinished return false. The exit status is
    // checked first because the exit code means nothing after a crash.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = program + " " + args.join(' ') + ": " + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // An unreadable file gives empty bytes, from which a null certificate or key is made; the
    // isNull checks in makeCertificates catch it.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TestCertificates makeCertificates()
{
    TestCertificates c;
    // The directory is removed on return, so the certificates and keys are loaded into memory
    // before that.
    QTemporaryDir dir;
    const QString openssl = QStandardPaths::findExecutable("openssl");
    if (openssl.isEmpty()) {
        c.error = "no openssl command";
        return c;
    }
    const QString d = dir.path();
    QFile ext(d + "/server.ext");
    ext.open(QIODevice::WriteOnly);
    ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    // Closing writes the buffered text out, so that openssl finds the whole file.
    ext.close();
    // With -nodes the keys are written without a pass phrase, so openssl asks for none and QSslKey
    // loads them as they are.
    const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    // The order matters: the third command signs the request of the second with the CA of the
    // first. The chain stops at the first failure, so the error text is that of the failing
    // command. The stranger has the server's name and address and differs in being signed by
    // itself.
    const bool made =
        run(openssl, QStringList{"req", "-x509"} + ec + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Stocklane Test CA"}, d, &c.error)
        && run(openssl, QStringList{"req"} + ec + QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"}, d, &c.error)
        && run(openssl, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext"}, d, &c.error)
        && run(openssl, QStringList{"req", "-x509"} + ec + QStringList{"-keyout", "stranger.key", "-out", "stranger.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}, d, &c.error);
    if (!made)
        return c;
    c.ca = QSslCertificate(fileBytes(d + "/ca.pem"));
    c.server = QSslCertificate(fileBytes(d + "/server.pem"));
    c.serverKey = QSslKey(fileBytes(d + "/server.key"), QSsl::Ec);
    c.stranger = QSslCertificate(fileBytes(d + "/stranger.pem"));
    c.strangerKey = QSslKey(fileBytes(d + "/stranger.key"), QSsl::Ec);
    c.ok = !c.ca.isNull() && !c.server.isNull() && !c.serverKey.isNull() && !c.stranger.isNull() && !c.strangerKey.isNull();
    if (!c.ok)
        c.error = "the certificates made by openssl do not load";
    return c;
}

// Prints one JSON object. Payloads travel as base64 since JSON cannot hold raw bytes, and defects
// are gathered from the parts and from the top headers. Multipart containers are skipped, so a
// plain message yields itself as its single part.
const char* const kPythonReader = R"(
import sys, json, base64, email
from email import policy
m = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=policy.default)
defects = [type(d).__name__ for p in m.walk() for d in p.defects]
for k in m.keys():
    defects += [type(d).__name__ for d in getattr(m[k], 'defects', [])]
parts = []
for p in m.walk():
    if p.is_multipart():
        continue
    data = p.get_payload(decode=True) or b''
    parts.append({'type': p.get_content_type(), 'charset': p.get_content_charset() or '',
                  'data': base64.b64encode(data).decode()})
print(json.dumps({'defects': defects, 'multipart': m.is_multipart(), 'subject': str(m['subject'] or ''),
                  'date': str(m['date'] or ''), 'messageId': str(m['message-id'] or ''),
                  'from': str(m['from'] or ''), 'to': str(m['to'] or ''), 'parts': parts}))
)";
} // namespace

const TestCertificates& MakeTestCertificates()
{
    // Built on the first call and kept for the run, a failure included, so callers look at ok
    // before using the rest.
    static const TestCertificates c = makeCertificates();
    return c;
}

ParsedMail ParseWithPython(const QByteArray& message)
{
    ParsedMail m;
    QString python = QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                                       : QStandardPaths::findExecutable("python3");
    if (python.isEmpty()) {
        m.error = "no python3";
        return m;
    }
    QTemporaryFile file;
    if (!file.open()) {
        m.error = "no temporary file";
        return m;
    }
    file.write(message);
    // The script opens the file by name from another process, so the bytes must have left Qt's
    // buffer. The file is deleted when this function returns, after Python has ended.
    file.flush();
    QProcess p;
    p.start(python, {"-c", kPythonReader, file.fileName()});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        m.error = QString::fromLocal8Bit(p.readAllStandardError());
        return m;
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const QJsonValue& d : o["defects"].toArray())
        m.defects << d.toString();
    m.multipart = o["multipart"].toBool();
    m.subject = o["subject"].toString();
    m.date = o["date"].toString();
    m.messageId = o["messageId"].toString();
    m.from = o["from"].toString();
    m.to = o["to"].toString();
    for (const QJsonValue& v : o["parts"].toArray()) {
        const QJsonObject part = v.toObject();
        m.parts.append({part["type"].toString(), part["charset"].toString(),
                        QByteArray::fromBase64(part["data"].toString().toLatin1())});
    }
    m.ok = true;
    return m;
}
