// The animation code against the plain work it stands for: loading an
// animation file beside the lexer's token rate on its text, posing between
// two frames and building a blended frame beside plain loops of the same
// slerps, conversions and parent products, and a game frame of animators.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/ModelBench.h"
#include "framework/Common.h"
#include "game/anim/AnimManager.h"
#include "game/anim/Animator.h"
#include "game/anim/MD5Anim.h"
#include "lib/text/Lexer.h"
#include "tests/support/Md5AnimWriter.h"
#include "tests/support/Md5MeshWriter.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// Sizes the stack arrays of indices, poses and matrices below, so the model that Start defines
// must have exactly this many joints.
const int NUM_JOINTS = 100;
const int NUM_ANIMATORS = 200;
// Points at a local of main, set before the benchmarks run; Start and the two text benchmarks use
// it without a null check.
axMemoryFileSystem *files = nullptr;

// A tree of 100 joints, three children a joint, stored parents first.
int Parent(int joint) {
	// Joints 1 to 3 give 0, joint 4 gives 1 and joint 99 gives 32. A parent's number is always
	// below its child's, which the one-pass loop in BM_CreateFrameLoop relies on.
	return joint == 0 ? -1 : (joint - 1) / 3;
}

axMd5Desc Skeleton() {
	axMd5Desc desc;
	for (int j = 0; j < NUM_JOINTS; j++) {
		desc.joints.push_back({"joint" + std::to_string(j), Parent(j),
			{static_cast<float>(j % 7), static_cast<float>(j % 5), static_cast<float>(j)}, {0, 0, 0}});
	}
	// A single triangle, every vertex held by one full weight on joint 0: just enough mesh for the
	// model, since the benchmarks here work on joints alone.
	axMd5Desc::mesh_t mesh;
	mesh.shader = "bench/figure";
	mesh.verts = {{{0, 0}, 0, 1}, {{1, 0}, 1, 1}, {{0, 1}, 2, 1}};
	mesh.tris = {0, 2, 1};
	mesh.weights = {{0, 1, {-4, 0, 0}}, {0, 1, {4, 0, 0}}, {0, 1, {0, 0, 8}}};
	desc.meshes = {mesh};
	return desc;
}

// Every joint turning and moving a little each frame.
axMd5AnimDesc Motion(int numFrames, float phase) {
	axMd5AnimDesc desc;
	const axMd5Desc skeleton = Skeleton();
	for (int j = 0; j < NUM_JOINTS; j++) {
		const int parent = Parent(j);
		float pos[3];
		for (int c = 0; c < 3; c++) {
			// The skeleton's positions are absolute but an animation stores them relative to the
			// parent: joint 4 at (4, 4, 4) under joint 1 at (1, 1, 1) becomes (3, 3, 3).
			pos[c] = skeleton.joints[j].pos[c] - (parent < 0 ? 0.0f : skeleton.joints[parent].pos[c]);
		}
		// 63 sets all six component bits, three for position and three for rotation, so each frame
		// must supply six values a joint, 600 in all, in that order.
		desc.joints.push_back({skeleton.joints[j].name, parent, 63, 0, {pos[0], pos[1], pos[2]}, {0, 0, 0}});
	}
	AssignMd5AnimComponents(desc);
	for (int f = 0; f < numFrames; f++) {
		std::vector<float> values;
		for (int j = 0; j < NUM_JOINTS; j++) {
			// Joint 2 in frame 10 at phase 0 gets 1.3 + 1.4 = 2.7, which moves its x by 0.5 *
			// sin(2.7), about 0.21. The phase is what sets one motion file apart from another.
			const float a = phase + 0.13f * static_cast<float>(f) + 0.7f * static_cast<float>(j);
			for (int c = 0; c < 3; c++) {
				values.push_back(desc.joints[j].pos[c] + 0.5f * std::sin(a + static_cast<float>(c)));
			}
			for (int c = 0; c < 3; c++) {
				// Only x, y and z of the quaternion are stored. At 0.2 or less each, their squares
				// sum to at most 0.12, which leaves a real w of at least 0.93.
				values.push_back(0.2f * std::sin(0.5f * a + static_cast<float>(c)));
			}
		}
		desc.frames.push_back(values);
		desc.bounds.push_back({{-50, -50, 0}, {50, 50, 120}});
	}
	return desc;
}

const axDeclModelDef *ModelDef() {
	// The callers use the result unchecked, so Start must have registered the type and the
	// definition must have loaded.
	return static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, "bench_figure", false));
}

