// The editing interface's selection, entity access and local player.

#include "framework/services/GameEdit.h"

#include <cstdio>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/entity/EntitySelector.h"
#include "game/entities/player/Player.h"
#include "lib/core/Dict.h"
#include "lib/math/Angles.h"

// Gives editing tools access to live entities: which are selected, their placement, spawn
// arguments, model and colour, and where the local player is. Selection lives in a flag on each
// entity, and gameLocal.editEntities, when present, is told of changes as well. Most calls hand on
// to gameLocal, the entity or its physics after a null test. Entity getters leave their output
// untouched for a null entity, whereas the player getters write neutral values when there is no
// local player.
void axGameEdit::ClearEntitySelection() {
	for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		ent->flags.selected = false;
	}
	// The selector is cleared besides the flags, so that the two do not disagree about what is
	// selected.
	if (gameLocal.editEntities) {
		gameLocal.editEntities->ClearSelectedEntities();
	}
}

int axGameEdit::GetSelectedEntities(axEntity *list[], int max) {
	int num = 0;
	// Stops once max entries are written, so the list needs room for max pointers. Entries past
	// the returned count are not set.
	for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent && num < max; ent = ent->spawnedListNode.Next()) {
		if (ent->flags.selected) {
			list[num++] = ent;
		}
	}
	return num;
}

void axGameEdit::AddSelectedEntity(axEntity *ent) {
	if (!ent) {
		return;
	}
	// With a selector present the selection goes through it alone; the flag is set directly just
	// when there is none.
	if (gameLocal.editEntities) {
		gameLocal.editEntities->AddSelectedEntity(ent);
	} else {
		ent->flags.selected = true;
	}
}

void axGameEdit::TriggerSelected() {
	axPlayer *player = gameLocal.GetLocalPlayer();
	for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		if (ent->flags.selected) {
			// The local player is passed as the activator and is null when there is none, so
			// handlers of the event must allow for that. The cast fixes the argument's type as a
			// plain entity pointer.
			ent->ProcessEvent(&EV_Activate, static_cast<axEntity *>(player));
		}
	}
}

const axDict *axGameEdit::FindEntityDefDict(const char *name, bool makeDefault) const {
	return gameLocal.FindEntityDefDict(name, makeDefault);
}

bool axGameEdit::SpawnEntityDef(const axDict *args, axEntity **ent) {
	// Null arguments give false at once, and the caller's ent is then not written.
	return args && gameLocal.SpawnEntityDef(*args, ent);
}

axEntity *axGameEdit::FindEntity(const char *name) const { return name ? gameLocal.FindEntity(name) : nullptr; }

const char *axGameEdit::GetUniqueEntityName(const char *prefix) const {
	// One buffer shared by all calls: the next call overwrites the returned name, so a caller that
	// keeps it must copy it.
	static char name[1024];
	int id = 0;
	for (; id < MAX_GENTITIES; id++) {
		std::snprintf(name, sizeof(name), "%s_%d", prefix, id);
		// The first free number wins: if "light_0" and "light_1" exist, the prefix "light" gives
		// "light_2". Nothing is reserved, so asking again before spawning yields the same name.
		if (!gameLocal.FindEntity(name)) {
			return name;
		}
	}
	// Reached when all the numbers below MAX_GENTITIES are taken. This last name is returned
	// without a lookup.
	std::snprintf(name, sizeof(name), "%s_%d", prefix, id);
	return name;
}

void axGameEdit::EntityGetOrigin(axEntity *ent, axVec3 &org) const {
	if (ent) {
		org = ent->GetPhysics()->GetOrigin();
	}
}

void axGameEdit::EntityGetAxis(axEntity *ent, axMat3 &axis) const {
	if (ent) {
		axis = ent->GetPhysics()->GetAxis();
	}
}

void axGameEdit::EntitySetOrigin(axEntity *ent, const axVec3 &org) {
	if (ent) {
		ent->SetOrigin(org);
	}
}

void axGameEdit::EntitySetAxis(axEntity *ent, const axMat3 &axis) {
	if (ent) {
		ent->SetAxis(axis);
	}
}

void axGameEdit::EntityTranslate(axEntity *ent, const axVec3 &org) {
	if (ent) {
		// Moves the physics object by a relative distance, while EntitySetOrigin sets an absolute
		// position through the entity.
		ent->GetPhysics()->Translate(org);
	}
}

// Points into the entity itself, so the result shows later changes and must not be used once the
// entity is deleted.
const axDict *axGameEdit::EntityGetSpawnArgs(axEntity *ent) const { return ent ? &ent->spawnArgs : nullptr; }

void axGameEdit::EntityUpdateChangeableSpawnArgs(axEntity *ent, const axDict *dict) {
	if (ent) {
		ent->UpdateChangeableSpawnArgs(dict);
	}
}

void axGameEdit::EntityChangeSpawnArgs(axEntity *ent, const axDict *newArgs) {
	if (!ent || !newArgs) {
		return;
	}
	for (int i = 0; i < newArgs->GetNumKeyVals(); i++) {
		const axKeyValue *kv = newArgs->GetKeyVal(i);
		// An empty value is the request to remove a key. Keys that newArgs does not mention stay,
		// and nothing but the stored arguments changes here.
		if (kv->GetValue().Length() > 0) {
			ent->spawnArgs.Set(kv->GetKey().Text(), kv->GetValue().Text());
		} else {
			ent->spawnArgs.Delete(kv->GetKey().Text());
		}
	}
}

void axGameEdit::EntityUpdateVisuals(axEntity *ent) {
	if (ent) {
		ent->UpdateVisuals();
	}
}

void axGameEdit::EntitySetModel(axEntity *ent, const char *val) {
	if (ent && val) {
		// The argument is stored along with the change of model, so that the entity's spawn
		// arguments agree with what it shows.
		ent->spawnArgs.Set("model", val);
		ent->SetModel(val);
	}
}

void axGameEdit::EntityStopSound(axEntity *ent) {
	if (ent) {
		ent->StopSound(0, false);
	}
}

// Deleting null does nothing. For a real entity, pointers the caller still holds to it or to its
// spawn arguments are invalid afterwards.
void axGameEdit::EntityDelete(axEntity *ent) { delete ent; }

void axGameEdit::EntitySetColor(axEntity *ent, const axVec3 &color) {
	if (ent) {
		ent->SetColor(color);
	}
}

bool axGameEdit::PlayerIsValid() const { return gameLocal.GetLocalPlayer() != nullptr; }

void axGameEdit::PlayerGetOrigin(axVec3 &org) const {
	const axPlayer *player = gameLocal.GetLocalPlayer();
	// Zero is also a possible position, so a caller that must tell the two apart asks
	// PlayerIsValid first.
	org = player ? player->GetPhysics()->GetOrigin() : axVec3::origin;
}

void axGameEdit::PlayerGetAxis(axMat3 &axis) const {
	const axPlayer *player = gameLocal.GetLocalPlayer();
	axis = player ? player->GetPhysics()->GetAxis() : axMat3::identity;
}

void axGameEdit::PlayerGetViewAngles(axAngles &angles) const {
	const axPlayer *player = gameLocal.GetLocalPlayer();
	angles = player ? player->GetViewAngles() : axAngles(0.0f, 0.0f, 0.0f);
}

void axGameEdit::PlayerGetEyePosition(axVec3 &org) const {
	const axPlayer *player = gameLocal.GetLocalPlayer();
	// The eye position comes from the player object, in contrast to PlayerGetOrigin, which reads
	// the physics origin.
	org = player ? player->GetEyePosition() : axVec3::origin;
}
