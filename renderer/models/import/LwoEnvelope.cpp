// LightWave envelopes: their keys read, and their value at a time.
#include <cmath>
#include <memory>

#include "framework/filesystem/File.h"
#include "lib/core/Heap.h"
#include "renderer/models/import/LwoObject.h"
#include "renderer/models/import/LwoSubChunks.h"

namespace {

// Reads animation curves into time-ordered key lists and evaluates them. LWO_ReadEnvelope inserts
// keys as their sub-chunks arrive and attaches span shapes to the key read last. LWO_EvalEnvelope
// first handles a time outside the keys by their end behaviour, then finds the two keys around the
// time and interpolates by the later key's shape, using the tangent functions for Hermite curves.
// The tangents follow the prev and next links, so both must stay correct in any change to the
// list.
constexpr uint32_t ID(const char *t) {
	return LWO_ID(t[0], t[1], t[2], t[3]);
}

struct envelopeDeleter_t {
	void operator()(axLwoEnvelope *envelope) const { LWO_FreeEnvelope(envelope); }
};

void FreeKey(axLwoKey *key) {
	Mem_Free(key);
}

// The time folded into [lo, hi], and how many spans it was moved by.
float Fold(float lo, float hi, float v, int *cycles) {
	const float r = hi - lo;
	if (r == 0.0f) {
		*cycles = 0;
		return lo;
	}
	const float w = lo + v - r * static_cast<float>(std::floor(static_cast<double>(v) / r));
	// The half pushes the count away from zero so that the cast rounds to the nearest turn: for 0
	// to 10, time 25 folds to 5, turns is -2.5 and cycles becomes 2.
	const double turns = (w - v) / r + (w > v ? 0.5 : -0.5);
	*cycles = turns >= 2147483647.0 || turns <= -2147483648.0 || std::isnan(turns) ? 0 : -static_cast<int>(turns);
	return w;
}

// h1 and h2 weight the two end values and add up to 1; h3 and h4 weight the outgoing and incoming
// tangents. At t = 0.5 they are 0.5, 0.5, 0.125 and -0.125.
void Hermite(float t, float &h1, float &h2, float &h3, float &h4) {
	const float t2 = t * t;
	const float t3 = t * t2;
	h2 = 3.0f * t2 - t3 - t3;
	h1 = 1.0f - h2;
	h4 = t3 - t2;
	h3 = h4 - t2 + t;
}

float Bezier(float p0, float p1, float p2, float p3, float u) {
	// The four control values become cubic coefficients; u = 0 gives p0 and u = 1 gives p3.
	const float c = 3.0f * (p1 - p0);
	const float b = 3.0f * (p2 - p1) - c;
	const float a = p3 - p0 - c - b;
	return a * u * u * u + b * u * u + c * u + p0;
}

// The value of a two-dimensional Bezier interval at a time: the curve's
// parameter is found by at most 32 halvings.
float BezierInterval(const axLwoKey *key0, const axLwoKey *key1, float time) {
	const float x0 = key0->time;
	// A BEZ2 key stores its outgoing handle as time and value offsets in param[2] and param[3];
	// for other shapes the handle sits a third of the way along the interval.
	const float x1 = key0->shape == ID("BEZ2") ? key0->time + key0->param[2]
											   : key0->time + (key1->time - key0->time) / 3.0f;
	const float x2 = key1->time + key1->param[0];
	const float x3 = key1->time;
	float lo = 0.0f, hi = 1.0f, u = 0.5f;
	for (int i = 0; i < 32; i++) {
		// Halving needs the curve's time to rise with u: when x is past the wanted time, the
		// sought u lies below.
		u = (lo + hi) * 0.5f;
		const float x = Bezier(x0, x1, x2, x3, u);
		if (std::fabs(x - time) <= 0.0001f) {
			break;
		}
		if (x > time) {
			hi = u;
		} else {
			lo = u;
		}
	}
	const float y0 = key0->value;
	const float y1 = key0->shape == ID("BEZ2") ? key0->value + key0->param[3] : key0->value + key0->param[1] / 3.0f;
	const float y2 = key1->value + key1->param[1];
	const float y3 = key1->value;
	return Bezier(y0, y1, y2, y3, u);
}

}  // namespace

