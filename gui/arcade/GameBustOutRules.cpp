// The brick-breaker's rules: paddle, balls, bricks, power-ups and the score.
#include "gui/UserInterfaceLocal.h"
#include "gui/arcade/BOBrick.h"
#include "gui/arcade/BOEntity.h"
#include "gui/arcade/GameBustOutWindow.h"

namespace {

// Runs the brick-breaker one step at a time. StepGame answers the request flags, then moves the
// paddle, the balls and the power-ups, updates the sprites and reports the score last. Sprites
// live in entityList, while ballList, powerUpList, the paddle and the bricks merely point at them.
// To take a sprite out, the rules set its removed mark, and DeleteRemovedSprites later unlinks and
// deletes it. liveBalls is kept in step with ballList, and reaching 0 in StepBalls costs a ball or
// ends the game.
constexpr float SCREEN_BOTTOM = 480.0f;
constexpr float CEILING = 20.0f;
constexpr float RIGHT_WALL = 608.0f;
constexpr float LEFT_WALL = 8.0f;
constexpr float BALL_SIZE = 24.0f;
constexpr int BIG_PADDLE_MSEC = 15000;
constexpr int EXTRA_BALL_POINTS = 10000;
constexpr int BRICK_POINTS = 100;
constexpr int EFFECTS_CHANNEL = 6;

} // namespace

int axGameBustOutWindow::bounceChannel = 1;

void axGameBustOutWindow::PlayBounceSound(const char *shader) {
	GUI_PlayArcadeSound(shader, bounceChannel);
	// Goes 1, 2, 3 and back to 1, so that a quick second bounce does not use the channel of the
	// first.
	bounceChannel = bounceChannel % 3 + 1;
}

void axGameBustOutWindow::StepGame() {
	if (onNewGame) {
		ResetState();
		BuildBoard();
		gamerunning.Assign(true);
	}
	if (onContinue) {
		gameEnded = false;
		ballsRemaining = 3;
		onContinue.Assign(false);
	}
	if (onNewLevel) {
		level = GUI_WrapAdd(level, 1);
		ClearBoard();
		BuildBoard();
		// Level 2 gives 350 and level 3 gives 400; from level 4 the speed stays at 450.
		ballSpeed = level >= 4 ? 450.0f : 250.0f * (1.0f + 0.2f * static_cast<float>(level));
		// Makes this step send the new level number to the GUI.
		scorePending = true;
		onNewLevel.Assign(false);
	}
	if (!gamerunning) {
		return;
	}
	StepPaddle();
	StepBallsIfLive();
	StepPowerUps();
	const int time = gui->GetTime();
	for (int i = 0; i < entityList.Num(); i++) {
		entityList[i]->Update(frameStep, time);
	}
	// Runs after the updates and before the score, so sprites that ScoreChanged marks wait for the
	// next step.
	DeleteRemovedSprites();
	if (scorePending) {
		ScoreChanged();
		scorePending = false;
	}
}

void axGameBustOutWindow::DeleteRemovedSprites() {
	// Goes backwards so that removing an entry does not shift those still to be visited.
	for (int i = entityList.Num() - 1; i >= 0; i--) {
		BOEntity *sprite = entityList[i];
		if (!sprite->removed) {
			continue;
		}
		// A restored record may have named the sprite from a second place.
		for (int b = ballList.Num() - 1; b >= 0; b--) {
			if (ballList[b] == sprite) {
				ballList.RemoveIndex(b);
				liveBalls--;
			}
		}
		for (int p = powerUpList.Num() - 1; p >= 0; p--) {
			if (powerUpList[p] == sprite) {
				powerUpList.RemoveIndex(p);
			}
		}
		if (paddle->entity == sprite) {
			paddle->entity = nullptr;
		}
		for (axList<BOBrick *> &row : board) {
			for (int b = 0; b < row.Num(); b++) {
				if (row[b]->entity == sprite) {
					row[b]->entity = nullptr;
				}
			}
		}
		// Every pointer to the sprite found in the lists, the paddle and the bricks has been
		// dropped by now.
		delete sprite;
		entityList.RemoveIndex(i);
	}
}

// Makes a hidden ball, counted and listed but without a velocity; the caller places it and shows
// it.
BOEntity *axGameBustOutWindow::NewBall() {
	BOEntity *ball = new BOEntity(this);
	ball->position = axVec2(300, 416);
	ball->SetMaterial("game/bustout/ball");
	ball->SetSize(BALL_SIZE, BALL_SIZE);
	ball->SetVisible(false);
	liveBalls++;
	ballList.Append(ball);
	entityList.Append(ball);
	return ball;
}

void axGameBustOutWindow::LaunchBall() {
	BOEntity *ball = NewBall();
	ball->SetVisible(true);
	const float paddleX = paddle->entity ? paddle->entity->position.x : paddle->x;
	ball->position = axVec2(paddleX + 48, 430);
	// Sets off up and to the right, two up for one across.
	ball->velocity = BO_Normalized(axVec2(1, -2)) * ballSpeed;
}

