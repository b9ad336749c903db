// Fading targets: colours, lights, the field of view and script fades; script
// text and influence as the local player has them.
#include <cmath>
#include <cstring>
#include <limits>

#include "game/GameWorld.h"
#include "game/framework/Event.h"
#include "game/physics/Interpolate.h"
#include "tests/game/entities/target/TargetStoryTest.h"
#include "tests/support/NullRenderWorld.h"

namespace {

class TargetFadeTest : public axStoryTargetTest {};

// The arguments of Init are start time, duration, start value and end value, here 90 to 60 between
// 1000 and 2000. The sum is truncated, not the offset: at 1990 it is 90 - 29.7 = 60.3 and gives
// 60, while cutting the offset to 29 first would give 61. Times outside the span hold the nearer
// end value.
TEST(InterpolateTest, ValuesAtTheEndsAndBetweenTruncatedForIntegers) {
	axInterpolate<int> fov;
	fov.Init(1000.0f, 1000.0f, 90, 60);
	const struct {
		float time;
		int value;
	} cases[] = {{0.0f, 90}, {1000.0f, 90}, {1500.0f, 75}, {1990.0f, 60}, {1966.0f, 61}, {2000.0f, 60}, {9000.0f, 60}};
	for (const auto &c : cases) {
		EXPECT_EQ(fov.GetCurrentValue(c.time), c.value) << c.time;
	}
	EXPECT_FALSE(fov.IsDone(1999.0f));
	// The end time itself counts as done.
	EXPECT_TRUE(fov.IsDone(2000.0f));
	axInterpolate<float> level;
	// With a duration of zero, start and end fall on the same instant; the start value holds at
	// that instant and the end value at any later time.
	level.Init(0.0f, 0.0f, 1.0f, 3.0f);
	EXPECT_FLOAT_EQ(level.GetCurrentValue(0.0f), 1.0f) << "at the start, the start value";
	EXPECT_FLOAT_EQ(level.GetCurrentValue(1.0f), 3.0f);
}

TEST_F(TargetFadeTest, TheColourFadesToTheTargetsOwnAndStops) {
	axTestEntity *victim = SpawnTest("victim");
	victim->SetColor(axVec4(0.0f, 0.0f, 1.0f, 1.0f));
	auto *target = Target<axTarget_FadeEntity>("target_fadeEntity", {{"target", "victim"}, {"_color", "1 0 0"}, {"fadetime", "1"}});
	gameLocal.time = 1000;
	Activate(target);
	EXPECT_TRUE(target->cinematic);
	// The fade began at 1000 and lasts a second, so at 1496 it is 49.6 percent through: red is
	// near 0.5 and blue near 0.5 on its way down. The tolerance of 0.02 leaves room for one frame
	// of 16 ms.
	RunUntil(1496);
	axVec4 color;
	victim->GetColor(color);
	EXPECT_NEAR(color.x, 0.5f, 0.02f);
	EXPECT_NEAR(color.z, 0.5f, 0.02f);
	RunUntil(2100);
	victim->GetColor(color);
	EXPECT_TRUE(color.Compare(axVec4(1.0f, 0.0f, 0.0f, 1.0f), 1e-6f));
	// A finished fade must stop thinking, or it would keep writing its colour over later changes
	// such as the green one below.
	EXPECT_FALSE(target->thinkFlags & THINK_RUN);

	// With no fade time the colour is set on the first frame.
	auto *quick = Spawn<axTarget_FadeEntity>("target_fadeEntity", "quick", {{"target", "victim"}, {"_color", "0 1 0"}});
	Activate(quick);
	RunUntil(gameLocal.time + 16);
	victim->GetColor(color);
	EXPECT_TRUE(color.Compare(axVec4(0.0f, 1.0f, 0.0f, 1.0f), 1e-6f));
}

TEST_F(TargetFadeTest, LightFadesNameTheTargetsThatAreNoLights) {
	SpawnTest("victim");
	axEntity *target = Target("target_lightfadeout", {{"target", "victim"}, {"fadetime", "1"}});
	// Output from spawning is dropped, so that the message found can only come from the
	// activation.
	common->printed.clear();
	Activate(target);
	EXPECT_NE(common->printed.find("'tgt' targets non-light 'victim'\n"), std::string::npos) << common->printed;
}

TEST_F(TargetFadeTest, TheFieldOfViewMovesInWholeDegreesThenLetsGo) {
	// The fade starts from the player's current field of view, which this variable fixes at 90.
	g_fov.SetFloat(90.0f);
	axPlayer *local = LocalPlayer();
	auto *target = Target<axTarget_SetFov>("target_setfov", {{"fov", "60"}, {"time", "2"}});
	gameLocal.time = 1000;
	Activate(target);
	EXPECT_EQ(target->FovLerp().GetStartValue(), 90);
	EXPECT_EQ(target->FovLerp().GetEndValue(), 60);
	target->Think();
	EXPECT_FLOAT_EQ(local->influenceFov, 90.0f);
	gameLocal.time = 2000;
	target->Think();
	EXPECT_FLOAT_EQ(local->influenceFov, 75.0f);
	// Ten milliseconds before the end the value is 90 - 30 * 0.995 = 60.15, cut to 60. The target
	// still holds the view here; only at 3000 does it write 0, which hands the view back to the
	// default.
	gameLocal.time = 2990;
	target->Think();
	EXPECT_FLOAT_EQ(local->influenceFov, 60.0f);
	gameLocal.time = 3000;
	target->Think();
	EXPECT_FLOAT_EQ(local->influenceFov, 0.0f) << "the default again";
	EXPECT_FALSE(target->thinkFlags & THINK_RUN);
}

TEST_F(TargetFadeTest, ScriptFadesReachTheLocalViewAndATimeThatIsNoNumberEndsAtOnce) {
	axPlayer *local = LocalPlayer();
	const axEventDef *fadeTo = axEventDef::FindEvent("fadeTo");
	const axEventDef *fadeOut = axEventDef::FindEvent("fadeOut");
	ASSERT_NE(fadeTo, nullptr);
	axThread *thread = new axThread();
	gameLocal.realClientTime = 5000;
	// A fade out ends on the given colour at full opacity, hence the 1 in the fourth component,
	// whereas fadeTo takes its opacity as an argument.
	thread->ProcessEvent(fadeOut, axVec3(1.0f, 0.0f, 0.0f), 2.0f);
	EXPECT_TRUE(local->playerView.FadeTarget().Compare(axVec4(1.0f, 0.0f, 0.0f, 1.0f)));
	// Neither value has a defined conversion to an integer in C++, so no fade length can be worked
	// out from them.
	const float notANumber[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
	for (float time : notANumber) {
		thread->ProcessEvent(fadeTo, axVec3(0.0f, 1.0f, 0.0f), 0.5f, time);
		EXPECT_TRUE(local->playerView.FadeTarget().Compare(axVec4(0.0f, 1.0f, 0.0f, 0.5f))) << time;
		// The clock is not moved after the call, so the current colour can equal the target only
		// if the fade has no length.
		EXPECT_TRUE(local->playerView.FadeColor().Compare(axVec4(0.0f, 1.0f, 0.0f, 0.5f))) << time << ": ends at once";
	}
	delete thread;
}

// Keeps the axis of the last debug text.
class TextAxisWorld : public axNullRenderWorld {
public:
	void DebugText(const char *, const axVec3 &, float, const axVec4 &, const axMat3 &axis, int, int, bool) override {
		lastAxis = axis;
	}
	axMat3 lastAxis = axMat3::zero;
};

TEST_F(TargetFadeTest, ScriptTextFacesTheLocalViewAndInfluenceIsTheLocalPlayers) {
	const axEventDef *drawText = axEventDef::FindEvent("drawText");
	const axEventDef *influenceActive = axEventDef::FindEvent("influenceActive");
	ASSERT_NE(drawText, nullptr);
	ASSERT_NE(influenceActive, nullptr);
	axThread *thread = new axThread();
	const auto influence = [&] {
		thread->ProcessEvent(influenceActive);
		float value;
		// The script's return value is raw bytes in the program's return slot; copying them reads
		// the float without casting the pointer.
		std::memcpy(&value, gameLocal.program.returnDef->value.bytePtr, sizeof(value));
		return value;
	};
	TextAxisWorld world;
	axRenderWorld *const kept = gameLocal.gameRenderWorld;
	gameLocal.gameRenderWorld = &world;
	const auto textAxis = [&] {
		thread->ProcessEvent(drawText, "hi", axVec3(0.0f, 0.0f, 0.0f), 1.0f, axVec3(1.0f, 1.0f, 1.0f), 1, 0.0f);
		return world.lastAxis;
	};
	EXPECT_EQ(influence(), 0.0f) << "no local player";
	EXPECT_TRUE(textAxis().Compare(axMat3::identity)) << "no local player: along the axes";

	axPlayer *local = LocalPlayer();
	const axAngles view(10.0f, 90.0f, 0.0f);
	local->SetViewAngles(view);
	EXPECT_TRUE(textAxis().Compare(local->GetViewAngles().ToMat3(), 1e-6f));
	// Makes sure the view used is really turned, as the check above would prove nothing with a
	// view along the axes.
	EXPECT_FALSE(textAxis().Compare(axMat3::identity, 1e-3f));
	EXPECT_EQ(influence(), 0.0f);
	local->SetInfluenceLevel(2);
	// The event answers yes or no: level 2 still returns 1.
	EXPECT_EQ(influence(), 1.0f);
	local->SetInfluenceLevel(0);
	gameLocal.gameRenderWorld = kept;
	delete thread;
}

}
