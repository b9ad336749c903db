// A trace model's mass, centre of mass, inertia tensor and polygon area.
#include "lib/geometry/TraceModel.h"

// Mass properties by the polyhedral integration of Mirtich (1996): each
// face's integrals over its projection onto the plane of two axes, lifted
// to the face and summed into the volume integrals.

void axTraceModel::MakePolygonVolume(axTraceModel &out, float thickness) const {
	// Expects a model from SetupPolygon, whose limit of 10 corners keeps the result within 20
	// vertices, 30 edges and 12 faces. The copy brings over the front face, its ring of edges and
	// the back face's normal.
	const int n = numVerts;
	out = *this;
	out.type = TRM_POLYGONVOLUME;
	out.numVerts = 2 * n;
	out.numEdges = 3 * n;
	out.numPolys = n + 2;
	const axVec3 &normal = polys[0].normal;
	for (int i = 0; i < n; i++) {
		const int next = (i + 1) % n;
		// Corner n + i lies behind corner i. Edges n + 1 to 2n form the back ring, and 2n + 1 to
		// 3n run from front to back.
		out.verts[n + i] = verts[i] - normal * thickness;
		out.SetEdge(n + i + 1, n + i, n + next);
		out.SetEdge(2 * n + i + 1, i, n + i);
		out.polys[1].edges[i] = -(n + i + 1);
		axTraceModelPoly &side = out.polys[2 + i];
		side.numEdges = 4;
		// Walks the front edge in reverse, goes to the back, follows the back edge and returns at
		// the next corner. The front and back faces use these ring edges in the other direction,
		// so each edge is shared by two faces with opposite signs.
		side.edges[0] = -(i + 1);
		side.edges[1] = 2 * n + i + 1;
		side.edges[2] = n + i + 1;
		side.edges[3] = -(2 * n + next + 1);
		// Points outwards because the front is counter-clockwise about its normal: edge (1,0,0)
		// with normal (0,0,1) gives (0,-1,0).
		side.normal = (verts[next] - verts[i]).Cross(normal);
		side.normal.Normalize();
		side.dist = side.normal * verts[i];
	}
	// The copied distance belongs to the flat polygon, so it is taken again from a back corner. A
	// polygon at z = 0 facing up with thickness 1 gets distance 1 along -z.
	out.polys[1].dist = out.polys[1].normal * out.verts[n];
	out.ComputeEdgeNormals();
}

// Turns area integrals over the projected face into sums along its edges (Green's theorem). The
// sign follows the walking direction: a counter-clockwise unit square has P1 = 1, a clockwise one
// -1.
axTraceModel::axProjectionIntegrals axTraceModel::PolygonProjectionIntegrals(int polyNum, int a, int b) const {
	axProjectionIntegrals pi = {};
	const axTraceModelPoly &poly = polys[polyNum];
	for (int i = 0; i < poly.numEdges; i++) {
		const axVec3 &s = EdgeStart(poly.edges[i]);
		const axVec3 &e = EdgeEnd(poly.edges[i]);
		const float a0 = s[a], b0 = s[b];
		const float a1 = e[a], b1 = e[b];
		const float da = a1 - a0;
		const float db = b1 - b0;
		const float a0_2 = a0 * a0, a0_3 = a0_2 * a0, a0_4 = a0_3 * a0;
		const float b0_2 = b0 * b0, b0_3 = b0_2 * b0, b0_4 = b0_3 * b0;
		const float a1_2 = a1 * a1, a1_3 = a1_2 * a1;
		const float b1_2 = b1 * b1, b1_3 = b1_2 * b1;

		// Each term builds on the one before: Ca is a1^2 + a1*a0 + a0^2, and Caa multiplies that
		// by a1 and adds a0^3.
		const float C1 = a1 + a0;
		const float Ca = a1 * C1 + a0_2;
		const float Caa = a1 * Ca + a0_3;
		const float Caaa = a1 * Caa + a0_4;
		const float Cb = b1 * (b1 + b0) + b0_2;
		const float Cbb = b1 * Cb + b0_3;
		const float Cbbb = b1 * Cbb + b0_4;
		const float Cab = 3.0f * a1_2 + 2.0f * a1 * a0 + a0_2;
		const float Kab = a1_2 + 2.0f * a1 * a0 + 3.0f * a0_2;
		const float Caab = a0 * Cab + 4.0f * a1_3;
		const float Kaab = a1 * Kab + 4.0f * a0_3;
		const float Cabb = 4.0f * b1_3 + 3.0f * b1_2 * b0 + 2.0f * b1 * b0_2 + b0_3;
		const float Kabb = b1_3 + 2.0f * b1_2 * b0 + 3.0f * b1 * b0_2 + 4.0f * b0_3;

		pi.P1 += db * C1;
		pi.Pa += db * Ca;
		pi.Paa += db * Caa;
		pi.Paaa += db * Caaa;
		pi.Pb += da * Cb;
		pi.Pbb += da * Cbb;
		pi.Pbbb += da * Cbbb;
		pi.Pab += db * (b1 * Cab + b0 * Kab);
		pi.Paab += db * (b1 * Caab + b0 * Kaab);
		pi.Pabb += da * (a1 * Cabb + a0 * Kabb);
	}
	// The common divisors are applied once after the loop. Sums taken over da instead of db get a
	// negative factor, since integrating along the other axis reverses the sign.
	pi.P1 *= 0.5f;
	pi.Pa *= 0.16666667f;
	pi.Paa *= 0.083333336f;
	pi.Paaa *= 0.05f;
	pi.Pb *= -0.16666667f;
	pi.Pbb *= -0.083333336f;
	pi.Pbbb *= -0.05f;
	pi.Pab *= 0.041666668f;
	pi.Paab *= 0.016666668f;
	pi.Pabb *= -0.016666668f;
	return pi;
}

