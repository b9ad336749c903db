// The native window: windows and full screens, positions, the requester and fatal paths.
#include "tests/port/PortTest.h"

#include "port/vitreo/Egl.h"
#include "port/vitreo/LibOptions.h"
#include "port/vitreo/NativeWindow.h"
#include "port/vitreo/Settings.h"
#include "port/vitreo/SystemLibraries.h"

using namespace vitreo;
namespace record = aos::record;

namespace {

using tagList_t = std::vector<std::pair<uint32_t, uintptr_t>>;

// Keeps the recorded order and any repeated tag, so comparing two of these lists checks the order
// of the tags as well as their values.
tagList_t TagsOf(const record::call_t &call) {
	tagList_t tags;
	for (const aos::tag_t &item : call.tags) {
		tags.emplace_back(item.tag, item.data);
	}
	return tags;
}

// Recorded tags and arguments hold pointers as integers, so a match proves that the very same
// object was passed, not an equal copy.
uintptr_t Address(const void *pointer) {
	return reinterpret_cast<uintptr_t>(pointer);
}

class NativeWindowTest : public axPortTest {
protected:
	// The load runs first with its output swallowed, then the text replaces the file. Nothing is
	// loaded after the write, so the keys take effect only when the code under test reads the file
	// again.
	void Settings(const std::string &text) {
		Captured([] { loadConfigFile(); });
		WriteFile(prefsDirectory + "/Vitreo/vitreo.cfg", text);
	}
	// The window goes before the libraries and the base fixture comes last. This also runs after
	// tests that opened no window or have already closed everything, so both close calls must bear
	// being repeated.
	void TearDown() override {
		closeNativeWindow();
		closeSystemLibraries();
		axPortTest::TearDown();
	}
	LibContext context{};
};

// The whole list a window is opened with, in order. Full screen changes only the borderless flag
// and the four gadget tags, which are its opposite. The tests below index this order directly:
// inner width, inner height, left and top are entries 13 to 16, so a tag added before them moves
// those indexes.
tagList_t WindowTags(uintptr_t screen, uintptr_t title, bool fullScreen, int32_t width, int32_t height, int32_t left,
	int32_t top) {
	const uintptr_t gadgets = fullScreen ? 0 : 1;
	return {{aos::WINDOW_SCREEN, screen}, {aos::WINDOW_TITLE, title}, {aos::WINDOW_BORDERLESS, fullScreen ? 1u : 0u},
		{aos::WINDOW_ACTIVATE, 1}, {aos::WINDOW_RMB_TRAP, 1}, {aos::WINDOW_SIMPLE_REFRESH, 1},
		{aos::WINDOW_REPORT_MOUSE, 1}, {aos::WINDOW_DRAG_BAR, gadgets}, {aos::WINDOW_DEPTH_GADGET, gadgets},
		{aos::WINDOW_SIZE_GADGET, gadgets}, {aos::WINDOW_CLOSE_GADGET, gadgets}, {aos::WINDOW_MESSAGES, 0x0800061E},
		{aos::WINDOW_FLAGS, 0x00011200}, {aos::WINDOW_INNER_WIDTH, uintptr_t(width)},
		{aos::WINDOW_INNER_HEIGHT, uintptr_t(height)}, {aos::WINDOW_LEFT, uintptr_t(left)},
		{aos::WINDOW_TOP, uintptr_t(top)}, {aos::WINDOW_MIN_WIDTH, 100}, {aos::WINDOW_MIN_HEIGHT, 100},
		{aos::WINDOW_MAX_WIDTH, 2048}, {aos::WINDOW_MAX_HEIGHT, 2048}, {aos::WINDOW_BACKFILL, 0},
		{aos::WINDOW_OPTION_A8, 1}};
}

// The target tag comes first and is either a bitmap or a window. Width and height are addresses of
// variables, not sizes, so the list also shows which variables the context is tied to.
tagList_t ContextTags(aos::tag_t target, uintptr_t width, uintptr_t height, uintptr_t depth) {
	return {{target.tag, target.data}, {aos::GLES_DEPTH_BITS, depth}, {aos::GLES_STENCIL_BITS, 8},
		{aos::GLES_VSYNC, 0}, {aos::GLES_OPTION_6, 1}, {aos::GLES_WIDTH_OUT, width}, {aos::GLES_HEIGHT_OUT, height},
		{aos::GLES_OPTION_12, 1}, {aos::GLES_OPTION_10, 1}, {aos::GLES_OPTION_11, 0}};
}

TEST_F(NativeWindowTest, AWindowOnTheWorkbenchRendersIntoABitmapCentred) {
	const char title[] = "a window";
	EXPECT_EQ(createNativeWindow(&context, title, 256, 200, 7), 1);
	ASSERT_NE(windowEGL, nullptr);
	ASSERT_EQ(record::CountOf("OpenWindowTagList"), 1);
	// Centred on the 1024 by 768 Workbench: left is (1024 - 256) / 2 = 384 and top is (768 - 200)
	// / 2 = 284. The title is compared by address, so the caller's own pointer must reach the tag.
	EXPECT_EQ(TagsOf(record::CallsNamed("OpenWindowTagList")[0]),
		WindowTags(0, Address(title), false, 256, 200, (1024 - 256) / 2, (768 - 200) / 2));
	EXPECT_EQ(ArgsOf("AllocBitMap"), (std::vector<std::vector<int64_t>>{{256, 200, 0, aos::BITMAP_CLEAR, 1}}));
	// With a bitmap as target the size goes through contextWidth and contextHeight; a full screen
	// hands over the fields of the record itself.
	EXPECT_EQ(TagsOf(record::CallsNamed("CreateContextTags")[0]),
		ContextTags({aos::GLES_BITMAP, Address(renderBitmap)}, Address(&contextWidth), Address(&contextHeight), 24));
	EXPECT_EQ(contextWidth, 256);
	EXPECT_EQ(contextHeight, 200);
	EXPECT_EQ(context.width, 256);
	EXPECT_EQ(surfaceHeight, 200);
	EXPECT_EQ(screenWidth, 1024);
	EXPECT_EQ(ArgsOf("SetWindowPointer"), (std::vector<std::vector<int64_t>>{{int64_t(Address(windowEGL))}}));
	EXPECT_EQ(showmouse, 1);
	EXPECT_EQ(record::CountOf("ActivateWindow"), 1);
	// Only the last call counts here: whatever was made current before, the new context must be
	// current at the end.
	EXPECT_EQ(ArgsOf("MakeCurrent").back(), std::vector<int64_t>{int64_t(Address(ogles_context))});
	EXPECT_EQ(record::CallsNamed("LockPubScreen")[0].text, "Workbench");
}

TEST_F(NativeWindowTest, AFullScreenOpensTheBestModeAndRendersIntoTheWindow) {
	// The bpp key of 2 becomes a depth of 32, both in the mode search and in the context. The
	// window test above has no such key and gets 24.
	Settings("fullscreen 1\nbpp 2\n");
	EXPECT_EQ(createNativeWindow(&context, "full", 256, 256, 0), 1);
	ASSERT_NE(customScreen, nullptr);
	EXPECT_EQ(TagsOf(record::CallsNamed("BestModeID")[0]),
		(tagList_t{{aos::BEST_MODE_NOMINAL_WIDTH, 256}, {aos::BEST_MODE_NOMINAL_HEIGHT, 256}, {aos::BEST_MODE_DEPTH, 32}}));
	EXPECT_EQ(TagsOf(record::CallsNamed("OpenScreenTagList")[0]),
		(tagList_t{{aos::SCREEN_DISPLAY_ID, 0x00011000}, {aos::SCREEN_SHOW_TITLE, 0}, {aos::SCREEN_QUIET, 1}}));
	// The mode found is 640 by 480, so the window sits at (640 - 256) / 2 = 192 and (480 - 256) /
	// 2 = 112. The title tag is 0 although a title was given.
	EXPECT_EQ(TagsOf(record::CallsNamed("OpenWindowTagList")[0]),
		WindowTags(Address(customScreen), 0, true, 256, 256, (640 - 256) / 2, (480 - 256) / 2));
	EXPECT_EQ(TagsOf(record::CallsNamed("CreateContextTags")[0]),
		ContextTags({aos::GLES_WINDOW, Address(windowEGL)}, Address(&context.width), Address(&context.height), 32));
	EXPECT_EQ(renderBitmap, nullptr);
	EXPECT_EQ(record::CountOf("AllocBitMap"), 0);
	// Four more arguments follow the window here, where the Workbench window passes the window
	// alone; showmouse is 0 to match.
	EXPECT_EQ(ArgsOf("SetWindowPointer"),
		(std::vector<std::vector<int64_t>>{{int64_t(Address(windowEGL)), 1, 1, 0, 0}}));
	EXPECT_EQ(showmouse, 0);
	EXPECT_EQ(screenWidth, 640);
}

TEST_F(NativeWindowTest, AWindowLargerThanTheScreenIsPlacedAtZeroAndSidesAreHeldTo2048) {
	// The width of 100000 is cut to 2048 while 1500 is under the limit and stays. Centring would
	// give (1024 - 2048) / 2 = -512 and (768 - 1500) / 2 = -366, and both are raised to 0.
	EXPECT_EQ(createNativeWindow(&context, "big", 100000, 1500, 0), 1);
	const tagList_t tags = TagsOf(record::CallsNamed("OpenWindowTagList")[0]);
	EXPECT_EQ(tags[13], (std::pair<uint32_t, uintptr_t>(aos::WINDOW_INNER_WIDTH, 2048)));
	EXPECT_EQ(tags[14], (std::pair<uint32_t, uintptr_t>(aos::WINDOW_INNER_HEIGHT, 1500)));
	EXPECT_EQ(tags[15], (std::pair<uint32_t, uintptr_t>(aos::WINDOW_LEFT, 0)));
	EXPECT_EQ(tags[16], (std::pair<uint32_t, uintptr_t>(aos::WINDOW_TOP, 0)));
	// The bitmap must take the limited width too, or it would not match the window it is drawn
	// for.
	EXPECT_EQ(ArgsOf("AllocBitMap")[0][0], 2048);
	EXPECT_EQ(surfaceWidth, 2048);
}

TEST_F(NativeWindowTest, AGivenPositionPlacesTheWindowAndIsPrintedWithItsValues) {
	gludebug = 1;
	Settings("gludebug 1\n");
	glutWinPositionUse = 1;
	gluWinPositionX = 10;
	gluWinPositionY = 20;
	const axPortOutput output = Captured([&] { createNativeWindow(&context, "placed", 300, 300, 5); });
	const tagList_t tags = TagsOf(record::CallsNamed("OpenWindowTagList")[0]);
	// Centring would have given 362 and 234 for a window of 300 by 300, so 10 and 20 can only come
	// from the given position.
	EXPECT_EQ(tags[15].second, 10u);
	EXPECT_EQ(tags[16].second, 20u);
	EXPECT_NE(output.out.find(" width=300\n height=300\n flags=5\n"), std::string::npos);
	EXPECT_NE(output.out.find("glutWinPositionUse enable..\ngluWinPositionX == 10\ngluWinPositionY == 20\n"),
		std::string::npos);
	// The first window is closed so that the second creation starts afresh. The position variables
	// stay set, and the full screen prints the same lines with a leading space on each.
	closeNativeWindow();
	Settings("gludebug 1\nfullscreen 1\n");
	const axPortOutput full = Captured([&] { createNativeWindow(&context, "placed", 300, 300, 5); });
	EXPECT_NE(full.out.find(" glutWinPositionUse enable..\n gluWinPositionX == 10\n gluWinPositionY == 20\n"),
		std::string::npos);
}

TEST_F(NativeWindowTest, TheRequesterChoosesTheModeItsSizeAndDepth) {
	Settings("lister 1\nfullscreen 1\negldebug 1\n");
	// The recorded requester answers with a mode of 800 by 600 at depth 16, which replaces the 256
	// by 256 asked for in the context, the surface and the screen.
	record::ScreenModeRequester().modeId = 0x00021000;
	record::ScreenModeRequester().depth = 16;
	const axPortOutput output = Captured([&] { EXPECT_EQ(createNativeWindow(&context, "chosen", 256, 256, 0), 1); });
	const record::call_t request = record::CallsNamed("AllocAslRequest")[0];
	EXPECT_STREQ(reinterpret_cast<const char *>(RecordedTag(request, aos::ASL_TITLE)),
		"Choose a screenmode (must be a Radeon HD screenmode).");
	EXPECT_EQ(RecordedTag(request, aos::ASL_MIN_WIDTH), 640u);
	EXPECT_EQ(RecordedTag(request, aos::ASL_MIN_HEIGHT), 480u);
	EXPECT_EQ(RecordedTag(request, aos::ASL_MIN_DEPTH), 16u);
	EXPECT_EQ(RecordedTag(request, aos::ASL_INITIAL_MODE), 0u);
	EXPECT_EQ(RecordedTag(record::CallsNamed("AslRequest")[0], aos::ASL_DEPTH_CHOICE), 1u);
	EXPECT_NE(output.out.find("Opening screen EGL: RECORD:800x600\n"), std::string::npos);
	EXPECT_EQ(requestedModeId, 0x00021000u);
	EXPECT_EQ(renderbpp, 16);
	EXPECT_EQ(context.width, 800);
	EXPECT_EQ(surfaceHeight, 600);
	// A chosen mode passes its size and depth to the screen explicitly, while a mode found by
	// BestModeID passes its id alone.
	EXPECT_EQ(TagsOf(record::CallsNamed("OpenScreenTagList")[0]),
		(tagList_t{{aos::SCREEN_DISPLAY_ID, 0x00021000}, {aos::SCREEN_WIDTH, 800}, {aos::SCREEN_HEIGHT, 600},
			{aos::SCREEN_DEPTH, 16}, {aos::SCREEN_SHOW_TITLE, 0}, {aos::SCREEN_QUIET, 1}}));
	EXPECT_EQ(record::CountOf("BestModeID"), 0);
	EXPECT_EQ(record::CountOf("FreeAslRequest"), 1);
}

// Each case pairs a settings file and one arranged failure with the end of the output it must
// give. The last two fail at the context, after the window has opened, and print different closing
// lines.
TEST_F(NativeWindowTest, FatalPathsOfWindowCreationEndWithOneAfterTheGuru) {
	const struct {
		const char *settings;
		std::function<void()> arrange;
		const char *out;
	} cases[] = {
		{"lister 1\nfullscreen 1\n", [] { record::ScreenModeRequester().choose = false; },
			"Cancelled, you have not a minimum depth on your screenmode monitor.\nExiting now.\nVitreo GURU...\n"},
		{"lister 1\nfullscreen 1\n", [] { record::FailCall("AllocAslRequest", 1); },
			"ERROR: Could not allocate the screen mode requester. Exiting.\nVitreo GURU...\n"},
		{"lister 1\nfullscreen 1\n", [] { record::FailCall("GetDisplayInfoData", 2); },
			"ERROR: Could not get the display dimensions\nVitreo GURU...\n"},
		{"", [] { record::FailCall("OpenWindowTagList", 1); },
			"ERROR: Could not open window on Lib Vitreo\nVitreo GURU...\n"},
		{"fullscreen 1\n", [] { record::FailCall("OpenWindowTagList", 1); },
			"ERROR: Could not open window on Lib Vitreo\nVitreo GURU...\n"},
		{"fullscreen 1\n", [] { record::DisplayModes().clear(); },
			"Invalid video mode...\nERROR: Could not get the display dimensions = 256X256/24 \n"
			"Please choice with a selector 24bit of Detph and retry\nVitreo GURU...\n"},
		{"egldebug 1\n", [] { record::FailCall("CreateContextTags", 1); },
			"WindowEsMode Initialised\nWindowEsMode closed, ogles_context is not present!!\n"},
		{"egldebug 1\nfullscreen 1\n", [] { record::FailCall("CreateContextTags", 1); },
			"FullscreenEsMode Initialised\nFullscreenEsMode closed, ogles_context is not present!!\n"},
	};
	for (const auto &c : cases) {
		// The record and the library are reset first so that no failure or setting carries over
		// from the case before. The failure is arranged after Settings, whose own load would
		// otherwise run under it.
		record::Reset();
		ResetLibrary();
		Settings(c.settings);
		c.arrange();
		const axPortExit result = RunToExit([&] {
			createNativeWindow(&context, "fatal", 256, 256, 0);
			// Only the child's view matters: nothing may be left open.
			if (record::OpenCount("window") != 0 || record::OpenCount("GL context") != 0 ||
				record::OpenCount("bitmap") != 0) {
				_exit(99);
			}
		});
		EXPECT_EQ(result.status, 1) << c.out;
		// Only the end is compared, since debug lines may come before it. Output shorter than the
		// expected text is taken whole, because the unsigned subtraction would wrap and substr
		// would throw.
		const std::string tail = result.out.size() >= std::string(c.out).size()
			? result.out.substr(result.out.size() - std::string(c.out).size())
			: result.out;
		EXPECT_EQ(tail, c.out);
	}
}

// Unlike a window that will not open, which ends the program, a failed screen is reported to the
// caller as 0.
TEST_F(NativeWindowTest, AScreenThatWillNotOpenGivesZero) {
	Settings("fullscreen 1\n");
	record::FailCall("OpenScreenTagList", 1);
	EXPECT_EQ(createNativeWindow(&context, "none", 256, 256, 0), 0);
	EXPECT_EQ(windowEGL, nullptr);
}

TEST_F(NativeWindowTest, ANullRecordGivesZeroAndOpensNothing) {
	EXPECT_EQ(createNativeWindow(nullptr, "none", 256, 256, 0), 0);
	// The record is checked before any library is opened, so a null one leaves nothing to close.
	EXPECT_EQ(record::CountOf("OpenLibrary"), 0);
}

// A missing driver is reported in print only: the result is still 1, so callers cannot tell from
// it that a window exists.
TEST_F(NativeWindowTest, WithoutTheDriverNoWindowOpensYetItIsOne) {
	record::FailAlways("OpenLibrary ogles2.library");
	EXPECT_EQ(Captured([&] { EXPECT_EQ(createNativeWindow(&context, "none", 256, 256, 0), 1); }).out,
		"Unable to open 'ogles2.library' version 0\n");
	EXPECT_EQ(record::CountOf("OpenWindowTagList"), 0);
}

TEST_F(NativeWindowTest, EveryGlFunctionIsLookedUpInTheStandardsOrder) {
	// A value other than zero is put in first, so the zero expected at the end proves that
	// creation cleared it.
	context.creationWord = 5;
	createNativeWindow(&context, "lookups", 256, 256, 0);
	const std::vector<record::call_t> lookups = record::CallsNamed("GetProcAddress");
	ASSERT_EQ(lookups.size(), 142u);
	EXPECT_EQ(lookups.front().text, "glActiveTexture");
	EXPECT_EQ(lookups[71].text, "glGetString");
	EXPECT_EQ(lookups.back().text, "glViewport");
	EXPECT_EQ(context.creationWord, 0u);
}

TEST_F(NativeWindowTest, MakingCurrentAgainClosesTheFirstWindowWithItsContextAndBitmap) {
	eglGetDisplay(nullptr);
	eglMakeCurrent(eglGetDisplay(nullptr), nullptr, nullptr, nullptr);
	EXPECT_EQ(record::CallsNamed("OpenWindowTagList")[0].text, "EGL native AmigaOS4 render initialised..");
	EXPECT_EQ(ArgsOf("AllocBitMap")[0][0], 1024);
	eglMakeCurrent(eglGetDisplay(nullptr), nullptr, nullptr, nullptr);
	// CountOf counts every call made and OpenCount what is still open: two windows opened with one
	// left means the first was closed.
	EXPECT_EQ(record::CountOf("OpenWindowTagList"), 2);
	EXPECT_EQ(record::OpenCount("window"), 1);
	EXPECT_EQ(record::OpenCount("GL context"), 1);
	EXPECT_EQ(record::OpenCount("bitmap"), 1);
	// Closed here rather than left to TearDown, so that the counts can be read while the test
	// still runs.
	closeNativeWindow();
	closeSystemLibraries();
	EXPECT_EQ(record::OpenCount("window"), 0);
	EXPECT_EQ(record::OpenCount("GL context"), 0);
	EXPECT_EQ(record::OpenCount("bitmap"), 0);
}

TEST_F(NativeWindowTest, AFullScreenSetByCallOutlivesTheSettingsFile) {
	Settings("fullscreen 0\n");
	// The call comes after the file is written and before creation reads it, so a value of 0 taken
	// from the file would show as a missing screen.
	setFullScreen(1);
	createNativeWindow(&context, "called", 256, 256, 0);
	EXPECT_EQ(FullScreenActivated, 1);
	EXPECT_NE(customScreen, nullptr);
}

TEST_F(NativeWindowTest, ThePointerShowsWithTheDriversStringsEmptyBeforeAContext) {
	Settings("egldebug 1\n");
	record::CpuInfo().modelString = "Test PowerPC";
	const axPortOutput output = Captured([&] { createNativeWindow(&context, "pointer", 256, 256, 0); });
	// The four driver strings and the extensions are printed empty because this dump comes before
	// there is a context to ask.
	EXPECT_NE(output.out.find("Enable Debug EGL renderer with Vitreo library\ndumpInfo EGL:\nVendor: \nRenderer: \n"
							  "Version: \nGLSL: \nExtensions: \n"),
		std::string::npos);
	EXPECT_NE(output.out.find("CPU: Test PowerPC\n\n showmouse=1\n"), std::string::npos);
}

}
