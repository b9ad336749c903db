// The pillar room lit by every light kind on every path: shadows, shadow maps and passes.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/CommonLocal.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/GLConfig.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/image/ImageManager.h"
#include "renderer/RenderWorld.h"
#include "tests/renderer/view/CompiledCapture.h"
#include "tests/support/ShippedData.h"

namespace {

// Every surface of the room: a flat normal map, a light grey diffuse map
// and a black specular map, so that every path draws diffuse light only.
// Only the pillar casts shadows: a light from outside the room, as the
// parallel one is, reaches into it through its walls.
#define LIT_STAGES                                                                                                     \
	"\tbumpmap textures/vorn/flat_local.tga\n\tdiffusemap textures/vorn/pillar_d.tga\n\tspecularmap _black\n"
const char *const LIT_MATERIALS = "_tracemodel\n{\n}\n"
								  "textures/vorn/pillar\n{\n" LIT_STAGES "}\n"
								  "textures/vorn/room\n{\n\tnoShadows\n" LIT_STAGES "}\n";
const float PILLAR_HALF = 24.0f;

// The room of 512 by 512 by 256 with a pillar from floor to ceiling at its
// middle, compiled by the map compiler.
void AddPillarRoom(axMapFile &map) {
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxRoom(world, axBounds(axVec3(-256, -256, 0), axVec3(256, 256, 256)), 16, "textures/vorn/room");
	AddBoxBrush(world, axBounds(axVec3(-PILLAR_HALF, -PILLAR_HALF, 0), axVec3(PILLAR_HALF, PILLAR_HALF, 256)),
		"textures/vorn/pillar");
	map.AddEntity(world);
	axMapEntity *start = NewMapEntity("info_player_start");
	start->epairs.Set("origin", "-160 -160 64");
	map.AddEntity(start);
}

enum lightKind_t { POINT_LIGHT, PROJECTED_LIGHT, PARALLEL_LIGHT };

renderLight_t PillarLight(lightKind_t kind) {
	renderLight_t light;
	std::memset(static_cast<void *>(&light), 0, sizeof(light));
	light.axis.Identity();
	light.shader = declManager->FindMaterial("lights/defaultPointLight");
	for (int i = 0; i < 3; i++) {
		light.shaderParms[i] = 0.9f;
	}
	light.shaderParms[3] = 1.0f;
	switch (kind) {
	case POINT_LIGHT:
		light.pointLight = true;
		light.origin.Set(-150.0f, 70.0f, 180.0f);
		light.lightRadius.Set(480.0f, 480.0f, 480.0f);
		break;
	case PROJECTED_LIGHT:
		// From high over the room's -x wall down past the pillar.
		light.origin.Set(-230.0f, 40.0f, 236.0f);
		light.target.Set(380.0f, -60.0f, -300.0f);
		light.right.Set(0.0f, -260.0f, 0.0f);
		light.up.Set(200.0f, 0.0f, 250.0f);
		light.start.Set(48.0f, -8.0f, -38.0f);
		light.end.Set(570.0f, -90.0f, -450.0f);
		break;
	case PARALLEL_LIGHT:
		light.pointLight = true;
		light.parallel = true;
		light.origin.Set(0.0f, 0.0f, 128.0f);
		light.lightRadius.Set(300.0f, 300.0f, 300.0f);
		light.lightCenter.Set(-500.0f, 250.0f, 700.0f);
		break;
	}
	return light;
}

// An 8 x 8 TGA of the normal that points straight out of the surface.
std::string FlatNormalTGA() {
	return SolidTGA(0x8080ffu);
}

int Pixels() {
	return glConfig.windowWidth * glConfig.windowHeight;
}

// The captures of one pixel apart by more than the tolerance in any channel.
bool Differs(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b, size_t pixel, int tolerance) {
	for (int c = 0; c < 3; c++) {
		if (std::abs(a[pixel * 4 + c] - b[pixel * 4 + c]) > tolerance) {
			return true;
		}
	}
	return false;
}

// The pixels the stencil shadows darken, and their distance to the
// shadow's edge, from the reference drawn with and without shadows.
struct shadowMask_t {
	int width = 0;
	int height = 0;
	std::vector<bool> shadowed;
	// Pixels no farther than 3 from a pixel whose shadow differs from a
	// neighbour's.
	std::vector<bool> nearEdge;
	int shadowedCount = 0;

