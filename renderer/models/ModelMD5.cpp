// Skeletal models: reading the md5mesh joints and meshes, their weights
// and base bounds, and the model's listings.
#include "renderer/models/ModelMD5.h"

#include <cmath>
#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Heap.h"
#include "lib/text/Token.h"
#include "renderer/Alloca16.h"
#include "renderer/material/Material.h"
#include "renderer/models/MD5Parse.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

const int MD5_VERSION = 10;
// Weight links store joints as byte offsets into the matrix array, in steps of this size.
const int JOINT_MAT_BYTES = static_cast<int>(sizeof(axJointMat));
// Keeps the weight arrays' byte sizes within an int.
const int MAX_MD5_WEIGHTS = 0x7fffffff / 32;

// A weight as the file lists it. These live only during ReadMesh, which rearranges them into the
// mesh's own arrays.
struct md5Weight_t {
	int joint;
	float bias;
	axVec3 offset;
};

}

// The pointers start null because ReadMesh can stop on a bad file before it allocates anything,
// and the destructor runs in that case too.
axMD5Mesh::axMD5Mesh()
	: snapshotSurface(0), weightTotal(0), weightVectors(nullptr), weightLinks(nullptr), material(nullptr),
	  triangleCount(0), deformData(nullptr) {
	vertexUVs.SetGranularity(16);
}

// The mesh owns its weight arrays and deform info; the material comes from the declaration manager
// and is not released here.
axMD5Mesh::~axMD5Mesh() {
	Mem_FreeAligned(weightVectors);
	Mem_FreeAligned(weightLinks);
	R_FreeDeformInfo(deformData);
}

