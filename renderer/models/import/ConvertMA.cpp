// A Maya ASCII scene's meshes turned into model surfaces.
#include "framework/decl/DeclManager.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/ImportSurfaces.h"
#include "renderer/models/import/MayaModel.h"

namespace {

// A reference outside the material list takes the default material.
const axMaterial *ObjectMaterial(const axMayaModel *ma, const axMayaObject *object) {
	const int ref = object->materialRef;
	if (ref < 0 || ref >= ma->materials.Num()) {
		return declManager->FindMaterial("_default", true);
	}
	return declManager->FindMaterial(ma->materials[ref]->name, true);
}

}  // namespace

// Each mesh is unrolled into one position index, texture index and colour per corner, plus a
// normal when the material and the mesh call for it. The welded and collapsed result is merged
// into the surface that mergeTo gives for the object. A null scene or one without objects returns
// false with the model unchanged.
bool axRenderModelStatic::ConvertMAToModelSurfaces(const axMayaModel *ma) {
	if (!ma || ma->objects.Num() < 1) {
		return false;
	}
	timestamp = ma->timeStamp;
	axImportSurfaceBuilder builder(*this, {"ConvertMAToModelSurfaces", "MA"});
	axList<int> mergeTo;
	builder.MergeTable(ma->objects.Num(), ma->materials.Num() > 0,
		[ma](int i) { return ObjectMaterial(ma, ma->objects[i]); }, mergeTo);
	axList<int> positionRemap, texCoordRemap, positions, texCoords;
	axList<axVec3> normals;
	axList<importColor_t> colors;
	const importColor_t identity = {{255, 255, 255, 255}};
	for (int i = 0; i < ma->objects.Num(); i++) {
		const axMayaMesh &mesh = ma->objects[i]->mesh;
		const bool useNormals = R_ImportUsesNormals(ObjectMaterial(ma, ma->objects[i]), mesh.normalsParsed);
		positions.SetNum(0);
		texCoords.SetNum(0);
		normals.SetNum(0);
		colors.SetNum(0);
		// The running colour starts as opaque white for each object and carries on from corner to
		// corner, also across faces. Colour indexes 4, -1, -1, 7 give colour 4 three times and
		// then colour 7.
		importColor_t color = identity;
		for (int f = 0; f < mesh.numFaces; f++) {
			const axMayaFace &face = mesh.faces[f];
			for (int k = 0; k < 3; k++) {
				R_ImportAppend(positions, face.vertexNum[k]);
				R_ImportAppend(texCoords, face.tVertexNum[k]);
				if (useNormals) {
					R_ImportAppend(normals, face.vertexNormals[k]);
				}
				// An index of none (-1, -999) or outside the list keeps the running colour.
				const int index = face.vertexColors[k];
				if (index >= 0 && index < mesh.numColors) {
					for (int b = 0; b < 4; b++) {
						color.rgba[b] = mesh.colors[index].rgba[b];
					}
				}
				// A colour is appended for every corner, whether or not the mesh has any, so the
				// stream is always complete and can be passed on without a condition, unlike the
				// normals.
				R_ImportAppend(colors, color);
			}
		}
		builder.WeldPositions(mesh.vertexes, mesh.numVertexes, positionRemap);
		builder.WeldTexCoords(mesh.tvertexes, mesh.numTVertexes, texCoordRemap);
		importObject_t source;
		source.positions = mesh.vertexes;
		source.numPositions = mesh.numVertexes;
		source.numFaces = mesh.numFaces;
		source.positionIndexes = positions.Ptr();
		// Texture indexes were gathered in any case; without texture vertices they would point at
		// nothing, so they are left out of the source.
		if (mesh.numTVertexes > 0) {
			source.texCoords = mesh.tvertexes;
			source.numTexCoords = mesh.numTVertexes;
			source.texCoordIndexes = texCoords.Ptr();
		}
		source.normals = useNormals ? normals.Ptr() : nullptr;
		source.colors = colors.Ptr();
		source.normalThreshold = builder.NormalThreshold();
		// The remaps and streams describe object i alone and are refilled on the next pass, so its
		// collapse has to happen within this one.
		builder.Merge(mergeTo[i], builder.Collapse(source, positionRemap.Ptr(), texCoordRemap.Ptr()));
	}
	return true;
}
