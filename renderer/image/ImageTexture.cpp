// Images made into textures: internal formats, downsizing, filters and
// wrap modes, uploads, binding on the back end's units and listing.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Exception.h"
#include "lib/core/Lib.h"
#include "lib/hash/Md4.h"
#include "platform/GLimp.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/BackEndChoice.h"
#include "renderer/GLConfig.h"
#include "renderer/image/Image.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageDDS.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/image/ImageManager.h"
#include "renderer/image/ImageProcess.h"
#include "renderer/image/ImageProgram.h"
#include "renderer/RenderMemory.h"
#include "renderer/image/TextureUpload.h"

// Turning pixels into textures through the texture interface, binding them on
// the back end's units and the list line of an image.

namespace {

// Creates textures from pixels, binds them and reloads them on demand. Each creation method goes
// through BeginCreation, which drops the old texture and records the settings, then makes a new
// name, sets type and sizes, binds and uploads. A textureId of -1 means not loaded: Bind then
// calls LoadImageData, which queues the work or runs the generator or file loader that leads back
// to a creation method. The per-unit state in backEnd.glState remembers what is bound so that
// repeated binds cost nothing, and it has to be reset whenever a texture is deleted.
bool IsPowerOfTwo(int n) {
	return n > 0 && (n & (n - 1)) == 0;
}

// Types other than 3D and cube, TT_DISABLED included, fall to the 2D target, so callers that
// enable or disable targets must rule out TT_DISABLED first.
textureTarget_t TargetOfType(int type) {
	switch (type) {
	case TT_3D:
		return TGT_3D;
	case TT_CUBIC:
		return TGT_CUBE_MAP;
	default:
		return TGT_2D;
	}
}

// Minification and magnification of a texture filter; a bad one is fatal.
void SetFilter(textureTarget_t target, textureFilter_t filter) {
	// Linear is the starting value, which is why TF_LINEAR has nothing to set below.
	textureSampling_t minFilter = TS_LINEAR;
	textureSampling_t magFilter = TS_LINEAR;
	switch (filter) {
	// The default filter follows the manager's current settings at the time the parameters are
	// applied.
	case TF_DEFAULT:
		minFilter = imageManager->textureMinFilter;
		magFilter = imageManager->textureMaxFilter;
		break;
	case TF_LINEAR:
		break;
	case TF_NEAREST:
		minFilter = magFilter = TS_NEAREST;
		break;
	default:
		axLib::common->FatalError("R_CreateImage: bad texture filter");
	}
	textureUpload->TexParameterf(target, TP_MIN_FILTER, static_cast<float>(minFilter));
	textureUpload->TexParameterf(target, TP_MAG_FILTER, static_cast<float>(magFilter));
}

textureWrap_t WrapMode(textureRepeat_t repeat) {
	switch (repeat) {
	case TR_REPEAT:
		return TW_REPEAT;
	// The clamp to zero modes need no wrap mode of their own: R_CreateImage paints their border
	// texels, and clamping to the edge extends that border outwards.
	case TR_CLAMP:
	case TR_CLAMP_TO_ZERO:
	case TR_CLAMP_TO_ZERO_ALPHA:
		return TW_CLAMP_TO_EDGE;
	case TR_CLAMP_TO_BORDER:
		return TW_CLAMP_TO_BORDER;
	default:
		axLib::common->FatalError("R_CreateImage: bad texture repeat");
		return TW_REPEAT;
	}
}

// Debug colours of image_colorMipLevels by mip level.
const uint8_t mipBlendColors[16][4] = {
	{0, 0, 0, 0}, {255, 0, 0, 128}, {0, 255, 0, 128}, {0, 0, 255, 128}, {255, 0, 0, 128}, {0, 255, 0, 128},
	{0, 0, 255, 128}, {255, 0, 0, 128}, {0, 255, 0, 128}, {0, 0, 255, 128}, {255, 0, 0, 128}, {0, 255, 0, 128},
	{0, 0, 255, 128}, {255, 0, 0, 128}, {0, 255, 0, 128}, {0, 0, 255, 128},
};

}

// No texture has the name -1, so the next Bind on any unit really binds. Without this a new
// texture that got a deleted one's name could be mistaken for already bound.
void RB_ResetTextureBindings() {
	for (rbTextureUnit_t &unit : backEnd.glState.tmu) {
		unit.current2DMap = -1;
		unit.current3DMap = -1;
		unit.currentCubeMap = -1;
	}
}

// The remembered texture names stay as they are; the next Bind sees a different type and enables
// its target again.
void GL_UnbindCurrentTexture() {
	rbTextureUnit_t &unit = backEnd.glState.tmu[backEnd.glState.currentUnit];
	if (unit.textureType != TT_DISABLED) {
		textureUpload->EnableTarget(TargetOfType(unit.textureType), false);
	}
	unit.textureType = TT_DISABLED;
}

