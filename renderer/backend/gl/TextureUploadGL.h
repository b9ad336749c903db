// The texture uploads over the current GL context.
#ifndef VORN3_RENDERER_BACKEND_GL_TEXTUREUPLOADGL_H
#define VORN3_RENDERER_BACKEND_GL_TEXTUREUPLOADGL_H

#include "renderer/image/TextureUpload.h"

// The GL's numbers for the renderer's texture targets, formats, pixel
// types, parameters, samplings and wraps; a parameter's value is translated
// by its name (filters and wraps), others pass as they are.
uint32_t GL_TextureTarget(textureTarget_t target);
uint32_t GL_TextureFormat(textureFormat_t format);
uint32_t GL_PixelType(pixelType_t type);
uint32_t GL_TextureParameter(textureParameter_t name);
uint32_t GL_TextureSampling(textureSampling_t sampling);
uint32_t GL_TextureWrap(textureWrap_t wrap);
float GL_TextureParameterValue(textureParameter_t name, float value);

// The texture calls made on the GL context of the calling thread; in use
// while a context exists (R_InitOpenGL to R_ShutdownOpenGL).
class axTextureUploadGL : public axTextureUpload {
public:
	int GenTexture() override;
	void DeleteTexture(int texnum) override;
	void ActiveTextureUnit(int unit) override;
	void EnableTarget(textureTarget_t target, bool enable) override;
	void BindTexture(textureTarget_t target, int texnum) override;
	void TexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat, int width, int height,
		textureFormat_t format, pixelType_t type, const void *pixels) override;
	void TexSubImage2D(textureTarget_t target, int level, int x, int y, int width, int height, textureFormat_t format,
		pixelType_t type, const void *pixels) override;
	void TexImage3D(textureTarget_t target, int level, textureFormat_t internalFormat, int width, int height,
		int depth, textureFormat_t format, pixelType_t type, const void *pixels) override;
	void TexParameterf(textureTarget_t target, textureParameter_t name, float value) override;
	void TexParameterfv(textureTarget_t target, textureParameter_t name, const float *values) override;
	void PrioritizeTexture(int texnum, float priority) override;
	void CheckErrors() override;
	void CompressedTexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat, int width,
		int height, int size, const void *data) override;
	void GetTexImage(textureTarget_t target, int level, textureFormat_t format, pixelType_t type,
		void *pixels) override;
	void GetCompressedTexImage(textureTarget_t target, int level, void *data) override;
	void PixelStorePack(int alignment) override;
	void ReadBackBuffer() override;
	void CopyTexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat, int x, int y, int width,
		int height) override;
	void CopyTexSubImage2D(textureTarget_t target, int level, int xOffset, int yOffset, int x, int y, int width,
		int height) override;
	void VertexProgramLocal(int index, const float values[4]) override;
};

extern axTextureUploadGL textureUploadGL;

#endif
