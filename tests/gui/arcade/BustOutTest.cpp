// The brick-breaker's bricks, boards and rules.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/arcade/BOBrick.h"
#include "gui/arcade/BOEntity.h"
#include "gui/arcade/GameBustOutWindow.h"
#include "renderer/material/Material.h"
#include "tests/gui/arcade/ArcadeTest.h"
#include "tests/support/ImageFileWriter.h"

namespace {

// A 9 x 12 level whose cells are all of one colour and alpha.
axTestPicture Level(uint8_t r, uint8_t g, uint8_t b, uint8_t a, int width = 9, int height = 12) {
	axTestPicture p;
	p.width = width;
	p.height = height;
	// A width of 0 adds no pixels, which gives the empty image one of the tests needs.
	for (int i = 0; i < width * height; i++) {
		p.rgba.insert(p.rgba.end(), {r, g, b, a});
	}
	return p;
}

void SetCell(axTestPicture &p, int row, int column, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
	// Four bytes a cell, row by row: row 11, column 8 of a 9-wide level starts at byte (11 * 9 +
	// 8) * 4 = 428, the last cell of 432 bytes.
	uint8_t *cell = &p.rgba[(row * p.width + column) * 4];
	cell[0] = r, cell[1] = g, cell[2] = b, cell[3] = a;
}

} // namespace

// The numLevels keyword loads the images while the GUI is being parsed, so AddLevel has to come
// before Game or Started. A test that adds no image plays on an empty board, which leaves balls
// and paddle without bricks in their way.
class BustOutTest : public ArcadeTest {
protected:
	void AddLevel(int n, const axTestPicture &picture, int bits = 32) {
		files.AddFile("guis/assets/bustout/level" + std::to_string(n) + ".tga", MakeTGA(picture, 2, bits, true));
	}
	axGameBustOutWindow *Game(const std::string &body = "\t\tnumLevels 1\n") {
		return LoadGame<axGameBustOutWindow>("gameBustOutDef", body);
	}
	// A new game of the level images, its first step done at time 0.
	axGameBustOutWindow *Started(const std::string &body = "\t\tnumLevels 1\n") {
		axGameBustOutWindow *game = Game(body);
		if (game) {
			// The flag waits for the next redraw, so Frame(0) both sets up the board and takes the
			// first step.
			game->onNewGame.Assign(true);
			Frame(0);
			ClearPlayed();
		}
		return game;
	}
	static int Bricks(const axGameBustOutWindow *game) {
		// Counted from the rows themselves and not from bricksLeft, so a test can check one
		// against the other.
		int n = 0;
		for (const axList<BOBrick *> &row : game->board) {
			n += row.Num();
		}
		return n;
	}
};

TEST_F(BustOutTest, TheHitTestFindsTheSideWithinTwelveUnits) {
	BOBrick brick;
	brick.x = 11;
	brick.y = 24;
	brick.width = 68.777779f;
	brick.height = 21.333334f;
	const float bottom = 24 + 21.333334f;
	// The y axis grows downward, so a negative y velocity is a ball coming up. The brick spans x
	// 11 to 79.78 and y 24 to 45.33. The point (3, 53.33) is 8 left and 8 below, and the tie goes
	// to the side; at x 5 it is 6 left and 8 below, which makes it a hit from below.
	struct hitCase_t {
		const char *what;
		axVec2 point, velocity;
		int side;
	} const cases[] = {
		{"below, not yet under it", axVec2(50, 35), axVec2(0, -200), HIT_NONE},
		{"below, within twelve", axVec2(50, 50), axVec2(0, -200), HIT_BELOW},
		{"below, beyond twelve", axVec2(50, bottom + 12.5f), axVec2(0, -200), HIT_NONE},
		{"below, moving away", axVec2(50, 50), axVec2(0, 200), HIT_NONE},
		{"above", axVec2(50, 14), axVec2(0, 200), HIT_ABOVE},
		{"the diagonal corner is the side", axVec2(3, bottom + 8), axVec2(100, -100), HIT_SIDE},
		{"steeper below the corner", axVec2(5, bottom + 8), axVec2(100, -100), HIT_BELOW},
		{"thirteen units left", axVec2(-2, 34.67f), axVec2(100, -100), HIT_NONE},
		{"eleven units left", axVec2(0, 34.67f), axVec2(100, -100), HIT_SIDE},
		{"right side", axVec2(84, 30), axVec2(-100, 0), HIT_SIDE},
		{"inside", axVec2(40, 30), axVec2(100, -100), HIT_NONE},
	};
	for (const hitCase_t &c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(brick.HitTest(c.point, c.velocity), c.side);
	}
	// The same point and velocity gave HIT_BELOW above, so only the broken flag can make the
	// difference.
	brick.broken = true;
	EXPECT_EQ(brick.HitTest(axVec2(50, 50), axVec2(0, -200)), HIT_NONE);
}

