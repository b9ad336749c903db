// The turret game's rules: firing, the bear's flight, the helicopter, the
// wind and the score.
#include <algorithm>
#include <cmath>

#include "framework/CVarSystem.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/arcade/BSEntity.h"
#include "gui/arcade/GameBearShootWindow.h"
#include "lib/math/Math.h"

namespace {

// Runs the game one step at a time. StepGame first answers the new-game and continue requests,
// then fires, steers the bear and the helicopter, changes the wind and turns the turret. These
// rules mostly set velocities, and the sprites' Update, called after them, does the moving. The
// clock and the score come last: a hit or the end of time just raises scorePending, and
// ScoreChanged then tells the GUI. Firing and flight are tied together by events, since Fire
// disables the GUI's fire button and StepBear enables it again once the bear has shrunk away.
constexpr float GROUND_Y = 380.0f;
constexpr float GRAVITY = 240.0f;
constexpr float MIN_BOUNCE_SPEED = 25.0f;
constexpr float PATROL_SPEED = 30.0f;

} // namespace

void axGameBearShootWindow::StepGame() {
	if (onNewGame) {
		// Clears all four request flags, so onNewGame is answered once; gamerunning is cleared
		// with them and has to be set again below.
		ResetState();
		if (goal) {
			goal->position = axVec2(550, 164);
			goal->velocity = axVec2(0, 0);
		}
		if (helicopter) {
			helicopter->position = axVec2(550, 100);
			helicopter->velocity = axVec2(0, 0);
		}
		if (bear) {
			bear->SetVisible(false);
		}
		bearTurretAngle.SetFloat(0.0f);
		bearTurretForce.SetFloat(200.0f);
		gamerunning.Assign(true);
	}
	if (onContinue) {
		gameEnded = false;
		onContinue.Assign(false);
		// Level and hits are kept; a continue buys another 60 seconds.
		timeLeft = 60.0f;
	}
	if (!gamerunning) {
		return;
	}
	const int time = gui->GetTime();
	FireIfRequested();
	if (bear) {
		StepBear(time);
	}
	if (helicopter && goal) {
		StepHelicopter();
	}
	// A reset leaves nextWindChange at 0, so a new game gets its first wind on the first step with
	// a time above 0.
	if (nextWindChange < time) {
		ChangeWind(time);
	}
	if (turret) {
		// Comes after firing, so a shot in this step has used the aimAngle left by the step
		// before.
		aimAngle = bearTurretAngle.GetFloat();
		turret->rotation = aimAngle;
	}
	for (int i = 0; i < entityList.Num(); i++) {
		entityList[i]->Update(frameStep);
	}
	timeLeft -= frameStep;
	timeLeft = timeLeft > 99999.0f ? 99999.0f : (timeLeft < 0.0f ? 0.0f : timeLeft);
	gui->SetStateString("time_remaining", axStr::FormatRotating("%2.1f", timeLeft));
	// gameEnded holds this to one report until a continue or a new game clears it.
	if (!(timeLeft > 0.0f) && !gameEnded) {
		gameEnded = true;
		scorePending = true;
	}
	if (scorePending) {
		ScoreChanged();
		scorePending = false;
	}
}

void axGameBearShootWindow::FireIfRequested() {
	if (onFire) {
		Fire();
	}
}

void axGameBearShootWindow::AimAtCursor() {
	const float dx = gui->CursorX() - 80.0f;
	const float dy = gui->CursorY() - 348.0f;
	const float length = std::sqrt(dx * dx + dy * dy);
	if (length == 0.0f) {
		return;
	}
	// Clamped because rounding could push the ratio past 1, where acos has no result. The angle
	// has no sign: a cursor straight above the pivot gives 90, and one to the left gives more and
	// is cut to 90.
	const float angle = std::acos(std::max(-1.0f, std::min(1.0f, dx / length))) * axMath::RAD2DEG;
	aimAngle = std::min(angle, 90.0f);
}

