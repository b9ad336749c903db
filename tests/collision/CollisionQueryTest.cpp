// Collision queries: translations, rotations, contacts, contents and drawing.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "collision/CollisionModelCVars.h"
#include "lib/geometry/TraceModel.h"
#include "lib/math/Angles.h"
#include "lib/math/Quat.h"
#include "tests/support/NullRenderWorld.h"
#include "tests/support/QuietSession.h"
#include "tests/collision/CollisionTest.h"

namespace {

const int MASK_SOLID = 1;

// Records the debug drawing the manager asks for.
class axRecordingRenderWorld : public axNullRenderWorld {
public:
	void DebugArrow(const axVec4 &, const axVec3 &, const axVec3 &, int, int) override { arrows++; }
	void DebugPolygon(const axVec4 &, const axWinding &, int, bool) override { polygons++; }
	int arrows = 0;
	int polygons = 0;
};

// A cube of the half size.
axTraceModel Box(float half) {
	axTraceModel trm;
	trm.SetupBox(axBounds(axVec3(-half, -half, -half), axVec3(half, half, half)));
	return trm;
}

class CollisionQuery : public axCollisionTest {
protected:
	void SetUp() override {
		axCollisionTest::SetUp();
		session = &quietSession;
		axMapFile source;
		AddBoxRoomMap(source);
		LoadMap(source);
	}

	axTraceResult Trace(const axVec3 &start, const axVec3 &end, const axTraceModel *trm, cmHandle_t model = 0,
						const axMat3 &modelAxis = axMat3::identity, const axMat3 &trmAxis = axMat3::identity) {
		axTraceResult result;
		cm.Translation(&result, start, end, trm, trmAxis, MASK_SOLID, model, axVec3(0.0f, 0.0f, 0.0f), modelAxis);
		return result;
	}

