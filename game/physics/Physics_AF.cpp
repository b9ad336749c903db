// axPhysics_AF's step: gravity, friction, suspension and rest tests,
// linking the bodies' clip models, and the figure's timing stopwatches.
#include "game/physics/Physics_AF.h"

#include <cmath>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFConstraint_Contact.h"
#include "game/physics/AFTree.h"
#include "platform/Sys.h"

// Steps the articulated figure through time. Evaluate scales the time step, rebuilds the trees
// after an edit, gathers contacts, applies friction, solves the primary and then the auxiliary
// constraints and integrates every body from its current into its next state. The collision check
// comes while both states exist, then the two are swapped and the rest test decides whether the
// figure goes on. A restStartTime of 0 or more marks a figure at rest, which Evaluate skips until
// Activate sets it back to -1. The stopwatches are static, so their counts add up over all figures
// until PrintTimings clears them.
CLASS_DECLARATION(axPhysics_Base, axPhysics_AF)
END_CLASS

axAFStopwatch axPhysics_AF::totalTimer;
axAFStopwatch axPhysics_AF::collisionTimer;
axAFStopwatch axPhysics_AF::primaryTimer;
axAFStopwatch axPhysics_AF::auxiliaryTimer;
axAFStopwatch axPhysics_AF::lcpTimer;
int axPhysics_AF::lastTimerReset = 0;
int axPhysics_AF::numArticulatedFigures = 0;

void axAFStopwatch::Start() {
	running = true;
	start = axLib::sys->GetClockTicks();
}

// Adds to the count, so several runs sum up. A stop without a start adds nothing, and a second
// start drops the ticks since the first.
void axAFStopwatch::Stop() {
	if (running) {
		count += axLib::sys->GetClockTicks() - start;
		running = false;
	}
}

// The -1 of forceTotalMass, minMoveTime and maxMoveTime switches them off, since their users test
// for values above 0. The ramp and dent windows start and end at 0, so no time lies inside them.
axPhysics_AF::axPhysics_AF()
	: changed(false), linearFriction(0.005f), angularFriction(0.005f), contactFriction(0.8f), bouncyness(0.4f),
	  totalMass(0.0f), forceTotalMass(-1.0f), suspendVelocity(10.0f, 15.0f), suspendAcceleration(20.0f, 20.0f),
	  noMoveTime(1.0f), noMoveTranslation(10.0f), noMoveRotation(10.0f), minMoveTime(-1.0f), maxMoveTime(-1.0f),
	  impulseThreshold(500.0f), timeScale(1.0f), timeScaleRampStart(0.0f), timeScaleRampEnd(0.0f),
	  jointFrictionScale(0.0f), jointFrictionDent(0.0f), jointFrictionDentStart(0.0f), jointFrictionDentEnd(0.0f),
	  jointFrictionDentScale(0.0f), contactFrictionScale(0.0f), contactFrictionDent(0.0f),
	  contactFrictionDentStart(0.0f), contactFrictionDentEnd(0.0f), contactFrictionDentScale(0.0f),
	  enableCollision(true), selfCollision(true), comeToRest(true), linearTime(true), noImpact(false),
	  worldConstraintsLocked(false), forcePushable(false), masterBody(nullptr), lcp(axLCP::AllocSymmetric()),
	  primaryRows(0), auxiliaryRows(0) {
	for (auto *list : { &primaryConstraints, &auxiliaryConstraints, &frameConstraints, &constraints }) {
		list->SetGranularity(16);
	}
	trees.SetGranularity(16);
	bodies.SetGranularity(16);
	contactConstraints.SetGranularity(16);
	contactBodies.SetGranularity(16);
	collisions.SetGranularity(16);
	contactDirections.SetGranularity(16);
	collisionTurns.SetGranularity(16);
	// The figure starts out moving, and a noMoveElapsed of 0 makes the first rest test that gets
	// to the movement window record the bodies' poses.
	current.restStartTime = -1;
	current.noMoveElapsed = 0.0f;
	current.activeElapsed = 0.0f;
	current.lastTimeStep = 16.0f;
	current.pushVelocity.Zero();
	saved = current;
	// A new figure resets the shared time, so that PrintTimings clears the counts again even when
	// game time has started over.
	lastTimerReset = 0;
}

// The figure owns its bodies, constraints, contact constraints and master body. The primary and
// auxiliary lists only point at constraints, so deleting through them too would free those twice.
axPhysics_AF::~axPhysics_AF() {
	DeleteTrees();
	for (axAFBody *b : bodies) {
		delete b;
	}
	for (axAFConstraint *c : constraints) {
		delete c;
	}
	for (axAFConstraint_Contact *c : contactConstraints) {
		delete c;
	}
	delete masterBody;
}

