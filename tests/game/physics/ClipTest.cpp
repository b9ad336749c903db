// The clip world: its tree, touch queries, traces and their limits.
#include <memory>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/Worldspawn.h"
#include "tests/game/physics/PhysicsTest.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/NullRenderWorld.h"

namespace {

const axBounds unitBox(axVec3(-8, -8, -8), axVec3(8, 8, 8));

class ClipTest : public axPhysicsTest {
protected:
	// The statistics line, and the counters set to 0.
	std::string Statistics() {
		common->Clear();
		gameLocal.clip.PrintStatistics();
		return common->printed;
	}
	axClipModel *Point(axEntity *ent, const axVec3 &origin) {
		axTraceModel trm;
		trm.SetupBox(unitBox);
		scratch.push_back(std::make_unique<axClipModel>(trm));
		scratch.back()->SetEntity(ent);
		scratch.back()->SetPosition(origin, axMat3::identity);
		return scratch.back().get();
	}
	std::vector<std::unique_ptr<axClipModel>> scratch;
	// A box linked across the root's split plane at x = 0, so in leaves on
	// both sides.
	axClipModel *AcrossTheSplit(axEntity *ent) {
		return LinkedBox(ent, axBounds(axVec3(-20, 10, 10), axVec3(20, 12, 12)), axVec3::origin);
	}

