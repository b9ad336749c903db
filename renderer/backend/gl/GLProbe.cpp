// The GL configuration probed from the context's strings, limits and
// extensions, and the GL error poll.
#include "renderer/backend/gl/GLProbe.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "platform/GLimp.h"
#include "renderer/GLConfig.h"
#include "renderer/backend/gl/GLExtensions.h"

// Asks the current GL context what it can do and stores the answer in glConfig, glExtensions and
// the two stencil operations. R_ProbeGLConfig runs first through the strings and limits, then
// hands over to CheckExtensions, which reads the extension, renderer and version values just
// stored. Each extension goes through one logging check, and entry points are loaded by name into
// glExtensions for the rest of the backend to call. A GL context must be current throughout, and
// the probe must run before code that calls through those pointers.
int stencilIncrOp = 0;
int stencilDecrOp = 0;
glExtensions_t glExtensions;

namespace {

// T is deduced from the member being filled, so the untyped address is cast to exactly the
// signature that member declares.
template <class T> void Fetch(T &entryPoint, const char *name) {
	entryPoint = reinterpret_cast<T>(GLimp_ExtensionPointer(name));
}

// Matches the name anywhere in the extension string, and logs the outcome either way. A caller
// that ignores the result makes the call for its log line alone.
bool CheckExtension(const char *name) {
	if (glConfig.extensionText && std::strstr(glConfig.extensionText, name)) {
		common->Printf("...using %s\n", name);
		return true;
	}
	common->Printf("X..%s not found\n", name);
	return false;
}

// Replaces a null from glGetString, which GL returns on error, so the strings can go straight to
// Printf, strstr and atof.
const char *String(GLenum name) {
	const char *text = reinterpret_cast<const char *>(glGetString(name));
	return text ? text : "";
}

// When GL rejects the name it writes nothing, so the result is then the initial 0.
int Integer(GLenum name) {
	GLint value = 0;
	glGetIntegerv(name, &value);
	return value;
}

void CheckExtensions() {
	// Clears pointers left by an earlier probe: one whose extension is absent this time stays null
	// instead of stale.
	glExtensions = {};
	glConfig.hasMultitexture = CheckExtension("GL_ARB_multitexture");
	if (glConfig.hasMultitexture) {
		Fetch(glExtensions.glActiveTextureARB, "glActiveTextureARB");
		Fetch(glExtensions.glClientActiveTextureARB, "glClientActiveTextureARB");
		// Replaces the image unit count that R_ProbeGLConfig stored earlier. Without the extension
		// that earlier value stands.
		glConfig.maxTextureUnits = Integer(GL_MAX_TEXTURE_UNITS_ARB);
		if (glConfig.maxTextureUnits > MAX_TEXTURE_UNITS) {
			glConfig.maxTextureUnits = MAX_TEXTURE_UNITS;
		}
		// A single unit cannot combine textures in one pass, so the flag is withdrawn although the
		// extension exists. The count and the entry points stay as they were set.
		if (glConfig.maxTextureUnits < 2) {
			glConfig.hasMultitexture = false;
		}
		glConfig.maxTextureCoords = Integer(GL_MAX_TEXTURE_COORDS_ARB);
		glConfig.maxTextureImageUnits = Integer(GL_MAX_TEXTURE_IMAGE_UNITS_ARB);
	}
	glConfig.hasEnvCombine = CheckExtension("GL_ARB_texture_env_combine");
	// The check only logs here; the flag below does not depend on it. The same pattern recurs
	// further down wherever the result of CheckExtension is dropped.
	CheckExtension("GL_ARB_texture_cube_map");
	glConfig.hasCubeMap = true;
	CheckExtension("GL_ARB_texture_env_dot3");
	glConfig.hasEnvDot3 = false;
	glConfig.hasEnvAdd = CheckExtension("GL_ARB_texture_env_add");
	CheckExtension("GL_ARB_texture_non_power_of_two");
	glConfig.hasNonPowerOfTwo = true;
	// The second name is neither looked up nor logged when the first is missing. Both pointers
	// stay null unless both extensions are present.
	if (CheckExtension("GL_ARB_texture_compression") && CheckExtension("GL_EXT_texture_compression_s3tc")) {
		Fetch(glExtensions.glCompressedTexImage2DARB, "glCompressedTexImage2DARB");
		Fetch(glExtensions.glGetCompressedTexImageARB, "glGetCompressedTexImageARB");
	}
	glConfig.hasTextureCompression = false;
	glConfig.hasAnisotropicFilter = CheckExtension("GL_EXT_texture_filter_anisotropic");
	// A software rasteriser's anisotropic filtering costs far more a fragment
	// than the whole interaction: a floor seen at a grazing angle then takes
	// seconds a frame.
	if (glConfig.hasAnisotropicFilter && R_IsSoftwareRasterizer(glConfig.rendererText)) {
		common->Printf("...anisotropic filtering left off by the software rasterizer\n");
		glConfig.hasAnisotropicFilter = false;
	}
	// A ratio of 1 means no anisotropy. It stands when the extension is missing or was switched
	// off above.
	glConfig.maxAnisotropy = 1.0f;
	if (glConfig.hasAnisotropicFilter) {
		glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &glConfig.maxAnisotropy);
		common->Printf("   maxTextureAnisotropy: %f\n", glConfig.maxAnisotropy);
	}
	// A version of exactly 1.4 is not below 1.4f once it has been narrowed to float, so the check
	// is skipped from 1.4 on.
	if (glConfig.versionNumber < 1.4f) {
		CheckExtension("GL_EXT_texture_lod");
	}
	common->Printf("...using %s\n", "GL_1.4_texture_lod_bias");
	glConfig.hasLodBias = true;
	CheckExtension("GL_EXT_shared_texture_palette");
	glConfig.hasSharedPalette = false;
	CheckExtension("GL_EXT_texture3D");
	glConfig.hasTexture3D = true;
	Fetch(glExtensions.glTexImage3D, "glTexImage3D");
	// Wrapping keeps increments and decrements balanced in any order. From 0 in an 8-bit stencil,
	// a decrement then an increment gives 255 then 0; the clamping fallback gives 0 then 1.
	const bool wrap = CheckExtension("GL_EXT_stencil_wrap");
	stencilIncrOp = wrap ? GL_INCR_WRAP_EXT : GL_INCR;
	stencilDecrOp = wrap ? GL_DECR_WRAP_EXT : GL_DECR;
	CheckExtension("GL_EXT_stencil_two_side");
	glConfig.hasTwoSidedStencil = true;
	if (glConfig.versionNumber >= 2.0f) {
		common->Printf("... got GL2.0+ glStencilOpSeparate()\n");
		Fetch(glExtensions.glStencilOpSeparate, "glStencilOpSeparate");
	} else {
		common->Printf("... don't have GL2.0+ glStencilOpSeparate()\n");
	}
	CheckExtension("GL_ARB_vertex_buffer_object");
	glConfig.hasVertexBufferObject = true;
	Fetch(glExtensions.glBindBufferARB, "glBindBufferARB");
	Fetch(glExtensions.glDeleteBuffersARB, "glDeleteBuffersARB");
	Fetch(glExtensions.glGenBuffersARB, "glGenBuffersARB");
	Fetch(glExtensions.glBufferDataARB, "glBufferDataARB");
	Fetch(glExtensions.glBufferSubDataARB, "glBufferSubDataARB");
	CheckExtension("GL_ARB_vertex_program");
	glConfig.hasVertexProgram = true;
	Fetch(glExtensions.glVertexAttribPointerARB, "glVertexAttribPointerARB");
	Fetch(glExtensions.glEnableVertexAttribArrayARB, "glEnableVertexAttribArrayARB");
	Fetch(glExtensions.glDisableVertexAttribArrayARB, "glDisableVertexAttribArrayARB");
	Fetch(glExtensions.glProgramStringARB, "glProgramStringARB");
	Fetch(glExtensions.glBindProgramARB, "glBindProgramARB");
	Fetch(glExtensions.glProgramEnvParameter4fvARB, "glProgramEnvParameter4fvARB");
	Fetch(glExtensions.glProgramLocalParameter4fvARB, "glProgramLocalParameter4fvARB");
	if (CheckExtension("GL_ARB_fragment_program")) {
		std::printf("ARBFragmentProgram is Available now! for Vitreo and arb2\n");
	}
	glConfig.hasFragmentProgram = true;
	glConfig.ARBFragmentProgramAvailable = true;
	glConfig.hasGLSL = CheckExtension("GL_ARB_shading_language_100");
	// Written without the GL_ prefix; the substring search still finds it inside
	// GL_EXT_depth_bounds_test.
	glConfig.hasDepthBoundsTest = CheckExtension("EXT_depth_bounds_test");
	if (glConfig.hasDepthBoundsTest) {
		Fetch(glExtensions.glDepthBoundsEXT, "glDepthBoundsEXT");
	}
	glConfig.hasFramebufferObject = CheckExtension("GL_EXT_framebuffer_object");
	// The limit is queried only with the extension present, as GL raises an error for a name it
	// does not know.
	glConfig.maxColorAttachments = glConfig.hasFramebufferObject ? Integer(GL_MAX_COLOR_ATTACHMENTS_EXT) : 0;
}

}

