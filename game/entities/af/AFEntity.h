// The figure entity family: the base, gibbable, generic and head-carrying
// kinds, and the attachment that rides on a figure's body.
#ifndef VORN3_GAME_ENTITIES_AF_AFENTITY_H
#define VORN3_GAME_ENTITIES_AF_AFENTITY_H

#include "game/entities/af/AF.h"
#include "game/entities/entity/AnimatedEntity.h"

class axAFAttachment;
class axRenderModel;

// The clip model of a render model for hits on the animated mesh: made, or
// unlinked and loaded again.
void SetRenderClipModel(axClipModel *&model, int renderModelHandle);

// Moves a figure's bind constraint to a world point.
extern const axEventDef EV_SetConstraintPosition;
// Gibs an entity; the argument names the damage definition.
extern const axEventDef EV_Gib;
// Removes a gibbed entity.
extern const axEventDef EV_Gibbed;

// An entity whose body can be an articulated figure: the figure's
// controller, a combat model for hits on the animated mesh, and the place
// it was spawned at.
class axAFEntity_Base : public axAnimatedEntity {
	CLASS_PROTOTYPE(axAFEntity_Base);

public:
	axAFEntity_Base();
	~axAFEntity_Base() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void FreeModelDef() override;
	bool UpdateAnimationControllers() override;
	bool GetPhysicsToVisualTransform(axVec3 &origin, axMat3 &axis) override;
	// Plays the bounce sound; never stops the move.
	bool Collide(const axTraceResult &collision, const axVec3 &velocity) override;
	void ShowEditingDialog() override;
	axImpactInfo GetImpactInfo(axEntity *ent, int id, const axVec3 &point) override;
	void ApplyImpulse(axEntity *ent, int id, const axVec3 &point, const axVec3 &impulse) override;
	void AddForce(axEntity *ent, int id, const axVec3 &point, const axVec3 &force) override;

	// Loads the figure its "articulatedFigure" names; false without one.
	virtual bool LoadAF();
	// Adds what the entity builds onto its figure beyond the declaration;
	// called again when a save restores the figure, before its state is read.
	virtual void AddFigureConstraints() {}
	virtual void LinkCombat();
	virtual void UnlinkCombat();

	bool IsActiveAF() const { return af.IsActive(); }
	const char *GetAFName() const { return af.GetName(); }
	axPhysics_AF *GetAFPhysics() { return af.GetPhysics(); }
	axAF &GetAF() { return af; }
	axClipModel *GetCombatModel() const { return combatModel; }
	int GetNextSoundTime() const { return nextSoundTime; }

	void SetCombatModel();
	void SetCombatContents(bool enable);
	void AddBindConstraints() { af.AddBindConstraints(); }
	void RemoveBindConstraints() { af.RemoveBindConstraints(); }
	// The figure's pose and bind keys into the dictionary, and the pose back.
	void SaveState(axDict &args) const;
	void LoadState(const axDict &args);
	int BodyForClipModelId(int id) const { return af.BodyForClipModelId(id); }

	// Spawns the figures the entity's "def_drop<type>AF" keys name, posed as
	// the entity, into list when given; then its "skin_drop<type>".
	static void DropAFs(axEntity *ent, const char *type, axList<axEntity *> *list);

protected:
	axAF af;
	axClipModel *combatModel = nullptr;
	int combatModelContents = 0;
	axVec3 spawnOrigin = axVec3(0.0f, 0.0f, 0.0f);
	axMat3 spawnAxis = axMat3::identity;
	int nextSoundTime = 0;

	// The combat model linked at the render entity's place.
	void LinkCombatModel();
	// Loads the figure "ragdoll" names, at rest until a ragdoll starts; false
	// without one.
	bool LoadRagdollFigure();
	// False without a loaded figure. Otherwise true, the figure starting now
	// from the current pose when it was not active (started tells which):
	// the old physics' clip is disabled and the bodies take over the velocity
	// of the last "velocityTime" ms.
	bool StartRagdollFigure(bool *started = nullptr);
	// The spawn's last steps once the figure is loaded: the combat model,
	// the figure's physics as the entity's at rest, falling unless "nodrop",
	// and damage taken.
	void TakeFigurePhysics();

private:
	void Event_SetConstraintPosition(const char *name, const axVec3 &pos);
};