	void TearDown() override {
		scratch.clear();
		axPhysicsTest::TearDown();
	}
};

using models = std::vector<axClipModel *>;

// The clip models whose bounds hold the point, newest link first.
models TouchingPoint(const axVec3 &at) {
	axClipModel *list[4];
	const int n = gameLocal.clip.ClipModelsTouchingBounds(axBounds(at), -1, list, 4);
	return models(list, list + n);
}

TEST_F(ClipTest, TheTreeOfALongWorldEndsInLeavesOfOneSize) {
	axMapFile source;
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxBrush(world, axBounds(axVec3(-2048, -512, -512), axVec3(-2032, -496, -496)), "textures/wall");
	AddBoxBrush(world, axBounds(axVec3(2032, 496, 496), axVec3(2048, 512, 512)), "textures/wall");
	source.AddEntity(world);
	common->Clear();
	LoadLevel(source);
	EXPECT_NE(common->printed.find("map bounds are (4096.0, 1024.0, 1024.0)\n"), std::string::npos) << common->printed;
	EXPECT_NE(common->printed.find("max clip sector is (64.0, 128.0, 128.0)\n"), std::string::npos);
}

TEST_F(ClipTest, TouchQueriesListEachClipModelOnceAndDropWhatDoesNotFit) {
	LoadRoom();
	axEntity *ent = Spawn(1, "crate");
	// Across the root's split plane at x = 0 and over many leaves.
	std::unique_ptr<axClipModel> wide(LinkedBox(ent, axBounds(axVec3(-200, -8, 0), axVec3(200, 8, 16)), axVec3::origin));
	std::unique_ptr<axClipModel> onPlane(LinkedBox(ent, axBounds(axVec3(-17, -8, 0), axVec3(-1, 8, 16)), axVec3::origin));
	axClipModel *list[8];
	for (int pass = 0; pass < 2; pass++) {
		SCOPED_TRACE(pass);
		const int n = gameLocal.clip.ClipModelsTouchingBounds(
			axBounds(axVec3(-250, -250, 0), axVec3(250, 250, 100)), -1, list, 8);
		ASSERT_EQ(n, 2);
		EXPECT_TRUE((list[0] == wide.get() && list[1] == onPlane.get()) ||
			(list[1] == wide.get() && list[0] == onPlane.get()));
	}
	// From the far side of the plane, within the link margin.
	EXPECT_EQ(gameLocal.clip.ClipModelsTouchingBounds(axBounds(axVec3(0, 0, 0), axVec3(0, 0, 0)), CONTENTS_SOLID, list, 8), 2);
	EXPECT_EQ(gameLocal.clip.ClipModelsTouchingBounds(axBounds(axVec3(0, 0, 0), axVec3(0, 0, 0)), CONTENTS_WATER, list, 8), 0);
	// Inverted bounds touch nothing; two clip models of one entity are one entity.
	EXPECT_EQ(gameLocal.clip.ClipModelsTouchingBounds(axBounds(axVec3(1, 0, 0), axVec3(0, 0, 0)), -1, list, 8), 0);
	axEntity *entities[4];
	EXPECT_EQ(gameLocal.clip.EntitiesTouchingBounds(axBounds(axVec3(-250, -250, 0), axVec3(250, 250, 100)), -1, entities, 4), 1);
	EXPECT_EQ(entities[0], ent);

	common->Clear();
	EXPECT_EQ(gameLocal.clip.ClipModelsTouchingBounds(axBounds(axVec3(-5, -5, 0), axVec3(5, 5, 5)), -1, list, 0), 0);
	EXPECT_FALSE(common->warnings.empty());
	EXPECT_EQ(common->warnings[0], "axClip::ClipModelsTouchingBounds_r: max count");
}

TEST_F(ClipTest, ADisabledClipModelIsPassedOverAndComesBackInItsPlace) {
	LoadRoom();
	axEntity *ent = Spawn(1, "crate");
	const axBounds box(axVec3(10, 10, 10), axVec3(12, 12, 12));
	std::unique_ptr<axClipModel> first(LinkedBox(ent, box, axVec3::origin));
	std::unique_ptr<axClipModel> second(LinkedBox(ent, box, axVec3::origin));
	std::unique_ptr<axClipModel> third(LinkedBox(ent, box, axVec3::origin));
	const auto touching = [] { return TouchingPoint(axVec3(11, 11, 11)); };
	// The newest link first.
	EXPECT_EQ(touching(), (models{third.get(), second.get(), first.get()}));
	second->Disable();
	EXPECT_EQ(touching(), (models{third.get(), first.get()}));
	third->Disable();
	second->Enable();
	EXPECT_EQ(touching(), (models{second.get(), first.get()}));
	third->Enable();
	EXPECT_EQ(touching(), (models{third.get(), second.get(), first.get()}));
	// Unlinked while disabled and linked again: the newest.
	first->Disable();
	first->Unlink();
	EXPECT_EQ(touching(), (models{third.get(), second.get()}));
	first->Enable();
	first->Link(gameLocal.clip);
	EXPECT_EQ(touching(), (models{first.get(), third.get(), second.get()}));
	// Linked while disabled, found once enabled; a far query finds none.
	second->Disable();
	second->Link(gameLocal.clip);
	EXPECT_EQ(touching(), (models{first.get(), third.get()}));
	second->Enable();
	EXPECT_EQ(touching(), (models{second.get(), first.get(), third.get()}));
	axClipModel *list[4];
	EXPECT_EQ(gameLocal.clip.ClipModelsTouchingBounds(axBounds(axVec3(-100, -100, 10)), -1, list, 4), 0);
}

// Linked again in the leaves it was in, enabled or not, a clip model takes
// the place and age of a new link in each of them; linked into others it
// leaves the old ones. Either way a gathering made before no longer holds.
TEST_F(ClipTest, LinkingAgainInTheSameLeavesMakesTheNewestLink) {
	LoadRoom();
	axEntity *ent = Spawn(1, "crate");
	std::unique_ptr<axClipModel> first(AcrossTheSplit(ent)), second(AcrossTheSplit(ent)), third(AcrossTheSplit(ent));
	const auto touching = TouchingPoint;
	const axVec3 left(-15, 11, 11), right(15, 11, 11);
	const auto moved = [&](axClipModel *model, const axVec3 &by) {
		clipGathering_t near;
		gameLocal.clip.Gather(near, axBounds(left));
		EXPECT_TRUE(gameLocal.clip.Holds(near));
		model->Link(gameLocal.clip, ent, 0, by, axMat3::identity);
		EXPECT_FALSE(gameLocal.clip.Holds(near));
	};
	EXPECT_EQ(touching(left), (models{third.get(), second.get(), first.get()}));
	moved(first.get(), axVec3(0.5f, 0, 0));
	for (const axVec3 &at : {left, right}) {
		EXPECT_EQ(touching(at), (models{first.get(), third.get(), second.get()}));
	}
	third->Disable();
	moved(third.get(), axVec3(0, 0.25f, 0));
	EXPECT_EQ(touching(right), (models{first.get(), second.get()}));
	third->Enable();
	for (const axVec3 &at : {left, right}) {
		EXPECT_EQ(touching(at), (models{third.get(), first.get(), second.get()}));
	}
	// Far off, in other leaves only.
	moved(second.get(), axVec3(0, 200, 0));
	for (const axVec3 &at : {left, right}) {
		EXPECT_EQ(touching(at), (models{third.get(), first.get()}));
	}
	EXPECT_EQ(touching(right + axVec3(0, 200, 0)), (models{second.get()}));
	moved(second.get(), axVec3::origin);
	EXPECT_EQ(touching(left), (models{second.get(), third.get(), first.get()}));
}

TEST_F(ClipTest, AClipModelUnlinkedForARelinkIsGoneUntilLinkedAsANewLinkWouldBe) {
	LoadRoom();
	axEntity *ent = Spawn(1, "crate");
	std::unique_ptr<axClipModel> first(AcrossTheSplit(ent)), second(AcrossTheSplit(ent)), third(AcrossTheSplit(ent));
	const auto touching = TouchingPoint;
	const axVec3 left(-15, 11, 11), right(15, 11, 11), far(0, 200, 0);
	const auto lifted = [&](axClipModel *model) {
		clipGathering_t near;
		gameLocal.clip.Gather(near, axBounds(left));
		model->UnlinkForRelink();
		EXPECT_FALSE(model->IsLinked());
		EXPECT_FALSE(gameLocal.clip.Holds(near));
	};
	const auto linked = [&](axClipModel *model, const axVec3 &at) {
		clipGathering_t near;
		gameLocal.clip.Gather(near, axBounds(left));
		model->Link(gameLocal.clip, ent, 0, at, axMat3::identity);
		EXPECT_TRUE(model->IsLinked());
		EXPECT_FALSE(gameLocal.clip.Holds(near));
	};
	// Taken back in the same leaves: the newest link in each.
	lifted(second.get());
	for (const axVec3 &at : {left, right}) {
		EXPECT_EQ(touching(at), (models{third.get(), first.get()}));
	}
	linked(second.get(), axVec3(0.5f, 0, 0));
	for (const axVec3 &at : {left, right}) {
		EXPECT_EQ(touching(at), (models{second.get(), third.get(), first.get()}));
	}
	// Linked elsewhere: the kept records give way to new ones.
	lifted(first.get());
	linked(first.get(), far);
	for (const axVec3 &at : {left, right}) {
		EXPECT_EQ(touching(at), (models{second.get(), third.get()}));
	}
	EXPECT_EQ(touching(right + far), (models{first.get()}));
	// Switched off meanwhile, then on: as an unlinked clip model would be.
	lifted(third.get());
	third->Disable();
	third->Enable();
	EXPECT_EQ(touching(left), (models{second.get()}));
	linked(third.get(), axVec3::origin);
	EXPECT_EQ(touching(left), (models{third.get(), second.get()}));
	// The sectors' counts stay true: with every model gone from a side and
	// one linked there again, a search still walks down to it.
	lifted(second.get());
	second.reset();
	lifted(third.get());
	linked(third.get(), far);
	EXPECT_TRUE(touching(left).empty());
	first->Link(gameLocal.clip, ent, 0, axVec3::origin, axMat3::identity);
	EXPECT_EQ(touching(left), (models{first.get()}));
	EXPECT_EQ(touching(right + far), (models{third.get()}));
}

TEST_F(ClipTest, TouchQueriesSeeTheContentsAndBoundsALinkedClipModelHasNow) {
	LoadRoom();
	axEntity *ent = Spawn(1, "crate");
	std::unique_ptr<axClipModel> box(LinkedBox(ent, axBounds(axVec3(10, 10, 10), axVec3(14, 14, 14)), axVec3::origin));
	// Each side of the box and of the query widens by the link margin of 1.
	const auto touches = [](float x, int contentMask) {
		axClipModel *list[4];
		return gameLocal.clip.ClipModelsTouchingBounds(axBounds(axVec3(x, 12, 12)), contentMask, list, 4);
	};
	EXPECT_EQ(touches(12, CONTENTS_SOLID), 1);
	EXPECT_EQ(touches(12, CONTENTS_WATER), 0);
	box->SetContents(CONTENTS_WATER);
	EXPECT_EQ(touches(12, CONTENTS_SOLID), 0);
	EXPECT_EQ(touches(12, CONTENTS_WATER), 1);
	EXPECT_EQ(touches(8.1f, CONTENTS_WATER), 1);
	EXPECT_EQ(touches(16.1f, CONTENTS_WATER), 0);
	// A step inside its leaves.
	box->Link(gameLocal.clip, ent, 0, axVec3(0.25f, 0, 0), axMat3::identity);
	EXPECT_EQ(touches(8.1f, CONTENTS_WATER), 0);
	EXPECT_EQ(touches(16.1f, CONTENTS_WATER), 1);
}

// Linking, unlinking and switching take no memory of their own once the
// link records' pool has a block: a leaf's list runs through the records,
// also in leaves that never held a clip model before.
TEST_F(ClipTest, LinkingTakesNoMemoryBeyondThePoolsBlocks) {
	LoadRoom();
	axEntity *ent = Spawn(1, "crate");
	// Across the root's split plane, so in leaves on both sides.
	const axBounds box(axVec3(-20, -2, 0), axVec3(20, 2, 2));
	std::vector<std::unique_ptr<axClipModel>> models;
	for (int i = 0; i < 64; i++) {
		models.emplace_back(LinkedBox(ent, box, axVec3(0, 100, 10)));
		models.back()->Unlink();
	}
	const axVec3 elsewhere(0, -100, 40);
	int news = 0;
	{
		axCountingAllocator counting;
		for (int pass = 0; pass < 4; pass++) {
			for (auto &model : models) {
				model->Unlink();
				model->Link(gameLocal.clip, ent, 0, elsewhere, axMat3::identity);
			}
			for (size_t i = 0; i < models.size(); i += 2) {
				models[i]->Disable();
			}
			for (size_t i = 0; i < models.size(); i += 2) {
				models[i]->Enable();
			}
		}
		news = counting.News() + counting.Allocs();
	}
	EXPECT_EQ(news, 0);
	axClipModel *list[128];
	EXPECT_EQ(gameLocal.clip.ClipModelsTouchingBounds(box + elsewhere, -1, list, 128), 64);
	EXPECT_EQ(list[0], models.back().get()) << "the newest link first";
}

TEST_F(ClipTest, The4097thCandidateIsDropped) {
	LoadRoom();
	axEntity *ent = Spawn(1, "crate");
	std::vector<std::unique_ptr<axClipModel>> models;
	for (int i = 0; i < 4097; i++) {
		models.emplace_back(LinkedBox(ent, axBounds(axVec3(10, 10, 10), axVec3(12, 12, 12)), axVec3::origin));
	}
	std::vector<axClipModel *> list(4096);
	common->Clear();
	EXPECT_EQ(gameLocal.clip.ClipModelsTouchingBounds(axBounds(axVec3(11, 11, 11)), -1, list.data(), 4096), 4096);
	EXPECT_EQ(common->warnings, std::vector<std::string>{"axClip::ClipModelsTouchingBounds_r: max count"});
	// The world's nearest hit and the candidates' together: one query each.
	axTraceResult tr;
	EXPECT_TRUE(gameLocal.clip.Translation(tr, axVec3(11, 11, 100), axVec3(11, 11, -10), nullptr, axMat3::identity,
		CONTENTS_SOLID, nullptr));
	EXPECT_EQ(tr.c.entityNum, 1);
}

TEST_F(ClipTest, TheWorldIsAskedFirstAndNamedByItsNumber) {
	LoadRoom();
	axWorldspawn *world = Spawn<axWorldspawn>(ENTITYNUM_WORLD, "world");
	axEntity *crate = Spawn(1, "crate");
	std::unique_ptr<axClipModel> box(LinkedBox(crate, unitBox, axVec3(0, 0, 100)));
	axTraceResult tr;
	Statistics();

	// Down onto the floor: 200 of 210 units, less the collision epsilon; the
	// box is above the start and not in the way.
	EXPECT_TRUE(gameLocal.clip.Translation(tr, axVec3(0, 0, 80), axVec3(0, 0, -130), nullptr, axMat3::identity,
		CONTENTS_SOLID, nullptr));
	EXPECT_NEAR(tr.fraction, 80.0f / 210.0f, 0.002f);
	EXPECT_EQ(tr.c.entityNum, ENTITYNUM_WORLD);
	EXPECT_EQ(Statistics(), "t = 1  , r = 0  , m = 0  , render = 0  , contents = 0  , contacts = 0  \n");

	// A free trace names nothing; one starting in solid stops at once without the entities.
	EXPECT_FALSE(gameLocal.clip.Translation(tr, axVec3(0, 0, 50), axVec3(0, 0, 60), nullptr, axMat3::identity,
		CONTENTS_SOLID, nullptr));
	EXPECT_EQ(tr.c.entityNum, ENTITYNUM_NONE);
	EXPECT_TRUE(gameLocal.clip.Translation(tr, axVec3(0, 0, -32), axVec3(0, 0, -32), Point(nullptr, axVec3::origin),
		axMat3::identity, CONTENTS_SOLID, nullptr));
	EXPECT_EQ(tr.fraction, 0.0f);
	EXPECT_EQ(tr.c.entityNum, ENTITYNUM_WORLD);
	Statistics();

	// The world as pass entity: only the entities are traced.
	EXPECT_FALSE(gameLocal.clip.Translation(tr, axVec3(50, 50, 50), axVec3(50, 50, -200), nullptr, axMat3::identity,
		CONTENTS_SOLID, world));
	EXPECT_EQ(tr.fraction, 1.0f);
	EXPECT_EQ(tr.c.entityNum, 0);
	EXPECT_EQ(tr.endpos, axVec3(50, 50, -200));
	EXPECT_TRUE(gameLocal.clip.Translation(tr, axVec3(0, 0, 200), axVec3(0, 0, -200), nullptr, axMat3::identity,
		CONTENTS_SOLID, world));
	EXPECT_EQ(tr.c.entityNum, 1);
	EXPECT_EQ(Statistics(), "t = 1  , r = 0  , m = 0  , render = 0  , contents = 0  , contacts = 0  \n");

	// A box whose top is flush with the floor is hit at the floor's fraction:
	// the world, found first, stays.
	std::unique_ptr<axClipModel> flat(LinkedBox(crate, axBounds(axVec3(-8, -8, -8), axVec3(8, 8, 0)), axVec3(100, 0, 0)));
	EXPECT_TRUE(gameLocal.clip.Translation(tr, axVec3(100, 0, 80), axVec3(100, 0, -130), nullptr, axMat3::identity,
		CONTENTS_SOLID, nullptr));
	EXPECT_EQ(tr.c.entityNum, ENTITYNUM_WORLD);
}

TEST_F(ClipTest, AProjectilePassesThroughItsLauncherAndItsSiblings) {
	LoadRoom();
	axEntity *launcher = Spawn(1, "launcher");
	axEntity *sibling = Spawn(2, "sibling");
	axEntity *shot = Spawn(3, "shot");
	axEntity *other = Spawn(4, "other");
	GiveBox(launcher, unitBox, axVec3(0, 0, 100));
	GiveBox(sibling, unitBox, axVec3(0, 0, 60));
	GiveBox(shot, unitBox, axVec3(0, 0, 150));
	sibling->GetPhysics()->GetClipModel()->SetOwner(launcher);
	shot->GetPhysics()->GetClipModel()->SetOwner(launcher);
	axTraceResult tr;
	EXPECT_TRUE(gameLocal.clip.Translation(tr, axVec3(0, 0, 140), axVec3(0, 0, -10), nullptr, axMat3::identity,
		CONTENTS_SOLID, shot));
	EXPECT_EQ(tr.c.entityNum, ENTITYNUM_WORLD);
	GiveBox(other, unitBox, axVec3(0, 0, 30));
	EXPECT_TRUE(gameLocal.clip.Translation(tr, axVec3(0, 0, 140), axVec3(0, 0, -10), nullptr, axMat3::identity,
		CONTENTS_SOLID, shot));
	EXPECT_EQ(tr.c.entityNum, 4);
	// The launcher's own trace skips what it owns.
	EXPECT_TRUE(gameLocal.clip.Translation(tr, axVec3(0, 0, 90), axVec3(0, 0, 20), nullptr, axMat3::identity,
		CONTENTS_SOLID, launcher));
	EXPECT_EQ(tr.c.entityNum, 4);
}

TEST_F(ClipTest, AHugeTranslationOfAShapeIsRefusedAndAPointIsTraced) {
	LoadRoom();
	axEntity *crate = Spawn(1, "crate");
	axTraceResult tr;
	const axVec3 start(0, 0, 100);
	const axVec3 end(4097, 0, 100);
	struct Case {
		axClipModel *mdl;
		const char *printed;
	};
	const Case cases[] = {
		{Point(crate, start), "huge translation for clip model 0 on entity 1 'crate'\n"},
		{Point(nullptr, start), "huge translation for clip model 0\n"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.printed);
		common->Clear();
		EXPECT_TRUE(gameLocal.clip.Translation(tr, start, end, c.mdl, axMat3::identity, CONTENTS_SOLID, nullptr));
		EXPECT_EQ(common->printed, c.printed);
		EXPECT_EQ(tr.fraction, 0.0f);
		EXPECT_EQ(tr.endpos, start);
		EXPECT_EQ(tr.c.point, start);
		EXPECT_EQ(tr.c.entityNum, ENTITYNUM_WORLD);
		EXPECT_TRUE(gameLocal.clip.Motion(tr, start, end, axRotation(start, axVec3(0, 0, 1), 10), c.mdl,
			axMat3::identity, CONTENTS_SOLID, nullptr));
		EXPECT_EQ(tr.fraction, 0.0f);
	}
	common->Clear();
	EXPECT_TRUE(gameLocal.clip.Translation(tr, start, end, nullptr, axMat3::identity, CONTENTS_SOLID, nullptr));
	EXPECT_NEAR(tr.endpos.x, 256.0f, 0.5f);
	EXPECT_EQ(common->printed, "");
}

TEST_F(ClipTest, AMotionBlockedInItsTranslationTurnsFreely) {
	LoadRoom();
	axTraceResult tr;
	// A roll keeps the box's extent along x, so the wall does not stop it.
	const axRotation turn(axVec3(0, 0, 100), axVec3(1, 0, 0), 45);
	axClipModel *box = Point(nullptr, axVec3::origin);
	Statistics();
	EXPECT_TRUE(gameLocal.clip.Motion(tr, axVec3(0, 0, 100), axVec3(400, 0, 100), turn, box, axMat3::identity,
		CONTENTS_SOLID, nullptr));
	EXPECT_EQ(tr.fraction, 1.0f);
	EXPECT_NEAR(tr.endpos.x, 248.0f, 0.5f);
	EXPECT_TRUE(tr.endAxis.Compare(turn.ToMat3(), 1e-5f));
	EXPECT_LT(tr.c.normal.x, -0.9f);
	// A motion counts itself, its parts theirs.
	EXPECT_EQ(Statistics(), "t = 1  , r = 1  , m = 1  , render = 0  , contents = 0  , contacts = 0  \n");
	// Without a move it is free and no hit.
	EXPECT_FALSE(gameLocal.clip.Motion(tr, axVec3(0, 0, 100), axVec3(0, 0, 100), axRotation(axVec3::origin, axVec3(0, 0, 1), 0), box,
		axMat3::identity, CONTENTS_SOLID, nullptr));
	EXPECT_EQ(tr.fraction, 1.0f);
	// A rotation alone runs as one.
	EXPECT_FALSE(gameLocal.clip.Motion(tr, axVec3(0, 0, 100), axVec3(0, 0, 100), turn, box, axMat3::identity,
		CONTENTS_SOLID, nullptr));
	EXPECT_EQ(Statistics(), "t = 0  , r = 1  , m = 2  , render = 0  , contents = 0  , contacts = 0  \n");
}

TEST_F(ClipTest, ContentsAddOnlyNewBitsOfTheMask) {
	LoadRoom();
	axEntity *a = Spawn(1, "triggerA");
	axEntity *b = Spawn(2, "triggerB");
	std::unique_ptr<axClipModel> first(LinkedBox(a, unitBox, axVec3(0, 0, 100), 0, CONTENTS_TRIGGER));
	std::unique_ptr<axClipModel> second(LinkedBox(b, unitBox, axVec3(0, 0, 100), 0, CONTENTS_TRIGGER));
	Statistics();
	EXPECT_EQ(gameLocal.clip.Contents(axVec3(0, 0, 100), nullptr, axMat3::identity, CONTENTS_TRIGGER | CONTENTS_SOLID, nullptr),
		CONTENTS_TRIGGER);
	EXPECT_EQ(Statistics(), "t = 0  , r = 0  , m = 0  , render = 0  , contents = 2  , contacts = 0  \n");
	EXPECT_EQ(gameLocal.clip.Contents(axVec3(0, 0, 100), nullptr, axMat3::identity, CONTENTS_SOLID, nullptr), 0);
	EXPECT_EQ(gameLocal.clip.Contents(axVec3(0, 0, -32), nullptr, axMat3::identity, CONTENTS_SOLID, nullptr), CONTENTS_SOLID);
	// The rotated box is placed before its candidates are found.
	const axMat3 turned = axRotation(axVec3::origin, axVec3(0, 0, 1), 30).ToMat3();
	EXPECT_EQ(gameLocal.clip.Contents(axVec3(0, 0, 90), Point(nullptr, axVec3::origin), turned, CONTENTS_TRIGGER, nullptr),
		CONTENTS_TRIGGER);
}

TEST_F(ClipTest, ARenderModelHitNamesItsJointAndOnlyTranslationsLookAtIt) {
	LoadRoom();
	axTableRenderWorld renderWorld;
	gameLocal.gameRenderWorld = &renderWorld;
	renderEntity_t re = {};
	re.bounds = unitBox;
	renderWorld.entities[7] = re;
	renderTraceResult_t hit = {};
	hit.fraction = 0.5f;
	hit.point = axVec3(0, 0, 108);
	hit.normal = axVec3(0, 0, 1);
	hit.jointNumber = 5;
	renderWorld.hits[7] = hit;

	axEntity *body = Spawn(1, "body");
	axClipModel model(7);
	EXPECT_EQ(model.GetContents(), CONTENTS_RENDERMODEL);
	model.Link(gameLocal.clip, body, 0, axVec3(0, 0, 100), axMat3::identity);
	EXPECT_EQ(model.GetBounds(), unitBox);
	axTraceResult tr;
	Statistics();
	EXPECT_TRUE(gameLocal.clip.Translation(tr, axVec3(0, 0, 200), axVec3(0, 0, 16), nullptr, axMat3::identity,
		CONTENTS_RENDERMODEL, nullptr));
	EXPECT_EQ(tr.fraction, 0.5f);
	EXPECT_EQ(tr.c.entityNum, 1);
	EXPECT_EQ(tr.c.clipIdentifier, ~5);
	EXPECT_EQ(tr.c.type, CONTACT_TRMVERTEX);
	EXPECT_EQ(tr.c.dist, 108.0f);
	EXPECT_EQ(Statistics(), "t = 1  , r = 0  , m = 0  , render = 1  , contents = 0  , contacts = 0  \n");
	// A segment beside its bounds is not traced.
	EXPECT_FALSE(gameLocal.clip.Translation(tr, axVec3(100, 0, 200), axVec3(100, 0, 16), nullptr, axMat3::identity,
		CONTENTS_RENDERMODEL, nullptr));
	EXPECT_EQ(renderWorld.modelTraces.size(), 1u);
	EXPECT_FALSE(gameLocal.clip.Rotation(tr, axVec3(0, 0, 120), axRotation(axVec3(0, 0, 100), axVec3(1, 0, 0), 90),
		nullptr, axMat3::identity, CONTENTS_RENDERMODEL, nullptr));
	axContactInfo contacts[4];
	EXPECT_EQ(gameLocal.clip.Contacts(contacts, 4, axVec3(0, 0, 108), axVec6(0, 0, -1, 0, 0, 0), 1.0f, nullptr,
		axMat3::identity, CONTENTS_RENDERMODEL, nullptr), 0);
	EXPECT_EQ(renderWorld.modelTraces.size(), 1u);

	// Debug drawing shows it as cyan bounds.
	gameLocal.clip.DrawClipModels(axVec3(0, 0, 100), 50, nullptr);
	ASSERT_EQ(renderWorld.bounds.size(), 1u);
	EXPECT_EQ(renderWorld.bounds[0].color, axVec4(0, 1, 1, 1));
	axFixedWinding w;
	EXPECT_TRUE(gameLocal.clip.GetModelContactFeature(tr.c, &model, w));
	ASSERT_EQ(w.GetNumPoints(), 1);
}

// Handle 0 is the world's: a clip model without a shape answers it, and
// would take the world's hits, contacts and contents at its own origin.
TEST_F(ClipTest, AClipModelWithoutAShapeTakesNothingOfTheWorld) {
	LoadRoom();
	axEntity *ghost = Spawn(1, "ghost");
	axClipModel missing("models/none");
	missing.Link(gameLocal.clip, ghost, 0, axVec3(0, 0, 100), axMat3::identity);
	axTraceResult tr;
	EXPECT_TRUE(gameLocal.clip.Translation(tr, axVec3(0, 0, 102), axVec3(0, 0, -50), nullptr, axMat3::identity,
		CONTENTS_SOLID, nullptr));
	EXPECT_EQ(tr.c.entityNum, ENTITYNUM_WORLD);
	EXPECT_GT(tr.fraction, 0.5f);
	EXPECT_EQ(gameLocal.clip.Contents(axVec3(0, 0, 99), nullptr, axMat3::identity, CONTENTS_SOLID, nullptr), 0);
	axContactInfo contacts[4];
	EXPECT_EQ(gameLocal.clip.Contacts(contacts, 4, axVec3(0, 0, 100), axVec6(0, 0, -1, 0, 0, 0), 1.0f, nullptr,
		axMat3::identity, CONTENTS_SOLID, nullptr), 0);
	EXPECT_FALSE(gameLocal.clip.Rotation(tr, axVec3(0, 0, 101), axRotation(axVec3(0, 0, 100), axVec3(1, 0, 0), 90),
		nullptr, axMat3::identity, CONTENTS_SOLID, nullptr));
	gameLocal.clip.TranslationModel(tr, axVec3(0, 0, 102), axVec3(0, 0, -50), nullptr, axMat3::identity, CONTENTS_SOLID,
		missing.Handle(), missing.GetOrigin(), missing.GetAxis());
	EXPECT_EQ(tr.fraction, 1.0f);
	axContactInfo feature = {};
	feature.type = CONTACT_TRMVERTEX;
	axFixedWinding w;
	EXPECT_TRUE(gameLocal.clip.GetModelContactFeature(feature, &missing, w));
	EXPECT_EQ(w.GetNumPoints(), 0);
}

TEST_F(ClipTest, ContactsNameTheWorldAndTheEntitiesTheyTouch) {
	LoadRoom();
	axEntity *crate = Spawn(1, "crate");
	// A plate flush with the floor, half under the box.
	std::unique_ptr<axClipModel> plate(LinkedBox(crate, axBounds(axVec3(-8, -8, -8), axVec3(8, 8, 0)), axVec3(20, 0, 0), 3));
	axClipModel *mover = Point(nullptr, axVec3::origin);
	axContactInfo contacts[16];
	const int n = gameLocal.clip.Contacts(contacts, 16, axVec3(8, 0, 8.1f), axVec6(0, 0, -1, 0, 0, 0), 1.0f, mover,
		axMat3::identity, CONTENTS_SOLID, nullptr);
	ASSERT_GT(n, 0);
	bool world = false, entity = false;
	for (int i = 0; i < n; i++) {
		if (contacts[i].entityNum == ENTITYNUM_WORLD) {
			world = true;
			EXPECT_EQ(contacts[i].clipIdentifier, 0);
		} else {
			entity = true;
			EXPECT_EQ(contacts[i].entityNum, 1);
			EXPECT_EQ(contacts[i].clipIdentifier, 3);
		}
	}
	EXPECT_TRUE(world);
	EXPECT_TRUE(entity);
	// The maximum is kept.
	EXPECT_EQ(gameLocal.clip.Contacts(contacts, 1, axVec3(8, 0, 8.1f), axVec6(0, 0, -1, 0, 0, 0), 1.0f, mover,
		axMat3::identity, CONTENTS_SOLID, nullptr), 1);

	// A contact's feature is drawn in cyan with its material's name.
	axTableRenderWorld renderWorld;
	gameLocal.gameRenderWorld = &renderWorld;
	for (int i = 0; i < n; i++) {
		if (contacts[i].entityNum == ENTITYNUM_WORLD) {
			EXPECT_TRUE(gameLocal.clip.DrawModelContactFeature(contacts[i], nullptr, 100));
			break;
		}
	}
	ASSERT_FALSE(renderWorld.lines.empty());
	EXPECT_EQ(renderWorld.lines[0].color, axVec4(0, 1, 1, 1));
	ASSERT_EQ(renderWorld.texts.size(), 1u);
}


// Exactly what the query alone answers: results and contacts alike.
void ExpectSameTrace(const axTraceResult &a, const axTraceResult &b) {
	EXPECT_EQ(a.fraction, b.fraction);
	EXPECT_EQ(a.endpos, b.endpos);
	EXPECT_EQ(a.endAxis, b.endAxis);
	EXPECT_EQ(a.c.entityNum, b.c.entityNum);
	EXPECT_EQ(a.c.clipIdentifier, b.c.clipIdentifier);
	EXPECT_EQ(a.c.point, b.c.point);
	EXPECT_EQ(a.c.normal, b.c.normal);
}

void ExpectSameContacts(const axContactInfo *a, int na, const axContactInfo *b, int nb) {
	ASSERT_EQ(na, nb);
	for (int i = 0; i < na; i++) {
		SCOPED_TRACE(i);
		EXPECT_EQ(a[i].entityNum, b[i].entityNum);
		EXPECT_EQ(a[i].clipIdentifier, b[i].clipIdentifier);
		EXPECT_EQ(a[i].point, b[i].point);
		EXPECT_EQ(a[i].normal, b[i].normal);
		EXPECT_EQ(a[i].dist, b[i].dist);
	}
}

// A result's every answer as bits.
std::string TraceBits(const axTraceResult &r) {
	std::string bits(reinterpret_cast<const char *>(&r.fraction), sizeof(r.fraction));
	bits.append(reinterpret_cast<const char *>(&r.endpos), sizeof(r.endpos));
	bits.append(reinterpret_cast<const char *>(&r.endAxis), sizeof(r.endAxis));
	bits.append(reinterpret_cast<const char *>(&r.c.type), sizeof(r.c.type));
	bits.append(reinterpret_cast<const char *>(&r.c.point), sizeof(r.c.point));
	bits.append(reinterpret_cast<const char *>(&r.c.normal), sizeof(r.c.normal));
	bits.append(reinterpret_cast<const char *>(&r.c.dist), sizeof(r.c.dist));
	bits.append(reinterpret_cast<const char *>(&r.c.entityNum), sizeof(r.c.entityNum));
	return bits;
}

// A box's motion and contacts with no clip model about, far from the room's
// walls and against them: the clip world answers what the world's own
// translation, then turn where it stopped, and contact query answer, to the
// bit, also where it knows the world too far to set them up.
TEST_F(ClipTest, MotionsAndContactsAnswerAsTheWorldsQueriesToTheBit) {
	LoadRoom();
	axClipModel *mover = Point(nullptr, axVec3::origin);
	const axTraceModel *trm = mover->GetTraceModel();
	const axMat3 tilted = axAngles(10.3f, 20.1f, 5.7f).ToMat3();
	const axVec3 slant = axVec3(0.2f, 0.6f, 0.8f) * (1.0f / axVec3(0.2f, 0.6f, 0.8f).Length());
	const struct {
		const char *what;
		axVec3 start, end;
		// Where the axis goes through, from the start.
		axVec3 pivot;
		axVec3 axis;
		float angle;
	} cases[] = {
		{ "a swing mid-air", { 100.1f, -60.3f, 150.7f }, { 103.3f, -58.9f, 146.1f }, { 0, 0, 0 }, slant, 7.3f },
		// Where start + (end - start) rounds off the end.
		{ "a swing over the middle", { -0.810083747f, 0.602326155f, 150.7f }, { 15.9291067f, -5.24766874f, 146.1f },
			{ 0, 0, 0 }, slant, -9.7f },
		{ "a turn about a far axis", { -120.7f, 90.2f, 180.3f }, { -121.9f, 93.1f, 180.9f }, { 30, -20, 10 },
			{ 0, 0, 1 }, -11.9f },
		{ "a fall onto the floor", { 60.3f, 70.9f, 12.2f }, { 61.1f, 71.3f, 1.7f }, { 0, 0, 0 }, slant, 13.1f },
		{ "a swing into a wall", { 241.3f, 10.7f, 100.1f }, { 253.9f, 12.1f, 99.3f }, { 0, 0, 0 }, { 0, 1, 0 },
			-25.3f },
	};
	const axVec3 &o = axVec3::origin;
	const axMat3 &I = axMat3::identity;
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		for (const axMat3 &axis : { I, tilted }) {
			const axRotation turn(c.start + c.pivot, c.axis, c.angle);
			axTraceResult motion;
			const bool hit = gameLocal.clip.Motion(motion, c.start, c.end, turn, mover, axis, CONTENTS_SOLID, nullptr);
			axTraceResult moved, turned;
			collisionModelManager->Translation(&moved, c.start, c.end, trm, axis, CONTENTS_SOLID, 0, o, I);
			moved.c.entityNum = moved.fraction != 1.0f ? ENTITYNUM_WORLD : ENTITYNUM_NONE;
			axRotation there = turn;
			there.origin = turn.origin + moved.endpos - c.start;
			collisionModelManager->Rotation(&turned, moved.endpos, there, trm, axis, CONTENTS_SOLID, 0, o, I);
			turned.c.entityNum = turned.fraction != 1.0f ? ENTITYNUM_WORLD : ENTITYNUM_NONE;
			axTraceResult expected = turned;
			if (turned.fraction == 1.0f) {
				expected = moved;
				expected.endAxis = turned.endAxis;
			}
			expected.fraction = moved.fraction > turned.fraction ? moved.fraction : turned.fraction;
			EXPECT_EQ(TraceBits(expected), TraceBits(motion));
			// Asked for a hit's answer alone: the same hit, and a miss the same
			// but for its end axis.
			axTraceResult hitOnly;
			EXPECT_EQ(gameLocal.clip.Motion(hitOnly, c.start, c.end, turn, mover, axis, CONTENTS_SOLID, nullptr, nullptr,
						  false),
				hit);
			if (!hit) {
				motion.endAxis = hitOnly.endAxis;
			}
			EXPECT_EQ(TraceBits(motion), TraceBits(hitOnly));

			const axVec3 dir = (c.end - c.start) * (1.0f / (c.end - c.start).Length());
			axContactInfo got[16], world[16];
			const int n = gameLocal.clip.Contacts(
				got, 16, c.start, axVec6(dir.x, dir.y, dir.z, 0, 0, 0), 2.0f, mover, axis, CONTENTS_SOLID, nullptr);
			const int m = collisionModelManager->Contacts(world, 16, c.start, dir, 2.0f, trm, axis, CONTENTS_SOLID, 0, o, I);
			for (int i = 0; i < m; i++) {
				world[i].entityNum = ENTITYNUM_WORLD;
				world[i].clipIdentifier = 0;
			}
			ExpectSameContacts(got, n, world, m);
		}
	}
}

