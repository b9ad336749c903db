// Writing md5mesh files from their descriptions as text, and the tests' three-joint figure.
#include "tests/support/Md5MeshWriter.h"

#include <cstdio>

namespace {

// Writes a model description as md5mesh text and supplies a small skinned figure to write.
// WriteMd5Mesh prints the joints, then each mesh with its vertices, triangles and weights, taking
// every count from the length of its list. Vertices point into the weight list of their own mesh,
// and weights point to joints by index, so reordering either list means renumbering what refers to
// it.
std::string Format(const char *fmt, double a = 0, double b = 0, double c = 0) {
	char text[256];
	std::snprintf(text, sizeof(text), fmt, a, b, c);
	return text;
}

}

std::string WriteMd5Mesh(const axMd5Desc &desc) {
	std::string out = "MD5Version " + std::to_string(desc.version) + "\n";
	out += "commandline \"generated\"\n\n";
	out += "numJoints " + std::to_string(desc.joints.size()) + "\n";
	out += "numMeshes " + std::to_string(desc.meshes.size()) + "\n\n";
	out += "joints {\n";
	for (const axMd5Desc::joint_t &j : desc.joints) {
		out += "\t\"" + j.name + "\"\t" + std::to_string(j.parent) + " ";
		out += Format("( %.9g %.9g %.9g ) ", j.pos[0], j.pos[1], j.pos[2]);
		out += Format("( %.9g %.9g %.9g )\n", j.quat[0], j.quat[1], j.quat[2]);
	}
	out += "}\n";
	for (const axMd5Desc::mesh_t &m : desc.meshes) {
		out += "\nmesh {\n\tshader \"" + m.shader + "\"\n\n";
		out += "\tnumverts " + std::to_string(m.verts.size()) + "\n";
		for (size_t i = 0; i < m.verts.size(); i++) {
			const axMd5Desc::vert_t &v = m.verts[i];
			out += "\tvert " + std::to_string(i) + Format(" ( %.9g %.9g ) ", v.st[0], v.st[1]);
			out += std::to_string(v.firstWeight) + " " + std::to_string(v.numWeights) + "\n";
		}
		out += "\n\tnumtris " + std::to_string(m.tris.size() / 3) + "\n";
		// An incomplete triple at the end is skipped, which agrees with the rounded-down count
		// above: 7 indices give two triangles.
		for (size_t i = 0; i + 2 < m.tris.size(); i += 3) {
			out += "\ttri " + std::to_string(i / 3) + " " + std::to_string(m.tris[i]) + " " +
				   std::to_string(m.tris[i + 1]) + " " + std::to_string(m.tris[i + 2]) + "\n";
		}
		out += "\n\tnumweights " + std::to_string(m.weights.size()) + "\n";
		for (size_t i = 0; i < m.weights.size(); i++) {
			const axMd5Desc::weight_t &w = m.weights[i];
			out += "\tweight " + std::to_string(i) + " " + std::to_string(w.joint) + Format(" %.9g ", w.bias);
			out += Format("( %.9g %.9g %.9g )\n", w.pos[0], w.pos[1], w.pos[2]);
		}
		out += "}\n";
	}
	return out;
}

axMd5Desc SampleMd5() {
	axMd5Desc desc;
	// Joint positions are measured from the model's origin, not from the parent: "Head" at 15 is 5
	// above "Body" at 10.
	desc.joints = {
		{"origin", -1, {0, 0, 0}, {0, 0, 0}},
		{"Body", 0, {0, 0, 10}, {0, 0, 0}},
		// Turned 90 degrees about z.
		{"Head", 1, {0, 0, 15}, {0, 0, 0.70710678f}},
	};
	axMd5Desc::mesh_t quad;
	quad.shader = "models/sample/body";
	quad.verts = {{{0, 0}, 0, 1}, {{1, 0}, 1, 1}, {{1, 1}, 2, 2}, {{0, 1}, 4, 1}};
	quad.tris = {0, 2, 1, 0, 3, 2};
	// Vertex 2 blends weights 2 and 3, and both halves name the same point: z = 8 from joint 0,
	// and 10 - 2 = 8 from joint 1.
	quad.weights = {{0, 1, {-4, 0, 0}}, {0, 1, {4, 0, 0}}, {0, 0.5f, {4, 0, 8}}, {1, 0.5f, {4, 0, -2}}, {1, 1, {-4, 0, -2}}};
	axMd5Desc::mesh_t head;
	head.shader = "models/sample/head";
	head.verts = {{{0, 0}, 0, 3}, {{1, 0}, 3, 1}, {{0, 1}, 4, 2}};
	head.tris = {0, 2, 1};
	// The vertices take 3, 1 and 2 weights starting at 0, 3 and 4, and the biases of each vertex
	// add up to 1.
	head.weights = {{2, 0.2f, {1, 0, 0}}, {1, 0.3f, {0, 1, 5}}, {0, 0.5f, {0, 0, 15}}, {2, 1, {0, 2, 1}},
		{2, 0.5f, {3, 0, 0}}, {1, 0.5f, {3, 0, 5}}};
	desc.meshes = {quad, head};
	return desc;
}
