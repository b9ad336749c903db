// The processor module's choice of processor class from the flags, and its switches and shutdown.
#include "lib/simd/Simd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <typeinfo>

#include "lib/simd/SimdFeature.h"
#include "tests/lib/simd/SimdSelection.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Checks which processor object the axSIMD module makes and which one SIMDProcessor points to.
// Nearly every test restarts the module through an axSIMDMachine, which sets the flags and runs
// Init, then calls InitProcessor and looks at the two roles, generic and CPU. The module's state
// is global, so one machine has to end before the next begins. Printed text is caught by a
// recording, to tell a reported change of processor from a silent one.
constexpr int32_t X86 = CPUFLAG_GENERIC | CPUFLAG_MMX | CPUFLAG_SSE | CPUFLAG_SSE2;
// One text serves for each choice, because all the classes return the same name.
const char *const REPORT = "vorn using generic code for SIMD processing\n";

TEST(Simd, WithoutFeaturesTheGenericProcessorServesTheCPU) {
	axSIMDMachine machine(CPUFLAG_GENERIC, false);
	axSIMDProcessor *generic = axSIMD::GenericProcessor();
	EXPECT_EQ(typeid(*generic), typeid(axSIMD_Generic));
	EXPECT_EQ(generic->cpuid, CPUFLAG_GENERIC);
	// Init makes the generic object alone. The CPU role stays empty until InitProcessor is called
	// without forcing.
	EXPECT_EQ(axSIMD::CPUProcessor(), nullptr);
	axCommonRecording common;
	axSIMD::InitProcessor("vorn", false);
	// With no feature flags the generic object fills both roles, and no second object is made.
	EXPECT_EQ(axSIMD::CPUProcessor(), generic);
	EXPECT_EQ(SIMDProcessor.Get(), generic);
	EXPECT_EQ(common->printed, "");
	EXPECT_TRUE(TestSys().optionFlagA.empty());
}

TEST(Simd, FlagsChooseTheProcessorClass) {
	struct Case {
		int32_t flags;
		// A reference, since std::type_info cannot be copied.
		const std::type_info &type;
	};
	// The first row sets the x86 flags too, which shows that AltiVec is chosen ahead of them. The
	// rows below go on in falling order of preference.
	const Case cases[] = {
		{CPUFLAG_GENERIC | CPUFLAG_ALTIVEC | X86, typeid(axSIMD_AltiVec)},
		{CPUFLAG_GENERIC | 0x1D0, typeid(axSIMD_SSE3)},
		{X86, typeid(axSIMD_SSE2)},
		{CPUFLAG_GENERIC | CPUFLAG_MMX | CPUFLAG_SSE, typeid(axSIMD_SSE)},
		{CPUFLAG_GENERIC | CPUFLAG_MMX | CPUFLAG_3DNOW, typeid(axSIMD_3DNow)},
		{CPUFLAG_GENERIC | CPUFLAG_MMX, typeid(axSIMD_MMX)},
		// 3DNow! without MMX and SSE without MMX name no class.
		{CPUFLAG_GENERIC | CPUFLAG_3DNOW, typeid(axSIMD_Generic)},
		{CPUFLAG_GENERIC | CPUFLAG_SSE | CPUFLAG_SSE2, typeid(axSIMD_Generic)},
	};
	for (const Case &c : cases) {
		axSIMDMachine machine(c.flags, false);
		axCommonRecording common;
		axSIMD::InitProcessor("vorn", false);
		axSIMDProcessor *cpu = axSIMD::CPUProcessor();
		// Stops the test here because typeid on a null pointer throws.
		ASSERT_NE(cpu, nullptr);
		EXPECT_EQ(typeid(*cpu), c.type) << c.flags;
		EXPECT_EQ(cpu->cpuid, c.flags);
		EXPECT_EQ(SIMDProcessor.Get(), cpu);
		EXPECT_STREQ(cpu->GetName(), "generic code");
		// A new object is reported; the generic object taking the role is not.
		EXPECT_EQ(common->printed, cpu == axSIMD::GenericProcessor() ? "" : REPORT) << c.flags;
		// The two options follow the SSE flag, not the class: the last row ends with the generic
		// class and still switches both on, once each. Without the flag neither is touched.
		const bool sse = (c.flags & CPUFLAG_SSE) != 0;
		EXPECT_EQ(TestSys().optionFlagA, sse ? std::vector<bool>{true} : std::vector<bool>{});
		EXPECT_EQ(TestSys().optionFlagB, sse ? std::vector<bool>{true} : std::vector<bool>{});
	}
}

TEST(Simd, VectorUnitMakesAltiVecObjectsWhateverTheSetting) {
	axSIMDMachine machine(CPUFLAG_GENERIC | CPUFLAG_ALTIVEC, true);
	axSIMDProcessor *generic = axSIMD::GenericProcessor();
	EXPECT_EQ(typeid(*generic), typeid(axSIMD_AltiVec));
	// The generic object reports the AltiVec flag alone, while the CPU object below carries the
	// machine's full flags.
	EXPECT_EQ(generic->cpuid, CPUFLAG_ALTIVEC);

	axCommonRecording common;
	axSIMD::InitProcessor("vorn", true);
	axSIMDProcessor *cpu = axSIMD::CPUProcessor();
	ASSERT_NE(cpu, nullptr);
	// Two separate objects of the same class, so SIMDProcessor can be seen to hold the CPU one
	// even though the generic code was forced.
	EXPECT_NE(cpu, generic);
	EXPECT_EQ(typeid(*cpu), typeid(axSIMD_AltiVec));
	EXPECT_EQ(cpu->cpuid, CPUFLAG_GENERIC | CPUFLAG_ALTIVEC);
	EXPECT_EQ(SIMDProcessor.Get(), cpu);
	EXPECT_EQ(common->printed, REPORT);

	// Forcing the generic code changes nothing with a vector unit.
	common->Clear();
	axSIMD::InitProcessor("vorn", true);
	EXPECT_EQ(SIMDProcessor.Get(), cpu);
	EXPECT_EQ(common->printed, "");
}

