// Material deforms: move, expand, sprites, tubes, eyeballs and turbulence.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/decl/DeclTable.h"
#include "renderer/FrameData.h"
#include "renderer/ViewDef.h"
#include "renderer/deform/Deform.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/material/MaterialTest.h"
#include "tests/support/TriSurfShapes.h"

namespace {

// Runs material deforms over small hand-built surfaces and compares the resulting vertices and
// indexes with expected values. Each test defines its materials, calls Start and then sends
// surfaces through Deform, which points the one shared draw surface at the material, its evaluated
// registers and the source. The returned surface carries the indexes, while the deformed vertices
// arrive in the member verts. The next call can replace verts, so a test checks it before
// deforming again. Sources are collected in made and freed in TearDown while the surface allocator
// is still up.
class DeformTest : public MaterialTest {
protected:
	void SetUp() override {
		MaterialTest::SetUp();
		R_InitTriSurfData();
		R_InitFrameData();
		// Elements 0, 5, 10 and 15 are the diagonal, so this is the identity: view positions in
		// the tests can be given directly in the surface's own coordinates.
		for (int i = 0; i < 16; i++) {
			entity.modelMatrix[i] = (i % 5) == 0 ? 1.0f : 0.0f;
		}
		view.renderView.viewAxis.Identity();
	}
	void TearDown() override {
		for (srfTriangles_t *tri : made) {
			R_FreeStaticTriSurf(tri);
		}
		R_ShutdownFrameData();
		R_PurgeTriSurfData(nullptr);
		R_ShutdownTriSurfData();
		MaterialTest::TearDown();
	}
	// The deformed geometry of the surface under the material.
	srfTriangles_t *Deform(const char *material, srfTriangles_t *source) {
		// Recorded before the deform runs, so that TearDown frees the source even when the call
		// throws, as the last tube case does.
		made.push_back(source);
		surf.material = Material(material);
		// The registers live in a member because the draw surface keeps only a raw pointer to
		// them; a local vector would leave it dangling after the return.
		registers = Evaluate(surf.material);
		surf.registers = registers.data();
		surf.surface = source;
		surf.entity = &entity;
		return R_DeformedSurface(&surf, &view, verts);
	}
	static srfTriangles_t *Square(const std::vector<axVec3> &corners) {
		// Both triangles share the diagonal from corner 0 to corner 2, so the corners must be
		// given in order around the quad.
		return MakeSurface(corners, {0, 1, 2, 0, 2, 3});
	}