// Reads vertices, triangles and weights into temporary lists, flattens the weights into one run
// per vertex, then poses the vertices once to build the deform info. joints must hold numJoints
// model-space matrices. Expects a newly constructed mesh, since the arrays are allocated without
// releasing earlier ones.
void axMD5Mesh::ReadMesh(axMD5Parse &parse, int numJoints, const axJointMat *joints) {
	axToken token;
	parse.ExpectTokenString("{");
	// The name is optional and is not kept.
	if (parse.CheckTokenString("name")) {
		parse.ReadToken(token);
	}
	parse.ExpectTokenString("shader");
	parse.ReadToken(token);
	material = declManager->FindMaterial(token.Text(), true);

	parse.ExpectTokenString("numverts");
	const int numVerts = parse.ParseSize();
	vertexUVs.SetGranularity(1);
	vertexUVs.SetNum(numVerts);
	axList<int> firstWeightForVertex;
	axList<int> numWeightsForVertex;
	firstWeightForVertex.SetNum(numVerts);
	numWeightsForVertex.SetNum(numVerts);
	long long total = 0;
	int maxWeight = 0;
	for (int i = 0; i < numVerts; i++) {
		parse.ExpectTokenString("vert");
		// The vertex's own number is read and dropped: position in the file decides. Triangles and
		// weights are treated the same way.
		parse.ParseInt();
		parse.Parse1DMatrix(2, vertexUVs[i].ToFloatPtr());
		firstWeightForVertex[i] = parse.ParseInt();
		numWeightsForVertex[i] = parse.ParseInt();
		// At least one weight per vertex is what lets the flattening loop below mark a last weight
		// for each vertex.
		if (numWeightsForVertex[i] <= 0) {
			parse.Error("Vertex without any joint weights.");
		}
		if (firstWeightForVertex[i] < 0) {
			parse.Error("Vertex with a negative first weight.");
		}
		// Summed in 64 bits and tested at each vertex. Weights shared by several vertices count
		// once per use, so this can exceed the file's numweights.
		total += numWeightsForVertex[i];
		if (total > MAX_MD5_WEIGHTS) {
			parse.Error("Invalid size: %lld", total);
		}
		// The weights come later in the file, so the highest end is remembered for now: a vertex
		// with first weight 10 and 3 weights ends at 13, which calls for a numweights of 13 or
		// more.
		const long long end = static_cast<long long>(firstWeightForVertex[i]) + numWeightsForVertex[i];
		if (end > maxWeight) {
			maxWeight = end > MAX_MD5_WEIGHTS ? MAX_MD5_WEIGHTS : static_cast<int>(end);
		}
	}

	parse.ExpectTokenString("numtris");
	const int numTris = parse.ParseSize();
	axList<int> tris;
	tris.SetGranularity(1);
	tris.SetNum(numTris * 3);
	triangleCount = numTris;
	for (int i = 0; i < numTris; i++) {
		parse.ExpectTokenString("tri");
		parse.ParseInt();
		for (int k = 0; k < 3; k++) {
			const int index = parse.ParseInt();
			if (index < 0 || index >= numVerts) {
				parse.Error("Triangle vertex out of range(%d): %d", numVerts, index);
			}
			tris[i * 3 + k] = index;
		}
	}

	parse.ExpectTokenString("numweights");
	const int numWeights = parse.ParseSize();
	if (numWeights < maxWeight) {
		parse.Error("Vertices reference out of range weights in model (%d of %d weights).", maxWeight, numWeights);
	}
	axList<md5Weight_t> tempWeights;
	tempWeights.SetGranularity(1);
	tempWeights.SetNum(numWeights);
	for (int i = 0; i < numWeights; i++) {
		parse.ExpectTokenString("weight");
		parse.ParseInt();
		md5Weight_t &w = tempWeights[i];
		w.joint = parse.ParseInt();
		// The joint number becomes a byte offset into the matrices, so it has to be checked while
		// it is still a plain index.
		if (w.joint < 0 || w.joint >= numJoints) {
			parse.Error("Joint Index out of range(%d): %d", numJoints, w.joint);
		}
		w.bias = parse.ParseFloat();
		parse.Parse1DMatrix(3, w.offset.ToFloatPtr());
	}

	// The limit on total keeps both byte sizes below within an int.
	weightTotal = static_cast<int>(total);
	weightVectors = static_cast<axVec4 *>(Mem_AllocAligned(weightTotal * static_cast<int>(sizeof(axVec4))));
	weightLinks = static_cast<int *>(Mem_AllocAligned(weightTotal * 2 * static_cast<int>(sizeof(int))));
	if (weightLinks) {
		// The loop below writes the joint offsets and the end marks only; the marks of all other
		// weights depend on this zero.
		std::memset(weightLinks, 0, static_cast<size_t>(weightTotal) * 2 * sizeof(int));
	}
	int k = 0;
	// Copies each vertex's weights into consecutive places, so skinning can walk the arrays once
	// from front to back. Offsets are multiplied by the bias here, which leaves one matrix
	// transform and a sum per weight.
	for (int i = 0; i < numVerts; i++) {
		for (int j = 0; j < numWeightsForVertex[i]; j++, k++) {
			const md5Weight_t &w = tempWeights[firstWeightForVertex[i] + j];
			weightVectors[k] = axVec4(w.offset.x * w.bias, w.offset.y * w.bias, w.offset.z * w.bias, w.bias);
			weightLinks[k * 2] = w.joint * JOINT_MAT_BYTES;
		}
		// k already points past the vertex's last weight, so this is the second link of that
		// weight. For a first vertex with two weights, k is 2 and element 3 is set.
		weightLinks[k * 2 - 1] = 1;
	}
	parse.ExpectTokenString("}");

	axAlloca16Holder holder;
	// Asks for at least one vertex, so that an empty mesh does not request a block of zero bytes.
	const int vertBytes = (numVerts > 0 ? numVerts : 1) * static_cast<int>(sizeof(axDrawVert));
	axDrawVert *verts = static_cast<axDrawVert *>(AOS4_Alloca16(vertBytes, holder));
	std::memset(static_cast<void *>(verts), 0, static_cast<size_t>(vertBytes));
	for (int i = 0; i < numVerts; i++) {
		verts[i].st = vertexUVs[i];
	}
	// The file holds no vertex positions; they exist only after the weights are applied to the
	// joints. This must therefore come before the deform info is built.
	SIMDProcessor->TransformVerts(verts, numVerts, joints, weightVectors, weightLinks, weightTotal);
	// Without triangles a null pointer is passed, because element 0 of an empty list must not be
	// addressed.
	deformData = R_BuildDeformInfo(numVerts, verts, numTris * 3, numTris ? &tris[0] : nullptr,
		material->UseUnsmoothedTangents());
}

