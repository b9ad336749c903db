// The triangle hash over a high-polygon model and the trace of one texel's
// ray through it.
#include <cmath>
#include <cstring>
#include <utility>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Winding.h"
#include "renderer/trisurf/TriSurf.h"
#include "tools/renderbump/RenderBump.h"

namespace {

// Stamps the bins a ray has tested; it keeps counting across commands.
int rayNumber = 0;

// Keeps a bin number within 0 to HASH_AXIS_BINS - 1, so that rounding or a point on the outer
// faces cannot index outside the grid.
int ClampBin(int bin) {
	return bin < 0 ? 0 : (bin >= HASH_AXIS_BINS ? HASH_AXIS_BINS - 1 : bin);
}

} // namespace

// Builds the bin grid over the high-polygon mesh: each bin heads a chain of links, and each link
// names a triangle. It overwrites rb.hash, so an earlier hash must go through FreeTriHash first.
// maxLinkBlocks must not exceed the length of the linkBlocks array.
void CreateTriHash(renderBumpImage_t &rb, int maxLinkBlocks) {
	const srfTriangles_t *mesh = rb.mesh;
	// The bounds start inside out so that the first vertex sets both. A mesh without vertices
	// leaves them so, and the size test below stops it.
	axVec3 mins(axMath::INFINITY_VALUE, axMath::INFINITY_VALUE, axMath::INFINITY_VALUE);
	axVec3 maxs = -mins;
	for (int i = 0; i < mesh->numVerts; i++) {
		for (int k = 0; k < 3; k++) {
			mins[k] = std::fmin(mins[k], mesh->verts[i].xyz[k]);
			maxs[k] = std::fmax(maxs[k], mesh->verts[i].xyz[k]);
		}
	}
	axVec3 binSize;
	for (int k = 0; k < 3; k++) {
		binSize[k] = (maxs[k] - mins[k]) * 0.01f;
		// A model flat in one axis would give bins of size 0, by which the code below divides.
		if (!(binSize[k] > 0.0f)) {
			axLib::common->Error("CreateTriHash: bad bounds: (%f %f %f) to (%f %f %f)", mins[0], mins[1], mins[2],
				maxs[0], maxs[1], maxs[2]);
		}
	}

	triHash_t *hash = static_cast<triHash_t *>(Mem_AllocZeroed(static_cast<int>(sizeof(triHash_t))));
	// Bytes of 0xff make each int -1, which ends a chain and matches no ray, since ray numbers
	// start at 1.
	std::memset(hash->binLinks, 0xff, sizeof(hash->binLinks));
	hash->bounds[0] = mins;
	hash->bounds[1] = maxs;
	hash->binSize = binSize;
	// Attached before the links are allocated, so that FreeTriHash can reach everything if a later
	// step fails.
	rb.hash = hash;
	hash->linkBlocks[0] = static_cast<triLink_t *>(Mem_Alloc(LINKS_PER_BLOCK * static_cast<int>(sizeof(triLink_t))));
	hash->numLinkBlocks = 1;

	int numLinks = 0;
	const int numTris = mesh->numIndexes / 3;
	for (int t = 0; t < numTris; t++) {
		int lo[3];
		int hi[3];
		for (int k = 0; k < 3; k++) {
			float triMin = mesh->verts[mesh->indexes[t * 3]].xyz[k];
			float triMax = triMin;
			for (int c = 1; c < 3; c++) {
				const float v = mesh->verts[mesh->indexes[t * 3 + c]].xyz[k];
				triMin = std::fmin(triMin, v);
				triMax = std::fmax(triMax, v);
			}
			// The range starts one bin early, so that a triangle touching a bin boundary is also
			// found from the bin below. With mins 0 and bins of 2, a triangle from 6 to 9 gets
			// bins 2 to 4.
			lo[k] = ClampBin(static_cast<int>((triMin - mins[k]) / binSize[k]) - 1);
			hi[k] = ClampBin(static_cast<int>((triMax - mins[k]) / binSize[k]));
		}
		// Every bin of the triangle's bounding box gets a link, including bins the triangle itself
		// does not cross.
		for (int x = lo[0]; x <= hi[0]; x++) {
			for (int y = lo[1]; y <= hi[1]; y++) {
				for (int z = lo[2]; z <= hi[2]; z++) {
					if (numLinks == hash->numLinkBlocks * LINKS_PER_BLOCK) {
						if (hash->numLinkBlocks == maxLinkBlocks) {
							axLib::common->Error("CreateTriHash: MAX_LINK_BLOCKS");
						}
						hash->linkBlocks[hash->numLinkBlocks++] = static_cast<triLink_t *>(
							Mem_Alloc(LINKS_PER_BLOCK * static_cast<int>(sizeof(triLink_t))));
					}
					binLink_t &bin = hash->binLinks[x][y][z];
					triLink_t &link = hash->linkBlocks[numLinks / LINKS_PER_BLOCK][numLinks % LINKS_PER_BLOCK];
					link.faceNum = t;
					// The new link goes to the head of the chain, so later triangles are met
					// first.
					link.nextLink = bin.triLink;
					bin.triLink = numLinks++;
				}
			}
		}
	}
	axLib::common->Printf("%i triangles made %i links\n", numTris, numLinks);
}

