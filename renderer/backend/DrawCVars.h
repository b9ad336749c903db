// The settings only the back end's passes read.
#ifndef VORN3_RENDERER_BACKEND_DRAWCVARS_H
#define VORN3_RENDERER_BACKEND_DRAWCVARS_H

#include "framework/CVarSystem.h"

// The settings only the back end reads: what its passes skip, the polygon
// offsets, the light scale, the stencil and shadow-map details, and the
// r_show and r_test tools.
extern axCVar r_useTwoSidedStencil;
extern axCVar r_singleTriangle;
extern axCVar r_skipRenderContext;
// A request, not a guarantee: the ARB path draws with three units only if glConfig.maxTextureUnits
// is also above 2. With 2 units it falls back to the interaction that builds the falloff in a pass
// of its own.
extern axCVar r_useTripleTextureARB;
extern axCVar r_skipPostProcess;
extern axCVar r_skipLightScale;
extern axCVar r_skipInteractions;
extern axCVar r_skipDynamicTextures;
extern axCVar r_skipRender;
// Both light loops test this once per light, after the opaque chains. When set, the litTranslucent
// chain is not drawn and the switch of the depth function to less-or-equal and back is left out
// with it.
extern axCVar r_skipTranslucent;
extern axCVar r_skipAmbient;
extern axCVar r_skipBlendLights;
extern axCVar r_skipFogLights;
extern axCVar r_skipBump;
extern axCVar r_skipDiffuse;
extern axCVar r_offsetfactor;
extern axCVar r_offsetunits;
extern axCVar r_shadowPolygonOffset;
extern axCVar r_shadowPolygonFactor;
// Swaps both interaction programs for the test pair. Two inputs change along with them: fragment
// parameters 2 and 3 receive the light and view origins, and unit 6 holds the 2D specular table.
extern axCVar r_testARBProgram;
extern axCVar r_testGamma;
extern axCVar r_testGammaBias;
extern axCVar r_lightScale;
extern axCVar r_useExternalShadows;
extern axCVar r_showPortals;
extern axCVar r_showUnsmoothedTangents;
extern axCVar r_showSilhouette;
extern axCVar r_showVertexColor;
extern axCVar r_showTrace;
extern axCVar r_showIntensity;
extern axCVar r_showLights;
extern axCVar r_showShadows;
extern axCVar r_showShadowCount;
extern axCVar r_showLightCount;
extern axCVar r_showViewEntitys;
extern axCVar r_showTris;
extern axCVar r_showSurfaceInfo;
extern axCVar r_showNormals;
extern axCVar r_showDepth;
extern axCVar r_showEdges;
extern axCVar r_showTexturePolarity;
extern axCVar r_showTangentSpace;
extern axCVar r_showDominantTri;
extern axCVar r_showTextureVectors;
extern axCVar r_debugLineDepthTest;
extern axCVar r_debugLineWidth;
extern axCVar r_debugPolygonFilled;
extern axCVar r_useHalvardsReverse;
extern axCVar r_useStencilOpSeparate;
extern axCVar r_shadowMapFrustumFOV;
extern axCVar r_shadowMapSingleSide;
extern axCVar r_shadowMapPolygonFactor;
extern axCVar r_shadowMapPolygonOffset;
extern axCVar r_shadowMapOccluderFacing;
extern axCVar morw_r_shadowMapBias;
extern axCVar morw_r_shadowMapAlpha;
extern axCVar morw_r_shadowMapSampleSize;
extern axCVar morw_r_shadowMapFrustumNear;
extern axCVar morw_r_shadowMapFrustumFar;

#endif
