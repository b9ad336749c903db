// axSkeletalFigure: a skinned figure described once for every format the tests write.
#ifndef VORN3_TESTS_SUPPORT_SKELETALFIGURE_H
#define VORN3_TESTS_SUPPORT_SKELETALFIGURE_H

#include <string>
#include <vector>

#include "lib/math/Quat.h"
#include "lib/math/Vector.h"
#include "tests/support/Md5AnimWriter.h"
#include "tests/support/Md5MeshWriter.h"

// A skinned figure described once for every format the tests write. Joints
// are in model space, parents first; a weight's offset is in its joint's
// space, where a point p of the joint lies at origin + p × orientation's
// matrix (rows are axes). Animation poses are relative to the parent: a
// joint's model orientation is local × parent's, its origin the parent's
// plus the local translation turned by the parent.
struct axSkeletalFigure {
	struct joint_t {
		std::string name;
		int parent;
		axVec3 origin;
		axQuat orientation;
	};
	struct weight_t {
		int joint;
		float bias;
		axVec3 offset;
	};
	struct vert_t {
		axVec2 st;
		std::vector<weight_t> weights;
	};
	struct mesh_t {
		std::string shader;
		std::vector<vert_t> verts;
		// Three per triangle, in the md5 winding.
		std::vector<int> tris;
	};
	struct pose_t {
		axVec3 t;
		axQuat q;
	};

	std::vector<joint_t> joints;
	std::vector<mesh_t> meshes;
	int frameRate = 24;
	std::string animName = "walk";
	// Frames of local poses, one per joint.
	std::vector<std::vector<pose_t>> frames;

	// The md5mesh of the figure.
	axMd5Desc ToMd5() const;
	// The animation as an md5anim, each joint animating the values its bits
	// name (all six when none are given), each frame's bounds skinned.
	axMd5AnimDesc ToMd5Anim(const std::vector<int> &animBits = {}) const;
	// Joints posed in model space by local poses.
	std::vector<joint_t> Posed(const std::vector<pose_t> &local) const;
	// The bind pose as local poses.
	std::vector<pose_t> LocalBind() const;
	// The mesh's vertexes skinned by the joints.
	std::vector<axVec3> Positions(int mesh, const std::vector<joint_t> &posed) const;
	std::vector<axVec3> BindPositions(int mesh) const { return Positions(mesh, joints); }
	// Per vertex the sum of the unit normals of its triangles, as the md5
	// bind pose makes it.
	std::vector<axVec3> BindNormals(int mesh) const;
	// Model bounds of every mesh posed by the frame.
	void FrameBounds(int frame, axVec3 &mins, axVec3 &maxs) const;
	int NumTriangles() const;
};

// The figure "vorn": 22 joints stored parents first ("origin", "hips",
// "spine", "chest", "neck", "head", the eyes and eyelids, and shoulder,
// elbow, hand, thigh, knee and foot on each side), a box per bone about 70
// units tall with rigid weights and blended weights at the knees and elbows,
// a body mesh and an eyes mesh, and its walk: a 1 s loop of 25 frames at 24
// frames per second whose root moves 64 units along x.
axSkeletalFigure VornFigure();

// The steam pipe: three sections of 32 hanging from "section1" at the
// origin through "section2" and "end" to the "tip", 6 units square, and one
// frame of that pose.
axSkeletalFigure PipeFigure();

// The claw: a palm 16 square under a mount rod 12 long, its top at the
// origin, and four fingers of 24 hanging from knuckles 7 out from the
// palm's middle on +x, +y, -x and -y ("finger1" to "finger4" down to
// "tip1" to "tip4"), and one frame of that pose.
axSkeletalFigure ClawFigure();

// The buggy: a floor pan 96 long and 52 wide between four wheels of 16
// ("wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr", 16 over its origin at
// x = +-40, y = +-32), the driver's "eyes" over the seat and the
// "steeringWheel" before them, and one frame of that pose.
axSkeletalFigure BuggyFigure();
// A chassis over four or six wheels of 16, each a joint of its own 16 over
// the origin at y = +-32 ("wheel_fl", "wheel_fr", then "wheel_ml" and
// "wheel_mr" with six, then "wheel_rl", "wheel_rr"): four at x = +-40, six
// at x = 48, 0 and -48; the driver's "eyes" and the "steeringWheel" before
// them, and one frame of that pose.
axSkeletalFigure WheeledFigure(int numWheels);

// A chain of joints with a tube of the given triangle count around it and an
// animation of the given frames, for the benchmarks.
axSkeletalFigure GeneratedFigure(int numTriangles, int numJoints, int numFrames);

#endif
