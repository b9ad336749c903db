// The md5anim of version 10 in memory, its reader and writer.
#ifndef VORN3_RENDERER_FORMATS_MD5ANIMFILE_H
#define VORN3_RENDERER_FORMATS_MD5ANIMFILE_H

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/Quat.h"
#include "lib/math/Vector.h"

class axMd5MeshFile;

// Flag bits of the components a joint animates.
const int MD5_ANIM_TX = 1;
const int MD5_ANIM_TY = 2;
const int MD5_ANIM_TZ = 4;
const int MD5_ANIM_QX = 8;
const int MD5_ANIM_QY = 16;
const int MD5_ANIM_QZ = 32;

struct axMd5AnimJoint {
	axStr name;
	int parent = -1;
	int flags = 0;
	int startIndex = 0;
};

// A joint's pose relative to its parent.
struct axMd5JointFrame {
	axVec3 origin = axVec3(0.0f, 0.0f, 0.0f);
	axCQuat orientation = axCQuat(0.0f, 0.0f, 0.0f);
};

struct axMd5Frame {
	// The number the file gave; informational.
	int number = 0;
	axList<axMd5JointFrame> joints;
};

// The in-memory md5anim of version 10.
class axMd5AnimFile {
public:
	axMd5AnimFile();

	// Reads an md5anim text; false, with the reason printed, when it cannot
	// be read or holds a count too large for the text.
	bool Parse(const char *fileName);
	// Writes the text below fs_savepath; false when the file cannot be opened.
	bool Write(const char *fileName) const;

	// The mesh posed by one frame, with the mesh's parents.
	void FrameBounds(const axMd5MeshFile &mesh, int frame, axBounds &out) const;
	// FrameBounds of every frame into bounds.
	void ComputeBounds(const axMd5MeshFile &mesh);

	int version;
	axStr commandline;
	int frameRate;
	int numAnimatedComponents;
	axList<axMd5AnimJoint> joints;
	axList<axBounds> bounds;
	axList<axMd5JointFrame> baseFrame;
	axList<axMd5Frame> frames;
};

#endif
