// The JSON reader: edge cases, numbers, the scanner, errors, nesting depth and files.
#include "lib/text/JsonValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lib/core/Exception.h"
#include "lib/text/JsonScan.h"
#include "lib/text/Lexer.h"
#include "tests/support/JsonDocuments.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

struct axParseCase {
	const char *text;
	// The tree read, or null when reading fails.
	const char *tree;
	// Every report, in order, without the "file ..., line 1: " in front.
	std::vector<std::string> reports;
};

// The reader's edge cases, read with errors passed on as warnings so that
// every report of a failure shows, the enclosing container's included.
TEST(JsonParse, EdgeCases) {
	const axParseCase cases[] = {
		{ "{}", "{}", {} },
		{ "[]", "[]", {} },
		{ "{\"a\":1,}", "{\"a\":int(1|1)}", {} },
		{ "[1,2,]", "[int(1|1),int(2|2)]", {} },
		{ "{,}", nullptr, { "Parse JSONObject: Expect name string but found ','\n" } },
		{ "[,]", nullptr, { "Parse JSONArray: Expect value but found ','\n" } },
		{ "{\"a\":1,\"a\":2}", "{\"a\":int(2|2)}", {} },
		{ "{\"a\" \"b\": 1}", "{\"ab\":int(1|1)}", {} },
		{ "{a:1}", nullptr, { "Parse JSONObject: Expect name string but found 'a'\n" } },
		{ "[+5]", "[int(5|5)]", {} },
		{ "{\"a\":+5}", nullptr,
		  { "Parse JSONValue: Unexpect punctuation token '+'\n", "Parse JSONObject: Expect value but found ':'\n" } },
		{ "[1 ; 2]", nullptr, { "Parse JSONArray: Expect ',' or ']' but found '2'\n" } },
		{ "[;1]", "[int(1|1)]", {} },
		{ "\"x\"", nullptr, { "Parse JSON: root must be object or array, but found 'x'\n" } },
		{ "5", nullptr, { "Parse JSON: root must be object or array, but found '5'\n" } },
		{ "true", nullptr, { "Parse JSON: root must be object or array, but found 'true'\n" } },
		{ "", nullptr, {} },
		{ "{} [1]", "{}", {} },
		{ "[-5, 2.75, -0.5]", "[int(-5|-5),float(2.75|2),float(-0.5|0)]", {} },
		{ "[1E-5, 1 E - 5, 1E-0, 1.5e-3]", "[exp(1e-05|0),exp(1e-05|0),exp(1|1),float(0.0015|0)]", {} },
		{ "[1E5]", nullptr, { "Parse JSONArray: Expect ',' or ']' but found 'E5'\n" } },
		{ "[1E+5]", nullptr, { "Parse JSONNumber: Except E number value\n", "Parse JSONArray: Expect value but found '1'\n" } },
		{ "{\"a\":- -5}", nullptr,
		  { "Parse JSONNumber: Except number value\n", "Parse JSONObject: Expect value but found ':'\n" } },
		{ "{\"a\":--5}", nullptr,
		  { "Parse JSONValue: Unexpect punctuation token '--'\n", "Parse JSONObject: Expect value but found ':'\n" } },
		{ "[--5]", "[int(5|5)]", {} },
		{ "[1-2]", nullptr, { "Parse JSONArray: Expect ',' or ']' but found '-'\n" } },
		{ "[0x10]", "[int(0|0)]", {} },
		{ "['true', null, false]", "[true,null,false]", { "literal is not one character long" } },
		{ "[True]", nullptr,
		  { "Parse JSONValue: Unexpect literal token 'True'\n", "Parse JSONArray: Expect value but found 'True'\n" } },
		{ "{\"a\":1", nullptr, { "Parse JSONObject: Expect ',' or '}' but found ''\n" } },
		{ "[1", nullptr, { "Parse JSONArray: Expect ',' or ']' but found ''\n" } },
		{ "[", nullptr, { "Parse JSONArray: Expect value but found ''\n" } },
		{ "{\"a\":", nullptr, { "Parse JSONValue: Except any value\n", "Parse JSONObject: Expect value but found ':'\n" } },
		{ "[1, /* two */ 2 // end\n]", "[int(1|1),int(2|2)]", {} },
		{ "[\"a\" \"b\", \"tab\\tquote\\\"\"]", "[\"ab\",\"tab\\u0009quote\"\"]", {} },
		// The escaped slash is the lexer's unknown escape: reported, and the
		// character after the backslash read as an ordinary one.
		{ "[\"a\\/b\"]", "[\"a\\u0000/b\"]", { "unknown escape char" } },
		// Four-digit escapes are decoded to UTF-8, surrogate pairs to one letter.
		{ "[\"\\u0041\\u00e9\\u20AC\\ud83d\\ude42\\u0007\"]", "[\"A\xc3\xa9\xe2\x82\xac\xf0\x9f\x99\x82\\u0007\"]", {} },
		{ "{\"n\\u00f6de\":1}", "{\"n\xc3\xb6" "de\":int(1|1)}", {} },
		{ "[\"\\u12\"]", nullptr,
		  { "\\u escape without four hexadecimal digits", "Parse JSONArray: Expect value but found ''\n" } },
		{ "[\"\\ud83d\"]", nullptr,
		  { "\\u escape of a high surrogate without its low one", "Parse JSONArray: Expect value but found ''\n" } },
		{ "[\"\\ud83d\\u0041\"]", nullptr,
		  { "\\u escape of a high surrogate without its low one", "Parse JSONArray: Expect value but found ''\n" } },
		{ "[\"\\ude42x\"]", nullptr,
		  { "\\u escape of a lone low surrogate", "Parse JSONArray: Expect value but found ''\n" } },
		{ "{\"a\": [1, {\"b\": [2, \"c\"]}]}", "{\"a\":[int(1|1),{\"b\":[int(2|2),\"c\"]}]}", {} },
	};
	for (const axParseCase &c : cases) {
		axCommonRecording common;
		axLexer lexer(c.text, static_cast<int>(std::strlen(c.text)), "<implicit json file>", LEXER_ERRORS_AS_WARNINGS);
		JSONValue root;
		const bool ok = root.Parse(lexer);
		EXPECT_EQ(c.tree != nullptr, ok) << c.text;
		if (ok && c.tree) {
			EXPECT_EQ(c.tree, ShowJsonTree(root)) << c.text;
		} else {
			EXPECT_TRUE(root.IsNull()) << c.text;
		}
		std::vector<std::string> expected;
		for (const std::string &r : c.reports) {
			expected.push_back("file <implicit json file>, line 1: " + r);
		}
		EXPECT_EQ(expected, common->warnings) << c.text;
		EXPECT_TRUE(common->errors.empty()) << c.text;
		root.Free();
	}
}

