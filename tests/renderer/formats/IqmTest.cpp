// The IQM reader: the figure at every level, headers, ranges, indexes, arrays and texts.
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "renderer/formats/IqmModel.h"
#include "tests/renderer/formats/FormatsTest.h"
#include "tests/support/RecordingSys.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// A small IQM file laid out from its parts: vertex arrays, then the sections.
struct iqmBuilder_t {
	// One vertex array: its descriptor fields and its raw data. Nothing ties the length of bytes
	// to format and size, so a test can describe an array that its data does not fill.
	struct array_t {
		uint32_t type, format, size;
		std::string bytes;
	};
	uint32_t version = 2;
	std::string magic = "INTERQUAKEMODEL";
	// The table opens with a lone NUL, so offset 0 is the empty string and names appended later
	// get nonzero offsets: in Triangle() "mesh" lands at 1 and "skin" at 6.
	std::string text = std::string(1, '\0');
	uint32_t numVertexes = 0;
	std::vector<array_t> arrays;
	std::vector<uint32_t> triangles;
	// Six words a mesh, kept flat: name, material, first vertex, vertex count, first triangle,
	// triangle count. Build divides the length by six for the header's mesh count.
	std::vector<uint32_t> meshes;
	// Raw section bytes, copied into the file as they are. Their counts are the separate fields
	// below and are not derived from these strings, so a test must set both, or deliberately let
	// them disagree.
	std::string joints, poses, anims, frames, bounds;
	uint32_t numJoints = 0, numPoses = 0, numAnims = 0, numFrames = 0, numChannels = 0;

	static std::string Floats(std::initializer_list<float> values) {
		axLittleBytes out;
		for (float v : values) {
			out.F32(v);
		}
		return out.bytes;
	}
	void Array(uint32_t type, uint32_t format, uint32_t size, const std::string &bytes) {
		arrays.push_back({type, format, size, bytes});
	}
	// Three vertexes with positions and texture coordinates, one triangle in
	// one mesh named "mesh" of material "skin".
	static iqmBuilder_t Triangle() {
		iqmBuilder_t b;
		b.numVertexes = 3;
		b.Array(IQM_POSITION, IQM_FORMAT_FLOAT, 3, Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}));
		b.Array(IQM_TEXCOORD, IQM_FORMAT_FLOAT, 2, Floats({0, 0, 1, 0, 0, 1}));
		b.triangles = {0, 1, 2};
		const uint32_t name = static_cast<uint32_t>(b.text.size());
		b.text += std::string("mesh") + '\0';
		const uint32_t material = static_cast<uint32_t>(b.text.size());
		b.text += std::string("skin") + '\0';
		b.meshes = {name, material, 0, 3, 0, 1};
		return b;
	}
	// Places the sections one after another while noting their offsets, and writes the header
	// last, once the offsets are known. The body starts at 124 because the header is 16 bytes of
	// magic and 27 words of 4 bytes.
	std::string Build() const {
		uint32_t at = 124;
		std::string body;
		const auto place = [&](const std::string &bytes) {
			// An empty section gets offset 0, which the format uses for "not there", and takes up
			// no room in the body.
			const uint32_t offset = bytes.empty() ? 0 : at;
			body += bytes;
			at += static_cast<uint32_t>(bytes.size());
			return offset;
		};
		const uint32_t ofsText = place(text);
		axLittleBytes mesh, tris, descriptors;
		for (uint32_t v : meshes) {
			mesh.U32(v);
		}
		for (uint32_t v : triangles) {
			tris.U32(v);
		}
		const uint32_t ofsMeshes = place(mesh.bytes);
		const uint32_t ofsTriangles = place(tris.bytes);
		std::vector<uint32_t> arrayOffsets;
		for (const array_t &a : arrays) {
			arrayOffsets.push_back(place(a.bytes));
		}
		// The descriptors hold the offsets of the array data, so they can be written only after
		// the arrays have been placed. The second of the five words is the flags, left at zero.
		for (size_t i = 0; i < arrays.size(); i++) {
			for (uint32_t v : {arrays[i].type, 0u, arrays[i].format, arrays[i].size, arrayOffsets[i]}) {
				descriptors.U32(v);
			}
		}
		const uint32_t ofsArrays = place(descriptors.bytes);
		const uint32_t ofsJoints = place(joints);
		const uint32_t ofsPoses = place(poses);
		const uint32_t ofsAnims = place(anims);
		const uint32_t ofsFrames = place(frames);
		const uint32_t ofsBounds = place(bounds);
		axLittleBytes header;
		header.Name(magic, 16);
		// By now at has moved past the last section, so it equals the size of the whole file,
		// which the reader compares with the real size. The words follow the header's field order;
		// inserting or dropping one shifts all later fields.
		for (uint32_t v : {version, at, 0u, static_cast<uint32_t>(text.size()), ofsText,
				 static_cast<uint32_t>(meshes.size() / 6), ofsMeshes, static_cast<uint32_t>(arrays.size()), numVertexes,
				 ofsArrays, static_cast<uint32_t>(triangles.size() / 3), ofsTriangles, 0u, numJoints, ofsJoints,
				 numPoses, ofsPoses, numAnims, ofsAnims, numFrames, numChannels, ofsFrames, ofsBounds, 0u, 0u, 0u,
				 0u}) {
			header.U32(v);
		}
		return header.bytes + body;
	}
};

