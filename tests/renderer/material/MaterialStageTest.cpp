// Material stages: limits, blends, texture matrices, programs, images and stage keywords.
#include <string>

#include <gtest/gtest.h>

#include "framework/CVarSystem.h"
#include "platform/GLimp.h"
#include "renderer/ARBPrograms.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/DrawStateBits.h"
#include "renderer/image/Image.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageManager.h"
#include "renderer/backend/BackEndCVars.h"
#include "tests/renderer/material/MaterialTest.h"

namespace {

// Materials are written as text, parsed by the real parser and checked through the stages,
// registers and warnings that come out. A test gathers its definitions with Define and
// DefineTable, calls Start to write them to files and start the declaration manager, then looks
// materials up by name; Only does this in one call for a single material. Definitions have to
// precede Start, which hands the gathered text over once. Stage fields such as colors and matrix
// cells hold register indexes, so their values are read through an evaluated register array.
TEST_F(MaterialTest, TooManyStagesDefaultTheMaterial) {
	std::string body = "{\n";
	// The <= writes one stage more than the limit: 257 stages against a maximum of 256.
	for (int i = 0; i <= MAX_SHADER_STAGES; i++) {
		body += "\t{ blend add map textures/a }\n";
	}
	body += "}";
	const axMaterial *material = Only(body.c_str());
	EXPECT_TRUE(Warned("material 'textures/test' exceeded 256 stages"));
	EXPECT_EQ(material->GetState(), DS_DEFAULTED);
	// The single stage belongs to the default definition that replaced the parsed one; none of the
	// stages read before the overflow remain.
	EXPECT_EQ(material->GetNumStages(), 1);
}

// Pins the draw-state bits of the named blends, of explicit factor pairs and of the mask keywords.
// Factor names are accepted in either case, as the lower-case gl_one_minus_dst_alpha shows.
TEST_F(MaterialTest, Blends) {
	struct blendCase_t {
		const char *name;
		const char *body;
		int bits;
	};
	// The masks are separate bits above the blend: add alone gives 0x20, and maskAlpha after it
	// adds 0x1000, making 0x1020. In the reverse order the blend overwrites that bit and 0x20 is
	// left. With no blend keyword the blend part is 0, so maskColor shows its own 0xe00 alone.
	const blendCase_t cases[] = {
		{"textures/blend", "{ { blend blend map _white } }", 0x65},
		{"textures/modulate", "{ { blend modulate map _white } }", 0x03},
		{"textures/none", "{ { blend none map _white } }", 0x21},
		{"textures/factors", "{ { blend gl_one_minus_dst_alpha, GL_ONE_MINUS_SRC_COLOR map _white } }", 0x48},
		{"textures/saturate", "{ { blend GL_SRC_ALPHA_SATURATE, GL_DST_ALPHA map _white } }", 0x79},
		// The blend replaces the mask set before it; a mask after it adds to it.
		{"textures/maskThenAdd", "{ { maskAlpha blend add map _white } }", 0x20},
		{"textures/addThenMask", "{ { blend add maskAlpha map _white } }", 0x1020},
		{"textures/masks", "{ { maskColor map _white } }", 0xe00},
	};
	// The definitions go in with a loop of their own, since Start has to see the whole file before
	// the first look-up.
	for (const blendCase_t &c : cases) {
		Define(c.name, c.body);
	}
	Start();
	for (const blendCase_t &c : cases) {
		EXPECT_EQ(BlendBits(Material(c.name)->GetStage(0)), c.bits) << c.name;
	}
}

// A factor pair needs its comma, and both names have to be known. Either mistake defaults the
// whole material rather than just dropping the blend.
TEST_F(MaterialTest, BadBlendsDefaultTheMaterial) {
	Define("textures/noComma", "{ { blend GL_ONE GL_ONE map _white } }");
	Define("textures/unknown", "{ { blend GL_HALF, GL_ONE map _white } }");
	Start();
	EXPECT_EQ(Material("textures/noComma")->GetState(), DS_DEFAULTED);
	EXPECT_EQ(Material("textures/unknown")->GetState(), DS_DEFAULTED);
	EXPECT_TRUE(Warned("unknown blend mode 'GL_HALF' in material 'textures/unknown'"));
}

// Consecutive matrix keywords multiply into one matrix, and products of constants are worked out
// during the parse. Scale and scroll combine to {{2, 0, 2 * time}, {0, 2, 0}}, so a single
// multiply is emitted.
TEST_F(MaterialTest, ScaleThenScrollFoldsTheConstantParts) {
	const axMaterial *material = Only("{ { map _white scale 2, 2 scroll time, 0 } }");
	const textureStage_t &ts = material->GetStage(0)->texture;
	ASSERT_TRUE(ts.hasMatrix);
	// Only 2 * time is left to compute.
	ASSERT_EQ(material->GetNumOps(), 1);
	EXPECT_EQ(material->GetOps()[0].opType, OP_TYPE_MULTIPLY);
	// 1500 ms reads as time 1.5 in an expression. The earlier scale also acts on the scroll
	// offset, giving 2 * 1.5 = 3 rather than 1.5.
	const std::vector<float> r = Evaluate(material, 1500);
	const float expected[2][3] = {{2, 0, 3}, {0, 2, 0}};
	for (int row = 0; row < 2; row++) {
		for (int col = 0; col < 3; col++) {
			EXPECT_FLOAT_EQ(r[ts.matrix[row][col]], expected[row][col]) << row << col;
		}
	}
}

// Each keyword starts from a stage without a matrix, so the six cells show that keyword's own
// contribution. The material without a comma between the two scales has to default.
TEST_F(MaterialTest, MatrixKeywords) {
	Define("textures/centerScale", "{ { map _white centerScale 4, 0.5 } }");
	Define("textures/shear", "{ { map _white shear 1, 2 } }");
	Define("textures/translate", "{ { map _white translate 0.25, 0.75 } }");
	Define("textures/noComma", "{ { map _white scale 2 2 } }");
	Start();
	struct matrixCase_t {
		const char *name;
		float m[2][3];
	};
	// centerScale and shear work about the middle of the texture, 0.5, which is where their
	// offsets come from. A scale of 4 needs 0.5 - 0.5 * 4 = -1.5 and one of 0.5 needs 0.5 - 0.5 *
	// 0.5 = 0.25; shears of 1 and 2 need -0.5 * 1 and -0.5 * 2. translate puts its two values in
	// the offset column unchanged.
	const matrixCase_t cases[] = {
		{"textures/centerScale", {{4, 0, -1.5f}, {0, 0.5f, 0.25f}}},
		{"textures/shear", {{1, 1, -0.5f}, {2, 1, -1}}},
		{"textures/translate", {{1, 0, 0.25f}, {0, 1, 0.75f}}},
	};
	for (const matrixCase_t &c : cases) {
		const axMaterial *material = Material(c.name);
		const textureStage_t &ts = material->GetStage(0)->texture;
		const std::vector<float> r = Evaluate(material);
		for (int row = 0; row < 2; row++) {
			for (int col = 0; col < 3; col++) {
				// Exact comparison works because these values and the steps leading to them are
				// exact in binary floating point.
				EXPECT_EQ(r[ts.matrix[row][col]], c.m[row][col]) << c.name << " " << row << col;
			}
		}
	}
	EXPECT_EQ(Material("textures/noComma")->GetState(), DS_DEFAULTED);
}

// rotate takes its sine and cosine from the declared tables, indexed by turns rather than degrees.
// With four entries, 0.25 lands on entry 1, so the sine is 1 and the cosine 0, with no
// interpolation to blur the result.
TEST_F(MaterialTest, RotateTurnsThroughTheTables) {
	DefineTable("sinTable", "{ { 0, 1, 0, -1 } }");
	DefineTable("cosTable", "{ { 1, 0, -1, 0 } }");
	const axMaterial *material = Only("{ { map _white rotate 0.25 } }");
	const textureStage_t &ts = material->GetStage(0)->texture;
	const std::vector<float> r = Evaluate(material);
	// The offsets keep the texture's middle in place: the point (0.5, 0.5) maps to (-0.5 + 1, 0.5
	// + 0), which is itself.
	const float quarterTurn[2][3] = {{0, -1, 1}, {1, 0, 0}};
	for (int row = 0; row < 2; row++) {
		for (int col = 0; col < 3; col++) {
			EXPECT_EQ(r[ts.matrix[row][col]], quarterTurn[row][col]) << row << col;
		}
	}
}

// With the sine table present, the warning can come only from the look-up of the second table. A
// missing table defaults the material instead of leaving the stage unrotated.
TEST_F(MaterialTest, RotateWithoutTheCosineTableDefaults) {
	DefineTable("sinTable", "{ { 0, 1, 0, -1 } }");
	const axMaterial *material = Only("{ { map _white rotate 0.25 } }");
	EXPECT_TRUE(Warned("no cosTable for rotate defined"));
	EXPECT_EQ(material->GetState(), DS_DEFAULTED);
}

// Covers a stage drawn by a program: how short vertexParm lists are filled up, how indexed slots
// are counted, and which indexes are refused. Slots are written out of order on purpose, 2 before
// 0 and 1 before 0, so the counts can't simply follow the number of keywords.
TEST_F(MaterialTest, VertexParmsAndFragmentMaps) {
	Define("textures/program", "{ {\n"
							   "\tprogram test.vfp\n"
							   "\tvertexParm 2 1, 2\n"
							   "\tvertexParm 0 time\n"
							   "\tfragmentMap 1 textures/n\n"
							   "\tfragmentMap 0 cubeMap nearest clamp env/c\n"
							   "} }");
	// Index 4 is out of range for vertexParm, as is 8 for fragmentMap; either defaults the
	// material.
	Define("textures/badParm", "{ { program test.vfp vertexParm 4 1 } }");
	Define("textures/badMap", "{ { program test.vfp fragmentMap 8 textures/a } }");
	Start();
	const axMaterial *material = Material("textures/program");
	const newShaderStage_t *ns = material->GetStage(0)->newStage;
	ASSERT_NE(ns, nullptr);
	EXPECT_STREQ(R_ARBProgramName(ns->vertexProgram), "test.vfp");
	// Starting from PT_NONE makes the later check prove that the look-up wrote the target.
	programTarget_t target = PT_NONE;
	EXPECT_STREQ(R_ARBProgramName(ns->fragmentProgram, &target), "test.vfp");
	EXPECT_EQ(target, PT_FRAGMENT);
	// One file name serves both programs, yet the vertex and the fragment program have handles of
	// their own.
	EXPECT_NE(ns->vertexProgram, ns->fragmentProgram);
	// The count is the highest index plus one, so it is 3 although parm 1 was never given.
	EXPECT_EQ(ns->numVertexParms, 3);
	const std::vector<float> r = Evaluate(material, 2000);
	// Two values fill x and y; the missing z and w become 0 and 1. A single value, as in parm 0,
	// goes to all four components instead, here as the time register itself rather than a copy.
	const float parm2[4] = {1, 2, 0, 1};
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(r[ns->vertexParms[2][i]], parm2[i]) << i;
		EXPECT_EQ(ns->vertexParms[0][i], EXP_REG_TIME) << i;
	}
	EXPECT_EQ(ns->numFragmentProgramImages, 2);
	EXPECT_EQ(ns->fragmentProgramImages[1]->depth, TD_BUMP);
	const axImage *cube = ns->fragmentProgramImages[0];
	EXPECT_EQ(cube->cubeFiles, CF_NATIVE);
	EXPECT_EQ(cube->filter, TF_NEAREST);
	EXPECT_EQ(cube->repeat, TR_CLAMP);
	EXPECT_STREQ(cube->imgName.Text(), "env/c");
	// A program stage needs no image of its own.
	EXPECT_EQ(material->GetStage(0)->texture.image, nullptr);
	EXPECT_FALSE(Warned("had stage with no image"));

