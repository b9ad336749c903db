// The image manager: the image list and hash, finding and making images,
// filters, the normal-map palette and start-up.
#include "renderer/image/ImageManager.h"

#include <cmath>
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/ImageBuild.h"
#include "framework/decl/DeclManager.h"
#include "lib/core/Lib.h"
#include "lib/text/CmdArgs.h"
#include "platform/Threads.h"
#include "renderer/BackEndChoice.h"
#include "renderer/GLConfig.h"
#include "renderer/RendererLocal.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/material/Material.h"
#include "renderer/image/TextureUpload.h"
#include "renderer/backend/BackEnd.h"

// The image list, its name hash, the filter settings, the normal-map palette
// and the queues of GL work.

namespace {

// Guards the load queue, which the back end appends to as well.
constexpr int CRITICAL_SECTION_IMAGE_LOADS = 2;
constexpr int IMAGE_LIST_GRANULARITY = 1024;

// The null test comes first so that name[0] and the comparisons never see a null pointer.
// ImageFromFile and FindImage both ask this before they build a string from the name.
bool IsDefaultName(const char *name) {
	return !name || !name[0] || !axStr::CompareNoCase(name, "default") || !axStr::CompareNoCase(name, "_default");
}

}

// The constructor makes no images; the list, the hash and the built-in images wait for Startup. At
// program exit the destructor frees whatever records are still there.
static axImageManager imageManagerLocal;
axImageManager *imageManager = &imageManagerLocal;

namespace {

// The framework's image build over the image manager.
class axImageBuildLocal : public axImageBuild {
public:
	void StartBuild() override { imageManager->StartBuild(); }
	// The flag arrives in the manager's parameter called removeDuplicates, and means the same
	// thing under both names: true merges the lines of the existing batch file.
	void FinishBuild(bool mergeExisting) override { imageManager->FinishBuild(mergeExisting); }
	void ReloadImages(const axMaterial *material) override { material->ReloadImages(false); }
};

axImageBuildLocal imageBuildOverImages;

}

// Callers see only the axImageBuild interface, so the framework can drive a build without
// including the image manager.
axImageBuild &imageBuildLocal = imageBuildOverImages;

axImageManager::axImageManager()
	: defaultImage(nullptr), flatImage(nullptr), ambientImage(nullptr), rampImage(nullptr),
	  alphaRampImage(nullptr), alphaNotchImage(nullptr), whiteImage(nullptr), blackImage(nullptr),
	  normalCubeMapImage(nullptr), noFalloffImage(nullptr), fogImage(nullptr), fogEnterImage(nullptr),
	  cinematicImage(nullptr), scratchImage(nullptr), scratchImage2(nullptr), accumImage(nullptr),
	  currentRenderImage(nullptr), scratchCubeMapImage(nullptr), specularTableImage(nullptr),
	  specular2DTableImage(nullptr), borderClampImage(nullptr), ddsHash(1024, 1024), insideLevelLoad(false),
	  normalValueToIndex(), normalPalette(), textureMinFilter(TS_LINEAR_MIPMAP_LINEAR), textureMaxFilter(TS_LINEAR),
	  textureAnisotropy(1.0f), textureLODBias(0.0f), imageHashTable(), backgroundImageLoads(nullptr),
	  numActiveBackgroundImageLoads(0), shadowMapImages() {}

axImageManager::~axImageManager() {
	FreeImages();
}

// For example "textures\base\wall.tga" becomes "textures/base/wall". Every lookup and every new
// hashed record must go through this, or the same file would get two records under two spellings.
axStr axImageManager::NormalizeName(const char *name) {
	axStr normalized = name;
	normalized.Replace(".tga", "");
	normalized.BackSlashesToSlashes();
	return normalized;
}

// New records go in at the head of a bucket, so when several share a name (same file, different
// filter or repeat) this gives the newest of them. Partial records are not hashed and are never
// found here.
axImage *axImageManager::FindNormalized(const axStr &name) const {
	for (axImage *image = imageHashTable[name.FileNameHash()]; image; image = image->nextInBucket) {
		if (!image->imgName.CompareNoCase(name.Text())) {
			return image;
		}
	}
	return nullptr;
}