// Header words by byte offset.
void SetWord(std::string &bytes, size_t offset, uint32_t value) {
	for (int i = 0; i < 4; i++) {
		// Lowest byte first, whatever the byte order of the machine running the test.
		bytes[offset + i] = static_cast<char>(value >> (8 * i));
	}
}

uint32_t Word(const std::string &bytes, size_t offset) {
	uint32_t v = 0;
	for (int i = 0; i < 4; i++) {
		// The step through uint8_t stops a byte of 0x80 or more from being sign-extended and
		// setting the higher bits of the word.
		v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
	}
	return v;
}

// Counted from the start of the file: 16 bytes of magic, then 4 bytes a word. num_vertexes is word
// 8 counting from zero, so it sits at 16 + 8 * 4 = 48.
const size_t FILESIZE = 20, NUM_VERTEXES = 48, OFS_TRIANGLES = 60, NUM_JOINTS = 68, OFS_JOINTS = 72,
			 OFS_TEXT = 32, NUM_TEXT = 28;

class IqmTest : public FormatsTest {
protected:
	// Stores the bytes under one fixed path and loads them into the fixture's one model. Tests
	// call this repeatedly, so a load must also replace or drop what the load before it left
	// there.
	bool Load(const std::string &bytes, int level) {
		files.AddFile("models/test.iqm", bytes);
		return iqm.Load("models/test.iqm", level);
	}
	axIqmModel iqm;
};

}