TEST(JsonParse, NumbersEndBeforeTheNextToken) {
	axCommonRecording common;
	const char *text = "{} [1]";
	axLexer lexer(text, static_cast<int>(std::strlen(text)), "<implicit json file>");
	JSONValue root;
	ASSERT_TRUE(root.Parse(lexer));
	axToken next;
	ASSERT_TRUE(lexer.ReadToken(&next));
	EXPECT_STREQ("[", next.Text());
	root.Free();
}

// A reader given a lexer with a token given back leaves plain documents to
// the lexer as well: both routes build the same tree and leave the lexer at
// the same place and line.
TEST(JsonParse, TheScannerReadsAsTheLexerDoes) {
	axCommonRecording common;
	std::vector<std::string> texts = { "{}", "[]", "{\"a\":1,\"a\":[2]}", "[-5, 2.75, -0.5, 0, -0, 0.0]",
		"[1E-5, 1.25E-12, 99999999999, -99999999999, 2147483648, 123456789012345678901234]",
		"{\"n\": null, \"t\": true, \"f\": false}\n\n  [1]", "[\"tab\\tq\\\"\\\\\\n\", \"\xc3\xa9\"]",
		"\r\n\t{\"a\" :\n{ \"b\" : [ [ ], { } ] } }\n", "[\"a\"\n\"b\"]", "[1,2,]", "[\"\\u0041\"]",
		// Escapes of one to four UTF-8 bytes, a pair joined, and a zero byte the lexer reads.
		"[\"\\u00e9\\u4E2D\\ud83d\\ude00 \\u007f\\u0800\", \"a\\u0000b\"]",
		"{\"\\u00e9t\\u00e9\": 1, \"x\": 2, \"\\u00e9t\\u00e9\": [3], \"q\\\"\": {}}",
		// Names and texts too long for a string's own buffer, a long name repeated.
		"{\"a member name of thirty bytes\": \"a text of more than twenty bytes\", \"b\": 1, "
		"\"a member name of thirty bytes\": [\"another text of more than twenty\"]}",
		// Decimals exactly between two floats, just beside one, and too long for one double operation.
		"[16777217.0, 16777217.000000001, 16777218.999999999, 8388609.5, 0.1, 0.7071068, 1.17549435E-38, "
		"1.0E-45, 3.4028235677973366E-38, 9007199254740993.5, 340282356779733661637539395458142568448.0, "
		"0.000000000000000000000000000001, 123456789012345678901.5]",
		// Lower-case exponents, which belong to the number.
		"[1e5, 2.5e-3, -1e+2, 0.5e1, 1.5e-45, 7e-1, 12e0000000000000000000003, 0.1e-22]",
		// Eighteen digits and one more, in the whole part, the fraction and both.
		"[123456789012345678, -123456789012345678, 1234567890123456789, 12345678.9012345678, "
		"1234567890.123456789, 0.00000000000000001, 0.000000000000000001234, 0.5]",
		// A text that ends in a digit, and names repeated among others.
		"[1, 2.5]7", "{\"a\": 1, \"b\": 2, \"c\": 3, \"a\": 4, \"d\": 5, \"b\": [6]}" };
	// Strings whose quote or escape falls at each byte of the scanner's words.
	for (int length = 0; length < 18; length++) {
		const std::string plain(static_cast<size_t>(length), 'a');
		texts.push_back("[\"" + plain + "\", \"" + plain.substr(0, length / 2) + "\\n" + plain.substr(length / 2) + "\"]");
	}
	std::mt19937 random(20261228);
	for (int i = 0; i < 200; i++) {
		texts.push_back(RandomJsonDocument(random, false));
	}
	for (const std::string &text : texts) {
		axLexer scanned(text.data(), static_cast<int>(text.size()), "<json>");
		axLexer lexed(text.data(), static_cast<int>(text.size()), "<json>");
		axToken first;
		ASSERT_TRUE(lexed.ReadToken(&first)) << text;
		lexed.unreadToken(&first);
		JSONValue a;
		JSONValue b;
		ASSERT_TRUE(a.Parse(scanned)) << text;
		ASSERT_TRUE(b.Parse(lexed)) << text;
		EXPECT_EQ(DumpJsonTree(b, true), DumpJsonTree(a, true)) << text;
		EXPECT_EQ(ShowJsonTree(b), ShowJsonTree(a)) << text;
		EXPECT_EQ(b.GetKeys().Num(), a.GetKeys().Num()) << text;
		EXPECT_EQ(lexed.ReadPosition(), scanned.ReadPosition()) << text;
		EXPECT_EQ(lexed.GetLineNum(), scanned.GetLineNum()) << text;
		a.Free();
		b.Free();
	}
	EXPECT_TRUE(common->warnings.empty());
}

