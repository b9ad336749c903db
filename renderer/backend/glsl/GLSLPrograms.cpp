// Building the GLSL program table: external shader files first, the
// built-in sources when those are missing or fail, and the light-model
// settings the interaction shaders read.
#include "renderer/backend/glsl/GLSLPrograms.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Lib.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageManager.h"
#include "renderer/RenderCVars.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/glsl/GLSLShaderSources.h"

namespace {

// The list is handed to the cvar and its completion without a count, so the null entry marks its
// end. UsesPhong compares against the spelling "blinn_phong", so renaming that entry here alone
// would make the new value select Phong.
const char *lightModelValues[] = {"phong", "blinn_phong", nullptr};

// Used both as the fallback in SpecularExponent and as the start value of lightModelState. The
// setting below repeats it as the text "4.0", so the two have to change together.
constexpr float DEFAULT_SPECULAR_EXPONENT = 4.0f;

}  // namespace

// The Phong and the Blinn-Phong interaction programs are both in the table, so a change needs no
// rebuild: the next R_SyncLightModelCVars just updates lightModelState.usePhong.
axCVar aos4_r_lightModel("aos4_r_lightModel", "phong", CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE,
	GLSL_TAG "Light model when draw interactions(`phong` - Phong(default), `blinn_phong` - Blinn-Phong.)",
	lightModelValues, axCmdSystem::CompleteStringList<lightModelValues>);
// The exponent reaches the shaders as the uniform u_specularExponent and is not compiled into
// them, so a new value needs no rebuild either.
axCVar aos4_r_specularExponent("aos4_r_specularExponent", "4.0", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE,
	GLSL_TAG "Specular exponent in interaction light model(default is 4.0.)");
// Registered as the port has it; external shaders always come from "glslprogs/".
static axCVar aos4_r_shaderProgramDir("aos4_r_shaderProgramDir", "", CVAR_SYSTEM | CVAR_SERVERINFO | CVAR_STATIC | CVAR_INIT,
	GLSL_TAG "Special external GLSL shader program directory path(default is empty, means using `glslprogs`).");
axCVar SaveColorBuffer("SaveColorBuffer", "0", CVAR_BOOL | CVAR_STATIC, "", axCmdSystem::CompleteBoolean);
axCVar morw_r_shadowMapLightType("morw_r_shadowMapLightType", "0", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE,
	"[Morrow]: debug light type. 1: parallel, 2: spot, 4: point");

// Starts null, and the build functions call through it without a test, so it has to be set before
// R_ReloadGLSLPrograms runs with GLSL present.
axGLSLCalls *glslCalls = nullptr;
// In field order: exponent, shadow mapping, Phong. R_GLSL_Init replaces these values when GLSL
// exists and leaves them standing when it does not.
lightModelState_t lightModelState = {DEFAULT_SPECULAR_EXPONENT, true, true};

// The records the table rows point to. Static storage starts them zeroed, so the
// R_GLSL_FreeProgram that opens the first build finds no handles and deletes nothing. Those
// without "static" are the ones the header declares for the drawing code.
glslProgram_t interactionShader;
static glslProgram_t shadowShader;
static glslProgram_t defaultShader;
static glslProgram_t zfillShader;
static glslProgram_t zfillClipShader;
static glslProgram_t cubemapShader;
static glslProgram_t reflectionCubemapShader;
static glslProgram_t fogShader;
static glslProgram_t blendLightShader;
glslProgram_t interactionBlinnPhongShader;
static glslProgram_t diffuseCubemapShader;
static glslProgram_t texgenShader;
glslProgram_t depthPointLightShader;
glslProgram_t interactionPointLightShadowMappingShader;
glslProgram_t depthShader;
glslProgram_t interactionShadowMappingShader;
// Its row has the same sources, files and macros as the one for depthShader. It is still a program
// object of its own, so uniform values set on one do not carry over to the other.
glslProgram_t depthParallelShader;
glslProgram_t interactionParallelShadowMappingShader;
glslProgram_t interactionBlinnPhongPointLightShadowMappingShader;
glslProgram_t interactionBlinnPhongShadowMappingShader;
glslProgram_t interactionBlinnPhongParallelShadowMappingShader;

