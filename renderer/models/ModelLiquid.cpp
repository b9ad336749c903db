// The liquid model: its file of keys, the wave filter and the drops, and
// the snapshot surface blended between the two newest height fields.
#include "renderer/models/ModelLiquid.h"

#include <climits>
#include <cstdint>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Lib.h"
#include "lib/math/Math.h"
#include "lib/simd/Simd.h"
#include "lib/text/Parser.h"
#include "renderer/FrameCounters.h"
#include "renderer/RenderCVars.h"
#include "renderer/ViewDef.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// A token that begins with '\', '/' or '.' is a name, and a backslash in a
// string an ordinary character: material paths stay whole.
constexpr int LIQUID_LEXER_FLAGS = LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES;
// The most steps one instantiation catches up by.
constexpr int MAX_STEPS_PER_VIEW = 5;
// On a flat field of height h the nine samples sum to 9h, so 2/9 gives 2h, and taking away the
// older height h leaves h again. The eight-neighbour factor works the same way: 8h * 0.25 = 2h.
// Density alone then damps the wave.
constexpr float FILTER_NINE_NEIGHBOURS = 2.0f / 9.0f;
constexpr float FILTER_EIGHT_NEIGHBOURS = 0.25f;
// A plain average of nine samples; no older height is subtracted with it.
constexpr float FILTER_BLUR = 1.0f / 9.0f;

const char *const BAD_VERTS = "Invalid # of verts.  Using default model.";

// Whether count elements of elementSize bytes fit an int, count included.
bool FitsInt(int64_t count, int64_t elementSize) {
	// Dividing the limit instead of multiplying the count keeps the test itself from overflowing.
	// With 8-byte elements the largest count accepted is 268435455.
	return count >= 0 && count <= INT_MAX / elementSize;
}

}  // namespace

axRenderModelLiquid::axRenderModelLiquid()
	: gridX(32), gridY(32), cellX(256.0f), cellY(256.0f), time(0), liquidType(0), updatePeriod(33), seed(0),
	  randomState(0), material(declManager->FindMaterial("", true)), deformInfo(nullptr), density(0.97f),
	  dropHeight(4.0f), dropRadius(4), dropDelay(1000), page1(nullptr), page2(nullptr), nextDropTime(0) {
	pages.SetGranularity(16);
	verts.SetGranularity(16);
}

axRenderModelLiquid::~axRenderModelLiquid() {
	// Snapshots point into this record's index and edge arrays, so none may be used after it is
	// freed.
	R_FreeDeformInfo(deformInfo);
}

int axRenderModelLiquid::NextRandom() {
	// The product is taken unsigned because it is meant to wrap, which signed arithmetic may not
	// do. From state 0 the first two results are 1 and 3534.
	randomState = static_cast<int>(static_cast<uint32_t>(randomState) * 69069u + 1u);
	return randomState & 0x7fff;
}

