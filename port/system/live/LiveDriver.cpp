// The live OpenGL ES 2 driver: Mesa's EGL contexts on a pbuffer or a
// window, and the swap that reads a pbuffer back into its bitmap.
#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "port/system/live/LiveState.h"

namespace aos {

// A context of Mesa's OpenGL ES 2: into a pbuffer that the swap reads back
// into its bitmap, or into its window.
struct glContext_t {
	// The handles start as EGL's "none" values, so Release can take apart a context that was only
	// partly built.
	EGLContext context = EGL_NO_CONTEXT;
	EGLSurface surface = EGL_NO_SURFACE;
	// Kept because SetBitmap makes a new pbuffer, which must fit the context that was created with
	// this configuration.
	EGLConfig config = nullptr;
	bitMap_t *bitMap = nullptr;
	window_t *window = nullptr;
	// The target's size when the surface was made. SetBitmap renews it, a window's resize does
	// not.
	int32_t width = 0, height = 0;
	int32_t swapInterval = 0;
};

namespace live {

namespace {

EGLDisplay eglDisplay = EGL_NO_DISPLAY;
// The context MakeCurrent bound last, and the one SwapBuffers works on; null when none is bound.
glContext_t *current;

// The display is stored only after all three EGL steps succeed. After a failure it stays
// EGL_NO_DISPLAY, and the next call tries again.
EGLDisplay OpenEgl() {
	if (eglDisplay == EGL_NO_DISPLAY && XDisplay()) {
		EGLDisplay display = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(XDisplay()));
		if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) && eglBindAPI(EGL_OPENGL_ES_API)) {
			eglDisplay = display;
		}
	}
	return eglDisplay;
}

// A configuration for the surface; a window's must share its X visual.
EGLConfig ChooseConfig(bool window, int32_t depth, int32_t stencil) {
	const EGLint attributes[] = {EGL_SURFACE_TYPE, window ? EGL_WINDOW_BIT : EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
		EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, depth,
		EGL_STENCIL_SIZE, stencil, EGL_NONE};
	EGLint count = 0;
	// The first call only counts the matches, so that the vector can be sized for the second.
	if (!eglChooseConfig(eglDisplay, attributes, nullptr, 0, &count) || count <= 0) {
		return nullptr;
	}
	std::vector<EGLConfig> configs(static_cast<size_t>(count));
	eglChooseConfig(eglDisplay, attributes, configs.data(), count, &count);
	if (!window) {
		// Any match will do for a pbuffer, so EGL's own sorting decides.
		return configs[0];
	}
	Display *display = XDisplay();
	// The windows are made with their parent's visual, which is the default one for the root. EGL
	// cannot make a window surface from a configuration of another visual, so those are passed
	// over.
	const VisualID visual = XVisualIDFromVisual(DefaultVisual(display, DefaultScreen(display)));
	for (EGLConfig config : configs) {
		EGLint id = 0;
		if (eglGetConfigAttrib(eglDisplay, config, EGL_NATIVE_VISUAL_ID, &id) && static_cast<VisualID>(id) == visual) {
			return config;
		}
	}
	return nullptr;
}

EGLSurface NewPbuffer(EGLConfig config, int32_t width, int32_t height) {
	const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
	return eglCreatePbufferSurface(eglDisplay, config, attributes);
}

// Deletes the context too, so the pointer is dead afterwards. It does not look at current: a bound
// context has to go through DestroyContext.
void Release(glContext_t *context) {
	if (context->surface != EGL_NO_SURFACE) {
		eglDestroySurface(eglDisplay, context->surface);
	}
	if (context->context != EGL_NO_CONTEXT) {
		eglDestroyContext(eglDisplay, context->context);
	}
	delete context;
}