// Rows 0 and 9 carry no list of their own: row 9's sources are the
// interaction's with Blinn-Phong defined.
const glslProgramDef_t glslProgramTable[GLSL_NUM_PROGRAMS] = {
	{"interaction", &interactionShader, {interactionVertexSource, nullptr}, {interactionFragmentSource, nullptr}, "interaction.vert",
		"interaction.frag", nullptr},
	{"shadow", &shadowShader, {shadowVertexSource, nullptr}, {shadowFragmentSource, nullptr}, "shadow.vert", "shadow.frag", nullptr},
	{"default", &defaultShader, {defaultVertexSource, nullptr}, {defaultFragmentSource, nullptr}, "default.vert", "default.frag", nullptr},
	{"zfill", &zfillShader, {zfillVertexSource, nullptr}, {zfillFragmentSource, nullptr}, "zfill.vert", "zfill.frag", nullptr},
	{"zfillClip", &zfillClipShader, {zfillClipVertexSource, nullptr}, {zfillClipFragmentSource, nullptr}, "zfillClip.vert",
		"zfillClip.frag", nullptr},
	{"cubemap", &cubemapShader, {cubemapVertexSource, nullptr}, {cubemapFragmentSource, nullptr}, "cubemap.vert", "cubemap.frag", nullptr},
	{"reflectionCubemap", &reflectionCubemapShader, {reflectionCubemapVertexSource, nullptr}, {cubemapFragmentSource, nullptr},
		"reflectionCubemap.vert", "reflectionCubemap.frag", nullptr},
	{"fog", &fogShader, {fogVertexSource, nullptr}, {fogFragmentSource, nullptr}, "fog.vert", "fog.frag", nullptr},
	{"blendLight", &blendLightShader, {blendLightVertexSource, nullptr}, {fogFragmentSource, nullptr}, "blendLight.vert",
		"blendLight.frag", nullptr},
	{"interaction_blinn_phong", &interactionBlinnPhongShader, {interactionVertexSource, nullptr}, {interactionFragmentSource, nullptr},
		"interaction_blinnphong.vert", "interaction_blinnphong.frag", "BLINN_PHONG"},
	{"diffuseCubemap", &diffuseCubemapShader, {diffuseCubemapVertexSource, nullptr}, {cubemapFragmentSource, nullptr},
		"diffuseCubemap.vert", "diffuseCubemap.frag", nullptr},
	{"texgen", &texgenShader, {texgenVertexSource, nullptr}, {texgenFragmentSource, nullptr}, "texgen.vert", "texgen.frag", nullptr},
	{"depth_point_light", &depthPointLightShader, {depthVertexSource, nullptr}, {depthFragmentSource, nullptr}, "depth_point_light.vert",
		"depth_point_light.frag", "_MORW_POINT_LIGHT"},
	{"interaction_point_light_shadow_mapping", &interactionPointLightShadowMappingShader,
		{interactionVertexSource, "SHADOW_MAPPING"}, {interactionFragmentSource, "SHADOW_MAPPING"},
		"interaction_point_light_shadow_mapping.vert", "interaction_point_light_shadow_mapping.frag",
		"_MORW_POINT_LIGHT"},
	{"depth", &depthShader, {depthVertexSource, nullptr}, {depthFragmentSource, nullptr}, "depth.vert", "depth.frag", nullptr},
	{"interaction_shadow_mapping", &interactionShadowMappingShader, {interactionVertexSource, "SHADOW_MAPPING"},
		{interactionFragmentSource, "SHADOW_MAPPING"}, "interaction_shadow_mapping.vert", "interaction_shadow_mapping.frag",
		nullptr},
	{"depth_parallel", &depthParallelShader, {depthVertexSource, nullptr}, {depthFragmentSource, nullptr}, "depth.vert", "depth.frag",
		nullptr},
	{"interaction_parallel_shadow_mapping", &interactionParallelShadowMappingShader,
		{interactionVertexSource, "SHADOW_MAPPING"}, {interactionFragmentSource, "SHADOW_MAPPING"},
		"interaction_shadow_mapping.vert", "interaction_shadow_mapping.frag", nullptr},
	{"interaction_blinnphong_point_light_shadow_mapping", &interactionBlinnPhongPointLightShadowMappingShader,
		{interactionVertexSource, "SHADOW_MAPPING"}, {interactionFragmentSource, "SHADOW_MAPPING"},
		"interaction_blinnphong_point_light_shadow_mapping.vert",
		"interaction_blinnphong_point_light_shadow_mapping.frag", "BLINN_PHONG,_MORW_POINT_LIGHT"},
	{"interaction_blinnphong_shadow_mapping", &interactionBlinnPhongShadowMappingShader,
		{interactionVertexSource, "SHADOW_MAPPING"}, {interactionFragmentSource, "SHADOW_MAPPING"},
		"interaction_blinnphong_shadow_mapping.vert", "interaction_blinnphong_shadow_mapping.frag", "BLINN_PHONG"},
	{"interaction_blinnphong_parallel_shadow_mapping", &interactionBlinnPhongParallelShadowMappingShader,
		{interactionVertexSource, "SHADOW_MAPPING"}, {interactionFragmentSource, "SHADOW_MAPPING"},
		"interaction_blinnphong_shadow_mapping.vert", "interaction_blinnphong_shadow_mapping.frag", "BLINN_PHONG"},
};

