// The SMTP client sending a 20 MB HTML attachment (with "." lines) to a loopback sink that
// speaks just enough SMTP in a thread of its own, against a bare QTcpSocket writing as many bytes
// of message data to the same sink and waiting, as the client does, for its "250" to the end
// mark. The two sides take turns seven times; target at most 2x.
// Usage: bench_smtp_bench [megabytes]
#include "benchsupport.h"
#include "core/base/presenter.h"
#include "mail/smtpclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Says yes to the client's questions (the network test on a host without a network name).
class YesPresenter : public Presenter {
public:
    int messageBox(const QString&, int, const QString&, int) override { return Vb::Yes; }
};

// A server that speaks just enough SMTP, in a thread of its own as a real server would run apart
// from the sender: it answers each command line (220 on connecting, 354 to DATA, 221 to QUIT,
// 250 to the rest), and in data mode reads until CR LF "." CR LF and says 250. A connection made
// after expectBare() is in data mode from its start, without the greeting. Plain blocking
// sockets: the sink reads at the kernel's pace, so its own cost weighs on neither side.
class Sink {
public:
    Sink()
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(listener_, 4) != 0
            || getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            std::perror("sink");
            std::exit(1);
        }
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~Sink()
    {
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    quint16 port() const { return port_; }
    void expectBare() { bareNext_ = true; }
    // The message data of the last connection, end mark included.
    qint64 dataBytes() const { return dataBytes_; }

private:
    void serve()
    {
        for (;;) {
            const int s = accept(listener_, nullptr, nullptr);
            if (s < 0)
                return;
            converse(s);
            close(s);
        }
    }
    static void say(int s, const char* line) { send(s, line, std::strlen(line), MSG_NOSIGNAL); }
    void converse(int s)
    {
        bool inData = bareNext_.exchange(false);
        if (!inData)
            say(s, "220 sink\r\n");
        std::vector<char> buffer(1 << 18);
        size_t held = 0;  // bytes of buffer not yet looked at
        qint64 data = 0;
        for (;;) {
            const ssize_t n = recv(s, buffer.data() + held, buffer.size() - held, 0);
            if (n <= 0)
                return;
            held += size_t(n);
            for (;;) {
                if (inData) {
                    static const char mark[] = "\r\n.\r\n";
                    const char* end = static_cast<const char*>(memmem(buffer.data(), held, mark, 5));
                    if (!end) {
                        // Keep only a tail that may hold the start of the end mark.
                        if (held > 4) {
                            data += qint64(held - 4);
                            std::memmove(buffer.data(), buffer.data() + held - 4, 4);
                            held = 4;
                        }
                        break;
                    }
                    const size_t used = size_t(end - buffer.data()) + 5;
                    dataBytes_ = data + qint64(used);
                    data = 0;
                    std::memmove(buffer.data(), buffer.data() + used, held - used);
                    held -= used;
                    inData = false;
                    say(s, "250 queued\r\n");
                    continue;
                }
                const char* nl = static_cast<const char*>(memmem(buffer.data(), held, "\r\n", 2));
                if (!nl)
                    break;
                const QByteArray verb = QByteArray(buffer.data(), std::min<qsizetype>(4, nl - buffer.data())).toUpper();
                const size_t used = size_t(nl - buffer.data()) + 2;
                std::memmove(buffer.data(), buffer.data() + used, held - used);
                held -= used;
                if (verb == "DATA") {
                    inData = true;
                    say(s, "354 go\r\n");
                } else if (verb == "QUIT") {
                    say(s, "221 bye\r\n");
                    return;
                } else {
                    say(s, "250 ok\r\n");
                }
            }
        }
    }

    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    std::atomic<bool> bareNext_ = false;
    std::atomic<qint64> dataBytes_ = 0;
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
    settings.port = sink.port();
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
    const QByteArray data = QByteArray(sink.dataBytes() - 5, 'A') + "\r\n.\r\n";
    auto bareOnce = [&]() -> double {
        sink.expectBare();
        QElapsedTimer t;
        t.start();
        QTcpSocket s;
        bool accepted = false;
        QObject::connect(&s, &QTcpSocket::readyRead, [&] { accepted = s.readAll().startsWith("250"); });
        s.connectToHost(QHostAddress::LocalHost, sink.port());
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
        if (!waitUntil([&] { return accepted; })) {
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
