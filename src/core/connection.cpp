#include "connection.h"

// Placeholder until the data layer lands.
struct Connection::Impl {};
Connection::Connection() : d(std::make_unique<Impl>()) {}
Connection::~Connection() = default;
