// The level's population: the world and the map entities the skill and the
// game mode let spawn, the clients' players and where they start, and the
// lookups of clients, navigation and the entities traces hit.
#include <algorithm>

#include "collision/CollisionModel.h"
#include "game/GameLocal.h"
#include "game/aas/AAS.h"
#include "game/ai/AI_Hurler.h"
#include "game/entities/af/AFClaw.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/af/AFMultiModel.h"
#include "game/entities/af/AFSteamPipe.h"
#include "game/entities/Activator.h"
#include "game/entities/entity/Animated.h"
#include "game/entities/Beam.h"
#include "game/entities/moveable/BrittleFracture.h"
#include "game/entities/Damagable.h"
#include "game/entities/mover/Door.h"
#include "game/entities/EarthQuake.h"
#include "game/entities/mover/Elevator.h"
#include "game/entities/entity/EntityFx.h"
#include "game/entities/moveable/ExplodingBarrel.h"
#include "game/entities/ForceField.h"
#include "game/entities/projectile/GuidedProjectile.h"
#include "game/entities/moveable/Item.h"
#include "game/entities/Light.h"
#include "game/entities/Liquid.h"
#include "game/entities/mover/MoverPeriodic.h"
#include "game/entities/mover/PathCorner.h"
#include "game/entities/PhantomObjects.h"
#include "game/entities/mover/Plat.h"
#include "game/entities/player/Player.h"
#include "game/entities/player/PlayerStart.h"
#include "game/entities/Portal.h"
#include "game/entities/RadioChatter.h"
#include "game/entities/Secret.h"
#include "game/entities/SecurityCamera.h"
#include "game/entities/projectile/NovaProjectile.h"
#include "game/entities/Shaking.h"
#include "game/entities/Speaker.h"
#include "game/entities/mover/SplinePath.h"
#include "game/entities/Spring.h"
#include "game/entities/StaticEntity.h"
#include "game/entities/StoryItems.h"
#include "game/entities/target/Target.h"
#include "game/entities/TextEntity.h"
#include "game/entities/trigger/Trigger.h"
#include "game/entities/Worldspawn.h"
#include "game/framework/GameCVars.h"

// The classes a level places. Naming them here links their registrations
// into every program that spawns levels: nothing else refers to them.
extern const axTypeInfo *const LEVEL_CLASSES[];
// The extern declaration above gives this array external linkage. A const array at namespace scope
// is otherwise private to its file, and an unused one could be dropped along with its references
// to the Type objects. A new class that maps place needs its header included and its Type listed
// here, unless other linked code already refers to it.
const axTypeInfo *const LEVEL_CLASSES[] = {&axWorldspawn::Type, &axPlayerStart::Type, &axLight::Type,
	&axStaticEntity::Type, &axFuncEmitter::Type, &axFuncSplat::Type, &axFuncSmoke::Type, &axPlayer::Type,
	&axDamagable::Type, &axExplodable::Type, &axMoveableItem::Type, &axAFEntity_Generic::Type,
	&axAFEntity_WithAttachedHead::Type,
	&axAFAttachment::Type, &axMultiModelAF::Type, &axChain::Type, &axAFEntity_SteamPipe::Type,
	&axAFEntity_ClawFourFingers::Type, &axAnimated::Type, &axEntityFx::Type, &axTeleporter::Type,
	// Triggers, targets and speakers.
	&axTrigger_Multi::Type, &axTrigger_EntityName::Type, &axTrigger_Timer::Type, &axTrigger_Count::Type,
	&axTrigger_Hurt::Type, &axTrigger_Touch::Type, &axTarget_Remove::Type, &axTarget_LevelTrigger::Type,
	&axTarget_SetKeyVal::Type, &axTarget_FadeEntity::Type, &axTarget_Tip::Type, &axTarget_SetInfluence::Type,
	&axSound::Type,
	// Movers, portals and locations.
	&axMover::Type, &axMover_Binary::Type, &axDoor::Type, &axPlat::Type, &axElevator::Type, &axFuncPortal::Type,
	&axFuncAASPortal::Type, &axFuncAASObstacle::Type, &axLocationEntity::Type, &axLocationSeparatorEntity::Type,
	&axVacuumEntity::Type, &axVacuumSeparatorEntity::Type, &axSecret::Type, &axFuncRadioChatter::Type,
	&axPhantomObjects::Type, &axSplinePath::Type,
	&axRotater::Type, &axBobber::Type, &axPendulum::Type, &axRiser::Type,
	// Props and the things that push them.
	&axMoveable::Type, &axBarrel::Type, &axExplodingBarrel::Type, &axSpring::Type, &axForceField::Type,
	&axShaking::Type, &axEarthQuake::Type,
	// Beams, text, probes and markers.
	&axBeam::Type, &axTextEntity::Type, &axActivator::Type, &axLiquid::Type, &axSpawnableEntity::Type,
	&axPathCorner::Type, &axSecurityCamera::Type, &axBrittleFracture::Type,
	// Projectiles that steer or lash.
	&axGuidedProjectile::Type, &axSpiritOrbMissile::Type, &axNovaProjectile::Type,
	// Monsters of their own kind.
	&axAI_Hurler::Type,
	// The story's items.
	&axObjective::Type, &axObjectiveComplete::Type, &axItemRemover::Type, &axPDAItem::Type, &axVideoCDItem::Type,
	&axMoveablePDAItem::Type};

