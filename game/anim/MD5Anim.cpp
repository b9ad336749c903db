// Loading an ".md5anim" file: its hierarchy, bounds, base frame and frame
// values, each count checked against the text before anything is sized.
#include "game/anim/MD5Anim.h"

#include <climits>
#include <cstdarg>

#include "framework/Common.h"
#include "game/anim/AnimManager.h"
#include "lib/text/Lexer.h"

namespace {

const int MD5_VERSION = 10;
const int LOADER_FLAGS = LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES;
// The fewest characters a joint (its hierarchy line and base-frame vectors)
// and a frame (its bounds) take in a file: counts that could not stand in
// the text are refused before anything is sized by them.
const int MIN_JOINT_CHARS = 14;
const int MIN_FRAME_CHARS = 14;

// Under the loader's flags the lexer's error is the engine's, which does not
// return; the library's error stands behind it should the flags change.
[[noreturn]] AX_PRINTF_LIKE(2, 3) void LoadError(axLexer &parser, const char *fmt, ...) {
	va_list args;
	va_start(args, fmt);
	parser.VError(fmt, args);
	va_end(args);
	axLib::Error("%s", parser.GetLastError());
}

int CountBits(int bits) {
	int count = 0;
	for (; bits; bits &= bits - 1) {
		count++;
	}
	return count;
}

}  // namespace

axMD5Anim::axMD5Anim()
	: numFrames(0), frameRate(24), length(0), numJoints(0), numAnimatedComponents(0), totalDelta(0.0f, 0.0f, 0.0f),
	  refCount(0) {}

void axMD5Anim::Clear() {
	numFrames = 0;
	numJoints = 0;
	frameRate = 24;
	length = 0;
	numAnimatedComponents = 0;
	name.Empty();
	totalDelta.Zero();
	jointInfo.Clear();
	bounds.Clear();
	components.Clear();
}

size_t axMD5Anim::MemoryUsed() const {
	return bounds.Allocated() + jointInfo.Allocated() + components.Allocated() +
		   static_cast<size_t>(name.HeapAllocated());
}

bool axMD5Anim::LoadAnim(const char *filename) {
	axLexer parser(LOADER_FLAGS);
	if (!parser.LoadFile(filename)) {
		return false;
	}
	// Read aside, so that a malformed file leaves this animation whole.
	axMD5Anim loaded;
	loaded.name = filename;
	loaded.Parse(parser);
	const int keepRefs = refCount;
	*this = loaded;
	refCount = keepRefs;
	return true;
}