namespace {

// The names of the location fields in record order; attributes and the
// vertex parameters are attribute locations.
struct glslLocationName_t {
	// Points into one of the name tables, to a literal, or into the buffer the caller gave
	// LocationName, so it must not outlive that buffer.
	const char *name;
	// Chooses between AttribLocation and UniformLocation in R_GLSL_GetUniformLocations; asking the
	// GL with the wrong one would give -1 for a name that exists.
	bool attribute;
};

// Indexed directly by slot, so the order must follow glslLocation_t from GLSL_U_GLCOLOR on. The
// assertion below catches a missing or extra name but not two that are swapped.
const char *const uniformNames[] = {"u_glColor", "u_alphaTest", "u_specularExponent", "u_modelViewProjectionMatrix",
	"u_modelMatrix", "u_textureMatrix", "u_modelViewMatrix", "u_clipPlane", "u_fogMatrix", "u_fogColor",
	"u_windowCoords", "u_eyeOrigin", "u_localEyeOrigin", "u_lightOrigin", "u_viewOrigin", "u_lightProjectionS",
	"u_lightProjectionT", "u_lightProjectionQ", "u_lightFalloff", "u_bumpMatrixS", "u_bumpMatrixT",
	"u_diffuseMatrixS", "u_diffuseMatrixT", "u_specularMatrixS", "u_specularMatrixT", "u_colorModulate",
	"u_colorAdd", "u_diffuseColor", "u_specularColor"};
static_assert(sizeof(uniformNames) / sizeof(uniformNames[0]) == GLSL_ATTR_TEXCOORD, "uniforms before attributes");

// In their fixed locations from GLSL_ATTRIB_TEXCOORD on.
const char *const attributeNames[] = {"attr_TexCoord", "attr_Tangent", "attr_Bitangent", "attr_Normal", "attr_Vertex",
	"attr_Color"};
static_assert(sizeof(attributeNames) / sizeof(attributeNames[0]) == GLSL_U_NONPOWEROFTWO - GLSL_ATTR_TEXCOORD,
	"the attributes");

// Indexed by slot minus GLSL_U_TEXGENS. A new uniform at the end needs its enumerator before
// GLSL_NUM_LOCATIONS and its name here, in the same position.
const char *const trailingNames[] = {"u_texgenS", "u_texgenT", "u_texgenQ", "u_alpha", "u_shadowMVPMatrix",
	"u_globalLightOrigin", "u_bias", "u_sampleSize", "u_near", "u_far", "u_gammaBrightness"};
static_assert(sizeof(trailingNames) / sizeof(trailingNames[0]) == GLSL_NUM_LOCATIONS - GLSL_U_TEXGENS,
	"the last uniforms");

// The tests run in ascending order, so each needs only the upper end of its range. The slot must
// lie in 0 to GLSL_NUM_LOCATIONS - 1. With GLSL_U_FRAGMENTMAP0 at 36 and GLSL_U_FRAGMENTCUBEMAP0
// at 44, slot 38 gives "u_fragmentMap2" and slot 47 gives "u_fragmentCubeMap3". The longest
// numbered name has 18 characters, well within the buffer's 32.
glslLocationName_t LocationName(int slot, char (&buffer)[32]) {
	if (slot < GLSL_ATTR_TEXCOORD) {
		return {uniformNames[slot], false};
	}
	if (slot < GLSL_U_NONPOWEROFTWO) {
		return {attributeNames[slot - GLSL_ATTR_TEXCOORD], true};
	}
	if (slot == GLSL_U_NONPOWEROFTWO) {
		return {"u_nonPowerOfTwo", false};
	}
	if (slot < GLSL_U_FRAGMENTCUBEMAP0) {
		axStr::snPrintf(buffer, sizeof(buffer), "u_fragmentMap%d", slot - GLSL_U_FRAGMENTMAP0);
		return {buffer, false};
	}
	if (slot < GLSL_U_VERTEXPARM0) {
		axStr::snPrintf(buffer, sizeof(buffer), "u_fragmentCubeMap%d", slot - GLSL_U_FRAGMENTCUBEMAP0);
		return {buffer, false};
	}
	if (slot < GLSL_U_TEXGENS) {
		axStr::snPrintf(buffer, sizeof(buffer), "u_vertexParm%d", slot - GLSL_U_VERTEXPARM0);
		return {buffer, true};
	}
	return {trailingNames[slot - GLSL_U_TEXGENS], false};
}

// Has to run before LinkProgram, since the GL applies such bindings at the next link. The names
// take consecutive locations from 8: attr_TexCoord 8, attr_Vertex 12, which must stay equal to
// GLSL_ATTRIB_VERTEX, and attr_Color 13. Reordering attributeNames therefore moves the vertex
// arrays' locations too.
void BindAttributes(uint32_t program) {
	for (uint32_t i = 0; i < sizeof(attributeNames) / sizeof(attributeNames[0]); i++) {
		glslCalls->BindAttribLocation(program, GLSL_ATTRIB_TEXCOORD + i, attributeNames[i]);
	}
}

const char *ShaderTypeName(uint32_t type) {
	return type == GLSL_VERTEX_SHADER ? "GL_VERTEX_SHADER" : "GL_FRAGMENT_SHADER";
}

// The light-model field of a setting, as start-up and the sync compute it.
bool UsesPhong() {
	// The comparison ignores case, and any text other than "blinn_phong" counts as Phong, so a
	// mistyped value falls back to the default model.
	return axStr::CompareNoCase(aos4_r_lightModel.GetString(), "blinn_phong") != 0;
}

float SpecularExponent() {
	const float exponent = aos4_r_specularExponent.GetFloat();
	// GLSL leaves pow(0, y) undefined for y of 0 or less, and the specular term can raise 0 to
	// this exponent. A setting of 0 or -2 therefore gives 4.
	return exponent > 0.0f ? exponent : DEFAULT_SPECULAR_EXPONENT;
}

// "#define" lines of the names joined by ','.
axStr DefineLines(const char *names) {
	axStr defines;
	// Each turn takes the text up to the next comma. "BLINN_PHONG,_MORW_POINT_LIGHT" yields a name
	// of 11 characters and then one of 17; without a further comma, name moves onto the terminator
	// and the loop ends. Null and "" give an empty string.
	for (const char *name = names; name && *name;) {
		const char *end = std::strchr(name, ',');
		const int length = end ? static_cast<int>(end - name) : static_cast<int>(std::strlen(name));
		defines += "#define ";
		defines.Append(name, length);
		defines += "\n";
		name = end ? end + 1 : name + length;
	}
	return defines;
}

axStr BuiltInSource(const glslSource_t &source, const char *macros) {
	// The version line has to come first in GLSL, and the defines must precede the text whose
	// #ifdefs test them. The source's own names come before the row's: SHADOW_MAPPING, then
	// BLINN_PHONG, for the Blinn-Phong shadow-mapped row.
	return axStr("#version 100\n") + DefineLines(source.defines) + DefineLines(macros) + source.text;
}

// The row from its built-in sources; false, with the build's message, when
// any step fails.
bool BuildInternalProgram(const glslProgramDef_t &def) {
	glslProgram_t *program = def.program;
	axCommon *common = axLib::common;
	const axStr vertexText = BuiltInSource(def.vertexSource, def.macros);
	const axStr fragmentText = BuiltInSource(def.fragmentSource, def.macros);
	program->vertexShader = static_cast<int32_t>(R_CreateShader(GLSL_VERTEX_SHADER, vertexText.Text()));
	program->fragmentShader = static_cast<int32_t>(R_CreateShader(GLSL_FRAGMENT_SHADER, fragmentText.Text()));
	// Both shaders are compiled before this test, so errors in either stage are printed in one
	// run. One that did compile stays in the record, where R_LinkGLSLShader frees it after the
	// false return.
	if (!program->vertexShader || !program->fragmentShader) {
		common->Printf(GLSL_TAG "Load internal shader program fail!\n");
		return false;
	}
	const uint32_t handle = glslCalls->CreateProgram();
	if (!handle) {
		common->Printf(GLSL_TAG "%s::glCreateProgram() error!\n", "R_CreateProgram");
		return false;
	}
	// Stored before linking, so that when a later step fails R_GLSL_FreeProgram finds the object
	// through the record.
	program->program = static_cast<int32_t>(handle);
	glslCalls->AttachShader(handle, static_cast<uint32_t>(program->vertexShader));
	glslCalls->AttachShader(handle, static_cast<uint32_t>(program->fragmentShader));
	BindAttributes(handle);
	glslCalls->LinkProgram(handle);
	if (!glslCalls->LinkStatus(handle)) {
		common->Printf(GLSL_TAG "%s::glLinkProgram() -> %s!\n", "R_CreateProgram",
			glslCalls->ProgramInfoLog(handle, GLSL_MAX_LOG).Text());
		return false;
	}
	// Before validation: until they are set every sampler reads unit 0, where
	// a cube and a 2-D sampler are refused together.
	R_GLSL_GetUniformLocations(program);
	glslCalls->ValidateProgram(handle);
	// Validation judges the program against the GL state of the moment, so a failure here need not
	// mean that the sources are wrong.
	if (!glslCalls->ValidateStatus(handle)) {
		common->Printf(GLSL_TAG "%s::glValidateProgram() -> %s!\n", "R_CreateProgram",
			glslCalls->ProgramInfoLog(handle, GLSL_MAX_LOG).Text());
		return false;
	}
	return true;
}

// The format must take an int and then a string, as "%.*s" does. A zero handle prints nothing.
void PrintShaderLog(const char *format, int32_t shader) {
	if (shader) {
		const axStr log = glslCalls->ShaderInfoLog(static_cast<uint32_t>(shader), GLSL_MAX_LOG);
		axLib::common->Printf(format, log.Length(), log.Text());
	}
}

// The row from its external files; false when they are missing or neither
// link nor validate.
bool BuildExternalProgram(const glslProgramDef_t &def) {
	glslProgram_t *program = def.program;
	axCommon *common = axLib::common;
	common->Printf(GLSL_TAG "1. Load external shader source: Vertex(%s), Fragment(%s)\n", def.vertexFile,
		def.fragmentFile);
	// Both are looked for, as the messages name them; a missing one is not
	// attached as shader 0.
	const bool vertex = R_LoadExternalShader(def.vertexFile, program, GLSL_VERTEX_SHADER, def.macros);
	const bool fragment = R_LoadExternalShader(def.fragmentFile, program, GLSL_FRAGMENT_SHADER, def.macros);
	if (!vertex || !fragment) {
		return false;
	}
	const uint32_t handle = glslCalls->CreateProgram();
	program->program = static_cast<int32_t>(handle);
	glslCalls->AttachShader(handle, static_cast<uint32_t>(program->vertexShader));
	glslCalls->AttachShader(handle, static_cast<uint32_t>(program->fragmentShader));
	BindAttributes(handle);
	glslCalls->LinkProgram(handle);
	const bool linked = glslCalls->LinkStatus(handle);
	// These logs are printed whether or not the link succeeded, so a developer also sees what the
	// compiler said about shaders that work.
	if (cvarSystem->GetCVarBool("developer")) {
		PrintShaderLog("VS:\n%.*s\n", program->vertexShader);
		PrintShaderLog("FS:\n%.*s\n", program->fragmentShader);
	}
	// The locations are not looked up here, unlike in BuildInternalProgram; R_LinkGLSLShader does
	// that after a true return.
	if (linked) {
		return true;
	}
	common->Printf("R_LinkGLSLShader: program failed to link\n");
	const axStr log = glslCalls->ProgramInfoLog(handle, GLSL_MAX_LOG);
	common->Printf("R_LinkGLSLShader:\n%.*s\n", log.Length(), log.Text());
	glslCalls->ValidateProgram(handle);
	if (glslCalls->ValidateStatus(handle)) {
		return true;
	}
	common->Printf("R_ValidateGLSLProgram: program invalid\n");
	return false;
}

}  // namespace