// True means the entity is left out. A network game looks only at "not_multiplayer", a
// single-player game only at the flag of its skill. A missing key counts as "0", so an entity
// without flags spawns.
bool axGameLocal::InhibitEntitySpawn(const axDict &args) const {
	bool result;
	if (isMultiplayer) {
		result = args.GetBool("not_multiplayer", "0");
	} else {
		const int skill = g_skill.GetInteger();
		// Skill 0 reads "not_easy", 1 "not_medium", and everything else "not_hard", so skills 2
		// and 3 share one flag.
		result = args.GetBool(skill == 0 ? "not_easy" : skill == 1 ? "not_medium" : "not_hard", "0");
	}
	const char *classname = args.GetString("classname");
	// Skill 3 leaves out both sizes of medkit whatever their flags say. The mode isn't tested, so
	// this holds in a network game too.
	if (g_skill.GetInteger() == 3 &&
		(!axStr::CompareNoCase(classname, "item_medkit") || !axStr::CompareNoCase(classname, "item_medkit_small"))) {
		result = true;
	}
	if (isMultiplayer &&
		(!axStr::CompareNoCase(classname, "weapon_nova") || !axStr::CompareNoCase(classname, "weapon_spiritorb"))) {
		return true;
	}
	return result;
}

// Clamps to 0 through 3 before storing: -2 becomes 0 and 7 becomes 3.
void axGameLocal::SetSkill(int value) {
	g_skill.SetInteger(value < 0 ? 0 : value > 3 ? 3 : value);
}

void axGameLocal::SpawnMapEntities() {
	Printf("Spawning entities\n");
	if (!mapFile) {
		Printf("No mapfile present\n");
		return;
	}
	// Writes the skill back through the clamp, so that InhibitEntitySpawn sees a value in range
	// for every entity below.
	SetSkill(g_skill.GetInteger());
	const int numMapEntities = mapFile->GetNumEntities();
	if (numMapEntities == 0) {
		Error("...no entities");
	}
	// Entity 0 of the map is the world. It goes first and into its fixed slot, and it never passes
	// through the inhibit test.
	axDict args = mapFile->GetEntity(0)->epairs;
	args.SetInt("spawn_entnum", ENTITYNUM_WORLD);
	// Success alone isn't enough: the slot must be filled, and by a worldspawn, since the map's
	// classname decides what is created. Error does not return, so the loop below can count on a
	// world.
	if (!SpawnEntityDef(args) || !entities[ENTITYNUM_WORLD] || !entities[ENTITYNUM_WORLD]->IsType(axWorldspawn::Type)) {
		Error("Problem spawning world entity");
	}
	// Starts at 1 for the world. A map of 10 entities with 3 inhibited prints 7 spawned, 3
	// inhibited.
	int num = 1;
	int inhibit = 0;
	for (int i = 1; i < numMapEntities; i++) {
		args = mapFile->GetEntity(i)->epairs;
		if (InhibitEntitySpawn(args)) {
			inhibit++;
			continue;
		}
		// Runs after the inhibit test, so entities left out cost no media, and before the spawn.
		CacheDictionaryMedia(&args);
		SpawnEntityDef(args);
		num++;
	}
	Printf("...%i entities spawned, %i inhibited\n\n", num, inhibit);
}

