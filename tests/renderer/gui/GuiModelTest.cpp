// The GUI model: pictures as quads, clipping, batches, characters, views and demos.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CommonLocal.h"
#include "framework/DemoFile.h"
#include "lib/core/Exception.h"
#include "lib/core/Str.h"
#include "renderer/FrameData.h"
#include "renderer/GLConfig.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/gui/GuiModel.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/material/MaterialTest.h"

namespace {

// Buffer calls of a GL that keeps nothing: the cache keeps heap copies.
class axNoBuffers : public axVertexBufferCalls {
public:
	// Each buffer gets the same nonzero name. That is enough here because the other calls ignore
	// the name they are given.
	uint32_t GenBuffer() override { return 1; }
	void DeleteBuffer(uint32_t) override {}
	void BindBuffer(bufferTarget_t, uint32_t) override {}
	void BufferData(bufferTarget_t, int, const void *, bufferUsage_t) override {}
	void BufferSubData(bufferTarget_t, int, int, const void *) override {}
};

// Fixture that gives each test a fresh GUI model and three materials. The model belongs to
// renderSystemLocal: R_InitGuiModels makes it and R_ShutdownGuiModels ends it, so the pointer is
// only borrowed for the length of one test.
class GuiModelTest : public MaterialTest {
protected:
	void SetUp() override {
		MaterialTest::SetUp();
		Define("gui/a", "{ { map _white } }");
		Define("gui/b", "{ { map _black } }");
		Define("textures/bigchars", "{ { map _white } }");
		Start();
		a = Material("gui/a");
		b = Material("gui/b");
		chars = Material("textures/bigchars");
		// The drawing calls do nothing while this flag is false, so without it the model would
		// stay empty.
		glConfig.isInitialized = true;
		// Demos are written uncompressed so that the demo tests can compare bytes at fixed offsets
		// and assemble records by hand.
		cvarSystem->SetCVarInteger("com_compressDemos", 0);
		cvarSystem->SetCVarBool("com_preloadDemos", true);
		cvarSystem->SetCVarBool("com_logDemos", false);
		R_InitGuiModels();
		model = renderSystemLocal.guiDrawModel;
	}
	void TearDown() override {
		// Only a test that called R_InitFrameData needs this part. The cache is shut down first,
		// while vertexBufferCalls still points at the stub it may call.
		if (frameData) {
			vertexCache.Shutdown();
			vertexBufferCalls = nullptr;
			R_ShutdownFrameData();
		}
		R_ShutdownGuiModels();
		// The flag is global and would otherwise carry over into the next test.
		glConfig.isInitialized = false;
		MaterialTest::TearDown();
	}

	// The batch's quads as "x y s t" per vertex, in index order.
	std::vector<std::string> Corners(const guiDrawBatch_t &batch) const {
		std::vector<std::string> out;
		for (int i = 0; i < batch.numIndexes; i++) {
			// Indexes count from the batch's first vertex, not from the start of the vertex list.
			// In a batch with firstVert 4, index 1 means vertex 5. The lists come from model, so a
			// batch of another model must not be passed here.
			const axDrawVert &v = model->Verts()[batch.firstVert + model->Indexes()[batch.firstIndex + i]];
			// %g drops trailing zeros, so 70 prints as "70" and a half as "0.5", which keeps the
			// expected strings short.
			out.push_back(axStr::FormatRotating("%g %g %g %g", v.xyz.x, v.xyz.y, v.st.x, v.st.y));
		}
		return out;
	}

