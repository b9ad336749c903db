#ifndef VORN3_LIB_SIMD_SIMDGENERIC_H
#define VORN3_LIB_SIMD_SIMDGENERIC_H

#include "lib/simd/Simd.h"

// Every operation in portable scalar code.
class axSIMD_Generic : public axSIMDProcessor {
public:
	const char *GetName() const override;
	void Memset(void *dst, int value, int count) override;
};

#endif
