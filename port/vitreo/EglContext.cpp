// The EGL context calls: creating it, making it current, swapping and
// looking up entry points.
#include <cinttypes>

#include "port/vitreo/Egl.h"
#include "port/vitreo/LibClock.h"
#include "port/vitreo/LibOptions.h"
#include "port/vitreo/LibPrint.h"
#include "port/vitreo/NativeWindow.h"
#include "port/vitreo/SystemLibraries.h"

namespace vitreo {

namespace {

// eglMakeCurrent's own record: no callbacks come through this path.
LibContext makeCurrentRecord;

// Being noreturn, it can stand in the middle of a switch case or check with no return after it.
[[noreturn]] void Refuse(const char *line) {
	printLineAndFlush("%s", line);
	endProgram(1);
}

uintptr_t Hex(const void *pointer) {
	return reinterpret_cast<uintptr_t>(pointer);
}

}

EGLContext eglCreateContext(EGLDisplay display, EGLConfig, EGLContext, const EGLint *attributes) {
	eglTrace("eglCreateContext");
	// An empty list can't name a client version, so it is refused with the same text as a wrong
	// one below.
	if (!attributes || attributes[0] == EGL_NONE) {
		Refuse("EGL_BAD_CONFIG, EGL_NO_CONTEXT");
	}
	EGLint clientVersion = 0;
	const EGLint *pair = attributes;
	// {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE} takes one round and passes the version check.
	for (; pair[0] != EGL_NONE; pair += 2) {
		const EGLint value = pair[1];
		switch (pair[0]) {
		case EGL_CONTEXT_CLIENT_VERSION:
			clientVersion = value;
			break;
		case EGL_CONTEXT_OPENGL_ROBUST_ACCESS_EXT:
			// The value 1 is a known request that can't be met, hence a bad configuration; 2 is no
			// boolean at all, hence a bad attribute.
			if (value == static_cast<EGLint>(EGL_TRUE)) {
				Refuse("ERROR EGL_BAD_CONFIG, EGL_NO_CONTEXT");
			}
			if (value != static_cast<EGLint>(EGL_FALSE)) {
				Refuse("ERROR EGL_BAD_ATTRIBUTE, EGL_NO_CONTEXT");
			}
			break;
		case EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY_EXT:
			if (value != EGL_NO_RESET_NOTIFICATION_EXT && value != EGL_LOSE_CONTEXT_ON_RESET_EXT) {
				Refuse("ERROR EGL_BAD_ATTRIBUTE, EGL_NO_CONTEXT");
			}
			break;
		default:
			Refuse("ERROR EGL_BAD_ATTRIBUTE, EGL_NO_CONTEXT");
		}
	}
	// clientVersion starts at 0, so a list without the version is refused too.
	if (clientVersion != 2) {
		Refuse("EGL_BAD_CONFIG, EGL_NO_CONTEXT");
	}
	if (egldebug) {
		printAndFlush("EGLDisplay dpy = 0x%08" PRIxPTR ", EGLConfig config = 0x%08" PRIxPTR
					  ", EGLContext share_context = 0x%08" PRIxPTR ", const EGLint *attrib_list = 0x%08" PRIxPTR "\n",
			Hex(display), Hex(eglSurfaceHandle), Hex(eglContextHandle), Hex(attributes));
	}
	// EGLContext is a plain void pointer, so the const has to go; the text itself is not written
	// to.
	return const_cast<char *>(eglContextHandle);
}

EGLBoolean eglMakeCurrent(EGLDisplay display, EGLSurface draw, EGLSurface read, EGLContext context) {
	eglTrace("eglMakeCurrent");
	makeContextCurrent(ogles_context);
	// Takes the size left by eglGetDisplay or the pbuffer list, so those calls must come before
	// this one.
	createNativeWindow(&makeCurrentRecord, "EGL native AmigaOS4 render initialised..", surfaceWidth, surfaceHeight,
		3);
	if (egldebug) {
		printLineAndFlush("EGL window context initialised now..");
	}
	// Taken after the window is up, so the time spent opening it isn't counted.
	startTime = wallClockMicros();
	// Emptied again so that the next eglMakeCurrent starts from a blank record.
	makeCurrentRecord = LibContext{};
	if (egldebug) {
		printAndFlush("EGLDisplay dpy = 0x%08" PRIxPTR ", EGLSurface draw = 0x%08" PRIxPTR
					  ", EGLSurface read = 0x%08" PRIxPTR ", EGLContext ctx = 0x%08" PRIxPTR "\n",
			Hex(display), Hex(draw), Hex(read), Hex(context));
	}
	return EGL_TRUE;
}

EGLBoolean eglSwapBuffers(EGLDisplay, EGLSurface) {
	presentFrame();
	return EGL_TRUE;
}

void *eglGetProcAddress(const char *name) {
	return IOGLES2 ? IOGLES2->GetProcAddress(name) : nullptr;
}

}
