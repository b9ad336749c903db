// The md5anim text reader.
#include <cstdint>

#include "lib/text/Lexer.h"
#include "lib/text/Token.h"
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/models/MD5Parse.h"

namespace {

// Joint j's entry of a frame: one value for each set bit of its flags,
// from its start index on (counted wide, as a start of 2147483647 may be
// written); a value outside the frame's components stays 0.
void TakeComponents(const axMd5AnimJoint &joint, const axList<float> &values, axMd5JointFrame &entry) {
	// The pointers stand in bit order, from MD5_ANIM_TX at index 0 to MD5_ANIM_QZ at index 5, so
	// bit number and array index must stay in step.
	float *components[6] = {&entry.origin.x, &entry.origin.y, &entry.origin.z, &entry.orientation.x,
		&entry.orientation.y, &entry.orientation.z};
	int64_t next = joint.startIndex;
	for (int bit = 0; bit < 6; bit++) {
		if (!(joint.flags & (1 << bit))) {
			continue;
		}
		if (next >= 0 && next < values.Num()) {
			*components[bit] = values[static_cast<int>(next)];
		}
		// The index moves on for set bits only, as the file packs just the animated values. With
		// flags 5 and start index 12, origin.x takes values[12], origin.z takes values[13] and
		// origin.y keeps its 0.
		next++;
	}
}

}

bool axMd5AnimFile::Parse(const char *fileName) {
	axMD5Parse parse(LEXER_NO_STRING_JOIN);
	if (!parse.LoadFile(fileName)) {
		return false;
	}
	// The text is read strictly in file order, and the hierarchy has to come before the frames
	// because TakeComponents needs each joint's flags and start index. A parse error anywhere in
	// the block lands in the single handler below.
	try {
		axToken token;
		parse.ExpectTokenString("MD5Version");
		version = parse.ParseInt();
		parse.ExpectTokenString("commandline");
		parse.ReadToken(token);
		parse.ExpectTokenString("numFrames");
		const int numFrames = parse.ParseCount();
		parse.ExpectTokenString("numJoints");
		const int numJoints = parse.ParseCount();
		parse.ExpectTokenString("frameRate");
		frameRate = parse.ParseInt();
		parse.ExpectTokenString("numAnimatedComponents");
		numAnimatedComponents = parse.ParseCount();
		// Every frame holds an entry per joint: more entries than the text
		// has bytes would be sized before the text could hold them.
		parse.CheckRoom(static_cast<long long>(numFrames) * numJoints, numFrames);

		parse.ExpectTokenString("hierarchy");
		parse.ExpectTokenString("{");
		joints.SetGranularity(1);
		joints.SetNum(numJoints);
		for (int i = 0; i < numJoints; i++) {
			axMd5AnimJoint &joint = joints[i];
			parse.ReadToken(token);
			joint.name = token.Text();
			joint.parent = parse.ParseInt();
			joint.flags = parse.ParseInt();
			joint.startIndex = parse.ParseInt();
		}
		parse.ExpectTokenString("}");

		parse.ExpectTokenString("bounds");
		parse.ExpectTokenString("{");
		bounds.SetGranularity(1);
		bounds.SetNum(numFrames);
		for (int i = 0; i < numFrames; i++) {
			parse.Parse1DMatrix(3, bounds[i][0].ToFloatPtr());
			parse.Parse1DMatrix(3, bounds[i][1].ToFloatPtr());
		}
		parse.ExpectTokenString("}");

		parse.ExpectTokenString("baseframe");
		parse.ExpectTokenString("{");
		baseFrame.SetGranularity(1);
		baseFrame.SetNum(numJoints);
		for (int i = 0; i < numJoints; i++) {
			parse.Parse1DMatrix(3, baseFrame[i].origin.ToFloatPtr());
			parse.Parse1DMatrix(3, baseFrame[i].orientation.ToFloatPtr());
		}
		parse.ExpectTokenString("}");

		// One buffer serves every frame: its numAnimatedComponents values are all overwritten
		// before TakeComponents spreads them over the joints.
		axList<float> values;
		values.SetGranularity(1);
		values.SetNum(numAnimatedComponents);
		frames.SetGranularity(1);
		frames.SetNum(numFrames);
		for (int i = 0; i < numFrames; i++) {
			axMd5Frame &frame = frames[i];
			parse.ExpectTokenString("frame");
			// The number is kept but does not place the frame; frames are stored in the order they
			// appear in the text.
			frame.number = parse.ParseInt();
			parse.ExpectTokenString("{");
			for (int k = 0; k < numAnimatedComponents; k++) {
				values[k] = parse.ParseFloat();
			}
			parse.ExpectTokenString("}");
			frame.joints.SetGranularity(1);
			frame.joints.SetNum(numJoints);
			for (int j = 0; j < numJoints; j++) {
				TakeComponents(joints[j], values, frame.joints[j]);
			}
		}
	} catch (const axMD5Parse::axMD5ParseError &) {
		// A failed read leaves no half-filled lists behind. The header numbers already read, such
		// as version and frameRate, keep their new values.
		joints.Clear();
		bounds.Clear();
		baseFrame.Clear();
		frames.Clear();
		return false;
	}
	return true;
}