// With macros "BLINN_PHONG", the text "#version 100\nvoid main()" becomes "#version 100\n#define
// BLINN_PHONG\nvoid main()". Without macros the source comes back unchanged. The version line is
// recognised only at the very first character of the text.
axStr R_GLSLSourceWithMacros(const char *source, const char *macros) {
	const axStr defines = DefineLines(macros);
	if (defines.Length() == 0) {
		return axStr(source);
	}
	// After the version line, which must come first.
	const char *lineEnd = std::strncmp(source, "#version", 8) == 0 ? std::strchr(source, '\n') : nullptr;
	if (!lineEnd) {
		return defines + source;
	}
	axStr text;
	// The count includes the newline, so the first define starts on a line of its own.
	text.Append(source, static_cast<int>(lineEnd + 1 - source));
	text += defines;
	text += lineEnd + 1;
	return text;
}

// Both a refused object and a failed compile end in 0. The failed shader is deleted here, so the
// caller has nothing to release.
uint32_t R_CreateShader(uint32_t type, const char *source) {
	axCommon *common = axLib::common;
	const uint32_t shader = glslCalls->CreateShader(type);
	if (!shader) {
		common->Printf(GLSL_TAG "%s::glCreateShader(%s) error!\n", "R_CreateShader", ShaderTypeName(type));
		return 0;
	}
	glslCalls->ShaderSource(shader, source);
	glslCalls->CompileShader(shader);
	if (!glslCalls->CompileStatus(shader)) {
		const axStr log = glslCalls->ShaderInfoLog(shader, GLSL_MAX_LOG);
		common->Printf(GLSL_TAG "%s::glCompileShader(%s) -> %s!\n", "R_CreateShader", ShaderTypeName(type), log.Text());
		glslCalls->DeleteShader(shader);
		return 0;
	}
	return shader;
}

