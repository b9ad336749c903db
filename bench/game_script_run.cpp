// Script threads at work: a numeric loop, recursive calls and string
// building beside the same programs in Lua 5.4 (each side's result checked
// against the same work done here) and in plain C++, and thread
// wake-ups through the game's event queue beside a priority queue of the
// same times.
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstring>
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "game/GameWorld.h"
#include "game/script/Script_Opcodes.h"
#include "game/script/Script_Thread.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// The counts double as inputs: each is written to the script's n or passed to Lua as an argument,
// and 200000 and 20000 are both whole numbers a float holds exactly, so the script's float counter
// reaches them without rounding.
const int LOOP_ROUNDS = 200000;
const int FIB_N = 20;
const int BUILD_ROUNDS = 20000;
const int SLEEPERS = 1000;

// The programs take their input from n and leave results in x, s and rounds, because Run starts a
// function without arguments. That is why fib has the wrapper callFib, and why each sleeper period
// has a function of its own.
const char *const scriptSource = "float i, x, n, rounds;\n"
								 "string s;\n"
								 "void loop() {\n"
								 "  i = 0; x = 0;\n"
								 "  while (i < n) { x = x + i * 0.5; i++; }\n"
								 "}\n"
								 "float fib(float k) {\n"
								 "  if (k < 2) { return k; }\n"
								 "  return fib(k - 1) + fib(k - 2);\n"
								 "}\n"
								 "void callFib() { x = fib(n); }\n"
								 "void build() {\n"
								 "  i = 0; s = \"\";\n"
								 "  while (i < n) { s = s + \"ab\"; if (sys.strLength(s) > 100) { s = \"\"; } i++; }\n"
								 "}\n"
								 "void sleep(float period) {\n"
								 "  while (1) { sys.wait(period); rounds++; }\n"
								 "}\n"
								 "void sleeper1() { sleep(0.016); }\n"
								 "void sleeper2() { sleep(0.032); }\n"
								 "void sleeper3() { sleep(0.048); }\n"
								 "void sleeper4() { sleep(0.064); }\n";

// Here the input is a parameter and the result is returned. In loop, i stays an integer, but i *
// 0.5 makes the sum a double, so its expected value is LoopSum<double>.
const char *const luaSource = "function loop(n) local x = 0 local i = 0 while i < n do x = x + i * 0.5 i = i + 1 end "
							  "return x end\n"
							  "function fib(k) if k < 2 then return k end return fib(k - 1) + fib(k - 2) end\n"
							  "function build(n) local s = '' local i = 0 while i < n do s = s .. 'ab' "
							  "if #s > 100 then s = '' end i = i + 1 end return s end\n";

// What each side's programs left, checked against the same work done here
// before a pair is compared.
struct vmResults_t {
	// None of the programs can end with these starting values, so a side that never ran cannot
	// match the expected result.
	double loop = -1.0;
	double fib = -1.0;
	std::string build = "(not run)";
};
// Each benchmark overwrites its own field on every call, and the checks in main read them after
// the game or Lua state that made them is gone.
vmResults_t scriptResults;
vmResults_t luaResults;
vmResults_t cppResults;

// The loop's sum in the precision of the side's numbers.
template <class Number> double LoopSum() {
	// The full sum is 200000 * 199999 / 4 = 9999950000. A double holds every partial sum exactly,
	// while a float runs out of digits on the way and rounds, so the two instantiations give
	// different, equally valid answers.
	Number x = 0;
	for (Number i = 0; i < static_cast<Number>(LOOP_ROUNDS); i = i + 1) {
		x = x + i * static_cast<Number>(0.5);
	}
	return static_cast<double>(x);
}

std::string BuiltString() {
	// The 51st append makes 102 characters and clears the string. 20000 rounds are 392 such cycles
	// and 8 more appends, so the result is "ab" eight times, 16 characters, not an empty string.
	std::string built;
	for (int i = 0; i < BUILD_ROUNDS; i++) {
		built += "ab";
		if (built.size() > 100) {
			built.clear();
		}
	}
	return built;
}

