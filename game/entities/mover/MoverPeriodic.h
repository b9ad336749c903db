// The self-moving periodic movers: rotater, bobber, pendulum and riser.
#ifndef VORN3_GAME_ENTITIES_MOVER_MOVERPERIODIC_H
#define VORN3_GAME_ENTITIES_MOVER_MOVERPERIODIC_H

#include "game/entities/entity/Entity.h"
#include "game/physics/Physics_Parametric.h"

// Decorations and obstacles that move on their own, their motion nothing
// but extrapolations of their parametric physics; they rest while no player
// is near and crush what blocks them by their "damage".
class axMover_Periodic : public axEntity {
	CLASS_PROTOTYPE(axMover_Periodic);

public:
	axMover_Periodic();
	~axMover_Periodic() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;

	axPhysics_Parametric &GetParametric() { return physics; }

protected:
	axPhysics_Parametric physics;
	float damage = 0.0f;

	// The physics set up from the current clip model, standing where the
	// entity is.
	void InitPhysics();

private:
	void Event_TeamBlocked(axEntity *blockedEntity, axEntity *blockingEntity);
	void Event_PartBlocked(axEntity *blockingEntity);
};

// Spins about one axis while switched on.
class axRotater : public axMover_Periodic {
	CLASS_PROTOTYPE(axRotater);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

private:
	axEntityPtr<axEntity> activator;

	void Event_Activate(axEntity *activator);
};

// Moves up and down (or along x or y) forever.
class axBobber : public axMover_Periodic {
	CLASS_PROTOTYPE(axBobber);

public:
	void Spawn();
};

// Swings about its roll axis, by default at the rate its length gives.
class axPendulum : public axMover_Periodic {
	CLASS_PROTOTYPE(axPendulum);

public:
	void Spawn();
};

// Rises once when activated; one with "hide" shows on the first activation
// and goes on the next.
class axRiser : public axMover_Periodic {
	CLASS_PROTOTYPE(axRiser);

public:
	void Spawn();

private:
	void Event_Activate(axEntity *activator);
};

#endif