bool R_LoadExternalShader(const char *fileName, glslProgram_t *program, uint32_t type, const char *macros) {
	axCommon *common = axLib::common;
	const axStr path = axStr("glslprogs/") + fileName;
	// Printed without a newline: the outcome completes the line, either with ": File not found" or
	// with the bare newline after compiling.
	common->Printf("%s", path.Text());
	void *buffer = nullptr;
	// Without a file system the length is -1, which takes the same path as a missing file and so
	// leads to the built-in sources.
	const int length = axLib::fileSystem ? axLib::fileSystem->ReadFile(path.Text(), &buffer) : -1;
	if (!buffer || length < 0) {
		common->Printf(": File not found\n");
		return false;
	}
	axStr text;
	// The text is copied with the length ReadFile reported, and the copy has to exist before the
	// buffer is given back.
	text.Append(static_cast<const char *>(buffer), length);
	axLib::fileSystem->FreeFile(buffer);
	const uint32_t shaderType = type == GLSL_VERTEX_SHADER ? GLSL_VERTEX_SHADER : GLSL_FRAGMENT_SHADER;
	const uint32_t shader = glslCalls->CreateShader(shaderType);
	(shaderType == GLSL_VERTEX_SHADER ? program->vertexShader : program->fragmentShader) = static_cast<int32_t>(shader);
	glslCalls->ShaderSource(shader, R_GLSLSourceWithMacros(text.Text(), macros).Text());
	// The compile status is not asked for here. True means that the file was found; a shader that
	// did not compile shows up as a failed link in BuildExternalProgram.
	glslCalls->CompileShader(shader);
	common->Printf("\n");
	return true;
}

