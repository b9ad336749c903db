// The glTF documents against Python's json module: the parts our reader
// holds are the parts Python counts, and every damaged document our reader
// refuses is still valid JSON, so the refusal is ours.
#include <cstdio>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <unistd.h>

#include "renderer/formats/GltfModel.h"
#include "tests/renderer/formats/FormatsTest.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// "nodes meshes accessors skins animations" of the document, or "invalid".
std::string PythonCounts(const std::string &json) {
	// ctest runs every case of this file at once: each document gets a file of its own
	std::string path = testing::TempDir() + "python_gltf_XXXXXX";
	// The template's six X characters are overwritten in place, so the path must be a writable
	// string. The file is created by the same call that picks the name, which keeps two test
	// processes from taking the same one.
	const int fd = mkstemp(&path[0]);
	if (fd < 0) {
		return "mkstemp failed";
	}
	close(fd);
	// The unnamed stream is destroyed at the end of this statement, which flushes and closes the
	// file before Python opens it.
	std::ofstream(path, std::ios::binary | std::ios::trunc) << json;
	// The script sits inside single quotes for the shell, so its own strings must use double
	// quotes. A part missing from the document counts as 0 through the empty list default.
	const std::string command = "python3 -c 'import json, sys\n"
								"try:\n d = json.load(open(sys.argv[1]))\n"
								"except ValueError:\n print(\"invalid\"); sys.exit(0)\n"
								"print(*(len(d.get(k, [])) for k in (\"nodes\", \"meshes\", \"accessors\", \"skins\", \"animations\")))' " +
								path;
	FILE *pipe = popen(command.c_str(), "r");
	std::string out;
	char buffer[256];
	// fgets keeps the newline, so the result ends in "\n" and callers must compare with it
	// included.
	while (pipe && std::fgets(buffer, sizeof(buffer), pipe)) {
		out += buffer;
	}
	if (pipe) {
		pclose(pipe);
	}
	unlink(path.c_str());
	return out;
}

// Only the first match is replaced. Text without a match comes back unchanged, so callers have to
// check that something was edited.
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
	const size_t at = text.find(from);
	return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class GltfPythonTest : public FormatsTest {};

}

TEST_F(GltfPythonTest, OurReaderHoldsThePartsPythonCounts) {
	const std::map<std::string, std::string> fixtures = SkeletalFixtures(VornFigure());
	files.AddFile("models/vorn/figure.bin", fixtures.at("figure.bin"));
	const std::string glb = fixtures.at("figure.glb");
	// The first chunk's length is stored little-endian after the 12-byte header. The casts stop
	// bytes of 0x80 and above from being sign-extended. Bytes 0x34 0x12 0x00 give 0x1234; the
	// fourth byte is not read, so this works for lengths below 16 MiB. The JSON text then starts
	// at 12 + 8 = 20.
	const uint32_t jsonLength = static_cast<uint8_t>(glb[12]) | static_cast<uint8_t>(glb[13]) << 8 |
								static_cast<uint8_t>(glb[14]) << 16;
	const struct {
		const char *name;
		std::string bytes;
		std::string json;
	} documents[] = {
		{"figure.gltf", fixtures.at("figure.gltf"), fixtures.at("figure.gltf")},
		{"figure_embedded.gltf", fixtures.at("figure_embedded.gltf"), fixtures.at("figure_embedded.gltf")},
		{"figure.glb", glb, glb.substr(20, jsonLength)},
	};
	for (const auto &d : documents) {
		const std::string path = std::string("models/vorn/") + d.name;
		files.AddFile(path, d.bytes);
		axGltfModel gltf;
		ASSERT_TRUE(gltf.Load(path.c_str(), GLTF_READ_ALL)) << d.name;
		// Same layout as Python's print: five counts parted by single spaces, then a newline.
		const std::string ours = std::to_string(gltf.nodes.Num()) + " " + std::to_string(gltf.meshes.Num()) + " " +
								 std::to_string(gltf.accessors.Num()) + " " + std::to_string(gltf.skins.Num()) + " " +
								 std::to_string(gltf.animations.Num()) + "\n";
		EXPECT_EQ(ours, PythonCounts(d.json)) << d.name;
	}
}

TEST_F(GltfPythonTest, EveryRefusedDocumentIsValidJson) {
	const std::string gltf = SkeletalFixtures(VornFigure()).at("figure_embedded.gltf");
	const std::string damaged[] = {
		Replaced(gltf, "\"asset\":{\"version\":\"2.0\",\"generator\":\"vorn3 tests\"},", ""),
		Replaced(gltf, "\"version\":\"2.0\"", "\"version\":\"2\""),
		Replaced(gltf, "\"meshes\":[", "\"meshes\":[],\"unused\":["),
		Replaced(gltf, "\"children\":[2", "\"children\":[99"),
		Replaced(gltf, "\"POSITION\":0", "\"POSITION\":999"),
		Replaced(gltf, "{\"bufferView\":0,", "{\"bufferView\":900,"),
		Replaced(gltf, "\"skin\":0", "\"skin\":4"),
		Replaced(gltf, "\"scene\":0", "\"scene\":3"),
	};
	for (const std::string &doc : damaged) {
		// A replacement that matched nothing would leave a good document here, so it stops the
		// test before the refusal is tried.
		ASSERT_NE(gltf, doc);
		EXPECT_NE("invalid\n", PythonCounts(doc));
		files.AddFile("models/bad.gltf", doc);
		axGltfModel model;
		EXPECT_FALSE(model.Load("models/bad.gltf", GLTF_READ_ALL));
	}
}
