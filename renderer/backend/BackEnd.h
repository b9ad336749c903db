// The back end's state, counters and GL state cache, and the calls that
// run a frame's commands.
#ifndef VORN3_RENDERER_BACKEND_BACKEND_H
#define VORN3_RENDERER_BACKEND_BACKEND_H

// The back end: runs a frame's commands on the thread that holds the GL
// context.

#include <cstdint>

#include "renderer/GLConfig.h"
#include "renderer/frontend/ScreenRect.h"

struct renderCommand_t;
struct copyRenderCommand_t;
struct viewDef_t;
struct visibleEntity_t;
struct visibleLight_t;
struct glslProgram_t;
class Framebuffer;

// What the back end drew since the counters were last reported.
struct backEndCounters_t {
	int32_t surfacesDrawn;
	int32_t drawElements;
	int32_t drawIndexes;
	int32_t drawVertexes;
	// Of those, the indexes and vertexes shared with an ambient surface.
	int32_t drawRefIndexes;
	int32_t drawRefVertexes;
	int32_t shadowElements;
	int32_t shadowIndexes;
	int32_t shadowVertexes;
	// Indexes drawn from index buffers.
	int32_t vboIndexes;
	// The brightest light stage colour of the last view, times r_lightScale.
	float maxLightValue;
};

// What one texture unit has bound, as far as the back end knows; -1 is
// unknown, so the next bind goes to GL.
struct rbTextureUnit_t {
	int current2DMap;
	int current3DMap;
	int currentCubeMap;
	// The GL texture-environment mode.
	int texEnv;
	// The enabled target, a textureType_t.
	int textureType;
};

struct rbGLState_t {
	rbTextureUnit_t tmu[MAX_TEXTURE_UNITS];
	// The active texture unit.
	int currentUnit;
	// The material cull type last set (cullType_t).
	int faceCulling;
	// The last state-bit word GL_State applied.
	uint32_t stateBits;
	// The next GL_State applies every field whatever the cache says.
	bool forceState;
	// The GLSL program in use, null for none.
	const glslProgram_t *currentProgram;
};

struct backEndState_t {
	// Frames the back end has run, on whichever thread; images record it
	// when they are bound.
	int frameCount;
	// The view being drawn; set by each draw-view command.
	const viewDef_t *viewDef;
	backEndCounters_t pc;
	// The space whose model-view matrix is loaded; null at a pass's start.
	const visibleEntity_t *currentSpace;
	// The scissor last set, relative to the viewport.
	axScreenRect currentScissor;
	// The light whose passes are being drawn.
	const visibleLight_t *vLight;
	// GLS_ depth function of the light and stage passes over the depth
	// pre-pass.
	int depthFunc;
	// The current light stage's texture matrix and colour.
	float lightTextureMatrix[16];
	float lightColor[4];
	// Lights brighter than the back end's limit are scaled down by
	// lightScale and the frame multiplied up by overBright afterwards.
	float lightScale;
	float overBright;
	// The view's pixels are in the current-render image.
	bool currentRenderCopied;
	rbGLState_t glState;
	// Frame-buffer copies into images.
	int copyFrameBufferCount;
	// The view being drawn, if any, and its time in seconds; a cinematic
	// reset while it is drawn starts playing at that time.
	bool hasCurrentView;
	float currentViewTime;
	// The framebuffer bound, null for the window's.
	Framebuffer *currentFramebuffer;
	// The shadow-map pass's view and projection per cube side, stored row by
	// row; a pass without a side writes pair 0, which the lookups read.
	float shadowViewMatrices[6][16];
	float shadowProjectionMatrices[6][16];
	// Milliseconds the last command list took, its swap included; 0 for a
	// list with nothing to run.
	int msec;
};

extern backEndState_t backEnd;

// Runs a frame's list; null or a lone RC_NOP runs nothing at all. With a buffer,
// the rectangle (x, y, width, height) is read into it as RGBA before the
// list's swap, or after the list when it has none.
void RB_ExecuteBackEndCommands(const renderCommand_t *cmds, const int *readbackRect = nullptr,
	unsigned char *readbackBuffer = nullptr);
void RB_CopyRenderCommand(const copyRenderCommand_t *cmd);
// r_showImages and the alpha fill first; then the swap unless r_frontBuffer.
void RB_SwapBuffers();
// 2-D drawing over the whole window in the 640 x 480 virtual screen, y
// downward, alpha blended without depth or stencil tests.
void RB_Begin2D();
// Every loaded image in a grid of 20 by 15 tiles (r_showImages 2: each
// scaled by its uploaded size / 512), timed.
void RB_DrawImageGrid();
// Makes a texture unit the active one ("GL_SelectTexture: unit = %i" for a
// unit the GL does not have).
void GL_SelectTexture(int unit);
// Every GL state change of the back end goes through these caches, which
// skip calls whose value is already current.
void GL_State(uint32_t stateBits);
void GL_ForceFullState();
void GL_TexEnv(int env);
// A material cull type: front-sided, back-sided or two-sided.
void GL_SetCullMode(int cullType);
// The state every command list starts from.
void GL_ResetDefaultState();
// Sets every bound name of every unit to -1: creating a texture changes the
// binding behind the cache.
void RB_ResetTextureBindings();

// The GLSL program (null for none), when it is not the current one.
void GL_UseProgramObject(const glslProgram_t *program);
// Uniforms and attribute arrays of the current program by location slot
// (glslLocation_t). Without a current program, or for an attribute the
// program lacks, they print what went wrong and stop the program.
void GL_Uniform1f(int slot, float value);
void GL_Uniform1fv(int slot, const float *value);
void GL_Uniform4fv(int slot, const float *value);
void GL_UniformMatrix4fv(int slot, const float *value);
void GL_EnableVertexAttribArray(int slot);
void GL_DisableVertexAttribArray(int slot);
void GL_VertexAttribPointer(int slot, int size, uint32_t type, bool normalized, int stride, const void *pointer);
// The space's model-view times the view's projection with the space's depth
// hack, as the draw code loads them: column by column.
void RB_DepthHackedMVP(const visibleEntity_t *space, float out[16]);

#endif
