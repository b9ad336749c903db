// Monsters' body events: smoke, switches, solidity, shrivelling and waits.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/GameWorld.h"
#include "game/entities/moveable/Moveable.h"
#include "tests/game/ai/AIEntityTest.h"

namespace {

// Runs a monster's body events and checks the fields, shader parms and script variables they leave
// behind. Events handed straight to ProcessEvent show their effect at once. Scripted ones need a
// state to be entered and frames to be stepped, after which the test reads `done`: it stays 0 for
// as long as the script's call blocks. All tests lean on gameLocal.time, set by hand or moved on
// by frames.
class AIBodyEventsTest : public AIEntityTest {
protected:
	std::string ExtraDecls() const override {
		return "entityDef ai_body { \"inherit\" \"ai_test\" \"scriptobject\" \"ai_body\" }\n";
	}
	// A monster whose script shrivels it for its "duration", or waits for
	// an action, and then says it is done.
	std::string ExtraScript() const override {
		// Each state sets done after its call and then idles in an endless waitFrame loop, so the
		// state never returns and done keeps its value.
		return "object ai_body : ai_test {\n"
			   "  float duration; float done;\n"
			   "  void state_shrivel(); void state_wait(); void state_smoke();\n"
			   "};\n"
			   "void ai_body::state_shrivel() { shrivel(duration); done = 1; while (1) { sys.waitFrame(); } }\n"
			   "void ai_body::state_wait() { waitAction(\"reload\"); done = 1; while (1) { sys.waitFrame(); } }\n"
			   "void ai_body::state_smoke() {\n"
			   "  setSmokeVisibility(2, 1);\n"
			   "  done = 1; while (1) { sys.waitFrame(); }\n"
			   "}\n";
	}
	axForgedAI *SpawnBody(const char *name, std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		return static_cast<axForgedAI *>(SpawnActor(name, args, "ai_body"));
	}
	static float Parm(axEntity *ent, int parm) { return ent->GetRenderEntity()->shaderParms[parm]; }
};

TEST_F(AIBodyEventsTest, SmokeVisibilityStartsAllOrOneAndRefusesNumbersOutOfRange) {
	axForgedAI *ai = SpawnAI("smoker");
	ai->ForgeParticleJoint(1, 5);
	ai->ForgeParticleJoint(2, 5);
	gameLocal.time = 1600;
	EXPECT_EQ(Call(ai, "numSmokeEmitters"), 2.0f);
	ai->ProcessEvent(axEventDef::FindEvent("setSmokeVisibility"), -1, 1);
	EXPECT_EQ(ai->ParticleTime(0), 1600);
	EXPECT_EQ(ai->ParticleTime(1), 1600);
	ai->ProcessEvent(axEventDef::FindEvent("setSmokeVisibility"), 0, 0);
	EXPECT_EQ(ai->ParticleTime(0), 0);
	EXPECT_EQ(ai->ParticleTime(1), 1600);
	EXPECT_EQ(ai->ParticleTime(1), 1600);
	// Triggering a joint restarts only its emitters; a joint the model lacks none.
	gameLocal.time = 3200;
	ai->ProcessEvent(axEventDef::FindEvent("triggerParticles"), "no_such_joint");
	EXPECT_EQ(ai->ParticleTime(1), 1600);
	// Joint 2 carries emitter 1, which moves to 3200. Emitter 0 sits on joint 1 and stays at 0,
	// where the switch-off left it.
	ai->ProcessEvent(axEventDef::FindEvent("triggerParticles"), ai->GetAnimator()->GetJointName(2));
	EXPECT_EQ(ai->ParticleTime(0), 0);
	EXPECT_EQ(ai->ParticleTime(1), 3200);
}

// A number past the emitters is the script's fault: the warning names the
// script's file and line, and nothing changes.
TEST_F(AIBodyEventsTest, AnEmitterNumberOutOfRangeWarnsAtTheScriptsLine) {
	axForgedAI *ai = SpawnBody("smoker");
	ai->ForgeParticleJoint(1, 5);
	ai->ForgeParticleJoint(2, 5);
	common->Clear();
	ai->SetState("state_smoke");
	Frame(ai);
	// Reaching done proves the refused call was made and the script went on; otherwise the
	// unchanged times below would say nothing.
	ASSERT_EQ(ScriptFloat(ai, "done"), 1.0f);
	EXPECT_EQ(ai->ParticleTime(0), 5);
	EXPECT_EQ(ai->ParticleTime(1), 5);
	// "<file>(<line>): Thread '<name>': " and the text.
	const std::string said = "Particle #2 out of range (2 particles) on entity 'smoker'";
	// Checks the prefix by shape, so edits to the script don't break it. In "x(12): Thread 'y'"
	// thread is the index of the ')' and open that of the '(' before it; the first non-digit after
	// open must be at thread, with at least one digit between. Without the marker open is npos and
	// the match fails at once. The size check keeps the unsigned subtraction from wrapping.
	const auto atScriptLine = [&said](const std::string &w) {
		const size_t thread = w.find("): Thread '");
		const size_t open = thread == std::string::npos ? thread : w.rfind('(', thread);
		return open != std::string::npos && open + 1 < thread &&
			w.find_first_not_of("0123456789", open + 1) == thread && w.size() > said.size() &&
			w.compare(w.size() - said.size(), said.size(), said) == 0;
	};
	EXPECT_NE(std::find_if(common->warnings.begin(), common->warnings.end(), atScriptLine), common->warnings.end())
		<< common->printed;
	EXPECT_EQ(common->printed.find("out of range"), std::string::npos);
}

TEST_F(AIBodyEventsTest, SwitchesSetTheirFields) {
	axForgedAI *ai = SpawnAI("switched");
	// Dropping the clip mask also hands height to the animation; enableClip must undo both, or the
	// gravity checks would start from the wrong state.
	ai->ProcessEvent(axEventDef::FindEvent("disableClip"));
	EXPECT_EQ(ai->MonsterPhysics().GetClipMask(), 0);
	EXPECT_TRUE(ai->AnimatesZ());
	ai->ProcessEvent(axEventDef::FindEvent("enableClip"));
	EXPECT_EQ(ai->MonsterPhysics().GetClipMask(), 0x111);
	EXPECT_FALSE(ai->AnimatesZ());
	ai->ProcessEvent(axEventDef::FindEvent("disableGravity"));
	EXPECT_TRUE(ai->AnimatesZ());
	ai->ProcessEvent(axEventDef::FindEvent("enableGravity"));
	EXPECT_FALSE(ai->AnimatesZ());
	ai->ProcessEvent(axEventDef::FindEvent("enableAFPush"));
	EXPECT_TRUE(ai->PushesMoveables());
	ai->ProcessEvent(axEventDef::FindEvent("disableAFPush"));
	EXPECT_FALSE(ai->PushesMoveables());
	// 0.5 must count as true: converting the float to int first would make it 0 and forbid
	// movement.
	ai->ProcessEvent(axEventDef::FindEvent("allowMovement"), 0.5f);
	EXPECT_TRUE(ai->AllowsMove());
	ai->ProcessEvent(axEventDef::FindEvent("allowMovement"), 0.0f);
	EXPECT_FALSE(ai->AllowsMove());
	ai->ProcessEvent(axEventDef::FindEvent("allowHiddenMovement"), 2);
	EXPECT_TRUE(ai->AllowsHiddenMovement());
	ai->ProcessEvent(axEventDef::FindEvent("setBoneMod"), 0);
	EXPECT_FALSE(ai->AllowsJointMod());
	ai->ProcessEvent(axEventDef::FindEvent("<jumpframe>"));
	EXPECT_EQ(ScriptBool(ai, "AI_JUMP"), 1);
	// Order matters here: preBurn drops the shadow, burn stores the time in seconds in parm 7
	// (2000 ms gives 2.0), and clearBurn reverts both.
	ai->ProcessEvent(axEventDef::FindEvent("preBurn"));
	EXPECT_TRUE(ai->GetRenderEntity()->noShadow);
	gameLocal.time = 2000;
	ai->ProcessEvent(axEventDef::FindEvent("burn"));
	EXPECT_EQ(Parm(ai, 7), 2.0f);
	ai->ProcessEvent(axEventDef::FindEvent("clearBurn"));
	EXPECT_FALSE(ai->GetRenderEntity()->noShadow);
	EXPECT_EQ(Parm(ai, 7), 0.0f);
	ai->ProcessEvent(axEventDef::FindEvent("stopThinking"));
	EXPECT_EQ(ai->thinkFlags & THINK_RUN, 0);
}

TEST_F(AIBodyEventsTest, SolidityFollowsTheKeysAndOnlyDamageableBodiesBlock) {
	// Eight units apart the bodies overlap, so the first can't become solid until the other stops
	// taking damage.
	axForgedAI *ai = SpawnAI("body", {{"origin", "0 0 1"}});
	axForgedAI *other = SpawnAI("overlap", {{"origin", "8 0 1"}});
	EXPECT_EQ(Call(ai, "canBecomeSolid"), 0.0f);
	other->flags.takedamage = false;
	EXPECT_EQ(Call(ai, "canBecomeSolid"), 1.0f);

	ai->ProcessEvent(&EV_BecomeNonSolid);
	EXPECT_FALSE(ai->flags.takedamage);
	EXPECT_EQ(ai->MonsterPhysics().GetContents(), 0);
	ai->ProcessEvent(axEventDef::FindEvent("becomeSolid"));
	EXPECT_TRUE(ai->flags.takedamage);
	EXPECT_EQ(ai->MonsterPhysics().GetContents(), CONTENTS_BODY);

	axForgedAI *big = SpawnAI("big", {{"origin", "100 0 1"}, {"big_monster", "1"}, {"noDamage", "1"}});
	big->ProcessEvent(axEventDef::FindEvent("becomeSolid"));
	EXPECT_EQ(big->MonsterPhysics().GetContents(), 0);
	EXPECT_FALSE(big->flags.takedamage);
	EXPECT_TRUE(big->MonsterPhysics().GetClipModel()->IsLinked());
}

TEST_F(AIBodyEventsTest, ATwoSecondShrivelLosesItsShadowAtAQuarterAndEndsAtHalfBrightness) {
	axForgedAI *ai = SpawnBody("shrivelled");
	SetScriptFloat(ai, "duration", 2.0f);
	ai->SetState("state_shrivel");
	// The clock moves on before the script runs, so the shrivel begins one frame after the present
	// time.
	const int start = gameLocal.time + USERCMD_MSEC;
	Frame(ai);
	// Progress per millisecond: 1 / 2000 = 0.0005.
	EXPECT_FLOAT_EQ(ai->ShrivelRate(), 0.0005f);
	EXPECT_EQ(Parm(ai, 8), 1.0f);
	// At 480 ms progress is 480 * 0.0005 = 0.24, just short of the quarter; two more frames take
	// it past 500 ms.
	while (gameLocal.time < start + 480) {
		Frame(ai);
	}
	EXPECT_FALSE(ai->GetRenderEntity()->noShadow);
	Frames(ai, 2);
	EXPECT_TRUE(ai->GetRenderEntity()->noShadow);
	while (gameLocal.time < start + 1008) {
		Frame(ai);
	}
	// A shrivel under way goes on after a restore.
	ai = static_cast<axForgedAI *>(SaveAndRestoreActor(ai));
	EXPECT_EQ(ScriptFloat(ai, "done"), 0.0f);
	// Brightness falls from 1 to 0.5 over the whole shrivel; 1008 ms is 0.504 of it, which gives
	// 0.748.
	EXPECT_NEAR(Parm(ai, 8), 1.0f - 0.5f * 0.504f, 1e-4f);
	while (gameLocal.time < start + 2000) {
		Frame(ai);
	}
	// At 2000 ms the shrivel is complete but the script is still held; its call returns in the
	// following frame.
	EXPECT_EQ(ScriptFloat(ai, "done"), 0.0f);
	Frame(ai);
	EXPECT_EQ(ScriptFloat(ai, "done"), 1.0f);
	EXPECT_EQ(Parm(ai, 8), 0.5f);
}

// NaN passes a "0 or less" test and an endless time never ends: both end
// at once, as 0 and negative times do, without a change to the body.
TEST_F(AIBodyEventsTest, AShrivelOfNoFiniteTimeEndsAtOnce) {
	const float durations[] = {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()};
	int n = 0;
	for (const float d : durations) {
		axForgedAI *ai = SpawnBody(("shrivel" + std::to_string(n++)).c_str());
		SetScriptFloat(ai, "duration", d);
		ai->SetState("state_shrivel");
		Frame(ai);
		EXPECT_EQ(ScriptFloat(ai, "done"), 1.0f) << d;
		// A shrivel that starts puts parm 8 at 1 on its first frame, so 0 shows this one never
		// began.
		EXPECT_EQ(Parm(ai, 8), 0.0f) << d;
		EXPECT_FALSE(ai->GetRenderEntity()->noShadow) << d;
	}
}

TEST_F(AIBodyEventsTest, WaitActionEndsOnceTheWaitStateClears) {
	axForgedAI *ai = SpawnBody("waiter");
	ai->SetState("state_wait");
	Frames(ai, 2);
	EXPECT_STREQ(ai->WaitState(), "reload");
	EXPECT_EQ(ScriptFloat(ai, "done"), 0.0f);
	// Nothing but the wait state changes here, so the done that follows comes from waitAction
	// noticing it.
	ai->SetWaitState("");
	Frame(ai);
	EXPECT_EQ(ScriptFloat(ai, "done"), 1.0f);
}

}  // namespace
