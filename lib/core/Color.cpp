// Packing colours into 32 bits and back, one byte per component.
#include "lib/core/Color.h"

#include <cstring>

namespace {

uint32_t ColorByte(float component) {
	uint32_t bits;
	std::memcpy(&bits, &component, 4);
	if (bits & 0x80000000u) {
		return 0;
	}
	const float scaled = component * 255.0f;
	// From 2^32 up every float is a multiple of 512, so its low byte is 0;
	// the test also keeps NaN out of the conversion.
	if (!(scaled < 4294967296.0f)) {
		return 0;
	}
	return static_cast<uint32_t>(scaled) & 0xff;
}

const float kByteToUnit = 1.0f / 255.0f;

}

uint32_t PackColor(const axVec4 &color) {
	return (ColorByte(color.x) << 24) | (ColorByte(color.y) << 16) | (ColorByte(color.z) << 8) | ColorByte(color.w);
}

void UnpackColor(uint32_t color, axVec4 &out) {
	out.x = static_cast<float>((color >> 24) & 0xff) * kByteToUnit;
	out.y = static_cast<float>((color >> 16) & 0xff) * kByteToUnit;
	out.z = static_cast<float>((color >> 8) & 0xff) * kByteToUnit;
	out.w = static_cast<float>(color & 0xff) * kByteToUnit;
}

uint32_t PackColor(const axVec3 &color) {
	return (ColorByte(color.x) << 16) | (ColorByte(color.y) << 8) | ColorByte(color.z);
}

void UnpackColor(uint32_t color, axVec3 &out) {
	out.x = static_cast<float>((color >> 16) & 0xff) * kByteToUnit;
	out.y = static_cast<float>((color >> 8) & 0xff) * kByteToUnit;
	out.z = static_cast<float>(color & 0xff) * kByteToUnit;
}
