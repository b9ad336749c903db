// Integer reads of glTF accessor views: triangle index triples and lists.
#include "lib/math/Math.h"
#include "renderer/formats/FormatReads.h"
#include "renderer/formats/GltfModel.h"

namespace {

// A float index truncated toward zero; 2^31 and above convert as unsigned.
int32_t FloatIndex(float f) {
	// The excess over 2^31 is truncated and the top bit added back, so 3000000000 keeps its
	// unsigned bits and returns as -1294967296.
	if (f >= 2147483648.0f) {
		return static_cast<int32_t>(static_cast<uint32_t>(axMath::TruncateToInt(f - 2147483648.0f)) + 0x80000000u);
	}
	return axMath::TruncateToInt(f);
}

}

void gltfAccessorView_t::ReadIntTriple(int element, int out[3]) const {
	ReadInts(element, out, 3);
}

void gltfAccessorView_t::ReadInts(int element, int *out, int count) const {
	// Without data, out keeps what the caller put there.
	if (!data) {
		return;
	}
	const int size = ComponentSize();
	// The stride separates elements, while the components of one element lie size bytes apart; the
	// offset is computed in 64 bits.
	const uint8_t *p = data + static_cast<long long>(element) * Stride();
	for (int k = 0; k < count; k++, p += size) {
		switch (accessor->componentType) {
		case GLTF_BYTE:
			out[k] = static_cast<int8_t>(p[0]);
			break;
		case GLTF_UNSIGNED_BYTE:
			out[k] = p[0];
			break;
		case GLTF_SHORT:
			out[k] = static_cast<int16_t>(R_LittleU16(p));
			break;
		case GLTF_UNSIGNED_SHORT:
			out[k] = R_LittleU16(p);
			break;
		case GLTF_FLOAT:
			out[k] = FloatIndex(R_LittleFloat(p));
			break;
		default:
			// Four-byte integers keep their bits, so values from 2^31 up come out negative.
			out[k] = static_cast<int32_t>(R_LittleU32(p));
			break;
		}
	}
}
