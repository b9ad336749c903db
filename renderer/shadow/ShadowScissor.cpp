// The homogeneous polyhedra of a light's box and an entity's shadow, and
// the screen rectangle of their intersection.
#include "renderer/shadow/ShadowScissor.h"

#include <cstdio>

namespace {

// The box's six quads over the corners R_BoxPolyhedron numbers, wound so
// that their planes face out.
constexpr int BOX_QUADS[6][4] = {
	{0, 1, 2, 3}, {7, 6, 5, 4}, {1, 0, 4, 5}, {2, 1, 5, 6}, {3, 2, 6, 7}, {0, 3, 7, 4},
};

void RecomputePlanes(scissorPolyhedron_t &polyhedron) {
	for (int i = 0; i < polyhedron.p.num; i++) {
		const scissorIndexes_t &vi = polyhedron.p[i].vi;
		polyhedron.p[i].plane = R_HomogeneousPlane(polyhedron.v[vi[0]], polyhedron.v[vi[1]], polyhedron.v[vi[2]]);
	}
}

// Column-major 4x4 (translation in 12 to 14) times a homogeneous point.
axVec4 Transform(const float *m, const axVec4 &p) {
	axVec4 out;
	for (int r = 0; r < 4; r++) {
		out[r] = m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r] * p.w;
	}
	return out;
}

void AppendEdges(const scissorPolyhedron_t &polyhedron, scissorSegments_t &segments) {
	for (int i = 0; i < polyhedron.e.num; i++) {
		segments.Append(polyhedron.v[polyhedron.e[i].vi[0]]);
		segments.Append(polyhedron.v[polyhedron.e[i].vi[1]]);
	}
}

axScreenRect Intersect(const axScreenRect &a, const axScreenRect &b) {
	axScreenRect r = a;
	r.x1 = a.x1 > b.x1 ? a.x1 : b.x1;
	r.y1 = a.y1 > b.y1 ? a.y1 : b.y1;
	r.x2 = a.x2 < b.x2 ? a.x2 : b.x2;
	r.y2 = a.y2 < b.y2 ? a.y2 : b.y2;
	return r;
}

} // namespace

axVec4 R_HomogeneousDirection(const axVec4 &a, const axVec4 &b) {
	return axVec4(b.x * a.w - a.x * b.w, b.y * a.w - a.y * b.w, b.z * a.w - a.z * b.w, 0.0f);
}

axVec4 R_HomogeneousPlane(const axVec4 &a, const axVec4 &b, const axVec4 &c) {
	// The finite point first, the directions from it span the plane.
	axVec4 p0 = a, p1 = b, p2 = c;
	for (int turn = 0; turn < 2 && p0.w == 0.0f; turn++) {
		const axVec4 t = p0;
		p0 = p1;
		p1 = p2;
		p2 = t;
	}
	axVec3 n = R_HomogeneousDirection(p0, p1).ToVec3().Cross(R_HomogeneousDirection(p0, p2).ToVec3());
	n.Normalize();
	return axVec4(n.x, n.y, n.z, -(n * p0.ToVec3()) / p0.w);
}

scissorIndexes_t R_IntQuad(int a, int b, int c, int d) {
	scissorIndexes_t quad;
	quad.Append(a);
	quad.Append(b);
	quad.Append(c);
	quad.Append(d);
	return quad;
}

axVec3 R_HomogeneousToPoint(const axVec4 &p) {
	return p.ToVec3() * (1.0f / p.w);
}

