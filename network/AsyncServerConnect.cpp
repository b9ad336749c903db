// The server's connectionless requests: information queries, challenges
// that prove a requester owns its address, and the connection that gives a
// client its slot.
#include <cstring>
#include <random>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/session/Session.h"
#include "framework/services/Game.h"
#include "lib/core/Dict.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "network/AsyncNetwork.h"
#include "network/AsyncServer.h"
#include "network/LimitedLines.h"
#include "network/NetworkText.h"
#include "platform/NetPort.h"

namespace {
// A slot connected this recently is not taken again by the same client.
constexpr int RECONNECT_MSEC = 2000;
// A flood of challenges replaces the records of its own sender, then of its
// sender's network, before anyone else's: other requesters keep theirs.
constexpr int CHALLENGES_PER_ADDRESS = MAX_SERVER_CLIENTS;
// A quarter of the 1024 records: once one /24 holds this many, a new challenge from it replaces
// one of its own records, so a single network cannot push everyone else out of the table.
constexpr int CHALLENGES_PER_NETWORK = 256;
// A record between the pure list and the connect it leads to is never
// replaced for so long after its challenge.
constexpr int PURE_EXCHANGE_MSEC = 10000;
// A slot whose client was heard this recently is its own: a connect for
// it from another port is someone else's.
constexpr int LIVE_SLOT_MSEC = 3000;
// What a client refused by the connect pace is told.
constexpr const char *CONNECTS_TOO_OFTEN = "connects too often from this address, refused for a few seconds";

// The same /24, or both the loopback address.
bool SameNetwork(const netadr_t &a, const netadr_t &b) {
	return a.type == b.type && (a.type == NA_LOOPBACK || std::memcmp(a.ip, b.ip, 3) == 0);
}
}

// Counted on realTime, because serverTime starts again with a map change and would upset the
// sender's budget.
bool axAsyncServer::AllowAnswer(const netadr_t to) {
	return answerLimit.Allow(to, realTime);
}

void axAsyncServer::SendConnectionless(const netadr_t to, const axBitMsg &msg) {
	serverPort->SendPacket(to, msg.GetData(), msg.GetSize());
}

int axAsyncServer::DrawChallenge() {
	// Unguessable by a sender that cannot see the answers: with it a forged
	// source address cannot take a slot.
	static std::random_device source;
	// The cast keeps all the bits, so a challenge may be negative. That does no harm, as it is
	// only compared for equality.
	return static_cast<int32_t>(source());
}

// Returns true only after a remote console command. RunFrame and ProcessConnectionLessMessages
// then stop at once, since the command may have started or stopped the server.
bool axAsyncServer::ConnectionlessMessage(const netadr_t from, const axBitMsg &msg) {
	// Every request is counted against its sender's budget, answered or not.
	if (!AllowAnswer(from)) {
		return false;
	}
	char command[MAX_CONNECTIONLESS_STRING];
	msg.ReadString(command, sizeof(command));
	// This and "rcon" come before the test of active: a stopped server can still be run from the
	// remote console, and it ignores information queries without answering.
	if (!axStr::CompareNoCase(command, "getInfo")) {
		ProcessGetInfoMessage(from, msg);
		return false;
	}
	if (!axStr::CompareNoCase(command, "rcon")) {
		ProcessRemoteConsoleMessage(from, msg);
		return true;
	}
	// From here on a stopped server answers every command with the same print, even an unknown
	// one; a running server ignores unknown commands.
	if (!active) {
		PrintOOB(from, PRINT_MISC, "#str_04849");
		return false;
	}
	if (!axStr::CompareNoCase(command, "challenge")) {
		ProcessChallengeMessage(from, msg);
	} else if (!axStr::CompareNoCase(command, "connect")) {
		ProcessConnectMessage(from, msg);
	} else if (!axStr::CompareNoCase(command, "pureClient")) {
		ProcessPureMessage(from, msg);
	} else if (!axStr::CompareNoCase(command, "downloadRequest")) {
		ProcessDownloadRequestMessage(from, msg);
	}
	return false;
}

void axAsyncServer::ProcessGetInfoMessage(const netadr_t from, const axBitMsg &msg) {
	if (!active) {
		return;
	}
	axLib::common->DevPrintf("Sending info response to %s\n", Sys_NetAdrToString(from));
	// Sent back unchanged so that the requester can match the answer to its query. It has nothing
	// to do with the challenge table.
	const int challenge = msg.ReadLong();
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg out;
	out.Init(buffer, sizeof(buffer));
	out.WriteShort(CONNECTIONLESS_MARKER);
	out.WriteString("infoResponse");
	out.WriteLong(challenge);
	out.WriteLong(NETWORK_PROTOCOL_VERSION);
	out.WriteDeltaDict(session->spawnData.serverInfo, nullptr);
	// The list carries no count. Each entry starts with its slot number, and the byte
	// MAX_ASYNC_CLIENTS, one past the last slot, marks the end.
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		if (!Connected(i)) {
			continue;
		}
		out.WriteByte(i);
		out.WriteShort(clients[i].ping);
		out.WriteLong(clients[i].channel.GetMaxOutgoingRate());
		out.WriteString(Net_PlayerName(session->spawnData.userInfo[i], "Player"));
	}
	out.WriteByte(MAX_ASYNC_CLIENTS);
	out.WriteLong(-1);
	SendConnectionless(from, out);
}