// Empty when both sides gave the value the work gives, else what differs.
template <class Value>
std::string SameResult(const char *what, const Value &script, const Value &scriptWants, const Value &peer,
	const Value &peerWants, const char *peerName = "Lua's") {
	// Comparison is exact, with no tolerance, so each expected value must be worked out in that
	// side's own number type. Negating == also rejects a NaN. The script is checked first, and its
	// mismatch hides the peer's.
	if (!(script == scriptWants)) {
		return std::string("the script's ") + what + " is not the expected one";
	}
	if (!(peer == peerWants)) {
		return std::string(peerName) + " " + what + " is not the expected one";
	}
	return std::string();
}

// The game's program and framework over a memory file system, for one benchmark.
class ScriptGame {
public:
	ScriptGame() {
		// This file declares the two events that scriptSource calls through sys, so it is added
		// before compiling starts.
		fs.AddFile("script/vorn_defs.script",
			"scriptEvent void wait(float time);\nscriptEvent float strLength(string text);\n");
		gameLocal.time = 0;
		axClass::InitClasses();
		axEvent::Init();
		gameLocal.program.BeginCompile();
		gameLocal.program.CompileText("bench.script", scriptSource, true);
		gameLocal.program.FinishCompile();
	}
	~ScriptGame() {
		// Teardown runs opposite to setup: threads go first, since they run functions of the
		// program freed next, then events, then classes.
		axThread::Restart();
		gameLocal.program.FreeData();
		axEvent::Shutdown();
		axClass::ShutdownClasses();
	}
	// The constructor and destructor set up and tear down global game state, so a copy would tear
	// it down twice. For the same reason only one ScriptGame may exist at a time.
	ScriptGame(const ScriptGame &) = delete;
	ScriptGame &operator=(const ScriptGame &) = delete;

	void SetFloat(const char *name, float value) {
		// The name must be a float global declared in scriptSource. The value is copied straight
		// into that variable's storage, so the next function run sees it.
		const axVarDef *def = gameLocal.program.GetDef(&type_float, name, &def_namespace);
		std::memcpy(def->value.floatPtr, &value, sizeof(value));
	}
	std::string String(const char *name) {
		const axVarDef *def = gameLocal.program.GetDef(&type_string, name, &def_namespace);
		// Returning std::string copies the characters, so the result outlives the program data
		// that the destructor frees.
		return def->value.stringPtr;
	}
	float Float(const char *name) {
		const axVarDef *def = gameLocal.program.GetDef(&type_float, name, &def_namespace);
		float f;
		std::memcpy(&f, def->value.floatPtr, sizeof(f));
		return f;
	}
	// Runs the function to its end in a thread of its own.
	void Run(const axScriptFunction *func) {
		axThread *thread = new axThread(func);
		// ManualDelete leaves deletion to this method, so it comes before the run and pairs with
		// the delete below. Functions that wait, such as the sleepers, do not belong here, as the
		// thread is deleted once ExecuteNow returns.
		thread->ManualDelete();
		thread->ExecuteNow();
		delete thread;
	}
	// Statements of one round of the function's loop: from the jump's target to the jump.
	static int RoundStatements(const axScriptFunction *func) {
		for (int i = func->firstStatement; i < func->firstStatement + func->numStatements; i++) {
			const axScriptStatement &st = gameLocal.program.GetStatement(i);
			// A while loop ends in a backward jump, so the first negative GOTO closes the loop. An
			// offset of -8 gives 1 + 8 = 9 statements, counting both target and jump. The count is
			// by position, so for build it includes the reset inside the if.
			if (st.op == GOTO && st.a->value.jumpOffset < 0) {
				return 1 - st.a->value.jumpOffset;
			}
		}
		// Without a loop the factor is 1, which leaves the caller's rate unscaled.
		return 1;
	}

private:
	axMemoryFileSystem fs;
};

