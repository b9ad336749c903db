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

bool startLoop() {
	startTime = wallClockMicros();
	return IOGLES2 != nullptr;
}

bool windowPortSignalled() {
	aos::msgPort_t *port = loopWindowPort();
	if (!port) {
		return false;
	}
	const uint32_t mask = 1u << port->signalBit;
	return (aos::IExec->SetSignal(0, mask) & mask) != 0;
}

aos::msgPort_t *loopWindowPort() {
	return windowEGL ? windowEGL->userPort : nullptr;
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

void applyResize() {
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

float frameDelta() {
	const uint64_t now = wallClockMicros();
	const float delta = static_cast<float>((now - startTime) * 0.000001);
	startTime = now;
	return delta;
}

void setSurfaceViewport() {
	IOGLES2->glViewport(0, 0, surfaceWidth, surfaceHeight);
}

void finishFrame(const loopKind_t &kind, loopStats_t &stats, float delta, bool reportingForm) {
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

void waitVerticalBlank() {
	if (windowEGL && windowEGL->screen && IGraphics) {
		IGraphics->WaitBOVP(&windowEGL->screen->viewPort);
	}
}

void endLoop(const loopKind_t &kind, bool destroyContext) {
	if (*kind.debug) {
		printAndFlush("%s%d\n", kind.quitLabel, *kind.quit);
	}
	if (destroyContext && ogles_context) {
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

}
