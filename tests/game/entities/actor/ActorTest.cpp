// Actors: spawn keys, animation channels, script states and saves.
#include "tests/game/entities/actor/ActorTest.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Exception.h"
#include "tests/game/script/ScriptValues.h"

// An actor whose saved fields a test sets out of range.
class axForgedActor : public axActor {
	// Registers the class with the type system, which is how the "spawnclass" key of "vorn_forged"
	// can name it.
	CLASS_PROTOTYPE(axForgedActor);

public:
	// Sets the list's length directly, so it no longer matches the number of joints in the model.
	void ForgeDamageGroups(int num) { damageGroups.SetNum(num); }
	void ForgeDamageScales(int num) { damageScale.SetNum(num); }
	// Appends the pair unchecked, which lets a joint number outside the skeleton get into a save.
	void ForgeCopyJoint(int from, int to) { copyJoints.Append(axCopyJoint{JMK_SET_LOCAL, from, to}); }
	void ForgeEyes(int left, int right) {
		leftEyeJoint = left;
		rightEyeJoint = right;
	}
	void ForgeSoundJoint(int joint) { soundJoint = joint; }
	// The entity reference is left empty, so the channel number is the one odd thing about the
	// entry.
	void ForgeAttachmentChannel(int channel) { attachments.Append(axAttachInfo{axEntityPtr<axEntity>(), channel}); }
};

CLASS_DECLARATION(axActor, axForgedActor)
END_CLASS

namespace {

using ActorTest = axActorTest;

// A script object whose states count what they ran.
const char *const countingStates =
	"object actor_test {\n"
	"  float passes;\n"
	"  void init();\n"
	"  void state_jump(); void state_wait(); void state_next(); void state_self(); void state_again();\n"
	"};\n"
	"void actor_test::init() {}\n"
	"void actor_test::state_jump() { passes = passes + 1; setState(\"state_wait\"); passes = passes + 100; }\n"
	"void actor_test::state_wait() { passes = passes + 10; while (1) { sys.waitFrame(); } }\n"
	"void actor_test::state_next() { setNextState(\"state_wait\"); passes = passes + 1000; sys.waitFrame();\n"
	"  passes = passes + 100000; }\n"
	"void actor_test::state_self() { passes = passes + 1; setState(\"state_self\"); }\n"
	"void actor_test::state_again() { passes = passes + 1; if (passes < 3) { setState(\"state_again\"); }\n"
	"  sys.waitFrame(); }\n"
	"string stateName;\n"
	"void readState() { stateName = $counter.getState(); }\n";

// Reads the script's "passes" counter straight from the object's memory. The variable is handed
// out as bytes, so it is copied into a float instead of being read through a cast pointer. An
// object without the variable gives 0, the same as one whose states have not run.
float Passes(axActor *actor) {
	float f = 0.0f;
	if (const uint8_t *p = actor->scriptObject.GetVariable("passes", ev_float)) {
		std::memcpy(&f, p, sizeof(f));
	}
	return f;
}

TEST_F(ActorTest, SpawnKeysGiveTheFieldsTheirUnits) {
	CompileActorScripts();
	// One key per actor, with the value the field must end up with. The field of view is kept as
	// the cosine of half the angle: 90 gives cos 45 = 0.7071 and 0 gives cos 0 = 1. Delays are
	// written in seconds and kept in whole milliseconds: 0.25 becomes 250, and 0.0005, half a
	// millisecond, becomes 0.
	const struct {
		const char *key;
		const char *value;
		std::function<bool(const axActor *)> check;
	} cases[] = {
		{"fov", "90", [](const axActor *a) { return std::fabs(a->GetFOVDot() - 0.70710677f) < 1e-6f; }},
		{"fov", "0", [](const axActor *a) { return a->GetFOVDot() == 1.0f; }},
		{"pain_delay", "0.25", [](const axActor *a) { return a->GetPainDelay() == 250; }},
		{"pain_delay", "0.0005", [](const axActor *a) { return a->GetPainDelay() == 0; }},
		{"pain_threshold", "7", [](const axActor *a) { return a->GetPainThreshold() == 7; }},
		{"blink_min", "0.5", [](const axActor *a) { return a->GetBlinkMin() == 500 && a->GetBlinkMax() == 8000; }},
		// A maximum below the minimum is raised to it.
		{"blink_max", "0.1", [](const axActor *a) { return a->GetBlinkMin() == 500 && a->GetBlinkMax() == 500; }},
		{"team", "2", [](const axActor *a) { return a->team == 2 && a->rank == 0; }},
		{"eye_height", "64", [](const axActor *a) { return a->EyeHeight() == 64.0f; }},
		{"sound_bone", "head", [](const axActor *a) { return a->GetSoundJoint() == 5; }},
	};
	int n = 0;
	for (const auto &c : cases) {
		// The actors of earlier rows are still in the game, so each needs a name of its own.
		const std::string name = "keys" + std::to_string(n++);
		axActor *actor = SpawnActor(name.c_str(), {{c.key, c.value}});
		ASSERT_NE(actor, nullptr) << c.key;
		EXPECT_TRUE(c.check(actor)) << c.key << " " << c.value;
		EXPECT_TRUE(common->warnings.empty()) << c.key;
	}
	// No sound joint warns nothing; a missing one warns and keeps -1.
	axDict args;
	args.Set("classname", "vorn_actor");
	args.Set("name", "nobone");
	// The position is part of the warning text expected below.
	args.Set("origin", "0 0 1");
	args.Set("sound_bone", "tail");
	axEntity *ent = nullptr;
	// The missing joint does not stop the spawn: there is no error, the entity is handed back, and
	// the one sign is the warning.
	EXPECT_EQ(SpawnError(args, &ent), "");
	EXPECT_EQ(static_cast<axActor *>(ent)->GetSoundJoint(), -1);
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], "axAnimated 'nobone' at (0 0 1): cannot find joint 'tail' for sound playback");
}

