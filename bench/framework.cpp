// The framework's main loop, input, user commands, console-variable and
// command systems against the obvious alternatives, side by side.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <vector>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/ConsoleLocal.h"
#include "framework/EventLoop.h"
#include "framework/KeyInput.h"
#include "framework/UsercmdGen.h"
#include "lib/core/Lib.h"
#include "lib/text/CmdArgs.h"
#include "platform/Input.h"
#include "platform/Startup.h"
#include "platform/Sys.h"
#include "platform/Threads.h"
#include "tests/support/RecordingRenderSystem.h"

namespace {


// The engine's main loop first: these run before the benchmarks below take
// the variable system down, which the engine's own variables point into.

// A burst of 64 presses and releases of keys that drive buttons, as a
// player's fast typing or a joystick's buttons would queue them.
constexpr int EVENT_BURST = 64;
const int burstKeys[] = {'w', 'a', 's', 'd'};

void PushKey(int sym, bool down) {
	SDL_Event event = {};
	event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
	event.key.keysym.sym = static_cast<SDLKey>(sym);
	SDL_PushEvent(&event);
}

void PushBurst() {
	for (int i = 0; i < EVENT_BURST; i++) {
		PushKey(burstKeys[(i / 2) % 4], (i & 1) == 0);
	}
}

// How many events a pass left in the media library's queue: a burst is
// pushed after the timed loop and one more pass runs over it.
template <typename Pass> void RecordEventsLeft(const char *benchmark, Pass pass) {
	PushBurst();
	pass();
	SDL_Event events[EVENT_BURST];
	const int left = SDL_PeepEvents(events, EVENT_BURST, SDL_PEEKEVENT, SDL_ALLEVENTS);
	axBenchRecord(benchmark, std::to_string(left) + " left of " + std::to_string(EVENT_BURST));
}

// One frame of the engine with nothing to do: events, the command buffer,
// the network and session frames and an empty screen.
void BM_EmptyFrame(benchmark::State &state) {
	setenv("SDL_VIDEODRIVER", "dummy", 1);
	Sys_StartSDL();
	Sys_InitThreads();
	cmdSystem->Init();
	cvarSystem->Init();
	// The library reaches the engine as the common object's start-up points it.
	axLib::common = common;
	axLib::sys = sys;
	// The empty screen goes to a renderer that only records its calls.
	axRecordingRenderSystem screen;
	renderSystem = &screen;
	for (auto _ : state) {
		common->Frame();
	}
	RecordEventsLeft("BM_EmptyFrame", [] { common->Frame(); });
	renderSystem = nullptr;
	Sys_ShutdownThreads();
	Sys_StopSDL();
}
BENCHMARK(BM_EmptyFrame);

// The obvious alternative: a loop that only pumps the platform's events.
void BM_EventPumpOnly(benchmark::State &state) {
	setenv("SDL_VIDEODRIVER", "dummy", 1);
	Sys_StartSDL();
	// The key events of the check's burst go into the polled lists, kept
	// by the threads' critical sections as in the frame.
	Sys_InitThreads();
	auto pump = [] {
		Sys_GenerateEvents();
		while (Sys_GetEvent().type != SE_NONE) {
		}
	};
	for (auto _ : state) {
		pump();
	}
	RecordEventsLeft("BM_EventPumpOnly", pump);
	Sys_ClearEvents();
	Sys_ShutdownThreads();
	Sys_StopSDL();
}
BENCHMARK(BM_EventPumpOnly);

// The engine's input with the media library's queue under it and no display.
void StartInput() {
	setenv("SDL_VIDEODRIVER", "dummy", 1);
	Sys_StartSDL();
	Sys_InitThreads();
	cmdSystem->Init();
	cvarSystem->Init();
	axKeyInput::Init();
	Sys_InitInput();
}

void StopInput() {
	Sys_ShutdownInput();
	axKeyInput::Shutdown();
	// The binding commands go, so later runs can register their own.
	cmdSystem->Shutdown();
	Sys_ShutdownThreads();
	Sys_StopSDL();
}

// The keys and their downs or ups a side took from one burst, in order,
// for the pair's check.
void RecordKeys(const char *benchmark, const std::string &keys) {
	axBenchRecord(benchmark, axBenchDigest(keys.data(), keys.size()));
}

std::string KeyText(int key, bool down) {
	return std::to_string(key) + (down ? "+" : "-");
}

// Events through the whole road: translated from the media library's queue,
// recorded in the polled lists, dispatched to the key table and the session.
void BM_DispatchEvents(benchmark::State &state) {
	StartInput();
	for (const char *line : {"bind w _forward", "bind a _moveLeft", "bind s _back", "bind d _moveRight"}) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, line);
	}
	for (auto _ : state) {
		PushBurst();
		eventLoop->RunEventLoop(true);
		Sys_ClearEvents();
	}
	// The polled list of one more burst.
	PushBurst();
	eventLoop->RunEventLoop(true);
	std::string keys;
	const int polled = Sys_PollKeyboardInputEvents();
	for (int n = 0; n < polled; n++) {
		int key = 0;
		bool down = false;
		if (Sys_ReturnKeyboardInputEvent(n, key, down)) {
			keys += KeyText(key, down);
		}
	}
	Sys_EndKeyboardInputEvents();
	Sys_ClearEvents();
	RecordKeys("BM_DispatchEvents", keys);
	state.SetItemsProcessed(state.iterations() * EVENT_BURST);
	StopInput();
}
BENCHMARK(BM_DispatchEvents);

