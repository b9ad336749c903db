// axAnimManager's loading and sharing of MD5 animations, joint-name
// indices, reloading, purging the unused and listing them.
#include "game/anim/AnimManager.h"

#include <cstring>
#include <memory>

#include "game/GameWorld.h"
#include "game/anim/MD5Anim.h"

// Loads an animation file when it is first asked for and hands the same object to later callers,
// keyed by file name. GetAnim fills the table, entering null for a file that failed; PurgeUnused
// takes out what nothing refers to, and Shutdown empties the table together with the joint names.
// JointNameIndex keeps a list of names and a hash over it in step.
axAnimManager animManager;

axAnimManager::axAnimManager() : animations(256), jointNameHash(1024, 1024) {}

axAnimManager::~axAnimManager() {
	// At an exit without the game's shutdown, model definitions freed after
	// this still hold their animations: those are left to them.
	for (int i = 0; axMD5Anim **anim = animations.GetIndex(i); i++) {
		if ((*anim)->RefCount() == 0) {
			delete *anim;
		}
	}
	animations.Clear();
}

axMD5Anim *axAnimManager::GetAnim(const char *name) {
	// Get returns the address of the stored pointer, so a remembered failure (an entry holding
	// null) differs from a name not yet in the table and is not loaded again.
	if (axMD5Anim **cached = animations.Get(name)) {
		return *cached;
	}
	const char *dot = std::strrchr(name, '.');
	// The comparison is case-sensitive: "walk.md5anim" passes, "walk.MD5ANIM" does not. A refused
	// name gets no entry.
	if (!dot || std::strcmp(dot + 1, "md5anim") != 0) {
		return nullptr;
	}
	// A malformed file raises its error out of the load; the record goes with it.
	std::unique_ptr<axMD5Anim> anim(new axMD5Anim);
	if (!anim->LoadAnim(name)) {
		gameLocal.Warning("Couldn't load anim: '%s'", name);
		anim.reset();
	}
	animations.Set(name, anim.get());
	return anim.release();
}

int axAnimManager::JointNameIndex(const char *name) {
	const int key = jointNameHash.GenerateKey(name);
	// Different names can share a key, so the text decides. The hash stores positions in
	// jointNames, which is why both grow together below.
	for (int i = jointNameHash.First(key); i != -1; i = jointNameHash.Next(i)) {
		if (jointNames[i] == name) {
			return i;
		}
	}
	const int index = jointNames.Append(name);
	jointNameHash.Add(key, index);
	return index;
}

void axAnimManager::ReloadAll() {
	for (int i = 0; axMD5Anim **anim = animations.GetIndex(i); i++) {
		if (*anim) {
			(*anim)->Reload();
		}
	}
}

void axAnimManager::PurgeUnused() {
	// Gathered first, so that removals do not disturb the walk by index. Null entries stay, and
	// failed files remain remembered.
	axList<axMD5Anim *> unused;
	for (int i = 0; axMD5Anim **anim = animations.GetIndex(i); i++) {
		if (*anim && (*anim)->RefCount() <= 0) {
			unused.Append(*anim);
		}
	}
	for (int i = 0; i < unused.Num(); i++) {
		// The name belongs to the animation, so the entry goes before the delete.
		animations.Remove(unused[i]->Name());
		delete unused[i];
	}
}

void axAnimManager::ListAnims() const {
	size_t total = 0;
	int count = 0;
	for (int i = 0; const axMD5Anim *const *anim = animations.GetIndex(i); i++) {
		if (!*anim) {
			continue;
		}
		const size_t size = sizeof(axMD5Anim) + (*anim)->MemoryUsed();
		gameLocal.Printf("%8zd bytes : %2d refs : %s\n", size, (*anim)->RefCount(), (*anim)->Name());
		total += size;
		count++;
	}
	gameLocal.Printf("\n%zd memory used in %d anims\n", total, count);
	size_t namesSize = jointNames.Size() +
					   static_cast<size_t>(jointNameHash.GetHashSize() + jointNameHash.GetIndexSize()) * sizeof(int);
	for (int i = 0; i < jointNames.Num(); i++) {
		namesSize += static_cast<size_t>(jointNames[i].HeapAllocated());
	}
	gameLocal.Printf("%zd memory used in %d joint names\n", namesSize, jointNames.Num());
}

// Deletes whatever the reference counts say, so no user may touch an animation afterwards.
void axAnimManager::Shutdown() {
	for (int i = 0; axMD5Anim **anim = animations.GetIndex(i); i++) {
		delete *anim;
	}
	animations.Clear();
	jointNames.Clear();
	jointNameHash.Free();
}
