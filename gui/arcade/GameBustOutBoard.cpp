// The brick-breaker's boards, built from the level images.
#include <cstring>

#include "framework/Common.h"
#include "gui/arcade/BOBrick.h"
#include "gui/arcade/BOEntity.h"
#include "gui/arcade/GameBustOutWindow.h"
#include "renderer/image/ImageReaders.h"
#include "renderer/RenderMemory.h"

namespace {

// Turns level images into bricks. LoadLevelImages copies each image into one array, LEVEL_BYTES
// for each level, and BuildBoard makes a brick for each cell whose alpha is not 0. ClearBoard
// empties the rows again before another level is built.
constexpr float BRICK_LEFT = 11.0f;
constexpr float BRICK_TOP = 24.0f;
constexpr float BRICK_WIDTH = 68.777779f;
constexpr float BRICK_HEIGHT = 21.333334f;

// An alpha of 100 gives the big paddle, 200 the multiball and 255 a plain brick. BuildBoard never
// passes 0, which means no brick.
int PowerUpOfAlpha(int alpha) {
	if (alpha < 128) {
		return POWERUP_BIGPADDLE;
	}
	return alpha < 255 ? POWERUP_MULTIBALL : POWERUP_NONE;
}

} // namespace

void axGameBustOutWindow::LoadLevelImages() {
	if (levelDataLoaded) {
		return;
	}
	// The trailing brackets zero the array, so a level whose image fails to load is an empty
	// board.
	levelData = numLevels > 0 ? new uint8_t[static_cast<size_t>(numLevels) * LEVEL_BYTES]() : nullptr;
	for (int i = 0; i < numLevels; i++) {
		uint8_t *pic = nullptr;
		int width = 0;
		int height = 0;
		LoadTGA(axStr::FormatRotating("guis/assets/bustout/level%d.tga", i + 1), &pic, &width, &height, nullptr);
		if (!pic) {
			continue;
		}
		if (width != BOARD_COLUMNS || height != BOARD_ROWS) {
			axLib::common->DevWarning("Cinder Bust-Out level image not correct dimensions! (%d x %d)", width, height);
		}
		// A smaller image fills what it holds; the rest of the level stays empty.
		const int64_t bytes = static_cast<int64_t>(width) * height * 4;
		std::memcpy(levelData + static_cast<size_t>(i) * LEVEL_BYTES, pic, bytes < LEVEL_BYTES ? bytes : LEVEL_BYTES);
		R_StaticFree(pic);
	}
	levelsLoaded = numLevels;
	levelDataLoaded = true;
}

// Adds to the rows and to bricksLeft without clearing either, so the board has to be emptied
// first.
void axGameBustOutWindow::BuildBoard() {
	if (levelsLoaded <= 0) {
		return;
	}
	// Always one of the levels loaded, whatever a later count or a save says.
	int64_t index = (static_cast<int64_t>(level) - 1) % levelsLoaded;
	// The remainder can be negative: with 5 levels, level 0 gives -1 and becomes 4, the last one,
	// while level 7 gives 1, the second.
	if (index < 0) {
		index += levelsLoaded;
	}
	const uint8_t *cells = levelData + index * LEVEL_BYTES;
	float y = BRICK_TOP;
	for (int row = 0; row < BOARD_ROWS; row++) {
		float x = BRICK_LEFT;
		for (int column = 0; column < BOARD_COLUMNS; column++) {
			const uint8_t *cell = cells + (row * BOARD_COLUMNS + column) * 4;
			if (cell[3] != 0) {
				BOBrick *brick = new BOBrick(new BOEntity(this), x, y, BRICK_WIDTH, BRICK_HEIGHT);
				// Always opaque, because the image's alpha names the power-up instead.
				brick->SetColor(axVec4(cell[0] / 255.0f, cell[1] / 255.0f, cell[2] / 255.0f, 1.0f));
				brick->powerup = PowerUpOfAlpha(cell[3]);
				board[row].Append(brick);
				bricksLeft = GUI_WrapAdd(bricksLeft, 1);
			}
			x += BRICK_WIDTH;
		}
		y += BRICK_HEIGHT;
	}
}

void axGameBustOutWindow::ClearBoard() {
	DropAllPowerUps();
	// Lets the first ceiling hit on the next board speed the ball up again.
	ceilingHit = false;
	for (axList<BOBrick *> &row : board) {
		for (int i = 0; i < row.Num(); i++) {
			if (row[i]->entity) {
				// The brick is deleted here, but its sprite is only marked, as entityList still
				// holds it until DeleteRemovedSprites runs.
				row[i]->entity->removed = true;
			}
		}
		GUI_DeleteAll(row);
	}
}
