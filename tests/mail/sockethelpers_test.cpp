/*
 * Pins down the results of the socket helpers: address and number conversions, error texts, ports,
 * word arithmetic and a real exchange over loopback. Addresses are signed 32-bit values in network
 * byte order, with -1 for failure, and several expected values follow from that signed reading.
 * The last test needs its calls in order, since it listens, connects, sends and only then accepts.
 * Unknown host names use the reserved .invalid ending, which never resolves.
 */
#include "mail/sockethelpers.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

TEST(SocketHelpers, AddressesResolveAndPrint)
{
    EXPECT_EQ(ResolveHostAddress("127.0.0.1"), int32_t(htonl(0x7F000001)));
    EXPECT_EQ(ResolveHostAddress(" 10.1.2.3 "), int32_t(htonl(0x0A010203)));
    EXPECT_EQ(ResolveHostAddress("no-such-host.invalid"), -1);
    EXPECT_EQ(ResolveHostAddress(""), -1);
    EXPECT_EQ(AddressToDottedText(int32_t(htonl(0xC0A80001))), "192.168.0.1");
    // The failure value -1 has all bits set, which is also the address 255.255.255.255. That is
    // why an unknown host prints as this text below.
    EXPECT_EQ(AddressToDottedText(-1), "255.255.255.255");
    EXPECT_EQ(HostToDottedAddress("no-such-host.invalid"), "255.255.255.255");
    EXPECT_EQ(HostToDottedAddress("127.0.0.1"), "127.0.0.1");
    EXPECT_FALSE(LocalHostName().isEmpty());
    EXPECT_FALSE(LocalIPAddress().isEmpty());
    EXPECT_EQ(HostNameOfAddress(ResolveHostAddress("no-such-host.invalid")), "Unknown");
}

TEST(SocketHelpers, AddressLocalPart)
{
    const char* const cases[][2] = {{"ann@example.org", "ann"}, {"ann", "ann"}, {"@example.org", ""},
                                    {"a@b@c", "a"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(AddressLocalPart(c[0]), c[1]) << c[0];
}

TEST(SocketHelpers, ErrorTexts)
{
    EXPECT_EQ(WinsockErrorText(10061), "Connection refused.");
    EXPECT_EQ(WinsockErrorText(10060), "Connection timed out.");
    EXPECT_EQ(WinsockErrorText(11001), "Host not found.");
    EXPECT_EQ(WinsockErrorText(11004), "Valid name, no data record of requested type.");
    EXPECT_EQ(WinsockErrorText(0), "");
    EXPECT_EQ(WinsockErrorText(10000), "");
}

TEST(SocketHelpers, NumberTextsUndoDottedTexts)
{
    for (const char* dotted : {"0.0.0.0", "1.2.3.4", "127.0.0.1", "127.255.255.255", "128.0.0.1", "192.168.10.20",
                               "255.255.255.254", "255.255.255.255"}) {
        const QString number = DottedToNumberText(dotted);
        EXPECT_EQ(NumberTextToDotted(number), dotted) << dotted;
    }
    // 1 * 16777216 + 2 * 65536 + 3 * 256 + 4 = 16909060, with the first part as the highest byte.
    EXPECT_EQ(DottedToNumberText("1.2.3.4"), "16909060");
    EXPECT_EQ(DottedToNumberText("128.0.0.1"), "2147483649"); // above 2147483647
    EXPECT_EQ(DottedToNumberText("1.2.3"), "0");
    EXPECT_EQ(DottedToNumberText("host"), "0");
    // One more than the largest 32-bit value, 4294967295; out of range and non-numeric text both
    // give the zero address.
    EXPECT_EQ(NumberTextToDotted("4294967296"), "0.0.0.0");
    EXPECT_EQ(NumberTextToDotted("x"), "0.0.0.0");
}

TEST(SocketHelpers, PortsWordsAndServices)
{
    EXPECT_EQ(PortFromText("25"), 25);
    // The port is kept in a signed 16-bit value: 40000 - 65536 = -25536. So 65535 comes out as -1,
    // which here is a port and no failure, while unusable text gives 0.
    EXPECT_EQ(PortFromText("40000"), -25536);
    EXPECT_EQ(PortFromText("65535"), -1);
    EXPECT_EQ(PortFromText("port"), 0);
    EXPECT_EQ(PortFromText("70000"), 0);
    // The result is in network byte order, ready for a socket address, hence the htons.
    EXPECT_EQ(ServicePort("2525", "tcp"), int(htons(2525)));
    EXPECT_EQ(ServicePort("no-such-service", "tcp"), -1);
    EXPECT_EQ(ProtocolNumber("no-such-protocol"), -1);
    EXPECT_EQ(HighWord(0x12345678), 0x1234);
    EXPECT_EQ(LowWord(0x1234ABCD), int16_t(0xABCD));
    // 0xABCD is 43981, and 43981 - 65536 = -21555.
    EXPECT_EQ(LowWordSigned(0x1234ABCD), -21555);
    // The low word comes first: -1 fills the low 16 bits with 0xFFFF without spreading its sign
    // into the high word, which is 1.
    EXPECT_EQ(MakeLong(-1, 1), 0x1FFFF);
    EXPECT_EQ(MakeLong(5, -1), int32_t(0xFFFF0005));

    QString description;
    EXPECT_TRUE(StartWinsock(description));
    EXPECT_TRUE(WinsockStarted);
    EXPECT_EQ(StopWinsock(), 0);
    EXPECT_FALSE(WinsockStarted);
}

TEST(SocketHelpers, ClientAndListenSocketsTalk)
{
    // Port 0 lets the system choose a free one, which is read back from the local address text.
    const int listener = OpenListenSocket(0);
    ASSERT_GE(listener, 0);
    const QString local = LocalSocketAddressText(listener);
    ASSERT_TRUE(local.startsWith("0.0.0.0:")) << local.toStdString();
    const int port = local.section(':', 1).toInt();

    QString address;
    const int client = OpenClientSocket("127.0.0.1", port, address, false);
    ASSERT_GE(client, 0);
    EXPECT_EQ(address, QString("127.0.0.1:%1").arg(port));
    EXPECT_EQ(PeerAddressText(client), address);
    EXPECT_FALSE(SetLinger(client, true, 0));
    // The length is given because of the zero byte inside: h, i, 0 and x are four bytes, and a C
    // string would end after two.
    EXPECT_EQ(SendData(client, QByteArray("hi\0x", 4)), 4);
    EXPECT_EQ(SendData(client, QString("abc")), 3);
    EXPECT_EQ(SendData(client, QString()), 0);

    // The client could connect and send before this call because the system completes the
    // connection in the listen queue.
    const int served = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(served, 0);
    char buffer[16] = {};
    ssize_t got = 0;
    // TCP keeps no message borders, so the 4 and 3 bytes may come in one read or several; the loop
    // ends at 7.
    while (got < 7) {
        const ssize_t n = ::recv(served, buffer + got, sizeof buffer - size_t(got), 0);
        ASSERT_GT(n, 0);
        got += n;
    }
    EXPECT_EQ(QByteArray(buffer, int(got)), QByteArray("hi\0xabc", 7));
    EXPECT_EQ(PeerAddressText(-1), "");
    ::close(served);
    ::close(client);
    ::close(listener);

    EXPECT_EQ(OpenClientSocket("no-such-host.invalid", 25, address, true), -1);
    // The address text is filled in even when the lookup fails, from the failure value -1.
    EXPECT_EQ(address, "255.255.255.255:25");
}
