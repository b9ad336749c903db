// The "renderbumpFlat" command: a high-polygon model drawn flat along its
// y axis into the game window, read back and averaged over sixteen
// sub-pixel shifts into a normal map and a colour map.
#include <cstdlib>
#include <vector>

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/core/SafePath.h"
#include "lib/core/Str.h"
#include "platform/GLimp.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/image/ImageProcess.h"
#include "framework/services/ModelManager.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tools/renderbump/RenderBump.h"

namespace {

// Bakes a normal map and a colour map from one model seen flat along y. The command checks its
// arguments, the window and the model, then draws sixteen shifted samples. Each sample draws
// normals and then vertex colours, and reads both through the same image buffer into separate
// integer sums. WriteFlatMap divides those sums by FLAT_SAMPLES at the end, so the sample loop and
// the division must use the same count. An axFlatRun on the stack owns the model throughout.
constexpr int FLAT_SAMPLES = 16;

// The model, released on every way out with refresh-on-print.
class axFlatRun {
public:
	axFlatRun() { axLib::common->SetRefreshOnPrint(true); }
	~axFlatRun() {
		if (model) {
			renderModelManager->FreeModel(model);
		}
		axLib::common->SetRefreshOnPrint(false);
	}
	// A copy would free the same model twice.
	axFlatRun(const axFlatRun &) = delete;
	axFlatRun &operator=(const axFlatRun &) = delete;

	axRenderModel *model = nullptr;
};

// The frame of one pass, read back before the swap shows it.
void ReadPass(int width, int height, uint8_t *buffer) {
	const int rect[4] = {0, 0, width, height};
	// The read comes first because the back buffer's contents are undefined after a swap.
	RB_ReadPixelsRGBA(rect, buffer);
	GLimp_SwapBuffers();
}

// The image is only scratch space here: its old contents are overwritten by the averages. Sixteen
// samples of 255 sum to 4080, and 4080 / 16 is 255 again, so the quotient fits a byte.
void WriteFlatMap(const char *name, std::vector<int> &sums, std::vector<uint8_t> &image, int width, int height) {
	for (size_t i = 0; i < image.size(); i++) {
		image[i] = static_cast<uint8_t>(sums[i] / FLAT_SAMPLES);
	}
	R_VerticalFlip(image.data(), width, height);
	R_WriteTGA(name, image.data(), width, height, false);
}

} // namespace