void BM_ScriptLoop(benchmark::State &state) {
	ScriptGame game;
	// Every call of the benchmark compiles a fresh program, so n has to be set again before the
	// first run.
	game.SetFloat("n", static_cast<float>(LOOP_ROUNDS));
	const axScriptFunction *func = gameLocal.program.FindFunction("loop");
	for (auto _ : state) {
		game.Run(func);
		benchmark::DoNotOptimize(game.Float("x"));
	}
	// The last run alone is enough, because loop() zeroes i and x when it starts.
	scriptResults.loop = game.Float("x");
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * LOOP_ROUNDS);
	state.counters["statements/s"] = benchmark::Counter(
		static_cast<double>(state.iterations()) * LOOP_ROUNDS * ScriptGame::RoundStatements(func), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMillisecond);

void BM_ScriptFib(benchmark::State &state) {
	ScriptGame game;
	game.SetFloat("n", static_cast<float>(FIB_N));
	const axScriptFunction *func = gameLocal.program.FindFunction("callFib");
	for (auto _ : state) {
		game.Run(func);
		benchmark::DoNotOptimize(game.Float("x"));
	}
	// The call count below follows from fib itself: computing fib(n) takes 2 * fib(n + 1) - 1
	// calls, here 2 * 10946 - 1 = 21891.
	scriptResults.fib = game.Float("x");
	// fib(20) makes 21891 calls.
	state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 21891, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptFib)->Unit(benchmark::kMillisecond);

void BM_ScriptBuild(benchmark::State &state) {
	ScriptGame game;
	game.SetFloat("n", static_cast<float>(BUILD_ROUNDS));
	const axScriptFunction *func = gameLocal.program.FindFunction("build");
	for (auto _ : state) {
		game.Run(func);
	}
	scriptResults.build = game.String("s");
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * BUILD_ROUNDS);
	state.counters["statements/s"] = benchmark::Counter(
		static_cast<double>(state.iterations()) * BUILD_ROUNDS * ScriptGame::RoundStatements(func), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptBuild)->Unit(benchmark::kMillisecond);

// Lua runs the same programs as functions of one state.
class LuaState {
public:
	LuaState() : L(luaL_newstate()) {
		luaL_openlibs(L);
		// Running the chunk defines loop, fib and build as globals, where lua_getglobal finds them
		// later.
		luaL_dostring(L, luaSource);
	}
	~LuaState() { lua_close(L); }
	// The object owns L, and a copy would close the same state a second time.
	LuaState(const LuaState &) = delete;
	LuaState &operator=(const LuaState &) = delete;
	void Call(const char *function, double arg) {
		lua_getglobal(L, function);
		lua_pushnumber(L, arg);
		// lua_call takes the function and its argument off the stack and pushes one result.
		// Popping that result keeps the stack level however many iterations run.
		lua_call(L, 1, 1);
		lua_pop(L, 1);
	}
	// The same call, keeping its result.
	double Number(const char *function, double arg) {
		lua_getglobal(L, function);
		lua_pushnumber(L, arg);
		lua_call(L, 1, 1);
		const double result = lua_tonumber(L, -1);
		lua_pop(L, 1);
		return result;
	}
	std::string String(const char *function, double arg) {
		lua_getglobal(L, function);
		lua_pushnumber(L, arg);
		lua_call(L, 1, 1);
		const char *text = lua_tostring(L, -1);
		// The characters belong to Lua and are only sure to last while the value is on the stack,
		// so they are copied before the pop.
		const std::string result = text ? text : "(no string)";
		lua_pop(L, 1);
		return result;
	}

private:
	lua_State *L;
};

void BM_LuaLoop(benchmark::State &state) {
	LuaState lua;
	for (auto _ : state) {
		lua.Call("loop", LOOP_ROUNDS);
	}
	// The timed calls drop their results, so one more call after the timing fetches the value for
	// the check.
	luaResults.loop = lua.Number("loop", LOOP_ROUNDS);
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * LOOP_ROUNDS);
}
BENCHMARK(BM_LuaLoop)->Unit(benchmark::kMillisecond);

