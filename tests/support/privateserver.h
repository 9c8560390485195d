#pragma once
// A PostgreSQL server of a test's own (scripts/pg-server), for what the server the other tests
// share must not go through while they run: a real restart. The script runs the server as the
// system's user postgres, so it starts for a test run as root only.
#include "database/pgdatabase.h"

#include <QString>
#include <QTemporaryDir>

class PrivateServer {
public:
    // Starts it; started() tells whether it did (why not in whyNot()).
    PrivateServer();
    // Stops it and removes its files.
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool started() const { return started_; }
    QString whyNot() const { return whyNot_; }
    // The program's login (it may create databases) and a superuser, with the same password.
    PgServerLogin login() const { return {server_, user_, password_}; }
    PgServerLogin superuser() const { return {server_, superuser_, password_}; }
    // Restarts the server as an administrator does (every session ends), returning once it takes
    // connections again.
    bool restart();

private:
    QTemporaryDir parent_; // a path without blanks, which the server's options would split
    QString dir_;
    bool started_ = false;
    QString whyNot_;
    QString server_, user_, superuser_, password_;
};
