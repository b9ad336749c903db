// The brick-breaker's window: its sprites, start state, variables, clicks
// and a step each draw.
#include "gui/arcade/GameBustOutWindow.h"

#include "framework/Common.h"
#include "framework/KeyInput.h"
#include "gui/arcade/BOBrick.h"
#include "gui/arcade/BOEntity.h"
#include "lib/text/Parser.h"
#include "platform/Input.h"

// Sets up the brick-breaker, turns clicks into launches and drives the game from Draw. Both
// constructors end in SetupGame, which precaches the media, resets the state and then makes the
// paddle. Each Draw advances the rules by one step and then draws entityList, so the picture shows
// that step's result. entityList owns the sprites, while ballList and powerUpList only refer to
// them; the board's bricks and the paddle are deleted separately.
axGameBustOutWindow::axGameBustOutWindow(axUserInterfaceLocal *ui) : axWindow(ui) { SetupGame(); }

axGameBustOutWindow::axGameBustOutWindow(axGuiDrawContext *context, axUserInterfaceLocal *ui)
	: axWindow(context, ui) {
	SetupGame();
}

axGameBustOutWindow::~axGameBustOutWindow() {
	DeleteSprites();
	delete[] levelData;
	delete paddle;
	for (axList<BOBrick *> &row : board) {
		GUI_DeleteAll(row);
	}
}

void axGameBustOutWindow::DeleteSprites() {
	GUI_DeleteAll(entityList);
	// Cleared without deleting: the sprites these two lists refer to went with entityList, and
	// deleting here too would free them twice.
	ballList.Clear();
	powerUpList.Clear();
}

void axGameBustOutWindow::SetupGame() {
	static const char *const materials[] = {"game/bustout/ball", "game/bustout/doublepaddle",
		"game/bustout/powerup_bigpaddle", "game/bustout/powerup_multiball", "game/bustout/brick"};
	static const char *const sounds[] = {"arcade_ballbounce", "arcade_brickhit", "arcade_missedball",
		"arcade_sadsound", "arcade_extraball", "arcade_powerup"};
	GUI_PrecacheArcade(materials, 5, sounds, 6);
	// Runs while paddle is still null, so nothing ResetState calls may use the paddle.
	ResetState();
	numLevels = 0;
	levelData = nullptr;
	levelsLoaded = 0;
	levelDataLoaded = false;
	paddle = new BOBrick(new BOEntity(this), 260, 440, 96, 24);
	paddle->entity->SetMaterial("game/bustout/paddle");
}

void axGameBustOutWindow::ResetState() {
	for (const axArcadeFlag &flag : flags) {
		flag.var->Assign(false);
	}
	gameEnded = false;
	scorePending = false;
	frameStep = 0.016f;
	ballsRemaining = 3;
	ballSpeed = 250.0f;
	// The old game's balls leave play with it: left listed while none
	// counted live, their fall would count below zero and no ball could be
	// launched again.
	DropAllBalls();
	bricksLeft = 0;
	score = 0;
	bigPaddleUntil = 0;
	level = 1;
	nextBallScore = 10000;
	ClearBoard();
}

bool axGameBustOutWindow::ParseInternalVar(const char *varName, axParser *src) {
	if (axWinBool *flag = GUI_FindArcadeFlag(flags, NUM_FLAGS, varName)) {
		flag->Assign(src->ParseBool());
		return true;
	}
	if (!axStr::CompareNoCase(varName, "numLevels")) {
		const int count = src->ParseInt();
		if (count < 0 || count > MAX_LEVELS) {
			// A negative count would size a negative block, a huge one load
			// that many images.
			axLib::common->Printf("gameBustOutDef: numLevels %d is out of range\n", count);
			// The keyword counts as handled, so the base class isn't tried, and numLevels keeps
			// its earlier value. A count of 1024 passes; 1025 ends here.
			return true;
		}
		// Set before the call, as LoadLevelImages takes no count.
		numLevels = count;
		LoadLevelImages();
		return true;
	}
	return axWindow::ParseInternalVar(varName, src);
}

axWinVar *axGameBustOutWindow::GetWinVarByName(const char *varName, bool fixup, axDrawEntry **owner) {
	if (axWinBool *flag = GUI_FindArcadeFlag(flags, NUM_FLAGS, varName)) {
		return flag;
	}
	return axWindow::GetWinVarByName(varName, fixup, owner);
}

const char *axGameBustOutWindow::HandleEvent(const sysEvent_t *event, bool *updateVisuals) {
	const char *result = axWindow::HandleEvent(event, updateVisuals);
	// value2 is non-zero for a press, so the release launches nothing; a click while a ball is
	// live is ignored too.
	if (event->type == SE_KEY && event->value == K_MOUSE1 && event->value2 != 0 && liveBalls == 0) {
		LaunchBall();
	}
	return result;
}

void axGameBustOutWindow::Draw(int, float, float) {
	StepGame();
	for (int i = entityList.Num() - 1; i >= 0; i--) {
		entityList[i]->Draw(dc);
	}
}