// The bodies' tree pointers are left as they were; BuildTreesKeepingMasses resets them right after
// this call.
void axPhysics_AF::DeleteTrees() {
	for (axAFTree *t : trees) {
		delete t;
	}
	trees.Clear();
}

// Takes all three values or none: one outside 0 to 1 keeps the former defaults. AddBody copies
// them into bodies without friction of their own, so bodies added earlier don't change.
void axPhysics_AF::SetDefaultFriction(float linear, float angular, float contact) {
	// Written so that no number (NaN) is taken either.
	if (!(linear >= 0.0f && linear <= 1.0f && angular >= 0.0f && angular <= 1.0f && contact >= 0.0f &&
			contact <= 1.0f)) {
		return;
	}
	linearFriction = linear;
	angularFriction = angular;
	contactFriction = contact;
}

// In both vectors x limits the linear and y the angular part.
void axPhysics_AF::SetSuspendSpeed(const axVec2 &velocity, const axVec2 &acceleration) {
	suspendVelocity = velocity;
	suspendAcceleration = acceleration;
}

// The time is in seconds and the rotation in degrees, the units TestIfAtRest measures in.
void axPhysics_AF::SetSuspendTolerance(float noMoveTimeSec, float translationTolerance, float rotationTolerance) {
	noMoveTime = noMoveTimeSec;
	noMoveTranslation = translationTolerance;
	noMoveRotation = rotationTolerance;
}

// Seconds since activation: before minTime the figure can't pass the rest test, after maxTime it
// passes whatever its motion. A value of 0 or less turns that limit off.
void axPhysics_AF::SetSuspendTime(float minTime, float maxTime) {
	minMoveTime = minTime;
	maxMoveTime = maxTime;
}

void axPhysics_AF::SetTimeScaleRamp(float start, float end) {
	timeScaleRampStart = start;
	timeScaleRampEnd = end;
}

// The window is in seconds of game time. The dent shows in GetJointFrictionScale only once
// ApplyFriction has worked out the scale for a step.
void axPhysics_AF::SetJointFrictionDent(float dent, float start, float end) {
	jointFrictionDent = dent;
	jointFrictionDentStart = start;
	jointFrictionDentEnd = end;
}

void axPhysics_AF::SetContactFrictionDent(float dent, float start, float end) {
	contactFrictionDent = dent;
	contactFrictionDentStart = start;
	contactFrictionDentEnd = end;
}

