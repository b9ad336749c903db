// The game's snapshots over the vorn's room with vorn1 awake, players
// walking and spit in flight, in a world of one area so that every entity
// is in every snapshot: a snapshot coded against the client's confirmed
// base beside the same state written whole without bases, and beside that
// whole state through zlib (bytes and time); the server's write per client
// for 1, 4 and 32 clients beside the same writes without bases; the
// client's read of a snapshot of the same run; the multiplayer rules' frame
// for 4 and 32 players beside the game frame that holds it.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/VornBenchLevel.h"
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "game/GameLocal.h"
#include "game/ai/AI.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "lib/core/BitMsg.h"
#include "platform/Sys.h"
#include "tests/support/RecordingGui.h"

namespace {

const int SHOTS = 6;
const int SNAPSHOT_BYTES = 16384;
// The network game's marine: the least player, and what its inventory reads.
const char *const NET_DEFS = "entityDef player_vornmarine { \"spawnclass\" \"axPlayer\" }\n"
							 "entityDef player_vornmarine_mp { \"inherit\" \"player_vornmarine\" }\n"
							 "entityDef info_player_start { \"spawnclass\" \"axPlayerStart\" }\n"
							 "entityDef ammo_types { \"ammo_cells\" \"1\" }\n"
							 "entityDef ammo_names { \"ammo_cells\" \"Cells\" }\n";

class axNetBenchLevel : public axVornBenchLevel {
public:
	// As the server of the clients, or as client 0 before its first snapshot.
	explicit axNetBenchLevel(int clients, bool asClient = false)
		: axVornBenchLevel({"def/monster_vorn.def", "def/damage.def", "def/projectile.def", "def/vorn_ragdoll.def",
			  "af/vorn.af", "sound/vorn.sndshd", "script/vorn_defs.script", "script/ai_vorn.script"}),
		  clients(clients) {
		files.AddFile("def/net_bench.def", NET_DEFS);
		ReadDecls();
		declManager->RegisterDeclFolder("af", ".af", DECL_AF);
		gameLocal.gameRenderWorld = &oneArea;
		gameLocal.pvs.Init();
		gameLocalObject.ResetNetworkState();
		gameLocal.isServer = !asClient;
		gameLocal.isClient = asClient;
		gameLocal.isMultiplayer = true;
		// Every level plays the same game, whatever the levels before it drew.
		gameLocal.random.SetSeed(0);
		axDict start;
		start.Set("classname", "info_player_start");
		start.Set("origin", "-200 -150 1");
		Spawn(start);
		if (asClient) {
			return;
		}
		for (int i = 0; i < clients; i++) {
			gameLocalObject.SpawnPlayer(i);
		}
		vorn1 = static_cast<axAI *>(Vorn("axAI", "vorn1", axVec3(100, -150, 1), 1));
		vorn1->SetEnemy(static_cast<axActor *>(gameLocal.entities[0]));
		for (int i = 0; i < SHOTS; i++) {
			shots.push_back(nullptr);
		}
		Frame();
	}
	~axNetBenchLevel() {
		gameLocalObject.ShutdownNetworkState();
		gameLocal.isServer = false;
		gameLocal.isClient = false;
		gameLocal.isMultiplayer = false;
		gameLocal.gameRenderWorld = &renderWorld;
	}
	// One game frame: the players walk back and forth, every shot that
	// ended is launched again across the room.
	void Frame() {
		frame++;
		axUsercmd cmds[MAX_CLIENTS] = {};
		for (int i = 0; i < clients; i++) {
			cmds[i].forwardMove = (frame / 30 + i) % 2 ? 127 : -127;
			cmds[i].rightMove = i % 2 ? 64 : -64;
		}
		for (int i = 0; i < SHOTS; i++) {
			axProjectile *&shot = shots[static_cast<size_t>(i)];
			if (shot && gameLocal.EntityHandle(shot) == shotHandles[i] &&
				shot->GetProjectileState() == LAUNCHED) {
				continue;
			}
			axDict args;
			args.Set("classname", "projectile_vorn_spit");
			axEntity *ent = Spawn(args);
			shot = static_cast<axProjectile *>(ent);
			const axVec3 from(-180.0f, static_cast<float>(i * 60 - 150), 40.0f);
			axVec3 dir(1.0f, 0.1f * static_cast<float>(i % 3 - 1), 0.2f);
			dir.Normalize();
			shot->Create(vorn1, from, dir);
			shot->Launch(from, dir, axVec3(0, 0, 0));
			shotHandles[i] = gameLocal.EntityHandle(shot);
		}
		game->RunFrame(cmds);
	}
	// The client's snapshot of the game as it stands; confirmed at once when
	// asked, as a client that acknowledges every one leaves the server.
	int Write(int clientNum, int sequence, bool confirm, unsigned char *buffer) {
		axBitMsg msg;
		msg.Init(buffer, SNAPSHOT_BYTES);
		msg.BeginWriting();
		unsigned char inView[MAX_CLIENTS / 8];
		gameLocalObject.ServerWriteSnapshot(clientNum, sequence, msg, inView, MAX_CLIENTS);
		if (confirm) {
			gameLocalObject.ApplySnapshot(clientNum, sequence);
		}
		return msg.GetSize();
	}

