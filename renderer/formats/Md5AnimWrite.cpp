// The md5anim text writer.
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5TextWriter.h"

namespace {

// An index outside the list, such as a root's parent of -1, gives an empty name, so callers need
// no range check of their own.
const char *JointName(const axList<axMd5AnimJoint> &joints, int index) {
	return index >= 0 && index < joints.Num() ? joints[index].name.Text() : "";
}

}

bool axMd5AnimFile::Write(const char *fileName) const {
	axMd5TextWriter out("axMd5AnimFile::Write", fileName);
	if (!out.IsOpen()) {
		return false;
	}
	out.Line("MD5Version %d", version);
	out.Line("commandline \"%s\"", axMd5TextWriter::Quoted(commandline).Text());
	out.Line("%s", "");
	// The frame and joint counts come from the list lengths, while numAnimatedComponents is
	// written as stored and has to agree with the frames below.
	out.Line("numFrames %d", frames.Num());
	out.Line("numJoints %d", joints.Num());
	out.Line("frameRate %d", frameRate);
	out.Line("numAnimatedComponents %d", numAnimatedComponents);
	out.Line("%s", "");
	out.Line("hierarchy {");
	for (int i = 0; i < joints.Num(); i++) {
		const axMd5AnimJoint &joint = joints[i];
		axStr comment;
		// A root, whose parent is -1, has no parent to name and gets no trailing comment.
		if (joint.parent != -1) {
			axStr::Format(comment, " // %d %s", i, axMd5TextWriter::Quoted(JointName(joints, joint.parent)).Text());
		}
		out.Line("\t\"%s\" %d %d %d%s", axMd5TextWriter::Quoted(joint.name).Text(), joint.parent, joint.flags,
			joint.startIndex, comment.Text());
	}
	out.Line("}");
	out.Line("%s", "");
	out.Line("bounds {");
	for (int i = 0; i < bounds.Num(); i++) {
		const axBounds &b = bounds[i];
		out.Line("\t( %.10f %.10f %.10f ) ( %.10f %.10f %.10f ) // %d", b[0].x, b[0].y, b[0].z, b[1].x, b[1].y,
			b[1].z, i);
	}
	out.Line("}");
	out.Line("%s", "");
	out.Line("baseframe {");
	for (int i = 0; i < baseFrame.Num(); i++) {
		const axMd5JointFrame &f = baseFrame[i];
		out.Line("\t( %.10f %.10f %.10f ) ( %.10f %.10f %.10f ) // %d %s", f.origin.x, f.origin.y, f.origin.z,
			f.orientation.x, f.orientation.y, f.orientation.z, i,
			axMd5TextWriter::Quoted(JointName(joints, i)).Text());
	}
	out.Line("}");
	out.Line("%s", "");
	for (int i = 0; i < frames.Num(); i++) {
		// The position in the list is written here, not the frame's stored number, so the output
		// counts up from 0.
		out.Line("frame %d {", i);
		const axList<axMd5JointFrame> &entries = frames[i].joints;
		// Each entry is written with all six values whatever the joint's flags are. That fits a
		// hierarchy where joint j has all six bits set and starts at 6 * j, as R_Md5AnimStart lays
		// it out: two joints make 12 components.
		for (int j = 0; j < entries.Num(); j++) {
			const axMd5JointFrame &f = entries[j];
			out.Line("\t%.10f %.10f %.10f %.10f %.10f %.10f // %d %s", f.origin.x, f.origin.y, f.origin.z,
				f.orientation.x, f.orientation.y, f.orientation.z, j,
				axMd5TextWriter::Quoted(JointName(joints, j)).Text());
		}
		out.Line("}");
		out.Line("%s", "");
	}
	return out.Close();
}
