// Particle declarations: stage keywords, writing back, errors and bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/decl/DeclParticle.h"
#include "framework/decl/DeclTable.h"
#include "renderer/material/Material.h"
#include "tests/framework/decl/DeclTest.h"

namespace {

// Values that "%.3f" keeps, in the forms the writer writes.
const char *const smokeText = "particle smoke {\n"
							  "\tdepthHack 0.5\n"
							  "\t{\n"
							  "\t\tcount 12\n"
							  "\t\tmaterial textures/smoke\n"
							  "\t\tanimationFrames 4\n"
							  "\t\tanimationRate 2.5\n"
							  "\t\ttime 2.25\n"
							  "\t\tcycles 3\n"
							  "\t\ttimeOffset 0.125\n"
							  "\t\tdeadTime 0.75\n"
							  "\t\tbunching 0.5\n"
							  "\t\tdistribution sphere 4 5 6 0.25\n"
							  "\t\tdirection outward 0.5\n"
							  "\t\torientation aimed 3 0.25\n"
							  "\t\tcustomPath spherical 10 2\n"
							  "\t\tentityColor 1\n"
							  "\t\tspeed 2 to 10\n"
							  "\t\tsize ramp\n"
							  "\t\taspect 1.5\n"
							  "\t\trotation 0 to 90\n"
							  "\t\tangle 45\n"
							  "\t\trandomDistribution 0\n"
							  "\t\tboundsExpansion 2\n"
							  "\t\tfadeIn 0.2\n"
							  "\t\tfadeOut 0.3\n"
							  "\t\tfadeIndex 0.5\n"
							  "\t\tcolor 0.5 0.25 1 1\n"
							  "\t\tfadeColor 0 0.5 0 1\n"
							  "\t\toffset 1 2 3\n"
							  "\t\tgravity world 2\n"
							  "\t}\n"
							  "\t{\n"
							  "\t\tcustomPath drip 3\n"
							  "\t\tgravity 4\n"
							  "\t}\n"
							  "}\n";

// Tables are compared by pointer, so both parameters must have resolved to the same table
// declaration.
void ExpectSameParm(const axParticleParm &a, const axParticleParm &b) {
	EXPECT_EQ(a.table, b.table);
	EXPECT_EQ(a.from, b.from);
	EXPECT_EQ(a.to, b.to);
}

// Exact comparison of floats works here because the source text uses only numbers that survive
// being written with three decimals.
void ExpectSameStage(const axParticleStage &a, const axParticleStage &b) {
	EXPECT_EQ(a.material, b.material);
	EXPECT_EQ(a.count, b.count);
	EXPECT_EQ(a.cycles, b.cycles);
	EXPECT_EQ(a.cycleMs, b.cycleMs);
	EXPECT_EQ(a.bunching, b.bunching);
	EXPECT_EQ(a.time, b.time);
	EXPECT_EQ(a.timeOffset, b.timeOffset);
	EXPECT_EQ(a.deadTime, b.deadTime);
	EXPECT_EQ(a.distributionType, b.distributionType);
	EXPECT_EQ(a.directionType, b.directionType);
	EXPECT_EQ(a.orientation, b.orientation);
	EXPECT_EQ(a.customPathType, b.customPathType);
	// All four slots are compared, including those the chosen type does not use, so a stray value
	// left by the second parse would show up too.
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(a.distributionParms[i], b.distributionParms[i]);
		EXPECT_EQ(a.directionParms[i], b.directionParms[i]);
		EXPECT_EQ(a.orientationParms[i], b.orientationParms[i]);
	}
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(a.customPathParms[i], b.customPathParms[i]);
	}
	ExpectSameParm(a.speed, b.speed);
	ExpectSameParm(a.rotation, b.rotation);
	ExpectSameParm(a.size, b.size);
	ExpectSameParm(a.aspect, b.aspect);
	EXPECT_EQ(a.gravity, b.gravity);
	EXPECT_EQ(a.worldGravity, b.worldGravity);
	EXPECT_EQ(a.randomDistribution, b.randomDistribution);
	EXPECT_EQ(a.entityColor, b.entityColor);
	EXPECT_TRUE(a.offset == b.offset);
	EXPECT_EQ(a.animationFrames, b.animationFrames);
	EXPECT_EQ(a.animationRate, b.animationRate);
	EXPECT_EQ(a.angle, b.angle);
	EXPECT_TRUE(a.color == b.color);
	EXPECT_TRUE(a.fadeColor == b.fadeColor);
	EXPECT_EQ(a.fadeIn, b.fadeIn);
	EXPECT_EQ(a.fadeOut, b.fadeOut);
	EXPECT_EQ(a.fadeIndex, b.fadeIndex);
	EXPECT_EQ(a.boundsExpansion, b.boundsExpansion);
}