	const axMaterial *a = nullptr;
	const axMaterial *b = nullptr;
	const axMaterial *chars = nullptr;
	axGuiModel *model = nullptr;
};

TEST_F(GuiModelTest, APictureBecomesAQuadOfTwoTrianglesFacingTheViewer) {
	// The right edge is 10 + 100 = 110 and the bottom edge 20 + 50 = 70, which are the numbers in
	// the expected corners.
	model->DrawStretchPic(10, 20, 100, 50, 0, 0, 1, 1, a);
	ASSERT_EQ(model->Batches().Num(), 1);
	const guiDrawBatch_t &batch = model->Batches()[0];
	EXPECT_EQ(batch.material, a);
	EXPECT_EQ(batch.numVerts, 4);
	EXPECT_EQ(batch.numIndexes, 6);
	const std::vector<std::string> expected = {
		"10 70 0 1", "10 20 0 0", "110 70 1 1", "110 70 1 1", "10 20 0 0", "110 20 1 0",
	};
	EXPECT_EQ(Corners(batch), expected);
	for (int i = 0; i < 4; i++) {
		const axDrawVert &v = model->Verts()[i];
		EXPECT_EQ(v.xyz.z, 0.0f);
		EXPECT_EQ(v.normal, axVec3(0, 0, 1));
		EXPECT_EQ(v.tangents[0], axVec3(1, 0, 0));
		EXPECT_EQ(v.tangents[1], axVec3(0, 1, 0));
	}

	// A second picture of the same material joins the batch, its indexes
	// relative to the batch's first vertex.
	model->DrawStretchPic(0, 0, 10, 10, 0, 0, 1, 1, a);
	ASSERT_EQ(model->Batches().Num(), 1);
	// The second quad's first index is its fourth corner, the bottom left: the four vertices
	// already in the batch plus 3 give 7.
	EXPECT_EQ(model->Indexes()[6], 7);
}

// The virtual screen is 640 by 480. A clipped edge must move its texture coordinate in proportion,
// or the picture would be squeezed instead of cut.
TEST_F(GuiModelTest, PicturesAreClippedToTheVirtualScreenWithTheirTextureCoordinates) {
	struct Case {
		float x, y, w, h;
		std::vector<std::string> corners;
	};
	// The second picture runs from 600 to 680, so half of it is past 640 and s ends at 0.5. The
	// third starts 50 of its 100 units left of the screen, so s starts at 0.5, and it reaches 520,
	// 40 of 80 below the edge, so t ends at 0.5. The first lies wholly outside and the last has no
	// width, so neither leaves corners.
	const Case cases[] = {
		{ -20, -10, 10, 10, {} },
		{ 600, 0, 80, 40, { "600 40 0 1", "600 0 0 0", "640 40 0.5 1", "640 40 0.5 1", "600 0 0 0", "640 0 0.5 0" } },
		{ -50, 440, 100, 80, { "0 480 0.5 0.5", "0 440 0.5 0", "50 480 1 0.5", "50 480 1 0.5", "0 440 0.5 0", "50 440 1 0" } },
		{ 0, 0, 0, 10, {} },
	};
	for (const Case &c : cases) {
		// Clear leaves one empty batch behind, which is why Batches()[0] can be read even when the
		// picture was clipped away.
		model->Clear();
		model->DrawStretchPic(c.x, c.y, c.w, c.h, 0, 0, 1, 1, a);
		ASSERT_EQ(model->Batches().Num(), 1);
		EXPECT_EQ(Corners(model->Batches()[0]), c.corners) << c.x << " " << c.y;
		if (c.corners.empty()) {
			// Nothing drawn leaves the current batch as it was.
			EXPECT_EQ(model->Batches()[0].material, renderSystemLocal.fallbackMaterial);
		}
	}
}

TEST_F(GuiModelTest, ColoursAndMaterialsStartBatchesOnlyAfterGeometry) {
	model->SetColor(1, 0, 0, 1);
	model->SetColor(1, 0, 0, 1);
	// Nothing has been drawn yet, so both colour calls change the batch that is already there.
	ASSERT_EQ(model->Batches().Num(), 1);
	EXPECT_EQ(model->Batches()[0].color[1], 0.0f);

	model->DrawStretchPic(0, 0, 10, 10, 0, 0, 1, 1, a);
	// The batch has geometry now, but the colour is the one it already has, so no new batch is
	// needed.
	model->SetColor(1, 0, 0, 1);
	EXPECT_EQ(model->Batches().Num(), 1);
	model->SetColor(0, 1, 0, 1);
	ASSERT_EQ(model->Batches().Num(), 2);
	// The new batch keeps the material and takes the colour.
	EXPECT_EQ(model->Batches()[1].material, a);
	EXPECT_EQ(model->Batches()[1].color[1], 1.0f);
	// The new batch starts behind the one quad drawn so far, which took four vertices and six
	// indexes.
	EXPECT_EQ(model->Batches()[1].firstVert, 4);
	EXPECT_EQ(model->Batches()[1].firstIndex, 6);

	// The green batch is still empty, so it takes material b in place instead of leaving an empty
	// batch behind.
	model->DrawStretchPic(0, 0, 10, 10, 0, 0, 1, 1, b);
	EXPECT_EQ(model->Batches().Num(), 2);
	EXPECT_EQ(model->Batches()[1].material, b);
	// The current batch now holds b's quad, so going back to a has to open a third one.
	model->DrawStretchPic(0, 0, 10, 10, 0, 0, 1, 1, a);
	EXPECT_EQ(model->Batches().Num(), 3);

	// Without GL nothing changes.
	glConfig.isInitialized = false;
	model->SetColor(0, 0, 1, 1);
	model->DrawStretchPic(0, 0, 10, 10, 0, 0, 1, 1, b);
	glConfig.isInitialized = true;
	EXPECT_EQ(model->Batches().Num(), 3);
	// Three quads were accepted, 3 * 4 = 12 vertices. The one drawn with the flag off added none.
	EXPECT_EQ(model->Verts().Num(), 12);
}

TEST_F(GuiModelTest, TrianglesAndVertexListsJoinTheBatchClippedWhenAsked) {
	model->DrawStretchTri(axVec2(0, 0), axVec2(10, 0), axVec2(0, 10), axVec2(0, 0), axVec2(1, 0), axVec2(0, 1), a);
	ASSERT_EQ(model->Indexes().Num(), 3);
	// The triangle's first two vertices are swapped in the index list: 1, 0, 2.
	EXPECT_EQ(model->Indexes()[0], 1);
	EXPECT_EQ(model->Indexes()[1], 0);
	EXPECT_EQ(model->Indexes()[2], 2);

	// The braces zero everything, so the texture coordinates of the first vertex are already 0, 0.
	axDrawVert verts[3] = {};
	verts[0].xyz.Set(0, 0, 0);
	verts[1].xyz.Set(20, 0, 0);
	verts[1].st.Set(1, 0);
	verts[2].xyz.Set(0, 20, 0);
	verts[2].st.Set(0, 1);
	const int32_t tri[3] = { 0, 1, 2 };
	// Clipping is off, so the four zero bounds have no effect. The caller's index 0 becomes 3
	// because three vertices are already in the batch.
	model->DrawStretchPicVerts(verts, 3, tri, 3, a, false, 0, 0, 0, 0);
	EXPECT_EQ(model->Verts().Num(), 6);
	EXPECT_EQ(model->Indexes()[3], 3);

	// Clipped to x <= 10: a quadrilateral as a fan of two triangles.
	model->DrawStretchPicVerts(verts, 3, tri, 3, a, true, 0, 0, 10, 20);
	// The cut at x = 10 removes the corner at 20, 0 and puts 10, 0 and 10, 10 in its place. The
	// four points left make 6 + 4 = 10 vertices, and their two triangles make 6 + 6 = 12 indexes.
	EXPECT_EQ(model->Verts().Num(), 10);
	EXPECT_EQ(model->Indexes().Num(), 12);
	for (int i = 6; i < 10; i++) {
		EXPECT_LE(model->Verts()[i].xyz.x, 10.0f);
		// Texture coordinates are interpolated along the cut edges: s ran from 0 to 1 over 20
		// units, so at x = 10 it must be 0.5.
		EXPECT_NEAR(model->Verts()[i].st.x, model->Verts()[i].xyz.x / 20.0f, 1e-6f);
	}
	// Wholly outside: nothing.
	model->DrawStretchPicVerts(verts, 3, tri, 3, a, true, 100, 100, 200, 200);
	EXPECT_EQ(model->Verts().Num(), 10);
	// Missing pieces: nothing.
	model->DrawStretchPicVerts(verts, 0, tri, 3, a, false, 0, 0, 0, 0);
	model->DrawStretchPicVerts(verts, 3, tri, 3, nullptr, false, 0, 0, 0, 0);
	EXPECT_EQ(model->Verts().Num(), 10);
}

TEST_F(GuiModelTest, CharactersComeFromTheirCellsAndEscapesChangeTheColour) {
	renderSystemLocal.DrawSmallChar(8, 16, 'A', chars);
	// This character lies above the top of the screen and the next one is a space, so only the
	// first call adds vertices.
	renderSystemLocal.DrawSmallChar(8, -17, 'A', chars);
	renderSystemLocal.DrawSmallChar(8, 16, ' ', chars);
	ASSERT_EQ(model->Verts().Num(), 4);
	// 'A' is 0x41: row 4, column 1.
	EXPECT_EQ(Corners(model->Batches()[0])[1], "8 16 0.0625 0.25");
	// The sheet has 16 by 16 cells, each 1/16 = 0.0625 wide. Column 1 therefore ends at 2/16 =
	// 0.125 and row 4 starts at 4/16 = 0.25. Entries 1 and 5 of the corner list are the top left
	// and the top right.
	EXPECT_EQ(Corners(model->Batches()[0])[5], "16 16 0.125 0.25");

	model->Clear();
	const float white[4] = { 1, 1, 1, 0.5f };
	renderSystemLocal.DrawBigStringExt(0, 0, "^1A^ B", white, false, chars);
	// A in colour 1; "^ " is no escape: "^" is drawn, the space skipped, B
	// still in colour 1. Nothing was drawn before the escape, so the first
	// batch takes its colour; the closing white starts an empty batch.
	const axList<guiDrawBatch_t> &batches = model->Batches();
	ASSERT_EQ(batches.Num(), 2);
	const axVec4 &red = axStr::ColorForIndex('1');
	// The twelve vertices are A, "^" and B. Vertex 8 begins B, which stands in the fourth place at
	// 3 * 16 = 48, since the escape itself takes no width.
	EXPECT_EQ(batches[0].numVerts, 12);
	EXPECT_EQ(batches[0].color[0], red.x);
	EXPECT_EQ(batches[0].color[1], red.y);
	// An escape sets only red, green and blue; alpha stays that of the colour passed in.
	EXPECT_EQ(batches[0].color[3], 0.5f);
	EXPECT_EQ(batches[1].numVerts, 0);
	EXPECT_EQ(batches[1].color[1], 1.0f);
	// x advances by 16 over the drawn "^" and the space.
	EXPECT_EQ(model->Verts()[8].xyz.x, 48.0f);

	model->Clear();
	renderSystemLocal.DrawSmallStringExt(0, 0, "^2AB", white, true, chars);
	ASSERT_EQ(model->Batches().Num(), 2);
	EXPECT_EQ(model->Batches()[0].color[3], 0.5f);
	// With the flag set the escape's two characters are still not drawn: the eight vertices are A
	// and B, with B at x = 8.
	EXPECT_EQ(model->Batches()[0].numVerts, 8);
	EXPECT_EQ(model->Verts()[4].xyz.x, 8.0f);
}

TEST_F(GuiModelTest, TheBatchesAreQueuedAsAFullScreenViewOfTheVirtualScreen) {
	R_InitFrameData();
	// The stub is static because the cache is shut down in TearDown, after this body has ended,
	// and a local object would be gone by then.
	static axNoBuffers noBuffers;
	vertexBufferCalls = &noBuffers;
	vertexCache.Init();
	// The crop differs from 640 by 480 on purpose, so that virtual units and window pixels cannot
	// be mixed up unnoticed.
	renderSystemLocal.cropStack[0] = { 0, 0, 800, 600 };
	renderSystemLocal.currentRenderCrop = 0;

	// Nothing drawn, nothing queued.
	model->EmitFullScreen();
	EXPECT_TRUE(R_CommandListIsEmpty(frameData->commandHead));

	model->SetColor(1, 0.5f, 0.25f, 1);
	model->DrawStretchPic(0, 0, 320, 240, 0, 0, 1, 1, a);
	model->SetColor(0, 1, 0, 1);
	model->DrawStretchPic(320, 240, 320, 240, 0, 0, 1, 1, b);
	// The colour differs from the green of the last batch, so this opens a third batch that stays
	// empty.
	model->SetColor(1, 1, 1, 1);
	model->EmitFullScreen();
	ASSERT_FALSE(R_CommandListIsEmpty(frameData->commandHead));
	// The queued view sits behind the list's head, so the head's next is read. The cast holds only
	// for an RC_DRAW_VIEW command, which the next line checks before the view is used.
	const auto *cmd = static_cast<const drawViewCommand_t *>(frameData->commandHead->next);
	ASSERT_EQ(cmd->commandId, RC_DRAW_VIEW);
	const viewDef_t *view = cmd->view;
	EXPECT_EQ(renderSystemLocal.currentView, nullptr);
	EXPECT_EQ(view->renderView.width, 640);
	// The render view keeps the virtual width of 640, while viewport and scissor are in pixels of
	// the crop with inclusive ends: 800 - 1 = 799.
	EXPECT_EQ(view->viewport.x2, 799);
	EXPECT_EQ(view->viewport.y2, 599);
	EXPECT_EQ(view->scissor.x2, 799);
	EXPECT_EQ(view->renderWorld, nullptr);
	EXPECT_EQ(view->entityList, nullptr);
	// The empty closing batch adds nothing.
	ASSERT_EQ(view->drawSurfaceCount, 2);
	const drawSurface_t *first = view->drawSurfaces[0];
	EXPECT_EQ(first->material, a);
	EXPECT_EQ(first->surface->numVerts, 4);
	EXPECT_EQ(first->surface->numIndexes, 6);
	EXPECT_NE(first->surface->ambientCache, nullptr);
	EXPECT_EQ(first->entity->modelViewMatrix[15], 1.0f);
	// The keys rise in batch order, so sorting by them keeps the later picture on top of the
	// earlier one.
	EXPECT_LT(first->sortKey, view->drawSurfaces[1]->sortKey);
	// A surface's vertices begin at its own batch, so entry 0 here is the top left corner of the
	// second picture.
	EXPECT_EQ(view->drawSurfaces[1]->surface->verts[0].xyz, axVec3(320, 240, 0));

	// The projection takes the virtual corners to the clip corners.
	const float *p = view->projection;
	// Elements 12 and 13 hold the translation. The right edge, 640, lands on 1 and the bottom
	// edge, 480, on -1, so y grows downwards on the virtual screen.
	EXPECT_FLOAT_EQ(640 * p[0] + p[12], 1.0f);
	EXPECT_FLOAT_EQ(480 * p[5] + p[13], -1.0f);
}

// The little-endian bytes of a demo record, assembled independently.
std::string Int(int32_t v) {
	std::string out(4, '\0');
	for (int i = 0; i < 4; i++) {
		// The value is shifted as unsigned, lowest byte first. 12 gives the bytes 12, 0, 0, 0 and
		// -1 gives four bytes of 255.
		out[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
	}
	return out;
}

TEST_F(GuiModelTest, TheModelGoesThroughADemoAndBack) {
	model->SetColor(0.5f, 0.25f, 1, 1);
	model->DrawStretchPic(10, 20, 30, 40, 0, 0, 1, 1, a);
	model->DrawStretchPic(10, 20, 30, 40, 0, 0, 1, 1, b);
	{
		// The inner block ends the demo object before the bytes of its file are looked at.
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForWriting("demos/gui.demo"));
		model->WriteToDemo(&demo);
	}
	const std::string written = files.files["demos/gui.demo"].bytes;
	// Eight vertices of 14 floats and 4 bytes, 12 indexes, two batches.
	// After the header and its compression scheme (none).
	EXPECT_EQ(written.substr(36, 4), Int(0));
	EXPECT_EQ(written.substr(40, 4), Int(8));
	// One vertex takes 14 * 4 + 4 = 60 bytes, so the eight vertices that start at 44 end at 44 +
	// 480 = 524, where the index count follows.
	EXPECT_EQ(written.substr(44 + 8 * 60, 4), Int(12));

	files.AddFile("demos/read.demo", written);
	// The record is read into a second model, so the one that was written stays available for
	// comparison.
	axGuiModel *copy = renderSystemLocal.demoGuiDrawModel;
	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForReading("demos/read.demo"));
	copy->ReadFromDemo(&demo);
	ASSERT_EQ(copy->Batches().Num(), 2);
	EXPECT_EQ(copy->Batches()[0].material, a);
	EXPECT_EQ(copy->Batches()[1].material, b);
	EXPECT_EQ(copy->Batches()[1].color[1], 0.25f);
	EXPECT_EQ(copy->Batches()[1].firstVert, 4);
	EXPECT_EQ(Corners(model->Batches()[1]).size(), 6u);
	ASSERT_EQ(copy->Verts().Num(), 8);
	// Vertex 5 and index 7 both belong to the second quad, so the comparison covers data behind
	// the first batch.
	EXPECT_EQ(copy->Verts()[5].xyz, model->Verts()[5].xyz);
	EXPECT_EQ(copy->Verts()[5].normal, axVec3(0, 0, 1));
	EXPECT_EQ(copy->Indexes()[7], model->Indexes()[7]);
}