// The name must already be normalized, as it is hashed and stored as given. The record belongs to
// the images list; the bucket chain only links it through nextInBucket.
axImage *axImageManager::AllocImage(const char *name) {
	if (strlen(name) >= MAX_IMAGE_NAME) {
		axLib::common->Error("axImageManager::AllocImage: \"%s\" is too long\n", name);
	}
	const int hash = axStr::FileNameHash(name);
	axImage *image = new axImage;
	if (!images.GetGranularity()) {
		images.SetGranularity(16);
	}
	images.Append(image);
	image->nextInBucket = imageHashTable[hash];
	imageHashTable[hash] = image;
	image->imgName = name;
	return image;
}

// First the cases that need no record of their own, then a search for a record with the same name
// and sampling, and last a new record. A found record may have its settings raised to suit the new
// caller, so its depth and allowDownSize can change after creation.
axImage *axImageManager::ImageFromFile(const char *name, textureFilter_t filter, bool allowDownSize,
	textureRepeat_t repeat, textureDepth_t depth, cubeFiles_t cubeFiles) {
	// Without lighting normal and specular maps are never drawn; the
	// fixed-function back end draws no specular maps.
	const bool noLight = axLib::cvarSystem && axLib::cvarSystem->GetCVarInteger("r_noLight");
	if ((noLight && depth == TD_BUMP) || ((noLight || backEndIsARB) && depth == TD_SPECULAR)) {
		return defaultImage;
	}
	if (IsDefaultName(name)) {
		declManager->MediaPrint("DEFAULTED\n");
		return defaultImage;
	}
	const axStr lookup = NormalizeName(name);
	const int hash = lookup.FileNameHash();

	// The search can't stop at the first record of the right name, since one name may have several
	// records that differ in filter or repeat. The loop goes on until the sampling matches too.
	for (axImage *image = imageHashTable[hash]; image; image = image->nextInBucket) {
		if (image->imgName.CompareNoCase(lookup.Text())) {
			continue;
		}
		// Built-in images are shared whatever the settings.
		if (lookup[0] == '_') {
			// This returns before the level marks are set. Images with a generator do without
			// them, because BeginLevelLoad and EndLevelLoad skip those.
			return image;
		}
		// Tested before the sampling, so two uses of a name with different cube layouts are
		// refused even when their filter or repeat would have given them separate records.
		if (image->cubeFiles != cubeFiles) {
			axLib::common->Error("Image '%s' has been referenced with conflicting cube map states", name);
		}
		if (image->filter != filter || image->repeat != repeat) {
			// Another sampling gets a record of its own.
			continue;
		}
		// The merged settings satisfy the most demanding user: one caller that forbids downsizing
		// forbids it for good, and the depth only moves up in enum order. If an image allows
		// downsizing and a second caller does not, the result is false, which differs from the
		// record and leads on to the update below.
		const bool newAllowDownSize = allowDownSize && image->allowDownSize;
		const textureDepth_t newDepth = depth > image->depth ? depth : image->depth;
		image->usedThisLevel = true;
		// The partial record sits in the images list by itself and passes the same purge test in
		// EndLevelLoad, so it needs its own mark.
		if (image->partialImage) {
			image->partialImage->usedThisLevel = true;
		}
		if (newAllowDownSize == image->allowDownSize && newDepth == image->depth) {
			return image;
		}
		image->allowDownSize = newAllowDownSize;
		image->depth = newDepth;
		if (image_preload.GetBool() && !insideLevelLoad) {
			image->usedOutsideLevelLoad = true;
			image->LoadImageData(true, false, true);
			declManager->MediaPrint("%ix%i %s (reload for mixed references)\n", image->uploadWidth,
				image->uploadHeight, name);
		}
		return image;
	}

	axImage *image = AllocImage(lookup.Text());
	// The text may stand anywhere in the name. The argument itself is changed, so that a partial
	// record made below gets the same setting.
	if (lookup.FindText("fontImage_") >= 0) {
		allowDownSize = false;
	}
	image->allowDownSize = allowDownSize;
	image->repeat = repeat;
	image->depth = depth;
	image->type = TT_2D;
	image->cubeFiles = cubeFiles;
	image->filter = filter;
	image->usedThisLevel = true;

	axImage *loaded = image;
	if (image->WantsPartialImage()) {
		axImage *partial = new axImage;
		// Listed but not hashed: FreeImages deletes it and the level load handles it like any
		// other record, while a lookup by name still finds only the full image, which points to
		// it.
		images.Append(partial);
		partial->allowDownSize = allowDownSize;
		partial->repeat = repeat;
		partial->depth = depth;
		partial->type = TT_2D;
		partial->cubeFiles = cubeFiles;
		partial->filter = filter;
		partial->usedThisLevel = true;
		partial->imgName = lookup;
		partial->isPartialImage = true;
		image->partialImage = partial;
		// The full version may then only be streamed.
		image->precompressedFile = true;
		loaded = partial;
	}
	// During a level load only the record is made, and EndLevelLoad loads what is still marked as
	// used. Outside one, the image is loaded here, and usedOutsideLevelLoad keeps the record from
	// being purged when a later level does not use it.
	if (image_preload.GetBool() && !insideLevelLoad) {
		image->usedOutsideLevelLoad = true;
		loaded->LoadImageData(true, false, true);
		declManager->MediaPrint("%ix%i %s\n", loaded->uploadWidth, loaded->uploadHeight, lookup.Text());
	} else {
		declManager->MediaPrint("%s\n", lookup.Text());
	}
	return image;
}

