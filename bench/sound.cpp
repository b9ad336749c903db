// The sound system against the obvious alternatives: its decibel table
// beside powf, its portal search beside a plain best-first search over the portals,
// its output pass beside a loop setting the same source parameters, its
// decoders beside libvorbisfile and bare libmpg123, and the world's save and
// restore beside a memcpy of the same bytes, and its filters beside a plain
// direct-form biquad and delay line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mpg123.h>
#include <queue>
#include <vector>
#include <vorbis/vorbisfile.h>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "platform/Threads.h"
#include "sound/SampleDecoder.h"
#include "sound/SoundCache.h"
#include "sound/SoundCVars.h"
#include "sound/SoundFX.h"
#include "sound/SoundShader.h"
#include "sound/SoundSystemLocal.h"
#include "sound/SoundTravel.h"
#include "tests/support/CompressedSoundWriter.h"
#include "tests/support/CorridorWorld.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/WaveFileWriter.h"

namespace {

// ---- decibels

std::vector<float> Levels() {
	// 1024 levels from -59 dB up to just under 59 dB, about 0.115 dB apart; entry 512 is exactly 0
	// dB. None reaches the -60 dB at which the powf version turns to silence.
	std::vector<float> levels;
	for (int i = 0; i < 1024; i++) {
		levels.push_back(-59.0f + 118.0f * static_cast<float>(i) / 1024.0f);
	}
	return levels;
}

void BM_DbToScale(benchmark::State &state) {
	const std::vector<float> levels = Levels();
	float sum = 0.0f;
	for (auto _ : state) {
		// Restarted on each pass, so the recorded sum covers the levels once, however many
		// iterations ran.
		sum = 0.0f;
		for (float db : levels) {
			sum += soundSystemLocal.DbToScale(db);
		}
		benchmark::DoNotOptimize(sum);
	}
	axBenchRecordNumbers("BM_DbToScale", {sum});
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(levels.size()));
}
BENCHMARK(BM_DbToScale);

void BM_DbToScalePowf(benchmark::State &state) {
	const std::vector<float> levels = Levels();
	float sum = 0.0f;
	for (auto _ : state) {
		sum = 0.0f;
		for (float db : levels) {
			// Six decibels double the scale: 0 gives 1, 6 gives 2 and -6 gives 0.5.
			sum += db <= -60.0f ? 0.0f : powf(2.0f, db * (1.0f / 6.0f));
		}
		benchmark::DoNotOptimize(sum);
	}
	axBenchRecordNumbers("BM_DbToScalePowf", {sum});
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(levels.size()));
}
BENCHMARK(BM_DbToScalePowf);

// ---- portal paths

