// The space shooter's window and what a run and a level have seen.
#ifndef VORN3_GUI_ARCADE_GAMESSDWINDOW_H
#define VORN3_GUI_ARCADE_GAMESSDWINDOW_H

#include <cstdint>

#include "gui/Window.h"
#include "gui/arcade/ArcadeShared.h"
#include "gui/arcade/SSDCrossHair.h"
#include "gui/arcade/SSDRecords.h"
#include "lib/geometry/Bounds.h"

class SSDAsteroid;
class SSDAstronaut;
class SSDEntity;

// What a level has seen so far.
struct SSDLevelTally {
	int32_t shots = 0;
	int32_t hits = 0;
	int32_t asteroidsDestroyed = 0;
	int32_t nextAsteroidAt = 0;
	int32_t astronautsKilled = 0;
	int32_t astronautsSaved = 0;
	int32_t nextAstronautAt = 0;
	int32_t nextPowerupAt = 0;
	// The entity under the cursor at the last step.
	SSDEntity *target = nullptr;
};

struct SSDRunState {
	bool running = false;
	int32_t score = 0;
	int32_t scoreBeforeBonus = 0;
	int32_t health = 0;
	// 0 the blaster, 1 the super blaster.
	int32_t weapon = 0;
	// The level played and the one the next start plays, from 0.
	int32_t level = 0;
	int32_t nextLevel = 0;
	SSDLevelTally tally;
};

// The space shooter: asteroids, astronauts and power-ups come out of the
// depth; the mouse buttons fire at what lies under the crosshair. The GUI's
// scripts set the request flags; the game answers with state keys, named
// events and sounds, and advances 16 ms each time the window is drawn.
class axGameSSDWindow : public axWindow {
public:
	explicit axGameSSDWindow(axUserInterfaceLocal *gui);
	axGameSSDWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui);
	~axGameSSDWindow() override;

	axWinVar *GetWinVarByName(const char *name, bool fixup = false, axDrawEntry **owner = nullptr) override;
	const char *HandleEvent(const sysEvent_t *event, bool *updateVisuals) override;
	void Draw(int time, float x, float y) override;
	void WriteToSaveGame(axFile *savefile) override;
	bool ReadFromSaveGame(axFile *savefile) override;
	bool ParseInternalVar(const char *name, axParser *src) override;

	// The rules.
	void AdvanceGame();
	void PublishState();
	void ClearEntities();
	void ClearLevelTally();
	void ClearRun();
	void StartLevel(int level);
	void ResumeGame();
	void StartRunning() { run.running = true; }
	void StopRunning() { run.running = false; }
	void EndGame();
	void FinishGame();
	void FinishLevel();
	void Fire(int key);
	void ShootAsteroid(SSDAsteroid *asteroid, int key);
	void ShootAstronaut(SSDAstronaut *astronaut, int key);
	void AsteroidReachesPlayer(SSDAsteroid *asteroid);
	void RescueAstronaut(SSDAstronaut *astronaut);
	void RescueAll();
	void Nuke();
	void CheckPlayerPlane();
	void SpawnAsteroid();
	void SpawnAstronaut();
	void SpawnPowerup();
	void AddPoints(const SSDEntity *entity, int points);
	void DamagePlayer(int amount);
	void HealPlayer(int amount);
	void StartSuperBlaster();
	void StopSuperBlaster();
	// An explosion at the entity, of its size times the scale, anchored to
	// it; listed unless its pool is full.
	void Explode(SSDEntity *entity, float scale, int duration, int look, bool killAnchor, bool followAnchor);
	SSDEntity *TargetUnderCursor(const axVec2 &point) const;
	void SortByDepth();
	// The cursor at depth 0 of the playfield.
	axVec3 CursorPoint() const;
	// On the next of the eight channels.
	void PlayArcadeSound(const char *shader);

	// Read by the rules, the entities and the tests.
	int32_t gameClock = 0;
	axWinBool beginLevel;
	axWinBool resetGame;
	axWinBool continueGame;
	axWinBool refreshGuiData;
	SSDCrossHair crosshair;
	axBounds playfield;
	SSDRecords records;
	int32_t superBlasterEnd = 0;
	SSDRunState run;
	axList<SSDEntity *> entities;
	int32_t soundChannel = 0;

private:
	static constexpr int NUM_FLAGS = 4;

	void Setup();
	// Appends an entity a pool gave; a full pool gave none.
	void List(SSDEntity *entity);

	const axArcadeFlag flags[NUM_FLAGS] = {{"beginLevel", &beginLevel}, {"resetGame", &resetGame},
		{"continueGame", &continueGame}, {"refreshGuiData", &refreshGuiData}};
};

#endif