// Generated images share the name hash with file images, so a name already taken by a file returns
// that record, with the warning about mixed generators.
axImage *axImageManager::ImageFromGenerator(const char *name, imageGenerator_t generator) {
	const axStr lookup = NormalizeName(name);
	if (axImage *image = FindNormalized(lookup)) {
		if (image->imageGenerator != generator) {
			axLib::common->DevPrintf("WARNING: reused image %s with mixed generators\n", name);
		}
		return image;
	}
	axImage *image = AllocImage(lookup.Text());
	image->imageGenerator = generator;
	// Unlike ImageFromFile this does not look at insideLevelLoad: EndLevelLoad passes over
	// generated images, so a load put off until then would not happen there.
	if (image_preload.GetBool()) {
		image->usedOutsideLevelLoad = true;
		image->LoadImageData(true, false, true);
	}
	return image;
}

// An empty or default name gives defaultImage, while an unknown name gives null, so callers must
// still test the result.
axImage *axImageManager::FindImage(const char *name) {
	if (IsDefaultName(name)) {
		declManager->MediaPrint("DEFAULTED\n");
		return defaultImage;
	}
	return FindNormalized(NormalizeName(name));
}

// The order matters: the hash heads and the cache list must be in a valid state before the first
// record is made, and the filter settings are chosen before the built-in images that come after
// them.
void axImageManager::Startup() {
	for (axImage *&head : imageHashTable) {
		head = nullptr;
	}
	images.Resize(IMAGE_LIST_GRANULARITY);
	images.SetGranularity(IMAGE_LIST_GRANULARITY);
	loadQueue.Resize(IMAGE_LIST_GRANULARITY);
	loadQueue.SetGranularity(IMAGE_LIST_GRANULARITY);
	purgeQueue.Resize(IMAGE_LIST_GRANULARITY);
	purgeQueue.SetGranularity(IMAGE_LIST_GRANULARITY);
	// An empty cache list is a sentinel linked to itself in both directions, so entries can be
	// linked in and out without null tests.
	cacheLRU.lruNext = &cacheLRU;
	cacheLRU.lruPrev = &cacheLRU;

	ChangeTextureFilter();
	CreateBuiltinImages();

	cmdSystem->AddCommand("reloadImages", ReloadImages_f, CMD_FL_RENDERER, "reloads images");
	cmdSystem->AddCommand("listImages", ListImages_f, CMD_FL_RENDERER, "lists images");
	cmdSystem->AddCommand("combineCubeImages", CombineCubeImages_f, CMD_FL_RENDERER,
		"combines six images for roq compression");

	CreateShadowMapImages();
}