// The result is bits per texel. The block formats come out as averages: a 4 × 4 DXT1 block takes
// 64 bits, so 4 per texel, and a DXT3 or DXT5 block 128 bits, so 8.
int R_BitsForInternalFormat(textureFormat_t internalFormat) {
	switch (internalFormat) {
	case FMT_DXT1:
	case FMT_DXT1_ALPHA:
	case FMT_COMPRESSED_RGB:
		return 4;
	case FMT_COMPONENTS_1:
	case FMT_ALPHA8:
	case FMT_LUMINANCE8:
	case FMT_INTENSITY8:
	case FMT_COLOR_INDEX:
	case FMT_COLOR_INDEX8:
	case FMT_DXT3:
	case FMT_DXT5:
	case FMT_COMPRESSED_RGBA:
		return 8;
	case FMT_COMPONENTS_2:
	case FMT_LUMINANCE8_ALPHA8:
	case FMT_RGB5:
	case FMT_RGBA4:
	case FMT_RGB5_A1:
		return 16;
	case FMT_RGB:
	case FMT_BGR:
	case FMT_DEPTH24:
		return 24;
	case FMT_COMPONENTS_3:
	case FMT_COMPONENTS_4:
	case FMT_RGB8:
	case FMT_RGBA8:
	case FMT_RGBA:
	case FMT_BGRA:
	case FMT_DEPTH24_STENCIL8:
		return 32;
	default:
		axLib::common->Error("R_BitsForInternalFormat: BAD FORMAT:%i", internalFormat);
		return 0;
	}
}

void R_BlendColourOver(uint8_t *rgba, int pixelCount, const uint8_t blend[4]) {
	const int inverse = 255 - blend[3];
	for (int i = 0; i < pixelCount; i++, rgba += 4) {
		// Just the colour is tinted; the texel keeps its own alpha.
		for (int c = 0; c < 3; c++) {
			rgba[c] = static_cast<uint8_t>((rgba[c] * inverse + blend[c] * blend[3]) >> 9);
		}
	}
}

// One pass over the images collects what the channels need, then the choice goes by use of the
// image, the compression settings and the hardware. By the test below alpha is dropped when it is
// 255 throughout or 0 throughout; a uniform 128 still counts as needed.
textureFormat_t axImage::SelectInternalFormat(const uint8_t **dataPtrs, int numDataPtrs, int width, int height,
	textureDepth_t minimumDepth) const {
	int alphaOr = 0;
	int alphaAnd = 255;
	int rgbDiffer = 0;
	int rgbaDiffer = 0;
	const int64_t texels = static_cast<int64_t>(width) * height;
	for (int side = 0; side < numDataPtrs; side++) {
		const uint8_t *scan = dataPtrs[side];
		for (int64_t i = 0; i < texels; i++, scan += 4) {
			const int r = scan[0], g = scan[1], b = scan[2], a = scan[3];
			alphaOr |= a;
			alphaAnd &= a;
			// OR and AND agree only when the values are equal, so the XOR is 0 for 7, 7, 7 and 1
			// for 7, 7, 6. Once any texel sets a bit it stays set.
			rgbDiffer |= (r | g | b) ^ (r & g & b);
			rgbaDiffer |= (r | g | b | a) ^ (r & g & b & a);
		}
	}
	// An alpha channel of one value everywhere is no alpha at all.
	const bool needAlpha = alphaAnd != 255 && alphaOr != 0;
	const bool compression = glConfig.hasTextureCompression;

	// Normal maps are settled first and ignore the alpha test, since their channels are directions
	// and not colours.
	if (minimumDepth == TD_BUMP) {
		if (!image_useCompression.GetBool()) {
			return FMT_RGBA8;
		}
		// Without shared palette support a setting of 1 falls through to the DXT5 choice below.
		if (image_useNormalCompression.GetInteger() == 1 && glConfig.hasSharedPalette) {
			return FMT_COLOR_INDEX8;
		}
		if (image_useNormalCompression.GetInteger() == 0) {
			return FMT_RGBA8;
		}
		return compression ? FMT_DXT5 : FMT_RGBA8;
	}
	if (!image_useCompression.GetBool()) {
		if (!needAlpha) {
			return FMT_RGB8;
		}
		// An intensity texture returns one value for all four channels, so it will do only if red,
		// green, blue and alpha match in every texel.
		if (!image_useAllFormats.GetBool() || rgbaDiffer) {
			return FMT_RGBA8;
		}
		return FMT_INTENSITY8;
	}
	// Specular maps get formats picked without regard to alpha.
	if (minimumDepth == TD_SPECULAR) {
		return compression ? FMT_DXT1 : FMT_RGB5;
	}
	if (minimumDepth == TD_DIFFUSE) {
		if (compression) {
			return needAlpha ? FMT_DXT3 : FMT_DXT1;
		}
		return needAlpha ? FMT_RGBA4 : FMT_RGB5;
	}
	const bool highQuality = minimumDepth == TD_HIGH_QUALITY;
	if (!needAlpha) {
		return highQuality ? FMT_RGB8 : compression ? FMT_DXT1 : FMT_RGB5;
	}
	if (!image_useAllFormats.GetBool()) {
		return highQuality ? FMT_RGBA8 : compression ? FMT_DXT3 : FMT_RGBA4;
	}
	if (!rgbaDiffer) {
		return highQuality ? FMT_INTENSITY8 : compression ? FMT_DXT3 : FMT_INTENSITY8;
	}
	if (highQuality) {
		return FMT_RGBA8;
	}
	if (compression) {
		return FMT_DXT3;
	}
	// With equal colour channels but a different alpha, two bytes hold the texel exactly as
	// luminance and alpha.
	return rgbDiffer ? FMT_RGBA4 : FMT_LUMINANCE8_ALPHA8;
}

