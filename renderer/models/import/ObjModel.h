// An OBJ file in memory, its reader and its writer.
#ifndef VORN3_RENDERER_MODELS_IMPORT_OBJMODEL_H
#define VORN3_RENDERER_MODELS_IMPORT_OBJMODEL_H

#include <cstdint>

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Vector.h"

// One group of faces of an OBJ file: per triangle corner, in file order, a
// position, a texture coordinate, a normal and its own number.
struct axObjObject {
	axStr material;
	axList<axVec3> vertexes;
	axList<axVec2> texcoords;
	axList<axVec3> normals;
	axList<int> indexes;
};

struct axObjModel {
	axObjModel() { objects.SetGranularity(16); }
	int32_t timeStamp = 0;
	axList<axObjObject *> objects;
};

// The file's text parsed, or null when it is missing or empty.
axObjModel *LoadOBJFile(const char *fileName);
void FreeOBJModel(axObjModel *model);
// Writes the record below the save path in the dialect the reader reads;
// false when the file cannot be opened.
bool R_WriteOBJ(const axObjModel *model, const char *fileName);

#endif