	EXPECT_EQ(Material("textures/badParm")->GetState(), DS_DEFAULTED);
	EXPECT_TRUE(Warned("bad vertexParm number"));
	EXPECT_EQ(Material("textures/badMap")->GetState(), DS_DEFAULTED);
	EXPECT_TRUE(Warned("bad fragmentMap number"));
}

// "map" names the image and keeps the cube-map kind an earlier "cubeMap" or
// "cameraCubeMap" of the stage set.
TEST_F(MaterialTest, AMapKeepsTheStagesCubeMapKind) {
	Define("textures/cube", "{ { cubeMap env/c } }");
	Define("textures/cubeThenMap", "{ { cubeMap env/c map env/c } }");
	// The camera cube map has a name of its own, env/d, so that no image name here is asked for
	// with two different kinds, and a conflict warning would mean that map had lost its stage's
	// kind.
	Define("textures/cameraThenMap", "{ { cameraCubeMap env/d map env/d } }");
	Define("textures/flat", "{ { map env/f } }");
	Start();
	const axImage *cube = Material("textures/cube")->GetStage(0)->texture.image;
	// The same pointer shows that the later map found the existing image record instead of making
	// a second one.
	EXPECT_EQ(Material("textures/cubeThenMap")->GetStage(0)->texture.image, cube);
	EXPECT_EQ(cube->cubeFiles, CF_NATIVE);
	EXPECT_EQ(Material("textures/cameraThenMap")->GetStage(0)->texture.image->cubeFiles, CF_CAMERA);
	EXPECT_EQ(Material("textures/flat")->GetStage(0)->texture.image->cubeFiles, CF_2D);
	EXPECT_FALSE(Warned("conflicting cube map states"));
}

