// Clip models: shared trace models, freeing, linking and their bounds.
#include <cstring>
#include <memory>
#include <vector>

#include "game/GameWorld.h"
#include "game/physics/ClipModel.h"
#include "lib/math/Angles.h"
#include "tests/game/physics/PhysicsTest.h"

namespace {

class ClipModelTest : public axPhysicsTest {};

axTraceModel Box(const axVec3 &mins, const axVec3 &maxs) {
	axTraceModel trm;
	trm.SetupBox(axBounds(mins, maxs));
	return trm;
}

TEST_F(ClipModelTest, EqualTraceModelsShareOneEntryThatOutlivesItsUsers) {
	const axTraceModel box = Box(axVec3(-8, -8, -8), axVec3(8, 8, 8));
	auto first = std::make_unique<axClipModel>(box);
	auto second = std::make_unique<axClipModel>(box);
	ASSERT_EQ(axClipModel::NumCachedTraceModels(), 1);
	EXPECT_EQ(axClipModel::TraceModelRefCount(0), 2);
	EXPECT_TRUE(first->IsTraceModel());
	EXPECT_EQ(first->GetBounds(), box.bounds);
	first.reset();
	second.reset();
	EXPECT_EQ(axClipModel::NumCachedTraceModels(), 1);
	EXPECT_EQ(axClipModel::TraceModelRefCount(0), 0);
	axClipModel third(box);
	EXPECT_EQ(axClipModel::NumCachedTraceModels(), 1);
	EXPECT_EQ(axClipModel::TraceModelRefCount(0), 1);
	EXPECT_EQ(axClipModel::TraceModelCacheSize(), static_cast<int>(sizeof(axTraceModel)));
	// A copy is a further reference, unlinked.
	axClipModel copy(&third);
	EXPECT_EQ(axClipModel::TraceModelRefCount(0), 2);
	EXPECT_FALSE(copy.IsLinked());
	EXPECT_TRUE(common->warnings.empty());
}

TEST_F(ClipModelTest, EachCachedEntryIsKnownByASerialNoOtherEverHad) {
	// Users of one entry share its serial; other entries, and an entry made
	// again after the cache was cleared, never get it again.
	const axTraceModel box = Box(axVec3(-8, -8, -8), axVec3(8, 8, 8));
	std::vector<uint64_t> seen;
	for (int round = 0; round < 2; round++) {
		{
			axClipModel a(box);
			axClipModel b(box);
			axClipModel c(Box(axVec3(-8, -8, -8), axVec3(8, 8, 9)));
			EXPECT_EQ(a.GetTraceModel()->Serial(), b.GetTraceModel()->Serial());
			seen.push_back(a.GetTraceModel()->Serial());
			seen.push_back(c.GetTraceModel()->Serial());
			// What a user copies out is its own, and no longer known by it.
			EXPECT_EQ(axTraceModel(*a.GetTraceModel()).Serial(), 0u);
		}
		axClipModel::ClearTraceModelCache();
	}
	for (size_t i = 0; i < seen.size(); i++) {
		EXPECT_NE(seen[i], 0u) << i;
		for (size_t j = 0; j < i; j++) {
			EXPECT_NE(seen[i], seen[j]) << i << " " << j;
		}
	}
}

TEST_F(ClipModelTest, BoxesWithOneMinimumCornerShareAKeyButNotAnEntry) {
	const axTraceModel small = Box(axVec3(-8, -8, 0), axVec3(8, 8, 16));
	const axTraceModel tall = Box(axVec3(-8, -8, 0), axVec3(8, 8, 64));
	ASSERT_EQ(axClipModel::GetTraceModelHashKey(small), axClipModel::GetTraceModelHashKey(tall));
	axClipModel a(small);
	axClipModel b(tall);
	EXPECT_EQ(axClipModel::NumCachedTraceModels(), 2);
	EXPECT_EQ(*a.GetTraceModel(), small);
	EXPECT_EQ(*b.GetTraceModel(), tall);
	// The mass properties are worked out at density 1 and scaled.
	float mass;
	axVec3 centre;
	axMat3 inertia;
	b.GetMassProperties(2.0f, mass, centre, inertia);
	EXPECT_FLOAT_EQ(mass, 2.0f * 16 * 16 * 64);
	EXPECT_TRUE(centre.Compare(axVec3(0, 0, 32), 0.01f));
}

TEST_F(ClipModelTest, FreeingWhatIsNotHeldWarnsOnceAndChangesNothing) {
	axClipModel held(Box(axVec3(-1, -1, -1), axVec3(1, 1, 1)));
	struct Case {
		const char *what;
		int index;
	};
	const Case cases[] = {{"index -1", -1}, {"the count", axClipModel::NumCachedTraceModels()}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		common->Clear();
		axClipModel::FreeTraceModel(c.index);
		ASSERT_EQ(common->warnings.size(), 1u);
		EXPECT_EQ(common->warnings[0], "axClipModel::FreeTraceModel: tried to free uncached trace model");
		EXPECT_EQ(axClipModel::TraceModelRefCount(0), 1);
	}
	common->Clear();
	axClipModel::FreeTraceModel(0);
	EXPECT_TRUE(common->warnings.empty());
	axClipModel::FreeTraceModel(0);
	EXPECT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(axClipModel::TraceModelRefCount(0), 0);
	// The clip model's own reference is gone already: its destructor warns too.
	common->Clear();
}

TEST_F(ClipModelTest, WhatIsNotLinkedAndWhatAClipModelWithoutShapeAnswers) {
	LoadRoom();
	axEntity *ent = Spawn(1, "crate");
	const axTraceModel box = Box(axVec3(-8, -8, -8), axVec3(8, 8, 8));

	axClipModel orphan(box);
	orphan.Link(gameLocal.clip);
	EXPECT_FALSE(orphan.IsLinked());

	axClipModel cleared;
	cleared.SetEntity(ent);
	axBounds none;
	none.Clear();
	axTraceModel empty = box;
	empty.bounds = none;
	cleared.LoadModel(empty);
	cleared.Link(gameLocal.clip);
	EXPECT_FALSE(cleared.IsLinked());

	// A failed load by name gives the trace model back and leaves zero bounds;
	// the clip model is still linkable, its handle 0 with a warning.
	axClipModel missing(box);
	const int boxEntry = axClipModel::AllocTraceModel(box);
	axClipModel::FreeTraceModel(boxEntry);
	const int boxUsers = axClipModel::TraceModelRefCount(boxEntry);
	EXPECT_FALSE(missing.LoadModel("models/none"));
	EXPECT_FALSE(missing.IsTraceModel());
	EXPECT_EQ(axClipModel::TraceModelRefCount(boxEntry), boxUsers - 1);
	EXPECT_EQ(missing.GetBounds(), axBounds::zero);
	missing.Link(gameLocal.clip, ent, 3, axVec3(0, 0, 100), axMat3::identity);
	EXPECT_TRUE(missing.IsLinked());
	common->Clear();
	EXPECT_EQ(missing.Handle(), 0);
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], "axClipModel::Handle: clip model 3 on 'crate' (1) is not a collision or trace model");
	float mass;
	axVec3 centre;
	axMat3 inertia;
	// The error drops the room; the clip model leaves it first, as its
	// entity's would.
	levelSession.levelOwned = [&missing] { missing.Unlink(); };
	EXPECT_THROW(missing.GetMassProperties(1.0f, mass, centre, inertia), axException);
	EXPECT_EQ(common->errors.back(), "axClipModel::GetMassProperties: clip model 3 on 'crate' is not a trace model\n");
}

