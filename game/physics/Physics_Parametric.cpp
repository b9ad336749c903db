// axPhysics_Parametric: setting extrapolations, interpolations and splines,
// evaluating them with pushing, and its save and snapshot state.
#include "game/physics/Physics_Parametric.h"

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "game/physics/PhysicsSnapshot.h"
#include "game/physics/SplineArcLength.h"
#include "game/physics/Physics_Static.h"

// Moves an object along a path defined by time instead of by forces. The setters store a path and
// wake the object, and Evaluate then works out the local place for the end time afresh, carries it
// into the master's space if there is one, and lets a pusher shove what is in the way. A blocked
// push takes the whole step back. Once the paths have run out, the object goes to rest until a
// setter activates it again. The current state owns the spline, while the saved state may only
// point to the same one.
CLASS_DECLARATION(axPhysics_Base, axPhysics_Parametric)
END_CLASS

using namespace axPhysicsSnapshot;

namespace {

// Declared without a general body: each value type needs its own specialization, as vectors and
// angles are written by different calls.
template <class T> void SaveExtrapolation(axSaveGame *savefile, const axExtrapolate<T> &e);
template <> void SaveExtrapolation(axSaveGame *savefile, const axExtrapolate<axVec3> &e) {
	savefile->WriteInt(e.GetExtrapolationType());
	savefile->WriteFloat(e.GetStartTime());
	savefile->WriteFloat(e.GetDuration());
	savefile->WriteVec3(e.GetStartValue());
	savefile->WriteVec3(e.GetBaseSpeed());
	savefile->WriteVec3(e.GetSpeed());
}
template <> void SaveExtrapolation(axSaveGame *savefile, const axExtrapolate<axAngles> &e) {
	savefile->WriteInt(e.GetExtrapolationType());
	savefile->WriteFloat(e.GetStartTime());
	savefile->WriteFloat(e.GetDuration());
	savefile->WriteAngles(e.GetStartValue());
	savefile->WriteAngles(e.GetBaseSpeed());
	savefile->WriteAngles(e.GetSpeed());
}

// These overloads let the restoring and interpolation templates serve vectors and angles with one
// body.
void ReadValue(axRestoreGame *savefile, axVec3 &v) {
	savefile->ReadVec3(v);
}
void ReadValue(axRestoreGame *savefile, axAngles &a) {
	savefile->ReadAngles(a);
}
void WriteValue(axSaveGame *savefile, const axVec3 &v) {
	savefile->WriteVec3(v);
}
void WriteValue(axSaveGame *savefile, const axAngles &a) {
	savefile->WriteAngles(a);
}

// Reads the type first, as it was written, though Init takes it last. The base speed comes before
// the speed, both in the save and in Init.
template <class T> void RestoreExtrapolation(axRestoreGame *savefile, axExtrapolate<T> &e) {
	int type;
	float startTime, duration;
	T startValue, baseSpeed, speed;
	savefile->ReadInt(type);
	savefile->ReadFloat(startTime);
	savefile->ReadFloat(duration);
	ReadValue(savefile, startValue);
	ReadValue(savefile, baseSpeed);
	ReadValue(savefile, speed);
	e.Init(startTime, duration, startValue, baseSpeed, speed, type);
}

// The acceleration and deceleration are times, in the order Init takes them, so the reader can
// hand them straight on.
template <class T> void SaveInterpolation(axSaveGame *savefile, const axInterpolateAccelDecelLinear<T> &i) {
	savefile->WriteFloat(i.GetStartTime());
	savefile->WriteFloat(i.GetAcceleration());
	savefile->WriteFloat(i.GetDeceleration());
	savefile->WriteFloat(i.GetDuration());
	WriteValue(savefile, i.GetStartValue());
	WriteValue(savefile, i.GetEndValue());
}

template <class T> void RestoreInterpolation(axRestoreGame *savefile, axInterpolateAccelDecelLinear<T> &i) {
	float startTime, accelTime, decelTime, duration;
	T startValue, endValue;
	savefile->ReadFloat(startTime);
	savefile->ReadFloat(accelTime);
	savefile->ReadFloat(decelTime);
	savefile->ReadFloat(duration);
	ReadValue(savefile, startValue);
	ReadValue(savefile, endValue);
	i.Init(startTime, accelTime, decelTime, duration, startValue, endValue);
}

// The spline itself is left out, but its interpolation is written. RestoreParametricState must
// read in the same order.
void SaveParametricState(axSaveGame *savefile, const axParametricState &state) {
	savefile->WriteInt(state.time);
	savefile->WriteInt(state.atRest);
	savefile->WriteBool(state.useSplineAngles);
	savefile->WriteVec3(state.origin);
	savefile->WriteAngles(state.angles);
	savefile->WriteMat3(state.axis);
	savefile->WriteVec3(state.localOrigin);
	savefile->WriteAngles(state.localAngles);
	SaveExtrapolation(savefile, state.linearExtrapolation);
	SaveExtrapolation(savefile, state.angularExtrapolation);
	SaveInterpolation(savefile, state.linearInterpolation);
	SaveInterpolation(savefile, state.angularInterpolation);
	const axInterpolateAccelDecelLinear<float> &s = state.splineInterpolation;
	savefile->WriteFloat(s.GetStartTime());
	savefile->WriteFloat(s.GetAcceleration());
	// Here the duration comes before the deceleration, unlike in SaveInterpolation, so that
	// helper's reader cannot be used for these six values.
	savefile->WriteFloat(s.GetDuration());
	savefile->WriteFloat(s.GetDeceleration());
	savefile->WriteFloat(s.GetStartValue());
	savefile->WriteFloat(s.GetEndValue());
}

void RestoreParametricState(axRestoreGame *savefile, axParametricState &state) {
	savefile->ReadInt(state.time);
	savefile->ReadInt(state.atRest);
	savefile->ReadBool(state.useSplineAngles);
	savefile->ReadVec3(state.origin);
	savefile->ReadAngles(state.angles);
	savefile->ReadMat3(state.axis);
	savefile->ReadVec3(state.localOrigin);
	savefile->ReadAngles(state.localAngles);
	RestoreExtrapolation(savefile, state.linearExtrapolation);
	RestoreExtrapolation(savefile, state.angularExtrapolation);
	RestoreInterpolation(savefile, state.linearInterpolation);
	RestoreInterpolation(savefile, state.angularInterpolation);
	float startTime, accelTime, duration, decelTime, startValue, endValue;
	savefile->ReadFloat(startTime);
	savefile->ReadFloat(accelTime);
	savefile->ReadFloat(duration);
	savefile->ReadFloat(decelTime);
	savefile->ReadFloat(startValue);
	savefile->ReadFloat(endValue);
	// Init wants the deceleration before the duration, the reverse of the order in which they were
	// read.
	state.splineInterpolation.Init(startTime, accelTime, decelTime, duration, startValue, endValue);
}

// Each float is sent as a delta against zero, and ReadExtrapolation must use the same base. The
// type has to fit into 8 bits.
template <class T> void WriteExtrapolation(axBitMsgDelta &msg, const axExtrapolate<T> &e) {
	msg.WriteBits(e.GetExtrapolationType(), 8);
	WriteFloatDelta(msg, 0.0f, e.GetStartTime());
	WriteFloatDelta(msg, 0.0f, e.GetDuration());
	for (int i = 0; i < 3; i++) {
		WriteFloatDelta(msg, 0.0f, e.GetStartValue()[i]);
	}
	// The speed goes before the base speed here, the other way round than in a save game.
	for (int i = 0; i < 3; i++) {
		WriteFloatDelta(msg, 0.0f, e.GetSpeed()[i]);
	}
	for (int i = 0; i < 3; i++) {
		WriteFloatDelta(msg, 0.0f, e.GetBaseSpeed()[i]);
	}
}

template <class T> void ReadExtrapolation(const axBitMsgDelta &msg, axExtrapolate<T> &e) {
	const int type = msg.ReadBits(8);
	const float startTime = ReadFloatDelta(msg, 0.0f);
	const float duration = ReadFloatDelta(msg, 0.0f);
	T startValue, speed, baseSpeed;
	for (int i = 0; i < 3; i++) {
		startValue[i] = ReadFloatDelta(msg, 0.0f);
	}
	for (int i = 0; i < 3; i++) {
		speed[i] = ReadFloatDelta(msg, 0.0f);
	}
	for (int i = 0; i < 3; i++) {
		baseSpeed[i] = ReadFloatDelta(msg, 0.0f);
	}
	// The arguments follow the order of Init, not that of the message: the base speed was read
	// last but is passed before the speed.
	e.Init(startTime, duration, startValue, baseSpeed, speed, type);
}

template <class T> void WriteInterpolation(axBitMsgDelta &msg, const axInterpolateAccelDecelLinear<T> &p) {
	WriteFloatDelta(msg, 0.0f, p.GetStartTime());
	WriteFloatDelta(msg, 0.0f, p.GetAcceleration());
	WriteFloatDelta(msg, 0.0f, p.GetDeceleration());
	WriteFloatDelta(msg, 0.0f, p.GetDuration());
	for (int i = 0; i < 3; i++) {
		WriteFloatDelta(msg, 0.0f, p.GetStartValue()[i]);
	}
	for (int i = 0; i < 3; i++) {
		WriteFloatDelta(msg, 0.0f, p.GetEndValue()[i]);
	}
}

// Mirrors WriteInterpolation value by value. The message carries no markers, so one read too many
// or too few would shift everything after it.
template <class T> void ReadInterpolation(const axBitMsgDelta &msg, axInterpolateAccelDecelLinear<T> &p) {
	const float startTime = ReadFloatDelta(msg, 0.0f);
	const float accelTime = ReadFloatDelta(msg, 0.0f);
	const float decelTime = ReadFloatDelta(msg, 0.0f);
	const float duration = ReadFloatDelta(msg, 0.0f);
	T startValue, endValue;
	for (int i = 0; i < 3; i++) {
		startValue[i] = ReadFloatDelta(msg, 0.0f);
	}
	for (int i = 0; i < 3; i++) {
		endValue[i] = ReadFloatDelta(msg, 0.0f);
	}
	p.Init(startTime, accelTime, decelTime, duration, startValue, endValue);
}

}