// Mid-air, far from the room's walls, a box stopped by a crate rolls where it
// stopped: asked for a hit's answer alone the motion still ends on the
// roll's axis.
TEST_F(ClipTest, AMotionStoppedByACrateFarFromTheWorldEndsOnItsTurnsAxis) {
	LoadRoom();
	axEntity *crates = Spawn(1, "crates");
	std::unique_ptr<axClipModel> crate(LinkedBox(crates, unitBox, axVec3(50, 0, 120), 10));
	axClipModel *mover = Point(nullptr, axVec3::origin);
	const axRotation roll(axVec3(0, 0, 120), axVec3(1, 0, 0), 30);
	axTraceResult whole, hitOnly;
	ASSERT_TRUE(gameLocal.clip.Motion(
		whole, axVec3(0, 0, 120), axVec3(60, 0, 120), roll, mover, axMat3::identity, CONTENTS_SOLID, nullptr));
	EXPECT_EQ(whole.c.entityNum, 1);
	EXPECT_TRUE(whole.endAxis.Compare(roll.ToMat3(), 1e-5f));
	EXPECT_TRUE(gameLocal.clip.Motion(hitOnly, axVec3(0, 0, 120), axVec3(60, 0, 120), roll, mover, axMat3::identity,
		CONTENTS_SOLID, nullptr, nullptr, false));
	ExpectSameTrace(whole, hitOnly);
}