// Puts the client's player in the entity slot equal to its client number, which is what lets the
// rest of the game index entities by client. Any failure is a game error.
void axGameLocal::SpawnPlayer(int clientNum) {
	Printf("SpawnPlayer: %i\n", clientNum);
	axDict args;
	args.SetInt("spawn_entnum", clientNum);
	// Names count from 1 while clients count from 0: client 0 is "player1".
	args.Set("name", axStr::FormatRotating("player%d", clientNum + 1));
	const char *classname = isMultiplayer ? "player_vornmarine_mp" : "player_vornmarine";
	args.Set("classname", classname);
	axEntity *ent;
	if (!SpawnEntityDef(args, &ent) || !entities[clientNum]) {
		Error("Failed to spawn player as '%s'", classname);
	}
	// The definition's "spawnclass" picks the class, so a changed definition could yield something
	// else. Code that casts a client's entity to axPlayer relies on this check.
	if (!ent->IsType(axPlayer::Type)) {
		Error("'%s' spawned the player as a '%s'.  Player spawnclass must be a subclass of axPlayer.", classname,
			ent->GetClassname());
	}
	// Only ever raised here: spawning client 3 first makes it 4, with slots 0 to 2 possibly empty.
	// GetClientByNum refuses numbers at or above it.
	if (clientNum >= numClients) {
		numClients = clientNum + 1;
	}
	// A single-player game keeps the rules' record of its player too.
	mpGame.SpawnPlayer(clientNum);
}

namespace {

// Whether another playing client's bounds meet the player's placed at the
// origin.
bool PlayerStandsAt(const axPlayer *player, const axVec3 &origin) {
	// The physics bounds are relative to the entity's origin, so adding a position places the box
	// there without moving the player.
	const axBounds placed = player->GetPhysics()->GetBounds() + origin;
	for (int i = 0; i < MAX_CLIENTS; i++) {
		const axEntity *other = gameLocal.entities[i];
		if (other && other != player && other->IsType(axPlayer::Type) &&
			!static_cast<const axPlayer *>(other)->spectating &&
			(other->GetPhysics()->GetBounds() + other->GetPhysics()->GetOrigin()).IntersectsBounds(placed)) {
			return true;
		}
	}
	return false;
}

} // namespace

// Single player, or a network level without spawn spots, uses the first info_player_start.
// Otherwise the choice goes from spectator to initial spot to lone player to a spot far from the
// others.
axEntity *axGameLocal::SelectInitialSpawnPoint(axPlayer *player) {
	if (!isMultiplayer || spawnSpots.empty()) {
		axEntity *spot = FindEntityUsingDef(nullptr, "info_player_start");
		if (!spot) {
			Error("No info_player_start on map.\n");
		}
		return spot;
	}
	const int count = static_cast<int>(spawnSpots.size());
	// A spectator gets any spot, taken or not, as PlayerStandsAt ignores spectators in turn.
	if (player->spectating) {
		return spawnSpots[random.RandomInt() % count].ent;
	}
	// The initial spots are dealt in turn, passing over one where another
	// player stands: the match's start places everyone again one after
	// another, and a placement there would telefrag the one still on it.
	if (player->useFirstSpawnPoints) {
		// The index is a member and moves past occupied spots as well, so a skipped one isn't
		// offered again in this pass. Once the list runs out, control falls through to the random
		// choice.
		while (currentInitialSpot < static_cast<int>(initialSpots.size())) {
			axEntity *spot = initialSpots[currentInitialSpot++];
			if (!PlayerStandsAt(player, spot->GetPhysics()->GetOrigin())) {
				return spot;
			}
		}
	}
	// Any other entity in a client slot ends this, a spectator included. With nobody else there,
	// distances mean nothing and any spot will do.
	bool alone = true;
	for (int i = 0; i < MAX_CLIENTS; i++) {
		alone = alone && (!entities[i] || entities[i] == player);
	}
	if (alone) {
		return spawnSpots[random.RandomInt() % count].ent;
	}
	// A random spot among the farther half from the other players.
	for (spawnSpot_t &spot : spawnSpots) {
		const axVec3 &at = spot.ent->GetPhysics()->GetOrigin();
		// Starts at the largest int and keeps the squared distance to the nearest playing client.
		// Only smaller values are stored, so the cast to int cannot overflow. If all the others
		// spectate, every spot stays at this value.
		spot.dist = 0x7fffffff;
		for (int i = 0; i < MAX_CLIENTS; i++) {
			const axEntity *other = entities[i];
			if (!other || other == player || !other->IsType(axPlayer::Type) ||
				static_cast<const axPlayer *>(other)->spectating) {
				continue;
			}
			const float squared = (at - other->GetPhysics()->GetOrigin()).LengthSqr();
			if (squared < static_cast<float>(spot.dist)) {
				spot.dist = static_cast<int>(squared);
			}
		}
	}
	// Farthest first. This reorders the member list itself, which is harmless to later calls
	// because they compute dist anew before using it.
	std::sort(spawnSpots.begin(), spawnSpots.end(),
		[](const spawnSpot_t &a, const spawnSpot_t &b) { return a.dist > b.dist; });
	// A spot another player stands on is passed over while one is free: the
	// farther half may hold some when most spots are taken.
	const int half = count / 2;
	// Filled in sorted order, so its first freeInHalf entries are exactly the free spots of the
	// farther half. With 8 spots and the two farthest taken, freeInHalf is 2 and the pick is
	// free[0] or free[1].
	std::vector<axEntity *> free;
	int freeInHalf = 0;
	for (int i = 0; i < count; i++) {
		if (!PlayerStandsAt(player, spawnSpots[i].ent->GetPhysics()->GetOrigin())) {
			free.push_back(spawnSpots[i].ent);
			freeInHalf += i < half ? 1 : 0;
		}
	}
	if (freeInHalf) {
		return free[random.RandomInt() % freeInHalf];
	}
	// Reached when the farther half is full, or empty as with a single spot, where half is 0.
	// Takes the farthest free spot, or the farthest of all when every one is occupied.
	return free.empty() ? spawnSpots[0].ent : free[0];
}

