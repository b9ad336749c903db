// Texture calls on the current GL context (host build: Mesa's libGL).
#include "renderer/backend/gl/TextureUploadGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "framework/Common.h"
#include "lib/core/Str.h"
#include "renderer/RenderCVars.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/gl/GLExtensions.h"

// Carries out the renderer's texture requests on the current GL context. The free functions
// translate the renderer's own enums to GL values, and the methods of axTextureUploadGL pass their
// arguments through them and straight on to GL. The object keeps no state in the code here:
// uploads, parameters and copies act on the texture bound to the active unit, so ActiveTextureUnit
// and BindTexture come first. Some calls go through glExtensions, which the configuration probe
// must have filled. GL failures are not returned; they show up when the errors are polled.
axTextureUploadGL textureUploadGL;

// Values without a GL counterpart become GL_NONE, here and in the other translators, and GL then
// rejects the call that receives it.
uint32_t GL_TextureTarget(textureTarget_t target) {
	switch (target) {
	case TGT_2D:
		return GL_TEXTURE_2D;
	case TGT_3D:
		return GL_TEXTURE_3D;
	case TGT_CUBE_MAP:
		return GL_TEXTURE_CUBE_MAP;
	default:
		if (target >= TGT_CUBE_FACE0 && target <= TGT_CUBE_FACE5) {
			// Relies on the six face enumerators being consecutive and in GL's order +X, -X, +Y,
			// -Y, +Z, -Z. Face 3 gives GL_TEXTURE_CUBE_MAP_POSITIVE_X + 3, the negative Y face.
			return GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<uint32_t>(target - TGT_CUBE_FACE0);
		}
		return GL_NONE;
	}
}

// Serves both the internal format and the format of the pixels in memory. GL accepts different
// sets for the two: GL_RGBA8 or a DXT format suits only the first, GL_BGRA only the second.
uint32_t GL_TextureFormat(textureFormat_t format) {
	switch (format) {
	case FMT_COMPONENTS_1:
	case FMT_COMPONENTS_2:
	case FMT_COMPONENTS_3:
	// The cast passes on the enumerator's own value, so each of these four must equal its
	// component count.
	case FMT_COMPONENTS_4:
		// The GL takes a bare component count as a format too.
		return static_cast<uint32_t>(format);
	case FMT_ALPHA:
		return GL_ALPHA;
	case FMT_ALPHA8:
		return GL_ALPHA8;
	case FMT_LUMINANCE8:
		return GL_LUMINANCE8;
	case FMT_INTENSITY8:
		return GL_INTENSITY8;
	case FMT_LUMINANCE8_ALPHA8:
		return GL_LUMINANCE8_ALPHA8;
	case FMT_RGB:
		return GL_RGB;
	case FMT_RGBA:
		return GL_RGBA;
	case FMT_BGR:
		return GL_BGR;
	case FMT_BGRA:
		return GL_BGRA;
	case FMT_RGB5:
		return GL_RGB5;
	case FMT_RGBA4:
		return GL_RGBA4;
	case FMT_RGB5_A1:
		return GL_RGB5_A1;
	case FMT_RGB8:
		return GL_RGB8;
	case FMT_RGBA8:
		return GL_RGBA8;
	case FMT_COLOR_INDEX:
		return GL_COLOR_INDEX;
	case FMT_COLOR_INDEX8:
		return GL_COLOR_INDEX8_EXT;
	case FMT_DXT1:
		return GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
	case FMT_DXT1_ALPHA:
		return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
	case FMT_DXT3:
		return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
	case FMT_DXT5:
		return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
	case FMT_COMPRESSED_RGB:
		return GL_COMPRESSED_RGB_ARB;
	case FMT_COMPRESSED_RGBA:
		return GL_COMPRESSED_RGBA_ARB;
	case FMT_DEPTH:
		return GL_DEPTH_COMPONENT;
	case FMT_DEPTH24:
		return GL_DEPTH_COMPONENT24;
	case FMT_DEPTH24_STENCIL8:
		return GL_DEPTH24_STENCIL8;
	default:
		return GL_NONE;
	}
}

// Anything other than PIX_UNSIGNED_INT is treated as bytes.
uint32_t GL_PixelType(pixelType_t type) {
	return type == PIX_UNSIGNED_INT ? GL_UNSIGNED_INT : GL_UNSIGNED_BYTE;
}

uint32_t GL_TextureParameter(textureParameter_t name) {
	switch (name) {
	case TP_MIN_FILTER:
		return GL_TEXTURE_MIN_FILTER;
	case TP_MAG_FILTER:
		return GL_TEXTURE_MAG_FILTER;
	case TP_WRAP_S:
		return GL_TEXTURE_WRAP_S;
	case TP_WRAP_T:
		return GL_TEXTURE_WRAP_T;
	case TP_WRAP_R:
		return GL_TEXTURE_WRAP_R;
	case TP_MAX_ANISOTROPY:
		return GL_TEXTURE_MAX_ANISOTROPY_EXT;
	case TP_LOD_BIAS:
		return GL_TEXTURE_LOD_BIAS;
	case TP_BORDER_COLOR:
		return GL_TEXTURE_BORDER_COLOR;
	default:
		return GL_NONE;
	}
}

