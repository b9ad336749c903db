// Animation blends: the clock, weights, mixing, root motion and saves.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "game/GameWorld.h"
#include "game/anim/AnimBlend.h"
#include "game/anim/MD5Anim.h"
#include "game/framework/SaveGame.h"
#include "lib/math/Random.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/anim/AnimTest.h"

namespace {

// Drives single blends through the figure model's animations and checks the times, weights, poses,
// root motion and saved bytes that come out. The fixture looks up the model definition once per
// test, and the enum holds the numbers by which that definition knows its anims, 0 being none. A
// test starts a blend, changes its rate, passes or fade, then asks about chosen times; expected
// poses and origins are read straight from the MD5 files. Blends that add to a result share a
// weight sum with the caller, and a sum of zero marks the start of a pass.
enum { IDLE = 1, WALK = 2, WALK2 = 3, WALK10 = 4, RUN = 5 };

class AnimBlendTest : public axAnimTest {
protected:
	// The base fixture must be set up first, since the figure is built on it. A fatal failure here
	// keeps the test body from running, so the tests use def without checking it.
	void SetUp() override {
		axAnimTest::SetUp();
		def = Figure();
		ASSERT_NE(def, nullptr);
	}
	// The pose of channel "all" alone, as the first blend of a pass writes it.
	void PoseOf(const axAnimBlend &blend, int time, axJointQuat *pose, bool removeOriginOffset = false) {
		// Zero tells BlendAnim that nothing has been mixed yet, so the pose is written whole and
		// whatever the array held doesn't matter. The ASSERT below leaves only this helper; the
		// calling test goes on.
		float weight = 0.0f;
		ASSERT_TRUE(blend.BlendAnim(time, ANIMCHANNEL_ALL, TJ_COUNT, pose, weight, removeOriginOffset, false, false));
	}
	// Not owned. A test that reloads the declarations looks it up again before using it.
	const axDeclModelDef *def = nullptr;
};

// Each case starts a fresh blend and reads it at one time. WALK10 lasts 1000 ms (25 frames at 24 a
// second) and RUN 625 ms (16 frames). A cycle begun at 1000 and read at 3500 is 2500 ms in, which
// wraps to 500; with two passes it is past the end at 3000 and the time still reads 2500,
// unwrapped.
TEST_F(AnimBlendTest, TheClockFollowsStartRatePassesAndHeldFrames) {
	struct clock_t {
		const char *what;
		// Receives an empty blend and brings it to the state under test; def is reached through
		// the captured fixture.
		std::function<void(axAnimBlend &)> start;
		int time;
		int animTime;
		// Game time at which the blend ends, or -1 when it loops, holds a frame or is frozen. At
		// double rate from 400, the 600 ms of animation left take 300 ms, hence 900.
		int endTime;
		// Length of all passes at the present rate, without regard to the start: 1000 ms at double
		// rate is 500, even though the first 400 ms ran at normal speed.
		int playLength;
	};
	const clock_t cases[] = {
		{"a cycle wraps", [&](axAnimBlend &b) { b.CycleAnim(def, WALK10, 1000, 0); }, 3500, 500, -1, -1},
		{"two passes do not", [&](axAnimBlend &b) { b.PlayAnim(def, WALK10, 1000, 0); b.SetCycleCount(2); }, 3500,
			2500, 3000, 2000},
		{"frame 25 at 24 a second", [&](axAnimBlend &b) { b.SetFrame(def, WALK10, 25, 0, 0); }, 777, 1000, -1, -1},
		{"frame 1", [&](axAnimBlend &b) { b.SetFrame(def, WALK10, 1, 0, 0); }, 777, 0, -1, -1},
		{"frame 0 holds frame 1", [&](axAnimBlend &b) { b.SetFrame(def, WALK10, 0, 0, 0); }, 777, 0, -1, -1},
		{"past the end holds the last", [&](axAnimBlend &b) { b.SetFrame(def, WALK10, 99, 0, 0); }, 1, 1000, -1, -1},
		{"once", [&](axAnimBlend &b) { b.PlayAnim(def, RUN, 100, 0); }, 300, 200, 725, 625},
		// The anim time stays where it was at the change of rate.
		{"double rate", [&](axAnimBlend &b) { b.PlayAnim(def, WALK10, 0, 0); b.SetRate(400, 2.0f); }, 500, 600, 900,
			500},
		{"frozen", [&](axAnimBlend &b) { b.PlayAnim(def, WALK10, 0, 0); b.SetRate(400, 0.0f); }, 9000, 400, -1, -1},
		{"no passes is one", [&](axAnimBlend &b) { b.PlayAnim(def, WALK10, 0, 0); b.SetCycleCount(0); }, 10, 10, 1000,
			1000},
		{"negative passes loop", [&](axAnimBlend &b) { b.PlayAnim(def, WALK10, 0, 0); b.SetCycleCount(-5); }, 1250,
			250, -1, -1},
		{"started later", [&](axAnimBlend &b) { b.PlayAnim(def, WALK10, 0, 0); b.SetStartTime(300); }, 400, 100, 1300,
			1000},
		{"an empty blend", [&](axAnimBlend &b) { b.PlayAnim(def, 9, 0, 0); }, 400, 0, 0, 0},
	};
	for (const clock_t &c : cases) {
		axAnimBlend blend;
		c.start(blend);
		EXPECT_EQ(blend.AnimTimeAt(c.time), c.animTime) << c.what;
		EXPECT_EQ(blend.GetEndTime(), c.endTime) << c.what;
		EXPECT_EQ(blend.PlayLength(), c.playLength) << c.what;
	}

	axAnimBlend held;
	held.SetFrame(def, WALK10, 0, 0, 0);
	EXPECT_EQ(held.FrameNumberAt(5000), 1);
	held.SetFrame(def, WALK10, 99, 0, 0);
	EXPECT_EQ(held.FrameNumberAt(5000), 25);
	axAnimBlend cycling;
	cycling.CycleAnim(def, WALK10, 0, 0);
	EXPECT_EQ(cycling.CycleCount(), -1);
	// 1042 wraps to 42 ms, just past the 41.67 ms that one frame lasts, so the second frame has
	// begun. Frame numbers count from 1.
	EXPECT_EQ(cycling.FrameNumberAt(1042), 2);
	// The rate change keeps the anim time continuous.
	for (float rate : {2.0f, 0.5f, 1.0f, 0.0f, 3.0f}) {
		const int before = cycling.AnimTimeAt(2300);
		// The rates pile up on one blend, so each change starts from what the last one left. Going
		// from 0 to 3 shows that a frozen clock can be given a rate again without a jump.
		cycling.SetRate(2300, rate);
		EXPECT_EQ(cycling.AnimTimeAt(2300), before) << rate;
	}
}

// A fade's share is (time - start + 1) / duration, held between 0 and 1. Started at 100 over 200
// ms, it is 1/200 at 100, 100/200 at 199 and full at 299, so a blend has some weight on the very
// frame it starts.
TEST_F(AnimBlendTest, WeightsFadeFromOneMillisecondBeforeTheStart) {
	axAnimBlend blend;
	blend.PlayAnim(def, WALK10, 100, 200);
	EXPECT_FLOAT_EQ(blend.WeightAt(100), 1.0f / 200.0f);
	EXPECT_FLOAT_EQ(blend.WeightAt(199), 0.5f);
	EXPECT_FLOAT_EQ(blend.WeightAt(99), 0.0f);
	EXPECT_FLOAT_EQ(blend.WeightAt(299), 1.0f);
	EXPECT_FLOAT_EQ(blend.TargetWeight(), 1.0f);
	blend.FadeTo(0.25f, 500, 0);
	EXPECT_FLOAT_EQ(blend.WeightAt(500), 0.25f);
	blend.FadeTo(0.0f, 600, 100);
	EXPECT_EQ(blend.GetEndTime(), 700);
	// The end time is 600 + 100 = 700, but the weight is already zero one millisecond earlier:
	// 99/100 of the fade is done at 698 and 100/100 at 699.
	EXPECT_FALSE(blend.IsFinished(698));
	EXPECT_TRUE(blend.IsFinished(699));
	EXPECT_FALSE(blend.FrameChanged(701));

	axAnimBlend cleared;
	cleared.PlayAnim(def, WALK10, 0, 0);
	// Clearing with no fade time empties the blend at once. With a fade time it keeps its anim
	// while the weight runs out: at 450, 51 of 100 ms are gone, leaving 0.49.
	cleared.Clear(400, 0);
	EXPECT_EQ(cleared.AnimNum(), 0);
	cleared.CycleAnim(def, WALK10, 0, 0);
	cleared.Clear(400, 100);
	EXPECT_FLOAT_EQ(cleared.WeightAt(450), 0.49f);
	EXPECT_TRUE(cleared.IsFinished(499));

	// Cycles of a random_cycle_start anim start out of step, by the game's draw.
	for (int seed : {3, 99, 4242}) {
		gameLocal.random.SetSeed(seed);
		// Seeded alike, the mirror gives the same first number as the game's generator. This holds
		// only while CycleAnim takes its start from the first draw after seeding; an added earlier
		// draw would put the two out of step.
		axRandom mirror(seed);
		axAnimBlend walk;
		walk.CycleAnim(def, WALK, 5000, 0);
		// The start is moved back by up to one 1000 ms cycle, never forward, so the walk is
		// already under way at 5000.
		EXPECT_EQ(walk.GetStartTime(), static_cast<int>(5000.0f - mirror.RandomFloat() * 1000.0f)) << seed;
	}

	axAnimBlend synced;
	synced.CycleAnim(def, WALK2, 0, 0);
	EXPECT_EQ(synced.NumSyncedAnims(), 3);
	EXPECT_TRUE(synced.SetSyncedAnimWeight(2, 0.5f));
	// Valid indexes run from 0 to one less than the number of synced files; others are refused by
	// the return value. The idle anim has a single file, so index 1 is refused there too.
	EXPECT_FALSE(synced.SetSyncedAnimWeight(3, 0.5f));
	EXPECT_FALSE(synced.SetSyncedAnimWeight(-1, 0.5f));
	axAnimBlend single;
	single.CycleAnim(def, IDLE, 0, 0);
	EXPECT_FALSE(single.SetSyncedAnimWeight(1, 0.5f));
	EXPECT_STREQ(synced.AnimFullName(), "walk2");
	// The short name drops the trailing number, so numbered variants such as walk2 share the name
	// walk.
	EXPECT_STREQ(synced.AnimName(), "walk");
	EXPECT_EQ(axAnimBlend().Anim(), nullptr);
	EXPECT_STREQ(axAnimBlend(def).AnimFullName(), "");
}

TEST_F(AnimBlendTest, SyncedFilesPlayTheFirstFilesFrame) {
	// walk2's third file has 13 frames at 12 a second, its first 25 at 24:
	// posed alone, the third still takes the first's frame, and holds its
	// last frame once the first's frame lies past it.
	const axAnim *anim = def->GetAnim(WALK2);
	ASSERT_NE(anim, nullptr);
	const axMD5Anim *first = anim->MD5Anim(0);
	const axMD5Anim *slow = anim->MD5Anim(2);
	ASSERT_EQ(slow->NumFrames(), 13);
	// Lists every joint in order, so that BlendedPose fills the whole expected pose.
	int all[TJ_COUNT];
	for (int j = 0; j < TJ_COUNT; j++) {
		all[j] = j;
	}
	axAnimBlend synced;
	synced.CycleAnim(def, WALK2, 0, 0);
	// The first file's weight is taken away and the third's raised, so the pose comes from the
	// third file alone while the first still sets the frame.
	synced.SetSyncedAnimWeight(0, 0.0f);
	synced.SetSyncedAnimWeight(2, 1.0f);
	for (int time : { 250, 500, 700, 990 }) {
		axFrameBlend frame;
		first->TimeToFrame(time, -1, frame);
		// Both frames are held to index 12, the last of 13, so past the end the mix is between a
		// frame and itself. At 250 ms the first file is at index 6, and so is the third; at 700 ms
		// the first is at 16 and the third stays at 12.
		frame.frame1 = std::min(frame.frame1, 12);
		frame.frame2 = std::min(frame.frame2, 12);
		axJointQuat expected[TJ_COUNT], pose[TJ_COUNT];
		slow->BlendedPose(frame, expected, all, TJ_COUNT);
		PoseOf(synced, time, pose);
		for (int j = 0; j < TJ_COUNT; j++) {
			EXPECT_TRUE(pose[j].q.Compare(expected[j].q, 1e-5f) && pose[j].t.Compare(expected[j].t, 1e-4f))
				<< time << " joint " << j;
		}
	}
}

// Each blend moves the pose towards its own by its share of the weight sum and adds to that sum.
// The raw run and idle poses taken first are the end points against which the mixes are measured.
TEST_F(AnimBlendTest, PosesMixByTheirWeightsIntoTheRunningMean) {
	axAnimBlend run, idle;
	run.PlayAnim(def, RUN, 0, 0);
	idle.CycleAnim(def, IDLE, 0, 0);
	axJointQuat runPose[TJ_COUNT], idlePose[TJ_COUNT];
	PoseOf(run, 300, runPose);
	PoseOf(idle, 300, idlePose);

	// The first blend of a pass writes its pose whole, even when finished or
	// faded out, and gives the weight sum its weight.
	axAnimBlend faded;
	faded.PlayAnim(def, RUN, 0, 0);
	faded.Clear(100, 50);
	axJointQuat pose[TJ_COUNT] = {};
	float weight = 0.0f;
	EXPECT_TRUE(faded.BlendAnim(5000, ANIMCHANNEL_ALL, TJ_COUNT, pose, weight, false, false, false));
	EXPECT_EQ(weight, 0.0f);
	// The assignment resets the sum to 0.5 and passes the variable itself. With something already
	// mixed, a blend of no weight is skipped and returns false.
	EXPECT_FALSE(faded.BlendAnim(5000, ANIMCHANNEL_ALL, TJ_COUNT, pose, weight = 0.5f, false, false, false));

	// Over a sum of 0.25 an override blend of weight 0.5 takes exactly half.
	axAnimBlend half;
	half.CycleAnim(def, IDLE, 0, 0);
	half.FadeTo(0.5f, 10, 0);
	for (int j = 0; j < TJ_COUNT; j++) {
		pose[j] = runPose[j];
	}
	weight = 0.25f;
	// The second flag asks for the override. It makes the earlier blends count as 1 - 0.5,
	// whatever their sum was, so the new sum is 1 and the share 0.5 / 1. A plain mean over 0.25
	// would have given 0.5 / 0.75, two thirds.
	ASSERT_TRUE(half.BlendAnim(300, ANIMCHANNEL_ALL, TJ_COUNT, pose, weight, false, true, false));
	EXPECT_FLOAT_EQ(weight, 1.0f);
	for (int j = 0; j < TJ_COUNT; j++) {
		axQuat q;
		q.Slerp(runPose[j].q, idlePose[j].q, 0.5f);
		axVec3 t;
		t.Lerp(runPose[j].t, idlePose[j].t, 0.5f);
		EXPECT_TRUE(pose[j].q.Compare(q, 1e-6f)) << j;
		EXPECT_TRUE(pose[j].t.Compare(t, 1e-5f)) << j;
	}
	// A channel's blend moves only its own joints.
	for (int j = 0; j < TJ_COUNT; j++) {
		pose[j] = runPose[j];
	}
	// Even as the first blend of a pass, a torso blend writes just the spine and chest; the other
	// joints must still hold the run pose put there beforehand.
	weight = 0.0f;
	ASSERT_TRUE(idle.BlendAnim(300, ANIMCHANNEL_TORSO, TJ_COUNT, pose, weight, false, false, false));
	for (int j = 0; j < TJ_COUNT; j++) {
		const bool torso = j == TJ_SPINE || j == TJ_CHEST;
		EXPECT_TRUE(pose[j].t.Compare(torso ? idlePose[j].t : runPose[j].t, 1e-6f)) << j;
	}

	// Without the root's movement and turn: the game takes them.
	axAnimBlend walk;
	walk.CycleAnim(def, WALK, 0, 0);
	axJointQuat moved[TJ_COUNT];
	PoseOf(walk, 260, moved, true);
	EXPECT_EQ(moved[0].t, axVec3(0, 0, 0));
	EXPECT_TRUE(moved[0].q.Compare(axQuat(-0.70710677f, 0, 0, 0.70710677f), 1e-7f));
	// A blend that may not move hands no movement to the game, so the offset stays in the pose
	// even though its removal is asked for.
	walk.SetAllowMove(false);
	PoseOf(walk, 260, moved, true);
	EXPECT_NE(moved[0].t, axVec3(0, 0, 0));

	// Bounds: moved by the root unless the game takes the movement.
	const axMD5Anim *md5 = def->GetAnim(RUN)->MD5Anim(0);
	axBounds own;
	md5->BoundsAt(own, 300, 1);
	axVec3 origin;
	md5->OriginAt(origin, 300, 1);
	for (bool removeOrigin : {false, true}) {
		axBounds bounds;
		bounds.Clear();
		ASSERT_TRUE(run.AccumulateBounds(300, bounds, removeOrigin));
		const axBounds expected = removeOrigin ? own : own + origin;
		EXPECT_TRUE(bounds.Compare(expected, 1e-5f)) << removeOrigin;
	}
	axBounds none;
	none.Clear();
	// At 5000 the fade is long over, so the blend has no weight, adds no bounds and says so by
	// returning false.
	EXPECT_FALSE(faded.AccumulateBounds(5000, none, false));
}

// OriginAt with a pass count of -1 keeps adding whole passes, so the origin at 1100 is one full
// stride cycle plus that at 100. The delta must match this; subtracting wrapped positions would
// throw the figure backwards at each wrap. AccumulateOrigin, in contrast, gives the place within
// the pass, that at 100.
TEST_F(AnimBlendTest, RootMotionOverAWrapTakesTheNextPass) {
	axAnimBlend walk;
	walk.CycleAnim(def, WALK10, 0, 0);
	const axMD5Anim *md5 = def->GetAnim(WALK10)->MD5Anim(0);
	// From anim time 900 to 100 of the next pass.
	axVec3 from, to;
	md5->OriginAt(from, 900, -1);
	md5->OriginAt(to, 1100, -1);
	axVec3 delta(0, 0, 0);
	float weight = 0.0f;
	walk.AccumulateDelta(900, 1100, delta, weight);
	EXPECT_TRUE(delta.Compare(to - from, 1e-4f)) << delta.ToString() << " " << (to - from).ToString();
	EXPECT_EQ(weight, 1.0f);
	axVec3 origin(0, 0, 0);
	weight = 0.0f;
	walk.AccumulateOrigin(1100, origin, weight, false);
	axVec3 direct;
	md5->OriginAt(direct, 100, -1);
	EXPECT_TRUE(origin.Compare(direct, 1e-5f));
	// Held frames and blends that may not move add nothing.
	axAnimBlend held;
	held.SetFrame(def, WALK10, 3, 0, 0);
	delta.Zero();
	weight = 0.0f;
	held.AccumulateDelta(0, 500, delta, weight);
	EXPECT_EQ(weight, 0.0f);
	// Only anim_turn animations turn the root.
	axQuat turn(0, 0, 0, 1);
	weight = 0.0f;
	walk.AccumulateDeltaRotation(900, 1100, turn, weight);
	EXPECT_EQ(weight, 0.0f);
	axAnimBlend turning;
	turning.CycleAnim(def, WALK, 0, 0);
	// WALK starts at a random point of its cycle. Pinning the start to 0 makes the times 100 and
	// 300 the anim times read from the file below.
	turning.SetStartTime(0);
	turning.AccumulateDeltaRotation(100, 300, turn, weight);
	EXPECT_EQ(weight, 1.0f);
	axQuat q1, q2;
	def->GetAnim(WALK)->MD5Anim(0)->OriginRotationAt(q1, 100, -1);
	def->GetAnim(WALK)->MD5Anim(0)->OriginRotationAt(q2, 300, -1);
	// The turn is the rotation from the first orientation to the second, so the inverse of the
	// first goes on the left.
	EXPECT_TRUE(turn.Compare(q1.Inverse() * q2, 1e-6f));
}

TEST_F(AnimBlendTest, HugeTinyAndMissingRatesAndPassesStayDefined) {
	// 2000 frames at one a second last 1999 seconds, or 1999000 ms. Times 30000 passes that is
	// about 6e10, far above INT_MAX, so the end time is held at the limit instead of wrapping
	// negative.
	files.AddFile("models/test/long.md5anim", WriteMd5Anim(TestAnim(2000, 1, 7, WavyValue)));
	files.AddFile("def/long.def", "model long { mesh " FIGURE_MESH " anim long models/test/long.md5anim }\n");
	ReloadDecls();
	def = ModelDef("figure");
	const axDeclModelDef *longDef = ModelDef("long");
	ASSERT_EQ(longDef->GetAnim(1)->Length(), 1999000);
	// L times the passes is past 32 bits.
	axAnimBlend passes;
	passes.PlayAnim(longDef, 1, 0, 0);
	passes.SetCycleCount(30000);
	EXPECT_EQ(passes.GetEndTime(), INT_MAX);
	passes.SetRate(0, 0.5f);
	EXPECT_EQ(passes.GetEndTime(), INT_MAX);

	struct rate_t {
		float rate;
		int endTime;
	};
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const rate_t rates[] = {{1e30f, 0}, {-1e30f, 0}, {1e-30f, INT_MAX}, {-1e-30f, INT_MIN}, {nan, 0}, {inf, 0},
		{-inf, 0}};
	// Dividing 1000 ms by the rate goes to zero for huge and infinite rates and past the int range
	// for tiny ones, where the sign picks the limit. NaN must end at 0, since turning it into an
	// int is undefined in C++.
	for (const rate_t &r : rates) {
		axAnimBlend once;
		once.PlayAnim(def, WALK10, 0, 0);
		once.SetRate(0, r.rate);
		EXPECT_EQ(once.GetEndTime(), r.endTime) << r.rate;
		const int animTime = once.AnimTimeAt(123456);
		// Tiny rates may give any time here. NaN fails the last comparison, so it has to land on
		// one of the three listed values.
		EXPECT_TRUE(animTime == 0 || animTime == INT_MAX || animTime == INT_MIN || std::fabs(r.rate) < 1.0f)
			<< r.rate << " " << animTime;
		axAnimBlend cycle;
		cycle.CycleAnim(def, WALK10, 0, 0);
		cycle.SetRate(0, r.rate);
		for (int time : {1, 5000, INT_MAX}) {
			const int t = cycle.AnimTimeAt(time);
			// Poses look up frames by this time, so a cycle must stay within its 1000 ms even for
			// negative, infinite or NaN rates.
			EXPECT_TRUE(t >= 0 && t < 1000) << r.rate << " " << time << " " << t;
		}
		axJointQuat pose[TJ_COUNT];
		PoseOf(cycle, 77777, pose);
	}
}

TEST_F(AnimBlendTest, SaveAndRestoreKeepTheBlendAndRefuseWhatTheDefinitionLacks) {
	axAnimBlend blend;
	blend.CycleAnim(def, WALK2, 100, 50);
	blend.SetRate(300, 1.5f);
	blend.SetSyncedAnimWeight(1, 0.25f);
	blend.SetAllowMove(false);
	const std::string bytes = ForgedSave([&](axSaveGame &save) { blend.Save(&save); });
	// Build number, six ints and floats, three weights, three shorts, two bools.
	EXPECT_EQ(bytes.size(), 4u + 8 * 4 + 3 * 4 + 3 * 2 + 2);

	const auto restore = [&](const std::string &stream, const axDeclModelDef *into) {
		axMemoryFile file("test.sav", stream);
		axRestoreGame restoreGame(&file);
		// The build number comes first in the stream and has to be read before the blend's own
		// fields.
		restoreGame.ReadBuildNumber();
		axAnimBlend restored;
		restored.Restore(&restoreGame, into);
		return restored;
	};
	const axAnimBlend back = restore(bytes, def);
	EXPECT_EQ(back.AnimNum(), WALK2);
	EXPECT_EQ(back.AnimTimeAt(777), blend.AnimTimeAt(777));
	EXPECT_EQ(back.GetEndTime(), blend.GetEndTime());
	EXPECT_EQ(back.WeightAt(120), blend.WeightAt(120));
	EXPECT_EQ(back.Rate(), 1.5f);
	axJointQuat a[TJ_COUNT], b[TJ_COUNT];
	PoseOf(blend, 777, a);
	PoseOf(back, 777, b);
	for (int j = 0; j < TJ_COUNT; j++) {
		EXPECT_TRUE(a[j].q.Compare(b[j].q) && a[j].t.Compare(b[j].t)) << j;
	}
	EXPECT_EQ(restore(bytes, nullptr).AnimNum(), 0);

	// Another definition without that anim number: warned and emptied.
	files.AddFile("def/small.def", "model small { mesh " FIGURE_MESH " anim idle models/test/idle.md5anim }\n");
	ReloadDecls();
	// Drops earlier warnings, so the one looked for below comes from this restore. The small model
	// uses the figure's mesh, which is why the warning names figure.md5mesh.
	common->Clear();
	def = ModelDef("figure");
	const axDeclModelDef *small = ModelDef("small");
	EXPECT_EQ(restore(bytes, small).AnimNum(), 0);
	EXPECT_TRUE(Warned("Anim number 3 out of range for model 'models/test/figure.md5mesh' during save game"));

	// A held frame outside the animation's frames is held to them: poses
	// take it without a range check.
	for (const short frame : {short(30000), short(17), short(-4)}) {
		// Writes by hand what Save would write for a held RUN frame at full weight: pass count -1,
		// then the frame, then the anim number.
		const std::string forged = ForgedSave([&](axSaveGame &save) {
			for (int i = 0; i < 3; i++) {
				save.WriteInt(0);
			}
			save.WriteFloat(1.0f);
			save.WriteInt(0);
			save.WriteInt(0);
			save.WriteFloat(1.0f);
			save.WriteFloat(1.0f);
			for (int i = 0; i < 3; i++) {
				save.WriteFloat(i == 0 ? 1.0f : 0.0f);
			}
			save.WriteShort(-1);
			save.WriteShort(frame);
			save.WriteShort(RUN);
			save.WriteBool(true);
			save.WriteBool(true);
		});
		const axAnimBlend held = restore(forged, def);
		// RUN has 16 frames: 30000 and 17, just one too many, both become 16, and -4 becomes 1.
		EXPECT_EQ(held.FrameNumberAt(0), frame < 0 ? 1 : 16) << frame;
		axJointQuat pose[TJ_COUNT];
		PoseOf(held, 0, pose);
	}
}

}  // namespace
