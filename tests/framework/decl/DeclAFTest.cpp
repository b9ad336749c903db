// Articulated-figure declarations: parsing, writing back and editing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/decl/DeclAF.h"
#include "tests/framework/decl/DeclTest.h"

namespace {

// The figure most tests below start from. Its bodies are written as torso, head, pelvis, and
// pelvis is the one attached to "origin", which makes the parser reorder them. The constraints
// keep their order: weld 0, neck 1, waist 2, knee 3, rail 4, bounce 5. The tests use these
// indices, so adding or moving a block means updating them. The fractions are exact in binary,
// such as 0.125, which lets the values be compared with plain equality after a trip through text.
const char *const figureText = "articulatedFigure figure {\n"
							   "settings {\n"
							   "\tmodel \"models/guy.md5mesh\"\n"
							   "\tskin \"skins/guy\"\n"
							   "\tfriction 0.25, 0.5, 0.75, 0.125\n"
							   "\tsuspendSpeed 1, 2, 3, 4\n"
							   "\tnoMoveTime 2\n"
							   "\tnoMoveTranslation 5\n"
							   "\tnoMoveRotation 6\n"
							   "\tminMoveTime 0.5\n"
							   "\tmaxMoveTime 8\n"
							   "\ttotalMass 120\n"
							   "\tcontents solid, playerclip\n"
							   "\tclipMask none, corpse\n"
							   "\tselfCollision 0\n"
							   "}\n"
							   "body \"torso\" {\n"
							   "\tjoint \"spine\"\n"
							   "\tmod both\n"
							   "\tmodel cylinder( ( -4, -4, -8 ), ( 4, 4, 8 ), 6 )\n"
							   "\torigin bonecenter( \"spine\", \"neck\" )\n"
							   "\tangles ( 10, 20, 30 )\n"
							   "\tdensity 0.5\n"
							   "\tinertiaScale (1 0 0 0 2 0 0 0 3)\n"
							   "\tfriction 0.125, 0.25, 0.5\n"
							   "\tcontents body\n"
							   "\tclipMask solid, monsterclip\n"
							   "\tselfCollision 1\n"
							   "\tfrictionDirection -( 1, 0, 0 )\n"
							   "\tcontactMotorDirection joint( \"neck\" )\n"
							   "\tcontainedJoints \"*spine -*neck\"\n"
							   "}\n"
							   "body \"head\" {\n"
							   "\tjoint \"neck\"\n"
							   "\tmodel bone( joint( \"neck\" ), joint( \"top\" ), 2.5 )\n"
							   "\torigin -joint( \"neck\" )\n"
							   "}\n"
							   "body \"pelvis\" {\n"
							   "\tjoint \"origin\"\n"
							   "\tmodel box( ( -1, -2, -3 ), ( 1, 2, 3 ) )\n"
							   "\torigin ( 0, 0, 4 )\n"
							   "}\n"
							   "fixed \"weld\" {\n\tbody1 \"torso\"\n\tbody2 \"head\"\n}\n"
							   "ballAndSocketJoint \"neck\" {\n"
							   "\tbody1 \"head\"\n\tbody2 \"torso\"\n"
							   "\tanchor joint( \"neck\" )\n"
							   "\tpyramidLimit ( 0, 0, 1 ), 30, 40, 50, ( 1, 0, 0 )\n"
							   "\tfriction 0.25\n"
							   "}\n"
							   "universalJoint \"waist\" {\n"
							   "\tbody1 \"pelvis\"\n\tbody2 \"torso\"\n"
							   "\tanchor ( 0, 0, 2 )\n"
							   "\tshafts ( 0, 0, -1 ), ( 0, 0, 1 )\n"
							   "\tconeLimit ( 0, 0, 1 ), 45\n"
							   "}\n"
							   "hinge \"knee\" {\n"
							   "\tbody1 \"pelvis\"\n\tbody2 \"world\"\n"
							   "\tanchor ( 1, 2, 3 )\n\taxis ( 0, 1, 0 )\n"
							   "\tlimit 10, 20, 30\n"
							   "}\n"
							   "slider \"rail\" {\n\tbody1 \"pelvis\"\n\tbody2 \"world\"\n\taxis ( 0, 0, 1 )\n}\n"
							   "spring \"bounce\" {\n"
							   "\tbody1 \"head\"\n\tbody2 \"world\"\n"
							   "\tanchor1 ( 0, 0, 1 )\n\tanchor2 ( 0, 0, 2 )\n"
							   "\tstretch 10\n\tcompress 20\n\tdamping 0.5\n"
							   "\trestLength 4\n\tminLength 1\n\tmaxLength 8\n"
							   "}\n"
							   "}\n";

// Stands in for a model's skeleton when vectors are evaluated. It knows two joints, neck at (1, 2,
// 3) and spine at (3, 2, 1). Any other name returns false and leaves the origin untouched, which
// is how the tests reach the unknown joint path with "top" and "nothing".
bool Joints(void *, const void *, const char *name, axVec3 &origin, axMat3 &axis) {
	axis = axMat3::identity;
	if (!std::strcmp(name, "neck")) {
		origin.Set(1.0f, 2.0f, 3.0f);
		return true;
	}
	if (!std::strcmp(name, "spine")) {
		origin.Set(3.0f, 2.0f, 1.0f);
		return true;
	}
	return false;
}

// Compares how a vector was written (its kind, joint names, literal and sign) and not its
// evaluated result, so two expressions that merely come out equal do not pass as the same.
void ExpectSameVector(const axAFVectorExpr &a, const axAFVectorExpr &b) {
	EXPECT_EQ(a.kind, b.kind);
	EXPECT_EQ(a.joint1, b.joint1);
	EXPECT_EQ(a.joint2, b.joint2);
	EXPECT_TRUE(a.value == b.value);
	EXPECT_EQ(a.negate, b.negate);
}

// Compares two figures field by field, with bodies and constraints matched by index, so a change
// of order fails as well. The figures' own names are left out because the copy has to be called
// something else.
void ExpectSameFigure(const axDeclAF &a, const axDeclAF &b) {
	EXPECT_EQ(a.model, b.model);
	EXPECT_EQ(a.skin, b.skin);
	EXPECT_EQ(a.linearFriction, b.linearFriction);
	EXPECT_EQ(a.angularFriction, b.angularFriction);
	EXPECT_EQ(a.contactFriction, b.contactFriction);
	EXPECT_EQ(a.constraintFriction, b.constraintFriction);
	EXPECT_TRUE(a.suspendSpeed == b.suspendSpeed);
	EXPECT_EQ(a.totalMass, b.totalMass);
	EXPECT_EQ(a.noMoveTime, b.noMoveTime);
	EXPECT_EQ(a.minMoveTime, b.minMoveTime);
	EXPECT_EQ(a.maxMoveTime, b.maxMoveTime);
	EXPECT_EQ(a.contents, b.contents);
	EXPECT_EQ(a.clipMask, b.clipMask);
	EXPECT_EQ(a.selfCollision, b.selfCollision);
	// The counts are asserted, not just expected: a mismatch leaves the function before the loop
	// can index past the shorter list.
	ASSERT_EQ(a.bodies.Num(), b.bodies.Num());
	for (int i = 0; i < a.bodies.Num(); i++) {
		const axAFBodyDef &x = *a.bodies[i];
		const axAFBodyDef &y = *b.bodies[i];
		EXPECT_EQ(x.name, y.name);
		EXPECT_EQ(x.jointName, y.jointName);
		EXPECT_EQ(x.jointMod, y.jointMod);
		EXPECT_EQ(x.modelType, y.modelType);
		ExpectSameVector(x.shapeVec1, y.shapeVec1);
		ExpectSameVector(x.shapeVec2, y.shapeVec2);
		EXPECT_EQ(x.numSides, y.numSides);
		EXPECT_EQ(x.width, y.width);
		EXPECT_EQ(x.density, y.density);
		ExpectSameVector(x.origin, y.origin);
		EXPECT_TRUE(x.angles == y.angles);
		EXPECT_TRUE(x.inertiaScale == y.inertiaScale);
		EXPECT_EQ(x.linearFriction, y.linearFriction);
		EXPECT_EQ(x.contactFriction, y.contactFriction);
		EXPECT_EQ(x.contents, y.contents);
		EXPECT_EQ(x.clipMask, y.clipMask);
		EXPECT_EQ(x.selfCollision, y.selfCollision);
		EXPECT_EQ(x.containedJoints, y.containedJoints);
		ExpectSameVector(x.frictionDirection, y.frictionDirection);
		ExpectSameVector(x.contactMotorDirection, y.contactMotorDirection);
	}
	ASSERT_EQ(a.constraints.Num(), b.constraints.Num());
	// The same fields are compared whatever the constraint's type, so a field its block did not
	// set has to hold the same default on both sides.
	for (int i = 0; i < a.constraints.Num(); i++) {
		const axAFConstraintDef &x = *a.constraints[i];
		const axAFConstraintDef &y = *b.constraints[i];
		EXPECT_EQ(x.name, y.name);
		EXPECT_EQ(x.type, y.type);
		EXPECT_EQ(x.body1, y.body1);
		EXPECT_EQ(x.body2, y.body2);
		EXPECT_EQ(x.friction, y.friction);
		EXPECT_EQ(x.limit, y.limit);
		ExpectSameVector(x.anchor, y.anchor);
		ExpectSameVector(x.axis, y.axis);
		ExpectSameVector(x.limitAxis, y.limitAxis);
		for (int k = 0; k < 3; k++) {
			EXPECT_EQ(x.limitAngles[k], y.limitAngles[k]);
		}
		EXPECT_EQ(x.stretch, y.stretch);
		EXPECT_EQ(x.maxLength, y.maxLength);
	}
}

class DeclAF : public axDeclTest {
protected:
	// The manager hands out const declarations; the cast lets the editing tests change them in
	// place. The result is null when no such declaration exists, as DefaultBodyAndContentsTexts
	// checks.
	axDeclAF *Figure(const char *name) { return const_cast<axDeclAF *>(Find<axDeclAF>(DECL_AF, name)); }
};

TEST_F(DeclAF, ParsesSettingsBodiesAndConstraints) {
	files.AddFile("af/figure.af", figureText);
	StartDecls();
	const axDeclAF *af = Figure("figure");
	// solid is 0x1 and playerclip 0x8, together 0x9. In the clip mask "none" adds no bits, which
	// leaves corpse, 0x400.
	EXPECT_EQ(af->contents, 0x9);
	EXPECT_EQ(af->clipMask, 0x400);
	EXPECT_EQ(af->constraintFriction, 0.125f);
	ASSERT_EQ(af->bodies.Num(), 3);
	// The body that follows the origin goes first, the first takes its place.
	EXPECT_EQ(af->bodies[0]->name, "pelvis");
	// This is a swap and not a shift: torso, head, pelvis becomes pelvis, head, torso, and head
	// keeps index 1.
	EXPECT_EQ(af->bodies[2]->name, "torso");
	// The 0x20 is in neither list in the text: it joins solid and monsterclip here, and in the
	// next line the 0x400 that head, having no clipMask of its own, takes from the settings.
	EXPECT_EQ(af->bodies[2]->clipMask, 0x1 | 0x10 | 0x20);
	EXPECT_EQ(af->bodies[1]->clipMask, 0x400 | 0x20);
	// Without a friction line of its own, head takes the first friction value of the settings.
	EXPECT_EQ(af->bodies[1]->linearFriction, 0.25f);
	ASSERT_EQ(af->constraints.Num(), 6);
	// The weld takes the settings' fourth friction value, 0.125, while the hinge below, also
	// without a friction line, has 0.5.
	EXPECT_EQ(af->constraints[0]->friction, 0.125f);
	EXPECT_EQ(af->constraints[1]->limit, axAFConstraintDef::LIMIT_PYRAMID);
	// A hinge's limit is stored as a cone limit, with its three numbers 10, 20 and 30 in
	// limitAngles.
	EXPECT_EQ(af->constraints[3]->limit, axAFConstraintDef::LIMIT_CONE);
	EXPECT_EQ(af->constraints[3]->friction, 0.5f);
	EXPECT_EQ(af->constraints[3]->limitAngles[2], 30.0f);
}

// Writes the parsed figure back to text, parses that text under a new name and compares the two
// results. The new name matters: asking for "figure" again would return the declaration already in
// memory, and nothing would be parsed a second time.
TEST_F(DeclAF, SurvivesParseWriteParse) {
	files.AddFile("af/figure.af", figureText);
	StartDecls();
	axDeclAF *af = Figure("figure");
	ASSERT_TRUE(af->RebuildText());
	// One byte more than the text length, for the terminating zero.
	std::vector<char> text(af->GetTextLength() + 1);
	af->GetText(text.data());
	// The search is case-sensitive, so it passes over the capital F in "articulatedFigure" and
	// finds the declaration's name.
	files.AddFile("af/copy.af", std::string(text.data()).replace(std::string(text.data()).find("figure"), 6, "copy"));
	// The folder is registered again because copy.af was added after StartDecls had run.
	declManager->RegisterDeclFolder("af", ".af", DECL_AF);
	const axDeclAF *copy = Figure("copy");
	ASSERT_NE(copy, nullptr);
	// The state separates a real parse from a declaration filled in with defaults.
	EXPECT_EQ(copy->GetState(), DS_PARSED);
	ExpectSameFigure(*af, *copy);
	// The sign is written in front of the literal, which itself stays positive, and contents go
	// back to names instead of a number.
	EXPECT_NE(std::string(text.data()).find("\tfrictionDirection -( 1, 0, 0 )\n"), std::string::npos);
	EXPECT_NE(std::string(text.data()).find("\tcontents solid, playerclip\n"), std::string::npos);
}

TEST_F(DeclAF, NegatedLiteralsKeepTheirSignOnEveryEvaluation) {
	files.AddFile("af/figure.af", figureText);
	StartDecls();
	axDeclAF *af = Figure("figure");
	const axAFBodyDef *torso = af->bodies[2];
	const axAFBodyDef *head = af->bodies[1];
	// Two passes are needed to catch a sign applied to the stored literal: the first would still
	// give -1, but the second would turn it back to 1. Hence the check that value itself stays (1,
	// 0, 0).
	for (int pass = 0; pass < 2; pass++) {
		af->EvaluateVectors(Joints, nullptr, nullptr);
		EXPECT_TRUE(torso->frictionDirection.ToVec3() == axVec3(-1.0f, 0.0f, 0.0f));
		EXPECT_TRUE(torso->frictionDirection.value == axVec3(1.0f, 0.0f, 0.0f));
		// bonecenter is the midpoint of its joints: spine (3, 2, 1) and neck (1, 2, 3) give (2, 2,
		// 2).
		EXPECT_TRUE(torso->origin.ToVec3() == axVec3(2.0f, 2.0f, 2.0f));
		EXPECT_TRUE(head->origin.ToVec3() == axVec3(-1.0f, -2.0f, -3.0f));
	}
	// An unknown joint counts as the origin, said with its figure and file.
	EXPECT_TRUE(head->shapeVec2.ToVec3() == axVec3(0.0f, 0.0f, 0.0f));
	EXPECT_NE(common->printed.find("file af/figure.af: invalid joint top in joint() in 'figure'\n"), std::string::npos)
		<< common->printed;
}

TEST_F(DeclAF, BoneDirectionWithAnUnknownFirstJointIsTheSecondJoint) {
	files.AddFile("af/dir.af", "articulatedFigure dir { body \"b\" { joint \"origin\" "
							   "origin bonedir( \"nothing\", \"neck\" ) } }");
	StartDecls();
	axDeclAF *af = Figure("dir");
	af->EvaluateVectors(Joints, nullptr, nullptr);
	// The unknown first joint counts as (0, 0, 0), and the direction is the second joint minus the
	// first, so neck's (1, 2, 3) comes out unchanged. It is not scaled to unit length.
	EXPECT_TRUE(af->bodies[0]->origin.ToVec3() == axVec3(1.0f, 2.0f, 3.0f));
	EXPECT_NE(common->printed.find("file af/dir.af: invalid joint nothing in bonedir() in 'dir'\n"), std::string::npos)
		<< common->printed;
}

// Each row becomes a figure of its own in one shared file, so a block that breaks its figure does
// not keep the next from being read. What counts is the warning; the pointer Figure returns is not
// looked at. The first row spells "World" with a capital to show that the reserved names are
// matched without regard to case.
TEST_F(DeclAF, BadBodiesFailTheParse) {
	const struct {
		const char *text;
		const char *message;
	} cases[] = {
		{"body \"World\" { joint \"a\" }", "a body may not be named \"origin\" or \"world\""},
		{"body \"b\" { model box( ( 0, 0, 0 ), ( 1, 1, 1 ) ) }", "no joint set for body"},
		{"body \"b\" { joint \"a\" model custom() }", "custom models not yet implemented"},
		{"body \"b\" { joint \"a\" model sphere() }", "unknown model type sphere"},
		{"body \"b\" { joint \"a\" colour 1 }", "unknown token colour in body"},
		{"settings { gravity 1 }", "unknown token gravity in settings"},
		{"hinge \"h\" { spin 1 }", "unknown token spin in hinge"},
		{"fixed \"f\" { anchor ( 0, 0, 0 ) }", "unknown token anchor in ball and socket joint"},
		{"wobble", "unknown keyword wobble"},
		{"body \"b\" { joint \"a\" origin around }", "unknown token around in vector"},
	};
	std::string text;
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
		// The row number in the name ties a figure to its expected message, here and in the lookup
		// loop below.
		text += "articulatedFigure bad" + std::to_string(i) + " { " + cases[i].text + " }\n";
	}
	files.AddFile("af/bad.af", text);
	StartDecls();
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
		const std::string name = "bad" + std::to_string(i);
		Figure(name.c_str());
		EXPECT_TRUE(Warned(cases[i].message)) << cases[i].message;
	}
}