// Areas in a square grid of 100-unit cells, each joined to its four
// neighbours by a 60-unit opening in the middle of the shared wall.
class axGridWorld : public axPortalWorld {
public:
	// Each cell adds only the portals to its right and upper neighbours, so a shared wall gets one
	// portal and not two. A grid of size 4 has 24 of them.
	explicit axGridWorld(int size) : axPortalWorld(size * size), size(size) {
		const axVec3 up(0, 0, 30);
		for (int y = 0; y < size; y++) {
			for (int x = 0; x < size; x++) {
				if (x + 1 < size) {
					// The first vector is the middle of the shared wall and the next is half the
					// opening's width. Cells 0 and 1 meet at (100, 50, 0), with the opening from y
					// = 20 to y = 80.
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
	// Returns the row-major cell number, or -1 outside the grid. The sign is tested on the float,
	// because the cast truncates towards zero and would put x = -50 in column 0. The point (350,
	// 350) lies in column 3 and row 3, area 15 of a grid of 4.
	int PointInArea(const axVec3 &p) const override {
		const int x = static_cast<int>(p.x / 100.0f), y = static_cast<int>(p.y / 100.0f);
		return p.x < 0 || p.y < 0 || x >= size || y >= size ? -1 : y * size + x;
	}

private:
	int size;
};

// Both path benchmarks build their world from this. Its square must stay within the 64 bits of the
// mask in BM_FindPortalPathDijkstra.
constexpr int GRID = 4;

// Searches from the middle of the first cell to the middle of the last, corner to corner across
// the grid.
void BM_FindPortalPath(benchmark::State &state) {
	axGridWorld world(GRID);
	soundListener_t listener = {};
	listener.origin = axVec3(100.0f * GRID - 50.0f, 100.0f * GRID - 50.0f, 0);
	// The listener carries its place twice, in game units as origin and in metres as position; the
	// two must agree.
	listener.position = listener.origin * SOUND_METRES_PER_UNIT;
	listener.area = world.PointInArea(listener.origin);
	listener.renderWorld = &world;
	listener.doorDistanceAdd = 150.0f;
	const axVec3 origin(50, 50, 0);
	soundLocation_t location = {};
	for (auto _ : state) {
		// Cleared and refilled before each search, so no iteration starts from what the last one
		// left in it.
		location = {};
		location.maxDistance = 100.0f;
		location.lastArea = -1;
		LocateEmitterPath(origin, listener, location);
		benchmark::DoNotOptimize(location.distance);
	}
	// One more search for the record, on a location of its own, in game
	// units as the alternative measures.
	soundLocation_t recorded = {};
	recorded.maxDistance = 100.0f;
	recorded.lastArea = -1;
	LocateEmitterPath(origin, listener, recorded);
	// Divided back from metres to game units, since the plain search measures in units.
	axBenchRecordNumbers("BM_FindPortalPath", {recorded.distance / SOUND_METRES_PER_UNIT});
}
BENCHMARK(BM_FindPortalPath);

// The same paths priced plainly: each crossing is the point of the portal's
// rectangle nearest the straight line from the point before towards the
// listener (the line met with the portal's plane, clamped to its sides), so a
// path's length depends on the areas crossed before. A best-first search
// over partial paths, ordered by their length plus the straight line on
// (never more than any way on), with the areas crossed so far in a mask and
// at most SOUND_MAX_PORTAL_DEPTH crossings: the first path to pop in the
// listener's area is the shortest. No portal of the grid is a door, so no
// crossing costs more than its length.
struct axPlainPortal {
	axVec3 centre;
	axVec3 mins;
	axVec3 maxs;
	int axis;  // the axis the rectangle is flat along
	int areas[2];
};

axVec3 PlainCrossing(const axPlainPortal &portal, const axVec3 &p, const axVec3 &listener) {
	const int a = portal.axis;
	// The line runs parallel to the portal's plane, and the division below would be by zero, so
	// the centre is taken.
	if (listener[a] == p[a]) {
		return portal.centre;
	}
	// The fraction is how far along the line the plane lies. From (50, 50, 0) towards (350, 350,
	// 0), a portal at x = 100 gives 50/300 and the point (100, 100, 0); with sides at y = 20 and
	// 80 the clamp makes it (100, 80, 0).
	axVec3 point = p + (listener - p) * ((portal.centre[a] - p[a]) / (listener[a] - p[a]));
	for (int i = 0; i < 3; i++) {
		point[i] = std::min(std::max(point[i], portal.mins[i]), portal.maxs[i]);
	}
	return point;
}

void BM_FindPortalPathDijkstra(benchmark::State &state) {
	axGridWorld world(GRID);
	static_assert(GRID * GRID <= 64, "the areas crossed are kept in a 64-bit mask");
	std::vector<axPlainPortal> portals;
	// The search looks portals up by portalHandle, so this list relies on world.portals being in
	// handle order.
	for (const areaExitPortal_t &p : world.portals) {
		// The limits start inside out, so the first corner of the winding replaces all of them.
		axPlainPortal plain = { world.centres[static_cast<size_t>(p.portalHandle)], axVec3(1e30f, 1e30f, 1e30f),
			axVec3(-1e30f, -1e30f, -1e30f), 0, { p.areas[0], p.areas[1] } };
		for (int i = 0; i < p.w->GetNumPoints(); i++) {
			const axVec3 corner = (*p.w)[i].ToVec3();
			for (int k = 0; k < 3; k++) {
				plain.mins[k] = std::min(plain.mins[k], corner[k]);
				plain.maxs[k] = std::max(plain.maxs[k], corner[k]);
			}
		}
		// The flat axis is the one with the smallest extent. It starts at 0 and moves only for a
		// strictly smaller one: a portal 60 wide in x and flat in y ends at axis 1.
		for (int k = 1; k < 3; k++) {
			if (plain.maxs[k] - plain.mins[k] < plain.maxs[plain.axis] - plain.mins[plain.axis]) {
				plain.axis = k;
			}
		}
		portals.push_back(plain);
	}
	const axVec3 origin(50, 50, 0);
	const axVec3 listener(100.0f * GRID - 50.0f, 100.0f * GRID - 50.0f, 0);
	const int listenerArea = world.PointInArea(listener);
	const int start = world.PointInArea(origin);
	struct partial_t {
		float bound;  // length so far plus the straight line on
		float length;
		axVec3 point;
		int area;
		int depth;
		// One bit per area, with the start's bit set from the outset.
		uint64_t crossed;
		// Needed by std::greater, which turns the priority queue round so that the smallest bound
		// pops first.
		bool operator>(const partial_t &other) const { return bound > other.bound; }
	};
	float found = 0.0f;
	for (auto _ : state) {
		std::priority_queue<partial_t, std::vector<partial_t>, std::greater<partial_t>> open;
		// The start has no length behind it, so its bound is just the straight line, about 424.3
		// units on this grid.
		open.push({ (listener - origin).Length(), 0.0f, origin, start, 0, uint64_t(1) << start });
		float result = 1e30f;
		while (!open.empty()) {
			// A copy and not a reference, because pop destroys the element.
			const partial_t top = open.top();
			open.pop();
			if (top.area == listenerArea) {
				// The bound already includes the straight stretch from the last crossing to the
				// listener, so it is the full length of the path.
				result = top.bound;
				break;
			}
			// Tested after the arrival check, so a path that reaches the listener with exactly the
			// greatest number of crossings still counts.
			if (top.depth == SOUND_MAX_PORTAL_DEPTH) {
				continue;
			}
			for (const areaExitPortal_t &exit : world.portalsOf[static_cast<size_t>(top.area)]) {
				const axPlainPortal &portal = portals[static_cast<size_t>(exit.portalHandle)];
				// A portal lists its two areas in a fixed order, so the far side is whichever one
				// is not the current area.
				const int next = portal.areas[0] == top.area ? portal.areas[1] : portal.areas[0];
				// Never entering an area twice keeps paths free of loops and the number of partial
				// paths finite.
				if (top.crossed & (uint64_t(1) << next)) {
					continue;
				}
				const axVec3 crossing = PlainCrossing(portal, top.point, listener);
				const float length = top.length + (crossing - top.point).Length();
				open.push({ length + (listener - crossing).Length(), length, crossing, next, top.depth + 1,
					top.crossed | (uint64_t(1) << next) });
			}
		}
		// Stored in found as well, so the last search's length is there to record after the loop.
		benchmark::DoNotOptimize(found = result);
	}
	axBenchRecordNumbers("BM_FindPortalPathDijkstra", {found});
}
BENCHMARK(BM_FindPortalPathDijkstra);

// ---- output

constexpr int CHANNELS = 248;

// A looping tone on every usable voice, spread around the listener.
struct axOutputBench {
	// Needs a running sound system that can find sound/tone.wav, so it must not be built before
	// StartSound has run.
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
			// Places emitter i at an angle of i * 0.1 radians on a circle of 200 units.
			// BM_OutputPassPlainLoop uses the same angles.
			emitter->UpdateEmitter(axVec3(std::cos(a) * 200.0f, std::sin(a) * 200.0f, 0), 2, &parms);
			emitter->StartSound(&shader, 1);
		}
		// One pass before any timing, so the work of a first pass is charged to neither benchmark.
		world->OutputPass(soundSystemLocal.CurrentSoundTime(), 2, mix.data());
	}
	axSoundShader shader;
	axSoundWorldLocal *world;
	// Room for two speaker channels, matching the 2 passed to OutputPass.
	std::vector<float> mix = std::vector<float>(MIXBUFFER_SAMPLES * 2);
};

// Built on first use and shared by both output benchmarks. StopSound deletes its world while the
// sound system is still up.
axOutputBench &OutputBench() {
	static axOutputBench bench;
	return bench;
}

void BM_OutputPass(benchmark::State &state) {
	axOutputBench &bench = OutputBench();
	for (auto _ : state) {
		bench.world->OutputPass(soundSystemLocal.CurrentSoundTime(), 2, bench.mix.data());
	}
	axBenchRecord("BM_OutputPass", std::to_string(bench.world->ActiveChannels()) + " sources set");
	state.SetItemsProcessed(state.iterations() * bench.world->ActiveChannels());
}
BENCHMARK(BM_OutputPass);

// The same source parameters set in a plain loop.
void BM_OutputPassPlainLoop(benchmark::State &state) {
	axOutputBench &bench = OutputBench();
	std::vector<ALuint> sources;
	// Starts at emitter 1, as axSaveBench does. Reading channels[0] is enough, because one sound
	// was started on each emitter.
	for (int e = 1; e < bench.world->emitters.Num(); e++) {
		sources.push_back(bench.world->emitters[e]->channels[0].source);
	}
	for (auto _ : state) {
		// The listener's gain is set once per pass; the calls in the loop below are made per
		// source.
		alListenerf(AL_GAIN, 1.0f);
		for (size_t i = 0; i < sources.size(); i++) {
			const ALuint source = sources[i];
			const float a = static_cast<float>(i) * 0.1f;
			alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
			// The same circle in OpenAL's axes: game x becomes -z and game y becomes -x. The 200
			// units appear as 5.08, a factor of 0.0254.
			alSource3f(source, AL_POSITION, -std::sin(a) * 5.08f, 0.0f, -std::cos(a) * 5.08f);
			alSourcef(source, AL_GAIN, 0.2f);
			alSourcei(source, AL_LOOPING, AL_TRUE);
			alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
			alSourcef(source, AL_MAX_DISTANCE, 30.0f);
			alSourcef(source, AL_PITCH, 1.0f);
		}
	}
	// The record is compared as text with that of BM_OutputPass, so the number of sources must
	// equal its active channels.
	axBenchRecord("BM_OutputPassPlainLoop", std::to_string(sources.size()) + " sources set");
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sources.size()));
}
BENCHMARK(BM_OutputPassPlainLoop);

