#pragma once
// Small operations over POSIX sockets: name and address conversion, host and service look-ups,
// socket set-up, the linger option, sending, and the English texts of the socket error codes
// that status lines show. An IPv4 address travels as a 32-bit number in network byte order;
// -1 (all bits set) means none. Failures come back as the results listed, never as errors.
// Does not: notify a window of socket events (OpenClientSocket and OpenListenSocket return
// plain sockets; the mail client uses Qt's sockets and their signals), or speak IPv6.
#include <QString>
#include <QVariant>
#include <cstdint>

struct sockaddr_in;

// The address of a dotted text, else of the host name's first IPv4 address; -1 when unknown.
int32_t ResolveHostAddress(const QString& host);
// The dotted text of an address; "255.255.255.255" when there is none.
QString AddressToDottedText(int32_t address);
// The local host name; "Unknown" when empty.
QString LocalHostName();
// AddressToDottedText(ResolveHostAddress(host)).
QString HostToDottedAddress(const QString& host);
// HostToDottedAddress(LocalHostName()).
QString LocalIPAddress();
// The text before the first "@" of an e-mail address, or the whole text without "@".
QString AddressLocalPart(const QString& email);
// The text of a socket error code (10004 to 11004); "" for other codes.
QString WinsockErrorText(int code);

// Kept for callers of the toolkit: there is nothing to start, so these only keep the flag.
extern bool WinsockStarted;
bool StartWinsock(QString& description);
int StopWinsock();

// A TCP socket connected to host:port (linger on, 0 seconds), with "<dotted>:<port>" in
// address; asynchronous: non-blocking, returning while the connection is under way. -1 when a
// step fails (the socket is closed then).
int OpenClientSocket(const QString& host, int port, QString& address, bool asynchronous);
// A TCP socket listening on port on every local address, backlog 1; -1 when a step fails.
int OpenListenSocket(int port);
// Sets the linger option and reads it back; true when either call fails.
bool SetLinger(int socket, bool on, int seconds);
// Sends a QByteArray as its bytes, anything else as its text in AnsiCodePage(), in one call;
// 0 when there is nothing to send, else the send call's result.
int SendData(int socket, const QVariant& data);
// "<dotted>:<port>" of an address record (port in host order).
QString SocketAddressText(const sockaddr_in& address);
// SocketAddressText of the peer's / the socket's own address; "" on failure.
QString PeerAddressText(int socket);
QString LocalSocketAddressText(int socket);
// The host name of an address; "Unknown" when there is none.
QString HostNameOfAddress(int32_t address);
// HostNameOfAddress(ResolveHostAddress(host)).
QString AddressToHostName(const QString& host);
// The port of a service in network byte order, else the number the text holds in network
// byte order; -1 when that is 0.
int ServicePort(const QString& service, const QString& protocol);
// The number of a protocol, else the number the text holds byte-swapped as a port; -1 when 0.
int ProtocolNumber(const QString& protocol);
// The port as a signed 16-bit value (above 32767 less 65536); 0 when the text is no number.
int16_t PortFromText(const QString& port);
// A dotted address as an unsigned decimal number in host byte order; "0" on error.
QString DottedToNumberText(const QString& dotted);
// The inverse; "0.0.0.0" on error.
QString NumberTextToDotted(const QString& number);
// Whether the system reports a network connection; true when it cannot tell.
bool InternetConnected();
// Halves of a 32-bit value as signed 16-bit values, and the value made of two halves.
int16_t HighWord(int32_t value);
int16_t LowWord(int32_t value);
int32_t LowWordSigned(int32_t value);
int32_t MakeLong(int16_t low, int16_t high);
