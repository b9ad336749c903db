// The GLSL programs and the shadow-map framebuffers in Mesa's GL context.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "framework/CmdSystem.h"
#include "renderer/Framebuffer.h"
#include "renderer/GLConfig.h"
#include "renderer/backend/glsl/GLSLPrograms.h"
#include "tests/renderer/RendererWindow.h"

namespace {

// The GLSL programs and the shadow-map framebuffers of Mesa's GL context.
using GLSLProgramsWindowTest = axBlueWindowTest;

// Searching resumes one character past each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". The text searched for must not be empty, since an empty string matches at every
// position.
int Count(const std::string &text, const std::string &what) {
	int count = 0;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
		count++;
	}
	return count;
}

TEST_P(GLSLProgramsWindowTest, EveryRowBuildsFromItsBuiltInSourcesOnEachReload) {
	ASSERT_TRUE(glConfig.hasGLSL);
	for (int reload = 0; reload < 2; reload++) {
		// Emptied on each pass, so the counts below cover one reload, not the sum of both.
		recorded->printed.clear();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reloadGLSLprograms");
		EXPECT_EQ(Count(recorded->printed, "Load GLSL shader program: "), GLSL_NUM_PROGRAMS);
		// No "glslprogs/" files: every row goes straight to its own sources.
		EXPECT_EQ(Count(recorded->printed, "2. Load internal shader source"), GLSL_NUM_PROGRAMS);
		EXPECT_EQ(Count(recorded->printed, "GLSL shaders failed to init."), 0);
		for (const glslProgramDef_t &def : glslProgramTable) {
			// The newline ends the match at the end of the name, so a longer name that starts with
			// this one cannot stand in for it.
			EXPECT_NE(recorded->printed.find(std::string("Load GLSL shader program: ") + def.name + "\n"),
				std::string::npos)
				<< def.name;
			EXPECT_NE(def.program->program, 0) << def.name;
		}
		EXPECT_TRUE(glConfig.allowGlslPath);
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	}
}

TEST_P(GLSLProgramsWindowTest, FiveFramebuffersStayAfterRestartsAndTheirListPrintsNothing) {
	GLint attachments = 0;
	// Asked of the driver directly, to have a value independent of the one glConfig holds.
	glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS_EXT, &attachments);
	EXPECT_TRUE(glConfig.hasFramebufferObject);
	EXPECT_EQ(glConfig.maxColorAttachments, attachments);
	EXPECT_GE(attachments, 1);
	EXPECT_EQ(framebuffers.Num(), 5);
	for (int restart = 0; restart < 2; restart++) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "vid_restart");
		EXPECT_EQ(framebuffers.Num(), 5) << "after restart " << restart + 1;
	}
	// Drops what the restarts printed, so the comparison sees only the list command's output.
	recorded->printed.clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "listFramebuffers");
	EXPECT_EQ(recorded->printed, "");
}

// Only false, the case where the main thread holds the context: the test bodies call GL
// themselves.
INSTANTIATE_TEST_SUITE_P(Threads, GLSLProgramsWindowTest, testing::Values(false));

}  // namespace
