// Articulated figures: bodies, constraints and settings parsed, and their
// vectors evaluated against a model's joints.
#include "framework/decl/DeclAF.h"

#include "framework/Common.h"
#include "lib/geometry/TraceModel.h"

namespace {

// Turns the text of an articulated figure into lists of body and constraint definitions, and lets
// callers add, rename and delete entries afterwards. Parse picks a block parser by keyword; the
// parser appends a definition filled with defaults and then overwrites what the text sets. Those
// defaults are copied from the figure's settings, so a settings block must stand before the blocks
// meant to inherit from it. Constraints refer to bodies by name, not by pointer or index. Vectors
// stay expressions until EvaluateVectors resolves their joints through a callback, which can be
// repeated for another frame.
constexpr int CONTENTS_SOLID = 0x1;
constexpr int CONTENTS_PLAYERCLIP = 0x8;
constexpr int CONTENTS_MONSTERCLIP = 0x10;
constexpr int CONTENTS_MOVEABLECLIP = 0x20;
constexpr int CONTENTS_BODY = 0x100;
constexpr int CONTENTS_CORPSE = 0x400;

// The contents names in the order the writer writes them.
const struct {
	const char *name;
	int flag;
} contentsNames[] = {{"solid", CONTENTS_SOLID}, {"body", CONTENTS_BODY}, {"corpse", CONTENTS_CORPSE},
	{"playerclip", CONTENTS_PLAYERCLIP}, {"monsterclip", CONTENTS_MONSTERCLIP}};

} // namespace

// Reads an optional minus and one of the forms ( x, y, z ), joint( a ), bonecenter( a, b ) or
// bonedir( a, b ). The inner ExpectTokenString results are not tested here; an error the lexer
// records on the way is found by axDeclAF::Parse, which checks HadError after the block.
bool axAFVectorExpr::Parse(axLexer &src) {
	axToken token;
	if (!src.ReadToken(&token)) {
		return false;
	}
	negate = false;
	if (token == "-") {
		negate = true;
		if (!src.ReadToken(&token)) {
			return false;
		}
	}
	if (token == "(") {
		kind = VEC_COORDS;
		value.x = src.ParseFloat();
		src.ExpectTokenString(",");
		value.y = src.ParseFloat();
		src.ExpectTokenString(",");
		value.z = src.ParseFloat();
		src.ExpectTokenString(")");
	} else if (token == "joint") {
		kind = VEC_JOINT;
		src.ExpectTokenString("(");
		src.ReadToken(&token);
		joint1 = token;
		src.ExpectTokenString(")");
	} else if (token == "bonecenter" || token == "bonedir") {
		kind = token == "bonecenter" ? VEC_BONECENTER : VEC_BONEDIR;
		src.ExpectTokenString("(");
		src.ReadToken(&token);
		joint1 = token;
		src.ExpectTokenString(",");
		src.ReadToken(&token);
		joint2 = token;
		src.ExpectTokenString(")");
	} else {
		src.Error("unknown token %s in vector", token.Text());
		return false;
	}
	// A literal can be used straight after parsing, while the joint forms hold zero until Evaluate
	// has run. For "-( 1, 2, 3 )", value stays (1, 2, 3) and evaluated becomes (-1, -2, -3).
	evaluated = kind == VEC_COORDS ? (negate ? -value : value) : axVec3(0.0f, 0.0f, 0.0f);
	return true;
}

// The result goes to `evaluated`; `value` keeps what was written, so a
// negated literal has the same sign however often it is evaluated.
bool axAFVectorExpr::Evaluate(const char *declName, const char *fileName, JointTransformCallback callback,
	const void *frame, void *model) {
	axMat3 axis;
	axVec3 start, end;
	const char *what = kind == VEC_JOINT ? "joint" : kind == VEC_BONECENTER ? "bonecenter" : "bonedir";
	auto lookup = [&](const axStr &joint, axVec3 &out) {
		// A joint the callback cannot find is reported and counts as the zero vector; Evaluate
		// still returns true. A bonecenter with one such joint therefore ends halfway between zero
		// and the other joint. The callback also fills axis, which is not used here.
		if (!callback(model, frame, joint.Text(), out, axis)) {
			axLib::common->Printf("file %s: invalid joint %s in %s() in '%s'\n", fileName, joint.Text(), what, declName);
			out.Zero();
		}
	};
	switch (kind) {
	case VEC_COORDS:
		evaluated = value;
		break;
	case VEC_JOINT:
		lookup(joint1, evaluated);
		break;
	case VEC_BONECENTER:
		lookup(joint1, start);
		lookup(joint2, end);
		// Joints at (0, 0, 10) and (0, 0, 20) give the midpoint (0, 0, 15).
		evaluated = (start + end) * 0.5f;
		break;
	case VEC_BONEDIR:
		lookup(joint1, start);
		lookup(joint2, end);
		// The difference is not normalised, so it carries the distance as well: (0, 0, 10) to (0,
		// 0, 20) gives (0, 0, 10).
		evaluated = end - start;
		break;
	default:
		evaluated.Zero();
		break;
	}
	if (negate) {
		evaluated = -evaluated;
	}
	return true;
}

