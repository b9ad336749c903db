// An SMD model's triangles turned into model surfaces, one per material.
#include "renderer/formats/SmdModel.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/CornerParts.h"

// One part per material; texture coordinates as the reader stores them.
bool axRenderModelStatic::ConvertSMDToModelSurfaces(const axSmdModel *smd) {
	if (!smd) {
		return false;
	}
	axList<axList<const smdTriangle_t *>> groups;
	axList<axStr> names;
	if (smd->GroupTrianglesByMaterial(groups, names) < 1) {
		return false;
	}
	R_ConvertCornerParts(*this, {"ConvertSMDToModelSurfaces", "SMD"}, names.Num(),
		[&names](int i) { return names[i].Text(); },
		[&groups](int i, importCorners_t &corners) {
			const axList<const smdTriangle_t *> &triangles = groups[i];
			corners.Start(triangles.Num() * 3, true);
			for (int t = 0; t < triangles.Num(); t++) {
				for (const smdVertex_t &v : triangles[t]->vertexes) {
					corners.Add(v.position, axVec2(v.s, v.t), v.normal);
				}
			}
		});
	return true;
}
