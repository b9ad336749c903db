// FLT heightmaps: the mesh of the part above 1.0 and the grey preview.
#include <cmath>
#include <string>
#include <vector>

#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/import/ImportTest.h"
#include "tests/support/MeshFileWriters.h"

namespace {

// Writes small float grids as FLT files, loads them and checks both products of the import: the
// mesh's vertices, texture coordinates and indexes, and the grey values of the TGA written beside
// the model. Grey reads the preview straight from the in-memory file system, so a model has to be
// loaded before its preview is looked at.
class FltTest : public ImportTest {
protected:
	// The preview's grey value of pixel i (the TGA stores rows from the bottom).
	int Grey(const char *image, int i) {
		const std::string &tga = files.files[image].bytes;
		// A pixel is 4 bytes after an 18-byte header, so pixel 3 starts at byte 30. The cast keeps
		// a grey of 255 from coming back as -1 where char is signed.
		return static_cast<unsigned char>(tga[18 + i * 4]);
	}
};

TEST_F(FltTest, ATwoByTwoGridIsTwoTrianglesWithItsHeights) {
	axRenderModel *model = Load("models/square.flt", WriteFLT({2, 3, 4, 5}));
	ASSERT_EQ(1, model->NumSurfaces());
	const srfTriangles_t *tri = model->Surface(0)->geometry;
	ASSERT_EQ(4, tri->numVerts);
	// A column step adds 10 to x, a row step takes 10 from y, and the sample itself is z.
	EXPECT_EQ(axVec3(0, 0, 2), tri->verts[0].xyz);
	EXPECT_EQ(axVec3(10, 0, 3), tri->verts[1].xyz);
	EXPECT_EQ(axVec3(0, -10, 4), tri->verts[2].xyz);
	EXPECT_EQ(axVec3(10, -10, 5), tri->verts[3].xyz);
	EXPECT_EQ(axVec2(1, 1), tri->verts[1].st);
	EXPECT_EQ(axVec2(0, 0), tri->verts[2].st);
	const int indexes[] = {0, 1, 3, 0, 3, 2};
	ASSERT_EQ(6, tri->numIndexes);
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(indexes[i], tri->indexes[i]);
	}
	// The grey scale is stretched over the file's own heights: the lowest, 2, gives 0 and the
	// highest, 5, gives 255.
	EXPECT_EQ(0, Grey("models/square.tga", 0));
	EXPECT_EQ(255, Grey("models/square.tga", 3));
	// A file of 20 bytes is a 2 x 2 grid: the fifth sample is not in the mesh.
	EXPECT_EQ(4, NumVerts(Load("models/twenty.flt", WriteFLT({2, 3, 4, 5, 100}))));
}

TEST_F(FltTest, MissingSamplesAreZeroAndTheCropKeepsTheRise) {
	std::vector<float> grid(36, 0.5f);
	grid[0] = -9999.0f;
	for (int r = 1; r <= 3; r++) {
		for (int c = 2; c <= 5; c++) {
			grid[r * 6 + c] = 10.0f * r + c;
		}
	}
	axRenderModel *model = Load("models/crop.flt", WriteFLT(grid));
	const srfTriangles_t *tri = model->Surface(0)->geometry;
	// Rows 1 to 3 and columns 2 to 5 rise above 1.0, which makes 3 x 4 = 12 vertices and 2 x 3
	// quads of 6 indexes. The first vertex is row 1, column 2: 10 + 2 = 12.
	EXPECT_EQ(12, tri->numVerts);
	EXPECT_EQ(36, tri->numIndexes);
	EXPECT_EQ(12.0f, tri->verts[0].xyz.z);
	EXPECT_EQ(0, Grey("models/crop.tga", 0));
	// The preview keeps the whole grid, so the highest sample, 35, is found with the full row
	// width of 6.
	EXPECT_EQ(255, Grey("models/crop.tga", 3 * 6 + 5));
}

TEST_F(FltTest, FlatGridsFailStripsAndEqualSamples) {
	// A height of exactly 1 does not count as above 1.0.
	axRenderModel *flat = Load("models/flat.flt", WriteFLT({1, 1, 0.5f, -9999}));
	EXPECT_TRUE(flat->IsDefaultModel());
	EXPECT_TRUE(Reported("ImportFLTHeightmap: models/flat.flt has no height above 1.0"));
	EXPECT_TRUE(Load("models/tiny.flt", "abc")->IsDefaultModel());

	axRenderModel *strip = Load("models/strip.flt", WriteFLT({5, 0, 0, 5, 0, 0, 5, 0, 0}));
	const srfTriangles_t *tri = strip->Surface(0)->geometry;
	// Only the first column rises, so the crop is one sample wide: three vertices with no quad
	// between them, and a texture coordinate that must not come from dividing by a width of zero.
	ASSERT_EQ(3, tri->numVerts);
	EXPECT_EQ(0, tri->numIndexes);
	EXPECT_EQ(axVec2(0, 0), tri->verts[2].st);

	// Samples beyond any integer give grey values held to the range.
	axRenderModel *wild = Load("models/wild.flt", WriteFLT({2, 1e30f, -1e30f, std::nanf("")}));
	EXPECT_FALSE(wild->IsDefaultModel());

	axRenderModel *even = Load("models/even.flt", WriteFLT({3, 3, 3, 3}));
	EXPECT_FALSE(even->IsDefaultModel());
	// The lowest and highest samples are equal, which leaves no range to scale by; the preview is
	// then 0 throughout.
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(0, Grey("models/even.tga", i));
	}
}

}  // namespace
