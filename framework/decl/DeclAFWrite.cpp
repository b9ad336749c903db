// Writing an articulated figure back as declaration text.
#include "framework/decl/DeclAF.h"
#include "framework/decl/DeclTextFile.h"
#include "lib/geometry/TraceModel.h"

// Literals are written as they were parsed, with their sign in front.
bool axAFVectorExpr::Write(axFile *f) const {
	if (negate) {
		f->WriteFloatString("-");
	}
	switch (kind) {
	case VEC_COORDS:
		f->WriteFloatString("( %f, %f, %f )", value.x, value.y, value.z);
		break;
	case VEC_JOINT:
		f->WriteFloatString("joint( \"%s\" )", joint1.Text());
		break;
	case VEC_BONECENTER:
		f->WriteFloatString("bonecenter( \"%s\", \"%s\" )", joint1.Text(), joint2.Text());
		break;
	case VEC_BONEDIR:
		f->WriteFloatString("bonedir( \"%s\", \"%s\" )", joint1.Text(), joint2.Text());
		break;
	default:
		break;
	}
	return true;
}

const char *axAFVectorExpr::ToString(axStr &str, int precision) const {
	switch (kind) {
	case VEC_COORDS: {
		char format[128];
		axStr::snPrintf(format, sizeof(format), "( %%.%df, %%.%df, %%.%df )", precision, precision, precision);
		axStr::Format(str, format, value.x, value.y, value.z);
		break;
	}
	case VEC_JOINT:
		axStr::Format(str, "joint( \"%s\" )", joint1.Text());
		break;
	case VEC_BONECENTER:
		axStr::Format(str, "bonecenter( \"%s\", \"%s\" )", joint1.Text(), joint2.Text());
		break;
	case VEC_BONEDIR:
		axStr::Format(str, "bonedir( \"%s\", \"%s\" )", joint1.Text(), joint2.Text());
		break;
	default:
		break;
	}
	if (negate) {
		axStr negated = "-";
		negated += str;
		str = negated;
	}
	return str.Text();
}