void axAsyncServer::ProcessChallengeMessage(const netadr_t from, const axBitMsg &msg) {
	const int clientId = msg.ReadLong();
	int found = -1;
	// A repeated request finds its earlier record again, so a lost response neither uses up
	// another record nor makes the challenge already sent invalid. Connected records are passed
	// over.
	for (int i = 0; i < MAX_SERVER_CHALLENGES && found < 0; i++) {
		const axServerChallenge &record = challenges[i];
		if (!record.connected && Sys_CompareNetAdrBase(from, record.address) && clientId == record.clientId) {
			found = i;
		}
	}
	if (found < 0) {
		found = ReplacedChallenge(from);
		if (found < 0) {
			Net_PrintLimited(from, "challenge from %s refused: every record it may take is in use\n",
				Sys_NetAdrToString(from));
			return;
		}
		axServerChallenge &record = challenges[found];
		record = {};
		record.address = from;
		record.clientId = clientId;
		record.challenge = DrawChallenge();
		record.channelId = Net_DrawChannelId();
		record.time = serverTime;
		record.connected = false;
	}
	axServerChallenge &record = challenges[found];
	// Refreshed with every response, while time keeps the moment the record was made: repeated
	// requests do not make a record look younger to ReplacedChallenge. The connect measures its
	// ping from here.
	record.pingTime = serverTime;
	Net_PrintLimited(from, "sending challenge 0x%x to %s\n", static_cast<unsigned>(record.challenge),
		Sys_NetAdrToString(from));

	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg out;
	out.Init(buffer, sizeof(buffer));
	out.WriteShort(CONNECTIONLESS_MARKER);
	out.WriteString("challengeResponse");
	out.WriteLong(record.challenge);
	out.WriteShort(record.channelId);
	out.WriteString(cvarSystem->GetCVarString("fs_game_base"));
	out.WriteString(cvarSystem->GetCVarString("fs_game"));
	SendConnectionless(from, out);
	// Also resets a record found again, so a new challenge request starts the pure exchange from
	// the beginning and ends the record's protection from replacement.
	record.state = CDK_OK;
}

// Both CDK_PUREWAIT and CDK_PUREOK count. A record whose challenge was last sent at 50000 is kept
// through 59999 and may be replaced from 60000 on.
bool axAsyncServer::InPureExchange(const axServerChallenge &record) const {
	return record.address.type != NA_BAD && record.state != CDK_OK &&
		serverTime - record.pingTime < PURE_EXCHANGE_MSEC;
}

int axAsyncServer::ReplacedChallenge(const netadr_t from) const {
	// The oldest record that may give way among the sender's own, among its
	// network's, and among all; an unused one goes first.
	int oldest[3] = {-1, -1, -1};
	int oldestTime[3] = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
	int ofAddress = 0;
	int ofNetwork = 0;
	for (int i = 0; i < MAX_SERVER_CHALLENGES; i++) {
		const axServerChallenge &record = challenges[i];
		const bool used = record.address.type != NA_BAD;
		const bool sameNetwork = used && SameNetwork(from, record.address);
		// Tested only within the same network, so a record counted for the address is always
		// counted for the network too.
		const bool sameAddress = sameNetwork && Sys_CompareNetAdrBase(from, record.address);
		ofAddress += sameAddress;
		ofNetwork += sameNetwork;
		// Skipped only after the counting above. An address with 32 records all in a pure exchange
		// is at its limit with nothing to give up, gets -1 and is refused, instead of taking a
		// record from someone else.
		if (InPureExchange(record)) {
			continue;
		}
		// An unused record's -1 is below any real time, so it wins among all records. On equal
		// ages the strict comparison keeps the lowest index.
		const int age = used ? record.time : -1;
		const bool within[3] = {sameAddress, sameNetwork, true};
		for (int k = 0; k < 3; k++) {
			if (within[k] && age < oldestTime[k]) {
				oldestTime[k] = age;
				oldest[k] = i;
			}
		}
	}
	// The narrowest limit is tested first. A sender with 32 records loses its own oldest; one with
	// 5 on a network that holds 256 takes the network's oldest; otherwise the oldest of all goes,
	// an unused one first.
	if (ofAddress >= CHALLENGES_PER_ADDRESS) {
		return oldest[0];
	}
	return ofNetwork >= CHALLENGES_PER_NETWORK ? oldest[1] : oldest[2];
}

