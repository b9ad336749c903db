// The choice of the back end path: the one asked for when allowed, else the best allowed.
#include <gtest/gtest.h>

#include <string>

#include "framework/Common.h"
#include "renderer/BackEndChoice.h"
#include "renderer/GLConfig.h"
#include "renderer/frontend/BackEndSelect.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Feeds SetbackEndRenderer a table of asked names and allowed paths, then checks the choice, the
// message and the globals that follow from it. With "arb2" asked but disallowed and GLSL allowed
// the pick is BE_GLSL; with neither allowed it falls to BE_ARB.
TEST(BackEndSelectTest, TheAskedPathWhenAllowedElseTheBestAllowed) {
	const struct {
		const char *asked;
		bool arb2;
		bool glsl;
		int chosen;
		const char *message;
	} cases[] = {
		{"arb", true, true, BE_ARB, "using ARB AmigaOS4 renderSystem\n"},
		{"ARB2", true, false, BE_ARB2, "using ARB2 AmigaOS4 renderSystem\n"},
		{"glsl", true, false, BE_ARB2, "using ARB2 AmigaOS4 renderSystem\n"},
		{"glsl", false, false, BE_ARB, "using ARB AmigaOS4 renderSystem\n"},
		{"best", true, true, BE_GLSL, "using GLSL AmigaOS4 renderSystem\n"},
		{"arb2", false, true, BE_GLSL, "using GLSL AmigaOS4 renderSystem\n"},
	};
	axCommonRecording recorded;
	axCommon *const saved = common;
	common = &*recorded;
	for (const auto &c : cases) {
		recorded->Clear();
		glConfig.allowArb2Path = c.arb2;
		glConfig.allowGlslPath = c.glsl;
		r_renderer.SetString(c.asked);
		// Two rows running ask for "glsl", and setting an equal string need not mark the cvar as
		// modified. Without the mark SetbackEndRenderer would leave the previous row's choice
		// standing.
		r_renderer.SetModified();
		SetbackEndRenderer();
		EXPECT_EQ(backEndChoice, c.chosen) << c.asked;
		EXPECT_EQ(recorded->printed, c.message) << c.asked;
		EXPECT_TRUE(backEndSelected);
		EXPECT_EQ(backEndIsARB, c.chosen == BE_ARB);
		EXPECT_EQ(backEndUsesPrograms, c.chosen != BE_ARB);
		EXPECT_EQ(backEndLightLimit, c.chosen == BE_ARB ? 1.0f : 999.0f);
		EXPECT_FALSE(r_renderer.IsModified());
		recorded->Clear();
		// The first call cleared the modified mark, so this one must print nothing.
		SetbackEndRenderer();
		EXPECT_EQ(recorded->printed, "") << "an unmodified choice ran again";
	}
	glConfig = axGLConfig();
	common = saved;
}

}