TEST_F(IqmTest, TheFigureLoadsAtEveryLevel) {
	const axSkeletalFigure figure = VornFigure();
	const std::string v2 = WriteIqm(figure, 2);
	ASSERT_TRUE(Load(v2, IQM_READ_STATIC));
	EXPECT_EQ(528, iqm.positions.Num());
	EXPECT_EQ(528, iqm.texCoords.Num());
	EXPECT_EQ(528, iqm.normals.Num());
	EXPECT_EQ(264, iqm.triangles.Num());
	ASSERT_EQ(2, iqm.meshes.Num());
	EXPECT_STREQ("models/monsters/vorn/vorn", iqm.GetText(iqm.meshes[0].material));
	// The figure has joints and blend data, yet the static level leaves them out.
	EXPECT_EQ(0, iqm.joints.Num());
	EXPECT_EQ(0, iqm.blendIndexes.Num());
	// Load closes the file it opened and drops the pointer; the count of open files confirms that
	// no handle leaks.
	EXPECT_EQ(nullptr, iqm.file);
	EXPECT_EQ(0, files.openFiles);
	for (int bit : {IQM_POSITION, IQM_TEXCOORD, IQM_NORMAL, IQM_MESH, IQM_TRIANGLE, IQM_TEXT}) {
		EXPECT_TRUE(iqm.HasSection(bit)) << bit;
	}

	axIqmModel skinned;
	files.AddFile("models/v1.iqm", WriteIqm(figure, 1));
	ASSERT_TRUE(skinned.Load("models/v1.iqm", IQM_READ_SKINNED));
	ASSERT_EQ(22, skinned.joints.Num());
	// Version 1 rebuilds w.
	const axQuat r = figure.LocalBind()[5].q.Inverse();
	// The file holds the inverse of the figure's joint rotation. Version 1 stores only x, y and z,
	// so element 3 has to be computed from the unit length, hence the tolerance.
	EXPECT_NEAR(r.w, skinned.joints[5].rotate[3], 1e-6f);
	EXPECT_STREQ("head", skinned.GetText(skinned.joints[5].name));

	// Level 0 must give the same result as asking for everything.
	for (int level : {0, IQM_READ_ALL}) {
		axIqmModel all;
		files.AddFile("models/v2.iqm", v2);
		ASSERT_TRUE(all.Load("models/v2.iqm", level));
		EXPECT_EQ(22, all.poses.Num());
		EXPECT_EQ(25, all.bounds.Num());
		// 25 frames of 220 channels, which is ten channels for each of the 22 poses.
		EXPECT_EQ(25 * 220, all.frames.Num());
		EXPECT_EQ(1, all.NumAnims());
		EXPECT_STREQ("walk", all.GetAnimName(0));
		// One animation means index 0 is the only valid one; one past the end and a negative index
		// both give null instead of reading outside the list.
		EXPECT_EQ(nullptr, all.GetAnimName(1));
		EXPECT_EQ(nullptr, all.GetAnimName(-1));
		EXPECT_TRUE(all.HasSection(IQM_FRAME));
	}
	axIqmModel anims;
	files.AddFile("models/v2.iqm", v2);
	// This level stands apart from the others: it brings in the animation list alone, without the
	// geometry or the poses.
	ASSERT_TRUE(anims.Load("models/v2.iqm", IQM_READ_ANIMS));
	EXPECT_EQ(1, anims.anims.Num());
	EXPECT_EQ(0, anims.positions.Num());
	EXPECT_EQ(0, anims.meshes.Num());
	EXPECT_EQ(0, anims.poses.Num());
}

TEST_F(IqmTest, HeaderRefusals) {
	std::string lower = iqmBuilder_t::Triangle().Build();
	// The magic is matched without regard to case, and its sixteenth byte, normally the closing
	// NUL, may be something else.
	lower.replace(0, 16, std::string("interquakemodelX", 16));
	EXPECT_TRUE(Load(lower, IQM_READ_STATIC));

	std::string v3 = iqmBuilder_t::Triangle().Build();
	SetWord(v3, 16, 3);
	std::string shortSize = iqmBuilder_t::Triangle().Build();
	// The header claims one byte less than there is. The sizes must be equal; a file with bytes
	// left over is refused as well.
	SetWord(shortSize, FILESIZE, Word(shortSize, FILESIZE) - 1);
	std::string badMagic = iqmBuilder_t::Triangle().Build();
	badMagic[3] = 'X';
	const struct {
		std::string bytes;
		std::string message;
	} cases[] = {
		{"0123456789", "Unexpected end of file(10 < 16 bytes)."},
		{badMagic, "Unexpected magic 'INTXRQUAKEMODEL'"},
		{v3, "unsupported IQM version '3'"},
		{shortSize, "IQM file size(" + std::to_string(shortSize.size()) + ") != header's file size(" +
						std::to_string(shortSize.size() - 1) + ")"},
	};
	for (const auto &c : cases) {
		common->Clear();
		EXPECT_FALSE(Load(c.bytes, IQM_READ_STATIC)) << c.message;
		EXPECT_TRUE(Warned(c.message)) << c.message;
		EXPECT_TRUE(Warned("Read iqm header fail: models/test.iqm"));
		// A refused header is cleared again. The version 3 case shows it: the 3 was read and
		// reported, but the model does not keep it.
		EXPECT_EQ(0u, iqm.header.version);
		EXPECT_EQ(0, files.openFiles);
	}
}

