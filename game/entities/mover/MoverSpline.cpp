// Movers on spline paths: a carrier's curve, or the mover's own, followed
// over the move time with the mover's acceleration and deceleration.
#include "game/entities/mover/Mover.h"

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/physics/SplineArcLength.h"

const axEventDef EV_StartSpline("startSpline", "e");
const axEventDef EV_StopSpline("stopSpline", nullptr);
const axEventDef EV_EnableSplineAngles("enableSplineAngles", nullptr);
const axEventDef EV_DisableSplineAngles("disableSplineAngles", nullptr);
const axEventDef EV_RemoveInitialSplineAngles("removeInitialSplineAngles", nullptr);
const axEventDef EV_PostRestore("<postrestore>", "ddddd");

namespace {

// The whole length of the curve along its knots.
float CurveLength(const axCurve_Spline<axVec3> &spline) {
	float length = 0.0f;
	for (int i = 0; i + 1 < spline.GetNumValues(); i++) {
		length += ArcLength(spline, spline.GetTime(i), spline.GetTime(i + 1));
	}
	return length;
}

}

bool axMover::FollowCurve(axCurve_Spline<axVec3> *spline, int start, int total, int accel, int decel, bool angles,
	bool restored) {
	spline->MakeUniform(static_cast<float>(total));
	spline->ShiftTime(static_cast<float>(start) - spline->GetTime(0));
	const axVec3 zero(0.0f, 0.0f, 0.0f);
	// A path of no length (one knot, or every knot at one point) leads
	// nowhere: the move ends where it stands.
	if (spline->GetNumValues() < 2 || CurveLength(*spline) <= 0.0f) {
		delete spline;
		physics.SetSpline(nullptr, 0, 0, angles);
		physics.SetLinearExtrapolation(EXTRAP_NONE, 0, 0, targetPosition, zero, zero);
		return false;
	}
	physics.SetSpline(spline, accel, decel, angles);
	// A restored physics stands still already, as it stood when the run
	// started: setting it again would only lose its last step.
	if (!restored) {
		physics.SetLinearExtrapolation(EXTRAP_NONE, 0, 0, targetPosition, zero, zero);
	}
	return true;
}

void axMover::StartSpline(axEntity *carrier) {
	splineEntity = carrier;
	axCurve_Spline<axVec3> *spline = carrier->GetSpline();
	if (!spline) {
		return;
	}
	lastCommand = COMMAND_SPLINE;
	moveThread = 0;
	if (accelTime + decelTime > moveTime) {
		accelTime = moveTime / 2;
		decelTime = moveTime - accelTime;
	}
	move.stage = STAGE_FINISHED;
	move.acceleration = accelTime;
	move.constantTime = moveTime;
	move.deceleration = decelTime;
	if (!FollowCurve(spline, gameLocal.time, moveTime, move.acceleration, move.deceleration, useSplineAngles, false)) {
		DoneMoving();
	}
}

void axMover::Event_StartSpline(axEntity *carrier) {
	if (carrier) {
		StartSpline(carrier);
	}
}

void axMover::Event_StopSpline() {
	physics.SetSpline(nullptr, 0, 0, useSplineAngles);
	splineEntity = nullptr;
}

void axMover::Event_RemoveInitialSplineAngles() {
	const axCurve_Spline<axVec3> *spline = physics.GetSpline();
	if (!spline) {
		return;
	}
	const axAngles ang = spline->GetCurrentFirstDerivative(0.0f).ToAngles();
	const axAngles zero(0.0f, 0.0f, 0.0f);
	physics.SetAngularExtrapolation(EXTRAP_NONE, 0, 0, -ang, zero, zero);
}

void axMover::Event_Activate(axEntity *) {
	Show();
	Event_StartSpline(this);
}

void axMover::SaveSpline(axSaveGame *savefile) const {
	const axEntity *carrier = splineEntity.GetEntity();
	const axCurve_Spline<axVec3> *spline = physics.GetSpline();
	if (!carrier || (!spline && !restoredRun.pending)) {
		savefile->WriteBool(false);
		return;
	}
	savefile->WriteBool(true);
	splineEntity.Save(savefile);
	if (restoredRun.pending) {
		savefile->WriteInt(restoredRun.start);
		savefile->WriteInt(restoredRun.total);
		savefile->WriteInt(restoredRun.accel);
		savefile->WriteInt(restoredRun.decel);
		savefile->WriteInt(restoredRun.useAngles);
		return;
	}
	const int first = static_cast<int>(spline->GetTime(0));
	savefile->WriteInt(first);
	savefile->WriteInt(static_cast<int>(spline->GetTime(spline->GetNumValues() - 1)) - first);
	savefile->WriteInt(physics.GetSplineAcceleration());
	savefile->WriteInt(physics.GetSplineDeceleration());
	savefile->WriteInt(physics.UsingSplineAngles());
}

void axMover::RestoreSpline(axRestoreGame *savefile) {
	bool hasSpline;
	savefile->ReadBool(hasSpline);
	if (!hasSpline) {
		splineEntity = nullptr;
		return;
	}
	axEntityPtr<axEntity> carrier;
	carrier.Restore(savefile);
	int start, total, accel, decel, useAngles;
	savefile->ReadInt(start);
	savefile->ReadInt(total);
	savefile->ReadInt(accel);
	savefile->ReadInt(decel);
	savefile->ReadInt(useAngles);
	if (total < 0) {
		savefile->Error("axMover::Restore: spline time %d", total);
	}
	splineEntity = carrier;
	restoredRun = {true, start, total, accel, decel, useAngles};
	// A save made before the last restore's event ran holds that event; the
	// fresh one takes its place, so saves of saves do not gather them.
	CancelEvents(&EV_PostRestore);
	PostEventMS(&EV_PostRestore, 0, start, total, accel, decel, useAngles);
}

// The carrier may be restored after the mover, so the run is taken up once
// every object is back: at the mover's first think, before it moves, or at
// the posted event, whichever comes first.
void axMover::ResumeSpline() {
	const axRestoredSplineRun run = restoredRun;
	restoredRun.pending = false;
	axEntity *carrier = splineEntity.GetEntity();
	if (!carrier) {
		gameLocal.Warning("Invalid spline entity during restore\n");
		return;
	}
	axCurve_Spline<axVec3> *spline = carrier->GetSpline();
	if (spline) {
		FollowCurve(spline, run.start, run.total, run.accel, run.decel, run.useAngles != 0, true);
	}
}

void axMover::Think() {
	if (restoredRun.pending) {
		ResumeSpline();
	}
	axEntity::Think();
}

void axMover::Event_PostRestore(int start, int total, int accel, int decel, int useAngles) {
	if (restoredRun.pending) {
		restoredRun = {true, start, total, accel, decel, useAngles};
		ResumeSpline();
	}
}