TEST_F(BustOutTest, ABrokenBricksSpriteFadesOutInAboutTwentyFiveSteps) {
	axGameBustOutWindow *game = Game();
	ASSERT_NE(game, nullptr);
	BOEntity sprite(game);
	sprite.fadingOut = true;
	int steps = 0;
	// A step takes about 0.04 of the alpha, so 25 steps use it up; rounding may leave a sliver for
	// one more. The limit of 100 ends the loop if the sprite is never removed.
	while (!sprite.removed && steps < 100) {
		sprite.Update(0.016f, 0);
		steps++;
	}
	EXPECT_GE(steps, 25);
	EXPECT_LE(steps, 26);
	EXPECT_EQ(sprite.color.w, 0.0f);
	// An invisible sprite neither moves nor fades.
	BOEntity hidden(game);
	hidden.visible = false;
	hidden.fadingOut = true;
	hidden.velocity = axVec2(10, 10);
	// A whole second would carry a visible sprite to (10, 10), so a position of zero shows the
	// step was skipped.
	hidden.Update(1.0f, 0);
	EXPECT_EQ(hidden.position, axVec2(0, 0));
	EXPECT_EQ(hidden.color.w, 1.0f);
}

TEST_F(BustOutTest, TheLevelsCellsGiveColouredBricksAndTheirPowerUps) {
	axTestPicture level = Level(0, 0, 0, 0);
	SetCell(level, 0, 0, 255, 0, 0, 255);
	SetCell(level, 11, 8, 0, 0, 255, 100);
	// The values stand at the edges of the ranges: 1 to 127 gives a big paddle, 128 to 254 a
	// multi-ball, and 255 a plain brick.
	const uint8_t alphas[] = {1, 127, 128, 254};
	for (int i = 0; i < 4; i++) {
		SetCell(level, 5, i, 0, 255, 0, alphas[i]);
	}
	AddLevel(1, level);
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	// The two corner cells and the four in row 5; a cell of alpha 0 makes no brick.
	EXPECT_EQ(game->bricksLeft, 6);
	ASSERT_EQ(game->board[0].Num(), 1);
	const BOBrick *red = game->board[0][0];
	EXPECT_EQ(red->x, 11.0f);
	EXPECT_EQ(red->y, 24.0f);
	EXPECT_EQ(red->powerup, POWERUP_NONE);
	EXPECT_EQ(red->entity->color, axVec4(1, 0, 0, 1));
	EXPECT_STREQ(red->entity->materialName.Text(), "game/bustout/brick");
	// A row holds only the bricks it has, so the brick of column 8 is at index 0. Its place comes
	// from its cell: x is 11 + 8 * 68.78 and y is 24 + 11 * 21.33.
	ASSERT_EQ(game->board[11].Num(), 1);
	const BOBrick *last = game->board[11][0];
	EXPECT_NEAR(last->x, 561.22f, 0.01f);
	EXPECT_NEAR(last->y, 258.67f, 0.01f);
	EXPECT_EQ(last->powerup, POWERUP_BIGPADDLE);
	const int kinds[] = {POWERUP_BIGPADDLE, POWERUP_BIGPADDLE, POWERUP_MULTIBALL, POWERUP_MULTIBALL};
	ASSERT_EQ(game->board[5].Num(), 4);
	for (int i = 0; i < 4; i++) {
		SCOPED_TRACE(static_cast<int>(alphas[i]));
		EXPECT_EQ(game->board[5][i]->powerup, kinds[i]);
	}
}

