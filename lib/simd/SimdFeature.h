// The processor classes named for processor features, all running the
// portable code.
#ifndef VORN3_LIB_SIMD_SIMDFEATURE_H
#define VORN3_LIB_SIMD_SIMDFEATURE_H

#include "lib/simd/SimdGeneric.h"

// The processor classes named after processor features. None replaces an
// operation: whichever is chosen, the portable code runs, and the choice
// only names the machine's features.
class axSIMD_MMX : public axSIMD_Generic {
public:
	~axSIMD_MMX() override {}
};

class axSIMD_3DNow : public axSIMD_MMX {
public:
	~axSIMD_3DNow() override {}
};

class axSIMD_SSE : public axSIMD_MMX {
public:
	~axSIMD_SSE() override {}
};

class axSIMD_SSE2 : public axSIMD_SSE {
public:
	~axSIMD_SSE2() override {}
};

class axSIMD_SSE3 : public axSIMD_SSE2 {
public:
	~axSIMD_SSE3() override {}
};

class axSIMD_AltiVec : public axSIMD_Generic {
public:
	~axSIMD_AltiVec() override {}
};

#endif
