// Level loads: images the new level does not use lose their textures, the
// ones it uses are loaded once its media are known; generated images and
// pixels the program uploaded stay as they are.
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/session/Session.h"
#include "platform/Threads.h"
#include "renderer/image/ImageManager.h"

void axImageManager::BeginLevelLoad() {
	insideLevelLoad = true;
	const bool purgeAll = axLib::cvarSystem->GetCVarBool("com_purgeAll");
	for (int i = 0; i < images.Num(); i++) {
		axImage *image = images[i];
		if (image->imageGenerator || image->madeInMemory) {
			continue;
		}
		if (purgeAll) {
			image->PurgeTexture(true);
		}
		image->usedThisLevel = false;
	}
}

void axImageManager::EndLevelLoad() {
	const uint32_t start = Sys_Milliseconds();
	insideLevelLoad = false;
	if (axLib::cvarSystem->GetCVarInteger("net_serverDedicated")) {
		return;
	}
	axCommon *common = axLib::common;
	common->Printf("----- axImageManager::EndLevelLoad -----\n");
	int purged = 0;
	int kept = 0;
	for (int i = 0; i < images.Num(); i++) {
		axImage *image = images[i];
		if (image->imageGenerator || image->madeInMemory) {
			continue;
		}
		if (!image->usedThisLevel && !image->usedOutsideLevelLoad) {
			purged++;
			image->PurgeTexture(true);
		} else if (image->textureId != -1) {
			kept++;
		}
	}
	// A queued purge runs before a queued load, so an image purged above and
	// used again ends loaded.
	int loaded = 0;
	for (int i = 0; i < images.Num(); i++) {
		axImage *image = images[i];
		if (image->imageGenerator || image->madeInMemory || !image->usedThisLevel || image->partialImage) {
			continue;
		}
		if (image->textureId == -1 || image->purgeQueued) {
			loaded++;
			image->LoadImageData(true, false, true);
			if (loaded % 16 == 0) {
				session->PacifierUpdate();
			}
		}
	}
	const uint32_t end = Sys_Milliseconds();
	common->Printf("%5i purged from previous\n", purged);
	common->Printf("%5i kept from previous\n", kept);
	common->Printf("%5i new loaded\n", loaded);
	common->Printf("all images loaded in %5.1f seconds\n", (end - start) * 0.001);
	common->Printf("----------------------------------------\n");
}
