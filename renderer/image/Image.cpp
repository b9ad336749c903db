// An image's default picture and its reload.
#include "renderer/image/Image.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "lib/core/Lib.h"
#include "framework/Common.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/image/ImageProgram.h"

axImage::axImage()
	: textureId(-1), type(TT_DISABLED), lastFrameUsed(0), bindCount(0), partialImage(nullptr), isPartialImage(false),
	  backgroundReadActive(false), nextBackgroundRead(nullptr), imageGenerator(nullptr), allowDownSize(false),
	  filter(TF_DEFAULT), repeat(TR_REPEAT), depth(TD_DEFAULT), cubeFiles(CF_2D), usedOutsideLevelLoad(false),
	  usedThisLevel(false), precompressedFile(false), isDefaulted(false), timestamp(0), imageHash(0),
	  classification(0), uploadWidth(0), uploadHeight(0), uploadDepth(0), internalFormat(FMT_NONE), lruPrev(nullptr),
	  lruNext(nullptr), nextInBucket(nullptr), references(0), cinematic(nullptr), cinematicTime(0),
	  purgeQueued(false), madeInMemory(false) {
	backgroundRead.kind = DOWNLOAD_KIND_FILE;
}

void axImage::MakeDefault() {
	constexpr int SIZE = 16;
	uint8_t data[SIZE][SIZE][4];
	// Before the cvar system exists the test fails and the plain black picture is used.
	if (axLib::cvarSystem && axLib::cvarSystem->GetCVarBool("developer")) {
		// A white frame on dark grey shows where a picture is missing.
		for (int y = 0; y < SIZE; y++) {
			for (int x = 0; x < SIZE; x++) {
				const bool frame = x == 0 || y == 0 || x == SIZE - 1 || y == SIZE - 1;
				const uint8_t grey = frame ? 255 : 32;
				data[y][x][0] = data[y][x][1] = data[y][x][2] = grey;
				data[y][x][3] = 255;
			}
		}
	} else {
		// Alpha is zero as well, unlike the opaque developer pattern.
		memset(data, 0, sizeof(data));
	}
	R_CreateImage(&data[0][0][0], SIZE, SIZE, TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	isDefaulted = true;
}

void axImage::Reload(bool checkPrecompressed, bool force) {
	// A generated image has no source time to compare, so both flags are ignored and it is always
	// rebuilt.
	if (imageGenerator) {
		axLib::common->DevPrintf("regenerating %s.\n", imgName.Text());
		imageGenerator(this);
		return;
	}
	if (!force) {
		// The null outputs ask for the time alone, without pixels. If the loader sets no time,
		// current stays 0 and an image with a timestamp of 0 or more keeps its texture.
		int32_t current = 0;
		if (cubeFiles != CF_2D) {
			R_LoadCubeFaces(imgName.Text(), cubeFiles, nullptr, nullptr, &current);
		} else {
			R_LoadProgramImage(imgName.Text(), nullptr, nullptr, nullptr, &current);
		}
		if (current <= timestamp) {
			return;
		}
	}
	axLib::common->DevPrintf("reloading %s.\n", imgName.Text());
	// The purge comes before the load, and both are told to queue when the render thread is in
	// use, so the old texture goes first.
	PurgeTexture(true);
	LoadImageData(checkPrecompressed, false, true);
}
