// axPhysics_Actor, the shared base of player and monster physics.
#ifndef VORN3_GAME_PHYSICS_PHYSICS_ACTOR_H
#define VORN3_GAME_PHYSICS_PHYSICS_ACTOR_H

#include "game/physics/Physics_Base.h"

// The common part of monster and player movement: one clip model linked
// upright along gravity rather than with the character's facing, a mass,
// the bind master and the entity the character stands on.
class axPhysics_Actor : public axPhysics_Base {
	CLASS_PROTOTYPE(axPhysics_Actor);

public:
	axPhysics_Actor();
	~axPhysics_Actor() override;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void SetClipModel(axClipModel *model, int id, bool freeOld, float density) override;
	axClipModel *GetClipModel(int = 0) const override { return clipModel; }
	int GetNumClipModels() const override { return 1; }
	void SetMass(float mass, int id = -1) override;
	float GetMass(int = -1) const override { return mass; }
	void SetContents(int contents, int id = -1) override;
	int GetContents(int id = -1) const override;
	const axBounds &GetBounds(int id = -1) const override;
	const axBounds &GetAbsBounds(int id = -1) const override;
	bool IsPushable() const override { return masterEntity == nullptr; }
	int GetTime() const override;
	// The inverse mass and the velocity; a character does not turn.
	axImpactInfo GetImpactInfo(int id, const axVec3 &point) const override;
	const axVec3 &GetOrigin(int id = 0) const override;
	const axMat3 &GetAxis(int id = 0) const override;
	void SetGravity(const axVec3 &newGravity) override;
	void ClipTranslation(axTraceResult &results, const axVec3 &translation, const axClipModel *model) const override;
	void ClipRotation(axTraceResult &results, const axRotation &rotation, const axClipModel *model) const override;
	int ClipContents(const axClipModel *model) const override;
	void DisableClip() override;
	void EnableClip() override;
	void UnlinkClip() override;
	void LinkClip() override;
	bool EvaluateContacts() override;

	// The clip model's orientation follows the gravity normal.
	void SetClipModelAxis();
	const axMat3 &GetClipModelAxis() const { return clipModelAxis; }
	float GetMasterDeltaYaw() const { return masterDeltaYaw; }
	axEntity *GetGroundEntity() const;

protected:
	axClipModel *clipModel;
	axMat3 clipModelAxis;
	float mass;
	float invMass;
	axEntity *masterEntity;
	float masterYaw;
	float masterDeltaYaw;
	int groundEntityPtr;

	// Links the clip model under the owner at the origin with the axis.
	void LinkAt(const axVec3 &origin, const axMat3 &axis);
	// The world origin of a master-relative one while bound; itself otherwise.
	axVec3 MasterToWorld(const axVec3 &localOrigin) const;
	// Binds to the master, keeping the origin as the local one; contacts go.
	void BindToMaster(axEntity *master, const axVec3 &origin, axVec3 &localOrigin);
	// Places the origin where the master carries the local one and notes the master's turn.
	void FollowMaster(axVec3 &origin, const axVec3 &localOrigin);
	// Turns the origin, keeps the local one and links the turned clip model.
	void RotateOrigin(const axRotation &rotation, axVec3 &origin, axVec3 &localOrigin);
	// The axis the gravity normal gives.
	axMat3 AxisForGravity() const;
};

#endif
