// Decals: projections, polygons, fading, expiry, overlays, world decals and their drawing.
#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

#include "lib/geometry/Winding.h"
#include "renderer/material/Material.h"
#include "renderer/ViewDef.h"
#include "renderer/models/ModelDecal.h"
#include "renderer/models/ModelOverlay.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"
#include "tests/renderer/scene/SceneModels.h"
#include "tests/renderer/scene/SceneTest.h"

namespace {

// The two decal materials differ in start colour: mark begins at 1, 0.5, 0.25, so each channel can
// be told apart in the colour checks, while other begins white. Both stay one second, fade for one
// more and end at zero. The sealed material carries noOverlays for the force cases.
const char *const DECAL_MATERIALS =
	"textures/decal/mark { DECAL_MACRO decalInfo 1 1 ( 1 0.5 0.25 1 ) ( 0 0 0 0 ) { blend filter map _white "
	"vertexColor } }\n"
	"textures/decal/other { DECAL_MACRO decalInfo 1 1 ( 1 1 1 1 ) ( 0 0 0 0 ) { blend filter map _white "
	"vertexColor } }\n"
	"textures/decal/floor { { map _white } }\n"
	"textures/decal/sealed { noOverlays { map _white } }\n";

// A square of side 2 x half above z with st 0 to 1, facing +z.
axFixedWinding DecalSquare(const axVec3 &centre, float half) {
	// The points run clockwise seen from above. With half 8 at the origin they are (-8, -8), (-8,
	// 8), (8, 8) and (8, -8), so s grows with x and t with y. Changing the order turns the square
	// over.
	axFixedWinding w;
	const float s = half;
	w.AddPoint(axVec5(centre.x - s, centre.y - s, centre.z, 0, 0));
	w.AddPoint(axVec5(centre.x - s, centre.y + s, centre.z, 0, 1));
	w.AddPoint(axVec5(centre.x + s, centre.y + s, centre.z, 1, 1));
	w.AddPoint(axVec5(centre.x + s, centre.y - s, centre.z, 1, 0));
	return w;
}

// Sums over the whole chain, so the result does not depend on how the triangles are split between
// decals. A null chain gives 0.
int ChainIndexes(const axRenderModelDecal *decal) {
	int total = 0;
	for (; decal != nullptr; decal = decal->Next()) {
		total += decal->Triangles().numIndexes;
	}
	return total;
}

// Counts decals, filled or not: a freshly allocated head with no polygons already counts as 1.
int ChainLength(const axRenderModelDecal *decal) {
	int length = 0;
	for (; decal != nullptr; decal = decal->Next()) {
		length++;
	}
	return length;
}

class DecalTest : public SceneTest {
protected:
	void SetUp() override {
		// The material file goes in before the base SetUp and the lookups come after it, since
		// they go through declManager.
		files.AddFile("materials/decals.mtr", DECAL_MATERIALS);
		SceneTest::SetUp();
		mark = declManager->FindMaterial("textures/decal/mark");
		other = declManager->FindMaterial("textures/decal/other");
	}

	// A 64-unit floor at the point, in the world.
	int AddFloor(const axVec3 &origin, const char *material = "textures/decal/floor") {
		// Static, so the number runs on across tests in the same process and each call gets a
		// model name of its own: models/floor0, models/floor1 and so on.
		static int count;
		const std::string name = "models/floor" + std::to_string(count++);
		const renderEntity_t ent =
			SceneEntity(SceneModel(name.c_str(), {SceneFloor(material, axVec3(0, 0, 0), 32)}), origin);
		// The returned handle is what Def and the world's decal calls take.
		return world->AddEntityDef(&ent);
	}
	// Indexes the world's list directly, so the handle must be one that AddEntityDef returned.
	axRenderEntityLocal *Def(int handle) { return world->entityDefs[handle]; }