	visibleEntity_t entity = {};
	viewDef_t view = {};
	drawSurface_t surf = {};
	std::vector<float> registers;
	axDrawVert *verts = nullptr;
	std::vector<srfTriangles_t *> made;
};

void ExpectVec(const axVec3 &a, const axVec3 &b) {
	EXPECT_NEAR(a.x, b.x, 1e-4f);
	EXPECT_NEAR(a.y, b.y, 1e-4f);
	EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(DeformTest, MoveAndExpandShiftEveryVertexAndShareTheIndexes) {
	Define("textures/move", "{ deform move 5 { map _white } }");
	Define("textures/expand", "{ deform expand 2 { map _white } }");
	Start();
	srfTriangles_t *source = Square({axVec3(0, 0, 0), axVec3(1, 0, 0), axVec3(1, 1, 0), axVec3(0, 1, 0)});
	for (int i = 0; i < 4; i++) {
		// Vertex 2 alone points down. Expand follows the normals and sends it the other way, while
		// move ignores them and shifts x by 5.
		source->verts[i].normal = axVec3(0, 0, i == 2 ? -1.0f : 1.0f);
	}
	const srfTriangles_t *moved = Deform("textures/move", source);
	ASSERT_NE(moved, nullptr);
	EXPECT_EQ(moved->indexes, source->indexes);
	// The positions come back through verts instead of the returned surface, which borrows the
	// source's index array.
	EXPECT_EQ(moved->verts, nullptr);
	EXPECT_EQ(moved->numVerts, 4);
	ExpectVec(verts[2].xyz, axVec3(6, 1, 0));
	EXPECT_EQ(source->verts[2].xyz, axVec3(1, 1, 0)) << "the source moved";

	// A second surface is needed because Deform puts every source in made: passing the first one
	// twice would free it twice.
	srfTriangles_t *again = MakeSurface({axVec3(0, 0, 0), axVec3(1, 0, 0), axVec3(1, 1, 0), axVec3(0, 1, 0)}, {0, 1, 2, 0, 2, 3});
	for (int i = 0; i < 4; i++) {
		again->verts[i].normal = source->verts[i].normal;
	}
	ASSERT_NE(Deform("textures/expand", again), nullptr);
	ExpectVec(verts[0].xyz, axVec3(0, 0, 2));
	ExpectVec(verts[2].xyz, axVec3(1, 1, -2));
}

TEST_F(DeformTest, SpritesFaceTheViewerAndMirrorsSwapTheirSides) {
	Define("textures/sprite", "{ deform sprite { map _white } }");
	Start();
	const std::vector<axVec3> quad = {axVec3(5, 1, 1), axVec3(5, -1, 1), axVec3(5, -1, -1), axVec3(5, 1, -1)};
	// The centre is (5, 0, 0) and each corner lies 1.41421 from it, so the half side is about
	// 0.99985. A plain 1 would miss by 0.00015, more than ExpectVec's tolerance.
	const float r = static_cast<float>(std::sqrt(2.0) * 0.707);
	srfTriangles_t *sprite = Deform("textures/sprite", Square(quad));
	ASSERT_NE(sprite, nullptr);
	EXPECT_NE(sprite->indexes, surf.surface->indexes);
	const int expected[6] = {0, 1, 2, 0, 2, 3};
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(sprite->indexes[i], expected[i]);
	}
	// Left is the view's y axis, up its z.
	ExpectVec(verts[0].xyz, axVec3(5, r, r));
	ExpectVec(verts[1].xyz, axVec3(5, -r, r));
	ExpectVec(verts[2].xyz, axVec3(5, -r, -r));
	ExpectVec(verts[3].xyz, axVec3(5, r, -r));
	EXPECT_EQ(verts[2].st, axVec2(1, 1));
	EXPECT_EQ(verts[3].st, axVec2(0, 1));

	// Mirroring negates the left axis only: vertex 0 goes from y = r to y = -r and keeps its
	// height.
	view.mirrored = true;
	ASSERT_NE(Deform("textures/sprite", Square(quad)), nullptr);
	ExpectVec(verts[0].xyz, axVec3(5, -r, r));

	// Four corners at one point collapse to it.
	view.mirrored = false;
	ASSERT_NE(Deform("textures/sprite", Square(std::vector<axVec3>(4, axVec3(2, 3, 4)))), nullptr);
	for (int i = 0; i < 4; i++) {
		ExpectVec(verts[i].xyz, axVec3(2, 3, 4));
	}

	// Not quads: warned, left alone.
	EXPECT_EQ(Deform("textures/sprite", MakeSurface({axVec3(0, 0, 0), axVec3(1, 0, 0), axVec3(0, 1, 0)}, {0, 1, 2})),
		nullptr);
	EXPECT_TRUE(Warned("R_AutospriteDeform: shader had odd vertex count"));
	// Four vertices pass the vertex check, so this case reaches the separate check of the index
	// count.
	EXPECT_EQ(Deform("textures/sprite", MakeSurface(quad, {0, 1, 2})), nullptr);
	EXPECT_TRUE(Warned("R_AutospriteDeform: autosprite had odd index count"));
}

TEST_F(DeformTest, TubesTurnAboutTheirLongAxisTowardTheViewer) {
	Define("textures/tube", "{ deform tube { map _white } }");
	Start();
	const std::vector<axVec3> quad = {axVec3(0, -0.5f, 0), axVec3(10, -0.5f, 0), axVec3(10, 0.5f, 0), axVec3(0, 0.5f, 0)};
	// From above it stays as it is.
	view.renderView.viewOrigin = axVec3(5, 0, 10);
	ASSERT_NE(Deform("textures/tube", Square(quad)), nullptr);
	for (int i = 0; i < 4; i++) {
		ExpectVec(verts[i].xyz, quad[i]);
	}
	// From the side it stands up. The two unit edges tie: the first listed,
	// from vertex 1 to 2, counts as the shortest.
	view.renderView.viewOrigin = axVec3(5, 10, 0);
	ASSERT_NE(Deform("textures/tube", Square(quad)), nullptr);
	// The middles of the short edges, (0, 0, 0) and (10, 0, 0), stay put. The unit width turns
	// from y to z, half of it on either side of the axis.
	ExpectVec(verts[1].xyz, axVec3(10, 0, 0.5f));
	ExpectVec(verts[2].xyz, axVec3(10, 0, -0.5f));
	ExpectVec(verts[3].xyz, axVec3(0, 0, -0.5f));
	ExpectVec(verts[0].xyz, axVec3(0, 0, 0.5f));
	// Not quads is an error.
	EXPECT_ANY_THROW(Deform("textures/tube", MakeSurface(quad, {0, 1, 2})));
}

TEST_F(DeformTest, EyeballsNeedThreeIslandsOfFewTriangles) {
	Define("textures/eye", "{ deform eyeBall { map _white } }");
	Start();
	std::vector<axVec3> points;
	std::vector<int> indexes;
	// Every triangle gets three vertices of its own, and base is taken before they are added, so
	// the helper can also append to points that are already there.
	auto addTriangle = [&](const axVec3 &at, float size) {
		const int base = static_cast<int>(points.size());
		points.insert(points.end(), {at, at + axVec3(size, 0, 0), at + axVec3(0, size, 0)});
		indexes.insert(indexes.end(), {base, base + 1, base + 2});
	};
	// The triangles are 1 wide and 3 apart, so none of them touch; the surface is refused for
	// their number.
	for (int i = 0; i < 61; i++) {
		addTriangle(axVec3(static_cast<float>(i) * 3, 0, 0), 1);
	}
	EXPECT_EQ(Deform("textures/eye", MakeSurface(points, indexes)), nullptr);
	EXPECT_NE(common->printed.find("R_EyeballDeform: too many triangles in surface"), std::string::npos);

	points.clear();
	indexes.clear();
	addTriangle(axVec3(0, 0, 0), 1);
	addTriangle(axVec3(5, 0, 0), 1);
	// The next check compares the whole printed text, so the earlier message has to go first.
	common->Clear();
	EXPECT_EQ(Deform("textures/eye", MakeSurface(points, indexes)), nullptr);
	EXPECT_EQ(common->printed, "R_EyeballDeform: 2 triangle islands\n");

	// An eye of two triangles sharing an edge, a one-triangle origin beside
	// it and a focus far off: only the eye is drawn, projected along the
	// line from the origin to the focus.
	points = {axVec3(0, -1, -1), axVec3(0, 1, -1), axVec3(0, 1, 1), axVec3(0, -1, 1)};
	indexes = {0, 1, 2, 0, 2, 3};
	// Four eye corners come before it, so this triangle uses vertices 4 to 6 and the focus 7 to 9.
	addTriangle(axVec3(-2, 0, 0), 0.5f);
	addTriangle(axVec3(100, 0, 0), 0.5f);
	const srfTriangles_t *eye = Deform("textures/eye", MakeSurface(points, indexes));
	ASSERT_NE(eye, nullptr);
	// The source has 12 indexes; the origin and focus triangles are dropped and the eye's 6
	// remain.
	EXPECT_EQ(eye->numIndexes, 6);
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(eye->indexes[i], indexes[i]);
	}
	// The eye's corners spread about the texture's centre.
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(verts[i].xyz, points[i]);
		EXPECT_GT(std::fabs(verts[i].st.x - 0.5f) + std::fabs(verts[i].st.y - 0.5f), 0.1f) << i;
	}
}

