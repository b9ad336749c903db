// Damaged skeletal files are refused with their message and leave the default
// box in the model list; syntax errors of the text formats abandon the load
// with the lexer's message instead.
#include <string>

#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "tests/renderer/models/import/ImportTest.h"
#include "tests/support/SkeletalWriters.h"

namespace {

class SkeletalHostileTest : public ImportTest {};

// Changes the first occurrence alone. Text that is not found fails the test but returns the input
// unchanged, so a fixture that has drifted shows up here and not just as a missing message.
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
	const size_t at = text.find(from);
	EXPECT_NE(std::string::npos, at) << from;
	return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Writes the low byte first whatever the host's byte order. The four bytes from offset on must
// already exist, since the string is not grown.
void SetWord(std::string &bytes, size_t offset, uint32_t value) {
	for (int i = 0; i < 4; i++) {
		bytes[offset + i] = static_cast<char>(value >> (8 * i));
	}
}

}

TEST_F(SkeletalHostileTest, EachDamagedFileIsRefusedWithItsMessage) {
	const axSkeletalFigure figure = VornFigure();
	const std::map<std::string, std::string> good = SkeletalFixtures(figure);
	const std::string psk = good.at("figure.psk");
	const std::string iqm = good.at("figure.iqm");
	const std::string gltf = good.at("figure_embedded.gltf");
	const std::string md5 = good.at("figure.md5meshs");

	std::string pskHuge = psk;
	// A chunk header is 32 bytes long with its record count at byte 28, so offset 28 changes the
	// count and offset 32, used for the next case, is the first word of the first record.
	SetWord(pskHuge, psk.find("PNTS0000") + 28, 2000000000);
	std::string pskWedge = psk;
	SetWord(pskWedge, psk.find("VTXW0000") + 32, 9999);
	std::string iqmMagic = iqm;
	iqmMagic[0] = 'X';
	std::string iqmVersion = iqm;
	SetWord(iqmVersion, 16, 3);
	std::string iqmSize = iqm;
	// The header's size is set one below the real size, so the mismatch is as small as it can be.
	SetWord(iqmSize, 20, static_cast<uint32_t>(iqm.size() - 1));
	std::string iqmJoints = iqm;
	SetWord(iqmJoints, 68, 100000);
	std::string iqmWrap = iqm;
	// At 12 bytes a position, 0x15555556 vertexes take 0x100000008 bytes, which would wrap to 8 in
	// 32 bits and seem to fit the file.
	SetWord(iqmWrap, 48, 0x15555556u);
	std::string iqmTriangle = iqm;
	// The bytes go through uint8_t because a plain char may be negative and would spread its sign
	// over the higher bytes. The top byte is widened to uint32_t so that the shift by 24 cannot
	// reach the sign bit of an int.
	const uint32_t ofsTriangles = static_cast<uint8_t>(iqm[60]) | static_cast<uint8_t>(iqm[61]) << 8 |
								  static_cast<uint8_t>(iqm[62]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(iqm[63])) << 24;
	// The glTF counts below give the figure's meshes 96 and 432 vertexes, together 528, so this is
	// the first index past the last vertex.
	SetWord(iqmTriangle, ofsTriangles, 528);
	const std::string glb = good.at("figure.glb");
	std::string glbLong = glb;
	SetWord(glbLong, 12, 0x7ffffff0u);
	// The JSON chunk's data starts at byte 20, after the 12-byte file header and the 8-byte chunk
	// header. Only the two low bytes of its length are read, which holds while the chunk is
	// shorter than 65536 bytes.
	const size_t jsonEnd = 20 + (static_cast<uint8_t>(glb[12]) | static_cast<uint8_t>(glb[13]) << 8);
	std::string glbNoBin = glb.substr(0, jsonEnd);
	// The total length is corrected to the shortened file, so that the absent binary chunk is what
	// gets reported and not a wrong size.
	SetWord(glbNoBin, 8, static_cast<uint32_t>(glbNoBin.size()));

	// Values no float holds: the first position of the vertex arrays (type 0),
	// and the first corner's x after the first material line.
	const auto word = [&](size_t at) {
		return static_cast<uint32_t>(static_cast<uint8_t>(iqm[at]) | static_cast<uint8_t>(iqm[at + 1]) << 8 |
			static_cast<uint8_t>(iqm[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(iqm[at + 3])) << 24);
	};
	std::string iqmNan = iqm;
	// The header has the number of vertex arrays at 44 and their offset at 52. An array record is
	// 20 bytes, with its type first and the offset of its data at 16. The word written there is a
	// quiet NaN.
	for (uint32_t i = 0; i < word(44); i++) {
		const size_t array = word(52) + 20 * i;
		if (word(array) == 0) {
			SetWord(iqmNan, word(array + 16), 0x7fc00000u);
		}
	}
	std::string smdHuge = good.at("figure.smd");
	// Skips the ten characters of "triangles" and its newline, then the material line. The corner
	// line opens with its node, so x follows the first space.
	const size_t corner = smdHuge.find('\n', smdHuge.find("triangles\n") + 10) + 1;
	const size_t x = smdHuge.find(' ', corner) + 1;
	// The largest float is about 3.4e38, so 1e39 cannot be stored as a finite one.
	smdHuge.replace(x, smdHuge.find(' ', x) - x, "1e39");

	// The glTF edits keep the JSON valid so that the reader gets past parsing. The mesh list is
	// emptied by renaming the old array to "unused", and the old byteLength moves to a key "x".
	// Four base64 characters without padding hold the 3 bytes that face a declared 2000000000. The
	// cycle case removes a mesh reference and points a child list back at node 0, so the search
	// for a mesh node has to end by itself.
	const struct {
		const char *name;
		std::string bytes;
		std::string message;
	} cases[] = {
		{"models/h/nan.iqm", iqmNan, "Couldn't load model: 'models/h/nan.iqm': a vertex is no finite number\n"},
		{"models/h/huge.smd", smdHuge, "Couldn't load model: 'models/h/huge.smd': a vertex is no finite number\n"},
		{"models/h/cut.psk", psk + std::string(10, '\0'), "Unexpected end of file(10/32 bytes)."},
		{"models/h/huge.psk", pskHuge, "Chunk 'PNTS0000' runs past the end of the file"},
		{"models/h/faces.psk", psk.substr(psk.find("FACE0000")), "Wedges not read when reading face"},
		{"models/h/wedge.psk", pskWedge, "models/h/wedge.psk: wedge point index 9999 out of range"},
		{"models/h/ten.iqm", "0123456789", "Unexpected end of file(10 < 16 bytes)."},
		{"models/h/magic.iqm", iqmMagic, "Unexpected magic 'XNTERQUAKEMODEL'"},
		{"models/h/version.iqm", iqmVersion, "unsupported IQM version '3'"},
		{"models/h/size.iqm", iqmSize, "IQM file size(" + std::to_string(iqm.size()) + ") != header's file size(" +
											std::to_string(iqm.size() - 1) + ")"},
		{"models/h/joints.iqm", iqmJoints, "models/h/joints.iqm has invalid size or offset joints/poses information"},
		{"models/h/wrap.iqm", iqmWrap, "Missing vertex array data"},
		{"models/h/triangle.iqm", iqmTriangle, "models/h/triangle.iqm: triangle vertex index 528 out of range"},
		{"models/h/asset.gltf", Replaced(gltf, "\"asset\":{\"version\":\"2.0\",\"generator\":\"vorn3 tests\"},", ""),
			"Read GLTF assets error in 'models/h/asset.gltf'"},
		{"models/h/meshes.gltf", Replaced(gltf, "\"meshes\":[", "\"meshes\":[],\"unused\":["),
			"Read GLTF meshes error in 'models/h/meshes.gltf'"},
		{"models/h/child.gltf", Replaced(gltf, "\"children\":[2", "\"children\":[99"),
			"models/h/child.gltf: node child index 99 out of range"},
		{"models/h/accessor.gltf", Replaced(gltf, "\"POSITION\":0", "\"POSITION\":999"),
			"models/h/accessor.gltf: accessor index 999 out of range"},
		{"models/h/view.gltf", Replaced(gltf, "{\"bufferView\":0,", "{\"bufferView\":900,"),
			"models/h/view.gltf: buffer view index 900 out of range"},
		{"models/h/past.gltf", Replaced(Replaced(gltf, "\"count\":96,\"type\":\"VEC3\"", "\"count\":97,\"type\":\"VEC3\""), "\"count\":432,\"type\":\"VEC3\"", "\"count\":433,\"type\":\"VEC3\""),
			"Accessor 0 reads outside its buffer"},
		{"models/h/negative.gltf", Replaced(Replaced(gltf, "\"count\":96,\"type\":\"VEC3\"", "\"count\":-1,\"type\":\"VEC3\""), "\"count\":432,\"type\":\"VEC3\"", "\"count\":-1,\"type\":\"VEC3\""),
			"Accessor 0 reads outside its buffer"},
		{"models/h/length.gltf",
			Replaced(Replaced(gltf, "\"buffers\":[{\"byteLength\":", "\"buffers\":[{\"byteLength\":2000000000,\"x\":"),
				DataUri(good.at("figure.bin")), "data:application/octet-stream;base64,AAEC"),
			"GLTF buffer 0 holds 3 of its 2000000000 bytes"},
		{"models/h/cycle.gltf", Replaced(Replaced(gltf, "\"mesh\":0,", ""), "\"children\":[2", "\"children\":[0"),
			"Can't find mesh node in scene 0"},
		{"models/h/eleven.glb", glb.substr(0, 11), "Unexpected end of file(11/12 bytes)."},
		{"models/h/chunk.glb", glbLong, "Read GLB json chunk data error in 'models/h/chunk.glb'"},
		{"models/h/nobin.glb", glbNoBin, "Read GLB bin chunk error in 'models/h/nobin.glb'"},
		{"models/h/joints.md5meshs", Replaced(md5, "numJoints 22", "numJoints 2000000000"),
			"models/h/joints.md5meshs: count 2000000000 too large"},
		{"models/h/parent.md5meshs", Replaced(md5, "\"hips\"\t0", "\"hips\"\t1"), "Invalid parent for joint 'hips'"},
		{"models/h/tri.md5meshs", Replaced(md5, "\ttri 0 0 ", "\ttri 0 9999 "), "Triangle vertex out of range(432): 9999"},
		{"models/h/weight.md5meshs", Replaced(md5, "\tweight 0 0 ", "\tweight 0 99 "), "Joint Index out of range(22): 99"},
	};
	for (const auto &c : cases) {
		common->Clear();
		axRenderModel *model = Load(c.name, c.bytes);
		// A refused file still yields a model, the default box. The check stops the test before
		// the pointer is used.
		ASSERT_NE(nullptr, model) << c.name;
		EXPECT_TRUE(model->IsDefaultModel()) << c.name;
		// An empty loadError tells these refusals from the syntax errors of the next test, which
		// abandon the load.
		EXPECT_EQ("", loadError) << c.name;
		EXPECT_TRUE(Reported(c.message)) << c.name << ": " << c.message;
		EXPECT_NE(std::string::npos, Printed("listModels").find(std::string(c.name) + " (DEFAULTED)")) << c.name;
	}
}

TEST_F(SkeletalHostileTest, SyntaxErrorsAbandonTheLoadWithTheLexersMessage) {
	const std::map<std::string, std::string> good = SkeletalFixtures(VornFigure());
	const std::string smd = good.at("figure.smd");
	const std::string gltf = good.at("figure_embedded.gltf");
	// The cuts stop inside a section: before the first "end", right after the line "time 0", and
	// before the last four bytes, "end" and its newline. The 300 brackets exceed the limit of 256
	// levels.
	const struct {
		const char *name;
		std::string bytes;
		const char *message;
	} cases[] = {
		{"models/h/version.smd", Replaced(smd, "version 1", "version 2"), "Unsupported smd version: 2"},
		{"models/h/nodes.smd", smd.substr(0, smd.find("end")), "Read EOF when parsing nodes"},
		{"models/h/skeleton.smd", smd.substr(0, smd.find("time 0") + 7), "couldn't read expected integer"},
		{"models/h/triangles.smd", smd.substr(0, smd.size() - 4), "Read EOF when parsing triangles"},
		{"models/h/weights.smd", Replaced(smd, " 1 0 1.000000\n", " 1000000000 0 1.000000\n"),
			"Invalid bone weight count 1000000000"},
		{"models/h/two.gltf", "2", "Parse JSON: root must be object or array, but found '2'"},
		{"models/h/nested.gltf", std::string(300, '[') + std::string(300, ']'), "Parse JSON: nesting deeper than 256 levels"},
	};
	for (const auto &c : cases) {
		common->Clear();
		axRenderModel *model = Load(c.name, c.bytes);
		ASSERT_NE(nullptr, model) << c.name;
		// Position 0 means that the message starts with "file ", the place given by the lexer, and
		// not merely that it contains it.
		EXPECT_EQ(0u, loadError.find("file ")) << c.name << ": " << loadError;
		EXPECT_NE(std::string::npos, loadError.find(c.message)) << c.name << ": " << loadError;
		EXPECT_TRUE(model->IsDefaultModel()) << c.name;
		EXPECT_NE(std::string::npos, Printed("listModels").find(std::string(c.name) + " (DEFAULTED)")) << c.name;
	}
}

// The depth lies in the links between nodes and not in the JSON text, so the nesting limit of the
// parser does not apply. Following the links must not use up the stack.
TEST_F(SkeletalHostileTest, AChainOfAHundredThousandNodesStillLoads) {
	std::string gltf = SkeletalFixtures(VornFigure()).at("figure_embedded.gltf");
	// Nodes 23 and up lead one to the next and the last to the mesh node.
	std::string chain;
	for (int i = 0; i < 100000; i++) {
		// Entry i becomes node 23 + i and names node 24 + i as its child. The last one, i = 99999,
		// is node 100022 and leads to node 0.
		chain += ",{\"children\":[" + std::to_string(i == 99999 ? 0 : 23 + i + 1) + "]}";
	}
	gltf = Replaced(gltf, "\"nodes\":[0,1]", "\"nodes\":[23]");
	// The new nodes go in just before the bracket that closes the node list, which works because
	// "meshes" directly follows it. The numbering from 23 relies on the file having nodes 0 to 22.
	gltf = Replaced(gltf, "],\"meshes\":[", chain + "],\"meshes\":[");
	axRenderModel *model = Load("models/h/chain.gltf", gltf);
	EXPECT_EQ("", loadError);
	EXPECT_FALSE(model->IsDefaultModel());
	EXPECT_EQ(264, NumTris(model));
}
