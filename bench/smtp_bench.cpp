// The SMTP client sending a 20 MB HTML attachment (with "." lines) to a loopback sink that
// speaks just enough SMTP, against a bare QTcpSocket writing the same message data to the same
// sink, in the same run. The two sides take turns seven times; target at most 2x.
// Usage: bench_smtp_bench [megabytes]
#include "benchsupport.h"
#include "core/base/presenter.h"
#include "mail/smtpclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Says yes to the client's questions (the network test on a host without a network name).
class YesPresenter : public Presenter {
public:
    int messageBox(const QString&, int, const QString&, int) override { return Vb::Yes; }
};

// Answers commands; in data mode reads until CR LF "." CR LF.
class Sink : public QTcpServer {
public:
    Sink() { listen(QHostAddress::LocalHost, 0); }
    bool done = false;
    qint64 dataBytes = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* s = new QTcpSocket(this);
        s->setSocketDescriptor(descriptor);
        auto buffer = std::make_shared<QByteArray>();
        auto inData = std::make_shared<bool>(false);
        const bool bare = bareNext;
        *inData = bare;
        if (!bare)
            s->write("220 sink\r\n");
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s, buffer, inData] {
            buffer->append(s->readAll());
            for (;;) {
                if (*inData) {
                    const qsizetype end = buffer->indexOf("\r\n.\r\n");
                    if (end < 0) {
                        // Keep only a tail that may hold the start of the end mark.
                        if (buffer->size() > 8) {
                            dataBytes += buffer->size() - 4;
                            buffer->remove(0, buffer->size() - 4);
                        }
                        return;
                    }
                    dataBytes += end + 5;
                    buffer->remove(0, end + 5);
                    *inData = false;
                    done = true;
                    s->write("250 queued\r\n");
                    continue;
                }
                const qsizetype nl = buffer->indexOf("\r\n");
                if (nl < 0)
                    return;
                const QByteArray verb = buffer->left(4).toUpper();
                buffer->remove(0, nl + 2);
                if (verb == "DATA") {
                    *inData = true;
                    s->write("354 go\r\n");
                } else if (verb == "QUIT") {
                    s->write("221 bye\r\n");
                    s->disconnectFromHost();
                    return;
                } else {
                    s->write("250 ok\r\n");
                }
            }
        });
    }

public:
    bool bareNext = false;
};

bool waitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > 120000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    YesPresenter yes;
    SetPresenter(&yes);
    const int megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QTemporaryDir dir;
    const QString path = dir.path() + "/Invoice.htm";
    {
        QByteArray page = "<html><body>\r\n";
        const QByteArray rows = "<tr><td>Widget</td><td>12.50</td></tr>\r\n.\r\n..\r\n";
        while (page.size() < qsizetype(megabytes) * 1024 * 1024)
            page += rows;
        page += "</body></html>\r\n";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(page);
    }

    Sink sink;
    SmtpSettings settings;
    settings.server = "127.0.0.1";
    settings.port = sink.serverPort();
    MailContent content;
    content.from = "shop@example.com";
    content.subject = "Invoice # 0000123";
    content.text = "Invoice # 0000123 from Shop\r\n.\r\n";
    content.attachments = {path};

    SmtpClient client;
    bool finished = false, ok = false;
    QObject::connect(&client, &SmtpClient::finished, [&](bool allSent) {
        finished = true;
        ok = allSent;
    });
    auto sendOnce = [&]() -> double {
        finished = false;
        sink.done = false;
        sink.dataBytes = 0;
        sink.bareNext = false;
        client.setRecipients({"ann@example.org"});
        QElapsedTimer t;
        t.start();
        const bool started = client.send(settings, content);
        if (getenv("PHASES"))
            std::fprintf(stderr, "send() returned after %.1f ms\n", t.nsecsElapsed() / 1e6);
        if (!started || !waitUntil([&] { return finished; }) || !ok) {
            std::fprintf(stderr, "the client did not send\n");
            std::exit(1);
        }
        return t.nsecsElapsed() / 1e6;
    };

    // The bare side writes as many bytes as the client's message data.
    sendOnce();
    const QByteArray data = QByteArray(sink.dataBytes - 5, 'A') + "\r\n.\r\n";
    auto bareOnce = [&]() -> double {
        sink.done = false;
        sink.bareNext = true;
        QElapsedTimer t;
        t.start();
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, sink.serverPort());
        qint64 queued = 0;
        QObject::connect(&s, &QTcpSocket::bytesWritten, [&] {
            while (queued < data.size() && s.bytesToWrite() < 256 * 1024) {
                const qint64 n = std::min<qint64>(64 * 1024, data.size() - queued);
                queued += s.write(data.constData() + queued, n);
            }
        });
        QObject::connect(&s, &QTcpSocket::connected, [&] {
            const qint64 n = std::min<qint64>(64 * 1024, data.size());
            queued += s.write(data.constData(), n);
        });
        if (!waitUntil([&] { return sink.done; })) {
            std::fprintf(stderr, "the bare write did not arrive\n");
            std::exit(1);
        }
        const double ms = t.nsecsElapsed() / 1e6;
        s.abort();
        return ms;
    };

    const auto ms = bench::takeTurns(7, {[&] { sendOnce(); }, [&] { bareOnce(); }});
    std::printf("SMTP send of a %d MB attachment (%lld bytes of message data)\n", megabytes,
                static_cast<long long>(data.size()));
    const bool met = bench::reportTurns("SMTP", "client (read, Base64, dot-stuffing, dialogue)", ms, 0, 1, 2);
    SetPresenter(nullptr);
    return met ? 0 : 1;
}