	axQuietSession quietSession;
};

struct translationCase_t {
	const char *what;
	axVec3 start;
	axVec3 end;
	// Half size of a box trace model; 0 for a point.
	float box;
	float fraction;
	axVec3 normal;
	axContactType type;
};

TEST_F(CollisionQuery, TranslationsAgainstTheRoomStopAtTheClipMargin) {
	const translationCase_t cases[] = {
		{ "point down to the floor", axVec3(100, 0, 128), axVec3(100, 0, -100), 0, 127.75f / 228.0f, axVec3(0, 0, 1),
		  CONTACT_TRMVERTEX },
		{ "point to the +x wall", axVec3(0, 0, 128), axVec3(300, 0, 128), 0, 255.75f / 300.0f, axVec3(-1, 0, 0),
		  CONTACT_TRMVERTEX },
		{ "point up to the ceiling", axVec3(10, 20, 30), axVec3(10, 20, 400), 0, 225.75f / 370.0f, axVec3(0, 0, -1),
		  CONTACT_TRMVERTEX },
		{ "point in free space", axVec3(0, 0, 128), axVec3(0, 50, 200), 0, 1.0f, axVec3(0, 0, 0), CONTACT_NONE },
		{ "box down to the floor", axVec3(0, 0, 100), axVec3(0, 0, -50), 16, 83.75f / 150.0f, axVec3(0, 0, 1),
		  CONTACT_TRMVERTEX },
		{ "box to the -y wall", axVec3(0, 0, 128), axVec3(0, -400, 128), 16, 239.75f / 400.0f, axVec3(0, 1, 0),
		  CONTACT_TRMVERTEX },
		{ "box in free space", axVec3(0, 0, 128), axVec3(100, 100, 150), 16, 1.0f, axVec3(0, 0, 0), CONTACT_NONE },
	};
	for (const translationCase_t &c : cases) {
		const axTraceModel trm = Box(c.box);
		const axTraceResult result = Trace(c.start, c.end, c.box > 0.0f ? &trm : nullptr);
		EXPECT_NEAR(c.fraction, result.fraction, 1e-5f) << c.what;
		EXPECT_EQ(c.type, result.c.type) << c.what;
		if (c.fraction < 1.0f) {
			EXPECT_NEAR(c.normal.x, result.c.normal.x, 1e-5f) << c.what;
			EXPECT_NEAR(c.normal.y, result.c.normal.y, 1e-5f) << c.what;
			EXPECT_NEAR(c.normal.z, result.c.normal.z, 1e-5f) << c.what;
			EXPECT_EQ(1, result.c.contents) << c.what;
			EXPECT_NE(nullptr, result.c.material) << c.what;
		}
		const axVec3 endpos = c.start + result.fraction * (c.end - c.start);
		EXPECT_TRUE(endpos.Compare(result.endpos, 1e-3f)) << c.what;
	}
}

TEST_F(CollisionQuery, TranslationsAgainstARotatedModelComeBackInWorldSpace) {
	const float angle = 30.0f;
	const axMat3 axis = axAngles(0.0f, angle, 0.0f).ToMat3();
	const float c = std::cos(angle * axMath::DEG2RAD);
	const float s = std::sin(angle * axMath::DEG2RAD);
	// The pillar's face with normal (cos, sin, 0) turned in world space.
	const axVec3 faceNormal = axVec3(1, 0, 0) * axis;
	ASSERT_NEAR(c, faceNormal.x, 1e-5f);
	ASSERT_NEAR(s, faceNormal.y, 1e-5f);
	const axVec3 start(100.0f, 5.0f, 32.0f);
	const axVec3 end(0.0f, 5.0f, 32.0f);
	const axTraceResult point = Trace(start, end, nullptr, 1, axis);
	const float hitX = (32.25f - 5.0f * s) / c;
	EXPECT_NEAR((100.0f - hitX) / 100.0f, point.fraction, 1e-4f);
	EXPECT_NEAR(c, point.c.normal.x, 1e-5f);
	EXPECT_NEAR(s, point.c.normal.y, 1e-5f);
	EXPECT_NEAR(32.0f, point.c.dist, 1e-3f);
	EXPECT_EQ(CONTACT_TRMVERTEX, point.c.type);

	// A thin box: its nearest vertex leads.
	axTraceModel trm;
	trm.SetupBox(axBounds(axVec3(-1, -1, -1), axVec3(1, 1, 1)));
	const axTraceResult box = Trace(start, end, &trm, 1, axis);
	EXPECT_LT(box.fraction, point.fraction);
	EXPECT_GT(box.fraction, point.fraction - 0.03f);
	EXPECT_NEAR(c, box.c.normal.x, 1e-4f);
	EXPECT_NEAR(s, box.c.normal.y, 1e-4f);
	// The contact stops the clip margin in front of the face's plane.
	EXPECT_NEAR(box.c.dist + CM_CLIP_MARGIN, box.c.normal * box.c.point, 1e-2f);
}

TEST_F(CollisionQuery, EdgeAgainstEdgeContactsReportBothEdges) {
	// A long thin box turned 45 degrees about y leads with an edge along y
	// that is longer than the pillar's face: it meets the face's two side
	// edges before anything else.
	axTraceModel trm;
	trm.SetupBox(axBounds(axVec3(-1, -40, -1), axVec3(1, 40, 1)));
	const axMat3 axis = axAngles(45.0f, 0.0f, 0.0f).ToMat3();
	const axVec3 start(100, 0, 32);
	const axTraceResult result = Trace(start, axVec3(0, 0, 32), &trm, 1, axMat3::identity, axis);
	EXPECT_LT(result.fraction, 1.0f);
	EXPECT_GT(result.fraction, 0.0f);
	EXPECT_EQ(CONTACT_EDGE, result.c.type);
	EXPECT_NEAR(1.0f, std::fabs(result.c.normal.x), 1e-4f);
	EXPECT_NEAR(32.0f, std::fabs(result.c.point.y), 1e-3f);
	EXPECT_NE(0, result.c.modelFeature);
	EXPECT_GE(result.c.trmFeature, 1);
	// The normal faces the moving edge.
	EXPECT_GE(result.c.normal * result.endpos - result.c.dist, 0.0f);
}

TEST_F(CollisionQuery, StartEqualToEndIsAPositionTest) {
	const axTraceModel trm = Box(16.0f);
	const axTraceResult free = Trace(axVec3(0, 0, 128), axVec3(0, 0, 128), &trm);
	EXPECT_EQ(1.0f, free.fraction);
	const axTraceResult stuck = Trace(axVec3(0, 0, 8), axVec3(0, 0, 8), &trm);
	EXPECT_EQ(0.0f, stuck.fraction);
	EXPECT_EQ(axVec3(0, 0, 8), stuck.endpos);
}

TEST_F(CollisionQuery, MovesThatStartInSolidGoNowhere) {
	const axTraceModel trm = Box(8.0f);
	const struct {
		const char *what;
		axVec3 start;
		axVec3 end;
		const axTraceModel *trm;
	} cases[] = {
		{ "point in the floor going down out of it", axVec3(100, 0, -32), axVec3(100, 0, -200), nullptr },
		{ "point in the floor going along it", axVec3(100, 0, -32), axVec3(200, 0, -32), nullptr },
		{ "box half in the floor going along it", axVec3(100, 0, 4), axVec3(150, 0, 4), &trm },
		{ "box half in the floor going up out of it", axVec3(100, 0, 4), axVec3(100, 0, 100), &trm },
	};
	for (const auto &c : cases) {
		const axTraceResult result = Trace(c.start, c.end, c.trm);
		EXPECT_EQ(0.0f, result.fraction) << c.what;
		EXPECT_EQ(c.start, result.endpos) << c.what;
		EXPECT_EQ(1, result.c.contents) << c.what;
	}
	// A box placed on the pillar across its edge only touches it and goes.
	EXPECT_EQ(1.0f, Trace(axVec3(30, 0, 72), axVec3(60, 0, 72), &trm, 1).fraction);
	// Only the mask's contents hold a move; a model placed elsewhere is asked where it stands.
	axTraceResult result;
	cm.Translation(&result, axVec3(100, 0, -32), axVec3(100, 0, -200), nullptr, axMat3::identity, 4, 0,
				   axVec3(0, 0, 0), axMat3::identity);
	EXPECT_EQ(1.0f, result.fraction);
	cm.Translation(&result, axVec3(200, 0, 4), axVec3(200, 0, 100), &trm, axMat3::identity, MASK_SOLID, 1,
				   axVec3(200, 0, 0), axAngles(0.0f, 30.0f, 0.0f).ToMat3());
	EXPECT_EQ(0.0f, result.fraction);
	EXPECT_EQ(axVec3(200, 0, 4), result.endpos);
	EXPECT_EQ(1, result.c.contents);
}

TEST_F(CollisionQuery, AShapeChangedBetweenTracesIsTestedAsItNowIs) {
	// One trace model, grown and shrunk in place: resting on the floor it
	// goes, sunk into it it is held.
	axTraceModel trm = Box(8.0f);
	const axVec3 start(100, 0, 8);
	const axVec3 end(150, 0, 8);
	for (const float half : {8.0f, 12.0f, 8.0f, 12.0f}) {
		trm = Box(half);
		EXPECT_EQ(half == 8.0f ? 1.0f : 0.0f, Trace(start, end, &trm).fraction) << half;
	}
	// Moved as a whole, the same shape from another place.
	trm.Translate(axVec3(0, 0, 8));
	EXPECT_EQ(1.0f, Trace(start, end, &trm).fraction);
}

TEST_F(CollisionQuery, AShapeGrownInPlaceFarFromEverythingReachesWhatItNowReaches) {
	// One trace model in open space, then grown in place to reach the +x
	// wall, then shrunk back: each trace sees the shape as it now is.
	axTraceModel trm = Box(16.0f);
	const axVec3 start(0, 0, 128);
	const axVec3 end(200, 0, 128);
	const struct {
		float half;
		float fraction;
	} steps[] = { { 16.0f, 1.0f }, { 120.0f, 135.75f / 200.0f }, { 16.0f, 1.0f }, { 120.0f, 135.75f / 200.0f } };
	for (const auto &step : steps) {
		trm = Box(step.half);
		EXPECT_NEAR(step.fraction, Trace(start, end, &trm).fraction, 1e-5f) << step.half;
	}
}

TEST_F(CollisionQuery, ShapesTakenFromASealedOneReachWhatTheyNowReach) {
	// A sealed shape traced to the +x wall (its start test shrinks it),
	// then shapes taken from it (copied or assigned, then grown in place to
	// reach the wall on a shorter move) and a new sealed shape in the same
	// storage: none is known by the first one's serial, each answers as a
	// plain copy traced afresh does.
	const axVec3 start(0, 0, 128);
	const axVec3 end(200, 0, 128);
	const axBounds grown(axVec3(-120, -120, -120), axVec3(120, 120, 120));
	const struct {
		const char *what;
		std::function<const axTraceModel *(const axSealedTraceModel &, axTraceModel &, std::optional<axSealedTraceModel> &)>
			take;
	} cases[] = {
		{ "copied, then made again", [&](const axSealedTraceModel &s, axTraceModel &t, auto &) {
			 t = axTraceModel(s.Get());
			 t.SetupBox(grown);
			 return &t;
		 } },
		{ "assigned, then made again", [&](const axSealedTraceModel &s, axTraceModel &t, auto &) {
			 t = s.Get();
			 t.SetupBox(grown);
			 return &t;
		 } },
		{ "assigned, then only its vertices grown", [&](const axSealedTraceModel &s, axTraceModel &t, auto &) {
			 t = s.Get();
			 for (int i = 0; i < t.numVerts; i++) {
				 t.verts[i] *= 7.5f;
			 }
			 return &t;
		 } },
		{ "sealed anew where it was", [&](const axSealedTraceModel &, axTraceModel &, auto &storage) {
			 storage.emplace(Box(120.0f));
			 return &storage->Get();
		 } },
	};
	for (const auto &c : cases) {
		std::optional<axSealedTraceModel> storage(std::in_place, Box(16.0f));
		ASSERT_NE(0u, storage->Get().Serial());
		EXPECT_LT(Trace(start, axVec3(400, 0, 128), &storage->Get()).fraction, 1.0f) << c.what;
		axTraceModel taken;
		const axTraceModel *shape = c.take(*storage, taken, storage);
		if (shape == &taken) {
			EXPECT_EQ(0u, taken.Serial()) << c.what;
		}
		const axTraceResult result = Trace(start, end, shape);
		// Afresh: another shape traced between, and the copy elsewhere.
		const axTraceModel other = Box(3.0f);
		Trace(start, end, &other);
		const axTraceModel copy = *shape;
		const axTraceResult fresh = Trace(start, end, &copy);
		EXPECT_LT(fresh.fraction, 1.0f) << c.what;
		EXPECT_EQ(fresh.fraction, result.fraction) << c.what;
		EXPECT_EQ(fresh.endpos, result.endpos) << c.what;
		EXPECT_EQ(fresh.c.normal, result.c.normal) << c.what;
	}
}

TEST_F(CollisionQuery, AShapeOfOtherEdgesMadeInPlaceTracesAsACopyOfItWould) {
	// One trace model made again and again in place as shapes of other
	// edges and faces (and twice the same), traced turned against the cube's
	// corner: each trace answers as a copy of the shape elsewhere does.
	const axBounds bounds(axVec3(-10, -10, -10), axVec3(10, 10, 10));
	const std::function<void(axTraceModel &)> shapes[] = {
		[&](axTraceModel &t) { t.SetupDodecahedron(bounds); },
		[&](axTraceModel &t) { t.SetupBox(bounds); },
		[&](axTraceModel &t) { t.SetupBox(bounds); },
		[&](axTraceModel &t) { t.SetupCylinder(bounds, 6); },
		[&](axTraceModel &t) { t.SetupOctahedron(bounds); },
		[&](axTraceModel &t) { t.SetupDodecahedron(bounds); },
		[&](axTraceModel &t) { t.SetupOctahedron(bounds); },
	};
	const axMat3 turned = axAngles(20.0f, 35.0f, 10.0f).ToMat3();
	const axVec3 start(70, 60, 16);
	const axVec3 end(130, 110, 16);
	axTraceModel inPlace;
	std::vector<axTraceResult> results;
	for (const auto &make : shapes) {
		make(inPlace);
		results.push_back(Trace(start, end, &inPlace, 2, axMat3::identity, turned));
	}
	for (size_t i = 0; i < results.size(); i++) {
		axTraceModel copy;
		shapes[i](copy);
		const axTraceResult fresh = Trace(start, end, &copy, 2, axMat3::identity, turned);
		EXPECT_LT(fresh.fraction, 1.0f) << i;
		EXPECT_EQ(fresh.fraction, results[i].fraction) << i;
		EXPECT_EQ(fresh.endpos, results[i].endpos) << i;
		EXPECT_EQ(fresh.c.normal, results[i].c.normal) << i;
		EXPECT_EQ(fresh.c.point, results[i].c.point) << i;
	}
}

TEST_F(CollisionQuery, AShapeRemadeInPlaceAfterAMoveFindsTheContactsACopyWould) {
	// One trace model moved, asked for its contacts, made again in place as
	// a shape of other edges and faces and asked again with no move between:
	// each answer is a copy's.
	const axBounds bounds(axVec3(-10, -10, -10), axVec3(10, 10, 10));
	const std::function<void(axTraceModel &)> shapes[] = {
		[&](axTraceModel &t) { t.SetupBox(bounds); },
		[&](axTraceModel &t) { t.SetupCylinder(bounds, 6); },
		[&](axTraceModel &t) { t.SetupOctahedron(bounds); },
		[&](axTraceModel &t) { t.SetupDodecahedron(bounds); },
		[&](axTraceModel &t) { t.SetupBox(bounds); },
	};
	const axMat3 tilted = axAngles(5.0f, 0.0f, 3.0f).ToMat3();
	const axVec3 start(0, 0, 10.5f);
	const axVec3 down(0, 0, -1);
	struct answer_t {
		int num;
		axContactInfo contacts[16];
	};
	const auto contactsOf = [&](const axTraceModel &trm) {
		answer_t answer;
		answer.num = cm.Contacts(answer.contacts, 16, start, down, 1.0f, &trm, tilted, MASK_SOLID, 0,
								 axVec3(0, 0, 0), axMat3::identity);
		return answer;
	};
	axTraceModel inPlace;
	std::vector<answer_t> answers;
	std::vector<size_t> made;
	for (size_t i = 0; i + 1 < std::size(shapes); i++) {
		shapes[i](inPlace);
		Trace(start + axVec3(0, 0, 8), start, &inPlace, 0, axMat3::identity, tilted);
		answers.push_back(contactsOf(inPlace));
		made.push_back(i);
		shapes[i + 1](inPlace);
		answers.push_back(contactsOf(inPlace));
		made.push_back(i + 1);
	}
	for (size_t k = 0; k < answers.size(); k++) {
		axTraceModel copy;
		shapes[made[k]](copy);
		const answer_t fresh = contactsOf(copy);
		EXPECT_GT(fresh.num, 0) << k;
		ASSERT_EQ(fresh.num, answers[k].num) << k;
		for (int c = 0; c < fresh.num; c++) {
			EXPECT_EQ(fresh.contacts[c].type, answers[k].contacts[c].type) << k;
			EXPECT_EQ(fresh.contacts[c].trmFeature, answers[k].contacts[c].trmFeature) << k;
			EXPECT_EQ(fresh.contacts[c].modelFeature, answers[k].contacts[c].modelFeature) << k;
			EXPECT_EQ(fresh.contacts[c].point, answers[k].contacts[c].point) << k;
			EXPECT_EQ(fresh.contacts[c].normal, answers[k].contacts[c].normal) << k;
		}
	}
}

TEST_F(CollisionQuery, TranslationsLongerThanTheLimitAreRefused) {
	const axTraceModel trm = Box(1.0f);
	axRecordingRenderWorld world;
	session->rw = &world;
	common->printed.clear();
	const axTraceResult longer = Trace(axVec3(0, 0, 128), axVec3(4096.5f, 0, 128), &trm);
	session->rw = nullptr;
	EXPECT_EQ(0.0f, longer.fraction);
	EXPECT_EQ(axVec3(0, 0, 128), longer.c.point);
	EXPECT_EQ("axCollisionModelManagerLocal::Translation: huge translation\n", common->printed);
	EXPECT_EQ(1, world.arrows);
	const axTraceResult exact = Trace(axVec3(-2000, 0, 128), axVec3(2096, 0, 128), &trm, 1);
	EXPECT_GT(exact.fraction, 0.0f);
	const axTraceResult point = Trace(axVec3(0, 0, 128), axVec3(5000, 0, 128), nullptr, 1);
	EXPECT_EQ(1.0f, point.fraction);
}

TEST_F(CollisionQuery, InvalidHandlesGiveFractionZeroAndTheirLine) {
	for (cmHandle_t handle : { -1, 2049, 5 }) {
		common->printed.clear();
		const axTraceResult result = Trace(axVec3(0, 0, 128), axVec3(10, 0, 128), nullptr, handle);
		EXPECT_EQ(0.0f, result.fraction);
		EXPECT_NE(std::string::npos, common->printed.find("axCollisionModelManagerLocal::Translation: invalid model"));
	}
}

TEST_F(CollisionQuery, ContentsOfPointsAndBoxes) {
	const axMat3 &I = axMat3::identity;
	const axVec3 origin(0, 0, 0);
	EXPECT_EQ(1, cm.Contents(axVec3(0, 0, -32), nullptr, I, MASK_SOLID, 0, origin, I));
	EXPECT_EQ(0, cm.Contents(axVec3(0, 0, 128), nullptr, I, MASK_SOLID, 0, origin, I));
	// On the floor's plane is outside it.
	EXPECT_EQ(0, cm.Contents(axVec3(10, 10, 0), nullptr, I, MASK_SOLID, 0, origin, I));
	// A point ignores the mask.
	EXPECT_EQ(1, cm.Contents(axVec3(0, 0, -32), nullptr, I, 0x4, 0, origin, I));
	const axTraceModel trm = Box(16.0f);
	EXPECT_EQ(1, cm.Contents(axVec3(0, 0, 8), &trm, I, MASK_SOLID, 0, origin, I));
	EXPECT_EQ(0, cm.Contents(axVec3(0, 0, 8), &trm, I, 0x4, 0, origin, I));
	EXPECT_EQ(0, cm.Contents(axVec3(0, 0, 128), &trm, I, MASK_SOLID, 0, origin, I));
	// A rotated model answers for the point in its own coordinates.
	const axMat3 axis = axAngles(0.0f, 45.0f, 0.0f).ToMat3();
	EXPECT_EQ(1, cm.Contents(axVec3(40, 0, 32), nullptr, I, MASK_SOLID, 1, origin, axis));
	EXPECT_EQ(0, cm.Contents(axVec3(40, 0, 32), nullptr, I, MASK_SOLID, 1, origin, I));
	common->printed.clear();
	EXPECT_EQ(0, cm.Contents(axVec3(0, 0, 0), nullptr, I, MASK_SOLID, 7, origin, I));
	EXPECT_EQ("axCollisionModelManagerLocal::Contents: invalid model\n", common->printed);
}

using CollisionPointContents = axCollisionTest;

// Tiles inlaid in a floor split the tree while the floor straddles every
// split, so the floor is filed at the root alone: every point inside it
// still reads solid, as a box there does.
TEST_F(CollisionPointContents, PointsInsideABrushFiledAboveTheLeavesReadItsContents) {
	axMapFile source;
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxBrush(world, axBounds(axVec3(-320, -320, -64), axVec3(320, 320, 0)), "textures/wall");
	for (const float x : { -280.0f, -200.0f, -40.0f, 120.0f, 240.0f }) {
		AddBoxBrush(world, axBounds(axVec3(x, x, -64), axVec3(x + 48, x + 48, 0)), "textures/trim");
	}
	source.AddEntity(world);
	LoadMap(source);
	const cmNode_t *root = cm.models[0]->node;
	ASSERT_NE(root->planeType, -1);
	ASSERT_NE(root->brushes, nullptr) << "the floor is filed at the root";

	std::mt19937 random(7);
	std::uniform_real_distribution<float> across(-319.0f, 319.0f);
	std::uniform_real_distribution<float> down(-63.0f, -1.0f);
	axTraceModel box;
	box.SetupBox(axBounds(axVec3(-0.5f, -0.5f, -0.5f), axVec3(0.5f, 0.5f, 0.5f)));
	const axMat3 &I = axMat3::identity;
	int empty = 0;
	int emptyBoxes = 0;
	for (int i = 0; i < 2000; i++) {
		const axVec3 p(across(random), across(random), down(random));
		empty += cm.Contents(p, nullptr, I, MASK_SOLID, 0, axVec3(0, 0, 0), I) == 0;
		emptyBoxes += cm.Contents(p, &box, I, MASK_SOLID, 0, axVec3(0, 0, 0), I) == 0;
	}
	EXPECT_EQ(0, empty);
	EXPECT_EQ(0, emptyBoxes);
	EXPECT_EQ(0, cm.Contents(axVec3(0, 0, 8), nullptr, I, MASK_SOLID, 0, axVec3(0, 0, 0), I));
}

TEST_F(CollisionQuery, ContactsOfABoxOnTheFloor) {
	const axTraceModel trm = Box(16.0f);
	axContactInfo contacts[16];
	const axMat3 &I = axMat3::identity;
	const int n = cm.Contacts(contacts, 16, axVec3(0, 0, 16.1f), axVec3(0, 0, -1), 1.0f, &trm, I, MASK_SOLID, 0,
							  axVec3(0, 0, 0), I);
	EXPECT_EQ(4, n);
	for (int i = 0; i < n; i++) {
		EXPECT_EQ(CONTACT_TRMVERTEX, contacts[i].type);
		EXPECT_NEAR(1.0f, contacts[i].normal.z, 1e-5f);
		// Already within the clip margin: the contacts are where it stands.
		EXPECT_NEAR(0.1f, contacts[i].point.z, 1e-3f);
	}
	EXPECT_EQ(0, cm.Contacts(contacts, 0, axVec3(0, 0, 16.1f), axVec3(0, 0, -1), 1.0f, &trm, I, MASK_SOLID, 0,
							 axVec3(0, 0, 0), I));
	EXPECT_EQ(0, cm.Contacts(contacts, 16, axVec3(0, 0, 16.1f), axVec3(0, 0, -1), 0.0f, &trm, I, MASK_SOLID, 0,
							 axVec3(0, 0, 0), I));
}

// Every answer a query gives, contacts included, as bits.
std::string AnswerBits(const axTraceResult &r, const axContactInfo *contacts, int numContacts) {
	std::string bits(reinterpret_cast<const char *>(&r.fraction), sizeof(r.fraction));
	bits.append(reinterpret_cast<const char *>(&r.endpos), sizeof(r.endpos));
	bits.append(reinterpret_cast<const char *>(&r.endAxis), sizeof(r.endAxis));
	const auto contact = [&bits](const axContactInfo &c) {
		bits.append(reinterpret_cast<const char *>(&c.type), sizeof(c.type));
		bits.append(reinterpret_cast<const char *>(&c.point), sizeof(c.point));
		bits.append(reinterpret_cast<const char *>(&c.normal), sizeof(c.normal));
		bits.append(reinterpret_cast<const char *>(&c.dist), sizeof(c.dist));
		bits.append(reinterpret_cast<const char *>(&c.contents), sizeof(c.contents));
		bits.append(reinterpret_cast<const char *>(&c.modelFeature), sizeof(c.modelFeature));
		bits.append(reinterpret_cast<const char *>(&c.trmFeature), sizeof(c.trmFeature));
	};
	contact(r.c);
	for (int i = 0; i < numContacts; i++) {
		contact(contacts[i]);
	}
	return bits;
}

// A hash of answers' bits, which are four-byte words: each word is hashed
// low byte first, so both byte orders hash the same values alike.
uint32_t HashOfWords(const std::string &bits) {
	EXPECT_EQ(0u, bits.size() % 4);
	uint32_t hash = 2166136261u;
	for (size_t i = 0; i + 4 <= bits.size(); i += 4) {
		uint32_t word;
		std::memcpy(&word, bits.data() + i, sizeof(word));
		for (int k = 0; k < 4; k++) {
			hash = (hash ^ ((word >> (8 * k)) & 0xffu)) * 16777619u;
		}
	}
	return hash;
}

TEST_F(CollisionQuery, AnswersDoNotDependOnTheQueriesBefore) {
	// The queries remember what they last met to ask it first; the answers
	// come out the same in any order.
	const axTraceModel trm = Box(8.0f);
	const axMat3 &I = axMat3::identity;
	const axMat3 tilted = axAngles(10.0f, 20.0f, 5.0f).ToMat3();
	// A turn's answer, in the world or in collision model 1.
	const auto Turn = [&](const axVec3 &start, const axRotation &rotation, const axTraceModel *shape,
						 const axMat3 &shapeAxis, int model, const axVec3 &origin, const axMat3 &modelAxis) {
		axTraceResult r;
		cm.Rotation(&r, start, rotation, shape, shapeAxis, MASK_SOLID, model, origin, modelAxis);
		return AnswerBits(r, nullptr, 0);
	};
	const std::function<std::string()> queries[] = {
		[&] { return AnswerBits(Trace(axVec3(100, 0, 8.5f), axVec3(150, 0, 8.5f), &trm), nullptr, 0); },
		[&] { return AnswerBits(Trace(axVec3(100, 0, 128), axVec3(150, 20, 100), &trm), nullptr, 0); },
		[&] { return AnswerBits(Trace(axVec3(0, 80, 40), axVec3(0, 80, -10), &trm, 0, I, tilted), nullptr, 0); },
		[&] { return AnswerBits(Trace(axVec3(100, 0, 4), axVec3(150, 0, 4), &trm), nullptr, 0); },
		[&] { return AnswerBits(Trace(axVec3(60, 0, 40), axVec3(20, 0, 40), &trm, 1), nullptr, 0); },
		[&] { return AnswerBits(Trace(axVec3(0, 0, 100), axVec3(0, 0, 50), &trm, 1, I, tilted), nullptr, 0); },
		[&] {
			return Turn(axVec3(100, 0, 8.5f), axRotation(axVec3(108, 0, 0.5f), axVec3(0, 1, 0), 30.0f),
						&trm, I, 0, axVec3(0, 0, 0), I);
		},
		[&] {
			return Turn(axVec3(100, 0, 128), axRotation(axVec3(100, 0, 128), axVec3(0, 0, 1), 45.0f),
						&trm, tilted, 0, axVec3(0, 0, 0), I);
		},
		[&] {
			axContactInfo contacts[16];
			const int n = cm.Contacts(contacts, 16, axVec3(-100, 50, 8.1f), axVec3(0, 0, -1), 0.25f, &trm, tilted,
									  MASK_SOLID, 0, axVec3(0, 0, 0), I);
			return AnswerBits(axTraceResult(), contacts, n);
		},
		// Turns that make what they need as they go: a tilted box on the
		// floor about a tilted axis, a turn past half a circle, a turn in a
		// turned model's frame and a point's.
		[&] {
			return Turn(axVec3(-60, 20, 11), axRotation(axVec3(-58, 21, 11), axVec3(0.6f, 0, 0.8f), -40.0f),
						&trm, tilted, 0, axVec3(0, 0, 0), I);
		},
		[&] {
			return Turn(axVec3(20, 0, 9), axRotation(axVec3(28, 0, 1), axVec3(0, 1, 0), 250.0f),
						&trm, tilted, 0, axVec3(0, 0, 0), I);
		},
		[&] {
			return Turn(axVec3(60, 0, 40), axRotation(axVec3(48, 0, 40), axVec3(0, 0.8f, 0.6f), 170.0f),
						&trm, tilted, 1, axVec3(0, 0, 0), tilted);
		},
		[&] {
			return Turn(axVec3(8, 0, 6), axRotation(axVec3(0, 0, 6), axVec3(0, 1, 0), -120.0f),
						nullptr, I, 0, axVec3(0, 0, 0), I);
		},
	};
	const int count = static_cast<int>(sizeof(queries) / sizeof(queries[0]));
	std::vector<std::string> first;
	for (const auto &query : queries) {
		first.push_back(query());
	}
	for (int round = 0; round < 3; round++) {
		for (int k = 0; k < count; k++) {
			// Backwards, then every second, then every third.
			const int i = round == 0 ? count - 1 - k : (k * (round + 1)) % count;
			EXPECT_EQ(first[i], queries[i]()) << "query " << i << " in round " << round;
		}
	}
}

// Boxes swept, turned and touching all over the room, near its walls and
// the pillar and far from them: each answer, given while the reach tests
// keep the boxes they found clear, is the one a model that has kept none
// gives to the bit.
TEST_F(CollisionQuery, ClearBoxesAnswerAsAFreshWalkDoes) {
	std::mt19937 random(7);
	const auto in = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
	const axTraceModel trm = Box(6.0f);
	const axMat3 &I = axMat3::identity;
	cmModel_t *const worldModel = cm.models[0];
	int clearAnswers = 0;
	for (int i = 0; i < 600; i++) {
		const axVec3 start(in(-250, 250), in(-250, 250), in(2, 250));
		const axVec3 move(in(-24, 24), in(-24, 24), in(-24, 24));
		const axMat3 axis = axAngles(in(-180, 180), in(-180, 180), in(-180, 180)).ToMat3();
		const axRotation turn(start + axVec3(in(-8, 8), in(-8, 8), in(-8, 8)), axAngles(in(-90, 90), in(-180, 180), 0).ToForward(),
			in(-170, 170));
		const int kind = i % 3;
		const auto answer = [&]() {
			axTraceResult r;
			axContactInfo contacts[16];
			int n = 0;
			if (kind == 0) {
				cm.Translation(&r, start, start + move, &trm, axis, MASK_SOLID, 0, axVec3(0, 0, 0), I);
			} else if (kind == 1) {
				cm.Rotation(&r, start, turn, &trm, axis, MASK_SOLID, 0, axVec3(0, 0, 0), I);
			} else {
				r = axTraceResult();
				n = cm.Contacts(contacts, 16, start, move * (1.0f / move.Length()), 2.0f, &trm, axis, MASK_SOLID, 0,
					axVec3(0, 0, 0), I);
			}
			return AnswerBits(r, contacts, n);
		};
		clearAnswers += worldModel->numClearBoxes > 0;
		const std::string kept = answer();
		worldModel->ForgetClearBoxes();
		EXPECT_EQ(answer(), kept) << "query " << i << " of kind " << kind;
		// Half the queries go on with the boxes the fresh walk kept.
		if (i % 2) {
			answer();
		}
	}
	EXPECT_GT(clearAnswers, 100);
}

// The trace-model slot is loaded anew for each shape: what was clear of the
// last shape is not clear of the next.
TEST_F(CollisionQuery, TheTraceModelSlotForgetsWhatWasClearOfItsLastShape) {
	const axTraceModel box = Box(8.0f);
	const axTraceModel mover = Box(4.0f);
	axTraceResult result;
	ASSERT_EQ(CM_TRM_SLOT, cm.SetupTrmModel(box, nullptr));
	// Past the small box at 20 units from its centre: clear.
	cm.Translation(&result, axVec3(-40, 20, 0), axVec3(40, 20, 0), &mover, axMat3::identity, MASK_SOLID,
		CM_TRM_SLOT, axVec3(0, 0, 0), axMat3::identity);
	EXPECT_EQ(1.0f, result.fraction);
	axTraceModel big;
	big.SetupBox(axBounds(axVec3(-32, -32, -32), axVec3(32, 32, 32)));
	ASSERT_EQ(CM_TRM_SLOT, cm.SetupTrmModel(big, nullptr));
	cm.Translation(&result, axVec3(-40, 20, 0), axVec3(40, 20, 0), &mover, axMat3::identity, MASK_SOLID,
		CM_TRM_SLOT, axVec3(0, 0, 0), axMat3::identity);
	EXPECT_LT(result.fraction, 0.1f);
}

struct rotationCase_t {
	float angle;
	// The first step's share of the whole angle.
	float steps;
};

TEST_F(CollisionQuery, RotationsSplitIntoStepsOfAtMost180Degrees) {
	// A point 300 from the room's vertical axis at 45 degrees meets a wall
	// when it has turned to acos(255.75 / 300) from an axis.
	const float radius = 300.0f;
	const axVec3 start(radius * std::sqrt(0.5f), radius * std::sqrt(0.5f), 128.0f);
	const float hitTurn = 45.0f - std::acos(255.75f / radius) * axMath::RAD2DEG;
	for (float angle : { 179.0f, 180.0f, 360.0f, 720.0f, -179.0f, -720.0f }) {
		axTraceResult result;
		const axRotation rotation(axVec3(0, 0, 128), axVec3(0, 0, 1), angle);
		cm.Rotation(&result, start, rotation, nullptr, axMat3::identity, MASK_SOLID, 0, axVec3(0, 0, 0),
					axMat3::identity);
		EXPECT_NEAR(hitTurn / std::fabs(angle), result.fraction, 2e-5f) << angle;
		const float reach = std::fmax(std::fabs(result.endpos.x), std::fabs(result.endpos.y));
		EXPECT_NEAR(255.75f, reach, 0.05f) << angle;
		EXPECT_EQ(CONTACT_TRMVERTEX, result.c.type) << angle;
	}
}

TEST_F(CollisionQuery, FreeRotationsTurnTheWholeAngle) {
	const axTraceModel trm = Box(8.0f);
	const axVec3 start(100.0f, 0.0f, 128.0f);
	for (float angle : { 90.0f, 179.0f, 180.0f, 360.0f, 720.0f }) {
		axTraceResult result;
		const axRotation rotation(axVec3(0, 0, 128), axVec3(0, 0, 1), angle);
		cm.Rotation(&result, start, rotation, &trm, axMat3::identity, MASK_SOLID, 0, axVec3(0, 0, 0),
					axMat3::identity);
		EXPECT_EQ(1.0f, result.fraction) << angle;
		const axVec3 expected = (start - rotation.origin) * rotation.ToMat3() + rotation.origin;
		EXPECT_TRUE(expected.Compare(result.endpos, 1e-2f)) << angle;
		EXPECT_TRUE(result.endAxis.Compare(rotation.ToMat3(), 1e-5f)) << angle;
	}
	// A box turning a full circle through the pillar stops before it.
	axTraceResult result;
	const axRotation rotation(axVec3(50, 50, 40), axVec3(0, 0, 1), 360.0f);
	cm.Rotation(&result, axVec3(0, 50, 40), rotation, &trm, axMat3::identity, MASK_SOLID, 1, axVec3(0, 0, 0),
				axMat3::identity);
	EXPECT_LT(result.fraction, 1.0f);
	EXPECT_GT(result.fraction, 0.0f);
	EXPECT_EQ(0, cm.Contents(result.endpos, &trm, result.endAxis, MASK_SOLID, 1, axVec3(0, 0, 0), axMat3::identity));
}

TEST_F(CollisionQuery, TraceModelSlotTakesAConvexBox) {
	const axTraceModel trm = Box(8.0f);
	EXPECT_EQ(CM_TRM_SLOT, cm.SetupTrmModel(trm, nullptr));
	const cmModel_t *slot = cm.models[CM_TRM_SLOT];
	int polygons = 0;
	for (const cmPolygonRef_t *ref = slot->node->polygons; ref; ref = ref->next) {
		polygons++;
	}
	EXPECT_EQ(6, polygons);
	EXPECT_EQ(cm.trmPolygons[5], slot->node->polygons);
	ASSERT_NE(nullptr, slot->node->brushes);
	EXPECT_EQ(6, slot->node->brushes->brush->numPlanes);
	// The slot is traced against like any model.
	const axTraceResult result = Trace(axVec3(50, 0, 0), axVec3(0, 0, 0), nullptr, CM_TRM_SLOT);
	EXPECT_NEAR((50.0f - 8.25f) / 50.0f, result.fraction, 1e-5f);
	axTraceModel none;
	EXPECT_EQ(CM_TRM_SLOT, cm.SetupTrmModel(none, nullptr));
	EXPECT_EQ(nullptr, slot->node->polygons);
	EXPECT_EQ(nullptr, slot->node->brushes);
}

// Two boxes on one floor have coplanar bottoms and tops: turning about the
// vertical, those planes come no nearer and do not hold the turn.
TEST_F(CollisionQuery, BoxesOnOneFloorTurnIntoEachOtherAsRaisedOnesDo) {
	const axTraceModel trm = Box(8.0f);
	ASSERT_EQ(CM_TRM_SLOT, cm.SetupTrmModel(trm, nullptr));
	for (float angle : { 90.0f, -90.0f }) {
		// The box at (40, 0) turns about the origin into the slot's box at (0, -+40).
		const axVec3 slotOrigin(0.0f, angle > 0.0f ? -40.0f : 40.0f, 0.0f);
		const axRotation rotation(axVec3(0, 0, 0), axVec3(0, 0, 1), angle);
		axTraceResult level, raised;
		cm.Rotation(&level, axVec3(40, 0, 0), rotation, &trm, axMat3::identity, MASK_SOLID, CM_TRM_SLOT, slotOrigin,
					axMat3::identity);
		cm.Rotation(&raised, axVec3(40, 0, 3), rotation, &trm, axMat3::identity, MASK_SOLID, CM_TRM_SLOT, slotOrigin,
					axMat3::identity);
		EXPECT_GT(raised.fraction, 0.5f) << angle;
		EXPECT_LT(raised.fraction, 0.8f) << angle;
		EXPECT_NEAR(raised.fraction, level.fraction, 1e-4f) << angle;
		EXPECT_EQ(0, cm.Contents(level.endpos, &trm, level.endAxis, MASK_SOLID, CM_TRM_SLOT, slotOrigin,
								 axMat3::identity)) << angle;
	}
}

// A whole turn about an axis point off the shape's plane, grazing the floor
// so that the full sweep runs: the end is that of the rotation made afresh,
// to the bit, in the world and against a turned model.
TEST_F(CollisionQuery, WholeTurnsEndWhereTheRotationMadeAfreshTakesThem) {
	const axTraceModel trm = Box(8.0f);
	const axMat3 tilted = axAngles(0.0f, 30.0f, 0.0f).ToMat3();
	const axMat3 turnedModel = axAngles(0.0f, 90.0f, 0.0f).ToMat3();
	for (const axMat3 *modelAxis : { &axMat3::identity, &turnedModel }) {
		for (float angle : { 20.0f, -35.0f }) {
			const axVec3 start(-120.0f, 10.0f, 10.5f);
			axVec3 axis(0.1f, 0.05f, 1.0f);
			axis.Normalize();
			const axRotation rotation(axVec3(-140.0f, 3.0f, 90.0f), axis, angle);
			axTraceResult result;
			cm.Rotation(&result, start, rotation, &trm, tilted, MASK_SOLID, 0, axVec3(0, 0, 0), *modelAxis);
			ASSERT_EQ(1.0f, result.fraction) << angle;
			const axRotation afresh(rotation.origin, rotation.vec, angle);
			const axVec3 endpos = (start - afresh.origin) * afresh.ToMat3() + afresh.origin;
			const axMat3 endAxis = tilted * afresh.ToMat3();
			EXPECT_EQ(0, std::memcmp(&endpos, &result.endpos, sizeof(endpos))) << angle;
			EXPECT_EQ(0, std::memcmp(&endAxis, &result.endAxis, sizeof(endAxis))) << angle;
		}
	}
}

// Boxes swept along and into the floor, walls and pillar, their bounds
// touching the faces' bounds or just clear of them, their positions and
// contacts there: every answer to the bit, as the polygon tests gave them
// when each took its first look at a polygon itself.
TEST_F(CollisionQuery, QueriesGrazingTheRoomGiveTheAnswersTheyGave) {
	const axTraceModel trm = Box(8.0f);
	const axMat3 &I = axMat3::identity;
	const axMat3 tilted = axAngles(10.0f, 20.0f, 5.0f).ToMat3();
	std::string bits;
	const struct {
		axVec3 start, end;
		cmHandle_t model;
		const axMat3 *trmAxis;
	} moves[] = {
		{ axVec3(-100, -100, 8), axVec3(100, -100, 8), 0, &I },
		{ axVec3(-100, -100, 8.25f), axVec3(-100, 100, 8.25f), 0, &I },
		{ axVec3(200, 0, 40), axVec3(248, 0, 40), 0, &I },
		{ axVec3(200, 0, 40), axVec3(260, 10, 30), 0, &tilted },
		{ axVec3(100, 40, 72), axVec3(-100, 40, 72), 1, &I },
		{ axVec3(100, 40, 60), axVec3(-100, 40, 60), 1, &I },
		{ axVec3(100, 0, 30), axVec3(40, 0, 30), 1, &tilted },
		{ axVec3(-60, -60, 100), axVec3(-39.5f, -39.5f, 8.5f), 1, &I },
		{ axVec3(0, 0, 40), axVec3(0, 0, 0), 0, &tilted },
		{ axVec3(248, 248, 248), axVec3(248, 248, 248), 0, &I },
		{ axVec3(40, 0, 8), axVec3(40, 0, 8), 1, &I },
		{ axVec3(40.2f, 0, 30), axVec3(40.2f, 0, 30), 1, &tilted },
	};
	for (const auto &m : moves) {
		bits += AnswerBits(Trace(m.start, m.end, &trm, m.model, I, *m.trmAxis), nullptr, 0);
		axContactInfo contacts[16];
		const axVec3 dir = m.start == m.end ? axVec3(0, 0, -1) : (m.end - m.start) * (1.0f / (m.end - m.start).Length());
		const int n = cm.Contacts(contacts, 16, m.start, dir, 2.0f, &trm, *m.trmAxis, MASK_SOLID, m.model,
			axVec3(0, 0, 0), I);
		axTraceResult none;
		std::memset(static_cast<void *>(&none), 0, sizeof(none));
		bits += AnswerBits(none, contacts, n);
	}
	EXPECT_EQ(3560555445u, HashOfWords(bits));
}

// Start tests of boxes resting on the floor, against the walls, the pillar
// and the cube, upright and tilted, just clear and just in: the cheap
// proofs of a clear start give the full tests' answers to the bit.
TEST_F(CollisionQuery, StartTestsAtRestGiveTheAnswersTheyGave) {
	// Drawn and turned in float sums and products and square roots alone, so
	// that both byte orders' builds test the same shapes.
	std::mt19937 random(11);
	const auto in = [&random](float lo, float hi) {
		return lo + (hi - lo) * (static_cast<float>(random() >> 8) * (1.0f / 16777216.0f));
	};
	// One draw after another: a constructor's arguments are drawn in no set order.
	const auto vec = [&in](float lo, float hi) {
		axVec3 v;
		for (int k = 0; k < 3; k++) {
			v[k] = in(lo, hi);
		}
		return v;
	};
	const axMat3 &I = axMat3::identity;
	const axVec3 spots[] = { axVec3(-100, -100, 0), axVec3(-248, 0, 0), axVec3(0, 248, 0), axVec3(40, 0, 64),
		axVec3(140, 116, 32), axVec3(-200, 200, 248) };
	std::string bits;
	for (int i = 0; i < 480; i++) {
		const float half = in(2, 12);
		const axTraceModel trm = Box(half);
		const axVec3 &spot = spots[i % 6];
		// Upright, tipped by a little as resting bodies are, or turned anyhow.
		const float tip = i % 3 == 1 ? 0.004f : 1.0f;
		const axVec3 turn = vec(-tip, tip);
		axQuat q(turn.x, turn.y, turn.z, i % 3 == 2 ? in(-1.0f, 1.0f) : 1.0f);
		const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
		const axMat3 axis = i % 3 == 0 ? I : axQuat(q.x / length, q.y / length, q.z / length, q.w / length).ToMat3();
		const axVec3 away = spot.z == 248 ? axVec3(0, 0, -1) : spot.z > 0 && i % 6 == 3 ? axVec3(0, 0, 1) :
			spot.x == -248 ? axVec3(1, 0, 0) : spot.y == 248 ? axVec3(0, -1, 0) : axVec3(0, 0, 1);
		const float gap = in(-0.3f, 1.3f);
		const axVec3 start = spot + away * (half + gap) + vec(-4, 4) * (away.z != 0.0f ? 1.0f : 0.0f);
		const cmHandle_t model = i % 6 == 3 ? 1 : 0;
		bits += AnswerBits(Trace(start, start, &trm, model, I, axis), nullptr, 0);
		const float across = in(-1, 1);
		const float along = in(-1, 1);
		bits += AnswerBits(Trace(start, start - away * 0.5f + axVec3(across, along, 0), &trm, model, I, axis),
			nullptr, 0);
		const int contents = cm.Contents(start, &trm, axis, MASK_SOLID, model, axVec3(0, 0, 0), I);
		bits.append(reinterpret_cast<const char *>(&contents), sizeof(contents));
	}
	EXPECT_EQ(4138199089u, HashOfWords(bits));
}

// A vertex that is not a number is inside every brush whose bounds the
// shape's meet, as no plane has it in front: a shape just clear of the floor
// is held by it, whatever its other vertices.
TEST_F(CollisionQuery, AShapeWithAVertexNotANumberIsHeldByTheBrushItsBoundsMeet) {
	axTraceModel trm = Box(8.0f);
	const axVec3 start(-100, -100, 8.5f);
	EXPECT_EQ(1.0f, Trace(start, start, &trm).fraction);
	trm.verts[3].y = std::nanf("");
	const axTraceResult held = Trace(start, start, &trm);
	EXPECT_EQ(0.0f, held.fraction);
	EXPECT_EQ(1, held.c.contents);
	EXPECT_EQ(1, cm.Contents(start, &trm, axMat3::identity, MASK_SOLID, 0, axVec3(0, 0, 0), axMat3::identity));
}

TEST_F(CollisionQuery, CollisionTestPrintsItsTimingsEveryFrame) {
	for (axCVar *cvar : { &cm_testCollision, &cm_testRotation, &cm_testModel, &cm_testTimes, &cm_testRandomMany,
						  &cm_testOrigin, &cm_testReset, &cm_testBox, &cm_testBoxRotation, &cm_testWalk,
						  &cm_testLength, &cm_testRadius, &cm_testAngle }) {
		cvarSystem->Register(cvar);
	}
	cvarSystem->SetCVarString("cm_testTimes", "20");
	common->printed.clear();
	cm.DebugOutput(axVec3(0, 0, 128));
	EXPECT_EQ("", common->printed);
	cvarSystem->SetCVarString("cm_testCollision", "1");
	for (int frame = 0; frame < 2; frame++) {
		common->printed.clear();
		cm.DebugOutput(axVec3(0, 0, 128));
		EXPECT_NE(std::string::npos, common->printed.find("  20 translations: ")) << common->printed;
		EXPECT_NE(std::string::npos, common->printed.find("  20 rotation: ")) << common->printed;
	}
	EXPECT_STREQ("0.00 0.00 128.00", cm_testOrigin.GetString());
	cvarSystem->SetCVarString("cm_testTimes", "20000");
	cvarSystem->SetCVarString("cm_testRotation", "0");
	common->printed.clear();
	cm.DebugOutput(axVec3(0, 0, 128));
	EXPECT_EQ(0u, common->printed.find(" 20K translations: ")) << common->printed;
}

TEST_F(CollisionQuery, DrawModelDrawsEveryEdgeOnceOrFilledPolygons) {
	for (axCVar *cvar : { &cm_drawMask, &cm_drawColor, &cm_drawFilled, &cm_drawInternal, &cm_drawNormals,
						  &cm_backFaceCull }) {
		cvarSystem->Register(cvar);
	}
	axRecordingRenderWorld world;
	session->rw = &world;
	cm.DrawModel(2, axVec3(0, 0, 0), axMat3::identity, axVec3(0, 0, 128), 0.0f);
	EXPECT_EQ(12, world.arrows);
	cvarSystem->SetCVarString("cm_drawFilled", "1");
	world.arrows = 0;
	cm.DrawModel(2, axVec3(0, 0, 0), axMat3::identity, axVec3(0, 0, 128), 0.0f);
	EXPECT_EQ(0, world.arrows);
	EXPECT_EQ(6, world.polygons);
	cvarSystem->SetCVarString("cm_drawMask", "water");
	world.polygons = 0;
	cm.DrawModel(2, axVec3(0, 0, 0), axMat3::identity, axVec3(0, 0, 128), 0.0f);
	EXPECT_EQ(0, world.polygons);
	session->rw = nullptr;
}

TEST(CollisionContentsNames, ConvertBothWays) {
	axCommonRecording common;
	EXPECT_STREQ("solid,playerclip", ContentsToString(0x9));
	EXPECT_EQ(0x9, ContentsFromString("solid,playerclip"));
	EXPECT_EQ(0x9, ContentsFromString("SOLID , PLAYERCLIP"));
	EXPECT_STREQ("", ContentsToString(0x200));
	EXPECT_EQ(0, ContentsFromString(""));
	EXPECT_EQ(0, ContentsFromString("none,nothing"));
	EXPECT_EQ(0x8000, ContentsFromString("flashlight_trigger"));
	// What no token can hold ends the names.
	EXPECT_EQ(0x1, ContentsFromString("solid,\x7fwater"));
	EXPECT_EQ(0, ContentsFromString("s\x7flid"));
}

}