// The file of about 2 MB.
const char *const BIG_ANIM = "models/bench/big.md5anim";

void BM_AnimLoad(benchmark::State &state) {
	const std::string &text = files->files[BIG_ANIM].bytes;
	for (auto _ : state) {
		// A new object each pass, so the time includes building and freeing the animation as well
		// as reading its text.
		axMD5Anim anim;
		benchmark::DoNotOptimize(anim.LoadAnim(BIG_ANIM));
	}
	// Loaded once more outside the timed loop to count its frames; the string must match the one
	// BM_AnimTokens records, 290 for the file Start writes.
	axMD5Anim anim;
	anim.LoadAnim(BIG_ANIM);
	axBenchRecord("BM_AnimLoad", std::to_string(anim.NumFrames()) + " frames");
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_AnimLoad)->Unit(benchmark::kMillisecond);

void BM_AnimTokens(benchmark::State &state) {
	const std::string &text = files->files[BIG_ANIM].bytes;
	for (auto _ : state) {
		axLexer src(text.c_str(), static_cast<int>(text.size()), "bench",
			LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES);
		axToken token;
		while (src.ReadToken(&token)) {
		}
	}
	// The frames the text declares, "frame" and its number before a brace.
	axLexer src(text.c_str(), static_cast<int>(text.size()), "bench",
		LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES);
	axToken token;
	int frames = 0;
	while (src.ReadToken(&token)) {
		// The whole token is compared, so header words such as "numFrames" do not count.
		frames += token == "frame" ? 1 : 0;
	}
	axBenchRecord("BM_AnimTokens", std::to_string(frames) + " frames");
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_AnimTokens)->Unit(benchmark::kMillisecond);

// The two frames of a pose decoded ahead, for the plain loops.
struct frames_t {
	std::vector<axJointQuat> a, b;
};

frames_t DecodedFrames(const axMD5Anim *anim, int frame1, int frame2) {
	frames_t out{std::vector<axJointQuat>(NUM_JOINTS), std::vector<axJointQuat>(NUM_JOINTS)};
	// Naming the same frame twice, with all the weight on the first, makes the blend return that
	// stored frame unmixed.
	axFrameBlend blend1 = {0, frame1, frame1, 1.0f, 0.0f};
	axFrameBlend blend2 = {0, frame2, frame2, 1.0f, 0.0f};
	// Listing every joint in order puts joint j at place j of the output, as the plain loops
	// expect.
	int index[NUM_JOINTS];
	for (int j = 0; j < NUM_JOINTS; j++) {
		index[j] = j;
	}
	anim->BlendedPose(blend1, out.a.data(), index, NUM_JOINTS);
	anim->BlendedPose(blend2, out.b.data(), index, NUM_JOINTS);
	return out;
}

// The joints of a pose halfway between frames 3 and 4, for the pose pair's check.
constexpr float CHECKED_LERP = 0.5f;

void RecordPose(const char *benchmark, const axJointQuat *pose) {
	// Seven numbers a joint, rotation then position. Both sides of the pair record through here,
	// so their numbers line up.
	std::vector<double> numbers;
	for (int j = 0; j < NUM_JOINTS; j++) {
		for (int c = 0; c < 4; c++) {
			numbers.push_back(pose[j].q[c]);
		}
		for (int c = 0; c < 3; c++) {
			numbers.push_back(pose[j].t[c]);
		}
	}
	axBenchRecordNumbers(benchmark, numbers);
}

void BM_BlendedPose(benchmark::State &state) {
	const axMD5Anim *anim = ModelDef()->GetAnim(1)->MD5Anim(0);
	int index[NUM_JOINTS];
	for (int j = 0; j < NUM_JOINTS; j++) {
		index[j] = j;
	}
	axJointQuat pose[NUM_JOINTS];
	int time = 0;
	for (auto _ : state) {
		axFrameBlend frame;
		anim->TimeToFrame(time, 0, frame);
		anim->BlendedPose(frame, pose, index, NUM_JOINTS);
		benchmark::DoNotOptimize(pose);
		// 7 shares no factor with 1000, so the time passes through every value from 0 to 999
		// before repeating: 994 is followed by 1.
		time = (time + 7) % 1000;
	}
	// The same frames, 3 and 4, and the same lerp that BM_BlendedPoseLoop ends on; the poses can
	// only agree while both sides keep to them.
	const axFrameBlend halfway = {0, 3, 4, 1.0f - CHECKED_LERP, CHECKED_LERP};
	anim->BlendedPose(halfway, pose, index, NUM_JOINTS);
	RecordPose("BM_BlendedPose", pose);
}
BENCHMARK(BM_BlendedPose);

