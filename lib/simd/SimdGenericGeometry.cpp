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

// The unit normal of a triangle's (c - a) x (b - a) and its plane through a.
inline axPlane TrianglePlane(const axVec3 &a, const axVec3 &d0, const axVec3 &d1, axVec3 &n) {
	n = RSqrtNormal(d1.Cross(d0));
	return axPlane(n.x, n.y, n.z, -(n * a));
}

}

void axSIMD_Generic::TracePointCull(unsigned char *cullBytes, unsigned char &allBits, float radius,
	const axPlane *planes, const axDrawVert *verts, int numVerts) {
	unsigned int all = 0;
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
	allBits = static_cast<unsigned char>(all);
}

void axSIMD_Generic::DecalPointCull(unsigned char *cullBytes, const axPlane *planes, const axDrawVert *verts,
	int numVerts) {
	for (int v = 0; v < numVerts; v++) {
		const axVec3 &p = verts[v].xyz;
		unsigned int bits = 0;
		for (int i = 0; i < 6; i++) {
			bits |= (SignBit(planes[i].Distance(p)) ^ 1) << i;
		}
		cullBytes[v] = static_cast<unsigned char>(bits);
	}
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