TEST(Simd, ForcingTheGenericProcessorSwitchesBetweenTwoLiveObjects) {
	axSIMDMachine machine(X86, false);
	axSIMDProcessor *generic = axSIMD::GenericProcessor();
	axCommonRecording common;
	axSIMD::InitProcessor("vorn", true);
	EXPECT_EQ(SIMDProcessor.Get(), generic);
	// While the generic code is forced, no CPU object is made.
	EXPECT_EQ(axSIMD::CPUProcessor(), nullptr);
	EXPECT_EQ(common->printed, "");

	// The variable cleared on a later frame makes the CPU object then.
	axSIMD::InitProcessor("vorn", false);
	axSIMDProcessor *cpu = axSIMD::CPUProcessor();
	ASSERT_NE(cpu, nullptr);
	EXPECT_EQ(typeid(*cpu), typeid(axSIMD_SSE2));
	EXPECT_EQ(SIMDProcessor.Get(), cpu);
	EXPECT_EQ(common->printed, REPORT);

	common->Clear();
	axSIMD::InitProcessor("vorn", true);
	EXPECT_EQ(SIMDProcessor.Get(), generic);
	// Going back to an existing generic object is reported, because the processor in use has
	// changed.
	EXPECT_EQ(common->printed, REPORT);
	// The CPU object is kept and reused, without looking at the flags again.
	TestSys().processorId = CPUFLAG_GENERIC;
	axSIMD::InitProcessor("vorn", false);
	EXPECT_EQ(SIMDProcessor.Get(), cpu);
	EXPECT_EQ(cpu->cpuid, X86);
}

TEST(Simd, ShutdownDeletesEveryObjectOnce) {
	{
		// The generic object in both roles (the sanitizer catches a second delete).
		axSIMDMachine machine(CPUFLAG_GENERIC, false);
		axSIMD::InitProcessor("vorn", false);
		ASSERT_EQ(axSIMD::CPUProcessor(), axSIMD::GenericProcessor());
		// The machine's destructor calls Shutdown again after this, so a second call with nothing
		// left to delete has to work.
		axSIMD::Shutdown();
		EXPECT_EQ(SIMDProcessor.Get(), nullptr);
		EXPECT_EQ(axSIMD::GenericProcessor(), nullptr);
		EXPECT_EQ(axSIMD::CPUProcessor(), nullptr);
	}
	{
		// Here the roles hold two different objects, and both have to be deleted.
		axSIMDMachine machine(X86, false);
		axSIMD::InitProcessor("vorn", false);
		axSIMD::Shutdown();
		EXPECT_EQ(SIMDProcessor.Get(), nullptr);
	}
}

TEST(Simd, EveryClassIsTheGenericCode) {
	axSIMD_Generic generic;
	axSIMD_MMX mmx;
	axSIMD_3DNow threeDNow;
	axSIMD_SSE sse;
	axSIMD_SSE2 sse2;
	axSIMD_SSE3 sse3;
	axSIMD_AltiVec altiVec;
	for (const axSIMDProcessor *p : std::initializer_list<const axSIMDProcessor *>{
			 &generic, &mmx, &threeDNow, &sse, &sse2, &sse3, &altiVec}) {
		EXPECT_STREQ(p->GetName(), "generic code");
	}
}

// Readers on another thread keep getting valid objects and the same results
// while the main thread switches the processor back and forth.
TEST(Simd, ReadersOnOtherThreadsSurviveSwitches) {
	axSIMDMachine machine(X86, false);
	axCommonRecording common;
	std::atomic<bool> stop{false};
	std::atomic<int> wrong{0};
	std::atomic<int> calls{0};
	std::thread reader([&]() {
		float src0[8] = {1, 2, 3, 4, 5, 6, 7, 8};
		float src1[8] = {8, 7, 6, 5, 4, 3, 2, 1};
		// Runs until it is told to stop and has made 1000 calls, so the reader does real work even
		// if the main thread finishes first.
		while (!stop.load() || calls.load() < 1000) {
			float dot = 0.0f;
			SIMDProcessor->Dot(dot, src0, src1, 8);
			// 8 + 14 + 18 + 20 doubled is 120. The integers make this exact whichever object
			// answers.
			if (dot != 120.0f) {
				wrong++;
			}
			calls++;
		}
	});
	for (int i = 0; i < 2000; i++) {
		// Even rounds select the CPU object and odd rounds the generic one, so the pointer changes
		// each time.
		axSIMD::InitProcessor("vorn", (i & 1) != 0);
	}
	stop = true;
	// Must come before the counters are checked and before the machine's destructor deletes the
	// objects the reader uses.
	reader.join();
	EXPECT_EQ(wrong.load(), 0);
	EXPECT_GE(calls.load(), 1000);
}

}
