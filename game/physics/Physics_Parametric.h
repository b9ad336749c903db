// axPhysics_Parametric, time-driven physics for doors, lifts and movers.
#ifndef VORN3_GAME_PHYSICS_PHYSICS_PARAMETRIC_H
#define VORN3_GAME_PHYSICS_PHYSICS_PARAMETRIC_H

#include "game/physics/Extrapolate.h"
#include "game/physics/Interpolate.h"
#include "game/physics/Physics_Base.h"
#include "lib/geometry/Curve_Spline.h"
#include "lib/math/Angles.h"

struct axParametricState {
	int time;
	// The game time the object came to rest; -1 while it moves.
	int atRest;
	axVec3 origin;
	axAngles angles;
	axMat3 axis;
	// Where the time functions put it, relative to the master while bound.
	axVec3 localOrigin;
	axAngles localAngles;
	axExtrapolate<axVec3> linearExtrapolation;
	axExtrapolate<axAngles> angularExtrapolation;
	axInterpolateAccelDecelLinear<axVec3> linearInterpolation;
	axInterpolateAccelDecelLinear<axAngles> angularInterpolation;
	// Owned by the current state; the saved state names the same curve.
	axCurve_Spline<axVec3> *spline;
	// The distance travelled along the spline over time.
	axInterpolateAccelDecelLinear<float> splineInterpolation;
	bool useSplineAngles;
};

// The physics of movers: position and orientation are functions of game
// time (extrapolations, accelerated moves or a spline path), pushing what is
// in the way and refusing a step that something blocks.
class axPhysics_Parametric : public axPhysics_Base {
	CLASS_PROTOTYPE(axPhysics_Parametric);

public:
	axPhysics_Parametric();
	~axPhysics_Parametric() override;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void SetPusher(int flags);
	bool IsPusher() const { return isPusher; }
	void SetLinearExtrapolation(int type, int time, int duration, const axVec3 &base, const axVec3 &speed,
		const axVec3 &baseSpeed);
	void SetAngularExtrapolation(int type, int time, int duration, const axAngles &base, const axAngles &speed,
		const axAngles &baseSpeed);
	int GetLinearExtrapolationType() const { return current.linearExtrapolation.GetExtrapolationType(); }
	const axExtrapolate<axVec3> &GetLinearExtrapolation() const { return current.linearExtrapolation; }
	const axExtrapolate<axAngles> &GetAngularExtrapolation() const { return current.angularExtrapolation; }
	int GetAngularExtrapolationType() const { return current.angularExtrapolation.GetExtrapolationType(); }
	void SetLinearInterpolation(int time, int accelTime, int decelTime, int duration, const axVec3 &startPos,
		const axVec3 &endPos);
	// Takes the curve; a curve without knots is deleted and the object
	// moves as without one.
	void SetSpline(axCurve_Spline<axVec3> *spline, int accelTime, int decelTime, bool useSplineAngles);
	axCurve_Spline<axVec3> *GetSpline() const { return current.spline; }
	int GetSplineAcceleration() const { return static_cast<int>(current.splineInterpolation.GetAcceleration()); }
	int GetSplineDeceleration() const { return static_cast<int>(current.splineInterpolation.GetDeceleration()); }
	bool UsingSplineAngles() const { return current.useSplineAngles; }
	void GetLocalOrigin(axVec3 &curOrigin) const { curOrigin = current.localOrigin; }
	void GetLocalAngles(axAngles &curAngles) const { curAngles = current.localAngles; }
	void GetAngles(axAngles &curAngles) const { curAngles = current.angles; }

	void SetClipModel(axClipModel *model, int id, bool freeOld, float density) override;
	axClipModel *GetClipModel(int = 0) const override { return clipModel; }
	int GetNumClipModels() const override { return clipModel != nullptr; }
	void SetContents(int contents, int id = -1) override;
	int GetContents(int id = -1) const override;
	const axBounds &GetBounds(int id = -1) const override;
	const axBounds &GetAbsBounds(int id = -1) const override;
	bool Evaluate(int timeStepMSec, int endTimeMSec) override;
	void UpdateTime(int endTimeMSec) override;
	int GetTime() const override { return current.time; }
	void Activate() override;
	bool IsAtRest() const override { return current.atRest >= 0; }
	int GetRestStartTime() const override { return current.atRest; }
	bool IsPushable() const override { return false; }
	void SaveState() override { saved = current; }
	void RestoreState() override;
	void SetOrigin(const axVec3 &newOrigin, int id = -1) override;
	void SetAxis(const axMat3 &newAxis, int id = -1) override;
	void Translate(const axVec3 &, int = -1) override {}
	void Rotate(const axRotation &, int = -1) override {}
	const axVec3 &GetOrigin(int = 0) const override { return current.origin; }
	const axMat3 &GetAxis(int = 0) const override { return current.axis; }
	void SetLinearVelocity(const axVec3 &newLinearVelocity, int id = 0) override;
	void SetAngularVelocity(const axVec3 &newAngularVelocity, int id = 0) override;
	const axVec3 &GetLinearVelocity(int id = 0) const override;
	const axVec3 &GetAngularVelocity(int id = 0) const override;
	void DisableClip() override;
	void EnableClip() override;
	void UnlinkClip() override;
	void LinkClip() override;
	void SetMaster(axEntity *master, bool orientated = true) override;
	const axTraceResult *GetBlockingInfo() const override { return blocked ? &pushResult : nullptr; }
	axEntity *GetBlockingEntity() const override;
	int GetLinearEndTime() const override;
	int GetAngularEndTime() const override;
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;

private:
	axParametricState current;
	axParametricState saved;
	bool isPusher;
	axClipModel *clipModel;
	int pushFlags;
	axTraceResult pushResult;
	bool blocked;
	bool hasMaster;
	bool isOrientated;

	bool TestIfAtRest() const;
	void Link();
	// Deletes the current curve; the saved state forgets it too.
	void DeleteSpline();
};

#endif
