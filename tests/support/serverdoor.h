#pragma once
// A door in front of the test's PostgreSQL server, for tests of a server that goes away and comes
// back under an open program without stopping the server other tests use: connections made to
// the door's port reach the server through it; close() ends every one of them (as a stopped or
// restarted server does) and refuses new ones (as a server that is not running does), open()
// lets them through again on the same port. The bytes pass unchanged in a thread of the door's.
#include <QString>

#include <memory>

class ServerDoor {
public:
    // In front of host:port, open; check isOpen() (false, with a test failure, when it could not
    // listen).
    ServerDoor(const QString& host, int port);
    ~ServerDoor();
    ServerDoor(const ServerDoor&) = delete;
    ServerDoor& operator=(const ServerDoor&) = delete;

    // The address to connect to instead of the server's: "127.0.0.1:<port>".
    QString address() const;
    // Whether it lets connections through.
    bool isOpen() const;
    // Returns once every connection through the door is ended and new ones are refused.
    void close();
    // Returns once new connections are let through again.
    bool open();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
