// The space shooter's rules: levels, spawns, shots, rescues, power-ups,
// damage and the score.
#include "framework/KeyInput.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/arcade/GameSSDWindow.h"
#include "gui/arcade/SSDPools.h"
#include "lib/math/Math.h"

namespace {

// Runs the space shooter in fixed steps, one for each call of AdvanceGame, and applies shots as
// they are fired between steps. A step serves the scripts' requests, picks the target under the
// cursor, moves the entities, settles those that reached the player, gives expired ones back and
// spawns new ones. Entities come from shared pools, so they are released, not deleted, and
// run.tally.target must never outlast the entity it points to. Points, damage and rescues change
// run and report to the GUI through state keys and named events.
constexpr int FULL_HEALTH = 100;
constexpr float SPAWN_DEPTH = 3000.0f;
constexpr float PLAYER_PLANE = 100.0f;
constexpr float EMPTY_SHOT_DEPTH = 3900.0f;
constexpr int STEP_MSEC = 16;
constexpr int SUPER_BLASTER_MSEC = 10000;
constexpr int POINTS_MSEC = 1000;
constexpr int POINTS_RISE = 50;
const axVec3 SHOT_START(0, -180, 0);

// The integer part of part / whole * 100, 0 without a whole.
int32_t Percent(int32_t part, int64_t whole) {
	// The product is formed in 64 bits, as part * 100 would overflow 32 bits once part passes
	// 21,474,836. Two of three gives 66.
	return whole != 0 ? static_cast<int32_t>(static_cast<int64_t>(part) * 100 / whole) : 0;
}

// 20 points for each percent above 50.
int32_t Bonus(int32_t percent) { return percent > 50 ? static_cast<int32_t>((static_cast<int64_t>(percent) - 50) * 20) : 0; }

// The random whole of a span of floats, drawn only for a span of at least 1.
float RandomSpan(float low, float high) {
	// The span is cut to a whole number before the draw: 1.5 to 4.2 calls RandomInt(2), and the
	// result keeps the .5 of the low end.
	return low + static_cast<float>(ssdRandom.RandomInt(axMath::TruncateToInt(high - low)));
}

// A spawn's next time: the minimum and a random part of the span.
int32_t NextSpawn(int32_t clock, int32_t spawnMin, int32_t spawnMax) {
	return GUI_WrapAdd(GUI_WrapAdd(clock, spawnMin), ssdRandom.RandomInt(GUI_WrapSub(spawnMax, spawnMin)));
}

} // namespace

void axGameSSDWindow::List(SSDEntity *entity) {
	// Callers pass the result of Allocate unchecked; a null is dropped here, and that spawn, shot
	// or effect is simply left out.
	if (entity) {
		entities.Append(entity);
	}
}

void axGameSSDWindow::PlayArcadeSound(const char *shader) {
	GUI_PlayArcadeSound(shader, soundChannel);
	// The mask wraps 7 back to 0, so eight sounds in a row each get a channel of their own.
	soundChannel = (soundChannel + 1) & 7;
}

void axGameSSDWindow::ClearEntities() {
	for (int i = 0; i < entities.Num(); i++) {
		entities[i]->Release();
	}
	entities.Clear();
	// The target points at one of the entities just released, so it has to go with them.
	run.tally.target = nullptr;
}

void axGameSSDWindow::ClearLevelTally() { run.tally = SSDLevelTally(); }

void axGameSSDWindow::ClearRun() {
	ClearEntities();
	run = SSDRunState();
	run.health = FULL_HEALTH;
}

void axGameSSDWindow::StartLevel(int level) {
	// Score, health and weapon carry over into the new level; only the entities and the level's
	// counts start afresh.
	ClearEntities();
	ClearLevelTally();
	run.level = level;
	StartRunning();
}

void axGameSSDWindow::ResumeGame() {
	// Only the health is refilled: level, score, tally and entities stay, so play goes on where it
	// stopped.
	run.health = FULL_HEALTH;
	StartRunning();
}

void axGameSSDWindow::EndGame() {
	StopRunning();
	gui->HandleNamedEvent("gameOver");
}

void axGameSSDWindow::FinishGame() {
	StopRunning();
	gui->HandleNamedEvent("gameComplete");
}

