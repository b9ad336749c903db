// Map brushes read and written: plane sides, three-point planes, checksums and refused blocks.
#include "lib/text/MapBrush.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "lib/core/Exception.h"
#include "lib/text/Lexer.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// A key and its value are two quoted strings side by side and have to arrive as two tokens, while
// a bare material such as base_wall/stone has to arrive as one.
const int MAP_FLAGS = LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES;

// A brush block as the entity reader hands it over: after the keyword.
std::unique_ptr<axMapBrush> ParseBrush(const char *text, bool newFormat = true, float version = 2.0f,
									   const axVec3 &origin = axVec3(0.0f, 0.0f, 0.0f), int flags = 0) {
	// The lexer is gone when this returns, yet the tests read planes, materials and pairs
	// afterwards, so a parsed brush must not lean on it. A null result becomes an empty pointer,
	// which is what ASSERT_TRUE and EXPECT_FALSE then look at.
	axLexer src(text, static_cast<int>(std::strlen(text)), "test.map", MAP_FLAGS | flags);
	return std::unique_ptr<axMapBrush>(axMapBrush::Parse(src, origin, newFormat, version));
}

std::string Written(const axMapBrush &brush, int number = 0) {
	axMemoryFile file("out.map");
	// With the origin (5, 6, 7), a writer that moved planes by it would print another distance
	// than the -64 of caulkSide, so the exact text below would no longer match.
	EXPECT_TRUE(brush.Write(&file, number, axVec3(5.0f, 6.0f, 7.0f)));
	return file.bytes;
}

// One brace opens and two close: the outer brace and the keyword are read before Parse gets the
// text, but Parse reads both ends.
const char *const caulkSide = "{\n"
							  "  ( 0 0 1 -64 ) ( ( 0.0078125 0 0 ) ( 0 0.0078125 0 ) ) \"common/caulk\" 0 0 0\n"
							  " }\n"
							  "}\n";

TEST(MapBrush, PlaneSidesAndTheirMaterials) {
	axCommonRecording common;
	const std::unique_ptr<axMapBrush> brush = ParseBrush(caulkSide);
	ASSERT_TRUE(brush);
	EXPECT_EQ(axMapPrimitive::TYPE_BRUSH, brush->GetType());
	ASSERT_EQ(1, brush->GetNumSides());
	const axMapBrushSide *side = brush->GetSide(0);
	// The numbers are a, b, c and d of ax + by + cz + d = 0, so -64 with an upward normal is the
	// plane z = 64.
	EXPECT_EQ(axPlane(0.0f, 0.0f, 1.0f, -64.0f), side->GetPlane());
	EXPECT_STREQ("common/caulk", side->GetMaterial());
	axVec3 row0;
	axVec3 row1;
	side->GetTextureMatrix(row0, row1);
	EXPECT_EQ(axVec3(0.0078125f, 0.0f, 0.0f), row0);
	EXPECT_EQ(axVec3(0.0f, 0.0078125f, 0.0f), row1);

	// Read as map version 1, the same text gets textures/ put before its material; version 2 above
	// keeps the name as it stands.
	const std::unique_ptr<axMapBrush> old = ParseBrush(caulkSide, true, 1.0f);
	EXPECT_STREQ("textures/common/caulk", old->GetSide(0)->GetMaterial());

	// Numbers without trailing zeros, planes as held whatever the origin.
	EXPECT_EQ("// primitive 0\n"
			  "{\n"
			  " brushDef3\n"
			  " {\n"
			  "  ( 0 0 1 -64 ) ( ( 0.0078125 0 0 ) ( 0 0.0078125 0 ) ) \"common/caulk\" 0 0 0\n"
			  " }\n"
			  "}\n",
			  Written(*brush));
}

