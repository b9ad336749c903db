// The library's EGL 1.4: one display, configuration, surface and context.
#ifndef VORN3_PORT_VITREO_EGL_H
#define VORN3_PORT_VITREO_EGL_H

#include <cstdint>

#include "port/vitreo/LibState.h"

// The library's EGL 1.4: one display, one configuration, one surface and
// one context, handed out as constant addresses and never dereferenced.
// Errors are printed rather than kept.

namespace vitreo {

using EGLint = int32_t;
using EGLBoolean = uint32_t;
using EGLenum = uint32_t;
using EGLDisplay = void *;
using EGLConfig = void *;
using EGLSurface = void *;
using EGLContext = void *;
using EGLClientBuffer = void *;
using EGLNativeDisplayType = void *;
using EGLNativeWindowType = void *;
using EGLNativePixmapType = void *;

// Unsigned, while attribute values are signed EGLint: comparing the two takes a cast, as in
// eglCreateContext.
constexpr EGLBoolean EGL_FALSE = 0;
constexpr EGLBoolean EGL_TRUE = 1;
constexpr EGLDisplay EGL_NO_DISPLAY = nullptr;
constexpr EGLContext EGL_NO_CONTEXT = nullptr;
// What eglCreatePbufferSurface returns for a null display.
constexpr EGLSurface EGL_NO_SURFACE = nullptr;
constexpr EGLNativeDisplayType EGL_DEFAULT_DISPLAY = nullptr;

// eglGetError gives this whatever happened before; a failure shows in the printed line and, where
// the call returns, in its result.
constexpr EGLint EGL_SUCCESS = 0x3000;
constexpr EGLint EGL_BAD_ATTRIBUTE = 0x3004;
constexpr EGLint EGL_BAD_CONFIG = 0x3005;
constexpr EGLint EGL_BAD_DISPLAY = 0x3008;
constexpr EGLint EGL_BAD_MATCH = 0x3009;
constexpr EGLint EGL_BAD_PARAMETER = 0x300C;
constexpr EGLint EGL_BAD_SURFACE = 0x300D;
// From here on come mostly configuration attributes, which eglGetConfigAttrib looks up in its
// table of fixed values.
constexpr EGLint EGL_BUFFER_SIZE = 0x3020;
constexpr EGLint EGL_ALPHA_SIZE = 0x3021;
constexpr EGLint EGL_BLUE_SIZE = 0x3022;
constexpr EGLint EGL_GREEN_SIZE = 0x3023;
constexpr EGLint EGL_RED_SIZE = 0x3024;
constexpr EGLint EGL_DEPTH_SIZE = 0x3025;
constexpr EGLint EGL_STENCIL_SIZE = 0x3026;
constexpr EGLint EGL_CONFIG_CAVEAT = 0x3027;
constexpr EGLint EGL_CONFIG_ID = 0x3028;
constexpr EGLint EGL_LEVEL = 0x3029;
constexpr EGLint EGL_MAX_PBUFFER_HEIGHT = 0x302A;
constexpr EGLint EGL_MAX_PBUFFER_PIXELS = 0x302B;
constexpr EGLint EGL_MAX_PBUFFER_WIDTH = 0x302C;
constexpr EGLint EGL_NATIVE_RENDERABLE = 0x302D;
constexpr EGLint EGL_NATIVE_VISUAL_ID = 0x302E;
constexpr EGLint EGL_NATIVE_VISUAL_TYPE = 0x302F;
constexpr EGLint EGL_SAMPLES = 0x3031;
constexpr EGLint EGL_SAMPLE_BUFFERS = 0x3032;
constexpr EGLint EGL_SURFACE_TYPE = 0x3033;
constexpr EGLint EGL_TRANSPARENT_TYPE = 0x3034;
constexpr EGLint EGL_TRANSPARENT_BLUE_VALUE = 0x3035;
constexpr EGLint EGL_TRANSPARENT_GREEN_VALUE = 0x3036;
constexpr EGLint EGL_TRANSPARENT_RED_VALUE = 0x3037;
// Ends an attribute list. The lists are walked in steps of two, so it must stand where a name
// would, as in {EGL_WIDTH, 640, EGL_HEIGHT, 480, EGL_NONE}. It also serves as a value, for
// EGL_TRANSPARENT_TYPE.
constexpr EGLint EGL_NONE = 0x3038;
constexpr EGLint EGL_BIND_TO_TEXTURE_RGB = 0x3039;
constexpr EGLint EGL_BIND_TO_TEXTURE_RGBA = 0x303A;
constexpr EGLint EGL_MIN_SWAP_INTERVAL = 0x303B;
constexpr EGLint EGL_MAX_SWAP_INTERVAL = 0x303C;
constexpr EGLint EGL_LUMINANCE_SIZE = 0x303D;
constexpr EGLint EGL_ALPHA_MASK_SIZE = 0x303E;
constexpr EGLint EGL_COLOR_BUFFER_TYPE = 0x303F;
constexpr EGLint EGL_RENDERABLE_TYPE = 0x3040;
constexpr EGLint EGL_MATCH_NATIVE_PIXMAP = 0x3041;
constexpr EGLint EGL_CONFORMANT = 0x3042;
// A value, not an attribute: the answer to EGL_CONFIG_CAVEAT.
constexpr EGLint EGL_SLOW_CONFIG = 0x3050;
// Names for eglQueryString, as are the two below and EGL_CLIENT_APIS; it answers a name outside
// these with null.
constexpr EGLint EGL_VENDOR = 0x3053;
constexpr EGLint EGL_VERSION = 0x3054;
constexpr EGLint EGL_EXTENSIONS = 0x3055;
// Height and width are read from the pbuffer list and are what eglQuerySurface answers with a
// value.
constexpr EGLint EGL_HEIGHT = 0x3056;
constexpr EGLint EGL_WIDTH = 0x3057;
constexpr EGLint EGL_LARGEST_PBUFFER = 0x3058;
// The starting value of both texture format and texture target; a list that sets just one of them
// to something else is reported as a mismatch.
constexpr EGLint EGL_NO_TEXTURE = 0x305C;
constexpr EGLint EGL_TEXTURE_RGB = 0x305D;
constexpr EGLint EGL_TEXTURE_RGBA = 0x305E;
constexpr EGLint EGL_TEXTURE_2D = 0x305F;
constexpr EGLint EGL_TEXTURE_FORMAT = 0x3080;
constexpr EGLint EGL_TEXTURE_TARGET = 0x3081;
constexpr EGLint EGL_MIPMAP_TEXTURE = 0x3082;
constexpr EGLint EGL_MIPMAP_LEVEL = 0x3083;
constexpr EGLint EGL_RENDER_BUFFER = 0x3086;
constexpr EGLint EGL_VG_COLORSPACE = 0x3087;
constexpr EGLint EGL_VG_ALPHA_FORMAT = 0x3088;
constexpr EGLint EGL_CLIENT_APIS = 0x308D;
constexpr EGLint EGL_HORIZONTAL_RESOLUTION = 0x3090;
constexpr EGLint EGL_VERTICAL_RESOLUTION = 0x3091;
constexpr EGLint EGL_PIXEL_ASPECT_RATIO = 0x3092;
constexpr EGLint EGL_SWAP_BEHAVIOR = 0x3093;
// eglCreateContext insists on this attribute with the value 2.
constexpr EGLint EGL_CONTEXT_CLIENT_VERSION = 0x3098;
constexpr EGLint EGL_OPENGL_ES_API = 0x30A0;
// Only EGL_FALSE is accepted for it; asking for robust access ends the program.
constexpr EGLint EGL_CONTEXT_OPENGL_ROBUST_ACCESS_EXT = 0x30BF;
constexpr EGLint EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY_EXT = 0x3138;
// This and the next are the two values accepted for the reset strategy; the choice is checked but
// not stored.
constexpr EGLint EGL_NO_RESET_NOTIFICATION_EXT = 0x31BE;
constexpr EGLint EGL_LOSE_CONTEXT_ON_RESET_EXT = 0x31BF;
// The bits belong to separate masks, so equal values don't clash: EGL_WINDOW_BIT goes with
// EGL_SURFACE_TYPE and EGL_OPENGL_ES2_BIT, also 4, with EGL_RENDERABLE_TYPE.
constexpr EGLint EGL_WINDOW_BIT = 0x0004;
constexpr EGLint EGL_PBUFFER_BIT = 0x0001;
constexpr EGLint EGL_OPENGL_ES2_BIT = 0x0004;

// The handles: display, pbuffer surface and context are the addresses of
// these texts.
extern const char eglDisplayHandle[];
extern const char eglSurfaceHandle[];
extern const char eglContextHandle[];
// The configuration handle is the address of this number, not the number itself.
extern const EGLint eglConfigHandle;

// Each returns 1 for a non-null display; the second handle is not looked at.
int validateDisplay(EGLDisplay display);
int validateConfig(EGLDisplay display, EGLConfig config);
int validateContext(EGLDisplay display, EGLContext context);
int validateSurface(EGLDisplay display, EGLSurface surface);

EGLint eglGetError();
// Also sets the drawing size to its default, so call it before the pbuffer is made; a later call
// undoes the pbuffer's size.
EGLDisplay eglGetDisplay(EGLNativeDisplayType display);
// A null display ends the program with status 1; major and minor may each be null.
EGLBoolean eglInitialize(EGLDisplay display, EGLint *major, EGLint *minor);
// Closes the window and the system libraries and exits with status 0; the return type is there
// only for EGL's signature.
[[noreturn]] EGLBoolean eglTerminate(EGLDisplay display);
// The strings are constants that the caller must not free. A null display ends the program.
const char *eglQueryString(EGLDisplay display, EGLint name);
EGLBoolean eglGetConfigs(EGLDisplay display, EGLConfig *configs, EGLint size, EGLint *count);
// There is one configuration to choose, so the attributes don't affect the result. A null display
// or count ends the program.
EGLBoolean eglChooseConfig(EGLDisplay display, const EGLint *attributes, EGLConfig *configs, EGLint size,
	EGLint *count);
EGLBoolean eglGetConfigAttrib(EGLDisplay display, EGLConfig config, EGLint attribute, EGLint *value);
// Null only for a null display. Complaints about the attributes are printed and the handle is
// still returned.
EGLSurface eglCreatePbufferSurface(EGLDisplay display, EGLConfig config, const EGLint *attributes);
// Raises the quit flags and closes nothing itself; eglTerminate does the closing.
EGLBoolean eglDestroySurface(EGLDisplay display, EGLSurface surface);
EGLBoolean eglQuerySurface(EGLDisplay display, EGLSurface surface, EGLint attribute, EGLint *value);
// The pbuffer list's size becomes the drawing size.
void createOffscreenSurface(EGLDisplay display, EGLConfig config, const EGLint *attributes);

// Doesn't return EGL_NO_CONTEXT: an attribute list it can't accept ends the program with status 1.
EGLContext eglCreateContext(EGLDisplay display, EGLConfig config, EGLContext share, const EGLint *attributes);
// Makes the window and its context.
EGLBoolean eglMakeCurrent(EGLDisplay display, EGLSurface draw, EGLSurface read, EGLContext context);
// Presents the current frame; neither handle is looked at.
EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface);
// Null while the GLES2 interface isn't open.
void *eglGetProcAddress(const char *name);

