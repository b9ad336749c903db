// The console's drawing: the sliding full console, the notify lines and
// the diagnostic overlays, on the renderer's 640 x 480 virtual screen.
#include "framework/ConsoleLocal.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/EventLoop.h"
#include "framework/KeyInput.h"
#include "framework/services/NetworkFront.h"
#include "framework/Version.h"
#include "lib/core/Color.h"
#include "lib/core/Heap.h"
#include "lib/core/Str.h"
#include "platform/Threads.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"

// Draws the console once a frame. Draw first turns a held page key into scrolling and moves the
// shown fraction toward its target; that fraction then decides between the sliding console and the
// notify lines. The overlays follow: a helper takes the y where its lines start and hands back the
// y below them, so they stack. Text comes from the ring of cells, which is only read here.
// DrawSolidConsole stores the pixel height that DrawInput builds on, so it has to store it before
// that call.
static axCVar con_speed("con_speed", "3", CVAR_SYSTEM | CVAR_STATIC, "speed at which the console moves up and down");
static axCVar con_notifyTime("con_notifyTime", "3", CVAR_SYSTEM | CVAR_STATIC,
	"time messages are displayed onscreen when console is pulled up");
static axCVar con_noPrint("con_noPrint", "1", CVAR_BOOL | CVAR_SYSTEM | CVAR_NOCHEAT | CVAR_STATIC,
	"print on the console but not onscreen when console is pulled up", axCmdSystem::CompleteBoolean);

namespace {

constexpr int SMALLCHAR_WIDTH = 8;
constexpr int SMALLCHAR_HEIGHT = 16;
constexpr int BIGCHAR_WIDTH = 16;
constexpr int BIGCHAR_HEIGHT = 16;
constexpr int COLOR_CYAN = 5;
constexpr int COLOR_WHITE = 7;
// Number of frame durations that DrawFPS averages.
constexpr int FPS_FRAMES = 4;
// Before its label, the version line names the build's user.
constexpr const char *VERSION_LABEL = "Vorn3";

// Overlay lines: white small characters at y + 2, the next line 20 lower.
int DrawTextRightAlign(int y, const axMaterial *font, const char *text) {
	// The text ends at x 635: ten characters start at 635 - 80 = 555.
	const int length = static_cast<int>(std::strlen(text));
	renderSystem->DrawSmallStringExt(635 - length * SMALLCHAR_WIDTH, y + 2, text, kColorWhite.ToFloatPtr(), true, font);
	return y + SMALLCHAR_HEIGHT + 4;
}

int DrawTextLeftAlign(int y, const axMaterial *font, const char *text) {
	renderSystem->DrawSmallStringExt(0, y + 2, text, kColorWhite.ToFloatPtr(), true, font);
	return y + SMALLCHAR_HEIGHT + 4;
}

}

void axConsoleLocal::AutoRepeatPaging() {
	// A scrollKeyTime of -1 means no repeat. Otherwise scrolling starts 200 ms after that time and
	// then moves two lines per drawn frame.
	if (scrollKeyTime == -1 || eventLoop->Milliseconds() - scrollKeyTime < 200) {
		return;
	}
	if (axKeyInput::IsDown(K_PGUP)) {
		PageUp(2);
	} else if (axKeyInput::IsDown(K_PGDN)) {
		PageDown(2);
	}
}

void axConsoleLocal::Slide() {
	// A speed of 0.1 or less jumps straight to the target.
	if (con_speed.GetFloat() <= 0.1f) {
		shownFraction = targetFraction;
	} else {
		// The speed is in screen fractions per second: at speed 3 a 16 ms frame moves 3 * 16 *
		// 0.001 = 0.048.
		const float step = con_speed.GetFloat() * (com_frameTime - fractionTime) * 0.001f;
		if (targetFraction < shownFraction) {
			shownFraction -= step;
			// Stopping on the target keeps a long frame from overshooting and lets Draw compare
			// the fraction with exactly 0.
			if (shownFraction < targetFraction) {
				shownFraction = targetFraction;
			}
		} else if (targetFraction > shownFraction) {
			shownFraction += step;
			if (shownFraction > targetFraction) {
				shownFraction = targetFraction;
			}
		}
	}
	// Updated even while nothing moves; otherwise the next slide would count the idle time as one
	// huge step.
	fractionTime = com_frameTime;
}

