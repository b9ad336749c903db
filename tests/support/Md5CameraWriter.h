// A camera file described field by field, written as text as the exporters lay it out.
#ifndef VORN3_TESTS_SUPPORT_MD5CAMERAWRITER_H
#define VORN3_TESTS_SUPPORT_MD5CAMERAWRITER_H

#include <string>
#include <vector>

// A camera file described field by field, written as text the way the
// exporters lay it out. The counts written are those of the lists unless
// given, so that a test can forge them.
struct axMd5CameraDesc {
	struct frame_t {
		float pos[3];
		// The orientation quaternion's vector part; w follows from it.
		float quat[3];
		float fov;
	};
	int version = 10;
	int frameRate = 24;
	std::vector<int> cuts;
	std::vector<frame_t> frames;
	int numFrames = -1;
	int numCuts = -1;
};

std::string WriteMd5Camera(const axMd5CameraDesc &desc);

// The shipped orbit: 24 frames at 24 frames a second looking at the origin,
// a turn at 256 units and 64 up, cut at frame 12 to a wider turn 128 up.
axMd5CameraDesc OrbitCamera();

#endif
