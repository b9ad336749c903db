// Map patches read and written: control grids, subdivisions, checksums and size checks.
#include "lib/text/MapPatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "lib/core/Exception.h"
#include "lib/text/Lexer.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Base flags for each ParsePatch call. A call's own flags are OR-ed on top, so a test can add one
// such as LEXER_ERRORS_AS_WARNINGS but can't take one of these away.
const int MAP_FLAGS = LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES;

// The text starts at the inner brace, after the patchDef keyword, so a complete block closes
// twice: once for the patch and once for the primitive around it. The caller owns the result. A
// refused block throws axException, or gives null when LEXER_ERRORS_AS_WARNINGS is passed.
std::unique_ptr<axMapPatch> ParsePatch(const char *text, bool patchDef3, float version = 2.0f,
									   const axVec3 &origin = axVec3(0.0f, 0.0f, 0.0f), int flags = 0) {
	axLexer src(text, static_cast<int>(std::strlen(text)), "test.map", MAP_FLAGS | flags);
	return std::unique_ptr<axMapPatch>(axMapPatch::Parse(src, origin, patchDef3, version));
}

// Returns the bytes written to an in-memory file. The fixed number 2 is what appears in the "//
// primitive 2" line of the expected texts.
std::string Written(const axMapPatch &patch, const axVec3 &origin = axVec3(0.0f, 0.0f, 0.0f)) {
	axMemoryFile file("out.map");
	EXPECT_TRUE(patch.Write(&file, 2, origin));
	return file.bytes;
}

// Column c of a 3 x 3 grid: the points (10c + r, 100 + r, c) with st (r, c).
const char *const grid3x3 = "{\n"
							"  \"curve/metal\"\n"
							"  ( 3 3 0 0 0 )\n"
							"  (\n"
							"   (  ( 0 100 0 0 0 ) ( 1 101 0 1 0 ) ( 2 102 0 2 0 ) )\n"
							"   (  ( 10 100 1 0 1 ) ( 11 101 1 1 1 ) ( 12 102 1 2 1 ) )\n"
							"   (  ( 20 100 2 0 2 ) ( 21 101 2 1 2 ) ( 22 102 2 2 2 ) )\n"
							"  )\n"
							"  \"editor\" \"pair\"\n"
							" }\n"
							"}\n";

TEST(MapPatch, GridsAreListedColumnByColumn) {
	axCommonRecording common;
	const std::unique_ptr<axMapPatch> patch = ParsePatch(grid3x3, false);
	ASSERT_TRUE(patch);
	EXPECT_EQ(axMapPrimitive::TYPE_PATCH, patch->GetType());
	EXPECT_EQ(3, patch->GetWidth());
	EXPECT_EQ(3, patch->GetHeight());
	EXPECT_STREQ("curve/metal", patch->GetMaterial());
	EXPECT_FALSE(patch->GetExplicitlySubdivided());
	// The file groups points by column, but the patch stores them row by row, so row r, column c
	// is at r * 3 + c. Index 5 is row 1, column 2: the second point of the third group, ( 21 101 2
	// 1 2 ).
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			const axDrawVert &v = (*patch)[r * 3 + c];
			EXPECT_EQ(axVec3(10.0f * c + r, 100.0f + r, static_cast<float>(c)), v.xyz) << r << " " << c;
			EXPECT_EQ(axVec2(static_cast<float>(r), static_cast<float>(c)), v.st);
		}
	}
	// The second point of the first column is row 1, column 0.
	EXPECT_EQ(axVec3(1.0f, 101.0f, 0.0f), (*patch)[3].xyz);
	// The pair sits after the control points but before the patch's closing brace, and still ends
	// up in epairs.
	EXPECT_STREQ("pair", patch->epairs.GetString("editor"));

	// Written back in the same grouping; the pairs are not written.
	EXPECT_EQ("// primitive 2\n"
			  "{\n"
			  " patchDef2\n"
			  " {\n"
			  "  \"curve/metal\"\n"
			  "  ( 3 3 0 0 0 )\n"
			  "  (\n"
			  "   (  ( 0 100 0 0 0 ) ( 1 101 0 1 0 ) ( 2 102 0 2 0 ) )\n"
			  "   (  ( 10 100 1 0 1 ) ( 11 101 1 1 1 ) ( 12 102 1 2 1 ) )\n"
			  "   (  ( 20 100 2 0 2 ) ( 21 101 2 1 2 ) ( 22 102 2 2 2 ) )\n"
			  "  )\n"
			  " }\n"
			  "}\n",
			  Written(*patch));

	// With version 1.0 the same material name gains a "textures/" prefix; with the default 2.0 it
	// is kept as written.
	const std::unique_ptr<axMapPatch> old = ParsePatch(grid3x3, false, 1.0f);
	EXPECT_STREQ("textures/curve/metal", old->GetMaterial());
}

