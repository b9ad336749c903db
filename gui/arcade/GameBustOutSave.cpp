// The brick-breaker's save and restore.
#include "gui/GuiSaveStream.h"
#include "gui/arcade/BOBrick.h"
#include "gui/arcade/BOEntity.h"
#include "gui/arcade/GameBustOutWindow.h"

namespace {

// The fields between the request flags and the sprite count.
constexpr int BUSTOUT_FIXED_BYTES = 47;

// Stores a list of pointers as its length and each sprite's position in sprites, which must be the
// list the sprites themselves were saved from.
void WriteSpriteIndexes(const axList<BOEntity *> &list, const axList<BOEntity *> &sprites, axFile *file) {
	GuiSaveInt(file, list.Num());
	for (int i = 0; i < list.Num(); i++) {
		GuiSaveInt(file, GUI_IndexIn(sprites, list[i]));
	}
}

// The sprites of the saved indexes; one outside the list adds nothing.
bool ReadSpriteIndexes(axList<BOEntity *> &list, const axList<BOEntity *> &sprites, axFile *file) {
	int32_t count;
	// Each index takes 4 bytes in the record.
	if (!GuiRestoreCount(file, count, 4)) {
		return false;
	}
	for (int i = 0; i < count; i++) {
		int32_t index;
		if (!GuiRestoreInt(file, index)) {
			return false;
		}
		if (index >= 0 && index < sprites.Num()) {
			list.Append(sprites[index]);
		}
	}
	return true;
}

} // namespace

// The sprites are written before whatever refers to them: the balls, the power-ups, the paddle and
// the bricks, row by row with a count for each row.
void axGameBustOutWindow::WriteToSaveGame(axFile *savefile) {
	axWindow::WriteToSaveGame(savefile);
	GUI_WriteArcadeFlags(flags, NUM_FLAGS, savefile);
	axGuiSaveBlock block;
	// Three floats, eight ints and three single bytes make the 47 of BUSTOUT_FIXED_BYTES. The Get
	// calls on reading follow this order.
	block.PutFloat(frameStep);
	block.PutByte(gameEnded);
	block.PutInt(numLevels);
	block.PutInt(bricksLeft);
	block.PutInt(level);
	block.PutByte(scorePending);
	block.PutInt(score);
	block.PutInt(nextBallScore);
	block.PutInt(bigPaddleUntil);
	block.PutFloat(paddleMotion);
	block.PutFloat(ballSpeed);
	block.PutInt(ballsRemaining);
	block.PutInt(liveBalls);
	block.PutByte(ceilingHit);
	block.Write(savefile);
	GuiSaveInt(savefile, entityList.Num());
	for (int i = 0; i < entityList.Num(); i++) {
		entityList[i]->WriteToSaveGame(savefile);
	}
	WriteSpriteIndexes(ballList, entityList, savefile);
	WriteSpriteIndexes(powerUpList, entityList, savefile);
	paddle->WriteToSaveGame(savefile);
	for (const axList<BOBrick *> &row : board) {
		GuiSaveInt(savefile, row.Num());
		for (int i = 0; i < row.Num(); i++) {
			row[i]->WriteToSaveGame(savefile);
		}
	}
}

