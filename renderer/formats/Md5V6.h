// The md5 text formats of version 6 and their conversion to version 10.
#ifndef VORN3_RENDERER_FORMATS_MD5V6_H
#define VORN3_RENDERER_FORMATS_MD5V6_H

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"
#include "renderer/formats/Md5MeshFile.h"

// The md5 text formats of version 6: bones with model-space bind matrices
// and named parents, and animations as key channels per joint attribute.

struct axMd5V6Bone {
	int index = 0;
	axStr name;
	axVec3 bindpos = axVec3(0.0f, 0.0f, 0.0f);
	// Rows in file order.
	axMat3 bindmat = axMat3::identity;
	// Empty for a bone without parent.
	axStr parent;
};

struct axMd5V6Mesh {
	int index = 0;
	axStr shader;
	axList<axMd5Vert> verts;
	axList<axMd5Tri> tris;
	// A weight's joint is a bone index.
	axList<axMd5Weight> weights;
};

class axMd5MeshV6 {
public:
	axMd5MeshV6();

	// False after the version warning, or the printed reason for a count
	// the text cannot hold or an index outside its list.
	bool Parse(const char *file);
	// A dump on standard output.
	void Print() const;
	void Clear();

	int version;
	axStr commandline;
	axList<axMd5V6Bone> bones;
	axList<axMd5V6Mesh> meshes;
};

struct axMd5V6Channel {
	int index = 0;
	axStr joint;
	axStr attribute;
	float starttime = 0.0f;
	float endtime = 0.0f;
	float framerate = 0.0f;
	int strings = 0;
	// The first frame and the end frame.
	int range[2] = {0, 0};
	axList<float> keys;
};

class axMd5AnimV6 {
public:
	axMd5AnimV6();

	bool Parse(const char *file);
	void Print() const;
	void Clear();

	int version;
	axStr commandline;
	axList<axMd5V6Channel> channels;
};

class axMd5AnimFile;
class axMd5MeshFile;

// The version-10 mesh of a version-6 one under the conversion's options;
// false after the reason, for a bone listed before its parent.
bool R_ConvertMd5MeshV6(const axMd5MeshV6 &v6, axMd5MeshFile &mesh, int flags, const axVec3 *offset,
	const axMat3 *rotation, float scale);
// The version-10 animation against the converted mesh; false after the
// reason, without a usable frame rate or count.
bool R_ConvertMd5AnimV6(const axMd5AnimV6 &v6, const axMd5MeshV6 &v6Mesh, axMd5AnimFile &anim,
	const axMd5MeshFile &mesh, int flags, const axVec3 *offset, const axMat3 *rotation, float scale);

#endif