TEST_F(MaterialTest, AStageWithoutAnImageGetsTheDefaultImage) {
	const axMaterial *material = Only("{ { blend diffusemap } }");
	EXPECT_TRUE(Warned("material 'textures/test' had stage with no image"));
	// The one stage written comes out second: a stage holding the flat image has been put in front
	// of it. The default image therefore belongs to stage 1.
	ASSERT_EQ(material->GetNumStages(), 2);
	EXPECT_EQ(material->GetStage(0)->texture.image, imageManager->flatImage);
	EXPECT_EQ(material->GetStage(1)->texture.image, imageManager->defaultImage);
}

// Shows that uncompressed and highquality ask for the same depth and give way to
// image_ignoreHighQuality, while forceHighQuality does not.
TEST_F(MaterialTest, HighQualityFollowsTheSetting) {
	Define("textures/quality", "{ { map textures/a uncompressed } }");
	Define("textures/ignored", "{ { map textures/b highquality } }");
	Define("textures/forced", "{ { map textures/c forceHighQuality nopicmip linear zeroclamp } }");
	Start();
	EXPECT_EQ(Material("textures/quality")->GetStage(0)->texture.image->depth, TD_HIGH_QUALITY);
	// Changing the setting after Start still counts for the next two materials, because a
	// material's text is parsed when it is first looked up. Looking them up above this line would
	// change the result.
	image_ignoreHighQuality.SetBool(true);
	EXPECT_EQ(Material("textures/ignored")->GetStage(0)->texture.image->depth, TD_DEFAULT);
	const axImage *forced = Material("textures/forced")->GetStage(0)->texture.image;
	EXPECT_EQ(forced->depth, TD_HIGH_QUALITY);
	EXPECT_FALSE(forced->allowDownSize);
	EXPECT_EQ(forced->filter, TF_LINEAR);
	EXPECT_EQ(forced->repeat, TR_CLAMP_TO_ZERO);
}