TEST_F(BustOutTest, LevelsRepeatAfterTheLastImage) {
	AddLevel(1, Level(10, 0, 0, 255));
	AddLevel(2, Level(20, 0, 0, 255));
	AddLevel(3, Level(30, 0, 0, 255));
	// The keyword is matched in any case.
	axGameBustOutWindow *game = Started("\t\tNUMLEVELS 3\n");
	ASSERT_NE(game, nullptr);
	EXPECT_EQ(game->levelsLoaded, 3);
	// The red value tells which image a board came from: level 4 takes image (4 - 1) % 3 + 1 = 1
	// again.
	const float expected[] = {10, 20, 30, 10, 20};
	for (int level = 1; level <= 5; level++) {
		SCOPED_TRACE(level);
		// Started has already made the board of level 1, so only the later ones are asked for.
		if (level > 1) {
			game->onNewLevel.Assign(true);
			Frame();
		}
		EXPECT_EQ(game->level, level);
		ASSERT_GT(game->board[0].Num(), 0);
		EXPECT_FLOAT_EQ(game->board[0][0]->entity->color.x, expected[level - 1] / 255.0f);
	}
}

TEST_F(BustOutTest, AnImageWithoutAlphaIsAllPlainBricks) {
	// The picture's alpha is 0, which would mean no bricks at all, but a 24-bit file does not
	// carry it. The cells then count as opaque, giving 9 * 12 = 108.
	AddLevel(1, Level(0, 0, 200, 0), 24);
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	EXPECT_EQ(Bricks(game), 108);
	for (const axList<BOBrick *> &row : game->board) {
		for (int i = 0; i < row.Num(); i++) {
			EXPECT_EQ(row[i]->powerup, POWERUP_NONE);
		}
	}
}

TEST_F(BustOutTest, ImagesOfOtherSizesWarnAndStillMakeBoards) {
	// A board reads 9 * 12 * 4 = 432 bytes whatever the image's shape. The 10 x 12 image has more
	// than enough, while the single pixel fills one cell and leaves the others at alpha 0, without
	// bricks.
	struct sizeCase_t {
		const char *what;
		int width, height;
		int bricks;
		bool warned;
	} const cases[] = {
		{"10 x 12: its first 432 bytes", 10, 12, 108, true},
		{"1 x 1: one cell, the rest empty", 1, 1, 1, true},
		{"0 x 12: no pixels at all", 0, 12, 0, false},
	};
	for (const sizeCase_t &c : cases) {
		SCOPED_TRACE(c.what);
		common->Clear();
		// The first level has the right size, so a warning can only come from the second.
		AddLevel(1, Level(9, 9, 9, 255));
		AddLevel(2, Level(9, 9, 9, 255, c.width, c.height));
		axGameBustOutWindow *game = Started("\t\tnumLevels 2\n");
		ASSERT_NE(game, nullptr);
		// The odd image is level 2, so the game has to go on one level before its board can be
		// counted.
		game->onNewLevel.Assign(true);
		Frame();
		EXPECT_EQ(Bricks(game), c.bricks);
		const std::string warning = "Cinder Bust-Out level image not correct dimensions! (" + std::to_string(c.width) +
			" x " + std::to_string(c.height) + ")";
		const std::vector<std::string> &warnings = TestCommon().devWarnings;
		EXPECT_EQ(warnings.size() == 1 && warnings[0] == warning, c.warned) << (warnings.empty() ? "" : warnings[0]);
	}
}