bool axDeclAF::WriteBody(axFile *f, const axAFBodyDef *body) const {
	axStr str;
	f->WriteFloatString("\nbody \"%s\" {\n", body->name.Text());
	f->WriteFloatString("\tjoint \"%s\"\n", body->jointName.Text());
	f->WriteFloatString("\tmod %s\n", body->jointMod == DECLAF_JOINTMOD_ORIGIN ? "position"
			: body->jointMod == DECLAF_JOINTMOD_BOTH						   ? "both"
																			   : "orientation");
	const char *shape = nullptr;
	switch (body->modelType) {
	case TRM_BOX:
		shape = "box";
		break;
	case TRM_OCTAHEDRON:
		shape = "octahedron";
		break;
	case TRM_DODECAHEDRON:
		shape = "dodecahedron";
		break;
	case TRM_CYLINDER:
		shape = "cylinder";
		break;
	case TRM_CONE:
		shape = "cone";
		break;
	case TRM_BONE:
		shape = "bone";
		break;
	default:
		break;
	}
	if (shape) {
		f->WriteFloatString("\tmodel %s( ", shape);
		body->shapeVec1.Write(f);
		f->WriteFloatString(", ");
		body->shapeVec2.Write(f);
		if (body->modelType == TRM_CYLINDER || body->modelType == TRM_CONE) {
			f->WriteFloatString(", %d )\n", body->numSides);
		} else if (body->modelType == TRM_BONE) {
			f->WriteFloatString(", %f )\n", body->width);
		} else {
			f->WriteFloatString(" )\n");
		}
	}
	f->WriteFloatString("\torigin ");
	body->origin.Write(f);
	f->WriteFloatString("\n");
	if (body->angles != axAngles::zero) {
		f->WriteFloatString("\tangles ( %f, %f, %f )\n", body->angles.pitch, body->angles.yaw, body->angles.roll);
	}
	f->WriteFloatString("\tdensity %f\n", body->density);
	if (body->inertiaScale != axMat3::identity) {
		const axMat3 &m = body->inertiaScale;
		f->WriteFloatString("\tinertiaScale (%f %f %f %f %f %f %f %f %f)\n", m[0][0], m[0][1], m[0][2], m[1][0],
			m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
	}
	if (body->linearFriction != -1.0f) {
		f->WriteFloatString("\tfriction %f, %f, %f\n", body->linearFriction, body->angularFriction,
			body->contactFriction);
	}
	f->WriteFloatString("\tcontents %s\n", ContentsToString(body->contents, str));
	f->WriteFloatString("\tclipMask %s\n", ContentsToString(body->clipMask, str));
	f->WriteFloatString("\tselfCollision %d\n", body->selfCollision ? 1 : 0);
	// A joint-based direction is written whether or not it was evaluated.
	const axVec3 zero(0.0f, 0.0f, 0.0f);
	if (body->frictionDirection.kind != axAFVectorExpr::VEC_COORDS || body->frictionDirection.value != zero) {
		f->WriteFloatString("\tfrictionDirection ");
		body->frictionDirection.Write(f);
		f->WriteFloatString("\n");
	}
	if (body->contactMotorDirection.kind != axAFVectorExpr::VEC_COORDS ||
		body->contactMotorDirection.value != zero) {
		f->WriteFloatString("\tcontactMotorDirection ");
		body->contactMotorDirection.Write(f);
		f->WriteFloatString("\n");
	}
	f->WriteFloatString("\tcontainedJoints \"%s\"\n", body->containedJoints.Text());
	f->WriteFloatString("}\n");
	return true;
}

namespace {

void WriteBodies(axFile *f, const axAFConstraintDef *c) {
	f->WriteFloatString("\tbody1 \"%s\"\n", c->body1.Text());
	f->WriteFloatString("\tbody2 \"%s\"\n", c->body2.Text());
}

void WriteLabelled(axFile *f, const char *label, const axAFVectorExpr &v) {
	f->WriteFloatString("%s", label);
	v.Write(f);
	f->WriteFloatString("\n");
}

} // namespace

bool axDeclAF::WriteFixed(axFile *f, const axAFConstraintDef *c) const {
	f->WriteFloatString("\nfixed \"%s\" {\n", c->name.Text());
	WriteBodies(f, c);
	f->WriteFloatString("}\n");
	return true;
}

bool axDeclAF::WriteBallAndSocketJoint(axFile *f, const axAFConstraintDef *c) const {
	f->WriteFloatString("\nballAndSocketJoint \"%s\" {\n", c->name.Text());
	WriteBodies(f, c);
	WriteLabelled(f, "\tanchor ", c->anchor);
	f->WriteFloatString("\tfriction %f\n", c->friction);
	if (c->limit == axAFConstraintDef::LIMIT_CONE) {
		f->WriteFloatString("\tconeLimit ");
		c->limitAxis.Write(f);
		f->WriteFloatString(", %f, ", c->limitAngles[0]);
		c->shaft[0].Write(f);
		f->WriteFloatString("\n");
	} else if (c->limit == axAFConstraintDef::LIMIT_PYRAMID) {
		f->WriteFloatString("\tpyramidLimit ");
		c->limitAxis.Write(f);
		f->WriteFloatString(", %f, %f, %f, ", c->limitAngles[0], c->limitAngles[1], c->limitAngles[2]);
		c->shaft[0].Write(f);
		f->WriteFloatString("\n");
	}
	f->WriteFloatString("}\n");
	return true;
}

bool axDeclAF::WriteUniversalJoint(axFile *f, const axAFConstraintDef *c) const {
	f->WriteFloatString("\nuniversalJoint \"%s\" {\n", c->name.Text());
	WriteBodies(f, c);
	WriteLabelled(f, "\tanchor ", c->anchor);
	f->WriteFloatString("\tshafts ");
	c->shaft[0].Write(f);
	f->WriteFloatString(", ");
	c->shaft[1].Write(f);
	f->WriteFloatString("\n");
	f->WriteFloatString("\tfriction %f\n", c->friction);
	if (c->limit == axAFConstraintDef::LIMIT_CONE) {
		f->WriteFloatString("\tconeLimit ");
		c->limitAxis.Write(f);
		f->WriteFloatString(", %f\n", c->limitAngles[0]);
	} else if (c->limit == axAFConstraintDef::LIMIT_PYRAMID) {
		f->WriteFloatString("\tpyramidLimit ");
		c->limitAxis.Write(f);
		f->WriteFloatString(", %f, %f, %f\n", c->limitAngles[0], c->limitAngles[1], c->limitAngles[2]);
	}
	f->WriteFloatString("}\n");
	return true;
}

bool axDeclAF::WriteHinge(axFile *f, const axAFConstraintDef *c) const {
	f->WriteFloatString("\nhinge \"%s\" {\n", c->name.Text());
	WriteBodies(f, c);
	WriteLabelled(f, "\tanchor ", c->anchor);
	WriteLabelled(f, "\taxis ", c->axis);
	f->WriteFloatString("\tfriction %f\n", c->friction);
	if (c->limit == axAFConstraintDef::LIMIT_CONE) {
		f->WriteFloatString("\tlimit ");
		f->WriteFloatString("%f, %f, %f", c->limitAngles[0], c->limitAngles[1], c->limitAngles[2]);
		f->WriteFloatString("\n");
	}
	f->WriteFloatString("}\n");
	return true;
}

bool axDeclAF::WriteSlider(axFile *f, const axAFConstraintDef *c) const {
	f->WriteFloatString("\nslider \"%s\" {\n", c->name.Text());
	WriteBodies(f, c);
	WriteLabelled(f, "\taxis ", c->axis);
	f->WriteFloatString("\tfriction %f\n", c->friction);
	f->WriteFloatString("}\n");
	return true;
}

bool axDeclAF::WriteSpring(axFile *f, const axAFConstraintDef *c) const {
	f->WriteFloatString("\nspring \"%s\" {\n", c->name.Text());
	WriteBodies(f, c);
	WriteLabelled(f, "\tanchor1 ", c->anchor);
	WriteLabelled(f, "\tanchor2 ", c->anchor2);
	f->WriteFloatString("\tfriction %f\n", c->friction);
	f->WriteFloatString("\tstretch %f\n", c->stretch);
	f->WriteFloatString("\tcompress %f\n", c->compress);
	f->WriteFloatString("\tdamping %f\n", c->damping);
	f->WriteFloatString("\trestLength %f\n", c->restLength);
	f->WriteFloatString("\tminLength %f\n", c->minLength);
	f->WriteFloatString("\tmaxLength %f\n", c->maxLength);
	f->WriteFloatString("}\n");
	return true;
}

bool axDeclAF::WriteConstraint(axFile *f, const axAFConstraintDef *c) const {
	switch (c->type) {
	case DECLAF_CONSTRAINT_FIXED:
		return WriteFixed(f, c);
	case DECLAF_CONSTRAINT_BALLANDSOCKETJOINT:
		return WriteBallAndSocketJoint(f, c);
	case DECLAF_CONSTRAINT_UNIVERSALJOINT:
		return WriteUniversalJoint(f, c);
	case DECLAF_CONSTRAINT_HINGE:
		return WriteHinge(f, c);
	case DECLAF_CONSTRAINT_SLIDER:
		return WriteSlider(f, c);
	case DECLAF_CONSTRAINT_SPRING:
		return WriteSpring(f, c);
	default:
		return false;
	}
}

bool axDeclAF::WriteSettings(axFile *f) const {
	axStr str;
	f->WriteFloatString("\nsettings {\n");
	f->WriteFloatString("\tmodel \"%s\"\n", model.Text());
	f->WriteFloatString("\tskin \"%s\"\n", skin.Text());
	f->WriteFloatString("\tfriction %f, %f, %f, %f\n", linearFriction, angularFriction, contactFriction,
		constraintFriction);
	f->WriteFloatString("\tsuspendSpeed %f, %f, %f, %f\n", suspendSpeed[0], suspendSpeed[1], suspendSpeed[2],
		suspendSpeed[3]);
	f->WriteFloatString("\tnoMoveTime %f\n", noMoveTime);
	f->WriteFloatString("\tnoMoveTranslation %f\n", noMoveTranslation);
	f->WriteFloatString("\tnoMoveRotation %f\n", noMoveRotation);
	f->WriteFloatString("\tminMoveTime %f\n", minMoveTime);
	f->WriteFloatString("\tmaxMoveTime %f\n", maxMoveTime);
	f->WriteFloatString("\ttotalMass %f\n", totalMass);
	f->WriteFloatString("\tcontents %s\n", ContentsToString(contents, str));
	f->WriteFloatString("\tclipMask %s\n", ContentsToString(clipMask, str));
	f->WriteFloatString("\tselfCollision %d\n", selfCollision ? 1 : 0);
	f->WriteFloatString("}\n");
	return true;
}

bool axDeclAF::RebuildText() {
	axDeclTextFile f;
	f.WriteFloatString("\n\n/*\n"
					   "\tGenerated by the Articulated Figure Editor.\n"
					   "\tDo not edit directly but launch the game and type 'editAFs' on the console.\n"
					   "*/\n");
	f.WriteFloatString("\narticulatedFigure %s {\n", GetName());
	if (!WriteSettings(&f)) {
		return false;
	}
	for (int i = 0; i < bodies.Num(); i++) {
		if (!WriteBody(&f, bodies[i])) {
			return false;
		}
	}
	for (int i = 0; i < constraints.Num(); i++) {
		if (!WriteConstraint(&f, constraints[i])) {
			return false;
		}
	}
	f.WriteFloatString("\n}");
	SetText(f.GetText());
	return true;
}

// Nothing is written when the text cannot be rebuilt.
bool axDeclAF::Save() {
	if (!RebuildText() || !ReplaceSourceFileText()) {
		return false;
	}
	modified = false;
	return true;
}
