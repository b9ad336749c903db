// The generic SIMD processor against plain loops of the same work, compiled
// by the same compiler for the baseline x86-64 and for x86-64-v3, side by
// side on the same 1024 elements; the ratios are printed at the end.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/SimdBenchData.h"
#include "lib/math/Angles.h"
#include "lib/simd/Simd.h"
#include "lib/simd/SimdTest.h"

// The random values come from one stream that starts at the same seed on each call, so two objects
// filled by the same program hold equal data; DifferenceAfterOneRun counts on that. The order of
// the draws is part of the data: a draw added in the middle changes what comes after it.
void axSimdBenchData::Fill() {
	axLinearRandom random(axSIMDTest::TEST_SEED);
	auto s = [&](float scale) { return random.NextSignedFloat() * scale; };
	for (int i = 0; i < N; i++) {
		src0[i] = s(10.0f);
		// src1 is the last operand of the Div entries, so values nearer to zero than 0.1 are drawn
		// again. A quotient by it is then at most ten times its numerator: 4 / 0.1 is 40.
		do {
			src1[i] = s(10.0f);
		} while (src1[i] > -0.1f && src1[i] < 0.1f);
		// dst gets values too, because entries such as Negate16 and AddAssign16 work on what it
		// already holds.
		dst[i] = s(10.0f);
		vec2[i].Set(s(10.0f), s(10.0f));
		vec3a[i].Set(s(10.0f), s(10.0f), s(10.0f));
		vec3b[i].Set(s(10.0f), s(10.0f), s(10.0f));
		planes[i] = axPlane(vec3a[i].x, vec3a[i].y, vec3a[i].z, s(10.0f));
		verts[i] = axDrawVert();
		verts[i].xyz = vec3b[i];
		verts[i].st.Set(s(1.0f), s(1.0f));
		// 7 and 1024 have no common factor, so the indexes visit each vertex once, out of order:
		// 146 gives 1022 and 147 wraps to 5.
		indexes[i] = (i * 7) % N;
		bytes[i] = 0;

		startPose[i].q = axAngles(s(180.0f), s(180.0f), s(180.0f)).ToQuat();
		startPose[i].t.Set(s(10.0f), s(10.0f), s(10.0f));
		targets[i].q = axAngles(s(180.0f), s(180.0f), s(180.0f)).ToQuat();
		targets[i].t.Set(s(10.0f), s(10.0f), s(10.0f));
		jointIndex[i] = i;

		// Neighbouring triangles share vertices and the last two wrap: triangle 1023 is 1023, 0,
		// 1. Each vertex thus belongs to three triangles, the number Tolerance reckons with.
		triangles[i * 3 + 0] = i;
		triangles[i * 3 + 1] = (i + 1) % N;
		triangles[i * 3 + 2] = (i + 2) % N;
	}
	for (int i = 0; i < N * 4; i++) {
		memory[i] = static_cast<unsigned char>(random.NextInt());
	}
	for (axJointMat &m : jointMats) {
		m.SetRotation(axAngles(s(180.0f), s(180.0f), s(180.0f)).ToMat3());
		m.SetTranslation(axVec3(s(2.0f), s(2.0f), s(2.0f)));
	}
	// Two weights per vertex. Runs of 32 weights share a joint, so the 2048 weights reach joints 0
	// to 63 and jointMats must hold at least 64.
	for (int k = 0; k < N * 2; k++) {
		weights[k].Set(s(2.0f), s(2.0f), s(2.0f), s(1.0f));
		// A byte offset into the matrices, not an index: weight 33 gets 1 * sizeof(axJointMat).
		// The value beside it is 1 on the odd weights, the second of each pair.
		weightIndex[k * 2 + 0] = (k / 32) * static_cast<int>(sizeof(axJointMat));
		weightIndex[k * 2 + 1] = k % 2;
	}
	for (float &f : samples) {
		f = s(32767.0f);
	}
	// mix is an input as well: MixedSoundToSamples reads it, whether or not a mixing entry has run
	// before.
	for (float &f : mix) {
		f = s(1000.0f);
	}
	for (int c = 0; c < 6; c++) {
		startVolumes[c] = s(1.0f);
		endVolumes[c] = s(1.0f);
	}
}

