// The articulated figure declaration: bodies, constraints and the vectors
// they are placed by.
#ifndef VORN3_FRAMEWORK_DECL_DECLAF_H
#define VORN3_FRAMEWORK_DECL_DECLAF_H

#include "framework/decl/DeclManager.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axFile;

enum declAFConstraintType_t {
	DECLAF_CONSTRAINT_INVALID,
	DECLAF_CONSTRAINT_FIXED,
	DECLAF_CONSTRAINT_BALLANDSOCKETJOINT,
	DECLAF_CONSTRAINT_UNIVERSALJOINT,
	DECLAF_CONSTRAINT_HINGE,
	DECLAF_CONSTRAINT_SLIDER,
	DECLAF_CONSTRAINT_SPRING
};

enum declAFJointMod_t { DECLAF_JOINTMOD_AXIS, DECLAF_JOINTMOD_ORIGIN, DECLAF_JOINTMOD_BOTH };

// Finds a joint of the model in the frame: its origin and axis; false when
// the model has no such joint.
typedef bool (*JointTransformCallback)(void *model, const void *frame, const char *jointName, axVec3 &origin,
	axMat3 &axis);

// A vector of the figure: coordinates, or a joint's position or a bone's
// centre or direction, found when the figure is evaluated for a model.
class axAFVectorExpr {
public:
	enum { VEC_COORDS = 0, VEC_JOINT, VEC_BONECENTER, VEC_BONEDIR };

	void Set(float x, float y, float z) {
		kind = VEC_COORDS;
		value.Set(x, y, z);
		evaluated = value;
	}
	// The vector as last evaluated, the parsed coordinates until then.
	const axVec3 &ToVec3() const { return evaluated; }

	bool Parse(axLexer &src);
	// A joint the model lacks counts as the origin, said with the figure's
	// name and file.
	bool Evaluate(const char *declName, const char *fileName, JointTransformCallback callback, const void *frame,
		void *model);
	bool Write(axFile *f) const;
	const char *ToString(axStr &str, int precision = 8) const;

	int kind = VEC_COORDS;
	axStr joint1;
	axStr joint2;
	// The coordinates as written; evaluation leaves them as they are.
	axVec3 value = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 evaluated = axVec3(0.0f, 0.0f, 0.0f);
	bool negate = false;
};

class axDeclAF;

struct axAFBodyDef {
	void SetDefault(const axDeclAF *file);

	axStr name;
	axStr jointName;
	int jointMod;
	int modelType;
	axAFVectorExpr shapeVec1;
	axAFVectorExpr shapeVec2;
	int numSides;
	float width = 0.0f;
	float density;
	axAFVectorExpr origin;
	axAngles angles;
	int contents;
	int clipMask;
	bool selfCollision;
	axMat3 inertiaScale;
	float linearFriction;
	float angularFriction;
	float contactFriction;
	axStr containedJoints;
	axAFVectorExpr frictionDirection;
	axAFVectorExpr contactMotorDirection;
};

struct axAFConstraintDef {
	enum { LIMIT_NONE = -1, LIMIT_CONE, LIMIT_PYRAMID };

	void SetDefault(const axDeclAF *file);

	axStr name;
	axStr body1;
	axStr body2;
	int type;
	float friction;
	float stretch = 0.0f;
	float compress = 0.0f;
	float damping = 0.0f;
	float restLength = 0.0f;
	float minLength = 0.0f;
	float maxLength = 0.0f;
	axAFVectorExpr anchor;
	axAFVectorExpr anchor2;
	axAFVectorExpr shaft[2];
	axAFVectorExpr axis;
	int limit;
	axAFVectorExpr limitAxis;
	float limitAngles[3];
};

// An articulated figure: settings, rigid bodies bound to the joints of an
// animated model, and constraints between them.
class axDeclAF : public axDecl {
public:
	axDeclAF();
	~axDeclAF() override;

	size_t Size() const override { return sizeof(axDeclAF); }
	const char *DefaultDefinition() const override;
	bool Parse(const char *text, int textLength) override;
	void FreeData() override;

	// Finds the joint-based vectors for the model in the frame.
	virtual void EvaluateVectors(JointTransformCallback callback, const void *frame, void *model);

	// Rebuilds the text from the records; false, with the text left, when a
	// constraint cannot be written.
	bool RebuildText();
	// Rebuilds the text and writes it into the declaration's file.
	bool Save();

	void AddBody(const char *name);
	void RenameBody(const char *oldName, const char *newName);
	void DeleteBody(const char *name);
	void AddConstraint(const char *name);
	void RenameConstraint(const char *oldName, const char *newName);
	void DeleteConstraint(const char *name);

	static int ContentsFromString(const char *str);
	static const char *ContentsToString(int contents, axStr &str);

	bool modified;
	axStr model;
	axStr skin;
	float linearFriction;
	float angularFriction;
	float contactFriction;
	float constraintFriction;
	float totalMass;
	axVec4 suspendSpeed;
	float noMoveTime;
	float noMoveTranslation;
	float noMoveRotation;
	float minMoveTime;
	float maxMoveTime;
	int contents;
	int clipMask;
	bool selfCollision;
	// The text ended before the figure's closing brace, or a block of it
	// could not be read: the records hold what came before (for an editor),
	// but the game builds no figure from them.
	bool cutShort;
	axList<axAFBodyDef *> bodies;
	axList<axAFConstraintDef *> constraints;

private:
	bool ParseContents(axLexer &src, int &c) const;
	bool ParseBody(axLexer &src);
	bool ParseFixed(axLexer &src);
	bool ParseJoint(axLexer &src, int type);
	bool ParseHinge(axLexer &src);
	bool ParseSlider(axLexer &src);
	bool ParseSpring(axLexer &src);
	bool ParseSettings(axLexer &src);
	// Appends a constraint with its defaults and reads its name and brace.
	axAFConstraintDef *BeginConstraint(axLexer &src, int type);

	bool WriteBody(axFile *f, const axAFBodyDef *body) const;
	bool WriteFixed(axFile *f, const axAFConstraintDef *c) const;
	bool WriteBallAndSocketJoint(axFile *f, const axAFConstraintDef *c) const;
	bool WriteUniversalJoint(axFile *f, const axAFConstraintDef *c) const;
	bool WriteHinge(axFile *f, const axAFConstraintDef *c) const;
	bool WriteSlider(axFile *f, const axAFConstraintDef *c) const;
	bool WriteSpring(axFile *f, const axAFConstraintDef *c) const;
	bool WriteConstraint(axFile *f, const axAFConstraintDef *c) const;
	bool WriteSettings(axFile *f) const;
};

#endif