void axConsoleLocal::Draw(bool forceFullScreen) {
	// Until the graphics are loaded nothing is drawn, overlays included, and scrolling and sliding
	// wait too.
	if (!graphicsLoaded) {
		return;
	}
	if (forceFullScreen) {
		// keyCatching is set after Close, so Active reports true on the forced screen whatever
		// Close left in it.
		Close();
		keyCatching = true;
		AutoRepeatPaging();
		Slide();
		DrawSolidConsole(1.0f);
	} else {
		AutoRepeatPaging();
		Slide();
		if (shownFraction != 0.0f) {
			DrawSolidConsole(shownFraction);
		} else if (!con_noPrint.GetBool()) {
			DrawNotify();
		}
	}

	// An overlay that is switched off leaves y alone, so those below it move up.
	int y = 0;
	if (cvarSystem->GetCVarBool("com_showFPS")) {
		y = DrawFPS(y);
	}
	if (cvarSystem->GetCVarBool("com_showMemoryUsage")) {
		y = DrawMemoryUsage(y);
	}
	if (cvarSystem->GetCVarBool("com_showAsyncStats")) {
		y = DrawAsyncStats(y);
	}
	if (cvarSystem->GetCVarBool("com_showSoundDecoders")) {
		DrawSoundDecoders(y);
	}
}

// The low byte of a cell is the character and the four bits above it the colour: 0x0741 is 'A' in
// colour 7. The colour is passed by reference so that it carries over from line to line; the
// caller must have set the renderer to the same index before the first call.
void axConsoleLocal::DrawLine(int line, int y, int &currentColor) {
	for (int x = 0; x < LINE_WIDTH; x++) {
		const int cell = Cell(line, x);
		if ((cell & 0xFF) == ' ') {
			continue;
		}
		const int color = (cell >> 8) & 15;
		if (color != currentColor) {
			currentColor = color;
			renderSystem->SetColor(axStr::ColorForIndex(color));
		}
		// Column 0 starts at x 8, so the 78 columns end at 632 and leave a margin of 8 on both
		// sides.
		renderSystem->DrawSmallChar((x + 1) * SMALLCHAR_WIDTH, y, cell & 0xFF, charSetMaterial);
	}
}