// Accepts a record in any state of building: handles still zero are skipped, so it serves after a
// failure halfway as well as on a complete program.
void R_GLSL_FreeProgram(glslProgram_t *program) {
	if (program->program && glslCalls->IsProgram(static_cast<uint32_t>(program->program))) {
		glslCalls->DeleteProgram(static_cast<uint32_t>(program->program));
	}
	// The program goes first because the GL keeps a deleted shader alive while it is attached to a
	// program.
	for (int32_t shader : {program->vertexShader, program->fragmentShader}) {
		if (shader && glslCalls->IsShader(static_cast<uint32_t>(shader))) {
			glslCalls->DeleteShader(static_cast<uint32_t>(shader));
		}
	}
	// Locations become 0, not -1, and 0 is a valid location. The program handle is therefore what
	// tells a cleared record from a built one.
	std::memset(program, 0, sizeof(*program));
}

// Needs a linked program, since locations do not exist before the link. It makes the program
// current because Uniform1i writes to the current one.
void R_GLSL_GetUniformLocations(glslProgram_t *program) {
	const uint32_t handle = static_cast<uint32_t>(program->program);
	glslCalls->UseProgram(handle);
	for (int slot = 0; slot < GLSL_NUM_LOCATIONS; slot++) {
		char buffer[32];
		const glslLocationName_t location = LocationName(slot, buffer);
		program->locations[slot] = location.attribute ? glslCalls->AttribLocation(handle, location.name)
													  : glslCalls->UniformLocation(handle, location.name);
	}
	// Map n and cube map n both get unit n, so one shader must not use the same number for both
	// kinds. The point-light interaction keeps to this: 2-D maps take the units below 6 and
	// u_fragmentCubeMap6 reads unit 6.
	for (int unit = 0; unit < 8; unit++) {
		for (int first : {GLSL_U_FRAGMENTMAP0, GLSL_U_FRAGMENTCUBEMAP0}) {
			if (program->locations[first + unit] >= 0) {
				glslCalls->Uniform1i(program->locations[first + unit], unit);
			}
		}
	}
	glslCalls->CheckErrors();
	glslCalls->UseProgram(0);
	// Keeps the back end's record in step with the GL, which has no program in use after the line
	// above.
	backEnd.glState.currentProgram = nullptr;
}

