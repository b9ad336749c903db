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
	const double pi = 3.14159265358979323846;
	for (int i = 0; i < 24; i++) {
		const bool second = i >= 12;
		const double radius = second ? 384.0 : 256.0;
		const double height = second ? 128.0 : 64.0;
		const double around = (i % 12) * 15.0 * pi / 180.0;
		// The view looks back at the origin: half its yaw, within +-90
		// degrees so that w is not negative.
		double yaw = around + pi;
		if (yaw > pi) {
			yaw -= 2.0 * pi;
		}
		axMd5CameraDesc::frame_t f = {};
		f.pos[0] = static_cast<float>(radius * std::cos(around));
		f.pos[1] = static_cast<float>(radius * std::sin(around));
		f.pos[2] = static_cast<float>(height);
		f.quat[2] = static_cast<float>(std::sin(yaw * 0.5));
		f.fov = second ? 75.0f : 90.0f;
		desc.frames.push_back(f);
	}
	return desc;
}