	axOneAreaRenderWorld oneArea;
	int clients;
	int frame = 0;
	axAI *vorn1 = nullptr;
	std::vector<axProjectile *> shots;
	int shotHandles[SHOTS] = {};
};

// The bases each client holds once its newest snapshot is confirmed (the
// whole writes' are confirmed here, after the timing): whole entity states,
// whatever the coding, of the entities in the game, for the snapshot pairs'
// checks.
std::string ConfirmedBases(int clients, int sequence, bool confirm) {
	std::string states;
	for (int i = 0; i < clients; i++) {
		if (confirm) {
			gameLocalObject.ApplySnapshot(i, sequence);
		}
		states += "client " + std::to_string(i) + ":";
		for (int number = 0; number < MAX_GENTITIES; number++) {
			// A removed entity's base stays until its number is written again.
			const entityNetState_t *base = gameLocalObject.clientEntityStates[i][number];
			if (base && (number == ENTITYNUM_NONE || gameLocal.entities[number])) {
				states += std::to_string(number) + " " +
					axBenchDigest(base->stateBuf, static_cast<size_t>(base->state.GetSize())) + ";";
			}
		}
	}
	return axBenchDigest(states.data(), states.size());
}

enum class coding_t { AGAINST_BASE, WHOLE, WHOLE_ZLIB };

// Client 0's snapshot of each frame, the frames untimed; bytes per snapshot.
void Snapshots(benchmark::State &state, coding_t coding, const char *benchmark) {
	axNetBenchLevel level(4);
	unsigned char buffer[SNAPSHOT_BYTES];
	std::vector<unsigned char> packed(compressBound(SNAPSHOT_BYTES));
	int sequence = 0;
	int64_t bytes = 0;
	for (auto _ : state) {
		state.PauseTiming();
		level.Frame();
		if (coding != coding_t::AGAINST_BASE) {
			gameLocalObject.FreeClientNetworkState(0);
		}
		state.ResumeTiming();
		const int size = level.Write(0, ++sequence, coding == coding_t::AGAINST_BASE, buffer);
		if (sequence == 2) {
			// The second frame's: the first one coded against a base.
			state.PauseTiming();
			axBenchRecord(benchmark, ConfirmedBases(1, sequence, coding != coding_t::AGAINST_BASE));
			state.ResumeTiming();
		}
		if (coding != coding_t::WHOLE_ZLIB) {
			bytes += size;
			continue;
		}
		uLongf packedSize = static_cast<uLongf>(packed.size());
		compress2(packed.data(), &packedSize, buffer, static_cast<uLong>(size), Z_DEFAULT_COMPRESSION);
		bytes += static_cast<int64_t>(packedSize);
	}
	state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}

// Each against the one the client confirmed before it.
void BM_SnapshotAgainstBase(benchmark::State &state) {
	Snapshots(state, coding_t::AGAINST_BASE, "BM_SnapshotAgainstBase");
}
BENCHMARK(BM_SnapshotAgainstBase)->Unit(benchmark::kMicrosecond);

// The same state written whole: the client holds no base.
void BM_SnapshotWhole(benchmark::State &state) {
	Snapshots(state, coding_t::WHOLE, "BM_SnapshotWhole");
}
BENCHMARK(BM_SnapshotWhole)->Unit(benchmark::kMicrosecond);

// The whole state through zlib at its default level.
void BM_SnapshotWholeZlib(benchmark::State &state) {
	Snapshots(state, coding_t::WHOLE_ZLIB, "BM_SnapshotWholeZlib");
}
BENCHMARK(BM_SnapshotWholeZlib)->Unit(benchmark::kMicrosecond);

// Every client's snapshot of each frame; the time counted is the writes'
// alone, per client. Confirmed at once, or written whole.
void WriteEveryClient(benchmark::State &state, bool whole) {
	const int clients = static_cast<int>(state.range(0));
	axNetBenchLevel level(clients);
	unsigned char buffer[SNAPSHOT_BYTES];
	int sequence = 0;
	for (auto _ : state) {
		level.Frame();
		sequence++;
		for (int i = 0; whole && i < clients; i++) {
			gameLocalObject.FreeClientNetworkState(i);
		}
		const auto start = std::chrono::steady_clock::now();
		for (int i = 0; i < clients; i++) {
			benchmark::DoNotOptimize(level.Write(i, sequence, !whole, buffer));
		}
		const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
		state.SetIterationTime(spent.count() / clients);
	}
	axBenchRecord(std::string(whole ? "BM_ServerWriteSnapshotWhole/" : "BM_ServerWriteSnapshot/") +
			std::to_string(clients),
		ConfirmedBases(clients, sequence, whole));
}

void BM_ServerWriteSnapshot(benchmark::State &state) {
	WriteEveryClient(state, false);
}
// A game frame each: a fixed count of them, the frames being untimed.
BENCHMARK(BM_ServerWriteSnapshot)->Arg(1)->Arg(4)->Arg(32)->UseManualTime()->Iterations(1000)
	->Unit(benchmark::kMicrosecond);

// The alternative: the same writes with every client's bases dropped
// first, as for clients that never confirm.
void BM_ServerWriteSnapshotWhole(benchmark::State &state) {
	WriteEveryClient(state, true);
}
BENCHMARK(BM_ServerWriteSnapshotWhole)->Arg(1)->Arg(4)->Arg(32)->UseManualTime()->Iterations(1000)
	->Unit(benchmark::kMicrosecond);

// Client 0 reads the server's run of snapshots: the first, whole, spawns
// its entities untimed; the rest, each against the one before, are timed
// per snapshot. The level is made again as the client's between runs.
const int RUN = 32;

std::vector<std::string> ServerRun() {
	axNetBenchLevel level(4);
	std::vector<std::string> run;
	unsigned char buffer[SNAPSHOT_BYTES];
	for (int sequence = 1; sequence <= RUN; sequence++) {
		level.Frame();
		const int size = level.Write(0, sequence, true, buffer);
		run.emplace_back(reinterpret_cast<const char *>(buffer), static_cast<size_t>(size));
	}
	return run;
}

void Read(const std::string &bytes, int sequence) {
	axBitMsg msg;
	msg.Init(reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()));
	msg.SetSize(static_cast<int>(bytes.size()));
	msg.BeginReading();
	gameLocalObject.ClientReadSnapshot(0, sequence, sequence, sequence * USERCMD_MSEC, 0, 0, msg);
	gameLocalObject.ClientApplySnapshot(0, sequence);
}

