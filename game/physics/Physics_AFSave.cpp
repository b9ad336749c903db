// A figure's state in save games and network snapshots.
#include "game/physics/Physics_AF.h"

#include "game/framework/SaveGame.h"
#include "game/physics/ClipModel.h"
#include "game/physics/PhysicsSnapshot.h"
#include "lib/math/Quat.h"

using namespace axPhysicsSnapshot;

// Stores a figure in two forms: a full stream for save games and a message for network snapshots.
// Neither carries field names, so each reader must take the values in the order and width its
// writer gave them. Save writes the two motion states, bodies, master body, constraints and
// settings, then the constraints' multipliers. Restore reads them into a figure already built with
// the same bodies and constraints, then rebuilds the solver's trees and links the bodies. The
// snapshot carries just the current motion with the bodies' places and velocities.
void axPhysics_AF::WriteState(axSaveGame *savefile, const axAFPhysicsState &state) {
	savefile->WriteInt(state.restStartTime);
	savefile->WriteFloat(state.noMoveElapsed);
	savefile->WriteFloat(state.activeElapsed);
	savefile->WriteFloat(state.lastTimeStep);
	savefile->WriteVec6(state.pushVelocity);
}

void axPhysics_AF::ReadState(axRestoreGame *savefile, axAFPhysicsState &state) {
	savefile->ReadInt(state.restStartTime);
	savefile->ReadFloat(state.noMoveElapsed);
	savefile->ReadFloat(state.activeElapsed);
	savefile->ReadFloat(state.lastTimeStep);
	savefile->ReadVec6(state.pushVelocity);
}

void axPhysics_AF::Save(axSaveGame *savefile) const {
	WriteState(savefile, current);
	WriteState(savefile, saved);
	// The counts written here and before the constraints let Restore refuse a figure of another
	// shape before it reads the records that follow.
	savefile->WriteInt(bodies.Num());
	for (const axAFBody *b : bodies) {
		b->Save(savefile);
	}
	// Tells Restore whether a body record follows; without the flag it would take the constraint
	// count for the start of one.
	savefile->WriteBool(masterBody != nullptr);
	if (masterBody) {
		masterBody->Save(savefile);
	}
	savefile->WriteInt(constraints.Num());
	for (const axAFConstraint *c : constraints) {
		c->Save(savefile);
	}
	savefile->WriteBool(changed);
	// Restore names the same members in the same order: a value added to or moved in one list
	// alone shifts everything read after it.
	for (float f : { linearFriction, angularFriction, contactFriction, bouncyness, totalMass, forceTotalMass }) {
		savefile->WriteFloat(f);
	}
	savefile->WriteVec2(suspendVelocity);
	savefile->WriteVec2(suspendAcceleration);
	for (float f : { noMoveTime, noMoveTranslation, noMoveRotation, minMoveTime, maxMoveTime, impulseThreshold,
			 timeScale, timeScaleRampStart, timeScaleRampEnd, jointFrictionScale, jointFrictionDent,
			 jointFrictionDentStart, jointFrictionDentEnd, jointFrictionDentScale, contactFrictionScale,
			 contactFrictionDent, contactFrictionDentStart, contactFrictionDentEnd, contactFrictionDentScale }) {
		savefile->WriteFloat(f);
	}
	for (bool b : { enableCollision, selfCollision, comeToRest, linearTime, noImpact, worldConstraintsLocked,
			 forcePushable }) {
		savefile->WriteBool(b);
	}
	// The last step's forces of every constraint: the joints' friction is
	// bounded by them, so a figure restored without them moves otherwise.
	for (const axAFConstraint *c : constraints) {
		savefile->WriteInt(c->multipliers.GetSize());
		for (int i = 0; i < c->multipliers.GetSize(); i++) {
			savefile->WriteFloat(c->multipliers[i]);
		}
	}
}

