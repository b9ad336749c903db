// The converters given what a damaged or hostile file holds: values no float
// holds, nothing to keep, text cut short; each fails with its fail line, and
// every message names the file as the game knows it.
#include <algorithm>
#include <cstdint>
#include <string>

#include "lib/core/Exception.h"
#include "tests/renderer/formats/ConvertCommandsTest.h"

namespace {

class ConvertHostileTest : public ConvertCommandsTest {
protected:
	// The text with the first from after the marker replaced.
	static std::string Replaced(std::string text, const std::string &marker, const std::string &from,
		const std::string &to) {
		const size_t at = text.find(from, text.find(marker));
		EXPECT_NE(std::string::npos, at) << marker << " " << from;
		return at == std::string::npos ? text : text.replace(at, from.size(), to);
	}
	// The bytes with the float at the offset set to these bits.
	static std::string WithBits(std::string bytes, size_t offset, uint32_t bits) {
		for (int i = 0; i < 4; i++) {
			bytes[offset + i] = static_cast<char>(bits >> (8 * i));
		}
		return bytes;
	}
	static uint32_t Word(const std::string &bytes, size_t offset) {
		uint32_t value = 0;
		for (int i = 0; i < 4; i++) {
			value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
		}
		return value;
	}
	// Runs the command; the text of the error that abandoned it, if any.
	std::string RunError(const std::string &line) {
		common->Clear();
		try {
			Run(line.c_str());
		} catch (const axException &e) {
			return e.GetError();
		}
		return "";
	}
};

const uint32_t NAN_BITS = 0x7fc00000u;
const uint32_t INFINITY_BITS = 0x7f800000u;

TEST_F(ConvertHostileTest, ValuesNoFloatHoldsFailTheConversion) {
	const std::string smd = Text("models/vorn/figure.smd");
	// The first corner's x, after the first material line.
	const size_t corner = smd.find('\n', smd.find("triangles\n") + 10) + 1;
	std::string smdHuge = smd;
	smdHuge.replace(smd.find(' ', corner) + 1, smd.find(' ', smd.find(' ', corner) + 1) - smd.find(' ', corner) - 1,
		"1e39");
	files.AddFile("models/bad/vertex.smd", smdHuge);
	const std::string iqm = Text("models/vorn/figure.iqm");
	// The first joint's translation x, past its name and parent.
	files.AddFile("models/bad/joint.iqm", WithBits(iqm, Word(iqm, 72) + 8, NAN_BITS));
	const std::string psk = Text("models/vorn/figure.psk");
	// The first bone's orientation x, past the chunk header, name, flags,
	// child count and parent.
	files.AddFile("models/bad/quat.psk", WithBits(psk, psk.find("REFSKELT") + 32 + 76, INFINITY_BITS));
	// The first bone's bind position x.
	std::string v6 = Text("models/vorn/v6/figure_v6.md5mesh");
	const size_t bindpos = v6.find("bindpos ") + 8;
	v6.replace(bindpos, v6.find(' ', bindpos) - bindpos, "1e39");
	files.AddFile("models/bad/bind_v6.md5mesh", v6);
	files.AddFile("models/bad/node.gltf",
		Replaced(Text("models/vorn/figure_embedded.gltf"), "\"translation\":[", "[", "[1e39,0,0],\"x\":["));

	const struct {
		const char *line;
		const char *reason;
		const char *fail;
	} cases[] = {
		{"smdToMd5mesh models/bad/vertex.smd", "models/bad/vertex.smd: mesh 0 has a weight that is no finite number\n",
			"Convert md5mesh fail: models/bad/vertex.smd\n"},
		{"iqmToMd5mesh models/bad/joint.iqm", "", "Convert md5mesh fail: models/bad/joint.iqm\n"},
		{"pskToMd5mesh models/bad/quat.psk", "", "Convert md5mesh fail: models/bad/quat.psk\n"},
		{"md5meshV6ToV10 models/bad/bind_v6.md5mesh", "", "Convert md5mesh fail: models/bad/bind_v6.md5mesh\n"},
		{"gltfToMd5mesh models/bad/node.gltf", "", "Convert md5mesh fail: models/bad/node.gltf\n"},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(RunError(c.line), "") << c.line;
		EXPECT_TRUE(Printed(c.fail)) << c.line << "\n" << common->printed;
		EXPECT_TRUE(Printed(c.reason)) << c.line << "\n" << common->printed;
		EXPECT_FALSE(Printed("successful")) << c.line << "\n" << common->printed;
	}
	for (const char *path : {"models/bad/vertex.md5mesh", "models/bad/joint.md5mesh", "models/bad/quat.md5mesh",
			 "models/bad/bind_v6.md5mesh.md5mesh", "models/bad/node.md5mesh"}) {
		EXPECT_FALSE(Has(path)) << path;
	}
}

TEST_F(ConvertHostileTest, AConversionThatKeepsNoMeshOrNoJointFails) {
	files.AddFile("models/bad/empty.psk", "");
	// The buffer the glTF file names is not there.
	files.AddFile("models/bad/nobuffer.gltf", Text("models/vorn/figure.gltf"));
	const struct {
		const char *line;
		const char *printed;
	} cases[] = {
		{"pskToMd5mesh models/bad/empty.psk", "Convert md5mesh fail: models/bad/empty.psk\n"},
		{"gltfToMd5mesh models/bad/nobuffer.gltf", "fail: models/bad/nobuffer.gltf\n"},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(RunError(c.line), "") << c.line;
		EXPECT_TRUE(Printed(c.printed)) << c.line << "\n" << common->printed;
		EXPECT_FALSE(Printed("successful")) << c.line << "\n" << common->printed;
	}
	EXPECT_FALSE(Has("models/bad/empty.md5mesh"));
	EXPECT_FALSE(Has("models/bad/nobuffer.md5mesh"));
}

// Counts that the text ends before: refused, where the entries were once
// zero-filled and written as a success.
TEST_F(ConvertHostileTest, VersionSixTextCutInsideASectionIsRefused) {
	const std::string mesh = Text("models/vorn/v6/figure_v6.md5mesh");
	const std::string anim = Text("models/vorn/v6/walk_v6.md5anim");
	// Inside the last mesh's weights and the last channel's keys, and inside
	// the first bone.
	const std::string meshCut = mesh.substr(0, mesh.size() - 40);
	const std::string animCut = anim.substr(0, anim.size() - 30);
	files.AddFile("models/cut/mesh_v6.md5mesh", meshCut);
	files.AddFile("models/cut/bones_v6.md5mesh", mesh.substr(0, mesh.find("bindmat") + 10));
	files.AddFile("models/cut/walk_v6.md5anim", animCut);
	EXPECT_EQ(RunError("md5meshV6ToV10 models/cut/mesh_v6.md5mesh"), "");
	EXPECT_TRUE(Printed("models/cut/mesh_v6.md5mesh, line ")) << common->printed;
	EXPECT_TRUE(Printed(": the text ends inside mesh ")) << common->printed;
	EXPECT_TRUE(Printed("Parse md5mesh v6 fail: models/cut/mesh_v6.md5mesh\n")) << common->printed;
	EXPECT_EQ(RunError("md5meshV6ToV10 models/cut/bones_v6.md5mesh"), "");
	EXPECT_TRUE(Printed(": the text ends inside bone 0\n")) << common->printed;
	EXPECT_EQ(RunError("md5animV6ToV10 models/vorn/v6/figure_v6.md5mesh models/cut/walk_v6.md5anim"), "");
	EXPECT_TRUE(Printed(": the text ends inside channel ")) << common->printed;
	EXPECT_TRUE(Printed("Parse md5anim v6 fail: models/cut/walk_v6.md5anim\n")) << common->printed;
	// Nothing was written over the sources, beside which the outputs go.
	EXPECT_EQ(Text("models/cut/mesh_v6.md5mesh"), meshCut);
	EXPECT_EQ(Text("models/cut/walk_v6.md5anim"), animCut);
}

// The files lie on the machine's disk: what the readers say names the game
// path and the line, never where the game is installed.
TEST_F(ConvertHostileTest, ErrorsNameTheGamePathAndLine) {
	files.readRoot = "/home/player/vorn3/base";
	files.AddFile("models/bad/syntax.gltf", "{\"asset\":{\"version\":\"2.0\"},\n\"scenes\": [ { \"nodes\": [0] } ,\n");
	const std::string smd = Text("models/vorn/figure.smd");
	const size_t corner = smd.find('\n', smd.find("triangles\n") + 10) + 1;
	std::string weights = smd;
	// The corner's weight count, after its nine numbers.
	size_t at = corner;
	for (int i = 0; i < 9; i++) {
		at = weights.find(' ', at) + 1;
	}
	weights.replace(at, weights.find(' ', at) - at, "1000000000");
	files.AddFile("models/bad/weights.smd", weights);
	const std::string gltfError = RunError("gltfToMd5mesh models/bad/syntax.gltf");
	EXPECT_EQ(gltfError.rfind("file models/bad/syntax.gltf, line ", 0), 0u) << gltfError;
	const std::string smdError = RunError("smdToMd5mesh models/bad/weights.smd");
	const int line = 1 + static_cast<int>(std::count(smd.begin(), smd.begin() + static_cast<long>(corner), '\n'));
	EXPECT_EQ(smdError, "file models/bad/weights.smd, line " + std::to_string(line) +
							": Invalid bone weight count 1000000000")
		<< smdError;
	EXPECT_EQ(common->printed.find("/home/player"), std::string::npos) << common->printed;
}

}
