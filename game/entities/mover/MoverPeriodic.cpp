// Rotaters, bobbers, pendulums and risers.
#include "game/entities/mover/MoverPeriodic.h"

#include <cmath>

#include "game/GameWorld.h"
#include "game/entities/mover/Mover.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "lib/core/BitMsgDelta.h"

// Four kinds of movers get their motion from extrapolations set on one embedded parametric physics
// object, which Think then runs. The four derived Spawn functions call InitPhysics before they set
// a curve, because they read the origin, and some the angles, back from that physics as its base.
// The rotater and the riser replace their curve when activated, while the bobber and the pendulum
// keep the one set at spawn. Snapshots carry the physics first and the bind second, and the reader
// has to keep that order.
CLASS_DECLARATION(axEntity, axMover_Periodic)
	EVENT(EV_TeamBlocked, axMover_Periodic::Event_TeamBlocked)
	EVENT(EV_PartBlocked, axMover_Periodic::Event_PartBlocked)
END_CLASS

CLASS_DECLARATION(axMover_Periodic, axRotater)
	EVENT(EV_Activate, axRotater::Event_Activate)
END_CLASS

CLASS_DECLARATION(axMover_Periodic, axBobber)
END_CLASS

CLASS_DECLARATION(axMover_Periodic, axPendulum)
END_CLASS

CLASS_DECLARATION(axMover_Periodic, axRiser)
	EVENT(EV_Activate, axRiser::Event_Activate)
END_CLASS

namespace {
const axVec3 zeroVec(0.0f, 0.0f, 0.0f);
const axAngles zeroAngles(0.0f, 0.0f, 0.0f);
}

axMover_Periodic::axMover_Periodic() {
	// Lets CheckDormant put the mover to rest, which Think relies on to skip its work.
	flags.neverDormant = false;
}

axMover_Periodic::~axMover_Periodic() {
	// The embedded physics goes before the entity lets go of it.
	SetPhysics(nullptr);
}

void axMover_Periodic::Spawn() {
	damage = spawnArgs.GetFloat("damage", "0");
	if (!spawnArgs.GetBool("solid", "1")) {
		GetPhysics()->SetContents(0);
	}
}

void axMover_Periodic::InitPhysics() {
	InitMoverPhysics(this, physics, GetPhysics()->GetAxis().ToAngles(), false);
}

void axMover_Periodic::Save(axSaveGame *savefile) const {
	savefile->WriteFloat(damage);
	savefile->WriteStaticObject(physics);
}

void axMover_Periodic::Restore(axRestoreGame *savefile) {
	savefile->ReadFloat(damage);
	savefile->ReadStaticObject(physics);
	// The save holds the state of the embedded physics and no pointer to it, so the entity is
	// pointed at its own member again.
	SetPhysicsPointer(&physics);
}

void axMover_Periodic::Think() {
	if (CheckDormant()) {
		return;
	}
	RunPhysics();
	Present();
}

// A blocked team gets no reaction, so the mover does not turn back; harm to the blocker comes from
// Event_PartBlocked.
void axMover_Periodic::Event_TeamBlocked(axEntity *, axEntity *) {}

void axMover_Periodic::Event_PartBlocked(axEntity *blockingEntity) {
	MoverCrushDamage(this, blockingEntity, damage);
}

void axMover_Periodic::WriteToSnapshot(axBitMsgDelta &msg) const {
	physics.WriteToSnapshot(msg);
	WriteBindToSnapshot(msg);
}

void axMover_Periodic::ReadFromSnapshot(const axBitMsgDelta &msg) {
	physics.ReadFromSnapshot(msg);
	ReadBindFromSnapshot(msg);
	if (msg.HasChanged()) {
		UpdateVisuals();
	}
}

void axRotater::Spawn() {
	InitPhysics();
	physics.SetLinearExtrapolation(EXTRAP_NONE, gameLocal.time, 0, physics.GetOrigin(), zeroVec, zeroVec);
	axAngles angles;
	physics.GetAngles(angles);
	// With zero speed the rotater stands at its spawn angles until Event_Activate gives it a rate.
	physics.SetAngularExtrapolation(EXTRAP_LINEAR | EXTRAP_NO_STOP, gameLocal.time, 0, angles, zeroAngles,
		zeroAngles);
	// This comes after both extrapolations because the handler reads the current angles and
	// replaces the angular curve. The event is a toggle, so "start_on" starts the spin if "rotate"
	// is unset, and stops it if "rotate" is already "1".
	if (spawnArgs.GetBool("start_on", "0")) {
		ProcessEvent(&EV_Activate, static_cast<axEntity *>(this));
	}
}

void axRotater::Save(axSaveGame *savefile) const {
	activator.Save(savefile);
}