// What the scanner takes and what it leaves to the lexer, which reads the
// same trees and gives the messages.
TEST(JsonParse, TheScannerTakesTheEscapesWritersUse) {
	const struct {
		const char *text;
		bool taken;
	} cases[] = {
		{ "[\"\\u00e9\\u4E2D\\ud83d\\ude00\\t\\\"\"]", true },
		{ "{\"\\u00e9\": \"a text longer than twenty bytes\"}", true },
		{ "[0.7071068, -0.25, 1E-5, 123456789012345678901.5]", true },
		{ "[\"\\u0000\"]", false },
		{ "[\"\\ud83d\"]", false },
		{ "[\"\\ud83d\\u0041\"]", false },
		{ "[\"\\ude00\"]", false },
		{ "[\"\\u12\"]", false },
		{ "[\"\\x41\"]", false },
		{ "[\"\\/\"]", false },
		{ "[1e5, 2.5e-3, -1e+2, 0.5e1]", true },
		{ "[0e5]", false },
		{ "[1e]", false },
		{ "[1E+5]", false },
		{ "[1.5f]", false },
		{ "[1.]", false },
		{ "[01]", false },
		{ "[1, -", false },
		{ "[12", false },
		{ "[1.", false },
		{ "[1.5", false },
		{ "[\"ab", false },
		{ "[1, ", false },
		{ "[1]  \n", true },
	};
	for (const auto &c : cases) {
		// Without a terminator, so that reading past the end shows.
		const std::vector<char> bytes(c.text, c.text + std::strlen(c.text));
		axJsonScanner scanner(bytes.data(), bytes.data() + bytes.size());
		JSONValue root;
		EXPECT_EQ(c.taken, scanner.ReadRoot(root)) << c.text;
		EXPECT_EQ(c.taken, !root.IsNull()) << c.text;
		root.Free();
	}
}

