#include "lib/simd/SimdGeneric.h"

#include <cstring>

const char *axSIMD_Generic::GetName() const {
	return "generic code";
}

void axSIMD_Generic::Memset(void *dst, int value, int count) {
	if (count > 0) {
		std::memset(dst, value, static_cast<size_t>(count));
	}
}