axPhysics_Parametric::axPhysics_Parametric()
	: isPusher(false), clipModel(nullptr), pushFlags(0), blocked(false), hasMaster(false), isOrientated(false) {
	current.time = gameLocal.time;
	current.atRest = -1;
	current.origin.Zero();
	current.angles.Zero();
	current.axis.Identity();
	current.localOrigin.Zero();
	current.localAngles.Zero();
	current.spline = nullptr;
	// Starts and ends at a length of 0, a neutral value until SetSpline puts in the real one.
	current.splineInterpolation.Init(0.0f, 1.0f, 1.0f, 2.0f, 0.0f, 0.0f);
	current.useSplineAngles = false;
	// Both states start out equal, so RestoreState is usable before the first SaveState.
	saved = current;
	std::memset(static_cast<void *>(&pushResult), 0, sizeof(pushResult));
}

// The clip model belongs to this object, as does the current spline.
axPhysics_Parametric::~axPhysics_Parametric() {
	delete clipModel;
	clipModel = nullptr;
	DeleteSpline();
}

void axPhysics_Parametric::DeleteSpline() {
	// Both states may point to the same curve after a SaveState. The saved pointer is cleared
	// before the delete, or RestoreState would bring back a freed curve.
	if (saved.spline == current.spline) {
		saved.spline = nullptr;
	}
	delete current.spline;
	current.spline = nullptr;
}

