// The entity table: slots and spawn identifiers, the name table, spawning
// from classes and entity definitions, and the lookups over them.
#include <algorithm>
#include <vector>

#include "framework/decl/DeclEntityDef.h"
#include "game/GameLocal.h"
#include "game/anim/TestModel.h"
#include "game/entities/Camera.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/entity/EntitySelector.h"
#include "game/entities/Portal.h"
#include "game/entities/player/Player.h"
#include "game/script/Script_Thread.h"
#include "lib/core/Exception.h"

// Keeps the entities of a level in numbered slots, each paired with a spawn number, and finds them
// by name. A spawn fills the shared spawnArgs, creates the object and runs CallSpawn;
// RegisterEntity gives an entity its slot and hands those arguments over to it. Slots below
// MAX_CLIENTS are given out only through spawn_entnum, as the search for a free slot starts above
// them. The name table stores slot numbers, so an entity needs its slot before its name is added.
// UnregisterEntity frees the slot for a later spawn.
void axGameLocal::ClearEntityTable() {
	for (int i = 0; i < MAX_GENTITIES; i++) {
		entities[i] = nullptr;
		spawnIds[i] = -1;
	}
	firstFreeIndex = MAX_CLIENTS;
	numEntities = MAX_CLIENTS;
	entityHash.Clear(1024, MAX_GENTITIES);
	spawnedEntities.Clear();
	activeEntities.Clear();
	numEntitiesToDeactivate = 0;
	sortPushers = false;
	sortTeamMasters = false;
	spawnCount = INITIAL_SPAWN_COUNT;
	spawnArgs.Clear();
	camera = nullptr;
	inCinematic = false;
	skipCinematic = false;
}

// Drops references to the listed objects without deleting them. The pointers are sorted once so
// that each lookup is a binary search. The objects must still exist, since walking the entity
// lists reads their link nodes.
void axGameLocal::ForgetObjects(const axList<axClass *> &objects) {
	std::vector<const axClass *> sorted(objects.begin(), objects.end());
	std::sort(sorted.begin(), sorted.end());
	const auto listed = [&sorted](const axClass *obj) {
		return obj && std::binary_search(sorted.begin(), sorted.end(), obj);
	};
	for (int i = 0; i < MAX_GENTITIES; i++) {
		if (listed(entities[i])) {
			entities[i] = nullptr;
			spawnIds[i] = -1;
		}
	}
	for (const entityList_t &list : EntityLists()) {
		for (axEntity *ent = list.head->Next(), *next; ent; ent = next) {
			next = (ent->*list.node).Next();
			if (listed(ent)) {
				(ent->*list.node).Remove();
			}
		}
	}
	for (axLocationEntity *&location : locationEntities) {
		if (listed(location)) {
			location = nullptr;
		}
	}
	// The cinematic ends with its camera: left set, inCinematic could keep RunEntityThinks from
	// running entities not marked for cinematics.
	if (listed(camera)) {
		camera = nullptr;
		inCinematic = false;
	}
	if (listed(world)) {
		world = nullptr;
	}
	if (listed(frameCommandThread)) {
		frameCommandThread = nullptr;
	}
}

void axGameWorld::RegisterEntity(axEntity *ent) {
	if (spawnCount >= MAX_SPAWN_COUNT) {
		Error("axGameLocal::RegisterEntity: spawn count overflow");
	}
	int slot;
	if (spawnArgs.FindKey("spawn_entnum")) {
		slot = spawnArgs.GetInt("spawn_entnum");
		// The slot indexes the table: one outside it, or taken, is refused.
		if (slot < 0 || slot >= ENTITYNUM_NONE || entities[slot]) {
			Error("axGameLocal::RegisterEntity: bad spawn_entnum %d", slot);
		}
	} else {
		// Skips slots that an explicit spawn_entnum took ahead of the index. If the index is 100
		// and slots 100 and 101 are taken, the entity gets 102 and the index moves to 103. The
		// search stops short of ENTITYNUM_WORLD, so that slot is never picked here.
		while (firstFreeIndex < ENTITYNUM_WORLD && entities[firstFreeIndex]) {
			firstFreeIndex++;
		}
		if (firstFreeIndex >= ENTITYNUM_WORLD) {
			Error("no free entities");
		}
		slot = firstFreeIndex++;
	}
	entities[slot] = ent;
	spawnIds[slot] = spawnCount++;
	ent->entityNumber = slot;
	ent->spawnedListNode.AddToEnd(spawnedEntities);
	ent->spawnArgs.TransferKeyValues(spawnArgs);
	if (slot >= numEntities) {
		numEntities++;
	}
}

