// A glTF scene's mesh primitives turned into model surfaces.
#include "renderer/formats/GltfExtract.h"
#include "renderer/formats/GltfModel.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/CornerParts.h"

// The primitives of the default scene's mesh node, each a part; corners are
// taken 0, 2, 1, so the file's winding comes out reversed.
bool axRenderModelStatic::ConvertGLTFToModelSurfaces(const axGltfModel *gltf) {
	if (!gltf) {
		return false;
	}
	axList<axList<axDrawVert>> vertexLists;
	axList<axList<int>> indexLists;
	axList<axStr> names;
	if (R_ExtractGLTFMesh(*gltf, vertexLists, indexLists, names) < 1) {
		return false;
	}
	R_ConvertCornerParts(*this, {"ConvertGLTFToModelSurfaces", "GLTF"}, names.Num(),
		[&names](int i) { return names[i].Text(); },
		[&vertexLists, &indexLists](int i, importCorners_t &corners) {
			const axList<int> &indexes = indexLists[i];
			const int numCorners = indexes.Num() / 3 * 3;
			corners.Start(numCorners, true);
			for (int t = 0; t < numCorners; t += 3) {
				for (int k : {0, 2, 1}) {
					const axDrawVert &vert = vertexLists[i][indexes[t + k]];
					corners.Add(vert.xyz, vert.st, vert.normal);
				}
			}
		});
	return true;
}
