// What a world derives from a light: its projection, frustum, shadow-map
// matrices, area references and the portals that lie inside its fog.
#include "renderer/RenderCVars.h"
#include "renderer/world/LightDerived.h"

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Winding.h"
#include "renderer/BackEndChoice.h"
#include "renderer/material/Material.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/shadow/ShadowVolume.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/MatrixHelpers.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/world/RenderWorldLocal.h"

// Kept for the configurations that set it; it no longer changes lights,
// which derive alike on every back end.
static axCVar r_speedHackShadow("r_speedHackShadow", "0.90", CVAR_RENDERER | CVAR_FLOAT | CVAR_ARCHIVE | CVAR_STATIC,
	"[AmigaOS4] Force add shadow on renderer for speedup engine, default is 1", 0.0f, 3.0f);

namespace {

// The most corners a light volume may have.
constexpr int MAX_LIGHT_VOLUME_POINTS = 40;

const axMaterial *DefaultLightMaterial(const renderLight_t &parms) {
	return declManager->FindMaterial(parms.pointLight ? "lights/defaultPointLight" : "lights/defaultProjectedLight");
}

// A light-space plane in world space.
axPlane PlaneToWorld(const axPlane &local, const axMat3 &axis, const axVec3 &origin) {
	// The normal turns with the axis, and d drops by the origin's share so that distances stay the
	// same. With an identity axis and origin (10, 0, 0), the plane x = 5 (d = -5) gets d = -15,
	// which is x = 15.
	const axVec3 n = local.a * axis[0] + local.b * axis[1] + local.c * axis[2];
	return axPlane(n.x, n.y, n.z, local.d - origin * n);
}

} // namespace

bool R_LightCastsShadows(const axMaterial *material) {
	return material->ForceShadows() ||
		   (!material->IsFogLight() && !material->IsBlendLight() && !material->IsAmbientLight() &&
			   !material->NoShadows());
}

// Builds planes whose quotients s/q and t/q are texture coordinates, with 0.5, 0.5 at the target.
// For target (0, 0, -100), right (50, 0, 0) and up (0, 50, 0), the normal is (0, 0, -1) and s is
// (1, 0, -0.5). The point target + right gives s = 100 and q = 100, so s/q = 1; target + up gives
// t/q = 0, because up is scaled negatively.
void R_BuildLightProjection(axPlane lightProject[4], const axVec3 &origin, const axVec3 &target,
	const axVec3 &rightVector, const axVec3 &upVector, const axVec3 &start, const axVec3 &stop) {
	axVec3 right = rightVector;
	const float rLen = right.Normalize();
	axVec3 up = upVector;
	const float uLen = up.Normalize();
	axVec3 normal = up.Cross(right);
	normal.Normalize();
	float dist = target * normal;
	// The cross product may point away from the target; flipping it makes q grow towards the
	// target.
	if (dist < 0.0f) {
		dist = -dist;
		normal = -normal;
	}
	right *= dist / (2.0f * rLen);
	up *= -dist / (2.0f * uLen);

	// Uses the already scaled right and up: the normal's factor cancels the target's own sideways
	// offset, which keeps an off-axis target at 0.5.
	const axVec3 s = right + (0.5f - (target * right) / dist) * normal;
	const axVec3 t = up + (0.5f - (target * up) / dist) * normal;
	lightProject[0] = axPlane(s.x, s.y, s.z, -(s * origin));
	lightProject[1] = axPlane(t.x, t.y, t.z, -(t * origin));
	lightProject[2] = axPlane(normal.x, normal.y, normal.z, -(normal * origin));

	axVec3 falloff = stop - start;
	const float length = falloff.Normalize();
	if (length > 0.0f) {
		// Dividing the unit vector by the length once more makes the plane read 0 at start and 1
		// at stop: over a length of 200, a point 100 along gives 0.5.
		falloff *= 1.0f / length;
	}
	lightProject[3] = axPlane(falloff.x, falloff.y, falloff.z, -(falloff * (start + origin)));
}