// The obvious alternative: the media library's queue alone, pushed and polled.
void BM_DispatchEventsSdlOnly(benchmark::State &state) {
	StartInput();
	SDL_Event event;
	int seen = 0;
	for (auto _ : state) {
		PushBurst();
		while (SDL_PollEvent(&event)) {
			seen += event.key.keysym.sym;
		}
	}
	PushBurst();
	std::string keys;
	while (SDL_PollEvent(&event)) {
		keys += KeyText(event.key.keysym.sym, event.type == SDL_KEYDOWN);
	}
	RecordKeys("BM_DispatchEventsSdlOnly", keys);
	benchmark::DoNotOptimize(seen);
	state.SetItemsProcessed(state.iterations() * EVENT_BURST);
	StopInput();
}
BENCHMARK(BM_DispatchEventsSdlOnly);

// One user command per call with four buttons held and the mouse moving, as
// every 16 ms tic of play builds it.
// The moves and buttons of a side's last command, for the pair's check.
void RecordUsercmd(const char *benchmark, const axUsercmd &cmd) {
	axBenchRecordNumbers(benchmark, {static_cast<double>(cmd.forwardMove), static_cast<double>(cmd.rightMove),
										static_cast<double>(cmd.buttons & (BUTTON_ATTACK | BUTTON_RUN))});
}

void BM_GenerateUsercmd(benchmark::State &state) {
	StartInput();
	for (const char *line : {"bind w _forward", "bind a _moveLeft", "bind MOUSE1 _attack", "bind SHIFT _speed"}) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, line);
	}
	for (int sym : {static_cast<int>('w'), static_cast<int>('a'), static_cast<int>(SDLK_LSHIFT)}) {
		PushKey(sym, true);
	}
	while (Sys_GetEvent().type != SE_NONE) {
	}
	int sum = 0;
	axUsercmd cmd = {};
	for (auto _ : state) {
		cmd = usercmdGen->BuildDirectUsercmd();
		sum += cmd.forwardMove + cmd.buttons;
	}
	benchmark::DoNotOptimize(sum);
	RecordUsercmd("BM_GenerateUsercmd", cmd);
	state.SetItemsProcessed(state.iterations());
	StopInput();
}
BENCHMARK(BM_GenerateUsercmd);

// The obvious alternative: the bindings as text in standard maps, each held
// key's binding looked up by name on every command.
void BM_GenerateUsercmdStdMaps(benchmark::State &state) {
	const std::unordered_map<std::string, int> buttonNames = {{"_forward", 5}, {"_back", 6}, {"_moveleft", 10},
		{"_moveright", 11}, {"_attack", 20}, {"_speed", 21}};
	std::unordered_map<int, std::string> bindings = {{'w', "_forward"}, {'a', "_moveLeft"}, {187, "_attack"},
		{142, "_speed"}};
	const std::vector<int> held = {'w', 'a', 142};
	int sum = 0;
	axUsercmd cmd = {};
	for (auto _ : state) {
		cmd = {};
		int counts[89] = {};
		for (int key : held) {
			const auto binding = bindings.find(key);
			if (binding == bindings.end()) {
				continue;
			}
			std::string name = binding->second;
			for (char &c : name) {
				c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
			}
			const auto button = buttonNames.find(name);
			if (button != buttonNames.end()) {
				counts[button->second]++;
			}
		}
		cmd.buttons = static_cast<uint8_t>((counts[20] ? BUTTON_ATTACK : 0) | (counts[21] ? BUTTON_RUN : 0));
		cmd.forwardMove = static_cast<int8_t>(127 * (counts[5] > 0) - 127 * (counts[6] > 0));
		cmd.rightMove = static_cast<int8_t>(127 * (counts[11] > 0) - 127 * (counts[10] > 0));
		sum += cmd.forwardMove + cmd.buttons;
		benchmark::DoNotOptimize(cmd);
	}
	benchmark::DoNotOptimize(sum);
	RecordUsercmd("BM_GenerateUsercmdStdMaps", cmd);
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateUsercmdStdMaps);