// The sizes are changed in place. Specular and bump maps have switches of their own that apply
// even when allowDownSize is off; the general switch needs allowDownSize or the force setting. A
// limit setting of 0 stands for the default written beside it.
void axImage::GetDownsize(int &scaledWidth, int &scaledHeight) const {
	int limit = -1;
	if (depth == TD_SPECULAR && image_downSizeSpecular.GetInteger()) {
		limit = image_downSizeSpecularLimit.GetInteger() ? image_downSizeSpecularLimit.GetInteger() : 64;
	} else if (depth == TD_BUMP && image_downSizeBump.GetInteger()) {
		limit = image_downSizeBumpLimit.GetInteger() ? image_downSizeBumpLimit.GetInteger() : 64;
	} else if ((allowDownSize || image_forceDownSize.GetBool()) && image_downSize.GetInteger()) {
		limit = image_downSizeLimit.GetInteger() ? image_downSizeLimit.GetInteger() : 256;
	}
	if (limit >= 0) {
		// Both sides are halved together to keep the proportions: 1024 × 256 under a limit of 256
		// goes to 512 × 128 and then 256 × 64. A side that has reached 1 stays there.
		while (scaledWidth > limit || scaledHeight > limit) {
			if (scaledWidth > 1) {
				scaledWidth >>= 1;
			}
			if (scaledHeight > 1) {
				scaledHeight >>= 1;
			}
			if (scaledWidth <= 1 && scaledHeight <= 1) {
				break;
			}
		}
	}
	if (scaledWidth < 1) {
		scaledWidth = 1;
	}
	if (scaledHeight < 1) {
		scaledHeight = 1;
	}
	// An unknown GL limit (no context yet) limits nothing.
	const int maxSize = glConfig.maxTextureSize;
	// The hardware limit comes last and holds even when no downsizing was asked for.
	if (maxSize > 0) {
		while (scaledWidth > maxSize || scaledHeight > maxSize) {
			if (scaledWidth > 1) {
				scaledWidth >>= 1;
			}
			if (scaledHeight > 1) {
				scaledHeight >>= 1;
			}
		}
	}
}

// The parameters go to whichever 2D texture is bound, so Bind has to come before this.
void axImage::SetTexParameters() {
	SetFilter(TGT_2D, filter);
	if (glConfig.hasAnisotropicFilter) {
		// A filter chosen for the image itself turns anisotropy back to 1, so the global setting
		// reaches default-filtered images only.
		textureUpload->TexParameterf(TGT_2D, TP_MAX_ANISOTROPY,
			filter == TF_DEFAULT ? imageManager->textureAnisotropy : 1.0f);
	}
	if (glConfig.hasLodBias) {
		textureUpload->TexParameterf(TGT_2D, TP_LOD_BIAS, imageManager->textureLODBias);
	}
	const textureWrap_t wrap = WrapMode(repeat);
	textureUpload->TexParameterf(TGT_2D, TP_WRAP_S, static_cast<float>(wrap));
	textureUpload->TexParameterf(TGT_2D, TP_WRAP_T, static_cast<float>(wrap));
}

// Returns false while the GL is not up. The settings are recorded even then, but the caller must
// not go on to make a texture.
bool axImage::BeginCreation(textureFilter_t newFilter, bool newAllowDownSize, textureRepeat_t newRepeat,
	textureDepth_t newDepth) {
	// The purge has to happen at once: a queued one would leave the old name in place for the new
	// one to overwrite, and the old texture would never be deleted.
	PurgeTexture(false);
	filter = newFilter;
	allowDownSize = newAllowDownSize;
	repeat = newRepeat;
	depth = newDepth;
	RB_ResetTextureBindings();
	return glConfig.isInitialized;
}

void axImage::GenerateTextureName() {
	textureId = textureUpload->GenTexture();
}

