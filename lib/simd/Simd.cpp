// Choosing the processor object at start-up: the generic one and the one
// named for the processor's features.
#include "lib/simd/Simd.h"

#include "framework/Common.h"
#include "lib/simd/SimdFeature.h"
#include "platform/Sys.h"

// Holds the processor object that the math code calls through SIMDProcessor. Init must run first
// and installs the baseline object; InitProcessor may then switch to one matched to the
// processor's feature flags. Shutdown deletes the objects and clears the pointers, so no SIMD call
// may follow it.
axSIMDProcessorPointer SIMDProcessor;
unsigned char vectorUnitPresent = 0;

namespace {
axSIMDProcessor *genericProcessor = nullptr;
// May be the same object as genericProcessor.
axSIMDProcessor *cpuProcessor = nullptr;

// True only when every required bit is set.
bool HasAll(int32_t flags, int32_t required) {
	return (flags & required) == required;
}

// The object for the processor's features, or the generic one when no
// feature class fits.
axSIMDProcessor *MakeCPUProcessor(int32_t flags) {
	if (flags & CPUFLAG_ALTIVEC) {
		return new axSIMD_AltiVec;
	}
	// Richer feature sets are tested first, because a processor with SSE3 flags would also pass
	// the SSE2, SSE and MMX tests below.
	if (HasAll(flags, CPUFLAG_SSE3 | CPUFLAG_SSE2 | CPUFLAG_SSE | CPUFLAG_MMX)) {
		return new axSIMD_SSE3;
	}
	if (HasAll(flags, CPUFLAG_SSE2 | CPUFLAG_SSE | CPUFLAG_MMX)) {
		return new axSIMD_SSE2;
	}
	if (HasAll(flags, CPUFLAG_SSE | CPUFLAG_MMX)) {
		return new axSIMD_SSE;
	}
	if (HasAll(flags, CPUFLAG_3DNOW | CPUFLAG_MMX)) {
		return new axSIMD_3DNow;
	}
	if (flags & CPUFLAG_MMX) {
		return new axSIMD_MMX;
	}
	// Sharing the generic object here is why Shutdown compares the pointers.
	return genericProcessor;
}
}

namespace axSIMD {

void Init() {
	if (vectorUnitPresent) {
		genericProcessor = new axSIMD_AltiVec;
		genericProcessor->cpuid = CPUFLAG_ALTIVEC;
	} else {
		genericProcessor = new axSIMD_Generic;
		genericProcessor->cpuid = CPUFLAG_GENERIC;
	}
	cpuProcessor = nullptr;
	SIMDProcessor = genericProcessor;
}

void InitProcessor(const char *module, bool forceGeneric) {
	const int32_t flags = axLib::sys->GetProcessorId();
	axSIMDProcessor *processor;
	// With a vector unit present, forceGeneric has no effect.
	if (!vectorUnitPresent && forceGeneric) {
		processor = genericProcessor;
	} else {
		// Built on first need and kept for later calls.
		if (!cpuProcessor) {
			cpuProcessor = MakeCPUProcessor(flags);
			cpuProcessor->cpuid = flags;
		}
		processor = cpuProcessor;
	}
	// Repeated calls that pick the same object print nothing.
	if (processor != SIMDProcessor) {
		SIMDProcessor = processor;
		axLib::common->Printf("%s using %s for SIMD processing\n", module, processor->GetName());
	}
	// This depends on the processor's flags alone, so it also runs when the generic object was
	// forced.
	if (flags & CPUFLAG_SSE) {
		axLib::sys->SetOptionFlagA(true);
		axLib::sys->SetOptionFlagB(true);
	}
}

void Shutdown() {
	// A shared object is deleted once; if InitProcessor never built one, the pointer is null and
	// the delete does nothing.
	if (cpuProcessor != genericProcessor) {
		delete cpuProcessor;
	}
	delete genericProcessor;
	genericProcessor = nullptr;
	cpuProcessor = nullptr;
	SIMDProcessor = nullptr;
}

axSIMDProcessor *GenericProcessor() {
	return genericProcessor;
}

axSIMDProcessor *CPUProcessor() {
	return cpuProcessor;
}

}