// Without a hash this does nothing, and clearing the pointer makes a second call harmless.
void FreeTriHash(renderBumpImage_t &rb) {
	if (!rb.hash) {
		return;
	}
	for (int i = 0; i < rb.hash->numLinkBlocks; i++) {
		Mem_Free(rb.hash->linkBlocks[i]);
	}
	Mem_Free(rb.hash);
	rb.hash = nullptr;
}

namespace {

// Calls visit(x, y, z) for every bin the segment from a to b crosses, in
// order from a (a 3-D walk over the bin grid, so that bins thinner than
// any step are never skipped); nothing when it misses the hash's bounds.
template <typename Visit>
void WalkBins(const triHash_t &hash, const axVec3 &a, const axVec3 &b, Visit visit) {
	const axVec3 delta = b - a;
	float enter = 0.0f;
	float leave = 1.0f;
	for (int k = 0; k < 3; k++) {
		// A segment parallel to this pair of faces never crosses them: it is either between them
		// all along or misses the box.
		if (delta[k] == 0.0f) {
			if (a[k] < hash.bounds[0][k] || a[k] > hash.bounds[1][k]) {
				return;
			}
			continue;
		}
		float t0 = (hash.bounds[0][k] - a[k]) / delta[k];
		float t1 = (hash.bounds[1][k] - a[k]) / delta[k];
		if (t0 > t1) {
			std::swap(t0, t1);
		}
		// The segment is inside the box only while it is inside all three slabs: 0.2 to 0.7 in x
		// and 0.4 to 0.9 in y leave 0.4 to 0.7.
		enter = std::fmax(enter, t0);
		leave = std::fmin(leave, t1);
	}
	if (!(enter <= leave)) {
		return;
	}
	const axVec3 start = a + delta * enter;
	int cell[3];
	int step[3];
	float next[3];
	float span[3];
	for (int k = 0; k < 3; k++) {
		// A point on the upper face belongs to the last bin.
		cell[k] = ClampBin(static_cast<int>(std::floor((start[k] - hash.bounds[0][k]) / hash.binSize[k])));
		step[k] = delta[k] > 0.0f ? 1 : -1;
		if (delta[k] == 0.0f) {
			// An infinite crossing keeps the walk from ever stepping along an axis without
			// movement.
			next[k] = span[k] = axMath::INFINITY_VALUE;
			continue;
		}
		// The face the segment leaves the cell by: with bins of 2 from 0, cell 3 ends at 8 going
		// up and at 6 going down. The fraction is measured from a, not from start, so that it
		// compares with leave.
		const float boundary = hash.bounds[0][k] + (cell[k] + (step[k] > 0 ? 1 : 0)) * hash.binSize[k];
		next[k] = (boundary - a[k]) / delta[k];
		span[k] = hash.binSize[k] / std::fabs(delta[k]);
	}
	for (;;) {
		visit(cell[0], cell[1], cell[2]);
		// The nearest crossing decides which neighbouring bin comes next.
		int axis = next[0] < next[1] ? 0 : 1;
		axis = next[2] < next[axis] ? 2 : axis;
		if (next[axis] > leave) {
			return;
		}
		cell[axis] += step[axis];
		if (cell[axis] < 0 || cell[axis] >= HASH_AXIS_BINS) {
			return;
		}
		next[axis] += span[axis];
	}
}

} // namespace