	shadowMask_t(const std::vector<unsigned char> &lit, const std::vector<unsigned char> &shadowedView, int w, int h)
		: width(w), height(h), shadowed(static_cast<size_t>(w) * h), nearEdge(static_cast<size_t>(w) * h) {
		for (size_t i = 0; i < shadowed.size(); i++) {
			shadowed[i] = Differs(lit, shadowedView, i, 24);
			shadowedCount += shadowed[i];
		}
		std::vector<bool> edge(shadowed.size());
		for (int y = 0; y < h; y++) {
			for (int x = 0; x < w; x++) {
				const bool here = shadowed[static_cast<size_t>(y) * w + x];
				const int nx[4] = {x - 1, x + 1, x, x};
				const int ny[4] = {y, y, y - 1, y + 1};
				for (int k = 0; k < 4; k++) {
					if (nx[k] >= 0 && nx[k] < w && ny[k] >= 0 && ny[k] < h &&
						shadowed[static_cast<size_t>(ny[k]) * w + nx[k]] != here) {
						edge[static_cast<size_t>(y) * w + x] = true;
					}
				}
			}
		}
		for (int y = 0; y < h; y++) {
			for (int x = 0; x < w; x++) {
				bool near = false;
				for (int dy = -3; dy <= 3 && !near; dy++) {
					for (int dx = -3; dx <= 3 && !near; dx++) {
						const int px = x + dx;
						const int py = y + dy;
						near = px >= 0 && px < w && py >= 0 && py < h && edge[static_cast<size_t>(py) * w + px];
					}
				}
				nearEdge[static_cast<size_t>(y) * w + x] = near;
			}
		}
	}
};

// The room's materials, images and programs, the frame cleared black and
// gamma applied by the window.
void AddPillarFiles(axMemoryFileSystem &files) {
	declManager->Shutdown();
	files.AddFile(DMAP_MATERIALS_PATH, LIT_MATERIALS);
	files.AddFile("materials/default.mtr", ShippedSourceFile("materials/default.mtr"));
	files.AddFile("lights/radial.tga", ShippedGeneratedFile("lights/radial.tga"));
	files.AddFile("textures/vorn/flat_local.tga", FlatNormalTGA());
	files.AddFile("textures/vorn/pillar_d.tga", SolidTGA(0xd0d0d0u));
	AddShippedPrograms(files);
	declManager->Init();
	cvarSystem->SetCVarString("r_clear", "0 0 0");
	cvarSystem->SetCVarBool("r_gammaInShader", false);
}

// The view from the room's -x, -y corner over the pillar.
renderView_t PillarView() {
	axMat3 axis;
	axis[0] = axVec3(1.0f, 0.75f, -0.55f);
	axis[0].Normalize();
	axis[1] = axVec3(0.0f, 0.0f, 1.0f).Cross(axis[0]);
	axis[1].Normalize();
	axis[2] = axis[0].Cross(axis[1]);
	return LevelView(axVec3(-230.0f, -200.0f, 200.0f), axis);
}

// The room and its pillar under one light of a kind, drawn by every path.
class PillarRoomCaptureTest : public axCompiledCaptureTest, public testing::WithParamInterface<lightKind_t> {
protected:
	void SetUp() override {
		axCompiledCaptureTest::SetUp();
		AddPillarFiles(files);
		cvarSystem->SetCVarString("r_renderer", "arb2");
		// The lights derive their shadow-map matrices as they are added.
		cvarSystem->SetCVarInteger("r_useShadowMapping", 1);
		axMapFile map;
		AddPillarRoom(map);
		ASSERT_NO_FATAL_FAILURE(CompileAndOpen(map, "maps/pillar"));
		renderLight_t light = PillarLight(GetParam());
		ASSERT_GE(world->AddLightDef(&light), 0);
	}
	void TearDown() override {
		const char *const defaults[][2] = {{"r_shadows", "0"}, {"r_useShadowMapping", "0"},
			{"morw_r_shadowMapAlpha", "0.5"}, {"morw_r_shadowMapBias", "0.05"}, {"morw_r_shadowMapFrustumNear", "4.0"},
			{"morw_r_shadowMapSampleSize", "-1.0"}, {"r_gammaInShader", "1"}, {"r_renderer", "arb2"}};
		for (const auto &setting : defaults) {
			cvarSystem->SetCVarString(setting[0], setting[1]);
		}
		axCompiledCaptureTest::TearDown();
	}

