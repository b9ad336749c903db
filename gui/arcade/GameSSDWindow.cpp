// The space shooter's window: set-up, variables, clicks that fire and a
// step each draw.
#include "gui/arcade/GameSSDWindow.h"

#include "framework/KeyInput.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/arcade/SSDPools.h"
#include "lib/text/Parser.h"
#include "platform/Input.h"

// Connects the space shooter's rules to its window: set-up, definition keywords, mouse presses and
// drawing. Both constructors go through Setup, which ends with a cleared run. Presses reach Fire
// between draws, and each Draw advances the game, publishes its state and then paints what is
// still running.
axGameSSDWindow::axGameSSDWindow(axUserInterfaceLocal *ui) : axWindow(ui) { Setup(); }

axGameSSDWindow::axGameSSDWindow(axGuiDrawContext *context, axUserInterfaceLocal *ui) : axWindow(context, ui) {
	Setup();
}

// The pools are shared between windows, so this window's slots must be given back before it goes.
axGameSSDWindow::~axGameSSDWindow() { ClearRun(); }

void axGameSSDWindow::Setup() {
	crosshair.Setup();
	for (const axArcadeFlag &flag : flags) {
		flag.var->Assign(false);
	}
	playfield = axBounds(axVec3(-320, -240, 0), axVec3(320, 240, 0));
	gameClock = 0;
	records.levelCount = 0;
	records.weaponCount = 0;
	superBlasterEnd = 0;
	soundChannel = 0;
	const char *materials[2 + 2 + 2 * POWERUP_EFFECT_COUNT] = {
		"game/SSD/asteroid", "game/SSD/astronaut", "game/SSD/fball", "game/SSD/teleport"};
	for (int effect = 0; effect < POWERUP_EFFECT_COUNT; effect++) {
		// Each effect fills two entries after the four fixed ones: effect 1 takes 6 and 7.
		materials[4 + effect * 2] = SSD_PowerupMaterial(effect, false);
		materials[5 + effect * 2] = SSD_PowerupMaterial(effect, true);
	}
	static const char *const sounds[] = {"arcade_blaster", "arcade_capture", "arcade_explode"};
	GUI_PrecacheArcade(materials, 4 + 2 * POWERUP_EFFECT_COUNT, sounds, 3);
	ClearRun();
}

bool axGameSSDWindow::ParseInternalVar(const char *varName, axParser *src) {
	if (axWinBool *flag = GUI_FindArcadeFlag(flags, NUM_FLAGS, varName)) {
		flag->Assign(src->ParseBool());
		return true;
	}
	return records.ParseKeyword(varName, this, src) || axWindow::ParseInternalVar(varName, src);
}

axWinVar *axGameSSDWindow::GetWinVarByName(const char *varName, bool fixup, axDrawEntry **owner) {
	if (axWinBool *flag = GUI_FindArcadeFlag(flags, NUM_FLAGS, varName)) {
		return flag;
	}
	return axWindow::GetWinVarByName(varName, fixup, owner);
}

const char *axGameSSDWindow::HandleEvent(const sysEvent_t *event, bool *updateVisuals) {
	const char *result = axWindow::HandleEvent(event, updateVisuals);
	if (run.running && event->type == SE_KEY && event->value2 != 0 &&
		(event->value == K_MOUSE1 || event->value == K_MOUSE2)) {
		Fire(event->value);
	}
	return result;
}

void axGameSSDWindow::Draw(int, float, float) {
	AdvanceGame();
	PublishState();
	// Tested after the step, which may itself have ended the run; the final values are already
	// published by then.
	if (!run.running) {
		return;
	}
	SortByDepth();
	// The list is sorted nearest first, so drawing from its end paints near entities over far
	// ones.
	for (int i = entities.Num() - 1; i >= 0; i--) {
		entities[i]->Draw(dc);
	}
	crosshair.Draw(dc, axVec2(gui->CursorX(), gui->CursorY()));
}
