// axAnimManager, the shared cache of loaded ".md5anim" files.
#ifndef VORN3_GAME_ANIM_ANIMMANAGER_H
#define VORN3_GAME_ANIM_ANIMMANAGER_H

#include "lib/core/HashIndex.h"
#include "lib/core/HashTable.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

class axMD5Anim;

// The one cache of ".md5anim" files: each file loads once and is shared by
// every named animation that asks for it; failed files are remembered; the
// joint names of every animation live in one table.
class axAnimManager {
public:
	axAnimManager();
	~axAnimManager();
	axAnimManager(const axAnimManager &) = delete;
	axAnimManager &operator=(const axAnimManager &) = delete;

	// The cached animation of the file; null for a name without the
	// extension "md5anim" and for a file that failed to load.
	axMD5Anim *GetAnim(const char *name);
	// The name's index, appended when new (case-sensitive).
	int JointNameIndex(const char *name);
	const char *JointNameAt(int index) const { return jointNames[index].Text(); }
	int NumJointNames() const { return jointNames.Num(); }
	void ReloadAll();
	// Deletes the animations no named animation refers to.
	void PurgeUnused();
	void ListAnims() const;
	void Shutdown();

private:
	axHashTable<axMD5Anim *> animations;
	axStrList jointNames;
	axHashIndex jointNameHash;
};

extern axAnimManager animManager;

#endif