TEST_F(ActorTest, SpawnRefusesAMissingScriptObjectAndAttachment) {
	CompileActorScripts();
	AddDecls("def/actor_test.def", "entityDef vorn_loop { \"inherit\" \"vorn_actor\" \"def_attach\" \"vorn_loop\" }\n"
								   "entityDef vorn_nosuch { \"inherit\" \"vorn_actor\" \"def_attach\" \"nosuch\" }\n");
	// Ten definitions, each attaching the next, to go past the nesting limit of eight.
	std::string deep;
	for (int i = 1; i <= 10; i++) {
		deep += "entityDef vorn_chain" + std::to_string(i) + " { \"inherit\" \"vorn_actor\" \"def_attach\" \"vorn_chain" +
				std::to_string(i + 1) + "\" }\n";
	}
	AddDecls("def/actor_chain.def", deep);
	// Spawns a definition under the fixed name "refused", which the errors quote, and returns the
	// error text. A null key adds nothing to the spawn arguments.
	const auto spawnError = [&](const char *classname, const char *key, const char *value) {
		axDict args;
		args.Set("classname", classname);
		args.Set("name", "refused");
		if (key) {
			args.Set(key, value);
		}
		return SpawnError(args);
	};
	EXPECT_EQ(spawnError("vorn_actor", "scriptobject", "nosuch"),
		"Script object 'nosuch' not found on entity 'refused'.");
	EXPECT_EQ(spawnError("vorn_nosuch", nullptr, nullptr), "Couldn't spawn 'nosuch' to attach to entity 'refused'");
	// Chains that come back to themselves or run deeper than eight stop
	// with the same error instead of recursing.
	EXPECT_EQ(spawnError("vorn_loop", nullptr, nullptr), "Couldn't spawn 'vorn_loop' to attach to entity 'refused'");
	const std::string chain = spawnError("vorn_chain1", nullptr, nullptr);
	// Just the start of the name is compared, as the number in it depends on the link at which the
	// limit stops the chain.
	EXPECT_NE(chain.find("Couldn't spawn 'vorn_chain"), std::string::npos) << chain;
}

