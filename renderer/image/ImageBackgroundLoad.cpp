// Streaming full-size precompressed images behind their partial images: at
// most 8 reads run at once, and the streamed images are kept within
// image_cacheMegs by purging the least recently bound.
#include "renderer/image/ImageBackgroundLoad.h"

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/List.h"
#include "platform/GLimp.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageDDS.h"
#include "renderer/image/ImageManager.h"
#include "renderer/RenderMemory.h"

namespace {

// What the render thread leaves for the main thread: reads to open and hand
// over, and the files of finished reads. Written by the back end, read by
// the main thread only while the render thread waits for its next frame.
axList<axImage *> readsToOpen;
axList<axFile *> filesToClose;

// A refused read leaves the chain; backgroundReadActive stays set, so it is
// not tried again.
void Unchain(axImage *image) {
	for (axImage **link = &imageManager->backgroundImageLoads; *link; link = &(*link)->nextBackgroundRead) {
		if (*link == image) {
			*link = image->nextBackgroundRead;
			break;
		}
	}
	image->nextBackgroundRead = nullptr;
	imageManager->numActiveBackgroundImageLoads--;
}

// Main thread: opens the image's DDS file and hands the read to the
// background download.
void OpenBackgroundRead(axImage *image) {
	axStr fileName;
	ImageProgramToDDSName(image->imgName.Text(), fileName);
	downloadJob_t &job = image->backgroundRead;
	job.completed = false;
	job.file = axLib::fileSystem->OpenFileRead(fileName.Text());
	if (!job.file) {
		axLib::common->Warning("axImageManager::StartBackgroundImageLoad: Couldn't load %s", image->imgName.Text());
		Unchain(image);
		return;
	}
	job.position = 0;
	job.length = job.file->Length();
	if (job.length < DDS_HEADER_BYTES) {
		axLib::common->Warning("axImageManager::StartBackgroundImageLoad: %s had a bad file length",
			image->imgName.Text());
		axLib::fileSystem->CloseFile(job.file);
		job.file = nullptr;
		Unchain(image);
		return;
	}
	job.buffer = R_StaticAlloc(job.length);
	axLib::fileSystem->BackgroundDownload(&job);
}

void CloseReadFile(axFile *file) {
	if (!file) {
		return;
	}
	if (glimpRenderThreadEnabled) {
		filesToClose.Append(file);
	} else {
		axLib::fileSystem->CloseFile(file);
	}
}

} // namespace

void axImage::StartBackgroundImageLoad() {
	if (imageManager->numActiveBackgroundImageLoads >= MAX_BACKGROUND_IMAGE_LOADS) {
		return;
	}
	if (image_showBackgroundLoads.GetBool()) {
		axLib::common->Printf("axImage::StartBackgroundImageLoad: %s\n", imgName.Text());
	}
	backgroundReadActive = true;
	if (!precompressedFile) {
		axLib::common->Warning("axImageManager::StartBackgroundImageLoad: %s wasn't a precompressed file",
			imgName.Text());
		return;
	}
	nextBackgroundRead = imageManager->backgroundImageLoads;
	imageManager->backgroundImageLoads = this;
	imageManager->numActiveBackgroundImageLoads++;
	backgroundRead.completed = false;
	if (glimpRenderThreadEnabled) {
		readsToOpen.Append(this);
	} else {
		OpenBackgroundRead(this);
	}

	// Keep the streamed images within the cache, dropping the least
	// recently bound first.
	axImage &sentinel = imageManager->cacheLRU;
	int64_t total = 0;
	for (axImage *check = sentinel.lruNext; check != &sentinel; check = check->lruNext) {
		total += check->StorageSize();
	}
	const int64_t needed = StorageSize();
	const int64_t budget = static_cast<int64_t>(image_cacheMegs.GetFloat() * 1048576.0);
	while (total + needed > budget && sentinel.lruNext != &sentinel) {
		axImage *oldest = sentinel.lruPrev;
		if (oldest->textureId != -1) {
			total -= oldest->StorageSize();
			if (image_showBackgroundLoads.GetBool()) {
				axLib::common->Printf("purging %s\n", oldest->imgName.Text());
			}
			oldest->PurgeTexture(false);
		}
		oldest->lruPrev->lruNext = oldest->lruNext;
		oldest->lruNext->lruPrev = oldest->lruPrev;
		oldest->lruPrev = nullptr;
		oldest->lruNext = nullptr;
	}
}

void axImageManager::R_CompleteBackgroundImageLoad() {
	axImage *remaining = nullptr;
	axImage *next;
	for (axImage *image = backgroundImageLoads; image; image = next) {
		next = image->nextBackgroundRead;
		downloadJob_t &job = image->backgroundRead;
		if (job.completed) {
			numActiveBackgroundImageLoads--;
			CloseReadFile(job.file);
			job.file = nullptr;
			image->UploadPrecompressedImage(static_cast<const uint8_t *>(job.buffer), job.length);
			R_StaticFree(job.buffer);
			job.buffer = nullptr;
			image->nextBackgroundRead = nullptr;
			if (image_showBackgroundLoads.GetBool()) {
				axLib::common->Printf("R_CompleteBackgroundImageLoad: %s\n", image->imgName.Text());
			}
		} else {
			image->nextBackgroundRead = remaining;
			remaining = image;
		}
	}
	static int lastShown = 0;
	if (image_showBackgroundLoads.GetBool() && numActiveBackgroundImageLoads != lastShown) {
		lastShown = numActiveBackgroundImageLoads;
		axLib::common->Printf("background Loads: %i\n", numActiveBackgroundImageLoads);
	}
	backgroundImageLoads = remaining;
}

void R_ServiceBackgroundImageReads() {
	for (int i = 0; i < readsToOpen.Num(); i++) {
		OpenBackgroundRead(readsToOpen[i]);
	}
	readsToOpen.Clear();
	for (int i = 0; i < filesToClose.Num(); i++) {
		axLib::fileSystem->CloseFile(filesToClose[i]);
	}
	filesToClose.Clear();
}