void axAFBodyDef::SetDefault(const axDeclAF *file) {
	name = "noname";
	jointName = "origin";
	jointMod = DECLAF_JOINTMOD_AXIS;
	modelType = TRM_BOX;
	shapeVec1.Set(-10.0f, -10.0f, -10.0f);
	shapeVec2.Set(10.0f, 10.0f, 10.0f);
	numSides = 3;
	origin.Set(0.0f, 0.0f, 0.0f);
	angles.Zero();
	density = 0.2f;
	inertiaScale = axMat3::identity;
	// These settings are copied, not referred to: a later change to the figure's friction,
	// contents or masks does not reach bodies that already exist.
	linearFriction = file->linearFriction;
	angularFriction = file->angularFriction;
	contactFriction = file->contactFriction;
	contents = file->contents;
	clipMask = file->clipMask;
	selfCollision = file->selfCollision;
	containedJoints = "*origin";
	frictionDirection.Set(0.0f, 0.0f, 0.0f);
	contactMotorDirection.Set(0.0f, 0.0f, 0.0f);
}

void axAFConstraintDef::SetDefault(const axDeclAF *file) {
	name = "noname";
	type = DECLAF_CONSTRAINT_UNIVERSALJOINT;
	// The name of the first body is copied, so the constraint keeps naming that body even if Parse
	// later moves it to another place in the list. A figure without bodies yet ties the constraint
	// from "world" to "world".
	body1 = file->bodies.Num() ? file->bodies[0]->name : axStr("world");
	body2 = "world";
	friction = file->constraintFriction;
	anchor.Set(0.0f, 0.0f, 0.0f);
	anchor2.Set(0.0f, 0.0f, 0.0f);
	shaft[0].Set(0.0f, 0.0f, -1.0f);
	shaft[1].Set(0.0f, 0.0f, 1.0f);
	axis.Set(1.0f, 0.0f, 0.0f);
	limit = LIMIT_NONE;
	limitAxis.Set(0.0f, 0.0f, -1.0f);
	limitAngles[0] = limitAngles[1] = limitAngles[2] = 0.0f;
}

axDeclAF::axDeclAF() {
	FreeData();
}

axDeclAF::~axDeclAF() {
	FreeData();
}

// Puts the settings back to their defaults and deletes the definitions, which the figure owns
// through plain pointers. The constructor uses it for the defaults, with both lists still empty;
// the destructor uses it for the deletion. A setting added to the class needs its default here, or
// it would keep the value of the figure parsed before.
void axDeclAF::FreeData() {
	modified = false;
	model = "";
	skin = "";
	linearFriction = 0.01f;
	angularFriction = 0.01f;
	contactFriction = 0.8f;
	constraintFriction = 0.5f;
	totalMass = -1.0f;
	suspendSpeed.Set(20.0f, 30.0f, 40.0f, 60.0f);
	noMoveTime = 1.0f;
	noMoveTranslation = 10.0f;
	noMoveRotation = 10.0f;
	minMoveTime = -1.0f;
	maxMoveTime = -1.0f;
	contents = CONTENTS_CORPSE;
	clipMask = CONTENTS_SOLID | CONTENTS_CORPSE;
	selfCollision = true;
	cutShort = false;
	for (int i = 0; i < bodies.Num(); i++) {
		delete bodies[i];
	}
	bodies.Clear();
	for (int i = 0; i < constraints.Num(); i++) {
		delete constraints[i];
	}
	constraints.Clear();
}

// The settings repeat the values FreeData assigns, so a change to one belongs in the other. The
// body has to name a joint, since ParseBody refuses one without. "orientation" is not a word
// ParseBody compares for: it reaches the fallback, DECLAF_JOINTMOD_AXIS.
const char *axDeclAF::DefaultDefinition() const {
	return "{\n"
		   "\tsettings {\n"
		   "\t\tmodel \"\"\n"
		   "\t\tskin \"\"\n"
		   "\t\tfriction 0.01, 0.01, 0.8, 0.5\n"
		   "\t\tsuspendSpeed 20, 30, 40, 60\n"
		   "\t\tnoMoveTime 1\n"
		   "\t\tnoMoveTranslation 10\n"
		   "\t\tnoMoveRotation 10\n"
		   "\t\tminMoveTime -1\n"
		   "\t\tmaxMoveTime -1\n"
		   "\t\ttotalMass -1\n"
		   "\t\tcontents corpse\n"
		   "\t\tclipMask solid, corpse\n"
		   "\t\tselfCollision 1\n"
		   "\t}\n"
		   "\tbody \"body\" {\n"
		   "\t\tjoint \"origin\"\n"
		   "\t\tmod orientation\n"
		   "\t\tmodel box( ( -10, -10, -10 ), ( 10, 10, 10 ) )\n"
		   "\t\torigin ( 0, 0, 0 )\n"
		   "\t\tdensity 0.2\n"
		   "\t\tfriction 0.01, 0.01, 0.8\n"
		   "\t\tcontents corpse\n"
		   "\t\tclipMask solid, corpse\n"
		   "\t\tselfCollision 1\n"
		   "\t\tcontainedJoints \"*origin\"\n"
		   "\t}\n"
		   "}\n";
}

