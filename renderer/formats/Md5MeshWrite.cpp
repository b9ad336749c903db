// The md5mesh text writer.
#include "renderer/formats/Md5MeshFile.h"
#include "renderer/formats/Md5TextWriter.h"

// Writes the md5mesh as text in the order the reader expects: version, command line, both counts,
// the joints, then each mesh with its vertexes, triangles and weights. Each count precedes its
// entries, which lets the reader size a list before filling it. Indexes are written as they stand,
// without a range check.
axMd5MeshFile::axMd5MeshFile() : version(10) {}

namespace {

// The joint's name for a comment; an index outside the list, written as it
// is, names nothing.
const char *JointName(const axList<axMd5Joint> &joints, int index) {
	return index >= 0 && index < joints.Num() ? joints[index].name.Text() : "";
}

}

bool axMd5MeshFile::Write(const char *fileName) const {
	axMd5TextWriter out("axMd5MeshFile::Write", fileName);
	if (!out.IsOpen()) {
		return false;
	}
	out.Line("MD5Version %d", version);
	out.Line("commandline \"%s\"", axMd5TextWriter::Quoted(commandline).Text());
	out.Line("%s", "");
	out.Line("numJoints %d", joints.Num());
	out.Line("numMeshes %d", meshes.Num());
	out.Line("%s", "");
	out.Line("joints {");
	for (int i = 0; i < joints.Num(); i++) {
		const axMd5Joint &joint = joints[i];
		// Only x, y and z are written, and the reader takes w as not negative. Negating all four
		// parts keeps the same rotation, so (0.6, 0, 0, -0.8) is written as (-0.6, 0, 0) and read
		// back with w 0.8.
		const float sign = joint.orientation.w < 0.0f ? -1.0f : 1.0f;
		axStr comment;
		if (joint.parent != -1) {
			// The trailing comment gives the joint's own index and its parent's name; a root, with
			// parent -1, gets none.
			axStr::Format(comment, " // %d %s", i, axMd5TextWriter::Quoted(JointName(joints, joint.parent)).Text());
		}
		out.Line("\t\"%s\" %d ( %.10f %.10f %.10f ) ( %.10f %.10f %.10f )%s",
			axMd5TextWriter::Quoted(joint.name).Text(), joint.parent, joint.origin.x, joint.origin.y, joint.origin.z,
			sign * joint.orientation.x, sign * joint.orientation.y, sign * joint.orientation.z, comment.Text());
	}
	out.Line("}");
	out.Line("%s", "");
	for (int m = 0; m < meshes.Num(); m++) {
		const axMd5Mesh &mesh = meshes[m];
		out.Line("mesh {");
		out.Line("\tshader \"%s\"", axMd5TextWriter::Quoted(mesh.shader).Text());
		out.Line("%s", "");
		out.Line("\tnumverts %d", mesh.verts.Num());
		for (int j = 0; j < mesh.verts.Num(); j++) {
			const axMd5Vert &v = mesh.verts[j];
			// The leading number is the entry's place in the list, which is the index the
			// triangles use.
			out.Line("\tvert %d ( %.10f %.10f ) %d %d", j, v.st.x, v.st.y, v.firstWeight, v.numWeights);
		}
		out.Line("%s", "");
		out.Line("\tnumtris %d", mesh.tris.Num());
		for (int j = 0; j < mesh.tris.Num(); j++) {
			const axMd5Tri &t = mesh.tris[j];
			out.Line("\ttri %d %d %d %d", j, t.indexes[0], t.indexes[1], t.indexes[2]);
		}
		out.Line("%s", "");
		out.Line("\tnumweights %d", mesh.weights.Num());
		for (int j = 0; j < mesh.weights.Num(); j++) {
			const axMd5Weight &w = mesh.weights[j];
			out.Line("\tweight %d %d %.10f ( %.10f %.10f %.10f )", j, w.joint, w.bias, w.position.x, w.position.y,
				w.position.z);
		}
		out.Line("%s", "");
		out.Line("}");
		out.Line("%s", "");
	}
	return out.Close();
}