// Decimals round to the float strtof gives, also beside and exactly on a
// midpoint between two floats, where rounding through a double would go
// wrong.
TEST(JsonParse, DecimalsRoundAsStrtofRoundsThem) {
	std::mt19937 random(20261228);
	std::vector<std::string> numbers;
	char text[64];
	for (int i = 0; i < 4000; i++) {
		// A mantissa of up to 19 digits with the point anywhere, maybe scaled down.
		std::string digits = std::to_string(random() % 9 + 1);
		const int length = static_cast<int>(random() % 19);
		for (int d = 0; d < length; d++) {
			digits += static_cast<char>('0' + random() % 10);
		}
		const size_t point = random() % digits.size() + 1;
		std::string number = digits.substr(0, point) + "." + (point < digits.size() ? digits.substr(point) : "0");
		const char *const exponents[] = { "E-", "e-", "e+", "e" };
		if (random() % 3 == 0) {
			number += exponents[random() % 4] + std::to_string(random() % 40);
		}
		numbers.push_back((random() % 2 ? "-" : "") + number);
	}
	for (int i = 0; i < 4000; i++) {
		// The midpoint between two floats from 1 to 2^20, to 16 digits: the
		// nearest double is the midpoint itself, though the decimal lies to
		// one side of it.
		const float f = std::ldexp(1.0f + static_cast<float>(random() % (1u << 23)) / (1 << 23), random() % 20);
		const double mid = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1e30f))) / 2;
		std::snprintf(text, sizeof(text), "%.16g", mid);
		numbers.push_back(text);
	}
	for (int i = 0; i < 1000; i++) {
		// From 2^23 on the midpoints are exact short decimals.
		const float f = static_cast<float>((1u << 23) + random() % (7u << 23));
		const double mid = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1e30f))) / 2;
		std::snprintf(text, sizeof(text), "%.1f", mid);
		numbers.push_back(text);
	}
	std::string document = "[";
	for (size_t i = 0; i < numbers.size(); i++) {
		document += (i ? "," : "") + numbers[i];
	}
	document += "]";
	JSONValue root;
	ASSERT_TRUE(root.ParseMemory(document.data(), static_cast<int>(document.size())));
	ASSERT_EQ(static_cast<int>(numbers.size()), root.Size());
	for (size_t i = 0; i < numbers.size(); i++) {
		const float expected = std::strtof(numbers[i].c_str(), nullptr);
		const float read = root.GetElement(static_cast<int>(i)).GetFloat();
		EXPECT_EQ(0, std::memcmp(&expected, &read, sizeof(float))) << numbers[i];
	}
	root.Free();
}

TEST(JsonParse, ErrorsAbandonTheReadAndReleaseWhatWasBuilt) {
	axCommonRecording common;
	const char *text = "{\"a\": [1, {\"b\": [2, 3], \"c\": \"d\"}, {\"e\": x}]}";
	JSONValue root;
	EXPECT_THROW(root.ParseMemory(text, static_cast<int>(std::strlen(text))), axException);
	ASSERT_EQ(1u, common->errors.size());
	EXPECT_EQ("file <implicit json file>, line 1: Parse JSONValue: Unexpect literal token 'x'\n", common->errors[0]);
	EXPECT_TRUE(root.IsNull());
}

TEST(JsonParse, NestingDepthIsCapped) {
	axCommonRecording common;
	for (const char *open : { "[", "{\"a\":" }) {
		const char *close = open[0] == '[' ? "]" : "}";
		// The innermost container is empty.
		std::string deepest = open[0] == '[' ? "[]" : "{}";
		for (int i = 1; i < JSONValue::MAX_DEPTH; i++) {
			deepest = open + deepest + close;
		}
		const std::string tooDeep = open + deepest + close;
		JSONValue root;
		ASSERT_TRUE(root.ParseMemory(deepest.data(), static_cast<int>(deepest.size()))) << open;
		root.Free();
		EXPECT_THROW(root.ParseMemory(tooDeep.data(), static_cast<int>(tooDeep.size())), axException);
		ASSERT_EQ(1u, common->errors.size());
		EXPECT_EQ("file <implicit json file>, line 1: Parse JSON: nesting deeper than 256 levels\n", common->errors[0]);
		common->errors.clear();
		EXPECT_TRUE(root.IsNull());
	}
}

