// The GLSL back end's program table, its build and the light models.
#ifndef VORN3_RENDERER_BACKEND_GLSL_GLSLPROGRAMS_H
#define VORN3_RENDERER_BACKEND_GLSL_GLSLPROGRAMS_H

#include "renderer/backend/BackEnd.h"

// The GLSL ES programs of the GLSL back end: a table of 21 programs, each
// built from two shader files under "glslprogs/" or, when they are missing
// or fail, from the sources built into the program; the light models of the
// interaction shaders and their settings. Every message of the build begins
// with GLSL_TAG.

#include <cstdint>

#include "lib/core/Str.h"

class axCVar;

#define GLSL_TAG "[Internal Vitreo Shaders AmigaOS4]: "

constexpr uint32_t GLSL_VERTEX_SHADER = 0x8B31;
constexpr uint32_t GLSL_FRAGMENT_SHADER = 0x8B30;
// Info logs are read up to this many characters.
constexpr int GLSL_MAX_LOG = 1024;

// The GL's shader and program objects, called only where GLSL exists: the
// GL in the program, a recording in the tests.
class axGLSLCalls {
public:
	virtual ~axGLSLCalls() = default;
	// 0 when the GL makes none.
	virtual uint32_t CreateShader(uint32_t type) = 0;
	virtual void ShaderSource(uint32_t shader, const char *text) = 0;
	virtual void CompileShader(uint32_t shader) = 0;
	virtual bool CompileStatus(uint32_t shader) = 0;
	virtual axStr ShaderInfoLog(uint32_t shader, int maxLength) = 0;
	virtual bool IsShader(uint32_t shader) = 0;
	virtual void DeleteShader(uint32_t shader) = 0;
	virtual uint32_t CreateProgram() = 0;
	virtual void AttachShader(uint32_t program, uint32_t shader) = 0;
	virtual void BindAttribLocation(uint32_t program, uint32_t index, const char *name) = 0;
	virtual void LinkProgram(uint32_t program) = 0;
	virtual bool LinkStatus(uint32_t program) = 0;
	virtual void ValidateProgram(uint32_t program) = 0;
	virtual bool ValidateStatus(uint32_t program) = 0;
	virtual axStr ProgramInfoLog(uint32_t program, int maxLength) = 0;
	virtual bool IsProgram(uint32_t program) = 0;
	virtual void DeleteProgram(uint32_t program) = 0;
	virtual int32_t UniformLocation(uint32_t program, const char *name) = 0;
	virtual int32_t AttribLocation(uint32_t program, const char *name) = 0;
	virtual void UseProgram(uint32_t program) = 0;
	virtual void Uniform1i(int32_t location, int32_t value) = 0;
	// Prints each pending GL error.
	virtual void CheckErrors() = 0;
};

extern axGLSLCalls *glslCalls;

// The location fields of a built program, in the record's order.
enum glslLocation_t {
	GLSL_U_GLCOLOR,
	GLSL_U_ALPHATEST,
	GLSL_U_SPECULAREXPONENT,
	GLSL_U_MODELVIEWPROJECTIONMATRIX,
	GLSL_U_MODELMATRIX,
	GLSL_U_TEXTUREMATRIX,
	GLSL_U_MODELVIEWMATRIX,
	GLSL_U_CLIPPLANE,
	GLSL_U_FOGMATRIX,
	GLSL_U_FOGCOLOR,
	GLSL_U_WINDOWCOORDS,
	GLSL_U_EYEORIGIN,
	GLSL_U_LOCALEYEORIGIN,
	GLSL_U_LIGHTORIGIN,
	GLSL_U_VIEWORIGIN,
	GLSL_U_LIGHTPROJECTIONS,
	GLSL_U_LIGHTPROJECTIONT,
	GLSL_U_LIGHTPROJECTIONQ,
	GLSL_U_LIGHTFALLOFF,
	GLSL_U_BUMPMATRIXS,
	GLSL_U_BUMPMATRIXT,
	GLSL_U_DIFFUSEMATRIXS,
	GLSL_U_DIFFUSEMATRIXT,
	GLSL_U_SPECULARMATRIXS,
	GLSL_U_SPECULARMATRIXT,
	GLSL_U_COLORMODULATE,
	GLSL_U_COLORADD,
	GLSL_U_DIFFUSECOLOR,
	GLSL_U_SPECULARCOLOR,
	GLSL_ATTR_TEXCOORD,
	GLSL_ATTR_TANGENT,
	GLSL_ATTR_BITANGENT,
	GLSL_ATTR_NORMAL,
	GLSL_ATTR_VERTEX,
	GLSL_ATTR_COLOR,
	GLSL_U_NONPOWEROFTWO,
	GLSL_U_FRAGMENTMAP0,
	GLSL_U_FRAGMENTCUBEMAP0 = GLSL_U_FRAGMENTMAP0 + 8,
	GLSL_U_VERTEXPARM0 = GLSL_U_FRAGMENTCUBEMAP0 + 8,
	GLSL_U_TEXGENS = GLSL_U_VERTEXPARM0 + 4,
	GLSL_U_TEXGENT,
	GLSL_U_TEXGENQ,
	GLSL_U_ALPHA,
	GLSL_U_SHADOWMVPMATRIX,
	GLSL_U_GLOBALLIGHTORIGIN,
	GLSL_U_BIAS,
	GLSL_U_SAMPLESIZE,
	GLSL_U_NEAR,
	GLSL_U_FAR,
	// The lit surfaces' gamma: brightness in x, y and z, 1 / gamma in w.
	GLSL_U_GAMMABRIGHTNESS,
	GLSL_NUM_LOCATIONS
};

