// Entity handles: the entity numbers, the spawn serials a handle keeps above
// them, and the handle itself with its form in a save.
#ifndef VORN3_GAME_ENTITYPTR_H
#define VORN3_GAME_ENTITYPTR_H

#include "lib/core/List.h"

class axEntity;
class axRestoreGame;
class axSaveGame;

const int GENTITYNUM_BITS = 12;
const int MAX_GENTITIES = 1 << GENTITYNUM_BITS;
// The world entity's slot, and the entity number of nothing hit.
const int ENTITYNUM_WORLD = MAX_GENTITIES - 2;
const int ENTITYNUM_NONE = MAX_GENTITIES - 1;
// Spawn identifiers stay below it: a handle keeps one in the 20 bits above
// the entity number. Every map counts from 1, so a handle of 0 is none.
const int MAX_SPAWN_COUNT = 1 << (32 - GENTITYNUM_BITS);
const int INITIAL_SPAWN_COUNT = 1;

// What every handle asks of the game's entity table, out of line so that a
// handle needs neither the game object nor the save's writer and reader.
namespace axEntityHandle {
// The handle of an entity, 0 for none; the entity of a handle while its slot
// still holds it, else none.
int Of(const axEntity *ent);
axEntity *Find(int handle);
// A handle in a save is one int.
void Save(axSaveGame *savefile, int handle);
void Restore(axRestoreGame *savefile, int &handle);
}  // namespace axEntityHandle

// A handle of an entity: the spawn identifier of its slot above its number.
// It resolves only while the slot still holds the entity it was made of.
template <class type> class axEntityPtr {
public:
	axEntityPtr &operator=(type *ent) {
		spawnId = axEntityHandle::Of(ent);
		return *this;
	}
	type *GetEntity() const { return static_cast<type *>(axEntityHandle::Find(spawnId)); }
	int GetSpawnId() const { return spawnId; }
	void SetSpawnId(int id) { spawnId = id; }
	bool operator==(const axEntityPtr &other) const { return spawnId == other.spawnId; }
	void Save(axSaveGame *savefile) const { axEntityHandle::Save(savefile, spawnId); }
	void Restore(axRestoreGame *savefile) { axEntityHandle::Restore(savefile, spawnId); }

private:
	int spawnId = 0;
};

namespace axEntityHandle {
// A list of handles in a save: its count, then each handle. The restore
// refuses a count the rest of the save cannot hold.
void SaveList(axSaveGame *savefile, const axList<axEntityPtr<axEntity>> &list);
void RestoreList(axRestoreGame *savefile, axList<axEntityPtr<axEntity>> &list, const char *what);
}  // namespace axEntityHandle

#endif