void BM_BlendedPoseLoop(benchmark::State &state) {
	// Decoded before the timing starts, so the loop pays for the slerps and lerps alone.
	const frames_t frames = DecodedFrames(ModelDef()->GetAnim(1)->MD5Anim(0), 3, 4);
	axJointQuat pose[NUM_JOINTS];
	float lerp = 0.1f;
	// Captures lerp by reference, so the value set after the timed loop is the one the last call
	// uses.
	auto blend = [&]() {
		for (int j = 0; j < NUM_JOINTS; j++) {
			pose[j].q.Slerp(frames.a[j].q, frames.b[j].q, lerp);
			pose[j].t.Lerp(frames.a[j].t, frames.b[j].t, lerp);
		}
	};
	for (auto _ : state) {
		blend();
		benchmark::DoNotOptimize(pose);
		// Varies the input between passes while keeping it within 0.1 and 0.87, so it always lies
		// between the two frames.
		lerp = lerp > 0.8f ? 0.1f : lerp + 0.07f;
	}
	lerp = CHECKED_LERP;
	blend();
	RecordPose("BM_BlendedPoseLoop", pose);
}
BENCHMARK(BM_BlendedPoseLoop);

// "all" at half weight, the torso and the legs at full: three channels mix.
void StartChannels(axAnimator &animator, int time) {
	animator.CycleAnim(ANIMCHANNEL_ALL, 1, time, 0);
	// The fade acts on the channel's current animation, so it has to follow the CycleAnim that
	// starts it. The 0.5 here and the full weight of the others give the 1 / 1.5 in
	// BM_CreateFrameLoop.
	animator.CurrentAnim(ANIMCHANNEL_ALL)->FadeTo(0.5f, time, 0);
	animator.CycleAnim(ANIMCHANNEL_TORSO, 2, time, 0);
	animator.CycleAnim(ANIMCHANNEL_LEGS, 3, time, 0);
}

void BM_CreateFrame(benchmark::State &state) {
	axAnimator animator;
	animator.SetModel("bench_figure");
	StartChannels(animator, 0);
	int time = 16;
	for (auto _ : state) {
		benchmark::DoNotOptimize(animator.CreateFrame(time, false));
		// The time moves on each pass, so an unforced CreateFrame is asked for a new moment rather
		// than the last one again.
		time += 16;
	}
	axBenchRecord("BM_CreateFrame", std::to_string(animator.NumJoints()) + " joints");
}
BENCHMARK(BM_CreateFrame);

// The same work by hand: each channel's joints slerped between their two
// frames and mixed into the pose by their weight, then converted and
// multiplied with their parents.
void BM_CreateFrameLoop(benchmark::State &state) {
	const axDeclModelDef *def = ModelDef();
	const frames_t channelFrames[3] = {DecodedFrames(def->GetAnim(1)->MD5Anim(0), 3, 4),
		DecodedFrames(def->GetAnim(2)->MD5Anim(0), 5, 6), DecodedFrames(def->GetAnim(3)->MD5Anim(0), 7, 8)};
	// "All" must come first: it fills pose, which the torso and legs then read and mix into.
	const int channelOf[3] = {ANIMCHANNEL_ALL, ANIMCHANNEL_TORSO, ANIMCHANNEL_LEGS};
	axJointQuat pose[NUM_JOINTS], target[NUM_JOINTS];
	axJointMat joints[NUM_JOINTS];
	float lerp = 0.1f;
	for (auto _ : state) {
		for (int c = 0; c < 3; c++) {
			const int count = def->NumJointsOnChannel(channelOf[c]);
			const int *index = def->GetChannelJoints(channelOf[c]);
			const frames_t &frames = channelFrames[c];
			for (int i = 0; i < count; i++) {
				const int j = index[i];
				axJointQuat &dest = c == 0 ? pose[j] : target[j];
				dest.q.Slerp(frames.a[j].q, frames.b[j].q, lerp);
				dest.t.Lerp(frames.a[j].t, frames.b[j].t, lerp);
				if (c != 0) {
					// The new channel's share is its weight over the sum so far, 1 / (0.5 + 1),
					// leaving a third to "all". The trees under joint1 and joint2 do not overlap,
					// so no joint is mixed a second time.
					pose[j].q.Slerp(pose[j].q, target[j].q, 1.0f / 1.5f);
					pose[j].t.Lerp(pose[j].t, target[j].t, 1.0f / 1.5f);
				}
			}
		}
		for (int j = 0; j < NUM_JOINTS; j++) {
			joints[j].SetRotation(pose[j].q.ToMat3());
			joints[j].SetTranslation(pose[j].t);
		}
		// Starts past the root, whose parent of -1 would index before the array. Going upwards,
		// each parent is already in model space when its children read it.
		for (int j = 1; j < NUM_JOINTS; j++) {
			const axMat3 parentAxis = joints[Parent(j)].ToMat3();
			const axVec3 parentOrigin = joints[Parent(j)].ToVec3();
			// The child's matrix stands on the left, and its offset is turned by the parent's axis
			// before the parent's origin is added.
			const axMat3 axis = joints[j].ToMat3() * parentAxis;
			const axVec3 origin = parentOrigin + joints[j].ToVec3() * parentAxis;
			joints[j].SetRotation(axis);
			joints[j].SetTranslation(origin);
		}
		benchmark::DoNotOptimize(joints);
		lerp = lerp > 0.8f ? 0.1f : lerp + 0.07f;
	}
	axBenchRecord("BM_CreateFrameLoop", std::to_string(NUM_JOINTS) + " joints");
}
BENCHMARK(BM_CreateFrameLoop);