// The caller keeps ownership of pic; the work is done on a copy or on a first reduction, which is
// freed at the end. With no GL only the settings are stored.
void axImage::R_CreateImage(const uint8_t *pic, int width, int height, textureFilter_t newFilter,
	bool newAllowDownSize, textureRepeat_t newRepeat, textureDepth_t newDepth) {
	if (!BeginCreation(newFilter, newAllowDownSize, newRepeat, newDepth)) {
		return;
	}
	if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) {
		axLib::common->Error("R_CreateImage: not a power of 2 image");
	}

	int scaledWidth = width;
	int scaledHeight = height;
	GetDownsize(scaledWidth, scaledHeight);
	GenerateTextureName();
	// The format is chosen from the full-size pixels, before averaging in the reductions can blur
	// the alpha or colour test.
	internalFormat = SelectInternalFormat(&pic, 1, width, height, depth);

	// Only clamp to zero keeps its border through the reductions.
	const bool preserveBorder = repeat == TR_CLAMP_TO_ZERO;
	uint8_t *scaled;
	if (scaledWidth == width && scaledHeight == height) {
		const int bytes = width * height * 4;
		scaled = static_cast<uint8_t *>(R_StaticAlloc(bytes));
		memcpy(scaled, pic, bytes);
	} else {
		// The first reduction reads the caller's pixels, which must not be freed; from then on
		// each step frees the image it read.
		scaled = R_MipMap(pic, width, height, preserveBorder);
		width = width > 1 ? width >> 1 : 1;
		height = height > 1 ? height >> 1 : 1;
		while (width > scaledWidth || height > scaledHeight) {
			uint8_t *smaller = R_MipMap(scaled, width, height, preserveBorder);
			R_StaticFree(scaled);
			scaled = smaller;
			width = width > 1 ? width >> 1 : 1;
			height = height > 1 ? height >> 1 : 1;
		}
		scaledWidth = width;
		scaledHeight = height;
	}
	uploadWidth = scaledWidth;
	uploadHeight = scaledHeight;
	type = TT_2D;

	// The border is painted after downsizing so that it is drawn on the texels that are really
	// uploaded.
	if (repeat == TR_CLAMP_TO_ZERO) {
		const uint8_t black[4] = {0, 0, 0, 255};
		R_FillBorderTexels(scaled, scaledWidth, scaledHeight, black);
	} else if (repeat == TR_CLAMP_TO_ZERO_ALPHA) {
		const uint8_t clear[4] = {255, 255, 255, 0};
		R_FillBorderTexels(scaled, scaledWidth, scaledHeight, clear);
	}
	// Debugging copies of file images, beside where their DDS file goes.
	if (!imageGenerator &&
		(depth == TD_BUMP ? image_writeNormalTGA.GetBool() : image_writeTGA.GetBool())) {
		axStr fileName;
		ImageProgramToDDSName(imgName.Text(), fileName, ".tga");
		R_WriteTGA(fileName.Text(), scaled, scaledWidth, scaledHeight);
	}
	// The programmable back ends read a normal map's x from alpha.
	if (!backEndIsARB && depth == TD_BUMP && image_useNormalCompression.GetInteger() != 1) {
		// This follows the debug copy, which therefore keeps the usual channel order, and precedes
		// the mip loop, so the smaller levels inherit the moved channel.
		for (int i = 0; i < scaledWidth * scaledHeight; i++) {
			scaled[i * 4 + 3] = scaled[i * 4];
			scaled[i * 4] = 0;
		}
	}

	// The new texture name and type have to be in place by now: with textureId still -1 Bind would
	// start a load, and the type selects the target.
	Bind();
	int level = 0;
	// Uploads levels until both sides are 1, because a mipmapped texture is incomplete if a level
	// is missing. A 64 × 16 image gives 32 × 8, 16 × 4, 8 × 2, 4 × 1, 2 × 1 and 1 × 1, seven
	// levels with the first.
	for (;;) {
		if (internalFormat == FMT_COLOR_INDEX8) {
			UploadPaletteNormalMap(scaledWidth, scaledHeight, scaled, level);
		} else {
			textureUpload->TexImage2D(TGT_2D, level, internalFormat, scaledWidth, scaledHeight, FMT_RGBA,
				PIX_UNSIGNED_BYTE, scaled);
		}
		if (scaledWidth <= 1 && scaledHeight <= 1) {
			break;
		}
		uint8_t *smaller = R_MipMap(scaled, scaledWidth, scaledHeight, preserveBorder);
		R_StaticFree(scaled);
		scaled = smaller;
		scaledWidth = scaledWidth > 1 ? scaledWidth >> 1 : 1;
		scaledHeight = scaledHeight > 1 ? scaledHeight >> 1 : 1;
		level++;
		// The tint is applied to the image the next level is made from, so it carries on into the
		// smaller levels. Level 0 is never tinted.
		if (depth == TD_DIFFUSE && image_colorMipLevels.GetBool()) {
			R_BlendColourOver(scaled, scaledWidth * scaledHeight, mipBlendColors[level & 15]);
		}
	}
	R_StaticFree(scaled);
	SetTexParameters();
	textureUpload->CheckErrors();
}

void axImage::R_CreateCubeImage(const uint8_t *pic[6], int size, textureFilter_t newFilter, bool newAllowDownSize,
	textureDepth_t newDepth) {
	// Set before the early returns, so the image counts as a cube map even when no texture can be
	// made yet.
	type = TT_CUBIC;
	if (!BeginCreation(newFilter, newAllowDownSize, repeat, newDepth)) {
		return;
	}
	if (!glConfig.hasCubeMap) {
		axLib::common->Printf("No CubeMap Available.\n");
		return;
	}
	GenerateTextureName();
	internalFormat = SelectInternalFormat(pic, 6, size, size, depth);
	// The faces are uploaded at the size given; allowDownSize is recorded but not applied here.
	uploadWidth = uploadHeight = size;
	Bind();
	textureUpload->TexParameterf(TGT_CUBE_MAP, TP_WRAP_S, static_cast<float>(TW_CLAMP_TO_EDGE));
	textureUpload->TexParameterf(TGT_CUBE_MAP, TP_WRAP_T, static_cast<float>(TW_CLAMP_TO_EDGE));
	SetFilter(TGT_CUBE_MAP, filter);

	// A null entry means the level above is still the caller's picture, which must not be freed.
	// From level 1 on the entries are reductions owned here.
	uint8_t *faces[6];
	for (int i = 0; i < 6; i++) {
		textureUpload->TexImage2D(R_CubeFaceTarget(i), 0, internalFormat, size, size, FMT_RGBA,
			PIX_UNSIGNED_BYTE, pic[i]);
		faces[i] = nullptr;
	}
	for (int level = 1; size > 1; level++) {
		for (int i = 0; i < 6; i++) {
			uint8_t *smaller = R_MipMap(faces[i] ? faces[i] : pic[i], size, size, false);
			if (faces[i]) {
				R_StaticFree(faces[i]);
			}
			faces[i] = smaller;
		}
		// The size is halved only after all six faces are reduced, as each reduction needs the
		// size of its source.
		size >>= 1;
		for (int i = 0; i < 6; i++) {
			textureUpload->TexImage2D(R_CubeFaceTarget(i), level, internalFormat, size, size,
				FMT_RGBA, PIX_UNSIGNED_BYTE, faces[i]);
		}
	}
	for (uint8_t *face : faces) {
		if (face) {
			R_StaticFree(face);
		}
	}
	textureUpload->CheckErrors();
}