axLwoEnvelope *LWO_ReadEnvelope(axFile *fp, int size) {
	std::unique_ptr<axLwoEnvelope, envelopeDeleter_t> holder(
		static_cast<axLwoEnvelope *>(Mem_AllocZeroed(sizeof(axLwoEnvelope))));
	axLwoEnvelope *env = holder.get();
	const int start = fp->Tell();
	LWO_SetReadCount(0);
	env->index = LWO_ReadIndex(fp);
	if (LWO_GetReadCount() < 0) {
		return nullptr;
	}
	axLwoKey *current = nullptr;
	const bool read = LWO_ReadSubChunks(fp, start, size, true, [&](uint32_t id, int sz) -> bool {
		switch (id) {
		case ID("TYPE"): env->type = LWO_ReadU2(fp); break;
		case ID("NAME"):
			Mem_Free(env->name);
			env->name = LWO_ReadString(fp);
			break;
		case ID("PRE "): env->behavior[0] = LWO_ReadU2(fp); break;
		case ID("POST"): env->behavior[1] = LWO_ReadU2(fp); break;
		case ID("KEY "): {
			axLwoKey *key = static_cast<axLwoKey *>(Mem_AllocZeroed(sizeof(axLwoKey)));
			key->time = LWO_ReadF4(fp);
			key->value = LWO_ReadF4(fp);
			// Before the first later key: equal times keep the file's order.
			axLwoKey *before = env->keys;
			axLwoKey *last = nullptr;
			while (before && before->time <= key->time) {
				last = before;
				before = before->next;
			}
			key->prev = last;
			key->next = before;
			if (before) {
				before->prev = key;
			}
			if (last) {
				last->next = key;
			} else {
				env->keys = key;
			}
			env->numKeys++;
			// SPAN describes the key read last, which need not be the last in time.
			current = key;
			break;
		}
		case ID("SPAN"): {
			if (!current) {
				return false;
			}
			current->shape = LWO_ReadU4(fp);
			// The shape takes four bytes and each parameter four more: 16 bytes hold three
			// parameters. The count is held to 0 to 4, the size of params, and absent ones stay 0.
			int numParams = (sz - 4) / 4;
			numParams = numParams > 4 ? 4 : numParams < 0 ? 0 : numParams;
			float params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
			for (int i = 0; i < numParams; i++) {
				params[i] = LWO_ReadF4(fp);
			}
			if (current->shape == ID("TCB ")) {
				current->tension = params[0];
				current->continuity = params[1];
				current->bias = params[2];
			} else if (current->shape == ID("HERM") || current->shape == ID("BEZI") || current->shape == ID("BEZ2")) {
				for (int i = 0; i < numParams; i++) {
					current->param[i] = params[i];
				}
			}
			break;
		}
		case ID("CHAN"): {
			axLwoPlugin *filter = static_cast<axLwoPlugin *>(Mem_AllocZeroed(sizeof(axLwoPlugin)));
			// Linked before its fields are read, so a failed read leaves it to be freed with the
			// envelope.
			LWO_ListAdd(env->channelFilters, filter);
			env->numChannelFilters++;
			filter->name = LWO_ReadString(fp);
			filter->flags = LWO_ReadU2(fp);
			const int count = LWO_GetReadCount();
			filter->data = count < 0 ? nullptr : LWO_ReadBytes(fp, sz - count);
			return filter->data != nullptr;
		}
		default: break;
		}
		return true;
	});
	return read ? holder.release() : nullptr;
}

void LWO_FreeEnvelope(axLwoEnvelope *env) {
	if (!env) {
		return;
	}
	Mem_Free(env->name);
	LWO_ListFree(env->keys, FreeKey);
	LWO_ListFree(env->channelFilters, LWO_FreePlugin);
	Mem_Free(env);
}

float LWO_OutgoingTangent(const axLwoKey *key0, const axLwoKey *key1) {
	const axLwoKey *p = key0->prev;
	const float d = key1->value - key0->value;
	// The tangent at key0 is scaled by this interval's share of the time from the previous key to
	// key1. For times 0, 1, 2 and values 0, 1, 4, f is 0.5, and TCB with zero parameters gives 0.5
	// * (1 + 3) = 2. Without a previous key f is not used.
	const float span = p ? key1->time - p->time : 1.0f;
	const float f = span != 0.0f ? (key1->time - key0->time) / span : 0.0f;
	switch (key0->shape) {
	case ID("TCB "): {
		const float a = (1.0f - key0->tension) * (1.0f + key0->continuity) * (1.0f + key0->bias);
		const float b = (1.0f - key0->tension) * (1.0f - key0->continuity) * (1.0f - key0->bias);
		return p ? f * (a * (key0->value - p->value) + b * d) : b * d;
	}
	case ID("LINE"): return p ? f * (key1->value - p->value) : d;
	case ID("BEZI"):
	case ID("HERM"): return p ? key0->param[1] * f : key0->param[1];
	case ID("BEZ2"): {
		const float out = key0->param[3] * (key1->time - key0->time);
		// A near-zero time handle is treated as 1e-5 long, which avoids dividing by zero.
		return std::fabs(key0->param[2]) > 1e-5f ? out / key0->param[2] : out * 1e5f;
	}
	default: return 0.0f;
	}
}

