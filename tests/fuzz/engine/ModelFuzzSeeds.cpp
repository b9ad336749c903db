// Writes the imported model formats' fuzz seeds: the cube and the
// two-material mesh in the format, or a small heightmap; for the skeletal
// formats the figure "vorn" and a small tube of two joints.
#include <cstdio>
#include <map>
#include <string>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/MeshFileWriters.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// The skeletal formats' files of a figure by extension; empty for another.
std::string SkeletalSeed(const std::string &kind, const axSkeletalFigure &figure) {
	if (kind == "md5anim") {
		return WriteMd5Anim(figure.ToMd5Anim());
	}
	if (kind == "md5meshv6") {
		return WriteMd5MeshV6(figure);
	}
	if (kind == "md5animv6") {
		return WriteMd5AnimV6(figure);
	}
	const std::map<std::string, std::string> fixtures = SkeletalFixtures(figure);
	const std::map<std::string, const char *> names = {{"psk", "figure.psk"}, {"psa", "walk.psa"},
		{"iqm", "figure.iqm"}, {"smd", "figure.smd"}, {"gltf", "figure_embedded.gltf"}, {"glb", "figure.glb"},
		{"md5meshs", "figure.md5meshs"}};
	const auto found = names.find(kind);
	return found == names.end() ? std::string() : fixtures.at(found->second);
}

}  // namespace

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: model_fuzz_seeds obj|ase|lwo|ma|flt|dae|psk|psa|iqm|smd|gltf|glb|md5meshs|md5anim|md5meshv6|md5animv6 <corpus directory>\n");
		return 1;
	}
	const std::string kind = argv[1], directory = argv[2];
	const axSkeletalFigure figures[] = {VornFigure(), GeneratedFigure(100, 2, 3)};
	if (!SkeletalSeed(kind, figures[0]).empty()) {
		for (int i = 0; i < 2; i++) {
			WriteFuzzSeed(directory, ("seed" + std::to_string(i) + "." + kind).c_str(), SkeletalSeed(kind, figures[i]));
		}
		return 0;
	}
	const meshDescription_t meshes[] = {CubeMesh(), TwoMaterialMesh()};
	for (int i = 0; i < 2; i++) {
		const std::string name = "seed" + std::to_string(i) + "." + kind;
		if (kind == "obj") {
			WriteFuzzSeed(directory, name.c_str(), WriteOBJ(meshes[i]));
		} else if (kind == "ase") {
			WriteFuzzSeed(directory, name.c_str(), WriteASE(meshes[i]));
		} else if (kind == "lwo") {
			WriteFuzzSeed(directory, name.c_str(), i ? WriteLWOB(meshes[i]) : WriteLWO2(meshes[i]));
		} else if (kind == "ma") {
			WriteFuzzSeed(directory, name.c_str(), WriteMayaASCII(meshes[i]));
		} else if (kind == "dae") {
			WriteFuzzSeed(directory, name.c_str(), WriteCollada(meshes[i]));
		} else if (kind == "flt") {
			WriteFuzzSeed(directory, name.c_str(), WriteFLT({0, 2, 3, 1, 5, 6, 0, 8, 9}));
		} else {
			return 1;
		}
	}
	return 0;
}
