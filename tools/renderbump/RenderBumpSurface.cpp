// The bake of one low-polygon surface: each texel its texture coordinates
// cover casts a ray along the interpolated normal into the high-polygon
// model and keeps the normal and colour it hits.
#include <cmath>
#include <vector>

#include "lib/math/Mat3.h"
#include "platform/Input.h"
#include "renderer/trisurf/TriSurf.h"
#include "tools/renderbump/RenderBump.h"

namespace {

// The signed distance of p to the line through a and b, in texels.
float EdgeDistance(const axVec2 &p, const axVec2 &a, const axVec2 &b) {
	const float length = (b - a).Length();
	if (!(length > 0.0f)) {
		return 0.0f;
	}
	return ((p.x - a.x) * (b.y - a.y) + (p.y - a.y) * (a.x - b.x)) / length;
}

// A unit vector as bytes: v * 127 + 128 in R, G and B, opaque.
void StoreNormal(uint8_t *texel, const axVec3 &v) {
	for (int c = 0; c < 3; c++) {
		const float value = v[c] * 127.0f + 128.0f;
		texel[c] = static_cast<uint8_t>(value >= 0.0f ? (value <= 255.0f ? value : 255.0f) : 0.0f);
	}
	texel[3] = 255;
}

bool Finite(const axVec3 &v) {
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Each vertex gets the normalised sum of the face normals around its
// position (vertices at one position share one sum).
std::vector<axVec3> VertexNormals(srfTriangles_t *mesh) {
	R_DeriveFacePlanes(mesh);
	R_CreateSilIndexes(mesh);
	std::vector<axVec3> sums(static_cast<size_t>(mesh->numVerts), axVec3(0.0f, 0.0f, 0.0f));
	for (int i = 0; i + 2 < mesh->numIndexes; i += 3) {
		for (int k = 0; k < 3; k++) {
			sums[mesh->silIndexes[i + k]] += mesh->facePlanes[i / 3].Normal();
		}
	}
	// The shared position of each vertex is the one its indexes map to.
	std::vector<int> positionOf(static_cast<size_t>(mesh->numVerts));
	for (int v = 0; v < mesh->numVerts; v++) {
		positionOf[v] = v;
	}
	for (int i = 0; i < mesh->numIndexes; i++) {
		positionOf[mesh->indexes[i]] = mesh->silIndexes[i];
	}
	std::vector<axVec3> normals(static_cast<size_t>(mesh->numVerts));
	for (int v = 0; v < mesh->numVerts; v++) {
		normals[v] = sums[positionOf[v]];
		normals[v].Normalize();
	}
	return normals;
}

} // namespace

float SignedArea2D(const axVec2 &a, const axVec2 &b, const axVec2 &c) {
	return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
}

void RenderBumpTriangles(srfTriangles_t *lowMesh, renderBumpImage_t &rb) {
	RenderBump_BeginDisplay();
	const std::vector<axVec3> normals = VertexNormals(lowMesh);
	const int width = rb.width;
	const int height = rb.height;

	for (int i = 0; i + 2 < lowMesh->numIndexes; i += 3) {
		Sys_GenerateEvents();
		const axDrawVert *verts[3];
		axVec2 p[3];
		const axVec3 *vertexNormals[3];
		for (int k = 0; k < 3; k++) {
			const int index = lowMesh->indexes[i + k];
			verts[k] = &lowMesh->verts[index];
			vertexNormals[k] = &normals[index];
			p[k] = axVec2(verts[k]->st[0] * width - 0.5f, verts[k]->st[1] * height - 0.5f);
		}
		// A triangle without texel area has no weights.
		const float area = SignedArea2D(p[0], p[1], p[2]);
		if (!(std::fabs(area) > 0.0f)) {
			continue;
		}
		float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
		for (int k = 1; k < 3; k++) {
			minX = std::fmin(minX, p[k].x);
			maxX = std::fmax(maxX, p[k].x);
			minY = std::fmin(minY, p[k].y);
			maxY = std::fmax(maxY, p[k].y);
		}
		const int firstRow = static_cast<int>(std::floor(minY - 4.0f));
		const int endRow = static_cast<int>(std::ceil(maxY + 4.0f));
		const int firstColumn = static_cast<int>(std::floor(minX - 4.0f));
		const int endColumn = static_cast<int>(std::ceil(maxX + 4.0f));
		for (int y = firstRow; y < endRow; y++) {
			for (int x = firstColumn; x < endColumn; x++) {
				const int texel = (y & (height - 1)) * width + (x & (width - 1));
				if (rb.edgeDistances[texel] == 0.0f) {
					continue;
				}
				const axVec2 at(static_cast<float>(x), static_cast<float>(y));
				const float e[3] = {EdgeDistance(at, p[0], p[1]), EdgeDistance(at, p[1], p[2]), EdgeDistance(at, p[2], p[0])};
				const float least = std::fmin(e[0], std::fmin(e[1], e[2]));
				const float most = std::fmax(e[0], std::fmax(e[1], e[2]));
				if (least < -4.0f && most > 4.0f) {
					continue;
				}
				const bool inside = !(least < 0.0f && most > 0.0f);
				if (!inside && rb.edgeDistances[texel] == 1.0f) {
					continue;
				}
				float w[3] = {SignedArea2D(at, p[1], p[2]) / area, SignedArea2D(p[0], at, p[2]) / area,
					SignedArea2D(p[0], p[1], at) / area};
				const float total = w[0] + w[1] + w[2];
				if (!(total >= 0.99f && total <= 1.01f)) {
					continue;
				}
				axVec3 origin(0.0f, 0.0f, 0.0f);
				axVec3 direction(0.0f, 0.0f, 0.0f);
				axMat3 frame(axVec3(0.0f, 0.0f, 0.0f), axVec3(0.0f, 0.0f, 0.0f), axVec3(0.0f, 0.0f, 0.0f));
				for (int k = 0; k < 3; k++) {
					origin += verts[k]->xyz * w[k];
					direction += *vertexNormals[k] * w[k];
					frame[0] += verts[k]->tangents[0] * w[k];
					frame[1] += verts[k]->tangents[1] * w[k];
					frame[2] += verts[k]->normal * w[k];
				}
				direction.Normalize();
				axVec3 hitNormal;
				uint8_t hitColor[4];
				if (!TraceToHighPoly(rb, origin, direction, hitNormal, hitColor)) {
					continue;
				}
				// A frame that does not invert, or a hit without a normal,
				// leaves the texel as it was.
				if (!frame.InverseSelf() || !(hitNormal.Length() > 0.0f) || !Finite(hitNormal)) {
					continue;
				}
				axVec3 local;
				for (int c = 0; c < 3; c++) {
					local[c] = hitNormal[0] * frame[0][c] + hitNormal[1] * frame[1][c] + hitNormal[2] * frame[2][c];
				}
				local.Normalize();
				if (!Finite(local)) {
					continue;
				}
				rb.edgeDistances[texel] = inside ? 0.0f : 1.0f;
				StoreNormal(rb.globalPic + texel * 4, hitNormal);
				StoreNormal(rb.localPic + texel * 4, local);
				for (int c = 0; c < 4; c++) {
					rb.colorPic[texel * 4 + c] = hitColor[c];
				}
			}
		}
		RenderBump_ShowMap(rb.localPic, width, height);
	}
}