// ---- decoders

constexpr int DECODED_SECONDS = 10;
// 441,000 values, as the generated tones have one channel at 44,100 values per second.
constexpr int DECODED_VALUES = DECODED_SECONDS * 44100;

// Encoded once and kept. StartSound asks for it while adding the files, so encoding is not timed
// and both Ogg decoders read the same bytes.
std::string &OggImage() {
	static std::string image = MakeOggFile(MakeTone(DECODED_VALUES, 440.0f, 8000.0f), 1, 44100);
	return image;
}

std::string &Mp3Image() {
	static std::string image = MakeMp3File(MakeTone(DECODED_VALUES, 440.0f, 8000.0f), 1, 44100);
	return image;
}

// What a decoder made of the tone, in 16-bit units: the root mean square of
// its first DECODED_VALUES values. Two decoders of one stream agree on it
// within their rounding; a stream decoded short or at another scale does not.
struct axDecodedLevel {
	// A double, because hundreds of thousands of squares in 16-bit units add up far beyond what a
	// float holds exactly.
	double squares = 0.0;
	int values = 0;
	void Add(double value) {
		// Values past the tone's length are ignored, so a decoder that fills out its last block is
		// not counted as longer.
		if (values < DECODED_VALUES) {
			squares += value * value;
			values++;
		}
	}
	void Record(const char *benchmark) const {
		// The divisor falls back to 1 when nothing was decoded, which records 0 values at level 0
		// and avoids a division by zero. A sine with a peak of 8000 would record a level near
		// 5657.
		axBenchRecordNumbers(benchmark, {static_cast<double>(values), std::sqrt(squares / (values ? values : 1))});
	}
};