// Finds the third coordinate from the plane, with w as minus its distance, and divides by n[c] to
// get from projected to real area. A face looking down the c axis has negative projections and a
// negative n[c], which cancel. The caller must make sure n[c] is not 0.
axTraceModel::axFaceIntegrals axTraceModel::PolygonFaceIntegrals(int polyNum, int a, int b, int c) const {
	const axProjectionIntegrals pi = PolygonProjectionIntegrals(polyNum, a, b);
	const axVec3 &n = polys[polyNum].normal;
	const float w = -polys[polyNum].dist;
	const float k1 = 1.0f / n[c];
	const float k2 = k1 * k1;
	const float k3 = k2 * k1;
	const float k4 = k3 * k1;
	const float na = n[a], nb = n[b];

	axFaceIntegrals fi;
	fi.Fa = k1 * pi.Pa;
	fi.Fb = k1 * pi.Pb;
	fi.Fc = -k2 * (na * pi.Pa + nb * pi.Pb + w * pi.P1);
	fi.Faa = k1 * pi.Paa;
	fi.Fbb = k1 * pi.Pbb;
	fi.Fcc = k3 * (na * na * pi.Paa + 2.0f * na * nb * pi.Pab + nb * nb * pi.Pbb +
				   w * (2.0f * (na * pi.Pa + nb * pi.Pb) + w * pi.P1));
	fi.Faaa = k1 * pi.Paaa;
	fi.Fbbb = k1 * pi.Pbbb;
	fi.Fccc = -k4 * (na * na * na * pi.Paaa + 3.0f * na * na * nb * pi.Paab + 3.0f * na * nb * nb * pi.Pabb +
					 nb * nb * nb * pi.Pbbb + 3.0f * w * (na * na * pi.Paa + 2.0f * na * nb * pi.Pab + nb * nb * pi.Pbb) +
					 w * w * (3.0f * (na * pi.Pa + nb * pi.Pb) + w * pi.P1));
	fi.Faab = k1 * pi.Paab;
	fi.Fbbc = -k2 * (na * pi.Pabb + nb * pi.Pbbb + w * pi.Pbb);
	fi.Fcca = k3 * (na * na * pi.Paaa + 2.0f * na * nb * pi.Paab + nb * nb * pi.Pabb +
					w * (2.0f * (na * pi.Paa + nb * pi.Pab) + w * pi.Pa));
	return fi;
}

// Applies the divergence theorem: T0 is the volume, T1 and T2 the integrals of the coordinates and
// their squares, TP those of xy, yz and zx. Normals must point outwards, or the volume loses its
// sign.
axTraceModel::axVolumeIntegrals axTraceModel::HullVolumeIntegrals() const {
	axVolumeIntegrals vi = { 0.0f, axVec3::origin, axVec3::origin, axVec3::origin };
	for (int i = 0; i < numPolys; i++) {
		const axVec3 &n = polys[i].normal;
		// Project onto the plane of the two axes across the largest component.
		const float nx = std::fabs(n.x), ny = std::fabs(n.y), nz = std::fabs(n.z);
		// The largest component of a unit normal is at least about 0.577, which keeps the
		// divisions by its powers small. Ties go to the later axis.
		const int c = nx > ny && nx > nz ? 0 : ny > nz ? 1 : 2;
		// A face without a normal (of a shape built from degenerate input)
		// encloses nothing; its integrals would divide by zero.
		if (n[c] == 0.0f) {
			continue;
		}
		// Keeping a, b, c in cyclic order preserves the handedness that the signs of the
		// projection depend on.
		const int a = (c + 1) % 3;
		const int b = (a + 1) % 3;
		const axFaceIntegrals fi = PolygonFaceIntegrals(i, a, b, c);

		// Picks the integral of x under whichever name x has for this face. For a cube from 0 to 1
		// the face at x = 1 adds 1 and the others nothing.
		vi.T0 += n.x * (a == 0 ? fi.Fa : b == 0 ? fi.Fb : fi.Fc);
		vi.T1[a] += n[a] * fi.Faa;
		vi.T1[b] += n[b] * fi.Fbb;
		vi.T1[c] += n[c] * fi.Fcc;
		vi.T2[a] += n[a] * fi.Faaa;
		vi.T2[b] += n[b] * fi.Fbbb;
		vi.T2[c] += n[c] * fi.Fccc;
		vi.TP[a] += n[a] * fi.Faab;
		vi.TP[b] += n[b] * fi.Fbbc;
		vi.TP[c] += n[c] * fi.Fcca;
	}
	vi.T1 *= 0.5f;
	vi.T2 *= 0.33333334f;
	vi.TP *= 0.5f;
	return vi;
}

