// The renderer's settings.
#ifndef VORN3_RENDERER_RENDERCVARS_H
#define VORN3_RENDERER_RENDERCVARS_H

#include "framework/CVarSystem.h"

// The renderer's settings. Those of the vertex cache, the back end, the
// images and the platform are declared beside their code.
extern axCVar r_useCachedDynamicModels;
// These lines only declare: each setting is defined once in some source file, and a declaration
// whose definition is gone fails at link time, not here. The order in which different source files
// construct their globals is not fixed, so a global's constructor elsewhere must not read these
// values.
extern axCVar r_showSkel;
extern axCVar r_skipSuppress;
extern axCVar r_jointNameScale;
extern axCVar r_jointNameOffset;
extern axCVar r_useDeferredTangents;
extern axCVar r_skipOverlays;
extern axCVar r_lockSurfaces;
extern axCVar r_showSurfaces;
extern axCVar r_materialOverride;
extern axCVar r_useVertexBuffers;
extern axCVar r_useIndexBuffers;

extern axCVar r_forceLoadImages;
// R_InitOpenGL writes 0 here when the first window fails to open, along with mode 3, windowed and
// no multisampling, before its second and last try. Those other settings are static in
// RenderInit.cpp and cannot be reached through this header.
extern axCVar r_displayRefresh;
extern axCVar r_ignoreGLErrors;
extern axCVar r_jitter;
// A view with quarterNearPlane set has its near plane at a quarter of this distance: a setting of
// 4 gives 1 there.
extern axCVar r_znear;
extern axCVar r_centerX;
extern axCVar r_centerY;
extern axCVar r_inhibitFragmentProgram;
extern axCVar r_useLightPortalFlow;
extern axCVar r_showUpdates;
extern axCVar r_checkBounds;
extern axCVar r_useNodeCommonChildren;
extern axCVar r_useShadowProjectedCull;
extern axCVar r_useShadowVertexProgram;
extern axCVar r_useShadowSurfaceScissor;
extern axCVar r_useInteractionTable;
extern axCVar r_useTurboShadow;
extern axCVar r_useInfiniteFarZ;
extern axCVar r_skipNewAmbient;
extern axCVar r_skipDeforms;
extern axCVar r_skipFrontEnd;
extern axCVar r_skipUpdates;
extern axCVar r_skipSpecular;
extern axCVar r_ignore;
extern axCVar r_ignore2;
extern axCVar r_usePreciseTriangleInteractions;
extern axCVar r_useCulling;
extern axCVar r_useLightCulling;
extern axCVar r_useLightScissors;
extern axCVar r_useClippedLightScissors;
extern axCVar r_useEntityCulling;
extern axCVar r_useEntityScissors;
extern axCVar r_useInteractionCulling;
extern axCVar r_useInteractionScissors;
extern axCVar r_useShadowCulling;
extern axCVar r_useFrustumFarDistance;
extern axCVar r_skipSubviews;
extern axCVar r_skipGuiShaders;
extern axCVar r_skipParticles;
extern axCVar r_subviewOnly;
extern axCVar r_shadows;
extern axCVar r_testStepGamma;
extern axCVar r_lightSourceRadius;
extern axCVar r_flareSize;
extern axCVar r_useOptimizedShadows;
extern axCVar r_useCombinerDisplayLists;
extern axCVar r_useDepthBoundsTest;
extern axCVar r_demonstrateBug;
extern axCVar r_usePortals;
extern axCVar r_singleLight;
extern axCVar r_singleEntity;
extern axCVar r_singleSurface;
extern axCVar r_orderIndexes;
extern axCVar r_lightAllBackFaces;
extern axCVar r_showDemo;
extern axCVar r_showLightScale;
extern axCVar r_showImages;
extern axCVar r_showSmp;
extern axCVar r_showLightScissors;
extern axCVar r_showEntityScissors;
extern axCVar r_showInteractionFrustums;
extern axCVar r_showInteractionScissors;
extern axCVar r_showPrimitives;
extern axCVar r_useEntityCallbacks;
extern axCVar r_debugArrowStep;
extern axCVar r_splitShaders;
extern axCVar r_scaleMenusTo43;
// The light's baseLightProject and its inverse in RenderLightLocal.h serve shadow mapping.
extern axCVar r_useShadowMapping;
extern axCVar r_shadowMapImageSize;
extern axCVar r_shadowMapJitterScale;
extern axCVar r_shadowMapBiasScale;
extern axCVar r_shadowMapRandomizeJitter;
extern axCVar r_shadowMapSamples;
extern axCVar r_shadowMapSplits;
extern axCVar r_shadowMapSplitWeight;
extern axCVar r_shadowMapLodScale;
extern axCVar r_shadowMapLodBias;
// The one identifier here without the r_ prefix first. The setting's own name is the string given
// to the axCVar constructor, as RenderInit.cpp shows, so renaming the variable does not rename the
// setting.
extern axCVar morw_r_shadowMapLod;

#endif
