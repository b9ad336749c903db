// A Maya ASCII scene in memory: meshes, transforms and materials.
#ifndef VORN3_RENDERER_MODELS_IMPORT_MAYAMODEL_H
#define VORN3_RENDERER_MODELS_IMPORT_MAYAMODEL_H

#include <cstdint>

#include "lib/core/HashTable.h"
#include "lib/core/List.h"
#include "lib/math/Vector.h"

// A Maya ASCII scene in memory: its triangle meshes in the engine's axes,
// the transforms that placed them (already applied) and a material per mesh.

struct axMayaFace {
	int32_t edge[3];
	int32_t vertexNum[3];
	int32_t tVertexNum[3];
	int32_t vertexColors[3];
	axVec3 vertexNormals[3];
};

struct axMayaColor {
	uint8_t rgba[4];
};

struct axMayaTransform {
	axVec3 translate;
	axVec3 rotate;
	axVec3 scale;
	axMayaTransform *parent;
};

struct axMayaMesh {
	axMayaTransform *transform;
	int32_t numVertexes;
	axVec3 *vertexes;
	int32_t numVertTransforms;
	axVec4 *vertTransforms;
	int32_t nextVertTransform;
	int32_t numTVertexes;
	axVec2 *tvertexes;
	int32_t numEdges;
	axVec3 *edges;
	int32_t numColors;
	axMayaColor *colors;
	int32_t numFaces;
	axMayaFace *faces;
	int32_t numNormals;
	axVec3 *normals;
	bool normalsParsed;
	int32_t nextNormal;
};

struct axMayaObject {
	char name[128];
	int32_t materialRef;
	char materialName[128];
	axMayaMesh mesh;
};

struct axMayaMaterial {
	char name[128];
	float uOffset, vOffset;
	float uTiling, vTiling;
	float angle;
};

struct axMayaFileNode {
	char name[128];
	char path[1024];
};

struct axMayaMaterialNode {
	char name[128];
	axMayaMaterialNode *child;
	axMayaFileNode *file;
};

struct axMayaModel {
	axMayaModel()
		: materials(32), objects(32), transforms(256), fileNodes(256), materialNodes(256) {}
	int32_t timeStamp = 0;
	axList<axMayaMaterial *> materials;
	axList<axMayaObject *> objects;
	axHashTable<axMayaTransform *> transforms;
	axHashTable<axMayaFileNode *> fileNodes;
	axHashTable<axMayaMaterialNode *> materialNodes;
	// Every node record made, also those a later one of the same name
	// replaced in its table (a parent may still point at one).
	axList<axMayaTransform *> transformRecords;
	axList<axMayaFileNode *> fileNodeRecords;
	axList<axMayaMaterialNode *> materialNodeRecords;
};

// The file read and parsed, or null: a file that cannot be read, or one
// refused (its reason printed).
axMayaModel *MA_Load(const char *fileName);
// Throws axException on a malformed scene.
axMayaModel *MA_Parse(const char *text, const char *fileName, bool verbose);
void MA_Free(axMayaModel *model);

#endif
