// Joint frames, skinned positions, weight normalising and bounds of an
// md5mesh.
#include "renderer/formats/Md5JointTransform.h"
#include "renderer/formats/Md5MeshFile.h"

namespace {

// A parent that does not come before its joint has no filled entry to
// compose with; such a joint is taken as a root.
bool HasParent(int parent, int index) {
	return parent >= 0 && parent < index;
}

}

void R_Md5BuildJointTransforms(const axList<axMd5Joint> &joints, axList<axMd5JointTransform> &transforms) {
	const int num = joints.Num();
	if (transforms.Num() != num) {
		transforms.SetNum(num);
	}
	for (int i = 0; i < num; i++) {
		const axMd5Joint &joint = joints[i];
		axMd5JointTransform &t = transforms[i];
		t.index = i;
		t.parent = joint.parent;
		t.sourceOrigin = joint.origin;
		t.sourceOrientation = joint.orientation;
		const axMat3 rotation = joint.orientation.ToMat3();
		if (!HasParent(joint.parent, i)) {
			t.parentTransform = nullptr;
			t.localOrigin = joint.origin;
			t.localAxis = rotation;
			t.worldOrigin = joint.origin;
			t.worldAxis = rotation;
		} else {
			// The world pair is the joint's own: composing the local pair back
			// with the parent's would give it too, but with the rounding of
			// every generation doubled, so that a chain of 30 joints skinned
			// its tip a radius off.
			const axMd5JointTransform &p = transforms[joint.parent];
			t.parentTransform = &p;
			const axVec3 delta = joint.origin - p.worldOrigin;
			t.localOrigin.Set(delta * p.worldAxis[0], delta * p.worldAxis[1], delta * p.worldAxis[2]);
			t.localAxis = rotation * p.worldAxis.Transpose();
			t.worldOrigin = joint.origin;
			t.worldAxis = rotation;
		}
		t.skinOrigin = t.worldOrigin;
		t.skinAxis = t.worldAxis;
	}
}

void axMd5MeshFile::BuildJointTransforms(axList<axMd5JointTransform> &transforms) const {
	R_Md5BuildJointTransforms(joints, transforms);
}

axVec3 R_Md5SkinnedPosition(const axMd5Mesh &mesh, const axMd5Vert &vert, const axList<axMd5JointTransform> &transforms) {
	axVec3 position(0.0f, 0.0f, 0.0f);
	for (int w = 0; w < vert.numWeights; w++) {
		const int index = vert.firstWeight + w;
		if (index < 0 || index >= mesh.weights.Num()) {
			continue;
		}
		const axMd5Weight &weight = mesh.weights[index];
		if (weight.joint < 0 || weight.joint >= transforms.Num()) {
			continue;
		}
		const axMd5JointTransform &t = transforms[weight.joint];
		position += weight.bias * (t.worldOrigin + weight.position * t.worldAxis);
	}
	return position;
}

void R_Md5MeshBounds(const axMd5Mesh &mesh, const axList<axMd5JointTransform> &transforms, axBounds &bounds) {
	bounds.Clear();
	for (int i = 0; i < mesh.verts.Num(); i++) {
		bounds.AddPoint(R_Md5SkinnedPosition(mesh, mesh.verts[i], transforms));
	}
}

void axMd5MeshFile::GetBounds(const axList<axMd5JointTransform> &transforms, axBounds &bounds) const {
	bounds.Clear();
	for (int i = 0; i < meshes.Num(); i++) {
		axBounds meshBounds;
		R_Md5MeshBounds(meshes[i], transforms, meshBounds);
		bounds.AddBounds(meshBounds);
	}
}

void R_NormalizeWeights(float *weights, int count) {
	if (count <= 0) {
		return;
	}
	if (count == 1) {
		weights[0] = 1.0f;
		return;
	}
	float sum = 0.0f;
	for (int i = 0; i < count; i++) {
		sum += weights[i];
	}
	if (sum == 1.0f) {
		return;
	}
	const float scale = 1.0f / sum;
	float head = 0.0f;
	for (int i = 0; i < count - 1; i++) {
		weights[i] *= scale;
		head += weights[i];
	}
	weights[count - 1] = 1.0f - head;
}
