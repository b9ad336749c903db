// Images: the texture enumerations and the image record the manager owns.
#ifndef VORN3_RENDERER_IMAGE_IMAGE_H
#define VORN3_RENDERER_IMAGE_IMAGE_H

#include <cstdint>

#include "framework/filesystem/DownloadJob.h"
#include "lib/core/Str.h"

class axCinematic;

// The texture enumerations images, materials and the back end share.
enum textureType_t : int32_t {
	TT_DISABLED = 0,
	TT_2D = 1,
	TT_3D = 2,
	TT_CUBIC = 3,
	// Only printed.
	TT_RECT = 4,
};

enum textureFilter_t : int32_t {
	TF_LINEAR = 0,
	TF_NEAREST = 1,
	// The manager's mip-map filter (image_filter).
	TF_DEFAULT = 2,
};

enum textureRepeat_t : int32_t {
	TR_REPEAT = 0,
	TR_CLAMP = 1,
	TR_CLAMP_TO_BORDER = 2,
	TR_CLAMP_TO_ZERO = 3,
	TR_CLAMP_TO_ZERO_ALPHA = 4,
};

// What the image is used for; it picks the internal format and the downsizing.
enum textureDepth_t : int32_t {
	TD_SPECULAR = 0,
	TD_DIFFUSE = 1,
	TD_DEFAULT = 2,
	TD_BUMP = 3,
	TD_HIGH_QUALITY = 4,
};

// A texture's storage (the record's internalFormat) or the layout of pixels
// handed in or read back; the back end gives each its GL number. 1 to 4 are
// bare component counts.
enum textureFormat_t : int32_t {
	FMT_NONE = 0,
	FMT_COMPONENTS_1 = 1,
	FMT_COMPONENTS_2 = 2,
	FMT_COMPONENTS_3 = 3,
	FMT_COMPONENTS_4 = 4,
	FMT_ALPHA,
	FMT_ALPHA8,
	FMT_LUMINANCE8,
	FMT_INTENSITY8,
	FMT_LUMINANCE8_ALPHA8,
	FMT_RGB,
	FMT_RGBA,
	FMT_BGR,
	FMT_BGRA,
	FMT_RGB5,
	FMT_RGBA4,
	FMT_RGB5_A1,
	FMT_RGB8,
	FMT_RGBA8,
	FMT_COLOR_INDEX,
	FMT_COLOR_INDEX8,
	FMT_DXT1,
	FMT_DXT1_ALPHA,
	FMT_DXT3,
	FMT_DXT5,
	FMT_COMPRESSED_RGB,
	FMT_COMPRESSED_RGBA,
	FMT_DEPTH,
	FMT_DEPTH24,
	FMT_DEPTH24_STENCIL8,
};

// How a texture is sampled within a level and between its mip levels.
enum textureSampling_t : int32_t {
	TS_NEAREST = 1,
	TS_LINEAR = 2,
	TS_NEAREST_MIPMAP_NEAREST = 3,
	TS_LINEAR_MIPMAP_NEAREST = 4,
	TS_NEAREST_MIPMAP_LINEAR = 5,
	TS_LINEAR_MIPMAP_LINEAR = 6,
};

// A 2-D image, or a cube map from six files named by axis (_px, _nx, ...)
// or by camera direction (_forward, _back, ...).
enum cubeFiles_t : int32_t {
	CF_2D = 0,
	CF_NATIVE = 1,
	CF_CAMERA = 2,
};

// Image names are shorter.
constexpr int MAX_IMAGE_NAME = 256;

class axImage;
typedef void (*imageGenerator_t)(axImage *image);

// One texture image: where its pixels come from, how it is sampled, whether
// its texture exists, and its part in level loads and the render-thread
// queues. Records are made by the manager (AllocImage), never move, and live
// until ReleaseAll. Pixel buffers handed in are RGBA, rows from row 0.
class axImage {
public:
	axImage();
	axImage(const axImage &) = delete;
	axImage &operator=(const axImage &) = delete;

	// 16 x 16 pattern: a white frame on dark grey with developer set, black
	// otherwise; sets isDefaulted.
	void MakeDefault();
	// Runs the generator, or reloads the source when it is newer than
	// timestamp (always with force).
	void Reload(bool checkPrecompressed, bool force);

	// Binds on the back end's current unit, loading the image first. With the
	// render thread in use an unloaded image only queues its load and binds
	// blackImage; loaded, when given, is cleared then.
	void Bind(bool *loaded = nullptr);
	// The same without the unit's enabled target and its binding cache.
	void BindFragment();
	// With the render thread in use and queueIfThreaded, only queues the purge.
	void PurgeTexture(bool queueIfThreaded);
	// The one place pixels are produced: the generator, the cube faces or the
	// image program, then the texture. queueOnly (and fromBackEnd) only queue
	// the load while the render thread is in use.
	void LoadImageData(bool checkForPrecompressed, bool fromBackEnd, bool queueOnly);
	// Whether the image first loads a small partial version; never here, as
	// no compressed textures are available.
	bool WantsPartialImage();
	// Streams the full precompressed file behind a partial image.
	void StartBackgroundImageLoad();

