// Images whose pixels change while the game runs: raw pixels from videos
// and tools, and copies of the screen. A new size, type or format replaces the
// texture; the same size only replaces its pixels.
#include "framework/CVarSystem.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/BackEndChoice.h"
#include "renderer/image/ImageManager.h"
#include "renderer/image/ImageProcess.h"
#include "renderer/GLDefs.h"
#include "renderer/image/Image.h"
#include "renderer/RenderMemory.h"
#include "renderer/image/TextureUpload.h"

namespace {

int PowerOfTwoAbove(int size) {
	int power = 1;
	while (power < size) {
		power <<= 1;
	}
	return power;
}

void LinearClamped(int target, int wrap) {
	textureUpload->TexParameterf(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	textureUpload->TexParameterf(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	textureUpload->TexParameterf(target, GL_TEXTURE_WRAP_S, static_cast<float>(wrap));
	textureUpload->TexParameterf(target, GL_TEXTURE_WRAP_T, static_cast<float>(wrap));
}

} // namespace

void axImage::UploadScratch(const uint8_t *pic, int columns, int rows) {
	UploadDynamic(pic, columns, rows, GL_RGB8);
}

void axImage::UploadDynamic(const uint8_t *pic, int columns, int rows, int format) {
	// Six stacked faces make a cube map.
	const textureType_t wanted = rows == columns * 6 ? TT_CUBIC : TT_2D;
	if (type != wanted || internalFormat != format) {
		type = wanted;
		internalFormat = format;
		uploadWidth = -1;
	}
	Bind();
	if (type == TT_CUBIC) {
		rows /= 6;
		const int faceBytes = columns * rows * 4;
		const bool resized = columns != uploadWidth || rows != uploadHeight;
		if (resized) {
			uploadWidth = columns;
			uploadHeight = rows;
		}
		for (int i = 0; i < 6; i++) {
			if (resized) {
				textureUpload->TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, format, columns, rows, GL_RGBA,
					GL_UNSIGNED_BYTE, pic + faceBytes * i);
			} else {
				textureUpload->TexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, 0, 0, columns, rows, GL_RGBA,
					GL_UNSIGNED_BYTE, pic + faceBytes * i);
			}
		}
		LinearClamped(GL_TEXTURE_CUBE_MAP, GL_CLAMP_TO_EDGE);
		return;
	}
	if (columns != uploadWidth || rows != uploadHeight) {
		uploadWidth = columns;
		uploadHeight = rows;
		textureUpload->TexImage2D(GL_TEXTURE_2D, 0, format, columns, rows, GL_RGBA, GL_UNSIGNED_BYTE, pic);
	} else {
		textureUpload->TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, columns, rows, GL_RGBA, GL_UNSIGNED_BYTE, pic);
	}
	LinearClamped(GL_TEXTURE_2D, GL_REPEAT);
}

void axImage::UploadPixels(const uint8_t *pic, int columns, int rows) {
	const bool resized = type != TT_2D || internalFormat != GL_RGBA8 || columns != uploadWidth || rows != uploadHeight;
	// The caller's alpha is kept: a material blends the image by it.
	UploadDynamic(pic, columns, rows, GL_RGBA8);
	// Cube faces keep the linear filter and clamp the scratch upload gives them.
	if (type != TT_2D) {
		return;
	}
	const int minFilter = filter == TF_DEFAULT ? imageManager->textureMinFilter : GL_LINEAR;
	if (minFilter != GL_LINEAR && minFilter != GL_NEAREST) {
		// A mip-mapping filter samples levels that level 0 alone leaves
		// undefined: the texture would draw black.
		const uint8_t *level = pic;
		uint8_t *reduced = nullptr;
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
				textureUpload->TexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, columns, rows, GL_RGBA, GL_UNSIGNED_BYTE, level);
			} else {
				textureUpload->TexSubImage2D(GL_TEXTURE_2D, i, 0, 0, columns, rows, GL_RGBA, GL_UNSIGNED_BYTE, level);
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
	int potWidth = PowerOfTwoAbove(imageWidth);
	int potHeight = PowerOfTwoAbove(imageHeight);
	GetDownsize(imageWidth, imageHeight);
	GetDownsize(potWidth, potHeight);
	textureUpload->ReadBackBuffer();

	const bool replace = useOversizedBuffer ? (uploadWidth < potWidth || uploadHeight < potHeight)
											: (uploadWidth != potWidth || uploadHeight != potHeight);
	bool copied = false;
	if (replace) {
		uploadWidth = potWidth;
		uploadHeight = potHeight;
		if (potWidth == imageWidth && potHeight == imageHeight) {
			textureUpload->CopyTexImage2D(GL_TEXTURE_2D, 0, backEndSelected ? GL_RGBA : GL_RGB8, x, y, imageWidth,
				imageHeight);
			copied = true;
		} else {
			uint8_t *zeros = static_cast<uint8_t *>(R_ClearedStaticAlloc(potWidth * potHeight * 4));
			textureUpload->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, potWidth, potHeight, GL_RGBA, GL_UNSIGNED_BYTE,
				zeros);
			R_StaticFree(zeros);
		}
	}
	if (!copied) {
		textureUpload->CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, imageWidth, imageHeight);
		// The last column and row once more, so filtering at the edge sees
		// the picture and not the unused part.
		if (potWidth > imageWidth) {
			textureUpload->CopyTexSubImage2D(GL_TEXTURE_2D, 0, imageWidth, 0, x + imageWidth - 1, y, 1,
				imageHeight);
		}
		if (potHeight > imageHeight) {
			textureUpload->CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, imageHeight, x, y + imageHeight - 1, imageWidth,
				1);
		}
	}
	LinearClamped(GL_TEXTURE_2D, GL_CLAMP_TO_EDGE);
	backEnd.copyFrameBufferCount++;
}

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
			textureUpload->CopyTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, x, y, imageWidth, imageHeight);
		} else {
			textureUpload->TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, potWidth, potHeight,
				GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
		}
	}
	textureUpload->CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, imageWidth, imageHeight);
	textureUpload->TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	textureUpload->TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