TEST_F(ActorTest, TheVornIdlesOnItsTorsoAndLegsAndBlinks) {
	CompileActorScripts();
	axActor *vorn = SpawnActor("vorn");
	ASSERT_NE(vorn, nullptr);
	// Spawning sets no state; the actor's script picks one when it first runs, in the first frame.
	// The animation states are checked a frame later.
	EXPECT_EQ(vorn->GetState(), nullptr);
	Frame(vorn);
	ASSERT_NE(vorn->GetState(), nullptr);
	EXPECT_STREQ(vorn->GetState()->Name(), "ai_vorn::state_idle");
	Frame(vorn);
	EXPECT_STREQ(vorn->GetAnimState(ANIMCHANNEL_TORSO), "Torso_Idle");
	EXPECT_STREQ(vorn->GetAnimState(ANIMCHANNEL_LEGS), "Legs_Idle");
	EXPECT_TRUE(vorn->InAnimState(ANIMCHANNEL_LEGS, "Legs_Idle"));
	// State names are compared with their case.
	EXPECT_FALSE(vorn->InAnimState(ANIMCHANNEL_LEGS, "legs_idle"));
	EXPECT_TRUE(vorn->AllowsPain());
	EXPECT_TRUE(vorn->AllowsEyeFocus());
	axAnimator *animator = vorn->GetAnimator();
	const int idle = animator->GetAnimByName("idle");
	EXPECT_EQ(animator->CurrentAnim(ANIMCHANNEL_TORSO)->AnimNum(), idle);
	EXPECT_EQ(animator->CurrentAnim(ANIMCHANNEL_LEGS)->AnimNum(), idle);
	// The first blink comes at once, the next 500 to 8000 ms on.
	const int blink = animator->GetAnimByName("blink");
	ASSERT_NE(blink, 0);
	EXPECT_EQ(animator->CurrentAnim(ANIMCHANNEL_EYELIDS)->AnimNum(), blink);
	const int blinked = animator->CurrentAnim(ANIMCHANNEL_EYELIDS)->GetStartTime();
	// The next blink is due at start + 500 + 7500 * r with r from 0 up to but not including 1,
	// hence "at least" for the lower bound and "less than" for the upper.
	EXPECT_GE(vorn->GetBlinkTime(), blinked + 500);
	EXPECT_LT(vorn->GetBlinkTime(), blinked + 8000);
	const int next = vorn->GetBlinkTime();
	// Steps to the first frame at or after the due time; the blink must start in that very frame.
	while (gameLocal.time < next) {
		Frame(vorn);
	}
	EXPECT_EQ(animator->CurrentAnim(ANIMCHANNEL_EYELIDS)->GetStartTime(), gameLocal.time);
	// The dead never blink.
	vorn->health = 0;
	const int last = vorn->GetBlinkTime();
	// A blink would pick a new due time, so the old value after all these frames shows that none
	// was started.
	Frames(vorn, 600);
	EXPECT_EQ(vorn->GetBlinkTime(), last);
}

// An actor plays on torso, legs and head; any other animated entity on one.
TEST_F(ActorTest, AnActorHasThreeAnimChannelsAndAnAnimatedEntityOne) {
	CompileActorScripts();
	axActor *vorn = SpawnActor("vorn");
	ASSERT_NE(vorn, nullptr);
	EXPECT_EQ(vorn->GetAnimChannelCount(), 3);
	// Built without a spawn: the number of channels comes from the class and needs no model or
	// keys.
	axAnimatedEntity plain;
	EXPECT_EQ(plain.GetAnimChannelCount(), 1);
}

TEST_F(ActorTest, ThePlayersWeaponStatesHoldTheTorsoUntilTheReloadIsDone) {
	// The script file has to be known to the declarations before the compile below includes it.
	decls.AddFile("script/player.script", ShippedSourceFile("script/player.script"));
	CompileActorScripts("#include \"script/player.script\"\n");
	axActor *actor = SpawnActor("marine", {{"scriptobject", "player"}});
	ASSERT_NE(actor, nullptr);
	Frame(actor);
	ASSERT_STREQ(actor->GetAnimState(ANIMCHANNEL_TORSO), "Torso_Idle");
	// Points at the script's own variable, so writing through it changes what the script's states
	// read from then on.
	uint8_t *reload = actor->scriptObject.GetVariable("AI_RELOAD", ev_boolean);
	ASSERT_NE(reload, nullptr);
	for (const char *state : {"RaiseWeapon", "LowerWeapon", "ReloadWeapon"}) {
		*reload = std::string(state) == "ReloadWeapon";
		// The two updates are called one by one instead of running a frame: UpdateScript enters
		// the weapon state, then UpdateAnimState lets the torso react to it. With the reload flag
		// down the torso stays idle; with it up the torso goes to "Torso_Weapon".
		actor->SetState(state);
		actor->UpdateScript();
		EXPECT_EQ(std::string(actor->GetState()->Name()), std::string("player::") + state);
		actor->UpdateAnimState();
		EXPECT_STREQ(actor->GetAnimState(ANIMCHANNEL_TORSO), *reload ? "Torso_Weapon" : "Torso_Idle") << state;
	}
	*reload = 0;
	// Clearing the flag is enough to give the torso back; no state is set from here.
	Frames(actor, 2);
	EXPECT_STREQ(actor->GetAnimState(ANIMCHANNEL_TORSO), "Torso_Idle");
	EXPECT_TRUE(common->warnings.empty());
}

