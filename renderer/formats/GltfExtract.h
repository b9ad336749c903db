// Extraction of a glTF file's first mesh into vertex and index lists.
#ifndef VORN3_RENDERER_FORMATS_GLTFEXTRACT_H
#define VORN3_RENDERER_FORMATS_GLTFEXTRACT_H

#include "framework/Common.h"
#include "renderer/formats/VertexMap.h"
#include "lib/core/List.h"
#include "lib/geometry/DrawVert.h"
#include "renderer/formats/GltfModel.h"

struct axObjModel;

// The mesh of the default scene's first mesh node, one vertex list, index
// list and material name per triangle primitive; the count extracted. The
// output lists are appended to.
int R_ExtractGLTFMesh(const axGltfModel &model, axList<axList<axDrawVert>> &vertexLists,
	axList<axList<int>> &indexLists, axList<axStr> &materialNames);
// The same into one object per primitive; false only without a mesh node.
bool R_ExtractGLTFMeshToOBJ(const axGltfModel &model, axObjModel &obj);

// The extraction's walk over the primitives, for the two outputs above and
// any vertex map. sink.Begin(material, vertexCapacity, indexCapacity) starts
// a primitive, sink.AddVertex(vert) returns the new vertex's number and
// sink.AddIndex(number) appends one index.
template <class VertexMap, class Sink> int R_WalkGLTFMesh(const axGltfModel &model, Sink &sink) {
	const int meshNode = model.FindMeshNodeInScene();
	if (meshNode < 0) {
		axLib::common->Warning("Can't find mesh node in scene %d", model.scene);
		return -1;
	}
	const gltfMesh_t &mesh = model.meshes[model.nodes[meshNode].mesh];
	const auto bufferOf = [](const gltfAccessorView_t &view) { return view.bufferView ? view.bufferView->buffer : -1; };
	VertexMap map;
	int extracted = 0;
	for (int i = 0; i < mesh.primitives.Num(); i++) {
		const gltfPrimitive_t &prim = mesh.primitives[i];
		if (prim.mode != GLTF_MODE_TRIANGLES) {
			continue;
		}
		if (prim.position < 0) {
			axLib::common->Warning("Mesh primitive '%d' no vertex", i);
			continue;
		}
		if (prim.indices < 0) {
			axLib::common->Warning("Mesh primitive '%d' no index", i);
			continue;
		}
		gltfAccessorView_t indexes, positions, normals, texCoords;
		indexes.Bind(&model, prim.indices);
		if (!indexes.data) {
			axLib::common->Warning("Index buffer'%d' is empty", bufferOf(indexes));
			continue;
		}
		positions.Bind(&model, prim.position, 12);
		if (!positions.data) {
			axLib::common->Warning("Vertex buffer'%d' is empty", bufferOf(positions));
			continue;
		}
		normals.Bind(&model, prim.normal, 12);
		if (prim.normal >= 0 && !normals.data) {
			axLib::common->Warning("Normal buffer'%d' is empty", bufferOf(normals));
		}
		texCoords.Bind(&model, prim.texcoords, 8);
		if (prim.texcoords.Num() > 0 && prim.texcoords[0] >= 0 && !texCoords.data) {
			axLib::common->Warning("Texcoord0 buffer'%d' is empty", bufferOf(texCoords));
		}
		// Only complete triples are read; each index names an element of
		// every accessor the primitive reads.
		int limit = positions.accessor->count;
		for (const gltfAccessorView_t *view : {&normals, &texCoords}) {
			if (view->data && view->accessor->count < limit) {
				limit = view->accessor->count;
			}
		}
		const int numIndexes = indexes.accessor->count / 3 * 3;
		bool valid = true;
		for (int k = 0; k < numIndexes && valid; k += 3) {
			int triple[3] = {0, 0, 0};
			indexes.ReadIntTriple(k, triple);
			for (int v : triple) {
				if (v < 0 || v >= limit) {
					axLib::common->Printf("Mesh primitive '%d' index %d out of range\n", i, v);
					valid = false;
					break;
				}
			}
		}
		if (!valid) {
			continue;
		}
		const int material = prim.material;
		const char *name = material >= 0 && material < model.materials.Num() ? model.materials[material].Text() : "";
		const int vertexCapacity = limit < numIndexes ? limit : numIndexes;
		sink.Begin(name, vertexCapacity, numIndexes);
		map.Start(vertexCapacity);
		for (int k = 0; k < numIndexes; k += 3) {
			int triple[3] = {0, 0, 0};
			indexes.ReadIntTriple(k, triple);
			for (int v : triple) {
				int out = map.Find(v);
				if (out < 0) {
					axDrawVert vert;
					vert.xyz.Zero();
					vert.st.Zero();
					vert.normal.Zero();
					vert.tangents[0].Zero();
					vert.tangents[1].Zero();
					vert.color[0] = vert.color[1] = vert.color[2] = vert.color[3] = 0;
					positions.ReadFloats(v, vert.xyz.ToFloatPtr(), 3);
					texCoords.ReadFloats(v, vert.st.ToFloatPtr(), 2);
					normals.ReadFloats(v, vert.normal.ToFloatPtr(), 3);
					out = sink.AddVertex(vert);
					map.Add(v, out);
				}
				sink.AddIndex(out);
			}
		}
		extracted++;
	}
	return extracted;
}

#endif