glContext_t *CreateContextTags(const tag_t *tags) {
	if (OpenEgl() == EGL_NO_DISPLAY) {
		return nullptr;
	}
	glContext_t *context = new glContext_t;
	context->bitMap = reinterpret_cast<bitMap_t *>(TagValue(tags, GLES_BITMAP, 0));
	context->window = reinterpret_cast<window_t *>(TagValue(tags, GLES_WINDOW, 0));
	context->swapInterval = TagValue(tags, GLES_VSYNC, 0) ? 1 : 0;
	const int32_t depth = static_cast<int32_t>(TagValue(tags, GLES_DEPTH_BITS, 24));
	const int32_t stencil = static_cast<int32_t>(TagValue(tags, GLES_STENCIL_BITS, 8));
	// A bitmap takes precedence: when both tags are given, the window is not drawn into.
	const bool intoWindow = !context->bitMap && context->window;
	context->config = ChooseConfig(intoWindow, depth, stencil);
	if (!context->config) {
		Release(context);
		return nullptr;
	}
	if (intoWindow) {
		context->width = context->window->innerWidth;
		context->height = context->window->innerHeight;
		context->surface = eglCreateWindowSurface(eglDisplay, context->config,
			static_cast<EGLNativeWindowType>(XWindowOf(context->window)), nullptr);
	} else if (context->bitMap) {
		context->width = context->bitMap->width;
		context->height = context->bitMap->height;
		context->surface = NewPbuffer(context->config, context->width, context->height);
	}
	const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
	context->context = eglCreateContext(eglDisplay, context->config, EGL_NO_CONTEXT, version);
	// With neither a bitmap nor a window no surface was made, so that case fails here as well.
	if (context->surface == EGL_NO_SURFACE || context->context == EGL_NO_CONTEXT) {
		Release(context);
		return nullptr;
	}
	// The sizes are written only on success, and only for the pointers the caller passed.
	if (int32_t *out = reinterpret_cast<int32_t *>(TagValue(tags, GLES_WIDTH_OUT, 0))) {
		*out = context->width;
	}
	if (int32_t *out = reinterpret_cast<int32_t *>(TagValue(tags, GLES_HEIGHT_OUT, 0))) {
		*out = context->height;
	}
	return context;
}

void MakeCurrent(glContext_t *context) {
	if (eglDisplay == EGL_NO_DISPLAY) {
		return;
	}
	if (!context) {
		eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
		current = nullptr;
		return;
	}
	eglMakeCurrent(eglDisplay, context->surface, context->surface, context->context);
	// The interval applies to the surface bound at that moment, so it must be set after
	// eglMakeCurrent.
	eglSwapInterval(eglDisplay, context->swapInterval);
	current = context;
}

void DestroyContext(glContext_t *context) {
	if (!context) {
		return;
	}
	// Unbinding first keeps current from pointing at a deleted context, and lets EGL destroy it at
	// once rather than when it is no longer current.
	if (current == context) {
		MakeCurrent(nullptr);
	}
	Release(context);
}

void SetBitmap(glContext_t *context, bitMap_t *map) {
	if (!context || !map) {
		return;
	}
	const bool wasCurrent = current == context;
	// The old surface is unbound before it is destroyed. The context lives on, so the program's
	// textures and buffers survive the change of bitmap.
	if (wasCurrent) {
		eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
	}
	eglDestroySurface(eglDisplay, context->surface);
	context->bitMap = map;
	context->width = map->width;
	context->height = map->height;
	context->surface = NewPbuffer(context->config, context->width, context->height);
	if (wasCurrent) {
		// Binds the new surface and sets the swap interval on it again.
		MakeCurrent(context);
	}
}

// Into a bitmap: the frame is read back, its rows from the top.
void SwapBuffers() {
	glContext_t *context = current;
	if (!context) {
		return;
	}
	if (!context->bitMap) {
		eglSwapBuffers(eglDisplay, context->surface);
		return;
	}
	bitMap_t *map = context->bitMap;
	// The smaller size of bitmap and surface is used, so neither the read nor the copy runs past
	// its end.
	const int width = std::min(map->width, context->width), height = std::min(map->height, context->height);
	// Kept between swaps, so frames of the same size need no new memory.
	static std::vector<uint8_t> frame;
	frame.resize(size_t(width) * height * 4);
	// Reads whichever framebuffer is bound now. Rows are whole multiples of four bytes, so
	// OpenGL's default packing adds no gaps between them.
	glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
	for (int y = 0; y < height; y++) {
		// OpenGL's first row is the lowest. With a height of 480, the bitmap's row 0 takes the
		// frame's row 479.
		const uint8_t *row = &frame[size_t(height - 1 - y) * width * 4];
		uint32_t *pixels = &map->pixels[y * map->wordsPerRow];
		for (int x = 0; x < width; x++) {
			// The bytes come as red, green, blue, alpha and are packed as 0x00RRGGBB: 0x10, 0x20,
			// 0x30 become 0x00102030. The alpha is dropped.
			pixels[x] = uint32_t(row[x * 4]) << 16 | uint32_t(row[x * 4 + 1]) << 8 | row[x * 4 + 2];
		}
	}
}

void *GetProcAddress(const char *name) {
	return name ? reinterpret_cast<void *>(eglGetProcAddress(name)) : nullptr;
}

}

gles2IFace_t gles2Interface = AOS_INTERFACE(gles2IFace_t, AOS_GLES2_ENTRIES);

}

}
