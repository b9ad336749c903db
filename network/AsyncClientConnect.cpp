// The client's side of the handshake: the challenge and connect requests,
// the server's answers, the empty message that keeps the connection alive,
// and the disconnection in both directions.
#include <climits>
#include <cstdlib>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "framework/services/Game.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Dict.h"
#include "lib/core/Lib.h"
#include "lib/core/SafePath.h"
#include "lib/core/Str.h"
#include "lib/text/LangDict.h"
#include "network/AsyncClient.h"
#include "network/AsyncNetwork.h"
#include "network/NetworkText.h"
#include "platform/NetPort.h"

namespace {

// A game directory a server names is a folder of the game tree: no path.
bool PlainFolderName(const char *name) {
	// Both separators are refused on top of the path test, so "base/sub" and "base\sub" fail
	// although each could pass as a relative path.
	return IsSafeRelativePath(name) && !std::strchr(name, '/') && !std::strchr(name, '\\');
}

}

// The key test comes before the translation, which overwrites the buffer and with it the "#str_"
// prefix. When Net_Translate hands back the same pointer there is nothing to copy, and the copy
// would have the buffer as both source and target.
bool axAsyncClient::ReadServerText(const axBitMsg &msg, char *buffer, int size) {
	msg.ReadString(buffer, size);
	const bool key = axStr::CompareN(buffer, "#str_", 5) == 0;
	const char *translated = Net_Translate(buffer);
	if (translated != buffer) {
		axStr::Copynz(buffer, translated, size);
	}
	return key;
}

// Prepares the attempt and sends nothing itself: CS_CHALLENGING is what makes
// SendConnectionRequest write the challenge. A dedicated server, or a port that can't be opened,
// ends the attempt before any connection field is touched.
void axAsyncClient::Connect(const netadr_t address) {
	session->Stop();
	if (!InitPort()) {
		return;
	}
	if (cvarSystem->GetCVarInteger("net_serverDedicated")) {
		axLib::common->Printf("Can't connect to a server as dedicated\n");
		return;
	}
	DiscardPendingPackets();
	serverAddress = address;
	Clear();
	// Set after Clear, so that nothing it resets can undo these fields. The id goes out in both
	// requests and later initialises the channel; the connect request carries it as a short, so it
	// has to fit 16 bits to arrive whole.
	clientId = Net_DrawChannelId();
	clientDataChecksum = static_cast<int32_t>(declManager->GetChecksum());
	active = true;
	clientState = CS_CHALLENGING;

	guiNetMenu = uiManager->FindGui("guis/netmenu.gui", true, false, true);
	axStr status;
	axStr::Format(status, Net_Translate("#str_06749"), Sys_NetAdrToString(address));
	ShowNetMenuStatus(status.Text());
	session->SetGUI(guiNetMenu, HandleGuiCommand);
}

void axAsyncClient::ConnectByName(const char *name) {
	netadr_t address;
	// A number picks an entry of the server list, counted from 0: "2" is the third. It is held in
	// 64 bits for the range test, as 4294967297 cut to 32 bits would become 1 and pick the second
	// server.
	if (axStr::IsNumeric(name)) {
		const long long number = std::strtoll(name, nullptr, 10);
		if (number < 0 || number >= serverList.Num()) {
			// A number past any int is told as it was typed.
			axStr text;
			if (number < INT_MIN || number > INT_MAX) {
				axStr::Format(text, Net_Translate("#str_06734"), name);
			} else {
				axStr::Format(text, Net_Translate("#str_06733"), static_cast<int>(number));
			}
			session->MessageBox(MSG_OK, text.Text(), Net_Translate("#str_06735"), true);
			return;
		}
		address = serverList[number].address;
	} else if (!Sys_StringToNetAdr(name, &address, true)) {
		axStr text;
		axStr::Format(text, Net_Translate("#str_06734"), name);
		session->MessageBox(MSG_OK, text.Text(), Net_Translate("#str_06735"), true);
		return;
	}
	// Port 0 counts as not given and becomes the default server port.
	if (!address.port) {
		address.port = PORT_SERVER;
	}
	axLib::common->Printf("\"%s\" resolved to %s\n", name, Sys_NetAdrToString(address));
	Connect(address);
}

// The address is passed by value, so Connect can assign serverAddress from it. After a challenge
// response this is the address that answered.
void axAsyncClient::Reconnect() {
	Connect(serverAddress);
}

