// The md5mesh of version 10 in memory.
#ifndef VORN3_RENDERER_FORMATS_MD5MESHFILE_H
#define VORN3_RENDERER_FORMATS_MD5MESHFILE_H

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/geometry/Bounds.h"
#include "lib/geometry/DrawVert.h"
#include "lib/math/Quat.h"
#include "lib/math/Vector.h"

class axMd5JointTransform;

// A joint of an md5mesh: its bind pose in model space.
struct axMd5Joint {
	axStr name;
	int parent = -1;
	axVec3 origin = axVec3(0.0f, 0.0f, 0.0f);
	axQuat orientation = axQuat(0.0f, 0.0f, 0.0f, 1.0f);
};

struct axMd5Vert {
	axVec2 st = axVec2(0.0f, 0.0f);
	int firstWeight = 0;
	int numWeights = 0;
};

struct axMd5Tri {
	int indexes[3] = {0, 0, 0};
};

// A weight places a vertex in its joint's space.
struct axMd5Weight {
	int joint = 0;
	float bias = 0.0f;
	axVec3 position = axVec3(0.0f, 0.0f, 0.0f);
};

struct axMd5Mesh {
	// Set by a reader from a "name" line; never written.
	axStr name;
	axStr shader;
	axList<axMd5Vert> verts;
	axList<axMd5Tri> tris;
	axList<axMd5Weight> weights;
};

// The in-memory md5mesh of version 10: what every conversion fills and what
// the md5mesh reader reads back.
class axMd5MeshFile {
public:
	axMd5MeshFile();

	// Reads an md5mesh text; false, with the reason printed, when it cannot
	// be read or holds a count or index outside its lists.
	bool Parse(const char *fileName);
	// Writes the text below fs_savepath; false when the file cannot be opened.
	bool Write(const char *fileName) const;
	// Version 10, no command line, joints or meshes.
	void Clear();

	void BuildJointTransforms(axList<axMd5JointTransform> &transforms) const;
	void GetBounds(const axList<axMd5JointTransform> &transforms, axBounds &bounds) const;
	// The bind-pose vertexes of every mesh, in mesh order.
	void BuildDrawVerts(axList<axList<axDrawVert>> &meshVerts) const;
	void BuildMeshDrawVerts(int mesh, const axList<axMd5JointTransform> &transforms, axList<axDrawVert> &verts) const;

	int version;
	axStr commandline;
	axList<axMd5Joint> joints;
	axList<axMd5Mesh> meshes;
};

// The bounds of the mesh skinned by the transforms' first world pair.
void R_Md5MeshBounds(const axMd5Mesh &mesh, const axList<axMd5JointTransform> &transforms, axBounds &bounds);
// A vertex's position: the weighted sum of its weights in their joints' world space.
axVec3 R_Md5SkinnedPosition(const axMd5Mesh &mesh, const axMd5Vert &vert, const axList<axMd5JointTransform> &transforms);

#endif