// Collects the bits of a list of names, ignoring case and commas. "none" drops what came before
// it, and an unknown word ends the reading with the bits found so far: "solid, corpse" gives
// 0x401, "solid, none, body" gives 0x100, and "solid, other, body" gives 0x1.
int axDeclAF::ContentsFromString(const char *str) {
	int c = 0;
	axLexer src(str, static_cast<int>(std::strlen(str)), "axDeclAF::ContentsFromString");
	axToken token;
	while (src.ReadToken(&token)) {
		if (!token.CompareNoCase("none")) {
			c = 0;
			continue;
		}
		if (token == ",") {
			continue;
		}
		bool known = false;
		for (const auto &entry : contentsNames) {
			if (!token.CompareNoCase(entry.name)) {
				c |= entry.flag;
				known = true;
			}
		}
		if (!known) {
			break;
		}
	}
	return c;
}

// Bits without an entry in contentsNames are left out of the text. A parsed body's clipMask of
// 0x421 comes back as "solid, corpse", because 0x20 has no name there; ParseBody sets that bit
// again when the text is read. The returned pointer belongs to str and lasts only as long as its
// contents do.
const char *axDeclAF::ContentsToString(int contents, axStr &str) {
	str = "";
	for (const auto &entry : contentsNames) {
		if (contents & entry.flag) {
			if (str.Length()) {
				str += ", ";
			}
			str += entry.name;
		}
	}
	if (!str.Length()) {
		str = "none";
	}
	return str.Text();
}

// Takes tokens for as long as a comma follows, which is how the list ends without a terminator: in
// "solid, corpse selfCollision 1" it stops after corpse. The pieces are joined again and handed to
// ContentsFromString, so both share one set of rules. An unknown name does not make this fail.
bool axDeclAF::ParseContents(axLexer &src, int &c) const {
	axToken token;
	axStr str;
	while (src.ReadToken(&token)) {
		str += token;
		if (!src.CheckTokenString(",")) {
			break;
		}
		str += ",";
	}
	c = ContentsFromString(str.Text());
	return true;
}

namespace {

// Accepts a quoted string only; on anything else out keeps its old value.
bool ReadQuoted(axLexer &src, axStr &out) {
	axToken token;
	if (!src.ExpectTokenType(TOKEN_STRING, 0, &token)) {
		return false;
	}
	out = token;
	return true;
}

} // namespace

