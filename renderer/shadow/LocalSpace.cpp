#include "renderer/shadow/LocalSpace.h"

void R_GlobalPointToLocal(const float m[16], const axVec3 &in, axVec3 &out) {
	const axVec3 t = in - axVec3(m[12], m[13], m[14]);
	out = axVec3(t * axVec3(m[0], m[1], m[2]), t * axVec3(m[4], m[5], m[6]), t * axVec3(m[8], m[9], m[10]));
}

void R_GlobalVectorToLocal(const float m[16], const axVec3 &in, axVec3 &out) {
	out = axVec3(in * axVec3(m[0], m[1], m[2]), in * axVec3(m[4], m[5], m[6]), in * axVec3(m[8], m[9], m[10]));
}

void R_GlobalPlaneToModel(const float m[16], const axPlane &in, axPlane &out) {
	axVec3 normal;
	R_GlobalVectorToLocal(m, in.Normal(), normal);
	out = axPlane(normal.x, normal.y, normal.z, in.d + m[12] * in.a + m[13] * in.b + m[14] * in.c);
}