// Runs the program and returns the seconds until it printed the marker line.
double SecondsUntil(const std::vector<std::string> &command, const char *marker) {
	int out[2];
	if (pipe(out) != 0) {
		return 0;
	}
	const auto start = std::chrono::steady_clock::now();
	const pid_t child = fork();
	if (child == 0) {
		dup2(out[1], STDOUT_FILENO);
		close(out[0]);
		const int quiet = open("/dev/null", O_WRONLY);
		dup2(quiet, STDERR_FILENO);
		std::vector<char *> args;
		for (const std::string &arg : command) {
			args.push_back(const_cast<char *>(arg.c_str()));
		}
		args.push_back(nullptr);
		execv(args[0], args.data());
		_exit(127);
	}
	close(out[1]);
	std::string seen;
	char chunk[4096];
	double seconds = 0;
	ssize_t got;
	while ((got = read(out[0], chunk, sizeof(chunk))) > 0) {
		seen.append(chunk, got);
		if (seconds == 0 && (!marker || seen.find(marker) != std::string::npos)) {
			seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		}
	}
	close(out[0]);
	waitpid(child, nullptr, 0);
	if (seconds == 0) {
		seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	}
	return seconds;
}

// From the program's start to its first frame, as a dedicated text server
// over an empty game tree.
void BM_MainToFirstFrame(benchmark::State &state) {
	char pattern[] = "/tmp/vorn3-bench-XXXXXX";
	const std::string tree = mkdtemp(pattern);
	const std::vector<std::string> command = {VORN3_EXECUTABLE, "+set", "fs_basepath", tree, "+set", "fs_savepath",
		tree, "+set", "fs_configpath", tree, "+set", "net_serverDedicated", "1", "+echo", "first-frame", "+quit"};
	for (auto _ : state) {
		state.SetIterationTime(SecondsUntil(command, "first-frame"));
	}
	std::system(("rm -rf " + tree).c_str());
}
BENCHMARK(BM_MainToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The obvious alternative: starting a program that does nothing.
void BM_StartTrue(benchmark::State &state) {
	const std::vector<std::string> command = {"/bin/true"};
	for (auto _ : state) {
		state.SetIterationTime(SecondsUntil(command, nullptr));
	}
}
BENCHMARK(BM_StartTrue)->UseManualTime()->Unit(benchmark::kMillisecond);

// A configuration file of about 60 KB as the engine writes and users edit
// it: bindings, archived settings and plain sets, some with several
// commands on one line.
std::string ConfigText() {
	std::string text = "unbindall\n";
	char line[256];
	for (int i = 0; text.size() < 60 * 1024 - 256; i++) {
		switch (i % 4) {
		case 0:
			std::snprintf(line, sizeof(line), "bind \"%c\" \"_impulse%d; echo bound %d\"\n", 'a' + i % 26, i % 40, i);
			break;
		case 1:
			std::snprintf(line, sizeof(line), "seta r_setting%04d \"%d\"\n", i, i * 7);
			break;
		case 2:
			std::snprintf(line, sizeof(line), "seta ui_name%04d \"Player %d of the team\"\n", i, i);
			break;
		default:
			std::snprintf(line, sizeof(line), "set com_value%04d %d.5; set s_other%04d 1\n", i, i, i);
			break;
		}
		text += line;
	}
	return text;
}

int bindings = 0;
void Bind_f(const axCmdArgs &args) {
	bindings += args.Argc();
}
void Nothing_f(const axCmdArgs &) {}

void BM_ExecuteConfig(benchmark::State &state) {
	const std::string text = ConfigText();
	cmdSystem->Init();
	cvarSystem->Init();
	cmdSystem->AddCommand("bind", Bind_f, CMD_FL_SYSTEM, "");
	cmdSystem->AddCommand("unbindall", Nothing_f, CMD_FL_SYSTEM, "");
	bindings = 0;
	for (auto _ : state) {
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, text.c_str());
		cmdSystem->ExecuteCommandBuffer();
	}
	axBenchRecord("BM_ExecuteConfig", std::to_string(bindings / state.iterations()) + " words bound a pass");
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
	benchmark::DoNotOptimize(bindings);
	cvarSystem->Shutdown();
	cmdSystem->Shutdown();
}
BENCHMARK(BM_ExecuteConfig);

