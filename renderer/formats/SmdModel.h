// An SMD model in memory: nodes, skeleton frames and triangles.
#ifndef VORN3_RENDERER_FORMATS_SMDMODEL_H
#define VORN3_RENDERER_FORMATS_SMDMODEL_H

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Quat.h"
#include "lib/math/Vector.h"

class axLexer;
struct axObjModel;

struct smdNode_t {
	// As the file writes them; a parent of -1 marks a root.
	int index = 0;
	axStr name;
	int parent = -1;
};

struct smdBonePose_t {
	int node = 0;
	axVec3 position = axVec3(0.0f, 0.0f, 0.0f);
	// Euler angles in radians about x, y and z.
	axVec3 rotation = axVec3(0.0f, 0.0f, 0.0f);
};

struct smdFrame_t {
	int time = 0;
	axList<smdBonePose_t> poses;
};

struct smdWeight_t {
	int node = 0;
	float weight = 0.0f;
};

struct smdVertex_t {
	int node = 0;
	axVec3 position = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 normal = axVec3(0.0f, 0.0f, 0.0f);
	// The file's u, and 1 minus its v.
	float s = 0.0f;
	float t = 0.0f;
	int numWeights = 0;
	axList<smdWeight_t> weights;
};

// The file's vertex lines in reverse: the first line is vertex 2.
struct smdTriangle_t {
	axStr material;
	smdVertex_t vertexes[3];
};

// Bits of the sections met.
const int SMD_NODES = 0;
const int SMD_SKELETON = 1;
const int SMD_TRIANGLES = 2;

// An SMD text model (version 1): nodes, skeleton frames and skinned
// triangles. Syntax errors are the lexer's, which raise the common object's
// Error and abandon the operation that asked for the model.
class axSmdModel {
public:
	axSmdModel();

	bool Load(const char *path);
	void Clear();

	int ParseNodes();
	int ParseSkeleton();
	void ParseFramePoses(axList<smdBonePose_t> &poses);
	int ParseTriangles();
	void ParseVertex(smdVertex_t &vertex);
	bool SkipSection();

	void SetSectionFlag(int bit) { sections |= 1 << bit; }
	bool HasSection(int bit) const { return (sections & (1 << bit)) != 0; }
	const axList<smdBonePose_t> &FirstFramePoses() const { return frames[0].poses; }
	bool HasSkeleton() const { return frames.Num() > 0 && frames[0].poses.Num() > 0; }
	bool HasTriangles() const { return triangles.Num() > 0; }
	void Print() const;

	// The triangles by material, groups in the order their material first
	// occurs and triangles in file order; the number of groups.
	int GroupTrianglesByMaterial(axList<axList<const smdTriangle_t *>> &groups, axList<axStr> &names) const;

	int version;
	axList<smdNode_t> nodes;
	axList<smdTriangle_t> triangles;
	axList<smdFrame_t> frames;
	// The file's lexer while it is read, null otherwise; not owned.
	axLexer *lexer;
	int sections;
};

// The rotation about x, then y, then z, with w made 0 or below.
axQuat SMD_RotationToQuat(float x, float y, float z);

// One object per material group; vertexes are not shared.
bool R_ExtractSMDToOBJ(const axSmdModel &smd, axObjModel &obj);

#endif