TEST(MapPatch, ExplicitSubdivisionsAndTheOrigin) {
	axCommonRecording common;
	// A patchDef3 header has seven numbers: width 3, height 5, then the horizontal and vertical
	// subdivisions 4 and 2, then three more. The patchDef2 header has five and carries no
	// subdivisions.
	std::string text = "{\n \"m\"\n ( 3 5 4 2 0 0 0 )\n (\n";
	// The outer loop runs over columns because that is the file's grouping: three groups of five
	// points each.
	for (int c = 0; c < 3; c++) {
		text += "  (";
		for (int r = 0; r < 5; r++) {
			text += " ( " + std::to_string(11 + c) + " 20 " + std::to_string(30 + r) + " 0.5 0.25 )";
		}
		text += " )\n";
	}
	text += " )\n}\n}\n";
	// Parsing subtracts the origin, so the first point, 11 20 30, is stored as (1, 0, 0). Index 4
	// * 3 + 2 = 14 is the last row and column: 13 20 34 becomes (3, 0, 4).
	const axVec3 origin(10.0f, 20.0f, 30.0f);
	const std::unique_ptr<axMapPatch> patch = ParsePatch(text.c_str(), true, 2.0f, origin);
	ASSERT_TRUE(patch);
	EXPECT_EQ(3, patch->GetWidth());
	EXPECT_EQ(5, patch->GetHeight());
	EXPECT_EQ(4, patch->GetHorzSubdivisions());
	EXPECT_EQ(2, patch->GetVertSubdivisions());
	EXPECT_TRUE(patch->GetExplicitlySubdivided());
	EXPECT_EQ(axVec3(1.0f, 0.0f, 0.0f), (*patch)[0].xyz);
	EXPECT_EQ(axVec3(3.0f, 0.0f, 4.0f), (*patch)[4 * 3 + 2].xyz);

	// Write adds the origin back, which restores the file's coordinates. Comparing find with 0
	// tests a prefix: the text must begin this way, and what follows is left open.
	const std::string written = Written(*patch, origin);
	EXPECT_EQ(0u, written.find("// primitive 2\n{\n patchDef3\n {\n  \"m\"\n  ( 3 5 4 2 0 0 0 )\n  (\n"
							   "   (  ( 11 20 30 0.5 0.25 ) ( 11 20 31 0.5 0.25 )"))
		<< written;
}

TEST(MapPatch, GeometryChecksum) {
	axCommonRecording common;
	const char *text = "{\n ab\n ( 1 2 7 5 0 0 0 )\n ( ( ( 1 2 3 9 9 ) ( 0 0 4 8 8 ) ) )\n}\n}\n";
	const std::unique_ptr<axMapPatch> patch = ParsePatch(text, true);
	ASSERT_TRUE(patch);
	// The subdivisions and the bits of each coordinate are combined with XOR. The two zero
	// coordinates are left out because 0.0f has all bits clear and changes nothing. The st values
	// 9 and 8 have no part in the sum, so moving the texture leaves the checksum as it is.
	const uint32_t expected = (7u ^ 5u) ^ axMath::FloatBits(1.0f) ^ axMath::FloatBits(2.0f) ^ axMath::FloatBits(3.0f) ^
							  axMath::FloatBits(4.0f) ^ 0xA5u;
	EXPECT_EQ(expected, patch->GetGeometryCRC());
}

