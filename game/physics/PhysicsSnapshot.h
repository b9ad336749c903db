// The float codings the physics kinds write into network snapshots.
#ifndef VORN3_GAME_PHYSICS_PHYSICSSNAPSHOT_H
#define VORN3_GAME_PHYSICS_PHYSICSSNAPSHOT_H

#include "lib/core/BitMsgDelta.h"
#include "lib/math/Math.h"

// Floats of the physics snapshots: plain values travel as their 32 bits,
// packed ones as the math library's small floats, deltas against an old
// value of the same coding.
namespace axPhysicsSnapshot {

inline void WriteFloat(axBitMsgDelta &msg, float f) {
	msg.WriteBits(static_cast<int>(axMath::FloatBits(f)), 32);
}
inline void WriteFloatDelta(axBitMsgDelta &msg, float oldValue, float newValue) {
	msg.WriteDelta(static_cast<int>(axMath::FloatBits(oldValue)), static_cast<int>(axMath::FloatBits(newValue)), 32);
}
inline float ReadFloat(const axBitMsgDelta &msg) {
	return axMath::FloatFromBits(static_cast<uint32_t>(msg.ReadBits(32)));
}
inline float ReadFloatDelta(const axBitMsgDelta &msg, float oldValue) {
	return axMath::FloatFromBits(
		static_cast<uint32_t>(msg.ReadDelta(static_cast<int>(axMath::FloatBits(oldValue)), 32)));
}
// A packed float of the exponent and mantissa bits and a sign bit.
inline void WritePacked(axBitMsgDelta &msg, float f, int exponentBits, int mantissaBits) {
	msg.WriteBits(axMath::FloatToBits(f, exponentBits, mantissaBits), 1 + exponentBits + mantissaBits);
}
inline float ReadPacked(const axBitMsgDelta &msg, int exponentBits, int mantissaBits) {
	return axMath::BitsToFloat(msg.ReadBits(1 + exponentBits + mantissaBits), exponentBits, mantissaBits);
}
// A packed float as a delta against packed 0.0.
inline void WritePackedDelta(axBitMsgDelta &msg, float f, int exponentBits, int mantissaBits) {
	msg.WriteDelta(axMath::FloatToBits(0.0f, exponentBits, mantissaBits), axMath::FloatToBits(f, exponentBits, mantissaBits),
		1 + exponentBits + mantissaBits);
}
inline float ReadPackedDelta(const axBitMsgDelta &msg, int exponentBits, int mantissaBits) {
	return axMath::BitsToFloat(
		msg.ReadDelta(axMath::FloatToBits(0.0f, exponentBits, mantissaBits), 1 + exponentBits + mantissaBits),
		exponentBits, mantissaBits);
}

}

#endif
