#ifndef VORN3_RENDERER_RENDERLIGHTLOCAL_H
#define VORN3_RENDERER_RENDERLIGHTLOCAL_H

#include "lib/math/Plane.h"
#include "lib/math/Vector.h"
#include "renderer/RenderWorld.h"
#include "renderer/shadow/CastFrustum.h"

struct srfTriangles_t;

// A light definition with the volume the renderer derives from its
// parameters. Its derived data belong to it until R_ReleaseLightDefDerived.
class axRenderLightLocal {
public:
	renderLight_t parms{};
	const axMaterial *lightShader = nullptr;
	// Where shadows fall from, in world space.
	axVec3 globalLightOrigin{0.0f, 0.0f, 0.0f};
	// Planes facing out of the light volume: their back sides enclose it.
	axPlane frustum[6]{};
	// The volume's closed hull, whose bounds enclose it.
	srfTriangles_t *frustumTris = nullptr;
	// The frustums shadow volumes are built in (R_BuildShadowFrustums).
	int numCastFrustums = 0;
	castFrustum_t castFrustums[MAX_CAST_FRUSTUMS]{};
};

// Derives the light's material, shadow origin, frustum and frustum
// triangles from its parameters. A point or parallel light's volume is the
// box of its radius about its origin along its axis.
void R_ComputeLightDefVolume(axRenderLightLocal *light);
// Frees what R_ComputeLightDefVolume derived.
void R_ReleaseLightDefDerived(axRenderLightLocal *light);

#endif
