// What the model converters hand the shared surface builder.
#ifndef VORN3_RENDERER_MODELS_IMPORT_IMPORTSURFACES_H
#define VORN3_RENDERER_MODELS_IMPORT_IMPORTSURFACES_H

#include <cstdint>
#include <functional>

#include "lib/core/List.h"
#include "lib/math/Vector.h"
#include "renderer/models/import/VectorWeldGrid.h"

class axMaterial;
class axRenderModelStatic;
struct srfTriangles_t;

// How a converter names itself and its files in its messages.
struct importFormat_t {
	const char *converter;  // "ConvertASEToModelSurfaces"
	const char *fileKind;   // "ASE"
};

struct importColor_t {
	uint8_t rgba[4];
};

// One source object's triangles as a converter gathers them: per corner a
// position index and, when present, a texture index, a normal and a colour.
struct importObject_t {
	const axVec3 *positions = nullptr;
	int numPositions = 0;
	const axVec2 *texCoords = nullptr;
	int numTexCoords = 0;
	int numFaces = 0;
	const int *positionIndexes = nullptr;
	// Null: every corner has texture index 0 and its vertex coordinates (0, 0).
	const int *texCoordIndexes = nullptr;
	// Null: the object's normals are not used and the surface generates them.
	const axVec3 *normals = nullptr;
	// Null: every corner has the identity colour.
	const importColor_t *colors = nullptr;
	float normalThreshold = 1.0f;
	// The texture transform: (u, w) = (s × uTiling + uOffset, t × vTiling + vOffset),
	// then turned by the angle whose sine and cosine are given.
	float uOffset = 0.0f, vOffset = 0.0f, uTiling = 1.0f, vTiling = 1.0f, sine = 0.0f, cosine = 1.0f;
};

// The pipeline every imported mesh passes through: objects with the same
// material share one model surface; positions and texture coordinates are
// welded within the slop settings; corners collapse into unique vertices;
// each object's triangle surface is merged into its model surface.
class axImportSurfaceBuilder {
public:
	axImportSurfaceBuilder(axRenderModelStatic &model, const importFormat_t &format);
	~axImportSurfaceBuilder();
	axImportSurfaceBuilder(const axImportSurfaceBuilder &) = delete;
	axImportSurfaceBuilder &operator=(const axImportSurfaceBuilder &) = delete;

	// The surface an object of this material goes into, added when needed:
	// a new one for every object when merging is off or the material must
	// stay apart, else the first of the same material.
	int SurfaceFor(const axMaterial *material);
	// The surface of each object: SurfaceFor its material, or, for a record
	// without materials, one surface of the default material for all.
	void MergeTable(int numObjects, bool withMaterials, const std::function<const axMaterial *(int)> &materialOf,
		axList<int> &mergeTo);

	// Remaps to the earlier representative within the slop (identity on a
	// fast load); the lists are the remap's storage.
	void WeldPositions(const axVec3 *positions, int count, axList<int> &remap);
	void WeldTexCoords(const axVec2 *texCoords, int count, axList<int> &remap);

	// The object's corners collapsed into a new triangle surface over the
	// welded positions and texture coordinates.
	srfTriangles_t *Collapse(const importObject_t &object, const int *positionRemap, const int *texCoordRemap);
	// Gives the triangles to the surface, merged after those it holds.
	void Merge(int surface, srfTriangles_t *tri);

	float NormalThreshold() const;

private:
	axRenderModelStatic &model;
	importFormat_t format;
	axVectorWeldGrid<axVec3, 3> positionGrid;
	axVectorWeldGrid<axVec2, 2> texCoordGrid;
};

// Appends to a list that may grow long, in linear time.
template <class T> void R_ImportAppend(axList<T> &list, const T &value) {
	axGrowForAppend(list, 1024);
	list.Append(value);
}

// The render-bump rule: a material with a render-bump command ignores the file's normals.
bool R_ImportUsesNormals(const axMaterial *material, bool normalsRead);

#endif