// Uploads the volume as given, without downsizing, then reduces all three sides together until
// each is 1: 8 × 8 × 2 is followed by 4 × 4 × 1, 2 × 2 × 1 and 1 × 1 × 1.
void axImage::R_Create3DImage(const uint8_t *pic, int width, int height, int picDepth, textureFilter_t newFilter,
	bool newAllowDownSize, textureRepeat_t newRepeat, textureDepth_t newDepth) {
	if (!BeginCreation(newFilter, newAllowDownSize, newRepeat, newDepth)) {
		return;
	}
	if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || !IsPowerOfTwo(picDepth)) {
		axLib::common->Error("R_Create3DImage: not a power of 2 image");
	}
	GenerateTextureName();
	// The slices lie one after another, so the format scan can treat the volume as a single image
	// of height times depth rows.
	internalFormat = SelectInternalFormat(&pic, 1, width, height * picDepth, depth);
	uploadWidth = width;
	uploadHeight = height;
	uploadDepth = picDepth;
	type = TT_3D;
	Bind();
	textureUpload->TexImage3D(TGT_3D, 0, internalFormat, width, height, picDepth, FMT_RGBA, PIX_UNSIGNED_BYTE,
		pic);

	const int bytes = width * height * picDepth * 4;
	// The loop frees its source at each step, so it starts from a copy and leaves the caller's
	// pixels alone.
	uint8_t *scaled = static_cast<uint8_t *>(R_StaticAlloc(bytes));
	memcpy(scaled, pic, bytes);
	for (int level = 1; width > 1 || height > 1 || picDepth > 1; level++) {
		// The border is kept for every repeat mode but TR_REPEAT, a wider rule than the one for 2D
		// images.
		uint8_t *smaller = R_MipMap3D(scaled, width, height, picDepth, repeat != TR_REPEAT);
		R_StaticFree(scaled);
		scaled = smaller;
		width = width > 1 ? width >> 1 : 1;
		height = height > 1 ? height >> 1 : 1;
		picDepth = picDepth > 1 ? picDepth >> 1 : 1;
		textureUpload->TexImage3D(TGT_3D, level, internalFormat, width, height, picDepth, FMT_RGBA,
			PIX_UNSIGNED_BYTE, scaled);
	}
	R_StaticFree(scaled);

	SetFilter(TGT_3D, filter);
	const textureWrap_t wrap = WrapMode(repeat);
	textureUpload->TexParameterf(TGT_3D, TP_WRAP_S, static_cast<float>(wrap));
	textureUpload->TexParameterf(TGT_3D, TP_WRAP_T, static_cast<float>(wrap));
	textureUpload->TexParameterf(TGT_3D, TP_WRAP_R, static_cast<float>(wrap));
	textureUpload->CheckErrors();
}

void axImage::R_CreateDepthImage(int width, int height, textureFilter_t newFilter, bool newAllowDownSize,
	textureRepeat_t newRepeat) {
	// The pixels of depth storage are bare depth values; the sized format
	// is refused there and leaves no storage.
	CreateStorageImage(width, height, newFilter, newAllowDownSize, newRepeat, FMT_DEPTH24, FMT_DEPTH);
}

void axImage::R_CreateRenderTargetImage(int width, int height, textureFilter_t newFilter, bool newAllowDownSize,
	textureRepeat_t newRepeat) {
	CreateStorageImage(width, height, newFilter, newAllowDownSize, newRepeat, FMT_RGBA, FMT_RGBA);
}

// Reserves a single level of uninitialised storage to be rendered or copied into. As BeginCreation
// records TD_HIGH_QUALITY, the specular and bump limits cannot apply and GetDownsize uses the
// general and hardware limits alone.
void axImage::CreateStorageImage(int width, int height, textureFilter_t newFilter, bool newAllowDownSize,
	textureRepeat_t newRepeat, textureFormat_t newInternalFormat, textureFormat_t format) {
	if (!BeginCreation(newFilter, newAllowDownSize, newRepeat, TD_HIGH_QUALITY)) {
		return;
	}
	if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) {
		axLib::common->Error("R_CreateImage: not a power of 2 image");
	}
	GetDownsize(width, height);
	GenerateTextureName();
	type = TT_2D;
	internalFormat = newInternalFormat;
	uploadWidth = width;
	uploadHeight = height;
	Bind();
	SetTexParameters();
	// Depth values are whole unsigned words, colours bytes.
	const pixelType_t dataType = format == FMT_DEPTH ? PIX_UNSIGNED_INT : PIX_UNSIGNED_BYTE;
	textureUpload->TexImage2D(TGT_2D, 0, internalFormat, width, height, format, dataType, nullptr);
	textureUpload->CheckErrors();
}

