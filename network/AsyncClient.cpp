// The client object: its clocks, its port, its frame and the dispatch of
// what arrives from the server.
#include "network/AsyncClient.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/session/Session.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "network/AsyncNetwork.h"
#include "network/ClosedPort.h"
#include "network/FrameWait.h"
#include "network/NetworkText.h"
#include "platform/NetPort.h"

namespace {
// The most datagrams one frame takes once a game frame is due.
constexpr int MAX_DATAGRAMS_PER_FRAME = 256;
}

axAsyncClient::axAsyncClient()
	: active(false), realTime(0), clientTime(0), clientPort(&axClosedPort::Instance()), clientId(0),
	  clientDataChecksum(0), clientNum(0), clientState(CS_DISCONNECTED), clientPrediction(0), clientPredictTime(0),
	  serverAddress(), serverId(0), serverChallenge(0), serverMessageSequence(0), lastRconAddress(),
	  lastRconTime(0), infoQueryAddress(), infoQueryTime(0), lastConnectTime(0),
	  lastEmptyTime(0), lastPacketTime(0), snapshotSequence(0), snapshotGameFrame(0), snapshotGameTime(0),
	  gameInitId(-1), gameFrame(0), gameTime(0), gameTimeResidual(0), guiNetMenu(nullptr), predictedFrames(0),
	  downloadRequestId(-1), downloadChecksums(), downloadCount(-1), downloadedSize(0), downloadTotalSize(0),
	  updateState(UPDATE_NONE), updateSentTime(0), updateDirectDownload(false), updateMime(0),
	  showUpdateMessage(false) {
	downloadList.SetGranularity(16);
	// Free until a download takes it.
	backgroundDownload.completed.store(true, std::memory_order_release);
	Clear();
}

void axAsyncClient::SetPort(axNetPort *port) {
	clientPort = port ? port : &axClosedPort::Instance();
}

void axAsyncClient::Clear() {
	active = false;
	realTime = 0;
	clientTime = 0;
	clientId = 0;
	clientDataChecksum = 0;
	clientNum = 0;
	clientState = CS_DISCONNECTED;
	clientPrediction = 0;
	clientPredictTime = 0;
	serverId = 0;
	serverChallenge = 0;
	serverMessageSequence = 0;
	lastRconTime = 0;
	lastConnectTime = -9999;
	lastEmptyTime = -9999;
	lastPacketTime = -9999;
	snapshotSequence = 0;
	snapshotGameFrame = 0;
	snapshotGameTime = 0;
	gameInitId = -1;
	gameFrame = 0;
	gameTime = 0;
	gameTimeResidual = 0;
	std::memset(static_cast<void *>(userCmds), 0, sizeof(userCmds));
	predictedFrames = 0;
	downloadRequestId = -1;
	downloadCount = -1;
	showUpdateMessage = false;
}

void axAsyncClient::Shutdown() {
	guiNetMenu = nullptr;
	// The update's texts and the last download's address go with their
	// storage; a download runs to its end before the frame goes on, so none
	// is under way here.
	for (axStr *text : {&updateMessage, &updateURL, &updateFile, &updateFallback, &backgroundDownload.url}) {
		text->Empty();
		text->FreeData();
	}
	downloadList.Clear();
	// Before the GUI manager that owns its list object goes.
	serverList.Shutdown();
}

bool axAsyncClient::InitPort() {
	if (!clientPort->GetPort() && !clientPort->InitForPort(-1)) {
		axLib::common->Printf("Couldn't open client network port.\n");
		return false;
	}
	guiNetMenu = uiManager->FindGui("guis/netmenu.gui", true, false, true);
	return true;
}

bool axAsyncClient::IsPortInitialized() const {
	return clientPort->GetPort() != 0;
}

void axAsyncClient::ClosePort() {
	clientPort->Close();
}

void axAsyncClient::DiscardPendingPackets() {
	unsigned char buffer[MAX_MESSAGE_SIZE];
	netadr_t from;
	int size;
	while (clientPort->GetPacket(from, buffer, size, sizeof(buffer))) {
	}
}

int axAsyncClient::UpdateTime(int clamp) {
	return Net_AdvanceClock(realTime, clientTime, clamp);
}

