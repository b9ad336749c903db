// The generic processor's render geometry: point culls, triangle planes,
// tangents, light vectors, specular coordinates and shadow caches.
#include "lib/simd/SimdGeneric.h"

#include <cstring>
#include <memory>

#include "lib/geometry/DrawVert.h"
#include "lib/math/Math.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

namespace {

// 1 when the float's sign bit is set, so -0 counts as negative.
inline unsigned int SignBit(float f) {
	return axMath::FloatBits(f) >> 31;
}

// v scaled by the approximate reciprocal of its length; a zero vector stays zero.
inline axVec3 RSqrtNormal(const axVec3 &v) {
	return v * axMath::RSqrt(v * v);
}

// One cleared byte per vertex. Meshes of ordinary size keep them on the
// stack; a large one takes them from the heap, since the stack of the
// target is small.
class axUsedVertexFlags {
public:
	explicit axUsedVertexFlags(int count) {
		if (count <= LOCAL_COUNT) {
			flags = local;
			std::memset(local, 0, static_cast<size_t>(count > 0 ? count : 0));
		} else {
			heap.reset(new unsigned char[static_cast<size_t>(count)]());
			flags = heap.get();
		}
	}
	unsigned char &operator[](int i) { return flags[i]; }

private:
	static constexpr int LOCAL_COUNT = 4096;
	unsigned char local[LOCAL_COUNT];
	std::unique_ptr<unsigned char[]> heap;
	unsigned char *flags;
};

// Runs op(v) once for every vertex that an index names, in vertex order.
template <typename Op> void ForIndexedVertices(int numVerts, const int *indexes, int numIndexes, Op op) {
	axUsedVertexFlags used(numVerts);
	for (int i = 0; i < numIndexes; i++) {
		used[indexes[i]] = 1;
	}
	for (int v = 0; v < numVerts; v++) {
		if (used[v]) {
			op(v);
		}
	}
}

#if defined(__x86_64__)
// The culls take a vertex's distances to the planes at once, a lane per
// plane, in eight lanes: the trace's four planes for two vertices, or the
// decal's six for one. They are compiled twice, for processors with
// eight-float registers and for the rest (two four-float halves), the form
// the processor runs chosen when the program starts. Every lane sums in the
// scalar distance's order of operations with no fused multiply-add, so its
// sign bit is the scalar sum's in either form; the bits come from one mask
// of each half's lanes.
#define CULL_CLONES __attribute__((target_clones("avx", "default")))
typedef float floats4_t __attribute__((vector_size(16)));
typedef float floats8_t __attribute__((vector_size(32)));

// The first point's coordinates and the second's, as the lanes of two
// halves: one load of each point's 16 bytes (its position and the float
// after it).
struct pointLanes_t {
	floats8_t x, y, z;
};

[[gnu::always_inline]] inline floats4_t LoadPoint(const axDrawVert &v) {
	floats4_t p;
	std::memcpy(&p, &v, sizeof(p));
	return p;
}

[[gnu::always_inline]] inline pointLanes_t PointLanes(const axDrawVert &first, const axDrawVert &second) {
	const floats4_t a = LoadPoint(first), b = LoadPoint(second);
	return { __builtin_shufflevector(a, b, 0, 0, 0, 0, 4, 4, 4, 4), __builtin_shufflevector(a, b, 1, 1, 1, 1, 5, 5, 5, 5),
		__builtin_shufflevector(a, b, 2, 2, 2, 2, 6, 6, 6, 6) };
}

// The functions compiled twice pass vectors of eight floats to the calls
// inlined into them by reference: Clang refuses one passed by value from
// the wide form to a function built without it.

// The sign bits of each half's four lanes, lane i at bit i.
[[gnu::always_inline]] inline unsigned int LowSignBits(const floats8_t &v) {
	return static_cast<unsigned int>(__builtin_ia32_movmskps(__builtin_shufflevector(v, v, 0, 1, 2, 3)));
}

[[gnu::always_inline]] inline unsigned int HighSignBits(const floats8_t &v) {
	return static_cast<unsigned int>(__builtin_ia32_movmskps(__builtin_shufflevector(v, v, 4, 5, 6, 7)));
}

// The planes' coefficients by kind, lane i holding those of plane
// index[i].
struct planeLanes_t {
	floats8_t a, b, c, d;
};

[[gnu::always_inline]] inline planeLanes_t PlaneLanes(const axPlane *planes, const int (&index)[8]) {
	planeLanes_t lanes;
	for (int i = 0; i < 8; i++) {
		const axPlane &p = planes[index[i]];
		lanes.a[i] = p[0];
		lanes.b[i] = p[1];
		lanes.c[i] = p[2];
		lanes.d[i] = p[3];
	}
	return lanes;
}

// Each lane's point's distance to its plane, a * x + b * y + c * z + d.
[[gnu::always_inline]] inline void Distances(const planeLanes_t &p, const pointLanes_t &v, floats8_t &d) {
	d = p.a * v.x + p.b * v.y + p.c * v.z + p.d;
}

// The cull bytes of the two points of the halves, the low half's first.
[[gnu::always_inline]] inline void TraceBytes(const planeLanes_t &lanes, const floats8_t &r, const pointLanes_t &points,
	unsigned int &low, unsigned int &high) {
	floats8_t d;
	Distances(lanes, points, d);
	const floats8_t inside = d + r, outside = d - r;
	low = (LowSignBits(inside) ^ 0x0F) | (LowSignBits(outside) << 4);
	high = (HighSignBits(inside) ^ 0x0F) | (HighSignBits(outside) << 4);
}

// Two vertices a step, the last one alone when their count is odd.
CULL_CLONES void TraceCullLanes(unsigned char *cullBytes, unsigned int &allBits, float radius, const axPlane *planes,
	const axDrawVert *verts, int numVerts) {
	const planeLanes_t lanes = PlaneLanes(planes, { 0, 1, 2, 3, 0, 1, 2, 3 });
	const floats8_t r = { radius, radius, radius, radius, radius, radius, radius, radius };
	unsigned int all = 0, low, high;
	int v = 0;
	for (; v + 1 < numVerts; v += 2) {
		TraceBytes(lanes, r, PointLanes(verts[v], verts[v + 1]), low, high);
		cullBytes[v] = static_cast<unsigned char>(low);
		cullBytes[v + 1] = static_cast<unsigned char>(high);
		all |= low | high;
	}
	if (v < numVerts) {
		TraceBytes(lanes, r, PointLanes(verts[v], verts[v]), low, high);
		cullBytes[v] = static_cast<unsigned char>(low);
		all |= low;
	}
	allBits = all;
}

// One vertex a step, its six distances in the first six lanes.
CULL_CLONES void DecalCullLanes(unsigned char *cullBytes, const axPlane *planes, const axDrawVert *verts, int numVerts) {
	const planeLanes_t lanes = PlaneLanes(planes, { 0, 1, 2, 3, 4, 5, 5, 5 });
	for (int v = 0; v < numVerts; v++) {
		floats8_t d;
		Distances(lanes, PointLanes(verts[v], verts[v]), d);
		cullBytes[v] = static_cast<unsigned char>(~(LowSignBits(d) | (HighSignBits(d) << 4)) & 0x3F);
	}
}
#endif

// The unit normal of a triangle's (c - a) x (b - a) and its plane through a.
inline axPlane TrianglePlane(const axVec3 &a, const axVec3 &d0, const axVec3 &d1, axVec3 &n) {
	n = RSqrtNormal(d1.Cross(d0));
	return axPlane(n.x, n.y, n.z, -(n * a));
}

}