void axGameBearShootWindow::Fire() {
	gui->HandleNamedEvent("DisableFireButton");
	GUI_PlayArcadeSound("arcade_captainshoot", -1);
	const float a = aimAngle * axMath::DEG2RAD;
	const float c = std::cos(a);
	const float s = std::sin(a);
	// Keeps some forward motion at steep angles: 1 at 0 degrees, 0.59 at 60 and still 0.18 at 90.
	const float dirX = c + (1.0f - c) * 0.18f;
	launchForce = bearTurretForce.GetFloat();
	if (bear) {
		bear->SetVisible(true);
		// Any value but 0 marks a bear in play; the first shrinking step replaces it with the size
		// in pixels.
		bearSize = 1.0f;
		bear->SetSize(24, 24);
		// Starts 96 pixels along the barrel, at (176, 334) for angle 0. The sine is subtracted
		// because y grows downwards.
		bear->position = axVec2(80 + 96 * dirX, 334 - 96 * s);
		bear->velocity = axVec2(launchForce * dirX, -launchForce * s);
	}
	if (gunBlast) {
		gunBlast->position = axVec2(55 + 96 * dirX, 310 - 100 * s);
		gunBlast->SetVisible(true);
		gunBlast->color.w = 1.0f;
		gunBlast->rotation = aimAngle;
		gunBlast->fadingOut = true;
	}
	bearScored = false;
	onFire.Assign(false);
}

// Applies gravity and wind, tests for a hit, bounces on the ground and then runs the shrinking
// that ends each shot. Positions change later, in Update.
void axGameBearShootWindow::StepBear(int time) {
	bool startShrink = false;
	bear->velocity.y += GRAVITY * frameStep;
	bear->velocity.x += windStrength * frameStep;

	if (!bearScored && !gameEnded && helicopter) {
		const float cx = bear->position.x + bear->width / 2;
		const float cy = bear->position.y + bear->height / 2;
		const BSEntity *h = helicopter;
		// The bear's centre must lie inside a box smaller than the sprite: with the helicopter at
		// (550, 100) and 64 x 64, x between 566 and 585 and y between 112 and 157.
		if (h->position.x + 16 < cx && cx < h->position.x + h->width - 29 && h->position.y + 12 < cy &&
			cy < h->position.y + h->height - 7) {
			helicopter->SetMaterial("game/bearshoot/helicopter_broken");
			helicopter->velocity.y = 230;
			if (goal) {
				goal->velocity.y = 230;
			}
			GUI_PlayArcadeSound("arcade_balloonpop", -1);
			bear->SetVisible(false);
			// The bear is thrown back to the left at two thirds of its speed, whichever way it
			// came.
			if (bear->velocity.x > 0) {
				bear->velocity.x = -bear->velocity.x;
			}
			bear->velocity *= 0.666f;
			scorePending = true;
			bearScored = true;
			startShrink = true;
		}
	}

	if (bear->position.y > GROUND_Y) {
		bear->position.y = GROUND_Y;
		// A velocity of (30, 40) has length 50 and leaves as (15, -20); below 25 the bear stops
		// instead of bouncing ever smaller.
		if (bear->velocity.Length() >= MIN_BOUNCE_SPEED) {
			bear->velocity.y = -bear->velocity.y;
			bear->velocity *= 0.5f;
			if (bearSize != 0.0f) {
				GUI_PlayArcadeSound("arcade_balloonpop", -1);
			}
			startShrink = true;
		} else {
			bear->velocity = axVec2(0, 0);
		}
	}

	// Level flight to the right gives 0, straight up 90 and straight down -90, the same sense as
	// the turret's angle.
	bear->rotation = std::atan2(bear->velocity.x, bear->velocity.y) * axMath::RAD2DEG - 90.0f;

	float t;
	if (bearShrinking) {
		t = static_cast<float>(GUI_WrapSub(time, shrinkStart));
	} else {
		// Shrinking starts on a hit, on a bounce or past x 650; a bear already at size 0 has
		// finished.
		if (bearSize == 0.0f || (!(bear->position.x > 650.0f) && !startShrink)) {
			return;
		}
		bearShrinking = true;
		shrinkStart = time;
		t = 0.0f;
	}
	// t is in milliseconds: the size reaches 0 after about 750, or after 2000 following a hit,
	// which leaves time for the wreck to fall.
	const float size = 24.0f * (1.0f - t * (bearScored ? 0.0005f : 0.0013333333f));
	bearSize = size;
	bear->SetSize(size, size);
	if (!(size < 0.0f)) {
		return;
	}
	gui->HandleNamedEvent("EnableFireButton");
	bearSize = 0.0f;
	bearShrinking = false;
	if (!bearScored) {
		return;
	}
	// Level 1 gives 0, so the target hangs still; level 3 gives 60.
	const float speed = (static_cast<float>(level) - 1.0f) * PATROL_SPEED;
	if (goal) {
		goal->SetMaterial("game/bearshoot/goal");
		goal->position = axVec2(550, 164);
		goal->velocity = axVec2(0, speed);
		goal->color.w = 0.0f;
		goal->fadingIn = true;
		goal->fadingOut = false;
	}
	if (helicopter) {
		helicopter->SetVisible(true);
		helicopter->SetMaterial("game/bearshoot/helicopter");
		helicopter->position = axVec2(550, 100);
		// Takes the goal's speed so that the two keep moving as one.
		helicopter->velocity = axVec2(0, goal ? goal->velocity.y : speed);
		helicopter->color.w = 0.0f;
		helicopter->fadingIn = true;
		helicopter->fadingOut = false;
	}
}

