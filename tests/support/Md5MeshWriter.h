// An md5mesh file described field by field, written as text as the exporters lay it out.
#ifndef VORN3_TESTS_SUPPORT_MD5MESHWRITER_H
#define VORN3_TESTS_SUPPORT_MD5MESHWRITER_H

#include <string>
#include <vector>

// An md5mesh file described field by field, written as text the way the
// exporters lay it out.
struct axMd5Desc {
	struct joint_t {
		std::string name;
		int parent;
		float pos[3];
		// The quaternion's vector part; w follows from it.
		float quat[3];
	};
	struct vert_t {
		float st[2];
		int firstWeight;
		int numWeights;
	};
	struct weight_t {
		int joint;
		float bias;
		float pos[3];
	};
	struct mesh_t {
		std::string shader;
		std::vector<vert_t> verts;
		std::vector<int> tris;
		std::vector<weight_t> weights;
	};
	int version = 10;
	std::vector<joint_t> joints;
	std::vector<mesh_t> meshes;
};

std::string WriteMd5Mesh(const axMd5Desc &desc);

// Three joints (origin, a child 10 up, a grandchild 5 further and turned)
// and two meshes: a quad over the first two joints and a triangle over the
// third with weights that blend.
axMd5Desc SampleMd5();

#endif
