// The path search around obstacles: a tree of paths that follow obstacle
// outlines both ways round, pruned to the branches that come nearest the
// goal, and the shortest of those shortened to straight lines.

#include <memory>
#include <vector>

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/ai/AIObstacleAvoidance.h"
#include "game/framework/GameCVars.h"
#include "game/physics/Physics.h"
#include "lib/core/Color.h"
#include "renderer/RenderWorld.h"

namespace {

// Finds a way round the obstacles near a mover by growing a tree of moves. A straight move that is
// blocked forks into both ways round the outline it hit, and a move along an outline goes on
// corner by corner until it can leave for the goal. FindPathAroundObstacles pushes both ends out
// of obstacles, builds the tree, prunes it, and picks the shortest shortened path among the nodes
// nearest the goal; the next point to walk to comes back in path.seekPos. Node pool and point
// buffer are static, so one search must end before another begins.
constexpr int MAX_PATH_NODES = 256;
// As many points as a branch can hold nodes.
constexpr int MAX_OBSTACLE_PATH = MAX_PATH_NODES + 1;
// A node deeper than twice the best depth is not expanded, so the limit is 128 until a branch
// reaches the goal; a goal move made at depth 3 lowers it to 6.
constexpr int INITIAL_BEST_DEPTH = 64;
constexpr int NODES_PER_BLOCK = 128;

// One move of the tree, from pos by delta. An edgeNum other than -1 means the move follows that
// edge of its obstacle's outline; a straight move for the goal has -1.
struct axPathNode {
	void Init() {
		dir = 0;
		pos.Zero();
		delta.Zero();
		dist = 0.0f;
		obstacle = -1;
		edgeNum = -1;
		numNodes = 0;
		parent = children[0] = children[1] = next = nullptr;
	}