void axSIMD_Generic::TracePointCull(unsigned char *cullBytes, unsigned char &allBits, float radius,
	const axPlane *planes, const axDrawVert *verts, int numVerts) {
	unsigned int all = 0;
#if defined(__x86_64__)
	TraceCullLanes(cullBytes, all, radius, planes, verts, numVerts);
#else
	for (int v = 0; v < numVerts; v++) {
		const axVec3 &p = verts[v].xyz;
		unsigned int bits = 0;
		for (int i = 0; i < 4; i++) {
			const float d = planes[i].Distance(p);
			bits |= ((SignBit(d + radius) ^ 1) << i) | (SignBit(d - radius) << (i + 4));
		}
		cullBytes[v] = static_cast<unsigned char>(bits);
		all |= bits;
	}
#endif
	allBits = static_cast<unsigned char>(all);
}

void axSIMD_Generic::DecalPointCull(unsigned char *cullBytes, const axPlane *planes, const axDrawVert *verts,
	int numVerts) {
#if defined(__x86_64__)
	DecalCullLanes(cullBytes, planes, verts, numVerts);
#else
	for (int v = 0; v < numVerts; v++) {
		const axVec3 &p = verts[v].xyz;
		unsigned int bits = 0;
		for (int i = 0; i < 6; i++) {
			bits |= (SignBit(planes[i].Distance(p)) ^ 1) << i;
		}
		cullBytes[v] = static_cast<unsigned char>(bits);
	}
#endif
}