TEST_F(BustOutTest, AHugeLevelImageGivesItsFirstCells) {
	// 16384 x 16384 in runs of 128 pixels: ten megabytes of file, a gibibyte
	// of pixels.
	std::string tga(18, '\0');
	// A run-length coded true-colour image. Sizes are stored low byte first, so 0x40 in the high
	// byte alone is 16384.
	tga[2] = 10;
	tga[12] = tga[14] = 0;
	tga[13] = tga[15] = 0x40;
	tga[16] = 32;
	tga[17] = 0x28;
	// One run of 128 equal pixels: a count byte, then blue, green, red and alpha. That makes red
	// 9, and the alpha of 200 gives multi-ball bricks.
	const char packet[5] = {static_cast<char>(0xff), 7, 8, 9, static_cast<char>(200)};
	const size_t packets = 16384u * 16384u / 128u;
	// The file grows to 2097152 packets of 5 bytes; reserving the room first avoids copying it
	// again and again.
	tga.reserve(tga.size() + packets * 5);
	for (size_t i = 0; i < packets; i++) {
		tga.append(packet, 5);
	}
	files.AddFile("guis/assets/bustout/level1.tga", tga);
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	EXPECT_EQ(Bricks(game), 108);
	EXPECT_EQ(game->board[0][0]->powerup, POWERUP_MULTIBALL);
	EXPECT_FLOAT_EQ(game->board[0][0]->entity->color.x, 9 / 255.0f);
}

TEST_F(BustOutTest, ACountOfLevelsOutsideItsRangeIsRefused) {
	AddLevel(1, Level(9, 9, 9, 255));
	for (const char *count : {"-5", "1000000000", "1025"}) {
		SCOPED_TRACE(count);
		common->Clear();
		// The first count is valid and loads one level; the refused second one must leave both the
		// count and the loaded level as they were.
		axGameBustOutWindow *game = Game(std::string("\t\tnumLevels 1\n\t\tnumLevels ") + count + "\n");
		ASSERT_NE(game, nullptr);
		EXPECT_EQ(game->numLevels, 1);
		EXPECT_EQ(game->levelsLoaded, 1);
		EXPECT_NE(common->printed.find(std::string("gameBustOutDef: numLevels ") + count + " is out of range"),
			std::string::npos);
	}
	// A second count in range changes the count, not what was loaded.
	axGameBustOutWindow *game = Game("\t\tnumLevels 1\n\t\tnumLevels 4\n");
	ASSERT_NE(game, nullptr);
	EXPECT_EQ(game->numLevels, 4);
	EXPECT_EQ(game->levelsLoaded, 1);
	game->onNewGame.Assign(true);
	game->level = 3;
	Frame();
	// Four levels are counted but one is loaded, so a full board can only have come from that
	// single image.
	EXPECT_EQ(Bricks(game), 108);
}

TEST_F(BustOutTest, ALaunchLeavesAboveThePaddleUpAndToTheRight) {
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	Cursor(200, 300);
	// The paddle follows the cursor only in a step. Its 96 units are centred on 200, which puts
	// the left edge at 152.
	Frame();
	EXPECT_EQ(game->paddle->x, 152.0f);
	Click();
	ASSERT_EQ(game->ballList.Num(), 1);
	EXPECT_EQ(game->liveBalls, 1);
	const BOEntity *ball = game->ballList[0];
	EXPECT_EQ(ball->position, axVec2(200, 430));
	// The direction is one right to two up at speed 250: 250 / sqrt(5) is 111.80, and twice that
	// is 223.61.
	EXPECT_NEAR(ball->velocity.x, 111.80f, 0.2f);
	EXPECT_NEAR(ball->velocity.y, -223.61f, 0.4f);
	EXPECT_TRUE(ball->visible);
	// A second click while it flies does nothing.
	Click();
	EXPECT_EQ(game->ballList.Num(), 1);
}

TEST_F(BustOutTest, AClickWithoutAGameLaunchesABallThatWaits) {
	axGameBustOutWindow *game = Game();
	ASSERT_NE(game, nullptr);
	Click();
	ASSERT_EQ(game->ballList.Num(), 1);
	const axVec2 at = game->ballList[0]->position;
	// The launch does not need a running game, but the steps do, so the ball stays where it was
	// put.
	Frames(10);
	EXPECT_EQ(game->ballList[0]->position, at);
	EXPECT_EQ(at, axVec2(308, 430));
}