TEST(MapBrush, ThreePointPlanes) {
	axCommonRecording common;
	struct axPointCase {
		const char *points;
		axVec3 origin;
		axPlane plane;
	};
	// The normal is (p3 - p1) x (p2 - p1), and d is minus its dot product with a point. In the
	// first row (1, 0, 0) x (0, 1, 0) gives (0, 0, 1). The second row takes the origin away from
	// the points first, so they lie at z = -10 and d is 10. In the third, (0, 0, 210000) is scaled
	// to length 1 and d is -64.
	const axPointCase cases[] = {
		{ "( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 )", axVec3(0.0f, 0.0f, 0.0f), axPlane(0.0f, 0.0f, 1.0f, 0.0f) },
		{ "( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 )", axVec3(0.0f, 0.0f, 10.0f), axPlane(0.0f, 0.0f, 1.0f, 10.0f) },
		// A long normal along an axis comes out exactly 1 long.
		{ "( 0 0 64 ) ( 0 300 64 ) ( 700 0 64 )", axVec3(0.0f, 0.0f, 0.0f), axPlane(0.0f, 0.0f, 1.0f, -64.0f) },
		{ "( 0 0 0 ) ( 0 0 1 ) ( 0 1 0 )", axVec3(0.0f, 0.0f, 0.0f), axPlane(1.0f, 0.0f, 0.0f, 0.0f) },
		// Points on one line: the zero normal snaps to (0, 0, -1), distance 0.
		{ "( 0 0 0 ) ( 1 1 1 ) ( 2 2 2 )", axVec3(0.0f, 0.0f, 0.0f), axPlane(0.0f, 0.0f, -1.0f, 0.0f) },
	};
	for (const axPointCase &c : cases) {
		const std::string text = std::string("{\n  ") + c.points + " ( ( 0.5 0 0 ) ( 0 0.5 0 ) ) wall\n }\n}\n";
		const std::unique_ptr<axMapBrush> brush = ParseBrush(text.c_str(), false, 2.0f, c.origin);
		ASSERT_TRUE(brush) << c.points;
		EXPECT_EQ(c.plane, brush->GetSide(0)->GetPlane()) << c.points << " " << brush->GetSide(0)->GetPlane().ToString(7);
		EXPECT_EQ(c.origin, brush->GetSide(0)->GetOrigin());
	}
	// Here (1, 0, 1) x (0, 1, 0) is (-1, 0, 1), of length sqrt(2). Two parts become about 0.7071
	// and need a tolerance, while the zero parts stay exactly zero.
	const std::unique_ptr<axMapBrush> diagonal =
		ParseBrush("{\n ( 0 0 0 ) ( 0 1 0 ) ( 1 0 1 ) ( ( 1 0 0 ) ( 0 1 0 ) ) wall\n }\n}\n", false);
	const axPlane &p = diagonal->GetSide(0)->GetPlane();
	EXPECT_NEAR(-0.70710678f, p.a, 1e-6f);
	EXPECT_EQ(0.0f, p.b);
	EXPECT_NEAR(0.70710678f, p.c, 1e-6f);
	EXPECT_EQ(0.0f, p.d);
}

TEST(MapBrush, PairsAndTrailingNumbersOfSides) {
	axCommonRecording common;
	const std::unique_ptr<axMapBrush> brush = ParseBrush("{\n"
														 "  \"first\" \"1\"\n"
														 "  ( 1 0 0 8 ) ( ( 1 0 0 ) ( 0 1 0 ) ) \"a\"\n"
														 "  \"between\" \"two\"\n"
														 "  \"FIRST\" \"again\"\n"
														 "  ( 0 1 0 8 ) ( ( 1 0 0 ) ( 0 1 0 ) ) \"b\" 0 0 0\n"
														 "  ( 0 0 1 8 ) ( ( 1 0 0 ) ( 0 1 0 ) ) c 1\n"
														 " }\n"
														 "}\n");
	ASSERT_TRUE(brush);
	ASSERT_EQ(3, brush->GetNumSides());
	EXPECT_STREQ("a", brush->GetSide(0)->GetMaterial());
	EXPECT_STREQ("b", brush->GetSide(1)->GetMaterial());
	EXPECT_STREQ("c", brush->GetSide(2)->GetMaterial());
	// Three pairs leave two keys, because keys match without regard to case and FIRST replaces the
	// value of first.
	EXPECT_EQ(2, brush->epairs.GetNumKeyVals());
	EXPECT_STREQ("again", brush->epairs.GetString("first"));
	EXPECT_STREQ("two", brush->epairs.GetString("between"));
	const std::string written = Written(*brush, 7);
	// A find result of 0 means the text starts this way. Pairs come out ahead of the sides
	// wherever they stood, and first keeps its place and spelling with the later value.
	EXPECT_EQ(0u, written.find("// primitive 7\n{\n brushDef3\n {\n  \"first\" \"again\"\n  \"between\" \"two\"\n"));
}