// Needs both helicopter and goal, which StepGame checks. After a hit it waits for the wreck to
// pass y 264 and fades both out; otherwise it patrols.
void axGameBearShootWindow::StepHelicopter() {
	if (bearScored && bearShrinking) {
		// The speed is zeroed on landing, so this test passes once for each fall.
		if (helicopter->velocity.y != 0.0f && helicopter->position.y > 264.0f) {
			helicopter->velocity.y = 0.0f;
			goal->velocity.y = 0.0f;
			helicopter->SetVisible(false);
			goal->SetMaterial("game/bearshoot/goal_dead");
			GUI_PlayArcadeSound("arcade_beargroan", 1);
			helicopter->fadingOut = true;
			goal->fadingOut = true;
		}
		return;
	}
	if (level <= 1) {
		return;
	}
	const int y = axMath::TruncateToInt(helicopter->position.y);
	const float speed = (static_cast<float>(level) - 1.0f) * PATROL_SPEED;
	// Speeds change just outside 30 to 240; in between the pair keeps its direction.
	if (y > 240) {
		helicopter->velocity.y = -speed;
		goal->velocity.y = -speed;
	} else if (y < 30) {
		helicopter->velocity.y = speed;
		goal->velocity.y = speed;
	}
}

void axGameBearShootWindow::ChangeWind(int time) {
	const uint32_t s1 = static_cast<uint32_t>(time) * 69069u + 1u;
	// The low 15 bits give -75 up to just under 75, and the 25 added away from zero leaves a
	// strength of 25 to 100 either way.
	float w = (static_cast<float>(s1 & 0x7FFF) / 32768.0f - 0.5f) * 150.0f;
	const bool east = w > 0.0f;
	w += east ? 25.0f : -25.0f;
	windStrength = w;
	// Works out to about the strength itself, so a wind of 60 draws 60 pixels wide.
	const int width = axMath::TruncateToInt(100.0f * (1.0f + 0.01f * (std::fabs(w) - 100.0f)));
	if (wind) {
		wind->rotation = east ? 0.0f : 180.0f;
		// An east wind grows rightwards from 500; a west wind of 60 starts at 441 and so ends at
		// 501.
		wind->position.x = w >= 0.0f ? 500.0f : static_cast<float>(501 - width);
		wind->height = 40.0f;
		wind->width = static_cast<float>(width);
	}
	const uint32_t s2 = s1 * 69069u + 1u;
	// The next change comes 7000 to 11999 milliseconds later.
	nextWindChange = GUI_WrapAdd(time, 7000 + static_cast<int32_t>((s2 & 0x7FFF) % 5000));
}

void axGameBearShootWindow::ScoreChanged() {
	if (gameEnded) {
		gui->HandleNamedEvent("GameOver");
		return;
	}
	hits = GUI_WrapAdd(hits, 1);
	gui->SetStateString("player_score", axStr::FormatRotating("%i", hits));
	// Every fifth hit raises the level and adds 30 seconds, which the GUI's clock shows from the
	// next step.
	if (hits % 5 == 0) {
		level = GUI_WrapAdd(level, 1);
		gui->SetStateString("current_level", axStr::FormatRotating("%i", level));
		GUI_PlayArcadeSound("arcade_levelcomplete1", 3);
		timeLeft += 30.0f;
	}
}