bool axRenderModelLiquid::ParseFile(axParser &parser) {
	// Taken before any key is read, so changing only the vertex count keeps the overall size: the
	// constructor's values give 32 * 256 = 8192 units.
	float sizeX = gridX * cellX;
	float sizeY = gridY * cellY;
	axToken token;
	while (parser.ReadToken(&token)) {
		if (!token.CompareNoCase("seed")) {
			seed = parser.ParseInt();
		} else if (!token.CompareNoCase("size_x")) {
			sizeX = parser.ParseFloat();
		} else if (!token.CompareNoCase("size_y")) {
			sizeY = parser.ParseFloat();
		} else if (!token.CompareNoCase("verts_x") || !token.CompareNoCase("verts_y")) {
			int &grid = !token.CompareNoCase("verts_x") ? gridX : gridY;
			grid = axMath::TruncateToInt(parser.ParseFloat());
			// A side needs two vertices to have a cell; with one, the divisions by gridX - 1 or
			// gridY - 1 would be by zero.
			if (grid < 2) {
				parser.Warning("%s", BAD_VERTS);
				return false;
			}
		} else if (!token.CompareNoCase("liquid_type")) {
			// The file counts types from 1, the switch in StepWaves from 0.
			liquidType = parser.ParseInt() - 1;
			if (liquidType < 0 || liquidType > 2) {
				parser.Warning("Invalid liquid_type.  Using default model.");
				return false;
			}
		} else if (!token.CompareNoCase("density")) {
			density = parser.ParseFloat();
		} else if (!token.CompareNoCase("drop_height")) {
			dropHeight = parser.ParseFloat();
		} else if (!token.CompareNoCase("drop_radius")) {
			dropRadius = parser.ParseInt();
		} else if (!token.CompareNoCase("drop_delay")) {
			// Seconds in the file, milliseconds in the member: 1.5 becomes 1500.
			dropDelay = axMath::TruncateToInt(parser.ParseFloat() * 1000.0f);
		} else if (!token.CompareNoCase("shader")) {
			parser.ReadToken(&token);
			material = declManager->FindMaterial(token.Text(), true);
		} else if (!token.CompareNoCase("update_rate")) {
			const float rate = parser.ParseFloat();
			// Written as a negated comparison so that a NaN is refused too. The upper limit keeps
			// the period at 16 ms or more, and it must not be zero because InstantiateDynamicModel
			// divides by it.
			if (!(rate > 0.0f) || rate > 60.0f) {
				parser.Warning("Invalid update_rate.  Must be between 0 and 60.  Using default model.");
				return false;
			}
			updatePeriod = axMath::TruncateToInt(1000.0f / rate);
		} else {
			parser.Warning("Unknown parameter '%s'.  Using default model.", token.Text());
			return false;
		}
	}
	// Every array of the grid, the temporary indexes and the vertex bytes
	// must fit an int; a drop must fit inside the border rows.
	const int64_t numVerts = static_cast<int64_t>(gridX) * gridY;
	const int64_t numCells = static_cast<int64_t>(gridX - 1) * (gridY - 1);
	if (!FitsInt(numVerts, sizeof(axDrawVert)) || !FitsInt(numVerts, 2 * sizeof(float)) ||
		!FitsInt(numCells, 6 * sizeof(int32_t))) {
		parser.Warning("%s", BAD_VERTS);
		axLib::common->Printf("%s: %s\n", name.Text(), BAD_VERTS);
		return false;
	}
	// Keeps the random spread in AddDrop from going negative: radius 4 needs at least 9 vertices a
	// side. The 64-bit product cannot wrap for a huge radius.
	if (dropRadius < 0 || 2 * static_cast<int64_t>(dropRadius) + 1 > gridX ||
		2 * static_cast<int64_t>(dropRadius) + 1 > gridY) {
		parser.Warning("Invalid drop_radius.  Using default model.");
		axLib::common->Printf("%s: Invalid drop_radius.  Using default model.\n", name.Text());
		return false;
	}
	// A row of n vertices has n - 1 cells, so the last vertex lies on the far edge.
	cellX = sizeX / (gridX - 1);
	cellY = sizeY / (gridY - 1);
	return true;
}

void axRenderModelLiquid::InitGrid() {
	const int numVerts = gridX * gridY;
	// One list holds both pages. The page pointers are taken after the resize, which may move the
	// storage.
	pages.SetNum(2 * numVerts);
	page1 = &pages[0];
	page2 = page1 + numVerts;
	verts.SetNum(numVerts);
	for (int y = 0; y < gridY; y++) {
		for (int x = 0; x < gridX; x++) {
			const int i = y * gridX + x;
			page1[i] = page2[i] = 0.0f;
			axDrawVert &v = verts[i];
			v = axDrawVert{};
			v.xyz.Set(x * cellX, y * cellY, 0.0f);
			v.st.Set(static_cast<float>(x) / (gridX - 1), -static_cast<float>(y) / (gridY - 1));
		}
	}
	axList<int> indexes;
	indexes.SetNum((gridX - 1) * (gridY - 1) * 6);
	int n = 0;
	for (int y = 0; y < gridY - 1; y++) {
		// x names the right column of a cell. On a grid 32 wide the first cell gives 1, 0, 32 and
		// 32, 33, 1, two triangles sharing the diagonal from 1 to 32.
		for (int x = 1; x < gridX; x++) {
			const int row = y * gridX;
			const int next = (y + 1) * gridX;
			indexes[n++] = row + x;
			indexes[n++] = row + x - 1;
			indexes[n++] = next + x - 1;
			indexes[n++] = next + x - 1;
			indexes[n++] = next + x;
			indexes[n++] = row + x;
		}
	}
	deformInfo = R_BuildDeformInfo(numVerts, &verts[0], n, &indexes[0], true);
}

void axRenderModelLiquid::InitFromFile(const char *fileName) {
	name = fileName;
	purged = false;
	// The old grid goes before the new file is parsed. After a failed load deformInfo is therefore
	// null and pages empty, which InstantiateDynamicModel and Reset test for.
	R_FreeDeformInfo(deformInfo);
	deformInfo = nullptr;
	pages.Clear();
	verts.Clear();
	page1 = page2 = nullptr;
	axParser parser(LIQUID_LEXER_FLAGS);
	if (!parser.loadFile(fileName) || !ParseFile(parser)) {
		BuildDefaultBox();
		return;
	}
	InitGrid();
	bounds.Clear();
	// The height range is an allowance of ten drop heights each way, not a measurement: a height
	// of 4 gives -40 to 40.
	bounds.AddPoint(axVec3(0.0f, 0.0f, dropHeight * -10.0f));
	bounds.AddPoint(axVec3((gridX - 1) * cellX, (gridY - 1) * cellY, dropHeight * 10.0f));
	axLib::fileSystem->ReadFile(fileName, nullptr, &timestamp);
	Reset();
}