// Starting the manager is left to the tests, because each adds its own particle file first. The
// table file belongs to the fixture since the sample text's "size ramp" refers to it.
class DeclParticle : public axDeclTest {
protected:
	void SetUp() override {
		axDeclTest::SetUp();
		files.AddFile("materials/tables.mtr", "table ramp { { 0, 1 } }\n");
	}
	// Casts away const so that tests can rewrite the declaration's text and store it.
	axDeclParticle *Particle(const char *name) {
		return const_cast<axDeclParticle *>(Find<axDeclParticle>(DECL_PARTICLE, name));
	}
};

TEST_F(DeclParticle, ParsesEveryStageKeyword) {
	files.AddFile("particles/smoke.prt", smokeText);
	StartDecls();
	const axDeclParticle *smoke = Particle("smoke");
	ASSERT_EQ(smoke->stages.Num(), 2);
	const axParticleStage &stage = *smoke->stages[0];
	EXPECT_EQ(smoke->depthHack, 0.5f);
	EXPECT_EQ(stage.count, 12);
	EXPECT_STREQ(stage.material->GetName(), "textures/smoke");
	// The cycle is the time plus the dead time in milliseconds: (2.25 + 0.75) * 1000 = 3000. The
	// three cycles do not multiply it.
	EXPECT_EQ(stage.cycleMs, 3000);
	EXPECT_EQ(stage.distributionType, PDIST_SPHERE);
	EXPECT_EQ(stage.distributionParms[3], 0.25f);
	// The keyword "spherical" selects the orbit path; the names in the text and in the enumeration
	// differ.
	EXPECT_EQ(stage.customPathType, PPATH_ORBIT);
	EXPECT_EQ(stage.speed.from, 2.0f);
	EXPECT_EQ(stage.speed.to, 10.0f);
	// A word in place of a number is taken as a table name, and the parameter keeps a pointer to
	// that declaration.
	EXPECT_EQ(stage.size.table, Find<axDeclTable>(DECL_TABLE, "ramp"));
	// A single number without "to" sets both ends, which makes the parameter constant.
	EXPECT_EQ(stage.aspect.from, 1.5f);
	EXPECT_EQ(stage.aspect.to, 1.5f);
	EXPECT_TRUE(stage.worldGravity);
	EXPECT_EQ(stage.gravity, 2.0f);
	EXPECT_EQ(smoke->stages[1]->customPathType, PPATH_DRIP);
	EXPECT_FALSE(smoke->stages[1]->worldGravity);
	// The second stage gives no count, so this is what a parsed stage starts with. A particle that
	// falls back to its default has 20 instead.
	EXPECT_EQ(smoke->stages[1]->count, 100);
}

TEST_F(DeclParticle, SurvivesParseWriteParse) {
	files.AddFile("particles/smoke.prt", smokeText);
	StartDecls();
	axDeclParticle *smoke = Particle("smoke");
	// The text has to be regenerated before it is fetched, or the copy would be the original
	// source and the writer would go untested.
	ASSERT_TRUE(smoke->RegenerateText());
	// One more than the text length leaves room for the terminating zero.
	std::vector<char> text(smoke->GetTextLength() + 1);
	smoke->GetText(text.data());
	std::string copy = text.data();
	// The 14 is the length of "particle smoke". The copy needs its own name so that both particles
	// exist side by side and can be compared.
	copy.replace(copy.find("particle smoke"), 14, "particle copy");
	files.AddFile("particles/copy.prt", copy);
	// The folder was read when the manager started; registering it again picks up the file added
	// since.
	declManager->RegisterDeclFolder("particles", ".prt", DECL_PARTICLE);
	const axDeclParticle *parsed = Particle("copy");
	// A defaulted particle has stages as well, so the state is checked before the fields are
	// compared.
	ASSERT_EQ(parsed->GetState(), DS_PARSED);
	EXPECT_EQ(parsed->depthHack, smoke->depthHack);
	ASSERT_EQ(parsed->stages.Num(), smoke->stages.Num());
	for (int i = 0; i < parsed->stages.Num(); i++) {
		ExpectSameStage(*smoke->stages[i], *parsed->stages[i]);
	}
	EXPECT_NE(copy.find("\t\tcustomPath spherical 10.000 2.000 \n"), std::string::npos);
	EXPECT_NE(copy.find("\t\tdistribution\t\tsphere 4.000 5.000 6.000 0.250 \n"), std::string::npos);
	EXPECT_NE(copy.find("\t\trotation\t\t\t\t \"0.000\"  to \"90.000\"\n"), std::string::npos);
}

