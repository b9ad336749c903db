// The MD3 model: its surfaces in host order and the frames they blend.
#ifndef VORN3_RENDERER_MODELS_MODELMD3_H
#define VORN3_RENDERER_MODELS_MODELMD3_H

#include <cstdint>

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/Vector.h"
#include "renderer/models/ModelStatic.h"

// One surface of an MD3 file, converted to host order.
struct md3Surface_t {
	// Lower-cased, a trailing "_x" cut off.
	axStr name;
	// At least the file's frame count.
	int numFrames;
	int numVerts;
	// Into the model's shaderList; -1 without a material.
	int shaderIndex;
	// Three vertex numbers per triangle, each below numVerts.
	axList<int32_t> indexes;
	axList<axVec2> st;
	// x, y, z in 1/64 units, numVerts per frame, frame 0 first.
	axList<int16_t> xyz;
};

// A vertex-animated model: every frame stores every vertex, and the render
// entity picks two frames (shader parameters 7 and 8) and the blend between
// them (parameter 9). Each instantiation is a new static snapshot with one
// triangle surface per MD3 surface.
class axRenderModelMD3 : public axRenderModelStatic {
public:
	// Limits of one surface.
	static constexpr int MAX_VERTS = 1000;
	static constexpr int MAX_TRIANGLES = 2000;

	void InitFromFile(const char *fileName) override;
	void Print() const override;
	dynamicModelKind_t IsDynamicModel() const override { return DM_CACHED; }
	// The frame's box, or -10 to 10 without an entity or file data.
	axBounds Bounds(const renderEntity_t *ent) const override;
	axRenderModel *InstantiateDynamicModel(const renderEntity_t *ent, const viewDef_t *view,
		axRenderModel *cachedModel) override;

	bool HasFileData() const { return frameBounds.Num() > 0; }
	int NumMD3Surfaces() const { return md3Surfaces.Num(); }
	const md3Surface_t &MD3Surface(int index) const { return md3Surfaces[index]; }
	int NumShaders() const { return shaderList.Num(); }

	// The vertices of one surface lerped between two frames, which must be
	// below the surface's frame count: positions only, written in order while
	// tri's vertex count grows to the surface's.
	static void LerpSurfaceVerts(srfTriangles_t *tri, const md3Surface_t &surf, float backLerp, int frame,
		int oldFrame);

private:
	// Replaces the file data by the file's; a refused file leaves none.
	void ReadFile(const uint8_t *bytes, int length);

	// One box per frame of the file.
	axList<axBounds> frameBounds;
	axList<md3Surface_t> md3Surfaces;
	// Each distinct material of the file once, in order of first use.
	axList<const axMaterial *> shaderList;
};

#endif
