// The "renderbump" command: the renderBump text of each surface of a
// low-polygon model names a normal map and the high-polygon model it is
// baked from; surfaces naming one image bake into one record.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/core/SafePath.h"
#include "lib/core/Str.h"
#include "platform/Sys.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/image/ImageProcess.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderMemory.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tools/renderbump/RenderBump.h"

namespace {

// Bakes the normal maps of a low-polygon model in one run. The options of each surface are parsed
// into a record; a surface naming an image already seen joins the earlier record, otherwise the
// high-polygon model is loaded, hashed and given blank maps. Surfaces bake into these maps one
// after another, and only when all are done is each record dilated, reduced and written. The run
// object owns the records, and its destructor releases whatever is still held.
const char *const RENDERBUMP_USAGE = "usage: renderBump [-size width height] [-aa <1-2>] [globalMap] [colorMap] "
									 "[-trace <0.01 - 1.0>] normalMapImageFile highPolyAseFile";
// Largest render size (after the anti-alias level) and level.
constexpr int MAX_RENDER_SIZE = 4096;
constexpr int MAX_ANTI_ALIAS = 2;

// The options of a renderBump text into a fresh record, its size the
// render size; malformed options and names stop the command.
void InitRenderBump(renderBumpImage_t &rb, const axCmdArgs &args) {
	// Leaves the map, model and hash pointers null until LoadHighPoly fills them.
	std::memset(&rb, 0, sizeof(rb));
	rb.width = 512;
	rb.height = 512;
	rb.antiAlias = 1;
	rb.outline = 8;
	rb.traceFrac = 0.05f;
	const int argc = args.Argc();
	int i = 0;
	// The last two arguments are kept for the two names. With "size 512 512 out high" the option
	// uses up three arguments and i ends at 3, which is argc - 2.
	for (; i < argc - 2; i++) {
		const char *option = args.Argv(i);
		// A dash that arrives as an argument of its own is skipped, and the option name is taken
		// from the next one.
		if (axStr::Compare(option, "-") == 0) {
			option = args.Argv(++i);
		}
		if (axStr::CompareNoCase(option, "size") == 0) {
			rb.width = std::atoi(args.Argv(i + 1));
			rb.height = std::atoi(args.Argv(i + 2));
			i += 2;
		} else if (axStr::CompareNoCase(option, "trace") == 0) {
			rb.traceFrac = static_cast<float>(std::atof(args.Argv(++i)));
		} else if (axStr::CompareNoCase(option, "globalMap") == 0) {
			rb.saveGlobalMap = true;
		} else if (axStr::CompareNoCase(option, "colorMap") == 0) {
			rb.saveColorMap = true;
		} else if (axStr::CompareNoCase(option, "outline") == 0) {
			rb.outline = std::atoi(args.Argv(++i));
		} else if (axStr::CompareNoCase(option, "aa") == 0) {
			rb.antiAlias = std::atoi(args.Argv(++i));
		} else {
			axLib::common->Printf("WARNING: Unknown option \"%s\"\n", option);
			break;
		}
	}
	const char *output = args.Argv(i);
	const char *high = args.Argv(i + 1);
	// An option that ran into the names, or an unknown one, leaves i off argc - 2. The level is
	// checked before it is used as a shift count; level 2 allows sides up to 1024, which render at
	// 4096.
	if (i != argc - 2 || rb.antiAlias < 0 || rb.antiAlias > MAX_ANTI_ALIAS || rb.width < 1 || rb.height < 1 ||
		rb.width > (MAX_RENDER_SIZE >> rb.antiAlias) || rb.height > (MAX_RENDER_SIZE >> rb.antiAlias) ||
		std::strlen(output) >= sizeof(rb.outputName) || std::strlen(high) >= sizeof(rb.highName)) {
		axLib::common->Error("%s", RENDERBUMP_USAGE);
	}
	if (!IsSafeRelativePath(output) || !output[0]) {
		axLib::common->Error("Unable to open output file %s.", output);
	}
	// More passes than the larger side change nothing.
	const int side = rb.width > rb.height ? rb.width : rb.height;
	if (rb.outline > side) {
		rb.outline = side;
	}
	axStr::Copynz(rb.outputName, output, sizeof(rb.outputName));
	axStr::Copynz(rb.highName, high, sizeof(rb.highName));
	// The level counts doublings: 512 at level 1 renders at 1024 and is halved back to 512 before
	// writing.
	rb.width <<= rb.antiAlias;
	rb.height <<= rb.antiAlias;
}

uint8_t *FilledMap(int texels, uint8_t alpha) {
	uint8_t *map = static_cast<uint8_t *>(R_StaticAlloc(texels * 4));
	for (int t = 0; t < texels; t++) {
		// Grey 128 in R, G and B is what the dilation takes for an untouched texel, so the fill
		// value must stay in step with it.
		map[t * 4] = map[t * 4 + 1] = map[t * 4 + 2] = 128;
		map[t * 4 + 3] = alpha;
	}
	return map;
}

// The pointers are nulled because the run's destructor calls this again for records that have
// already been written.
void FreeMaps(renderBumpImage_t &rb) {
	for (uint8_t **map : {&rb.localPic, &rb.globalPic, &rb.colorPic}) {
		R_StaticFree(*map);
		*map = nullptr;
	}
	R_StaticFree(rb.edgeDistances);
	rb.edgeDistances = nullptr;
}

// Loads the high-polygon model of a new record, hashes it and sizes the maps.
void LoadHighPoly(renderBumpImage_t &rb) {
	axLib::common->Printf("loading %s...\n", rb.highName);
	rb.highModel = renderModelManager->AllocModel();
	if (IsSafeRelativePath(rb.highName)) {
		rb.highModel->InitFromFileFast(rb.highName);
	}
	if (!IsSafeRelativePath(rb.highName) || rb.highModel->IsDefaultModel() || rb.highModel->NumSurfaces() == 0) {
		axLib::common->Error("failed to load %s", rb.highName);
	}
	if (rb.highModel->NumSurfaces() != 1) {
		// The call frees the model it is given, so the record must take the returned one at once.
		rb.highModel = CombineModelSurfaces(rb.highModel);
	}
	rb.mesh = rb.highModel->Surface(0)->geometry;
	// The hash is built for a mesh whose face planes are already derived, so this comes first.
	R_DeriveFacePlanes(rb.mesh);
	CreateTriHash(rb);
	const axVec3 extent = rb.hash->bounds[1] - rb.hash->bounds[0];
	float largest = extent[0] > extent[1] ? extent[0] : extent[1];
	largest = largest > extent[2] ? largest : extent[2];
	// The trace distance scales with the model: the default 0.05 on a model whose longest side is
	// 200 units gives 10.
	rb.traceDist = rb.traceFrac * largest;
	// Written as a negated test so that a value that is not a number also becomes zero, along with
	// negative fractions.
	if (!(rb.traceDist > 0.0f)) {
		rb.traceDist = 0.0f;
	}
	axLib::common->Printf("trace fraction %4.2f = %6.2f model units\n", rb.traceFrac, rb.traceDist);
	const int texels = rb.width * rb.height;
	rb.localPic = FilledMap(texels, 0);
	rb.globalPic = FilledMap(texels, 0);
	rb.colorPic = FilledMap(texels, 0);
	rb.edgeDistances = static_cast<float *>(R_StaticAlloc(texels * static_cast<int>(sizeof(float))));
	// No triangle has reached any texel yet, which -1 records; zero would read as already filled.
	for (int t = 0; t < texels; t++) {
		rb.edgeDistances[t] = -1.0f;
	}
}

// Dilates, reduces and writes the maps of a finished record.
void WriteRenderBump(renderBumpImage_t &rb) {
	// The outline is given in texels of the final image, so it grows with the render size: 8 at
	// level 1 takes 16 passes, which shrink back to 8.
	const int passes = rb.outline << rb.antiAlias;
	for (int p = 0; p < passes; p++) {
		DilateNormalMap(rb.localPic, rb.width, rb.height);
		DilateNormalMap(rb.globalPic, rb.width, rb.height);
		DilateColorMap(rb.colorPic, rb.width, rb.height);
	}
	// Runs after the dilation, so that texels along the outline are reduced together with filled
	// neighbours rather than with the grey fill.
	for (int level = 0; level < rb.antiAlias; level++) {
		for (uint8_t **map : {&rb.localPic, &rb.globalPic, &rb.colorPic}) {
			uint8_t *reduced = R_MipMap(*map, rb.width, rb.height, false);
			R_StaticFree(*map);
			*map = reduced;
		}
		// Halved only once all three maps are reduced, since each of them is read at the old size.
		rb.width >>= 1;
		rb.height >>= 1;
	}
	axStr name = rb.outputName;
	name.SetFileExtension(".tga");
	axLib::common->Printf("writing %s (%i,%i)\n", name.Text(), rb.width, rb.height);
	R_WriteTGA(name.Text(), rb.localPic, rb.width, rb.height, false);
	axStr base = rb.outputName;
	base.StripFileExtension();
	if (rb.saveGlobalMap) {
		name = base + "_global.tga";
		axLib::common->Printf("writing %s (%i,%i)\n", name.Text(), rb.width, rb.height);
		R_WriteTGA(name.Text(), rb.globalPic, rb.width, rb.height, false);
	}
	if (rb.saveColorMap) {
		name = base + "_color.tga";
		axLib::common->Printf("writing %s (%i,%i)\n", name.Text(), rb.width, rb.height);
		R_WriteTGA(name.Text(), rb.colorPic, rb.width, rb.height, false);
	}
}

// The records of one command, released on every way out; refresh-on-print
// ends with the command.
class axRenderBumpRun {
public:
	axRenderBumpRun() { axLib::common->SetRefreshOnPrint(true); }
	// Records that finished normally have null models and maps by now; those cut short by an error
	// still hold theirs.
	~axRenderBumpRun() {
		for (renderBumpImage_t &rb : images) {
			ReleaseModel(rb);
			FreeMaps(rb);
		}
		axLib::common->SetRefreshOnPrint(false);
	}
	// A copy would hold the same pointers, and both destructors would free them.
	axRenderBumpRun(const axRenderBumpRun &) = delete;
	axRenderBumpRun &operator=(const axRenderBumpRun &) = delete;