TEST_F(DeformTest, TurbulenceWobblesTheTextureThroughItsTable) {
	DefineTable("wave", "{ { 0, 1, 0, -1 } }");
	Define("textures/turbulent", "{ deform turbulent wave 0.5 0.25 2 { map _white } }");
	Start();
	srfTriangles_t *source = Square({axVec3(0, 0, 0), axVec3(100, 0, 0), axVec3(100, 50, 0), axVec3(0, 50, 10)});
	ASSERT_NE(Deform("textures/turbulent", source), nullptr);
	const axDeclTable *table = static_cast<const axDeclTable *>(surf.material->GetDeformDecl());
	ASSERT_NE(table, nullptr);
	for (int i = 0; i < 4; i++) {
		const axVec3 &p = source->verts[i].xyz;
		// Vertex 0 gives f = 0.5 and vertex 1, at x = 100, gives 2 * 0.3 + 0.5 = 1.1. The second
		// coordinate reads the same table half a unit further on.
		const float f = 2.0f * static_cast<float>(p.x * 0.003 + p.y * 0.007 + p.z * 0.011) + 0.5f;
		EXPECT_FLOAT_EQ(verts[i].st.x, 0.5f * table->Lookup(f)) << i;
		EXPECT_FLOAT_EQ(verts[i].st.y, 0.5f * table->Lookup(f + 0.5f)) << i;
		EXPECT_EQ(verts[i].xyz, p);
	}
	// The loop compares with the table's own Lookup and would also pass if that returned a
	// constant; this check rules it out.
	EXPECT_NE(verts[1].st.x, verts[0].st.x) << "no wobble";
}

TEST_F(DeformTest, FlaresAndParticlesAreNoGeometryDeform) {
	Define("textures/flare", "{ deform flare 1.5 { map _white } }");
	Define("textures/plain", "{ { map _white } }");
	Start();
	const std::vector<axVec3> quad = {axVec3(0, 0, 0), axVec3(1, 0, 0), axVec3(1, 1, 0), axVec3(0, 1, 0)};
	EXPECT_EQ(Deform("textures/flare", Square(quad)), nullptr);
	EXPECT_EQ(Deform("textures/plain", Square(quad)), nullptr);
	// The draw surface keeps its geometry.
	srfTriangles_t *source = Square(quad);
	// This source does not pass through Deform, so it must be listed by hand to be freed.
	made.push_back(source);
	surf.surface = source;
	// The material is still textures/plain from the call before.
	R_DeformDrawSurf(&surf);
	EXPECT_EQ(surf.surface, source);
}

} // namespace
