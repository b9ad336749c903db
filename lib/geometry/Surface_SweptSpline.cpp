// Sweeping the profile along the path: the frame carried along it, the
// samples of each curve and the triangles between the rings.
#include "lib/geometry/Surface_SweptSpline.h"

#include "lib/geometry/Curve_NURBS.h"
#include "lib/math/Quat.h"

axSurface_SweptSpline::~axSurface_SweptSpline() {
	delete path;
	delete profile;
}

void axSurface_SweptSpline::SetPath(axCurve_Spline<axVec4> *newPath) {
	if (newPath != path) {
		delete path;
		path = newPath;
	}
}

void axSurface_SweptSpline::SetProfile(axCurve_Spline<axVec4> *newProfile) {
	if (newProfile != profile) {
		delete profile;
		profile = newProfile;
	}
}

void axSurface_SweptSpline::SetProfileCircle(float radius) {
	axCurve_NURBS<axVec4> *circle = new axCurve_NURBS<axVec4>;
	circle->SetOrder(4);
	circle->AddValueWeighted(0.0f, axVec4(radius, radius, 0.0f, 0.00f), 1.0f);
	circle->AddValueWeighted(100.0f, axVec4(-radius, radius, 0.0f, 0.25f), 1.0f);
	circle->AddValueWeighted(200.0f, axVec4(-radius, -radius, 0.0f, 0.50f), 1.0f);
	circle->AddValueWeighted(300.0f, axVec4(radius, -radius, 0.0f, 0.75f), 1.0f);
	circle->SetBoundaryType(BOUNDARY_CLOSED);
	circle->SetCloseTime(100.0f);
	SetProfile(circle);
}

axMat3 axSurface_SweptSpline::AdvanceFrame(const axMat3 &frame, const axVec3 &dir) {
	axVec3 d = dir;
	if (d.Normalize() == 0.0f) {
		return frame;
	}
	axVec3 v = d.Cross(frame[2]);
	v.Normalize();
	// The half angle between the old and the new direction, about v.
	const float a = axMath::ACos(frame[2] * d) * 0.5f;
	const float c = axMath::Cos(a);
	const float s = axMath::Sqrt(1.0f - c * c);
	const axMat3 rotation = axQuat(v.x * s, v.y * s, v.z * s, c).ToMat3();

	axMat3 next = frame * rotation;
	next[2] = d;
	next[1] = next[2].Cross(next[0]);
	next[1].Normalize();
	next[0] = next[1].Cross(next[2]);
	next[0].Normalize();
	return next;
}

namespace {

// The time step and count of samples of a curve: a closed curve spreads
// its samples over the whole loop, an open one from end to end.
struct axCurveSampling {
	float step;
	int divisions;
};

axCurveSampling Sampling(const axCurve_Spline<axVec4> &curve, int samples) {
	const int n = curve.GetNumValues();
	const float total = n > 0 ? curve.GetTime(n - 1) - curve.GetTime(0) + curve.GetCloseTime() : 0.0f;
	const int divisions = curve.GetBoundaryType() == BOUNDARY_CLOSED ? samples : samples - 1;
	return { total / static_cast<float>(divisions), divisions };
}

}

void axSurface_SweptSpline::Tessellate(int pathSubdivisions, int profileSubdivisions) {
	if (!path || !profile) {
		Clear();
		return;
	}
	const int numPath = pathSubdivisions < 2 ? 2 : pathSubdivisions;
	const int numProfile = profileSubdivisions < 2 ? 2 : profileSubdivisions;

	// The profile samples go into the last ring first.
	verts.SetNum(numPath * numProfile);
	const int base = (numPath - 1) * numProfile;
	const axCurveSampling profileSampling = Sampling(*profile, numProfile);
	for (int j = 0; j < numProfile; j++) {
		const float t = static_cast<float>(j) * profileSampling.step;
		const axVec4 value = profile->GetCurrentValue(t);
		const axVec4 derivative = profile->GetCurrentFirstDerivative(t);
		axDrawVert &v = verts[base + j];
		v.xyz = value.ToVec3();
		v.st.x = value.w;
		v.tangents[0] = derivative.ToVec3();
	}

	axMat3 frame = axMat3::identity;
	const axCurveSampling pathSampling = Sampling(*path, numPath);
	for (int i = 0; i < numPath; i++) {
		const float t = static_cast<float>(i) * pathSampling.step;
		const axVec4 value = path->GetCurrentValue(t);
		const axVec4 derivative = path->GetCurrentFirstDerivative(t);
		frame = AdvanceFrame(frame, derivative.ToVec3());
		for (int j = 0; j < numProfile; j++) {
			const axDrawVert sample = verts[base + j];
			axDrawVert &v = verts[i * numProfile + j];
			v.xyz = value.ToVec3() + sample.xyz * frame;
			v.st.Set(sample.st.x, value.w);
			v.tangents[0] = sample.tangents[0] * frame;
			v.tangents[1] = derivative.ToVec3();
			v.normal = v.tangents[1].Cross(v.tangents[0]);
			v.normal.Normalize();
			v.color[0] = v.color[1] = v.color[2] = v.color[3] = 0;
		}
	}

	// Closed curves wrap their last ring or column to the first.
	indexes.SetNum(pathSampling.divisions * profileSampling.divisions * 6);
	int n = 0;
	for (int i = 0; i < pathSampling.divisions; i++) {
		const int i0 = i * numProfile;
		const int i1 = ((i + 1) % numPath) * numProfile;
		for (int j = 0; j < profileSampling.divisions; j++) {
			const int j1 = (j + 1) % numProfile;
			const int tri[6] = { i0 + j, i0 + j1, i1 + j1, i1 + j1, i1 + j, i0 + j };
			for (const int index : tri) {
				indexes[n++] = index;
			}
		}
	}
	BuildEdgeIndexes();
}