void axRotater::Restore(axRestoreGame *savefile) {
	activator.Restore(savefile);
}

// Toggles the spin. The on/off state lives in the "rotate" spawn key: "0" or unset becomes "1" and
// picks an axis, with x before y and yaw as the default; "1" becomes "0" and leaves the speed at
// zero.
void axRotater::Event_Activate(axEntity *newActivator) {
	activator = newActivator;
	axAngles speed(0.0f, 0.0f, 0.0f);
	if (!spawnArgs.GetBool("rotate", "0")) {
		spawnArgs.Set("rotate", "1");
		const float rate = spawnArgs.GetFloat("speed", "100");
		if (spawnArgs.GetBool("x_axis", "0")) {
			speed.roll = rate;
		} else if (spawnArgs.GetBool("y_axis", "0")) {
			speed.pitch = rate;
		} else {
			speed.yaw = rate;
		}
	} else {
		spawnArgs.Set("rotate", "0");
	}
	// The new curve starts from the angles reached so far, so switching on or off does not make
	// the model jump.
	axAngles angles;
	physics.GetLocalAngles(angles);
	physics.SetAngularExtrapolation(EXTRAP_LINEAR | EXTRAP_NO_STOP, gameLocal.time, 0, angles, speed, zeroAngles);
}

void axBobber::Spawn() {
	const float speed = spawnArgs.GetFloat("speed", "4");
	const float height = spawnArgs.GetFloat("height", "32");
	const float phase = spawnArgs.GetFloat("phase", "0");
	axVec3 delta(0.0f, 0.0f, height);
	if (spawnArgs.GetBool("x_axis", "0")) {
		delta.Set(height, 0.0f, 0.0f);
	} else if (spawnArgs.GetBool("y_axis", "0")) {
		delta.Set(0.0f, height, 0.0f);
	}
	InitPhysics();
	// The start is the phase in absolute game time, not the spawn time, so bobbers with equal
	// speed and phase move in step. A speed of 4 gives a duration of 2000 ms, and a phase of 0.5 a
	// start at 500 ms. EXTRAP_NO_STOP carries the motion on past that duration.
	physics.SetLinearExtrapolation(EXTRAP_DECEL_SINE | EXTRAP_NO_STOP, static_cast<int>(phase * 1000.0f),
		static_cast<int>(speed * 500.0f), physics.GetOrigin(), delta * 2.0f, zeroVec);
}

void axPendulum::Spawn() {
	const float speed = spawnArgs.GetFloat("speed", "30");
	const float phase = spawnArgs.GetFloat("phase", "0");
	float freq;
	if (spawnArgs.GetFloat("freq", "", freq)) {
		// A frequency of zero would divide by zero in the duration below.
		if (freq <= 0.0f) {
			gameLocal.Error("Invalid frequency on entity '%s'", GetName());
		}
	} else {
		// A pendulum swings at the rate its length from the pivot gives.
		float length = std::fabs(GetPhysics()->GetBounds()[0][2]);
		// Keeps very short models, or ones whose bounds start at the pivot, from swinging
		// extremely fast or dividing by zero.
		if (length < 8.0f) {
			length = 8.0f;
		}
		// With gravity 1200 and length 100 the root is 2, which gives about 0.318 swings a second
		// and a duration of 1570 ms below.
		freq = std::sqrt(g_gravity.GetFloat() / (3.0f * length)) / 6.2831855f;
	}
	InitPhysics();
	physics.SetLinearExtrapolation(EXTRAP_NONE, 0, 0, physics.GetOrigin(), zeroVec, zeroVec);
	axAngles angles;
	physics.GetAngles(angles);
	physics.SetAngularExtrapolation(EXTRAP_DECEL_SINE | EXTRAP_NO_STOP, static_cast<int>(phase * 1000.0f),
		static_cast<int>(500.0f / freq), angles, axAngles(0.0f, 0.0f, speed * 2.0f), zeroAngles);
}

void axRiser::Spawn() {
	InitPhysics();
	physics.SetLinearExtrapolation(EXTRAP_NONE, 0, 0, physics.GetOrigin(), zeroVec, zeroVec);
}

// With "hide" set, a visible riser is hidden and does not move, and a hidden one is shown and
// rises. Without it, a further activation starts another rise from wherever the riser now stands.
void axRiser::Event_Activate(axEntity *) {
	if (!IsHidden() && spawnArgs.GetBool("hide", "0")) {
		Hide();
		return;
	}
	Show();
	const float time = spawnArgs.GetFloat("time", "4");
	const float height = spawnArgs.GetFloat("height", "32");
	physics.SetLinearExtrapolation(EXTRAP_LINEAR, gameLocal.time, static_cast<int>(time * 1000.0f),
		physics.GetOrigin(), axVec3(0.0f, 0.0f, height), zeroVec);
}
