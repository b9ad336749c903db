// The GUI tests' fixture: the manager, a recording renderer and a font.
#include "tests/gui/GuiTest.h"

#include "gui/GuiDrawContext.h"
#include "platform/Input.h"
#include "framework/services/RenderSystem.h"

// Prepares a GUI manager that draws into a recorder and reads its files from the test. The console
// variables and font files are put in place before Start, and the recorder replaces the render
// system before the manager is initialised. The final Clear leaves Warnings with only what the
// test causes. TearDown undoes this in reverse, shutting the manager down while the recorder is
// still in use.
void GuiTest::SetUp() {
	MaterialTest::SetUp();
	axCVar *const cvars[] = {&gui_debug, &gui_edit, &gui_smallFontLimit, &gui_mediumFontLimit, &sys_lang,
		&r_skipGuiShaders, &r_scaleMenusTo43};
	for (axCVar *cvar : cvars) {
		cvarSystem->Register(cvar);
	}
	const int sizes[3] = {12, 24, 48};
	for (int i = 0; i < 3; i++) {
		files.AddFile(std::string("fonts/english/fontImage_") + std::to_string(sizes[i]) + ".dat",
			UniformGlyphFile(i, 0.5f));
	}
	Start();
	savedRenderSystem = renderSystem;
	renderSystem = &recorder;
	uiManagerLocal.Init();
	common->Clear();
}

void GuiTest::TearDown() {
	uiManagerLocal.Shutdown();
	renderSystem = savedRenderSystem;
	MaterialTest::TearDown();
}

axUserInterfaceLocal *GuiTest::Load(const char *text, const char *path) {
	files.AddFile(path, text);
	return static_cast<axUserInterfaceLocal *>(uiManager->FindGui(path, true, true));
}

axWindow *GuiTest::Win(axUserInterfaceLocal *gui, const char *name) {
	axDrawEntry *entry = gui->GetDesktop()->FindWindowByName(name);
	// Null for an unknown name, and also for a simple window, whose entry has no win.
	return entry ? entry->win : nullptr;
}

std::string GuiTest::Warnings() const {
	std::string all;
	for (const std::string &warning : TestCommon().warnings) {
		all += warning + "\n";
	}
	return all;
}

sysEvent_t GuiTest::Key(int key, bool down) { return sysEvent_t{SE_KEY, key, down ? 1 : 0, 0, nullptr}; }

sysEvent_t GuiTest::Mouse(int dx, int dy) { return sysEvent_t{SE_MOUSE, dx, dy, 0, nullptr}; }