TEST_F(GuiModelTest, ADamagedDemoModelIsRefusedAndLeftEmpty) {
	// The header and its compression scheme, none.
	const std::string header = std::string("Vorn3 1.5.6 Vitreo AmigaOS4 RDEMO\0\0\0", 36) + Int(0);
	const std::string vertex = std::string(14 * 4, '\0') + std::string(4, '\0');
	// Builds the bytes of one batch record. Only the four ranges vary; the name at the end is
	// preceded by its length, 5 for "gui/a".
	auto batch = [](int32_t firstVert, int32_t numVerts, int32_t firstIndex, int32_t numIndexes) {
		return Int(0) + std::string(16, '\0') + Int(firstVert) + Int(numVerts) + Int(firstIndex) + Int(numIndexes) +
			Int(-1) + Int(5) + "gui/a";
	};
	const std::string oneQuad = Int(4) + vertex + vertex + vertex + vertex;
	const std::string goodIndexes = Int(6) + Int(0) + Int(1) + Int(2) + Int(2) + Int(3) + Int(0);
	// Each record breaks one rule. With 4 vertices and 6 indexes in the lists, a batch from vertex
	// 2 with 4 vertices needs 6, and one from index 3 with 6 indexes needs 9. A batch of 3
	// vertices may use the indexes 0 to 2, but the quad's list contains a 3.
	const struct {
		const char *name;
		std::string body;
	} cases[] = {
		{ "negative vertex count", Int(-1) },
		{ "huge index count", Int(0) + Int(0x7fffffff) },
		{ "vertices beyond the list", oneQuad + goodIndexes + Int(1) + batch(2, 4, 0, 6) },
		{ "indexes beyond the list", oneQuad + goodIndexes + Int(1) + batch(0, 4, 3, 6) },
		{ "index beyond its batch", oneQuad + goodIndexes + Int(1) + batch(0, 3, 0, 6) },
		{ "negative index", oneQuad + Int(3) + Int(0) + Int(-1) + Int(2) + Int(1) + batch(0, 4, 0, 3) },
	};
	for (const auto &c : cases) {
		files.AddFile("demos/bad.demo", header + c.body);
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForReading("demos/bad.demo"));
		axGuiModel *copy = renderSystemLocal.demoGuiDrawModel;
		// Each case is an error of its own, not a run of errors.
		com_errorBurst = 0;
		com_errorSeen = false;
		bool refused = false;
		try {
			copy->ReadFromDemo(&demo);
		} catch (const axException &) {
			refused = true;
		}
		EXPECT_TRUE(refused) << c.name;
		// A refused record must leave nothing half read: no vertices, and the single batch that an
		// empty model has.
		EXPECT_EQ(copy->Verts().Num(), 0) << c.name;
		EXPECT_EQ(copy->Batches().Num(), 1) << c.name;
	}
	// The same record with sound ranges reads.
	files.AddFile("demos/good.demo", header + oneQuad + goodIndexes + Int(1) + batch(0, 4, 0, 6));
	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForReading("demos/good.demo"));
	// The model that refused the damaged records is used again here, so a refusal must not keep it
	// from reading a sound one.
	renderSystemLocal.demoGuiDrawModel->ReadFromDemo(&demo);
	EXPECT_EQ(renderSystemLocal.demoGuiDrawModel->Batches()[0].material, a);
}

}  // namespace
