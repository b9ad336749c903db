// Triangle corners as the skeletal format readers hand them over.
#ifndef VORN3_RENDERER_MODELS_IMPORT_CORNERPARTS_H
#define VORN3_RENDERER_MODELS_IMPORT_CORNERPARTS_H

#include <functional>

#include "lib/core/List.h"
#include "lib/math/Vector.h"
#include "renderer/models/import/ImportSurfaces.h"

// One part of a skeletal format as its triangle corners: entry c of each
// list belongs to corner c of face c / 3; normals are empty when the part
// has none.
struct importCorners_t {
	axList<axVec3> positions;
	axList<axVec2> texCoords;
	axList<axVec3> normals;

	// Room for the corners, each list emptied.
	void Start(int numCorners, bool withNormals);
	void Add(const axVec3 &position, const axVec2 &st) {
		positions.Append(position);
		texCoords.Append(st);
	}
	void Add(const axVec3 &position, const axVec2 &st, const axVec3 &normal) {
		Add(position, st);
		normals.Append(normal);
	}
};

// The parts of a skeletal format into the model's surfaces: each part's
// material picks its surface, its corners are welded and collapsed and its
// triangles merged into that surface. gather fills a part's corners.
void R_ConvertCornerParts(axRenderModelStatic &model, const importFormat_t &format, int numParts,
	const std::function<const char *(int)> &materialName, const std::function<void(int, importCorners_t &)> &gather);

#endif
