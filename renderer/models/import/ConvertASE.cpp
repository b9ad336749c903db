// An ASCII scene export's objects turned into model surfaces.
#include "framework/decl/DeclManager.h"
#include "lib/math/Math.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/AseModel.h"
#include "renderer/models/import/ImportSurfaces.h"

namespace {

// The material an object refers to, or null outside the list.
const axAseMaterial *ReferencedMaterial(const axAseModel *ase, int materialRef) {
	return materialRef >= 0 && materialRef < ase->materials.Num() ? ase->materials[materialRef] : nullptr;
}

// The merge table and the conversion loop both resolve materials here, so an object is grouped and
// tested for normals by the same material.
const axMaterial *ObjectMaterial(const axAseModel *ase, const axAseObject *object) {
	const axAseMaterial *material = ReferencedMaterial(ase, object->materialRef);
	return declManager->FindMaterial(material ? material->name : nullptr, true);
}

}  // namespace

// Each object's faces are unrolled into streams with one entry per corner, in the order face * 3 +
// corner. The streams, with the weld tables for the object's positions and texture coordinates, go
// through Collapse, and Merge puts the result where mergeTo says. A null or empty scene returns
// false before the model is changed.
bool axRenderModelStatic::ConvertASEToModelSurfaces(const axAseModel *ase) {
	if (!ase || ase->objects.Num() < 1) {
		return false;
	}
	timestamp = ase->timeStamp;
	axImportSurfaceBuilder builder(*this, {"ConvertASEToModelSurfaces", "ASE"});
	axList<int> mergeTo;
	builder.MergeTable(ase->objects.Num(), ase->materials.Num() > 0,
		[ase](int i) { return ObjectMaterial(ase, ase->objects[i]); }, mergeTo);
	axList<int> positionRemap, texCoordRemap, positions, texCoords;
	axList<axVec3> normals;
	axList<importColor_t> colors;
	for (int i = 0; i < ase->objects.Num(); i++) {
		const axAseObject *object = ase->objects[i];
		const axAseMesh &mesh = object->mesh;
		const axMaterial *material = ObjectMaterial(ase, object);
		const bool useNormals = R_ImportUsesNormals(material, mesh.normalsParsed);
		// Texture coordinates count only when every face has a texture face: 12 faces with 10
		// texture faces go without any.
		const bool useTexCoords = mesh.numTVFaces == mesh.numFaces && mesh.numTVertexes > 0;
		// The lists are reused from object to object and filled by appending, so they must be
		// emptied here or corner numbers would run on from the previous object.
		positions.SetNum(0);
		texCoords.SetNum(0);
		normals.SetNum(0);
		// Colours are sized up front because they are written by corner number instead of
		// appended.
		colors.SetNum(mesh.colorsParsed ? mesh.numFaces * 3 : 0);
		for (int f = 0; f < mesh.numFaces; f++) {
			const axAseFace &face = mesh.faces[f];
			for (int k = 0; k < 3; k++) {
				R_ImportAppend(positions, face.vertexNum[k]);
				R_ImportAppend(texCoords, face.tVertexNum[k]);
				if (useNormals) {
					R_ImportAppend(normals, face.vertexNormals[k]);
				}
				if (mesh.colorsParsed) {
					for (int b = 0; b < 4; b++) {
						colors[f * 3 + k].rgba[b] = face.vertexColors[k][b];
					}
				}
			}
		}
		builder.WeldPositions(mesh.vertexes, mesh.numVertexes, positionRemap);
		builder.WeldTexCoords(mesh.tvertexes, mesh.numTVertexes, texCoordRemap);

		// The source holds raw pointers into the reused lists and the mesh, so nothing may be
		// appended to those lists until Collapse has returned.
		importObject_t source;
		source.positions = mesh.vertexes;
		source.numPositions = mesh.numVertexes;
		source.numFaces = mesh.numFaces;
		source.positionIndexes = positions.Ptr();
		if (useTexCoords) {
			source.texCoords = mesh.tvertexes;
			source.numTexCoords = mesh.numTVertexes;
			source.texCoordIndexes = texCoords.Ptr();
		}
		source.normals = useNormals ? normals.Ptr() : nullptr;
		source.colors = mesh.colorsParsed ? colors.Ptr() : nullptr;
		source.normalThreshold = builder.NormalThreshold();
		// A reference outside the material list keeps the identity transform.
		if (const axAseMaterial *m = ase->materials.Num() ? ReferencedMaterial(ase, object->materialRef) : nullptr) {
			source.uOffset = -m->uOffset;
			source.vOffset = m->vOffset;
			source.uTiling = m->uTiling;
			source.vTiling = m->vTiling;
			axMath::SinCos(m->angle, source.sine, source.cosine);
		}
		// Both remaps must come from this object's own arrays, which is why the two welds run
		// inside the loop and before this call.
		builder.Merge(mergeTo[i], builder.Collapse(source, positionRemap.Ptr(), texCoordRemap.Ptr()));
	}
	return true;
}