float LWO_IncomingTangent(const axLwoKey *key0, const axLwoKey *key1) {
	// Mirrors LWO_OutgoingTangent at the other end: the neighbour is the key after key1, and
	// key1's incoming handle is in param[0] and param[1].
	const axLwoKey *n = key1->next;
	const float d = key1->value - key0->value;
	const float span = n ? n->time - key0->time : 1.0f;
	const float g = span != 0.0f ? (key1->time - key0->time) / span : 0.0f;
	switch (key1->shape) {
	case ID("TCB "): {
		const float a = (1.0f - key1->tension) * (1.0f - key1->continuity) * (1.0f + key1->bias);
		const float b = (1.0f - key1->tension) * (1.0f + key1->continuity) * (1.0f - key1->bias);
		return n ? g * (b * (n->value - key1->value) + a * d) : a * d;
	}
	case ID("LINE"): return n ? g * (n->value - key0->value) : d;
	case ID("BEZI"):
	case ID("HERM"): return n ? key1->param[0] * g : key1->param[0];
	case ID("BEZ2"): {
		const float in = key1->param[1] * (key1->time - key0->time);
		return std::fabs(key1->param[0]) > 1e-5f ? in / key1->param[0] : in * 1e5f;
	}
	default: return 0.0f;
	}
}

float LWO_EvalEnvelope(const axLwoEnvelope *env, float time) {
	const axLwoKey *first = env->keys;
	if (!first) {
		return 0.0f;
	}
	if (!first->next) {
		return first->value;
	}
	const axLwoKey *last = first;
	while (last->next) {
		last = last->next;
	}
	float offset = 0.0f;
	int cycles = 0;
	const bool before = time < first->time;
	const bool after = !before && time > last->time;
	if (before || after) {
		// A behaviour past the known ones holds the end key's value.
		const int behavior = env->behavior[before ? 0 : 1] > LWO_BEH_LINEAR ? int(LWO_BEH_CONSTANT)
																		  : env->behavior[before ? 0 : 1];
		switch (behavior) {
		case LWO_BEH_RESET: return 0.0f;
		case LWO_BEH_CONSTANT: return before ? first->value : last->value;
		case LWO_BEH_REPEAT: time = Fold(first->time, last->time, time, &cycles); break;
		case LWO_BEH_OSCILLATE:
			time = Fold(first->time, last->time, time, &cycles);
			if (cycles % 2) {
				time = last->time - first->time - time;
			}
			break;
		case LWO_BEH_OFFSET:
			time = Fold(first->time, last->time, time, &cycles);
			// Each full cycle adds the curve's rise: keys (0, 0) and (10, 3) at time 25 evaluate
			// time 5 and add 2 * 3 = 6.
			offset = static_cast<float>(cycles) * (last->value - first->value);
			break;
		case LWO_BEH_LINEAR: {
			if (before) {
				const float span = first->next->time - first->time;
				const float slope = span != 0.0f ? LWO_OutgoingTangent(first, first->next) / span : 0.0f;
				// Extends the end tangent as a straight line. Tangents are value changes over an
				// interval, so dividing by the span makes a slope per unit of time.
				return slope * (time - first->time) + first->value;
			}
			const float span = last->time - last->prev->time;
			const float slope = span != 0.0f ? LWO_IncomingTangent(last->prev, last) / span : 0.0f;
			return slope * (time - last->time) + last->value;
		}
		default: break;
		}
	}
	const axLwoKey *key0 = first;
	// Stops no later than the last interval, so key1 exists. For keys at 0, 10 and 20, time 15
	// picks 10 and 20.
	while (key0->next->next && key0->next->time < time) {
		key0 = key0->next;
	}
	const axLwoKey *key1 = key0->next;
	// An exact hit returns the key's own value whatever the shape, so a STEP interval jumps at
	// key1.
	if (time == key0->time) {
		return key0->value + offset;
	}
	if (time == key1->time) {
		return key1->value + offset;
	}
	// Equal key times span nothing: the first key's value, without a slope.
	const float span = key1->time - key0->time;
	if (span == 0.0f) {
		return key0->value + offset;
	}
	const float t = (time - key0->time) / span;
	// The later key's shape governs the interval, while the outgoing tangent still follows key0's
	// shape.
	switch (key1->shape) {
	case ID("TCB "):
	case ID("BEZI"):
	case ID("HERM"): {
		float h1, h2, h3, h4;
		Hermite(t, h1, h2, h3, h4);
		return h1 * key0->value + h2 * key1->value + h3 * LWO_OutgoingTangent(key0, key1) +
			   h4 * LWO_IncomingTangent(key0, key1) + offset;
	}
	case ID("BEZ2"): return BezierInterval(key0, key1, time) + offset;
	case ID("LINE"): return key0->value + t * (key1->value - key0->value) + offset;
	case ID("STEP"): return key0->value + offset;
	default: return offset;
	}
}
