// The "envshot" and "makeAmbientMap" commands: cube faces captured from
// the view, and their convolution into an ambient map.
#include "renderer/backend/bake/EnvShot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/Common.h"
#include "framework/session/Session.h"
#include "lib/math/Random.h"
#include "lib/text/CmdArgs.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/image/ImageReaders.h"
#include "renderer/RenderMemory.h"
#include "renderer/backend/gl/ScreenShot.h"
#include "renderer/frontend/RenderSystemLocal.h"

// Captures the view as six cube faces and blurs such faces into ambient maps. R_EnvShot_f renders
// one picture for each entry of this table; R_MakeAmbientMap_f loads those files and has
// ConvolveFace average R_CubeLookup over random directions for each output texel. The table's axes
// serve as view axes, as texel directions and as the look-up's projection, so its order must match
// the face numbers chosen in R_CubeLookup.
const cubeFace_t cubeFaces[NUM_CUBE_FACES] = {
	{"_px.tga", axVec3(1, 0, 0), axVec3(0, 0, 1), axVec3(0, 1, 0)},
	{"_nx.tga", axVec3(-1, 0, 0), axVec3(0, 0, -1), axVec3(0, 1, 0)},
	{"_py.tga", axVec3(0, 1, 0), axVec3(-1, 0, 0), axVec3(0, 0, -1)},
	{"_ny.tga", axVec3(0, -1, 0), axVec3(-1, 0, 0), axVec3(0, 0, 1)},
	{"_pz.tga", axVec3(0, 0, 1), axVec3(-1, 0, 0), axVec3(0, 1, 0)},
	{"_nz.tga", axVec3(0, 0, -1), axVec3(1, 0, 0), axVec3(0, 1, 0)},
};

namespace {

// Faces larger than this would overflow the face buffers.
constexpr int MAX_CUBE_SIZE = 4096;
constexpr int AMBIENT_SAMPLES = 1000;

// Turns the slope along / forward, from 1 down to -1, into a texel from 0 to size - 1. With size
// 256 a slope of 0 gives 128, and a slope of -1 gives 256, which the clamp brings back to 255.
int CubeCoordinate(float along, float forward, int size) {
	const int c = static_cast<int>((1.0f - along / forward) * size * 0.5f);
	return c < 0 ? 0 : c >= size ? size - 1 : c;
}

// A random direction at most acos(threshold) away from the direction.
axVec3 SampleAround(axRandom &random, const axVec3 &direction, float threshold) {
	axVec3 v;
	// Draws again until the direction falls inside the cone, so the threshold must stay below 1.
	// At 0.25 about three in eight directions pass, at 0.95 about one in forty.
	do {
		// Points outside the unit ball are dropped; normalising them too would crowd the
		// directions toward the cube's corners.
		do {
			for (int k = 0; k < 3; k++) {
				v[k] = random.RandomInt() * 2 * (1.0f / 32767.0f) - 1.0f;
			}
		} while (v.Length() > 1.0f);
		v.Normalize();
	} while (v * direction <= threshold);
	return v;
}

// The average light of 1000 samples within the cone, one face of size x
// size texels.
void ConvolveFace(const cubeFace_t &face, int size, float threshold, const uint8_t *const faces[NUM_CUBE_FACES],
	int faceSize, axRandom &random, uint8_t *out) {
	for (int b = 0; b < size; b++) {
		for (int a = 0; a < size; a++) {
			// The first and last texels lie exactly on the face's edges: with size 32, a = 0 gives
			// a factor of 1 and a = 31 gives 1 - 62 / 31 = -1. Row 0 is the top, as in
			// R_CubeLookup.
			axVec3 direction = face.forward + (1.0f - a * 2.0f / (size - 1)) * face.left +
				(1.0f - b * 2.0f / (size - 1)) * face.up;
			direction.Normalize();
			float sum[3] = {0.0f, 0.0f, 0.0f};
			for (int s = 0; s < AMBIENT_SAMPLES; s++) {
				const uint8_t *texel = R_CubeLookup(SampleAround(random, direction, threshold), faces, faceSize);
				for (int c = 0; c < 3; c++) {
					sum[c] += texel[c];
				}
			}
			uint8_t *to = out + (static_cast<size_t>(b) * size + a) * 4;
			for (int c = 0; c < 3; c++) {
				// The sum is at most 1000 * 255, so the average fits a byte; its fraction is cut
				// off.
				to[c] = static_cast<uint8_t>(sum[c] * (1.0f / AMBIENT_SAMPLES));
			}
			to[3] = 255;
		}
	}
}

}