// Two stages use many keywords at once, which also shows that settings of the first stage don't
// leak into the second.
TEST_F(MaterialTest, StageKeywords) {
	const axMaterial *material = Only("{ {\n"
									  "\tname glow\n"
									  "\tmap textures/a\n"
									  "\tif parm4 > 0\n"
									  "\tcolor 0.1, 0.2, 0.3, 0.4\n"
									  "\tblue parm2\n"
									  "\tvertexColor\n"
									  "\tignoreAlphaTest\n"
									  "\tprivatePolygonOffset\n"
									  "\ttexGen wobbleSky 1 2 3\n"
									  "} {\n"
									  "\tmap textures/b\n"
									  "\tinverseVertexColor\n"
									  "\tprivatePolygonOffset -2\n"
									  "\trgba 0.5\n"
									  "\tmirrorRenderMap 256 128\n"
									  "} }");
	const shaderStage_t *first = material->GetStage(0);
	// The registers are evaluated by hand because Evaluate passes zero for the entity parms, and
	// here parm4 has to make the condition true and parm2 has to supply the blue.
	std::vector<float> r(material->GetNumRegisters());
	float parms[MAX_ENTITY_SHADER_PARMS] = {};
	parms[4] = 1.0f;
	parms[2] = 0.9f;
	material->EvaluateRegisters(r.data(), parms, nullptr);
	EXPECT_EQ(r[first->conditionRegister], 1.0f);
	EXPECT_EQ(r[first->color[0]], 0.1f);
	// The later blue replaces just the third component of color: 0.3 becomes parm2's 0.9, while
	// red and alpha keep 0.1 and 0.4.
	EXPECT_EQ(r[first->color[2]], 0.9f);
	EXPECT_EQ(r[first->color[3]], 0.4f);
	EXPECT_EQ(first->vertexColor, SVC_MODULATE);
	EXPECT_TRUE(first->ignoreAlphaTest);
	// Without a number privatePolygonOffset means 1; the second stage gives -2 and keeps its sign.
	EXPECT_EQ(first->privatePolygonOffset, 1.0f);
	EXPECT_EQ(first->texture.texgen, TG_WOBBLESKY_CUBE);
	EXPECT_EQ(r[material->GetTexGenRegister(2)], 3.0f);
	const shaderStage_t *second = material->GetStage(1);
	EXPECT_EQ(second->vertexColor, SVC_INVERSE_MODULATE);
	EXPECT_EQ(second->privatePolygonOffset, -2.0f);
	// A single rgba value is one register shared by the four components, so the indexes themselves
	// are equal.
	EXPECT_EQ(second->color[3], second->color[0]);
	EXPECT_EQ(second->texture.dynamic, DI_MIRROR_RENDER);
	EXPECT_EQ(second->texture.width, 256);
	EXPECT_EQ(second->texture.height, 128);
	// mirrorRenderMap sets the screen texgen without a texGen keyword. Together with the first
	// stage's wobbleSky that makes two stages with a texgen, hence the warning below.
	EXPECT_EQ(second->texture.texgen, TG_SCREEN);
	EXPECT_TRUE(material->HasSubview());
	EXPECT_TRUE(Warned("material 'textures/test' has multiple stages with a texgen"));
}

