// The game framework's event queue and save-game streams against the
// obvious alternatives, side by side.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "game/GameWorld.h"
#include "game/framework/Class.h"
#include "game/framework/SaveGame.h"
#include "platform/Sys.h"

namespace {

const axEventDef EV_BenchTick("benchTick", "d");

// An object that counts its events and saves a value and a reference.
class BenchObject : public axClass {
	CLASS_PROTOTYPE(BenchObject);

public:
	void Event_Tick(int value) { ticks += value; }
	void Save(axSaveGame *savefile) const {
		savefile->WriteInt(value);
		savefile->WriteObject(partner);
	}
	void Restore(axRestoreGame *savefile) {
		savefile->ReadInt(value);
		savefile->ReadObject(partner);
		restored.push_back(this);
	}

	// The objects the last load restored, for the save pairs' checks.
	static std::vector<BenchObject *> restored;

	int64_t ticks = 0;
	int value = 0;
	axClass *partner = nullptr;
};

}

std::vector<BenchObject *> BenchObject::restored;

CLASS_DECLARATION(axClass, BenchObject)
	EVENT(EV_BenchTick, BenchObject::Event_Tick)
END_CLASS

namespace {

// A file over a byte string, rewound between runs.
class BenchFile : public axFile {
public:
	const char *GetFullPath() const override { return "bench.sav"; }
	int Read(void *buffer, int len) override {
		const int n = len < static_cast<int>(bytes.size() - position) ? len : static_cast<int>(bytes.size() - position);
		std::memcpy(buffer, bytes.data() + position, n);
		position += n;
		return n;
	}
	int Write(const void *buffer, int len) override {
		bytes.append(static_cast<const char *>(buffer), len);
		return len;
	}
	int Length() const override { return static_cast<int>(bytes.size()); }
	int32_t Timestamp() const override { return 0; }
	int Tell() const override { return static_cast<int>(position); }
	void Flush() override {}