// Meant to be called again and again: it repeats the request of the current state until an answer
// changes that state. In other states it returns without sending or stamping the time.
void axAsyncClient::SendConnectionRequest() {
	if (clientTime - lastConnectTime < CONNECT_RESEND_MSEC) {
		return;
	}
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteShort(CONNECTIONLESS_MARKER);
	if (clientState == CS_CHALLENGING) {
		axLib::common->Printf("sending challenge to %s\n", Sys_NetAdrToString(serverAddress));
		msg.WriteString("challenge");
		msg.WriteLong(clientId);
	} else if (clientState == CS_CONNECTING) {
		axLib::common->Printf("sending connect to %s with challenge 0x%x\n", Sys_NetAdrToString(serverAddress),
			static_cast<unsigned>(serverChallenge));
		msg.WriteString("connect");
		msg.WriteLong(NETWORK_PROTOCOL_VERSION);
		msg.WriteLong(clientDataChecksum);
		// Returns the number from the challenge response, which ProcessChallengeResponseMessage
		// stored before it set CS_CONNECTING.
		msg.WriteLong(serverChallenge);
		msg.WriteShort(clientId);
		msg.WriteLong(axAsyncNetwork::clientMaxRate.GetInteger());
		msg.WriteString(cvarSystem->GetCVarString("com_guid"));
		msg.WriteString(cvarSystem->GetCVarString("password"), -1, false);
		msg.WriteShort(0);
	} else {
		return;
	}
	SendConnectionless(serverAddress, msg);
	// Besides pacing the resends, this stamp is the start from which ProcessConnectResponseMessage
	// measures the first prediction.
	lastConnectTime = clientTime;
}

// Ends in one of three ways: matching game directories go on to the connect request, unusable ones
// disconnect, and other ones restart the engine with the server's directories and then reconnect.
void axAsyncClient::ProcessChallengeResponseMessage(const netadr_t from, const axBitMsg &msg) {
	if (clientState != CS_CHALLENGING) {
		axLib::common->Printf("Unwanted challenge response received.\n");
		return;
	}
	const int challenge = msg.ReadLong();
	const int id = msg.ReadShort();
	char gameBase[1024];
	char gameDir[1024];
	msg.ReadString(gameBase, sizeof(gameBase));
	msg.ReadString(gameDir, sizeof(gameDir));
	const char *ourBase = cvarSystem->GetCVarString("fs_game_base");
	const char *ourGame = cvarSystem->GetCVarString("fs_game");
	// The comparisons give 0 for equal names, so both directories must match, whatever their case.
	if (!axStr::CompareNoCase(gameBase, ourBase) && !axStr::CompareNoCase(gameDir, ourGame)) {
		serverChallenge = challenge;
		serverId = id;
		axLib::common->Printf("received challenge response 0x%x from %s\n", static_cast<unsigned>(challenge),
			Sys_NetAdrToString(from));
		clientState = CS_CONNECTING;
		// Backdated so that the connect request needn't wait out the resend interval: at
		// clientTime 0 the difference is already 9999, well over 1000.
		lastConnectTime = -9999;
		// From here on the address that answered is the server: the connect request goes to it and
		// the connect response is checked against it.
		serverAddress = from;
		return;
	}
	// Reached only when the directories differ. It precedes the restart, which would otherwise
	// switch to an expansion that isn't installed.
	if (!axLib::fileSystem->HasExpansion() &&
		(!axStr::CompareNoCase(gameBase, "gorb") || !axStr::CompareNoCase(gameDir, "gorb"))) {
		axLib::common->Printf("The server is running Vorn3: Hollow Crown expansion pack. HoC is not installed on "
							  "this client. Aborting the connection..\n");
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "disconnect\n");
		return;
	}
	// A directory name from the network goes no further than a folder of the game tree.
	if (!PlainFolderName(gameBase) || !PlainFolderName(gameDir)) {
		axLib::common->Printf("The server is running an unusable game directory (%s-%s).\n", gameBase, gameDir);
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "disconnect\n");
		return;
	}
	axLib::common->Printf("The server is running a different mod (%s-%s). Restarting..\n", gameBase, gameDir);
	cvarSystem->SetCVarString("fs_game_base", gameBase);
	cvarSystem->SetCVarString("fs_game", gameDir);
	// Both variables must be set before the reload, which runs at once. The reconnect is appended,
	// so that it runs after the reload and compares the new directories.
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reloadEngine");
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "reconnect\n");
}