// Looks for a free slot without claiming it. The scan can start at firstFreeIndex because
// UnregisterEntity lowers the index when it frees a lower slot outside the client range.
bool axGameWorld::HasFreeEntitySlot() const {
	for (int i = firstFreeIndex; i < ENTITYNUM_WORLD; i++) {
		if (!entities[i]) {
			return true;
		}
	}
	return false;
}

void axGameWorld::UnregisterEntity(axEntity *ent) {
	if (editEntities) {
		editEntities->RemoveSelectedEntity(ent);
	}
	const int num = ent->entityNumber;
	// An entity that never got a slot, or already gave it back, stops here, so a second call
	// changes nothing in the table.
	if (num == ENTITYNUM_NONE || num < 0 || num >= MAX_GENTITIES || entities[num] != ent) {
		return;
	}
	ent->spawnedListNode.Remove();
	entities[num] = nullptr;
	spawnIds[num] = -1;
	// A freed client slot leaves the index alone, or the next ordinary spawn would land among the
	// players.
	if (num >= MAX_CLIENTS && num < firstFreeIndex) {
		firstFreeIndex = num;
	}
	ent->entityNumber = ENTITYNUM_NONE;
}

void axGameWorld::AddEntityToHash(const char *name, axEntity *ent) {
	if (FindEntity(name)) {
		Error("Multiple entities named '%s'", name);
	}
	entityHash.Add(entityHash.GenerateKey(name, true), ent->entityNumber);
}

bool axGameWorld::RemoveEntityFromHash(const char *name, axEntity *ent) {
	const int key = entityHash.GenerateKey(name, true);
	for (int i = entityHash.First(key); i != -1; i = entityHash.Next(i)) {
		if (entities[i] == ent && entities[i]->name.CompareNoCase(name) == 0) {
			entityHash.Remove(key, i);
			return true;
		}
	}
	return false;
}

axEntity *axGameWorld::FindEntity(const char *name) const {
	const int key = entityHash.GenerateKey(name, true);
	for (int i = entityHash.First(key); i != -1; i = entityHash.Next(i)) {
		// A slot may have been emptied while its name stayed in the table, as ForgetObjects does,
		// so the null test comes before the name is read.
		if (entities[i] && entities[i]->name.CompareNoCase(name) == 0) {
			return entities[i];
		}
	}
	return nullptr;
}

// Runs the object's spawn with the object listed in spawning, where being listed means that nobody
// else owns it yet. ForgetSpawning takes an entity off the list; if the spawn throws after that,
// the object is left to its new owner.
void axGameWorld::CallSpawn(axClass *obj) {
	spawning.Append(obj);
	const auto taken = [this, obj] {
		const int index = spawning.FindIndex(obj);
		return index >= 0 && spawning.RemoveIndex(index);
	};
	try {
		obj->CallSpawn();
	} catch (axException &) {
		// The map shutdown of a game error deletes the entity once it holds a
		// slot; one still listed has no other owner.
		if (taken()) {
			delete obj;
		}
		throw;
	}
	taken();
}

void axGameWorld::ForgetSpawning(axEntity *ent) {
	const int index = spawning.FindIndex(ent);
	if (index >= 0) {
		spawning.RemoveIndex(index);
	}
}

axEntity *axGameWorld::SpawnEntityType(const axTypeInfo &classdef, const axDict *args) {
	if (!classdef.IsType(axEntity::Type)) {
		Error("Attempted to spawn non-entity class '%s'", classdef.classname);
	}
	if (args) {
		spawnArgs = *args;
	} else {
		spawnArgs.Clear();
	}
	// A refused allocation, of the object or during its spawn, spawns
	// nothing; the caller does without the entity.
	axClass *obj = nullptr;
	try {
		obj = classdef.CreateInstance();
		if (obj) {
			CallSpawn(obj);
		}
	} catch (const axAllocError &) {
		obj = nullptr;
	}
	spawnArgs.Clear();
	return static_cast<axEntity *>(obj);
}

bool axGameWorld::EntityTableHasRoom() const {
	for (int i = firstFreeIndex; i < ENTITYNUM_WORLD; i++) {
		if (!entities[i]) {
			return true;
		}
	}
	return false;
}