// The four mipmap modes are valid only for the minifying filter; GL refuses them for
// TP_MAG_FILTER.
uint32_t GL_TextureSampling(textureSampling_t sampling) {
	switch (sampling) {
	case TS_NEAREST:
		return GL_NEAREST;
	case TS_LINEAR:
		return GL_LINEAR;
	case TS_NEAREST_MIPMAP_NEAREST:
		return GL_NEAREST_MIPMAP_NEAREST;
	case TS_LINEAR_MIPMAP_NEAREST:
		return GL_LINEAR_MIPMAP_NEAREST;
	case TS_NEAREST_MIPMAP_LINEAR:
		return GL_NEAREST_MIPMAP_LINEAR;
	case TS_LINEAR_MIPMAP_LINEAR:
		return GL_LINEAR_MIPMAP_LINEAR;
	default:
		return GL_NONE;
	}
}

uint32_t GL_TextureWrap(textureWrap_t wrap) {
	switch (wrap) {
	case TW_REPEAT:
		return GL_REPEAT;
	case TW_CLAMP_TO_EDGE:
		return GL_CLAMP_TO_EDGE;
	case TW_CLAMP_TO_BORDER:
		return GL_CLAMP_TO_BORDER;
	default:
		return GL_NONE;
	}
}

// Filters and wraps arrive as a renderer enum stored in a float, and leave as the GL enum in a
// float. TW_REPEAT becomes GL_REPEAT, 10497.0, which a float holds exactly. Anisotropy and LOD
// bias are real numbers and pass unchanged.
float GL_TextureParameterValue(textureParameter_t name, float value) {
	switch (name) {
	case TP_MIN_FILTER:
	case TP_MAG_FILTER:
		return static_cast<float>(GL_TextureSampling(static_cast<textureSampling_t>(static_cast<int>(value))));
	case TP_WRAP_S:
	case TP_WRAP_T:
	case TP_WRAP_R:
		return static_cast<float>(GL_TextureWrap(static_cast<textureWrap_t>(static_cast<int>(value))));
	default:
		return value;
	}
}

// The name stays 0, GL's default texture, if GL generates none.
int axTextureUploadGL::GenTexture() {
	GLuint name = 0;
	glGenTextures(1, &name);
	return static_cast<int>(name);
}

// GL ignores the name 0 and names not in use. A deleted texture that is bound in the current
// context is replaced there by texture 0.
void axTextureUploadGL::DeleteTexture(int texnum) {
	const GLuint name = static_cast<GLuint>(texnum);
	glDeleteTextures(1, &name);
}

// The server unit governs binding and environment, the client unit the texture coordinate arrays,
// so both move together. backEnd.glState.currentUnit is not changed here; callers have to keep it
// in step, because GL_TexEnv picks its cache entry by it.
void axTextureUploadGL::ActiveTextureUnit(int unit) {
	glExtensions.glActiveTextureARB(GL_TEXTURE0 + unit);
	glExtensions.glClientActiveTextureARB(GL_TEXTURE0 + unit);
}

// Takes whole targets only: a cube map is enabled and bound as TGT_CUBE_MAP, while its faces are
// named in the image calls.
void axTextureUploadGL::EnableTarget(textureTarget_t target, bool enable) {
	if (enable) {
		glEnable(GL_TextureTarget(target));
	} else {
		glDisable(GL_TextureTarget(target));
	}
}

void axTextureUploadGL::BindTexture(textureTarget_t target, int texnum) {
	glBindTexture(GL_TextureTarget(target), static_cast<GLuint>(texnum));
}

// Defines the whole level, with no border. Null pixels reserve storage with undefined contents
// when no unpack buffer is bound. Rows are read with GL's unpack alignment, 4 by default: 3 RGB
// pixels are 9 bytes but take 12.
void axTextureUploadGL::TexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat, int width,
	int height, textureFormat_t format, pixelType_t type, const void *pixels) {
	glTexImage2D(GL_TextureTarget(target), level, static_cast<GLint>(GL_TextureFormat(internalFormat)), width, height,
		0, GL_TextureFormat(format), GL_PixelType(type), pixels);
}

// The level must already be defined and the rectangle must lie inside it; GL rejects the call
// otherwise.
void axTextureUploadGL::TexSubImage2D(textureTarget_t target, int level, int x, int y, int width, int height,
	textureFormat_t format, pixelType_t type, const void *pixels) {
	glTexSubImage2D(GL_TextureTarget(target), level, x, y, width, height, GL_TextureFormat(format),
		GL_PixelType(type), pixels);
}

void axTextureUploadGL::TexImage3D(textureTarget_t target, int level, textureFormat_t internalFormat, int width,
	int height, int depth, textureFormat_t format, pixelType_t type, const void *pixels) {
	// Called through the pointer loaded by the probe, which has to be non-null by now.
	glExtensions.glTexImage3D(GL_TextureTarget(target), level, static_cast<GLint>(GL_TextureFormat(internalFormat)), width, height,
		depth, 0, GL_TextureFormat(format), GL_PixelType(type), pixels);
}

