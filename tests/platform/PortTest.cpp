// UDP ports and TCP on loopback: round trips, bound ports, refusals and failed connections.
#include "platform/Port.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "lib/core/Exception.h"
#include "platform/TCP.h"
#include "tests/platform/NetTest.h"

namespace {

using PortTest = axNetTest;

netadr_t Loopback(int port) {
	netadr_t address = {};
	address.type = NA_LOOPBACK;
	address.ip[0] = 127;
	address.ip[3] = 1;
	address.port = static_cast<uint16_t>(port);
	return address;
}

// A plain socket of the type bound to a port of the system's choice on
// 127.0.0.1; the address comes back with the port.
int LoopbackSocket(int type, sockaddr_in &address) {
	const int fd = socket(AF_INET, type, 0);
	address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
	// The port was left at 0 for bind, which lets the system choose. getsockname then overwrites
	// the address with the real port, in network order. The caller owns the returned socket and
	// closes it.
	socklen_t length = sizeof(address);
	EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length), 0);
	return fd;
}

TEST_F(PortTest, ADatagramMakesTheRoundTripOnLoopback) {
	axPort server, client;
	// -1 asks for any free port, and the printed line repeats that number and not the port that
	// was chosen.
	ASSERT_TRUE(server.InitForPort(-1));
	ASSERT_TRUE(client.InitForPort(-1));
	EXPECT_NE(recording->printed.find("Opening IP socket: localhost:-1\n"), std::string::npos);
	// The system chose the ports; bound_to reports them in host order.
	ASSERT_NE(server.GetPort(), 0);
	EXPECT_EQ(server.GetAdr().type, NA_IP);

	char buffer[64];
	netadr_t from;
	int size = 0;
	// Nothing has been sent yet, and GetPacket returns false at once. The reads after a send use
	// the blocking form, which gives the datagram time to arrive.
	EXPECT_FALSE(server.GetPacket(from, buffer, size, sizeof(buffer)));

	client.SendPacket(Loopback(server.GetPort()), "ping", 4);
	ASSERT_TRUE(server.GetPacketBlocking(from, buffer, size, sizeof(buffer), 2000));
	EXPECT_EQ(std::string(buffer, size), "ping");
	EXPECT_EQ(from.type, NA_LOOPBACK);
	EXPECT_EQ(from.port, client.GetPort());

	server.SendPacket(from, "pong!", 5);
	ASSERT_TRUE(client.GetPacketBlocking(from, buffer, size, sizeof(buffer), 2000));
	EXPECT_EQ(std::string(buffer, size), "pong!");
	EXPECT_EQ(from.port, server.GetPort());
}

TEST_F(PortTest, TheRequestedPortIsBoundAndItsBytesAreInNetworkOrder) {
	axPort probe;
	ASSERT_TRUE(probe.InitForPort(-1));
	const int port = probe.GetPort();
	// The probe only finds a number that is free. It has to be closed before port1 can bind the
	// same number, and a closed port reports 0.
	probe.Close();
	EXPECT_EQ(probe.GetPort(), 0);

	axPort port1;
	// Set before the port is opened, as the address to bind is taken from it then. TearDown puts
	// "localhost" back.
	cvarSystem->SetCVarString("net_ip", "127.0.0.1");
	ASSERT_TRUE(port1.InitForPort(port));
	EXPECT_EQ(port1.GetPort(), port);
	EXPECT_EQ(port1.GetAdr().type, NA_LOOPBACK);
	EXPECT_NE(recording->printed.find("Opening IP socket: 127.0.0.1:" + std::to_string(port)), std::string::npos);

	// A plain socket sees the datagram come from the port asked for.
	sockaddr_in address;
	const int plain = LoopbackSocket(SOCK_DGRAM, address);
	port1.SendPacket(Loopback(ntohs(address.sin_port)), "x", 1);
	char byte;
	sockaddr_in from = {};
	socklen_t length = sizeof(from);
	// Blocks until the datagram is there. The port in it is in network order, so the comparison
	// below would fail on a little-endian machine if the number had been bound without conversion.
	ASSERT_EQ(recvfrom(plain, &byte, 1, 0, reinterpret_cast<sockaddr *>(&from), &length), 1);
	EXPECT_EQ(ntohs(from.sin_port), port);
	close(plain);
}