void axImageManager::ReleaseAll() {
	FreeImages();
	// A later Startup (an engine reload) registers them again.
	cmdSystem->RemoveCommand("reloadImages");
	cmdSystem->RemoveCommand("listImages");
	cmdSystem->RemoveCommand("combineCubeImages");
}

// Partial records are in the images list too, so the loop deletes each record once. Everything
// else that points at a record (hash heads, queues, built-in and shadow-map pointers) is then
// cleared, as it would dangle. Running this twice does no harm, which matters because the
// destructor calls it after ReleaseAll may already have done so.
void axImageManager::FreeImages() {
	for (int i = 0; i < images.Num(); i++) {
		delete images[i];
	}
	images.Clear();
	loadQueue.Clear();
	purgeQueue.Clear();
	// The load and purge queues hold plain values and borrowed pointers, but each upload request
	// was allocated by QueueImageUpload and belongs to its queue.
	for (int i = 0; i < uploadQueue.Num(); i++) {
		delete uploadQueue[i];
	}
	uploadQueue.Clear();
	for (axImage *&head : imageHashTable) {
		head = nullptr;
	}
	backgroundImageLoads = nullptr;
	numActiveBackgroundImageLoads = 0;
	cacheLRU.lruNext = &cacheLRU;
	cacheLRU.lruPrev = &cacheLRU;
	axImage **builtins[] = {&defaultImage, &flatImage, &ambientImage, &rampImage, &alphaRampImage,
		&alphaNotchImage, &whiteImage, &blackImage, &normalCubeMapImage, &noFalloffImage, &fogImage,
		&fogEnterImage, &cinematicImage, &scratchImage, &scratchImage2, &accumImage, &currentRenderImage,
		&scratchCubeMapImage, &specularTableImage, &specular2DTableImage, &borderClampImage};
	for (axImage **builtin : builtins) {
		*builtin = nullptr;
	}
	for (axImage *&shadowMap : shadowMapImages) {
		shadowMap = nullptr;
	}
}

// Sixteen levels are chosen for x and y, closer together near the middle, where most normals of a
// flat surface lie. normalValueToIndex maps a byte to its nearest level, and normalPalette holds
// the colour of each x and y pair.
void axImageManager::BuildNormalPalette() {
	int steps[16];
	for (int i = 0; i < 8; i++) {
		// The levels mirror each other around 127.5. With i = 0, f is 0.118 and y about 0.007,
		// which gives 126 and 129; with i = 7, f is 0.941 and y about 0.662, which gives the ends
		// 43 and 212. The array therefore comes out in rising order, as the search below needs.
		const float f = (i + 1) / 8.5f;
		const float y = 1.0f - sqrtf(1.0f - f * f);
		steps[7 - i] = 127 - static_cast<int>(y * 127 + 0.5f);
		steps[8 + i] = 128 + static_cast<int>(y * 127 + 0.5f);
	}
	for (int v = 0; v < 256; v++) {
		int index;
		// Bytes beyond the end levels clamp to them, so 0 to 43 all give index 0 and 212 to 255
		// all give 15.
		if (v <= steps[0]) {
			index = 0;
		} else if (v >= steps[15]) {
			index = 15;
		} else {
			int j = 0;
			while (j < 14 && v > steps[j + 1]) {
				j++;
			}
			// The nearer neighbour wins and a tie goes to the upper one. Between levels 126 and
			// 129, byte 127 gives index 7 and byte 128 gives index 8.
			index = v - steps[j] < steps[j + 1] - v ? j : j + 1;
		}
		normalValueToIndex[v] = static_cast<uint8_t>(index);
	}
	for (int i = 0; i < 16; i++) {
		for (int j = 0; j < 16; j++) {
			const float x = (steps[i] - 127.5f) / 128;
			const float y = (steps[j] - 127.5f) / 128;
			const float t = 1.0f - (x * x + y * y);
			const float z = t < 0 ? 0.0f : sqrtf(t);
			// The x index is the high part of the entry number and the y index the low part, three
			// bytes per entry. For i = j = 0 both components are -0.660 and z is 0.358, which is
			// stored as 44, 44, 173. Entry 255, the pair 15 and 15, is overwritten after the loop.
			uint8_t *entry = normalPalette + (i * 16 + j) * 3;
			// Only the first component is rounded.
			entry[0] = static_cast<uint8_t>(128 + floorf(127 * x + 0.5f));
			entry[1] = static_cast<uint8_t>(128 + floorf(127 * y));
			entry[2] = static_cast<uint8_t>(128 + floorf(127 * z));
		}
	}
	// The colour of no normal.
	normalPalette[255 * 3 + 0] = 128;
	normalPalette[255 * 3 + 1] = 128;
	normalPalette[255 * 3 + 2] = 128;
}

