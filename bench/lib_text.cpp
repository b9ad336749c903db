// The lexer and the parser against a plain byte scan of the same text, the
// ceiling that memory bandwidth sets.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BenchRatios.h"
#include "lib/core/Lib.h"
#include "lib/text/JsonValue.h"
#include "lib/text/LangDict.h"
#include "lib/text/Lexer.h"
#include "lib/text/MapEntity.h"
#include "lib/text/Parser.h"

namespace {

// About 10 MB of declarations in the shape materials and entity
// definitions have: names, paths, numbers, strings, braces and comments.
const std::string &DeclarationText() {
	// Built on the first call and kept until the program ends, so the benchmarks share one text
	// and the references they hold stay valid.
	static std::string text;
	if (text.empty()) {
		char block[1024];
		// The size is tested before a whole block is added, so the text ends just past 10 MB with
		// its last brace closed.
		for (int i = 0; text.size() < 10u * 1024 * 1024; i++) {
			// The remainders vary the numbers from block to block: block 205 gets "time * 0.5 ] +
			// 2" and "scale 1.25, 10.5".
			std::snprintf(block, sizeof(block),
						  "// panel %d of the base walls\n"
						  "material textures/base_wall/panel_%d\n"
						  "{\n"
						  "\tqer_editorimage\ttextures/base_wall/panel_%d_d.tga\n"
						  "\tsurfaceparm metal\n"
						  "\t{\n"
						  "\t\tblend diffusemap\n"
						  "\t\tmap textures/base_wall/panel_%d_d.tga\n"
						  "\t\trgb 0.5 * sinTable[ time * 0.%d ] + %d\n"
						  "\t}\n"
						  "\t\"editor_usage\" \"Wall panel number %d.\"\n"
						  "\tscale 1.25, %d.5 /* tiling */\n"
						  "}\n\n",
						  i, i, i, i, i % 100, i % 7, i, i % 13);
			text += block;
		}
	}
	return text;
}

// What a reader of a whole text records when it got to the end of it.
const char *const READ_WHOLE = "the whole text read";

// Counts the word starts: one pass, one compare per byte.
void ScanBytes(benchmark::State &state, const std::string &text, const char *name) {
	int words = 0;
	for (auto _ : state) {
		// Reset on each pass, so the count stays that of one reading of the text and cannot
		// overflow over many iterations.
		words = 0;
		bool inWord = false;
		for (const char c : text) {
			// Control bytes count as space along with the blank. Without the cast, bytes from 0x80
			// up would be negative where char is signed and count as space too.
			const bool space = static_cast<unsigned char>(c) <= ' ';
			// Adds 1 only on a step from space to non-space, without a branch: "ab  c" counts 2.
			words += !space && !inWord;
			inWord = !space;
		}
		benchmark::DoNotOptimize(words);
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
	axBenchRecord(name, words > 0 ? READ_WHOLE : "no words found");
}

void BM_ByteScan(benchmark::State &state) {
	ScanBytes(state, DeclarationText(), "BM_ByteScan");
}
BENCHMARK(BM_ByteScan)->Unit(benchmark::kMillisecond);

// Reads the text to its end with a new lexer on each pass, so setting up the lexer is part of the
// time. The flag keeps neighbouring strings apart: the "editor_usage" line gives two tokens, not
// one.
void BM_LexerTokens(benchmark::State &state) {
	const std::string &text = DeclarationText();
	// Runs on over the passes, since SetItemsProcessed takes the total of them.
	int64_t tokens = 0;
	for (auto _ : state) {
		axLexer lex(text.data(), static_cast<int>(text.size()), "bench", LEXER_NO_STRING_JOIN);
		axToken token;
		while (lex.ReadToken(&token)) {
			tokens++;
		}
		// ReadToken also ends the loop when it fails, so HadError is needed to tell the end of the
		// text from an early stop.
		axBenchRecord("BM_LexerTokens", tokens > 0 && !lex.HadError() ? READ_WHOLE : "the lexer stopped on an error");
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
	state.SetItemsProcessed(tokens);
}
BENCHMARK(BM_LexerTokens)->Unit(benchmark::kMillisecond);

// The number of tokens the lexer finds, which BM_ParserTokens must match. An error gives -1, a
// count no pass can reach, so the comparison then fails.
int64_t LexerTokenCount(const std::string &text) {
	axLexer lex(text.data(), static_cast<int>(text.size()), "bench", LEXER_NO_STRING_JOIN);
	axToken token;
	int64_t tokens = 0;
	while (lex.ReadToken(&token)) {
		tokens++;
	}
	return lex.HadError() ? -1 : tokens;
}

void BM_ParserTokens(benchmark::State &state) {
	const std::string &text = DeclarationText();
	// Counted once before the timed loop, with the same flags as the parser gets; other flags
	// could join strings and change the count.
	const int64_t lexed = LexerTokenCount(text);
	int64_t tokens = 0;
	for (auto _ : state) {
		axParser parser(text.data(), static_cast<int>(text.size()), "bench", LEXER_NO_STRING_JOIN);
		axToken token;
		// Kept apart from the running total, because each pass is checked against the lexer's
		// count by itself.
		int64_t pass = 0;
		while (parser.ReadToken(&token)) {
			pass++;
		}
		tokens += pass;
		// The parser hands on every token the lexer reads of a text without directives.
		axBenchRecord("BM_ParserTokens", pass == lexed ? READ_WHOLE : "the parser read other tokens than the lexer");
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
	state.SetItemsProcessed(tokens);
}
BENCHMARK(BM_ParserTokens)->Unit(benchmark::kMillisecond);

// About 21 MB in the shape of a glTF document: nodes with names and
// transforms, accessors with their bounds, and long arrays of numbers.
const std::string &JsonText() {
	static std::string text;
	if (text.empty()) {
		text = "{\"asset\": {\"version\": \"2.0\", \"generator\": \"bench\"},\n\"nodes\": [\n";
		char block[1024];
		// Each node ends in a comma, so the array stays open until the closing text after the
		// loop. Node 1000 gets mesh 30 and the translation 0.5, -1.25, 0.125.
		for (int i = 0; text.size() < 21u * 1024 * 1024; i++) {
			std::snprintf(block, sizeof(block),
						  "  {\"name\": \"node_%d\", \"mesh\": %d, \"translation\": [%d.5, -%d.25, 0.125],\n"
						  "   \"rotation\": [0, 0.7071068, 0, 0.7071068], \"scale\": [1, 1, 1],\n"
						  "   \"extras\": {\"visible\": true, \"layer\": null, \"weights\": [%d, %d, %d, %d, 1E-5]},\n"
						  "   \"children\": [%d, %d, %d]},\n",
						  i, i % 97, i % 1000, i % 333, i, i + 1, i + 2, i + 3, i + 1, i + 2, i + 3);
			text += block;
		}
		// A last node without a comma, which JSON needs before the closing bracket.
		text += "  {\"name\": \"last\"}\n]}\n";
	}
	return text;
}

// Whether our tree holds what RapidJSON read: kinds, member names in
// order, texts, and numbers as our reader keeps them.
bool SameTree(const JSONValue &ours, const rapidjson::Value &theirs) {
	// Walks both trees together and stops at the first difference; arrays and objects recurse into
	// their children.
	switch (ours.type) {
	case JSON_NULL:
		return theirs.IsNull();
	case JSON_BOOL:
		return theirs.IsBool() && ours.GetBool() == theirs.GetBool();
	case JSON_STRING:
		// The lengths are compared first, so memcmp never reads past the shorter text.
		return theirs.IsString() && ours.Size() == static_cast<int>(theirs.GetStringLength()) &&
			   std::memcmp(ours.GetString(), theirs.GetString(), theirs.GetStringLength()) == 0;
	case JSON_NUMBER:
		// A number that RapidJSON holds as an int must have been kept as an integer by our reader
		// too; 1 read as 1.0 would count as a difference.
		if (theirs.IsInt()) {
			return ours.numberFormat == JSON_NUMBER_INT && ours.GetInt() == theirs.GetInt();
		}
		// Our reader's value is taken as a float, so RapidJSON's double is rounded to one first;
		// 0.7071068 would not compare equal as a double.
		return theirs.IsNumber() && ours.GetFloat() == static_cast<float>(theirs.GetDouble());
	case JSON_ARRAY:
		if (!theirs.IsArray() || ours.Size() != static_cast<int>(theirs.Size())) {
			return false;
		}
		for (int i = 0; i < ours.Size(); i++) {
			if (!SameTree(ours.GetElement(i), theirs[static_cast<rapidjson::SizeType>(i)])) {
				return false;
			}
		}
		return true;
	case JSON_OBJECT: {
		// Equal counts keep the index into keys within range in the loop below.
		if (!theirs.IsObject() || ours.Size() != static_cast<int>(theirs.MemberCount())) {
			return false;
		}
		int i = 0;
		for (auto member = theirs.MemberBegin(); member != theirs.MemberEnd(); ++member, i++) {
			// The i-th key is held against the i-th member, so order matters. The value is then
			// fetched by name, which puts the lookup to the test as well.
			const axStr &name = ours.objectValue->keys[i];
			if (name.Length() != static_cast<int>(member->name.GetStringLength()) ||
				std::memcmp(name.Text(), member->name.GetString(), member->name.GetStringLength()) != 0 ||
				!SameTree(ours.GetMember(name.Text()), member->value)) {
				return false;
			}
		}
		return true;
	}
	default:
		return false;
	}
}

// A level source of 50,000 six-sided brushes in the world and a few
// hundred entities around them, as the editor writes it.
const std::string &MapText() {
	static std::string text;
	if (text.empty()) {
		// The world's brace stays open here, so that the brushes fall inside it; it is closed
		// after the loop.
		text = "Version 2\n// entity 0\n{\n\"classname\" \"worldspawn\"\n";
		char side[256];
		for (int i = 0; i < 50000; i++) {
			text += "// primitive " + std::to_string(i) + "\n{\n brushDef3\n {\n";
			// The brushes stand on a grid of 100 by 100 with a new layer after each 10,000, five
			// layers in all. Brush 12345 lies at x 2880, y 1472, z 128.
			const int x = (i % 100) * 64;
			const int y = (i / 100 % 100) * 64;
			const int z = i / 10000 * 128;
			// Each row is a, b, c, d of a plane where ax + by + cz + d = 0, with the normal
			// pointing out of the box. For x = 64 the last two rows, -1 0 0 64 and 1 0 0 -128,
			// bound it between 64 and 128.
			const int planes[6][4] = { { 0, 0, -1, z }, { 0, 0, 1, -(z + 128) }, { 0, -1, 0, y },
									   { 0, 1, 0, -(y + 64) }, { -1, 0, 0, x }, { 1, 0, 0, -(x + 64) } };
			for (const int *p : planes) {
				std::snprintf(side, sizeof(side),
							  "  ( %d %d %d %d ) ( ( 0.0078125 0 0.5 ) ( 0 0.0078125 %d.25 ) ) \"textures/base_wall/panel_%d\" 0 0 0\n",
							  p[0], p[1], p[2], p[3], i % 7, i % 31);
				text += side;
			}
			text += " }\n}\n";
		}
		text += "}\n";
		// Numbered from 1, as the world is entity 0; with it the text has the 301 entities
		// BM_MapParse expects.
		for (int i = 1; i <= 300; i++) {
			std::snprintf(side, sizeof(side),
						  "// entity %d\n{\n\"classname\" \"light\"\n\"name\" \"light_%d\"\n\"origin\" \"%d 32 96\"\n"
						  "\"light_radius\" \"300 300 300\"\n}\n",
						  i, i, i * 64);
			text += side;
		}
	}
	return text;
}

void BM_MapByteScan(benchmark::State &state) {
	ScanBytes(state, MapText(), "BM_MapByteScan");
}
BENCHMARK(BM_MapByteScan)->Unit(benchmark::kMillisecond);

// The entities of the text as the map file reads them, through the lexer
// of its flags; the file system's part, a single read, is left out.
void BM_MapParse(benchmark::State &state) {
	const std::string &text = MapText();
	for (auto _ : state) {
		axLexer src(text.data(), static_cast<int>(text.size()), "maps/bench.map", MAP_LEXER_FLAGS);
		// The version line has to be consumed before the first entity. Its number is read but not
		// used: Parse is given CURRENT_MAP_VERSION.
		src.CheckTokenString("Version");
		axToken version;
		src.ReadTokenOnLine(&version);
		int entities = 0;
		// A null pointer ends the loop. The second argument is true for the first entity only, the
		// world.
		while (axMapEntity *entity = axMapEntity::Parse(src, entities == 0, CURRENT_MAP_VERSION)) {
			benchmark::DoNotOptimize(entity->GetGeometryCRC());
			// The entity belongs to the caller, and its release counts in the measured time.
			delete entity;
			entities++;
		}
		// Parse may also end the loop early, so only the full count, one world and 300 lights,
		// shows that the text was read to its end.
		if (entities != 301) {
			state.SkipWithError("the map did not parse");
		}
		axBenchRecord("BM_MapParse", entities == 301 ? READ_WHOLE : "the map did not parse");
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MapParse)->Unit(benchmark::kMillisecond);

void BM_JsonByteScan(benchmark::State &state) {
	ScanBytes(state, JsonText(), "BM_JsonByteScan");
}
BENCHMARK(BM_JsonByteScan)->Unit(benchmark::kMillisecond);

// The lexer alone on the JSON text. It needs no flag against joining strings, because in JSON a
// colon, comma or bracket stands between two of them.
void BM_JsonTokens(benchmark::State &state) {
	const std::string &text = JsonText();
	for (auto _ : state) {
		axLexer lex(text.data(), static_cast<int>(text.size()), "bench");
		axToken token;
		while (lex.ReadToken(&token)) {
		}
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonTokens)->Unit(benchmark::kMillisecond);

void BM_JsonParse(benchmark::State &state) {
	const std::string &text = JsonText();
	for (auto _ : state) {
		JSONValue root;
		const bool parsed = root.ParseMemory(text.data(), static_cast<int>(text.size()));
		if (!parsed) {
			state.SkipWithError("the document did not parse");
		}
		axBenchRecord("BM_JsonParse", parsed ? READ_WHOLE : "the document did not parse");
		benchmark::DoNotOptimize(root.Size());
		// Freed inside the timed loop, as the RapidJSON document is by its destructor at the end
		// of each pass; both sides pay for building and releasing the tree.
		root.Free();
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond);

// The same document read by RapidJSON into its own tree, after checking
// once that both readers build the same tree.
void BM_JsonParseRapidJson(benchmark::State &state) {
	const std::string &text = JsonText();
	{
		// The scope ends before the timing starts, so the trees used for the check are gone by
		// then.
		JSONValue root;
		rapidjson::Document document;
		document.Parse(text.data(), text.size());
		// The order matters: the trees are compared only after both readers have succeeded.
		const bool same = root.ParseMemory(text.data(), static_cast<int>(text.size())) && !document.HasParseError() &&
						  SameTree(root, document);
		// Freed before the result is looked at, so the early return below leaves nothing behind.
		root.Free();
		if (!same) {
			state.SkipWithError("the two readers built different trees");
			axBenchRecord("BM_JsonParseRapidJson", "a tree other than ours");
			return;
		}
		axBenchRecord("BM_JsonParseRapidJson", READ_WHOLE);
	}
	for (auto _ : state) {
		rapidjson::Document document;
		document.Parse(text.data(), text.size());
		benchmark::DoNotOptimize(document.IsObject());
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseRapidJson)->Unit(benchmark::kMillisecond);

// Parses once outside the timing and writes the tree into a new string on each pass, so the growth
// of the string is measured too.
void BM_JsonWrite(benchmark::State &state) {
	const std::string &text = JsonText();
	JSONValue root;
	root.ParseMemory(text.data(), static_cast<int>(text.size()));
	int64_t bytes = 0;
	for (auto _ : state) {
		axStr out;
		JSONValue::Write(out, root);
		// Counts what was written, not the source text, since the two need not be of the same
		// length.
		bytes += out.Length();
	}
	root.Free();
	state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_JsonWrite)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Inputs that double: each time should double with them (the fitted
// complexity is N), or stay flat where a budget ends the work.
// ---------------------------------------------------------------------------

template <class Make, class Read> void Doubling(benchmark::State &state, Make make, Read read) {
	// Made once, outside the timing. What the number means is up to make: bytes of text, repeated
	// pieces, members or depth.
	const std::string text = make(static_cast<int>(state.range(0)));
	for (auto _ : state) {
		read(text);
	}
	// The fit runs over the number given to make, not over the length of the text, so make has to
	// let the text grow in step with it for a linear fit to mean anything.
	state.SetComplexityN(state.range(0));
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// Registers a benchmark at each power of two between the bounds: 1 << 16 to 1 << 20 gives five
// sizes. The linear fit is taken over them.
#define DOUBLING(name, from, to) BENCHMARK(name)->RangeMultiplier(2)->Range(from, to)->Complexity(benchmark::oN)

void BM_ReadRestOfLine(benchmark::State &state) {
	Doubling(
		state, [](int n) { return std::string(static_cast<size_t>(n), 'a') + "\n"; },
		[](const std::string &text) {
			axLexer lex(text.data(), static_cast<int>(text.size()), "bench");
			axStr line;
			benchmark::DoNotOptimize(lex.ReadRestOfLine(line));
		});
}
DOUBLING(BM_ReadRestOfLine, 1 << 16, 1 << 20);

// Short words apart by control bytes after a backslash, read by the parser
// as the rest of the line.
void BM_ParserRestOfLine(benchmark::State &state) {
	Doubling(
		state,
		[](int n) {
			// Pieces of three bytes follow the backslash until n is reached: 65536 is met exactly,
			// with 21845 pieces.
			std::string text = "\\";
			while (static_cast<int>(text.size()) < n) {
				text += "ab\x01";
			}
			return text + "\n";
		},
		[](const std::string &text) {
			axParser parser(text.data(), static_cast<int>(text.size()), "bench");
			axStr line;
			benchmark::DoNotOptimize(parser.ParseRestOfLine(line));
		});
}
DOUBLING(BM_ParserRestOfLine, 1 << 16, 1 << 20);

// Adjacent strings, each "ab", that make one token.
std::string AdjacentStrings(int n) {
	// Five bytes per string, so n = 16384 makes 81920 bytes of text and a joined token of 32768
	// characters.
	std::string text;
	for (int i = 0; i < n; i++) {
		text += "\"ab\" ";
	}
	return text;
}

// The lexer's first token of the text.
void ReadFirstToken(const std::string &text) {
	// Without LEXER_NO_STRING_JOIN a single ReadToken has to take in the whole run of strings, so
	// this one call is the full work.
	axLexer lex(text.data(), static_cast<int>(text.size()), "bench");
	axToken token;
	lex.ReadToken(&token);
	benchmark::DoNotOptimize(token.Length());
}

void BM_LexerStringJoin(benchmark::State &state) {
	Doubling(state, AdjacentStrings, ReadFirstToken);
}
DOUBLING(BM_LexerStringJoin, 1 << 14, 1 << 18);

// A define of one such string used many times in a row: the parser joins
// the expansions.
void BM_ParserDefineStringJoin(benchmark::State &state) {
	Doubling(
		state,
		[](int n) {
			// For n = 3 the line after the define is "S S S ", which joins to the one token
			// "ababab".
			std::string text = "#define S \"ab\"\n";
			for (int i = 0; i < n; i++) {
				text += "S ";
			}
			return text;
		},
		[](const std::string &text) {
			axParser parser(text.data(), static_cast<int>(text.size()), "bench");
			axToken token;
			parser.ReadToken(&token);
			benchmark::DoNotOptimize(token.Length());
		});
}
DOUBLING(BM_ParserDefineStringJoin, 1 << 14, 1 << 18);

void BM_LexerEscapes(benchmark::State &state) {
	Doubling(
		state,
		[](int n) {
			// One string of n escapes, two bytes each in the text and one character each in the
			// token.
			std::string text = "\"";
			for (int i = 0; i < n; i++) {
				text += "\\n";
			}
			return text + "\"";
		},
		ReadFirstToken);
}
DOUBLING(BM_LexerEscapes, 1 << 15, 1 << 19);

// Parse and release as one step. The size is read before Free, while the tree still stands.
void ParseJson(const std::string &text) {
	JSONValue root;
	root.ParseMemory(text.data(), static_cast<int>(text.size()));
	benchmark::DoNotOptimize(root.Size());
	root.Free();
}

void BM_JsonStringEscapes(benchmark::State &state) {
	Doubling(
		state,
		[](int n) {
			std::string text = "[\"";
			for (int i = 0; i < n; i++) {
				text += "\\t\\u00e9";
			}
			return text + "\"]";
		},
		ParseJson);
}
DOUBLING(BM_JsonStringEscapes, 1 << 14, 1 << 18);

void BM_JsonObjectMembers(benchmark::State &state) {
	Doubling(
		state,
		[](int n) {
			// The names differ, so the object really grows to n members: n = 3 gives
			// {"m0":0,"m1":1,"m2":2}.
			std::string text = "{";
			for (int i = 0; i < n; i++) {
				text += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":" + std::to_string(i);
			}
			return text + "}";
		},
		ParseJson);
}
DOUBLING(BM_JsonObjectMembers, 1 << 13, 1 << 17);

// Blocks nested eight deep, each line indented to its depth.
std::string NestedBlocks(int n) {
	std::string text = "{\n";
	// A block is 16 lines, eight opening and eight closing, so n is close to the number of lines:
	// 1024 gives 64 blocks, and the outer braces add two lines.
	for (int block = 0; block < n / 16; block++) {
		for (int d = 1; d <= 8; d++) {
			text += std::string(static_cast<size_t>(d), '\t') + "name" + std::to_string(d) + " {\n";
		}
		for (int d = 8; d >= 1; d--) {
			text += std::string(static_cast<size_t>(d), '\t') + "}\n";
		}
	}
	return text + "}\n";
}

// The section rebuilt from its tokens, and copied exactly, each indented.
void ReadBracedSection(const std::string &text) {
	// Goes through the parser, token by token; ReadBracedSectionExact below takes the lexer's own
	// copy of the same text, so the two can be set side by side.
	axParser parser(text.data(), static_cast<int>(text.size()), "bench");
	axStr out;
	benchmark::DoNotOptimize(parser.ParseBracedSection(out, 0));
}

void ReadBracedSectionExact(const std::string &text) {
	axLexer lex(text.data(), static_cast<int>(text.size()), "bench");
	axStr out;
	benchmark::DoNotOptimize(lex.ParseBracedSectionExact(out, 0));
}

void BM_BracedSection(benchmark::State &state) {
	Doubling(state, NestedBlocks, ReadBracedSection);
}
DOUBLING(BM_BracedSection, 1 << 10, 1 << 14);

void BM_BracedSectionExact(benchmark::State &state) {
	Doubling(state, NestedBlocks, ReadBracedSectionExact);
}
DOUBLING(BM_BracedSectionExact, 1 << 10, 1 << 14);

// Braces nested as deep as the text is long, one to a line: what is written
// stays linear in the text however deep the nesting goes.
std::string DeepBraces(int n) {
	// n / 4 levels: 16384 gives 4096 levels in 24,576 bytes. Indenting each line to its full depth
	// would write about 16.8 million tabs for it, which is the growth these two benchmarks would
	// show.
	std::string text;
	for (int i = 0; i < n / 4; i++) {
		text += "{ a\n";
	}
	for (int i = 0; i < n / 4; i++) {
		text += "}\n";
	}
	return text;
}

void BM_DeepBracedSection(benchmark::State &state) {
	Doubling(state, DeepBraces, ReadBracedSection);
}
DOUBLING(BM_DeepBracedSection, 1 << 10, 1 << 14);

void BM_DeepBracedSectionExact(benchmark::State &state) {
	Doubling(state, DeepBraces, ReadBracedSectionExact);
}
DOUBLING(BM_DeepBracedSectionExact, 1 << 10, 1 << 14);

// Defines each expanding to two uses of the one before: the work doubles
// with every define until the source's budget of added tokens ends it.
void BM_DoublingDefines(benchmark::State &state) {
	Doubling(
		state,
		[](int n) {
			// D3 stands for 8 x's and D8 for 256, while the text grows by only one line per
			// define; D64 would be 2^64 tokens.
			std::string text = "#define D0 x\n";
			for (int i = 1; i <= n; i++) {
				text += "#define D" + std::to_string(i) + " D" + std::to_string(i - 1) + " D" + std::to_string(i - 1) + "\n";
			}
			return text + "D" + std::to_string(n) + "\n";
		},
		[](const std::string &text) {
			// Running out of the budget is the expected end for the larger sizes, so the flags
			// keep it from being reported as an error.
			axParser parser(text.data(), static_cast<int>(text.size()), "bench", LEXER_QUIET_ERRORS | LEXER_ERRORS_AS_WARNINGS);
			axToken token;
			int tokens = 0;
			while (parser.ReadToken(&token)) {
				tokens++;
			}
			benchmark::DoNotOptimize(tokens);
		});
}
// Fitted to a constant, not to N: once the budget ends the work, more defines should add next to
// nothing.
BENCHMARK(BM_DoublingDefines)->RangeMultiplier(2)->Range(8, 64)->Complexity(benchmark::o1);

// The first entity is the world and the others are info_null. The keys are numbered, so no two in
// an entity are the same.
std::string MapWith(int entities, int keys) {
	std::string text = "Version 2\n";
	for (int e = 0; e < entities; e++) {
		text += "{\n\"classname\" \"" + std::string(e ? "info_null" : "worldspawn") + "\"\n";
		for (int k = 0; k < keys; k++) {
			text += "\"key" + std::to_string(k) + "\" \"" + std::to_string(k) + "\"\n";
		}
		text += "}\n";
	}
	return text;
}

// Reads the entities as BM_MapParse does, but without the geometry checksum, as these maps have no
// brushes.
void ReadMap(const std::string &text) {
	axLexer src(text.data(), static_cast<int>(text.size()), "maps/bench.map", MAP_LEXER_FLAGS);
	src.CheckTokenString("Version");
	axToken version;
	src.ReadTokenOnLine(&version);
	bool world = true;
	while (axMapEntity *entity = axMapEntity::Parse(src, world, CURRENT_MAP_VERSION)) {
		benchmark::DoNotOptimize(entity->epairs.GetNumKeyVals());
		delete entity;
		world = false;
	}
}

// One entity with n keys, to show how the cost of adding a key changes as the entity fills up.
void BM_MapEntityKeys(benchmark::State &state) {
	Doubling(state, [](int n) { return MapWith(1, n); }, ReadMap);
}
DOUBLING(BM_MapEntityKeys, 1 << 12, 1 << 16);

// The opposite shape: n entities with two keys each beside the classname, so the cost per entity
// is what grows.
void BM_MapEntities(benchmark::State &state) {
	Doubling(state, [](int n) { return MapWith(n, 2); }, ReadMap);
}
DOUBLING(BM_MapEntities, 1 << 12, 1 << 16);

// Has no text to parse, so it does not use Doubling; the dictionary is built and destroyed on each
// pass, and formatting the keys counts in the time.
void BM_LangDictEntries(benchmark::State &state) {
	const int n = static_cast<int>(state.range(0));
	for (auto _ : state) {
		axLangDict dict;
		char key[32];
		for (int i = 0; i < n; i++) {
			// Up to 65536 entries the number fits in five digits, so the keys are of one length at
			// each size.
			std::snprintf(key, sizeof(key), "#str_%05d", i);
			dict.AddKeyVal(key, "a string of the table");
		}
		benchmark::DoNotOptimize(dict.GetNumKeyVals());
	}
	state.SetComplexityN(n);
}
DOUBLING(BM_LangDictEntries, 1 << 12, 1 << 16);

}

// The names here must match those of the BENCHMARK lines and of the axBenchRecord calls, since the
// pairs refer to both sides by text. The doubling benchmarks stand in no pair; their result is the
// fitted complexity.
int main(int argc, char **argv) {
	return axRunBenchmarks(argc, argv,
		{
			axRecordedPair("BM_LexerTokens", "BM_ByteScan", "read the same declarations to the end; a floor: a byte scan, not a peer"),
			axRecordedPair("BM_ParserTokens", "BM_ByteScan", "read the same declarations to the end, every token the lexer finds; a floor: a byte scan, not a peer"),
			axRecordedPair("BM_MapParse", "BM_MapByteScan", "read the same map text to the end, all 301 entities; a floor: a byte scan, not a peer"),
			axRecordedPair("BM_JsonParse", "BM_JsonByteScan", "read the same 21 MB JSON document to the end; a floor: a byte scan, not a peer"),
			axRecordedPair("BM_JsonParse", "BM_JsonParseRapidJson", "parse the same 21 MB JSON document into a tree, the two trees checked equal"),
		});
}
