// Writes the imported model formats' fuzz seeds: the cube and the
// two-material mesh in the format, or a small heightmap.
#include <cstdio>
#include <string>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/MeshFileWriters.h"

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: model_fuzz_seeds obj|ase|lwo|ma|flt|dae <corpus directory>\n");
		return 1;
	}
	const std::string kind = argv[1], directory = argv[2];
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