// Sizes come from the file: below 1, or more points than the rest of the
// text could hold (an overflowing product among them), is a reading error.
TEST(MapPatch, SizesAreChecked) {
	// Each header aims at a different way to go wrong. 65536 x 65536 is 2^32, which a 32-bit
	// product would wrap to 0, and 1000 x 1000 is a valid product but asks for a million points
	// from a text that holds one.
	const char *const headers[] = {
		"( 0 3 0 0 0 )", "( 3 -1 0 0 0 )", "( 0.5 3 0 0 0 )", "( 65536 65536 0 0 0 )",
		"( 1e30 1e30 0 0 0 )", "( 1000 1000 0 0 0 )",
	};
	// The reports show the sizes after conversion to int: 0.5 is cut to 0, and 1e30 is held at
	// 2147483647.
	const char *const reports[] = {
		"axMapPatch::Parse: invalid patch size 0 x 3",
		"axMapPatch::Parse: invalid patch size 3 x -1",
		"axMapPatch::Parse: invalid patch size 0 x 3",
		"axMapPatch::Parse: invalid patch size 65536 x 65536",
		"axMapPatch::Parse: invalid patch size 2147483647 x 2147483647",
		"axMapPatch::Parse: invalid patch size 1000 x 1000",
	};
	for (int i = 0; i < 6; i++) {
		// A fresh recorder for each header keeps the count of exactly one error independent of the
		// cases before it.
		axCommonRecording common;
		const std::string text = std::string("{\n m\n ") + headers[i] + "\n ( ( ( 0 0 0 0 0 ) ) )\n}\n}\n";
		EXPECT_THROW(ParsePatch(text.c_str(), false), axException) << headers[i];
		ASSERT_EQ(1u, common->errors.size());
		EXPECT_EQ(std::string("file test.map, line 3: ") + reports[i], common->errors[0]);
		EXPECT_TRUE(common->fatalErrors.empty());

		common->Clear();
		// The same text again with errors lowered to warnings: Parse must now return null by
		// itself, since no exception leaves it.
		EXPECT_FALSE(ParsePatch(text.c_str(), false, 2.0f, axVec3(0.0f, 0.0f, 0.0f), LEXER_ERRORS_AS_WARNINGS));
		EXPECT_EQ(std::string("file test.map, line 3: ") + reports[i], common->warnings.back());
	}
}

TEST(MapPatch, RefusedBlocks) {
	struct axRefusedCase {
		const char *text;
		bool patchDef3;
		const char *report;
	};
	// The cases break off at successive stages of the block. In the one with size 2 x 1 the text
	// gives one column of two points where two columns of one point are due, so the column's
	// closing parenthesis is not found after its first point.
	const axRefusedCase cases[] = {
		{ "{\n", false, "axMapPatch::Parse: unexpected EOF" },
		{ "{\n m ( 1 1 0 0 )\n", false, "axMapPatch::Parse: unable to parse patchDef2 info" },
		{ "{\n m ( 1 1 0 0 0 )\n", true, "axMapPatch::Parse: unable to Parse patchDef3 info" },
		{ "{\n m ( 1 1 0 0 0 )\n ( 0 0 0 0 0 ) )\n}\n}\n", false, "axMapPatch::Parse: bad vertex row data" },
		{ "{\n m ( 1 1 0 0 0 )\n ( ( 0 0 0 0 ) ) )\n}\n}\n", false, "axMapPatch::Parse: bad vertex column data" },
		{ "{\n m ( 1 1 0 0 0 )\n x ( ( 0 0 0 0 0 ) ) )\n}\n}\n", false, "axMapPatch::Parse: bad patch vertex data" },
		{ "{\n m ( 2 1 0 0 0 )\n ( ( ( 0 0 0 0 0 ) ( 0 0 0 0 0 ) ) )\n}\n}\n", false,
		  "axMapPatch::Parse: unable to parse patch control points" },
		{ "{\n m ( 1 1 0 0 0 )\n ( ( ( 0 0 0 0 0 ) )\n}\n}\n", false,
		  "axMapPatch::Parse: unable to parse patch control points, no closure" },
	};
	for (const axRefusedCase &c : cases) {
		axCommonRecording common;
		EXPECT_FALSE(ParsePatch(c.text, c.patchDef3, 2.0f, axVec3(0.0f, 0.0f, 0.0f), LEXER_ERRORS_AS_WARNINGS))
			<< c.text;
		ASSERT_FALSE(common->warnings.empty()) << c.text;
		const std::string &last = common->warnings.back();
		// Cuts the "file test.map, line N: " prefix at the first ": ", so the table can hold bare
		// reports. The report's own later colon is not affected.
		EXPECT_EQ(c.report, last.substr(last.find(": ") + 2)) << c.text;
		common->Clear();
		EXPECT_THROW(ParsePatch(c.text, c.patchDef3), axException) << c.text;
	}

	// Trailing tokens that are not strings are skipped; the end of the text
	// ends the patch as it is.
	axCommonRecording common;
	// The stray 5 is passed over, the pair after it is still stored, and the text stops before
	// either closing brace.
	const std::unique_ptr<axMapPatch> open =
		ParsePatch("{\n m ( 1 1 0 0 0 )\n ( ( ( 0 0 0 0 0 ) ) )\n 5 \"k\" \"v\"", false);
	ASSERT_TRUE(open);
	EXPECT_STREQ("v", open->epairs.GetString("k"));
}

}
