// The wrapper library over the recording back end: its AHI mixer (four
// 8-bit voices at 44.1 kHz stereo) beside a plain nearest-sample loop, the
// whole module player per second of audio beside the mixer alone, and the
// matrix functions beside axMat4 and axMat3.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "lib/math/Mat3.h"
#include "lib/math/Mat4.h"
#include "port/system/AhiMixer.h"
#include "port/system/record/Record.h"
#include "port/vitreo/AhiEngine.h"
#include "port/vitreo/Matrix.h"
#include "tests/support/GameTree.h"
#include "tests/support/ModFileWriter.h"

namespace {

// Times pairs of benchmarks that do the same work, one side through the aos and vitreo code, the
// other through a plain loop or the axMat types. Each side stores its result under a name, and the
// ratios table at the end joins those names, so renaming a benchmark means changing its record
// call and the table too. Shared helpers build the inputs, which keeps both sides on the same
// data. Where a loop feeds its result back into its input, the recorded value is computed afresh
// afterwards, since the loop's own depends on the number of passes.
constexpr uint32_t RATE = 44100;

// ---- the mixer

struct voiceSetup_t {
	uint32_t frequency;
	// Both are 16.16 fixed point, 0x10000 being 1.0. A pan of 0 puts the voice wholly on the left
	// and 0x10000 wholly on the right.
	int32_t volume, pan;
};

const voiceSetup_t voiceSetups[4] = {{8287, 0x10000, 0x10000}, {4143, 0xC000, 0}, {16574, 0x8000, 0}, {11025, 0x4000, 0x10000}};

std::vector<int8_t> Sound(int voice) {
	return voice % 2 ? SawSample(64, 32) : SquareSample(32, 64);
}

// The stereo frames of a side's first second and their level, for the
// pairs' checks; later seconds start where the voices' loops had got to.
void RecordFirstMix(const char *benchmark, const std::vector<int16_t> &stereo) {
	// The timing loops call this on every pass; a name that already has a result keeps it, so the
	// sum below is not repeated.
	if (axBenchResults().count(benchmark)) {
		return;
	}
	double level = 0;
	for (const int16_t sample : stereo) {
		level += std::fabs(static_cast<double>(sample));
	}
	axBenchRecordNumbers(benchmark, {static_cast<double>(stereo.size() / 2), level / static_cast<double>(stereo.size())});
}

void BM_AhiMixerSecond(benchmark::State &state) {
	std::vector<int8_t> sounds[4];
	aos::axAhiMixer mixer;
	aos::audioCtrl_t audio{};
	mixer.Open({4, 4, RATE, nullptr, 50 << 16}, &audio);
	for (uint16_t v = 0; v < 4; v++) {
		sounds[v] = Sound(v);
		mixer.LoadSound(v, {aos::AHI_MONO_8, sounds[v].data(), static_cast<uint32_t>(sounds[v].size())});
		mixer.SetFrequency(v, voiceSetups[v].frequency);
		mixer.SetVolume(v, voiceSetups[v].volume, voiceSetups[v].pan);
		mixer.SetSound(v, v, 0, 0, true);
	}
	mixer.SetPlaying(true);
	std::vector<int16_t> out(RATE * 2);
	for (auto _ : state) {
		mixer.Render(out.data(), RATE);
		benchmark::DoNotOptimize(out.data());
		RecordFirstMix("BM_AhiMixerSecond", out);
	}
	axBenchRecord("BM_AhiMixerSecond frames", std::to_string(RATE) + " frames mixed a pass");
	state.SetItemsProcessed(state.iterations() * RATE);
}
BENCHMARK(BM_AhiMixerSecond);

// Each voice's sample at its position, scaled and panned, summed and clamped.
void BM_NearestSampleLoopSecond(benchmark::State &state) {
	std::vector<int8_t> sounds[4];
	for (int v = 0; v < 4; v++) {
		sounds[v] = Sound(v);
	}
	// 32.32 fixed point: the high word is the sample index, the low word the fraction. They carry
	// over from pass to pass.
	uint64_t positions[4] = {};
	std::vector<int16_t> out(RATE * 2);
	for (auto _ : state) {
		for (uint32_t i = 0; i < RATE; i++) {
			int32_t left = 0, right = 0;
			for (int v = 0; v < 4; v++) {
				const uint64_t length = uint64_t(sounds[v].size()) << 32;
				const int32_t sample = sounds[v][positions[v] >> 32] * 256;
				// The inner product is the voice's gain on this side in 16.16. Voice 1 has a left
				// gain of 0xC000, so a sample of 100, widened to 25600, adds 19200 to the left and
				// nothing to the right. The products need 64 bits: 0xC000 * 0x10000 is already
				// beyond int32_t.
				left += int32_t(int64_t(sample) * (int64_t(voiceSetups[v].volume) * (0x10000 - voiceSetups[v].pan) >> 16) >> 16);
				right += int32_t(int64_t(sample) * (int64_t(voiceSetups[v].volume) * voiceSetups[v].pan >> 16) >> 16);
				positions[v] += (uint64_t(voiceSetups[v].frequency) << 32) / RATE;
				// One subtraction is enough because each voice steps by less than a sample per
				// frame (voice 3 by 11025 / 44100, a quarter). Subtracting instead of resetting to
				// zero keeps the fraction.
				if (positions[v] >= length) {
					positions[v] -= length;
				}
			}
			// Dividing by the voice count keeps the sum in range: the gains on a side add up to
			// 1.25, so samples of -32768 give -40960, which becomes -10240.
			out[i * 2] = int16_t(std::clamp(left / 4, -32768, 32767));
			out[i * 2 + 1] = int16_t(std::clamp(right / 4, -32768, 32767));
		}
		benchmark::DoNotOptimize(out.data());
		RecordFirstMix("BM_NearestSampleLoopSecond", out);
	}
	state.SetItemsProcessed(state.iterations() * RATE);
}
BENCHMARK(BM_NearestSampleLoopSecond);

// ---- the whole player

// Four voices of notes and effects on every row, the song looping for ever.
std::string LoopingModule() {
	axModSpec spec;
	axModSample square;
	square.data = SquareSample(32, 64);
	square.loopLength = 2048;
	axModSample saw;
	saw.data = SawSample(64, 32);
	saw.loopLength = 2048;
	spec.samples = {square, saw};
	static const int periods[] = {856, 428, 214, 113, 640, 320};
	static const int effects[] = {0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0xA, 0xE};
	for (int row = 0; row < 64; row++) {
		for (int channel = 0; channel < 4; channel++) {
			// Neighbouring channels take neighbouring effects, so a row runs four different ones,
			// while the factor of 3 below makes each channel alternate between two periods, 856
			// and 113 on channel 0.
			const int effect = effects[(row + channel) % 10];
			SetModNote(spec.patterns[0], row, channel,
				{1 + (row + channel) % 2, periods[(row * 3 + channel) % 6], effect, effect == 0xE ? 0x93 : 0x23});
		}
	}
	// Replaces the note the loop put here. In the module format effect 0xB jumps to the given song
	// position, here the first.
	SetModNote(spec.patterns[0], 63, 0, {0, 0, 0xB, 0x00});
	return MakeModFile(spec);
}

void BM_ModulePlayerSecond(benchmark::State &state) {
	const std::string directory = MakeTempDirectory("vorn3-bench-port");
	const std::string path = directory + "/loop.mod";
	if (FILE *file = std::fopen(path.c_str(), "wb")) {
		const std::string bytes = LoopingModule();
		std::fwrite(bytes.data(), 1, bytes.size(), file);
		std::fclose(file);
	}
	// The recording is global and the benchmark library may run this function several times while
	// it settles on a pass count, so each run begins with a reset.
	aos::record::Reset();
	vitreo::StartAHIEngine(path.c_str());
	size_t frames = 0;
	for (auto _ : state) {
		aos::record::RunPlayerTicks(50);
		// Counting and clearing stay out of the time. The count has to be read before ClearMixed,
		// and clearing on every pass makes it cover that pass alone: 50 ticks of 882 frames are
		// the 44100 the check expects.
		state.PauseTiming();
		frames = aos::record::Mixed().size() / 2;
		aos::record::ClearCalls();
		aos::record::ClearMixed();
		state.ResumeTiming();
	}
	axBenchRecord("BM_ModulePlayerSecond", std::to_string(frames) + " frames mixed a pass");
	state.SetItemsProcessed(state.iterations() * RATE);
	vitreo::StopAHIEngine("MODULE");
	RemoveTree(directory);
}
BENCHMARK(BM_ModulePlayerSecond);

// ---- matrices

vitreo::LibMatrix Sample(float seed) {
	vitreo::LibMatrix m;
	for (int i = 0; i < 16; i++) {
		// The values follow from the seed alone, so each side can build the same matrix again.
		m.m[i / 4][i % 4] = std::sin(seed + i) * 3.0f;
	}
	return m;
}

axMat4 ToMat4(const vitreo::LibMatrix &m) {
	axMat4 a;
	// Copies the 16 floats in storage order without transposing, so it relies on axMat4 holding
	// them packed as m.m does.
	std::memcpy(&a, m.m, sizeof(m.m));
	return a;
}

// The words of a side's matrix, for the pairs' checks.
void RecordMatrix(const std::string &benchmark, const float *words, int count) {
	axBenchRecordNumbers(benchmark, std::vector<double>(words, words + count));
}

void BM_LibMatrixMultiply(benchmark::State &state) {
	vitreo::LibMatrix a = Sample(1), b = Sample(2);
	for (auto _ : state) {
		vitreo::matrixMultiply(&a, &a, &b);
		benchmark::DoNotOptimize(a);
	}
	vitreo::LibMatrix product, first = Sample(1);
	vitreo::matrixMultiply(&product, &first, &b);
	RecordMatrix("BM_LibMatrixMultiply", &product.m[0][0], 16);
}
BENCHMARK(BM_LibMatrixMultiply);

void BM_Mat4Multiply(benchmark::State &state) {
	axMat4 a = ToMat4(Sample(1)), b = ToMat4(Sample(2));
	for (auto _ : state) {
		a = a * b;
		benchmark::DoNotOptimize(a);
	}
	const axMat4 product = ToMat4(Sample(1)) * b;
	RecordMatrix("BM_Mat4Multiply", product.ToFloatPtr(), 16);
}
BENCHMARK(BM_Mat4Multiply);

void BM_LibMatrixTranspose(benchmark::State &state) {
	vitreo::LibMatrix a = Sample(3);
	for (auto _ : state) {
		vitreo::matrixTranspose(&a, &a);
		benchmark::DoNotOptimize(a);
	}
	// An even number of in-place transposes gives the sample back and an odd number its transpose,
	// so the recorded one is made separately.
	vitreo::LibMatrix transposed, sample = Sample(3);
	vitreo::matrixTranspose(&transposed, &sample);
	RecordMatrix("BM_LibMatrixTranspose", &transposed.m[0][0], 16);
}
BENCHMARK(BM_LibMatrixTranspose);

void BM_Mat4Transpose(benchmark::State &state) {
	axMat4 a = ToMat4(Sample(3));
	for (auto _ : state) {
		a = a.Transpose();
		benchmark::DoNotOptimize(a);
	}
	const axMat4 transposed = ToMat4(Sample(3)).Transpose();
	RecordMatrix("BM_Mat4Transpose", transposed.ToFloatPtr(), 16);
}
BENCHMARK(BM_Mat4Transpose);

void BM_LibMatrixInvert3x3(benchmark::State &state) {
	const vitreo::LibMatrix a = Sample(4);
	vitreo::LibMatrix inverse;
	for (auto _ : state) {
		benchmark::DoNotOptimize(vitreo::matrixInvert3x3(&inverse, &a));
		benchmark::ClobberMemory();
	}
	// Takes words 0-2, 4-6 and 8-10 of the 4x4 matrix, leaving out the fourth of each row, to line
	// up with the nine floats of axMat3.
	const float upper[9] = {inverse.m[0][0], inverse.m[0][1], inverse.m[0][2], inverse.m[1][0], inverse.m[1][1],
		inverse.m[1][2], inverse.m[2][0], inverse.m[2][1], inverse.m[2][2]};
	RecordMatrix("BM_LibMatrixInvert3x3", upper, 9);
}
BENCHMARK(BM_LibMatrixInvert3x3);

void BM_Mat3Inverse(benchmark::State &state) {
	const vitreo::LibMatrix s = Sample(4);
	const axMat3 a(s.m[0][0], s.m[0][1], s.m[0][2], s.m[1][0], s.m[1][1], s.m[1][2], s.m[2][0], s.m[2][1], s.m[2][2]);
	for (auto _ : state) {
		// InverseSelf overwrites its object, so each pass needs a new copy, whose cost is part of
		// the time.
		axMat3 inverse = a;
		benchmark::DoNotOptimize(inverse.InverseSelf());
		benchmark::DoNotOptimize(inverse);
	}
	axMat3 inverse = a;
	inverse.InverseSelf();
	RecordMatrix("BM_Mat3Inverse", inverse.ToFloatPtr(), 9);
}
BENCHMARK(BM_Mat3Inverse);

// A model-view-projection of the library's own steps, beside the same
// matrices built and multiplied as axMat4; the angles come from memory, so
// that neither is worked out by the compiler.
volatile float turn = 30.0f, view = 60.0f;

void BM_LibMatrixTransformChain(benchmark::State &state) {
	vitreo::LibMatrix last;
	for (auto _ : state) {
		vitreo::LibMatrix m;
		vitreo::matrixLoadIdentity(&m);
		vitreo::matrixScale(&m, 2, 2, 2);
		vitreo::matrixTranslate(&m, 1, 2, 3);
		vitreo::matrixRotate(&m, turn, 0, 1, 0);
		vitreo::matrixPerspective(&m, view, 1.5f, 1, 100);
		benchmark::DoNotOptimize(m);
		last = m;
	}
	RecordMatrix("BM_LibMatrixTransformChain", &last.m[0][0], 16);
}
BENCHMARK(BM_LibMatrixTransformChain);

void BM_Mat4TransformChain(benchmark::State &state) {
	axMat4 last;
	for (auto _ : state) {
		const float c = std::cos(turn * 0.017453294f), s = std::sin(turn * 0.017453294f);
		// The constants are pi / 180 above and pi / 360 here, so h is the tangent of half the view
		// angle: 60 degrees gives h = 0.577 and, at an aspect of 1.5, w = 0.866.
		const float h = std::tan(view * 0.008726647f), w = h * 1.5f;
		const axMat4 scale(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
		const axMat4 translation(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1);
		const axMat4 rotation(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1);
		const axMat4 projection(1 / w, 0, 0, 0, 0, 1 / h, 0, 0, 0, 0, -101.0f / 99, -1, 0, 0, -200.0f / 99, 0);
		// The nesting follows the order of the library's calls: scale, translation, rotation,
		// projection. Matrix products do not commute, so a reordering on one side has to be made
		// on the other.
		axMat4 m = projection * (rotation * (translation * scale));
		benchmark::DoNotOptimize(m);
		last = m;
	}
	RecordMatrix("BM_Mat4TransformChain", last.ToFloatPtr(), 16);
}
BENCHMARK(BM_Mat4TransformChain);

// The module entry compares two texts recorded under different names, which have to agree letter
// for letter; the mixer's main record holds numbers instead. Transposing only moves words, so its
// tolerance is zero, while the other matrix pairs allow for rounding.
const std::vector<axBenchRatio> ratios = {
	axNearPair("BM_AhiMixerSecond", "BM_NearestSampleLoopSecond",
		"a second of the same voices mixed: as many frames at the same mean level within 1 %", 0.01),
	{"BM_ModulePlayerSecond", "BM_AhiMixerSecond", "a second of mixing, as many frames a pass; ours also plays the module",
		axSameRecorded("BM_ModulePlayerSecond", "BM_AhiMixerSecond frames")},
	axNearPair("BM_LibMatrixMultiply", "BM_Mat4Multiply", "multiply the same 4x4 matrices: the same product within 1e-5", 1e-5),
	axNearPair("BM_LibMatrixTranspose", "BM_Mat4Transpose", "transpose the same 4x4 matrices: the same words", 0.0),
	axNearPair("BM_LibMatrixInvert3x3", "BM_Mat3Inverse", "invert the same 3x3 matrices: the same inverse within 1e-5", 1e-5),
	axNearPair("BM_LibMatrixTransformChain", "BM_Mat4TransformChain",
		"the same chain of transforms: the same matrix within 1e-5", 1e-5),
};

}

int main(int argc, char **argv) {
	return axRunBenchmarks(argc, argv, ratios);
}
