// Steam pipes: their random forces, the jet and the steam model.
#include <string>

#include "game/GameWorld.h"
#include "game/entities/af/AFClaw.h"
#include "game/entities/af/AFSteamPipe.h"
#include "tests/game/entities/af/AFEntityTest.h"

namespace {

// Steam pipes made of the vorn's figure, the jet at its chest.
class SteamPipeTest : public axAFEntityTest {
protected:
	void SetUp() override {
		axAFEntityTest::SetUp();
		AddDecls("def/steampipe_test.def",
			"entityDef steampipe_test { \"spawnclass\" \"axAFEntity_SteamPipe\" \"model\" \"monster_vorn\" "
			"\"articulatedFigure\" \"vorn\" \"steamBody\" \"chest\" }\n");
	}
	axAFEntity_SteamPipe *Pipe(const char *name, const char *origin,
		std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		axDict dict;
		dict.Set("classname", "steampipe_test");
		dict.Set("name", name);
		dict.Set("origin", origin);
		for (const auto &kv : args) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent)) << name;
		return static_cast<axAFEntity_SteamPipe *>(ent);
	}
};

TEST_F(SteamPipeTest, EachThinkBlowsARandomSidewaysForceAndTheSameUpForce) {
	axAFEntity_SteamPipe *pipe = Pipe("pipe", "0 0 1", {{"steamForce", "300"}, {"steamUpForce", "25"}});
	EXPECT_EQ(pipe->GetSteamBody(), pipe->GetAFPhysics()->GetBodyId("chest"));
	EXPECT_EQ(pipe->GetSteamModelDefHandle(), -1);
	EXPECT_EQ(pipe->GetPhysics(), pipe->GetAFPhysics());
	for (int think = 0; think < 20; think++) {
		axRandom draws = gameLocal.random;
		const float c1 = draws.CRandomFloat();
		const float c2 = draws.CRandomFloat();
		pipe->Think();
		const axVec3 &f = pipe->GetSteamForce();
		EXPECT_FLOAT_EQ(f.x, 300.0f * c1);
		EXPECT_FLOAT_EQ(f.y, 300.0f * c2);
		EXPECT_FLOAT_EQ(f.z, 25.0f);
		EXPECT_TRUE(f.x >= -300.0f && f.x < 300.0f && f.y >= -300.0f && f.y < 300.0f) << f.ToString();
	}
	delete pipe;
	// Without its body the pipe cannot be built.
	EXPECT_NE(SpawnError({{"classname", "steampipe_test"}, {"name", "bad"}, {"steamBody", "tail"}}).find("tail"),
		std::string::npos);
}

TEST_F(SteamPipeTest, TheJetPushesTheSteamBodyAtItsOwnOriginWhereverThePipeStands) {
	// The same pipe at two places, each blown by the same draws.
	axAFEntity_SteamPipe *near = Pipe("near", "0 0 1");
	axAFEntity_SteamPipe *far = Pipe("far", "150 150 1");
	const int body = near->GetSteamBody();
	const axVec3 nearStart = near->GetAFPhysics()->GetOrigin(body);
	const axVec3 farStart = far->GetAFPhysics()->GetOrigin(body);
	for (int think = 0; think < 5; think++) {
		const axRandom draws = gameLocal.random;
		near->Think();
		gameLocal.random = draws;
		far->Think();
	}
	const axVec3 nearSpin = near->GetAFPhysics()->GetAngularVelocity(body);
	const axVec3 farSpin = far->GetAFPhysics()->GetAngularVelocity(body);
	EXPECT_TRUE(nearSpin.Compare(farSpin, 0.05f)) << nearSpin.ToString() << " against " << farSpin.ToString();
	const axVec3 nearMove = near->GetAFPhysics()->GetOrigin(body) - nearStart;
	const axVec3 farMove = far->GetAFPhysics()->GetOrigin(body) - farStart;
	EXPECT_TRUE(nearMove.Compare(farMove, 0.05f)) << nearMove.ToString() << " against " << farMove.ToString();
	delete near;
	delete far;
}

TEST_F(SteamPipeTest, TheSteamModelFollowsTheSteamBody) {
	axAFEntity_SteamPipe *pipe = Pipe("pipe", "0 0 1", {{"model_steam", "models/vorn/steam.obj"}});
	const int handle = pipe->GetSteamModelDefHandle();
	ASSERT_GE(handle, 0);
	axVec3 before;
	for (int i = 0; i < 10; i++) {
		before = pipe->GetAFPhysics()->GetOrigin(pipe->GetSteamBody());
		pipe->Think();
	}
	// Moved to where the body stood as the think began, before its physics ran.
	const axVec3 &at = renderWorld.defs.at(handle).origin;
	EXPECT_TRUE(at.Compare(before, 1e-4f)) << at.ToString();
	EXPECT_FALSE(at.Compare(pipe->GetAFPhysics()->GetOrigin(pipe->GetSteamBody()), 1e-4f));
	delete pipe;
	EXPECT_EQ(renderWorld.defs.count(handle), 0u);
}

}  // namespace

// A client spawns an entity a snapshot names by its class alone, without a
// figure: the pipe and the claw keep their own physics, and their thinking
// and events touch no figure.
TEST_F(SteamPipeTest, APipeOrClawWithoutAFigureKeepsItsOwnPhysics) {
	for (const axTypeInfo *type : {&axAFEntity_SteamPipe::Type, &axAFEntity_ClawFourFingers::Type}) {
		axEntity *ent = gameLocal.SpawnEntityType(*type, nullptr);
		ASSERT_NE(ent, nullptr) << type->classname;
		EXPECT_NE(ent->GetPhysics(), static_cast<axAFEntity_Base *>(ent)->GetAFPhysics()) << type->classname;
		ent->ProcessEvent(&EV_Activate, ent);
		ent->Think();
		delete ent;
	}
}
