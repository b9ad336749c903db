// The client's connectionless traffic besides its own connection: the
// information queries of the server browser and of "serverInfo", the
// master's list, and remote console lines.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "network/AsyncClient.h"
#include "network/AsyncNetwork.h"
#include "network/LimitedLines.h"
#include "network/NetworkText.h"
#include "platform/NetPort.h"

namespace {
// The ports a LAN scan asks: the server's first and the next seven.
constexpr int LAN_SCAN_PORTS = 8;
// How long a direct query's or a remote command's answers are taken.
constexpr int ANSWER_WINDOW_MSEC = 10000;
// The smallest player entry: its number, ping, rate and an empty name.
constexpr int MIN_PLAYER_ENTRY_BITS = 8 + 16 + 32 + 8;
// One entry of a master's list: four address bytes and a port.
constexpr int SERVER_ENTRY_BITS = 4 * 8 + 16;
}

// Sends the server list's challenge along with the query. The 64 bytes are ample: 2 for the
// marker, 8 for the text with its zero and 4 for the challenge make 14.
void axAsyncClient::RequestServerInfo(const netadr_t address) {
	if (!InitPort()) {
		return;
	}
	unsigned char buffer[64];
	axBitMsg out;
	out.Init(buffer, sizeof(buffer));
	out.WriteShort(CONNECTIONLESS_MARKER);
	out.WriteString("getInfo");
	out.WriteLong(serverList.GetChallenge());
	SendConnectionless(address, out);
}

// An empty text means the server at hand: the connected one first, then a server running in this
// process, which prints its information without any network query.
void axAsyncClient::RequestServerInfoByName(const char *text) {
	netadr_t address;
	if (!text[0]) {
		if (active) {
			address = serverAddress;
		} else if (axAsyncNetwork::server.IsActive()) {
			axAsyncNetwork::server.PrintLocalServerInfo();
			return;
		} else {
			axLib::common->Printf("no server found\n");
			return;
		}
	} else if (!Sys_StringToNetAdr(text, &address, true)) {
		axLib::common->Printf("Couldn't get server address for \"%s\"\n", text);
		return;
	}
	if (!address.port) {
		address.port = PORT_SERVER;
	}
	// Address and time are noted before the query goes out, because InfoAsked admits the answer by
	// them. A second query replaces the first, whose answer is then taken only if the server list
	// expects it.
	infoQueryAddress = address;
	infoQueryTime = Net_Milliseconds();
	RequestServerInfo(address);
}

// Broadcasts the query to PORT_SERVER up to PORT_SERVER + 7. The list is set up for the scan
// before the first packet leaves, so that it is ready for early answers.
void axAsyncClient::ScanLAN() {
	if (!InitPort()) {
		return;
	}
	axAsyncNetwork::LANServer.SetBool(true);
	serverList.SetupLANScan();
	netadr_t broadcast = {};
	broadcast.type = NA_BROADCAST;
	for (int i = 0; i < LAN_SCAN_PORTS; i++) {
		broadcast.port = static_cast<uint16_t>(PORT_SERVER + i);
		RequestServerInfo(broadcast);
	}
}

// The old list is cleared and a new one begun before the request is sent, since
// ProcessServersListMessage drops a list that serverList does not expect.
void axAsyncClient::RequestMasterList() {
	axAsyncNetwork::LANServer.SetBool(false);
	serverList.Clear();
	serverList.NetScan();
	serverList.BeginServerList(true);

	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg out;
	out.Init(buffer, sizeof(buffer));
	out.WriteShort(CONNECTIONLESS_MARKER);
	out.WriteString("getServers");
	out.WriteLong(NETWORK_PROTOCOL_VERSION);
	out.WriteString(cvarSystem->GetCVarString("fs_game"));
	// Each filter takes two bits, which hold 0 to 3. The order and widths are part of the message
	// format, so the receiving side has to read them the same way.
	out.WriteBits(cvarSystem->GetCVarInteger("gui_filter_password"), 2);
	out.WriteBits(cvarSystem->GetCVarInteger("gui_filter_players"), 2);
	out.WriteBits(cvarSystem->GetCVarInteger("gui_filter_gameType"), 2);
	netadr_t master;
	// A master that is set but yields no address sends nothing and prints nothing here; the hint
	// is only for one that was never set.
	if (axAsyncNetwork::GetMasterAddress(0, master)) {
		SendConnectionless(master, out);
	} else if (!axAsyncNetwork::IsMasterSet(0)) {
		axLib::common->Printf("no master server is set (net_master0), no Internet list asked for\n");
	}
}