TEST_F(IqmTest, RangesAreCheckedInSixtyFourBitsAgainstTheFile) {
	iqmBuilder_t joints = iqmBuilder_t::Triangle();
	// A single joint whose parent word, at byte 4 of its 48-byte record, is -1. Joints are the
	// last section with data here, so any larger count runs off the end of the file.
	joints.numJoints = 1;
	joints.joints = std::string(48, '\0');
	SetWord(joints.joints, 4, 0xffffffffu);
	const std::string exact = joints.Build();
	// The one joint ends where the file does.
	ASSERT_EQ(Word(exact, OFS_JOINTS) + 48, exact.size());
	ASSERT_TRUE(Load(exact, IQM_READ_SKINNED));
	EXPECT_EQ(-1, iqm.joints[0].parent);

	std::string past = exact;
	// Two joints need 96 bytes where 48 remain. Version 1 records lack the rotation's w and take
	// 44 bytes, so the three joints of the next case need 132.
	SetWord(past, NUM_JOINTS, 2);
	std::string pastV1 = past;
	SetWord(pastV1, 16, 1);
	SetWord(pastV1, NUM_JOINTS, 3);
	std::string wrapping = exact;
	// 0x55555556 * 48 is 0x1000000020, which cut to 32 bits is 32 and would seem to fit in the 48
	// bytes left. Only a 64-bit product shows the overrun.
	SetWord(wrapping, NUM_JOINTS, 0x55555556u);
	std::string text = exact;
	// Here the sum is what wraps: 0xfffffff0 plus the text offset of 124 gives 108 in 32 bits,
	// well inside the file.
	SetWord(text, NUM_TEXT, 0xfffffff0u);
	const struct {
		std::string bytes;
		const char *message;
	} cases[] = {
		{past, "models/test.iqm has invalid size or offset joints/poses information"},
		{pastV1, "models/test.iqm has invalid size or offset joints/poses information in version 1"},
		{wrapping, "models/test.iqm has invalid size or offset joints/poses information"},
		{text, "models/test.iqm has invalid size or offset mesh information"},
	};
	for (const auto &c : cases) {
		common->Clear();
		// The static level does not keep joints, yet bad joint ranges are refused at this level
		// too, so the ranges are checked whatever is going to be read.
		EXPECT_FALSE(Load(c.bytes, IQM_READ_STATIC)) << c.message;
		EXPECT_TRUE(Warned(c.message)) << c.message;
	}
	EXPECT_FALSE(Warned("in version 1") && !Warned("joints/poses information in version 1"));

	// 0x15555556 vertexes of 12 bytes wrap to 8 bytes in 32 bits; in 64 they
	// reach past the file, and a count past 2^31 - 1 leaves no array at all.
	for (uint32_t count : {0x15555556u, 0x80000001u}) {
		std::string huge = iqmBuilder_t::Triangle().Build();
		SetWord(huge, NUM_VERTEXES, count);
		common->Clear();
		EXPECT_FALSE(Load(huge, IQM_READ_STATIC));
		EXPECT_TRUE(Warned("Missing vertex array data"));
		EXPECT_TRUE(Warned("Read data offset table fail in 'models/test.iqm'"));
	}
}