// Attribute locations bound by name before every link.
constexpr uint32_t GLSL_ATTRIB_TEXCOORD = 8;
constexpr uint32_t GLSL_ATTRIB_VERTEX = 12;

// A built program: its objects and every location, -1 for a name the
// program lacks. Cleared to zero before it is built.
struct glslProgram_t {
	int32_t program;
	int32_t vertexShader;
	int32_t fragmentShader;
	int32_t locations[GLSL_NUM_LOCATIONS];
};

// A built-in shader: the text that follows its "#version 100" line, and the
// names it defines ahead of that text (joined by ','; null for none).
struct glslSource_t {
	const char *text;
	const char *defines;
};

// One row of the program table.
struct glslProgramDef_t {
	const char *name;
	glslProgram_t *program;
	glslSource_t vertexSource;
	glslSource_t fragmentSource;
	const char *vertexFile;
	const char *fragmentFile;
	// Names joined by ',', each defined right after the "#version" line of
	// both shaders; null for none.
	const char *macros;
};

constexpr int GLSL_NUM_PROGRAMS = 21;
extern const glslProgramDef_t glslProgramTable[GLSL_NUM_PROGRAMS];

// The programs the drawing code uses, by their rows.
extern glslProgram_t interactionShader;
extern glslProgram_t interactionBlinnPhongShader;
extern glslProgram_t depthPointLightShader;
extern glslProgram_t interactionPointLightShadowMappingShader;
extern glslProgram_t depthShader;
extern glslProgram_t interactionShadowMappingShader;
extern glslProgram_t depthParallelShader;
extern glslProgram_t interactionParallelShadowMappingShader;
extern glslProgram_t interactionBlinnPhongPointLightShadowMappingShader;
extern glslProgram_t interactionBlinnPhongShadowMappingShader;
extern glslProgram_t interactionBlinnPhongParallelShadowMappingShader;

// The back end's copy of the light-model settings; the drawing code reads
// only this, refreshed between frames.
struct lightModelState_t {
	float specularExponent;
	bool useShadowMapping;
	bool usePhong;
};
extern lightModelState_t lightModelState;

extern axCVar aos4_r_lightModel;
extern axCVar aos4_r_specularExponent;
extern axCVar SaveColorBuffer;
extern axCVar morw_r_shadowMapLightType;

// The shader, or 0 after the engine's error.
uint32_t R_CreateShader(uint32_t type, const char *source);
// Compiles "glslprogs/<fileName>" into the record's vertex or fragment
// slot; false, the slot unchanged, when the file is missing.
bool R_LoadExternalShader(const char *fileName, glslProgram_t *program, uint32_t type, const char *macros);
// Deletes the record's objects the GL still knows and clears it.
void R_GLSL_FreeProgram(glslProgram_t *program);
void R_GLSL_GetUniformLocations(glslProgram_t *program);
// Builds every row in order; false when a row's built-in sources failed
// too, which leaves the rest unbuilt.
bool R_LinkGLSLShader();
// The light-model state from the settings; the programs are built by the
// reload start-up runs.
void R_GLSL_Init();
// The handler of "reloadGLSLprograms"; the GLSL path is allowed only when
// GLSL exists and every row built.
void R_ReloadGLSLPrograms();
// Clears every record without a GL call: the context that held the objects
// is gone.
void R_GLSL_ForgetPrograms();
// The shader text with the macros defined after its "#version" line.
axStr R_GLSLSourceWithMacros(const char *source, const char *macros);

#endif
