// The "benchmark" command: frames per second at shrinking screen sizes.
#include "renderer/backend/debug/Benchmark.h"

#include <GL/gl.h>

#include "framework/Common.h"
#include "platform/GLimp.h"
#include "platform/Threads.h"
#include "renderer/GLConfig.h"
#include "renderer/RenderThread.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// Every frame so far drawn to the end, on whichever thread holds the context.
void FinishFrames() {
	// glFinish only reaches the context current on the calling thread, so with a render thread the
	// wait is for that thread.
	if (glimpRenderThreadEnabled) {
		R_WaitRenderThreadDone();
	} else {
		glFinish();
	}
}

// Frames per second of the primary view over just more than a second.
float MeasureFramesPerSecond() {
	const renderView_t view = renderSystemLocal.primaryViewParameters;
	// Work left from earlier frames must not count toward the measured time.
	FinishFrames();
	const uint32_t start = Sys_Milliseconds();
	int frames = 0;
	uint32_t elapsed = 0;
	// At least one frame is drawn and more than 1000 ms pass, so neither the rate nor the caller's
	// 1000 / fps divides by zero.
	do {
		renderSystemLocal.BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		if (renderSystemLocal.mainWorld) {
			renderSystemLocal.mainWorld->RenderScene(&view);
		}
		renderSystemLocal.EndFrame(nullptr, nullptr);
		FinishFrames();
		frames++;
		// Unsigned subtraction stays right even if the clock wraps.
		elapsed = Sys_Milliseconds() - start;
	} while (elapsed <= 1000);
	return frames * 1000.0f / elapsed;
}

}

void R_Benchmark_f(const axCmdArgs &) {
	if (!renderSystemLocal.primaryView) {
		common->Printf("No primaryView for benchmarking\n");
		return;
	}
	for (int fraction = 100; fraction >= 10; fraction -= 10) {
		cvarSystem->SetCVarInteger("r_screenFraction", fraction);
		const float fps = MeasureFramesPerSecond();
		// The percentage applies to both sides: 1280 x 720 at 50 gives 230 thousand pixels. In
		// integers the product would overflow.
		const int kpix = static_cast<int>(static_cast<double>(glConfig.windowWidth) * glConfig.windowHeight * fraction * fraction * 0.0000001);
		common->Printf("kpix: %4i  msec:%5.1f fps:%5.1f\n", kpix, 1000.0f / fps, fps);
	}
	// This measurement still runs at the loop's last screen fraction, 10.
	r_singleTriangle.SetBool(true);
	float fps = MeasureFramesPerSecond();
	common->Printf("single tri  msec:%5.1f fps:%5.1f\n", 1000.0f / fps, fps);
	r_singleTriangle.SetBool(false);
	cvarSystem->SetCVarInteger("r_screenFraction", 100);
	r_skipRenderContext.SetBool(true);
	fps = MeasureFramesPerSecond();
	common->Printf("no context  msec:%5.1f fps:%5.1f\n", 1000.0f / fps, fps);
	r_skipRenderContext.SetBool(false);
}
