// The texture uploads over the current GL context.
#ifndef VORN3_RENDERER_BACKEND_GL_TEXTUREUPLOADGL_H
#define VORN3_RENDERER_BACKEND_GL_TEXTUREUPLOADGL_H

#include "renderer/image/TextureUpload.h"

// The texture calls made on the GL context of the calling thread; in use
// while a context exists (R_InitOpenGL to R_ShutdownOpenGL).
class axTextureUploadGL : public axTextureUpload {
public:
	int GenTexture() override;
	void DeleteTexture(int texnum) override;
	void ActiveTextureUnit(int unit) override;
	void EnableTarget(int target, bool enable) override;
	void BindTexture(int target, int texnum) override;
	void TexImage2D(int target, int level, int internalFormat, int width, int height, int format, int type,
		const void *pixels) override;
	void TexSubImage2D(int target, int level, int x, int y, int width, int height, int format, int type,
		const void *pixels) override;
	void TexImage3D(int target, int level, int internalFormat, int width, int height, int depth, int format,
		int type, const void *pixels) override;
	void TexParameterf(int target, int name, float value) override;
	void TexParameteri(int target, int name, int value) override;
	void TexParameterfv(int target, int name, const float *values) override;
	void PrioritizeTexture(int texnum, float priority) override;
	void CheckErrors() override;
	void CompressedTexImage2D(int target, int level, int internalFormat, int width, int height, int size,
		const void *data) override;
	void GetTexImage(int target, int level, int format, int type, void *pixels) override;
	void GetCompressedTexImage(int target, int level, void *data) override;
	void PixelStorePack(int alignment) override;
	void ReadBackBuffer() override;
	void CopyTexImage2D(int target, int level, int internalFormat, int x, int y, int width, int height) override;
	void CopyTexSubImage2D(int target, int level, int xOffset, int yOffset, int x, int y, int width,
		int height) override;
	void VertexProgramLocal(int index, const float values[4]) override;
};

extern axTextureUploadGL textureUploadGL;

// Polls the GL error state, printing "GL_CheckErrors: %s" for each error.
void GL_CheckErrors();

#endif
