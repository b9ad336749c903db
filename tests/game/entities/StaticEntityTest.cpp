// Static entities: showing, hiding, parms, emitters and smoke.
#include "tests/game/LevelTest.h"

#include "game/GameWorld.h"
#include "game/entities/StaticEntity.h"
#include "renderer/material/Material.h"

namespace {

// Each test gets a fresh level with one entity per behaviour, picked by name: a static with a
// "hide" key and one without, an emitter that cycles and one that starts off, and a smoke entity.
class StaticEntityTest : public axLevelTest {
protected:
	void SetUp() override {
		axLevelTest::SetUp();
		Start(MapEntity("\"classname\" \"worldspawn\"") +
			  MapEntity("\"classname\" \"func_static\" \"name\" \"hidden\" \"solid\" \"1\" \"hide\" \"1\" \"size\" \"16 16 16\"") +
			  MapEntity("\"classname\" \"func_static\" \"name\" \"plain\"") +
			  MapEntity("\"classname\" \"func_emitter\" \"name\" \"cycle\" \"cycleTrigger\" \"1\"") +
			  MapEntity("\"classname\" \"func_emitter\" \"name\" \"off\" \"start_off\" \"1\"") +
			  MapEntity("\"classname\" \"func_smoke\" \"name\" \"smoke\" \"smoke\" \"smoke1\" \"neverDormant\" \"1\""));
	}
	// The cast is unchecked: the caller must name the class that the entity's classname spawns.
	template <class type> type *Find(const char *name) {
		return static_cast<type *>(gameLocal.FindEntity(name));
	}
	// Activates with no activator. The cast gives the argument the type of an entity pointer,
	// which a bare nullptr lacks.
	static void Activate(axEntity *ent) { ent->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr)); }
};

TEST_F(StaticEntityTest, ActivationShowsHidesAndFlipsTheParms) {
	axStaticEntity *hidden = Find<axStaticEntity>("hidden");
	EXPECT_TRUE(hidden->IsHidden());
	EXPECT_EQ(hidden->GetPhysics()->GetContents(), 0);
	// Moves the clock off zero so that the time parm can be told from an unset one: at 160 ms it
	// becomes -160/1000 = -0.16.
	RunUntil(160);
	Activate(hidden);
	EXPECT_FALSE(hidden->IsHidden());
	EXPECT_EQ(hidden->GetPhysics()->GetContents(), CONTENTS_SOLID);
	EXPECT_TRUE(hidden->IsActivated());
	EXPECT_FLOAT_EQ(hidden->GetRenderEntity()->shaderParms[4], -0.16f);
	EXPECT_EQ(hidden->GetRenderEntity()->shaderParms[5], 1.0f);
	EXPECT_EQ(hidden->GetRenderEntity()->shaderParms[7], 1.0f);

	// Without a "hide" key only the parms change.
	axStaticEntity *plain = Find<axStaticEntity>("plain");
	// Two passes show a toggle: parms 5 and 7 go from 0 to 1, then back to 0.
	for (int i = 0; i < 2; i++) {
		Activate(plain);
		EXPECT_FALSE(plain->IsHidden());
		EXPECT_EQ(plain->GetRenderEntity()->shaderParms[5], i == 0 ? 1.0f : 0.0f);
		EXPECT_EQ(plain->GetRenderEntity()->shaderParms[7], i == 0 ? 1.0f : 0.0f);
	}
}

// Every static kind, emitters too, asks for the particle editor.
TEST_F(StaticEntityTest, TheEditingDialogAsksForTheParticleEditorOnTheKeys) {
	for (const char *name : {"plain", "cycle"}) {
		axStaticEntity *ent = Find<axStaticEntity>(name);
		// Without this the second entity could pass on the flags left by the first.
		common->Clear();
		ent->ShowEditingDialog();
		EXPECT_EQ(common->editorToolFlags, EDITOR_PARTICLE) << name;
		// Compares addresses: the editor gets the entity's own dictionary, not a copy.
		EXPECT_EQ(common->editorToolArgs, &ent->spawnArgs) << name;
	}
}

TEST_F(StaticEntityTest, EmittersStartStopOrCycle) {
	axFuncEmitter *cycle = Find<axFuncEmitter>("cycle");
	axFuncEmitter *off = Find<axFuncEmitter>("off");
	EXPECT_FALSE(cycle->IsHidden());
	EXPECT_TRUE(off->IsHidden());
	EXPECT_FLOAT_EQ(off->GetRenderEntity()->shaderParms[8], 0.001f);
	RunUntil(320);
	// A cycling emitter restarts on each activation instead of hiding: parm 4 takes the negated
	// time in seconds and parm 8 stays 0.
	for (int i = 0; i < 2; i++) {
		Activate(cycle);
		EXPECT_FALSE(cycle->IsHidden());
		EXPECT_EQ(cycle->GetRenderEntity()->shaderParms[8], 0.0f);
		EXPECT_FLOAT_EQ(cycle->GetRenderEntity()->shaderParms[4], -0.32f);
	}
	Activate(off);
	EXPECT_FALSE(off->IsHidden());
	Activate(off);
	EXPECT_TRUE(off->IsHidden());
	// Stopping stores the time in parm 8, 320 ms as 0.32, in place of the 0.001 it held from the
	// spawn.
	EXPECT_FLOAT_EQ(off->GetRenderEntity()->shaderParms[8], 0.32f);
}

TEST_F(StaticEntityTest, SmokeRunsOutAfterAnActivationAndRestartsOnTheNext) {
	axFuncSmoke *smoke = Find<axFuncSmoke>("smoke");
	EXPECT_TRUE(smoke->IsRunning());
	EXPECT_TRUE(smoke->Restarts());
	RunUntil(32);
	EXPECT_TRUE(smoke->IsRunning());
	Activate(smoke);
	// The second activation comes while the smoke still runs. It doesn't turn restarting on again,
	// so the current cycle is left to run out.
	Activate(smoke);
	EXPECT_TRUE(smoke->IsRunning());
	EXPECT_FALSE(smoke->Restarts());
	// The default system emits its 20 particles over one cycle of 1 s, the
	// last at 950 ms; then it has nothing more to emit and stops.
	RunUntil(944);
	// Twenty particles in 1000 ms are 50 ms apart, so the last is due at 19 * 50 = 950. The times
	// 944 and 960 are the 16 ms frames on either side of it.
	EXPECT_TRUE(smoke->IsRunning());
	RunUntil(960);
	EXPECT_FALSE(smoke->IsRunning());
	Activate(smoke);
	EXPECT_TRUE(smoke->IsRunning());
	// Once stopped, an activation starts the smoke and also sets it to restart after each cycle
	// again.
	EXPECT_TRUE(smoke->Restarts());
}

} // namespace