// Skins the mesh into scratch memory and measures the result. A mesh without vertices returns the
// cleared box.
axBounds axMD5Mesh::PoseBounds(const axJointMat *joints) const {
	axBounds bounds;
	bounds.Clear();
	const int numVerts = vertexUVs.Num();
	if (!numVerts) {
		return bounds;
	}
	axAlloca16Holder holder;
	axDrawVert *verts =
		static_cast<axDrawVert *>(AOS4_Alloca16(numVerts * static_cast<int>(sizeof(axDrawVert)), holder));
	SIMDProcessor->TransformVerts(verts, numVerts, joints, weightVectors, weightLinks, weightTotal);
	SIMDProcessor->MinMax(bounds[0], bounds[1], verts, numVerts);
	return bounds;
}

// Counts the data behind the mesh; the axMD5Mesh object itself is added by the model's Memory.
int axMD5Mesh::Memory() const {
	int total = vertexUVs.Num() * static_cast<int>(sizeof(axVec2));
	total += weightTotal * static_cast<int>(sizeof(axVec4) + 2 * sizeof(int));
	total += static_cast<int>(sizeof(deformData));
	if (deformData) {
		total += R_DeformInfoMemory(deformData);
	}
	return total;
}

axRenderModelMD5::axRenderModelMD5() {
	jointList.SetGranularity(16);
	bindPose.SetGranularity(16);
	meshList.SetGranularity(16);
}

axRenderModelMD5::~axRenderModelMD5() {
	// Named with its class because a virtual call from a destructor would not reach a derived
	// override anyway.
	axRenderModelMD5::PurgeModel();
}

void axRenderModelMD5::InitFromFile(const char *fileName) {
	name = fileName;
	LoadModel();
}

// The meshes are owned through plain pointers and must be deleted before the list is cleared.
// Joints and bind pose go together, and pointers obtained from GetJoints or GetDefaultPose end
// here.
void axRenderModelMD5::PurgeModel() {
	axRenderModelStatic::PurgeModel();
	for (int i = 0; i < meshList.Num(); i++) {
		delete meshList[i];
	}
	meshList.Clear();
	jointList.Clear();
	bindPose.Clear();
}

// Reads one joint's name, parent and pose. The pose is left as the file gives it, in model space;
// Parse makes it relative to the parent afterwards.
void axRenderModelMD5::ReadJointEntry(axMD5Parse &parse, int index, axJointQuat &pose) {
	axToken token;
	axMD5Joint &joint = jointList[index];
	parse.ReadToken(token);
	joint.name = token.Text();
	const int parentNum = parse.ParseInt();
	if (parentNum >= 0) {
		// A parent comes before its children, so its matrix is built first.
		if (parentNum >= jointList.Num() - 1 || parentNum >= index) {
			parse.Error("Invalid parent for joint '%s'", joint.name.Text());
		}
		// A pointer into jointList, valid only while that list is not resized. Parse sets the full
		// size before it reads the first joint.
		joint.parent = &jointList[parentNum];
	} else {
		joint.parent = nullptr;
	}
	parse.Parse1DMatrix(3, pose.t.ToFloatPtr());
	float q[3];
	parse.Parse1DMatrix(3, q);
	// The file stores three parts of a unit quaternion and w follows from its length: x = 0.6 with
	// y = z = 0 gives w = 0.8. fabs keeps the root real when rounding pushes the sum of squares
	// slightly above 1.
	pose.q = axQuat(q[0], q[1], q[2], std::sqrt(std::fabs(1.0f - (q[0] * q[0] + q[1] * q[1] + q[2] * q[2]))));
}

