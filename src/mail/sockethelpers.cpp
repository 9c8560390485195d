/*
 * Wraps the POSIX IPv4 socket and name-lookup calls in functions that take and return Qt strings
 * and plain integers. An address travels as an int32_t in network byte order with -1 for failure:
 * ResolveHostAddress makes it from a name or dotted text, and AddressToDottedText and
 * HostNameOfAddress turn it back into text. The openers return a descriptor that the caller must
 * close, or -1. Failures come back as return values, whose meaning differs between functions. The
 * one piece of shared state is the WinsockStarted flag, which no socket function here consults, so
 * nothing has to be started first.
 */
#include "sockethelpers.h"

#include "core/ansicodepage.h"

#include <QNetworkInformation>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Written only by StartWinsock and StopWinsock; a plain bool without locking.
bool WinsockStarted = false;

namespace {
// inet_pton wants all four decimal parts, so a short form such as "10.1" gives -1 here and goes on
// to getaddrinfo in ResolveHostAddress.
int32_t dottedAddress(const QString& text)
{
    in_addr a{};
    if (inet_pton(AF_INET, text.trimmed().toLatin1().constData(), &a) != 1)
        return -1;
    return int32_t(a.s_addr);
}
} // namespace

// Dotted text is answered without a lookup; any other name goes to getaddrinfo, which blocks the
// calling thread until the resolver answers or gives up.
int32_t ResolveHostAddress(const QString& host)
{
    const int32_t dotted = dottedAddress(host);
    if (dotted != -1)
        return dotted;
    const QByteArray name = host.trimmed().toUtf8();
    if (name.isEmpty())
        return -1;
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid. A host
    // with only IPv6 addresses therefore gives -1.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name.constData(), nullptr, &hints, &list) != 0 || !list)
        return -1;
    // Only the first address of the list is used, and it must be copied out before freeaddrinfo
    // releases the list.
    const int32_t address = int32_t(reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(list);
    return address;
}

QString AddressToDottedText(int32_t address)
{
    in_addr a{};
    a.s_addr = uint32_t(address);
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &a, text, sizeof text))
        return QStringLiteral("255.255.255.255");
    return QString::fromLatin1(text);
}

QString LocalHostName()
{
    // The buffer is zeroed and gethostname is told one byte less, so a name that is cut short
    // still ends in NUL.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || !name[0])
        return QStringLiteral("Unknown");
    return QString::fromLocal8Bit(name);
}

QString HostToDottedAddress(const QString& host) { return AddressToDottedText(ResolveHostAddress(host)); }

// Looks up the machine's own name rather than asking the network interfaces, so the result depends
// on the resolver's setup and may be a loopback address.
QString LocalIPAddress() { return HostToDottedAddress(LocalHostName()); }

// Cuts at the first "@"; text without one comes back whole, and "@host" gives an empty string.
QString AddressLocalPart(const QString& email)
{
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    return at < 0 ? email : email.left(at);
}