	std::string bytes;
	size_t position = 0;
};

// Posting and servicing with the queue nearly full: 4,000 events wait at
// spread times, and each round posts 64 among them and services the due ones.
const int QUEUED = 4000;
const int ROUND = 64;

// The events a side served in its first round (the queue filled, a round
// posted among them and the due ones served), for the pair's check.
constexpr int ROUNDS_CHECKED = 1;

void RecordServed(const char *benchmark, int rounds, int64_t served) {
	if (rounds == ROUNDS_CHECKED) {
		axBenchRecord(benchmark, std::to_string(served) + " events served in " + std::to_string(rounds) + " rounds");
	}
}

void BM_EventQueue(benchmark::State &state) {
	axClass::InitClasses();
	axEvent::Init();
	BenchObject *object = static_cast<BenchObject *>(axClass::CreateInstanceByName("BenchObject"));
	gameLocal.time = 0;
	uint32_t seed = 1;
	int64_t posted = 0;
	int rounds = 0;
	for (auto _ : state) {
		// Top the queue up to 4,000, post a round among them, then service
		// what fell due: about one event per millisecond.
		while (posted - object->ticks < QUEUED) {
			seed = seed * 1664525u + 1013904223u;
			object->PostEventMS(&EV_BenchTick, static_cast<int>(seed >> 20) % QUEUED, 1);
			posted++;
		}
		for (int i = 0; i < ROUND && posted - object->ticks < MAX_EVENTS; i++) {
			seed = seed * 1664525u + 1013904223u;
			object->PostEventMS(&EV_BenchTick, static_cast<int>(seed >> 20) % QUEUED, 1);
			posted++;
		}
		gameLocal.time += ROUND;
		axEvent::ServiceEvents();
		RecordServed("BM_EventQueue", ++rounds, object->ticks);
	}
	state.SetItemsProcessed(object->ticks);
	delete object;
	axEvent::Shutdown();
	axClass::ShutdownClasses();
}
BENCHMARK(BM_EventQueue);

// The alternative: a time-ordered multimap, one heap node per event.
void BM_EventQueueStdMultimap(benchmark::State &state) {
	std::multimap<int, std::pair<BenchObject *, int>> queue;
	BenchObject object;
	int time = 0;
	uint32_t seed = 1;
	int rounds = 0;
	for (auto _ : state) {
		while (queue.size() < static_cast<size_t>(QUEUED)) {
			seed = seed * 1664525u + 1013904223u;
			queue.emplace(time + static_cast<int>(seed >> 20) % QUEUED, std::make_pair(&object, 1));
		}
		for (int i = 0; i < ROUND && queue.size() < static_cast<size_t>(MAX_EVENTS); i++) {
			seed = seed * 1664525u + 1013904223u;
			queue.emplace(time + static_cast<int>(seed >> 20) % QUEUED, std::make_pair(&object, 1));
		}
		time += ROUND;
		while (!queue.empty() && queue.begin()->first <= time) {
			auto event = queue.begin()->second;
			queue.erase(queue.begin());
			event.first->Event_Tick(event.second);
		}
		RecordServed("BM_EventQueueStdMultimap", ++rounds, object.ticks);
	}
	state.SetItemsProcessed(object.ticks);
}
BENCHMARK(BM_EventQueueStdMultimap);

std::vector<BenchObject *> MakeObjects(int count) {
	std::vector<BenchObject *> objects;
	for (int i = 0; i < count; i++) {
		objects.push_back(static_cast<BenchObject *>(axClass::CreateInstanceByName("BenchObject")));
		objects.back()->value = i;
	}
	for (int i = 0; i < count; i++) {
		objects[i]->partner = objects[(i * 31 + 7) % count];
	}
	return objects;
}

void SaveObjects(const std::vector<BenchObject *> &objects, BenchFile &file) {
	axSaveGame save(&file);
	save.WriteBuildNumber();
	for (BenchObject *obj : objects) {
		save.AddObject(obj);
	}
	save.WriteObjectList();
	save.Close();
}

// The objects a save held, their values and their partners' values summed,
// for the save pairs' checks.
void RecordSaved(const std::string &benchmark, size_t objects, int64_t values, int64_t partners) {
	axBenchRecordNumbers(benchmark, {static_cast<double>(objects), static_cast<double>(values), static_cast<double>(partners)});
}

void BM_SaveObjects(benchmark::State &state) {
	axClass::InitClasses();
	const std::vector<BenchObject *> objects = MakeObjects(static_cast<int>(state.range(0)));
	BenchFile file;
	for (auto _ : state) {
		file.bytes.clear();
		SaveObjects(objects, file);
		benchmark::DoNotOptimize(file.bytes.data());
	}
	BenchObject::restored.clear();
	axRestoreGame restore(&file);
	restore.ReadBuildNumber();
	restore.CreateObjects();
	restore.RestoreObjects();
	int64_t values = 0, partners = 0;
	for (const BenchObject *obj : BenchObject::restored) {
		values += obj->value;
		partners += obj->partner ? static_cast<const BenchObject *>(obj->partner)->value : -1;
	}
	RecordSaved("BM_SaveObjects/" + std::to_string(state.range(0)), BenchObject::restored.size(), values, partners);
	restore.DeleteObjects();
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
	for (BenchObject *obj : objects) {
		delete obj;
	}
	axClass::ShutdownClasses();
}
BENCHMARK(BM_SaveObjects)->Arg(1000)->Arg(4000);

void BM_LoadObjects(benchmark::State &state) {
	axClass::InitClasses();
	BenchFile saved;
	{
		const std::vector<BenchObject *> objects = MakeObjects(static_cast<int>(state.range(0)));
		SaveObjects(objects, saved);
		for (BenchObject *obj : objects) {
			delete obj;
		}
	}
	size_t restored = 0;
	for (auto _ : state) {
		saved.position = 0;
		axRestoreGame restore(&saved);
		restore.ReadBuildNumber();
		restore.CreateObjects();
		restore.RestoreObjects();
		restore.DeleteObjects();
		benchmark::DoNotOptimize(restored = BenchObject::restored.size());
		BenchObject::restored.clear();
	}
	axBenchRecord("BM_LoadObjects/" + std::to_string(state.range(0)), static_cast<double>(restored));
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
	axClass::ShutdownClasses();
}
BENCHMARK(BM_LoadObjects)->Arg(1000)->Arg(4000);

// The alternative: the same values and references as plain bytes, with the
// references found through a hash map from object to index.
void BM_SaveObjectsFlat(benchmark::State &state) {
	axClass::InitClasses();
	const std::vector<BenchObject *> objects = MakeObjects(static_cast<int>(state.range(0)));
	std::string bytes;
	for (auto _ : state) {
		bytes.clear();
		std::map<const axClass *, int32_t> index;
		for (size_t i = 0; i < objects.size(); i++) {
			index[objects[i]] = static_cast<int32_t>(i + 1);
			bytes.append("BenchObject");
		}
		for (const BenchObject *obj : objects) {
			const int32_t fields[2] = {obj->value, index[obj->partner]};
			bytes.append(reinterpret_cast<const char *>(fields), sizeof(fields));
		}
		benchmark::DoNotOptimize(bytes.data());
	}
	// Read back: the names, then each object's value and its partner's index.
	const size_t count = objects.size();
	std::vector<int32_t> fields(count * 2);
	std::memcpy(fields.data(), bytes.data() + count * std::strlen("BenchObject"), fields.size() * sizeof(int32_t));
	int64_t values = 0, partners = 0;
	for (size_t i = 0; i < count; i++) {
		values += fields[i * 2];
		partners += fields[i * 2 + 1] > 0 ? fields[(fields[i * 2 + 1] - 1) * 2] : -1;
	}
	RecordSaved("BM_SaveObjectsFlat/" + std::to_string(state.range(0)), count, values, partners);
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
	for (BenchObject *obj : objects) {
		delete obj;
	}
	axClass::ShutdownClasses();
}
BENCHMARK(BM_SaveObjectsFlat)->Arg(1000)->Arg(4000);

}

