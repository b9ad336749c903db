// The bounds of each md5anim frame posed over the mesh's joints.
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5JointTransform.h"
#include "renderer/formats/Md5MeshFile.h"

axMd5AnimFile::axMd5AnimFile() : version(10), frameRate(0), numAnimatedComponents(0) {}

// The frame's entries posed along the mesh's hierarchy; a joint the frame
// has no entry for keeps its parent's frame.
void axMd5AnimFile::FrameBounds(const axMd5MeshFile &mesh, int frame, axBounds &out) const {
	out.Clear();
	if (frame < 0 || frame >= frames.Num()) {
		return;
	}
	const axList<axMd5JointFrame> &entries = frames[frame].joints;
	axList<axMd5JointTransform> transforms;
	transforms.SetNum(mesh.joints.Num());
	for (int i = 0; i < mesh.joints.Num(); i++) {
		axMd5JointTransform &t = transforms[i];
		t.index = i;
		t.parent = mesh.joints[i].parent;
		if (i < entries.Num()) {
			t.localOrigin = entries[i].origin;
			t.localAxis = entries[i].orientation.ToMat3();
		}
		if (t.parent >= 0 && t.parent < i) {
			const axMd5JointTransform &p = transforms[t.parent];
			t.parentTransform = &p;
			t.worldOrigin = p.worldOrigin + t.localOrigin * p.worldAxis;
			t.worldAxis = t.localAxis * p.worldAxis;
		} else {
			t.worldOrigin = t.localOrigin;
			t.worldAxis = t.localAxis;
		}
		t.skinOrigin = t.worldOrigin;
		t.skinAxis = t.worldAxis;
	}
	mesh.GetBounds(transforms, out);
}

void axMd5AnimFile::ComputeBounds(const axMd5MeshFile &mesh) {
	bounds.SetNum(frames.Num());
	for (int i = 0; i < frames.Num(); i++) {
		FrameBounds(mesh, i, bounds[i]);
	}
}
