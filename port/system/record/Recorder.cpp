// The recorder: noted calls, planned failures, open counts, the clock and
// the scripts a test sets.
#include <cstring>

#include "port/system/record/RecordState.h"

namespace aos::record {

namespace {

// Keeps one process-wide log of calls together with the plan of which are to fail. Note copies a
// call into the log and FailsLocked then numbers it and checks the plan; Fails does the numbering
// without the log. Tests set plans, scripts and the clock first, then read back calls and open
// counts. Reset puts the recorder to its starting values and then runs the other parts' resets.
struct recorder_t {
	std::mutex lock;
	std::vector<call_t> calls;
	// Runs from the last Reset and is not restarted by ClearCalls, unlike CountOf, which counts
	// logged calls.
	std::map<std::string, int> counts;
	std::map<std::string, std::vector<int>> failing;
	std::map<std::string, bool> failingAlways;
	std::map<std::string, int> open;
	// In microseconds, so it starts at 1000 seconds. It moves only through SetClock, AdvanceClock
	// and Reset.
	uint64_t clock = 1000000000;
	screenModeScript_t screenMode;
	audioModeScript_t audioMode;
	cpuInfo_t cpu{};
	std::string prefsDirectory = "/tmp/vorn3-port-record";
};

recorder_t &State() {
	static recorder_t state;
	return state;
}

// The operation counts and fails while the recorder's lock is held.
bool FailsLocked(recorder_t &state, const std::string &operation) {
	// Numbers start at 1, and calls that fail always are counted too. After two calls of an
	// operation, FailCall with 3 makes the next one fail.
	const int call = ++state.counts[operation];
	if (state.failingAlways.count(operation)) {
		return true;
	}
	const auto it = state.failing.find(operation);
	if (it == state.failing.end()) {
		return false;
	}
	for (int failing : it->second) {
		if (failing == call) {
			return true;
		}
	}
	return false;
}

}

void Reset() {
	recorder_t &state = State();
	{
		std::lock_guard<std::mutex> guard(state.lock);
		state.calls.clear();
		state.counts.clear();
		state.failing.clear();
		state.failingAlways.clear();
		state.open.clear();
		state.clock = 1000000000;
		state.screenMode = screenModeScript_t();
		state.audioMode = audioModeScript_t();
		state.cpu = cpuInfo_t{};
		state.cpu.modelString = "Record PowerPC";
		state.cpu.versionString = "1.0";
	}
	// The parts reset after the recorder's lock is released; a part that called Note or Opened
	// under it would block forever.
	ResetIntuition();
	ResetJoyPorts();
	ResetDriver();
	ResetAhi();
}

bool Note(const std::string &name, std::vector<int64_t> args, const tag_t *tags, const std::string &text) {
	recorder_t &state = State();
	call_t call;
	call.name = name;
	call.args = std::move(args);
	// Tags are copied up to TAG_DONE because the caller's array may be gone when a test reads the
	// log. A null list gives no tags.
	for (const tag_t *item = tags; item && item->tag != TAG_DONE; item++) {
		call.tags.push_back(*item);
	}
	call.text = text;
	std::lock_guard<std::mutex> guard(state.lock);
	state.calls.push_back(std::move(call));
	// Logging and numbering share one hold of the lock, so for calls made through Note the log
	// order matches the numbers.
	return FailsLocked(state, name);
}

bool Fails(const std::string &operation) {
	recorder_t &state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	return FailsLocked(state, operation);
}

void Opened(const std::string &name, int change) {
	recorder_t &state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	state.open[name] += change;
}

// Returns the live log without the lock, so read it while no other task is noting calls;
// CallsNamed gives a copy.
const std::vector<call_t> &Calls() {
	return State().calls;
}

std::vector<call_t> CallsNamed(const std::string &name) {
	recorder_t &state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	std::vector<call_t> named;
	for (const call_t &call : state.calls) {
		if (call.name == name) {
			named.push_back(call);
		}
	}
	return named;
}

int CountOf(const std::string &name) {
	return static_cast<int>(CallsNamed(name).size());
}

void ClearCalls() {
	recorder_t &state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	state.calls.clear();
}

std::string CallNames() {
	recorder_t &state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	std::string names;
	for (const call_t &call : state.calls) {
		names += call.name + "\n";
	}
	return names;
}

// Planned numbers add up, so several calls of one operation can be set to fail.
void FailCall(const std::string &operation, int call) {
	recorder_t &state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	state.failing[operation].push_back(call);
}

void FailAlways(const std::string &operation) {
	recorder_t &state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	state.failingAlways[operation] = true;
}

int OpenCount(const std::string &name) {
	recorder_t &state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	const auto it = state.open.find(name);
	// A name never opened reads as 0, the same as one whose opens and closes balance.
	return it == state.open.end() ? 0 : it->second;
}

uint64_t ClockMicros() {
	recorder_t &state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	return state.clock;
}

void SetClock(uint64_t micros) {
	recorder_t &state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	state.clock = micros;
}

void AdvanceClock(uint64_t micros) {
	recorder_t &state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	state.clock += micros;
}

// Reset overwrites this script in place, so a kept reference stays valid but its settings are
// lost.
screenModeScript_t &ScreenModeRequester() {
	return State().screenMode;
}

audioModeScript_t &AudioModeRequester() {
	return State().audioMode;
}

cpuInfo_t &CpuInfo() {
	return State().cpu;
}

void SetPrefsDirectory(const std::string &directory) {
	State().prefsDirectory = directory;
}

const std::string &PrefsDirectory() {
	return State().prefsDirectory;
}

}