bool axAsyncServer::SameClient(int slot, const netadr_t from, int clientId) const {
	const axServerClient &client = clients[slot];
	const netadr_t &peer = client.channel.GetRemoteAddress();
	if (!Sys_CompareNetAdrBase(from, peer)) {
		return false;
	}
	if (from.port == peer.port) {
		return true;
	}
	// A client last heard at 10000 keeps its slot from a connect with its identifier on another
	// port until 13000. A free slot is never live, so there the identifier is enough.
	const bool live = client.state != SCS_FREE && serverTime - client.channel.GetIncomingTime() < LIVE_SLOT_MSEC;
	return clientId == client.clientId && !live;
}

// Returns the index of the sender's challenge record, or -1 when the request must end. Connects
// and download requests both pass through here, so the reconnect pace holds for both.
int axAsyncServer::ValidateChallenge(const netadr_t from, int challenge, int clientId) {
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		const axServerClient &client = clients[i];
		if (client.state == SCS_FREE || !SameClient(i, from, clientId)) {
			continue;
		}
		// A slot connected at 5000 turns its client away until 7000. The sender gets no answer,
		// only the console a line. The first slot in use that matches decides; later ones are not
		// looked at.
		if (serverTime - client.lastConnectTime < RECONNECT_MSEC) {
			axLib::common->Printf("%s: reconnect rejected : too soon\n", Sys_NetAdrToString(from));
			return -1;
		}
		break;
	}
	for (int i = 0; i < MAX_SERVER_CHALLENGES; i++) {
		const axServerChallenge &record = challenges[i];
		// The port must match here as well: a challenge is good only from the exact address and
		// port that its record holds.
		if (Sys_CompareNetAdrBase(from, record.address) && from.port == record.address.port &&
			challenge == record.challenge) {
			return i;
		}
	}
	PrintOOB(from, PRINT_BADCHALLENGE, "#str_04840");
	return -1;
}

