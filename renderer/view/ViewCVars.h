#ifndef VORN3_RENDERER_VIEW_VIEWCVARS_H
#define VORN3_RENDERER_VIEW_VIEWCVARS_H

#include "framework/CVarSystem.h"

// The settings the view set-up and culling read.
extern axCVar r_znear;
extern axCVar r_jitter;
extern axCVar r_useInfiniteFarZ;
extern axCVar r_useCulling;
extern axCVar r_useDepthBoundsTest;
extern axCVar r_useShadowMapping;
extern axCVar r_useFrustumFarDistance;
extern axCVar r_subviewOnly;
// And those of the view's drawing.
extern axCVar r_offsetfactor;
extern axCVar r_offsetunits;
extern axCVar r_singleTriangle;
extern axCVar r_skipRender;
extern axCVar r_lightScale;
extern axCVar r_skipDynamicTextures;

#endif