// The JSON chunk of a binary glTF file: exactly its length, no terminator.
TEST(JsonParse, ChunksAreReadWithinTheirLength) {
	axCommonRecording common;
	struct axChunkCase {
		const char *text;
		const char *tree;
		const char *error;
	};
	const axChunkCase cases[] = {
		{ "{\"asset\":{\"version\":\"2.0\"},\"n\":[12]}   ", "{\"asset\":{\"version\":\"2.0\"},\"n\":[int(12|12)]}", nullptr },
		{ "[12", nullptr, "Parse JSONArray: Expect ',' or ']' but found ''\n" },
		{ "{\"asset\":{\"version\":\"2.0", nullptr, "missing trailing quote" },
		{ "[1.5e", nullptr, "Parse JSONArray: Expect ',' or ']' but found ''\n" },
		{ "[1E-", nullptr, "Parse JSONNumber: Except E number value\n" },
	};
	for (const axChunkCase &c : cases) {
		const size_t length = std::strlen(c.text);
		std::unique_ptr<char[]> chunk(new char[length]);
		std::memcpy(chunk.get(), c.text, length);
		JSONValue root;
		if (c.tree) {
			ASSERT_TRUE(root.ParseMemory(chunk.get(), static_cast<int>(length))) << c.text;
			EXPECT_EQ(c.tree, ShowJsonTree(root));
			root.Free();
			continue;
		}
		EXPECT_THROW(root.ParseMemory(chunk.get(), static_cast<int>(length)), axException) << c.text;
		ASSERT_EQ(1u, common->errors.size()) << c.text;
		EXPECT_EQ(std::string("file <implicit json file>, line 1: ") + c.error, common->errors[0]);
		common->errors.clear();
	}
}

TEST(JsonParse, FilesAreReadThroughTheFileSystem) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	fs.AddFile("models/box.gltf", "{\"meshes\": [{\"name\": \"box\"}]}");
	JSONValue root;
	ASSERT_TRUE(root.ParseFile("models/box.gltf"));
	EXPECT_STREQ("box", root.GetMember("meshes").GetElement(0).GetMember("name").GetString());
	root.Free();
	EXPECT_FALSE(root.ParseFile("models/missing.gltf"));
	EXPECT_EQ(0, fs.openFiles);
}

// ---------------------------------------------------------------------------
// Cross-check with Python's json module
// ---------------------------------------------------------------------------

const char *const pythonDump = R"(import json, os, sys
def dump(v, out):
    if v is None: out.append("null")
    elif isinstance(v, bool): out.append("bool %d" % v)
    elif isinstance(v, int): out.append("int %d" % v)
    elif isinstance(v, float): out.append("float %r" % v)
    elif isinstance(v, str): out.append("str " + v.encode("utf-8").hex())
    elif isinstance(v, list):
        out.append("array %d" % len(v))
        for x in v: dump(x, out)
    else:
        out.append("object %d" % len(v))
        for k, x in v.items():
            out.append("key " + k.encode("utf-8").hex())
            dump(x, out)
folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    if not name.endswith(".json"): continue
    print("== " + name)
    try:
        with open(os.path.join(folder, name), "rb") as f:
            out = []
            dump(json.loads(f.read().decode("utf-8")), out)
            print("\n".join(out))
    except ValueError as e:
        print("refused %s" % e)
)";

std::vector<std::string> Lines(const std::string &text) {
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		lines.push_back(line);
	}
	return lines;
}

