// Triangle lists: made, copied, freed, measured, turned into windings and
// back, and split by a plane.
#include <cstring>
#include <utility>

#include "lib/core/Heap.h"
#include "tools/dmap/Dmap.h"

// Works on singly linked triangles that are plain blocks of memory. Copying and splitting leave
// their input as it was and return new triangles for the caller to free, while appending and
// reversing change the lists in place. A split takes each triangle through a winding, cuts that by
// the plane, fans the pieces back into triangles and interpolates their texture coordinates and
// normals from the source. Several builders prepend, so callers should not count on the order of a
// list.
dmapTri_t *NewTri() {
	return static_cast<dmapTri_t *>(Mem_AllocZeroed(sizeof(dmapTri_t)));
}

void DeleteTri(dmapTri_t *tri) {
	Mem_Free(tri);
}

// Keeps the order of both lists by walking to the end of a, so the cost grows with a's length.
// Either list may be null, and b's triangles belong to the result afterwards.
dmapTri_t *AppendTriList(dmapTri_t *a, dmapTri_t *b) {
	if (a == nullptr) {
		return b;
	}
	dmapTri_t *last = a;
	while (last->next != nullptr) {
		last = last->next;
	}
	last->next = b;
	return a;
}

void DeleteTriList(dmapTri_t *list) {
	while (list != nullptr) {
		dmapTri_t *next = list->next;
		DeleteTri(list);
		list = next;
	}
}

// A flat copy: next and the vertex pointers still refer to what the original's do, so the caller
// must set next before using the copy in a list.
dmapTri_t *DuplicateTri(const dmapTri_t *tri) {
	dmapTri_t *copy = static_cast<dmapTri_t *>(Mem_Alloc(sizeof(dmapTri_t)));
	std::memcpy(static_cast<void *>(copy), tri, sizeof(dmapTri_t));
	return copy;
}

// Prepending reverses the order: A, B, C comes back as C, B, A.
dmapTri_t *DuplicateTriList(const dmapTri_t *list) {
	dmapTri_t *result = nullptr;
	for (const dmapTri_t *tri = list; tri != nullptr; tri = tri->next) {
		dmapTri_t *copy = DuplicateTri(tri);
		copy->next = result;
		result = copy;
	}
	return result;
}

int TriListLength(const dmapTri_t *list) {
	int count = 0;
	for (; list != nullptr; list = list->next) {
		count++;
	}
	return count;
}

float TriArea(const dmapTri_t *tri) {
	return axWinding::TriangleArea(tri->v[0].xyz, tri->v[1].xyz, tri->v[2].xyz);
}

dmapTri_t *DuplicatePositiveAreaTris(const dmapTri_t *list) {
	dmapTri_t *result = nullptr;
	for (const dmapTri_t *tri = list; tri != nullptr; tri = tri->next) {
		if (TriArea(tri) > 0.0f) {
			dmapTri_t *copy = DuplicateTri(tri);
			copy->next = result;
			result = copy;
		}
	}
	return result;
}

// An empty list leaves the bounds cleared, which callers must allow for.
void TriListBounds(const dmapTri_t *list, axBounds &bounds) {
	bounds.Clear();
	for (; list != nullptr; list = list->next) {
		for (const axDrawVert &v : list->v) {
			bounds.AddPoint(v.xyz);
		}
	}
}

void DebugDrawTri(const dmapTri_t *tri) {
	axWinding *w = TriToWinding(tri);
	DebugDrawSideWinding(w, 0);
	delete w;
}

// Swapping the outer corners turns the facing round. The three arrays run in parallel, so they
// must be swapped together.
void ReverseTriListWinding(dmapTri_t *list) {
	for (; list != nullptr; list = list->next) {
		std::swap(list->v[0], list->v[2]);
		std::swap(list->hashVerts[0], list->hashVerts[2]);
		std::swap(list->optVerts[0], list->optVerts[2]);
	}
}