// Takes Winsock numbers, not errno values: 10061 gives "Connection refused.", while Linux's own
// ECONNREFUSED, 111, falls to the default and gives a null string.
QString WinsockErrorText(int code)
{
    switch (code) {
    case 10004: return QStringLiteral("Interrupted system call.");
    case 10009: return QStringLiteral("Bad file number.");
    case 10013: return QStringLiteral("Permission Denied.");
    case 10014: return QStringLiteral("Bad Address.");
    case 10022: return QStringLiteral("Invalid Argument.");
    case 10024: return QStringLiteral("Too many open files.");
    case 10035: return QStringLiteral("Operation would block.");
    case 10036: return QStringLiteral("Operation now in progress.");
    case 10037: return QStringLiteral("Operation already in progress.");
    case 10038: return QStringLiteral("Socket operation on nonsocket.");
    case 10039: return QStringLiteral("Destination address required.");
    case 10040: return QStringLiteral("Message too long.");
    case 10041: return QStringLiteral("Protocol wrong type for socket.");
    case 10042: return QStringLiteral("Protocol not available.");
    case 10043: return QStringLiteral("Protocol not supported.");
    case 10044: return QStringLiteral("Socket type not supported.");
    case 10045: return QStringLiteral("Operation not supported on socket.");
    case 10046: return QStringLiteral("Protocol family not supported.");
    case 10047: return QStringLiteral("Address family not supported by protocol family.");
    case 10048: return QStringLiteral("Address already in use.");
    case 10049: return QStringLiteral("Can't assign requested address.");
    case 10050: return QStringLiteral("Network is down.");
    case 10051: return QStringLiteral("Network is unreachable.");
    case 10052: return QStringLiteral("Network dropped connection.");
    case 10053: return QStringLiteral("Software caused connection abort.");
    case 10054: return QStringLiteral("Connection reset by peer.");
    case 10055: return QStringLiteral("No buffer space available.");
    case 10056: return QStringLiteral("Socket is already connected.");
    case 10057: return QStringLiteral("Socket is not connected.");
    case 10058: return QStringLiteral("Can't send after socket shutdown.");
    case 10059: return QStringLiteral("Too many references: can't splice.");
    case 10060: return QStringLiteral("Connection timed out.");
    case 10061: return QStringLiteral("Connection refused.");
    case 10062: return QStringLiteral("Too many levels of symbolic links.");
    case 10063: return QStringLiteral("File name too long.");
    case 10064: return QStringLiteral("Host is down.");
    case 10065: return QStringLiteral("No route to host.");
    case 10066: return QStringLiteral("Directory not empty.");
    case 10067: return QStringLiteral("Too many processes.");
    case 10068: return QStringLiteral("Too many users.");
    case 10069: return QStringLiteral("Disk quota exceeded.");
    case 10070: return QStringLiteral("Stale NFS file handle.");
    case 10071: return QStringLiteral("Too many levels of remote in path.");
    case 10091: return QStringLiteral("Network subsystem is unusable.");
    case 10092: return QStringLiteral("Winsock DLL cannot support this application.");
    case 10093: return QStringLiteral("Winsock not initialized.");
    case 10101: return QStringLiteral("Disconnect.");
    case 11001: return QStringLiteral("Host not found.");
    case 11002: return QStringLiteral("Nonauthoritative host not found.");
    case 11003: return QStringLiteral("Nonrecoverable error.");
    case 11004: return QStringLiteral("Valid name, no data record of requested type.");
    default: return QString();
    }
}

// Fills the description only on the call that sets the flag; on later calls the caller's string is
// left as it was.
bool StartWinsock(QString& description)
{
    if (!WinsockStarted) {
        WinsockStarted = true;
        description = QStringLiteral("POSIX sockets");
    }
    return WinsockStarted;
}

// Clears the flag only: open sockets stay open, and the next StartWinsock fills its description
// again.
int StopWinsock()
{
    WinsockStarted = false;
    return 0;
}

// The result is inverted: true means that setting the option or reading it back failed.
// OpenClientSocket relies on this.
bool SetLinger(int socket, bool on, int seconds)
{
    linger l{};
    l.l_onoff = on ? 1 : 0;
    l.l_linger = seconds;
    if (setsockopt(socket, SOL_SOCKET, SO_LINGER, &l, sizeof l) != 0)
        return true;
    socklen_t len = sizeof l;
    return getsockopt(socket, SOL_SOCKET, SO_LINGER, &l, &len) != 0;
}

int OpenClientSocket(const QString& host, int port, QString& address, bool asynchronous)
{
    const int32_t ip = ResolveHostAddress(host);
    // Set before the first failure return, so the caller has a text to show even when the host
    // didn't resolve; it then begins with 255.255.255.255.
    address = AddressToDottedText(ip) + QLatin1Char(':') + QString::number(port);
    if (ip == -1)
        return -1;
    // SOCK_NONBLOCK makes connect return at once instead of waiting for the peer; SOCK_CLOEXEC
    // keeps the descriptor out of programs started later.
    const int s = ::socket(AF_INET, SOCK_STREAM | (asynchronous ? SOCK_NONBLOCK : 0) | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = uint32_t(ip);
    // Linger on with zero seconds makes a later close reset the connection and drop unsent data.
    // In asynchronous mode EINPROGRESS counts as success, so the returned socket may still be
    // connecting and the caller must wait for the outcome. errno is read directly after connect,
    // before another call can change it.
    const bool failed = SetLinger(s, true, 0)
        || (::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0
            && !(asynchronous && errno == EINPROGRESS));
    if (failed) {
        ::close(s);
        return -1;
    }
    return s;
}

// Listens on all IPv4 interfaces with a backlog of 1, in blocking mode. Port 0 lets the system
// pick a free port, which LocalSocketAddressText can then report.
int OpenListenSocket(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(uint16_t(port));
    at.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(s, 1) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// A QByteArray goes out unchanged; any other type is turned into text and then into code page
// bytes. The result is send's own: possibly fewer bytes than given, or -1 with errno set. Empty
// data gives 0 without a call.
int SendData(int socket, const QVariant& data)
{
    const QByteArray bytes = data.typeId() == QMetaType::QByteArray ? data.toByteArray() : AnsiBytes(data.toString());
    if (bytes.isEmpty())
        return 0;
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE, which
    // ends the process by default.
    return int(::send(socket, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL));
}

QString SocketAddressText(const sockaddr_in& address)
{
    return AddressToDottedText(int32_t(address.sin_addr.s_addr)) + QLatin1Char(':') + QString::number(ntohs(address.sin_port));
}

QString PeerAddressText(int socket)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    // The family is checked because a sockaddr_in can't hold an IPv6 address. An unconnected
    // socket makes getpeername fail and gives a null string.
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET)
        return QString();
    return SocketAddressText(a);
}

