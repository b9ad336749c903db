// A GLUT-style program of our own over the wrapper library and its live
// back end: an asymmetric triangle turning a fixed angle each step of
// frames. At two frames it grabs its window from the X server, the pixels
// after the blit, then quits.
//   SpinningTriangle [--egl] [--broken-shader] <capture prefix>
// writes <prefix>-1.ppm and <prefix>-2.ppm, and <prefix>.txt with the angle
// of each capture and the window's place on the screen.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "port/system/Gles2Values.h"
#include "port/system/live/Live.h"
#include "port/vitreo/Egl.h"
#include "port/vitreo/GLChecks.h"
#include "port/vitreo/Glues.h"
#include "port/vitreo/LibOptions.h"
#include "port/vitreo/MainLoops.h"
#include "port/vitreo/Matrix.h"
#include "port/vitreo/NativeWindow.h"
#include "port/vitreo/Shaders.h"
#include "port/vitreo/SystemLibraries.h"

using namespace vitreo;

namespace {

// Draws a turning triangle through the library, by its GLUT-style calls or by EGL, and leaves two
// images and a notes file to compare. Each route opens its window or context, lets Prepare build
// the program and buffer, and enters a main loop that calls Draw for each frame. The callbacks
// take no data of their own, so they share the frame counter, the GL names and the notes file as
// globals. The exit status tells failures apart: 2 for arguments or the notes file, 3 for the
// shaders, 4 for a capture, 5 for the window.
constexpr int SIZE = 256;
// The triangle turns this far every so many frames.
constexpr int FRAMES_PER_STEP = 6;
// Frames 0 to 5 stand at 0 degrees, 6 to 11 at 40, 12 to 17 at 80 and 18 to 23 at 120.
constexpr float DEGREES_PER_STEP = 40.0f;
// A capture shows the frame before it: the last one blitted or swapped.
constexpr int FIRST_CAPTURE = 12;
// Both captures fall on the first frame of a step. The window then still shows frame 11 at 40
// degrees or frame 23 at 120, so a picture that is one frame off has a visibly different angle.
constexpr int SECOND_CAPTURE = 24;

const char vertexShader[] =
	"attribute vec2 position;\n"
	"uniform mat4 transform;\n"
	"void main() { gl_Position = transform * vec4(position, 0.0, 1.0); }\n";
const char fragmentShader[] =
	"precision mediump float;\n"
	"uniform vec4 colour;\n"
	"void main() { gl_FragColor = colour; }\n";
// Must fail to compile, so that Prepare leaves with status 3.
const char brokenShader[] = "void main() { this is not a shader }\n";

// Three corners as x and y pairs. No two sides are equal, so a mirrored or upside-down picture
// cannot pass for a turned one.
const float triangle[] = {-0.6f, -0.5f, 0.7f, -0.4f, -0.3f, 0.75f};

std::string prefix;
FILE *notes;
aos::glUint_t program, buffer;
aos::glInt_t positionLocation, transformLocation, colourLocation;
int frame;

float AngleOf(int drawn) {
	// The division is between whole numbers, which is what makes the steps: 11 / 6 is 1 and gives
	// 40 degrees, 23 / 6 is 3 and gives 120.
	return (drawn / FRAMES_PER_STEP) * DEGREES_PER_STEP;
}

// The window as the X server has it, into a binary PPM.
void Capture(int number) {
	Display *display = aos::live::XDisplay();
	const ::Window window = aos::live::XWindowOf(windowEGL);
	// X returns the pixels only while the window is mapped and the whole square lies on the
	// screen.
	XImage *image = XGetImage(display, window, 0, 0, SIZE, SIZE, AllPlanes, ZPixmap);
	if (!image) {
		std::fprintf(stderr, "no capture of the window\n");
		std::exit(4);
	}
	const std::string path = prefix + "-" + std::to_string(number) + ".ppm";
	FILE *file = std::fopen(path.c_str(), "wb");
	std::fprintf(file, "P6\n%d %d\n255\n", SIZE, SIZE);
	for (int y = 0; y < SIZE; y++) {
		for (int x = 0; x < SIZE; x++) {
			const unsigned long pixel = XGetPixel(image, x, y);
			// The shifts expect red, green and blue in the three low bytes in that order: the
			// pixel 0x1A3366 becomes 26, 51 and 102. A visual with other masks would need other
			// shifts.
			const unsigned char rgb[3] = {static_cast<unsigned char>((pixel & image->red_mask) >> 16),
				static_cast<unsigned char>((pixel & image->green_mask) >> 8),
				static_cast<unsigned char>(pixel & image->blue_mask)};
			std::fwrite(rgb, 1, 3, file);
		}
	}
	std::fclose(file);
	XDestroyImage(image);
	int left = 0, top = 0;
	::Window child;
	// Turns the window's own corner into root coordinates, which gives its place on the screen.
	XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
	// Draw has not yet drawn the current frame, so the picture belongs to the one before: frame 12
	// is noted with the angle of 11.
	std::fprintf(notes, "capture %d angle %g window %d %d\n", number, AngleOf(frame - 1), left, top);
	// Each line reaches the file at once, so it is kept even if the program ends early.
	std::fflush(notes);
}

void Prepare(const char *fragment) {
	program = loadProgram(vertexShader, fragment);
	if (!program) {
		// The window goes first, while the libraries it was made with are still open.
		closeNativeWindow();
		closeSystemLibraries();
		std::exit(3);
	}
	buffer = createVertexBuffer(sizeof(triangle), triangle, aos::GL_STATIC_DRAW);
	positionLocation = IOGLES2->glGetAttribLocation(program, "position");
	transformLocation = IOGLES2->glGetUniformLocation(program, "transform");
	colourLocation = IOGLES2->glGetUniformLocation(program, "colour");
}

void Draw(LibContext *) {
	// The capture comes before any drawing of this call, while the window still holds the last
	// finished frame.
	if (frame == FIRST_CAPTURE || frame == SECOND_CAPTURE) {
		Capture(frame == FIRST_CAPTURE ? 1 : 2);
		if (frame == SECOND_CAPTURE) {
			// This only asks for the end. The rest of the function still runs, so frame 24 is
			// drawn but never captured.
			requestQuit();
		}
	}
	LibMatrix transform;
	matrixLoadIdentity(&transform);
	matrixRotate(&transform, AngleOf(frame), 0, 0, 1);
	matrixOrtho(&transform, -1, 1, -1, 1, -1, 1);
	IOGLES2->glViewport(0, 0, SIZE, SIZE);
	IOGLES2->glClearColor(0.1f, 0.2f, 0.4f, 1.0f);
	IOGLES2->glClear(aos::GL_COLOR_BUFFER_BIT);
	IOGLES2->glUseProgram(program);
	IOGLES2->glUniformMatrix4fv(transformLocation, 1, aos::GL_FALSE, &transform.m[0][0]);
	IOGLES2->glUniform4f(colourLocation, 1.0f, 0.8f, 0.0f, 1.0f);
	IOGLES2->glBindBuffer(aos::GL_ARRAY_BUFFER, buffer);
	// With a buffer bound the last argument is an offset into it, so null means its start. The
	// bind above has to come first.
	IOGLES2->glVertexAttribPointer(static_cast<aos::glUint_t>(positionLocation), 2, aos::GL_FLOAT, aos::GL_FALSE, 0,
		nullptr);
	IOGLES2->glEnableVertexAttribArray(static_cast<aos::glUint_t>(positionLocation));
	IOGLES2->glDrawArrays(aos::GL_TRIANGLES, 0, 3);
	checkGLError("draw");
	// Counts drawn frames and has to stay last, since the captures and the angle both use the
	// number of the frame being drawn.
	frame++;
}

LibContext context;

void RunGlues(const char *fragment) {
	gluesInitContext(&context);
	// The size has to be set before the window is created, and must match SIZE because Capture
	// reads a square of that size.
	gluesInitWindowSize(SIZE, SIZE);
	if (!gluesCreateWindow(&context, "Spinning triangle")) {
		std::exit(5);
	}
	Prepare(fragment);
	gluesDisplayFunc(&context, Draw);
	runGluesMainLoop(&context);
}

void RunEgl(const char *fragment) {
	EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
	EGLint major = 0, minor = 0;
	eglInitialize(display, &major, &minor);
	EGLConfig config = nullptr;
	EGLint count = 0;
	const EGLint wanted[] = {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
	eglChooseConfig(display, wanted, &config, 1, &count);
	const EGLint pbuffer[] = {EGL_WIDTH, SIZE, EGL_HEIGHT, SIZE, EGL_NONE};
	// The program asks for an off-screen surface, yet Capture reads windowEGL, so this route
	// relies on the library showing the surface in a window.
	EGLSurface surface = eglCreatePbufferSurface(display, config, pbuffer);
	const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
	EGLContext eglContext = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
	eglMakeCurrent(display, surface, surface, eglContext);
	Prepare(fragment);
	// The context is set up before Draw is registered in it, as in RunGlues.
	initContext(&context);
	registerDrawFunc(&context, Draw);
	runEglMainLoop(&context);
}

}

int main(int argc, char **argv) {
	bool egl = false;
	const char *fragment = fragmentShader;
	for (int i = 1; i < argc; i++) {
		if (std::strcmp(argv[i], "--egl") == 0) {
			egl = true;
		} else if (std::strcmp(argv[i], "--broken-shader") == 0) {
			fragment = brokenShader;
		} else {
			// Whatever is not an option is taken as the prefix, a mistyped option included, and
			// the last one given wins.
			prefix = argv[i];
		}
	}
	if (prefix.empty()) {
		std::fprintf(stderr, "usage: SpinningTriangle [--egl] [--broken-shader] <capture prefix>\n");
		return 2;
	}
	notes = std::fopen((prefix + ".txt").c_str(), "w");
	if (!notes) {
		return 2;
	}
	if (egl) {
		RunEgl(fragment);
	}
	RunGlues(fragment);
}
