// A PSK model's triangles turned into model surfaces, one per material.
#include "renderer/formats/PskModel.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/CornerParts.h"

// One part per material name; a point without a normal of its own, in a file
// with fewer normals than points, takes the zero normal.
bool axRenderModelStatic::ConvertPSKToModelSurfaces(const axPskModel *psk) {
	if (!psk) {
		return false;
	}
	axList<axList<const pskFace_t *>> groups;
	axList<axStr> names;
	if (psk->GroupFacesByMaterial(groups, names) < 1) {
		return false;
	}
	const bool withNormals = psk->normals.Num() > 0;
	R_ConvertCornerParts(*this, {"ConvertPSKToModelSurfaces", "PSK"}, names.Num(),
		[&names](int i) { return names[i].Text(); },
		[psk, &groups, withNormals](int i, importCorners_t &corners) {
			const axList<const pskFace_t *> &faces = groups[i];
			corners.Start(faces.Num() * 3, withNormals);
			const axVec3 zero(0.0f, 0.0f, 0.0f);
			for (int f = 0; f < faces.Num(); f++) {
				for (uint32_t w : faces[f]->wedgeIndex) {
					const pskWedge_t &wedge = psk->wedges[static_cast<int>(w)];
					const int point = static_cast<int>(wedge.pointIndex);
					const axVec2 st(wedge.u, wedge.v);
					if (withNormals) {
						corners.Add(psk->points[point], st, point < psk->normals.Num() ? psk->normals[point] : zero);
					} else {
						corners.Add(psk->points[point], st);
					}
				}
			}
		});
	return true;
}