	std::vector<unsigned char> Capture(const char *renderer, bool shadows, bool shadowMaps) {
		cvarSystem->SetCVarString("r_renderer", renderer);
		cvarSystem->SetCVarBool("r_shadows", shadows);
		cvarSystem->SetCVarInteger("r_useShadowMapping", shadowMaps ? 1 : 0);
		// The first frame after a change of path rebuilds what it caches.
		CaptureLevelView(world, PillarView());
		return CaptureLevelView(world, PillarView());
	}

};

TEST_P(PillarRoomCaptureTest, EveryPathLightsThePillarRoomLikeTheReference) {
	const std::vector<unsigned char> arb2 = Capture("arb2", false, false);
	const std::vector<unsigned char> reference = Capture("arb2", true, false);
	const shadowMask_t mask(arb2, reference, glConfig.windowWidth, glConfig.windowHeight);
	int lit = 0;
	for (int i = 0; i < Pixels(); i++) {
		lit += std::max({reference[i * 4], reference[i * 4 + 1], reference[i * 4 + 2]}) > 40;
	}
	ASSERT_GT(lit, Pixels() / 8) << "the light reaches an eighth of the view";
	ASSERT_GT(mask.shadowedCount, Pixels() / 100) << "the pillar casts a shadow into the view";

	// GLSL without shadows: the same light.
	const std::vector<unsigned char> glsl = Capture("glsl", false, false);
	int far = 0;
	// Lit pixels the GLSL loop leaves dark, as a position that differs from
	// the depth pass's would under the EQUAL depth test.
	int lost = 0;
	for (int i = 0; i < Pixels(); i++) {
		far += Differs(glsl, arb2, static_cast<size_t>(i), 8);
		lost += std::max({arb2[i * 4], arb2[i * 4 + 1], arb2[i * 4 + 2]}) > 16 && glsl[i * 4] + 24 < arb2[i * 4];
	}
	EXPECT_EQ(lost, 0) << "lit pixels lost";
	EXPECT_LE(far, Pixels() / 100) << "pixels off by more than 8";

	// GLSL with 8-bit shadow maps: a bias of one step of the map's depth
	// (0.004), the point lights' depth encoded from a near distance of 64,
	// the lookups spread by a tenth of their default and shadows fully dark.
	cvarSystem->SetCVarFloat("morw_r_shadowMapAlpha", 1.0f);
	cvarSystem->SetCVarFloat("morw_r_shadowMapBias", 0.004f);
	cvarSystem->SetCVarFloat("morw_r_shadowMapFrustumNear", 64.0f);
	cvarSystem->SetCVarFloat("morw_r_shadowMapSampleSize", 0.05f);
	const std::vector<unsigned char> mapped = Capture("glsl", true, true);
	int differing = 0;
	int awayFromEdges = 0;
	for (int i = 0; i < Pixels(); i++) {
		if (Differs(mapped, reference, static_cast<size_t>(i), 24)) {
			differing++;
			awayFromEdges += !mask.nearEdge[static_cast<size_t>(i)];
		}
	}
	EXPECT_LE(differing, Pixels() / 50);
	EXPECT_EQ(awayFromEdges, 0) << "of " << differing << " pixels off by more than 24";

	// ARB: the light through the window's alpha channel, its bump maps loaded
	// as that path reads them.
	GLint alphaBits = 0;
	glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
	ASSERT_GE(alphaBits, 8) << "the ARB path needs a window with an alpha channel";
	// One frame makes the ARB path current, so that the images reload for it.
	cvarSystem->SetCVarString("r_renderer", "arb");
	CaptureLevelView(world, LevelView(axVec3(0, 0, 100), axMat3::identity));
	imageManager->ReloadAllImages();
	const std::vector<unsigned char> arb = Capture("arb", true, false);
	int arbOff = 0;
	int open = 0;
	for (int i = 0; i < Pixels(); i++) {
		if (mask.shadowed[static_cast<size_t>(i)] || mask.nearEdge[static_cast<size_t>(i)]) {
			continue;
		}
		open++;
		arbOff += Differs(arb, reference, static_cast<size_t>(i), 12);
	}
	EXPECT_EQ(arbOff, 0) << "of " << open << " pixels where no shadow lies";
}

// With SaveColorBuffer each map pass writes its map: cleared to the far
// depth, with the pillar, the one caster, nearer in some of them.
TEST_P(PillarRoomCaptureTest, SavedShadowMapsShowThePillarOverTheClearedDepth) {
	Capture("glsl", true, true);
	for (auto it = files.files.begin(); it != files.files.end();) {
		it = it->first.rfind("sm/", 0) == 0 ? files.files.erase(it) : std::next(it);
	}
	cvarSystem->SetCVarBool("SaveColorBuffer", true);
	CaptureLevelView(world, PillarView());
	cvarSystem->SetCVarBool("SaveColorBuffer", false);
	// The global passes; the local list is empty, and an empty list's pass
	// only clears.
	static const int passes[] = {6, 1, 1};
	int maps = 0;
	int showing = 0;
	const char *const type[] = {"TYPE(point)", "TYPE(spot)", "TYPE(parallel)"};
	for (const auto &[name, file] : files.files) {
		if (name.rfind("sm/shadow_map_", 0) != 0) {
			continue;
		}
		maps++;
		EXPECT_NE(name.find(type[GetParam()]), std::string::npos) << name;
		const std::string &tga = file.bytes;
		ASSERT_GT(tga.size(), 18u) << name;
		const int width = static_cast<uint8_t>(tga[12]) | static_cast<uint8_t>(tga[13]) << 8;
		const int height = static_cast<uint8_t>(tga[14]) | static_cast<uint8_t>(tga[15]) << 8;
		ASSERT_EQ(tga.size(), 18u + static_cast<size_t>(width) * height * 4) << name;
		int cleared = 0;
		int nearer = 0;
		for (size_t i = 18; i < tga.size(); i += 4) {
			// Stored blue, green, red, alpha; the depth is in red.
			const int depth = static_cast<uint8_t>(tga[i + 2]);
			cleared += depth == 255;
			nearer += depth < 250;
		}
		EXPECT_GT(cleared, 0) << name;
		if (name.find("SHADOWS(G)") != std::string::npos && nearer > 0) {
			showing++;
			EXPECT_LT(nearer, width * height / 2) << name;
		}
	}
	EXPECT_EQ(maps, passes[GetParam()]);
	EXPECT_GE(showing, 1) << "no map shows the pillar";
}

// The draws of one ARB frame beyond those without interactions.
int ArbInteractionDraws(axRenderWorld *world) {
	cvarSystem->SetCVarBool("r_skipInteractions", true);
	CaptureLevelView(world, PillarView());
	const int without = backEnd.pc.drawElements;
	cvarSystem->SetCVarBool("r_skipInteractions", false);
	CaptureLevelView(world, PillarView());
	return backEnd.pc.drawElements - without;
}

// Three units draw each lit surface in two passes; two units in three, or
// in two without the dot-product environment; triple texturing with only
// two units keeps the two-unit passes. Each way lights the room alike.
TEST_P(PillarRoomCaptureTest, TheArbPathDrawsItsPassesByTextureUnitsAndDotProduct) {
	const std::vector<unsigned char> reference = Capture("arb2", false, false);
	Capture("arb", false, false);
	imageManager->ReloadAllImages();
	const int units = glConfig.maxTextureUnits;
	const bool dot3 = glConfig.hasEnvDot3;
	ASSERT_GT(units, 2);
	const int threeUnits = ArbInteractionDraws(world);
	ASSERT_GT(threeUnits, 0);
	ASSERT_EQ(threeUnits % 2, 0);
	const int surfaces = threeUnits / 2;
	const struct {
		bool triple;
		int units;
		bool dot3;
		int passes;
	} cases[] = {{false, units, false, 2}, {false, units, true, 3}, {true, 2, true, 3}, {true, 2, false, 2}};
	for (const auto &c : cases) {
		cvarSystem->SetCVarBool("r_useTripleTextureARB", c.triple);
		glConfig.maxTextureUnits = c.units;
		glConfig.hasEnvDot3 = c.dot3;
		EXPECT_EQ(ArbInteractionDraws(world), surfaces * c.passes)
			<< "triple " << c.triple << ", units " << c.units << ", dot3 " << c.dot3;
		if (c.dot3) {
			const std::vector<unsigned char> picture = CaptureLevelView(world, PillarView());
			int off = 0;
			for (int i = 0; i < Pixels(); i++) {
				off += Differs(picture, reference, static_cast<size_t>(i), 12);
			}
			EXPECT_LE(off, Pixels() / 100) << "triple " << c.triple << ", units " << c.units;
		}
	}
	glConfig.maxTextureUnits = units;
	glConfig.hasEnvDot3 = dot3;
	cvarSystem->SetCVarBool("r_useTripleTextureARB", true);
}

// The sides of one frame's map passes, in order, from the developer
// prints of the pass.
std::vector<int> PassSides(const std::string &printed) {
	std::vector<int> sides;
	const std::string tag = "RB_ShadowMapPass( side = ";
	for (size_t at = printed.find(tag); at != std::string::npos; at = printed.find(tag, at + 1)) {
		sides.push_back(std::atoi(printed.c_str() + at + tag.size()));
	}
	return sides;
}

TEST_P(PillarRoomCaptureTest, EachLightKindDrawsItsMapSidesOnceForEachShadowList) {
	cvarSystem->SetCVarBool("developer", true);
	Capture("glsl", true, true);
	const struct {
		int singleSide;
		std::vector<int> sides[3];
	} cases[] = {
		{-1, {{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}, {-1, -1}, {0, 0}}},
		{2, {{2, 2}, {-1, -1}, {0, 0}}},
		// Past the last cube face: every side, as for -1.
		{6, {{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}, {-1, -1}, {0, 0}}},
		{-7, {{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}, {-1, -1}, {0, 0}}},
	};
	for (const auto &c : cases) {
		cvarSystem->SetCVarInteger("r_shadowMapSingleSide", c.singleSide);
		common->devPrinted.clear();
		CaptureLevelView(world, LevelView(axVec3(-230.0f, -200.0f, 200.0f), axMat3::identity));
		EXPECT_EQ(PassSides(common->devPrinted), c.sides[GetParam()]) << "r_shadowMapSingleSide " << c.singleSide;
	}
	cvarSystem->SetCVarInteger("r_shadowMapSingleSide", -1);
	cvarSystem->SetCVarBool("developer", false);
}

// The pillar room with its point light in the map, compiled at each shadow
// optimisation level, its static shadows drawn by "arb2".
class PillarShadowOptTest : public axCompiledCaptureTest {
protected:
	void SetUp() override {
		axCompiledCaptureTest::SetUp();
		AddPillarFiles(files);
		commonLocal.InitCommands();
		axMapFile map;
		AddPillarRoom(map);
		axMapEntity *light = NewMapEntity("light", "light_1");
		light->epairs.Set("origin", "-150 70 180");
		light->epairs.Set("light_radius", "480 480 480");
		map.AddEntity(light);
		for (int level : {3, 4, 5}) {
			WriteMap(map, ("maps/pillar" + std::to_string(level)).c_str());
		}
		cvarSystem->SetCVarBool("r_shadows", true);
	}
	void TearDown() override {
		cvarSystem->SetCVarBool("r_shadows", false);
		axCompiledCaptureTest::TearDown();
	}

