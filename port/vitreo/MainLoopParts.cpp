// What both main loops share: buttons and raw keys, window messages,
// resizes, frame statistics and the wait for the vertical blank.
#include "port/vitreo/MainLoopParts.h"

#include <cstdlib>

#include "port/vitreo/AhiEngine.h"
#include "port/vitreo/Input.h"
#include "port/vitreo/LibClock.h"
#include "port/vitreo/LibOptions.h"
#include "port/vitreo/LibPrint.h"
#include "port/vitreo/NativeWindow.h"
#include "port/vitreo/SystemLibraries.h"

namespace vitreo {

int16_t mouseX, mouseY;
int16_t mouseMoved;
int16_t leftButton, middleButton, rightButton;
int32_t lastRawKey;
int32_t lastKeyChar;

namespace {

struct buttonCode_t {
	uint16_t code;
	int16_t *flag;
	int16_t down;
	int button;
	const char *line;
};

const buttonCode_t buttonCodes[] = {
	{aos::BUTTON_SELECT_DOWN, &leftButton, 1, 0, "left mouse button down"},
	{aos::BUTTON_SELECT_UP, &leftButton, 0, 0, "left mouse button up"},
	{aos::BUTTON_MENU_DOWN, &rightButton, 1, 2, "right mouse button down"},
	{aos::BUTTON_MENU_UP, &rightButton, 0, 2, "right mouse button up"},
	{aos::BUTTON_MIDDLE_DOWN, &middleButton, 1, 1, "middle mouse button down"},
	{aos::BUTTON_MIDDLE_UP, &middleButton, 0, 1, "middle mouse button up"},
};

}

bool takeButton(const aos::windowMessage_t &message, int16_t debug, int *button, int *state) {
	for (const buttonCode_t &entry : buttonCodes) {
		if (entry.code != message.code) {
			continue;
		}
		*entry.flag = entry.down;
		*button = entry.button;
		*state = entry.down ? 0 : 1;
		if (debug) {
			printLineAndFlush("%s", entry.line);
			printAndFlush("MOUSE at %d %d\n", message.mouseX, message.mouseY);
		}
		return true;
	}
	return false;
}

void takeRawKey(uint16_t code) {
	lastRawKey = code;
	const int32_t character = rawKeyToChar(code);
	if (character >= 0) {
		lastKeyChar = character;
	}
}

void setSurfaceViewport() {
	IOGLES2->glViewport(0, 0, surfaceWidth, surfaceHeight);
}

namespace {

struct loopStats_t {
	int32_t frames = 0;
	float seconds = 0.0f;
	// E-clock seconds when the frame began.
	double frameStart = 0.0;
};

aos::msgPort_t *LoopWindowPort() {
	return windowEGL ? windowEGL->userPort : nullptr;
}

// Whether the window port's signal came; it is cleared.
bool WindowPortSignalled() {
	aos::msgPort_t *port = LoopWindowPort();
	if (!port) {
		return false;
	}
	const uint32_t mask = 1u << port->signalBit;
	return (aos::IExec->SetSignal(0, mask) & mask) != 0;
}

// Takes the window's messages if its port's signal came, each handed to
// the loop, then replied.
void TakeWindowMessages(const loopKind_t &kind, LibContext *context, bool *resized) {
	if (!WindowPortSignalled()) {
		return;
	}
	while (aos::message_t *message = aos::IExec->GetMsg(LoopWindowPort())) {
		kind.takeMessage(context, *reinterpret_cast<aos::windowMessage_t *>(message), resized);
		aos::IExec->ReplyMsg(message);
	}
}

// The new window size, the render bitmap made again for it, the reshape.
void ApplyResize() {
	surfaceWidth = clampWindowSide(windowEGL->innerWidth);
	surfaceHeight = clampWindowSide(windowEGL->innerHeight);
	if (FullScreenActivated == 0) {
		IGraphics->FreeBitMap(renderBitmap);
		renderBitmap = IGraphics->AllocBitMap(static_cast<uint32_t>(surfaceWidth), static_cast<uint32_t>(surfaceHeight),
			0, aos::BITMAP_CLEAR, windowEGL->rastPort ? windowEGL->rastPort->bitMap : nullptr);
		IOGLES2->SetBitmap(ogles_context, renderBitmap);
	}
	defaultReshape(surfaceWidth, surfaceHeight);
}

// Step 1 of a frame: seconds of the time of day since the last frame.
float FrameDelta() {
	const uint64_t now = wallClockMicros();
	const float delta = static_cast<float>((now - startTime) * 0.000001);
	startTime = now;
	return delta;
}

// Steps 6 to 10 of a frame: statistics, finish, present, the two-second
// report, the overlay and the blit, the last three only in the loop's form.
void FinishFrame(const loopKind_t &kind, loopStats_t &stats, float delta, bool reportingForm) {
	stats.seconds += delta;
	stats.frames += 1;
	IOGLES2->glFinish();
	const double frameEnd = elapsedEClockSeconds();
	presentFrame();
	if (stats.seconds > 2.0f) {
		if (libSettings.benchmark != 0 && reportingForm) {
			printAndFlush(kind.report, stats.frames, stats.seconds, stats.frames / stats.seconds);
		}
		stats.frames = 0;
		stats.seconds -= 2.0f;
	}
	if (FullScreenActivated != 0 || !reportingForm || !renderBitmap || !windowEGL) {
		return;
	}
	const double frameTime = frameEnd - stats.frameStart;
	drawOverlayText(renderBitmap, 20, 20, kind.msecText, frameTime * 1000);
	// A frame of no measurable time has no rate to show.
	if (frameTime > 0) {
		drawOverlayText(renderBitmap, 20, 40, kind.fpsText, 1 / frameTime);
	}
	IGraphics->BltBitMapRastPort(renderBitmap, 0, 0, windowEGL->rastPort, windowEGL->borderLeft, windowEGL->borderTop,
		static_cast<int16_t>(surfaceWidth), static_cast<int16_t>(surfaceHeight), aos::MINTERM_COPY);
}

// Waits for the bottom of the window screen's viewport.
void WaitVerticalBlank() {
	if (windowEGL && windowEGL->screen && IGraphics) {
		IGraphics->WaitBOVP(&windowEGL->screen->viewPort);
	}
}

// The teardown after the loop's last pass; a loop that never ran (no
// driver or no context) neither reports its quit nor destroys a context.
[[noreturn]] void EndLoop(const loopKind_t &kind, bool ran) {
	if (ran && *kind.debug) {
		printAndFlush("%s%d\n", kind.quitLabel, *kind.quit);
	}
	if (ran && ogles_context) {
		IOGLES2->DestroyContext(ogles_context);
		ogles_context = nullptr;
	}
	if (ahiEngineActive) {
		StopAHIEngine("MODULE");
	}
	if (renderBitmap) {
		if (egldebug) {
			printAndFlush("free bitmap ");
		}
		IGraphics->FreeBitMap(renderBitmap);
		renderBitmap = nullptr;
	}
	if (windowEGL) {
		if (egldebug) {
			printAndFlush("free windowEGL ");
		}
		IIntuition->CloseWindow(windowEGL);
		windowEGL = nullptr;
	}
	if (customScreen) {
		IIntuition->CloseScreen(customScreen);
		customScreen = nullptr;
	}
	fullScreenFromCall = 0;
	closeSystemLibraries();
	std::exit(0);
}


// The frame sequence; the first form also runs its step 5, and each form
// reports, overlays and blits only in its own pacing.
void Frame(const loopKind_t &kind, LibContext *context, loopStats_t &stats, bool firstForm) {
	const float delta = FrameDelta();
	kind.frameCalls(context, delta);
	if (firstForm && kind.firstFormStep) {
		kind.firstFormStep();
	}
	FinishFrame(kind, stats, delta, *kind.timerPaced == (firstForm ? 1 : 0));
}

}

void runMainLoop(const loopKind_t &kind, LibContext *context) {
	startTime = wallClockMicros();
	if (!IOGLES2 || !ogles_context) {
		EndLoop(kind, false);
	}
	defaultReshape(contextWidth, contextHeight);
	kind.start();
	loopStats_t stats;
	do {
		pollJoystick(context);
		bool resized = false;
		TakeWindowMessages(kind, context, &resized);
		if (mouseMoved) {
			kind.moved(context);
		}
		if (resized) {
			ApplyResize();
		}
		if (*kind.redraw == 1 && *kind.timerPaced == 1) {
			if (*kind.debug) {
				printAndFlush(kind.timedLine, 1, 1);
			}
			stats.frameStart = elapsedEClockSeconds();
			*kind.redraw = 0;
			kind.timedFrame(context);
		} else {
			Frame(kind, context, stats, true);
			if (*kind.redraw == 1 && *kind.timerPaced == 0) {
				if (*kind.debug) {
					printAndFlush(kind.secondLine, 0, 1);
				}
				stats.frameStart = elapsedEClockSeconds();
				Frame(kind, context, stats, false);
			}
		}
		WaitVerticalBlank();
		kind.passEnd();
	} while (kind.running());
	EndLoop(kind, true);
}

}
