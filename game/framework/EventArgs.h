// axEventArg and the argument words events travel in, floats as bits.
#ifndef VORN3_GAME_FRAMEWORK_EVENTARGS_H
#define VORN3_GAME_FRAMEWORK_EVENTARGS_H

#include <cstdint>
#include "lib/core/Str.h"
#include "lib/math/Math.h"

class axVec3;
class axEntity;
struct axTraceResult;

// Format characters of event arguments.
enum {
	D_EVENT_VOID = 0,
	D_EVENT_INTEGER = 'd',
	D_EVENT_FLOAT = 'f',
	D_EVENT_VECTOR = 'v',
	D_EVENT_STRING = 's',
	D_EVENT_ENTITY = 'e',
	D_EVENT_ENTITY_NULL = 'E',
	D_EVENT_TRACE = 't',
};

const int D_EVENT_MAXARGS = 8;

// One argument word of a dispatch: an integer, a float's bits or a pointer.
typedef intptr_t eventWord_t;

// A float travels as its bits in the word's low 32 bits.
inline eventWord_t EventWordFromFloat(float f) { return static_cast<eventWord_t>(axMath::FloatBits(f)); }
inline float EventWordToFloat(eventWord_t word) { return axMath::FloatFromBits(static_cast<uint32_t>(word)); }

// An argument as game code hands it to the posting and processing calls: the
// format character its type gives and its value.
class axEventArg {
public:
	int type;
	eventWord_t value;

	axEventArg() : type(D_EVENT_INTEGER), value(0) {}
	axEventArg(int data) : type(D_EVENT_INTEGER), value(data) {}
	axEventArg(float data) : type(D_EVENT_FLOAT), value(EventWordFromFloat(data)) {}
	axEventArg(const axVec3 &data) : type(D_EVENT_VECTOR), value(reinterpret_cast<eventWord_t>(&data)) {}
	axEventArg(const axStr &data) : type(D_EVENT_STRING), value(reinterpret_cast<eventWord_t>(data.Text())) {}
	axEventArg(const char *data) : type(D_EVENT_STRING), value(reinterpret_cast<eventWord_t>(data)) {}
	axEventArg(const axEntity *data) : type(D_EVENT_ENTITY), value(reinterpret_cast<eventWord_t>(data)) {}
	axEventArg(const axTraceResult *data) : type(D_EVENT_TRACE), value(reinterpret_cast<eventWord_t>(data)) {}
};

#endif
