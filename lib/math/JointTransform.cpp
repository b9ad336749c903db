// A joint matrix turned back into a quaternion and a translation.
#include "lib/math/JointTransform.h"

axJointQuat axJointMat::ToJointQuat() const {
	// m(r, c) is row r, column c of the 3x4 matrix.
	auto m = [this](int r, int c) { return mat[r * 4 + c]; };
	axJointQuat jq;
	const float trace = m(0, 0) + m(1, 1) + m(2, 2);
	if (trace > 0.0f) {
		const float s = trace + 1.0f;
		const float k = 0.5f * axMath::InvSqrt(s);
		jq.q.w = s * k;
		jq.q.x = (m(1, 2) - m(2, 1)) * k;
		jq.q.y = (m(2, 0) - m(0, 2)) * k;
		jq.q.z = (m(0, 1) - m(1, 0)) * k;
	} else {
		// Start from the largest diagonal element, where the square root is
		// taken of the largest of the four quaternion terms.
		int i = 0;
		if (m(1, 1) > m(0, 0)) {
			i = 1;
		}
		if (m(2, 2) > m(i, i)) {
			i = 2;
		}
		const int j = (i + 1) % 3;
		const int k3 = (j + 1) % 3;
		const float s = ((m(i, i) + 1.0f) - m(j, j)) - m(k3, k3);
		const float k = 0.5f * axMath::InvSqrt(s);
		jq.q[i] = s * k;
		jq.q.w = (m(j, k3) - m(k3, j)) * k;
		jq.q[j] = (m(i, j) + m(j, i)) * k;
		jq.q[k3] = (m(i, k3) + m(k3, i)) * k;
	}
	jq.t = ToVec3();
	return jq;
}