TEST_F(BustOutTest, TheFirstCeilingHitOfABoardSpeedsTheBallsUp) {
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	BOEntity *ball = game->NewBall();
	ball->position = axVec2(300, 10);
	ball->velocity = axVec2(0, -250);
	game->StepBalls();
	// The first hit raises the speed by a quarter, 250 * 1.25; the second leaves it, as a board
	// gives this only once.
	EXPECT_FLOAT_EQ(game->ballSpeed, 312.5f);
	// The rise goes to ballSpeed; this ball leaves the step with its old speed, only turned round.
	EXPECT_EQ(ball->velocity.y, 250.0f);
	ball->velocity.y = -250;
	game->StepBalls();
	EXPECT_FLOAT_EQ(game->ballSpeed, 312.5f);
	const std::vector<std::string> expected = {"arcade_ballbounce@1", "arcade_ballbounce@2"};
	EXPECT_EQ(Played(), expected);
}

TEST_F(BustOutTest, ThePaddleSendsTheBallByWhereItLands) {
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	game->paddle->x = 200;
	game->paddleMotion = 4;
	BOEntity *ball = game->NewBall();
	// Left edge plus the paddle's motion at the paddle's centre, centre just
	// above its top.
	ball->position = axVec2(200 + 48 - 4, 440 - 12 - 5);
	ball->velocity = axVec2(100, 200);
	game->StepBalls();
	// At the paddle's centre the ball keeps its direction with y turned up, and is scaled to the
	// ball speed: (100, 200) leaves as about (111.8, -223.6).
	const axVec2 expected = BO_Normalized(axVec2(100, -200)) * 250.0f;
	EXPECT_NEAR(ball->velocity.x, expected.x, 0.001f);
	EXPECT_NEAR(ball->velocity.y, expected.y, 0.001f);
	EXPECT_EQ(Played(), std::vector<std::string>{"arcade_ballbounce@1"});
}

TEST_F(BustOutTest, TheLastBrickCompletesTheLevelInItsStep) {
	axTestPicture level = Level(0, 0, 0, 0);
	SetCell(level, 11, 4, 255, 255, 255, 255);
	AddLevel(1, level);
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	ASSERT_EQ(game->bricksLeft, 1);
	const BOBrick *brick = game->board[11][0];
	// Kept because the brick is gone after the step. From then on the pointer is only looked up by
	// address and must not be followed.
	BOEntity *sprite = brick->entity;
	BOEntity *ball = game->NewBall();
	ball->SetVisible(true);
	// Its centre two units under the brick.
	ball->position = axVec2(brick->x + 20, brick->y + brick->height + 2 - 12);
	ball->velocity = axVec2(0, -250);
	Cursor(100, 300);
	Frame();
	EXPECT_EQ(game->bricksLeft, 0);
	EXPECT_EQ(Bricks(game), 0);
	EXPECT_EQ(game->entityList.FindIndex(sprite), -1);
	EXPECT_TRUE(Raised("levelComplete"));
	EXPECT_EQ(game->liveBalls, 0);
	EXPECT_EQ(game->ballList.Num(), 0);
	// Taken out of play; its sprite goes at the next step.
	ASSERT_GE(game->entityList.FindIndex(ball), 0);
	EXPECT_TRUE(ball->removed);
	// The ball leaves the entity list here, so its fields may be read before this frame but not
	// after it.
	Frame();
	EXPECT_EQ(game->entityList.FindIndex(ball), -1);
	EXPECT_STREQ(gui->GetStateString("player_score"), "100");
}

TEST_F(BustOutTest, LosingTheLastBallWithNoneInReserveEndsTheGame) {
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	struct lossCase_t {
		int reserve;
		const char *sound;
		int reserveAfter;
		bool ended;
	} const cases[] = {{1, "arcade_missedball@6", 0, false}, {0, "arcade_sadsound@6", 0, true}};
	for (const lossCase_t &c : cases) {
		SCOPED_TRACE(c.reserve);
		ClearPlayed();
		game->ballsRemaining = c.reserve;
		BOEntity *ball = game->NewBall();
		// Just past the bottom edge at 480, so the next step counts the ball as lost.
		ball->position = axVec2(300, 481);
		Frame();
		EXPECT_EQ(game->liveBalls, 0);
		EXPECT_EQ(game->ballsRemaining, c.reserveAfter);
		EXPECT_EQ(game->gameEnded, c.ended);
		ASSERT_FALSE(Played().empty());
		// The sound of the loss has to come first, before the GameOver event when there is one.
		EXPECT_EQ(Played()[0], c.sound);
		EXPECT_EQ(Raised("GameOver"), c.ended);
	}
}

