// Material parsing: sorts, sides, implicit stages, coverage, surface parameters and deforms.
#include <gtest/gtest.h>

#include <string>

#include "framework/services/UserInterface.h"
#include "renderer/BackEndChoice.h"
#include "renderer/DrawStateBits.h"
#include "renderer/image/Image.h"
#include "renderer/image/ImageManager.h"
#include "renderer/backend/BackEndCVars.h"
#include "tests/renderer/material/MaterialTest.h"

namespace {

// Feeds short material texts through the parser and checks the finished axMaterial: its sort,
// coverage, stages, flags, images and deforms. Tests with several materials add them with Define,
// call Start and then fetch them by name with Material; Only does this in one go for a single
// text. Files and tables are added before Start as well. Bad text does not stop a test: the
// material turns into the default one, and Warned looks for the message. Tests that change a
// global such as r_noLight or backEndChoice put it back themselves.
TEST_F(MaterialTest, SortKeywordsNumbersAndWords) {
	struct sortCase_t {
		const char *name;
		const char *body;
		float sort;
	};
	// A word that is no sort keyword is read as a number and gives 0, and keywords match in any
	// case, as PORTALSKY shows. The last three rows have no sort of their own: the value follows
	// from the plain opaque stage, the polygon offset or the mirror.
	const sortCase_t cases[] = {
		{"textures/number", "{ sort 12.5 { map _white } }", 12.5f},
		{"textures/word", "{ sort nothing { map _white } }", 0.0f},
		{"textures/keyword", "{ sort almostNearest { map _white } }", SS_ALMOST_NEAREST},
		{"textures/sky", "{ sort PORTALSKY { map _white } }", SS_PORTAL_SKY},
		{"textures/unset", "{ { map _white } }", SS_OPAQUE},
		{"textures/offset", "{ polygonOffset\n { map _white } }", SS_DECAL},
		{"textures/mirror", "{ mirror { map _white } }", SS_SUBVIEW},
	};
	for (const sortCase_t &c : cases) {
		Define(c.name, c.body);
	}
	Start();
	for (const sortCase_t &c : cases) {
		EXPECT_EQ(Material(c.name)->GetSort(), c.sort) << c.name;
	}
	EXPECT_TRUE(Material("textures/mirror")->HasSubview());
}

TEST_F(MaterialTest, SortAtTheEndOfALineDefaultsTheMaterial) {
	// The value must stand on the same line as the keyword, so the brace on the next line is not
	// taken for it.
	const axMaterial *material = Only("{ sort\n { map textures/a } }");
	EXPECT_TRUE(Warned("missing sort parameter"));
	EXPECT_EQ(material->GetState(), DS_DEFAULTED);
	// The default definition draws the default image with alpha blending.
	ASSERT_EQ(material->GetNumStages(), 1);
	EXPECT_EQ(material->GetStage(0)->texture.image, imageManager->defaultImage);
	EXPECT_EQ(BlendBits(material->GetStage(0)), GLS_SRCBLEND_SRC_ALPHA | GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA);
}

TEST_F(MaterialTest, TwoSidedStaysUntilAStageIsLit) {
	Define("textures/plain", "{ twoSided { blend blend map _white } }");
	// Differs from the plain material by the bump stage alone, so that stage accounts for the
	// changed sides.
	Define("textures/lit", "{ twoSided { blend blend map _white } bumpmap _flat }");
	Start();
	const axMaterial *plain = Material("textures/plain");
	EXPECT_EQ(plain->GetCullType(), CT_TWO_SIDED);
	EXPECT_FALSE(plain->ShouldCreateBackSides());
	EXPECT_TRUE(plain->NoShadows());
	const axMaterial *lit = Material("textures/lit");
	// Once lit, the surface is culled like a one-sided one and asks for separate back sides to be
	// made instead.
	EXPECT_EQ(lit->GetCullType(), CT_FRONT_SIDED);
	EXPECT_TRUE(lit->ShouldCreateBackSides());
}

TEST_F(MaterialTest, ADiffuseStageGetsAFlatBumpStageInFront) {
	const axMaterial *material = Only("{ diffusemap textures/d }");
	// One keyword gives two stages: the flat bump stage made by the parser at index 0 and the
	// written diffuse stage at index 1.
	ASSERT_EQ(material->GetNumStages(), 2);
	EXPECT_EQ(material->GetStage(0)->lighting, SL_BUMP);
	EXPECT_EQ(material->GetStage(0)->texture.image, imageManager->flatImage);
	EXPECT_EQ(material->GetStage(1)->lighting, SL_DIFFUSE);
	EXPECT_STREQ(material->GetStage(1)->texture.image->imgName.Text(), "textures/d");
	EXPECT_EQ(material->GetStage(1)->texture.image->depth, TD_DIFFUSE);
	EXPECT_EQ(material->GetBumpStage(), material->GetStage(0));
	EXPECT_EQ(material->Coverage(), MC_OPAQUE);
	EXPECT_EQ(material->GetSort(), SS_OPAQUE);
	// CONTENTS_OPAQUE comes from the opaque coverage, not from a keyword; a translucent material
	// keeps just CONTENTS_SOLID.
	EXPECT_EQ(material->GetContentFlags(), CONTENTS_SOLID | CONTENTS_OPAQUE);
	EXPECT_TRUE(material->AllowOverlays());
	EXPECT_EQ(material->GetNumAmbientStages(), 0);
	// With no editor image named, the diffuse image is taken, not the made-up flat one in stage 0.
	EXPECT_EQ(material->GetEditorImage(), material->GetStage(1)->texture.image);
}

TEST_F(MaterialTest, ImplicitStagesFollowWhatTheMaterialHas) {
	Define("textures/bumpOnly", "{ bumpmap textures/b }");
	Define("textures/ambientOnly", "{ { blend add map textures/a } }");
	Define("textures/reflect", "{ bumpmap textures/b { texGen reflect cubeMap env/sky } }");
	Start();
	const axMaterial *bumpOnly = Material("textures/bumpOnly");
	// A bump stage alone gets a white diffuse stage behind it.
	ASSERT_EQ(bumpOnly->GetNumStages(), 2);
	EXPECT_EQ(bumpOnly->GetStage(1)->lighting, SL_DIFFUSE);
	EXPECT_EQ(bumpOnly->GetStage(1)->texture.image, imageManager->whiteImage);
	// A material without any lit stage gets nothing added.
	EXPECT_EQ(Material("textures/ambientOnly")->GetNumStages(), 1);
	// The two stages are the written bump and reflection stages: with a reflection present, no
	// white diffuse stage is added.
	EXPECT_EQ(Material("textures/reflect")->GetNumStages(), 2);
	EXPECT_EQ(Material("textures/reflect")->Texgen(), TG_REFLECT_CUBE);
}

TEST_F(MaterialTest, AnAddedOnlyStageIsTranslucent) {
	const axMaterial *material = Only("{ { blend add map textures/a } }");
	EXPECT_EQ(material->Coverage(), MC_TRANSLUCENT);
	// No sort is written here; the blend moves the material from SS_OPAQUE to SS_MEDIUM.
	EXPECT_EQ(material->GetSort(), SS_MEDIUM);
	EXPECT_TRUE(material->NoShadows());
	EXPECT_EQ(material->GetEditorAlpha(), 0.5f);
	EXPECT_EQ(material->GetContentFlags(), CONTENTS_SOLID);
	EXPECT_FALSE(material->AllowOverlays());
	// Translucent passes write no depth and test no equality.
	EXPECT_EQ(material->GetStage(0)->drawStateBits, GLS_DSTBLEND_ONE | GLS_DEPTHMASK);
}

TEST_F(MaterialTest, CoverageOfTheFirstBlend) {
	struct coverageCase_t {
		const char *name;
		const char *body;
		materialCoverage_t coverage;
	};
	// Coverage asks whether the first stage needs what is already on the screen. GL_SRC_ALPHA,
	// GL_ZERO takes nothing from the destination and stays opaque, while GL_DST_ALPHA as the
	// source factor reads it and is translucent. An alpha test leaves holes, hence perforated, and
	// a material with no stages hides nothing. forceOpaque and translucent overrule what the stage
	// would give.
	const coverageCase_t cases[] = {
		{"textures/empty", "{ }", MC_TRANSLUCENT},
		{"textures/opaque", "{ { map textures/a } }", MC_OPAQUE},
		{"textures/filter", "{ { blend filter map textures/a } }", MC_TRANSLUCENT},
		{"textures/dstAlpha", "{ { blend GL_DST_ALPHA, GL_ZERO map textures/a } }", MC_TRANSLUCENT},
		{"textures/srcAlpha", "{ { blend GL_SRC_ALPHA, GL_ZERO map textures/a } }", MC_OPAQUE},
		{"textures/alphaTest", "{ { alphaTest 0.5 map textures/a } }", MC_PERFORATED},
		{"textures/forced", "{ forceOpaque { blend add map textures/a } }", MC_OPAQUE},
		{"textures/translucent", "{ translucent { map textures/a } }", MC_TRANSLUCENT},
	};
	for (const coverageCase_t &c : cases) {
		Define(c.name, c.body);
	}
	Start();
	for (const coverageCase_t &c : cases) {
		EXPECT_EQ(Material(c.name)->Coverage(), c.coverage) << c.name;
	}
	const shaderStage_t *perforated = Material("textures/alphaTest")->GetStage(0);
	EXPECT_TRUE(perforated->hasAlphaTest);
	// The pass writes no depth and draws where the depth is equal, so it relies on the depth of
	// the solid parts having been laid down before it.
	EXPECT_EQ(perforated->drawStateBits, GLS_DEPTHMASK | GLS_DEPTHFUNC_EQUAL);
	EXPECT_TRUE(Material("textures/alphaTest")->GetContentFlags() & CONTENTS_OPAQUE);
}

TEST_F(MaterialTest, MaterialRepeatReachesStagesWithoutClampKeywords) {
	Define("textures/zero", "{ alphazeroclamp { map textures/a } }");
	// The second stage has its own keyword, written after the map, and it still overrules the
	// material's clamp.
	Define("textures/clamp", "{ clamp { map textures/a } { map textures/b noclamp } }");
	Start();
	EXPECT_EQ(Material("textures/zero")->GetStage(0)->texture.image->repeat, TR_CLAMP_TO_ZERO);
	const axMaterial *clamp = Material("textures/clamp");
	EXPECT_EQ(clamp->GetStage(0)->texture.image->repeat, TR_CLAMP);
	EXPECT_EQ(clamp->GetStage(1)->texture.image->repeat, TR_REPEAT);
}

TEST_F(MaterialTest, PolygonOffsetValues) {
	Define("textures/none", "{ polygonOffset\n { map _white } }");
	Define("textures/word", "{ polygonOffset soft\n { map _white } }");
	Define("textures/number", "{ polygonOffset 2.5\n { map _white } }");
	Define("textures/decal", "{ DECAL_MACRO { map _white } }");
	Start();
	// The line break leaves the keyword without a value, and the offset becomes 1.
	EXPECT_EQ(Material("textures/none")->GetPolygonOffset(), 1.0f);
	EXPECT_TRUE(Material("textures/none")->TestPolygonOffset());
	// A word counts as a value, so it is read as a number and gives 0 rather than the 1 of a
	// missing value.
	EXPECT_EQ(Material("textures/word")->GetPolygonOffset(), 0.0f);
	EXPECT_EQ(Material("textures/number")->GetPolygonOffset(), 2.5f);
	const axMaterial *decal = Material("textures/decal");
	// The one keyword stands for a whole set: offset 1, decal sort, no shadows and a discrete
	// surface. It also takes CONTENTS_SOLID away, which leaves CONTENTS_OPAQUE from the coverage.
	EXPECT_EQ(decal->GetPolygonOffset(), 1.0f);
	EXPECT_EQ(decal->GetSort(), SS_DECAL);
	EXPECT_TRUE(decal->NoShadows());
	EXPECT_EQ(decal->GetSurfaceFlags(), SURF_DISCRETE);
	EXPECT_EQ(decal->GetContentFlags(), CONTENTS_OPAQUE);
}

TEST_F(MaterialTest, TheCurrentRenderMakesAPostProcessUnlessPortalSky) {
	Define("textures/warp", "{ { map _currentRender } }");
	Define("textures/sky", "{ sort portalSky { map _currentRender } }");
	// The image is also noticed when it is bound as a fragment map of a program and not as the
	// stage's map.
	Define("textures/program", "{ { program heat.vfp fragmentMap 0 _currentRender } }");
	Start();
	const axMaterial *warp = Material("textures/warp");
	EXPECT_EQ(warp->GetSort(), SS_POST_PROCESS);
	// The stage has no blend and would count as opaque, but reading the current render makes the
	// material translucent.
	EXPECT_EQ(warp->Coverage(), MC_TRANSLUCENT);
	// Post-process passes get no depth bits.
	EXPECT_EQ(warp->GetStage(0)->drawStateBits, 0);
	// The written sort is kept here, although the stage reads the same image as the one in
	// textures/warp.
	EXPECT_EQ(Material("textures/sky")->GetSort(), SS_PORTAL_SKY);
	EXPECT_EQ(Material("textures/program")->GetSort(), SS_POST_PROCESS);
}

TEST_F(MaterialTest, GuiSurfaces) {
	Define("textures/entity", "{ guisurf entity2 }");
	Define("textures/screen", "{ guisurf guis/screen.gui }");
	Define("textures/screen2", "{ guisurf guis/screen.gui }");
	files.AddFile("guis/screen.gui", "windowDef Desktop { rect 0, 0, 640, 480 }");
	files.AddFile("guis/other.gui", "windowDef Desktop { rect 0, 0, 640, 480 }");
	Start();
	const axMaterial *entity = Material("textures/entity");
	// entity2 names a gui slot of the entity, so the material holds a number and no gui of its
	// own.
	EXPECT_EQ(entity->GetEntityGui(), 2);
	EXPECT_EQ(entity->GlobalGui(), nullptr);
	// A gui alone makes the surface drawn; this material has no stages.
	EXPECT_TRUE(entity->IsDrawn());
	axUserInterface *gui = Material("textures/screen")->GlobalGui();
	ASSERT_NE(gui, nullptr);
	EXPECT_STREQ(gui->Name(), "guis/screen.gui");
	// Both materials name the same file and get the same object, so a change to that gui shows on
	// both.
	EXPECT_EQ(Material("textures/screen2")->GlobalGui(), gui);
	// Gives this material another gui by name, replacing the one from its text.
	Material("textures/screen2")->SetGui("guis/other.gui");
	EXPECT_STREQ(Material("textures/screen2")->GlobalGui()->Name(), "guis/other.gui");
	// The guis are shared through the global uiManager and not owned by one material, so they are
	// let go here and not left for later tests.
	uiManager->Shutdown();
}

TEST_F(MaterialTest, SurfaceParametersSetContentsAndTypes) {
	struct parmCase_t {
		const char *name;
		const char *body;
		int contents;
		int surfaceFlags;
	};
	// Flags add up, but the surface type is a single value: in "metal stone ladder" stone replaces
	// metal and the ladder flag stays. Some keywords take CONTENTS_SOLID away, as water does,
	// while the aas, trigger and ikclip ones leave it. In textures/top it goes with nothing in its
	// place, so the contents are 0. Translucent coverage keeps CONTENTS_OPAQUE out of the expected
	// values.
	const parmCase_t cases[] = {
		{"textures/water", "{ water translucent }", CONTENTS_WATER, 0},
		{"textures/metalThenStone", "{ metal stone ladder translucent }", CONTENTS_SOLID, SURFTYPE_STONE | SURF_LADDER},
		{"textures/clip", "{ nonsolid playerclip monsterclip translucent }", CONTENTS_PLAYERCLIP | CONTENTS_MONSTERCLIP,
			0},
		{"textures/portal", "{ areaportal qer_nocarve translucent }", CONTENTS_AREAPORTAL | CONTENTS_NOCARVE, 0},
		{"textures/glass", "{ GLASS nullNormal slick translucent }", CONTENTS_SOLID,
			SURFTYPE_GLASS | SURF_NULLNORMAL | SURF_SLICK},
		{"textures/top", "{ surftype15 discrete noimpact translucent }", 0, 15 | SURF_DISCRETE | SURF_NOIMPACT},
		{"textures/aas", "{ aassolid aasobstacle flashlight_trigger trigger ikclip translucent }",
			CONTENTS_SOLID | CONTENTS_AAS_SOLID | CONTENTS_AAS_OBSTACLE | CONTENTS_FLASHLIGHT_TRIGGER |
				CONTENTS_TRIGGER | CONTENTS_IKCLIP,
			0},
	};
	for (const parmCase_t &c : cases) {
		Define(c.name, c.body);
	}
	Start();
	for (const parmCase_t &c : cases) {
		EXPECT_EQ(Material(c.name)->GetContentFlags(), c.contents) << c.name;
		EXPECT_EQ(Material(c.name)->GetSurfaceFlags(), c.surfaceFlags) << c.name;
	}
	// The type comes back without the ladder flag that GetSurfaceFlags holds beside it.
	EXPECT_EQ(Material("textures/metalThenStone")->GetSurfaceType(), SURFTYPE_STONE);
}

TEST_F(MaterialTest, MaterialLevelKeywords) {
	const axMaterial *material = Only("{\n"
									  "\tqer_editorimage textures/editor.tga extra words\n"
									  "\tdescription \"a test\"\n"
									  "\tnoSelfShadow noPortalFog forceShadows suppressInSubview portalSky\n"
									  "\tfogLight blendLight ambientLight noFog unsmoothedTangents\n"
									  "\tspectrum 3\n"
									  "\trenderbump -size 256 256 models/a.lwo\n"
									  "\tdecalInfo 5 2.5 ( 1 0.5 0 1 ) ( 0 0 0 0.25 )\n"
									  "\tlightFalloffImage makeIntensity( lights/falloff )\n"
									  "\tnoOverlays\n"
									  "\t{ map textures/a }\n"
									  "}");
	EXPECT_STREQ(material->GetDescription(), "a test");
	EXPECT_TRUE(material->NoSelfShadow());
	EXPECT_TRUE(material->NoPortalFog());
	EXPECT_TRUE(material->ForceShadows());
	EXPECT_TRUE(material->SuppressInSubview());
	EXPECT_TRUE(material->IsPortalSky());
	EXPECT_TRUE(material->IsFogLight());
	EXPECT_TRUE(material->IsBlendLight());
	EXPECT_TRUE(material->IsAmbientLight());
	EXPECT_TRUE(material->NoFog());
	EXPECT_TRUE(material->UseUnsmoothedTangents());
	EXPECT_EQ(material->Spectrum(), 3);
	// The rest of the line as tokens, as the baker reads it again.
	EXPECT_STREQ(material->GetRenderBump(), "- size 256 256 models/a.lwo");
	const decalInfo_t &decal = material->GetDecalInfo();
	// Times are written in seconds and kept in milliseconds: 5 becomes 5000 and 2.5 becomes 2500.
	EXPECT_EQ(decal.stayTime, 5000);
	EXPECT_EQ(decal.fadeTime, 2500);
	EXPECT_EQ(decal.start[1], 0.5f);
	EXPECT_EQ(decal.end[3], 0.25f);
	ASSERT_NE(material->LightFalloffImage(), nullptr);
	// The name is put together again from tokens, so its spacing differs from the text: the space
	// before the closing parenthesis is gone.
	EXPECT_STREQ(material->LightFalloffImage()->imgName.Text(), "makeIntensity( lights/falloff)");
	// The falloff image is clamped and kept at full size without any keyword asking for it.
	EXPECT_EQ(material->LightFalloffImage()->repeat, TR_CLAMP);
	EXPECT_FALSE(material->LightFalloffImage()->allowDownSize);
	EXPECT_FALSE(material->AllowOverlays());
	// The named editor image wins over the stage's image. Its extension is dropped, and the extra
	// words on the line are skipped without an error.
	EXPECT_STREQ(material->GetEditorImage()->imgName.Text(), "textures/editor");
	EXPECT_STREQ(material->ImageName(), "textures/a");
}

TEST_F(MaterialTest, Deforms) {
	// The turbulent deform below refers to this table by name.
	DefineTable("wave", "{ { 0, 1 } }");
	Define("textures/sprite", "{ deform sprite { map _white } }");
	Define("textures/flare", "{ deform flare 1.5 { map _white } }");
	Define("textures/move", "{ deform move time { map _white } }");
	Define("textures/turbulent", "{ deform turbulent wave 1 2 3 { map _white } }");
	Define("textures/particle", "{ deform particle2 smoke { map _white } }");
	Define("textures/bad", "{ deform twist { map _white } }");
	// The text ends right after the keyword, so the parser finds no name to read.
	Define("textures/noName", "{ deform particle");
	Start();
	const axMaterial *sprite = Material("textures/sprite");
	EXPECT_EQ(sprite->Deform(), DFRM_SPRITE);
	// The deform itself makes the material two-sided and stops its shadows; no keyword in the text
	// does.
	EXPECT_EQ(sprite->GetCullType(), CT_TWO_SIDED);
	EXPECT_TRUE(sprite->NoShadows());
	const axMaterial *flare = Material("textures/flare");
	EXPECT_EQ(flare->Deform(), DFRM_FLARE);
	// A deform register is an index, not a value: the constant 1.5 is found by looking that index
	// up in the expression registers.
	EXPECT_EQ(flare->GetExpressionRegisters()[flare->GetDeformRegister(0)], 1.5f);
	// time is a register already, so its own index is stored and no constant is made.
	EXPECT_EQ(Material("textures/move")->GetDeformRegister(0), EXP_REG_TIME);
	const axMaterial *turbulent = Material("textures/turbulent");
	EXPECT_EQ(turbulent->Deform(), DFRM_TURB);
	ASSERT_NE(turbulent->GetDeformDecl(), nullptr);
	EXPECT_STREQ(turbulent->GetDeformDecl()->GetName(), "wave");
	// Index 2 is the third number after the table name, from "1 2 3".
	EXPECT_EQ(turbulent->GetExpressionRegisters()[turbulent->GetDeformRegister(2)], 3.0f);
	const axMaterial *particle = Material("textures/particle");
	EXPECT_EQ(particle->Deform(), DFRM_PARTICLE2);
	// No particle named smoke is defined in this test, yet the deform still gets a declaration of
	// the particle type.
	EXPECT_EQ(particle->GetDeformDecl()->GetType(), DECL_PARTICLE);
	EXPECT_EQ(Material("textures/bad")->GetState(), DS_DEFAULTED);
	EXPECT_TRUE(Warned("Bad deform type 'twist'"));
	EXPECT_EQ(Material("textures/noName")->GetState(), DS_DEFAULTED);
	EXPECT_TRUE(Warned("deform particle missing particle name"));
}

TEST_F(MaterialTest, AnUnknownKeywordDefaultsTheMaterial) {
	const axMaterial *material = Only("{ shiny { map textures/a } }");
	EXPECT_EQ(material->GetState(), DS_DEFAULTED);
	EXPECT_TRUE(Warned("unknown general material parameter 'shiny' in 'textures/test'"));
	// IsDefaulted stays false although the state is DS_DEFAULTED, so a failed parse has to be read
	// from GetState.
	EXPECT_FALSE(material->IsDefaulted());
	EXPECT_EQ(material->GetStage(0)->texture.image, imageManager->defaultImage);
}

// Text nested deeper than the parsers go, each 20000 deep: parentheses,
// table indexes and an image program default their material with the file
// and line; a long run of operators is no nesting and stays.
TEST_F(MaterialTest, NestingDeeperThanTheLimitDefaultsTheMaterial) {
	auto repeat = [](const std::string &piece, int count) {
		std::string text;
		for (int i = 0; i < count; i++) {
			text += piece;
		}
		return text;
	};
	// t1 must be a known table for "t1[" to be read as a lookup, which is what nests.
	DefineTable("t1", "{ 0, 1 }");
	Define("textures/parentheses", ("{ { map _white rgb " + repeat("(", 20000) + "1" + repeat(")", 20000) + " } }").c_str());
	Define("textures/tables", ("{ { map _white rgb " + repeat("t1[", 20000) + "0" + repeat("]", 20000) + " } }").c_str());
	Define("textures/program",
		("{ { map " + repeat("heightmap(", 20000) + "a.tga" + repeat(", 1)", 20000) + " } }").c_str());
	Define("textures/run", ("{ { map _white rgb parm0" + repeat(" + parm1", 2000) + " } }").c_str());
	Start();
	// Materials are parsed when they are first looked up, not in Start, so the messages searched
	// for below are printed after this point.
	common->printed.clear();
	const char *const refused[] = { "textures/parentheses", "textures/tables", "textures/program" };
	for (int i = 0; i < 3; i++) {
		SCOPED_TRACE(refused[i]);
		EXPECT_EQ(Material(refused[i])->GetState(), DS_DEFAULTED);
		const std::string message =
			"file materials/test.mtr, line " + std::to_string(i + 1) + ": nested more than 128 levels deep\n";
		EXPECT_NE(common->printed.find(message), std::string::npos) << common->printed;
	}
	const axMaterial *run = Material("textures/run");
	EXPECT_EQ(run->GetState(), DS_PARSED);
	EXPECT_EQ(run->GetNumStages(), 1);
}

TEST_F(MaterialTest, AMaterialNobodyWroteDrawsTheImageOfItsName) {
	Start();
	const axMaterial *material = Material("textures/missing");
	// A missing definition is no error: the text made from the name parses normally, so the state
	// is not DS_DEFAULTED.
	EXPECT_EQ(material->GetState(), DS_PARSED);
	ASSERT_EQ(material->GetNumStages(), 1);
	const shaderStage_t *stage = material->GetStage(0);
	EXPECT_STREQ(stage->texture.image->imgName.Text(), "textures/missing");
	EXPECT_EQ(stage->texture.image->repeat, TR_CLAMP);
	EXPECT_EQ(stage->color[0], EXP_REG_PARM0);
	EXPECT_EQ(stage->color[3], EXP_REG_PARM0 + 3);
	// The colour reads the parms, which are known only when drawing, so there are no registers
	// that could be worked out beforehand.
	EXPECT_EQ(material->ConstantRegisters(), nullptr);
}

TEST_F(MaterialTest, StagesSortByLightingWithinEachBumpGroup) {
	const axMaterial *material = Only("{\n"
									  "\tbumpmap textures/b1\n"
									  "\tdiffusemap textures/d1\n"
									  "\t{ blend add map textures/glow }\n"
									  "\tbumpmap textures/b2\n"
									  "\tspecularmap textures/s2\n"
									  "\tdiffusemap textures/d2\n"
									  "}");
	// The glow stage is not lit, so it leaves the first group and goes in front of everything.
	// Each bumpmap then opens a group that is sorted bump, diffuse, specular: s2 is written before
	// d2 but comes after it. Stages do not cross from one group to the other, so d1 stays with b1.
	const char *expected[] = {"textures/glow", "textures/b1", "textures/d1", "textures/b2", "textures/d2",
		"textures/s2"};
	ASSERT_EQ(material->GetNumStages(), 6);
	for (int i = 0; i < 6; i++) {
		EXPECT_STREQ(material->GetStage(i)->texture.image->imgName.Text(), expected[i]) << i;
	}
	EXPECT_EQ(material->GetNumAmbientStages(), 1);
}

TEST_F(MaterialTest, WithoutLightingTheFirstDiffuseStageIsDrawnAsAPlainPass) {
	// The parser reads this setting while it builds the stages, so it must be set before Only. It
	// is put back before the first ASSERT, which would leave the test early and keep the setting
	// on for later tests.
	r_noLight.SetInteger(1);
	const axMaterial *material = Only("{ bumpmap textures/b diffusemap textures/d diffusemap textures/e }");
	r_noLight.SetInteger(0);
	ASSERT_EQ(material->GetNumStages(), 3);
	// The stage changes its lighting type as well as its draw bits, and just the first diffuse
	// stage does so: textures/e stays SL_DIFFUSE.
	EXPECT_EQ(material->GetStage(1)->lighting, SL_AMBIENT);
	EXPECT_EQ(material->GetStage(1)->drawStateBits, GLS_AMBIENT_STANDIN);
	EXPECT_EQ(material->GetStage(2)->lighting, SL_DIFFUSE);
	EXPECT_EQ(material->GetNumAmbientStages(), 1);
}

TEST_F(MaterialTest, ProgramBackEndsDrawTheBumpStageAsAPlainPassToo) {
	// Read during parsing like r_noLight, and put back before the checks for the same reason.
	backEndChoice = BE_ARB2;
	const axMaterial *material = Only("{ bumpmap textures/b diffusemap textures/d }");
	backEndChoice = BE_NONE;
	// Unlike the r_noLight case, the stage keeps its lighting type. It is still counted as an
	// ambient stage, so it serves both as bump stage and as plain pass.
	EXPECT_EQ(material->GetStage(0)->lighting, SL_BUMP);
	EXPECT_EQ(material->GetStage(0)->drawStateBits, GLS_AMBIENT_STANDIN);
	EXPECT_EQ(material->GetNumAmbientStages(), 1);
}

TEST_F(MaterialTest, EditorImages) {
	Define("textures/none", "{ }");
	Define("textures/first", "{ { map textures/a } { map textures/b } }");
	Start();
	// With no stage to take an image from, the editor shows the default image and the image name
	// is "_scratch".
	EXPECT_EQ(Material("textures/none")->GetEditorImage(), imageManager->defaultImage);
	EXPECT_STREQ(Material("textures/none")->ImageName(), "_scratch");
	EXPECT_STREQ(Material("textures/first")->GetEditorImage()->imgName.Text(), "textures/a");
}

TEST_F(MaterialTest, ReferencesAndClassificationsReachEveryStageImage) {
	// Only hands out a const material, and the calls below change it.
	axMaterial *material = const_cast<axMaterial *>(Only("{ { map textures/a } { map textures/b } }"));
	// Parsing may already have counted references to the image, so the check is on the difference
	// and not on a fixed number.
	const int before = material->GetStage(1)->texture.image->references;
	material->AddReference();
	EXPECT_EQ(material->GetReferenceCount(), 1);
	// The second stage is checked, which shows that the reference goes past the first image.
	EXPECT_EQ(material->GetStage(1)->texture.image->references, before + 1);
	material->SetImageClassifications(7);
	EXPECT_EQ(material->GetStage(0)->texture.image->classification, 7);
}

} // namespace
