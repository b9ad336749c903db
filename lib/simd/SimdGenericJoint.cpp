// The generic processor's joints: blending, conversions between the two
// joint forms, transforms of joint chains and skinned vertices.
#include "lib/simd/SimdGeneric.h"

#include "lib/geometry/DrawVert.h"
#include "lib/math/JointTransform.h"

// Only joints named in index change, in place. A joint listed twice is blended twice: at fraction
// 0.5 a translation of 0 with target 8 goes to 4, then 6.
void axSIMD_Generic::BlendJoints(axJointQuat *joints, const axJointQuat *targets, float fraction, const int *index,
	int numJoints) {
	for (int k = 0; k < numJoints; k++) {
		const int j = index[k];
		axQuat q;
		q.Slerp(joints[j].q, targets[j].q, fraction);
		joints[j].q = q;
		axVec3 t;
		t.Lerp(joints[j].t, targets[j].t, fraction);
		joints[j].t = t;
	}
}

void axSIMD_Generic::ConvertJointQuatsToJointMats(axJointMat *jointMats, const axJointQuat *jointQuats,
	int numJoints) {
	for (int i = 0; i < numJoints; i++) {
		jointMats[i].SetRotation(jointQuats[i].q.ToMat3());
		jointMats[i].SetTranslation(jointQuats[i].t);
	}
}

void axSIMD_Generic::ConvertJointMatsToJointQuats(axJointQuat *jointQuats, const axJointMat *jointMats,
	int numJoints) {
	for (int i = 0; i < numJoints; i++) {
		jointQuats[i] = jointMats[i].ToJointQuat();
	}
}

// Takes joints from parent space to the parent's own space, lastJoint included. Ascending order
// needs each parent before its children, so the parent is already final when read. The parent of
// firstJoint is read too, so its index must be valid.
void axSIMD_Generic::TransformJoints(axJointMat *jointMats, const int *parents, int firstJoint, int lastJoint) {
	for (int i = firstJoint; i <= lastJoint; i++) {
		const float *p = jointMats[parents[i]].mat;
		float *a = jointMats[i].mat;
		// Each result row reads all three rows of a, so writing straight into a would corrupt the
		// later rows.
		float r[12];
		for (int row = 0; row < 3; row++) {
			const float *pr = p + row * 4;
			for (int c = 0; c < 4; c++) {
				r[row * 4 + c] = pr[0] * a[0 * 4 + c] + pr[1] * a[1 * 4 + c] + pr[2] * a[2 * 4 + c];
			}
			// The implied fourth row is 0 0 0 1, so only the translation column picks up the
			// parent's translation.
			r[row * 4 + 3] += pr[3];
		}
		for (int e = 0; e < 12; e++) {
			a[e] = r[e];
		}
	}
}

void axSIMD_Generic::UntransformJoints(axJointMat *jointMats, const int *parents, int firstJoint, int lastJoint) {
	// Descending order undoes children while their parent still holds its combined transform.
	for (int i = lastJoint; i >= firstJoint; i--) {
		const float *p = jointMats[parents[i]].mat;
		float *a = jointMats[i].mat;
		// Translation was added last, so it comes off first. The transpose below inverts the
		// parent only if its rotation is orthonormal.
		for (int row = 0; row < 3; row++) {
			a[row * 4 + 3] -= p[row * 4 + 3];
		}
		// Every column, the reduced translation included, by the transposed
		// parent rotation.
		float r[12];
		for (int row = 0; row < 3; row++) {
			for (int c = 0; c < 4; c++) {
				r[row * 4 + c] = p[0 * 4 + row] * a[0 * 4 + c] + p[1 * 4 + row] * a[1 * 4 + c] +
								 p[2 * 4 + row] * a[2 * 4 + c];
			}
		}
		for (int e = 0; e < 12; e++) {
			a[e] = r[e];
		}
	}
}

void axSIMD_Generic::TransformVerts(axDrawVert *verts, int numVerts, const axJointMat *joints, const axVec4 *weights,
	const int *index, int) {
	const unsigned char *jointBytes = reinterpret_cast<const unsigned char *>(joints);
	// Row r of the joint at the weight's byte offset dotted with the weight.
	auto product = [&](int w, axVec3 &out, bool add) {
		const float *m = reinterpret_cast<const axJointMat *>(jointBytes + index[w * 2])->mat;
		const axVec4 &v = weights[w];
		for (int r = 0; r < 3; r++) {
			const float *row = m + r * 4;
			const float value = row[0] * v.x + row[1] * v.y + row[2] * v.z + row[3] * v.w;
			out[r] = add ? out[r] + value : value;
		}
	};
	int w = 0;
	for (int v = 0; v < numVerts; v++) {
		axVec3 position;
		product(w, position, false);
		// A nonzero second index entry ends a vertex's run: flags 0, 0, 1, 1 give three weights to
		// the first vertex and one to the second. Every vertex therefore needs at least one
		// weight.
		while (index[w * 2 + 1] == 0) {
			w++;
			product(w, position, true);
		}
		verts[v].xyz = position;
		w++;
	}
}
