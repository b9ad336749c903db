// The ARB2 path's start-up, which needs both vertex and fragment programs.
#include <gtest/gtest.h>

#include "framework/Common.h"
#include "renderer/GLConfig.h"
#include "renderer/frontend/BackEndSelect.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Runs R_ARB2_Init over combinations of the program flags in glConfig and checks both the
// allowArb2Path it leaves behind and the text it prints, which a recording common put in place of
// the global one catches.
TEST(ARB2InitTest, TheARB2PathNeedsBothProgramKinds) {
	axCommonRecording common;
	const struct {
		bool vertex;
		bool fragment;
		const char *printed;
	} cases[] = {
		{true, true, "---------- R_ARB2 renderer Init ----------\nAvailable.\n---------------------------------\n"},
		{true, false, "---------- R_ARB2 renderer Init ----------\nNot available.\n"},
		{false, true, "---------- R_ARB2 renderer Init ----------\nNot available.\n"},
	};
	axCommon *const saved = ::common;
	::common = &*common;
	for (const auto &c : cases) {
		common->Clear();
		// Starts at the opposite of the expected answer, so an init that leaves the flag alone
		// fails in each row.
		glConfig.allowArb2Path = !(c.vertex && c.fragment);
		glConfig.hasVertexProgram = c.vertex;
		glConfig.hasFragmentProgram = c.fragment;
		R_ARB2_Init();
		EXPECT_EQ(glConfig.allowArb2Path, c.vertex && c.fragment);
		EXPECT_EQ(common->printed, c.printed);
	}
	::common = saved;
	glConfig = axGLConfig();
}

} // namespace
