#ifndef VORN3_TESTS_NETWORK_NETWORKTEST_H
#define VORN3_TESTS_NETWORK_NETWORKTEST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/DeclManager.h"
#include "game/Game.h"
#include "network/AsyncNetwork.h"
#include "tests/support/DeclaredVariables.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/MsgBuffer.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/RecordingSys.h"

// A game that admits everyone and keeps what the network told it.
class axStandInGame : public axGame {
public:
	void Init() override {}
	void Shutdown() override {}
	void SetServerInfo(const axDict &) override {}
	const axDict *SetUserInfo(int clientNum, const axDict &info, bool, bool) override {
		if (clientNum >= 0 && clientNum < 32) {
			userInfo[clientNum] = info;
		}
		return nullptr;
	}
	const axDict &GetPersistentPlayerInfo(int) override { return none; }
	void SetPersistentPlayerInfo(int, const axDict &) override {}
	void InitFromNewMap(const char *, axRenderWorld *, axSoundWorld *, bool, bool, int) override {}
	bool InitFromSaveGame(const char *, axRenderWorld *, axSoundWorld *, axFile *) override { return false; }
	void SaveGame(axFile *) override {}
	void MapShutdown() override {}
	void CacheDictionaryMedia(const axDict *) override {}
	void SpawnPlayer(int) override {}
	axGameFrameResult RunFrame(const axUsercmd *) override {
		frames++;
		return {};
	}
	bool Draw(int) override { return false; }
	int HandleESC(axUserInterface **) override { return 1; }
	const char *HandleGuiCommands(const char *) override { return nullptr; }
	void GetMapLoadingGUI(char *) override {}
	void SelectTimeGroup(int) override {}
	int GetTime(int) const override { return 0; }
	void SetLocalClient(int clientNum) override { localClient = clientNum; }
	const axDict *GetUserInfo(int clientNum) override { return &userInfo[clientNum]; }
	void ThrottleUserInfo() override {}
	int ServerAllowClient(int, const char *, const char *, const char *, char reason[1024]) override {
		reason[0] = '\0';
		return 0;
	}
	void ServerClientConnect(int clientNum, const char *) override { events.push_back("connect " + Num(clientNum)); }
	void ServerClientBegin(int clientNum) override { events.push_back("begin " + Num(clientNum)); }
	void ServerClientDisconnect(int clientNum) override { events.push_back("disconnect " + Num(clientNum)); }
	void ServerWriteInitialReliableMessages(int) override {}
	// Every slot is in view.
	void ServerWriteSnapshot(int, int, axBitMsg &, unsigned char *inView, int) override {
		for (int i = 0; i < 4; i++) {
			inView[i] = 0xff;
		}
	}
	bool ApplySnapshot(int, int) override { return false; }
	void ServerProcessReliableMessage(int clientNum, const axBitMsg &msg) override {
		events.push_back("message " + Num(clientNum) + " " + Num(msg.GetRemainingReadBits() / 8));
	}
	void ClientReadSnapshot(int, int, int, int, int, int, const axBitMsg &) override { snapshots++; }
	bool ClientApplySnapshot(int, int) override { return false; }
	void ClientProcessReliableMessage(int, const axBitMsg &) override {}
	axGameFrameResult ClientPrediction(int, const axUsercmd *, bool) override { return {}; }
	void GetBestGameType(const char *, const char *gameType, char buf[1024]) override {
		axStr::Copynz(buf, gameType, 1024);
	}
	bool DownloadRequest(const char *, const char *, const char *, char *) override { return false; }
	axUserInterface *StartMenu() override { return nullptr; }

	static std::string Num(int n) { return std::to_string(n); }

	axDict none;
	axDict userInfo[32];
	std::vector<std::string> events;
	int localClient = -2;
	int frames = 0;
	int snapshots = 0;
};

// A session that loads nothing and counts its map changes.
class axStandInSession : public axQuietSession {
public:
	void ExecuteMapChange(bool) override { mapChanges++; }
	bool IsMultiplayer() override { return true; }
	int mapChanges = 0;
};

// For the whole program: the declared variables registered, the network's
// commands and the session's copy of the server-info settings.
class axNetworkEnvironment : public axDeclaredVariablesEnvironment {
public:
	void SetUp() override {
		axDeclaredVariablesEnvironment::SetUp();
		axAsyncNetwork::Init();
		cmdSystem->AddCommand("rescanSI", [](const axCmdArgs &) {
			session->spawnData.serverInfo = *cvarSystem->MoveCVarsToDict(CVAR_SERVERINFO);
		}, CMD_FL_SYSTEM, "");
	}
};

