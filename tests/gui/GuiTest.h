// The GUI tests' fixture: GUIs loaded from files the test writes.
#ifndef VORN3_TESTS_GUI_GUITEST_H
#define VORN3_TESTS_GUI_GUITEST_H

#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/Window.h"
#include "tests/renderer/material/MaterialTest.h"
#include "tests/support/GlyphFileWriter.h"
#include "platform/Input.h"
#include "tests/support/GuiRenderSystem.h"

// GUIs loaded from files the test writes, over the declaration manager, a
// recording render system and a generated font: every glyph of the small
// size 4 wide, of the medium 8 and of the large 16 at scale 1 (a 12-, 24- and
// 48-point glyph of advance 8, 16, 32 with glyph scales 0.5), 6, 12 and 24 high.
class GuiTest : public MaterialTest {
protected:
	void SetUp() override;
	void TearDown() override;

	// Writes the file and loads it as a unique GUI (null when it fails).
	axUserInterfaceLocal *Load(const char *text, const char *path = "guis/test.gui");
	// The window or simple window of the name.
	axWindow *Win(axUserInterfaceLocal *gui, const char *name);
	// The warnings given so far, joined by line feeds.
	std::string Warnings() const;
	static sysEvent_t Key(int key, bool down);
	static sysEvent_t Mouse(int dx, int dy);

	axGuiRenderSystem recorder;
	axRenderSystem *savedRenderSystem = nullptr;
	axCVar sys_lang{"sys_lang", "english", CVAR_SYSTEM, ""};
	axCVar r_skipGuiShaders{"r_skipGuiShaders", "0", CVAR_RENDERER | CVAR_INTEGER, ""};
	axCVar r_scaleMenusTo43{"r_scaleMenusTo43", "0", CVAR_RENDERER | CVAR_BOOL, ""};
};

#endif