// The whole sample decoded from its start in the mixer's 8192-value blocks.
void DecodeWhole(benchmark::State &state, const char *name, const char *benchmark) {
	axSoundSample *sample = soundSystemLocal.soundCache->FindSample(name, false);
	axSampleDecoder *decoder = axSampleDecoder::Alloc();
	std::vector<float> block(MIXBUFFER_SAMPLES);
	axDecodedLevel level;
	for (auto _ : state) {
		// Each iteration decodes from offset 0 again, so no state of the previous pass is carried
		// over.
		decoder->ClearDecoder();
		level = axDecodedLevel();
		// 441,000 values need 54 blocks. The last one runs 1368 values past the end, and
		// axDecodedLevel leaves those out.
		for (int offset = 0; offset < DECODED_VALUES; offset += MIXBUFFER_SAMPLES) {
			decoder->Decode(sample, offset, MIXBUFFER_SAMPLES, block.data());
			// Summing the level is part of the timed loop here, as it is in the library
			// benchmarks.
			for (const float value : block) {
				level.Add(value);
			}
		}
		benchmark::DoNotOptimize(block.data());
	}
	axSampleDecoder::Free(decoder);
	level.Record(benchmark);
	state.SetItemsProcessed(state.iterations() * DECODED_VALUES);
}

