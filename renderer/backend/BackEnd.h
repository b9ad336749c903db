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

struct rbState_t {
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

extern rbState_t backEnd;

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

// What the renderer's front end, the GUIs and the tools ask of the back end;
// nothing else of it is seen outside renderer/backend/ but its settings
// (BackEndCVars.h) and what the renderer's start-up composes it from.
class axBounds;
class axCmdArgs;
class axMat3;
class axRenderModel;
class axVec3;
class axVec4;
class axWinding;

// The debug tables the world's debug drawing fills and the debug pass
// draws; lines, polygons and texts live until their time.
void RB_AddDebugLine(const axVec4 &color, const axVec3 &start, const axVec3 &end, int lifeTime, bool depthTest);
void RB_AddDebugPolygon(const axVec4 &color, const axWinding &winding, int lifeTime, bool depthTest);
void RB_AddDebugText(const char *text, const axVec3 &origin, float scale, const axVec4 &color, const axMat3 &viewAxis,
	int align, int lifeTime, bool depthTest);
void RB_ClearDebugLines(int time);
void RB_ClearDebugPolygons(int time);
void RB_ClearDebugText(int time);
// The texts' strings and the polygons' points, at renderer shutdown.
void RB_FreeDebugTables();

// One poll of the GL error state, printed when set (after start-ups).
void R_ReportGLError();
// Drains up to ten GL errors, each printed as "GL_CheckErrors: %s" only
// when r_ignoreGLErrors is off (by the uploads, the programs and the end
// of every frame).
void GL_CheckErrors();
// The stencil operations of shadow drawing: the wrapping ones when the
// driver has them.
extern int stencilIncrOp;
extern int stencilDecrOp;

// Unless the shaders apply gamma, the hardware does.
void R_ApplyHardwareGamma();
// The end of every frame: changed texture settings and gamma settings
// take effect.
void R_CheckGammaSettings();
// Brings the light-model state in step with the settings that changed.
void R_SyncLightModelCVars();

// The renderer's console commands, registered by Init in their table order
// and removed by Shutdown.
void R_InitCommands();
void R_ShutdownCommands();
// Framebuffers are not made on this GL: says so.
void R_ListFramebuffers_f(const axCmdArgs &args);

// The GUI's video-mode choice: the custom size first, then every mode above
// row 2 in size order, as ";"-separated labels and the r_mode values they
// store.
const char *R_ModeChoiceLabels();
const char *R_ModeChoiceValues();

// Reads a rectangle (x, y, width, height, window pixels) of the back
// buffer, tightly packed rows, 4 bytes (RGBA) or 3 bytes (RGB) a pixel.
void RB_ReadPixelsRGBA(const int *rect, unsigned char *buffer);
void RB_ReadPixelsRGB(const int *rect, unsigned char *buffer);

// The normal-map baker's progress display in the game window. Begin sets
// the 2-D drawing state, white, an orthographic projection over (0, 1) x
// (1, 0) with depth -1 ... 1 and an identity model-view, and clears the
// window to red; Show zooms the RGBA map over the whole window on red,
// flushes and swaps.
void RB_BakeProgressBegin();
void RB_BakeProgressShow(const uint8_t *rgba, int width, int height);

// The flat normal-map baker's drawing: a model seen along its y axis.
// What a pass colours each vertex with.
enum flatBakeColors_t {
	// ((nx + 1) / 2, (1 - nz) / 2, (1 - ny) / 2) from its normal; every
	// vertex of a "nullNormal" surface grey, that is no normal.
	FLAT_NORMALS,
	// Its vertex colour's red, green and blue bytes.
	FLAT_VERTEX_COLORS
};
// The state of the passes: width x height pixels of the window showing the
// bounds orthographically along y (x across, z up, the smallest y kept),
// front faces culled, depth tested and written, no stencil, scissor,
// alpha test, blending or texturing.
void RB_FlatBakeState(const axBounds &bounds, int width, int height);
// One pass: colour (0.5, 0.5, 0.5, 0) and depth cleared, every triangle of
// every surface in index order with (x, y, z) sent as
// (x + offsetX, z + offsetZ, y), then flushed.
void RB_FlatBakePass(const axRenderModel *model, float offsetX, float offsetZ, flatBakeColors_t colors);

// The map compiler's view of the optimiser's planar graph, drawn in the
// projection's x and y into the current GL context: the GL while the
// window is open and drawn from this thread, a recording in the tests,
// null otherwise (a dedicated or headless run draws nothing).
class axOptimizerView {
public:
	virtual ~axOptimizerView() = default;
	// Clears the window to black and shows the area's x and y over it.
	virtual void Clear(const axBounds &area) = 0;
	virtual void Point(const axVec3 &p, const axVec4 &color) = 0;
	virtual void Line(const axVec3 &a, const axVec3 &b, const axVec4 &color) = 0;
	virtual void Triangle(const axVec3 &a, const axVec3 &b, const axVec3 &c, const axVec4 &color) = 0;
	// Hands what was drawn to the GL.
	virtual void Flush() = 0;
};

extern axOptimizerView *optimizerView;

#endif