	// The hash goes before the model whose triangles it refers to. The mesh belongs to the model,
	// so its pointer is dropped and not freed.
	static void ReleaseModel(renderBumpImage_t &rb) {
		FreeTriHash(rb);
		if (rb.highModel) {
			renderModelManager->FreeModel(rb.highModel);
			rb.highModel = nullptr;
			rb.mesh = nullptr;
		}
	}

	// The records have no destructor of their own, so moving them about in the vector frees
	// nothing; what they hold is released only explicitly.
	std::vector<renderBumpImage_t> images;
};

} // namespace

void RenderBump_f(const axCmdArgs &args) {
	// Made before the first check, so that its destructor covers every exit below.
	axRenderBumpRun run;
	if (args.Argc() != 2) {
		axLib::common->Error("Usage: renderbump <lowPolyModel>");
	}
	const char *name = args.Argv(1);
	axLib::common->Printf("----- Renderbump %s -----\n", name);
	const uint32_t start = axLib::sys->GetMilliseconds();
	axRenderModel *lowPoly = renderModelManager->CheckModel(name);
	if (!lowPoly) {
		axLib::common->Error("Can't load model %s", name);
	}
	// A surface adds at most one record, so the vector never has to grow and move them.
	run.images.reserve(static_cast<size_t>(lowPoly->NumSurfaces()));

	for (int i = 0; i < lowPoly->NumSurfaces(); i++) {
		const modelSurface_t *surface = lowPoly->Surface(i);
		const char *text = surface->material ? surface->material->GetRenderBump() : "";
		axLib::common->Printf("surface %i, shader %s\nrenderBump = %s ", i,
			surface->material ? surface->material->GetName() : "", text);
		if (!surface->geometry || surface->geometry->numIndexes == 0) {
			axLib::common->Printf("(no geometry)\n");
			continue;
		}
		const axCmdArgs options(text, false);
		if (options.Argc() <= 1) {
			axLib::common->Printf("(no action)\n");
			continue;
		}
		axLib::common->Printf("(rendering)\n");
		// Holds only options and no maps yet, so it can simply be dropped when an earlier record
		// is used.
		renderBumpImage_t parsed;
		InitRenderBump(parsed, options);

		renderBumpImage_t *rb = nullptr;
		for (renderBumpImage_t &earlier : run.images) {
			if (axStr::CompareNoCase(earlier.outputName, parsed.outputName) == 0) {
				rb = &earlier;
				break;
			}
		}
		if (rb) {
			// Earlier surfaces have already been baked with these settings, so a later surface
			// cannot change them. The sizes compared are render sizes, after the level is applied.
			if (axStr::CompareNoCase(rb->highName, parsed.highName) != 0 || rb->width != parsed.width ||
				rb->height != parsed.height || rb->antiAlias != parsed.antiAlias || rb->traceFrac != parsed.traceFrac) {
				axLib::common->Error("mismatched renderbump parameters on image %s", rb->outputName);
			}
			rb->saveGlobalMap = rb->saveGlobalMap || parsed.saveGlobalMap;
		} else {
			// Stored before loading, so that the run already owns the model and maps if loading
			// stops halfway.
			run.images.push_back(parsed);
			rb = &run.images.back();
			LoadHighPoly(*rb);
		}
		// Surfaces sharing an image write to the same maps and edge distances, so their results
		// build up in surface order.
		RenderBumpTriangles(surface->geometry, *rb);
	}

	for (renderBumpImage_t &rb : run.images) {
		// Baking is over and writing needs only the maps, so the model and the hash are released
		// before the reduced copies are allocated.
		axRenderBumpRun::ReleaseModel(rb);
		WriteRenderBump(rb);
		FreeMaps(rb);
	}
	// The unsigned difference stays right even if the millisecond counter wraps once during the
	// run.
	axLib::common->Printf("%5.2f seconds for renderBump\n", (axLib::sys->GetMilliseconds() - start) * 0.001);
	axLib::common->Printf("---------- RenderBump Completed ----------\n");
}
