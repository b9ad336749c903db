// The brick-breaker's window.
#ifndef VORN3_GUI_ARCADE_GAMEBUSTOUTWINDOW_H
#define VORN3_GUI_ARCADE_GAMEBUSTOUTWINDOW_H

#include <cstdint>

#include "gui/Window.h"
#include "gui/arcade/ArcadeShared.h"

class BOBrick;
class BOEntity;

// The brick-breaker: the paddle follows the GUI cursor, the left mouse
// button launches a ball, and the balls break the bricks of boards built
// from the level images. The GUI's scripts set the request flags; the game
// answers with state keys and named events, and advances one step of
// frameStep seconds each time the window is drawn.
class axGameBustOutWindow : public axWindow {
public:
	static constexpr int BOARD_ROWS = 12;
	static constexpr int BOARD_COLUMNS = 9;
	// 9 x 12 cells of R, G, B, A.
	static constexpr int LEVEL_BYTES = BOARD_ROWS * BOARD_COLUMNS * 4;
	// More level images than a definition may name.
	static constexpr int MAX_LEVELS = 1024;

	explicit axGameBustOutWindow(axUserInterfaceLocal *gui);
	axGameBustOutWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui);
	~axGameBustOutWindow() override;

	axWinVar *GetWinVarByName(const char *name, bool fixup = false, axDrawEntry **owner = nullptr) override;
	const char *HandleEvent(const sysEvent_t *event, bool *updateVisuals) override;
	void Draw(int time, float x, float y) override;
	void WriteToSaveGame(axFile *savefile) override;
	bool ReadFromSaveGame(axFile *savefile) override;
	bool ParseInternalVar(const char *name, axParser *src) override;

	// Levels and boards.
	void LoadLevelImages();
	void BuildBoard();
	void ClearBoard();

	// The rules, one step of them from Draw.
	void StepGame();
	void ResetState();
	BOEntity *NewBall();
	void LaunchBall();
	void StepPaddle();
	void StepBalls();
	void StepBallsIfLive();
	BOEntity *DropPowerUp(const BOBrick *brick);
	void StepPowerUps();
	void ScoreChanged();
	void DropAllPowerUps();
	void DropAllBalls();
	// Deletes the sprites flagged removed, and every reference to them.
	void DeleteRemovedSprites();

	// The channel of the next bounce or brick sound, shared by every
	// brick-breaker window: 1, 2, 3, then 1 again.
	static int bounceChannel;

	// Read by the rules and the tests.
	axList<BOEntity *> entityList;
	axWinBool gamerunning;
	axWinBool onFire;
	axWinBool onContinue;
	axWinBool onNewGame;
	axWinBool onNewLevel;
	float frameStep = 0.016f;
	bool gameEnded = false;
	int numLevels = 0;
	// The cells of levelsLoaded levels, level after level.
	uint8_t *levelData = nullptr;
	int levelsLoaded = 0;
	bool levelDataLoaded = false;
	int bricksLeft = 0;
	int level = 1;
	bool scorePending = false;
	int score = 0;
	int nextBallScore = 10000;
	int bigPaddleUntil = 0;
	float paddleMotion = 0.0f;
	float ballSpeed = 250.0f;
	int ballsRemaining = 3;
	int liveBalls = 0;
	bool ceilingHit = false;
	axList<BOEntity *> ballList;
	axList<BOEntity *> powerUpList;
	BOBrick *paddle = nullptr;
	axList<BOBrick *> board[BOARD_ROWS];

private:
	static constexpr int NUM_FLAGS = 5;

	void SetupGame();
	void PlayBounceSound(const char *shader);
	void DeleteSprites();

	const axArcadeFlag flags[NUM_FLAGS] = {{"gamerunning", &gamerunning}, {"onFire", &onFire},
		{"onContinue", &onContinue}, {"onNewGame", &onNewGame}, {"onNewLevel", &onNewLevel}};
};

#endif
