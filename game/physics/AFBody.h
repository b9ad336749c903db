// axAFBody, one rigid body of an articulated figure, and axAFBodyState.
#ifndef VORN3_GAME_PHYSICS_AFBODY_H
#define VORN3_GAME_PHYSICS_AFBODY_H

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Mat3.h"
#include "lib/math/MatX.h"
#include "lib/math/Vector.h"

class axAFConstraint;
class axAFTree;
class axClipModel;
class axSaveGame;
class axRestoreGame;

// One dynamic state of a body, in world space. The axis holds the body's
// axes as rows: a body-space vector v is v * axis in world space.
struct axAFBodyState {
	axVec3 origin;
	axMat3 axis;
	axVec6 spatialVelocity;  // linear, then angular
	axVec6 externalForce;    // force, then torque
};

// One rigid body of an articulated figure: its clip model, mass properties,
// two alternating states and the working matrices the solvers keep in it.
class axAFBody {
public:
	axAFBody();
	axAFBody(const axStr &name, axClipModel *clipModel, float density);
	~axAFBody();
	axAFBody(const axAFBody &) = delete;
	axAFBody &operator=(const axAFBody &) = delete;

	void Init();
	const axStr &GetName() const { return name; }
	void SetClipModel(axClipModel *clipModel);
	axClipModel *GetClipModel() const { return clipModel; }
	void SetFriction(float linear, float angular, float contact);
	void SetBouncyness(float bounce);
	void SetDensity(float density, const axMat3 &inertiaScale = axMat3::identity);
	void SetFrictionDirection(const axVec3 &dir);
	bool GetFrictionDirection(axVec3 &dir) const;
	void SetContactMotorDirection(const axVec3 &dir);
	bool GetContactMotorDirection(axVec3 &dir) const;
	axVec3 GetPointVelocity(const axVec3 &point) const;
	// Adds a world force acting at a world point to the current external
	// force and torque.
	void AddForce(const axVec3 &point, const axVec3 &force);
	// result = inverseMassMatrix * v in block form; warns and writes nothing
	// when the inertia couples its linear and angular parts. Inline: the
	// figure's step calls it for every body and row.
	void InverseMassMultiply(float *result, const float *v) const {
		if (!fl.sparseInertia) {
			WarnNotSparse();
			return;
		}
		const float *m = inverseMassMatrix.ToFloatPtr();
		result[0] = m[0 * 6 + 0] * v[0];
		result[1] = m[1 * 6 + 1] * v[1];
		result[2] = m[2 * 6 + 2] * v[2];
		for (int i = 3; i < 6; i++) {
			result[i] = m[i * 6 + 3] * v[3] + m[i * 6 + 4] * v[4] + m[i * 6 + 5] * v[5];
		}
	}
	// The world spatial inertia and its inverse for the current axis.
	void UpdateSpatialInertia();
	void SetClipMask(int mask) {
		clipMask = mask;
		fl.clipMaskSet = true;
	}
	void SetSelfCollision(bool enable) { fl.selfCollision = enable; }

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	axStr name;
	axAFBody *parent;
	axList<axAFBody *> children;
	axClipModel *clipModel;
	axAFConstraint *primaryConstraint;
	axList<axAFConstraint *> constraints;
	axAFTree *tree;
	float linearFriction;
	float angularFriction;
	float contactFriction;
	float bouncyness;
	int clipMask;
	axVec3 frictionDirection;
	axVec3 contactMotorDirection;
	float contactMotorVelocity;
	float contactMotorForce;
	float mass;
	float inverseMass;
	axVec3 centerOfMass;
	axMat3 inertiaTensor;
	axMat3 inverseInertiaTensor;
	axAFBodyState state[2];
	axAFBodyState *current;
	axAFBodyState *next;
	axAFBodyState saved;
	axVec3 atRestOrigin;
	axMat3 atRestAxis;
	axMatX inverseMassMatrix;
	axMatX massBlock;
	axMatX inverseMassBlock;
	axMatX factoredJacobian;
	axVecX solveVector;
	axVecX totalForce;
	axVecX auxiliaryForce;
	axVecX acceleration;
	// Lent by the auxiliary step for its duration: eight floats a record.
	float *responseForces;
	int *responseRows;
	int numResponses;
	int lastAuxiliaryRow;
	int lastSubtreeAuxiliaryRow;
	// Where the body stands in its tree's sorted bodies.
	int treePosition;
	struct bodyFlags_s {
		bool clipMaskSet;
		bool selfCollision;
		bool sparseInertia;
		bool useFrictionDirection;
		bool useContactMotorDirection;
		bool solveVectorZero;
	} fl;

	// The world inverse inertia tensor of the current axis.
	axMat3 WorldInverseInertia() const;
	void WarnNotSparse() const;
	float *Response(int record) { return responseForces + record * 8; }
};

#endif