// In game a frame gathers at most the time the client may predict: the
// server's clock does not wait for a frame drawn slowly, and a frame of
// 300 ms counted as 100 would leave the client's game clock behind the
// server's for good. A longer stall is the re-synchronisation's to take up.
int axAsyncClient::FrameTimeClamp() const {
	const int maxPrediction = axAsyncNetwork::clientMaxPrediction.GetInteger();
	return clientState == CS_INGAME && maxPrediction > 100 ? maxPrediction : 100;
}

void axAsyncClient::RunFrame() {
	int elapsed = UpdateTime(FrameTimeClamp());
	if (!clientPort->GetPort()) {
		return;
	}
	RunDownloads();
	gameTimeResidual += elapsed;

	unsigned char buffer[MAX_MESSAGE_SIZE];
	// After each datagram the wait starts again with what remains of it, a
	// poll once a game frame is due: a late frame still takes every
	// datagram waiting, or a client slower than the server's sending would
	// fall further behind each frame. A flood is cut off after so many,
	// that the frame still ends.
	bool got = false;
	int taken = 0;
	do {
		netadr_t from;
		int size;
		got = Net_GetPacketBeforeFrame(*clientPort, from, buffer, size, sizeof(buffer),
			15 - (gameTimeResidual + clientPredictTime));
		if (got) {
			axBitMsg msg;
			msg.Init(buffer, sizeof(buffer));
			msg.SetSize(size);
			msg.BeginReading();
			ProcessMessage(from, msg);
		}
		elapsed = UpdateTime(FrameTimeClamp());
		gameTimeResidual += elapsed;
	} while ((got && ++taken < MAX_DATAGRAMS_PER_FRAME) || gameTimeResidual + clientPredictTime < GAME_TIC_MSEC);

	serverList.RunFrame();

	switch (clientState) {
	case CS_DISCONNECTED:
		axAsyncNetwork::BuildUsercmd();
		gameTimeResidual = GAME_TIC_MSEC - 1;
		clientPredictTime = 0;
		break;
	case CS_PURERESTART:
		clientState = CS_DISCONNECTED;
		Connect(serverAddress);
		gameTimeResidual = GAME_TIC_MSEC - 1;
		clientPredictTime = 0;
		break;
	case CS_CHALLENGING:
	case CS_CONNECTING:
		axAsyncNetwork::BuildUsercmd();
		SendConnectionRequest();
		gameTimeResidual = GAME_TIC_MSEC - 1;
		clientPredictTime = 0;
		break;
	case CS_CONNECTED:
		if (CheckServerTimeout()) {
			return;
		}
		axAsyncNetwork::BuildUsercmd();
		SendEmptyToServer();
		gameTimeResidual = 0;
		break;
	case CS_INGAME:
		if (CheckServerTimeout()) {
			return;
		}
		RunInGameFrame();
		break;
	}
}

void axAsyncClient::ProcessMessage(const netadr_t from, axBitMsg &msg) {
	const int id = msg.ReadShort();
	if (id == CONNECTIONLESS_MARKER) {
		ConnectionlessMessage(from, msg);
		return;
	}
	if (clientState < CS_CONNECTED) {
		return;
	}
	if (msg.GetRemainingReadBits() < 32) {
		axLib::common->DevPrintf("%s: tiny packet\n", Sys_NetAdrToString(from));
		return;
	}
	if (!Sys_CompareNetAdrBase(from, channel.GetRemoteAddress()) || id != serverId) {
		axLib::common->DevPrintf("%s: sequenced server packet without connection\n", Sys_NetAdrToString(from));
		return;
	}
	if (!channel.Process(from, clientTime, msg, serverMessageSequence)) {
		return;
	}
	lastPacketTime = clientTime;
	ProcessReliableServerMessages();
	// A reliable message may have ended the connection.
	if (clientState < CS_CONNECTED) {
		return;
	}
	ProcessUnreliableServerMessage(msg);
}

// The server's own port only: any other port of its machine may be anyone's.
bool axAsyncClient::FromServer(const netadr_t from) const {
	return Sys_CompareNetAdr(from, serverAddress) || FromRemoteConsole(from);
}

