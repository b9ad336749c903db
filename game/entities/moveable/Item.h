// axItem, the power-up item and the moveable item that can be knocked about.
#ifndef VORN3_GAME_ENTITIES_MOVEABLE_ITEM_H
#define VORN3_GAME_ENTITIES_MOVEABLE_ITEM_H

#include "game/entities/entity/Entity.h"
#include "game/physics/Physics_RigidBody.h"

class axDeclParticle;
class axMaterial;
class axPlayer;

extern const axEventDef EV_DropToFloor;
extern const axEventDef EV_RespawnItem;
extern const axEventDef EV_RespawnFx;

// An item the player picks up by walking into it or by triggering it: it
// gives itself, sounds, fires its targets and hides, then respawns after its
// delay, is removed a little later, or stays hidden for good.
class axItem : public axEntity {
	CLASS_PROTOTYPE(axItem);

public:
	axItem();

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void ClientPredictionThink() override;
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;
	bool ClientReceiveEvent(int event, int time, const axBitMsg &msg) override;

	// Hands what the item holds to the player; false leaves the item where it is.
	virtual bool GiveToPlayer(axPlayer *player);
	// The one road by which an item is taken.
	virtual bool Pickup(axPlayer *player);
	// Every "inv_" key without its prefix, with its value.
	void GetAttributes(axDict &attributes) const;

	bool CanPickUp() const { return canPickUp; }
	const axVec3 &SpawnOrigin() const { return orgOrigin; }

	enum { EVENT_PICKUP = EVENT_MAXEVENTS, EVENT_RESPAWN, EVENT_RESPAWNFX, EVENT_MAXITEMEVENTS };

private:
	void Event_DropToFloor();
	void Event_Touch(axEntity *other, axTraceResult *trace);
	void Event_Trigger(axEntity *activator);
	void Event_Respawn();
	void Event_RespawnFx();

	axVec3 orgOrigin = axVec3(0.0f, 0.0f, 0.0f);
	bool spin = false;
	bool pulse = false;
	bool canPickUp = true;
	const axMaterial *itemShellHandle = nullptr;
	bool inView = false;
	int inViewTime = 0;
	int lastCycle = 0;
	int lastRenderViewTime = -1;
};

// A timed power-up of a number and a length in seconds.
class axItemPowerup : public axItem {
	CLASS_PROTOTYPE(axItemPowerup);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	// Refused while the player is at the bonus health or armour ceiling.
	bool GiveToPlayer(axPlayer *player) override;

	int PowerUpTime() const { return time; }
	int PowerUpType() const { return type; }

private:
	int time = 0;
	int type = 0;
};

// An item that is also a rigid body: it falls, bounces and slides, may trail
// smoke, and is picked up through a box of its own that follows it. A mover
// it blocks gibs it when its "gib" key is set. The drops of monsters, figures
// and weapons are spawned through it.
class axMoveableItem : public axItem {
	CLASS_PROTOTYPE(axMoveableItem);

public:
	axMoveableItem();
	~axMoveableItem() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;
	bool Pickup(axPlayer *player) override;

	// An item of the class dropped at the place with the velocity: touchable
	// after the activation delay, removed after the removal delay (five
	// minutes for 0) unless taken. None when nothing spawned, or when the
	// entity table has no slot left for it.
	static axEntity *DropItem(const char *classname, const axVec3 &origin, const axMat3 &axis,
		const axVec3 &velocity, int activateDelay, int removeDelay);
	// Drops the items the entity's "def_drop<occasion>Item" keys name at
	// their joints, appends them to the list when one is given, then gives
	// the entity its "skin_drop<occasion>".
	static void DropItems(axEntity *ent, const char *occasion, axList<axEntity *> *list);

	axPhysics_RigidBody &GetRigidBody() { return physicsObj; }
	const axClipModel *GetTrigger() const { return trigger; }
	int SmokeTime() const { return smokeTime; }

	void Event_Gib(const char *damageDefName);

private:
	axPhysics_RigidBody physicsObj;
	axClipModel *trigger = nullptr;
	const axDeclParticle *smoke = nullptr;
	int smokeTime = 0;

	void Event_DropToFloor();
};

#endif
