// The lexer and the parser against a plain byte scan of the same text, the
// ceiling that memory bandwidth sets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "lib/core/Lib.h"
#include "lib/text/Lexer.h"
#include "lib/text/Parser.h"

namespace {

// About 10 MB of declarations in the shape materials and entity
// definitions have: names, paths, numbers, strings, braces and comments.
const std::string &DeclarationText() {
	static std::string text;
	if (text.empty()) {
		char block[1024];
		for (int i = 0; text.size() < 10u * 1024 * 1024; i++) {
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

void BM_ByteScan(benchmark::State &state) {
	const std::string &text = DeclarationText();
	for (auto _ : state) {
		// Counts the word starts: one pass, one compare per byte.
		int words = 0;
		bool inWord = false;
		for (const char c : text) {
			const bool space = static_cast<unsigned char>(c) <= ' ';
			words += !space && !inWord;
			inWord = !space;
		}
		benchmark::DoNotOptimize(words);
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ByteScan)->Unit(benchmark::kMillisecond);

void BM_LexerTokens(benchmark::State &state) {
	const std::string &text = DeclarationText();
	int64_t tokens = 0;
	for (auto _ : state) {
		axLexer lex(text.data(), static_cast<int>(text.size()), "bench", LEXER_NO_STRING_JOIN);
		axToken token;
		while (lex.ReadToken(&token)) {
			tokens++;
		}
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
	state.SetItemsProcessed(tokens);
}
BENCHMARK(BM_LexerTokens)->Unit(benchmark::kMillisecond);

void BM_ParserTokens(benchmark::State &state) {
	const std::string &text = DeclarationText();
	int64_t tokens = 0;
	for (auto _ : state) {
		axParser parser(text.data(), static_cast<int>(text.size()), "bench", LEXER_NO_STRING_JOIN);
		axToken token;
		while (parser.ReadToken(&token)) {
			tokens++;
		}
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
	state.SetItemsProcessed(tokens);
}
BENCHMARK(BM_ParserTokens)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv) {
	axLib::Init();
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	axLib::Shutdown();
	return 0;
}
