// The recording back end of the stand-in, with what a test reads and sets.
#ifndef VORN3_PORT_SYSTEM_RECORD_RECORD_H
#define VORN3_PORT_SYSTEM_RECORD_RECORD_H

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "port/system/Libraries.h"

// The recording back end of the stand-in: every call is noted with its
// arguments, tags and texts, nothing outside the process is touched, and a
// test decides what each service answers: which open or allocation fails,
// what a requester chooses, which window messages and joystick states
// arrive, what the GL driver reports, and when the clock moves.

namespace aos::record {

struct call_t {
	std::string name;
	std::vector<int64_t> args;
	std::vector<tag_t> tags;
	std::string text;
};

// The back end as it starts: no calls, no failures, nothing open, the
// clock at its start and every script at its default.
void Reset();

const std::vector<call_t> &Calls();
std::vector<call_t> CallsNamed(const std::string &name);
int CountOf(const std::string &name);
void ClearCalls();
// The names of the calls in order, one a line; handy for whole sequences.
std::string CallNames();

// The call-th call (from 1, counted from the last Reset) of the operation
// fails. Operations are named by function ("CreateMsgPort", "AllocVecTags",
// "AHI_AllocAudio"); opens also by function and name ("OpenLibrary
// graphics.library", "GetInterface ahi.device", "OpenDevice timer.device").
void FailCall(const std::string &operation, int call);
// Every call of the operation fails.
void FailAlways(const std::string &operation);
// Libraries and devices open now, by name.
int OpenCount(const std::string &name);

// The clock starts at 1000 s. Sleeps (call "MicroSleep" with the micros)
// and vertical-blank waits ("WaitBOVP", to the next 1/60 s) advance it.
uint64_t ClockMicros();
void SetClock(uint64_t micros);
void AdvanceClock(uint64_t micros);
constexpr uint32_t ECLOCK_FREQUENCY = 1000000;

// The requesters: chosen (with what) or not, and the IoErr after a refusal.
struct screenModeScript_t {
	bool choose = true;
	uint32_t modeId = 0x00011000;
	uint16_t depth = 24;
	int32_t ioErr = 0;
};
screenModeScript_t &ScreenModeRequester();
struct audioModeScript_t {
	bool choose = true;
	uint32_t modeId = 0x00230001;
	uint32_t mixFrequency = 48000;
	int32_t ioErr = 0;
};
audioModeScript_t &AudioModeRequester();

// The display database: the modes BestModeID picks from (the smallest that
// holds the size and depth). The "Workbench" screen is 1024 x 768.
struct displayMode_t {
	uint32_t id;
	std::string name;
	int16_t width, height;
	uint16_t depth;
};
std::vector<displayMode_t> &DisplayModes();

// Queues a message at the window's port and raises its signal.
void PostWindowMessage(window_t *window, uint32_t messageClass, uint16_t code, int16_t x, int16_t y);
int RepliedMessages();
// Text drawn into bitmaps through rastports, in order.
std::vector<std::string> DrawnTexts();

void SetJoyPort(uint32_t port, uint32_t state);

// What the GL driver answers.
struct driverScript_t {
	// Compile status by shader type, link status; 1 unless set.
	std::map<glEnum_t, glInt_t> compileStatus;
	glInt_t linkStatus = 1;
	// Logs by shader type and for programs; the length reported is the
	// text's with its terminator, unless a length is set.
	std::map<glEnum_t, std::string> shaderLog;
	std::string programLog;
	std::map<glEnum_t, glInt_t> shaderLogLength;
	glInt_t programLogLength = -1;
	// Errors glGetError hands out in turn, then GL_NO_ERROR; a sticky
	// error is handed out for ever.
	std::deque<glEnum_t> errors;
	glEnum_t stickyError = 0;
	std::map<glEnum_t, std::string> strings;
	glUint_t nextName = 1;
	// The size a bitmap-less context reports drawing.
	int32_t windowWidth = 0, windowHeight = 0;
};
driverScript_t &Driver();

// What AHI reports, and its mix.
struct ahiScript_t {
	uint32_t mixFrequency = 44100;
	uint32_t maxPlaySamples = 1024;
	uint32_t modeId = 0x00230001;
	std::string modeName = "Record: Stereo++";
};
ahiScript_t &Ahi();
// Runs the allocated audio for so many player periods, each beginning
// with a call of the player function; the mix goes to Mixed().
void RunPlayerTicks(int ticks);
// The same on a thread of its own, period after period without waiting
// for real time, until stopped or the audio stops playing.
void StartPlayerThread();
void StopPlayerThread();
const std::vector<int16_t> &Mixed();
void ClearMixed();

cpuInfo_t &CpuInfo();
void SetPrefsDirectory(const std::string &directory);

}

#endif