void axSIMD_Generic::OverlayPointCull(unsigned char *cullBytes, axVec2 *texCoords, const axPlane *planes,
	const axDrawVert *verts, int numVerts) {
	for (int v = 0; v < numVerts; v++) {
		const axVec3 &p = verts[v].xyz;
		const float s = planes[0].Distance(p);
		const float t = planes[1].Distance(p);
		texCoords[v].Set(s, t);
		cullBytes[v] = static_cast<unsigned char>(SignBit(s) | (SignBit(t) << 1) | (SignBit(1.0f - s) << 2) |
												  (SignBit(1.0f - t) << 3));
	}
}

void axSIMD_Generic::DeriveTriPlanes(axPlane *planes, const axDrawVert *verts, int, const int *indexes,
	int numIndexes) {
	for (int i = 0, k = 0; i + 3 <= numIndexes; i += 3, k++) {
		const axVec3 &a = verts[indexes[i + 0]].xyz;
		const axVec3 d0 = verts[indexes[i + 1]].xyz - a;
		const axVec3 d1 = verts[indexes[i + 2]].xyz - a;
		axVec3 n;
		planes[k] = TrianglePlane(a, d0, d1, n);
	}
}

void axSIMD_Generic::DeriveTangents(axPlane *planes, axDrawVert *verts, int numVerts, const int *indexes,
	int numIndexes) {
	axUsedVertexFlags used(numVerts);
	for (int i = 0, k = 0; i + 3 <= numIndexes; i += 3, k++) {
		const int corners[3] = {indexes[i + 0], indexes[i + 1], indexes[i + 2]};
		const axDrawVert &a = verts[corners[0]];
		const axDrawVert &b = verts[corners[1]];
		const axDrawVert &c = verts[corners[2]];
		const axVec3 d0 = b.xyz - a.xyz;
		const axVec3 d1 = c.xyz - a.xyz;
		axVec3 n;
		planes[k] = TrianglePlane(a.xyz, d0, d1, n);

		const float d0s = b.st.x - a.st.x;
		const float d0t = b.st.y - a.st.y;
		const float d1s = c.st.x - a.st.x;
		const float d1t = c.st.y - a.st.y;
		const float area = d0s * d1t - d0t * d1s;
		axVec3 t0 = RSqrtNormal(d0 * d1t - d1 * d0t);
		axVec3 t1 = RSqrtNormal(d1 * d0s - d0 * d1s);
		if (SignBit(area)) {
			t0 = -t0;
			t1 = -t1;
		}

		for (const int corner : corners) {
			axDrawVert &vert = verts[corner];
			if (!used[corner]) {
				vert.normal = n;
				vert.tangents[0] = t0;
				vert.tangents[1] = t1;
				used[corner] = 1;
			} else {
				vert.normal += n;
				vert.tangents[0] += t0;
				vert.tangents[1] += t1;
			}
		}
	}
}