TEST_F(ClipModelTest, AnAxisOffTheIdentityByRoundingLinksItsRotatedBounds) {
	LoadRoom();
	axEntity *ent = Spawn(1, "crate");
	axClipModel model(Box(axVec3(-8, -8, -8), axVec3(8, 8, 8)));
	axMat3 axis = axMat3::identity;
	axis[0][1] = 1e-6f;
	model.Link(gameLocal.clip, ent, 0, axVec3(0, 0, 64), axis);
	axBounds rotated;
	rotated.FromTransformedBounds(model.GetBounds(), axVec3(0, 0, 64), axis);
	EXPECT_EQ(model.GetAbsBounds()[0], rotated[0] - axClipModel::linkMargin);
	EXPECT_EQ(model.GetAbsBounds()[1], rotated[1] + axClipModel::linkMargin);
	EXPECT_NE(model.GetAbsBounds()[1].y, 8.0f + 1.0f);
}


// The bounds a link turned are handed out only for the clip model's own
// origin and axis and its own shape, to the bit, and only while none of
// them has changed.
TEST_F(ClipModelTest, PlacedBoundsHoldOnlyForTheOwnPlaceAndShape) {
	LoadRoom();
	axEntity *ent = Spawn(1, "crate");
	const axTraceModel box = Box(axVec3(-8, -4, -2), axVec3(8, 4, 2));
	axClipModel model(box);
	const axMat3 turned = axAngles(10.0f, 20.0f, 30.0f).ToMat3();
	const axVec3 at(1.5f, -2.25f, 64.0f);
	EXPECT_EQ(model.PlacedBounds(box.bounds, model.GetOrigin(), model.GetAxis()), nullptr);
	model.Link(gameLocal.clip, ent, 0, at, turned);
	axBounds expected;
	expected.FromTransformedBounds(box.bounds, at, turned);
	const axBounds *placed = model.PlacedBounds(box.bounds, model.GetOrigin(), model.GetAxis());
	ASSERT_NE(placed, nullptr);
	EXPECT_EQ(std::memcmp(placed, &expected, sizeof(expected)), 0);
	// Equal values elsewhere, or another shape, are not its own.
	const axVec3 sameOrigin = at;
	const axMat3 sameAxis = turned;
	EXPECT_EQ(model.PlacedBounds(box.bounds, sameOrigin, model.GetAxis()), nullptr);
	EXPECT_EQ(model.PlacedBounds(box.bounds, model.GetOrigin(), sameAxis), nullptr);
	const axTraceModel other = Box(axVec3(-8, -4, -2), axVec3(8, 4, 3));
	EXPECT_EQ(model.PlacedBounds(other.bounds, model.GetOrigin(), model.GetAxis()), nullptr);
	// Linked unturned, moved, or given a new shape, it has none.
	model.Link(gameLocal.clip, ent, 0, at, axMat3::identity);
	EXPECT_EQ(model.PlacedBounds(box.bounds, model.GetOrigin(), model.GetAxis()), nullptr);
	model.Link(gameLocal.clip, ent, 0, at, turned);
	model.SetPosition(at, turned);
	EXPECT_EQ(model.PlacedBounds(box.bounds, model.GetOrigin(), model.GetAxis()), nullptr);
	model.Link(gameLocal.clip, ent, 0, at, turned);
	model.LoadModel(box);
	EXPECT_EQ(model.PlacedBounds(box.bounds, model.GetOrigin(), model.GetAxis()), nullptr);
}

}