void axRenderModelMD5::Parse(axMD5Parse &parse) {
	parse.ExpectTokenString("MD5Version");
	const int version = parse.ParseInt();
	if (version != MD5_VERSION) {
		parse.Error("Invalid version %d.  Should be version %d\n", version, MD5_VERSION);
	}
	axToken token;
	parse.ExpectTokenString("commandline");
	parse.ReadToken(token);

	parse.ExpectTokenString("numJoints");
	const int numJoints = parse.ParseSize();
	jointList.SetGranularity(1);
	jointList.SetNum(numJoints);
	bindPose.SetGranularity(1);
	bindPose.SetNum(numJoints);
	axAlloca16Holder holder;
	// Model-space matrices for the whole skeleton, needed only while loading: for the parent step,
	// for building the meshes and for the base bounds.
	axJointMat *poseMat =
		static_cast<axJointMat *>(AOS4_Alloca16((numJoints > 0 ? numJoints : 1) * JOINT_MAT_BYTES, holder));

	parse.ExpectTokenString("numMeshes");
	const int numMeshes = parse.ParseSize();
	meshList.SetGranularity(1);

	parse.ExpectTokenString("joints");
	parse.ExpectTokenString("{");
	for (int i = 0; i < numJoints; i++) {
		axJointQuat &pose = bindPose[i];
		ReadJointEntry(parse, i, pose);
		const axMat3 rotation = pose.q.ToMat3();
		// The matrix has to be taken before pose is overwritten below, as children and meshes need
		// the model-space values.
		poseMat[i].SetRotation(rotation);
		poseMat[i].SetTranslation(pose.t);
		if (jointList[i].parent) {
			const int parentNum = static_cast<int>(jointList[i].parent - &jointList[0]);
			// For a pure rotation the transpose is the inverse. With an unrotated parent at (0, 0,
			// 10), a child at (0, 5, 10) gets the relative position (0, 5, 0). Joints without a
			// parent keep their model-space pose.
			const axMat3 parentInverse = poseMat[parentNum].ToMat3().Transpose();
			pose.q = (rotation * parentInverse).ToQuat();
			pose.t = (poseMat[i].ToVec3() - poseMat[parentNum].ToVec3()) * parentInverse;
		}
	}
	parse.ExpectTokenString("}");

	for (int i = 0; i < numMeshes; i++) {
		parse.ExpectTokenString("mesh");
		axMD5Mesh *mesh = new axMD5Mesh();
		// Appended before it is read, so a parse error inside ReadMesh leaves the mesh where
		// PurgeModel will delete it.
		meshList.Append(mesh);
		mesh->ReadMesh(parse, bindPose.Num(), poseMat);
	}
	ComputeBaseBounds(poseMat);
}

// Reloads from the stored name, dropping earlier data first unless it is already purged. A file
// that cannot be loaded or parsed ends in the default box, so no parse error leaves this method.
void axRenderModelMD5::LoadModel() {
	if (!purged) {
		PurgeModel();
	}
	purged = false;
	axMD5Parse parse;
	if (!parse.LoadFile(name.Text())) {
		BuildDefaultBox();
		return;
	}
	try {
		Parse(parse);
	} catch (const axMD5Parse::axMD5ParseError &) {
		BuildDefaultBox();
		return;
	}
	// A repaired file loads as itself again.
	defaulted = false;
	int32_t fileTime = 0;
	// No buffer is passed, as only the file's time is wanted here.
	axLib::fileSystem->ReadFile(name.Text(), nullptr, &fileTime);
	timestamp = fileTime;
}