void BM_ClientReadSnapshot(benchmark::State &state) {
	const std::vector<std::string> run = ServerRun();
	for (auto _ : state) {
		axNetBenchLevel level(0, true);
		Read(run[0], 1);
		const auto start = std::chrono::steady_clock::now();
		for (int sequence = 2; sequence <= RUN; sequence++) {
			Read(run[static_cast<size_t>(sequence - 1)], sequence);
		}
		const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
		state.SetIterationTime(spent.count() / (RUN - 1));
	}
}
BENCHMARK(BM_ClientReadSnapshot)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

// The rules of a deathmatch under way with every client in game: their
// frame alone beside the whole game frame that runs it.
void RulesOrGameFrame(benchmark::State &state, bool rulesOnly) {
	const int clients = static_cast<int>(state.range(0));
	axNetBenchLevel level(clients);
	gameLocal.gameType = GAMETYPE_DEATHMATCH;
	// The match is put under way at once: its start restarts the map,
	// which the benchmark's level, spawned by hand, does not have.
	axMultiplayerGame &rules = gameLocal.mpGame;
	for (int i = 0; i < clients; i++) {
		rules.JoinGame(i);
	}
	rules.matchState = axMultiplayerGame::GAMEON;
	rules.matchStartTime = gameLocal.time;
	level.Frame();
	if (rules.matchState != axMultiplayerGame::GAMEON) {
		state.SkipWithError("the match did not stay under way");
		return;
	}
	for (auto _ : state) {
		std::chrono::duration<double> spent{};
		if (rulesOnly) {
			gameLocal.time += USERCMD_MSEC;
			const auto start = std::chrono::steady_clock::now();
			rules.Run();
			spent = std::chrono::steady_clock::now() - start;
		} else {
			const auto start = std::chrono::steady_clock::now();
			level.Frame();
			spent = std::chrono::steady_clock::now() - start;
		}
		state.SetIterationTime(spent.count());
	}
	// The rules over as many frames: the match's state and time, and the
	// clients in it.
	int inGame = 0;
	for (int i = 0; i < clients; i++) {
		inGame += rules.clients[i].inGame;
	}
	const std::string n = "/" + std::to_string(clients);
	axBenchRecordNumbers((rulesOnly ? "BM_RulesFrame" : "BM_GameFrameWithRules") + n,
		{double(rules.matchState), double(gameLocal.time - rules.matchStartTime), double(inGame)});
	if (!rulesOnly) {
		axBenchRecordNumbers("BM_GameFrameWithRules" + n + ".players", {double(inGame)});
	}
	rules.Clear();
	gameLocal.gameType = GAMETYPE_SINGLE;
}