void axTextureUploadGL::TexParameterf(textureTarget_t target, textureParameter_t name, float value) {
	glTexParameterf(GL_TextureTarget(target), GL_TextureParameter(name), GL_TextureParameterValue(name, value));
}

// The values are passed untranslated, which suits TP_BORDER_COLOR and its four floats. Filter and
// wrap enums need TexParameterf, which converts them.
void axTextureUploadGL::TexParameterfv(textureTarget_t target, textureParameter_t name, const float *values) {
	glTexParameterfv(GL_TextureTarget(target), GL_TextureParameter(name), values);
}

// GL clamps the priority to the range 0 to 1 and treats it as a hint.
void axTextureUploadGL::PrioritizeTexture(int texnum, float priority) {
	const GLuint name = static_cast<GLuint>(texnum);
	glPrioritizeTextures(1, &name, &priority);
}

void axTextureUploadGL::CheckErrors() {
	GL_CheckErrors();
}

// The size is in bytes and must match the format and dimensions exactly. DXT1 stores a 4 x 4 block
// in 8 bytes, so 64 x 64 takes 16 * 16 * 8 = 2048; DXT3 and DXT5 take twice that.
void axTextureUploadGL::CompressedTexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat,
	int width, int height, int size, const void *data) {
	glExtensions.glCompressedTexImage2DARB(GL_TextureTarget(target), level, GL_TextureFormat(internalFormat), width, height, 0, size,
		data);
}

// The buffer must hold the whole level, including any row padding from the pack alignment set by
// PixelStorePack.
void axTextureUploadGL::GetTexImage(textureTarget_t target, int level, textureFormat_t format, pixelType_t type,
	void *pixels) {
	glGetTexImage(GL_TextureTarget(target), level, GL_TextureFormat(format), GL_PixelType(type), pixels);
}

// Returns the blocks as stored, so the level must have a compressed format and the buffer must
// hold its full compressed size.
void axTextureUploadGL::GetCompressedTexImage(textureTarget_t target, int level, void *data) {
	glExtensions.glGetCompressedTexImageARB(GL_TextureTarget(target), level, data);
}

// GL accepts 1, 2, 4 or 8. The setting affects reads from GL, not uploads, and lasts until it is
// changed again.
void axTextureUploadGL::PixelStorePack(int alignment) {
	glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

// Selects the source for later framebuffer reads, including the two copy calls below.
void axTextureUploadGL::ReadBackBuffer() {
	glReadBuffer(GL_BACK);
}

// Redefines the level at the given size, whereas CopyTexSubImage2D overwrites part of an existing
// one and keeps its format. In both, x and y are the lower left corner in the framebuffer.
void axTextureUploadGL::CopyTexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat, int x, int y,
	int width, int height) {
	glCopyTexImage2D(GL_TextureTarget(target), level, GL_TextureFormat(internalFormat), x, y, width, height, 0);
}

void axTextureUploadGL::CopyTexSubImage2D(textureTarget_t target, int level, int xOffset, int yOffset, int x, int y,
	int width, int height) {
	glCopyTexSubImage2D(GL_TextureTarget(target), level, xOffset, yOffset, x, y, width, height);
}

// Sets the parameter on whichever vertex program is bound at the time, so the program has to be
// bound first.
void axTextureUploadGL::VertexProgramLocal(int index, const float values[4]) {
	glExtensions.glProgramLocalParameter4fvARB(GL_VERTEX_PROGRAM_ARB, index, values);
}

// A poll never waits on a GL that keeps raising errors: ten reads at most.
void GL_CheckErrors() {
	for (int i = 0; i < 10; i++) {
		// Reading an error also clears it, so the loop moves on to the next pending one and ends
		// early at GL_NO_ERROR.
		const GLenum error = glGetError();
		if (error == GL_NO_ERROR) {
			return;
		}
		// Ignored errors are still read out, so they do not linger and surface in a later poll.
		if (r_ignoreGLErrors.GetBool()) {
			continue;
		}
		// Declared outside the switch because name may point into it until the message is printed.
		char number[64];
		const char *name;
		switch (error) {
		case GL_INVALID_ENUM:
			name = "GL_INVALID_ENUM";
			break;
		case GL_INVALID_VALUE:
			name = "GL_INVALID_VALUE";
			break;
		case GL_INVALID_OPERATION:
			name = "GL_INVALID_OPERATION";
			break;
		case GL_STACK_OVERFLOW:
			name = "GL_STACK_OVERFLOW";
			break;
		case GL_STACK_UNDERFLOW:
			name = "GL_STACK_UNDERFLOW";
			break;
		case GL_OUT_OF_MEMORY:
			name = "GL_OUT_OF_MEMORY";
			break;
		default:
			axStr::snPrintf(number, sizeof(number), "%i", static_cast<int>(error));
			name = number;
			break;
		}
		axLib::common->Printf("GL_CheckErrors: %s\n", name);
	}
}
