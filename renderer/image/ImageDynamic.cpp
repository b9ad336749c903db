// Images whose pixels change while the game runs: raw pixels from videos
// and tools, and copies of the screen. A new size, type or format replaces the
// texture; the same size only replaces its pixels.
#include "framework/CVarSystem.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/BackEndChoice.h"
#include "renderer/image/ImageManager.h"
#include "renderer/image/ImageProcess.h"
#include "renderer/image/Image.h"
#include "renderer/RenderMemory.h"
#include "renderer/image/TextureUpload.h"

namespace {

// Fills textures at run time, either from raw RGBA pixels or from a rectangle of the screen's
// colour or depth. UploadScratch and UploadPixels both go through UploadDynamic and differ in the
// stored format; UploadPixels then adds the smaller levels its filter may need. The image's type,
// internalFormat, uploadWidth and uploadHeight record what the texture holds. Each path compares
// them with the request to choose between new storage and overwriting, so they must change
// together with the texture. The image is bound before anything is uploaded or copied.
int PowerOfTwoAbove(int size) {
	int power = 1;
	while (power < size) {
		power <<= 1;
	}
	return power;
}

void LinearClamped(textureTarget_t target, textureWrap_t wrap) {
	textureUpload->TexParameterf(target, TP_MIN_FILTER, TS_LINEAR);
	textureUpload->TexParameterf(target, TP_MAG_FILTER, TS_LINEAR);
	textureUpload->TexParameterf(target, TP_WRAP_S, static_cast<float>(wrap));
	textureUpload->TexParameterf(target, TP_WRAP_T, static_cast<float>(wrap));
}

} // namespace

// Stored as FMT_RGB8, so the alpha in pic is not kept; UploadPixels is the variant that keeps it.
void axImage::UploadScratch(const uint8_t *pic, int columns, int rows) {
	UploadDynamic(pic, columns, rows, FMT_RGB8);
}

void axImage::UploadDynamic(const uint8_t *pic, int columns, int rows, textureFormat_t format) {
	// Six stacked faces make a cube map.
	const textureType_t wanted = rows == columns * 6 ? TT_CUBIC : TT_2D;
	if (type != wanted || internalFormat != format) {
		type = wanted;
		internalFormat = format;
		// No real width equals -1, so the size tests below fail and the texture is created anew,
		// even when the new picture has the old one's size.
		uploadWidth = -1;
	}
	Bind();
	if (type == TT_CUBIC) {
		// From here rows is the height of one face: a 64 x 384 picture becomes six 64 x 64 faces,
		// each 16384 bytes after the one before.
		rows /= 6;
		const int faceBytes = columns * rows * 4;
		const bool resized = columns != uploadWidth || rows != uploadHeight;
		if (resized) {
			uploadWidth = columns;
			uploadHeight = rows;
		}
		for (int i = 0; i < 6; i++) {
			if (resized) {
				textureUpload->TexImage2D(R_CubeFaceTarget(i), 0, format, columns, rows, FMT_RGBA,
					PIX_UNSIGNED_BYTE, pic + faceBytes * i);
			} else {
				textureUpload->TexSubImage2D(R_CubeFaceTarget(i), 0, 0, 0, columns, rows, FMT_RGBA,
					PIX_UNSIGNED_BYTE, pic + faceBytes * i);
			}
		}
		LinearClamped(TGT_CUBE_MAP, TW_CLAMP_TO_EDGE);
		return;
	}
	if (columns != uploadWidth || rows != uploadHeight) {
		uploadWidth = columns;
		uploadHeight = rows;
		textureUpload->TexImage2D(TGT_2D, 0, format, columns, rows, FMT_RGBA, PIX_UNSIGNED_BYTE, pic);
	} else {
		textureUpload->TexSubImage2D(TGT_2D, 0, 0, 0, columns, rows, FMT_RGBA, PIX_UNSIGNED_BYTE, pic);
	}
	LinearClamped(TGT_2D, TW_REPEAT);
}

void axImage::UploadPixels(const uint8_t *pic, int columns, int rows) {
	// Must be worked out before UploadDynamic, which stores the new size and format in the fields.
	// Tested afterwards, everything would match, and the smaller levels would be overwritten
	// without ever having been created.
	const bool resized = type != TT_2D || internalFormat != FMT_RGBA8 || columns != uploadWidth || rows != uploadHeight;
	// The caller's alpha is kept: a material blends the image by it.
	UploadDynamic(pic, columns, rows, FMT_RGBA8);
	// Cube faces keep the linear filter and clamp the scratch upload gives them.
	if (type != TT_2D) {
		return;
	}
	const textureSampling_t minFilter = filter == TF_DEFAULT ? imageManager->textureMinFilter : TS_LINEAR;
	if (minFilter != TS_LINEAR && minFilter != TS_NEAREST) {
		// A mip-mapping filter samples levels that level 0 alone leaves
		// undefined: the texture would draw black.
		const uint8_t *level = pic;
		// Holds the newest reduced level. Each level is made from the one before, which can be
		// freed only then; pic belongs to the caller and is never freed here.
		uint8_t *reduced = nullptr;
		// Runs until both sides are 1, with a side that gets there first staying at 1: 8 x 2 gives
		// 4 x 1, 2 x 1 and 1 x 1 as levels 1 to 3.
		for (int i = 1; columns > 1 || rows > 1; i++) {
			uint8_t *smaller = R_MipMap(level, columns, rows, false);
			if (reduced) {
				R_StaticFree(reduced);
			}
			reduced = smaller;
			level = reduced;
			columns = columns > 1 ? columns >> 1 : 1;
			rows = rows > 1 ? rows >> 1 : 1;
			if (resized) {
				textureUpload->TexImage2D(TGT_2D, i, FMT_RGBA8, columns, rows, FMT_RGBA, PIX_UNSIGNED_BYTE, level);
			} else {
				textureUpload->TexSubImage2D(TGT_2D, i, 0, 0, columns, rows, FMT_RGBA, PIX_UNSIGNED_BYTE, level);
			}
		}
		if (reduced) {
			R_StaticFree(reduced);
		}
	}
	SetTexParameters();
}

