// Damaged files of every imported format are refused with their message and
// leave the default box in the model list; cut and scrambled fixtures never
// crash a reader.
#include <string>

#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "tests/renderer/models/import/ImportTest.h"
#include "tests/support/MeshFileWriters.h"

namespace {

// Gives damaged model files to the loader in two ways. A table pairs broken files with the message
// each must produce, and checks that the default model is returned and listed as defaulted. The
// second test cuts and scrambles well-formed files at many places and asks only that a model
// pointer comes back, since such a file may still be readable.
class HostileFilesTest : public ImportTest {};

TEST_F(HostileFilesTest, EachDamagedFileIsRefusedWithItsMessage) {
	const std::string cube = WriteLWO2(CubeMesh());
	// After the FACE tag comes a two-byte corner count and then two-byte indexes, so offset 6 is
	// the high byte of the first index. With 0x7F there the index is at least 32512.
	std::string badIndex = cube;
	// The first polygon's first corner, past the 24 points.
	badIndex[badIndex.find("FACE") + 6] = 0x7F;
	std::string longChunk = cube;
	// This is the high byte of the chunk's four-byte size, which then claims more than two billion
	// bytes.
	longChunk[longChunk.find("PNTS") + 4] = 0x7F;
	const struct {
		const char *name;
		std::string bytes;
		const char *message;
	} cases[] = {
		{"models/bad.obj", "v 0 0 0\nf 1 1 7\n", "axRenderModelStatic::ParseOBJ: face index 7 out of range in line 1"},
		{"models/word.obj", "v 0 0 0\nwhat\n", "axRenderModelStatic::ParseOBJ: Unknown or unexpected token what in line 1"},
		{"models/face.obj", "v 0 0 0\nf 1\n", "Failed to parse face line in line 1"},
		{"models/bad.ase", "*GEOMOBJECT {\n*MESH {\n*MESH_NUMFACES -5\n}\n}\n", "bad count -5 for *MESH_NUMFACES"},
		{"models/brace.ase", "*GEOMOBJECT }\n", "Unexpected '}'"},
		{"models/index.lwo", badIndex, "LWO_ReadObject: 'models/index.lwo' refused in chunk 'POLS' at byte "},
		{"models/long.lwo", longChunk, "LWO_ReadObject: 'models/long.lwo' refused in chunk 'PNTS' at byte "},
		{"models/head.lwo", std::string("FORM\0\0\0\4LWOX", 12), "LWO_ReadObject: 'models/head.lwo' refused in chunk '' at byte 12"},
		{"models/bad.ma", "createNode mesh -n \"m\";\nsetAttr -s 1 \".vt[3]\" 1 2 3;\n",
			"Maya Loader 'models/bad.ma': Index 3 out of range."},
		{"models/flat.flt", WriteFLT({0, 0, 0, 0}), "ImportFLTHeightmap: models/flat.flt has no height above 1.0"},
	};
	for (const auto &c : cases) {
		// Output left from an earlier case could otherwise satisfy the message check of this one.
		common->Clear();
		axRenderModel *model = Load(c.name, c.bytes);
		ASSERT_NE(nullptr, model) << c.name;
		EXPECT_TRUE(model->IsDefaultModel()) << c.name;
		// A reader may throw or only print. A thrown error must begin with the message, while
		// printed text may hold it anywhere.
		EXPECT_TRUE(loadError.find(c.message) == 0 || Reported(c.message)) << c.name << ": " << loadError;
		EXPECT_NE(std::string::npos, Printed("listModels").find(std::string(c.name) + " (DEFAULTED)")) << c.name;
	}
}

TEST_F(HostileFilesTest, CutAndScrambledFixturesNeverCrashAReader) {
	const meshDescription_t mesh = TwoMaterialMesh();
	const struct {
		const char *extension;
		std::string bytes;
	} fixtures[] = {
		{"obj", WriteOBJ(mesh)},
		{"ase", WriteASE(mesh)},
		{"lwo", WriteLWO2(mesh)},
		{"lwo", WriteLWOB(mesh)},
		{"ma", WriteMayaASCII(mesh)},
		{"flt", WriteFLT({2, 3, 4, 5, 6, 7, 8, 9, 10})},
	};
	int variant = 0;
	for (const auto &fixture : fixtures) {
		const size_t size = fixture.bytes.size();
		// The step grows with the file, which bounds the work to 97 cuts: 970 bytes give a step of
		// 11, and 36 bytes are cut at each length. The first cut is an empty file.
		for (size_t cut = 0; cut < size; cut += 1 + size / 97) {
			// The running number gives each variant its own name, so the lookup cannot return a
			// model loaded for an earlier one.
			const std::string name = "models/cut" + std::to_string(variant++) + "." + fixture.extension;
			ASSERT_NE(nullptr, Load(name, fixture.bytes.substr(0, cut))) << name;
		}
		for (size_t at = 0; at < size; at += 1 + size / 61) {
			std::string scrambled = fixture.bytes;
			// XOR with a nonzero value is certain to change the byte.
			scrambled[at] = static_cast<char>(scrambled[at] ^ 0xA5);
			const std::string name = "models/scrambled" + std::to_string(variant++) + "." + fixture.extension;
			ASSERT_NE(nullptr, Load(name, scrambled)) << name;
		}
	}
}

}  // namespace
