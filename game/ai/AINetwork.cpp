// A monster in a network game: the server runs its mind and moves it; each
// snapshot carries its move state and the yaw it faces, and a client draws
// it there with its animation running, thinking nothing of its own.
#include <cmath>

#include "game/ai/AI.h"
#include "game/physics/PhysicsSnapshot.h"

void axAI::WriteToSnapshot(axBitMsgDelta &msg) const {
	physicsObj.WriteToSnapshot(msg);
	axPhysicsSnapshot::WriteFloat(msg, currentYaw);
	WriteBindToSnapshot(msg);
}

void axAI::ReadFromSnapshot(const axBitMsgDelta &msg) {
	physicsObj.ReadFromSnapshot(msg);
	const float yaw = axPhysicsSnapshot::ReadFloat(msg);
	ReadBindFromSnapshot(msg);
	if (!msg.HasChanged()) {
		return;
	}
	// A yaw that is no number leaves the monster facing as it did.
	if (std::isfinite(yaw)) {
		currentYaw = yaw;
	}
	viewAxis = axAngles(0.0f, currentYaw, 0.0f).ToMat3();
	physicsObj.LinkAtOrigin();
	UpdateVisuals();
}

void axAI::ClientPredictionThink() {
	UpdateAnimation();
	Present();
}
