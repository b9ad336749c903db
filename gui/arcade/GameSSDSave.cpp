// The space shooter's save and restore; its entities go by their slots in
// the shared pools.
#include "gui/GuiSaveStream.h"
#include "gui/arcade/GameSSDWindow.h"
#include "gui/arcade/SSDPools.h"

namespace {

constexpr int RUN_BYTES = 64;
constexpr int TOTAL_SLOTS = 64 + 8 + 64 + 16 + 64 + 64;

// The in-use slots of a pool that belong to the window, each its slot and
// its record. The pools are shared: another window's entities are its own
// to save.
template <class Pool> void WritePool(Pool &pool, const axGameSSDWindow *window, axFile *file) {
	int32_t count = 0;
	for (const auto &entry : pool.entries) {
		count += entry.allocated && entry.window == window;
	}
	GuiSaveInt(file, count);
	for (auto &entry : pool.entries) {
		if (entry.allocated && entry.window == window) {
			GuiSaveInt(file, entry.slot);
			entry.WriteToSaveGame(file);
		}
	}
}

// A pool's records read aside, to be copied into their slots once the
// whole block has been read and checked.
template <class T> struct axStagedPool {
	axList<T *> records;
	axList<int32_t> slots;
	~axStagedPool() { GUI_DeleteAll(records); }
};

// Refuses a slot outside the pool or named twice, one that another window
// uses, and a record of another kind.
template <class Pool, class T>
bool ReadPool(Pool &pool, axGameSSDWindow *window, axFile *file, axStagedPool<T> &staged,
	axList<SSDEntity *> &inUse) {
	int32_t count;
	if (!GuiRestoreCount(file, count, 4 + T::SAVE_BYTES) || count > Pool::size) {
		return false;
	}
	for (int i = 0; i < count; i++) {
		int32_t slot;
		if (!GuiRestoreInt(file, slot)) {
			return false;
		}
		T *entry = pool.BySlot(slot);
		if (!entry || staged.slots.FindIndex(slot) >= 0 || (entry->allocated && entry->window != window)) {
			return false;
		}
		T *record = new T();
		staged.records.Append(record);
		staged.slots.Append(slot);
		if (!record->ReadFromSaveGame(file, window) || record->kind != Pool::kind) {
			return false;
		}
		if (record->allocated) {
			inUse.Append(entry);
		}
	}
	return true;
}

template <class Pool, class T> void CommitPool(Pool &pool, const axStagedPool<T> &staged) {
	for (int i = 0; i < staged.records.Num(); i++) {
		T &entry = pool.entries[staged.slots[i]];
		entry = *staged.records[i];
		entry.slot = staged.slots[i];
	}
}

// The explosions' anchors must be entities the block holds in use.
bool AnchorsInUse(const axStagedPool<SSDExplosion> &explosions, const axList<SSDEntity *> &inUse) {
	for (int i = 0; i < explosions.records.Num(); i++) {
		const SSDEntity *anchor = explosions.records[i]->anchor;
		if (anchor && inUse.FindIndex(const_cast<SSDEntity *>(anchor)) < 0) {
			return false;
		}
	}
	return true;
}

} // namespace

void axGameSSDWindow::WriteToSaveGame(axFile *savefile) {
	axWindow::WriteToSaveGame(savefile);
	GuiSaveInt(savefile, gameClock);
	GUI_WriteArcadeFlags(flags, NUM_FLAGS, savefile);
	crosshair.WriteToSaveGame(savefile);
	axGuiSaveBlock block;
	block.PutVec3(playfield[0]);
	block.PutVec3(playfield[1]);
	block.Write(savefile);
	records.WriteToSaveGame(savefile);
	GuiSaveInt(savefile, superBlasterEnd);

	axGuiSaveBlock runBlock;
	runBlock.PutByte(run.running);
	for (int i = 0; i < 3; i++) {
		runBlock.PutByte(0);
	}
	const SSDLevelTally &t = run.tally;
	for (int32_t v : {run.score, run.scoreBeforeBonus, run.health, run.weapon, run.level, run.nextLevel, t.shots,
			 t.hits, t.asteroidsDestroyed, t.nextAsteroidAt, t.astronautsKilled, t.astronautsSaved,
			 t.nextAstronautAt, t.nextPowerupAt}) {
		runBlock.PutInt(v);
	}
	// In the target's place; the reader finds it again at its next step.
	runBlock.PutInt(0);
	runBlock.Write(savefile);

	WritePool(ssdAsteroids, this, savefile);
	WritePool(ssdAstronauts, this, savefile);
	WritePool(ssdExplosions, this, savefile);
	WritePool(ssdPoints, this, savefile);
	WritePool(ssdProjectiles, this, savefile);
	WritePool(ssdPowerups, this, savefile);
	GuiSaveInt(savefile, entities.Num());
	for (int i = 0; i < entities.Num(); i++) {
		GuiSaveInt(savefile, entities[i]->kind);
		GuiSaveInt(savefile, entities[i]->slot);
	}
}