void axImageManager::ChangeTextureFilter() {
	// Clearing the flags lets CheckCvars apply a change once instead of at every call.
	image_filter.ClearModified();
	image_anisotropy.ClearModified();
	image_lodbias.ClearModified();

	// Rows are matched to imageFilterNames by position alone, so a name added there needs its row
	// at the same place here.
	static const struct {
		textureSampling_t minimize;
		textureSampling_t maximize;
	} modes[] = {
		{TS_LINEAR_MIPMAP_NEAREST, TS_LINEAR}, {TS_LINEAR_MIPMAP_LINEAR, TS_LINEAR}, {TS_NEAREST, TS_NEAREST},
		{TS_LINEAR, TS_LINEAR}, {TS_NEAREST_MIPMAP_NEAREST, TS_NEAREST}, {TS_NEAREST_MIPMAP_LINEAR, TS_NEAREST},
	};
	const char *string = image_filter.GetString();
	int found = -1;
	for (int i = 0; imageFilterNames[i]; i++) {
		if (!axStr::CompareNoCase(imageFilterNames[i], string)) {
			found = i;
			break;
		}
	}
	if (found < 0) {
		axLib::common->Warning("bad r_textureFilter: '%s'", string);
		found = 0;
	}
	textureMinFilter = modes[found].minimize;
	textureMaxFilter = modes[found].maximize;

	textureAnisotropy = image_anisotropy.GetFloat();
	// Values below 1 become 1, and a known hardware maximum caps the rest: a setting of 16 with a
	// maximum of 8 gives 8.
	if (textureAnisotropy < 1.0f) {
		textureAnisotropy = 1.0f;
	} else if (glConfig.maxAnisotropy >= 1.0f && textureAnisotropy > glConfig.maxAnisotropy) {
		// Without a GL (maximum 0) the maximum is not known yet.
		textureAnisotropy = glConfig.maxAnisotropy;
	}
	textureLODBias = image_lodbias.GetFloat();

	for (int i = 0; i < images.Num(); i++) {
		axImage *image = images[i];
		if (image->textureId == -1) {
			continue;
		}
		const textureTarget_t target = image->type == TT_3D ? TGT_3D : image->type == TT_CUBIC ? TGT_CUBE_MAP
																						 : TGT_2D;
		// TexParameterf takes a target and not an image, so the image must be bound first for the
		// settings to reach its texture.
		image->Bind();
		// Images that asked for a filter of their own keep it; only the default ones follow the
		// variable. Anisotropy and LOD bias below go to every image that has a texture.
		if (image->filter == TF_DEFAULT) {
			textureUpload->TexParameterf(target, TP_MIN_FILTER, static_cast<float>(textureMinFilter));
			textureUpload->TexParameterf(target, TP_MAG_FILTER, static_cast<float>(textureMaxFilter));
		}
		if (glConfig.hasAnisotropicFilter) {
			textureUpload->TexParameterf(target, TP_MAX_ANISOTROPY, textureAnisotropy);
		}
		if (glConfig.hasLodBias) {
			textureUpload->TexParameterf(target, TP_LOD_BIAS, textureLODBias);
		}
	}
}