void axSIMD_Generic::DeriveUnsmoothedTangents(axDrawVert *verts, const axDominantTriangle *dominantTriangles,
	int numVerts) {
	for (int v = 0; v < numVerts; v++) {
		const axDominantTriangle &r = dominantTriangles[v];
		axDrawVert &a = verts[v];
		const axDrawVert &b = verts[r.secondVertex];
		const axDrawVert &c = verts[r.thirdVertex];
		const axVec3 d0 = b.xyz - a.xyz;
		const axVec3 d1 = c.xyz - a.xyz;
		const float d0t = b.st.y - a.st.y;
		const float d1t = c.st.y - a.st.y;
		const axVec3 n = d1.Cross(d0) * r.scales[2];
		const axVec3 t0 = (d0 * d1t - d1 * d0t) * r.scales[0];
		const axVec3 t1 = t0.Cross(n) * r.scales[1];
		a.normal = n;
		a.tangents[0] = t0;
		a.tangents[1] = t1;
	}
}

void axSIMD_Generic::NormalizeTangents(axDrawVert *verts, int numVerts) {
	for (int v = 0; v < numVerts; v++) {
		axDrawVert &vert = verts[v];
		const axVec3 n = RSqrtNormal(vert.normal);
		vert.normal = n;
		for (axVec3 &tangent : vert.tangents) {
			tangent = RSqrtNormal(tangent - n * (tangent * n));
		}
	}
}

void axSIMD_Generic::CreateTextureSpaceLightVectors(axVec3 *lightVectors, const axVec3 &lightOrigin,
	const axDrawVert *verts, int numVerts, const int *indexes, int numIndexes) {
	ForIndexedVertices(numVerts, indexes, numIndexes, [&](int v) {
		const axDrawVert &vert = verts[v];
		const axVec3 toLight = lightOrigin - vert.xyz;
		lightVectors[v].Set(toLight * vert.tangents[0], toLight * vert.tangents[1], toLight * vert.normal);
	});
}

void axSIMD_Generic::CreateSpecularTextureCoords(axVec4 *texCoords, const axVec3 &lightOrigin,
	const axVec3 &viewOrigin, const axDrawVert *verts, int numVerts, const int *indexes, int numIndexes) {
	ForIndexedVertices(numVerts, indexes, numIndexes, [&](int v) {
		const axDrawVert &vert = verts[v];
		// The sum of the unit vectors to light and viewer, not normalised.
		const axVec3 h = RSqrtNormal(lightOrigin - vert.xyz) + RSqrtNormal(viewOrigin - vert.xyz);
		texCoords[v].Set(h * vert.tangents[0], h * vert.tangents[1], h * vert.normal, 1.0f);
	});
}

int axSIMD_Generic::CreateShadowCache(axVec4 *cache, int *remap, const axVec3 &lightOrigin, const axDrawVert *verts,
	int numVerts) {
	int out = 0;
	for (int v = 0; v < numVerts; v++) {
		if (remap[v] != 0) {
			continue;
		}
		const axVec3 &p = verts[v].xyz;
		cache[out + 0].Set(p.x, p.y, p.z, 1.0f);
		cache[out + 1].Set(p.x - lightOrigin.x, p.y - lightOrigin.y, p.z - lightOrigin.z, 0.0f);
		remap[v] = out;
		out += 2;
	}
	return out;
}

int axSIMD_Generic::CreateVertexProgramShadowCache(axVec4 *cache, const axDrawVert *verts, int numVerts) {
	for (int v = 0; v < numVerts; v++) {
		const axVec3 &p = verts[v].xyz;
		cache[v * 2 + 0].Set(p.x, p.y, p.z, 1.0f);
		cache[v * 2 + 1].Set(p.x, p.y, p.z, 0.0f);
	}
	return numVerts > 0 ? numVerts * 2 : 0;
}