// Begins after from, or at the head of the spawn list when from is null. Passing each result back
// in walks all matches; the case of the name is ignored.
axEntity *axGameLocal::FindEntityUsingDef(axEntity *from, const char *match) const {
	for (axEntity *ent = from ? from->spawnedListNode.Next() : spawnedEntities.Next(); ent;
		 ent = ent->spawnedListNode.Next()) {
		if (!axStr::CompareNoCase(ent->GetEntityDefName(), match)) {
			return ent;
		}
	}
	return nullptr;
}

axEntity *axGameWorld::GetClientByNum(int clientNum) const {
	if (clientNum < 0 || clientNum >= numClients || clientNum >= MAX_CLIENTS) {
		return nullptr;
	}
	return entities[clientNum];
}

axEntity *axGameWorld::GetTraceEntity(const axTraceResult &trace) const {
	// A restored or forged trace may name anything.
	const int num = trace.c.entityNum;
	if (num < 0 || num >= MAX_GENTITIES || !entities[num]) {
		return nullptr;
	}
	// Something bound to another entity answers with its master, so the caller may get a different
	// entity than the one whose number the trace holds.
	axEntity *master = entities[num]->GetBindMaster();
	return master ? master : entities[num];
}

// An entry without settings has no navigation loaded and counts as none, just like a number out of
// range.
axAAS *axGameWorld::GetAAS(int num) const {
	if (num < 0 || num >= aasList.Num() || !aasList[num] || !aasList[num]->GetSettings()) {
		return nullptr;
	}
	return aasList[num];
}

void axGameWorld::SetAASAreaState(const axBounds &bounds, int areaContents, bool closed) {
	for (int i = 0; i < aasList.Num(); i++) {
		aasList[i]->SetAreaState(bounds, areaContents, closed);
	}
}

int axGameLocal::AddAASObstacle(const axBounds &bounds) {
	if (aasList.Num() == 0) {
		return -1;
	}
	// Every AAS numbers its obstacles alike.
	const int handle = aasList[0]->AddObstacle(bounds);
	for (int i = 1; i < aasList.Num(); i++) {
		aasList[i]->AddObstacle(bounds);
	}
	return handle;
}

void axGameLocal::RemoveAASObstacle(int handle) {
	for (int i = 0; i < aasList.Num(); i++) {
		aasList[i]->RemoveObstacle(handle);
	}
}

void axGameLocal::RemoveAllAASObstacles() {
	for (int i = 0; i < aasList.Num(); i++) {
		aasList[i]->RemoveAllObstacles();
	}
}

// aasNames and aasList run in parallel: the index of a name is that of its navigation. A known
// name whose navigation has no settings gives null.
axAAS *axGameWorld::GetAAS(const char *name) const {
	for (int i = 0; i < aasNames.Num(); i++) {
		if (aasNames[i] == name) {
			return aasList[i]->GetSettings() ? aasList[i] : nullptr;
		}
	}
	return nullptr;
}