void axPhysics_Parametric::Save(axSaveGame *savefile) const {
	SaveParametricState(savefile, current);
	SaveParametricState(savefile, saved);
	savefile->WriteBool(isPusher);
	savefile->WriteClipModel(clipModel);
	savefile->WriteInt(pushFlags);
	savefile->WriteTrace(pushResult);
	savefile->WriteBool(blocked);
	savefile->WriteBool(hasMaster);
	savefile->WriteBool(isOrientated);
}

void axPhysics_Parametric::Restore(axRestoreGame *savefile) {
	// The curve is not saved: the owner sets it again.
	DeleteSpline();
	RestoreParametricState(savefile, current);
	RestoreParametricState(savefile, saved);
	savefile->ReadBool(isPusher);
	savefile->ReadClipModel(clipModel);
	savefile->ReadInt(pushFlags);
	savefile->ReadTrace(pushResult);
	savefile->ReadBool(blocked);
	savefile->ReadBool(hasMaster);
	savefile->ReadBool(isOrientated);
}

// Puts the clip model at the current world place. Without a model it does nothing, so callers need
// not check.
void axPhysics_Parametric::Link() {
	if (clipModel) {
		clipModel->Link(gameLocal.clip, self, 0, current.origin, current.axis);
	}
}

// Flags and switch are set together. From then on each Evaluate tests its move with ClipPush
// before keeping it.
void axPhysics_Parametric::SetPusher(int flags) {
	pushFlags = flags;
	isPusher = true;
}