// The body joins the list before its name is read. A failure at any later point thus leaves
// nothing to delete here, and Parse can still take the last body of the list for its message.
bool axDeclAF::ParseBody(axLexer &src) {
	axAFBodyDef *body = new axAFBodyDef;
	body->SetDefault(this);
	bodies.Append(body);

	axToken token;
	if (!ReadQuoted(src, body->name) || !src.ExpectTokenString("{")) {
		return false;
	}
	// "world" is the name constraints use for the end that is tied to no body, as in
	// axAFConstraintDef::SetDefault, so a body of that name could not be told apart from it.
	if (!body->name.CompareNoCase("origin") || !body->name.CompareNoCase("world")) {
		src.Error("a body may not be named \"origin\" or \"world\"");
		return false;
	}

	bool hasJoint = false;
	while (src.ReadToken(&token)) {
		if (!token.CompareNoCase("model")) {
			if (!src.ExpectTokenType(TOKEN_NAME, 0, &token)) {
				return false;
			}
			if (!token.CompareNoCase("box") || !token.CompareNoCase("octahedron") ||
				!token.CompareNoCase("dodecahedron")) {
				body->modelType = !token.CompareNoCase("box") ? TRM_BOX
					: !token.CompareNoCase("octahedron")	  ? TRM_OCTAHEDRON
															  : TRM_DODECAHEDRON;
				// The two vectors go through the full vector grammar, so a corner may be a literal
				// or be taken from joints. They are resolved later, by EvaluateVectors.
				if (!src.ExpectTokenString("(") || !body->shapeVec1.Parse(src) || !src.ExpectTokenString(",") ||
					!body->shapeVec2.Parse(src) || !src.ExpectTokenString(")")) {
					return false;
				}
			} else if (!token.CompareNoCase("cylinder") || !token.CompareNoCase("cone")) {
				body->modelType = !token.CompareNoCase("cylinder") ? TRM_CYLINDER : TRM_CONE;
				if (!src.ExpectTokenString("(") || !body->shapeVec1.Parse(src) || !src.ExpectTokenString(",") ||
					!body->shapeVec2.Parse(src) || !src.ExpectTokenString(",")) {
					return false;
				}
				body->numSides = src.ParseInt();
				if (!src.ExpectTokenString(")")) {
					return false;
				}
			} else if (!token.CompareNoCase("bone")) {
				body->modelType = TRM_BONE;
				if (!src.ExpectTokenString("(") || !body->shapeVec1.Parse(src) || !src.ExpectTokenString(",") ||
					!body->shapeVec2.Parse(src) || !src.ExpectTokenString(",")) {
					return false;
				}
				body->width = src.ParseFloat();
				if (!src.ExpectTokenString(")")) {
					return false;
				}
			} else if (!token.CompareNoCase("custom")) {
				src.Error("custom models not yet implemented");
				return false;
			} else {
				src.Error("unknown model type %s", token.Text());
				return false;
			}
		} else if (!token.CompareNoCase("origin")) {
			if (!body->origin.Parse(src)) {
				return false;
			}
		} else if (!token.CompareNoCase("angles")) {
			axAFVectorExpr angles;
			if (!angles.Parse(src)) {
				return false;
			}
			body->angles.Set(angles.value.x, angles.value.y, angles.value.z);
		} else if (!token.CompareNoCase("joint")) {
			if (!ReadQuoted(src, body->jointName)) {
				return false;
			}
			hasJoint = true;
		} else if (!token.CompareNoCase("mod")) {
			src.ReadToken(&token);
			// Any word other than "position" and "both" selects the axis mode, without an error.
			body->jointMod = !token.CompareNoCase("position") ? DECLAF_JOINTMOD_ORIGIN
				: !token.CompareNoCase("both")				  ? DECLAF_JOINTMOD_BOTH
															  : DECLAF_JOINTMOD_AXIS;
		} else if (!token.CompareNoCase("density")) {
			body->density = src.ParseFloat();
		} else if (!token.CompareNoCase("inertiaScale")) {
			// The nine numbers are written through a pointer to the first row, which relies on the
			// three rows of the matrix lying one after another in memory.
			src.Parse1DMatrix(9, body->inertiaScale[0].ToFloatPtr());
		} else if (!token.CompareNoCase("friction")) {
			// Unlike the friction line of the settings, this one takes exactly three numbers. The
			// results of the comma checks are dropped here; Parse sees a recorded error through
			// HadError.
			body->linearFriction = src.ParseFloat();
			src.ExpectTokenString(",");
			body->angularFriction = src.ParseFloat();
			src.ExpectTokenString(",");
			body->contactFriction = src.ParseFloat();
		} else if (!token.CompareNoCase("contents")) {
			ParseContents(src, body->contents);
		} else if (!token.CompareNoCase("clipMask")) {
			ParseContents(src, body->clipMask);
		} else if (!token.CompareNoCase("selfCollision")) {
			body->selfCollision = src.ParseBool();
		} else if (!token.CompareNoCase("containedjoints")) {
			if (!ReadQuoted(src, body->containedJoints)) {
				return false;
			}
		} else if (!token.CompareNoCase("frictionDirection")) {
			if (!body->frictionDirection.Parse(src)) {
				return false;
			}
		} else if (!token.CompareNoCase("contactMotorDirection")) {
			if (!body->contactMotorDirection.Parse(src)) {
				return false;
			}
		} else if (token == "}") {
			break;
		} else {
			src.Error("unknown token %s in body", token.Text());
			return false;
		}
	}
	// SetDefault has already put "origin" into jointName, so the name alone cannot show whether
	// the text set it; hence the separate flag.
	if (!hasJoint) {
		src.Error("no joint set for body");
		return false;
	}
	// Added after the loop so that it survives a "clipMask" line, which replaces the whole mask.
	// The default 0x401 becomes 0x421.
	body->clipMask |= CONTENTS_MOVEABLECLIP;
	return true;
}

// The shared opening of the constraint blocks: name and brace. The new constraint is in the list
// even when null is returned, so the list owns it and Parse can name it in its message. Callers
// set their own fields after this, over the defaults.
axAFConstraintDef *axDeclAF::BeginConstraint(axLexer &src, int type) {
	axAFConstraintDef *constraint = new axAFConstraintDef;
	constraint->SetDefault(this);
	constraints.Append(constraint);
	if (!ReadQuoted(src, constraint->name) || !src.ExpectTokenString("{")) {
		return nullptr;
	}
	constraint->type = type;
	// A fixed constraint keeps the constraintFriction that SetDefault copied from the settings.
	// The other kinds start at 0.5 whatever the settings say, until a friction line of their own
	// changes it.
	if (type != DECLAF_CONSTRAINT_FIXED) {
		constraint->limit = axAFConstraintDef::LIMIT_NONE;
		constraint->friction = 0.5f;
	}
	return constraint;
}

