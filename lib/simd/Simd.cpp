#include "lib/simd/Simd.h"

#include "lib/simd/SimdGeneric.h"

axSIMDProcessor *SIMDProcessor = nullptr;

namespace {
axSIMDProcessor *genericProcessor = nullptr;
}

namespace axSIMD {

void Init() {
	genericProcessor = new axSIMD_Generic;
	genericProcessor->cpuid = 0x2;
	SIMDProcessor = genericProcessor;
}

void InitProcessor(const char *, bool) {}

void Shutdown() {
	delete genericProcessor;
	genericProcessor = nullptr;
	SIMDProcessor = nullptr;
}

}