// The base is in the master's space while bound. It becomes the local origin at once, but the
// world origin and the clip model follow only at the next Evaluate.
void axPhysics_Parametric::SetLinearExtrapolation(int type, int time, int duration, const axVec3 &base,
	const axVec3 &speed, const axVec3 &baseSpeed) {
	current.time = gameLocal.time;
	current.linearExtrapolation.Init(time, duration, base, baseSpeed, speed, type);
	current.localOrigin = base;
	Activate();
}

// The angular counterpart, independent of the linear path: either can be replaced while the other
// runs on.
void axPhysics_Parametric::SetAngularExtrapolation(int type, int time, int duration, const axAngles &base,
	const axAngles &speed, const axAngles &baseSpeed) {
	current.time = gameLocal.time;
	current.angularExtrapolation.Init(time, duration, base, baseSpeed, speed, type);
	current.localAngles = base;
	Activate();
}

// An interpolation with a nonzero duration takes precedence over the linear extrapolation in
// Evaluate, and one with zero duration switches back to it.
void axPhysics_Parametric::SetLinearInterpolation(int time, int accelTime, int decelTime, int duration,
	const axVec3 &startPos, const axVec3 &endPos) {
	current.time = gameLocal.time;
	current.linearInterpolation.Init(time, accelTime, decelTime, duration, startPos, endPos);
	current.localOrigin = startPos;
	Activate();
}

// Takes ownership of the curve, which must not be the one already held, as that one is deleted
// first.
void axPhysics_Parametric::SetSpline(axCurve_Spline<axVec3> *spline, int accelTime, int decelTime,
	bool useSplineAngles) {
	DeleteSpline();
	// An empty curve is deleted here because the caller has given it up. It also has no first or
	// last time to read below.
	if (spline && spline->GetNumValues() == 0) {
		delete spline;
		spline = nullptr;
	}
	current.spline = spline;
	if (spline) {
		const int last = spline->GetNumValues() - 1;
		const float startTime = spline->GetTime(0);
		const float endTime = spline->GetTime(last);
		// The total length is the sum over the segments between neighbouring values: 4 values make
		// 3 segments. A single value makes none, leaving a length and a duration of 0.
		float length = 0.0f;
		for (int i = 0; i < last; i++) {
			length += ArcLength(*spline, spline->GetTime(i), spline->GetTime(i + 1));
		}
		// The interpolation runs over distance, from 0 to the full length, so that the
		// acceleration and deceleration shape the speed along the curve however its values are
		// spaced in time.
		current.splineInterpolation.Init(startTime, accelTime, decelTime, endTime - startTime, 0.0f, length);
	}
	current.useSplineAngles = useSplineAngles;
	Activate();
}

// The new model is owned from here on. If freeOld is false, the old one is left to the caller, and
// setting the same model again only relinks it.
void axPhysics_Parametric::SetClipModel(axClipModel *model, int, bool freeOld, float) {
	if (clipModel && clipModel != model && freeOld) {
		delete clipModel;
	}
	clipModel = model;
	Link();
}

void axPhysics_Parametric::SetContents(int contents, int) {
	if (clipModel) {
		clipModel->SetContents(contents);
	}
}

int axPhysics_Parametric::GetContents(int) const {
	return clipModel ? clipModel->GetContents() : 0;
}

// Returns a reference, so without a model it refers to the shared zero bounds.
const axBounds &axPhysics_Parametric::GetBounds(int) const {
	return clipModel ? clipModel->GetBounds() : axBounds::zero;
}