// Python's double against our float: the same float, or its neighbour when
// the double lies between the two.
bool SameTree(const std::string &ours, const std::vector<std::string> &python, std::string &why) {
	const std::vector<std::string> lines = Lines(ours);
	if (lines.size() != python.size()) {
		why = "different node counts";
		return false;
	}
	for (size_t i = 0; i < lines.size(); i++) {
		if (lines[i] == python[i]) {
			continue;
		}
		if (lines[i].rfind("float ", 0) == 0 && python[i].rfind("float ", 0) == 0) {
			const float f = static_cast<float>(std::strtod(lines[i].c_str() + 6, nullptr));
			const float p = static_cast<float>(std::strtod(python[i].c_str() + 6, nullptr));
			if (f == p || std::nextafter(p, f) == f) {
				continue;
			}
		}
		why = "line " + std::to_string(i) + ": ours '" + lines[i] + "', Python's '" + python[i] + "'";
		return false;
	}
	return true;
}

// Whether the tree holds a number of the exponent format: the writer gives
// those their own text (a bare point, "E+"), which is no strict JSON.
bool HoldsExponentNumber(const JSONValue &value) {
	if (value.type == JSON_NUMBER) {
		return value.numberFormat == JSON_NUMBER_EXP;
	}
	if (value.type == JSON_ARRAY) {
		for (int i = 0; i < value.arrayValue->Num(); i++) {
			if (HoldsExponentNumber(value.GetElement(i))) {
				return true;
			}
		}
	}
	if (value.type == JSON_OBJECT) {
		const JSONObject &object = value.GetObject();
		for (int i = 0; i < object.keys.Num(); i++) {
			if (HoldsExponentNumber(object.keys.NodeAt(i).value)) {
				return true;
			}
		}
	}
	return false;
}

TEST(JsonParse, ReadsTheSameTreesAsPythonsJsonModule) {
	// The reference is part of the test setup (scripts/install-deps.sh test):
	// without it the check fails rather than passing unseen.
	ASSERT_EQ(std::system("python3 -c 'import json' >/dev/null 2>&1"), 0)
		<< "python3 with its json module is not available; scripts/install-deps.sh test installs it";
	axCommonRecording common;
	const std::filesystem::path folder =
		std::filesystem::temp_directory_path() / ("vorn3-json-" + std::to_string(std::random_device()()));
	std::filesystem::create_directories(folder);
	std::ofstream(folder / "dump.py") << pythonDump;

	// Each document, and our writer's text of it, compact and indented,
	// where the writer's text is strict JSON.
	const int count = 300;
	std::mt19937 random(20240611);
	std::map<std::string, std::string> ours;
	for (int i = 0; i < count; i++) {
		const std::string text = RandomJsonDocument(random, false);
		JSONValue root;
		ASSERT_TRUE(root.ParseMemory(text.data(), static_cast<int>(text.size()))) << text;
		char name[32];
		std::snprintf(name, sizeof(name), "%04d", i);
		std::ofstream(folder / (std::string(name) + ".json"), std::ios::binary) << text;
		ours[std::string(name) + ".json"] = DumpJsonTree(root);
		for (int indent : { -1, 0 }) {
			if (HoldsExponentNumber(root)) {
				break;
			}
			axStr written;
			JSONValue::Write(written, root, indent);
			const std::string file = std::string(name) + (indent < 0 ? "c" : "i") + ".json";
			std::ofstream(folder / file, std::ios::binary) << written.Text();
			JSONValue again;
			ASSERT_TRUE(again.ParseMemory(written.Text(), written.Length())) << written.Text();
			ours[file] = DumpJsonTree(again);
			again.Free();
		}
		root.Free();
	}

	const std::string command = "python3 '" + (folder / "dump.py").string() + "' '" + folder.string() + "'";
	FILE *pipe = popen(command.c_str(), "r");
	ASSERT_NE(nullptr, pipe);
	std::string output;
	char buffer[4096];
	for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
		output.append(buffer, n);
	}
	EXPECT_EQ(0, pclose(pipe));
	std::filesystem::remove_all(folder);

	std::map<std::string, std::vector<std::string>> python;
	std::vector<std::string> *current = nullptr;
	for (const std::string &line : Lines(output)) {
		if (line.rfind("== ", 0) == 0) {
			current = &python[line.substr(3)];
		} else if (current) {
			current->push_back(line);
		}
	}
	ASSERT_EQ(ours.size(), python.size());
	for (const auto &entry : ours) {
		std::string why;
		EXPECT_TRUE(SameTree(entry.second, python[entry.first], why)) << entry.first << ": " << why;
	}
	EXPECT_TRUE(common->warnings.empty());
}

}