void axImage::GenerateShadowMapDepthCubeImage(int size, textureFilter_t newFilter, bool newAllowDownSize) {
	if (!BeginCreation(newFilter, newAllowDownSize, repeat, TD_HIGH_QUALITY)) {
		return;
	}
	if (!IsPowerOfTwo(size)) {
		axLib::common->Error("GenerateShadowMapDepthCubeImage: not a power of 2 image");
	}
	GenerateTextureName();
	type = TT_CUBIC;
	internalFormat = FMT_RGBA;
	// The faces keep the size asked for whatever the downsize settings say.
	uploadWidth = uploadHeight = size;
	Bind();
	textureUpload->TexParameterf(TGT_CUBE_MAP, TP_WRAP_S, static_cast<float>(TW_CLAMP_TO_EDGE));
	textureUpload->TexParameterf(TGT_CUBE_MAP, TP_WRAP_T, static_cast<float>(TW_CLAMP_TO_EDGE));
	SetFilter(TGT_CUBE_MAP, filter);
	// Null pixels reserve the storage of each face without filling it.
	for (int i = 0; i < 6; i++) {
		textureUpload->TexImage2D(R_CubeFaceTarget(i), 0, FMT_RGBA, size, size, FMT_RGBA,
			PIX_UNSIGNED_BYTE, nullptr);
	}
	textureUpload->CheckErrors();
}

void axImage::UploadPaletteNormalMap(int width, int height, const uint8_t *rgba, int mipLevel) {
	// Rows are at least four bytes wide.
	const int rowWidth = width < 4 ? 4 : width;
	const int bytes = rowWidth * height;
	// Cleared memory gives the padding of narrow rows a defined index of 0: at width 2, columns 2
	// and 3 are never written below.
	uint8_t *indexes = static_cast<uint8_t *>(R_ClearedStaticAlloc(bytes));
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			const uint8_t *texel = rgba + (y * width + x) * 4;
			uint8_t index = 255;
			if (texel[0] != 128 || texel[1] != 128 || texel[2] != 128) {
				// x goes into the high four bits and y into the low four, so table values 3 and 10
				// give 3 × 16 + 10 = 58. This relies on table entries below 16. The blue channel
				// is used only for the no-normal test.
				index = static_cast<uint8_t>((imageManager->normalValueToIndex[texel[0]] << 4) |
					imageManager->normalValueToIndex[texel[1]]);
				// 255 is the colour of no normal.
				if (index == 255) {
					index = 254;
				}
			}
			indexes[y * rowWidth + x] = index;
		}
	}
	if (mipLevel == 0 && image_writeNormalTGAPalletized.GetBool()) {
		axStr fileName;
		ImageProgramToDDSName(imgName.Text(), fileName, "_pal.tga");
		R_WritePaletteTGA(fileName.Text(), indexes, imageManager->normalPalette, rowWidth, height);
	}
	// The indexes are built even without palette support, because the debug file above may still
	// want them.
	if (glConfig.hasSharedPalette) {
		textureUpload->TexImage2D(TGT_2D, mipLevel, FMT_COLOR_INDEX8, rowWidth, height, FMT_COLOR_INDEX,
			PIX_UNSIGNED_BYTE, indexes);
	}
	R_StaticFree(indexes);
}

// The most recently bound partially cached image goes to the head of the
// manager's list; streaming purges from its tail.
static void MoveToCacheHead(axImage *image) {
	axImage &sentinel = imageManager->cacheLRU;
	// Null links mean the image is not on the list yet; otherwise its neighbours are joined before
	// it moves.
	if (image->lruPrev && image->lruNext) {
		image->lruPrev->lruNext = image->lruNext;
		image->lruNext->lruPrev = image->lruPrev;
	}
	// The old head must be read from the sentinel before the last line replaces it. The list is
	// circular, so on an empty one the sentinel is its own neighbour and the same four steps hold.
	image->lruNext = sentinel.lruNext;
	image->lruPrev = &sentinel;
	sentinel.lruNext->lruPrev = image;
	sentinel.lruNext = image;
}

void axImage::Bind(bool *loaded) {
	if (partialImage) {
		MoveToCacheHead(this);
	}
	if (textureId == -1 && partialImage) {
		// The partial image stands in while the full file streams.
		partialImage->Bind();
		// Binds during a running read must not start another one.
		if (!backgroundReadActive) {
			StartBackgroundImageLoad();
		}
		return;
	}
	if (textureId == -1) {
		// Without the render thread this loads on the spot and the code below goes on to bind the
		// result.
		LoadImageData(true, true, false);
		if (glimpRenderThreadEnabled) {
			// Only queued: black stands in until the render thread has run it.
			if (this != imageManager->blackImage) {
				imageManager->blackImage->Bind();
			}
			if (loaded) {
				*loaded = false;
			}
			return;
		}
	}
	lastFrameUsed = backEnd.frameCount;
	bindCount++;

	rbTextureUnit_t &unit = backEnd.glState.tmu[backEnd.glState.currentUnit];
	// Target enables are tracked for units below maxTextureUnits; higher units are bound without
	// enabling anything.
	if (unit.textureType != type && backEnd.glState.currentUnit < glConfig.maxTextureUnits) {
		if (unit.textureType != TT_DISABLED) {
			textureUpload->EnableTarget(TargetOfType(unit.textureType), false);
		}
		if (type != TT_DISABLED) {
			textureUpload->EnableTarget(TargetOfType(type), true);
		}
		unit.textureType = type;
	}
	// A unit holds a separate binding for each target, so each has its own remembered name.
	int *cached = &unit.current2DMap;
	if (type == TT_3D) {
		cached = &unit.current3DMap;
	} else if (type == TT_CUBIC) {
		cached = &unit.currentCubeMap;
	}
	if (*cached != textureId) {
		*cached = textureId;
		textureUpload->BindTexture(TargetOfType(type), textureId);
	}
	if (axLib::cvarSystem && axLib::cvarSystem->GetCVarBool("com_purgeAll")) {
		textureUpload->PrioritizeTexture(textureId, 1.0f);
	}
}

