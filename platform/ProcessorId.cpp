// The processor-feature flags, from cpuid where there is one, and the
// processor's text.
#include "platform/ProcessorId.h"

#include "lib/simd/Simd.h"
#include "platform/Sys.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

int32_t Sys_GetProcessorId() {
	int32_t flags = CPUFLAG_GENERIC;
#if defined(__x86_64__) || defined(__i386__)
	unsigned int eax, ebx, ecx, edx;
	if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
		if (edx & bit_MMX) {
			flags |= CPUFLAG_MMX;
		}
		if (edx & bit_SSE) {
			flags |= CPUFLAG_SSE;
		}
		if (edx & bit_SSE2) {
			flags |= CPUFLAG_SSE2;
		}
		// SSE3 (ecx bit 0) is never reported, so its class is never chosen.
	}
	if (__get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) && (edx & bit_3DNOW)) {
		flags |= CPUFLAG_3DNOW;
	}
#endif
	if (vectorUnitPresent) {
		flags |= CPUFLAG_ALTIVEC;
	}
	return flags;
}

const char *Sys_GetProcessorString() {
	return "generic";
}