void BM_RulesFrame(benchmark::State &state) {
	RulesOrGameFrame(state, true);
}
BENCHMARK(BM_RulesFrame)->Arg(4)->Arg(32)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_GameFrameWithRules(benchmark::State &state) {
	RulesOrGameFrame(state, false);
}
BENCHMARK(BM_GameFrameWithRules)->Arg(4)->Arg(32)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

// The scoreboard filled for one viewer of a match under way, every client
// a ranked line, into a GUI that keeps its keys.
void BM_ScoreboardFill(benchmark::State &state) {
	const int clients = static_cast<int>(state.range(0));
	axNetBenchLevel level(clients);
	gameLocal.gameType = GAMETYPE_DEATHMATCH;
	axMultiplayerGame &mp = gameLocal.mpGame;
	for (int i = 0; i < clients; i++) {
		mp.JoinGame(i);
		mp.clients[i].frags = i % 7;
	}
	mp.matchState = axMultiplayerGame::GAMEON;
	axRecordingGui board;
	axPlayer *viewer = static_cast<axPlayer *>(gameLocal.entities[0]);
	for (auto _ : state) {
		const auto start = std::chrono::steady_clock::now();
		mp.RankPlayers();
		mp.FillScoreboard(&board, viewer);
		state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
	}
	if (mp.rankedCount != clients) {
		state.SkipWithError("not every client is ranked");
	}
	axBenchRecordNumbers("BM_ScoreboardFill/" + std::to_string(clients), {double(mp.rankedCount)});
	mp.matchState = axMultiplayerGame::INACTIVE;
	gameLocal.gameType = GAMETYPE_SINGLE;
}
BENCHMARK(BM_ScoreboardFill)->Arg(4)->Arg(32)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	axLib::sys = sys;
	std::vector<axBenchRatio> ratios = {
		axRecordedPair("BM_SnapshotAgainstBase", "BM_SnapshotWhole",
			"the same entities written to a snapshot, against a base or whole: the same entity states kept as the "
			"next bases"),
		axRecordedPair("BM_SnapshotWholeZlib", "BM_SnapshotWhole",
			"the same whole snapshot, compressed by zlib or not: the same entity states kept"),
	};
	for (const char *n : {"1", "4", "32"}) {
		ratios.push_back(axRecordedPair(std::string("BM_ServerWriteSnapshot/") + n,
			std::string("BM_ServerWriteSnapshotWhole/") + n,
			std::string("the server's snapshot for ") + n +
				" clients, delta or whole: the same entity states kept for every client"));
	}
	for (const char *n : {"4", "32"}) {
		ratios.push_back(axNearPair(std::string("BM_RulesFrame/") + n, std::string("BM_GameFrameWithRules/") + n,
			std::string("the rules' share of a game frame of ") + n +
				" players: the same match state and time after as many frames, every player in the match",
			0.0));
		ratios.push_back(axBenchRatio(std::string("BM_ScoreboardFill/") + n, std::string("BM_GameFrameWithRules/") + n,
			std::string("the scoreboard's share of a game frame of ") + n +
				" players, as many players in the match and ranked (a scale, not a peer)",
			axSameNumbers(std::string("BM_ScoreboardFill/") + n, std::string("BM_GameFrameWithRules/") + n + ".players",
				0.0)));
	}
	return axRunBenchmarks(argc, argv, ratios, axCVar::RegisterPending, nullptr);
}