TEST(MapBrush, OldPlanePointsSyntax) {
	axCommonRecording common;
	const char *text = "( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) base_wall/stone 16 8 90 0.5 0.5\n"
					   "( 0 0 8 ) ( 0 1 8 ) ( 1 0 8 ) base_wall/top -16 -8 -90 -0.5 2 0 0 0\n"
					   "}\n"
					   "rest";
	// ParseBrush would drop the lexer, but this test reads on from it after the brush. The text
	// starts at the first point, with no opening brace.
	axLexer src(text, static_cast<int>(std::strlen(text)), "test.map", MAP_FLAGS);
	const std::unique_ptr<axMapBrush> brush(axMapBrush::ParseTarn(src, axVec3(0.0f, 0.0f, 0.0f)));
	ASSERT_TRUE(brush);
	ASSERT_EQ(2, brush->GetNumSides());
	const axMapBrushSide *side = brush->GetSide(0);
	EXPECT_STREQ("textures/base_wall/stone", side->GetMaterial());
	// The last two points are swapped against the first row of ThreePointPlanes, so the normal
	// turns over: (0, 1, 0) x (1, 0, 0) is (0, 0, -1).
	EXPECT_EQ(axPlane(0.0f, 0.0f, -1.0f, 0.0f), side->GetPlane());
	axVec3 row0;
	axVec3 row1;
	side->GetTextureMatrix(row0, row1);
	EXPECT_EQ(axVec3(0.03125f, 0.0f, 0.0f), row0);
	EXPECT_EQ(axVec3(0.0f, 0.03125f, 0.0f), row1);
	EXPECT_EQ(axPlane(0.0f, 0.0f, 1.0f, -8.0f), brush->GetSide(1)->GetPlane());
	// One closing brace only.
	axToken next;
	ASSERT_TRUE(src.ReadToken(&next));
	EXPECT_STREQ("rest", next.Text());
}

TEST(MapBrush, GeometryChecksum) {
	axCommonRecording common;
	const std::unique_ptr<axMapBrush> brush =
		ParseBrush("{\n ( 0 0 1 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) ab\n }\n}\n");
	ASSERT_TRUE(brush);
	// Of the plane's numbers just 1.0f has bits to add to the XOR, 0x3F800000, since positive
	// zeros have none. The expected value is therefore 0x3F8000A5.
	EXPECT_EQ(axMath::FloatBits(1.0f) ^ 0xA5u, brush->GetGeometryCRC());

	axMapBrush empty;
	EXPECT_EQ(0u, empty.GetGeometryCRC());
}