void BM_DecodeOgg(benchmark::State &state) {
	DecodeWhole(state, "sound/long.ogg", "BM_DecodeOgg");
}
BENCHMARK(BM_DecodeOgg);

// A read position over an image owned elsewhere; the string must outlive the reader.
struct memoryReader_t {
	const std::string *image;
	size_t position;
};

// Follows fread's contract: it copies at most what is left and returns whole items, so 0 means the
// end. With 10 bytes left, a request for 4096 items of size 1 returns 10. An item size of 0
// returns 0 without dividing.
size_t ReadMemory(void *buffer, size_t size, size_t count, void *source) {
	memoryReader_t *reader = static_cast<memoryReader_t *>(source);
	const size_t left = reader->image->size() - reader->position;
	const size_t bytes = size * count < left ? size * count : left;
	std::memcpy(buffer, reader->image->data() + reader->position, bytes);
	reader->position += bytes;
	return size ? bytes / size : 0;
}

void BM_DecodeOggVorbisfile(benchmark::State &state) {
	const std::string &image = OggImage();
	axDecodedLevel level;
	for (auto _ : state) {
		memoryReader_t reader = { &image, 0 };
		OggVorbis_File file;
		// Only the read callback is given. Without a seek function libvorbisfile treats the stream
		// as unseekable and reads it from front to back.
		ov_open_callbacks(&reader, &file, nullptr, 0, ov_callbacks{ ReadMemory, nullptr, nullptr, nullptr });
		float **pcm = nullptr;
		int section = 0;
		level = axDecodedLevel();
		// Zero marks the end of the stream and negative values are errors; either one stops the
		// loop.
		for (long got; (got = ov_read_float(&file, &pcm, 4096, &section)) > 0;) {
			benchmark::DoNotOptimize(pcm);
			for (long i = 0; i < got; i++) {
				// libvorbisfile returns floats around -1 to 1, which the factor brings to the
				// 16-bit units of the other decoders. The tone is mono, so channel 0 holds all of
				// it.
				level.Add(pcm[0][i] * 32768.0);
			}
		}
		ov_clear(&file);
	}
	level.Record("BM_DecodeOggVorbisfile");
	state.SetItemsProcessed(state.iterations() * DECODED_VALUES);
}
BENCHMARK(BM_DecodeOggVorbisfile);

void BM_DecodeMp3(benchmark::State &state) {
	DecodeWhole(state, "sound/longmp3.mp3", "BM_DecodeMp3");
}
BENCHMARK(BM_DecodeMp3);

void BM_DecodeMp3Mpg123(benchmark::State &state) {
	const std::string &image = Mp3Image();
	std::vector<int16_t> block(MIXBUFFER_SAMPLES);
	axDecodedLevel level;
	for (auto _ : state) {
		mpg123_handle *handle = mpg123_new(nullptr, nullptr);
		// 16-bit values at the stream's own rate and channels, as ours asks.
		mpg123_format_none(handle);
		mpg123_format(handle, 44100, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
		mpg123_open_feed(handle);

		// The whole image is fed at once, so the reads below need no further input until the
		// stream is used up.
		mpg123_feed(handle, reinterpret_cast<const unsigned char *>(image.data()), image.size());
		size_t done = 0;
		level = axDecodedLevel();
		for (;;) {
			// Both the buffer size and done are in bytes, hence the factor of 2 here and the
			// halving below.
			const int result = mpg123_read(handle, block.data(), block.size() * 2, &done);
			// The values are taken before the result is checked, because the call that ends the
			// loop may still have delivered some.
			for (size_t i = 0; i < done / 2; i++) {
				level.Add(block[i]);
			}
			// MPG123_NEW_FORMAT only announces the stream's format and must not end the loop. With
			// everything fed, a request for more data is the normal end.
			if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
				break;
			}
		}
		benchmark::DoNotOptimize(block.data());
		mpg123_delete(handle);
	}
	level.Record("BM_DecodeMp3Mpg123");
	state.SetItemsProcessed(state.iterations() * DECODED_VALUES);
}
BENCHMARK(BM_DecodeMp3Mpg123);

