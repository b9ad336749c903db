// MD5 animation files: times, poses, bounds and damaged files.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "game/anim/AnimManager.h"
#include "game/anim/MD5Anim.h"
#include "lib/core/Exception.h"
#include "tests/game/anim/AnimTest.h"

namespace {

// The pose of one joint as the test computes it, in double precision.
struct testJoint_t {
	// The order is x, y, z, w. The file holds only the first three, and FrameJoint works out w.
	double q[4];
	double t[3];
};

// Load goes through the animation manager and returns what it holds, for tests that read poses.
// LoadError uses an object of its own outside the manager, for texts that are expected to fail.
class MD5AnimTest : public axAnimTest {
protected:
	// Loads the text as an animation file of its own.
	const axMD5Anim *Load(const std::string &text, const char *name = "models/test/anim.md5anim") {
		// Calls without a name write the same file, so a test that needs a second animation beside
		// the first passes another name.
		files.AddFile(name, text);
		return animManager.GetAnim(name);
	}
	// The message the loader raised for the text, or empty.
	std::string LoadError(const std::string &text) {
		files.AddFile("models/test/bad.md5anim", text);
		axMD5Anim anim;
		// Without this, a text that loads cleanly would return the message of the case before it.
		common->errors.clear();
		try {
			anim.LoadAnim("models/test/bad.md5anim");
		} catch (const axException &) {
		}
		// The message is taken from what the loader reported to common; the exception itself only
		// ends the load.
		return common->errors.empty() ? std::string() : common->errors.back();
	}
};

// The joint's values of a frame over its rest values, w rebuilt; the root's
// translation counts from its rest position as the loader stores it.
testJoint_t FrameJoint(const axMd5AnimDesc &desc, int frame, int joint) {
	const axMd5AnimDesc::joint_t &j = desc.joints[joint];
	testJoint_t out;
	// Bits 0 to 2 of animBits stand for the position x, y, z and bits 3 to 5 for the orientation
	// x, y, z, in the same order as this array.
	double v[6] = {j.pos[0], j.pos[1], j.pos[2], j.quat[0], j.quat[1], j.quat[2]};
	int next = j.firstComponent;
	for (int c = 0; c < 6; c++) {
		// A frame stores values only for set bits, packed in bit order from firstComponent. With
		// animBits 9 the first value is the x position and the next the x of the orientation; the
		// other four stay at rest.
		if (j.animBits & (1 << c)) {
			v[c] = desc.frames[frame][next++];
		}
	}
	for (int c = 0; c < 3; c++) {
		out.t[c] = joint == 0 ? v[c] - j.pos[c] : v[c];
		out.q[c] = v[c + 3];
	}
	// The absolute value keeps the root real when x, y and z are past unit length: 0.8, 0.8, 0
	// gives 1 - 1.28 = -0.28, so w is the root of 0.28.
	out.q[3] = std::sqrt(std::fabs(1.0 - v[3] * v[3] - v[4] * v[4] - v[5] * v[5]));
	return out;
}

void Slerp(const double a[4], const double b[4], double f, double out[4]) {
	double cosom = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
	double sign = 1.0;
	// A quaternion and its negative are the same rotation, so a negative cosine means that the
	// shorter way leads to the negated b.
	if (cosom < 0.0) {
		cosom = -cosom;
		sign = -1.0;
	}
	double s0 = 1.0 - f, s1 = f;
	// For nearly equal rotations the sine in the divisor approaches zero, so the linear weights
	// set above are kept.
	if (cosom < 0.999999) {
		const double omega = std::acos(cosom);
		// Single-precision sines: the big-endian build's emulator has no double one.
		const float sinOmega = std::sin(static_cast<float>(omega));
		s0 = std::sin(static_cast<float>((1.0 - f) * omega)) / sinOmega;
		s1 = std::sin(static_cast<float>(f * omega)) / sinOmega;
	}
	for (int i = 0; i < 4; i++) {
		// The sign goes on b alone, so a weight of 0 returns a unchanged. The tests compare
		// component by component, where a flipped a would count as different.
		out[i] = a[i] * s0 + b[i] * s1 * sign;
	}
}

// The frames under a time as the test computes them.
struct testFrame_t {
	long long cycle;
	int frame1, frame2;
	double backLerp;
};

// Needs at least two frames for a time above zero, since n - 1 is a divisor. A cycleLimit of 0
// means that the passes never end.
testFrame_t TestFrame(const axMd5AnimDesc &desc, long long time, int cycleLimit) {
	const int n = static_cast<int>(desc.frames.size());
	if (time <= 0) {
		return {0, 0, 1, 0.0};
	}
	// The product counts thousandths of a frame: the whole thousands are the frame number and the
	// rest is the blend weight. It needs 64 bits for long times.
	const long long frameTime = time * desc.frameRate;
	const long long frameNum = frameTime / 1000;
	// A pass has n - 1 steps, because its last frame stands where the next pass begins. With 30
	// frames at 24, time 1500 is frame 36: cycle 1 and frame 7.
	const long long cycle = frameNum / (n - 1);
	if (cycleLimit > 0 && cycle >= cycleLimit) {
		// The cycle is the last one allowed, not the one after it. The last frame already holds
		// that pass's whole movement, so a higher cycle would count it twice.
		return {cycleLimit - 1, n - 1, n - 1, 0.0};
	}
	return {cycle, static_cast<int>(frameNum % (n - 1)), static_cast<int>(frameNum % (n - 1)) + 1,
		(frameTime % 1000) * 0.001};
}

TEST_F(MD5AnimTest, TimesFallOnFramesAndPassesAsTheFileRateSays) {
	const axMD5Anim *anim = Load(WriteMd5Anim(TestAnim(30, 24, 1, WavyValue)));
	ASSERT_NE(anim, nullptr);
	// 29 steps at 24 frames a second take 1208.3 ms, and the length is rounded up.
	EXPECT_EQ(anim->Length(), 1209);
	struct timing_t {
		int time;
		int cycleLimit;
		int cycle, frame1, frame2;
		float backLerp;
	};
	// Time 100 gives 2400 thousandths, so frame 2 with a weight of 0.4 on frame 3. Time 100000000
	// gives frame 2400000, which is 82758 passes of 29 and 18 over.
	const timing_t cases[] = {
		{1500, 0, 1, 7, 8, 0.0f},
		{100, 0, 0, 2, 3, 0.4f},
		{0, 0, 0, 0, 1, 0.0f},
		{-5, 3, 0, 0, 1, 0.0f},
		// Past the end of a single pass the last frame is held.
		{1250, 1, 0, 29, 29, 0.0f},
		{2500, 2, 1, 29, 29, 0.0f},
		// Past a day the product no longer fits 32 bits.
		{100000000, 0, 82758, 18, 19, 0.0f},
		{2147483647, 0, 1777227, 24, 25, 0.528f},
	};
	for (const timing_t &c : cases) {
		axFrameBlend frame;
		anim->TimeToFrame(c.time, c.cycleLimit, frame);
		EXPECT_EQ(frame.cycleCount, c.cycle) << c.time;
		EXPECT_EQ(frame.frame1, c.frame1) << c.time;
		EXPECT_EQ(frame.frame2, c.frame2) << c.time;
		EXPECT_NEAR(frame.backLerp, c.backLerp, 1e-6) << c.time;
		EXPECT_NEAR(frame.frontLerp, 1.0f - c.backLerp, 1e-6) << c.time;
	}
	// These numbers count from 1, so 5 is index 4, and anything outside 1 to 30 is held at the
	// nearest end. INT_MIN is among them because taking one from it before the clamp would
	// overflow.
	const int frameNumbers[][2] = {{0, 0}, {-3, 0}, {INT_MIN, 0}, {5, 4}, {30, 29}, {31, 29}, {INT_MAX, 29}};
	for (const auto &n : frameNumbers) {
		axFrameBlend frame;
		anim->FrameToBlend(n[0], frame);
		EXPECT_EQ(frame.frame1, n[1]) << n[0];
		EXPECT_EQ(frame.frame2, n[1]) << n[0];
		EXPECT_EQ(frame.frontLerp, 1.0f);
	}

	// One frame: every time is that frame, the pass has no length, and the
	// root's offset in it is the whole movement.
	axMd5AnimDesc still = TestAnim(1, 24, 7, [](int, int, int c) { return c == 2 ? 5.0f : 0.0f; });
	const axMD5Anim *single = Load(WriteMd5Anim(still), "models/test/still.md5anim");
	EXPECT_EQ(single->Length(), 0);
	EXPECT_EQ(single->TotalMovementDelta(), axVec3(0, 0, 5));
	// A single frame makes a pass of zero steps, so the usual division by the steps cannot be
	// used; times at, below and above zero must all give frame 0 in full.
	for (int time : {-1, 0, 700, 99999}) {
		axFrameBlend frame;
		single->TimeToFrame(time, 0, frame);
		EXPECT_EQ(frame.frame1, 0);
		EXPECT_EQ(frame.frame2, 0);
		EXPECT_EQ(frame.frontLerp, 1.0f);
	}
}

// Writes a file with mixed component masks and compares poses, origins, rotations and bounds with
// values worked out in double precision by FrameJoint, TestFrame and Slerp.
TEST_F(MD5AnimTest, PosesOriginsAndBoundsEqualTheTestsOwnReading) {
	axMd5AnimDesc desc = TestAnim(12, 30, 0, WavyValue);
	// The masks cover joints with everything animated (63), position only (7), orientation only
	// (56), nothing (0) and scattered components, such as 40 for the x and z of the orientation.
	const int bits[TJ_COUNT] = {63, 7, 56, 4, 9, 0, 63, 18, 36, 1, 2, 40};
	for (int j = 0; j < TJ_COUNT; j++) {
		desc.joints[j].animBits = bits[j];
		// Rest orientations other than zero show whether a component without a bit is really taken
		// from the rest pose.
		desc.joints[j].quat[0] = 0.05f * static_cast<float>(j % 3);
		desc.joints[j].quat[2] = -0.04f * static_cast<float>(j % 2);
	}
	// Must follow any change of animBits, since each joint's firstComponent depends on the bits
	// before it. The frames are then refilled in the same order, by joint and then by component.
	AssignMd5AnimComponents(desc);
	for (int f = 0; f < 12; f++) {
		desc.frames[f].clear();
		for (int j = 0; j < TJ_COUNT; j++) {
			for (int c = 0; c < 6; c++) {
				if (bits[j] & (1 << c)) {
					// Position values are written as rest position plus offset, orientation values
					// as they are.
					desc.frames[f].push_back((c < 3 ? desc.joints[j].pos[c] : 0.0f) + WavyValue(f, j, c));
				}
			}
		}
		// As f grows the lower x falls while the lower y rises, so the joint box of two frames
		// needs sides from both of them.
		desc.bounds[f] = {{-9.0f - f, -8.0f + 0.5f * f, -1.0f}, {7.0f + f, 9.0f, 60.0f + 2.0f * f}};
	}
	const axMD5Anim *anim = Load(WriteMd5Anim(desc));
	ASSERT_NE(anim, nullptr);
	const testJoint_t last = FrameJoint(desc, 11, 0);
	const axVec3 delta = anim->TotalMovementDelta();
	for (int c = 0; c < 3; c++) {
		EXPECT_NEAR(delta[c], last.t[c], 1e-5);
	}

	int all[TJ_COUNT];
	for (int j = 0; j < TJ_COUNT; j++) {
		all[j] = j;
	}
	// Every joint, and a list without the head and the chest.
	const std::vector<int> some = {0, 1, 2, 4, 6, 7, 8, 9, 10, 11};
	// At 30 frames a second the 11 steps last 366.7 ms. So 366 lies just before the end of the
	// first pass, and the later times either wrap or, with a limit of 1, hold the last frame.
	for (int time : {0, 17, 200, 366, 499, 1500, 2600}) {
		for (int cycleLimit : {0, 1}) {
			for (const std::vector<int> &list : {std::vector<int>(all, all + TJ_COUNT), some}) {
				axFrameBlend frame;
				anim->TimeToFrame(time, cycleLimit, frame);
				const testFrame_t expect = TestFrame(desc, time, cycleLimit);
				ASSERT_EQ(frame.frame1, expect.frame1);
				axJointQuat pose[TJ_COUNT];
				anim->BlendedPose(frame, pose, list.data(), static_cast<int>(list.size()));
				// All joints are checked, not just the listed ones, because BlendedPose has to
				// give rest values to those left out.
				for (int j = 0; j < TJ_COUNT; j++) {
					const bool listed = std::find(list.begin(), list.end(), j) != list.end();
					testJoint_t a = FrameJoint(desc, expect.frame1, j);
					testJoint_t b = FrameJoint(desc, expect.frame2, j);
					if (!listed || !bits[j]) {
						// Rest values; the root's rest translation is zero.
						const axMd5AnimDesc::joint_t &d = desc.joints[j];
						for (int c = 0; c < 3; c++) {
							// Both ends of the blend get the same value, so the common code below
							// yields the rest pose at any weight.
							a.t[c] = b.t[c] = j == 0 ? 0.0 : d.pos[c];
							a.q[c] = b.q[c] = d.quat[c];
						}
						a.q[3] = b.q[3] = std::sqrt(std::fabs(1.0 - d.quat[0] * d.quat[0] - d.quat[1] * d.quat[1] -
																d.quat[2] * d.quat[2]));
					}
					double q[4];
					Slerp(a.q, b.q, expect.backLerp, q);
					for (int c = 0; c < 4; c++) {
						EXPECT_NEAR(pose[j].q[c], q[c], 1e-5) << "time " << time << " joint " << j;
					}
					for (int c = 0; c < 3; c++) {
						double t = a.t[c] + (b.t[c] - a.t[c]) * expect.backLerp;
						if (j == 0) {
							// Each finished pass carries the root on by the whole movement: time
							// 2600 without a limit is frame 78, so seven passes are added to the
							// offset at frame 1.
							t += static_cast<double>(expect.cycle) * last.t[c];
						}
						EXPECT_NEAR(pose[j].t[c], t, 1e-4) << "time " << time << " joint " << j;
					}
				}
			}

			const testFrame_t expect = TestFrame(desc, time, cycleLimit);
			const testJoint_t a = FrameJoint(desc, expect.frame1, 0);
			const testJoint_t b = FrameJoint(desc, expect.frame2, 0);
			axVec3 origin;
			anim->OriginAt(origin, time, cycleLimit);
			axQuat rotation;
			anim->OriginRotationAt(rotation, time, cycleLimit);
			double q[4];
			Slerp(a.q, b.q, expect.backLerp, q);
			axBounds bounds;
			anim->BoundsAt(bounds, time, cycleLimit);
			for (int c = 0; c < 3; c++) {
				// The offset within the pass, without the finished ones. The origin adds those,
				// while the bounds are expected relative to the root and so subtract the offset
				// alone.
				const double offset = a.t[c] + (b.t[c] - a.t[c]) * expect.backLerp;
				EXPECT_NEAR(origin[c], offset + static_cast<double>(expect.cycle) * last.t[c], 1e-4) << time;
				// The box has to enclose both frames at any weight, so the sides are the outer
				// ones of the two and are not blended.
				const double lo = std::min(desc.bounds[expect.frame1].mins[c], desc.bounds[expect.frame2].mins[c]);
				const double hi = std::max(desc.bounds[expect.frame1].maxs[c], desc.bounds[expect.frame2].maxs[c]);
				EXPECT_NEAR(bounds[0][c], lo - offset, 1e-4) << time;
				EXPECT_NEAR(bounds[1][c], hi - offset, 1e-4) << time;
			}
			for (int c = 0; c < 4; c++) {
				EXPECT_NEAR(rotation[c], q[c], 1e-5) << time;
			}
		}
	}
}

TEST_F(MD5AnimTest, RestPoseRootOffsetsAndWAreAsTheFileGivesThem) {
	// The root animates z only, the head an orientation past unit length.
	axMd5AnimDesc desc = TestAnim(4, 25, 0, WavyValue);
	// Bit 2 is the z of the position; for the head, 24 sets the x and y of the orientation.
	desc.joints[0].animBits = 4;
	desc.joints[0].pos[2] = 10.0f;
	desc.joints[TJ_HEAD].animBits = 24;
	AssignMd5AnimComponents(desc);
	// Each frame is the root's z followed by the head's x and y. The first z equals the rest
	// height of 10, so the offsets start at zero.
	desc.frames = {{10.0f, 0.8f, 0.8f}, {12.0f, 0.1f, 0.0f}, {13.0f, 0.8f, 0.8f}, {16.0f, 0.0f, 0.0f}};
	const axMD5Anim *anim = Load(WriteMd5Anim(desc));
	EXPECT_EQ(anim->TotalMovementDelta(), axVec3(0, 0, 6));
	// At 25 frames a second a frame lasts 40 ms and a pass of three steps 120. Time 140 is half a
	// frame into the second pass: 6 for the first pass plus half of 2 makes 7.
	const int rootFrames[][2] = {{0, 0}, {40, 2}, {80, 3}, {120, 6}, {140, 7}};
	for (const auto &f : rootFrames) {
		axVec3 origin;
		anim->OriginAt(origin, f[0], 0);
		EXPECT_NEAR(origin.z, f[1], 1e-5) << f[0];
		EXPECT_EQ(origin.x, 0.0f);
		EXPECT_EQ(origin.y, 0.0f);
	}
	int all[TJ_COUNT];
	for (int j = 0; j < TJ_COUNT; j++) {
		all[j] = j;
	}
	// Frame index 0 is the rest pose, not the file's frame 0.
	axJointQuat pose[TJ_COUNT];
	anim->FramePose(0, pose, all, TJ_COUNT);
	EXPECT_EQ(pose[TJ_HEAD].q, axQuat(0, 0, 0, 1));
	EXPECT_EQ(pose[0].t, axVec3(0, 0, 0));
	anim->FramePose(2, pose, all, TJ_COUNT);
	// Index 2 is the file's frame 2: the head's 0.8 and 0.8 leave 1 - 1.28 = -0.28, whose
	// magnitude gives w, and the root's 13 less its rest height of 10 gives 3.
	EXPECT_NEAR(pose[TJ_HEAD].q.w, std::sqrt(0.28f), 1e-6);
	EXPECT_EQ(pose[0].t, axVec3(0, 0, 3));
}

TEST_F(MD5AnimTest, EachDamagedFileRaisesItsMessageAtItsLine) {
	const std::string good = WriteMd5Anim(TestAnim(3, 24, 63, WavyValue));
	// Replaces the first occurrence of a text; the line reported is the
	// one the replacement stands on.
	struct damage_t {
		const char *from;
		const char *to;
		const char *message;
	};
	// A joint line holds the name, parent, bits and first component. A parent must come earlier in
	// the list, so "hips", joint 1, may not name itself, and only the first joint may have -1.
	// Twelve joints with six components each allow at most 72 animated values.
	const damage_t cases[] = {
		{"MD5Version 10", "MD5Version 11", "Invalid version 11.  Should be version 10\n"},
		{"numFrames 3", "numFrames 0", "Invalid number of frames: 0"},
		{"numFrames 3", "numFrames 100000000", "Invalid number of frames: 100000000"},
		{"numJoints 12", "numJoints 0", "Invalid number of joints: 0"},
		{"numJoints 12", "numJoints 99999999", "Invalid number of joints: 99999999"},
		{"frameRate 24", "frameRate -1", "Invalid frame rate: -1"},
		{"frameRate 24", "frameRate 0", "Invalid frame rate: 0"},
		{"numAnimatedComponents 72", "numAnimatedComponents -2", "Invalid number of animated components: -2"},
		{"numAnimatedComponents 72", "numAnimatedComponents 73", "Invalid number of animated components: 73"},
		{"\"origin\"\t-1 63 0", "\"origin\"\t0 63 0", "Invalid parent num: 0"},
		{"\"hips\"\t0 63 6", "\"hips\"\t1 63 6", "Invalid parent num: 1"},
		{"\"hips\"\t0 63 6", "\"hips\"\t-1 63 6", "Animations may have only one root joint"},
		{"\"spine\"\t1 63 12", "\"spine\"\t1 64 12", "Invalid anim bits: 64"},
		{"\"spine\"\t1 63 12", "\"spine\"\t1 -1 12", "Invalid anim bits: -1"},
		{"\"spine\"\t1 63 12", "\"spine\"\t1 63 72", "Invalid first component: 72"},
		{"\"spine\"\t1 63 12", "\"spine\"\t1 63 -1", "Invalid first component: -1"},
		// Six values from 67 would run past the frame's 72.
		{"\"spine\"\t1 63 12", "\"spine\"\t1 63 67", "Invalid first component: 67"},
		{"frame 2 {", "frame 3 {", "Expected frame number 2"},
	};
	for (const damage_t &c : cases) {
		std::string text = good;
		const size_t at = text.find(c.from);
		// A pattern that no longer occurs in the written file has to stop the test here, since
		// there would be no position to replace at.
		ASSERT_NE(at, std::string::npos) << c.from;
		text.replace(at, std::strlen(c.from), c.to);
		// The line is one more than the number of line breaks before the replaced text.
		const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
		EXPECT_EQ(LoadError(text), "file models/test/bad.md5anim, line " + std::to_string(line) + ": " + c.message)
			<< c.to;
	}

	// Bits with no animated values at all.
	axMd5AnimDesc none = TestAnim(2, 24, 0, WavyValue);
	// The components are not assigned again after this change, so the file still declares none and
	// a single bit is already invalid.
	none.joints[3].animBits = 1;
	const std::string bitsText = WriteMd5Anim(none);
	const size_t at = bitsText.find("\"chest\"");
	const int line = 1 + static_cast<int>(std::count(bitsText.begin(), bitsText.begin() + static_cast<long>(at), '\n'));
	EXPECT_EQ(LoadError(bitsText), "file models/test/bad.md5anim, line " + std::to_string(line) + ": Invalid anim bits: 1");

	// A cut file is the lexer's own error, and no format message.
	const std::string cut = LoadError(good.substr(0, good.size() / 2));
	// Searching backwards from position 0 can match only at the start, so just the file name
	// prefix is checked and the lexer's own wording is left open.
	EXPECT_EQ(cut.rfind("file models/test/bad.md5anim, line ", 0), 0u) << cut;
}

TEST_F(MD5AnimTest, AFailedLoadOrReloadKeepsTheDataAPoseReads) {
	files.AddFile("models/test/walk.md5anim", WriteMd5Anim(TestAnim(5, 24, 63, WavyValue)));
	axMD5Anim *anim = animManager.GetAnim("models/test/walk.md5anim");
	ASSERT_NE(anim, nullptr);
	// The reference held here is the one counted by the RefCount checks below: neither a failed
	// load nor a reload may change it.
	anim->AddRef();
	EXPECT_FALSE(anim->LoadAnim("models/test/none.md5anim"));
	files.AddFile("models/test/walk.md5anim", "MD5Version 10 commandline \"\" numFrames 2 numJoints 0");
	// A damaged file throws where a missing one only returns false. The bad joint count comes
	// after a valid frame count of 2, and neither may replace the loaded 5 frames and their
	// joints.
	EXPECT_THROW(anim->LoadAnim("models/test/walk.md5anim"), axException);
	EXPECT_EQ(anim->NumJoints(), TJ_COUNT);
	EXPECT_EQ(anim->NumFrames(), 5);
	EXPECT_EQ(anim->RefCount(), 1);

	struct reload_t {
		const char *what;
		std::string text;
		bool taken;
		// The x offset expected for the chest over its place in TestMesh once the case has run.
		float rootX;
	};
	axMd5AnimDesc moved = TestAnim(5, 24, 63, [](int, int, int c) { return c == 0 ? 7.0f : 0.0f; });
	axMd5AnimDesc renamed = moved;
	// Each of these copies departs from the accepted data in one respect, so a refusal can be put
	// down to that respect.
	renamed.joints[TJ_KNEE_LEFT].name = "shin_left";
	axMd5AnimDesc reparented = moved;
	reparented.joints[TJ_KNEE_LEFT].parent = TJ_HIPS;
	axMd5AnimDesc longer = TestAnim(6, 24, 63, WavyValue);
	axMd5AnimDesc fewer = moved;
	fewer.joints.pop_back();
	AssignMd5AnimComponents(fewer);
	for (auto &frame : fewer.frames) {
		// The dropped joint was the last, so its values end each frame, and cutting the tail
		// leaves those of the other joints in place.
		frame.resize(static_cast<size_t>(fewer.numAnimatedComponents));
	}
	// The order matters: the first case brings in the offset of 7, and each refused reload after
	// it must leave that offset standing.
	const reload_t cases[] = {
		{"new values", WriteMd5Anim(moved), true, 7.0f},
		{"a renamed joint", WriteMd5Anim(renamed), false, 7.0f},
		{"another parent", WriteMd5Anim(reparented), false, 7.0f},
		{"another frame count", WriteMd5Anim(longer), false, 7.0f},
		{"a joint fewer", WriteMd5Anim(fewer), false, 7.0f},
	};
	int all[TJ_COUNT];
	for (int j = 0; j < TJ_COUNT; j++) {
		all[j] = j;
	}
	for (const reload_t &c : cases) {
		files.AddFile("models/test/walk.md5anim", c.text);
		common->printed.clear();
		EXPECT_EQ(anim->Reload(), c.taken) << c.what;
		// The notice has to appear exactly when the reload is refused.
		EXPECT_EQ(common->printed.find("keeping the loaded data") != std::string::npos, !c.taken) << c.what;
		EXPECT_EQ(anim->NumJoints(), TJ_COUNT) << c.what;
		EXPECT_EQ(anim->NumFrames(), 5) << c.what;
		EXPECT_STREQ(anim->Name(), "models/test/walk.md5anim");
		axJointQuat pose[TJ_COUNT];
		axFrameBlend frame;
		// Time 60 lies between frames 1 and 2, which hold the same x offset in the accepted data,
		// so the blend weight does not affect the expected value.
		anim->TimeToFrame(60, 0, frame);
		anim->BlendedPose(frame, pose, all, TJ_COUNT);
		EXPECT_NEAR(pose[TJ_CHEST].t.x, TestMesh().joints[TJ_CHEST].pos[0] + c.rootX, 1e-5) << c.what;
	}
	// A file that went away leaves the animation as it was.
	files.RemoveFile("models/test/walk.md5anim");
	EXPECT_FALSE(anim->Reload());
	EXPECT_EQ(anim->NumJoints(), TJ_COUNT);
	EXPECT_EQ(anim->RefCount(), 1);
	// Gives back the reference taken above; the animation is not touched after this.
	anim->Release();
}

}  // namespace
