// A Collada node's transform from its list of transform elements.
#include "lib/math/Math.h"
#include "lib/math/Rotation.h"
#include "renderer/models/import/ColladaParser.h"

namespace {

// Builds a node's matrix by starting at identity and multiplying in each listed element's own
// matrix, one after the other. Normalized serves the look-at case, whose axes must have unit
// length so that the element turns without scaling.
axVec3 Normalized(const axVec3 &v) {
	return v * axMath::InvSqrt(v.LengthSqr());
}

}  // namespace

// The node's transforms multiplied on in order, column vectors: a
// translation sits in the last column.
axMat4 ColladaParser::ComputeNodeTransform(const axList<ColladaTransform> &transforms) {
	axMat4 m = axMat4::identity;
	for (int i = 0; i < transforms.Num(); i++) {
		const float *f = transforms[i].f;
		axMat4 t = axMat4::identity;
		switch (transforms[i].type) {
		case ColladaTransformType::Translate:
			t[0][3] = f[0];
			t[1][3] = f[1];
			t[2][3] = f[2];
			break;
		case ColladaTransformType::Scale:
			t[0][0] = f[0];
			t[1][1] = f[1];
			t[2][2] = f[2];
			break;
		case ColladaTransformType::Matrix:
			for (int r = 0; r < 4; r++) {
				for (int c = 0; c < 4; c++) {
					// The values run row by row, so f[3], f[7] and f[11] land in the last column,
					// where Translate writes.
					t[r][c] = f[r * 4 + c];
				}
			}
			break;
		case ColladaTransformType::Rotate:
			t = axRotation(axVec3(0.0f, 0.0f, 0.0f), axVec3(f[0], f[1], f[2]), f[3]).ToMat4();
			break;
		case ColladaTransformType::LookAt: {
			const axVec3 eye(f[0], f[1], f[2]);
			const axVec3 dir = Normalized(axVec3(f[3], f[4], f[5]) - eye);
			const axVec3 up = Normalized(axVec3(f[6], f[7], f[8]));
			const axVec3 right = Normalized(dir.Cross(up));
			for (int r = 0; r < 3; r++) {
				t[r][0] = right[r];
				t[r][1] = up[r];
				t[r][2] = -dir[r];
				t[r][3] = eye[r];
			}
			break;
		}
		case ColladaTransformType::Skew: break;
		}
		// Multiplying on the right makes the last listed element act on a point first: translate x
		// by 1, then scale by 2, takes x = 3 to 2 * 3 + 1 = 7.
		m = m * t;
	}
	return m;
}
