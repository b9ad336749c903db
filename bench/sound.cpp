// The sound system against the obvious alternatives: its decibel table
// beside powf, its portal search beside a plain Dijkstra over the portals,
// and its output pass beside a loop setting the same source parameters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <queue>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "platform/Threads.h"
#include "sound/SoundCVars.h"
#include "sound/SoundShader.h"
#include "sound/SoundSystemLocal.h"
#include "sound/SoundTravel.h"
#include "tests/support/CorridorWorld.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/WaveFileWriter.h"

namespace {

// ---- decibels

std::vector<float> Levels() {
	std::vector<float> levels;
	for (int i = 0; i < 1024; i++) {
		levels.push_back(-59.0f + 118.0f * static_cast<float>(i) / 1024.0f);
	}
	return levels;
}

void BM_DbToScale(benchmark::State &state) {
	const std::vector<float> levels = Levels();
	for (auto _ : state) {
		float sum = 0.0f;
		for (float db : levels) {
			sum += soundSystemLocal.DbToScale(db);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(levels.size()));
}
BENCHMARK(BM_DbToScale);

void BM_DbToScalePowf(benchmark::State &state) {
	const std::vector<float> levels = Levels();
	for (auto _ : state) {
		float sum = 0.0f;
		for (float db : levels) {
			sum += db <= -60.0f ? 0.0f : powf(2.0f, db * (1.0f / 6.0f));
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(levels.size()));
}
BENCHMARK(BM_DbToScalePowf);

// ---- portal paths

// Areas in a square grid of 100-unit cells, each joined to its four
// neighbours by a 60-unit opening in the middle of the shared wall.
class axGridWorld : public axPortalWorld {
public:
	explicit axGridWorld(int size) : axPortalWorld(size * size), size(size) {
		const axVec3 up(0, 0, 30);
		for (int y = 0; y < size; y++) {
			for (int x = 0; x < size; x++) {
				if (x + 1 < size) {
					AddPortal(y * size + x, y * size + x + 1, axVec3(100.0f * (x + 1), 100.0f * y + 50.0f, 0),
						axVec3(0, 30, 0), up);
				}
				if (y + 1 < size) {
					AddPortal(y * size + x, (y + 1) * size + x, axVec3(100.0f * x + 50.0f, 100.0f * (y + 1), 0),
						axVec3(30, 0, 0), up);
				}
			}
		}
	}
	int PointInArea(const axVec3 &p) const override {
		const int x = static_cast<int>(p.x / 100.0f), y = static_cast<int>(p.y / 100.0f);
		return p.x < 0 || p.y < 0 || x >= size || y >= size ? -1 : y * size + x;
	}

private:
	int size;
};

constexpr int GRID = 4;

void BM_FindPortalPath(benchmark::State &state) {
	axGridWorld world(GRID);
	soundListener_t listener = {};
	listener.origin = axVec3(100.0f * GRID - 50.0f, 100.0f * GRID - 50.0f, 0);
	listener.position = listener.origin * SOUND_METRES_PER_UNIT;
	listener.area = world.PointInArea(listener.origin);
	listener.renderWorld = &world;
	listener.doorDistanceAdd = 150.0f;
	const axVec3 origin(50, 50, 0);
	for (auto _ : state) {
		soundLocation_t location = {};
		location.maxDistance = 100.0f;
		location.lastArea = -1;
		LocateEmitterPath(origin, listener, location);
		benchmark::DoNotOptimize(location.distance);
	}
}
BENCHMARK(BM_FindPortalPath);

// The shortest way from the emitter to the listener over the portals'
// centres, with a priority queue.
void BM_FindPortalPathDijkstra(benchmark::State &state) {
	axGridWorld world(GRID);
	const axVec3 origin(50, 50, 0);
	const axVec3 listener(100.0f * GRID - 50.0f, 100.0f * GRID - 50.0f, 0);
	const int listenerArea = world.PointInArea(listener);
	const int start = world.PointInArea(origin);
	typedef std::pair<float, int> entry_t;
	for (auto _ : state) {
		std::vector<float> best(world.portals.size(), 1e30f);
		std::priority_queue<entry_t, std::vector<entry_t>, std::greater<entry_t>> open;
		auto reach = [&](int portal, float d) {
			if (d < best[static_cast<size_t>(portal)]) {
				best[static_cast<size_t>(portal)] = d;
				open.push({ d, portal });
			}
		};
		for (const exitPortal_t &p : world.portalsOf[static_cast<size_t>(start)]) {
			reach(p.portalHandle, (world.centres[static_cast<size_t>(p.portalHandle)] - origin).Length());
		}
		float result = 1e30f;
		while (!open.empty()) {
			const entry_t top = open.top();
			open.pop();
			if (top.first > best[static_cast<size_t>(top.second)] || top.first >= result) {
				continue;
			}
			const axVec3 &at = world.centres[static_cast<size_t>(top.second)];
			for (int area : world.portals[static_cast<size_t>(top.second)].areas) {
				if (area == listenerArea) {
					result = std::min(result, top.first + (listener - at).Length());
				}
				for (const exitPortal_t &next : world.portalsOf[static_cast<size_t>(area)]) {
					reach(next.portalHandle,
						top.first + (world.centres[static_cast<size_t>(next.portalHandle)] - at).Length());
				}
			}
		}
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_FindPortalPathDijkstra);

// ---- output

constexpr int CHANNELS = 248;

// A looping tone on every usable voice, spread around the listener.
struct axOutputBench {
	axOutputBench() {
		shader.parameters = axSoundShaderParms{ 1.0f, 30.0f, 0.0f, 0.0f, SSF_LOOPING, 0 };
		shader.entrySamples[0] = soundSystemLocal.soundCache->FindSample("sound/tone.wav", false);
		shader.entryCount = 1;
		world = static_cast<axSoundWorldLocal *>(soundSystem->AllocSoundWorld(nullptr));
		soundSystem->SetPlayingSoundWorld(world);
		world->PlaceListener(axVec3(), axMat3(), 1, 1000, "");
		const axSoundShaderParms parms = {};
		for (int i = 0; i < CHANNELS; i++) {
			axSoundEmitter *emitter = world->AllocSoundEmitter();
			const float a = static_cast<float>(i) * 0.1f;
			emitter->UpdateEmitter(axVec3(std::cos(a) * 200.0f, std::sin(a) * 200.0f, 0), 2, &parms);
			emitter->StartSound(&shader, 1);
		}
		world->OutputPass(soundSystemLocal.CurrentSoundTime(), 2, mix.data());
	}
	axSoundShader shader;
	axSoundWorldLocal *world;
	std::vector<float> mix = std::vector<float>(MIXBUFFER_SAMPLES * 2);
};

axOutputBench &OutputBench() {
	static axOutputBench bench;
	return bench;
}

void BM_OutputPass(benchmark::State &state) {
	axOutputBench &bench = OutputBench();
	for (auto _ : state) {
		bench.world->OutputPass(soundSystemLocal.CurrentSoundTime(), 2, bench.mix.data());
	}
	state.SetItemsProcessed(state.iterations() * bench.world->ActiveChannels());
}
BENCHMARK(BM_OutputPass);

// The same source parameters set in a plain loop.
void BM_OutputPassPlainLoop(benchmark::State &state) {
	axOutputBench &bench = OutputBench();
	std::vector<ALuint> sources;
	for (int e = 1; e < bench.world->emitters.Num(); e++) {
		sources.push_back(bench.world->emitters[e]->channels[0].source);
	}
	for (auto _ : state) {
		alListenerf(AL_GAIN, 1.0f);
		for (size_t i = 0; i < sources.size(); i++) {
			const ALuint source = sources[i];
			const float a = static_cast<float>(i) * 0.1f;
			alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
			alSource3f(source, AL_POSITION, -std::sin(a) * 5.08f, 0.0f, -std::cos(a) * 5.08f);
			alSourcef(source, AL_GAIN, 0.2f);
			alSourcei(source, AL_LOOPING, AL_TRUE);
			alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
			alSourcef(source, AL_MAX_DISTANCE, 30.0f);
			alSourcef(source, AL_PITCH, 1.0f);
		}
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sources.size()));
}
BENCHMARK(BM_OutputPassPlainLoop);

// The sound system on OpenAL Soft's null device, over one generated tone.
void StartSound() {
	setenv("ALSOFT_DRIVERS", "null", 1);
	Sys_InitThreads();
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	cmdSystem->Init();
	cvarSystem->Init();
	for (axCVar *cvar : { &s_noSound, &s_device, &s_quadraticFalloff, &s_useOcclusion, &s_volume,
			 &s_playDefaultSound, &s_singleEmitter, &s_numberOfSpeakers, &s_slowAttenuate, &s_useEAXReverb,
			 &s_doorDistanceAdd, &s_skipHelltimeFX, &s_showStartSound, &s_drawSounds, &s_alReverbGain }) {
		cvarSystem->Register(cvar);
	}
	static axMemoryFileSystem files;
	files.AddFile("sound/tone.wav", MakeWaveFile(MakeTone(44100, 440.0f, 8000.0f)));
	soundSystem->Init();
	soundSystem->InitHW();
}

void StopSound() {
	soundSystem->SetPlayingSoundWorld(nullptr);
	delete OutputBench().world;
	soundSystem->Shutdown();
	cvarSystem->Shutdown();
	cmdSystem->Shutdown();
}

}  // namespace

int main(int argc, char **argv) {
	return axRunBenchmarks(argc, argv,
		{
			{ "BM_DbToScale", "BM_DbToScalePowf" },
			{ "BM_FindPortalPath", "BM_FindPortalPathDijkstra" },
			{ "BM_OutputPass", "BM_OutputPassPlainLoop" },
		},
		StartSound, StopSound);
}