const axBounds &axPhysics_Parametric::GetAbsBounds(int) const {
	return clipModel ? clipModel->GetAbsBounds() : axBounds::zero;
}

// The place depends on the end time alone and not on the step length, so skipped or uneven steps
// do not add up to drift.
bool axPhysics_Parametric::Evaluate(int, int endTimeMSec) {
	const float t = static_cast<float>(endTimeMSec);
	blocked = false;
	// Everything a blocked push must put back is kept here, local and world values alike.
	const axVec3 oldOrigin = current.origin;
	const axMat3 oldAxis = current.axis;
	const axAngles oldAngles = current.angles;
	const axVec3 oldLocalOrigin = current.localOrigin;
	const axAngles oldLocalAngles = current.localAngles;

	current.localOrigin.Zero();
	current.localAngles.Zero();
	if (current.spline) {
		// First the distance covered by now, then the curve time at which that distance is
		// reached, then the point there.
		const float length = current.splineInterpolation.GetCurrentValue(t);
		const float splineTime = TimeAtArcLength(*current.spline, length, 0.01f);
		current.localOrigin = current.spline->GetCurrentValue(splineTime);
		if (current.useSplineAngles) {
			// The direction of travel becomes the base orientation, and the angular path is added
			// on top further down.
			current.localAngles = current.spline->GetCurrentFirstDerivative(splineTime).ToAngles();
		}
	} else if (current.linearInterpolation.GetDuration() != 0.0f) {
		current.localOrigin = current.linearInterpolation.GetCurrentValue(t);
	} else {
		current.localOrigin = current.linearExtrapolation.GetCurrentValue(t);
	}
	const axAngles a = current.angularInterpolation.GetDuration() != 0.0f
						   ? current.angularInterpolation.GetCurrentValue(t)
						   : current.angularExtrapolation.GetCurrentValue(t);
	// Without spline angles the second term is zero and the angular path stands alone.
	current.localAngles = a + current.localAngles;
	current.localAngles.Normalize360();
	current.origin = current.localOrigin;
	current.angles = current.localAngles;
	current.axis = current.localAngles.ToMat3();

	if (hasMaster) {
		const axMasterTransform master = axStaticPhysics::MasterPosition(self);
		// A master that is not turned needs only its origin added.
		if (master.axis == axMat3::identity) {
			current.origin = master.origin + current.origin;
		} else {
			current.origin = master.ToWorld(current.origin);
			// Without orientation the object is carried around by a turning master but keeps its
			// own facing.
			if (isOrientated) {
				current.axis *= master.axis;
				current.angles = current.axis.ToAngles();
			}
		}
	}

	if (isPusher) {
		// Gets the old and the new placement, as the push covers the way between them.
		gameLocal.push.ClipPush(pushResult, self, pushFlags, oldOrigin, oldAxis, current.origin, current.axis);
		// Any fraction below 1 means that something could not be moved aside. The object then
		// returns to its old place, and its time is not advanced either.
		if (pushResult.fraction < 1.0f) {
			if (clipModel) {
				clipModel->Link(gameLocal.clip, self, 0, oldOrigin, oldAxis);
			}
			current.origin = oldOrigin;
			current.axis = oldAxis;
			current.angles = oldAngles;
			current.localOrigin = oldLocalOrigin;
			current.localAngles = oldLocalAngles;
			blocked = true;
			return false;
		}
		// Derived from the axis again, so that both describe the same orientation after the push.
		current.angles = current.axis.ToAngles();
	}

	Link();
	// Must come before TestIfAtRest, which compares this time with the ends of the paths.
	current.time = endTimeMSec;
	if (TestIfAtRest()) {
		current.atRest = gameLocal.time;
		self->BecomeInactive(THINK_PHYSICS);
	}
	// Tells whether the object changed its place or orientation, not whether a path is still
	// running.
	return current.origin != oldOrigin || current.axis != oldAxis;
}

