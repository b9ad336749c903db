// What the network tests share: the systems started, a stand-in game and ports in memory.
#ifndef VORN3_TESTS_NETWORK_NETWORKTEST_H
#define VORN3_TESTS_NETWORK_NETWORKTEST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Console.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/Game.h"
#include "network/AsyncNetwork.h"
#include "network/LimitedLines.h"
#include "tests/support/DeclaredVariables.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/NetworkStandIns.h"
#include "tests/support/ScriptedPeer.h"
#include "tests/support/MsgBuffer.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingRenderSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/RecordingSys.h"
#include "tests/support/ScopedInstall.h"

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
		// The session's disconnect.
		cmdSystem->AddCommand("disconnect", [](const axCmdArgs &) {
			axAsyncNetwork::client.DisconnectFromServer();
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
			{"si_gameType", "braskDM"}, {"net_serverMaxClientRate", "16000"}};
		for (const auto &setting : defaults) {
			cvarSystem->SetCVarString(setting[0], setting[1]);
		}
		files.AddFile("maps/slice.map", "Version 2\n");
		session = &sessionStandIn;
		game = &gameStandIn;
		net.wait = [](int msec) { TestSys().milliseconds += static_cast<uint32_t>(msec); };
		axAsyncNetwork::SetPorts(&clientPort, &serverPort);
		Net_ClearLimitedLines();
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
	// No console is open, and every command the client or server builds is empty.
	axQuietUsercmdGen usercmdStandIn;
	axScopedInstall<axConsole> consoleInstall{console, nullptr};
	axScopedInstall<axUsercmdGen> usercmdInstall{usercmdGen, &usercmdStandIn};
	// No window: a server spawned here has none to close.
	axRecordingRenderSystem rendererStandIn;
	axScopedInstall<axRenderSystem> rendererInstall{renderSystem, &rendererStandIn};
};

// A client connecting to a server written by hand on the server's port;
// each server datagram is taken by a client frame, with the prints of
// that frame alone in the recording.
class axConnectingClientTest : public axNetworkTest {
protected:
	void SetUp() override {
		axNetworkTest::SetUp();
		serverPort.InitForPort(PORT_SERVER);
		axAsyncNetwork::client.Connect(axMemoryNet::Address(PORT_SERVER));
		Frame();
	}
	// A client frame the given milliseconds after the last.
	void Frame(int msec = 1100) {
		TestSys().milliseconds += static_cast<uint32_t>(msec);
		axAsyncNetwork::client.RunFrame();
		cmdSystem->ExecuteCommandBuffer();
	}
	void ServerSays(const axBitMsg &msg, int msec = 1100) {
		serverPort.SendPacket(clientPort.GetAdr(), msg.GetData(), msg.GetSize());
		common->Clear();
		Frame(msec);
	}
	void ChallengeResponse(const char *gameBase, const char *gameDir) {
		axMsgBuffer<256> msg;
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("challengeResponse");
		msg.WriteLong(5);
		msg.WriteShort(9);
		msg.WriteString(gameBase);
		msg.WriteString(gameDir);
		ServerSays(msg);
	}
	// The answer of a server running this game's directories.
	void SameGame() {
		const std::string base = cvarSystem->GetCVarString("fs_game_base");
		const std::string dir = cvarSystem->GetCVarString("fs_game");
		ChallengeResponse(base.c_str(), dir.c_str());
	}
};

#endif