// A word where a number belongs is no 0: the figure is refused aloud.
TEST_F(DeclAF, AValueThatIsNoNumberRefusesTheFigureWithALine) {
	// "nan" and "inf" are included because common text to float conversions accept them as
	// numbers; here they have to be refused like the plain word "x".
	const struct {
		const char *block;
		const char *where;
	} cases[] = {
		{"spring \"s\" { body1 \"a\" body2 \"b\" stretch nan }", "constraint \"s\" at: expected float value, found 'nan'"},
		{"settings { totalMass inf }", "settings at: expected float value, found 'inf'"},
		{"body \"b\" { joint \"a\" density x }", "body \"b\" at: expected float value, found 'x'"},
	};
	std::string text;
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
		text += "articulatedFigure nonumber" + std::to_string(i) + " { " + cases[i].block + " }\n";
	}
	files.AddFile("af/nonumber.af", text);
	StartDecls();
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
		const std::string name = "nonumber" + std::to_string(i);
		// Cleared before each lookup, so a line printed for an earlier figure cannot satisfy this
		// one. It also relies on the figure being parsed when it is asked for, not when its file
		// is loaded.
		common->printed.clear();
		Figure(name.c_str());
		EXPECT_NE(common->printed.find("articulated figure '" + name + "' stops in " + cases[i].where +
					  "; it is not loaded\n"),
			std::string::npos)
			<< common->printed;
	}
}