void axGameBustOutWindow::StepPaddle() {
	const float cursorX = gui->CursorX();
	const float oldX = paddle->x;
	const bool big = bigPaddleUntil > gui->GetTime();
	// Centres the paddle on the cursor: at 320 the left edge is 272, or 240 for the big paddle.
	paddle->x = cursorX - (big ? 80.0f : 48.0f);
	paddle->width = big ? 160.0f : 96.0f;
	if (BOEntity *sprite = paddle->entity) {
		sprite->width = paddle->width;
		sprite->SetMaterial(big ? "game/bustout/doublepaddle" : "game/bustout/paddle");
		sprite->position.x = paddle->x;
	}
	// StepBalls uses this shift to let a moving paddle steer the ball.
	paddleMotion = paddle->x - oldX;
}

void axGameBustOutWindow::StepBallsIfLive() {
	// Without this test StepBalls would find no ball in play and take one from ballsRemaining at
	// every step.
	if (liveBalls != 0) {
		StepBalls();
	}
}

// Handles each ball in turn: lost below the screen, ceiling, walls, paddle and then bricks. Lost
// balls are unlinked in a second pass, so the first can run forwards.
void axGameBustOutWindow::StepBalls() {
	bool bounced = false;
	bool brickHit = false;
	const bool big = bigPaddleUntil > gui->GetTime();
	for (int i = 0; i < ballList.Num(); i++) {
		BOEntity *ball = ballList[i];
		const axVec2 pos = ball->position;
		axVec2 &v = ball->velocity;
		if (pos.y > SCREEN_BOTTOM) {
			ball->removed = true;
			continue;
		}
		// Turns the ball only while it is heading out; one still beyond the edge on the next step
		// would otherwise be turned back again. The walls work the same way.
		if (pos.y < CEILING && v.y < 0.0f) {
			v.y = -v.y;
			bounced = true;
			if (!ceilingHit) {
				ceilingHit = true;
				// Happens once for each board. The ball keeps its present speed until a paddle
				// bounce applies the new one.
				ballSpeed *= 1.25f;
			}
		}
		if ((pos.x > RIGHT_WALL && v.x > 0.0f) || (pos.x < LEFT_WALL && v.x < 0.0f)) {
			v.x = -v.x;
			bounced = true;
		}
		const axVec2 centre = pos + axVec2(BALL_SIZE / 2, BALL_SIZE / 2);
		const int side = paddle->HitTest(centre, v);
		if (side == HIT_ABOVE && v.y > 0.0f) {
			const float half = big ? 80.0f : 48.0f;
			// The further from the paddle's middle, the flatter the rebound. With the paddle at
			// 272 and still, a ball at 340 moving 100 across gets (340 - 320) * 2 + 100 = 140.
			const float nx = ((pos.x + paddleMotion) - (paddle->x + half)) * 2.0f + v.x;
			v = BO_Normalized(axVec2(nx, -v.y)) * ballSpeed;
			bounced = true;
		} else if (side == HIT_SIDE && v.y > 0.0f) {
			v.x = -v.x;
			bounced = true;
		}
		bool hitOne = false;
		// A ball breaks one brick a step at most; a second could turn it straight back.
		for (int row = 0; row < BOARD_ROWS && !hitOne; row++) {
			for (int b = 0; b < board[row].Num(); b++) {
				BOBrick *brick = board[row][b];
				const int brickSide = brick->HitTest(centre, v);
				if (brickSide == HIT_NONE) {
					continue;
				}
				brick->broken = true;
				if (brick->entity) {
					brick->entity->fadingOut = true;
				}
				if (brick->powerup > POWERUP_NONE) {
					// Has to come before the delete below, since it reads the brick's place and
					// kind.
					DropPowerUp(brick);
				}
				bricksLeft = GUI_WrapAdd(bricksLeft, -1);
				scorePending = true;
				score = GUI_WrapAdd(score, BRICK_POINTS);
				if (bricksLeft == 0 && brick->entity) {
					// The last brick's sprite goes at once instead of fading.
					brick->entity->removed = true;
				}
				board[row].RemoveIndex(b);
				delete brick;
				if (brickSide == HIT_SIDE) {
					v.x = -v.x;
				} else {
					v.y = -v.y;
				}
				PlayBounceSound(bounced ? "arcade_ballbounce" : "arcade_brickhit");
				brickHit = true;
				hitOne = true;
				break;
			}
		}
		if (hitOne) {
			continue;
		}
		if (bounced) {
			PlayBounceSound("arcade_ballbounce");
		} else if (brickHit) {
			PlayBounceSound("arcade_brickhit");
		}
	}
	for (int i = ballList.Num() - 1; i >= 0; i--) {
		if (ballList[i]->removed) {
			ballList.RemoveIndex(i);
			liveBalls--;
		}
	}
	if (liveBalls != 0) {
		return;
	}
	// ballsRemaining counts spares: losing a ball with 1 left brings it to 0 and play goes on, and
	// losing the next ends the game.
	if (ballsRemaining == 0) {
		gameEnded = true;
		GUI_PlayArcadeSound("arcade_sadsound", EFFECTS_CHANNEL);
	} else {
		ballsRemaining = GUI_WrapAdd(ballsRemaining, -1);
		GUI_PlayArcadeSound("arcade_missedball", EFFECTS_CHANNEL);
	}
	DropAllPowerUps();
	scorePending = true;
}