void R_LinkPolyhedronEdges(scissorPolyhedron_t &polyhedron) {
	polyhedron.e.num = 0;
	for (int i = 0; i < polyhedron.p.num; i++) {
		scissorPolygon_t &poly = polyhedron.p[i];
		poly.ni.num = 0;
		for (int k = 0; k < poly.vi.num; k++) {
			poly.ni.Append(-1);
		}
	}
	for (int i = 0; i < polyhedron.p.num - 1; i++) {
		scissorPolygon_t &pi = polyhedron.p[i];
		for (int k = 0; k < pi.vi.num; k++) {
			if (pi.ni[k] != -1) {
				continue;
			}
			const int k1 = (k + 1) % pi.vi.num;
			bool linked = false;
			for (int j = i + 1; j < polyhedron.p.num && !linked; j++) {
				scissorPolygon_t &pj = polyhedron.p[j];
				for (int m = 0; m < pj.vi.num; m++) {
					const int m1 = (m + 1) % pj.vi.num;
					if (pi.vi[k] == pj.vi[m1] && pi.vi[k1] == pj.vi[m]) {
						const scissorEdge_t edge = {{pi.vi[k], pi.vi[k1]}, {i, j}};
						polyhedron.e.Append(edge);
						pi.ni[k] = j;
						pj.ni[m] = i;
						linked = true;
						break;
					}
					if (pi.vi[k] == pj.vi[m] && pi.vi[k1] == pj.vi[m1]) {
						std::fprintf(stderr, "why am I here?\n");
					}
				}
			}
		}
	}
}

scissorPolyhedron_t R_BoxPolyhedron(const axBounds &bounds) {
	static scissorPolyhedron_t boxTemplate;
	if (boxTemplate.p.num == 0) {
		for (const auto &quad : BOX_QUADS) {
			scissorPolygon_t poly;
			poly.vi = R_IntQuad(quad[0], quad[1], quad[2], quad[3]);
			boxTemplate.p.Append(poly);
		}
		R_LinkPolyhedronEdges(boxTemplate);
	}
	scissorPolyhedron_t box = boxTemplate;
	const axVec3 &lo = bounds[0];
	const axVec3 &hi = bounds[1];
	box.v.num = 0;
	box.v.Append(axVec4(lo.x, lo.y, hi.z, 1.0f));
	box.v.Append(axVec4(hi.x, lo.y, hi.z, 1.0f));
	box.v.Append(axVec4(hi.x, hi.y, hi.z, 1.0f));
	box.v.Append(axVec4(lo.x, hi.y, hi.z, 1.0f));
	box.v.Append(axVec4(lo.x, lo.y, lo.z, 1.0f));
	box.v.Append(axVec4(hi.x, lo.y, lo.z, 1.0f));
	box.v.Append(axVec4(hi.x, hi.y, lo.z, 1.0f));
	box.v.Append(axVec4(lo.x, hi.y, lo.z, 1.0f));
	RecomputePlanes(box);
	return box;
}

scissorPolyhedron_t R_ShadowPolyhedron(const scissorPolyhedron_t &occluder, const axVec4 &light) {
	static scissorPolyhedron_t templates[64];
	int mask = 0;
	for (int i = 0; i < occluder.p.num && i < 6; i++) {
		if (occluder.p[i].plane * light > 0.0f) {
			mask |= 1 << i;
		}
	}
	const int V = occluder.v.num;
	scissorPolyhedron_t &shadow = templates[mask];
	if (shadow.e.num == 0) {
		shadow = scissorPolyhedron_t();
		for (int i = 0; i < occluder.p.num; i++) {
			if (mask & (1 << i)) {
				shadow.p.Append(occluder.p[i]);
			}
		}
		if (shadow.p.num == 0) {
			return shadow;
		}
		R_LinkPolyhedronEdges(shadow);
		const int kept = shadow.p.num;
		for (int i = 0; i < kept; i++) {
			const scissorPolygon_t poly = shadow.p[i];
			for (int k = 0; k < poly.vi.num; k++) {
				if (poly.ni[k] != -1) {
					continue;
				}
				// A silhouette edge, from b to a on the lit face.
				const int b = poly.vi[k];
				const int a = poly.vi[(k + 1) % poly.vi.num];
				scissorPolygon_t side;
				side.vi = R_IntQuad(a, b, b + V, a + V);
				for (int n = 0; n < 4; n++) {
					side.ni.Append(-1);
				}
				shadow.p.Append(side);
			}
		}
		R_LinkPolyhedronEdges(shadow);
	}
	scissorPolyhedron_t result = shadow;
	result.v.num = 0;
	for (int i = 0; i < V; i++) {
		result.v.Append(occluder.v[i]);
	}
	// Directions away from the light: the side quads' winding faces out
	// only for those.
	for (int i = 0; i < V; i++) {
		result.v.Append(R_HomogeneousDirection(light, occluder.v[i]));
	}
	RecomputePlanes(result);
	return result;
}