TEST_F(ActorTest, SetStateSwitchesAtOnceAndSetNextStateOnReturn) {
	CompileActorScripts(countingStates);
	// The expected counts show which parts of the states ran. "state_jump" adds 1 and leaves, its
	// 100 is skipped, and "state_wait" adds 10: 11. "state_next" goes on to add 1000 before it
	// waits, then "state_wait" adds 10: 1010, without the 100000 after the wait. "state_again"
	// adds 1 three times and then stops switching: 3.
	const struct {
		const char *state;
		float passes;
		const char *now;
	} cases[] = {
		// The rest of the state function after "setState" does not run.
		{"state_jump", 11, "actor_test::state_wait"},
		// The wait is not resumed: the next pass enters the new state.
		{"state_next", 1010, "actor_test::state_wait"},
		// A state that sets itself starts over in the same update.
		{"state_again", 3, "actor_test::state_again"},
	};
	int n = 0;
	for (const auto &c : cases) {
		const std::string name = "states" + std::to_string(n++);
		axActor *actor = SpawnActor(name.c_str(), {{"scriptobject", "actor_test"}});
		ASSERT_NE(actor, nullptr);
		// A first update before the state is set, so that what is counted below comes from the
		// state under test.
		actor->UpdateScript();
		actor->SetState(c.state);
		actor->UpdateScript();
		EXPECT_EQ(Passes(actor), c.passes) << c.state;
		EXPECT_STREQ(actor->GetState()->Name(), c.now) << c.state;
		EXPECT_TRUE(common->warnings.empty()) << c.state;
	}
}

TEST_F(ActorTest, TwentyOneSwitchesInOneFrameWarnAndGoOnInTheNext) {
	CompileActorScripts(countingStates);
	axActor *actor = SpawnActor("counter", {{"scriptobject", "actor_test"}});
	ASSERT_NE(actor, nullptr);
	EXPECT_EQ(ScriptRunError(gameLocal.program, "readState"), "");
	// Before a state is set the script's getState returns an empty string.
	EXPECT_EQ(ScriptString(gameLocal.program, "stateName"), "");
	actor->SetState("state_self");
	actor->UpdateScript();
	// "state_self" adds 1 and switches to itself, so without a limit the update would not end. It
	// is cut off after 20 passes with a warning.
	EXPECT_EQ(Passes(actor), 20.0f);
	EXPECT_EQ(ThreadWarnings(), std::vector<std::string>{"axActor::UpdateScript: exited loop to prevent lockup"});
	// No state is current after the cut-off, yet the wanted one is not lost: the next update
	// enters "state_self" again, adds 20 more for a total of 40 and warns a second time.
	EXPECT_EQ(actor->GetState(), nullptr);
	actor->UpdateScript();
	EXPECT_EQ(Passes(actor), 40.0f);
	EXPECT_EQ(common->warnings.size(), 2u);
	// A state that waits instead of switching ends the loop, and getState then gives its full name
	// with the object in front.
	actor->SetState("state_wait");
	actor->UpdateScript();
	EXPECT_EQ(ScriptRunError(gameLocal.program, "readState"), "");
	EXPECT_EQ(ScriptString(gameLocal.program, "stateName"), "actor_test::state_wait");
}

