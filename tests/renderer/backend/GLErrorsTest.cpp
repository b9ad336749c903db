// The GL error poll over a GL whose error queue the test fills: names, numbers, the cap and the quiet default.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <deque>
#include <string>

#include "framework/CVarSystem.h"
#include "renderer/backend/BackEnd.h"
#include "tests/support/DeclaredVariables.h"
#include "tests/support/RecordingCommon.h"

namespace {

testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axDeclaredVariablesEnvironment);

// The errors the GL holds, oldest first, and how often it was asked.
std::deque<GLenum> queued;
int reads = 0;

}

// In place of the GL's: this program opens no context, and a real GL keeps
// at most one error of each kind.
extern "C" GLenum glGetError() {
	reads++;
	if (queued.empty()) {
		return GL_NO_ERROR;
	}
	const GLenum error = queued.front();
	queued.pop_front();
	return error;
}

namespace {

class GLErrorsTest : public testing::Test {
protected:
	void SetUp() override {
		queued.clear();
		reads = 0;
	}
	void TearDown() override { cvarSystem->SetCVarString("r_ignoreGLErrors", "1"); }
	axCommonRecording common;
};

TEST_F(GLErrorsTest, EachErrorIsNamedOrNumberedWhenErrorsAreNotIgnored) {
	cvarSystem->SetCVarBool("r_ignoreGLErrors", false);
	queued = { 0x500, 0x501, 0x502, 0x503, 0x504, 0x505, 0x506, 0x8031 };
	GL_CheckErrors();
	EXPECT_EQ("GL_CheckErrors: GL_INVALID_ENUM\n"
			  "GL_CheckErrors: GL_INVALID_VALUE\n"
			  "GL_CheckErrors: GL_INVALID_OPERATION\n"
			  "GL_CheckErrors: GL_STACK_OVERFLOW\n"
			  "GL_CheckErrors: GL_STACK_UNDERFLOW\n"
			  "GL_CheckErrors: GL_OUT_OF_MEMORY\n"
			  "GL_CheckErrors: 1286\n"
			  "GL_CheckErrors: 32817\n",
		common->printed);
	EXPECT_EQ(9, reads) << "the poll stops at the first read without an error";
}

TEST_F(GLErrorsTest, ByDefaultTheErrorsAreDrainedSilently) {
	ASSERT_TRUE(cvarSystem->GetCVarBool("r_ignoreGLErrors"));
	queued = { 0x500, 0x502, 0x505 };
	GL_CheckErrors();
	EXPECT_EQ("", common->printed);
	EXPECT_TRUE(queued.empty());
}

TEST_F(GLErrorsTest, OneCallReadsAtMostTenErrors) {
	const struct {
		bool ignored;
		int count;
		int readsLeft;
	} cases[] = { { true, 12, 2 }, { false, 12, 2 }, { false, 10, 0 } };
	for (const auto &c : cases) {
		cvarSystem->SetCVarBool("r_ignoreGLErrors", c.ignored);
		common->Clear();
		queued.assign(static_cast<size_t>(c.count), GL_INVALID_VALUE);
		reads = 0;
		GL_CheckErrors();
		EXPECT_EQ(10, reads) << c.ignored << " " << c.count;
		EXPECT_EQ(static_cast<size_t>(c.readsLeft), queued.size()) << c.ignored << " " << c.count;
		const std::string line = "GL_CheckErrors: GL_INVALID_VALUE\n";
		std::string expected;
		for (int i = 0; !c.ignored && i < 10; i++) {
			expected += line;
		}
		EXPECT_EQ(expected, common->printed) << c.ignored << " " << c.count;
	}
}

}
