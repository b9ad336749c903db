// axMapPrimitive, a map entity's brush or patch, and the map format versions.
#ifndef VORN3_LIB_TEXT_MAPPRIMITIVE_H
#define VORN3_LIB_TEXT_MAPPRIMITIVE_H

#include <cstdint>

#include "lib/core/Dict.h"
#include "lib/math/Math.h"

// Format versions of level sources: the old one names materials without
// their "textures/" folder.
const float OLD_MAP_VERSION = 1.0f;
const float CURRENT_MAP_VERSION = 2.0f;

// A piece of level geometry held by a map entity: a brush or a patch.
class axMapPrimitive {
public:
	static constexpr int TYPE_INVALID = -1;
	static constexpr int TYPE_BRUSH = 0;
	static constexpr int TYPE_PATCH = 1;

	axMapPrimitive() : type(TYPE_INVALID) {}
	virtual ~axMapPrimitive() = default;
	axMapPrimitive(const axMapPrimitive &) = delete;
	axMapPrimitive &operator=(const axMapPrimitive &) = delete;

	int GetType() const { return type; }

	// Key/value pairs of the editor.
	axDict epairs;

protected:
	int type;

	// The parts of the geometry checksums: a float's bit pattern, and the
	// exclusive-or of a text's bytes each shifted by its position & 3.
	static uint32_t FloatCRC(float f) { return axMath::FloatBits(f); }
	static uint32_t StringCRC(const char *text) {
		uint32_t crc = 0;
		for (int i = 0; text[i]; i++) {
			crc ^= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (i & 3);
		}
		return crc;
	}
};

#endif