QString LocalSocketAddressText(int socket)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET)
        return QString();
    return SocketAddressText(a);
}

QString HostNameOfAddress(int32_t address)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = uint32_t(address);
    char name[256] = {};
    // NI_NAMEREQD turns a missing name into an error; without it the dotted address itself would
    // come back as the name.
    if (getnameinfo(reinterpret_cast<sockaddr*>(&a), sizeof a, name, sizeof name, nullptr, 0, NI_NAMEREQD) != 0
        || !name[0])
        return QStringLiteral("Unknown");
    return QString::fromLocal8Bit(name);
}

QString AddressToHostName(const QString& host) { return HostNameOfAddress(ResolveHostAddress(host)); }

// The port is returned in network byte order, ready for sin_port: "25" gives 6400 on a
// little-endian machine. A name missing from the services database is read as a number, and text
// that is no number, or zero, gives -1.
int ServicePort(const QString& service, const QString& protocol)
{
    const QByteArray proto = protocol.toLatin1();
    if (const servent* s = getservbyname(service.toLatin1().constData(), proto.isEmpty() ? nullptr : proto.constData()))
        return int(uint16_t(s->s_port));
    const int n = service.trimmed().toInt();
    return n == 0 ? -1 : int(htons(uint16_t(n)));
}

int ProtocolNumber(const QString& protocol)
{
    if (const protoent* p = getprotobyname(protocol.toLatin1().constData()))
        return p->p_proto;
    const int n = protocol.trimmed().toInt();
    return n == 0 ? -1 : int(htons(uint16_t(n)));
}

// Packs a port into a signed 16-bit value: 50000 becomes -15536, and a cast to uint16_t restores
// it. Bad or out-of-range text gives 0, the same as port "0".
int16_t PortFromText(const QString& port)
{
    bool ok = false;
    const long n = port.trimmed().toLong(&ok);
    if (!ok || n < 0 || n > 65535)
        return 0;
    return int16_t(n > 32767 ? n - 65536 : n);
}

QString DottedToNumberText(const QString& dotted)
{
    in_addr a{};
    if (inet_pton(AF_INET, dotted.trimmed().toLatin1().constData(), &a) != 1)
        return QStringLiteral("0");
    return QString::number(ntohl(a.s_addr));
}

QString NumberTextToDotted(const QString& number)
{
    bool ok = false;
    const qulonglong n = number.trimmed().toULongLong(&ok);
    if (!ok || n > 4294967295ULL)
        return QStringLiteral("0.0.0.0");
    // htonl restores the network order that AddressToDottedText expects, making this the inverse
    // of DottedToNumberText.
    return AddressToDottedText(int32_t(htonl(uint32_t(n))));
}

// Answers true when no backend can be loaded, and also for unknown, local or site reachability;
// only a definite Disconnected gives false.
bool InternetConnected()
{
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return true;
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

int16_t HighWord(int32_t value) { return int16_t(uint32_t(value) >> 16); }
int16_t LowWord(int32_t value) { return int16_t(uint32_t(value) & 0xFFFF); }
int32_t LowWordSigned(int32_t value) { return LowWord(value); }
// The low half goes through uint16_t first, or a negative one would sign-extend over the high
// half: MakeLong(-1, 1) is 0x0001FFFF, from which LowWord gives -1 and HighWord 1 again.
int32_t MakeLong(int16_t low, int16_t high) { return int32_t(uint32_t(uint16_t(high)) << 16 | uint16_t(low)); }