void axImage::BindFragment() {
	if (partialImage) {
		MoveToCacheHead(this);
	}
	if (textureId == -1 && partialImage) {
		partialImage->BindFragment();
		if (!backgroundReadActive) {
			StartBackgroundImageLoad();
		}
		return;
	}
	if (textureId == -1) {
		LoadImageData(true, true, false);
		if (glimpRenderThreadEnabled) {
			if (this != imageManager->blackImage) {
				imageManager->blackImage->BindFragment();
			}
			return;
		}
	}
	lastFrameUsed = backEnd.frameCount;
	bindCount++;
	textureUpload->BindTexture(TargetOfType(type), textureId);
}

// With the render thread on and queueIfThreaded set, the deletion is left to the queue and
// textureId stays valid for now. Otherwise the texture goes at once, and the -1 makes the next
// Bind load it again.
void axImage::PurgeTexture(bool queueIfThreaded) {
	if (glimpRenderThreadEnabled && queueIfThreaded) {
		// On the queue once at most.
		if (!purgeQueued) {
			imageManager->QueueImagePurge(this);
		}
		return;
	}
	if (textureId != -1) {
		textureUpload->DeleteTexture(textureId);
		textureId = -1;
	}
	RB_ResetTextureBindings();
}

// A partial image stands in while a large compressed file streams.
bool axImage::WantsPartialImage() {
	if (!glConfig.hasTextureCompression || !image_useCache.GetBool() || !allowDownSize ||
		image_cacheMinK.GetInteger() <= 0 || axLib::fileSystem->IsCopyingFiles()) {
		return false;
	}
	axStr fileName;
	// The time doubles as the existence test, and a file that is found also updates the image's
	// timestamp, whatever the answer turns out to be.
	const int32_t fileTime = R_PrecompressedFileTime(imgName.Text(), fileName);
	if (fileTime == -1) {
		return false;
	}
	timestamp = fileTime;
	// Opened only to learn its length.
	axFile *file = axLib::fileSystem->OpenFileRead(fileName.Text());
	if (!file) {
		return false;
	}
	const int length = file->Length();
	axLib::fileSystem->CloseFile(file);
	// The setting is in kilobytes: 64 means files above 65536 bytes are streamed.
	return length > image_cacheMinK.GetInteger() * 1024;
}

// Tries its sources in a fixed order: the queue, a video frame, the generator, then files. With
// the render thread on, a call gets past the queue only if both queueOnly and fromBackEnd are
// false, so code carrying out a queued load must pass them that way.
void axImage::LoadImageData(bool checkForPrecompressed, bool fromBackEnd, bool queueOnly) {
	if (glimpRenderThreadEnabled && (queueOnly || fromBackEnd)) {
		imageManager->QueueImageLoad(this, checkForPrecompressed, fromBackEnd);
		return;
	}
	// On the render thread a video image shows the frame of its time.
	if (glimpRenderThreadEnabled && cinematic) {
		const cinFrame_t frame = cinematic->ImageForTime(cinematicTime);
		// The texture name is made for the first frame and kept, so later frames replace the
		// contents of the same texture.
		if (textureId == -1) {
			textureId = textureUpload->GenTexture();
		}
		if (frame.pixels) {
			UploadScratch(frame.pixels, frame.width, frame.height);
		}
		return;
	}
	if (imageGenerator) {
		imageGenerator(this);
		return;
	}
	// A file refused with an error leaves the default image, as a missing
	// one does, and the error goes on to its handler: otherwise every later
	// bind would read the file and raise the error again.
	try {
		LoadImageFiles(checkForPrecompressed);
	} catch (const axException &) {
		MakeDefault();
		throw;
	}
}