// The union of all meshes in the pose given, stored as the box that Bounds returns without an
// entity.
void axRenderModelMD5::ComputeBaseBounds(const axJointMat *joints) {
	bounds.Clear();
	for (int i = 0; i < meshList.Num(); i++) {
		bounds.AddBounds(meshList[i]->PoseBounds(joints));
	}
}

void axRenderModelMD5::TouchData() {
	for (int i = 0; i < meshList.Num(); i++) {
		// Looked up for the effect on the declaration manager; the result is not used. Requires
		// every mesh to have a material.
		declManager->FindMaterial(meshList[i]->Material()->GetName(), true);
	}
}

void axRenderModelMD5::Print() const {
	axCommon *common = axLib::common;
	common->Printf("%s\n", name.Text());
	common->Printf("Dynamic model.\n");
	common->Printf("Generated smooth normals.\n");
	common->Printf("    verts  tris weights material\n");
	int totalVerts = 0;
	int totalTris = 0;
	int totalWeights = 0;
	for (int i = 0; i < meshList.Num(); i++) {
		const axMD5Mesh *mesh = meshList[i];
		totalVerts += mesh->NumVerts();
		totalTris += mesh->NumTris();
		totalWeights += mesh->NumWeights();
		common->Printf("%2i: %5i %5i %7i %s\n", i, mesh->NumVerts(), mesh->NumTris(), mesh->NumWeights(),
			mesh->Material()->GetName());
	}
	common->Printf("-----\n");
	common->Printf("%4i verts.\n", totalVerts);
	common->Printf("%4i tris.\n", totalTris);
	common->Printf("%4i weights.\n", totalWeights);
	common->Printf("%4i joints.\n", jointList.Num());
}

void axRenderModelMD5::List() const {
	int totalTris = 0;
	int totalVerts = 0;
	for (int i = 0; i < meshList.Num(); i++) {
		totalTris += meshList[i]->NumTris();
		totalVerts += meshList[i]->NumVerts();
	}
	// Memory is shown in whole kilobytes, rounded down: 2047 bytes print as 1k.
	axLib::common->Printf(" %4ik %3i %4i %4i %s(MD5)", Memory() / 1024, meshList.Num(), totalVerts, totalTris,
		Name());
	if (defaulted) {
		axLib::common->Printf(" (DEFAULTED)");
	}
	axLib::common->Printf("\n");
}

int axRenderModelMD5::Memory() const {
	int total = static_cast<int>(sizeof(*this));
	total += jointList.Num() * static_cast<int>(sizeof(axMD5Joint));
	total += bindPose.Num() * static_cast<int>(sizeof(axJointQuat));
	total += meshList.Num() * static_cast<int>(sizeof(axMD5Mesh));
	for (int i = 0; i < jointList.Num(); i++) {
		// The joint structs are already counted above; this adds only what their names hold on the
		// heap.
		total += jointList[i].name.HeapAllocated();
	}
	for (int i = 0; i < meshList.Num(); i++) {
		total += meshList[i]->Memory();
	}
	return total;
}

axBounds axRenderModelMD5::Bounds(const renderEntity_t *ent) const {
	// An entity carries its own box for its current pose; the model knows only the one computed at
	// load.
	return ent ? ent->bounds : bounds;
}

// Compares without regard to case, in joint order, so of two joints with the same name the first
// is found.
axJointHandle axRenderModelMD5::GetJointHandle(const char *jointName) const {
	for (int i = 0; i < jointList.Num(); i++) {
		if (jointList[i].name.CompareNoCase(jointName) == 0) {
			return i;
		}
	}
	return INVALID_JOINT;
}

// An out-of-range handle yields a printable placeholder, never null. A real name points into the
// joint list and lasts until the model is purged.
const char *axRenderModelMD5::GetJointName(axJointHandle handle) const {
	if (handle < 0 || handle >= jointList.Num()) {
		return "<invalid joint>";
	}
	return jointList[handle].name.Text();
}
