// Entities' script events: targets, keys, distances, calls and curves.
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "lib/geometry/Curve_BSpline.h"
#include "lib/geometry/Curve_CatmullRomSpline.h"
#include "lib/geometry/Curve_NURBS.h"
#include "lib/geometry/Curve_NonUniformBSpline.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/script/ScriptValues.h"

namespace {

// Runs short script functions against spawned entities and reads the outcome from the script's
// global variables, while the curve test calls GetSpline directly. The script tests compile
// eventScript first, spawn the entities it refers to with $, then run one function at a time
// through Error or Fails. A script error drops the room, so a test that provokes two of them calls
// StartAgain and repeats its whole setup in between.
class EntityEventTest : public axEntityTest {
protected:
	float Float(const char *name) const { return ScriptFloat(gameLocal.program, name); }
	std::string String(const char *name) const { return ScriptString(gameLocal.program, name); }
	std::string Error(const char *function) { return ScriptRunError(gameLocal.program, function); }
	// Whether the error of the function holds the text.
	bool Fails(const char *function, const std::string &text) {
		const std::string error = Error(function);
		// The expectation prints the function and the error it really gave, so callers can ignore
		// the returned bool.
		EXPECT_NE(error.find(text), std::string::npos) << function << ": " << error;
		return error.find(text) != std::string::npos;
	}
};

// Results are counted where one function checks several things: none gains 1 for each index
// outside the targets, and avoided gains 1 for each of 20 draws that gives $b. The entity nobody
// is never assigned, so distanceTo gets no entity there.
const char *const eventScript =
	"float called;\n"
	"object tester { void one(); void two(float a, float b); };\n"
	"void tester::one() { called = 1; }\n"
	"void tester::two(float a, float b) {}\n"
	"float picked, none, far, near, avoided, ran, parm;\n"
	"string first, second, third;\n"
	"entity nobody, enemy;\n"
	"void targets() {\n"
	"  if ($relay.getTarget(1.9) == $b) { picked = 1; }\n"
	"  if (!$relay.getTarget(2)) { none = 1; }\n"
	"  if (!$relay.getTarget(-1)) { none = none + 1; }\n"
	"  float i;\n"
	"  for (i = 0; i < 20; i++) { if ($relay.randomTarget(\"a\") == $b) { avoided = avoided + 1; } }\n"
	"}\n"
	"void keys() {\n"
	"  first = $relay.getNextKey(\"target\", \"\");\n"
	"  second = $relay.getNextKey(\"target\", first);\n"
	"  third = $relay.getNextKey(\"target\", second);\n"
	"}\n"
	"void distances() { far = $relay.distanceTo(nobody); near = $relay.distanceTo($a); }\n"
	"void callOne() { $scripted.callFunction(\"one\"); }\n"
	"void callTwo() { $scripted.callFunction(\"two\"); }\n"
	"void callMissing() { $scripted.callFunction(\"three\"); }\n"
	"void enemyKey() { enemy = $relay.getEntityKey(\"enemy\"); ran = 2; }\n"
	"void parmLow() { parm = $relay.getShaderParm(-1); }\n"
	"void parmHigh() { parm = $relay.getShaderParm(12); }\n"
	"void parmTop() { parm = $relay.getShaderParm(11); }\n";

TEST_F(EntityEventTest, TargetsKeysAndDistancesFromScripts) {
	// A lambda because the room is needed twice. From relay at 0 0 16 to a at 3 4 16 is the square
	// root of 9 + 16, so 5 units. No entity is called ghost, which leaves the enemy key without a
	// match.
	const auto start = [this] {
		Compile(eventScript);
		SpawnTest("relay", {{"origin", "0 0 16"}, {"target1", "a"}, {"target2", "b"}, {"enemy", "ghost"},
							   {"shaderParm11", "0.5"}});
		SpawnTest("a", {{"origin", "3 4 16"}});
		SpawnTest("b");
		// The relay is spawned before a and b, so its target names are looked up here, once both
		// exist.
		gameLocal.FindEntity("relay")->FindTargets();
	};
	start();

	EXPECT_EQ(Error("targets"), "");
	EXPECT_EQ(Float("picked"), 1.0f) << "1.9 is index 1";
	EXPECT_EQ(Float("none"), 2.0f);
	EXPECT_EQ(Float("avoided"), 20.0f) << "the named target is never drawn";

	EXPECT_EQ(Error("keys"), "");
	// getNextKey gives the name of a key, not its value, and each result is passed back in to find
	// the one after it.
	EXPECT_EQ(String("first"), "target1");
	EXPECT_EQ(String("second"), "target2");
	EXPECT_EQ(String("third"), "");

	EXPECT_EQ(Error("distances"), "");
	// The fixed distance that stands for no entity.
	EXPECT_EQ(Float("far"), 262144.0f);
	EXPECT_EQ(Float("near"), 5.0f);

	// A missing entity is a warning, and the thread goes on.
	common->Clear();
	EXPECT_EQ(Error("enemyKey"), "");
	// This is set by the statement after getEntityKey, so it shows that the script went on past
	// the warning.
	EXPECT_EQ(Float("ran"), 2.0f);
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_NE(common->warnings[0].find("Couldn't find entity 'ghost' specified in 'enemy' key in entity 'relay'"),
		std::string::npos)
		<< common->warnings[0];

	// 11 is the highest index accepted; the two failing calls below use -1 and 12, the nearest on
	// either side.
	EXPECT_EQ(Error("parmTop"), "");
	EXPECT_EQ(Float("parm"), 0.5f);
	// The errors drop the room: the second starts it again.
	Fails("parmLow", "shader parm index (-1) out of range");
	StartAgain();
	start();
	Fails("parmHigh", "shader parm index (12) out of range");
}

TEST_F(EntityEventTest, CallFunctionTakesOnlyFunctionsOfSelfAlone) {
	const auto start = [this] {
		Compile(eventScript);
		SpawnTest("scripted", {{"scriptobject", "tester"}});
	};
	start();
	// one takes no parameters besides its object, so callFunction can run it. two asks for two
	// floats that callFunction has no way to pass, and is refused.
	EXPECT_EQ(Error("callOne"), "");
	EXPECT_EQ(Float("called"), 1.0f);
	// The errors drop the room: the second starts it again.
	Fails("callTwo", "Function 'two' has the wrong number of parameters for 'callFunction'");
	StartAgain();
	start();
	Fails("callMissing", "Unknown function 'three' in 'tester'");
}

// What "curve_" keys build: the kind named, clamped, a value every 100 ms;
// counts the text cannot hold give no curve and a warning.
TEST_F(EntityEventTest, CurveKeysBuildTheirKindOrNothing) {
	// values is the number of control points expected, with 0 for no curve and a warning. A point
	// takes three numbers, so a count of 3 needs nine and the text with six is refused, as are
	// texts that lack a bracket.
	struct Case {
		const char *key;
		const char *value;
		int values;
	} cases[] = {
		{"curve_CatmullRomSpline", "2 ( 0 0 0 10 0 0 )", 2},
		{"curve_nubs", "3 ( 0 0 0 10 0 0 20 0 0 )", 3},
		{"curve_NURBS", "1 ( 1 2 3 )", 1},
		{"curve_other", "2 ( 0 0 0 10 0 0 )", 2},
		{"curve_CatmullRomSpline", "0 ( )", 0},
		{"curve_CatmullRomSpline", "-2 ( 0 0 0 10 0 0 )", 0},
		{"curve_CatmullRomSpline", "3 ( 0 0 0 10 0 0 )", 0},
		{"curve_CatmullRomSpline", "2 ( 0 0 0 10 0", 0},
		{"curve_CatmullRomSpline", "2 0 0 0 10 0 0", 0},
	};
	int n = 0;
	for (const Case &c : cases) {
		const std::string name = "path" + std::to_string(n++);
		axTestEntity *ent = SpawnTest(name.c_str(), {{c.key, c.value}});
		// Cleared after the spawn so that printed holds only the output of GetSpline, which is
		// compared as a whole.
		common->Clear();
		axCurve_Spline<axVec3> *curve = ent->GetSpline();
		if (c.values == 0) {
			EXPECT_EQ(curve, nullptr) << c.value;
			EXPECT_EQ(common->printed, std::string("WARNING: invalid curve '") + c.key + "' on entity '" + name + "'\n");
			continue;
		}
		ASSERT_NE(curve, nullptr) << c.value;
		EXPECT_EQ(curve->GetNumValues(), c.values) << c.value;
		EXPECT_EQ(curve->GetBoundaryType(), BOUNDARY_CLAMPED);
		// Times start at 0, so three points end at 200 ms and a single point is at 0.
		EXPECT_EQ(curve->GetTime(c.values - 1), 100.0f * static_cast<float>(c.values - 1));
		const std::string kind = c.key;
		if (kind == "curve_CatmullRomSpline") {
			EXPECT_NE(dynamic_cast<axCurve_CatmullRomSpline<axVec3> *>(curve), nullptr);
		} else if (kind == "curve_NURBS") {
			EXPECT_NE(dynamic_cast<axCurve_NURBS<axVec3> *>(curve), nullptr);
		} else if (kind == "curve_nubs") {
			EXPECT_NE(dynamic_cast<axCurve_NonUniformBSpline<axVec3> *>(curve), nullptr);
			// The cast above would also accept a class derived from the non-uniform spline; this
			// one rules out the NURBS kind.
			EXPECT_EQ(dynamic_cast<axCurve_NURBS<axVec3> *>(curve), nullptr);
		} else {
			// A kind that is not known falls back to a plain B-spline of order 4.
			axCurve_BSpline<axVec3> *bspline = dynamic_cast<axCurve_BSpline<axVec3> *>(curve);
			ASSERT_NE(bspline, nullptr);
			EXPECT_EQ(dynamic_cast<axCurve_NonUniformBSpline<axVec3> *>(curve), nullptr);
			EXPECT_EQ(bspline->GetOrder(), 4);
		}
		// GetSpline hands over a curve that the caller must delete.
		delete curve;
	}
}

} // namespace