	// DDS files under "dds/": the checks before one may stand for the source,
	// then CheckPrecompressedImage reads, validates and uploads it (the whole
	// file, whatever fullLoad says).
	bool TryPrecompressedImage(bool fullLoad);
	bool CheckPrecompressedImage(bool fullLoad);
	// Uploads validated DDS bytes (magic and header first).
	void UploadPrecompressedImage(const uint8_t *data, int length);
	// Writes the texture as a DDS file, or the offline compressor's line.
	void R_WritePrecompressedImage();

	// Texture creation. Sizes must be powers of two; every call stores the
	// settings first, so without GL the image keeps them for a later reload.
	void R_CreateImage(const uint8_t *pic, int width, int height, textureFilter_t filter, bool allowDownSize,
		textureRepeat_t repeat, textureDepth_t depth);
	void R_Create3DImage(const uint8_t *pic, int width, int height, int picDepth, textureFilter_t filter,
		bool allowDownSize, textureRepeat_t repeat, textureDepth_t depth);
	void R_CreateCubeImage(const uint8_t *pic[6], int size, textureFilter_t filter, bool allowDownSize,
		textureDepth_t depth);
	// Storage without pixels for the shadow-map path.
	void R_CreateDepthImage(int width, int height, textureFilter_t filter, bool allowDownSize,
		textureRepeat_t repeat);
	void R_CreateRenderTargetImage(int width, int height, textureFilter_t filter, bool allowDownSize,
		textureRepeat_t repeat);
	void GenerateShadowMapDepthCubeImage(int size, textureFilter_t filter, bool allowDownSize);

	// Replaces a dynamic image's pixels, without alpha; rows = columns x 6
	// are cube faces.
	void UploadScratch(const uint8_t *pic, int columns, int rows);
	// The caller's pixels with their alpha as the image's contents, sampled
	// with its own filter and wrap: a 2-D image whose filter mip-maps gets
	// every level.
	void UploadPixels(const uint8_t *pic, int columns, int rows);
	void CopyFramebuffer(int x, int y, int imageWidth, int imageHeight, bool useOversizedBuffer);
	void CopyDepthbuffer(int x, int y, int imageWidth, int imageHeight);
	void UploadPaletteNormalMap(int width, int height, const uint8_t *rgba, int mipLevel);

	// The internal format for the pixels of one or more faces.
	textureFormat_t SelectInternalFormat(const uint8_t **dataPtrs, int numDataPtrs, int width, int height,
		textureDepth_t minimumDepth) const;
	// Shrinks a wanted size by the downsize settings and the GL's limit.
	void GetDownsize(int &scaledWidth, int &scaledHeight) const;
	// 2-D filter and wrap from filter and repeat.
	void SetTexParameters();

	void SetClassification(int tag) { classification = tag; }
	// Bytes of the texture with its mip chain; 0 when not loaded.
	int StorageSize() const;
	// The list line of listImages.
	void Print() const;

	int textureId;
	int type;
	int lastFrameUsed;
	int bindCount;
	axImage *partialImage;
	bool isPartialImage;
	bool backgroundReadActive;
	downloadJob_t backgroundRead;
	axImage *nextBackgroundRead;
	axStr imgName;
	imageGenerator_t imageGenerator;
	bool allowDownSize;
	textureFilter_t filter;
	textureRepeat_t repeat;
	textureDepth_t depth;
	cubeFiles_t cubeFiles;
	bool usedOutsideLevelLoad;
	bool usedThisLevel;
	bool precompressedFile;
	bool isDefaulted;
	int32_t timestamp;
	int imageHash;
	int classification;
	int uploadWidth;
	int uploadHeight;
	int uploadDepth;
	textureFormat_t internalFormat;
	axImage *lruPrev;
	axImage *lruNext;
	axImage *nextInBucket;
	int references;
	axCinematic *cinematic;
	int cinematicTime;
	bool purgeQueued;
	// The pixels came from the program (UploadImage), not from a file: a
	// purge could only bring back the default image, so level loads keep it.
	bool madeInMemory;

private:
	// The precompressed file, the cube faces or the image program, then the
	// texture; the default image when there are no pixels.
	void LoadImageFiles(bool checkForPrecompressed);
	// Every creation frees the old texture and stores its settings first;
	// false when there is no GL to make the new one.
	bool BeginCreation(textureFilter_t newFilter, bool newAllowDownSize, textureRepeat_t newRepeat,
		textureDepth_t newDepth);
	// Takes a new texture name for a creation path.
	void GenerateTextureName();
	// The pixels as the contents in the internal format; a new size, type
	// or format makes a new texture, else only the pixels are replaced.
	void UploadDynamic(const uint8_t *pic, int columns, int rows, textureFormat_t format);
	// An empty 2-D texture of the format (the shadow-map path's targets).
	void CreateStorageImage(int width, int height, textureFilter_t newFilter, bool newAllowDownSize,
		textureRepeat_t newRepeat, textureFormat_t newInternalFormat, textureFormat_t format);
};

// Disables the enabled target of the back end's current unit and records
// the unit as having none.
void GL_UnbindCurrentTexture();

// Bits per texel of an internal format (or a component count 1 to 4);
// another value is an error and gives 0.
int R_BitsForInternalFormat(textureFormat_t internalFormat);
// x = (x * (255 - A) + c * A) >> 9 for each colour channel; alpha stays.
void R_BlendColourOver(uint8_t *rgba, int pixelCount, const uint8_t blend[4]);

#endif