// In scripts the torso is group 1, the legs 2 and the head 3. The bad calls use 0, 4 and 5, the
// numbers next to that range, and the other rows use a valid group with a state or animation that
// does not exist.
TEST_F(ActorTest, GroupEventsTakeTheTorsoLegsAndHeadAlone) {
	// Each error drops the room: every case starts it again.
	const auto start = [this] {
		StartAgain();
		CompileActorScripts("void badGet() { $groups.getAnimState(0); }\n"
							"void badIn() { $groups.inAnimState(4, \"Torso_Idle\"); }\n"
							"void badSet() { $groups.animState(5, \"Torso_Idle\", 0); }\n"
							"void badStop() { $groups.stopAnim(4, 2); }\n"
							"void badPlay() { $groups.playAnim(0, \"idle\"); }\n"
							"void badState() { $groups.animState(1, \"nosuch\", 0); }\n"
							"void badCheck() { $groups.checkAnim(3, \"idle\"); }\n"
							"void badPrefixed() { $groups.setAnimPrefix(\"alert\"); $groups.checkAnim(1, \"nosuch\"); }\n"
							"float found;\n"
							"void headLookup() { found = $groups.hasAnim(3, \"idle\"); }\n");
		// An assertion in here leaves just the lambda; the test itself goes on.
		ASSERT_NE(SpawnActor("groups"), nullptr);
	};
	const struct {
		const char *function;
		const char *error;
	} cases[] = {
		{"badGet", "axActor::GetAnimState: Unknown anim group"},
		{"badIn", "axActor::InAnimState: Unknown anim group"},
		{"badSet", "axActor::SetAnimState: Unknown anim group"},
		{"badStop", "Unknown anim group"},
		{"badPlay", "Unknown anim group"},
		{"badState", "Can't find function 'nosuch' in object 'ai_vorn'"},
		// Without a head entity the head finds no animation.
		{"badCheck", "Can't find anim 'idle' for 'groups'"},
		{"badPrefixed", "Can't find anim 'alert_nosuch' for 'groups'"},
	};
	for (const auto &c : cases) {
		start();
		const std::string error = ScriptRunError(gameLocal.program, c.function);
		// The error may have more text around it, so it is searched for the message instead of
		// being compared as a whole.
		EXPECT_NE(error.find(c.error), std::string::npos) << c.function << ": " << error;
	}
	// The last case ended in an error too, so the lookup needs a fresh start. Asking hasAnim about
	// the head of a headless actor is no error, unlike checkAnim; it answers 0.
	start();
	EXPECT_EQ(ScriptRunError(gameLocal.program, "headLookup"), "");
	EXPECT_EQ(ScriptFloat(gameLocal.program, "found"), 0.0f);
}

TEST_F(ActorTest, AnimationsAreLookedUpWithThePrefixFirst) {
	AddDecls("def/actor_prefix.def", "model vorn_alert { inherit monster_vorn anim alert_walk "
									 "models/md5/monsters/vorn/run.md5anim }\n");
	CompileActorScripts();
	axActor *actor = SpawnActor("alert", {{"model", "vorn_alert"}});
	ASSERT_NE(actor, nullptr);
	axAnimator *animator = actor->GetAnimator();
	const int walk = animator->GetAnimByName("walk");
	const int alertWalk = animator->GetAnimByName("alert_walk");
	// With 0 here the lookup below could pass by finding nothing on both sides.
	ASSERT_NE(alertWalk, 0);
	EXPECT_EQ(actor->GetAnim(ANIMCHANNEL_LEGS, "walk"), walk);
	// From now on "walk" is looked up as "alert_walk" first. The model has no "alert_idle", so
	// "idle" falls back to the plain name, and a name missing in both forms gives 0.
	actor->ProcessEvent(axEventDef::FindEvent("setAnimPrefix"), "alert");
	EXPECT_EQ(actor->GetAnim(ANIMCHANNEL_LEGS, "walk"), alertWalk);
	EXPECT_EQ(actor->GetAnim(ANIMCHANNEL_TORSO, "idle"), animator->GetAnimByName("idle"));
	// This actor has no head entity, so the head finds nothing, whatever the prefix.
	EXPECT_EQ(actor->GetAnim(ANIMCHANNEL_HEAD, "walk"), 0);
	EXPECT_EQ(actor->GetAnim(ANIMCHANNEL_LEGS, "nosuch"), 0);
}

