// A closed triangle surface for the convex volume a set of planes bounds.
#include <cstring>

#include "framework/Common.h"
#include "lib/geometry/Winding.h"
#include "renderer/trisurf/TriSurf.h"

// Clips a base winding for each plane by the reversed other planes, then fans the surviving faces
// into one surface that the caller owns. The first pass only clips and counts, so the vertex and
// index arrays can be allocated once at their exact size before the second pass fills them. Faces
// share no vertices: six planes forming a box give 24 vertices and 36 indexes.
srfTriangles_t *R_PolytopeSurface(int numPlanes, const axPlane *planes, axWinding **windings) {
	if (numPlanes > MAX_POLYTOPE_PLANES) {
		axLib::Error("R_PolytopeSurface: more than %d planes", MAX_POLYTOPE_PLANES);
	}
	axFixedWinding faces[MAX_POLYTOPE_PLANES];
	int numVerts = 0;
	int numIndexes = 0;
	for (int i = 0; i < numPlanes; i++) {
		axFixedWinding &w = faces[i];
		w.BaseForPlane(planes[i].Normal(), -planes[i].d);
		for (int j = 0; j < numPlanes && w.GetNumPoints(); j++) {
			if (j == i) {
				continue;
			}
			if (!w.ClipInPlace(-planes[j], 0.1f, false)) {
				break;
			}
		}
		// A face clipped below three points adds nothing. A face of n points makes n - 2
		// triangles, so a quad adds 6 indexes.
		if (w.GetNumPoints() >= 3) {
			numVerts += w.GetNumPoints();
			numIndexes += 3 * (w.GetNumPoints() - 2);
		}
	}
	srfTriangles_t *tri = R_AllocStaticTriSurf();
	R_AllocStaticTriSurfVerts(tri, numVerts);
	R_AllocStaticTriSurfIndexes(tri, numIndexes);
	for (int i = 0; i < numPlanes; i++) {
		const axFixedWinding &w = faces[i];
		if (w.GetNumPoints() < 3) {
			continue;
		}
		const int first = tri->numVerts;
		for (int k = 0; k < w.GetNumPoints(); k++) {
			axDrawVert &v = tri->verts[first + k];
			std::memset(static_cast<void *>(&v), 0, sizeof(v));
			v.xyz = w[k].ToVec3();
		}
		for (int k = 1; k < w.GetNumPoints() - 1; k++) {
			tri->indexes[tri->numIndexes++] = first;
			tri->indexes[tri->numIndexes++] = first + k;
			tri->indexes[tri->numIndexes++] = first + k + 1;
		}
		tri->numVerts += w.GetNumPoints();
	}
	if (windings) {
		for (int i = 0; i < numPlanes; i++) {
			// Clipped-away planes get a winding too, keeping windings[i] matched to planes[i]; the
			// caller deletes them.
			axWinding *copy = new axWinding(faces[i].GetNumPoints());
			*copy = faces[i];
			windings[i] = copy;
		}
	}
	R_BoundTriSurf(tri);
	return tri;
}
