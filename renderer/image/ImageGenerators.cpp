// The built-in images: defaults, normal, specular and fog tables, falloffs
// and the shadow maps.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/core/Str.h"
#include "renderer/BackEndChoice.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageManager.h"
#include "renderer/RenderCVars.h"
#include "framework/services/RenderSystem.h"
#include "renderer/image/TextureUpload.h"

// The built-in images: pictures no file provides, computed when the image is
// loaded. Pixels are RGBA, row after row.

namespace {

// Computes the renderer's built-in pictures and registers each under a fixed name with the
// function that draws it. Most generators fill a local buffer and hand it to the image's create
// call, whose filter and wrap arguments matter as much as the pixels, since tables depend on
// clamping and exact steps on nearest filtering. The manager's Create functions tie names to
// generators and keep most of the images in members. Shadow maps differ: their generators create
// render targets, and do nothing while r_useShadowMapping is 0, so MakeShadowMaps loads them
// later.
typedef uint8_t rgba_t[4];

// Each value is cut to its low eight bits, so callers must bring it into 0 to 255 first.
void SetPixel(uint8_t *pixel, int r, int g, int b, int a) {
	pixel[0] = static_cast<uint8_t>(r);
	pixel[1] = static_cast<uint8_t>(g);
	pixel[2] = static_cast<uint8_t>(b);
	pixel[3] = static_cast<uint8_t>(a);
}

void R_DefaultImage(axImage *image) {
	image->MakeDefault();
}

void R_WhiteImage(axImage *image) {
	uint8_t data[16 * 16 * 4];
	memset(data, 255, sizeof(data));
	image->R_CreateImage(data, 16, 16, TF_DEFAULT, false, TR_REPEAT, TD_DEFAULT);
}

void R_BlackImage(axImage *image) {
	uint8_t data[16 * 16 * 4];
	memset(data, 0, sizeof(data));
	image->R_CreateImage(data, 16, 16, TF_DEFAULT, false, TR_REPEAT, TD_DEFAULT);
}

void R_BorderClampImage(axImage *image) {
	constexpr int SIZE = 32;
	uint8_t data[SIZE][SIZE][4];
	for (int y = 0; y < SIZE; y++) {
		for (int x = 0; x < SIZE; x++) {
			// The outermost texels are zero in all four channels, matching the border colour set
			// below, so linear filtering fades to nothing at the edge.
			const int v = x == 0 || y == 0 || x == SIZE - 1 || y == SIZE - 1 ? 0 : 255;
			SetPixel(data[y][x], v, v, v, v);
		}
	}
	image->R_CreateImage(&data[0][0][0], SIZE, SIZE, TF_LINEAR, false, TR_CLAMP_TO_BORDER, TD_DEFAULT);
	// Without an initialised GL there is no texture to set the border colour on.
	if (!glConfig.isInitialized) {
		return;
	}
	// The creation left the image bound.
	const float color[4] = {0, 0, 0, 0};
	textureUpload->TexParameterfv(TGT_2D, TP_BORDER_COLOR, color);
}

// Until a back end is chosen the programmable paths' layout is assumed:
// the normal's x in alpha.
bool NormalXInRed() {
	return backEndSelected || image_useNormalCompression.GetInteger() == 1;
}

void R_FlatNormalImage(axImage *image) {
	uint8_t data[2][2][4];
	const bool xInRed = NormalXInRed();
	for (int i = 0; i < 4; i++) {
		// The flat normal (0, 0, 1) is stored as 128, 128, 255. Its x goes to red or alpha, as
		// NormalXInRed says, and the channel left over gets 255.
		SetPixel(data[i / 2][i % 2], xInRed ? 128 : 255, 128, 255, xInRed ? 255 : 128);
	}
	image->R_CreateImage(&data[0][0][0], 2, 2, TF_DEFAULT, true, TR_REPEAT, TD_HIGH_QUALITY);
}

void R_AmbientNormalImage(axImage *image) {
	uint8_t data[2][2][4];
	const int x = static_cast<int>(255 * ambientLightVector[0]);
	const int y = static_cast<int>(255 * ambientLightVector[1]);
	const int z = static_cast<int>(255 * ambientLightVector[2]);
	const bool xInRed = image_useNormalCompression.GetInteger() == 1;
	for (int i = 0; i < 4; i++) {
		SetPixel(data[i / 2][i % 2], xInRed ? x : 255, y, z, xInRed ? 255 : x);
	}
	// All six faces share one picture, so a lookup in any direction returns the same ambient
	// vector.
	const uint8_t *faces[6];
	for (const uint8_t *&face : faces) {
		face = &data[0][0][0];
	}
	image->R_CreateCubeImage(faces, 2, TF_DEFAULT, true, TD_HIGH_QUALITY);
}

void R_SpecularTableImage(axImage *image) {
	uint8_t data[256][4];
	for (int x = 0; x < 256; x++) {
		float f = x * (1.0f / 255);
		// Only the top quarter of the input gives a highlight: entries up to 191 are cut to 0,
		// then the curve rises as a square, with 63 at entry 223.
		f = (f - 0.75f) * 4;
		if (f < 0) {
			f = 0;
		}
		const int b = static_cast<int>(f * f * 255);
		SetPixel(data[x], b, b, b, b);
	}
	image->R_CreateImage(&data[0][0], 256, 1, TF_LINEAR, false, TR_CLAMP, TD_HIGH_QUALITY);
}

// Column x is the base x / 255 and row y the exponent, so a shader can look up a power with a
// variable exponent. Row 0 is white because any base to the power 0 is 1.
void R_Specular2DTableImage(axImage *image) {
	std::vector<uint8_t> data(256 * 256 * 4, 0);
	for (int x = 0; x < 256; x++) {
		const float f = x * (1.0f / 255);
		SetPixel(&data[x * 4], 255, 255, 255, 255);
		for (int y = 1; y < 256; y++) {
			const int b = static_cast<int>(pow(static_cast<double>(f), y) * 255);
			// Higher powers of a base below 1 only get smaller, and the buffer started as zeros,
			// so the rest of the column is already right. Column 128 holds 1 at row 8 and stops at
			// row 9.
			if (b == 0) {
				break;
			}
			SetPixel(&data[(y * 256 + x) * 4], b, b, b, b);
		}
	}
	image->R_CreateImage(data.data(), 256, 256, TF_LINEAR, false, TR_CLAMP, TD_HIGH_QUALITY);
}

// The same value goes to all four channels, which lets this one generator serve both _ramp and
// _alphaRamp. Nearest filtering returns the entries unblended.
void R_RampImage(axImage *image) {
	uint8_t data[256][4];
	for (int x = 0; x < 256; x++) {
		SetPixel(data[x], x, x, x, x);
	}
	image->R_CreateImage(&data[0][0], 256, 1, TF_NEAREST, false, TR_CLAMP, TD_HIGH_QUALITY);
}

// Two texels that differ only in alpha, 0 and 255. Nearest filtering keeps the step between them
// hard; a linear filter would turn it into a slope.
void R_AlphaNotchImage(axImage *image) {
	uint8_t data[2][4];
	SetPixel(data[0], 255, 255, 255, 0);
	SetPixel(data[1], 255, 255, 255, 255);
	image->R_CreateImage(&data[0][0], 2, 1, TF_NEAREST, false, TR_CLAMP, TD_HIGH_QUALITY);
}

void R_FogImage(axImage *image) {
	constexpr int SIZE = 128;
	float step[256];
	step[0] = 1;
	for (int i = 1; i < 256; i++) {
		// The share of light left after i steps, losing 1.8 percent at each; alpha below is what
		// has been lost.
		step[i] = step[i - 1] * 0.982f;
	}
	std::vector<uint8_t> data(SIZE * SIZE * 4);
	for (int y = 0; y < SIZE; y++) {
		for (int x = 0; x < SIZE; x++) {
			const float dx = static_cast<float>(x - SIZE / 2);
			const float dy = static_cast<float>(y - SIZE / 2);
			// Scaled so that a distance of 63 texels from the centre, texel (64, 64), reaches the
			// table's last step.
			const float d = sqrtf(dx * dx + dy * dy) * (255.0f / 63);
			const int b = static_cast<int>(d);
			int alpha = static_cast<int>((1 - step[b & 255]) * 255);
			// The table never quite reaches full fog: 63 texels out it gives an alpha of 252.
			// Clamped lookups beyond the picture repeat the border, so the border is made fully
			// opaque.
			if (x == 0 || y == 0 || x == SIZE - 1 || y == SIZE - 1) {
				alpha = 255;
			}
			SetPixel(&data[(y * SIZE + x) * 4], 255, 255, 255, alpha);
		}
	}
	image->R_CreateImage(data.data(), SIZE, SIZE, TF_LINEAR, false, TR_CLAMP, TD_HIGH_QUALITY);
}

// How much fog lies between a view at height viewHeight and a point at
// targetHeight, with the fog's top at 0.
float FogFraction(float viewHeight, float targetHeight) {
	constexpr float RAMP_RANGE = 8;
	constexpr float DEEP_RANGE = -30;
	if (targetHeight > 0 && viewHeight > 0) {
		return 0.0f;
	}
	if (targetHeight < -RAMP_RANGE && viewHeight < -RAMP_RANGE) {
		return 1.0f;
	}
	// The part of the path above the fog's top, which adds no fog. At most one end can be above 0
	// here, as the case of both has returned already.
	float above = 0;
	if (targetHeight > 0) {
		above = targetHeight;
	} else if (viewHeight > 0) {
		above = viewHeight;
	}
	float rampTop = viewHeight > targetHeight ? viewHeight : targetHeight;
	float rampBottom = viewHeight > targetHeight ? targetHeight : viewHeight;
	if (rampTop > 0) {
		rampTop = 0;
	}
	if (rampBottom < -RAMP_RANGE) {
		rampBottom = -RAMP_RANGE;
	}
	const float total = fabsf(targetHeight - viewHeight);
	// Equal heights would divide by zero below. The fog density at that height is returned
	// instead, growing from 0 at the top to 1 at depth 8.
	if (total == 0) {
		return -viewHeight / RAMP_RANGE;
	}
	// The clear share of the path inside the ramp: its length times one minus the mean density.
	// From 8 down to -8, above is 8, ramp is 8 * 0.5 = 4, and frac is (16 - 8 - 4) / 16 = 0.25.
	const float ramp = (1.0f + (rampTop + rampBottom) / RAMP_RANGE * 0.5f) * (rampTop - rampBottom);
	const float frac = (total - above - ramp) / total;
	const float deepest = viewHeight < targetHeight ? viewHeight : targetHeight;
	if (deepest <= -29.999998f) {
		return 1.0f;
	}
	// The lower end pulls the result towards full fog, reached at depth 30. In the example
	// deepFrac is 8 / 30, so 0.25 becomes about 0.45.
	const float deepFrac = deepest / DEEP_RANGE;
	return frac * (1.0f - deepFrac) + deepFrac;
}

void R_FogEnterImage(axImage *image) {
	constexpr int SIZE = 64;
	std::vector<uint8_t> data(SIZE * SIZE * 4);
	for (int y = 0; y < SIZE; y++) {
		for (int x = 0; x < SIZE; x++) {
			// Columns are the view's height and rows the target's, both from -32 to 31 with the
			// fog's top at texel 32.
			const float d = FogFraction(static_cast<float>(x - SIZE / 2), static_cast<float>(y - SIZE / 2));
			SetPixel(&data[(y * SIZE + x) * 4], 255, 255, 255, static_cast<int>(d * 255) & 255);
		}
	}
	image->R_CreateImage(data.data(), SIZE, SIZE, TF_LINEAR, false, TR_CLAMP, TD_HIGH_QUALITY);
}

void R_NormalCubeMapImage(axImage *image) {
	constexpr int SIZE = 32;
	std::vector<uint8_t> data(6 * SIZE * SIZE * 4);
	for (int face = 0; face < 6; face++) {
		for (int y = 0; y < SIZE; y++) {
			for (int x = 0; x < SIZE; x++) {
				// Texel centres mapped to the range -1 to 1 across the face: column 0 of 32 gives
				// -0.96875. The switch turns them into a direction, with faces in the order +x,
				// -x, +y, -y, +z, -z.
				const float sc = 2 * ((x + 0.5f) / SIZE) - 1;
				const float tc = 2 * ((y + 0.5f) / SIZE) - 1;
				float v[3];
				switch (face) {
				case 0:
					v[0] = 1, v[1] = -tc, v[2] = -sc;
					break;
				case 1:
					v[0] = -1, v[1] = -tc, v[2] = sc;
					break;
				case 2:
					v[0] = sc, v[1] = 1, v[2] = tc;
					break;
				case 3:
					v[0] = sc, v[1] = -1, v[2] = -tc;
					break;
				case 4:
					v[0] = sc, v[1] = -tc, v[2] = 1;
					break;
				default:
					v[0] = -sc, v[1] = -tc, v[2] = -1;
					break;
				}
				// Scaled to unit length, then each component is packed around 128: -1 becomes 1, 0
				// becomes 128 and 1 becomes 255.
				const float scale = 1.0f / sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
				SetPixel(&data[((face * SIZE + y) * SIZE + x) * 4], static_cast<int>(128 + 127 * v[0] * scale),
					static_cast<int>(128 + 127 * v[1] * scale), static_cast<int>(128 + 127 * v[2] * scale), 255);
			}
		}
	}
	const uint8_t *faces[6];
	for (int i = 0; i < 6; i++) {
		faces[i] = &data[i * SIZE * SIZE * 4];
	}
	image->R_CreateCubeImage(faces, SIZE, TF_LINEAR, false, TD_HIGH_QUALITY);
}

void R_NoFalloffImage(axImage *image) {
	uint8_t data[16][64][4];
	memset(data, 0, sizeof(data));
	// A one-texel frame stays zero on all sides, so the constant light still ends at the picture's
	// edge.
	for (int y = 1; y < 15; y++) {
		for (int x = 1; x < 63; x++) {
			SetPixel(data[y][x], 255, 255, 255, 255);
		}
	}
	image->R_CreateImage(&data[0][0][0], 64, 16, TF_DEFAULT, false, TR_CLAMP_TO_ZERO, TD_HIGH_QUALITY);
}

void R_QuadraticImage(axImage *image) {
	uint8_t data[4][32][4];
	for (int x = 0; x < 32; x++) {
		float d = x - 15.5f;
		// Measured from the middle pair of columns, so 15 and 16 both have distance 0 and the
		// value 255. Column 8 has distance 7 and gives 80, and columns 0 and 31 reach 0.
		d = fabsf(d) - 0.5f;
		d = 1.0f - d / 16.0f;
		const int b = static_cast<int>(d * d * 255) & 255;
		for (int y = 0; y < 4; y++) {
			SetPixel(data[y][x], b, b, b, 255);
		}
	}
	image->R_CreateImage(&data[0][0][0], 32, 4, TF_DEFAULT, false, TR_CLAMP, TD_HIGH_QUALITY);
}

// A placeholder the renderer fills at run time.
void R_RGBA8Image(axImage *image) {
	uint8_t data[16 * 16 * 4];
	memset(data, 0, sizeof(data));
	SetPixel(data, 16, 32, 48, 96);
	image->R_CreateImage(data, 16, 16, TF_DEFAULT, false, TR_REPEAT, TD_HIGH_QUALITY);
}

// Sizes by level. The generators and the names in CreateShadowMapImages both read this table,
// which keeps the two in step.
const int shadowMapSizes[5] = {2048, 1024, 512, 512, 256};

// One generator per shadow map, so each keeps its own size. The targets are
// large (over 200 MB together) and shadow mapping is off by default, so they
// get storage only while it is on; switching it on makes them
// (axImageManager::MakeShadowMaps).
template <int INDEX> void R_ShadowMapImage(axImage *image) {
	if (r_useShadowMapping.GetInteger() == 0) {
		// Leaves the image without a texture, the state MakeShadowMaps looks for through
		// textureId.
		return;
	}
	const int size = shadowMapSizes[INDEX % 5];
	// INDEX / 5 picks the kind (colour target, depth cube or depth image) and INDEX % 5 the size.
	switch (INDEX / 5) {
	case 0:
		image->R_CreateRenderTargetImage(size, size, TF_LINEAR, true, TR_CLAMP_TO_ZERO_ALPHA);
		break;
	case 1:
		image->GenerateShadowMapDepthCubeImage(size, TF_LINEAR, true);
		break;
	default:
		image->R_CreateDepthImage(size, size, TF_LINEAR, true, TR_CLAMP_TO_ZERO_ALPHA);
		break;
	}
}

// Expands the index list into an array of function pointers, so a run-time index can pick a
// generator whose INDEX is fixed at compile time.
template <int... INDEXES> struct shadowMapGenerators_t {
	static constexpr imageGenerator_t table[] = {R_ShadowMapImage<INDEXES>...};
};
template <int... INDEXES> constexpr imageGenerator_t shadowMapGenerators_t<INDEXES...>::table[];
// The indexes must stay in order and cover every image CreateShadowMapImages makes, because entry
// i has to be the generator for name i.
typedef shadowMapGenerators_t<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14> shadowMaps_t;

}

