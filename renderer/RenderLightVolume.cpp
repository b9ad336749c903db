// A light definition's volume as a closed triangle surface, and its release.
#include "framework/decl/DeclManager.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/shadow/ShadowVolume.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// The twelve triangles of the box over its eight corners (corner bit i set:
// the +axis i side), wound to face out.
constexpr int BOX_INDEXES[36] = {
	0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, // -z, +z
	0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, // -y, +y
	0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, // -x, +x
};

} // namespace

void R_ComputeLightDefVolume(axRenderLightLocal *light) {
	const renderLight_t &parms = light->parms;
	light->lightMaterial = parms.shader != nullptr
							 ? parms.shader
							 : declManager->FindMaterial(parms.pointLight ? "lights/defaultPointLight"
																		  : "lights/defaultProjectedLight");
	light->globalLightOrigin = parms.origin + parms.lightCenter * parms.axis;

	for (int i = 0; i < 3; i++) {
		const axVec3 &dir = parms.axis[i];
		const float centre = dir * parms.origin;
		light->frustum[i] = axPlane(dir, centre + parms.lightRadius[i]);
		light->frustum[i + 3] = axPlane(-dir, -centre + parms.lightRadius[i]);
	}

	R_ReleaseLightDefDerived(light);
	srfTriangles_t *tri = R_AllocStaticTriSurf();
	R_AllocStaticTriSurfVerts(tri, 8);
	R_AllocStaticTriSurfIndexes(tri, 36);
	tri->numVerts = 8;
	for (int c = 0; c < 8; c++) {
		axVec3 p = parms.origin;
		for (int i = 0; i < 3; i++) {
			p += parms.axis[i] * ((c & (1 << i)) ? parms.lightRadius[i] : -parms.lightRadius[i]);
		}
		tri->verts[c] = axDrawVert{};
		tri->verts[c].xyz = p;
	}
	tri->numIndexes = 36;
	for (int i = 0; i < 36; i++) {
		tri->indexes[i] = BOX_INDEXES[i];
	}
	R_BoundTriSurf(tri);
	light->frustumTris = tri;
	R_BuildShadowFrustums(light);
}

void R_ReleaseLightDefDerived(axRenderLightLocal *light) {
	if (light->frustumTris != nullptr) {
		R_FreeStaticTriSurf(light->frustumTris);
		light->frustumTris = nullptr;
	}
}
