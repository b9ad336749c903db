// The image manager and the GL work it queues.
#ifndef VORN3_RENDERER_IMAGE_IMAGEMANAGER_H
#define VORN3_RENDERER_IMAGE_IMAGEMANAGER_H

#include <cstdint>
#include <vector>

#include "lib/core/HashIndex.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "renderer/image/Image.h"

class axCmdArgs;
struct axMemInfo;

constexpr int IMAGE_HASH_SIZE = 1024;
constexpr int MAX_SHADOW_MAP_IMAGES = 15;
// Running background reads at most.
constexpr int MAX_BACKGROUND_IMAGE_LOADS = 8;

// A load the render thread runs at its next frame.
struct imageLoadRequest_t {
	axImage *image;
	bool checkForPrecompressed;
	bool fromBackEnd;
};

// Pixels copied for an upload the render thread makes: width x height
// RGBA, or six faces stacked for a cube map.
struct imageUploadRequest_t {
	axImage *image;
	int width;
	int height;
	std::vector<unsigned char> pixels;
};

// Owns every image: the list in creation order, the name hash, the built-in
// images, the default filter settings, the 8-bit normal-map palette, the
// streamed reads and the two queues of GL work the render thread drains.
// Used from the main thread; only the load queue is locked (critical
// section 2), as the back end appends to it too.
class axImageManager {
public:
	axImageManager();
	~axImageManager();
	axImageManager(const axImageManager &) = delete;
	axImageManager &operator=(const axImageManager &) = delete;

	// A new record in the list and at the head of its bucket; a name of 256
	// characters or more is an error.
	axImage *AllocImage(const char *name);
	// Finds or creates the image of a file name or image program with these
	// settings; never null ("default" and empty names give defaultImage).
	axImage *ImageFromFile(const char *name, textureFilter_t filter, bool allowDownSize, textureRepeat_t repeat,
		textureDepth_t depth, cubeFiles_t cubeFiles = CF_2D);
	// Finds or creates a built-in image; the first generator stays.
	axImage *ImageFromGenerator(const char *name, imageGenerator_t generator);
	// Looks up without creating; null when there is no such image.
	axImage *FindImage(const char *name);

	// Creates the built-in images, applies the filters and registers the
	// image commands; ReleaseAll frees every record and removes the commands.
	void Startup();
	void ReleaseAll();

	void BuildNormalPalette();
	void ChangeTextureFilter();
	// Applies the filters when one of their variables changed.
	void CheckCvars();
	// Bytes of the images bound in the back end's current frame.
	int UsedImageBytes() const;

	// Level loads: purge what the new level does not use, load what it does.
	void BeginLevelLoad();
	void EndLevelLoad();
	void PurgeAllImages();
	void ReloadAllImages();
	// Storage for the shadow-map targets that have none, queued to the back
	// end when it runs on its own thread; called when shadow mapping is switched on.
	void MakeShadowMaps();
	// Uploads the finished background reads; the back end's thread.
	void R_CompleteBackgroundImageLoad();
	// Drains the purge queue, then the load queue, then the uploads; the
	// render thread.
	void RunDeferredImageWork();
	// Every image showing the video lets go of it.
	void DropCinematic(const axCinematic *cinematic);
	// Copies the pixels for an upload as the scratch contents of the image
	// at the render thread's next frame; the main thread.
	void QueueImageUpload(axImage *image, const unsigned char *data, int width, int height);

	void QueueImageLoad(axImage *image, bool checkForPrecompressed, bool fromBackEnd);
	void QueueImagePurge(axImage *image);
	// The oldest entry; false (null) when the queue is empty.
	bool PopQueuedLoad(imageLoadRequest_t &entry);
	axImage *PopQueuedPurge();

	// Writes "<map name>_images.txt" below fs_savepath and stores the total
	// in the report's image bytes.
	void PrintMemInfo(axMemInfo *info);
	// The offline-compression batch file: StartBuild empties its lines,
	// AddDDSCommand adds one (not twice, ignoring case), FinishBuild writes
	// "makedds.bat" (or, merging the existing file's lines, "makedds2.bat").
	void StartBuild();
	void FinishBuild(bool removeDuplicates = false);
	void AddDDSCommand(const char *cmd);

	// The console commands' bodies.
	static void ListImages_f(const axCmdArgs &args);
	static void ReloadImages_f(const axCmdArgs &args);
	static void CombineCubeImages_f(const axCmdArgs &args);

	axImage *defaultImage;
	axImage *flatImage;
	axImage *ambientImage;
	axImage *rampImage;
	axImage *alphaRampImage;
	axImage *alphaNotchImage;
	axImage *whiteImage;
	axImage *blackImage;
	axImage *normalCubeMapImage;
	axImage *noFalloffImage;
	axImage *fogImage;
	axImage *fogEnterImage;
	axImage *cinematicImage;
	axImage *scratchImage;
	axImage *scratchImage2;
	axImage *accumImage;
	axImage *currentRenderImage;
	axImage *scratchCubeMapImage;
	axImage *specularTableImage;
	axImage *specular2DTableImage;
	axImage *borderClampImage;

	axList<axImage *> images;
	axStrList ddsList;
	axHashIndex ddsHash;
	bool insideLevelLoad;
	uint8_t normalValueToIndex[256];
	uint8_t normalPalette[768];
	textureSampling_t textureMinFilter;
	textureSampling_t textureMaxFilter;
	float textureAnisotropy;
	float textureLODBias;
	axImage *imageHashTable[IMAGE_HASH_SIZE];
	axImage *backgroundImageLoads;
	// Sentinel of the least-recently-used list of partially cached images.
	axImage cacheLRU;
	int numActiveBackgroundImageLoads;
	axList<imageLoadRequest_t> loadQueue;
	axList<axImage *> purgeQueue;
	axList<imageUploadRequest_t *> uploadQueue;
	axImage *shadowMapImages[MAX_SHADOW_MAP_IMAGES];

private:
	// The name as looked up: every ".tga" removed, back slashes made slashes.
	static axStr NormalizeName(const char *name);
	axImage *FindNormalized(const axStr &name) const;
	void CreateBuiltinImages();
	// Every record, its hash links and its queue entries.
	void FreeImages();
	void CreateShadowMapImages();
};

extern axImageManager *imageManager;

#endif
