// The window kinds' fixture, whose drawn characters read back.
#ifndef VORN3_TESTS_GUI_KINDTEST_H
#define VORN3_TESTS_GUI_KINDTEST_H

#include <string>

#include "tests/gui/GuiTest.h"

// GUI tests of the window kinds. Windows that name the font "fonts/marked"
// draw every glyph (10 wide at scale 1 in every size) from a material of
// its own, so the drawn characters can be read back from the recording.
class KindTest : public GuiTest {
protected:
	void SetUp() override;

	// The characters of the glyph quads drawn since the last Clear, in
	// drawing order; a text cursor shows as "_" after the glyph it stands on.
	std::string DrawnText() const;
	// The colour of the first marked glyph drawn since the last Clear.
	axVec4 DrawnColor() const;
	// Redraws the GUI at the time and returns what it drew.
	std::string Redraw(axUserInterfaceLocal *gui, int time);
};

#endif