// The sprite starts at the brick's corner and falls straight down. It goes into powerUpList for
// the catching test and into entityList, which keeps it.
BOEntity *axGameBustOutWindow::DropPowerUp(const BOBrick *brick) {
	BOEntity *sprite = new BOEntity(this);
	sprite->powerup = brick->powerup;
	sprite->position = axVec2(brick->x, brick->y);
	sprite->velocity = axVec2(0, 64);
	sprite->SetMaterial(brick->powerup == POWERUP_BIGPADDLE
			? "game/bustout/powerup_bigpaddle"
			: (brick->powerup == POWERUP_MULTIBALL ? "game/bustout/powerup_multiball" : "textures/common/nodraw"));
	sprite->SetSize(68, 21);
	sprite->SetVisible(true);
	powerUpList.Append(sprite);
	entityList.Append(sprite);
	return sprite;
}

void axGameBustOutWindow::StepPowerUps() {
	const int time = gui->GetTime();
	for (int i = 0; i < powerUpList.Num(); i++) {
		BOEntity *powerUp = powerUpList[i];
		if (powerUp->position.y > SCREEN_BOTTOM) {
			powerUpList.RemoveIndex(i);
			powerUp->removed = true;
			continue;
		}
		const axVec2 centre = powerUp->position + axVec2(powerUp->width / 2, powerUp->height / 2);
		if (paddle->HitTest(centre, powerUp->velocity) == HIT_NONE) {
			continue;
		}
		if (powerUp->powerup == POWERUP_BIGPADDLE) {
			// Another catch restarts the 15 seconds from now; it does not add to what is left.
			bigPaddleUntil = GUI_WrapAdd(time, BIG_PADDLE_MSEC);
		} else if (powerUp->powerup == POWERUP_MULTIBALL) {
			for (const float turn : {-35.0f, 35.0f}) {
				// Made before ballList[0] is read, so the list cannot be empty there.
				BOEntity *ball = NewBall();
				const BOEntity *first = ballList[0];
				ball->position = first->position;
				// A first ball moving (100, -200) gives directions (65, -200) and (135, -200),
				// both then set to ballSpeed.
				ball->velocity = BO_Normalized(first->velocity + axVec2(turn, 0)) * ballSpeed;
				ball->SetVisible(true);
			}
		}
		GUI_PlayArcadeSound("arcade_powerup", EFFECTS_CHANNEL);
		powerUpList.RemoveIndex(i);
		powerUp->removed = true;
	}
}

void axGameBustOutWindow::ScoreChanged() {
	if (gameEnded) {
		gui->HandleNamedEvent("GameOver");
		return;
	}
	if (bricksLeft == 0) {
		// Empties the balls directly, so finishing a level costs none. The next board waits for
		// the onNewLevel flag.
		DropAllBalls();
		gui->HandleNamedEvent("levelComplete");
	}
	if (score >= nextBallScore) {
		ballsRemaining = GUI_WrapAdd(ballsRemaining, 1);
		gui->HandleNamedEvent("extraBall");
		GUI_PlayArcadeSound("arcade_extraball", EFFECTS_CHANNEL);
		// Counted from the score just reached, so an extra ball at 10000 puts the next at 20000.
		nextBallScore = GUI_WrapAdd(score, EXTRA_BALL_POINTS);
	}
	gui->SetStateString("player_score", axStr::FormatRotating("%i", score));
	gui->SetStateString("balls_remaining", axStr::FormatRotating("%i", ballsRemaining));
	gui->SetStateString("current_level", axStr::FormatRotating("%i", level));
	gui->SetStateString("next_ball_score", axStr::FormatRotating("%i", nextBallScore));
}

void axGameBustOutWindow::DropAllPowerUps() {
	for (int i = 0; i < powerUpList.Num(); i++) {
		powerUpList[i]->removed = true;
	}
	// The sprites are only marked; entityList still holds them until they are deleted.
	powerUpList.Clear();
}

void axGameBustOutWindow::DropAllBalls() {
	for (int i = 0; i < ballList.Num(); i++) {
		ballList[i]->removed = true;
	}
	ballList.Clear();
	liveBalls = 0;
}