void axAsyncClient::PrintServerList() {
	for (int i = 0; i < serverList.Num(); i++) {
		const networkServer_t &server = serverList[i];
		axLib::common->Printf("%3d: %s %dms (%s)\n", i, server.info.GetString("si_name"), server.ping,
			Sys_NetAdrToString(server.address));
	}
}

void axAsyncClient::ClearServerList() {
	serverList.Clear();
}

// While connected, the command goes to the current server and the configured remote console
// address is not consulted.
void axAsyncClient::SendRemoteCommand(const char *command) {
	if (!InitPort()) {
		return;
	}
	netadr_t address;
	if (active) {
		address = serverAddress;
	} else if (!Sys_StringToNetAdr(axAsyncNetwork::clientRemoteConsoleAddress.GetString(), &address, true)) {
		axLib::common->Printf("can't resolve %s\n", axAsyncNetwork::clientRemoteConsoleAddress.GetString());
		return;
	}
	if (!address.port) {
		address.port = PORT_SERVER;
	}
	// FromRemoteConsole recognises the reply by this address and time, so both are stored before
	// the command is sent.
	lastRconAddress = address;
	// The client's clock may not have run yet: the answer is timed from now.
	lastRconTime = Net_Milliseconds();

	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg out;
	out.Init(buffer, sizeof(buffer));
	out.WriteShort(CONNECTIONLESS_MARKER);
	out.WriteString("rcon");
	out.WriteString(axAsyncNetwork::clientRemoteConsolePassword.GetString());
	out.WriteString(command);
	SendConnectionless(address, out);
}

// NA_BAD means that no command has been sent to a usable address. The window includes its end: a
// reply after 10000 milliseconds still counts, one after 10001 does not.
bool axAsyncClient::FromRemoteConsole(const netadr_t from) const {
	return lastRconAddress.type != NA_BAD && Net_Milliseconds() - lastRconTime <= ANSWER_WINDOW_MSEC &&
		Sys_CompareNetAdr(from, lastRconAddress);
}

// An answer is welcome for either of two reasons: the server list is waiting for this address, or
// it was queried directly within the window. The port is compared separately because the base
// comparison covers the host address alone.
bool axAsyncClient::InfoAsked(const netadr_t from) const {
	if (serverList.Expects(from)) {
		return true;
	}
	return Net_Milliseconds() - infoQueryTime <= ANSWER_WINDOW_MSEC && Sys_CompareNetAdrBase(from, infoQueryAddress) &&
		from.port == infoQueryAddress.port;
}