// The command and variable systems started, a game tree with the slice's
// map, a stand-in game and session, and the server's and client's ports in
// memory, on a clock that a wait moves.
class axNetworkTest : public testing::Test {
protected:
	void SetUp() override {
		// The settings a test changes, back at their defaults.
		const char *const defaults[][2] = {{"net_serverDedicated", "0"}, {"net_serverClientTimeout", "40"},
			{"net_serverZombieTimeout", "5"}, {"net_verbose", "0"}, {"net_master1", ""},
			{"si_gameType", "braskDM"}};
		for (const auto &setting : defaults) {
			cvarSystem->SetCVarString(setting[0], setting[1]);
		}
		files.AddFile("maps/slice.map", "Version 2\n");
		session = &sessionStandIn;
		game = &gameStandIn;
		net.wait = [](int msec) { TestSys().milliseconds += static_cast<uint32_t>(msec); };
		axAsyncNetwork::SetPorts(&clientPort, &serverPort);
		common->Clear();
	}
	void TearDown() override {
		axAsyncNetwork::client.DisconnectFromServer();
		axAsyncNetwork::server.StopServer();
		axAsyncNetwork::SetPorts(nullptr, nullptr);
		session = nullptr;
		game = previousGame;
	}

	void Run(const char *text) {
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, text);
		cmdSystem->ExecuteCommandBuffer();
	}
	// A dedicated server on port 27666 running the slice.
	void SpawnDedicated() {
		cvarSystem->SetCVarInteger("net_serverDedicated", 1);
		cvarSystem->SetCVarString("si_map", "slice", CVAR_SERVERINFO);
		axAsyncNetwork::server.Spawn();
		ASSERT_TRUE(axAsyncNetwork::server.IsActive());
	}
	// Server frames for the milliseconds of the clock.
	void RunServer(int msec) {
		const uint32_t end = TestSys().milliseconds + static_cast<uint32_t>(msec);
		while (TestSys().milliseconds < end) {
			axAsyncNetwork::server.RunFrame();
		}
	}

	axCommonRecording common;
	axMemoryFileSystem files;
	axStandInSession sessionStandIn;
	axStandInGame gameStandIn;
	axGame *const previousGame = game;
	axMemoryNet net;
	axMemoryPort clientPort{net};
	axMemoryPort serverPort{net};
};

// A client written by hand: it takes a slot through the handshake, then
// sends through a channel of its own what a client sends.
class axScriptedPeer {
public:
	axScriptedPeer(axMemoryNet &net, int clientId) : port(net), clientId(clientId) { port.InitForPort(-1); }

	void Send(const axBitMsg &msg) { port.SendPacket(axMemoryNet::Address(PORT_SERVER), msg.GetData(), msg.GetSize()); }
	void Challenge() {
		axMsgBuffer<64> msg;
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("challenge");
		msg.WriteLong(clientId);
		Send(msg);
	}
	void Connect(int checksum = static_cast<int>(declManager->GetChecksum())) {
		axMsgBuffer<128> msg;
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("connect");
		msg.WriteLong(NETWORK_PROTOCOL_VERSION);
		msg.WriteLong(checksum);
		msg.WriteLong(challenge);
		msg.WriteShort(clientId);
		msg.WriteLong(0);
		msg.WriteString("");
		msg.WriteString("");
		msg.WriteShort(0);
		Send(msg);
	}
	// The connectionless answers and channel messages that arrived, by
	// their first text or identifier.
	std::vector<std::string> Receive(int time) {
		std::vector<std::string> got;
		netadr_t from;
		int size;
		unsigned char buffer[MAX_MESSAGE_SIZE];
		while (port.GetPacket(from, buffer, size, sizeof(buffer))) {
			axBitMsg msg;
			msg.Init(buffer, sizeof(buffer));
			msg.SetSize(size);
			msg.BeginReading();
			if (msg.ReadShort() == CONNECTIONLESS_MARKER) {
				char text[64];
				msg.ReadString(text, sizeof(text));
				got.push_back(text);
				if (got.back() == "challengeResponse") {
					challenge = msg.ReadLong();
				} else if (got.back() == "connectResponse") {
					slot = msg.ReadLong();
					gameInitId = msg.ReadLong();
					channel.Init(from, clientId);
				} else if (got.back() == "print") {
					msg.ReadLong();
					msg.ReadString(text, sizeof(text));
					got.back() += std::string(" ") + text;
				}
				continue;
			}
			int sequence;
			if (channel.Process(from, time, msg, sequence)) {
				msg.ReadLong();
				got.push_back("unreliable " + std::to_string(msg.ReadByte()));
				lastSequence = sequence;
			}
		}
		return got;
	}
	// An empty message under the current game instance.
	void SendEmpty(int time) {
		axMsgBuffer<64> msg;
		msg.WriteLong(lastSequence);
		msg.WriteLong(gameInitId);
		msg.WriteLong(0);
		msg.WriteByte(CLIENT_UNRELIABLE_EMPTY);
		channel.SendMessage(port, time, msg);
	}

	axMemoryPort port;
	axMsgChannel channel;
	int clientId;
	int challenge = 0;
	int slot = -1;
	int gameInitId = 0;
	int lastSequence = 0;
};

#endif
