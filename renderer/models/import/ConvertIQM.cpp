// An IQM model's meshes turned into model surfaces.
#include "renderer/formats/IqmModel.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/CornerParts.h"

// Every mesh is a part, also one without triangles; a material offset with
// no text names the empty material.
bool axRenderModelStatic::ConvertIQMToModelSurfaces(const axIqmModel *iqm) {
	if (!iqm || iqm->meshes.Num() < 1) {
		return false;
	}
	const bool withNormals = iqm->normals.Num() > 0;
	R_ConvertCornerParts(*this, {"ConvertIQMToModelSurfaces", "IQM"}, iqm->meshes.Num(),
		[iqm](int i) {
			const char *name = iqm->GetText(iqm->meshes[i].material);
			return name ? name : "";
		},
		[iqm, withNormals](int i, importCorners_t &corners) {
			const iqmMesh_t &mesh = iqm->meshes[i];
			corners.Start(static_cast<int>(mesh.num_triangles) * 3, withNormals);
			for (uint32_t t = 0; t < mesh.num_triangles; t++) {
				const iqmTriangle_t &tri = iqm->triangles[static_cast<int>(mesh.first_triangle + t)];
				for (uint32_t v : tri.vertex) {
					const int index = static_cast<int>(v);
					if (withNormals) {
						corners.Add(iqm->positions[index], iqm->texCoords[index], iqm->normals[index]);
					} else {
						corners.Add(iqm->positions[index], iqm->texCoords[index]);
					}
				}
			}
		});
	return true;
}