	// The level compiled at the level and drawn under its light with the
	// shadows dmap made for it; the shadow model's side indexes.
	std::vector<unsigned char> CompileAndCapture(int level, int &sideIndexes) {
		const std::string name = "pillar" + std::to_string(level);
		ReleaseDmapData();
		common->Clear();
		Run(("dmap noCM noAAS shadowOpt " + std::to_string(level) + " " + name + "\n").c_str());
		EXPECT_EQ(common->errors, std::vector<std::string>{}) << common->printed;
		sideIndexes = -1;
		if (!world) {
			EXPECT_NO_FATAL_FAILURE(OpenLevelWindow(("maps/" + name + ".map").c_str(), world));
		} else {
			EXPECT_TRUE(world->InitFromMap(("maps/" + name + ".map").c_str()));
		}
		axRenderModel *shadows = world ? renderModelManager->CheckModel("_prelight_light_1") : nullptr;
		EXPECT_NE(shadows, nullptr);
		if (!shadows) {
			return {};
		}
		sideIndexes = 0;
		for (int i = 0; i < shadows->NumSurfaces(); i++) {
			const srfTriangles_t *tri = shadows->Surface(i)->geometry;
			// The index ranges the stencil pass draws from.
			EXPECT_LE(0, tri->numShadowIndexesNoCaps);
			EXPECT_LE(tri->numShadowIndexesNoCaps, tri->numShadowIndexesNoFrontCaps);
			EXPECT_LE(tri->numShadowIndexesNoFrontCaps, tri->numIndexes);
			int outside = 0;
			for (int j = 0; j < tri->numIndexes; j++) {
				outside += static_cast<unsigned>(tri->indexes[j]) >= static_cast<unsigned>(tri->numVerts);
			}
			EXPECT_EQ(outside, 0) << "indexes past the vertices";
			sideIndexes += tri->numShadowIndexesNoCaps;
		}
		renderLight_t light = PillarLight(POINT_LIGHT);
		light.prelightModel = shadows;
		EXPECT_GE(world->AddLightDef(&light), 0);
		CaptureLevelView(world, PillarView());
		return CaptureLevelView(world, PillarView());
	}
};

// Fragmenting cuts the side quads where the edges of their plane cross
// them, so the side walls may hold more pieces than level 3's; the shadows
// they draw stay the same but for a few pixels on the pieces' edges.
TEST_F(PillarShadowOptTest, LevelsFourAndFiveDrawTheShadowsOfLevelThree) {
	int level3Sides = 0;
	const std::vector<unsigned char> level3 = CompileAndCapture(3, level3Sides);
	ASSERT_FALSE(level3.empty());
	ASSERT_GT(level3Sides, 0);
	int dark = 0;
	for (size_t i = 0; i < level3.size(); i += 4) {
		dark += level3[i] < 8;
	}
	EXPECT_GT(dark, Pixels() / 50) << "the pillar's shadow shows";
	for (int level : {4, 5}) {
		int sides = 0;
		const std::vector<unsigned char> picture = CompileAndCapture(level, sides);
		ASSERT_EQ(picture.size(), level3.size()) << level;
		int apart = 0;
		for (size_t i = 0; i < picture.size() / 4; i++) {
			apart += Differs(picture, level3, i, 3);
		}
		EXPECT_LE(apart, Pixels() / 10000) << "shadowOpt " << level;
		EXPECT_GT(sides, 0) << "shadowOpt " << level;
		std::printf("shadowOpt %d: %d side indexes (level 3: %d), %d pixels apart\n", level, sides, level3Sides, apart);
	}
}

std::string LightName(const testing::TestParamInfo<lightKind_t> &info) {
	static const char *const names[] = {"Point", "Projected", "Parallel"};
	return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Lights, PillarRoomCaptureTest, testing::Values(POINT_LIGHT, PROJECTED_LIGHT, PARALLEL_LIGHT),
	LightName);

}  // namespace
