// The texture calls of image creation and binding, and their recorder.
#ifndef VORN3_RENDERER_IMAGE_TEXTUREUPLOAD_H
#define VORN3_RENDERER_IMAGE_TEXTUREUPLOAD_H

#include <cstdint>
#include <map>
#include <vector>

#include "renderer/image/Image.h"

// The texture a call addresses: a target, or one face of a cube map,
// TGT_CUBE_FACE0 + side in the order +X, -X, +Y, -Y, +Z, -Z.
enum textureTarget_t : int32_t {
	TGT_NONE = 0,
	TGT_2D = 1,
	TGT_3D = 2,
	TGT_CUBE_MAP = 3,
	TGT_CUBE_FACE0 = 4,
	TGT_CUBE_FACE5 = 9,
};

inline textureTarget_t R_CubeFaceTarget(int side) {
	return static_cast<textureTarget_t>(TGT_CUBE_FACE0 + side);
}

// What each component of the pixels handed in or read back is.
enum pixelType_t : int32_t {
	PIX_UNSIGNED_BYTE = 1,
	PIX_UNSIGNED_INT = 2,
};

// The sampling settings of a texture. The filters take a textureSampling_t
// and the wraps a textureWrap_t, each as a float.
enum textureParameter_t : int32_t {
	TP_MIN_FILTER = 1,
	TP_MAG_FILTER = 2,
	TP_WRAP_S = 3,
	TP_WRAP_T = 4,
	TP_WRAP_R = 5,
	TP_MAX_ANISOTROPY = 6,
	TP_LOD_BIAS = 7,
	TP_BORDER_COLOR = 8,
};

enum textureWrap_t : int32_t {
	TW_REPEAT = 1,
	TW_CLAMP_TO_EDGE = 2,
	TW_CLAMP_TO_BORDER = 3,
};

// The texture calls of image creation and binding, in the renderer's terms,
// which the back end translates to the GL's. Images reach GL only through
// this interface, so they are made and checked without a GL context.
class axTextureUpload {
public:
	virtual ~axTextureUpload() = default;

	// A new texture name; names are never 0 or -1.
	virtual int GenTexture() = 0;
	virtual void DeleteTexture(int texnum) = 0;
	virtual void ActiveTextureUnit(int unit) = 0;
	virtual void EnableTarget(textureTarget_t target, bool enable) = 0;
	virtual void BindTexture(textureTarget_t target, int texnum) = 0;
	// pixels may be null (storage only).
	virtual void TexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat, int width, int height,
		textureFormat_t format, pixelType_t type, const void *pixels) = 0;
	virtual void TexSubImage2D(textureTarget_t target, int level, int x, int y, int width, int height,
		textureFormat_t format, pixelType_t type, const void *pixels) = 0;
	virtual void TexImage3D(textureTarget_t target, int level, textureFormat_t internalFormat, int width, int height,
		int depth, textureFormat_t format, pixelType_t type, const void *pixels) = 0;
	virtual void TexParameterf(textureTarget_t target, textureParameter_t name, float value) = 0;
	virtual void TexParameterfv(textureTarget_t target, textureParameter_t name, const float *values) = 0;
	virtual void PrioritizeTexture(int texnum, float priority) = 0;
	// Polls the error state after a texture was made.
	virtual void CheckErrors() = 0;

	// Precompressed levels, read-backs and screen copies.
	virtual void CompressedTexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat, int width,
		int height, int size, const void *data) = 0;
	// Level bytes of the bound texture as GL returns them (format and type
	// name the layout; compressed levels through GetCompressedTexImage).
	virtual void GetTexImage(textureTarget_t target, int level, textureFormat_t format, pixelType_t type,
		void *pixels) = 0;
	virtual void GetCompressedTexImage(textureTarget_t target, int level, void *data) = 0;
	virtual void PixelStorePack(int alignment) = 0;
	virtual void ReadBackBuffer() = 0;
	virtual void CopyTexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat, int x, int y,
		int width, int height) = 0;
	virtual void CopyTexSubImage2D(textureTarget_t target, int level, int xOffset, int yOffset, int x, int y,
		int width, int height) = 0;
	// A local parameter of the bound vertex program (the mega texture's).
	virtual void VertexProgramLocal(int index, const float values[4]) = 0;
};

// In use until a GL context uploads for real: keeps every texture's levels
// with their pixels, its parameters and the binding of each target.
class axTextureRecorder : public axTextureUpload {
public:
	struct level_t {
		textureTarget_t target;
		int level;
		textureFormat_t internalFormat;
		int width;
		int height;
		int depth;
		// Empty for storage without pixels.
		std::vector<uint8_t> pixels;
	};
	struct texture_t {
		// The target of the first bind.
		textureTarget_t target = TGT_NONE;
		std::vector<level_t> levels;
		std::map<textureParameter_t, float> parameters;
		int subImageUploads = 0;
		float priority = 0.0f;
	};

	int GenTexture() override;
	void DeleteTexture(int texnum) override;
	void ActiveTextureUnit(int unit) override { activeUnit = unit; }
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
	void CheckErrors() override {}
	// Compressed levels keep their bytes as pixels; read-backs return the
	// level's recorded bytes (as many as fit the level's size); screen copies
	// record storage without pixels.
	void CompressedTexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat, int width,
		int height, int size, const void *data) override;
	void GetTexImage(textureTarget_t target, int level, textureFormat_t format, pixelType_t type,
		void *pixels) override;
	void GetCompressedTexImage(textureTarget_t target, int level, void *data) override;
	void PixelStorePack(int) override {}
	void ReadBackBuffer() override {}
	void CopyTexImage2D(textureTarget_t target, int level, textureFormat_t internalFormat, int x, int y, int width,
		int height) override;
	void CopyTexSubImage2D(textureTarget_t target, int, int, int, int, int, int, int) override;
	void VertexProgramLocal(int index, const float values[4]) override {
		calls++;
		programLocals[index] = {values[0], values[1], values[2], values[3]};
	}

	// Null for a name never made or already deleted.
	const texture_t *Texture(int texnum) const;
	// Forgets every texture and binding.
	void Clear();

	// Texture calls so far, binds included.
	int calls = 0;
	int activeUnit = 0;
	// Per unit and target, the bound name.
	std::map<textureTarget_t, int> bound[8];
	std::map<textureTarget_t, bool> enabled[8];
	std::map<int, std::vector<float>> programLocals;

private:
	texture_t *BoundTexture(textureTarget_t target);

	int nextName = 1;
	std::map<int, texture_t> textures;
};

extern axTextureUpload *textureUpload;
extern axTextureRecorder textureRecorder;

#endif