// The shader parameter that holds a body's time of death, in seconds.
const int SHADERPARM_TIME_OF_DEATH = 7;

// A figure that bursts into gibs when damaged far enough, showing a
// skeleton model in its place.
class axAFEntity_Gibbable : public axAFEntity_Base {
	CLASS_PROTOTYPE(axAFEntity_Gibbable);

public:
	~axAFEntity_Gibbable() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Present() override;
	// Gibs below -20 health when "gib" is set.
	void Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir, const char *damageDefName,
		float damageScale, int location) override;
	virtual void SpawnGibs(const axVec3 &dir, const char *damageDefName);
	virtual void Gib(const axVec3 &dir, const char *damageDefName);

	bool IsGibbed() const { return gibbed; }
	const axRenderModel *GetSkeletonModel() const { return skeletonModel; }

protected:
	axRenderModel *skeletonModel = nullptr;
	int skeletonModelDefHandle = -1;
	bool gibbed = false;

	void InitSkeletonModel();
	void Event_Gib(const char *damageDefName);
};

// A figure placed in a level: it rests until activated, unless "nodrop"
// is off, and can be kicked off with initial velocities.
class axAFEntity_Generic : public axAFEntity_Gibbable {
	CLASS_PROTOTYPE(axAFEntity_Generic);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void KeepRunningPhysics() { keepRunningPhysics = true; }

	// Shows the figure, wakes its physics and gives it the initial velocities.
	static void Activate(axAFEntity_Gibbable *ent);

private:
	bool keepRunningPhysics = false;

	void Event_Activate(axEntity *activator);
};

// A figure carrying a head entity bound to one of its joints, hidden,
// shown, linked and gibbed together with it.
class axAFEntity_WithAttachedHead : public axAFEntity_Gibbable {
	CLASS_PROTOTYPE(axAFEntity_WithAttachedHead);

public:
	~axAFEntity_WithAttachedHead() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void Hide() override;
	void Show() override;
	void ProjectOverlay(const axVec3 &origin, const axVec3 &dir, float size, const char *material) override;
	void LinkCombat() override;
	void UnlinkCombat() override;
	void Gib(const axVec3 &dir, const char *damageDefName) override;

	axAFAttachment *GetHead() const;

private:
	axEntityPtr<axAFAttachment> head;

	void SetupHead();
	void Event_Activate(axEntity *activator);
};

// A part on another entity, its body (a head on a character): damage,
// impulses, forces and impact queries that reach it count as reaching the
// body at the joint it sits on.
class axAFAttachment : public axAnimatedEntity {
	CLASS_PROTOTYPE(axAFAttachment);

public:
	~axAFAttachment() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void Hide() override;
	void Show() override;
	axImpactInfo GetImpactInfo(axEntity *ent, int id, const axVec3 &point) override;
	void ApplyImpulse(axEntity *ent, int id, const axVec3 &point, const axVec3 &impulse) override;
	void AddForce(axEntity *ent, int id, const axVec3 &point, const axVec3 &force) override;
	void Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir, const char *damageDefName,
		float damageScale, int location) override;
	void AddDamageEffect(const axTraceResult &collision, const axVec3 &velocity, const char *damageDefName) override;
	virtual void LinkCombat();
	virtual void UnlinkCombat();

	void SetBody(axEntity *bodyEnt, const char *headModel, int attachJoint);
	void ClearBody();
	axEntity *GetBody() const { return body.GetEntity(); }
	int GetAttachJoint() const { return attachJoint; }
	int GetIdleAnim() const { return idleAnim; }
	axClipModel *GetCombatModel() const { return combatModel; }
	void SetCombatModel();
	void PlayIdleAnim(int blendTime);

private:
	axEntityPtr<axEntity> body;
	axClipModel *combatModel = nullptr;
	int idleAnim = 0;
	int attachJoint = -1;
};

#endif