// Everything the server names is checked before the channel, slot or state changes, so a refused
// response leaves the handshake as it was for the disconnect command to end.
void axAsyncClient::ProcessConnectResponseMessage(const netadr_t from, const axBitMsg &msg) {
	if (clientState >= CS_CONNECTED) {
		axLib::common->Printf("Duplicate connect received.\n");
		return;
	}
	if (clientState != CS_CONNECTING) {
		axLib::common->Printf("Connect response packet while not connecting.\n");
		return;
	}
	if (!Sys_CompareNetAdrBase(from, serverAddress)) {
		axLib::common->Printf("Connect response from a different server.\n");
		axLib::common->Printf("%s should have been %s\n", Sys_NetAdrToString(from),
			axStr::FormatRotating("%s", Sys_NetAdrToString(serverAddress)));
		return;
	}
	const int slot = msg.ReadLong();
	// The slot indexes the 32 columns of user commands and user infos.
	if (slot < 0 || slot >= MAX_ASYNC_CLIENTS) {
		axLib::common->Printf("%s: bad client number %d in the connect response\n", Sys_NetAdrToString(from), slot);
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
		return;
	}
	const int gameInit = msg.ReadLong();
	const int frame = msg.ReadLong();
	const int time = msg.ReadLong();
	axDict serverInfo;
	// The null base means that the dictionary is complete and not a difference to an earlier one.
	msg.ReadDeltaDict(serverInfo, nullptr);
	if (!MapInGame(from, serverInfo)) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
		return;
	}
	axLib::common->Printf("received connect response from %s\n", Sys_NetAdrToString(from));
	channel.Init(from, clientId);
	clientNum = slot;
	clientState = CS_CONNECTED;
	lastPacketTime = -9999;
	// Must come before the map change below, as it puts the new server info into the session's
	// spawn data.
	InitGameState(gameInit, frame, time, serverInfo);

	session->SetGUI(nullptr, nullptr);
	session->ExecuteMapChange(false);

	// The first guess at the prediction is the time since the last connect request, kept within 0
	// and the maximum: sent at 5000 and answered at 5080, it is 80. Snapshots adjust it later.
	int prediction = clientTime - lastConnectTime;
	const int maxPrediction = axAsyncNetwork::clientMaxPrediction.GetInteger();
	prediction = prediction < 0 ? 0 : (prediction > maxPrediction ? maxPrediction : prediction);
	clientPrediction = clientPredictTime = prediction;
}

// Shared by the connect response and the game init message; both disconnect on false before they
// take over any game state.
bool axAsyncClient::MapInGame(const netadr_t from, const axDict &serverInfo) {
	const char *map = serverInfo.GetString("si_map");
	if (IsSafeRelativePath(map)) {
		return true;
	}
	axLib::common->Printf("%s: the server's map '%s' is not a path inside the game: not loaded\n",
		Sys_NetAdrToString(from), map);
	return false;
}

// Snapshot and client start on the same frame and time, so no frame is waiting to be predicted.
// The user infos start empty and are filled again by later client info messages.
void axAsyncClient::InitGameState(int gameInit, int frame, int time, const axDict &serverInfo) {
	gameInitId = gameInit;
	snapshotGameFrame = gameFrame = frame;
	snapshotGameTime = gameTime = time;
	gameTimeResidual = 0;
	// The whole ring is cleared because prediction repeats the previous frame's commands, and
	// those of an earlier game must not be repeated into this one.
	std::memset(static_cast<void *>(userCmds), 0, sizeof(userCmds));
	for (int i = 0; i < MAX_ASYNC_CLIENTS; i++) {
		session->spawnData.userInfo[i].Clear();
	}
	session->spawnData.serverInfo = serverInfo;
}

// A denial carries a reply number between the opcode and the text, so the two forms are read
// separately. Replies other than 1 and 3 are only printed and shown.
void axAsyncClient::ProcessPrintMessage(const netadr_t, const axBitMsg &msg) {
	const int opcode = msg.ReadLong();
	char text[1024];
	if (opcode == PRINT_GAMEDENY) {
		const int reply = msg.ReadLong();
		ReadServerText(msg, text, sizeof(text));
		axLib::common->Printf("%s\n", text);
		ShowNetMenuStatus(text);
		// The state stays as it is after a password is entered: SendConnectionRequest reads the
		// variable each time, so its next resend carries the answer. A cancelled prompt
		// disconnects.
		if (reply == 1) {
			const char *answer = session->MessageBox(MSG_PROMPT, Net_Translate("#str_04321"), text, true, "passprompt_ok");
			// Drops what arrived while the prompt was open; another denial among it would bring
			// the prompt up again.
			DiscardPendingPackets();
			ShowNetMenuStatus(Net_Translate("#str_04322"));
			if (answer) {
				cvarSystem->SetCVarString("password", "");
				cvarSystem->SetCVarString("password", answer);
			} else {
				cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
			}
		} else if (reply == 3) {
			session->MessageBox(MSG_OK, text, Net_Translate("#str_04323"), true);
			DiscardPendingPackets();
			cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
		}
		return;
	}
	const bool ofTheLanguage = ReadServerText(msg, text, sizeof(text));
	// Remote console output comes in pieces with its own line ends; a text of
	// the language (the answer to a command that printed nothing) has none.
	axLib::common->Printf(opcode == PRINT_RCON && !ofTheLanguage ? "%s" : "%s\n", text);
	ShowNetMenuStatus(text);
	// Before CS_CONNECTING no challenge has been taken from a server, so there is none to be
	// wrong. Otherwise the handshake starts over to get a new one.
	if (opcode == PRINT_BADCHALLENGE && clientState >= CS_CONNECTING) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reconnect");
	}
}

