// The wrapper library's main loops: passes, timers, reports, window messages and the GLUT loop.
#include "tests/port/PortTest.h"

#include <cstdio>
#include <cstdlib>

#include "port/vitreo/AhiEngine.h"
#include "port/vitreo/Egl.h"
#include "port/vitreo/Glues.h"
#include "port/vitreo/LibOptions.h"
#include "port/vitreo/LibTimers.h"
#include "port/vitreo/MainLoops.h"
#include "port/vitreo/NativeWindow.h"
#include "port/vitreo/Settings.h"
#include "port/vitreo/SystemLibraries.h"

using namespace vitreo;
namespace record = aos::record;

namespace {

// Shared by Run and the callbacks the tests register. The EGL branch of Run assigns a fresh
// LibContext and the GLUT branch goes through gluesInitContext, so the callbacks have to be set
// after that, in arrange.
LibContext loopContext;

bool StartsWith(const std::string &text, const std::string &start) {
	return text.compare(0, start.size(), start) == 0;
}
int calls;

// What the teardown left, printed as the program ends.
void ReportAtExit() {
	std::printf("exit: replies %d windows %d contexts %d bitmaps %d screens %d intuition %d texts %d blits %d\n",
		record::RepliedMessages(), record::OpenCount("window"), record::OpenCount("GL context"),
		record::OpenCount("bitmap"), record::OpenCount("screen"), record::OpenCount("intuition.library"),
		record::CountOf("Text"), record::CountOf("BltBitMapRastPort"));
}

// The tests describe a program by its callbacks and messages, run it in a child and judge it by
// exit status and printed output, since what the child changes in loopContext, calls or events
// does not come back.
class MainLoopTest : public axPortTest {
protected:
	void Settings(const std::string &text) {
		// The load comes first and its output is swallowed; the text then replaces the file's
		// content, so it takes effect in a later load, in the program Run starts.
		Captured([] { loadConfigFile(); });
		WriteFile(prefsDirectory + "/Vitreo/vitreo.cfg", text);
	}
	// The program in a child: a window (the GLUT one or the EGL one), the
	// test's arrangements, then the loop, which ends it.
	axPortExit Run(const std::function<void()> &arrange, bool glut = false) {
		return RunToExit([&] {
			calls = 0;
			if (glut) {
				gluesInitContext(&loopContext);
				gluesInitWindowSize(200, 100);
				gluesCreateWindow(&loopContext, "loop");
			} else {
				loopContext = LibContext{};
				createNativeWindow(&loopContext, "loop", 200, 100, 0);
			}
			// By now windowEGL exists, so arrange can post messages to it or change its size, and
			// the context's callbacks are no longer overwritten.
			arrange();
			// Handlers registered with atexit run in reverse order. One that arrange registered
			// therefore prints after the "exit:" line, not before it.
			std::atexit(ReportAtExit);
			if (glut) {
				runGluesMainLoop(&loopContext);
			}
			runEglMainLoop(&loopContext);
		});
	}
};

// Asks for the quit at its first call, yet the tests expect two lines from it: the quit is acted
// on after the pass, and a pass draws twice.
void DrawAndQuit(LibContext *) {
	std::printf("draw\n");
	requestQuit();
}

void Draw(LibContext *) {
	std::printf("draw\n");
	// Only a limit for a loop that misses the close message. The test expects two draws, so the
	// fifth call is not reached when the close works.
	if (++calls == 5) {
		requestQuit();
	}
}

TEST_F(MainLoopTest, WithoutTimersAPassDrawsTwiceAndTheTeardownReleasesEverything) {
	const axPortExit result = Run([] { loopContext.draw = DrawAndQuit; });
	EXPECT_TRUE(result.exited);
	EXPECT_EQ(result.status, 0);
	// Two draws but one blit: the bitmap is copied once per pass. The zeros show that window,
	// context, bitmap, screen and library were closed before the exit handler printed.
	EXPECT_EQ(result.out, "draw\ndraw\nexit: replies 0 windows 0 contexts 0 bitmaps 0 screens 0 intuition 0 texts 0 "
						  "blits 1\n");
}

TEST_F(MainLoopTest, ACloseMessageEndsTheProgramAfterThePassWithZero) {
	const axPortExit result = Run([] {
		loopContext.draw = Draw;
		record::PostWindowMessage(windowEGL, aos::WINDOW_MSG_CLOSE, 0, 0, 0);
	});
	EXPECT_EQ(result.status, 0);
	EXPECT_EQ(result.out, "draw\ndraw\nexit: replies 1 windows 0 contexts 0 bitmaps 0 screens 0 intuition 0 texts 0 "
						  "blits 1\n");
}

void DestroyTheSurface(LibContext *) {
	std::printf("draw\n");
	// Called on both draws of the pass, so the second call meets a surface already destroyed. No
	// quit is requested here: the loop has to notice the loss by itself.
	eglDestroySurface(const_cast<char *>(eglDisplayHandle), const_cast<char *>(eglSurfaceHandle));
}

TEST_F(MainLoopTest, DestroyingTheSurfaceEndsTheLoopAfterItsPass) {
	const axPortExit result = Run([] { loopContext.draw = DestroyTheSurface; });
	EXPECT_EQ(result.status, 0);
	EXPECT_EQ(result.out.substr(0, 16), "draw\ndraw\nexit: ");
}

void SlowDraw(LibContext *) {
	// The recorded clock counts microseconds: 5000 shows up as 5.00 msec in the overlay. The
	// second call quits, which is the second draw of the first pass, so there is a single blit.
	record::AdvanceClock(5000);
	if (++calls == 2) {
		requestQuit();
	}
}

TEST_F(MainLoopTest, TheOverlayDrawsOnlyWhenShownButTheBitmapIsAlwaysCopied) {
	const axPortExit hidden = Run([] { loopContext.draw = SlowDraw; });
	EXPECT_NE(hidden.out.find("texts 0 blits 1\n"), std::string::npos);
	Settings("fps 1\n");
	const axPortExit shown = Run([] {
		loopContext.draw = SlowDraw;
		std::atexit([] {
			for (const std::string &text : record::DrawnTexts()) {
				std::printf("text: %s\n", text.c_str());
			}
		});
	});
	// One frame's time is measured, not the pass's two draws: 5000 microseconds are 5.00 msec, and
	// 1000 / 5.00 gives 200.00 frames a second.
	EXPECT_NE(shown.out.find("text: EGL Frame msec : 5.00\ntext: EGL FPS: 200.00\n"), std::string::npos);
	EXPECT_NE(shown.out.find("texts 2 blits 1\n"), std::string::npos);
}

TEST_F(MainLoopTest, AFrameOfNoTimeDrawsNoFrameRate) {
	Settings("fps 1\n");
	// DrawAndQuit does not advance the clock, so the frame took 0 and a rate would need a division
	// by it. Of the two overlay texts one remains.
	const axPortExit result = Run([] { loopContext.draw = DrawAndQuit; });
	EXPECT_NE(result.out.find("texts 1 blits 1\n"), std::string::npos);
}

void TenthOfASecond(LibContext *) {
	record::AdvanceClock(100000);
	if (++calls == 120) {
		requestQuit();
	}
}

TEST_F(MainLoopTest, TheBenchmarkReportComesFromTheSecondFormFramesOnly) {
	Settings("benchmark 1\n");
	const axPortExit result = Run([] { loopContext.draw = TenthOfASecond; });
	EXPECT_EQ(result.status, 0);
	int reports = 0;
	for (size_t at = result.out.find("EGL: "); at != std::string::npos; at = result.out.find("EGL: ", at + 1)) {
		reports++;
		const std::string line = result.out.substr(at, result.out.find('\n', at) - at);
		// "EGL: " takes five columns and the frame count four, so the fixed text starts at 9.
		// Matching "2.0" leaves the further decimals open.
		EXPECT_EQ(line.compare(9, 23, " frames rendered in 2.0"), 0) << line;
		EXPECT_NE(line.find(" seconds -> FPS="), std::string::npos) << line;
	}
	// 120 frames of about a tenth of a second: six reports, of which the
	// first form's crossings print none.
	EXPECT_GE(reports, 2);
	EXPECT_LE(reports, 5);
}

void TimedDraw(LibContext *) {
	std::printf("draw\n");
	if (++calls == 3) {
		requestQuit();
	}
}

TEST_F(MainLoopTest, WithARedrawTimerTheLoopAlternatesTimedDrawsAndFrames) {
	Settings("egldebug 0\n");
	const axPortExit result = Run([] {
		loopContext.draw = TimedDraw;
		setRedrawInterval(40);
		egldebug = 1;
	});
	EXPECT_EQ(result.status, 0);
	// A first-form frame, the sleep until the timer, then the timer's draw.
	EXPECT_NE(result.out.find("draw\n1/ _initEGLtimer is == 1  // ESanimate == 1 \ndraw\n"), std::string::npos);
	EXPECT_EQ(result.out.find("2/ _initEGLtimer"), std::string::npos);
	EXPECT_NE(result.out.find(" quitEgl=1\n"), std::string::npos);
}

TEST_F(MainLoopTest, WithoutTheDriverOrTheContextTheLoopEndsAtOnce) {
	const axPortExit noDriver = RunToExit([] {
		std::atexit(ReportAtExit);
		egldebug = 1;
		runEglMainLoop(&loopContext);
	});
	EXPECT_EQ(noDriver.status, 0);
	const axPortExit noContext = RunToExit([] {
		std::atexit(ReportAtExit);
		openSystemLibraries();
		gludebug = 1;
		runGluesMainLoop(&loopContext);
	});
	EXPECT_EQ(noContext.status, 0);
	EXPECT_NE(noContext.out.find("intuition 0 "), std::string::npos);
	// A loop that never ran has no quit to report.
	EXPECT_EQ(noDriver.out.find("quitEgl="), std::string::npos) << noDriver.out;
	EXPECT_EQ(noContext.out.find("quitGlues="), std::string::npos) << noContext.out;
}

// The callbacks collect their lines here instead of printing them, and the draw or idle callback
// prints and clears them. The output then shows which events came before which frame.
std::string events;

void Mouse(LibContext *, int x, int y) {
	events += "mouse " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

void Motion(LibContext *, int x, int y) {
	events += "motion " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

void Key(LibContext *, int character, int x, int y) {
	events += "key " + std::to_string(character) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

void Reshape(LibContext *, int width, int height) {
	events += "reshape " + std::to_string(width) + " " + std::to_string(height) + "\n";
}

void PrintEventsAndQuit(LibContext *) {
	// Events are printed before the quit is asked for, and clearing keeps them from being printed
	// again by the second draw. An event delivered after the second draw would not show.
	std::printf("%s", events.c_str());
	events.clear();
	if (++calls == 2) {
		requestQuit();
	}
}

TEST_F(MainLoopTest, WindowMessagesBecomeTheEglCallbacks) {
	const axPortExit result = Run([] {
		loopContext.draw = PrintEventsAndQuit;
		loopContext.mouse = Mouse;
		loopContext.motion = Motion;
		loopContext.key = Key;
		// A move is passed to both mouse and motion with the same position. The raw keys carry 1
		// 2, but the key callback is expected to get 0 0; 113 is the character q.
		record::PostWindowMessage(windowEGL, aos::WINDOW_MSG_MOUSE_MOVE, 0, 30, 40);
		record::PostWindowMessage(windowEGL, aos::WINDOW_MSG_RAW_KEY, aos::RAWKEY_Q, 1, 2);
		record::PostWindowMessage(windowEGL, aos::WINDOW_MSG_RAW_KEY, aos::RAWKEY_Q | aos::RAWKEY_RELEASE, 1, 2);
		record::PostWindowMessage(windowEGL, aos::WINDOW_MSG_RAW_KEY, aos::RAWKEY_LEFT_SHIFT, 1, 2);
		record::PostWindowMessage(windowEGL, aos::WINDOW_MSG_MOUSE_BUTTONS, aos::BUTTON_SELECT_DOWN, 31, 41);
		egldebug = 1;
	});
	EXPECT_EQ(result.status, 0);
	// A release and a key without a character keep the last character.
	EXPECT_NE(result.out.find("key 113 0 0\nkey 113 0 0\nkey 113 0 0\n"), std::string::npos);
	EXPECT_NE(result.out.find("left mouse button down\nMOUSE at 31 41\n"), std::string::npos);
	EXPECT_NE(result.out.find("mouse 30 40\nmotion 30 40\n"), std::string::npos);
	EXPECT_NE(result.out.find("replies 5 "), std::string::npos);
}

TEST_F(MainLoopTest, ANewSizeMakesTheBitmapAgainAndReshapes) {
	const axPortExit result = Run([] {
		loopContext.draw = PrintEventsAndQuit;
		loopContext.reshape = Reshape;
		// The message itself carries zeros: the loop takes the size from the window's fields. 320
		// passes as it is, 5000 is cut to 2048, and both the bitmap and the reshape callback get
		// the cut height.
		windowEGL->innerWidth = 320;
		windowEGL->innerHeight = 5000;
		record::PostWindowMessage(windowEGL, aos::WINDOW_MSG_NEW_SIZE, 0, 0, 0);
		std::atexit([] {
			for (const auto &args : ArgsOf("AllocBitMap")) {
				std::printf("bitmap %d %d\n", int(args[0]), int(args[1]));
			}
			std::printf("set bitmap %d\n", record::CountOf("SetBitmap"));
		});
	});
	EXPECT_NE(result.out.find("reshape 320 2048\n"), std::string::npos);
	EXPECT_NE(result.out.find("bitmap 200 100\nbitmap 320 2048\nset bitmap 1\n"), std::string::npos);
}

void Display(LibContext *) {
	events += "display\n";
}

void SecondDisplay(LibContext *) {
	events += "second\n";
}

void Idle(LibContext *, int value) {
	events += "idle " + std::to_string(value) + "\n";
	std::printf("%s", events.c_str());
	events.clear();
	if (++calls == 2) {
		requestQuit();
	}
}

void IdleFourTimes(LibContext *, int value) {
	events += "idle " + std::to_string(value) + "\n";
	std::printf("%s", events.c_str());
	events.clear();
	// Four idle calls are two passes, so an action that ends the loop after its first pass can be
	// told from one that lets it go on.
	if (++calls == 4) {
		requestQuit();
	}
}

void Keyboard(LibContext *, int character, int x, int y) {
	events += "keyboard " + std::to_string(character) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

void Key2(LibContext *, int character, int, int) {
	events += "key2 " + std::to_string(character) + "\n";
}

void GluMouse(LibContext *, int button, int state, int x, int y) {
	events += "button " + std::to_string(button) + " " + std::to_string(state) + " " + std::to_string(x) + " " +
		std::to_string(y) + "\n";
}

void Entry(LibContext *, int state) {
	events += "entry " + std::to_string(state) + "\n";
}

void Passive(LibContext *, int x, int y) {
	events += "passive " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

TEST_F(MainLoopTest, TheGlutLoopDrawsDisplayThenSecondThenReshapeThenIdle) {
	const axPortExit result = Run(
		[] {
			gluesDisplayFunc(&loopContext, Display);
			gluesSecondDisplayFunc(&loopContext, SecondDisplay);
			gluesReshapeFunc(&loopContext, Reshape);
			gluesIdleFunc(&loopContext, Idle);
		},
		true);
	EXPECT_EQ(result.status, 0);
	// One pass runs the whole round twice. Reshape is called in each round although no size
	// changed, with the 200 by 100 set in Run.
	EXPECT_PRED2(StartsWith, result.out, "display\nsecond\nreshape 200 100\nidle 1\ndisplay\nsecond\nreshape 200 100\nidle 1\n"
										"exit:");
}

TEST_F(MainLoopTest, InTheGlutLoopAKeyAndItsReleaseMakeOneKeyboardCall) {
	const axPortExit result = Run(
		[] {
			gluesKeyboardFunc(&loopContext, Keyboard);
			gluesIdleFunc(&loopContext, Idle);
			// The press at 14 24 gives nothing by itself; the release at 15 25 makes the call,
			// with character 119 for w and the release's position. E is pressed and not released,
			// so it makes no call.
			record::PostWindowMessage(windowEGL, aos::WINDOW_MSG_RAW_KEY, aos::RAWKEY_W, 14, 24);
			record::PostWindowMessage(windowEGL, aos::WINDOW_MSG_RAW_KEY, aos::RAWKEY_W | aos::RAWKEY_RELEASE, 15, 25);
			record::PostWindowMessage(windowEGL, aos::WINDOW_MSG_RAW_KEY, aos::RAWKEY_E, 16, 26);
		},
		true);
	EXPECT_PRED2(StartsWith, result.out, "keyboard 119 15 25\nidle 1\nidle 1\n");
}

TEST_F(MainLoopTest, WithoutAKeyboardCallbackTheKeyWaitsAndTheFurtherCallbacksSeeEveryKey) {
	const axPortExit result = Run(
		[] {
			gluesKeyFunc2(&loopContext, Key2);
			gluesIdleFunc(&loopContext, Idle);
			for (uint16_t code : {uint16_t(aos::RAWKEY_A), uint16_t(aos::RAWKEY_A | aos::RAWKEY_RELEASE)}) {
				record::PostWindowMessage(windowEGL, aos::WINDOW_MSG_RAW_KEY, code, 0, 0);
			}
		},
		true);
	EXPECT_PRED2(StartsWith, result.out, "key2 97\nkey2 97\nidle 1");
}

TEST_F(MainLoopTest, TheCloseActionsOfTheGlutLoop) {
	// Each pass idles twice; the idle callback quits at its fourth call.
	const struct {
		// Actions 0 and 1 end the loop after the pass, 2 keeps it running, and 7 turns the close
		// into an Escape key, 27, at the message's position and keeps it running too.
		int32_t action;
		const char *out;
	} cases[] = {
		{1, "idle 1\nidle 1\nexit:"},
		{0, "idle 1\nidle 1\nexit:"},
		{2, "idle 1\nidle 1\nidle 1\nidle 1\nexit:"},
		{7, "keyboard 27 50 60\nidle 1\nidle 1\nidle 1\nidle 1\nexit:"},
	};
	for (const auto &c : cases) {
		const int32_t action = c.action;
		const axPortExit result = Run(
			[action] {
				gluesKeyboardFunc(&loopContext, Keyboard);
				gluesIdleFunc(&loopContext, IdleFourTimes);
				gluCloseAction = action;
				record::PostWindowMessage(windowEGL, aos::WINDOW_MSG_CLOSE, 0, 50, 60);
			},
			true);
		EXPECT_EQ(result.status, 0) << c.action;
		EXPECT_PRED2(StartsWith, result.out, c.out) << c.action;
	}
	const axPortExit withoutCallback = Run(
		[] {
			gluCloseAction = 7;
			gluesIdleFunc(&loopContext, IdleFourTimes);
			record::PostWindowMessage(windowEGL, aos::WINDOW_MSG_CLOSE, 0, 50, 60);
		},
		true);
	EXPECT_EQ(withoutCallback.status, 0);
}

TEST_F(MainLoopTest, TheGlutLoopTellsEntryPassiveMotionAndButtonsInsideTheBorders) {
	const axPortExit result = Run(
		[] {
			gluesEntryFunc(&loopContext, Entry);
			gluesPassiveMotionFunc(&loopContext, Passive);
			gluesMotionFunc(&loopContext, Motion);
			gluesMouseFunc(&loopContext, GluMouse);
			gluesIdleFunc(&loopContext, Idle);
			aos::window_t *window = windowEGL;
			// Positions are told relative to the inner area: the borders are taken off, so left +
			// 10, top + 5 becomes 10 5. A position of 0 0 becomes -4 -20, which is outside and
			// gives entry 0.
			const int16_t left = window->borderLeft, top = window->borderTop;
			record::PostWindowMessage(window, aos::WINDOW_MSG_MOUSE_MOVE, 0, left + 10, top + 5);
			record::PostWindowMessage(window, aos::WINDOW_MSG_MOUSE_BUTTONS, aos::BUTTON_MENU_DOWN, left + 10, top + 5);
			record::PostWindowMessage(window, aos::WINDOW_MSG_MOUSE_MOVE, 0, left + 11, top + 6);
			record::PostWindowMessage(window, aos::WINDOW_MSG_MOUSE_BUTTONS, aos::BUTTON_MENU_UP, left + 11, top + 6);
			record::PostWindowMessage(window, aos::WINDOW_MSG_MOUSE_BUTTONS, aos::BUTTON_MIDDLE_DOWN, 0, 0);
			record::PostWindowMessage(window, aos::WINDOW_MSG_MOUSE_MOVE, 0, 0, 0);
		},
		true);
	EXPECT_PRED2(StartsWith, result.out, "entry 1\npassive 10 5\nbutton 2 0 10 5\nmotion 11 6\nbutton 2 1 11 6\n"
										 "button 1 0 -4 -20\nentry 0\nmotion -4 -20\npassive -4 -20\nidle 1\nidle 1\nexit:");
}

TEST_F(MainLoopTest, LeavingTheGlutLoopActiveEndsIt) {
	const axPortExit result = Run(
		[] {
			gluesIdleFunc(&loopContext, [](LibContext *, int) {
				std::printf("idle\n");
				// Clearing the flag stops the loop only between passes: the second idle call of
				// the pass still comes, so two lines are expected.
				gluesLoopActive = 0;
			});
		},
		true);
	EXPECT_EQ(result.status, 0);
	EXPECT_PRED2(StartsWith, result.out, "idle\nidle\nexit: ");
}

}