TEST_F(ActorTest, AGroupPlayingLeadsTheIdleGroups) {
	CompileActorScripts("float played;\n"
						"void legsWalk() { played = $lead.playCycle(2, \"walk\"); }\n"
						"void torsoPain() { played = $lead.playAnim(1, \"pain\"); }\n"
						"void missing() { played = $lead.playAnim(1, \"nosuch\"); }\n"
						"float done;\n"
						"void looping() { done = $lead.animDone(2, 0); }\n");
	axActor *actor = SpawnActor("lead");
	ASSERT_NE(actor, nullptr);
	// The first frames bring torso and legs into their idle states, which the following of one
	// group by the other depends on.
	Frames(actor, 3);
	axAnimator *animator = actor->GetAnimator();
	const int walk = animator->GetAnimByName("walk");
	// Legs and torso idle: the torso follows the legs.
	EXPECT_EQ(ScriptRunError(gameLocal.program, "legsWalk"), "");
	EXPECT_EQ(ScriptFloat(gameLocal.program, "played"), 1.0f);
	EXPECT_EQ(animator->CurrentAnim(ANIMCHANNEL_LEGS)->AnimNum(), walk);
	EXPECT_EQ(animator->CurrentAnim(ANIMCHANNEL_TORSO)->AnimNum(), walk);
	// The walk plays as a cycle, so it does not count as done.
	EXPECT_EQ(ScriptRunError(gameLocal.program, "looping"), "");
	EXPECT_EQ(ScriptFloat(gameLocal.program, "done"), 0.0f);
	// A pain on the torso: the legs are not idle now and keep walking.
	EXPECT_EQ(ScriptRunError(gameLocal.program, "torsoPain"), "");
	EXPECT_EQ(animator->CurrentAnim(ANIMCHANNEL_TORSO)->AnimNum(), animator->GetAnimByName("pain"));
	EXPECT_EQ(animator->CurrentAnim(ANIMCHANNEL_LEGS)->AnimNum(), walk);
	// An unknown name makes playAnim return 0 and the script runs on, where checkAnim would stop
	// it with an error.
	EXPECT_EQ(ScriptRunError(gameLocal.program, "missing"), "");
	EXPECT_EQ(ScriptFloat(gameLocal.program, "played"), 0.0f);
}

// Blink times of a definition beyond the game's clock: the next blink is held
// to the latest time (never), not wrapped into the past.
TEST_F(ActorTest, BlinkTimesBeyondTheClockSaturate) {
	CompileActorScripts();
	// The keys are in seconds, so 1e30 lies far outside a 32-bit count of milliseconds. Two ends
	// that are both too large give the largest int, and two that are both too small give the
	// smallest.
	const struct {
		const char *min, *max;
		int blinkTime;
	} cases[] = {
		{"1e30", "1e30", INT32_MAX},
		{"1e30", "2e30", INT32_MAX},
		{"-1e30", "-1e30", INT32_MIN},
	};
	int slot = 0;
	for (const auto &c : cases) {
		axActor *actor = SpawnActor(axStr::FormatRotating("blinker%d", slot++), {{"blink_min", c.min}, {"blink_max", c.max}});
		ASSERT_NE(actor, nullptr);
		// Switching the focus on is what works out the next blink time from the two bounds.
		actor->ProcessEvent(axEventDef::FindEvent("enableEyeFocus"));
		EXPECT_EQ(actor->GetBlinkTime(), c.blinkTime) << c.min << " " << c.max;
	}
	// The widest span of the two ends stays in range too.
	axActor *wide = SpawnActor("blinkerWide", {{"blink_min", "-1e30"}, {"blink_max", "1e30"}});
	ASSERT_NE(wide, nullptr);
	// The distance between the smallest and the largest int does not fit in an int itself. The
	// result depends on the random draw, so no value is compared here.
	wide->ProcessEvent(axEventDef::FindEvent("enableEyeFocus"));
}

