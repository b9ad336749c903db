// The render thread: frames on either thread, the context, gamma ramps, mouse grabs and modes.
#include <gtest/gtest.h>

#include <GL/glx.h>
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "platform/GLimp.h"
#include "platform/Input.h"
#include "platform/RenderThread.h"
#include "renderer/GLConfig.h"
#include "framework/services/RenderSystem.h"
#include "renderer/RenderThread.h"
#include "renderer/backend/BackEnd.h"
#include "tests/framework/EngineTest.h"
#include "tests/renderer/RendererWindow.h"
#include "tests/support/RecordingCommon.h"

namespace {

// The renderer started in a window of the virtual X server, with the
// render-thread switch read as start-up reads it.
class RenderThreadTest : public axEngineTest {
protected:
	// An assertion in here ends only this function, not the test that called it. The frame count
	// and the recording are cleared after start-up, so tests count their own frames and see their
	// own prints.
	void Start(bool multithread) {
		ASSERT_NO_FATAL_FAILURE(StartRendererWindow(multithread));
		backEnd.frameCount = 0;
		recorded->Clear();
	}

	// No window is opened here: each test picks its thread, and some call GLimp before there is a
	// window.
	void SetUp() override {
		saved = common;
		common = &*recorded;
	}
	void TearDown() override {
		// Tests that check the shutdown have already done it and set the flag, so the renderer
		// isn't shut down twice.
		if (!shutDown) {
			renderSystem->Shutdown();
		}
		common = saved;
	}

	// Empty frames, each handed over by EndFrame. With the render thread the last one may still be
	// running on return, so callers wait for the thread before they read backEnd.frameCount.
	static void Frames(int count) {
		for (int i = 0; i < count; i++) {
			renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
			renderSystem->EndFrame(nullptr, nullptr);
		}
	}

