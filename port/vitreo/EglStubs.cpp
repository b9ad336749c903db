// The EGL entry points the library does not carry out: each says so under
// egldebug and answers nothing.
#include "port/vitreo/Egl.h"

#include "port/vitreo/LibPrint.h"

namespace vitreo {

namespace {

// Answers a set of EGL calls without doing their work: each function passes its own name to
// Unimplemented and returns the empty value of its result type. That is EGL_FALSE for a boolean,
// the matching EGL_NO_ value for a handle and EGL_NONE for an enum. Arguments are unnamed and so
// never looked at, which means that null or stale handles make no difference. No state is kept
// between calls, and they can come in any order.
void Unimplemented(const char *name) {
	eglTrace(name);
	// eglTrace gets the name whatever egldebug holds; only the printed line depends on the flag.
	if (egldebug) {
		printLineAndFlush("%s is UNIMPLIMENTED ACTUALY", name);
	}
}

}

EGLSurface eglCreatePixmapSurface(EGLDisplay, EGLConfig, EGLNativePixmapType, const EGLint *) {
	Unimplemented("eglCreatePixmapSurface");
	return EGL_NO_SURFACE;
}

// The output pointer is not written, so the caller's variable keeps its earlier value.
EGLBoolean eglQuerySurfacePointerANGLE(EGLDisplay, EGLSurface, EGLint, void **) {
	Unimplemented("eglQuerySurfacePointerANGLE");
	return EGL_FALSE;
}

// No API is selected, whichever enum is passed, and eglQueryAPI answers EGL_NONE afterwards as
// before.
EGLBoolean eglBindAPI(EGLenum) {
	Unimplemented("eglBindAPI");
	return EGL_FALSE;
}

EGLenum eglQueryAPI() {
	Unimplemented("eglQueryAPI");
	return EGL_NONE;
}

EGLBoolean eglWaitClient() {
	Unimplemented("eglWaitClient");
	return EGL_FALSE;
}

EGLBoolean eglReleaseThread() {
	Unimplemented("eglReleaseThread");
	return EGL_FALSE;
}

EGLSurface eglCreatePbufferFromClientBuffer(EGLDisplay, EGLenum, EGLClientBuffer, EGLConfig, const EGLint *) {
	Unimplemented("eglCreatePbufferFromClientBuffer");
	return EGL_NO_SURFACE;
}

EGLBoolean eglSurfaceAttrib(EGLDisplay, EGLSurface, EGLint, EGLint) {
	Unimplemented("eglSurfaceAttrib");
	return EGL_FALSE;
}

EGLBoolean eglBindTexImage(EGLDisplay, EGLSurface, EGLint) {
	Unimplemented("eglBindTexImage");
	return EGL_FALSE;
}

EGLBoolean eglReleaseTexImage(EGLDisplay, EGLSurface, EGLint) {
	Unimplemented("eglReleaseTexImage");
	return EGL_FALSE;
}

EGLBoolean eglSwapInterval(EGLDisplay, EGLint) {
	Unimplemented("eglSwapInterval");
	return EGL_FALSE;
}

// Releases nothing: the context handle is ignored.
EGLBoolean eglDestroyContext(EGLDisplay, EGLContext) {
	Unimplemented("eglDestroyContext");
	return EGL_FALSE;
}

// Gives EGL_NO_CONTEXT whatever the program made current, so the answer can't serve to save and
// restore a context.
EGLContext eglGetCurrentContext() {
	Unimplemented("eglGetCurrentContext");
	return EGL_NO_CONTEXT;
}

EGLSurface eglGetCurrentSurface(EGLint) {
	Unimplemented("eglGetCurrentSurface");
	return EGL_NO_SURFACE;
}

EGLDisplay eglGetCurrentDisplay() {
	Unimplemented("eglGetCurrentDisplay");
	return EGL_NO_DISPLAY;
}

// As the value is left unwritten, a caller must test the result before reading it.
EGLBoolean eglQueryContext(EGLDisplay, EGLContext, EGLint, EGLint *) {
	Unimplemented("eglQueryContext");
	return EGL_FALSE;
}

EGLBoolean eglWaitGL() {
	Unimplemented("eglWaitGL");
	return EGL_FALSE;
}

EGLBoolean eglWaitNative(EGLint) {
	Unimplemented("eglWaitNative");
	return EGL_FALSE;
}

EGLBoolean eglCopyBuffers(EGLDisplay, EGLSurface, EGLNativePixmapType) {
	Unimplemented("eglCopyBuffers");
	return EGL_FALSE;
}

}