bool axPhysics_Parametric::TestIfAtRest() const {
	// Masks out the no-stop bit, so an extrapolation of type none counts as idle even with that
	// bit set.
	const int NONE_MASK = ~EXTRAP_NO_STOP;
	if ((current.linearExtrapolation.GetExtrapolationType() & NONE_MASK) == EXTRAP_NONE &&
		(current.angularExtrapolation.GetExtrapolationType() & NONE_MASK) == EXTRAP_NONE &&
		current.linearInterpolation.GetDuration() == 0.0f && current.angularInterpolation.GetDuration() == 0.0f &&
		!current.spline) {
		return true;
	}
	const float time = static_cast<float>(current.time);
	const axExtrapolate<axVec3> &le = current.linearExtrapolation;
	const axExtrapolate<axAngles> &ae = current.angularExtrapolation;
	// A no-stop path never ends. Any other is over once the time reaches start plus duration: 1000
	// plus 500 keeps the object awake until 1500.
	if ((le.GetExtrapolationType() & EXTRAP_NO_STOP) || time < le.GetStartTime() + le.GetDuration()) {
		return false;
	}
	if ((ae.GetExtrapolationType() & EXTRAP_NO_STOP) || time < ae.GetStartTime() + ae.GetDuration()) {
		return false;
	}
	if (time < current.linearInterpolation.GetEndTime() || time < current.angularInterpolation.GetEndTime()) {
		return false;
	}
	if (current.spline) {
		// On a spline the curve itself has the last word, after the other paths have run out.
		return current.spline->IsDone(time);
	}
	return true;
}

// Shifts the start of each path by the time passed, so the object resumes where it was instead of
// jumping ahead. With the time going from 1000 to 1500, a start at 800 becomes 1300.
void axPhysics_Parametric::UpdateTime(int endTimeMSec) {
	const float leap = static_cast<float>(endTimeMSec - current.time);
	current.time = endTimeMSec;
	current.linearExtrapolation.SetStartTime(current.linearExtrapolation.GetStartTime() + leap);
	current.angularExtrapolation.SetStartTime(current.angularExtrapolation.GetStartTime() + leap);
	current.linearInterpolation.SetStartTime(current.linearInterpolation.GetStartTime() + leap);
	current.angularInterpolation.SetStartTime(current.angularInterpolation.GetStartTime() + leap);
	if (current.spline) {
		// The curve and its interpolation have to move together, because one gives the distance
		// and the other the place for it.
		current.spline->ShiftTime(leap);
		current.splineInterpolation.SetStartTime(current.splineInterpolation.GetStartTime() + leap);
	}
}

void axPhysics_Parametric::Activate() {
	current.atRest = -1;
	self->BecomeActive(THINK_PHYSICS);
}

void axPhysics_Parametric::RestoreState() {
	// Only the current state owns a curve: one set since the save goes.
	if (current.spline != saved.spline) {
		delete current.spline;
	}
	// Copies the curve pointer as well, so both states share one curve again.
	current = saved;
	Link();
}

// Moves the start of the path, not the current point. If the extrapolation has already covered 10,
// the object ends up 10 beyond the given origin.
void axPhysics_Parametric::SetOrigin(const axVec3 &newOrigin, int) {
	current.linearExtrapolation.SetStartValue(newOrigin);
	// Both kinds of path get the new start, since Evaluate may use either.
	current.linearInterpolation.SetStartValue(newOrigin);
	current.localOrigin = current.linearExtrapolation.GetCurrentValue(current.time);
	current.origin = hasMaster ? axStaticPhysics::MasterPosition(self).ToWorld(current.localOrigin) : current.localOrigin;
	Link();
	Activate();
}

void axPhysics_Parametric::SetAxis(const axMat3 &newAxis, int) {
	const axAngles a = newAxis.ToAngles();
	current.angularExtrapolation.SetStartValue(a);
	current.angularInterpolation.SetStartValue(a);
	current.localAngles = current.angularExtrapolation.GetCurrentValue(current.time);
	// Local axis times master axis, the same order as in Evaluate. An object that is not
	// orientated ignores the master's axis.
	if (hasMaster && isOrientated) {
		current.axis = current.localAngles.ToMat3() * axStaticPhysics::MasterPosition(self).axis;
		current.angles = current.axis.ToAngles();
	} else {
		current.axis = current.localAngles.ToMat3();
		current.angles = current.localAngles;
	}
	Link();
	Activate();
}