	axCommonRecording recorded;
	axCommon *saved = nullptr;
	// Whether the test shut the renderer down itself.
	bool shutDown = false;
};

// Its first line says so, and prints stop redrawing the screen before the
// thread stops and once more after the thread's last line.
void ExpectShutdownLines(bool multithread, const axRecordingCommon &recorded) {
	// Position 0 demands that nothing was printed before this line, which is why callers clear the
	// recording just before the shutdown.
	EXPECT_EQ(0u, recorded.printed.find("axRenderSystem::Shutdown()\n")) << recorded.printed;
	// The comparison works both ways: without a thread the line must be absent, with one it must
	// be there.
	EXPECT_EQ(multithread, recorded.printed.find("[Morrow]: Render thread shutdown") != std::string::npos);
	EXPECT_EQ(std::vector<bool>(multithread ? 2 : 1, false), recorded.refreshOnPrint);
}

TEST_F(RenderThreadTest, TheShutdownSaysSoAndStopsTheRedrawOnPrint) {
	Start(false);
	Frames(1);
	// Cleared after the frame, so that only the shutdown's own lines are left to check.
	recorded->Clear();
	renderSystem->Shutdown();
	shutDown = true;
	ExpectShutdownLines(false, *recorded);
}

TEST_F(RenderThreadTest, TheShutdownStopsTheRedrawOnPrintAgainOnceTheThreadStopped) {
	Start(true);
	Frames(1);
	// The thread prints when it starts. Waiting for it first keeps such a line from landing in the
	// recording after it is cleared.
	R_WaitRenderThreadDone();
	recorded->Clear();
	renderSystem->Shutdown();
	shutDown = true;
	ExpectShutdownLines(true, *recorded);
}

TEST_F(RenderThreadTest, WindowOpensAtTheFirstFormat) {
	Start(false);
	EXPECT_EQ(glConfig.windowWidth, 640);
	EXPECT_EQ(glConfig.windowHeight, 480);
	// This counts the three colour channels together, 3 * 8 = 24, without alpha.
	EXPECT_EQ(glConfig.colorBits, 24);
	EXPECT_EQ(glConfig.depthBits, 24);
	EXPECT_EQ(glConfig.stencilBits, 8);
	EXPECT_EQ(glConfig.refreshRate, 0);
	EXPECT_FALSE(renderSystem->IsFullScreen());
	EXPECT_NE(glXGetCurrentContext(), nullptr);
}

TEST_F(RenderThreadTest, WithoutTheSwitchFramesRunOnTheMainThread) {
	Start(false);
	Frames(2);
	// On the main thread a frame is complete when EndFrame returns, so the count can be read
	// without waiting.
	EXPECT_EQ(backEnd.frameCount, 2);
	EXPECT_EQ(Sys_RenderThreadInfo()->threadHandle, nullptr);
	EXPECT_NE(glXGetCurrentContext(), nullptr);
	// With the switch off, starting and stopping do nothing: no handle appears and nothing is
	// printed.
	Sys_StartRenderThread();
	Sys_StopRenderThread();
	EXPECT_EQ(Sys_RenderThreadInfo()->threadHandle, nullptr);
	EXPECT_EQ(recorded->printed, "");
}

TEST_F(RenderThreadTest, ThreadRunsTheFramesWithTheContextAndGivesItBack) {
	Start(true);
	// Opening the window doesn't start the thread; the first frame does. A stop before that must
	// therefore cope with there being no thread.
	EXPECT_EQ(Sys_RenderThreadInfo()->threadHandle, nullptr);
	Sys_StopRenderThread();
	EXPECT_EQ(recorded->printed, "") << "a stop without a thread printed";

	Frames(1);
	const sysThreadInfo_t *info = Sys_RenderThreadInfo();
	ASSERT_NE(info->threadHandle, nullptr);
	EXPECT_STREQ(info->name, "render_thread");
	// The question is which thread is asking, not whether a render thread exists, so the main
	// thread gets false while the other one runs.
	EXPECT_FALSE(Sys_IsRenderThread());
	// While the thread runs the main thread holds no context to call GL on.
	EXPECT_EQ(glXGetCurrentContext(), nullptr);

	// Further frames go to the same thread, and no second start is printed.
	SDL_Thread *const thread = info->threadHandle;
	const std::string afterStart = recorded->printed;
	Frames(3);
	EXPECT_EQ(info->threadHandle, thread);
	EXPECT_EQ(recorded->printed, afterStart);
	// The last of the 1 + 3 = 4 frames may still be in work, and reading the count before it is
	// done would race with the thread.
	R_WaitRenderThreadDone();
	EXPECT_EQ(backEnd.frameCount, 4);

	// A GLX context is current in one thread at a time. The stop makes the render thread release
	// it and the main thread take it back, so GL can be called here again.
	Sys_StopRenderThread();
	EXPECT_EQ(info->threadHandle, nullptr);
	EXPECT_FALSE(Sys_IsRenderThread());
	EXPECT_NE(glXGetCurrentContext(), nullptr);
	EXPECT_EQ(backEnd.frameCount, 4) << "the stop ran a frame again";
	EXPECT_NE(recorded->printed.find("[Morrow]: Render thread start -> "), std::string::npos);
	// Both lines are searched as one string, so the end of the start line must be followed
	// directly by the shutdown line, with nothing printed between them.
	EXPECT_NE(recorded->printed.find("(render_thread)\n[Morrow]: Render thread shutdown -> render_thread\n"),
		std::string::npos) << recorded->printed;

	// A stop followed by a frame starts a new thread.
	Frames(1);
	EXPECT_NE(info->threadHandle, nullptr);
	R_WaitRenderThreadDone();
	// The count carries on over the stop: four frames before it and one on the new thread.
	EXPECT_EQ(backEnd.frameCount, 5);
}

}

TEST_F(RenderThreadTest, GammaRampsAreSavedAtTheFirstChangeOnly) {
	// Normally StartRendererWindow makes these two calls, but this test uses GLimp before it.
	// XInitThreads has to come before any other Xlib call.
	XInitThreads();
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
	uint16_t half[256], quarter[256];
	for (int i = 0; i < 256; i++) {
		// Two ramps that can be told apart: the last entry is 255 * 128 = 32640 in one and 255 *
		// 64 = 16320 in the other.
		half[i] = static_cast<uint16_t>(i * 128);
		quarter[i] = static_cast<uint16_t>(i * 64);
	}
	// Without a window both calls only warn and change nothing. Start clears the recording
	// afterwards, so the empty warnings at the end speak for the calls made with a window.
	GLimp_SetGamma(half, half, half);
	GLimp_GrabInput(GRAB_ENABLE);
	EXPECT_EQ(recorded->warnings,
		(std::vector<std::string>{"GLimp_SetGamma called without window", "GLimp_GrabInput called without window"}));

	Start(false);
	EXPECT_NE(GLimp_ExtensionPointer("glClear"), nullptr);
	uint16_t original[3][256];
	// Read before the first change, as this is what GLimp_ResetGamma has to bring back.
	ASSERT_EQ(SDL_GetGammaRamp(original[0], original[1], original[2]), 0) << SDL_GetError();
	GLimp_SetGamma(half, half, half);
	// If this second change saved the ramps in force, it would save the half ramp and the reset
	// would restore that instead of the original.
	GLimp_SetGamma(quarter, quarter, quarter);
	uint16_t now[3][256];
	ASSERT_EQ(SDL_GetGammaRamp(now[0], now[1], now[2]), 0);
	EXPECT_EQ(std::memcmp(now[0], quarter, sizeof(quarter)), 0);
	GLimp_ResetGamma();
	ASSERT_EQ(SDL_GetGammaRamp(now[0], now[1], now[2]), 0);
	EXPECT_EQ(std::memcmp(now, original, sizeof(now)), 0) << "the second change saved its ramps again";
	EXPECT_TRUE(recorded->warnings.empty());
}

