#ifndef VORN3_LIB_SIMD_SIMD_H
#define VORN3_LIB_SIMD_SIMD_H

// The processor of bulk array operations. Every caller goes through the
// global SIMDProcessor and never keeps a processor pointer of its own.
class axSIMDProcessor {
public:
	virtual ~axSIMDProcessor() = default;

	virtual const char *GetName() const = 0;
	// Sets count bytes at dst to value; nothing happens for a count of 0 or less.
	virtual void Memset(void *dst, int value, int count) = 0;

	int cpuid = 0;
};

extern axSIMDProcessor *SIMDProcessor;

namespace axSIMD {
// Makes the portable processor current.
void Init();
// Chooses the processor for the machine. The portable processor is the only
// one built, so it stays current.
void InitProcessor(const char *module, bool forceGeneric);
// Deletes the processor objects; SIMDProcessor is null afterwards.
void Shutdown();
}

#endif