// One game frame of 200 animated figures: their servicing and their frames.
void BM_GameFrameAnimators(benchmark::State &state) {
	std::vector<axAnimator> animators(NUM_ANIMATORS);
	for (int i = 0; i < NUM_ANIMATORS; i++) {
		animators[static_cast<size_t>(i)].SetModel("bench_figure");
		// Staggered starts, animator 10 at -370 for one, keep the figures from all standing at the
		// same point of their cycles.
		StartChannels(animators[static_cast<size_t>(i)], -i * 37);
	}
	int time = 16;
	for (auto _ : state) {
		for (axAnimator &animator : animators) {
			// Each interval begins where the last ended, 0 to 16 and then 16 to 32, so no stretch
			// of time is serviced twice or missed.
			animator.ServiceAnims(time - 16, time);
			animator.CreateFrame(time, false);
		}
		time += 16;
	}
	state.SetItemsProcessed(state.iterations() * NUM_ANIMATORS);
}
BENCHMARK(BM_GameFrameAnimators)->Unit(benchmark::kMicrosecond);

void Start() {
	files->AddFile("models/bench/figure.md5mesh", WriteMd5Mesh(Skeleton()));
	for (int i = 0; i < 3; i++) {
		// 25 frames cover the highest one BM_CreateFrameLoop decodes, frame 8.
		files->AddFile("models/bench/motion" + std::to_string(i) + ".md5anim",
			WriteMd5Anim(Motion(25, static_cast<float>(i))));
	}
	files->AddFile(BIG_ANIM, WriteMd5Anim(Motion(290, 0.0f)));
	// Torso and legs take the trees under joint1 and joint2; the root and the tree under joint3
	// are moved by "all" alone. The three animations are the ones asked for as 1 to 3.
	files->AddFile("def/bench.def", "model bench_figure {\n"
									"\tmesh models/bench/figure.md5mesh\n"
									"\tchannel torso ( *joint1 )\n"
									"\tchannel legs ( *joint2 )\n"
									"\tanim one models/bench/motion0.md5anim\n"
									"\tanim two models/bench/motion1.md5anim\n"
									"\tanim three models/bench/motion2.md5anim\n"
									"}\n");
	R_StartModelBench();
	// The type comes before the folder, whose definition opens with the word "model", and the
	// files are added before both.
	declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
	declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
}

// The definitions hold the animations, so they go before the cache.
void Stop() {
	R_StopModelBench();
	animManager.Shutdown();
}

}  // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	// Declared here so that it outlives the whole run, Start and Stop included.
	axMemoryFileSystem memoryFiles;
	files = &memoryFiles;
	// BM_GameFrameAnimators is in no pair, which is why it records nothing to compare.
	return axRunBenchmarks(argc, argv,
		{axRecordedPair("BM_AnimLoad", "BM_AnimTokens", "the same animation text read, as many frames; ours also builds the animation"),
			axNearPair("BM_BlendedPose", "BM_BlendedPoseLoop",
				"the same blended pose of the same joints: the same joints halfway between two frames within 1e-5", 1e-5),
			axRecordedPair("BM_CreateFrame", "BM_CreateFrameLoop",
				"a frame's joint matrices made from three channels' blends, as many joints; not the same pose: the "
				"loop's fixed frames and weights only stand for the animator's")},
		Start, Stop);
}