void axPhysics_AF::Restore(axRestoreGame *savefile) {
	ReadState(savefile, current);
	ReadState(savefile, saved);
	int num;
	// The entity rebuilt the figure from its declaration: a stream of
	// another shape cannot be read into it.
	savefile->ReadInt(num);
	if (num != bodies.Num()) {
		savefile->Error("articulated figure save holds %d bodies, the figure has %d", num, bodies.Num());
	}
	for (axAFBody *b : bodies) {
		b->Restore(savefile);
	}
	bool hasMaster;
	savefile->ReadBool(hasMaster);
	if (hasMaster) {
		// A master body the figure already has is read into rather than replaced.
		if (!masterBody) {
			masterBody = new axAFBody;
		}
		masterBody->Restore(savefile);
	}
	savefile->ReadInt(num);
	if (num != constraints.Num()) {
		savefile->Error("articulated figure save holds %d constraints, the figure has %d", num, constraints.Num());
	}
	for (axAFConstraint *c : constraints) {
		c->Restore(savefile);
	}
	savefile->ReadBool(changed);
	for (float *f : { &linearFriction, &angularFriction, &contactFriction, &bouncyness, &totalMass, &forceTotalMass }) {
		savefile->ReadFloat(*f);
	}
	savefile->ReadVec2(suspendVelocity);
	savefile->ReadVec2(suspendAcceleration);
	for (float *f : { &noMoveTime, &noMoveTranslation, &noMoveRotation, &minMoveTime, &maxMoveTime,
			 &impulseThreshold, &timeScale, &timeScaleRampStart, &timeScaleRampEnd, &jointFrictionScale,
			 &jointFrictionDent, &jointFrictionDentStart, &jointFrictionDentEnd, &jointFrictionDentScale,
			 &contactFrictionScale, &contactFrictionDent, &contactFrictionDentStart, &contactFrictionDentEnd,
			 &contactFrictionDentScale }) {
		savefile->ReadFloat(*f);
	}
	for (bool *b : { &enableCollision, &selfCollision, &comeToRest, &linearTime, &noImpact, &worldConstraintsLocked,
			 &forcePushable }) {
		savefile->ReadBool(*b);
	}
	for (axAFConstraint *c : constraints) {
		int rows;
		savefile->ReadInt(rows);
		// Asked before the row count is changed below, so that a count the constraint cannot take
		// is reported rather than applied.
		if (!c->CanHaveRows(rows)) {
			savefile->Error("articulated figure save holds %d rows for constraint '%s', it has %d", rows,
				c->name.Text(), c->multipliers.GetSize());
		}
		// A spring saved within its range had no row; built, it has one.
		if (rows != c->multipliers.GetSize()) {
			// Must come before the multipliers are read, as they are indexed up to the saved
			// count: with 0 rows saved and 1 built, the count drops to 0 and the loop reads
			// nothing.
			c->SetRowCount(rows);
		}
		for (int i = 0; i < rows; i++) {
			savefile->ReadFloat(c->multipliers[i]);
		}
	}
	// The solver's trees are not saved: built again here, so that the flag
	// read above keeps what the saved figure said of itself. The masses are
	// the saved ones: scaled again to the total, they would come out an
	// ulp or so away and the restored figure would move otherwise.
	BuildTreesKeepingMasses();
	LinkBodies();
}

void axPhysics_AF::WriteToSnapshot(axBitMsgDelta &msg) const {
	msg.WriteBits(current.restStartTime, 32);
	WriteFloat(msg, current.noMoveElapsed);
	WriteFloat(msg, current.activeElapsed);
	for (int i = 0; i < 6; i++) {
		WritePackedDelta(msg, current.pushVelocity[i], VELOCITY_EXPONENT_BITS, VELOCITY_MANTISSA_BITS);
	}
	// Eight bits hold a count up to 255.
	msg.WriteBits(bodies.Num(), 8);
	for (const axAFBody *b : bodies) {
		const axAFBodyState &s = *b->current;
		// Three numbers stand for the nine of the matrix: the fourth part of a unit quaternion
		// follows from the other three, and ToMat3 on the reading side gives the axis back.
		const axCQuat q = s.axis.ToCQuat();
		for (int i = 0; i < 3; i++) {
			WriteFloat(msg, s.origin[i]);
		}
		WriteFloat(msg, q.x);
		WriteFloat(msg, q.y);
		WriteFloat(msg, q.z);
		for (int i = 0; i < 6; i++) {
			WritePackedDelta(msg, s.spatialVelocity[i], VELOCITY_EXPONENT_BITS, VELOCITY_MANTISSA_BITS);
		}
	}
}

// Overwrites the current state in place; the saved state, the constraints and the settings stay as
// they are.
void axPhysics_AF::ReadFromSnapshot(const axBitMsgDelta &msg) {
	current.restStartTime = msg.ReadBits(32);
	current.noMoveElapsed = ReadFloat(msg);
	current.activeElapsed = ReadFloat(msg);
	for (int i = 0; i < 6; i++) {
		current.pushVelocity[i] = ReadPackedDelta(msg, VELOCITY_EXPONENT_BITS, VELOCITY_MANTISSA_BITS);
	}
	// Read to move past the eight bits. The loop goes by this figure's own bodies, so both ends
	// need the same number of them for the message to stay in step.
	msg.ReadBits(8);
	for (axAFBody *b : bodies) {
		axAFBodyState &s = *b->current;
		for (int i = 0; i < 3; i++) {
			s.origin[i] = ReadFloat(msg);
		}
		axCQuat q;
		q.x = ReadFloat(msg);
		q.y = ReadFloat(msg);
		q.z = ReadFloat(msg);
		s.axis = q.ToMat3();
		for (int i = 0; i < 6; i++) {
			s.spatialVelocity[i] = ReadPackedDelta(msg, VELOCITY_EXPONENT_BITS, VELOCITY_MANTISSA_BITS);
		}
	}
	LinkBodies();
}