// On a pure server a client passes through here more than once, and the record's state tells the
// passes apart: CDK_OK sends the pure list, CDK_PUREWAIT sends it again, CDK_PUREOK goes on to a
// slot.
void axAsyncServer::ProcessConnectMessage(const netadr_t from, const axBitMsg &msg) {
	const int protocol = msg.ReadLong();
	// Read and judged before any other field, so that a message of another protocol is never
	// interpreted further.
	if (protocol != NETWORK_PROTOCOL_VERSION) {
		PrintOOB(from, PRINT_BADPROTOCOL,
			axStr::FormatRotating("server uses protocol %d.%d\n", NETWORK_PROTOCOL_MAJOR, NETWORK_PROTOCOL_MINOR));
		return;
	}
	const int checksum = msg.ReadLong();
	const int challenge = msg.ReadLong();
	const int clientId = msg.ReadShort();
	const int clientRate = msg.ReadLong();
	const bool pure = IsPure();
	// On a pure server this check waits until the pure exchange is over, further down.
	if (!pure && checksum != serverDataChecksum) {
		PrintOOB(from, PRINT_MISC, "#str_04842");
		return;
	}
	const int index = ValidateChallenge(from, challenge, clientId);
	if (index < 0) {
		return;
	}
	axServerChallenge &record = challenges[index];
	char guid[12];
	msg.ReadString(guid, sizeof(guid));
	// The list may have been lost on the way, so a repeated connect gets it again, without asking
	// the game.
	if (record.state == CDK_PUREWAIT) {
		SendPureServerMessage(from);
		return;
	}
	int numClients = 0;
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		numClients += clients[i].state > SCS_ZOMBIE;
	}
	char password[17];
	msg.ReadString(password, sizeof(password));
	char reason[1024] = "";
	// Any nonzero reply refuses the client and is sent on with the reason. The game is asked only
	// once the challenge has proved the address, and again on the connect that follows a pure
	// exchange.
	const int reply = game->ServerAllowClient(numClients, Sys_NetAdrToString(from), guid, password, reason);
	if (reply) {
		axLib::common->DevPrintf("game denied connection for %s\n", Sys_NetAdrToString(from));
		unsigned char buffer[MAX_MESSAGE_SIZE];
		axBitMsg out;
		out.Init(buffer, sizeof(buffer));
		out.WriteShort(CONNECTIONLESS_MARKER);
		out.WriteString("print");
		out.WriteLong(PRINT_GAMEDENY);
		// Unlike the messages of PrintOOB, this one has a second number between the opcode and the
		// text.
		out.WriteLong(reply);
		out.WriteString(reason);
		SendConnectionless(from, out);
		return;
	}
	// When no list could be sent there is no answer to wait for, and the connect goes on in the
	// same pass.
	if (pure && record.state != CDK_PUREOK && SendPureServerMessage(from)) {
		record.state = CDK_PUREWAIT;
		return;
	}
	if (pure && checksum != serverDataChecksum) {
		PrintOOB(from, PRINT_MISC, "#str_04844");
		return;
	}
	// The client's own slot comes first, in whatever state, so a reconnect does not fill a second
	// one. Next comes a free or zombie slot last used from this address, then any free slot;
	// another address's zombie is never taken.
	int slot = -1;
	for (int i = 0; i < MAX_SERVER_CLIENTS && slot < 0; i++) {
		if (SameClient(i, from, clientId)) {
			slot = i;
		}
	}
	for (int i = 0; i < MAX_SERVER_CLIENTS && slot < 0; i++) {
		const axServerClient &client = clients[i];
		if (client.state <= SCS_ZOMBIE && Sys_CompareNetAdrBase(from, client.channel.GetRemoteAddress())) {
			slot = i;
		}
	}
	for (int i = 0; i < MAX_SERVER_CLIENTS && slot < 0; i++) {
		if (clients[i].state == SCS_FREE) {
			slot = i;
		}
	}
	// Only a connect that takes a slot counts against its address, on a
	// clock no map change restarts: refused ones cost the address's other
	// clients nothing, and one address guessing identifiers is still slowed.
	if (slot >= 0 && !connectLimit.Allow(from, realTime)) {
		Net_PrintLimited(from, "%s: connects too often, refused\n", Sys_NetAdrToString(from));
		PrintOOB(from, PRINT_MISC, CONNECTS_TOO_OFTEN);
		return;
	}
	axLib::common->Printf("challenge from %s connecting with %d ping\n", Sys_NetAdrToString(from),
		serverTime - record.pingTime);
	// Matters when the server turns out to be full: ProcessChallengeMessage passes over connected
	// records, so the client's next request draws a new challenge.
	record.connected = true;
	if (slot < 0) {
		PrintOOB(from, PRINT_MISC, "#str_04845");
		return;
	}
	axServerClient &client = clients[slot];
	// Gives the slot the address by which SameClient and ProcessMessage recognise its client. It
	// needs the record's channelId, so it must come before the record is cleared.
	client.channel.Init(from, record.channelId);
	axStr::Copynz(client.guid, guid, sizeof(client.guid));

	axLib::common->Printf("sending connect response to %s\n", Sys_NetAdrToString(from));
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg out;
	out.Init(buffer, sizeof(buffer));
	out.WriteShort(CONNECTIONLESS_MARKER);
	out.WriteString("connectResponse");
	out.WriteLong(slot);
	out.WriteLong(gameInitId);
	out.WriteLong(gameFrame);
	out.WriteLong(gameTime);
	out.WriteDeltaDict(session->spawnData.serverInfo, nullptr);
	SendConnectionless(from, out);

	InitClient(slot, clientId, clientRate);
	// Set after InitClient, so that these starting values stand whatever it writes to the slot.
	client.gameInitSequence = 1;
	client.snapshotSequence = 1;
	// Makes the challenge good for one slot only. It comes last, as record refers to the table
	// entry itself.
	record = {};
}

// Sent once, outside any channel, so it may be lost and is not repeated. A text such as
// "#str_04842" goes out as it stands.
void axAsyncServer::PrintOOB(const netadr_t to, int opcode, const char *text) {
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg out;
	out.Init(buffer, sizeof(buffer));
	out.WriteShort(CONNECTIONLESS_MARKER);
	out.WriteString("print");
	out.WriteLong(opcode);
	out.WriteString(text);
	SendConnectionless(to, out);
}

void axAsyncServer::PrintLocalServerInfo() {
	const axDict &serverInfo = session->spawnData.serverInfo;
	axLib::common->Printf("server '%s' IP = %s\nprotocol %d.%d\n", serverInfo.GetString("si_name"),
		Sys_NetAdrToString(serverPort->GetAdr()), NETWORK_PROTOCOL_MAJOR, NETWORK_PROTOCOL_MINOR);
	serverInfo.Print();
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		if (Connected(i)) {
			axLib::common->Printf("client %2d: %s, ping = %d, rate = %d\n", i,
				Net_PlayerName(session->spawnData.userInfo[i], "Player"), clients[i].ping,
				clients[i].channel.GetMaxOutgoingRate());
		}
	}
}

// Looked up at each call, so a changed si_pure counts from the next request on.
bool axAsyncServer::IsPure() const {
	return session->spawnData.serverInfo.GetInt("si_pure") != 0;
}