void axGameSSDWindow::AdvanceGame() {
	// Each request flag is cleared before it is acted on, so it is served once. The order matters
	// when several are set: a reset wipes a level begun in the same step, and a continue then
	// starts the cleared run.
	if (beginLevel) {
		beginLevel.Assign(false);
		// Past the last level there is nothing to start.
		if (run.nextLevel >= records.levelCount) {
			FinishGame();
		} else {
			StartLevel(run.nextLevel);
		}
	}
	if (resetGame) {
		resetGame.Assign(false);
		ClearRun();
	}
	if (continueGame) {
		continueGame.Assign(false);
		ResumeGame();
	}
	if (refreshGuiData) {
		refreshGuiData.Assign(false);
		PublishState();
	}
	// Requests are served above this test, or a stopped game could never be started again.
	if (!run.running) {
		return;
	}
	gameClock = GUI_WrapAdd(gameClock, STEP_MSEC);
	// Zero means the blaster is off. 10000 ms is exactly 625 steps of 16, where end and clock are
	// equal, so the strict test stops it on step 626.
	if (superBlasterEnd != 0 && superBlasterEnd < gameClock) {
		StopSuperBlaster();
	}
	// Picked before anything moves, from the positions the player last saw drawn. Fire uses this
	// target until the next step.
	run.tally.target = TargetUnderCursor(axVec2(gui->CursorX(), gui->CursorY()));
	for (int i = entities.Num() - 1; i >= 0; i--) {
		entities[i]->Tick();
	}
	// Comes before the sweep below, so an entity that expires at the plane is released in the same
	// step.
	CheckPlayerPlane();
	// Goes backwards, so that removing an entry doesn't shift one still to be visited.
	for (int i = entities.Num() - 1; i >= 0; i--) {
		SSDEntity *entity = entities[i];
		if (entity->expired) {
			if (run.tally.target == entity) {
				// Its slot is given back: a shot before the next step hits nothing.
				run.tally.target = nullptr;
			}
			entity->Release();
			entities.RemoveIndex(i);
		}
	}
	SpawnAsteroid();
	SpawnAstronaut();
	SpawnPowerup();
}

SSDEntity *axGameSSDWindow::TargetUnderCursor(const axVec2 &point) const {
	for (int i = 0; i < entities.Num(); i++) {
		// The first hit wins. Draw leaves the list sorted nearest first, so of two overlapping
		// entities the nearer is chosen.
		if (entities[i]->HitTest(point)) {
			return entities[i];
		}
	}
	return nullptr;
}

void axGameSSDWindow::SortByDepth() {
	for (int n = entities.Num(); n > 1; n--) {
		bool swapped = false;
		for (int i = 0; i + 1 < n; i++) {
			// Entities of equal depth are not swapped and keep their order between frames. For
			// depths 300, 100, 200 the first pass gives 100, 200, 300; the second swaps nothing
			// and ends the sort.
			if (entities[i]->position.z > entities[i + 1]->position.z) {
				SSDEntity *deeper = entities[i];
				entities[i] = entities[i + 1];
				entities[i + 1] = deeper;
				swapped = true;
			}
		}
		if (!swapped) {
			break;
		}
	}
}

axVec3 axGameSSDWindow::CursorPoint() const {
	return ScreenToPlayfield(axVec3(gui->CursorX(), gui->CursorY(), 0.0f));
}

void axGameSSDWindow::SpawnAsteroid() {
	SSDLevelTally &tally = run.tally;
	if (gameClock < tally.nextAsteroidAt) {
		return;
	}
	const SSDAsteroidRecord &rec = records.Asteroid(run.level);
	const float margin = 2.0f * records.Level(run.level).spawnMargin;
	const float x = -320.0f - margin + static_cast<float>(ssdRandom.RandomInt(axMath::TruncateToInt(640.0f + margin)));
	const float y = -240.0f - margin + static_cast<float>(ssdRandom.RandomInt(axMath::TruncateToInt(480.0f + margin)));
	const float speed = RandomSpan(rec.speedMin, rec.speedMax);
	const float size = RandomSpan(rec.sizeMin, rec.sizeMax);
	// RandomSpan adds whole numbers only, so the spin is interpolated instead: from 0.5 to 1.5, a
	// draw of 0.25 gives 0.75.
	const float spin = rec.spinMin + (rec.spinMax - rec.spinMin) * ssdRandom.RandomFloat();
	List(ssdAsteroids.Allocate(this, axVec3(x, y, SPAWN_DEPTH), axVec2(size, size), speed, spin, rec.health));
	tally.nextAsteroidAt = NextSpawn(gameClock, rec.spawnMin, rec.spawnMax);
}