void axConsoleLocal::DrawSolidConsole(float fraction) {
	int height = static_cast<int>(SCREEN_HEIGHT * fraction);
	if (height <= 0) {
		return;
	}
	if (height > SCREEN_HEIGHT) {
		height = SCREEN_HEIGHT;
	}

	float y = SCREEN_HEIGHT * fraction - 2;
	// The bottom two pixels belong to the border line. Below a fraction of 0.00625, which is 3 of
	// 480 pixels, the background is left out and the border sits at the top. The texture starts at
	// 1 - shownFraction, so the picture slides down with the console instead of being squeezed.
	if (fraction >= 0.00625f) {
		renderSystem->DrawStretchPic(0, 0, SCREEN_WIDTH, y, 0, 1.0f - shownFraction, 1, 1, consoleMaterial);
	} else {
		y = 0;
	}
	renderSystem->SetColor(kColorCyan);
	renderSystem->DrawStretchPic(0, y, SCREEN_WIDTH, 2, 0, 0, 0, 0, whiteMaterial);

	char version[128];
	axStr::snPrintf(version, sizeof(version), "%s %s.%i", VERSION_LABEL, ENGINE_VERSION, BUILD_NUMBER);
	const int length = static_cast<int>(std::strlen(version));
	renderSystem->SetColor(axStr::ColorForIndex(COLOR_CYAN));
	for (int i = 0; i < length; i++) {
		// Counted back from the right edge, so the last character ends exactly there whatever the
		// length.
		renderSystem->DrawSmallChar(SCREEN_WIDTH - (length - i) * SMALLCHAR_WIDTH,
			height - (SMALLCHAR_HEIGHT + SMALLCHAR_HEIGHT / 2), version[i], charSetMaterial);
	}

	// DrawInput places the command line by this height.
	visibleHeight = height;
	int rows = (height - SMALLCHAR_WIDTH) / SMALLCHAR_WIDTH;
	// At height 480 the text starts at 432, above the command line at 448.
	int rowY = height - SMALLCHAR_HEIGHT * 3;

	// Marks along the bottom say that the view is scrolled back.
	if (displayLine != currentLine) {
		renderSystem->SetColor(axStr::ColorForIndex(COLOR_CYAN));
		for (int x = 0; x < LINE_WIDTH; x += 4) {
			renderSystem->DrawSmallChar((x + 1) * SMALLCHAR_WIDTH, rowY, '^', charSetMaterial);
		}
		// The marks use up the bottom row, so the text moves up by one.
		rowY -= SMALLCHAR_HEIGHT;
		rows--;
	}

	int currentColor = COLOR_WHITE;
	renderSystem->SetColor(axStr::ColorForIndex(currentColor));
	// Rows are filled from the bottom up, starting with the line the view is scrolled to.
	int line = displayLine;
	for (int i = 0; i < rows; i++, rowY -= SMALLCHAR_HEIGHT, line--) {
		if (line < 0) {
			break;
		}
		if (currentLine - line >= TOTAL_LINES) {
			continue;
		}
		DrawLine(line, rowY, currentColor);
	}

	DrawInput();
	renderSystem->SetColor(kColorCyan);
}

void axConsoleLocal::DrawInput() {
	const int y = visibleHeight - SMALLCHAR_HEIGHT * 2;
	const int prefix = inputField.GetCompletionPrefixLength();
	const int length = static_cast<int>(std::strlen(inputField.GetBuffer()));
	// Tints the part that completion added. Text starts in column 2, after the bracket, so a
	// prefix of 4 in a line of 10 gives a box at x 48, 48 wide.
	if (prefix > 0 && prefix < length) {
		renderSystem->SetColor4(0.8f, 0.2f, 0.2f, 0.45f);
		renderSystem->DrawStretchPic(static_cast<float>((prefix + 2) * SMALLCHAR_WIDTH),
			static_cast<float>(visibleHeight - 30), static_cast<float>((length - prefix) * SMALLCHAR_WIDTH), 14, 0, 0,
			0, 0, whiteMaterial);
	}
	renderSystem->SetColor(axStr::ColorForIndex(COLOR_CYAN));
	renderSystem->DrawSmallChar(SMALLCHAR_WIDTH, y, ']', charSetMaterial);
	inputField.Draw(2 * SMALLCHAR_WIDTH, y, SCREEN_WIDTH - 3 * SMALLCHAR_WIDTH, true, charSetMaterial);
}

void axConsoleLocal::DrawNotify() {
	int currentColor = COLOR_WHITE;
	renderSystem->SetColor(axStr::ColorForIndex(currentColor));
	int y = 0;
	for (int line = currentLine - (NUM_NOTIFY_TIMES - 1); line <= currentLine; line++) {
		if (line < 0) {
			continue;
		}
		const int time = lineTimes[line & (NUM_NOTIFY_TIMES - 1)];
		// A time of 0 hides the line. Skipped lines do not advance y, so the remaining ones close
		// up.
		if (time == 0 || com_frameTime - time > con_notifyTime.GetFloat() * 1000) {
			continue;
		}
		DrawLine(line, y, currentColor);
		y += SMALLCHAR_HEIGHT;
	}
	renderSystem->SetColor(kColorCyan);
}

