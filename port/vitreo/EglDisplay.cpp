// The EGL display, configuration and surface calls, with their checks of
// handles and the trace of each call.
#include "port/vitreo/Egl.h"

#include <cinttypes>
#include <cstdlib>

#include "port/vitreo/LibPrint.h"
#include "port/vitreo/NativeWindow.h"
#include "port/vitreo/SystemLibraries.h"

namespace vitreo {

// Answers the EGL calls up to the surface for one display, one configuration and one surface,
// whose handles are the addresses of objects defined here. What carries over between calls is
// surfaceWidth and surfaceHeight: eglGetDisplay sets a default, createOffscreenSurface replaces it
// with the pbuffer list's size, eglQuerySurface reports it, and eglMakeCurrent later opens the
// window with it. Errors are printed as they occur; after that some calls return a failure value,
// some carry on, and others end the program with status 1. eglTerminate closes the window and
// libraries and exits.
const char eglDisplayHandle[] = "0x90000000";
const char eglSurfaceHandle[] = "0x070000";
const char eglContextHandle[] = "0x040000";
const EGLint eglConfigHandle = 1;

namespace {

// An integer as wide as a pointer, which is what the PRIxPTR formats of the trace lines expect.
uintptr_t Hex(const void *pointer) {
	return reinterpret_cast<uintptr_t>(pointer);
}

// The handle types are plain void pointers, so the const is cast away; callers only pass the
// address back.
void *DisplayHandle() {
	return const_cast<char *>(eglDisplayHandle);
}

void *SurfaceHandle() {
	return const_cast<char *>(eglSurfaceHandle);
}

void DebugLine(const char *text) {
	if (egldebug) {
		printLineAndFlush("%s", text);
	}
}

// The bad lines always print, the good ones only while egldebug is set; a null text skips its
// line. validateConfig with a null display prints EGL_BAD_DISPLAY and EGL_NO_VALIDATE_CONFIG and
// returns 0.
int Validate(const char *name, EGLDisplay display, const char *good, const char *bad) {
	eglTrace(name);
	if (!display) {
		printLineAndFlush("EGL_BAD_DISPLAY");
		if (bad) {
			printLineAndFlush("%s", bad);
		}
		return 0;
	}
	DebugLine("EGL_GOOD_VALIDATE_DISPLAY");
	if (good) {
		DebugLine(good);
	}
	return 1;
}

// A missing out-pointer is refused, as EGL has it.
bool RefusesNull(const void *pointer) {
	if (pointer) {
		return false;
	}
	printLineAndFlush("ERROR EGL_BAD_PARAMETER, EGL_FALSE");
	return true;
}

// One row of the table that eglGetConfigAttrib searches from the top.
struct configValue_t {
	EGLint attribute;
	EGLint value;
};

// Some rows depend on others and must change together: the four 8-bit colour sizes add up to the
// buffer size of 32, and 2048 by 2048 gives the 4194304 pixels.
const configValue_t configValues[] = {
	{EGL_BUFFER_SIZE, 32}, {EGL_ALPHA_SIZE, 8}, {EGL_BLUE_SIZE, 8}, {EGL_GREEN_SIZE, 8}, {EGL_RED_SIZE, 8},
	{EGL_DEPTH_SIZE, 32}, {EGL_STENCIL_SIZE, 0}, {EGL_CONFIG_CAVEAT, EGL_SLOW_CONFIG}, {EGL_CONFIG_ID, 1},
	{EGL_LEVEL, 0}, {EGL_MAX_PBUFFER_WIDTH, 2048}, {EGL_MAX_PBUFFER_HEIGHT, 2048},
	{EGL_MAX_PBUFFER_PIXELS, 4194304}, {EGL_NATIVE_VISUAL_ID, 9}, {EGL_NATIVE_VISUAL_TYPE, 0}, {EGL_SAMPLES, 0},
	{EGL_SAMPLE_BUFFERS, 0}, {EGL_SURFACE_TYPE, EGL_WINDOW_BIT}, {EGL_TRANSPARENT_TYPE, EGL_NONE},
	{EGL_TRANSPARENT_RED_VALUE, 0}, {EGL_TRANSPARENT_GREEN_VALUE, 0}, {EGL_TRANSPARENT_BLUE_VALUE, 0},
	{EGL_BIND_TO_TEXTURE_RGB, 0}, {EGL_BIND_TO_TEXTURE_RGBA, 1}, {EGL_MIN_SWAP_INTERVAL, 1},
	{EGL_MAX_SWAP_INTERVAL, 30}, {EGL_LUMINANCE_SIZE, 0}, {EGL_ALPHA_MASK_SIZE, 0}, {EGL_COLOR_BUFFER_TYPE, 0},
	{EGL_MATCH_NATIVE_PIXMAP, 0}, {EGL_CONFORMANT, 0},
};

// Surface attributes the library knows and does not answer.
const EGLint unansweredSurfaceAttributes[] = {EGL_CONFIG_ID, EGL_LARGEST_PBUFFER, EGL_TEXTURE_FORMAT,
	EGL_TEXTURE_TARGET, EGL_MIPMAP_TEXTURE, EGL_MIPMAP_LEVEL, EGL_RENDER_BUFFER, EGL_VG_COLORSPACE,
	EGL_VG_ALPHA_FORMAT, EGL_HORIZONTAL_RESOLUTION, EGL_VERTICAL_RESOLUTION, EGL_PIXEL_ASPECT_RATIO,
	EGL_SWAP_BEHAVIOR};

const char unimplemented[] = "EGL_LARGEST_PBUFFER -> UNIMPLEMENTED --FIXME--";

}

// Tests egldebug itself, so entry points can call it unconditionally.
void eglTrace(const char *name) {
	if (egldebug) {
		printLineAndFlush("ENTER on == %s", name);
	}
}

int validateDisplay(EGLDisplay display) {
	return Validate("validateDisplay", display, nullptr, nullptr);
}

int validateConfig(EGLDisplay display, EGLConfig) {
	return Validate("validateConfig", display, "EGL_GOOD_VALIDATE_CONFIG", "EGL_NO_VALIDATE_CONFIG");
}

int validateContext(EGLDisplay display, EGLContext) {
	return Validate("validateContext", display, "EGL_GOOD_VALIDATE_CONTEXT", "EGL_NO_VALIDATE_CONTEXT");
}

int validateSurface(EGLDisplay display, EGLSurface) {
	return Validate("validateSurface", display, "EGL_GOOD_VALIDATE_SURFACE", "EGL_NO_VALIDATE_SURFACE");
}

EGLint eglGetError() {
	eglTrace("eglGetError");
	return EGL_SUCCESS;
}

EGLDisplay eglGetDisplay(EGLNativeDisplayType) {
	eglTrace("eglGetDisplay");
	// The size that holds until a pbuffer list brings a usable one.
	surfaceWidth = 1024;
	surfaceHeight = 768;
	if (egldebug) {
		printAndFlush("EGLNativeDisplayType display_id = 0x%08" PRIxPTR "\n", Hex(DisplayHandle()));
	}
	return DisplayHandle();
}

EGLBoolean eglInitialize(EGLDisplay display, EGLint *major, EGLint *minor) {
	eglTrace("eglInitialize");
	if (display) {
		if (major) {
			*major = 1;
		}
		if (minor) {
			*minor = 4;
		}
	}
	if (egldebug) {
		printAndFlush("EGLDisplay dpy = 0x%08" PRIxPTR ", EGLint *major = 0x%08" PRIxPTR ", EGLint *minor = 0x%08" PRIxPTR
					  "\n",
			Hex(display), Hex(major), Hex(minor));
	}
	// Checked after the trace, so that the trace still shows the null handle before the program
	// ends.
	if (!display) {
		endProgram(1);
	}
	return EGL_TRUE;
}

EGLBoolean eglTerminate(EGLDisplay) {
	eglTrace("eglTerminate");
	// Noted before closing, because the line printed afterwards has to tell whether there was a
	// window.
	const bool hadWindow = windowEGL != nullptr;
	// The window goes first, while the system libraries are still open.
	closeNativeWindow();
	closeSystemLibraries();
	DebugLine(hadWindow ? " closed EGL renderer with window init, eglTerminate now.."
						: " closed EGL renderer without window init, eglTerminate now..");
	std::exit(0);
}

const char *eglQueryString(EGLDisplay display, EGLint name) {
	eglTrace("eglQueryString");
	if (!display) {
		printLineAndFlush("EGL_BAD_DISPLAY");
		printLineAndFlush("ERROR EGL_BAD_PARAMETER, EGL_NO_DISPLAY");
		endProgram(1);
	}
	// Literals, so the returned pointers stay valid for the whole run.
	switch (name) {
	case EGL_VENDOR:
		return "Google Inc.";
	case EGL_VERSION:
		return "1.4 (AmigaOS4 0.7.21.2)";
	case EGL_EXTENSIONS:
		return "EGL";
	case EGL_CLIENT_APIS:
		return "OpenGL_ES";
	default:
		return nullptr;
	}
}

EGLBoolean eglGetConfigs(EGLDisplay, EGLConfig *, EGLint, EGLint *count) {
	eglTrace("eglGetConfigs");
	if (RefusesNull(count)) {
		return EGL_FALSE;
	}
	*count = 1;
	return EGL_TRUE;
}

EGLBoolean eglChooseConfig(EGLDisplay display, const EGLint *attributes, EGLConfig *configs, EGLint size,
	EGLint *count) {
	eglTrace("eglChooseConfig");
	// Unlike eglGetConfigs, which returns EGL_FALSE for a null count, this call ends the program
	// for a null display or count.
	if (!display) {
		printLineAndFlush("ERROR EGL has no validate display");
		endProgram(1);
	}
	if (!count) {
		printLineAndFlush("ERROR EGL has no num_config");
		endProgram(1);
	}
	*count = 1;
	// A caller may pass null or a size of 0 just to learn the count; nothing is written to configs
	// then.
	if (configs && size >= 1) {
		configs[0] = const_cast<EGLint *>(&eglConfigHandle);
	}
	if (egldebug) {
		printAndFlush("EGLDisplay dpy = 0x%08" PRIxPTR ", const EGLint *attrib_list = 0x%08" PRIxPTR
					  ", EGLConfig *configs = 0x%08" PRIxPTR ", EGLint config_size = %d, EGLint *num_config = 0x%08" PRIxPTR
					  "\n",
			Hex(display), Hex(attributes), Hex(configs), size, Hex(count));
	}
	return EGL_TRUE;
}

EGLBoolean eglGetConfigAttrib(EGLDisplay, EGLConfig, EGLint attribute, EGLint *value) {
	eglTrace("eglGetConfigAttrib");
	if (RefusesNull(value)) {
		return EGL_FALSE;
	}
	// A linear search is enough for a table this short, and its rows can stand in any order.
	for (const configValue_t &entry : configValues) {
		if (entry.attribute == attribute) {
			*value = entry.value;
			break;
		}
	}
	return EGL_TRUE;
}

// Walks the list, prints a line for what it can't accept and goes on with the next pair, so one
// bad attribute doesn't hide later ones. Its only lasting result is the drawing size.
void createOffscreenSurface(EGLDisplay, EGLConfig, const EGLint *attributes) {
	EGLint width = 0, height = 0;
	EGLint textureFormat = EGL_NO_TEXTURE, textureTarget = EGL_NO_TEXTURE;
	const char *badAttribute = "ERROR EGL_BAD_ATTRIBUTE, EGL_NO_SURFACE";
	// A null list counts as empty: width and height stay 0, the bad attribute line is printed, and
	// the drawing size is left as it was.
	for (const EGLint *pair = attributes; pair && pair[0] != EGL_NONE; pair += 2) {
		const EGLint value = pair[1];
		switch (pair[0]) {
		case EGL_WIDTH:
			width = value;
			break;
		case EGL_HEIGHT:
			height = value;
			break;
		case EGL_LARGEST_PBUFFER:
			if (value) {
				printLineAndFlush("%s", unimplemented);
			}
			break;
		case EGL_TEXTURE_FORMAT:
			if (value == EGL_NO_TEXTURE || value == EGL_TEXTURE_RGB || value == EGL_TEXTURE_RGBA) {
				textureFormat = value;
			} else {
				printLineAndFlush("%s", badAttribute);
			}
			break;
		case EGL_TEXTURE_TARGET:
			if (value == EGL_NO_TEXTURE || value == EGL_TEXTURE_2D) {
				textureTarget = value;
			} else {
				printLineAndFlush("%s", badAttribute);
			}
			break;
		case EGL_MIPMAP_TEXTURE:
			if (value != 0) {
				printLineAndFlush("%s", badAttribute);
			}
			break;
		case EGL_VG_COLORSPACE:
			printLineAndFlush("ERROR EGL_BAD_MATCH, EGL_NO_SURFACE");
			printLineAndFlush("ERROR EGL_BAD_MATCH, EGL_NO_SURFACE");
			printLineAndFlush("%s", badAttribute);
			break;
		case EGL_VG_ALPHA_FORMAT:
			printLineAndFlush("ERROR EGL_BAD_MATCH, EGL_NO_SURFACE");
			printLineAndFlush("%s", badAttribute);
			break;
		default:
			printLineAndFlush("%s", badAttribute);
			break;
		}
	}
	if (width < 0 || height < 0) {
		printLineAndFlush("ERROR EGL_BAD_PARAMETER, EGL_NO_SURFACE");
	}
	if (width == 0 || height == 0) {
		printLineAndFlush("%s", badAttribute);
	}
	// True when exactly one of the two is set: EGL_TEXTURE_RGB with no target is a mismatch, while
	// both or neither pass.
	if ((textureFormat == EGL_NO_TEXTURE) != (textureTarget == EGL_NO_TEXTURE)) {
		printLineAndFlush("ERROR EGL_BAD_MATCH, EGL_NO_SURFACE");
	}
	// Both sides must be at least 10 to replace the drawing size: 640 by 480 goes on to
	// clampWindowSide, while 640 by 9 keeps the previous size. Zero and negative sides, reported
	// above, stop here too.
	if (width > 9 && height > 9) {
		surfaceWidth = clampWindowSide(width);
		surfaceHeight = clampWindowSide(height);
		if (egldebug) {
			printAndFlush("EGLDisplay read on attrib list width  = %d and height = %d\n", width, height);
			// The line before shows the size as asked for, this one the size after clamping.
			printAndFlush("EGLDisplay new width  = %d and height = %d on MainLoop now..\n", surfaceWidth, surfaceHeight);
		}
	}
}

EGLSurface eglCreatePbufferSurface(EGLDisplay display, EGLConfig config, const EGLint *attributes) {
	eglTrace("eglCreatePbufferSurface");
	// Must come first: with a null display the drawing size stays untouched.
	if (!validateConfig(display, config)) {
		return EGL_NO_SURFACE;
	}
	createOffscreenSurface(display, config, attributes);
	if (egldebug) {
		printAndFlush("EGLDisplay dpy = 0x%08" PRIxPTR ", EGLConfig config = 0x%08" PRIxPTR
					  ", const EGLint *attrib_list = 0x%08" PRIxPTR "\n",
			Hex(display), Hex(SurfaceHandle()), Hex(attributes));
	}
	// The same handle each time, so a second pbuffer is the first one with a new size.
	return SurfaceHandle();
}

EGLBoolean eglDestroySurface(EGLDisplay, EGLSurface surface) {
	eglTrace("eglDestroySurface");
	if (!surface) {
		printLineAndFlush("EGL_BAD_SURFACE, EGL_FALSE");
		return EGL_FALSE;
	}
	// Flags only; the window and the libraries stay open until eglTerminate.
	quitEgl = 1;
	quitGlues = 1;
	DebugLine("Surface destroyed now..");
	return EGL_TRUE;
}

EGLBoolean eglQuerySurface(EGLDisplay display, EGLSurface surface, EGLint attribute, EGLint *value) {
	eglTrace("eglQuerySurface");
	// Comes before everything else because value is written below even when the surface turns out
	// to be null.
	if (RefusesNull(value)) {
		return EGL_FALSE;
	}
	// Collects failures instead of returning at once. A null surface asked for EGL_WIDTH prints
	// its error, still gets the width written and returns EGL_FALSE.
	bool failed = false;
	if (!surface) {
		printLineAndFlush("ERROR EGL_BAD_SURFACE, EGL_FALSE");
		failed = true;
	}
	bool unanswered = false;
	for (EGLint known : unansweredSurfaceAttributes) {
		unanswered |= known == attribute;
	}
	if (attribute == EGL_WIDTH) {
		*value = surfaceWidth;
	} else if (attribute == EGL_HEIGHT) {
		*value = surfaceHeight;
	} else if (unanswered) {
		printLineAndFlush("%s", unimplemented);
	} else {
		printLineAndFlush("ERROR EGL_BAD_ATTRIBUTE, EGL_FALSE");
		failed = true;
	}
	if (egldebug) {
		printAndFlush("EGLDisplay dpy = 0x%08" PRIxPTR ", EGLSurface surface = 0x%08" PRIxPTR
					  ", EGLint attribute = %d, EGLint *value = 0x%08" PRIxPTR "\n",
			Hex(display), Hex(surface), attribute, Hex(value));
	}
	return failed ? EGL_FALSE : EGL_TRUE;
}

}