// Starts the empty, user command and ping reply messages. It reports the last server message and
// snapshot this client has, and the field order is part of the protocol.
void axAsyncClient::WriteHeader(axBitMsg &msg, int gameInit, int id) const {
	msg.WriteLong(serverMessageSequence);
	msg.WriteLong(gameInit);
	msg.WriteLong(snapshotSequence);
	msg.WriteByte(id);
}

// A message too large for one packet leaves in fragments; all are sent here, so none is pending
// when the next message starts.
void axAsyncClient::SendChannelMessage(const axBitMsg &msg) {
	channel.SendMessage(*clientPort, clientTime, msg);
	while (channel.UnsentFragmentsLeft()) {
		channel.SendNextFragment(*clientPort, clientTime);
	}
}

// Only queues: the message travels with the channel's next send. A full queue is an error, since
// dropping a reliable message would break the sequence.
void axAsyncClient::QueueReliable(const axBitMsg &msg) {
	if (!channel.SendReliableMessage(msg)) {
		axLib::common->Error("client->server reliable messages overflow\n");
	}
}

// Forcing skips the interval. During a map load AX_MAP_LOAD stands in the header in place of the
// game's id.
void axAsyncClient::SendEmptyToServer(bool force, bool mapLoad) {
	// Handles a clock that was set back. With a last time of 9000 and a clock of 200, the interval
	// test below would hold the message for 9300 ms; now an unforced one waits 500.
	if (lastEmptyTime > realTime) {
		lastEmptyTime = realTime;
		if (!force) {
			return;
		}
	}
	if (!force && realTime - lastEmptyTime < EMPTY_RESEND_MSEC) {
		return;
	}
	const int gameInit = mapLoad ? AX_MAP_LOAD : gameInitId;
	if (axAsyncNetwork::verbose.GetInteger()) {
		axLib::common->Printf("sending empty to server, gameInitId = %d\n", gameInit);
	}
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	WriteHeader(msg, gameInit, CLIENT_UNRELIABLE_EMPTY);
	SendChannelMessage(msg);
	lastEmptyTime = realTime;
}

void axAsyncClient::DisconnectFromServer() {
	if (clientState >= CS_CONNECTED) {
		axLib::fileSystem->ClearPureChecksums();
		unsigned char buffer[MAX_MESSAGE_SIZE];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.WriteByte(CLIENT_RELIABLE_DISCONNECT);
		msg.WriteString("disconnect");
		QueueReliable(msg);
		// Each forced empty message gives the queued disconnect another chance to arrive. The
		// channel is shut down right after, so no later frame could resend it.
		for (int i = 0; i < 3; i++) {
			SendEmptyToServer(true);
		}
	}
	// A pure restart keeps its state and channel, and only the active flag falls. That state is
	// below CS_CONNECTED, so nothing was sent to the server above either.
	if (clientState != CS_PURERESTART) {
		channel.Shutdown();
		clientState = CS_DISCONNECTED;
	}
	active = false;
}

void axAsyncClient::ProcessDisconnectMessage(const netadr_t from, const axBitMsg &) {
	if (clientState == CS_DISCONNECTED) {
		axLib::common->Printf("Disconnect packet while not connected.\n");
		return;
	}
	if (!Sys_CompareNetAdrBase(from, serverAddress)) {
		axLib::common->Printf("Disconnect packet from unknown server.\n");
		return;
	}
	// The session is stopped before the box appears, so the game isn't running on behind it; the
	// menu follows once the box is done.
	session->Stop();
	session->MessageBox(MSG_OK, Net_Translate("#str_04320"), nullptr, true);
	session->StartMenu(false);
}