void R_ProbeGLConfig() {
	glConfig.vendorText = String(GL_VENDOR);
	glConfig.rendererText = String(GL_RENDERER);
	glConfig.versionText = String(GL_VERSION);
	glConfig.extensionText = String(GL_EXTENSIONS);
	glConfig.maxTextureSize = Integer(GL_MAX_TEXTURE_SIZE);
	// Covers a failed query, which comes back as 0, so that later size limits never work from
	// zero.
	if (glConfig.maxTextureSize <= 0) {
		glConfig.maxTextureSize = 256;
	}
	glConfig.maxTextureUnits = Integer(GL_MAX_TEXTURE_IMAGE_UNITS_ARB);
	if (glConfig.maxTextureUnits > MAX_TEXTURE_UNITS) {
		glConfig.maxTextureUnits = MAX_TEXTURE_UNITS;
	}
	glConfig.isInitialized = true;
	common->Printf("OpenGL vendor: %s\n", glConfig.vendorText);
	common->Printf("OpenGL renderer: %s\n", glConfig.rendererText);
	common->Printf("OpenGL version: %s\n", glConfig.versionText);
	// Parses the leading number and stops at the first character that does not fit: "2.1.0 Name"
	// gives 2.1. It has to precede CheckExtensions, which branches on the version.
	glConfig.versionNumber = static_cast<float>(std::atof(glConfig.versionText));
	CheckExtensions();
}

// Takes one error a call and prints its raw code; further pending errors stay in GL. Unlike
// GL_CheckErrors, it neither loops nor consults r_ignoreGLErrors.
void R_ReportGLError() {
	const GLenum error = glGetError();
	if (error != GL_NO_ERROR) {
		common->Printf("glGetError() = 0x%x\n", error);
	}
}