void R_LightFrustumFromProjection(const axPlane lightProject[4], axPlane frustum[6]) {
	const axPlane &q = lightProject[2];
	// The lit volume is where s, t, q - s and q - t are at least 0 and the falloff lies between 0
	// and 1. Those planes face inwards, so the loop below negates them.
	frustum[0] = lightProject[0];
	frustum[1] = lightProject[1];
	frustum[2] = axPlane(q.a - lightProject[0].a, q.b - lightProject[0].b, q.c - lightProject[0].c,
		q.d - lightProject[0].d);
	frustum[3] = axPlane(q.a - lightProject[1].a, q.b - lightProject[1].b, q.c - lightProject[1].c,
		q.d - lightProject[1].d);
	frustum[4] = lightProject[3];
	frustum[5] = axPlane(-lightProject[3].a, -lightProject[3].b, -lightProject[3].c, 1.0f - lightProject[3].d);
	for (int i = 0; i < 6; i++) {
		axPlane &p = frustum[i];
		p = axPlane(-p.a, -p.b, -p.c, -p.d);
		const float length = p.Normalize();
		// Normalize scales just the normal, so d needs the same division to make Distance() a true
		// distance. For a point light of x radius 300, plane 0 starts as (-0.5/300, 0, 0, -0.5)
		// and ends with d = -300, positive where x < -300.
		p.d /= length;
	}
}

void R_DeriveLightParms(axRenderLightLocal *light) {
	const renderLight_t &parms = light->parms;

	// Without a shader in the parameters, a material already set on the light stays; the default
	// is for a light that has none.
	if (parms.shader != nullptr) {
		light->lightMaterial = parms.shader;
	} else if (light->lightMaterial == nullptr) {
		light->lightMaterial = DefaultLightMaterial(parms);
	}
	light->falloffImage = light->lightMaterial->LightFalloffImage();
	if (light->falloffImage == nullptr) {
		light->falloffImage = DefaultLightMaterial(parms)->LightFalloffImage();
	}

	axPlane project[4];
	if (parms.pointLight) {
		const axVec3 &r = parms.lightRadius;
		project[0] = axPlane(0.5f / r.x, 0.0f, 0.0f, 0.5f);
		project[1] = axPlane(0.0f, 0.5f / r.y, 0.0f, 0.5f);
		// A constant q of 1 means no perspective: s, t and falloff each run from 0 to 1 between
		// minus and plus the radius.
		project[2] = axPlane(0.0f, 0.0f, 0.0f, 1.0f);
		project[3] = axPlane(0.0f, 0.0f, 0.5f / r.z, 0.5f);
	} else {
		R_BuildLightProjection(project, axVec3(0.0f, 0.0f, 0.0f), parms.target, parms.right, parms.up, parms.start,
			parms.end);
	}
	R_LightFrustumFromProjection(project, light->frustum);

	R_AxisToModelMatrix(parms.axis, parms.origin, light->modelMatrix);
	for (int i = 0; i < 6; i++) {
		light->frustum[i] = PlaneToWorld(light->frustum[i], parms.axis, parms.origin);
	}
	for (int i = 0; i < 4; i++) {
		light->lightProject[i] = PlaneToWorld(project[i], parms.axis, parms.origin);
	}

	// A parallel light's origin is pushed far out along lightCenter, so rays from it are nearly
	// parallel. The direction is taken as it stands, while the other branch turns lightCenter by
	// the light's axis.
	if (parms.parallel) {
		axVec3 dir = parms.lightCenter;
		if (dir.Normalize() == 0.0f) {
			dir.Set(0.0f, 0.0f, 1.0f);
		}
		light->globalLightOrigin = parms.origin + dir * 100000.0f;
	} else {
		light->globalLightOrigin = parms.origin + parms.lightCenter.x * parms.axis[0] +
								   parms.lightCenter.y * parms.axis[1] + parms.lightCenter.z * parms.axis[2];
	}

	// The light may have been derived before, so its old volume goes before R_PolytopeSurface
	// fills the windings again.
	if (light->frustumTris != nullptr) {
		R_FreeStaticTriSurf(light->frustumTris);
	}
	for (axWinding *&w : light->frustumWindings) {
		delete w;
		w = nullptr;
	}
	light->frustumTris = R_PolytopeSurface(6, light->frustum, light->frustumWindings);
	R_BuildShadowFrustums(light);
	if (r_useShadowMapping.GetInteger() != 0) {
		R_DeriveShadowMapMatrices(light);
	}
}