std::vector<axBenchRatio> PhysicsRatios();
std::vector<axBenchRatio> MovementRatios();
std::vector<axBenchRatio> EntityRatios();
std::vector<axBenchRatio> DamageRatios();
std::vector<axBenchRatio> GameLocalRatios();
std::vector<axBenchRatio> AFRatios();
std::vector<axBenchRatio> TriggerRatios();
void AFBenchShutdown();
std::vector<axBenchRatio> MoverRatios();
std::vector<axBenchRatio> ProjectileRatios();
std::vector<axBenchRatio> PropRatios();

namespace {

void GameBenchShutdown() {
	AFBenchShutdown();
}

}

int main(int argc, char **argv) {
	// The engine's own common object prints nothing before its variables are up.
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	// The collision model manager times its map loads.
	axLib::sys = sys;
	std::vector<axBenchRatio> ratios = {
		axRecordedPair("BM_EventQueue", "BM_EventQueueStdMultimap",
			"the same timed events queued and served in order, as many served in the first round"),
		axNearPair("BM_SaveObjects/1000", "BM_SaveObjectsFlat/1000",
			"1000 objects written to a save, read back with the same values and partners", 0.0),
		axNearPair("BM_SaveObjects/4000", "BM_SaveObjectsFlat/4000",
			"4000 objects written to a save, read back with the same values and partners", 0.0),
		// Four times the objects: near 4 when linear, near 16 when quadratic.
		axScaledPair("BM_SaveObjects/4000", "BM_SaveObjects/1000",
			"saving 4000 objects against 1000 (near 4 when linear), four times the objects read back", 4.0),
		axScaledPair("BM_LoadObjects/4000", "BM_LoadObjects/1000",
			"loading 4000 objects against 1000 (near 4 when linear), four times the objects restored", 4.0),
		axRecordedPair("BM_ScriptCompile/3000", "BM_ScriptByteScan/3000",
			"the same 3000-function script text read whole, as many functions met; ours compiles it (a floor, not a "
			"peer)"),
		axRecordedPair("BM_ScriptCompile/3000", "BM_ScriptTokens/3000",
			"the same script text tokenised, as many functions met; ours also compiles it (the compiler's cost)"),
		// Four times the text: near 4 when linear, near 16 when quadratic.
		axScaledPair("BM_ScriptCompile/3000", "BM_ScriptCompile/750",
			"compiling four times the text (near 4 when linear), four times the functions compiled", 4.0),
		// Twice the constants: near 2 when linear.
		axScaledPair("BM_ScriptConstants/40000", "BM_ScriptConstants/20000",
			"compiling twice the constants (near 2 when linear), twice the statements made", 2.0),
		// A console line in a program of 29 times the functions: near 1
		// when a line costs what it compiles.
		axRecordedPair("BM_ScriptConsoleLine/2900", "BM_ScriptConsoleLine/100",
			"one console line in a program of 29 times the functions (near 1), every line compiled"),
	};
	const std::vector<axBenchRatio> physics = PhysicsRatios();
	ratios.insert(ratios.end(), physics.begin(), physics.end());
	const std::vector<axBenchRatio> movement = MovementRatios();
	ratios.insert(ratios.end(), movement.begin(), movement.end());
	const std::vector<axBenchRatio> entities = EntityRatios();
	ratios.insert(ratios.end(), entities.begin(), entities.end());
	const std::vector<axBenchRatio> damage = DamageRatios();
	ratios.insert(ratios.end(), damage.begin(), damage.end());
	const std::vector<axBenchRatio> level = GameLocalRatios();
	ratios.insert(ratios.end(), level.begin(), level.end());
	const std::vector<axBenchRatio> figures = AFRatios();
	ratios.insert(ratios.end(), figures.begin(), figures.end());
	const std::vector<axBenchRatio> triggers = TriggerRatios();
	ratios.insert(ratios.end(), triggers.begin(), triggers.end());
	const std::vector<axBenchRatio> movers = MoverRatios();
	ratios.insert(ratios.end(), movers.begin(), movers.end());
	const std::vector<axBenchRatio> projectiles = ProjectileRatios();
	ratios.insert(ratios.end(), projectiles.begin(), projectiles.end());
	const std::vector<axBenchRatio> props = PropRatios();
	ratios.insert(ratios.end(), props.begin(), props.end());
	return axRunBenchmarks(argc, argv, ratios, axCVar::RegisterPending, GameBenchShutdown);
}
