// Chains of links: their keys, models, swinging, falling and saves.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/GameLocal.h"
#include "game/entities/af/AFMultiModel.h"
#include "game/physics/AFConstraint_BallAndSocketJoint.h"
#include "game/physics/AFConstraint_UniversalJoint.h"
#include "tests/game/entities/af/AFEntityTest.h"

namespace {

// Chains of the shipped definition in the box room (floor at 0).
class ChainTest : public axAFEntityTest {
protected:
	// The base class is set up first and the definitions are added to what it leaves. Tests can
	// then spawn from the shipped file or from chain_bare, whose single key is its class, so that
	// whatever it shows comes from the code.
	void SetUp() override {
		axAFEntityTest::SetUp();
		decls.AddFile("def/vehicles.def", ShippedSourceFile("def/vehicles.def"));
		// The class's own defaults, without the shipped chain's keys.
		AddDecls("def/chain_test.def", "entityDef chain_bare { \"spawnclass\" \"axChain\" }\n");
	}
	// Spawns an entity named "chain" with its origin 200 above the floor. The pairs are set after
	// the fixed keys, so a pair with the same key replaces the fixed value. The cast is unchecked:
	// classname has to name a definition of class axChain. A failed spawn is reported but does not
	// stop the test. The test that gets the chain deletes it.
	axChain *Chain(std::initializer_list<std::pair<const char *, const char *>> args,
		const char *classname = "func_chain_vorn") {
		axDict dict;
		dict.Set("classname", classname);
		dict.Set("name", "chain");
		dict.Set("origin", "0 0 200");
		for (const auto &kv : args) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
		return static_cast<axChain *>(ent);
	}
	// Frames until the figure rests, at most the seconds.
	static bool RunToRest(axChain *chain, int seconds) {
		// Game time is in milliseconds: 30 seconds asked at time 1000 end at 31000. The loop
		// relies on RunFrame to move gameLocal.time on.
		const int end = gameLocal.time + seconds * 1000;
		while (gameLocal.time < end) {
			gameLocalObject.RunFrame(nullptr);
			// Rest is asked for after a frame has run, so a chain that has just been given an
			// impulse gets at least one frame to start moving.
			if (chain->GetAFPhysics().IsAtRest()) {
				return true;
			}
		}
		return false;
	}
	// The largest angle, in degrees, of a link's length off the vertical.
	static float LargestTilt(axChain *chain) {
		float tilt = 0.0f;
		axPhysics_AF &phys = chain->GetAFPhysics();
		for (int i = 0; i < phys.GetNumBodies(); i++) {
			// Row 2 of a link's axis runs along its length, and its z is the cosine of the angle
			// to the vertical: 0.5 gives 60 degrees. The absolute value makes a link hanging
			// upside down count as vertical too.
			const float up = std::fabs(phys.GetAxis(i)[2].z);
			// Rounding can leave the cosine a little above 1, for which acos returns NaN, hence
			// the cap at 1.
			tilt = std::max(tilt, axMath::RAD2DEG * std::acos(std::min(up, 1.0f)));
		}
		return tilt;
	}
};

TEST_F(ChainTest, TheSpawnKeysShapeTheLinksAndTheirJoints) {
	const struct {
		const char *links;
		const char *length;
		bool drop;
		int bodies, constraints;
		float linkLength;
		const char *firstJoint;
	} cases[] = {
		// One free link: nothing to join it to.
		{"1", "32", true, 1, 0, 32, nullptr},
		// Four links without a length are 32 each, the top one held by the world.
		{"4", nullptr, false, 4, 4, 32, "link0"},
		{"3", "60", false, 3, 3, 20, "link0"},
		// A free string: ball-and-socket joints from the second link on.
		{"3", "60", true, 3, 2, 20, "joint1"},
	};
	for (const auto &c : cases) {
		// A row without a length leaves the key out instead of passing an empty one, and spawns
		// chain_bare, so that the class's default length is what gets measured.
		axChain *chain = c.length ? Chain({{"links", c.links}, {"length", c.length}, {"drop", c.drop ? "1" : "0"}})
								  : Chain({{"links", c.links}, {"drop", c.drop ? "1" : "0"}}, "chain_bare");
		axPhysics_AF &phys = chain->GetAFPhysics();
		ASSERT_EQ(phys.GetNumBodies(), c.bodies) << c.links;
		EXPECT_EQ(phys.GetNumConstraints(), c.constraints) << c.links;
		EXPECT_EQ(chain->GetPhysics(), &phys);
		// With a length of 60 in 3 links, a link is 20 long and the middles are expected at
		// heights 190, 170 and 150.
		for (int i = 0; i < c.bodies; i++) {
			EXPECT_STREQ(phys.GetBody(i)->GetName().Text(), axStr::FormatRotating("link%d", i));
			// Hanging straight down, the top link's middle half a link below the origin.
			const axVec3 expected(0, 0, 200 - c.linkLength * (0.5f + i));
			EXPECT_TRUE(phys.GetOrigin(i).Compare(expected, 1e-3f)) << c.links << " " << phys.GetOrigin(i).ToString();
		}
		// The single free link has no constraint 0 to look at, so its row carries a null name and
		// skips this block.
		if (c.firstJoint) {
			const axAFConstraint *first = phys.GetConstraint(0);
			EXPECT_STREQ(first->name.Text(), c.firstJoint);
			if (c.drop) {
				EXPECT_NE(dynamic_cast<const axAFConstraint_BallAndSocketJoint *>(first), nullptr);
			} else {
				// The world holds the top link at the chain's origin.
				const axAFConstraint_UniversalJoint *top = dynamic_cast<const axAFConstraint_UniversalJoint *>(first);
				ASSERT_NE(top, nullptr);
				EXPECT_EQ(top->body2, nullptr);
				EXPECT_TRUE(top->GetAnchor().Compare(axVec3(0, 0, 200), 1e-3f)) << top->GetAnchor().ToString();
			}
		}
		// The next row spawns under the same name at the same place, so this chain has to go
		// first.
		delete chain;
	}
}

TEST_F(ChainTest, ALinkCountTheFigureCannotHoldBuildsNothingAndSaysSo) {
	// The values lie on both sides of the range: 0 and -3 below it, 256 just past the upper end,
	// and 2000000000 far beyond it, where building even a part would be costly.
	for (const char *links : {"0", "-3", "256", "2000000000"}) {
		// Emptied before the spawn, so that the message found below belongs to this link count and
		// not to the one before.
		common->Clear();
		axChain *chain = Chain({{"links", links}});
		ASSERT_NE(chain, nullptr) << links;
		EXPECT_EQ(chain->GetAFPhysics().GetNumBodies(), 0) << links;
		EXPECT_EQ(chain->GetAFPhysics().GetNumConstraints(), 0) << links;
		// The entity keeps the place it was spawned at.
		EXPECT_NE(chain->GetPhysics(), &chain->GetAFPhysics()) << links;
		EXPECT_TRUE(chain->GetPhysics()->GetOrigin().Compare(axVec3(0, 0, 200))) << links;
		const std::string said = std::string("axChain 'chain' at (0 0 200): ") + links +
								 " links; a chain has 1 to 255, none built\n";
		EXPECT_NE(common->printed.find(said), std::string::npos) << common->printed;
		// An entity left without bodies still has to get through a frame.
		gameLocalObject.RunFrame(nullptr);
		delete chain;
	}
	// One bad value for each of three keys: zero, a negative number and "nan". A NaN fails every
	// ordered comparison, so a check written as "value <= 0" would let it pass.
	for (const auto &bad : {std::make_pair("width", "0"), std::make_pair("density", "-1"),
			 std::make_pair("length", "nan")}) {
		common->Clear();
		axChain *chain = Chain({{bad.first, bad.second}});
		EXPECT_EQ(chain->GetAFPhysics().GetNumBodies(), 0) << bad.first;
		EXPECT_NE(common->printed.find("must be above 0, none built"), std::string::npos) << common->printed;
		delete chain;
	}
}

TEST_F(ChainTest, EachLinkIsDrawnWithItsOwnModelAndFreedWithTheChain) {
	axChain *chain = Chain({{"links", "3"}, {"length", "48"}});
	// A fourth body of the figure without a model is simulated, not drawn.
	axTraceModel trm;
	trm.SetupBox(4.0f);
	axClipModel *clip = new axClipModel(trm);
	clip->Link(gameLocal.clip, chain, 0, axVec3(100, 0, 100), axMat3::identity);
	// Added after the three links, the body gets id 3, the one asked for below where a handle of
	// -1 is expected.
	chain->GetAFPhysics().AddBody(new axAFBody("loose", clip, 0.2f));
	renderWorld.calls.clear();
	gameLocalObject.RunFrame(nullptr);

	axPhysics_AF &phys = chain->GetAFPhysics();
	// The handles are kept here because the chain can no longer be asked for them once it is
	// deleted.
	std::vector<int> handles;
	for (int i = 0; i < 3; i++) {
		const int handle = chain->GetModelDefHandle(i);
		ASSERT_NE(handle, -1) << i;
		handles.push_back(handle);
		const renderEntity_t &def = renderWorld.defs.at(handle);
		EXPECT_EQ(def.bodyId, i);
		EXPECT_EQ(def.hModel, chain->GetModelForId(i));
		EXPECT_NE(def.hModel, nullptr);
		EXPECT_TRUE(def.origin.Compare(phys.GetOrigin(i), 1e-4f)) << def.origin.ToString();
	}
	EXPECT_NE(handles[0], handles[1]);
	EXPECT_EQ(chain->GetModelDefHandle(3), -1);
	// Four bodies but three definitions. This counts the whole render world, so nothing else in
	// the test may be drawn.
	EXPECT_EQ(renderWorld.defs.size(), 3u);
	delete chain;
	EXPECT_TRUE(renderWorld.defs.empty());
	// The log of calls shows that each handle was freed by a call of its own; handle 5, for
	// example, leaves the entry "free 5".
	for (int handle : handles) {
		EXPECT_NE(std::find(renderWorld.calls.begin(), renderWorld.calls.end(), "free " + std::to_string(handle)),
			renderWorld.calls.end());
	}
}

TEST_F(ChainTest, AHangingChainSwingsWhenHitAndComesToRestStraightDown) {
	axChain *chain = Chain({{"links", "8"}, {"length", "128"}});
	axPhysics_AF &phys = chain->GetAFPhysics();
	// A copy, because the link moves. With links of 16 the eighth link's middle starts at 200 -
	// 7.5 * 16 = 80.
	const axVec3 bottom = phys.GetOrigin(7);
	phys.ApplyImpulse(7, bottom, axVec3(0, 3000, 0));
	for (int i = 0; i < 15; i++) {
		gameLocalObject.RunFrame(nullptr);
	}
	EXPECT_GT(phys.GetOrigin(7).y, bottom.y + 8.0f) << phys.GetOrigin(7).ToString();
	EXPECT_GT(LargestTilt(chain), 10.0f);

	// The swing has to die down within 30 seconds of game time, and the chain has to end where it
	// began, not merely stop somewhere.
	ASSERT_TRUE(RunToRest(chain, 30)) << phys.GetOrigin(7).ToString();
	EXPECT_LT(LargestTilt(chain), 2.0f);
	EXPECT_TRUE(phys.GetOrigin(7).Compare(bottom, 4.0f)) << phys.GetOrigin(7).ToString();
	delete chain;
}

TEST_F(ChainTest, AFreeChainFallsUntouched) {
	axChain *chain = Chain({{"links", "4"}, {"length", "96"}, {"drop", "1"}});
	const float top = chain->GetAFPhysics().GetOrigin(0).z;
	// Half a second of free fall covers an eighth of the gravity value, so a drop of 32 takes a
	// gravity of about 256. The chain's lower end starts at 200 - 96 = 104 above the floor.
	RunUntil(gameLocal.time + 500);
	EXPECT_LT(chain->GetAFPhysics().GetOrigin(0).z, top - 32.0f);
	delete chain;
}

TEST_F(ChainTest, AFreeChainFallsAndRestsOnTheFloor) {
	axChain *chain = Chain({{"links", "8"}, {"length", "128"}, {"drop", "1"}});
	axPhysics_AF &phys = chain->GetAFPhysics();
	// Tipped at the top, so that it does not land standing on its end.
	phys.ApplyImpulse(0, phys.GetOrigin(0), axVec3(1000, 0, 0));
	ASSERT_TRUE(RunToRest(chain, 30)) << phys.GetOrigin(0).ToString();
	for (int i = 0; i < 8; i++) {
		// Lying on the floor: its middle no higher than its width.
		EXPECT_LT(phys.GetOrigin(i).z, 6.0f) << i << " " << phys.GetOrigin(i).ToString();
		// A middle at or below 0 would mean that the link had sunk into the floor.
		EXPECT_GT(phys.GetOrigin(i).z, 0.0f) << i;
	}
	delete chain;
}

// Runs the same 100 tics twice from one moment, first with the chain that was saved and then with
// the one read back, and compares the links' positions tic by tic.
TEST_F(ChainTest, ARestoredChainSwingsOnFromTheSamePose) {
	axChain *chain = Chain({{"links", "8"}, {"length", "128"}});
	chain->GetAFPhysics().ApplyImpulse(7, chain->GetAFPhysics().GetOrigin(7), axVec3(3000, 2000, 0));
	for (int i = 0; i < 10; i++) {
		gameLocalObject.RunFrame(nullptr);
	}
	// The time, slot and spawn id are noted at the save, because the first run and the delete come
	// before they are needed again.
	const int savedTime = gameLocal.time;
	const int slot = chain->entityNumber;
	const int spawnId = gameLocal.spawnIds[slot];
	const std::string bytes = SaveObjects({chain});
	// The run without the save.
	std::vector<axVec3> origins;
	for (int tic = 0; tic < 100; tic++) {
		gameLocalObject.RunFrame(nullptr);
		for (int i = 0; i < 8; i++) {
			origins.push_back(chain->GetAFPhysics().GetOrigin(i));
		}
	}
	// The chain must still be swinging at the end, or the comparison would partly be between
	// chains that hang still.
	EXPECT_FALSE(chain->GetAFPhysics().IsAtRest());
	delete chain;

	// The clock goes back to the save, so that the second run covers the same times as the first.
	gameLocal.time = savedTime;
	gameLocal.spawnIds[slot] = spawnId;
	const std::vector<axClass *> loaded = LoadObjects(bytes);
	ASSERT_EQ(loaded.size(), 1u);
	axChain *back = static_cast<axChain *>(loaded[0]);
	gameLocal.entities[back->entityNumber] = back;
	// The game's save carries its active list; it thought when it was saved.
	back->activeListNode.AddToEnd(gameLocal.activeEntities);
	ASSERT_EQ(back->GetAFPhysics().GetNumBodies(), 8);
	ASSERT_EQ(back->GetPhysics(), &back->GetAFPhysics());
	// Saved again before a frame has run, the restored chain must give the same bytes.
	EXPECT_EQ(SaveDifference(bytes, SaveObjects({back})), "same");
	for (int tic = 0; tic < 100; tic++) {
		gameLocalObject.RunFrame(nullptr);
		for (int i = 0; i < 8; i++) {
			// Positions were stored eight to a tic: tic 2, link 3 is entry 19. The assertion ends
			// the test at the first link that strays, since later ones would follow from it.
			const axVec3 &expected = origins[static_cast<size_t>(tic * 8 + i)];
			ASSERT_TRUE(back->GetAFPhysics().GetOrigin(i).Compare(expected, 1e-3f))
				<< "tic " << tic << " link " << i << ": " << back->GetAFPhysics().GetOrigin(i).ToString() << " against "
				<< expected.ToString();
		}
	}
	delete back;
}

}  // namespace