TEST_F(MaterialTest, BadStageKeywordsDefaultTheMaterial) {
	Define("textures/texgen", "{ { map _white texGen sideways } }");
	Define("textures/unknown", "{ { map _white sparkle } }");
	Define("textures/megaTexture", "{ { megaTexture world } }");
	Define("textures/noTable", "{ { map _white red noTable[ time ] } }");
	// The text stops inside the stage and has to be defined last: its unclosed braces would take
	// in whatever definition followed it in the same file.
	Define("textures/open", "{ { map _white");
	Start();
	EXPECT_EQ(Material("textures/texgen")->GetState(), DS_DEFAULTED);
	EXPECT_TRUE(Warned("bad texGen 'sideways' in material textures/texgen"));
	EXPECT_EQ(Material("textures/unknown")->GetState(), DS_DEFAULTED);
	EXPECT_TRUE(Warned("unknown token 'sparkle' in material 'textures/unknown'"));
	EXPECT_EQ(Material("textures/megaTexture")->GetState(), DS_DEFAULTED);
	// This message is a plain print and not a warning, so the captured output is searched
	// directly.
	EXPECT_NE(common->printed.find("axMegaTexture: failed to open megaTextures/world.mega\n"), std::string::npos);
	EXPECT_EQ(Material("textures/noTable")->GetState(), DS_DEFAULTED);
	EXPECT_TRUE(Warned("Bad term 'noTable'"));
	EXPECT_EQ(Material("textures/open")->GetState(), DS_DEFAULTED);
}

