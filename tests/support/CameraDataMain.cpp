// Writes the shipped camera file ("cameras/orbit.md5camera").
// Usage: camera_data <out folder>.

#include <cstdio>
#include <string>

#include "tests/support/GameTree.h"
#include "tests/support/Md5CameraWriter.h"

// Writes the orbit camera, as md5camera text, below the folder given as the only argument; a wrong
// argument count or a failed write exits with 1.
int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: camera_data <out folder>\n");
		return 1;
	}
	const std::string path = std::string(argv[1]) + "/cameras/orbit.md5camera";
	if (!WriteTreeFile(path, WriteMd5Camera(OrbitCamera()))) {
		std::fprintf(stderr, "camera_data: cannot write %s\n", path.c_str());
		return 1;
	}
	return 0;
}
