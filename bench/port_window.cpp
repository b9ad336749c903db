// The triangle's frames through the wrapper library on the live back end
// (its draw, glFinish, the swap's readback into the render bitmap and the
// blit into the window, as a pass of the main loop makes them without the
// wait for the vertical blank) beside a bare EGL loop doing the same with
// Mesa and Xlib. Needs an X server (tests/support/with-xvfb.sh); llvmpipe's
// speed says nothing about the target's.
#include <benchmark/benchmark.h>

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <vector>

#include "bench/BenchRatios.h"
#include "port/vitreo/Glues.h"
#include "port/vitreo/LibOptions.h"
#include "port/vitreo/NativeWindow.h"
#include "port/vitreo/Shaders.h"
#include "port/vitreo/SystemLibraries.h"

namespace {

// Draws one triangle per pass along two routes, reads the pixels back and puts them into an X
// window, then records a digest of each side's last frame for comparison. DrawTriangle holds the
// GL calls both routes share, and libraryGl_t and mesaGl_t direct them to the vitreo function
// table or to the linked GL. Each benchmark makes its window, context and program before the loop
// and tears them down after it, so setup is not timed. The context has to exist before the program
// is built.
constexpr int SIZE = 256;
const float triangle[] = {-0.6f, -0.5f, 0.7f, -0.4f, -0.3f, 0.75f};
// Both sides build their program from these two sources, and DrawTriangle feeds attribute 0, so
// position has to end up at that location.
const char vertexShader[] = "attribute vec2 position;\nvoid main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
const char fragmentShader[] = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0, 0.8, 0.0, 1.0); }\n";

// The calls of one triangle, through whichever GL the caller has current.
template <typename Gl> void DrawTriangle(const Gl &gl, unsigned program) {
	gl.viewport(0, 0, SIZE, SIZE);
	gl.clearColor(0.1f, 0.2f, 0.4f, 1.0f);
	gl.clear(GL_COLOR_BUFFER_BIT);
	gl.useProgram(program);
	// With no buffer object bound, the last argument is a plain memory address; a stride of 0
	// means the x, y pairs lie packed.
	gl.vertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, triangle);
	gl.enableVertexAttribArray(0);
	gl.drawArrays(GL_TRIANGLES, 0, 3);
	// Waits until the drawing is complete, so that its cost falls within the pass on both sides.
	gl.finish();
}

// The frame a side put into the window, words 0x00RRGGBB with rows from the
// top, for the pair's check.
void RecordFrame(const char *benchmark, const uint32_t *pixels, int wordsPerRow) {
	std::vector<uint32_t> frame;
	for (int y = 0; y < SIZE; y++) {
		// Rows may be longer than the picture, and the extra words must not reach the digest. With
		// 320 words per row, row 1 starts at word 320 and words 256 to 319 are left out.
		frame.insert(frame.end(), pixels + size_t(y) * wordsPerRow, pixels + size_t(y) * wordsPerRow + SIZE);
	}
	axBenchRecord(benchmark, axBenchDigest(frame.data(), frame.size() * sizeof(frame[0])));
}

// Stateless, since IOGLES2 is looked up on each call. DrawTriangle is a template that finds these
// methods by name, so a GL call added there needs a method both here and in mesaGl_t.
struct libraryGl_t {
	void viewport(int x, int y, int w, int h) const { vitreo::IOGLES2->glViewport(x, y, w, h); }
	void clearColor(float r, float g, float b, float a) const { vitreo::IOGLES2->glClearColor(r, g, b, a); }
	void clear(unsigned mask) const { vitreo::IOGLES2->glClear(mask); }
	void useProgram(unsigned p) const { vitreo::IOGLES2->glUseProgram(p); }
	void vertexAttribPointer(unsigned i, int s, unsigned t, unsigned char n, int st, const void *d) const {
		vitreo::IOGLES2->glVertexAttribPointer(i, s, t, n, st, d);
	}
	void enableVertexAttribArray(unsigned i) const { vitreo::IOGLES2->glEnableVertexAttribArray(i); }
	void drawArrays(unsigned m, int f, int c) const { vitreo::IOGLES2->glDrawArrays(m, f, c); }
	void finish() const { vitreo::IOGLES2->glFinish(); }
};

struct mesaGl_t {
	void viewport(int x, int y, int w, int h) const { glViewport(x, y, w, h); }
	void clearColor(float r, float g, float b, float a) const { glClearColor(r, g, b, a); }
	void clear(unsigned mask) const { glClear(mask); }
	void useProgram(unsigned p) const { glUseProgram(p); }
	void vertexAttribPointer(unsigned i, int s, unsigned t, unsigned char n, int st, const void *d) const {
		glVertexAttribPointer(i, s, t, n, st, d);
	}
	void enableVertexAttribArray(unsigned i) const { glEnableVertexAttribArray(i); }
	void drawArrays(unsigned m, int f, int c) const { glDrawArrays(m, f, c); }
	void finish() const { glFinish(); }
};

