// The dedicated server tests' fixture: the rules over stand-in players.
#ifndef VORN3_TESTS_GAME_MULTIPLAYER_MPSERVERTEST_H
#define VORN3_TESTS_GAME_MULTIPLAYER_MPSERVERTEST_H

#include <initializer_list>
#include <string>
#include <utility>
#include <functional>
#include <vector>

#include "framework/CmdSystem.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "lib/core/BitMsg.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/LangDict.h"
#include "tests/game/LevelTest.h"
#include "tests/game/entities/entity/EntityTest.h"

// A dedicated server's rules over stand-in players in a level of only its
// spawn spots: named players in client slots, the messages the server sends
// kept, and the engine commands the rules run ("kick", "rescanSI",
// "nextMap", "serverNextMap") recorded instead of run.
class axMpServerTest : public axLevelTest {
protected:
	void SetUp() override {
		axLevelTest::SetUp();
		gameLocal.isMultiplayer = true;
		gameLocal.isServer = true;
		gameLocal.isClient = false;
		gameLocal.localClientNum = -1;
		Start(MapEntity("\"classname\" \"worldspawn\"") +
			  MapEntity("\"classname\" \"info_player_start\" \"origin\" \"0 0 0\"") +
			  MapEntity("\"classname\" \"info_player_deathmatch\" \"origin\" \"0 0 0\""));
		// A dedicated server of a network game: no client of its own.
		gameLocal.isMultiplayer = true;
		gameLocal.isServer = true;
		gameLocal.isClient = false;
		gameLocal.localClientNum = -1;
		for (const char *name : {"kick", "rescanSI", "nextMap", "serverNextMap"}) {
			// In place of the game's own "serverNextMap" while the test runs.
			cmdSystem->RemoveCommand(name);
			cmdSystem->AddCommand(name, Record, CMD_FL_SYSTEM, "recorded by the test");
		}
		ran().clear();
	}
	void TearDown() override {
		for (const char *name : {"kick", "rescanSI", "nextMap", "serverNextMap"}) {
			cmdSystem->RemoveCommand(name);
		}
		// The rules keep a departed client's record until a level's load or
		// the slot's next connection, and a snapshot carries the records.
		gameLocal.mpGame.Clear();
		gameLocal.isMultiplayer = false;
		gameLocal.isServer = false;
		gameLocal.localClientNum = 0;
		gameLocal.gameType = 0;
		axLevelTest::TearDown();
	}
	void AddGameFiles() override {
		fs.AddFile("def/multiplayer.def", "entityDef player_vornmarine_mp { \"inherit\" \"player_vornmarine\" }\n"
										  "entityDef info_player_deathmatch { \"spawnclass\" \"axPlayerStart\" }\n");
	}
	static std::vector<std::string> &ran() {
		static std::vector<std::string> commands;
		return commands;
	}
	static void Record(const axCmdArgs &args) { ran().push_back(args.Args(0)); }
	// Players in the slots, named in turn.
	void Players(std::initializer_list<std::pair<int, const char *>> named) {
		for (const auto &p : named) {
			game->SpawnPlayer(p.first);
			axDict info;
			info.Set("ui_name", p.second);
			game->SetUserInfo(p.first, info, false, false);
			// A player of a network game spawns as a spectator.
			PlayerAt(p.first)->spectating = false;
		}
		// The news of their entering is not the test's.
		net.sent.clear();
	}
	axPlayer *PlayerAt(int clientNum) { return static_cast<axPlayer *>(gameLocal.entities[clientNum]); }
	// A message of a client's, as the server reads it.
	static std::vector<unsigned char> Message(int number, const std::function<void(axBitMsg &)> &write) {
		std::vector<unsigned char> bytes(GAME_MESSAGE_BYTES);
		axBitMsg msg;
		msg.Init(bytes.data(), static_cast<int>(bytes.size()));
		msg.BeginWriting();
		msg.WriteByte(number);
		write(msg);
		bytes.resize(static_cast<size_t>(msg.GetSize()));
		return bytes;
	}
	void FromClient(int clientNum, const std::vector<unsigned char> &bytes) {
		axBitMsg msg;
		msg.Init(bytes.data(), static_cast<int>(bytes.size()));
		msg.SetSize(static_cast<int>(bytes.size()));
		msg.BeginReading();
		game->ServerProcessReliableMessage(clientNum, msg);
	}
	// The messages of that number sent since the last call, with their receivers.
	std::vector<std::string> SentTo(int number) {
		std::vector<std::string> to;
		for (const auto &sent : net.sent) {
			if (!sent.bytes.empty() && sent.bytes[0] == number) {
				to.push_back(sent.to);
			}
		}
		return to;
	}
	// The strings of the messages of that number, after the number byte
	// and the bytes before the strings.
	std::vector<std::string> SentStrings(int number, int skip) {
		std::vector<std::string> texts;
		for (const auto &sent : net.sent) {
			if (sent.bytes.empty() || sent.bytes[0] != number) {
				continue;
			}
			std::string all(sent.bytes.begin() + 1 + skip, sent.bytes.end());
			texts.push_back(all.c_str());
			texts.back() += "|" + std::string(all.c_str() + texts.back().size() + 1);
		}
		return texts;
	}

	axRecordingNetworkSystem net;
};

#endif
