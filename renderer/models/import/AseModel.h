// The ASCII scene export model in memory, as read and as converted to.
#ifndef VORN3_RENDERER_MODELS_IMPORT_ASEMODEL_H
#define VORN3_RENDERER_MODELS_IMPORT_ASEMODEL_H

#include <cstdint>

#include "lib/core/List.h"
#include "lib/math/Vector.h"

// An ASCII scene export of 3ds Max in memory, also the form a LightWave
// object is converted into. Every record is cleared when made.

struct axAseFace {
	int32_t vertexNum[3];
	int32_t tVertexNum[3];
	axVec3 faceNormal;
	axVec3 vertexNormals[3];
	uint8_t vertexColors[3][4];
};

// The counts of the four arrays are the sizes they were made with.
struct axAseMesh {
	int32_t timeValue;
	int32_t numVertexes;
	int32_t numTVertexes;
	int32_t numCVertexes;
	int32_t numFaces;
	int32_t numTVFaces;
	int32_t numCVFaces;
	axVec3 transform[4];
	bool colorsParsed;
	bool normalsParsed;
	axVec3 *vertexes;
	axVec2 *tvertexes;
	axVec3 *cvertexes;
	axAseFace *faces;
};

struct axAseMaterial {
	char name[128];
	float uOffset, vOffset;
	float uTiling, vTiling;
	float angle;
};

struct axAseObject {
	char name[128];
	int32_t materialRef;
	axAseMesh mesh;
	axList<axAseMesh *> frames;
};

struct axAseModel {
	axAseModel() : materials(32), objects(32) {}
	int32_t timeStamp = 0;
	axList<axAseMaterial *> materials;
	axList<axAseObject *> objects;
};

// The file read and parsed, or null when it cannot be read. A malformed
// file is refused through the common object's Error.
axAseModel *ASE_Load(const char *fileName);
axAseModel *ASE_Parse(const char *text, bool verbose);
void ASE_Free(axAseModel *model);

// A cleared record of the engine heap.
axAseObject *ASE_NewObject();
axAseMaterial *ASE_NewMaterial();
// A mesh's arrays, each cleared, freed before a new one is made.
void ASE_FreeMeshArrays(axAseMesh &mesh);

#endif