void BM_LuaFib(benchmark::State &state) {
	LuaState lua;
	for (auto _ : state) {
		lua.Call("fib", FIB_N);
	}
	luaResults.fib = lua.Number("fib", FIB_N);
}
BENCHMARK(BM_LuaFib)->Unit(benchmark::kMillisecond);

void BM_LuaBuild(benchmark::State &state) {
	LuaState lua;
	for (auto _ : state) {
		lua.Call("build", BUILD_ROUNDS);
	}
	luaResults.build = lua.String("build", BUILD_ROUNDS);
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * BUILD_ROUNDS);
}
BENCHMARK(BM_LuaBuild)->Unit(benchmark::kMillisecond);

// Plain C++ with the values kept in memory, as the script keeps its globals.
void BM_CppLoop(benchmark::State &state) {
	for (auto _ : state) {
		// volatile forces a load and a store on every access, so the compiler can neither keep the
		// values in registers nor fold the loop away.
		volatile float x = 0.0f;
		for (volatile float i = 0.0f; i < static_cast<float>(LOOP_ROUNDS); i = i + 1.0f) {
			x = x + i * 0.5f;
		}
		benchmark::DoNotOptimize(x);
		cppResults.loop = x;
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * LOOP_ROUNDS);
}
BENCHMARK(BM_CppLoop)->Unit(benchmark::kMillisecond);

float CppFib(float k) {
	// The barrier gives every call an effect the compiler must keep, so the recursion is not
	// computed ahead or removed.
	benchmark::ClobberMemory();
	return k < 2.0f ? k : CppFib(k - 1.0f) + CppFib(k - 2.0f);
}

void BM_CppFib(benchmark::State &state) {
	for (auto _ : state) {
		const float fib = CppFib(static_cast<float>(FIB_N));
		benchmark::DoNotOptimize(fib);
		cppResults.fib = fib;
	}
}
BENCHMARK(BM_CppFib)->Unit(benchmark::kMillisecond);

void BM_CppBuild(benchmark::State &state) {
	for (auto _ : state) {
		// The string peaks at 102 characters plus the terminator before it is reset, so 128 bytes
		// never cut an append short.
		char s[128] = "";
		for (int i = 0; i < BUILD_ROUNDS; i++) {
			axStr::Append(s, sizeof(s), "ab");
			if (std::strlen(s) > 100) {
				s[0] = '\0';
			}
			benchmark::DoNotOptimize(s);
		}
		cppResults.build = s;
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * BUILD_ROUNDS);
}
BENCHMARK(BM_CppBuild)->Unit(benchmark::kMillisecond);

// Sleepers waiting 16 to 64 ms each, woken by the event queue over 10 s of game time.
void BM_ThreadWakeups(benchmark::State &state) {
	ScriptGame game;
	const axScriptFunction *sleepers[4] = {gameLocal.program.FindFunction("sleeper1"),
		gameLocal.program.FindFunction("sleeper2"), gameLocal.program.FindFunction("sleeper3"),
		gameLocal.program.FindFunction("sleeper4")};
	int64_t wakeups = 0;
	for (auto _ : state) {
		state.PauseTiming();
		// The sleepers loop forever, so those of the previous iteration must be cleared before new
		// ones start, or their wake-ups would be counted too.
		axThread::Restart();
		game.SetFloat("rounds", 0.0f);
		gameLocal.time = 16;
		// Each period gets 250 threads. ExecuteNow takes each to its first wait while the clock
		// stands at 16, so that part stays outside the timing.
		for (int t = 0; t < SLEEPERS; t++) {
			(new axThread(sleepers[t % 4]))->ExecuteNow();
		}
		state.ResumeTiming();
		for (int frame = 0; frame < 625; frame++) {
			// The clock moves before the events are serviced, so a wait ending exactly on this
			// frame is served in it, as with the <= in the priority queue version.
			gameLocal.time += USERCMD_MSEC;
			axEvent::ServiceEvents();
		}
		// rounds was zeroed for this iteration, so it holds one run's wake-ups. A float counts
		// them exactly, as they stay far below 2^24.
		wakeups += static_cast<int64_t>(game.Float("rounds"));
		axBenchRecord("BM_ThreadWakeups", std::to_string(static_cast<int>(game.Float("rounds"))) + " wake-ups a run");
	}
	state.SetItemsProcessed(wakeups);
}
BENCHMARK(BM_ThreadWakeups)->Unit(benchmark::kMillisecond);