namespace {

// The first of the values above 0, else 1.
float FirstPositive(float a, float b, float c) {
	if (a > 0.0f) {
		return a;
	}
	if (b > 0.0f) {
		return b;
	}
	return c > 0.0f ? c : 1.0f;
}

// The scale of a dent window: falls from 1 to dent over its first half and
// rises back over its second; 0 outside it.
float DentScale(float t, float dent, float start, float end) {
	// With dent 0.2 from 1 to 3 seconds, half is 1: t = 1.5 gives 1 - 0.5 * 0.8 = 0.6, t = 2 gives
	// 0.2 and t = 2.5 gives 0.6 again. The 0 outside lets FirstPositive pass on to the next scale,
	// and an empty window ends here before the division by half.
	if (!(start < t && t < end)) {
		return 0.0f;
	}
	const float half = (end - start) * 0.5f;
	if (t < start + half) {
		return 1.0f - (t - start) * (1.0f - dent) / half;
	}
	return dent + (t - start - half) * (1.0f - dent) / half;
}

bool IsFinite(const axVec3 &v) {
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}

// A running dent beats the figure's own scale, which beats the console variable.
float axPhysics_AF::GetJointFrictionScale() const {
	return FirstPositive(jointFrictionDentScale, jointFrictionScale, af_jointFrictionScale.GetFloat());
}

float axPhysics_AF::GetContactFrictionScale() const {
	return FirstPositive(contactFrictionDentScale, contactFrictionScale, af_contactFrictionScale.GetFloat());
}

void axPhysics_AF::UpdateClipModels() {
	LinkBodies();
}

void axPhysics_AF::LinkBodies() const {
	for (axAFBody *b : bodies) {
		b->clipModel->Link(gameLocal.clip, self, b->clipModel->GetId(), b->current->origin, b->current->axis);
	}
}

// Needs a time step above 0 for the inverse; Evaluate has returned by then for any other. The dent
// scales come first so that both friction scale getters answer for this step's end time.
void axPhysics_AF::ApplyFriction(float timeStep, float endTimeMSec) {
	const float t = endTimeMSec * 0.001f;
	jointFrictionDentScale = DentScale(t, jointFrictionDent, jointFrictionDentStart, jointFrictionDentEnd);
	contactFrictionDentScale = DentScale(t, contactFrictionDent, contactFrictionDentStart, contactFrictionDentEnd);
	const float invTimeStep = 1.0f / timeStep;
	for (axAFConstraint *c : primaryConstraints) {
		c->ApplyFriction(invTimeStep);
	}
	for (axAFConstraint *c : auxiliaryConstraints) {
		c->ApplyFriction(invTimeStep);
	}
	// Friction constraints append themselves while the list is walked.
	for (int i = 0; i < frameConstraints.Num(); i++) {
		frameConstraints[i]->ApplyFriction(invTimeStep);
	}
}

// Evaluate calls this with the negated push velocity before the solve and with the plain one after
// it, which keeps the pusher's motion out of the forces worked out between.
void axPhysics_AF::AddPushVelocity(const axVec6 &pushVelocity) {
	if (pushVelocity == axVec6(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f)) {
		return;
	}
	for (axAFBody *b : bodies) {
		b->current->spatialVelocity += pushVelocity;
	}
}

// Looks at the next states, so it belongs between Integrate and the swap. One infinite or NaN
// component in any body fails the whole figure.
bool axPhysics_AF::NextStatesAreFinite() const {
	for (const axAFBody *b : bodies) {
		const axAFBodyState &n = *b->next;
		if (!IsFinite(n.origin) || !IsFinite(n.axis[0]) || !IsFinite(n.axis[1]) || !IsFinite(n.axis[2])) {
			return false;
		}
		for (int i = 0; i < 6; i++) {
			if (!std::isfinite(n.spatialVelocity[i])) {
				return false;
			}
		}
	}
	return true;
}

// Returns false when the figure is at rest, when no time passes or when the step broke down, and
// true once a step was carried through.
bool axPhysics_AF::Evaluate(int timeStepMSec, int endTimeMSec) {
	float timeStep = timeStepMSec * 0.001f;
	const float t = endTimeMSec * 0.001f;
	// The ramp goes before the console variable, and that before the figure's own scale. With a
	// ramp from 2 to 4 seconds, a 16 ms step ending at 3000 ms is scaled by (3 - 2) / (4 - 2) =
	// 0.5 to 8 ms. Equal ends never get to the division.
	if (timeScaleRampStart < t && t < timeScaleRampEnd) {
		timeStep *= (t - timeScaleRampStart) / (timeScaleRampEnd - timeScaleRampStart);
	} else if (af_timeScale.GetFloat() != 1.0f) {
		timeStep *= af_timeScale.GetFloat();
	} else {
		timeStep *= timeScale;
	}
	current.lastTimeStep = timeStep;

	// Edits only set the flag, so several of them cost one rebuild. Switching af_useLinearTime
	// needs one too, as it decides which constraints are primary.
	if (changed || linearTime != af_useLinearTime.GetBool()) {
		BuildTrees();
		changed = false;
		linearTime = af_useLinearTime.GetBool();
	}

	if (masterBody) {
		axVec3 masterOrigin;
		axMat3 masterAxis;
		self->GetMasterPosition(masterOrigin, masterAxis);
		// The old pose must be compared before it is overwritten below. A master that moved wakes
		// the figure, and the rest check that follows then lets this step run.
		if (current.restStartTime >= 0 &&
			(masterOrigin != masterBody->current->origin || masterAxis != masterBody->current->axis)) {
			Activate();
		}
		masterBody->current->origin = masterOrigin;
		masterBody->current->axis = masterAxis;
	}

	if (current.restStartTime >= 0 || timeStep <= 0.0f) {
		DebugDraw();
		return false;
	}

	AddPushVelocity(-current.pushVelocity);

	totalTimer.Start();
	collisionTimer.Start();
	EvaluateContacts();
	SetupContactConstraints();
	collisionTimer.Stop();

	EvaluateConstraints(timeStep);
	if (!af_skipFriction.GetBool()) {
		ApplyFriction(timeStep, static_cast<float>(endTimeMSec));
	}
	// The frame constraints join before the rows are counted and solved, so that the counts
	// include them.
	AddFrameConstraintsToAuxiliary();

	primaryRows = 0;
	for (const axAFConstraint *c : primaryConstraints) {
		primaryRows += c->Rows();
	}
	auxiliaryRows = 0;
	for (const axAFConstraint *c : auxiliaryConstraints) {
		auxiliaryRows += c->Rows();
	}

	primaryTimer.Start();
	for (axAFTree *tree : trees) {
		tree->Factor();
	}
	for (axAFTree *tree : trees) {
		tree->ComputePrimaryForces(timeStep);
	}
	primaryTimer.Stop();

	auxiliaryTimer.Start();
	SolveAuxiliary(timeStep);
	auxiliaryTimer.Stop();

	Integrate(timeStep);
	DebugDraw();

	// Both states are cleared because the swap below exchanges them: a force used up in this step
	// would otherwise return in a later one.
	for (axAFBody *b : bodies) {
		b->state[0].externalForce.Zero();
		b->state[1].externalForce.Zero();
	}
	// The master takes the springs' pull each step as well.
	if (masterBody) {
		masterBody->state[0].externalForce.Zero();
		masterBody->state[1].externalForce.Zero();
	}
	// Comes ahead of the finite test, so that its early return leaves no frame constraints behind
	// in the auxiliary list.
	RemoveFrameConstraintsFromAuxiliary();

	if (!NextStatesAreFinite()) {
		// A step that broke down: stop where the figure stands rather than
		// carry the bad numbers into the clip world.
		totalTimer.Stop();
		gameLocal.Warning("articulated figure has an invalid state for entity '%s' type '%s'", self->GetName(),
			self->GetClassname());
		Rest();
		return false;
	}

	collisionTimer.Start();
	CheckForCollisions(timeStep);
	collisionTimer.Stop();

	// From here on current is the end of the step. The rest test, the gravity and the bounds check
	// below all read or write it.
	for (axAFBody *b : bodies) {
		std::swap(b->current, b->next);
	}

	if (selfCollision && !af_skipSelfCollision.GetBool()) {
		DisableClip();
	}

	// A true result forces rest in this very step: the start time makes TestIfAtRest agree at
	// once, and comeToRest has to be on for the test to be asked. It stays on afterwards.
	if (ApplyCollisionImpulses(timeStep)) {
		comeToRest = true;
		current.restStartTime = gameLocal.time;
	}

	if (comeToRest && TestIfAtRest(timeStep)) {
		Rest();
	} else {
		WakeContactEntities();
	}

	// The weight goes in after the clearing and the swap, so that the next step finds it in the
	// current state.
	AddGravity();

	AddPushVelocity(current.pushVelocity);
	// Zeroed once it is back in the velocities, or the next step would take the same push out
	// again.
	current.pushVelocity.Zero();

	// The message reads the first body, hence the test for an empty figure.
	if (bodies.Num() != 0 && IsOutsideWorldBounds()) {
		gameLocal.Warning("articulated figure moved outside world bounds for entity '%s' type '%s' at (%s)",
			self->GetName(), self->GetClassname(), bodies[0]->current->origin.ToString(0));
		Rest();
	}

	totalTimer.Stop();
	PrintTimings(endTimeMSec);
	return true;
}

// Mode 1 prints a line per figure. In mode 2 the first figure to step at a new end time prints the
// sum and clears it, the others only add to it. With three figures stepping at 1000 and 1016 ms,
// the line at 1016 covers the last two of 1000 and the first of 1016. The lcp ticks have their own
// column and are taken off the auxiliary ones.
void axPhysics_AF::PrintTimings(int endTimeMSec) const {
	const int mode = af_showTimings.GetInteger();
	const auto print = [this](const char *name) {
		gameLocal.Printf("%12s: t %u pc %2d, %u ac %2d %u lcp %u cd %u\n", name,
			static_cast<unsigned>(totalTimer.count), primaryRows, static_cast<unsigned>(primaryTimer.count),
			auxiliaryRows, static_cast<unsigned>(auxiliaryTimer.count - lcpTimer.count),
			static_cast<unsigned>(lcpTimer.count), static_cast<unsigned>(collisionTimer.count));
	};
	if (mode == 1) {
		print(self->GetName());
	} else if (mode == 2) {
		numArticulatedFigures++;
		if (endTimeMSec <= lastTimerReset) {
			return;
		}
		gameLocal.Printf("af %d: t %u pc %2d, %u ac %2d %u lcp %u cd %u\n", numArticulatedFigures,
			static_cast<unsigned>(totalTimer.count), primaryRows, static_cast<unsigned>(primaryTimer.count),
			auxiliaryRows, static_cast<unsigned>(auxiliaryTimer.count - lcpTimer.count),
			static_cast<unsigned>(lcpTimer.count), static_cast<unsigned>(collisionTimer.count));
	}
	// Runs in every mode, so the counts don't pile up while nothing is printed.
	if (lastTimerReset < endTimeMSec) {
		lastTimerReset = endTimeMSec;
		numArticulatedFigures = 0;
		for (axAFStopwatch *w : { &totalTimer, &collisionTimer, &primaryTimer, &auxiliaryTimer, &lcpTimer }) {
			w->count = 0;
		}
	}
}

// The time limits decide first, then the movement window, then the speeds. Only the window's end
// can accept a figure whose speeds are above the limits but which stays in place, such as one that
// jitters.
bool axPhysics_AF::TestIfAtRest(float timeStep) {
	if (current.restStartTime >= 0) {
		return true;
	}
	current.activeElapsed += timeStep;
	if (minMoveTime > 0.0f && current.activeElapsed < minMoveTime) {
		return false;
	}
	if (maxMoveTime > 0.0f && current.activeElapsed > maxMoveTime) {
		return true;
	}
	// With noMoveTime 1 and steps of 0.016, the poses taken in step 1 are compared in step 64,
	// when 63 steps have added up to 1.008. The comparison sets the time to 0, so the step after
	// it records new poses.
	if (current.noMoveElapsed == 0.0f) {
		for (axAFBody *b : bodies) {
			b->atRestOrigin = b->current->origin;
			b->atRestAxis = b->current->axis;
		}
		current.noMoveElapsed += timeStep;
	} else if (current.noMoveElapsed <= noMoveTime) {
		current.noMoveElapsed += timeStep;
	} else {
		current.noMoveElapsed = 0.0f;
		float maxTranslationSqr = 0.0f;
		float maxRotation = 0.0f;
		for (const axAFBody *b : bodies) {
			maxTranslationSqr = std::max(maxTranslationSqr, (b->current->origin - b->atRestOrigin).LengthSqr());
			// The turn since the recorded pose. A rotation's trace is 1 + 2 cos(angle): no turn
			// gives 3, so acos(1) = 0 degrees, and a quarter turn gives 1, so acos(0) = 90.
			const axMat3 m = b->atRestAxis.Transpose() * b->current->axis;
			const float angle =
				axAFMath::ClampedAcos((m[0][0] + m[1][1] + m[2][2] - 1.0f) * 0.5f) * axMath::RAD2DEG;
			maxRotation = std::max(maxRotation, angle);
		}
		if (maxTranslationSqr < noMoveTranslation * noMoveTranslation && maxRotation < noMoveRotation) {
			return true;
		}
	}
	// Reached while the window still runs as well, so a slow figure needn't wait for its end. One
	// body over one limit keeps the whole figure moving. Squares save the roots: at a limit of 10,
	// (6, 8, 0) gives 100 and passes, (6, 8, 1) gives 101 and doesn't.
	for (const axAFBody *b : bodies) {
		const axVec6 &v = b->current->spatialVelocity;
		const float *a = b->acceleration.ToFloatPtr();
		if (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] > suspendVelocity.x * suspendVelocity.x ||
			v[3] * v[3] + v[4] * v[4] + v[5] * v[5] > suspendVelocity.y * suspendVelocity.y ||
			a[0] * a[0] + a[1] * a[1] + a[2] * a[2] > suspendAcceleration.x * suspendAcceleration.x ||
			a[3] * a[3] + a[4] * a[4] + a[5] * a[5] > suspendAcceleration.y * suspendAcceleration.y) {
			return false;
		}
	}
	return true;
}

// Keeps the current poses and clears velocities and forces, so that no old motion is left over
// when the figure wakes.
void axPhysics_AF::Rest() {
	current.restStartTime = gameLocal.time;
	for (axAFBody *b : bodies) {
		b->current->spatialVelocity.Zero();
		b->current->externalForce.Zero();
	}
	self->BecomeInactive(THINK_PHYSICS);
}

void axPhysics_AF::Activate() {
	if (current.restStartTime >= 0) {
		AddGravity();
		current.activeElapsed = 0.0f;
	}
	// The movement window starts over on every call, while the active time above restarts only out
	// of rest. Activating a moving figure again therefore doesn't put off maxMoveTime.
	current.restStartTime = -1;
	current.noMoveElapsed = 0.0f;
	self->BecomeActive(THINK_PHYSICS);
}

// Fills the first three components, the linear force. It adds to what is there, so each further
// call before the forces are cleared adds the weight once more.
void axPhysics_AF::AddGravity() {
	for (axAFBody *b : bodies) {
		const axVec3 g = b->mass * gravityVector;
		b->current->externalForce[0] += g.x;
		b->current->externalForce[1] += g.y;
		b->current->externalForce[2] += g.z;
	}
}

void axPhysics_AF::PutToRest() {
	Rest();
}
