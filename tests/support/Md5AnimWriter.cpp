// Writing md5anim files from their descriptions as text.
#include "tests/support/Md5AnimWriter.h"

#include <cstdio>

namespace {

// Writes an animation description as md5anim text, section by section in a fixed order: header
// counts, hierarchy, bounds, base frame, then the frames. Floats are printed with nine significant
// digits, enough to read the same single-precision value back. AssignMd5AnimComponents can be run
// beforehand to fill in the component numbers, which WriteMd5Anim prints as it finds them.
std::string Vector(const float v[3]) {
	char text[128];
	std::snprintf(text, sizeof(text), "( %.9g %.9g %.9g )", v[0], v[1], v[2]);
	return text;
}

}

std::string WriteMd5Anim(const axMd5AnimDesc &desc) {
	std::string out = "MD5Version " + std::to_string(desc.version) + "\n";
	out += "commandline \"generated\"\n\n";
	out += "numFrames " + std::to_string(desc.frames.size()) + "\n";
	out += "numJoints " + std::to_string(desc.joints.size()) + "\n";
	out += "frameRate " + std::to_string(desc.frameRate) + "\n";
	out += "numAnimatedComponents " + std::to_string(desc.numAnimatedComponents) + "\n\n";
	out += "hierarchy {\n";
	for (const axMd5AnimDesc::joint_t &j : desc.joints) {
		out += "\t\"" + j.name + "\"\t" + std::to_string(j.parent) + " " + std::to_string(j.animBits) + " " +
			   std::to_string(j.firstComponent) + "\n";
	}
	out += "}\n\nbounds {\n";
	for (const axMd5AnimDesc::bounds_t &b : desc.bounds) {
		out += "\t" + Vector(b.mins) + " " + Vector(b.maxs) + "\n";
	}
	out += "}\n\nbaseframe {\n";
	for (const axMd5AnimDesc::joint_t &j : desc.joints) {
		out += "\t" + Vector(j.pos) + " " + Vector(j.quat) + "\n";
	}
	out += "}\n";
	for (size_t f = 0; f < desc.frames.size(); f++) {
		out += "\nframe " + std::to_string(f) + " {\n";
		// Six values go on a line; a frame of 8 gives lines of six and two, the last closed by the
		// size test.
		for (size_t i = 0; i < desc.frames[f].size(); i++) {
			char value[32];
			std::snprintf(value, sizeof(value), "%s%.9g", i % 6 == 0 ? "\t" : " ", desc.frames[f][i]);
			out += value;
			if (i % 6 == 5 || i + 1 == desc.frames[f].size()) {
				out += "\n";
			}
		}
		out += "}\n";
	}
	return out;
}

void AssignMd5AnimComponents(axMd5AnimDesc &desc) {
	int next = 0;
	for (axMd5AnimDesc::joint_t &j : desc.joints) {
		j.firstComponent = j.animBits ? next : 0;
		// Each step clears the lowest set bit, so the loop counts the set bits. Joints with bits
		// 63, 0 and 5 get first components 0, 0 and 6, and the total is 8.
		for (int bits = j.animBits; bits; bits &= bits - 1) {
			next++;
		}
	}
	desc.numAnimatedComponents = next;
}
