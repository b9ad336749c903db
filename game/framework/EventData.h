// The packed trace layout inside an event's argument block and the helpers
// that read and write its integers.
#ifndef VORN3_GAME_FRAMEWORK_EVENTDATA_H
#define VORN3_GAME_FRAMEWORK_EVENTDATA_H

#include <cstdint>
#include <cstring>

#include "collision/CollisionModel.h"
#include "game/framework/Event.h"

// A trace inside an event's data block: the record in its 32-bit layout, the
// material pointer replaced by a word that says whether there was one (the
// material is found again by its name, stored after the record). Stored in
// machine order; the block never leaves memory except through Save.
struct axPackedTrace {
	float fraction;
	float endpos[3];
	float endAxis[9];
	int32_t type;
	float point[3];
	float normal[3];
	float dist;
	int32_t contents;
	int32_t material;
	int32_t modelFeature;
	int32_t trmFeature;
	int32_t entityNum;
	int32_t id;
};
static_assert(sizeof(axPackedTrace) == 108, "a packed trace takes the 108 bytes of the 32-bit record");

// Offsets inside a trace argument: presence byte, record, material name.
const int EVENT_TRACE_PRESENT = 0;
const int EVENT_TRACE_RECORD = 1;
const int EVENT_TRACE_MATERIAL = 1 + static_cast<int>(sizeof(axPackedTrace));

void PackEventTrace(const axTraceResult &trace, axPackedTrace &packed);
void UnpackEventTrace(const axPackedTrace &packed, axTraceResult &trace);

inline int32_t GetEventInt(const unsigned char *at) {
	int32_t value;
	std::memcpy(&value, at, 4);
	return value;
}
inline void SetEventInt(unsigned char *at, int32_t value) { std::memcpy(at, &value, 4); }

#endif