TEST_F(DeclParticle, StageErrorsAndBadTokens) {
	files.AddFile("particles/bad.prt",
		"particle cylinder5 { { distribution cylinder 1 2 3 4 5\n } }\n"
		"particle badword { wobble }\n"
		"particle badpath { { customPath circle 1 } }\n"
		"particle empty { }\n"
		"particle still { { time 0 } }\n"
		"particle gravity2 { { gravity 2 } }\n"
		"particle bydefault { }\n");
	StartDecls();
	const axDeclParticle *cylinder = Particle("cylinder5");
	EXPECT_TRUE(Warned("too many parms on line"));
	// Only four values fit. The fifth draws the warning, and the four before it are kept.
	EXPECT_EQ(cylinder->stages[0]->distributionParms[3], 4.0f);

	EXPECT_EQ(Particle("badword")->GetState(), DS_DEFAULTED);
	EXPECT_TRUE(Warned("bad token wobble"));
	// A defaulted particle still owns one stage, so code that uses it has something to draw. The
	// assertion guards the index below.
	ASSERT_EQ(Particle("badword")->stages.Num(), 1);
	EXPECT_EQ(Particle("badword")->stages[0]->count, 20);

	Particle("badpath");
	EXPECT_TRUE(Warned("bad path type: circle"));

	// Neither a particle without stages nor one whose stage lasts no time yields sampled
	// positions, so both get a cube reaching 8 units each way.
	for (const char *name : {"empty", "still"}) {
		const axBounds &bounds = Particle(name)->bounds;
		EXPECT_TRUE(bounds[0] == axVec3(-8.0f, -8.0f, -8.0f)) << name;
		EXPECT_TRUE(bounds[1] == axVec3(8.0f, 8.0f, 8.0f)) << name;
	}
	// Gravity without the word "world" keeps its value and leaves the flag off.
	EXPECT_FALSE(Particle("gravity2")->stages[0]->worldGravity);
	EXPECT_EQ(Particle("gravity2")->stages[0]->gravity, 2.0f);
}

TEST_F(DeclParticle, BoundsHoldTheParticlesAndTheirSize) {
	files.AddFile("particles/p.prt", "particle box { {\ndistribution rect 10 20 30\nspeed 0\ngravity 0\nsize 4\n} }\n");
	StartDecls();
	const axBounds &bounds = Particle("box")->bounds;
	// With no speed or gravity the particles stay where they spawn, so only the box and the size
	// count. Both expected values lie 12 units beyond the box: -10 - 12 = -22 and 30 + 12 = 42.
	EXPECT_NEAR(bounds[0].x, -22.0f, 0.1f);
	EXPECT_NEAR(bounds[1].z, 42.0f, 0.1f);
}

// A stage of a very long time: its bounds are sampled over the first minute
// with a message, and its cycle saturates instead of overflowing.
TEST_F(DeclParticle, ALongTimeIsSampledOverItsFirstMinute) {
	files.AddFile("particles/p.prt", "particle endless { { time 3000000 speed 2 } }\n"
									 "particle minute { { time 60 speed 2 } }\n");
	StartDecls();
	// Clearing here works because the particle is parsed when first looked up, so its message
	// arrives afterwards and can be compared whole.
	common->printed.clear();
	const axDeclParticle *endless = Particle("endless");
	EXPECT_EQ(common->printed,
		"particle endless: a stage's time of 3e+06 seconds is sampled for its bounds over the first 60\n");
	// 3000000 seconds are 3000000000 milliseconds, more than the 2147483647 a 32-bit integer
	// holds.
	EXPECT_EQ(endless->stages[0]->cycleMs, INT32_MAX);
	EXPECT_GT(endless->bounds.GetVolume(), 0.0f);
	common->printed.clear();
	// Sixty seconds is exactly the sampling limit, so it passes without a message.
	EXPECT_EQ(Particle("minute")->stages[0]->cycleMs, 60000);
	EXPECT_EQ(common->printed, "");
}

TEST_F(DeclParticle, CustomPathNames) {
	axParticleStage stage;
	// Names are matched without regard to case, while the name read back is lower case.
	stage.SetCustomPathByName("HELIX");
	EXPECT_EQ(stage.customPathType, PPATH_HELIX);
	EXPECT_STREQ(stage.CustomPathName(), "helix");
	EXPECT_EQ(stage.CustomPathParmCount(), 5);
	// The stage is still on the helix path here, so this shows that an unknown name resets it and
	// does not keep the earlier choice.
	stage.SetCustomPathByName("unknown");
	EXPECT_EQ(stage.customPathType, PPATH_STANDARD);
	// Writing the field directly bypasses the setter. The three queries must treat a type outside
	// the known paths as standard.
	stage.customPathType = 9;
	EXPECT_STREQ(stage.CustomPathName(), "standard");
	EXPECT_STREQ(stage.CustomPathDescription(), "Standard");
	EXPECT_EQ(stage.CustomPathParmCount(), 0);
}

TEST_F(DeclParticle, StoreToFileAnswersTheWriteBack) {
	files.AddFile("particles/smoke.prt", smokeText);
	StartDecls();
	axDeclParticle *smoke = Particle("smoke");
	// A null file name writes back to the file the declaration came from.
	EXPECT_TRUE(smoke->StoreToFile(nullptr));
	// Position 0 means that the generated header opens the file.
	EXPECT_EQ(files.files["particles/smoke.prt"].bytes.find("\n\n/*\n\tGenerated by the Particle Editor."), 0u);
	files.refuseWrites = true;
	// A refused write must reach the caller as false.
	EXPECT_FALSE(smoke->StoreToFile(nullptr));
}

} // namespace