// Partial images come from precompressed files alone, cube maps never do, and other images try the
// precompressed file before the image program. Whenever no pixels can be had the default image is
// made, so textureId does not stay -1 and later binds do not retry.
void axImage::LoadImageFiles(bool checkForPrecompressed) {
	if (isPartialImage) {
		if (!TryPrecompressedImage(false)) {
			MakeDefault();
		}
		return;
	}
	if (cubeFiles != CF_2D) {
		uint8_t *pics[6];
		int size = 0;
		if (!R_LoadCubeFaces(imgName.Text(), cubeFiles, pics, &size, &timestamp)) {
			axLib::common->Warning("Couldn't load cube image: %s", imgName.Text());
			MakeDefault();
			return;
		}
		const uint8_t *faces[6] = {pics[0], pics[1], pics[2], pics[3], pics[4], pics[5]};
		R_CreateCubeImage(faces, size, filter, allowDownSize, depth);
		precompressedFile = false;
		for (uint8_t *pic : pics) {
			R_StaticFree(pic);
		}
		return;
	}
	if (checkForPrecompressed && image_usePrecompressedTextures.GetBool() && TryPrecompressedImage(true)) {
		return;
	}
	uint8_t *pic = nullptr;
	int width = 0;
	int height = 0;
	// Starts from the image's own depth, which stands unless a normal-map operation in the program
	// changes it to TD_BUMP.
	int programDepth = depth;
	R_LoadProgramImage(imgName.Text(), &pic, &width, &height, &timestamp, &programDepth);
	if (!pic) {
		axLib::common->Warning("Couldn't load image: %s", imgName.Text());
		MakeDefault();
		return;
	}
	depth = static_cast<textureDepth_t>(programDepth);
	// The hash covers the program's result at full size, before any downsizing or channel moves.
	imageHash = static_cast<int>(MD4_BlockChecksum(pic, width * height * 4));
	// An Error in the creation must not leave the pixels behind.
	struct picHolder_t {
		uint8_t *pic;
		~picHolder_t() { R_StaticFree(pic); }
	} holder = {pic};
	R_CreateImage(pic, width, height, filter, allowDownSize, repeat, depth);
	precompressedFile = false;
	R_WritePrecompressedImage();
}

// An estimate in bytes: each mip level has a quarter of the texels of the one above, so the chain
// adds about a third. A 256 × 256 texture at 32 bits is 262144 bytes, 349525 with its mips. The
// sum runs in 64 bits and is narrowed at the end.
int axImage::StorageSize() const {
	if (textureId == -1) {
		return 0;
	}
	int64_t texels = static_cast<int64_t>(uploadWidth) * uploadHeight;
	if (type == TT_3D) {
		texels *= uploadDepth;
	} else if (type == TT_CUBIC) {
		texels *= 6;
	}
	// With the mip chain.
	return static_cast<int>(texels * R_BitsForInternalFormat(internalFormat) / 8 * 4 / 3);
}

namespace {

// Pairs an enum value with its fixed-width column text; a value missing from a table is printed as
// bad, not fatal.
struct listName_t {
	int value;
	const char *text;
};

// The column text of a value, or "<BAD what:value>".
template <size_t N> void PrintListName(int value, const listName_t (&names)[N], const char *what) {
	for (const listName_t &name : names) {
		if (name.value == value) {
			axLib::common->Printf("%s", name.text);
			return;
		}
	}
	axLib::common->Printf("<BAD %s:%i>", what, value);
}

const listName_t typeNames[] = {{TT_2D, " "}, {TT_3D, "3"}, {TT_CUBIC, "C"}, {TT_RECT, "R"}};
const listName_t filterNames[] = {{TF_DEFAULT, "dflt "}, {TF_LINEAR, "linr "}, {TF_NEAREST, "nrst "}};
// Clamp to border has no column text.
const listName_t repeatNames[] = {
	{TR_REPEAT, "rept "}, {TR_CLAMP, "clmp "}, {TR_CLAMP_TO_ZERO, "zero "}, {TR_CLAMP_TO_ZERO_ALPHA, "azro "}};
// The texts are padded with spaces to keep the columns of the listing in line, so a new entry
// should be padded likewise.
const listName_t formatNames[] = {
	{FMT_COMPONENTS_1, "I     "}, {FMT_COMPONENTS_2, "LA    "}, {FMT_COMPONENTS_3, "RGB   "},
	{FMT_COMPONENTS_4, "RGBA  "}, {FMT_NONE, "      "}, {FMT_ALPHA8, "A     "},
	{FMT_LUMINANCE8, "L     "}, {FMT_LUMINANCE8_ALPHA8, "LA    "}, {FMT_INTENSITY8, "I     "}, {FMT_RGB8, "RGB8  "},
	{FMT_RGBA4, "RGBA4 "}, {FMT_RGB5_A1, "RGB5_A1  "}, {FMT_RGB5, "RGB5  "}, {FMT_RGBA8, "RGBA8 "},
	{FMT_COLOR_INDEX, "CI    "}, {FMT_COLOR_INDEX8, "CI8   "}, {FMT_DXT1, "DXT1  "},
	{FMT_DXT1_ALPHA, "DXT1A "}, {FMT_DXT3, "DXT3  "},
	{FMT_DXT5, "DXT5  "}, {FMT_COMPRESSED_RGB, "RGBC  "},
	{FMT_COMPRESSED_RGBA, "RGBAC "},
};

}

// Writes one line of the image list. The first column is P for a precompressed file, F for a
// generated image and blank for the rest, with P winning if both apply.
void axImage::Print() const {
	axLib::common->Printf("%s", precompressedFile ? "P" : imageGenerator ? "F" : " ");
	PrintListName(type, typeNames, "TYPE");
	axLib::common->Printf("%4i %4i ", uploadWidth, uploadHeight);
	PrintListName(filter, filterNames, "FILTER");
	PrintListName(internalFormat, formatNames, "FORMAT");
	PrintListName(repeat, repeatNames, "REPEAT");
	// Whole kilobytes, rounded down: 349525 bytes shows as 341k, and anything under 1024 bytes as
	// 0k.
	axLib::common->Printf("%4ik ", StorageSize() / 1024);
	axLib::common->Printf(" %s\n", imgName.Text());
}
