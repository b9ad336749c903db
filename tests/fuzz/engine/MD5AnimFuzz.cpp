// Feeds arbitrary bytes to the game's MD5 animation loader. A file it
// refuses must say so through the engine's error as "file %s, line %d: %s";
// a file it takes is posed, timed and bounded at many times and reloaded.
// Any overrun, exhausted memory or time, or another escape is a failure.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/anim/AnimManager.h"
#include "game/anim/MD5Anim.h"
#include "lib/core/Exception.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

axMemoryFileSystem *files = nullptr;
const char *const NAME = "models/fuzz.md5anim";

void Exercise(const axMD5Anim &anim) {
	const int numJoints = anim.NumJoints();
	std::vector<axJointQuat> pose(static_cast<size_t>(numJoints));
	std::vector<int> index(static_cast<size_t>(numJoints));
	for (int j = 0; j < numJoints; j++) {
		index[static_cast<size_t>(j)] = j;
	}
	const int times[] = {INT_MIN, -1, 0, 1, 17, 500, anim.Length(), anim.Length() + 1, 100000000, INT_MAX};
	for (int time : times) {
		for (int cycleLimit : {-1, 0, 1, 3}) {
			axFrameBlend frame;
			anim.TimeToFrame(time, cycleLimit, frame);
			anim.BlendedPose(frame, pose.data(), index.data(), numJoints);
			axVec3 origin;
			anim.OriginAt(origin, time, cycleLimit);
			axQuat rotation;
			anim.OriginRotationAt(rotation, time, cycleLimit);
			axBounds bounds;
			anim.BoundsAt(bounds, time, cycleLimit);
		}
	}
	for (int frameNum : {INT_MIN, 0, 1, anim.NumFrames(), anim.NumFrames() + 1}) {
		axFrameBlend frame;
		anim.FrameToBlend(frameNum, frame);
		anim.FramePose(frame.frame1, pose.data(), index.data(), numJoints);
	}
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	files = new axMemoryFileSystem;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	files->AddFile(NAME, std::string(reinterpret_cast<const char *>(data), size));
	TestCommon().Clear();
	axMD5Anim anim;
	try {
		if (anim.LoadAnim(NAME)) {
			Exercise(anim);
			anim.Reload();
			Exercise(anim);
		}
	} catch (const axException &) {
		const std::vector<std::string> &errors = TestCommon().errors;
		if (errors.size() != 1 || errors[0].rfind(std::string("file ") + NAME + ", line ", 0) != 0) {
			std::abort();
		}
	}
	// The joint names of every input would pile up.
	animManager.Shutdown();
	return 0;
}