TEST_F(DeclAF, DefaultBodyAndContentsTexts) {
	files.AddFile("af/plain.af", "articulatedFigure plain { settings { friction 1, 2, 3 } }\n");
	StartDecls();
	axDeclAF *af = Figure("plain");
	// The settings give three friction values, so the fourth, for constraints, stays at its
	// default of 0.5.
	EXPECT_EQ(af->constraintFriction, 0.5f);
	EXPECT_EQ(axDeclAF::ContentsFromString("solid, playerclip"), 0x9);
	EXPECT_EQ(axDeclAF::ContentsFromString("none, corpse"), 0x400);
	// The unknown word lava ends the reading: body's 0x100 from before it is kept, and solid after
	// it is not added.
	EXPECT_EQ(axDeclAF::ContentsFromString("body, lava, solid"), 0x100);
	axStr str;
	EXPECT_STREQ(axDeclAF::ContentsToString(0, str), "none");
	// The names come out in a fixed order that is not the numeric order of the bits: corpse,
	// 0x400, stands before playerclip, 0x8.
	EXPECT_STREQ(axDeclAF::ContentsToString(0x1 | 0x400 | 0x8, str), "solid, corpse, playerclip");

	const axDeclAF *defaulted = Figure("missing");
	// The fixture's lookup gives null for a name no file declares, while FindType below makes a
	// default figure with a single body.
	ASSERT_EQ(defaulted, nullptr);
	const auto *made = static_cast<const axDeclAF *>(declManager->FindType(DECL_AF, "made"));
	ASSERT_EQ(made->bodies.Num(), 1);
	// 0x421 is solid 0x1, corpse 0x400 and the 0x20 seen on the parsed bodies.
	EXPECT_EQ(made->bodies[0]->clipMask, 0x421);
	axDeclAF *writable = const_cast<axDeclAF *>(made);
	ASSERT_TRUE(writable->RebuildText());
	std::vector<char> text(writable->GetTextLength() + 1);
	writable->GetText(text.data());
	const std::string written = text.data();
	// Cut from the body onwards, because the settings block has a friction line too and would
	// satisfy the search on its own.
	const std::string body = written.substr(written.find("body \"body\""));
	EXPECT_NE(body.find("\tfriction "), std::string::npos);
	// Fields still at their defaults are left out of the written text.
	EXPECT_EQ(written.find("angles"), std::string::npos);
	EXPECT_EQ(written.find("inertiaScale"), std::string::npos);
	EXPECT_EQ(written.find("frictionDirection"), std::string::npos);

	// A negative linear friction makes the writer leave out the body's friction line altogether.
	writable->bodies[0]->linearFriction = -1.0f;
	ASSERT_TRUE(writable->RebuildText());
	std::vector<char> again(writable->GetTextLength() + 1);
	writable->GetText(again.data());
	const std::string rewritten = again.data();
	EXPECT_EQ(rewritten.substr(rewritten.find("body \"body\"")).find("\tfriction "), std::string::npos);
}