// Each row goes through free, external build and, if that fails, free and built-in build. When the
// built-in build fails too, its row is left cleared, the rows before it stay built, and those
// after it keep whatever they held before the call.
bool R_LinkGLSLShader() {
	axCommon *common = axLib::common;
	for (const glslProgramDef_t &def : glslProgramTable) {
		// The objects of an earlier build go first.
		R_GLSL_FreeProgram(def.program);
		common->Printf(GLSL_TAG "Load GLSL shader program: %s\n", def.name);
		if (BuildExternalProgram(def)) {
			R_GLSL_GetUniformLocations(def.program);
			common->Printf(GLSL_TAG "Load external shader program success!\n\n");
			continue;
		}
		common->Printf(GLSL_TAG "2. Load internal shader source\n\n");
		// Drops what the failed external attempt left in the record; the built-in build would
		// otherwise overwrite the handles and leak the objects.
		R_GLSL_FreeProgram(def.program);
		if (!BuildInternalProgram(def)) {
			R_GLSL_FreeProgram(def.program);
			return false;
		}
	}
	return true;
}

void R_GLSL_Init() {
	axCommon *common = axLib::common;
	// Cleared before the test for GLSL, so that the early return also leaves the path off.
	// R_ReloadGLSLPrograms is what turns it on.
	glConfig.allowGlslPath = false;
	common->Printf("---------- R_GLSL_Init ----------\n");
	if (!glConfig.hasGLSL) {
		common->Printf("Not available.\n");
		return;
	}
	common->Printf("Available.\n");
	lightModelState.usePhong = UsesPhong();
	lightModelState.specularExponent = SpecularExponent();
	lightModelState.useShadowMapping = r_useShadowMapping.GetInteger() != 0;
	common->Printf("---------------------------------\n");
}