// ---- save and restore

constexpr int SAVED_EMITTERS = 4096;

struct axSaveBench {
	axSaveBench() {
		world = static_cast<axSoundWorldLocal *>(soundSystem->AllocSoundWorld(nullptr));
		shader.parameters = axSoundShaderParms{ 1.0f, 30.0f, 0.0f, 0.0f, SSF_LOOPING, 0 };
		shader.entrySamples[0] = soundSystemLocal.soundCache->FindSample("sound/tone.wav", false);
		shader.entryCount = 1;
		const axSoundShaderParms parms = {};
		for (int i = 0; i < SAVED_EMITTERS; i++) {
			axSoundEmitter *emitter = world->AllocSoundEmitter();
			emitter->UpdateEmitter(axVec3(static_cast<float>(i), 0, 0), 2, &parms);
			// Spreads the sounds over channels 1 to 8: emitter 0 uses 1, emitter 7 uses 8 and
			// emitter 8 uses 1 again.
			emitter->StartSound(&shader, 1 + i % 8);
		}
		// A shader made here has no declaration name to save: only the
		// channel records are written.
		for (int e = 1; e < world->emitters.Num(); e++) {
			for (axSoundChannel &channel : world->emitters[e]->channels) {
				channel.shader = nullptr;
			}
		}
		axFile_Memory file("save");
		world->WriteToSaveGame(&file);
		// This snapshot is the restore's input, the memcpy's source and the byte count of all
		// three benchmarks.
		bytes.assign(file.GetDataPtr(), static_cast<size_t>(file.Length()));
		// A second world, so restoring leaves the one that BM_SaveWorld writes untouched.
		restored = static_cast<axSoundWorldLocal *>(soundSystem->AllocSoundWorld(nullptr));
	}
	axSoundShader shader;
	axSoundWorldLocal *world;
	axSoundWorldLocal *restored;
	std::string bytes;
};

axSaveBench &SaveBench() {
	static axSaveBench bench;
	return bench;
}

void BM_SaveWorld(benchmark::State &state) {
	axSaveBench &bench = SaveBench();
	axFile_Memory file("save");
	for (auto _ : state) {
		// Emptied before each save; otherwise the saves would pile up and the digest would cover
		// more than one.
		file.Clear(false);
		bench.world->WriteToSaveGame(&file);
		benchmark::DoNotOptimize(file.GetDataPtr());
	}
	axBenchRecord("BM_SaveWorld", axBenchDigest(file.GetDataPtr(), static_cast<size_t>(file.Length())));
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bench.bytes.size()));
}
BENCHMARK(BM_SaveWorld);

void BM_RestoreWorld(benchmark::State &state) {
	axSaveBench &bench = SaveBench();
	for (auto _ : state) {
		// A new file over the same bytes for each iteration, so every restore reads from the
		// start.
		axFile_Memory file("save", static_cast<const char *>(bench.bytes.data()), static_cast<int>(bench.bytes.size()));
		bench.restored->ReadFromSaveGame(&file);
	}
	// What the restored world holds, saved again.
	axFile_Memory again("again");
	// Outside the loop, so this save adds nothing to the restore's time. Its digest matches the
	// memcpy's only if the restored state writes the same bytes.
	bench.restored->WriteToSaveGame(&again);
	axBenchRecord("BM_RestoreWorld", axBenchDigest(again.GetDataPtr(), static_cast<size_t>(again.Length())));
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bench.bytes.size()));
}
BENCHMARK(BM_RestoreWorld);