TEST_F(ClipTest, AMotionsGatheringHandsItsQueriesWhatTheirOwnSearchesFind) {
	LoadRoom();
	axEntity *crates = Spawn(1, "crates");
	axEntity *self = Spawn(2, "self");
	// Crates round the mover, one of them the pass entity's.
	std::vector<std::unique_ptr<axClipModel>> boxes;
	const axVec3 places[] = {{30, 0, 8}, {0, 30, 8}, {-30, 4, 8}, {8, -30, 24}};
	for (int i = 0; i < 4; i++) {
		boxes.emplace_back(LinkedBox(i == 3 ? self : crates, unitBox, places[i], 10 + i));
	}
	axClipModel *mover = Point(nullptr, axVec3::origin);
	const struct {
		const char *what;
		axVec3 start, end;
		float angle;
		axVec3 axis;
		// At most one crate within reach: the gathering holds wherever the
		// crates lie in the tree.
		bool holds;
	} cases[] = {
		{"a translation into a crate", {0, 0, 9}, {24, 0, 9}, 0.0f, {0, 0, 1}, true},
		{"a fall to the floor", {0, 0, 30}, {0, 0, 6}, 0.0f, {0, 0, 1}, true},
		{"a turn against a crate", {10, 10, 9}, {10, 10, 9}, 60.0f, {0, 0, 1}, false},
		{"a move and a turn", {0, 0, 9}, {-12, 2, 9}, -45.0f, {0, 1, 0}, false},
		{"a turn past the pass entity's crate", {8, -14, 24}, {8, -14, 20}, 90.0f, {1, 0, 0}, false},
		{"a stay", {0, 0, 9}, {0, 0, 9}, 0.0f, {0, 0, 1}, true},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		const axRotation rotation(c.start, c.axis, c.angle);
		clipGathering_t near;
		axTraceResult gathered, alone;
		const bool hitGathered = gameLocal.clip.Motion(
			gathered, c.start, c.end, rotation, mover, axMat3::identity, CONTENTS_SOLID, self, &near);
		const bool hitAlone =
			gameLocal.clip.Motion(alone, c.start, c.end, rotation, mover, axMat3::identity, CONTENTS_SOLID, self);
		if (c.holds) {
			EXPECT_TRUE(gameLocal.clip.Holds(near));
		}
		EXPECT_EQ(hitGathered, hitAlone);
		ExpectSameTrace(gathered, alone);
		// A hit's answer is whole without the miss's end as well.
		axTraceResult hitOnly;
		EXPECT_EQ(gameLocal.clip.Motion(hitOnly, c.start, c.end, rotation, mover, axMat3::identity, CONTENTS_SOLID,
					  self, nullptr, false),
			hitAlone);
		if (hitAlone) {
			ExpectSameTrace(hitOnly, alone);
		}
		axContactInfo a[16], b[16];
		const axVec6 dir(0, 0, -1, 0, 0, 0);
		const int na = gameLocal.clip.Contacts(
			a, 16, alone.endpos, dir, 0.5f, mover, alone.endAxis, CONTENTS_SOLID, self, &near);
		const int nb = gameLocal.clip.Contacts(b, 16, alone.endpos, dir, 0.5f, mover, alone.endAxis, CONTENTS_SOLID, self);
		ExpectSameContacts(a, na, b, nb);
	}

	// A crate linked after the gathering is found by a fresh search: the
	// gathering no longer holds until it is renewed.
	clipGathering_t near;
	axTraceResult result;
	gameLocal.clip.Motion(result, axVec3(0, 0, 9), axVec3(0, 0, 9.5f), axRotation(), mover, axMat3::identity,
		CONTENTS_SOLID, self, &near);
	ASSERT_TRUE(gameLocal.clip.Holds(near));
	std::unique_ptr<axClipModel> late(LinkedBox(crates, unitBox, axVec3(16.25f, 0, 9), 20));
	EXPECT_FALSE(gameLocal.clip.Holds(near));
	axContactInfo contacts[16];
	const int n = gameLocal.clip.Contacts(contacts, 16, axVec3(0, 0, 9.5f), axVec6(1, 0, 0, 0, 0, 0), 0.5f, mover,
		axMat3::identity, CONTENTS_SOLID, self, &near);
	bool found = false;
	for (int i = 0; i < n; i++) {
		found |= contacts[i].clipIdentifier == 20;
	}
	EXPECT_TRUE(found);
	gameLocal.clip.Renew(near, nullptr);
	EXPECT_TRUE(gameLocal.clip.Holds(near));

	// Beside a clip model reaching over many leaves, a gathering of two
	// would not keep a search's order: it is not made.
	std::unique_ptr<axClipModel> wide(LinkedBox(crates, axBounds(axVec3(-200, -8, 0), axVec3(200, 8, 16)), axVec3(0, 60, 0), 21));
	gameLocal.clip.Gather(near, axBounds(axVec3(-250, -250, 0), axVec3(250, 250, 100)));
	EXPECT_FALSE(gameLocal.clip.Holds(near));
	gameLocal.clip.Gather(near, axBounds(axVec3(-100, 45, 0), axVec3(100, 80, 40)));
	EXPECT_TRUE(gameLocal.clip.Holds(near));
}

