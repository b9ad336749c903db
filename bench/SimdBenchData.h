// The arrays and operations every SIMD benchmark works on.
#ifndef VORN3_BENCH_SIMDBENCHDATA_H
#define VORN3_BENCH_SIMDBENCHDATA_H

#include <cstring>

#include "lib/geometry/DrawVert.h"
#include "lib/math/JointTransform.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"
#include "lib/simd/Simd.h"

// The arrays every SIMD benchmark works on, 1024 elements each, filled once.
struct axSimdBenchData {
	static constexpr int N = 1024;
	static constexpr int JOINTS = 64;

	// Padded apart so that loads and stores of the same element never sit a
	// multiple of 4 KiB apart, where the processor would take a store to
	// alias a later load and stall.
	alignas(64) float src0[N];
	float pad0[16];
	float src1[N];
	float pad1[32];
	float dst[N];
	float pad2[48];
	unsigned char bytes[N];
	unsigned char memory[N * 4];
	unsigned char memoryCopy[N * 4];
	axVec2 vec2[N];
	axVec3 vec3a[N];
	axVec3 vec3b[N];
	axPlane planes[N];
	axDrawVert verts[N];
	int indexes[N];
	float fMin, fMax, dot;
	axVec2 min2, max2;
	axVec3 min3, max3;

	// Blending starts from startPose every time, since repeated blends
	// would converge on the targets.
	axJointQuat startPose[N];
	axJointQuat joints[N];
	axJointQuat targets[N];
	int jointIndex[N];
	axJointMat jointMats[JOINTS];
	// Two weights per vertex.
	axVec4 weights[N * 2];
	int weightIndex[N * 4];
	// A closed strip of N triangles over verts.
	int triangles[N * 3];
	axPlane trianglePlanes[N];

	// N frames of up to two source and six mix channels.
	float samples[N * 2];
	float mix[N * 6];
	int16_t converted[N * 6];
	float startVolumes[6];
	float endVolumes[6];

	void Fill();
	void RestartPose() { std::memcpy(joints, startPose, sizeof(joints)); }
};

// One benchmarked piece of work on the data.
struct axSimdBenchOp {
	const char *name;
	void (*run)(axSimdBenchData &data);
};

// The work as plain loops, compiled for the baseline x86-64 and for x86-64-v3.
extern const axSimdBenchOp simdLoopsBaseline[];
extern const axSimdBenchOp simdLoopsV3[];
extern const int simdLoopCount;

#endif