// Spawns from a definition: spawnclass is tried first, and spawnfunc counts only when there is no
// spawnclass. The result can be true with ent still null, when the class is not an entity or a
// script function does the spawning.
bool axGameWorld::SpawnEntityDef(const axDict &args, axEntity **ent) {
	if (ent) {
		*ent = nullptr;
	}
	spawnArgs = args;
	axStr error;
	if (const axKeyValue *name = spawnArgs.FindKey("name")) {
		axStr::Format(error, " on '%s'", name->GetValue().Text());
	}
	const axStr classname = spawnArgs.GetString("classname");
	const axDeclEntityDef *def = FindEntityDef(classname.Text(), false);
	if (!def) {
		Printf("Unknown classname '%s'%s.\n", classname.Text(), error.Text());
		return false;
	}
	// spawnclass and spawnfunc are read after this, so they can come from the definition as well
	// as from args.
	spawnArgs.SetDefaults(def->dict);

	const axStr spawnclass = spawnArgs.GetString("spawnclass");
	if (spawnclass.Length()) {
		const axTypeInfo *cls = axClass::FindType(spawnclass.Text());
		if (!cls) {
			Printf("Could not spawn '%s'.  Class '%s' not found%s.\n", classname.Text(), spawnclass.Text(),
				error.Text());
			return false;
		}
		axClass *obj = cls->CreateInstance();
		if (!obj) {
			Printf("Could not spawn '%s'. Instance could not be created%s.\n", classname.Text(), error.Text());
			return false;
		}
		CallSpawn(obj);
		if (ent && obj->IsType(axEntity::Type)) {
			*ent = static_cast<axEntity *>(obj);
		}
		return true;
	}

	const axStr spawnfunc = spawnArgs.GetString("spawnfunc");
	if (spawnfunc.Length()) {
		const axScriptFunction *func = program.FindFunction(spawnfunc.Text());
		if (!func) {
			Printf("Could not spawn '%s'.  Script function '%s' not found%s.\n", classname.Text(), spawnfunc.Text(),
				error.Text());
			return false;
		}
		axThread *thread = new axThread(func);
		thread->DelayedStart(0);
		return true;
	}

	Printf("%s doesn't include a spawnfunc or spawnclass%s.\n", classname.Text(), error.Text());
	return false;
}

// In multiplayer a definition with _mp added is preferred: rifle is looked up as rifle_mp first.
// That first lookup never asks for a default, or the plain name might not get its turn.
const axDeclEntityDef *axGameWorld::FindEntityDef(const char *name, bool makeDefault) const {
	const axDecl *decl = nullptr;
	if (isMultiplayer) {
		decl = declManager->FindType(DECL_ENTITYDEF, axStr::FormatRotating("%s_mp", name), false);
	}
	if (!decl) {
		decl = declManager->FindType(DECL_ENTITYDEF, name, makeDefault);
	}
	return static_cast<const axDeclEntityDef *>(decl);
}

const axDict *axGameWorld::FindEntityDefDict(const char *name, bool makeDefault) const {
	const axDeclEntityDef *decl = FindEntityDef(name, makeDefault);
	return decl ? &decl->dict : nullptr;
}

// Collects the entities named by keys that start with ref, such as target0 and target1. Names with
// no entity are skipped and an entity named twice is listed twice, so the count need not match the
// number of keys.
int axGameWorld::GetTargets(const axDict &args, axList<axEntityPtr<axEntity>> &list, const char *ref) const {
	list.Clear();
	for (const axKeyValue *arg = args.MatchPrefix(ref); arg; arg = args.MatchPrefix(ref, arg)) {
		if (axEntity *ent = FindEntity(arg->GetValue().Text())) {
			axEntityPtr<axEntity> handle;
			handle = ent;
			list.Append(handle);
		}
	}
	return list.Num();
}

// Frame commands share one script thread, which InitScriptForMap creates and MapClear deletes;
// without it the call is dropped silently.
void axGameWorld::CallFrameCommand(axEntity *ent, const axScriptFunction *func) {
	if (!frameCommandThread) {
		return;
	}
	frameCommandThread->CallFunction(ent, func, true);
	frameCommandThread->Execute();
}

void axGameWorld::CallObjectFrameCommand(axEntity *ent, const char *funcName) {
	const axScriptFunction *func = ent->scriptObject.GetFunction(funcName);
	if (!func) {
		// A test model previews animations written for a scripted figure:
		// it has no script object to answer them.
		if (ent->IsType(axTestModel::Type)) {
			return;
		}
		Error("Unknown function '%s' called for frame command on entity '%s'", funcName, ent->GetName());
	}
	CallFrameCommand(ent, func);
}

// Only players can fail a requirement: an empty one, no activator or any other entity passes. A
// nonzero removeItem uses the item up, so the call can change the player's inventory.
bool axGameWorld::RequirementMet(axEntity *activator, const axStr &requires, int removeItem) const {
	if (!requires.Length() || !activator || !activator->IsType(axPlayer::Type)) {
		return true;
	}
	axPlayer *player = static_cast<axPlayer *>(activator);
	if (!player->FindInventoryItem(requires.Text())) {
		return false;
	}
	if (removeItem) {
		player->RemoveInventoryItem(requires.Text());
	}
	return true;
}