// A body's gathering, which takes its own clip model's leaves or starts its
// search beside them, lists what a search from the root finds, in its order,
// its own clip model left out.
TEST_F(ClipTest, ABodysGatheringListsWhatASearchFromTheRootFinds) {
	LoadRoom();
	axEntity *crates = Spawn(1, "crates");
	axEntity *self = Spawn(2, "self");
	// The body across the tree's first two planes, x = 0 and y = 0, in four
	// leaves; crates in those leaves and beyond them.
	const axVec3 at(0, 0, 20);
	std::vector<std::unique_ptr<axClipModel>> boxes;
	const axVec3 offsets[] = {{20, 20, 0}, {-20, 20, 0}, {20, -20, 0}, {-20, -20, 0}, {24, 2, 0}, {-60, 0, 0},
		{0, 60, 4}, {60, -60, -4}};
	for (int i = 0; i < 8; i++) {
		boxes.emplace_back(LinkedBox(crates, unitBox, at + offsets[i], 10 + i));
	}
	std::unique_ptr<axClipModel> own(LinkedBox(self, unitBox, at, 1));
	int compared = 0;
	for (float grow = 0.25f; grow <= 64.0f; grow *= 2.0f) {
		for (int shift = -3; shift <= 3; shift++) {
			SCOPED_TRACE(grow);
			SCOPED_TRACE(shift);
			const axVec3 centre = at + axVec3(1.5f * shift, -1.0f * shift, 0.25f * shift);
			const axVec3 half(8.0f + grow, 8.0f + 0.75f * grow, 8.0f);
			const axBounds bounds(centre - half, centre + half);
			clipGathering_t near;
			gameLocal.clip.Gather(near, bounds, own.get());
			axClipModel *found[64];
			const int n = gameLocal.clip.ClipModelsTouchingBounds(bounds, -1, found, 64);
			std::vector<axClipModel *> expected;
			for (int i = 0; i < n; i++) {
				if (found[i] != own.get()) {
					expected.push_back(found[i]);
				}
			}
			if (!near.valid) {
				continue;
			}
			compared++;
			EXPECT_EQ(std::vector<axClipModel *>(near.list, near.list + near.num), expected);
		}
	}
	EXPECT_GT(compared, 20);
}