void R_DeriveShadowMapMatrices(axRenderLightLocal *light) {
	const renderLight_t &parms = light->parms;
	float texture[16];
	if (parms.pointLight || parms.parallel) {
		R_LightProjectTexture(parms, texture);
	} else {
		R_LightProjectPlanes(parms, texture);
	}
	float placement[16];
	R_AxisOriginToMatrix(parms.origin, parms.axis, placement);
	// A degenerate axis leaves the placement out.
	float toLight[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	if (!R_MatrixInverse(placement, toLight)) {
		axLib::common->Warning("lightMatrix invert failed");
	}
	R_MatrixMultiply(texture, toLight, light->baseLightProject);
	if (!R_MatrixInverse(light->baseLightProject, light->baseLightProjectInverse)) {
		axLib::common->Warning("baseLightProject invert failed");
	}
}

// Needs R_DeriveLightParms first, for the volume's surface and the shadow origin.
void R_CreateLightRefs(axRenderLightLocal *light) {
	const srfTriangles_t *tri = light->frustumTris;
	if (tri->numVerts > MAX_LIGHT_VOLUME_POINTS) {
		axLib::common->Error("R_CreateLightRefs: %i points in frustumTris!", tri->numVerts);
	}
	axVec3 points[MAX_LIGHT_VOLUME_POINTS];
	for (int i = 0; i < tri->numVerts; i++) {
		points[i] = tri->verts[i].xyz;
	}
	R_ShowBigReference("lightRef", tri->bounds);
	axRenderWorldLocal *world = light->world;
	light->areaNum = world->PointInArea(light->globalLightOrigin);
	// The shadow origin can lie outside the areas, as a parallel light's distant one may; the
	// light's own origin is tried next, and areaNum may still end as -1.
	if (light->areaNum == -1) {
		light->areaNum = world->PointInArea(light->parms.origin);
	}
	renderSystemLocal.viewNumber++;
	if (light->parms.prelightModel != nullptr && r_useLightPortalFlow.GetBool() &&
		R_LightCastsShadows(light->lightMaterial)) {
		world->FlowLightIntoAreas(light);
	} else {
		world->LinkVolumeToAreas(nullptr, light, tri->numVerts, points);
	}
}

// Walks the light's area references, so it has to follow R_CreateLightRefs.
void R_LinkFogPortals(axRenderLightLocal *light) {
	light->foggedPortals = nullptr;
	const axMaterial *material = light->lightMaterial;
	if (!material->IsFogLight() || material->NoPortalFog()) {
		return;
	}
	for (const areaRef_t *ref = light->lightRefs; ref != nullptr; ref = ref->ownerNext) {
		for (const areaPortal_t *p = ref->area->portals; p != nullptr; p = p->next) {
			interAreaPortal_t *pair = p->pair;
			// A pair is reachable from both its areas, and other fog lights may touch it too; the
			// first claim holds, which keeps the pair in a single light's list.
			if (pair->fogLight != nullptr) {
				continue;
			}
			bool inside = true;
			for (int i = 0; i < p->winding->GetNumPoints() && inside; i++) {
				for (const axPlane &plane : light->frustum) {
					// The planes face out, so a positive distance is outside and a corner on a
					// plane still counts as inside. The volume is convex: with each corner inside,
					// the whole portal is.
					if (plane.Distance((*p->winding)[i].ToVec3()) > 0.0f) {
						inside = false;
						break;
					}
				}
			}
			if (inside) {
				pair->fogLight = light;
				pair->nextFogged = light->foggedPortals;
				light->foggedPortals = pair;
			}
		}
	}
}

void R_FreeLightDerived(axRenderLightLocal *light) {
	// Clearing fogLight lets R_LinkFogPortals claim these pairs again, for this light or another.
	// Pairs left marked would be skipped there and keep naming this light.
	for (interAreaPortal_t *pair = light->foggedPortals; pair != nullptr; pair = pair->nextFogged) {
		pair->fogLight = nullptr;
	}
	light->foggedPortals = nullptr;
	while (light->firstInteraction != nullptr) {
		// The loop ends because UnlinkAndFree takes the interaction off the light's list and so
		// moves firstInteraction on.
		light->firstInteraction->UnlinkAndFree();
	}
	if (light->world != nullptr) {
		light->world->UnlinkRefs(light->lightRefs);
	}
	if (light->frustumTris != nullptr) {
		R_FreeStaticTriSurf(light->frustumTris);
		// Nulled so that a later R_DeriveLightParms, or a second call here, doesn't free the
		// surface twice.
		light->frustumTris = nullptr;
	}
	for (axWinding *&w : light->frustumWindings) {
		delete w;
		w = nullptr;
	}
}