// Searches traceDist to both sides of origin and keeps the hit farthest along direction, so the
// outermost surface wins. The hash and the mesh's face planes must exist, and direction must have
// unit length for d to be a distance. normal and color are written only when a triangle is
// accepted.
bool TraceToHighPoly(const renderBumpImage_t &rb, const axVec3 &origin, const axVec3 &direction, axVec3 &normal,
	uint8_t color[4]) {
	triHash_t *hash = rb.hash;
	const srfTriangles_t *mesh = rb.mesh;
	// A new number makes all earlier stamps stale without clearing the grid.
	rayNumber++;
	float best = -rb.traceDist;
	bool hit = false;
	const axVec3 from = origin - direction * rb.traceDist;
	const axVec3 to = origin + direction * rb.traceDist;
	WalkBins(*hash, from, to, [&](int x, int y, int z) {
		binLink_t &binLink = hash->binLinks[x][y][z];
		if (binLink.rayNumber == rayNumber) {
			return;
		}
		binLink.rayNumber = rayNumber;
		for (int l = binLink.triLink; l != -1;) {
			const triLink_t &link = hash->linkBlocks[l / LINKS_PER_BLOCK][l % LINKS_PER_BLOCK];
			// Advanced before the tests, because each continue below must already have the next
			// link.
			l = link.nextLink;
			const int t = link.faceNum;
			const axPlane &plane = mesh->facePlanes[t];
			const float along = plane.Normal() * direction;
			// Only faces pointing along the ray count; the threshold also keeps the division below
			// away from zero.
			if (!(along > 0.0001f)) {
				continue;
			}
			// An origin 2 units behind the plane, with along at 0.5, hits at d = 4.
			const float d = -plane.Distance(origin) / along;
			if (!(d >= best && d <= rb.traceDist)) {
				continue;
			}
			const axDrawVert *corners[3] = {&mesh->verts[mesh->indexes[t * 3]], &mesh->verts[mesh->indexes[t * 3 + 1]],
				&mesh->verts[mesh->indexes[t * 3 + 2]]};
			const axVec3 a = corners[0]->xyz - origin;
			const axVec3 b = corners[1]->xyz - origin;
			const axVec3 c = corners[2]->xyz - origin;
			// The ray passes inside when it lies on the same side of all three edges. Zero is let
			// through, so a ray exactly on a shared edge is not lost between two triangles.
			if (direction * a.Cross(b) > 0.0f || direction * b.Cross(c) > 0.0f || direction * c.Cross(a) > 0.0f) {
				continue;
			}
			const float area = axWinding::TriangleArea(corners[0]->xyz, corners[1]->xyz, corners[2]->xyz);
			if (!(area > 0.0f)) {
				continue;
			}
			const axVec3 point = origin + direction * d;
			// Each weight is the area opposite its corner over the whole area. Areas have no sign,
			// so the weights sum to 1 inside the triangle and to more outside.
			float u[3];
			u[0] = axWinding::TriangleArea(point, corners[1]->xyz, corners[2]->xyz) / area;
			u[1] = axWinding::TriangleArea(corners[0]->xyz, point, corners[2]->xyz) / area;
			u[2] = axWinding::TriangleArea(corners[0]->xyz, corners[1]->xyz, point) / area;
			if (u[0] + u[1] + u[2] > 1.1f) {
				continue;
			}
			best = d;
			hit = true;
			normal = corners[0]->normal * u[0] + corners[1]->normal * u[1] + corners[2]->normal * u[2];
			normal.Normalize();
			// The weights may sum to 1.1: each channel stops at 255.
			for (int channel = 0; channel < 4; channel++) {
				const float sum =
					u[0] * corners[0]->color[channel] + u[1] * corners[1]->color[channel] + u[2] * corners[2]->color[channel];
				color[channel] = static_cast<uint8_t>(sum < 255.0f ? sum : 255.0f);
			}
		}
	});
	return hit && best > -rb.traceDist;
}