TEST_F(BustOutTest, TheHundredthBrickEarnsABall) {
	AddLevel(1, Level(1, 2, 3, 255));
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	// One brick is worth 100, so the next hit brings the score to 10000. That earns a ball and
	// moves the next threshold on by another 10000.
	game->score = 9900;
	game->ballsRemaining = 3;
	BOEntity *ball = game->NewBall();
	const BOBrick *brick = game->board[11][0];
	ball->position = axVec2(brick->x + 10, brick->y + brick->height + 1 - 12);
	ball->velocity = axVec2(0, -250);
	Cursor(500, 0);
	Frame();
	EXPECT_EQ(game->score, 10000);
	EXPECT_EQ(game->ballsRemaining, 4);
	EXPECT_EQ(game->nextBallScore, 20000);
	EXPECT_TRUE(Raised("extraBall"));
	const std::vector<std::string> played = Played();
	EXPECT_NE(std::find(played.begin(), played.end(), "arcade_extraball@6"), played.end());
	EXPECT_STREQ(gui->GetStateString("next_ball_score"), "20000");
	EXPECT_STREQ(gui->GetStateString("balls_remaining"), "4");
}

TEST_F(BustOutTest, EachLevelPlaysFasterUpToLevelFour) {
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	// The first request goes from level 1 to level 2. Each level then adds 50 until 450 at level
	// 4, which levels 5 and 6 keep.
	const float speeds[] = {350, 400, 450, 450, 450};
	for (float speed : speeds) {
		game->onNewLevel.Assign(true);
		Frame();
		SCOPED_TRACE(game->level);
		EXPECT_FLOAT_EQ(game->ballSpeed, speed);
		EXPECT_STREQ(gui->GetStateString("current_level"), std::to_string(game->level).c_str());
	}
}

TEST_F(BustOutTest, ANewGameWritesNoStateKeys) {
	AddLevel(1, Level(1, 2, 3, 255));
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	for (const char *key : {"player_score", "balls_remaining", "current_level", "next_ball_score"}) {
		// The default comes back only for a key that was never set, which tells such a key from
		// one holding an empty text.
		EXPECT_STREQ(gui->GetStateString(key, "none"), "none") << key;
	}
	EXPECT_TRUE(static_cast<bool>(game->gamerunning));
	EXPECT_EQ(Bricks(game), 108);
}

TEST_F(BustOutTest, ABigPaddleLastsFifteenSecondsFromItsLastCatch) {
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	Cursor(300, 0);
	const auto catchAt = [&](int t) {
		BOBrick brick;
		// Its centre five units over the paddle.
		brick.x = 250;
		// The paddle's top is at 440 and half a brick's height is about 10.5, so the power-up
		// falls onto the paddle within the one step below.
		brick.y = 440 - 5 - 10.5f;
		brick.powerup = POWERUP_BIGPADDLE;
		game->DropPowerUp(&brick);
		Frame(t);
	};
	catchAt(1000);
	// The catch at 1000 plus 15000 ms. The frame at 15984 is still inside that time, and the one
	// at exactly 16000 ends it.
	EXPECT_EQ(game->bigPaddleUntil, 16000);
	Frame(15984);
	EXPECT_EQ(game->paddle->width, 160.0f);
	EXPECT_STREQ(game->paddle->entity->materialName.Text(), "game/bustout/doublepaddle");
	// The wide paddle stays centred on the cursor: 300 less half of 160.
	EXPECT_EQ(game->paddle->x, 220.0f);
	Frame(16000);
	EXPECT_EQ(game->paddle->width, 96.0f);
	EXPECT_STREQ(game->paddle->entity->materialName.Text(), "game/bustout/paddle");
	catchAt(20000);
	catchAt(30000);
	// The second catch starts the 15 seconds again from 30000 and does not add to the time left
	// from the first.
	EXPECT_EQ(game->bigPaddleUntil, 45000);
	ASSERT_FALSE(Played().empty());
	EXPECT_EQ(Played()[0], "arcade_powerup@6");
}