TEST_F(RenderThreadTest, GrabFollowsItsFlagsAndInNoGrab) {
	Start(false);
	// GRAB_REENABLE cancels the grab that GRAB_ENABLE asks for. In the fourth case in_nograb
	// prevents the grab, yet the cursor is still hidden because its own flag decides that.
	const struct {
		int flags;
		bool noGrab;
		bool grabbed;
		bool cursorShown;
	} cases[] = {
		{GRAB_ENABLE, false, true, true},
		{GRAB_ENABLE | GRAB_HIDECURSOR, false, true, false},
		{GRAB_ENABLE | GRAB_REENABLE, false, false, true},
		{GRAB_ENABLE | GRAB_HIDECURSOR | GRAB_SETSTATE, true, false, false},
		{0, false, false, true},
	};
	// Each case starts from what the last one left, so the flags must set both states in full: the
	// third has to show the cursor the second hid.
	for (const auto &c : cases) {
		SCOPED_TRACE(c.flags);
		cvarSystem->SetCVarBool("in_nograb", c.noGrab);
		GLimp_GrabInput(c.flags);
		EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON, c.grabbed);
		EXPECT_EQ(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE, c.cursorShown);
	}
	cvarSystem->SetCVarBool("in_nograb", false);
}

TEST_F(RenderThreadTest, HoldingTheMouseGrabsItOnceAndAgainAfterARelease) {
	Start(false);
	Sys_HoldMouseCursor();
	EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), SDL_GRAB_ON);
	EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
	// A map load and a restart of the video release it; the next hold grabs.
	Sys_GrabMouseCursor(false);
	EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), SDL_GRAB_OFF);
	Sys_HoldMouseCursor();
	EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), SDL_GRAB_ON);
	// Held, it asks the window nothing more each frame: a release behind its
	// back stays.
	GLimp_GrabInput(0);
	Sys_HoldMouseCursor();
	EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), SDL_GRAB_OFF);
	// The mouse still counts as held although the window let go of it, so the hold is ended here
	// too.
	Sys_GrabMouseCursor(false);
}

TEST_F(RenderThreadTest, AWindowRefusedEverywhereIsOpenedOnceMoreInThePlainestMode) {
	// The steps of StartRendererWindow are repeated by hand because that helper sets
	// r_multiSamples to 0, and this test needs a value that no format can meet.
	XInitThreads();
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	cvarSystem->SetCVarBool("r_multithread", false);
	GLimp_InitMultithread();
	// No pixel format of the virtual X server offers 32 samples.
	cvarSystem->SetCVarInteger("r_multiSamples", 32);
	// Any mode other than 3 would do: the fallback has to write 3 back for the check below to
	// pass.
	cvarSystem->SetCVarInteger("r_mode", 7);
	// Each format is refused because of the samples. A last attempt then uses mode 3, windowed and
	// without multisampling, and stores these settings in the cvars, so they match the window that
	// opened.
	renderSystem->InitOpenGL();
	ASSERT_TRUE(renderSystem->IsOpenGLRunning());
	EXPECT_EQ(glConfig.windowWidth, 640);
	EXPECT_EQ(glConfig.windowHeight, 480);
	EXPECT_EQ(cvarSystem->GetCVarInteger("r_mode"), 3);
	EXPECT_EQ(cvarSystem->GetCVarInteger("r_multiSamples"), 0);
	EXPECT_FALSE(cvarSystem->GetCVarBool("r_fullscreen"));
	const std::string &printed = recorded->devPrinted;
	// The numbers are colour bits per channel, depth and stencil. Finding both the 8/24/8 and the
	// 4/16/8 line shows that poorer formats were tried before giving up.
	EXPECT_NE(printed.find("Couldn't set GL mode 8/24/8: "), std::string::npos) << printed;
	EXPECT_NE(printed.find("Couldn't set GL mode 4/16/8: "), std::string::npos);
	EXPECT_NE(recorded->printed.find("Using 8 color bits, 24 depth, 8 stencil display\n"), std::string::npos);
	// The refusals of single formats go to the developer print, so a player sees one warning for
	// the whole fallback.
	EXPECT_EQ(recorded->warnings.size(), 1u);
}
