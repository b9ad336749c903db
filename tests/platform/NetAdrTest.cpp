// Network addresses: parsing, loopback, printing, comparing and the LAN's addresses.
#include "platform/NetAdr.h"

#include <string>

#include "tests/platform/NetTest.h"

namespace {

using NetAdrTest = axNetTest;

// Takes plain ints so that the tables stay free of casts. Each address part is cut to a byte and
// the port to 16 bits, in host order.
netadr_t Address(netadrtype_t type, int a, int b, int c, int d, int port) {
	netadr_t address = {};
	address.type = type;
	address.ip[0] = static_cast<unsigned char>(a);
	address.ip[1] = static_cast<unsigned char>(b);
	address.ip[2] = static_cast<unsigned char>(c);
	address.ip[3] = static_cast<unsigned char>(d);
	address.port = static_cast<uint16_t>(port);
	return address;
}

TEST_F(NetAdrTest, TextsParseToAddresses) {
	const struct {
		const char *text;
		bool resolve;
		bool ok;
		const char *printed;
	} cases[] = {
		{"127.0.0.1", false, true, "localhost"},
		{"127.0.0.1:27666", false, true, "localhost:27666"},
		{"10.0.0.5:27650", false, true, "10.0.0.5:27650"},
		{"10.0.0.5:abc", false, false, nullptr},
		{"10.0.0.5:", false, false, nullptr},
		// The dotted-address parser's shorthand: the last part fills the low bytes.
		{"1.2.3", false, true, "1.2.0.3:0"},
		{"10.0.0.5:65535", false, true, "10.0.0.5:65535"},
		{"10.0.0.5:0", false, true, "10.0.0.5:0"},
		// A port must fit its 16 bits, not be cut to them.
		{"10.0.0.5:70000", false, false, nullptr},
		{"10.0.0.5:4294967297", false, false, nullptr},
		{"somehost", false, true, "0.0.0.0:0"},
		{"somehost:27666", false, true, "0.0.0.0:0"},
		{"localhost:27666", true, true, "localhost:27666"},
		{"localhost:70000", true, false, nullptr},
		{"localhost:99999999999", true, false, nullptr},
	};
	for (const auto &c : cases) {
		// Starts from a bad address full of nines, so a parse that reports success without filling
		// in the address cannot print the expected text.
		netadr_t address = Address(NA_BAD, 9, 9, 9, 9, 9);
		EXPECT_EQ(Sys_StringToNetAdr(c.text, &address, c.resolve), c.ok) << c.text;
		if (c.ok) {
			EXPECT_STREQ(Sys_NetAdrToString(address), c.printed) << c.text;
		}
	}
}

TEST_F(NetAdrTest, OnlyOneTwoSevenZeroZeroOneIsLoopback) {
	netadr_t address;
	ASSERT_TRUE(Sys_StringToNetAdr("127.0.0.1", &address, false));
	EXPECT_EQ(address.type, NA_LOOPBACK);
	EXPECT_EQ(address.port, 0);
	ASSERT_TRUE(Sys_StringToNetAdr("127.0.0.2", &address, false));
	EXPECT_EQ(address.type, NA_IP);
}

TEST_F(NetAdrTest, AddressesPrintByType) {
	EXPECT_STREQ(Sys_NetAdrToString(Address(NA_LOOPBACK, 127, 0, 0, 1, 0)), "localhost");
	EXPECT_STREQ(Sys_NetAdrToString(Address(NA_LOOPBACK, 127, 0, 0, 1, 5)), "localhost:5");
	// This has to be the last text written before the two checks below, which find it again in the
	// shared buffer.
	EXPECT_STREQ(Sys_NetAdrToString(Address(NA_IP, 192, 168, 1, 200, 27666)), "192.168.1.200:27666");
	// Other types leave the shared buffer as it was.
	EXPECT_STREQ(Sys_NetAdrToString(Address(NA_BROADCAST, 1, 2, 3, 4, 5)), "192.168.1.200:27666");
	EXPECT_STREQ(Sys_NetAdrToString(Address(NA_BAD, 1, 2, 3, 4, 5)), "192.168.1.200:27666");
}

TEST_F(NetAdrTest, BaseComparisonIgnoresPorts) {
	EXPECT_TRUE(Sys_CompareNetAdrBase(Address(NA_IP, 1, 2, 3, 4, 1), Address(NA_IP, 1, 2, 3, 4, 2)));
	EXPECT_FALSE(Sys_CompareNetAdrBase(Address(NA_IP, 1, 2, 3, 4, 1), Address(NA_IP, 1, 2, 3, 5, 1)));
	// The types are compared as well: equal bytes do not make an IP address equal to a loopback
	// one. Two loopback addresses match whatever their bytes hold.
	EXPECT_FALSE(Sys_CompareNetAdrBase(Address(NA_IP, 127, 0, 0, 1, 1), Address(NA_LOOPBACK, 127, 0, 0, 1, 1)));
	EXPECT_TRUE(Sys_CompareNetAdrBase(Address(NA_LOOPBACK, 127, 0, 0, 1, 1), Address(NA_LOOPBACK, 0, 0, 0, 0, 2)));
	// Has to stand before the broadcast comparison. It shows that the comparisons so far, the one
	// of mixed types included, printed nothing, so the message below comes from the unsupported
	// type alone.
	EXPECT_TRUE(recording->printed.empty());
	EXPECT_FALSE(Sys_CompareNetAdrBase(Address(NA_BROADCAST, 0, 0, 0, 0, 0), Address(NA_BROADCAST, 0, 0, 0, 0, 0)));
	EXPECT_EQ(recording->printed, "Sys_CompareNetAdrBase: bad address type\n");
}

TEST_F(NetAdrTest, LANAddressesFollowTheRecordedInterfaces) {
	// Before any interface is recorded only loopback is local.
	EXPECT_TRUE(Sys_IsLANAddress(Address(NA_LOOPBACK, 127, 0, 0, 1, 0)));
	EXPECT_FALSE(Sys_IsLANAddress(Address(NA_IP, 127, 0, 0, 1, 0)));
	EXPECT_FALSE(Sys_IsLANAddress(Address(NA_BROADCAST, 255, 255, 255, 255, 0)));

	// Records the machine's interfaces and prints them. The test expects a loopback interface
	// named 'lo' among them.
	InitNetworking();
	EXPECT_NE(recording->printed.find("interface 'lo' - loopback\n"), std::string::npos) << recording->printed;
	// The loopback interface's network 127.0.0.0/8 now counts as local.
	EXPECT_TRUE(Sys_IsLANAddress(Address(NA_IP, 127, 1, 2, 3, 0)));
	EXPECT_FALSE(Sys_IsLANAddress(Address(NA_IP, 203, 0, 113, 9, 0)));
}

}