bool axGameSSDWindow::ReadFromSaveGame(axFile *savefile) {
	int32_t clock;
	SSDCrossHair sight;
	axGuiSaveBlock block;
	SSDRecords saved;
	int32_t blasterEnd;
	axGuiSaveBlock runBlock;
	if (!axWindow::ReadFromSaveGame(savefile) || !GuiRestoreInt(savefile, clock) ||
		!GUI_ReadArcadeFlags(flags, NUM_FLAGS, savefile) || !sight.ReadFromSaveGame(savefile) ||
		!block.Read(savefile, 24) || !saved.ReadFromSaveGame(savefile) || !GuiRestoreInt(savefile, blasterEnd) ||
		!runBlock.Read(savefile, RUN_BYTES)) {
		return false;
	}

	axStagedPool<SSDAsteroid> asteroids;
	axStagedPool<SSDAstronaut> astronauts;
	axStagedPool<SSDExplosion> explosions;
	axStagedPool<SSDPoints> points;
	axStagedPool<SSDProjectile> projectiles;
	axStagedPool<SSDPowerup> powerups;
	axList<SSDEntity *> inUse;
	if (!ReadPool(ssdAsteroids, this, savefile, asteroids, inUse) ||
		!ReadPool(ssdAstronauts, this, savefile, astronauts, inUse) ||
		!ReadPool(ssdExplosions, this, savefile, explosions, inUse) ||
		!ReadPool(ssdPoints, this, savefile, points, inUse) ||
		!ReadPool(ssdProjectiles, this, savefile, projectiles, inUse) ||
		!ReadPool(ssdPowerups, this, savefile, powerups, inUse) || !AnchorsInUse(explosions, inUse)) {
		return false;
	}
	// The listed entities: each once, each in use; every entity in use is
	// listed, or its slot would never be given back.
	int32_t count;
	if (!GuiRestoreCount(savefile, count, 8) || count > TOTAL_SLOTS) {
		return false;
	}
	axList<SSDEntity *> listed;
	for (int i = 0; i < count; i++) {
		int32_t kind;
		int32_t slot;
		if (!GuiRestoreInt(savefile, kind) || !GuiRestoreInt(savefile, slot)) {
			return false;
		}
		if (!SSD_IsPooledKind(kind)) {
			continue;
		}
		SSDEntity *entity = EntityBySlot(kind, slot);
		if (!entity || inUse.FindIndex(entity) < 0 || listed.FindIndex(entity) >= 0) {
			return false;
		}
		listed.Append(entity);
	}
	if (listed.Num() != inUse.Num()) {
		return false;
	}

	ClearEntities();
	CommitPool(ssdAsteroids, asteroids);
	CommitPool(ssdAstronauts, astronauts);
	CommitPool(ssdExplosions, explosions);
	CommitPool(ssdPoints, points);
	CommitPool(ssdProjectiles, projectiles);
	CommitPool(ssdPowerups, powerups);
	entities = listed;
	gameClock = clock;
	crosshair = sight;
	playfield[0] = block.GetVec3();
	playfield[1] = block.GetVec3();
	records.TakeSaved(saved);
	superBlasterEnd = blasterEnd;
	run.running = runBlock.GetByte() != 0;
	for (int i = 0; i < 3; i++) {
		runBlock.GetByte();
	}
	SSDLevelTally &t = run.tally;
	for (int32_t *v : {&run.score, &run.scoreBeforeBonus, &run.health, &run.weapon, &run.level, &run.nextLevel,
			 &t.shots, &t.hits, &t.asteroidsDestroyed, &t.nextAsteroidAt, &t.astronautsKilled, &t.astronautsSaved,
			 &t.nextAstronautAt, &t.nextPowerupAt}) {
		*v = runBlock.GetInt();
	}
	t.target = nullptr;
	return true;
}
