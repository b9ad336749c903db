// The GLUT emulation: its defaults, queries, game mode, errors, callbacks and key state.
#include "tests/port/PortTest.h"

#include <csignal>

#include "port/system/Gles2Values.h"
#include "port/vitreo/Glues.h"
#include "port/vitreo/KeyState.h"
#include "port/vitreo/NativeWindow.h"
#include "port/vitreo/SystemLibraries.h"

using namespace vitreo;
namespace record = aos::record;

namespace {

// Drives the GLUT emulation through its public calls and checks the global variables, the printed
// text and the system calls that the recording layer has logged. Each test gets its own context,
// initialised before the body runs, and most of the other state lives in globals such as
// gluWindowWidth or gludebug. Tests that need GL strings or errors first open the system libraries
// and then plant the driver's answers. Calls that end the process go through RunToExit, so that
// the test itself survives them.
class GluesTest : public axPortTest {
protected:
	void SetUp() override {
		axPortTest::SetUp();
		gluesInitContext(&context);
	}
	void TearDown() override {
		// The window is closed while the libraries are still open, and the base class cleans up
		// last, mirroring the order of SetUp.
		closeNativeWindow();
		closeSystemLibraries();
		axPortTest::TearDown();
	}
	LibContext context{};
};

TEST_F(GluesTest, TheContextStartsAtGlutsDefaults) {
	// A callback is planted first, so the null check below proves that initialising again clears
	// the slot rather than finding it empty.
	context.gluDisplay = [](LibContext *) {};
	gluesInitContext(&context);
	EXPECT_EQ(context.gluDisplay, nullptr);
	EXPECT_EQ(gluWindowWidth, 640);
	EXPECT_EQ(gluWindowHeight, 480);
	EXPECT_EQ(gluInitialised, 1);
	EXPECT_EQ(gluGameModeDepth, 16);
	EXPECT_EQ(gluGameModeRefresh, 72);
	EXPECT_EQ(gluCloseAction, 1);
	EXPECT_EQ(gluDisplayMode, 7);
	EXPECT_EQ(gluWindowSizeSet, 0);
	gluesInitWindowSize(300, 200);
	EXPECT_EQ(gluWindowSizeSet, 1);
	// A negative x turns the use of the position off, while 0 is a valid coordinate and turns it
	// on.
	gluesInitWindowPosition(-1, 5);
	EXPECT_EQ(glutWinPositionUse, 0);
	gluesInitWindowPosition(0, 5);
	EXPECT_EQ(glutWinPositionUse, 1);
	gluesInitDisplayMode(3);
	EXPECT_EQ(gluesCreateWindow(&context, "glues"), 1);
	EXPECT_EQ(record::CallsNamed("OpenWindowTagList")[0].text, "glues");
	// The width of 300 set above must reach the window's tags, not the default of 640.
	EXPECT_EQ(RecordedTag(record::CallsNamed("OpenWindowTagList")[0], aos::WINDOW_INNER_WIDTH), 300u);
}

TEST_F(GluesTest, OptionsAndQueriesAnswerByTheirCodes) {
	glutSetOption(500, 11);
	glutSetOption(501, 12);
	glutSetOption(502, 13);
	glutSetOption(503, 14);
	glutSetOption(504, 15);
	glutSetOption(505, 2);
	glutSetOption(509, 1);
	EXPECT_EQ(gluWinPositionX, 11);
	EXPECT_EQ(gluWinPositionY, 12);
	EXPECT_EQ(gluWindowWidth, 13);
	EXPECT_EQ(gluWindowHeight, 14);
	EXPECT_EQ(gluDisplayMode, 15);
	gludebug = 1;
	// An unknown option is reported only through this message, hence the debug switch one line
	// earlier.
	EXPECT_EQ(Captured([] { glutSetOption(507, 1); }).out, "glutSetOption(): missing enum handle 507\n\n");
	gluesLoopActive = 1;
	// Pairs of query code and expected answer. The 505 and 509 rows read back what glutSetOption
	// stored above, and the last three rows show that unknown codes answer 0.
	const struct {
		int32_t code, answer;
	} cases[] = {{104, 1}, {106, 24}, {114, 8}, {115, 1}, {116, 1}, {124, 1}, {505, 2}, {508, 20503}, {509, 1},
		{105, 0}, {0, 0}, {701, 0}};
	for (const auto &c : cases) {
		EXPECT_EQ(gluesGet(c.code), c.answer) << c.code;
	}
	// The value 2 is not handed back as it is: the query answers 0 for it, though it answered 1
	// for 1.
	glutSetOption(509, 2);
	EXPECT_EQ(gluesGet(509), 0);
}

TEST_F(GluesTest, TheTimeQueryCountsFromTheTimeBaseCutTo32Bits) {
	// The clock counts microseconds and the query milliseconds, so this start is 4000000000 ms.
	// The 64-bit cast keeps the product from overflowing an int.
	record::SetClock(uint64_t(4000000) * 1000000);
	readGluTimeBase();
	record::AdvanceClock(1234000);
	EXPECT_EQ(gluesGet(700), 1234);
	// Without a base the full 4000001234 ms is returned. That exceeds the largest int32_t, so it
	// wraps to -294966062.
	gluTimeBase = 0;
	EXPECT_EQ(gluesGet(700), static_cast<int32_t>(static_cast<uint32_t>(4000001234u)));
}

TEST_F(GluesTest, DeviceAndGameModeQueries) {
	gludebug = 1;
	for (int32_t code : {600, 601, 611, 612, 613, 615}) {
		EXPECT_EQ(glutDeviceGet(code), 1) << code;
	}
	EXPECT_EQ(glutDeviceGet(605), 3);
	EXPECT_EQ(glutDeviceGet(614), 8);
	// Code 610 is known and answers 0 silently, whereas 599 and 617 give the same 0 but also print
	// a message.
	EXPECT_EQ(Captured([] { EXPECT_EQ(glutDeviceGet(610), 0); }).out, "");
	EXPECT_EQ(Captured([] { EXPECT_EQ(glutDeviceGet(599), 0); }).out, "glutDeviceGet(): missing enum handle 599\n\n");
	EXPECT_EQ(Captured([] { EXPECT_EQ(glutDeviceGet(617), 0); }).out, "glutDeviceGet(): missing enum handle 617\n\n");
	EXPECT_EQ(Captured([] { EXPECT_EQ(glutGameModeGet(0), 1); }).out, "W/glutGameModeGet\n\n");
	EXPECT_EQ(gluGameModeActive, 1);
	EXPECT_EQ(glutGameModeGet(2), 640);
	EXPECT_EQ(glutGameModeGet(5), 72);
	// An unknown game mode code answers -1, unlike the device query's 0, and prints its complaint
	// after the line that announces the call.
	EXPECT_EQ(Captured([] { EXPECT_EQ(glutGameModeGet(7), -1); }).out,
		"W/glutGameModeGet\n\nglutGameModeGet() Unknown gamemode get: 7\n\n");
}

TEST_F(GluesTest, GameModeStrings) {
	const struct {
		const char *text;
		int32_t width, height, depth, refresh;
	} cases[] = {
		{"1024x768", 1024, 768, 16, 72},
		{"@60", 640, 480, 16, 60},
		{":24@85", 640, 480, 24, 85},
		{"800x600:32@75", 800, 600, 32, 75},
		{"800x600:32", 800, 600, 32, 72},
		{"800x600@50", 800, 600, 16, 50},
		{":8", 640, 480, 8, 72},
		{"nonsense", 640, 480, 16, 72},
		{"", 640, 480, 16, 72},
		{nullptr, 640, 480, 16, 72},
		// The first pattern fills width and height before it fails.
		{"320x200:", 320, 200, 16, 72},
	};
	// The rows run in sequence without a reset between them, so "@60" giving 640x480 right after
	// "1024x768" shows that each call starts again from the defaults.
	for (const auto &c : cases) {
		glutGameModeString(c.text);
		// The parsed size lands in the window position variables, which is where entering game
		// mode takes its size from.
		EXPECT_EQ(gluWinPositionX, c.width) << (c.text ? c.text : "null");
		EXPECT_EQ(gluWinPositionY, c.height) << (c.text ? c.text : "null");
		EXPECT_EQ(gluGameModeDepth, c.depth) << (c.text ? c.text : "null");
		EXPECT_EQ(gluGameModeRefresh, c.refresh) << (c.text ? c.text : "null");
	}
	gludebug = 1;
	EXPECT_EQ(Captured([] { glutGameModeString("bad"); }).out,
		"W/glutGameModeString\n\nunable to parse game mode string `bad'\n\nW/gluWinPositionX == 640\n\n"
		"W/gluWinPositionY == 480\n\nW/gluGameModeDepth == 16\n\nW/gluGameModeRefresh == 72\n\n");
}

TEST_F(GluesTest, EnteringGameModeOpensAFullScreenOfThePositionsSize) {
	// The position doubles as the game mode's size, so 100 and 50 come back below as the window's
	// inner width and height.
	gluesInitWindowPosition(100, 50);
	EXPECT_EQ(glutEnterGameMode(), 1);
	EXPECT_EQ(FullScreenActivated, 1);
	EXPECT_EQ(fullScreenFromCall, 1);
	EXPECT_EQ(gluWindowSizeSet, 1);
	EXPECT_EQ(gluGameModeEntered, 1);
	const record::call_t window = record::CallsNamed("OpenWindowTagList")[0];
	EXPECT_EQ(RecordedTag(window, aos::WINDOW_INNER_WIDTH), 100u);
	EXPECT_EQ(RecordedTag(window, aos::WINDOW_INNER_HEIGHT), 50u);
	EXPECT_EQ(RecordedTag(window, aos::WINDOW_BORDERLESS), 1u);
	glutLeaveGameMode();
	EXPECT_EQ(gluGameModeEntered, 0);
	EXPECT_EQ(gluGameModeActive, 0);
	// Leaving game mode clears its flags but keeps the window open; TearDown closes it.
	EXPECT_NE(windowEGL, nullptr);
}

TEST_F(GluesTest, AHugeGameModeAsksForNoHugeBitmapAndAnotherEntryLosesNoWindow) {
	// Adds a mode of 2048x2048, the size to which the request for 100000x100000 is expected to be
	// cut.
	record::DisplayModes().push_back({0x00051000, "RECORD:2048x2048", 2048, 2048, 32});
	glutGameModeString("100000x100000");
	glutEnterGameMode();
	EXPECT_EQ(RecordedTag(record::CallsNamed("BestModeID")[0], aos::BEST_MODE_NOMINAL_WIDTH), 2048u);
	EXPECT_EQ(RecordedTag(record::CallsNamed("OpenWindowTagList").back(), aos::WINDOW_INNER_WIDTH), 2048u);
	glutGameModeString("640x480:24");
	gludebug = 1;
	const axPortOutput output = Captured([] { glutEnterGameMode(); });
	EXPECT_NE(output.out.find("W/glutEnterGameMode Depth is 24 bits\n\nW/glutFullScreen activated!!\n\n"),
		std::string::npos);
	// Entering twice must leave one window, one screen and one GL context open, so nothing from
	// the first entry may leak.
	EXPECT_EQ(record::OpenCount("window"), 1);
	EXPECT_EQ(record::OpenCount("screen"), 1);
	EXPECT_EQ(record::OpenCount("GL context"), 1);
}

TEST_F(GluesTest, DisplayStringsFillTheAttributes) {
	// Covers the grammar in one string: "=" and ">=" before a number, a tab and repeated spaces as
	// separators, a name without a number, an unknown word and a negative value.
	gluesInitDisplayString("red=8 depth>=24\tstencil   bogus alpha<=-3");
	// Keys sit in the even slots, each followed by its value, and 0x3038 ends the list. So red=8
	// fills slot 5, depth>=24 fills slot 13, and alpha's -3 becomes -1.
	const int32_t expected[17] = {0x3033, 4, 0x3020, 0, 0x3024, 8, 0x3023, 0, 0x3022, 0, 0x3021, -1, 0x3025, 24,
		0x3026, 0, 0x3038};
	EXPECT_EQ(std::vector<int32_t>(displayAttributes, displayAttributes + 17),
		std::vector<int32_t>(expected, expected + 17));
	// A number may follow the name directly, as in buffer32, and one too large for 32 bits stops
	// at 0x7FFFFFFF.
	gluesInitDisplayString("buffer32 surface=1 green=99999999999");
	EXPECT_EQ(displayAttributes[1], 1);
	EXPECT_EQ(displayAttributes[3], 32);
	EXPECT_EQ(displayAttributes[7], 0x7FFFFFFF);
	gluesInitDisplayString(nullptr);
}

TEST_F(GluesTest, ExtensionsCountOnlyWholeNames) {
	Captured([] { openSystemLibraries(); });
	// GL_EXT stands last on purpose: the search must pass over its match inside GL_EXT_texture and
	// go on to the whole word.
	record::Driver().strings[aos::GL_EXTENSIONS] = "GL_EXT_texture GL_OES_mapbuffer GL_EXT";
	const struct {
		const char *name;
		int answer;
	} cases[] = {{"GL_EXT_texture", 1}, {"GL_OES_mapbuffer", 1}, {"GL_EXT", 1}, {"GL_OES", 0}, {"texture", 0},
		{"GL_EXT_texture GL_OES", 0}, {"", 0}, {nullptr, 0}};
	for (const auto &c : cases) {
		EXPECT_EQ(gluesExtensionSupported(c.name), c.answer) << (c.name ? c.name : "null");
	}
	record::Driver().strings[aos::GL_EXTENSIONS] = "GL_EXT_texture";
	EXPECT_EQ(gluesExtensionSupported("GL_EXT"), 0);
	// With no extension string at all the answer must still be 0.
	record::Driver().strings.clear();
	EXPECT_EQ(gluesExtensionSupported("GL_EXT"), 0);
}

TEST_F(GluesTest, ErrorsAreReportedUntilNoneIsPendingAndAtMostSixteen) {
	Captured([] { openSystemLibraries(); });
	gludebug = 1;
	record::Driver().errors = {aos::GL_INVALID_ENUM, aos::GL_OUT_OF_MEMORY};
	EXPECT_EQ(Captured([] { gluesReportErrors(); }).out, "GL error: 1280\nGL error: 1285\n");
	// This error stays pending however often it is read, so only the limit of sixteen ends the
	// loop.
	record::Driver().stickyError = aos::GL_INVALID_VALUE;
	// Drops the reads made by the first report, which would otherwise be counted too.
	record::ClearCalls();
	Captured([] { gluesReportErrors(); });
	EXPECT_EQ(record::CountOf("glGetError"), 16);
}

TEST_F(GluesTest, AnUninitialisedEmulationEndsTheProgramInItsAssertions) {
	gluInitialised = 0;
	for (const std::function<void()> &call : std::vector<std::function<void()>>{
			 [] { glutSetOption(500, 1); }, [] { gluesExtensionSupported("x"); }, [] { gluesMarkRequest(); },
			 [] { gluesAssertInitialised(); }}) {
		const axPortExit result = RunToExit(call);
		EXPECT_EQ(result.signal, SIGABRT);
		EXPECT_NE(result.err.find("\"gluInitialised\""), std::string::npos);
		EXPECT_NE(result.err.find("\"esGlu\""), std::string::npos);
	}
	// Registering through this function sets gluInitialised again, even with a null callback, so
	// the mark request after it no longer aborts.
	gluesSecondDisplayFunc(&context, nullptr);
	EXPECT_EQ(gluInitialised, 1);
	gluesMarkRequest();
	EXPECT_EQ(gluRequestMarked, 1);
}

TEST_F(GluesTest, CallbacksLandInTheirSlots) {
	auto draw = [](LibContext *) {};
	auto key = [](LibContext *, int, int, int) {};
	auto point = [](LibContext *, int, int) {};
	auto value = [](LibContext *, int) {};
	auto reserved = [] {};
	gluesReshapeFunc(&context, [](LibContext *, int, int) {});
	gluesDisplayFunc(&context, draw);
	gluesKeyboardFunc(&context, key);
	gluesKeyboardUpFunc(&context, key);
	gluesKeyFunc2(&context, key);
	gluesKeyFunc3(&context, key);
	gluesMouseFunc(&context, [](LibContext *, int, int, int, int) {});
	gluesReservedFunc1(&context, reserved);
	gluesMotionFunc(&context, point);
	gluesPassiveMotionFunc(&context, point);
	gluesJoystickFunc(&context, key);
	gluesEntryFunc(&context, value);
	// The casts to a plain pointer let callbacks of different signatures share one loop.
	for (const void *slot : {(void *)context.gluReshape, (void *)context.gluDisplay, (void *)context.gluKeyboard,
			 (void *)context.gluKeyboardUp, (void *)context.gluKey2, (void *)context.gluKey3, (void *)context.gluMouse,
			 (void *)context.gluReserved1, (void *)context.gluMotion, (void *)context.gluPassiveMotion,
			 (void *)context.gluJoystick, (void *)context.gluEntry}) {
		EXPECT_NE(slot, nullptr);
	}
	gluesIdleFunc(&context, value);
	EXPECT_EQ(context.gluIdlePresent, 1u);
	// The presence flag follows the pointer, so registering null switches the idle callback off.
	gluesIdleFunc(&context, nullptr);
	EXPECT_EQ(context.gluIdlePresent, 0u);
	gluesReservedFunc3(reserved, 4);
	EXPECT_EQ(gluReserved3Value, 4);
	// Any nonzero argument would do to show that the setting is stored as 1 and not as given.
	gluesIgnoreKeyRepeat(9);
	EXPECT_EQ(gluKeyRepeatIgnored, 1);
	EXPECT_EQ(gluesWindowValid(), 1);
	gluesLeaveMainLoop();
	EXPECT_EQ(quitGlues, 1);
	postGluRedisplay();
	EXPECT_EQ(animate, 1);
	EXPECT_EQ(context.gluClose, nullptr);
}

TEST_F(GluesTest, TheKeyStateFollowsTheKeyCallbacks) {
	initKeyState(&context);
	// Called through the context, which proves that initKeyState installed its own handlers there.
	context.gluKeyboard(&context, 'a', 0, 0);
	EXPECT_EQ(isKeyDown('a'), 1);
	context.gluKeyboardUp(&context, 'a', 0, 0);
	EXPECT_EQ(isKeyDown('a'), 0);
	// Valid keys run from 0 to 255; others are ignored when pressed and read as up.
	for (int32_t outside : {-1, 256, 100000}) {
		keyDown(outside);
		EXPECT_EQ(isKeyDown(outside), 0);
	}
	keyDown(255);
	EXPECT_EQ(isKeyDown(255), 1);
	// A null context installs no handlers, but the key table is still cleared, so key 255 reads as
	// up.
	initKeyState(nullptr);
	EXPECT_EQ(isKeyDown(255), 0);
}

TEST_F(GluesTest, TheFullScreenCallAndQuittingTheLibrary) {
	gludebug = 1;
	EXPECT_EQ(Captured([] { glutFullScreen(); }).out, "W/glutFullScreen activated!!\n\n");
	EXPECT_EQ(FullScreenActivated, 1);
	EXPECT_EQ(libSettings.fullscreen, 1);
	// quitLibraryNow ends the process, so it runs under RunToExit, which also opens the libraries
	// it is to close.
	const axPortExit result = RunToExit([] {
		openSystemLibraries();
		quitLibraryNow();
	});
	EXPECT_EQ(result.status, 0);
}

TEST_F(GluesTest, TheUnimplementedEntryPointsOnlySaySo) {
	gludebug = 1;
	const struct {
		const char *line;
		std::function<void()> call;
	} cases[] = {
		{"glutWarpPointer", [] { glutWarpPointer(1, 2); }},
		{"glutSetCursor", [] { glutSetCursor(1); }},
		{"glutCreateSubWindow", [] { EXPECT_EQ(glutCreateSubWindow(0, 0, 0, 1, 1), 0); }},
		{"glutSetWindow", [] { glutSetWindow(1); }},
		{"glutGetWindow", [] { EXPECT_EQ(glutGetWindow(), 0); }},
		{"glutShowWindow", [] { glutShowWindow(); }},
		{"glutHideWindow", [] { glutHideWindow(); }},
		{"glutIconifyWindow", [] { glutIconifyWindow(); }},
		{"glutSetWindowTitle", [] { glutSetWindowTitle("t"); }},
		{"glutSetIconTitle", [] { glutSetIconTitle("t"); }},
		{"glutDestroyWindow", [] { glutDestroyWindow(1); }},
		{"glutLayerGet", [] { EXPECT_EQ(glutLayerGet(1), 0); }},
		{"glutPositionWindow", [] { glutPositionWindow(1, 1); }},
		{"glutReshapeWindow", [] { glutReshapeWindow(1, 1); }},
		{"glutPopWindow", [] { glutPopWindow(); }},
		{"glutPopWindow", [] { glutPushWindow(); }},
		{"glutSetColor", [] { glutSetColor(1, 0, 0, 0); }},
		{"glutGetColor", [] { EXPECT_EQ(glutGetColor(1, 1), 0.0f); }},
		{"glutCopyColormap", [] { glutCopyColormap(1); }},
		{"glutForceJoystickFunc", [] { glutForceJoystickFunc(); }},
	};
	// Closures for functions with a result check for zero themselves, leaving the loop to compare
	// only the text.
	for (const auto &c : cases) {
		EXPECT_EQ(Captured(c.call).out, std::string("W/") + c.line + " not implemented !\n\n");
	}
	gludebug = 0;
	EXPECT_EQ(Captured([] { glutWarpPointer(1, 2); }).out, "");
}

}
