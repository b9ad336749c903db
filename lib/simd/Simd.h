// axSIMDProcessor, the bulk float operations of the renderer, the physics
// and the mixer, and the global pointer to the chosen processor.
#ifndef VORN3_LIB_SIMD_SIMD_H
#define VORN3_LIB_SIMD_SIMD_H

#include <atomic>
#include <cstdint>

class axVec2;
class axVec3;
class axVec4;
class axPlane;
class axJointQuat;
class axJointMat;
class axDrawVert;
class axCmdArgs;
class axVecX;
class axMatX;

// Per vertex of a deformable surface, the triangle that spans the largest
// area at it: its other two corners in winding order and the scales of the
// first tangent, second tangent and normal that the surface library
// computed once, so that unsmoothed tangents need no square roots.
struct axDominantTriangle {
	int32_t secondVertex;
	int32_t thirdVertex;
	float scales[3];
};

// The processor of bulk array operations. Every caller goes through the
// global SIMDProcessor and never keeps a processor pointer of its own.
// Counts are element counts; a count of zero or less does nothing unless an
// operation says otherwise. A destination shares no storage with a source
// unless an operation allows it.
class axSIMDProcessor {
public:
	virtual ~axSIMDProcessor() = default;

	virtual const char *GetName() const = 0;

	// Element-wise arithmetic; the destination may be a source.
	virtual void Add(float *dst, float constant, const float *src, int count) = 0;
	virtual void Add(float *dst, const float *src0, const float *src1, int count) = 0;
	// constant - src[i]
	virtual void Sub(float *dst, float constant, const float *src, int count) = 0;
	virtual void Sub(float *dst, const float *src0, const float *src1, int count) = 0;
	virtual void Mul(float *dst, float constant, const float *src, int count) = 0;
	virtual void Mul(float *dst, const float *src0, const float *src1, int count) = 0;
	// constant / src[i]
	virtual void Div(float *dst, float constant, const float *src, int count) = 0;
	virtual void Div(float *dst, const float *src0, const float *src1, int count) = 0;
	// dst[i] += constant * src[i]
	virtual void MulAdd(float *dst, float constant, const float *src, int count) = 0;
	virtual void MulAdd(float *dst, const float *src0, const float *src1, int count) = 0;
	// dst[i] -= constant * src[i]
	virtual void MulSub(float *dst, float constant, const float *src, int count) = 0;
	virtual void MulSub(float *dst, const float *src0, const float *src1, int count) = 0;

	// Dot products; the plane forms add d once, so a plane and a point give
	// the point's signed distance.
	virtual void Dot(float *dst, const axVec3 &constant, const axVec3 *src, int count) = 0;
	virtual void Dot(float *dst, const axVec3 &constant, const axPlane *src, int count) = 0;
	virtual void Dot(float *dst, const axVec3 &constant, const axDrawVert *src, int count) = 0;
	virtual void Dot(float *dst, const axPlane &constant, const axVec3 *src, int count) = 0;
	virtual void Dot(float *dst, const axPlane &constant, const axPlane *src, int count) = 0;
	virtual void Dot(float *dst, const axPlane &constant, const axDrawVert *src, int count) = 0;
	virtual void Dot(float *dst, const axVec3 *src0, const axVec3 *src1, int count) = 0;
	// The sum of the products, accumulated in double precision; 0 for a
	// count of 0, dot untouched for a negative count.
	virtual void Dot(float &dot, const float *src0, const float *src1, int count) = 0;

	// The byte forms write 1 where the test holds and 0 elsewhere; the bit
	// forms OR 1 << bitNum into the bytes where it holds and leave the rest.
	virtual void CmpGT(unsigned char *dst, const float *src, float constant, int count) = 0;
	virtual void CmpGT(unsigned char *dst, unsigned char bitNum, const float *src, float constant, int count) = 0;
	virtual void CmpGE(unsigned char *dst, const float *src, float constant, int count) = 0;
	virtual void CmpGE(unsigned char *dst, unsigned char bitNum, const float *src, float constant, int count) = 0;
	virtual void CmpLT(unsigned char *dst, const float *src, float constant, int count) = 0;
	virtual void CmpLT(unsigned char *dst, unsigned char bitNum, const float *src, float constant, int count) = 0;
	virtual void CmpLE(unsigned char *dst, const float *src, float constant, int count) = 0;
	virtual void CmpLE(unsigned char *dst, unsigned char bitNum, const float *src, float constant, int count) = 0;

	// Bounds start cleared (1e30 and -1e30 in every component) whatever the
	// count; the vertex forms read the positions.
	virtual void MinMax(float &min, float &max, const float *src, int count) = 0;
	virtual void MinMax(axVec2 &min, axVec2 &max, const axVec2 *src, int count) = 0;
	virtual void MinMax(axVec3 &min, axVec3 &max, const axVec3 *src, int count) = 0;
	virtual void MinMax(axVec3 &min, axVec3 &max, const axDrawVert *src, int count) = 0;
	virtual void MinMax(axVec3 &min, axVec3 &max, const axDrawVert *src, const int *indexes, int count) = 0;