void axPhysics_Parametric::SetLinearVelocity(const axVec3 &newLinearVelocity, int) {
	// The no-stop bit keeps the motion going although the duration is 0.
	SetLinearExtrapolation(EXTRAP_LINEAR | EXTRAP_NO_STOP, gameLocal.time, 0, current.origin, newLinearVelocity,
		axVec3::origin);
	// The zero duration makes Evaluate pass over the interpolation and use the extrapolation just
	// set.
	current.linearInterpolation.Init(0, 0, 0, 0, axVec3::origin, axVec3::origin);
	Activate();
}

void axPhysics_Parametric::SetAngularVelocity(const axVec3 &newAngularVelocity, int) {
	axAngles speed(0.0f, 0.0f, 0.0f);
	const float length = newAngularVelocity.Length();
	// The vector's direction is the axis of the turn and its length the rate, so a zero vector has
	// no axis to normalize and keeps zero speed.
	if (length > 0.0f) {
		// Converts the rate from radians to degrees: a length of 2 becomes about 114.6.
		const axRotation second(axVec3::origin, newAngularVelocity * (1.0f / length), length * 57.295776f);
		speed = second.ToAngles();
	}
	SetAngularExtrapolation(EXTRAP_LINEAR | EXTRAP_NO_STOP, gameLocal.time, 0, current.angles, speed,
		axAngles(0.0f, 0.0f, 0.0f));
	current.angularInterpolation.Init(0, 0, 0, 0, axAngles(0.0f, 0.0f, 0.0f), axAngles(0.0f, 0.0f, 0.0f));
	Activate();
}

const axVec3 &axPhysics_Parametric::GetLinearVelocity(int) const {
	// One static value is shared by all objects of this class, and the next call overwrites it. A
	// caller that needs it longer must copy it.
	static axVec3 curLinearVelocity;
	curLinearVelocity = current.linearExtrapolation.GetCurrentSpeed(gameLocal.time);
	return curLinearVelocity;
}

const axVec3 &axPhysics_Parametric::GetAngularVelocity(int) const {
	// Shared in the same way as the linear one, but a separate variable, so both results can be
	// held at once.
	static axVec3 curAngularVelocity;
	curAngularVelocity = current.angularExtrapolation.GetCurrentSpeed(gameLocal.time).ToAngularVelocity();
	return curAngularVelocity;
}

void axPhysics_Parametric::DisableClip() {
	if (clipModel) {
		clipModel->Disable();
	}
}

void axPhysics_Parametric::EnableClip() {
	if (clipModel) {
		clipModel->Enable();
	}
}

void axPhysics_Parametric::UnlinkClip() {
	if (clipModel) {
		clipModel->Unlink();
	}
}

void axPhysics_Parametric::LinkClip() {
	Link();
}

// The master argument only tells binding from release. The transform itself is obtained through
// self.
void axPhysics_Parametric::SetMaster(axEntity *master, bool orientated) {
	if (master) {
		// A second bind is ignored, so the object has to be released before it can change masters.
		if (hasMaster) {
			return;
		}
		const axMasterTransform m = axStaticPhysics::MasterPosition(self);
		current.localOrigin = m.ToLocal(current.origin);
		// The transposed master axis undoes the product Evaluate applies, so binding leaves the
		// object where it stands.
		current.localAngles = orientated ? (current.axis * m.axis.Transpose()).ToAngles() : current.axis.ToAngles();
		current.linearExtrapolation.SetStartValue(current.localOrigin);
		current.angularExtrapolation.SetStartValue(current.localAngles);
		isOrientated = orientated;
		hasMaster = true;
	} else if (hasMaster) {
		// On release the world place becomes the start of a path that does not move, as local and
		// world space are the same from now on.
		SetLinearExtrapolation(EXTRAP_NONE, 0, 0, current.origin, axVec3::origin, axVec3::origin);
		SetAngularExtrapolation(EXTRAP_NONE, 0, 0, current.angles, axAngles(0.0f, 0.0f, 0.0f),
			axAngles(0.0f, 0.0f, 0.0f));
		hasMaster = false;
	}
}