// A caller that knows the world near spares the tests that answer a query
// far from it: far from the world or against it, near a crate or not, the
// answers are the same to the bit.
TEST_F(ClipTest, AMotionAndContactsToldTheWorldIsNearAnswerAlike) {
	LoadRoom();
	axEntity *crates = Spawn(1, "crates");
	std::unique_ptr<axClipModel> crate(LinkedBox(crates, unitBox, axVec3(-150, 40, 120), 10));
	axClipModel *mover = Point(nullptr, axVec3::origin);
	const axMat3 tilted = axAngles(10.3f, 20.1f, 5.7f).ToMat3();
	const struct {
		const char *what;
		axVec3 start, end, axis;
		float angle;
	} cases[] = {
		{"a swing mid-air", {100.1f, -60.3f, 150.7f}, {103.3f, -58.9f, 146.1f}, {0, 0, 1}, 7.3f},
		{"a rock on the floor", {60.3f, 70.9f, 9.2f}, {61.1f, 71.3f, 8.1f}, {1, 0, 0}, 3.1f},
		{"a fall onto the floor", {60.3f, 70.9f, 12.2f}, {61.1f, 71.3f, 1.7f}, {0, 1, 0}, 13.1f},
		{"a swing into a wall", {241.3f, 10.7f, 100.1f}, {253.9f, 12.1f, 99.3f}, {0, 1, 0}, -25.3f},
		{"a swing into a crate", {-130.2f, 40.1f, 120.3f}, {-138.7f, 40.9f, 119.8f}, {0, 0, 1}, 20.5f},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		for (const axMat3 &axis : {axMat3::identity, tilted}) {
			const axRotation turn(c.start, c.axis, c.angle);
			for (const bool missEnd : {true, false}) {
				axTraceResult tested, spared;
				const bool hitTested = gameLocal.clip.Motion(
					tested, c.start, c.end, turn, mover, axis, CONTENTS_SOLID, nullptr, nullptr, missEnd);
				const bool hitSpared = gameLocal.clip.Motion(
					spared, c.start, c.end, turn, mover, axis, CONTENTS_SOLID, nullptr, nullptr, missEnd, true);
				EXPECT_EQ(hitTested, hitSpared);
				// Without missEnd a miss may keep either end axis.
				if (!missEnd && !hitTested) {
					spared.endAxis = tested.endAxis;
				}
				EXPECT_EQ(TraceBits(tested), TraceBits(spared));
			}
			axContactInfo a[16], b[16];
			const axVec6 dir(0, 0, -1, 0, 0, 0);
			const int na = gameLocal.clip.Contacts(a, 16, c.end, dir, 2.0f, mover, axis, CONTENTS_SOLID, nullptr);
			const int nb =
				gameLocal.clip.Contacts(b, 16, c.end, dir, 2.0f, mover, axis, CONTENTS_SOLID, nullptr, nullptr, true);
			ExpectSameContacts(a, na, b, nb);
		}
	}
}

}
