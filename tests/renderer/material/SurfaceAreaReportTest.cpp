// The surface area report of the used materials, smallest area first.
#include <string>

#include "framework/Common.h"
#include "lib/text/CmdArgs.h"
#include "renderer/backend/debug/MediaReports.h"
#include "tests/renderer/material/MaterialTest.h"

namespace {

// Compares the printed report with exact text. The report prints through the global common, so
// SetUp points that at the fixture's own, which records output, and TearDown restores it before
// the base class shuts down.
class SurfaceAreaReportTest : public MaterialTest {
protected:
	void SetUp() override {
		MaterialTest::SetUp();
		saved = ::common;
		::common = &*common;
	}
	void TearDown() override {
		::common = saved;
		MaterialTest::TearDown();
	}
	axCommon *saved = nullptr;
};

// Areas are cut down to whole units: 4096 * 300.5 prints 300 and 4095 prints 0. Equal areas go by
// name, so alpha precedes beta. The unreferenced material and the one with zero area are left out.
TEST_F(SurfaceAreaReportTest, UsedMaterialsGoSmallestAreaFirstInUnitsOf4096) {
	const struct {
		const char *name;
		bool referenced;
		float area;
	} cases[] = {
		{"textures/wide", true, 4096.0f * 300.5f},
		{"textures/Beta", true, 8192.0f},
		{"textures/alpha", true, 8192.0f},
		{"textures/small", true, 4095.0f},
		{"textures/unused", false, 4096.0f * 1000.0f},
		{"textures/none", true, 0.0f},
	};
	for (const auto &c : cases) {
		Define(c.name, "{ { map _white } }");
	}
	Start();
	for (const auto &c : cases) {
		const axMaterial *material = Material(c.name);
		ASSERT_NE(nullptr, material) << c.name;
		if (c.referenced) {
			// Look-ups return const materials, while counting a reference changes them.
			const_cast<axMaterial *>(material)->AddReference();
		}
		material->AddToSurfaceArea(c.area);
	}
	common->printed.clear();
	R_ReportSurfaceAreas_f(axCmdArgs("reportSurfaceAreas", false));
	EXPECT_EQ("      0 textures/small\n      2 textures/alpha\n      2 textures/beta\n    300 textures/wide\n",
		common->printed);
}

} // namespace
