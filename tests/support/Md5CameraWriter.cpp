// Writing camera files from their descriptions as text, and the shipped orbit's description.
#include "tests/support/Md5CameraWriter.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Format(const char *fmt, double a, double b, double c) {
	char text[128];
	std::snprintf(text, sizeof(text), fmt, a, b, c);
	return text;
}

}

std::string WriteMd5Camera(const axMd5CameraDesc &desc) {
	const int numFrames = desc.numFrames >= 0 ? desc.numFrames : static_cast<int>(desc.frames.size());
	const int numCuts = desc.numCuts >= 0 ? desc.numCuts : static_cast<int>(desc.cuts.size());
	std::string out = "MD5Version " + std::to_string(desc.version) + "\n";
	out += "commandline \"generated\"\n\n";
	out += "numFrames " + std::to_string(numFrames) + "\n";
	out += "frameRate " + std::to_string(desc.frameRate) + "\n";
	out += "numCuts " + std::to_string(numCuts) + "\n\n";
	out += "cuts {\n";
	for (int cut : desc.cuts) {
		out += "\t" + std::to_string(cut) + "\n";
	}
	out += "}\n\ncamera {\n";
	for (const axMd5CameraDesc::frame_t &f : desc.frames) {
		out += Format("\t( %.9g %.9g %.9g ) ", f.pos[0], f.pos[1], f.pos[2]);
		out += Format("( %.9g %.9g %.9g ) ", f.quat[0], f.quat[1], f.quat[2]);
		out += Format("%.9g\n", f.fov, 0, 0);
	}
	out += "}\n";
	return out;
}

axMd5CameraDesc OrbitCamera() {
	axMd5CameraDesc desc;
	desc.frameRate = 24;
	desc.cuts = {12};
	// Single precision: the double routines of the big-endian build's C
	// library do not run under its emulator.
	const float pi = 3.14159265f;
	for (int i = 0; i < 24; i++) {
		const bool second = i >= 12;
		const float radius = second ? 384.0f : 256.0f;
		const float height = second ? 128.0f : 64.0f;
		const float around = static_cast<float>(i % 12) * 15.0f * pi / 180.0f;
		// The view looks back at the origin: half its yaw, within +-90
		// degrees so that w is not negative.
		float yaw = around + pi;
		if (yaw > pi) {
			yaw -= 2.0f * pi;
		}
		axMd5CameraDesc::frame_t f = {};
		f.pos[0] = radius * std::cos(around);
		f.pos[1] = radius * std::sin(around);
		f.pos[2] = height;
		f.quat[2] = std::sin(yaw * 0.5f);
		f.fov = second ? 75.0f : 90.0f;
		desc.frames.push_back(f);
	}
	return desc;
}
