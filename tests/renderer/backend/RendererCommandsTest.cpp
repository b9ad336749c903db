// The renderer's commands: view size steps, the model converters, and refusals without a view.
#include <gtest/gtest.h>

#include <string>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/text/CmdArgs.h"
#include "framework/services/RenderSystem.h"
#include "renderer/backend/RendererCommands.h"
#include "tests/support/DeclaredVariables.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Runs the renderer's console commands with no window open and checks the variable they change or
// the text they print. The tests call R_InitCommands, send command lines through cmdSystem for
// immediate execution, and end with R_ShutdownCommands, after which the same names must do
// nothing. Output is caught by pointing the global common at a recorder for the length of a test.
// The environment is registered during static initialisation, before the tests run, and googletest
// owns and deletes it.
testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axDeclaredVariablesEnvironment);

// Links the whole renderer in, with r_screenFraction.
axRenderSystem *const *const renderer = &renderSystem;

TEST(RendererCommandsTest, ViewSizeStepsByTenBetweenTenAndAHundred) {
	ASSERT_NE(nullptr, *renderer);
	struct step_t {
		int from;
		bool up;
		int to;
	};
	// Steps are clamped, not rounded: 95 up would be 105 and stops at 100, 15 down would be 5 and
	// stops at 10, while 55 down gives 45.
	const step_t steps[] = {{95, true, 100}, {100, true, 100}, {90, true, 100}, {40, true, 50}, {15, false, 10},
		{20, false, 10}, {10, false, 10}, {55, false, 45}};
	const axCmdArgs args;
	for (const step_t &s : steps) {
		cvarSystem->SetCVarInteger("r_screenFraction", s.from);
		s.up ? R_SizeUp_f(args) : R_SizeDown_f(args);
		EXPECT_EQ(s.to, cvarSystem->GetCVarInteger("r_screenFraction")) << s.from << (s.up ? " up" : " down");
	}
	// The sizeDown test further on expects 90 after one step, so it needs to start from 100.
	cvarSystem->SetCVarInteger("r_screenFraction", 100);
}

TEST(RendererCommandsTest, TheModelConvertersComeAndGoWithTheRenderersCommands) {
	axCommonRecording recording;
	axCommon *saved = common;
	common = &*recording;
	R_InitCommands();
	for (const char *name : {"md5V6ToV10", "convertMd5Def", "pskToMd5mesh", "iqmToMd5", "smdToMd5anim", "gltfToMd5"}) {
		recording->Clear();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, name);
		// Position 0 means the usage line must be the first thing printed, with nothing before it.
		EXPECT_EQ(recording->printed.find(std::string("Usage: ") + name + " <"), 0u) << recording->printed;
	}
	R_ShutdownCommands();
	recording->Clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "pskToMd5mesh");
	EXPECT_EQ(recording->printed.find("Usage"), std::string::npos);
	// The recorder is local to the test, so common must stop pointing at it before it is
	// destroyed.
	common = saved;
}

TEST(RendererCommandsTest, TheCommandsComeAndGoTogether) {
	R_InitCommands();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "sizeDown");
	EXPECT_EQ(90, cvarSystem->GetCVarInteger("r_screenFraction"));
	R_ShutdownCommands();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "sizeDown");
	// Still 90: a sizeDown that was still registered would have made it 80.
	EXPECT_EQ(90, cvarSystem->GetCVarInteger("r_screenFraction"));
	cvarSystem->SetCVarInteger("r_screenFraction", 100);
}

TEST(RendererCommandsTest, CommandsWithoutAViewOrFramebuffersSaySo) {
	axCommonRecording recording;
	axCommon *saved = common;
	common = &*recording;
	R_InitCommands();
	const struct {
		const char *line;
		const char *printed;
	} cases[] = {
		{"benchmark", "No primaryView for benchmarking\n"},
		{"envshot base", "No primary view.\n"},
		{"envshot", "USAGE: envshot <basename> [size] [blends]\n"},
		{"makeAmbientMap", "USAGE: ambientshot <basename> [size]\n"},
		{"reportImageDuplication", "Images with duplicated contents:\n0 / 0 collisions\n"},
		{"testImage", ""},
		{"screenshot", "screenshot: no window to capture\n"},
		{"screenshot shot.tga", "screenshot: no window to capture\n"},
		{"screenshot 64 64", "screenshot: no window to capture\n"},
		{"screenshot 64 64 2", "screenshot: no window to capture\n"},
	};
	for (const auto &c : cases) {
		recording->printed.clear();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, c.line);
		EXPECT_EQ(c.printed, recording->printed) << c.line;
	}
	recording->printed.clear();
	// Called directly rather than by its command name.
	R_ListFramebuffers_f(axCmdArgs());
	EXPECT_EQ("GL_EXT_framebuffer_object is not available.\n", recording->printed);
	R_ShutdownCommands();
	common = saved;
}

} // namespace