TEST_F(IqmTest, EveryIndexNamesARecordOfTheFile) {
	iqmBuilder_t vertex = iqmBuilder_t::Triangle();
	// With three vertexes the valid indexes are 0 to 2, so 3 is the first bad value.
	vertex.triangles = {0, 1, 3};
	iqmBuilder_t meshTriangle = iqmBuilder_t::Triangle();
	// The mesh claims two triangles from triangle 0 on, but the file has one, so triangle 1 is
	// missing.
	meshTriangle.meshes[5] = 2;
	iqmBuilder_t meshVertex = iqmBuilder_t::Triangle();
	// Starting at vertex 1 and still counting three, the mesh would end at vertex 3.
	meshVertex.meshes[2] = 1;
	iqmBuilder_t parent = iqmBuilder_t::Triangle();
	parent.numJoints = 2;
	parent.joints = std::string(96, '\0');
	SetWord(parent.joints, 4, 0xffffffffu);
	// Byte 52 is the parent of the second joint: 48 bytes for the first, then 4 for the name. The
	// joint names itself. Index 1 does exist, but a joint that is its own parent would make a walk
	// up the chain endless.
	SetWord(parent.joints, 52, 1);
	iqmBuilder_t blend = iqmBuilder_t::Triangle();
	blend.numJoints = 1;
	blend.joints = std::string(48, '\0');
	SetWord(blend.joints, 4, 0xffffffffu);
	// Four bytes a vertex, so byte 8 is the first index of the third vertex, and it names joint 1
	// where only joint 0 exists. The explicit length is needed because the literal contains NULs.
	blend.Array(IQM_BLENDINDEXES, IQM_FORMAT_UBYTE, 4, std::string("\0\0\0\0\0\0\0\0\1\0\0\0", 12));
	const struct {
		iqmBuilder_t builder;
		int level;
		const char *message;
	} cases[] = {
		{vertex, IQM_READ_STATIC, "models/test.iqm: triangle vertex index 3 out of range"},
		{meshTriangle, IQM_READ_STATIC, "models/test.iqm: mesh triangle index 1 out of range"},
		{meshVertex, IQM_READ_STATIC, "models/test.iqm: mesh vertex index 3 out of range"},
		{parent, IQM_READ_SKINNED, "models/test.iqm: joint parent index 1 out of range"},
		{blend, IQM_READ_SKINNED, "models/test.iqm: blend index 1 out of range"},
	};
	for (const auto &c : cases) {
		common->Clear();
		EXPECT_FALSE(Load(c.builder.Build(), c.level)) << c.message;
		EXPECT_TRUE(Printed(c.message)) << common->printed;
		// A refusal found after the triangles were read must still empty the model, so no caller
		// can use half-loaded data.
		EXPECT_EQ(0, iqm.triangles.Num());
	}
	// Blend indexes are checked only once joints were read.
	EXPECT_TRUE(Load(blend.Build(), IQM_READ_STATIC));
}

TEST_F(IqmTest, ReadLevelsDecideWhatIsReadAndWhatIsNeeded) {
	iqmBuilder_t noTexCoords = iqmBuilder_t::Triangle();
	// Triangle() adds the texture coordinates last, so this removes exactly them and leaves the
	// positions.
	noTexCoords.arrays.pop_back();
	EXPECT_FALSE(Load(noTexCoords.Build(), IQM_READ_STATIC));

	// Animation data needs the blend arrays.
	iqmBuilder_t animated = iqmBuilder_t::Triangle();
	animated.numAnims = 1;
	animated.anims = std::string(20, '\0');
	// The need for blend arrays follows from the animation count in the header, not from the
	// level, so even a static read refuses the file.
	EXPECT_FALSE(Load(animated.Build(), IQM_READ_STATIC));
	EXPECT_TRUE(Warned("Missing vertex array data"));

	// Level 4 needs bounds and poses; without bounds it refuses.
	const std::string figure = WriteIqm(VornFigure(), 2);
	std::string noBounds = figure;
	// Byte 104 holds the offset of the bounds, and zero there marks them as absent. The file size
	// stays right, so the header itself still passes.
	SetWord(noBounds, 104, 0);
	EXPECT_FALSE(Load(noBounds, IQM_READ_ALL));
	EXPECT_TRUE(Load(noBounds, IQM_READ_SKINNED));
}