	// Way round the outline: 1 goes to higher edge numbers, 0 to lower ones. It also picks the
	// slot in the parent's children, so a lone child can sit in either slot.
	int dir;
	axVec2 pos;
	axVec2 delta;
	// Squared distance to the goal, not valid until PrunePathTree has filled it in.
	float dist;
	// Index into the obstacle array, -1 at the root. It stays set when a node leaves its outline
	// for the goal, so that the blocking test skips the obstacle the node stands on.
	int obstacle;
	int edgeNum;
	int numNodes;
	axPathNode *parent;
	axPathNode *children[2];
	// Links the pool's free list, the search queue or the list of processed nodes; a node is in at
	// most one of them at a time.
	axPathNode *next;
};

// Nodes handed out from blocks of 128, recycled through a free list; the
// blocks stay until Shutdown. Plain heap blocks: the pool is a static that
// outlives the engine's allocator at program exit.
class axPathNodePool {
public:
	axPathNode *Alloc() {
		if (!free) {
			blocks.push_back(std::make_unique<axPathNode[]>(NODES_PER_BLOCK));
			axPathNode *block = blocks.back().get();
			for (int i = 0; i < NODES_PER_BLOCK; i++) {
				block[i].next = free;
				free = &block[i];
			}
		}
		axPathNode *node = free;
		// Read before Init, which clears next.
		free = node->next;
		node->Init();
		numUsed++;
		return node;
	}
	void Free(axPathNode *node) {
		node->next = free;
		free = node;
		numUsed--;
	}
	int NumUsed() const { return numUsed; }
	// Nodes handed out earlier are gone after this; the next Alloc starts with a new block.
	void Shutdown() {
		blocks.clear();
		free = nullptr;
		numUsed = 0;
	}

private:
	std::vector<std::unique_ptr<axPathNode[]>> blocks;
	axPathNode *free = nullptr;
	int numUsed = 0;
};

axPathNodePool pathNodePool;

// Tests the segment against the moves from node back to the root. Two segments cross when the ends
// of each lie on opposite sides of the other's line; the side of a shared point is carried over in
// d0.
bool LineIntersectsPath(const axVec2 &start, const axVec2 &end, const axPathNode *node) {
	const axVec3 plane1(start.y - end.y, end.x - start.x, start.x * end.y - start.y * end.x);
	const auto lineDist = [](const axVec3 &line, const axVec2 &p) { return line.x * p.x + line.y * p.y + line.z; };
	float d0 = lineDist(plane1, node->pos);
	for (; node->parent; node = node->parent) {
		const float d1 = lineDist(plane1, node->parent->pos);
		if (axMath::FloatSignBitSet(d0) != axMath::FloatSignBitSet(d1)) {
			const axVec2 &a = node->pos;
			const axVec2 &b = node->parent->pos;
			const axVec3 plane2(a.y - b.y, b.x - a.x, a.x * b.y - a.y * b.x);
			if (axMath::FloatSignBitSet(lineDist(plane2, start)) != axMath::FloatSignBitSet(lineDist(plane2, end))) {
				return true;
			}
		}
		d0 = d1;
	}
	return false;
}

// Aims the node at the next corner in its direction, or straight at the goal where that is open.
// With blocked set the node has just run into the outline and the goal is not tried. False ends
// the branch, but the node stays in the tree as a leaf.
bool GetPathNodeDelta(axPathNode *node, const axPathObstacle *obstacles, const axVec2 &seekPos, bool blocked) {
	const axWinding2D &w = obstacles[node->obstacle].winding;
	const int numPoints = w.GetNumPoints();
	if (numPoints == 0) {
		return false;
	}
	// Once round the outline at most: every point may lie on the node.
	for (int i = 0; i < numPoints; i++) {
		node->delta = w[(node->edgeNum + node->dir) % numPoints] - node->pos;
		if (node->delta.LengthSqr() > 0.01f) {
			break;
		}
		// The corner is within 0.1 units of the node, so go on to the next edge. With 4 points,
		// dir 0 takes edge 0 to (0 + 4 - 1) % 4 = 3; adding numPoints keeps the remainder from
		// going negative.
		node->edgeNum = (node->edgeNum + numPoints + (2 * node->dir - 1)) % numPoints;
	}
	if (!blocked) {
		const axVec2 seekDelta = seekPos - node->pos;
		const float cross = node->delta.x * seekDelta.y - node->delta.y * seekDelta.x;
		// The goal must lie to the left of the move for dir 1, to the right for dir 0, or in line
		// with it, and the way there must not cross the path walked so far.
		if (static_cast<float>(2 * node->dir - 1) * cross >= 0.0f &&
			!LineIntersectsPath(node->pos, seekPos, node->parent)) {
			node->delta = seekDelta;
			node->edgeNum = -1;
		}
	}
	if (node->edgeNum != -1) {
		// A branch must not run along the same edge twice.
		for (const axPathNode *n = node->parent; n; n = n->parent) {
			if (n->obstacle != node->obstacle || n->edgeNum != node->edgeNum) {
				continue;
			}
			// Both moves are measured along this one's direction, and stretches of the edge that
			// do not overlap are fine. If the ancestor covered 0 to 40, a move from 50 to 60
			// passes and one from 30 to 60 ends the branch.
			if (n->pos * node->delta > (node->pos + node->delta) * node->delta) {
				continue;
			}
			if (node->pos * node->delta > (n->pos + n->delta) * node->delta) {
				continue;
			}
			return false;
		}
	}
	return true;
}

axPathNode *BuildPathTree(const axPathObstacle *obstacles, int numObstacles, const axObstacleBounds &packed,
	const axBounds &clipBounds, const axVec2 &startPos, const axVec2 &seekPos, axObstaclePath &path) {
	axPathNode *root = pathNodePool.Alloc();
	root->pos = startPos;
	root->delta = seekPos - root->pos;
	axPathNode *queueFirst = root;
	axPathNode *queueLast = root;
	axPathNode *treeLast = nullptr;
	int bestNumNodes = INITIAL_BEST_DEPTH;
	axPathNode *node;
	// The pool's count stands for the size of this tree, so it must be 0 before a search. A round
	// begun with 255 nodes can still add two, which makes 257.
	while ((node = queueFirst) != nullptr && pathNodePool.NumUsed() < MAX_PATH_NODES) {
		queueFirst = node->next;
		if (!queueFirst) {
			queueLast = nullptr;
		}
		// The tree list links every processed node, from the root.
		node->next = nullptr;
		if (treeLast) {
			treeLast->next = node;
		}
		treeLast = node;
		if (node->numNodes > bestNumNodes * 2) {
			continue;
		}
		const axVec2 end = node->pos + node->delta;
		// A move that would end outside clipBounds or within 10 units of a side is not expanded:
		// with a side at -256, an end at -248 is 8 away and the node stays a leaf.
		if (end.x - clipBounds[0].x < 10.0f || clipBounds[1].x - end.x < 10.0f ||
			end.y - clipBounds[0].y < 10.0f || clipBounds[1].y - end.y < 10.0f) {
			continue;
		}
		const auto enqueue = [&queueFirst, &queueLast](axPathNode *child) {
			child->next = nullptr;
			if (queueLast) {
				queueLast->next = child;
			} else {
				queueFirst = child;
			}
			queueLast = child;
		};
		float blockingScale;
		int blockingObstacle;
		int blockingEdgeNum;
		if (GetFirstBlockingObstacle(obstacles, numObstacles, node->obstacle, node->pos, node->delta, blockingScale,
				blockingObstacle, blockingEdgeNum, &packed)) {
			// The queue runs breadth first, so this is the earliest block met. A wall has a null
			// entity, so a creature or prop met later can still fill the field.
			if (!path.firstObstacle) {
				path.firstObstacle = obstacles[blockingObstacle].entity;
			}
			node->delta *= blockingScale;
			// A straight move forks both ways; one already following an outline keeps its
			// direction on the new obstacle.
			const int first = node->edgeNum == -1 ? 0 : node->dir;
			const int last = node->edgeNum == -1 ? 1 : node->dir;
			for (int dir = first; dir <= last; dir++) {
				axPathNode *child = pathNodePool.Alloc();
				child->dir = dir;
				child->parent = node;
				child->pos = node->pos + node->delta;
				child->obstacle = blockingObstacle;
				child->edgeNum = blockingEdgeNum;
				child->numNodes = node->numNodes + 1;
				// Linked before the delta is checked, so that a rejected child is still freed with
				// the tree and can still be the branch's nearest node.
				node->children[dir] = child;
				if (GetPathNodeDelta(child, obstacles, seekPos, true)) {
					enqueue(child);
				}
			}
		} else {
			axPathNode *child = pathNodePool.Alloc();
			child->dir = node->dir;
			child->parent = node;
			child->pos = node->pos + node->delta;
			child->numNodes = node->numNodes + 1;
			node->children[node->dir] = child;
			if (node->edgeNum == -1) {
				// A free straight move ends at the goal, so its child is a finished leaf that is
				// not queued, and its depth tightens the limit for the other branches.
				bestNumNodes = std::min(bestNumNodes, node->numNodes);
			} else {
				const int numPoints = obstacles[node->obstacle].winding.GetNumPoints();
				child->obstacle = node->obstacle;
				// numPoints is not 0 here: GetPathNodeDelta turns down an outline without points,
				// so such a node is not queued.
				child->edgeNum = (node->edgeNum + numPoints + 2 * node->dir - 1) % numPoints;
				if (GetPathNodeDelta(child, obstacles, seekPos, false)) {
					enqueue(child);
				}
			}
		}
	}
	// The tree list holds the processed nodes only; those still queued hang
	// off their parents' child links, which freeing follows.
	return root;
}

// The caller must clear its own link to the node, as nothing here touches the parent.
void FreePathTree(axPathNode *node) {
	if (node->children[0]) {
		FreePathTree(node->children[0]);
	}
	if (node->children[1]) {
		FreePathTree(node->children[1]);
	}
	pathNodePool.Free(node);
}

void DrawPathTree(const axPathNode *root, float height) {
	axRenderWorld *rw = gameLocal.gameRenderWorld;
	if (!rw) {
		return;
	}
	for (const axPathNode *node = root; node; node = node->next) {
		for (int i = 0; i < 2; i++) {
			if (!node->children[i]) {
				continue;
			}
			const axVec4 &color = node->edgeNum == -1 ? kColorYellow : (i ? kColorBlue : kColorRed);
			const axVec2 &a = node->pos;
			const axVec2 &b = node->children[i]->pos;
			rw->DebugArrow(color, axVec3(a.x, a.y, height), axVec3(b.x, b.y, height), 1, 0);
			break;
		}
	}
}

// After the subtree of the node: the second child of the nearest ancestor
// whose first subtree it was, or none.
axPathNode *NextBranch(axPathNode *child) {
	axPathNode *node = child->parent;
	while (node && (node->children[1] == child || !node->children[1])) {
		child = node;
		node = node->parent;
	}
	return node ? node->children[1] : nullptr;
}

// Walks the tree depth first: children[0], then children[1], then back up.
template <class Visit> void WalkPathTree(axPathNode *root, const Visit &visit) {
	axPathNode *node = root;
	while (node) {
		visit(node);
		if (node->children[0]) {
			node = node->children[0];
		} else if (node->children[1]) {
			node = node->children[1];
		} else {
			node = NextBranch(node);
		}
	}
}

void PrunePathTree(axPathNode *root, const axVec2 &seekPos) {
	axPathNode *node = root;
	while (node) {
		node->dist = (seekPos - node->pos).LengthSqr();
		if (node->children[0]) {
			node = node->children[0];
			continue;
		}
		if (node->children[1]) {
			node = node->children[1];
			continue;
		}
		// A leaf: keep the branch only up to its node nearest the goal.
		axPathNode *bestNode = node;
		// Climbs up to the nearest fork but not onto it, since the fork still serves its other
		// side. With squared distances 100, 25 and 64 down the branch, the node at 64 is cut off;
		// on a tie the deeper node stays.
		for (axPathNode *n = node->parent; n && !(n->children[0] && n->children[1]); n = n->parent) {
			n->dist = (seekPos - n->pos).LengthSqr();
			if (n->dist < bestNode->dist) {
				bestNode = n;
			}
		}
		for (int i = 0; i < 2; i++) {
			if (bestNode->children[i]) {
				FreePathTree(bestNode->children[i]);
				bestNode->children[i] = nullptr;
			}
		}
		// Goes on from bestNode, because the leaf may just have been freed.
		node = NextBranch(bestNode);
	}
}

int OptimizePath(const axPathNode *root, const axPathNode *leafNode, const axPathObstacle *obstacles,
	int numObstacles, axVec2 optimizedPath[MAX_OBSTACLE_PATH]) {
	int numPathPoints = 0;
	optimizedPath[numPathPoints++] = root->pos;
	for (const axPathNode *curNode = root; curNode != leafNode && numPathPoints < MAX_OBSTACLE_PATH;) {
		const axPathNode *nextNode = leafNode;
		// Tries the leaf first and climbs back towards curNode until a straight line is free. The
		// direct child ends the loop untested, so there is progress every round. leafNode must be
		// root or lie below it.
		for (; nextNode->parent != curNode; nextNode = nextNode->parent) {
			if (nextNode->obstacle == curNode->obstacle) {
				continue;
			}
			const axVec2 delta = nextNode->pos - curNode->pos;
			const float length = delta.Length();
			// The line's box, one unit wider all round, sorts out far obstacles before the
			// costlier ray test.
			axVec2 bounds[2] = {curNode->pos - axVec2(1.0f, 1.0f), curNode->pos + axVec2(1.0f, 1.0f)};
			for (int k = 0; k < 2; k++) {
				if (delta[k] < 0.0f) {
					bounds[0][k] += delta[k];
				} else {
					bounds[1][k] += delta[k];
				}
			}
			bool blocked = false;
			for (int i = 0; i < numObstacles && !blocked; i++) {
				const axVec2 *ob = obstacles[i].bounds;
				if (bounds[1].x < ob[0].x || bounds[0].x > ob[1].x || bounds[1].y < ob[0].y || bounds[0].y > ob[1].y) {
					continue;
				}
				float scale1;
				float scale2;
				if (!obstacles[i].winding.IntersectRay(curNode->pos, delta, scale1, scale2, nullptr)) {
					continue;
				}
				for (const float scale : {scale1, scale2}) {
					if (scale < 0.0f || scale > 1.0f) {
						continue;
					}
					// Reaching the next node's own outline is allowed.
					if (i == nextNode->obstacle && scale * length >= length - 0.5f) {
						continue;
					}
					blocked = true;
				}
			}
			if (!blocked) {
				break;
			}
		}
		optimizedPath[numPathPoints++] = nextNode->pos;
		curNode = nextNode;
	}
	return numPathPoints;
}

float PathLength(const axVec2 *optimizedPath, int numPathPoints, const axVec2 &curDir) {
	float pathLength = 0.0f;
	for (int i = 0; i < numPathPoints - 1; i++) {
		pathLength += (optimizedPath[i + 1] - optimizedPath[i]).Length();
	}
	// Turning round costs.
	if (numPathPoints > 1 && (optimizedPath[1] - optimizedPath[0]) * curDir < 0.0f) {
		// A 300 unit path that starts backwards counts as 400 and loses to one of 350 that goes
		// ahead. Standing still gives a product of 0 and no penalty.
		pathLength += 100.0f;
	}
	return pathLength;
}

// Needs the distances set by PrunePathTree. Returns whether a node reaches the goal; seekPos gets
// the first point to walk to, at the given height instead of the goal's.
bool FindOptimalPath(const axPathNode *root, const axPathObstacle *obstacles, int numObstacles, float height,
	const axVec3 &curDir, axVec3 &seekPos) {
	static axVec2 optimizedPath[MAX_OBSTACLE_PATH];
	seekPos.Set(0.0f, 0.0f, height);
	bool pathToGoalExists = false;
	bool optimizedPathCalculated = false;
	const axPathNode *bestNode = root;
	float bestPathLength = axMath::INFINITY_VALUE;
	const axVec2 dir = curDir.ToVec2();
	WalkPathTree(const_cast<axPathNode *>(root), [&](axPathNode *node) {
		// Squared, so the goal counts as reached within about 0.32 units.
		pathToGoalExists |= node->dist < 0.1f;
		if (node->dist > bestNode->dist) {
			return;
		}
		// About as near as the best node, so path length decides. The best node's own path is
		// worked out at the first such tie.
		if (axMath::Fabs(node->dist - bestNode->dist) < 0.1f) {
			if (!optimizedPathCalculated) {
				const int n = OptimizePath(root, bestNode, obstacles, numObstacles, optimizedPath);
				bestPathLength = PathLength(optimizedPath, n, dir);
				// Copied out at once, as the next OptimizePath overwrites the buffer. The
				// remainder picks point 1, or point 0 when the path is the root alone.
				seekPos.x = optimizedPath[1 % n].x;
				seekPos.y = optimizedPath[1 % n].y;
			}
			const int n = OptimizePath(root, node, obstacles, numObstacles, optimizedPath);
			const float pathLength = PathLength(optimizedPath, n, dir);
			if (pathLength < bestPathLength) {
				bestNode = node;
				bestPathLength = pathLength;
				seekPos.x = optimizedPath[1 % n].x;
				seekPos.y = optimizedPath[1 % n].y;
			}
			optimizedPathCalculated = true;
		} else {
			bestNode = node;
			optimizedPathCalculated = false;
		}
	});
	if (!pathToGoalExists) {
		// With the goal out of reach, head for the end of the first move, even if another node is
		// nearer the goal.
		const axPathNode *first = root->children[0] ? root->children[0] : root->children[1];
		if (first) {
			seekPos.x = first->pos.x;
			seekPos.y = first->pos.y;
		}
	} else if (!optimizedPathCalculated) {
		const int n = OptimizePath(root, bestNode, obstacles, numObstacles, optimizedPath);
		seekPos.x = optimizedPath[1 % n].x;
		seekPos.y = optimizedPath[1 % n].y;
	}
	if (ai_showObstacleAvoidance.GetInteger() && gameLocal.gameRenderWorld) {
		// Worked out again, since the buffer may hold a path that lost the comparison.
		const int n = OptimizePath(root, bestNode, obstacles, numObstacles, optimizedPath);
		for (int i = 0; i < n - 1; i++) {
			gameLocal.gameRenderWorld->DebugArrow(kColorCyan, axVec3(optimizedPath[i].x, optimizedPath[i].y, height + 4.0f),
				axVec3(optimizedPath[i + 1].x, optimizedPath[i + 1].y, height + 4.0f), 1, 0);
		}
	}
	return pathToGoalExists;
}

} // namespace

