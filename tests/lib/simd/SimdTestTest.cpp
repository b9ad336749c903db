// The processor self-test: every operation's verdict, its arguments and its timing lines.
#include "lib/simd/SimdTest.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lib/geometry/DrawVert.h"
#include "lib/math/JointTransform.h"
#include "lib/simd/SimdGeneric.h"
#include "lib/text/CmdArgs.h"
#include "tests/lib/simd/SimdSection.h"
#include "tests/lib/simd/SimdSelection.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Runs the processor self-test, either whole through its command or section by section, and judges
// it by the text it prints. A whole run needs its surroundings in order: the machine's flags, then
// InitProcessor, then the timing and recording objects, and only then Test_f. ExpectOnlyOkVerdicts
// goes through the output of a good run line by line, while axFaultyProcessor and TestedLine show
// that single wrong results are noticed. The remaining tests fix the messages for refused
// arguments and the column layout of the timing lines.
std::vector<std::string> Lines(const std::string &text) {
	std::vector<std::string> lines;
	std::istringstream in(text);
	std::string line;
	while (std::getline(in, line)) {
		lines.push_back(line);
	}
	return lines;
}

bool EndsWith(const std::string &text, const std::string &end) {
	// The length is compared first because the unsigned subtraction would wrap around for a text
	// shorter than the ending.
	return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The shape every run must have: the processor line, then only "ok"
// verdicts and clock counts of 0.
void ExpectOnlyOkVerdicts(const std::string &printed) {
	const std::vector<std::string> lines = Lines(printed);
	// A failed ASSERT leaves only this helper; the calling test carries on with its own checks.
	ASSERT_GT(lines.size(), 300u);
	EXPECT_EQ(printed.find("^1X"), std::string::npos);
	int tested = 0;
	for (const std::string &line : lines) {
		if (line.rfind("   simd->", 0) != 0) {
			continue;
		}
		tested++;
		// Memcpy and Memset lines end with their verdict and have no clock counts, so the column
		// checks below do not apply to them.
		if (line.find("Memcpy") != std::string::npos || line.find("Memset") != std::string::npos) {
			EXPECT_TRUE(EndsWith(line, " ok")) << line;
			continue;
		}
		// The verdict, padding to column 48, then the count and 0 clocks.
		const size_t counts = line.find("c = ");
		ASSERT_NE(counts, std::string::npos) << line;
		std::string label = line.substr(0, counts);
		const size_t labelEnd = label.find_last_not_of(' ') + 1;
		// Cutting the padding off leaves the verdict at the end of the label and gives the label's
		// true length. A label of 40 characters must have its counts at column 48, one of 50
		// characters directly behind it at 50.
		label.resize(labelEnd);
		EXPECT_TRUE(EndsWith(label, " ok")) << line;
		EXPECT_EQ(counts, labelEnd < 48 ? 48u : labelEnd) << line;
		EXPECT_TRUE(EndsWith(line, "clcks =     0")) << line;
	}
	// Every operation of the processor once, the sized forms 50 times.
	EXPECT_GT(tested, 200);
}

TEST(SimdTest, EveryOperationOkOnTheChosenProcessor) {
	axSIMDMachine machine(CPUFLAG_GENERIC | CPUFLAG_MMX | CPUFLAG_SSE | CPUFLAG_SSE2, false);
	axSIMD::InitProcessor("vorn", false);
	axSIMDTimingRuns runs;
	axCommonRecording common;
	axSIMD::Test_f(axCmdArgs("testSIMD", false));
	EXPECT_EQ(common->printed.rfind("using generic code for SIMD processing\n", 0), 0u);
	ExpectOnlyOkVerdicts(common->printed);
	// The recorded switches in order: refreshing on print goes on once for the run and off once
	// after it.
	EXPECT_EQ(common->refreshOnPrint, (std::vector<bool>{true, false}));
	// The run must not leave its two processor pointers set, since they are static and outlive it.
	EXPECT_EQ(axSIMDTest::testGeneric, nullptr);
	EXPECT_EQ(axSIMDTest::testSimd, nullptr);
}

// What a print does in the game: the console and the GUIs it redraws format
// numbers through the rotating buffers too.
std::string printedWhileFormatting;
// Formatting "0" eight times reuses the rotating buffers, so a label that still pointed into a
// reused one would read "0" in its next print. The text is appended because the callback can run
// many times during one test.
void FlushAndFormat(const char *text) {
	printedWhileFormatting += text;
	for (int i = 0; i < 8; i++) {
		axStr::FormatRotating("%i", 0);
	}
}

// Each operation's text outlives the prints of its two lines: with a map
// running, every tested label read "   simd->0".
TEST(SimdTest, TheLabelsSurviveWhatAPrintFormats) {
	axSIMDMachine machine(CPUFLAG_GENERIC | CPUFLAG_MMX | CPUFLAG_SSE | CPUFLAG_SSE2, false);
	axSIMD::InitProcessor("vorn", false);
	axSIMDTimingRuns runs;
	axCommonRecording common;
	// The string lives at namespace scope and is only appended to, so text from an earlier run
	// would otherwise be judged again.
	printedWhileFormatting.clear();
	char buffer[256];
	common->StartOutputRedirect(buffer, sizeof(buffer), FlushAndFormat);
	axSIMD::Test_f(axCmdArgs("testSIMD", false));
	// The redirect ends before the text is judged and while the local buffer it was given still
	// exists.
	common->EndOutputRedirect();
	ExpectOnlyOkVerdicts(printedWhileFormatting);
	// The blank after the 0 limits the match to a label that consists of nothing else.
	EXPECT_EQ(printedWhileFormatting.find("simd->0 "), std::string::npos);
	EXPECT_NE(printedWhileFormatting.find("   simd->MulAdd( float * float[ 7] ) ok"), std::string::npos);
}

TEST(SimdTest, GenericForcedFromStartUpFallsBackToTheGenericProcessor) {
	axSIMDMachine machine(CPUFLAG_GENERIC | CPUFLAG_MMX | CPUFLAG_SSE | CPUFLAG_SSE2, false);
	axSIMD::InitProcessor("vorn", true);
	// The fallback message expected below depends on no processor having been chosen, so the test
	// stops here if there is one.
	ASSERT_EQ(axSIMD::CPUProcessor(), nullptr);
	axSIMDTimingRuns runs;
	axCommonRecording common;
	// An empty first argument counts as none.
	axCmdArgs args("testSIMD", false);
	args.AppendArg("");
	axSIMD::Test_f(args);
	EXPECT_EQ(common->printed.rfind("testSIMD: no processor chosen for the CPU, testing the generic processor\n"
									"using generic code for SIMD processing\n",
				  0),
		0u);
	ExpectOnlyOkVerdicts(common->printed);
	// The generic processor the run borrowed is still the current one.
	EXPECT_EQ(SIMDProcessor.Get(), axSIMD::GenericProcessor());
}

TEST(SimdTest, ArgumentsNameAProcessorClass) {
	struct Case {
		int32_t flags;
		bool vectorUnit;
		const char *argument;
		const char *printed;
	};
	// Names match in either case, and a refusal lists everything the class needs rather than just
	// what is missing: a CPU with MMX but without SSE, asked for SSE, is told "MMX & SSE". Names
	// outside the list, "generic" among them, get the usage line instead.
	const Case cases[] = {
		{CPUFLAG_GENERIC, false, "AltiVec", "CPU does not support AltiVec\n"},
		{CPUFLAG_GENERIC, false, "altivec", "CPU does not support AltiVec\n"},
		{CPUFLAG_GENERIC, false, "MMX", "CPU does not support MMX\n"},
		{CPUFLAG_GENERIC | CPUFLAG_3DNOW, false, "3dnow", "CPU does not support MMX & 3DNow\n"},
		{CPUFLAG_GENERIC | CPUFLAG_MMX, false, "SSE", "CPU does not support MMX & SSE\n"},
		// Blanks go, so "sse 2" names SSE2, not SSE.
		{CPUFLAG_GENERIC | CPUFLAG_MMX | CPUFLAG_SSE, false, "sse 2", "CPU does not support MMX & SSE & SSE2\n"},
		{CPUFLAG_GENERIC | CPUFLAG_MMX | CPUFLAG_SSE | CPUFLAG_SSE2, false, "SSE3",
			"CPU does not support MMX & SSE & SSE2 & SSE3\n"},
		{CPUFLAG_GENERIC, false, "SSE4", "invalid argument, use: MMX, 3DNow, SSE, SSE2, SSE3, AltiVec\n"},
		{CPUFLAG_GENERIC, false, "generic", "invalid argument, use: MMX, 3DNow, SSE, SSE2, SSE3, AltiVec\n"},
	};
	for (const Case &c : cases) {
		axSIMDMachine machine(c.flags, c.vectorUnit);
		axCommonRecording common;
		axSIMD::Test_f(axCmdArgs(axStr::FormatRotating("testSIMD %s", c.argument), false));
		EXPECT_EQ(common->printed, c.printed) << c.argument;
		// A refused argument must be turned away before the run starts: refreshing was never
		// switched and no processor was set up for testing.
		EXPECT_TRUE(common->refreshOnPrint.empty()) << c.argument;
		EXPECT_EQ(axSIMDTest::testSimd, nullptr);
	}
}

TEST(SimdTest, PrintTimingPadsVisibleCharactersToColumn48) {
	axCommonRecording common;
	// This base is taken off the measured clocks, so a measurement of 1 prints as 0. It is set
	// here to make the expected numbers independent of the machine.
	axSIMDTest::timingBaseClocks = 1;
	axSIMDTest::PrintTiming("generic->Add( float + float[] )", 1024, 1, 0);
	EXPECT_EQ(common->printed, "generic->Add( float + float[] )                 c = 1024, clcks =     0\n");

	// The colour escape takes no column.
	common->Clear();
	// The visible label is 12 characters long, since "^1" does not count, and gets 36 blanks. The
	// clocks come to 1 - 1 = 0, and then no percentage follows even though a second clock count
	// was given.
	axSIMDTest::PrintTiming("   simd->X ^1X", 1, 1, 1);
	EXPECT_EQ(common->printed, "   simd->X ^1X" + std::string(48 - 12, ' ') + "c =    1, clcks =     0\n");

	common->Clear();
	const std::string longLabel(50, 'a');
	// The base comes off both counts: 11 - 1 = 10 and 21 - 1 = 20, and 10 is 50% less than 20. A
	// label already past column 48 is followed by the counts without any padding.
	axSIMDTest::PrintTiming(longLabel.c_str(), 7, 11, 21);
	EXPECT_EQ(common->printed, longLabel + "c =    7, clcks =    10, 50%\n");
}

// A processor whose results differ from the portable ones in ways each
// verdict must catch.
class axFaultyProcessor : public axSIMD_Generic {
public:
	// Only the form with two arrays is overridden. The form with a single float on the left stays
	// generic and must still pass.
	void Add(float *dst, const float *src0, const float *src1, int count) override {
		axSIMD_Generic::Add(dst, src0, src1, count);
		// Comparisons with a NaN are false, so a check that merely asks whether the difference
		// exceeds the tolerance would let this element through.
		dst[count - 1] = std::nanf("");
	}
	void TracePointCull(unsigned char *cullBytes, unsigned char &allBits, float radius, const axPlane *planes,
		const axDrawVert *verts, int numVerts) override {
		axSIMD_Generic::TracePointCull(cullBytes, allBits, radius, planes, verts, numVerts);
		// One bit of the combined result flips while the cull bytes stay right, so the verdict
		// must compare both outputs.
		allBits ^= 0x80;
	}
	void ConvertJointMatsToJointQuats(axJointQuat *jointQuats, const axJointMat *jointMats, int numJoints) override {
		axSIMD_Generic::ConvertJointMatsToJointQuats(jointQuats, jointMats, numJoints);
		// Only the translation of joint 3 changes, which is why the expected report names "t 3"
		// and not the rotation.
		jointQuats[3].t.z += 1.0f;
	}
	void DeriveTangents(axPlane *planes, axDrawVert *verts, int numVerts, const int *indexes,
		int numIndexes) override {
		axSIMD_Generic::DeriveTangents(planes, verts, numVerts, indexes, numIndexes);
		// The negated tangent keeps its length and its axis, so only a comparison of the
		// components themselves can tell it apart.
		verts[7].tangents[1] = -verts[7].tangents[1];
	}
	int CreateShadowCache(axVec4 *cache, int *remap, const axVec3 &lightOrigin, const axDrawVert *verts,
		int numVerts) override {
		// The cache and the remap table stay correct; only the returned count is wrong, and that
		// alone must fail the operation.
		return axSIMD_Generic::CreateShadowCache(cache, remap, lightOrigin, verts, numVerts) + 2;
	}
};

// Gives the first line of the tested processor that starts with the operation, or an empty string.
// Callers put the expected verdict into the operation text, so a line with the other verdict also
// comes back as not found.
std::string TestedLine(const std::string &printed, const std::string &operation) {
	for (const std::string &line : Lines(printed)) {
		if (line.rfind("   simd->" + operation, 0) == 0) {
			return line;
		}
	}
	return "";
}

TEST(SimdTest, DifferencesAndNaNsFail) {
	axFaultyProcessor faulty;
	const std::string printed =
		RunSections(&faulty, {axSIMDTest::TestArithmetic, axSIMDTest::TestJoints, axSIMDTest::TestGeometry});

	EXPECT_NE(TestedLine(printed, "Add( float[] + float[] ) ^1X"), "");
	EXPECT_NE(TestedLine(printed, "Add( float + float[] ) ok"), "");
	// The detail must stand directly above its verdict, so both lines are searched for as one
	// text.
	EXPECT_NE(printed.find("ConvertJointMatsToJointQuats: broken t 3\n"
						   "   simd->ConvertJointMatsToJointQuats() ^1X"),
		std::string::npos);
	EXPECT_NE(TestedLine(printed, "ConvertJointQuatsToJointMats() ok"), "");
	EXPECT_NE(printed.find("DeriveTangents: broken at tangent1 7 -- expecting "), std::string::npos);
	EXPECT_NE(TestedLine(printed, "DeriveTangents() ^1X"), "");
	EXPECT_NE(TestedLine(printed, "TracePointCull() ^1X"), "");
	EXPECT_NE(TestedLine(printed, "DecalPointCull() ok"), "");
	EXPECT_NE(TestedLine(printed, "CreateShadowCache() ^1X"), "");
	EXPECT_NE(TestedLine(printed, "CreateVertexProgramShadowCache() ok"), "");
}

}