TEST_F(IqmTest, VertexArraysInTheirFormsOnly) {
	iqmBuilder_t b = iqmBuilder_t::Triangle();
	// A colour array in 16 bits is ignored; float colours win over bytes.
	b.Array(IQM_COLOR, 3, 4, std::string(24, '\x7f'));
	b.Array(IQM_COLOR, IQM_FORMAT_UBYTE, 4, std::string(12, '\x05'));
	b.Array(IQM_COLOR, IQM_FORMAT_FLOAT, 4,
		iqmBuilder_t::Floats({0.5f, 1.0f, 0.0f, 2.0f, -0.5f, 0, 0, 0, 0, 0, 0, 0}));
	b.Array(IQM_TANGENT, IQM_FORMAT_FLOAT, 4, iqmBuilder_t::Floats({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
	ASSERT_TRUE(Load(b.Build(), IQM_READ_STATIC));
	ASSERT_EQ(3, iqm.colors.Num());
	// Floats are multiplied by 255, truncated, and cut to their low byte without clamping: 0.5
	// gives 127.5 and so 127, while 2.0 gives 510, and 510 - 256 is 254.
	const uint8_t expected[4] = {127, 255, 0, 254};
	EXPECT_EQ(0, std::memcmp(expected, iqm.colors[0].v, 4));
	// A negative value wraps the same way: -0.5 gives -127, which is 129 as an unsigned byte.
	EXPECT_EQ(129, iqm.colors[1].v[0]);
	EXPECT_TRUE(iqm.HasSection(IQM_COLOR));
	// Tangents are read at level 5 only, which also needs the animation.
	EXPECT_EQ(0, iqm.tangents.Num());
	// The loader's steps are run by hand to reach the tangents. Load has closed the file, so it is
	// opened again; the header comes first because the array search relies on it, and the search
	// in turn supplies the tangents' place. ReadHeader returns the bytes it consumed.
	iqm.file = files.OpenFileRead("models/test.iqm");
	ASSERT_EQ(124, iqm.ReadHeader());
	iqmVertexArrays_t arrays;
	ASSERT_TRUE(iqm.FindVertexArrays(arrays));
	ASSERT_EQ(3, iqm.ReadTangents(arrays.tangents));
	// Four floats are stored for each vertex and three are kept: vertex 1 starts at value 4, and
	// its fourth value, 7, is dropped.
	EXPECT_TRUE(iqm.tangents[1].Compare(axVec3(4, 5, 6)));
	iqm.Clear();

	// Byte colours when the float array cannot be used.
	iqmBuilder_t bytes = iqmBuilder_t::Triangle();
	bytes.Array(IQM_COLOR, IQM_FORMAT_UBYTE, 4, std::string(12, '\x05'));
	// Build gives an array without data the offset 0, so the float colours cannot be read although
	// their descriptor is there. The byte colours, which would otherwise lose, are used.
	bytes.Array(IQM_COLOR, IQM_FORMAT_FLOAT, 4, "");
	std::string damaged = bytes.Build();
	ASSERT_TRUE(Load(damaged, IQM_READ_STATIC));
	ASSERT_EQ(3, iqm.colors.Num());
	EXPECT_EQ(5, iqm.colors[2].v[3]);
}

TEST_F(IqmTest, TheTextTableKeepsEachStringAtItsOffset) {
	// Each NUL ends an entry, and an empty entry still counts: in "ab\0\0cd" the second NUL makes
	// an empty string at offset 3. Text that runs to the end of the block without a NUL is an
	// entry too.
	const struct {
		std::string block;
		std::vector<std::pair<std::string, int>> entries;
	} cases[] = {
		{std::string("\0abc\0def\0", 9), {{"", 0}, {"abc", 1}, {"def", 5}}},
		{"abc", {{"abc", 0}}},
		{std::string("ab\0\0cd", 6), {{"ab", 0}, {"", 3}, {"cd", 4}}},
	};
	for (const auto &c : cases) {
		iqmBuilder_t b = iqmBuilder_t::Triangle();
		b.text = c.block;
		// The names set by Triangle() are offsets into the text just replaced, so they are pointed
		// at the start of the new block.
		b.meshes[0] = b.meshes[1] = 0;
		ASSERT_TRUE(Load(b.Build(), IQM_READ_STATIC));
		ASSERT_EQ(static_cast<int>(c.entries.size()), iqm.texts.Num());
		for (size_t i = 0; i < c.entries.size(); i++) {
			EXPECT_EQ(c.entries[i].first, iqm.texts[static_cast<int>(i)].text.Text());
			EXPECT_EQ(c.entries[i].second, iqm.texts[static_cast<int>(i)].offset);
		}
		// Reading again gives the same table.
		iqm.file = files.OpenFileRead("models/test.iqm");
		// The table must be emptied before it is filled; appending to the old one would double the
		// count. ReadTexts works on the open file and the header kept from Load, so the test opens
		// and closes the file around it.
		iqm.ReadTexts();
		ASSERT_EQ(static_cast<int>(c.entries.size()), iqm.texts.Num());
		files.CloseFile(iqm.file);
		iqm.file = nullptr;
	}
	// A header without text leaves the table as it is.
	iqm.header.num_text = 0;
	EXPECT_EQ(0, iqm.ReadTexts());
	// The three entries are those of the last case above.
	EXPECT_EQ(3, iqm.texts.Num());
}

TEST_F(IqmTest, FourMegabytesOfNulsReadInLinearTime) {
	std::string bytes = WriteIqm(VornFigure(), 2);
	const uint32_t size = 4u << 20;
	// The new text block goes at the end of the file, so its offset is the size before the append.
	// The file size in the header is corrected afterwards, or the load would stop there.
	SetWord(bytes, OFS_TEXT, static_cast<uint32_t>(bytes.size()));
	SetWord(bytes, NUM_TEXT, size);
	bytes.append(size, '\0');
	SetWord(bytes, FILESIZE, static_cast<uint32_t>(bytes.size()));
	const auto start = std::chrono::steady_clock::now();
	ASSERT_TRUE(Load(bytes, IQM_READ_STATIC));
	// A generous bound meant for slow machines. Work that grew with the square of the 4194304
	// entries would take trillions of steps and miss it by far.
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
	EXPECT_EQ(static_cast<int>(size), iqm.texts.Num());
	// 0x100000 * 5 is 5242880, beyond the 4194304 bytes of text, so the lookup must give null.
	EXPECT_EQ(nullptr, iqm.GetText(iqm.meshes[0].name + 0x100000u * 5));
}

TEST_F(IqmTest, MeshesFlattenIntoCornersWithReversedWinding) {
	iqmBuilder_t b = iqmBuilder_t::Triangle();
	// Offset 3 lies inside "mesh", which starts at 1. Names are found only by the exact start of
	// an entry, so the built mesh ends up with an empty name.
	b.meshes[0] = 3;
	ASSERT_TRUE(Load(b.Build(), IQM_READ_STATIC));
	axList<iqmTriMesh_t *> meshes;
	ASSERT_TRUE(iqm.BuildMeshes(meshes));
	ASSERT_EQ(1, meshes.Num());
	EXPECT_STREQ("", meshes[0]->name.Text());
	ASSERT_EQ(3, meshes[0]->positions.Num());
	EXPECT_EQ(0, meshes[0]->indexes[0]);
	// The file's corners 0, 1, 2 come out as 0, 2, 1. Only the index order is swapped; the
	// positions stay in file order, as the check of position 1 shows.
	EXPECT_EQ(2, meshes[0]->indexes[1]);
	EXPECT_EQ(1, meshes[0]->indexes[2]);
	EXPECT_TRUE(meshes[0]->positions[1].Compare(axVec3(1, 0, 0)));
	// The file has no normals, and the built mesh gets zero vectors in their place.
	EXPECT_TRUE(meshes[0]->normals[1].Compare(axVec3(0, 0, 0)));
	// The list holds plain pointers, and the caller has to delete the meshes.
	delete meshes[0];

	// Emptied first, so that the header line can be expected at the very start of the output.
	TestSys().debugPrinted.clear();
	iqm.Print();
	const std::string &out = TestSys().debugPrinted;
	EXPECT_EQ(0u, out.find("IQM Header: magic=INTERQUAKEMODEL, version=2, filesize="));
	EXPECT_NE(std::string::npos, out.find("IQM_POSITION\nIQM_TEXCOORD\nIQM_TRIANGLE\nIQM_MESH\nIQM_TEXT\ntext num: 3\n"));
	// The raw offsets are printed, not the names: 6 is where "skin" starts, after the opening NUL
	// and the five bytes of "mesh".
	EXPECT_NE(std::string::npos, out.find("0: name=3, material=6, vertex=(0, 3), triangle=(0, 1)   \n"));
}
