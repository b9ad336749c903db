// axSIMD_Generic, every processor operation in portable scalar code.
#ifndef VORN3_LIB_SIMD_SIMDGENERIC_H
#define VORN3_LIB_SIMD_SIMDGENERIC_H

#include "lib/simd/Simd.h"

// Every operation in portable scalar code, in files by topic: arithmetic,
// matrix products, triangular solves, joints, render geometry and sound.
class axSIMD_Generic : public axSIMDProcessor {
public:
	// The feature classes derived from this one do not override it, so they report the same name.
	const char *GetName() const override;
	// The type of the second argument picks the overload, float or pointer. A literal 0 converts
	// equally well to both and is ambiguous; write 0.0f.
	void Add(float *dst, float constant, const float *src, int count) override;
	void Add(float *dst, const float *src0, const float *src1, int count) override;
	// To subtract a constant from every element, use Add with the constant negated.
	void Sub(float *dst, float constant, const float *src, int count) override;
	void Sub(float *dst, const float *src0, const float *src1, int count) override;
	void Mul(float *dst, float constant, const float *src, int count) override;
	void Mul(float *dst, const float *src0, const float *src1, int count) override;
	void Div(float *dst, float constant, const float *src, int count) override;
	void Div(float *dst, const float *src0, const float *src1, int count) override;
	void MulAdd(float *dst, float constant, const float *src, int count) override;
	void MulAdd(float *dst, const float *src0, const float *src1, int count) override;
	void MulSub(float *dst, float constant, const float *src, int count) override;
	void MulSub(float *dst, const float *src0, const float *src1, int count) override;
	void Dot(float *dst, const axVec3 &constant, const axVec3 *src, int count) override;
	void Dot(float *dst, const axVec3 &constant, const axPlane *src, int count) override;
	void Dot(float *dst, const axVec3 &constant, const axDrawVert *src, int count) override;
	void Dot(float *dst, const axPlane &constant, const axVec3 *src, int count) override;
	void Dot(float *dst, const axPlane &constant, const axPlane *src, int count) override;
	void Dot(float *dst, const axPlane &constant, const axDrawVert *src, int count) override;
	void Dot(float *dst, const axVec3 *src0, const axVec3 *src1, int count) override;
	// Chosen by a float reference as the first argument, where the other forms take an array: it
	// gives one sum, not a result per element.
	void Dot(float &dot, const float *src0, const float *src1, int count) override;
	void CmpGT(unsigned char *dst, const float *src, float constant, int count) override;
	// Several tests can share a byte: CmpGE into bit 0 and CmpLE into bit 1 leave 3 where a value
	// lies within both bounds.
	void CmpGT(unsigned char *dst, unsigned char bitNum, const float *src, float constant, int count) override;
	void CmpGE(unsigned char *dst, const float *src, float constant, int count) override;
	void CmpGE(unsigned char *dst, unsigned char bitNum, const float *src, float constant, int count) override;
	void CmpLT(unsigned char *dst, const float *src, float constant, int count) override;
	void CmpLT(unsigned char *dst, unsigned char bitNum, const float *src, float constant, int count) override;
	void CmpLE(unsigned char *dst, const float *src, float constant, int count) override;
	void CmpLE(unsigned char *dst, unsigned char bitNum, const float *src, float constant, int count) override;
	void MinMax(float &min, float &max, const float *src, int count) override;
	void MinMax(axVec2 &min, axVec2 &max, const axVec2 *src, int count) override;
	void MinMax(axVec3 &min, axVec3 &max, const axVec3 *src, int count) override;
	void MinMax(axVec3 &min, axVec3 &max, const axDrawVert *src, int count) override;
	// Indexes are not checked, so each must name a vertex of src.
	void MinMax(axVec3 &min, axVec3 &max, const axDrawVert *src, const int *indexes, int count) override;
	void Clamp(float *dst, const float *src, float min, float max, int count) override;
	void ClampMin(float *dst, const float *src, float min, int count) override;
	void ClampMax(float *dst, const float *src, float max, int count) override;
	void Memcpy(void *dst, const void *src, int count) override;
	void Memset(void *dst, int value, int count) override;
	// Counts of this family are in floats, those of Memcpy and Memset in bytes: clearing four
	// floats takes 4 here and 16 there.
	void Zero16(float *dst, int count) override;
	void Negate16(float *dst, int count) override;
	void Copy16(float *dst, const float *src, int count) override;
	void Add16(float *dst, const float *src1, const float *src2, int count) override;
	void Sub16(float *dst, const float *src1, const float *src2, int count) override;
	// The source comes before the constant, the other way round from Mul.
	void Mul16(float *dst, const float *src, float constant, int count) override;
	void AddAssign16(float *dst, const float *src, int count) override;
	void SubAssign16(float *dst, const float *src, int count) override;
	void MulAssign16(float *dst, float constant, int count) override;

