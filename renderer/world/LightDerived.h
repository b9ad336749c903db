// What a world derives from its light definitions.
#ifndef VORN3_RENDERER_WORLD_LIGHTDERIVED_H
#define VORN3_RENDERER_WORLD_LIGHTDERIVED_H

#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

class axMaterial;
class axRenderLightLocal;

// What a world derives from its light definitions.

// The light's material, falloff image, projection, frustum, volume
// surface and shadow origin; not its references.
void R_DeriveLightParms(axRenderLightLocal *light);
// The shadow-mapping matrices baseLightProject and its inverse: the texture
// box of a point or parallel light, the projection of a projected one,
// after the light's own placement.
void R_DeriveShadowMapMatrices(axRenderLightLocal *light);
// The texture planes s, t, q and the falloff plane of a projected light.
void R_BuildLightProjection(axPlane lightProject[4], const axVec3 &origin, const axVec3 &target,
	const axVec3 &rightVector, const axVec3 &upVector, const axVec3 &start, const axVec3 &stop);
// The six planes, facing out, of the volume the projection lights.
void R_LightFrustumFromProjection(const axPlane lightProject[4], axPlane frustum[6]);
// Links the light into every area its volume reaches.
void R_CreateLightRefs(axRenderLightLocal *light);
// Whether a light of the material casts shadows: "forceShadows", or none
// of fog, blend and ambient light and no "noShadows".
bool R_LightCastsShadows(const axMaterial *material);
// A fog light owns the portals inside its volume.
void R_LinkFogPortals(axRenderLightLocal *light);
// Unlinks the light from its areas and portals and frees its volume.
void R_FreeLightDerived(axRenderLightLocal *light);

#endif
