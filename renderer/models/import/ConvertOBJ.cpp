// An OBJ file's objects turned into model surfaces.
#include "framework/decl/DeclManager.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/ImportSurfaces.h"
#include "renderer/models/import/ObjModel.h"

// Each object's corner c is position, texture coordinate and normal c; the
// triangles are taken with their winding reversed.
bool axRenderModelStatic::ConvertOBJToModelSurfaces(const axObjModel *obj) {
	// Leaving before the timestamp is set keeps the model unchanged when there is nothing to
	// convert.
	if (!obj || obj->objects.Num() < 1) {
		return false;
	}
	timestamp = obj->timeStamp;
	axImportSurfaceBuilder builder(*this, {"ConvertOBJToModelSurfaces", "OBJ"});
	axList<int> mergeTo;
	// Each object names its material itself and there is no separate material list to test, so the
	// flag that other converters work out is simply true here.
	builder.MergeTable(obj->objects.Num(), true,
		[obj](int i) { return declManager->FindMaterial(obj->objects[i]->material.Text(), true); }, mergeTo);
	axList<int> positionRemap, texCoordRemap, corners;
	axList<axVec3> normals;
	for (int i = 0; i < obj->objects.Num(); i++) {
		const axObjObject &object = *obj->objects[i];
		const axMaterial *material = declManager->FindMaterial(object.material.Text(), true);
		const bool useNormals = R_ImportUsesNormals(material, object.normals.Num() > 0);
		// Only the number of indexes matters, as their values are not read; a remainder is
		// dropped, so 8 indexes give 2 faces.
		const int numFaces = object.indexes.Num() / 3;
		corners.SetNum(0);
		normals.SetNum(0);
		for (int t = 0; t < numFaces; t++) {
			// Counting down reverses the winding: triangle 0 gives corners 2, 1, 0 and triangle 1
			// gives 5, 4, 3.
			for (int k = 2; k >= 0; k--) {
				const int c = t * 3 + k;
				R_ImportAppend(corners, c);
				if (useNormals) {
					// Normals have no index list in the source, so they are appended in the same
					// reversed order to stay beside their corners.
					R_ImportAppend(normals, object.normals[c]);
				}
			}
		}
		builder.WeldPositions(object.vertexes.Ptr(), object.vertexes.Num(), positionRemap);
		builder.WeldTexCoords(object.texcoords.Ptr(), object.texcoords.Num(), texCoordRemap);
		importObject_t source;
		source.positions = object.vertexes.Ptr();
		source.numPositions = object.vertexes.Num();
		source.numFaces = numFaces;
		source.positionIndexes = corners.Ptr();
		if (object.texcoords.Num() > 0) {
			source.texCoords = object.texcoords.Ptr();
			source.numTexCoords = object.texcoords.Num();
			// The same corner list serves positions and texture coordinates because both arrays
			// are laid out by corner.
			source.texCoordIndexes = corners.Ptr();
		}
		source.normals = useNormals ? normals.Ptr() : nullptr;
		source.normalThreshold = builder.NormalThreshold();
		builder.Merge(mergeTo[i], builder.Collapse(source, positionRemap.Ptr(), texCoordRemap.Ptr()));
	}
	return true;
}
