#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "renderer/ARBPrograms.h"
#include "renderer/GLConfig.h"
#include "renderer/RenderSystem.h"
#include "tests/framework/EngineTest.h"
#include "tests/renderer/RendererWindow.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

std::string ShippedProgram(const char *name) {
	std::ifstream in(std::string(VORN3_GLPROGS_DIR) + "/" + name, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// The shipped programs loaded by Mesa, as GL start-up and a change of
// r_gammaInShader load them.
class ARBProgramLoadTest : public axEngineTest, public testing::WithParamInterface<bool> {
protected:
	void SetUp() override {
		saved = common;
		common = &*recorded;
		for (const char *name : {"interaction.vfp", "shadow.vp"}) {
			const std::string text = ShippedProgram(name);
			ASSERT_FALSE(text.empty()) << name;
			files.AddFile(std::string("glprogs/") + name, text);
		}
		cvarSystem->SetCVarBool("r_gammaInShader", GetParam());
		ASSERT_NO_FATAL_FAILURE(StartRendererWindow(false));
	}
	void TearDown() override {
		renderSystem->Shutdown();
		cvarSystem->SetCVarBool("r_gammaInShader", true);
		common = saved;
	}
	static void ExpectLoaded(const std::string &printed, const char *name, int count) {
		const std::string loaded = std::string("Loading external shader ARB2 == glprogs/") + name + "\n\n";
		int found = 0;
		for (size_t at = printed.find(loaded); at != std::string::npos; at = printed.find(loaded, at + 1)) {
			found++;
		}
		EXPECT_EQ(found, count) << name << "\n" << printed;
	}
	axMemoryFileSystem files;
	axCommonRecording recorded;
	axCommon *saved = nullptr;
};

TEST_P(ARBProgramLoadTest, TheShippedProgramsLoadAtStartAndOnReload) {
	EXPECT_TRUE(glConfig.allowArb2Path);
	EXPECT_NE(recorded->printed.find("---------- R_ARB2 renderer Init ----------\nAvailable.\n"), std::string::npos);
	for (int round = 0; round < 2; round++) {
		const std::string &printed = recorded->printed;
		EXPECT_EQ(printed.find("GL_PROGRAM_ERROR"), std::string::npos) << printed;
		ExpectLoaded(printed, "interaction.vfp", 2);
		ExpectLoaded(printed, "shadow.vp", 1);
		for (int ident : {VPROG_INTERACTION, FPROG_INTERACTION, VPROG_STENCIL_SHADOW}) {
			EXPECT_TRUE(glIsProgramARB(ident)) << ident;
		}
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
		// The other table rows name programs this game does not ship.
		EXPECT_NE(printed.find("glprogs/environment.vfp\n: File not found\n"), std::string::npos);
		recorded->Clear();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reloadARBprograms");
	}
}

INSTANTIATE_TEST_SUITE_P(GammaInShader, ARBProgramLoadTest, testing::Values(true, false),
	[](const testing::TestParamInfo<bool> &info) { return info.param ? "On" : "Off"; });

} // namespace