// The same due times in a priority queue, each wake-up posting the next.
void BM_PriorityQueueWakeups(benchmark::State &state) {
	int64_t wakeups = 0;
	for (auto _ : state) {
		const int64_t before = wakeups;
		typedef std::pair<int, int> due_t;
		std::priority_queue<due_t, std::vector<due_t>, std::greater<due_t>> queue;
		for (int t = 0; t < SLEEPERS; t++) {
			// The pair is due time, then sleeper number, so std::greater puts the earliest on top.
			// Sleepers 0 to 3 are first due at 32, 48, 64 and 80, one period after the start at
			// 16.
			queue.push({16 + 16 * (1 + t % 4), t});
		}
		int time = 16;
		for (int frame = 0; frame < 625; frame++) {
			time += USERCMD_MSEC;
			while (!queue.empty() && queue.top().first <= time) {
				const due_t due = queue.top();
				queue.pop();
				// The next due time builds on the old due time, not on the current frame. With 16
				// ms frames the four periods give 625 + 312 + 208 + 156 = 1301 wake-ups, times 250
				// sleepers, 325250 a run.
				queue.push({due.first + 16 * (1 + due.second % 4), due.second});
				wakeups++;
			}
		}
		benchmark::DoNotOptimize(queue.size());
		// wakeups runs on across iterations, so the count at the start is subtracted to record one
		// run alone.
		axBenchRecord("BM_PriorityQueueWakeups", std::to_string(wakeups - before) + " wake-ups a run");
	}
	state.SetItemsProcessed(wakeups);
}
BENCHMARK(BM_PriorityQueueWakeups)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv) {
	// The library reaches the console and the cvars through these pointers, so they are set before
	// any benchmark runs.
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	return axRunBenchmarks(argc, argv,
		{
			{"BM_ScriptLoop", "BM_LuaLoop", "the same counted loop summing halves, the sums checked",
				[] {
					// The script sums in floats and Lua in doubles, so each is held to its own sum
					// instead of to the other's.
					return SameResult("sum", scriptResults.loop, LoopSum<float>(), luaResults.loop, LoopSum<double>());
				}},
			{"BM_ScriptLoop", "BM_CppLoop", "the same loop sum, the sums checked; a floor, not a peer: compiled C++",
				[] {
					// Both sides use floats here, so they share one expected sum, rounding
					// included.
					return SameResult("sum", scriptResults.loop, LoopSum<float>(), cppResults.loop, LoopSum<float>(),
						"C++'s");
				}},
			{"BM_ScriptFib", "BM_LuaFib", "fib(20) by recursive calls, the answers checked",
				[] { return SameResult("fib(20)", scriptResults.fib, 6765.0, luaResults.fib, 6765.0); }},
			{"BM_ScriptFib", "BM_CppFib", "fib(20) by recursive calls, the answers checked; a floor: compiled C++",
				[] { return SameResult("fib(20)", scriptResults.fib, 6765.0, cppResults.fib, 6765.0, "C++'s"); }},
			{"BM_ScriptBuild", "BM_LuaBuild", "the same string built piece by piece, the strings checked",
				[] {
					return SameResult("string", scriptResults.build, BuiltString(), luaResults.build, BuiltString());
				}},
			{"BM_ScriptBuild", "BM_CppBuild", "the same string built, the strings checked; a floor: compiled C++",
				[] {
					return SameResult("string", scriptResults.build, BuiltString(), cppResults.build, BuiltString(),
						"C++'s");
				}},
			axRecordedPair("BM_ThreadWakeups", "BM_PriorityQueueWakeups", "sleepers of 16 to 64 ms woken in time order over 10 s of game time, the wake-ups counted alike; "
				"ours also runs each thread's script"),
		},
		axCVar::RegisterPending);
}
