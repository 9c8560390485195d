/*
 * Relays TCP connections between a loopback port and a server, and can cut them, stop listening
 * and later listen again on the same port. One thread runs a poll loop that accepts connections
 * and copies bytes both ways. The public close() and open() hand it a command, wake it through a
 * pipe and wait until it has acted, so the sockets are changed by that thread alone while it runs.
 * When the constructor fails no thread exists, which they check before asking.
 */
#include "serverdoor.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <cerrno>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// send may take only part of the data: if 600 of 1000 bytes go, the next turn sends the other 400.
// MSG_NOSIGNAL makes writing to a closed connection an error instead of a SIGPIPE that would end
// the test program.
bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

struct ServerDoor::Impl {
    enum class Command { None, Close, Open, Quit };

    sockaddr_storage target{};
    socklen_t targetSize = 0;
    int port = 0;
    int listening = -1;
    // The thread polls the read end, 0; ask() writes a byte to the write end, 1, to get it out of
    // poll.
    int wake[2] = {-1, -1};
    std::vector<std::pair<int, int>> passages; // the program's end, the server's end
    std::thread thread;
    std::mutex mutex;
    std::condition_variable done;
    // Guarded by mutex. The thread sets it back to None when it takes the command, which is what
    // ask() waits for.
    Command command = Command::None;
    // Atomic because isOpen() reads it on the caller's thread without the mutex.
    std::atomic<bool> listenOk{false};

    bool listen()
    {
        listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Allows the port to be bound again while connections closed a moment ago still linger on
        // it.
        const int on = 1;
        ::setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(listening, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listening, 64) != 0
            || ::getsockname(listening, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
            ::close(listening);
            listening = -1;
            return false;
        }
        // The first call binds port 0 and the system picks a free one; keeping it here makes a
        // later open() use the same port, so address() stays true.
        port = ntohs(a.sin_port);
        return true;
    }

    void closeAll()
    {
        if (listening >= 0)
            ::close(listening);
        listening = -1;
        for (const auto& [program, server] : passages) {
            ::close(program);
            ::close(server);
        }
        passages.clear();
    }

    void letIn()
    {
        // The program's connection is accepted before the server is tried, so when the server
        // cannot be reached the program sees its connection open and then close.
        const int program = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (program < 0)
            return;
        const int server = ::socket(target.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&target), targetSize) != 0) {
            if (server >= 0)
                ::close(server);
            ::close(program);
            return;
        }
        passages.emplace_back(program, server);
    }

    void run()
    {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            // The list is built anew each round: the pipe, the listening socket if there is one,
            // then two entries for each passage. With the door open first is 2, so passage 1 has
            // entries 4 and 5.
            std::vector<pollfd> fds{{wake[0], POLLIN, 0}};
            if (listening >= 0)
                fds.push_back({listening, POLLIN, 0});
            const size_t first = fds.size();
            for (const auto& [program, server] : passages) {
                fds.push_back({program, POLLIN, 0});
                fds.push_back({server, POLLIN, 0});
            }
            if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[0].revents) {
                char c;
                while (::read(wake[0], &c, 1) < 0 && errno == EINTR) {
                }
                // Taking the mutex waits until ask() is in its wait, so the notification below
                // cannot come too early.
                std::unique_lock lock(mutex);
                const Command c2 = command;
                command = Command::None;
                if (c2 == Command::Close || c2 == Command::Quit) {
                    closeAll();
                    listenOk = false;
                }
                else if (c2 == Command::Open)
                    listenOk = listening >= 0 || listen();
                done.notify_all();
                if (c2 == Command::Quit)
                    return;
                continue; // the descriptors may have changed
            }
            // A passage let in now was not polled: its turn comes in the next round.
            const size_t polled = passages.size();
            if (listening >= 0 && fds[1].revents)
                letIn();
            std::vector<size_t> ended;
            for (size_t i = 0; i < polled; ++i) {
                for (int side = 0; side < 2; ++side) {
                    if (!(fds[first + 2 * i + side].revents & (POLLIN | POLLHUP | POLLERR)))
                        continue;
                    const int from = side == 0 ? passages[i].first : passages[i].second;
                    const int to = side == 0 ? passages[i].second : passages[i].first;
                    const ssize_t n = ::recv(from, buffer.data(), buffer.size(), 0);
                    // Zero bytes means that this side has closed. That, a read error other than an
                    // interruption, or a failed write to the other side ends the whole passage;
                    // the break keeps its index from being listed twice.
                    if ((n <= 0 && !(n < 0 && errno == EINTR)) || (n > 0 && !writeAll(to, buffer.data(), n))) {
                        ended.push_back(i);
                        break;
                    }
                }
            }
            // Erasing from the last to the first keeps the remaining indices right: with 1 and 3
            // ended, 3 goes first and 1 still names the same passage.
            for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
                ::close(passages[*it].first);
                ::close(passages[*it].second);
                passages.erase(passages.begin() + std::ptrdiff_t(*it));
            }
        }
    }

    // Needs a running thread, as nothing else would end the wait.
    void ask(Command c)
    {
        std::unique_lock lock(mutex);
        command = c;
        const char byte = 1;
        while (::write(wake[1], &byte, 1) < 0 && errno == EINTR) {
        }
        done.wait(lock, [this] { return command == Command::None; });
    }
};

ServerDoor::ServerDoor(const QString& host, int port) : d(std::make_unique<Impl>())
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0 || !found) {
        ADD_FAILURE() << "the door finds no server at " << host.toStdString() << ":" << port;
        return;
    }
    std::memcpy(&d->target, found->ai_addr, found->ai_addrlen);
    d->targetSize = found->ai_addrlen;
    ::freeaddrinfo(found);
    if (::pipe2(d->wake, O_CLOEXEC) != 0 || !d->listen()) {
        ADD_FAILURE() << "the door cannot listen";
        return;
    }
    // Set before the thread starts, so the door counts as open as soon as the constructor returns.
    d->listenOk = true;
    d->thread = std::thread([this] { d->run(); });
}

ServerDoor::~ServerDoor()
{
    // The thread must have ended before the sockets and the pipe it polls are closed here.
    if (d->thread.joinable()) {
        d->ask(Impl::Command::Quit);
        d->thread.join();
    }
    d->closeAll();
    for (int fd : d->wake)
        if (fd >= 0)
            ::close(fd);
}

QString ServerDoor::address() const { return QStringLiteral("127.0.0.1:%1").arg(d->port); }

bool ServerDoor::isOpen() const { return d->thread.joinable() && d->listenOk; }

// Returns once the listening socket and the passages are closed, so the caller can rely on the
// connections being cut.
void ServerDoor::close()
{
    if (d->thread.joinable())
        d->ask(Impl::Command::Close);
}

bool ServerDoor::open()
{
    if (!d->thread.joinable())
        return false;
    // On a door already open this changes nothing: the listening socket and the passages stay, and
    // the answer is true.
    d->ask(Impl::Command::Open);
    return d->listenOk;
}