void BM_SaveWorldMemcpy(benchmark::State &state) {
	axSaveBench &bench = SaveBench();
	std::vector<char> copy(bench.bytes.size());
	for (auto _ : state) {
		std::memcpy(copy.data(), bench.bytes.data(), copy.size());
		benchmark::DoNotOptimize(copy.data());
	}
	axBenchRecord("BM_SaveWorldMemcpy", axBenchDigest(copy.data(), copy.size()));
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bench.bytes.size()));
}
BENCHMARK(BM_SaveWorldMemcpy);

// The sound system on OpenAL Soft's null device, over one generated tone.
void StartSound() {
	// Must be set before the sound system opens its device; the last argument overrides a value
	// already in the environment.
	setenv("ALSOFT_DRIVERS", "null", 1);
	Sys_InitThreads();
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	cmdSystem->Init();
	cvarSystem->Init();
	// Registered after the cvar system is up and before the sound system starts.
	for (axCVar *cvar : { &s_noSound, &s_device, &s_quadraticFalloff, &s_useOcclusion, &s_volume,
			 &s_playDefaultSound, &s_singleEmitter, &s_numberOfSpeakers, &s_slowAttenuate, &s_useEAXReverb,
			 &s_doorDistanceAdd, &s_skipHelltimeFX, &s_showStartSound, &s_drawSounds, &s_alReverbGain,
			 &s_realTimeDecoding, &s_decompressionLimit, &s_reverbTime, &s_reverbFeedback }) {
		cvarSystem->Register(cvar);
	}
	// Static, because samples are still looked up and decoded long after this function returns.
	static axMemoryFileSystem files;
	files.AddFile("sound/tone.wav", MakeWaveFile(MakeTone(44100, 440.0f, 8000.0f)));
	// Longer than the decompression limit: decoded while they play.
	files.AddFile("sound/long.ogg", OggImage());
	// A name of its own: beside an .ogg of the same name the reader opens that.
	files.AddFile("sound/longmp3.mp3", Mp3Image());
	// Comes last, when the cvars and the sound files are in place.
	soundSystem->Init();
	soundSystem->InitHW();
}

// Takes down in reverse: the playing world is detached first, the worlds are deleted next, and
// only then does the sound system shut down. If no benchmark used them, OutputBench and SaveBench
// build their worlds here and need the system still running.
void StopSound() {
	soundSystem->SetPlayingSoundWorld(nullptr);
	delete OutputBench().world;
	delete SaveBench().world;
	delete SaveBench().restored;
	soundSystem->Shutdown();
	cvarSystem->Shutdown();
	cmdSystem->Shutdown();
}

// ---- filters: 10 s of 44.1 kHz samples, two values of history in front

std::vector<float> FilterInput() {
	// The first two values stay zero. They let a filter look back two samples from index 2 without
	// leaving the array.
	std::vector<float> samples(2 + 441000);
	for (size_t i = 2; i < samples.size(); i++) {
		// A strong slow wave and a weaker fast one, about 351 Hz and 9.1 kHz at 44.1 kHz.
		samples[i] = std::sin(static_cast<float>(i) * 0.05f) + 0.25f * std::sin(static_cast<float>(i) * 1.3f);
	}
	return samples;
}

// Calls the filter once per sample, in order, with pointers into the arrays, so it may also read
// in[-1], in[-2] and the outputs it wrote before. The order matters, since recursive filters build
// on those outputs.
template <class Filter> void RunFilter(benchmark::State &state, const char *benchmark, Filter &&filter) {
	const std::vector<float> in = FilterInput();
	std::vector<float> out(in.size(), 0.0f);
	for (auto _ : state) {
		for (size_t i = 2; i < in.size(); i++) {
			filter(&in[i], &out[i]);
		}
		benchmark::DoNotOptimize(out.data());
		// Makes the compiler treat the output as read, so the stores of each pass are really made.
		benchmark::ClobberMemory();
	}
	// The digest covers the raw bytes, so paired filters must agree in every bit and not merely
	// within rounding.
	axBenchRecord(benchmark, axBenchDigest(out.data(), out.size() * sizeof(float)));
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size() - 2));
}

void BM_LowpassFast(benchmark::State &state) {
	SoundFX_LowpassFast filter;
	filter.SetCutoff(15000.0f, 1.2f);
	RunFilter(state, "BM_LowpassFast", [&](const float *in, float *out) { filter.FilterSample(in, out); });
}
BENCHMARK(BM_LowpassFast);

