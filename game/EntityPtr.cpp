// The entity table's side of a handle, and the form of handles in a save.
#include "game/EntityPtr.h"

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"

namespace axEntityHandle {

int Of(const axEntity *ent) {
	return gameLocal.EntityHandle(ent);
}

// A handle of 12293 is spawn identifier 3 above entity number 5 (3 * 4096 + 5); a slot since given
// to another entity yields none.
axEntity *Find(int handle) {
	return gameLocal.EntityFromHandle(handle);
}

void Save(axSaveGame *savefile, int handle) {
	savefile->WriteInt(handle);
}

void Restore(axRestoreGame *savefile, int &handle) {
	savefile->ReadInt(handle);
}

void SaveList(axSaveGame *savefile, const axList<axEntityPtr<axEntity>> &list) {
	savefile->WriteInt(list.Num());
	for (const axEntityPtr<axEntity> &handle : list) {
		handle.Save(savefile);
	}
}

void RestoreList(axRestoreGame *savefile, axList<axEntityPtr<axEntity>> &list, const char *what) {
	int num;
	savefile->ReadInt(num);
	// The count is checked before the loop trusts it; 4 is the bytes each handle takes, the one
	// int written by Save.
	savefile->CheckCount(num, 4, what);
	list.Clear();
	for (int i = 0; i < num; i++) {
		axEntityPtr<axEntity> handle;
		handle.Restore(savefile);
		list.Append(handle);
	}
}

}  // namespace axEntityHandle