// The obvious alternative: split the text into lines and words with the
// standard library and keep the settings in a map by lower-case name.
void RunStdLine(const std::vector<std::string> &words, std::unordered_map<std::string, std::string> &settings) {
	if (words.empty()) {
		return;
	}
	const char *command = words[0].c_str();
	if (strcasecmp(command, "bind") == 0) {
		bindings += static_cast<int>(words.size());
	} else if (strcasecmp(command, "set") == 0 || strcasecmp(command, "seta") == 0) {
		if (words.size() < 2) {
			return;
		}
		std::string name = words[1];
		for (char &c : name) {
			c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
		}
		std::string value;
		for (size_t i = 2; i < words.size(); i++) {
			value += i > 2 ? " " + words[i] : words[i];
		}
		settings[name] = value;
	}
}

void ExecuteStd(const std::string &text, std::unordered_map<std::string, std::string> &settings) {
	std::vector<std::string> words;
	std::string word;
	bool quoted = false;
	bool inWord = false;
	for (char c : text) {
		if (c == '"') {
			quoted = !quoted;
			inWord = true;
		} else if ((c == ';' && !quoted) || c == '\n' || c == '\r') {
			if (inWord) {
				words.push_back(word);
			}
			RunStdLine(words, settings);
			words.clear();
			word.clear();
			quoted = false;
			inWord = false;
		} else if (!quoted && (c == ' ' || c == '\t')) {
			if (inWord) {
				words.push_back(word);
				word.clear();
				inWord = false;
			}
		} else {
			word += c;
			inWord = true;
		}
	}
	if (inWord) {
		words.push_back(word);
	}
	RunStdLine(words, settings);
}

void BM_ExecuteConfigStd(benchmark::State &state) {
	const std::string text = ConfigText();
	std::unordered_map<std::string, std::string> settings;
	bindings = 0;
	for (auto _ : state) {
		ExecuteStd(text, settings);
	}
	axBenchRecord("BM_ExecuteConfigStd", std::to_string(bindings / state.iterations()) + " words bound a pass");
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
	benchmark::DoNotOptimize(settings.size());
}
BENCHMARK(BM_ExecuteConfigStd);

// Names as the engine's variables are named: owner prefixes and words.
std::vector<std::string> CVarNames(int count) {
	static const char *const prefixes[] = {"r_", "com_", "s_", "g_", "ui_", "net_", "si_", "fs_"};
	static const char *const words[] = {"shadow", "Mode", "texture", "Size", "light", "Scale", "player", "Speed"};
	std::vector<std::string> names;
	for (int i = 0; i < count; i++) {
		names.push_back(std::string(prefixes[i % 8]) + words[(i / 8) % 8] + words[(i / 64) % 8] + std::to_string(i));
	}
	return names;
}