namespace {

// "body1" and "body2" take the text of whatever token follows.
bool ParseBodyName(axLexer &src, const axToken &key, axAFConstraintDef *c) {
	axToken token;
	if (!key.CompareNoCase("body1")) {
		src.ReadToken(&token);
		c->body1 = token;
		return true;
	}
	if (!key.CompareNoCase("body2")) {
		src.ReadToken(&token);
		c->body2 = token;
		return true;
	}
	return false;
}

// Numbers separated by commas; false when a comma is missing.
bool ParseNumbers(axLexer &src, float *numbers, int count) {
	for (int i = 0; i < count; i++) {
		if (i && !src.ExpectTokenString(",")) {
			return false;
		}
		numbers[i] = src.ParseFloat();
	}
	return true;
}

// A cone (one angle) or pyramid (three) limit: its axis, the angles and,
// for a ball-and-socket joint, the shaft the limit holds.
bool ParseLimit(axLexer &src, axAFConstraintDef *c, int limit, bool withShaft) {
	// A pyramid line carries three angles after its axis and a cone line one, leaving the other
	// two entries of limitAngles at the 0 from SetDefault.
	const int angles = limit == axAFConstraintDef::LIMIT_CONE ? 1 : 3;
	if (!c->limitAxis.Parse(src) || !src.ExpectTokenString(",") || !ParseNumbers(src, c->limitAngles, angles)) {
		return false;
	}
	if (withShaft && (!src.ExpectTokenString(",") || !c->shaft[0].Parse(src))) {
		return false;
	}
	// Set last, so the constraint does not claim a limit whose numbers were only partly read.
	c->limit = limit;
	return true;
}

} // namespace

bool axDeclAF::ParseFixed(axLexer &src) {
	axAFConstraintDef *c = BeginConstraint(src, DECLAF_CONSTRAINT_FIXED);
	if (!c) {
		return false;
	}
	axToken token;
	// The loop also ends when the text runs out, and the block then counts as read. Parse notices,
	// since its own loop finds no closing brace for the figure either. The other constraint
	// parsers and ParseSettings depend on the same check.
	while (src.ReadToken(&token) && token != "}") {
		if (!ParseBodyName(src, token, c)) {
			src.Error("unknown token %s in ball and socket joint", token.Text());
			return false;
		}
	}
	return true;
}

// A ball-and-socket joint limits its first shaft; a universal joint has
// two shafts of its own.
bool axDeclAF::ParseJoint(axLexer &src, int type) {
	axAFConstraintDef *c = BeginConstraint(src, type);
	if (!c) {
		return false;
	}
	const bool universal = type == DECLAF_CONSTRAINT_UNIVERSALJOINT;
	// Clears the shafts that SetDefault points along the z axis, so a joint whose text gives none
	// ends with zero vectors instead of (0, 0, -1) and (0, 0, 1). A ball-and-socket joint keeps
	// the default in shaft[1], which its grammar cannot set.
	c->anchor.Set(0.0f, 0.0f, 0.0f);
	c->shaft[0].Set(0.0f, 0.0f, 0.0f);
	if (universal) {
		c->shaft[1].Set(0.0f, 0.0f, 0.0f);
	}
	axToken token;
	while (src.ReadToken(&token) && token != "}") {
		if (ParseBodyName(src, token, c)) {
			continue;
		}
		if (!token.CompareNoCase("anchor")) {
			if (!c->anchor.Parse(src)) {
				return false;
			}
		} else if (universal && !token.CompareNoCase("shafts")) {
			if (!c->shaft[0].Parse(src) || !src.ExpectTokenString(",") || !c->shaft[1].Parse(src)) {
				return false;
			}
		} else if (!token.CompareNoCase("conelimit")) {
			if (!ParseLimit(src, c, axAFConstraintDef::LIMIT_CONE, !universal)) {
				return false;
			}
		} else if (!token.CompareNoCase("pyramidlimit")) {
			if (!ParseLimit(src, c, axAFConstraintDef::LIMIT_PYRAMID, !universal)) {
				return false;
			}
		} else if (!token.CompareNoCase("friction")) {
			c->friction = src.ParseFloat();
		} else {
			src.Error("unknown token %s in %s", token.Text(), universal ? "universal joint" : "ball and socket joint");
			return false;
		}
	}
	return true;
}

bool axDeclAF::ParseHinge(axLexer &src) {
	axAFConstraintDef *c = BeginConstraint(src, DECLAF_CONSTRAINT_HINGE);
	if (!c) {
		return false;
	}
	// The axis default of (1, 0, 0) is cleared as well, so a hinge gets a direction only from its
	// text.
	c->anchor.Set(0.0f, 0.0f, 0.0f);
	c->axis.Set(0.0f, 0.0f, 0.0f);
	axToken token;
	while (src.ReadToken(&token) && token != "}") {
		if (ParseBodyName(src, token, c)) {
			continue;
		}
		if (!token.CompareNoCase("anchor")) {
			if (!c->anchor.Parse(src)) {
				return false;
			}
		} else if (!token.CompareNoCase("axis")) {
			if (!c->axis.Parse(src)) {
				return false;
			}
		} else if (!token.CompareNoCase("limit")) {
			if (!ParseNumbers(src, c->limitAngles, 3)) {
				return false;
			}
			// A hinge stores its limit under LIMIT_CONE yet fills all three angles, where a cone
			// limit of the other joints fills one. Code that reads limitAngles has to look at the
			// constraint's type too.
			c->limit = axAFConstraintDef::LIMIT_CONE;
		} else if (!token.CompareNoCase("friction")) {
			c->friction = src.ParseFloat();
		} else {
			src.Error("unknown token %s in hinge", token.Text());
			return false;
		}
	}
	return true;
}