TEST_F(BustOutTest, AMultiBallCatchMakesThreeBallsOfOne) {
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	Cursor(300, 0);
	// Brings the paddle under the cursor, spanning 252 to 348, before the power-up is dropped over
	// it.
	Frame();
	BOEntity *first = game->NewBall();
	first->SetVisible(true);
	first->position = axVec2(100, 100);
	first->velocity = axVec2(0, -250);
	BOBrick brick;
	brick.x = 260;
	brick.y = 440 - 5 - 10.5f;
	brick.powerup = POWERUP_MULTIBALL;
	game->DropPowerUp(&brick);
	Frame();
	EXPECT_EQ(game->liveBalls, 3);
	ASSERT_EQ(game->ballList.Num(), 3);
	for (int i = 1; i < 3; i++) {
		const BOEntity *ball = game->ballList[i];
		EXPECT_TRUE(ball->visible);
		EXPECT_NEAR(BO_Length(ball->velocity), 250.0f, 1.0f);
		// The new balls take the first one's velocity with x moved by 35 either way, scaled back
		// to 250: 35 * 250 / 252.4 is about 34.7.
		EXPECT_NEAR(ball->velocity.x, (i == 1 ? -35.0f : 35.0f) * 250.0f / BO_Length(axVec2(35, 250)), 0.5f);
	}
	EXPECT_TRUE(game->powerUpList.Num() == 0);
}

TEST_F(BustOutTest, TwoBouncingBallsAdvanceTheSharedChannelTwice) {
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	BOEntity *wall = game->NewBall();
	// The ball is 24 wide, so at 620 it reaches past the right edge at 640 and bounces.
	wall->position = axVec2(620, 200);
	wall->velocity = axVec2(100, 100);
	BOEntity *free = game->NewBall();
	free->position = axVec2(300, 300);
	free->velocity = axVec2(100, 100);
	game->StepBalls();
	const std::vector<std::string> expected = {"arcade_ballbounce@1", "arcade_ballbounce@2"};
	EXPECT_EQ(Played(), expected);
	// Channels 1 and 2 are used, so 3 is next. The starting 1 comes from the fixture's SetUp.
	EXPECT_EQ(axGameBustOutWindow::bounceChannel, 3);
	// The next pass's two sounds take 3, then 1 again.
	ClearPlayed();
	// The bounce sent the ball left; it must head right again to hit the wall in the next pass.
	wall->velocity.x = 100;
	game->StepBalls();
	const std::vector<std::string> wrapped = {"arcade_ballbounce@3", "arcade_ballbounce@1"};
	EXPECT_EQ(Played(), wrapped);
}

TEST_F(BustOutTest, ANewGameTakesTheOldBallsOutOfPlay) {
	axGameBustOutWindow *game = Started();
	ASSERT_NE(game, nullptr);
	Click();
	Frames(3);
	ASSERT_EQ(game->liveBalls, 1);
	game->onNewGame.Assign(true);
	Frame();
	EXPECT_EQ(game->liveBalls, 0);
	EXPECT_EQ(game->ballList.Num(), 0);
	// Two hundred steps later (long past any fall) a click still launches.
	Frames(200);
	// The old ball must not be counted as lost later on. The count has to be exactly 0, because a
	// click launches only when no ball is live.
	EXPECT_EQ(game->liveBalls, 0);
	Click();
	EXPECT_EQ(game->liveBalls, 1);
}

TEST_F(BustOutTest, AWindowOfNoSizePlays) {
	AddLevel(1, Level(1, 2, 3, 255));
	gui = Load(GameGui("gameBustOutDef", "\t\tnumLevels 1\n", "0, 0, 0, 0").c_str(), NextPath());
	ASSERT_NE(gui, nullptr);
	axGameBustOutWindow *game = dynamic_cast<axGameBustOutWindow *>(Win(gui, "Game"));
	ASSERT_NE(game, nullptr);
	game->onNewGame.Assign(true);
	// Sent before any step, while the new game is still only requested.
	Click();
	Frames(300);
	EXPECT_TRUE(static_cast<bool>(game->gamerunning));
	EXPECT_EQ(game->liveBalls, 0);
	// The launched ball is no longer live, and the reserve has not paid for it.
	EXPECT_EQ(game->ballsRemaining, 3);
}