void R_ReloadGLSLPrograms() {
	axCommon *common = axLib::common;
	common->Printf("----- R_ReloadGLSLPrograms -----\n");
	// Without GLSL no program call may reach the GL.
	const bool built = glConfig.hasGLSL && R_LinkGLSLShader();
	if (!built) {
		common->Printf("GLSL shaders failed to init.\n");
	}
	// One failed row turns the whole path off, though rows built before it still hold valid
	// programs.
	glConfig.allowGlslPath = built;
	common->Printf("-------------------------------\n");
}

// R_GLSL_FreeProgram would not do here: a new context can reuse the old numbers, and stale handles
// would then delete objects that belong to it.
void R_GLSL_ForgetPrograms() {
	for (const glslProgramDef_t &def : glslProgramTable) {
		std::memset(def.program, 0, sizeof(*def.program));
	}
	glConfig.allowGlslPath = false;
}

void R_SyncLightModelCVars() {
	// Each setting is handled on its own and its flag cleared before the value is read, so an
	// unchanged setting costs one test per call.
	if (aos4_r_lightModel.IsModified()) {
		aos4_r_lightModel.ClearModified();
		lightModelState.usePhong = UsesPhong();
	}
	if (aos4_r_specularExponent.IsModified()) {
		aos4_r_specularExponent.ClearModified();
		lightModelState.specularExponent = SpecularExponent();
	}
	if (r_useShadowMapping.IsModified()) {
		r_useShadowMapping.ClearModified();
		lightModelState.useShadowMapping = r_useShadowMapping.GetInteger() != 0;
		// The back end is idle here, so the targets are there for its next frame.
		if (lightModelState.useShadowMapping) {
			imageManager->MakeShadowMaps();
		}
	}
}
