// What the wrapper library's tests share: resetting the library, captured output and files.
#include "tests/port/PortTest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "port/vitreo/AhiEngine.h"
#include "port/vitreo/AhiStream.h"
#include "port/vitreo/GLChecks.h"
#include "port/vitreo/Glues.h"
#include "port/vitreo/Input.h"
#include "port/vitreo/KeyState.h"
#include "port/vitreo/LibTimers.h"
#include "port/vitreo/MainLoops.h"
#include "port/vitreo/NativeWindow.h"
#include "port/vitreo/SystemLibraries.h"
#include "tests/support/GameTree.h"

using namespace vitreo;

namespace {

// Gives the library's tests a known starting state, captures of what a body prints, and readers
// for recorded calls and files. Output is taken at descriptor level: descriptors 1 and 2 are
// pointed at temporary files, which TakeFile reads back once the writing is over. Captured does
// this inside the process and puts the descriptors back, while RunToExit does it in a forked child
// so that the body may end its process. The fixtures clear the recording, then the library's
// globals, then name a fresh preferences directory that TearDown removes.
std::string TakeFile(FILE *file) {
	std::fflush(file);
	// The writes went through a duplicate descriptor, or a child's, which shares this file's
	// offset. It therefore stands at the end, and without the rewind nothing would be read.
	std::rewind(file);
	std::string text;
	char block[4096];
	size_t count;
	while ((count = std::fread(block, 1, sizeof(block), file)) > 0) {
		text.append(block, count);
	}
	std::fclose(file);
	return text;
}

// Standard output and error go to files of their own while it lives.
struct redirect_t {
	FILE *out = std::tmpfile();
	FILE *err = std::tmpfile();
	int savedOut = -1, savedErr = -1;

	redirect_t() {
		// Text still buffered from before belongs to the old output, so it has to leave before the
		// descriptors change.
		std::fflush(stdout);
		std::fflush(stderr);
		savedOut = dup(1);
		savedErr = dup(2);
		dup2(fileno(out), 1);
		dup2(fileno(err), 2);
	}
	axPortOutput Take() {
		// What the body left in the stdio buffers must reach the temporary files before
		// descriptors 1 and 2 go back, or it would appear on the real output and be missing from
		// the result.
		std::fflush(stdout);
		std::fflush(stderr);
		dup2(savedOut, 1);
		dup2(savedErr, 2);
		close(savedOut);
		close(savedErr);
		axPortOutput output;
		output.out = TakeFile(out);
		output.err = TakeFile(err);
		return output;
	}
};

}

axPortOutput Captured(const std::function<void()> &body) {
	redirect_t redirect;
	body();
	return redirect.Take();
}

axPortExit RunToExit(const std::function<void()> &body) {
	FILE *out = std::tmpfile();
	FILE *err = std::tmpfile();
	// The child inherits a copy of the stdio buffers. Text pending here would otherwise be written
	// a second time, by the child and into the captured files.
	std::fflush(stdout);
	std::fflush(stderr);
	const pid_t child = fork();
	if (child == 0) {
		dup2(fileno(out), 1);
		dup2(fileno(err), 2);
		body();
		// _exit flushes no stdio buffers and runs no exit handlers, so the body's text is flushed
		// by hand first. Status 121 marks a body that came back, so no body may use 121 as an exit
		// status of its own.
		std::fflush(stdout);
		std::fflush(stderr);
		_exit(121);
	}
	int status = 0;
	waitpid(child, &status, 0);
	axPortExit result;
	result.exited = WIFEXITED(status);
	// A child ended by SIGABRT gives exited false, status -1 and signal SIGABRT. One that calls
	// exit(3) gives exited true, status 3 and signal 0.
	result.status = result.exited ? WEXITSTATUS(status) : -1;
	result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
	result.returned = result.exited && result.status == 121;
	result.out = TakeFile(out);
	result.err = TakeFile(err);
	return result;
}

