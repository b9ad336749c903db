// axForce_Field, a volume that pushes the bodies inside it.
#ifndef VORN3_GAME_PHYSICS_FORCE_FIELD_H
#define VORN3_GAME_PHYSICS_FORCE_FIELD_H

#include "game/physics/Force.h"

class axClipModel;

enum axForceFieldType {
	FORCEFIELD_UNIFORM,
	FORCEFIELD_EXPLOSION,
	FORCEFIELD_IMPLOSION,
};

enum axForceFieldApplyType {
	FORCEFIELD_APPLY_FORCE,
	FORCEFIELD_APPLY_VELOCITY,
	FORCEFIELD_APPLY_IMPULSE,
};

// Pushes every entity whose trace-model clip model is inside its own clip
// model; without a clip model it does nothing.
class axForce_Field : public axForce {
	CLASS_PROTOTYPE(axForce_Field);

public:
	~axForce_Field() override;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	// The field owns the clip model.
	void SetClipModel(axClipModel *clipModel);
	void Uniform(const axVec3 &force);
	void Explosion(float force);
	void Implosion(float force);
	void RandomTorque(float force) { randomTorque = force; }
	void SetApplyType(axForceFieldApplyType type) { applyType = type; }
	void SetPlayerOnly(bool set) { playerOnly = set; }
	void SetMonsterOnly(bool set) { monsterOnly = set; }
	const axVec3 &GetDirection() const { return dir; }
	float GetMagnitude() const { return magnitude; }

	void Evaluate(int time) override;

private:
	axForceFieldType type = FORCEFIELD_UNIFORM;
	axForceFieldApplyType applyType = FORCEFIELD_APPLY_FORCE;
	float magnitude = 0.0f;
	axVec3 dir = axVec3(0.0f, 0.0f, 1.0f);
	float randomTorque = 0.0f;
	bool playerOnly = false;
	bool monsterOnly = false;
	axClipModel *clipModel = nullptr;
};

#endif
