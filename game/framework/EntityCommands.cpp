// Listing, spawning, triggering, damaging and removing entities from the
// console, and killing every monster, moveable or ragdoll at once.
#include "game/framework/EntityCommands.h"

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/moveable/Moveable.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "lib/text/CmdArgs.h"

namespace {

// Console commands that list the entities of the running level or act on them. Those that change
// the level first require a local player and cheat permission; the listings do not. Commands for a
// single existing entity find it by name through one helper, which reports a miss. The mass
// removals share a second helper that walks the spawned entities and picks them by class, derived
// classes included.
const char *const LIST_HEADER = "--------------------------------------------------------------------\n";

// The named entity, or none with the message.
axEntity *NamedEntity(const axCmdArgs &args) {
	axEntity *ent = gameLocal.FindEntity(args.Argv(1));
	if (!ent) {
		gameLocal.Printf("entity not found\n");
	}
	return ent;
}

// Posts the removal of every spawned entity of the class that the
// arguments do not name; they go at the next event service.
void KillEntities(const axCmdArgs &args, const axTypeInfo &superclass) {
	// Checked on every call, so a command that calls this twice is also checked twice.
	if (!gameLocal.GetLocalPlayer() || !gameLocal.CheatsOk(false)) {
		return;
	}
	// Removal is only posted, so ent stays linked and its node can still lead to the next entity.
	// Deleting it here would break the walk.
	for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		if (!ent->IsType(superclass)) {
			continue;
		}
		bool keep = false;
		// Each argument is a whole entity name to spare, not a pattern; the loop stops at the
		// first match.
		for (int i = 1; i < args.Argc() && !keep; i++) {
			keep = axStr::Compare(ent->GetName(), args.Argv(i)) == 0;
		}
		if (!keep) {
			ent->PostEventMS(&EV_Remove, 0);
		}
	}
}

}

void Cmd_ListEntities_f(const axCmdArgs &args) {
	// Spaces are taken out, so a filter split into several arguments is joined again: "light_ *"
	// becomes "light_*". An empty filter lists every entity.
	axStr match = args.Argc() > 1 ? args.Args() : "";
	match.Replace(" ", "");
	gameLocal.Printf("%-4s  %-20s %-20s %s\n", " Num", "EntityDef", "Class", "Name");
	gameLocal.Printf("%s", LIST_HEADER);
	int count = 0;
	size_t size = 0;
	for (int i = 0; i < MAX_GENTITIES; i++) {
		const axEntity *ent = gameLocal.entities[i];
		if (!ent || (match.Length() && !axStr::Filter(match.Text(), ent->GetName(), true))) {
			continue;
		}
		gameLocal.Printf("%4i: %-20s %-20s %s\n", i, ent->GetEntityDefName(), ent->GetClassname(), ent->GetName());
		count++;
		// Adds up only the entities that passed the filter, as count does.
		size += ent->spawnArgs.Allocated();
	}
	gameLocal.Printf("...%d entities\n...%zu bytes of spawnargs\n", count, size);
}

void Cmd_ListActiveEntities_f(const axCmdArgs &) {
	gameLocal.Printf("%-4s  %-20s %-20s %s\n", " Num", "EntityDef", "Class", "Name");
	gameLocal.Printf("%s", LIST_HEADER);
	int count = 0;
	for (const axEntity *ent = gameLocal.activeEntities.Next(); ent; ent = ent->activeListNode.Next()) {
		// A dash after the number marks a dormant entity.
		gameLocal.Printf("%4i:%c%-20s %-20s %s\n", ent->entityNumber, ent->flags.isDormant ? '-' : ' ',
			ent->GetEntityDefName(), ent->GetClassname(), ent->GetName());
		count++;
	}
	gameLocal.Printf("...%d active entities\n", count);
}

void Cmd_ListSpawnArgs_f(const axCmdArgs &args) {
	const axEntity *ent = NamedEntity(args);
	if (!ent) {
		return;
	}
	for (int i = 0; i < ent->spawnArgs.GetNumKeyVals(); i++) {
		const axKeyValue *kv = ent->spawnArgs.GetKeyVal(i);
		gameLocal.Printf("\"%s\"  ^7\"%s\"\n", kv->GetKey().Text(), kv->GetValue().Text());
	}
}