void RenderBumpFlat_f(const axCmdArgs &args) {
	axFlatRun run;
	int width = 256;
	int height = 256;
	int i = 1;
	// The last argument is the file name, so option parsing stops before it.
	for (; i < args.Argc() - 1; i++) {
		const char *option = args.Argv(i);
		// The dash may be an argument of its own. With "- size 512 256 a.ase", i moves from 1 to
		// 2, the numbers are read at 3 and 4, and the loop ends with i at 5, the file name.
		if (axStr::Compare(option, "-") == 0) {
			option = args.Argv(++i);
		}
		if (axStr::CompareNoCase(option, "size") == 0) {
			width = std::atoi(args.Argv(i + 1));
			height = std::atoi(args.Argv(i + 2));
			i += 2;
		} else {
			axLib::common->Printf("WARNING: Unknown option \"%s\"\n", option);
		}
	}
	// An option that swallowed the file name leaves i past the last argument and ends here, as
	// does a size that atoi reads as 0.
	if (i != args.Argc() - 1 || width < 1 || height < 1) {
		axLib::common->Error("usage: renderBumpFlat [-size width height] asefile");
	}
	const char *name = args.Argv(i);
	axLib::common->Printf("Final image size: %i, %i\n", width, height);
	if (glimpRenderThreadEnabled) {
		axLib::common->Error("renderBumpFlat: the render thread holds the GL context (r_multithread 1)");
	}
	// Pixels outside the window are not drawn, and their read-back is undefined.
	const int windowWidth = glConfig.isInitialized ? glConfig.windowWidth : 0;
	const int windowHeight = glConfig.isInitialized ? glConfig.windowHeight : 0;
	// Without an initialised renderer both limits are 0, so every size is refused.
	if (width > windowWidth || height > windowHeight) {
		axLib::common->Error("renderBumpFlat: %i x %i does not fit the window (%i x %i)", width, height, windowWidth,
			windowHeight);
	}

	// Stored in run at once, so that the errors below still release it.
	run.model = renderModelManager->AllocModel();
	if (IsSafeRelativePath(name)) {
		run.model->InitFromFileFast(name);
	}
	if (!IsSafeRelativePath(name) || run.model->IsDefaultModel() || run.model->NumSurfaces() == 0) {
		axLib::common->Error("failed to load %s", name);
	}
	// The bounds below come from surface 0 alone, so several surfaces are merged first.
	if (run.model->NumSurfaces() != 1) {
		run.model = CombineModelSurfaces(run.model);
	}
	srfTriangles_t *mesh = run.model->Surface(0)->geometry;
	R_BoundTriSurf(mesh);
	const axBounds &bounds = mesh->bounds;
	// The negated comparisons also refuse NaN. Only x and z need an extent, since they span the
	// image; a model flat in y passes.
	if (!(bounds[1].x > bounds[0].x) || !(bounds[1].z > bounds[0].z)) {
		axLib::common->Error("renderBumpFlat: bad bounds: (%f %f %f) to (%f %f %f)", bounds[0].x, bounds[0].y,
			bounds[0].z, bounds[1].x, bounds[1].y, bounds[1].z);
	}

	RB_FlatBakeState(bounds, width, height);

	const size_t bytes = static_cast<size_t>(width) * height * 4;
	std::vector<uint8_t> image(bytes);
	std::vector<int> normalSums(bytes, 0);
	std::vector<int> colorSums(bytes, 0);
	for (int sample = 0; sample < FLAT_SAMPLES; sample++) {
		// The samples form a 4 x 4 grid of quarter pixels. If a pixel covers 1 unit, sample 6
		// shifts x by 0.5 (6 % 4 = 2) and z by 0.25 (6 / 4 = 1).
		const float offsetX = (sample % 4) * (bounds[1].x - bounds[0].x) / width / 4;
		const float offsetZ = (sample / 4) * (bounds[1].z - bounds[0].z) / height / 4;

		RB_FlatBakePass(run.model, offsetX, offsetZ, FLAT_NORMALS);
		ReadPass(width, height, image.data());
		for (size_t p = 0; p < bytes; p += 4) {
			// Each sample's normal is brought back to unit length, so that all samples weigh alike
			// in the average: (228, 128, 128) becomes (255, 128, 128).
			axVec3 n(image[p] - 128.0f, image[p + 1] - 128.0f, image[p + 2] - 128.0f);
			n *= 1.0f / 127.0f;
			n.Normalize();
			for (int c = 0; c < 3; c++) {
				image[p + c] = static_cast<uint8_t>(n[c] * 127.0f + 128.0f);
			}
		}
		// Filling has to come before the summing, or the empty grey would pull the averages at the
		// model's outline towards 128.
		for (int pass = 0; pass < 8; pass++) {
			DilateNormalMap(image.data(), width, height);
		}
		for (size_t p = 0; p < bytes; p++) {
			normalSums[p] += image[p];
		}

		RB_FlatBakePass(run.model, offsetX, offsetZ, FLAT_VERTEX_COLORS);
		ReadPass(width, height, image.data());
		for (size_t p = 0; p < bytes; p++) {
			colorSums[p] += image[p];
		}
	}

	axStr base = name;
	base.StripFileExtension();
	const axStr colorName = base + "_color.tga";
	WriteFlatMap(colorName.Text(), colorSums, image, width, height);
	const axStr localName = base + "_local.tga";
	axLib::common->Printf("writing %s (%i,%i)\n", localName.Text(), width, height);
	WriteFlatMap(localName.Text(), normalSums, image, width, height);
	axLib::common->Printf("Completed.\n");
}