	// A 2 x 3 matrix takes a vector of 3 and gives 2 elements; the transposed forms take 2 and
	// give 3.
	void MatX_MultiplyVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) override;
	void MatX_MultiplyAddVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) override;
	void MatX_MultiplySubVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) override;
	void MatX_TransposeMulVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) override;
	void MatX_TransposeMulAddVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) override;
	void MatX_TransposeMulSubVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) override;
	void MatX_MultiplyMatX(axMatX &dst, const axMatX &m1, const axMatX &m2) override;
	void MatX_TransMultiplyMatX(axMatX &dst, const axMatX &m1, const axMatX &m2) override;
	// Default arguments of virtual functions come from the static type of the call, so the 0 here
	// must match the base class. With n 5 and skip 2, rows 2 to 4 are solved from the given x[0]
	// and x[1].
	void MatX_LowerTriangularSolve(const axMatX &L, float *x, const float *b, int n, int skip = 0) override;
	void MatX_LowerTriangularSolveT(const axMatX &L, float *x, const float *b, int n) override;
	// To solve a system, factor first, run MatX_LowerTriangularSolve, multiply the result by
	// invDiag element by element, then run MatX_LowerTriangularSolveT. The factor keeps D on the
	// diagonal, which is why the solves take L's diagonal as 1 without reading it.
	bool MatX_LDLTFactor(axMatX &mat, axVecX &invDiag, int n) override;

	// numJoints is the length of index, not of the joint arrays; joints that index leaves out are
	// not blended.
	void BlendJoints(axJointQuat *joints, const axJointQuat *targets, float fraction, const int *index,
		int numJoints) override;
	void ConvertJointQuatsToJointMats(axJointMat *jointMats, const axJointQuat *jointQuats, int numJoints) override;
	void ConvertJointMatsToJointQuats(axJointQuat *jointQuats, const axJointMat *jointMats, int numJoints) override;
	// lastJoint is included. Ascending order needs parents numbered below their children, so that
	// a parent is already concatenated when its child uses it.
	void TransformJoints(axJointMat *jointMats, const int *parents, int firstJoint, int lastJoint) override;
	// Descending order undoes a child while its parent is still concatenated; ascending would
	// change the parent too early.
	void UntransformJoints(axJointMat *jointMats, const int *parents, int firstJoint, int lastJoint) override;
	// A vertex with three weights has the flags 0, 0 and non-zero. Without the last one the walk
	// would run on into the next vertex's weights.
	void TransformVerts(axDrawVert *verts, int numVerts, const axJointMat *joints, const axVec4 *weights,
		const int *index, int numWeights) override;

	// With radius 8 and distance 5, 13 >= 0 and -3 < 0 set both bits of the plane: the point is
	// within the radius of it.
	void TracePointCull(unsigned char *cullBytes, unsigned char &allBits, float radius,
		const axPlane *planes, const axDrawVert *verts, int numVerts) override;
	// A byte of 63, bits 0 to 5, means that no distance to the six planes is negative.
	void DecalPointCull(unsigned char *cullBytes, const axPlane *planes, const axDrawVert *verts,
		int numVerts) override;
	// s = 1.25 and t = 0.5 give 4, since 1 - s alone is negative; 0 means that neither coordinate
	// is outside 0 to 1.
	void OverlayPointCull(unsigned char *cullBytes, axVec2 *texCoords, const axPlane *planes,
		const axDrawVert *verts, int numVerts) override;
	void DeriveTriPlanes(axPlane *planes, const axDrawVert *verts, int numVerts, const int *indexes,
		int numIndexes) override;
	// Run NormalizeTangents afterwards where unit vectors are needed, as the sums keep their
	// length.
	void DeriveTangents(axPlane *planes, axDrawVert *verts, int numVerts, const int *indexes, int numIndexes) override;
	void DeriveUnsmoothedTangents(axDrawVert *verts, const axDominantTriangle *dominantTriangles,
		int numVerts) override;
	void NormalizeTangents(axDrawVert *verts, int numVerts) override;
	void CreateTextureSpaceLightVectors(axVec3 *lightVectors, const axVec3 &lightOrigin,
		const axDrawVert *verts, int numVerts, const int *indexes, int numIndexes) override;
	void CreateSpecularTextureCoords(axVec4 *texCoords, const axVec3 &lightOrigin,
		const axVec3 &viewOrigin, const axDrawVert *verts, int numVerts, const int *indexes, int numIndexes) override;
	// The cache needs room for two records per zero entry of remap, at most 2 * numVerts.
	int CreateShadowCache(axVec4 *cache, int *remap, const axVec3 &lightOrigin, const axDrawVert *verts,
		int numVerts) override;
	int CreateVertexProgramShadowCache(axVec4 *cache, const axDrawVert *verts, int numVerts) override;

	// 100 stereo frames are a numSamples of 200 here but of 100 in the mixing operations.
	void UpSamplePCMTo44kHz(float *dest, const int16_t *pcm, int numSamples, int rate, int numChannels) override;
	void UpSampleOGGTo44kHz(float *dest, const float *const *channelArrays, int numSamples, int rate,
		int numChannels) override;
	// Mixing adds to the buffer, so it is cleared before the first sound of a block. Passing one
	// block's end volumes as the next one's start volumes keeps the ramp free of jumps.
	void MixSoundTwoSpeakerMono(float *mixBuffer, const float *samples, int numSamples,
		const float startVolumes[2], const float endVolumes[2]) override;
	void MixSoundTwoSpeakerStereo(float *mixBuffer, const float *samples, int numSamples,
		const float startVolumes[2], const float endVolumes[2]) override;
	// A frame takes six floats of the mix buffer here, against two in the two-speaker forms.
	void MixSoundSixSpeakerMono(float *mixBuffer, const float *samples, int numSamples,
		const float startVolumes[6], const float endVolumes[6]) override;
	void MixSoundSixSpeakerStereo(float *mixBuffer, const float *samples, int numSamples,
		const float startVolumes[6], const float endVolumes[6]) override;
	// 1.9 becomes 1, -1.9 becomes -1 and 40000 becomes 32767. This comes after the last sound is
	// mixed, so that the sum is clamped and not its parts.
	void MixedSoundToSamples(int16_t *samples, const float *mixBuffer, int numSamples) override;
};

#endif
