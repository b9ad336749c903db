// The GLUT main loop: window messages to the GLUT callbacks, the mouse and
// keyboard state, and the frames.
#include <initializer_list>

#include "port/vitreo/Glues.h"
#include "port/vitreo/MainLoopParts.h"
#include "port/vitreo/NativeWindow.h"

namespace vitreo {

namespace {

// The GLUT loop's own input state.
struct gluInput_t {
	// Where the pointer was at the last move, so that the entry callback runs only on a crossing.
	bool inside = false;
	// Bit 0 left, bit 1 right, bit 2 middle.
	int held = 0;
	// A raw key's first message arms the keyboard call, the second makes it.
	bool armed = false;
	// Set when the second message found no keyboard callback; armed and pending are never both
	// true.
	bool pending = false;
};

gluInput_t input;

// Calls both display callbacks, then reshape, then idle. Reshape comes on each frame with the
// current surface size, so it must cope with an unchanged one.
void Display(LibContext *context) {
	if (context->gluDisplay) {
		context->gluDisplay(context);
	}
	if (context->gluSecondDisplay) {
		context->gluSecondDisplay(context);
	}
	if (context->gluReshape) {
		context->gluReshape(context, surfaceWidth, surfaceHeight);
	} else {
		setSurfaceViewport();
	}
	if (context->gluIdle) {
		context->gluIdle(context, gluesIdleValue);
	}
}

void MouseMove(LibContext *context, const aos::windowMessage_t &message) {
	const aos::window_t *window = windowEGL;
	// Window coordinates become coordinates of the inner area: with a left border of 4, mouseX 104
	// gives x 100.
	const int x = message.mouseX - window->borderLeft;
	const int y = message.mouseY - window->borderTop;
	mouseMoved = 1;
	mouseX = static_cast<int16_t>(x);
	mouseY = static_cast<int16_t>(y);
	// The comparisons are strict: with width 200 and side borders of 4, mouseX from 5 to 195
	// counts as inside.
	const bool inside = message.mouseX > window->borderLeft && message.mouseX < window->width - window->borderRight &&
		message.mouseY > window->borderTop && message.mouseY < window->height - window->borderBottom;
	if (inside) {
		if (!input.inside && context->gluEntry) {
			context->gluEntry(context, 1);
		}
		// A held button selects the motion callback, none the passive one; outside the inner area
		// neither is called.
		const pointFunc_t moved = input.held ? context->gluMotion : context->gluPassiveMotion;
		if (moved) {
			moved(context, x, y);
		}
	} else if (input.inside && context->gluEntry) {
		context->gluEntry(context, 0);
	}
	input.inside = inside;
}

void Button(LibContext *context, const aos::windowMessage_t &message) {
	int button, state;
	if (!takeButton(message, gludebug, &button, &state)) {
		return;
	}
	// Indexed by button, so takeButton must give 0 to 2 when it succeeds. Button 1 is the middle
	// one and maps to bit 2. With held at 1, pressing button 2 gives 3, and then releasing button
	// 0 leaves 2.
	static const int heldBits[] = {1, 4, 2};
	input.held = state == 0 ? input.held | heldBits[button] : input.held & ~heldBits[button];
	if (context->gluMouse) {
		context->gluMouse(context, button, state, message.mouseX - windowEGL->borderLeft,
			message.mouseY - windowEGL->borderTop);
	}
}

void Close(LibContext *context, const aos::windowMessage_t &message) {
	// A close callback replaces the default action entirely; ending the loop is then up to it.
	if (context->gluClose) {
		context->gluClose(context);
		return;
	}
	switch (gluCloseAction) {
	case 1:
		// Ends this run only, since Start sets the flag again. quitGlues, used by action 0, is not
		// reset by Start.
		gluesLoopActive = 0;
		break;
	case 2:
		break;
	case 0:
		quitGlues = 1;
		break;
	// Other action values turn the close into a key: the keyboard callback gets 27 and the loop
	// goes on.
	default:
		mouseX = static_cast<int16_t>(message.mouseX - windowEGL->borderLeft);
		mouseY = static_cast<int16_t>(message.mouseY - windowEGL->borderTop);
		if (context->gluKeyboard) {
			context->gluKeyboard(context, 27, message.mouseX, message.mouseY);
		}
		break;
	}
}

// With a keyboard callback, messages 1 and 2 arm and call, then the cycle restarts. Without one,
// message 2 sets pending, and a callback registered later is called on the very next message.
void RawKey(LibContext *context, const aos::windowMessage_t &message) {
	takeRawKey(message.code);
	const keyFunc_t keyboard = context->gluKeyboard;
	if (!input.armed && !input.pending) {
		input.armed = true;
	} else if (input.armed) {
		if (!input.pending) {
			if (keyboard) {
				keyboard(context, lastKeyChar, message.mouseX, message.mouseY);
				input.armed = input.pending = false;
			} else {
				input.pending = true;
				input.armed = false;
			}
		}
	} else if (keyboard) {
		keyboard(context, lastKeyChar, message.mouseX, message.mouseY);
		input.armed = input.pending = false;
	}
	// These two callbacks run on each raw key message, outside the arming. Either one clears
	// pending, so the next message arms afresh.
	for (const keyFunc_t further : {context->gluKey2, context->gluKey3}) {
		if (further) {
			further(context, lastKeyChar, message.mouseX, message.mouseY);
			input.pending = false;
		}
	}
}

void TakeMessage(LibContext *context, const aos::windowMessage_t &message, bool *resized) {
	switch (message.messageClass) {
	case aos::WINDOW_MSG_MOUSE_MOVE:
		MouseMove(context, message);
		break;
	case aos::WINDOW_MSG_CLOSE:
		Close(context, message);
		break;
	case aos::WINDOW_MSG_RAW_KEY:
		RawKey(context, message);
		break;
	case aos::WINDOW_MSG_NEW_SIZE:
		*resized = true;
		break;
	case aos::WINDOW_MSG_MOUSE_BUTTONS:
		Button(context, message);
		break;
	default:
		break;
	}
}

// Resets the input state so that held buttons or a half-finished key from an earlier run don't
// carry over.
void Start() {
	gluesLoopActive = 1;
	input = gluInput_t();
}

bool Running() {
	return quitGlues == 0 && gluesLoopActive == 1;
}

// Doesn't look at held buttons as MouseMove does: both callbacks get the stored position.
void Moved(LibContext *context) {
	if (context->gluMotion) {
		context->gluMotion(context, mouseX, mouseY);
	}
	if (context->gluPassiveMotion) {
		context->gluPassiveMotion(context, mouseX, mouseY);
	}
}

// The frame time is dropped because the GLUT callbacks take none.
void FrameCalls(LibContext *context, float) {
	Display(context);
}

// Matched by position with loopKind_t. Display also serves as the timed frame, so such a frame
// includes reshape and idle, and processGluTimers takes the last place.
const loopKind_t gluesLoop = {&animate, &_initGLUtimer, &gludebug, "11/ _initGLUtimer is == %d  // animate == %d \n",
	"22/ _initGLUtimer is == %d // animate == %d \n", "GLUes: %4d frames rendered in %1.4f seconds -> FPS=%3.4f\n",
	"GLUes Frame msec : %.2f", "FPS on GLUes: %.2f", " quitGlues=", &quitGlues, Start, Running, TakeMessage, Moved,
	Display, FrameCalls, nullptr, processGluTimers};

}

void runGluesMainLoop(LibContext *context) {
	runMainLoop(gluesLoop, context);
}

}
