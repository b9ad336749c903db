// Entities beside the plain work they stand for: spawning and removing
// from spawn arguments beside bare allocation, a bind team moved by its
// master beside the same moves one entity at a time, and a signal waking
// sixteen script threads beside sixteen direct calls.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchLevel.h"
#include "bench/BenchRatios.h"
#include "game/GameWorld.h"
#include "game/entities/entity/AnimatedEntity.h"
#include "game/physics/Physics_Parametric.h"
#include "game/script/Script_Thread.h"

namespace {

const int SPAWNED = 1000;

std::vector<axDict> BoxArgs() {
	std::vector<axDict> args(SPAWNED);
	for (int i = 0; i < SPAWNED; i++) {
		args[i].Set("classname", "func_static");
		args[i].Set("name", ("box_" + std::to_string(i)).c_str());
		args[i].Set("origin", axStr::FormatRotating("%d %d 64", (i % 32) * 12 - 192, (i / 32) * 12 - 192));
	}
	return args;
}

void BM_SpawnRemoveStatic(benchmark::State &state) {
	axBenchLevel level;
	const std::vector<axDict> args = BoxArgs();
	std::vector<axEntity *> spawned(SPAWNED);
	int made = 0;
	for (auto _ : state) {
		made = 0;
		for (int i = 0; i < SPAWNED; i++) {
			spawned[i] = level.Spawn(args[i]);
			made += spawned[i] != nullptr;
		}
		for (axEntity *ent : spawned) {
			delete ent;
		}
		axEvent::ServiceEvents();
	}
	axBenchRecord("BM_SpawnRemoveStatic", std::to_string(made) + " made a pass");
	state.SetItemsProcessed(state.iterations() * SPAWNED);
}
BENCHMARK(BM_SpawnRemoveStatic)->Unit(benchmark::kMillisecond);

// The alternative: the same objects made and deleted, nothing spawned.
void BM_AllocateEntities(benchmark::State &state) {
	axBenchLevel level;
	std::vector<axEntity *> made(SPAWNED);
	int count = 0;
	for (auto _ : state) {
		count = 0;
		for (int i = 0; i < SPAWNED; i++) {
			made[i] = new axAnimatedEntity;
			count += made[i] != nullptr;
		}
		for (axEntity *ent : made) {
			delete ent;
		}
	}
	axBenchRecord("BM_AllocateEntities", std::to_string(count) + " made a pass");
	state.SetItemsProcessed(state.iterations() * SPAWNED);
}
BENCHMARK(BM_AllocateEntities)->Unit(benchmark::kMillisecond);

const int TEAM = 16;

// Sixteen boxes in a row; with a team, bound to the first, which moves on
// a mover's physics.
struct benchTeam_t {
	std::vector<axEntity *> members;
	std::unique_ptr<axPhysics_Parametric> mover;
};

benchTeam_t MakeTeam(axBenchLevel &level, bool bind) {
	benchTeam_t team;
	std::vector<axDict> args = BoxArgs();
	for (int i = 0; i < TEAM; i++) {
		team.members.push_back(level.Spawn(args[i]));
	}
	if (bind) {
		axEntity *master = team.members[0];
		team.mover = std::make_unique<axPhysics_Parametric>();
		team.mover->SetSelf(master);
		team.mover->SetOrigin(master->GetPhysics()->GetOrigin());
		master->SetPhysics(team.mover.get());
		for (int i = 1; i < TEAM; i++) {
			team.members[i]->Bind(master, true);
		}
		team.mover->SetLinearExtrapolation(EXTRAP_LINEAR | EXTRAP_NO_STOP, gameLocal.time, 0,
			master->GetPhysics()->GetOrigin(), axVec3(0, 0, 1), axVec3::origin);
	}
	return team;
}

// The members a side moved from where they were spawned, for the team
// pair's check.
void RecordMembersMoved(const char *benchmark, const benchTeam_t &team) {
	const std::vector<axDict> args = BoxArgs();
	int moved = 0;
	for (int i = 0; i < TEAM; i++) {
		moved += team.members[i]->GetPhysics()->GetOrigin() != args[i].GetVector("origin") ? 1 : 0;
	}
	axBenchRecord(benchmark, std::to_string(moved) + " members moved");
}

void BM_TeamRunPhysics(benchmark::State &state) {
	axBenchLevel level;
	benchTeam_t team = MakeTeam(level, true);
	for (auto _ : state) {
		gameLocal.previousTime = gameLocal.time;
		gameLocal.time += 16;
		team.members[0]->RunPhysics();
	}
	RecordMembersMoved("BM_TeamRunPhysics", team);
	state.SetItemsProcessed(state.iterations() * TEAM);
	team.members[0]->SetPhysics(nullptr);
}
BENCHMARK(BM_TeamRunPhysics);

// The alternative: every box set to its next place on its own.
void BM_MembersMovedOneByOne(benchmark::State &state) {
	axBenchLevel level;
	benchTeam_t team = MakeTeam(level, false);
	float z = 0.0f;
	for (auto _ : state) {
		gameLocal.previousTime = gameLocal.time;
		gameLocal.time += 16;
		z += 0.016f;
		for (axEntity *ent : team.members) {
			ent->SetOrigin(ent->GetPhysics()->GetOrigin() + axVec3(0, 0, z));
		}
	}
	RecordMembersMoved("BM_MembersMovedOneByOne", team);
	state.SetItemsProcessed(state.iterations() * TEAM);
}
BENCHMARK(BM_MembersMovedOneByOne);

const int WAITING = 16;
const char *const signalScript = "float woken;\n"
								 "void opened() { woken = woken + 1; sys.onSignal(4, $door, \"opened\"); sys.pause(); }\n"
								 "void waitOpen() { sys.onSignal(4, $door, \"opened\"); sys.pause(); }\n";

// Sixteen threads waiting for the door's signal 4; each one woken waits
// again, paused, so that no event piles up.
// The door after the script, and its sixteen threads started waiting.
axEntity *SignalDoor(axBenchLevel &level, std::vector<axThread *> &threads) {
	gameLocal.program.CompileText("bench.script", signalScript, false);
	gameLocal.program.FinishCompile();
	axDict args = BoxArgs()[0];
	args.Set("name", "door");
	axEntity *door = level.Spawn(args);
	const axScriptFunction *wait = gameLocal.program.FindFunction("waitOpen");
	for (int i = 0; i < WAITING; i++) {
		threads.push_back(new axThread(wait));
		threads.back()->ExecuteNow();
	}
	return door;
}

// The threads' runs of "opened" a pass, as the script counted them, for the
// pair's check.
void RecordWakes(const char *benchmark, const benchmark::State &state) {
	const axVarDef *woken = gameLocal.program.GetDef(&type_float, "woken", &def_namespace);
	float count = 0.0f;
	if (woken) {
		std::memcpy(&count, woken->value.floatPtr, sizeof(count));
	}
	axBenchRecordNumbers(benchmark, {count / static_cast<double>(state.iterations())});
}

void BM_Signal16(benchmark::State &state) {
	axBenchLevel level;
	std::vector<axThread *> threads;
	axEntity *door = SignalDoor(level, threads);
	for (auto _ : state) {
		door->Signal(4);
	}
	RecordWakes("BM_Signal16", state);
	state.SetItemsProcessed(state.iterations() * WAITING);
}
BENCHMARK(BM_Signal16);

// The alternative: the same function called in each of the threads.
void BM_CallSixteenThreads(benchmark::State &state) {
	axBenchLevel level;
	std::vector<axThread *> threads;
	axEntity *door = SignalDoor(level, threads);
	const axScriptFunction *opened = gameLocal.program.FindFunction("opened");
	for (auto _ : state) {
		for (axThread *thread : threads) {
			thread->CallFunction(door, opened, true);
			thread->Execute();
		}
	}
	RecordWakes("BM_CallSixteenThreads", state);
	state.SetItemsProcessed(state.iterations() * WAITING);
}
BENCHMARK(BM_CallSixteenThreads);

}

std::vector<axBenchRatio> EntityRatios() {
	return {
		axRecordedPair("BM_SpawnRemoveStatic", "BM_AllocateEntities",
			"the same entities made and freed, as many a pass; ours also spawns them"),
		axRecordedPair("BM_TeamRunPhysics", "BM_MembersMovedOneByOne", "a team's members moved alike, all of them"),
		axNearPair("BM_Signal16", "BM_CallSixteenThreads",
			"sixteen script threads woken by one signal, the script's own count of runs a pass the same", 0.0),
	};
}
