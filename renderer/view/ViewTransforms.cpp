// Points, vectors and planes moved between model space, the world and clip.
#include "renderer/view/ViewTransforms.h"

// The axis vectors become the matrix columns, so a step along model x moves along axis[0] in the
// world.
void R_AxisToModelMatrix(const axMat3 &axis, const axVec3 &origin, float modelMatrix[16]) {
	for (int c = 0; c < 3; c++) {
		modelMatrix[c * 4 + 0] = axis[c].x;
		modelMatrix[c * 4 + 1] = axis[c].y;
		modelMatrix[c * 4 + 2] = axis[c].z;
		modelMatrix[c * 4 + 3] = 0.0f;
	}
	modelMatrix[12] = origin.x;
	modelMatrix[13] = origin.y;
	modelMatrix[14] = origin.z;
	modelMatrix[15] = 1.0f;
}

void R_ModelPointToGlobal(const float m[16], const axVec3 &in, axVec3 &out) {
	// The output is written while the input is still being read, so the two must be different
	// objects.
	out.x = in.x * m[0] + in.y * m[4] + in.z * m[8] + m[12];
	out.y = in.x * m[1] + in.y * m[5] + in.z * m[9] + m[13];
	out.z = in.x * m[2] + in.y * m[6] + in.z * m[10] + m[14];
}

// Undoes R_ModelPointToGlobal by removing the translation and applying the transposed rotation,
// which is the inverse only for an unscaled, orthonormal matrix.
void R_GlobalPointToLocal(const float m[16], const axVec3 &in, axVec3 &out) {
	const axVec3 t(in.x - m[12], in.y - m[13], in.z - m[14]);
	R_GlobalVectorToLocal(m, t, out);
}

void R_GlobalVectorToLocal(const float m[16], const axVec3 &in, axVec3 &out) {
	out.x = in.x * m[0] + in.y * m[1] + in.z * m[2];
	out.y = in.x * m[4] + in.y * m[5] + in.z * m[6];
	out.z = in.x * m[8] + in.y * m[9] + in.z * m[10];
}

void R_GlobalPlaneToModel(const float m[16], const axPlane &in, axPlane &out) {
	axVec3 normal;
	R_GlobalVectorToLocal(m, axVec3(in.a, in.b, in.c), normal);
	out.a = normal.x;
	out.b = normal.y;
	out.c = normal.z;
	// The plane x = 5 is (1, 0, 0, -5); for a model at x = 2 without rotation d becomes -3, which
	// is x = 3 in its own space. This still reads the input normal, so the output must be another
	// plane.
	out.d = in.d + m[12] * in.a + m[13] * in.b + m[14] * in.c;
}

void R_ModelPlaneToGlobal(const float m[16], const axPlane &in, axPlane &out) {
	const axVec3 n(in.a * m[0] + in.b * m[4] + in.c * m[8], in.a * m[1] + in.b * m[5] + in.c * m[9],
		in.a * m[2] + in.b * m[6] + in.c * m[10]);
	out.a = n.x;
	out.b = n.y;
	out.c = n.z;
	out.d = in.d - (m[12] * n.x + m[13] * n.y + m[14] * n.z);
}

void R_ModelPointToClip(const axVec3 &point, const float modelMatrix[16], const float projectionMatrix[16],
	axVec4 &eye, axVec4 &clip) {
	for (int r = 0; r < 4; r++) {
		eye[r] = point.x * modelMatrix[r] + point.y * modelMatrix[4 + r] + point.z * modelMatrix[8 + r] +
			modelMatrix[12 + r];
	}
	for (int r = 0; r < 4; r++) {
		clip[r] = eye.x * projectionMatrix[r] + eye.y * projectionMatrix[4 + r] + eye.z * projectionMatrix[8 + r] +
			eye.w * projectionMatrix[12 + r];
	}
}

void R_ClipToNormalizedDevice(const axVec4 &clip, axVec3 &out) {
	// The caller must make sure w is not zero. Depth stays in GL's -1 to 1 range here.
	const float invW = 1.0f / clip.w;
	out.Set(clip.x * invW, clip.y * invW, clip.z * invW);
}
