// The GLSL shader sources built into the program.
#ifndef VORN3_RENDERER_BACKEND_GLSL_GLSLSHADERSOURCES_H
#define VORN3_RENDERER_BACKEND_GLSL_GLSLSHADERSOURCES_H

// The GLSL ES 1.00 sources built into the program, one per kind of shader
// of the program table, each the text after the "#version 100" line;
// "SHADOW_MAPPING", "BLINN_PHONG" and "_MORW_POINT_LIGHT" select the
// variants of the interaction and depth shaders.

extern const char *const interactionVertexSource;
extern const char *const interactionFragmentSource;
extern const char *const shadowVertexSource;
extern const char *const shadowFragmentSource;
extern const char *const defaultVertexSource;
extern const char *const defaultFragmentSource;
extern const char *const zfillVertexSource;
extern const char *const zfillFragmentSource;
extern const char *const zfillClipVertexSource;
extern const char *const zfillClipFragmentSource;
extern const char *const cubemapVertexSource;
extern const char *const cubemapFragmentSource;
extern const char *const reflectionCubemapVertexSource;
extern const char *const fogVertexSource;
extern const char *const fogFragmentSource;
extern const char *const blendLightVertexSource;
extern const char *const diffuseCubemapVertexSource;
extern const char *const texgenVertexSource;
extern const char *const texgenFragmentSource;
extern const char *const depthVertexSource;
extern const char *const depthFragmentSource;

#endif
