// axAF, the articulated figure an entity owns: its bodies tied to joints,
// its constraints, poses and the contacts it has with other entities.
#ifndef VORN3_GAME_ENTITIES_AF_AF_H
#define VORN3_GAME_ENTITIES_AF_AF_H

#include "game/physics/Physics_AF.h"
#include "lib/core/Dict.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

class axAnimator;
class axDeclAF;
class axEntity;
class axJointMat;
class axTraceModel;
struct axAFBodyDef;
struct axAFConstraintDef;

// Which part of its joint a body drives; the numbers are the animator's
// figure-pose kinds.
enum afJointMod_t { AF_JOINTMOD_AXIS, AF_JOINTMOD_ORIGIN, AF_JOINTMOD_BOTH };

// One body that follows a joint: its place in the joint's frame.
struct afJointConversion_t {
	int bodyId;
	int jointHandle;
	afJointMod_t jointMod;
	axVec3 jointBodyOrigin;
	axMat3 jointBodyAxis;
};

// A clip model of another entity that a body of the figure touches.
struct afTouch_t {
	axEntity *entity;
	axClipModel *clipModel;
	axAFBody *body;
};

// Binds an articulated-figure declaration onto one animated entity: builds
// the figure's physics from it in the entity's "af_pose", moves the bodies
// after the animated skeleton, and once started turns the bodies back into
// the skeleton's figure pose.
class axAF {
public:
	axAF();
	~axAF();
	axAF(const axAF &) = delete;
	axAF &operator=(const axAF &) = delete;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void SetAnimator(axAnimator *a) { animator = a; }
	// False, with a warning, when the figure cannot be bound to the entity.
	bool Load(axEntity *ent, const char *fileName);
	bool IsLoaded() const { return isLoaded && self; }
	bool IsActive() const { return isActive; }
	const char *GetName() const { return name.Text(); }
	axPhysics_AF *GetPhysics() { return &physicsObj; }
	const axPhysics_AF *GetPhysics() const { return &physicsObj; }

	void Start();
	// Poses the figure from the animation; bodies inherit the velocity of
	// the last inheritVelocityTime ms when it is above 0.
	void StartFromCurrentPose(int inheritVelocityTime);
	void Stop();
	void Rest();

	void SetupPose(axEntity *ent, int time);
	void ChangePose(axEntity *ent, int time);
	bool UpdateAnimation();
	axBounds GetBounds() const;
	void GetPhysicsToVisualTransform(axVec3 &origin, axMat3 &axis) const;

	axImpactInfo GetImpactInfo(axEntity *ent, int id, const axVec3 &point);
	void ApplyImpulse(axEntity *ent, int id, const axVec3 &point, const axVec3 &impulse);
	void AddForce(axEntity *ent, int id, const axVec3 &point, const axVec3 &force);
	int BodyForClipModelId(int id) const;
	int GetTouchingEntities(afTouch_t touchList[4096]);
	bool TestSolid() const;

	void AddBindConstraints();
	void RemoveBindConstraints();
	bool HasBindConstraints() const { return hasBindConstraints; }
	void SetConstraintPosition(const char *name, const axVec3 &pos);

	void SaveState(axDict &args) const;
	void LoadState(const axDict &args);

	const axList<afJointConversion_t> &GetJointMods() const { return jointMods; }
	const axList<int> &GetJointBody() const { return jointBody; }
	const axVec3 &GetBaseOrigin() const { return baseOrigin; }
	const axMat3 &GetBaseAxis() const { return baseAxis; }

	static bool GetJointTransform(void *model, const void *frame, const char *jointName, axVec3 &origin,
		axMat3 &axis);

private:
	axStr name;
	axPhysics_AF physicsObj;
	axEntity *self;
	axAnimator *animator;
	int modifiedAnim;
	axVec3 baseOrigin;
	axMat3 baseAxis;
	axList<afJointConversion_t> jointMods;
	axList<int> jointBody;
	int poseTime;
	int restStartTime;
	bool isLoaded;
	bool isActive;
	bool hasBindConstraints;

	// The declaration's settings as the figure takes them.
	struct afLoadSettings_t {
		float linearFriction, angularFriction, contactFriction;
		float totalMass;
		float noMoveTime, noMoveTranslation, noMoveRotation;
		float minMoveTime, maxMoveTime;
		float suspendSpeed1, suspendSpeed2, suspendSpeed3, suspendSpeed4;
	};

	// The physics' constraint kind of a declaration's.
	static int ConstraintKind(int declType);
	// A body's trace model centred on its centre of mass, its origin and
	// axis, and the shape's mass and inertia at density 1.
	static void BodyShape(const axAFBodyDef &fb, axTraceModel &trm, axVec3 &origin, axMat3 &axis, float &volume,
		axMat3 &unitInertia);
	// The load's line about a part of the figure ("body 'x'", "settings").
	void LoadNote(const char *part, const char *fmt, ...) const AX_PRINTF_LIKE(3, 4);
	// Repairs what a record holds that no figure is built from, each with
	// its line: false when the body cannot be built (the figure is refused),
	// or when the constraint is left out.
	bool CheckBody(axAFBodyDef &fb) const;
	bool CheckConstraint(axAFConstraintDef &fc, const axList<axAFBodyDef> &bodies) const;
	afLoadSettings_t CheckSettings(const axDeclAF &file) const;
	// The total mass, or -1 when scaling the built bodies to it leaves one
	// without a usable mass.
	float CheckTotalMass(float totalMass) const;
	// False, with its line, when a built body holds a value that is no number.
	bool BodiesAreFinite() const;
	// The load's warning with the entity's name and place.
	void LoadWarning(const char *fmt, const char *extra = "") const;
	// The same text for a load refused, printed.
	void LoadRefusal(const char *fmt, const char *extra = "") const;
	bool LoadBody(const axAFBodyDef *fb, const axJointMat *frame);
	bool LoadConstraint(const axAFConstraintDef *fc);
	void SetBase(axAFBody *body, const axJointMat *frame);
	void AddBody(axAFBody *body, const axJointMat *frame, const char *jointName, afJointMod_t mod);
	// The render frame the bodies are given in: rO + p * rA.
	void GetRenderFrame(axVec3 &rO, axMat3 &rA) const;
	// The pose of the joints at the time into the bodies; velocities from
	// the move when invDelta is above 0.
	void PoseBodies(axEntity *ent, int time, float invDelta);
	bool CanPose(axEntity *ent, int time) const;
	void RelinkBodies();
};

#endif
