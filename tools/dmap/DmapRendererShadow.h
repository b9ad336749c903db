#ifndef VORN3_TOOLS_DMAP_DMAPRENDERERSHADOW_H
#define VORN3_TOOLS_DMAP_DMAPRENDERERSHADOW_H

// The renderer's shadow-volume builder as far as the map compiler asks for
// it, under the builder's names, until the renderer's own takes its place.
class axRenderEntityLocal;
class axRenderLightLocal;
struct srfTriangles_t;

enum shadowGen_t {
	SG_DYNAMIC, // the running game's per-frame shadows
	SG_STATIC,  // an ordinary static shadow
	SG_OFFLINE  // the map compiler's optimised volume
};

// The interaction cull information: zero-filled by the caller.
struct shadowCullInfo_t {
	unsigned char *facing;
	unsigned char *cullBits;
};

// A shadow surface for the light, or null when nothing casts a shadow. The
// entity may be null for a surface standing at the origin unrotated.
srfTriangles_t *R_CreateShadowVolume(const axRenderEntityLocal *ent, const srfTriangles_t *tri,
	const axRenderLightLocal *light, shadowGen_t optimize, shadowCullInfo_t &cullInfo);
void R_ReleaseShadowCullInfo(shadowCullInfo_t &cullInfo);

#endif