void BM_CVarFind(benchmark::State &state) {
	const std::vector<std::string> names = CVarNames(static_cast<int>(state.range(0)));
	cmdSystem->Init();
	cvarSystem->Init();
	for (const std::string &name : names) {
		cvarSystem->SetCVarString(name.c_str(), "1");
	}
	int found = 0;
	for (auto _ : state) {
		for (const std::string &name : names) {
			found += cvarSystem->Find(name.c_str())->GetInteger();
		}
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
	benchmark::DoNotOptimize(found);
	axBenchRecord("BM_CVarFind/" + std::to_string(state.range(0)), std::to_string(found / state.iterations()) + " found");
	cvarSystem->Shutdown();
	cmdSystem->Shutdown();
}
BENCHMARK(BM_CVarFind)->Arg(256)->Arg(2048);

void BM_UnorderedMapFind(benchmark::State &state) {
	const std::vector<std::string> names = CVarNames(static_cast<int>(state.range(0)));
	std::unordered_map<std::string, int> map;
	for (const std::string &name : names) {
		map.emplace(name, 1);
	}
	int found = 0;
	for (auto _ : state) {
		for (const std::string &name : names) {
			found += map.find(name)->second;
		}
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
	benchmark::DoNotOptimize(found);
	axBenchRecord(
		"BM_UnorderedMapFind/" + std::to_string(state.range(0)), std::to_string(found / state.iterations()) + " found");
}
BENCHMARK(BM_UnorderedMapFind)->Arg(256)->Arg(2048);

// The console's scroll-back: printing typical lines, colour codes, word
// wrap and the notify times included.
const char *const consoleLines[] = {
	"^2Loading ^7maps/game/alphalabs1.map with its entities\n",
	"WARNING: couldn't find image textures/base_wall/lfwall13f3 in any pak or directory\n",
	"]bind mouse1 _attack\n",
	"----- Initializing Sound System ------\tsound volume 0.8 at 44100 Hz and two speakers\n",
};

// The lines a pass of the text moved a side's buffer on, for the pair's check.
void RecordLines(const char *benchmark, int lines) {
	axBenchRecord(benchmark, std::to_string(lines) + " lines a pass");
}

void BM_ConsolePrint(benchmark::State &state) {
	int64_t bytes = 0;
	for (auto _ : state) {
		for (const char *line : consoleLines) {
			consoleLocal.Print(line);
			bytes += static_cast<int64_t>(std::strlen(line));
		}
	}
	const int before = consoleLocal.CurrentLine();
	for (const char *line : consoleLines) {
		consoleLocal.Print(line);
	}
	RecordLines("BM_ConsolePrint", consoleLocal.CurrentLine() - before);
	state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ConsolePrint);

// The obvious alternative: the same characters copied into a ring of
// 78-character lines, breaking at the edge and at newlines.
void BM_LineBufferCopy(benchmark::State &state) {
	static char lines[2520][78];
	int line = 0;
	int column = 0;
	int64_t bytes = 0;
	auto pass = [&]() {
		for (const char *text : consoleLines) {
			for (const char *c = text; *c; c++) {
				if (*c == '\n' || column == 78) {
					line = (line + 1) % 2520;
					column = 0;
					if (*c == '\n') {
						continue;
					}
				}
				lines[line][column++] = *c;
			}
			bytes += static_cast<int64_t>(std::strlen(text));
		}
	};
	for (auto _ : state) {
		pass();
		benchmark::DoNotOptimize(lines);
		benchmark::ClobberMemory();
	}
	const int before = line;
	pass();
	RecordLines("BM_LineBufferCopy", (line - before + 2520) % 2520);
	state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_LineBufferCopy);

} // namespace

int main(int argc, char **argv) {
	// The engine's own common object: it prints only once the variable
	// system is up, and the runs print nothing. The start-up pair is timed
	// by hand, not in CPU time, so it has no ratio here.
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	return axRunBenchmarks(argc, argv,
		{
			axRecordedPair("BM_EmptyFrame", "BM_EventPumpOnly",
				"one frame's event pump, a burst of queued events all taken; ours also runs the rest of an empty "
				"frame (a floor, not a peer)"),
			axRecordedPair("BM_DispatchEvents", "BM_DispatchEventsSdlOnly",
				"the same queued input events taken from SDL, the same keys down and up in order; ours also "
				"dispatches them"),
			axNearPair("BM_GenerateUsercmd", "BM_GenerateUsercmdStdMaps",
				"a user command built from the same bound keys: the same moves and buttons", 0.0),
			axRecordedPair("BM_ExecuteConfig", "BM_ExecuteConfigStd",
				"the same config text split into commands and executed, as many words bound"),
			axRecordedPair("BM_CVarFind/256", "BM_UnorderedMapFind/256", "look up 256 variables by name, all found"),
			axRecordedPair("BM_CVarFind/2048", "BM_UnorderedMapFind/2048", "look up 2048 variables by name, all found"),
			axRecordedPair("BM_ConsolePrint", "BM_LineBufferCopy",
				"the same console lines put into a line buffer, moving it on as many lines"),
		},
		axCVar::RegisterPending);
}