void axRenderModelLiquid::Reset() {
	// A failed load leaves the pages empty while the grid sizes keep their values.
	if (pages.Num() < 2 * gridX * gridY) {
		return;
	}
	const int numVerts = gridX * gridY;
	// StepWaves swaps these pointers, so they are put back in their first order. With the seed
	// restored as well, the same drops follow again.
	page1 = &pages[0];
	page2 = page1 + numVerts;
	randomState = seed;
	time = 0;
	nextDropTime = 0;
	for (int i = 0; i < numVerts; i++) {
		page1[i] = page2[i] = 0.0f;
		verts[i].xyz.z = 0.0f;
	}
}

void axRenderModelLiquid::AddDrop(int x, int y, float *page) {
	const int r = dropRadius;
	const int r2 = r * r;
	if (x < 0) {
		// The centre falls from r + 1 to gridX - r - 1, which is 5 to 27 for 32 columns and radius
		// 4. A spread of zero skips the modulo, which would divide by zero. x is drawn before y,
		// so swapping the two blocks would change the sequence of drops.
		x = r + 1;
		const int spread = gridX - 2 * r - 1;
		if (spread != 0) {
			x += NextRandom() % spread;
		}
	}
	if (y < 0) {
		y = r + 1;
		const int spread = gridY - 2 * r - 1;
		if (spread != 0) {
			y += NextRandom() % spread;
		}
	}
	int left = -r;
	int right = r;
	int top = -r;
	int bottom = r;
	// Clips the drop to the interior. The first row and column are left out here, the last ones by
	// the exclusive upper limits below.
	if (x - r < 1) {
		left = 1 - x;
	}
	if (x + r >= gridX) {
		right = gridX - 1 - x;
	}
	if (y - r < 1) {
		top = 1 - y;
	}
	if (y + r >= gridY) {
		bottom = gridY - 1 - y;
	}
	for (int cy = top; cy < bottom; cy++) {
		for (int cx = left; cx < right; cx++) {
			const int d2 = cx * cx + cy * cy;
			// With radius 0 this never holds, so the division is not reached. The bump is a
			// quarter cosine: for height 4 and radius 4, the centre gains 4 and a vertex 2 away
			// about 2.83.
			if (d2 < r2) {
				const float d = axMath::Sqrt(static_cast<float>(d2) / r2);
				page[(y + cy) * gridX + x + cx] += dropHeight * axMath::Cos16(d * axMath::HALF_PI);
			}
		}
	}
}

void axRenderModelLiquid::StepWaves() {
	time += updatePeriod;
	// After the swap page2 holds the newest heights and page1 the oldest, which the filter
	// overwrites. When the step ends page1 is the newest again.
	float *swap = page1;
	page1 = page2;
	page2 = swap;
	if (time > nextDropTime) {
		// The drop goes on the page the filter is about to read, so this same step already spreads
		// it.
		AddDrop(-1, -1, page2);
		nextDropTime = axMath::TruncateToInt(static_cast<float>(time) + static_cast<float>(dropDelay));
	} else if (time < static_cast<int64_t>(nextDropTime) - dropDelay) {
		nextDropTime = axMath::TruncateToInt(static_cast<float>(time) + static_cast<float>(dropDelay));
	}
	const float *newest = page2;
	float *oldest = page1;
	const int gx = gridX;
	// Border vertices are skipped: their neighbours would lie outside the page, and they stay at
	// height zero as fixed edges.
	for (int y = 1; y < gridY - 1; y++) {
		for (int x = 1; x < gx - 1; x++) {
			const int i = y * gx + x;
			const float neighbours = newest[i - gx - 1] + newest[i - gx] + newest[i - gx + 1] + newest[i - 1] +
				newest[i + 1] + newest[i + gx - 1] + newest[i + gx] + newest[i + gx + 1];
			switch (liquidType) {
			case 0:
				// Only the vertex's own older height is read from the page being written, so
				// updating in place disturbs no neighbour. A lone height of 4 over a still surface
				// at density 0.97 becomes about 0.86 here, 0 in the next case and 0.43 in the
				// last.
				oldest[i] = density * ((neighbours + newest[i]) * FILTER_NINE_NEIGHBOURS - oldest[i]);
				break;
			case 1:
				oldest[i] = density * (neighbours * FILTER_EIGHT_NEIGHBOURS - oldest[i]);
				break;
			default:
				oldest[i] = (neighbours + newest[i]) * (density * FILTER_BLUR);
				break;
			}
		}
	}
}