// Equal constants share one register, which keeps the register count low. Comparing indexes rather
// than values proves the sharing.
TEST_F(MaterialTest, ScrollSharesItsConstants) {
	const axMaterial *material = Only("{ { map _white scroll time * 0.1, 0 } }");
	const textureStage_t &ts = material->GetStage(0)->texture;
	ASSERT_EQ(material->GetNumOps(), 1);
	EXPECT_EQ(material->GetOps()[0].opType, OP_TYPE_MULTIPLY);
	// The offset 0 and the matrix's 0 and 1 are the same registers.
	EXPECT_EQ(ts.matrix[1][2], ts.matrix[0][1]);
	EXPECT_EQ(ts.matrix[1][0], ts.matrix[0][1]);
	EXPECT_EQ(ts.matrix[0][0], ts.matrix[1][1]);
	// An unset color component is 1 and uses the same register as the matrix diagonal.
	EXPECT_EQ(ts.matrix[0][0], material->GetStage(0)->color[0]);
	EXPECT_FLOAT_EQ(Evaluate(material, 5000)[ts.matrix[0][2]], 0.5f);
}

// Puts each expression in a material's red and reads it back twice, once evaluated and once from
// the constant registers.
TEST_F(MaterialTest, ExpressionsEvaluateThroughTheMaterial) {
	struct expressionCase_t {
		const char *expression;
		float value;
	};
	// Operators of equal rank group from the right: 8 / 4 / 2 is 8 / (4 / 2) = 4, and 2 - 1 - 1 is
	// 2 - (1 - 1) = 2. The remainder takes the sign of the left operand, so -7 % 3 is -1. A zero
	// divisor gives 0, and so does the smallest integer % -1, which in plain C++ would overflow.
	// Comparisons and && yield 1 or 0.
	const expressionCase_t cases[] = {
		{"8 / 4 / 2", 4.0f},
		{"2 - 1 - 1", 2.0f},
		{"-7 % 3", -1.0f},
		{"5 % 0", 0.0f},
		{"-2147483648 % -1", 0.0f},
		{"(1 + 2) * 3 >= 9 && 1 != 2", 1.0f},
	};
	int index = 0;
	for (const expressionCase_t &c : cases) {
		const std::string name = "textures/e" + std::to_string(index++);
		Define(name.c_str(), ("{ { map _white red " + std::string(c.expression) + " } }").c_str());
	}
	Start();
	// Counting restarts so that the second loop builds the same names, textures/e0 onwards, in the
	// same order.
	index = 0;
	for (const expressionCase_t &c : cases) {
		const std::string name = "textures/e" + std::to_string(index++);
		const axMaterial *material = Material(name.c_str());
		const int red = material->GetStage(0)->color[0];
		EXPECT_EQ(Evaluate(material)[red], c.value) << c.expression;
		// Nothing read changes, so the registers were evaluated once.
		ASSERT_NE(material->ConstantRegisters(), nullptr) << c.expression;
		EXPECT_EQ(material->ConstantRegisters()[red], c.value) << c.expression;
	}
}

// A plain number needs no operation: red, green and blue refer to one constant register, and the
// untouched alpha refers to the constant 1.
TEST_F(MaterialTest, RgbOfANumberEmitsNoOp) {
	const axMaterial *material = Only("{ { map _white rgb 0.5 } }");
	const shaderStage_t *stage = material->GetStage(0);
	EXPECT_EQ(material->GetNumOps(), 0);
	EXPECT_EQ(stage->color[0], stage->color[1]);
	EXPECT_EQ(stage->color[0], stage->color[2]);
	EXPECT_EQ(material->GetExpressionRegisters()[stage->color[0]], 0.5f);
	EXPECT_EQ(material->GetExpressionRegisters()[stage->color[3]], 1.0f);
	// With r_useConstantMaterials at 0 the constant registers are withheld even from a material
	// that has nothing to compute.
	r_useConstantMaterials.SetInteger(0);
	EXPECT_EQ(material->ConstantRegisters(), nullptr);
}

