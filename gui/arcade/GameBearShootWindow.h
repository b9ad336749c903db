// The turret game's window.
#ifndef VORN3_GUI_ARCADE_GAMEBEARSHOOTWINDOW_H
#define VORN3_GUI_ARCADE_GAMEBEARSHOOTWINDOW_H

#include "gui/Window.h"
#include "gui/arcade/ArcadeShared.h"

class axCVar;
class BSEntity;

extern axCVar bearTurretAngle;
extern axCVar bearTurretForce;

// The turret game: a turret at the lower left launches a bear through
// gravity and a changing wind at the helicopter that carries the goal. The
// GUI's scripts set the request flags and the two console variables aim;
// the game answers with state keys and named events, and advances one step
// of frameStep seconds each time the window is drawn.
class axGameBearShootWindow : public axWindow {
public:
	explicit axGameBearShootWindow(axUserInterfaceLocal *gui);
	axGameBearShootWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui);
	~axGameBearShootWindow() override;

	axWinVar *GetWinVarByName(const char *name, bool fixup = false, axDrawEntry **owner = nullptr) override;
	void Draw(int time, float x, float y) override;
	void WriteToSaveGame(axFile *savefile) override;
	bool ReadFromSaveGame(axFile *savefile) override;
	bool ParseInternalVar(const char *name, axParser *src) override;
	// The empty text; nothing calls it.
	virtual const char *EmptyText() const { return ""; }

	// The rules, one step of them from Draw.
	void StepGame();
	void Fire();
	void StepBear(int time);
	void StepHelicopter();
	void ChangeWind(int time);
	void ScoreChanged();
	// Fires when the GUI asked for it, as a step does.
	void FireIfRequested();
	// The turret's angle toward the GUI's cursor from the turret's pivot,
	// 0 to 90 degrees; a cursor on the pivot leaves it as it is. Nothing
	// calls it: the turret follows "bearTurretAngle".
	void AimAtCursor();
	// The request flags cleared and every other field at its start value;
	// the sprites stay as they are.
	void ResetState();

	// Read by the rules and the tests.
	axWinBool gamerunning;
	axWinBool onFire;
	axWinBool onContinue;
	axWinBool onNewGame;
	float frameStep = 0.016f;
	float timeLeft = 60.0f;
	bool gameEnded = false;
	int level = 1;
	int hits = 0;
	bool scorePending = false;
	bool bearScored = false;
	float bearSize = 1.0f;
	bool bearShrinking = false;
	int shrinkStart = 0;
	float aimAngle = 0.0f;
	float launchForce = 200.0f;
	float windStrength = 0.0f;
	int nextWindChange = 0;
	// Every sprite, owned, in updating order (drawn last to first).
	axList<BSEntity *> entityList;
	BSEntity *turret = nullptr;
	BSEntity *bear = nullptr;
	BSEntity *helicopter = nullptr;
	BSEntity *goal = nullptr;
	BSEntity *wind = nullptr;
	BSEntity *gunBlast = nullptr;

private:
	static constexpr int NUM_FLAGS = 4;
	static constexpr int NUM_ROLES = 6;

	void SetupGame();
	void DeleteSprites();

	const axArcadeFlag flags[NUM_FLAGS] = {
		{"gamerunning", &gamerunning}, {"onFire", &onFire}, {"onContinue", &onContinue}, {"onNewGame", &onNewGame}};
	// The sprites the rules move, in the save's order.
	BSEntity **const roles[NUM_ROLES] = {&turret, &bear, &helicopter, &goal, &wind, &gunBlast};
};

#endif