// Reads the whole answer into a local record and passes it to serverList only at the end, so a
// message that is cut short or malformed leaves the list unchanged.
void axAsyncClient::ProcessInfoResponseMessage(const netadr_t from, const axBitMsg &msg) {
	// A copy of the text, so it stays valid through the method whatever later address conversions
	// do.
	const axStr addressTextKept = Sys_NetAdrToString(from);
	const char *addressText = addressTextKept.Text();
	if (!InfoAsked(from)) {
		Net_PrintLimited(from, "infoResponse from %s, which was not asked: dropped\n", addressText);
		return;
	}
	const bool verbose = from.type == NA_LOOPBACK || cvarSystem->GetCVarBool("developer");
	networkServer_t server;
	std::memset(server.playerNames, 0, sizeof(server.playerNames));
	std::memset(server.playerPings, 0, sizeof(server.playerPings));
	std::memset(server.playerRates, 0, sizeof(server.playerRates));
	server.address = from;
	server.ping = 0;
	server.entryNumber = 0;
	server.playerCount = 0;
	server.challenge = msg.ReadLong();
	const int protocol = msg.ReadLong();
	// The upper 16 bits are the major version and the lower 16 the minor one: 65577 is 65536 + 41
	// and prints as 1.41.
	if (protocol != NETWORK_PROTOCOL_VERSION) {
		axLib::common->Printf("server %s ignored - protocol %d.%d, expected %d.%d\n", addressText, protocol >> 16,
			protocol & 0xFFFF, NETWORK_PROTOCOL_MAJOR, NETWORK_PROTOCOL_MINOR);
		return;
	}
	if (!msg.ReadDeltaDict(server.info, nullptr)) {
		axLib::common->Printf("infoResponse from %s: bad server info, dropped\n", addressText);
		return;
	}
	if (verbose) {
		axLib::common->Printf("server IP = %s\n", addressText);
		server.info.Print();
	}
	for (;;) {
		if (msg.GetRemainingReadBits() < 8) {
			axLib::common->Printf("infoResponse from %s is cut short, dropped\n", addressText);
			return;
		}
		const int number = msg.ReadByte();
		// Any number from MAX_ASYNC_CLIENTS up ends the player list; it is the marker and not a
		// player.
		if (number >= MAX_ASYNC_CLIENTS) {
			break;
		}
		// Checked before anything is stored, because the player arrays are filled by count. A
		// further entry would be written past their last slot.
		if (server.playerCount == MAX_ASYNC_CLIENTS) {
			axLib::common->Printf("infoResponse from %s lists more than %d players, the rest is not read\n",
				addressText, MAX_ASYNC_CLIENTS);
			break;
		}
		// The number byte has already been read, so 56 bits must remain: 16 for the ping, 32 for
		// the rate and 8 for the zero of an empty name.
		if (msg.GetRemainingReadBits() < MIN_PLAYER_ENTRY_BITS - 8) {
			axLib::common->Printf("infoResponse from %s is cut short, dropped\n", addressText);
			return;
		}
		// The slot comes from the running count and not from the sent number, so gaps or repeated
		// numbers still fill the arrays without holes.
		const int slot = server.playerCount;
		server.playerPings[slot] = static_cast<int16_t>(msg.ReadShort());
		server.playerRates[slot] = msg.ReadLong();
		msg.ReadString(server.playerNames[slot], SERVER_PLAYER_NAME_SIZE);
		if (verbose) {
			axLib::common->Printf("client %2d: %s, ping = %d, rate = %d\n", number, server.playerNames[slot],
				server.playerPings[slot], server.playerRates[slot]);
		}
		server.playerCount++;
	}
	const int index = serverList.InfoResponse(server);
	axLib::common->Printf("%d: server %s - protocol %d.%d - %s\n", index, addressText,
		NETWORK_PROTOCOL_MAJOR, NETWORK_PROTOCOL_MINOR, server.info.GetString("si_name"));
}

// A list has to pass two tests: it comes from the first master's address, and serverList is
// waiting for one. A master's list that nobody asked for is dropped too.
void axAsyncClient::ProcessServersListMessage(const netadr_t from, const axBitMsg &msg) {
	if (!FromMaster(from)) {
		axLib::common->DevPrintf("received a server list from %s - not a valid master\n", Sys_NetAdrToString(from));
		return;
	}
	if (!serverList.ExpectsList()) {
		Net_PrintLimited(from, "server list from %s, which was not asked for: dropped\n", Sys_NetAdrToString(from));
		return;
	}
	// An entry takes 48 bits. A remainder of 100 bits gives two entries and leaves 4 bits, which
	// are reported below.
	while (msg.GetRemainingReadBits() >= SERVER_ENTRY_BITS) {
		int ip[4];
		for (int &byte : ip) {
			byte = msg.ReadByte();
		}
		// The mask undoes a sign extension: port 40000 read as the signed value -25536 becomes
		// 40000 again.
		const int port = msg.ReadShort() & 0xFFFF;
		serverList.AddServer(serverList.Num(), axStr::FormatRotating("%i.%i.%i.%i:%i", ip[0], ip[1], ip[2], ip[3], port));
	}
	if (msg.GetRemainingReadBits() > 0) {
		axLib::common->Printf("server list from %s ends in a cut entry, ignored\n", Sys_NetAdrToString(from));
	}
}
