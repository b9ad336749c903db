// The EGL side's main loop: window messages, timer-paced frames and the
// callbacks of each frame.
#include "port/vitreo/LibTimers.h"
#include "port/vitreo/MainLoopParts.h"

namespace vitreo {

namespace {

// Supplies the EGL side of a shared loop: eglLoop gathers this side's flags, print texts and
// functions, and runEglMainLoop hands that record to runMainLoop with the caller's context. Window
// messages update shared state such as mouseX, mouseY and quitEgl, and Running turns false once
// quitEgl is nonzero. The frame functions pass the state on to those context callbacks that are
// set. Start is empty because this side keeps no input state of its own to reset.
void Start() {}

bool Running() {
	return quitEgl == 0;
}

void TakeMessage(LibContext *context, const aos::windowMessage_t &message, bool *resized) {
	int button, state;
	switch (message.messageClass) {
	case aos::WINDOW_MSG_MOUSE_MOVE:
		// Only the flag and position are stored here; the context's mouse and motion callbacks are
		// called from Moved.
		mouseMoved = 1;
		mouseX = message.mouseX;
		mouseY = message.mouseY;
		break;
	case aos::WINDOW_MSG_CLOSE:
		quitEgl = 1;
		break;
	case aos::WINDOW_MSG_RAW_KEY:
		// Keep takeRawKey ahead of the callback, which reads lastKeyChar afterwards.
		takeRawKey(message.code);
		if (context->key) {
			context->key(context, lastKeyChar, 0, 0);
		}
		break;
	case aos::WINDOW_MSG_NEW_SIZE:
		*resized = true;
		break;
	case aos::WINDOW_MSG_MOUSE_BUTTONS:
		takeButton(message, egldebug, &button, &state);
		break;
	default:
		break;
	}
}

void Moved(LibContext *context) {
	if (context->mouse) {
		context->mouse(context, mouseX, mouseY);
	}
	if (context->motion) {
		context->motion(context, mouseX, mouseY);
	}
}

void TimedFrame(LibContext *context) {
	if (context->draw) {
		context->draw(context);
	}
}

void FrameCalls(LibContext *context, float delta) {
	// The order is draw, reshape, update. Reshape runs on each call, not just after a size change,
	// and the viewport is set here when no reshape callback exists.
	TimedFrame(context);
	if (context->reshape) {
		context->reshape(context, surfaceWidth, surfaceHeight);
	} else {
		setSurfaceViewport();
	}
	if (context->update) {
		context->update(context, delta);
	}
}

// Entries are matched by position, so their order must follow loopKind_t.
const loopKind_t eglLoop = {&ESanimate, &_initEGLtimer, &egldebug, "1/ _initEGLtimer is == %d  // ESanimate == %d \n",
	"2/ _initEGLtimer is == %d  // ESanimate == %d \n", "EGL: %4d frames rendered in %1.4f seconds -> FPS=%3.4f\n",
	"EGL Frame msec : %.2f", "EGL FPS: %.2f", " quitEgl=", &quitEgl, Start, Running, TakeMessage, Moved, TimedFrame,
	FrameCalls, idleStep, idleStep};

}

void runEglMainLoop(LibContext *context) {
	runMainLoop(eglLoop, context);
}

}