TEST(MapBrush, TextureVectorsOfAFloor) {
	axMapBrushSide side;
	// GetTextureVectors works from the plane, matrix and origin held when it is called, so the
	// wall further down needs a new plane and origin but no new matrix.
	side.SetPlane(axPlane(0.0f, 0.0f, 1.0f, 0.0f));
	const axVec3 rows[2] = { axVec3(0.25f, 0.5f, 3.0f), axVec3(-0.5f, 0.125f, -1.0f) };
	side.SetTextureMatrix(rows);
	side.SetOrigin(axVec3(8.0f, 16.0f, 32.0f));
	axVec4 v[2];
	side.GetTextureVectors(v);
	for (int k = 0; k < 2; k++) {
		EXPECT_NEAR(rows[k][1], v[k].x, 1e-6f);
		EXPECT_NEAR(rows[k][0], v[k].y, 1e-6f);
		EXPECT_NEAR(0.0f, v[k].z, 1e-6f);
		// The origin goes into the offset: 3 + 8 * 0.5 + 16 * 0.25 = 11 for k = 0, and -1 + 8 *
		// 0.125 - 16 * 0.5 = -8 for k = 1. Its 32 has no effect because z is 0. The tolerance is
		// wider since errors in x and y are multiplied by the origin.
		EXPECT_NEAR(rows[k][2] + 8.0f * rows[k][1] + 16.0f * rows[k][0], v[k].w, 1e-4f);
	}
	// A wall facing +x: S runs along y, T down z.
	side.SetPlane(axPlane(1.0f, 0.0f, 0.0f, 0.0f));
	side.SetOrigin(axVec3(0.0f, 0.0f, 0.0f));
	side.GetTextureVectors(v);
	EXPECT_NEAR(0.0f, v[0].x, 1e-6f);
	EXPECT_NEAR(0.25f, v[0].y, 1e-6f);
	EXPECT_NEAR(-0.5f, v[0].z, 1e-6f);
	EXPECT_EQ(3.0f, v[0].w);
}