axEntity *axPhysics_Parametric::GetBlockingEntity() const {
	// The push result is zeroed at the start and stays filled after a block, so its entity number
	// means something only while the blocked flag is set.
	if (!blocked || pushResult.c.entityNum < 0 || pushResult.c.entityNum >= MAX_GENTITIES) {
		return nullptr;
	}
	return gameLocal.entities[pushResult.c.entityNum];
}

// Checks the paths in the order Evaluate prefers them. The result is 0 when there is no end, as
// with a closed curve or a no-stop extrapolation.
int axPhysics_Parametric::GetLinearEndTime() const {
	if (current.spline) {
		if (current.spline->GetBoundaryType() == BOUNDARY_CLOSED) {
			return 0;
		}
		return static_cast<int>(current.spline->GetTime(current.spline->GetNumValues() - 1));
	}
	if (current.linearInterpolation.GetDuration() != 0.0f) {
		return static_cast<int>(current.linearInterpolation.GetEndTime());
	}
	if (current.linearExtrapolation.GetExtrapolationType() & EXTRAP_NO_STOP) {
		return 0;
	}
	if (current.linearExtrapolation.GetDuration() > 0.0f) {
		// A start of 2000 with a duration of 750 ends at 2750.
		return static_cast<int>(current.linearExtrapolation.GetStartTime() + current.linearExtrapolation.GetDuration());
	}
	return 0;
}

// Like the linear end time but without the spline, whose end is reported there even if it also
// steers the angles.
int axPhysics_Parametric::GetAngularEndTime() const {
	if (current.angularInterpolation.GetDuration() != 0.0f) {
		return static_cast<int>(current.angularInterpolation.GetEndTime());
	}
	if (current.angularExtrapolation.GetExtrapolationType() & EXTRAP_NO_STOP) {
		return 0;
	}
	if (current.angularExtrapolation.GetDuration() > 0.0f) {
		return static_cast<int>(current.angularExtrapolation.GetStartTime() + current.angularExtrapolation.GetDuration());
	}
	return 0;
}

// Carries the place and the four paths. The spline, the pusher settings and the master flags are
// not part of the message.
void axPhysics_Parametric::WriteToSnapshot(axBitMsgDelta &msg) const {
	msg.WriteBits(current.time, 32);
	// Sent with all 32 bits, as -1 stands for an object that is not at rest.
	msg.WriteBits(current.atRest, 32);
	for (int i = 0; i < 3; i++) {
		WriteFloat(msg, current.origin[i]);
	}
	for (int i = 0; i < 3; i++) {
		WriteFloat(msg, current.angles[i]);
	}
	for (int i = 0; i < 3; i++) {
		WriteFloatDelta(msg, current.origin[i], current.localOrigin[i]);
	}
	for (int i = 0; i < 3; i++) {
		WriteFloatDelta(msg, current.angles[i], current.localAngles[i]);
	}
	WriteExtrapolation(msg, current.linearExtrapolation);
	WriteExtrapolation(msg, current.angularExtrapolation);
	WriteInterpolation(msg, current.linearInterpolation);
	WriteInterpolation(msg, current.angularInterpolation);
}

void axPhysics_Parametric::ReadFromSnapshot(const axBitMsgDelta &msg) {
	current.time = msg.ReadBits(32);
	current.atRest = msg.ReadBits(32);
	for (int i = 0; i < 3; i++) {
		current.origin[i] = ReadFloat(msg);
	}
	for (int i = 0; i < 3; i++) {
		current.angles[i] = ReadFloat(msg);
	}
	// The local values are deltas against the world values, which therefore have to be read first.
	for (int i = 0; i < 3; i++) {
		current.localOrigin[i] = ReadFloatDelta(msg, current.origin[i]);
	}
	for (int i = 0; i < 3; i++) {
		current.localAngles[i] = ReadFloatDelta(msg, current.angles[i]);
	}
	ReadExtrapolation(msg, current.linearExtrapolation);
	ReadExtrapolation(msg, current.angularExtrapolation);
	ReadInterpolation(msg, current.linearInterpolation);
	ReadInterpolation(msg, current.angularInterpolation);
	// The axis is not sent. It is rebuilt from the angles before linking, because Link places the
	// model with it.
	current.axis = current.angles.ToMat3();
	Link();
}