bool axDeclAF::ParseSlider(axLexer &src) {
	axAFConstraintDef *c = BeginConstraint(src, DECLAF_CONSTRAINT_SLIDER);
	if (!c) {
		return false;
	}
	// Nothing is cleared here, in contrast to the hinge: a slider without an axis line keeps (1,
	// 0, 0).
	axToken token;
	while (src.ReadToken(&token) && token != "}") {
		if (ParseBodyName(src, token, c)) {
			continue;
		}
		if (!token.CompareNoCase("axis")) {
			if (!c->axis.Parse(src)) {
				return false;
			}
		} else if (!token.CompareNoCase("friction")) {
			c->friction = src.ParseFloat();
		} else {
			src.Error("unknown token %s in slider", token.Text());
			return false;
		}
	}
	return true;
}

bool axDeclAF::ParseSpring(axLexer &src) {
	axAFConstraintDef *c = BeginConstraint(src, DECLAF_CONSTRAINT_SPRING);
	if (!c) {
		return false;
	}
	// Pairs each keyword with the member it fills, so a further plain number needs one more row
	// and no further branch. The vectors are handled before the table is searched.
	const struct {
		const char *key;
		float axAFConstraintDef::*field;
	} numbers[] = {{"friction", &axAFConstraintDef::friction}, {"stretch", &axAFConstraintDef::stretch},
		{"compress", &axAFConstraintDef::compress}, {"damping", &axAFConstraintDef::damping},
		{"restLength", &axAFConstraintDef::restLength}, {"minLength", &axAFConstraintDef::minLength},
		{"maxLength", &axAFConstraintDef::maxLength}};
	axToken token;
	while (src.ReadToken(&token) && token != "}") {
		if (ParseBodyName(src, token, c)) {
			continue;
		}
		if (!token.CompareNoCase("anchor1")) {
			if (!c->anchor.Parse(src)) {
				return false;
			}
			continue;
		}
		if (!token.CompareNoCase("anchor2")) {
			if (!c->anchor2.Parse(src)) {
				return false;
			}
			continue;
		}
		bool known = false;
		for (const auto &number : numbers) {
			if (!known && !token.CompareNoCase(number.key)) {
				// ParseFloat takes the next token from the text, so it must run once per keyword;
				// the known flag stops a second row from consuming another.
				c->*number.field = src.ParseFloat();
				known = true;
			}
		}
		if (!known) {
			src.Error("unknown token %s in spring", token.Text());
			return false;
		}
	}
	return true;
}

bool axDeclAF::ParseSettings(axLexer &src) {
	if (!src.ExpectTokenString("{")) {
		return false;
	}
	const struct {
		const char *key;
		float axDeclAF::*field;
	} numbers[] = {{"totalMass", &axDeclAF::totalMass}, {"noMoveTime", &axDeclAF::noMoveTime},
		{"noMoveTranslation", &axDeclAF::noMoveTranslation}, {"noMoveRotation", &axDeclAF::noMoveRotation},
		{"minMoveTime", &axDeclAF::minMoveTime}, {"maxMoveTime", &axDeclAF::maxMoveTime}};
	axToken token;
	while (src.ReadToken(&token) && token != "}") {
		// Both keywords are accepted and their string is read past, without being stored.
		if (!token.CompareNoCase("mesh") || !token.CompareNoCase("anim")) {
			if (!src.ExpectTokenType(TOKEN_STRING, 0, &token)) {
				return false;
			}
		} else if (!token.CompareNoCase("model")) {
			if (!ReadQuoted(src, model)) {
				return false;
			}
		} else if (!token.CompareNoCase("skin")) {
			if (!ReadQuoted(src, skin)) {
				return false;
			}
		} else if (!token.CompareNoCase("friction")) {
			linearFriction = src.ParseFloat();
			if (!src.ExpectTokenString(",")) {
				return false;
			}
			angularFriction = src.ParseFloat();
			if (!src.ExpectTokenString(",")) {
				return false;
			}
			contactFriction = src.ParseFloat();
			// The fourth number is optional. CheckTokenString takes the comma only if it is there,
			// so with three numbers constraintFriction keeps its earlier value and the next
			// keyword is left for the loop.
			if (src.CheckTokenString(",")) {
				constraintFriction = src.ParseFloat();
			}
		} else if (!token.CompareNoCase("suspendSpeed")) {
			if (!ParseNumbers(src, suspendSpeed.ToFloatPtr(), 4)) {
				return false;
			}
		} else if (!token.CompareNoCase("contents")) {
			ParseContents(src, contents);
		} else if (!token.CompareNoCase("clipMask")) {
			ParseContents(src, clipMask);
		} else if (!token.CompareNoCase("selfCollision")) {
			selfCollision = src.ParseBool();
		} else {
			bool known = false;
			for (const auto &number : numbers) {
				if (!known && !token.CompareNoCase(number.key)) {
					this->*number.field = src.ParseFloat();
					known = true;
				}
			}
			if (!known) {
				src.Error("unknown token %s in settings", token.Text());
				return false;
			}
		}
	}
	return true;
}

