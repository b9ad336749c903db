// A glTF mesh extracted into draw vertexes or OBJ objects.
#include "renderer/formats/GltfExtract.h"

#include "renderer/models/import/ImportSurfaces.h"
#include "renderer/models/import/ObjModel.h"

namespace {

// Supplies the two receivers that R_WalkGLTFMesh fills, one for draw vertex lists and one for OBJ
// objects. The walk calls Begin once per accepted primitive, then AddVertex for each new vertex
// and AddIndex for each corner. Begin must come first, since it sets the pointers the other two
// write through.
struct drawVertSink_t {
	axList<axList<axDrawVert>> &vertexLists;
	axList<axList<int>> &indexLists;
	axList<axStr> &materialNames;
	axList<axDrawVert> *verts = nullptr;
	axList<int> *indexes = nullptr;

	void Begin(const char *material, int vertexCapacity, int indexCapacity) {
		verts = &vertexLists[vertexLists.Append(axList<axDrawVert>())];
		indexes = &indexLists[indexLists.Append(axList<int>())];
		materialNames.Append(material);
		verts->Resize(vertexCapacity);
		indexes->Resize(indexCapacity);
	}
	int AddVertex(const axDrawVert &vert) { return verts->Append(vert); }
	void AddIndex(int index) { indexes->Append(index); }
};

struct objSink_t {
	axObjModel &obj;
	axObjObject *object = nullptr;

	void Begin(const char *material, int, int) {
		object = new axObjObject;
		obj.objects.Append(object);
		object->material = material;
	}
	// The three arrays grow together, so one number addresses a vertex's position, normal and
	// texture coordinate.
	int AddVertex(const axDrawVert &vert) {
		R_ImportAppend(object->texcoords, vert.st);
		R_ImportAppend(object->normals, vert.normal);
		R_ImportAppend(object->vertexes, vert.xyz);
		return object->vertexes.Num() - 1;
	}
	void AddIndex(int index) { R_ImportAppend(object->indexes, index); }
};

}

int R_ExtractGLTFMesh(const axGltfModel &model, axList<axList<axDrawVert>> &vertexLists,
	axList<axList<int>> &indexLists, axList<axStr> &materialNames) {
	drawVertSink_t sink{vertexLists, indexLists, materialNames};
	const int extracted = R_WalkGLTFMesh<axVertexMap>(model, sink);
	// A missing mesh node gives -1 from the walk, reported here as 0 lists.
	return extracted > 0 ? extracted : 0;
}

bool R_ExtractGLTFMeshToOBJ(const axGltfModel &model, axObjModel &obj) {
	objSink_t sink{obj};
	// A mesh whose primitives were all skipped still gives true.
	return R_WalkGLTFMesh<axVertexMap>(model, sink) >= 0;
}