TEST_F(DeclAF, SaveAnswersWhatTheWriteBackDid) {
	files.AddFile("af/figure.af", figureText);
	StartDecls();
	axDeclAF *af = Figure("figure");
	const int length = af->GetTextLength();
	// A constraint with an invalid type cannot be written. RebuildText then reports failure and
	// keeps the old text, which the unchanged length shows, and Save stops before touching the
	// file.
	af->constraints[0]->type = DECLAF_CONSTRAINT_INVALID;
	EXPECT_FALSE(af->RebuildText());
	EXPECT_FALSE(af->Save());
	EXPECT_EQ(af->GetTextLength(), length);
	EXPECT_EQ(files.files["af/figure.af"].bytes, figureText);

	// The weld gets its real type back so that the figure can be written again. The rename finds
	// "torso" despite the capitals and follows it into the constraints that refer to the body.
	af->constraints[0]->type = DECLAF_CONSTRAINT_FIXED;
	af->RenameBody("TORSO", "chest");
	EXPECT_EQ(af->constraints[0]->body1, "chest");
	EXPECT_TRUE(af->Save());
	EXPECT_EQ(files.files["af/figure.af"].bytes.find("\n\n/*\n\tGenerated by the Articulated Figure Editor."), 0u);

	// The text can be rebuilt this time, so the false answer comes from the refused write.
	files.refuseWrites = true;
	EXPECT_FALSE(af->Save());
}

TEST_F(DeclAF, DeletingABodyDropsItsConstraints) {
	files.AddFile("af/figure.af", figureText);
	StartDecls();
	axDeclAF *af = Figure("figure");
	// Three constraints name head: weld, neck and bounce. Waist, knee and rail remain.
	af->DeleteBody("head");
	EXPECT_EQ(af->bodies.Num(), 2);
	EXPECT_EQ(af->constraints.Num(), 3);
	af->AddConstraint("extra");
	// The new constraint is appended at index 3 and starts out attached to the first body, pelvis.
	EXPECT_EQ(af->constraints[3]->body1, "pelvis");
	// Constraint names are matched without regard to case, as body names are.
	af->RenameConstraint("EXTRA", "spare");
	af->DeleteConstraint("spare");
	EXPECT_EQ(af->constraints.Num(), 3);
}

} // namespace
