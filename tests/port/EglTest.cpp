// The wrapper library's EGL: the display, configurations, pbuffers, surfaces and contexts.
#include "tests/port/PortTest.h"

#include <cinttypes>
#include <cstdio>

#include "port/vitreo/Egl.h"

using namespace vitreo;
namespace record = aos::record;

namespace {

// Several tests leave egldebug or the quit flags set, while others expect silence, so the tests
// rely on axPortTest to put the library's state back.
class EglTest : public axPortTest {};

// The library's handles are constants and the EGL types are plain pointers. The casts change the
// type alone; the tests compare addresses and never write through them.
EGLDisplay const theDisplay = const_cast<char *>(eglDisplayHandle);
EGLConfig const theConfig = const_cast<EGLint *>(&eglConfigHandle);

// Builds an address the way the library's debug lines print it: "0x" and at least eight hex
// digits, so null becomes 0x00000000. A 64-bit address needs at most 19 bytes with its closing
// zero.
std::string Pointer(const void *pointer) {
	char text[32];
	std::snprintf(text, sizeof(text), "0x%08" PRIxPTR, reinterpret_cast<uintptr_t>(pointer));
	return text;
}

TEST_F(EglTest, TheDisplaysStringsVersionAndError) {
	EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
	EXPECT_EQ(display, static_cast<const void *>(theDisplay));
	// Getting the display is what sets the drawing size to 1024 by 768. The pbuffer test uses this
	// to start each case from the same size.
	EXPECT_EQ(surfaceWidth, 1024);
	EXPECT_EQ(surfaceHeight, 768);
	EGLint major = 0, minor = 0;
	EXPECT_EQ(eglInitialize(display, &major, &minor), EGL_TRUE);
	EXPECT_EQ(major, 1);
	EXPECT_EQ(minor, 4);
	// Both version pointers may be null; the caller then simply gets no numbers.
	EXPECT_EQ(eglInitialize(display, nullptr, nullptr), EGL_TRUE);
	EXPECT_STREQ(eglQueryString(display, EGL_VENDOR), "Google Inc.");
	EXPECT_STREQ(eglQueryString(display, EGL_VERSION), "1.4 (AmigaOS4 0.7.21.2)");
	EXPECT_STREQ(eglQueryString(display, EGL_EXTENSIONS), "EGL");
	EXPECT_STREQ(eglQueryString(display, EGL_CLIENT_APIS), "OpenGL_ES");
	// EGL_WIDTH is no string name, so the answer is null, yet the error read next must still be
	// EGL_SUCCESS.
	EXPECT_EQ(eglQueryString(display, EGL_WIDTH), nullptr);
	EXPECT_EQ(eglGetError(), EGL_SUCCESS);
}

TEST_F(EglTest, EveryEntryPointTracesItselfWhileDebugging) {
	egldebug = 1;
	const axPortOutput output = Captured([] { eglGetDisplay(EGL_DEFAULT_DISPLAY); });
	// The traced id is the library's own display handle, not the EGL_DEFAULT_DISPLAY that was
	// passed in.
	EXPECT_EQ(output.out, "ENTER on == eglGetDisplay\nEGLNativeDisplayType display_id = " +
							  Pointer(theDisplay) + "\n");
	egldebug = 0;
	EXPECT_EQ(Captured([] { eglGetDisplay(EGL_DEFAULT_DISPLAY); }).out, "");
}

TEST_F(EglTest, FatalDisplayFaultsEndTheProgramWithOne) {
	// These calls end the program, so each runs through RunToExit. Note the last case: without
	// egldebug, initialising no display ends without a word, and only the status tells.
	const struct {
		std::function<void()> call;
		const char *out;
	} cases[] = {
		{[] { eglQueryString(EGL_NO_DISPLAY, EGL_VENDOR); },
			"EGL_BAD_DISPLAY\nERROR EGL_BAD_PARAMETER, EGL_NO_DISPLAY\n"},
		{[] {
			 EGLint count;
			 eglChooseConfig(EGL_NO_DISPLAY, nullptr, nullptr, 0, &count);
		 },
			"ERROR EGL has no validate display\n"},
		{[] { eglChooseConfig(eglGetDisplay(nullptr), nullptr, nullptr, 0, nullptr); },
			"ERROR EGL has no num_config\n"},
		{[] { eglInitialize(EGL_NO_DISPLAY, nullptr, nullptr); }, ""},
	};
	for (const auto &c : cases) {
		const axPortExit result = RunToExit(c.call);
		// Tells a real exit from a call that simply returned.
		EXPECT_TRUE(result.exited);
		EXPECT_EQ(result.status, 1) << c.out;
		EXPECT_EQ(result.out, c.out);
	}
	egldebug = 1;
	const axPortExit initialize = RunToExit([] {
		EGLint major;
		eglInitialize(EGL_NO_DISPLAY, &major, nullptr);
	});
	EXPECT_EQ(initialize.status, 1);
	// The address of major differs from run to run, so the text is compared only up to its "0x".
	EXPECT_NE(initialize.out.find("EGLDisplay dpy = 0x00000000, EGLint *major = 0x"), std::string::npos);
}

TEST_F(EglTest, TerminatingEndsTheProgramWithZero) {
	egldebug = 1;
	const axPortExit result = RunToExit([] { eglTerminate(eglGetDisplay(nullptr)); });
	EXPECT_EQ(result.status, 0);
	// Debugging adds trace lines around this one, so it is searched for and not compared whole.
	EXPECT_NE(result.out.find(" closed EGL renderer without window init, eglTerminate now..\n"), std::string::npos);
}

TEST_F(EglTest, ConfigurationsAreOneAndItsAttributesTheLibrarysOwn) {
	EGLDisplay display = eglGetDisplay(nullptr);
	EGLint count = 0;
	// Without an array the call only reports how many configurations there are.
	EXPECT_EQ(eglGetConfigs(display, nullptr, 0, &count), EGL_TRUE);
	EXPECT_EQ(count, 1);
	count = 0;
	EXPECT_EQ(eglChooseConfig(display, nullptr, nullptr, 0, &count), EGL_TRUE);
	EXPECT_EQ(count, 1);
	EGLConfig configs[2] = {nullptr, nullptr};
	// An array with room for 0 entries must stay untouched, while the count is still reported.
	EXPECT_EQ(eglChooseConfig(display, nullptr, configs, 0, &count), EGL_TRUE);
	EXPECT_EQ(configs[0], nullptr);
	// The wish is a minimum: 5 bits of red are met by the one configuration, which has 8.
	const EGLint wanted[] = {EGL_RED_SIZE, 5, EGL_NONE};
	EXPECT_EQ(eglChooseConfig(display, wanted, configs, 2, &count), EGL_TRUE);
	EXPECT_EQ(configs[0], theConfig);
	// There is room for two, but only one configuration exists, so the second entry stays null.
	EXPECT_EQ(configs[1], nullptr);

	const struct {
		EGLint attribute;
		EGLint value;
	} cases[] = {
		{EGL_BUFFER_SIZE, 32}, {EGL_ALPHA_SIZE, 8}, {EGL_BLUE_SIZE, 8}, {EGL_GREEN_SIZE, 8}, {EGL_RED_SIZE, 8},
		{EGL_DEPTH_SIZE, 32}, {EGL_STENCIL_SIZE, 0}, {EGL_CONFIG_CAVEAT, 0x3050}, {EGL_CONFIG_ID, 1}, {EGL_LEVEL, 0},
		{EGL_MAX_PBUFFER_WIDTH, 2048}, {EGL_MAX_PBUFFER_HEIGHT, 2048}, {EGL_MAX_PBUFFER_PIXELS, 4194304},
		{EGL_NATIVE_RENDERABLE, -77}, {EGL_NATIVE_VISUAL_ID, 9}, {EGL_NATIVE_VISUAL_TYPE, 0}, {EGL_SAMPLES, 0},
		{EGL_SAMPLE_BUFFERS, 0}, {EGL_SURFACE_TYPE, 4}, {EGL_TRANSPARENT_TYPE, EGL_NONE},
		{EGL_TRANSPARENT_RED_VALUE, 0}, {EGL_TRANSPARENT_GREEN_VALUE, 0}, {EGL_TRANSPARENT_BLUE_VALUE, 0},
		{EGL_BIND_TO_TEXTURE_RGB, 0}, {EGL_BIND_TO_TEXTURE_RGBA, 1}, {EGL_MIN_SWAP_INTERVAL, 1},
		{EGL_MAX_SWAP_INTERVAL, 30}, {EGL_LUMINANCE_SIZE, 0}, {EGL_ALPHA_MASK_SIZE, 0}, {EGL_COLOR_BUFFER_TYPE, 0},
		{EGL_RENDERABLE_TYPE, -77}, {EGL_MATCH_NATIVE_PIXMAP, 0}, {EGL_CONFORMANT, 0}, {EGL_WIDTH, -77},
	};
	for (const auto &c : cases) {
		// Starts at a value that no attribute has. Where the table expects -77, the call must
		// return EGL_TRUE and leave the variable unwritten, as for EGL_NATIVE_RENDERABLE,
		// EGL_RENDERABLE_TYPE and EGL_WIDTH.
		EGLint value = -77;
		EXPECT_EQ(eglGetConfigAttrib(display, configs[0], c.attribute, &value), EGL_TRUE);
		EXPECT_EQ(value, c.value) << std::hex << c.attribute;
	}
}

TEST_F(EglTest, MissingOutPointersAreRefused) {
	EGLDisplay display = eglGetDisplay(nullptr);
	// These three return EGL_FALSE and print one line each. A missing count in eglChooseConfig, by
	// contrast, ends the program.
	const axPortOutput output = Captured([&] {
		EXPECT_EQ(eglGetConfigs(display, nullptr, 0, nullptr), EGL_FALSE);
		EXPECT_EQ(eglGetConfigAttrib(display, nullptr, EGL_RED_SIZE, nullptr), EGL_FALSE);
		EXPECT_EQ(eglQuerySurface(display, const_cast<char *>(eglSurfaceHandle), EGL_WIDTH, nullptr), EGL_FALSE);
	});
	EXPECT_EQ(output.out, "ERROR EGL_BAD_PARAMETER, EGL_FALSE\nERROR EGL_BAD_PARAMETER, EGL_FALSE\n"
						  "ERROR EGL_BAD_PARAMETER, EGL_FALSE\n");
}

TEST_F(EglTest, PbufferAttributesSetTheDrawingSizeAndSayWhatIsWrong) {
	// Width and height stand or fall together: 8 by 600 falls back to 1024 by 768 without a
	// message, although 600 alone would fit. 10 by 10 is taken, and 100000 is cut to 2048. A
	// negative or missing side is reported and leaves the default size. Errors in later attributes
	// are printed too, but the 64 by 64 already read still counts. One wrong attribute can print
	// several lines, as EGL_VG_COLORSPACE does with three.
	const struct {
		std::vector<EGLint> attributes;
		const char *out;
		int32_t width, height;
	} cases[] = {
		{{EGL_WIDTH, 256, EGL_HEIGHT, 256, EGL_NONE}, "", 256, 256},
		{{EGL_WIDTH, 8, EGL_HEIGHT, 600, EGL_NONE}, "", 1024, 768},
		{{EGL_WIDTH, 10, EGL_HEIGHT, 10, EGL_NONE}, "", 10, 10},
		{{EGL_WIDTH, 100000, EGL_HEIGHT, 100000, EGL_NONE}, "", 2048, 2048},
		{{EGL_WIDTH, -5, EGL_HEIGHT, 300, EGL_NONE}, "ERROR EGL_BAD_PARAMETER, EGL_NO_SURFACE\n", 1024, 768},
		{{EGL_WIDTH, 300, EGL_NONE}, "ERROR EGL_BAD_ATTRIBUTE, EGL_NO_SURFACE\n", 1024, 768},
		{{EGL_NONE}, "ERROR EGL_BAD_ATTRIBUTE, EGL_NO_SURFACE\n", 1024, 768},
		{{EGL_WIDTH, 64, EGL_HEIGHT, 64, EGL_LARGEST_PBUFFER, 1, EGL_NONE},
			"EGL_LARGEST_PBUFFER -> UNIMPLEMENTED --FIXME--\n", 64, 64},
		{{EGL_WIDTH, 64, EGL_HEIGHT, 64, EGL_LARGEST_PBUFFER, 0, EGL_NONE}, "", 64, 64},
		{{EGL_WIDTH, 64, EGL_HEIGHT, 64, EGL_TEXTURE_FORMAT, EGL_TEXTURE_RGBA, EGL_NONE},
			"ERROR EGL_BAD_MATCH, EGL_NO_SURFACE\n", 64, 64},
		{{EGL_WIDTH, 64, EGL_HEIGHT, 64, EGL_TEXTURE_FORMAT, EGL_TEXTURE_RGB, EGL_TEXTURE_TARGET, EGL_TEXTURE_2D,
			 EGL_NONE},
			"", 64, 64},
		{{EGL_WIDTH, 64, EGL_HEIGHT, 64, EGL_TEXTURE_FORMAT, 7, EGL_TEXTURE_TARGET, 9, EGL_NONE},
			"ERROR EGL_BAD_ATTRIBUTE, EGL_NO_SURFACE\nERROR EGL_BAD_ATTRIBUTE, EGL_NO_SURFACE\n", 64, 64},
		{{EGL_WIDTH, 64, EGL_HEIGHT, 64, EGL_MIPMAP_TEXTURE, 1, EGL_NONE}, "ERROR EGL_BAD_ATTRIBUTE, EGL_NO_SURFACE\n",
			64, 64},
		{{EGL_WIDTH, 64, EGL_HEIGHT, 64, EGL_VG_COLORSPACE, 0, EGL_NONE},
			"ERROR EGL_BAD_MATCH, EGL_NO_SURFACE\nERROR EGL_BAD_MATCH, EGL_NO_SURFACE\n"
			"ERROR EGL_BAD_ATTRIBUTE, EGL_NO_SURFACE\n",
			64, 64},
		{{EGL_WIDTH, 64, EGL_HEIGHT, 64, EGL_VG_ALPHA_FORMAT, 0, EGL_NONE},
			"ERROR EGL_BAD_MATCH, EGL_NO_SURFACE\nERROR EGL_BAD_ATTRIBUTE, EGL_NO_SURFACE\n", 64, 64},
		{{EGL_WIDTH, 64, EGL_RED_SIZE, 8, EGL_HEIGHT, 64, EGL_NONE}, "ERROR EGL_BAD_ATTRIBUTE, EGL_NO_SURFACE\n", 64,
			64},
	};
	for (const auto &c : cases) {
		// Puts the size back to 1024 by 768, so a case can't pass on the size of the one before.
		EGLDisplay display = eglGetDisplay(nullptr);
		EGLSurface surface = nullptr;
		const axPortOutput output =
			Captured([&] { surface = eglCreatePbufferSurface(display, theConfig, c.attributes.data()); });
		// The same handle is expected whether or not the attributes were refused; a refusal shows
		// only in the output.
		EXPECT_EQ(surface, static_cast<const void *>(eglSurfaceHandle));
		EXPECT_EQ(output.out, c.out) << c.attributes[1];
		EXPECT_EQ(surfaceWidth, c.width) << c.attributes[1];
		EXPECT_EQ(surfaceHeight, c.height) << c.attributes[1];
	}
	// A missing list is treated like an empty one: no width and no height, so the attribute error.
	const axPortOutput output = Captured([] { eglCreatePbufferSurface(eglGetDisplay(nullptr), nullptr, nullptr); });
	EXPECT_EQ(output.out, "ERROR EGL_BAD_ATTRIBUTE, EGL_NO_SURFACE\n");
}

TEST_F(EglTest, APbufferOfNoDisplayIsNone) {
	egldebug = 1;
	EGLSurface surface = nullptr;
	// The display is checked before the attributes, so the null list is never reported: the trace
	// ends with the refused configuration.
	const axPortOutput output = Captured([&] { surface = eglCreatePbufferSurface(EGL_NO_DISPLAY, nullptr, nullptr); });
	EXPECT_EQ(surface, EGL_NO_SURFACE);
	EXPECT_EQ(output.out, "ENTER on == eglCreatePbufferSurface\nENTER on == validateConfig\nEGL_BAD_DISPLAY\n"
						  "EGL_NO_VALIDATE_CONFIG\n");
}

TEST_F(EglTest, TheValidatorsLookOnlyAtTheDisplay) {
	egldebug = 1;
	// Null contexts and surfaces pass as long as the display is good. The second half turns it
	// round: a real surface handle is refused because its display is null.
	const axPortOutput good = Captured([] {
		EXPECT_EQ(validateDisplay(theDisplay), 1);
		EXPECT_EQ(validateContext(theDisplay, nullptr), 1);
		EXPECT_EQ(validateSurface(theDisplay, nullptr), 1);
	});
	EXPECT_EQ(good.out, "ENTER on == validateDisplay\nEGL_GOOD_VALIDATE_DISPLAY\n"
						"ENTER on == validateContext\nEGL_GOOD_VALIDATE_DISPLAY\nEGL_GOOD_VALIDATE_CONTEXT\n"
						"ENTER on == validateSurface\nEGL_GOOD_VALIDATE_DISPLAY\nEGL_GOOD_VALIDATE_SURFACE\n");
	// With debugging off the entry lines and the good results fall silent, but the refusals are
	// still printed.
	egldebug = 0;
	const axPortOutput bad = Captured([] {
		EXPECT_EQ(validateDisplay(nullptr), 0);
		EXPECT_EQ(validateSurface(nullptr, const_cast<char *>(eglSurfaceHandle)), 0);
	});
	EXPECT_EQ(bad.out, "EGL_BAD_DISPLAY\nEGL_BAD_DISPLAY\nEGL_NO_VALIDATE_SURFACE\n");
}

TEST_F(EglTest, SurfacesAreQueriedAndDestroyed) {
	EGLDisplay display = eglGetDisplay(nullptr);
	EGLSurface surface = const_cast<char *>(eglSurfaceHandle);
	EGLint value = 0;
	EXPECT_EQ(eglQuerySurface(display, surface, EGL_WIDTH, &value), EGL_TRUE);
	EXPECT_EQ(value, 1024);
	EXPECT_EQ(eglQuerySurface(display, surface, EGL_HEIGHT, &value), EGL_TRUE);
	EXPECT_EQ(value, 768);
	// These attributes are known but have no answer. The call succeeds, prints the same
	// EGL_LARGEST_PBUFFER line whichever was asked, and leaves the value at -1.
	for (EGLint unanswered : {EGL_CONFIG_ID, EGL_LARGEST_PBUFFER, EGL_TEXTURE_FORMAT, EGL_TEXTURE_TARGET,
			 EGL_MIPMAP_TEXTURE, EGL_MIPMAP_LEVEL, EGL_RENDER_BUFFER, EGL_VG_COLORSPACE, EGL_VG_ALPHA_FORMAT,
			 EGL_HORIZONTAL_RESOLUTION, EGL_VERTICAL_RESOLUTION, EGL_PIXEL_ASPECT_RATIO, EGL_SWAP_BEHAVIOR}) {
		value = -1;
		const axPortOutput output =
			Captured([&] { EXPECT_EQ(eglQuerySurface(display, surface, unanswered, &value), EGL_TRUE); });
		EXPECT_EQ(output.out, "EGL_LARGEST_PBUFFER -> UNIMPLEMENTED --FIXME--\n");
		EXPECT_EQ(value, -1);
	}
	const axPortOutput bad = Captured([&] {
		// The two refusals differ: an attribute that surfaces don't have, and a null surface asked
		// for a valid attribute.
		EXPECT_EQ(eglQuerySurface(display, surface, EGL_RED_SIZE, &value), EGL_FALSE);
		EXPECT_EQ(eglQuerySurface(display, nullptr, EGL_WIDTH, &value), EGL_FALSE);
	});
	EXPECT_EQ(bad.out, "ERROR EGL_BAD_ATTRIBUTE, EGL_FALSE\nERROR EGL_BAD_SURFACE, EGL_FALSE\n");
	// The loop left -1 here, so a refused query has written to it: 1024 is the width that was
	// asked of the null surface.
	EXPECT_EQ(value, 1024);

	const axPortOutput destroyed = Captured([&] { EXPECT_EQ(eglDestroySurface(display, nullptr), EGL_FALSE); });
	EXPECT_EQ(destroyed.out, "EGL_BAD_SURFACE, EGL_FALSE\n");
	// Destroying no surface must not raise the quit flag; destroying the real one raises it for
	// EGL and for glues.
	EXPECT_EQ(quitEgl, 0);
	EXPECT_EQ(eglDestroySurface(display, surface), EGL_TRUE);
	EXPECT_EQ(quitEgl, 1);
	EXPECT_EQ(quitGlues, 1);
}

TEST_F(EglTest, TheStubsOnlySayTheyAreUnimplemented) {
	egldebug = 1;
	EGLDisplay display = theDisplay;
	// Each lambda returns true when the stub gives its own kind of failure: null, EGL_FALSE,
	// EGL_NONE or one of the EGL_NO_ values. The name beside it must be the exact function name,
	// as the expected output is built from it.
	const struct {
		const char *name;
		std::function<bool()> call;
	} cases[] = {
		{"eglCreatePixmapSurface", [&] { return eglCreatePixmapSurface(display, nullptr, nullptr, nullptr) == nullptr; }},
		{"eglQuerySurfacePointerANGLE",
			[&] { return eglQuerySurfacePointerANGLE(display, nullptr, 0, nullptr) == EGL_FALSE; }},
		{"eglBindAPI", [] { return eglBindAPI(EGL_OPENGL_ES_API) == EGL_FALSE; }},
		{"eglQueryAPI", [] { return eglQueryAPI() == EGL_NONE; }},
		{"eglWaitClient", [] { return eglWaitClient() == EGL_FALSE; }},
		{"eglReleaseThread", [] { return eglReleaseThread() == EGL_FALSE; }},
		{"eglCreatePbufferFromClientBuffer",
			[&] { return eglCreatePbufferFromClientBuffer(display, 0, nullptr, nullptr, nullptr) == nullptr; }},
		{"eglSurfaceAttrib", [&] { return eglSurfaceAttrib(display, nullptr, 0, 0) == EGL_FALSE; }},
		{"eglBindTexImage", [&] { return eglBindTexImage(display, nullptr, 0) == EGL_FALSE; }},
		{"eglReleaseTexImage", [&] { return eglReleaseTexImage(display, nullptr, 0) == EGL_FALSE; }},
		{"eglSwapInterval", [&] { return eglSwapInterval(display, 1) == EGL_FALSE; }},
		{"eglDestroyContext", [&] { return eglDestroyContext(display, nullptr) == EGL_FALSE; }},
		{"eglGetCurrentContext", [] { return eglGetCurrentContext() == EGL_NO_CONTEXT; }},
		{"eglGetCurrentSurface", [] { return eglGetCurrentSurface(0) == EGL_NO_SURFACE; }},
		{"eglGetCurrentDisplay", [] { return eglGetCurrentDisplay() == EGL_NO_DISPLAY; }},
		{"eglQueryContext", [&] { return eglQueryContext(display, nullptr, 0, nullptr) == EGL_FALSE; }},
		{"eglWaitGL", [] { return eglWaitGL() == EGL_FALSE; }},
		{"eglWaitNative", [] { return eglWaitNative(0) == EGL_FALSE; }},
		{"eglCopyBuffers", [&] { return eglCopyBuffers(display, nullptr, nullptr) == EGL_FALSE; }},
	};
	for (const auto &c : cases) {
		bool failed = false;
		const axPortOutput output = Captured([&] { failed = c.call(); });
		EXPECT_TRUE(failed) << c.name;
		// Compared letter for letter, so the spelling here has to stay the same as in the
		// library's message.
		EXPECT_EQ(output.out, std::string("ENTER on == ") + c.name + "\n" + c.name + " is UNIMPLIMENTED ACTUALY\n");
	}
}

TEST_F(EglTest, ContextAttributesAreCheckedOneByOne) {
	const EGLint robust = EGL_CONTEXT_OPENGL_ROBUST_ACCESS_EXT;
	const EGLint reset = EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY_EXT;
	// No refusal text means that the context is created. Client version 2 must be in the list, in
	// any place: version 3 or none gives the line without "ERROR". Robust access may be 0; 1 is a
	// bad configuration and 5 a bad attribute. An unknown attribute is refused even when a valid
	// version follows it.
	const struct {
		std::vector<EGLint> attributes;
		const char *refusal;
	} cases[] = {
		{{EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE}, nullptr},
		{{EGL_CONTEXT_CLIENT_VERSION, 2, robust, 0, EGL_NONE}, nullptr},
		{{robust, 0, EGL_CONTEXT_CLIENT_VERSION, 2, reset, EGL_NO_RESET_NOTIFICATION_EXT, EGL_NONE}, nullptr},
		{{EGL_CONTEXT_CLIENT_VERSION, 2, reset, EGL_LOSE_CONTEXT_ON_RESET_EXT, EGL_NONE}, nullptr},
		{{EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE}, "EGL_BAD_CONFIG, EGL_NO_CONTEXT\n"},
		{{reset, EGL_NO_RESET_NOTIFICATION_EXT, EGL_NONE}, "EGL_BAD_CONFIG, EGL_NO_CONTEXT\n"},
		{{EGL_NONE}, "EGL_BAD_CONFIG, EGL_NO_CONTEXT\n"},
		{{EGL_CONTEXT_CLIENT_VERSION, 2, robust, 1, EGL_NONE}, "ERROR EGL_BAD_CONFIG, EGL_NO_CONTEXT\n"},
		{{EGL_CONTEXT_CLIENT_VERSION, 2, robust, 5, EGL_NONE}, "ERROR EGL_BAD_ATTRIBUTE, EGL_NO_CONTEXT\n"},
		{{EGL_CONTEXT_CLIENT_VERSION, 2, reset, 7, EGL_NONE}, "ERROR EGL_BAD_ATTRIBUTE, EGL_NO_CONTEXT\n"},
		{{EGL_RED_SIZE, 8, EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE}, "ERROR EGL_BAD_ATTRIBUTE, EGL_NO_CONTEXT\n"},
	};
	for (const auto &c : cases) {
		// An accepted list returns to the caller and can be checked in place. A refused one ends
		// the program with 1, so it has to run through RunToExit.
		if (!c.refusal) {
			EGLContext context = nullptr;
			const axPortOutput output =
				Captured([&] { context = eglCreateContext(theDisplay, nullptr, nullptr, c.attributes.data()); });
			EXPECT_EQ(context, static_cast<const void *>(eglContextHandle));
			EXPECT_EQ(output.out, "");
			continue;
		}
		const axPortExit result =
			RunToExit([&] { eglCreateContext(theDisplay, nullptr, nullptr, c.attributes.data()); });
		EXPECT_EQ(result.status, 1) << c.refusal;
		EXPECT_EQ(result.out, c.refusal);
	}
	// Without a list there is no client version either, so the result equals that of an empty
	// list.
	const axPortExit none = RunToExit([] { eglCreateContext(theDisplay, nullptr, nullptr, nullptr); });
	EXPECT_EQ(none.status, 1);
	EXPECT_EQ(none.out, "EGL_BAD_CONFIG, EGL_NO_CONTEXT\n");
}

TEST_F(EglTest, TheContextsDebugLineNamesThePbufferAndTheContext) {
	egldebug = 1;
	const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
	const axPortOutput output = Captured([&] { eglCreateContext(theDisplay, nullptr, nullptr, attributes); });
	// The configuration and the shared context were passed as null, yet the line is expected to
	// show the library's surface and context handles in their places. The attribute list is
	// printed with the caller's own address.
	EXPECT_EQ(output.out, "ENTER on == eglCreateContext\nEGLDisplay dpy = " + Pointer(theDisplay) +
							  ", EGLConfig config = " + Pointer(eglSurfaceHandle) +
							  ", EGLContext share_context = " + Pointer(eglContextHandle) +
							  ", const EGLint *attrib_list = " + Pointer(attributes) + "\n");
}

}