TEST_F(PortTest, PortsBeyondSixteenBitsAreRefused) {
	axPort port;
	// Cut to 16 bits, 70000 would become 4464 and open an unrelated port. The request fails
	// instead and the object stays closed with port 0.
	EXPECT_FALSE(port.InitForPort(70000));
	EXPECT_NE(recording->printed.find("ERROR: IPSocket: bad port 70000\n"), std::string::npos);
	EXPECT_EQ(port.GetPort(), 0);
	netadr_t address;
	EXPECT_FALSE(Sys_StringToNetAdr("127.0.0.1:70000", &address, false));
}

TEST_F(PortTest, ClosedPortsAndBadAddressesSendNothing) {
	axPort port;
	char buffer[4];
	netadr_t from;
	int size = 0;
	EXPECT_FALSE(port.GetPacket(from, buffer, size, sizeof(buffer)));
	EXPECT_FALSE(port.GetPacketBlocking(from, buffer, size, sizeof(buffer), 10));
	netadr_t bad = {};
	port.SendPacket(bad, "x", 1);
	// Exactly one warning: reading from the closed port fails silently, and only the send to a
	// zeroed address, whose type is NA_BAD, is reported.
	ASSERT_EQ(recording->warnings.size(), 1u);
	EXPECT_EQ(recording->warnings[0], "axPort::SendPacket: bad address type NA_BAD - ignored");

	ASSERT_TRUE(port.InitForPort(-1));
	// An open port to which nobody sends: the wait runs out and gives false, just as the closed
	// port did.
	EXPECT_FALSE(port.GetPacketBlocking(from, buffer, size, sizeof(buffer), 20));
}

TEST_F(PortTest, TCPConnectsReadsAndWrites) {
	sockaddr_in address;
	const int listener = LoopbackSocket(SOCK_STREAM, address);
	// With a backlog the system completes the connection before accept is called. That lets a
	// single thread run Init first and accept afterwards.
	ASSERT_EQ(listen(listener, 1), 0);
	const int port = ntohs(address.sin_port);

	axTCP tcp;
	char buffer[16];
	EXPECT_EQ(tcp.Read(buffer, sizeof(buffer)), -1);
	EXPECT_NE(recording->printed.find("axTCP::Read: not initialized\n"), std::string::npos);

	// The default port applies when the text names none.
	ASSERT_TRUE(tcp.Init("127.0.0.1", static_cast<short>(port)));
	EXPECT_NE(recording->printed.find("\"127.0.0.1\" resolved to 127.0.0.1:" + std::to_string(port) + "\n"),
		std::string::npos);
	EXPECT_EQ(tcp.GetAddress().type, NA_IP);
	const int peer = accept(listener, nullptr, nullptr);
	ASSERT_GE(peer, 0);

	// On an open connection 0 means that no data is waiting, while -1 marks a failure such as the
	// missing Init above. The call does not block.
	EXPECT_EQ(tcp.Read(buffer, sizeof(buffer)), 0);
	EXPECT_EQ(tcp.Write("hello", 5), 5);
	ASSERT_EQ(read(peer, buffer, 5), 5);
	EXPECT_EQ(std::string(buffer, 5), "hello");
	ASSERT_EQ(write(peer, "abc", 3), 3);
	int got = 0;
	// Bytes written by the peer may take a moment to show up, so a result of 0 is tried again,
	// with a millisecond between tries and about a second in all. A failure of -1 ends the loop
	// and fails the check below.
	for (int tries = 0; tries < 1000 && got == 0; tries++) {
		got = tcp.Read(buffer, sizeof(buffer));
		if (got == 0) {
			usleep(1000);
		}
	}
	ASSERT_EQ(got, 3);
	EXPECT_EQ(std::string(buffer, 3), "abc");
	close(peer);
	close(listener);
}

TEST_F(PortTest, TCPReportsNamesThatDoNotResolveAndRefusedConnections) {
	axTCP tcp;
	// The port part is not a number, so the text is refused as a whole and the default port does
	// not step in.
	EXPECT_FALSE(tcp.Init("127.0.0.1:abc", 80));
	EXPECT_NE(recording->printed.find("Couldn't resolve server name \"127.0.0.1:abc\"\n"), std::string::npos);

	// A port nobody listens on: take one and close it again.
	sockaddr_in address;
	close(LoopbackSocket(SOCK_STREAM, address));
	const std::string host = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
	EXPECT_FALSE(tcp.Init(host.c_str(), 80));
	EXPECT_NE(recording->printed.find("ERROR: axTCP::Init: connect: "), std::string::npos);
	// After a failed Init there is no connection to write to, and Write reports -1.
	EXPECT_EQ(tcp.Write("x", 1), -1);
}

}