void Cmd_Spawn_f(const axCmdArgs &args) {
	const axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player || !gameLocal.CheatsOk(false)) {
		return;
	}
	// The count includes the command itself, so command, class name and whole pairs make an even
	// number. "spawn" alone is 1 and "spawn light color" is 3, both refused; "spawn light color 1"
	// is 4 and passes.
	if (args.Argc() & 1) {
		gameLocal.Printf("usage: spawn classname [key/value pairs]\n");
		return;
	}
	const float yaw = player->GetViewYaw();
	axDict dict;
	dict.Set("classname", args.Argv(1));
	// Half a turn from the player's view, so the new entity faces the player.
	dict.Set("angle", axStr::FormatRotating("%f", static_cast<double>(yaw + 180.0f)));
	// 80 units ahead of the player and 1 unit up. Only the yaw is used, so looking up or down does
	// not move the spot.
	const axVec3 org = player->GetPhysics()->GetOrigin() + axAngles(0.0f, yaw, 0.0f).ToForward() * 80.0f +
		axVec3(0.0f, 0.0f, 1.0f);
	dict.Set("origin", org.ToString());
	// Set after the defaults, so a pair for classname, angle or origin takes their place. The even
	// count means that i + 1 is always a given argument.
	for (int i = 2; i < args.Argc() - 1; i += 2) {
		dict.Set(args.Argv(i), args.Argv(i + 1));
	}
	gameLocal.SpawnEntityDef(dict);
}

void Cmd_Trigger_f(const axCmdArgs &args) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player || !gameLocal.CheatsOk()) {
		return;
	}
	if (args.Argc() != 2) {
		gameLocal.Printf("usage: trigger <name of entity to trigger>\n");
		return;
	}
	axEntity *ent = NamedEntity(args);
	if (!ent) {
		return;
	}
	ent->Signal(SIG_TRIGGER);
	// The cast makes the template deduce an axEntity pointer, the type ProcessEventArgPtr reads
	// back when it logs triggers. The handler has finished before the GUIs are triggered.
	ent->ProcessEvent(&EV_Activate, static_cast<axEntity *>(player));
	ent->TriggerGuis();
}

void Cmd_Damage_f(const axCmdArgs &args) {
	if (!gameLocal.GetLocalPlayer() || !gameLocal.CheatsOk(false)) {
		return;
	}
	if (args.Argc() != 3) {
		gameLocal.Printf("usage: damage <name of entity to damage> <damage>\n");
		return;
	}
	axEntity *ent = NamedEntity(args);
	if (!ent) {
		return;
	}
	// atoi reads a leading whole number: "2.5" deals 2, and text without a number deals 0.
	ent->Damage(gameLocal.world, gameLocal.world, axVec3(0.0f, 0.0f, 1.0f), "damage_moverCrush",
		static_cast<float>(atoi(args.Argv(2))), -1);
}

void Cmd_Remove_f(const axCmdArgs &args) {
	if (!gameLocal.GetLocalPlayer() || !gameLocal.CheatsOk(false)) {
		return;
	}
	if (args.Argc() != 2) {
		gameLocal.Printf("usage: remove <name of entity to remove>\n");
		return;
	}
	axEntity *ent = NamedEntity(args);
	if (!ent) {
		return;
	}
	// The world stays, and an entity in the middle of its think goes once it is done.
	if (ent == gameLocal.world) {
		gameLocal.Printf("Tried to remove world\n");
	} else if (ent == gameLocal.thinkingEntity) {
		ent->PostEventMS(&EV_Remove, 0);
	} else {
		delete ent;
	}
}

// No check of its own, since KillEntities refuses by itself. Names given as arguments are spared
// in both passes.
void Cmd_KillMonsters_f(const axCmdArgs &args) {
	KillEntities(args, axAI::Type);
	KillEntities(args, axProjectile::Type);
}

void Cmd_KillMoveables_f(const axCmdArgs &args) {
	if (!gameLocal.GetLocalPlayer() || !gameLocal.CheatsOk(false)) {
		return;
	}
	KillEntities(args, axMoveable::Type);
}

// Ragdolls come under two entity classes, so the list is walked once for each.
void Cmd_KillRagdolls_f(const axCmdArgs &args) {
	if (!gameLocal.GetLocalPlayer() || !gameLocal.CheatsOk(false)) {
		return;
	}
	KillEntities(args, axAFEntity_Generic::Type);
	KillEntities(args, axAFEntity_WithAttachedHead::Type);
}
