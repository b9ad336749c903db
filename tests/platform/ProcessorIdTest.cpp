// The processor identification's feature flags.
#include "platform/ProcessorId.h"

#include <gtest/gtest.h>

#include "lib/simd/Simd.h"
#include "platform/Sys.h"

namespace {

TEST(ProcessorId, ReportsTheGenericFlagAndNeverSSE3) {
	const int32_t flags = Sys_GetProcessorId();
	EXPECT_TRUE(flags & CPUFLAG_GENERIC);
	EXPECT_FALSE(flags & CPUFLAG_SSE3);
	EXPECT_FALSE(flags & CPUFLAG_ALTIVEC);
	// Only the features that cpuid can report.
	EXPECT_EQ(flags & ~(CPUFLAG_GENERIC | CPUFLAG_MMX | CPUFLAG_3DNOW | CPUFLAG_SSE | CPUFLAG_SSE2), 0);
#if defined(__x86_64__)
	// Every x86-64 processor has them.
	EXPECT_EQ(flags & (CPUFLAG_MMX | CPUFLAG_SSE | CPUFLAG_SSE2), CPUFLAG_MMX | CPUFLAG_SSE | CPUFLAG_SSE2);
#endif
}

// The system object's processor text is the platform's, with no name of a
// model in it.
TEST(ProcessorId, TheProcessorIsDescribedAsGeneric) {
	EXPECT_STREQ(Sys_GetProcessorString(), "generic");
	EXPECT_EQ(sys->GetProcessorString(), Sys_GetProcessorString());
}

TEST(ProcessorId, AddsAltiVecWithAVectorUnit) {
	vectorUnitPresent = 1;
	const int32_t flags = Sys_GetProcessorId();
	vectorUnitPresent = 0;
	EXPECT_TRUE(flags & CPUFLAG_ALTIVEC);
	EXPECT_TRUE(flags & CPUFLAG_GENERIC);
}

}