void axImageManager::CreateBuiltinImages() {
	defaultImage = ImageFromGenerator("_default", R_DefaultImage);
	whiteImage = ImageFromGenerator("_white", R_WhiteImage);
	blackImage = ImageFromGenerator("_black", R_BlackImage);
	borderClampImage = ImageFromGenerator("_borderClamp", R_BorderClampImage);
	flatImage = ImageFromGenerator("_flat", R_FlatNormalImage);
	ambientImage = ImageFromGenerator("_ambient", R_AmbientNormalImage);
	specularTableImage = ImageFromGenerator("_specularTable", R_SpecularTableImage);
	specular2DTableImage = ImageFromGenerator("_specular2DTable", R_Specular2DTableImage);
	rampImage = ImageFromGenerator("_ramp", R_RampImage);
	alphaRampImage = ImageFromGenerator("_alphaRamp", R_RampImage);
	alphaNotchImage = ImageFromGenerator("_alphaNotch", R_AlphaNotchImage);
	fogImage = ImageFromGenerator("_fog", R_FogImage);
	fogEnterImage = ImageFromGenerator("_fogEnter", R_FogEnterImage);
	normalCubeMapImage = ImageFromGenerator("_normalCubeMap", R_NormalCubeMapImage);
	noFalloffImage = ImageFromGenerator("_noFalloff", R_NoFalloffImage);
	// No member keeps this one; it is registered under its name alone.
	ImageFromGenerator("_quadratic", R_QuadraticImage);
	cinematicImage = ImageFromGenerator("_cinematic", R_RGBA8Image);
	scratchImage = ImageFromGenerator("_scratch", R_RGBA8Image);
	scratchImage2 = ImageFromGenerator("_scratch2", R_RGBA8Image);
	accumImage = ImageFromGenerator("_accum", R_RGBA8Image);
	// Shares the normal cube map's generator, so it starts out as a cube texture and not a flat
	// one.
	scratchCubeMapImage = ImageFromGenerator("_scratchCubeMap", R_NormalCubeMapImage);
	currentRenderImage = ImageFromGenerator("_currentRender", R_RGBA8Image);
}

void axImageManager::CreateShadowMapImages() {
	static const char *const formats[3] = {"_shadowMap%i_%i", "_shadowMapCube%i_%i", "_shadowMapDepth%i_%i"};
	for (int i = 0; i < MAX_SHADOW_MAP_IMAGES; i++) {
		char name[MAX_IMAGE_NAME];
		// Image 7, for example, is of kind 1 and level 2: "_shadowMapCube2_512".
		axStr::snPrintf(name, sizeof(name), formats[i / 5], i % 5, shadowMapSizes[i % 5]);
		shadowMapImages[i] = ImageFromGenerator(name, shadowMaps_t::table[i]);
	}
}

// Call it once r_useShadowMapping is on, since the generators do nothing before that. Images that
// already have a texture are passed over, so repeated calls do not make them again.
void axImageManager::MakeShadowMaps() {
	for (axImage *image : shadowMapImages) {
		if (image && image->textureId == -1) {
			image->LoadImageData(false, false, true);
		}
	}
}