TEST_F(ActorTest, ASavedActorComesBackWithItsFieldsAndStates) {
	CompileActorScripts();
	axActor *actor = SpawnActor("saved", {{"team", "3"}, {"rank", "2"}, {"fov", "60"}, {"pain_delay", "0.3"}});
	ASSERT_NE(actor, nullptr);
	Frames(actor, 3);
	// These fields are set after the spawn, so they can come back from the save alone and not from
	// the spawn keys.
	actor->ProcessEvent(axEventDef::FindEvent("setAnimPrefix"), "alert");
	actor->SetWaitState("attack");
	actor->SetDeltaViewAngles(axAngles(1, 2, 3));
	const int blinkTime = actor->GetBlinkTime();
	axActor *back = SaveAndRestoreActor(actor);
	EXPECT_EQ(back->team, 3);
	EXPECT_EQ(back->rank, 2);
	// Compared exactly: half of 60 degrees goes through the same cosine, and saving must keep the
	// float as it is.
	EXPECT_EQ(back->GetFOVDot(), axMath::Cos(30.0f * axMath::DEG2RAD));
	EXPECT_EQ(back->GetPainDelay(), 300);
	EXPECT_STREQ(back->GetAnimPrefix(), "alert");
	EXPECT_STREQ(back->WaitState(), "attack");
	EXPECT_TRUE(back->GetDeltaViewAngles().Compare(axAngles(1, 2, 3)));
	EXPECT_EQ(back->GetBlinkTime(), blinkTime);
	EXPECT_EQ(back->EyeHeight(), 67.0f);
	EXPECT_EQ(back->GetSoundJoint(), 5);
	EXPECT_EQ(back->GetWalkIK().GetNumLegs(), 2);
	ASSERT_NE(back->GetState(), nullptr);
	EXPECT_STREQ(back->GetState()->Name(), "ai_vorn::state_idle");
	// The wanted state equals the current one, so no switch is pending after the load.
	EXPECT_EQ(back->GetIdealState(), back->GetState());
	EXPECT_STREQ(back->GetAnimState(ANIMCHANNEL_TORSO), "Torso_Idle");
	EXPECT_STREQ(back->GetAnimState(ANIMCHANNEL_LEGS), "Legs_Idle");
	EXPECT_STREQ(back->GetDamageGroup(5), "head");
	// Joint 5 is the head, whose damage scale of 2 turns 7 into 14. Groups and scales must both
	// have come back for this.
	EXPECT_EQ(back->GetDamageForLocation(7, 5), 14);
	// It runs on from where it was.
	Frames(back, 3);
	EXPECT_STREQ(back->GetState()->Name(), "ai_vorn::state_idle");
	EXPECT_TRUE(common->warnings.empty());
}

TEST_F(ActorTest, ASavedHeadAndEnemyListComeBackWithoutTheEnemiesLeftOut) {
	AddDecls("def/actor_saved_head.def", "entityDef vorn_headed { \"inherit\" \"vorn_actor\" \"def_head\" "
										 "\"monster_vorn\" \"head_joint\" \"neck\" \"copy_joint chest\" \"head\" }\n");
	CompileActorScripts();
	axActor *watcher = SpawnActor("watcher", {}, "vorn_headed");
	axActor *gone = SpawnActor("gone");
	axActor *kept = SpawnActor("kept");
	ASSERT_NE(kept, nullptr);
	for (axActor *enemy : {gone, kept}) {
		// The list belongs to the watcher and the node to the enemy, so each enemy links itself in
		// and is first in, first out of the list.
		enemy->EnemyNode().AddToEnd(watcher->EnemyList());
	}
	Frames(watcher, 2);
	axAFAttachment *head = watcher->GetHead();
	ASSERT_NE(head, nullptr);
	// Taken before the save, to be compared with the joint of the restored head.
	const int headJoint = head->GetAttachJoint();
	// "gone" is left out of the save: its reference reads back as none.
	const std::vector<axEntity *> back = SaveAndRestoreEntities({watcher, kept, head});
	axActor *restored = static_cast<axActor *>(back[0]);
	EXPECT_EQ(restored->EnemyList().Num(), 1);
	EXPECT_EQ(restored->EnemyList().Next(), back[1]);
	// The enemy that was not saved still exists, but it is no longer linked into a list.
	EXPECT_FALSE(gone->EnemyNode().InList());
	axAFAttachment *restoredHead = restored->GetHead();
	ASSERT_EQ(restoredHead, back[2]);
	EXPECT_EQ(restoredHead->GetBody(), restored);
	EXPECT_EQ(restoredHead->GetAttachJoint(), headJoint);
	ASSERT_EQ(restored->GetCopyJoints().Num(), 1);
	EXPECT_EQ(restored->GetCopyJoints()[0].mod, JMK_SET_LOCAL);
	// The eye handles still index the head's skeleton, so they are checked against the restored
	// head's animator.
	EXPECT_EQ(restored->GetLeftEyeJoint(), restoredHead->GetAnimator()->GetJointHandle("eye_left"));
	ASSERT_EQ(restored->GetAttachments().Num(), 1);
	EXPECT_EQ(restored->GetAttachments()[0].ent.GetEntity(), restoredHead);
	// The channel must point to the animator of the restored head; a pointer kept from before the
	// save would be stale.
	EXPECT_EQ(restored->AnimStateFor(ANIMCHANNEL_HEAD).GetAnimator(), restoredHead->GetAnimator());
	Frames(restored, 2);
	EXPECT_STREQ(restored->GetState()->Name(), "ai_vorn::state_idle");
}