void axImageManager::CheckCvars() {
	if (image_filter.IsModified() || image_anisotropy.IsModified() || image_lodbias.IsModified()) {
		ChangeTextureFilter();
	}
}

int axImageManager::UsedImageBytes() const {
	int total = 0;
	for (int i = 0; i < images.Num(); i++) {
		// The frame numbers must be equal, so an image last used one frame ago adds nothing.
		if (images[i]->lastFrameUsed == backEnd.frameCount) {
			total += images[i]->StorageSize();
		}
	}
	return total;
}

// A null image is dropped silently. Repeated requests for one image are all kept, unlike those on
// the purge queue.
void axImageManager::QueueImageLoad(axImage *image, bool checkForPrecompressed, bool fromBackEnd) {
	axCriticalSectionLock lock(CRITICAL_SECTION_IMAGE_LOADS);
	if (image) {
		loadQueue.Append({image, checkForPrecompressed, fromBackEnd});
	}
}

void axImageManager::QueueImagePurge(axImage *image) {
	// An image waits on the purge queue once at most.
	if (image && !image->purgeQueued) {
		purgeQueue.Append(image);
		// EndLevelLoad reads this flag too: an image with a waiting purge still has its texture id
		// but is about to lose it, so it has to be loaded again.
		image->purgeQueued = true;
	}
}

// The entry is left untouched when the queue is empty, so use it only after a true result.
bool axImageManager::PopQueuedLoad(imageLoadRequest_t &entry) {
	if (!loadQueue.Num()) {
		return false;
	}
	entry = loadQueue[0];
	loadQueue.RemoveIndex(0);
	return true;
}

axImage *axImageManager::PopQueuedPurge() {
	if (!purgeQueue.Num()) {
		return nullptr;
	}
	axImage *image = purgeQueue[0];
	purgeQueue.RemoveIndex(0);
	// Cleared as the image leaves the queue, so that it can be queued again later.
	image->purgeQueued = false;
	return image;
}

void axImageManager::PurgeAllImages() {
	for (int i = 0; i < images.Num(); i++) {
		images[i]->PurgeTexture(true);
	}
}

// The palette is rebuilt before the images are read again, and the reload itself runs through the
// body of the console command with a command line made up here.
void axImageManager::ReloadAllImages() {
	BuildNormalPalette();
	axCmdArgs args("reloadImages reload", false);
	ReloadImages_f(args);
}

// Purges must run before loads, or an image that was purged and then wanted again would lose its
// fresh texture. Both loops run until their queue is empty, so entries added while they drain are
// handled in the same call.
void axImageManager::RunDeferredImageWork() {
	while (axImage *image = PopQueuedPurge()) {
		image->PurgeTexture(false);
	}
	imageLoadRequest_t entry;
	while (PopQueuedLoad(entry)) {
		entry.image->LoadImageData(entry.checkForPrecompressed, false, false);
	}
	for (int i = 0; i < uploadQueue.Num(); i++) {
		imageUploadRequest_t *upload = uploadQueue[i];
		upload->image->UploadPixels(upload->pixels.data(), upload->width, upload->height);
		// The request and its pixels end here; the list is cleared only after the loop, so nothing
		// may read its entries in between.
		delete upload;
	}
	uploadQueue.Clear();
}

void axImageManager::DropCinematic(const axCinematic *cinematic) {
	for (int i = 0; i < images.Num(); i++) {
		if (images[i]->cinematic == cinematic) {
			images[i]->cinematic = nullptr;
		}
	}
}

// The caller may free or reuse its buffer once this returns, as the pixels are copied. The data
// must hold width x height x 4 bytes: 64 x 64 takes 16384, and a cube map of that size passes
// height 384 and takes 98304. A width or height of zero or less queues a request with no pixels.
void axImageManager::QueueImageUpload(axImage *image, const unsigned char *data, int width, int height) {
	auto *upload = new imageUploadRequest_t;
	upload->image = image;
	upload->width = width;
	upload->height = height;
	const int bytes = width > 0 && height > 0 ? width * height * 4 : 0;
	upload->pixels.assign(data, data + bytes);
	uploadQueue.Append(upload);
}
