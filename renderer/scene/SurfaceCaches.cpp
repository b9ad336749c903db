// Per-surface vertex data into the vertex cache: ambient vertices, light
// vectors, shadow vertices and generated texture coordinates.
#include <cmath>

#include "lib/core/WorkMemory.h"
#include "lib/math/Math.h"
#include "lib/simd/Simd.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/world/RenderEntityLocal.h"

namespace {

// The draw surface's own space: its entity's model matrix.
const float *SurfaceModelMatrix(const drawSurface_t *surf) {
	return surf->entity->modelMatrix;
}

} // namespace

// Tangents are written into the vertex array that Alloc is then given, so deriving them has to
// come before the upload. False means Alloc left ambientCache null, and the surface cannot be
// drawn this frame.
bool R_EnsureAmbientCache(srfTriangles_t *tri, bool needsLighting) {
	if (tri->ambientCache) {
		return true;
	}
	if (needsLighting && !tri->tangentsCalculated) {
		R_DeriveTangents(tri);
	}
	vertexCache.Alloc(tri->verts, tri->numVerts * static_cast<int>(sizeof(axDrawVert)), &tri->ambientCache);
	return tri->ambientCache != nullptr;
}

bool R_BuildLightVectorCache(const axRenderEntityLocal *def, const axRenderLightLocal *light, srfTriangles_t *tri) {
	// Fog lights, blend lights and the program back end need no vectors here. True then means
	// there was nothing to do, so a caller must not take it as proof that lightingCache is set.
	if (light->lightMaterial->IsFogLight() || light->lightMaterial->IsBlendLight() || backEndUsesPrograms) {
		return true;
	}
	// The lit triangles may index the vertices of another surface. The vectors are then made for
	// that surface's full vertex range while tri supplies the indexes, so array and upload are
	// sized by ambient->numVerts, not by tri's own count.
	const srfTriangles_t *ambient = tri->ambientSurface != nullptr ? tri->ambientSurface : tri;
	axVec3 localLight;
	R_GlobalPointToLocal(def->modelMatrix, light->globalLightOrigin, localLight);
	axWorkScope scope;
	axVec3 *vectors = AX_WORK_ARRAY(scope, axVec3, ambient->numVerts);
	SIMDProcessor->CreateTextureSpaceLightVectors(vectors, localLight, ambient->verts, ambient->numVerts,
		tri->indexes, tri->numIndexes);
	vertexCache.Alloc(vectors, ambient->numVerts * static_cast<int>(sizeof(axVec3)), &tri->lightingCache);
	return tri->lightingCache != nullptr;
}

// A surface without shadow vertices leaves shadowCache as it was. Nothing is returned, so callers
// look at shadowCache afterwards, as AddPrelightShadows does.
void R_UploadShadowVertexes(srfTriangles_t *tri) {
	if (tri->shadowVertexes) {
		vertexCache.Alloc(tri->shadowVertexes, tri->numVerts * static_cast<int>(sizeof(shadowCache_t)),
			&tri->shadowCache);
	}
}

void R_BuildProjectedShadowCache(srfTriangles_t *tri) {
	if (!tri->verts) {
		return;
	}
	axWorkScope scope;
	// Two vectors a vertex: 100 vertices need 200 entries, and the upload below has to use the
	// same doubled count.
	axVec4 *cache = AX_WORK_ARRAY(scope, axVec4, tri->numVerts * 2);
	SIMDProcessor->CreateVertexProgramShadowCache(cache, tri->verts, tri->numVerts);
	vertexCache.Alloc(cache, tri->numVerts * 2 * static_cast<int>(sizeof(axVec4)), &tri->shadowCache);
}

bool R_ShadowsUseVertexProgram() {
	return backEndUsesPrograms && r_useShadowVertexProgram.GetBool();
}

vertCache_t *R_BuildLightProjectedShadowCache(const srfTriangles_t *tri, const axVec3 &localLightOrigin) {
	// An empty surface gives null just as a full temporary space does, so the caller cannot tell
	// the two apart.
	if (!tri->verts || tri->numVerts <= 0) {
		return nullptr;
	}
	axWorkScope scope;
	axVec4 *cache = AX_WORK_ARRAY(scope, axVec4, tri->numVerts * 2);
	// Every vertex in order, so each keeps its pair where the projected
	// cache has it.
	int *remap = AX_WORK_INTS(scope, tri->numVerts);
	SIMDProcessor->Memset(remap, 0, tri->numVerts * static_cast<int>(sizeof(int)));
	// The count returned is in vectors, not vertices, and so sizes the upload directly.
	const int count = SIMDProcessor->CreateShadowCache(cache, remap, localLightOrigin, tri->verts, tri->numVerts);
	return vertexCache.AllocFrameTemp(cache, count * static_cast<int>(sizeof(axVec4)));
}