	// The lower bound is tested first.
	virtual void Clamp(float *dst, const float *src, float min, float max, int count) = 0;
	virtual void ClampMin(float *dst, const float *src, float min, int count) = 0;
	virtual void ClampMax(float *dst, const float *src, float max, int count) = 0;

	// Byte counts.
	virtual void Memcpy(void *dst, const void *src, int count) = 0;
	virtual void Memset(void *dst, int value, int count) = 0;

	// Loops of the variable-size vectors and matrices, whose storage is
	// 16-byte aligned and padded to whole groups of four floats.
	virtual void Zero16(float *dst, int count) = 0;
	// Flips the sign bits, so +0 becomes -0.
	virtual void Negate16(float *dst, int count) = 0;
	virtual void Copy16(float *dst, const float *src, int count) = 0;
	virtual void Add16(float *dst, const float *src1, const float *src2, int count) = 0;
	virtual void Sub16(float *dst, const float *src1, const float *src2, int count) = 0;
	virtual void Mul16(float *dst, const float *src, float constant, int count) = 0;
	virtual void AddAssign16(float *dst, const float *src, int count) = 0;
	virtual void SubAssign16(float *dst, const float *src, int count) = 0;
	virtual void MulAssign16(float *dst, float constant, int count) = 0;

	// Products of variable-size matrices and vectors. Only the operands'
	// sizes and data are read and only the destination's data is written:
	// the caller sizes the destination, which shares no storage with an
	// operand. Inner dimensions of 1 to 6 sum in single precision, the
	// general matrix-matrix loops in double.
	virtual void MatX_MultiplyVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) = 0;
	virtual void MatX_MultiplyAddVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) = 0;
	virtual void MatX_MultiplySubVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) = 0;
	virtual void MatX_TransposeMulVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) = 0;
	virtual void MatX_TransposeMulAddVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) = 0;
	virtual void MatX_TransposeMulSubVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) = 0;
	virtual void MatX_MultiplyMatX(axMatX &dst, const axMatX &m1, const axMatX &m2) = 0;
	virtual void MatX_TransMultiplyMatX(axMatX &dst, const axMatX &m1, const axMatX &m2) = 0;
	// Solves L·x = b for rows skip ... n-1 of the unit lower-triangular L in
	// the top-left n x n block; x[0 ... skip-1] are taken as solved. L's
	// diagonal and upper triangle are never read.
	virtual void MatX_LowerTriangularSolve(const axMatX &L, float *x, const float *b, int n, int skip = 0) = 0;
	// Solves Lᵀ·x = b, L read down its columns.
	virtual void MatX_LowerTriangularSolveT(const axMatX &L, float *x, const float *b, int n) = 0;
	// Factors the top-left n x n block of a symmetric matrix in place as
	// L·D·Lᵀ (L below the diagonal, D on it; the upper triangle is neither
	// read nor written) and writes 1/D into invDiag; false at once at an
	// exactly zero pivot.
	virtual bool MatX_LDLTFactor(axMatX &mat, axVecX &invDiag, int n) = 0;

	// Skeletal joints.
	// Slerps and lerps joints[index[k]] toward targets[index[k]].
	virtual void BlendJoints(axJointQuat *joints, const axJointQuat *targets, float fraction, const int *index,
		int numJoints) = 0;
	virtual void ConvertJointQuatsToJointMats(axJointMat *jointMats, const axJointQuat *jointQuats, int numJoints) = 0;
	virtual void ConvertJointMatsToJointQuats(axJointQuat *jointQuats, const axJointMat *jointMats, int numJoints) = 0;
	// Concatenates joints firstJoint ... lastJoint, ascending, with their parents.
	virtual void TransformJoints(axJointMat *jointMats, const int *parents, int firstJoint, int lastJoint) = 0;
	// The inverse for rigid parents, descending from lastJoint.
	virtual void UntransformJoints(axJointMat *jointMats, const int *parents, int firstJoint, int lastJoint) = 0;
	// Skins the positions. index holds two integers per weight: the byte
	// offset of its joint matrix and a flag, non-zero on a vertex's last
	// weight; the flags alone drive the walk, numWeights is not read.
	virtual void TransformVerts(axDrawVert *verts, int numVerts, const axJointMat *joints, const axVec4 *weights,
		const int *index, int numWeights) = 0;

	// Render geometry. The culls test the sign bits of plane distances, so a
	// distance of -0 counts as negative.
	// Bit i where distance i + radius >= 0, bit i + 4 where distance i - radius < 0.
	virtual void TracePointCull(unsigned char *cullBytes, unsigned char &allBits, float radius, const axPlane *planes,
		const axDrawVert *verts, int numVerts) = 0;
	// Bit i where the distance to plane i of six is not negative.
	virtual void DecalPointCull(unsigned char *cullBytes, const axPlane *planes, const axDrawVert *verts,
		int numVerts) = 0;
	// texCoords are the distances s, t to the two planes; bits 0 to 3 for
	// s < 0, t < 0, 1 - s < 0, 1 - t < 0.
	virtual void OverlayPointCull(unsigned char *cullBytes, axVec2 *texCoords, const axPlane *planes,
		const axDrawVert *verts, int numVerts) = 0;
	// One unit-normal plane per triangle.
	virtual void DeriveTriPlanes(axPlane *planes, const axDrawVert *verts, int numVerts, const int *indexes,
		int numIndexes) = 0;
	// Plane, normal and tangents of every triangle summed into its corners,
	// unnormalised; vertices that no index names keep theirs.
	virtual void DeriveTangents(axPlane *planes, axDrawVert *verts, int numVerts, const int *indexes,
		int numIndexes) = 0;
	virtual void DeriveUnsmoothedTangents(axDrawVert *verts, const axDominantTriangle *dominantTriangles,
		int numVerts) = 0;
	// Normalises the normals and makes the tangents unit and orthogonal to them.
	virtual void NormalizeTangents(axDrawVert *verts, int numVerts) = 0;
	// For the vertices that an index names: the vector to the light in
	// tangent space.
	virtual void CreateTextureSpaceLightVectors(axVec3 *lightVectors, const axVec3 &lightOrigin,
		const axDrawVert *verts, int numVerts, const int *indexes, int numIndexes) = 0;
	// For the vertices that an index names: the half-angle vector in tangent
	// space, w 1.
	virtual void CreateSpecularTextureCoords(axVec4 *texCoords, const axVec3 &lightOrigin, const axVec3 &viewOrigin,
		const axDrawVert *verts, int numVerts, const int *indexes, int numIndexes) = 0;
	// Two records, (p, 1) and (p - light, 0), per vertex whose remap entry is
	// 0; the entry then holds its first record. Returns the records written.
	virtual int CreateShadowCache(axVec4 *cache, int *remap, const axVec3 &lightOrigin, const axDrawVert *verts,
		int numVerts) = 0;
	// (p, 1) and (p, 0) per vertex; returns 2 * numVerts.
	virtual int CreateVertexProgramShadowCache(axVec4 *cache, const axDrawVert *verts, int numVerts) = 0;

	// Sound. numSamples of the up-samplers counts the values of all channels;
	// rates other than 11025, 22050 and 44100 write nothing.
	virtual void UpSamplePCMTo44kHz(float *dest, const int16_t *pcm, int numSamples, int rate, int numChannels) = 0;
	// Channel arrays at full scale 1.0, written at the 16-bit scale.
	virtual void UpSampleOGGTo44kHz(float *dest, const float *const *channelArrays, int numSamples, int rate,
		int numChannels) = 0;
	// Add numSamples frames into the interleaved mix buffer, the volume of
	// each channel ramping from startVolumes to endVolumes over the block.
	virtual void MixSoundTwoSpeakerMono(float *mixBuffer, const float *samples, int numSamples,
		const float startVolumes[2], const float endVolumes[2]) = 0;
	virtual void MixSoundTwoSpeakerStereo(float *mixBuffer, const float *samples, int numSamples,
		const float startVolumes[2], const float endVolumes[2]) = 0;
	virtual void MixSoundSixSpeakerMono(float *mixBuffer, const float *samples, int numSamples,
		const float startVolumes[6], const float endVolumes[6]) = 0;
	virtual void MixSoundSixSpeakerStereo(float *mixBuffer, const float *samples, int numSamples,
		const float startVolumes[6], const float endVolumes[6]) = 0;
	// Clamps to the 16-bit range, truncating toward zero.
	virtual void MixedSoundToSamples(int16_t *samples, const float *mixBuffer, int numSamples) = 0;

	// The processor-feature flags the object was made for; no operation reads it.
	int32_t cpuid = 0;
};