void axImage::CopyFramebuffer(int x, int y, int imageWidth, int imageHeight, bool useOversizedBuffer) {
	Bind();
	if (axLib::cvarSystem->GetCVarBool("g_lowresFullscreenFX")) {
		imageWidth = 512;
		imageHeight = 512;
	}
	// Rounded up from the requested size: 640 x 480 asks for a 1024 x 512 texture, while a side
	// that is already a power of two stays.
	int potWidth = PowerOfTwoAbove(imageWidth);
	int potHeight = PowerOfTwoAbove(imageHeight);
	GetDownsize(imageWidth, imageHeight);
	GetDownsize(potWidth, potHeight);
	textureUpload->ReadBackBuffer();

	// An oversized buffer is replaced only when a side is too small, otherwise on any difference.
	// For a 1024 x 512 request, a 1024 x 1024 texture is kept in the first case and replaced in
	// the second.
	const bool replace = useOversizedBuffer ? (uploadWidth < potWidth || uploadHeight < potHeight)
											: (uploadWidth != potWidth || uploadHeight != potHeight);
	bool copied = false;
	if (replace) {
		uploadWidth = potWidth;
		uploadHeight = potHeight;
		if (potWidth == imageWidth && potHeight == imageHeight) {
			textureUpload->CopyTexImage2D(TGT_2D, 0, backEndSelected ? FMT_RGBA : FMT_RGB8, x, y, imageWidth,
				imageHeight);
			copied = true;
		} else {
			// The picture covers only part of the texture, so the storage starts out as zeros and
			// the sub-image copy below fills in the used corner.
			uint8_t *zeros = static_cast<uint8_t *>(R_ClearedStaticAlloc(potWidth * potHeight * 4));
			textureUpload->TexImage2D(TGT_2D, 0, FMT_RGBA, potWidth, potHeight, FMT_RGBA, PIX_UNSIGNED_BYTE,
				zeros);
			R_StaticFree(zeros);
		}
	}
	if (!copied) {
		textureUpload->CopyTexSubImage2D(TGT_2D, 0, 0, 0, x, y, imageWidth, imageHeight);
		// The last column and row once more, so filtering at the edge sees
		// the picture and not the unused part.
		if (potWidth > imageWidth) {
			// For 640 x 480 in 1024 x 512, texture column 640 repeats screen column x + 639, and
			// below it row 480 repeats y + 479.
			textureUpload->CopyTexSubImage2D(TGT_2D, 0, imageWidth, 0, x + imageWidth - 1, y, 1,
				imageHeight);
		}
		if (potHeight > imageHeight) {
			textureUpload->CopyTexSubImage2D(TGT_2D, 0, 0, imageHeight, x, y + imageHeight - 1, imageWidth,
				1);
		}
	}
	LinearClamped(TGT_2D, TW_CLAMP_TO_EDGE);
	backEnd.copyFrameBufferCount++;
}

// Works like CopyFramebuffer, but the texture must match the rounded size exactly,
// g_lowresFullscreenFX has no effect, no edge column or row is repeated, and only the wrap modes
// are set, not the filters.
void axImage::CopyDepthbuffer(int x, int y, int imageWidth, int imageHeight) {
	Bind();
	int potWidth = PowerOfTwoAbove(imageWidth);
	int potHeight = PowerOfTwoAbove(imageHeight);
	GetDownsize(imageWidth, imageHeight);
	GetDownsize(potWidth, potHeight);
	if (uploadWidth != potWidth || uploadHeight != potHeight) {
		uploadWidth = potWidth;
		uploadHeight = potHeight;
		if (potWidth == imageWidth && potHeight == imageHeight) {
			textureUpload->CopyTexImage2D(TGT_2D, 0, FMT_DEPTH24, x, y, imageWidth, imageHeight);
		} else {
			// Null pixels reserve the storage without filling it; the copy below writes the used
			// area.
			textureUpload->TexImage2D(TGT_2D, 0, FMT_DEPTH24, potWidth, potHeight,
				FMT_DEPTH, PIX_UNSIGNED_INT, nullptr);
		}
	}
	textureUpload->CopyTexSubImage2D(TGT_2D, 0, 0, 0, x, y, imageWidth, imageHeight);
	textureUpload->TexParameterf(TGT_2D, TP_WRAP_S, TW_CLAMP_TO_EDGE);
	textureUpload->TexParameterf(TGT_2D, TP_WRAP_T, TW_CLAMP_TO_EDGE);
}
