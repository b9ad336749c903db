#include <gtest/gtest.h>

#include <GL/glx.h>
#include <SDL.h>

#include "framework/CVarSystem.h"
#include "platform/GLimp.h"
#include "platform/RenderThread.h"
#include "renderer/BackEnd.h"
#include "renderer/GLConfig.h"
#include "renderer/RenderSystem.h"
#include "tests/framework/EngineTest.h"
#include "tests/support/RecordingCommon.h"

namespace {

// The renderer started in a window of the virtual X server, with the
// render-thread switch read as start-up reads it.
class RenderThreadTest : public axEngineTest {
protected:
	void Start(bool multithread) {
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
		cvarSystem->SetCVarBool("r_multithread", multithread);
		cvarSystem->SetCVarInteger("r_multiSamples", 0);
		GLimp_InitMultithread();
		renderSystem->InitOpenGL();
		ASSERT_TRUE(renderSystem->IsOpenGLRunning());
		backEnd.frameCount = 0;
		recorded->Clear();
	}

	void SetUp() override {
		saved = common;
		common = &*recorded;
	}
	void TearDown() override {
		renderSystem->Shutdown();
		common = saved;
	}

	static void Frames(int count) {
		for (int i = 0; i < count; i++) {
			renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
			renderSystem->EndFrame(nullptr, nullptr);
		}
	}

	axCommonRecording recorded;
	axCommon *saved = nullptr;
};

TEST_F(RenderThreadTest, WindowOpensAtTheFirstFormat) {
	Start(false);
	EXPECT_EQ(glConfig.windowWidth, 640);
	EXPECT_EQ(glConfig.windowHeight, 480);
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
	EXPECT_EQ(backEnd.frameCount, 2);
	EXPECT_EQ(Sys_RenderThreadInfo()->threadHandle, nullptr);
	EXPECT_NE(glXGetCurrentContext(), nullptr);
	Sys_StartRenderThread();
	Sys_StopRenderThread();
	EXPECT_EQ(Sys_RenderThreadInfo()->threadHandle, nullptr);
	EXPECT_EQ(recorded->printed, "");
}

TEST_F(RenderThreadTest, ThreadRunsTheFramesWithTheContextAndGivesItBack) {
	Start(true);
	EXPECT_EQ(Sys_RenderThreadInfo()->threadHandle, nullptr);
	Sys_StopRenderThread();
	EXPECT_EQ(recorded->printed, "") << "a stop without a thread printed";

	Frames(1);
	const sysThreadInfo_t *info = Sys_RenderThreadInfo();
	ASSERT_NE(info->threadHandle, nullptr);
	EXPECT_STREQ(info->name, "render_thread");
	EXPECT_FALSE(Sys_IsRenderThread());
	// While the thread runs the main thread holds no context to call GL on.
	EXPECT_EQ(glXGetCurrentContext(), nullptr);

	// Further frames go to the same thread, and no second start is printed.
	SDL_Thread *const thread = info->threadHandle;
	const std::string afterStart = recorded->printed;
	Frames(3);
	EXPECT_EQ(info->threadHandle, thread);
	EXPECT_EQ(recorded->printed, afterStart);
	R_WaitRenderThreadDone();
	EXPECT_EQ(backEnd.frameCount, 4);

	Sys_StopRenderThread();
	EXPECT_EQ(info->threadHandle, nullptr);
	EXPECT_FALSE(Sys_IsRenderThread());
	EXPECT_NE(glXGetCurrentContext(), nullptr);
	EXPECT_EQ(backEnd.frameCount, 4) << "the stop ran a frame again";
	EXPECT_NE(recorded->printed.find("[Morrow]: Render thread start -> "), std::string::npos);
	EXPECT_NE(recorded->printed.find("(render_thread)\n[Morrow]: Render thread shutdown -> render_thread\n"),
		std::string::npos) << recorded->printed;

	// A stop followed by a frame starts a new thread.
	Frames(1);
	EXPECT_NE(info->threadHandle, nullptr);
	R_WaitRenderThreadDone();
	EXPECT_EQ(backEnd.frameCount, 5);
}

}