// The component with the largest magnitude picks the face, and a tie goes to the earlier test: (1,
// 1, 0) lands on face 0. The direction need not have unit length, but it must not be zero, because
// the coordinates are divided by that component.
const uint8_t *R_CubeLookup(const axVec3 &d, const uint8_t *const faces[NUM_CUBE_FACES], int size) {
	const float ax = std::fabs(d.x);
	const float ay = std::fabs(d.y);
	const float az = std::fabs(d.z);
	int face;
	if (d.x >= ay && d.x >= az) {
		face = 0;
	} else if (-d.x >= ay && -d.x >= az) {
		face = 1;
	} else if (d.y >= ax && d.y >= az) {
		face = 2;
	} else if (-d.y >= ax && -d.y >= az) {
		face = 3;
	} else if (d.z >= ax && d.z >= ay) {
		face = 4;
	} else {
		face = 5;
	}
	const cubeFace_t &f = cubeFaces[face];
	// This equals the largest magnitude, so both slopes below stay within -1 to 1.
	const float h = d * f.forward;
	const int column = CubeCoordinate(d * f.left, h, size);
	const int row = CubeCoordinate(d * f.up, h, size);
	return faces[face] + (static_cast<size_t>(row) * size + column) * 4;
}

void R_EnvShot_f(const axCmdArgs &args) {
	// The command's own name counts as an argument, so 2 to 4 means one to three given by the
	// user.
	if (args.Argc() < 2 || args.Argc() > 4) {
		common->Printf("USAGE: envshot <basename> [size] [blends]\n");
		return;
	}
	const int size = args.Argc() > 2 ? std::atoi(args.Argv(2)) : 256;
	const int blends = args.Argc() > 3 ? std::atoi(args.Argv(3)) : 1;
	if (!renderSystemLocal.primaryView) {
		common->Printf("No primary view.\n");
		return;
	}
	// A copy, so the changes below leave the primary view as it was.
	renderView_t view = renderSystemLocal.primaryView->renderView;
	// The whole virtual screen, which the capture's crop scales to size.
	view.x = 0;
	view.y = 0;
	view.width = SCREEN_WIDTH;
	view.height = SCREEN_HEIGHT;
	// Six views of 90 degrees meet at their edges and cover every direction once.
	view.fovX = view.fovY = 90.0f;
	char fileName[1024] = "";
	for (const cubeFace_t &face : cubeFaces) {
		view.viewAxis[0] = face.forward;
		view.viewAxis[1] = face.left;
		view.viewAxis[2] = face.up;
		std::snprintf(fileName, sizeof(fileName), "env/%s%s", args.Argv(1), face.suffix);
		if (!R_TakeScreenshot(size, size, fileName, blends, &view)) {
			return;
		}
	}
	// The name still holds the last face written, the one ending in "_nz.tga".
	common->Printf("Wrote %s, etc\n", fileName);
}

void R_MakeAmbientMap_f(const axCmdArgs &args) {
	if (args.Argc() != 2 && args.Argc() != 3) {
		common->Printf("USAGE: ambientshot <basename> [size]\n");
		return;
	}
	// Text that is no number gives 0, which the range check refuses.
	const int size = args.Argc() == 3 ? std::atoi(args.Argv(2)) : 32;
	// A texel's direction divides by size - 1.
	if (size < 2 || size > MAX_CUBE_SIZE) {
		common->Printf("makeAmbientMap: bad size %i\n", size);
		return;
	}
	const char *base = args.Argv(1);
	char fileName[1024];
	// Null marks a face that was not loaded, which the clean-up at the end depends on.
	uint8_t *faces[NUM_CUBE_FACES] = {};
	int faceSize = 0;
	bool loaded = true;
	for (int i = 0; i < NUM_CUBE_FACES && loaded; i++) {
		std::snprintf(fileName, sizeof(fileName), "env/%s%s", base, cubeFaces[i].suffix);
		common->Printf("loading %s\n", fileName);
		session->UpdateScreen(true);
		int width = 0;
		int height = 0;
		LoadTGA(fileName, &faces[i], &width, &height, nullptr);
		if (i == 0) {
			faceSize = width;
		}
		// The look-up reads every face as a square of the first one's size.
		loaded = faces[i] && width == faceSize && height == faceSize;
	}
	if (loaded) {
		std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
		axRandom random;
		// The thresholds are cosines of the cone's half angle: 0.25 is about 76 degrees, 0.95
		// about 18.
		const struct {
			const char *kind;
			float threshold;
		} maps[] = {{"amb", 0.25f}, {"spec", 0.95f}};
		for (const auto &map : maps) {
			for (const cubeFace_t &face : cubeFaces) {
				// One buffer serves all the faces, so each must be written to its file before the
				// next is computed.
				ConvolveFace(face, size, map.threshold, faces, faceSize, random, out.data());
				std::snprintf(fileName, sizeof(fileName), "env/%s_%s%s", base, map.kind, face.suffix);
				common->Printf("writing %s\n", fileName);
				session->UpdateScreen(true);
				R_WriteTGA(fileName, out.data(), size, size, false);
			}
		}
	} else {
		common->Printf("failed.\n");
	}
	// Reached after success and failure alike, so faces loaded before a failed one are freed too.
	for (uint8_t *face : faces) {
		if (face) {
			R_StaticFree(face);
		}
	}
}