namespace {

constexpr int N = axSimdBenchData::N;

// Shared by the timed benchmarks and not filled again between them, so an operation finds what the
// ones before it left. DifferenceAfterOneRun works on two objects of its own instead.
axSimdBenchData data;

// The processor as callers reach it: one virtual call through SIMDProcessor.
const axSimdBenchOp genericOps[] = {
	{"Add_constant", [](axSimdBenchData &d) { SIMDProcessor->Add(d.dst, 4.0f, d.src1, N); }},
	{"Add", [](axSimdBenchData &d) { SIMDProcessor->Add(d.dst, d.src0, d.src1, N); }},
	{"Sub_constant", [](axSimdBenchData &d) { SIMDProcessor->Sub(d.dst, 4.0f, d.src1, N); }},
	{"Sub", [](axSimdBenchData &d) { SIMDProcessor->Sub(d.dst, d.src0, d.src1, N); }},
	{"Mul_constant", [](axSimdBenchData &d) { SIMDProcessor->Mul(d.dst, 4.0f, d.src1, N); }},
	{"Mul", [](axSimdBenchData &d) { SIMDProcessor->Mul(d.dst, d.src0, d.src1, N); }},
	{"Div_constant", [](axSimdBenchData &d) { SIMDProcessor->Div(d.dst, 4.0f, d.src1, N); }},
	{"Div", [](axSimdBenchData &d) { SIMDProcessor->Div(d.dst, d.src0, d.src1, N); }},
	{"MulAdd_constant", [](axSimdBenchData &d) { SIMDProcessor->MulAdd(d.dst, 0.123f, d.src1, N); }},
	{"MulAdd", [](axSimdBenchData &d) { SIMDProcessor->MulAdd(d.dst, d.src0, d.src1, N); }},
	{"MulSub_constant", [](axSimdBenchData &d) { SIMDProcessor->MulSub(d.dst, 0.123f, d.src1, N); }},
	{"MulSub", [](axSimdBenchData &d) { SIMDProcessor->MulSub(d.dst, d.src0, d.src1, N); }},
	{"Dot_vec3_vec3s", [](axSimdBenchData &d) { SIMDProcessor->Dot(d.dst, axVec3(1, 2, 3), d.vec3a, N); }},
	{"Dot_vec3_planes", [](axSimdBenchData &d) { SIMDProcessor->Dot(d.dst, axVec3(1, 2, 3), d.planes, N); }},
	{"Dot_vec3_verts", [](axSimdBenchData &d) { SIMDProcessor->Dot(d.dst, axVec3(1, 2, 3), d.verts, N); }},
	{"Dot_plane_vec3s", [](axSimdBenchData &d) { SIMDProcessor->Dot(d.dst, axPlane(1, 2, 3, 4), d.vec3a, N); }},
	{"Dot_plane_planes", [](axSimdBenchData &d) { SIMDProcessor->Dot(d.dst, axPlane(1, 2, 3, 4), d.planes, N); }},
	{"Dot_plane_verts", [](axSimdBenchData &d) { SIMDProcessor->Dot(d.dst, axPlane(1, 2, 3, 4), d.verts, N); }},
	{"Dot_vec3s_vec3s", [](axSimdBenchData &d) { SIMDProcessor->Dot(d.dst, d.vec3a, d.vec3b, N); }},
	{"Dot_floats", [](axSimdBenchData &d) { SIMDProcessor->Dot(d.dot, d.src0, d.src1, N); }},
	{"CmpGT", [](axSimdBenchData &d) { SIMDProcessor->CmpGT(d.bytes, d.src0, 0.0f, N); }},
	{"CmpGT_bit", [](axSimdBenchData &d) { SIMDProcessor->CmpGT(d.bytes, 2, d.src0, 0.0f, N); }},
	{"CmpGE", [](axSimdBenchData &d) { SIMDProcessor->CmpGE(d.bytes, d.src0, 0.0f, N); }},
	{"CmpGE_bit", [](axSimdBenchData &d) { SIMDProcessor->CmpGE(d.bytes, 2, d.src0, 0.0f, N); }},
	{"CmpLT", [](axSimdBenchData &d) { SIMDProcessor->CmpLT(d.bytes, d.src0, 0.0f, N); }},
	{"CmpLT_bit", [](axSimdBenchData &d) { SIMDProcessor->CmpLT(d.bytes, 2, d.src0, 0.0f, N); }},
	{"CmpLE", [](axSimdBenchData &d) { SIMDProcessor->CmpLE(d.bytes, d.src0, 0.0f, N); }},
	{"CmpLE_bit", [](axSimdBenchData &d) { SIMDProcessor->CmpLE(d.bytes, 2, d.src0, 0.0f, N); }},
	{"MinMax_floats", [](axSimdBenchData &d) { SIMDProcessor->MinMax(d.fMin, d.fMax, d.src0, N); }},
	{"MinMax_vec2s", [](axSimdBenchData &d) { SIMDProcessor->MinMax(d.min2, d.max2, d.vec2, N); }},
	{"MinMax_vec3s", [](axSimdBenchData &d) { SIMDProcessor->MinMax(d.min3, d.max3, d.vec3a, N); }},
	{"MinMax_verts", [](axSimdBenchData &d) { SIMDProcessor->MinMax(d.min3, d.max3, d.verts, N); }},
	{"MinMax_indexed_verts", [](axSimdBenchData &d) { SIMDProcessor->MinMax(d.min3, d.max3, d.verts, d.indexes, N); }},
	{"Clamp", [](axSimdBenchData &d) { SIMDProcessor->Clamp(d.dst, d.src0, -1.0f, 1.0f, N); }},
	{"ClampMin", [](axSimdBenchData &d) { SIMDProcessor->ClampMin(d.dst, d.src0, -1.0f, N); }},
	{"ClampMax", [](axSimdBenchData &d) { SIMDProcessor->ClampMax(d.dst, d.src0, 1.0f, N); }},
	{"Memcpy", [](axSimdBenchData &d) { SIMDProcessor->Memcpy(d.memoryCopy, d.memory, N * 4); }},
	{"Memset", [](axSimdBenchData &d) { SIMDProcessor->Memset(d.memoryCopy, 0x5A, N * 4); }},
	{"Zero16", [](axSimdBenchData &d) { SIMDProcessor->Zero16(d.dst, N); }},
	{"Negate16", [](axSimdBenchData &d) { SIMDProcessor->Negate16(d.dst, N); }},
	{"Copy16", [](axSimdBenchData &d) { SIMDProcessor->Copy16(d.dst, d.src0, N); }},
	{"Add16", [](axSimdBenchData &d) { SIMDProcessor->Add16(d.dst, d.src0, d.src1, N); }},
	{"Sub16", [](axSimdBenchData &d) { SIMDProcessor->Sub16(d.dst, d.src0, d.src1, N); }},
	{"Mul16", [](axSimdBenchData &d) { SIMDProcessor->Mul16(d.dst, d.src0, 0.5f, N); }},
	{"AddAssign16", [](axSimdBenchData &d) { SIMDProcessor->AddAssign16(d.dst, d.src0, N); }},
	{"SubAssign16", [](axSimdBenchData &d) { SIMDProcessor->SubAssign16(d.dst, d.src0, N); }},
	{"MulAssign16", [](axSimdBenchData &d) { SIMDProcessor->MulAssign16(d.dst, -1.0f, N); }},
	{"BlendJoints",
		[](axSimdBenchData &d) {
			// The blend moves joints 0.3 of the way to targets in place, so the pose is put back
			// first. Without that, ten runs would leave only 0.7^10, about 3 %, of the distance to
			// blend. The restart is part of the measured time.
			d.RestartPose();
			SIMDProcessor->BlendJoints(d.joints, d.targets, 0.3f, d.jointIndex, N);
		}},
	{"TransformVerts",
		[](axSimdBenchData &d) {
			SIMDProcessor->TransformVerts(d.verts, N, d.jointMats, d.weights, d.weightIndex, N * 2);
		}},
	{"DeriveTangents",
		[](axSimdBenchData &d) { SIMDProcessor->DeriveTangents(d.trianglePlanes, d.verts, N, d.triangles, N * 3); }},
	{"MixSoundTwoSpeakerMono",
		[](axSimdBenchData &d) {
			SIMDProcessor->MixSoundTwoSpeakerMono(d.mix, d.samples, N, d.startVolumes, d.endVolumes);
		}},
	{"MixSoundTwoSpeakerStereo",
		[](axSimdBenchData &d) {
			SIMDProcessor->MixSoundTwoSpeakerStereo(d.mix, d.samples, N, d.startVolumes, d.endVolumes);
		}},
	{"MixSoundSixSpeakerMono",
		[](axSimdBenchData &d) {
			SIMDProcessor->MixSoundSixSpeakerMono(d.mix, d.samples, N, d.startVolumes, d.endVolumes);
		}},
	{"MixSoundSixSpeakerStereo",
		[](axSimdBenchData &d) {
			SIMDProcessor->MixSoundSixSpeakerStereo(d.mix, d.samples, N, d.startVolumes, d.endVolumes);
		}},
	{"MixedSoundToSamples", [](axSimdBenchData &d) { SIMDProcessor->MixedSoundToSamples(d.converted, d.mix, N * 6); }},
};

// The data are filled on the first run, once the library has started.
void Run(benchmark::State &state, void (*run)(axSimdBenchData &)) {
	// The comma expression lets a void call initialise a static, which the language runs once
	// however many benchmarks come through here. It stands before the timed loop, so the filling
	// is not measured.
	static const bool filled = (data.Fill(), true);
	(void)filled;
	for (auto _ : state) {
		run(data);
		// Makes the compiler treat the written arrays as read by someone, so that it cannot drop
		// stores whose results are not used here.
		benchmark::ClobberMemory();
	}
	// Counted as 1024 items whatever the operation handles, also for MixedSoundToSamples with its
	// N * 6 values; items per second compare only between versions of one operation.
	state.SetItemsProcessed(state.iterations() * N);
}

// Two sides' results from the same filled arrays. The arrays start from the
// same zeroed bytes, so every 4-byte word either side left can be compared:
// equal words pass, and words that differ pass only as finite floats within
// the given relative tolerance.
std::string DifferenceAfterOneRun(
	void (*ours)(axSimdBenchData &), void (*alternative)(axSimdBenchData &), float tolerance) {
	// The loops take the arrays' alignment as given.
	constexpr size_t align = alignof(axSimdBenchData);
	// aligned_alloc wants a size that is a multiple of the alignment.
	constexpr size_t bytes = (sizeof(axSimdBenchData) + align - 1) / align * align;
	void *memory[2] = {std::aligned_alloc(align, bytes), std::aligned_alloc(align, bytes)};
	// free accepts null, so both pointers can go to it whichever allocation failed. The text takes
	// the place of a difference, so a check that could not run does not pass for agreement.
	if (memory[0] == nullptr || memory[1] == nullptr) {
		std::free(memory[0]);
		std::free(memory[1]);
		return "no memory for the check";
	}
	// The comparison walks the whole object, padding included, so bytes that nothing writes must
	// start out equal on both sides.
	std::memset(memory[0], 0, bytes);
	std::memset(memory[1], 0, bytes);
	axSimdBenchData *sides[2] = {new (memory[0]) axSimdBenchData, new (memory[1]) axSimdBenchData};
	sides[0]->Fill();
	sides[1]->Fill();
	ours(*sides[0]);
	alternative(*sides[1]);
	std::string difference;
	const size_t words = sizeof(axSimdBenchData) / 4;
	for (size_t w = 0; w < words && difference.empty(); w++) {
		uint32_t bits[2];
		float value[2];
		// Each word is read as an integer and as a float whatever the array there holds; memcpy
		// does this without breaking the aliasing rules.
		for (int s = 0; s < 2; s++) {
			std::memcpy(&bits[s], reinterpret_cast<const unsigned char *>(sides[s]) + w * 4, 4);
			std::memcpy(&value[s], &bits[s], 4);
		}
		// Settled on the bits first, so the same NaN on both sides passes. Zeros of opposite sign
		// differ here but pass the tolerance below.
		if (bits[0] == bits[1]) {
			continue;
		}
		// The tolerance is relative above 1 and absolute below: 1e-5 allows 0.01 at a value of
		// 1000, but still 1e-5 at 0.001.
		const float scale = std::fmax(1.0f, std::fmax(std::fabs(value[0]), std::fabs(value[1])));
		// NaN has to be caught by isfinite, since a comparison with it is false and would let the
		// word pass.
		if (!std::isfinite(value[0]) || !std::isfinite(value[1]) || std::fabs(value[0] - value[1]) > tolerance * scale) {
			char text[128];
			std::snprintf(text, sizeof(text), "byte %zu of the arrays differs (%08x against %08x)", w * 4,
				static_cast<unsigned>(bits[0]), static_cast<unsigned>(bits[1]));
			difference = text;
		}
	}
	// The objects go without a destructor call, so axSimdBenchData must not own memory or other
	// resources.
	std::free(memory[0]);
	std::free(memory[1]);
	return difference;
}

// The rounding a different order of the same operations gives. The tangents
// are normalised by the processor's one-step reciprocal square root, within
// 0.18 % of the loops' exact one, and a corner sums up to three of them.
float Tolerance(const char *operation) {
	// Three tangents at 0.18 % each add up to 0.54 %, which 6e-3 just covers.
	return std::strcmp(operation, "DeriveTangents") == 0 ? 6e-3f : 1e-5f;
}

// Builds the ratio of two benchmarks known by their registered names. The check is only wrapped
// here, not run; the lambda copies the two function pointers and the tolerance, so it does not
// depend on these parameters staying alive.
axBenchRatio SimdPair(const std::string &ours, const std::string &alternative, const axSimdBenchOp &generic,
	const axSimdBenchOp &loop) {
	void (*runOurs)(axSimdBenchData &) = generic.run;
	void (*runLoop)(axSimdBenchData &) = loop.run;
	const float tolerance = Tolerance(generic.name);
	char alike[160];
	std::snprintf(alike, sizeof(alike),
		"%s over the same 1024-element arrays, every word left alike within %g of its size", generic.name,
		static_cast<double>(tolerance));
	return axBenchRatio(ours, alternative, alike,
		[runOurs, runLoop, tolerance]() { return DifferenceAfterOneRun(runOurs, runLoop, tolerance); });
}

// Tests three of the extensions that x86-64-v3 brings. Where it returns false, main leaves the
// loop-v3 entries out, since running them could hit an instruction the processor does not have.
bool HasV3() {
#if defined(__x86_64__)
	__builtin_cpu_init();
	return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2");
#else
	return false;
#endif
}

}