modelSurface_t axRenderModelLiquid::BuildSurface(float blend) {
	const deformInfo_t *deform = deformInfo;
	const int numVerts = gridX * gridY;
	for (int i = 0; i < numVerts; i++) {
		// Blend 0 shows the older page and 1 the newest, so the drawn surface trails the
		// simulation by up to one period.
		verts[i].xyz.z = page1[i] * blend + page2[i] * (1.0f - blend);
	}
	frameCounters.deformedSurfaces++;
	frameCounters.deformedVerts += deform->numOutputVerts;
	frameCounters.deformedIndexes += deform->numIndexes;

	srfTriangles_t *tri = R_AllocStaticTriSurf();
	tri->deformedSurface = true;
	tri->numIndexes = deform->numIndexes;
	// The topology is borrowed from deformInfo; only the vertices are allocated for each snapshot.
	tri->indexes = deform->indexes;
	tri->silIndexes = deform->silIndexes;
	tri->numMirroredVerts = deform->numMirroredVerts;
	tri->mirroredVerts = deform->mirroredVerts;
	tri->numDupVerts = deform->numDupVerts;
	tri->dupVerts = deform->dupVerts;
	tri->numSilEdges = deform->numSilEdges;
	tri->silEdges = deform->silEdges;
	tri->dominantTris = deform->dominantTris;
	tri->numVerts = deform->numOutputVerts;
	R_AllocStaticTriSurfVerts(tri, tri->numVerts);
	SIMDProcessor->Memcpy(tri->verts, &verts[0], deform->numSourceVerts * static_cast<int>(sizeof(axDrawVert)));
	const int firstMirrored = tri->numVerts - deform->numMirroredVerts;
	for (int i = 0; i < deform->numMirroredVerts; i++) {
		// Mirrored vertices take up the tail of the array as copies of source vertices, so the
		// source must be copied in first.
		tri->verts[firstMirrored + i] = tri->verts[deform->mirroredVerts[i]];
	}
	R_BoundTriSurf(tri);
	if (!r_useDeferredTangents.GetBool()) {
		R_DeriveTangents(tri);
	}
	return {0, material, tri};
}

axRenderModel *axRenderModelLiquid::InstantiateDynamicModel(const renderEntity_t *, const viewDef_t *view,
	axRenderModel *cachedModel) {
	// A snapshot is never reused. It is deleted even when null is returned below.
	delete cachedModel;
	if (deformInfo == nullptr) {
		return nullptr;
	}
	const int t = view ? view->renderView.time : 0;
	int64_t steps = (static_cast<int64_t>(t) - time) / updatePeriod;
	if (steps > MAX_STEPS_PER_VIEW) {
		// Skips the periods beyond the limit without simulating them. At time 1000 with a clock of
		// 0 and a period of 33, 30 steps are due: the clock jumps to 825, five steps bring it to
		// 990, and the blend is 10 / 33.
		time = static_cast<int>(time + updatePeriod * (steps - MAX_STEPS_PER_VIEW));
		steps = MAX_STEPS_PER_VIEW;
	}
	for (int i = 0; i < steps; i++) {
		StepWaves();
	}
	const float blend = static_cast<float>(static_cast<int64_t>(t) - time) / updatePeriod;
	axRenderModelStatic *snapshot = new axRenderModelStatic();
	snapshot->AddSurface(BuildSurface(blend));
	return snapshot;
}

void axRenderModelLiquid::FlattenUnderBounds(const axBounds &box) {
	int left = axMath::TruncateToInt(box[0].x / cellX);
	int right = axMath::TruncateToInt(box[1].x / cellX);
	int top = axMath::TruncateToInt(box[0].y / cellY);
	int bottom = axMath::TruncateToInt(box[1].y / cellY);
	const float down = box[0].z;
	if (right < 1 || left >= gridX || bottom < 1 || top >= gridY) {
		return;
	}
	// Clamping to the interior keeps the border heights at zero. right and bottom are exclusive:
	// with cells of 256, a box from 300 to 900 covers columns 1 and 2.
	left = left < 1 ? 1 : left;
	top = top < 1 ? 1 : top;
	right = right > gridX - 1 ? gridX - 1 : right;
	bottom = bottom > gridY - 1 ? gridY - 1 : bottom;
	for (int y = top; y < bottom; y++) {
		for (int x = left; x < right; x++) {
			// Between steps page1 is the newest page, so the next step filters the lowered heights
			// and ripples spread from them.
			float &h = page1[y * gridX + x];
			if (h > down) {
				h = down;
			}
		}
	}
}
