// A light definition and the volume the renderer derives from it.
#ifndef VORN3_RENDERER_RENDERLIGHTLOCAL_H
#define VORN3_RENDERER_RENDERLIGHTLOCAL_H

#include <cstdint>

#include "lib/math/Plane.h"
#include "lib/math/Vector.h"
#include "renderer/RenderWorld.h"
#include "renderer/shadow/CastFrustum.h"

class axImage;
class axRenderWorldLocal;
class axWinding;
struct areaRef_t;
struct interAreaPortal_t;
struct srfTriangles_t;

// A light definition with the volume the renderer derives from its
// parameters. Its derived data belong to it until R_ReleaseLightDefDerived.
class axRenderLightLocal {
public:
	renderLight_t parms{};
	// Set by the first update that changes the light's shape or placement.
	bool lightHasMoved = false;
	axRenderWorldLocal *world = nullptr;
	int32_t index = 0;
	// The area of the shadow origin, else of the origin; -1 outside.
	int32_t areaNum = -1;
	int32_t lastModifiedFrameNum = 0;
	bool archived = false;
	const axMaterial *lightMaterial = nullptr;
	const axImage *falloffImage = nullptr;
	// From the axis and origin, translation in elements 12 to 14.
	float modelMatrix[16]{};
	// World-space texture planes s, t, q and the falloff plane.
	axPlane lightProject[4]{};
	// Where shadows fall from, in world space.
	axVec3 globalLightOrigin{0.0f, 0.0f, 0.0f};
	// Planes facing out of the light volume: their back sides enclose it.
	axPlane frustum[6]{};
	// The volume's closed hull, whose bounds enclose it.
	srfTriangles_t *frustumTris = nullptr;
	// The faces of the volume, one per frustum plane.
	axWinding *frustumWindings[6]{};
	// The view number of the last view that added the light, and its light
	// in that view.
	int32_t viewNumber = 0;
	struct visibleLight_t *visibleLight = nullptr;
	// The chain of the light's area references (ownerNext).
	areaRef_t *lightRefs = nullptr;
	class axInteraction *firstInteraction = nullptr;
	class axInteraction *lastInteraction = nullptr;
	// The portals whose fog light this is (nextFogged).
	interAreaPortal_t *foggedPortals = nullptr;
	// The frustums shadow volumes are built in (R_BuildShadowFrustums).
	int castFrustumCount = 0;
	castFrustum_t castFrustums[MAX_CAST_FRUSTUMS]{};
	// With shadow mapping: world space to the light's 0 to 1 texture box or
	// projection, stored row by row, and its inverse.
	float baseLightProject[16]{};
	float baseLightProjectInverse[16]{};
};

// The map compiler's light volume: derives the light's material, shadow
// origin, frustum and frustum triangles from its parameters. A point or
// parallel light's volume is the box of its radius about its origin along
// its axis.
void R_ComputeLightDefVolume(axRenderLightLocal *light);
// Frees what R_ComputeLightDefVolume derived.
void R_ReleaseLightDefDerived(axRenderLightLocal *light);

#endif