// Pointers are only set to null here; nothing is closed or freed. Whatever a test opened has to be
// closed before this runs, as the fixtures and tests do with closeSystemLibraries. A global added
// to the library needs its line here, or its value leaks from one test into the next.
void ResetLibrary() {
	libSettings = LibSettings{};
	egldebug = gludebug = keysdebug = 0;
	renderbpp = 0;
	stencilbpp = 8;
	vsync = 0;
	showFPSopenglES = 0;
	FullScreenActivated = 0;
	fullScreenFromCall = 0;
	surfaceWidth = surfaceHeight = 0;
	ESanimate = 1;
	_initEGLtimer = 0;
	animate = 1;
	_initGLUtimer = 0;
	quitEgl = quitGlues = 0;
	gluesLoopActive = 0;
	timerList = nullptr;
	eglFrameRate = gluFrameRate = 0;
	startTime = 0;
	intuitionBase = graphicsBase = picassoBase = keymapBase = iconBase = aslBase = layersBase = ogles2Base =
		lowLevelBase = nullptr;
	IIntuition = nullptr;
	IGraphics = nullptr;
	IPicasso = IKeymap = IIcon = ILayers = nullptr;
	IAsl = nullptr;
	IOGLES2 = nullptr;
	ILowLevel = nullptr;
	timerPort = nullptr;
	timerSignalMask = 0;
	timerRequest = nullptr;
	timerBase = nullptr;
	ITimer = nullptr;
	consoleBase = nullptr;
	IConsole = nullptr;

	windowEGL = nullptr;
	screenEGL = customScreen = nullptr;
	renderBitmap = nullptr;
	ogles_context = nullptr;
	screenWidth = screenHeight = contextWidth = contextHeight = 0;
	useModeRequester = 0;
	requestedModeId = initialModeId = 0;
	showmouse = 0;
	glutWinPositionUse = 0;
	gluWinPositionX = gluWinPositionY = 0;

	gluInitialised = 0;
	gluWindowWidth = gluWindowHeight = 0;
	gluDisplayMode = 0;
	gluWindowSizeSet = 0;
	gluGameModeDepth = gluGameModeRefresh = 0;
	gluCloseAction = 0;
	gluContextOption = 0;
	gluGameModeActive = gluGameModeEntered = gluGameModeFullScreen = 0;
	gluKeyRepeatIgnored = 0;
	gluTimerList = nullptr;
	gluTimeBase = 0;
	gluesIdleValue = 1;
	const int32_t attributes[17] = {0x3033, 4, 0x3020, 0, 0x3024, 0, 0x3023, 0, 0x3022, 0, 0x3021, -1, 0x3025, 32,
		0x3026, 0, 0x3038};
	// Seventeen values of four bytes each are copied, so displayAttributes must have room for 68
	// bytes.
	std::memcpy(displayAttributes, attributes, sizeof(attributes));

	joystickPresent = 0;
	mouseX = mouseY = 0;
	mouseMoved = 0;
	leftButton = middleButton = rightButton = 0;
	lastRawKey = lastKeyChar = 0;

	audioDebug = useAudioRequester = fixedMixRate = 0;
	ahiEngineActive = 0;
	ahiPort = nullptr;
	ahiRequest = nullptr;
	ahiBase = nullptr;
	IAHI = nullptr;
	engineAudio = nullptr;
	ahiMixFrequency = 0;
	std::memset(static_cast<void *>(&engineModule), 0, sizeof(engineModule));
	ahiStream.port = nullptr;
	ahiStream.request = nullptr;
	ahiStream.audio = nullptr;
	ahiStream.buffer = nullptr;
	ahiStream.openResult = -1;
	ahiStream.loadResult = -1;
	ahiStream.reportedOffset = 0;
	ahiStream.position = 0;

	lastGLError = 0;
	lastGLErrorSite[0] = '\0';
	std::memset(keyState, 0, sizeof(keyState));
	modTick = 6;
}

void axPortTest::SetUp() {
	aos::record::Reset();
	ResetLibrary();
	prefsDirectory = MakeTempDirectory("vorn3-port");
	aos::record::SetPrefsDirectory(prefsDirectory + "/Vitreo");
}

void axPortTest::TearDown() {
	RemoveTree(prefsDirectory);
}

void axPortLibrariesTest::SetUp() {
	axPortTest::SetUp();
	// Captured keeps anything printed while opening out of the test's log. The calls made here
	// stay in the record, so a test that counts calls from zero has to clear them first.
	Captured([] { openSystemLibraries(); });
}

void axPortLibrariesTest::TearDown() {
	closeSystemLibraries();
	axPortTest::TearDown();
}

std::vector<std::vector<int64_t>> ArgsOf(const std::string &name) {
	std::vector<std::vector<int64_t>> args;
	for (const aos::record::call_t &call : aos::record::CallsNamed(name)) {
		args.push_back(call.args);
	}
	return args;
}

// The first item with the tag wins. The default fallback is all bits set, so a tag recorded with
// the value 0 can be told from one that is absent.
uintptr_t RecordedTag(const aos::record::call_t &call, uint32_t tag, uintptr_t fallback) {
	for (const aos::tag_t &item : call.tags) {
		if (item.tag == tag) {
			return item.data;
		}
	}
	return fallback;
}

// A file that cannot be opened reads as an empty string, so this cannot tell a missing file from
// an empty one.
std::string ReadFile(const std::string &path) {
	std::ifstream file(path, std::ios::binary);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// Replaces what the file held. It creates no folders, so the directory must exist already.
void WriteFile(const std::string &path, const std::string &text) {
	std::ofstream file(path, std::ios::binary);
	file << text;
}
