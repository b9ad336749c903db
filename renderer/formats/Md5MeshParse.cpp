// The md5mesh text reader.
#include <cmath>

#include "lib/text/Token.h"
#include "renderer/formats/Md5MeshFile.h"
#include "renderer/models/MD5Parse.h"

namespace {

// w of a unit quaternion from its vector part; the absolute value keeps a
// slightly long vector from giving NaN.
axQuat OrientationFrom(const float q[3]) {
	// The text holds only x, y and z, so w comes from the unit length: (0.6, 0, 0) gives sqrt(1 -
	// 0.36) = 0.8. The root is never negative, so a writer must store the quaternion whose w is
	// not negative.
	return axQuat(q[0], q[1], q[2], std::sqrt(std::fabs(1.0f - q[0] * q[0] - q[1] * q[1] - q[2] * q[2])));
}

// The list must already be sized from numJoints; the loop reads exactly that many entries and then
// expects the closing brace.
void ReadJoints(axMD5Parse &parse, axList<axMd5Joint> &joints) {
	parse.ExpectTokenString("joints");
	parse.ExpectTokenString("{");
	axToken token;
	for (int i = 0; i < joints.Num(); i++) {
		axMd5Joint &joint = joints[i];
		parse.ReadToken(token);
		joint.name = token.Text();
		joint.parent = parse.ParseInt();
		// A parent comes before its children, so it is posed first.
		if (joint.parent < -1 || joint.parent >= i) {
			parse.Error("Invalid parent for joint '%s'", joint.name.Text());
		}
		parse.Parse1DMatrix(3, joint.origin.ToFloatPtr());
		float q[3];
		parse.Parse1DMatrix(3, q);
		joint.orientation = OrientationFrom(q);
	}
	parse.ExpectTokenString("}");
}

void ReadMesh(axMD5Parse &parse, axMd5Mesh &mesh, int numJoints) {
	axToken token;
	parse.ExpectTokenString("mesh");
	parse.ExpectTokenString("{");
	// Only the name line is optional. The other sections are required in this order, as the later
	// checks use the lists sized before them.
	if (parse.CheckTokenString("name")) {
		parse.ReadToken(token);
		mesh.name = token.Text();
	}
	parse.ExpectTokenString("shader");
	parse.ReadToken(token);
	mesh.shader = token.Text();

	parse.ExpectTokenString("numverts");
	mesh.verts.SetGranularity(1);
	mesh.verts.SetNum(parse.ParseCount());
	for (int i = 0; i < mesh.verts.Num(); i++) {
		axMd5Vert &v = mesh.verts[i];
		parse.ExpectTokenString("vert");
		// The written number is read and dropped: a vertex's index is its place in the text.
		// Triangles and weights are treated the same way.
		parse.ParseInt();
		parse.Parse1DMatrix(2, v.st.ToFloatPtr());
		v.firstWeight = parse.ParseInt();
		v.numWeights = parse.ParseInt();
	}

	parse.ExpectTokenString("numtris");
	mesh.tris.SetGranularity(1);
	mesh.tris.SetNum(parse.ParseCount());
	for (int i = 0; i < mesh.tris.Num(); i++) {
		parse.ExpectTokenString("tri");
		parse.ParseInt();
		for (int k = 0; k < 3; k++) {
			const int index = parse.ParseInt();
			// The bound is the vertex list sized above, so numverts has to come before numtris.
			if (index < 0 || index >= mesh.verts.Num()) {
				parse.Error("Triangle vertex out of range(%d): %d", mesh.verts.Num(), index);
			}
			mesh.tris[i].indexes[k] = index;
		}
	}

	parse.ExpectTokenString("numweights");
	mesh.weights.SetGranularity(1);
	mesh.weights.SetNum(parse.ParseCount());
	for (int i = 0; i < mesh.weights.Num(); i++) {
		axMd5Weight &w = mesh.weights[i];
		parse.ExpectTokenString("weight");
		parse.ParseInt();
		w.joint = parse.ParseInt();
		if (w.joint < 0 || w.joint >= numJoints) {
			parse.Error("Joint Index out of range(%d): %d", numJoints, w.joint);
		}
		w.bias = parse.ParseFloat();
		parse.Parse1DMatrix(3, w.position.ToFloatPtr());
	}
	// The weights come after the vertexes that name them.
	for (int i = 0; i < mesh.verts.Num(); i++) {
		const axMd5Vert &v = mesh.verts[i];
		// Summed in 64 bits because both numbers come from the text: 2147483647 + 1 would overflow
		// an int and could slip under the limit.
		const long long end = static_cast<long long>(v.firstWeight) + v.numWeights;
		if (v.firstWeight < 0 || v.numWeights < 0 || end > mesh.weights.Num()) {
			parse.Error("Vertices reference out of range weights in model (%lld of %d weights).", end,
				mesh.weights.Num());
		}
	}
	parse.ExpectTokenString("}");
}

}

bool axMd5MeshFile::Parse(const char *fileName) {
	axMD5Parse parse;
	// A file that cannot be loaded returns before any member is touched, so the earlier contents
	// stay.
	if (!parse.LoadFile(fileName)) {
		return false;
	}
	try {
		axToken token;
		parse.ExpectTokenString("MD5Version");
		version = parse.ParseInt();
		parse.ExpectTokenString("commandline");
		parse.ReadToken(token);
		commandline = token.Text();
		parse.ExpectTokenString("numJoints");
		joints.SetGranularity(1);
		joints.SetNum(parse.ParseCount());
		parse.ExpectTokenString("numMeshes");
		meshes.SetGranularity(1);
		meshes.SetNum(parse.ParseCount());
		ReadJoints(parse, joints);
		for (int m = 0; m < meshes.Num(); m++) {
			// The joint count is handed down so that each weight's joint index can be checked
			// while it is read.
			ReadMesh(parse, meshes[m], joints.Num());
		}
	} catch (const axMD5Parse::axMD5ParseError &) {
		// A parse error can strike with the lists sized but half filled; clearing them keeps a
		// partial mesh from being used.
		Clear();
		return false;
	}
	return true;
}