void axGameSSDWindow::SpawnAstronaut() {
	SSDLevelTally &tally = run.tally;
	if (gameClock < tally.nextAstronautAt) {
		return;
	}
	const SSDAstronautRecord &rec = records.Astronaut(run.level);
	const int rx = ssdRandom.Draw();
	const int ry = ssdRandom.Draw();
	const float speed = RandomSpan(rec.speedMin, rec.speedMax);
	const float spin = rec.spinMin + (rec.spinMax - rec.spinMin) * ssdRandom.RandomFloat();
	// The remainder maps a non-negative draw into the playfield: 1000 % 640 - 320 is 40, and x
	// stays within -320 to 319.
	const axVec3 at(static_cast<float>(rx % 640 - 320), static_cast<float>(ry % 480 - 240), SPAWN_DEPTH);
	List(ssdAstronauts.Allocate(this, at, speed, spin, rec.health));
	tally.nextAstronautAt = NextSpawn(gameClock, rec.spawnMin, rec.spawnMax);
}

void axGameSSDWindow::SpawnPowerup() {
	SSDLevelTally &tally = run.tally;
	if (gameClock < tally.nextPowerupAt) {
		return;
	}
	const SSDPowerupRecord &rec = records.Powerup(run.level);
	const float speed = RandomSpan(rec.speedMin, rec.speedMax);
	const float spin = rec.spinMin + (rec.spinMax - rec.spinMin) * ssdRandom.RandomFloat();
	List(ssdPowerups.Allocate(this, speed, spin));
	tally.nextPowerupAt = NextSpawn(gameClock, rec.spawnMin, rec.spawnMax);
}

void axGameSSDWindow::Fire(int key) {
	const axVec3 cursor = CursorPoint();
	if (key != K_MOUSE1) {
		return;
	}
	SSDLevelTally &tally = run.tally;
	// Every shot counts, but hits grow only with a target, an astronaut included; FinishLevel
	// turns the ratio into the accuracy bonus.
	tally.shots = GUI_WrapAdd(tally.shots, 1);
	const SSDWeaponRecord &weapon = records.Weapon(run.weapon);
	const float size = static_cast<float>(weapon.size);
	if (SSDEntity *target = tally.target) {
		// The projectile is only for show here: the damage below is applied at once, not when it
		// arrives.
		List(ssdProjectiles.Allocate(this, SHOT_START, target->position, weapon.speed, size));
		tally.hits = GUI_WrapAdd(tally.hits, 1);
		// Every kind of target gets OnShot; asteroids and astronauts also go through the window's
		// own rules, where the kind tag is what makes the casts valid.
		target->OnShot(key);
		if (target->kind == SSD_ASTEROID) {
			ShootAsteroid(static_cast<SSDAsteroid *>(target), key);
		} else if (target->kind == SSD_ASTRONAUT) {
			ShootAstronaut(static_cast<SSDAstronaut *>(target), key);
		}
	} else {
		// An empty shot ends beyond the spawn depth of 3000: a cursor at (40, 30) gives (320, 240,
		// 3900).
		const axVec3 end(cursor.x * 8.0f, cursor.y * 8.0f, EMPTY_SHOT_DEPTH);
		List(ssdProjectiles.Allocate(this, SHOT_START, end, weapon.speed, size));
	}
	PlayArcadeSound("arcade_blaster");
}

void axGameSSDWindow::Explode(SSDEntity *entity, float scale, int duration, int look, bool killAnchor,
	bool followAnchor) {
	List(ssdExplosions.Allocate(this, entity->position, entity->size * scale, duration, look, entity, killAnchor,
		followAnchor));
}

void axGameSSDWindow::ShootAsteroid(SSDAsteroid *asteroid, int) {
	// With health 30 and damage 20, the first shot leaves 10 and a small explosion; the second
	// leaves -10 and destroys the asteroid.
	asteroid->health = GUI_WrapSub(asteroid->health, records.Weapon(run.weapon).damage);
	if (asteroid->health > 0) {
		Explode(asteroid, 0.5f, 200, 0, false, false);
		return;
	}
	// killAnchor is true here and expired is not set, so the asteroid stays listed while its
	// explosion starts.
	Explode(asteroid, 2.0f, 300, 0, true, true);
	PlayArcadeSound("arcade_explode");
	AddPoints(asteroid, records.Asteroid(run.level).points);
	asteroid->unhittable = true;
	run.tally.asteroidsDestroyed = GUI_WrapAdd(run.tally.asteroidsDestroyed, 1);
}

