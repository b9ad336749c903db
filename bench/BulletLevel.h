// A loaded level's world model as Bullet's triangles and dynamics world.
#ifndef VORN3_BENCH_BULLETLEVEL_H
#define VORN3_BENCH_BULLETLEVEL_H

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
			const int e = poly->edges[j];
			const cmEdge_t &edge = model->edges[e < 0 ? -e : e];
			const axVec3 &p = model->vertices[edge.vertexNum[e < 0 ? 1 : 0]].p;
			points.emplace_back(p.x, p.y, p.z);
		}
		for (size_t j = 2; j < points.size(); j++) {
			mesh->addTriangle(points[0], points[j - 1], points[j]);
		}
	}
	return mesh;
}

// Bullet's discrete dynamics world over the loaded world model's triangles,
// the level a static object colliding with everything else.
struct axBulletLevel {
	explicit axBulletLevel(const btVector3 &gravity)
		: mesh(WorldTriangles()), shape(mesh.get(), true), dispatcher(&config),
		  world(&dispatcher, &broadphase, &solver, &config) {
		world.setGravity(gravity);
		level.setCollisionShape(&shape);
		world.addCollisionObject(&level, btBroadphaseProxy::StaticFilter,
			btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
	}
	~axBulletLevel() { world.removeCollisionObject(&level); }
	axBulletLevel(const axBulletLevel &) = delete;
	axBulletLevel &operator=(const axBulletLevel &) = delete;

	std::unique_ptr<btTriangleMesh> mesh;
	btBvhTriangleMeshShape shape;
	btDefaultCollisionConfiguration config;
	btCollisionDispatcher dispatcher;
	btDbvtBroadphase broadphase;
	btSequentialImpulseConstraintSolver solver;
	btDiscreteDynamicsWorld world;
	btCollisionObject level;
};

#endif
