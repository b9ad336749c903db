// The texture calls of image creation and binding, and their recorder.
#ifndef VORN3_RENDERER_IMAGE_TEXTUREUPLOAD_H
#define VORN3_RENDERER_IMAGE_TEXTUREUPLOAD_H

#include <cstdint>
#include <map>
#include <vector>

// The texture calls of image creation and binding, in GL's terms (targets,
// formats and parameters are GL enumerants, renderer/GLDefs.h). Images reach
// GL only through this interface, so they are made and checked without a
// GL context.
class axTextureUpload {
public:
	virtual ~axTextureUpload() = default;

	// A new texture name; names are never 0 or -1.
	virtual int GenTexture() = 0;
	virtual void DeleteTexture(int texnum) = 0;
	virtual void ActiveTextureUnit(int unit) = 0;
	virtual void EnableTarget(int target, bool enable) = 0;
	virtual void BindTexture(int target, int texnum) = 0;
	// pixels may be null (storage only).
	virtual void TexImage2D(int target, int level, int internalFormat, int width, int height, int format,
		int type, const void *pixels) = 0;
	virtual void TexSubImage2D(int target, int level, int x, int y, int width, int height, int format, int type,
		const void *pixels) = 0;
	virtual void TexImage3D(int target, int level, int internalFormat, int width, int height, int depth,
		int format, int type, const void *pixels) = 0;
	virtual void TexParameterf(int target, int name, float value) = 0;
	virtual void TexParameteri(int target, int name, int value) = 0;
	virtual void TexParameterfv(int target, int name, const float *values) = 0;
	virtual void PrioritizeTexture(int texnum, float priority) = 0;
	// Polls the error state after a texture was made.
	virtual void CheckErrors() = 0;

	// Precompressed levels, read-backs and screen copies.
	virtual void CompressedTexImage2D(int target, int level, int internalFormat, int width, int height, int size,
		const void *data) = 0;
	// Level bytes of the bound texture as GL returns them (format and type
	// name the layout; compressed levels through GetCompressedTexImage).
	virtual void GetTexImage(int target, int level, int format, int type, void *pixels) = 0;
	virtual void GetCompressedTexImage(int target, int level, void *data) = 0;
	virtual void PixelStorePack(int alignment) = 0;
	virtual void ReadBackBuffer() = 0;
	virtual void CopyTexImage2D(int target, int level, int internalFormat, int x, int y, int width, int height) = 0;
	virtual void CopyTexSubImage2D(int target, int level, int xOffset, int yOffset, int x, int y, int width,
		int height) = 0;
	// A local parameter of the bound vertex program (the mega texture's).
	virtual void VertexProgramLocal(int index, const float values[4]) = 0;
};

// In use until a GL context uploads for real: keeps every texture's levels
// with their pixels, its parameters and the binding of each target.
class axTextureRecorder : public axTextureUpload {
public:
	struct level_t {
		int target;
		int level;
		int internalFormat;
		int width;
		int height;
		int depth;
		// Empty for storage without pixels.
		std::vector<uint8_t> pixels;
	};
	struct texture_t {
		// The target of the first bind.
		int target = 0;
		std::vector<level_t> levels;
		std::map<int, float> parameters;
		int subImageUploads = 0;
		float priority = 0.0f;
	};

	int GenTexture() override;
	void DeleteTexture(int texnum) override;
	void ActiveTextureUnit(int unit) override { activeUnit = unit; }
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
	void CheckErrors() override {}
	// Compressed levels keep their bytes as pixels; read-backs return the
	// level's recorded bytes (as many as fit the level's size); screen copies
	// record storage without pixels.
	void CompressedTexImage2D(int target, int level, int internalFormat, int width, int height, int size,
		const void *data) override;
	void GetTexImage(int target, int level, int format, int type, void *pixels) override;
	void GetCompressedTexImage(int target, int level, void *data) override;
	void PixelStorePack(int) override {}
	void ReadBackBuffer() override {}
	void CopyTexImage2D(int target, int level, int internalFormat, int x, int y, int width, int height) override;
	void CopyTexSubImage2D(int target, int, int, int, int, int, int, int) override;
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
	std::map<int, int> bound[8];
	std::map<int, bool> enabled[8];
	std::map<int, std::vector<float>> programLocals;

private:
	texture_t *BoundTexture(int target);

	int nextName = 1;
	std::map<int, texture_t> textures;
};

extern axTextureUpload *textureUpload;
extern axTextureRecorder textureRecorder;

#endif