void axGameSSDWindow::ShootAstronaut(SSDAstronaut *astronaut, int key) {
	if (key != K_MOUSE1) {
		return;
	}
	astronaut->health = GUI_WrapSub(astronaut->health, records.Weapon(run.weapon).damage);
	if (astronaut->health > 0) {
		Explode(astronaut, 0.5f, 200, 0, false, false);
		return;
	}
	run.tally.astronautsKilled = GUI_WrapAdd(run.tally.astronautsKilled, 1);
	Explode(astronaut, 2.0f, 300, 0, true, true);
	PlayArcadeSound("arcade_explode");
	// The penalty is added as it stands, so it lowers the score only if the record holds a
	// negative number.
	AddPoints(astronaut, records.Astronaut(run.level).penalty);
	astronaut->unhittable = true;
}

void axGameSSDWindow::CheckPlayerPlane() {
	for (int i = 0; i < entities.Num(); i++) {
		SSDEntity *entity = entities[i];
		if (entity->position.z > PLAYER_PLANE || entity->inert) {
			continue;
		}
		const float r = entity->hitRadius;
		const axVec3 &p = entity->position;
		// An entity wholly outside the playfield has missed the player and expires without effect.
		// With the right edge at 320 and a radius of 20, x = 330 still reaches the player, while x
		// = 350 misses.
		if (p.x + r < playfield[0].x || p.y + r < playfield[0].y || p.x - r > playfield[1].x ||
			p.y - r > playfield[1].y || r < 0.0f) {
			entity->expired = true;
			continue;
		}
		entity->OnReachPlayer();
		if (entity->kind == SSD_ASTEROID) {
			AsteroidReachesPlayer(static_cast<SSDAsteroid *>(entity));
		} else if (entity->kind == SSD_ASTRONAUT) {
			RescueAstronaut(static_cast<SSDAstronaut *>(entity));
		}
	}
}

void axGameSSDWindow::AsteroidReachesPlayer(SSDAsteroid *asteroid) {
	asteroid->unhittable = true;
	// CheckPlayerPlane skips inert entities; without this the asteroid would do its damage again
	// on each step until it is removed.
	asteroid->inert = true;
	DamagePlayer(records.Asteroid(run.level).damage);
	Explode(asteroid, 2.0f, 300, 0, true, true);
	PlayArcadeSound("arcade_explode");
}

void axGameSSDWindow::RescueAstronaut(SSDAstronaut *astronaut) {
	run.tally.astronautsSaved = GUI_WrapAdd(run.tally.astronautsSaved, 1);
	astronaut->unhittable = true;
	astronaut->inert = true;
	Explode(astronaut, 2.0f, 300, 1, true, true);
	PlayArcadeSound("arcade_capture");
	// The points go in before the level can finish, so scoreBeforeBonus includes this last rescue.
	AddPoints(astronaut, records.Astronaut(run.level).points);
	if (run.tally.astronautsSaved >= records.Level(run.level).rescuesNeeded) {
		FinishLevel();
	}
}

void axGameSSDWindow::RescueAll() {
	gui->HandleNamedEvent("rescueAll");
	for (int i = 0; i < entities.Num(); i++) {
		if (entities[i]->kind == SSD_ASTRONAUT) {
			RescueAstronaut(static_cast<SSDAstronaut *>(entities[i]));
		}
	}
}

void axGameSSDWindow::Nuke() {
	gui->HandleNamedEvent("nuke");
	for (int i = 0; i < entities.Num(); i++) {
		SSDEntity *entity = entities[i];
		if (entity->kind != SSD_ASTEROID) {
			continue;
		}
		// Health and weapon damage play no part, and neither shots nor hits change, so the
		// accuracy bonus is unaffected.
		Explode(entity, 2.0f, 300, 0, true, true);
		AddPoints(entity, records.Asteroid(run.level).points);
		entity->unhittable = true;
		run.tally.asteroidsDestroyed = GUI_WrapAdd(run.tally.asteroidsDestroyed, 1);
	}
	PlayArcadeSound("arcade_explode");
}

void axGameSSDWindow::AddPoints(const SSDEntity *entity, int points) {
	// Zero points show in red, like a loss.
	const axVec4 color = points >= 1 ? axVec4(0, 1, 0, 1) : axVec4(1, 0, 0, 1);
	List(ssdPoints.Allocate(this, entity, points, POINTS_MSEC, POINTS_RISE, color));
	run.score = GUI_WrapAdd(run.score, points);
	gui->SetStateString("player_score", axStr::FormatRotating("%i", run.score));
}