TEST_F(ActorTest, ARestoreRefusesCountsAndJointsOutsideTheModel) {
	CompileActorScripts();
	AddDecls("def/actor_forged.def", "entityDef vorn_forged { \"inherit\" \"vorn_actor\" "
									 "\"spawnclass\" \"axForgedActor\" }\n");
	// The model has 22 joints, numbered 0 to 21, so 21 groups are one too few and joint 22 is the
	// first one outside. At the low end a copy joint is refused at -1, while the eye row uses -2.
	// Each row spoils one kind of field, so the message shows which check stopped the load.
	const struct {
		std::function<void(axForgedActor *)> forge;
		const char *error;
	} cases[] = {
		{[](axForgedActor *a) { a->ForgeDamageGroups(21); }, "axActor::Restore: 21 damage groups for 22 joints"},
		{[](axForgedActor *a) { a->ForgeDamageScales(40); }, "axActor::Restore: 40 damage scales for 22 joints"},
		{[](axForgedActor *a) { a->ForgeCopyJoint(3, 22); }, "axActor::Restore: copy joint 22 outside the model"},
		{[](axForgedActor *a) { a->ForgeCopyJoint(-1, 2); }, "axActor::Restore: copy joint -1 outside the model"},
		{[](axForgedActor *a) { a->ForgeEyes(22, -1); }, "axActor::Restore: eye joint 22 outside the model"},
		{[](axForgedActor *a) { a->ForgeEyes(1, -2); }, "axActor::Restore: eye joint -2 outside the model"},
		{[](axForgedActor *a) { a->ForgeSoundJoint(100); }, "axActor::Restore: sound joint 100 outside the model"},
		{[](axForgedActor *a) { a->ForgeAttachmentChannel(5); }, "axActor::Restore: attachment channel 5"},
		{[](axForgedActor *a) { a->ForgeAttachmentChannel(-1); }, "axActor::Restore: attachment channel -1"},
	};
	int n = 0;
	for (const auto &c : cases) {
		const std::string name = "forged" + std::to_string(n++);
		// The cast holds because "vorn_forged" names axForgedActor as its spawn class.
		axForgedActor *actor = static_cast<axForgedActor *>(SpawnActor(name.c_str(), {}, "vorn_forged"));
		ASSERT_NE(actor, nullptr);
		c.forge(actor);
		// Saving writes the forged values as they are; the checks are made by the restore.
		const std::string bytes = SaveObjects({actor});
		const int number = actor->entityNumber;
		delete actor;
		// The original is gone and its slot is emptied before the load, so the restored actor does
		// not meet a stale pointer under its number.
		gameLocal.entities[number] = nullptr;
		std::string error;
		// A refusal arrives as an exception. If nothing is thrown the text stays empty and the
		// comparison fails, so a forged value that gets through is noticed.
		try {
			LoadObjects(bytes);
		} catch (const axException &e) {
			error = e.GetError();
		}
		EXPECT_EQ(error, c.error);
	}
}

}  // namespace
