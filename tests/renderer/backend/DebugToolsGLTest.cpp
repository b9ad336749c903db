// The debug tools' pass: light counts from the stencil, the light report, overdraw and outlines.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <list>
#include <string>

#include "framework/CVarSystem.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/backend/debug/DebugTools.h"
#include "renderer/world/RenderWorldLocal.h"
#include "tests/renderer/backend/HandBuiltView.h"

namespace {

// The debug pass over views built by hand: the stencil counts, the light
// report and the tables. Interactions are not drawn: the lights only hold
// surfaces for the counts.
class DebugToolsGLTest : public axHandBuiltViewTest {
protected:
	const char *Materials() const override {
		return "textures/red { { map _white color 1, 0, 0, 1 } }\nlights/plain { { map _white } }\n";
	}
	void SetUp() override {
		axHandBuiltViewTest::SetUp();
		cvarSystem->SetCVarBool("r_noLight", true);
		lightMaterial = declManager->FindMaterial("lights/plain");
		lightRegisters.assign(static_cast<size_t>(lightMaterial->GetNumRegisters()), 1.0f);
	}
	void TearDown() override {
		for (const char *name : {"r_noLight", "r_showLightCount", "r_showLights", "r_showTris"}) {
			cvarSystem->SetCVarInteger(name, 0);
		}
		// The definitions are the test's own.
		world.lightDefs.Clear();
		axHandBuiltViewTest::TearDown();
	}
	// A light of the view, its definition at the index of the world's list.
	visibleLight_t *AddLight(int index, bool eyeInside) {
		while (world.lightDefs.Num() <= index) {
			world.lightDefs.Append(nullptr);
		}
		definitions.emplace_back();
		axRenderLightLocal &def = definitions.back();
		def.world = &world;
		def.index = index;
		world.lightDefs[index] = &def;
		lights.emplace_back();
		visibleLight_t &vLight = lights.back();
		vLight = visibleLight_t{};
		vLight.definition = &def;
		vLight.eyeInsideLight = eyeInside;
		vLight.material = lightMaterial;
		vLight.registers = lightRegisters.data();
		vLight.scissor = view.scissor;
		vLight.next = view.lightList;
		view.lightList = &vLight;
		return &vLight;
	}
	// The surface on the light's global lit chain, in a record of its own.
	void Light(visibleLight_t *vLight, const drawSurface_t *surf) {
		records.push_back(*surf);
		records.back().nextOnLight = vLight->litGlobal;
		vLight->litGlobal = &records.back();
	}

	axRenderWorldLocal world;
	std::list<axRenderLightLocal> definitions;
	std::list<visibleLight_t> lights;
	const axMaterial *lightMaterial = nullptr;
	std::vector<float> lightRegisters;
};

TEST_F(DebugToolsGLTest, LightCountsColourTheScreenFromTheStencil) {
	drawSurface_t *left = Surface(Quad(-1.0f, -1.0f, 0.0f, 0.0f, -2.0f), "textures/red");
	drawSurface_t *right = Surface(Quad(0.0f, -1.0f, 1.0f, 0.0f, -2.0f), "textures/red");
	for (int i = 0; i < 6; i++) {
		visibleLight_t *vLight = AddLight(i, false);
		Light(vLight, left);
		if (i == 0) {
			Light(vLight, right);
		}
	}
	cvarSystem->SetCVarInteger("r_showLightCount", 1);
	recorded->Clear();
	Draw({left, right});
	EXPECT_EQ(Pixel(-0.5f, -0.5f), 0xffffffu);
	EXPECT_EQ(Pixel(0.5f, -0.5f), 0xff0000u);
	EXPECT_EQ(Pixel(0.5f, 0.5f), 0x000000u);
	EXPECT_NE(std::string::npos, recorded->devPrinted.find("---------- RB_RenderDebugTools ----------\n"));
}

TEST_F(DebugToolsGLTest, WithNoToolTheHeaderIsNotPrinted) {
	drawSurface_t *red = Surface(Quad(-0.5f, -0.5f, 0.5f, 0.5f, -2.0f), "textures/red");
	recorded->Clear();
	Draw({red});
	EXPECT_EQ(std::string::npos, recorded->devPrinted.find("RB_RenderDebugTools"));
	EXPECT_EQ(Pixel(0.0f, 0.0f), 0xff0000u);
}

TEST_F(DebugToolsGLTest, TheLightReportBracketsTheLightTheEyeIsIn) {
	drawSurface_t *red = Surface(Quad(-0.5f, -0.5f, 0.5f, 0.5f, -2.0f), "textures/red");
	// The list runs newest first: light 3, then light 5.
	AddLight(5, false);
	AddLight(3, true);
	cvarSystem->SetCVarInteger("r_showLights", 1);
	recorded->Clear();
	Draw({red});
	EXPECT_NE(std::string::npos, recorded->printed.find("volumes: [3] 5  = 2 total\n")) << recorded->printed;
}

TEST_F(DebugToolsGLTest, TheOverdrawLineIsTheMeanStencilValue) {
	glClearStencil(2);
	glClear(GL_STENCIL_BUFFER_BIT);
	recorded->Clear();
	RB_CountStencilBuffer();
	EXPECT_EQ("overdraw:   2.0\n", recorded->printed);
	recorded->Clear();
	RB_ScanStencilBuffer();
	EXPECT_EQ("stencil values:\n2: " + std::to_string(glConfig.windowWidth * glConfig.windowHeight) + "\n",
		recorded->printed);
}

TEST_F(DebugToolsGLTest, TrianglesAreOutlinedInWhite) {
	drawSurface_t *red = Surface(Quad(-0.5f, -0.5f, 0.5f, 0.5f, -2.0f), "textures/red");
	cvarSystem->SetCVarInteger("r_showTris", 2);
	Draw({red});
	// The quad's diagonal runs through its centre.
	bool white = false;
	unsigned char p[5 * 5 * 4];
	glReadPixels(glConfig.windowWidth / 2 - 2, glConfig.windowHeight / 2 - 2, 5, 5, GL_RGBA, GL_UNSIGNED_BYTE, p);
	for (int i = 0; i < 25; i++) {
		white = white || (p[i * 4] == 255 && p[i * 4 + 1] == 255 && p[i * 4 + 2] == 255);
	}
	EXPECT_TRUE(white);
	EXPECT_EQ(Pixel(0.25f, -0.1f), 0xff0000u);
}

}  // namespace