// Per operation the time of the generic code over that of each plain loop
// (above 1: the generic code is slower).
int main(int argc, char **argv) {
	const bool withV3 = HasV3();
	std::vector<axBenchRatio> ratios;
	// The three tables run in parallel: index i must stand for the same operation in each, and
	// genericOps needs at least simdLoopCount entries.
	for (int i = 0; i < simdLoopCount; i++) {
		const axSimdBenchOp &op = genericOps[i];
		// A shifted or renamed entry would set the times of different work against each other, so
		// the program ends before any benchmark has run.
		if (std::strcmp(op.name, simdLoopsBaseline[i].name) != 0 || std::strcmp(op.name, simdLoopsV3[i].name) != 0) {
			std::fprintf(stderr, "bench_lib_simd: operation tables differ at %s\n", op.name);
			return 1;
		}
		const std::string generic = std::string("generic/") + op.name;
		// op.run is handed on to Run as its second argument. The name must be spelt as in the
		// SimdPair call below, which refers to the benchmark by it.
		benchmark::RegisterBenchmark(generic.c_str(), Run, op.run);
		benchmark::RegisterBenchmark((std::string("loop/") + op.name).c_str(), Run, simdLoopsBaseline[i].run);
		ratios.push_back(SimdPair(generic, std::string("loop/") + op.name, op, simdLoopsBaseline[i]));
		if (withV3) {
			benchmark::RegisterBenchmark((std::string("loop-v3/") + op.name).c_str(), Run, simdLoopsV3[i].run);
			ratios.push_back(SimdPair(generic, std::string("loop-v3/") + op.name, op, simdLoopsV3[i]));
		}
	}
	return axRunBenchmarks(argc, argv, ratios);
}
