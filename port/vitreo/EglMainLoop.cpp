#include "port/vitreo/Input.h"
#include "port/vitreo/LibClock.h"
#include "port/vitreo/LibOptions.h"
#include "port/vitreo/LibPrint.h"
#include "port/vitreo/LibTimers.h"
#include "port/vitreo/MainLoopParts.h"
#include "port/vitreo/NativeWindow.h"

namespace vitreo {

namespace {

const loopKind_t eglLoop = {&ESanimate, &_initEGLtimer, &egldebug,
	"EGL: %4d frames rendered in %1.4f seconds -> FPS=%3.4f\n", "EGL Frame msec : %.2f", "EGL FPS: %.2f",
	" quitEgl=", &quitEgl};

void TakeMessage(LibContext *context, const aos::windowMessage_t &message, bool *resized) {
	int button, state;
	switch (message.messageClass) {
	case aos::WINDOW_MSG_MOUSE_MOVE:
		mouseMoved = 1;
		mouseX = message.mouseX;
		mouseY = message.mouseY;
		break;
	case aos::WINDOW_MSG_CLOSE:
		quitEgl = 1;
		break;
	case aos::WINDOW_MSG_RAW_KEY:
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

// The frame sequence; the first form also runs the timers, and each form
// reports, overlays and blits only in its own pacing.
void Frame(LibContext *context, loopStats_t &stats, bool firstForm) {
	const float delta = frameDelta();
	if (context->draw) {
		context->draw(context);
	}
	if (context->reshape) {
		context->reshape(context, surfaceWidth, surfaceHeight);
	} else {
		setSurfaceViewport();
	}
	if (context->update) {
		context->update(context, delta);
	}
	if (firstForm) {
		idleStep();
	}
	finishFrame(eglLoop, stats, delta, _initEGLtimer == (firstForm ? 1 : 0));
}

}

void runEglMainLoop(LibContext *context) {
	if (!startLoop()) {
		endLoop(eglLoop, false);
	}
	if (!ogles_context) {
		endLoop(eglLoop, false);
	}
	defaultReshape(contextWidth, contextHeight);
	loopStats_t stats;
	do {
		pollJoystick(context);
		bool resized = false;
		takeWindowMessages([&](const aos::windowMessage_t &message) { TakeMessage(context, message, &resized); });
		if (mouseMoved) {
			if (context->mouse) {
				context->mouse(context, mouseX, mouseY);
			}
			if (context->motion) {
				context->motion(context, mouseX, mouseY);
			}
		}
		if (resized) {
			applyResize();
		}
		if (ESanimate == 1 && _initEGLtimer == 1) {
			if (egldebug) {
				printAndFlush("1/ _initEGLtimer is == %d  // ESanimate == %d \n", 1, 1);
			}
			stats.frameStart = elapsedEClockSeconds();
			ESanimate = 0;
			if (context->draw) {
				context->draw(context);
			}
		} else {
			Frame(context, stats, true);
			if (ESanimate == 1 && _initEGLtimer == 0) {
				if (egldebug) {
					printAndFlush("2/ _initEGLtimer is == %d  // ESanimate == %d \n", 0, 1);
				}
				stats.frameStart = elapsedEClockSeconds();
				Frame(context, stats, false);
			}
		}
		waitVerticalBlank();
		idleStep();
	} while (quitEgl == 0);
	endLoop(eglLoop, true);
}

}