axWinding *TriToWinding(const dmapTri_t *tri) {
	axWinding *w = new axWinding(3);
	for (const axDrawVert &v : tri->v) {
		w->AddPoint(v.xyz);
	}
	return w;
}

void InterpolateTriVerts(dmapTri_t *tri, const dmapTri_t *source) {
	const axVec3 &o0 = source->v[0].xyz;
	const axVec3 &o1 = source->v[1].xyz;
	const axVec3 &o2 = source->v[2].xyz;
	const float area = axWinding::TriangleArea(o0, o1, o2);
	if (area == 0.0f) {
		return;
	}
	for (axDrawVert &corner : tri->v) {
		const axVec3 &p = corner.xyz;
		// Each weight is the area opposite a corner as a share of the whole. Halfway between the
		// first two corners they are 0.5, 0.5 and 0, and they add up to one for a point within the
		// source.
		const float w[3] = {axWinding::TriangleArea(p, o1, o2) / area, axWinding::TriangleArea(p, o2, o0) / area,
							axWinding::TriangleArea(p, o0, o1) / area};
		corner.st = source->v[0].st * w[0] + source->v[1].st * w[1] + source->v[2].st * w[2];
		corner.normal = source->v[0].normal * w[0] + source->v[1].normal * w[1] + source->v[2].normal * w[2];
		corner.normal.Normalize();
	}
}

dmapTri_t *WindingToTris(const axWinding *winding, const dmapTri_t *source) {
	dmapTri_t *result = nullptr;
	if (winding == nullptr) {
		return result;
	}
	const axWinding &w = *winding;
	// Fans out from point 0: five points give 0-1-2, 0-2-3 and 0-3-4. Fewer than three points give
	// no triangles.
	for (int k = 2; k < w.GetNumPoints(); k++) {
		dmapTri_t *tri = source != nullptr ? DuplicateTri(source) : NewTri();
		tri->v[0].xyz = w[0].ToVec3();
		tri->v[1].xyz = w[k - 1].ToVec3();
		tri->v[2].xyz = w[k].ToVec3();
		if (source != nullptr) {
			InterpolateTriVerts(tri, source);
		}
		tri->next = result;
		result = tri;
	}
	return result;
}

void SplitTriList(const dmapTri_t *list, const axPlane &plane, float epsilon, dmapTri_t **front, dmapTri_t **back) {
	dmapTri_t *frontList = nullptr;
	dmapTri_t *backList = nullptr;
	for (const dmapTri_t *tri = list; tri != nullptr; tri = tri->next) {
		axWinding *w = TriToWinding(tri);
		axWinding *frontPiece = nullptr;
		axWinding *backPiece = nullptr;
		w->Split(plane, epsilon, &frontPiece, &backPiece);
		// A side with no piece has a null winding, which adds no triangles to its list.
		frontList = AppendTriList(frontList, WindingToTris(frontPiece, tri));
		backList = AppendTriList(backList, WindingToTris(backPiece, tri));
		delete frontPiece;
		delete backPiece;
		delete w;
	}
	*front = frontList;
	*back = backList;
}

void TriPlane(const dmapTri_t *tri, axPlane &plane) {
	const axVec3 &p0 = tri->v[0].xyz;
	const axVec3 &p1 = tri->v[1].xyz;
	const axVec3 &p2 = tri->v[2].xyz;
	axVec3 normal = (p0 - p1).Cross(p2 - p1);
	// A zero-area triangle keeps the old distance and gets no direction.
	const bool degenerate = normal.LengthSqr() == 0.0f;
	if (!degenerate) {
		normal.Normalize();
		normal.FixDegenerateNormal();
	}
	plane.SetNormal(normal);
	if (!degenerate) {
		// Puts p1 on the plane, where normal * p + d is zero. Corners (1,0,4), (0,0,4) and (0,1,4)
		// give the normal (0,0,1) and d -4.
		plane.d = -(normal * p1);
	}
}
