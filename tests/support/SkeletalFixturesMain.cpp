// vorn3_skeletal_fixtures <base folder>: writes the skeletal fixture set of
// the figure "vorn" into models/vorn/ of the folder, each fixture converted
// to MD5 records under models/vorn/<format>/ (figure.md5mesh, walk.md5anim),
// def/vorn_converted.def naming each converted mesh with its walk, the
// figure in md5 version 6 under models/vorn/v6/, and def/md5convert_vorn.def
// whose entity definitions convert the fixtures, for the end-to-end cases.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "lib/core/Lib.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/RecordingSys.h"
#include "tests/support/SkeletalConversions.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// Each converted set: its folder, its model definition and the source
// format the conversion reads.
const struct {
	const char *folder;
	const char *model;
	const char *format;
} converted[] = {
	{"psk", "vorn_psk", "psa"},
	{"iqm", "vorn_iqm", "iqm"},
	{"gltf", "vorn_gltf", "gltf"},
	{"glb", "vorn_glb", "glb"},
	{"smd", "vorn_smd", "smd"},
};

bool WriteFile(const std::string &path, const std::string &bytes) {
	std::error_code error;
	std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
	std::ofstream out(path, std::ios::binary);
	out << bytes;
	if (!out) {
		std::fprintf(stderr, "vorn3_skeletal_fixtures: couldn't write %s\n", path.c_str());
		return false;
	}
	return true;
}

}

int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: vorn3_skeletal_fixtures <base folder>\n");
		return 2;
	}
	axLib::common = &TestCommon();
	axLib::sys = &TestSys();
	axLib::Init();
	const std::string base = argv[1];
	int status = 0;
	{
		axMemoryFileSystem files;
		for (const auto &file : SkeletalFixtures(VornFigure())) {
			files.AddFile("models/vorn/" + file.first, file.second);
		}
		for (const auto &file : SkeletalV6Fixtures(VornFigure())) {
			files.AddFile("models/vorn/v6/" + file.first, file.second);
		}
		files.AddFile("def/md5convert_vorn.def", Md5ConvertVornDef());
		std::string def = "// The vorn figure converted from each skeletal format.\n";
		for (const auto &set : converted) {
			axMd5MeshFile mesh;
			axMd5AnimFile anim;
			const std::string folder = std::string("models/vorn/") + set.folder;
			if (!ConvertSkeletalFiles(set.format, FigureMeshPath("models/vorn", set.format),
					FigureAnimPath("models/vorn", set.format), mesh, &anim) ||
				!mesh.Write((folder + "/figure.md5mesh").c_str()) || !anim.Write((folder + "/walk.md5anim").c_str())) {
				std::fprintf(stderr, "vorn3_skeletal_fixtures: couldn't convert %s\n%s", set.format,
					TestCommon().printed.c_str());
				status = 1;
				break;
			}
			def += std::string("\nmodel ") + set.model + " {\n\tmesh " + folder + "/figure.md5mesh\n\tanim walk " +
				   folder + "/walk.md5anim\n}\n";
		}
		files.AddFile("def/vorn_converted.def", def);
		for (const auto &file : files.files) {
			if (status == 0 && !WriteFile(base + "/" + file.first, file.second.bytes)) {
				status = 1;
			}
		}
	}
	axLib::Shutdown();
	return status;
}