void R_ClipSegmentsToPolyhedron(const scissorPolyhedron_t &polyhedron, const scissorSegments_t &in,
	scissorSegments_t &out) {
	for (int s = 0; s + 1 < in.num; s += 2) {
		axVec4 a = in[s];
		axVec4 b = in[s + 1];
		bool dropped = false;
		for (int i = 0; i < polyhedron.p.num && !dropped; i++) {
			const axVec4 &plane = polyhedron.p[i].plane;
			const float da = a * plane;
			const float db = b * plane;
			if (da > 0.0f && db > 0.0f) {
				dropped = true;
			} else if (da > 0.0f) {
				a = (a * -db + b * da) / (da - db);
			} else if (db > 0.0f) {
				b = (a * -db + b * da) / (da - db);
			}
		}
		if (!dropped) {
			out.Append(a);
			out.Append(b);
		}
	}
}

axVec4 R_WorldToClip(const shadowScissorInput_t &in, const axVec4 &point) {
	return Transform(in.projectionMatrix, Transform(in.worldViewMatrix, point));
}

axScreenRect R_ShadowScissorRect(const shadowScissorInput_t &in, shadowScissorParts_t *parts) {
	const scissorPolyhedron_t lightVolume = R_BoxPolyhedron(in.lightBounds);
	scissorPolyhedron_t occluder = R_BoxPolyhedron(in.referenceBounds);
	for (int i = 0; i < occluder.v.num; i++) {
		occluder.v[i] = Transform(in.modelMatrix, occluder.v[i]);
	}
	RecomputePlanes(occluder);
	scissorPolyhedron_t shadow =
		R_ShadowPolyhedron(occluder, axVec4(in.lightOrigin.x, in.lightOrigin.y, in.lightOrigin.z, 1.0f));
	if (shadow.e.num == 0 && shadow.p.num > 0) {
		R_LinkPolyhedronEdges(shadow);
	}

	scissorSegments_t edges;
	scissorSegments_t segments;
	AppendEdges(shadow, edges);
	R_ClipSegmentsToPolyhedron(lightVolume, edges, segments);
	edges.num = 0;
	AppendEdges(lightVolume, edges);
	R_ClipSegmentsToPolyhedron(shadow, edges, segments);
	if (parts) {
		parts->lightVolume = lightVolume;
		parts->occluder = occluder;
		parts->segments = segments;
	}
	if (shadow.Overflowed() || edges.overflowed || segments.overflowed) {
		return in.lightScissor;
	}

	axBounds bounds;
	bounds.Clear();
	for (int i = 0; i < segments.num; i++) {
		const axVec4 clip = R_WorldToClip(in, segments[i]);
		if (clip.w <= 0.0f) {
			return in.lightScissor;
		}
		bounds.AddPoint(R_HomogeneousToPoint(clip));
	}
	if (bounds.IsCleared()) {
		axScreenRect empty = in.lightScissor;
		empty.x1 = empty.y1 = 32000;
		empty.x2 = empty.y2 = -32000;
		return empty;
	}
	if (parts) {
		parts->measured = true;
	}
	for (int axis = 0; axis < 2; axis++) {
		bounds[0][axis] = bounds[0][axis] < -1.0f ? -1.0f : bounds[0][axis];
		bounds[1][axis] = bounds[1][axis] > 1.0f ? 1.0f : bounds[1][axis];
	}
	const float w2 = (in.viewport.x2 - in.viewport.x1 + 1) * 0.5f;
	const float h2 = (in.viewport.y2 - in.viewport.y1 + 1) * 0.5f;
	axScreenRect rect = in.lightScissor;
	rect.x1 = static_cast<int16_t>((bounds[0].x + 1.0f) * w2 + in.viewport.x1);
	rect.x2 = static_cast<int16_t>((bounds[1].x + 1.0f) * w2 + in.viewport.x1);
	rect.y1 = static_cast<int16_t>((bounds[0].y + 1.0f) * h2 + in.viewport.y1);
	rect.y2 = static_cast<int16_t>((bounds[1].y + 1.0f) * h2 + in.viewport.y1);
	rect.x1--;
	rect.y1--;
	rect.x2++;
	rect.y2++;
	return Intersect(rect, in.lightScissor);
}