bool axAI::FindPathAroundObstacles(const axPhysics *physics, const axAAS *aas, const axEntity *ignore,
	const axVec3 &startPos, const axVec3 &seekPos, axObstaclePath &path) {
	path.seekPos = seekPos;
	path.firstObstacle = nullptr;
	path.startPosOutsideObstacles = startPos;
	path.startPosObstacle = nullptr;
	path.seekPosOutsideObstacles = seekPos;
	path.seekPosObstacle = nullptr;
	if (!aas || !aas->GetSettings()) {
		// Without navigation data there is no search: the outputs hold the plain start and goal,
		// and the move counts as free.
		return true;
	}
	axBounds bounds;
	bounds[1] = aas->GetSettings()->boundingBoxes[0][1];
	bounds[1].z = 32.0f;
	// The box is mirrored from its upper corner, so it is centred on the point and reaches 32
	// units up and down.
	bounds[0] = -bounds[1];
	const int areaNum = aas->PointReachableAreaNum(path.startPosOutsideObstacles, bounds,
		AREA_REACHABLE_WALK | AREA_REACHABLE_FLY);
	aas->PushPointIntoAreaNum(areaNum, path.startPosOutsideObstacles);

	axPathObstacle obstacles[MAX_OBSTACLES];
	axBounds clipBounds;
	const int numObstacles = GetObstacles(physics, aas, ignore, areaNum, path.startPosOutsideObstacles,
		path.seekPosOutsideObstacles, obstacles, MAX_OBSTACLES, clipBounds);

	axObstacleBounds packed;
	packed.Set(obstacles, numObstacles);
	// Each end moves out of the obstacle it stands in, which is noted.
	const auto pushOut = [&obstacles, numObstacles, &packed](axVec3 &pos, axEntity *&inside) {
		axVec2 p = pos.ToVec2();
		int obstacle;
		GetPointOutsideObstacles(obstacles, numObstacles, p, &obstacle, nullptr, &packed);
		pos.x = p.x;
		pos.y = p.y;
		if (obstacle != -1) {
			inside = obstacles[obstacle].entity;
		}
		return p;
	};
	const axVec2 start = pushOut(path.startPosOutsideObstacles, path.startPosObstacle);
	const axVec2 goal = pushOut(path.seekPosOutsideObstacles, path.seekPosObstacle);
	// The ends were more than 2 units apart but came out less than 1 apart, so moving gains
	// nothing. No tree exists yet, so nothing needs freeing.
	if ((goal - start).LengthSqr() < 1.0f && (seekPos.ToVec2() - startPos.ToVec2()).LengthSqr() > 4.0f) {
		return false;
	}
	axPathNode *root = BuildPathTree(obstacles, numObstacles, packed, clipBounds, start, goal, path);
	const float height = physics->GetOrigin().z;
	// Drawn before pruning: freed nodes go onto the pool's free list through next, which would
	// break the list the drawing follows.
	if (ai_showObstacleAvoidance.GetInteger()) {
		DrawPathTree(root, height);
	}
	PrunePathTree(root, goal);
	const bool pathToGoalExists =
		FindOptimalPath(root, obstacles, numObstacles, height, physics->GetLinearVelocity(), path.seekPos);
	// Brings the pool's count back to 0; nodes left over would shrink the next search's budget.
	FreePathTree(root);
	return pathToGoalExists;
}

// Must not run during a search, whose nodes live in these blocks.
void axAI::FreeObstacleAvoidanceNodes() {
	pathNodePool.Shutdown();
}
