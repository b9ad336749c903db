// An md5anim file described field by field, written as text as the exporters lay it out.
#ifndef VORN3_TESTS_SUPPORT_MD5ANIMWRITER_H
#define VORN3_TESTS_SUPPORT_MD5ANIMWRITER_H

#include <string>
#include <vector>

// An md5anim file described field by field, written as text the way the
// exporters lay it out. Every count is written as given, so a test can
// describe a damaged file.
struct axMd5AnimDesc {
	struct joint_t {
		std::string name;
		int parent;
		int animBits;
		int firstComponent;
		float pos[3];
		// The quaternion's vector part; w follows from it.
		float quat[3];
	};
	struct bounds_t {
		float mins[3];
		float maxs[3];
	};
	int version = 10;
	int frameRate = 24;
	int numAnimatedComponents = 0;
	std::vector<joint_t> joints;
	std::vector<bounds_t> bounds;
	// One list of animated values per frame.
	std::vector<std::vector<float>> frames;
};

std::string WriteMd5Anim(const axMd5AnimDesc &desc);

// Numbers each animated joint's first component after those of the joints
// before it (0 for a joint without animated values) and sets the component
// count to their sum.
void AssignMd5AnimComponents(axMd5AnimDesc &desc);

#endif