// An expression that reads time can't be evaluated once in advance, so callers get null and have
// to evaluate for the view: 250 ms is 0.25, times 2 is 0.5.
TEST_F(MaterialTest, TimeLeavesNoConstantRegisters) {
	const axMaterial *material = Only("{ { map _white alpha time * 2 } }");
	EXPECT_EQ(material->ConstantRegisters(), nullptr);
	EXPECT_EQ(Evaluate(material, 250)[material->GetStage(0)->color[3]], 0.5f);
}

TEST_F(MaterialTest, PrintListsRegistersAndOps) {
	DefineTable("sinTable", "{ { 0, 1, 0, -1 } }");
	const axMaterial *material = Only("{ { map _white red time * 2 green sinTable[ time ] blue sound } }");
	// Start-up and parsing may have printed already, and the comparison below covers the whole
	// output.
	common->printed.clear();
	material->Print();
	// The listing begins at 21, after the predefined registers, of which 0 is time. 21 is the 1 of
	// the unset alpha and 22 the constant 2; 23 to 25 are results, still 0 because printing
	// evaluates nothing. Table names are printed in lower case, and the sound operation shows 0
	// for operands it doesn't have.
	EXPECT_EQ(common->printed, "register 21: 1.000000\n"
							   "register 22: 2.000000\n"
							   "register 23: 0.000000\n"
							   "register 24: 0.000000\n"
							   "register 25: 0.000000\n"
							   "\n"
							   "23 = 0 OP_TYPE_MULTIPLY 22\n"
							   "24 = sintable[ 0 ]\n"
							   "25 = 0 OP_TYPE_SOUND 0\n");
}

TEST_F(MaterialTest, SoundMapsDrawTheSoundSystemsOutput) {
	Define("textures/wave", "{ { soundmap waveform } }");
	Define("textures/missing", "{ { soundmap } }");
	Start();
	const axMaterial *wave = Material("textures/wave");
	ASSERT_NE(wave->GetStage(0)->texture.cinematic, nullptr);
	EXPECT_EQ(wave->CinematicLength(), -1);
	EXPECT_FALSE(Warned("had stage with no image"));
	// Closing also clears the stage's pointer, although the material is reached through a const
	// pointer.
	wave->CloseCinematic();
	EXPECT_EQ(wave->GetStage(0)->texture.cinematic, nullptr);
	// The result is not needed; the look-up is what parses the text and raises the warning.
	Material("textures/missing");
	EXPECT_TRUE(Warned("missing parameter for 'soundmap' keyword in material 'textures/missing'"));
}

TEST_F(MaterialTest, WithTheRenderThreadAVideoGetsAnImageOfItsOwn) {
	glimpRenderThreadEnabled = true;
	const axMaterial *material = Only("{ { videomap loop video/intro.roq } }");
	// The flag is global and matters during the parse. It is put back before the first ASSERT,
	// which could otherwise leave the test early with the flag still set for later ones.
	glimpRenderThreadEnabled = false;
	const textureStage_t &ts = material->GetStage(0)->texture;
	ASSERT_NE(ts.cinematic, nullptr);
	ASSERT_NE(ts.image, nullptr);
	EXPECT_STREQ(ts.image->imgName.Text(), "cinematic_temp");
	// Image and stage refer to the same cinematic, so the video can be reached from either.
	EXPECT_EQ(ts.image->cinematic, ts.cinematic);
}

// loop is taken as the option and not as a file name, which leaves the keyword without its
// parameter.
TEST_F(MaterialTest, AVideoMapWithoutANameWarns) {
	const axMaterial *material = Only("{ { videomap loop } }");
	EXPECT_TRUE(Warned("missing parameter for 'videoMap' keyword in material 'textures/test'"));
	EXPECT_EQ(material->GetStage(0)->texture.cinematic, nullptr);
}

} // namespace
