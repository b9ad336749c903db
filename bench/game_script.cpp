// Compiling a script near the program's limits, beside a plain byte scan
// and the parser's token rate over the same text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

// Compiles the text afresh in every iteration, over an empty definitions file.
void CompileEveryIteration(benchmark::State &state, const std::string &text) {
	axMemoryFileSystem fs;
	fs.AddFile("script/vorn_defs.script", "");
	std::unique_ptr<axProgram> program = std::make_unique<axProgram>();
	for (auto _ : state) {
		program->BeginCompile();
		benchmark::DoNotOptimize(program->CompileText("bench.script", text.c_str(), false));
	}
}

void BM_ScriptCompile(benchmark::State &state) {
	const std::string text = ScriptText(static_cast<int>(state.range(0)));
	CompileEveryIteration(state, text);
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
	CompileEveryIteration(state, text);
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
	for (auto _ : state) {
		const std::string console = "void ConsoleFunction_" + std::to_string(line) + "() {x = 2.5;}\n";
		benchmark::DoNotOptimize(program->CompileText("console", console.c_str(), true));
		if (++line == 100) {
			state.PauseTiming();
			program->Restart();
			line = 0;
			state.ResumeTiming();
		}
	}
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
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScriptByteScan)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_ScriptTokens(benchmark::State &state) {
	const std::string text = ScriptText(static_cast<int>(state.range(0)));
	for (auto _ : state) {
		axParser parser;
		parser.loadMemory(text.c_str(), static_cast<int>(text.size()), "bench.script");
		axToken token;
		int tokens = 0;
		while (parser.ReadToken(&token)) {
			tokens++;
		}
		benchmark::DoNotOptimize(tokens);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScriptTokens)->Arg(3000)->Unit(benchmark::kMillisecond);

}
