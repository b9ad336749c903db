/*
 * Turns each polygon of the collision manager's first model into a fan of triangles in a new mesh
 * the caller owns; a map must be loaded first.
 */
#ifndef VORN3_BENCH_WORLDTRIANGLES_H
#define VORN3_BENCH_WORLDTRIANGLES_H

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "collision/CollisionModelManagerLocal.h"

// The loaded world model's polygons as triangles, for Bullet's peers of
// the game's physics on the same level.
inline std::unique_ptr<btTriangleMesh> WorldTriangles() {
	auto mesh = std::make_unique<btTriangleMesh>();
	const cmModel_t *model = collisionModelManagerLocal.models[0];
	for (int i = 0; i < model->polygonsByNumber.Num(); i++) {
		const cmPolygon_t *poly = model->polygonsByNumber[i];
		if (!poly) {
			continue;
		}
		std::vector<btVector3> points;
		for (int j = 0; j < poly->numEdges; j++) {
			// A negative number walks the edge backwards, so its second vertex comes first.
			const int e = poly->edges[j];
			const cmEdge_t &edge = model->edges[e < 0 ? -e : e];
			const axVec3 &p = model->vertices[edge.vertexNum[e < 0 ? 1 : 0]].p;
			points.emplace_back(p.x, p.y, p.z);
		}
		// Four points give two triangles; fewer than three give none.
		for (size_t j = 2; j < points.size(); j++) {
			mesh->addTriangle(points[0], points[j - 1], points[j]);
		}
	}
	return mesh;
}

#endif