void BM_LibraryTriangleFrame(benchmark::State &state) {
	vitreo::LibContext context{};
	vitreo::gluesInitContext(&context);
	if (!vitreo::createNativeWindow(&context, "benchmark", SIZE, SIZE, 0) || !vitreo::ogles_context) {
		state.SkipWithError("no window: run under an X server");
		return;
	}
	const unsigned program = vitreo::loadProgram(vertexShader, fragmentShader);
	for (auto _ : state) {
		DrawTriangle(libraryGl_t(), program);
		// Has to come before the blit, which copies from the render bitmap that this fills.
		vitreo::presentFrame();
		vitreo::IGraphics->BltBitMapRastPort(vitreo::renderBitmap, 0, 0, vitreo::windowEGL->rastPort, 0, 0, SIZE, SIZE,
			aos::MINTERM_COPY);
	}
	// Taken from the render bitmap, not from the window, and before the window is closed.
	RecordFrame("BM_LibraryTriangleFrame", vitreo::renderBitmap->pixels, vitreo::renderBitmap->wordsPerRow);
	state.SetItemsProcessed(state.iterations());
	vitreo::closeNativeWindow();
	vitreo::closeSystemLibraries();
}
BENCHMARK(BM_LibraryTriangleFrame)->Unit(benchmark::kMicrosecond);

unsigned MesaProgram() {
	auto compile = [](GLenum type, const char *source) {
		const GLuint shader = glCreateShader(type);
		glShaderSource(shader, 1, &source, nullptr);
		glCompileShader(shader);
		return shader;
	};
	const GLuint program = glCreateProgram();
	glAttachShader(program, compile(GL_VERTEX_SHADER, vertexShader));
	glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentShader));
	// A binding takes effect only at the next link, so it has to precede glLinkProgram.
	glBindAttribLocation(program, 0, "position");
	glLinkProgram(program);
	return program;
}

// A pbuffer read back and put into an X window, nothing between.
void BM_BareEglTriangleFrame(benchmark::State &state) {
	Display *display = XOpenDisplay(nullptr);
	if (!display) {
		state.SkipWithError("no X server");
		return;
	}
	const int screen = DefaultScreen(display);
	const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, SIZE, SIZE, 0, 0, 0);
	XMapWindow(display, window);
	// Waits until the server has handled the window's creation and mapping, which keeps that work
	// out of the first pass.
	XSync(display, False);
	EGLDisplay egl = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(display));
	eglInitialize(egl, nullptr, nullptr);
	eglBindAPI(EGL_OPENGL_ES_API);
	const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8,
		EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
	EGLConfig config;
	EGLint count = 0;
	eglChooseConfig(egl, wanted, &config, 1, &count);
	const EGLint size[] = {EGL_WIDTH, SIZE, EGL_HEIGHT, SIZE, EGL_NONE};
	EGLSurface surface = eglCreatePbufferSurface(egl, config, size);
	const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
	EGLContext context = eglCreateContext(egl, config, EGL_NO_CONTEXT, version);
	// GL calls act on the current context, so this has to come before MesaProgram and the loop.
	eglMakeCurrent(egl, surface, surface, context);
	const unsigned program = MesaProgram();
	std::vector<uint8_t> frame(SIZE * SIZE * 4);
	std::vector<uint32_t> pixels(SIZE * SIZE);
	// The image uses the vector's memory directly, so whatever the loop writes to pixels is what
	// XPutImage sends. The vector must not be resized while the image exists.
	XImage *image = XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap, 0,
		reinterpret_cast<char *>(pixels.data()), SIZE, SIZE, 32, SIZE * 4);
	for (auto _ : state) {
		DrawTriangle(mesaGl_t(), program);
		glReadPixels(0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
		for (int y = 0; y < SIZE; y++) {
			// glReadPixels delivers the bottom row first while the window wants the top one first:
			// y = 0 reads row 255, at byte 261120.
			const uint8_t *row = &frame[size_t(SIZE - 1 - y) * SIZE * 4];
			for (int x = 0; x < SIZE; x++) {
				// Packs the bytes as 0x00RRGGBB and drops alpha; the triangle's 255, 204, 0
				// becomes 0x00FFCC00.
				pixels[y * SIZE + x] = uint32_t(row[x * 4]) << 16 | uint32_t(row[x * 4 + 1]) << 8 | row[x * 4 + 2];
			}
		}
		XPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, SIZE, SIZE);
		// Sends the queued requests without waiting for the server to carry them out.
		XFlush(display);
	}
	RecordFrame("BM_BareEglTriangleFrame", pixels.data(), SIZE);
	state.SetItemsProcessed(state.iterations());
	// XDestroyImage frees the image's data, but this memory belongs to the vector, so the pointer
	// is cleared first.
	image->data = nullptr;
	XDestroyImage(image);
	// The context is released before it is destroyed, and EGL is shut down before the X display it
	// was opened on.
	eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
	eglDestroyContext(egl, context);
	eglDestroySurface(egl, surface);
	eglTerminate(egl);
	XDestroyWindow(display, window);
	XCloseDisplay(display);
}
BENCHMARK(BM_BareEglTriangleFrame)->Unit(benchmark::kMicrosecond);

// The digests have to be equal, so a single differing pixel in the last frames fails the check.
const std::vector<axBenchRatio> ratios = {axRecordedPair("BM_LibraryTriangleFrame",
	"BM_BareEglTriangleFrame", "a frame of one triangle drawn and shown, the same pixels read back")};

}

int main(int argc, char **argv) {
	return axRunBenchmarks(argc, argv, ratios);
}