void R_BuildSpecularTexCoords(drawSurface_t *surf, const axVec3 &lightOrigin, const axVec3 &viewOrigin) {
	const srfTriangles_t *tri = surf->surface;
	axVec3 localLight;
	axVec3 localView;
	// The vertices are in model space, so light and eye are brought there once instead of
	// transforming the vertices. The result depends on the eye, which is why it goes into
	// frame-temporary space.
	R_GlobalPointToLocal(SurfaceModelMatrix(surf), lightOrigin, localLight);
	R_GlobalPointToLocal(SurfaceModelMatrix(surf), viewOrigin, localView);
	axWorkScope scope;
	axVec4 *coords = AX_WORK_ARRAY(scope, axVec4, tri->numVerts);
	SIMDProcessor->CreateSpecularTextureCoords(coords, localLight, localView, tri->verts, tri->numVerts,
		tri->indexes, tri->numIndexes);
	surf->texCoordCache = vertexCache.AllocFrameTemp(coords, tri->numVerts * static_cast<int>(sizeof(axVec4)));
}

void R_BuildSkyboxTexCoords(drawSurface_t *surf, const axVec3 &viewOrigin) {
	const srfTriangles_t *tri = surf->surface;
	axVec3 localView;
	R_GlobalPointToLocal(SurfaceModelMatrix(surf), viewOrigin, localView);
	axWorkScope scope;
	axVec3 *coords = AX_WORK_ARRAY(scope, axVec3, tri->numVerts);
	for (int i = 0; i < tri->numVerts; i++) {
		// The direction from the eye to the vertex: a vertex at x 10 seen from x 4 gives 6. It is
		// left unnormalised, as a cube map lookup depends on direction alone.
		coords[i] = tri->verts[i].xyz - localView;
	}
	surf->texCoordCache = vertexCache.AllocFrameTemp(coords, tri->numVerts * static_cast<int>(sizeof(axVec3)));
}

void R_BuildWobbleSkyTexCoords(drawSurface_t *surf, const axVec3 &viewOrigin) {
	const srfTriangles_t *tri = surf->surface;
	const axMaterial *material = surf->material;
	const float *regs = surf->registers;
	// GetTexGenRegister yields an index into the surface's evaluated registers, so those must be
	// set before this function runs.
	const float wobble = regs[material->GetTexGenRegister(0)];
	const float wobbleSpeed = regs[material->GetTexGenRegister(1)];
	const float rotateSpeed = regs[material->GetTexGenRegister(2)];
	const float time = renderSystemLocal.currentView->timeSeconds;

	// The wobble is an angle in degrees; the two speeds are turns per minute. A wobbleSpeed of 6
	// after 5 seconds gives a = 5 * 6 * 2 pi / 60 = pi, half a turn.
	const float d = wobble * axMath::PI / 180.0f;
	const float a = time * wobbleSpeed * axMath::TWO_PI / 60.0f;
	const float b = time * rotateSpeed * axMath::TWO_PI / 60.0f;

	axVec3 axis[3];
	// A unit vector leaning d away from z and circling it with angle a. With a wobble of 0 it is
	// exactly z, and just the rotation by b remains.
	axis[2].Set(std::cos(a) * std::sin(d), std::sin(a) * std::sin(d), std::cos(d));
	axis[1].x = -std::sin(a * 2.0f) * std::sin(d);
	axis[1].z = -std::sin(a) * std::sin(d) * std::sin(d);
	axis[1].y = std::sqrt(1.0f - (axis[1].x * axis[1].x + axis[1].z * axis[1].z));
	// Taking out the part along axis[2] and normalising makes the two perpendicular unit vectors,
	// so the cross product below completes an orthonormal frame. Without this the sky would be
	// sheared.
	axis[1] -= (axis[2] * axis[1]) * axis[2];
	axis[1].Normalize();
	axis[0] = axis[1].Cross(axis[2]);

	const float s = std::sin(b);
	const float c = std::cos(b);
	float m[16] = {};
	// The first two axes are turned by b within their own plane, which spins the sky about the
	// tilted axis[2].
	const axVec3 rows[3] = {axis[0] * c + axis[1] * s, axis[1] * c - axis[0] * s, axis[2]};
	for (int r = 0; r < 3; r++) {
		// The matrix is stored by columns, so one row is spread over m[r], m[4 + r] and m[8 + r].
		// Elements 12 to 14 stay zero: the directions are rotated but not moved.
		m[r] = rows[r].x;
		m[4 + r] = rows[r].y;
		m[8 + r] = rows[r].z;
	}
	m[15] = 1.0f;

	axVec3 localView;
	R_GlobalPointToLocal(SurfaceModelMatrix(surf), viewOrigin, localView);
	axWorkScope scope;
	axVec3 *coords = AX_WORK_ARRAY(scope, axVec3, tri->numVerts);
	for (int i = 0; i < tri->numVerts; i++) {
		R_ModelPointToGlobal(m, tri->verts[i].xyz - localView, coords[i]);
	}
	surf->texCoordCache = vertexCache.AllocFrameTemp(coords, tri->numVerts * static_cast<int>(sizeof(axVec3)));
}
