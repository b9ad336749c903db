// The declaration manager's start-up registration and its parses of a
// realistic mix, beside the lexer's raw token rate on the same text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/BenchRatios.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/Game.h"
#include "lib/core/Lib.h"
#include "tests/support/LeastScripts.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// About 10 MB of entity definitions, materials, tables, particles and
// effects, as a game's declaration folders hold them.
const std::string &DeclarationText() {
	static std::string text;
	if (text.empty()) {
		for (int i = 0; text.size() < 10u * 1024u * 1024u; i++) {
			const std::string n = std::to_string(i);
			text += "entityDef monster_" + n + " {\n\t\"inherit\"\t\"monster_" + std::to_string(i / 2) +
					"\"\n\t\"health\"\t\"" + n + "\"\n\t\"model\"\t\"models/monster_" + n +
					".md5mesh\"\n\t\"snd_sight\"\t\"monster_sight\"\n\t\"mass\"\t\"200\"\n}\n";
			text += "material textures/wall_" + n + "\n{\n\tqer_editorimage textures/wall_" + n +
					".tga\n\t{\n\t\tblend diffusemap\n\t\tmap textures/wall_" + n + "_d.tga\n\t}\n}\n";
			text += "table flicker_" + n + " { snap { 0, 0.5, 1, 0.25, 0.75 } }\n";
			text += "particle smoke_" + n + " {\n\t{\n\t\tcount 20\n\t\tmaterial textures/smoke\n\t\ttime 1.5\n"
					"\t\tdistribution cylinder 4 4 16\n\t\tsize 2 to 12\n\t\tfadeIn 0.2\n\t}\n}\n";
			text += "fx fx/burst_" + n + " {\n\t{\n\t\tdelay 0\n\t\tduration 0.5\n\t\tlight lights/round, 1, 0.5, 0.2, "
					"300\n\t}\n\t{\n\t\tsound sounds/burst\n\t}\n}\n";
		}
	}
	return text;
}

void StartDecls() {
	declManager->Init();
	game->Init();
}

const char *const DECL_FILE = "def/bench.def";

// The kinds of the mix, as the text names them and as the manager keeps them.
const char *const KINDS[] = {"entityDef", "material", "table", "particle", "fx"};
const axDeclType KIND_TYPES[] = {DECL_ENTITYDEF, DECL_MATERIAL, DECL_TABLE, DECL_PARTICLE, DECL_FX};

// The declarations a side found of each kind, for the pair's check.
void RecordDecls(const char *benchmark, const int (&counts)[5]) {
	std::string text;
	for (int k = 0; k < 5; k++) {
		text += std::string(text.empty() ? "" : " ") + KINDS[k] + " " + std::to_string(counts[k]);
	}
	axBenchRecord(benchmark, text);
}

void BM_DeclRegistration(benchmark::State &state) {
	for (auto _ : state) {
		StartDecls();
		declManager->Shutdown();
	}
	// Those of the generated file: the game adds a definition of its own.
	StartDecls();
	int counts[5] = {};
	for (int k = 0; k < 5; k++) {
		for (int i = 0; i < declManager->GetNumDecls(KIND_TYPES[k]); i++) {
			const axDecl *decl = declManager->DeclByIndex(KIND_TYPES[k], i, false);
			counts[k] += std::strcmp(decl->GetFileName(), DECL_FILE) == 0 ? 1 : 0;
		}
	}
	declManager->Shutdown();
	RecordDecls("BM_DeclRegistration", counts);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DeclarationText().size()));
}
BENCHMARK(BM_DeclRegistration)->Unit(benchmark::kMillisecond);

// The raw token rate of the lexer over the same text.
void BM_LexerTokens(benchmark::State &state) {
	const std::string &text = DeclarationText();
	int64_t tokens = 0;
	for (auto _ : state) {
		axLexer src(text.c_str(), static_cast<int>(text.size()), "bench", DECL_LEXER_FLAGS);
		axToken token;
		while (src.ReadToken(&token)) {
			tokens++;
		}
	}
	// The kinds' names outside every brace: the declarations' heads.
	axLexer src(text.c_str(), static_cast<int>(text.size()), "bench", DECL_LEXER_FLAGS);
	axToken token;
	int counts[5] = {};
	int depth = 0;
	while (src.ReadToken(&token)) {
		depth += token == "{" ? 1 : token == "}" ? -1 : 0;
		for (int k = 0; depth == 0 && k < 5; k++) {
			counts[k] += token == KINDS[k] ? 1 : 0;
		}
	}
	RecordDecls("BM_LexerTokens", counts);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
	benchmark::DoNotOptimize(tokens);
}
BENCHMARK(BM_LexerTokens)->Unit(benchmark::kMillisecond);

// Declarations of one kind of the mix parsed again from their coded text;
// a particle's parse samples its bounds over a thousand seeds.
void BM_DeclParses(benchmark::State &state) {
	StartDecls();
	const axDeclType type = static_cast<axDeclType>(state.range(0));
	const int count = declManager->GetNumDecls(type) < 500 ? declManager->GetNumDecls(type) : 500;
	int64_t parses = 0;
	for (auto _ : state) {
		for (int i = 0; i < count; i++) {
			const_cast<axDecl *>(declManager->DeclByIndex(type, i, false))->Invalidate();
			declManager->DeclByIndex(type, i, true);
			parses++;
		}
	}
	state.SetItemsProcessed(parses);
	declManager->Shutdown();
}
BENCHMARK(BM_DeclParses)
	->Arg(DECL_ENTITYDEF)
	->Arg(DECL_MATERIAL)
	->Arg(DECL_TABLE)
	->Arg(DECL_FX)
	->Arg(DECL_PARTICLE)
	->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	// The manager finds the one generated file in "def"; the game starts
	// with the least scripts.
	axMemoryFileSystem files;
	files.AddFile(DECL_FILE, DeclarationText(), 1);
	files.AddFile(LEAST_SCRIPT_DEFS_PATH, LEAST_SCRIPT_DEFS);
	files.AddFile(LEAST_SCRIPT_MAIN_PATH, LEAST_SCRIPT_MAIN);
	return axRunBenchmarks(argc, argv, {axRecordedPair("BM_DeclRegistration", "BM_LexerTokens",
		"read the same declaration text, as many declarations of each kind found; ours also registers each (a floor, not a peer)")});
}