void axAsyncClient::ConnectionlessMessage(const netadr_t from, const axBitMsg &msg) {
	char text[MAX_CONNECTIONLESS_STRING];
	msg.ReadString(text, sizeof(text));
	if (!axStr::CompareNoCase(text, "infoResponse")) {
		ProcessInfoResponseMessage(from, msg);
		return;
	}
	if (!axStr::CompareNoCase(text, "servers")) {
		ProcessServersListMessage(from, msg);
		return;
	}
	if (!axStr::CompareNoCase(text, "newVersion") && FromMaster(from)) {
		if (updateState == UPDATE_SENT) {
			ProcessVersionMessage(msg);
		} else {
			axLib::common->Printf("ProcessVersionMessage: version reply, != UPDATE_SENT\n");
		}
		return;
	}
	if (!FromServer(from)) {
		axLib::common->DevPrintf("got message '%s' from bad source: %s\n", text, Sys_NetAdrToString(from));
		return;
	}
	if (!axStr::CompareNoCase(text, "challengeResponse")) {
		ProcessChallengeResponseMessage(from, msg);
	} else if (!axStr::CompareNoCase(text, "connectResponse")) {
		ProcessConnectResponseMessage(from, msg);
	} else if (!axStr::CompareNoCase(text, "disconnect")) {
		ProcessDisconnectMessage(from, msg);
	} else if (!axStr::CompareNoCase(text, "print")) {
		ProcessPrintMessage(from, msg);
	} else if (!axStr::CompareNoCase(text, "pureServer")) {
		ProcessPureServerMessage(from, msg);
	} else if (!axStr::CompareNoCase(text, "downloadInfo")) {
		ProcessDownloadInfoMessage(from, msg);
	} else {
		axLib::common->DevPrintf("ignored message from %s: %s\n", Sys_NetAdrToString(from), text);
	}
}

void axAsyncClient::SendConnectionless(const netadr_t to, const axBitMsg &msg) {
	clientPort->SendPacket(to, msg.GetData(), msg.GetSize());
}

bool axAsyncClient::CheckServerTimeout() {
	if (lastPacketTime > 0 && clientTime > lastPacketTime + axAsyncNetwork::clientServerTimeout.GetInteger() * 1000) {
		session->StopMessageBox();
		session->MessageBox(MSG_OK, Net_Translate("#str_04328"), Net_Translate("#str_04329"), true);
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
		return true;
	}
	return false;
}

void axAsyncClient::PacifierUpdate() {
	if (!active) {
		return;
	}
	realTime = Net_Milliseconds();
	SendEmptyToServer(false, true);
}

const char *axAsyncClient::HandleGuiCommand(const char *cmd) {
	if (!axStr::Compare(cmd, "abort") || !axStr::Compare(cmd, "pure_abort")) {
		axLib::common->DevPrintf("connection aborted\n");
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
		return "";
	}
	axLib::common->DevWarning("axAsyncClient::HandleGuiCommand: unknown cmd %s", cmd);
	return nullptr;
}

void axAsyncClient::ShowNetMenuStatus(const char *text) {
	if (guiNetMenu) {
		guiNetMenu->SetStateString("status", text);
	}
}

int axAsyncClient::GetPrediction() const {
	return clientState < CS_CONNECTED ? -1 : clientPrediction;
}

int axAsyncClient::GetTimeSinceLastPacket() const {
	return clientState < CS_CONNECTED ? -1 : clientTime - lastPacketTime;
}

int axAsyncClient::GetOutgoingRate() const {
	return clientState < CS_CONNECTED ? -1 : channel.GetOutgoingRate();
}

int axAsyncClient::GetIncomingRate() const {
	return clientState < CS_CONNECTED ? -1 : channel.GetIncomingRate();
}

float axAsyncClient::GetOutgoingCompression() const {
	return clientState < CS_CONNECTED ? 0.0f : channel.GetOutgoingCompression();
}

float axAsyncClient::GetIncomingCompression() const {
	return clientState < CS_CONNECTED ? 0.0f : channel.GetIncomingCompression();
}

float axAsyncClient::GetIncomingPacketLoss() const {
	return clientState < CS_CONNECTED ? 0.0f : channel.GetIncomingPacketLoss();
}
