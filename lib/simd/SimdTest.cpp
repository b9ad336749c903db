// The "testSIMD" command: the processor under test chosen by name and the
// sections run one after another.
#include "lib/simd/SimdTest.h"

#include <memory>

#include "framework/Common.h"
#include "lib/simd/SimdFeature.h"
#include "lib/text/CmdArgs.h"
#include "platform/Sys.h"

namespace axSIMDTest {

axSIMDProcessor *testGeneric = nullptr;
axSIMDProcessor *testSimd = nullptr;
int timingBaseClocks = 0;
int timingRuns = TIMING_RUNS;

namespace {

// The classes a "testSIMD" argument may name, with the features each needs.
struct axProcessorClass {
	const char *name;
	int32_t required;
	const char *unsupported;
	axSIMDProcessor *(*make)();
};

const axProcessorClass processorClasses[] = {
	{"MMX", CPUFLAG_MMX, "CPU does not support MMX\n", []() -> axSIMDProcessor * { return new axSIMD_MMX; }},
	{"3DNow", CPUFLAG_MMX | CPUFLAG_3DNOW, "CPU does not support MMX & 3DNow\n",
		[]() -> axSIMDProcessor * { return new axSIMD_3DNow; }},
	{"SSE", CPUFLAG_MMX | CPUFLAG_SSE, "CPU does not support MMX & SSE\n",
		[]() -> axSIMDProcessor * { return new axSIMD_SSE; }},
	{"SSE2", CPUFLAG_MMX | CPUFLAG_SSE | CPUFLAG_SSE2, "CPU does not support MMX & SSE & SSE2\n",
		[]() -> axSIMDProcessor * { return new axSIMD_SSE2; }},
	{"SSE3", CPUFLAG_MMX | CPUFLAG_SSE | CPUFLAG_SSE2 | CPUFLAG_SSE3,
		"CPU does not support MMX & SSE & SSE2 & SSE3\n", []() -> axSIMDProcessor * { return new axSIMD_SSE3; }},
	{"AltiVec", CPUFLAG_ALTIVEC, "CPU does not support AltiVec\n",
		[]() -> axSIMDProcessor * { return new axSIMD_AltiVec; }},
};

void RunSections() {
	TestMathTiming();
	TestArithmetic();
	TestMatXMultiplyVecX();
	TestMatXMultiplyAddVecX();
	TestMatXTransposeMulVecX();
	TestMatXTransposeMulAddVecX();
	TestMatXMultiplyMatX();
	TestMatXTransMultiplyMatX();
	TestMatXLowerTriangularSolve();
	TestMatXLowerTriangularSolveT();
	TestMatXLDLTFactor();
	PrintSeparator();
	TestJoints();
	TestGeometry();
	PrintSeparator();
	TestSound();
}

}

void Run(const char *name) {
	testGeneric = axSIMD::GenericProcessor();
	testSimd = axSIMD::CPUProcessor();
	std::unique_ptr<axSIMDProcessor> named;
	if (name) {
		const int32_t flags = axLib::sys->GetProcessorId();
		axStr text = name;
		text.Replace(" ", "");
		const axProcessorClass *chosen = nullptr;
		for (const axProcessorClass &c : processorClasses) {
			if (axStr::CompareNoCase(text.Text(), c.name) == 0) {
				chosen = &c;
				break;
			}
		}
		if (!chosen) {
			axLib::common->Printf("invalid argument, use: MMX, 3DNow, SSE, SSE2, SSE3, AltiVec\n");
		} else if ((flags & chosen->required) != chosen->required) {
			axLib::common->Printf("%s", chosen->unsupported);
		} else {
			named.reset(chosen->make());
			named->cpuid = 0;
			testSimd = named.get();
		}
		if (!named) {
			testGeneric = testSimd = nullptr;
			return;
		}
	} else if (!testSimd) {
		// The generic processor was forced from start-up, so none was chosen
		// for the CPU yet.
		axLib::common->Printf("testSIMD: no processor chosen for the CPU, testing the generic processor\n");
		testSimd = testGeneric;
	}

	axLib::common->SetRefreshOnPrint(true);
	axLib::common->Printf("using %s for SIMD processing\n", testSimd->GetName());
	timingBaseClocks = 1;
	RunSections();
	axLib::common->SetRefreshOnPrint(false);
	testGeneric = testSimd = nullptr;
}

void PrintTiming(const char *label, int count, int clocks, int referenceClocks) {
	// Measured first: the label may be a rotating buffer the print fills again.
	const int visible = axStr::LengthWithoutColors(label);
	axLib::common->Printf("%s", label);
	if (visible < 48) {
		axLib::common->Printf("%*s", 48 - visible, "");
	}
	// The percentage needs a reference that differs from an empty block.
	if (referenceClocks != 0 && clocks != timingBaseClocks && referenceClocks != timingBaseClocks) {
		const int percent = static_cast<int>(static_cast<float>(referenceClocks - clocks) * 100.0f /
											 static_cast<float>(referenceClocks - timingBaseClocks));
		axLib::common->Printf("c = %4d, clcks = %5d, %d%%\n", count, clocks - timingBaseClocks, percent);
	} else {
		axLib::common->Printf("c = %4d, clcks = %5d\n", count, clocks - timingBaseClocks);
	}
}

void PrintSeparator() {
	axLib::common->Printf("====================================\n");
}

}

namespace axSIMD {

void Test_f(const axCmdArgs &args) {
	// The lexer splits names such as "3DNow", so the arguments are joined
	// and their blanks dropped before the name is looked up.
	const bool named = args.Argc() > 1 && args.Argv(1)[0] != '\0';
	axSIMDTest::Run(named ? args.Args(1, -1, false) : nullptr);
}

}