// With errors as warnings the reader returns null after its report and
// frees what it read; with the map's own flags the error abandons the read.
TEST(MapBrush, RefusedBlocks) {
	struct axRefusedCase {
		const char *text;
		const char *report;
	};
	// Line breaks count: a value has to stand on the line of its key, and a material on the line
	// of its matrix. A value has to be quoted, so 5 is refused. The normal 1e-30 goes the way of
	// the plain zeros because its square, 1e-60, is too small for a float and becomes 0.
	const axRefusedCase cases[] = {
		{ "{\n name ( 0 0 1 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n }\n}\n",
		  "axMapBrush::Parse: unexpected name, expected ( or epair key string" },
		{ "{\n \"key\" \"value\"\n }\n}\n", "axMapBrush::Parse: unexpected }, expected ( or epair key string" },
		{ "{\n \"key\"\n \"value\" ( 0 0 1 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n }\n}\n",
		  "axMapBrush::Parse: expected epair value string not found" },
		{ "{\n \"key\" 5\n }\n}\n", "axMapBrush::Parse: expected epair value string not found" },
		{ "{\n ( 0 0 1 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n ( 0 1 ", "axMapBrush::Parse: unable to read brush side plane definition" },
		{ "{\n ( 0 0 1 0 ) ( 1 0 0 ) a\n }\n}\n", "axMapBrush::Parse: unable to read brush side texture matrix" },
		{ "{\n ( 0 0 1 0 ) ( ( 1 0 0 ) ( 0 1 0 ) )\n a\n }\n}\n", "axMapBrush::Parse: unable to read brush side material" },
		{ "{\n ( 0 0 1 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n", "axMapBrush::Parse: unexpected EOF" },
		{ "{\n \"key\" \"value\"", "axMapBrush::Parse: unexpected EOF" },
		{ "{\n ( 0 0 1 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n ( 0 0 0 8 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n }\n}\n",
		  "axMapBrush::Parse: brush side plane has a zero-length normal" },
		{ "{\n ( 0 -0 0 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n }\n}\n",
		  "axMapBrush::Parse: brush side plane has a zero-length normal" },
		{ "{\n ( 1e-30 0 0 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n }\n}\n",
		  "axMapBrush::Parse: brush side plane has a zero-length normal" },
	};
	for (const axRefusedCase &c : cases) {
		axCommonRecording common;
		EXPECT_FALSE(ParseBrush(c.text, true, 2.0f, axVec3(0.0f, 0.0f, 0.0f), LEXER_ERRORS_AS_WARNINGS)) << c.text;
		ASSERT_FALSE(common->warnings.empty()) << c.text;
		EXPECT_EQ(c.report, common->warnings.back().substr(common->warnings.back().find(": ") + 2)) << c.text;

		// Cleared so that the count below covers the throwing read alone.
		common->Clear();
		EXPECT_THROW(ParseBrush(c.text), axException) << c.text;
		ASSERT_EQ(1u, common->errors.size());
	}

	// From here on the file and line are compared too. One recorder serves several reads and its
	// warnings pile up, so back() picks the latest.
	axCommonRecording common;
	const char *tarn = "( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) stone 16 8 90 0.5 0.5\n( 0 0 0 ) ( 1 0 0 )";
	axLexer src(tarn, static_cast<int>(std::strlen(tarn)), "test.map", MAP_FLAGS | LEXER_ERRORS_AS_WARNINGS);
	EXPECT_EQ(nullptr, axMapBrush::ParseTarn(src, axVec3(0.0f, 0.0f, 0.0f)));
	EXPECT_EQ("file test.map, line 2: axMapBrush::ParseTarn: unable to read brush side plane definition",
			  common->warnings.back());
	// Planes that come out infinite or NaN are refused: written back they would not read.
	const char *farTarn = "( 0 0 1e30 ) ( 0 1 0 ) ( 1 0 1 ) a 0 0 0 1 1\n}\n";
	// Finite points can still fail: the cross product has parts near 1e30, whose squares pass the
	// float maximum of about 3.4e38. The check has to look at the finished plane, not just at the
	// numbers read.
	axLexer far(farTarn, static_cast<int>(std::strlen(farTarn)), "test.map", MAP_FLAGS | LEXER_ERRORS_AS_WARNINGS);
	EXPECT_EQ(nullptr, axMapBrush::ParseTarn(far, axVec3(0.0f, 0.0f, 0.0f)));
	EXPECT_EQ("file test.map, line 1: axMapBrush::ParseTarn: unable to read brush side plane definition",
			  common->warnings.back());
	EXPECT_FALSE(ParseBrush("{\n ( 0 0 1e30 ) ( 0 1 0 ) ( 1 0 1 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n }\n}\n", false, 2.0f,
							axVec3(0.0f, 0.0f, 0.0f), LEXER_ERRORS_AS_WARNINGS));
	EXPECT_EQ("file test.map, line 2: axMapBrush::Parse: unable to read brush side plane definition", common->warnings.back());
	// 1e39 is itself too large for a float, so the distance is infinite although the normal is a
	// good one.
	EXPECT_FALSE(ParseBrush("{\n ( 0 0 1 1e39 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n }\n}\n", true, 2.0f, axVec3(0.0f, 0.0f, 0.0f),
							LEXER_ERRORS_AS_WARNINGS));
	EXPECT_EQ("file test.map, line 2: axMapBrush::Parse: unable to read brush side plane definition", common->warnings.back());
	EXPECT_FALSE(ParseBrush("{\n ( 0 0 1 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n ( 0 0 0 8 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n }\n}\n",
							true, 2.0f, axVec3(0.0f, 0.0f, 0.0f), LEXER_ERRORS_AS_WARNINGS));
	EXPECT_EQ("file test.map, line 3: axMapBrush::Parse: brush side plane has a zero-length normal",
			  common->warnings.back());
	const char *noMaterial = "( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 )\nstone 16 8 90 0.5 0.5\n}\n";
	axLexer src2(noMaterial, static_cast<int>(std::strlen(noMaterial)), "test.map", MAP_FLAGS | LEXER_ERRORS_AS_WARNINGS);
	EXPECT_EQ(nullptr, axMapBrush::ParseTarn(src2, axVec3(0.0f, 0.0f, 0.0f)));
	EXPECT_EQ("file test.map, line 1: axMapBrush::ParseTarn: unable to read brush side material", common->warnings.back());
}

}
