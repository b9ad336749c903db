// The turret game's window: its sprites, start state, variables and a step
// each draw.
#include "gui/arcade/GameBearShootWindow.h"

#include "framework/CVarSystem.h"
#include "gui/arcade/BSEntity.h"
#include "lib/text/Parser.h"

// Sets the game up and connects it to the GUI. Both constructors go through SetupGame, which
// resets the fields and builds seven sprites from a fixed table. entityList owns the sprites,
// while the role pointers only point into it for the rules to use. The request flags are offered
// by name as window variables, and each Draw runs one StepGame before drawing the sprites.
axCVar bearTurretAngle("bearTurretAngle", "0", CVAR_FLOAT | CVAR_STATIC, "");
// Read when a shot is fired; a new game sets it back to 200.
axCVar bearTurretForce("bearTurretForce", "200", CVAR_FLOAT | CVAR_STATIC, "");

namespace {

// One row of the start layout: size in pixels, top-left corner and whether the sprite shows from
// the start.
struct bearSprite_t {
	const char *material;
	float width, height, x, y;
	bool visible;
};

// The seven sprites in list order; the rules' roles are the first, third
// and following (the turret's base has none).
const bearSprite_t bearSprites[] = {
	{"game/bearshoot/turret", 272, 144, -44, 260, true},
	{"game/bearshoot/turret_base", 144, 160, 16, 280, true},
	{"game/bearshoot/bear", 24, 24, 0, 0, false},
	{"game/bearshoot/helicopter", 64, 64, 550, 100, true},
	{"game/bearshoot/goal", 64, 64, 550, 164, true},
	{"game/bearshoot/wind", 100, 40, 500, 430, true},
	{"game/bearshoot/gun_blast", 64, 64, 0, 0, false},
};

} // namespace

axGameBearShootWindow::axGameBearShootWindow(axUserInterfaceLocal *ui) : axWindow(ui) { SetupGame(); }

axGameBearShootWindow::axGameBearShootWindow(axGuiDrawContext *context, axUserInterfaceLocal *ui)
	: axWindow(context, ui) {
	SetupGame();
}

axGameBearShootWindow::~axGameBearShootWindow() { DeleteSprites(); }

void axGameBearShootWindow::DeleteSprites() {
	GUI_DeleteAll(entityList);
	// The roles point at sprites just deleted, so they are cleared with the list.
	for (BSEntity **role : roles) {
		*role = nullptr;
	}
}

void axGameBearShootWindow::SetupGame() {
	static const char *const materials[] = {
		"game/bearshoot/helicopter_broken", "game/bearshoot/goal_dead", "game/bearshoot/gun_blast"};
	static const char *const sounds[] = {
		"arcade_beargroan", "arcade_captainshoot", "arcade_balloonpop", "arcade_levelcomplete1"};
	// The counts must match the two arrays above.
	GUI_PrecacheArcade(materials, 3, sounds, 4);
	ResetState();
	BSEntity *made[7];
	for (int i = 0; i < 7; i++) {
		const bearSprite_t &s = bearSprites[i];
		BSEntity *sprite = new BSEntity(this);
		sprite->SetMaterial(s.material);
		sprite->SetSize(s.width, s.height);
		sprite->position = axVec2(s.x, s.y);
		sprite->SetVisible(s.visible);
		entityList.Append(sprite);
		made[i] = sprite;
	}
	// The indexes follow the rows of bearSprites, so reordering the table means changing these
	// too; row 1, the base, is skipped.
	turret = made[0];
	bear = made[2];
	helicopter = made[3];
	goal = made[4];
	wind = made[5];
	gunBlast = made[6];
}

void axGameBearShootWindow::ResetState() {
	// gamerunning is among these flags, so a reset also stops the game until the caller sets it
	// again.
	for (const axArcadeFlag &flag : flags) {
		flag.var->Assign(false);
	}
	frameStep = 0.016f;
	timeLeft = 60.0f;
	gameEnded = false;
	level = 1;
	hits = 0;
	scorePending = false;
	bearScored = false;
	bearSize = 1.0f;
	bearShrinking = false;
	shrinkStart = 0;
	aimAngle = 0.0f;
	launchForce = 200.0f;
	windStrength = 0.0f;
	nextWindChange = 0;
}

bool axGameBearShootWindow::ParseInternalVar(const char *varName, axParser *src) {
	// The game's own flags are looked up first; other names go to the base window.
	if (axWinBool *flag = GUI_FindArcadeFlag(flags, NUM_FLAGS, varName)) {
		flag->Assign(src->ParseBool());
		return true;
	}
	return axWindow::ParseInternalVar(varName, src);
}

axWinVar *axGameBearShootWindow::GetWinVarByName(const char *varName, bool fixup, axDrawEntry **owner) {
	if (axWinBool *flag = GUI_FindArcadeFlag(flags, NUM_FLAGS, varName)) {
		return flag;
	}
	return axWindow::GetWinVarByName(varName, fixup, owner);
}

void axGameBearShootWindow::Draw(int, float, float) {
	StepGame();
	// Drawing backwards puts earlier sprites on top: the turret covers its base, and the gun blast
	// lies under everything.
	for (int i = entityList.Num() - 1; i >= 0; i--) {
		entityList[i]->Draw(dc);
	}
}
