// Hostile or careless edits of the vorn figure, repaired or refused.
#include <cstring>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/af/AF.h"
#include "tests/game/entities/af/AFEntityTest.h"
#include "tests/game/physics/AFTest.h"

namespace {

// One change to the shipped vorn figure: the text after the block's name
// (or anywhere, without one) replaced once.
struct edit_t {
	const char *block;
	const char *from;
	const char *to;
};

// The vorn figure under another name with the edits made.
std::string Variant(const std::string &name, const std::vector<edit_t> &edits) {
	std::string text = ShippedSourceFile("af/vorn.af");
	const std::string head = "articulatedFigure vorn {";
	text.replace(text.find(head), head.size(), "articulatedFigure " + name + " {");
	for (const edit_t &e : edits) {
		const size_t from = e.block[0] ? text.find(std::string("\"") + e.block + "\" {") : 0;
		const size_t at = text.find(e.from, from);
		EXPECT_NE(at, std::string::npos) << name << ": " << e.from;
		if (at != std::string::npos) {
			text.replace(at, std::strlen(e.from), e.to);
		}
	}
	return text;
}

// The shipped figure with what a hostile or careless file holds.
class AFHostileTest : public axAFEntityTest {
protected:
	bool Printed(const std::string &line) { return common->printed.find(line) != std::string::npos; }
	// The controller's line about the figure on the entity.
	static std::string Note(const char *figure, const char *entity, const std::string &text) {
		return std::string("axAF::Load: articulated figure '") + figure + "' for entity '" + entity + "': " + text +
			"\n";
	}
};

TEST_F(AFHostileTest, RepairedFiguresFallAndComeToRestOnTheFloor) {
	const struct {
		const char *name;
		std::vector<edit_t> edits;
		std::vector<std::string> lines;
	} cases[] = {
		{"bone0", {{"waist", "joint( \"chest\" ), 4", "joint( \"spine\" ), 4"}},
			{"body 'waist': its bone's two ends coincide; a bone 16 units long used"}},
		{"axis0", {{"knee_left", "axis ( 0, 1, 0 )", "axis ( 0, 0, 0 )"}},
			{"constraint 'knee_left': hinge axis ( 0 0 0 ) has no direction; ( 1 0 0 ) used"}},
		{"mass", {{"", "totalMass 150", "totalMass 1e39"}}, {"settings: totalMass inf is not a finite number; -1 used"}},
		{"hugemass", {{"", "totalMass 150", "totalMass 3e38"}},
			{"settings: totalMass 3e+38 leaves body 'pelvis' without a usable mass; the bodies' own masses used"}},
		{"limit", {{"elbow_left", "limit 0, 60, 0", "limit 0, 1e39, 0"}},
			{"constraint 'elbow_left': limit angle inf is no finite number; no limit used"}},
		{"density",
			{{"pelvis", "density 0.06", "density 0"}, {"waist", "density 1.6", "density -1"},
				{"chest", "density 1.5", "density 1.#QNAN"}, {"head", "density 0.04", "density 1e38"}},
			{"body 'pelvis': density 0 gives no usable mass; 0.2 used",
				"body 'waist': density -1 gives no usable mass; 0.2 used",
				"body 'chest': density nan gives no usable mass; 0.2 used",
				"body 'head': density 1e+38 gives no usable mass; 0.2 used"}},
		{"kind",
			{{"", "ballAndSocketJoint \"ankle_left\" {", "fixed \"ankle_left\" { body1 \"foot_left\" body2 \"shin_left\" }\n"
														 "ballAndSocketJoint \"ankle_left2\" {"},
				{"ankle_left2", "body2 \"shin_left\"", "body2 \"foot_left\""}},
			{"constraint 'ankle_left2': it joins body 'foot_left' to itself; left out"}},
		// Springs whose numbers would put no number into the solver.
		{"spring",
			{{"", "ballAndSocketJoint \"ankle_right\" {",
				"spring \"rest\" { body1 \"foot_right\" body2 \"shin_right\" anchor1 joint( \"foot_right\" ) "
				"anchor2 ( 0, 0, 40 ) restLength -2 }\n"
				"spring \"stretchy\" { body1 \"foot_right\" body2 \"shin_right\" anchor1 joint( \"foot_right\" ) "
				"anchor2 ( 0, 0, 40 ) stretch 1.#QNAN }\n"
				"spring \"squash\" { body1 \"foot_right\" body2 \"shin_right\" anchor1 joint( \"foot_right\" ) "
				"anchor2 ( 0, 0, 40 ) compress -3 restLength 4 }\n"
				"ballAndSocketJoint \"ankle_right\" {"}},
			{"constraint 'rest': its restLength -2 is negative; left out",
				"constraint 'stretchy': its stretch nan is no finite number; left out",
				"constraint 'squash': its compress -3 is negative; left out"}},
	};
	std::string file;
	for (const auto &c : cases) {
		file += Variant(std::string("vorn_") + c.name, c.edits);
	}
	AddDecls("af/hostile.af", file);
	std::vector<axAFEntity_Generic *> ragdolls;
	for (const auto &c : cases) {
		const std::string figure = std::string("vorn_") + c.name;
		common->Clear();
		// A push at the hips: a figure on its feet otherwise stands as its
		// joints' friction holds it, the one with a welded ankle best.
		axAFEntity_Generic *ragdoll = SpawnRagdoll(c.name,
			{{"articulatedFigure", figure.c_str()}, {"origin", "0 0 1"}, {"init_velocity", "0 -50 0"}});
		ASSERT_NE(ragdoll, nullptr) << c.name;
		for (const std::string &line : c.lines) {
			EXPECT_TRUE(Printed(Note(figure.c_str(), c.name, line))) << c.name << "\n" << common->printed;
		}
		ragdoll->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
		ragdolls.push_back(ragdoll);
	}
	// The figure with a welded ankle lands stiffer and settles last.
	RunUntil(gameLocal.time + 10000);
	for (const axAFEntity_Generic *ragdoll : ragdolls) {
		const axPhysics_AF *phys = const_cast<axAFEntity_Generic *>(ragdoll)->GetAFPhysics();
		EXPECT_TRUE(phys->IsAtRest()) << ragdoll->GetName();
		for (int i = 0; i < phys->GetNumBodies(); i++) {
			const axBounds &bounds = phys->GetAbsBounds(i);
			EXPECT_GT(LowestPoint(*phys->GetBody(i)), 0.0f) << ragdoll->GetName() << " " << phys->GetBody(i)->GetName().Text();
			EXPECT_LT(bounds[0].z, 20.0f) << ragdoll->GetName() << " " << phys->GetBody(i)->GetName().Text();
		}
	}
}

// What no figure can be built from: the controller refuses the figure, each
// with its line, and leaves nothing of it in the clip world.
TEST_F(AFHostileTest, FiguresThatCannotBeBuiltAreRefusedAtLoad) {
	const std::string whole = Variant("vorn_cut", {});
	const struct {
		const char *name;
		std::string text;
		std::string line;
	} cases[] = {
		{"vorn_nowhere", Variant("vorn_nowhere", {{"head", "origin joint( \"head\" )", "origin ( 1e39, 0, 0 )"}}),
			"body 'head': its place or shape holds a value that is no finite number; the figure is not loaded"},
		{"vorn_flat", Variant("vorn_flat", {{"foot_left", "( -2, -2, -4 ), ( 6, 2, 0 )", "( -2, -2, 0 ), ( 6, 2, 0 )"}}),
			"body 'foot_left': its shape holds no volume; the figure is not loaded"},
		// Cut inside a body: the constraints that would hold the rest are gone.
		{"vorn_cut", whole.substr(0, whole.find("containedJoints \"thigh_left\"") + 28),
			"its declaration was not read whole; it is not loaded"},
	};
	std::string file;
	for (const auto &c : cases) {
		file += c.text + "\n";
	}
	AddDecls("af/refused.af", file);
	axAnimatedEntity *figure =
		static_cast<axAnimatedEntity *>(SpawnArgs({{"classname", "vorn_animated"}, {"name", "figure"}}));
	ASSERT_NE(figure, nullptr);
	for (const auto &c : cases) {
		axAF af;
		af.SetAnimator(figure->GetAnimator());
		common->Clear();
		EXPECT_FALSE(af.Load(figure, c.name)) << c.name;
		EXPECT_FALSE(af.IsLoaded()) << c.name;
		EXPECT_TRUE(Printed(Note(c.name, "figure", c.line))) << c.name << "\n" << common->printed;
		EXPECT_EQ(af.GetPhysics()->GetNumBodies(), 0) << c.name;
	}
	// The cut declaration says where its text ends.
	EXPECT_TRUE(Printed("articulated figure 'vorn_cut' ends before its closing brace, after body \"thigh_left\"; it "
						"is not loaded\n"))
		<< common->printed;
}

}