bool axDeclAF::Parse(const char *text, int textLength) {
	axLexer src;
	// "1.#QNAN" and its like read as the numbers they stand for: the checks of
	// each body, constraint and setting repair or refuse a number that is not
	// finite with their own line, while text that is no number at all
	// ("stretch nan") stops the figure below.
	OpenBody(src, text, textLength, DECL_LEXER_FLAGS | LEXER_FLOAT_SPECIALS);

	// The block read last, for the line that says where a cut text ends.
	axStr last = "no block";
	// Marks the figure and prints the reason, but does not leave Parse; returning is up to the
	// code that calls it.
	const auto refuse = [&](const char *why) {
		cutShort = true;
		axLib::common->Printf("file %s, line %d: articulated figure '%s' %s; it is not loaded\n", src.GetFileName(),
			src.GetLineNum(), GetName(), why);
	};
	// A block parser can fail without the lexer having recorded an error, when the text simply
	// ends; the message then says so.
	const auto fault = [&]() { return src.GetLastError()[0] ? src.GetLastError() : "the end of the text"; };
	axToken token;
	bool closed = false;
	while (src.ReadToken(&token)) {
		if (token == "}") {
			closed = true;
			break;
		}
		bool ok;
		if (!token.CompareNoCase("settings")) {
			ok = ParseSettings(src);
		} else if (!token.CompareNoCase("body")) {
			ok = ParseBody(src);
		} else if (!token.CompareNoCase("fixed")) {
			ok = ParseFixed(src);
		} else if (!token.CompareNoCase("ballAndSocketJoint")) {
			ok = ParseJoint(src, DECLAF_CONSTRAINT_BALLANDSOCKETJOINT);
		} else if (!token.CompareNoCase("universalJoint")) {
			ok = ParseJoint(src, DECLAF_CONSTRAINT_UNIVERSALJOINT);
		} else if (!token.CompareNoCase("hinge")) {
			ok = ParseHinge(src);
		} else if (!token.CompareNoCase("slider")) {
			ok = ParseSlider(src);
		} else if (!token.CompareNoCase("spring")) {
			ok = ParseSpring(src);
		} else {
			src.Error("unknown keyword %s", token.Text());
			refuse(axStr::FormatRotating("stops at: %s", fault()));
			return false;
		}
		// The block parsers read into tokens of their own, so token still holds the keyword of the
		// block just read.
		const bool body = !token.CompareNoCase("body");
		// CompareNoCase returns 0 on a match, so this branch is for the blocks other than
		// settings. Taking the last entry of a list is valid even after a failure, because
		// ParseBody and BeginConstraint append before they read anything.
		if (token.CompareNoCase("settings")) {
			last = axStr::FormatRotating("%s \"%s\"", body ? "body" : "constraint",
				body ? bodies[bodies.Num() - 1]->name.Text() : constraints[constraints.Num() - 1]->name.Text());
		} else {
			last = "settings";
		}
		// A number the lexer could not read ("stretch nan") leaves its
		// error behind and a 0 in its place: the figure is not loaded so.
		if (!ok || src.HadError()) {
			refuse(axStr::FormatRotating("stops in %s at: %s", last.Text(), fault()));
			return false;
		}
	}
	// Half a figure would hang bodies from the world that their missing
	// partners should hold.
	if (!closed) {
		refuse(axStr::FormatRotating("ends before its closing brace, after %s", last.Text()));
	}

	for (int i = 0; i < bodies.Num(); i++) {
		for (int j = i + 1; j < bodies.Num(); j++) {
			// The names have to tell bodies apart because constraints find them by name. A
			// duplicate is reported once for each pair and both bodies stay in the list, so three
			// equal names give three messages.
			if (bodies[i]->name == bodies[j]->name) {
				src.Error("two bodies with the same name \"%s\"", bodies[i]->name.Text());
			}
		}
	}
	for (int i = 0; i < constraints.Num(); i++) {
		for (int j = i + 1; j < constraints.Num(); j++) {
			if (constraints[i]->name == constraints[j]->name) {
				src.Error("two constraints with the same name \"%s\"", constraints[i]->name.Text());
			}
		}
		// SetDefault fills in both names, so an empty one was put there by the text.
		if (!constraints[i]->body1.Length()) {
			src.Error("no valid body1 specified for constraint '%s'", constraints[i]->name.Text());
		}
		if (!constraints[i]->body2.Length()) {
			src.Error("no valid body2 specified for constraint '%s'", constraints[i]->name.Text());
		}
	}
	// The body that follows the model's origin goes first.
	for (int i = 0; i < bodies.Num(); i++) {
		if (bodies[i]->jointName == "origin") {
			// The two bodies trade places and the rest keep theirs: A, B, C with C on the origin
			// becomes C, B, A. Constraints are not affected, as they hold names. Only the first
			// such body is moved, and with none the order stays as written.
			if (i != 0) {
				axAFBodyDef *first = bodies[0];
				bodies[0] = bodies[i];
				bodies[i] = first;
			}
			break;
		}
	}
	return true;
}

