// Area damage and entity events beside the plain work they stand for:
// RadiusDamage over entities in range beside a loop over their bounds alone,
// and an entity event written and read back through a bit message beside a
// copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchLevel.h"
#include "bench/BenchRatios.h"
#include "game/GameLocal.h"
#include "lib/core/BitMsg.h"

namespace {

// Damage of 0 takes nothing, so every run finds the same entities; no push.
const char *const BENCH_DAMAGE =
	"entityDef damage_bench { \"damage\" \"0\" \"radius\" \"600\" \"push\" \"0\" }\n";

// Boxes of 8 on a grid of 12 about the origin, all taking damage.
void SpawnTargets(axBenchLevel &level, int count) {
	for (int i = 0; i < count; i++) {
		axDict args;
		args.Set("classname", "func_static");
		args.Set("name", ("target_" + std::to_string(i)).c_str());
		args.Set("origin", axStr::FormatRotating("%d %d 64", (i % 32) * 12 - 192, (i / 32) * 12 - 192));
		args.Set("mins", "-4 -4 -4");
		args.Set("maxs", "4 4 4");
		level.Spawn(args)->flags.takedamage = true;
	}
}

// The entities a side found within the blast, for the pairs' checks.
void RecordInBlast(const std::string &benchmark, int found) {
	axBenchRecord(benchmark, std::to_string(found) + " entities in the blast");
}

void BM_RadiusDamage(benchmark::State &state) {
	axBenchLevel level(BENCH_DAMAGE);
	SpawnTargets(level, static_cast<int>(state.range(0)));
	for (auto _ : state) {
		gameLocal.RadiusDamage(axVec3(0.0f, 0.0f, 64.0f), nullptr, nullptr, nullptr, nullptr, "damage_bench", 1.0f);
	}
	// The damageable entities the blast's gathering lists, as it lists them.
	const axVec3 extent(600.0f, 600.0f, 600.0f);
	std::vector<axEntity *> listed(MAX_GENTITIES);
	const int count = gameLocal.clip.EntitiesTouchingBounds(axBounds(axVec3(0.0f, 0.0f, 64.0f) - extent,
		axVec3(0.0f, 0.0f, 64.0f) + extent), -1, listed.data(), MAX_GENTITIES);
	int found = 0;
	for (int i = 0; i < count; i++) {
		found += listed[i]->flags.takedamage ? 1 : 0;
	}
	RecordInBlast("BM_RadiusDamage/" + std::to_string(state.range(0)), found);
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RadiusDamage)->Arg(10)->Arg(100)->Arg(1000);

// The alternative: the distance to each entity's bounds and its scale,
// without gathering, line-of-sight traces or damage.
void BM_RadiusBoundsLoop(benchmark::State &state) {
	axBenchLevel level(BENCH_DAMAGE);
	SpawnTargets(level, static_cast<int>(state.range(0)));
	std::vector<axBounds> bounds;
	for (axEntity *ent = level.FirstSpawned(); ent; ent = ent->spawnedListNode.Next()) {
		bounds.push_back(ent->GetPhysics()->GetAbsBounds());
	}
	const axVec3 origin(0.0f, 0.0f, 64.0f);
	int found = 0;
	for (auto _ : state) {
		float total = 0.0f;
		found = 0;
		for (const axBounds &b : bounds) {
			axVec3 v;
			for (int axis = 0; axis < 3; axis++) {
				v[axis] = origin[axis] < b[0][axis] ? b[0][axis] - origin[axis]
					: origin[axis] > b[1][axis] ? origin[axis] - b[1][axis] : 0.0f;
			}
			const float dist = v.Length();
			total += 1.0f - dist / 600.0f;
			found += dist < 600.0f ? 1 : 0;
		}
		benchmark::DoNotOptimize(total);
	}
	RecordInBlast("BM_RadiusBoundsLoop/" + std::to_string(state.range(0)), found);
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RadiusBoundsLoop)->Arg(10)->Arg(100)->Arg(1000);

const int EVENTS = 1000;

// A stop-sound event with its channel, written as the server sends it and
// read back as the client takes it, through the entity's handler.
void BM_EntityEventWriteRead(benchmark::State &state) {
	axBenchLevel level;
	axDict args;
	args.Set("classname", "func_static");
	args.Set("name", "speaker");
	axEntity *speaker = level.Spawn(args);
	unsigned char params[1];
	axBitMsg payload;
	payload.Init(params, sizeof(params));
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	for (auto _ : state) {
		for (int i = 0; i < EVENTS; i++) {
			payload.BeginWriting();
			payload.WriteByte(i & 7);
			gameLocal.WriteNetEvent(msg, speaker, axEntity::EVENT_STOPSOUNDSHADER, &payload);
			msg.BeginReading();
			gameLocalObject.ClientProcessReliableMessage(0, msg);
			gameLocalObject.ClientRunNetEvents();
		}
	}
	axBenchRecord("BM_EntityEventWriteRead", std::to_string(msg.GetSize()) + " bytes a message");
	// The client's read takes the game for a client's: the benchmarks after
	// this one run the server's game again.
	gameLocal.isClient = false;
	state.SetItemsProcessed(state.iterations() * EVENTS);
}
BENCHMARK(BM_EntityEventWriteRead);

// The alternative: the message's 12 bytes copied there and back.
void BM_EntityEventMemcpy(benchmark::State &state) {
	unsigned char message[12] = {24, 1, 2, 3, 4, 1, 5, 6, 7, 8, 1, 0};
	unsigned char copy[12];
	for (auto _ : state) {
		for (int i = 0; i < EVENTS; i++) {
			message[11] = static_cast<unsigned char>(i & 7);
			std::memcpy(copy, message, sizeof(copy));
			benchmark::DoNotOptimize(copy);
			std::memcpy(message, copy, sizeof(message));
			benchmark::ClobberMemory();
		}
	}
	axBenchRecord("BM_EntityEventMemcpy", std::to_string(sizeof(copy)) + " bytes a message");
	state.SetItemsProcessed(state.iterations() * EVENTS);
}
BENCHMARK(BM_EntityEventMemcpy);

}

std::vector<axBenchRatio> DamageRatios() {
	return {
		axRecordedPair("BM_RadiusDamage/10", "BM_RadiusBoundsLoop/10",
			"the entities of 10 within the same blast's bounds, as many found; ours also damages them"),
		axRecordedPair("BM_RadiusDamage/100", "BM_RadiusBoundsLoop/100",
			"the entities of 100 within the same blast's bounds, as many found; ours also damages them"),
		axRecordedPair("BM_RadiusDamage/1000", "BM_RadiusBoundsLoop/1000",
			"the entities of 1000 within the same blast's bounds, as many found; ours also damages them"),
		// Ten times the entities: near 10 when linear.
		axScaledPair("BM_RadiusDamage/1000", "BM_RadiusDamage/100",
			"one blast among ten times the entities (near 10 when linear), ten times as many found", 10.0),
		axRecordedPair("BM_EntityEventWriteRead", "BM_EntityEventMemcpy",
			"the same entity events written and read back, messages of as many bytes"),
	};
}
