// The shipped ARB programs loaded by Mesa at GL start-up and on a reload, gamma in shader or not.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <map>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "renderer/ARBPrograms.h"
#include "renderer/backend/arb/ARBProgramDriverGL.h"
#include "renderer/GLConfig.h"
#include "framework/services/RenderSystem.h"
#include "tests/framework/EngineTest.h"
#include "tests/renderer/RendererWindow.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// The shipped programs loaded by Mesa, as GL start-up and a change of
// r_gammaInShader load them.
class ARBProgramLoadTest : public axEngineTest, public testing::WithParamInterface<bool> {
protected:
	void SetUp() override {
		saved = common;
		common = &*recorded;
		AddShippedPrograms(files);
		cvarSystem->SetCVarBool("r_gammaInShader", GetParam());
		ASSERT_NO_FATAL_FAILURE(StartRendererWindow(false));
	}
	void TearDown() override {
		renderSystem->Shutdown();
		cvarSystem->SetCVarBool("r_gammaInShader", true);
		common = saved;
	}
	static int Count(const std::string &printed, const std::string &text) {
		int found = 0;
		for (size_t at = printed.find(text); at != std::string::npos; at = printed.find(text, at + 1)) {
			found++;
		}
		return found;
	}
	axMemoryFileSystem files;
	axCommonRecording recorded;
	axCommon *saved = nullptr;
};

TEST_P(ARBProgramLoadTest, EveryProgramOfTheTableShipsAndLoadsAtStartAndOnReload) {
	EXPECT_TRUE(glConfig.allowArb2Path);
	EXPECT_NE(recorded->printed.find("---------- R_ARB2 renderer Init ----------\nAvailable.\n"), std::string::npos);
	std::vector<const arbProgram_t *> rows;
	std::map<std::string, int> rowsOfName;
	for (const arbProgram_t *row = R_ARBProgramRow(0); row && row->name[0]; row = R_ARBProgramRow(int(rows.size()))) {
		rows.push_back(row);
		rowsOfName[row->name]++;
	}
	EXPECT_EQ(rows.size(), 13u);
	for (int round = 0; round < 2; round++) {
		const std::string &printed = recorded->printed;
		// Refusals follow the program's own line; the GLSL rows' look-ups for
		// their external files print theirs on the file's name.
		for (const char *refusal : {"\n: File not found\n", ": !!ARB not found\n", ": END not found\n"}) {
			EXPECT_EQ(printed.find(refusal), std::string::npos) << refusal << printed;
		}
		EXPECT_EQ(printed.find("GL_PROGRAM_ERROR"), std::string::npos) << printed;
		// Each row's name once, followed by the empty line of a load that
		// succeeded.
		for (const auto &[name, count] : rowsOfName) {
			EXPECT_EQ(Count(printed, "Loading external shader ARB2 == glprogs/" + name + "\n\n"), count) << name;
		}
		for (const arbProgram_t *row : rows) {
			glBindProgramARB(GL_ProgramTarget(row->target), row->ident);
			GLint length = 0;
			glGetProgramivARB(GL_ProgramTarget(row->target), GL_PROGRAM_LENGTH_ARB, &length);
			EXPECT_GT(length, 0) << row->name;
			GLint native = 0;
			glGetProgramivARB(GL_ProgramTarget(row->target), GL_PROGRAM_UNDER_NATIVE_LIMITS_ARB, &native);
			EXPECT_EQ(native, 1) << row->name;
		}
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
		recorded->Clear();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reloadARBprograms");
	}
}

INSTANTIATE_TEST_SUITE_P(GammaInShader, ARBProgramLoadTest, testing::Values(true, false),
	[](const testing::TestParamInfo<bool> &info) { return info.param ? "On" : "Off"; });

} // namespace