// Works in two halves: first everything is read into locals, then the old state is swapped out in
// one go. A false return from the second check onwards leaves sprites, balls, bricks and paddle as
// they were.
bool axGameBustOutWindow::ReadFromSaveGame(axFile *savefile) {
	axGuiSaveBlock block;
	int32_t count;
	if (!axWindow::ReadFromSaveGame(savefile) || !GUI_ReadArcadeFlags(flags, NUM_FLAGS, savefile) ||
		!block.Read(savefile, BUSTOUT_FIXED_BYTES) || !GuiRestoreCount(savefile, count, BOEntity::SAVE_BYTES)) {
		return false;
	}
	// Kept in locals because the record can still be turned down further on.
	const float savedFrameStep = block.GetFloat();
	const bool savedGameEnded = block.GetByte() != 0;
	const int32_t savedNumLevels = block.GetInt();
	const int32_t savedBricksLeft = block.GetInt();
	const int32_t savedLevel = block.GetInt();
	const bool savedScorePending = block.GetByte() != 0;
	const int32_t savedScore = block.GetInt();
	const int32_t savedNextBallScore = block.GetInt();
	const int32_t savedBigPaddleUntil = block.GetInt();
	const float savedPaddleMotion = block.GetFloat();
	const float savedBallSpeed = block.GetFloat();
	const int32_t savedBallsRemaining = block.GetInt();
	const int32_t savedLiveBalls = block.GetInt();
	const bool savedCeilingHit = block.GetByte() != 0;
	// Checked before anything is allocated, so returning here needs no clearing up.
	if (savedNumLevels < 0 || savedNumLevels > MAX_LEVELS || savedLevel < 0 || savedLiveBalls < 0) {
		return false;
	}

	// Everything is read aside, the bricks against the new sprites, and takes
	// the old state's place only when the whole record has been read.
	axList<BOEntity *> sprites;
	axList<BOEntity *> balls;
	axList<BOEntity *> powerUps;
	BOBrick *newPaddle = new BOBrick();
	axList<BOBrick *> rows[BOARD_ROWS];
	// Holds on to the old sprites while entityList is lent to the new ones; both ways out put them
	// back first.
	const axList<BOEntity *> oldSprites = entityList;
	entityList.Clear();
	bool ok = true;
	for (int i = 0; ok && i < count; i++) {
		BOEntity *sprite = new BOEntity(this);
		sprites.Append(sprite);
		ok = sprite->ReadFromSaveGame(savefile, this);
	}
	// Has to be in place before the paddle and the bricks are read, as they are given this window
	// to find their sprites in.
	entityList = sprites;
	ok = ok && ReadSpriteIndexes(balls, sprites, savefile) && ReadSpriteIndexes(powerUps, sprites, savefile) &&
		newPaddle->ReadFromSaveGame(savefile, this);
	// Balls in play are those listed: a count beside them could never fall
	// back to 0, and no ball be launched again.
	ok = ok && balls.Num() == savedLiveBalls;
	for (int r = 0; ok && r < BOARD_ROWS; r++) {
		int32_t bricks;
		ok = GuiRestoreCount(savefile, bricks, BOBrick::SAVE_BYTES);
		for (int i = 0; ok && i < bricks; i++) {
			BOBrick *brick = new BOBrick();
			rows[r].Append(brick);
			ok = brick->ReadFromSaveGame(savefile, this);
		}
	}
	// Frees whatever was read so far. The paddle, the rows and the ball and power-up lists have
	// not been touched, so restoring entityList is enough.
	if (!ok) {
		GUI_DeleteAll(sprites);
		delete newPaddle;
		for (axList<BOBrick *> &row : rows) {
			GUI_DeleteAll(row);
		}
		entityList = oldSprites;
		return false;
	}

	// DeleteSprites works on entityList, so the old sprites go back in first; otherwise the new
	// ones would be deleted.
	entityList = oldSprites;
	DeleteSprites();
	delete paddle;
	for (int r = 0; r < BOARD_ROWS; r++) {
		GUI_DeleteAll(board[r]);
		// The row takes over the new bricks, whose sprites are those about to go into entityList.
		board[r] = rows[r];
	}
	entityList = sprites;
	// These two lists point into the new sprites and replace pointers to the deleted ones.
	ballList = balls;
	powerUpList = powerUps;
	paddle = newPaddle;
	frameStep = savedFrameStep;
	gameEnded = savedGameEnded;
	// levelsLoaded is not restored with it, so BuildBoard goes on choosing among the images really
	// loaded.
	numLevels = savedNumLevels;
	bricksLeft = savedBricksLeft;
	level = savedLevel;
	scorePending = savedScorePending;
	score = savedScore;
	nextBallScore = savedNextBallScore;
	bigPaddleUntil = savedBigPaddleUntil;
	paddleMotion = savedPaddleMotion;
	ballSpeed = savedBallSpeed;
	ballsRemaining = savedBallsRemaining;
	liveBalls = savedLiveBalls;
	ceilingHit = savedCeilingHit;
	return true;
}