void BM_LowpassBiquad(benchmark::State &state) {
	// Used only to compute the coefficients, so both low-pass benchmarks filter with the same
	// numbers.
	SoundFX_LowpassFast coefficients;
	coefficients.SetCutoff(15000.0f, 1.2f);
	const float a1 = coefficients.GetA1(), a2 = coefficients.GetA2(), a3 = coefficients.GetA3();
	const float b1 = coefficients.GetB1(), b2 = coefficients.GetB2();
	RunFilter(state, "BM_LowpassBiquad", [=](const float *in, float *out) {
		// Three terms feed the input forward and two take earlier outputs back. Float sums depend
		// on their order, so rearranging this line could change the recorded digest.
		out[0] = a1 * in[0] + a2 * in[-1] + a3 * in[-2] - b1 * out[-1] - b2 * out[-2];
	});
}
BENCHMARK(BM_LowpassBiquad);

void BM_Comb(benchmark::State &state) {
	SoundFX_Comb comb;
	comb.Prepare();
	RunFilter(state, "BM_Comb", [&](const float *in, float *out) { comb.FilterSample(in, out); });
}
BENCHMARK(BM_Comb);

void BM_CombDelayLine(benchmark::State &state) {
	std::vector<float> line(SoundFX_Comb::BUFFER_LENGTH, 0.0f);
	// The delay in samples, taken from the comb itself; only that many entries of line are used.
	const int gap = SoundFX_Comb().Gap();
	const float g = s_reverbFeedback.GetFloat();
	int position = 0;
	RunFilter(state, "BM_CombDelayLine", [&](const float *in, float *out) {
		// The slot is read before it is overwritten, so the output is what was stored gap samples
		// ago. With a gap of 3 and g = 0.5, an input of 1 followed by zeros comes out as 0, 0, 0,
		// 1, 0, 0, 0.5.
		out[0] = line[position];
		line[position] = line[position] * g + in[0];
		// Wrapping at gap, not at the array's length, is what sets the delay.
		if (++position == gap) {
			position = 0;
		}
	});
}
BENCHMARK(BM_CombDelayLine);

}  // namespace

int main(int argc, char **argv) {
	// Near pairs compare recorded numbers within the given tolerance, while recorded pairs expect
	// equal records. BM_SaveWorldMemcpy serves two pairs, as saving and restoring both end in the
	// same bytes. StartSound and StopSound are handed over to set up and take down the sound
	// system around the run.
	return axRunBenchmarks(argc, argv,
		{
			axNearPair("BM_DbToScale", "BM_DbToScalePowf",
				"the same decibels turned to scales, their sums alike within 1.2 % (ours reads a table in 0.1 dB steps)",
				1.2e-2),
			axNearPair("BM_FindPortalPath", "BM_FindPortalPathDijkstra",
				"the same sound's shortest path through the portals, each crossed at its point nearest the line "
				"to the listener, as long within 0.2 % (ours measures with the fast inverse root)",
				2e-3),
			axRecordedPair("BM_OutputPass", "BM_OutputPassPlainLoop", "the same channels' sources set for the output, as many"),
			axNearPair("BM_DecodeOgg", "BM_DecodeOggVorbisfile",
				"decode the same Ogg Vorbis sound, as many values at the same level within 1 %", 1e-2),
			axNearPair("BM_DecodeMp3", "BM_DecodeMp3Mpg123",
				"decode the same MP3 sound, as many values at the same level within 1 %", 1e-2),
			axRecordedPair("BM_SaveWorld", "BM_SaveWorldMemcpy", "the sound world's state saved, the same bytes; a floor: memcpy"),
			axRecordedPair("BM_RestoreWorld", "BM_SaveWorldMemcpy",
				"the sound world's state restored, saving the same bytes again; a floor: memcpy"),
			axRecordedPair("BM_LowpassFast", "BM_LowpassBiquad", "low-pass filter the same samples to the same values"),
			axRecordedPair("BM_Comb", "BM_CombDelayLine", "comb filter the same samples to the same values"),
		},
		StartSound, StopSound);
}