int axConsoleLocal::DrawFPS(int y) {
	static int previousTimes[FPS_FRAMES];
	static int index = 0;
	static int previous = 0;

	const int now = static_cast<int>(Sys_Milliseconds());
	previousTimes[index % FPS_FRAMES] = now - previous;
	previous = now;
	index++;
	// The first duration is measured from 0 and means nothing. The fifth call overwrites it, and
	// only from then on is a rate shown.
	if (index > FPS_FRAMES) {
		int total = 0;
		for (int time : previousTimes) {
			total += time;
		}
		// Frames shorter than the clock's millisecond can add up to 0, which must not reach the
		// division.
		if (!total) {
			total = 1;
		}
		// Works in tenths to round to the nearest: four 16 ms frames give 40000 / 64 = 625, then
		// 630 / 10 = 63.
		const int fps = (10000 * FPS_FRAMES / total + 5) / 10;
		char text[32];
		axStr::snPrintf(text, sizeof(text), "%ifps", fps);
		const int width = static_cast<int>(std::strlen(text)) * BIGCHAR_WIDTH;
		renderSystem->DrawBigStringExt(635 - width, y + 2, text, kColorWhite.ToFloatPtr(), true, charSetMaterial);
	}
	return y + BIGCHAR_HEIGHT + 4;
}

int axConsoleLocal::DrawMemoryUsage(int y) {
	axMemoryStats total, allocs, frees;
	Mem_TotalStats(total);
	Mem_FrameStats(allocs, frees);
	y = DrawTextRightAlign(y, charSetMaterial,
		axStr::FormatRotating("total allocated memory: %4d, %4dkB", total.count, total.totalSize >> 10));
	y = DrawTextRightAlign(y, charSetMaterial,
		axStr::FormatRotating("frame alloc: %4d, %4dkB  frame free: %4d, %4dkB", allocs.count, allocs.totalSize >> 10,
			frees.count, frees.totalSize >> 10));
	// Reset after printing, so that the next figures start from this draw.
	Mem_ResetFrameStats();
	return y;
}

int axConsoleLocal::DrawAsyncStats(int y) {
	axList<axStr> lines;
	networkFront->AsyncStats(lines);
	for (int i = 0; i < lines.Num(); i++) {
		y = DrawTextRightAlign(y, charSetMaterial, lines[i].Text());
	}
	return y;
}

int axConsoleLocal::DrawSoundDecoders(int y) {
	soundDecoderInfo_t info;
	int count = 0;
	// The index returned by one call is the start of the next; -1 ends the walk.
	for (int index = soundSystem->GetSoundDecoderInfo(0, info); index != -1;
		 index = soundSystem->GetSoundDecoderInfo(index, info)) {
		const int elapsed = info.current44kHzTime - info.start44kHzTime;
		// The sample count covers all channels, so it is divided to compare with elapsed time:
		// 88200 stereo samples last 44100. No channels gives length 0, shown as 100 percent
		// without dividing.
		const int length = info.numChannels > 0 ? info.num44kHzSamples / info.numChannels : 0;
		int percent;
		if (length <= 0) {
			percent = 100;
		} else if (elapsed > length) {
			// A looping sound wraps round: 66150 elapsed of 44100 leaves 22050, or 50 percent.
			// Others stay at 100.
			percent = info.looping ? elapsed % length * 100 / length : 100;
		} else {
			percent = elapsed * 100 / length;
		}
		y = DrawTextLeftAlign(y, charSetMaterial,
			axStr::FormatRotating("%3d: %3d%% (%1.2f) %s: %s (%dkB)", count, percent, info.lastVolume,
				info.format.Text(), info.name.Text(), info.numBytes >> 10));
		count++;
	}
	return y;
}