// The current processor. Other threads read it while the main thread
// switches it between two objects that both live until axSIMD::Shutdown, so
// it is published with release and read with acquire ordering.
class axSIMDProcessorPointer {
public:
	axSIMDProcessor *operator->() const { return Get(); }
	operator axSIMDProcessor *() const { return Get(); }
	axSIMDProcessorPointer &operator=(axSIMDProcessor *processor) {
		current.store(processor, std::memory_order_release);
		return *this;
	}
	axSIMDProcessor *Get() const { return current.load(std::memory_order_acquire); }

private:
	std::atomic<axSIMDProcessor *> current{nullptr};
};

extern axSIMDProcessorPointer SIMDProcessor;

// 1 when the processor has a vector unit. The platform's processor report
// writes it once at program start, before the base library starts.
extern unsigned char vectorUnitPresent;

namespace axSIMD {
// Makes the portable processor current; nothing is printed.
void Init();
// Chooses the processor for the machine from the platform's processor flags
// and reports a change as "<module> using <name> for SIMD processing". The
// generic processor is forced only on a machine without a vector unit.
void InitProcessor(const char *module, bool forceGeneric);
// Deletes the processor objects; SIMDProcessor is null afterwards.
void Shutdown();
// The portable processor and the one chosen for the CPU (null until the
// first InitProcessor that needs it); the self-test compares the two.
axSIMDProcessor *GenericProcessor();
axSIMDProcessor *CPUProcessor();

// Handler of the console command "testSIMD".
void Test_f(const axCmdArgs &args);
}

#endif