// Resolves the vectors of the whole figure for one frame of one model; frame and model are only
// passed on to the callback. Each result replaces the one before while the written expression is
// kept, so this can be called again with another frame. A vector added to either definition has to
// be listed here, or its joint forms stay at zero.
void axDeclAF::EvaluateVectors(JointTransformCallback callback, const void *frame, void *model) {
	const char *name = GetName();
	const char *file = GetFileName();
	for (int i = 0; i < bodies.Num(); i++) {
		axAFBodyDef *body = bodies[i];
		body->shapeVec1.Evaluate(name, file, callback, frame, model);
		body->shapeVec2.Evaluate(name, file, callback, frame, model);
		body->origin.Evaluate(name, file, callback, frame, model);
		body->frictionDirection.Evaluate(name, file, callback, frame, model);
		body->contactMotorDirection.Evaluate(name, file, callback, frame, model);
	}
	for (int i = 0; i < constraints.Num(); i++) {
		axAFConstraintDef *c = constraints[i];
		c->anchor.Evaluate(name, file, callback, frame, model);
		c->anchor2.Evaluate(name, file, callback, frame, model);
		c->shaft[0].Evaluate(name, file, callback, frame, model);
		c->shaft[1].Evaluate(name, file, callback, frame, model);
		c->axis.Evaluate(name, file, callback, frame, model);
		c->limitAxis.Evaluate(name, file, callback, frame, model);
	}
}

// The body takes the figure's current settings as its defaults. The name is not compared with
// those already in the list, so keeping it unique is up to the caller.
void axDeclAF::AddBody(const char *name) {
	axAFBodyDef *body = new axAFBodyDef;
	body->SetDefault(this);
	body->name = name;
	bodies.Append(body);
}

// Renames the first body that matches, ignoring case, and then the constraints that refer to it.
// The constraints are searched even when no body matched. oldName is still read after the body's
// name has changed, so it must not point into that name.
void axDeclAF::RenameBody(const char *oldName, const char *newName) {
	for (int i = 0; i < bodies.Num(); i++) {
		if (!bodies[i]->name.CompareNoCase(oldName)) {
			bodies[i]->name = newName;
			break;
		}
	}
	for (int i = 0; i < constraints.Num(); i++) {
		if (!constraints[i]->body1.CompareNoCase(oldName)) {
			constraints[i]->body1 = newName;
		} else if (!constraints[i]->body2.CompareNoCase(oldName)) {
			constraints[i]->body2 = newName;
		}
	}
}

// Takes the constraints attached to the body with it, at whichever end they name it, so none is
// left referring to a body that is gone. The name is compared again after the body has been
// deleted, so it must not point into the body's own string.
void axDeclAF::DeleteBody(const char *name) {
	for (int i = 0; i < bodies.Num(); i++) {
		if (!bodies[i]->name.CompareNoCase(name)) {
			delete bodies[i];
			bodies.RemoveIndex(i);
			break;
		}
	}
	for (int i = 0; i < constraints.Num(); i++) {
		if (!constraints[i]->body1.CompareNoCase(name) || !constraints[i]->body2.CompareNoCase(name)) {
			delete constraints[i];
			constraints.RemoveIndex(i);
			// The next constraint has moved into this index, so the index steps back; otherwise it
			// would be skipped.
			i--;
		}
	}
}

// Begins as a universal joint between the first body and "world", so bodies should be added before
// the constraints that are to default to them.
void axDeclAF::AddConstraint(const char *name) {
	axAFConstraintDef *constraint = new axAFConstraintDef;
	constraint->SetDefault(this);
	constraint->name = name;
	constraints.Append(constraint);
}

// No other definition refers to a constraint by name, so nothing else needs changing; an unknown
// name does nothing.
void axDeclAF::RenameConstraint(const char *oldName, const char *newName) {
	for (int i = 0; i < constraints.Num(); i++) {
		if (!constraints[i]->name.CompareNoCase(oldName)) {
			constraints[i]->name = newName;
			return;
		}
	}
}

// Removes the first match, ignoring case, and leaves the bodies it joined in place. Returning at
// once also means the index needs no correction after the removal.
void axDeclAF::DeleteConstraint(const char *name) {
	for (int i = 0; i < constraints.Num(); i++) {
		if (!constraints[i]->name.CompareNoCase(name)) {
			delete constraints[i];
			constraints.RemoveIndex(i);
			return;
		}
	}
}
