// A LightWave object turned into the ASCII scene export form.
#include <cstring>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Str.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/AseModel.h"
#include "renderer/models/import/LwoCorners.h"
#include "renderer/models/import/LwoObject.h"

// Copies a LightWave object into a newly allocated scene that is handed to the caller, or returns
// null for a null object. Each surface yields one material and one object, and the object gets its
// own copy of all the layer's points and texture coordinates but only the triangles of that
// surface. Those triangles are counted first, so the face array can be allocated at its exact
// size, and filled in a second pass.
axAseModel *axRenderModelStatic::ConvertLWOToASE(axLwoObject *lwo, const char *fileName) {
	if (!lwo) {
		return nullptr;
	}
	axAseModel *ase = new axAseModel;
	ase->timeStamp = lwo->timeStamp;
	ase->objects.SetGranularity(lwo->numLayers > 0 ? lwo->numLayers : 1);
	ase->materials.SetGranularity(16);
	axLwoLayer *layer = lwo->layers;
	axList<axVec2> texCoords;
	int materialRef = 0;
	for (const axLwoSurface *s = lwo->surfaces; s; s = s->next, materialRef++) {
		axAseMaterial *material = ASE_NewMaterial();
		// Names longer than the record holds are cut.
		axStr::Copynz(material->name, s->name ? s->name : "", sizeof(material->name));
		ase->materials.Append(material);

		axAseObject *object = ASE_NewObject();
		// One material and one object are appended per pass, so this number is the index of the
		// object's own material in the list.
		object->materialRef = materialRef;
		ase->objects.Append(object);
		axAseMesh &mesh = object->mesh;
		// Both flags hold for the whole mesh because the corner loop below writes a normal and a
		// colour for each corner; ConvertASEToModelSurfaces reads colours only when colorsParsed
		// is set.
		mesh.normalsParsed = true;
		mesh.colorsParsed = true;

		if (layer->points.count <= 0) {
			axLib::common->Warning("ConvertLWOToASE: model '%s' has bad or missing vertex data", name.Text());
		} else {
			mesh.numVertexes = layer->points.count;
			mesh.vertexes = static_cast<axVec3 *>(Mem_AllocZeroed(mesh.numVertexes * sizeof(axVec3)));
			for (int i = 0; i < mesh.numVertexes; i++) {
				const float *p = layer->points.points[i].pos;
				mesh.vertexes[i] = axVec3(p[0], p[2], p[1]);
			}
		}
		if (!LWO_GatherTexCoords(layer, texCoords)) {
			axLib::common->Warning("ConvertLWOToASE: model '%s' has bad or missing uv data", fileName);
			texCoords.Append(axVec2(0.0f, 0.0f));
		}
		mesh.numTVertexes = texCoords.Num();
		// The mesh needs its own copy, as texCoords is used again for the next surface.
		mesh.tvertexes = static_cast<axVec2 *>(Mem_AllocZeroed(mesh.numTVertexes * sizeof(axVec2)));
		std::memcpy(static_cast<void *>(mesh.tvertexes), texCoords.Ptr(), mesh.numTVertexes * sizeof(axVec2));

		int numFaces = 0;
		for (int j = 0; j < layer->polygons.count; j++) {
			const axLwoPolygon &poly = layer->polygons.polygons[j];
			// This test must accept exactly the polygons that the filling loop stores, because it
			// sizes the array: four triangles and a quad make room for 4 faces, and the quad is
			// skipped with a warning below.
			numFaces += poly.surface == s && poly.numVerts == 3;
		}
		mesh.faces = numFaces ? static_cast<axAseFace *>(Mem_AllocZeroed(numFaces * sizeof(axAseFace))) : nullptr;
		for (int j = 0; j < layer->polygons.count; j++) {
			const axLwoPolygon &poly = layer->polygons.polygons[j];
			if (poly.surface != s) {
				continue;
			}
			if (poly.numVerts != 3) {
				axLib::common->Warning(
					"ConvertLWOToASE: model %s has too many verts for a poly! Make sure you triplet it down", fileName);
				continue;
			}
			// numFaces doubles as the write position, so it rises only for faces that are really
			// stored.
			axAseFace &face = mesh.faces[mesh.numFaces++];
			face.faceNormal = axVec3(poly.normal[0], poly.normal[2], poly.normal[1]);
			for (int k = 0; k < 3; k++) {
				const axLwoPolVert &corner = poly.verts[k];
				face.vertexNum[k] = corner.index;
				// The axes are exchanged as for the points, but the normal is not snapped to an
				// axis as in ConvertLWOToModelSurfaces.
				face.vertexNormals[k] = axVec3(corner.normal[0], corner.normal[2], corner.normal[1]);
				int texCoordIndex;
				LWO_CornerTextureAndColor(s, layer->points.points[corner.index], corner, texCoordIndex,
					face.vertexColors[k]);
				face.tVertexNum[k] = texCoordIndex;
			}
		}
		// Each stored face also carries texture indexes, and ConvertASEToModelSurfaces uses
		// texture coordinates only when these two counts agree.
		mesh.numTVFaces = mesh.numFaces;
	}
	return ase;
}