void axMD5Anim::Parse(axLexer &parser) {
	const long long textLength = parser.TextEnd() - parser.TextStart();

	parser.ExpectTokenString("MD5Version");
	const int version = parser.ParseInt();
	if (version != MD5_VERSION) {
		LoadError(parser, "Invalid version %d.  Should be version %d\n", version, MD5_VERSION);
	}
	axToken token;
	parser.ExpectTokenString("commandline");
	parser.ExpectAnyToken(&token);

	parser.ExpectTokenString("numFrames");
	numFrames = parser.ParseInt();
	if (numFrames <= 0 || numFrames > textLength / MIN_FRAME_CHARS) {
		LoadError(parser, "Invalid number of frames: %d", numFrames);
	}
	parser.ExpectTokenString("numJoints");
	numJoints = parser.ParseInt();
	if (numJoints <= 0 || numJoints > textLength / MIN_JOINT_CHARS) {
		LoadError(parser, "Invalid number of joints: %d", numJoints);
	}
	// A rate of 0 would divide the length by zero.
	parser.ExpectTokenString("frameRate");
	frameRate = parser.ParseInt();
	if (frameRate <= 0) {
		LoadError(parser, "Invalid frame rate: %d", frameRate);
	}
	// Each frame's values take at least two characters apiece.
	parser.ExpectTokenString("numAnimatedComponents");
	numAnimatedComponents = parser.ParseInt();
	if (numAnimatedComponents < 0 || numAnimatedComponents > numJoints * 6 ||
		static_cast<long long>(numAnimatedComponents) * numFrames > textLength / 2) {
		LoadError(parser, "Invalid number of animated components: %d", numAnimatedComponents);
	}

	jointInfo.SetGranularity(1);
	jointInfo.SetNum(numJoints);
	parser.ExpectTokenString("hierarchy");
	parser.ExpectTokenString("{");
	for (int i = 0; i < numJoints; i++) {
		parser.ExpectAnyToken(&token);
		axMD5AnimJoint &joint = jointInfo[i];
		joint.nameIndex = animManager.JointNameIndex(token.Text());
		joint.parentNum = parser.ParseInt();
		if (joint.parentNum >= i) {
			LoadError(parser, "Invalid parent num: %d", joint.parentNum);
		}
		if (i != 0 && joint.parentNum < 0) {
			LoadError(parser, "Animations may have only one root joint");
		}
		joint.animBits = parser.ParseInt();
		if (joint.animBits & ~63) {
			LoadError(parser, "Invalid anim bits: %d", joint.animBits);
		}
		joint.firstComponent = parser.ParseInt();
		// The joint's values (one per bit) must lie inside a frame's.
		if (numAnimatedComponents > 0) {
			if (joint.firstComponent < 0 || joint.firstComponent >= numAnimatedComponents ||
				joint.firstComponent > numAnimatedComponents - CountBits(joint.animBits)) {
				LoadError(parser, "Invalid first component: %d", joint.firstComponent);
			}
		} else if (joint.animBits) {
			LoadError(parser, "Invalid anim bits: %d", joint.animBits);
		}
	}
	parser.ExpectTokenString("}");

	parser.ExpectTokenString("bounds");
	parser.ExpectTokenString("{");
	bounds.SetGranularity(1);
	bounds.SetNum(numFrames);
	for (int i = 0; i < numFrames; i++) {
		parser.Parse1DMatrix(3, bounds[i][0].ToFloatPtr());
		parser.Parse1DMatrix(3, bounds[i][1].ToFloatPtr());
	}
	parser.ExpectTokenString("}");

	parser.ExpectTokenString("baseframe");
	parser.ExpectTokenString("{");
	baseFrame.SetGranularity(1);
	baseFrame.SetNum(numJoints);
	for (int i = 0; i < numJoints; i++) {
		axCQuat q;
		parser.Parse1DMatrix(3, baseFrame[i].t.ToFloatPtr());
		parser.Parse1DMatrix(3, q.ToFloatPtr());
		baseFrame[i].q = q.ToQuat();
	}
	parser.ExpectTokenString("}");

	components.SetGranularity(1);
	components.SetNum(numAnimatedComponents * numFrames);
	for (int i = 0; i < numFrames; i++) {
		parser.ExpectTokenString("frame");
		const int num = parser.ParseInt();
		if (num != i) {
			LoadError(parser, "Expected frame number %d", i);
		}
		parser.ExpectTokenString("{");
		float *values = components.Ptr() + i * numAnimatedComponents;
		for (int j = 0; j < numAnimatedComponents; j++) {
			values[j] = parser.ParseFloat();
		}
		parser.ExpectTokenString("}");
	}

	// The root's frames move relative to its rest position, and a pass adds
	// the last frame's offset.
	totalDelta.Zero();
	if (numAnimatedComponents) {
		const axMD5AnimJoint &root = jointInfo[0];
		int component = root.firstComponent;
		for (int axis = 0; axis < 3; axis++) {
			if (!(root.animBits & (ANIM_TX << axis))) {
				continue;
			}
			for (int i = 0; i < numFrames; i++) {
				components[i * numAnimatedComponents + component] -= baseFrame[0].t[axis];
			}
			totalDelta[axis] = components[(numFrames - 1) * numAnimatedComponents + component];
			component++;
		}
	}
	baseFrame[0].t.Zero();

	// One pass in whole milliseconds, a fraction counting as one more.
	const long long passLength = (static_cast<long long>(numFrames - 1) * 1000 + frameRate - 1) / frameRate;
	length = passLength > INT_MAX ? INT_MAX : static_cast<int>(passLength);
}

bool axMD5Anim::SameSkeleton(const axMD5Anim &other) const {
	if (other.numJoints != numJoints || other.numFrames != numFrames) {
		return false;
	}
	for (int i = 0; i < numJoints; i++) {
		if (other.jointInfo[i].nameIndex != jointInfo[i].nameIndex ||
			other.jointInfo[i].parentNum != jointInfo[i].parentNum) {
			return false;
		}
	}
	return true;
}

bool axMD5Anim::Reload() {
	const axStr filename = name;
	axMD5Anim fresh;
	if (!fresh.LoadAnim(filename.Text())) {
		return false;
	}
	if (!SameSkeleton(fresh)) {
		axLib::common->Printf("Anim '%s' changed its joints or frames; keeping the loaded data\n", filename.Text());
		return false;
	}
	const int keepRefs = refCount;
	*this = fresh;
	refCount = keepRefs;
	return true;
}