	// A mark 8 below the point, projected straight down from 16 above.
	decalProjection_t MarkAt(const axVec3 &p, float half = 8.0f, float fadeDepth = 0.0f,
		const axMaterial *material = nullptr) {
		// The square lies 24 below the projection origin: for the point (0, 0, 0) it is at z -8
		// and the origin at z 16. The start time is fixed at 1000. A null material stands for
		// mark, because a default argument cannot name a member. EXPECT rather than ASSERT, as
		// ASSERT needs a function returning void.
		decalProjection_t info;
		EXPECT_TRUE(axRenderModelDecal::CreateProjectionInfo(info, DecalSquare(p - axVec3(0, 0, 8), half),
			p + axVec3(0, 0, 16), true, fadeDepth, material ? material : mark, 1000));
		return info;
	}

	const axMaterial *mark = nullptr;
	const axMaterial *other = nullptr;
};

TEST_F(DecalTest, AProjectionTakesFourPointsWithAPlaneAndATextureArea) {
	decalProjection_t info;
	// One point too few and one too many, on either side of the required four.
	for (int points : {3, 5}) {
		axFixedWinding w = DecalSquare(axVec3(0, 0, 0), 8);
		if (points == 3) {
			w.SetNumPoints(3);
		} else {
			w.AddPoint(axVec5(0, -9, 0, 0.5f, 0));
		}
		// Cleared on each pass, so the text compared below holds the message of this call alone.
		common->Clear();
		EXPECT_FALSE(axRenderModelDecal::CreateProjectionInfo(info, w, axVec3(0, 0, 16), true, 0, mark, 0));
		EXPECT_EQ("axRenderModelDecal::CreateProjectionInfo: winding must have 4 points\n", common->printed);
	}
	axFixedWinding flat = DecalSquare(axVec3(0, 0, 0), 8);
	for (int i = 0; i < 4; i++) {
		// All four points share one st, so the texture area is zero although the square itself has
		// a good plane.
		flat[i].s = flat[i].t = 0.5f;
	}
	EXPECT_FALSE(axRenderModelDecal::CreateProjectionInfo(info, flat, axVec3(0, 0, 16), true, 0, mark, 0));
	axFixedWinding line;
	for (int i = 0; i < 4; i++) {
		// The reverse case: the points lie on the x axis and span no plane, but their st values
		// (0, 0), (1, 0), (0, 1) and (1, 1) are spread out.
		line.AddPoint(axVec5(static_cast<float>(i), 0, 0, static_cast<float>(i & 1), static_cast<float>(i >> 1)));
	}
	EXPECT_FALSE(axRenderModelDecal::CreateProjectionInfo(info, line, axVec3(0, 0, 16), true, 0, mark, 0));

	ASSERT_TRUE(axRenderModelDecal::CreateProjectionInfo(info, DecalSquare(axVec3(0, 0, 0), 8), axVec3(0, 0, 16),
		true, 4, mark, 1000));
	// The square reaches 8 from the centre and the origin is 16 away, so x and y run to 8 + 16 =
	// 24 and z to 0 + 16 = 16 on both sides.
	EXPECT_TRUE(info.projectionBounds[0].Compare(axVec3(-24, -24, -16))) << info.projectionBounds[0].ToString();
	EXPECT_TRUE(info.projectionBounds[1].Compare(axVec3(24, 24, 16))) << info.projectionBounds[1].ToString();
	// One unit of s is 16 units of x.
	EXPECT_NEAR(0.5f, info.textureAxis[0].Distance(axVec3(0, 0, 3)), 1e-5f);
	// At y 4 the point is 12 of the 16 units from the edge at -8, so t is 0.75. The z of 3 plays
	// no part, as the projection is parallel to z.
	EXPECT_NEAR(0.75f, info.textureAxis[1].Distance(axVec3(0, 4, 3)), 1e-5f);
}

TEST_F(DecalTest, APolygonGoesWholeIntoTheFirstDecalOfItsMaterialWithRoom) {
	axRenderModelDecal *head = axRenderModelDecal::Alloc();
	const decalProjection_t info = MarkAt(axVec3(0, 0, 0));
	const axFixedWinding quad = DecalSquare(axVec3(0, 0, 0), 8);
	for (int i = 0; i < 9; i++) {
		// Each call is made on the head, which passes a polygon down the chain when it can't take
		// it. Nine quads of 4 vertices give the 36 below.
		head->AddPolygon(quad, mark, info.fadePlanes, 0, 1000);
	}
	EXPECT_EQ(36, head->Triangles().numVerts);
	// 36 + 4 is more than a decal holds.
	head->AddPolygon(quad, mark, info.fadePlanes, 0, 1000);
	// The tenth quad is not split to fill the head; all 4 of its vertices land in a second decal.
	ASSERT_EQ(2, ChainLength(head));
	EXPECT_EQ(4, head->Next()->Triangles().numVerts);
	// Another material never shares a decal, though the second has room.
	head->AddPolygon(quad, other, info.fadePlanes, 0, 1000);
	// The second decal holds 4 vertices and could take the quad, but its material is mark, so a
	// third decal is started and the second stays at 4.
	ASSERT_EQ(3, ChainLength(head));
	EXPECT_EQ(other, head->Next()->Next()->Material());
	EXPECT_EQ(4, head->Next()->Triangles().numVerts);
	while (head != nullptr) {
		// Next is read before Free, since the decal must not be touched afterwards.
		axRenderModelDecal *next = head->Next();
		axRenderModelDecal::Free(head);
		head = next;
	}
}

TEST_F(DecalTest, VerticesFadeWithTheirDepthAndANonPositiveDepthFadesNothing) {
	// The planes are built with a depth of 4 and stay the same for all cases; a case varies the
	// depth given to AddPolygon.
	const decalProjection_t info = MarkAt(axVec3(0, 0, 0), 8, 4);
	struct fadeCase_t {
		float z;
		float fadeDepth;
		float fade;
	};
	// Fade plane 0 lies 4 above the polygon, at z -4; plane 1 4 below the
	// origin, at z 12.
	const fadeCase_t cases[] = {
		{-8.5f, 4, 0.0f}, {-6, 4, 0.5f}, {0, 4, 1.0f}, {14, 4, 0.5f}, {-8.5f, 0, 1.0f}, {-8.5f, -2, 1.0f},
	};
	// Past a plane the fade falls linearly over the depth. At z -6 a vertex is 2 beyond the plane
	// at -4, so 1 - 2 / 4 = 0.5; at 14 it is 2 beyond the one at 12, again 0.5. At -8.5 it is 4.5
	// beyond, more than the depth, which is held at 0. Between the planes the fade is 1.
	for (const fadeCase_t &c : cases) {
		axRenderModelDecal *decal = axRenderModelDecal::Alloc();
		decal->AddPolygon(DecalSquare(axVec3(0, 0, c.z), 2), mark, info.fadePlanes, c.fadeDepth, 1000);
		EXPECT_NEAR(c.fade, decal->VertexDepthFade(0), 1e-5f) << c.z << " " << c.fadeDepth;
		// Red starts at 1 in mark, so the stored byte is the fade alone, truncated: 0.5 gives 127.
		EXPECT_EQ(static_cast<int>(255 * c.fade), decal->Triangles().verts[0].color[0]) << c.z;
		axRenderModelDecal::Free(decal);
	}
}

TEST_F(DecalTest, TrianglesStayThenFadeThenGoAndEmptyDecalsLeaveTheChain) {
	axRenderModelDecal *head = axRenderModelDecal::Alloc();
	const decalProjection_t info = MarkAt(axVec3(0, 0, 0));
	// Two materials make two decals: the marks of times 1000 and 2000 share the head, and the
	// other of time 3000 sits behind it. The marks are added out of turn to show that the third
	// polygon goes back to the head.
	head->AddPolygon(DecalSquare(axVec3(0, 0, 0), 2), mark, info.fadePlanes, 0, 1000);
	head->AddPolygon(DecalSquare(axVec3(0, 0, 0), 2), other, info.fadePlanes, 0, 3000);
	head->AddPolygon(DecalSquare(axVec3(0, 0, 0), 2), mark, info.fadePlanes, 0, 2000);
	ASSERT_EQ(2, ChainLength(head));
	EXPECT_EQ(12, head->Triangles().numIndexes);
	// Stay 1000, fade 1000: the first mark's triangles go once 2000 old.
	head = axRenderModelDecal::RemoveExpired(head, 2999);
	// At 2999 the first mark is 1999 old, one millisecond short of its end, so both marks' 12
	// indexes remain.
	EXPECT_EQ(12, head->Triangles().numIndexes);
	head = axRenderModelDecal::RemoveExpired(head, 3000);
	// What is left moves to the front: vertices, indexes and start times are packed together, so
	// entry 0 now carries the second mark's time of 2000.
	EXPECT_EQ(6, head->Triangles().numIndexes);
	EXPECT_EQ(4, head->Triangles().numVerts);
	EXPECT_EQ(2000, head->IndexStartTimes()[0]);
	// The marks' decal empties and goes; the other's is the head now.
	head = axRenderModelDecal::RemoveExpired(head, 4000);
	// The second mark is 2000 old at 4000 and goes, while the other is 1000 old. The old head has
	// left the chain, so a caller must go on with the returned pointer.
	ASSERT_EQ(1, ChainLength(head));
	EXPECT_EQ(other, head->Material());
	head = axRenderModelDecal::RemoveExpired(head, 5000);
	EXPECT_EQ(nullptr, head);
}

// RemoveExpired over a long chain, on a thread whose stack a recursion
// over it would overrun.
void *ExpireLongChain(void *arg) {
	// The argument points at the caller's head, which is replaced through it; the thread's own
	// return value is unused.
	auto *head = static_cast<axRenderModelDecal **>(arg);
	*head = axRenderModelDecal::RemoveExpired(*head, 1000000);
	return nullptr;
}

TEST_F(DecalTest, ExpiringALongChainUsesNoStackForItsLength) {
	const decalProjection_t info = MarkAt(axVec3(0, 0, 0));
	// A polygon of 21 points fills a decal: each one starts a new decal.
	axFixedWinding full;
	// Two such polygons would need 42 vertices, more than a decal holds, so none can share. The
	// first fills the empty head and the other 3999 add one decal each.
	for (int i = 0; i < 21; i++) {
		const float a = axMath::TWO_PI * static_cast<float>(i) / 21.0f;
		full.AddPoint(axVec5(axMath::Cos(a), axMath::Sin(a), 0, 0, 0));
	}
	axRenderModelDecal *head = axRenderModelDecal::Alloc();
	for (int i = 0; i < 4000; i++) {
		head->AddPolygon(full, mark, info.fadePlanes, 0, 0);
	}
	ASSERT_EQ(4000, ChainLength(head));
	pthread_attr_t attr;
	pthread_attr_init(&attr);
	// 128 KB over 4000 decals is about 32 bytes each, too little for a call frame per decal.
	pthread_attr_setstacksize(&attr, 128 * 1024);
	pthread_t thread;
	ASSERT_EQ(0, pthread_create(&thread, &attr, ExpireLongChain, &head));
	// The head is read after the join, when the thread has finished writing it.
	pthread_join(thread, nullptr);
	pthread_attr_destroy(&attr);
	EXPECT_EQ(nullptr, head);
}

TEST_F(DecalTest, OnlyTrianglesFacingTheProjectionOfMaterialsThatTakeOverlaysAreMarked) {
	const decalProjection_t info = MarkAt(axVec3(0, 0, 0));
	struct surfaceCase_t {
		// force is copied into the projection for the case; marked says whether any triangles
		// should result.
		sceneSurface_t surface;
		bool force;
		bool marked;
	};
	sceneSurface_t upsideDown = SceneFloor("textures/decal/floor", axVec3(0, 0, 0), 32);
	// The same vertices with each triangle's last two indexes swapped, which turns both triangles
	// to face down, away from the origin above.
	upsideDown.indexes = {0, 2, 1, 0, 3, 2};
	const surfaceCase_t cases[] = {
		{SceneFloor("textures/decal/floor", axVec3(0, 0, 0), 32), false, true},
		{upsideDown, false, false},
		{SceneFloor("textures/decal/sealed", axVec3(0, 0, 0), 32), false, false},
		{SceneFloor("textures/decal/sealed", axVec3(0, 0, 0), 32), true, true},
		// Outside the projection's bounds.
		{SceneFloor("textures/decal/floor", axVec3(0, 0, 40), 32), false, false},
	};
	int n = 0;
	for (const surfaceCase_t &c : cases) {
		const std::string name = "models/case" + std::to_string(n++);
		axRenderModel *model = SceneModel(name.c_str(), {c.surface});
		// The model is projected onto directly, without an entity or a world, so the test derives
		// the face planes itself.
		R_DeriveFacePlanes(model->Surface(0)->geometry);
		// A copy for each case, so that a forced case doesn't carry over into the next.
		decalProjection_t local = info;
		local.force = c.force;
		axRenderModelDecal *decal = axRenderModelDecal::Alloc();
		decal->ProjectOntoModel(model, local);
		// An unmarked decal is still allocated but holds no indexes, so the count tells the cases
		// apart. The floor at z 40 lies above the projection origin at 16.
		EXPECT_EQ(c.marked, decal->Triangles().numIndexes > 0) << name;
		axRenderModelDecal::Free(decal);
	}
}

TEST_F(DecalTest, TheWorldMarksAnEntityOnceWhateverAreasItSpans) {
	// The floor spans both rooms; the mark straddles the doorway.
	const int handle = AddFloor(axVec3(0, 0, 32));
	world->ProjectDecalOntoWorld(DecalSquare(axVec3(0, 0, 24), 8), axVec3(0, 0, 48), true, 0, mark, 1000);
	// The projection through the world is measured first, then repeated below on the one entity.
	// Equal totals show that the second room did not add the same triangles again.
	const int once = ChainIndexes(Def(handle)->decals);
	ASSERT_GT(once, 0);
	world->RemoveDecals(handle);
	EXPECT_EQ(nullptr, Def(handle)->decals);
	world->ProjectDecal(handle, DecalSquare(axVec3(0, 0, 24), 8), axVec3(0, 0, 48), true, 0, mark, 1000);
	EXPECT_EQ(once, ChainIndexes(Def(handle)->decals));
}

TEST_F(DecalTest, OnlyStaticEntitiesTakeDecalsAndOnlyCachedOnesOverlays) {
	const int floor = AddFloor(axVec3(-128, 0, 32));
	// The sprite is the dynamic entity here and the floor the static one; each is given the kind
	// of mark it must refuse.
	renderEntity_t sprite = SceneEntity(renderModelManager->FindModel("_SPRITE"), axVec3(-128, 0, 32));
	sprite.shaderParms[8] = sprite.shaderParms[9] = 64;
	const int dynamic = world->AddEntityDef(&sprite);
	world->ProjectDecal(dynamic, DecalSquare(axVec3(-128, 0, 24), 8), axVec3(-128, 0, 48), true, 0, mark, 1000);
	EXPECT_EQ(nullptr, Def(dynamic)->decals);
	const axPlane axes[2] = {axPlane(1, 0, 0, 0), axPlane(0, 1, 0, 0)};
	world->ProjectOverlay(floor, axes, mark);
	EXPECT_EQ(nullptr, Def(floor)->overlay);

	world->FreeEntityDef(floor);
	// A freed handle is still within the list and the call returns without an error, whereas -1
	// and 99 lie outside it and raise the one ErrorOf returns.
	world->RemoveDecals(floor);
	EXPECT_EQ("axRenderWorld::ProjectOverlay: index = -1", ErrorOf([this] { world->RemoveDecals(-1); }));
	EXPECT_EQ("axRenderWorld::ProjectOverlay: index = 99", ErrorOf([this, axes] { world->ProjectOverlay(99, axes, mark); }));
	EXPECT_EQ("axRenderWorld::ProjectOverlay: index = 99", ErrorOf([this] {
		world->ProjectDecal(99, DecalSquare(axVec3(0, 0, 0), 8), axVec3(0, 0, 16), true, 0, mark, 0);
	}));
}

// Areas along x, 100 apart, each with a floor entity in it.
std::string StripProc(int numAreas) {
	// The nodes form a chain, each cutting off the lowest remaining area, so numAreas areas need
	// one node fewer.
	std::string blocks;
	for (int a = 0; a < numAreas; a++) {
		blocks += AreaModel(a, 100.0f * a + 50.0f);
	}
	blocks += "interAreaPortals { " + std::to_string(numAreas) + " 0 }\n";
	blocks += "nodes { " + std::to_string(numAreas - 1) + "\n";
	for (int n = 0; n + 1 < numAreas; n++) {
		// A child of zero or more is a node, a negative one is area -1 - child. With 12 areas,
		// node 0 splits at x 100 with area 0 (-1) behind and node 1 in front; node 10 splits at
		// 1100 with area 10 (-11) behind and area 11 (-12) in front.
		const int front = n + 2 < numAreas ? n + 1 : -1 - (n + 1);
		blocks += "( 1 0 0 " + std::to_string(-100 * (n + 1)) + " ) " + std::to_string(front) + " " +
				  std::to_string(-1 - n) + "\n";
	}
	return ProcFile(blocks + "}\n");
}

TEST_F(DecalTest, AWorldDecalReachesTheFirstTenAreasAtMost) {
	ASSERT_EQ("", Load("strip", StripProc(12)));
	int floors[12];
	for (int a = 0; a < 12; a++) {
		// Each floor is 64 wide around the middle of its 100-unit area, the first from x 18 to 82,
		// so it belongs to one area and shows whether that one was reached.
		floors[a] = AddFloor(axVec3(100.0f * a + 50.0f, 0, 32));
	}
	axFixedWinding wide;
	// The points turn the same way as in DecalSquare, stretched over all twelve areas from x 0 to
	// 1200, so the winding itself leaves none out.
	wide.AddPoint(axVec5(0, -8, 24, 0, 0));
	wide.AddPoint(axVec5(0, 8, 24, 0, 1));
	wide.AddPoint(axVec5(1200, 8, 24, 1, 1));
	wide.AddPoint(axVec5(1200, -8, 24, 1, 0));
	world->ProjectDecalOntoWorld(wide, axVec3(600, 0, 48), true, 0, mark, 1000);
	for (int a = 0; a < 12; a++) {
		// Areas 0 to 9 are marked; 10 and 11 lie under the same winding but come after the tenth.
		EXPECT_EQ(a < 10, Def(floors[a])->decals != nullptr) << a;
	}
}

TEST_F(DecalTest, AViewDrawsTheDecalsAfterTheirEntityAndDropsThemOnceFaded) {
	const int floor = AddFloor(axVec3(128, 0, 32));
	world->ProjectDecal(floor, DecalSquare(axVec3(128, 0, 24), 8), axVec3(128, 0, 48), true, 0, mark, 1000);
	ASSERT_NE(nullptr, Def(floor)->decals);
	renderView_t view = ViewFrom(axVec3(128, 0, 100), 1500);
	// The first row is the view direction, here straight down onto the floor.
	view.viewAxis = axMat3(axVec3(0, 0, -1), axVec3(0, 1, 0), axVec3(1, 0, 0));
	world->RenderScene(&view);
	const viewDef_t *drawn = QueuedView();
	ASSERT_NE(nullptr, drawn);
	int decals = 0;
	for (int i = 0; i < drawn->drawSurfaceCount; i++) {
		// Adds one for each surface with the decal's material; the floor uses another.
		decals += drawn->drawSurfaces[i]->material == mark;
	}
	EXPECT_EQ(1, decals);
	// Stored colours while they stay; halfway to the end colour at half the
	// fade.
	const axDrawVert &vert = Def(floor)->decals->Triangles().verts[0];
	// vert refers into the live decal, so later renders show their recolouring through it. The
	// stored bytes are 255 times 1, 0.5 and 0.25, truncated.
	EXPECT_EQ(255, vert.color[0]);
	EXPECT_EQ(127, vert.color[1]);
	EXPECT_EQ(63, vert.color[2]);
	view.time = 2000;
	world->RenderScene(&view);
	// At 2000 the stay has just run out and the fade has not begun to show, so the colour is still
	// the stored one.
	EXPECT_EQ(127, vert.color[1]);
	view.time = 2500;
	world->RenderScene(&view);
	// Half the fade is over, so all four channels are halfway to zero: 255 to 127, 127.5 to 63 and
	// 63.75 to 31.
	EXPECT_EQ(127, vert.color[0]);
	EXPECT_EQ(63, vert.color[1]);
	EXPECT_EQ(31, vert.color[2]);
	EXPECT_EQ(127, vert.color[3]);
	// Stay and fade are over at 3000.
	view.time = 3001;
	world->RenderScene(&view);
	// Rendering the view dropped the expired decal, so vert must not be read from here on.
	EXPECT_EQ(nullptr, Def(floor)->decals);
}

}  // namespace