void axGameSSDWindow::DamagePlayer(int amount) {
	run.health = GUI_WrapSub(run.health, amount);
	gui->SetStateString("player_health", axStr::FormatRotating("%i", run.health));
	// Sent before the health test, so the scripts get playerDamage ahead of gameOver on the fatal
	// hit.
	gui->HandleNamedEvent("playerDamage");
	if (run.health <= 0) {
		EndGame();
	}
}

void axGameSSDWindow::HealPlayer(int amount) {
	const int32_t healed = GUI_WrapAdd(run.health, amount);
	// Capped at full health: 90 plus 25 gives 100. The GUI learns of it from the next
	// PublishState.
	run.health = healed < FULL_HEALTH ? healed : FULL_HEALTH;
}

void axGameSSDWindow::StartSuperBlaster() {
	gui->HandleNamedEvent("startSuperBlaster");
	run.weapon = 1;
	// A restart replaces the end time rather than adding to it: at clock 4000 the end becomes
	// 14000, whatever was left.
	superBlasterEnd = GUI_WrapAdd(gameClock, SUPER_BLASTER_MSEC);
}

void axGameSSDWindow::StopSuperBlaster() {
	gui->HandleNamedEvent("stopSuperBlaster");
	run.weapon = 0;
	superBlasterEnd = 0;
}

void axGameSSDWindow::FinishLevel() {
	SSDLevelTally &tally = run.tally;
	// Taken before either bonus is added, as the GUI shows it apart from the final score. For
	// example, 8 hits in 10 shots are 80 percent and earn 600; 9 saved and 1 killed earn 800.
	run.scoreBeforeBonus = run.score;
	const int32_t accuracy = Bonus(Percent(tally.hits, tally.shots));
	gui->SetStateString("player_accuracy_score", axStr::FormatRotating("%i", accuracy));
	run.score = GUI_WrapAdd(run.score, accuracy);
	const int32_t rescues =
		Bonus(Percent(tally.astronautsSaved, static_cast<int64_t>(tally.astronautsSaved) + tally.astronautsKilled));
	gui->SetStateString("save_accuracy_score", axStr::FormatRotating("%i", rescues));
	run.score = GUI_WrapAdd(run.score, rescues);
	StopSuperBlaster();
	// Raised before the event is chosen, so finishing the last level sends gameComplete instead of
	// levelComplete.
	run.nextLevel = GUI_WrapAdd(run.nextLevel, 1);
	StopRunning();
	gui->HandleNamedEvent(run.nextLevel >= records.levelCount ? "gameComplete" : "levelComplete");
}

void axGameSSDWindow::PublishState() {
	const SSDLevelTally &tally = run.tally;
	// Levels count from 0 in the rules and from 1 on screen.
	gui->SetStateString("nextLevel", axStr::FormatRotating("%i", GUI_WrapAdd(run.nextLevel, 1)));
	gui->SetStateString("currentLevel", axStr::FormatRotating("%i", GUI_WrapAdd(run.level, 1)));
	gui->SetStateString("player_accuracy", axStr::FormatRotating("%d%%", Percent(tally.hits, tally.shots)));
	gui->SetStateString("save_accuracy",
		axStr::FormatRotating("%d%%", Percent(tally.astronautsSaved,
										  static_cast<int64_t>(tally.astronautsSaved) + tally.astronautsKilled)));
	if (tally.target) {
		// Rounded down to whole hundreds: a depth of 2570 reads 2500 meters.
		const int64_t meters = static_cast<int64_t>(axMath::TruncateToInt(tally.target->position.z * 0.01f)) * 100;
		gui->SetStateString("target_info", axStr::FormatRotating("%i meters", static_cast<int>(meters)));
	} else {
		gui->SetStateString("target_info", "No Target");
	}
	gui->SetStateString("player_health", axStr::FormatRotating("%i", run.health));
	gui->SetStateString("player_score", axStr::FormatRotating("%i", run.score));
	gui->SetStateString("player_prebonusscore", axStr::FormatRotating("%i", run.scoreBeforeBonus));
	gui->SetStateString("level_complete",
		axStr::FormatRotating("%i/%i", tally.astronautsSaved, records.Level(run.level).rescuesNeeded));
	// With the blaster off the key isn't written and keeps its last value.
	if (superBlasterEnd != 0) {
		gui->SetStateString("super_blaster_time",
			axStr::FormatRotating("%.2f", static_cast<float>(GUI_WrapSub(superBlasterEnd, gameClock)) * 0.001f));
	}
}
