// Compiling a script near the program's limits, beside a plain byte scan
// and the parser's token rate over the same text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchRatios.h"
#include "game/script/Script_Program.h"
#include "lib/text/Parser.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// functions × 26 statements, one distinct constant per statement up to
// 20,000 at 3,000 functions (scaled down with the functions).
std::string ScriptText(int functions) {
	const int distinct = 20000 * functions / 3000;
	std::string text = "float x;\n";
	int constant = 0;
	for (int f = 0; f < functions; f++) {
		text += "void f" + std::to_string(f) + "() {\n";
		for (int s = 0; s < 26; s++) {
			text += "\tx = " + std::to_string(constant % distinct) + ".5;\n";
			constant++;
		}
		text += "}\n";
	}
	return text;
}

// What a side read of the text: the functions it met, and the bytes, for
// the pairs' checks.
void RecordRead(const std::string &benchmark, int functions, size_t bytes) {
	axBenchRecord(benchmark, std::to_string(functions) + " functions in " + std::to_string(bytes) + " bytes");
}

// Compiles the text afresh in every iteration, over an empty definitions
// file; then what the last compile left, checked by the caller.
template <typename Check> void CompileEveryIteration(benchmark::State &state, const std::string &text, Check check) {
	axMemoryFileSystem fs;
	fs.AddFile("script/vorn_defs.script", "");
	std::unique_ptr<axProgram> program = std::make_unique<axProgram>();
	bool compiled = false;
	for (auto _ : state) {
		program->BeginCompile();
		compiled = program->CompileText("bench.script", text.c_str(), false);
		benchmark::DoNotOptimize(compiled);
	}
	check(*program, compiled);
}

void BM_ScriptCompile(benchmark::State &state) {
	const int functions = static_cast<int>(state.range(0));
	const std::string text = ScriptText(functions);
	CompileEveryIteration(state, text, [&](const axProgram &program, bool compiled) {
		int found = 0;
		for (int f = 0; compiled && f < functions; f++) {
			found += program.FindFunction(("f" + std::to_string(f)).c_str()) != nullptr;
		}
		RecordRead("BM_ScriptCompile/" + std::to_string(functions), found, compiled ? text.size() : 0);
	});
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScriptCompile)->Arg(750)->Arg(3000)->Unit(benchmark::kMillisecond);

// One function with one distinct float constant per statement: each takes a
// definition and a constant entry, so the lists grow with the count.
void BM_ScriptConstants(benchmark::State &state) {
	const int count = static_cast<int>(state.range(0));
	std::string text = "float x;\nvoid f() {\n";
	for (int i = 0; i < count; i++) {
		text += "\tx = " + std::to_string(i) + ".5;\n";
	}
	text += "}\n";
	// The statements the constants added, beside those of the empty function.
	axMemoryFileSystem fs;
	fs.AddFile("script/vorn_defs.script", "");
	axProgram empty;
	empty.BeginCompile();
	empty.CompileText("bench.script", "float x;\nvoid f() {\n}\n", false);
	const int emptyStatements = empty.NumStatements();
	CompileEveryIteration(state, text, [&](const axProgram &program, bool compiled) {
		axBenchRecord("BM_ScriptConstants/" + std::to_string(count),
			compiled ? program.NumStatements() - emptyStatements : 0);
	});
}
BENCHMARK(BM_ScriptConstants)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// A console line of one function, in a level whose program already holds
// that many functions; the level restarts every 100 lines.
void BM_ScriptConsoleLine(benchmark::State &state) {
	const std::string text = ScriptText(static_cast<int>(state.range(0)));
	axMemoryFileSystem fs;
	fs.AddFile("script/vorn_defs.script", "");
	std::unique_ptr<axProgram> program = std::make_unique<axProgram>();
	program->BeginCompile();
	program->CompileText("bench.script", text.c_str(), false);
	program->FinishCompile();
	int line = 0;
	int64_t failed = 0;
	for (auto _ : state) {
		const std::string console = "void ConsoleFunction_" + std::to_string(line) + "() {x = 2.5;}\n";
		failed += !program->CompileText("console", console.c_str(), true);
		if (++line == 100) {
			state.PauseTiming();
			program->Restart();
			line = 0;
			state.ResumeTiming();
		}
	}
	axBenchRecord("BM_ScriptConsoleLine/" + std::to_string(state.range(0)), std::to_string(failed) + " lines failed");
}
BENCHMARK(BM_ScriptConsoleLine)->Arg(100)->Arg(2900)->Unit(benchmark::kMicrosecond);

void BM_ScriptByteScan(benchmark::State &state) {
	const std::string text = ScriptText(static_cast<int>(state.range(0)));
	for (auto _ : state) {
		unsigned sum = 0;
		for (unsigned char c : text) {
			sum += c;
		}
		benchmark::DoNotOptimize(sum);
	}
	int functions = 0;
	for (size_t at = text.find("void f"); at != std::string::npos; at = text.find("void f", at + 1)) {
		functions++;
	}
	RecordRead("BM_ScriptByteScan/" + std::to_string(state.range(0)), functions, text.size());
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScriptByteScan)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_ScriptTokens(benchmark::State &state) {
	const std::string text = ScriptText(static_cast<int>(state.range(0)));
	int functions = 0;
	for (auto _ : state) {
		axParser parser;
		parser.loadMemory(text.c_str(), static_cast<int>(text.size()), "bench.script");
		axToken token;
		int tokens = 0;
		functions = 0;
		while (parser.ReadToken(&token)) {
			tokens++;
			functions += token == "void";
		}
		benchmark::DoNotOptimize(tokens);
	}
	RecordRead("BM_ScriptTokens/" + std::to_string(state.range(0)), functions, text.size());
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScriptTokens)->Arg(3000)->Unit(benchmark::kMillisecond);

}
