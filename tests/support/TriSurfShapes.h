// Triangle surfaces for tests: one of given positions and indexes, and a closed unit cube.
#ifndef VORN3_TESTS_SUPPORT_TRISURFSHAPES_H
#define VORN3_TESTS_SUPPORT_TRISURFSHAPES_H

#include <cstring>
#include <utility>
#include <vector>

#include "renderer/trisurf/TriSurf.h"

// A surface of the positions (and texture coordinates) and indexes given.
inline srfTriangles_t *MakeSurface(const std::vector<axVec3> &positions, const std::vector<int> &indexes,
	const std::vector<axVec2> &st = {}) {
	srfTriangles_t *tri = R_AllocStaticTriSurf();
	tri->numVerts = static_cast<int>(positions.size());
	tri->numIndexes = static_cast<int>(indexes.size());
	R_AllocStaticTriSurfVerts(tri, tri->numVerts);
	R_AllocStaticTriSurfIndexes(tri, tri->numIndexes);
	for (int i = 0; i < tri->numVerts; i++) {
		std::memset(static_cast<void *>(&tri->verts[i]), 0, sizeof(axDrawVert));
		tri->verts[i].xyz = positions[i];
		if (!st.empty()) {
			tri->verts[i].st = st[i];
		}
	}
	for (int i = 0; i < tri->numIndexes; i++) {
		tri->indexes[i] = indexes[i];
	}
	return tri;
}

// A closed unit cube: eight shared corners, twelve outward triangles.
inline srfTriangles_t *MakeCube(bool dropLastTriangle = false) {
	std::vector<axVec3> corners;
	for (int i = 0; i < 8; i++) {
		corners.push_back(axVec3(static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), static_cast<float>((i >> 2) & 1)));
	}
	std::vector<int> indexes = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
		2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
	if (dropLastTriangle) {
		indexes.resize(indexes.size() - 3);
	}
	// Front faces wind clockwise seen from outside.
	for (size_t i = 0; i < indexes.size(); i += 3) {
		std::swap(indexes[i + 1], indexes[i + 2]);
	}
	return MakeSurface(corners, indexes);
}

#endif