// Entry points that only say they are not implemented.
EGLSurface eglCreatePixmapSurface(EGLDisplay display, EGLConfig config, EGLNativePixmapType pixmap,
	const EGLint *attributes);
EGLBoolean eglQuerySurfacePointerANGLE(EGLDisplay display, EGLSurface surface, EGLint attribute, void **value);
EGLBoolean eglBindAPI(EGLenum api);
EGLenum eglQueryAPI();
EGLBoolean eglWaitClient();
EGLBoolean eglReleaseThread();
EGLSurface eglCreatePbufferFromClientBuffer(EGLDisplay display, EGLenum type, EGLClientBuffer buffer,
	EGLConfig config, const EGLint *attributes);
EGLBoolean eglSurfaceAttrib(EGLDisplay display, EGLSurface surface, EGLint attribute, EGLint value);
EGLBoolean eglBindTexImage(EGLDisplay display, EGLSurface surface, EGLint buffer);
EGLBoolean eglReleaseTexImage(EGLDisplay display, EGLSurface surface, EGLint buffer);
EGLBoolean eglSwapInterval(EGLDisplay display, EGLint interval);
EGLBoolean eglDestroyContext(EGLDisplay display, EGLContext context);
EGLContext eglGetCurrentContext();
EGLSurface eglGetCurrentSurface(EGLint which);
EGLDisplay eglGetCurrentDisplay();
EGLBoolean eglQueryContext(EGLDisplay display, EGLContext context, EGLint attribute, EGLint *value);
EGLBoolean eglWaitGL();
EGLBoolean eglWaitNative(EGLint engine);
EGLBoolean eglCopyBuffers(EGLDisplay display, EGLSurface surface, EGLNativePixmapType target);

// The trace line of an entry point, while egldebug is set.
void eglTrace(const char *name);

}

#endif