void axTraceModel::GetMassProperties(float density, float &mass, axVec3 &centerOfMass, axMat3 &inertiaTensor) const {
	// The extrusion has another type, so the nested call goes on to the integration. The centre of
	// mass comes out half a unit behind the polygon.
	if (type == TRM_POLYGON) {
		axTraceModel volume;
		MakePolygonVolume(volume, 1.0f);
		volume.GetMassProperties(density, mass, centerOfMass, inertiaTensor);
		return;
	}
	// Integrated about the centre of the bounds: over absolute coordinates
	// far from the origin the single-precision sums cancel when they are
	// shifted to the centre of mass. The tensor about that centre does not
	// depend on where the shape stands.
	const axVec3 reference = bounds.IsCleared() ? axVec3::origin : bounds.GetCenter();
	if (reference != axVec3::origin) {
		axTraceModel local = *this;
		local.Translate(-reference);
		// Shifted back only when there was a volume; the substitute point mass stays at the
		// origin.
		if (local.IntegrateMassProperties(density, mass, centerOfMass, inertiaTensor)) {
			centerOfMass += reference;
		}
		return;
	}
	IntegrateMassProperties(density, mass, centerOfMass, inertiaTensor);
}

bool axTraceModel::IntegrateMassProperties(float density, float &mass, axVec3 &centerOfMass, axMat3 &inertiaTensor) const {
	const axVolumeIntegrals vi = HullVolumeIntegrals();
	// No volume: a unit point mass rather than a division by zero.
	if (vi.T0 == 0.0f) {
		mass = 1.0f;
		centerOfMass.Zero();
		inertiaTensor.Identity();
		return false;
	}
	mass = density * vi.T0;
	// Density cancels out, so the centre depends on shape alone.
	centerOfMass = vi.T1 * (1.0f / vi.T0);

	// A cube of side 2 about the origin with density 1 has 8/3 for each square integral, so the
	// diagonal is 16/3, matching mass 8 * (4 + 4) / 12.
	inertiaTensor[0][0] = density * (vi.T2.y + vi.T2.z);
	inertiaTensor[1][1] = density * (vi.T2.z + vi.T2.x);
	inertiaTensor[2][2] = density * (vi.T2.x + vi.T2.y);
	inertiaTensor[0][1] = inertiaTensor[1][0] = -density * vi.TP.x;
	inertiaTensor[1][2] = inertiaTensor[2][1] = -density * vi.TP.y;
	inertiaTensor[2][0] = inertiaTensor[0][2] = -density * vi.TP.z;

	// About the centre of mass.
	const axVec3 &c = centerOfMass;
	// The parallel axis theorem in reverse: diagonal terms shrink, and the products, stored
	// negated, are added back.
	inertiaTensor[0][0] -= mass * (c.y * c.y + c.z * c.z);
	inertiaTensor[1][1] -= mass * (c.z * c.z + c.x * c.x);
	inertiaTensor[2][2] -= mass * (c.x * c.x + c.y * c.y);
	// The right-hand element is updated first and then copied to its mirror, so the tensor stays
	// symmetric.
	inertiaTensor[0][1] = inertiaTensor[1][0] += mass * c.x * c.y;
	inertiaTensor[1][2] = inertiaTensor[2][1] += mass * c.y * c.z;
	inertiaTensor[2][0] = inertiaTensor[0][2] += mass * c.z * c.x;
	return true;
}

// Adds up triangles from the first corner to each edge, which fits convex faces because the
// lengths have no sign. For a square of side 2 the two edges at that corner add 0 and the others 4
// each, and half of 8 is 4. A number out of range or an empty face gives 0.
float axTraceModel::PolygonArea(int polyNum) const {
	if (polyNum < 0 || polyNum >= numPolys || polys[polyNum].numEdges == 0) {
		return 0.0f;
	}
	const axTraceModelPoly &poly = polys[polyNum];
	const axVec3 &base = EdgeStart(poly.edges[0]);
	float total = 0.0f;
	for (int i = 0; i < poly.numEdges; i++) {
		total += (EdgeEnd(poly.edges[i]) - base).Cross(EdgeStart(poly.edges[i]) - base).Length();
	}
	return total * 0.5f;
}
