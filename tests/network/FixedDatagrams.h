// Datagrams of the pure server and downloads as both byte orders write them, in hex.
#ifndef VORN3_TESTS_NETWORK_FIXEDDATAGRAMS_H
#define VORN3_TESTS_NETWORK_FIXEDDATAGRAMS_H

// Datagrams as both byte orders write them, in hex.

#include <string>
#include <vector>

inline std::string FixedHex(const std::vector<unsigned char> &bytes) {
	static const char digits[] = "0123456789abcdef";
	std::string text;
	for (unsigned char b : bytes) {
		text += digits[b >> 4];
		text += digits[b & 15];
	}
	return text;
}

inline std::vector<unsigned char> FixedBytes(const char *hex) {
	std::vector<unsigned char> bytes;
	for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) {
		bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
	}
	return bytes;
}

// A pure server's list of the paks 0x11 and 0x22.
constexpr const char *FIXED_PURE_SERVER = "ffff7075726553657276657200110000002200000000000000";

// A client's request for the paks 0x100 and 0x101, for challenge 5: the
// client's identifier and the request's number stand between the two parts.
constexpr const char *FIXED_DOWNLOAD_REQUEST_HEAD = "ffff646f776e6c6f6164526571756573740005000000";
constexpr const char *FIXED_DOWNLOAD_REQUEST_TAIL = "000100000101000000000000";

// The answer to request 4321 for two paks of 1000 and 2000 bytes, the game
// pak's place without an address.
constexpr const char *FIXED_DOWNLOAD_INFO =
	"ffff646f776e6c6f6164496e666f00e110000002000001626173652f612e706b3400687474703a2f2f3132372e302e302e312f6100"
	"e803000001626173652f622e706b3400687474703a2f2f3132372e302e302e312f6200d007000002";

// Three user commands as a client sends them: the first whole, each next
// against the one before (frames 100 to 102 of FixedBytesTest).
constexpr const char *FIXED_USERCMD_RUN = "400600000044fd00007f9c000000a0860000050ed8d3cf4d222a32608136fdd4249c23";

// Channel 7's first datagram: two reliable records ahead of the unreliable part.
constexpr const char *FIXED_SEQUENCED = "0700010000002300384261c10142021e60d18161c411b23539904c8ed0915315b8c6d438";

// The last fragment of a message of 1400 bytes.
constexpr const char *FIXED_FRAGMENT =
"0700010000801405eb00e00933e02aa0eb375499e22b75fe0788d21c67b1fb4780d42679cb2d8013a6c059ee02dc002b5275"
	"9abfe40a2fa0caf31c30d01d3003ac3e811e985d0237e00aa0e932bcc50e5901559fe9357ec812e83a8def8101a135ca5ef3"
	"8b1c812dd2763bc864097095badf055079a2cbf41d4f80cb14f03a85cf1b2073c51750e3f540d86c41962abf5740e70b84a9"
	"cef319f01918105ba5ef3b0474c6c058ebfd8018680d90b5daff25507aa3ccf526408ad31c66af38025aa4eec019607306c4"
	"c06a0fa0c5ea80a8d1fa234d76a7c8f11a206ab33c067a2076c81a687b8e00992d02b65a1f20456a0fa4cdf607";

// A server's heartbeat to a master.
constexpr const char *FIXED_HEARTBEAT = "ffff68656172746265617400";

// A dedicated server's answer to "getInfo" with challenge 0x12345678.
constexpr const char *FIXED_INFO_RESPONSE =
	"ffff696e666f526573706f6e736500785634122a00010073695f6e616d650046697865640073695f6d617000736c69636500000020ffffffff";

// A master's list of 10.1.2.3:27794 and 192.168.0.9 without a port.
constexpr const char *FIXED_SERVERS = "ffff73657276657273000a010203926cc0a800090000";

// A master's offer of a direct download of http://127.0.0.1/x.sh, a program,
// without a fallback address.
constexpr const char *FIXED_NEW_VERSION =
	"ffff6e657756657273696f6e00566f726e3320312e36206973206f75740001687474703a2f2f3132372e302e302e312f782e7368000000";

#endif
